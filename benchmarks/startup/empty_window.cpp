// The baseline of the start-up benchmark: a minimal Qt program that opens one
// empty window and exits once it has painted and its event queue is empty.
#include "first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.resize(560, 420);
    QuitAfterFirstPaint quit(&w);
    w.show();
    return app.exec();
}

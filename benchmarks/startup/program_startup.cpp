// Start-up of the program up to its main window shown, then exit: timed as a whole
// process against empty_window (a minimal Qt program that opens one empty window).
// Run from the program folder, like the program itself.
#include "app/program.h"
#include "platform/files/files.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDir::setCurrent(kv::programFolder());
    Program prog;
    prog.showMainWindow();
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}

// Start-up of the program up to its main window painted and idle, then exit: timed
// as a whole process against empty_window (a minimal Qt program that opens one empty
// window). Run from the program folder, like the program itself.
#include "app/morvu.h"
#include "app/program.h"
#include "first_paint.h"
#include "platform/files/files.h"
#include "platform/files/heap.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    kv::preferLargeHeapPages();
    QApplication app(argc, argv);
    QDir::setCurrent(kv::programFolder());
    auto prog = std::make_unique<Program>();
    QWidget* window = prog->form1().widget();
    QuitAfterFirstPaint quit(window);
    prog->showMainWindow();
    const int code = app.exec();
    Program::finish(std::move(prog)); // as the program ends
    return code;
}

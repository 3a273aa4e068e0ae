#include "app/program.h"
#include "app/startup.h"
#include "platform/files/files.h"
#include "platform/files/heap.h"
#include "platform/text/program_error.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    kv::preferLargeHeapPages();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kProductTitle));
    // Templates, documents and the settings file are found relative to the program folder.
    QDir::setCurrent(kv::programFolder());
    std::unique_ptr<Program> prog;
    try {
        prog = startProgram();
    } catch (const ProgramError& e) {
        kv::messages().error(e.message());
        return 1;
    } catch (const kv::UnexpectedQuestion& e) {
        // A question of the start without a display to put it on: said, and the start ends.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!prog)
        return 1;
    prog->showMainWindow();
    const int code = app.exec();
    Program::finish(std::move(prog));
    return code;
}

// makedb <seed dir> <output.sqlite>: builds the shipped database from the seed files.
#include "data/seedload.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makedb <seed dir> <output.sqlite>\n");
        return 2;
    }
    try {
        kv::seed::buildDatabase(args[1], args[2]);
    } catch (const ProgramError& e) {
        std::fprintf(stderr, "makedb: %s\n", e.message().toUtf8().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}

#include "app/program.h"

#include "app/morvu.h"
#include "data/dm.h"
#include "data/globals.h"
#include "platform/files/files.h"
#include "platform/ui/messages.h"

#include <QDir>

const char* const kProductTitle = "Энергоаудит зданий";

namespace {
Program* current = nullptr;
}

Program& program()
{
    Q_ASSERT(current);
    return *current;
}

bool programExists()
{
    return current != nullptr;
}

Program::Program()
{
    Q_ASSERT(!current);
    current = this;
    kv::setMessageTitle(QString::fromUtf8(kProductTitle));
    resetProgramValues();
    try {
        dm_ = std::make_unique<TDM>(QDir(kv::databaseFolder()).filePath("zbq.sqlite"));
        DM = dm_.get();
        form1_ = std::make_unique<TForm1>();
        // Every further window is created here, once, in the order of its number.
    } catch (...) {
        form1_.reset();
        DM = nullptr;
        dm_.reset();
        current = nullptr;
        throw;
    }
    // (A constructor that throws runs no destructor, hence the explicit clean-up above.)
}

Program::~Program() = default;

Program::Cleanup::~Cleanup()
{
    DM = nullptr;
    current = nullptr;
}

void Program::showMainWindow()
{
    form1_->show();
}

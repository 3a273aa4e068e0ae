#pragma once
// Shared set-up of the control-layer tests: one QApplication for the program
// (offscreen), a recording message sink per test, and a counter of handler runs.
#include "platform/ui/ui.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace kvtest {

inline QApplication& qtApp()
{
    static int argc = 1;
    static char name[] = "test_platform_ui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Runs queued work (deferred deletions, zero timers) the way the event loop would.
inline void processEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class UiTest : public ::testing::Test {
protected:
    UiTest() { qtApp(); }
    kv::RecordingSink& sink() { return guard_.sink(); }

private:
    kv::TestSinkGuard guard_;
};

// Counts handler runs by name.
struct Calls {
    std::map<std::string, int> n;
    std::vector<std::string> order;
    std::function<void()> count(const std::string& name)
    {
        return [this, name] {
            ++n[name];
            order.push_back(name);
        };
    }
    int operator[](const std::string& name) const
    {
        auto it = n.find(name);
        return it == n.end() ? 0 : it->second;
    }
};

} // namespace kvtest

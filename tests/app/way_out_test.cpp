// Every window of the program that has a way out ("Выход" or the like) is left by
// Escape and by its close icon as by that button: they press it. The windows are read
// from the program; one without a way out is named here with what leaves it instead.
#include "app/program.h"
#include "tests/support/harness.h"

#include <QSet>
#include <gtest/gtest.h>
#include <map>

using namespace kvtest;

namespace {

// The windows left by no button of their own, with why.
const std::map<QString, QString>& withoutWayOut()
{
    static const std::map<QString, QString> windows{
        {"Form1", "the main window: its menu's «Выход» and its close icon end the program"},
        {"Form7", "the characteristics step: «Назад» and «Далее» move along the calculation"},
        {"Form10", "a chart: closed by its close icon"},
        {"Form13", "a chart: closed by its close icon"},
        {"Form16", "a chart: closed by its close icon"},
        {"Form30", "a reference table: closed by its close icon"},
        {"Form68", "the exchanger model's bench, a tool of no road: closed by its close icon"},
        {"Form42", "shown only while the report's «Анализ» writes its document"},
    };
    return windows;
}

} // namespace

TEST(WayOut, EscapeAndTheCloseIconPressEveryWindowsWayOut)
{
    TestProgram p;
    QStringList unplaced;
    for (kv::Form* w : p.program().windows()) {
        SCOPED_TRACE(w->name().toStdString() + " «" + w->caption().toStdString() + "»");
        kv::Button* out = w->leaveButton();
        if (!out || !out->visible()) {
            if (!withoutWayOut().count(w->name()))
                unplaced << w->name() + " «" + w->caption() + "»";
            continue;
        }
        if (withoutWayOut().count(w->name()))
            unplaced << w->name() + " «" + w->caption() + "» has «" + out->caption() + "»";
        // The way out pressed counts; the window is shown as it is, for no object.
        const std::function<void()> own = out->OnClick;
        int pressed = 0;
        out->OnClick = [&pressed] { ++pressed; };
        const bool wasShown = w->visible();
        w->show();
        if (w->visible() && out->reachable()) {
            EXPECT_TRUE(w->userDialogKey(QChar(27)));
            EXPECT_EQ(pressed, 1) << "Escape";
            EXPECT_TRUE(w->userClose());
            EXPECT_EQ(pressed, 2) << "the close icon";
            EXPECT_TRUE(w->visible());
        } else {
            ADD_FAILURE() << "the way out «" << out->caption().toStdString() << "» cannot be reached";
        }
        out->OnClick = own;
        if (!wasShown)
            w->close();
    }
    EXPECT_TRUE(unplaced.isEmpty()) << "a window without a way out not named here, or named and having one:\n"
                                    << unplaced.join('\n').toStdString();
}

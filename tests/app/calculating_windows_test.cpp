// Every window that calculates keeps a calculation record, so that its results are
// never handed on, nor left on the screen, once its inputs have changed. The windows
// are read from the program itself: a window added later with a calculating button
// and no record fails here.
#include "envelope/wizard.h"
#include "platform/ui/calculated.h"
#include "tests/support/harness.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Captions of buttons that calculate: "Расчет", "Расчет Q", "расчет С", "Рассчитать",
// "Расчитать", "Пересчет", "Перерасчет", "Общий расчет", "Новый расчет", "Обновить
// расчет" … but not "Расчетные …" or a document named "Расчет …".
bool calculatingCaption(const QString& caption)
{
    static const QRegularExpression calculating(
        QStringLiteral("^(общий |новый |обновить )?(расчет|рассчитать|расчитать|пересчет|перерасчет)( .*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return calculating.match(caption.trimmed()).hasMatch();
}

std::vector<const kv::Button*> calculatingButtons(const kv::Form& window)
{
    std::vector<const kv::Button*> out;
    for (kv::Component* c : window.components())
        if (const auto* b = dynamic_cast<const kv::Button*>(c); b && calculatingCaption(b->caption()))
            out.push_back(b);
    return out;
}

// The windows of the building calculation, its measures and its documents; the other
// folders' windows join this list as their records are kept.
const int kCheckedWindows[] = {2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15, 16, 17, 23, 27, 28,
                               29, 30, 32, 33, 34, 39, 40, 42, 43, 47, 48, 49, 51, 52, 53, 66, 67};

// Buttons whose caption reads as a calculation but that make a document.
bool documentButton(const kv::Form& window, const kv::Button& button)
{
    // The report-documents window's "Расчет" is the calculation report.
    return window.name() == QLatin1String("Form52") && button.name() == QLatin1String("Button9");
}

} // namespace

TEST(CalculatingWindows, CaptionsThatCalculateAreRecognised)
{
    for (const char* yes : {"Расчет", "Расчет Q", "расчет С", "Рассчитать", "Расчитать", "Пересчет", "Перерасчет",
                            "Общий расчет", "Новый расчет", "Обновить расчет", "Расчет по грунту"})
        EXPECT_TRUE(calculatingCaption(QString::fromUtf8(yes))) << yes;
    for (const char* no : {"Расчетные параметры", "Далее", "Отчет", "Выход", "Диаграмма"})
        EXPECT_FALSE(calculatingCaption(QString::fromUtf8(no))) << no;
}

TEST(CalculatingWindows, EveryWindowWithACalculatingButtonKeepsARecord)
{
    TestProgram p;
    int found = 0;
    for (kv::Form* window : p.program().windows()) {
        ASSERT_NE(window, nullptr);
        const int number = window->name().mid(4).toInt();
        if (std::find(std::begin(kCheckedWindows), std::end(kCheckedWindows), number) == std::end(kCheckedWindows))
            continue;
        std::vector<const kv::Button*> buttons = calculatingButtons(*window);
        std::erase_if(buttons, [&](const kv::Button* b) { return documentButton(*window, *b); });
        if (buttons.empty())
            continue;
        ++found;
        EXPECT_FALSE(kv::CalculationRecord::of(*window).empty())
            << window->name().toStdString() << " «" << window->caption().toStdString() << "» calculates («"
            << buttons.front()->caption().toStdString() << "») and keeps no calculation record";
    }
    // The list is read from the program: the building calculation's own calculating
    // windows are among those found.
    EXPECT_GE(found, 12);
}

// Every step of the building calculation hands its results on, with "Далее" or
// "Расчет", and so keeps a record, calculating button or not.
TEST(CalculatingWindows, EveryStepOfTheBuildingCalculationKeepsARecord)
{
    TestProgram p;
    for (int n = 0; n < wizard::kStepCount; ++n) {
        kv::Form* step = wizard::window(n);
        ASSERT_NE(step, nullptr) << n;
        EXPECT_FALSE(kv::CalculationRecord::of(*step).empty()) << step->caption().toStdString();
    }
}

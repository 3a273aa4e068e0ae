// Every window that calculates keeps a record of what its results were made from, so
// that nothing it hands on (a step, a measure, a document) and nothing it shows
// outlives its inputs. The windows are read from the program itself: a window added
// later with a calculating button and no record fails here.
#include "envelope/wizard.h"
#include "platform/ui/calculated.h"
#include "tests/support/harness.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Captions of buttons that calculate: "Расчет", "Расчет Q", "расчет С", "Рассчитать",
// "Расчитать", "Пересчет", "Перерасчет", "Общий расчет", "Новый расчет", "Обновить
// расчет", "Подбор насоса", "Подобрать" … but not "Расчетные …", nor "Расчет и анализ"
// of the input window, which opens the analysis windows whose own "Расчет" calculates.
bool calculatingCaption(const QString& caption)
{
    static const QRegularExpression calculating(
        QStringLiteral("^((общий |новый |обновить )?(расчет|рассчитать|расчитать|пересчет|перерасчет)( .*)?|подбор( .*)?|"
                       "подобрать( .*)?)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString c = caption.trimmed();
    return calculating.match(c).hasMatch() && !c.startsWith(QStringLiteral("Расчет и анализ"), Qt::CaseInsensitive);
}

// Buttons whose caption reads as a calculation but that make a document.
bool documentButton(const kv::Form& window, const kv::Button& button)
{
    // The report-documents window's "Расчет" is the calculation report.
    return window.name() == QLatin1String("Form52") && button.name() == QLatin1String("Button9");
}

std::vector<const kv::Button*> calculatingButtons(const kv::Form& window)
{
    std::vector<const kv::Button*> out;
    for (kv::Component* c : window.components())
        if (const auto* b = dynamic_cast<const kv::Button*>(c);
            b && calculatingCaption(b->caption()) && !documentButton(window, *b))
            out.push_back(b);
    return out;
}

} // namespace

TEST(CalculatingWindows, CaptionsThatCalculateAreRecognised)
{
    for (const char* yes : {"Расчет", "Расчет Q", "расчет С", "Рассчитать", "Расчитать", "Пересчет", "Перерасчет",
                            "Общий расчет", "Новый расчет", "Обновить расчет", "Расчет по грунту", "Подбор насоса",
                            "Подобрать"})
        EXPECT_TRUE(calculatingCaption(QString::fromUtf8(yes))) << yes;
    for (const char* no : {"Расчетные параметры", "Далее", "Отчет", "Выход", "Диаграмма", "Расчет и анализ"})
        EXPECT_FALSE(calculatingCaption(QString::fromUtf8(no))) << no;
}

TEST(CalculatingWindows, EveryWindowWithACalculatingButtonKeepsARecord)
{
    TestProgram p;
    int found = 0;
    QStringList without;
    for (kv::Form* window : p.program().windows()) {
        ASSERT_NE(window, nullptr);
        const std::vector<const kv::Button*> buttons = calculatingButtons(*window);
        if (buttons.empty())
            continue;
        ++found;
        if (kv::CalculationRecord::of(*window).empty())
            without << QStringLiteral("%1 «%2»: «%3»").arg(window->name(), window->caption(), buttons.front()->caption());
    }
    EXPECT_TRUE(without.isEmpty()) << "calculate and keep no calculation record:\n"
                                   << without.join(QLatin1Char('\n')).toStdString();
    // The list is read from the program: the building calculation's, the systems
    // analysis's and the tools' calculating windows are among those found.
    EXPECT_GT(found, 30);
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

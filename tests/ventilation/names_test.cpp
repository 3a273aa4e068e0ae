// The heat of the ventilation units over a period, as the three documents that print
// it take it: "Вентиляция" by the units' air capacity, "Мероприятие_В1" and
// "Мероприятие_В2" by the unit's heat capacity. Both are legitimate and part where
// the two capacities do not match; each document names its basis.
#include "platform/report/rtf_document.h"
#include "platform/text/numtext.h"
#include "tests/envelope/wizard_support.h"
#include "tests/ventilation/vent_support.h"
#include "ventilation/mvent.h"
#include "ventilation/sau.h"
#include "ventilation/vav.h"
#include "ventilation/vavchr.h"
#include "ventilation/vavob.h"
#include "ventilation/vent.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// The number printed right after `label` ("" when the label is missing).
QString numberAfter(const QString& text, const QString& label)
{
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return {};
    const QRegularExpressionMatch m =
        QRegularExpression("^\\s*(-?[0-9]+(?:,[0-9]+)?)").match(text.mid(at + label.size()));
    return m.hasMatch() ? m.captured(1) : QString();
}

// The cells of the table row that starts with `label`.
QStringList rowCells(const QString& text, const QString& label)
{
    const qsizetype at = text.indexOf("\n" + label + "\t");
    if (at < 0)
        return {};
    const qsizetype from = at + 1 + label.size() + 1;
    return text.mid(from, text.indexOf('\n', from) - from).split('\t');
}

double figure(const QString& printed)
{
    bool ok = false;
    const double v = QLocale(QLocale::Russian).toDouble(printed, &ok);
    return ok ? v : std::nan("");
}

QString document(TestProgram& p, const char* title)
{
    return kv::RtfDocument::load(p.path(QStringLiteral("Doc/%1.rtf").arg(QString::fromUtf8(title)))).plainText();
}

} // namespace

// The sample school with units of 5000 m³/h and 0,25 Gcal/h (0,31 × 5000 m³/h at its
// 44 °C design difference is 0,068 Gcal/h: the capacities do not match), calculated;
// its ventilation report, then both measures of its menu on those units.
TEST(VentilationNames, TheUnitsHeatIsNamedForItsBasisInEveryDocument)
{
    TestProgram p;
    ASSERT_NO_FATAL_FAILURE(calculatedSample(p));
    TForm58& vent = program().form58();
    type(*vent.Edit28, "2000");
    p.messages().clear();
    click(*vent.Button5);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString ventilation = document(p, "Вентиляция");

    // "Мероприятие_В2" on the units as the menu hands them over.
    click(*program().form73().Button2);
    TForm74& sau = program().form74();
    ASSERT_TRUE(sau.visible());
    type(*sau.Edit18, "П1");
    type(*sau.Edit11, "1200");
    type(*sau.Edit8, "100000");
    click(*sau.Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString autoControl = document(p, "Мероприятие_В2");
    click(*sau.Button2);

    // "Мероприятие_В1" on the same units, the equipment chosen and costed.
    click(*vent.Button6);
    ASSERT_TRUE(program().form73().visible());
    click(*program().form73().Button1);
    TForm70& vav = program().form70();
    ASSERT_TRUE(vav.visible()) << p.messages().texts().join("|").toStdString();
    type(*vav.Edit18, "П1");
    type(*vav.Edit11, "1000");
    type(*vav.Edit10, "20");
    click(*vav.Button3);
    ASSERT_TRUE(program().form71().Label5->userClick());
    click(*program().form71().Button1);
    type(*vav.Edit5, "100000");
    click(*vav.Button4);
    TForm72& drives = program().form72();
    type(*drives.Edit7, "200000");
    click(*drives.Button1);
    p.messages().clear();
    click(*vav.Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString vavText = document(p, "Мероприятие_В1");

    // "Вентиляция": the units' heat by their air capacity, named so beside the table
    // and in the conclusion that compares it.
    const QStringList units = rowCells(ventilation, "Вентустановки");
    ASSERT_EQ(units.size(), 8) << ventilation.toStdString();
    const double byAir = figure(units[7]);
    EXPECT_TRUE(ventilation.contains("Нагрузка и тепло за период вентустановок — по их производительности по воздуху; "
                                     "в отчетах мероприятий В1 и В2 потребление тепла установки считается по ее "
                                     "производительности по теплу и может отличаться."))
        << ventilation.toStdString();
    EXPECT_TRUE(ventilation.contains("по сравнению с расчетным потреблением вентустановок (по их производительности "
                                     "по воздуху, строка «Вентустановки» таблицы)"))
        << ventilation.toStdString();

    // The measures: by the heat capacity, each named so, and a figure of its own.
    const double byHeatV2 = figure(numberAfter(autoControl, "Потребление тепла установкой по ее производительности по "
                                                            "теплу за период до внедрения: "));
    const double byHeatV1 = figure(numberAfter(vavText, "Годовое потребление тепла установкой по ее "
                                                        "производительности по теплу до внедрения: "));
    ASSERT_FALSE(std::isnan(byHeatV2)) << autoControl.toStdString();
    ASSERT_FALSE(std::isnan(byHeatV1)) << vavText.toStdString();
    EXPECT_GT(byHeatV2, byAir);
    // Q_h × days × hours × (t_in − t_m) / (t_in − t_out): 0,25 × 180 × 10 × 21,1 / 44.
    EXPECT_EQ(kv::floatToStr(byHeatV2), "215,8");
    for (const QString* text : {&autoControl, &vavText}) {
        // The mean temperature the heat is taken at is the climate's (the ventilation
        // window's), named so rather than left to be read as the audited year's.
        EXPECT_EQ(numberAfter(*text, "средняя температура наружного воздуха за отопительный период по "
                                     "климатическим данным "),
                  vent.Edit25->text())
            << text->toStdString();
        EXPECT_FALSE(text->contains("средняя температура отопительного периода")) << text->toStdString();
        EXPECT_FALSE(text->contains("по воздуху)")) << text->toStdString();
        EXPECT_FALSE(text->contains(QRegularExpression("потребление тепла установкой (за период )?до внедрения:",
                                                       QRegularExpression::CaseInsensitiveOption)))
            << text->toStdString();
    }
}

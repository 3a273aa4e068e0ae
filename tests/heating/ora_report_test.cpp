// The heating report "Отопление": the two runs it makes, what it writes from the
// road's year, the refusals, and its template in the three sets.
#include "heating/ora_report.h"
#include "platform/report/rtf_document.h"
#include "tests/heating/heating_support.h"
#include "tests/support/report_templates.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kvtest;

namespace {

QString reportText(TestProgram& p)
{
    return kv::RtfDocument::load(p.path("Doc/Отопление.rtf")).plainText();
}

void expectContains(const QString& text, const QStringList& parts)
{
    for (const QString& part : parts)
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
}

QStringList results(TForm57& f)
{
    QStringList out;
    for (kv::Edit* e : f.resultFields())
        out << e->text();
    return out;
}

const QStringList kAutoResults{"212", "-3,4", "153", "148,4", "0,068", "0,31", "0,301", "0,297", "146,7",
                               "0,97", "3", "4,2"};

} // namespace

TEST(HeatingReport, RefusedBeforeAnyCalculation)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    EXPECT_TRUE(f.Button5->visible());
    click(*f.Button5);
    EXPECT_EQ(p.messages().texts(), QStringList{"не произведен расчет. Составление отчета невозможно"});
    // "Выход" empties the results: refused again.
    click(*f.Button1);
    click(*f.Button2);
    click(*form55().Button7);
    p.messages().clear();
    click(*f.Button5);
    EXPECT_EQ(p.messages().texts(), QStringList{"не произведен расчет. Составление отчета невозможно"});
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Отопление.rtf")));
    EXPECT_EQ(f.Edit8->text(), "");
}

// The report's first run, in the load mode, on the road's year.
TEST(HeatingReport, LoadModeOfTheRoadsYear)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    f.RadioButton1->setChecked(true);
    EXPECT_FALSE(f.RadioButton2->checked());
    click(*f.Button1);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.Edit11->text(), "197,7");
    EXPECT_EQ(f.Edit12->text(), "0,088");
    EXPECT_EQ(f.Edit14->text(), "0,4");
    EXPECT_EQ(f.Edit17->text(), "0");
    EXPECT_EQ(f.Edit18->text(), "32,2");
    EXPECT_EQ(f.Edit19->text(), "1,2");
    EXPECT_EQ(pv().overConsumption, 0);
    EXPECT_EQ(kv::floatToStr(pv().underConsumption), "44,7");
}

TEST(HeatingReport, RoadsReport)
{
    TestProgram p({.settingsFile = true});
    openAnalysis(p);
    TForm57& f = form57();
    click(*f.Button1);
    click(*f.Button5);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    const QString path = p.path("Doc/Отопление.rtf");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(p.path("form/O.rtf")));
    EXPECT_TRUE(QFileInfo::exists(p.workFolder() + "/Doc/Отопление.rtf"));
    const QString text = reportText(p);
    expectContains(
        text,
        {"Тип здания: Учебные заведения (школы, училища, техникумы).", "Объем здания по наружному обмеру: 5000 м³.",
         "Расчетная температура наружного воздуха: -28 °С.", "года обследования: 212 сут; средняя температура "
                                                             "наружного воздуха за этот период: -3,4 °С.",
         "по договорной нагрузке: 0,4 ккал/(ч·м³·°С).", "СНиП 23-02-2003: 4087,4 °С·сут.",
         "°С: январь -10,2, февраль -9,2, март -4,3, апрель 4,4, май 0, сентябрь 0, октябрь 4,3, ноябрь -1,9, "
         "декабрь -7,3.",
         "(заданная в исходных данных года обследования): 0,088 Гкал/ч.",
         "Гкал: январь 39, февраль 33,9, март 30,2, апрель 16,7, май 0, сентябрь 0, октябрь 17,4, ноябрь 25,8, "
         "декабрь 34,7.",
         "Нормативное потребление по договорной нагрузке, Гкал\t39\t33,9\t30,2\t16,7\t0\t0\t17,4\t25,8\t34,7\t197,7\n",
         // Table 1: the load-mode series as stored, SQnL for the period.
         "Температура наружного воздуха, °С\t-10,2\t-9,2\t-4,3\t4,4\t0\t0\t4,3\t-1,9\t-7,3\t-3,4\n",
         "Фактическое потребление, Гкал\t31\t26\t22\t12\t0\t0\t13\t21\t28\t153\n",
         "Перерасход тепловой энергии: 0 Гкал, или 0 %", "Недорасход тепловой энергии: 44,7 Гкал, или 29,2 %",
         "от нормативного: -44,7 Гкал, или -29,2 %.", "года обследования: 4112,8 °С·сут.",
         // Page 4: the potential at the crossing, the model's calibration term and the
         // sum of the monthly excesses, each under its own name.
         "потенциалом по показателям энергоэффективности): 4,6 Гкал, или 3 %.",
         "Расчетный член модели степени авторегулирования (величина, по которой модель калибрована; экономия при "
         "повышении степени авторегулирования с 0,5 до 1,0 по модели около четырех таких величин): 1,4 Гкал, или "
         "0,9 % фактического потребления.",
         "Фактическое потребление тепловой энергии: 153 Гкал.",
         "Потребление при потенциале авторегулирования: 148,4 Гкал.",
         "Перерасход тепловой энергии сверх нормативного потребления при авторегулировании (сумма месячных "
         "превышений): 3 Гкал, или 2 %.",
         "Фактическая максимальная нагрузка на отопление (по фактической удельной характеристике): 0,068 Гкал/ч.",
         "фактическая: 0,31 ккал/(ч·м³·°С), или 0,361 Вт/(м³·°С).",
         "разрегулирования системы отопления: 1 %.", "(коэффициент эффективности): 1,2 % (температура внутреннего "
                                                     "воздуха расчетная 16 °С, эффективная 16,4 °С; температура "
                                                     "наружного воздуха расчетная -28 °С, средняя за отопительный "
                                                     "период по климатическим данным -3,1 °С).",
         "Общий потенциал экономии тепловой энергии: 4,2 %.",
         "Нормативное потребление при авторегулировании, Гкал\t30,2\t26,2\t23,4\t12,9\t0\t0\t13,5\t20\t26,8\t153\n",
         "Скорректированное потребление, Гкал\t28,9\t25,1\t22,4\t12,4\t0\t0\t12,9\t19,1\t25,7\t146,7\n",
         "Возможная экономия тепловой энергии: 6,3 Гкал, или 4,2 %.",
         // Table 5: the actual row saves a plain 0; table 6; table 7.
         "Фактический\t153\t0,068\t0,31\t0\t0\n", "Скорректированный\t146,7\t0,065\t0,297\t6,3\t4,2\n",
         // The design load's norm exceeds the use: its row keeps the signed saving, and
         // the note under the table names it an increase.
         "Нормативный по договорной нагрузке\t197,7\t0,088\t0,4\t-44,7\t-29,2\n",
         "Увеличение потребления тепловой энергии, а не экономия: нормативное потребление по договорной нагрузке "
         "больше фактического на 44,7 Гкал (29,2 %). В таблице 5 возможная экономия такого варианта показана со "
         "знаком минус.",
         "Перерасход тепловой энергии\t3\t2\n", "Разрегулирование системы отопления\t1,5\t1\n",
         "Перетопы (коэффициент эффективности)\t1,8\t1,2\n", "Всего\t6,3\t4,2\n",
         "Фактический\t0,068\t0,079\t0,31\t0,361\n"});
    EXPECT_FALSE(text.contains('*')) << text.toStdString();
    // Under each of the four monthly tables: the months without consumption (their
    // columns read 0) are outside the calculation.
    EXPECT_EQ(text.count("Месяцы без потребления тепловой энергии (в таблице 0) в расчет не входят."), 4);
    // Five charts in the document.
    EXPECT_EQ(fileBytes(path).count("\\pict"), 5);

    // The window is back in the auto-regulation mode with that run's results; the
    // load-mode series and chart stay from the first run.
    EXPECT_TRUE(f.RadioButton2->checked());
    EXPECT_FALSE(f.RadioButton1->checked());
    EXPECT_EQ(results(f), kAutoResults);
    EXPECT_EQ(kv::floatToStr(pv().heatingNormByLoad[1]), "39");
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/bbot1.bmp")));

    const ReportScript script = ora::reportScript({}, {});
    EXPECT_EQ(script.size(), 73u);
    EXPECT_TRUE(templateMatches(p.path("form/otch14.rtf"), script));
    for (const char* set : {"Form1/otch14.rtf", "Form2/otch14.rtf"})
        EXPECT_TRUE(templateMatches(QStringLiteral(KV_SOURCE_DIR) + "/" + set, script));

    if (officeConverter().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir out;
    EXPECT_EQ(convertDocument(path, out.path()), out.path() + "/Отопление.pdf");
}

// The crossing point comes from the report's own runs, not from the analysis the
// user ran before changing the climate: that analysis is no longer shown, and no
// report is made until "Расчет" is pressed on the climate as it stands.
TEST(HeatingReport, ReadsThePotentialAfterItsRuns)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    type(*f.Edit4, "20");
    click(*f.Button1);
    ASSERT_NE(f.Edit11->text(), "148,4");
    type(*f.Edit4, "16");
    EXPECT_EQ(f.Edit11->text(), "");
    click(*f.Button5);
    EXPECT_EQ(p.messages().texts(), QStringList{"не произведен расчет. Составление отчета невозможно"});
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Отопление.rtf")));
    p.messages().clear();
    click(*f.Button1);
    click(*f.Button5);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString afterStaleRun = reportText(p);
    EXPECT_TRUE(afterStaleRun.contains("Потребление при потенциале авторегулирования: 148,4 Гкал."))
        << afterStaleRun.toStdString();

    click(*f.Button1);
    click(*f.Button5);
    EXPECT_EQ(reportText(p), afterStaleRun);
}

TEST(HeatingReport, WithoutBuildingTypeTheTypeIsEmpty)
{
    TestProgram p;
    openAnalysis(p);
    form55().ComboBox6->setItemIndex(-1);
    TForm57& f = form57();
    click(*f.Button1);
    click(*f.Button5);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_TRUE(reportText(p).contains("Тип здания: .\n"));
}

// The document open in the word processor: the two runs take place, then only the
// message; a run that stops leaves no report, and the window in its usual mode.
TEST(HeatingReport, OpenDocumentAndStoppedRun)
{
    TestProgram p;
    openAnalysis(p);
    TForm57& f = form57();
    click(*f.Button1);
    writeFileBytes(p.path("Doc/.~lock.Отопление.rtf#"), "audit,host");
    form55().Edit2->setText("36"); // February changed since the last run
    EXPECT_EQ(f.Edit10->text(), ""); // that run is no longer shown
    click(*f.Button1);
    click(*f.Button5);
    EXPECT_EQ(p.messages().texts(), QStringList{kSameDocumentOpen});
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Отопление.rtf")));
    EXPECT_EQ(f.Edit10->text(), "163");
    EXPECT_TRUE(f.RadioButton2->checked());
    QFile::remove(p.path("Doc/.~lock.Отопление.rtf#"));

    // No month with consumption: the results of the months before are gone, and the
    // report is refused with one message.
    for (kv::Edit* e : form55().consumptionFields())
        e->setText("0");
    p.messages().clear();
    click(*f.Button5);
    EXPECT_EQ(p.messages().texts(), QStringList{"не произведен расчет. Составление отчета невозможно"});
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Отопление.rtf")));
    EXPECT_TRUE(f.RadioButton2->checked());
    EXPECT_FALSE(f.RadioButton1->checked());
    EXPECT_EQ(f.Edit10->text(), "");
    // "Расчет" on them stops with its message and leaves the window as it was.
    click(*f.Button1);
    ASSERT_EQ(p.messages().texts().size(), 2);
    EXPECT_TRUE(p.messages().last().startsWith("Расчет не возможен\r"));
    EXPECT_TRUE(f.RadioButton2->checked());
}

// Divisors of the report's own figures.
TEST(HeatingReportFigures, ZeroDivisorsAreRefused)
{
    ora::ReportInputs in;
    in.actual = 153;
    in.tn = -28;
    in.tv = 16;
    in.ts = -3.1;
    in.effectiveTemp = 18.1;
    in.temps = {-10.2, -9.2, -4.3, 4.4, 0, 0, 4.3, -1.9, -7.3};
    in.monthDaysInPeriod = {0, 31, 30, 31, 31, 28, 31, 30, 0};
    ASSERT_TRUE(ora::reportFigures(in).error.isEmpty());
    EXPECT_EQ(kv::floatToStr(ora::reportFigures(in).periodMeanTemp), "-3,4");

    struct Case {
        const char* what;
        void (*change)(ora::ReportInputs&);
        const char* reason;
    };
    const Case cases[] = {
        {"no consumption", [](ora::ReportInputs& i) { i.actual = 0; }, "потребление"},
        {"tv = tn", [](ora::ReportInputs& i) { i.tv = i.tn; }, "равна наружной"},
        {"te = ts", [](ora::ReportInputs& i) { i.effectiveTemp = i.ts; }, "Эффективная"},
        {"no day in the period", [](ora::ReportInputs& i) { i.monthDaysInPeriod = {}; }, "отопительный период"},
    };
    for (const Case& c : cases) {
        ora::ReportInputs changed = in;
        c.change(changed);
        const QString error = ora::reportFigures(changed).error;
        EXPECT_TRUE(error.startsWith("Составление отчета невозможно\r")) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.what << ": " << error.toStdString();
    }
}

// The note under the table of variants: each variant using more heat than the actual
// consumption is named an increase, by the amount its row shows with a minus; a
// variant at or below the use (or less than 0,05 Gcal over it) is not mentioned.
TEST(HeatingReportFigures, VariantsUsingMoreHeatAreNamedAnIncrease)
{
    const QString head = "Увеличение потребления тепловой энергии, а не экономия: ";
    const QString tail = ". В таблице 5 возможная экономия такого варианта показана со знаком минус.";
    struct Case {
        double actual, loadNorm, potential;
        QString note;
    };
    const Case cases[] = {
        {153, 140.2, 148.4, ""},
        {153, 153, 153, ""},
        {153, 153.04, 153, ""},
        {274.3, 294.9, 260.1,
         head + "нормативное потребление по договорной нагрузке больше фактического на 20,6 Гкал (7,5 %)" + tail},
        {100, 90, 112.35,
         head + "потребление при потенциале авторегулирования больше фактического на 12,3 Гкал (12,3 %)" + tail},
        {100, 150, 101,
         head + "нормативное потребление по договорной нагрузке больше фактического на 50 Гкал (50 %); потребление "
                "при потенциале авторегулирования больше фактического на 1 Гкал (1 %)" + tail},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ora::variantsIncreaseNote(c.actual, c.loadNorm, c.potential), c.note)
            << c.actual << " " << c.loadNorm << " " << c.potential;
}

// The sensor-mixer report: the saving, the cost sheet and the payback in the document,
// the refusals that write nothing, and the choice it uses up.
#include "measures/mr1.h"
#include "platform/report/rtf_document.h"
#include "tests/hotwater_measures/mixer_support.h"
#include "tests/support/report_templates.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

using namespace kvtest;

namespace {

// Whole year, closed scheme, load 0,2: saving 233,7 Gcal; the first mixer, ten of them
// at 6000 roubles (60000 in all); tariff 1000.
void fillSampleMeasure(TestProgram& p)
{
    // Whole-year mode at hot water 55 with load "0,2". Button1 must calculate the saving before a
    // mixer is chosen and the cost sheet is opened through Button5.
    openMixerMeasure(55, true, "0,2");
    click(*form87().Button1);
    chooseMixer();
    click(*form87().Button5);
    TForm88& f = form88();
    // The price 6000 goes in Edit19, the count 10 in Edit3 and the tariff 1000 in Edit32. Button1
    // closes the sheet, whose total must be 10 × 6000 = 60000 for the payback checked later.
    type(*f.Edit19, "6000");
    type(*f.Edit3, "10");
    type(*f.Edit32, "1000");
    click(*f.Button1);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    ASSERT_EQ(f.Edit25->text(), "60000");
}

// Resolved inside the test program's folder by p.path. The refusal cases check that this file is
// never written.
const QString kDocument = QStringLiteral("Doc/Мероприятие_G3.rtf");

TEST(MixerReport, WritesTheMeasureWithItsPayback)
{
    TestProgram p;
    fillSampleMeasure(p);
    // Button6 writes both the measure document and form/G3.rtf; a successful run leaves no
    // message.
    click(*form87().Button6);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString path = p.path(kDocument);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(p.path("form/G3.rtf")));
    // The document is read back as plain text, where table cells come out tab-separated, so each
    // table row is matched as its tab-joined cells. The money lines follow from the sample: 233,7
    // Gcal × 1000 = 233700 roubles, i.e. 233,7 thousand. The simple payback is 60 / 233,7 ≈ 0,26,
    // shown as "0,3".
    const QString text = kv::RtfDocument::load(path).plainText();
    for (const QString& expected : QStringList{
             "Температура холодной воды в зимний период\t5",
             "Температура холодной воды в летний период\t15",
             "Количество дней работы ГВС в зимний период\t212",
             "Количество дней работы ГВС в летний период\t153",
             "Расчетно-максимальная нагрузка, Гкал/ч\t0,2",
             "неотопительный период\t0,8",
             "Температура смешения\t38",
             "Коэффициент часовой неравномерности теплопотребления\t2,4",
             "Смеситель ССМ-101 с регулятором, 220 В\n",
             "горячее водоснабжение: 619,8 Гкал. Нормативное потребление рассчитано по максимальной нагрузке ГВС, "
             "полученной в окне «Расчет системы ГВС» методом «по расчетно-максимальной нагрузке».\n",
             "Мероприятие Г3. Установка инфракрасных сенсорных смесителей\n",
             "их экономия не суммируется.",
             "экономия тепловой энергии: 37,7 %, или 233,7 Гкал в год.",
             "При тарифе 1000 руб./Гкал экономия составит 233700 руб. в год.",
             "смесителей: 10 шт.",
             "Смеситель ССМ-101 с регулятором, 220 В\t10\t6000\t60000",
             "ИТОГО\t\t\t60000",
             "Капитальные затраты: 60 тыс. руб.",
             "Затраты на внедрение: 60 тыс. руб.",
             "Экономия тепловой энергии: 233,7 Гкал в год",
             "денежном выражении: 233,7 тыс. руб. в год",
             "Простой срок окупаемости: 0,3 лет",
         })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The wording for an assumed temperature must be absent here, and no '*' may remain anywhere
    // in the document.
    EXPECT_FALSE(text.contains("Предполагаемая температура")) << text.toStdString();
    EXPECT_FALSE(text.contains('*')) << text.toStdString();
    // The payback inputs kept after the report: saving in Gcal, and cost in thousands (60000
    // becomes 60).
    const THwsSavingRecord& r = pv().mixerSaving;
    EXPECT_DOUBLE_EQ(r.paybackSaving, 233.7);
    EXPECT_DOUBLE_EQ(r.paybackCost, 60);
    // The payback with rising tariffs is whatever form39's Edit6 holds after the report, so the
    // document must repeat that field's text word for word.
    EXPECT_TRUE(text.contains("с учетом роста тарифов: " + program().form39().Edit6->text() + " лет"));

    // The choice is used up: the next cost sheet asks for a mixer again.
    EXPECT_EQ(form87().mixerChosen, 0);
    // Writing the report resets mixerChosen to 0. Opening the cost sheet again therefore gives the
    // no-mixer message instead of the sheet.
    click(*form87().Button5);
    EXPECT_EQ(p.messages().last(), "Не выбран смесительный насос");

    // The script for tariff 1000, cost "60000" and "1" must match the template in the program's
    // form folder and both Form1 and Form2 sets in the source tree, so all three must agree.
    const ReportScript script = form87().reportScript(1000, "60000", "1");
    EXPECT_TRUE(templateMatches(p.path("form/otch19.rtf"), script));
    for (const char* set : {"Form1/otch19.rtf", "Form2/otch19.rtf"})
        EXPECT_TRUE(templateMatches(QStringLiteral(KV_SOURCE_DIR) + "/" + set, script));
}

TEST(MixerReport, MeteredModesSayWhereTheConsumptionComesFrom)
{
    TestProgram p;
    fillSampleMeasure(p);
    // Metered consumption of 500 is set before RadioButton4 switches the source. The calculation
    // then runs again before a mixer is chosen.
    pv().actualHwsHeat = 500;
    ASSERT_TRUE(form87().RadioButton4->userClick());
    click(*form87().Button1);
    chooseMixer();
    click(*form87().Button6);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString text = kv::RtfDocument::load(p.path(kDocument)).plainText();
    EXPECT_TRUE(text.contains("горячее водоснабжение: 500 Гкал. При расчете экономии общее потребление тепловой "
                              "энергии взято по факту потребления ГВС."))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Фактическое потребление горячей воды, Гкал\t500")) << text.toStdString();
}

// Each refusal starts a fresh program with the sample filled in, changes one thing and clicks
// Button6. The last message must be the expected one, neither file may exist, mixerChosen must
// stay 1 and form39's Edit6 must keep "9,99".
TEST(MixerReport, RefusalsWriteNothing)
{
    const QString noCalculation = QStringLiteral("Не произведен расчет. Составление отчета не возможно");
    struct Case {
        const char* what;
        std::function<void()> change;
        QString message;
    } cases[] = {
        {"no costs", [] { form88().Edit25->setText("0"); }, "Не определены затраты на оборудование"},
        {"no calculation", [] { form87().Edit7->clear(); }, noCalculation},
        {"saving 0", [] { form87().Edit21->setText("0"); }, noCalculation},
        // The cost sheet closed by its frame with a tariff of 0.
        {"tariff 0,0", [] { form88().Edit32->setText("0,0"); }, "Укажите тариф"},
        {"no tariff", [] { form88().Edit32->setText(""); }, "Укажите тариф"},
        {"base year after implementation", [] { form87().ComboBox16->setItemIndex(4); },
         "Расчетный базовый год не может быть\rбольше или равен году реализации мероприятия"},
        {"base year 2020", [] { form87().ComboBox16->setItemIndex(9); },
         "Расчетный базовый год не может быть\rбольше или равен году реализации мероприятия"},
    };
    // "saving 0" gives the same text as an emptied Edit7, so a zero saving counts as no
    // calculation. Item indexes 4 and 9 of ComboBox16 are both base years the form refuses.
    for (const Case& c : cases) {
        TestProgram p;
        fillSampleMeasure(p);
        // An earlier payback run stays as it was.
        program().form39().Edit6->setText("9,99");
        c.change();
        click(*form87().Button6);
        EXPECT_EQ(p.messages().last(), c.message) << c.what;
        EXPECT_FALSE(QFileInfo::exists(p.path(kDocument))) << c.what;
        EXPECT_FALSE(QFileInfo::exists(p.path("form/G3.rtf"))) << c.what;
        EXPECT_EQ(form87().mixerChosen, 1) << c.what;
        EXPECT_EQ(program().form39().Edit6->text(), "9,99") << c.what;
    }
}

TEST(MixerReport, ConvertsWithLibreOffice)
{
    // The test is skipped when no soffice executable is found. Otherwise the report is converted
    // through LibreOffice to check that it opens outside the program.
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    TestProgram p;
    fillSampleMeasure(p);
    click(*form87().Button6);
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QProcess lo;
    // A profile folder inside the temporary directory keeps the headless run apart from any
    // installed user profile. --outdir puts the result beside it.
    lo.start(soffice, {"-env:UserInstallation=file://" + tmp.filePath("profile"), "--headless", "--convert-to", "txt",
                       "--outdir", tmp.path(), p.path(kDocument)});
    // The wait is up to 600000 ms (ten minutes); a timeout returns false and stops the test.
    ASSERT_TRUE(lo.waitForFinished(600000));
    // The converter names its output after the document's base name with the txt extension.
    const QByteArray converted = fileBytes(tmp.filePath("Мероприятие_G3.txt"));
    const QString text = QString::fromUtf8(converted);
    // 233700 is the yearly money saving: 233,7 Gcal at a tariff of 1000.
    EXPECT_TRUE(text.contains("233700")) << text.toStdString();
    EXPECT_TRUE(text.contains("Смеситель ССМ-101")) << text.toStdString();
}

} // namespace

// The consumption-dynamics analysis as the report documents run it: the monthly
// step's hidden "Анализ" (mode 0, then mode 1), the two charts, the pump lists over
// the catalog, and the analysis report.
#include "equipment/ngr.h"
#include "envelope/adp.h"
#include "envelope/gr1.h"
#include "envelope/gr5.h"
#include "envelope/rdp.h"
#include "platform/text/numtext.h"
#include "platform/ui/dispatch.h"
#include "tests/envelope/monthly_step.h"
#include "tests/envelope/wizard_support.h"
#include "tests/support/report_templates.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

using namespace kvtest;

namespace {

TForm9& form9() { return program().form9(); }
TForm42& form42() { return program().form42(); }

// Indexed like the building's metered months, with index 0 unused, as the restore loop below
// shows.
const auto& kMetered = kMonthlyStepMetered;

// The analysis as the report window runs it, closed again afterwards.
void runAnalysis()
{
    // Runs the analysis from the monthly step, which opens the analysis window. The window is then
    // closed so that each test shows it only when it needs to.
    form9().Button9Click();
    form42().close();
}

QStringList texts(std::initializer_list<kv::Edit*> edits)
{
    QStringList t;
    for (kv::Edit* e : edits)
        t << e->text();
    return t;
}

// Each row reads "Nom Mes Nor Fak". An empty Mes leaves two spaces, as in the curve row "16  20
// 1070,1".
QStringList ddpRows()
{
    QStringList rows;
    kv::Table& ddp = *DM->ddp;
    for (ddp.first(); !ddp.eof(); ddp.next())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(DM->ddpNom->asInteger())
                    .arg(DM->ddpMes->asString(), kv::floatToStr(DM->ddpNor->asFloat()),
                         kv::floatToStr(DM->ddpFak->asFloat()));
    return rows;
}

// The power text comes from nom, so nom 1 gives "1x230 В, 10 Вт". A picture is stored only when
// one is passed.
void addPump(int nom, const QString& name, double hmi, double hma, double gmi, double gma, const QByteArray& picture = {})
{
    kv::Table& ngr = *DM->ngr;
    ngr.insert();
    DM->ngrNom->setInteger(nom);
    DM->ngrNam->setString(name);
    DM->ngrFaz->setString("1x230 В, " + QString::number(nom * 10) + " Вт");
    DM->ngrHmi->setFloat(hmi);
    DM->ngrHma->setFloat(hma);
    DM->ngrGmi->setFloat(gmi);
    DM->ngrGma->setFloat(gma);
    if (!picture.isEmpty())
        DM->ngrGra->setBytes(picture);
    ngr.post();
}

void emptyPumpCatalog()
{
    // The pump-list run leaves the catalog filtered, as the pump-list test checks at its end. The
    // filter is switched off here before the catalog is emptied.
    DM->ngr->setFiltered(false);
    DM->ngr->emptyTable();
}

// A solid 30×20 PNG, enough for pump A to have a picture that loads again as an image.
QByteArray pngOf(QColor colour)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(ConsumptionAnalysis, RunsInBothModesFromTheMonthlyStep)
{
    TestProgram p;
    fillMonthlyStep(p);
    TForm42& a = form42();
    EXPECT_EQ(a.Edit4->text(), "20"); // handed over by the monthly step's chart
    EXPECT_EQ(a.ComboBox1->text(), "130/70");

    // Runs mode 0 and then mode 1. That is why the radio group ends on index 1 and the
    // mean-temperature box is hidden.
    form9().Button9Click();
    EXPECT_TRUE(a.visible());
    EXPECT_EQ(a.caption(), "Анализ динамики потребления тепловой энергии по месяцам");
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    EXPECT_EQ(a.RadioGroup1->itemIndex(), 1);
    // Mode 1's layout: the fitted temperatures, not the mean one.
    EXPECT_FALSE(a.Edit4->visible());
    EXPECT_TRUE(a.Edit1->visible() && a.Edit2->visible() && a.Edit3->visible());
    EXPECT_EQ(texts({a.Edit1, a.Edit2, a.Edit3}), (QStringList{"18,5", "21,4", "20"}));
    // The boxes hold the values the calculation tests expect for the same building. In order they
    // are Z, tm, Q, N, qa, qn, over, under, the misregulation coefficient and its potential, the
    // design load, and the 130/70 design flow.
    EXPECT_EQ(texts({a.Edit40, a.Edit41, a.Edit42, a.Edit43, a.Edit44, a.Edit45, a.Edit46, a.Edit47, a.Edit48,
                     a.Edit49, a.Edit5, a.Edit6}),
              (QStringList{"212", "-3,4", "1070", "1070,1", "0,748", "0,748", "16,1", "16,2", "0,82", "2,33", "0,431",
                           "7,18"}));
    for (kv::Edit* e : {a.Edit42, a.Edit43, a.Edit44, a.Edit45, a.Edit46, a.Edit47, a.Edit48, a.Edit49, a.Edit5,
                        a.Edit6, a.Edit3})
        EXPECT_TRUE(e->readOnly()) << e->name().toStdString();

    const ProgramValues& v = pv();
    // The findings list is filled from index 1, so the count is one more than the number of
    // findings, and 1 means none.
    EXPECT_EQ(v.findingsCount, 1); // no finding
    EXPECT_FALSE(a.analysed().infiltrationFinding);
    EXPECT_EQ(kv::floatToStr(v.effectiveIndoorTemp), "20,3");
    EXPECT_EQ(v.indoorTempMonthCount, 7);
    EXPECT_DOUBLE_EQ(a.analysed().indoorTemp, 20);
    // The monthly arrays are indexed from 1 starting at September: [1] September is 0, [5] January
    // is 205, [9] May is 0.
    EXPECT_DOUBLE_EQ(a.analysed().actualMonthlyHeat[1], 0);
    EXPECT_DOUBLE_EQ(a.analysed().actualMonthlyHeat[5], 205);
    EXPECT_DOUBLE_EQ(a.analysed().normMonthlyHeat[9], 0);
    EXPECT_GT(a.analysed().normMonthlyHeat[5], 0);

    // The schedule follows the monthly step's box.
    choose(*form9().ComboBox5, "095/70");
    EXPECT_EQ(a.ComboBox1->text(), "095/70");
    runAnalysis();
    // At 095/70 the difference is 25, so 0,431 / 25 · 1000 = 17,23.
    EXPECT_EQ(a.Edit6->text(), "17,23");
}

TEST(ConsumptionAnalysis, ModeOneFitDrawsFindingsAndStopsWhenItCannotSettle)
{
    TestProgram p;
    fillMonthlyStep(p);
    TForm42& a = form42();
    runAnalysis();
    // A minimum below the computed one: the infiltration finding.
    a.show();
    type(*a.Edit1, "15");
    click(*a.Button2);
    const ProgramValues& v = pv();
    // A count of 2 means one finding, stored at index 1.
    ASSERT_EQ(v.findingsCount, 2);
    EXPECT_EQ(v.findingsList[1], adp::kInfiltrationFinding);
    EXPECT_TRUE(a.analysed().infiltrationFinding);

    // No month can be as warm as 500 °C: a message, and nothing of the run shown or published.
    a.Edit43->setText("—");
    type(*a.Edit1, "500");
    click(*a.Button2);
    ASSERT_EQ(p.messages().shown().size(), 1);
    EXPECT_TRUE(p.messages().last().contains("1000 шагов")) << p.messages().last().toStdString();
    EXPECT_EQ(a.Edit43->text(), "—");
    EXPECT_EQ(v.findingsCount, 2);
    EXPECT_TRUE(a.analysed().infiltrationFinding);
}

// Each case breaks one input. Button2 must show exactly one message and leave Edit42's dash in
// place. The mend then restores the input so the next case starts from valid data.
TEST(ConsumptionAnalysis, UncheckedInputsGiveAMessageBeforeAnythingIsShown)
{
    TestProgram p;
    fillMonthlyStep(p);
    TForm42& a = form42();
    runAnalysis();
    a.show();
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"no metered month",
         [] {
             for (kv::Edit* e : {form9().Edit11, form9().Edit12, form9().Edit13, form9().Edit14, form9().Edit15,
                                 form9().Edit16, form9().Edit17})
                 e->setText("0");
         },
         [] {
             kv::Edit* m[] = {form9().Edit11, form9().Edit12, form9().Edit13, form9().Edit14, form9().Edit15,
                              form9().Edit16, form9().Edit17};
             // kMetered[i + 1] skips the unused index 0, so the seven boxes get October through
             // April.
             for (int i = 0; i < 7; ++i)
                 m[i]->setText(kMetered[i + 1]);
         }},
        {"V = 0", [] { form9().Edit22->setText("0"); }, [] { form9().Edit22->setText("12000"); }},
        {"t_v = t_n", [] { form9().Edit19->setText("20"); }, [] { form9().Edit19->setText("-28"); }},
        {"t1 = t2", [] { form42().ComboBox1->setItems({"070/70"}); form42().ComboBox1->setItemIndex(0); },
         [] {
             form42().ComboBox1->setItems({"130/70"});
             form42().ComboBox1->setItemIndex(0);
         }},
        {"empty minimum", [] { form42().Edit1->setText(""); }, [] { form42().Edit1->setText("18,5"); }},
    };
    for (const Case& c : cases) {
        p.messages().clear();
        a.Edit42->setText("—");
        c.spoil();
        click(*a.Button2);
        EXPECT_EQ(p.messages().shown().size(), 1u) << c.what;
        EXPECT_EQ(a.Edit42->text(), "—") << c.what;
        c.mend();
    }
}

TEST(ConsumptionAnalysis, ChartsFillTheChartTableAndStayQuietForTheReport)
{
    TestProgram p;
    fillMonthlyStep(p);
    TForm42& a = form42();
    // Before any calculation: no month has metered heat, the chart table stays empty.
    a.show();
    click(*a.Button6);
    EXPECT_TRUE(ddpRows().isEmpty());
    program().form10().close();

    runAnalysis();
    a.show();
    click(*a.Button6);
    const QStringList rows = ddpRows();
    // One row for each heating month. January comes first with its metered 205 as Fak, and
    // December comes last.
    ASSERT_EQ(rows.size(), 7);
    EXPECT_TRUE(rows[0].startsWith("1 январь ")) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].endsWith(" 205"));
    EXPECT_TRUE(rows[6].startsWith("7 декабрь "));
    EXPECT_TRUE(program().form10().visible());
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/bbdn.bmp")));

    click(*a.Button7);
    TForm33& g = program().form33();
    EXPECT_TRUE(g.visible());
    EXPECT_EQ(g.caption(), "Нормативное потребление");
    EXPECT_EQ(g.DBChart1->chart().title(),
              "Нормативное теплопотребление (Гкал) в зависимости от температуры внутреннего воздуха");
    const QStringList curve = ddpRows();
    // The curve has 20 points. Point 16, at t = 20, gives the normative total N of 1070,1.
    ASSERT_EQ(curve.size(), 20);
    // N'·(t − t_avg) / (t_c − t_avg): at t = t_c = 20 the normative total itself.
    EXPECT_TRUE(curve[15].startsWith("16  20 1070,1")) << curve[15].toStdString();
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/bbrn.bmp")));

    g.close();
    program().form10().close();
    // Once the correction is accepted, both chart buttons run without opening either window.
    pv().correctionAccepted = 1;
    a.Button6Click();
    a.Button7Click();
    EXPECT_FALSE(g.visible());
    EXPECT_FALSE(program().form10().visible());
}

TEST(ConsumptionAnalysis, PumpListsMarkTheCatalogAndStopAtTen)
{
    TestProgram p;
    fillMonthlyStep(p);
    runAnalysis();
    emptyPumpCatalog();
    // Supply line 19 t/h, bypass 11,1 t/h at 6,5 m.
    addPump(1, "Насос A", 2, 11, 1, 37, pngOf(Qt::blue)); // rh 0,5; rg 0,5 at 19 — supply line
    addPump(2, "Насос B", 2, 11, 1, 21.2);                // rg 0,5 at 11,1 — bypass
    addPump(3, "Насос C", 6.5, 6.5, 1, 30);               // Hma = Hmi: never N2
    addPump(4, "Насос D", 7, 12, 1, 30);                  // head out of range
    // With pump B that makes twelve pumps that fit the bypass. Only ten of them can enter the
    // bypass list.
    for (int i = 0; i < 11; ++i)                          // eleven more that fit the bypass
        addPump(10 + i, QString("Насос П%1").arg(i + 1), 2, 11, 1, 21.2);
    TForm42& a = form42();
    ASSERT_TRUE(kv::runUserAction([&] { a.Button10Click(); }));
    const ProgramValues& v = pv();
    EXPECT_DOUBLE_EQ(v.networkSupplyTemp, 130);
    EXPECT_DOUBLE_EQ(v.networkReturnTemp, 70);
    // Counts and names are indexed from 1. Pump A is the only supply-line fit.
    EXPECT_EQ(v.pumpListCounts[1], 1);
    EXPECT_EQ(v.supplyLinePumpNames[1], "Насос A");
    EXPECT_EQ(v.supplyLinePumpPower[1], "1x230 В, 10 Вт");
    EXPECT_EQ(v.pumpListCounts[2], 10);
    EXPECT_EQ(v.bypassPumpNames[1], "Насос B");
    // The tenth bypass entry is П9: pump B, then П1 through П9.
    EXPECT_EQ(v.bypassPumpNames[10], "Насос П9");
    // The box of the last pass lists every fitting pump.
    EXPECT_EQ(a.ComboBox2->count(), 12);
    EXPECT_EQ(a.ComboBox2->text(), "Насос B");
    EXPECT_EQ(a.RadioGroup2->itemIndex(), 1);

    // Pictures: the curve of pump A, empty files for pumps without one.
    QImage curve(p.path("Doc/pn1.bmp"));
    EXPECT_FALSE(curve.isNull());
    // Pump B has no picture, so its file exists with zero size. Pictures stop at the tenth listed
    // pump.
    EXPECT_EQ(QFileInfo(p.path("Doc/pp1.bmp")).size(), 0);
    EXPECT_TRUE(QFileInfo::exists(p.path("Doc/pp10.bmp")));
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/pp11.bmp")));

    // The marks stay, and the catalog's filter stays on.
    DM->ngr->setFiltered(false);
    QStringList marks;
    for (DM->ngr->first(); !DM->ngr->eof(); DM->ngr->next())
        if (DM->ngrNom->asInteger() < 10)
            marks << QString("%1:%2%3").arg(DM->ngrNam->asString()).arg(DM->ngrN1->asInteger()).arg(DM->ngrN2->asInteger());
    EXPECT_EQ(marks, (QStringList{"Насос A:10", "Насос B:11", "Насос C:10", "Насос D:00"}));
}

TEST(ConsumptionAnalysisReport, FillsTheTemplateWithoutFindings)
{
    TestProgram p;
    fillMonthlyStep(p);
    runAnalysis();
    // The calculated normative 1012,5, the characteristic 0,7 and slot 164's 0,43 are the report
    // inputs the calculation test uses, so the same derived values are expected here.
    form9().Edit30->setText("1012,5");
    form9().Edit26->setText("0,7");
    pv().objectState[164] = 0.43;
    kv::runUserAction([] { form42().Button5Click(); });
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();

    const QString path = p.path("Doc/Анализ.rtf");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(p.path("form/A.rtf")));
    const QString text = kv::RtfDocument::load(path).plainText();
    // The monthly table runs January … May, September … December, then the totals:
    // the period's mean temperature, the calculated normative and the metered heat.
    for (const QString& expected : QStringList{
             "наружного воздуха: -28 °С", "(см. результаты анализа): 7,18 т/ч", "года обследования: 212 сут",
             "Градусо-сутки по суткам года обследования при средней температуре наружного воздуха по климатическим данным: "
             "4897,2",
             "-10,2\t-9,2\t-4,3\t4,4\t11,9\t10,7\t4,3\t-1,9\t-7,3\t-3,4",
             "\t0\t0\t101,5\t137\t176,5\t1012,5\n", "205\t180\t160\t110\t0\t0\t95\t140\t180\t1070\n",
             "(по расчетно-нормативной удельной характеристике): 1012,5",
             "16,1 Гкал, или 1,5 %", "по фактическому потреблению (не договорная): 0,431 Гкал/ч",
             "0,748 ккал/(м³·ч·°С), или 0,87 Вт", "0,7 ккал/(м³·ч·°С), или 0,814",
             "системы отопления: 0,8 %", "подачи тепла: 0,7 %", "расчетная 20 °С, эффективная 20,3 °С",
             "Общий потенциал экономии тепловой энергии: 3 %", "от нормативной: 74 %", "здания: D",
             "составляет 3 %", "на 43,8 Гкал, или 4,3 %"})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains('*')) << text.toStdString(); // no marker left, "15*" neither
    // Findings are numbered from 3, so no "3. " means no finding was written.
    EXPECT_FALSE(text.contains("3. "));
    EXPECT_EQ(pv().correctionAccepted, 0);
    // The temperatures of the monthly step in the state slots.
    EXPECT_DOUBLE_EQ(pv().objectState[81], -10.2);

    // The template keeps the order of the script.
    adp::ReportFacts facts;
    // Both the copied template and the two shipped template sets must follow the order of the
    // report script.
    EXPECT_TRUE(templateMatches(p.path("form/otch4.rtf"), adp::analysisReportScript(facts)));
    for (const char* set : {"Form1/otch4.rtf", "Form2/otch4.rtf"})
        EXPECT_TRUE(templateMatches(QStringLiteral(KV_SOURCE_DIR) + "/" + set, adp::analysisReportScript(facts)));

    // A second run while the document is open in the word processor: only the message.
    QFile lock(p.path("Doc/.~lock.Анализ.rtf#"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("audit,host");
    lock.close();
    const QDateTime before = QFileInfo(path).lastModified();
    kv::runUserAction([] { form42().Button5Click(); });
    EXPECT_EQ(p.messages().shown().size(), 1u);
    EXPECT_EQ(QFileInfo(path).lastModified(), before);

    // PDF conversion needs LibreOffice, so without it only this part is skipped.
    if (officeConverter().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir out;
    EXPECT_EQ(convertDocument(path, out.path()), out.path() + "/Анализ.pdf");
}

TEST(ConsumptionAnalysisReport, FindingsNumberedFromThreeAndZeroDivisorsStopIt)
{
    TestProgram p;
    fillMonthlyStep(p);
    runAnalysis();
    form9().Edit30->setText("1012,5");
    form9().Edit26->setText("0,7");
    ProgramValues& v = pv();
    v.objectState[164] = 0.43;
    // The analysis's own findings, and the window finding of the raised infiltration.
    // The minimum fit below the computed one raises the infiltration finding.
    form42().show();
    type(*form42().Edit1, "15");
    click(*form42().Button2);
    ASSERT_TRUE(form42().analysed().infiltrationFinding);
    // Two findings are put in slots 1 and 2, with a count of 3 to match.
    v.findingsList[1] = "Первое замечание";
    v.findingsList[2] = "Второе замечание";
    v.findingsCount = 3;
    kv::runUserAction([] { form42().Button5Click(); });
    ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    const QString text = kv::RtfDocument::load(p.path("Doc/Анализ.rtf")).plainText();
    // The report numbers the findings from 3 and adds the window finding as number 5, because the
    // infiltration finding is set. That raises the count to 4.
    EXPECT_TRUE(text.contains("3. Первое замечание\n4. Второе замечание\n5. " + adp::kWindowFinding))
        << text.toStdString();
    EXPECT_EQ(v.findingsCount, 4);

    // Slot 164 of 0: a message, no document written.
    QFile::remove(p.path("Doc/Анализ.rtf"));
    // Slot 164 is a divisor of the report, as in the calculation test's "slot 164 = 0" case.
    v.objectState[164] = 0;
    kv::runUserAction([] { form42().Button5Click(); });
    ASSERT_EQ(p.messages().shown().size(), 1u);
    EXPECT_TRUE(p.messages().last().contains("Нормативная удельная характеристика"));
    EXPECT_FALSE(QFileInfo::exists(p.path("Doc/Анализ.rtf")));
}

TEST(ConsumptionAnalysis, PumpListsFromTheShippedCatalog)
{
    TestProgram p;
    fillMonthlyStep(p);
    runAnalysis();
    ASSERT_TRUE(kv::runUserAction([] { form42().Button10Click(); }));
    const ProgramValues& v = pv();
    // On the shipped catalog, five pumps fit the supply line and three fit the bypass, in the
    // order listed.
    EXPECT_EQ(v.pumpListCounts[1], 5);
    EXPECT_EQ(v.supplyLinePumpNames[1], "СН 50-120");
    EXPECT_EQ(v.supplyLinePumpNames[2], "СН 65-100");
    EXPECT_EQ(v.supplyLinePumpPower[2], "3x400 В, 1100 Вт");
    EXPECT_EQ(v.supplyLinePumpNames[3], "СН 65-80");
    EXPECT_EQ(v.supplyLinePumpNames[4], "СН 50-100");
    EXPECT_EQ(v.supplyLinePumpNames[5], "СН 100-70");
    EXPECT_EQ(v.pumpListCounts[2], 3);
    EXPECT_EQ(v.bypassPumpNames[1], "СН 50-80");
    EXPECT_EQ(v.bypassPumpNames[2], "СН 65-80");
    EXPECT_EQ(v.bypassPumpNames[3], "СН 100-70");
    for (const char* picture : {"Doc/pn1.bmp", "Doc/pn2.bmp", "Doc/pn5.bmp", "Doc/pp1.bmp", "Doc/pp3.bmp"})
        EXPECT_FALSE(QImage(p.path(picture)).isNull()) << picture;
    // The pump catalog is left on the duty point of the last pass (the bypass).
    EXPECT_GT(kv::strToFloat(p.program().form19().Edit3->text()), 0.0);
    EXPECT_EQ(p.program().form19().Edit4->text(), "7");
}

/*
 * Shows the cash flow of one measure row at a time. showMeasure asks teo::cashFlowPoints for the
 * row's points, rewrites ddp with them and puts the measure's name under the fixed title. "Далее"
 * walks pv().cashFlowChartMeasure forward through the rows ticked in teoRowSelected, but only
 * after the technical-economic window's Button3Click accepts; past the last ticked row it hands
 * over to that window's Button8Click. "Выход" turns that window's confirmation back on before
 * closing.
 */
#include "measures/gr7.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "measures/gr6.h"
#include "measures/teo.h"
#include "measures/teo_calc.h"
#include "platform/files/files.h"
#include "platform/ui/messages.h"

namespace {
const QString kTitle = QStringLiteral("Кумулятивный поток денежных средств, тыс. руб.");
// Indexed by row − 1 for rows 1 … 7; rows 8 … 12 take their titles from otherMeasureNames.
const char* const kMeasureTitles[7] = {
    "Мероприятие: Утепление ограждающих конструкций",
    "Мероприятие: Замена оконных блоков",
    "Мероприятие: Автоматизация теплового узла",
    "Мероприятие: Установка пофасадного регулирования",
    "Мероприятие: Внедрение системы дежурного отопления",
    "Мероприятие: Установка термостатических регуляторов",
    "Мероприятие: Установка термоотражающей пленки",
};
} // namespace

TForm43::TForm43()
    : kv::Form("Form43")
{
    setCaption(QStringLiteral("Кумулятивный поток денежных средств"));
    setClientSize(900, 560);
    setCentered(true);

    DBChart1 = new kv::DBChart(this, "DBChart1");
    DBChart1->setChartBounds(10, 10, 880, 500);
    kv::Chart& chart = DBChart1->chart();
    chart.setTitleLines({kTitle, QString()});
    Series1 = &addCashFlowSeries(chart);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Далее"));
    Button1->setBounds(10, 520, 100, 28);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Сохранить в раб.папке"));
    Button3->setBounds(600, 520, 170, 28);
    Button3->setVisible(false); // until the main window finds a working folder
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(790, 520, 100, 28);
    setDefaultButton(Button1);
    setCancelButton(Button2);
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
}

TForm43::~TForm43() = default;

QString TForm43::measureTitle(int row)
{
    if (row >= 1 && row <= 7)
        return QString::fromUtf8(kMeasureTitles[row - 1]);
    // Row 8 reads otherMeasureNames[1] and row 12 reads otherMeasureNames[5].
    return pv().otherMeasureNames[row - 7]; // a user-named measure: its name alone
}

void TForm43::showMeasure(int row)
{
    const std::vector<teo::CashFlowPoint> points = teo::cashFlowPoints(pv(), row);
    TDM& dm = *DM;
    // refillTable is given the point count and fills row j from points[j], so three points give
    // Nom 1, 2, 3.
    dm.refillTable(*dm.ddp, static_cast<int>(points.size()), [&](int j) {
        const teo::CashFlowPoint& p = points[static_cast<std::size_t>(j)];
        dm.ddpNom->setInteger(j + 1);
        dm.ddpNor->setFloat(p.year);
        dm.ddpFak->setFloat(p.flow);
    });
    DBChart1->chart().setTitleLines({kTitle, measureTitle(row)});
}

void TForm43::Button1Click()
{
    ProgramValues& v = pv();
    int next = 0;
    // Starts just after the measure shown now and stops at the first row whose tick is 1.0. For
    // example, with 3 shown and rows 5 and 9 ticked this gives 5; with 9 shown it gives 0.
    for (int m = v.cashFlowChartMeasure + 1; m <= 12 && next == 0; ++m)
        if (v.teoRowSelected[m] == 1.0)
            next = m;
    TForm15& teoWindow = program().form15();
    // Confirmation is turned off before Button3Click is called on the technical-economic window;
    // Button2Click turns it on again.
    teoWindow.confirmCalculation(false);
    if (!teoWindow.Button3Click())
        return; // refused: the message has been shown and the chart stays as it was
    if (next == 0) {
        // Past the last ticked measure: round again from the first.
        teoWindow.Button8Click();
        return;
    }
    v.cashFlowChartMeasure = next;
    showMeasure(next);
}

void TForm43::Button2Click()
{
    program().form15().confirmCalculation(true);
    close();
}

void TForm43::Button3Click()
{
    const kv::WorkFolderRecord record = kv::requireWorkFolderRecord();
    const int m = pv().cashFlowChartMeasure;
    // The file is named by the measure row shown: row 4 saves teo4.bmp, so each measure keeps its
    // own picture.
    const QString file = QStringLiteral("teo%1.bmp").arg(m);
    DBChart1->saveToBitmapFile(kv::resolvePathUnder(record.workFolder, "\\Bmp\\" + file));
    kv::messages().showMessage("Диаграмма сохранена в рабочей папке Bmp - " + file);
}

void TForm43::saveChartPicture(const QString& relativePath)
{
    DBChart1->saveToBitmapFile(kv::resolveProgramPath(relativePath));
}

/*
 * Builds the cumulative cash-flow window over ddp. The constructor titles the chart and adds the
 * shared line series, then places a hidden working-folder save button and an exit button. Saving
 * writes the chart as a BMP in one of two places: into the working folder's Bmp as teo.bmp with a
 * confirmation message, or under the program folder at a path the caller gives.
 */
#include "measures/gr6.h"

#include "data/dm.h"
#include "platform/files/files.h"
#include "platform/ui/messages.h"

// The series reads ddp1 through DM, so DM must exist before any chart calls this. The title font
// is taken from the chart and only its families and weight change, so its size stays.
kv::ChartSeries& addCashFlowSeries(kv::Chart& chart)
{
    QFont titleFont = chart.titleFont();
    titleFont.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
    titleFont.setBold(true);
    chart.setTitleFont(titleFont);
    chart.setLegendVisible(false);
    kv::ChartSeries& series = chart.addSeries(kv::SeriesKind::Line, "Series1");
    series.setDataSource(&DM->ddp1);
    series.setXField("Nom");
    series.setLabelField("Nor");
    series.setValueField("Fak");
    series.setColor(Qt::red);
    series.setPenWidth(3);
    series.setMarksVisible(true);
    series.setMarksFormat("#,##0.#");
    return series;
}

TForm40::TForm40()
    : kv::Form("Form40")
{
    setCaption(QStringLiteral("Кумулятивный поток денежных средств"));
    setClientSize(900, 560);
    setCentered(true);

    DBChart1 = new kv::DBChart(this, "DBChart1");
    DBChart1->setChartBounds(10, 10, 880, 500);
    kv::Chart& chart = DBChart1->chart();
    chart.setTitle(QStringLiteral("Кумулятивный поток денежных средств, тыс. руб."));
    Series1 = &addCashFlowSeries(chart);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Сохранить в раб.папке"));
    Button1->setBounds(600, 520, 170, 28);
    Button1->setVisible(false); // until the main window finds a working folder
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(790, 520, 100, 28);
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
}

TForm40::~TForm40() = default;

void TForm40::Button1Click()
{
    const kv::WorkFolderRecord record = kv::requireWorkFolderRecord();
    // The file name is fixed, unlike the per-measure teo<row>.bmp of the technical-economic
    // cash-flow window.
    DBChart1->saveToBitmapFile(kv::resolvePathUnder(record.workFolder, QStringLiteral("\\Bmp\\teo.bmp")));
    kv::messages().showMessage(QStringLiteral("Диаграмма сохранена в рабочей папке Bmp - teo.bmp"));
}

void TForm40::Button2Click()
{
    close();
}

void TForm40::saveChartPicture(const QString& relativePath)
{
    DBChart1->saveToBitmapFile(kv::resolveProgramPath(relativePath));
}

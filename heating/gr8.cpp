#include "heating/gr8.h"

#include "data/dm.h"
#include "platform/files/files.h"

TForm64::TForm64()
    : kv::Form("Form64")
{
    setCaption(QStringLiteral("Характеристика удельных показателей тепловой экономичности"));
    setCentered(true);
    setClientSize(820, 560);

    DBChart1 = new kv::DBChart(this, "DBChart1");
    DBChart1->setChartBounds(10, 10, 800, 500);
    kv::Chart& chart = DBChart1->chart();
    chart.setTitle(QStringLiteral("Характеристика удельных показателей тепловой экономичности"));
    chart.setBottomAxisTitle(QStringLiteral("Гкал"));
    chart.setLeftAxisTitle(QStringLiteral("%"));
    chart.setLegendVisible(false);

    Series1 = &chart.addSeries(kv::SeriesKind::Line, "Series1");
    Series1->setDataSource(&DM->pru1);
    Series1->setXField("G");
    Series1->setValueField("S1");
    Series1->setTitle(QStringLiteral("экономия"));
    Series1->setColor(Qt::red);
    Series1->setPenWidth(3);

    Series2 = &chart.addSeries(kv::SeriesKind::Line, "Series2");
    Series2->setDataSource(&DM->pru1);
    Series2->setXField("G");
    Series2->setValueField("S2");
    Series2->setTitle(QStringLiteral("потенциал экономии по показателям энергоэффективности"));
    Series2->setColor(Qt::green);
    Series2->setPenWidth(3);

    Series3 = &chart.addSeries(kv::SeriesKind::Line, "Series3");
    Series3->setDataSource(&DM->prut1);
    Series3->setXField("G");
    Series3->setValueField("S");
    Series3->setMarkTextField("S1");
    Series3->setMarksVisible(true);
    Series3->setColor(Qt::blue);
    Series3->setPenWidth(8);

    Button2 = new kv::Button(this, "Button2", QStringLiteral("Вид"));
    Button2->setBounds(10, 522, 110, 28);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(700, 522, 110, 28);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
}

TForm64::~TForm64() = default;

void TForm64::Button1Click()
{
    close();
}

void TForm64::Button2Click()
{
    kv::Chart& chart = DBChart1->chart();
    if (consumptionView()) {
        Series1->setXField("S3");
        Series2->setXField("S3");
        Series3->setXField("S2");
        chart.setBottomAxisTitle(QStringLiteral("ккал/ч м3 С"));
    } else {
        Series1->setXField("G");
        Series2->setXField("G");
        Series3->setXField("G");
        chart.setBottomAxisTitle(QStringLiteral("Гкал"));
    }
    chart.refresh();
}

bool TForm64::consumptionView() const
{
    return Series1->xField() == QLatin1String("G");
}

void TForm64::savePicturePair(const QString& first, const QString& second)
{
    // The window keeps its view between runs; starting from the consumption view
    // makes each picture show the same view after every run.
    // A picture without a file name is not drawn (nothing reads it); the views switch
    // all the same, so the window ends each run in the same view.
    if (!consumptionView())
        Button2Click();
    if (!first.isEmpty())
        DBChart1->saveToBitmapFile(kv::resolveProgramPath(first));
    Button2Click();
    if (!second.isEmpty())
        DBChart1->saveToBitmapFile(kv::resolveProgramPath(second));
}

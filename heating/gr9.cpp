#include "heating/gr9.h"

#include "data/dm.h"
#include "platform/files/files.h"

namespace {
const QString kConsumptionTitle =
    QStringLiteral("Снижение потребления тепловой энергии в зависимости от степени авторегулирования");
const QString kSavingTitle =
    QStringLiteral("Определение потенциала экономии в зависимости от степени авторегулирования");
} // namespace

TForm65::TForm65()
    : kv::Form("Form65")
{
    setCaption(QStringLiteral("Потребление тепловой энергии при авторегулировании"));
    setCentered(true);
    setClientSize(820, 560);

    DBChart1 = new kv::DBChart(this, "DBChart1");
    DBChart1->setChartBounds(10, 10, 800, 500);
    kv::Chart& chart = DBChart1->chart();
    chart.setTitle(kConsumptionTitle);
    chart.setBottomAxisTitle(QStringLiteral("Гкал"));
    chart.setValueAxisRange(0.4, 1.05, 0.05);
    chart.setLegendVisible(false);

    Series1 = &chart.addSeries(kv::SeriesKind::Line, "Series1");
    Series1->setDataSource(&DM->pru1);
    Series1->setXField("G");
    Series1->setValueField("S1");
    Series1->setColor(Qt::red);
    Series1->setPenWidth(3);

    Button2 = new kv::Button(this, "Button2", QStringLiteral("Вид"));
    Button2->setBounds(10, 522, 110, 28);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(700, 522, 110, 28);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
}

TForm65::~TForm65() = default;

void TForm65::Button1Click()
{
    close();
}

void TForm65::Button2Click()
{
    kv::Chart& chart = DBChart1->chart();
    if (consumptionView()) {
        Series1->setXField("S2");
        chart.setBottomAxisTitle(QStringLiteral("%"));
        chart.setTitleLine(0, kSavingTitle);
    } else {
        Series1->setXField("G");
        chart.setBottomAxisTitle(QStringLiteral("Гкал"));
        chart.setTitleLine(0, kConsumptionTitle);
    }
    chart.refresh();
}

bool TForm65::consumptionView() const
{
    return Series1->xField() == QLatin1String("G");
}

void TForm65::savePicturePair(const QString& first, const QString& second)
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

#include "measures/gr2.h"

#include "data/dm.h"
#include "platform/files/files.h"
#include "platform/ui/messages.h"

namespace {
const QString kGcalTitle = QStringLiteral("Энергетические балансы здания, выраженные в Гкал");
const QString kPercentTitle = QStringLiteral("Энергетические балансы здания, выраженные в процентах");
} // namespace

TForm13::TForm13()
    : kv::Form("Form13")
{
    setCaption(QStringLiteral("Энергетические балансы"));
    setClientSize(1000, 560);
    setCentered(true);

    DBChart1 = new kv::DBChart(this, "DBChart1");
    DBChart1->setChartBounds(10, 10, 980, 500);
    kv::Chart& chart = DBChart1->chart();
    chart.setTitle(QStringLiteral("Энергетические балансы здания, выраженная в Гкал"));
    QFont titleFont = chart.titleFont();
    titleFont.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
    titleFont.setBold(true);
    chart.setTitleFont(titleFont);
    chart.setTitleColor(Qt::blue);
    chart.setLegendVisible(true);
    // Each bar is the whole consumption split into what remains and what is saved:
    // stacked in Gcal, its axis reads Gcal; stacked to 100 in the per-cent view.
    chart.setBarLayout(kv::BarLayout::Stacked);

    Series1 = &chart.addSeries(kv::SeriesKind::HorizontalBar, "Series1");
    Series1->setDataSource(&DM->ddm1);
    Series1->setXField("Nom");
    Series1->setLabelField("Nam");
    Series1->setValueField("Fak");
    Series1->setTitle(QStringLiteral("потребление"));
    Series1->setColor(Qt::red);
    Series1->setMarksVisible(true);
    Series1->setMarksFormat("#,##0.#");

    Series2 = &chart.addSeries(kv::SeriesKind::HorizontalBar, "Series2");
    Series2->setDataSource(&DM->ddm1);
    Series2->setXField("Nom");
    Series2->setLabelField("Nam");
    Series2->setValueField("Nor");
    Series2->setTitle(QStringLiteral("экономия"));
    Series2->setColor(QColor(0, 128, 0));
    Series2->setMarksVisible(true);
    Series2->setMarksFormat("#,##0.#");

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Вид"));
    Button1->setBounds(10, 520, 100, 28);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Сохранить в раб.папке"));
    Button3->setBounds(820, 520, 170, 28);
    Button3->setVisible(false); // until the main window finds a working folder

    Button1->OnClick = [this] { Button1Click(); };
    Button3->OnClick = [this] { Button3Click(); };
}

TForm13::~TForm13() = default;

void TForm13::Button1Click()
{
    kv::Chart& chart = DBChart1->chart();
    if (Series2->valueField() != QLatin1String("Nor")) {
        Series2->setValueField("Nor");
        Series1->setValueField("Fak");
        chart.setBarLayout(kv::BarLayout::Stacked);
        chart.setTitleLine(0, kGcalTitle);
    } else {
        Series2->setValueField("Nop");
        Series1->setValueField("Fap");
        chart.setBarLayout(kv::BarLayout::Stacked100);
        chart.setTitleLine(0, kPercentTitle);
    }
}

void TForm13::Button3Click()
{
    const kv::WorkFolderRecord record = kv::requireWorkFolderRecord();
    QString file;
    if (Series1->valueField() == QLatin1String("Fap"))
        file = QStringLiteral("balansp.bmp");
    else if (Series1->valueField() == QLatin1String("Fak"))
        file = QStringLiteral("balansg.bmp");
    else
        return;
    DBChart1->saveToBitmapFile(kv::resolvePathUnder(record.workFolder, "\\Bmp\\" + file));
    kv::messages().showMessage("Диаграмма сохранена в рабочей папке Bmp - " + file);
}

void TForm13::saveChartPicture(const QString& relativePath)
{
    DBChart1->saveToBitmapFile(kv::resolveProgramPath(relativePath));
}

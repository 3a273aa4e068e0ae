/*
 * Dew-point chart: one thick red line of Tr against Vl from the table tro1, drawn without a
 * legend. "Выход" closes the window. The hidden save button writes the chart as kPictureName into
 * the Bmp folder of the working folder and names the file in a message.
 */
#include "envelope/gr4.h"

#include "data/dm.h"
#include "platform/files/files.h"
#include "platform/ui/messages.h"

// One name is used for both the saved file and the message, so the message names the file that was
// written.
const QString TForm28::kPictureName = QStringLiteral("rosa.bmp");

TForm28::TForm28()
    : kv::Form("Form28")
{
    setCaption(QStringLiteral("График зависимости температуры точки  росы от влажности"));
    setCentered(true);
    setClientSize(820, 560);

    DBChart1 = new kv::DBChart(this, "DBChart1");
    DBChart1->setChartBounds(10, 10, 800, 500);
    kv::Chart& chart = DBChart1->chart();
    chart.setTitle(QStringLiteral("Температура точки росы"));
    QFont titleFont = chart.titleFont();
    titleFont.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
    titleFont.setBold(true);
    chart.setTitleFont(titleFont);
    chart.setTitleColor(Qt::blue);
    chart.setLegendVisible(false);

    Series1 = &chart.addSeries(kv::SeriesKind::Line, "Series1");
    Series1->setDataSource(&DM->tro1);
    Series1->setXField("Vl");
    Series1->setLabelField("Vl");
    Series1->setValueField("Tr");
    Series1->setColor(Qt::red);
    Series1->setPenWidth(3);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(700, 522, 110, 28);
    // Hidden until the main window finds a working folder.
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Сохранить в раб.папке"));
    Button2->setBounds(10, 522, 170, 28);
    Button2->setVisible(false);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
}

TForm28::~TForm28() = default;

void TForm28::Button1Click()
{
    close();
}

void TForm28::Button2Click()
{
    // The working folder's record is fetched on each click, so a folder found after this window
    // was built is still used.
    const kv::WorkFolderRecord record = kv::requireWorkFolderRecord();
    // Written through a temporary file renamed into place: an older picture is
    // replaced only by a complete new one.
    DBChart1->saveToBitmapFile(kv::resolvePathUnder(record.workFolder, "\\Bmp\\" + kPictureName));
    // The message comes after the save call returns, never before it.
    kv::messages().showMessage(QStringLiteral("Диаграмма сохранена в рабочей папке Bmp - ") + kPictureName);
}

/*
 * Builds the normative-consumption chart window: one red line series bound to DM's ddp table, with
 * X taken from Nom, values from Fak and point labels from Nor, drawn with marks. The chart can be
 * saved as a BMP in two ways. The save button writes normativ.bmp into the Bmp folder of the
 * working-folder record. saveChartPicture writes to a path resolved against the program folder.
 */
#include "envelope/gr5.h"

#include "data/dm.h"
#include "platform/files/files.h"
#include "platform/ui/messages.h"

const QString TForm33::kPictureName = QStringLiteral("normativ.bmp");

TForm33::TForm33()
    : kv::Form("Form33")
{
    setCaption(QStringLiteral("Нормативное потребление"));
    setCentered(true);
    setClientSize(820, 560);

    DBChart1 = new kv::DBChart(this, "DBChart1");
    DBChart1->setChartBounds(10, 10, 800, 500);
    kv::Chart& chart = DBChart1->chart();
    chart.setTitle(
        QStringLiteral("Нормативное теплопотребление (Гкал) в зависимости от температуры внутреннего воздуха"));
    QFont titleFont = chart.titleFont();
    titleFont.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
    titleFont.setBold(true);
    chart.setTitleFont(titleFont);
    chart.setTitleColor(Qt::blue);
    chart.setLegendVisible(false);

    Series1 = &chart.addSeries(kv::SeriesKind::Line, "Series1");
    Series1->setDataSource(&DM->ddp1);
    Series1->setXField("Nom");
    Series1->setLabelField("Nor");
    Series1->setValueField("Fak");
    Series1->setColor(Qt::red);
    Series1->setPenWidth(3);
    Series1->setMarksVisible(true);
    Series1->setMarksFormat("#,##0.#");

    // Hidden until the main window finds a working folder.
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Сохранить в раб.папке"));
    Button1->setBounds(10, 522, 170, 28);
    // The button stays hidden here; something outside this constructor has to show it. Its handler
    // asks requireWorkFolderRecord for the folder on every click.
    Button1->setVisible(false);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(700, 522, 110, 28);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
}

TForm33::~TForm33() = default;

void TForm33::Button1Click()
{
    const kv::WorkFolderRecord record = kv::requireWorkFolderRecord();
    // The relative part "\Bmp\normativ.bmp" is built first, then resolvePathUnder places it under
    // the working folder.
    DBChart1->saveToBitmapFile(kv::resolvePathUnder(record.workFolder, "\\Bmp\\" + kPictureName));
    kv::messages().showMessage(QStringLiteral("Диаграмма сохранена в рабочей папке Bmp - ") + kPictureName);
}

void TForm33::Button2Click()
{
    close();
}

void TForm33::saveChartPicture(const QString& relativePath)
{
    DBChart1->saveToBitmapFile(kv::resolveProgramPath(relativePath));
}

/*
 * Monthly consumption chart. The constructor binds two side-by-side bar series to the same ddp1
 * rows: x from Nom, labels from Mes, normative from Nor and actual from Fak. Refilling ddp1 is
 * therefore all a producer does to change the bars. saveChartPicture writes the chart into the
 * program folder and sets the note below it. Button1 hands saving over to the form49 dialog.
 */
#include "envelope/gr1.h"

#include "app/program.h"
#include "data/dm.h"
#include "envelope/pr4.h"
#include "platform/files/files.h"

TForm10::TForm10()
    : kv::Form("Form10")
{
    setCaption("Динамика потребления тепловой энергии по месяцам");
    setClientSize(1086, 589);
    setCentered(true);

    DBChart1 = new kv::DBChart(this, "DBChart1");
    DBChart1->setChartBounds(30, 20, 1005, 513);
    kv::Chart& chart = DBChart1->chart();
    chart.setTitle("Динамика потребления тепловой энергии зданием по месяцам");
    QFont titleFont = chart.titleFont();
    titleFont.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
    titleFont.setBold(true);
    chart.setTitleFont(titleFont);
    chart.setTitleColor(Qt::blue);
    chart.setLegendVisible(true);
    chart.setBarLayout(kv::BarLayout::Side);

    Series1 = &chart.addSeries(kv::SeriesKind::Bar, "Series1");
    Series1->setDataSource(&DM->ddp1);
    Series1->setXField("Nom");
    Series1->setLabelField("Mes");
    Series1->setValueField("Nor");
    Series1->setTitle("норматив");
    Series1->setColor(Qt::red);
    Series1->setMarksVisible(true);
    // Only the normative bars get this marks format; none is set here for the actual bars.
    Series1->setMarksFormat("#,##0.#");

    Series2 = &chart.addSeries(kv::SeriesKind::Bar, "Series2");
    Series2->setDataSource(&DM->ddp1);
    Series2->setXField("Nom");
    Series2->setLabelField("Mes");
    Series2->setValueField("Fak");
    Series2->setTitle("факт");
    Series2->setColor(QColor(0, 128, 0));
    Series2->setMarksVisible(true);

    // Inside the chart, at its lower right; hidden until the main window finds a
    // working folder.
    Button1 = new kv::Button(DBChart1, "Button1", "Сохранить в раб.папке");
    Button1->setBounds(824, 472, 161, 25);
    Button1->setVisible(false);
    Button1->OnClick = [this] { Button1Click(); };

    Label1 = new kv::Label(this, "Label1", QString());
    Label1->setBounds(30, 540, 1005, 40);
    Label1->setWordWrap(true);
}

TForm10::~TForm10() = default;

void TForm10::Button1Click()
{
    TForm49& dialog = program().form49();
    dialog.show();
    // The dialog is shown first, and its Edit1 is then preset to "dinamika".
    dialog.Edit1->setText("dinamika");
}

void TForm10::saveChartPicture(const QString& relativePath, const QString& note)
{
    Label1->setCaption(note);
    DBChart1->saveToBitmapFile(kv::resolveProgramPath(relativePath));
}

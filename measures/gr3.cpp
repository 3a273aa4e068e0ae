#include "measures/gr3.h"

#include "data/dm.h"
#include "data/globals.h"
#include "platform/files/files.h"
#include "platform/ui/messages.h"

namespace {
// The five views in the order "Вид" walks them: value field, title, working-folder picture.
struct View {
    const char* field;
    const char* title;
    const char* picture;
};
const View kViews[5] = {
    {"Gpr", "Экономия тепловой энергии, выраженная в процентах", "bal1.bmp"},
    {"Eko", "Экономия тепловой энергии в денежном выражении, тыс.руб.", "bal2.bmp"},
    {"Zat", "Затраты на выполнение мероприятий, тыс.руб.", "bal3.bmp"},
    {"Sok", "Срок окупаемости мероприятий", "bal4.bmp"},
    {"Gkl", "Экономия тепловой энергии в натуральном выраженнии, Гкал", "bal5.bmp"},
};
} // namespace

TForm16::TForm16()
    : kv::Form("Form16")
{
    setCaption(QStringLiteral("Гистограммы технико-экономических показателей"));
    setClientSize(1000, 560);
    setCentered(true);

    DBChart1 = new kv::DBChart(this, "DBChart1");
    DBChart1->setChartBounds(10, 10, 980, 500);
    kv::Chart& chart = DBChart1->chart();
    chart.setTitle(QStringLiteral("Экономия тепловой энергии в натуральном выражении, Гкал"));
    QFont titleFont = chart.titleFont();
    titleFont.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
    titleFont.setBold(true);
    chart.setTitleFont(titleFont);
    chart.setTitleColor(Qt::blue);
    chart.setLegendVisible(false);
    Series1 = &chart.addSeries(kv::SeriesKind::HorizontalBar, "Series1");
    Series1->setDataSource(&DM->dde1);
    Series1->setXField("Nom");
    Series1->setLabelField("Nam");
    Series1->setValueField("Gkl");
    Series1->setColor(QColor(0, 128, 0));
    Series1->setMarksVisible(true);
    Series1->setMarksFormat("#,##0.#");

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Вид"));
    Button1->setBounds(10, 520, 100, 28);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Сохранение в раб.папке"));
    Button2->setBounds(810, 520, 180, 28);
    Button2->setVisible(false); // until the main window finds a working folder
    setDefaultButton(Button1);
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
}

TForm16::~TForm16() = default;

void TForm16::Button1Click()
{
    const int view = nextView_ >= 1 && nextView_ <= 5 ? nextView_ : 1;
    const View& next = kViews[view - 1];
    Series1->setValueField(QString::fromLatin1(next.field));
    DBChart1->chart().setTitleLines(titleOf(next.field, next.title));
    nextView_ = view == 5 ? 1 : view + 1;
}

void TForm16::Button2Click()
{
    const kv::WorkFolderRecord record = kv::requireWorkFolderRecord();
    for (const View& view : kViews) {
        if (Series1->valueField() != QLatin1String(view.field))
            continue;
        const QString file = QString::fromLatin1(view.picture);
        DBChart1->saveToBitmapFile(kv::resolvePathUnder(record.workFolder, "\\Bmp\\" + file));
        kv::messages().showMessage("Диаграмма сохранена в рабочей папке Bmp - " + file);
        return;
    }
}

void TForm16::saveReportPictures()
{
    // The report's captions are fixed, so each picture is drawn in its own view: one
    // saved after the user's "Вид" clicks would otherwise stand under another caption.
    const View report[5] = {
        {"Gkl", "Экономия тепловой энергии в натуральном выражении, Гкал", "Doc\\c.bmp"},
        {kViews[0].field, kViews[0].title, "Doc\\c1.bmp"},
        {kViews[1].field, kViews[1].title, "Doc\\c2.bmp"},
        {kViews[2].field, kViews[2].title, "Doc\\c3.bmp"},
        {kViews[3].field, kViews[3].title, "Doc\\c4.bmp"},
    };
    kv::Chart& chart = DBChart1->chart();
    const QString shownField = Series1->valueField();
    const QStringList shownTitle = chart.titleLines();
    struct Restore {
        kv::ChartSeries* series;
        kv::Chart& chart;
        const QString& field;
        const QStringList& title;
        ~Restore()
        {
            series->setValueField(field);
            chart.setTitleLines(title);
        }
    } restore{Series1, chart, shownField, shownTitle};
    for (const View& view : report) {
        Series1->setValueField(QString::fromLatin1(view.field));
        chart.setTitleLines(titleOf(view.field, view.title));
        saveChartPicture(QString::fromUtf8(view.picture));
    }
}

void TForm16::setPaybackMarks(std::map<int, QString> marks)
{
    kv::ChartSeries* series = Series1;
    Series1->setMarkTextOf(
        [series, marks = std::move(marks)](const kv::ChartSeries::Point& p) -> std::optional<QString> {
            if (series->valueField() != QLatin1String(kViews[3].field))
                return std::nullopt;
            const auto at = marks.find(int(p.x));
            if (at == marks.end())
                return std::nullopt;
            return at->second;
        });
}

void TForm16::setPaybackNote(const QString& note)
{
    paybackNote_ = note;
    // The payback view on the screen takes the new note at once.
    if (Series1->valueField() == QLatin1String(kViews[3].field))
        DBChart1->chart().setTitleLines(titleOf(kViews[3].field, kViews[3].title));
}

QStringList TForm16::titleOf(const char* field, const char* caption) const
{
    QStringList lines{QString::fromUtf8(caption)};
    if (QLatin1String(field) == QLatin1String("Sok") && !paybackNote_.isEmpty())
        lines << paybackNote_;
    return lines;
}

void TForm16::saveChartPicture(const QString& relativePath)
{
    DBChart1->saveToBitmapFile(kv::resolveProgramPath(relativePath));
}

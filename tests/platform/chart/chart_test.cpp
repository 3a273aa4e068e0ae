#include "platform/chart/chart.h"
#include "platform/text/program_error.h"
#include "tests/support/file_size_limit.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>

namespace {

// One application for the whole program, drawn off-screen.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_platform_chart";
        static char* argv[] = {name, nullptr};
        app_.emplace(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::optional<QApplication> app_;
};
const auto* const qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

bool isRed(QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; }
bool isGreen(QRgb c) { return qGreen(c) > 100 && qRed(c) < 60 && qBlue(c) < 60; }

struct Count {
    int red = 0, green = 0, other = 0; // other: neither white nor red nor green
};

Count countColours(const QImage& image, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    Count n;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (isRed(c))
                ++n.red;
            else if (isGreen(c))
                ++n.green;
            else if (c != qRgb(255, 255, 255))
                ++n.other;
        }
    }
    return n;
}

using kv::FieldType;

kv::TableDef ddpDef()
{
    return {"ddp", "ddp.db",
            {{"Nom", FieldType::SmallInt, 0}, {"Mes", FieldType::Text, 8}, {"Nor", FieldType::Number, 0},
             {"Fak", FieldType::Number, 0}},
            {}, {}};
}

kv::TableDef ddmDef()
{
    return {"ddm", "ddm.DB",
            {{"Nom", FieldType::SmallInt, 0}, {"Nam", FieldType::Text, 50}, {"Nor", FieldType::Number, 0},
             {"Fak", FieldType::Number, 0}, {"Nop", FieldType::Number, 0}, {"Fap", FieldType::Number, 0}},
            {}, {}};
}

struct DdpRow {
    int nom;
    QString mes;
    double nor, fak;
};

// The message of the ProgramError the action throws; empty when it throws none.
QString messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ProgramError& e) {
        return e.message();
    }
    return QString();
}

const std::vector<DdpRow> kMonths = {
    {1, "сентябрь", 120.5, 98.25}, {2, "октябрь", 310.2, 287.9}, {3, "ноябрь", 480, 512.3},
    {4, "декабрь", 620.7, 640.1},  {5, "январь", 700.4, 655.0},  {6, "февраль", 610.9, 590.4},
    {7, "март", 520.1, 498.7},     {8, "апрель", 300.6, 280.2},  {9, "май", 90.3, 60.8},
};

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = kv::Database::create(dir.filePath("zbq.sqlite"));
        db->createTable(ddpDef());
        db->createTable(ddmDef());
        ddp = std::make_unique<kv::Table>(*db, ddpDef());
        ddp->open();
        ddm = std::make_unique<kv::Table>(*db, ddmDef());
        ddm->open();
        ddp1.dataSet = ddp.get();
    }

    // As every producer fills a chart table: empty it, then one posted row at a time.
    void fillDdp(const std::vector<DdpRow>& rows)
    {
        ddp->emptyTable();
        for (const DdpRow& r : rows) {
            ddp->insert();
            ddp->field("Nom").setInteger(r.nom);
            ddp->field("Mes").setString(r.mes);
            ddp->field("Nor").setFloat(r.nor);
            ddp->field("Fak").setFloat(r.fak);
            ddp->post();
        }
    }

    // The consumption chart: red "норматив" and green "факт" bars over ddp.
    void setUpConsumptionChart(kv::Chart& chart)
    {
        chart.setTitle("Динамика потребления тепловой энергии зданием по месяцам");
        for (auto [field, title, colour] : {std::tuple{"Nor", "норматив", QColor(Qt::red)},
                                            std::tuple{"Fak", "факт", QColor(Qt::darkGreen)}}) {
            kv::ChartSeries& s = chart.addSeries(kv::SeriesKind::Bar);
            s.setDataSource(&ddp1);
            s.setXField("Nom");
            s.setLabelField("Mes");
            s.setValueField(field);
            s.setTitle(title);
            s.setColor(colour);
            s.setMarksVisible(true);
        }
        chart.series(0).setMarksFormat("#,##0.#");
    }

    QTemporaryDir dir;
    std::unique_ptr<kv::Database> db;
    std::unique_ptr<kv::Table> ddp, ddm;
    kv::DataSource ddp1;
};

TEST(ChartValueFormat, FollowsTheNumberFormat)
{
    const QString nb(QChar(0x00A0));
    struct Case {
        double value;
        const char* format;
        QString text;
    };
    const std::vector<Case> cases = {
        {1234.56, "#,##0.#", "1" + nb + "234,6"},
        {5, "#,##0.#", "5"},
        {0, "#,##0.#", "0"},
        {0.25, "#,##0.#", "0,3"},  // halves away from zero
        {2.25, "#,##0.#", "2,3"},
        {0.15, "#,##0.#", "0,2"},  // on the 15-digit decimal form, not the binary one
        {-0.04, "#,##0.#", "0"},   // no "-0"
        {-1234.55, "#,##0.#", "-1" + nb + "234,6"},
        {999.96, "#,##0.#", "1" + nb + "000"},
        {1000000, "#,##0.###", "1" + nb + "000" + nb + "000"},
        {12.3456, "#,##0.###", "12,346"},
        {0.0001, "#,##0.###", "0"},
        {0.5, "0.00", "0,50"},
        {1234.5, "0.0", "1234,5"},
        {0.75, "#.#", ",8"},
        {2024, "#,##0.#", "2" + nb + "024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kv::formatChartValue(c.value, c.format), c.text) << c.value << " " << c.format;
    EXPECT_EQ(kv::formatChartValue(std::nan(""), "#,##0.#"), "");
}

TEST_F(ChartTest, ConsumptionBarsAreSavedAsBitmapOfFixedSize)
{
    kv::Chart chart;
    setUpConsumptionChart(chart);
    // Rows need not come in Nom order; the chart puts them in ascending Nom.
    std::vector<DdpRow> shuffled = kMonths;
    std::swap(shuffled[0], shuffled[8]);
    std::swap(shuffled[3], shuffled[5]);
    fillDdp(shuffled);

    const QString bmp = dir.filePath("b.bmp");
    chart.saveToBitmap(bmp);

    QFile f(bmp);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(2), "BM");
    f.close();
    QImageReader reader(bmp);
    EXPECT_EQ(reader.format(), "bmp");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(800, 500));

    const auto& norm = chart.series(0).points();
    ASSERT_EQ(norm.size(), 9u);
    for (size_t i = 0; i < norm.size(); ++i) {
        EXPECT_EQ(norm[i].x, double(i + 1));
        EXPECT_EQ(norm[i].label, kMonths[i].mes);
        EXPECT_DOUBLE_EQ(norm[i].value, kMonths[i].nor);
    }
    EXPECT_EQ(norm[0].markText, "120,5");                      // "#,##0.#"
    EXPECT_EQ(chart.series(1).points()[0].markText, "98,25");   // up to three decimals

    // Bars, not just the legend's colour squares.
    const Count withRows = countColours(image);
    EXPECT_GT(withRows.red, 5000);
    EXPECT_GT(withRows.green, 5000);

    // The same chart over an empty table keeps title, legend and axes without bars.
    fillDdp({});
    const QImage empty = chart.render();
    const Count noRows = countColours(empty);
    EXPECT_LT(noRows.red, 800);
    EXPECT_LT(noRows.green, 800);
    EXPECT_GT(noRows.other, 1000); // title, axes, legend
    EXPECT_TRUE(chart.series(0).points().empty());
}

TEST_F(ChartTest, BarHeightsFollowTheValues)
{
    kv::Chart chart;
    setUpConsumptionChart(chart);
    chart.series(0).setMarksVisible(false);
    chart.series(1).setMarksVisible(false);
    fillDdp({{1, "a", 100, 0}, {2, "b", 400, 0}});
    const QImage image = chart.render();
    // Red heights per column of the picture: the second bar is four times the first.
    std::vector<int> heights;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        int h = 0;
        for (int y = 0; y < image.height() - 60; ++y) // above the legend
            h += isRed(image.pixel(x, y)) ? 1 : 0;
        if (h > 0 && run == 0)
            heights.push_back(h);
        run = h;
    }
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_NEAR(double(heights[1]) / heights[0], 4.0, 0.15);
}

TEST_F(ChartTest, SavingReplacesTheFileWholeAndReportsFailures)
{
    kv::Chart chart;
    setUpConsumptionChart(chart);
    fillDdp(kMonths);
    chart.setBitmapSize(QSize(1005, 513));
    const QString bmp = dir.filePath("dinamika.bmp");
    {
        QFile old(bmp);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an old picture");
    }
    chart.saveToBitmap(bmp);
    EXPECT_EQ(QImage(bmp).size(), QSize(1005, 513));
    EXPECT_EQ(QDir(dir.path()).entryList({"*.bmp*"}, QDir::Files), QStringList{"dinamika.bmp"});

    const QString nowhere = dir.filePath("no-such-folder/b.bmp");
    EXPECT_EQ(messageOf([&] { chart.saveToBitmap(nowhere); }),
              "Не удалось сохранить рисунок " + QDir::toNativeSeparators(nowhere) + ": файл или папка не найдены");
    EXPECT_FALSE(QFile::exists(dir.filePath("no-such-folder")));

    // A disk that takes part of the picture and no more (a file-size limit stands for a
    // full disk): the reason in Russian, never the "Unknown error" of a short write, and
    // nothing is left of the part written.
    const QString cut = dir.filePath("cut.bmp");
    QString message;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.set());
        message = messageOf([&] { chart.saveToBitmap(cut); });
    }
    EXPECT_EQ(message, "Не удалось сохранить рисунок " + QDir::toNativeSeparators(cut)
                           + ": файл больше, чем допускает диск или система");
    EXPECT_EQ(QDir(dir.path()).entryList({"*.bmp*"}, QDir::Files | QDir::Hidden), QStringList{"dinamika.bmp"});
}

// The file's identity and time: a picture left alone keeps both.
std::tuple<ino_t, time_t, long, off_t> stampOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
}

QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(ChartTest, APictureIsWrittenAgainOnlyWhenItWouldComeOutDifferent)
{
    kv::Chart chart;
    setUpConsumptionChart(chart);
    fillDdp(kMonths);
    const QString bmp = dir.filePath("b.bmp");
    chart.saveToBitmap(bmp);
    const QByteArray first = [&] {
        QFile f(bmp);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // What is written is the rendered picture, byte for byte as Qt's BMP writer makes it.
    {
        const QImage rendered = chart.render();
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&buffer, "bmp").write(rendered));
        EXPECT_TRUE(kv::bitmapFileBytes(rendered) == expected);
        EXPECT_TRUE(first == expected);
        // An odd width: rows padded to four bytes.
        const QImage odd = rendered.copy(0, 0, 333, 17);
        buffer.seek(0);
        expected.clear();
        ASSERT_TRUE(QImageWriter(&buffer, "bmp").write(odd));
        EXPECT_TRUE(kv::bitmapFileBytes(odd) == expected);
    }

    struct Case {
        const char* what;
        std::function<void()> change; // empty: nothing changes
        bool written;
    };
    std::vector<DdpRow> changed = kMonths;
    changed[4].fak = 656;
    const Case cases[] = {
        {"nothing changed", {}, false},
        {"the same rows posted again", [&] { fillDdp(kMonths); }, false},
        {"a value changed", [&] { fillDdp(changed); }, true},
        {"changed back", [&] { fillDdp(kMonths); }, true},
        {"the title changed", [&] { chart.setTitle("Другой заголовок"); }, true},
        {"another value field", [&] { chart.series(1).setValueField("Nor"); }, true},
        {"the picture size changed", [&] { chart.setBitmapSize(QSize(640, 400)); }, true},
        {"the file removed", [&] { QFile::remove(bmp); }, true},
        {"the file replaced by another", [&] { QFile::remove(bmp); QFile::copy(dir.filePath("zbq.sqlite"), bmp); }, true},
        {"the file changed in place",
         [&] {
             QFile f(bmp);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("x");
         },
         true},
        {"nothing changed after all that", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.change)
            c.change();
        const auto before = stampOf(bmp);
        const QByteArray old = contentsOf(bmp);
        chart.saveToBitmap(bmp);
        if (c.written) {
            // Every such change leaves a file unlike the new picture, whether it is
            // replaced or overwritten in place.
            const QByteArray expected = kv::bitmapFileBytes(chart.render());
            EXPECT_TRUE(old != expected);
            EXPECT_TRUE(contentsOf(bmp) == expected);
        } else {
            EXPECT_TRUE(stampOf(bmp) == before);
        }
        EXPECT_EQ(QImage(bmp).size(), chart.bitmapSize());
    }
    // The last picture is what the chart shows now.
    EXPECT_EQ(QImage(bmp).convertToFormat(QImage::Format_RGB32), chart.render());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"b.bmp", "zbq.sqlite"}));
}

TEST_F(ChartTest, ReadingLeavesTheTableWhereItWas)
{
    kv::Chart chart;
    setUpConsumptionChart(chart);
    fillDdp(kMonths);
    ddp->first();
    for (int i = 0; i < 4; ++i)
        ddp->next();
    ASSERT_EQ(ddp->recNo(), 5);
    chart.refresh();
    EXPECT_EQ(ddp->recNo(), 5);
    EXPECT_EQ(ddp->field("Mes").asString(), "январь");

    // A row being edited is not disturbed; the chart keeps the points it had.
    ddp->edit();
    ddp->field("Nor").setFloat(1);
    chart.refresh();
    EXPECT_EQ(ddp->state(), kv::TableState::Edit);
    EXPECT_DOUBLE_EQ(chart.series(0).points()[4].value, 700.4);
    ddp->post();
    chart.refresh();
    EXPECT_DOUBLE_EQ(chart.series(0).points()[4].value, 1);

    // A closed table gives no points, and the chart still draws.
    ddp->close();
    chart.refresh();
    EXPECT_TRUE(chart.series(0).points().empty());
    EXPECT_FALSE(chart.render().isNull());
}

TEST_F(ChartTest, HorizontalBarsStackedToHundredPercent)
{
    // Energy balance: consumption and saving of each measure as shares of one bar.
    struct Row {
        int nom;
        QString nam;
        double fak, nor;
    };
    const std::vector<Row> rows = {{1, "Утепление стен", 75, 25}, {2, "Замена окон", 500, 500}};
    ddm->emptyTable();
    for (const Row& r : rows) {
        ddm->insert();
        ddm->field("Nom").setInteger(r.nom);
        ddm->field("Nam").setString(r.nam);
        ddm->field("Fak").setFloat(r.fak);
        ddm->field("Nor").setFloat(r.nor);
        ddm->post();
    }
    kv::Chart chart;
    chart.setTitle("Энергетические балансы здания, выраженные в Гкал");
    chart.setBarLayout(kv::BarLayout::Stacked100);
    for (auto [field, title, colour] : {std::tuple{"Fak", "потребление", QColor(Qt::red)},
                                        std::tuple{"Nor", "экономия", QColor(Qt::darkGreen)}}) {
        kv::ChartSeries& s = chart.addSeries(kv::SeriesKind::HorizontalBar);
        s.setTable(ddm.get());
        s.setXField("Nom");
        s.setLabelField("Nam");
        s.setValueField(field);
        s.setTitle(title);
        s.setColor(colour);
        s.setMarksVisible(true);
        s.setMarksFormat("#,##0.#");
    }
    const QImage image = chart.render();

    // Scan lines through the bars: both bars have the same full width; the first is
    // three parts red to one green, the second half and half.
    std::vector<std::pair<int, int>> lines; // (red, green) of lines crossing a bar
    for (int y = 0; y < image.height() - 60; ++y) {
        const Count n = countColours(image, QRect(0, y, image.width(), 1));
        if (n.red > 40 && n.green > 40)
            lines.emplace_back(n.red, n.green);
    }
    ASSERT_GT(lines.size(), 20u);
    int threeToOne = 0, even = 0;
    for (auto [red, green] : lines) {
        const double ratio = double(red) / green;
        threeToOne += std::fabs(ratio - 3.0) < 0.3 ? 1 : 0;
        even += std::fabs(ratio - 1.0) < 0.1 ? 1 : 0;
    }
    EXPECT_GT(threeToOne, 5);
    EXPECT_GT(even, 5);
    const int fullWidth = lines.front().first + lines.front().second;
    for (auto [red, green] : lines)
        EXPECT_NEAR(red + green, fullWidth, fullWidth * 0.08);
}

TEST_F(ChartTest, ValueFieldIsSwitchedByName)
{
    ddm->emptyTable();
    for (int i = 1; i <= 3; ++i) {
        ddm->insert();
        ddm->field("Nom").setInteger(i);
        ddm->field("Nam").setString(QString("Мероприятие %1").arg(i));
        ddm->field("Fak").setFloat(10 * i);
        ddm->field("Fap").setFloat(i * 1.5);
        ddm->post();
    }
    kv::Chart chart;
    kv::ChartSeries& s = chart.addSeries(kv::SeriesKind::HorizontalBar, "Series1");
    s.setTable(ddm.get());
    s.setXField("Nom");
    s.setLabelField("Nam");
    s.setValueField("Fak");
    s.setColor(Qt::red);
    chart.setLegendVisible(false);
    EXPECT_EQ(chart.findSeries("Series1"), &s);
    chart.refresh();
    EXPECT_DOUBLE_EQ(s.points()[2].value, 30);
    const QImage gcal = chart.render();

    s.setValueField("Fap");
    EXPECT_EQ(s.valueField(), "Fap");
    chart.refresh();
    EXPECT_DOUBLE_EQ(s.points()[2].value, 4.5);
    EXPECT_EQ(s.points()[2].markText, "4,5");
    EXPECT_NE(chart.render(), gcal);

    // A field the table lacks is an error, and the table has not moved.
    ddm->first();
    ddm->next();
    s.setValueField("Nope");
    EXPECT_THROW(chart.refresh(), ProgramError);
    EXPECT_THROW(chart.saveToBitmap(dir.filePath("x.bmp")), ProgramError);
    EXPECT_EQ(ddm->recNo(), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("x.bmp")));
}

TEST_F(ChartTest, LineSeriesOverLabelledPoints)
{
    // Cash flow: X = Nom, labels from Nor (the year), values Fak.
    std::vector<DdpRow> rows;
    for (int i = 1; i <= 10; ++i)
        rows.push_back({i, "", 2023.0 + i, -500.0 + 150.0 * i});
    fillDdp(rows);
    kv::Chart chart;
    chart.setTitleLines({"Кумулятивный поток денежных средств, тыс. руб.", "Утепление стен"});
    chart.setLegendVisible(false);
    kv::ChartSeries& s = chart.addSeries(kv::SeriesKind::Line);
    s.setDataSource(&ddp1);
    s.setXField("Nom");
    s.setLabelField("Nor");
    s.setValueField("Fak");
    s.setColor(Qt::red);
    s.setPenWidth(3);
    s.setMarksVisible(true);
    s.setMarksFormat("#,##0.#");
    EXPECT_EQ(chart.title(), "Кумулятивный поток денежных средств, тыс. руб.\nУтепление стен");

    const QImage image = chart.render();
    ASSERT_EQ(s.points().size(), 10u);
    EXPECT_EQ(s.points()[0].label, "2024");
    EXPECT_EQ(s.points()[0].markText, "-350");

    // The line rises from left to right: its red pixels sit lower on the left.
    double leftY = 0, rightY = 0;
    int left = 0, right = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isRed(image.pixel(x, y)))
                continue;
            (x < image.width() / 2 ? leftY : rightY) += y;
            ++(x < image.width() / 2 ? left : right);
        }
    }
    ASSERT_GT(left, 100);
    ASSERT_GT(right, 100);
    EXPECT_GT(leftY / left, rightY / right + 50);
}

TEST_F(ChartTest, LinesWithFixedAxisAndMarkTextFromAField)
{
    fillDdp({{1, "A", 0, 0.5}, {2, "B", 0, 0.8}, {3, "C", 0, 1.0}});
    kv::Chart chart;
    chart.setTitle("Снижение потребления тепловой энергии в зависимости от степени авторегулирования");
    chart.setBottomAxisTitle("Гкал");
    chart.setLeftAxisTitle("%");
    chart.setValueAxisRange(0.4, 1.05, 0.05);
    chart.setLegendVisible(false);
    kv::ChartSeries& s = chart.addSeries(kv::SeriesKind::Line);
    s.setTable(ddp.get());
    s.setXField("Nom");
    s.setValueField("Fak");
    s.setMarkTextField("Mes");
    s.setMarksVisible(true);
    s.setColor(Qt::blue);
    s.setPenWidth(8);
    chart.refresh();
    EXPECT_EQ(s.points()[1].markText, "B");
    const QImage image = chart.render();
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            blue += (qBlue(image.pixel(x, y)) > 180 && qRed(image.pixel(x, y)) < 60) ? 1 : 0;
    EXPECT_GT(blue, 1000);
}

// A mark text given for some points (by position) stands in for the value there; the
// other points keep their values' text, and the function is asked anew at each read.
TEST_F(ChartTest, MarkTextGivenForSomePoints)
{
    fillDdp({{1, "A", 0, 19}, {2, "B", 0, 2.5}, {3, "C", 0, 0}});
    kv::Chart chart;
    kv::ChartSeries& s = chart.addSeries(kv::SeriesKind::HorizontalBar);
    s.setTable(ddp.get());
    s.setXField("Nom");
    s.setValueField("Fak");
    s.setMarksVisible(true);
    s.setMarksFormat("#,##0.#");
    QString forFirst = "более 19";
    s.setMarkTextOf([&forFirst](const kv::ChartSeries::Point& p) -> std::optional<QString> {
        if (p.x == 1)
            return forFirst;
        if (p.x == 3)
            return QString("не окупается");
        return std::nullopt;
    });
    chart.refresh();
    ASSERT_EQ(s.points().size(), 3u);
    EXPECT_EQ(s.points()[0].markText, "более 19");
    EXPECT_EQ(s.points()[1].markText, "2,5");
    EXPECT_EQ(s.points()[2].markText, "не окупается");
    EXPECT_EQ(s.points()[0].value, 19);
    s.setMarkTextOf({});
    chart.refresh();
    EXPECT_EQ(s.points()[0].markText, "19");
    EXPECT_FALSE(chart.render().isNull());
}

// A chart keeps the scene, series and axes of its last picture and gives them the
// next picture's data; every picture must come out as a chart drawn anew would draw it.
TEST_F(ChartTest, APictureDrawnAgainComesOutAsOneDrawnAnew)
{
    struct Look {
        kv::SeriesKind kind;
        QString title, bottom, xField, labelField;
        bool fixedAxis;
        std::vector<DdpRow> rows;
    };
    std::vector<DdpRow> few(kMonths.begin(), kMonths.begin() + 4), more = kMonths;
    for (DdpRow& r : more)
        r.fak *= 3.7; // other value axis labels
    std::vector<DdpRow> negative = few;
    negative[1].fak = -120;
    const std::vector<Look> looks = {
        {kv::SeriesKind::Bar, "Месяцы", "", "Nom", "Mes", false, kMonths},
        {kv::SeriesKind::Bar, "Месяцы", "", "Nom", "Mes", false, more},      // values only
        {kv::SeriesKind::Bar, "Другие месяцы", "", "Nom", "Mes", false, few}, // fewer bars
        {kv::SeriesKind::Bar, "Другие месяцы", "", "Nom", "Mes", false, negative},
        {kv::SeriesKind::Bar, "Месяцы", "", "Nom", "Mes", true, kMonths},    // fixed axis
        {kv::SeriesKind::Line, "Кривая", "Гкал", "Nom", "", false, kMonths},
        {kv::SeriesKind::Line, "Кривая", "%", "Nor", "", false, more},        // other X
        {kv::SeriesKind::Line, "Кривая", "%", "Nor", "", false, negative},
        {kv::SeriesKind::Line, "Кривая", "%", "Nor", "", true, more},
        {kv::SeriesKind::Line, "Подписи", "", "Nom", "Mes", false, kMonths},  // category axis
        {kv::SeriesKind::Line, "Подписи", "", "Nom", "Mes", false, few},
        {kv::SeriesKind::Bar, "Снова столбцы", "", "Nom", "Mes", false, few},
    };
    const auto apply = [this](std::unique_ptr<kv::Chart>& made, const Look& look) {
        if (!made || made->series(0).kind() != look.kind) { // a chart holds series of one kind
            made = std::make_unique<kv::Chart>();
            for (const char* field : {"Nor", "Fak"}) {
                kv::ChartSeries& s = made->addSeries(look.kind);
                s.setDataSource(&ddp1);
                s.setValueField(field);
                s.setTitle(field);
                s.setColor(made->seriesCount() == 1 ? QColor(Qt::red) : QColor(Qt::darkGreen));
                s.setMarksVisible(true);
            }
        }
        kv::Chart& chart = *made;
        chart.setTitle(look.title);
        chart.setBottomAxisTitle(look.bottom);
        if (look.fixedAxis)
            chart.setValueAxisRange(-200, 2500, 250);
        else
            chart.setValueAxisAutomatic();
        for (int i = 0; i < chart.seriesCount(); ++i) {
            chart.series(i).setXField(look.xField);
            chart.series(i).setLabelField(look.labelField);
        }
    };
    std::unique_ptr<kv::Chart> kept;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        fillDdp(looks[i].rows);
        apply(kept, looks[i]);
        const QImage again = kept->render();
        std::unique_ptr<kv::Chart> fresh;
        apply(fresh, looks[i]);
        EXPECT_TRUE(again == fresh->render()) << "picture " << i;
    }
}

TEST_F(ChartTest, OneKindOfSeriesPerChart)
{
    kv::Chart chart;
    chart.addSeries(kv::SeriesKind::Bar);
    chart.addSeries(kv::SeriesKind::Bar);
    EXPECT_THROW(chart.addSeries(kv::SeriesKind::Line), std::logic_error);
    EXPECT_THROW(chart.addSeries(kv::SeriesKind::HorizontalBar), std::logic_error);
    EXPECT_EQ(chart.seriesCount(), 2);
    EXPECT_EQ(chart.series(1).name(), "Series2");
}

TEST_F(ChartTest, TitleFontsCarryCyrillic)
{
    kv::Chart chart;
    for (const QFont& font : {chart.titleFont(), QApplication::font()}) {
        const QRawFont raw = QRawFont::fromFont(font);
        ASSERT_TRUE(raw.isValid()) << font.family().toStdString();
        for (char32_t c : std::u32string_view(U"ДинамкпотрблеяёЖЩЫЭЮ"))
            EXPECT_TRUE(raw.supportsCharacter(c)) << raw.familyName().toStdString() << " " << unsigned(c);
    }
}

TEST_F(ChartTest, EmbeddedViewFollowsTheTable)
{
    kv::Chart chart;
    setUpConsumptionChart(chart);
    fillDdp(kMonths);
    QWidget window;
    window.resize(1086, 589);
    QWidget* view = chart.widget(&window);
    EXPECT_EQ(chart.widget(), view);
    view->setGeometry(30, 20, 1005, 513);
    window.show();
    QApplication::processEvents();
    const Count shown = countColours(view->grab().toImage());
    EXPECT_GT(shown.red, 5000);

    // A producer refills the table with small normative values; the open view
    // follows without being told. It looks at the table on a timer of its own: the
    // events run until it has followed, however long that takes the machine; the
    // bound only ends a run in which it never does.
    std::vector<DdpRow> small = kMonths;
    for (auto& r : small)
        r.nor = 1;
    fillDdp(small);
    QElapsedTimer t;
    t.start();
    Count now = shown;
    while (t.elapsed() < 120000 && now.red > shown.red / 4) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        now = countColours(view->grab().toImage());
    }
    EXPECT_LT(now.red, shown.red / 4);
}

} // namespace

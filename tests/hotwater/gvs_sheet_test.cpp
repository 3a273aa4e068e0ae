// The comparison sheet's cells: both scheme blocks, the metered column, the
// comparison with its direction, and the cells left empty by a zero divisor.
#include "hotwater/gvs_sheet.h"
#include "platform/archive/zip.h"
#include "platform/text/numtext.h"
#include "tests/support/harness.h"
#include "tests/support/saved_sheet.h"

#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <vector>

namespace {

gvs::SchemeFigures scheme(int s, double meanFlow, double meanHeat)
{
    gvs::SchemeFigures f;
    f.scheme = s;
    f.designMax = {1.757, 4.217, 9025, 0.10417, 0.25, 535};
    f.meanFlow = {meanFlow, meanFlow * 2.4, 256.8, meanHeat, meanHeat * 2.4, 15.2};
    f.water = 5400;
    f.heat = 319;
    return f;
}

double number(const kv::SheetWorkbook& sheet, int row, int column)
{
    const auto c = sheet.cell(row, column);
    EXPECT_TRUE(std::holds_alternative<double>(c)) << row << "," << column;
    return std::holds_alternative<double>(c) ? std::get<double>(c) : -1;
}

QString text(const kv::SheetWorkbook& sheet, int row, int column)
{
    const auto c = sheet.cell(row, column);
    return std::holds_alternative<QString>(c) ? std::get<QString>(c) : QString();
}

bool empty(const kv::SheetWorkbook& sheet, int row, int column)
{
    return std::holds_alternative<std::monostate>(sheet.cell(row, column));
}

TEST(HwsSheet, SchemeBlocksAndMeteredColumn)
{
    kv::SheetWorkbook sheet("Лист1");
    gvs::fillComparisonSheet(sheet, scheme(1, 0.05, 0.00296), scheme(0, 0.043, 0.00302), 214, false);
    EXPECT_EQ(text(sheet, 1, 1), "Расчет системы ГВС по закрытой схеме теплоснабжения");
    EXPECT_EQ(text(sheet, 19, 1), "Расчет системы ГВС по открытой схеме теплоснабжения");
    EXPECT_EQ(text(sheet, 37, 1), "Сравнительная характеристика для открытой и закрытой систем");
    EXPECT_EQ(text(sheet, 38, 3), "закрытая система");
    EXPECT_EQ(text(sheet, 38, 4), "открытая система");
    // Water of the current scheme: design load (4), mean heat flow (5), design flows (6).
    EXPECT_DOUBLE_EQ(number(sheet, 5, 4), 1.757);
    EXPECT_DOUBLE_EQ(number(sheet, 5, 5), 0.05);
    EXPECT_DOUBLE_EQ(number(sheet, 7, 5), 1.2);
    EXPECT_DOUBLE_EQ(number(sheet, 8, 5), 256.8);
    EXPECT_DOUBLE_EQ(number(sheet, 9, 5), 5143.2);
    EXPECT_DOUBLE_EQ(number(sheet, 10, 5), 95.2);
    EXPECT_DOUBLE_EQ(number(sheet, 17, 4), -67.7); // 1 − 535/319
    // Metered column: per hour over 24 and 10 hours, per day, the period.
    EXPECT_DOUBLE_EQ(number(sheet, 5, 3), 1.051);
    EXPECT_DOUBLE_EQ(number(sheet, 6, 3), 2.523);
    EXPECT_DOUBLE_EQ(number(sheet, 7, 3), 25.2);
    EXPECT_DOUBLE_EQ(number(sheet, 8, 3), 5400);
    EXPECT_DOUBLE_EQ(number(sheet, 12, 3), 0.062);
    EXPECT_DOUBLE_EQ(number(sheet, 15, 3), 319);
    // Design flows not taking part: their column stays empty in both blocks, not a
    // method that found nothing, 100 % below the metered use.
    for (int row : {5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 23, 28, 30, 35})
        EXPECT_TRUE(empty(sheet, row, 6)) << row;
    EXPECT_EQ(text(sheet, 4, 6), "По расчетным расходам (СНиП 2.04.01): не рассчитывалось");
    EXPECT_EQ(text(sheet, 22, 6), "По расчетным расходам (СНиП 2.04.01): не рассчитывалось");
    // The other scheme from row 19.
    EXPECT_DOUBLE_EQ(number(sheet, 23, 5), 0.043);
}

// Captions are read whole and the figures shown with the digits they have, as the
// window shows them (the general format: no padding zeros, no decimals cut); each
// scheme's block and the comparison print on a page of their own, never split from
// their column heads.
TEST(HwsSheet, ColumnsAreWideAndFiguresShownAtTheWindowsDecimals)
{
    kv::SheetWorkbook sheet("Лист1");
    gvs::fillComparisonSheet(sheet, scheme(1, 0.05, 0.00296), scheme(0, 0.043, 0.00302), 214, false);
    EXPECT_EQ(sheet.columnWidth(2), 45);
    for (int c = 3; c <= 6; ++c)
        EXPECT_EQ(sheet.columnWidth(c), 18) << c;
    // Every caption of column 2 fits its width.
    for (int row = 1; row <= 46; ++row)
        EXPECT_LE(text(sheet, row, 2).size(), 45) << row;
    for (int row : {4, 22})
        for (int c = 3; c <= 6; ++c)
            EXPECT_TRUE(sheet.look(row, c).wrap) << row << "," << c;
    EXPECT_TRUE(sheet.look(38, 3).wrap);
    EXPECT_GE(sheet.rowHeight(4), 60); // four lines of caption
    EXPECT_GE(sheet.rowHeight(22), 60);
    struct Case {
        int row, column;
        const char* format;
    };
    for (const Case& k : {Case{5, 4, ""}, Case{6, 3, ""}, Case{7, 5, ""}, Case{8, 5, ""}, Case{10, 5, ""},
                          Case{12, 5, ""}, Case{13, 4, ""}, Case{14, 5, ""}, Case{15, 4, ""}, Case{17, 4, ""},
                          Case{30, 5, ""}, Case{40, 3, ""}, Case{12, 3, ""}, Case{14, 3, ""}, Case{44, 4, ""},
                          Case{46, 3, ""}, Case{44, 5, ""}})
        EXPECT_EQ(sheet.look(k.row, k.column).numberFormat, k.format) << k.row << "," << k.column;
    EXPECT_EQ(sheet.pageBreaks(), (std::vector<int>{19, 37}));
    // The stored heat load keeps all its digits.
    EXPECT_DOUBLE_EQ(number(sheet, 12, 5), 0.00296);
    EXPECT_DOUBLE_EQ(number(sheet, 14, 5), 24 * 0.00296);
}

// What a spreadsheet shows in the number cells of a saved workbook's first sheet:
// "C12" → the value written with the decimals of the cell's number format.
QMap<QString, QString> shownNumbers(const QString& path, const QString& folder)
{
    EXPECT_GT(kv::extractZip(path, folder), 0);
    QMap<int, QString> formats{{0, QString()}, {1, "0"}, {2, "0.00"}};
    std::vector<int> styleFormats;
    {
        QXmlStreamReader xml(kvtest::fileBytes(folder + "/xl/styles.xml"));
        bool inCellStyles = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QStringLiteral("cellXfs"))
                inCellStyles = false;
            if (!xml.isStartElement())
                continue;
            const auto a = xml.attributes();
            if (xml.name() == QStringLiteral("numFmt"))
                formats[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
            else if (xml.name() == QStringLiteral("cellXfs"))
                inCellStyles = true;
            else if (inCellStyles && xml.name() == QStringLiteral("xf"))
                styleFormats.push_back(a.value("numFmtId").toInt());
        }
    }
    QMap<QString, QString> shown;
    QXmlStreamReader xml(kvtest::fileBytes(folder + "/xl/worksheets/sheet1.xml"));
    QString ref;
    QString format;
    bool number = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QStringLiteral("c")) {
            ref = a.value("r").toString();
            number = a.value("t").isEmpty() || a.value("t") == QStringLiteral("n");
            const std::size_t style = a.value("s").toUInt();
            format = style < styleFormats.size() ? formats.value(styleFormats[style]) : QString();
        } else if (xml.name() == QStringLiteral("v") && number) {
            // "0" after the point is a digit always shown, "#" one shown when not a
            // trailing zero.
            const double v = xml.readElementText().toDouble();
            const int point = format.indexOf('.');
            const QString decimals = point < 0 ? QString() : format.mid(point + 1);
            QString text = format.isEmpty() ? QString::number(v) : QString::number(v, 'f', int(decimals.size()));
            for (qsizetype i = decimals.size() - 1; i >= 0 && decimals[i] == '#' && text.endsWith('0'); --i)
                text.chop(1);
            shown[ref] = text;
        }
    }
    return shown;
}

// The metered figures per hour and per day are rounded, and shown at that precision:
// 90 Gcal over 273 days is 0,3 Gcal a day (0,3297), not "0.300"; 0,014 and 0,033
// Gcal an hour (0,013736 and 0,03297), not "0.01400" and "0.03300". The methods'
// figures show the digits they have up to the window's decimals, with no padding
// zeros: beside the metered 0,014 Gcal/h a mean load of 0,05 reads "0.05", not
// "0.05000", and its day's 1,2 Gcal "1.2", not "1.200".
TEST(HwsSheet, SavedSheetShowsTheMeteredFiguresAtTheirPrecision)
{
    gvs::SchemeFigures current = scheme(1, 0.05, 0.00296);
    current.water = 1350;
    current.heat = 90;
    gvs::SchemeFigures other = current;
    other.scheme = 0;
    // The day's water of the window, to 0,1 t: shown so, beside the window's 42,2;
    // the day's heat as the window shows it, all its digits.
    current.designMax.dayWater = 42.2;
    current.meanFlow.dayHeat = 0.135684;
    kv::SheetWorkbook sheet("Лист1");
    gvs::fillComparisonSheet(sheet, current, other, 273, false);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    sheet.save(dir.filePath("ГВС.xlsx"));
    const QMap<QString, QString> shown = shownNumbers(dir.filePath("ГВС.xlsx"), dir.filePath("xlsx"));
    const QMap<QString, QString> expected{
        {"C12", "0.014"}, {"C13", "0.033"}, {"C14", "0.3"}, {"C15", "90"},         // heat
        {"C5", "0.206"},  {"C6", "0.495"},  {"C7", "4.9"},  {"C8", "1350"},       // water
        {"C30", "0.014"}, {"C32", "0.3"},                                        // the other scheme
        {"E12", "0.00296"}, {"E14", "0.135684"}, {"D13", "0.25"}, {"E15", "15.2"}, // methods
        {"D12", "0.10417"}, {"D14", "2.50008"}, {"D5", "1.757"}, {"D7", "42.2"}, {"D25", "42.168"},
        {"E6", "0.12"},
        {"E30", "0.00296"}, {"C40", "0.05"}, {"C44", "0.00296"},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(shown.value(it.key()), it.value()) << it.key().toStdString();
    // Printed: a page ends after row 18 and after row 36, so that the other scheme and
    // the comparison start a page with their heads; the scale keeps the width, as a
    // fit to the page would drop the breaks.
    const QString xml = QString::fromUtf8(kvtest::fileBytes(dir.filePath("xlsx") + "/xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(xml.contains(R"(<brk id="18")")) << xml.toStdString();
    EXPECT_TRUE(xml.contains(R"(<brk id="36")")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("fitToPage"));
    EXPECT_TRUE(xml.contains(R"(<pageSetup scale="68" orientation="landscape")")) << xml.toStdString();

    // The issue's row: a mean load of 0,05 Gcal/h and its day's 1,2 Gcal.
    gvs::SchemeFigures round = scheme(1, 0.05, 0.05);
    round.water = 1350;
    round.heat = 300;
    gvs::SchemeFigures roundOther = round;
    roundOther.scheme = 0;
    kv::SheetWorkbook sheet2("Лист1");
    gvs::fillComparisonSheet(sheet2, round, roundOther, 273, false);
    sheet2.save(dir.filePath("ГВС2.xlsx"));
    const QMap<QString, QString> shown2 = shownNumbers(dir.filePath("ГВС2.xlsx"), dir.filePath("xlsx2"));
    const QMap<QString, QString> expected2{{"C12", "0.046"}, {"E12", "0.05"}, {"C14", "1.1"}, {"E14", "1.2"},
                                           {"E5", "0.05"},   {"E7", "1.2"},   {"E13", "0.12"}};
    for (auto it = expected2.begin(); it != expected2.end(); ++it)
        EXPECT_EQ(shown2.value(it.key()), it.value()) << it.key().toStdString();
}

// Each number is written as the window shows it, with no binary noise (it was
// 0.5610000000000001 for 0,561 and 71.40000000000001 for 71,4), and stays a number
// cell; the texts stay texts.
TEST(HwsSheet, SavedNumbersAreWrittenAsTheWindowShowsThem)
{
    gvs::SchemeFigures current = scheme(1, 0.561, 0.00296);
    current.designMax.periodWater = 286; // 71,4 % below the metered 1000 t
    current.water = 1000;
    current.meanFlow.dayHeat = 0.1 + 0.2; // 0,3 in the window
    gvs::SchemeFigures other = scheme(0, 0.043, 0.00302);
    kv::SheetWorkbook sheet("Лист1");
    gvs::fillComparisonSheet(sheet, current, other, 214, false);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    sheet.save(dir.filePath("ГВС.xlsx"));
    const QMap<QString, kvtest::SheetCell> saved = kvtest::savedSheetCells(dir.filePath("ГВС.xlsx"), dir.filePath("xlsx"));
    const QMap<QString, QString> expected{{"E5", "0.561"}, {"D10", "71.4"}, {"E14", "0.3"}, {"E7", "13.464"},
                                          {"D5", "1.757"}, {"D12", "0.10417"}, {"D13", "0.25"}, {"C8", "1000"}};
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        EXPECT_EQ(saved.value(it.key()).value, it.value()) << it.key().toStdString();
        EXPECT_TRUE(saved.value(it.key()).number) << it.key().toStdString();
    }
    int numbers = 0;
    for (int row = 1; row <= 46; ++row)
        for (int column = 1; column <= 6; ++column) {
            const auto c = sheet.cell(row, column);
            const QString ref = QChar(u'A' + column - 1) + QString::number(row);
            if (const auto* v = std::get_if<double>(&c)) {
                ++numbers;
                EXPECT_TRUE(saved.value(ref).number) << ref.toStdString();
                EXPECT_EQ(saved.value(ref).value, kv::floatToStr(*v).replace(',', '.')) << ref.toStdString();
                EXPECT_EQ(saved.value(ref).value.toDouble(), kv::strToFloat(kv::floatToStr(*v))) << ref.toStdString();
            } else if (std::holds_alternative<QString>(c)) {
                EXPECT_FALSE(saved.value(ref).number) << ref.toStdString();
            }
        }
    EXPECT_GT(numbers, 50);
}

// A method not calculated (the mean heat flow without a consumer, the design flows
// that found nothing) leaves its column empty under a caption that says so, in both
// blocks, and the comparison by it says so in place of its figures.
TEST(HwsSheet, MethodNotCalculatedLeavesItsColumnAndTheComparisonUnclaimed)
{
    struct Case {
        bool useDesignFlows;
        int column;
        QString caption;
    } cases[] = {{false, 5, "По среднему тепловому потоку: не рассчитывалось"},
                 {true, 6, "По расчетным расходам (СНиП 2.04.01): не рассчитывалось"}};
    for (const Case& c : cases) {
        gvs::SchemeFigures current = scheme(1, 0, 0);
        gvs::SchemeFigures other = scheme(0, 0, 0);
        for (gvs::SchemeFigures* s : {&current, &other}) {
            s->meanFlow = {};
            s->designFlows = {};
            (c.useDesignFlows ? s->designFlows : s->meanFlow).calculated = false;
        }
        kv::SheetWorkbook sheet("Лист1");
        gvs::fillComparisonSheet(sheet, current, other, 214, c.useDesignFlows);
        EXPECT_EQ(text(sheet, 4, c.column), c.caption);
        EXPECT_EQ(text(sheet, 22, c.column), c.caption);
        for (int first : {5, 23})
            for (int row = first; row < first + 13; ++row)
                EXPECT_TRUE(empty(sheet, row, c.column)) << row << "," << c.column;
        // The design load is calculated: its column keeps its figures and its caption.
        EXPECT_EQ(text(sheet, 4, 4), "По расчетно-максимальной нагрузке");
        EXPECT_DOUBLE_EQ(number(sheet, 17, 4), -67.7);
        EXPECT_EQ(text(sheet, 38, 2), c.useDesignFlows ? "По расчетным расходам (СНиП 2.04.01)"
                                                       : "По среднему тепловому потоку");
        for (int row : {40, 41, 42, 44, 45, 46}) {
            EXPECT_EQ(text(sheet, row, 3), "не рассчитывалось") << row;
            EXPECT_EQ(text(sheet, row, 4), "не рассчитывалось") << row;
            EXPECT_TRUE(empty(sheet, row, 5)) << row;
        }
    }
}

TEST(HwsSheet, DesignFlowsColumnWhenTheyTakePart)
{
    gvs::SchemeFigures current = scheme(1, 0.05, 0.00296);
    current.designFlows = {0.06, 0.2, 300, 0.003, 0.01, 20};
    kv::SheetWorkbook sheet("Лист1");
    gvs::fillComparisonSheet(sheet, current, scheme(0, 0.043, 0.00302), 214, true);
    EXPECT_DOUBLE_EQ(number(sheet, 5, 6), 0.06);
    EXPECT_DOUBLE_EQ(number(sheet, 9, 6), 5100);
    EXPECT_DOUBLE_EQ(number(sheet, 10, 6), 94.4);
    EXPECT_DOUBLE_EQ(number(sheet, 40, 3), 0.06);
}

TEST(HwsSheet, ComparisonDirectionFollowsTheMeanFlows)
{
    struct Case {
        double currentFlow, otherFlow;
        double water40, heat44;
    };
    // Current larger: water 1 − B/A, heat 1 − A/B; otherwise the other way round.
    const Case cases[] = {
        {0.05, 0.04, 20, 50},  // 1 − 0,04/0,05; 1 − 0,002/0,004
        {0.04, 0.05, 20, 50},  // 1 − 0,04/0,05; 1 − 0,002/0,004
    };
    for (const Case& c : cases) {
        const double currentHeat = c.currentFlow > c.otherFlow ? 0.002 : 0.004;
        const double otherHeat = c.currentFlow > c.otherFlow ? 0.004 : 0.002;
        kv::SheetWorkbook sheet("Лист1");
        gvs::fillComparisonSheet(sheet, scheme(1, c.currentFlow, currentHeat), scheme(0, c.otherFlow, otherHeat),
                                 214, false);
        EXPECT_DOUBLE_EQ(number(sheet, 40, 3), c.currentFlow);
        EXPECT_DOUBLE_EQ(number(sheet, 40, 4), c.otherFlow);
        EXPECT_DOUBLE_EQ(number(sheet, 40, 5), c.water40) << c.currentFlow;
        EXPECT_DOUBLE_EQ(number(sheet, 44, 5), c.heat44) << c.currentFlow;
        EXPECT_DOUBLE_EQ(number(sheet, 42, 5), 0); // equal period water
        EXPECT_TRUE(empty(sheet, 43, 3));
    }
}

TEST(HwsSheet, ZeroDivisorsLeaveEmptyCellsAndZeroMeteredCountsAsOne)
{
    gvs::SchemeFigures current = scheme(1, 0.05, 0.00296);
    current.water = 0;
    gvs::SchemeFigures other = scheme(0, 0, 0);
    other.meanFlow = {};
    kv::SheetWorkbook sheet("Лист1");
    gvs::fillComparisonSheet(sheet, current, other, 0, false);
    for (int row : {5, 6, 7, 12, 13, 14})
        EXPECT_TRUE(empty(sheet, row, 3)) << row;
    EXPECT_DOUBLE_EQ(number(sheet, 8, 3), 0);
    EXPECT_DOUBLE_EQ(number(sheet, 9, 5), -256.8);          // 0 − period water
    EXPECT_DOUBLE_EQ(number(sheet, 10, 5), -25580);         // 1 − 256,8/1
    EXPECT_DOUBLE_EQ(number(sheet, 40, 5), 100);            // 1 − 0/0,05
    EXPECT_TRUE(empty(sheet, 44, 5));                       // 1 − 0,00296/0
}

} // namespace

// The seed files and the database build.
#include "test_db.h"

#include <QDir>

namespace {

using kv::seed::CsvData;
using kv::seed::parseCsv;

// The parser must drop the leading byte-order mark, accept CRLF and LF line ends, skip the blank
// line, and take a last row that has no line end. That leaves the header and three data rows.
TEST(SeedCsv, QuotingNullsAndLineEnds)
{
    const QByteArray text = "\xEF\xBB\xBF" // byte-order mark
                            "a,b,c\r\n"
                            "1,\"x, y\",\"say \"\"hi\"\"\"\r\n"
                            "\n"                       // blank line
                            ",\"\",\"two\nlines\"\n"   // null, empty text, line break inside quotes
                            "3,Ёлка,";                 // no line end after the last row
    // The file name passed here begins every error message, as the next test checks. Here the
    // parse is expected to succeed.
    const CsvData csv = parseCsv(text, "t.csv");
    EXPECT_EQ(csv.header, (QStringList{"a", "b", "c"}));
    // ASSERT stops the test if the row count differs, so the indexing below never reads past the
    // rows.
    ASSERT_EQ(csv.rows.size(), 3u);
    EXPECT_EQ(csv.rows[0][1].text, "x, y");
    EXPECT_EQ(csv.rows[0][2].text, "say \"hi\"");
    // An unquoted empty cell reads as null, while the quoted "" in the next cell is empty text
    // that is not null.
    EXPECT_TRUE(csv.rows[1][0].isNull());
    EXPECT_FALSE(csv.rows[1][1].isNull());
    EXPECT_EQ(csv.rows[1][1].text, "");
    EXPECT_EQ(csv.rows[1][2].text, "two\nlines");
    EXPECT_EQ(csv.rows[2][1].text, QStringLiteral("Ёлка"));
    // The trailing comma gives a third cell that is empty and unquoted, so it is null like the
    // first cell of row 1.
    EXPECT_TRUE(csv.rows[2][2].isNull());
    EXPECT_EQ(csv.lineOfRow, (std::vector<int>{2, 4, 6}));
}

// Every malformed input must raise a ProgramError whose message starts with the file name and
// contains the fragment naming the fault. Where a fragment names a row, the number is the file
// line the row starts on.
TEST(SeedCsv, FormatErrorsNameTheLine)
{
    struct Case { QByteArray text; const char* fragment; };
    const Case cases[] = {
        {"a,b\n1,\"open\n", "незакрытая кавычка"},
        {"a,b\n1,2,3\n", "строка 2: 3 ячеек вместо 2"},
        {"a,b\n1,\"x\"y\n", "строка 2: текст после закрывающей кавычки"},
        {"a,b\n1,x\"y\n", "кавычка внутри"},
        {"a,,c\n", "пустое имя столбца"},
        {"", "нет строки заголовка"},
        {"a\n\xFF\xFE\n", "UTF-8"},
    };
    for (const auto& c : cases) {
        try {
            parseCsv(c.text, "t.csv");
            // ADD_FAILURE rather than FAIL keeps the loop going, so one accepted input does not
            // hide the remaining cases.
            ADD_FAILURE() << "accepted: " << c.text.constData();
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.fragment))) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith("t.csv")) << e.message().toStdString();
        }
    }
}

// Each test gets a fresh temporary folder with an empty seed subfolder; buildDatabase reads every
// seed from it and writes the database to out.
class SeedBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        seeds = dir.filePath("seed");
        QDir().mkpath(seeds);
        out = dir.filePath("out.sqlite");
    }
    // name may include a subfolder, as in vin/snip.rtf, which must already exist because opening
    // the file does not create folders. An ASSERT failure here returns only from this helper.
    void write(const QString& name, const QByteArray& content)
    {
        QFile f(QDir(seeds).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Returns an empty string when the build succeeds, so a test can compare the result with
    // QString() and see the message on failure.
    QString buildError()
    {
        try {
            kv::seed::buildDatabase(seeds, out);
        } catch (const ProgramError& e) {
            return e.message();
        }
        return {};
    }
    QTemporaryDir dir;
    QString seeds, out;
};

TEST_F(SeedBuild, LoadsRowsInFileOrderWithTypes)
{
    // The last row's empty Nam cell becomes null, checked below after moving to the last row.
    write("main.csv", "nom,NAM\n3,Третий\n1,\"Первый, с запятой\"\n2,\n");
    write("fo4.csv", "Soot,Tvn,Gsop,Ind\n3,-3.1,4943.4000244140625,1\n");
    write("ud.csv", "Tip,Vol,Tv\nШкола,20000,20\nБольница,5000,21\nШкола,5000,18\n");
    ASSERT_EQ(buildError(), QString());
    TDM dm(out);
    EXPECT_EQ(testdb::visible(*dm.main, "Nom"), (QStringList{"3", "1", "2"})); // file order
    dm.main->last();
    EXPECT_TRUE(dm.mainNam->isNull());
    dm.fo4->first();
    // Exact equality: the stored numbers must come back bit for bit, not rounded by parsing or
    // storage.
    EXPECT_EQ(dm.fo4Tvn->asFloat(), -3.1);
    EXPECT_EQ(dm.fo4Gsop->asFloat(), 4943.4000244140625);
    EXPECT_EQ(dm.fo4Ind->asInteger(), 1);
    // Rst has no column in the seed header, so every row leaves it null.
    EXPECT_TRUE(dm.fo4Rst->isNull());
    // A keyed catalog reads in key order.
    EXPECT_EQ(testdb::visible(*dm.ud, "Vol"), (QStringList{"5000", "5000", "20000"}));
    // findKey takes the key values in order, Tip then Vol. It lands on the Школа/5000 row, whose
    // Tv is 18, not on the Больница/5000 row, whose Tv is 21.
    EXPECT_TRUE(dm.ud->findKey({QStringLiteral("Школа"), 5000}));
    EXPECT_EQ(dm.udTv->asFloat(), 18);
    // Tables without a seed are there, empty.
    EXPECT_EQ(dm.kl->recordCount(), 0);
    // A successful build leaves no out.part file behind.
    EXPECT_FALSE(QFile::exists(out + ".part"));
}

// Each case builds from one bad seed file. The build must fail with the fragment in its message
// and leave neither the database nor out.part.
TEST_F(SeedBuild, RefusesBadInput)
{
    struct Case { const char* file; QByteArray content; const char* fragment; };
    const Case cases[] = {
        {"main.csv", "Nom,Name\n1,x\n", "столбец 'Name' не является полем таблицы main"},
        {"main.csv", "Nom,Nom\n1,2\n", "повторяется"},
        {"fo4.csv", "Soot,Tvn\n1,20,5\n", "ячеек"},
        {"fo4.csv", "Soot,Tvn\n1,\"20,5\"\n", "строка 2, поле Tvn: '20,5' не является числом"},
        {"fo4.csv", "Soot,Tvn\n1,\"1,000\"\n", "'1,000' не является числом"}, // not a thousand
        {"fo4.csv", "Soot,Tvn\n1,abc\n", "'abc' не является числом"},
        {"fo4.csv", "Soot,Tvn\n1,nan\n", "не является числом"},
        {"fo4.csv", "Soot,Tvn\n1.5,20\n", "поле Soot: '1.5' не является целым числом"},
        {"fo4.csv", "Soot,Tvn\n40000,20\n", "вне диапазона"},
        {"fo2.csv", "Soot,Klz\n1,Абвгдеёжзийклмнопрстуфхцчш\n", "текст длиннее 25 символов"},
        {"mian.csv", "Nom\n1\n", "нет таблицы с именем 'mian'"},
        {"MAIN.csv", "Nom\n1\n", "нет таблицы"},
        {"vin.csv", "Nom,Vin\n1,@file:../secret.rtf\n", "вне папки"},
        {"vin.csv", "Nom,Vin\n1,@file:/etc/passwd\n", "недопустимая ссылка"},
        {"vin.csv", "Nom,Vin\n1,@file:missing.rtf\n", "не найден"},
        {"tri.csv", "T,D15\n70,1\n70,2\n", "строка 3"}, // repeated key
    };
    // secret.rtf is placed one level above the seed folder, so ../secret.rtf names a real file.
    // That file must be refused for lying outside the folder, not for being missing.
    QFile secret(dir.filePath("secret.rtf"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("{\\rtf1 secret}");
    secret.close();
    for (const auto& c : cases) {
        // The seed folder is emptied before each case, so only that case's file takes part in the
        // build.
        for (const QString& f : QDir(seeds).entryList(QDir::Files))
            QFile::remove(QDir(seeds).filePath(f));
        write(c.file, c.content);
        const QString error = buildError();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.fragment))) << c.file << ": " << error.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.file;
        EXPECT_FALSE(QFile::exists(out + ".part")) << c.file;
    }
}

TEST_F(SeedBuild, MemoFilesAndTablesWithoutDeclaredFields)
{
    // The subfolder must exist before write opens vin/snip.rtf inside it.
    QDir(seeds).mkpath("vin");
    const QByteArray rtf = "{\\rtf1\\ansi \\u1058? \xD0\xB5\xD0\xBA\xD1\x81\xD1\x82}";
    write("vin/snip.rtf", rtf);
    // A cell starting with @file: takes the bytes of the named file, relative to the seed folder.
    // The plain text in the second row is stored as its UTF-8 bytes.
    write("vin.csv", "Nom,Nam,Tab,Vin\n1,СНиП 23-02,Таблица 4,@file:vin/snip.rtf\n2,Текст,,обычный текст\n");
    write("nto.csv", "zdn,Nom\nЖилые здания,1\nДетские сады,2\n");
    ASSERT_EQ(buildError(), QString());
    TDM dm(out);
    dm.vin->first();
    EXPECT_EQ(dm.vinVin->asBytes(), rtf);
    dm.vin->next();
    EXPECT_EQ(QString::fromUtf8(dm.vinVin->asBytes()), QStringLiteral("обычный текст"));

    // Columns of a table declared without fields come from its header.
    ASSERT_NE(dm.nto->findField("zdn"), nullptr);
    // The column types are chosen from the header and the values: zdn holds words, so it is Text,
    // and Nom holds whole numbers, so it is Number.
    EXPECT_EQ(dm.nto->field("zdn").type(), kv::FieldType::Text);
    EXPECT_EQ(dm.nto->field("Nom").type(), kv::FieldType::Number);
    kv::Query q(dm.database());
    q.addSql("select distinct zdn");
    q.addSql("FROM \":ZBQ:nto.db\"");
    q.addSql("order by zdn");
    q.open();
    QStringList kinds;
    // distinct with order by gives each kind once. Д sorts before Ж, so Детские сады comes first.
    for (q.first(); !q.eof(); q.next())
        kinds << q.asString("zdn");
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("Детские сады"), QStringLiteral("Жилые здания")}));
    // Without a seed file they still exist with one column.
    EXPECT_EQ(dm.kok->fields().size(), 1u);
}

} // namespace

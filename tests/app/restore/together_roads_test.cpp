// Catalogs whose values each fit their fields but together are no table of the norms (α
// that does not grow with N·P or stands outside what N·P makes it, water's properties of
// no one temperature), each in an archive of its own: refused on the restore's roads
// naming the catalog, the row, the field and the value, the live file kept.
#include "app/backup.h"
#include "platform/text/program_error.h"
#include "tests/support/restore_support.h"

#include <QDate>
#include <gtest/gtest.h>

#include <algorithm>

using namespace kvtest;

namespace {

struct TogetherCase {
    const char* name;
    QStringList sql; // what turns the sample's catalog into the case's
    QString why;     // the refusal after "База данных архива не подходит программе: "
};

std::vector<TogetherCase> togetherCases()
{
    const QString pna = "A100 = %1, A125 = %1, A160 = %1, A200 = %1, A250 = %1, A316 = %1, A400 = %1, A500 = %1, "
                        "A630 = %1, A800 = %1, A1000 = %1";
    return {
        {"α by N·P at the top of its field", {"UPDATE pnh SET A = 300"},
         "справочник «Значения коэффициента α по N·P», строка 1: поле «α» при N·P = 0,015 — 300, "
         "а при этом N·P оно от 0,051 до 0,401"},
        {"α by N and P at the top of its field", {"UPDATE pna SET " + pna.arg(40)},
         "справочник «Значения коэффициента α по N и P», строка 1: поле «α» при N = 2 и P = 0,1 — 40, "
         "а при этих N и P оно от 0,04 до 0,4"},
        {"α by N·P at the bottom of its field", {"UPDATE pnh SET A = 0.2"},
         "справочник «Значения коэффициента α по N·P», строка 76: поле «α» при N·P = 0,175 — 0,2, "
         "а при этом N·P оно от 0,202 до 0,67"},
        {"α by N and P at the bottom of its field", {"UPDATE pna SET " + pna.arg(0.2)},
         "справочник «Значения коэффициента α по N и P», строка 1: поле «α» при N = 2 и P = 0,63 — 0,2, "
         "а при этих N и P оно от 0,252 до 0,4"},
        {"α by N·P falling", {"UPDATE pnh SET A = 21 WHERE N = 82"},
         "справочник «Значения коэффициента α по N·P», строка 376: поле «α» при N·P = 82 — 21, "
         "а в строке 375 при меньшем N·P = 81 — 21,56: α с ростом N·P не убывает"},
        {"water's viscosity at its top and Prandtl number at its bottom", {"UPDATE plo SET V = 1.8e-6, P = 0.85"},
         "справочник «Свойства воды», строка 1: поле «число Прандтля» — 0,85, а у воды при 0 °C оно от 12,6 до 14,3"},
    };
}

} // namespace

// Each case's archive, through the settings menu and through a start on a damaged file
// that offers the restore: refused with the catalog, the row, the field and the value;
// the live objects and the damaged file as they were.
TEST(Restore, ACatalogWhoseValuesDoNotStandTogetherIsRefusedOnEveryRoad)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const std::vector<TogetherCase> cases = togetherCases();
    QStringList archives;
    int second = 0;
    for (const TogetherCase& c : cases)
        archives << archiveChangedBy(p, c.sql, QDateTime(QDate(2024, 9, 1), nthSecond(second)));
    const auto expectRefused = [&](const QStringList& said, const char* road) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const QString head = "Архив " + archives.at(qsizetype(i)) + " не может быть восстановлен\r";
            const auto it = std::find_if(said.begin(), said.end(), [&](const QString& m) { return m.startsWith(head); });
            if (it == said.end())
                ADD_FAILURE() << road << ": " << cases[i].name << " restored or not tried";
            else
                EXPECT_EQ(*it, head + "База данных архива не подходит программе: " + cases[i].why + ".\rВыберите другой архив")
                    << road << ": " << cases[i].name;
        }
    };

    const QString objects = scalarOf(db, "select group_concat(Nom || Nam) from main");
    p.messages().clear();
    chooseEachArchiveInTheMenu(p, archives);
    expectRefused(p.messages().texts(), "menu");
    EXPECT_EQ(scalarOf(db, "select group_concat(Nom || Nam) from main"), objects);
    EXPECT_EQ(scalarOf(db, "select A from pnh where N = 82"), "21.69");
    p.stop();

    ASSERT_TRUE(spoilPage(db, scalarOf(db, "select rootpage from sqlite_master where name = 'trub'").toInt()));
    const QByteArray spoilt = fileBytes(db);
    p.messages().clear();
    p.messages().answer(kv::Answer::Yes);
    p.messages().answer(kv::Answer::No);
    {
        RestoreWindowsAnswer windows(archives, true);
        EXPECT_THROW(p.start(), ProgramError);
    }
    expectRefused(p.messages().texts(), "start on a damaged file");
    EXPECT_EQ(fileBytes(db), spoilt);
}

// A live catalog whose values do not stand together is none the program can read as its
// own: a restore of a good archive through the menu writes it anew from the archive,
// where it keeps the live catalogs that read.
TEST(Restore, AGoodArchiveReplacesALiveCatalogWhoseValuesDoNotStandTogether)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const QString good = archiveChangedBy(p, {}, QDateTime(QDate(2024, 9, 2), QTime(0, 0, 0)));
    const auto catalogs = [&] {
        return QStringList{scalarOf(db, "select group_concat(N || ':' || A) from pnh"),
                           scalarOf(db, "select group_concat(N || ':' || A100 || ':' || A630) from pna"),
                           scalarOf(db, "select group_concat(T || ':' || V || ':' || P) from plo")};
    };
    const QStringList shipped = catalogs();
    for (const TogetherCase& c : togetherCases()) {
        SCOPED_TRACE(c.name);
        for (const QString& sql : c.sql)
            p.dm().database().exec(sql);
        p.messages().clear();
        click(*p.form1().N24);
        choose(*p.program().form46().ComboBox1, good);
        click(*p.program().form46().Button1);
        ASSERT_TRUE(p.program().form45().visible()) << p.messages().texts().join('\n').toStdString();
        click(*p.program().form45().Button1);
        EXPECT_EQ(p.messages().last(), "Ранее сохраненная база данных восстановлена");
        EXPECT_EQ(catalogs(), shipped);
    }
}

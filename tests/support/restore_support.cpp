#include "tests/support/restore_support.h"

#include "app/backup.h"
#include "data/field_rules.h"
#include "platform/text/program_error.h"
#include "platform/db/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>

namespace kvtest {

QString databaseOf(const TestProgram& p) { return p.path("Database/zbq.sqlite"); }

QString scalar(sqlite3* h, const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return "error: " + QString::fromUtf8(sqlite3_errmsg(h));
    QString out;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        out = t ? QString::fromUtf8(t) : QString("<null>");
    } else if (rc != SQLITE_DONE) {
        out = "error: " + QString::fromUtf8(sqlite3_errmsg(h));
    }
    sqlite3_finalize(st);
    return out;
}

QString scalarOf(const QString& file, const QString& sql)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    const QString value = scalar(h, sql);
    sqlite3_close(h);
    return value;
}

bool spoilPage(const QString& file, int page)
{
    const int pageSize = scalarOf(file, "PRAGMA page_size").toInt();
    QFile f(file);
    return pageSize > 0 && f.open(QIODevice::ReadWrite) && f.seek(qint64(page - 1) * pageSize)
        && f.write(QByteArray(pageSize, '\xff')) == pageSize;
}

QString archiveChangedBy(TestProgram& p, const QStringList& sql, const QDateTime& when)
{
    const QString copy = backup::copyDatabaseToWorkFolder(p.dm().database(), p.workFolder());
    {
        kv::Database db(copy);
        for (const QString& statement : sql)
            db.exec(statement);
    }
    return QFileInfo(backup::archiveDatabaseCopy(p.workFolder(), when)).fileName();
}

QTime nthSecond(int& second)
{
    const QTime t(0, second / 60, second % 60);
    ++second;
    return t;
}

const kv::TableDef& programTable(const QString& table)
{
    for (const kv::TableDef& def : backup::programTables())
        if (def.name.compare(table, Qt::CaseInsensitive) == 0)
            return def;
    throw ProgramError("no table " + table);
}

const kv::FieldDef* programField(const kv::TableDef& def, const char* field)
{
    for (const kv::FieldDef& f : def.fields)
        if (f.name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

double domainStep(const kv::rules::FieldRule& r) { return r.whole ? 1 : std::max(1e-6, (r.max - r.min) * 1e-6); }

QStringList startOnUnfinishedRestore(TestProgram& p, const QString& db, const QString& rebuilt, const QByteArray& live,
                                     bool finish)
{
    p.messages().clear();
    p.messages().answer(finish ? kv::Answer::Yes : kv::Answer::No);
    p.start();
    const QStringList said = p.messages().texts();
    EXPECT_EQ(said.size(), 2) << said.join('\n').toStdString();
    if (said.size() != 2)
        return said;
    EXPECT_TRUE(said.at(0).startsWith("Восстановление базы данных из архива не было завершено: база данных "
                                      + QDir::toNativeSeparators(db) + " осталась прежней.\rНайдена база данных, "
                                      "восстановленная из архива, но не поставленная на место: " + QDir::toNativeSeparators(rebuilt)))
        << said.at(0).toStdString();
    EXPECT_TRUE(said.at(0).endsWith("\rПоставить ее на место базы данных?")) << said.at(0).toStdString();
    EXPECT_FALSE(QFileInfo::exists(rebuilt));
    if (finish) {
        EXPECT_EQ(said.at(1), "Восстановление базы данных завершено\rПрежняя база данных сохранена в файле "
                                  + QDir::toNativeSeparators(backup::keptDamagedFile(db)));
        EXPECT_EQ(p.form1().ListBox1->count(), 2);
        EXPECT_EQ(fileBytes(backup::keptDamagedFile(db)), live);
    } else {
        EXPECT_TRUE(said.at(1).startsWith("База данных " + QDir::toNativeSeparators(db) + " осталась прежней, файл "
                                          + QDir::toNativeSeparators(rebuilt) + " удален."))
            << said.at(1).toStdString();
        EXPECT_EQ(p.form1().ListBox1->count(), 1);
    }
    return said;
}

void chooseEachArchiveInTheMenu(TestProgram& p, const QStringList& archives)
{
    click(*p.form1().N24);
    TForm46& w = p.program().form46();
    for (const QString& archive : archives) {
        ASSERT_TRUE(w.visible()) << archive.toStdString();
        choose(*w.ComboBox1, archive);
        click(*w.Button1);
        EXPECT_FALSE(p.program().form45().visible()) << archive.toStdString();
    }
    click(*w.Button2);
}

} // namespace kvtest

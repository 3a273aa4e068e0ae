#pragma once
// Reading and planting per-object rows straight in the database, past the tables'
// current records and record filters, for the object-store tests; and an object
// created, and the database restored, as the user does it.
#include "app/backup.h"
#include "app/me2.h"
#include "app/me3.h"
#include "app/sozd.h"
#include "data/dm.h"
#include "platform/db/db.h"
#include <sqlite3.h>
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace kvtest {

// "Создать объект", then the three inputs as the user gives them (an empty type
// chooses none), then "Сохранить и выйти без заполнения форм".
inline void createObject(TestProgram& p, const QString& typeItem, const QString& name, const QString& volume)
{
    click(*p.form1().N8);
    TForm61& f = p.program().form61();
    ASSERT_TRUE(f.visible());
    if (!typeItem.isEmpty())
        choose(*f.ComboBox1, typeItem);
    type(*f.Edit1, name);
    type(*f.Edit2, volume);
    click(*f.Button3);
}

// "Восстановить" from the menu with the newest archive, "ДА" where the restore asks.
inline void restoreNewestArchive(TestProgram& p)
{
    click(*p.form1().N24);
    TForm46& r = p.program().form46();
    choose(*r.ComboBox1, backup::listArchives(p.workFolder()).first());
    click(*r.Button1);
    if (p.program().form45().visible())
        click(*p.program().form45().Button1);
}

// The wizard tables in the order creation writes them.
inline const QStringList& wizardTableNames()
{
    static const QStringList names{"fo2", "fo4", "fo6", "fo5", "fo7", "fo9", "fo11", "fo12", "fo15"};
    return names;
}

// The other tables that hold an object's rows.
inline const QStringList& analysisTableNames()
{
    static const QStringList names{"fo0t", "fo0v", "fo0vm", "fo0g", "gvsd", "gvss", "gvso"};
    return names;
}

// Every row of every per-object table that belongs to another object than `own`
// (template rows, Soot 0, included), each as text, but the rows of the objects named
// in `skip`: what no window of `own` may write.
inline QStringList rowsOfOthers(int own, const QList<int>& skip = {})
{
    QStringList out;
    QStringList tables = wizardTableNames();
    tables << analysisTableNames();
    for (const QString& table : tables) {
        kv::Query q(DM->database());
        q.addSql("select * from " + table);
        q.addSql("where Soot <> :v");
        q.addSql("order by Soot, rowid");
        q.bind("v", own);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            if (skip.contains(q.value("Soot").toInt()))
                continue;
            QStringList row{table, q.value("Soot").toString()};
            for (const kv::FieldDef& f : TDM::tableDef(table)->fields)
                row << q.value(f.name).toString();
            out << row.join(u'|');
        }
    }
    return out;
}

// The names of the stored objects, in the order of their numbers.
inline QStringList objectNames()
{
    kv::Query q(DM->database());
    q.addSql("select nam from main order by nom");
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.asString("nam");
    return out;
}

inline int countRows(const QString& table, const QString& where = QString(), const QVariant& value = QVariant())
{
    kv::Query q(DM->database());
    q.addSql("select count(*) as n from " + table);
    if (!where.isEmpty()) {
        q.addSql("where " + where);
        q.bind("v", value);
    }
    q.open();
    return q.asInteger("n");
}

inline int rowsOf(const QString& table, int soot)
{
    return countRows(table, "Soot = :v", soot);
}

// The stored row of object `soot` (its first one), every declared field by name;
// an empty map when there is none.
inline QVariantMap storedRow(const QString& table, int soot)
{
    kv::Query q(DM->database());
    q.addSql("select * from " + table);
    q.addSql("where Soot = :v");
    q.addSql("order by rowid");
    q.bind("v", soot);
    q.open();
    QVariantMap row;
    if (q.eof())
        return row;
    for (const kv::FieldDef& f : TDM::tableDef(table)->fields) {
        const QVariant v = q.value(f.name);
        row[f.name] = v.isNull() ? QVariant() : v;
    }
    return row;
}

inline QVariantMap storedMainRow(int nom)
{
    kv::Query q(DM->database());
    q.addSql("select Nom, Nam from main where Nom = :v");
    q.bind("v", nom);
    q.open();
    QVariantMap row;
    if (!q.eof()) {
        row["Nom"] = q.value("Nom");
        row["Nam"] = q.value("Nam");
    }
    return row;
}

// One bare row (Soot only, plus Nom where the table has it) in each of the tables.
inline void plantRows(int soot, const QStringList& tables)
{
    for (const QString& t : tables) {
        if (t == "gvss" || t == "gvsd" || t == "gvso")
            DM->database().exec("insert into " + t + " (Nom, Soot) values (?1, ?2)", {t == "gvso" ? 0 : 1, soot});
        else
            DM->database().exec("insert into " + t + " (Soot) values (?1)", {soot});
    }
}

// Rows of object `soot` in the tables, each a copy of the sample object's row (every
// value inside its field's domain, as a window stores it); a table where the sample has
// none gets a row of Soot alone.
inline void plantSampleRows(int soot, const QStringList& tables)
{
    for (const QString& t : tables) {
        QStringList columns;
        for (const kv::FieldDef& f : TDM::tableDef(t)->fields)
            if (f.name.compare("Soot", Qt::CaseInsensitive) != 0)
                columns << "\"" + f.name + "\"";
        DM->database().exec("insert into " + t + " (Soot, " + columns.join(',') + ") select ?1, " + columns.join(',') + " from " + t
                                + " where Soot = 1",
                            {soot});
        if (sqlite3_changes(DM->database().handle()) == 0)
            plantRows(soot, {t});
    }
}

// Makes the next insert into (or update of) the table fail, as a locked or broken
// table would.
inline void breakTable(const QString& table, const QString& event)
{
    DM->database().exec(QStringLiteral("create trigger broken_%1 before %2 on %1 begin select raise(abort, 'Таблица %1 заблокирована'); end")
                            .arg(table, event));
}

inline void repairTable(const QString& table)
{
    DM->database().exec(QStringLiteral("drop trigger broken_%1").arg(table));
}

} // namespace kvtest

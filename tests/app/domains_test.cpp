// One verdict for a value on every road it takes: generated from the declaration of what
// each field may hold (data/field_rules), the restore's check of an archive refuses
// exactly the values the declaration refuses, and the windows that store a field refuse
// a typed value exactly when the declaration does, in the one form that names the
// field, the value as typed and the limit.
#include "app/backup.h"
#include "app/restore/checks.h"
#include "data/field_rules.h"
#include "platform/text/numtext.h"
#include "platform/ui/pending.h"
#include "tests/heating/heating_support.h"
#include "ventilation/vent.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>

using namespace kvtest;

namespace {

// The values a probe of a declared domain tries, with the declaration's verdict: each
// end, just beyond it, a fraction in a whole field, 1E308, empty and a text.
struct Probe {
    QVariant value; // invalid: empty
    QString typed;  // as the user types it
    bool taken;
};

std::vector<Probe> probesOf(const kv::rules::FieldRule& r)
{
    std::vector<Probe> out;
    const double step = r.whole ? 1 : std::max(1e-6, (r.max - r.min) * 1e-6);
    const auto add = [&](double v) { out.push_back({v, kv::floatToStr(v), kv::rules::valueRefusal(r, v).isEmpty()}); };
    if (std::isfinite(r.min)) {
        add(r.min);
        add(r.aboveMin ? r.min + step : r.min - step);
    }
    if (std::isfinite(r.max)) {
        add(r.max);
        add(r.max + step);
    }
    if (r.whole && r.max > r.min)
        add(r.max - 0.5);
    add(1e308);
    out.push_back({QVariant(), QString(), !r.required});
    out.push_back({QStringLiteral("abc"), QStringLiteral("abc"), false});
    return out;
}

// A value inside the field's domain, for a row that must pass as a whole.
QVariant inside(const kv::rules::FieldRule& r)
{
    if (!r.numeric())
        return r.required ? QVariant(QStringLiteral("x")) : QVariant();
    if (r.lastItem > -2 || r.pointsInto)
        return 0;
    double v = std::clamp(0.0, r.min, r.max);
    if (r.aboveMin && v == r.min)
        v = r.whole ? r.min + 1 : (r.min + r.max) / 2;
    return v;
}

const kv::TableDef& storedDef(const QString& table)
{
    for (const kv::TableDef& def : backup::programTables())
        if (def.name.compare(table, Qt::CaseInsensitive) == 0)
            return def;
    throw ProgramError("no table " + table);
}

bool exec(sqlite3* h, const QString& sql, const QVariant& value = QVariant())
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    if (sql.contains("?1")) {
        if (!value.isValid())
            sqlite3_bind_null(st, 1);
        else if (value.typeId() == QMetaType::QString)
            sqlite3_bind_text(st, 1, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_double(st, 1, value.toDouble());
    }
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

long long scalar(sqlite3* h, const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr);
    const long long v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return v;
}

bool coverageSaid(const QString& said)
{
    return said.contains(QStringLiteral("охватывает значения")) || said.contains(QStringLiteral("начинаются с поля"))
        || said.contains(QStringLiteral("нет строки, где поле"));
}

// A refusal of what a row's values hold together (α by N·P, water's properties).
bool togetherSaid(const QString& said)
{
    return said.contains(QStringLiteral("при этом N·P оно от")) || said.contains(QStringLiteral("при этих N и P оно от"))
        || said.contains(QStringLiteral(" не убывает")) || said.contains(QStringLiteral(", а у воды при "))
        || said.contains(QStringLiteral("этой строки дают"));
}

} // namespace

// Every numeric field of every declared table, doctored in an archive's first row of the
// table to each probe: the restore's check refuses it exactly when the declaration
// does, saying the declaration's words; a field whose values cover what the windows
// look up may also be refused for the rows' cover, and one whose values stand together
// with others (α by N·P, water's properties) for what they hold together, and only for
// these.
TEST(Domains, TheRestoresCheckGivesTheDeclarationsVerdictOnEveryField)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("archive.sqlite");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV_SAMPLE_DB), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    kv::Database db(path); // the program's collation
    sqlite3* h = db.handle();

    // One transaction for the whole run, each probe undone inside it: nothing waits
    // for the disk.
    ASSERT_TRUE(exec(h, "BEGIN"));
    int probes = 0;
    for (const kv::rules::TableRules& t : kv::rules::declared()) {
        const QString table = QString::fromUtf8(t.table);
        SCOPED_TRACE(t.table);
        const kv::TableDef& def = storedDef(table);
        // A table without rows (an object table the sample object has no row in, the
        // user's own materials) gets one inside every domain.
        if (scalar(h, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)) == 0) {
            QStringList names, marks;
            QVariantList values;
            for (const kv::rules::FieldRule& r : t.fields) {
                names << QStringLiteral("\"%1\"").arg(QString::fromUtf8(r.field));
                values << (QString::fromUtf8(r.field) == "Soot" ? QVariant(1) : QString::fromUtf8(r.field) == "Nom" && table == "gvsd" ? QVariant(1) : inside(r));
                marks << QStringLiteral("?%1").arg(marks.size() + 1);
            }
            db.exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')), values);
        }
        ASSERT_EQ(backup::restore::tableMisfit(h, "main", def), "");
        for (const kv::rules::FieldRule& r : t.fields) {
            if (!r.numeric())
                continue;
            const QString field = QString::fromUtf8(r.field);
            // A field whose values cover a domain, or group the rows that do.
            const bool covering = std::any_of(t.covers.begin(), t.covers.end(), [&](const kv::rules::Coverage& c) {
                return field == QString::fromUtf8(c.field) || (c.group && field == QString::fromUtf8(c.group));
            });
            const std::vector<QString> together = kv::rules::togetherFields(t);
            const bool standsTogether = std::find(together.begin(), together.end(), field) != together.end();
            for (const Probe& p : probesOf(r)) {
                SCOPED_TRACE(field.toStdString() + " = " + p.value.toString().toStdString());
                ASSERT_TRUE(exec(h, "SAVEPOINT probe"));
                // A key a second row holds already cannot be written: nothing to check.
                if (exec(h, QStringLiteral("UPDATE \"%1\" SET \"%2\" = ?1 WHERE rowid = (SELECT min(rowid) FROM \"%1\")").arg(table, field),
                         p.value)) {
                    const QString said = backup::restore::tableMisfit(h, "main", def);
                    ++probes;
                    if (p.taken && (covering || standsTogether))
                        EXPECT_TRUE(said.isEmpty() || (covering && coverageSaid(said)) || (standsTogether && togetherSaid(said)))
                            << said.toStdString();
                    else
                        EXPECT_EQ(said.isEmpty(), p.taken) << said.toStdString();
                    const QString why = kv::rules::valueRefusal(r, p.value);
                    // A small-integer field refuses what it cannot hold by its type, first.
                    if (!p.taken && p.value.typeId() == QMetaType::Double && std::isfinite(p.value.toDouble()) && !said.isEmpty()
                        && !said.contains(QStringLiteral("целые поля программы")) && !said.endsWith(QStringLiteral(", а не целое"))) {
                        EXPECT_TRUE(said.endsWith(why)) << said.toStdString() << " / " << why.toStdString();
                    }
                }
                ASSERT_TRUE(exec(h, "ROLLBACK TO probe"));
                ASSERT_TRUE(exec(h, "RELEASE probe"));
            }
        }
    }
    EXPECT_TRUE(exec(h, "ROLLBACK"));
    EXPECT_GT(probes, 3000);
}

namespace {

// A window that stores a typed field: how it is opened on the sample object, where the
// field is typed, what is set beside it, and how it is saved (true: saved).
struct Road {
    const char* table;
    const char* field;
    std::function<kv::Edit*()> edit;
    std::function<void()> beside; // fields another rule ties to this one, set to suit any value
    // A field the window converts this one into as it is typed: a value at the end of
    // this field's domain may give it one beyond its own, which the save refuses by
    // that field's domain, in the same form.
    const char* partner = nullptr;
};

struct Window {
    const char* name;
    std::function<void(TestProgram&)> open;
    std::function<bool(TestProgram&)> save;
    std::vector<Road> roads;
};

TForm58& ventilation() { return program().form58(); }

// The ventilation window as the input window leaves it for the sample object.
void openVentilation(TestProgram& p)
{
    choose(*p.form1().ListBox1, sampleObject());
    TForm58& f = ventilation();
    pv().ventOpenedFromInput = 1;
    f.ComboBox1->setItems({QStringLiteral("Учебные заведения (школы, училища, техникумы)")});
    f.ComboBox1->setItemIndex(0);
    const std::pair<kv::Edit*, const char*> start[] = {
        {f.Edit1, "18"}, {f.Edit2, "-26"}, {f.Edit3, "10000"}, {f.Edit4, "1300"}, {f.Edit5, "200"},
        {f.Edit6, "3"},  {f.Edit7, "0,1"}, {f.Edit8, "2"},     {f.Edit9, "20"},   {f.Edit10, "10"},
        {f.Edit11, "5000"}, {f.Edit12, "0,05"}, {f.Edit21, "214"}, {f.Edit22, "150"}, {f.Edit23, "12"},
        {f.Edit25, "-3,1"}, {f.Edit27, "40"}};
    for (const auto& [e, text] : start)
        e->setText(QString::fromLatin1(text));
    pv().ventOpenedFromInput = 0;
    f.show();
}

std::vector<Road> ventilationRoads()
{
    std::vector<Road> roads;
    for (const auto& [name, e] : ventilation().storedFields()) {
        kv::Edit* edit = e;
        Road r{"fo0v", name, [edit] { return edit; }, nullptr};
        // The working days lie inside the period: the period is a whole year, and the
        // working days none, while either is probed.
        if (QLatin1String(name) == QLatin1String("Kr"))
            r.beside = [] { ventilation().Edit21->setText("366"); };
        if (QLatin1String(name) == QLatin1String("Kd"))
            r.beside = [] { ventilation().Edit22->setText("0"); };
        roads.push_back(r);
    }
    return roads;
}

std::vector<Road> analysisRoads()
{
    const auto f = [] { return &form57(); };
    return {
        {"fo9", "Rtn", [f] { return f()->Edit1; }, nullptr},
        {"fo4", "Tsr", [f] { return f()->Edit2; }, nullptr},
        {"fo0t", "Srg", [f] { return f()->Edit3; }, nullptr},
        {"fo2", "Tvn", [f] { return f()->Edit4; }, nullptr},
        {"fo0t", "Kdo", [f] { return f()->Edit5; }, [f] { f()->Edit6->setText("0"); }},
        {"fo0t", "Kdr", [f] { return f()->Edit6; }, [f] { f()->Edit5->setText("366"); }},
    };
}

std::vector<Road> hotWaterRoads()
{
    const auto f = [] { return &form55(); };
    const char* flow = "Максимальная норма потребления, кг/ч";
    const char* load = "Расчетно-максимальная нагрузка ГВС, Гкал/ч";
    return {
        {"fo0g", "Ft", [f] { return f()->Edit84; }, nullptr},
        {"fo0g", "Nt", [f] { return f()->Edit85; }, nullptr, flow},
        {"fo0g", "Sn", [f] { return f()->Edit88; }, nullptr, load},
        {"fo0g", "Rm", [f] { return f()->Edit63; }, nullptr, flow},
    };
}

} // namespace

// Each field a window stores, typed into that window at each probe of its declared
// domain and saved: the window saves exactly the values the declaration takes, and
// refuses the others in the one form, naming its own caption, the number as typed and
// the declared limit. (A window refuses an empty field it computes from whether or not
// the field may be stored empty; an empty field is probed where the window stores it
// empty.)
TEST(Domains, TheWindowsThatStoreAFieldRefuseATypedValueAsTheDeclarationDoes)
{
    TestProgram p;
    const std::vector<Window> windows{
        {"ventilation", openVentilation,
         [](TestProgram& p) {
             click(*ventilation().Button4);
             return p.messages().last() == "Исходные данные для расчета системы вентиляции сохранены";
         },
         ventilationRoads()},
        {"heating analysis", openAnalysis,
         [](TestProgram& p) {
             click(*form57().Button4);
             return p.messages().last() == "Исходные данные для расчета системы отопления сохранены";
         },
         analysisRoads()},
        {"hot water", [](TestProgram& p) { openInput(p, false, true); },
         [](TestProgram& p) {
             click(*form55().Button9);
             return p.messages().last() == "Общие данные системы ГВС сохранены";
         },
         hotWaterRoads()},
    };
    int probes = 0;
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        p.messages().clear();
        w.open(p);
        ASSERT_TRUE(p.messages().empty()) << p.messages().texts().join('\n').toStdString();
        for (const Road& road : w.roads) {
            const kv::rules::FieldRule* rule = kv::rules::fieldRule(road.table, road.field);
            ASSERT_NE(rule, nullptr) << road.field;
            kv::Edit* edit = road.edit();
            // A field the window fills itself is not the user's to type.
            if (edit->readOnly())
                continue;
            const QString caption = kv::captionOf(*edit).trimmed();
            const QString before = edit->text();
            for (const Probe& probe : probesOf(*rule)) {
                // The vent window stores an empty field empty, except the period's days
                // it is counted over; the others compute from it.
                const bool storedEmpty = QLatin1String(road.table) == QLatin1String("fo0v")
                    && QLatin1String(road.field) != QLatin1String("Kd") && QLatin1String(road.field) != QLatin1String("Kr");
                if (!probe.value.isValid() && !storedEmpty)
                    continue;
                SCOPED_TRACE(std::string(road.table) + "." + road.field + " typed " + probe.typed.toStdString());
                if (road.beside)
                    road.beside();
                // A field that converts as it is typed refuses the paste at once and
                // shows its previous text again; any other field is refused by the save.
                p.messages().clear();
                paste(*edit, probe.typed);
                const bool refusedAtOnce = !p.messages().empty();
                if (!refusedAtOnce)
                    p.messages().clear();
                const bool saved = !refusedAtOnce && w.save(p);
                ++probes;
                if (!saved && probe.taken && road.partner && !p.messages().empty()
                    && p.messages().last().startsWith(QStringLiteral("Поле «%1» — ").arg(QString::fromUtf8(road.partner)))
                    && p.messages().last().contains(QStringLiteral(", а оно "))) {
                    paste(*edit, before);
                    continue;
                }
                EXPECT_EQ(saved, probe.taken) << p.messages().texts().join('\n').toStdString();
                if (!probe.taken && probe.value.typeId() == QMetaType::Double && !p.messages().empty()) {
                    const QString said = p.messages().last();
                    if (!said.contains(QStringLiteral("пункт списка"))) {
                        EXPECT_EQ(said, kv::limitRefusal(caption, probe.typed, probe.value.toDouble(), rule->limits()));
                    }
                }
                paste(*edit, before);
            }
        }
    }
    EXPECT_GT(probes, 150);
}

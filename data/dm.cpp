#include "data/dm.h"

#include "data/field_rules.h"
#include "data/globals.h"

#include <memory>
#include <optional>

TDM* DM = nullptr;

namespace {

// Keys and named indexes. Only the lookups the windows make need a key; every other
// table keeps the order in which its rows were added (the shipped order for a
// catalog), which the record-number and first-match rules of the windows rely on.
void addKeys(std::vector<kv::TableDef>& defs)
{
    auto def = [&defs](const char* name) -> kv::TableDef& {
        for (auto& d : defs)
            if (d.name == QLatin1String(name))
                return d;
        throw ProgramError(QStringLiteral("Таблица %1 не описана").arg(QLatin1String(name)));
    };
    // Primary keys looked up by FindKey.
    def("ud").primaryKey = {"Tip", "Vol"};
    def("tri").primaryKey = {"T"};
    def("plo").primaryKey = {"T"};
    def("pna").primaryKey = {"N"};
    def("pnh").primaryKey = {"N"};
    // Secondary indexes selected by name.
    def("pstb").indexes["ng"] = {"Nos", "gsop"};
    def("rvv").indexes["t2"] = {"t22"};
    def("rkp").indexes["vn"] = {"R", "S", "V"};
    def("vav").indexes["ma"] = {"Ser", "Max"};
    def("cyo").indexes["ma"] = {"G"};
    def("temgp").indexes["nv"] = {"Tv"};
}

std::vector<kv::TableDef> buildDefs()
{
    std::vector<kv::TableDef> defs;
    defs.reserve(68);
#define KV_TABLE(t, file) \
    defs.push_back(kv::TableDef{QStringLiteral(#t), QStringLiteral(file), {}, {}, {}});
#define KV_FIELD(t, f, type, size)                                                     \
    defs.back().fields.push_back(kv::FieldDef{                                         \
        QStringLiteral(#f), kv::FieldType::type,                                       \
        (kv::FieldType::type == kv::FieldType::Text && (size) == 0) ? 20 : (size)});
#include "data/schema.def"
#undef KV_TABLE
#undef KV_FIELD
    addKeys(defs);
    return defs;
}

std::optional<double> numberOf(kv::Table& t, const QString& field)
{
    kv::Field* f = t.findField(field);
    if (!f || f->isNull())
        return std::nullopt;
    return f->asFloat();
}

std::optional<QString> textOf(kv::Table& t, const QString& field)
{
    kv::Field* f = t.findField(field);
    if (!f || f->isNull())
        return std::nullopt;
    return f->asString();
}

// An empty field passes no comparison.
bool equals(const std::optional<double>& v, double x) { return v && *v == x; }
bool less(const std::optional<double>& v, double x) { return v && *v < x; }
bool greater(const std::optional<double>& v, double x) { return v && *v > x; }

const QString kSoot = QStringLiteral("Soot");

// The indexes the program adds to a database made before them. Those present are
// found in the schema, so a start on a current file writes nothing (and the start's
// read transaction is not ended by a statement that might write).
void createIndexes(kv::Database& db, bool strict)
{
    QStringList present;
    if (const QStringList* kept = db.keptIndexNames()) {
        present = *kept;
    } else {
        try {
            kv::Query q(db);
            q.addSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
            q.open();
            for (; !q.eof(); q.next())
                present << q.asString(QStringLiteral("name"));
        } catch (const ProgramError&) {
            // Damaged: each statement below finds out for itself.
        }
    }
    auto missing = [&present](const QString& name) { return !present.contains(name, Qt::CaseInsensitive); };
    // One number, one object. A database whose objects already share a number still
    // opens, without the index: new numbers are taken above the largest one, so no
    // further duplicate arises, and a restore from an archive puts it right.
    if (missing(QStringLiteral("main_nom"))) {
        try {
            db.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"main_nom\" ON \"main\" (\"Nom\")"));
        } catch (const ProgramError&) {
            // Read-only or damaged: said at start by the program.
            if (strict)
                throw;
        }
    }
    // The object list is read in name order and an object is chosen by its name:
    // an index in the names' own order serves both without sorting or scanning. A
    // new name is checked against the names beginning with it, exactly as written:
    // an index in code-point order finds them.
    if (missing(QStringLiteral("main_nam")) || missing(QStringLiteral("main_nam_binary"))) {
        try {
            db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"main_nam\" ON \"main\" (\"Nam\");"
                                   "CREATE INDEX IF NOT EXISTS \"main_nam_binary\" ON \"main\" (\"Nam\" COLLATE BINARY)"));
        } catch (const ProgramError&) {
            // Read-only or damaged, as above.
            if (strict)
                throw;
        }
    }
    // The per-object tables are searched by object number on every selection, create,
    // copy and delete: an index keeps that from scanning every object's rows.
    for (const char* t : {"fo2", "fo4", "fo5", "fo6", "fo7", "fo9", "fo11", "fo12", "fo15", "fo0t",
                          "fo0v", "fo0vm", "fo0g", "gvsd", "gvss", "gvso"}) {
        const QString name = QStringLiteral("%1_soot").arg(QLatin1String(t));
        if (!missing(name))
            continue;
        try {
            db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON \"%2\" (\"Soot\")").arg(name, QLatin1String(t)));
        } catch (const ProgramError&) {
            if (strict)
                throw;
            break; // read-only or damaged, as above
        }
    }
}

} // namespace

const std::vector<kv::TableDef>& TDM::tableDefs()
{
    static const std::vector<kv::TableDef> defs = buildDefs();
    return defs;
}

void TDM::createProgramIndexes(kv::Database& db, bool strict) { createIndexes(db, strict); }

const kv::TableDef* TDM::tableDef(const QString& name)
{
    for (const auto& d : tableDefs())
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

TDM::TDM(const QString& databasePath)
    : db_(std::make_unique<kv::Database>(databasePath))
    , startReads_(std::make_unique<kv::ReadTransaction>(*db_))
{
    owned_.reserve(tableDefs().size());
    tableList_.reserve(tableDefs().size());
    for (const auto& def : tableDefs()) {
        // Each table registers its own file name with the database.
        owned_.push_back(std::make_unique<kv::Table>(*db_, def));
        tableList_.push_back(owned_.back().get());
    }
    // One read of the schema serves every table's columns and the indexes.
    db_->keepSchema();
    for (kv::Table* t : tableList_)
        t->open();
    createIndexes(*db_, false);
    db_->forgetSchema();

    std::size_t i = 0;
#define KV_TABLE(t, file) t = tableList_[i++]; (t##1).dataSet = t;
#define KV_FIELD(t, f, type, size)
#include "data/schema.def"
#undef KV_TABLE
#undef KV_FIELD
    bindFields();
    attachFilters();
}

void TDM::endStartReads()
{
    if (startReads_)
        startReads_->end();
}

TDM::~TDM()
{
    if (DM == this)
        DM = nullptr;
}

void TDM::bindFields()
{
    // A table declared with fields makes them in the declared order: the n-th declared
    // field is its n-th field, taken without a search by name when the name agrees.
    kv::Table* table = nullptr;
    std::size_t next = 0;
    auto bind = [&table, &next](kv::Table* t, const char* name) -> kv::Field* {
        if (t != table) {
            table = t;
            next = 0;
        }
        const auto& fields = t->fields();
        const std::size_t at = next++;
        if (at < fields.size() && fields[at]->name() == QLatin1String(name))
            return fields[at].get();
        return &t->field(QString::fromUtf8(name));
    };
#define KV_TABLE(t, file)
#define KV_FIELD(t, f, type, size) t##f = bind(t, #f);
#include "data/schema.def"
#undef KV_TABLE
#undef KV_FIELD
}

void TDM::attachFilters()
{
    auto attach = [this](kv::Table* t, void (TDM::*handler)(kv::Table&, bool&)) {
        t->setOnFilterRecord([this, handler](kv::Table& table, bool& accept) { (this->*handler)(table, accept); });
    };
    attach(pr1, &TDM::pr1FilterRecord);
    attach(ngr, &TDM::ngrFilterRecord);
    attach(gvsd, &TDM::gvsdFilterRecord);
    attach(nga, &TDM::ngaFilterRecord);
    attach(gvss, &TDM::gvssFilterRecord);
    attach(gvso, &TDM::gvsoFilterRecord);
    attach(sme, &TDM::smeFilterRecord);
    attach(fo0g, &TDM::fo0gFilterRecord);
    // The filters above accept no row outside these Soot values: the tables then
    // read only those rows, not every object's.
    const auto currentObject = [this]() -> QVariantList {
        if (!main || !main->active() || !mainNom || mainNom->isNull())
            return {};
        return {mainNom->asInteger()};
    };
    for (kv::Table* t : {gvsd, fo0g})
        t->setRowScope(kSoot, [currentObject]() -> std::optional<QVariantList> { return currentObject(); });
    for (kv::Table* t : {gvss, gvso})
        t->setRowScope(kSoot, [currentObject]() -> std::optional<QVariantList> {
            switch (pv().hwsObjectMode) {
            case 0:
                return QVariantList{0};
            case 1:
                return currentObject();
            default:
                return std::nullopt; // every row
            }
        });
    // The many-rows-per-object tables show only the current object's rows from the start.
    for (kv::Table* t : {gvsd, fo0g, gvss, gvso})
        t->setFiltered(true);

    // Nothing a window writes breaks what its field may hold (data/field_rules): what is
    // stored is what a restore of the user's own archive takes back. A table's rules
    // are looked up at its first post, not at the start, and each column's rule once:
    // a copy of an object posts thousands of fields.
    struct ColumnRules {
        bool looked = false;
        std::vector<QString> names;                      // the field each rule was found for
        std::vector<const kv::rules::FieldRule*> rules; // by column; nullptr: none declared
    };
    for (kv::Table* t : tableList_) {
        t->setPostCheck([columns = std::make_shared<ColumnRules>()](kv::Table& table, const std::vector<bool>& changed) {
            if (RowsWithinDomains::active())
                return;
            const auto& fields = table.fields();
            ColumnRules& c = *columns;
            const auto lookUp = [&] {
                // The first post, or the table opened again on other columns.
                c.looked = true;
                c.names.clear();
                c.rules.assign(fields.size(), nullptr);
                const kv::rules::TableRules* rules = kv::rules::tableRules(table.name());
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    c.names.push_back(fields[i]->name());
                    if (rules)
                        c.rules[i] = kv::rules::fieldRule(*rules, fields[i]->name());
                }
            };
            if (!c.looked || c.names.size() != fields.size())
                lookUp();
            for (std::size_t i = 0; i < fields.size() && i < changed.size(); ++i) {
                if (!changed[i])
                    continue;
                if (c.names[i] != fields[i]->name())
                    lookUp();
                if (!c.rules[i])
                    continue;
                const QString why = kv::rules::valueRefusal(*c.rules[i], fields[i]->value());
                if (!why.isEmpty())
                    throw ProgramError(why.left(1).toUpper() + why.mid(1));
            }
        });
    }
}

namespace {
int rowsWithinDomains = 0;
} // namespace

RowsWithinDomains::RowsWithinDomains() { ++rowsWithinDomains; }

RowsWithinDomains::~RowsWithinDomains() { --rowsWithinDomains; }

bool RowsWithinDomains::active() { return rowsWithinDomains > 0; }

kv::Table* TDM::table(const QString& name) const
{
    for (kv::Table* t : tableList_)
        if (t->name().compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

kv::Table* TDM::tableByFile(const QString& file) const
{
    for (kv::Table* t : tableList_)
        if (t->def().file.compare(file, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

std::vector<kv::Table*> TDM::tableGroup(TableGroup group) const
{
    std::vector<kv::Table*> g{main, fo2, fo4, fo6, fo5, fo7, fo9, fo11, fo12, fo15};
    if (group == TableGroup::Backup)
        g.insert(g.end(), {fo0t, fo0v, fo0vm, fo0g, gvsd, gvss, gvso});
    return g;
}

void TDM::closeTables(TableGroup group)
{
    for (kv::Table* t : tableGroup(group))
        t->close();
}

void TDM::openTables(TableGroup group)
{
    for (kv::Table* t : tableGroup(group)) {
        if (t->active())
            continue;
        const bool wasFiltered = t->filtered();
        t->open();
        t->setFiltered(wasFiltered);
    }
    bindFields();
}

void TDM::refillTable(kv::Table& table, int rowCount, const std::function<void(int)>& fillRow)
{
    kv::Transaction transaction(*db_);
    table.emptyTable();
    for (int i = 0; i < rowCount; ++i) {
        table.insert();
        try {
            fillRow(i);
            table.post();
        } catch (...) {
            table.cancel();
            throw;
        }
    }
    transaction.commit();
}

void TDM::refillTable(kv::Table& table, const std::vector<QVariantList>& rows)
{
    refillTable(table, static_cast<int>(rows.size()), [&table, &rows](int i) {
        const QVariantList& values = rows[static_cast<std::size_t>(i)];
        const auto& fields = table.fields();
        if (values.size() > static_cast<qsizetype>(fields.size()))
            throw ProgramError(QStringLiteral("Таблица %1: в строке больше значений, чем полей").arg(table.name()));
        for (qsizetype j = 0; j < values.size(); ++j)
            fields[static_cast<std::size_t>(j)]->setValue(values[j]);
    });
}

// --- record filters ---------------------------------------------------------

bool TDM::belongsToCurrentObject(kv::Table& table) const
{
    if (!main || !main->active() || !mainNom || mainNom->isNull())
        return false;
    return equals(numberOf(table, kSoot), mainNom->asFloat());
}

void TDM::hwsGroupRule(kv::Table& table, bool& accept) const
{
    switch (pv().hwsObjectMode) {
    case 0:
        accept = equals(numberOf(table, kSoot), 0);
        break;
    case 1:
        accept = belongsToCurrentObject(table);
        break;
    default:
        break;
    }
}

void TDM::pr1FilterRecord(kv::Table& table, bool& accept)
{
    static const QString letters[] = {QStringLiteral("С"), QStringLiteral("Ч"), QStringLiteral("П")};
    const int element = pv().envelopeElement;
    if (element < 1 || element > 3)
        return;
    const auto tip = textOf(table, QStringLiteral("Tip"));
    accept = tip && *tip == letters[element - 1];
}

void TDM::ngrFilterRecord(kv::Table& table, bool& accept)
{
    accept = equals(numberOf(table, QStringLiteral("N1")), 1) && equals(numberOf(table, QStringLiteral("N2")), 1);
}

void TDM::gvsdFilterRecord(kv::Table& table, bool& accept)
{
    accept = belongsToCurrentObject(table);
}

void TDM::fo0gFilterRecord(kv::Table& table, bool& accept)
{
    accept = belongsToCurrentObject(table);
}

void TDM::gvssFilterRecord(kv::Table& table, bool& accept)
{
    hwsGroupRule(table, accept);
}

void TDM::gvsoFilterRecord(kv::Table& table, bool& accept)
{
    hwsGroupRule(table, accept);
}

void TDM::ngaFilterRecord(kv::Table& table, bool& accept)
{
    const auto d = numberOf(table, QStringLiteral("D"));
    switch (pv().pumpKindFilter) {
    case 1: // single, all series
        accept = less(d, 3);
        break;
    case 2: // single MAGNA
        accept = equals(d, 0) || equals(d, 1) || equals(d, -1);
        break;
    case 3: // single MAGNA3
        accept = equals(d, 2);
        break;
    case 4: // twin, all series
        accept = greater(d, 2);
        break;
    case 5: // twin MAGNA
        accept = equals(d, 3);
        break;
    case 6: // twin MAGNA3
        accept = equals(d, 4);
        break;
    case 7: // stainless steel
        accept = greater(numberOf(table, QStringLiteral("Znn")), 0);
        break;
    case 8: { // by the criteria: material and type, among the pumps that fit the duty point
        const int m = pv().pumpMaterialFilter;
        const int t = pv().pumpTypeFilter;
        if ((m != 1 && m != 2) || t < 1 || t > 3)
            break;
        bool ok = equals(numberOf(table, QStringLiteral("N1")), 1) && equals(numberOf(table, QStringLiteral("N2")), 1);
        ok = ok && greater(numberOf(table, m == 1 ? QStringLiteral("Zn") : QStringLiteral("Znn")), 0);
        if (t == 1)
            ok = ok && less(d, 3);
        else if (t == 2)
            ok = ok && greater(d, 2);
        accept = ok;
        break;
    }
    default: // 0, every pump; any other item leaves the row as it is
        break;
    }
}

void TDM::smeFilterRecord(kv::Table& table, bool& accept)
{
    const ProgramValues& v = pv();
    bool ok = equals(numberOf(table, QStringLiteral("Tr")), v.mixerFilterMixing)
              && equals(numberOf(table, QStringLiteral("Ts")), v.mixerFilterRegulator)
              && equals(numberOf(table, QStringLiteral("P220")), v.mixerFilterPower);
    if (v.mixerRemoteOnly)
        ok = ok && equals(numberOf(table, QStringLiteral("Pd")), 1);
    if (v.mixerSwivelOnly)
        ok = ok && equals(numberOf(table, QStringLiteral("Pv")), 1);
    accept = ok;
}

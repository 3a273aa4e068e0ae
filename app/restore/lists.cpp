// The lists the windows fill from the catalogs and keep an object's choice in by its
// position: read from a file, compared with the shipped lists and between two files.
#include "app/restore/check_parts.h"
#include "app/restore/checks.h"
#include "app/restore/engine_words.h"
#include "app/restore/schema.h"
#include "data/dm.h"
#include "data/seedload.h"
#include "envelope/pot_calc.h"
#include "platform/db/sqlite_util.h"
#include "platform/text/program_error.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <set>

// The library holding the restore is static: the shipped catalogs built into it are
// registered by name.
static void registerShippedCatalogs()
{
    Q_INIT_RESOURCE(shipped_catalogs);
}

namespace backup::restore {

namespace {

QStringList distinctList(sqlite3* h, const QString& schema, const char* table, const char* column, const QString& where = {})
{
    kv::dbi::Stmt st(h, QStringLiteral("SELECT DISTINCT %1 FROM %2.%3 %4 ORDER BY %1 COLLATE KV")
                            .arg(quoted(QString::fromUtf8(column)), quoted(schema), quoted(QString::fromUtf8(table)), where));
    QStringList out;
    while (st.step())
        out << textAt(st.get(), 0);
    return out;
}

// Each distinct value of `column` with the distinct values of `detail` in its rows.
QStringList listWithDetail(sqlite3* h, const QString& schema, const char* table, const char* column, const char* detail)
{
    kv::dbi::Stmt st(h, QStringLiteral("SELECT DISTINCT %1, %2 FROM %3.%4 ORDER BY %1 COLLATE KV, %2 COLLATE KV")
                            .arg(quoted(QString::fromUtf8(column)), quoted(QString::fromUtf8(detail)), quoted(schema),
                                 quoted(QString::fromUtf8(table))));
    QStringList out;
    QString last;
    bool any = false;
    while (st.step()) {
        const QString name = textAt(st.get(), 0);
        if (!any || name != last) {
            out << name + QLatin1Char('\n');
            last = name;
            any = true;
        }
        out.last() += textAt(st.get(), 1) + QLatin1Char('\t');
    }
    return out;
}

// The where line of the type list of class `c` (TypeClass), as the microclimate window
// selects it.
QString classWhere(int c)
{
    return c == kIndustrialTypes ? pot::industrialTypeListWhere()
                                 : pot::typeListWhere(c == kNurseryTypes ? 0 : c == kResidentialTypes ? 1 : 3);
}

} // namespace

// The lists of the catalogs the objects' lookups read (climate aside): building kinds,
// work categories and building types.
void readTypeLists(sqlite3* h, const QString& schema, CatalogLists& lists)
{
    lists.kinds = distinctList(h, schema, "nto", "zdn");
    lists.categories = distinctList(h, schema, "ntp", "kat");
    lists.types = distinctList(h, schema, "ud", "Tip");
    for (int c = 0; c < kTypeClasses; ++c)
        lists.classTypes[c] = distinctList(h, schema, "ud", "Tip", classWhere(c));
    lists.ventilated = distinctList(h, schema, "ud", "Tip", QStringLiteral("where vn<>0"));
}

// The list of one more catalog whose rows the objects choose by position. An item that
// decides more than its name carries that too: a light opening the frame-kind sets of
// its rows, a consumer type its consumer kinds; the appliances follow "не определен".
QStringList listOf(sqlite3* h, const QString& schema, const QString& table)
{
    const auto is = [&](const char* name) { return table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("psto"))
        return listWithDetail(h, schema, "psto", "zsp", "pod");
    if (is("okn"))
        return distinctList(h, schema, "okn", "nam");
    if (is("gvs"))
        return listWithDetail(h, schema, "gvs", "Tip", "Vod");
    if (is("gvsp"))
        return QStringList{QStringLiteral("\x01")} + distinctList(h, schema, "gvsp", "Nam");
    return {};
}

// The catalogs besides the type catalogs whose lists the objects choose from by position.
const char* const kChosenByPosition[4] = {"psto", "okn", "gvs", "gvsp"};

namespace {

// What the window shows at `position` of `list`: its item, or nothing. Where the window
// takes the list's first item for nothing chosen (`firstForNone`), that first item too.
QString shownAt(const QStringList& list, long long position, bool firstForNone = false)
{
    if (position >= 0 && position < list.size())
        return list.at(int(position));
    return firstForNone ? QStringLiteral("\x01") + list.value(0) : QStringLiteral("\x01");
}

} // namespace

// Whether every position the objects chose shows the same in both lists.
bool samePlaces(const Choices& chosen, const QStringList& a, const QStringList& b, bool firstForNone)
{
    return std::all_of(chosen.begin(), chosen.end(), [&](const auto& c) {
        return shownAt(a, c.first, firstForNone) == shownAt(b, c.first, firstForNone);
    });
}

namespace {

// A list a window fills from a catalog and keeps an object's choice in by its position,
// for each position the declaration stores (kv::rules::storedPositions): read from a
// file, with the positions the objects chose in it. An object keeps its item only while
// the list shows that item at its position, so an archive's list is compared with the
// shipped one at every position an object of the archive chose.
struct StoredList {
    const char* key;     // the list's name in the record of accepted lists (kv_accepted_lists)
    const char* table;   // the declared position: object table, field and catalog
    const char* field;
    const char* catalog;
    const char* what;    // the item an object chose, as "… объекта программа находит"
    const char* list;    // the list in words: "в списке …"
    bool firstForNone;   // the window takes the first item for nothing chosen
    QStringList (*read)(sqlite3* h, const QString& schema);
    std::vector<const Choices*> (*chosen)(const ObjectChoices& objects);
};

template <int C>
QStringList classTypeList(sqlite3* h, const QString& schema)
{
    return distinctList(h, schema, "ud", "Tip", classWhere(C));
}

template <int C>
std::vector<const Choices*> classTypesChosen(const ObjectChoices& o)
{
    return {&o.classTypes[C]};
}

} // namespace

// The positions the objects chose in the declared list drawn from `target` ("psto.zsp").
const Choices& drawnFrom(const ObjectChoices& objects, const char* target)
{
    static const Choices none;
    const auto c = objects.drawn.find(QLatin1String(target));
    return c == objects.drawn.end() ? none : c->second;
}

namespace {

const std::vector<StoredList>& storedLists()
{
    static const std::vector<StoredList> lists = {
        {"nto", "fo2", "Co1", "nto", "вид здания", "видов зданий", false,
         [](sqlite3* h, const QString& s) { return distinctList(h, s, "nto", "zdn"); },
         [](const ObjectChoices& o) { return std::vector<const Choices*>{&o.kinds}; }},
        {"ntp", "fo2", "Co1", "ntp", "категорию работ", "категорий работ", false,
         [](sqlite3* h, const QString& s) { return distinctList(h, s, "ntp", "kat"); },
         [](const ObjectChoices& o) { return std::vector<const Choices*>{&o.categories}; }},
        {"ud/industrial", "fo2", "Co2", "ud", "тип здания", "типов зданий производственных помещений", true, classTypeList<kIndustrialTypes>,
         classTypesChosen<kIndustrialTypes>},
        {"ud/nursery", "fo2", "Co2", "ud", "тип здания", "типов зданий детских учреждений", true, classTypeList<kNurseryTypes>,
         classTypesChosen<kNurseryTypes>},
        {"ud/residential", "fo2", "Co2", "ud", "тип здания", "типов жилых зданий", true, classTypeList<kResidentialTypes>,
         classTypesChosen<kResidentialTypes>},
        {"ud/public", "fo2", "Co2", "ud", "тип здания", "типов общественных зданий", true, classTypeList<kPublicTypes>,
         classTypesChosen<kPublicTypes>},
        {"ud/ventilated", "fo0v", "Tip", "ud", "тип здания системы вентиляции", "типов зданий с вентиляционной характеристикой", false,
         [](sqlite3* h, const QString& s) { return distinctList(h, s, "ud", "Tip", QStringLiteral("where vn<>0")); },
         [](const ObjectChoices& o) { return std::vector<const Choices*>{&o.ventilated}; }},
        {"psto", "fo6", "Co1", "psto", "световой проем", "световых проемов", false,
         [](sqlite3* h, const QString& s) { return listOf(h, s, QStringLiteral("psto")); },
         [](const ObjectChoices& o) { return std::vector<const Choices*>{&drawnFrom(o, "psto.zsp")}; }},
        {"okn", "fo11", "Ind", "okn", "стеклопакет", "стеклопакетов", false,
         [](sqlite3* h, const QString& s) { return listOf(h, s, QStringLiteral("okn")); },
         [](const ObjectChoices& o) { return std::vector<const Choices*>{&drawnFrom(o, "okn.nam")}; }},
        {"gvs", "gvss", "C1", "gvs", "тип потребителя горячей воды", "типов потребителей", false,
         [](sqlite3* h, const QString& s) { return listOf(h, s, QStringLiteral("gvs")); },
         [](const ObjectChoices& o) { return std::vector<const Choices*>{&o.consumers[0], &o.consumers[1]}; }},
        {"gvsp", "gvss", "C3", "gvsp", "тип прибора", "типов приборов", false,
         [](sqlite3* h, const QString& s) { return listOf(h, s, QStringLiteral("gvsp")); },
         [](const ObjectChoices& o) { return std::vector<const Choices*>{&o.appliances[0], &o.appliances[1]}; }},
    };
    return lists;
}

// The shipped catalogs the objects keep positions in, read from the seed the shipped
// database is made from (built into the program) into a database in memory: the lists
// every object of every archive was made with. A new edition of a catalog ships its
// lists with it.
sqlite3* shippedCatalogs()
{
    static std::unique_ptr<kv::Database> db;
    if (!db) {
        registerShippedCatalogs();
        auto made = kv::Database::create(QStringLiteral(":memory:"));
        std::set<QString> loaded;
        for (const kv::rules::StoredPosition& p : kv::rules::storedPositions()) {
            if (!loaded.insert(p.catalog).second)
                continue;
            QFile seed(QStringLiteral(":/seed/%1.csv").arg(p.catalog));
            const kv::TableDef* def = TDM::tableDef(p.catalog);
            if (!def || !seed.open(QIODevice::ReadOnly))
                throw ProgramError(QStringLiteral("В программе нет справочника «%1», с которым сравниваются списки архива")
                                       .arg(kv::rules::tableWords(p.catalog)));
            kv::seed::loadTable(*made, *def, seed.readAll(), seed.fileName());
        }
        db = std::move(made);
    }
    return db->handle();
}

// The shipped list of storedLists()[i].
const QStringList& shippedList(std::size_t i)
{
    static std::vector<std::optional<QStringList>> lists(storedLists().size());
    if (!lists.at(i))
        lists[i] = storedLists()[i].read(shippedCatalogs(), QStringLiteral("main"));
    return *lists[i];
}

// An item of a list as the user reads it: its name without what its rows carry besides.
QString itemName(const QString& item) { return item.section(QLatin1Char('\n'), 0, 0); }

// The first object whose item in `list` would change in the archive's `archive` list,
// said with what the archive's list lacks of the shipped one (or that it places the
// items elsewhere) and how many objects would change; empty when none would.
QString movedItemSaid(sqlite3* h, const StoredList& list, const QStringList& archive, const QStringList& shipped,
                      const std::vector<const Choices*>& chosen, const std::optional<QStringList>& live)
{
    long long moved = 0;
    const Chooser* first = nullptr;
    long long at = -1;
    for (const Choices* c : chosen)
        for (const auto& [position, who] : *c) {
            const long long p = position < 0 && list.firstForNone ? 0 : position;
            if (p < 0 || p >= shipped.size() || archive.value(int(p)) == shipped.at(int(p)))
                continue;
            // The item the live file shows at that position: a backup of the file the
            // program works on keeps what its objects chose there.
            if (live && p < live->size() && archive.value(int(p)) == live->at(int(p)))
                continue;
            moved += who.objects;
            if (!first || p < at) {
                first = &who;
                at = p;
            }
        }
    if (!first)
        return QString();
    QStringList names;
    for (const QString& item : archive)
        names << itemName(item);
    QStringList lacking;
    for (const QString& item : shipped)
        if (!names.contains(itemName(item)))
            lacking << QStringLiteral("«%1»").arg(itemName(item));
    QString said = catalogSaid(QString::fromUtf8(list.catalog), true);
    if (lacking.isEmpty())
        said += QStringLiteral(" пункты списка %1 стоят не на тех местах, на которых их находит программа").arg(QString::fromUtf8(list.list));
    else if (lacking.size() <= 5)
        said += QStringLiteral(" в списке %1 нет %2").arg(QString::fromUtf8(list.list), lacking.join(QStringLiteral(", ")));
    else
        said += QStringLiteral(" в списке %1 нет %2 и еще %3")
                    .arg(QString::fromUtf8(list.list), lacking.mid(0, 5).join(QStringLiteral(", ")))
                    .arg(lacking.size() - 5);
    bool named = false;
    const QString name = objectName(h, first->object, &named);
    said += QStringLiteral(", а %1 объекта программа находит по его месту в этом списке: объект %2 ")
                .arg(QString::fromUtf8(list.what), named ? QStringLiteral("«%1»").arg(name) : QStringLiteral("№ %1").arg(first->object));
    const QString was = itemName(shipped.at(int(at)));
    const QString now = at < archive.size() ? itemName(archive.at(int(at))) : QString();
    if (at >= archive.size())
        said += QStringLiteral("остался бы без «%1»").arg(was);
    else if (now == was)
        said += QStringLiteral("получил бы «%1» с другими строками справочника").arg(now);
    else
        said += QStringLiteral("получил бы «%1» вместо «%2»").arg(now, was);
    if (moved > 1)
        said += QStringLiteral(" (объектов с другим пунктом: %1)").arg(moved);
    return said;
}

} // namespace

namespace {

// A stored whole number as a position: one beyond an int's range, or below -1, stands
// off every list as it does.
int asChoice(long long v)
{
    return int(std::clamp<long long>(v, -1, std::numeric_limits<int>::max()));
}

// The building type the systems analysis shows for premises choices `c` with catalogs
// holding `lists`: the type they name, found by its name in the list of all types
// (nothing where that list lacks it), or that list's first where they name none.
QString typeShown(const CatalogLists& lists, const PremisesChoice& c)
{
    const int lst = asChoice(c[0]);
    const std::optional<QString> named =
        pot::typeOfChoice(lst, lst == 0 ? lists.kinds.value(asChoice(c[1])) : QString(), asChoice(c[2]), [&](const QString& where) {
            for (int k = 0; k < kTypeClasses; ++k)
                if (classWhere(k) == where)
                    return lists.classTypes[k];
            return QStringList();
        });
    if (!named)
        return lists.types.value(0);
    return lists.types.contains(*named) ? *named : QString();
}

// The type lists of the shipped catalogs (shippedCatalogs): what every object of every
// archive was made with.
const CatalogLists& shippedTypeLists()
{
    static const CatalogLists lists = [] {
        CatalogLists read;
        readTypeLists(shippedCatalogs(), QStringLiteral("main"), read);
        return read;
    }();
    return lists;
}

} // namespace

namespace {

// Whether the windows show the object of premises choices `c` the same type in `lists`
// as in `reference`, or, given `other`, as in those.
bool typeKept(const CatalogLists& lists, const PremisesChoice& c, const CatalogLists& reference, const CatalogLists* other)
{
    const QString shown = typeShown(lists, c);
    if (shown == typeShown(reference, c))
        return true;
    return other && shown == typeShown(*other, c);
}

} // namespace

const PremisesChoice* misplacedType(const PremisesChoices& types, const CatalogLists& lists, const CatalogLists* other,
                                    const CatalogLists* reference)
{
    const CatalogLists& against = reference ? *reference : shippedTypeLists();
    for (const auto& [choice, who] : types)
        if (!typeKept(lists, choice, against, other))
            return &choice;
    return nullptr;
}

// The refusal of type lists that would give objects other types: the types they lack
// (or, lacking none, that they order them otherwise) and the first object that would
// change its type, with how many would.
QString misplacedTypesSaid(sqlite3* h, const PremisesChoices& types, const CatalogLists& lists, const PremisesChoice& first,
                           const CatalogLists* other)
{
    const CatalogLists& shipped = shippedTypeLists();
    QStringList lacking;
    for (const QString& t : shipped.types)
        if (!lists.types.contains(t))
            lacking << QStringLiteral("«%1»").arg(t);
    long long moved = 0;
    for (const auto& [choice, who] : types)
        if (!typeKept(lists, choice, shipped, other))
            moved += who.objects;
    QString said = catalogSaid(QStringLiteral("ud"), true);
    if (lacking.isEmpty())
        said += QStringLiteral(" типы стоят не на тех местах, на которых их находит программа");
    else if (lacking.size() == 1)
        said += QStringLiteral(" нет типа ") + lacking.first();
    else if (lacking.size() <= 5)
        said += QStringLiteral(" нет типов ") + lacking.join(QStringLiteral(", "));
    else
        said += QStringLiteral(" нет типов %1 и еще %2").arg(lacking.mid(0, 5).join(QStringLiteral(", "))).arg(lacking.size() - 5);
    const QString now = typeShown(lists, first);
    const QString was = typeShown(shipped, first);
    said += QStringLiteral(", а тип здания объекта программа находит по его месту в списке типов: объект «%1» ")
                .arg(objectName(h, types.at(first).object));
    said += now.isEmpty() ? QStringLiteral("остался бы без типа «%1»").arg(was)
                          : QStringLiteral("получил бы тип «%1» вместо «%2»").arg(now, was);
    if (moved > 1)
        said += QStringLiteral(" (объектов с другим типом: %1)").arg(moved);
    return said;
}

namespace {

// The digest of a list in the record of accepted lists: its items in order, bound to the
// number of the stamp the record was written with.
QByteArray listDigest(long long token, const QStringList& items)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(token));
    for (const QString& item : items) {
        hash.addData(QByteArrayView("\x1e", 1));
        hash.addData(item.toUtf8());
    }
    return hash.result().toHex();
}

// Whether `items` are the list `key` as the program recorded it accepted.
bool recordedAsAccepted(const OtherLists& other, const char* key, const QStringList& items)
{
    const auto r = other.recorded.find(QLatin1String(key));
    return r != other.recorded.end() && r->second == listDigest(other.token, items);
}

} // namespace

// The stored lists of the type catalog (`typeLists`) or of the other catalogs, each as
// the archive open on `h` holds it, against the shipped list at every position an object
// chose (or, the windows finding every list's item by its name, against the list of the
// live file or the list the program recorded as accepted, `other`): the first object that
// would take another item, said; empty when none would.
QString movedItems(sqlite3* h, const ObjectChoices& objects, bool typeLists, const OtherLists& other)
{
    for (std::size_t i = 0; i < storedLists().size(); ++i) {
        const StoredList& list = storedLists()[i];
        if ((QLatin1String(list.catalog) == QLatin1String("ud")) != typeLists)
            continue;
        const QStringList archive = list.read(h, QStringLiteral("main"));
        std::optional<QStringList> kept;
        if (!other.liveSchema.isEmpty()) {
            try {
                kept = list.read(h, other.liveSchema);
            } catch (const ProgramError&) {
                // A live list that does not read vouches for nothing.
            }
        } else if (recordedAsAccepted(other, list.key, archive)) {
            kept = archive;
        }
        const QString said = movedItemSaid(h, list, archive, shippedList(i), list.chosen(objects), kept);
        if (!said.isEmpty())
            return said;
    }
    return QString();
}

std::optional<CatalogLists> otherTypeLists(sqlite3* h, const OtherLists& other, const CatalogLists& lists)
{
    if (!other.liveSchema.isEmpty()) {
        try {
            CatalogLists live;
            readTypeLists(h, other.liveSchema, live);
            return live;
        } catch (const ProgramError&) {
            return std::nullopt;
        }
    }
    if (other.recorded.empty() || !recordedAsAccepted(other, "nto", lists.kinds) || !recordedAsAccepted(other, "ntp", lists.categories)
        || !recordedAsAccepted(other, "ud", lists.types) || !recordedAsAccepted(other, "ud/ventilated", lists.ventilated)
        || !recordedAsAccepted(other, "ud/industrial", lists.classTypes[kIndustrialTypes])
        || !recordedAsAccepted(other, "ud/nursery", lists.classTypes[kNurseryTypes])
        || !recordedAsAccepted(other, "ud/residential", lists.classTypes[kResidentialTypes])
        || !(recordedAsAccepted(other, "ud/public", lists.classTypes[kPublicTypes])
             // A record made before the public buildings' list was recorded vouches for
             // that list where it is the shipped one.
             || (other.recorded.count(QStringLiteral("ud/public")) == 0
                 && lists.classTypes[kPublicTypes] == shippedTypeLists().classTypes[kPublicTypes])))
        return std::nullopt;
    return lists;
}

void classTypesByKindName(ObjectChoices& objects, const QStringList& kinds)
{
    // The kind the windows take for position `p` of the archive's list, as a position
    // of the shipped list (what typeClass reads); -1 for a name the program holds no
    // norms for or a position off the list.
    const auto byName = [&](long long p) -> long long {
        if (p < 0 || p >= kinds.size())
            return -1;
        return pot::kindOfName(kinds.at(int(p))).value_or(-1);
    };
    const bool moved = std::any_of(objects.types.begin(), objects.types.end(), [&](const auto& t) {
        return t.first[0] == 0 && byName(t.first[1]) != t.first[1];
    });
    if (!moved)
        return;
    for (Choices& c : objects.classTypes)
        c.clear();
    for (const auto& [choice, who] : objects.types) {
        bool shown = false;
        const int cls = typeClass(choice[0], choice[0] == 0 ? byName(choice[1]) : choice[1], &shown);
        if (cls < 0)
            continue;
        Chooser& into = objects.classTypes[cls][shown ? choice[2] : 0];
        if (into.objects == 0 || who.object < into.object)
            into.object = who.object;
        into.objects += who.objects;
    }
}

std::vector<std::pair<QString, QByteArray>> acceptedListDigests(sqlite3* h, const QString& schema, long long token)
{
    std::vector<std::pair<QString, QByteArray>> out;
    out.emplace_back(QStringLiteral("ud"), listDigest(token, distinctList(h, schema, "ud", "Tip")));
    for (const StoredList& l : storedLists())
        out.emplace_back(QString::fromLatin1(l.key), listDigest(token, l.read(h, schema)));
    return out;
}

QStringList comparedPositions()
{
    QStringList out;
    for (const StoredList& l : storedLists()) {
        const QString p = QStringLiteral("%1.%2 %3").arg(QLatin1String(l.table), QLatin1String(l.field), QLatin1String(l.catalog));
        if (!out.contains(p))
            out << p;
    }
    return out;
}

} // namespace backup::restore

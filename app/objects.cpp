#include "app/objects.h"

#include "app/backup.h"

#include "data/dm.h"
#include "data/field_rules.h"
#include "envelope/pot_calc.h"
#include "platform/ui/calculated.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <array>
#include <map>
#include <cmath>
#include <limits>
#include <exception>

namespace objects {

namespace {

// The building-type map of the shipped catalog: for the type at position k of the
// whole type list, its position in the list of its class (-1: no class list shows it).
constexpr std::array<int, 39> kClassListPosition{
    0, 1, 2, 3, 4, 0, 1, 2, -1, 3,      // 0 … 9
    5, 6, 4, 5, 6, 7, 8, 9, 10, 11,     // 10 … 19
    12, 0, 13, 14, 7, 8, 9, 15, 16, 17, // 20 … 29
    18, 10, 19, 11, 20, 21, 22, 12, 1,  // 30 … 38
};

// The types of the shipped catalog in the order of the whole type list: the positions
// of the map above (kClassListPosition) stand for these names.
const char* const kShippedTypes[] = {
    "Административные здания, конторы",
    "Бани",
    "Больницы",
    "Вокзалы",
    "Высшие учебные заведения",
    "Гаражи",
    "Депо локомотивные и вагонные",
    "Деревообрабатывающие цехи",
    "Детские сады и ясли",
    "Инструментальные цехи",
    "Кинотеатры",
    "Клубы",
    "Компрессорные станции",
    "Котельные",
    "Кузнечные цехи",
    "Литейные цехи",
    "Меднолитейные цехи",
    "Механические цехи",
    "Механосборочные цехи",
    "Модельные цехи",
    "Насосные станции",
    "Общежития, гостиницы, многоквартирные жилые дома",
    "Окрасочные цехи",
    "Отапливаемые склады",
    "Пансионаты, дома-интернаты",
    "Пассажи и универмаги",
    "Прачечные",
    "Прессовые цехи",
    "Производственные корпуса общего назначения",
    "Ремонтно-механические цехи",
    "Ремонтные мастерские",
    "Рестораны, кафе, столовые",
    "Сборочные цехи",
    "Сервисные предприятия (ателье, химчистки, ремонт)",
    "Слесарные мастерские",
    "Столярные цехи",
    "Термические цехи",
    "Учебные заведения (школы, училища, техникумы)",
    "Частные жилые дома (одноквартирные)",
};
static_assert(std::size(kShippedTypes) == kClassListPosition.size());

// The work categories of the shipped catalog in the order of their list (the building
// kinds are the microclimate norms' own, pot::shippedKinds): a type's class number
// (ud.Noc) less one is a position in one of them.
const char* const kShippedCategories[] = {
    "Легкая Iа", "Легкая Iб", "Средней тяжести IIа", "Средней тяжести IIб", "Тяжелая III",
};

QStringList utf8List(const char* const* items, std::size_t n)
{
    QStringList out;
    for (std::size_t i = 0; i < n; ++i)
        out << QString::fromUtf8(items[i]);
    return out;
}


// The new object's building kind (or work category) and its type within its class,
// each the position of its name in the list the window shows from the live catalog:
// the names the type's class number and the type stand for in the shipped catalog.
void positionsByName(const BuildingType& type, bool industrial, QVariant& co1, QVariant& co2)
{
    if (co1.isNull())
        return;
    const QStringList shipped = industrial ? shippedCategoryList() : shippedKindList();
    const int at = co1.toInt();
    if (at < 0 || at >= shipped.size())
        return;
    const QStringList live = industrial ? liveList("select distinct kat", "FROM \":ZBQ:ntp.db\"", QStringLiteral("order by kat"))
                                        : liveList("select distinct zdn", "FROM \":ZBQ:nto.db\"", QStringLiteral("order by zdn"));
    const int position = int(live.indexOf(shipped.at(at)));
    if (position < 0)
        throw ProgramError(QStringLiteral("В списке %1 нет пункта «%2», к которому относится тип здания «%3».\rОбъект не создан: "
                                          "восстановите справочник из архива")
                               .arg(industrial ? QStringLiteral("категорий работ") : QStringLiteral("видов зданий"), shipped.at(at),
                                    type.name));
    co1 = position;
    // The window lists the types of the class for the production premises and for the
    // kinds whose list it shows (the residential and public buildings); the others stand
    // for none.
    QString where;
    if (industrial)
        where = pot::industrialTypeListWhere();
    else if (at == 2 || at == 3)
        where = pot::typeListWhere(at);
    if (where.isEmpty())
        return;
    const int inClass = int(liveList("select distinct tip", "FROM \":ZBQ:ud.db\"", where).indexOf(type.name));
    co2 = inClass >= 0 ? QVariant(inClass) : QVariant(-1);
}

// The fields of one table row to write, in stored order.
void addNumbers(FieldValues& row, const QStringList& names, const std::vector<double>& values)
{
    for (int i = 0; i < names.size(); ++i)
        row.emplace_back(names[i], values[static_cast<std::size_t>(i)]);
}

QStringList numbered(const QString& prefix, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << prefix + QString::number(i);
    return out;
}

bool isNumeric(const kv::Field& f)
{
    return f.type() == kv::FieldType::Number || f.type() == kv::FieldType::SmallInt;
}

// A new row of `table` for object `nom` with the given field values, posted.
void insertRow(kv::Table& table, int nom, const FieldValues& values)
{
    table.insert();
    table.field("Soot").setInteger(nom);
    for (const auto& [name, value] : values)
        if (value.isValid())
            table.field(name).setValue(value);
    table.post();
}

// The tables whose current record follows the current object.
std::vector<kv::Table*> oneRowTables()
{
    TDM& dm = *DM;
    return {dm.fo2, dm.fo4, dm.fo5, dm.fo6, dm.fo7, dm.fo9, dm.fo11, dm.fo12, dm.fo15,
            dm.fo0t, dm.fo0v, dm.fo0vm, dm.fo0g};
}

// Declared before an operation's transaction: when the operation fails, the
// rolled-back tables are put back on the object that was current before it, so a
// refused or failed operation never changes the current object.
class KeepCurrentObject {
public:
    KeepCurrentObject()
        : exceptions_(std::uncaught_exceptions())
    {
        if (!DM->main->isEmpty() && !DM->mainNom->isNull())
            nom_ = DM->mainNom->asInteger();
    }
    ~KeepCurrentObject()
    {
        if (std::uncaught_exceptions() == exceptions_ || !nom_)
            return;
        try {
            DM->main->locate("Nom", {*nom_}, false);
            for (kv::Table* t : oneRowTables())
                t->locate("Soot", {*nom_}, false);
        } catch (...) {
            // The operation's own error is the one the user is shown.
        }
    }
    KeepCurrentObject(const KeepCurrentObject&) = delete;
    KeepCurrentObject& operator=(const KeepCurrentObject&) = delete;

private:
    int exceptions_;
    std::optional<int> nom_;
};

void insertMainRow(int nom, const QString& name)
{
    kv::Table& m = *DM->main;
    m.insert();
    DM->mainNom->setInteger(nom);
    DM->mainNam->setString(name);
    m.post();
}

// The least text greater than every text that begins with `s`, in code-point
// order: `s` with its last character raised by one (characters that cannot be
// raised dropped first); nullopt when no character can be.
std::optional<QString> nextInCodePointOrder(const QString& s)
{
    std::vector<char32_t> points;
    for (const char32_t c : s.toUcs4())
        points.push_back(c);
    while (!points.empty()) {
        char32_t c = points.back() + 1;
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xE000; // no surrogate stands for a character of its own
        if (c <= 0x10FFFF) {
            points.back() = c;
            return QString::fromUcs4(points.data(), static_cast<qsizetype>(points.size()));
        }
        points.pop_back();
    }
    return std::nullopt;
}

} // namespace

QStringList liveList(const char* select, const char* from, const QString& tail)
{
    kv::Query q(DM->database());
    q.addSql(QString::fromUtf8(select));
    q.addSql(QString::fromUtf8(from));
    if (!tail.isEmpty())
        q.addSql(tail);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.value(0).toString();
    return out;
}

std::vector<kv::Table*> wizardTables()
{
    TDM& dm = *DM;
    return {dm.fo2, dm.fo4, dm.fo6, dm.fo5, dm.fo7, dm.fo9, dm.fo11, dm.fo12, dm.fo15};
}

std::vector<kv::Table*> analysisTables()
{
    TDM& dm = *DM;
    return {dm.fo0t, dm.fo0v, dm.fo0vm, dm.fo0g, dm.gvsd, dm.gvss, dm.gvso};
}

int nextObjectNumber()
{
    // Read from the file itself, not from the table's rows in memory, and by the
    // caller inside its creating transaction: the number is the largest stored one + 1
    // whatever order the rows stand in. A number that is no number counts for none.
    kv::Query q(DM->database());
    q.addSql("select max(Nom) as top");
    q.addSql("FROM \":ZBQ:main.db\"");
    q.addSql("where typeof(Nom) in ('integer', 'real')");
    q.open();
    q.first();
    const QVariant top = q.eof() ? QVariant() : q.value("top");
    if (top.isNull() || !top.isValid())
        return 1;
    const double largest = std::floor(top.toDouble());
    if (largest < 0)
        return 1;
    // Object numbers are small integers: the next one must still fit.
    if (largest >= kMaxObjectNumber)
        throw ProgramError(QStringLiteral("Номера объектов исчерпаны: наибольший номер %1").arg(top.toString()));
    return int(largest) + 1;
}

QString storedName(const QString& name)
{
    // Cut by characters, as the table layer stores text.
    const int size = DM->mainNam->size();
    int count = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (count == size)
            return name.left(i);
        if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return name;
}

QString objectName(const QString& typed)
{
    return storedName(typed.trimmed()).trimmed();
}

QString objectNameProblem(const QString& typed)
{
    const QString name = typed.trimmed();
    for (const QChar c : name)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return QStringLiteral("Наименование объекта не может содержать перевод строки: введите его одной строкой");
    const int size = DM->mainNam->size();
    const qsizetype length = name.toUcs4().size();
    if (length > size)
        return QStringLiteral("Наименование объекта длиннее %1 знаков (введено %2): сократите его").arg(size).arg(length);
    return {};
}

bool nameTaken(const QString& name)
{
    const QString stored = storedName(name);
    kv::Query q(DM->database());
    // A stored name that begins with this one counts as taken (exact case); SQLite
    // answers that itself instead of handing over every name. The names beginning
    // with it lie between it and the name whose last character is the next one, in
    // code-point order: the index in that order finds them without reading the others.
    q.addSql("select nam");
    q.addSql("FROM \":ZBQ:main.db\"");
    q.addSql("where nam >= :name collate binary");
    const std::optional<QString> after = nextInCodePointOrder(stored);
    if (after) {
        q.addSql("and nam < :after collate binary");
        q.bind("after", *after);
    }
    q.addSql("and substr(nam, 1, length(:name)) = :name");
    q.addSql("limit 1");
    q.bind("name", stored);
    q.open();
    q.first();
    return !q.eof();
}

std::optional<int> classListPosition(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= int(kClassListPosition.size()))
        return std::nullopt;
    return kClassListPosition[static_cast<std::size_t>(itemIndex)];
}

const QStringList& shippedKindList()
{
    return pot::shippedKinds();
}

const QStringList& shippedCategoryList()
{
    static const QStringList categories = utf8List(kShippedCategories, std::size(kShippedCategories));
    return categories;
}

const QStringList& shippedTypeList()
{
    static const QStringList types = [] {
        QStringList out;
        for (const char* t : kShippedTypes)
            out << QString::fromUtf8(t);
        return out;
    }();
    return types;
}

FieldValues defaultRow(const kv::Table& table, const BuildingType* type, const QVariant& volume)
{
    FieldValues row;
    const QString t = table.name().toLower();
    const QVariant tv = type ? QVariant(type->tv) : QVariant();
    if (t == "fo2") {
        QVariant lst, co1, co2;
        if (type) {
            // An empty group number reads as 0, a residential or public type.
            const double nos = type->nos.isNull() ? 0 : type->nos.toDouble();
            if (nos == 3)
                lst = 1;
            else if (nos < 3)
                lst = 0;
            if (type->noc.isNull())
                co1 = 1;
            else if (type->noc.toDouble() >= 1)
                co1 = int(kv::roundInt(type->noc.toDouble() - 1));
            if (const std::optional<int> pos = classListPosition(type->itemIndex))
                co2 = *pos;
            else if (!type->noc.isNull() && type->noc.toDouble() == 1)
                co2 = -1;
        }
        if (type && !type->name.isEmpty() && DM)
            positionsByName(*type, lst.isValid() && lst.toInt() == 1, co1, co2);
        row = {{"Tvn", tv}, {"Fio", 45.0}, {"Vel", 0.2}, {"Klz", QStringLiteral("Москва")},
               {"Lst", lst}, {"Co1", co1}, {"Co2", co2}};
    } else if (t == "fo4") {
        row = {{"Tvn", tv}};
        // Degree-days (20 - (-3.1)) * 214, stored as the single-precision value the
        // shipped rows hold.
        addNumbers(row, {"Tsr", "Ndn", "Gsop", "Rst", "Rpp", "Rcp", "Rok", "Rfo"},
                   {-3.1, 214, 4943.4000244140625, 2.68, 3.58, 3.03, 0.45, 0.37});
        row.emplace_back("Ind", 0);
    } else if (t == "fo6") {
        row = {{"Vol", volume}};
        addNumbers(row, {"H", "Et", "Fst", "Fpo", "Fch", "Fok", "Fdv", "Ffo", "Fob", "Sok", "Vok", "Sfo"},
                   {10, 1, 100, 10, 10, 10, 1, 0, 131, 0.36, 6, 0});
        row.emplace_back("Co1", -1);
        row.emplace_back("Co2", -1);
    } else if (t == "fo5") {
        // Walls (c), roofs (k), floors (p): layer materials empty, the first layer 1,
        // the others 0, then the construction's resistance and coefficient.
        const struct {
            QChar letter;
            double r, k;
        } constructions[] = {{'c', 1.18, 0.85}, {'k', 1.23, 0.81}, {'p', 1.33, 0.75}};
        for (const auto& c : constructions) {
            for (int layer = 1; layer <= 5; ++layer)
                for (const char* kind : {"L", "D", "R"})
                    row.emplace_back(kind + QString(c.letter) + QString::number(layer), layer == 1 ? 1.0 : 0.0);
            row.emplace_back("R" + QString(c.letter), c.r);
            row.emplace_back("K" + QString(c.letter), c.k);
        }
    } else if (t == "fo7") {
        addNumbers(row, {"Tkt", "Ikt", "Pkt", "Udr", "Udm", "Uds", "Udn"}, std::vector<double>(7, 0.0));
    } else if (t == "fo9") {
        for (const auto& [name, value] : {std::pair{"Mn", 1}, {"Mk", 3}, {"Dn", 0}, {"Dk", 29}, {"Ind", 0}})
            row.emplace_back(name, value);
        addNumbers(row, numbered("St", 1, 9), std::vector<double>(kCreatedMonthTemps.begin(), kCreatedMonthTemps.end()));
        addNumbers(row, numbered("Qf", 1, 9),
                   std::vector<double>(kCreatedMeteredHeat.begin(), kCreatedMeteredHeat.end()));
        addNumbers(row, {"Rtn", "Rtv", "Stn", "Vzd", "Udn", "Qf", "Qn", "Qp", "Qo", "Kr"},
                   {-28, 18, -3.1, 0, 0, 0, 0, 0, 0, 0});
        addNumbers(row, numbered("Sn", 1, 9), {10.7, 4.3, -1.9, -7.3, -10.2, -9.2, -4.3, 4.4, 11.9});
        addNumbers(row, numbered("Qn", 1, 9), std::vector<double>(9, 0.0));
    } else if (t == "fo11") {
        row.emplace_back("Ind", -1);
        row.emplace_back("Sno", 1.0);
        for (const char* name : {"Fok", "Sso", "Uts", "Utc", "Utp", "Fef", "Etr", "Ein", "Eob", "Hok", "Hst", "Hch",
                                 "Hpo", "Hko", "Hob", "Hra"})
            row.emplace_back(name, 0.0);
        for (const QString& name : numbered("L", 1, 6))
            row.emplace_back(name, QStringLiteral("0 %"));
    } else if (t == "fo12") {
        addNumbers(row, {"Btp", "Klu", "Rac", "Rak", "Tfa", "Kit", "Dop"}, std::vector<double>(7, 0.0));
        for (const QString& name : numbered("Ch", 1, 8))
            row.emplace_back(name, 0);
        row.emplace_back("Co1", 8);
        row.emplace_back("Co2", -1);
    } else if (t == "fo15") {
        row.emplace_back("Tar", 100.0);
        addNumbers(row, numbered("M", 1, 12), std::vector<double>(12, 0.0));
    }
    return row;
}

int createObject(const QString& name, const BuildingType& type, double volume)
{
    KeepCurrentObject keep;
    kv::Transaction transaction(DM->database());
    const int nom = nextObjectNumber();
    insertMainRow(nom, name);
    for (kv::Table* t : wizardTables())
        insertRow(*t, nom, defaultRow(*t, &type, volume));
    transaction.commit();
    return nom;
}

int copyObject(int sourceNom, const QString& name)
{
    // Every source row is read before anything is written; a row is found by the
    // object's number, never taken from whatever record a table happens to stand on.
    TDM& dm = *DM;
    const std::vector<kv::Table*> order{dm.fo2, dm.fo4, dm.fo6, dm.fo5, dm.fo9, dm.fo11, dm.fo12, dm.fo7, dm.fo15};
    // The copy takes the rows as SQLite holds them only where each value is of its
    // field's type and inside its domain, as a restore takes an archive's: a text in a
    // number field would be read as 0, a value the user never had, and a value outside
    // its domain would be refused by the copy's windows and by the restore of its backup.
    for (kv::Table* t : order)
        if (const QString misfit = backup::objectRowsMisfit(dm.database(), t->name(), sourceNom); !misfit.isEmpty())
            throw ProgramError(QStringLiteral("Копия объекта не создана: %1.\rИсправьте это значение в окне объекта, "
                                              "сохраните его и создайте копию снова")
                                   .arg(misfit));
    std::vector<std::optional<FieldValues>> rows;
    for (kv::Table* t : order) {
        // Where the source has no row the copy has none either: a default row without
        // the building type and volume would leave fields empty that must be filled in,
        // and the restore of a backup holding it would refuse it.
        if (!t->locate("Soot", {sourceNom}, false)) {
            rows.emplace_back();
            continue;
        }
        FieldValues row;
        for (const auto& f : t->fields()) {
            if (f->name().compare("Soot", Qt::CaseInsensitive) == 0)
                continue;
            QVariant v = f->value();
            // An empty number is copied as 0 where 0 is a value the field may hold;
            // elsewhere (an indoor temperature) it stays empty, as the windows can read it.
            if (!v.isValid() && isNumeric(*f)) {
                const QVariant zero = f->type() == kv::FieldType::SmallInt ? QVariant(0) : QVariant(0.0);
                const kv::rules::FieldRule* rule = kv::rules::fieldRule(t->name(), f->name());
                if (!rule || kv::rules::valueRefusal(*rule, zero).isEmpty())
                    v = zero;
            }
            row.emplace_back(f->name(), v);
        }
        rows.push_back(std::move(row));
    }

    KeepCurrentObject keep;
    kv::Transaction transaction(dm.database());
    // The rows are the object's own, stored within their domains (an empty number
    // becomes 0 only where the domain holds 0); the window has checked the name.
    const RowsWithinDomains checked;
    const int nom = nextObjectNumber();
    insertMainRow(nom, name);
    for (std::size_t i = 0; i < order.size(); ++i)
        if (rows[i])
            insertRow(*order[i], nom, *rows[i]);
    transaction.commit();
    return nom;
}

namespace {
// How many times each object number was freed by a deletion in this run.
std::map<int, int>& deletions()
{
    static std::map<int, int> freed;
    return freed;
}
} // namespace

// How many times every object was replaced at once in this run.
static int& replacements()
{
    static int n = 0;
    return n;
}

QString subject()
{
    if (!DM || !DM->main->active() || DM->main->isEmpty())
        return {};
    const int nom = DM->mainNom->asInteger();
    const auto it = deletions().find(nom);
    const int deleted = it == deletions().end() ? 0 : it->second;
    // Asked by every calculation record's question: the text is made again only for
    // another object.
    static int lastNom = 0, lastDeleted = -1, lastReplaced = -1;
    static QString last;
    if (nom != lastNom || deleted != lastDeleted || replacements() != lastReplaced) {
        lastNom = nom;
        lastDeleted = deleted;
        lastReplaced = replacements();
        last = QStringLiteral("%1.%2.%3").arg(nom).arg(deleted).arg(lastReplaced);
    }
    return last;
}

std::optional<QString> subjectName(const QString& subject)
{
    const QStringList parts = subject.split(u'.');
    if (parts.size() != 3 || !DM)
        return std::nullopt;
    const int nom = parts[0].toInt();
    const auto it = deletions().find(nom);
    const int deleted = it == deletions().end() ? 0 : it->second;
    if (parts[1].toInt() != deleted || parts[2].toInt() != replacements())
        return std::nullopt;
    kv::Query q(DM->database());
    q.addSql("select nam from main where nom = :nom");
    q.bind("nom", nom);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.asString("nam");
}

void objectsReplaced()
{
    ++replacements();
    kv::CalculationRecord::forgetAll();
}

void deleteObject(int nom)
{
    kv::Database& db = DM->database();
    kv::Transaction transaction(db);
    // Rows are found by the number in the stored tables, whatever the record filters
    // of the hot-water tables show now. Soot = 0 marks the template rows, which belong
    // to no object.
    const auto removeRows = [&db, nom](const std::vector<kv::Table*>& tables) {
        for (kv::Table* t : tables)
            db.exec(QStringLiteral("DELETE FROM \"%1\" WHERE Soot = ?1 AND Soot <> 0").arg(t->name()), {nom});
    };
    removeRows(analysisTables());
    db.exec(QStringLiteral("DELETE FROM main WHERE Nom = ?1"), {nom});
    removeRows({DM->fo2, DM->fo4, DM->fo5, DM->fo6, DM->fo7, DM->fo9, DM->fo11, DM->fo12, DM->fo15});
    transaction.commit();

    // The rows went past the tables' cursors, which would otherwise go on showing
    // the deleted rows (and refuse every edit of them): each table moves to the row
    // that followed its deleted one, or the one before it when that was the last.
    // main comes first, since the hot-water groups' filters read its number. A table
    // with a change pending is left for its window to post or cancel.
    std::vector<kv::Table*> moved{DM->main};
    for (kv::Table* t : oneRowTables())
        moved.push_back(t);
    for (kv::Table* t : {DM->gvsd, DM->gvss, DM->gvso})
        moved.push_back(t);
    for (kv::Table* t : moved) {
        if (!t->active() || t->state() != kv::TableState::Browse)
            continue;
        try {
            t->refresh();
        } catch (const ProgramError&) {
            // The deletion stands; a table that cannot be read now is read at its next move.
        }
    }
    // Nothing calculated for the deleted object outlives it: not for the object that
    // stands current now, nor for a new one given its number.
    ++deletions()[nom];
    kv::CalculationRecord::forgetAll();
}

} // namespace objects

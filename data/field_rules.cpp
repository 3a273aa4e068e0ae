#include "data/field_rules.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <cmath>
#include <cstring>

namespace kv::rules {

namespace {

// The ranges of the quantities the windows accept when the user types them
// (platform/text): a rule is never narrower than the window that stores the field.
struct Range {
    double min, max;
};
constexpr Range kTemperature{-273, 1000};
constexpr Range kAmount{0, 1e9};
constexpr Range kNumber{-1e15, 1e15};
constexpr Range kPercent{0, 100};

FieldRule text(const char* field, const char* words, bool required = false)
{
    return FieldRule{field, words, required};
}

FieldRule number(const char* field, const char* words, Range r, bool required = false)
{
    FieldRule rule{field, words, required};
    rule.min = r.min;
    rule.max = r.max;
    return rule;
}

FieldRule whole(const char* field, const char* words, double min, double max, bool required = false)
{
    FieldRule rule{field, words, required, true};
    rule.min = min;
    rule.max = max;
    return rule;
}

// A position in a list of the window: -1 (nothing chosen) … last.
FieldRule item(const char* field, const char* words, int last)
{
    FieldRule rule{field, words, false, true};
    rule.min = -1;
    rule.max = last;
    rule.lastItem = last;
    return rule;
}

// A position in a list drawn from a catalog: -1 … the catalog's last distinct value.
FieldRule catalogItem(const char* field, const char* words, const char* into)
{
    FieldRule rule{field, words, false, true};
    rule.min = -1;
    rule.max = 32767;
    rule.pointsInto = into;
    return rule;
}

FieldRule naming(const char* field, const char* words, const char* into)
{
    FieldRule rule{field, words};
    rule.pointsInto = into;
    return rule;
}

std::vector<FieldRule> numbers(std::initializer_list<const char*> fields, const char* words, Range r, bool required = false)
{
    std::vector<FieldRule> out;
    for (const char* f : fields)
        out.push_back(number(f, words, r, required));
    return out;
}

std::vector<FieldRule> join(std::initializer_list<std::vector<FieldRule>> parts)
{
    std::vector<FieldRule> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

const char* const kMonthTemperature[] = {
    "средняя температура января", "средняя температура февраля", "средняя температура марта",
    "средняя температура апреля", "средняя температура мая", "средняя температура июня",
    "средняя температура июля", "средняя температура августа", "средняя температура сентября",
    "средняя температура октября", "средняя температура ноября", "средняя температура декабря"};

std::vector<FieldRule> climateMonths()
{
    static const char* const fields[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    std::vector<FieldRule> out;
    for (int m = 0; m < 12; ++m)
        out.push_back(number(fields[m], kMonthTemperature[m], kTemperature));
    return out;
}

std::vector<FieldRule> temperatureArchive()
{
    return {text("Gor", "город", true),
            whole("Nm", "номер месяца", 1, 12, true),
            number("G7", "температура 2007 года", kTemperature),
            number("G8", "температура 2008 года", kTemperature),
            number("G9", "температура 2009 года", kTemperature),
            number("G10", "температура 2010 года", kTemperature),
            number("G11", "температура 2011 года", kTemperature),
            number("G12", "температура 2012 года", kTemperature)};
}

std::vector<TableRules> makeDeclared()
{
    return {
        // Object data: what the object windows store and read back.
        {"main", "список объектов", false, 0, nullptr, {text("Nam", "наименование объекта", true)}},
        {"fo2", "микроклимат", false, 0, nullptr,
         {// Stored as numbers by the microclimate window from the day the object is made.
          number("Tvn", "температура внутреннего воздуха", kNumber, true),
          number("Fio", "влажность внутреннего воздуха", kNumber, true),
          number("Vel", "скорость движения воздуха", kNumber, true),
          naming("Klz", "населенный пункт", "kl.nas"),
          item("Lst", "вид помещений", 1),
          // Building kinds (residential and public) or work categories (industrial).
          catalogItem("Co1", "вид здания или категория работ", "nto.zdn#"),
          whole("Co2", "тип здания", -1, 32767)}},
        {"fo4", "нормируемые сопротивления теплопередаче", false, 0, nullptr, {}},
        {"fo6", "светопроемы и геометрия здания", false, 0, nullptr, {}},
        {"fo5", "ограждающие конструкции", false, 0, nullptr, {}},
        {"fo7", "удельная отопительная характеристика", false, 0, nullptr, {}},
        {"fo9", "помесячное теплопотребление", false, 0, nullptr,
         {item("Mn", "месяц начала отопительного периода", 3),
          item("Mk", "месяц окончания отопительного периода", 4),
          item("Dn", "день начала отопительного периода", 30),
          item("Dk", "день окончания отопительного периода", 30)}},
        {"fo11", "утепление и замена окон", false, 0, nullptr, {}},
        {"fo12", "энергосберегающие мероприятия", false, 0, nullptr,
         {item("Co1", "вид системы отопления", 8), item("Co2", "вид отопительных приборов", 4)}},
        {"fo15", "технико-экономическая оценка", false, 0, nullptr, {}},
        {"fo0t", "анализ системы отопления", false, 0, nullptr, {}},
        {"fo0v", "система вентиляции", false, 0, nullptr, {}},
        {"fo0vm", "вентиляция в обследуемом году", false, 0, nullptr, {}},
        {"fo0g", "горячее водоснабжение в обследуемом году", false, 0, nullptr, {}},
        {"gvsd", "потребители горячей воды", false, 0, nullptr, {}},
        {"gvss", "группы потребителей горячей воды", false, 0, nullptr, {}},
        {"gvso", "итоги расчета горячего водоснабжения", false, 0, nullptr, {}},

        // Catalogs.
        {"kl", "Климатические параметры населенных пунктов", true, 1, "nas",
         join({{text("res", "область, республика, край"), text("nas", "город", true),
                number("txp92", "расчетная температура наружного воздуха", kTemperature),
                whole("pr8", "продолжительность отопительного периода", 0, 366),
                number("ts8", "средняя температура отопительного периода", kTemperature),
                number("maxvz", "максимальная скорость ветра", kAmount),
                number("srv", "средняя скорость ветра", kAmount)},
               climateMonths(),
               {number("god", "средняя температура года", kTemperature),
                number("rkf", "поправочный коэффициент", kAmount),
                whole("zon", "зона влажности", 1, 3)}})},
        {"kll", "Населенные пункты по регионам", true, 1, "nas",
         {text("res", "регион", true), text("nas", "населенный пункт", true)}},
        {"trub", "Архив температур наружного воздуха", true, 1, "Gor", temperatureArchive()},
        {"trubm", "Исходный архив температур наружного воздуха", true, 1, "Gor", temperatureArchive()},
        {"kat", "Категории работ", true, 1, "kat", {text("kat", "категория", true), text("nam", "название категории")}},
        {"ntp", "Нормы микроклимата производственных помещений", true, 1, "kat",
         {text("per", "период года", true), text("kat", "категория работ", true),
          number("vp", "верхняя граница допустимой температуры", kTemperature),
          number("np", "нижняя граница допустимой температуры", kTemperature),
          number("ops", "оптимальная скорость движения воздуха", kAmount)}},
        {"nto", "Виды зданий", true, 1, "zdn", {text("zdn", "вид здания", true)}},
        {"rvv", "Влажностный режим помещений", true, 1, "rej",
         {text("rej", "режим", true), number("t12", "влажность при температуре до 12 °C", kPercent),
          number("t22", "влажность при температуре от 12 до 24 °C", kPercent, true),
          number("t24", "влажность при температуре выше 24 °C", kPercent)}},
        {"vrp", "Условия эксплуатации ограждающих конструкций", true, 1, "vrp",
         {text("vrp", "влажностный режим", true)}},
        {"ud", "Типы зданий", true, 1, "Tip",
         // Every window of the object reads its type's row: its characteristics, its
         // design temperature and the classes of the type lists.
         {text("Tip", "тип здания", true), number("Vol", "объем здания", kAmount, true),
          number("Ot", "удельная отопительная характеристика", kAmount, true),
          number("Vn", "удельная вентиляционная характеристика", kAmount, true),
          number("Tv", "расчетная температура внутреннего воздуха", kTemperature, true),
          whole("Nom", "номер строки типа", 1, 32767, true), whole("Nos", "группа зданий", 1, 32767, true),
          whole("Noc", "класс списка типов", 1, 32767)}},
        {"uds", "Нормируемый удельный расход тепловой энергии", true, 1, "Tip",
         join({{text("Tip", "тип здания", true)},
               numbers({"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10", "E11", "E12"},
                       "нормируемый удельный расход", kAmount)})},
        {"pstb", "Нормируемое сопротивление теплопередаче", true, 1, "zdp",
         join({{whole("Nos", "группа зданий", 1, 32767, true), number("gsop", "градусо-сутки", kAmount, true)},
               numbers({"Rs1", "Rs2", "Rp1", "Rp2", "Rc1", "Rc2", "Rw1", "Rw2", "Rf1", "Rf2"}, "коэффициент сопротивления",
                       kNumber, true)})},
        {"tps", "Материалы", true, 1, "mat3",
         {text("mat1", "группа материала", true), text("mat2", "подгруппа материала", true),
          text("mat3", "материал", true), number("ro", "плотность", kAmount),
          number("tpa", "теплопроводность в условиях А", kAmount), number("tpb", "теплопроводность в условиях Б", kAmount)}},
        {"psto", "Светопроемы", true, 1, "zsp",
         join({{text("zsp", "описание светопроема", true), whole("pod", "вид заполнения", 0, 32767)},
               numbers({"tdp", "tap", "Tbp", "Ttd", "Tta", "Tmd", "Tma", "Ttdd", "Ttda"}, "сопротивление теплопередаче",
                       kAmount)})},
        {"okn", "Окна для замены", true, 1, "nam",
         {text("nam", "название окна", true), number("psk", "сопротивление теплопередаче", kAmount)}},
        {"tri", "Теплопотери изолированных трубопроводов", true, 1, nullptr,
         join({{number("T", "температура", kTemperature, true)},
               numbers({"D15", "D20", "D25", "D32", "D40", "D50", "D65", "D80", "D100", "D125", "D150", "D200"},
                       "теплопотери", kAmount)})},
        {"rkp", "Показатели отопительных приборов", true, 1, "R",
         {text("R", "тип прибора", true), text("S", "схема присоединения", true),
          number("V", "показатель прибора", kNumber, true), number("P", "показатель степени p", kNumber),
          number("C", "коэффициент c", kNumber)}},
        {"ngr", "Циркуляционные и смесительные насосы", true, 1, "Nam",
         join({{text("Nam", "марка насоса", true)},
               numbers({"Hmi", "Hma"}, "напор", kAmount), numbers({"Gmi", "Gma"}, "расход", kAmount),
               {number("Zn", "цена", kAmount)}})},
        {"maint", "Пластинчатые теплообменники", true, 1, "Nam",
         join({{text("Nam", "модель", true), text("Tip", "тип каналов", true)},
               numbers({"Fpl", "Gl", "Gm", "Mpl", "Zn", "Zp"}, "характеристика теплообменника", kAmount),
               numbers({"A", "P", "S", "K", "Kf", "De", "Fe", "T"}, "коэффициент теплопередачи", kNumber)})},
        // Both plate-exchanger windows read the water's properties between two rows.
        {"plo", "Свойства воды", true, 2, nullptr,
         {number("T", "температура", kTemperature, true), number("R", "плотность", kAmount, true),
          number("C", "теплоемкость", kAmount, true), number("L", "теплопроводность", kAmount, true),
          number("V", "вязкость", kAmount, true), number("P", "число Прандтля", kAmount, true)}},
        {"chrp", "Частотные преобразователи", true, 1, "Mod",
         {number("P", "мощность", kAmount, true), text("Tip", "тип", true), text("Ser", "серия", true),
          text("Mod", "модель", true)}},
        {"vav", "Регуляторы переменного расхода воздуха", true, 1, "Tip",
         {whole("Ser", "серия", -32768, 32767, true), number("Max", "наибольший расход", kAmount, true),
          number("Min", "наименьший расход", kAmount), number("Zs", "цена", kAmount)}},
        {"cyo", "Смесительные узлы", true, 1, "Tip", {number("G", "расход", kAmount, true)}},
        {"gvs", "Нормы расхода горячей воды", true, 1, "Tip",
         join({{text("Tip", "вид потребителя", true)},
               numbers({"Nss", "Nsm", "Nch", "Qhs", "Qhh"}, "норма расхода", kAmount)})},
        {"gvsp", "Санитарно-технические приборы", true, 1, "Nam",
         join({{text("Nam", "название прибора", true)}, numbers({"Q0h", "Q0hh"}, "расход воды", kAmount)})},
        {"pna", "Значения коэффициента α по N и P", true, 1, nullptr,
         join({{whole("N", "N", -32768, 32767, true)},
               numbers({"A100", "A125", "A160", "A200", "A250", "A316", "A400", "A500", "A630", "A800", "A1000"}, "α",
                       kAmount)})},
        {"pnh", "Значения коэффициента α по N·P", true, 1, nullptr,
         {number("N", "N·P", kAmount, true), number("A", "α", kAmount)}},
        {"nga", "Насосы с электронным управлением", true, 1, "Nam",
         join({{text("Nam", "марка насоса", true)}, numbers({"G1", "G2"}, "расход", kAmount),
               numbers({"H1", "H2"}, "напор", kAmount), numbers({"Zn", "Znn"}, "цена", kAmount),
               numbers({"A", "B"}, "коэффициент предельной линии", kNumber)})},
        {"sme", "Сенсорные смесители", true, 1, "Nam", {text("Nam", "название смесителя", true)}},
        {"smd", "Принадлежности сенсорных смесителей", true, 1, "Nam",
         {whole("Nod", "смеситель", -32768, 32767, true), text("Nam", "название", true)}},
        // The documents viewer's header fields are ordinary fields the user may clear.
        {"vin", "Выдержки из нормативных документов", true, 0, "Nam",
         {whole("Nom", "номер", -32768, 32767), text("Nam", "документ"), text("Tab", "таблица или раздел")}},
    };
}

bool same(const char* a, const QString& b) { return b.compare(QLatin1String(a), Qt::CaseInsensitive) == 0; }

} // namespace

const std::vector<TableRules>& declared()
{
    static const std::vector<TableRules> rules = makeDeclared();
    return rules;
}

const TableRules* tableRules(const QString& table)
{
    for (const TableRules& t : declared())
        if (same(t.table, table))
            return &t;
    return nullptr;
}

const FieldRule* fieldRule(const QString& table, const QString& field)
{
    const TableRules* t = tableRules(table);
    if (!t)
        return nullptr;
    for (const FieldRule& f : t->fields)
        if (same(f.field, field))
            return &f;
    return nullptr;
}

QString tableWords(const QString& table, bool inside)
{
    const TableRules* t = tableRules(table);
    if (!t)
        return (inside ? QStringLiteral("в таблице %1") : QStringLiteral("таблица %1")).arg(table);
    const QString words = QString::fromUtf8(t->words);
    if (t->catalog)
        return (inside ? QStringLiteral("в справочнике «%1»") : QStringLiteral("справочник «%1»")).arg(words);
    return (inside ? QStringLiteral("в данных объектов «%1»") : QStringLiteral("данные объектов «%1»")).arg(words);
}

QString fieldWords(const QString& table, const QString& field)
{
    const FieldRule* f = fieldRule(table, field);
    return f ? QString::fromUtf8(f->words) : field;
}

QString shownNumber(double v) { return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); }

QString valueRefusal(const FieldRule& rule, const QVariant& value)
{
    // Checked on every row of an archive: the words are made only for a refusal.
    const auto words = [&] { return QString::fromUtf8(rule.words); };
    const bool text = value.typeId() == QMetaType::QString;
    const bool empty = !value.isValid() || value.isNull() || (text && value.toString().trimmed().isEmpty());
    if (empty)
        return rule.required ? QStringLiteral("не заполнено поле «%1»").arg(words()) : QString();
    const bool numeric = rule.whole || rule.min != -kUnbounded || rule.max != kUnbounded;
    if (!numeric)
        return QString();
    if (text || value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("в поле «%1» записано не число").arg(words());
    const double v = value.toDouble();
    if (!std::isfinite(v))
        return QStringLiteral("в поле «%1» записана бесконечность").arg(words());
    if (rule.whole && v != std::floor(v))
        return QStringLiteral("поле «%1» — %2, а не целое число").arg(words(), shownNumber(v));
    if (rule.lastItem > -2 && v > rule.lastItem)
        return QStringLiteral("поле «%1» — %2-й пункт списка, а в списке окна их %3")
            .arg(words(), shownNumber(v + 1))
            .arg(rule.lastItem + 1);
    const bool listItem = rule.lastItem > -2 || (rule.pointsInto && rule.pointsInto[0] && rule.pointsInto[std::strlen(rule.pointsInto) - 1] == '#');
    if (listItem && v < -1)
        return QStringLiteral("поле «%1» — %2, а пункт списка задается числом от -1 (ничего не выбрано)").arg(words(), shownNumber(v));
    if (v < rule.min || v > rule.max) {
        if (rule.max == kUnbounded)
            return QStringLiteral("поле «%1» — %2, а оно не меньше %3").arg(words(), shownNumber(v), shownNumber(rule.min));
        if (rule.min == -kUnbounded)
            return QStringLiteral("поле «%1» — %2, а оно не больше %3").arg(words(), shownNumber(v), shownNumber(rule.max));
        return QStringLiteral("поле «%1» — %2, а оно от %3 до %4")
            .arg(words(), shownNumber(v), shownNumber(rule.min), shownNumber(rule.max));
    }
    return QString();
}

namespace {

[[noreturn]] void refuse(const FieldRule& rule, const QString& why)
{
    // The reason names the field; it opens the message.
    (void)rule;
    throw ProgramError(why.left(1).toUpper() + why.mid(1));
}

} // namespace

void refuseTyped(const QString& table, const QString& field, const QString& text)
{
    const FieldRule* rule = fieldRule(table, field);
    if (!rule)
        return;
    QVariant value;
    if (!text.trimmed().isEmpty()) {
        value = text;
        const bool numeric = rule->whole || rule->min != -kUnbounded || rule->max != kUnbounded;
        double v = 0;
        if (numeric && kv::tryStrToFloat(text.trimmed(), v))
            value = v;
    }
    const QString why = valueRefusal(*rule, value);
    if (!why.isEmpty())
        refuse(*rule, why);
}

void refuseValue(const QString& table, const QString& field, double value)
{
    const FieldRule* rule = fieldRule(table, field);
    if (!rule)
        return;
    const QString why = valueRefusal(*rule, value);
    if (!why.isEmpty())
        refuse(*rule, why);
}

} // namespace kv::rules

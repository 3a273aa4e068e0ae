#include "heating/vvo.h"

#include "app/objects.h"
#include "app/program.h"
#include "app/sas.h"
#include "data/dm.h"
#include "data/field_rules.h"
#include "data/globals.h"
#include "heating/ora.h"
#include "heating/otop.h"
#include "heating/vvo_calc.h"
#include "hotwater/gvs.h"
#include "platform/text/numtext.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/messages.h"
#include "platform/ui/pending.h"
#include "ventilation/vent.h"

#include <algorithm>

const QString TForm55::kNotAllData = QStringLiteral("Расчет не возможен\rВведены не все данные");

namespace {

const QColor kMoneyGreen(192, 220, 192);
const QColor kWindow(Qt::white);

const QStringList kSeasonMonths{"Январь", "Февраль", "Март", "Апрель", "Май",
                                "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
const QStringList kYearMonths{"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь",
                              "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
// Month number (1 = January) of each season row.
const int kSeasonMonthNumber[9] = {1, 2, 3, 4, 5, 9, 10, 11, 12};

QStringList numbers(int count)
{
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items << QString::number(i);
    return items;
}

// The indoor design temperature of the object's fo4 row; nullopt without one.
std::optional<double> objectIndoorTemp()
{
    if (!locateObjectRow(*DM->fo4) || DM->fo4Tvn->isNull())
        return std::nullopt;
    return DM->fo4Tvn->asFloat();
}

// Resets a value when the scope ends, however it ends.
struct ForceConvert {
    ForceConvert() { pv().forceHwsConvert = 1; }
    ~ForceConvert() { pv().forceHwsConvert = 0; }
};

kv::Label* label(kv::Place place, const char* name, const QString& caption, int x, int y, int w, int h = 18)
{
    auto* l = new kv::Label(place, name, caption);
    l->setBounds(x, y, w, h);
    return l;
}

kv::Edit* edit(kv::Place place, const QString& name, int x, int y, int w = 70)
{
    auto* e = new kv::Edit(place, name);
    e->setBounds(x, y, w, 21);
    return e;
}

// A converted value only when it is a finite number.
std::optional<double> finite(std::optional<double> r)
{
    if (r && !std::isfinite(*r))
        return std::nullopt;
    return r;
}

} // namespace

bool locateObjectRow(kv::Table& table)
{
    TDM& dm = *DM;
    if (dm.main->isEmpty())
        return false;
    const int nom = dm.mainNom->asInteger();
    return table.locate(QStringLiteral("Soot"), {nom}, false);
}

bool locateSettlement(const QString& name)
{
    if (name.isEmpty())
        return false;
    kv::Table& kl = *DM->kl;
    return kl.locate(QStringLiteral("nas"), {name}, false) || kl.locate(QStringLiteral("nas"), {name}, true);
}

kv::StoredFields::Read objectRowReader()
{
    // Each table is put on the object's row once for all the fields read through it.
    auto located = std::make_shared<std::map<QString, bool>>();
    return [located](const kv::StoredField& f) -> QVariant {
        if (f.table.isEmpty() || !DM)
            return QVariant();
        kv::Table* t = DM->table(f.table);
        if (!t)
            return QVariant();
        auto at = located->find(f.table);
        if (at == located->end())
            at = located->emplace(f.table, locateObjectRow(*t)).first;
        return at->second ? t->field(f.field).value() : QVariant();
    };
}

TForm55::TForm55()
    : kv::Form("Form55")
{
    // Leaving for another object asks as "Выход" does.
    OnLeaveQuery = [this] { return mayLeave(); };
    setCaption(QStringLiteral("Ввод исходных данных"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(1152, 640);

    // Period row.
    Label40 = label(this, "Label40", QStringLiteral("Отопительный период с"), 8, 14, 160);
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(172, 10, 50, 24);
    ComboBox1->setItems(numbers(31));
    ComboBox1->setItemIndex(0);
    ComboBox2 = new kv::ComboBox(this, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(228, 10, 100, 24);
    ComboBox2->setItems({"сентябрь", "октябрь", "ноябрь", "декабрь"});
    ComboBox2->setItemIndex(1);
    Label41 = label(this, "Label41", QStringLiteral("по"), 338, 14, 24);
    ComboBox3 = new kv::ComboBox(this, "ComboBox3", kv::ComboStyle::DropDownList);
    ComboBox3->setBounds(364, 10, 50, 24);
    ComboBox3->setItems(numbers(30));
    ComboBox3->setItemIndex(29);
    ComboBox4 = new kv::ComboBox(this, "ComboBox4", kv::ComboStyle::DropDownList);
    ComboBox4->setBounds(420, 10, 100, 24);
    ComboBox4->setItems({"январь", "февраль", "март", "апрель", "май"});
    ComboBox4->setItemIndex(3);
    CheckBox1 = new kv::CheckBox(this, "CheckBox1", QStringLiteral("високосный год"));
    CheckBox1->setBounds(536, 12, 130, 20);
    Label44 = label(this, "Label44", QString(), 680, 14, 100);
    Label44->setBold(true);

    // Heating group.
    GroupBox1 = new kv::GroupBox(this, "GroupBox1", QStringLiteral("Отопление"));
    GroupBox1->setBounds(8, 44, 352, 560);
    label(GroupBox1, "Label47", QStringLiteral("Дни"), 88, 38, 34);
    label(GroupBox1, "Label48", QStringLiteral("Потребление Гкал"), 126, 22, 100, 36)->setWordWrap(true);
    label(GroupBox1, "Label49", QStringLiteral("Средняя тем-ра"), 236, 22, 100, 36)->setWordWrap(true);
    const char* dayNames[9] = {"Label64", "Label65", "Label66", "Label67", "Label68",
                               "Label59", "Label60", "Label61", "Label63"};
    std::array<kv::Label*, 9> days{};
    std::array<kv::Edit*, 9> cons{};
    std::array<kv::Edit*, 9> temps{};
    for (int i = 0; i < 9; ++i) {
        const int y = 62 + i * 26;
        label(GroupBox1, kv::numbered("Label", 80 + i).toLatin1().constData(), kSeasonMonths[i], 8, y + 2, 78);
        days[i] = label(GroupBox1, dayNames[i], QString(), 90, y + 2, 30);
        cons[i] = edit(GroupBox1, kv::numbered("Edit", i + 1), 126, y, 90);
        temps[i] = edit(GroupBox1, kv::numbered("Edit", i + 10), 236, y, 80);
    }
    Label64 = days[0]; Label65 = days[1]; Label66 = days[2]; Label67 = days[3]; Label68 = days[4];
    Label59 = days[5]; Label60 = days[6]; Label61 = days[7]; Label63 = days[8];
    Edit1 = cons[0]; Edit2 = cons[1]; Edit3 = cons[2]; Edit4 = cons[3]; Edit5 = cons[4];
    Edit6 = cons[5]; Edit7 = cons[6]; Edit8 = cons[7]; Edit9 = cons[8];
    Edit10 = temps[0]; Edit11 = temps[1]; Edit12 = temps[2]; Edit13 = temps[3]; Edit14 = temps[4];
    Edit15 = temps[5]; Edit16 = temps[6]; Edit17 = temps[7]; Edit18 = temps[8];
    label(GroupBox1, "Label50", QStringLiteral("Расчетно-максимальная нагрузка, Гкал/ч *"), 8, 302, 330);
    Edit19 = edit(GroupBox1, "Edit19", 8, 322, 100);
    label(GroupBox1, "Label51", QStringLiteral("Уд. отопительная хар-ка, ккал/ч м2 С"), 8, 352, 330);
    Edit87 = edit(GroupBox1, "Edit87", 8, 372, 100);
    Button2 = new kv::Button(GroupBox1, "Button2", QStringLiteral("Выбор средних температур по месяцам"));
    Button2->setBounds(8, 410, 334, 28);
    Button7 = new kv::Button(GroupBox1, "Button7", QStringLiteral("Расчет и анализ"));
    Button7->setBounds(8, 450, 334, 28);
    Button4 = new kv::Button(GroupBox1, "Button4", QStringLiteral("Сохранить"));
    Button4->setBounds(8, 490, 334, 28);
    Button5 = new kv::Button(GroupBox1, "Button5", QStringLiteral("опр дни мес"));
    Button5->hide();
    Button6 = new kv::Button(GroupBox1, "Button6", QStringLiteral("опр ср тем"));
    Button6->hide();
    ComboBox6 = new kv::ComboBox(GroupBox1, "ComboBox6", kv::ComboStyle::DropDownList);
    ComboBox6->hide();
    Label76 = label(GroupBox1, "Label76", QString(), 8, 520, 100);
    Label76->hide();

    // Ventilation group.
    GroupBox2 = new kv::GroupBox(this, "GroupBox2", QStringLiteral("Вентиляция"));
    GroupBox2->setBounds(368, 44, 430, 560);
    label(GroupBox2, "Label52", QStringLiteral("Производительность по воздуху,м3/ч"), 8, 26, 250);
    Edit89 = edit(GroupBox2, "Edit89", 342, 24, 78);
    Edit89->setText(QStringLiteral("0"));
    label(GroupBox2, "Label53", QStringLiteral("Производит. по теплу, Гкал/ч"), 8, 54, 250);
    Edit90 = edit(GroupBox2, "Edit90", 342, 52, 78);
    Edit90->setText(QStringLiteral("0"));
    Panel2 = new kv::Panel(GroupBox2, "Panel2");
    Panel2->setBounds(6, 84, 418, 170);
    Label1 = label(Panel2, "Label1", QStringLiteral("Общее потребление (фактическое)"), 6, 4, 320);
    RadioButton7 = new kv::RadioButton(Panel2, "RadioButton7", QStringLiteral("известнно"));
    RadioButton7->setBounds(6, 28, 110, 20);
    RadioButton7->setChecked(true);
    Edit64 = edit(Panel2, "Edit64", 122, 27, 80);
    Edit64->setText(QStringLiteral("0"));
    Label45 = label(Panel2, "Label45", QStringLiteral("Гкал"), 208, 30, 40);
    RadioButton8 = new kv::RadioButton(Panel2, "RadioButton8", QStringLiteral("не известно"));
    RadioButton8->setBounds(6, 54, 120, 20);
    Panel6 = new kv::Panel(Panel2, "Panel6");
    Panel6->setBounds(4, 78, 410, 88);
    label(Panel6, "Label54", QStringLiteral("Рассчитать по:"), 6, 2, 200);
    RadioButton5 = new kv::RadioButton(Panel6, "RadioButton5", QStringLiteral("количеству часов работы"));
    RadioButton5->setBounds(6, 20, 320, 20);
    RadioButton5->setChecked(true);
    RadioButton6 = new kv::RadioButton(Panel6, "RadioButton6",
                                       QStringLiteral("загруженности в год (%) по отношению к полным суткам"));
    RadioButton6->setBounds(6, 40, 400, 20);
    Edit65 = edit(Panel6, "Edit65", 6, 62, 80);
    Edit65->setText(QStringLiteral("0"));
    Label46 = label(Panel6, "Label46", QStringLiteral("часов"), 92, 65, 60);
    Panel6->hide();
    RadioButton3 = new kv::RadioButton(GroupBox2, "RadioButton3", QStringLiteral("общее потребление"));
    RadioButton3->setChecked(true);
    RadioButton3->hide();
    RadioButton4 = new kv::RadioButton(GroupBox2, "RadioButton4", QStringLiteral("с разб. по месяцам"));
    RadioButton4->hide();
    Panel5 = new kv::Panel(GroupBox2, "Panel5");
    Panel5->hide();
    label(GroupBox2, "Label55", QStringLiteral("Уд. вентиляционная хар-ка, ккал/ч м2 С"), 8, 266, 330);
    Edit86 = edit(GroupBox2, "Edit86", 8, 286, 100);
    label(GroupBox2, "Label56", QStringLiteral("Расчетно-максимальная нагрузка, Гкал/ч *"), 8, 316, 330);
    Edit62 = edit(GroupBox2, "Edit62", 8, 336, 100);
    Button8 = new kv::Button(GroupBox2, "Button8", QStringLiteral("Расчет и анализ"));
    Button8->setBounds(8, 450, 414, 28);
    Button10 = new kv::Button(GroupBox2, "Button10", QStringLiteral("Сохранить"));
    Button10->setBounds(8, 490, 414, 28);
    Label77 = label(this, "Label77", QStringLiteral("Система вентиляции не рассматривается"), 418, 300, 330);
    Label77->setAlignment(Qt::AlignCenter);
    Label77->hide();

    // Hot-water group.
    GroupBox3 = new kv::GroupBox(this, "GroupBox3", QStringLiteral("ГВС"));
    GroupBox3->setBounds(806, 44, 338, 560);
    label(GroupBox3, "Label57", QStringLiteral("факт. тем-ра"), 8, 26, 90);
    Edit84 = edit(GroupBox3, "Edit84", 100, 24, 60);
    label(GroupBox3, "Label58", QStringLiteral("норм. тем-ра"), 176, 26, 90);
    Edit85 = edit(GroupBox3, "Edit85", 270, 24, 60);
    label(GroupBox3, "Label62", QStringLiteral("схема"), 8, 56, 60);
    ComboBox5 = new kv::ComboBox(GroupBox3, "ComboBox5", kv::ComboStyle::DropDownList);
    ComboBox5->setBounds(100, 52, 130, 24);
    ComboBox5->setItems({"открытая", "закрытая"});
    ComboBox5->setItemIndex(0);
    RadioButton1 = new kv::RadioButton(GroupBox3, "RadioButton1", QStringLiteral("Ввод, Гкал"));
    RadioButton1->setBounds(8, 84, 110, 20);
    RadioButton1->setChecked(true);
    RadioButton2 = new kv::RadioButton(GroupBox3, "RadioButton2", QStringLiteral("Ввод, тонн"));
    RadioButton2->setBounds(124, 84, 110, 20);
    CheckBox2 = new kv::CheckBox(GroupBox3, "CheckBox2", QStringLiteral("год"));
    CheckBox2->setBounds(260, 84, 70, 20);

    Panel4 = new kv::Panel(GroupBox3, "Panel4");
    Panel4->setBounds(6, 110, 326, 252);
    label(Panel4, "Label69", QStringLiteral("Фактическое потребление"), 6, 4, 320);
    label(Panel4, "Label70", QStringLiteral("Гкал"), 110, 24, 80);
    label(Panel4, "Label71", QStringLiteral("тонн"), 210, 24, 80);
    for (int i = 0; i < 9; ++i) {
        const int y = 44 + i * 22;
        label(Panel4, kv::numbered("Label", 90 + i).toLatin1().constData(), kSeasonMonths[i], 6, y + 2, 90);
        seasonGcal[i] = edit(Panel4, kv::numbered("Edit", 66 + i), 110, y, 90);
        seasonTonnes[i] = edit(Panel4, kv::numbered("Edit", 75 + i), 210, y, 90);
    }
    Panel3 = new kv::Panel(GroupBox3, "Panel3");
    Panel3->setBounds(6, 110, 326, 318);
    label(Panel3, "Label72", QStringLiteral("Потребление"), 6, 4, 320);
    label(Panel3, "Label73", QStringLiteral("Гкал"), 110, 24, 80);
    label(Panel3, "Label74", QStringLiteral("т/ч"), 210, 24, 80);
    for (int i = 0; i < 12; ++i) {
        const int y = 44 + i * 22;
        label(Panel3, kv::numbered("Label", 100 + i).toLatin1().constData(), kYearMonths[i], 6, y + 2, 90);
        yearGcal[i] = edit(Panel3, kv::numbered("Edit", 29 + i), 110, y, 90);
        yearTonnes[i] = edit(Panel3, kv::numbered("Edit", 41 + i), 210, y, 90);
    }
    Panel3->hide();
    label(GroupBox3, "Label75", QStringLiteral("Максимальная норма потребления, кг/ч"), 8, 426, 320);
    Edit88 = edit(GroupBox3, "Edit88", 8, 444, 100);
    label(GroupBox3, "Label79", QStringLiteral("Расчетно-максимальная нагрузка, Гкал/ч *"), 8, 470, 320);
    Edit63 = edit(GroupBox3, "Edit63", 8, 488, 100);
    Button3 = new kv::Button(GroupBox3, "Button3", QStringLiteral("Расчет и анализ"));
    Button3->setBounds(8, 516, 156, 28);
    Button9 = new kv::Button(GroupBox3, "Button9", QStringLiteral("Сохранить"));
    Button9->setBounds(172, 516, 158, 28);
    Label78 = label(this, "Label78", QStringLiteral("Система ГВС не рассматривается"), 810, 300, 330);
    Label78->setAlignment(Qt::AlignCenter);
    Label78->hide();

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(1052, 8, 90, 28);
    StatusBar1 = new kv::StatusBar(this, "StatusBar1", 1);
    StatusBar1->setPanelText(0, QStringLiteral("* Расчетно-максимальная нагрузка может быть взята из договорных "
                                               "нагрузок: нужна лишь для сравнит. анализа"));
    Query1 = std::make_unique<kv::Query>(DM->database());

    // The monthly hot-water fields and their partners.
    for (int i = 0; i < 9; ++i) {
        const double tc = vvo::coldWaterTemp(kSeasonMonthNumber[i]);
        converters_.push_back({seasonGcal[i], seasonTonnes[i], true, tc});
        converters_.push_back({seasonTonnes[i], seasonGcal[i], false, tc});
    }
    for (int i = 0; i < 12; ++i) {
        const double tc = vvo::coldWaterTemp(i + 1);
        converters_.push_back({yearGcal[i], yearTonnes[i], true, tc});
        converters_.push_back({yearTonnes[i], yearGcal[i], false, tc});
    }
    for (const MonthConverter& c : converters_)
        c.source->OnChange = [this, c] { convertMonth(c); };
    applyInputUnit(true);

    // Key filters: consumption with one comma, temperatures also with one minus;
    // Enter walks down each column and from December back to January.
    for (int i = 0; i < 9; ++i) {
        kv::installNumericFilter(*cons[i], kv::decimalKeys(cons[(i + 1) % 9]));
        kv::installNumericFilter(*temps[i], kv::signedDecimalKeys(temps[(i + 1) % 9]));
    }
    Edit64->OnKeyPress = [this](QChar& key) {
        if (key == QChar('\r')) {
            key = kv::noKey; // Enter is refused here
            return;
        }
        kv::filterNumericKey(*Edit64, key, kv::decimalKeys());
    };

    // The heating group's stored fields. The months before the days, so that a day
    // is shown in the day list of its own month; the leap year before the end day.
    {
        std::vector<kv::StoredField> heating{
            {CheckBox1, "fo9", "Ind", {}, {}},
            {ComboBox2, "fo9", "Mn", "fo0t", "M1"},
            {ComboBox4, "fo9", "Mk", "fo0t", "M2"},
            {ComboBox1, "fo9", "Dn", "fo0t", "D1"},
            {ComboBox3, "fo9", "Dk", "fo0t", "D2"},
        };
        for (int row = 1; row <= 9; ++row)
            heating.push_back({cons[row - 1], "fo9", QStringLiteral("Qf%1").arg(vvo::slotOfRow(row)), "fo0t",
                               QStringLiteral("G%1").arg(row)});
        for (int row = 1; row <= 9; ++row)
            heating.push_back({temps[row - 1], "fo9", QStringLiteral("St%1").arg(vvo::slotOfRow(row)), "fo0t",
                               QStringLiteral("T%1").arg(row)});
        heating.push_back({Edit19, "fo0t", "Rmn", {}, {}});
        heating_ = std::make_unique<kv::StoredFields>(*this, std::move(heating));
    }
    describeInputs();
    // The ventilation group's: the capacities of the units (fo0v, which the
    // ventilation window stores as well) and the ventilation consumption (fo0vm): the
    // total or the hours (or percentage) in the field the choice shows, "не известно"
    // (N2) and "по количеству часов работы" or not (N3).
    ventilation_ = std::make_unique<kv::StoredFields>(*this, std::vector<kv::StoredField>{
        {Edit89, "fo0v", "Qv", {}, {}},
        {Edit90, "fo0v", "Qt", {}, {}},
        {RadioButton8, "fo0vm", "N2", {}, {}},
        {RadioButton6, "fo0vm", "N3", {}, {}},
        {Edit64, "fo0vm", "Qf", {}, {}},
        {Edit65, "fo0vm", "Qf", {}, {}},
        {Edit86, "fo0vm", "Ud", {}, {}},
        {Edit62, "fo0vm", "Qm", {}, {}},
    });
    // The hot-water group's (fo0g): temperatures, norm and load, the scheme, "Ввод,
    // тонн" (N), "год" (G), and the months of the season (P) or the year (G1 …), each
    // shown in Gcal or in tonnes.
    {
        std::vector<kv::StoredField> hotWater{
            {Edit84, "fo0g", "Ft", {}, {}},       {Edit85, "fo0g", "Nt", {}, {}},
            {Edit88, "fo0g", "Sn", {}, {}},       {Edit63, "fo0g", "Rm", {}, {}},
            {ComboBox5, "fo0g", "S", {}, {}},     {RadioButton2, "fo0g", "N", {}, {}},
            {CheckBox2, "fo0g", "G", {}, {}},
        };
        for (const auto* fields : {&seasonGcal, &seasonTonnes})
            for (std::size_t i = 0; i < fields->size(); ++i)
                hotWater.push_back({(*fields)[i], "fo0g", QStringLiteral("P%1").arg(i + 1), {}, {}});
        for (const auto* fields : {&yearGcal, &yearTonnes})
            for (std::size_t i = 0; i < fields->size(); ++i)
                hotWater.push_back({(*fields)[i], "fo0g", QStringLiteral("G%1").arg(i + 1), {}, {}});
        hotWater_ = std::make_unique<kv::StoredFields>(*this, std::move(hotWater));
    }
    // Where another window stores the audited year (the building calculation's save),
    // this window, open for the object, shows what it stored. The figures held for the
    // object (its volume, season and design temperature) follow any save of the rows
    // they come from, the building calculation's as the heating analysis's: the loads
    // shown convert with the object's stored figures, as they do in a window filled
    // after that save.
    holding().whenRowsStored([this](int nom, const QStringList& tables) {
        followStoredFigures(nom, tables);
        for (const char* t : {"fo9", "fo0t"})
            if (tables.contains(QLatin1String(t), Qt::CaseInsensitive)) {
                followStoredHeating(nom);
                return;
            }
    });

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button8->OnClick = [this] { Button8Click(); };
    Button9->OnClick = [this] { Button9Click(); };
    Button10->OnClick = [this] { Button10Click(); };
    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    ComboBox3->OnChange = [this] { ComboBox3Change(); };
    ComboBox4->OnChange = [this] { ComboBox4Change(); };
    ComboBox5->OnChange = [this] { ComboBox5Change(); };
    CheckBox1->OnClick = [this] { CheckBox1Click(); };
    CheckBox2->OnClick = [this] { CheckBox2Click(); };
    Edit19->OnChange = [this] { Edit19Change(); };
    Edit87->OnChange = [this] { Edit87Change(); };
    Edit62->OnChange = [this] { Edit62Change(); };
    Edit86->OnChange = [this] { Edit86Change(); };
    Edit63->OnChange = [this] { Edit63Change(); };
    Edit88->OnChange = [this] { Edit88Change(); };
    Edit85->OnChange = [this] { Edit85Change(); };
    RadioButton1->OnClick = [this] { RadioButton1Click(); };
    RadioButton2->OnClick = [this] { RadioButton2Click(); };
    RadioButton3->OnClick = [this] { RadioButton3Click(); };
    RadioButton4->OnClick = [this] { RadioButton4Click(); };
    RadioButton5->OnClick = [this] { RadioButton5Click(); };
    RadioButton6->OnClick = [this] { RadioButton6Click(); };
    RadioButton7->OnClick = [this] { RadioButton7Click(); };
    RadioButton8->OnClick = [this] { RadioButton8Click(); };

    // What the window holds after its object was deleted is no object's: it is
    // neither stored nor handed to a calculation, until the systems window fills it
    // again for the object chosen then.
    holding().whenObjectGone([this](int) { objectGone_ = true; });
    for (kv::Button* b : {Button4, Button10, Button9, Button7, Button8, Button3}) {
        b->OnClick = [this, click = b->OnClick] {
            if (objectGone_) {
                kv::messages().showMessage(kObjectGone);
                return;
            }
            click();
        };
    }
}

TForm55::~TForm55() = default;

const QString TForm55::kObjectGone =
    QStringLiteral("Данные окна введены для удаленного объекта и не сохраняются\r"
                   "Выберите объект в списке и откройте окно заново");

void TForm55::describeInputs()
{
    // Each field that is stored is read against the domain of its stored field.
    const auto add = [this](kv::Edit* e, const QString& caption, const char* table = nullptr, const QString& field = {}) {
        inputs_[e] = {caption, table, field, std::nullopt};
        e->setInputCaption(caption);
    };
    const std::array<kv::Edit*, 9> cons = consumptionFields();
    const std::array<kv::Edit*, 9> temps = temperatureFields();
    // A heating field is read against its field of the heating-analysis row.
    const auto analysisField = [this](const kv::Edit* e) {
        const kv::StoredField& f = heating_->fields().at(heating_->indexOf(e));
        return f.alsoTable == QLatin1String("fo0t") ? f.alsoField : f.field;
    };
    for (int i = 0; i < 9; ++i) {
        const QString month = kSeasonMonths[i].toLower();
        const QString n = QString::number(i + 1);
        add(cons[i], QStringLiteral("Потребление Гкал (%1)").arg(month), "fo0t", analysisField(cons[i]));
        add(temps[i], QStringLiteral("Средняя тем-ра (%1)").arg(month), "fo0t", analysisField(temps[i]));
        add(seasonGcal[i], QStringLiteral("ГВС, Гкал (%1)").arg(month), "fo0g", QStringLiteral("P") + n);
        add(seasonTonnes[i], QStringLiteral("ГВС, тонн (%1)").arg(month), "fo0g", QStringLiteral("P") + n);
    }
    for (int i = 0; i < 12; ++i) {
        const QString month = kYearMonths[i].toLower();
        const QString n = QString::number(i + 1);
        add(yearGcal[i], QStringLiteral("ГВС, Гкал (%1)").arg(month), "fo0g", QStringLiteral("G") + n);
        add(yearTonnes[i], QStringLiteral("ГВС, т/ч (%1)").arg(month), "fo0g", QStringLiteral("G") + n);
    }
    add(Edit19, QStringLiteral("Расчетно-максимальная нагрузка отопления, Гкал/ч"), "fo0t", analysisField(Edit19));
    add(Edit87, QStringLiteral("Уд. отопительная хар-ка, ккал/ч м2 С"));
    add(Edit89, QStringLiteral("Производительность по воздуху,м3/ч"), "fo0v", QStringLiteral("Qv"));
    add(Edit90, QStringLiteral("Производит. по теплу, Гкал/ч"), "fo0v", QStringLiteral("Qt"));
    add(Edit64, QStringLiteral("Общее потребление (фактическое), Гкал"), "fo0vm", QStringLiteral("Qf"));
    add(Edit65, QStringLiteral("Общее потребление (часов или %)"), "fo0vm", QStringLiteral("Qf"));
    add(Edit86, QStringLiteral("Уд. вентиляционная хар-ка, ккал/ч м2 С"), "fo0vm", QStringLiteral("Ud"));
    add(Edit62, QStringLiteral("Расчетно-максимальная нагрузка вентиляции, Гкал/ч"), "fo0vm", QStringLiteral("Qm"));
    add(Edit84, QStringLiteral("факт. тем-ра"), "fo0g", QStringLiteral("Ft"));
    add(Edit85, QStringLiteral("норм. тем-ра"), "fo0g", QStringLiteral("Nt"));
    add(Edit88, QStringLiteral("Максимальная норма потребления, кг/ч"), "fo0g", QStringLiteral("Sn"));
    add(Edit63, QStringLiteral("Расчетно-максимальная нагрузка ГВС, Гкал/ч"), "fo0g", QStringLiteral("Rm"));
}

QString TForm55::inputCaption(const kv::Edit& e) const
{
    const auto it = inputs_.find(&e);
    return it != inputs_.end() ? it->second.caption : kv::captionOf(e);
}

kv::Limits TForm55::inputLimits(const kv::Edit& e) const
{
    const auto it = inputs_.find(&e);
    if (it == inputs_.end() || !it->second.table)
        return kv::quantityLimits(kv::Quantity::Amount);
    const InputInfo& in = it->second;
    if (!in.limits)
        in.limits = kv::rules::limits(QString::fromLatin1(in.table), in.field);
    return *in.limits;
}

double TForm55::inputValue(const kv::Edit& e) const
{
    return kv::inputToFloat(inputCaption(e), e.text(), inputLimits(e));
}

void TForm55::showStored(kv::Edit& e, const QString& stored)
{
    if (stored.trimmed().isEmpty() || kv::storedFloat(stored, inputLimits(e))) {
        e.setText(stored);
        return;
    }
    e.setText(QString());
    kv::messages().showMessage(kv::storedValueRefusal(inputCaption(e)));
}

std::array<kv::Edit*, 9> TForm55::consumptionFields() const
{
    return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9};
}

std::array<kv::Edit*, 9> TForm55::temperatureFields() const
{
    return {Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18};
}

std::array<kv::Label*, 9> TForm55::dayLabels() const
{
    return {Label64, Label65, Label66, Label67, Label68, Label59, Label60, Label61, Label63};
}

void TForm55::Button1Click()
{
    if (mayLeave())
        close();
}

bool TForm55::mayLeave()
{
    // Typed data are never lost without a word: leaving with a group changed and not
    // saved asks whether to save it, as the wizard asks for the object's data.
    const std::vector<Group> unsaved = unsavedGroups();
    return kv::mayLeave(groupNames(unsaved), [&] { return saveGroups(unsaved); });
}

kv::StoredFields& TForm55::groupFields(Group group) const
{
    switch (group) {
    case Group::Heating:
        break;
    case Group::Ventilation:
        return *ventilation_;
    case Group::HotWater:
        return *hotWater_;
    }
    return *heating_;
}

bool TForm55::typedSinceStored(const kv::Edit& e) const
{
    const std::size_t i = ventilation_->indexOf(&e);
    return i < ventilation_->fields().size() && ventilation_->typed(i);
}

void TForm55::showStoredCapacities(const QString& air, const QString& heat)
{
    // Stored by the other window after this one was filled: the object has these now,
    // and this window's own "Сохранить" would otherwise write back what it showed before.
    Edit89->setText(air);
    Edit90->setText(heat);
    const auto value = [](const QString& text) {
        double v = 0;
        return text.trimmed().isEmpty() ? QVariant() : kv::tryStrToFloat(text, v) ? QVariant(v) : QVariant(text);
    };
    ventilation_->markStored(ventilation_->indexOf(Edit89), value(air));
    ventilation_->markStored(ventilation_->indexOf(Edit90), value(heat));
}

void TForm55::showDesignLoad(const QString& load)
{
    const std::size_t at = heating_->indexOf(Edit19);
    const bool typedHere = heating_->typed(at);
    Edit19->setText(load);
    if (!typedHere)
        heating_->markShown(at);
}

void TForm55::markSaved()
{
    objectGone_ = false; // filled for the object chosen now
    for (Group g : {Group::Heating, Group::Ventilation, Group::HotWater})
        markSaved(g);
}

void TForm55::markSaved(Group group)
{
    groupFields(group).remember(objectRowReader());
}

QVariant TForm55::heatingValue(const kv::StoredField& f) const
{
    if (f.control == CheckBox1)
        return CheckBox1->checked() ? 1 : 0;
    for (const kv::ComboBox* c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
        if (f.control == c)
            return c->itemIndex();
    return inputValue(*static_cast<const kv::Edit*>(f.control));
}

void TForm55::showStoredHeating(const QString& table)
{
    kv::Table* t = DM->table(table);
    if (!t || !locateObjectRow(*t))
        return;
    const kv::StoredFields::Read stored = objectRowReader();
    for (const kv::StoredField& f : heating_->fields())
        if (f.table.compare(table, Qt::CaseInsensitive) == 0)
            showHeatingValue(f, stored(f));
}

void TForm55::showHeatingValue(const kv::StoredField& f, const QVariant& stored)
{
    if (f.control == CheckBox1) {
        CheckBox1->setChecked(stored.toInt() == 1);
        return;
    }
    const std::array<kv::ComboBox*, 4> period{ComboBox1, ComboBox2, ComboBox3, ComboBox4};
    if (std::find(period.begin(), period.end(), f.control) != period.end()) {
        std::array<int, 4> at{};
        for (std::size_t i = 0; i < 4; ++i)
            at[i] = period[i] == f.control ? stored.toInt() : period[i]->itemIndex();
        setPeriod(at[0], at[1], at[2], at[3]);
        return;
    }
    auto* e = static_cast<kv::Edit*>(f.control);
    showStored(*e, kv::StoredFields::text(stored));
    if (e == Edit19)
        characteristicFollowsLoad();
}

void TForm55::holdSystemFigures(const SystemFigures& figures)
{
    figures_ = figures;
    figuresFor_ = objects::subject();
}

TForm55::SystemFigures* TForm55::selectedObjectFigures()
{
    if (figuresFor_.isEmpty() || figuresFor_ != objects::subject())
        return nullptr;
    return &figures_;
}

void TForm55::followStoredFigures(int nom, const QStringList& tables)
{
    TDM& dm = *DM;
    if (dm.main->isEmpty() || dm.mainNom->asInteger() != nom)
        return;
    SystemFigures* held = selectedObjectFigures();
    if (!held)
        return;
    // Each figure as the systems door takes it from the row stored now: a field holding
    // nothing is 0, one no building can have keeps the figure held.
    const auto take = [](kv::Field* f, kv::Quantity q, double& figure) {
        if (f->isNull())
            figure = 0;
        else if (const std::optional<double> v = kv::storedFloat(f->asString(), q))
            figure = *v;
    };
    const auto stored = [&tables](kv::Table& t) {
        return tables.contains(t.name(), Qt::CaseInsensitive) && locateObjectRow(t);
    };
    SystemFigures figures = *held;
    if (stored(*dm.fo6))
        take(dm.fo6Vol, kv::Quantity::Amount, figures.volume);
    if (stored(*dm.fo4)) {
        take(dm.fo4Ndn, kv::Quantity::Amount, figures.seasonDays);
        figures.seasonWorkDays = kv::roundExt(vvo::workDays(figures.seasonDays), 0);
        take(dm.fo4Tsr, kv::Quantity::Temperature, figures.seasonMeanTemp);
    }
    if (stored(*dm.fo9))
        take(dm.fo9Rtn, kv::Quantity::Temperature, figures.designTemp);
    if (figures.volume == held->volume && figures.seasonDays == held->seasonDays
        && figures.seasonMeanTemp == held->seasonMeanTemp && figures.designTemp == held->designTemp)
        return;
    *held = figures;
    // Shown for the object: what was given stays and the other load follows it at the
    // stored figures, as the heating analysis's save makes it.
    if (!visible() || objectGone_ || (!owner().isEmpty() && owner() != objects::subject()))
        return;
    if (heatingLoadGiven) {
        // Quietly, so that a focused characteristic does not convert the kept load back.
        kv::changeQuietly(*Edit87, [this] { characteristicFollowsLoad(); });
        return;
    }
    const std::optional<double> q = kv::storedFloat(Edit87->text(), inputLimits(*Edit87));
    const std::optional<double> tv = objectIndoorTemp();
    if (!q || !tv)
        return;
    if (const auto r = finite(vvo::loadFromSpecific(*q, figures.volume, *tv, figures.designTemp))) {
        kv::changeQuietly(*Edit19, [this, &r] { showDesignLoad(kv::floatToStr(kv::roundDbl3(*r))); });
    }
}

void TForm55::followStoredHeating(int nom)
{
    // Open for that object, filled from its rows; a window of a deleted object or of
    // another object takes nothing in.
    if (!visible() || objectGone_ || DM->main->isEmpty() || DM->mainNom->asInteger() != nom
        || (!owner().isEmpty() && owner() != objects::subject()))
        return;
    const std::array<const kv::Control*, 5> period{CheckBox1, ComboBox1, ComboBox2, ComboBox3, ComboBox4};
    const auto inPeriod = [&period](const kv::Control* c) {
        return std::find(period.begin(), period.end(), c) != period.end();
    };
    const kv::StoredFields::Read stored = objectRowReader();
    bool periodShown = false;
    heating_->follow(stored, [&](std::size_t i, const QVariant& v) {
        const kv::StoredField& f = heating_->fields().at(i);
        periodShown = periodShown || inPeriod(f.control);
        showHeatingValue(f, v);
    });
    if (!periodShown)
        return;
    // A day list rebuilt for a month shown may have moved its day to the one stored
    // with it: that is no typing either.
    for (std::size_t i = 0; i < heating_->fields().size(); ++i) {
        const kv::StoredField& f = heating_->fields()[i];
        if (inPeriod(f.control) && heating_->typed(i) && kv::StoredFields::same(heatingValue(f), stored(f)))
            heating_->markShown(i);
    }
    Button5Click();
}

bool TForm55::unsaved(Group group) const
{
    const std::vector<Group> groups = unsavedGroups();
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

std::vector<TForm55::Group> TForm55::unsavedGroups() const
{
    std::vector<Group> out;
    for (Group g : {Group::Heating, Group::Ventilation, Group::HotWater}) {
        // A system the analysis leaves out shows no group and stores nothing here.
        if ((g == Group::Ventilation && !GroupBox2->visible()) || (g == Group::HotWater && !GroupBox3->visible()))
            continue;
        // A window the systems window never filled holds no object's data.
        if (groupFields(g).changed())
            out.push_back(g);
    }
    return out;
}

QStringList TForm55::groupNames(const std::vector<Group>& groups)
{
    QStringList names;
    for (Group g : groups)
        names << (g == Group::Heating ? QStringLiteral("отопление")
                  : g == Group::Ventilation ? QStringLiteral("вентиляция")
                                            : QStringLiteral("ГВС"));
    return names;
}

bool TForm55::saveGroups(const std::vector<Group>& groups)
{
    const auto has = [&groups](Group g) { return std::find(groups.begin(), groups.end(), g) != groups.end(); };
    // The units' capacities are kept with the ventilation calculation's inputs: an
    // object without them stored cannot keep the capacities typed here. Said once,
    // before anything is saved, and the window stays with everything typed.
    if (has(Group::Ventilation) && capacitiesWaitForCalculation()) {
        kv::messages().showMessage(
            QStringLiteral("Производительность вентустановок по воздуху и теплу хранится с исходными данными "
                           "расчета системы вентиляции, а у объекта их еще нет.\rНажмите «Расчет и анализ» в группе "
                           "«Вентиляция», в окне расчета — «Сохранить», затем снова «Выход».\r"
                           "Ничего не сохранено, введенные данные остались в окне."));
        return false;
    }
    // Each group stored as its own "Сохранить" stores it; one message says so.
    for (Group g : groups) {
        switch (g) {
        case Group::Heating:
            program().form60().save();
            break;
        case Group::Ventilation:
            saveVentilation();
            break;
        case Group::HotWater:
            saveHotWater();
            break;
        }
    }
    kv::messages().showMessage(
        QStringLiteral("Исходные данные (%1) сохранены").arg(groupNames(groups).join(QStringLiteral(", "))));
    return true;
}

void TForm55::Button2Click()
{
    program().form56().show();
}

void TForm55::Button3Click()
{
    // The hot-water window reads this group's fields and mirrors its scheme back here;
    // a field is checked as it is read, so a value no building has stops the step
    // that reads it, naming the field here.
    TForm59& hws = program().form59();
    hws.setInputLink({[this](int n) -> QString {
                          if (n == 63)
                              return checkedText(*Edit63);
                          if (n == 88)
                              return checkedText(*Edit88);
                          if (n == 85)
                              return checkedText(*Edit85);
                          if (n >= 29 && n <= 40)
                              return checkedText(*yearGcal[static_cast<std::size_t>(n - 29)]);
                          if (n >= 41 && n <= 52)
                              return checkedText(*yearTonnes[static_cast<std::size_t>(n - 41)]);
                          if (n >= 66 && n <= 74)
                              return checkedText(*seasonGcal[static_cast<std::size_t>(n - 66)]);
                          if (n >= 75 && n <= 83)
                              return checkedText(*seasonTonnes[static_cast<std::size_t>(n - 75)]);
                          return QString();
                      },
                      [this] { return CheckBox2->checked(); }, [this] { return ComboBox5->itemIndex(); },
                      [this](int scheme) {
                          ComboBox5->setItemIndex(scheme);
                          ComboBox5Change();
                      }});
    hws.openForObject();
}

void TForm55::Button4Click()
{
    program().form60().show();
}

void TForm55::Button5Click()
{
    vvo::Period p;
    p.startDay = qMax(1, ComboBox1->itemIndex() + 1);
    p.startMonth = ComboBox2->itemIndex();
    p.endDay = qMax(1, ComboBox3->itemIndex() + 1);
    p.endMonth = ComboBox4->itemIndex();
    p.leapYear = CheckBox1->checked();
    const std::array<double, 9> days = vvo::monthDays(p);

    // The audited year's period, this window's own: the building calculation of the
    // object counts its monthly step's period, which may be another.
    ProgramValues& v = pv();
    for (int slot = 1; slot <= 9; ++slot)
        v.auditedMonthDaysInPeriod[slot] = days[slot - 1];
    v.auditedPeriodDays = vvo::periodDays(days);
    Label44->setCaption(kv::floatToStr(v.auditedPeriodDays) + QStringLiteral(" дней"));
    const std::array<kv::Label*, 9> labels = dayLabels();
    for (int row = 1; row <= 9; ++row)
        labels[row - 1]->setCaption(kv::floatToStr(days[vvo::slotOfRow(row) - 1]));
    if (OnPeriodChanged)
        OnPeriodChanged();

    // Every consumer of the mean-heat-flow method uses the days of this period.
    kv::Table& gvsd = *DM->gvsd;
    gvsd.first(); // reads the object's rows afresh
    if (gvsd.eof())
        return;
    kv::Transaction transaction(DM->database());
    for (; !gvsd.eof(); gvsd.next()) {
        gvsd.edit();
        DM->gvsdKdn->setFloat(v.auditedPeriodDays);
        gvsd.post();
    }
    transaction.commit();
}

std::optional<double> TForm55::periodMeanTemperature()
{
    if (Edit10->text().isEmpty()) {
        kv::messages().showMessage(kNotAllData);
        return std::nullopt;
    }
    std::array<double, 9> days{};
    std::array<double, 9> temps{};
    const std::array<kv::Label*, 9> labels = dayLabels();
    const std::array<kv::Edit*, 9> fields = temperatureFields();
    for (int i = 0; i < 9; ++i) {
        days[i] = kv::strToFloat(labels[i]->caption());
        temps[i] = inputValue(*fields[i]);
    }
    const std::optional<double> mean = vvo::periodMeanTemp(days, temps);
    if (!mean) {
        kv::messages().showMessage(kNotAllData);
        return std::nullopt;
    }
    return kv::roundDbl1(*mean);
}

void TForm55::Button6Click()
{
    const std::optional<double> mean = periodMeanTemperature();
    if (mean)
        program().form58().Edit25->setText(kv::floatToStr(*mean));
}

void TForm55::Button7Click()
{
    TDM& dm = *DM;
    TForm57& f = program().form57();
    Query1->close();
    Query1->clearSql();
    Query1->addSql("select distinct res");
    Query1->addSql("FROM \":ZBQ:kll.db\"");
    Query1->open();
    QStringList regions;
    for (Query1->first(); !Query1->eof(); Query1->next())
        regions << Query1->asString("res");
    f.ComboBox1->setItems(regions);
    if (!regions.isEmpty())
        f.ComboBox1->setItemIndex(0);

    const QString settlement = locateObjectRow(*dm.fo2) ? dm.fo2Klz->asString() : QString();
    const int r = locateSettlement(settlement) ? regions.lastIndexOf(dm.klres->asString()) : -1;
    f.ComboBox1->setItemIndex(qMax(0, r));
    f.ComboBox1Change();
    // A settlement missing from the region's list leaves its first one.
    const int s = f.ComboBox2->items().lastIndexOf(settlement);
    if (s >= 0) {
        f.ComboBox2->setItemIndex(s);
        f.ComboBox2Change();
    }

    // The object's own values over the catalog's.
    const bool ownFo9 = locateObjectRow(*dm.fo9);
    const bool ownFo4 = locateObjectRow(*dm.fo4);
    const bool ownFo6 = locateObjectRow(*dm.fo6);
    const bool ownFo2 = locateObjectRow(*dm.fo2);
    const QString rtn = ownFo9 ? dm.fo9Rtn->asString() : QString();
    f.Edit1->setText(ownFo9 && rtn != QStringLiteral("0") ? rtn : dm.kltxp92->asString());
    f.Edit2->setText(ownFo4 ? dm.fo4Tsr->asString() : dm.klts8->asString());
    f.Edit3->setText(dm.klgod->asString());
    f.Edit4->setText(ownFo2 ? dm.fo2Tvn->asString() : QString());
    const QString days = ownFo4 ? dm.fo4Ndn->asString() : dm.klpr8->asString();
    f.Edit5->setText(days);
    // A stored number of days no season has gives no work days (and no INF).
    if (const std::optional<double> n = kv::storedFloat(days.isEmpty() ? QStringLiteral("0") : days,
                                                        kv::Quantity::Amount))
        f.Edit6->setText(kv::floatToStr(kv::roundDbl(vvo::workDays(*n), 0)));
    else
        f.Edit6->setText(QString());
    if (ownFo6)
        f.Edit7->setText(dm.fo6Vol->asString());
    // What the window shows now is the object's own (or the catalog's): only what is
    // changed after this is asked about on leaving.
    f.markSaved();
    f.show();
}

void TForm55::Button8Click()
{
    TDM& dm = *DM;
    ProgramValues& v = pv();
    TForm58& f = program().form58();
    // What is handed to the ventilation window is checked before it is filled.
    const QString airText = checkedText(*Edit89);
    const QString heatText = checkedText(*Edit90);
    const QString specificText = checkedText(*Edit86);
    const QString knownUse = RadioButton7->checked() ? checkedText(*Edit64) : QString();
    const double qt = RadioButton8->checked() ? inputValue(*Edit90) : 0;
    const double x = RadioButton8->checked() ? inputValue(*Edit65) : 0;
    // The period's mean temperature is read from the nine rows further on.
    if (!Edit10->text().isEmpty())
        for (kv::Edit* e : temperatureFields())
            inputValue(*e);
    // The units' capacities are stored in the ventilation window's row and shown here
    // too: handed over when typed here since this window was filled or they were last
    // stored, otherwise the window shows its row's own.
    const bool airTyped = typedSinceStored(*Edit89);
    const bool heatTyped = typedSinceStored(*Edit90);
    // A window still open keeps what was typed in it and not saved, but for what this
    // window hands over anew: the period's mean temperature and days, the heat used,
    // and capacities typed here.
    std::vector<const kv::Edit*> handedAnew{f.Edit25, f.Edit21, f.Edit27};
    if (airTyped)
        handedAnew.push_back(f.Edit11);
    if (heatTyped)
        handedAnew.push_back(f.Edit12);
    const TForm58::Typed typed = f.typedSinceFilled(handedAnew);
    // While the window is filled its building type must not look q_v up; back to 0
    // however the filling ends.
    struct Filling {
        Filling() { pv().ventOpenedFromInput = 1; }
        ~Filling() { pv().ventOpenedFromInput = 0; }
    } filling;
    Query1->close();
    Query1->clearSql();
    Query1->addSql("select distinct tip");
    Query1->addSql("FROM \":ZBQ:ud.db\"");
    Query1->addSql("where vn<>0");
    Query1->open();
    QStringList types;
    for (Query1->first(); !Query1->eof(); Query1->next())
        types << Query1->asString("tip");
    f.ComboBox1->setItems(types);
    f.ComboBox1->setItemIndex(0);

    // The days of the period and its working days as the object's period gives them:
    // each falls back on the stored period by its own value. The days are those of the
    // period this window shows now, not a copy taken when the object was loaded.
    const SystemFigures& own = figures_;
    const auto periodDays = [&dm, &v, &own] {
        if (own.seasonDays == 0 && locateObjectRow(*dm.fo4))
            return dm.fo4Ndn->asString();
        return kv::floatToStr(v.auditedPeriodDays);
    };
    const auto periodWorkDays = [&dm, &own] {
        if (own.seasonWorkDays == 0 && locateObjectRow(*dm.fo4))
            return kv::floatToStr(kv::roundDbl(vvo::workDays(dm.fo4Ndn->asFloat()), 0));
        return kv::floatToStr(own.seasonWorkDays);
    };
    const bool stored = locateObjectRow(*dm.fo0v);
    std::optional<double> storedIndoor;
    if (stored) {
        f.ComboBox2->setItemIndex(dm.fo0vTg->asInteger());
        f.ComboBox1->setItemIndex(dm.fo0vTip->asInteger());
        f.ComboBox3->setItemIndex(dm.fo0vHar->asInteger());
        f.ComboBox4->setItemIndex(dm.fo0vRas->asInteger());
        const std::pair<kv::Edit*, kv::Field*> fields[] = {
            {f.Edit1, dm.fo0vTv},  {f.Edit25, dm.fo0vTs}, {f.Edit2, dm.fo0vTr},  {f.Edit3, dm.fo0vV},
            {f.Edit4, dm.fo0vSp},  {f.Edit5, dm.fo0vSl},  {f.Edit6, dm.fo0vHp},  {f.Edit7, dm.fo0vUd},
            {f.Edit27, dm.fo0vQf}, {f.Edit8, dm.fo0vKv},  {f.Edit9, dm.fo0vKp},  {f.Edit10, dm.fo0vKs},
            {f.Edit21, dm.fo0vKd}, {f.Edit22, dm.fo0vKr}, {f.Edit23, dm.fo0vKc}};
        for (const auto& [edit, field] : fields)
            edit->setText(field->asString());
        f.Edit11->setText(airTyped ? airText : dm.fo0vQv->asString());
        f.Edit12->setText(heatTyped ? heatText : dm.fo0vQt->asString());
        // The days of the heating period are this window's, as the period stands now:
        // the stored row's copy may be of a period changed since.
        if (v.auditedPeriodDays > 0)
            f.Edit21->setText(kv::floatToStr(v.auditedPeriodDays));
        // A row stored without its days (by an earlier edition of the program) takes the
        // object's: "Сохранить" never stores a row without them.
        if (f.Edit21->text().trimmed().isEmpty())
            f.Edit21->setText(periodDays());
        if (f.Edit22->text().trimmed().isEmpty())
            f.Edit22->setText(periodWorkDays());
        if (!dm.fo0vTv->isNull())
            storedIndoor = dm.fo0vTv->asFloat();
    } else {
        // An object without a stored row starts from empty inputs, not from the last
        // object's areas, people and hours.
        f.clearObjectInputs();
        f.Edit11->setText(airText);
        f.Edit12->setText(heatText);
        f.Edit1->setText(locateObjectRow(*dm.fo2) ? dm.fo2Tvn->asString() : QString());
        if (own.designTempVent == 0)
            f.Edit2->setText(QStringLiteral("-25"));
        else
            f.Edit2->setText(kv::floatToStr(own.designTempVent));
        if (own.volume == 0)
            f.Edit3->setText(locateObjectRow(*dm.fo6) ? dm.fo6Vol->asString() : QString());
        else
            f.Edit3->setText(kv::floatToStr(own.volume));
        f.Edit21->setText(periodDays());
        f.Edit22->setText(periodWorkDays());
    }
    Button6Click();
    // q_v is the ventilation window's own: its stored row's, and this window's only
    // where the row has none. Opening writes nothing back here (see
    // TForm58::handQvToInput).
    if (!(stored && !f.Edit7->text().trimmed().isEmpty()) && specificText != f.Edit7->text())
        f.Edit7->setText(specificText);
    if (RadioButton8->checked()) {
        const std::optional<double> indoor = storedIndoor ? storedIndoor : objectIndoorTemp();
        kv::CalcInputs inputs;
        const double t = inputs.add(QStringLiteral("Температура внутреннего воздуха"), indoor.value_or(0));
        const double mean = inputs.read(QStringLiteral("Средняя тем-ра отопительного периода"), f.Edit25->text());
        inputs.add(inputCaption(*Edit90), qt);
        inputs.add(inputCaption(*Edit65), x);
        if (t + 25 == 0)
            throw ProgramError(QStringLiteral("Расчет не возможен\rТемпература внутреннего воздуха равна -25 °С"));
        const double used = inputs.check(RadioButton5->checked()
                                ? (t - mean) * qt / (t + 25) * x
                                : (t - mean) * qt / (t + 25) / 100 * 24 * vvo::workDays(v.auditedPeriodDays) * x);
        f.Edit27->setText(kv::floatToStr(kv::roundDbl1(used)));
    } else {
        f.Edit27->setText(knownUse);
    }
    f.markSaved();
    f.putBackTyped(typed);
    v.ventOpenedFromInput = 0;
    f.lockGivenInputs();
    f.show();
}

void TForm55::rebuildDayList(kv::ComboBox& list, int count)
{
    const int index = list.itemIndex();
    list.setItems(numbers(count));
    list.setItemIndex(qMin(index, count - 1));
}

void TForm55::ComboBox1Change()
{
    Button5Click();
}

void TForm55::ComboBox2Change()
{
    rebuildDayList(*ComboBox1, vvo::startDayCount(ComboBox2->itemIndex()));
    Button5Click();
}

void TForm55::ComboBox3Change()
{
    Button5Click();
}

void TForm55::ComboBox4Change()
{
    rebuildDayList(*ComboBox3, vvo::endDayCount(ComboBox4->itemIndex(), CheckBox1->checked()));
    Button5Click();
}

void TForm55::CheckBox1Click()
{
    ComboBox4Change();
    Button5Click();
}

void TForm55::setPeriod(int startDay, int startMonth, int endDay, int endMonth)
{
    startMonth = qBound(0, startMonth, 3);
    endMonth = qBound(0, endMonth, 4);
    ComboBox2->setItemIndex(startMonth);
    ComboBox4->setItemIndex(endMonth);
    const int startCount = vvo::startDayCount(startMonth);
    const int endCount = vvo::endDayCount(endMonth, CheckBox1->checked());
    ComboBox1->setItems(numbers(startCount));
    ComboBox1->setItemIndex(qBound(0, startDay, startCount - 1));
    ComboBox3->setItems(numbers(endCount));
    ComboBox3->setItemIndex(qBound(0, endDay, endCount - 1));
}

// Converters: each acts only while its own field has the focus, so the partner it
// writes does not convert back. A divisor of zero leaves the partner as it is.
// What a converter reads is checked as typed (a text that is no number or a value
// no building has is refused with its message); while the systems window fills
// this one, a field that holds no usable number leaves the partner as it is, so
// opening the window never stops on it.

std::optional<double> TForm55::converterValue(const kv::Edit& e) const
{
    // While the systems window fills this one (ventOpenedFromInput), nothing is typed.
    if (pv().ventOpenedFromInput == 0)
        return inputValue(e);
    return kv::storedFloat(e.text(), inputLimits(e));
}

QString TForm55::checkedText(const kv::Edit& e) const
{
    if (!e.text().trimmed().isEmpty())
        inputValue(e);
    return e.text();
}

void TForm55::Edit19Change()
{
    if (!Edit19->focused() || Edit19->text().isEmpty())
        return;
    const std::optional<double> q = converterValue(*Edit19);
    characteristicFromLoad(q);
}

void TForm55::characteristicFollowsLoad()
{
    if (Edit19->text().isEmpty())
        return;
    // A stored load: one that no field can hold converts nothing.
    characteristicFromLoad(kv::storedFloat(Edit19->text(), inputLimits(*Edit19)));
}

void TForm55::characteristicFromLoad(std::optional<double> q)
{
    const std::optional<double> tv = objectIndoorTemp();
    if (!q || !tv)
        return;
    heatingLoadGiven = true;
    if (const auto r = finite(vvo::specificFromLoad(*q, figures_.volume, *tv, figures_.designTemp)))
        Edit87->setText(kv::floatToStr(kv::roundDbl3(*r)));
}

void TForm55::Edit87Change()
{
    if (!Edit87->focused() || Edit87->text().isEmpty())
        return;
    const std::optional<double> q = converterValue(*Edit87);
    const std::optional<double> tv = objectIndoorTemp();
    if (!q || !tv)
        return;
    heatingLoadGiven = false;
    if (const auto r = finite(vvo::loadFromSpecific(*q, figures_.volume, *tv, figures_.designTemp)))
        Edit19->setText(kv::floatToStr(kv::roundDbl3(*r)));
}

void TForm55::Edit62Change()
{
    if (!Edit62->focused() || Edit62->text().isEmpty())
        return;
    const std::optional<double> q = converterValue(*Edit62);
    const std::optional<double> tv = objectIndoorTemp();
    if (!q || !tv)
        return;
    if (const auto r = finite(vvo::specificFromLoad(*q, figures_.volume, *tv, figures_.designTempVent)))
        Edit86->setText(kv::floatToStr(kv::roundDbl3(*r)));
}

void TForm55::Edit86Change()
{
    if (!Edit86->focused() || Edit86->text().isEmpty())
        return;
    const std::optional<double> q = converterValue(*Edit86);
    const std::optional<double> tv = objectIndoorTemp();
    if (!q || !tv)
        return;
    if (const auto r = finite(vvo::loadFromSpecific(*q, figures_.volume, *tv, figures_.designTempVent)))
        Edit62->setText(kv::floatToStr(kv::roundDbl3(*r)));
}

void TForm55::Edit63Change()
{
    if (!(Edit63->focused() || pv().forceHwsConvert == 1) || Edit63->text().isEmpty())
        return;
    const std::optional<double> load = converterValue(*Edit63);
    const std::optional<double> th = converterValue(*Edit85);
    if (!load || !th)
        return;
    if (const auto r = finite(vvo::flowFromLoad(*load, *th)))
        Edit88->setText(kv::floatToStr(kv::roundDbl1(*r)));
}

void TForm55::Edit88Change()
{
    if (!Edit88->focused() || Edit88->text().isEmpty())
        return;
    const std::optional<double> flow = converterValue(*Edit88);
    const std::optional<double> th = converterValue(*Edit85);
    if (!flow || !th)
        return;
    if (const auto r = finite(vvo::loadFromFlow(*flow, *th)))
        Edit63->setText(kv::floatToStr(kv::roundDbl(*r, 5)));
}

void TForm55::Edit85Change()
{
    if (Edit85->text().isEmpty() || Edit85->text() == QStringLiteral("5"))
        return;
    ForceConvert force;
    Edit63Change();
}

void TForm55::convertMonth(const MonthConverter& c)
{
    if (c.source->text().isEmpty())
        return;
    if (c.gcal ? !RadioButton1->checked() : !RadioButton2->checked())
        return;
    const std::optional<double> x = converterValue(*c.source);
    const std::optional<double> ta = converterValue(*Edit84);
    if (!x || !ta)
        return;
    const std::optional<double> r = finite(c.gcal ? vvo::tonnesFromGcal(*x, *ta, c.coldWater)
                                                  : vvo::gcalFromTonnes(*x, *ta, c.coldWater));
    if (r)
        c.partner->setText(kv::floatToStr(kv::roundDbl1(*r)));
}

void TForm55::applyInputUnit(bool gcal)
{
    for (const MonthConverter& c : converters_) {
        const bool input = c.gcal == gcal;
        c.source->setReadOnly(!input);
        c.source->setColor(input ? kWindow : kMoneyGreen);
    }
}

void TForm55::RadioButton1Click()
{
    if (RadioButton1->checked())
        applyInputUnit(true);
}

void TForm55::RadioButton2Click()
{
    if (RadioButton2->checked())
        applyInputUnit(false);
}

void TForm55::CheckBox2Click()
{
    Panel3->setVisible(CheckBox2->checked());
    Panel4->setVisible(!CheckBox2->checked());
}

void TForm55::ComboBox5Change()
{
    const QString ta = Edit84->text();
    const QString th = Edit85->text();
    if (ComboBox5->itemIndex() == 0 && ta == QStringLiteral("55") && th == QStringLiteral("55")) {
        Edit84->setText(QStringLiteral("65"));
        Edit85->setText(QStringLiteral("65"));
    } else if (ComboBox5->itemIndex() == 1 && ta == QStringLiteral("65") && th == QStringLiteral("65")) {
        Edit84->setText(QStringLiteral("55"));
        Edit85->setText(QStringLiteral("55"));
    }
    {
        ForceConvert force;
        Edit63Change();
    }
    // The visible panel reconverts in the input unit at the new temperature.
    const bool gcal = RadioButton1->checked();
    const bool year = CheckBox2->checked();
    for (const MonthConverter& c : converters_) {
        const bool yearField = std::find(yearGcal.begin(), yearGcal.end(), c.source) != yearGcal.end()
                               || std::find(yearTonnes.begin(), yearTonnes.end(), c.source) != yearTonnes.end();
        if (c.gcal == gcal && yearField == year)
            convertMonth(c);
    }
    // The hot-water window shows this window's scheme and hands its own choice back
    // here: open, it shows the scheme chosen here, never handing the one before back.
    program().form59().followInputScheme();
}

void TForm55::RadioButton3Click()
{
    Panel5->setVisible(RadioButton4->checked());
    Panel2->setVisible(!RadioButton4->checked());
}

void TForm55::RadioButton4Click()
{
    RadioButton3Click();
}

void TForm55::RadioButton5Click()
{
    if (RadioButton5->checked())
        Label46->setCaption(QStringLiteral("часов"));
}

void TForm55::RadioButton6Click()
{
    if (RadioButton6->checked())
        Label46->setCaption(QStringLiteral("%"));
}

void TForm55::RadioButton7Click()
{
    Edit64->show();
    Label45->show();
    Panel6->hide();
}

void TForm55::RadioButton8Click()
{
    Edit64->hide();
    Label45->hide();
    Panel6->show();
}

namespace {

} // namespace

// A field stored as its text: empty stores no value; anything else must be a number
// the field can hold.
QVariant TForm55::numberOrEmpty(const kv::Edit& e) const
{
    if (e.text().trimmed().isEmpty())
        return QVariant();
    return inputValue(e);
}

void TForm55::Button10Click()
{
    // Typed capacities the object cannot keep yet (they are stored with the
    // ventilation calculation's inputs): the rest is stored, one message says what was
    // not, and the group stays unsaved, so that "Выход" still asks about it.
    const bool capacitiesWait = capacitiesWaitForCalculation();
    const std::optional<bool> capacitiesStored = saveVentilation(!capacitiesWait);
    if (!capacitiesStored)
        return;
    if (capacitiesWait)
        kv::messages().showMessage(QStringLiteral("Производительность по воздуху и теплу не сохранены.\rСначала "
                                                  "сохранение необходимо произвести в расчетной части.\r"
                                                  "Остальные общие данные системы вентиляции сохранены."));
    else
        kv::messages().showMessage(QStringLiteral("Общие данные системы вентиляции сохранены"));
}

bool TForm55::capacitiesWaitForCalculation()
{
    // "0" is what a window without them shows: nothing typed, nothing to lose.
    const auto given = [](const kv::Edit& e) {
        const QString text = e.text().trimmed();
        double v = 0;
        return !text.isEmpty() && (!kv::tryStrToFloat(text, v) || v != 0);
    };
    if (!given(*Edit89) && !given(*Edit90))
        return false;
    return !DM->main->isEmpty() && !locateObjectRow(*DM->fo0v);
}

std::optional<bool> TForm55::saveVentilation(bool markGroupSaved)
{
    TDM& dm = *DM;
    // Every field is read before a row is touched: a field that is no number stops
    // the save with nothing written.
    const QVariant qv = numberOrEmpty(*Edit89);
    const QVariant qt = numberOrEmpty(*Edit90);
    const bool known = RadioButton7->checked();
    const double qf = known ? inputValue(*Edit64) : inputValue(*Edit65);
    const double ud = inputValue(*Edit86);
    const double qm = inputValue(*Edit62);
    if (dm.main->isEmpty())
        return std::nullopt;
    const int nom = dm.mainNom->asInteger();

    // A field is written where it was typed here or the window gave it a value of its
    // own; one shown as stored keeps what is stored, which another window may have
    // stored since. A new row is written whole.
    const kv::StoredFields& fields = *ventilation_;
    const auto store = [&fields](const kv::Control* c, const QVariant& value, bool newRow) {
        return newRow || fields.toStore(fields.indexOf(c), value);
    };
    const int n2 = known ? 0 : 1;
    const int n3 = RadioButton5->checked() ? 0 : 1;
    kv::Edit* const total = known ? Edit64 : Edit65;
    const bool ventilationRow = locateObjectRow(*dm.fo0v);
    {
        kv::Transaction transaction(dm.database());
        if (ventilationRow) {
            dm.fo0v->edit();
            if (store(Edit89, qv, false))
                dm.fo0vQv->setValue(qv);
            if (store(Edit90, qt, false))
                dm.fo0vQt->setValue(qt);
            dm.fo0v->post();
        }
        bool newRow = false;
        if (locateObjectRow(*dm.fo0vm)) {
            dm.fo0vm->edit();
        } else {
            dm.fo0vm->insert();
            dm.fo0vmSoot->setInteger(nom);
            newRow = true;
        }
        if (store(RadioButton8, n2, newRow))
            dm.fo0vmN2->setInteger(n2);
        if (!known && store(RadioButton6, n3, newRow))
            dm.fo0vmN3->setInteger(n3);
        if (store(total, qf, newRow))
            dm.fo0vmQf->setFloat(qf);
        if (store(Edit86, ud, newRow))
            dm.fo0vmUd->setFloat(ud);
        if (store(Edit62, qm, newRow))
            dm.fo0vmQm->setFloat(qm);
        dm.fo0vm->post();
        transaction.commit();
    }
    if (markGroupSaved) {
        markSaved(Group::Ventilation);
    } else {
        // Stored but the capacities, which are still asked about.
        const kv::StoredFields::Read stored = objectRowReader();
        for (std::size_t i = 0; i < fields.fields().size(); ++i)
            if (fields.fields()[i].control != Edit89 && fields.fields()[i].control != Edit90)
                ventilation_->markStored(i, stored(fields.fields()[i]));
    }
    // The ventilation window shows the capacities too and stores them with its row:
    // open, it shows them as stored now, so that its "Сохранить" never writes back
    // what it showed before.
    if (ventilationRow && locateObjectRow(*dm.fo0v))
        program().form58().showStoredCapacities(dm.fo0vQv->asString(), dm.fo0vQt->asString());
    return ventilationRow;
}

void TForm55::Button9Click()
{
    if (saveHotWater())
        kv::messages().showMessage(QStringLiteral("Общие данные системы ГВС сохранены"));
}

bool TForm55::saveHotWater()
{
    TDM& dm = *DM;
    const double sn = inputValue(*Edit88);
    const double rm = inputValue(*Edit63);
    const double ft = inputValue(*Edit84);
    const double nt = inputValue(*Edit85);
    const bool gcal = RadioButton1->checked();
    const bool year = CheckBox2->checked();
    std::vector<double> months;
    if (year) {
        for (kv::Edit* e : gcal ? yearGcal : yearTonnes)
            months.push_back(inputValue(*e));
    } else {
        for (kv::Edit* e : gcal ? seasonGcal : seasonTonnes)
            months.push_back(inputValue(*e));
    }
    if (dm.main->isEmpty())
        return false;
    const int nom = dm.mainNom->asInteger();

    // As the ventilation group: what was typed or given here since the fill, a new
    // row whole.
    const kv::StoredFields& fields = *hotWater_;
    kv::Table& fo0g = *dm.fo0g;
    {
        kv::Transaction transaction(dm.database());
        bool newRow = false;
        if (locateObjectRow(fo0g)) {
            fo0g.edit();
        } else {
            fo0g.insert();
            dm.fo0gSoot->setInteger(nom);
            dm.fo0gKn->setFloat(2.4);
            newRow = true;
        }
        const auto store = [&fields, newRow](const kv::Control* c, const QVariant& value) {
            return newRow || fields.toStore(fields.indexOf(c), value);
        };
        const int scheme = qMax(0, ComboBox5->itemIndex());
        if (store(Edit88, sn))
            dm.fo0gSn->setFloat(sn);
        if (store(Edit63, rm))
            dm.fo0gRm->setFloat(rm);
        if (store(Edit84, ft))
            dm.fo0gFt->setFloat(ft);
        if (store(Edit85, nt))
            dm.fo0gNt->setFloat(nt);
        if (store(ComboBox5, scheme))
            dm.fo0gS->setInteger(scheme);
        if (store(RadioButton2, gcal ? 0 : 1))
            dm.fo0gN->setInteger(gcal ? 0 : 1);
        if (store(CheckBox2, year ? 1 : 0))
            dm.fo0gG->setInteger(year ? 1 : 0);
        for (size_t i = 0; i < months.size(); ++i) {
            const kv::Edit* shown = year ? (gcal ? yearGcal : yearTonnes)[i] : (gcal ? seasonGcal : seasonTonnes)[i];
            if (store(shown, months[i]))
                fo0g.field((year ? QStringLiteral("G%1") : QStringLiteral("P%1")).arg(i + 1)).setFloat(months[i]);
        }
        const bool created = fo0g.state() == kv::TableState::Insert;
        fo0g.post();
        transaction.commit();
        if (created)
            pv().hourlyNonuniformityCoefficients[0] = 2.4;
    }
    markSaved(Group::HotWater);
    return true;
}

/*
 * Builds and runs the window of the variable-air-volume measure. The first column holds the unit's
 * inputs, the years and the tariff, and two radio groups choose the flow scheme and the pressure
 * class. Beside it stand two identical drive panels, one for the supply fan and one for the
 * exhaust fan. Each panel is a chain of pick-only boxes filled from the drive catalog table:
 * changing one box queries again every box below it and ends in a price lookup, which writes the
 * panel's indicative prices and the drive's program-wide cabinet price and caption. The equipment
 * button counts and prices the regulators and fills the regulator sheet, and the cost button hands
 * the chosen drives to the cost sheet. Each hand-over is recorded together with the inputs its
 * calculation record watches.
 */
#include "ventilation/vav.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "ventilation/vavchr.h"
#include "ventilation/vent.h"
#include "ventilation/vavob.h"
#include "ventilation/measure_refusals.h"
#include "platform/ui/pending.h"

#include <vector>

namespace {

// Days, hours, capacities and percentages: refused under the field's caption below 0.
double number(const kv::Edit& e) { return kv::inputToFloat(kv::captionOf(e), e.text(), kv::Quantity::Amount); }

// Word wrap is on, so a caption wider than `width` can take a second line within the default
// height of 30.
kv::Label* addLabel(kv::Place place, const QString& name, const QString& text, int x, int y, int width,
                    int height = 30)
{
    auto* l = new kv::Label(place, name, text);
    l->setBounds(x, y, width, height);
    l->setWordWrap(true);
    return l;
}

// Both ends are included: years(2011, 2020) gives the ten texts "2011" to "2020". If `from` is
// greater than `to`, the list is empty.
QStringList years(int from, int to)
{
    QStringList y;
    for (int i = from; i <= to; ++i)
        y << QString::number(i);
    return y;
}

// The items of both power boxes, in kW with a decimal comma. The chain converts the chosen text
// with kv::strToFloat and binds that number as :p, so every later query depends on how that
// conversion reads these texts.
const QStringList kPowers = {
    QStringLiteral("0,2"), QStringLiteral("0,4"), QStringLiteral("0,75"), QStringLiteral("1,5"),
    QStringLiteral("2,2"), QStringLiteral("3,7"), QStringLiteral("5,5"), QStringLiteral("7,5"),
    QStringLiteral("11"),  QStringLiteral("15"),  QStringLiteral("18,5"), QStringLiteral("22"),
    QStringLiteral("30"),  QStringLiteral("37"),  QStringLiteral("45"),   QStringLiteral("55"),
    QStringLiteral("75"),  QStringLiteral("93"),  QStringLiteral("110"),  QStringLiteral("132"),
    QStringLiteral("160"), QStringLiteral("185"), QStringLiteral("200"),  QStringLiteral("220"),
    QStringLiteral("250"), QStringLiteral("280"), QStringLiteral("315"),  QStringLiteral("350"),
    QStringLiteral("375"), QStringLiteral("450")};

// The controls of one drive panel, made on it.
struct PanelControls {
    kv::Panel* panel;
    kv::ComboBox* boxes[6]; // power, voltage, maker, series, type, protection
    kv::Edit* priceFrom;
    kv::Edit* priceTo;
    // The only editable price on the panel. It starts at "0", and its text is what Button4Click
    // hands to the cost sheet.
    kv::Edit* actual;
};

// Builds one 340×330 drive panel at horizontal offset x. The controls are named from `names` in
// this order: power, voltage, maker, series, type, protection, price from, price to, actual price.
// Labels are numbered from labelBase to labelBase + 9, so the bases 10 and 30 keep the label names
// of the two panels apart.
PanelControls makePanel(kv::Form* form, const QString& panelName, const QString& heading, int x,
                        const char* const names[9], int labelBase)
{
    PanelControls c{};
    c.panel = new kv::Panel(form, panelName);
    c.panel->setBounds(x, 12, 340, 330);
    auto* title = addLabel(c.panel, kv::numbered("Label", labelBase), heading, 8, 6, 324, 22);
    title->setBold(true);
    title->setAlignment(Qt::AlignCenter);
    const char* captions[] = {"Мощн. двигат. вентилятора, кВт", "Напряжение, В", "Фирма производитель ЧРП",
                              "Серия ЧРП", "Тип ЧРП", "Степень защиты"};
    for (int i = 0; i < 6; ++i) {
        // Rows are 34 pixels apart from 36, so the sixth box (i = 5) sits at 206 and the price row
        // can start at 244.
        const int top = 36 + 34 * i;
        addLabel(c.panel, kv::numbered("Label", labelBase + 1 + i), QString::fromUtf8(captions[i]), 8, top,
                 150);
        // Pick-only: the chain reads the chosen item, and a typed text would choose none.
        c.boxes[i] = new kv::ComboBox(c.panel, QString::fromLatin1(names[i]), kv::ComboStyle::DropDownList);
        c.boxes[i]->setBounds(162, top + 4, 168, 22);
    }
    addLabel(c.panel, kv::numbered("Label", labelBase + 7), QStringLiteral("Ориентировочная цена, руб.  от"),
             8, 244, 150);
    c.priceFrom = new kv::Edit(c.panel, QString::fromLatin1(names[6]));
    c.priceFrom->setBounds(162, 248, 70, 22);
    // Read-only because only lookUpPrice writes the indicative prices; runChain and lookUpPrice
    // clear them whenever no catalog drive matches.
    c.priceFrom->setReadOnly(true);
    addLabel(c.panel, kv::numbered("Label", labelBase + 8), QStringLiteral("до"), 238, 244, 18);
    c.priceTo = new kv::Edit(c.panel, QString::fromLatin1(names[7]));
    c.priceTo->setBounds(260, 248, 70, 22);
    c.priceTo->setReadOnly(true);
    addLabel(c.panel, kv::numbered("Label", labelBase + 9), QStringLiteral("Фактическая цена, руб."), 8, 284,
             150);
    c.actual = new kv::Edit(c.panel, QString::fromLatin1(names[8]), QStringLiteral("0"));
    c.actual->setBounds(162, 288, 168, 22);
    return c;
}

} // namespace

// Also the owner caption given to the window's three calculation records.
const QString TForm70::kCaption =
    QStringLiteral("Организация режимов работы с переменным расходом воздуха (VAV-системы)");

// Lays out the first column top down with a running y, builds the two drive panels and wires the
// handlers. Then it sets up the calculation records, which watch what the equipment and drive
// hand-overs were counted from.
TForm70::TForm70()
    : kv::Form("Form70")
{
    setCaption(kCaption);
    setCentered(true);

    // Column 1: the unit, the years and the tariff.
    int y = 12;
    // Starts at 100, so the first column's label names stay clear of the panels' labels 10–19 and
    // 30–39.
    int labelNo = 100;
    // Each row is a label plus an edit at x 296. The row advances y by 34, and the new edit is
    // returned so the caller can keep it.
    auto field = [&](const QString& name, const QString& label, const QString& text = QString()) {
        addLabel(this, kv::numbered("Label", labelNo++), label, 12, y, 272);
        auto* e = new kv::Edit(this, name, text);
        e->setBounds(296, y + 4, 120, 22);
        y += 34;
        return e;
    };
    auto combo = [&](const QString& name, const QString& label, const QStringList& items) {
        addLabel(this, kv::numbered("Label", labelNo++), label, 12, y, 272);
        auto* c = new kv::ComboBox(this, name, kv::ComboStyle::DropDownList);
        c->setItems(items);
        c->setBounds(296, y + 4, 120, 22);
        y += 34;
        return c;
    };
    Edit18 = field(QStringLiteral("Edit18"), QStringLiteral("Наименование вентустановки"));
    ComboBox13 = combo(QStringLiteral("ComboBox13"), QStringLiteral("Базовый год"), years(2011, 2020));
    ComboBox14 = combo(QStringLiteral("ComboBox14"), QStringLiteral("Год реализации мероприятия"), years(2012, 2020));
    // Index 1 is the second item, so the base year starts at "2012" and the implementation year at
    // "2013".
    ComboBox13->setItemIndex(1);
    ComboBox14->setItemIndex(1);
    Edit11 = field(QStringLiteral("Edit11"), QStringLiteral("Тариф на тепловую энергию, руб./Гкал"), QStringLiteral("0"));
    Edit12 = field(QStringLiteral("Edit12"), QStringLiteral("Кол-во дней работы вентустановки"));
    Edit13 = field(QStringLiteral("Edit13"), QStringLiteral("Кол-во часов работы вентсистемы в сутки"));
    Edit16 = field(QStringLiteral("Edit16"), QStringLiteral("Производит. вентустановки по воздуху, м3/ч"));
    Edit17 = field(QStringLiteral("Edit17"), QStringLiteral("Производит. вентустановки по теплу, Гкал/ч"));
    Edit9 = field(QStringLiteral("Edit9"), QStringLiteral("Предполагаемое снижение производительности, %"));
    Edit9->setReadOnly(true);
    Edit10 = field(QStringLiteral("Edit10"), QStringLiteral("Указать фактическое снижение производительности, %"),
                   QStringLiteral("0"));

    // The group box starts 4 below the last row and is 82 high; `y += 94` then leaves a 12-pixel
    // gap before the pressure group.
    GroupBox1 = new kv::GroupBox(this, "GroupBox1", QStringLiteral("Управление"));
    GroupBox1->setBounds(12, y + 4, 416, 82);
    RadioButton1 = new kv::RadioButton(GroupBox1, "RadioButton1",
                                       QStringLiteral("однопотоковое (для подаваемого воздуха)"));
    RadioButton1->setBounds(12, 24, 396, 22);
    RadioButton2 = new kv::RadioButton(GroupBox1, "RadioButton2",
                                       QStringLiteral("двухпотоковое (для подаваемого и удаляемого воздуха)"));
    RadioButton2->setBounds(12, 50, 396, 22);
    RadioButton1->setChecked(true);
    y += 94;
    GroupBox2 = new kv::GroupBox(this, "GroupBox2", QStringLiteral("Система вентиляции"));
    GroupBox2->setBounds(12, y, 416, 108);
    RadioButton3 = new kv::RadioButton(GroupBox2, "RadioButton3", QStringLiteral("с низким давлением (до 1 кПа)"));
    RadioButton3->setBounds(12, 24, 396, 22);
    RadioButton4 = new kv::RadioButton(GroupBox2, "RadioButton4", QStringLiteral("со средним давлением (до 3 кПа)"));
    RadioButton4->setBounds(12, 50, 396, 22);
    RadioButton5 = new kv::RadioButton(GroupBox2, "RadioButton5", QStringLiteral("с высоким давлением (до 12 кПа)"));
    RadioButton5->setBounds(12, 76, 396, 22);
    RadioButton3->setChecked(true);
    // The window's client height comes from this column: bottom + 12.
    const int bottom = y + 108;

    // Columns 2 and 3: the drive panels.
    static const char* const supplyNames[9] = {"ComboBox1", "ComboBox5", "ComboBox2", "ComboBox3", "ComboBox4",
                                               "ComboBox6", "Edit3",     "Edit4",     "Edit5"};
    static const char* const exhaustNames[9] = {"ComboBox7",  "ComboBox11", "ComboBox8", "ComboBox9", "ComboBox10",
                                                "ComboBox12", "Edit6",      "Edit7",     "Edit8"};
    // The supply panel sits at x 440 and the exhaust panel at x 792, each 340 wide.
    const PanelControls s = makePanel(this, QStringLiteral("Panel1"), QStringLiteral("Выбор ЧРП для приточной системы"),
                                      440, supplyNames, 10);
    const PanelControls e = makePanel(this, QStringLiteral("Panel2"), QStringLiteral("Выбор ЧРП для вытяжной системы"),
                                      792, exhaustNames, 30);
    Panel1 = s.panel;
    ComboBox1 = s.boxes[0];
    ComboBox5 = s.boxes[1];
    ComboBox2 = s.boxes[2];
    ComboBox3 = s.boxes[3];
    ComboBox4 = s.boxes[4];
    ComboBox6 = s.boxes[5];
    Edit3 = s.priceFrom;
    Edit4 = s.priceTo;
    Edit5 = s.actual;
    Panel2 = e.panel;
    ComboBox7 = e.boxes[0];
    ComboBox11 = e.boxes[1];
    ComboBox8 = e.boxes[2];
    ComboBox9 = e.boxes[3];
    ComboBox10 = e.boxes[4];
    ComboBox12 = e.boxes[5];
    Edit6 = e.priceFrom;
    Edit7 = e.priceTo;
    Edit8 = e.actual;
    // Only the power boxes get items here. The maker, series, type and protection boxes stay empty
    // until a chain fills them, and the chain also replaces the voltage items set below.
    for (kv::ComboBox* power : {ComboBox1, ComboBox7}) {
        power->setItems(kPowers);
        power->setItemIndex(0);
    }
    for (kv::ComboBox* voltage : {ComboBox5, ComboBox11})
        voltage->setItems({QStringLiteral("380"), QStringLiteral("220")});
    // One-flow is checked at the start, so the exhaust panel stays hidden until RadioButton2 is
    // chosen.
    Panel2->hide();

    Button3 = new kv::Button(this, "Button3", QStringLiteral("Выбор основного и дополнительного оборудования"));
    Button3->setBounds(440, 356, 340, 32);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Затраты по установке ЧРП"));
    Button4->setBounds(440, 398, 340, 32);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Отчет"));
    Button1->setBounds(792, 356, 160, 32);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(972, 356, 160, 32);
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Срок"));
    Button5->hide();
    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->hide();
    setClientSize(1144, bottom + 12);

    // The tariff, air, heat and reduction fields take decimal keys. The days, the hours and the
    // two actual prices take integer keys.
    kv::installNumericFilter(*Edit11, kv::decimalKeys(Edit12));
    kv::installNumericFilter(*Edit12, kv::integerKeys(Edit13));
    kv::installNumericFilter(*Edit13, kv::integerKeys(Edit16));
    kv::installNumericFilter(*Edit16, kv::decimalKeys(Edit17));
    kv::installNumericFilter(*Edit17, kv::decimalKeys(Edit10));
    kv::installNumericFilter(*Edit10, kv::decimalKeys(Edit11));
    kv::installNumericFilter(*Edit5, kv::integerKeys(Edit5));
    kv::installNumericFilter(*Edit8, kv::integerKeys(Edit8));

    // Each chain box restarts its panel's chain at the stage below it. Each protection box only
    // repeats the price lookup.
    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox5->OnChange = [this] { ComboBox5Change(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    ComboBox3->OnChange = [this] { ComboBox3Change(); };
    ComboBox4->OnChange = [this] { ComboBox4Change(); };
    ComboBox6->OnChange = [this] { ComboBox6Change(); };
    ComboBox7->OnChange = [this] { ComboBox7Change(); };
    ComboBox11->OnChange = [this] { ComboBox11Change(); };
    ComboBox8->OnChange = [this] { ComboBox8Change(); };
    ComboBox9->OnChange = [this] { ComboBox9Change(); };
    ComboBox10->OnChange = [this] { ComboBox10Change(); };
    ComboBox12->OnChange = [this] { ComboBox12Change(); };
    RadioButton1->OnClick = [this] { RadioButton1Click(); };
    RadioButton2->OnClick = [this] { RadioButton2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button5->OnClick = [this] { Button5Click(); };

    // The sheet's regulators are counted for the unit's air, the scheme and the
    // pressure class as "Выбор основного и дополнительного оборудования" read them.
    equipment_.watch(*Edit16);
    equipment_.watch(*RadioButton1, QStringLiteral("Управление"));
    // No single pressure button is watched; the watched value is the class number. Each pressure
    // button's click calls refresh, so a change of class reaches the record.
    equipment_.watch(QStringLiteral("Система вентиляции"), [this] { return QString::number(pressureClass()); });
    for (kv::RadioButton* r : {RadioButton3, RadioButton4, RadioButton5})
        r->OnClick = [this] { equipment_.refresh(); };

    // Everything the window hands on stands on the ventilation calculation the menu
    // handed over: the days, hours, air and heat of the unit and its temperatures.
    program().form58().readBy(opened_);
    // Both hand-over records are tied to the record the menu fills as it opens the window.
    equipment_.dependsOn(opened_);
    drives_.dependsOn(opened_);
    // The drives the cost sheet was given: the indicative prices of each drive, its
    // cabinet and its name as the boxes chose them, and the supply drive's actual
    // price. Exhaust costs given for a two-flow scheme still count after a one-flow
    // choice (which sets the exhaust drive's actual price to 0): the document prints
    // them with the total they are in.
    for (kv::Edit* e : {Edit3, Edit4, Edit5})
        drives_.watch(*e, QStringLiteral("%1 (ЧРП приточной системы)").arg(kv::captionOf(*e)));
    for (kv::Edit* e : {Edit6, Edit7})
        drives_.watch(*e, QStringLiteral("%1 (ЧРП вытяжной системы)").arg(kv::captionOf(*e)));
    // The four drive strings are watched as one text. The 0x1f separator keeps neighbours apart,
    // so ("ab", "c") and ("a", "bc") give different texts.
    drives_.watch(QStringLiteral("ЧРП"), [] {
        const ProgramValues& v = pv();
        return QStringList{v.supplyDriveSi, v.supplyDriveCaption, v.exhaustDriveSi, v.exhaustDriveCaption}.join(
            QChar(0x1f));
    });
}

// Pairs the supply boxes with the program-wide supply drive strings. The method is const, yet
// lookUpPrice and runChain write through these pointers into ProgramValues.
TForm70::DrivePanel TForm70::supplyPanel() const
{
    ProgramValues& v = pv();
    return {ComboBox1, ComboBox5, ComboBox2, ComboBox3, ComboBox4, ComboBox6, Edit3, Edit4, &v.supplyDriveSi,
            &v.supplyDriveCaption};
}

TForm70::DrivePanel TForm70::exhaustPanel() const
{
    ProgramValues& v = pv();
    return {ComboBox7, ComboBox11, ComboBox8, ComboBox9, ComboBox10, ComboBox12, Edit6, Edit7, &v.exhaustDriveSi,
            &v.exhaustDriveCaption};
}

// Refills the boxes of one panel from stage `from` downward. Stages before `from` are skipped.
// Each later stage selects the distinct values of its column among catalog rows that match the
// boxes above it, then selects the first value so the next stage queries a concrete choice. For
// example, a change of maker starts at Series: the series are queried by power, voltage and maker,
// then the types by that series, then the protections, and finally lookUpPrice runs.
void TForm70::runChain(const DrivePanel& d, Stage from)
{
    // Every box text goes into the query as a bound value, never into its text.
    const double power = kv::strToFloat(d.power->text());
    struct Step {
        Stage stage;
        kv::ComboBox* box;
        const char* column;
        const char* where;
    };
    const Step steps[] = {
        {Stage::Voltage, d.voltage, "u", "where (p=:p)"},
        {Stage::Maker, d.maker, "tip", "where (p=:p) and (u=:u)"},
        {Stage::Series, d.series, "ser", "where (tip=:tip) and (p=:p) and (u=:u)"},
        {Stage::Type, d.type, "mod", "where (ser=:ser) and (tip=:tip) and (p=:p) and (u=:u)"},
        {Stage::Protection, d.protection, "z", "where (ser=:ser) and (tip=:tip) and (p=:p) and (u=:u)"},
    };
    // Once one stage finds nothing, every later stage is cleared without a query.
    bool emptied = false;
    for (const Step& s : steps) {
        if (s.stage < from)
            continue;
        if (emptied) {
            s.box->clear();
            continue;
        }
        const QString column = QString::fromLatin1(s.column);
        kv::Query q(DM->database());
        q.addSql(QStringLiteral("select distinct ") + column);
        q.addSql(QStringLiteral("FROM \":ZBQ:chrp.db\""));
        q.addSql(QString::fromLatin1(s.where));
        q.bind(QStringLiteral("p"), power);
        // :u is bound only from the Maker stage on, because the Voltage query's filter has only
        // :p.
        if (s.stage > Stage::Voltage)
            q.bind(QStringLiteral("u"), kv::strToFloat(d.voltage->text()));
        q.bind(QStringLiteral("tip"), d.maker->text());
        q.bind(QStringLiteral("ser"), d.series->text());
        q.open();
        QStringList values;
        for (q.first(); !q.eof(); q.next())
            values << q.asString(column);
        s.box->setItems(values);
        if (values.isEmpty()) {
            // Nothing of the catalog fits the boxes above: the boxes below and the
            // prices are emptied rather than left showing another selection's drive.
            emptied = true;
            continue;
        }
        s.box->setItemIndex(0);
    }
    // Clears the prices and the program-wide drive strings, so a later Button4Click does not hand
    // on the previous drive's cabinet price and caption.
    if (emptied) {
        d.priceFrom->clear();
        d.priceTo->clear();
        d.si->clear();
        d.caption->clear();
        return;
    }
    lookUpPrice(d);
}

// Needs both the type and the protection to be selected. The query matches all six columns, and
// only the first row it returns is read.
void TForm70::lookUpPrice(const DrivePanel& d)
{
    // The row of the whole selection: a drive type that merely begins like another,
    // or the row the catalog happened to stand on, never gives the prices.
    if (d.protection->itemIndex() < 0 || d.type->itemIndex() < 0) {
        d.priceFrom->clear();
        d.priceTo->clear();
        d.si->clear();
        d.caption->clear();
        return;
    }
    kv::Query q(DM->database());
    q.addSql(QStringLiteral("select zl, zm, si"));
    q.addSql(QStringLiteral("FROM \":ZBQ:chrp.db\""));
    q.addSql(QStringLiteral("where (p=:p) and (u=:u) and (tip=:tip) and (ser=:ser) and (mod=:mod) and (z=:z)"));
    q.bind(QStringLiteral("p"), kv::strToFloat(d.power->text()));
    q.bind(QStringLiteral("u"), kv::strToFloat(d.voltage->text()));
    q.bind(QStringLiteral("tip"), d.maker->text());
    q.bind(QStringLiteral("ser"), d.series->text());
    q.bind(QStringLiteral("mod"), d.type->text());
    q.bind(QStringLiteral("z"), d.protection->text());
    q.open();
    q.first();
    // This is reached when, for example, the catalog has no row for the whole selection; the panel
    // is then emptied as in runChain.
    if (q.eof()) {
        d.priceFrom->clear();
        d.priceTo->clear();
        d.si->clear();
        d.caption->clear();
        kv::messages().showMessage(QStringLiteral("В каталоге ЧРП нет привода %1 со степенью защиты %2")
                                       .arg(d.type->text(), d.protection->text()));
        return;
    }
    // zl becomes the lower price and zm the upper price. si is kept as text in ProgramValues. The
    // caption is the maker, a space and the type: maker "A" with type "B1" gives "A B1".
    d.priceFrom->setText(kv::floatToStr(q.asFloat(QStringLiteral("zl"))));
    d.priceTo->setText(kv::floatToStr(q.asFloat(QStringLiteral("zm"))));
    *d.si = kv::floatToStr(q.asFloat(QStringLiteral("si")));
    *d.caption = d.maker->text() + QLatin1Char(' ') + d.type->text();
}

// Power restarts at voltage, voltage at maker, maker at series, series at type, and type at
// protection.
void TForm70::ComboBox1Change() { runChain(supplyPanel(), Stage::Voltage); }
void TForm70::ComboBox5Change() { runChain(supplyPanel(), Stage::Maker); }
void TForm70::ComboBox2Change() { runChain(supplyPanel(), Stage::Series); }
void TForm70::ComboBox3Change() { runChain(supplyPanel(), Stage::Type); }
void TForm70::ComboBox4Change() { runChain(supplyPanel(), Stage::Protection); }
void TForm70::ComboBox6Change() { lookUpPrice(supplyPanel()); }
void TForm70::ComboBox7Change() { runChain(exhaustPanel(), Stage::Voltage); }
void TForm70::ComboBox11Change() { runChain(exhaustPanel(), Stage::Maker); }
void TForm70::ComboBox8Change() { runChain(exhaustPanel(), Stage::Series); }
void TForm70::ComboBox9Change() { runChain(exhaustPanel(), Stage::Type); }
void TForm70::ComboBox10Change() { runChain(exhaustPanel(), Stage::Protection); }
void TForm70::ComboBox12Change() { lookUpPrice(exhaustPanel()); }

// The click that unchecks the button returns at once. Only turning one-flow on resets the exhaust
// actual price to "0"; the exhaust indicative prices and drive strings stay as they are.
void TForm70::RadioButton1Click()
{
    if (!RadioButton1->checked())
        return;
    Edit8->setText(QStringLiteral("0"));
    Panel2->hide();
}

// This only shows the panel; nothing is reset or queried.
void TForm70::RadioButton2Click()
{
    if (RadioButton2->checked())
        Panel2->show();
}

// Low pressure, and also no checked button, gives class 1.
int TForm70::pressureClass() const
{
    if (RadioButton4->checked())
        return 2;
    if (RadioButton5->checked())
        return 3;
    return 1;
}

// Reads and checks the unit inputs and stores them as vavSelectionParams. It then counts the
// regulators for the air capacity and pressure class and fills the regulator sheet with the price
// and count. The parameters are stored even when the price lookup fails.
void TForm70::Button3Click()
{
    if (!equipment_.requireUpstream(Button3->caption()))
        return;
    TForm71& f71 = program().form71();
    const bool oneFlow = RadioButton1->checked();
    // In the one-flow scheme these four sheet controls are hidden; in the two-flow scheme they are
    // shown.
    for (kv::Control* c : std::initializer_list<kv::Control*>{f71.Label4, f71.Edit5, f71.Edit10, f71.Edit15})
        c->setVisible(!oneFlow);

    TVavSelectionParams params;
    params.flowScheme = oneFlow ? 1 : 2;
    params.pressureClass = pressureClass();
    kv::CalcInputs inputs;
    params.operatingDays = vent::operatingDays(inputs, *Edit12);
    params.hoursPerDay = vent::hoursPerDay(inputs, *Edit13);
    params.airCapacity = vent::airCapacity(inputs, *Edit16);
    params.heatCapacity = number(*Edit17);
    params.actualReductionPercent = number(*Edit10);
    pv().vavSelectionParams = params;

    // regulatorCount takes the class as an int (1, 2 or 3) from pressureClass.
    const int pressure = int(params.pressureClass);
    const vent::RegulatorCount n = vent::regulatorCount(params.airCapacity, pressure);
    // If there is no price, the method returns before record(), so the record never stands for a
    // sheet this call did not fill.
    const std::optional<double> price = f71.regulatorPrice(n.flow);
    if (!price)
        return;
    // Recorded before the sheet takes the counts: the sheet's total is counted from
    // this selection.
    equipment_.record();
    f71.Edit4->setText(kv::floatToStr(*price));
    f71.Edit5->setText(kv::floatToStr(*price));
    f71.Edit14->setText(QString::number(n.count));
    f71.Edit15->setText(QString::number(n.count));
    f71.Edit10->setText(QStringLiteral("0"));
    f71.readSheet();
    // The new counts enter the total at once, so the report never takes a total of
    // the counts before.
    f71.showTotal();
    f71.show();
}

// Hands the supply and exhaust drives to the cost sheet: the upper indicative price (Edit4,
// Edit7), the actual price, the cabinet price and the caption of each.
void TForm70::Button4Click()
{
    if (!drives_.requireUpstream(Button4->caption()))
        return;
    // The actual drive prices are typed here: one no drive has is refused before the
    // cost sheet gets it.
    for (const auto& [edit, system] : {std::pair{Edit5, QStringLiteral("приточной системы")},
                                       std::pair{Edit8, QStringLiteral("вытяжной системы")}})
        if (!edit->text().isEmpty())
            kv::inputToFloat(QStringLiteral("Фактическая цена, руб. (ЧРП %1)").arg(system), edit->text(),
                             kv::Quantity::Amount);
    TForm72& f72 = program().form72();
    ProgramValues& v = pv();
    // Recorded before the sheet takes the prices: its totals are counted from them.
    drives_.record();
    f72.Edit2->setText(Edit4->text());
    f72.Edit8->setText(Edit5->text());
    f72.Edit3->setText(v.supplyDriveSi);
    f72.Label21->setCaption(v.supplyDriveCaption);
    f72.Edit14->setText(Edit7->text());
    f72.Edit20->setText(Edit8->text());
    f72.Edit15->setText(v.exhaustDriveSi);
    f72.Label22->setCaption(v.exhaustDriveCaption);
    f72.readCosts();
    // In the one-flow scheme the exhaust cost fields are set to "0" after readCosts and their
    // panel is hidden. The exhaust values handed above stay in Edit14, Edit15 and Label22.
    if (RadioButton1->checked()) {
        for (kv::Edit* e : f72.exhaustCostFields())
            e->setText(QStringLiteral("0"));
        f72.Panel2->hide();
    } else {
        f72.Panel2->show();
    }
    f72.show();
}

// Only closes the window; the inputs stay in its controls.
void TForm70::Button2Click()
{
    close();
}

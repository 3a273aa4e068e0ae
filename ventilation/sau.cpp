/*
 * Runs the measure window of automatic control with a mixing unit. The constructor lays out three
 * columns (the unit and period, the heater and mixing unit, the capital costs), installs the key
 * filters and handlers, and ties three calculation records together. ComboBox2Change, also run by
 * "Обновить расчет", reads the share of recirculated air, the ventilation calculation's indoor and
 * outdoor temperatures, the schedule and the air capacity. It sizes the heater, checks every
 * result before writing any, picks the catalog's mixing unit and records the sizing. The cost
 * lines are copied into pv().mixingUnitCostLines as they change, and the total is shown only while
 * all six read as prices.
 */
#include "ventilation/sau.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "platform/ui/pending.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "ventilation/measure_refusals.h"
#include "ventilation/vent.h"

#include <array>

namespace {

// A typed value, refused under its caption when no building can have it.
double number(const kv::Edit& e, kv::Quantity q = kv::Quantity::Amount)
{
    // Used for the six actual prices. The default quantity is Amount, the one costLinesRead tests
    // the same texts against.
    return kv::inputToFloat(kv::captionOf(e), e.text(), q);
}

// Every label is 30 high and word-wrapped, so a long caption folds within the given width instead
// of running under the field beside it.
kv::Label* addLabel(kv::Place place, const QString& name, const QString& text, int x, int y, int width)
{
    auto* l = new kv::Label(place, name, text);
    l->setBounds(x, y, width, 30);
    l->setWordWrap(true);
    return l;
}

// Both ends are included: from 2012 to 2020 gives nine items.
QStringList years(int from, int to)
{
    QStringList y;
    for (int i = from; i <= to; ++i)
        y << QString::number(i);
    return y;
}

} // namespace

TForm74::TForm74()
    : kv::Form("Form74")
{
    setCaption(QStringLiteral("Внедрение системы САУ с установкой смесительного узла"));
    setCentered(true);
    setClientSize(1110, 470);

    // Column 1: the unit and the period.
    int y = 12;
    // Each field, combo and result row takes the next label number, so the labels made by these
    // lambdas get distinct names.
    int labelNo = 100;
    // Label at x 12 and control at x 268, set 4 lower to line up with the label's text; each row
    // moves the column down 34.
    auto field = [&](const QString& name, const QString& label) {
        addLabel(this, kv::numbered("Label", labelNo++), label, 12, y, 250);
        auto* e = new kv::Edit(this, name);
        e->setBounds(268, y + 4, 110, 22);
        y += 34;
        return e;
    };
    auto combo = [&](const QString& name, const QString& label, const QStringList& items) {
        addLabel(this, kv::numbered("Label", labelNo++), label, 12, y, 250);
        auto* c = new kv::ComboBox(this, name, kv::ComboStyle::DropDownList);
        c->setItems(items);
        c->setBounds(268, y + 4, 110, 22);
        y += 34;
        return c;
    };
    Edit18 = field(QStringLiteral("Edit18"), QStringLiteral("Наименование вентустановки"));
    ComboBox13 = combo(QStringLiteral("ComboBox13"), QStringLiteral("Базовый год"), years(2011, 2020));
    ComboBox14 = combo(QStringLiteral("ComboBox14"), QStringLiteral("Год реализации мероприятия"), years(2012, 2020));
    // Both year lists start on their second item. The menu sets the same indices again as it opens
    // the window.
    ComboBox13->setItemIndex(1);
    ComboBox14->setItemIndex(1);
    Edit11 = field(QStringLiteral("Edit11"), QStringLiteral("Тариф на тепловую энергию, руб./Гкал"));
    ComboBox2 = combo(QStringLiteral("ComboBox2"), QStringLiteral("Температурный график, °С/°С"),
                      {QStringLiteral("150/70"), QStringLiteral("130/70"), QStringLiteral("120/70"),
                       QStringLiteral("115/70"), QStringLiteral("95/70"), QStringLiteral("90/70"),
                       QStringLiteral("85/65"), QStringLiteral("85/60"), QStringLiteral("80/60")});
    // The menu copies the ventilation window's item index over this one, so only the position of
    // an item in this list carries the schedule across.
    ComboBox2->setItemIndex(0);
    Edit12 = field(QStringLiteral("Edit12"), QStringLiteral("Кол-во дней работы вентустановки"));
    Edit13 = field(QStringLiteral("Edit13"), QStringLiteral("Кол-во часов работы вентсистемы в сутки"));
    Edit16 = field(QStringLiteral("Edit16"), QStringLiteral("Производит. вентустановки по воздуху, м3/ч"));
    Edit17 = field(QStringLiteral("Edit17"), QStringLiteral("Производит. вентустановки по теплу, Гкал/ч"));
    Edit10 = field(QStringLiteral("Edit10"), QStringLiteral("Указать фактическое снижение производительности, %"));
    // The tariff starts at 0 and the assumed reduction at 15 until the user types others.
    Edit11->setText(QStringLiteral("0"));
    Edit10->setText(QStringLiteral("15"));

    GroupBox1 = new kv::GroupBox(this, "GroupBox1", QStringLiteral("Система"));
    GroupBox1->setBounds(12, y + 4, 366, 96);
    RadioButton1 = new kv::RadioButton(GroupBox1, "RadioButton1", QStringLiteral("прямоточная"));
    RadioButton1->setBounds(12, 22, 160, 22);
    RadioButton2 = new kv::RadioButton(GroupBox1, "RadioButton2", QStringLiteral("с рециркуляцией"));
    RadioButton2->setBounds(180, 22, 170, 22);
    Label1 = addLabel(GroupBox1, QStringLiteral("Label1"), QStringLiteral("Доля рециркуляционного воздуха, %"), 12, 54,
                      240);
    Edit1 = new kv::Edit(GroupBox1, "Edit1", QStringLiteral("0"));
    Edit1->setBounds(256, 58, 96, 22);
    // Starts as straight-flow, so the share row stays hidden and Edit1 holds 0, which is what
    // heaterSizing then reads as the share.
    RadioButton1->setChecked(true);
    Label1->hide();
    Edit1->hide();

    // Column 2: the heater and the mixing unit.
    GroupBox2 = new kv::GroupBox(this, "GroupBox2", QStringLiteral("регулирование"));
    GroupBox2->setBounds(396, 12, 290, 80);
    RadioButton3 = new kv::RadioButton(GroupBox2, "RadioButton3", QStringLiteral("3-х позиционное"));
    RadioButton3->setBounds(12, 22, 260, 22);
    RadioButton4 = new kv::RadioButton(GroupBox2, "RadioButton4", QStringLiteral("пропорциональное"));
    RadioButton4->setBounds(12, 48, 260, 22);
    RadioButton3->setChecked(true);
    // Unlike field, a result row takes an explicit top and leaves y alone. Its edit is read-only
    // because only the sizing writes it.
    auto result = [&](const QString& name, const QString& label, int top) {
        addLabel(this, kv::numbered("Label", labelNo++), label, 396, top, 190);
        auto* e = new kv::Edit(this, name);
        e->setBounds(596, top + 4, 90, 22);
        e->setReadOnly(true);
        return e;
    };
    Edit22 = result(QStringLiteral("Edit22"), QStringLiteral("Расход теплоносителя, м3/ч"), 104);
    Edit23 = result(QStringLiteral("Edit23"), QStringLiteral("Расчетная мощность калорифера, кВт"), 140);
    Edit24 = result(QStringLiteral("Edit24"), QStringLiteral("Расчетная тепловая производит. калориф., Гкал/ч"), 176);
    addLabel(this, QStringLiteral("Label15"), QStringLiteral("Тип:"), 396, 216, 40);
    // Stays empty until a mixing unit is chosen; showPrice empties it again when no unit stands.
    Label16 = addLabel(this, QStringLiteral("Label16"), QString(), 440, 216, 246);

    // Column 3: the capital costs.
    auto* costs = new kv::GroupBox(this, "GroupBox3", QStringLiteral("Капитальные затраты"));
    costs->setBounds(700, 12, 398, 330);
    addLabel(costs, QStringLiteral("Label40"), QStringLiteral("Ориентир. цена, руб."), 206, 18, 90);
    addLabel(costs, QStringLiteral("Label41"), QStringLiteral("Факт. цена, руб."), 300, 18, 90);
    const char* captions[] = {"Проектирование (вкл. разработку ПО)", "Система автоматического управления",
                              "Смесительный узел:", "Кабельная продукция", "Строительно-монтажные работы",
                              "Пусконаладочные работы"};
    const char* refNames[] = {"Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"};
    // The mixing unit has no fixed reference price: Edit4 is filled from the catalog by
    // chooseMixingUnit and showPrice.
    const char* refPrices[] = {"100000", "50000", "", "30000", "50000", "25000"};
    const char* actualNames[] = {"Edit8", "Edit14", "Edit15", "Edit19", "Edit20", "Edit21"};
    kv::Edit* refs[6];
    kv::Edit* actual[6];
    for (int i = 0; i < 6; ++i) {
        // Rows are 40 apart from 54, so the sixth row sits at 254 and the total row at 298 falls
        // below it.
        const int top = 54 + 40 * i;
        addLabel(costs, kv::numbered("Label", 42 + i), QString::fromUtf8(captions[i]), 8, top, 192);
        refs[i] = new kv::Edit(costs, QString::fromLatin1(refNames[i]), QString::fromLatin1(refPrices[i]));
        refs[i]->setBounds(206, top + 4, 88, 22);
        refs[i]->setReadOnly(true);
        actual[i] = new kv::Edit(costs, QString::fromLatin1(actualNames[i]), QStringLiteral("0"));
        actual[i]->setBounds(300, top + 4, 88, 22);
        // A price is named by its line and column: the label before it is the line's.
        QString line = QString::fromUtf8(captions[i]);
        if (line.endsWith(QLatin1Char(':')))
            line.chop(1);
        actual[i]->setInputCaption(line + QStringLiteral(", факт. цена, руб."));
    }
    Edit2 = refs[0];
    Edit3 = refs[1];
    Edit4 = refs[2];
    Edit5 = refs[3];
    Edit6 = refs[4];
    Edit7 = refs[5];
    Edit8 = actual[0];
    Edit14 = actual[1];
    Edit15 = actual[2];
    Edit19 = actual[3];
    Edit20 = actual[4];
    Edit21 = actual[5];
    addLabel(costs, QStringLiteral("Label48"), QStringLiteral("ИТОГО"), 206, 298, 90);
    Edit25 = new kv::Edit(costs, "Edit25", QStringLiteral("0"));
    Edit25->setBounds(300, 300, 88, 22);
    Edit25->setReadOnly(true);
    Edit25->setInputCaption(QStringLiteral("Капитальные затраты, ИТОГО, руб."));

    Button3 = new kv::Button(this, "Button3", QStringLiteral("Обновить расчет"));
    Button3->setBounds(396, 260, 290, 30);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Отчет"));
    Button1->setBounds(800, 356, 140, 30);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(958, 356, 140, 30);
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Button5"));
    Button5->hide();
    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->hide();
    setClientSize(1110, 470);

    // Each filter is given the next field of a ring: Edit11, 12, 13, 16, 17, 10 and back to 11.
    // Days and hours take whole numbers only.
    kv::installNumericFilter(*Edit1, kv::decimalKeys());
    kv::installNumericFilter(*Edit11, kv::decimalKeys(Edit12));
    kv::installNumericFilter(*Edit12, kv::integerKeys(Edit13));
    kv::installNumericFilter(*Edit13, kv::integerKeys(Edit16));
    kv::installNumericFilter(*Edit16, kv::decimalKeys(Edit17));
    kv::installNumericFilter(*Edit17, kv::decimalKeys(Edit10));
    kv::installNumericFilter(*Edit10, kv::decimalKeys(Edit11));
    for (int i = 0; i < 6; ++i) {
        // (i + 1) % 6 links the last cost line back to the first. Actual prices take whole numbers
        // only.
        kv::installNumericFilter(*actual[i], kv::integerKeys(actual[(i + 1) % 6]));
        kv::Edit* e = actual[i];
        // i and e are captured by value, so each edit reports its own line index to
        // costLineChanged.
        e->OnChange = [this, i, e] { costLineChanged(i, *e); };
    }

    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    Button3->OnClick = [this] { Button3Click(); };
    RadioButton1->OnClick = [this] { RadioButton1Click(); };
    RadioButton2->OnClick = [this] { RadioButton2Click(); };
    RadioButton3->OnClick = [this] { RadioButton3Click(); };
    RadioButton4->OnClick = [this] { RadioButton4Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button5->OnClick = [this] { Button5Click(); };

    // The sizing stands while the air capacity, the share and the schedule here, and the indoor
    // and outdoor temperatures of the ventilation window, keep the values it was recorded with.
    sizing_.watch(*Edit16);
    sizing_.watch(*Edit1);
    sizing_.watch(*ComboBox2, QStringLiteral("Температурный график, °С/°С"));
    // The heater is sized between the ventilation calculation's indoor and design
    // outdoor temperatures (that window is made before this one).
    TForm58& f58 = program().form58();
    sizing_.watch(*f58.Edit1);
    sizing_.watch(*f58.Edit2);
    // Sized for other figures, the heater and the unit are no longer shown.
    sizing_.onOutdated([this] {
        // The results, the unit, its type and its price are dropped together, so no price is left
        // standing for a heater sized from other figures.
        for (kv::Edit* e : {Edit22, Edit23, Edit24})
            e->clear();
        unit_.reset();
        showPrice();
    });
    // The sizing and the document stand on the ventilation calculation the menu
    // handed over.
    f58.readBy(opened_);
    // The sizing also falls when the hand-over does, so a new opening from the menu outdates a
    // sizing made under the earlier one.
    sizing_.dependsOn(opened_);
    for (kv::Edit* e : costLines())
        costs_.watch(*e);
    costs_.onOutdated([this] { Edit25->clear(); });
}

// Same order as the captions and as the indices of pv().mixingUnitCostLines, which costLineChanged
// and readCostLines both rely on.
std::array<kv::Edit*, 6> TForm74::costLines() const { return {Edit8, Edit14, Edit15, Edit19, Edit20, Edit21}; }

bool TForm74::costLinesRead() const
{
    for (const kv::Edit* e : costLines())
        if (e->text().isEmpty() || !kv::storedFloat(e->text(), kv::Quantity::Amount))
            return false;
    return true;
}

void TForm74::showPrice()
{
    if (!unit_) {
        Edit4->clear();
        Label16->setCaption(QString());
        return;
    }
    // Catalog prices are multiplied by 1000 for the field: a catalog value of 12.5 shows as 12500.
    // RadioButton4 picks the proportional price, anything else the three-position one.
    const double price = RadioButton4->checked() ? unit_->proportional * 1000 : unit_->threePosition * 1000;
    Edit4->setText(kv::floatToStr(price));
    Label16->setCaption(unit_->type);
}

void TForm74::chooseMixingUnit(double coolantFlow, bool threePosition)
{
    // The whole catalog table is read on each call; pickMixingUnit does the choosing from the
    // flow.
    std::vector<vent::MixingUnit> units;
    kv::Query q(DM->database());
    q.addSql(QStringLiteral("select tip, g, z2, z3"));
    q.addSql(QStringLiteral("FROM \":ZBQ:cyo.db\""));
    q.open();
    for (q.first(); !q.eof(); q.next())
        units.push_back({q.asString(QStringLiteral("tip")), q.asFloat(QStringLiteral("g")),
                         q.asFloat(QStringLiteral("z2")), q.asFloat(QStringLiteral("z3"))});
    unit_ = vent::pickMixingUnit(units, coolantFlow);
    if (!unit_) {
        showPrice();
        // The flow in the message is divided by 0.9 and rounded to one decimal: a flow of 9 shows
        // as 10.
        kv::messages().showMessage(QStringLiteral("Расход теплоносителя %1 м3/ч больше, чем у самого крупного "
                                                  "смесительного узла каталога\rСмесительный узел не подобран")
                                       .arg(kv::floatToStr(kv::roundExt1(coolantFlow / 0.9))));
        return;
    }
    // true writes the three-position price whatever the radio buttons show. The menu passes true;
    // ComboBox2Change passes the opposite of RadioButton4.
    if (threePosition) {
        Edit4->setText(kv::floatToStr(unit_->threePosition * 1000));
        Label16->setCaption(unit_->type);
    } else {
        showPrice();
    }
}

void TForm74::readCostLines()
{
    kv::Edit* lines[] = {Edit8, Edit14, Edit15, Edit19, Edit20, Edit21};
    // The stored array is assigned only after all six lines have read, so a refused line leaves
    // the stored figures as they were.
    std::array<double, 6> values{};
    for (int i = 0; i < 6; ++i)
        values[std::size_t(i)] = number(*lines[i]);
    pv().mixingUnitCostLines = values;
}

double TForm74::costTotal() const
{
    // Sums the stored figures, not the edits' texts; showCostTotal uses it only after
    // costLinesRead has passed.
    double sum = 0;
    for (double v : pv().mixingUnitCostLines)
        sum += v;
    return sum;
}

void TForm74::ComboBox2Change()
{
    // Stops here when the hand-over from the menu no longer stands, with the window's caption
    // given as the action that needs it.
    if (!sizing_.requireUpstream(Button3->caption()))
        return;
    TForm58& f58 = program().form58();
    kv::CalcInputs checks;
    const double share = checks.read(kv::captionOf(*Edit1), Edit1->text(), kv::Quantity::Number);
    const double indoor = checks.read(kv::captionOf(*f58.Edit1), f58.Edit1->text(), kv::Quantity::Temperature);
    // Only checked: the value read is not used in the sizing.
    checks.read(kv::captionOf(*f58.Edit25), f58.Edit25->text(), kv::Quantity::Temperature);
    const double outdoor = checks.read(kv::captionOf(*f58.Edit2), f58.Edit2->text(), kv::Quantity::Temperature);
    const auto [t1, t2] = vent::scheduleTemps(ComboBox2->text());
    // Refused unless above 0, so heaterSizing never divides a zero air flow.
    const double capacity = vent::airCapacity(checks, *Edit16);
    const vent::HeaterSizing s = vent::heaterSizing(capacity, share, indoor, outdoor, t1, t2);
    // Every figure is checked before the first field changes.
    checks.check({s.shownFlow, s.coolantFlow, s.power, s.output});
    Edit22->setText(kv::floatToStr(s.shownFlow));
    chooseMixingUnit(s.coolantFlow, !RadioButton4->checked());
    Edit23->setText(kv::floatToStr(s.power));
    Edit24->setText(kv::floatToStr(s.output));
    // The cost lines are read before the sizing is recorded, and the total is shown last, from the
    // lines just read.
    readCostLines();
    sizing_.record();
    showCostTotal();
}

void TForm74::Button3Click()
{
    // The button and a change of schedule do the same full resizing.
    ComboBox2Change();
}

void TForm74::RadioButton1Click()
{
    Label1->hide();
    Edit1->hide();
    // Straight-flow sizes with no recirculated air; since Edit1 is watched, setting it outdates
    // any recorded sizing.
    Edit1->setText(QStringLiteral("0"));
}

void TForm74::RadioButton2Click()
{
    Label1->show();
    Edit1->show();
}

void TForm74::RadioButton3Click()
{
    // With no unit chosen the price stays empty; otherwise the price follows the control type just
    // picked.
    if (unit_)
        showPrice();
}

void TForm74::RadioButton4Click()
{
    if (unit_)
        showPrice();
}

void TForm74::costLineChanged(int line, const kv::Edit& field)
{
    // An emptied line keeps its former stored figure; the total is then cleared through the costs
    // record's watch on the edit.
    if (field.text().isEmpty())
        return;
    pv().mixingUnitCostLines[std::size_t(line)] = number(field);
    showCostTotal();
}

void TForm74::showCostTotal()
{
    // A line emptied or refused kept its former figure: the total is not the lines'
    // then, and is not shown.
    if (!costLinesRead()) {
        Edit25->clear();
        return;
    }
    Edit25->setText(kv::floatToStr(costTotal()));
    // Recorded only with a total shown, so costs() stands just while Edit25 matches the lines.
    costs_.record();
}

void TForm74::Button2Click()
{
    // Leaving puts the share, the system type and the six actual prices back to their starting
    // values, so the next opening starts from those rather than from the last entries.
    Edit1->setText(QStringLiteral("0"));
    Label1->hide();
    Edit1->hide();
    RadioButton1->setChecked(true);
    for (kv::Edit* e : {Edit8, Edit14, Edit15, Edit19, Edit20, Edit21})
        e->setText(QStringLiteral("0"));
    close();
}

/*
 * Drives the building-envelope step of the wizard. It covers a window-replacement saving from the
 * old and new unit resistances, insulation thicknesses for walls, attic and floor, and the
 * building's specific heating characteristic after each measure, with the figures computed in eer
 * and shown here. windowPart and calculate read and check every input before any field changes,
 * then publish the savings into the shared ProgramValues and set which measures the measures list
 * (TForm12) offers. rec_ ties the shown results to the watched inputs and to the monthly step's
 * calculation, so nextStep hands savings on only while they are current. Button7Click copies the
 * step's fields into the object's state arrays, and refillFromObject restores them from the
 * object's stored fo11 row.
 */
#include "envelope/eer.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "envelope/rdp.h"
#include "envelope/wizard.h"
#include "measures/mer.h"
#include "platform/text/numtext.h"

namespace {

const QString kDone = QStringLiteral("Расчет произведен");
const QString kNoOldWindows = QStringLiteral("Сопротивление теплопередаче существующих окон не может быть равно нулю.\r"
                                             "Расчет не возможен");
const QString kNoNewWindows = QStringLiteral("Сопротивление теплопередаче нового стеклопакета не может быть равно "
                                             "нулю.\rВыберите стеклопакет или введите его сопротивление");
// The refusals that ask for the metered months say where those are entered.
QString noAnnualMessage()
{
    return TForm9::askForMeteredMonths(QStringLiteral(
        "Годовое фактическое потребление тепла равно нулю: экономию от замены окон определить нельзя."));
}
// A typed year can still be a placeholder of a few Gcal: a saving of the whole year
// or more shows that, not a share.
QString annualNotEnteredMessage(double saving, double annual)
{
    return TForm9::askForMeteredMonths(
        QStringLiteral("Экономия от замены окон (%1 Гкал) не меньше годового фактического потребления тепла "
                       "(%2 Гкал): фактическое потребление тепла по месяцам еще не введено.")
            .arg(kv::floatToStr(kv::roundExt2(saving)), kv::floatToStr(kv::roundExt1(annual))));
}
const QString kZeroResistance = QStringLiteral("Сопротивление теплопередаче ограждающей конструкции равно нулю.\r"
                                               "Расчет не возможен");
const QString kNoGeometry = QStringLiteral("Не заданы площади ограждающих конструкций или отапливаемый объем "
                                           "здания.\rРасчет не возможен");
const QString kNoCalculated = QStringLiteral("Расчетная удельная отопительная характеристика здания равна нулю.\r"
                                             "Расчет не возможен");
const QString kNoActual = QStringLiteral("Фактическая удельная отопительная характеристика здания равна нулю.\r"
                                         "Расчет не возможен");

QString percentText(double percent)
{
    return kv::floatToStr(percent) + QStringLiteral(" %");
}

// An empty result field (nothing calculated yet) is kept as 0; anything else must
// be a number.
double fieldNumber(const kv::Edit& e)
{
    return e.text().isEmpty() ? 0.0 : kv::strToFloat(e.text());
}

} // namespace

TForm11::TForm11()
    : kv::Form("Form11")
{
    setCaption(QStringLiteral("Расчет по утеплению ограждающих конструкций"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(980, 560);

    // The three helpers lay out one row: a wrapped caption at the left, a field at x 316, and a
    // bold label beside the field that repeats a value or a percentage.
    auto captionLabel = [](kv::Container* box, const char* name, const QString& text, int y) {
        auto* l = new kv::Label(box, name, text);
        l->setBounds(8, y, 300, 30);
        l->setWordWrap(true);
        return l;
    };
    auto field = [](kv::Container* box, const char* name, int y, bool readOnly) {
        auto* e = new kv::Edit(box, name);
        e->setBounds(316, y, 90, 22);
        e->setReadOnly(readOnly);
        return e;
    };
    auto valueLabel = [](kv::Container* box, const char* name, int y) {
        auto* l = new kv::Label(box, name);
        l->setBounds(412, y + 2, 66, 18);
        l->setBold(true);
        return l;
    };

    GroupBox1 = new kv::GroupBox(this, "GroupBox1", QStringLiteral("Процедура выбора замены оконных блоков"));
    GroupBox1->setBounds(8, 8, 480, 490);
    Label1 = captionLabel(GroupBox1, "Label1", QStringLiteral("Выбор стеклопакета"), 26);
    ComboBox1 = new kv::ComboBox(GroupBox1, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(200, 26, 206, 24);
    ComboBox1->setDropDownCount(16);
    Label2 = new kv::Label(GroupBox1, "Label2", QStringLiteral("(подсказка)"));
    Label2->setBounds(200, 52, 206, 16);
    Label3 = captionLabel(GroupBox1, "Label3", QStringLiteral("Площадь заменяемых окон"), 76);
    Edit5 = field(GroupBox1, "Edit5", 76, false);
    Label4 = captionLabel(GroupBox1, "Label4", QStringLiteral("Сопротивление теплопередачи существующих окон"), 112);
    Edit1 = field(GroupBox1, "Edit1", 112, false);
    Label5 = captionLabel(GroupBox1, "Label5", QStringLiteral("Сопротивление теплопередачи нового стеклопакета"), 148);
    Edit2 = field(GroupBox1, "Edit2", 148, false);
    GroupBox3 = new kv::GroupBox(GroupBox1, "GroupBox3", QStringLiteral("Расчетные параметры"));
    GroupBox3->setBounds(0, 190, 480, 300);
    Label6 = captionLabel(GroupBox3, "Label6",
                          QStringLiteral("Коэф. эффек-ти по отношению к существующему стеклопакету"), 26);
    Edit3 = field(GroupBox3, "Edit3", 26, true);
    Label7 = captionLabel(GroupBox3, "Label7",
                          QStringLiteral("Экономия за счет повышения уровня теплозащиты окон, Гкал"), 66);
    Edit4 = field(GroupBox3, "Edit4", 66, true);
    Label8 = captionLabel(GroupBox3, "Label8",
                          QStringLiteral("Экономия за счет уменьшения инфильтрующегося воздуха, Гкал"), 106);
    Edit6 = field(GroupBox3, "Edit6", 106, true);
    Label9 = captionLabel(GroupBox3, "Label9", QStringLiteral("Общая экономия, Гкал"), 146);
    Edit7 = field(GroupBox3, "Edit7", 146, true);
    Label26 = captionLabel(GroupBox3, "Label26",
                           QStringLiteral("УОХЗ расчетная с учетом замены окон, ккал / куб.м ч °С"), 186);
    Edit16 = field(GroupBox3, "Edit16", 186, true);
    Label29 = valueLabel(GroupBox3, "Label29", 186);

    GroupBox2 = new kv::GroupBox(this, "GroupBox2",
                                 QStringLiteral("Процедура определения толщины утеплителя в ограждениях"));
    GroupBox2->setBounds(496, 8, 480, 490);
    Label13 = captionLabel(GroupBox2, "Label13", QStringLiteral("Толщина утеплителя наружной стены"), 26);
    Edit8 = field(GroupBox2, "Edit8", 26, true);
    Label10 = valueLabel(GroupBox2, "Label10", 26);
    Label14 = captionLabel(GroupBox2, "Label14", QStringLiteral("Толщина утеплителя чердачного перекрытия"), 62);
    Edit9 = field(GroupBox2, "Edit9", 62, true);
    Label11 = valueLabel(GroupBox2, "Label11", 62);
    Label15 = captionLabel(GroupBox2, "Label15", QStringLiteral("Толщина утепляющего слоя пола"), 98);
    Edit10 = field(GroupBox2, "Edit10", 98, true);
    Label12 = valueLabel(GroupBox2, "Label12", 98);
    GroupBox4 = new kv::GroupBox(GroupBox2, "GroupBox4", QStringLiteral("Расчетные параметры"));
    GroupBox4->setBounds(0, 140, 480, 350);
    Label16 = captionLabel(GroupBox4, "Label16", QStringLiteral("УОХЗ с учетом утепл. наружной стены"), 26);
    Edit11 = field(GroupBox4, "Edit11", 26, true);
    Label22 = valueLabel(GroupBox4, "Label22", 26);
    Label17 = captionLabel(GroupBox4, "Label17", QStringLiteral("УОХЗ с учетом утепл. чердачного перекрытия"), 66);
    Edit12 = field(GroupBox4, "Edit12", 66, true);
    Label23 = valueLabel(GroupBox4, "Label23", 66);
    Label18 = captionLabel(GroupBox4, "Label18", QStringLiteral("УОХЗ с учетом утепл. слоя пола"), 106);
    Edit13 = field(GroupBox4, "Edit13", 106, true);
    Label24 = valueLabel(GroupBox4, "Label24", 106);
    Label19 = captionLabel(GroupBox4, "Label19", QStringLiteral("УОХЗ с учетом утепл.огражд.констр."), 146);
    Edit14 = field(GroupBox4, "Edit14", 146, true);
    Label25 = valueLabel(GroupBox4, "Label25", 146);
    Label20 = captionLabel(GroupBox4, "Label20", QStringLiteral("УОХЗ расчетная общая (с окнами)"), 186);
    Edit17 = field(GroupBox4, "Edit17", 186, true);
    Label28 = valueLabel(GroupBox4, "Label28", 186);
    Label21 = captionLabel(GroupBox4, "Label21", QStringLiteral("УОХЗ расчетная (фактическая)"), 226);
    Edit15 = field(GroupBox4, "Edit15", 226, true);

    Button5 = new kv::Button(this, "Button5", QStringLiteral("Расчет"));
    Button5->setBounds(604, 516, 86, 28);
    Button6 = new kv::Button(this, "Button6", QStringLiteral("Назад"));
    Button6->setBounds(700, 516, 86, 28);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Далее"));
    Button1->setBounds(796, 516, 86, 28);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(892, 516, 86, 28);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Расчет окн"));
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Определен"));
    Button7 = new kv::Button(this, "Button7", QStringLiteral("Сохр др."));
    // Button3, Button4 and Button7 stay hidden. Their handlers run from the glazing choice, from
    // refill and from saving, not from clicks.
    for (kv::Button* b : {Button3, Button4, Button7})
        b->hide();

    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button7->OnClick = [this] { Button7Click(); };

    // rec_ watches the glazing choice, the three window inputs and the three thicknesses under
    // their captions, and depends on the monthly step's calculation. When it reports the results
    // outdated, emptyResults clears them.
    rec_.watch(*ComboBox1, Label1->caption());
    rec_.watch(*Edit5, Label3->caption());
    rec_.watch(*Edit1, Label4->caption());
    rec_.watch(*Edit2, Label5->caption());
    rec_.watch(*Edit8, Label13->caption());
    rec_.watch(*Edit9, Label14->caption());
    rec_.watch(*Edit10, Label15->caption());
    rec_.dependsOn(program().form9().calculation());
    rec_.onOutdated([this] { emptyResults(); });

    // This registers the form as wizard step 6: nextStep moves on, refillFromObject restores a
    // stored object, and Button7Click is the save action under fo11. The destructor takes the
    // registration back.
    wizard::registerStep(6, {this, [this] { return nextStep(); }, [this] { refillFromObject(); }, nullptr,
                             {{}, [this] { Button7Click(); }, QStringLiteral("fo11"), {}}});
}

TForm11::~TForm11()
{
    wizard::unregisterStep(6, this);
}

void TForm11::fillGlazingList()
{
    // The list holds the distinct names of the okn catalog, so a name stored on several rows
    // appears once. ComboBox1Change looks the chosen name up again in DM->okn.
    kv::Query q(DM->database());
    q.addSql(QStringLiteral("select distinct nam"));
    q.addSql(QStringLiteral("FROM \":ZBQ:okn.db\""));
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.asString(QStringLiteral("nam"));
    ComboBox1->clear();
    ComboBox1->setItems(names);
}

void TForm11::prepareEntry()
{
    // Entered for another object than the one calculated last: those savings are no
    // result of this entry to refuse (an object whose year is not metered yet has none
    // to calculate). Entered again for the same object, savings it outdated stay so.
    if (rec_.forAnotherObject())
        rec_.forget();
    // The existing windows' area and resistance start from the object's values. The new unit's
    // resistance in Edit2 is left as it stands until a unit is chosen or the step is refilled.
    fillGlazingList();
    const ProgramValues& v = pv();
    Edit5->setText(kv::floatToStr(v.windowArea));
    Edit1->setText(kv::floatToStr(v.windowResistance));
}

void TForm11::ComboBox1Change()
{
    const QString name = ComboBox1->text();
    kv::Table& okn = *DM->okn;
    // The unit of exactly this name, else the first whose name begins with it; a
    // name the catalog no longer holds is reported rather than taking the
    // resistance of whatever row the table stands on.
    bool found = false;
    // A full scan runs first so that an exact name wins over the partial locate. The scan also
    // leaves the table on the matching row, which oknpsk is read from below.
    for (okn.first(); !okn.eof(); okn.next()) {
        if (DM->oknnam->asString() == name) {
            found = true;
            break;
        }
    }
    if (!found)
        found = !name.isEmpty() && okn.locate(QStringLiteral("nam"), {name}, true);
    if (!found) {
        kv::messages().showMessage(QStringLiteral("Стеклопакет «%1» не найден в каталоге стеклопакетов").arg(name));
        return;
    }
    // The value is rounded to 0.01 before it is shown. Every later calculation reads Edit2 again,
    // so it uses exactly the shown value.
    Edit2->setText(kv::floatToStr(kv::roundExt2(DM->oknpsk->asFloat())));
    // The window part is recalculated at once, silently, so the savings follow the chosen unit.
    Button3Click();
}

// With Refusal::Quiet the message is dropped, but the caller still stops, so nothing shown
// changes.
void TForm11::refuse(Refusal r, const QString& message)
{
    if (r == Refusal::Told)
        kv::messages().showMessage(message);
}

std::optional<TForm11::WindowPart> TForm11::windowPart(Refusal refusal)
{
    // The typed values by their captions, and those of the earlier steps, so that a
    // result that is no finite number names what it came from.
    kv::CalcInputs in;
    const double r0 = in.read(Label4->caption(), Edit1->text());
    const double r1 = in.read(Label5->caption(), Edit2->text());
    const double area = in.read(Label3->caption(), Edit5->text(), kv::Quantity::Amount);
    const ProgramValues& v = pv();
    // The two zero checks come before windowSaving so that each refusal names which resistance is
    // missing. A nullopt from windowSaving itself is reported with the existing-windows message.
    if (r0 == 0) {
        refuse(refusal, kNoOldWindows);
        return std::nullopt;
    }
    if (r1 == 0) {
        refuse(refusal, kNoNewWindows);
        return std::nullopt;
    }
    in.add(QStringLiteral("Воздухопроницаемость существующих окон"), v.windowAirPermeability);
    in.add(QStringLiteral("Продолжительность отопительного периода"), v.heatingPeriodDays);
    in.add(QStringLiteral("Расчетная температура внутреннего воздуха"), v.indoorDesignTemp);
    in.add(QStringLiteral("Средняя температура отопительного периода"), v.periodMeanOutdoorTemp);
    // The last argument is the design difference between indoor temperature and the heating
    // period's mean outdoor temperature.
    const std::optional<eer::WindowSaving> s = eer::windowSaving(
        r0, r1, area, v.windowAirPermeability, v.heatingPeriodDays, v.indoorDesignTemp - v.periodMeanOutdoorTemp);
    if (!s) {
        refuse(refusal, kNoOldWindows);
        return std::nullopt;
    }
    // The saving is set against the annual metered consumption of the monthly step.
    const double annual = in.add(QStringLiteral("Годовое фактическое потребление тепла"), v.objectState[100]);
    if (annual == 0) {
        refuse(refusal, noAnnualMessage());
        return std::nullopt;
    }
    WindowPart w;
    w.saving = *s;
    // Example: a total saving of 5 Gcal against an annual 200 Gcal gives percent 2.5 and fraction
    // 0.025.
    w.percent = kv::roundExt1(s->total() * 100 / annual);
    w.fraction = kv::roundExt3(s->total() / annual);
    in.check({s->efficiency, s->transmission, s->infiltration, s->total(), w.percent, w.fraction,
              kv::roundExt2(s->efficiency), kv::roundExt2(s->transmission), kv::roundExt2(s->infiltration),
              kv::roundExt2(s->total())});
    // A saving that reaches the whole year is refused even after every value has passed the check,
    // with a message asking for the metered months.
    if (s->total() >= annual) {
        refuse(refusal, annualNotEnteredMessage(s->total(), annual));
        return std::nullopt;
    }
    return w;
}

void TForm11::showWindowPart(const WindowPart& w)
{
    Edit3->setText(kv::floatToStr(kv::roundExt2(w.saving.efficiency)));
    Edit4->setText(kv::floatToStr(kv::roundExt2(w.saving.transmission)));
    Edit6->setText(kv::floatToStr(kv::roundExt2(w.saving.infiltration)));
    Edit7->setText(kv::floatToStr(kv::roundExt2(w.saving.total())));
    // Showing the window part also writes it into ProgramValues. Whatever runs this publishes the
    // window fraction that calculate later uses to offer or hide the window measure.
    ProgramValues& v = pv();
    v.windowSavingPercent = w.percent;
    v.measureSavings.windowReplacement = w.fraction;
    Label29->setCaption(percentText(w.percent));
}

void TForm11::Button3Click()
{
    // Run by the choice of a glazing unit: a refusal waits for "Расчет".
    if (const std::optional<WindowPart> w = windowPart(Refusal::Quiet))
        showWindowPart(*w);
}

void TForm11::Button4Click()
{
    const ProgramValues& v = pv();
    kv::CalcInputs in;
    in.add(QStringLiteral("Нормативное сопротивление теплопередаче стен"), v.normWallResistance);
    in.add(QStringLiteral("Сопротивление теплопередаче стен"), v.wallResistance);
    in.add(QStringLiteral("Нормативное сопротивление теплопередаче покрытия"), v.normRoofResistance);
    in.add(QStringLiteral("Сопротивление теплопередаче покрытия"), v.roofResistance);
    in.add(QStringLiteral("Нормативное сопротивление теплопередаче пола"), v.normFloorResistance);
    in.add(QStringLiteral("Сопротивление теплопередаче пола"), v.floorResistance);
    // Each element's thickness comes from its normative resistance against its present one.
    // in.check runs before anything is shown, and each thickness goes both into the field that
    // calculate reads and into the label beside it.
    const eer::Thicknesses t = eer::insulationThicknesses(v.normWallResistance, v.wallResistance,
                                                          v.normRoofResistance, v.roofResistance,
                                                          v.normFloorResistance, v.floorResistance);
    in.check({t.wall, t.roof, t.floor});
    Edit8->setText(kv::floatToStr(t.wall));
    Edit9->setText(kv::floatToStr(t.roof));
    Edit10->setText(kv::floatToStr(t.floor));
    Label10->setCaption(kv::floatToStr(t.wall));
    Label11->setCaption(kv::floatToStr(t.roof));
    Label12->setCaption(kv::floatToStr(t.floor));
}

void TForm11::Button5Click()
{
    // Savings made from the monthly step's results of other inputs would be handed on.
    if (!rec_.requireUpstream(QStringLiteral("Расчет")))
        return;
    // Only this button's run refuses aloud; the other paths calculate quietly.
    calculate(Refusal::Told);
}

QString TForm11::outdatedRefusal(const QString& taker) const
{
    // This is empty while the results are current, and otherwise the refusal text rec_ gives for
    // the named action.
    return rec_.outdated() ? rec_.refusal(taker) : QString();
}

void TForm11::emptyResults()
{
    // Only result fields and labels are cleared. The typed window inputs and the thickness fields
    // stay, so "Расчет" can rebuild the results from them.
    for (kv::Edit* e : {Edit3, Edit4, Edit6, Edit7, Edit16, Edit11, Edit12, Edit13, Edit14, Edit17, Edit15})
        e->clear();
    for (kv::Label* l : {Label22, Label23, Label24, Label25, Label28, Label29})
        l->setCaption(QString());
}

void TForm11::calculate(Refusal refusal)
{
    // Everything is read and checked before anything is shown or published, so a
    // refused calculation leaves the previous results whole.
    const std::optional<WindowPart> w = windowPart(refusal);
    if (!w)
        return;
    kv::CalcInputs in;
    // The thicknesses are read as amounts from the fields, whether typed or filled by
    // Button4Click.
    const eer::Thicknesses delta{in.read(Label13->caption(), Edit8->text(), kv::Quantity::Amount),
                                 in.read(Label14->caption(), Edit9->text(), kv::Quantity::Amount),
                                 in.read(Label15->caption(), Edit10->text(), kv::Quantity::Amount)};
    // The new unit's resistance is read again from Edit2 as it stands; windowPart read it too.
    const double r1 = in.read(Label5->caption(), Edit2->text());
    const double qActual = in.add(QStringLiteral("Фактическая удельная отопительная характеристика здания"),
                                  program().form9().actualCharacteristic());
    ProgramValues& v = pv();
    eer::Envelope e;
    e.wallArea = v.wallArea;
    e.atticArea = v.atticFloorArea;
    e.floorArea = v.floorArea;
    e.windowArea = v.windowArea;
    e.doorArea = v.doorArea;
    e.skylightArea = v.skylightArea;
    e.totalArea = v.totalEnvelopeArea;
    e.volume = v.heatedVolume;
    e.wallR = v.wallResistance;
    e.roofR = v.roofResistance;
    e.floorR = v.floorResistance;
    e.windowR = v.windowResistance;
    e.skylightR = v.skylightResistance;
    e.permeability = v.windowAirPermeability;
    // The geometry and resistances come from ProgramValues rather than from fields, but they are
    // still registered with the check under captions, converted here from UTF-8 literals.
    for (const auto& [caption, value] :
         {std::pair{"Площадь стен", e.wallArea}, {"Площадь чердачного перекрытия", e.atticArea},
          {"Площадь пола", e.floorArea}, {"Площадь окон", e.windowArea}, {"Площадь дверей", e.doorArea},
          {"Площадь фонарей", e.skylightArea}, {"Общая площадь ограждающих конструкций", e.totalArea},
          {"Отапливаемый объем здания", e.volume}, {"Сопротивление теплопередаче стен", e.wallR},
          {"Сопротивление теплопередаче покрытия", e.roofR}, {"Сопротивление теплопередаче пола", e.floorR},
          {"Сопротивление теплопередаче окон", e.windowR}, {"Сопротивление теплопередаче фонарей", e.skylightR},
          {"Воздухопроницаемость существующих окон", e.permeability},
          {"Расчетная удельная отопительная характеристика здания", v.specificHeatCharCalculated}})
        in.add(QString::fromUtf8(caption), value);
    const eer::Evaluation ev = eer::evaluate(e, delta, r1, v.specificHeatCharCalculated, qActual, w->fraction);
    // Each fault has its own message and returns before any field or ProgramValues entry is
    // written.
    switch (ev.fault) {
    case eer::Fault::ZeroResistance:
        refuse(refusal, kZeroResistance);
        return;
    case eer::Fault::NoGeometry:
        refuse(refusal, kNoGeometry);
        return;
    case eer::Fault::NoCalculated:
        refuse(refusal, kNoCalculated);
        return;
    case eer::Fault::NoActual:
        refuse(refusal, kNoActual);
        return;
    case eer::Fault::None:
        break;
    }
    in.check({ev.wallR, ev.roofR, ev.floorR, ev.wall, ev.roof, ev.floor, ev.insulated, ev.windows, ev.all, ev.actual,
              ev.wallPercent, ev.roofPercent, ev.floorPercent, ev.insulatedPercent, ev.combinedPercent,
              ev.insulationSaving, ev.envelopeSaving, ev.consumptionAfter});

    // Only from here on is anything shown or written: first the window part, then the
    // characteristics and their percentages.
    showWindowPart(*w);
    Edit11->setText(kv::floatToStr(ev.wall));
    Edit12->setText(kv::floatToStr(ev.roof));
    Edit13->setText(kv::floatToStr(ev.floor));
    Edit14->setText(kv::floatToStr(ev.insulated));
    Edit16->setText(kv::floatToStr(ev.windows));
    Edit17->setText(kv::floatToStr(ev.all));
    Edit15->setText(kv::floatToStr(ev.actual));
    // The consumption after measures and the insulation and envelope savings written below are
    // shared ProgramValues that the later steps read.
    v.specificConsumptionAfterMeasures = ev.consumptionAfter;
    Label22->setCaption(percentText(ev.wallPercent));
    Label23->setCaption(percentText(ev.roofPercent));
    Label24->setCaption(percentText(ev.floorPercent));
    Label25->setCaption(percentText(ev.insulatedPercent));
    v.insulationSavingPercent = ev.insulatedPercent;
    v.measureSavings.insulation = ev.insulationSaving;
    Label28->setCaption(percentText(ev.combinedPercent));
    v.measureSavings.envelope = ev.envelopeSaving;
    // This marks the shown results as current for the inputs now watched, which outdatedRefusal
    // and nextStep rely on.
    rec_.record();

    // The measures list offers measure 1 (insulation) and measure 2 (window
    // replacement) only while they save something, unticking a hidden one.
    TForm12& list = program().form12();
    // All four controls are shown first, so a measure that saves again after an earlier zero comes
    // back. Any saving not above zero, negative included, hides the measure and unticks it.
    for (kv::Control* c : std::initializer_list<kv::Control*>{list.CheckBox1, list.Label2, list.CheckBox8, list.Label22})
        c->show();
    if (!(v.measureSavings.insulation > 0)) {
        list.CheckBox1->setChecked(false);
        list.CheckBox1->hide();
        list.Label2->hide();
    }
    if (!(v.measureSavings.windowReplacement > 0)) {
        list.CheckBox8->setChecked(false);
        list.CheckBox8->hide();
        list.Label22->hide();
    }

    // kDone shows only when the flag was already set on entry. Every completed run leaves it set.
    if (confirmsCalculation_)
        kv::messages().showMessage(kDone);
    confirmsCalculation_ = true;
}

void TForm11::Button1Click()
{
    nextStep();
}

bool TForm11::nextStep()
{
    // The savings shown are handed on only while they are those of the inputs as they
    // stand (a typed resistance without "Расчет" would go on as measure 2's).
    if (const QString why = outdatedRefusal(QStringLiteral("Далее")); !why.isEmpty()) {
        kv::messages().showMessage(why);
        return false;
    }
    TForm12& list = program().form12();
    // confirmCalculation(false) comes before the measures list's Button1Click, so that run is made
    // with the setting off. Then this step's fields are saved.
    list.confirmCalculation(false);
    list.Button1Click(); // dew point and recommended set-back temperature
    Button7Click();
    // Heating-system type 9, "Система без термостатов и без авторегулирования на вводе".
    list.ComboBox1->setItemIndex(8);
    if (!wizard::showStep(7))
        return true; // the chain goes no further yet: this window stays open
    // The window closes before step 7 is refilled.
    close();
    // A stored object's measures list is then restored from its fo12 row and
    // calculated by the measures list itself.
    wizard::refillStep(7);
    return true;
}

void TForm11::Button6Click()
{
    wizard::back(6, *this);
}

void TForm11::Button2Click()
{
    wizard::exitWithSave(11, *this, [this] { Button7Click(); });
}

void TForm11::Button7Click()
{
    ProgramValues& v = pv();
    // The glazing choice is stored by its list position. refillFromObject accepts it only if it
    // falls within the current list.
    v.objectChoices[12] = ComboBox1->itemIndex();
    const kv::Label* percents[] = {Label22, Label23, Label24, Label25, Label28, Label29};
    // The six percentage captions land in objectTexts[17..22] in the order wall, attic, floor, all
    // insulation, combined and windows.
    for (int i = 0; i < 6; ++i)
        v.objectTexts[17 + i] = percents[i]->caption();
    const kv::Edit* fields[] = {Edit5, Edit1, Edit2, Edit8, Edit9, Edit10, Edit3, Edit4, Edit6,
                                Edit7, Edit16, Edit11, Edit12, Edit13, Edit14, Edit17, Edit15};
    // Seventeen fields fill objectState[124..140] in the listed order. The inputs come first
    // (area, both resistances, three thicknesses), then the results. An empty result is stored as
    // 0.
    for (int i = 0; i < 17; ++i)
        v.objectState[124 + i] = fieldNumber(*fields[i]);
}

void TForm11::refillFromObject()
{
    // The object's own row, or what creation writes for a new object without one.
    const wizard::ObjectRow row(*DM->fo11);
    if (!row.exists())
        return;
    const int item = row.value(QStringLiteral("Ind")).toInt();
    // An index outside the current list leaves no glazing selected rather than a different one.
    ComboBox1->setItemIndex(item >= 0 && item < ComboBox1->count() ? item : -1);
    // The new unit's resistance comes from the row itself, not from the catalog entry of the
    // selected item.
    Edit2->setText(kv::floatToStr(row.value(QStringLiteral("Sno")).toDouble()));
    // An object stored before this step ever ran holds no thicknesses (0 for all
    // three): it gets the thicknesses computed for the building, as on entry, so the
    // insulation measure is evaluated rather than found to save nothing.
    const double stored[] = {row.value(QStringLiteral("Uts")).toDouble(), row.value(QStringLiteral("Utc")).toDouble(),
                             row.value(QStringLiteral("Utp")).toDouble()};
    if (stored[0] != 0 || stored[1] != 0 || stored[2] != 0) {
        Edit8->setText(kv::floatToStr(stored[0]));
        Edit9->setText(kv::floatToStr(stored[1]));
        Edit10->setText(kv::floatToStr(stored[2]));
    } else {
        Button4Click();
    }
    // Entering the step calculates without a word of refusal: the user's "Расчет"
    // says it.
    calculate(Refusal::Quiet);
}

/*
 * Runs the measure of moving hot water to a closed scheme: from the hot-water load it sets the
 * duty of one plate exchanger or of two stages, has the exchanger window select candidates, and
 * shows the chosen model's plates, reserve, flows, area and estimated price, with plate counts
 * open to re-rating. Calculation records chain the steps (handed-over hot-water calculation, stage
 * duties, each stage's rating), and closedSchemeState tells later steps how far selection went.
 * From here the flow goes to the pump window, prices to the cost window, and load and days to the
 * saving window.
 */
#include "hotwater_measures/merg1.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "equipment/pto.h"
#include "equipment/pto_calc.h"
#include "hotwater/gvs.h"
#include "hotwater_measures/closed_calc.h"
#include "hotwater_measures/gvsd.h"
#include "hotwater_measures/nasgv.h"
#include "hotwater_measures/sgvs.h"
#include "hotwater_measures/zatgv.h"
#include "measures/mr1.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/pending.h"
#include "platform/ui/typed_memory.h"

#include <QColor>
#include <cmath>
#include <optional>

namespace {

// Names the measure when the hot-water calculation it was handed no longer stands.
const QString kTaker = QStringLiteral("Мероприятие «Организация системы ГВС по закрытой схеме»");

// Background of a plate-count field while it is locked; kWindow is used once 'изменить' unlocks
// it.
const QColor kMoneyGreen(192, 220, 192);
const QColor kWindow(255, 255, 255);
const QString kNotFound = QStringLiteral("Теплообменник для заданных параметров не подобран");

// Reads a field this window fills itself, such as the hidden fixed temperatures or a flow; typed
// loads and prices go through loadOf or inputToFloat instead.
double number(const kv::Edit& e) { return kv::strToFloat(e.text()); }

const QString kHeatingLoad = QStringLiteral("Расчетно-максимальная нагрузка отопления");
const QString kVentilationLoad = QStringLiteral("Расчетно-максимальная нагрузка вентиляции");
const QString kHotWaterLoad = QStringLiteral("Расчетно-максимальная нагрузка ГВС");

// A typed load: no building has one above 10^9 of its unit.
double loadOf(const QString& caption, const kv::Edit& e)
{
    return kv::inputToFloat(caption, e.text(), kv::Quantity::Amount);
}

// Year texts from from to to inclusive; for example, 2011 to 2020 gives ten items.
QStringList years(int from, int to)
{
    QStringList y;
    for (int i = from; i <= to; ++i)
        y << QString::number(i);
    return y;
}

kv::Label* label(kv::Place place, const QString& name, const QString& caption, int x, int y, int w, int h = 20)
{
    auto* l = new kv::Label(place, name, caption);
    l->setBounds(x, y, w, h);
    l->setWordWrap(true);
    return l;
}

kv::Edit* edit(kv::Place place, const QString& name, const QString& text, int x, int y, int w, bool readOnly)
{
    auto* e = new kv::Edit(place, name, text);
    e->setBounds(x, y, w, 22);
    e->setReadOnly(readOnly);
    return e;
}

kv::ComboBox* hiddenList(kv::Place place, const QString& name)
{
    auto* c = new kv::ComboBox(place, name, kv::ComboStyle::DropDownList);
    c->hide();
    return c;
}

} // namespace

const QString TForm76::kCaption = QStringLiteral("Организация системы ГВС по закрытой схеме");

TForm76::TForm76()
    : kv::Form("Form76")
{
    setCaption(kCaption);
    setCentered(true);
    setClientSize(980, 540);

    const QStringList units{QStringLiteral("Гкал/ч"), QStringLiteral("МВт")};
    // Builds one load row: a caption label, the value (defaulting to 1) and a unit list with
    // Гкал/ч at index 0 and МВт at index 1. It returns the edit and the list so they can be bound
    // to members.
    auto loadRow = [&](const QString& edit, const QString& combo, const QString& caption, int y, int labelNo) {
        label(this, kv::numbered("Label", labelNo), caption, 12, y + 2, 300);
        auto* e = new kv::Edit(this, edit, QStringLiteral("1"));
        e->setBounds(320, y, 90, 22);
        auto* c = new kv::ComboBox(this, combo, kv::ComboStyle::DropDownList);
        c->setItems(units);
        c->setItemIndex(0);
        c->setBounds(418, y, 80, 22);
        return std::pair{e, c};
    };
    std::tie(Edit10, ComboBox6) = loadRow("Edit10", "ComboBox6", kHeatingLoad,
                                         12, 1);
    std::tie(Edit42, ComboBox15) =
        loadRow("Edit42", "ComboBox15", kVentilationLoad, 42, 2);
    std::tie(Edit5, ComboBox1) = loadRow("Edit5", "ComboBox1", kHotWaterLoad, 72, 3);

    label(this, "Label4", QStringLiteral("Температурный график сети"), 540, 14, 220);
    label(this, "Label5", QStringLiteral("подача"), 540, 44, 70);
    Edit1 = edit(this, "Edit1", QStringLiteral("150"), 612, 42, 60, false);
    label(this, "Label6", QStringLiteral("обратка"), 690, 44, 70);
    Edit2 = edit(this, "Edit2", QStringLiteral("70"), 762, 42, 60, false);
    label(this, "Label7", QStringLiteral("Базовый год"), 540, 78, 200);
    ComboBox16 = new kv::ComboBox(this, "ComboBox16", kv::ComboStyle::DropDownList);
    ComboBox16->setItems(years(2011, 2020));
    ComboBox16->setItemIndex(0);
    ComboBox16->setBounds(760, 76, 80, 22);
    label(this, "Label8", QStringLiteral("Год реализации мероприятия"), 540, 108, 210);
    ComboBox17 = new kv::ComboBox(this, "ComboBox17", kv::ComboStyle::DropDownList);
    ComboBox17->setItems(years(2012, 2020));
    ComboBox17->setItemIndex(0);
    ComboBox17->setBounds(760, 106, 80, 22);

    Edit3 = edit(this, "Edit3", QStringLiteral("55"), 0, 0, 40, true);
    Edit4 = edit(this, "Edit4", QStringLiteral("5"), 0, 0, 40, true);
    Edit17 = edit(this, "Edit17", QStringLiteral("55"), 0, 0, 40, true);
    Edit18 = edit(this, "Edit18", QStringLiteral("27,5"), 0, 0, 40, true);
    Edit19 = edit(this, "Edit19", QStringLiteral("27,5"), 0, 0, 40, true);
    Edit20 = edit(this, "Edit20", QStringLiteral("5"), 0, 0, 40, true);
    for (kv::Edit* e : {Edit3, Edit4, Edit17, Edit18, Edit19, Edit20})
        e->hide();
    // Index 0 is one stage and index 1 two stages. stagesInUse, Button15Click and the pump and
    // cost steps read the scheme from this index, though no control of this window shows it.
    ComboBox2 = hiddenList(this, "ComboBox2");
    ComboBox2->setItems({QStringLiteral("одноступенчатая"), QStringLiteral("двухступенчатая")});
    ComboBox2->setItemIndex(0);

    // The single-stage group.
    GroupBox1 = new kv::GroupBox(this, "GroupBox1", QStringLiteral("Одноступенчатая схема"));
    GroupBox1->setBounds(12, 150, 956, 270);
    const int lx = 12, ex = 340;
    label(GroupBox1, "Label10", QStringLiteral("Предлагаемый к установке тип ТО"), lx, 28, 320);
    ComboBox3 = new kv::ComboBox(GroupBox1, "ComboBox3", kv::ComboStyle::DropDownList);
    ComboBox3->setBounds(ex, 26, 260, 22);
    ComboBox4 = hiddenList(GroupBox1, "ComboBox4");
    ComboBox5 = hiddenList(GroupBox1, "ComboBox5");
    label(GroupBox1, "Label11", QStringLiteral("Кол-во пластин"), lx, 60, 320);
    Edit6 = edit(GroupBox1, "Edit6", QString(), ex, 58, 90, true);
    CheckBox1 = new kv::CheckBox(GroupBox1, "CheckBox1", QStringLiteral("изменить"));
    CheckBox1->setBounds(ex + 100, 58, 100, 22);
    Button2 = new kv::Button(GroupBox1, "Button2", QStringLiteral("Перерасчет"));
    Button2->setBounds(ex + 204, 56, 110, 26);
    label(GroupBox1, "Label12", QStringLiteral("Резерв мощности, %"), lx, 92, 320);
    Edit7 = edit(GroupBox1, "Edit7", QString(), ex, 90, 90, true);
    label(GroupBox1, "Label13", QStringLiteral("Расход греющего теплоносителя (max), т/ч"), lx, 124, 320);
    Edit8 = edit(GroupBox1, "Edit8", QString(), ex, 122, 90, true);
    label(GroupBox1, "Label14", QStringLiteral("Расход нагреваемого теплоносителя (max), т/ч"), lx, 156, 320);
    Edit9 = edit(GroupBox1, "Edit9", QString(), ex, 154, 90, true);
    label(GroupBox1, "Label15", QStringLiteral("Площадь теплообмена, м2"), lx, 188, 320);
    Edit27 = edit(GroupBox1, "Edit27", QString(), ex, 186, 90, true);
    label(GroupBox1, "Label16", QStringLiteral("Стоимость теплообменника, руб."), lx, 226, 320);
    label(GroupBox1, "Label17", QStringLiteral("ориентировочная"), ex, 206, 130, 18);
    Edit21 = edit(GroupBox1, "Edit21", QString(), ex, 224, 120, true);
    label(GroupBox1, "Label18", QStringLiteral("фактическая"), ex + 140, 206, 130, 18);
    Edit22 = edit(GroupBox1, "Edit22", QStringLiteral("0"), ex + 140, 224, 120, false);

    // The two-stage group: stage I on the left, stage II on the right.
    GroupBox2 = new kv::GroupBox(this, "GroupBox2", QStringLiteral("2-х ступенчатая схема"));
    GroupBox2->setBounds(12, 150, 956, 330);
    GroupBox2->hide();
    struct Half {
        kv::ComboBox *list, *types, *channels;
        kv::Edit *plates, *reserve, *area, *estimate, *actual;
        kv::CheckBox* change;
        kv::Button* rerate;
    };
    int labelNo = 20;
    auto half = [&](int x, const QString& title, const char* list, const char* types, const char* channels,
                    const char* plates, const char* check, const char* button, const char* reserve, const char* area,
                    const char* estimate, const char* actual, const QString& priceCaption) {
        Half h;
        auto* t = label(GroupBox2, kv::numbered("Label", labelNo++), title, x, 24, 200);
        t->setBold(true);
        label(GroupBox2, kv::numbered("Label", labelNo++), QStringLiteral("Предлагаемый к установке тип ТО"), x,
              44, 200, 36);
        h.list = new kv::ComboBox(GroupBox2, list, kv::ComboStyle::DropDownList);
        h.list->setBounds(x + 206, 50, 250, 22);
        h.types = hiddenList(GroupBox2, types);
        h.channels = hiddenList(GroupBox2, channels);
        label(GroupBox2, kv::numbered("Label", labelNo++), QStringLiteral("Кол-во пластин"), x, 84, 200);
        h.plates = edit(GroupBox2, plates, QString(), x + 206, 82, 70, true);
        h.change = new kv::CheckBox(GroupBox2, check, QStringLiteral("изменить"));
        h.change->setBounds(x + 284, 82, 84, 22);
        h.rerate = new kv::Button(GroupBox2, button, QStringLiteral("Перерасчет"));
        h.rerate->setBounds(x + 370, 80, 90, 26);
        label(GroupBox2, kv::numbered("Label", labelNo++), QStringLiteral("Резерв мощности, %"), x, 116, 200);
        h.reserve = edit(GroupBox2, reserve, QString(), x + 206, 114, 70, true);
        label(GroupBox2, kv::numbered("Label", labelNo++), QStringLiteral("F теплообмена, м2"), x, 148, 200);
        h.area = edit(GroupBox2, area, QString(), x + 206, 146, 70, true);
        label(GroupBox2, kv::numbered("Label", labelNo++), priceCaption, x, 182, 200, 40);
        label(GroupBox2, kv::numbered("Label", labelNo++), QStringLiteral("ориентировочная"), x + 206, 180,
              120, 18);
        h.estimate = edit(GroupBox2, estimate, QString(), x + 206, 198, 110, true);
        label(GroupBox2, kv::numbered("Label", labelNo++), QStringLiteral("фактическая"), x + 330, 180, 120,
              18);
        h.actual = edit(GroupBox2, actual, QStringLiteral("0"), x + 330, 198, 110, false);
        return h;
    };
    const Half one = half(12, QStringLiteral("I ступень"), "ComboBox8", "ComboBox11", "ComboBox12", "Edit15",
                          "CheckBox4", "Button8", "Edit16", "Edit28", "Edit23", "Edit24",
                          QStringLiteral("Стоимость теплообменника I ступени, руб."));
    const Half two = half(490, QStringLiteral("II ступень"), "ComboBox7", "ComboBox9", "ComboBox10", "Edit11",
                          "CheckBox3", "Button6", "Edit12", "Edit29", "Edit25", "Edit26",
                          QStringLiteral("Стоимость теплообменника II ступени, руб."));
    ComboBox8 = one.list;
    ComboBox11 = one.types;
    ComboBox12 = one.channels;
    Edit15 = one.plates;
    CheckBox4 = one.change;
    Button8 = one.rerate;
    Edit16 = one.reserve;
    Edit28 = one.area;
    Edit23 = one.estimate;
    Edit24 = one.actual;
    ComboBox7 = two.list;
    ComboBox9 = two.types;
    ComboBox10 = two.channels;
    Edit11 = two.plates;
    CheckBox3 = two.change;
    Button6 = two.rerate;
    Edit12 = two.reserve;
    Edit29 = two.area;
    Edit25 = two.estimate;
    Edit26 = two.actual;
    label(GroupBox2, "Label40", QStringLiteral("Расход греющего теплоносителя (max), т/ч"), 12, 252, 330);
    Edit13 = edit(GroupBox2, "Edit13", QString(), 350, 250, 90, true);
    label(GroupBox2, "Label41", QStringLiteral("Расход нагреваемого теплоносителя (max), т/ч"), 12, 284, 330);
    Edit14 = edit(GroupBox2, "Edit14", QString(), 350, 282, 90, true);

    stages_[Single] = {ComboBox3, ComboBox4, ComboBox5, Edit6, CheckBox1, Button2, Edit7, Edit8, Edit9, Edit27, Edit21, {}};
    stages_[StageI] = {ComboBox8, ComboBox11, ComboBox12, Edit15, CheckBox4, Button8, Edit16, Edit13, Edit14, Edit28,
                       Edit23, {}};
    stages_[StageII] = {ComboBox7, ComboBox9, ComboBox10, Edit11, CheckBox3, Button6, Edit12, Edit13, Edit14, Edit29,
                        Edit25, {}};
    // Plate counts start locked and green, with the re-rate buttons hidden; changeTicked reverses
    // both when a stage's 'изменить' is ticked.
    for (StageView& v : stages_) {
        v.rerate->hide();
        v.plates->setColor(kMoneyGreen);
    }

    Button17 = new kv::Button(this, "Button17", QStringLiteral("Данные для расчета"));
    Button17->setBounds(12, 494, 150, 30);
    Button16 = new kv::Button(this, "Button16", QStringLiteral("Выбор схемы"));
    Button16->setBounds(170, 494, 110, 30);
    Button15 = new kv::Button(this, "Button15", QStringLiteral("Расчет"));
    Button15->setBounds(288, 494, 90, 30);
    Button12 = new kv::Button(this, "Button12", QStringLiteral("Подбор циркуляционного насоса"));
    Button12->setBounds(386, 494, 230, 30);
    Button13 = new kv::Button(this, "Button13", QStringLiteral("Затараты"));
    Button13->setBounds(624, 494, 100, 30);
    Button14 = new kv::Button(this, "Button14", QStringLiteral("Отчет"));
    Button14->setBounds(732, 494, 100, 30);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Выход"));
    Button4->setBounds(868, 494, 100, 30);
    Button18 = new kv::Button(this, "Button18", QStringLiteral("Срок"));
    Button18->hide();
    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->hide();
    setDefaultButton(Button15);

    kv::installNumericFilter(*Edit10, kv::decimalKeys(Edit42));
    kv::installNumericFilter(*Edit42, kv::decimalKeys(Edit5));
    kv::installNumericFilter(*Edit5, kv::decimalKeys(Edit10));
    kv::installNumericFilter(*Edit1, kv::integerKeys(Edit2));
    kv::installNumericFilter(*Edit2, kv::integerKeys(Edit1));
    kv::installNumericFilter(*Edit24, kv::integerKeys(Edit26));
    kv::installNumericFilter(*Edit26, kv::integerKeys(Edit24));

    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox6->OnChange = [this] { ComboBox6Change(); };
    ComboBox15->OnChange = [this] { ComboBox15Change(); };
    // One set of handlers per stage; the captured stage picks the StageView and rating record each
    // call works on.
    for (Stage s : {Single, StageI, StageII}) {
        StageView& v = view(s);
        v.list->OnChange = [this, s] { candidateChosen(s); };
        v.change->OnClick = [this, s] { changeTicked(s); };
        v.rerate->OnClick = [this, s] { rerate(s); };
    }
    Button17->OnClick = [this] { Button17Click(); };
    Button16->OnClick = [this] { Button16Click(); };
    Button15->OnClick = [this] { Button15Click(); };
    Button12->OnClick = [this] { Button12Click(); };
    Button13->OnClick = [this] { Button13Click(); };
    Button14->OnClick = [this] { Button14Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button18->OnClick = [this] { Button18Click(); };
    watchInputs();
}

TForm76::~TForm76() = default;

// Builds the chain of records. data_ (what Button17 hands the saving window) and rec_ (the stage
// duties) both stand on opened_, and each stage's rating is made to depend on rec_, watching that
// stage's model list and plate count.
void TForm76::watchInputs()
{
    // Every step stands on the hot-water calculation the menu handed over.
    program().form59().readBy(opened_);
    data_.dependsOn(opened_);
    rec_.dependsOn(opened_);
    // The saving window works from the load handed to it.
    data_.watch(*Edit5, kHotWaterLoad);
    data_.watch(*ComboBox1, QStringLiteral("Единица нагрузки ГВС"));
    // The stage duties follow from the hot-water load, the scheme chosen (one stage or
    // two and how the load is split), the fixed temperatures and the exchanger
    // window's efficiency. The heating and ventilation loads only recommend a scheme.
    rec_.watch(*Edit5, kHotWaterLoad);
    rec_.watch(*ComboBox1, QStringLiteral("Единица нагрузки ГВС"));
    rec_.watch(*ComboBox2, QStringLiteral("Схема"));
    rec_.watch(QStringLiteral("Схема присоединения"), [] { return QString::number(pv().hwsScheme); });
    for (kv::Edit* e : {Edit3, Edit4, Edit17, Edit18, Edit19, Edit20})
        rec_.watch(*e, QStringLiteral("Температура нагреваемой воды"));
    kv::Edit* efficiency = program().form69().Edit26;
    rec_.watch(*efficiency, kv::captionOf(*efficiency));
    // An outdated duty empties every stage's lists, plates and results, including the stages of
    // the scheme not in use.
    rec_.onOutdated([this] {
        for (Stage st : {Single, StageI, StageII})
            emptyStage(st);
        // No stale stage result may feed the pump step.
        pv().closedSchemeState = 0;
    });
    // The suffixes tell the stages apart in the captions of the watched inputs; the single stage
    // has none.
    const std::pair<Stage, QString> stageNames[] = {
        {Single, QString()}, {StageI, QStringLiteral(" (I ступень)")}, {StageII, QStringLiteral(" (II ступень)")}};
    for (const auto& [st, name] : stageNames) {
        kv::CalculationRecord& r = ratingOf(st);
        StageView& v = view(st);
        r.dependsOn(rec_);
        r.watch(*v.list, QStringLiteral("Предлагаемый к установке тип ТО") + name);
        r.watch(*v.plates, QStringLiteral("Кол-во пластин") + name);
        // st is a structured binding, which a C++17 lambda cannot capture by name, so it is copied
        // into an init-capture.
        r.onOutdated([this, st = st] {
            StageView& w = view(st);
            // An outdated rating empties only the results and keeps the model list and plate
            // count, the inputs that changed.
            for (kv::Edit* e : {w.reserve, w.heating, w.heated, w.area, w.estimate})
                e->clear();
        });
    }
}

// Remembers per object which group was shown, as '1' or '2'. On restore it shows that group again
// and re-applies each stage's 'изменить' state to its plate field and re-rate button.
void TForm76::keepPerObject(kv::TypedMemory& memory)
{
    memory.keep([this] { return GroupBox2->visible() ? QStringLiteral("2") : QStringLiteral("1"); },
                [this](const QString& shown) {
                    const bool twoStages = shown == QLatin1String("2");
                    GroupBox1->setVisible(!twoStages);
                    GroupBox2->setVisible(twoStages);
                    for (Stage s : {Single, StageI, StageII})
                        changeTicked(s);
                });
}

kv::CalculationRecord& TForm76::ratingOf(Stage s)
{
    // Single and StageI map to their own records; any other value falls through to ratingII_.
    return s == Single ? ratingSingle_ : s == StageI ? ratingI_ : ratingII_;
}

const kv::CalculationRecord& TForm76::rating(Stage s) const
{
    return s == Single ? ratingSingle_ : s == StageI ? ratingI_ : ratingII_;
}

std::vector<TForm76::Stage> TForm76::stagesInUse() const
{
    // Index 1 of the hidden scheme list means two stages; anything else, including no item at all,
    // is treated as one stage.
    if (ComboBox2->itemIndex() == 1)
        return {StageI, StageII};
    return {Single};
}

// True only when the duties and the rating of each stage in use still stand. The first record that
// does not stand stops the check, and taker names the step that needed it.
bool TForm76::requireExchangers(const QString& taker) const
{
    if (!rec_.require(taker))
        return false;
    for (Stage st : stagesInUse())
        if (!rating(st).require(taker))
            return false;
    return true;
}

// Candidates of the stage's last selection; the list is empty after emptyStage or after a
// selection that found none.
const std::vector<TForm76::Candidate>& TForm76::candidates(Stage stage) const
{
    return view(stage).candidates;
}

void TForm76::setUnit(int index)
{
    // All three loads share one unit: a change in any unit list sets all three, to Гкал/ч for
    // index 0 and to МВт otherwise.
    for (kv::ComboBox* c : {ComboBox1, ComboBox6, ComboBox15})
        c->setItemIndex(index);
}

void TForm76::ComboBox1Change()
{
    setUnit(ComboBox1->itemIndex() != 0 ? 1 : 0);
}

void TForm76::ComboBox6Change()
{
    setUnit(ComboBox6->itemIndex() != 0 ? 1 : 0);
}

void TForm76::ComboBox15Change()
{
    setUnit(ComboBox15->itemIndex() != 0 ? 1 : 0);
}

// The hot-water load in whatever unit ComboBox1 shows, with no conversion.
double TForm76::load() const
{
    return loadOf(kHotWaterLoad, *Edit5);
}

void TForm76::Button17Click()
{
    if (Edit5->text().isEmpty() || Edit5->text() == QLatin1String("0")) {
        kv::messages().showMessage(QStringLiteral("Введите расчетно-максимальную нагрузку ГВС"));
        return;
    }
    // The saving window's load fields are in Gcal/h: a load typed in MW is converted.
    const double w = load();
    // For example, 2 typed with МВт gives 2 × 0,86 = 1,72 Gcal/h; a load already in Гкал/ч is
    // handed on as its typed text.
    const QString loadText = ComboBox1->itemIndex() == 1 ? kv::floatToStr(w * 0.86) : Edit5->text();
    // The days of use are those of the hot-water calculation, so that the normative
    // heat of the saving is the one the hot-water window printed.
    const TForm59& hws = program().form59();
    if (!opened_.require(kTaker))
        return;
    // With no days from the hot-water window, the saving window is not opened.
    const std::optional<double> calculated = hws.calculatedDaysFor(kTaker);
    if (!calculated)
        return;
    TForm80& f80 = program().form80();
    const QString days = kv::floatToStr(*calculated);
    // The same days and load go into both pairs of the saving window's fields, Edit1/Edit2 and
    // Edit10/Edit11.
    f80.Edit1->setText(days);
    f80.Edit10->setText(days);
    f80.Edit2->setText(loadText);
    f80.Edit11->setText(loadText);
    f80.handedBase = handedBase;
    // The saving record's mode is reset to 0 before the saving window opens, and data_ records the
    // load and unit that were handed over.
    pv().closedSchemeSaving.mode = 0;
    data_.record();
    f80.show();
}

void TForm76::Button16Click()
{
    const double v = loadOf(kVentilationLoad, *Edit42);
    const double h = loadOf(kHeatingLoad, *Edit10);
    const double w = load();
    // The recommended scheme d counts from 1, so the scheme window's list gets index d − 1, and
    // its picture and text are those of d.
    const int d = hwm::recommendedScheme(h, v, w);
    TForm79& f79 = program().form79();
    f79.ComboBox1->setItemIndex(d - 1);
    f79.showPictureOf(d);
    f79.Label1->setCaption(hwm::recommendationText(d));
    f79.show();
}

void TForm76::Button15Click()
{
    if (!rec_.requireUpstream(kTaker))
        return;
    // A load that gives no stage, and every stage duty the exchanger selection would
    // refuse, is refused before the scheme, the candidate tables or any result change.
    if (load() <= 0)
        throw ProgramError(hwm::kBadInput);
    // All three duties are checked whatever scheme is in use, because the scheme list is read only
    // after the step below that may still choose it.
    for (Stage s : {Single, StageII, StageI}) {
        if (!dutyAccepted(stageDuty(s))) {
            kv::messages().showMessage(hwm::kBadInput);
            return;
        }
    }
    // The selection sets the stages' lists and plates: what stood before is no more,
    // and nothing of it is emptied over the new results.
    for (Stage st : {Single, StageI, StageII})
        ratingOf(st).forget();
    rec_.forget();
    // With no connection scheme chosen yet, the recommendation is made and accepted in the scheme
    // window before the scheme list is read.
    if (pv().hwsScheme == 0) {
        Button16Click();
        program().form79().Button1Click();
    }
    // The stage tables change together or not at all.
    kv::Transaction transaction(DM->database());
    const bool twoStage = ComboBox2->itemIndex() == 1;
    // Button7Click selects both stages and Button5Click the single one; each returns whether every
    // stage it selected found a candidate. The transaction commits in either case.
    const bool found = twoStage ? Button7Click() : Button5Click();
    transaction.commit();
    GroupBox1->setVisible(!twoStage);
    GroupBox2->setVisible(twoStage);
    if (!found) {
        // No stale stage result may feed the pump step: the state falls back to 0.
        pv().closedSchemeState = 0;
        kv::messages().showMessage(kNotFound);
        return;
    }
    // State 1 marks a finished selection; rec_ and the rating of each stage in use are then
    // recorded as current.
    pv().closedSchemeState = 1;
    rec_.record();
    for (Stage st : stagesInUse())
        ratingOf(st).record();
}

bool TForm76::dutyAccepted(const Duty& d) const
{
    // A NaN or infinite temperature or power refuses the duty.
    for (double x : {d.t1in, d.t1out, d.t2in, d.t2out, d.power}) {
        if (!std::isfinite(x))
            return false;
    }
    // The exchanger window rates the duty with its own efficiency; one it cannot read
    // refuses the duty there, so here too.
    double efficiency = 0;
    if (!kv::tryStrToFloat(program().form69().Edit26->text(), efficiency))
        return false;
    pto::Duty pd;
    pd.t1in = d.t1in;
    pd.t1out = d.t1out;
    pd.t2in = d.t2in;
    pd.t2out = d.t2out;
    // The power is converted to Gcal when the load unit is МВт, the same unit flag that
    // selectStage hands the exchanger window.
    pd.q = pto::powerInGcal(d.power, ComboBox1->itemIndex() == 1);
    pd.efficiency = efficiency;
    return pto::dutyRefusal(pd).isEmpty();
}

TForm76::Duty TForm76::stageDuty(Stage s) const
{
    const double q = load();
    if (s == Single)
        return {70, hwm::singleStageOutlet(q), number(*Edit4), number(*Edit3), q};
    const hwm::TwoStages st = hwm::twoStages(q);
    if (s == StageII)
        return {70, st.tm, number(*Edit18), number(*Edit17), st.loadII};
    return {st.tm, st.to, number(*Edit20), number(*Edit19), st.loadI};
}

bool TForm76::Button5Click()
{
    const Duty d = stageDuty(Single);
    return selectStage(Single, d.t1in, d.t1out, d.t2in, d.t2out, d.power);
}

bool TForm76::Button7Click()
{
    const Duty two = stageDuty(StageII);
    const Duty one = stageDuty(StageI);
    // Both stages are selected before the results are combined, so one stage finding nothing does
    // not stop the other. Stage II runs first, so the shared flow fields end up showing stage I's
    // values.
    const bool foundII = selectStage(StageII, two.t1in, two.t1out, two.t2in, two.t2out, two.power);
    const bool foundI = selectStage(StageI, one.t1in, one.t1out, one.t2in, one.t2out, one.power);
    return foundI && foundII;
}

namespace {

// The exchanger window's state is kept only while it is shown; a hidden window is used as it is
// and not restored.
std::optional<TForm69::Kept> keptIfShown(const TForm69& f69)
{
    if (!f69.visible())
        return std::nullopt;
    return f69.keep();
}

void putBackIfKept(TForm69& f69, const std::optional<TForm69::Kept>& kept)
{
    if (kept)
        f69.putBack(*kept);
}

} // namespace

// Selects candidates for one stage. The exchanger window writes its selection into the dto table,
// the rows are read back as this stage's candidates, and the first is shown. It returns false,
// with the stage emptied, when no row passes.
bool TForm76::selectStage(Stage s, double t1in, double t1out, double t2in, double t2out, double power)
{
    StageView& v = view(s);
    v.candidates.clear();
    // The exchanger window is also the tasks list's tool: shown there, what it shows (its
    // duty, results and candidates) is kept and put back once this stage's candidates
    // are read.
    TForm69& f69 = program().form69();
    const std::optional<TForm69::Kept> kept = keptIfShown(f69);
    try {
        // The exchanger window's candidates are emptied first, so a selection it refuses
        // leaves none rather than the previous duty's.
        DM->refillTable(*DM->dto, 0, [](int) {});
        f69.SelectPlateExchangers(t1in, t1out, t2in, t2out, power, ComboBox1->itemIndex() == 1 ? 1 : 0, false);
        kv::Query q(DM->database());
        q.addSql(QStringLiteral("select *"));
        q.addSql(QStringLiteral("FROM \":ZBQ:dto.db\""));
        // Only rows whose vg and vn are both below 3.0 become candidates.
        q.addSql(QStringLiteral("where (vg<:vg) and (vn<:vn)"));
        q.bind(QStringLiteral("vg"), 3.0);
        q.bind(QStringLiteral("vn"), 3.0);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            Candidate c;
            c.type = q.asString(QStringLiteral("tto"));
            c.channel = q.asString(QStringLiteral("tik"));
            c.gg = q.asFloat(QStringLiteral("gg"));
            c.gn = q.asFloat(QStringLiteral("gn"));
            c.vg = q.asFloat(QStringLiteral("vg"));
            c.vn = q.asFloat(QStringLiteral("vn"));
            c.k = q.asFloat(QStringLiteral("k"));
            c.r = q.asFloat(QStringLiteral("r"));
            c.t = q.asFloat(QStringLiteral("t"));
            v.candidates.push_back(c);
        }
        q.close();
    } catch (...) {
        putBackIfKept(f69, kept);
        throw;
    }
    putBackIfKept(f69, kept);
    if (v.candidates.empty()) {
        emptyStage(s);
        return false;
    }
    // Three lists share the same indexes: the visible one shows type and channel together, and the
    // hidden ones hold each apart, so one index picks both.
    QStringList items, types, channels;
    for (const Candidate& c : v.candidates) {
        items << c.type + QStringLiteral(" тип канала: ") + c.channel;
        types << c.type;
        channels << c.channel;
    }
    v.list->setItems(items);
    v.types->setItems(types);
    v.channels->setItems(channels);
    // The first candidate is shown by default.
    v.list->setItemIndex(0);
    v.types->setItemIndex(0);
    v.channels->setItemIndex(0);
    showCandidate(s);
    return true;
}

void TForm76::emptyStage(Stage s)
{
    StageView& v = view(s);
    v.candidates.clear();
    v.list->clear();
    v.types->clear();
    v.channels->clear();
    // The typed actual price is not among the fields emptied.
    for (kv::Edit* e : {v.plates, v.reserve, v.heating, v.heated, v.area, v.estimate})
        e->clear();
}

void TForm76::showPriceAndArea(Stage s, const QString& type, double plates)
{
    // The model is looked up by name in the exchanger catalog; an unknown name throws rather than
    // showing another model's price.
    if (!DM->maint->locate(QStringLiteral("nam"), {type}))
        throw ProgramError(QStringLiteral("В каталоге теплообменников нет модели ") + type);
    StageView& v = view(s);
    // Area and estimated price both follow the plate count, so a re-rated count changes them too.
    v.area->setText(kv::floatToStr(hwm::plateArea(plates, DM->maintFpl->asFloat())));
    v.estimate->setText(
        kv::floatToStr(hwm::plateExchangerPrice(plates, DM->maintZp->asFloat(), DM->maintZn->asFloat())));
}

void TForm76::showCandidate(Stage s)
{
    StageView& v = view(s);
    const QString type = v.types->text();
    const QString channel = v.channels->text();
    // The first candidate with the selected type and channel fills the fields; with no match, as
    // when the lists are empty, nothing changes.
    for (const Candidate& c : v.candidates) {
        if (c.type != type || c.channel != channel)
            continue;
        v.plates->setText(kv::floatToStr(c.k));
        v.reserve->setText(kv::floatToStr(c.r));
        v.heating->setText(kv::floatToStr(c.gg));
        v.heated->setText(kv::floatToStr(c.gn));
        showPriceAndArea(s, type, c.k);
        return;
    }
}

void TForm76::candidateChosen(Stage s)
{
    StageView& v = view(s);
    const int i = v.list->itemIndex();
    // The hidden lists follow the visible index, so showCandidate reads the type and channel of
    // the item just picked.
    v.types->setItemIndex(i);
    v.channels->setItemIndex(i);
    showCandidate(s);
    // A rating is recorded only when there are candidates, so a pick in an emptied list records
    // nothing.
    if (!v.candidates.empty())
        ratingOf(s).record();
}

void TForm76::changeTicked(Stage s)
{
    StageView& v = view(s);
    const bool on = v.change->checked();
    // Ticking unlocks the plate count in white and shows the re-rate button; unticking locks it
    // again in green.
    v.plates->setReadOnly(!on);
    v.plates->setColor(on ? kWindow : kMoneyGreen);
    v.rerate->setVisible(on);
}

// Rates the typed plate count of the stage's model and channel for the stage's current duty, then
// shows the new reserve, flows, area and estimated price.
void TForm76::rerate(Stage s)
{
    StageView& v = view(s);
    // The typed plate count is read as a whole number.
    const int plates = kv::strToInt(v.plates->text());
    const QString type = v.types->text();
    const QString channel = v.channels->text();
    // The model and its channel are looked up by their exact names in the exchanger
    // window's lists: an unknown pair is said, never rated as another model.
    TForm69& f69 = program().form69();
    const QString notFound = QStringLiteral("Теплообменник ") + type + QStringLiteral(" тип канала: ") + channel
                             + QStringLiteral(" в каталоге не найден");
    const int model = TForm69::modelNames().indexOf(type);
    if (type.isEmpty() || model < 0) {
        kv::messages().showMessage(notFound);
        return;
    }
    // The exchanger window is also the tasks list's tool: shown there, what it shows is
    // kept and put back once this stage is rated.
    const std::optional<TForm69::Kept> kept = keptIfShown(f69);
    std::optional<TForm69::PlateRating> r;
    try {
        // Choosing the model in the exchanger window fills its channel list, and the channel is
        // then found there by name.
        f69.ComboBox1->setItemIndex(model);
        f69.ComboBox1Change();
        const int ch = f69.ComboBox3->indexOf(channel);
        if (ch >= 0) {
            const Duty d = stageDuty(s);
            r = f69.RatePlateExchanger(d.t1in, d.t1out, d.t2in, d.t2out, d.power, ComboBox1->itemIndex() == 1 ? 1 : 0,
                                       model, ch, plates);
        } else {
            // This path returns from inside the try, so the window is restored here as well as
            // after the try.
            putBackIfKept(f69, kept);
            kv::messages().showMessage(notFound);
            return;
        }
    } catch (...) {
        putBackIfKept(f69, kept);
        throw;
    }
    putBackIfKept(f69, kept);
    // A refused rating leaves the stage's fields as they were and records nothing.
    if (!r)
        return;
    v.reserve->setText(kv::floatToStr(r->reserve));
    // Unticking and re-applying changeTicked locks the plates at the rated count and hides the
    // button again.
    v.change->setChecked(false);
    changeTicked(s);
    v.heating->setText(kv::floatToStr(r->g1));
    v.heated->setText(kv::floatToStr(r->g2));
    showPriceAndArea(s, type, plates);
    ratingOf(s).record();
}

void TForm76::Button12Click()
{
    // The heated-water flow is Edit9 in the single-stage scheme and the shared Edit14 in the
    // two-stage one.
    const kv::Edit* flow = ComboBox2->itemIndex() == 0 ? Edit9 : Edit14;
    if (flow->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Расчет не произведен. Подбор насоса не возможен"));
        return;
    }
    // The pump circulates the heated water of the exchangers as they stand.
    if (!requireExchangers(Button12->caption()))
        return;
    pv().maxHeatedWaterFlow = number(*flow);
    program().form77().show();
}

void TForm76::Button13Click()
{
    // This window sets the state only to 0 or 1, so the sheet opens only after another step has
    // raised it to 2 or more, which the message asks of the pump selection.
    if (pv().closedSchemeState < 2) {
        kv::messages().showMessage(QStringLiteral("Необходимо осуществить подбор циркуляционного насоса"));
        return;
    }
    // The sheet prices the exchangers and the pump as they stand.
    if (!requireExchangers(Button13->caption()) || !program().form77().selection().require(Button13->caption()))
        return;
    // Everything is read before the cost window changes.
    const hwm::FittingPrices f =
        hwm::fittingPrices(loadOf(kHeatingLoad, *Edit10), ComboBox1->itemIndex() == 1,
                           kv::inputToFloat(QStringLiteral("подача"), Edit1->text(), kv::Quantity::Temperature),
                           kv::inputToFloat(QStringLiteral("обратка"), Edit2->text(), kv::Quantity::Temperature));
    auto price = [](const QString& caption, const kv::Edit& e) {
        return kv::inputToFloat(caption, e.text(), kv::Quantity::Amount);
    };
    // One stage is priced by its actual price; two stages add both actual prices, for example
    // 120000 + 80000 = 200000.
    const double exchangers = ComboBox2->itemIndex() == 0
                                  ? price(QStringLiteral("Стоимость теплообменника, руб."), *Edit22)
                                  : price(QStringLiteral("Стоимость теплообменника I ступени, руб."), *Edit24)
                                        + price(QStringLiteral("Стоимость теплообменника II ступени, руб."), *Edit26);
    const TForm77& f77 = program().form77();
    // The pump price is parsed only so that an unreadable one is refused before the cost window
    // changes; its text is what gets passed on below.
    price(QStringLiteral("Фактическая цена, руб."), *f77.Edit3);
    TForm78& f78 = program().form78();
    // The cost window records what it was handed before its fields are filled and readSheet is
    // called.
    f78.handOver().record();
    f78.Edit8->setText(kv::floatToStr(exchangers));
    f78.Edit9->setText(f77.Edit3->text());
    f78.Edit4->setText(kv::intToStr(f.flowRegulator));
    f78.Edit5->setText(kv::intToStr(f.temperatureRegulator));
    f78.Edit6->setText(kv::intToStr(f.ballValve));
    f78.readSheet();
    f78.show();
}

void TForm76::Button4Click()
{
    // Leaving empties the shown results, sets the actual prices back to '0', drops the selection
    // state and the duty record, and returns to the hot-water window.
    for (kv::ComboBox* c : {ComboBox3, ComboBox7, ComboBox8})
        c->clear();
    for (kv::Edit* e : {Edit7, Edit8, Edit9, Edit6, Edit21})
        e->clear();
    Edit22->setText(QStringLiteral("0"));
    for (kv::Edit* e : {Edit27, Edit28, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit29})
        e->clear();
    Edit26->setText(QStringLiteral("0"));
    Edit23->clear();
    Edit24->setText(QStringLiteral("0"));
    Edit25->clear();
    pv().closedSchemeState = 0;
    rec_.forget();
    close();
    program().form59().show();
}

void TForm76::Button18Click()
{
    payback_();
}

// Hands the base and implementation years, the cost window's tariff, and the closed-scheme
// record's payback saving and cost to the calculator. It returns the payback text, or nullopt when
// the calculator refused.
std::optional<QString> TForm76::payback_()
{
    // The years by their text: a year the calculator's lists lack is refused by it.
    const THwsSavingRecord& rec = pv().closedSchemeSaving;
    const std::optional<PaybackResult> r =
        CalculatePayback(ComboBox16->text().toInt(), ComboBox17->text().toInt(), program().form78().Edit19->text(),
                         rec.paybackSaving, rec.paybackCost);
    if (!r)
        return std::nullopt;
    return r->payback;
}

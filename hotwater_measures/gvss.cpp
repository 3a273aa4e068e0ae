/*
 * Runs the infrared sensor mixer measure. The user picks years, a heating-period or whole-year
 * period and a base of design load or metered consumption, types temperatures and days, and
 * Button1Click computes the saving through gvss::mixerSaving into pv().mixerSaving. The load comes
 * from the hot-water calculation TForm59 hands over, tracked by opened_. rec_ depends on that
 * calculation and on every input, and any change after a recorded result clears the result fields
 * and zeroes the record's mode. Separately, Button4Click opens the mixer catalog, takeMixer stores
 * the chosen number, and Button5Click, which needs takeMixer first, reads that mixer and its
 * accessories from the database into TForm88's cost window.
 */
#include "hotwater_measures/gvss.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "hotwater/gvs.h"
#include "hotwater_measures/gvssz.h"
#include "hotwater_measures/smk.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "hotwater_measures/typed_days.h"
#include "platform/ui/pending.h"

namespace {

// Names the measure when the hot-water calculation it was handed no longer stands.
const QString kTaker = QStringLiteral("Мероприятие «Установка инфракрасных сенсорных смесителей»");

// Converts without a caption; only RadioButton2Click uses it, to derive the summer days, never for
// a figure the saving takes.
double number(const kv::Edit& e) { return kv::strToFloat(e.text()); }

// A typed value under its caption, refused when no building can have it.
double typed(const kv::Edit& e, kv::Quantity q)
{
    // Unlike number, the text is checked as quantity q under the field's caption, so every saving
    // input goes through that check.
    return kv::inputToFloat(kv::captionOf(e), e.text(), q);
}

// Label23 switches between these two captions as RadioButton3 and RadioButton4 choose the base.
const QString kLoadCaption = QStringLiteral("Расчетно-максимальная нагрузка, Гкал/ч");
const QString kMeteredCaption = QStringLiteral("Фактическое потребление за период, Гкал");

// Twelve captions, one per slot of mixerSavingSlots' result; Button1Click copies them into the
// record, then overrides slot 4 and, when metered, slot 11.
const QStringList& savingCaptions()
{
    static const QStringList captions = {
        QStringLiteral("Температура холодной воды в зимний период"),
        QStringLiteral("Температура холодной воды в летний период"),
        QStringLiteral("Количество дней работы ГВС в зимний период"),
        QStringLiteral("Количество дней работы ГВС в летний период"),
        QStringLiteral("Расчетно-максимальная нагрузка, Гкал/ч"),
        QStringLiteral("Коэффициент снижения экономии при неравномерном использовании ГВС"),
        QStringLiteral("Коэффициент, учитывающий изменение среднего расхода воды на горячее водоснабжение в "
                       "неотопительный период"),
        QStringLiteral("Температура смешения"),
        QStringLiteral("Предполагаемая температура горячей воды после изменения схемы"),
        QStringLiteral("Предполагаемая экономия тепловой энергии в системе ГВС, %"),
        QStringLiteral("Предполагаемая экономия тепловой энергии в системе ГВС, Гкал"),
        QStringLiteral("Нормативное потребление тепловой энергии, Гкал"),
    };
    return captions;
}

// Inclusive at both ends: years(2011, 2020) gives ten entries, "2011" to "2020".
QStringList years(int from, int to)
{
    QStringList y;
    for (int i = from; i <= to; ++i)
        y << QString::number(i);
    return y;
}

kv::Label* addLabel(kv::Place place, const QString& name, const QString& text, int x, int y, int width)
{
    auto* l = new kv::Label(place, name, text);
    // 34 high with wrapping, so a long caption takes two lines beside a field placed 6 lower.
    l->setBounds(x, y, width, 34);
    l->setWordWrap(true);
    return l;
}

// The accessories of one code, in the table's order: names and estimated prices.
struct Accessories {
    QStringList names;
    QStringList prices;
};

// Returns parallel lists where names[i] matches prices[i]; both are empty when no row has that
// code, which Button5Click shows as "нет" or "НЕТ".
Accessories accessoriesOf(int code)
{
    // The code is the mixer's own field, bound as a parameter, never pasted into the SQL.
    kv::Query q(DM->database());
    q.addSql(QStringLiteral("select *"));
    q.addSql(QStringLiteral("FROM \":ZBQ:smd.db\""));
    q.addSql(QStringLiteral("where (nod = :nod)"));
    q.bind(QStringLiteral("nod"), code);
    q.open();
    Accessories a;
    // Prices are kept as the stored text, so the cost window shows them unchanged.
    for (q.first(); !q.eof(); q.next()) {
        a.names << q.asString(QStringLiteral("nam"));
        a.prices << q.asString(QStringLiteral("zl"));
    }
    return a;
}

} // namespace

const QString TForm87::kCaption = QStringLiteral("Установка инфракрасных сенсорных смесителей");

TForm87::TForm87()
    : kv::Form("Form87")
{
    setCaption(kCaption);
    setCentered(true);

    addLabel(this, "Label16", QStringLiteral("Базовый год"), 12, 12, 180);
    ComboBox16 = new kv::ComboBox(this, "ComboBox16", kv::ComboStyle::DropDownList);
    ComboBox16->setItems(years(2011, 2020));
    // Index 1 picks each list's second year: "2012" for the base year and, below, "2013" for the
    // implementation year.
    ComboBox16->setItemIndex(1);
    ComboBox16->setBounds(200, 16, 90, 22);
    addLabel(this, "Label17", QStringLiteral("Год реализации мероприятия"), 12, 46, 180);
    ComboBox17 = new kv::ComboBox(this, "ComboBox17", kv::ComboStyle::DropDownList);
    ComboBox17->setItems(years(2012, 2020));
    ComboBox17->setItemIndex(1);
    ComboBox17->setBounds(200, 50, 90, 22);

    GroupBox1 = new kv::GroupBox(this, "GroupBox1", QStringLiteral("период:"));
    GroupBox1->setBounds(12, 86, 278, 80);
    RadioButton1 = new kv::RadioButton(GroupBox1, "RadioButton1", QStringLiteral("отопительный"));
    RadioButton1->setBounds(12, 22, 250, 22);
    RadioButton2 = new kv::RadioButton(GroupBox1, "RadioButton2", QStringLiteral("годовое потребление"));
    RadioButton2->setBounds(12, 48, 250, 22);
    // Heating period and design load are the starting choices, matching the summer fields being
    // hidden below.
    RadioButton1->setChecked(true);
    GroupBox2 = new kv::GroupBox(this, "GroupBox2", QStringLiteral("расчет по:"));
    GroupBox2->setBounds(12, 176, 278, 80);
    RadioButton3 = new kv::RadioButton(GroupBox2, "RadioButton3", QStringLiteral("максимальной нагрузке"));
    RadioButton3->setBounds(12, 22, 250, 22);
    RadioButton4 = new kv::RadioButton(GroupBox2, "RadioButton4", QStringLiteral("фактическому потреблению"));
    RadioButton4->setBounds(12, 48, 250, 22);
    RadioButton3->setChecked(true);

    // The inputs.
    const int xl = 310, xe = 620;
    int y = 12;
    // Captures y by reference and advances it 38 per field, so the calls stack the inputs from y
    // 12; the optional pointer keeps labels whose caption or visibility changes later.
    auto field = [&](const char* labelName, const QString& caption, const char* name, const QString& text,
                     kv::Label** label = nullptr) {
        kv::Label* l = addLabel(this, QString::fromLatin1(labelName), caption, xl, y, 300);
        if (label)
            *label = l;
        auto* e = new kv::Edit(this, QString::fromLatin1(name), text);
        e->setBounds(xe, y + 6, 90, 22);
        y += 38;
        return e;
    };
    Edit23 = field("Label23", kLoadCaption, "Edit23", QStringLiteral("0"), &Label23);
    Edit25 = field("Label25", QStringLiteral("Температура смешения"), "Edit25", QStringLiteral("38"));
    Edit6 = field("Label6", QStringLiteral("Средняя тем-ра холодной воды в период отопления"), "Edit6",
                  QStringLiteral("5"));
    Edit22 = field("Label22", QStringLiteral("Количество дней работы в отопительном периоде"), "Edit22",
                   QStringLiteral("212"));
    Edit20 = field("Label20", QStringLiteral("Средняя тем-ра холодной воды в летний период"), "Edit20",
                   QStringLiteral("15"), &Label20);
    Edit24 = field("Label24", QStringLiteral("Количество дней работы в летнем периоде"), "Edit24",
                   QStringLiteral("153"), &Label24);
    Edit26 = field("Label26", QStringLiteral("Коэффициент использования для летнего периода"), "Edit26",
                   QStringLiteral("0,8"), &Label26);
    // Hidden because the heating period is checked at start; RadioButton2Click shows them.
    for (kv::Control* c : std::initializer_list<kv::Control*>{Label20, Edit20, Label24, Edit24, Label26, Edit26})
        c->hide();

    // An extra gap separates the results from the inputs; both results are read-only and only
    // Button1Click fills them.
    y += 8;
    Edit7 = field("Label7", QStringLiteral("Расчетная экономия , %"), "Edit7", QString());
    Edit21 = field("Label21", QStringLiteral("Расчетная экономия , Гкал"), "Edit21", QString());
    Edit7->setReadOnly(true);
    Edit21->setReadOnly(true);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Расчет"));
    Button1->setBounds(12, 272, 278, 30);
    setDefaultButton(Button1);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Подбор смесителя"));
    Button4->setBounds(12, 310, 278, 30);
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Расчет затрат"));
    Button5->setBounds(12, 348, 278, 30);
    Button6 = new kv::Button(this, "Button6", QStringLiteral("Отчет"));
    Button6->setBounds(xl, 382, 190, 30);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(520, 382, 190, 30);

    // Built hidden with handlers wired below; RadioButton5 and RadioButton7 start checked.
    Button7 = new kv::Button(this, "Button7", QStringLiteral("Срок"));
    Button7->hide();
    Edit1 = new kv::Edit(this, "Edit1");
    Edit1->hide();
    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->hide();
    GroupBox3 = new kv::GroupBox(this, "GroupBox3", QStringLiteral("схема"));
    RadioButton5 = new kv::RadioButton(GroupBox3, "RadioButton5", QStringLiteral("открытая"));
    RadioButton6 = new kv::RadioButton(GroupBox3, "RadioButton6", QStringLiteral("закрытая"));
    RadioButton5->setChecked(true);
    GroupBox3->hide();
    GroupBox4 = new kv::GroupBox(this, "GroupBox4", QStringLiteral("метод"));
    RadioButton7 = new kv::RadioButton(GroupBox4, "RadioButton7", QStringLiteral("по среднечасовому потреблению"));
    RadioButton8 = new kv::RadioButton(GroupBox4, "RadioButton8", QStringLiteral("по расчетным расходам"));
    RadioButton7->setChecked(true);
    GroupBox4->hide();
    setClientSize(722, 424);

    // Enter walks the inputs; in the heating period the summer fields are hidden, so
    // the days go back to the load.
    kv::installNumericFilter(*Edit23, kv::decimalKeys(Edit25));
    kv::installNumericFilter(*Edit25, kv::decimalKeys(Edit6));
    kv::installNumericFilter(*Edit6, kv::decimalKeys(Edit22));
    // Decided at each key press, since the period buttons change Edit20's visibility after
    // construction.
    Edit22->OnKeyPress = [this](QChar& key) {
        kv::filterNumericKey(*Edit22, key, kv::integerKeys(Edit20->visible() ? Edit20 : Edit23));
    };
    kv::installNumericFilter(*Edit20, kv::decimalKeys(Edit24));
    kv::installNumericFilter(*Edit24, kv::integerKeys(Edit26));
    kv::installNumericFilter(*Edit26, kv::decimalKeys(Edit23));

    RadioButton1->OnClick = [this] { RadioButton1Click(); };
    RadioButton2->OnClick = [this] { RadioButton2Click(); };
    RadioButton3->OnClick = [this] { RadioButton3Click(); };
    RadioButton4->OnClick = [this] { RadioButton4Click(); };
    RadioButton5->OnClick = [this] { RadioButton5Click(); };
    RadioButton6->OnClick = [this] { RadioButton6Click(); };
    RadioButton7->OnClick = [this] { RadioButton7Click(); };
    RadioButton8->OnClick = [this] { RadioButton8Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    // Called last, so rec_ watches controls that now all exist.
    watchInputs();
}

void TForm87::watchInputs()
{
    // The saving and what the costs and the document take stand on the hot-water
    // calculation the menu handed over.
    program().form59().readBy(opened_);
    // rec_ outdates whenever opened_ does, so a changed hot-water calculation also clears a
    // recorded saving.
    rec_.dependsOn(opened_);
    // The load handed over belongs to that calculation: once it no longer stands the
    // load is gone from its field.
    opened_.onOutdated([this] {
        // Only the design-load base takes its value from that calculation; a metered figure in
        // Edit23 stays.
        if (RadioButton3->checked())
            Edit23->clear();
    });
    // Radio buttons are watched under their captions, so switching the period or base outdates a
    // result.
    for (kv::RadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        rec_.watch(*r, r->caption());
    // Edit23 is watched under Label23's caption as it reads here, the design-load one.
    rec_.watch(*Edit23, Label23->caption());
    for (kv::Edit* e : {Edit25, Edit6, Edit22, Edit20, Edit24, Edit26})
        rec_.watch(*e);
    // Two inputs that live in pv() rather than in fields are watched through their text; e.g.
    // RadioButton5 setting the hot-water temperature to 65 outdates a saving computed at 55.
    rec_.watch(QStringLiteral("Температура горячей воды"), [] { return kv::floatToStr(pv().mixerHotWaterTemp); });
    rec_.watch(QStringLiteral("Коэффициент часовой неравномерности"),
               [] { return kv::floatToStr(pv().hourlyNonuniformityCoefficients[3]); });
    rec_.onOutdated([this] {
        clearResults();
        // Mode 0 is the same state a failed calculation leaves, so the record no longer holds a
        // result.
        pv().mixerSaving.mode = 0;
    });
}

void TForm87::clearResults()
{
    Edit7->clear();
    Edit21->clear();
}

void TForm87::RadioButton1Click()
{
    // Acts only while its button is checked, so a click that leaves it unchecked changes nothing.
    if (!RadioButton1->checked())
        return;
    for (kv::Control* c : std::initializer_list<kv::Control*>{Label20, Label24, Label26, Edit20, Edit24, Edit26})
        c->hide();
    clearResults();
}

void TForm87::RadioButton2Click()
{
    if (!RadioButton2->checked())
        return;
    for (kv::Control* c : std::initializer_list<kv::Control*>{Label20, Label24, Label26, Edit20, Edit24, Edit26})
        c->show();
    // The summer days fill as the rest of the year: with the default 212 heating days, 365 − 212 =
    // 153.
    Edit24->setText(kv::floatToStr(365 - number(*Edit22)));
    clearResults();
}

void TForm87::RadioButton3Click()
{
    if (!RadioButton3->checked())
        return;
    Label23->setCaption(kLoadCaption);
    // The load of the hot-water calculation the menu handed over, while it stands;
    // never whatever that window shows now, nor a calculation its inputs have left.
    if (handedCalculation) {
        // require checks that the handed calculation still stands, naming this measure through
        // kTaker; if not, the field is emptied rather than showing an outdated load.
        if (!opened_.require(kTaker))
            Edit23->clear();
        else
            Edit23->setText(handedCalculation->loadText);
    }
    clearResults();
}

void TForm87::RadioButton4Click()
{
    if (!RadioButton4->checked())
        return;
    Label23->setCaption(kMeteredCaption);
    // The metered figure comes from pv().actualHwsHeat, not from the handed calculation.
    Edit23->setText(kv::floatToStr(pv().actualHwsHeat));
    clearResults();
}

void TForm87::RadioButton5Click()
{
    TForm59& f59 = program().form59();
    // Drives TForm59's scheme choice through its own change handler, item 0 here and 1 in
    // RadioButton6Click. It then sets the hot-water temperature this measure uses: 65 here, 55
    // there.
    f59.ComboBox4->setItemIndex(0);
    f59.ComboBox4Change();
    RadioButton7->setChecked(true);
    pv().mixerHotWaterTemp = 65;
}

void TForm87::RadioButton6Click()
{
    TForm59& f59 = program().form59();
    f59.ComboBox4->setItemIndex(1);
    f59.ComboBox4Change();
    RadioButton7->setChecked(true);
    pv().mixerHotWaterTemp = 55;
}

void TForm87::RadioButton7Click() {}

void TForm87::RadioButton8Click()
{
    TForm59& f59 = program().form59();
    // Calls TForm59's handler directly when its RadioButton3 is already checked, otherwise checks
    // it; then it recalculates there with Button2Click.
    if (f59.RadioButton3->checked())
        f59.RadioButton3Click();
    else
        f59.RadioButton3->setChecked(true);
    f59.Button2Click();
    // The design-flow load is taken from TForm59's result field after that recalculation.
    Edit23->setText(f59.Edit19->text());
    // The window works from this calculation now.
    if (handedCalculation) {
        // Only when a calculation was handed over is it replaced by TForm59's current one, and
        // opened_ records it only if that one exists.
        handedCalculation = f59.calculation();
        if (handedCalculation)
            opened_.record();
    }
    // The load is now the design flows' one: the document names that method.
    double load = 0;
    // A load that does not parse leaves handedBase default-constructed, so no design-flow base is
    // named.
    handedBase = kv::tryStrToFloat(f59.Edit19->text(), load) ? gvs::MeasureBase{gvs::kByDesignFlows, load}
                                                             : gvs::MeasureBase{};
}

gvss::MixerSavingInputs TForm87::savingInputs() const
{
    gvss::MixerSavingInputs in;
    // Whole year and metered follow RadioButton2 and RadioButton4; the other inputs are read
    // through typed or typedDays under their captions.
    in.wholeYear = RadioButton2->checked();
    in.metered = RadioButton4->checked();
    in.hotWaterTemp = pv().mixerHotWaterTemp;
    in.load = typed(*Edit23, kv::Quantity::Amount);
    in.mixingTemp = typed(*Edit25, kv::Quantity::Temperature);
    in.coldWinter = typed(*Edit6, kv::Quantity::Temperature);
    in.daysHeating = gvs::typedDays(*Edit22, gvs::DaysOf::Heating);
    // Summer inputs are read only for a whole year; otherwise they keep MixerSavingInputs' initial
    // values.
    if (in.wholeYear) {
        in.coldSummer = typed(*Edit20, kv::Quantity::Temperature);
        in.daysSummer = gvs::typedDays(*Edit24, gvs::DaysOf::Summer);
        in.summerUse = typed(*Edit26, kv::Quantity::Number);
    }
    // Slot 3 of the hourly nonuniformity coefficients; the NoCoefficient message asks for it to be
    // above zero.
    in.kcn = pv().hourlyNonuniformityCoefficients[3];
    return in;
}

void TForm87::Button1Click()
{
    // Stops before reading any input when the hot-water calculation this rests on no longer
    // stands.
    if (!rec_.requireUpstream(kTaker))
        return;
    const gvss::MixerSavingInputs in = savingInputs();
    const gvss::MixerSaving s = gvss::mixerSaving(in);
    THwsSavingRecord& r = pv().mixerSaving;
    // On any fault the record's mode is zeroed and the result fields cleared, so no earlier result
    // survives; NoCoefficient gets its own message and every other fault the general one.
    if (s.fault != gvss::MixerSavingFault::None) {
        r.mode = 0;
        clearResults();
        kv::messages().showMessage(s.fault == gvss::MixerSavingFault::NoCoefficient
                                       ? QStringLiteral("Коэффициент часовой неравномерности должен быть больше нуля")
                                       : QStringLiteral("Ввод исходных параметров задан не корректно!"));
        return;
    }
    // Every figure is checked before the record or a field changes.
    const std::array<double, 12> slotValues = gvss::mixerSavingSlots(in, s);
    const kv::CalcInputs checks;
    checks.check({s.percent, s.gcal});
    for (double x : slotValues)
        checks.check(x);
    const QStringList& captions = savingCaptions();
    for (int i = 0; i < 12; ++i)
        r.captions[std::size_t(i)] = captions[i];
    // With the metered base, slots 4 and 11 both carry the metered caption; with the design base,
    // slot 4 names the load by handedBase and the typed value.
    if (in.metered) {
        r.captions[4] = QStringLiteral("Фактическое потребление горячей воды, Гкал");
        r.captions[11] = r.captions[4];
    } else {
        r.captions[4] = gvs::loadCaption(handedBase, in.load);
    }
    r.mode = s.mode;
    r.values = slotValues;
    r.base = gvs::baseSentence(handedBase, in.metered, in.load);
    Edit7->setText(kv::floatToStr(s.percent));
    Edit21->setText(kv::floatToStr(s.gcal));
    // Recorded last, so rec_ holds the inputs that produced the figures now in the record and the
    // fields.
    rec_.record();
}

void TForm87::Button4Click()
{
    // The catalog hands the chosen mixer back through takeMixer.
    program().form84().showForMeasure();
}

void TForm87::takeMixer(int nom)
{
    chosenMixer = nom;
    // Setting mixerChosen to 1 is what lets Button5Click go on to query the catalog.
    mixerChosen = 1;
}

void TForm87::Button5Click()
{
    if (mixerChosen == 0) {
        kv::messages().showMessage(QStringLiteral("Не выбран смесительный насос"));
        return;
    }
    // The mixer handed over by the catalog, by its number: browsing the catalog since
    // then does not change it.
    kv::Query mixer(DM->database());
    mixer.addSql(QStringLiteral("select *"));
    mixer.addSql(QStringLiteral("FROM \":ZBQ:sme.db\""));
    mixer.addSql(QStringLiteral("where (nom = :nom)"));
    mixer.bind(QStringLiteral("nom"), chosenMixer);
    mixer.open();
    mixer.first();
    if (mixer.eof())
        throw ProgramError(QStringLiteral("Выбранный смеситель не найден в каталоге\rВыберите смеситель еще раз"));
    const QString name = mixer.asString(QStringLiteral("nam"));
    const QString price = mixer.asString(QStringLiteral("z1"));
    // Three codes of the mixer row each select one kind of accessory from the accessory table.
    const Accessories remotes = accessoriesOf(mixer.asInteger(QStringLiteral("rp")));
    const Accessories regulators = accessoriesOf(mixer.asInteger(QStringLiteral("rg")));
    const Accessories sources = accessoriesOf(mixer.asInteger(QStringLiteral("t220")));

    TForm88& f = program().form88();
    // Start texts are 0 for the three accessory prices and 1 for their quantities; each field is
    // made editable again because a mixer without that accessory made it read-only.
    const std::pair<kv::Edit*, const char*> resets[] = {{f.Edit12, "0"}, {f.Edit15, "1"}, {f.Edit27, "0"},
                                                        {f.Edit30, "1"}, {f.Edit21, "0"}, {f.Edit31, "1"}};
    for (const auto& [e, text] : resets) {
        e->setReadOnly(false);
        e->setText(QString::fromLatin1(text));
    }
    TCostSheet& sheet = pv().mixerCostSheet;
    // Sheet order: quantities 0–3 come from these fields and 4 and 5 are fixed at 1; prices 0–5
    // come from the six fields.
    kv::Edit* quantities[] = {f.Edit3, f.Edit15, f.Edit30, f.Edit31};
    kv::Edit* prices[] = {f.Edit19, f.Edit12, f.Edit27, f.Edit21, f.Edit16, f.Edit18};
    // The sheet opens whatever its fields were left holding: a value it cannot use goes
    // back to the field's start value, named.
    auto usable = [](kv::Edit& e, const QString& caption, const QString& start) {
        if (const std::optional<double> v = kv::storedFloat(e.text(), kv::Quantity::Amount))
            return *v;
        kv::messages().showMessage(kv::storedValueRefusal(caption));
        e.setText(start);
        return kv::strToFloat(start);
    };
    // Only Edit3, Edit19, Edit16 and Edit18 can still hold a leftover text here, since the others
    // were just reset; e.g. Edit3 holding "abc" shows the refusal, becomes "1", and the sheet
    // takes 1.
    for (int i = 0; i < 4; ++i)
        sheet.quantities[std::size_t(i)] = usable(*quantities[i], QStringLiteral("Кол-во, шт."), QStringLiteral("1"));
    sheet.quantities[4] = 1;
    sheet.quantities[5] = 1;
    for (int i = 0; i < 6; ++i)
        sheet.prices[std::size_t(i)] =
            usable(*prices[i], QStringLiteral("Фактическая цена, руб."), QStringLiteral("0"));

    f.Label3->setCaption(name);
    f.Edit1->setText(price);
    // Without a remote, the label reads "нет" and its price and quantity fields, just reset to 0
    // and 1, become read-only, so that row stays at price 0.
    if (!remotes.names.isEmpty()) {
        f.Label7->setCaption(remotes.names.first());
        f.Edit6->setText(remotes.prices.first());
    } else {
        f.Label7->setCaption(QStringLiteral("нет"));
        f.Edit6->clear();
        f.Edit12->setReadOnly(true);
        f.Edit15->setReadOnly(true);
    }
    auto fill = [](kv::ComboBox& names, kv::ComboBox& values, const Accessories& a, kv::Edit& price,
                   kv::Edit& quantity) {
        // An empty list still gets one entry, "НЕТ" with an empty price, so index 0 is valid in
        // both combos.
        if (a.names.isEmpty()) {
            names.setItems({QStringLiteral("НЕТ")});
            values.setItems({QString()});
            price.setReadOnly(true);
            quantity.setReadOnly(true);
        } else {
            names.setItems(a.names);
            values.setItems(a.prices);
        }
        names.setItemIndex(0);
        values.setItemIndex(0);
    };
    fill(*f.ComboBox1, *f.ComboBox3, regulators, *f.Edit27, *f.Edit30);
    fill(*f.ComboBox2, *f.ComboBox4, sources, *f.Edit21, *f.Edit31);
    // The accessory price fields start from the price at index 0 of each value combo.
    f.Edit14->setText(f.ComboBox3->text());
    f.Edit20->setText(f.ComboBox4->text());
    // Captions are stored and the total shown before the window opens.
    f.storeCaptions();
    f.showTotal();
    f.show();
}

void TForm87::Button2Click()
{
    close();
}

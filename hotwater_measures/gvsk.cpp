/*
 * Builds and runs the window of the valve and circulation-pump measure. Button1Click reads the
 * chosen mode's inputs into gvsk::ValveInputs, rejects them through gvsk::valveInputRefusal or
 * computes gvsk::valveSaving, and fills pv().valveSaving with twelve captioned values.
 * Button4Click opens pump selection in form81 with a duty from the load and the line length.
 * takePump hands the chosen pump to form83's costs, Button5Click fills the costs once a current
 * pump is chosen, and Button7Click computes payback from the two years and a form83 figure. rec_
 * guards the saving and pump_ guards the pump choice, both standing on opened_, which is
 * registered with form59.
 */
#include "hotwater_measures/gvsk.h"

#include "hotwater/gvs.h"
#include "app/program.h"
#include "data/globals.h"
#include "hotwater_measures/gvskz.h"
#include "hotwater_measures/nga.h"
#include "measures/mr1.h"
#include "platform/ui/pending.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "hotwater_measures/typed_days.h"

namespace {

// Names the measure when the hot-water calculation it was handed no longer stands.
const QString kTaker = QStringLiteral("Мероприятие «Установка терморегулирующих клапанов и циркуляционного насоса с электронным управлением»");

// A typed value, refused when no building can have it.
double typed(const kv::Edit& e, kv::Quantity q, const QString& caption = QString())
{
    // An explicit caption lets a hidden mirror field (Edit2, Edit11) be refused under the caption
    // of the visible load field, Edit23.
    return kv::inputToFloat(caption.isEmpty() ? kv::captionOf(e) : caption, e.text(), q);
}

kv::Label* addLabel(kv::Place place, const QString& name, const QString& text, int x, int y, int width)
{
    auto* l = new kv::Label(place, name, text);
    // Labels are 34 high and word-wrapped so two-line captions fit; addEdit places edits 6 lower
    // so they sit centred against that height.
    l->setBounds(x, y, width, 34);
    l->setWordWrap(true);
    return l;
}

kv::Edit* addEdit(kv::Place place, const QString& name, const QString& text, int x, int y, bool readOnly = false)
{
    auto* e = new kv::Edit(place, name, text);
    e->setBounds(x, y + 6, 80, 22);
    e->setReadOnly(readOnly);
    return e;
}

QStringList years(int from, int to)
{
    QStringList y;
    // The range is inclusive: years(2011, 2020) gives ten strings.
    for (int i = from; i <= to; ++i)
        y << QString::number(i);
    return y;
}

const std::array<QString, 12>& slotCaptions()
{
    // A function-local static, built once on first use. Its order matches the v array in
    // Button1Click; index 4 is overwritten per basis.
    static const std::array<QString, 12> captions{
        QStringLiteral("Температура холодной воды в зимний период"),
        QStringLiteral("Температура холодной воды в летний период"),
        QStringLiteral("Количество дней работы ГВС в зимний период"),
        QStringLiteral("Количество дней работы ГВС в году"),
        QStringLiteral("Расчетно-максимальная нагрузка, Гкал/ч"),
        QStringLiteral("Коэффициент снижения экономии при неравномерном использовании ГВС"),
        QStringLiteral("Коэффициент, учитывающий изменение среднего расхода воды на горячее водоснабжение в "
                       "неотопительный период"),
        QStringLiteral("Фактическая температура горячей воды до изменения схемы"),
        QStringLiteral("Предполагаемая температура горячей воды после изменения схемы"),
        QStringLiteral("Предполагаемая экономия тепловой энергии в системе ГВС, %"),
        QStringLiteral("Предполагаемая экономия тепловой энергии в системе ГВС, Гкал"),
        QStringLiteral("Нормативное потребление тепловой энергии, Гкал"),
    };
    return captions;
}

} // namespace

const QString TForm82::kCaption = QStringLiteral(
    "Установка терморегулирующих клапанов и циркуляционного насоса с электронным управлением");

TForm82::TForm82()
    : kv::Form("Form82")
{
    setCaption(kCaption);
    setCentered(true);
    setClientSize(826, 500);

    // Column 1: years, period, basis and the common inputs.
    constexpr int xl = 12, xe = 300;
    addLabel(this, "Label1", QStringLiteral("Базовый год"), xl, 8, 280);
    ComboBox16 = new kv::ComboBox(this, "ComboBox16", kv::ComboStyle::DropDownList);
    ComboBox16->setItems(years(2011, 2020));
    // Index 1 selects the second year of each list: 2012 as the base year and 2013 as the year of
    // implementation.
    ComboBox16->setItemIndex(1);
    ComboBox16->setBounds(xe, 14, 80, 22);
    addLabel(this, "Label2", QStringLiteral("Год реализации мероприятия"), xl, 40, 280);
    ComboBox17 = new kv::ComboBox(this, "ComboBox17", kv::ComboStyle::DropDownList);
    ComboBox17->setItems(years(2012, 2020));
    ComboBox17->setItemIndex(1);
    ComboBox17->setBounds(xe, 46, 80, 22);

    GroupBox1 = new kv::GroupBox(this, "GroupBox1", QStringLiteral("период:"));
    GroupBox1->setBounds(xl, 80, 172, 70);
    RadioButton1 = new kv::RadioButton(GroupBox1, "RadioButton1", QStringLiteral("отопительный"));
    RadioButton1->setBounds(8, 20, 160, 20);
    // The defaults, heating and by load, select mode 1.
    RadioButton1->setChecked(true);
    RadioButton2 = new kv::RadioButton(GroupBox1, "RadioButton2", QStringLiteral("годовое потребление"));
    RadioButton2->setBounds(8, 42, 162, 20);
    GroupBox2 = new kv::GroupBox(this, "GroupBox2", QStringLiteral("расчет по:"));
    GroupBox2->setBounds(190, 80, 220, 70);
    RadioButton3 = new kv::RadioButton(GroupBox2, "RadioButton3", QStringLiteral("максимальной нагрузке"));
    RadioButton3->setBounds(8, 20, 210, 20);
    RadioButton3->setChecked(true);
    RadioButton4 = new kv::RadioButton(GroupBox2, "RadioButton4", QStringLiteral("фактическому потреблению"));
    RadioButton4->setBounds(8, 42, 210, 20);

    addLabel(this, "Label3", QStringLiteral("Расчетно-максимальная нагрузка, Гкал/ч"), xl, 160, 280);
    // Edit23 is the only editable load. Its OnChange copies the text into the hidden mode fields
    // Edit2 and Edit11.
    Edit23 = addEdit(this, "Edit23", QStringLiteral("0"), xe, 160);
    addLabel(this, "Label4", QStringLiteral("Средняя тем-ра холодной воды в период отопления"), xl, 196, 280);
    Edit6 = addEdit(this, "Edit6", QStringLiteral("5"), xe, 196);
    Label20 = addLabel(this, "Label20", QStringLiteral("Средняя тем-ра холодной воды в летний период"), xl, 232, 280);
    Edit20 = addEdit(this, "Edit20", QStringLiteral("15"), xe, 232);
    addLabel(this, "Label5", QStringLiteral("Длина самой неблагоприятной линиии, м"), xl, 268, 280);
    // The line length is read-only with 150 as its default. pump_ watches it because the duty
    // depends on it.
    Edit22 = addEdit(this, "Edit22", QStringLiteral("150"), xe, 268, true);

    addLabel(this, "Label6", QStringLiteral("Расчетная экономия , %"), xl, 316, 280)->setBold(true);
    Edit7 = addEdit(this, "Edit7", QStringLiteral("0"), xe, 316, true);
    addLabel(this, "Label7", QStringLiteral("Расчетная экономия , Гкал"), xl, 352, 280)->setBold(true);
    Edit21 = addEdit(this, "Edit21", QStringLiteral("0"), xe, 352, true);

    // Column 2: the input group of the mode.
    constexpr int gx = 416, gl = 10, ge = 300;
    // All three mode groups share these bounds; showGroups leaves exactly one visible.
    auto group = [&](const char* name) {
        auto* g = new kv::GroupBox(this, QString::fromLatin1(name), QStringLiteral("исходные данные"));
        g->setBounds(gx, 8, 398, 290);
        return g;
    };
    int labelNo = 30;
    // Each row moves y down by 38, which is why y is reset to 22 before each group. Labels are
    // numbered from Label30 as in TForm80.
    auto field = [&](kv::GroupBox* g, const char* name, const QString& caption, const QString& text, int& y) {
        addLabel(g, kv::numbered("Label", labelNo++), caption, gl, y, 284);
        kv::Edit* e = addEdit(g, QString::fromLatin1(name), text, ge, y);
        y += 38;
        return e;
    };
    const QString k = QStringLiteral("Коэффициент неравномерного использования");
    const QString before = QStringLiteral("Фактическая тем-ра ГВС до изменения схемы");
    const QString after = QStringLiteral("Предполагаемая тем-ра ГВС после изменения схемы");
    int y = 22;
    GroupBox3 = group("GroupBox3");
    Edit1 = field(GroupBox3, "Edit1", QStringLiteral("Количество дней работы ГВС"), QStringLiteral("214"), y);
    Edit3 = field(GroupBox3, "Edit3", k, QStringLiteral("0,8"), y);
    Edit4 = field(GroupBox3, "Edit4", before, QStringLiteral("60"), y);
    Edit5 = field(GroupBox3, "Edit5", after, QStringLiteral("50"), y);
    // A hidden, read-only mirror of Edit23 for mode 1. It has no bounds and is only read.
    Edit2 = new kv::Edit(GroupBox3, "Edit2", QStringLiteral("0"));
    Edit2->setReadOnly(true);
    Edit2->hide();
    y = 22;
    GroupBox4 = group("GroupBox4");
    Edit9 = field(GroupBox4, "Edit9", QStringLiteral("Количество дней работы ГВС в году"), QStringLiteral("360"), y);
    Edit10 = field(GroupBox4, "Edit10", QStringLiteral("Кол-во дней работы ГВС в отопительном периоде"),
                   QStringLiteral("214"), y);
    Edit12 = field(GroupBox4, "Edit12", k, QStringLiteral("0,8"), y);
    Edit13 = field(GroupBox4, "Edit13", QStringLiteral("Коэффициент использования для летнего периода"),
                   QStringLiteral("0,8"), y);
    Edit14 = field(GroupBox4, "Edit14", before, QStringLiteral("60"), y);
    Edit15 = field(GroupBox4, "Edit15", after, QStringLiteral("50"), y);
    // The same mirror for mode 3.
    Edit11 = new kv::Edit(GroupBox4, "Edit11", QStringLiteral("0"));
    Edit11->setReadOnly(true);
    Edit11->hide();
    y = 22;
    GroupBox5 = group("GroupBox5");
    Edit16 = field(GroupBox5, "Edit16", QStringLiteral("Фактическое потребление, Гкал"), QStringLiteral("0"), y);
    Edit17 = field(GroupBox5, "Edit17", k, QStringLiteral("0,8"), y);
    Edit18 = field(GroupBox5, "Edit18", before, QStringLiteral("60"), y);
    Edit19 = field(GroupBox5, "Edit19", after, QStringLiteral("50"), y);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Расчет"));
    Button1->setBounds(gx, 316, 190, 30);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Подбор насоса"));
    Button4->setBounds(gx + 208, 316, 190, 30);
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Расчет затрат"));
    Button5->setBounds(gx, 356, 190, 30);
    Button6 = new kv::Button(this, "Button6", QStringLiteral("Отчет"));
    Button6->setBounds(gx + 208, 356, 190, 30);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(gx + 208, 456, 190, 30);
    Button7 = new kv::Button(this, "Button7", QStringLiteral("Срок"));
    Button7->setBounds(gx, 456, 80, 30);
    // The OnClick lambda throws away the payback text Button7Click returns.
    Button7->hide();
    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->setBounds(xl, 400, 200, 60);
    ListBox1->hide();
    setDefaultButton(Button1);
    setCancelButton(Button2);

    RadioButton1->OnClick = [this] { RadioButton1Click(); };
    RadioButton2->OnClick = [this] { RadioButton2Click(); };
    RadioButton3->OnClick = [this] { RadioButton3Click(); };
    RadioButton4->OnClick = [this] { RadioButton4Click(); };
    Edit23->OnChange = [this] { Edit23Change(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    // Each showing forgets the pump, so Button5 asks for a new pump selection every time the
    // window opens.
    OnShow = [this] {
        pumpChosen = false;
        pump_.forget();
    };
    showGroups();
    watchInputs();
}

TForm82::~TForm82() = default;

void TForm82::watchInputs()
{
    // The saving, the pump's duty and what the costs and the document take stand on
    // the hot-water calculation the menu handed over.
    program().form59().readBy(opened_);
    rec_.dependsOn(opened_);
    pump_.dependsOn(opened_);
    // rec_ watches the visible inputs, including Edit23 and Edit22. The mirrors Edit2 and Edit11
    // are not watched, because they only echo Edit23.
    for (kv::RadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        rec_.watch(*r, r->caption());
    for (kv::Edit* e : {Edit23, Edit6, Edit20, Edit22, Edit1, Edit3, Edit4, Edit5, Edit9, Edit10, Edit12, Edit13,
                        Edit14, Edit15, Edit16, Edit17, Edit18, Edit19})
        rec_.watch(*e);
    rec_.watch(QStringLiteral("Коэффициент часовой неравномерности"),
               [] { return kv::floatToStr(pv().hourlyNonuniformityCoefficients[3]); });
    rec_.onOutdated([this] {
        Edit7->clear();
        Edit21->clear();
        pv().valveSaving.mode = 0;
    });
    // The pump is chosen for the circulation flow and head of the load and the line's
    // length: another load is another duty, and the pump chosen for the first is none
    // of its.
    pump_.watch(*Edit23);
    pump_.watch(*Edit22);
    pump_.onOutdated([this] { pumpChosen = false; });
}

int TForm82::selectedMode() const
{
    // Heating by load is 1, heating metered is 2, year by load is 3 and year metered is 4.
    const bool year = RadioButton2->checked();
    const bool metered = RadioButton4->checked();
    return year ? (metered ? 4 : 3) : (metered ? 2 : 1);
}

void TForm82::showGroups()
{
    const bool year = RadioButton2->checked();
    const bool metered = RadioButton4->checked();
    // The metered basis shows GroupBox5 in either period. The summer row follows the year period.
    GroupBox3->setVisible(!year && !metered);
    GroupBox4->setVisible(year && !metered);
    GroupBox5->setVisible(metered);
    Label20->setVisible(year);
    Edit20->setVisible(year);
    Edit7->clear();
    Edit21->clear();
}

void TForm82::RadioButton1Click() { showGroups(); }
void TForm82::RadioButton2Click() { showGroups(); }
void TForm82::RadioButton3Click() { showGroups(); }

void TForm82::RadioButton4Click()
{
    showGroups();
    if (RadioButton4->checked())
        Edit16->setText(kv::floatToStr(pv().actualHwsHeat));
}

void TForm82::Edit23Change()
{
    // Only a load a building can have is handed to the modes' fields; any other text
    // leaves them as they were ("Расчет" refuses it from this field). A load no
    // building has is said.
    double load = 0;
    if (!kv::tryStrToFloat(Edit23->text(), load))
        return;
    if (!kv::acceptableInput(load, kv::Quantity::Amount)) {
        kv::messages().showMessage(kv::inputRefusal(kv::captionOf(*Edit23)));
        return;
    }
    // The typed text is copied rather than the parsed number, so the mirrors hold exactly what
    // Edit23 shows.
    Edit2->setText(Edit23->text());
    Edit11->setText(Edit23->text());
}

void TForm82::Button1Click()
{
    if (!rec_.requireUpstream(kTaker))
        return;
    // Every input of the mode is read before anything changes: a text that is not a
    // number leaves the record and the results as they were.
    gvsk::ValveInputs in;
    in.mode = selectedMode();
    // The load the modes' fields mirror is the one the user sees: a text there that
    // they did not take is refused, never replaced by their earlier load.
    if (in.mode == 1 || in.mode == 3)
        typed(*Edit23, kv::Quantity::Amount);
    in.coldWinter = typed(*Edit6, kv::Quantity::Temperature);
    // Zero-initialised, so the slots a mode does not fill stay 0. Mode 2, for example, leaves 1,
    // 2, 3 and 6 at 0.
    std::array<double, 12> v{};
    v[0] = in.coldWinter;
    switch (in.mode) {
    case 1:
        in.heatingDays = gvs::typedDays(*Edit1, gvs::DaysOf::Heating);
        // Read under Edit23's caption, so a refusal names the field the user can see.
        in.load = typed(*Edit2, kv::Quantity::Amount, kv::captionOf(*Edit23));
        in.k = typed(*Edit3, kv::Quantity::Number);
        in.tBefore = typed(*Edit4, kv::Quantity::Temperature);
        in.tAfter = typed(*Edit5, kv::Quantity::Temperature);
        v[2] = in.heatingDays;
        v[4] = in.load;
        break;
    case 3:
        in.coldSummer = typed(*Edit20, kv::Quantity::Temperature);
        in.yearDays = gvs::typedDays(*Edit9, gvs::DaysOf::Year);
        in.heatingDays = gvs::typedDays(*Edit10, gvs::DaysOf::Heating);
        in.load = typed(*Edit11, kv::Quantity::Amount, kv::captionOf(*Edit23));
        in.k = typed(*Edit12, kv::Quantity::Number);
        in.beta = typed(*Edit13, kv::Quantity::Number);
        in.tBefore = typed(*Edit14, kv::Quantity::Temperature);
        in.tAfter = typed(*Edit15, kv::Quantity::Temperature);
        v[1] = in.coldSummer;
        v[2] = in.heatingDays;
        v[3] = in.yearDays;
        v[4] = in.load;
        v[6] = in.beta;
        break;
    default: // 2, 4
        if (in.mode == 4) {
            in.coldSummer = typed(*Edit20, kv::Quantity::Temperature);
            v[1] = in.coldSummer;
        }
        in.metered = typed(*Edit16, kv::Quantity::Amount);
        in.k = typed(*Edit17, kv::Quantity::Number);
        in.tBefore = typed(*Edit18, kv::Quantity::Temperature);
        in.tAfter = typed(*Edit19, kv::Quantity::Temperature);
        v[4] = in.metered;
        break;
    }
    v[5] = in.k;
    v[7] = in.tBefore;
    v[8] = in.tAfter;
    // Read after the mode's inputs; this is the coefficient rec_ watches.
    in.kcn = pv().hourlyNonuniformityCoefficients[3];

    THwsSavingRecord& record = pv().valveSaving;
    // On refusal the mode is cleared and the results emptied before throwing. The stored values
    // and captions keep their earlier contents, but mode 0 marks them as not valid.
    if (const std::optional<QString> refusal = gvsk::valveInputRefusal(in)) {
        record.mode = 0;
        Edit7->clear();
        Edit21->clear();
        throw ProgramError(*refusal);
    }
    const gvsk::ValveSaving s = gvsk::valveSaving(in);
    // Every figure is checked before the record or a field changes.
    const kv::CalcInputs checks;
    checks.check({s.percent, s.gcal, s.slotPercent, s.slotGcal, s.slotBase, s.base});
    // All twelve captions are copied, then slot 4 is replaced for the basis.
    std::copy(slotCaptions().begin(), slotCaptions().end(), record.captions.begin());
    record.mode = in.mode;
    saving_ = s;
    Edit7->setText(kv::floatToStr(s.percent));
    Edit21->setText(kv::floatToStr(s.gcal));
    v[9] = s.slotPercent;
    v[10] = s.slotGcal;
    v[11] = s.slotBase;
    record.values = v;
    if (in.mode == 2 || in.mode == 4)
        record.captions[4] = QStringLiteral("Фактическое потребление горячей воды, Гкал");
    else
        record.captions[4] = gvs::loadCaption(handedBase, in.load);
    record.base = gvs::baseSentence(handedBase, in.mode == 2 || in.mode == 4, in.load);
    // Recorded after the store is written and before the positivity checks. A non-saving result
    // still counts as the calculation of the current inputs; only its mode is cleared.
    rec_.record();
    // The negated comparison also catches NaN, which is never greater than 0.
    if (!(s.slotPercent > 0))
        record.mode = 0;
    // The results stay on screen, but mode 0 keeps them out of the report. The message names the
    // load or the metered use according to the mode.
    if (!(s.base > 0)) {
        record.mode = 0;
        if (in.mode == 1 || in.mode == 3)
            kv::messages().showMessage(QStringLiteral("Расчетно-максимальная нагрузка должна быть больше нуля\r"
                                                      "Произведите расчет еще раз с положительным значением "
                                                      "нагрузки"));
        else
            kv::messages().showMessage(QStringLiteral("Фактическое потребление должно быть больше нуля\r"
                                                      "Произведите расчет еще раз с положительным значением "
                                                      "фактического потребления"));
    }
}

void TForm82::Button4Click()
{
    if (!pump_.requireUpstream(kTaker))
        return;
    // The duty is taken from Edit23 and Edit22 directly, not from the mirrors. Either is refused
    // if it is not an acceptable amount.
    const gvsk::DutyPoint d = gvsk::pumpDutyPoint(typed(*Edit23, kv::Quantity::Amount), typed(*Edit22, kv::Quantity::Amount));
    program().form81().showForMeasure(kv::floatToStr(d.flow), kv::floatToStr(d.head), chosenPump);
    // Records the load and length the pump was chosen for. A later change to either outdates pump_
    // and clears pumpChosen.
    pump_.record();
}

void TForm82::takePump(int nom, const QString& name, const QString& price)
{
    // Writes the chosen pump's price and name into form83's costs, then remembers its number for
    // the next selection.
    TForm83& costs = program().form83();
    costs.Edit6->setText(price);
    costs.Label10->setCaption(name);
    chosenPump = nom;
    pumpChosen = true;
}

const QString TForm82::kNoPumpChosen =
    QStringLiteral("Необходимо осуществить подбор циркуляционного насоса\rНажмите «Подбор насоса» и выберите насос "
                   "в каталоге кнопкой «Выбор»");

void TForm82::Button5Click()
{
    // The pump is a row of the costs, and its further saving is part of the measure:
    // the costs wait for it, as the closed scheme's wait for its pump step. A pump
    // chosen for a load or length retyped since is named as such.
    if (!kv::CalculationRecord::requireNoneOutdated(Button5->caption(), {&pump_}))
        return;
    if (!pumpChosen) {
        kv::messages().showMessage(kNoPumpChosen);
        return;
    }
    if (!pump_.require(Button5->caption()))
        return;
    program().form83().fillSheet();
}

void TForm82::Button2Click()
{
    close();
}

std::optional<QString> TForm82::Button7Click()
{
    // The years by their text: a year the calculator's lists lack is refused by it,
    // never taken as a neighbouring one.
    const THwsSavingRecord& record = pv().valveSaving;
    // QString::toInt gives 0 for text that is not a number. CalculatePayback returns nothing when
    // it cannot compute, and that nothing is passed on.
    const std::optional<PaybackResult> r =
        CalculatePayback(ComboBox16->text().toInt(), ComboBox17->text().toInt(), program().form83().Edit32->text(),
                         record.paybackSaving, record.paybackCost);
    if (!r)
        return std::nullopt;
    return r->payback;
}

/*
 * Builds and runs the closed-scheme saving window. Two radio groups choose the period and the
 * basis, selectedMode maps them to modes 1 to 4, and showGroupOfMode shows one of three input
 * groups that share the same bounds. Button1Click reads the visible inputs into hwm::SavingInputs,
 * calls hwm::schemeChangeSaving, shows the percent and Gcal, and writes pv().closedSchemeSaving.
 * That record's mode field is the flag the check and exit buttons test. rec_ watches every radio
 * and input plus the hourly coefficient; when it goes outdated it clears the results and resets
 * that mode to 0.
 */
#include "hotwater_measures/gvsd.h"

#include "app/program.h"
#include "hotwater/gvs.h"
#include "hotwater_measures/merg1.h"
#include "data/globals.h"
#include "hotwater_measures/closed_calc.h"
#include "hotwater_measures/typed_days.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/pending.h"

// Button3Click and Button2Click show this whenever closedSchemeSaving.mode is 0.
const QString TForm80::kNotCalculated =
    QStringLiteral("Расчет не произведен или произведен не корректно\rФормирование отчета не предоставляется возможным");

namespace {

// Names the measure when the hot-water calculation it was handed no longer stands.
const QString kTaker = QStringLiteral("Мероприятие «Организация системы ГВС по закрытой схеме»");

// Shown when the hidden Edit8 does not read as a positive number.
const QString kBadActualSaving =
    QStringLiteral("Не корректно указана фактическая экономия\rФормирование отчета не предоставляется возможным");

// A typed figure, refused under its caption when no scheme can have it: loads, heat and
// coefficients from 0 up, temperatures from −273 to 1000 °C (days: gvs::typedDays).
double number(const kv::Edit& e, kv::Quantity q = kv::Quantity::Amount)
{
    return kv::inputToFloat(kv::captionOf(e), e.text(), q);
}

// Same reader as number, but under the temperature range.
double temperature(const kv::Edit& e) { return number(e, kv::Quantity::Temperature); }

// Copied in order into rec.captions, so index i names rec.values[i] as Button1Click builds it: 4
// is the load, 9 the percent and 11 the normative heat. Slot 4 is overwritten afterwards according
// to the basis.
const char* const kCaptions[12] = {
    "Температура холодной воды в зимний период",
    "Температура холодной воды в летний период",
    "Количество дней работы ГВС в зимний период",
    "Количество дней работы ГВС в году",
    "Расчетно-максимальная нагрузка, Гкал/ч",
    "Коэффициент снижения экономии при неравномерном использовании ГВС",
    "Коэффициент, учитывающий изменение среднего расхода воды на горячее водоснабжение в неотопительный период",
    "Фактическая температура горячей воды до изменения схемы",
    "Предполагаемая температура горячей воды после изменения схемы",
    "Предполагаемая экономия тепловой энергии в системе ГВС, %",
    "Предполагаемая экономия тепловой энергии в системе ГВС, Гкал",
    "Нормативное потребление тепловой энергии, Гкал",
};

} // namespace

TForm80::TForm80()
    : kv::Form("Form80"), rec_(*this, QStringLiteral("Данные для расчета ГВС"))
{
    setCaption(QStringLiteral("Данные для расчета ГВС"));
    setCentered(true);
    setClientSize(640, 504);

    GroupBox5 = new kv::GroupBox(this, "GroupBox5", QStringLiteral("период:"));
    GroupBox5->setBounds(12, 8, 300, 76);
    RadioButton1 = new kv::RadioButton(GroupBox5, "RadioButton1", QStringLiteral("отопительный"));
    RadioButton1->setBounds(10, 20, 280, 22);
    RadioButton2 = new kv::RadioButton(GroupBox5, "RadioButton2", QStringLiteral("годовое потребление"));
    RadioButton2->setBounds(10, 46, 280, 22);
    // The defaults select the heating period by load, which is mode 1.
    RadioButton1->setChecked(true);
    GroupBox6 = new kv::GroupBox(this, "GroupBox6", QStringLiteral("расчет по:"));
    GroupBox6->setBounds(324, 8, 304, 76);
    RadioButton3 = new kv::RadioButton(GroupBox6, "RadioButton3", QStringLiteral("максимальной нагрузке"));
    RadioButton3->setBounds(10, 20, 280, 22);
    RadioButton4 = new kv::RadioButton(GroupBox6, "RadioButton4", QStringLiteral("фактическому потреблению"));
    RadioButton4->setBounds(10, 46, 280, 22);
    RadioButton3->setChecked(true);

    // Labels are named Label30, Label31 and so on, in creation order, so each name is unique. Only
    // the edit is returned, so a label is reached later by its number.
    int labelNo = 30;
    auto field = [&](kv::Place place, const QString& name, const QString& caption, const QString& text, int y,
                     bool readOnly = false) {
        auto* l = new kv::Label(place, kv::numbered("Label", labelNo++), caption);
        l->setBounds(10, y, 470, 20);
        auto* e = new kv::Edit(place, name, text);
        e->setBounds(500, y - 2, 100, 22);
        e->setReadOnly(readOnly);
        return e;
    };
    Edit6 = field(this, "Edit6", QStringLiteral("Средняя тем-ра холодной воды в период отопления"), "5", 98);
    // Label20 is created directly under a fixed name so that showGroupOfMode can hide the summer
    // row by that member.
    Label20 = new kv::Label(this, "Label20", QStringLiteral("Средняя тем-ра холодной воды в летний период"));
    Label20->setBounds(10, 126, 470, 20);
    Edit20 = new kv::Edit(this, "Edit20", QStringLiteral("15"));
    Edit20->setBounds(500, 124, 100, 22);

    const QString k = QStringLiteral("Коэффициент неравномерного использования");
    const QString before = QStringLiteral("Фактическая тем-ра ГВС до изменения схемы");
    const QString after = QStringLiteral("Предполагаемая тем-ра ГВС после изменения схемы");
    const QString load = QStringLiteral("Расчетно-максимальная нагрузка, Гкал/ч");
    // All three groups share the bounds 12,154,616,236. For any mode from 1 to 4, showGroupOfMode
    // makes exactly one of them visible.
    GroupBox1 = new kv::GroupBox(this, "GroupBox1", QStringLiteral("исходные данные"));
    GroupBox1->setBounds(12, 154, 616, 236);
    Edit1 = field(GroupBox1, "Edit1", QStringLiteral("Количество дней работы ГВС"), "214", 26);
    // The load edits of modes 1 and 3 are read-only; the user cannot type a load here.
    Edit2 = field(GroupBox1, "Edit2", load, "0", 56, true);
    Edit3 = field(GroupBox1, "Edit3", k, "0,8", 86);
    Edit4 = field(GroupBox1, "Edit4", before, "60", 116);
    Edit5 = field(GroupBox1, "Edit5", after, "50", 146);

    GroupBox3 = new kv::GroupBox(this, "GroupBox3", QStringLiteral("исходные данные"));
    GroupBox3->setBounds(12, 154, 616, 236);
    Edit9 = field(GroupBox3, "Edit9", QStringLiteral("Количество дней работы ГВС в году"), "360", 26);
    Edit10 = field(GroupBox3, "Edit10", QStringLiteral("Кол-во дней работы ГВС в отопительном периоде"), "214", 56);
    Edit11 = field(GroupBox3, "Edit11", load, "0", 86, true);
    Edit12 = field(GroupBox3, "Edit12", k, "0,8", 116);
    Edit13 = field(GroupBox3, "Edit13", QStringLiteral("Коэффициент использования для летнего периода"), "0,8", 146);
    Edit14 = field(GroupBox3, "Edit14", before, "60", 176);
    Edit15 = field(GroupBox3, "Edit15", after, "50", 206);

    GroupBox2 = new kv::GroupBox(this, "GroupBox2", QStringLiteral("исходные данные"));
    GroupBox2->setBounds(12, 154, 616, 236);
    Edit16 = field(GroupBox2, "Edit16", QStringLiteral("Фактическое потребление, Гкал"), "0", 26);
    Edit17 = field(GroupBox2, "Edit17", k, "0,8", 56);
    Edit18 = field(GroupBox2, "Edit18", before, "60", 86);
    Edit19 = field(GroupBox2, "Edit19", after, "50", 116);

    // Edit8 starts as "1" and is hidden together with its label, which is the one the field call
    // just numbered (labelNo − 1). While it keeps that text, Button3 and Button2 pass their
    // positive-saving check.
    Edit8 = field(this, "Edit8", QStringLiteral("Указать фактическую экономию, %"), "1", 402);
    Edit8->hide();
    if (auto* l = find<kv::Label>(kv::numbered("Label", labelNo - 1)))
        l->hide();
    // Edit7 shares y 402 with the hidden Edit8. Both result fields are read-only and are filled
    // only by Button1Click.
    Edit7 = field(this, "Edit7", QStringLiteral("Предполагаемая экономия , %"), "", 402, true);
    Edit21 = field(this, "Edit21", QStringLiteral("Предполагаемая экономия , Гкал"), "", 430, true);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Расчет"));
    Button1->setBounds(12, 464, 100, 28);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Проверка ввода данных на корректность"));
    Button3->setBounds(120, 464, 300, 28);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(528, 464, 100, 28);
    setDefaultButton(Button1);

    // Temperatures and coefficients get decimal filters, and the day counts (Edit1, Edit9, Edit10)
    // get integer filters. The read-only loads get no filter.
    kv::installNumericFilter(*Edit6, kv::decimalKeys(Edit20));
    kv::installNumericFilter(*Edit20, kv::decimalKeys(Edit6));
    kv::installNumericFilter(*Edit3, kv::decimalKeys(Edit4));
    kv::installNumericFilter(*Edit4, kv::decimalKeys(Edit5));
    kv::installNumericFilter(*Edit5, kv::decimalKeys(Edit5));
    kv::installNumericFilter(*Edit12, kv::decimalKeys(Edit13));
    kv::installNumericFilter(*Edit13, kv::decimalKeys(Edit14));
    kv::installNumericFilter(*Edit14, kv::decimalKeys(Edit15));
    kv::installNumericFilter(*Edit15, kv::decimalKeys(Edit9));
    kv::installNumericFilter(*Edit16, kv::decimalKeys(Edit17));
    kv::installNumericFilter(*Edit17, kv::decimalKeys(Edit18));
    kv::installNumericFilter(*Edit18, kv::decimalKeys(Edit19));
    kv::installNumericFilter(*Edit19, kv::decimalKeys(Edit16));
    kv::installNumericFilter(*Edit1, kv::integerKeys(Edit3));
    kv::installNumericFilter(*Edit9, kv::integerKeys(Edit10));
    kv::installNumericFilter(*Edit10, kv::integerKeys(Edit12));

    RadioButton1->OnClick = [this] { RadioButton1Click(); };
    RadioButton2->OnClick = [this] { RadioButton2Click(); };
    RadioButton3->OnClick = [this] { RadioButton3Click(); };
    RadioButton4->OnClick = [this] { RadioButton4Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    // Shows the mode 1 group for the default radios.
    showGroupOfMode();

    // The record stands on form76's saving data. Button1Click's requireUpstream checks that data
    // before calculating.
    rec_.dependsOn(program().form76().savingData());
    for (kv::RadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        rec_.watch(*r, r->caption());
    for (kv::Edit* e : {Edit6, Edit20, Edit1, Edit2, Edit3, Edit4, Edit5, Edit9, Edit10, Edit11, Edit12, Edit13,
                        Edit14, Edit15, Edit16, Edit17, Edit18, Edit19})
        rec_.watch(*e);
    // The hourly coefficient is not an edit but enters the calculation as in.k3, so it is watched
    // through its text, and a changed value outdates the result.
    rec_.watch(QStringLiteral("Коэффициент часовой неравномерности"),
               [] { return kv::floatToStr(pv().hourlyNonuniformityCoefficients[3]); });
    // Once any watched input changes after a calculation, the shown saving and the stored mode are
    // dropped. The check, exit and report then never see a saving from older inputs.
    rec_.onOutdated([this] {
        Edit7->clear();
        Edit21->clear();
        pv().closedSchemeSaving.mode = 0;
    });
}

int TForm80::selectedMode() const
{
    // Heating by load is 1, heating metered is 2, year by load is 3 and year metered is 4.
    const bool year = RadioButton2->checked();
    const bool metered = RadioButton4->checked();
    return year ? (metered ? 4 : 3) : (metered ? 2 : 1);
}

void TForm80::showGroupOfMode()
{
    const int mode = selectedMode();
    GroupBox1->setVisible(mode == 1);
    GroupBox3->setVisible(mode == 3);
    GroupBox2->setVisible(mode == 2 || mode == 4);
    // The summer cold-water row is shown only for the year modes, 3 and 4.
    Label20->setVisible(mode >= 3);
    Edit20->setVisible(mode >= 3);
    // Results belong to the previous mode's inputs, so every switch clears them.
    Edit7->clear();
    Edit21->clear();
}

void TForm80::RadioButton1Click()
{
    showGroupOfMode();
}

void TForm80::RadioButton2Click()
{
    showGroupOfMode();
}

void TForm80::RadioButton3Click()
{
    showGroupOfMode();
}

void TForm80::RadioButton4Click()
{
    showGroupOfMode();
    // Switching to the metered basis pre-fills the metered use from pv().actualHwsHeat. This
    // happens only when the radio ends up checked.
    if (RadioButton4->checked())
        Edit16->setText(kv::floatToStr(pv().actualHwsHeat));
}

void TForm80::Button1Click()
{
    // The saving works from the days and load the closed-scheme window took from the
    // hot-water calculation: only while that calculation stands.
    if (!rec_.requireUpstream(kTaker))
        return;
    // The mode is set only once the calculation has succeeded: a refused or unreadable
    // input leaves no valid saving behind for the report.
    THwsSavingRecord& rec = pv().closedSchemeSaving;
    // The mode is cleared before any input is read, so a reader that refuses its text leaves the
    // record marked as not calculated.
    rec.mode = 0;
    hwm::SavingInputs in;
    in.mode = selectedMode();
    // Read when the calculation runs: this is the same coefficient rec_ watches.
    in.k3 = pv().hourlyNonuniformityCoefficients[3];
    // Winter cold water is read in every mode; summer cold water only in modes 3 and 4.
    in.tw = temperature(*Edit6);
    switch (in.mode) {
    case 1:
        in.n = gvs::typedDays(*Edit1, gvs::DaysOf::Heating);
        in.qmax = number(*Edit2);
        in.k = number(*Edit3);
        in.t1 = temperature(*Edit4);
        in.t2 = temperature(*Edit5);
        break;
    case 3:
        in.ts = temperature(*Edit20);
        in.ny = gvs::typedDays(*Edit9, gvs::DaysOf::Year);
        in.nh = gvs::typedDays(*Edit10, gvs::DaysOf::Heating);
        in.qmax = number(*Edit11);
        in.k = number(*Edit12);
        in.beta = number(*Edit13);
        in.t1 = temperature(*Edit14);
        in.t2 = temperature(*Edit15);
        break;
    // Modes 2 and 4 share the metered group. Mode 4 adds summer cold water, and neither reads days
    // or load.
    default:
        if (in.mode == 4)
            in.ts = temperature(*Edit20);
        in.qact = number(*Edit16);
        in.k = number(*Edit17);
        in.t1 = temperature(*Edit18);
        in.t2 = temperature(*Edit19);
        break;
    }
    const hwm::SavingResult r = hwm::schemeChangeSaving(in);

    // For example, a share of 0.2 and qn of 150 give 20 % and 30 Gcal before rounding.
    const double percent = kv::roundExt1(r.share * 100);
    const double saving = kv::roundExt1(r.share * r.qn);
    Edit7->setText(kv::floatToStr(percent));
    Edit21->setText(kv::floatToStr(saving));
    // The inputs are recorded before the heat check below, so a non-positive heat still counts as
    // the calculation of these inputs, but the mode stays 0.
    rec_.record();
    for (int i = 0; i < 12; ++i)
        rec.captions[std::size_t(i)] = QString::fromUtf8(kCaptions[i]);
    const bool byLoad = in.mode == 1 || in.mode == 3;
    // Slot order follows kCaptions; slots a mode does not use are 0. Mode 2, for example, stores 0
    // for summer water, both day counts and beta, and puts qact in slot 4.
    rec.values = {in.tw,
                  in.mode >= 3 ? in.ts : 0,
                  in.mode == 1 ? in.n : (in.mode == 3 ? in.nh : 0),
                  in.mode == 3 ? in.ny : 0,
                  byLoad ? in.qmax : in.qact,
                  in.k,
                  in.mode == 3 ? in.beta : 0,
                  in.t1,
                  in.t2,
                  percent,
                  saving,
                  kv::roundExt1(r.qn)};
    // Metered modes name the actual consumption in slot 4. Load modes get a caption built by
    // gvs::loadCaption from handedBase and the load.
    if (!byLoad)
        rec.captions[4] = QStringLiteral("Фактическое потребление горячей воды, Гкал");
    else
        rec.captions[4] = gvs::loadCaption(handedBase, in.qmax);
    rec.base = gvs::baseSentence(handedBase, !byLoad, in.qmax);
    // A share that saves nothing leaves no valid calculation; a heat that is not
    // positive is said whatever the share.
    const bool saves = percent > 0;
    // The message is chosen by basis and returns with the mode still 0, so the report finds no
    // saving.
    if (r.qn <= 0) {
        kv::messages().showMessage(
            byLoad ? QStringLiteral("Расчетно-максимальная нагрузка должна быть больше нуля\rПроизведите расчет еще "
                                    "раз с положительным значением нагрузки")
                   : QStringLiteral("Фактическое потребление должно быть больше нуля\rПроизведите расчет еще раз с "
                                    "положительным значением фактического потребления"));
        return;
    }
    if (saves)
        rec.mode = in.mode;
}

void TForm80::Button3Click()
{
    // Button3 only informs and changes nothing. It first reports a missing calculation and only
    // then checks the hidden actual saving. A text in Edit8 that number refuses stops it before
    // any message.
    const double x = number(*Edit8);
    const int mode = pv().closedSchemeSaving.mode;
    if (mode == 0)
        kv::messages().showMessage(kNotCalculated);
    else if (x <= 0)
        kv::messages().showMessage(kBadActualSaving);
    else
        kv::messages().showMessage(QStringLiteral("Расчет произведен корректно\rМожно нажать кнопку выход. Далее "
                                                  "последовательно выберите схему,\rпроизведите расчет, произведите "
                                                  "подбор насоса и укажите затраты"));
}

void TForm80::Button2Click()
{
    // Unlike Button3, a non-positive actual saving also clears the mode here, so the report finds
    // no saving. The window closes after either message, unless number refuses Edit8's text.
    const double x = number(*Edit8);
    THwsSavingRecord& rec = pv().closedSchemeSaving;
    if (rec.mode == 0) {
        kv::messages().showMessage(kNotCalculated);
    } else if (x <= 0) {
        kv::messages().showMessage(kBadActualSaving);
        rec.mode = 0;
    }
    close();
}

#include "equipment/pr3.h"

#include "data/dm.h"
#include "data/globals.h"
#include "equipment/device_pictures.h"
#include "equipment/elevator_calc.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/ui/pending.h"
#include "platform/text/program_error.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/messages.h"

#include <cmath>
#include <optional>

namespace {

QString num(double v)
{
    return kv::floatToStr(v);
}


// A minus is allowed only as the first character; otherwise the user is told and
// the handler goes no further.
bool minusMisplaced(const QString& text)
{
    if (text.indexOf(QLatin1Char('-'), 1) < 0)
        return false;
    kv::messages().showMessage(QStringLiteral("Значение введено не верно"));
    return true;
}

} // namespace

TForm37::TForm37()
    : kv::Form("Form37"), rec_(*this, QStringLiteral("Определение режимов работы элеваторного узла"), QStringLiteral("Рассчитать"))
{
    setCaption(QStringLiteral("Определение режимов работы элеваторного узла"));
    setCentered(true);
    setClientSize(860, 580);

    Image1 = new kv::Image(this, "Image1");
    Image1->setBounds(12, 8, 836, 170);
    Image1->setPictureSource([] { return devpics::elevatorScheme(836, 170); });
    const char* symbols[9] = {"G1,G2", "G0", "Gпод", "t1", "t2, t0", "tг", "P1", "P2, P0", "Pг"};
    kv::Label** symbolLabels[9] = {&Label8, &Label9, &Label10, &Label11, &Label12, &Label13, &Label14, &Label15, &Label16};
    for (int i = 0; i < 9; ++i) {
        *symbolLabels[i] = new kv::Label(this, kv::numbered("Label", 8 + i), QString::fromUtf8(symbols[i]));
        (*symbolLabels[i])->setBounds(20 + 40 * i, 150, 38, 18);
        (*symbolLabels[i])->hide();
    }

    auto group = [this](const char* name, const QString& caption, int x, int y, int rows) {
        auto* g = new kv::GroupBox(this, name, caption);
        g->setBounds(x, y, 412, 30 + 30 * rows);
        return g;
    };
    int labelNo = 20;
    auto row = [&labelNo](kv::GroupBox* g, const char* editName, const QString& caption, int r, bool readOnly,
                          const QString& text = QString()) {
        auto* l = new kv::Label(g, kv::numbered("Label", labelNo++), caption);
        l->setBounds(10, 22 + 30 * r, 300, 30);
        l->setWordWrap(true);
        auto* e = new kv::Edit(g, editName, text);
        e->setBounds(316, 24 + 30 * r, 84, 22);
        e->setReadOnly(readOnly);
        return e;
    };
    kv::GroupBox* g1 = group("GroupBox1", QStringLiteral("Исходные параметры"), 12, 186, 4);
    Edit2 = row(g1, "Edit2", QStringLiteral("Расчетная температура наружного воздуха"), 0, false, QStringLiteral("-28"));
    Edit8 = row(g1, "Edit8", QStringLiteral("Фактическая тем-ра для расчета"), 1, false, QStringLiteral("-5"));
    Edit9 = row(g1, "Edit9", QStringLiteral("Максимальная нагрузка на отопление, Гкал/ч"), 2, false, QStringLiteral("1"));
    Edit10 = row(g1, "Edit10", QStringLiteral("Фактическая нагрузка на отопление, Гкал/ч"), 3, true,
                 QStringLiteral("0,52"));

    kv::GroupBox* g2 = group("GroupBox2", QStringLiteral("Параметры, требующие уточнения"), 12, 344, 6);
    auto* scheduleLabel =
        new kv::Label(g2, "Label1", QStringLiteral("Работа элеваторного узла по температурному графику"));
    scheduleLabel->setBounds(10, 22, 300, 30);
    scheduleLabel->setWordWrap(true);
    ComboBox1 = new kv::ComboBox(g2, "ComboBox1");
    ComboBox1->setBounds(316, 24, 84, 22);
    ComboBox1->setItems({"150/70", "130/70", "120/70", "115/70", "110/70", "105/70"});
    ComboBox1->setItemIndex(0);
    Edit1 = row(g2, "Edit1", QStringLiteral("Максимальный расход теплоносителя G1, т/ч"), 1, false);
    Edit5 = row(g2, "Edit5", QStringLiteral("Давление на входе P1, кгс/кв.см"), 2, false);
    Edit6 = row(g2, "Edit6", QStringLiteral("Давление на выходе P2, кгс/кв.см"), 3, false);
    Edit3 = row(g2, "Edit3", QStringLiteral("Температура на входе t1, С"), 4, false);
    Edit4 = row(g2, "Edit4", QStringLiteral("Температура на выходе t2, С"), 5, false);

    kv::GroupBox* g3 = group("GroupBox3", QStringLiteral("Расчетные данные"), 436, 186, 6);
    Edit7 = row(g3, "Edit7", QStringLiteral("Расчетный диаметр сопла элеватора, мм"), 0, true);
    Edit11 = row(g3, "Edit11", QStringLiteral("Расчетный диаметр горловины элеватора, мм"), 1, true);
    Edit12 = row(g3, "Edit12", QStringLiteral("Номер элеватора"), 2, true);
    Edit13 = row(g3, "Edit13", QStringLiteral("Коэффициент смешения, U"), 3, true);
    Edit14 = row(g3, "Edit14", QStringLiteral("Расход подмешивающей воды, Gпод"), 4, true);
    Edit15 = row(g3, "Edit15", QStringLiteral("Температура воды после элеватора, Tг"), 5, true);

    Button2 = new kv::Button(this, "Button2", QStringLiteral("Рассчитать"));
    Button2->setBounds(436, 536, 190, 30);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(658, 536, 190, 30);

    Edit2->OnChange = [this] { Edit2Change(); };
    Edit8->OnChange = [this] { Edit8Change(); };
    Edit9->OnChange = [this] { Edit9Change(); };
    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    // The elevator figures belong to the inputs they were sized from: any change of
    // one of them empties them until the next "Рассчитать".
    Edit1->OnChange = [this] { clearSizing(); };
    Edit5->OnChange = [this] { clearSizing(); };
    Edit6->OnChange = [this] { clearSizing(); };
    // The network temperatures typed by hand give the actual load as looked-up ones do.
    Edit3->OnChange = [this] { networkTemperatureChange(); };
    Edit4->OnChange = [this] { networkTemperatureChange(); };
    Edit2->OnKeyPress = [this](QChar& k) { Edit2KeyPress(k); };
    Edit8->OnKeyPress = [this](QChar& k) { Edit8KeyPress(k); };
    Edit9->OnKeyPress = [this](QChar& k) { Edit9KeyPress(k); };
    Edit1->OnKeyPress = [this](QChar& k) { Edit1KeyPress(k); };
    Edit5->OnKeyPress = [this](QChar& k) { Edit5KeyPress(k); };
    Edit6->OnKeyPress = [this](QChar& k) { Edit6KeyPress(k); };
    Edit3->OnKeyPress = [this](QChar& k) { Edit3KeyPress(k); };
    Edit4->OnKeyPress = [this](QChar& k) { Edit4KeyPress(k); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };

    // The network temperatures at the actual outdoor temperature follow the schedule,
    // the temperatures and the loads typed: watched with them.
    rec_.watch(*ComboBox1, QStringLiteral("Температурный график сети"));
    for (kv::Edit* e : {Edit2, Edit8, Edit9, Edit10, Edit1, Edit5, Edit6, Edit3, Edit4})
        rec_.watch(*e);
    rec_.onOutdated([this] { clearSizing(); });
}

TForm37::~TForm37() = default;

// Key filters: digits and Backspace; one minus in the temperatures, one comma in
// the decimal fields; Enter moves Edit2 → Edit8 → Edit9 → Edit1 → Edit5 → Edit6 →
// Edit3 → Edit4 → Edit2.
void TForm37::Edit2KeyPress(QChar& key) { kv::filterNumericKey(*Edit2, key, {false, true, Edit8}); }
void TForm37::Edit8KeyPress(QChar& key) { kv::filterNumericKey(*Edit8, key, kv::signedDecimalKeys(Edit9)); }
void TForm37::Edit9KeyPress(QChar& key) { kv::filterNumericKey(*Edit9, key, kv::decimalKeys(Edit1)); }
void TForm37::Edit1KeyPress(QChar& key) { kv::filterNumericKey(*Edit1, key, kv::decimalKeys(Edit5)); }
void TForm37::Edit5KeyPress(QChar& key) { kv::filterNumericKey(*Edit5, key, kv::decimalKeys(Edit6)); }
void TForm37::Edit6KeyPress(QChar& key) { kv::filterNumericKey(*Edit6, key, kv::decimalKeys(Edit3)); }
void TForm37::Edit3KeyPress(QChar& key) { kv::filterNumericKey(*Edit3, key, kv::decimalKeys(Edit4)); }
void TForm37::Edit4KeyPress(QChar& key) { kv::filterNumericKey(*Edit4, key, kv::decimalKeys(Edit2)); }

// Rebuilds the schedule for the design temperature, then refreshes the actual mode once.
void TForm37::Edit2Change()
{
    const QString text = Edit2->text();
    if (text.size() > 3) {
        Edit2->setText(text.left(3)); // runs this handler again with the cut text
        return;
    }
    if (text.isEmpty() || text == QLatin1String("-"))
        return;
    if (minusMisplaced(text))
        return;
    const QString caption = kv::captionOf(*Edit2);
    const double typed = kv::inputToFloat(caption, text, kv::Quantity::Temperature);
    if (typed != std::trunc(typed)) // a pasted fraction: the schedule has whole degrees
        throw ProgramError(kv::inputRefusal(caption));
    const int designTemp = int(typed);
    // The schedule runs from +8 °C down to the design temperature: a warmer design
    // temperature leaves no schedule at all.
    if (designTemp >= 9) {
        kv::messages().showMessage(
            QStringLiteral("Расчетная температура наружного воздуха должна быть ниже +9 °C"));
        return;
    }
    const elevator::Schedule s = elevator::parseSchedule(ComboBox1->text());
    const std::vector<elevator::ScheduleRow> rows = elevator::scheduleRows(designTemp, s.t1 - s.t2);
    TDM& dm = *DM;
    dm.refillTable(*dm.temgp, int(rows.size()), [&](int i) {
        const elevator::ScheduleRow& r = rows[std::size_t(i)];
        dm.temgpNom->setFloat(r.nom);
        dm.temgpTv->setFloat(r.tv);
        dm.temgpTn->setFloat(r.tn);
        dm.temgpTj->setFloat(r.tj);
        dm.temgpTo->setFloat(r.to);
        dm.temgpTp->setFloat(r.tp);
        dm.temgpVar->setFloat(r.var);
    });
    Edit8Change();
}

// The schedule's supply temperatures are in the table: a new schedule rebuilds it and
// refreshes the temperatures, flow and load that follow from it, as a new design
// temperature does. A schedule being typed counts once its text reads as one.
void TForm37::ComboBox1Change()
{
    clearSizing();
    try {
        elevator::parseSchedule(ComboBox1->text());
    } catch (const ProgramError&) {
        return;
    }
    Edit2Change();
}

void TForm37::Edit8Change()
{
    const QString text = Edit8->text();
    if (text.size() > 4) {
        Edit8->setText(text.left(4));
        return;
    }
    if (text.isEmpty() || text == QLatin1String("-"))
        return;
    if (minusMisplaced(text))
        return;
    const double t = kv::inputToFloat(kv::captionOf(*Edit8), text, kv::Quantity::Temperature);
    kv::Table& temgp = *DM->temgp;
    temgp.setIndexName(QStringLiteral("nv"));
    const bool found = temgp.findNearest({t});
    const QString supply = found ? num(DM->temgpVar->asFloat()) : QString();
    const QString ret = found ? num(DM->temgpTo->asFloat()) : QString();
    temgp.setIndexName(QString());
    // An empty schedule (design temperature of 9 °C or warmer) has no temperatures to show.
    Edit3->setText(supply);
    Edit4->setText(ret);
    // A load refused when it was typed is not refused again here: the actual load
    // that followed from it is simply not shown.
    if (typedLoad())
        showFlowAndLoad(3);
    else
        Edit10->clear();
}

void TForm37::Edit9Change()
{
    const QString text = Edit9->text();
    if (text.size() > 4) {
        Edit9->setText(text.left(4));
        return;
    }
    // Without a design load there is no actual load either.
    if (text.isEmpty()) {
        Edit10->clear();
        return;
    }
    // The load is checked before anything follows from it (a pasted load below zero
    // would show a flow running backwards); refused, the figures stay as they were.
    showFlowAndLoad(4);
    Edit5->setText(QStringLiteral("6"));
    Edit6->setText(QStringLiteral("4,5"));
}

std::optional<double> TForm37::typedLoad() const
{
    double load = 0;
    if (kv::tryStrToFloat(Edit9->text(), load) && kv::acceptableInput(load, kv::Quantity::Amount))
        return load;
    return std::nullopt;
}

void TForm37::networkTemperatureChange()
{
    clearSizing();
    const std::optional<double> load = typedLoad();
    std::optional<elevator::Schedule> schedule;
    try {
        schedule = elevator::parseSchedule(ComboBox1->text());
    } catch (const ProgramError&) {
        // said by the handlers that need the schedule
    }
    Edit10->setText(load && schedule ? actualLoad(networkFlow(*load, *schedule), 3) : QString());
}

double TForm37::networkFlow(double load, const elevator::Schedule& s)
{
    return load * 1000 / (s.t1 - s.t2);
}

QString TForm37::actualLoad(double flow, int decimals) const
{
    // The actual load needs both network temperatures, the supply not below the
    // return; without them (or with ones no network has) there is none, and none is
    // shown beside the flow.
    double t1 = 0;
    double t2 = 0;
    if (kv::tryStrToFloat(Edit3->text(), t1) && kv::tryStrToFloat(Edit4->text(), t2)
        && kv::acceptableInput(t1, kv::Quantity::Temperature) && kv::acceptableInput(t2, kv::Quantity::Temperature)
        && t1 >= t2)
        return kv::floatToStr(kv::roundExt((t1 - t2) * flow / 1000, decimals));
    return QString();
}

void TForm37::showFlowAndLoad(int decimals)
{
    const double qmax = kv::inputToFloat(kv::captionOf(*Edit9), Edit9->text(), kv::Quantity::Amount);
    const double g = networkFlow(qmax, elevator::parseSchedule(ComboBox1->text()));
    kv::PendingTexts shown;
    shown.set(*Edit1, kv::roundExt2(g));
    shown.set(*Edit10, actualLoad(g, decimals));
    shown.apply();
}

void TForm37::clearSizing()
{
    for (kv::Edit* e : {Edit7, Edit11, Edit12, Edit13, Edit14, Edit15})
        e->clear();
}

void TForm37::Button2Click()
{
    if (Edit1->text().isEmpty() || Edit5->text().isEmpty() || Edit6->text().isEmpty() ||
        ComboBox1->text().isEmpty() || Edit3->text().isEmpty() || Edit4->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Введены не все параметры"));
        return;
    }
    kv::CalcInputs in;
    const double g = in.read(kv::captionOf(*Edit1), Edit1->text(), kv::Quantity::Amount);
    const double p1 = in.read(kv::captionOf(*Edit5), Edit5->text(), kv::Quantity::Amount);
    const double p2 = in.read(kv::captionOf(*Edit6), Edit6->text(), kv::Quantity::Amount);
    const double t1 = in.read(kv::captionOf(*Edit3), Edit3->text(), kv::Quantity::Temperature);
    const double t2 = in.read(kv::captionOf(*Edit4), Edit4->text(), kv::Quantity::Temperature);
    const elevator::Schedule s = elevator::parseSchedule(ComboBox1->text());
    if (p1 - p2 <= 0) {
        clearSizing();
        kv::messages().showMessage(QStringLiteral("Перепад давления должен быть больше нуля"));
        return;
    }
    // A typed "95/70" needs no mixing: the unit gets a restricting orifice.
    const bool orifice = ComboBox1->text() == QLatin1String("95/70");
    const double dp = p1 - p2;
    const double dc = orifice ? elevator::orificeDiameter(g, dp) : elevator::nozzleDiameter(g, dp);
    const double u = mixingCoefficient(s.t1, s.t2);
    const double dg = orifice ? 0 : elevator::designThroat(g, dp, u);
    in.check({dc, u, dg});
    const int n = elevator::standardElevatorNumber(dg);
    // Every figure is formatted (and so checked) before the first field changes.
    kv::PendingTexts shown;
    shown.set(*Edit7, dc);
    shown.set(*Edit11, elevator::standardThroat(n));
    shown.set(*Edit12, kv::intToStr(n));
    shown.set(*Edit13, u);
    shown.set(*Edit14, in.check(kv::roundExt1(u * g)));
    shown.set(*Edit15, in.check(kv::roundExt1((t2 * u + t1) / (u + 1))));
    shown.apply();
    rec_.record();
}

void TForm37::Button1Click()
{
    close();
}

#include "envelope/adp.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "envelope/gr1.h"
#include "envelope/gr5.h"
#include "envelope/rdp.h"
#include "equipment/ngr.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <QFile>
#include <QImage>
#include <optional>
#include <vector>

const QString TForm42::kDiagramPicture = QStringLiteral("Doc\\bbdn.bmp");
const QString TForm42::kGraphPicture = QStringLiteral("Doc\\bbrn.bmp");

namespace {

// Calendar order of the September … May months: January … May, then September … December.
const int kCalendar[9] = {4, 5, 6, 7, 8, 0, 1, 2, 3};
const char* const kLowerNames[9] = {"сентябрь", "октябрь", "ноябрь", "декабрь", "январь",
                                    "февраль",  "март",    "апрель", "май"};

// The pump lists and the findings hold ten entries each.
constexpr int kListSize = 10;

void appendFinding(ProgramValues& v, const QString& finding)
{
    if (!kv::Bounded<QString, 1, 10>::contains(v.findingsCount))
        return;
    v.findingsList[v.findingsCount] = finding;
    ++v.findingsCount;
}

// A catalog curve written as a BMP picture of the report; a row without a picture
// (or one that cannot be read) gives an empty file, so no older pump's curve stays
// under its number.
void writePumpPicture(const QByteArray& bytes, const QString& relativePath)
{
    const QString path = kv::resolveProgramPath(relativePath);
    QImage image;
    if (!bytes.isEmpty() && image.loadFromData(bytes) && image.save(path, "BMP"))
        return;
    QFile empty(path);
    if (!empty.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ProgramError(QStringLiteral("Не удается записать файл ") + path);
}

} // namespace

int adp::markPumpCatalog(kv::Table& ngr, double flow)
{
    TDM& dm = *DM;
    ngr.setFiltered(false);
    {
        kv::Transaction transaction(dm.database());
        for (ngr.first(); !ngr.eof(); ngr.next()) {
            const PumpMarks m = pumpDutyPointMatch(
                {dm.ngrHmi->asFloat(), dm.ngrHma->asFloat(), dm.ngrGmi->asFloat(), dm.ngrGma->asFloat()}, flow);
            if (dm.ngrN1->asInteger() == m.n1 && dm.ngrN2->asInteger() == m.n2 && !dm.ngrN1->isNull()
                && !dm.ngrN2->isNull())
                continue; // already marked so: nothing to write
            ngr.edit();
            dm.ngrN1->setInteger(m.n1);
            dm.ngrN2->setInteger(m.n2);
            ngr.post();
        }
        transaction.commit();
    }
    ngr.setFiltered(true);
    ngr.first();
    return ngr.recordCount();
}

TForm42::TForm42()
    : kv::Form("Form42")
{
    setCaption(QStringLiteral("Анализ динамики потребления тепловой энергии по месяцам"));
    setCentered(true);
    setClientSize(800, 530);

    RadioGroup1 = new kv::RadioGroup(this, "RadioGroup1",
                                     QStringLiteral("Произвести расчет (с учетом данных за отопительный период)"));
    RadioGroup1->setBounds(12, 8, 470, 74);
    RadioGroup1->setItems({QStringLiteral("по средней тем-ре внутр. воздуха"),
                           QStringLiteral("с указанием min и max тем-ры внутр. воздуха")});
    RadioGroup1->setItemIndex(0);

    Label4 = new kv::Label(this, "Label4", QStringLiteral("Температурный график"));
    Label4->setBounds(580, 14, 180, 20);
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(580, 38, 110, 22);
    ComboBox1->setItems({"095/70", "105/70", "110/70", "115/70", "120/70", "125/70", "130/70", "140/70", "150/70"});
    ComboBox1->setItemIndex(ComboBox1->indexOf("130/70"));

    // Captions on the left, fields on the right.
    const int captionX = 12, captionW = 560, fieldX = 580, fieldW = 110;
    auto row = [&](kv::Label** label, const char* labelName, const QString& caption, kv::Edit** edit,
                   const char* editName, int y) {
        auto* l = new kv::Label(this, labelName, caption);
        l->setBounds(captionX, y + 2, captionW, 20);
        if (label)
            *label = l;
        *edit = new kv::Edit(this, editName);
        (*edit)->setBounds(fieldX, y, fieldW, 22);
        return l;
    };
    int y = 96;
    row(&Label1, "Label1", QStringLiteral("Средняя тем-ра внутреннего воздуха за отопит. период"), &Edit4, "Edit4", y);
    row(&Label13, "Label13", QStringLiteral("Расчетная внутренняя средняя тем-ра"), &Edit3, "Edit3", y);
    y += 28;
    row(&Label2, "Label2", QStringLiteral("Минимальная температура внутреннего воздуха"), &Edit1, "Edit1", y);
    y += 28;
    row(&Label3, "Label3", QStringLiteral("Максимальная температура внутреннего воздуха"), &Edit2, "Edit2", y);
    y += 36;
    struct Result {
        kv::Edit** edit;
        const char* name;
        const char* caption;
        const char* labelName;
    };
    const Result results[] = {
        {&Edit42, "Edit42", "Фактическое потребление тепловой энергии", "Label5"},
        {&Edit43, "Edit43", "Нормативное потребление тепловой энергии (с учетом авторегулирования)", "Label6"},
        {&Edit44, "Edit44", "Удельная характеристика (фактическая)", "Label7"},
        {&Edit45, "Edit45", "Удельная характеристика (расчетно-нормативная) (с учетом авторегулирования)", "Label8"},
        {&Edit46, "Edit46", "Перерасход тепловой энергии", "Label9"},
        {&Edit47, "Edit47", "Недоотпуск тепловой энергии", "Label10"},
        {&Edit48, "Edit48", "Коэффициент разрегулирования", "Label11"},
        {&Edit49, "Edit49", "Потенциал экономии", "Label12"},
        {&Edit5, "Edit5", "Расчетно-максимальная нагрузка на отопление", "Label14"},
        {&Edit6, "Edit6", "Расчетный расход, т/ч", "Label15"},
    };
    for (const Result& r : results) {
        row(nullptr, r.labelName, QString::fromUtf8(r.caption), r.edit, r.name, y);
        (*r.edit)->setReadOnly(true);
        y += 28;
    }
    Edit3->setReadOnly(true);
    Edit40 = new kv::Edit(this, "Edit40");
    Edit40->hide();
    Edit41 = new kv::Edit(this, "Edit41");
    Edit41->hide();

    RadioGroup2 = new kv::RadioGroup(this, "RadioGroup2", QStringLiteral("Установка насоса"));
    RadioGroup2->setItems({QStringLiteral("на подаче"), QStringLiteral("на перемычке")});
    RadioGroup2->setItemIndex(1);
    RadioGroup2->hide();
    Label20 = new kv::Label(this, "Label20", QStringLiteral("Перечень насосов для автоматизации ТП"));
    Label20->hide();
    ComboBox2 = new kv::ComboBox(this, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->hide();
    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->hide();

    Button2 = new kv::Button(this, "Button2", QStringLiteral("Расчет"));
    Button2->setBounds(388, 486, 124, 28);
    Button6 = new kv::Button(this, "Button6", QStringLiteral("Диаграмма"));
    Button6->setBounds(520, 486, 124, 28);
    Button7 = new kv::Button(this, "Button7", QStringLiteral("График"));
    Button7->setBounds(652, 486, 124, 28);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Button3"));
    Button3->hide();
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Отчет"));
    Button5->hide();
    Button10 = new kv::Button(this, "Button10", QStringLiteral("Button10"));
    Button10->hide();

    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    // Never calculated from the monthly step's results of other inputs.
    Button2->OnClick = [this] {
        if (rec_.requireUpstream(QStringLiteral("Расчет")))
            Button2Click();
    };
    Button3->OnClick = [this] { Button3Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button10->OnClick = [this] { Button10Click(); };
    Button5->OnClick = [this] { Button5Click(); };

    RadioGroup1Click();

    rec_.watch(*ComboBox1, Label4->caption());
    rec_.watch(*Edit4, Label1->caption());
    rec_.watch(*Edit1, Label2->caption());
    rec_.watch(*Edit2, Label3->caption());
    rec_.dependsOn(program().form9().calculation());
}

TForm42::~TForm42() = default;

// ---- Inputs and shown values ----------------------------------------------------------

adp::Inputs TForm42::readInputs() const
{
    TForm9& f = program().form9();
    adp::Inputs in;
    in.designOutdoorTemp = kv::strToFloat(f.Edit19->text());
    // The volume and the metered heat are never below 0; the temperatures keep their
    // own limits.
    in.volume = f.volume();
    const rdp::Months& days = f.monthDays();
    const rdp::Months metered = f.meteredMonths();
    kv::Edit* const temps[] = {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.Edit6, f.Edit7, f.Edit8, f.Edit9};
    for (std::size_t i = 0; i < 9; ++i) {
        in.days[i] = days[i];
        in.temps[i] = kv::strToFloat(temps[i]->text());
        in.metered[i] = metered[i];
    }
    return in;
}

void TForm42::showStep(const adp::Step& s)
{
    Edit40->setText(kv::floatToStr(s.Z));
    Edit41->setText(kv::floatToStr(kv::roundExt1(s.tm)));
    Edit42->setText(kv::floatToStr(s.Q));
    Edit43->setText(kv::floatToStr(kv::roundExt1(s.N)));
    Edit44->setText(kv::floatToStr(s.qa));
    Edit45->setText(kv::floatToStr(s.qn));
    Edit46->setText(kv::floatToStr(kv::roundExt1(s.over)));
    Edit47->setText(kv::floatToStr(kv::roundExt1(s.under)));
}

TForm42::Closing TForm42::closing(const adp::Step& s, double tv, double tn, double volume) const
{
    Closing c;
    c.m = adp::misregulation(s, tv, tn);
    // The load is taken of the characteristic as shown (rounded to 0.001).
    c.load = adp::designLoad(s.qn, volume, tv, tn);
    c.flow = adp::designFlow(c.load, adp::parseSchedule(ComboBox1->text()));
    return c;
}

void TForm42::showClosing(const Closing& c)
{
    Edit48->setText(kv::floatToStr(c.m.coefficient));
    Edit49->setText(kv::floatToStr(c.m.potential));
    Edit5->setText(kv::floatToStr(kv::roundExt3(c.load)));
    Edit6->setText(kv::floatToStr(c.flow));
}

void TForm42::publish(const adp::Step& s)
{
    for (int i = 0; i < 9; ++i) {
        analysed_.normMonthlyHeat[i + 1] = kv::roundExt1(s.normative[static_cast<std::size_t>(i)]);
        analysed_.actualMonthlyHeat[i + 1] = s.metered[static_cast<std::size_t>(i)];
    }
}

// ---- Calculation -----------------------------------------------------------------------

void TForm42::RadioGroup1Click()
{
    const bool fitted = RadioGroup1->itemIndex() == 1;
    Label1->setVisible(!fitted);
    Edit4->setVisible(!fitted);
    for (kv::Control* c : std::initializer_list<kv::Control*>{Label13, Edit3, Label2, Edit1, Label3, Edit2})
        c->setVisible(fitted);
}

void TForm42::Button3Click()
{
    const adp::Inputs in = readInputs();
    const double tv = kv::strToFloat(Edit4->text());
    const adp::Step s = adp::step(in, tv);
    const Closing c = closing(s, tv, in.designOutdoorTemp, in.volume);
    analysed_.indoorTemp = tv;
    showStep(s);
    Edit1->setText(kv::floatToStr(adp::lowestIndoor(s.indoor)));
    Edit2->setText(kv::floatToStr(adp::highestIndoor(s.indoor)));
    showClosing(c);
    last_ = s;
}

void TForm42::Button2Click()
{
    ProgramValues& v = pv();
    rec_.forget(); // mode 0 finds the minimum and maximum it then shows
    if (RadioGroup1->itemIndex() != 1) {
        Button3Click();
        for (int i = 1; i <= 6; ++i)
            v.findingsList[i].clear();
        v.findingsCount = 1;
        analysed_.infiltrationFinding = false;
    } else {
        const adp::Inputs in = readInputs();
        const double tv = kv::strToFloat(Edit4->text());
        const double tmin = kv::strToFloat(Edit1->text());
        const double tmax = kv::strToFloat(Edit2->text());
        const adp::Mode1 r = adp::mode1(in, tv, tmin, tmax);
        const Closing c = closing(r.final, tv, in.designOutdoorTemp, in.volume);
        // Everything is known: only now are the findings replaced and the results shown.
        for (int i = 1; i <= 6; ++i)
            v.findingsList[i].clear();
        v.findingsCount = 1;
        analysed_.infiltrationFinding = r.infiltration;
        for (const QString& f : r.findings)
            appendFinding(v, f);
        showStep(r.final);
        v.effectiveIndoorTemp = r.effective.temp;
        v.indoorTempMonthCount = r.effective.months;
        Edit3->setText(kv::floatToStr(tv));
        analysed_.indoorTemp = tv;
        showClosing(c);
        last_ = r.final;
    }
    publish(last_);
    rec_.record();
}

// ---- Charts ----------------------------------------------------------------------------

void TForm42::Button6Click()
{
    const ProgramValues& v = pv();
    std::vector<int> months;
    for (int i : kCalendar)
        if (analysed_.actualMonthlyHeat[i + 1] > 0)
            months.push_back(i);
    TDM& dm = *DM;
    dm.refillTable(*dm.ddp, static_cast<int>(months.size()), [&](int row) {
        const int i = months[static_cast<std::size_t>(row)];
        dm.ddpNom->setInteger(row + 1);
        dm.ddpMes->setString(QString::fromUtf8(kLowerNames[i]));
        dm.ddpNor->setFloat(analysed_.normMonthlyHeat[i + 1]);
        dm.ddpFak->setFloat(analysed_.actualMonthlyHeat[i + 1]);
    });
    TForm10& chart = program().form10();
    chart.saveChartPicture(kDiagramPicture);
    if (v.correctionAccepted != 1)
        chart.show();
}

void TForm42::Button7Click()
{
    const double n = kv::strToFloat(Edit43->text());
    const double tavg = kv::strToFloat(program().form9().Edit21->text());
    const double tc = kv::strToFloat(Edit3->text());
    if (tc == tavg)
        throw ProgramError(QStringLiteral("График не может быть построен\rРасчетная внутренняя температура равна "
                                          "средней температуре отопительного периода"));
    TDM& dm = *DM;
    dm.refillTable(*dm.ddp, 20, [&](int row) {
        const double t = row + 5;
        dm.ddpNom->setInteger(row + 1);
        dm.ddpNor->setFloat(t);
        dm.ddpFak->setFloat(n * (t - tavg) / (tc - tavg));
    });
    TForm33& chart = program().form33();
    chart.saveChartPicture(kGraphPicture);
    if (pv().correctionAccepted != 1)
        chart.show();
}

// ---- Pump lists ------------------------------------------------------------------------

void TForm42::pumpPass(int installation, double flow)
{
    ProgramValues& v = pv();
    TDM& dm = *DM;
    kv::Table& ngr = *dm.ngr;
    RadioGroup2->setItemIndex(installation);
    const int count = adp::markPumpCatalog(ngr, flow);
    QStringList names;
    const bool supply = installation == 0;
    int j = 0;
    for (ngr.first(); !ngr.eof(); ngr.next()) {
        const QString name = dm.ngrNam->asString();
        names << name;
        if (++j > kListSize)
            continue; // the lists hold ten pumps
        (supply ? v.supplyLinePumpNames : v.bypassPumpNames)[j] = name;
        (supply ? v.supplyLinePumpPower : v.bypassPumpPower)[j] = dm.ngrFaz->asString();
        writePumpPicture(dm.ngrGra->asBytes(),
                         QStringLiteral("Doc\\%1%2.bmp").arg(supply ? QStringLiteral("pn") : QStringLiteral("pp")).arg(j));
    }
    ngr.first();
    ComboBox2->setItems(names);
    if (!names.isEmpty())
        ComboBox2->setItemIndex(0);
    // The pump catalog shows the duty point of this pass: its flow, and 7 m of head
    // (the marking itself works with 6,5 m). A catalog shown now was opened for a duty
    // point of its own, which it keeps (Button10Click).
    TForm19& catalog = program().form19();
    if (!catalog.visible()) {
        catalog.Edit3->setText(kv::floatToStr(flow));
        catalog.Edit4->setText(QStringLiteral("7"));
    }
    v.pumpListCounts[supply ? 1 : 2] = std::min(count, kListSize);
}

void TForm42::Button10Click()
{
    TForm9& f = program().form9();
    const double qn = kv::strToFloat(Edit45->text());
    const double volume = f.volume();
    const double tvd = kv::strToFloat(f.Edit20->text());
    const double tn = kv::strToFloat(f.Edit19->text());
    const adp::Schedule schedule = adp::parseSchedule(ComboBox1->text());
    const adp::PumpFlows flows = adp::pumpFlows(qn, volume, tvd, tn, schedule);
    ProgramValues& v = pv();
    v.networkSupplyTemp = schedule.supply;
    v.networkReturnTemp = schedule.ret;
    // The passes mark the shared pump catalog for this document only: the pump-curve
    // window shown beside (a tool's or a measure's catalog) gets back its duty point's
    // pumps and the pump it stood on.
    TForm19& catalog = program().form19();
    std::optional<TForm19::Shown> shown;
    if (catalog.visible())
        shown = catalog.shown();
    try {
        pumpPass(0, flows.supplyLine);
        pumpPass(1, flows.bypass);
    } catch (...) {
        if (shown)
            catalog.putBack(*shown);
        throw;
    }
    if (shown)
        catalog.putBack(*shown);
}

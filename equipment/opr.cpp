#include "equipment/opr.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "equipment/opp.h"
#include "equipment/opr_calc.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/pending.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Row k (from 1) of a section lies 24 px below row k − 1.
constexpr int kStep = 24;
constexpr int kPipeRowTop = 68;     // pipe row 1, in the pipes' group box
constexpr int kDeviceRowTop = 85;   // device row 1, in the right panel
constexpr int kRegisterRowTop = 261; // register row 1, in the right panel

QString num(double v)
{
    return kv::floatToStr(v);
}

// Gcal/h of a kcal/h value, to five decimals.
QString gcal(double kcal)
{
    return num(kv::roundExt(kcal / 1e6, 5));
}

kv::Label* header(kv::Place place, const char* name, const QString& caption, int x, int y, int w, int h)
{
    auto* l = new kv::Label(place, name, caption);
    l->setBounds(x, y, w, h);
    l->setWordWrap(h > 20);
    return l;
}

kv::Edit* result(kv::Place place, const QString& name, int x, int y, int w, const QString& text = QStringLiteral("0"))
{
    auto* e = new kv::Edit(place, name, text);
    e->setBounds(x, y, w, 22);
    e->setReadOnly(true);
    return e;
}

// The temperatures and the load every calculation of the window reads, checked as
// typed; the load's text is also copied into the summary.
struct SharedInputs {
    double t1, t2, tin, load;
    QString loadText;
};

SharedInputs readShared(kv::CalcInputs& in, const TForm24& f)
{
    SharedInputs s;
    s.t1 = in.read(kv::captionOf(*f.Edit27), f.Edit27->text(), kv::Quantity::Temperature);
    s.t2 = in.read(kv::captionOf(*f.Edit28), f.Edit28->text(), kv::Quantity::Temperature);
    s.tin = in.read(kv::captionOf(*f.Edit29), f.Edit29->text(), kv::Quantity::Temperature);
    s.load = in.read(kv::captionOf(*f.Edit73), f.Edit73->text(), kv::Quantity::Amount);
    s.loadText = f.Edit73->text();
    return s;
}

// A row's field named with its row, as the message about it must say which one.
QString rowCaption(const char* column, const char* section, int k)
{
    return QStringLiteral("%1, %2 %3").arg(QString::fromUtf8(column), QString::fromUtf8(section)).arg(k);
}

int lastVisible(const auto& rows)
{
    int last = 1;
    for (int k = 1; k <= int(rows.size()); ++k)
        if (rows[std::size_t(k - 1)].number->visible())
            last = k;
    return last;
}

} // namespace

struct TForm24::PipeResults {
    std::array<double, 13> q{};
    std::array<double, 13> length{};
    double total = 0;
    QString loadText;
};

struct TForm24::DeviceResults {
    std::array<double, 5> registerOut{};
    double registerTotal = 0;
    std::array<opr::DeviceResult, 5> deviceOut;
    double deviceTotal = 0;
    PipeResults pipes; // the pipe calculation that ends "Расчет ОП"
};

TForm24::TForm24()
    : kv::Form("Form24"), rec_(*this, QStringLiteral("Расчет нагревательных приборов"), QStringLiteral("Расчет ОП"))
{
    setCaption(QStringLiteral("Расчет нагревательных приборов"));
    setCentered(true);
    setClientSize(1064, 590);

    header(this, "Label46", QStringLiteral("Тем-ра подачи"), 12, 14, 96, 18);
    Edit27 = new kv::Edit(this, "Edit27", QStringLiteral("95"));
    Edit27->setBounds(110, 12, 50, 22);
    header(this, "Label47", QStringLiteral("Тем-ра обратки"), 184, 14, 100, 18);
    Edit28 = new kv::Edit(this, "Edit28", QStringLiteral("70"));
    Edit28->setBounds(286, 12, 50, 22);
    header(this, "Label48", QStringLiteral("Тем-ра внутр. возд."), 360, 14, 124, 18);
    Edit29 = new kv::Edit(this, "Edit29", QStringLiteral("18"));
    Edit29->setBounds(486, 12, 50, 22);
    header(this, "Label49", QStringLiteral("Отопительная нагрузка, Гкал"), 560, 14, 210, 18);
    Edit73 = new kv::Edit(this, "Edit73", QStringLiteral("0,1"));
    Edit73->setBounds(772, 12, 70, 22);

    // Pipes.
    GroupBox1 = new kv::GroupBox(this, "GroupBox1", QStringLiteral("Трубопроводы"));
    GroupBox1->setBounds(8, 44, 470, 420);
    header(GroupBox1, "Label14", QStringLiteral("Диаметр"), 30, 30, 62, 18);
    header(GroupBox1, "Label15", QStringLiteral("Расположение трубопровода"), 94, 22, 118, 34);
    header(GroupBox1, "Label16", QStringLiteral("Длина, м"), 216, 22, 52, 34);
    header(GroupBox1, "Label17", QStringLiteral("Тепло- отдача"), 270, 22, 54, 34);
    header(GroupBox1, "Label18", QStringLiteral("с изо- ляцией"), 328, 22, 52, 34);
    header(GroupBox1, "Label19", QStringLiteral("Потери, ккал/ч"), 382, 22, 78, 34);
    for (int k = 1; k <= 13; ++k) {
        PipeRow& r = pipes[std::size_t(k - 1)];
        const int top = kPipeRowTop + kStep * (k - 1);
        r.number = new kv::Label(GroupBox1, kv::numbered("Label", k), QString::number(k));
        r.number->setBounds(8, top + 3, 20, 18);
        r.diameter = new kv::ComboBox(GroupBox1, kv::numbered("ComboBox", k), kv::ComboStyle::DropDownList);
        r.diameter->setBounds(30, top, 60, 22);
        r.diameter->setItems(opr::pipeDiameters());
        r.diameter->setDropDownCount(13);
        r.position = new kv::ComboBox(GroupBox1, kv::numbered("ComboBox", 13 + k), kv::ComboStyle::DropDownList);
        r.position->setBounds(94, top, 118, 22);
        r.position->setItems(opr::pipePositions());
        r.position->setItemIndex(0);
        r.length = new kv::Edit(GroupBox1, kv::numbered("Edit", 13 + k), QStringLiteral("1"));
        r.length->setBounds(216, top, 50, 22);
        r.perMetre = result(GroupBox1, kv::numbered("Edit", k), 270, top, 54);
        r.insulated = new kv::CheckBox(GroupBox1, kv::numbered("CheckBox", k));
        r.insulated->setBounds(344, top + 2, 20, 18);
        r.output = result(GroupBox1, kv::numbered("Edit", 47 + k), 382, top, 78);
        for (kv::Control* c : std::initializer_list<kv::Control*>{r.number, r.diameter, r.position, r.length,
                                                                   r.perMetre, r.insulated, r.output})
            c->setVisible(k == 1);
        if (k <= 12)
            r.number->OnClick = [this, k] { pipeLabelClick(k); };
        if (k >= 2)
            r.number->OnDblClick = [this, k] { pipeLabelDblClick(k); };
    }
    Label43 = new kv::Label(GroupBox1, "Label43", QStringLiteral("S"));
    Label43->setBounds(368, 92, 14, 18);
    Edit74 = result(GroupBox1, "Edit74", 382, 93, 78);

    // Devices and registers.
    Panel1 = new kv::Panel(this, "Panel1");
    Panel1->setBounds(486, 44, 570, 420);
    kv::Label* devicesCaption = header(Panel1, "Label20", QStringLiteral("Отопительные приборы"), 8, 4, 300, 18);
    devicesCaption->setBold(true);
    header(Panel1, "Label21", QStringLiteral("Тип прибора"), 30, 44, 170, 18);
    header(Panel1, "Label22", QStringLiteral("Движение"), 206, 44, 110, 18);
    header(Panel1, "Label23", QStringLiteral("Мощность Вт"), 322, 28, 70, 34);
    header(Panel1, "Label24", QStringLiteral("Кол-во"), 394, 44, 50, 18);
    header(Panel1, "Label25", QStringLiteral("Тепловой поток, ккал/ч"), 446, 28, 110, 34);
    const int deviceEdits[5] = {30, 33, 36, 39, 42};
    for (int k = 1; k <= 5; ++k) {
        DeviceRow& r = devices[std::size_t(k - 1)];
        const int top = kDeviceRowTop + kStep * (k - 1);
        r.number = new kv::Label(Panel1, kv::numbered("Label", 28 + k), QString::number(k));
        r.number->setBounds(8, top + 3, 20, 18);
        r.kind = new kv::ComboBox(Panel1, kv::numbered("ComboBox", 26 + k), kv::ComboStyle::DropDownList);
        r.kind->setBounds(30, top, 170, 22);
        r.kind->setItems(opr::deviceKinds());
        r.kind->setDropDownCount(7);
        r.connection = new kv::ComboBox(Panel1, kv::numbered("ComboBox", 32 + k), kv::ComboStyle::DropDownList);
        r.connection->setBounds(206, top, 110, 22);
        r.connection->setItems(opr::deviceConnections());
        const int e = deviceEdits[k - 1];
        r.power = new kv::Edit(Panel1, kv::numbered("Edit", e), QStringLiteral("0"));
        r.power->setBounds(322, top, 66, 22);
        r.count = new kv::Edit(Panel1, kv::numbered("Edit", e + 1), QStringLiteral("1"));
        r.count->setBounds(394, top, 46, 22);
        r.output = result(Panel1, kv::numbered("Edit", e + 2), 446, top, 100);
        for (kv::Control* c :
             std::initializer_list<kv::Control*>{r.number, r.kind, r.connection, r.power, r.count, r.output})
            c->setVisible(k == 1);
        if (k <= 4)
            r.number->OnClick = [this, k] { deviceLabelClick(k); };
        if (k >= 2)
            r.number->OnDblClick = [this, k] { deviceLabelDblClick(k); };
        r.number->OnContextPopup = [this, k] { deviceLabelContextPopup(k); };
    }
    devices[0].kind->OnChange = [this] { ComboBox27Change(); };
    Label45 = new kv::Label(Panel1, "Label45", QStringLiteral("S"));
    Label45->setBounds(430, 112, 14, 18);
    Edit75 = result(Panel1, "Edit75", 446, 109, 100);

    kv::Label* registersCaption = header(Panel1, "Label26", QStringLiteral("Регистры"), 8, 228, 200, 16);
    registersCaption->setBold(true);
    header(Panel1, "Label27", QStringLiteral("Диаметр"), 30, 244, 70, 16);
    header(Panel1, "Label28", QStringLiteral("Кол-во рядов"), 106, 244, 92, 16);
    header(Panel1, "Label39", QStringLiteral("Длина,м"), 204, 244, 60, 16);
    header(Panel1, "Label40", QStringLiteral("Тепловой поток, ккал/ч"), 412, 244, 150, 16);
    const int registerCombos[5] = {32, 38, 39, 40, 41};
    const int registerEdits[5] = {45, 61, 64, 67, 70};
    for (int k = 1; k <= 5; ++k) {
        RegisterRow& r = registers[std::size_t(k - 1)];
        const int top = kRegisterRowTop + kStep * (k - 1);
        r.number = new kv::Label(Panel1, kv::numbered("Label", 50 + k), QString::number(k));
        r.number->setBounds(8, top + 3, 20, 18);
        r.diameter = new kv::ComboBox(Panel1, kv::numbered("ComboBox", registerCombos[k - 1]),
                                      kv::ComboStyle::DropDownList);
        r.diameter->setBounds(30, top, 70, 22);
        r.diameter->setItems(opr::registerDiameters());
        r.diameter->setDropDownCount(10);
        const int e = registerEdits[k - 1];
        r.runs = new kv::Edit(Panel1, kv::numbered("Edit", e), QStringLiteral("0"));
        r.runs->setBounds(106, top, 84, 22);
        r.length = new kv::Edit(Panel1, kv::numbered("Edit", e + 1), QStringLiteral("1"));
        r.length->setBounds(204, top, 60, 22);
        r.output = result(Panel1, kv::numbered("Edit", e + 2), 446, top, 100);
        for (kv::Control* c : std::initializer_list<kv::Control*>{r.number, r.diameter, r.runs, r.length, r.output})
            c->setVisible(k == 1);
        if (k <= 4)
            r.number->OnClick = [this, k] { registerLabelClick(k); };
        if (k >= 2)
            r.number->OnDblClick = [this, k] { registerLabelDblClick(k); };
    }
    Label44 = new kv::Label(Panel1, "Label44", QStringLiteral("S"));
    Label44->setBounds(430, 288, 14, 18);
    Edit76 = result(Panel1, "Edit76", 446, 285, 100);

    // Summary.
    kv::Label* unit = header(this, "Label56", QStringLiteral("Гкал/ч"), 12, 494, 60, 18);
    unit->setBold(true);
    const char* captions[5] = {"Отопительная нагрузка", "Трубопроводы", "Отопительные приборы", "Регистры",
                               "Общая нагрузка"};
    kv::Edit** summary[5] = {&Edit77, &Edit78, &Edit79, &Edit80, &Edit81};
    for (int i = 0; i < 5; ++i) {
        const int x = 80 + 170 * i;
        header(this, kv::numbered("Label", 57 + i).toLatin1().constData(), QString::fromUtf8(captions[i]), x,
               474, 164, 18);
        *summary[i] = result(this, kv::numbered("Edit", 77 + i), x, 494, 110, QString());
    }

    Label37 = new kv::Label(this, "Label37");
    Label37->setBounds(12, 560, 200, 18);
    Label37->hide();
    Label38 = new kv::Label(this, "Label38");
    Label38->setBounds(220, 560, 300, 18);
    Label38->hide();
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Расчет труб"));
    Button1->setBounds(580, 546, 140, 28);
    Button1->hide();
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Расчет ОП"));
    Button2->setBounds(748, 546, 140, 28);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Новый расчет"));
    Button4->setBounds(748, 546, 140, 28);
    Button4->hide();
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Выход"));
    Button3->setBounds(908, 546, 140, 28);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    OnShow = [this] { keepRowStatesInStep(); };

    for (kv::Edit* e : {Edit27, Edit28, Edit29, Edit73})
        rec_.watch(*e);
    for (std::size_t k = 0; k < pipes.size(); ++k) {
        const PipeRow& r = pipes[k];
        const QString row = QStringLiteral(" (труба %1)").arg(k + 1);
        rec_.watch(*r.diameter, QStringLiteral("Диаметр") + row);
        rec_.watch(*r.position, QStringLiteral("Расположение") + row);
        rec_.watch(*r.length, QStringLiteral("Длина") + row);
        rec_.watch(*r.insulated, QStringLiteral("Изоляция") + row);
    }
    for (std::size_t k = 0; k < devices.size(); ++k) {
        const DeviceRow& r = devices[k];
        const QString row = QStringLiteral(" (прибор %1)").arg(k + 1);
        rec_.watch(*r.kind, QStringLiteral("Вид") + row);
        rec_.watch(*r.connection, QStringLiteral("Подключение") + row);
        rec_.watch(*r.power, QStringLiteral("Мощность") + row);
        rec_.watch(*r.count, QStringLiteral("Количество") + row);
    }
    for (std::size_t k = 0; k < registers.size(); ++k) {
        const RegisterRow& r = registers[k];
        const QString row = QStringLiteral(" (регистр %1)").arg(k + 1);
        rec_.watch(*r.diameter, QStringLiteral("Диаметр") + row);
        rec_.watch(*r.runs, QStringLiteral("Кол-во рядов") + row);
        rec_.watch(*r.length, QStringLiteral("Длина") + row);
    }
    // The installation method of each device row, chosen in its own window.
    rec_.watch(QStringLiteral("Способ установки"), [] {
        const ProgramValues& v = pv();
        QStringList methods;
        for (int k = 1; k <= 5; ++k)
            methods << QString::number(v.deviceInstallMethod[k]) + QLatin1Char(':')
                           + kv::floatToStr(v.deviceInstallCoef[k]);
        return methods.join(QLatin1Char(';'));
    });
    // An input changed since "Расчет ОП" empties what it calculated, except the pipes'
    // results when another button calculated them since from the pipe inputs as they
    // stand ("Расчет труб", and the removal of pipe rows and "Новый расчет", which
    // calculate them anew as they empty the rows).
    rec_.onOutdated([this] {
        if (pipeInputs() != pipesShownFor_) {
            for (const PipeRow& r : pipes)
                for (kv::Edit* e : {r.perMetre, r.output})
                    e->clear();
            for (kv::Edit* e : {Edit74, Edit77, Edit78})
                e->clear();
        }
        clearDeviceResults();
    });
}

QString TForm24::pipeInputs() const
{
    QStringList state{Edit27->text(), Edit28->text(), Edit29->text(), Edit73->text()};
    for (const PipeRow& r : pipes)
        state << QString::number(r.diameter->itemIndex()) << QString::number(r.position->itemIndex())
              << r.length->text() << (r.insulated->checked() ? QStringLiteral("1") : QStringLiteral("0"));
    return state.join(QChar(0x1f));
}

void TForm24::clearDeviceResults()
{
    for (const DeviceRow& r : devices)
        r.output->clear();
    for (const RegisterRow& r : registers)
        r.output->clear();
    for (kv::Edit* e : {Edit75, Edit76, Edit79, Edit80, Edit81})
        e->clear();
    pv().devicesCalculated = 0;
    Button2->show();
    Button4->hide();
}

TForm24::~TForm24() = default;

// ---- Pipes -------------------------------------------------------------------------

TForm24::PipeResults TForm24::computePipes(int removedFrom) const
{
    kv::CalcInputs in;
    PipeResults r;
    for (int k = 1; k <= 13; ++k) {
        const QString caption = rowCaption("Длина, м", "трубопровод", k);
        r.length[std::size_t(k - 1)] = k >= removedFrom
            ? 1
            : in.read(caption, pipes[std::size_t(k - 1)].length->text(), kv::Quantity::Amount);
    }
    const SharedInputs shared = readShared(in, *this);
    r.loadText = shared.loadText;
    const double dt = opr::meanTemperatureDifference(shared.t1, shared.t2, shared.tin);
    for (std::size_t k = 0; k < 13; ++k) {
        if (int(k) + 1 >= removedFrom)
            continue; // a removed row has no diameter: it gives 0
        const PipeRow& row = pipes[k];
        const int d = row.diameter->itemIndex() + 1;
        const int s = row.diameter->text().isEmpty() ? 0 : row.position->itemIndex();
        double q = opr::barePipeOutput(dt, s, d);
        if (row.insulated->checked()) {
            // An insulated row without a diameter has no column of the table.
            q = 0;
            if (d > 0) {
                const QString column = opr::insulatedColumn(d);
                std::vector<opr::InsulatedPoint> points;
                kv::Table& tri = *DM->tri;
                for (tri.first(); !tri.eof(); tri.next())
                    points.push_back({DM->triT->asFloat(), tri.field(column).asFloat()});
                tri.first();
                q = opr::insulatedPipeOutput(points, dt);
            }
        }
        r.q[k] = in.check(q);
        r.total += q * r.length[k];
        in.check(kv::roundExt1(q * r.length[k]));
    }
    in.check(r.total);
    return r;
}

void TForm24::showPipes(const PipeResults& r)
{
    ProgramValues& v = pv();
    kv::PendingTexts out;
    for (std::size_t k = 0; k < 13; ++k) {
        out.set(*pipes[k].perMetre, r.q[k]);
        out.set(*pipes[k].output, kv::roundExt1(r.q[k] * r.length[k]));
    }
    out.set(*Edit74, r.total);
    out.set(*Edit78, gcal(r.total));
    out.set(*Edit77, r.loadText);
    out.set(*Edit81, gcal(r.total + v.deviceHeatTotal + v.registerHeatTotal));
    out.then([&v, &r] {
        v.pipesCalculated = 1;
        v.pipeHeatTotal = r.total;
    });
    out.apply();
    pipesShownFor_ = pipeInputs();
}

// "Расчет труб": every input is read and checked before anything is written.
void TForm24::Button1Click()
{
    showPipes(computePipes());
}

void TForm24::placePipeSum(int lastRow)
{
    const int top = kPipeRowTop + kStep * lastRow;
    Label43->setBounds(368, top, 14, 18);
    Edit74->setBounds(382, top + 1, 78, 22);
}

void TForm24::pipeLabelClick(int k)
{
    ProgramValues& v = pv();
    if (v.pipeRowsState < k + 1) {
        placePipeSum(k + 1);
        v.pipeRowsState = k + 1;
    }
    const PipeRow& r = pipes[std::size_t(k)];
    for (kv::Control* c : std::initializer_list<kv::Control*>{r.number, r.insulated, r.diameter, r.position,
                                                               r.perMetre, r.length, r.output})
        c->show();
}

void TForm24::pipeLabelDblClick(int k)
{
    const PipeResults results = computePipes(k);
    ProgramValues& v = pv();
    if (k == 2)
        v.devicesCalculated = 0; // the first step of "Новый расчет"
    v.pipeRowsState = k - 1;
    placePipeSum(k - 1);
    for (int j = k; j <= 13; ++j) {
        const PipeRow& r = pipes[std::size_t(j - 1)];
        for (kv::Control* c : std::initializer_list<kv::Control*>{r.number, r.insulated, r.diameter, r.position,
                                                                   r.perMetre, r.length, r.output})
            c->hide();
        r.length->setText(QStringLiteral("1"));
        r.insulated->setChecked(false);
        r.diameter->setItemIndex(-1);
    }
    showPipes(results);
}

// ---- Devices and registers ------------------------------------------------------------

void TForm24::placeDeviceSum(int lastRow)
{
    const int top = kDeviceRowTop + kStep * lastRow;
    Label45->setBounds(430, top + 3, 14, 18);
    Edit75->setBounds(446, top, 100, 22);
}

void TForm24::placeRegisterSum(int lastRow)
{
    const int top = kRegisterRowTop + kStep * lastRow;
    Label44->setBounds(430, top + 3, 14, 18);
    Edit76->setBounds(446, top, 100, 22);
}

void TForm24::deviceLabelClick(int k)
{
    ProgramValues& v = pv();
    if (v.deviceRowsState < k + 1) {
        placeDeviceSum(k + 1);
        v.deviceRowsState = k + 1;
    }
    const DeviceRow& r = devices[std::size_t(k)];
    for (kv::Control* c :
         std::initializer_list<kv::Control*>{r.number, r.kind, r.connection, r.power, r.count, r.output})
        c->show();
}

void TForm24::deviceLabelDblClick(int k)
{
    // While the devices are calculated the removal recomputes nothing.
    const bool recompute = pv().devicesCalculated != 1;
    std::optional<DeviceResults> results;
    if (recompute)
        results = computeDevices(k, 6);
    pv().deviceRowsState = k - 1;
    placeDeviceSum(k - 1);
    for (int j = k; j <= 5; ++j) {
        const DeviceRow& r = devices[std::size_t(j - 1)];
        for (kv::Control* c :
             std::initializer_list<kv::Control*>{r.number, r.kind, r.connection, r.power, r.count, r.output})
            c->hide();
        r.power->setText(QStringLiteral("0"));
        r.count->setText(QStringLiteral("1"));
        r.kind->setItemIndex(-1); // the connection and the installation method stay
    }
    if (results)
        showDevices(*results);
}

void TForm24::deviceLabelContextPopup(int k)
{
    pv().currentDeviceRow = k;
    TForm25& f = program().form25();
    f.show();
    f.Button2Click();
}

void TForm24::registerLabelClick(int k)
{
    ProgramValues& v = pv();
    if (v.registerRowsState < k + 1) {
        placeRegisterSum(k + 1);
        v.registerRowsState = k + 1;
    }
    const RegisterRow& r = registers[std::size_t(k)];
    for (kv::Control* c : std::initializer_list<kv::Control*>{r.number, r.diameter, r.runs, r.length, r.output})
        c->show();
}

void TForm24::registerLabelDblClick(int k)
{
    std::optional<DeviceResults> results;
    if (pv().devicesCalculated != 1)
        results = computeDevices(6, k);
    pv().registerRowsState = k - 1;
    placeRegisterSum(k - 1);
    for (int j = k; j <= 5; ++j) {
        const RegisterRow& r = registers[std::size_t(j - 1)];
        for (kv::Control* c : std::initializer_list<kv::Control*>{r.number, r.diameter, r.runs, r.length, r.output})
            c->hide();
        r.runs->setText(QStringLiteral("0"));
        r.length->setText(QStringLiteral("1"));
        r.diameter->setItemIndex(-1);
    }
    if (results)
        showDevices(*results);
}

void TForm24::keepRowStatesInStep()
{
    ProgramValues& v = pv();
    v.pipeRowsState = lastVisible(pipes);
    v.deviceRowsState = lastVisible(devices);
    v.registerRowsState = lastVisible(registers);
    placePipeSum(v.pipeRowsState);
    placeDeviceSum(v.deviceRowsState);
    placeRegisterSum(v.registerRowsState);
}

void TForm24::ComboBox27Change()
{
    devices[0].connection->setItems(opr::deviceConnections());
}

// "Расчет ОП": registers and devices, then the pipes. Everything is computed and
// checked first; a refused input leaves every total and field as it was.
void TForm24::Button2Click()
{
    if (pv().devicesCalculated == 1)
        return;
    showDevices(computeDevices());
}

// The registers and devices with their rows from the given ones down taken as
// removed (the devices with the pipes' output of the last calculation), then the pipes.
TForm24::DeviceResults TForm24::computeDevices(int devicesRemovedFrom, int registersRemovedFrom) const
{
    const ProgramValues& v = pv();
    kv::CalcInputs in;
    const SharedInputs shared = readShared(in, *this);
    const double dt = opr::meanTemperatureDifference(shared.t1, shared.t2, shared.tin);

    DeviceResults out;
    for (std::size_t k = 0; k < 5; ++k) {
        if (int(k) + 1 >= registersRemovedFrom)
            continue; // no runs, no diameter: 0
        const RegisterRow& r = registers[k];
        const int row = int(k) + 1;
        const int runs = kv::strToInt(r.runs->text());
        in.add(rowCaption("Кол-во рядов", "регистр", row), kv::checkInput(rowCaption("Кол-во рядов", "регистр", row),
                                                                          runs, kv::Quantity::Amount));
        const double length = in.read(rowCaption("Длина,м", "регистр", row), r.length->text(), kv::Quantity::Amount);
        const double q = opr::registerOutput(dt, runs, r.diameter->itemIndex() + 1);
        out.registerOut[k] = in.check(q * length * runs);
        out.registerTotal += out.registerOut[k];
    }

    const double load = shared.load * 1e6;
    auto lookup = [](const QString& kind, const QString& connection, double flow) {
        kv::Table& t = *DM->rkp;
        t.setIndexName(QStringLiteral("vn"));
        const bool found = t.findNearest({kind, connection, flow});
        const bool ownBand = found && DM->rkpR->asString() == kind && DM->rkpS->asString() == connection;
        opr::FlowCorrection fc{DM->rkpP->asFloat(), DM->rkpC->asFloat()};
        t.setIndexName(QString());
        // A band of another kind or connection would give a wrong correction.
        if (!ownBand)
            throw ProgramError(QStringLiteral("В таблице поправок на расход нет строки для прибора \"%1\", "
                                              "движение \"%2\", расход %3 кг/ч")
                                   .arg(kind, connection, num(kv::roundExt1(flow))));
        return fc;
    };
    for (std::size_t k = 0; k < 5; ++k) {
        const DeviceRow& r = devices[k];
        const int row = int(k) + 1;
        const bool removed = row >= devicesRemovedFrom;
        opr::DeviceInput d;
        d.t1 = shared.t1;
        d.t2 = shared.t2;
        d.tin = shared.tin;
        d.kind = removed ? -1 : r.kind->itemIndex();
        d.connection = r.connection->itemIndex();
        d.power = removed ? 0 : in.read(rowCaption("Мощность Вт", "прибор", row), r.power->text(), kv::Quantity::Amount);
        d.count = removed ? 1 : in.read(rowCaption("Кол-во", "прибор", row), r.count->text(), kv::Quantity::Amount);
        d.installCoef = v.deviceInstallCoef[row];
        d.pipesCalculated = v.pipesCalculated == 1;
        d.load = load;
        d.pipeHeat = v.pipeHeatTotal;
        try {
            out.deviceOut[k] = opr::deviceOutput(d, lookup);
        } catch (const ProgramError& e) {
            throw ProgramError(QStringLiteral("Отопительный прибор %1: %2").arg(row).arg(QString::fromUtf8(e.what())));
        }
        const opr::DeviceResult& res = out.deviceOut[k];
        in.check({res.flow, res.e, res.p, res.c, res.x, res.output});
        out.deviceTotal += kv::roundExt1(res.output);
    }
    in.check({out.registerTotal, out.deviceTotal});
    out.pipes = computePipes();
    return out;
}

// Shows the registers and devices, then the pipes.
void TForm24::showDevices(const DeviceResults& r)
{
    ProgramValues& v = pv();
    kv::PendingTexts out;
    out.set(*Edit77, r.pipes.loadText);
    for (std::size_t k = 0; k < 5; ++k)
        out.set(*registers[k].output, kv::roundExt1(r.registerOut[k]));
    for (std::size_t k = 0; k < 5; ++k) {
        out.set(*devices[k].output, kv::roundExt1(r.deviceOut[k].output));
        out.set(*Label37, r.deviceOut[k].flow);
    }
    const opr::DeviceResult& first = r.deviceOut[0];
    out.set(*Label38,
            QStringList{num(first.e), num(first.p), num(first.c), num(first.x)}.join(QStringLiteral("  ")));
    out.set(*Edit75, kv::roundExt1(r.deviceTotal));
    out.set(*Edit79, gcal(r.deviceTotal));
    out.set(*Edit76, kv::roundExt1(r.registerTotal));
    out.set(*Edit80, gcal(r.registerTotal));
    out.set(*Edit81, gcal(v.pipeHeatTotal + r.deviceTotal + r.registerTotal));
    out.then([&v, &r] {
        v.registerHeatTotal = r.registerTotal;
        v.deviceHeatTotal = r.deviceTotal;
    });
    out.apply();
    showPipes(r.pipes);
    // These pipes' results are this calculation's own: they go with it.
    pipesShownFor_.clear();
    v.devicesCalculated = 1;
    Button4->show();
    Button2->hide();
    rec_.record();
}

void TForm24::Button3Click()
{
    close();
}

void TForm24::Button4Click()
{
    pipeLabelDblClick(2);
    Button2->show();
    Button4->hide();
}

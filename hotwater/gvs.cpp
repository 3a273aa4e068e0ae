#include "hotwater/gvs.h"

#include "app/program.h"
#include "heating/vvo.h"
#include "data/dm.h"
#include "data/field_rules.h"
#include "data/globals.h"
#include "envelope/gr1.h"
#include "hotwater/gvs_calc.h"
#include "hotwater/gvs_report.h"
#include "hotwater/gvs_sheet.h"
#include "hotwater/gvsr.h"
#include "platform/files/files.h"
#include "reports/documents.h"

#include <QDir>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>
#include <QFileInfo>
#include "hotwater/kcn.h"
#include "hotwater/mergm.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/messages.h"
#include "platform/ui/pending.h"

const QString TForm59::kNoGroups = QStringLiteral("Расчет ГВС по СНиП 2.04.01 не произведен");
const QString TForm59::kNotCalculated = QStringLiteral("не произведен расчет. Составление отчета невозможно");
const QString TForm59::kNoMeteredUse =
    QStringLiteral("Фактическое потребление не определено\rПостроение отчета не возможно");

namespace {

const QString kCatalogFrom = QStringLiteral("FROM \":ZBQ:gvs.db\"");
const QString kNotInCatalog = QStringLiteral("Потребитель не найден в справочнике норм расхода воды");
const QString kNoInputWindow = QStringLiteral("Не открыто окно исходных данных отчетного года");
const QString kStartUnits = QStringLiteral("1");
const QString kDesignFlowsLeftTyped =
    QStringLiteral("Нагрузки по расчетным расходам (СНиП 2.04.01) не определены: в окне «Расчет системы ГВС» "
                   "остались введенные и не сохраненные исходные данные");

QString num(double v) { return kv::floatToStr(v); }

const QString kUnusableRows =
    QStringLiteral("Значения строк %1 таблицы потребителей заданы не корректно: строки не учитываются в расчете");

// A stored norm or unit count the rows can be recomputed from: one that could have
// been typed.
bool usableStored(double x)
{
    return kv::acceptableInput(x, kv::Quantity::Amount);
}

bool finiteRow(const gvs::RowValues& v)
{
    return std::isfinite(v.tpt) && std::isfinite(v.rvc) && std::isfinite(v.tpc);
}

void showLoads(TForm59& f, const gvs::Loads& l)
{
    kv::PendingTexts shown;
    shown.set(*f.Edit15, l.meanFlow);
    shown.set(*f.Edit16, l.meanHeat);
    shown.set(*f.Edit18, l.maxFlow);
    shown.set(*f.Edit19, l.maxHeat);
    shown.apply();
}

// Opening shows the window whatever is stored: a step that cannot use a stored value
// says so and the window opens with what the other steps showed.
template <typename Step>
void openingStep(Step&& step)
{
    try {
        step();
    } catch (const ProgramError& e) {
        kv::messages().showMessage(e.message());
    }
}

// Under the chart: its months are calendar months, the period's figure is not their sum.
QString chartNote(bool wholeYear)
{
    const QString months = QStringLiteral(
        "Месяцы диаграммы — календарные: норматив месяца взят за все его дни, как и факт по учету (дни вне "
        "отопительного периода — с коэффициентом летнего периода).");
    if (wholeYear)
        return months;
    return months + QStringLiteral(" Норматив за период в окне «Расчет системы ГВС» — за количество рабочих дней.");
}

// A method has figures of its own when its mean heat load is above 0: the mean heat
// flow needs a consumer entered, the design load a load. Without one "Расчет" gives
// zero norms, and the whole metered use would read as its saving.
bool methodHasLoad(const TForm59& f)
{
    double load = 0;
    return kv::tryStrToFloat(f.Edit16->text(), load) && load > 0;
}

// Results are shown, not typed: read-only on the window's face colour.
void setResultLook(kv::Edit& edit)
{
    edit.setReadOnly(true);
    edit.setColor(QColor(240, 240, 240));
}

} // namespace

TForm59::TForm59()
    : kv::Form("Form59")
{
    setCaption(QStringLiteral("Расчет системы ГВС"));
    setCentered(true);
    setClientSize(900, 668);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Схема ГВС"));
    Label1->setBounds(8, 12, 80, 18);
    ComboBox4 = new kv::ComboBox(this, "ComboBox4", kv::ComboStyle::DropDownList);
    ComboBox4->setBounds(96, 8, 140, 24);
    ComboBox4->setItems({QStringLiteral("открытая"), QStringLiteral("закрытая")});
    // The input window's scheme (its items in the same order): shown here, and a choice
    // made here is handed back there, where the hot-water group's save stores it; never
    // written by a save of this window.
    holding().declare({QStringLiteral("fo0g"), QStringLiteral("S"), ComboBox4, true, false});
    ComboBox3 = new kv::ComboBox(this, "ComboBox3", kv::ComboStyle::DropDownList);
    ComboBox3->setItems({QStringLiteral("открытая"), QStringLiteral("закрытая")});
    ComboBox3->hide();

    GroupBox1 = new kv::GroupBox(this, "GroupBox1", QStringLiteral("Потребители (по среднему тепловому потоку)"));
    GroupBox1->setBounds(8, 40, 884, 250);
    Label2 = new kv::Label(GroupBox1, "Label2", QStringLiteral("Тип потребителя"));
    Label2->setBounds(8, 22, 120, 18);
    ComboBox1 = new kv::ComboBox(GroupBox1, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(130, 20, 744, 24);
    ComboBox1->setDropDownCount(16);
    ComboBox2 = new kv::ComboBox(GroupBox1, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(130, 48, 744, 24);
    ComboBox2->setDropDownCount(16);
    Label3 = new kv::Label(GroupBox1, "Label3", QStringLiteral("Единица измерения:"));
    Label3->setBounds(8, 80, 130, 18);
    // The unit has a line of its own under its caption, clear of the grid: units run
    // to "1 учащийся и 1 преподаватель в смену".
    Label15 = new kv::Label(GroupBox1, "Label15");
    Label15->setBounds(8, 98, 266, 18);
    Label4 = new kv::Label(GroupBox1, "Label4", QStringLiteral("Норма расхода воды, л/сут"));
    Label4->setBounds(8, 124, 180, 18);
    Edit2 = new kv::Edit(GroupBox1, "Edit2");
    Edit2->setBounds(190, 122, 80, 22);
    Edit3 = new kv::Edit(GroupBox1, "Edit3");
    Edit3->hide();
    Label5 = new kv::Label(GroupBox1, "Label5", QStringLiteral("Кол-во ед.изм"));
    Label5->setBounds(8, 150, 180, 18);
    Edit4 = new kv::Edit(GroupBox1, "Edit4", kStartUnits);
    Edit4->setBounds(190, 148, 80, 22);
    Button3 = new kv::Button(GroupBox1, "Button3", QStringLiteral("Вставить значения в таблицу"));
    Button3->setBounds(8, 180, 262, 28);
    Button5 = new kv::Button(GroupBox1, "Button5", QStringLiteral("Удалить запись в таблице"));
    Button5->setBounds(8, 214, 262, 28);
    DBGrid1 = new kv::DataGrid(GroupBox1, "DBGrid1");
    DBGrid1->setBounds(280, 80, 594, 160);
    DBGrid1->setDataSource(&DM->gvsd1);
    DBGrid1->setColumns({{"Nom", QStringLiteral("N")},
                         {"Nor", QStringLiteral("л/(сут. ед.)")},
                         {"Tpt", QStringLiteral("ккал/(ч ед.)")},
                         {"Ked", QStringLiteral("Кол-во")},
                         {"Rvc", QStringLiteral("л/ч")},
                         {"Tpc", QStringLiteral("ккал/ч")},
                         {"Kn", QStringLiteral("Kn")}});

    GroupBox2 = new kv::GroupBox(this, "GroupBox2", QStringLiteral("Метод расчета"));
    GroupBox2->setBounds(8, 296, 440, 130);
    RadioButton1 = new kv::RadioButton(GroupBox2, "RadioButton1", QStringLiteral("по расчетно-максимальной нагрузке"));
    RadioButton1->setBounds(8, 22, 420, 20);
    RadioButton1->setChecked(true); // before its handler is bound: selected at start
    RadioButton2 = new kv::RadioButton(GroupBox2, "RadioButton2", QStringLiteral("по среднему тепловому потоку"));
    RadioButton2->setBounds(8, 46, 420, 20);
    RadioButton3 = new kv::RadioButton(GroupBox2, "RadioButton3",
                                       QStringLiteral("по расчетным расходам (СНиП 2.04.01)"));
    RadioButton3->setBounds(8, 70, 420, 20);
    RadioButton3->hide();
    CheckBox1 = new kv::CheckBox(GroupBox2, "CheckBox1",
                                 QStringLiteral("Использовать расчет по СНиП 2.04.01 в отчетных формах"));
    CheckBox1->setBounds(8, 96, 420, 20);
    Button8 = new kv::Button(this, "Button8", QStringLiteral("Расчет по СНиП 2.04.01"));
    Button8->setBounds(156, 432, 220, 28);

    GroupBox3 = new kv::GroupBox(this, "GroupBox3", QStringLiteral("Нагрузки"));
    GroupBox3->setBounds(456, 296, 436, 130);
    Label8 = new kv::Label(GroupBox3, "Label8", QStringLiteral("м³/ч"));
    Label8->setBounds(190, 20, 90, 18);
    Label9 = new kv::Label(GroupBox3, "Label9", QStringLiteral("Гкал/ч"));
    Label9->setBounds(290, 20, 90, 18);
    Label6 = new kv::Label(GroupBox3, "Label6", QStringLiteral("Средние нагрузки"));
    Label6->setBounds(8, 42, 170, 18);
    Label7 = new kv::Label(GroupBox3, "Label7", QStringLiteral("Максимальные нагрузки"));
    Label7->setBounds(8, 70, 170, 18);
    Edit15 = new kv::Edit(GroupBox3, "Edit15");
    Edit15->setBounds(190, 40, 90, 22);
    Edit16 = new kv::Edit(GroupBox3, "Edit16");
    Edit16->setBounds(290, 40, 90, 22);
    Edit18 = new kv::Edit(GroupBox3, "Edit18");
    Edit18->setBounds(190, 68, 90, 22);
    Edit19 = new kv::Edit(GroupBox3, "Edit19");
    Edit19->setBounds(290, 68, 90, 22);
    Label22 = new kv::Label(GroupBox3, "Label22", QStringLiteral("Количество рабочих дней"));
    Label22->setBounds(8, 100, 170, 18);
    Edit17 = new kv::Edit(GroupBox3, "Edit17");
    Edit17->setBounds(190, 98, 90, 22);

    // Below the note on a method not calculated, which takes three lines or four beside
    // the buttons above.
    const int results = 494;
    GroupBox4 = new kv::GroupBox(this, "GroupBox4", QStringLiteral("Результаты расчета"));
    GroupBox4->setBounds(8, results, 884, 130);
    auto row = [&](kv::Label*& label, const char* lname, const char* caption, kv::Edit*& edit, const char* ename,
                   int x, int y) {
        // The heat column's captions name the factor 1,2 of the heat: wider labels.
        const int labelWidth = x > 8 ? 406 : 250;
        label = new kv::Label(GroupBox4, lname, QString::fromUtf8(caption));
        label->setBounds(x, y + 2, labelWidth, 18);
        edit = new kv::Edit(GroupBox4, ename);
        edit->setBounds(x + labelWidth + 4, y, 96, 22);
        setResultLook(*edit);
    };
    row(Label11, "Label11", "Расход воды в час, л", Edit6, "Edit6", 8, 20);
    row(Label12, "Label12", "Расход воды в сутки, т", Edit7, "Edit7", 8, 42);
    row(Label13, "Label13", "Расход воды за период (норматив), т", Edit8, "Edit8", 8, 64);
    row(Label18, "Label18", "Фактический расход воды, т", Edit1, "Edit1", 8, 86);
    row(Label20, "Label20", "Экономия воды, т", Edit13, "Edit13", 8, 108 - 2);
    row(Label14, "Label14", "Расход тепла в час с коэффициентом 1,2, ккал/ч", Edit9, "Edit9", 370, 20);
    row(Label16, "Label16", "Расход тепла в сутки с коэффициентом 1,2, Гкал", Edit10, "Edit10", 370, 42);
    row(Label17, "Label17", "Норматив тепла за период с коэффициентом 1,2, Гкал", Edit11, "Edit11", 370, 64);
    row(Label19, "Label19", "Фактический расход тепла, Гкал", Edit12, "Edit12", 370, 86);
    row(Label21, "Label21", "Экономия тепловой энергии, Гкал", Edit14, "Edit14", 370, 108 - 2);
    GroupBox4->setBounds(8, results, 884, 136);
    Label23 = new kv::Label(this, "Label23");
    Label23->setBounds(384, 430, 508, results - 4 - 430);
    Label23->setWordWrap(true);
    Label23->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label23->setFontColor(QColor(176, 0, 0));
    Label23->hide();
    for (kv::Edit* e : {Edit15, Edit16, Edit18, Edit19})
        setResultLook(*e);

    Button2 = new kv::Button(this, "Button2", QStringLiteral("Расчет"));
    Button2->setBounds(8, results + 140, 100, 28);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Диаграмма"));
    Button4->setBounds(116, results + 140, 100, 28);
    Button10 = new kv::Button(this, "Button10", QStringLiteral("Коэф-т часовой неравномерности (уточнить)"));
    Button10->setBounds(224, results + 140, 290, 28);
    Button7 = new kv::Button(this, "Button7", QStringLiteral("Мероприятия"));
    Button7->setBounds(522, results + 140, 100, 28);
    Button6 = new kv::Button(this, "Button6", QStringLiteral("Отчет"));
    Button6->setBounds(630, results + 140, 80, 28);
    Button9 = new kv::Button(this, "Button9", QStringLiteral("Печать (Exsel)"));
    Button9->setBounds(8, 432, 140, 28);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(792, results + 140, 100, 28);
    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->hide();

    Query1 = std::make_unique<kv::Query>(DM->database());

    kv::installNumericFilter(*Edit2, kv::decimalKeys(Edit4));
    kv::installNumericFilter(*Edit4, kv::decimalKeys(Button3));
    kv::installNumericFilter(*Edit17, kv::integerKeys(Button2));

    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    ComboBox3->OnChange = [this] { ComboBox3Change(); };
    ComboBox4->OnChange = [this] { ComboBox4Change(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    RadioButton1->OnClick = [this] { RadioButton1Click(); };
    RadioButton2->OnClick = [this] { RadioButton2Click(); };
    RadioButton3->OnClick = [this] { RadioButton3Click(); };
    CheckBox1->OnClick = [this] { CheckBox1Click(); };
    Button8->OnClick = [this] { Button8Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button10->OnClick = [this] { Button10Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button9->OnClick = [this] { Button9Click(); };
    watchInputs();
    // Shown again, the window empties results whose inputs changed meanwhile (the
    // input window's figures, the coefficients, the consumer groups).
    OnShow = [this] { rec_.refresh(); };
    OnCloseQuery = [this] { return mayLeave(); };
    OnLeaveQuery = [this] { return mayLeave(); };
}

bool TForm59::mayLeave()
{
    QStringList typed;
    const bool row = typedRow_.changed();
    const bool days = typedDays_.changed();
    if (row)
        typed << QStringLiteral("потребитель ГВС: %1, %2").arg(Label4->caption(), Label5->caption());
    if (days)
        typed << Label22->caption();
    return kv::mayLeave(typed, [this, row, days] {
        if (row)
            Button3Click();
        if (days)
            Button2Click();
        // A "Расчет" that refused has said why: the window stays with what was typed.
        return !typedDays_.changed();
    });
}

TForm59::~TForm59() = default;

// ---- What "Расчет" reads ---------------------------------------------------------

namespace {

// The object's consumer rows as stored, in table order, read by a query: the table's
// cursor, which the consumer grid shows, never moves for it (a move would make the
// grid read every row again), and the rows are read again only once the table was
// written or another object is current.
QString storedConsumerRows()
{
    TDM& dm = *DM;
    if (!dm.main->active() || dm.main->isEmpty() || dm.mainNom->isNull())
        return {};
    static kv::StoredRead stored(QStringList{dm.gvsd->name()});
    const int nom = dm.mainNom->asInteger();
    return stored.read(dm.database(), QString::number(nom), [&dm, nom] {
        kv::Query q(dm.database());
        q.addSql(QStringLiteral("select Nom, Nor, Ked, Tpt, Rvc, Tpc, Kdn, Kn from \"%1\" where Soot = :nom "
                                "order by rowid")
                     .arg(dm.gvsd->name()));
        q.bind(QStringLiteral("nom"), nom);
        q.open();
        const QStringList columns = q.columns();
        QStringList rows;
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (const QString& c : columns)
                row << q.asString(c);
            rows << row.join(QLatin1Char(','));
        }
        return rows.join(QLatin1Char(';'));
    });
}

QString joined(const double* first, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << kv::floatToStr(first[i]);
    return out.join(QLatin1Char(';'));
}

} // namespace

QString TForm59::inputWindowFigures() const
{
    if (!input_.editText || !input_.wholeYear)
        return {};
    QStringList out;
    out << (input_.wholeYear() ? QStringLiteral("год") : QStringLiteral("период"));
    auto field = [this](int n) {
        // A figure that is no number reads as such: it differs from any number.
        try {
            return input_.editText(n);
        } catch (const ProgramError&) {
            return QStringLiteral("?");
        }
    };
    for (int n : {63, 88, 85})
        out << field(n);
    for (int n = 29; n <= 52; ++n)
        out << field(n);
    for (int n = 66; n <= 83; ++n)
        out << field(n);
    return out.join(QLatin1Char(';'));
}

void TForm59::watchInputs()
{
    // Everything "Расчет" reads: the method and scheme chosen here, the days, the
    // loads shown, the consumer rows, the coefficients, the audited year's figures in
    // the input window and the program-wide values of the period and of the design
    // flows. A change of any of them after "Расчет" empties the results, and no
    // measure, document or sheet takes the old ones.
    rec_.watch(*RadioButton1, RadioButton1->caption());
    rec_.watch(*RadioButton2, RadioButton2->caption());
    rec_.watch(*RadioButton3, RadioButton3->caption());
    rec_.watch(*ComboBox3, Label1->caption());
    rec_.watch(*Edit17, Label22->caption());
    rec_.watch(*Edit15, QStringLiteral("Средние нагрузки, м³/ч"));
    rec_.watch(*Edit16, QStringLiteral("Средние нагрузки, Гкал/ч"));
    rec_.watch(*Edit18, QStringLiteral("Максимальные нагрузки, м³/ч"));
    rec_.watch(*Edit19, QStringLiteral("Максимальные нагрузки, Гкал/ч"));
    rec_.watch(QStringLiteral("Потребители"), [] { return storedConsumerRows(); });
    rec_.watch(QStringLiteral("Коэффициент часовой неравномерности"), [] {
        const auto& k = pv().hourlyNonuniformityCoefficients;
        const double values[3] = {k[0], k[1], k[2]};
        return joined(values, 3);
    });
    rec_.watch(QStringLiteral("Исходные данные отчетного года"), [this] { return inputWindowFigures(); });
    rec_.watch(QStringLiteral("Отопительный период"), [] {
        const ProgramValues& v = pv();
        double values[10];
        values[0] = v.auditedPeriodDays;
        for (int i = 0; i < 9; ++i)
            values[i + 1] = v.auditedMonthDaysInPeriod[i + 1];
        return joined(values, 10);
    });
    rec_.watch(QStringLiteral("Расчет по СНиП 2.04.01"), [] {
        const auto& r = pv().hwsDesignResults;
        double values[8];
        for (int i = 0; i < 8; ++i)
            values[i] = r[i];
        return joined(values, 8);
    });
    rec_.onOutdated([this] {
        clearResults();
        // The metered heat of the period was the calculation's: no measure takes it
        // on once the calculation no longer stands.
        pv().actualHwsHeat = 0;
    });
}

// ---- Helpers ---------------------------------------------------------------------

const HwsInputLink& TForm59::input() const
{
    if (!input_.editText || !input_.wholeYear || !input_.scheme || !input_.setScheme)
        throw ProgramError(kNoInputWindow);
    return input_;
}

double TForm59::inputNumber(int editNumber) const
{
    return kv::strToFloat(input().editText(editNumber));
}

int TForm59::scheme() const
{
    return ComboBox3->itemIndex() == gvs::kClosed ? gvs::kClosed : gvs::kOpen;
}

bool TForm59::hasRows()
{
    return !DM->gvsd->isEmpty();
}

std::pair<double, double> TForm59::rowSums(bool write)
{
    TDM& dm = *DM;
    kv::Table& t = *dm.gvsd;
    const double days = input().wholeYear() ? 365 : pv().auditedPeriodDays;
    // Every row is computed before any is written; a row whose stored values give no
    // sound figure is left as stored, out of the sums, and named.
    std::vector<std::optional<gvs::RowValues>> values;
    QStringList unusable;
    double sumRvc = 0;
    double sumTpc = 0;
    for (t.first(); !t.eof(); t.next()) {
        const double nor = dm.gvsdNor->asFloat();
        const double ked = dm.gvsdKed->asFloat();
        const gvs::RowValues v = gvs::rowValues(nor, ked, scheme());
        if (!usableStored(nor) || !usableStored(ked) || !finiteRow(v) || !std::isfinite(sumRvc + v.rvc)
            || !std::isfinite(sumTpc + v.tpc)) {
            values.push_back(std::nullopt);
            unusable << dm.gvsdNom->asString();
            continue;
        }
        values.push_back(v);
        sumRvc += v.rvc;
        sumTpc += v.tpc;
    }
    if (write) {
        kv::Transaction transaction(dm.database());
        std::size_t i = 0;
        for (t.first(); !t.eof(); t.next(), ++i) {
            if (i >= values.size() || !values[i])
                continue;
            t.edit();
            dm.gvsdTpt->setFloat(values[i]->tpt);
            dm.gvsdRvc->setFloat(values[i]->rvc);
            dm.gvsdTpc->setFloat(values[i]->tpc);
            dm.gvsdKdn->setFloat(days);
            t.post();
        }
        transaction.commit();
    }
    if (unusable != unusableRowsShown_) {
        unusableRowsShown_ = unusable;
        if (!unusable.isEmpty())
            kv::messages().showMessage(kUnusableRows.arg(unusable.join(QStringLiteral(", "))));
    }
    return {sumRvc, sumTpc};
}

void TForm59::showDesignMaxLoads(kv::RoundRule rule)
{
    const double a = inputNumber(88);
    const double b = inputNumber(63);
    showLoads(*this, gvs::loadsByDesignMax(a, b, pv().hourlyNonuniformityCoefficients[0], rule));
}

void TForm59::showMeanFlowLoads(double sumRvc, double sumTpc)
{
    showLoads(*this, gvs::loadsByMeanFlow(sumRvc, sumTpc, pv().hourlyNonuniformityCoefficients[1]));
}

void TForm59::showLoadsOfMethod(double sumRvc, double sumTpc)
{
    if (RadioButton1->checked())
        showDesignMaxLoads();
    else if (RadioButton2->checked())
        showMeanFlowLoads(sumRvc, sumTpc);
}

void TForm59::clearResults()
{
    for (kv::Edit* e : {Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14, Edit1})
        e->clear();
    Label23->hide();
}

// ---- Opening -----------------------------------------------------------------------

double TForm59::startingDays(bool wholeYear) const
{
    // The norm of the period is set against the metered use of the period: the days
    // start at the calendar days of the months metered so far (nine whole months are
    // 273 days, more than the heating period's), so that "Экономия" compares like with
    // like. Before any month is metered, the heating period's days.
    if (wholeYear)
        return pv().auditedPeriodDays;
    static const int kMonth[9] = {0, 1, 2, 3, 4, 8, 9, 10, 11};
    gvs::MonthValues heat{};
    gvs::MonthValues water{};
    bool metered = false;
    for (int i = 0; i < 9; ++i) {
        double g = 0;
        double w = 0;
        // A month that is no number yet counts as not metered; "Расчет" names it.
        if (!kv::tryStrToFloat(input_.editText(66 + i), g) || !std::isfinite(g))
            g = 0;
        if (!kv::tryStrToFloat(input_.editText(75 + i), w) || !std::isfinite(w))
            w = 0;
        heat[std::size_t(kMonth[i])] = g;
        water[std::size_t(kMonth[i])] = w;
        metered = metered || g > 0 || w > 0;
    }
    return metered ? gvs::meteredDays(heat, water, false) : pv().auditedPeriodDays;
}

void TForm59::openForObject()
{
    ProgramValues& v = pv();
    TDM& dm = *DM;
    const HwsInputLink& in = input();
    // The object's own groups and summary are read below, never the templates.
    v.hwsObjectMode = 1;
    dm.gvss->refresh();
    dm.gvso->refresh();
    v.hourlyNonuniformityCoefficients[0] = 2.4;
    v.hourlyNonuniformityCoefficients[1] = 2.4;
    v.hourlyNonuniformityCoefficients[2] = 0;
    if (!dm.fo0g->isEmpty())
        v.hourlyNonuniformityCoefficients[0] = dm.fo0gKn->asFloat();
    if (!dm.gvsd->isEmpty())
        v.hourlyNonuniformityCoefficients[1] = dm.gvsdKn->asFloat();
    if (!dm.gvso->isEmpty())
        v.hourlyNonuniformityCoefficients[2] = dm.gvsoKn->asFloat();
    // Another object's design-flow summary is none of this one's: the design-flow
    // method takes the summary the design-flows window hands over for these groups.
    v.hwsDesignResults.fill(0);
    // The previous object's results and metered heat must not reach this object's
    // measures, nor this object's earlier results, no longer shown, any measure.
    rec_.forget();
    clearResults();
    unusableRowsShown_.clear();
    // The loads are shown again below; one that cannot be shown stays empty.
    for (kv::Edit* e : {Edit15, Edit16, Edit18, Edit19})
        e->clear();
    v.actualHwsHeat = 0;

    RadioButton3->hide();
    CheckBox1->setChecked(false);
    const bool wholeYear = in.wholeYear();
    Edit17->setVisible(!wholeYear);
    Label22->setVisible(!wholeYear);
    Edit17->setText(num(startingDays(wholeYear)));
    openingStep([&] {
        if (RadioButton1->checked())
            RadioButton1Click();
        else
            RadioButton1->setChecked(true);
        // The hand-over's own loads of the design maximum, rounded as the input window
        // rounds; with consumer rows the scheme recompute below shows the window's own.
        showDesignMaxLoads(kv::RoundRule::Double);
    });
    dm.gvsd->refresh();
    DBGrid1->refresh();

    Query1->close();
    Query1->clearSql();
    Query1->addSql(QStringLiteral("select distinct tip"));
    Query1->addSql(kCatalogFrom);
    Query1->open();
    QStringList types;
    for (Query1->first(); !Query1->eof(); Query1->next())
        types << Query1->value(0).toString();
    Query1->close();
    // The consumer not yet put in the table starts anew for each opening: the first
    // kind's norm from the catalog and one unit, never what was typed for another
    // object (or dropped with «Нет» for this one).
    Edit2->clear();
    Edit3->clear();
    Edit4->setText(kStartUnits);
    ComboBox1->setItems(types);
    if (!types.isEmpty()) {
        ComboBox1->setItemIndex(0);
        openingStep([&] { ComboBox1Change(); });
    }
    const int s = in.scheme() == gvs::kClosed ? gvs::kClosed : gvs::kOpen;
    ComboBox3->setItemIndex(s);
    ComboBox4->setItemIndex(s);
    openingStep([&] { ComboBox3Change(); });
    openingStep([&] { ComboBox4Change(); });
    typedRow_.mark();
    typedDays_.mark();
    show();
}

// ---- Consumer catalog ------------------------------------------------------------

void fillConsumerKinds(kv::Query& query, const QString& type, kv::ComboBox& kinds)
{
    query.close();
    query.clearSql();
    query.addSql(QStringLiteral("select distinct vod"));
    query.addSql(kCatalogFrom);
    query.addSql(QStringLiteral("where (tip=:v)"));
    query.bind(QStringLiteral("v"), type);
    query.open();
    QStringList found;
    for (query.first(); !query.eof(); query.next())
        found << query.value(0).toString();
    query.close();
    kinds.clear();
    if (!found.isEmpty() && !found.first().isEmpty()) {
        kinds.show();
        kinds.setItems(found);
        kinds.setItemIndex(0);
    } else {
        kinds.hide();
    }
}

void TForm59::ComboBox1Change()
{
    if (ComboBox1->itemIndex() < 0)
        return;
    fillConsumerKinds(*Query1, ComboBox1->text(), *ComboBox2);
    ComboBox2Change();
}

void TForm59::showUnitOfKind()
{
    // The norm the catalog gives is not typed: with nothing typed before, the window
    // holds nothing to ask about.
    const bool typed = typedRow_.changed();
    TDM& dm = *DM;
    Label15->setCaption(dm.gvsIzm->asString());
    const double norm = dm.gvsNsm->asFloat();
    Edit2->setText(num(norm));
    Edit3->setText(num(gvs::heatPerUnit(norm, scheme())));
    if (!typed)
        typedRow_.mark();
}

void TForm59::ComboBox2Change()
{
    if (ComboBox1->itemIndex() < 0)
        return;
    // Types and kinds of the norm prefix each other ("с ваннами" / "с ваннами длиной …"),
    // so only the exact row will do.
    kv::Table& gvsTable = *DM->gvs;
    bool found = false;
    if (ComboBox2->visible() && ComboBox2->itemIndex() >= 0)
        found = gvsTable.locate(QStringLiteral("tip;vod"), {ComboBox1->text(), ComboBox2->text()}, false);
    else
        found = gvsTable.locate(QStringLiteral("tip"), {ComboBox1->text()}, false);
    if (!found)
        throw ProgramError(kNotInCatalog);
    showUnitOfKind();
}

// ---- Consumer rows -----------------------------------------------------------------

void TForm59::Button3Click()
{
    // Everything is read and computed before the table changes, and the row with the
    // scheme recompute is one change: a refused value leaves no row behind.
    kv::CalcInputs in;
    const double n = in.read(Label4->caption(), Edit2->text(), kv::Quantity::Amount);
    const double u = in.read(Label5->caption(), Edit4->text(), kv::Quantity::Amount);
    const double t = kv::strToFloat(Edit3->text());
    const gvs::RowValues v = gvs::rowValues(n, u, scheme());
    in.check({t, v.tpt, v.rvc, v.tpc});
    TDM& dm = *DM;
    kv::Table& rows = *dm.gvsd;
    const int count = rows.recordCount();
    double k1 = 2.4;
    if (count > 0) {
        rows.last();
        k1 = dm.gvsdKn->asFloat();
    }
    const double days = input().wholeYear() ? 365 : pv().auditedPeriodDays;
    kv::Transaction transaction(dm.database());
    rows.insert();
    dm.gvsdNom->setInteger(count + 1);
    dm.gvsdKn->setFloat(k1);
    dm.gvsdSoot->setInteger(dm.mainNom->asInteger());
    dm.gvsdNor->setFloat(n);
    dm.gvsdKed->setFloat(u);
    dm.gvsdKdn->setFloat(days);
    dm.gvsdTpt->setFloat(t);
    dm.gvsdRvc->setFloat(v.rvc);
    dm.gvsdTpc->setFloat(v.tpc);
    rows.post();
    ComboBox3Change();
    transaction.commit();
    typedRow_.mark();
    rec_.refresh();
}

void TForm59::Button5Click()
{
    TDM& dm = *DM;
    kv::Table& rows = *dm.gvsd;
    kv::Transaction transaction(dm.database());
    if (!rows.isEmpty()) {
        rows.deleteRecord();
        int n = 0;
        for (rows.first(); !rows.eof(); rows.next()) {
            rows.edit();
            dm.gvsdNom->setInteger(++n);
            rows.post();
        }
    }
    ComboBox3Change();
    transaction.commit();
    rec_.refresh();
}

// ---- Scheme and methods ------------------------------------------------------------

void TForm59::ComboBox4Change()
{
    RadioButton1->setChecked(true);
    ComboBox3->setItemIndex(ComboBox4->itemIndex());
    ComboBox3Change();
}

void TForm59::ComboBox3Change()
{
    input().setScheme(scheme());
    showScheme();
}

void TForm59::followInputScheme()
{
    if (!visible() || !input_.scheme || owner() != program().form55().owner())
        return;
    const int s = input_.scheme() == gvs::kClosed ? gvs::kClosed : gvs::kOpen;
    if (s != scheme() || s != ComboBox4->itemIndex()) {
        ComboBox4->setItemIndex(s);
        ComboBox3->setItemIndex(s);
        openingStep([&] { RadioButton1->setChecked(true); });
        openingStep([&] { showScheme(); });
    }
    // Also where this window handed the scheme there itself.
    program().form85().followObjectScheme(s);
}

void TForm59::showScheme()
{
    ComboBox2Change();
    if (hasRows()) {
        const auto [sumRvc, sumTpc] = rowSums(true);
        showLoadsOfMethod(sumRvc, sumTpc);
    } else if (RadioButton2->checked()) {
        // The last consumer deleted: the mean heat flow has no load left, not the
        // one of the rows that were.
        for (kv::Edit* e : {Edit15, Edit16, Edit18, Edit19})
            e->setText(QStringLiteral("0"));
    }
    DBGrid1->refresh();
}

void TForm59::coefficientsChanged()
{
    if (visible()) {
        openingStep([&] {
            if (RadioButton1->checked())
                showDesignMaxLoads();
            else if (RadioButton2->checked() && hasRows()) {
                const auto [sumRvc, sumTpc] = rowSums(false);
                showMeanFlowLoads(sumRvc, sumTpc);
            }
        });
    }
    rec_.refresh();
}

void TForm59::RadioButton1Click()
{
    clearResults();
    showDesignMaxLoads();
}

void TForm59::RadioButton2Click()
{
    clearResults();
    if (!hasRows()) {
        for (kv::Edit* e : {Edit15, Edit16, Edit18, Edit19})
            e->setText(QStringLiteral("0"));
        return;
    }
    const auto [sumRvc, sumTpc] = rowSums(false);
    showMeanFlowLoads(sumRvc, sumTpc);
}

void TForm59::RadioButton3Click()
{
    clearResults();
    if (!openDesignFlows()) {
        // The user stayed with what the design-flows window holds: the method has no
        // loads of the object's groups, and no caller goes on as if it had.
        for (kv::Edit* e : {Edit15, Edit16, Edit18, Edit19})
            e->clear();
        throw ProgramError(kDesignFlowsLeftTyped);
    }
    TForm85& flows = program().form85();
    flows.close();
    if (!RadioButton3->checked())
        return;
    auto n = [](const kv::Edit* e) { return kv::strToFloat(e->text()); };
    kv::PendingTexts shown;
    shown.set(*Edit15, kv::roundExt(n(flows.Edit32), 3));
    shown.set(*Edit16, kv::roundExt(n(flows.Edit34), 5));
    shown.set(*Edit18, kv::roundExt(n(flows.Edit33), 3));
    shown.set(*Edit19, kv::roundExt(n(flows.Edit35), 5));
    shown.apply();
}

void TForm59::CheckBox1Click()
{
    RadioButton3->hide();
    if (!CheckBox1->checked())
        return;
    // The object's own groups, whichever groups the design-flow window shows now.
    Query1->close();
    Query1->clearSql();
    Query1->addSql(QStringLiteral("select count(*)"));
    Query1->addSql(QStringLiteral("FROM \":ZBQ:gvss.db\""));
    Query1->addSql(QStringLiteral("where (soot=:s)"));
    Query1->bind(QStringLiteral("s"), DM->mainNom->asInteger());
    Query1->open();
    Query1->first();
    const int groups = Query1->eof() ? 0 : Query1->value(0).toInt();
    Query1->close();
    if (groups == 0) {
        CheckBox1->setChecked(false);
        kv::messages().showMessage(kNoGroups);
        return;
    }
    RadioButton3->show();
}

void TForm59::Button8Click()
{
    openDesignFlows();
}

bool TForm59::openDesignFlows()
{
    return program().form85().openForObject(scheme(), !Edit17->visible());
}

// ---- Calculation -----------------------------------------------------------------

void TForm59::Button2Click()
{
    // The fields set below are the results, not inputs: nothing recorded is emptied
    // by them, and a refused "Расчет" leaves no calculation standing.
    rec_.forget();
    ProgramValues& v = pv();
    TDM& dm = *DM;
    const HwsInputLink& in = input();
    const bool wholeYear = in.wholeYear();
    // Days of a period, as a consumer's row holds them: whole and within a year.
    double days = wholeYear ? v.auditedPeriodDays
                            : kv::rules::typedValue(QStringLiteral("gvsd"), QStringLiteral("Kdn"), Label22->caption(), Edit17->text());

    gvs::MonthValues heat{};
    gvs::MonthValues water{};
    if (wholeYear) {
        for (int m = 0; m < 12; ++m) {
            heat[static_cast<std::size_t>(m)] = inputNumber(29 + m);
            water[static_cast<std::size_t>(m)] = inputNumber(41 + m);
        }
    } else {
        // Edits run January … May, September … December.
        static const int kMonth[9] = {0, 1, 2, 3, 4, 8, 9, 10, 11};
        for (int i = 0; i < 9; ++i) {
            heat[static_cast<std::size_t>(kMonth[i])] = inputNumber(66 + i);
            water[static_cast<std::size_t>(kMonth[i])] = inputNumber(75 + i);
        }
    }
    double sumG = 0;
    double sumW = 0;
    for (int m = 0; m < 12; ++m) {
        sumG += heat[static_cast<std::size_t>(m)];
        sumW += water[static_cast<std::size_t>(m)];
    }
    const double meteredDays = gvs::meteredDays(heat, water, wholeYear);

    gvs::PeriodInput p;
    p.byDesignMax = RadioButton1->checked();
    p.hotWaterTemp = inputNumber(85);
    if (p.byDesignMax) {
        p.maxHourNorm = inputNumber(88);
        p.designLoad = inputNumber(63);
        p.k0 = v.hourlyNonuniformityCoefficients[0];
    }
    kv::Table& rows = *dm.gvsd;
    for (rows.first(); !rows.eof(); rows.next()) {
        p.sumRvc += dm.gvsdRvc->asFloat();
        p.sumTpc += dm.gvsdTpc->asFloat();
    }
    p.days = days;
    p.wholeYear = wholeYear;
    const gvs::PeriodFigures f = gvs::periodFigures(p);

    std::array<double, 9> daysInPeriod{};
    for (int i = 0; i < 9; ++i)
        daysInPeriod[static_cast<std::size_t>(i)] = v.auditedMonthDaysInPeriod[i + 1];
    // The design-flow method takes its figures from the summary of the consumer groups.
    const bool byDesignFlows = RadioButton3->checked();
    const auto& r = v.hwsDesignResults;
    const double qd = byDesignFlows ? r[2] * 24 / 1.2 : f.qd;
    const std::vector<gvs::MonthRow> months = gvs::monthlyRows(heat, daysInPeriod, qd, f.summerFactor, wholeYear);

    // Every figure is formatted (and so checked) before the first field, the chart rows
    // or the metered heat change.
    const kv::CalcInputs checks;
    for (const gvs::MonthRow& m : months)
        checks.check({m.normative, m.metered});
    kv::PendingTexts shown;
    if (byDesignFlows) {
        shown.set(*Edit6, r[0] * 1000);
        shown.set(*Edit7, r[0] * 24);
        shown.set(*Edit8, r[4]);
        shown.set(*Edit9, kv::roundExt(r[2] * 1000000, 5));
        shown.set(*Edit10, kv::roundExt(r[2] * 24, 5));
        shown.set(*Edit11, r[5]);
    } else {
        shown.set(*Edit6, f.hourWater);
        // The design load's daily water is not rounded for the period figure; shown, it
        // has the tenth of a tonne of the rows' method.
        shown.set(*Edit7, p.byDesignMax ? kv::roundExt(f.dayWater, 1) : f.dayWater);
        shown.set(*Edit8, f.periodWater);
        shown.set(*Edit9, f.hourHeat);
        shown.set(*Edit10, f.dayHeat);
        shown.set(*Edit11, f.periodHeatShown);
    }
    shown.set(*Edit12, sumG);
    shown.set(*Edit1, sumW);
    // A method with nothing to work from has zero norms: the whole metered use is no
    // saving of it, and the window says why none is shown.
    const bool hasLoad = methodHasLoad(*this);
    if (!hasLoad) {
        shown.set(*Edit13, QString());
        shown.set(*Edit14, QString());
    } else if (byDesignFlows) {
        shown.set(*Edit13, kv::roundExt(sumW - r[4], 1));
        shown.set(*Edit14, kv::roundExt(sumG - r[5], 1));
    } else {
        shown.set(*Edit13, kv::roundExt(sumW - f.periodWater, 1));
        shown.set(*Edit14, kv::roundExt(sumG - 1.2 * f.qp, 1));
    }

    chartMonths_ = months;
    chartNote_ = chartNote(wholeYear);
    fillChartRows();
    v.actualHwsHeat = sumG;
    meteredDays_ = meteredDays;
    shown.apply();
    Label23->setCaption(hasLoad ? QString() : methodNotCalculated(selectedMethod()) + QStringLiteral(". Экономия не определяется"));
    Label23->setVisible(!hasLoad);
    TForm10& chart = program().form10();
    const QString picture = byDesignFlows ? QStringLiteral("Doc\\bbgv3.bmp")
                            : p.byDesignMax ? QStringLiteral("Doc\\bbgv2.bmp")
                                            : QStringLiteral("Doc\\bbgv1.bmp");
    chart.saveChartPicture(picture, chartNote_);
    const int k = byDesignFlows ? 2 : p.byDesignMax ? 0 : 1;
    v.hourlyNonuniformityCoefficients[3] = v.hourlyNonuniformityCoefficients[k];

    rememberCalculatedDays(days);
}

void TForm59::rememberCalculatedDays(double days)
{
    Calculation c;
    c.method = selectedMethod();
    c.scheme = scheme();
    c.loadText = Edit19->text();
    c.hasLoad = kv::tryStrToFloat(c.loadText, c.load) && c.load > 0;
    c.days = days;
    const int k = c.method == gvs::kByDesignFlows ? 2 : c.method == gvs::kByDesignMax ? 0 : 1;
    c.coefficient = pv().hourlyNonuniformityCoefficients[k];
    calculation_ = c;
    rec_.record();
    typedDays_.mark();
}

int TForm59::selectedMethod() const
{
    return RadioButton3->checked() ? gvs::kByDesignFlows : RadioButton2->checked() ? gvs::kByMeanFlow : gvs::kByDesignMax;
}

std::optional<TForm59::Calculation> TForm59::calculation() const
{
    if (!rec_.current())
        return std::nullopt;
    return calculation_;
}

std::optional<double> TForm59::calculatedDays() const
{
    const std::optional<Calculation> c = calculation();
    if (!c)
        return std::nullopt;
    return c->days;
}

std::optional<double> TForm59::calculatedDaysFor(const QString& taker) const
{
    if (!rec_.require(taker))
        return std::nullopt;
    return calculation_.days;
}

QString TForm59::methodNotCalculated(int method)
{
    QString why;
    switch (method) {
    case gvs::kByMeanFlow:
        why = QStringLiteral("не введены потребители");
        break;
    case gvs::kByDesignFlows:
        why = QStringLiteral("не произведен расчет по СНиП 2.04.01");
        break;
    default:
        why = QStringLiteral("не задана расчетно-максимальная нагрузка ГВС в окне исходных данных");
        break;
    }
    return QStringLiteral("Метод «%1» не рассчитан: %2").arg(gvs::methodName(method), why);
}

std::optional<TForm59::Calculation> TForm59::calculationFor(const QString& taker) const
{
    if (!rec_.require(taker))
        return std::nullopt;
    if (!calculation_.hasLoad) {
        kv::messages().showMessage(methodNotCalculated(calculation_.method)
                                   + QStringLiteral("\rМероприятия рассчитываются от нагрузки этого метода: введите "
                                                    "его данные или выберите другой метод и нажмите «Расчет»"));
        return std::nullopt;
    }
    return calculation_;
}

SectionFigures TForm59::sectionFigures(const kv::CalculationRecord& madeBy) const
{
    return {{QStringLiteral("fo0g"), QStringLiteral("gvsd"), QStringLiteral("gvss"), QStringLiteral("gvso"),
             QStringLiteral("fo9")},
            &madeBy,
            program().form55().unsaved(TForm55::Group::HotWater)};
}

void TForm59::readBy(kv::CalculationRecord& opened)
{
    opened.dependsOn(rec_);
    opened.setReopenRefusal(QStringLiteral("%1: после того как мероприятие открыто, в окне «%2» выполнен «Расчет» по "
                                           "другим исходным данным.\rОткройте мероприятие заново кнопкой «Мероприятия»")
                                .arg(QStringLiteral("%1"), rec_.window()));
}

void TForm59::fillChartRows() const
{
    TDM& dm = *DM;
    dm.refillTable(*dm.ddp, static_cast<int>(chartMonths_.size()), [&](int i) {
        const gvs::MonthRow& m = chartMonths_[static_cast<std::size_t>(i)];
        dm.ddpNom->setInteger(i + 1);
        dm.ddpMes->setString(m.name);
        dm.ddpNor->setFloat(m.normative);
        dm.ddpFak->setFloat(m.metered);
    });
}

void TForm59::Button4Click()
{
    // The chart of the "Расчет" that stands, drawn again: another window may have drawn
    // its own from the shared chart rows since.
    if (!rec_.require(Button4->caption()))
        return;
    fillChartRows();
    TForm10& chart = program().form10();
    chart.Label1->setCaption(chartNote_);
    chart.DBChart1->chart().refresh();
    chart.show();
}

void TForm59::Button10Click()
{
    program().form89().openForObject();
}

void TForm59::Button7Click()
{
    if (Edit1->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Произведите расчет"));
        return;
    }
    // The measures work from the calculation as it stands; a method with nothing to
    // work from gives them no load.
    if (!calculationFor(Button7->caption()))
        return;
    program().form75().show();
}

void TForm59::Button1Click()
{
    if (!mayLeave())
        return;
    clearResults();
    close();
}

// ---- Report ------------------------------------------------------------------------

namespace {

gvs::ReportRow shownRow(const TForm59& f)
{
    auto n = [](const kv::Edit* e) { return kv::strToFloat(e->text()); };
    // A method not calculated shows no economy: its row says so.
    const bool calculated = methodHasLoad(f);
    gvs::ReportRow row{n(f.Edit6), n(f.Edit7), n(f.Edit8), n(f.Edit9), n(f.Edit10), n(f.Edit11),
                       calculated ? n(f.Edit14) : 0};
    row.calculated = calculated;
    return row;
}

} // namespace

void TForm59::Button6Click()
{
    if (Edit6->text().isEmpty()) {
        kv::messages().showMessage(kNotCalculated);
        return;
    }
    // The report recalculates by both methods; it starts only from results that are
    // those of the inputs as they stand, so that it never follows one the user has
    // not seen.
    if (!rec_.require(QStringLiteral("Отчет «ГВС»")))
        return;
    // The report calculates by both methods; afterwards the window is back on the
    // user's scheme and method with its result, so the measures take the figures the
    // user chose, whatever stops the report.
    struct RestoreMethod {
        TForm59& f;
        int scheme;
        kv::RadioButton* method;
        ~RestoreMethod()
        {
            try {
                if (f.ComboBox4->itemIndex() != scheme) {
                    f.ComboBox4->setItemIndex(scheme);
                    f.ComboBox4Change();
                }
                if (method->checked())
                    method->OnClick();
                else
                    method->setChecked(true);
                f.Button2Click();
            } catch (const ProgramError&) {
                // The error that stopped the report is the one the user sees.
            }
        }
    } restore{*this, ComboBox4->itemIndex(),
              RadioButton3->checked() ? RadioButton3 : RadioButton2->checked() ? RadioButton2 : RadioButton1};
    if (RadioButton2->checked())
        RadioButton2Click();
    else
        RadioButton2->setChecked(true);
    Button2Click();
    const gvs::ReportRow meanFlow = shownRow(*this);
    if (RadioButton1->checked())
        RadioButton1Click();
    else
        RadioButton1->setChecked(true);
    Button2Click();
    const gvs::ReportRow designMax = shownRow(*this);
    const double water = kv::strToFloat(Edit1->text());
    const double heat = kv::strToFloat(Edit12->text());
    // Per day over the days the metered months have, not over the heating period's:
    // nine metered months are 273 days, whatever part of them the period covers; the
    // whole year's 365.
    const gvs::MeteredRow metered = gvs::meteredRow(water, heat, meteredDays_);
    if (water == 0 || heat == 0) {
        kv::messages().showMessage(kNoMeteredUse);
        return;
    }
    ReportDescription r;
    r.templateFile = QStringLiteral("otch13.rtf");
    r.checkName = QStringLiteral("ГВС.rtf");
    r.sectionCode = QStringLiteral("G");
    r.title = QStringLiteral("ГВС");
    r.workFolderCopy = true;
    r.script = gvs::reportScript(metered, water, heat, meanFlow, designMax);
    r.figures = sectionFigures(rec_);
    FillReportTemplate(r, *ListBox1);
}

// ---- Comparison sheet --------------------------------------------------------------

namespace {

gvs::MethodFigures shownFigures(const TForm59& f)
{
    auto n = [](const kv::Edit* e) { return kv::strToFloat(e->text()); };
    gvs::MethodFigures m{n(f.Edit15), n(f.Edit18), n(f.Edit8), n(f.Edit16), n(f.Edit19), n(f.Edit11)};
    m.calculated = methodHasLoad(f);
    m.dayWater = n(f.Edit7);
    m.dayHeat = n(f.Edit10);
    return m;
}

} // namespace

void TForm59::Button9Click()
{
    // The sheet calculates every method of both schemes from the inputs as they stand
    // and ends with the window calculated by them: it never takes an earlier result.
    const int userScheme = ComboBox4->itemIndex() == gvs::kClosed ? gvs::kClosed : gvs::kOpen;
    kv::RadioButton* const userMethod =
        RadioButton3->checked() ? RadioButton3 : RadioButton2->checked() ? RadioButton2 : RadioButton1;
    auto selectAndCalculate = [this](kv::RadioButton* method) {
        if (method->checked())
            method->OnClick();
        else
            method->setChecked(true);
        Button2Click();
        return shownFigures(*this);
    };
    auto calculateScheme = [&](int s) {
        gvs::SchemeFigures f;
        f.scheme = s;
        f.designMax = selectAndCalculate(RadioButton1);
        f.meanFlow = selectAndCalculate(RadioButton2);
        if (CheckBox1->checked())
            f.designFlows = selectAndCalculate(RadioButton3);
        f.water = kv::strToFloat(Edit1->text());
        f.heat = kv::strToFloat(Edit12->text());
        return f;
    };
    gvs::SchemeFigures current;
    gvs::SchemeFigures other;
    // The six calculations post a few hundred rows: one transaction writes them with
    // one sync instead of one each. What was written stays written whatever stops the
    // calculations, as it would without the transaction.
    kv::Transaction transaction(DM->database());
    struct CommitAnyway {
        kv::Transaction& t;
        int exceptions = std::uncaught_exceptions();
        ~CommitAnyway()
        {
            if (std::uncaught_exceptions() == exceptions)
                return;
            try {
                t.commit();
            } catch (...) {
                // The error that stopped the sheet is the one the user sees.
            }
        }
    } commitAnyway{transaction};
    {
        // Whatever stops the calculations, the user's scheme comes back in both windows.
        struct RestoreScheme {
            TForm59& f;
            int scheme;
            ~RestoreScheme()
            {
                if (f.ComboBox4->itemIndex() != scheme) {
                    f.ComboBox4->setItemIndex(scheme);
                    try {
                        f.ComboBox4Change();
                        // The object's groups and their coefficient follow the scheme back.
                        // (Where the user stays with what that window holds, it stays open.)
                        if (f.CheckBox1->checked() && f.openDesignFlows())
                            program().form85().close();
                    } catch (const ProgramError&) {
                        // The error that stopped the sheet is the one the user sees.
                    }
                }
            }
        } restore{*this, userScheme};
        current = calculateScheme(userScheme);
        ComboBox4->setItemIndex(1 - userScheme);
        ComboBox4Change();
        other = calculateScheme(1 - userScheme);
    }
    // Bringing the scheme back selected the design load and emptied the results: the
    // window ends on the user's scheme and method, calculated, so that "Отчет" and
    // "Мероприятия" go on from it.
    selectAndCalculate(userMethod);
    transaction.commit();
    // The metered figures per day cover the days of the metered months (the whole
    // year: 365).
    const double days = meteredDays_;

    kv::SheetWorkbook sheet(QStringLiteral("Лист1"));
    gvs::fillComparisonSheet(sheet, current, other, days, CheckBox1->checked());
    const QString relative = QStringLiteral("\\Doc\\ГВС.xlsx");
    const QString path = pv().workFolderConfigured == 1
                             ? kv::resolvePathUnder(kv::requireWorkFolderRecord().workFolder, relative)
                             : kv::resolveProgramPath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    sheet.save(path);
    openDocument(path, DocumentKind::Sheet);
}

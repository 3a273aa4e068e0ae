/*
 * Builds the consumption-dynamics window and runs its two calculations over nine heating months,
 * January to May and September to December. Mode Q sends the typed days, outdoor temperatures and
 * metered heat to dpz::byHeat. Mode T first sends typed indoor temperatures and the season's total
 * to dpz::byTemp, whose monthly heat fills the heat column and then feeds dpz::byHeat. showByHeat
 * writes the shared results, which the two charts and the standby-heating window read back from
 * the edits. The radio group swaps columns and buttons that share screen positions, and the
 * calculation record empties the results when a watched input changes.
 */
#include "envelope/dpz.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "envelope/dej.h"
#include "envelope/gr1.h"
#include "envelope/gr5.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/pending.h"

#include <vector>

// Also shown by the standby-heating window when its inputs are blank.
const QString TForm32::kMissingData = QStringLiteral("Расчет не возможен\rВведены не все данные");

namespace {

// Every per-month table here is indexed alike: grid row i is month i.
const char* const kMonths[9] = {"Январь", "Февраль", "Март", "Апрель", "Май", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
// Written into the chart table's month field by Button3Click.
const char* const kLowerMonths[9] = {"январь",   "февраль", "март",   "апрель", "май",
                                     "сентябрь", "октябрь", "ноябрь", "декабрь"};
// Initial texts of the days, outdoor temperature and metered heat columns; temperatures use a
// decimal comma.
const char* const kDefaultDays[9] = {"31", "28", "31", "30", "31", "30", "31", "30", "31"};
const char* const kDefaultTemps[9] = {"-10,2", "-9,2", "-4,3", "4,4", "11,9", "10,7", "4,3", "-1,9", "-7,3"};
const char* const kDefaultHeat[9] = {"145", "139", "132", "98", "0", "0", "101", "121", "142"};

// Text of the computed indoor labels and of the mean indoor label Label28.
QString degrees(double t)
{
    return kv::floatToStr(t) + QStringLiteral(" °C");
}

} // namespace

TForm32::TForm32()
    : kv::Form("Form32")
{
    setCaption(QStringLiteral("Анализ динамики потребления тепловой энергии"));
    setCentered(true);
    setClientSize(720, 690);
    setCloseIcon(false);

    // One building parameter: a label and an edit with its starting text, placed 28 pixels below
    // the previous one by the calls that follow.
    auto param = [this](kv::Label** label, const char* labelName, const char* caption, kv::Edit** edit,
                        const char* editName, const char* text, int y) {
        *label = new kv::Label(this, labelName, QString::fromUtf8(caption));
        (*label)->setBounds(12, y + 2, 310, 20);
        *edit = new kv::Edit(this, editName, QString::fromUtf8(text));
        (*edit)->setBounds(326, y, 80, 22);
    };
    param(&Label22, "Label22", "Расчетная температура наружного воздуха", &Edit37, "Edit37", "-26", 12);
    param(&Label23, "Label23", "Расчетная внутренняя температура воздуха", &Edit38, "Edit38", "18", 40);
    param(&Label24, "Label24", "Объем здания по наружному обмеру", &Edit39, "Edit39", "23625", 68);
    param(&Label26, "Label26", "Общее кол-во тепла за отопительный период", &Edit70, "Edit70", "878", 96);

    // Item 0 is mode Q and item 1 is mode T; RadioGroup1Click tests itemIndex() == 1.
    RadioGroup1 = new kv::RadioGroup(this, "RadioGroup1", QStringLiteral("Рассчитать"));
    RadioGroup1->setBounds(440, 8, 260, 74);
    RadioGroup1->setItems({QStringLiteral("по теплу (Q)"), QStringLiteral("по тем-ре (T)")});
    RadioGroup1->setItemIndex(0);

    // The month table: headings, nine rows, the total and the specific row.
    const int xMonth = 12, xDays = 108, xTemp = 172, xCol3 = 282, xNorm = 392, xCol5 = 502;
    auto heading = [this](const char* name, const char* text, int x, int w) {
        auto* l = new kv::Label(this, name, QString::fromUtf8(text));
        l->setBounds(x, 126, w, 36);
        l->setWordWrap(true);
        l->setBold(true);
        return l;
    };
    Label40 = heading("Label40", "Месяц", xMonth, 90);
    Label41 = heading("Label41", "Дни", xDays, 60);
    Label42 = heading("Label42", "Сред. тем-ра нар.возд.", xTemp, 104);
    Label45 = heading("Label45", "Факт. кол-во тепла", xCol3, 104);
    Label43 = heading("Label43", "Норм. кол-во тепла", xNorm, 104);
    // Label21 and Label27 share one spot; RadioGroup1Click shows only one of them.
    Label21 = heading("Label21", "Предпола- гаемая тем-ра по факту", xCol5, 130);
    Label27 = heading("Label27", "Факт. кол-во тепла", xCol5, 130);

    // Pointer tables let the loop fill each named member. April (i = 3), for example, gets Edit4,
    // Edit13, Edit22, Edit53, Edit31, Label15 and Edit62.
    kv::Edit** days[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9};
    kv::Edit** temps[] = {&Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17, &Edit18};
    kv::Edit** heat[] = {&Edit19, &Edit20, &Edit21, &Edit22, &Edit23, &Edit24, &Edit25, &Edit26, &Edit27};
    kv::Edit** indoor[] = {&Edit50, &Edit51, &Edit52, &Edit53, &Edit54, &Edit55, &Edit56, &Edit57, &Edit58};
    kv::Edit** norm[] = {&Edit28, &Edit29, &Edit30, &Edit31, &Edit32, &Edit33, &Edit34, &Edit35, &Edit36};
    kv::Label** computed[] = {&Label12, &Label13, &Label14, &Label15, &Label16, &Label17, &Label18, &Label19, &Label20};
    kv::Edit** computedHeat[] = {&Edit59, &Edit60, &Edit61, &Edit62, &Edit63, &Edit64, &Edit65, &Edit66, &Edit67};
    for (int i = 0; i < 9; ++i) {
        // Rows step 28 from 166, so December (i = 8) sits at 390.
        const int y = 166 + 28 * i;
        monthLabels[static_cast<std::size_t>(i)] =
            new kv::Label(this, kv::numbered("Label", 50 + i), QString::fromUtf8(kMonths[i]));
        monthLabels[static_cast<std::size_t>(i)]->setBounds(xMonth, y + 2, 90, 20);
        auto edit = [&](kv::Edit** e, int number, const char* text, int x, int w) {
            *e = new kv::Edit(this, kv::numbered("Edit", number), QString::fromUtf8(text));
            (*e)->setBounds(x, y, w, 22);
        };
        edit(days[i], 1 + i, kDefaultDays[i], xDays, 56);
        edit(temps[i], 10 + i, kDefaultTemps[i], xTemp, 96);
        edit(heat[i], 19 + i, kDefaultHeat[i], xCol3, 96);
        // The indoor temperature edit lies on top of the heat edit at xCol3; the mode decides
        // which one is visible.
        edit(indoor[i], 50 + i, "0", xCol3, 96);
        // A refusal names the column and the month, not only the month of the row.
        const QString month = QString::fromUtf8(kMonths[i]);
        (*days[i])->setInputCaption(QStringLiteral("Дни, %1").arg(month));
        (*temps[i])->setInputCaption(QStringLiteral("Сред. тем-ра нар.возд., %1").arg(month));
        (*heat[i])->setInputCaption(QStringLiteral("Факт. кол-во тепла, %1").arg(month));
        (*indoor[i])->setInputCaption(QStringLiteral("Сред. тем-ра вн.возд., %1").arg(month));
        // The normative column starts blank. Its first field, Edit28, is what Button3Click,
        // Button4Click and Button5Click test for a shown result.
        edit(norm[i], 28 + i, "", xNorm, 96);
        (*norm[i])->setReadOnly(true);
        *computed[i] = new kv::Label(this, kv::numbered("Label", 12 + i));
        (*computed[i])->setBounds(xCol5, y + 2, 96, 20);
        edit(computedHeat[i], 59 + i, "", xCol5, 96);
        (*computedHeat[i])->setReadOnly(true);
    }

    // yTotal is 166 + 252 + 4 = 422 and ySpecific is 450.
    const int yTotal = 166 + 28 * 9 + 4, ySpecific = yTotal + 28;
    Label29 = new kv::Label(this, "Label29", QStringLiteral("Итого"));
    Label29->setBounds(xMonth, yTotal + 2, 90, 20);
    Label29->setBold(true);
    Label30 = new kv::Label(this, "Label30", QStringLiteral("Удельная характеристика"));
    Label30->setBounds(xMonth, ySpecific + 2, 260, 20);
    Label30->setBold(true);
    auto result = [this](kv::Edit** e, const char* name, int x, int y, int w) {
        *e = new kv::Edit(this, name);
        (*e)->setBounds(x, y, w, 22);
        (*e)->setReadOnly(true);
    };
    result(&Edit40, "Edit40", xDays, yTotal, 56);
    result(&Edit41, "Edit41", xTemp, yTotal, 96);
    result(&Edit42, "Edit42", xCol3, yTotal, 96);
    // Edit71, the mode T mean indoor temperature, lies over Edit42, the mode Q metered total.
    // Edit69 and Edit44 pair the same way below.
    result(&Edit71, "Edit71", xCol3, yTotal, 96);
    result(&Edit43, "Edit43", xNorm, yTotal, 96);
    Label28 = new kv::Label(this, "Label28");
    Label28->setBounds(xCol5, yTotal + 2, 96, 20);
    Label28->setBold(true);
    result(&Edit68, "Edit68", xCol5, yTotal, 96);
    result(&Edit44, "Edit44", xCol3, ySpecific, 96);
    result(&Edit69, "Edit69", xCol3, ySpecific, 96);
    result(&Edit45, "Edit45", xNorm, ySpecific, 96);

    struct Row {
        kv::Label** label;
        const char* labelName;
        const char* caption;
        kv::Edit** edit;
        const char* editName;
    };
    const Row rows[] = {
        {&Label46, "Label46", "Перерасход тепловой энергии", &Edit46, "Edit46"},
        {&Label47, "Label47", "Недоотпуск тепловой энергии", &Edit47, "Edit47"},
        {&Label48, "Label48", "Коэффициент разрегулирования", &Edit48, "Edit48"},
        {&Label49, "Label49", "Потенциал экономии", &Edit49, "Edit49"},
        {&Label44, "Label44", "Расчетно-максимальная нагрузка", &Edit72, "Edit72"},
    };
    // Result rows start at 490 and step 28, so after five rows y is 630.
    int y = ySpecific + 40;
    for (const Row& r : rows) {
        *r.label = new kv::Label(this, r.labelName, QString::fromUtf8(r.caption));
        (*r.label)->setBounds(12, y + 2, 370, 20);
        result(r.edit, r.editName, xNorm, y, 96);
        y += 28;
    }

    const int yButtons = y + 12;
    auto button = [this, yButtons](kv::Button** b, const char* name, const char* caption, int x, int w) {
        *b = new kv::Button(this, name, QString::fromUtf8(caption));
        (*b)->setBounds(x, yButtons, w, 28);
    };
    button(&Button2, "Button2", "Расчет Q", 12, 100);
    // Shares Button2's spot; only one of the two is visible per mode.
    button(&Button6, "Button6", "Расчет T", 12, 100);
    button(&Button3, "Button3", "Динамика", 120, 100);
    button(&Button4, "Button4", "Потребление", 228, 110);
    button(&Button5, "Button5", "Дежурное отопление", 346, 160);
    button(&Button1, "Button1", "Выход", 606, 100);
    // The height is recomputed from the laid-out rows, 642 + 44 = 686, replacing the 690 set
    // earlier.
    setClientSize(720, yButtons + 44);

    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button1->OnClick = [this] { Button1Click(); };

    // Key filters: days whole, outdoor temperatures signed, heat and indoor
    // temperatures unsigned; Enter is refused in the table and moves through the
    // three values of the building.
    for (kv::Edit* e : column(1))
        kv::installNumericFilter(*e, kv::integerKeys());
    for (kv::Edit* e : column(10))
        kv::installNumericFilter(*e, kv::signedDecimalKeys());
    // Heat, indoor temperatures and even the read-only computed heat column take unsigned
    // decimals.
    for (int first : {19, 50, 59})
        for (kv::Edit* e : column(first))
            kv::installNumericFilter(*e, kv::decimalKeys());
    kv::installNumericFilter(*Edit37, kv::signedDecimalKeys(Edit38));
    kv::installNumericFilter(*Edit38, kv::decimalKeys(Edit39));
    kv::installNumericFilter(*Edit39, kv::decimalKeys(Edit37));
    // Enter in the season's total goes back to the design outdoor temperature.
    kv::installNumericFilter(*Edit70, kv::decimalKeys(Edit37));

    // Applies mode Q's visibility and blanks the labels before any input is watched.
    RadioGroup1Click();
    FormCreate();
    // Every input of either calculation; a change empties the results, so standby
    // heating is never opened on results of other inputs.
    rec_.watch(*RadioGroup1, RadioGroup1->caption());
    for (int first : {1, 10, 19, 50})
        for (kv::Edit* e : column(first))
            rec_.watch(*e);
    for (kv::Edit* e : {Edit37, Edit38, Edit39, Edit70})
        rec_.watch(*e);
    rec_.onOutdated([this] { clearResults(); });
}

TForm32::~TForm32() = default;

// Gives the nine edits numbered from `first`; it is called with 1, 10, 19, 28, 50 and 59. Numbers
// up to 36 come from the flat table, whose null slot 0 makes index n hold Edit<n>. So column(19)
// is Edit19 … Edit27, and column(28) ends at Edit36. Edit50 … Edit58 and Edit59 … Edit67 come from
// their own lists.
std::array<kv::Edit*, 9> TForm32::column(int first) const
{
    kv::Edit* const all[] = {nullptr, Edit1,  Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8,  Edit9,
                             Edit10,  Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19,
                             Edit20,  Edit21, Edit22, Edit23, Edit24, Edit25, Edit26, Edit27, Edit28, Edit29,
                             Edit30,  Edit31, Edit32, Edit33, Edit34, Edit35, Edit36};
    std::array<kv::Edit*, 9> c{};
    for (int i = 0; i < 9; ++i) {
        const int n = first + i;
        if (n <= 36)
            c[static_cast<std::size_t>(i)] = all[n];
        else if (first == 50)
            c[static_cast<std::size_t>(i)] = std::array<kv::Edit*, 9>{Edit50, Edit51, Edit52, Edit53, Edit54, Edit55,
                                                                      Edit56, Edit57, Edit58}[static_cast<std::size_t>(i)];
        else
            c[static_cast<std::size_t>(i)] = std::array<kv::Edit*, 9>{Edit59, Edit60, Edit61, Edit62, Edit63, Edit64,
                                                                      Edit65, Edit66, Edit67}[static_cast<std::size_t>(i)];
    }
    return c;
}

std::array<kv::Label*, 9> TForm32::indoorLabels() const
{
    return {Label12, Label13, Label14, Label15, Label16, Label17, Label18, Label19, Label20};
}

void TForm32::FormCreate()
{
    for (kv::Label* l : indoorLabels())
        l->setCaption(QString());
    Label28->setCaption(QString());
}

// A field counts as empty when its trimmed text is blank. Once one is found, `||` stops reading
// the rest, and the message is shown only once.
bool TForm32::anyEmpty(std::initializer_list<std::array<kv::Edit*, 9>> columns, std::initializer_list<kv::Edit*> edits)
{
    bool empty = false;
    for (const auto& c : columns)
        for (kv::Edit* e : c)
            empty = empty || e->text().trimmed().isEmpty();
    for (kv::Edit* e : edits)
        empty = empty || e->text().trimmed().isEmpty();
    if (empty)
        kv::messages().showMessage(kMissingData);
    return empty;
}

// Temperatures go through strToFloat. The volume, days and heat go through inputToFloat with the
// field's caption, which the month columns set per row.
dpz::Inputs TForm32::readInputs(bool metered) const
{
    dpz::Inputs in;
    in.designOutdoorTemp = kv::strToFloat(Edit37->text());
    in.indoorTemp = kv::strToFloat(Edit38->text());
    // The volume, the days and the metered heat are never below 0; the temperatures
    // keep their own limits.
    auto amount = [](const kv::Edit& e) {
        return kv::inputToFloat(kv::captionOf(e), e.text(), kv::Quantity::Amount);
    };
    in.volume = amount(*Edit39);
    const auto days = column(1), temps = column(10), heat = column(19);
    for (std::size_t i = 0; i < 9; ++i) {
        in.days[i] = amount(*days[i]);
        in.temps[i] = kv::strToFloat(temps[i]->text());
        // With `metered` false, in.metered keeps its default, and Button6Click fills it from
        // byTemp.
        if (metered)
            in.metered[i] = amount(*heat[i]);
    }
    return in;
}

// Edit42 and Edit68 both get Q, and Edit44 and Edit69 both get qa, so whichever of each pair the
// mode shows holds the value.
void TForm32::showByHeat(const dpz::ByHeat& r)
{
    const auto days = column(1), temps = column(10), norm = column(28);
    const auto labels = indoorLabels();
    for (std::size_t i = 0; i < 9; ++i) {
        // A row without metered heat drops out: its days and temperature show 0.
        if (kv::strToFloat(column(19)[i]->text()) == 0) {
            days[i]->setText(QStringLiteral("0"));
            temps[i]->setText(QStringLiteral("0"));
        }
        norm[i]->setText(kv::floatToStr(r.normative[i]));
        labels[i]->setCaption(degrees(r.indoor[i]));
    }
    Edit40->setText(kv::floatToStr(r.Z));
    Edit41->setText(kv::floatToStr(r.tm));
    Edit42->setText(kv::floatToStr(r.Q));
    Edit68->setText(kv::floatToStr(r.Q));
    Edit43->setText(kv::floatToStr(r.N));
    Edit44->setText(kv::floatToStr(r.qa));
    Edit69->setText(kv::floatToStr(r.qa));
    Edit45->setText(kv::floatToStr(r.qn));
    Edit46->setText(kv::floatToStr(r.over));
    Edit47->setText(kv::floatToStr(r.under));
    Label28->setCaption(degrees(r.meanIndoor));
    Edit48->setText(kv::floatToStr(r.misregulation));
    Edit49->setText(kv::floatToStr(r.potential));
    Edit72->setText(kv::floatToStr(r.designLoad));
}

// ---- Calculations ----------------------------------------------------------------------

void TForm32::Button2Click()
{
    // Every field the calculation reads must hold a number, not only the last row's.
    if (anyEmpty({column(1), column(10), column(19)}, {Edit37, Edit38, Edit39}))
        return;
    const dpz::ByHeat r = dpz::byHeat(readInputs(true));
    rec_.forget(); // the rows without heat are shown as 0 days at 0 °C
    showByHeat(r);
    // Taken after showByHeat, so the record covers the fields as finally shown, zeroed rows
    // included.
    rec_.record();
}

void TForm32::Button6Click()
{
    // Mode T needs the indoor column and the season's total instead of the metered heat column.
    if (anyEmpty({column(1), column(10), column(50)}, {Edit37, Edit38, Edit39, Edit70}))
        return;
    dpz::Inputs in = readInputs(false);
    dpz::Rows indoor{};
    const auto indoorEdits = column(50);
    for (std::size_t i = 0; i < 9; ++i)
        indoor[i] = kv::strToFloat(indoorEdits[i]->text());
    const double total = kv::inputToFloat(kv::captionOf(*Edit70), Edit70->text(), kv::Quantity::Amount);
    const dpz::ByTemp t = dpz::byTemp(in, indoor, total);
    // The heat calculation runs on the months so filled; both are computed before
    // anything is shown.
    in.metered = t.metered;
    // A month whose indoor temperature is 0 drops out. Its days and outdoor temperature become 0
    // for byHeat here and on screen below.
    for (std::size_t i = 0; i < 9; ++i) {
        if (indoor[i] == 0) {
            in.days[i] = 0;
            in.temps[i] = 0;
        }
    }
    const dpz::ByHeat q = dpz::byHeat(in);

    rec_.forget(); // the heat column and the rows without a temperature are filled here
    const auto days = column(1), temps = column(10), heat = column(19), computed = column(59);
    for (std::size_t i = 0; i < 9; ++i) {
        if (indoor[i] == 0) {
            days[i]->setText(QStringLiteral("0"));
            temps[i]->setText(QStringLiteral("0"));
        }
        // The hidden heat column gets the same values as the visible computed column. showByHeat,
        // Button3Click and Button4Click read heat from column 19.
        heat[i]->setText(kv::floatToStr(t.metered[i]));
        computed[i]->setText(kv::floatToStr(t.metered[i]));
    }
    Edit71->setText(kv::floatToStr(t.meanIndoor));
    Edit68->setText(kv::floatToStr(t.total));
    Edit42->setText(kv::floatToStr(t.total));
    Edit44->setText(kv::floatToStr(t.q));
    Edit69->setText(kv::floatToStr(t.q));
    // The heat calculation's results replace these where they share a field.
    showByHeat(q);
    rec_.record();
}

// ---- Charts and standby heating -------------------------------------------------------

void TForm32::Button3Click()
{
    // Edit28 blank means no calculation has been shown, or clearResults has emptied it since.
    if (Edit28->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Расчет не произведен\rПостроение динамики не возможно"));
        return;
    }
    const auto heat = column(19), norm = column(28);
    struct Point {
        int row;
        double nor, fak;
    };
    std::vector<Point> points;
    // Only months with heat above 0 become points; with the starting texts, May and September are
    // 0 and seven points remain.
    for (std::size_t i = 0; i < 9; ++i) {
        const double q = kv::strToFloat(heat[i]->text());
        if (q > 0)
            points.push_back({static_cast<int>(i), kv::strToFloat(norm[i]->text()), q});
    }
    TDM& dm = *DM;
    // The chart table is rebuilt with one row per point, numbered from 1.
    dm.refillTable(*dm.ddp, static_cast<int>(points.size()), [&](int row) {
        const Point& p = points[static_cast<std::size_t>(row)];
        dm.ddpNom->setInteger(row + 1);
        dm.ddpNor->setFloat(p.nor);
        dm.ddpFak->setFloat(p.fak);
        dm.ddpMes->setString(QString::fromUtf8(kLowerMonths[p.row]));
    });
    TForm10& chart = program().form10();
    chart.saveChartPicture(QStringLiteral("Doc\\bb.bmp"));
    chart.show();
}

void TForm32::Button4Click()
{
    if (Edit28->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Расчет не произведен\rГрафик потребления определить невозможно"));
        return;
    }
    const double tm = kv::strToFloat(Edit41->text());
    const double volume = kv::strToFloat(Edit39->text());
    const double qn = kv::strToFloat(Edit45->text());
    // The days of the months with metered heat, as this window's "Расчет Q" shows
    // them: another window's calculation since then is no part of this curve.
    const double days = kv::strToFloat(Edit40->text());
    TDM& dm = *DM;
    // Twenty rows, with t running from 5 to 24.
    dm.refillTable(*dm.ddp, 20, [&](int row) {
        const double t = row + 5;
        dm.ddpNom->setInteger(row + 1);
        dm.ddpNor->setFloat(t);
        dm.ddpFak->setFloat(days * qn * volume * (t - tm) * 24 / 1e6);
    });
    TForm33& chart = program().form33();
    chart.saveChartPicture(QStringLiteral("Doc\\bbn.bmp"));
    chart.show();
}

void TForm32::Button5Click()
{
    // Standby heating reads this window's results, so it opens only after a calculation has been
    // shown.
    if (Edit28->text().isEmpty()) {
        kv::messages().showMessage(
            QStringLiteral("Расчет не произведен\rВвод данных по дежурному отоплению не возможен"));
        return;
    }
    program().form34().show();
}

void TForm32::Button1Click()
{
    close();
}

// Empties every result field and computed label but no input. It is called on a mode change and
// when the record is outdated.
void TForm32::clearResults()
{
    for (int first : {28, 59})
        for (kv::Edit* e : column(first))
            e->setText(QString());
    for (kv::Edit* e : {Edit40, Edit41, Edit42, Edit43, Edit44, Edit45, Edit46, Edit47, Edit48, Edit49, Edit68, Edit69,
                        Edit71, Edit72})
        e->setText(QString());
    for (kv::Label* l : indoorLabels())
        l->setCaption(QString());
    Label28->setCaption(QString());
}

void TForm32::RadioGroup1Click()
{
    clearResults();
    const bool byTemp = RadioGroup1->itemIndex() == 1;
    // In mode T, the third heading names the indoor temperature column that lies over the heat
    // column.
    Label45->setCaption(byTemp ? QStringLiteral("Сред. тем-ра вн.возд.") : QStringLiteral("Факт. кол-во тепла"));
    Label21->setVisible(!byTemp);
    // The two lists are complementary: each control listed is shown in exactly one mode.
    std::vector<kv::Control*> temperatureMode = {Label26, Edit70, Label27, Edit71, Edit68, Edit69, Button6};
    std::vector<kv::Control*> heatMode = {Edit42, Label28, Edit44, Button2};
    for (kv::Edit* e : column(50))
        temperatureMode.push_back(e);
    for (kv::Edit* e : column(59))
        temperatureMode.push_back(e);
    for (kv::Edit* e : column(19))
        heatMode.push_back(e);
    for (kv::Label* l : indoorLabels())
        heatMode.push_back(l);
    for (kv::Control* c : temperatureMode)
        c->setVisible(byTemp);
    for (kv::Control* c : heatMode)
        c->setVisible(!byTemp);
}

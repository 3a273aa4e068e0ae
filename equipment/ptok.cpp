/*
 * Hosts the exchanger bench window. It reads a duty and a catalog row (model and channel type),
 * rates that row with the older model, the Nusselt form or the pto rating (variant 2), and fits
 * the row's coefficient A against reference cases. Every rating reads the typed duty, positions
 * the catalog row with locateRow, computes, and only then writes its figures through a
 * PendingTexts queue, so a refusal leaves the fields untouched. The fits post A into the catalog
 * many times. Each fit runs inside searchAsOneChange, keeps the row's A and De in SavedRow to put
 * back when it gives up, and holds the water table in water_ through WaterCache so that
 * variant2Search does not reread it for each trial.
 */
#include "equipment/ptok.h"

#include "data/dm.h"
#include "equipment/pto.h"
#include "equipment/pto_calc.h"
#include "equipment/ptok_calc.h"
#include "equipment/ptok_cases.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/pending.h"

#include <cmath>

namespace {

// Reads A, Kf, K, S and Fpl from the catalog's current row, so locateRow must have run first or
// another row's constants are rated.
ptok::OlderRow olderRow()
{
    return {DM->maintA->asFloat(), DM->maintKf->asFloat(), DM->maintK->asFloat(), DM->maintS->asFloat(),
            DM->maintFpl->asFloat()};
}

// The catalog row's A and De as they stood before a search, put back when the search
// gives up, so a search that finds nothing leaves the catalog as it was.
struct SavedRow {
    // Both values are captured when the object is built, so each fit builds it right after
    // locateRow; built earlier, it would save and later restore another row.
    double a = DM->maintA->asFloat();
    double de = DM->maintDe->asFloat();
    // Writes both values back in one edit and post of whatever row is current.
    void restore() const
    {
        DM->maint->edit();
        DM->maintA->setFloat(a);
        DM->maintDe->setFloat(de);
        DM->maint->post();
    }
};

// The water table read once for a whole search and let go afterwards.
struct WaterCache {
    std::vector<pto::WaterRow>& slot;
    // Fills the form's water_ for the life of the object and empties it in the destructor, so
    // variant2Search outside a fit reads the table anew, as it does whenever water_ is empty.
    WaterCache(std::vector<pto::WaterRow>& s, std::vector<pto::WaterRow> rows) : slot(s) { slot = std::move(rows); }
    ~WaterCache() { slot.clear(); }
};

const QString kGaveUp = QStringLiteral("Подбор коэффициента прекращен: совпадение с эталоном не достигнуто; "
                                       "прежние A и De восстановлены");

// The names a refusal gives the typed fields; the duty's four temperatures share
// two captions on the screen.
const QString kT1In = QStringLiteral("t1', °C");
const QString kT1Out = QStringLiteral("t1'', °C");
const QString kT2In = QStringLiteral("t2', °C");
const QString kT2Out = QStringLiteral("t2'', °C");
const QString kPower = QStringLiteral("Мощность, Гкал/ч");
const QString kExponent = QStringLiteral("m");

// The texts of every field of the bench as a click found them, put back when the
// click is refused part-way: a search shows its trials as it goes, and a refusal
// must leave the window as it was, as the transaction leaves the tables.
class KeptTexts {
public:
    // Only kv::Edit components are kept; combo boxes and radio buttons are not restored.
    explicit KeptTexts(kv::Form& form)
    {
        for (kv::Component* c : form.components())
            if (auto* e = dynamic_cast<kv::Edit*>(c))
                texts_.emplace_back(e, e->text());
    }
    void restore() const
    {
        for (const auto& [edit, text] : texts_)
            edit->setText(text);
    }

private:
    std::vector<std::pair<kv::Edit*, QString>> texts_;
};

// Runs a search of A in one transaction: its many posts of A are written together,
// and a refusal part-way leaves the catalog, prob and the fields as they were.
template <class Search>
void searchAsOneChange(kv::Form& form, Search&& search)
{
    // Taken before the transaction opens, so the saved texts are those the click found; the catch
    // restores them and rethrows the same exception.
    const KeptTexts kept(form);
    try {
        kv::Transaction transaction(DM->database());
        search();
        transaction.commit();
    } catch (...) {
        kept.restore();
        throw;
    }
}

// A typed plate count (the one rated, or a reference case's) is read as every typed
// number is, so a refusal names the field; a count is whole and not below zero.
int plateCount(const kv::Edit& e)
{
    const kv::Limits whole = kv::quantityLimits(kv::Quantity::Amount);
    // int() truncates toward zero whatever value the limits let through.
    const double n = kv::inputToFloat(kv::captionOf(e), e.text(), kv::Limits{whole.min, whole.max, false, true});
    return int(n);
}

// Every field is 22 pixels high; the width defaults to 70.
kv::Edit* field(kv::Form* form, const QString& name, const QString& text, int x, int y, int w = 70)
{
    auto* e = new kv::Edit(form, name, text);
    e->setBounds(x, y, w, 22);
    return e;
}

void benchCaption(kv::Form* form, const QString& text, int x, int y, int w)
{
    auto* l = new kv::Label(form, QString(), text);
    l->setBounds(x, y, w, 18);
}

} // namespace

// Builds the bench in code: duty and model inputs on the left, the rating's results in the middle,
// reference and fit fields on the right, then the buttons and the catalog grid below, and wires
// each click to its handler.
TForm68::TForm68()
    : kv::Form("Form68"), rec_(*this, QStringLiteral("Расчет и выбор теплообменника"), QStringLiteral("Расчет выбранного теплообменника"))
{
    setCaption(QStringLiteral("Расчет и выбор теплообменника"));
    setClientSize(900, 620);

    benchCaption(this, QStringLiteral("t1', t1'', °C"), 8, 10, 120);
    Edit1 = field(this, "Edit1", QString(), 130, 8);
    Edit2 = field(this, "Edit2", QString(), 206, 8);
    // Edit4 is placed on the left and read as t2', Edit3 on the right as t2''; readDuty and
    // loadCase follow this placement, not the numbering.
    benchCaption(this, QStringLiteral("t2', t2'', °C"), 8, 38, 120);
    Edit4 = field(this, "Edit4", QString(), 130, 36);
    Edit3 = field(this, "Edit3", QString(), 206, 36);
    benchCaption(this, QStringLiteral("Мощность"), 8, 66, 120);
    Edit5 = field(this, "Edit5", QString(), 130, 64);
    // The power unit list; readDuty does not consult it.
    ComboBox2 = new kv::ComboBox(this, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(206, 64, 90, 22);
    ComboBox2->setItems({QStringLiteral("Гкал/ч"), QStringLiteral("ккал/ч"), QStringLiteral("кВт"), QStringLiteral("МВт")});
    ComboBox2->setItemIndex(0);
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(8, 96, 120, 22);
    // This list's item index is the modelIndex that loadCase matches reference rows by and that
    // variant2Search passes to correctionByModelIndex and thicknessByModelIndex.
    ComboBox1->setItems(TForm69::modelNames());
    ComboBox1->setItemIndex(1);
    ComboBox3 = new kv::ComboBox(this, "ComboBox3", kv::ComboStyle::DropDownList);
    ComboBox3->setBounds(136, 96, 70, 22);
    ComboBox3->setItems({"TK", "TM", "TL"});
    ComboBox3->setItemIndex(2);
    benchCaption(this, QStringLiteral("Кол-во пластин"), 8, 130, 120);
    // Edit6 is the plate count that Button1 rates.
    Edit6 = field(this, "Edit6", QString(), 130, 128);

    benchCaption(this, QStringLiteral("Расход, т/ч"), 320, 10, 130);
    Edit7 = field(this, "Edit7", QString(), 456, 8);
    Edit8 = field(this, "Edit8", QString(), 532, 8);
    benchCaption(this, QStringLiteral("Скорость, м/с"), 320, 38, 130);
    Edit9 = field(this, "Edit9", QString(), 456, 36);
    Edit10 = field(this, "Edit10", QString(), 532, 36);
    benchCaption(this, QStringLiteral("Коэф-т теплопередачи, ккал/(м2 ч С)"), 320, 66, 250);
    Edit12 = field(this, "Edit12", QString(), 608, 64);
    benchCaption(this, QStringLiteral("Кол-во пластин"), 320, 94, 130);
    Edit13 = field(this, "Edit13", QString(), 608, 92);
    benchCaption(this, QStringLiteral("Превышение нагрузки, %"), 320, 122, 180);
    Edit11 = field(this, "Edit11", QString(), 608, 120);
    benchCaption(this, QStringLiteral("α1, α2"), 320, 150, 130);
    Edit26 = field(this, "Edit26", QString(), 456, 148);
    Edit27 = field(this, "Edit27", QString(), 532, 148);
    benchCaption(this, QStringLiteral("m; P; Pr стенки"), 320, 178, 130);
    Edit15 = field(this, "Edit15", QString(), 456, 176);
    Edit14 = field(this, "Edit14", QString(), 532, 176);
    Edit16 = field(this, "Edit16", QString(), 608, 176);

    benchCaption(this, QStringLiteral("Коэф-т теплопередачи"), 700, 10, 190);
    Edit17 = field(this, "Edit17", QString(), 700, 30);
    Edit19 = field(this, "Edit19", QString(), 776, 30);
    benchCaption(this, QStringLiteral("Кол-во пластин"), 700, 58, 190);
    Edit18 = field(this, "Edit18", QString(), 700, 78);
    Edit20 = field(this, "Edit20", QString(), 776, 78);
    benchCaption(this, QStringLiteral("A начальное"), 700, 106, 190);
    // Edit24 is the start value of A that readStartA reads for Button5, Edit21 the tuning value
    // that Button12 steps, and Edit22 the value that the + and - buttons step by 0.0001.
    Edit24 = field(this, "Edit24", QStringLiteral("0"), 700, 126);
    Edit21 = field(this, "Edit21", QStringLiteral("0,6"), 700, 154);
    Edit22 = field(this, "Edit22", QStringLiteral("0,4"), 776, 154);
    Edit23 = field(this, "Edit23", QStringLiteral("0,25"), 700, 182);
    Edit25 = field(this, "Edit25", QString(), 776, 182);

    auto button = [this](const char* name, const QString& text, int x, int y, int w) {
        auto* b = new kv::Button(this, name, text);
        b->setBounds(x, y, w, 28);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("Расчет выбранного теплообменника"), 8, 220, 240);
    Button2 = button("Button2", QStringLiteral("Подбор теплообменника"), 256, 220, 180);
    Button3 = button("Button3", QStringLiteral("Нуссельт"), 444, 220, 100);
    Button4 = button("Button4", QStringLiteral("2 Вариант"), 552, 220, 100);
    Button5 = button("Button5", QStringLiteral("Нахождение"), 660, 220, 110);
    // Buttons 6 to 10 only load reference cases 1 to 5 into the fields, with no rating.
    Button6 = button("Button6", "1", 8, 256, 36);
    Button7 = button("Button7", "2", 48, 256, 36);
    Button8 = button("Button8", "3", 88, 256, 36);
    Button9 = button("Button9", "4", 128, 256, 36);
    Button10 = button("Button10", "5", 168, 256, 36);
    Button11 = button("Button11", QStringLiteral("Найти"), 256, 256, 90);
    Button12 = button("Button12", QStringLiteral("Коррект А"), 352, 256, 100);
    Button13 = button("Button13", QStringLiteral("Коррект ВА"), 458, 256, 100);
    Button14 = button("Button14", "+", 564, 256, 36);
    Button15 = button("Button15", "-", 604, 256, 36);
    // A radio loads and rates its case when clicked, and nudge re-rates the case of each radio
    // that is checked.
    RadioButton1 = new kv::RadioButton(this, "RadioButton1", "1");
    RadioButton2 = new kv::RadioButton(this, "RadioButton2", "2");
    RadioButton3 = new kv::RadioButton(this, "RadioButton3", "3");
    RadioButton4 = new kv::RadioButton(this, "RadioButton4", "4");
    RadioButton5 = new kv::RadioButton(this, "RadioButton5", "5");
    int x = 660;
    for (kv::RadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5}) {
        r->setBounds(x, 260, 40, 20);
        x += 44;
    }

    DBGrid1 = new kv::DataGrid(this, "DBGrid1");
    DBGrid1->setBounds(8, 296, 884, 316);
    DBGrid1->setDataSource(&DM->maint1);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { loadCase(1); };
    Button7->OnClick = [this] { loadCase(2); };
    Button8->OnClick = [this] { loadCase(3); };
    Button9->OnClick = [this] { loadCase(4); };
    Button10->OnClick = [this] { loadCase(5); };
    Button11->OnClick = [this] { Button11Click(); };
    Button12->OnClick = [this] { Button12Click(); };
    Button13->OnClick = [this] { Button13Click(); };
    Button14->OnClick = [this] { Button14Click(); };
    Button15->OnClick = [this] { Button15Click(); };
    RadioButton1->OnClick = [this] { RadioButtonClick(1); };
    RadioButton2->OnClick = [this] { RadioButtonClick(2); };
    RadioButton3->OnClick = [this] { RadioButtonClick(3); };
    RadioButton4->OnClick = [this] { RadioButtonClick(4); };
    RadioButton5->OnClick = [this] { RadioButtonClick(5); };

    // rec_ watches the duty, the plate count, the model and the channel type; when it reports them
    // outdated, the callback clears the result fields so that no figure stays beside inputs it was
    // not computed from.
    for (kv::Edit* e : {Edit1, Edit2, Edit4, Edit3, Edit5, Edit6})
        rec_.watch(*e, kv::captionOf(*e));
    rec_.watch(*ComboBox1, QStringLiteral("Тип ТО"));
    rec_.watch(*ComboBox3, QStringLiteral("Тип канала"));
    rec_.onOutdated([this] {
        for (kv::Edit* e : {Edit7, Edit8, Edit9, Edit10, Edit12, Edit13, Edit14, Edit16, Edit26, Edit27})
            e->clear();
    });
}

TForm68::~TForm68() = default;

// Reads only the four temperatures and the power. Efficiency keeps its default of 100, and its
// caption is passed empty because this window has no field for it.
pto::Duty TForm68::readDuty() const
{
    pto::Duty d;
    d.t1in = kv::inputToFloat(kT1In, Edit1->text(), kv::Quantity::Temperature);
    d.t1out = kv::inputToFloat(kT1Out, Edit2->text(), kv::Quantity::Temperature);
    d.t2in = kv::inputToFloat(kT2In, Edit4->text(), kv::Quantity::Temperature);
    d.t2out = kv::inputToFloat(kT2Out, Edit3->text(), kv::Quantity::Temperature);
    d.q = kv::inputToFloat(kPower, Edit5->text(), kv::Quantity::Amount);
    const QString refusal = pto::dutyRefusal(d, {kT1In, kT1Out, kT2In, kT2Out, kPower, QString()});
    if (!refusal.isEmpty())
        throw ProgramError(refusal);
    return d;
}

void TForm68::locateRow() const
{
    // Positions DM->maint on the row with this model name and channel type; every handler calls it
    // before reading catalog constants, and a missing combination is refused by name.
    if (!DM->maint->locate("nam;tip", {ComboBox1->text(), ComboBox3->text()}))
        throw ProgramError(QStringLiteral("В каталоге теплообменников нет модели ") + ComboBox1->text()
                           + QStringLiteral(" с типом канала ") + ComboBox3->text());
}

void TForm68::loadCase(int number)
{
    // number runs from 1 to 5 and indexes, from 0, both the temperature table and each reference
    // row's cases.
    const ptok::CaseTemperatures& t = ptok::kCaseTemperatures[size_t(number - 1)];
    Edit1->setText(t.t1in);
    Edit2->setText(t.t1out);
    Edit3->setText(t.t2out);
    Edit4->setText(t.t2in);
    // Only rows matching the selected model index and channel text supply the power, the reference
    // k (Edit17) and the reference plate count (Edit18); when none matches, or the case is empty,
    // those three fields keep their previous text.
    for (const ptok::ReferenceRow& row : ptok::referenceRows()) {
        if (row.modelIndex != ComboBox1->itemIndex() || ComboBox3->text() != QLatin1String(row.channel))
            continue;
        if (const auto& ref = row.cases[size_t(number - 1)]) {
            Edit5->setText(ref->power);
            Edit17->setText(ref->k);
            Edit18->setText(ref->n);
        }
    }
}

void TForm68::RadioButtonClick(int number)
{
    // The case is shown only with its rating: a refused rating leaves the fields.
    const KeptTexts kept(*this);
    try {
        loadCase(number);
        // Button4Click throws on a refused duty or when no plate count is found within the bound;
        // the catch then undoes the texts loadCase wrote.
        Button4Click();
    } catch (...) {
        kept.restore();
        throw;
    }
}

namespace {

// The older models' figures, queued: the calculation checked them finite.
void showOlder(kv::PendingTexts& out, TForm68& f, const ptok::OlderRating& r)
{
    // Flows and velocities are shown to 3 decimals, k to whole units and the wall Pr as computed;
    // Edit13 is queued by requireFound, and Edit14 only by Button3.
    out.set(*f.Edit7, kv::roundExt3(r.f1));
    out.set(*f.Edit8, kv::roundExt3(r.f2));
    out.set(*f.Edit9, kv::roundExt3(r.w1));
    out.set(*f.Edit10, kv::roundExt3(r.w2));
    out.set(*f.Edit12, kv::roundExt(r.k, 0));
    out.set(*f.Edit16, r.prWall);
}

ptok::OlderRating requireFound(const std::optional<std::pair<int, ptok::OlderRating>>& found, kv::PendingTexts& out,
                               TForm68& f)
{
    // No plate count within kPlateSearchBound: the click is refused before anything is shown,
    // since the queue has not yet been applied.
    if (!found)
        throw ProgramError(QStringLiteral("Мощность не достигается при количестве пластин до ")
                           + kv::intToStr(pto::kPlateSearchBound));
    // The plate count is queued with the other figures and appears only if the whole click
    // succeeds.
    out.set(*f.Edit13, kv::intToStr(found->first));
    return found->second;
}

} // namespace

double TForm68::readExponent() const
{
    // Read with no quantity limits; variant2Search writes the mean temperature difference into
    // this same field.
    return kv::inputToFloat(kExponent, Edit15->text());
}

void TForm68::Button1Click()
{
    // All inputs are read and checked before the catalog is touched; a count below 3 is refused
    // before the row is located.
    const pto::Duty d = readDuty();
    const int n = plateCount(*Edit6);
    const double m = readExponent();
    if (n < 3)
        throw ProgramError(QStringLiteral("Количество пластин должно быть не меньше 3"));
    locateRow();
    kv::PendingTexts out;
    showOlder(out, *this, ptok::olderModelRating(olderRow(), d, n, m, pto::waterTable()));
    out.apply();
    rec_.record();
}

void TForm68::Button2Click()
{
    const pto::Duty d = readDuty();
    const double m = readExponent();
    locateRow();
    const ptok::OlderRow row = olderRow();
    const auto water = pto::waterTable();
    // The row and the water table are read once, before the search, and the closure captures them
    // by reference for every trial count.
    const auto found =
        ptok::searchPlates([&](int n) { return ptok::olderModelRating(row, d, n, m, water); }, d.q);
    kv::PendingTexts out;
    showOlder(out, *this, requireFound(found, out, *this));
    out.apply();
    rec_.record();
}

void TForm68::Button3Click()
{
    const pto::Duty d = readDuty();
    locateRow();
    const ptok::OlderRow row = olderRow();
    const auto water = pto::waterTable();
    const auto found = ptok::searchPlates([&](int n) { return ptok::nusseltRating(row, d, n, water); }, d.q);
    kv::PendingTexts out;
    const ptok::OlderRating r = requireFound(found, out, *this);
    showOlder(out, *this, r);
    // Only the Nusselt form fills Edit14, with the first medium's channel count.
    out.set(*Edit14, kv::intToStr(r.channels1));
    out.apply();
    rec_.record();
}

std::optional<pto::PlateSearch> TForm68::variant2Search()
{
    const pto::Duty d = readDuty();
    locateRow();
    // The constants come from the located row. The correction factor depends on the model index
    // and on the row's position recNo, the thickness on the model index alone.
    pto::PlateModel m = pto::currentPlateModel();
    m.c = pto::correctionByModelIndex(ComboBox1->itemIndex(), DM->maint->recNo());
    m.delta = pto::thicknessByModelIndex(ComboBox1->itemIndex());
    // Efficiency is not applied, as on the bench. water_ is filled only during a fit; otherwise
    // the table is read for this call.
    const auto found = pto::plateCountSearch(m, d, water_.empty() ? pto::waterTable() : water_, false);
    // Nothing is queued or recorded here when no count is found. The sweep in Button5 takes this
    // as too many plates, while variant2 refuses.
    if (!found)
        return std::nullopt;
    const pto::Rating& r = found->rating;
    kv::PendingTexts out;
    out.set(*Edit26, kv::roundExt(r.alpha1, 0));
    out.set(*Edit27, kv::roundExt(r.alpha2, 0));
    out.set(*Edit7, kv::roundExt3(r.g1));
    out.set(*Edit8, kv::roundExt3(r.g2));
    out.set(*Edit9, kv::roundExt3(r.w1));
    out.set(*Edit10, kv::roundExt3(r.w2));
    out.set(*Edit16, r.prWall);
    out.set(*Edit12, kv::roundExt(r.k, 0));
    out.set(*Edit13, kv::intToStr(found->n));
    // Edit14 gets the catalog row's P as stored, and Edit15 the mean temperature difference.
    out.set(*Edit14, DM->maintP->asString());
    out.set(*Edit15, r.dtm);
    out.apply();
    rec_.record();
    return found;
}

pto::PlateSearch TForm68::variant2()
{
    const auto found = variant2Search();
    if (!found)
        throw ProgramError(QStringLiteral("Мощность не достигается при количестве пластин до ")
                           + kv::intToStr(pto::kPlateSearchBound));
    return *found;
}

void TForm68::Button4Click()
{
    variant2();
}

void TForm68::postA(double a)
{
    DM->maint->edit();
    // A is stored rounded to 4 decimals, so each post lands on the 0.0001 grid that every fit
    // steps on.
    DM->maintA->setFloat(kv::roundExt(a, 4));
    DM->maint->post();
}

// The sweep raises A from its start value by 0.0001 a step, posting each value into
// the catalog: a start below 0 (a negative film coefficient) would sweep through
// values no exchanger has, and one above 10, some thirty times the catalog's, would
// be posted as the row's A at once.
double TForm68::readStartA() const
{
    const QString caption = kv::captionOf(*Edit24);
    const double a = kv::inputToFloat(caption, Edit24->text());
    if (a < 0 || a > 10)
        throw ProgramError(kv::inputRefusal(caption));
    return a;
}

void TForm68::Button5Click()
{
    // Read outside searchAsOneChange, so a refused start opens no transaction and changes no
    // field.
    const double start = readStartA();
    searchAsOneChange(*this, [&] { runButton5Click(start); });
}

void TForm68::runButton5Click(double start)
{
    // The order matters: the water table is held for the whole fit, then the row is located, and
    // only then does SavedRow capture that row's A and De.
    const WaterCache cache(water_, pto::waterTable());
    locateRow();
    const SavedRow saved;
    kv::Table& prob = *DM->prob;
    // prob is rebuilt from empty. Case 1 appends one row per De, and cases 2 to 4 edit the same
    // two rows, which is why prob.first() starts each case at row 1.
    prob.emptyTable();
    for (int i = 1; i <= 4; ++i) {
        prob.first();
        loadCase(i);
        // The reference plate count for case i, read from Edit18 as loadCase has just set it.
        const int nRef = plateCount(*Edit18);
        for (int j = 1; j <= 2; ++j) {
            // j = 1 gives De = 0.0075 − 0.0015 = 0.006 m and j = 2 gives 0.0045 m; each value is
            // posted to the row before its sweep.
            const double de = kv::roundExt(0.0075 - 0.0015 * j, 4);
            DM->maint->edit();
            DM->maintDe->setFloat(de);
            DM->maint->post();
            // Each trial posts A and runs the full variant-2 search on case i's fields; the sweep
            // starts at start and is given nRef to match.
            const auto sweep = ptok::sweepCoefficientA(start, nRef, [&](double a) -> std::optional<pto::PlateSearch> {
                postA(a);
                return variant2Search(); // nothing within the bound counts as too many plates
            });
            // A sweep that finds nothing puts the row's A and De back and ends the whole fit.
            if (!sweep) {
                saved.restore();
                kv::messages().showMessage(kGaveUp);
                return;
            }
            // The sweep's A is posted as the row's A before the next De or case.
            postA(sweep->a);
            Edit19->setText(kv::floatToStr(kv::roundExt3(sweep->k)));
            Edit20->setText(kv::floatToStr(kv::roundExt3(sweep->n)));
            // k and n are read back from the fields so that prob stores the same rounded figures
            // the window shows; for example, a k of 3412.4567 is stored as 3412.457.
            const double k = kv::strToFloat(Edit19->text());
            const double n = kv::strToFloat(Edit20->text());
            // Row j holds Nom = j, D = de and case 1's A, K and P. Case 2 goes to A1, K1 and P1,
            // case 3 to N, N1 and D1, and case 4 to A3 and K3, without a plate count.
            if (i == 1) {
                prob.append();
                DM->probNom->setInteger(j);
                DM->probA->setFloat(sweep->a);
                DM->probD->setFloat(de);
                DM->probK->setFloat(k);
                DM->probP->setFloat(n);
            } else {
                prob.edit();
                kv::Field* fields[3][3] = {{DM->probA1, DM->probK1, DM->probP1},
                                           {DM->probN, DM->probN1, DM->probD1},
                                           {DM->probA3, DM->probK3, nullptr}};
                kv::Field* const* f = fields[i - 2];
                f[0]->setFloat(sweep->a);
                f[1]->setFloat(k);
                if (f[2])
                    f[2]->setFloat(n);
            }
            prob.post();
            prob.next();
        }
    }
}

void TForm68::Button11Click()
{
    searchAsOneChange(*this, [&] { runButton11Click(); });
}

void TForm68::runButton11Click()
{
    const WaterCache cache(water_, pto::waterTable());
    locateRow();
    const SavedRow saved;
    // The sweep of A on case 2 and the check on case 3 read nothing that changes
    // between rounds, so one round decides: a second would repeat it exactly.
    Edit22->setText(kv::floatToStr(kv::roundExt3(0.331)));
    loadCase(2);
    int nRef = plateCount(*Edit18);
    // A is tried from 0.18 up to 0.18 + 0.001 × 820 = 1.0, stopping at the first value whose
    // variant-2 count equals case 2's reference; if none matches, A is left at 1.0.
    for (int step = 0; step <= 820; ++step) {
        postA(0.18 + 0.001 * step);
        if (variant2().n == nRef)
            break;
    }
    loadCase(3);
    nRef = plateCount(*Edit18);
    // Case 3 only checks the A that was found: a mismatch restores A and De and reports giving up,
    // while a match keeps A.
    if (variant2().n != nRef) {
        saved.restore();
        kv::messages().showMessage(kGaveUp);
    }
}

// Steps 1 and 2 of the fit on case 2: A moved by 0.0001 until the plate count, then
// the coefficient, meets the reference. False when a loop reaches its bound.
bool TForm68::correctA(bool roughStop)
{
    loadCase(2);
    const int nRef = plateCount(*Edit18);
    const double kRef = kv::inputToFloat(kv::captionOf(*Edit17), Edit17->text(), kv::Quantity::Amount);
    // y starts from the row's A as it currently stands, so the fit continues from the last value
    // posted.
    pto::PlateSearch r = variant2();
    double y = DM->maintA->asFloat();
    // steps is shared by all four loops, so kSweepStepBound caps the total number of moves in the
    // fit, not the moves of each loop.
    int steps = 0;
    auto step = [&](double delta) {
        y += delta;
        postA(y);
        r = variant2();
        return ++steps < ptok::kSweepStepBound;
    };
    // A is lowered while the count is below the reference and raised while it is above, so the
    // count is met from either side.
    while (r.n < nRef)
        if (!step(-0.0001))
            return false;
    while (r.n > nRef)
        if (!step(0.0001))
            return false;
    // The k stage moves only in the direction that closes the gap. With roughStop (Button13) it
    // stops once k is within 3 of kRef: for example, kRef 3000 and k 3002.5 stop at once.
    // Otherwise it runs until k crosses kRef.
    if (r.rating.k > kRef) {
        while (roughStop ? r.rating.k - kRef >= 3 : r.rating.k > kRef)
            if (!step(-0.0001))
                return false;
    } else if (r.rating.k < kRef) {
        while (roughStop ? kRef - r.rating.k >= 3 : r.rating.k < kRef)
            if (!step(0.0001))
                return false;
    }
    return true;
}

void TForm68::Button12Click()
{
    // Read before the transaction, so a refused value changes nothing.
    const double tuning = kv::inputToFloat(kv::captionOf(*Edit21), Edit21->text());
    searchAsOneChange(*this, [&] { runButton12Click(tuning); });
}

void TForm68::runButton12Click(double tuning)
{
    const WaterCache cache(water_, pto::waterTable());
    locateRow();
    const SavedRow saved;
    // Edit21 is nudged but read by no rating: a round that misses case 3 would be
    // repeated unchanged, so the rounds are bounded.
    for (int round = 0; round < 100; ++round) {
        // Each round refits A on case 2 with the exact k stop and then checks case 3. A failed
        // fit, or 100 misses, restores A and De and reports giving up.
        if (!correctA(false))
            break;
        loadCase(3);
        const int nRef = plateCount(*Edit18);
        const int n = variant2().n;
        if (n == nRef)
            return;
        // A count below case 3's reference raises the tuning by 0.0001 and a count above lowers
        // it, for example from 0.6 to 0.6001, rounded to 4 decimals and shown in Edit21.
        tuning = kv::roundExt(n < nRef ? tuning + 0.0001 : tuning - 0.0001, 4);
        Edit21->setText(kv::floatToStr(tuning));
    }
    saved.restore();
    kv::messages().showMessage(kGaveUp);
}

void TForm68::Button13Click()
{
    searchAsOneChange(*this, [&] { runButton13Click(); });
}

void TForm68::runButton13Click()
{
    const WaterCache cache(water_, pto::waterTable());
    locateRow();
    const SavedRow saved;
    // The rough fit alone, with no check against case 3.
    if (!correctA(true)) {
        saved.restore();
        kv::messages().showMessage(kGaveUp);
    }
}

// "+" and "-": the nudge, the fit and the re-rating are one change.
void TForm68::nudge(double step)
{
    // The new value is computed before the transaction, for example 0.4 + 0.0001 = 0.4001, so an
    // unreadable Edit22 is refused with nothing changed.
    const QString nudged =
        kv::floatToStr(kv::roundExt(kv::inputToFloat(kv::captionOf(*Edit22), Edit22->text()) + step, 4));
    searchAsOneChange(*this, [&] {
        Edit22->setText(nudged);
        // Runs the tuning fit, which opens its own searchAsOneChange inside this one, and then
        // re-rates the case of each checked radio with that case's fields loaded.
        Button12Click();
        const kv::RadioButton* radios[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5};
        for (int i = 0; i < 5; ++i) {
            if (radios[i]->checked()) {
                loadCase(i + 1);
                Button4Click();
            }
        }
    });
}

void TForm68::Button14Click()
{
    nudge(0.0001);
}

void TForm68::Button15Click()
{
    nudge(-0.0001);
}

#include "equipment/ptok.h"

#include "data/dm.h"
#include "equipment/pto.h"
#include "equipment/pto_calc.h"
#include "equipment/ptok_calc.h"
#include "equipment/ptok_cases.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

namespace {

ptok::OlderRow olderRow()
{
    return {DM->maintA->asFloat(), DM->maintKf->asFloat(), DM->maintK->asFloat(), DM->maintS->asFloat(),
            DM->maintFpl->asFloat()};
}

// The catalog row's A and De as they stood before a search, put back when the search
// gives up, so a search that finds nothing leaves the catalog as it was.
struct SavedRow {
    double a = DM->maintA->asFloat();
    double de = DM->maintDe->asFloat();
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
    WaterCache(std::vector<pto::WaterRow>& s, std::vector<pto::WaterRow> rows) : slot(s) { slot = std::move(rows); }
    ~WaterCache() { slot.clear(); }
};

const QString kGaveUp = QStringLiteral("Подбор коэффициента прекращен: совпадение с эталоном не достигнуто; "
                                       "прежние A и De восстановлены");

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

TForm68::TForm68()
    : kv::Form("Form68")
{
    setCaption(QStringLiteral("Расчет и выбор теплообменника"));
    setClientSize(900, 620);

    benchCaption(this, QStringLiteral("t1', t1'', °C"), 8, 10, 120);
    Edit1 = field(this, "Edit1", QString(), 130, 8);
    Edit2 = field(this, "Edit2", QString(), 206, 8);
    benchCaption(this, QStringLiteral("t2', t2'', °C"), 8, 38, 120);
    Edit4 = field(this, "Edit4", QString(), 130, 36);
    Edit3 = field(this, "Edit3", QString(), 206, 36);
    benchCaption(this, QStringLiteral("Мощность"), 8, 66, 120);
    Edit5 = field(this, "Edit5", QString(), 130, 64);
    ComboBox2 = new kv::ComboBox(this, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(206, 64, 90, 22);
    ComboBox2->setItems({QStringLiteral("Гкал/ч"), QStringLiteral("ккал/ч"), QStringLiteral("кВт"), QStringLiteral("МВт")});
    ComboBox2->setItemIndex(0);
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(8, 96, 120, 22);
    ComboBox1->setItems(TForm69::modelNames());
    ComboBox1->setItemIndex(1);
    ComboBox3 = new kv::ComboBox(this, "ComboBox3", kv::ComboStyle::DropDownList);
    ComboBox3->setBounds(136, 96, 70, 22);
    ComboBox3->setItems({"TK", "TM", "TL"});
    ComboBox3->setItemIndex(2);
    benchCaption(this, QStringLiteral("Кол-во пластин"), 8, 130, 120);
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
}

TForm68::~TForm68() = default;

pto::Duty TForm68::readDuty() const
{
    pto::Duty d;
    d.t1in = kv::strToFloat(Edit1->text());
    d.t1out = kv::strToFloat(Edit2->text());
    d.t2in = kv::strToFloat(Edit4->text());
    d.t2out = kv::strToFloat(Edit3->text());
    d.q = kv::strToFloat(Edit5->text());
    const QString refusal = pto::dutyRefusal(d);
    if (!refusal.isEmpty())
        throw ProgramError(refusal);
    return d;
}

void TForm68::locateRow() const
{
    if (!DM->maint->locate("nam;tip", {ComboBox1->text(), ComboBox3->text()}))
        throw ProgramError(QStringLiteral("В каталоге теплообменников нет модели ") + ComboBox1->text()
                           + QStringLiteral(" с типом канала ") + ComboBox3->text());
}

void TForm68::loadCase(int number)
{
    const ptok::CaseTemperatures& t = ptok::kCaseTemperatures[size_t(number - 1)];
    Edit1->setText(t.t1in);
    Edit2->setText(t.t1out);
    Edit3->setText(t.t2out);
    Edit4->setText(t.t2in);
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
    loadCase(number);
    Button4Click();
}

namespace {

void showOlder(TForm68& f, const ptok::OlderRating& r)
{
    f.Edit7->setText(kv::floatToStr(kv::roundExt3(r.f1)));
    f.Edit8->setText(kv::floatToStr(kv::roundExt3(r.f2)));
    f.Edit9->setText(kv::floatToStr(kv::roundExt3(r.w1)));
    f.Edit10->setText(kv::floatToStr(kv::roundExt3(r.w2)));
    f.Edit12->setText(kv::floatToStr(kv::roundExt(r.k, 0)));
    f.Edit16->setText(kv::floatToStr(r.prWall));
}

ptok::OlderRating requireFound(const std::optional<std::pair<int, ptok::OlderRating>>& found, TForm68& f)
{
    if (!found)
        throw ProgramError(QStringLiteral("Мощность не достигается при количестве пластин до ")
                           + kv::intToStr(pto::kPlateSearchBound));
    f.Edit13->setText(kv::intToStr(found->first));
    return found->second;
}

} // namespace

void TForm68::Button1Click()
{
    const pto::Duty d = readDuty();
    const int n = kv::strToInt(Edit6->text());
    const double m = kv::strToFloat(Edit15->text());
    if (n < 3)
        throw ProgramError(QStringLiteral("Количество пластин должно быть не меньше 3"));
    locateRow();
    showOlder(*this, ptok::olderModelRating(olderRow(), d, n, m, pto::waterTable()));
}

void TForm68::Button2Click()
{
    const pto::Duty d = readDuty();
    const double m = kv::strToFloat(Edit15->text());
    locateRow();
    const ptok::OlderRow row = olderRow();
    const auto water = pto::waterTable();
    const auto found =
        ptok::searchPlates([&](int n) { return ptok::olderModelRating(row, d, n, m, water); }, d.q);
    showOlder(*this, requireFound(found, *this));
}

void TForm68::Button3Click()
{
    const pto::Duty d = readDuty();
    locateRow();
    const ptok::OlderRow row = olderRow();
    const auto water = pto::waterTable();
    const auto found = ptok::searchPlates([&](int n) { return ptok::nusseltRating(row, d, n, water); }, d.q);
    const ptok::OlderRating r = requireFound(found, *this);
    showOlder(*this, r);
    Edit14->setText(kv::intToStr(r.channels1));
}

std::optional<pto::PlateSearch> TForm68::variant2Search()
{
    const pto::Duty d = readDuty();
    locateRow();
    pto::PlateModel m = pto::currentPlateModel();
    m.c = pto::correctionByModelIndex(ComboBox1->itemIndex(), DM->maint->recNo());
    m.delta = pto::thicknessByModelIndex(ComboBox1->itemIndex());
    const auto found = pto::plateCountSearch(m, d, water_.empty() ? pto::waterTable() : water_, false);
    if (!found)
        return std::nullopt;
    const pto::Rating& r = found->rating;
    Edit26->setText(kv::floatToStr(kv::roundExt(r.alpha1, 0)));
    Edit27->setText(kv::floatToStr(kv::roundExt(r.alpha2, 0)));
    Edit7->setText(kv::floatToStr(kv::roundExt3(r.g1)));
    Edit8->setText(kv::floatToStr(kv::roundExt3(r.g2)));
    Edit9->setText(kv::floatToStr(kv::roundExt3(r.w1)));
    Edit10->setText(kv::floatToStr(kv::roundExt3(r.w2)));
    Edit16->setText(kv::floatToStr(r.prWall));
    Edit12->setText(kv::floatToStr(kv::roundExt(r.k, 0)));
    Edit13->setText(kv::intToStr(found->n));
    Edit14->setText(DM->maintP->asString());
    Edit15->setText(kv::floatToStr(r.dtm));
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
    DM->maintA->setFloat(kv::roundExt(a, 4));
    DM->maint->post();
}

void TForm68::Button5Click()
{
    // One transaction for the whole search: its many posts of A are written
    // together, and an error part-way leaves the catalog and prob as they were.
    kv::Transaction transaction(DM->database());
    runButton5Click();
    transaction.commit();
}

void TForm68::runButton5Click()
{
    const WaterCache cache(water_, pto::waterTable());
    const double start = kv::strToFloat(Edit24->text());
    locateRow();
    const SavedRow saved;
    kv::Table& prob = *DM->prob;
    prob.emptyTable();
    for (int i = 1; i <= 4; ++i) {
        prob.first();
        loadCase(i);
        const int nRef = kv::strToInt(Edit18->text());
        for (int j = 1; j <= 2; ++j) {
            const double de = kv::roundExt(0.0075 - 0.0015 * j, 4);
            DM->maint->edit();
            DM->maintDe->setFloat(de);
            DM->maint->post();
            const auto sweep = ptok::sweepCoefficientA(start, nRef, [&](double a) -> std::optional<pto::PlateSearch> {
                postA(a);
                return variant2Search(); // nothing within the bound counts as too many plates
            });
            if (!sweep) {
                saved.restore();
                kv::messages().showMessage(kGaveUp);
                return;
            }
            postA(sweep->a);
            Edit19->setText(kv::floatToStr(kv::roundExt3(sweep->k)));
            Edit20->setText(kv::floatToStr(kv::roundExt3(sweep->n)));
            const double k = kv::strToFloat(Edit19->text());
            const double n = kv::strToFloat(Edit20->text());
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
    // One transaction for the whole search: its many posts of A are written
    // together, and an error part-way leaves the catalog and prob as they were.
    kv::Transaction transaction(DM->database());
    runButton11Click();
    transaction.commit();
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
    int nRef = kv::strToInt(Edit18->text());
    for (int step = 0; step <= 820; ++step) {
        postA(0.18 + 0.001 * step);
        if (variant2().n == nRef)
            break;
    }
    loadCase(3);
    nRef = kv::strToInt(Edit18->text());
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
    const int nRef = kv::strToInt(Edit18->text());
    const double kRef = kv::strToFloat(Edit17->text());
    pto::PlateSearch r = variant2();
    double y = DM->maintA->asFloat();
    int steps = 0;
    auto step = [&](double delta) {
        y += delta;
        postA(y);
        r = variant2();
        return ++steps < ptok::kSweepStepBound;
    };
    while (r.n < nRef)
        if (!step(-0.0001))
            return false;
    while (r.n > nRef)
        if (!step(0.0001))
            return false;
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
    // One transaction for the whole search: its many posts of A are written
    // together, and an error part-way leaves the catalog and prob as they were.
    kv::Transaction transaction(DM->database());
    runButton12Click();
    transaction.commit();
}

void TForm68::runButton12Click()
{
    const WaterCache cache(water_, pto::waterTable());
    locateRow();
    const SavedRow saved;
    // Edit21 is nudged but read by no rating: a round that misses case 3 would be
    // repeated unchanged, so the rounds are bounded.
    for (int round = 0; round < 100; ++round) {
        if (!correctA(false))
            break;
        loadCase(3);
        const int nRef = kv::strToInt(Edit18->text());
        const int n = variant2().n;
        if (n == nRef)
            return;
        const double t = kv::strToFloat(Edit21->text());
        Edit21->setText(kv::floatToStr(kv::roundExt(n < nRef ? t + 0.0001 : t - 0.0001, 4)));
    }
    saved.restore();
    kv::messages().showMessage(kGaveUp);
}

void TForm68::Button13Click()
{
    // One transaction for the whole search: its many posts of A are written
    // together, and an error part-way leaves the catalog and prob as they were.
    kv::Transaction transaction(DM->database());
    runButton13Click();
    transaction.commit();
}

void TForm68::runButton13Click()
{
    const WaterCache cache(water_, pto::waterTable());
    locateRow();
    const SavedRow saved;
    if (!correctA(true)) {
        saved.restore();
        kv::messages().showMessage(kGaveUp);
    }
}

void TForm68::nudge(double step)
{
    Edit22->setText(kv::floatToStr(kv::roundExt(kv::strToFloat(Edit22->text()) + step, 4)));
    Button12Click();
    const kv::RadioButton* radios[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5};
    for (int i = 0; i < 5; ++i) {
        if (radios[i]->checked()) {
            loadCase(i + 1);
            Button4Click();
        }
    }
}

void TForm68::Button14Click()
{
    nudge(0.0001);
}

void TForm68::Button15Click()
{
    nudge(-0.0001);
}

/*
 * Builds the wall, roof and floor constructions layer by layer. A cascade of catalog lists
 * (category 1, category 2, material, density) fills a conductivity, the user adds a thickness, and
 * the insert button puts the layer into the construction that pv().envelopeElement selects. After
 * that the construction's total resistance and heat-transfer coefficient are recomputed and
 * published into the program values. Each construction is a Construction of boxes that buildGroup
 * lays out the same way for all three. As wizard step 3 the window stores its boxes into the
 * object's text and state arrays (Button7Click), refills them from the object's row
 * (refillFromObject), and advances only when all three totals are nonzero.
 */
#include "envelope/rok.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "envelope/baz.h"
#include "envelope/grunt.h"
#include "envelope/rud.h"
#include "envelope/wizard.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/messages.h"

#include <QColor>
#include <set>

namespace {

// Shown when the conductivity or thickness text is empty, when the conductivity is the literal
// "0", or when it parses to zero.
const QString kEnterValues = QStringLiteral("Введите значение теплопроводности и толщины материала");
const QString kNegativeValues =
    QStringLiteral("Теплопроводность и толщина материала не могут быть отрицательными.\rСлой не вставлен");
const QString kNoConstructions =
    QStringLiteral("Расчет не может быть произведен\rНе указаны характеристики ограждающих конструкций");
// A layer of this name comes from the floor-on-ground calculation: it is no material.
const QString kGroundLayer = QStringLiteral("Расчет по грунту");
// The FROM clause that fillList and ComboBox4Change each append after their own select clause.
const QString kCatalogFrom = QStringLiteral("FROM \":ZBQ:tps.db\"");

// A box the window filled holds a number; an empty one (a stored row without the
// value) counts 0.
double boxNumber(const kv::Edit& box)
{
    return box.text().isEmpty() ? 0.0 : kv::strToFloat(box.text());
}

// The controls of one construction group, made in the same places for all three.
struct GroupSpec {
    // The double pointers let buildGroup create the controls and write them straight into the
    // form's members.
    kv::GroupBox** group;
    const char* groupName;
    QString caption;
    int x;
    std::array<kv::Label**, 5> numbers;
    std::array<const char*, 5> numberNames;
    std::array<kv::Memo**, 5> memos;
    // The memos are numbered from this value: the roof's 6 gives Memo6 … Memo10.
    int firstMemo;
    std::array<kv::Edit**, 5> conductivity;
    std::array<kv::Edit**, 5> thickness;
    int firstConductivityEdit; // λ Edit(n + 2i), δ Edit(n + 1 + 2i)
    std::array<kv::Edit**, 5> resistance;
    // Layer i's resistance box is Edit(n + i), the total is Edit(n + 5) and the coefficient is
    // Edit(n + 6). For the wall's 33 these are Edit33 … Edit37, Edit38 and Edit39, matching
    // constructions_.
    int firstResistanceEdit;
    kv::Edit** total;
    kv::Edit** coefficient;
    kv::Label** totalLabel;
    kv::Label** coefficientLabel;
    // The total's label takes this number and the coefficient's label the next one: the wall's 24
    // gives Label24 and Label25.
    int totalLabelNumber;
};

// Gives a read-only box 22 pixels high that starts at "0". It is named by number so that its name
// matches the form member it is stored in.
kv::Edit* zeroBox(kv::GroupBox* g, int number, int x, int y, int w)
{
    auto* e = new kv::Edit(g, kv::numbered("Edit", number), QStringLiteral("0"));
    e->setBounds(x, y, w, 22);
    e->setReadOnly(true);
    return e;
}

// Places the group at x and y 150, 330 pixels square. The three groups at x 8, 344 and 680
// therefore leave 6 pixels between each pair.
void buildGroup(kv::Form* form, const GroupSpec& s)
{
    auto* g = new kv::GroupBox(form, s.groupName, s.caption);
    *s.group = g;
    g->setBounds(s.x, 150, 330, 330);
    const char* heads[] = {"материал", "λ", "δ", "R"};
    // The material column takes most of the width: the names are long.
    const int headX[] = {28, 190, 234, 278};
    for (int h = 0; h < 4; ++h) {
        auto* l = new kv::Label(g, QString(), QString::fromUtf8(heads[h]));
        // The material heading spans its memo column; the others their narrow edits.
        l->setBounds(headX[h], 22, h == 0 ? 158 : 44, 16);
    }
    // Row i starts at y = 42 + 40·i, so the fifth row (i = 4) starts at 202 and ends at 240, above
    // the total label at 250.
    for (int i = 0; i < 5; ++i) {
        const int y = 42 + 40 * i;
        auto* n = new kv::Label(g, s.numberNames[i], QString::number(i + 1));
        n->setBounds(8, y + 4, 16, 18);
        *s.numbers[i] = n;
        auto* m = new kv::Memo(g, kv::numbered("Memo", s.firstMemo + i));
        m->setBounds(28, y, 158, 38);
        m->setFontSize(7); // two lines hold the longest catalog names
        m->setReadOnly(true);
        *s.memos[i] = m;
        *s.conductivity[i] = zeroBox(g, s.firstConductivityEdit + 2 * i, 190, y, 42);
        *s.thickness[i] = zeroBox(g, s.firstConductivityEdit + 1 + 2 * i, 234, y, 42);
        *s.resistance[i] = zeroBox(g, s.firstResistanceEdit + i, 278, y, 42);
    }
    *s.totalLabel = new kv::Label(g, kv::numbered("Label", s.totalLabelNumber),
                                  QStringLiteral("Сопротивление теплопередаче"));
    (*s.totalLabel)->setBounds(8, 250, 250, 18);
    *s.total = zeroBox(g, s.firstResistanceEdit + 5, 262, 248, 60);
    *s.coefficientLabel = new kv::Label(g, kv::numbered("Label", s.totalLabelNumber + 1),
                                        QStringLiteral("Коэффициент теплопередачи"));
    (*s.coefficientLabel)->setBounds(8, 282, 250, 18);
    *s.coefficient = zeroBox(g, s.firstResistanceEdit + 6, 262, 280, 60);
}

} // namespace

// A construction marked as a placeholder counts no layers. Otherwise the count comes from the
// texts of the five conductivity boxes.
int TForm5::Construction::layersShown() const
{
    if (placeholder)
        return 0;
    QStringList texts;
    for (const kv::Edit* box : conductivity)
        texts << box->text();
    return rok::layersShown(texts);
}

// Returns a reference into the program values so that callers can assign through it. Floor, and
// any value the switch does not match, give floorLayerCount.
int& TForm5::Construction::handedOverCount() const
{
    ProgramValues& v = pv();
    switch (element) {
    case rok::Element::Wall:
        return v.wallLayerCount;
    case rok::Element::Roof:
        return v.roofLayerCount;
    case rok::Element::Floor:
        break;
    }
    return v.floorLayerCount;
}

// Like handedOverCount, but for the resistance the construction publishes. Floor and unmatched
// values give floorResistance.
double& TForm5::Construction::published() const
{
    ProgramValues& v = pv();
    switch (element) {
    case rok::Element::Wall:
        return v.wallResistance;
    case rok::Element::Roof:
        return v.roofResistance;
    case rok::Element::Floor:
        break;
    }
    return v.floorResistance;
}

TForm5::TForm5()
    : kv::Form("Form5")
{
    setCaption(QStringLiteral("Расчетные значения сопротивления теплопередаче стен, покрытий и перекрытий"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(1010, 540);

    Label84 = new kv::Label(this, "Label84",
                            QStringLiteral("Расчет сопротивления теплопередачи через ограждающие конструкции"));
    Label84->setBounds(8, 6, 700, 20);
    Label84->setBold(true);

    Label76 = new kv::Label(this, "Label76", QStringLiteral("категория 1"));
    Label77 = new kv::Label(this, "Label77", QStringLiteral("категория 2"));
    Label78 = new kv::Label(this, "Label78", QStringLiteral("материал"));
    Label79 = new kv::Label(this, "Label79", QStringLiteral("плотность"));
    ComboBox1 = new kv::ComboBox(this, "ComboBox1");
    ComboBox2 = new kv::ComboBox(this, "ComboBox2");
    ComboBox3 = new kv::ComboBox(this, "ComboBox3");
    ComboBox4 = new kv::ComboBox(this, "ComboBox4");
    {
        // The four label/list pairs share one row, with each list 18 pixels below its label.
        kv::Label* labels[] = {Label76, Label77, Label78, Label79};
        kv::ComboBox* combos[] = {ComboBox1, ComboBox2, ComboBox3, ComboBox4};
        const int xs[] = {8, 218, 428, 718};
        const int ws[] = {200, 200, 280, 90};
        for (int i = 0; i < 4; ++i) {
            labels[i]->setBounds(xs[i], 34, ws[i], 16);
            combos[i]->setBounds(xs[i], 52, ws[i], 24);
            combos[i]->setDropDownCount(20);
        }
    }
    Label80 = new kv::Label(this, "Label80", QStringLiteral("теплопроводность, ккал/ч м С"));
    Label80->setBounds(8, 88, 200, 16);
    Edit1 = new kv::Edit(this, "Edit1");
    Edit1->setBounds(8, 106, 120, 22);
    Label81 = new kv::Label(this, "Label81", QStringLiteral("толщина, м"));
    Label81->setBounds(218, 88, 120, 16);
    Edit32 = new kv::Edit(this, "Edit32");
    Edit32->setBounds(218, 106, 120, 22);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("вставить"));
    Button2->setBounds(428, 104, 100, 26);
    Label83 = new kv::Label(this, "Label83", QStringLiteral("База"));
    Label83->setBounds(548, 108, 60, 18);
    Label83->setBold(true);
    Label83->setFontColor(QColor(Qt::blue));
    Button10 = new kv::Button(this, "Button10", QStringLiteral("Расчет по грунту"));
    Button10->setBounds(828, 104, 170, 26);

    // The group specs must keep each control's member address and its name string in step, since
    // buildGroup stores by one and names by the other.
    buildGroup(this, {&GroupBox1, "GroupBox1", QStringLiteral("СТЕНА"), 8,
                      {&Label7, &Label11, &Label15, &Label19, &Label23},
                      {"Label7", "Label11", "Label15", "Label19", "Label23"},
                      {&Memo1, &Memo2, &Memo3, &Memo4, &Memo5}, 1,
                      {&Edit2, &Edit4, &Edit6, &Edit8, &Edit10}, {&Edit3, &Edit5, &Edit7, &Edit9, &Edit11}, 2,
                      {&Edit33, &Edit34, &Edit35, &Edit36, &Edit37}, 33, &Edit38, &Edit39, &Label24, &Label25, 24});
    buildGroup(this, {&GroupBox2, "GroupBox2", QStringLiteral("КРОВЛЯ"), 344,
                      {&Label27, &Label31, &Label35, &Label39, &Label43},
                      {"Label27", "Label31", "Label35", "Label39", "Label43"},
                      {&Memo6, &Memo7, &Memo8, &Memo9, &Memo10}, 6,
                      {&Edit12, &Edit14, &Edit16, &Edit18, &Edit20}, {&Edit13, &Edit15, &Edit17, &Edit19, &Edit21},
                      12, {&Edit40, &Edit41, &Edit42, &Edit43, &Edit44}, 40, &Edit45, &Edit46, &Label44, &Label45,
                      44});
    buildGroup(this, {&GroupBox3, "GroupBox3", QStringLiteral("ПОЛ"), 680,
                      {&Label47, &Label51, &Label55, &Label59, &Label63},
                      {"Label47", "Label51", "Label55", "Label59", "Label63"},
                      {&Memo11, &Memo12, &Memo13, &Memo14, &Memo15}, 11,
                      {&Edit22, &Edit24, &Edit26, &Edit28, &Edit30}, {&Edit23, &Edit25, &Edit27, &Edit29, &Edit31},
                      22, {&Edit47, &Edit48, &Edit49, &Edit50, &Edit51}, 47, &Edit52, &Edit53, &Label64, &Label65,
                      64});
    // The roof's third and fourth material boxes take typed text.
    Memo8->setReadOnly(false);
    Memo9->setReadOnly(false);

    // The order Wall, Roof, Floor matters in three places. construction() indexes by element − 1,
    // and Button7Click and refillFromObject derive state slots and column letters from the
    // position. The trailing false starts every construction as no placeholder.
    constructions_ = {
        Construction{rok::Element::Wall, GroupBox1, {Memo1, Memo2, Memo3, Memo4, Memo5},
                     {Edit2, Edit4, Edit6, Edit8, Edit10}, {Edit3, Edit5, Edit7, Edit9, Edit11},
                     {Edit33, Edit34, Edit35, Edit36, Edit37}, Edit38, Edit39, false},
        Construction{rok::Element::Roof, GroupBox2, {Memo6, Memo7, Memo8, Memo9, Memo10},
                     {Edit12, Edit14, Edit16, Edit18, Edit20}, {Edit13, Edit15, Edit17, Edit19, Edit21},
                     {Edit40, Edit41, Edit42, Edit43, Edit44}, Edit45, Edit46, false},
        Construction{rok::Element::Floor, GroupBox3, {Memo11, Memo12, Memo13, Memo14, Memo15},
                     {Edit22, Edit24, Edit26, Edit28, Edit30}, {Edit23, Edit25, Edit27, Edit29, Edit31},
                     {Edit47, Edit48, Edit49, Edit50, Edit51}, Edit52, Edit53, false},
    };

    Button3 = new kv::Button(this, "Button3", QStringLiteral("Далее"));
    Button3->setBounds(740, 500, 80, 28);
    Button8 = new kv::Button(this, "Button8", QStringLiteral("Назад"));
    Button8->setBounds(830, 500, 80, 28);
    Button9 = new kv::Button(this, "Button9", QStringLiteral("Выход"));
    Button9->setBounds(920, 500, 80, 28);
    // These five buttons stay hidden, but their handlers are still wired and are called directly:
    // Button7Click by nextStep, by the wizard save and by exit.
    Button1 = new kv::Button(this, "Button1", QStringLiteral("CB1"));
    Button4 = new kv::Button(this, "Button4", QStringLiteral("расчет С"));
    Button5 = new kv::Button(this, "Button5", QStringLiteral("расчет Ч"));
    Button6 = new kv::Button(this, "Button6", QStringLiteral("расчет П"));
    Button7 = new kv::Button(this, "Button7", QStringLiteral("Сохр др."));
    for (kv::Button* b : {Button1, Button4, Button5, Button6, Button7})
        b->hide();

    // One query serves every catalog lookup. Each user closes it before rebuilding its SQL and
    // again after reading.
    Query1 = std::make_unique<kv::Query>(DM->database());

    // The wall is the construction selected at start.
    selectGroup(rok::Element(pv().envelopeElement >= 1 && pv().envelopeElement <= 3 ? pv().envelopeElement : 1));

    Button1->OnClick = [this] { Button1Click(); };
    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    ComboBox3->OnChange = [this] { ComboBox3Change(); };
    ComboBox4->OnChange = [this] { ComboBox4Change(); };
    Button2->OnClick = [this] { Button2Click(); };
    GroupBox1->OnClick = [this] { GroupBox1Click(); };
    GroupBox2->OnClick = [this] { GroupBox2Click(); };
    GroupBox3->OnClick = [this] { GroupBox3Click(); };
    Label11->OnClick = [this] { Label11Click(); };
    Label15->OnClick = [this] { Label15Click(); };
    Label19->OnClick = [this] { Label19Click(); };
    Label23->OnClick = [this] { Label23Click(); };
    Label31->OnClick = [this] { Label31Click(); };
    Label35->OnClick = [this] { Label35Click(); };
    Label39->OnClick = [this] { Label39Click(); };
    Label43->OnClick = [this] { Label43Click(); };
    Label51->OnClick = [this] { Label51Click(); };
    Label55->OnClick = [this] { Label55Click(); };
    Label59->OnClick = [this] { Label59Click(); };
    Label63->OnClick = [this] { Label63Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button8->OnClick = [this] { Button8Click(); };
    Button9->OnClick = [this] { Button9Click(); };
    Label83->OnClick = [this] { Label83Click(); };
    Button10->OnClick = [this] { Button10Click(); };
    Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(key); };
    Edit32->OnKeyPress = [this](QChar& key) { Edit32KeyPress(key); };

    // Every layer of the three constructions, as the totals and the reports read them.
    for (const Construction& c : constructions_) {
        // Each of the five rows records four boxes under names such as "<caption>, слой 2,
        // толщина". After the rows, the group's total is recorded.
        for (std::size_t i = 0; i < c.material.size(); ++i) {
            const QString layer = QStringLiteral("%1, слой %2").arg(c.group->caption()).arg(i + 1);
            rec_.watch(*c.material[i], layer);
            rec_.watch(*c.conductivity[i], layer + QStringLiteral(", теплопроводность"));
            rec_.watch(*c.thickness[i], layer + QStringLiteral(", толщина"));
            rec_.watch(*c.resistance[i], layer + QStringLiteral(", сопротивление"));
        }
        rec_.watch(*c.total, c.group->caption() + QStringLiteral(", общее сопротивление"));
    }
    // What the user typed here for the object is the constructions: a layer inserted
    // or removed, a roof material named. A material, conductivity or thickness chosen
    // in the picker and not inserted is no part of them; "Выход" would not store it.
    std::set<const kv::Component*> constructionBoxes;
    // Gathers every layer box plus each total and coefficient. The wizard receives this set as the
    // test of which components hold the object's data, so the picker lists and edits stay out of
    // it.
    for (const Construction& c : constructions_) {
        for (std::size_t i = 0; i < c.material.size(); ++i)
            constructionBoxes.insert({c.material[i], c.conductivity[i], c.thickness[i], c.resistance[i]});
        constructionBoxes.insert({c.total, c.coefficient});
    }
    // Registers the window as step 3. The brace list passes nextStep to advance, refillFromObject
    // to refill, the recorder rec_, a callback running Button7Click with "fo5", and the predicate
    // over constructionBoxes.
    wizard::registerStep(3, {this, [this] { return nextStep(); }, [this] { refillFromObject(); }, &rec_,
                             {{}, [this] { Button7Click(); }, QStringLiteral("fo5"), {},
                              [constructionBoxes](const kv::Component* c) { return constructionBoxes.count(c) > 0; }}});
}

TForm5::~TForm5()
{
    // The registered callbacks capture this, so the step is withdrawn before the form is
    // destroyed.
    wizard::unregisterStep(3, this);
}

TForm5::Construction& TForm5::construction(rok::Element element)
{
    // Maps elements 1, 2 and 3 to slots 0, 1 and 2. The element must be one of these three, the
    // same range the constructor and Button2Click check on envelopeElement.
    return constructions_[static_cast<std::size_t>(static_cast<int>(element) - 1)];
}

// ---- Catalog cascade ---------------------------------------------------------------

void TForm5::fillList(kv::ComboBox& combo, const QString& select, const QString& where, const QVariant& value,
                      const QString& order, const QString& column)
{
    // Builds select + FROM + optional where + order. The :v parameter is bound only when a where
    // clause is given. The named column of every row then replaces the list's items.
    Query1->close();
    Query1->clearSql();
    Query1->addSql(select);
    Query1->addSql(kCatalogFrom);
    if (!where.isEmpty()) {
        Query1->addSql(where);
        Query1->bind(QStringLiteral("v"), value);
    }
    Query1->addSql(order);
    Query1->open();
    QStringList items;
    for (Query1->first(); !Query1->eof(); Query1->next())
        items << Query1->asString(column);
    Query1->close();
    combo.clear();
    combo.setItems(items);
}

// The category-1 list comes unfiltered: every distinct mat1 in the catalog.
void TForm5::Button1Click()
{
    fillList(*ComboBox1, QStringLiteral("select distinct mat1"), QString(), {}, QStringLiteral("order by mat1"),
             QStringLiteral("mat1"));
}

// Each change refills the next list from the chosen item. It clears every list further down and
// the conductivity, so no value from an earlier chain survives.
void TForm5::ComboBox1Change()
{
    fillList(*ComboBox2, QStringLiteral("select distinct mat2"), QStringLiteral("where (mat1=:v)"),
             ComboBox1->item(ComboBox1->itemIndex()), QStringLiteral("order by mat2"), QStringLiteral("mat2"));
    ComboBox3->clear();
    ComboBox4->clear();
    Edit1->clear();
}

void TForm5::ComboBox2Change()
{
    fillList(*ComboBox3, QStringLiteral("select distinct mat3"), QStringLiteral("where (mat2=:v)"),
             ComboBox2->item(ComboBox2->itemIndex()), QStringLiteral("order by mat3"), QStringLiteral("mat3"));
    ComboBox4->clear();
    Edit1->clear();
}

// The density list holds the distinct ro values for the chosen material.
void TForm5::ComboBox3Change()
{
    fillList(*ComboBox4, QStringLiteral("select distinct ro"), QStringLiteral("where (mat3=:v)"),
             ComboBox3->item(ComboBox3->itemIndex()), QStringLiteral("order by ro"), QStringLiteral("ro"));
    Edit1->clear();
}

void TForm5::ComboBox4Change()
{
    // Reads tpa and tpb of the catalog row matching the material and density. With no number or no
    // row both stay 0. rok::catalogConductivity then picks by the operating conditions, and when
    // it returns nothing, Edit1 keeps its text.
    const QString material = ComboBox3->item(ComboBox3->itemIndex());
    const QString densityText = ComboBox4->item(ComboBox4->itemIndex());
    double tpa = 0;
    double tpb = 0;
    // A density that is no number (nothing chosen) finds no row.
    double density = 0;
    if (kv::tryStrToFloat(densityText, density)) {
        Query1->close();
        Query1->clearSql();
        Query1->addSql(QStringLiteral("select *"));
        Query1->addSql(kCatalogFrom);
        Query1->addSql(QStringLiteral("where (mat3=:m) and (ro=:r)"));
        Query1->bind(QStringLiteral("m"), material);
        Query1->bind(QStringLiteral("r"), density);
        Query1->open();
        // Only the first matching row is read.
        Query1->first();
        if (!Query1->eof()) {
            tpa = Query1->asFloat(QStringLiteral("tpa"));
            tpb = Query1->asFloat(QStringLiteral("tpb"));
        }
        Query1->close();
    }
    if (const auto lambda = rok::catalogConductivity(tpa, tpb, pv().operatingConditions))
        Edit1->setText(kv::floatToStr(*lambda));
}

// ---- Insert ----------------------------------------------------------------------------

void TForm5::rememberInBase(double conductivity, double thickness)
{
    // Adds the inserted material to table pr1 under the letter of the selected construction. It
    // writes nothing when that letter is empty, when an equal row (type, three names, density,
    // conductivity) already exists, when a name is missing, or for the ground layer. mat3 is the
    // list's text, while mat1 and mat2 are the chosen items.
    const QString tip = rok::baseLetter(pv().envelopeElement);
    const QString mat1 = ComboBox1->item(ComboBox1->itemIndex());
    const QString mat2 = ComboBox2->item(ComboBox2->itemIndex());
    const QString mat3 = ComboBox3->text();
    const double ro = ComboBox4->text().isEmpty() ? 0.0 : kv::strToFloat(ComboBox4->text());
    if (tip.isEmpty())
        return;
    kv::Table& pr1 = *DM->pr1;
    if (pr1.locate(QStringLiteral("Tip;Mat1;Mat2;Mat3;Ro;Tp"), {tip, mat1, mat2, mat3, ro, conductivity}, true))
        return;
    if (mat1.isEmpty() || mat2.isEmpty() || mat3.isEmpty() || mat3 == kGroundLayer)
        return;
    pr1.insert();
    DM->pr1Tip->setString(tip);
    DM->pr1Mat1->setString(mat1);
    DM->pr1Mat2->setString(mat2);
    DM->pr1Mat3->setString(mat3);
    DM->pr1Ro->setFloat(ro);
    DM->pr1Tp->setFloat(conductivity);
    DM->pr1De->setFloat(thickness);
    // A failed post cancels the pending insert, so pr1 does not stay in insert state, and the
    // error is then rethrown.
    try {
        pr1.post();
    } catch (...) {
        pr1.cancel();
        throw;
    }
}

void TForm5::Button2Click()
{
    const QString lambdaText = Edit1->text();
    const QString deltaText = Edit32->text();
    // This first check runs on the raw texts, before parsing.
    if (lambdaText.isEmpty() || lambdaText == QStringLiteral("0") || deltaText.isEmpty()) {
        kv::messages().showMessage(kEnterValues);
        return;
    }
    ProgramValues& v = pv();
    v.chainEditState = -1;
    kv::CalcInputs in;
    const double lambda = in.read(Label80->caption(), lambdaText);
    const double delta = in.read(Label81->caption(), deltaText);
    // "0,0" is a zero conductivity too: its layer would have no resistance.
    if (lambda == 0) {
        kv::messages().showMessage(kEnterValues);
        return;
    }
    // A negative conductivity or thickness gives a negative resistance.
    if (lambda < 0 || delta < 0) {
        kv::messages().showMessage(kNegativeValues);
        return;
    }
    const double r = in.check(rok::layerResistance(delta, lambda));
    // The material goes to the base only while materialSource is 1. Opening the base sets it to 2,
    // and every insert ends by setting it back to 1.
    if (v.materialSource == 1)
        rememberInBase(lambda, delta);

    // With no construction selected, only materialSource changes.
    if (v.envelopeElement >= 1 && v.envelopeElement <= 3) {
        Construction& c = construction(rok::Element(v.envelopeElement));
        // The layer goes below the ones the construction shows, whatever was counted
        // for another object or before the boxes were filled.
        const int n = c.layersShown();
        // When all five rows are full, no box changes. The count, the published total and the
        // coefficient are still refreshed from the boxes below.
        if (n < rok::kMaxLayers) {
            // The new total and coefficient are checked before any box changes.
            const QString shownR = kv::floatToStr(in.check(rok::shown(r)));
            std::vector<double> shown;
            for (int i = 0; i < n; ++i)
                shown.push_back(boxNumber(*c.resistance[static_cast<std::size_t>(i)]));
            shown.push_back(kv::strToFloat(shownR));
            const double total = in.check(rok::insertedTotal(shown, c.element));
            if (const auto k = rok::coefficient(total))
                in.check(*k);
            // Slot n is the first empty row: with two layers shown, the new layer fills row 3
            // (index 2).
            const auto slot = static_cast<std::size_t>(n);
            c.material[slot]->setText(ComboBox3->text());
            c.conductivity[slot]->setText(lambdaText);
            c.thickness[slot]->setText(deltaText);
            c.resistance[slot]->setText(shownR);
            c.total->setText(kv::floatToStr(total));
            c.placeholder = false;
        }
        // Both the handed-over count and the published resistance are read back from the boxes,
        // inserted or not.
        c.handedOverCount() = c.layersShown();
        const double total = boxNumber(*c.total);
        c.published() = total;
        // A total of 0 (a stored row without layers) has no coefficient.
        if (const auto k = rok::coefficient(total))
            c.coefficient->setText(kv::floatToStr(in.check(*k)));
    }
    v.materialSource = 1;
}

// ---- Recalculation and removal ---------------------------------------------------------

void TForm5::recalculate(rok::Element element)
{
    // Reads all five resistance boxes, counting empty ones as 0. Results are checked before any
    // box or published value changes. When rok::recalculate yields no coefficient, the coefficient
    // box keeps its text.
    Construction& c = construction(element);
    std::vector<double> values;
    for (kv::Edit* box : c.resistance)
        values.push_back(boxNumber(*box));
    const rok::Recalculation rc = rok::recalculate(values, element);
    kv::CalcInputs in;
    for (std::size_t i = 0; i < values.size(); ++i)
        in.add(QStringLiteral("Сопротивление слоя %1").arg(i + 1), values[i]);
    in.check({rc.published, rc.total});
    if (rc.coefficient)
        in.check(*rc.coefficient);
    c.published() = rc.published;
    c.total->setText(kv::floatToStr(rc.total));
    if (rc.coefficient)
        c.coefficient->setText(kv::floatToStr(*rc.coefficient));
}

void TForm5::Button4Click() { recalculate(rok::Element::Wall); }
void TForm5::Button5Click() { recalculate(rok::Element::Roof); }
void TForm5::Button6Click() { recalculate(rok::Element::Floor); }

void TForm5::removeLayers(rok::Element element, int fromLayer)
{
    // Clears layer fromLayer and every row after it, and does nothing when fewer layers are shown.
    // For example, a wall of four layers with Label15 clicked (fromLayer 3) keeps two layers. Row
    // 1 has no handler, so the first layer cannot be removed this way.
    Construction& c = construction(element);
    if (c.layersShown() < fromLayer)
        return;
    for (int i = fromLayer - 1; i < rok::kMaxLayers; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        c.material[slot]->clear();
        c.conductivity[slot]->setText(QStringLiteral("0"));
        c.thickness[slot]->setText(QStringLiteral("0"));
        c.resistance[slot]->setText(QStringLiteral("0"));
    }
    // Both are zeroed before recalculate, so a coefficient that recalculate does not produce shows
    // 0.
    c.total->setText(QStringLiteral("0"));
    c.coefficient->setText(QStringLiteral("0"));
    c.handedOverCount() = c.layersShown();
    recalculate(element);
}

void TForm5::Label11Click() { removeLayers(rok::Element::Wall, 2); }
void TForm5::Label15Click() { removeLayers(rok::Element::Wall, 3); }
void TForm5::Label19Click() { removeLayers(rok::Element::Wall, 4); }
void TForm5::Label23Click() { removeLayers(rok::Element::Wall, 5); }
void TForm5::Label31Click() { removeLayers(rok::Element::Roof, 2); }
void TForm5::Label35Click() { removeLayers(rok::Element::Roof, 3); }
void TForm5::Label39Click() { removeLayers(rok::Element::Roof, 4); }
void TForm5::Label43Click() { removeLayers(rok::Element::Roof, 5); }
void TForm5::Label51Click() { removeLayers(rok::Element::Floor, 2); }
void TForm5::Label55Click() { removeLayers(rok::Element::Floor, 3); }
void TForm5::Label59Click() { removeLayers(rok::Element::Floor, 4); }
void TForm5::Label63Click() { removeLayers(rok::Element::Floor, 5); }

// ---- Group selection -------------------------------------------------------------------

void TForm5::selectGroup(rok::Element element)
{
    // envelopeElement is what Button2Click and rememberInBase use to find the target construction.
    // The chosen group shows red and bold, the others black.
    pv().envelopeElement = static_cast<int>(element);
    for (Construction& c : constructions_) {
        const bool chosen = c.element == element;
        c.group->setFontColor(chosen ? QColor(Qt::red) : QColor(Qt::black));
        c.group->setBold(chosen);
    }
    // An open materials base follows the construction now selected.
    kv::Table& pr1 = *DM->pr1;
    // The base is refreshed only while it is filtered, which Label83Click turns on.
    if (pr1.filtered())
        pr1.refresh();
}

void TForm5::GroupBox1Click() { selectGroup(rok::Element::Wall); }
void TForm5::GroupBox2Click() { selectGroup(rok::Element::Roof); }
void TForm5::GroupBox3Click() { selectGroup(rok::Element::Floor); }

// ---- Key filters -------------------------------------------------------------------------

void TForm5::Edit1KeyPress(QChar& key)
{
    kv::filterNumericKey(*Edit1, key, kv::decimalKeys(Edit32));
}

void TForm5::Edit32KeyPress(QChar& key)
{
    kv::filterNumericKey(*Edit32, key, kv::decimalKeys(Edit1));
}

// ---- Wizard --------------------------------------------------------------------------------

void TForm5::Button3Click()
{
    nextStep();
}

bool TForm5::nextStep()
{
    // The box totals replace whatever insert or recalculation published. A zero in any of the
    // three stops the step.
    ProgramValues& v = pv();
    v.wallResistance = boxNumber(*Edit38);
    v.roofResistance = boxNumber(*Edit45);
    v.floorResistance = boxNumber(*Edit52);
    if (v.wallResistance == 0 || v.roofResistance == 0 || v.floorResistance == 0) {
        kv::messages().showMessage(kNoConstructions);
        return false;
    }
    // Records, computes the building characteristic, then stores the boxes, in that order. It
    // returns true even when step 4 does not open.
    rec_.record();
    program().form7().Button1Click(); // the building characteristic from what was published
    Button7Click();
    if (!wizard::showStep(4))
        return true; // the chain goes no further yet: this window stays open
    close();
    return true;
}

void TForm5::Button7Click()
{
    ProgramValues& v = pv();
    for (std::size_t k = 0; k < constructions_.size(); ++k) {
        const Construction& c = constructions_[k];
        // Construction k keeps its five names at objectTexts 2 + 5k and 17 numbers at objectState
        // 26 + 17k: λ, δ and R for each layer, then the total and the coefficient. For the roof (k
        // = 1) these are texts 7 … 11 and state 43 … 59, with layer 2's λ at 46, the total at 58
        // and the coefficient at 59.
        const int text = 2 + 5 * static_cast<int>(k);
        const int slot = 26 + 17 * static_cast<int>(k);
        for (int i = 0; i < rok::kMaxLayers; ++i) {
            const auto layer = static_cast<std::size_t>(i);
            v.objectTexts[text + i] = c.material[layer]->text();
            v.objectState[slot + 3 * i] = boxNumber(*c.conductivity[layer]);
            v.objectState[slot + 3 * i + 1] = boxNumber(*c.thickness[layer]);
            v.objectState[slot + 3 * i + 2] = boxNumber(*c.resistance[layer]);
        }
        v.objectState[slot + 15] = boxNumber(*c.total);
        v.objectState[slot + 16] = boxNumber(*c.coefficient);
    }
}

void TForm5::Button8Click()
{
    // Returns the wizard from step 3 to the step before it.
    wizard::back(3, *this);
}

void TForm5::Button9Click()
{
    // Leaves the program, saving through Button7Click first.
    wizard::exitWithSave(5, *this, [this] { Button7Click(); });
}

void TForm5::refillFromObject()
{
    // The current object's constructions: its own row, or what creation writes for
    // a new object when it has none (never the boxes of the object shown before).
    const wizard::ObjectRow row(*DM->fo5);
    // An object without a row leaves every box as it was.
    if (!row.exists())
        return;
    // The column letters follow constructions_ order: wall c, roof k, floor p. For example, roof
    // layer 2 reads Mk2, Lk2, Dk2 and Rk2, and its total and coefficient read Rk and Kk.
    static const char letters[] = {'c', 'k', 'p'};
    for (std::size_t k = 0; k < constructions_.size(); ++k) {
        Construction& c = constructions_[k];
        const QString letter = QChar::fromLatin1(letters[k]);
        for (int i = 0; i < rok::kMaxLayers; ++i) {
            const auto layer = static_cast<std::size_t>(i);
            const QString n = QString::number(i + 1);
            c.material[layer]->setText(row.text("M" + letter + n));
            c.conductivity[layer]->setText(row.text("L" + letter + n));
            c.thickness[layer]->setText(row.text("D" + letter + n));
            c.resistance[layer]->setText(row.text("R" + letter + n));
        }
        c.total->setText(row.text("R" + letter));
        c.coefficient->setText(row.text("K" + letter));
        // The placeholder flag is cleared first so that layersShown counts the real boxes. A
        // construction judged to be a placeholder then shows 0 layers, so the next insert fills
        // row 1.
        c.placeholder = false;
        c.placeholder = rok::isCreationPlaceholder(c.layersShown(), c.material[0]->text(), c.conductivity[0]->text(),
                                                   c.thickness[0]->text(), c.resistance[0]->text());
        c.handedOverCount() = c.layersShown();
    }
    // What was chosen or typed in the picker was for another object or an attempt
    // left unsaved: the object's constructions start from the wall, with nothing
    // picked. The category-1 list keeps its items, filled by the windows step.
    ComboBox1->setItemIndex(-1);
    for (kv::ComboBox* list : {ComboBox2, ComboBox3, ComboBox4})
        list->clear();
    Edit1->clear();
    Edit32->clear();
    // Selecting the wall also stores envelopeElement 1 and refreshes a filtered base.
    selectGroup(rok::Element::Wall);
}

// ---- Materials base and ground calculation ---------------------------------------------

void TForm5::Label83Click()
{
    // materialSource 2 keeps a later insert from writing into the base, since rememberInBase runs
    // only when it is 1. The filtered base opens on the selected construction's rows.
    pv().materialSource = 2;
    kv::Table& pr1 = *DM->pr1;
    pr1.setFiltered(true);
    pr1.refresh(); // the rows of the construction selected now
    program().form8().show();
}

void TForm5::Button10Click()
{
    // Selects the floor before the ground window opens, so envelopeElement names the floor while
    // that window is used. Buttons 7 and 8 of the ground window are shown and button 9 hidden.
    TForm66& ground = program().form66();
    ground.Button7->show();
    ground.Button8->show();
    ground.Button9->hide();
    GroupBox3Click();
    ground.show();
}

/*
 * Runs the ground-floor resistance window. The lengths a … f arrive read-only from the scheme
 * picker TForm67, and the user types the ground height h and the wall thickness s. A calculation
 * reads the boxes, checks them with grunt::validate, builds zone areas with grunt::floorZones and
 * shows the areas and the resistance in both units. The visible scheme picture is the only record
 * of the scheme in use, and chooseScheme keeps this window and the picker in step. A
 * CalculationRecord watches the inputs and clears stale results, and every exit clears them as
 * well.
 */
#include "envelope/grunt.h"

#include "app/program.h"
#include "envelope/grunt_calc.h"
#include "envelope/grunt_pictures.h"
#include "envelope/rok.h"
#include "envelope/sxem.h"
#include "platform/text/numtext.h"

namespace {

const QString kZeroLengths = QStringLiteral("Значения не должны быть нулевыми");
const QString kBadLengths = QStringLiteral("Значения длин введены не корректно");
const QString kNegativeWalls = QStringLiteral("Толщина стен не может быть отрицательной");
const QString kWallsTooThick =
    QStringLiteral("Толщина стен слишком велика для этих длин: площадь зоны получается отрицательной");
const QString kGroundTooHigh = QStringLiteral("Высота грунта над уровнем пола не должна быть более 4 метров");
const QString kNoResult = QStringLiteral("Значение не определено. Произведите расчет");
const QString kNoZones = QStringLiteral("Площади зон пола по этой схеме равны нулю: сопротивление теплопередаче "
                                        "по грунту не может быть определено.\rПроверьте значения длин.");

} // namespace

TForm66::TForm66()
    : kv::Form("Form66")
{
    setCaption(QStringLiteral("Расчет сопротивления теплопередаче по грунту"));
    setCentered(true);
    setClientSize(760, 560);

    Label16 = new kv::Label(this, "Label16", QStringLiteral("Значения в метрах"));
    Label16->setBounds(16, 8, 200, 18);
    Label16->setBold(true);
    Label1 = new kv::Label(this, "Label1", QStringLiteral("a"));
    Label2 = new kv::Label(this, "Label2", QStringLiteral("b"));
    Label3 = new kv::Label(this, "Label3", QStringLiteral("c"));
    Label4 = new kv::Label(this, "Label4", QStringLiteral("d"));
    Label5 = new kv::Label(this, "Label5", QStringLiteral("e"));
    Label6 = new kv::Label(this, "Label6", QStringLiteral(" f"));
    Edit1 = new kv::Edit(this, "Edit1", QStringLiteral("15"));
    Edit2 = new kv::Edit(this, "Edit2", QStringLiteral("45"));
    Edit3 = new kv::Edit(this, "Edit3", QStringLiteral("0"));
    Edit4 = new kv::Edit(this, "Edit4", QStringLiteral("0"));
    Edit5 = new kv::Edit(this, "Edit5", QStringLiteral("0"));
    Edit6 = new kv::Edit(this, "Edit6", QStringLiteral("0"));
    {
        kv::Label* labels[] = {Label1, Label2, Label3, Label4, Label5, Label6};
        kv::Edit* edits[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6};
        // Rows are 28 px apart, with box i at y = 34 + 28·i. Edit6 therefore lands at 174 and
        // Edit7 at 210.
        for (int i = 0; i < 6; ++i) {
            labels[i]->setBounds(16, 36 + 28 * i, 20, 18);
            edits[i]->setBounds(40, 34 + 28 * i, 80, 22);
            edits[i]->setReadOnly(true); // set from the scheme picker only
        }
    }
    Label7 = new kv::Label(this, "Label7", QStringLiteral("h"));
    Label7->setBounds(16, 212, 20, 18);
    Edit7 = new kv::Edit(this, "Edit7", QStringLiteral("0"));
    Edit7->setBounds(40, 210, 80, 22);
    Label8 = new kv::Label(this, "Label8", QStringLiteral("s"));
    Label8->setBounds(16, 240, 20, 18);
    Edit8 = new kv::Edit(this, "Edit8", QStringLiteral("0"));
    Edit8->setBounds(40, 238, 80, 22);

    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выбрать схему здания"));
    Button2->setBounds(16, 274, 200, 28);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Расчет"));
    Button1->setBounds(16, 308, 200, 28);

    Image2 = new kv::Image(this, "Image2");
    Image3 = new kv::Image(this, "Image3");
    Image4 = new kv::Image(this, "Image4");
    Image5 = new kv::Image(this, "Image5");
    {
        kv::Image* pictures[] = {Image2, Image3, Image4, Image5};
        for (int i = 0; i < 4; ++i) {
            pictures[i]->setBounds(140, 34, 180, 180);
            // All four pictures share one position, and showScheme(k) leaves only picture k
            // visible. The lambda captures i by value, so Image2 draws scheme 1 and Image5 draws
            // scheme 4.
            pictures[i]->setPictureSource([i] { return grunt::schemePicture(i + 1, 180, 180); });
        }
    }

    Label17 = new kv::Label(this, "Label17", QStringLiteral("Схема расчета сопротивления теплопередаче по грунту"));
    Label17->setBounds(340, 8, 410, 18);
    Label17->setBold(true);
    Image1 = new kv::Image(this, "Image1");
    Image1->setBounds(340, 34, 410, 230);
    Image1->setPictureSource([] { return grunt::zonesSketch(410, 230); });

    Label18 = new kv::Label(this, "Label18", QStringLiteral("Расчетное сопротивление теплопередаче по грунту"));
    Label18->setBounds(340, 280, 410, 18);
    Label18->setBold(true);
    Label9 = new kv::Label(this, "Label9", QStringLiteral("A (I)"));
    Label10 = new kv::Label(this, "Label10", QStringLiteral("A (II)"));
    Label11 = new kv::Label(this, "Label11", QStringLiteral("A (III)"));
    Label12 = new kv::Label(this, "Label12", QStringLiteral("A (IV)"));
    Label13 = new kv::Label(this, "Label13", QStringLiteral("A sum"));
    Edit9 = new kv::Edit(this, "Edit9");
    Edit10 = new kv::Edit(this, "Edit10");
    Edit11 = new kv::Edit(this, "Edit11");
    Edit12 = new kv::Edit(this, "Edit12");
    Edit17 = new kv::Edit(this, "Edit17");
    {
        kv::Label* labels[] = {Label9, Label10, Label11, Label12, Label13};
        kv::Edit* edits[] = {Edit9, Edit10, Edit11, Edit12, Edit17};
        for (int i = 0; i < 5; ++i) {
            labels[i]->setBounds(340, 310 + 28 * i, 70, 18);
            edits[i]->setBounds(412, 308 + 28 * i, 100, 22);
        }
    }
    Label14 = new kv::Label(this, "Label14", QStringLiteral("Rf (м2 ч °C/ккал)"));
    Label14->setBounds(530, 310, 130, 18);
    Edit18 = new kv::Edit(this, "Edit18");
    Edit18->setBounds(662, 308, 88, 22);
    Label15 = new kv::Label(this, "Label15", QStringLiteral("Rf (м2°C/Вт)"));
    Label15->setBounds(530, 338, 130, 18);
    Edit19 = new kv::Edit(this, "Edit19");
    Edit19->setBounds(662, 336, 88, 22);
    for (kv::Edit* e : {Edit9, Edit10, Edit11, Edit12, Edit17, Edit18, Edit19})
        e->setReadOnly(true);

    Button8 = new kv::Button(this, "Button8", QStringLiteral("Вставить значение"));
    Button8->setBounds(340, 520, 160, 28);
    Button7 = new kv::Button(this, "Button7", QStringLiteral("Выход без вставки"));
    Button7->setBounds(510, 520, 160, 28);
    Button9 = new kv::Button(this, "Button9", QStringLiteral("Выход"));
    Button9->setBounds(650, 520, 100, 28);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Схема 1"));
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Схема 2"));
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Схема 3"));
    Button6 = new kv::Button(this, "Button6", QStringLiteral("Схема 4"));
    // Button3 … Button6 are reached through Button1Click, and setForInsertion shows Button7 and
    // Button8. With Button9 visible and those two hidden, a new window starts in the stand-alone
    // state.
    for (kv::Button* b : {Button3, Button4, Button5, Button6, Button7, Button8})
        b->hide();

    Button2->OnClick = [this] { Button2Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Image2->OnClick = [this] { Image2Click(); };
    Image3->OnClick = [this] { Image3Click(); };
    Image4->OnClick = [this] { Image4Click(); };
    Image5->OnClick = [this] { Image5Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button8->OnClick = [this] { Button8Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button9->OnClick = [this] { Button9Click(); };

    // The picker is created after this window; it starts without a choice.
    showScheme(1);
    // The eight boxes and the scheme text feed the record. onOutdated empties the results once any
    // of them changes after the last record().
    for (kv::Edit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8})
        rec_.watch(*e);
    // The scheme is watched as its number in text form, so switching pictures counts as an input
    // change just as editing a box does.
    rec_.watch(QStringLiteral("Схема здания"), [this] { return QString::number(scheme()); });
    rec_.onOutdated([this] { clearResults(); });
    // Every way out empties the results, also a door that closes the window with its
    // object's other windows: opened again, from another object's constructions too, it
    // inserts only what it calculates then.
    OnClose = [this] { clearResults(); };
}

// Only the exit buttons change here; inputs and results stay as they are until setForInsertion is
// called.
void TForm66::setStandAlone()
{
    Button7->hide();
    Button8->hide();
    Button9->show();
}

void TForm66::setForInsertion()
{
    Button7->show();
    Button8->show();
    Button9->hide();
}

// Returns the number of the first visible picture, in the order Image2 … Image5. When none is
// visible it falls back to 1, the rectangle.
int TForm66::scheme() const
{
    const kv::Image* pictures[] = {Image2, Image3, Image4, Image5};
    for (int i = 0; i < 4; ++i)
        if (pictures[i]->visible())
            return i + 1;
    return 1;
}

// Only picture k stays visible, along with the first lengthCount(k) label and box pairs: k = 2
// shows a … d, and k = 3 shows all six. Hidden boxes keep their text.
void TForm66::showScheme(int k)
{
    kv::Image* pictures[] = {Image2, Image3, Image4, Image5};
    for (int i = 0; i < 4; ++i)
        pictures[i]->setVisible(i + 1 == k);
    kv::Label* labels[] = {Label1, Label2, Label3, Label4, Label5, Label6};
    const auto edits = lengthEdits();
    for (int i = 0; i < 6; ++i) {
        const bool used = i < grunt::lengthCount(k);
        labels[i]->setVisible(used);
        edits[static_cast<std::size_t>(i)]->setVisible(used);
    }
}

void TForm66::chooseScheme(int k)
{
    showScheme(k);
    // The picker gets the same k, so its pictures and check marks match this window.
    program().form67().showScheme(k);
}

void TForm66::Button2Click()
{
    // The picker's length boxes are filled from this window's six boxes before it is shown, so it
    // opens with the lengths currently in use.
    TForm67& picker = program().form67();
    const auto mine = lengthEdits();
    const auto theirs = picker.lengthEdits();
    for (std::size_t i = 0; i < mine.size(); ++i)
        theirs[i]->setText(mine[i]->text());
    picker.show();
}

// Each click moves on to the next scheme. Image2 (scheme 1) chooses 2, and Image5 (scheme 4) wraps
// round to 1.
void TForm66::Image2Click() { chooseScheme(2); }
void TForm66::Image3Click() { chooseScheme(3); }
void TForm66::Image4Click() { chooseScheme(4); }
void TForm66::Image5Click() { chooseScheme(1); }

void TForm66::Button1Click()
{
    // The scheme comes from the visible picture and is routed through the hidden buttons. Any
    // value outside 2 … 4 goes to the rectangle.
    switch (scheme()) {
    case 2:
        Button4Click();
        break;
    case 3:
        Button5Click();
        break;
    case 4:
        Button6Click();
        break;
    default:
        Button3Click();
        break;
    }
}

void TForm66::Button3Click() { calculate(1); }
void TForm66::Button4Click() { calculate(2); }
void TForm66::Button5Click() { calculate(3); }
void TForm66::Button6Click() { calculate(4); }

void TForm66::calculate(int scheme)
{
    // Every box is converted before anything is checked, in the order the user
    // reads them for the scheme; a box that holds no number stops here.
    grunt::Lengths l;
    double h = 0;
    double s = 0;
    // The rectangle reads only a, b, h and s. The other outlines read a … d, and only scheme 3
    // also reads e and f, so for the L and T outlines e and f stay 0 whatever their boxes hold.
    if (scheme == 1) {
        l.a = kv::strToFloat(Edit1->text());
        l.b = kv::strToFloat(Edit2->text());
        h = kv::strToFloat(Edit7->text());
        s = kv::strToFloat(Edit8->text());
    } else {
        h = kv::strToFloat(Edit7->text());
        s = kv::strToFloat(Edit8->text());
        l.a = kv::strToFloat(Edit1->text());
        l.b = kv::strToFloat(Edit2->text());
        l.c = kv::strToFloat(Edit3->text());
        l.d = kv::strToFloat(Edit4->text());
        if (scheme == 3) {
            l.e = kv::strToFloat(Edit5->text());
            l.f = kv::strToFloat(Edit6->text());
        }
    }
    const auto outline = static_cast<grunt::Scheme>(scheme);
    switch (grunt::validate(outline, l, h)) {
    case grunt::Check::ZeroLengths:
        kv::messages().showMessage(kZeroLengths);
        return;
    case grunt::Check::BadLengths:
        kv::messages().showMessage(kBadLengths);
        return;
    case grunt::Check::GroundTooHigh:
        kv::messages().showMessage(kGroundTooHigh);
        return;
    case grunt::Check::Ok:
        break;
    }
    // The wall thickness is checked only after validate accepts the lengths and the height, so a
    // zero length is reported before a negative s.
    if (s < 0) {
        kv::messages().showMessage(kNegativeWalls);
        return;
    }
    const grunt::Zones z = grunt::floorZones(outline, l, h, s);
    // Walls thicker than the outline leaves room for give a zone of negative area
    // (or a rectangle with no floor inside), and so a meaningless resistance.
    const bool noInnerRectangle = outline == grunt::Scheme::Rectangle && (l.a - 2 * s <= 0 || l.b - 2 * s <= 0);
    // For example, a rectangle with a = 15 and s = 8 has 15 − 2·8 = −1 m inside, so
    // noInnerRectangle is true. The other outlines are judged only by the signs of their zones.
    if (noInnerRectangle || z.z1 < 0 || z.z2 < 0 || z.z3 < 0 || z.z4 < 0) {
        clearResults();
        kv::messages().showMessage(kWallsTooThick);
        return;
    }
    // floorResistance comes back empty when the weighted zone areas sum to zero. This happens, for
    // instance, when floorZones found no join case and returned all-zero zones.
    const std::optional<double> rf = grunt::floorResistance(z);
    if (!rf) {
        // Nothing to insert: an earlier result does not belong to these lengths.
        clearResults();
        kv::messages().showMessage(kNoZones);
        return;
    }
    // Figures are rounded by roundExt2 for display only; Edit19 is converted from the unrounded
    // Rf. With the defaults a = 15, b = 45 and h = s = 0, the zones are 240, 192, 160 and 99 m².
    // Their sum is 691, and Rf = 691 / 156.4, about 4.42, or about 3.80 in W units.
    Edit9->setText(kv::floatToStr(kv::roundExt2(z.z1)));
    Edit10->setText(kv::floatToStr(kv::roundExt2(z.z2)));
    Edit11->setText(kv::floatToStr(kv::roundExt2(z.z3)));
    Edit12->setText(kv::floatToStr(kv::roundExt2(z.z4)));
    Edit17->setText(kv::floatToStr(kv::roundExt2(z.sum())));
    Edit18->setText(kv::floatToStr(kv::roundExt2(*rf)));
    Edit19->setText(kv::floatToStr(kv::roundExt2(grunt::toWattResistance(*rf))));
    // The record is stored only after every result is shown. A later input change therefore clears
    // these results.
    rec_.record();
}

void TForm66::clearResults()
{
    for (kv::Edit* e : {Edit9, Edit10, Edit11, Edit12, Edit17, Edit18, Edit19})
        e->clear();
}

void TForm66::Button8Click()
{
    // An empty Rf box means no result is shown for the current inputs: input changes, failed zone
    // checks and every exit all empty it.
    if (Edit18->text().isEmpty()) {
        kv::messages().showMessage(kNoResult);
        return;
    }
    // A layer of conductivity 1 and thickness Rf has the resistance Rf; its name
    // keeps it out of the user's materials base.
    TForm5& constructions = program().form5();
    constructions.Edit1->setText(QStringLiteral("1"));
    constructions.Edit32->setText(Edit18->text());
    constructions.ComboBox3->setText(QStringLiteral("Расчет по грунту"));
    // The constructions window's Button2Click is called directly, as if its button had been
    // pressed, once its three boxes are filled.
    constructions.Button2Click();
    clearResults();
    close();
}

// This exit leaves without inserting. Like every other exit it empties the results, so the next
// opening has nothing to insert until a new calculation.
void TForm66::Button7Click()
{
    clearResults();
    close();
}

void TForm66::Button9Click()
{
    clearResults();
    close();
}

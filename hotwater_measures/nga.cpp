/*
 * Browses a pump catalog table one row at a time, with the series picture, the price and a
 * zoomable curve image, and selects pumps for a typed flow and head. The kind, type and material
 * controls write their choice into the program values and switch the table's filter on or off. A
 * selection first writes the N1 and N2 marks of every catalog row for the duty point in one
 * transaction, then lists the filtered rows under kind 8. The chosen pump goes to the cost window
 * only when the measure opened the catalog. rowState and restoreRow carry the filter, the pump
 * shown, the duty and the list choice as one semicolon-joined string.
 */
#include "hotwater_measures/nga.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/nga_calc.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/pending.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// Thrown as a ProgramError both by a selection whose flow is not above 0 and by showForMeasure
// before anything is shown.
const QString kBadDutyPoint = QStringLiteral("Ввод исходных параметров задан не корректно!");

// Every label here is 20 high; the label is returned so a caller can reshape it, as the hint below
// is.
kv::Label* addLabel(kv::Place place, const QString& name, const QString& text, int x, int y, int width)
{
    auto* l = new kv::Label(place, name, text);
    l->setBounds(x, y, width, 20);
    return l;
}

} // namespace

// The selection record is named after the window's task and its "Подобрать" button; the end of the
// constructor ties it to Edit1 and Edit2.
TForm81::TForm81()
    : kv::Form("Form81"), selection_(*this, QStringLiteral("Выбор насосов с электронным управлением"),
                                     QStringLiteral("Подобрать"))
{
    setCaption(QStringLiteral("Выбор насосов с электронным управлением "));
    setCentered(true);
    setClientSize(1040, 612);

    addLabel(this, "Label1", QStringLiteral("Наименование"), 12, 10, 280);
    DBEdit1 = new kv::DataEdit(this, "DBEdit1");
    DBEdit1->setBounds(12, 30, 280, 22);
    DBEdit1->setReadOnly(true);
    DBEdit1->bind(&DM->nga1, "Nam");
    addLabel(this, "Label2", QStringLiteral("Показать"), 12, 58, 280);
    ComboBox2 = new kv::ComboBox(this, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(12, 78, 280, 22);
    // The indexes matter elsewhere: 0 turns the filter off, 7 shows the steel price field, 8 runs
    // a selection from the typed duty.
    ComboBox2->setItems({QStringLiteral("все типы насосов"), QStringLiteral("одинарные все"),
                         QStringLiteral("одинарные MAGNA"), QStringLiteral("одинарные MAGNA3"),
                         QStringLiteral("сдвоенные все"), QStringLiteral("сдвоенные MAGNA"),
                         QStringLiteral("сдвоенные MAGNA3"), QStringLiteral("из нержавеющей стали"),
                         QStringLiteral("согласно критериям")});
    addLabel(this, "Label3", QStringLiteral("Перечень насосов"), 12, 106, 280);
    ComboBox3 = new kv::ComboBox(this, "ComboBox3", kv::ComboStyle::DropDownList);
    ComboBox3->setBounds(12, 126, 280, 22);
    addLabel(this, "Label4", QStringLiteral("Ориентировочная цена"), 12, 156, 186);
    DBEdit8 = new kv::DataEdit(this, "DBEdit8");
    DBEdit8->setBounds(202, 154, 90, 22);
    DBEdit8->setReadOnly(true);
    DBEdit8->bind(&DM->nga1, "Zn");
    // DBEdit9 lies exactly over DBEdit8, and only one of the two is visible at a time: Zn
    // normally, Znn for stainless steel. Button12Click hands over whichever one the material radio
    // stands for.
    DBEdit9 = new kv::DataEdit(this, "DBEdit9");
    DBEdit9->setBounds(202, 154, 90, 22);
    DBEdit9->setReadOnly(true);
    DBEdit9->bind(&DM->nga1, "Znn");
    DBEdit9->hide();
    Image1 = new kv::Image(this, "Image1");
    Image1->setBounds(28, 184, 249, 249);
    Image1->setStretch(true);

    GroupBox2 = new kv::GroupBox(this, "GroupBox2", QStringLiteral("Параметры для подбора"));
    GroupBox2->setBounds(12, 440, 280, 152);
    addLabel(GroupBox2, "Label5", QStringLiteral("Тип насоса"), 10, 22, 90);
    ComboBox1 = new kv::ComboBox(GroupBox2, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(104, 20, 164, 22);
    // Items 0 to 2 become pumpTypeFilter 1 to 3 in ComboBox1Change and takeSettings.
    ComboBox1->setItems({QStringLiteral("одинарный"), QStringLiteral("сдвоенный"), QStringLiteral("все типы")});
    ComboBox1->setItemIndex(0);
    RadioButton1 = new kv::RadioButton(GroupBox2, "RadioButton1", QStringLiteral("чугун"));
    RadioButton1->setBounds(10, 48, 80, 20);
    RadioButton1->setChecked(true);
    RadioButton2 = new kv::RadioButton(GroupBox2, "RadioButton2", QStringLiteral("нержавеющая сталь"));
    RadioButton2->setBounds(104, 48, 164, 20);
    addLabel(GroupBox2, "Label6", QStringLiteral("Расход, куб.м/ч"), 10, 76, 110);
    Edit1 = new kv::Edit(GroupBox2, "Edit1", QStringLiteral("0"));
    Edit1->setBounds(124, 74, 60, 22);
    addLabel(GroupBox2, "Label7", QStringLiteral("Напор, м"), 10, 102, 110);
    Edit2 = new kv::Edit(GroupBox2, "Edit2", QStringLiteral("0"));
    Edit2->setBounds(124, 100, 60, 22);
    Button4 = new kv::Button(GroupBox2, "Button4", QStringLiteral("Подобрать"));
    Button4->setBounds(190, 86, 80, 28);

    ScrollBox1 = new kv::ScrollBox(this, "ScrollBox1");
    ScrollBox1->setBounds(306, 10, 644, 484);
    DBImage1 = new kv::DataImage(ScrollBox1, "DBImage1");
    DBImage1->setBounds(0, 0, 640, 480);
    DBImage1->setStretch(true);
    DBImage1->bind(&DM->nga1, "P");
    addLabel(this, "Label8", QStringLiteral("Масштаб"), 958, 10, 76);
    TrackBar1 = new kv::TrackBar(this, "TrackBar1");
    TrackBar1->setVertical(true);
    // The position goes to nga::zoomGeometry together with the base size taken at the end of the
    // constructor, so the starting 100 stands with the picture's size at creation.
    TrackBar1->setRange(50, 200);
    TrackBar1->setFrequency(10);
    TrackBar1->setPosition(100);
    TrackBar1->setBounds(970, 32, 40, 462);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("назад"));
    Button1->setBounds(306, 510, 100, 30);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("вперед"));
    Button2->setBounds(414, 510, 100, 30);
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Все"));
    Button5->setBounds(522, 510, 60, 30);
    // Hidden, but its handler also runs when the selection goes out of date, returning the window
    // to the whole catalog.
    Button5->hide();
    Button12 = new kv::Button(this, "Button12", QStringLiteral("Выбор"));
    Button12->setBounds(742, 510, 100, 30);
    Button11 = new kv::Button(this, "Button11", QStringLiteral("Выход"));
    Button11->setBounds(850, 510, 100, 30);
    kv::Label* hint = addLabel(this, "Label9",
                               QStringLiteral("Колесо мыши или ползунок меняют масштаб рисунка; перетащите рисунок "
                                              "мышью, правая кнопка возвращает исходный размер"),
                               306, 550, 644);
    hint->setWordWrap(true);
    hint->setBounds(306, 550, 644, 44);

    // The hidden grid lists every catalog field, the marks N1 and N2 among them; a cell click only
    // reloads the series picture.
    DBGrid1 = new kv::DataGrid(this, "DBGrid1");
    DBGrid1->setDataSource(&DM->nga1);
    std::vector<kv::GridColumn> columns;
    for (const char* f : {"Nom", "Nam", "D", "N", "G1", "G2", "H1", "H2", "Zn", "Znn", "Znd", "A", "B", "V1", "V2",
                          "N1", "N2"})
        columns.push_back({QString::fromLatin1(f), QString::fromLatin1(f)});
    DBGrid1->setColumns(columns);
    DBGrid1->hide();

    setDefaultButton(Button12);
    setCancelButton(Button11);

    Button4->OnClick = [this] { Button4Click(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    ComboBox3->OnChange = [this] { ComboBox3Change(); };
    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    RadioButton1->OnClick = [this] { RadioButton1Click(); };
    RadioButton2->OnClick = [this] { RadioButton2Click(); };
    Button12->OnClick = [this] { Button12Click(); };
    Button11->OnClick = [this] { Button11Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    TrackBar1->OnChange = [this] { TrackBar1Change(); };
    DBImage1->OnContextPopup = [this] { DBImage1ContextPopup(); };
    // A click gives the scale slider the focus, so that the keys and the wheel named in the hint
    // reach it.
    DBImage1->OnClick = [this] { TrackBar1->setFocus(); };
    // A press starts a drag at the point pressed; the release ends it.
    DBImage1->OnMouseDown = [this](int x, int y) {
        dragging_ = true;
        dragX_ = x;
        dragY_ = y;
    };
    // The view moves against the mouse, by how far the pointer now is from the press point: a
    // pointer 10 pixels left of it moves the horizontal position 10 further on.
    DBImage1->OnMouseMove = [this](int x, int y) {
        if (!dragging_)
            return;
        ScrollBox1->setHorizontalPosition(ScrollBox1->horizontalPosition() + dragX_ - x);
        ScrollBox1->setVerticalPosition(ScrollBox1->verticalPosition() + dragY_ - y);
    };
    DBImage1->OnMouseUp = [this](int, int) { dragging_ = false; };
    DBGrid1->OnCellClick = [this] { loadSeriesPicture(); };

    // The window's start: the whole catalog from its first pump, cast iron, single
    // pumps; the zoom's base is the picture's size at creation.
    setKind(0);
    // The unfiltered catalog from its first row; the picture is only read when the window shows.
    DM->nga->setFiltered(false);
    DM->nga->first();
    refillNames();
    loadSeriesPicture(true);
    // Material 1 and type 1 match the checked cast-iron radio and ComboBox1's item 0 set above.
    pv().pumpMaterialFilter = 1;
    pv().pumpTypeFilter = 1;
    // Read once, before any zoom has resized the image; the zoom and the right-click reset both
    // start from it.
    baseWidth_ = DBImage1->bounds().width();
    baseHeight_ = DBImage1->bounds().height();
    ScrollBox1->setRange(baseWidth_, baseHeight_);

    selection_.watch(*Edit1);
    selection_.watch(*Edit2);
    // Lengths retyped after a selection drop its duty and go back to the whole catalog, so the
    // list never judges pumps against a duty no longer typed.
    selection_.onOutdated([this] {
        duty_.reset();
        Button5Click();
    });
}

TForm81::~TForm81() = default;

// The kind recorded is the index the combo reads back after the change, not the argument. The
// callers apply the filter themselves, through ComboBox2Change or setFiltered.
void TForm81::setKind(int item)
{
    ComboBox2->setItemIndex(item);
    pv().pumpKindFilter = ComboBox2->itemIndex();
}

// With whenShown the file is only read when the image is drawn, its format taken from its content.
// Otherwise it is loaded now, and a failed load clears the image before the error goes on, so no
// earlier series' picture stays. An empty table shows none.
void TForm81::loadSeriesPicture(bool whenShown)
{
    // A series without a picture of its own (or whose file is missing) shows none,
    // never the picture of the series shown before.
    const QString file = DM->nga->isEmpty() ? QString() : nga::seriesPictureFile(DM->ngaD->asInteger());
    const QString path = file.isEmpty() ? QString() : kv::resolveProgramPath(QStringLiteral("\\Bmp\\") + file);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        Image1->clear();
        return;
    }
    if (whenShown) {
        Image1->setPictureSource([path] {
            QImageReader reader(path);
            reader.setDecideFormatFromContent(true);
            return reader.read(); // a file that is no picture shows none
        });
        return;
    }
    try {
        Image1->loadFromFile(path);
    } catch (const ProgramError&) {
        Image1->clear();
        throw;
    }
}

// The current row's fields in the order nga::HeadLine takes them, with G2 ahead of G1.
nga::HeadLine TForm81::currentHeadLine()
{
    return {DM->ngaA->asFloat(), DM->ngaB->asFloat(), DM->ngaH1->asFloat(), DM->ngaH2->asFloat(),
            DM->ngaG2->asFloat(), DM->ngaG1->asFloat()};
}

// Walks the rows the filter lets through from the first, and leaves the cursor on the first row
// again. listedNames_ keeps the bare names index for index with the shown items, since
// ComboBox3Change looks pumps up by index. For a duty of 2 m³/h and 5 m under kind 0, an item
// reads "name — дает напор 5 м". An empty list selects -1.
void TForm81::refillNames()
{
    kv::Table& t = *DM->nga;
    QStringList names;
    QStringList items;
    t.first();
    for (; !t.eof(); t.next()) {
        const QString name = DM->ngaNam->asString();
        names << name;
        // After a selection, a list wider than the criteria (all the catalog) says of
        // each pump whether it gives the head at the flow shown below the list; the
        // criteria's own list holds only pumps that do.
        if (duty_ && ComboBox2->itemIndex() != 8)
            items << name
                         + (nga::givesDuty(currentHeadLine(), duty_->first, duty_->second)
                                ? QStringLiteral(" — дает напор %1 м")
                                : QStringLiteral(" — не дает напор %1 м"))
                               .arg(kv::floatToStr(duty_->second));
        else
            items << name;
    }
    t.first();
    listedNames_ = names;
    ComboBox3->setItems(items);
    ComboBox3->setItemIndex(items.isEmpty() ? -1 : 0);
}

// Only the flow is tested for being above 0; a head that reads as a number passes.
void TForm81::Button4Click()
{
    // The duty point is read and checked before any mark changes: a text that is not
    // a number, or a flow not above 0 (the oversize test divides by it), leaves the
    // marks and the list as they were.
    const double flow = kv::inputToFloat(kv::captionOf(*Edit1), Edit1->text(), kv::Quantity::Amount);
    const double head = kv::inputToFloat(kv::captionOf(*Edit2), Edit2->text(), kv::Quantity::Amount);
    if (!(flow > 0))
        throw ProgramError(kBadDutyPoint);
    // The duty is kept for the list's notes, the choice warning in Button12Click and rowState.
    duty_ = std::pair{flow, head};
    kv::Table& t = *DM->nga;
    // Kind 8 goes in before the filter is switched on and the list is made, so the list holds the
    // criteria's pumps without the gives or does-not-give notes.
    setKind(8);
    // markDuty leaves the filter off; it is switched back on only after every row has its marks.
    const std::vector<nga::CatalogPump> catalog = markDuty(flow, head);
    t.setFiltered(true);
    t.first();
    refillNames();
    loadSeriesPicture();
    selection_.record();
    // An empty list says why, and what would list a pump.
    if (t.isEmpty())
        kv::messages().showMessage(nothingFound(catalog, flow, head));
}

// The filter is turned off so that every row, not just the listed ones, gets the marks of this
// duty. All the edits are committed together at the end. The returned copy of each row's head
// line, D and both prices lets nothingFound say which wider criteria would list a pump.
std::vector<nga::CatalogPump> TForm81::markDuty(double flow, double head)
{
    kv::Table& t = *DM->nga;
    t.setFiltered(false);
    std::vector<nga::CatalogPump> catalog;
    kv::Transaction transaction(DM->database());
    for (t.first(); !t.eof(); t.next()) {
        const nga::HeadLine pump = currentHeadLine();
        catalog.push_back({pump, DM->ngaD->asInteger(), DM->ngaZn->asFloat(), DM->ngaZnn->asFloat()});
        const nga::Marks m = nga::dutyPointMarks(pump, flow, head);
        t.edit();
        DM->ngaN1->setInteger(m.n1);
        DM->ngaN2->setInteger(m.n2);
        t.post();
    }
    transaction.commit();
    return catalog;
}

// Any material other than 2 is treated as cast iron, and a type outside 1 to 3 is named as "все
// типы". With type 2 and material 1 the text reads "тип «сдвоенный», чугун". nga::widening chooses
// the one hint that follows.
QString TForm81::nothingFound(const std::vector<nga::CatalogPump>& catalog, double flow, double head) const
{
    const int material = pv().pumpMaterialFilter == 2 ? 2 : 1;
    const int type = pv().pumpTypeFilter;
    static const QString kTypes[3] = {QStringLiteral("одинарный"), QStringLiteral("сдвоенный"),
                                      QStringLiteral("все типы")};
    const QString materialName = material == 2 ? QStringLiteral("нержавеющая сталь") : QStringLiteral("чугун");
    QString text = QStringLiteral("Для расхода %1 м³/ч и напора %2 м в каталоге нет насоса, отвечающего критериям "
                                  "подбора (тип «%3», %4).")
                       .arg(kv::floatToStr(flow), kv::floatToStr(head), kTypes[type >= 1 && type <= 3 ? type - 1 : 2],
                            materialName);
    const QString byHand = QStringLiteral(" Насос можно выбрать вручную: «Показать» — «все типы насосов».");
    switch (nga::widening(catalog, flow, head, material, type)) {
    case nga::Widening::None:
        break;
    case nga::Widening::Type:
        text += QStringLiteral("\rПодходит насос другого типа: выберите «Тип насоса» — «все типы».");
        break;
    case nga::Widening::Material:
        text += QStringLiteral("\rПодходит насос из другого материала: выберите «%1».")
                    .arg(material == 2 ? QStringLiteral("чугун") : QStringLiteral("нержавеющая сталь"));
        break;
    case nga::Widening::ExcessHead:
        text += QStringLiteral("\rНасосы каталога дают этот расход с запасом напора более 2,5 м.") + byHand;
        break;
    case nga::Widening::Oversized:
        text += QStringLiteral("\rРасход мал для насосов каталога: рабочий диапазон каждого насоса, дающего этот "
                               "напор, больше расхода более чем в 4 раза.")
                + byHand;
        break;
    case nga::Widening::Nothing:
        text += QStringLiteral("\rНи один насос каталога не дает этот напор при этом расходе.") + byHand;
        break;
    }
    return text;
}

// Any kind above 0 turns the filter on; which pumps pass is decided from the settings in the
// program values. Item 8 runs a whole selection from the typed duty, which may throw before the
// list below is made. Item 7 switches the price shown to the steel one.
void TForm81::ComboBox2Change()
{
    pv().pumpKindFilter = ComboBox2->itemIndex();
    DBEdit8->show();
    DBEdit9->hide();
    const int item = ComboBox2->itemIndex();
    kv::Table& t = *DM->nga;
    t.setFiltered(item > 0);
    t.refresh();
    if (item == 8)
        Button4Click();
    if (item == 7) {
        DBEdit9->show();
        DBEdit8->hide();
    }
    t.first();
    refillNames();
    loadSeriesPicture();
}

// The pump is looked up by the list's index in listedNames_, not by the shown text, which may
// carry a note about the head.
void TForm81::ComboBox3Change()
{
    // The whole name: one pump's name may begin another's.
    const QString name = listedNames_.value(ComboBox3->itemIndex());
    if (!name.isEmpty())
        DM->nga->locate("nam", {name}, false);
    loadSeriesPicture();
}

// Moves the table's cursor and the picture only; the list's choice stays where it was.
void TForm81::Button1Click()
{
    DM->nga->prior();
    loadSeriesPicture();
}

void TForm81::Button2Click()
{
    DM->nga->next();
    loadSeriesPicture();
}

// Single pumps select kind 1; twin pumps kind 4 and cast iron; all types kind 0 and cast iron. The
// type filter is written after the list has been refilled.
void TForm81::ComboBox1Change()
{
    const int item = ComboBox1->itemIndex();
    if (item == 0) {
        setKind(1);
    } else if (item == 1) {
        setKind(4);
        RadioButton1->setChecked(true);
    } else if (item == 2) {
        setKind(0);
        RadioButton1->setChecked(true);
    }
    ComboBox2Change();
    if (item >= 0 && item <= 2)
        pv().pumpTypeFilter = item + 1;
}

void TForm81::RadioButton1Click()
{
    // The cast-iron price field is shown whenever the radio is clicked.
    DBEdit8->show();
    DBEdit9->hide();
    if (RadioButton1->checked())
        pv().pumpMaterialFilter = 1;
}

// Stainless steel goes with single pumps of kind 7 only, and shows the Znn price field.
void TForm81::RadioButton2Click()
{
    ComboBox1->setItemIndex(0);
    setKind(7);
    ComboBox2Change();
    DBEdit9->show();
    DBEdit8->hide();
    if (RadioButton2->checked())
        pv().pumpMaterialFilter = 2;
}

// An empty list has no current row to hand over.
void TForm81::Button12Click()
{
    if (DM->nga->isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Насос не выбран"));
        return;
    }
    // A pump that does not give the duty of the selection is taken only when the user
    // says so, told why it does not.
    if (duty_) {
        // Declining the question leaves the picture file and the cost window untouched.
        const auto [flow, head] = *duty_;
        const nga::HeadLine line = currentHeadLine();
        if (!nga::givesDuty(line, flow, head)) {
            const QString why = nga::shortfall(line, flow, head);
            const QString question =
                QStringLiteral("Насос %1 не обеспечивает напор %2 м при расходе %3 м³/ч: %4.\rВыбрать его все же?")
                    .arg(DM->ngaNam->asString(), kv::floatToStr(head), kv::floatToStr(flow), why);
            if (kv::messages().ask(question, kv::Answer::Yes | kv::Answer::No) != kv::Answer::Yes)
                return;
        }
    }
    // The picture first: when it cannot be written, the cost sheet keeps its pump.
    DBImage1->saveToFile(kv::resolveProgramPath(QStringLiteral("\\Doc\\nga.bmp")));
    // Opened by the measure, the catalog chooses for it (for its object: the window of
    // an object not selected acts for nothing); browsed as a tool, for no measure.
    if (forMeasure_)
        program().form82().takePump(DM->ngaNom->asInteger(), DBEdit1->text(),
                                    RadioButton2->checked() ? DBEdit9->text() : DBEdit8->text());
    // The tool's choice ends with the window closing, handed over or not.
    close();
}

// The flow is checked before the window shows or changes anything. Then the selection runs with
// the measure's own flow and head. A held pump of 0 or less, or one the duty's list lacks, leaves
// the first listed pump shown.
void TForm81::showForMeasure(const QString& flow, const QString& head, int heldPump)
{
    if (!(kv::inputToFloat(kv::captionOf(*Edit1), flow, kv::Quantity::Amount) > 0))
        throw ProgramError(kBadDutyPoint);
    // Shown in the measure's user action: the catalog takes its object, and that
    // object's settings select its pump.
    forMeasure_ = true;
    show();
    program().typedValuesFollowOwner(*this);
    Edit1->setText(flow);
    Edit2->setText(head);
    Button4Click();
    // The measure's own pump, where the duty lists it: the list names it too.
    if (const int item = heldPump > 0 ? locatePump(heldPump) : -1; item >= 0) {
        ComboBox3->setItemIndex(item);
        loadSeriesPicture();
    }
}

// The empty owner scope lasts until the function returns, so the window is shown and its typed
// values are matched with no owner.
void TForm81::showAsTool()
{
    // A catalog still open for an object's measure goes on as the tool.
    forMeasure_ = false;
    const kv::OwnerScope none{QString(), QString()};
    show();
    program().typedValuesFollowOwner(*this);
}

// Counts the rows as the filter lets them through, so the count is the row's index in ComboBox3: a
// match on the third row gives 2 and leaves the cursor on it. With no match the cursor goes back
// to the first row and -1 comes back.
int TForm81::locatePump(int nom)
{
    kv::Table& t = *DM->nga;
    int item = 0;
    for (t.first(); !t.eof(); t.next(), ++item)
        if (DM->ngaNom->asInteger() == nom)
            return item;
    t.first();
    return -1;
}

// Six fields in order: filter flag, Nom of the current row (0 when empty), flow and head or empty
// without a duty, steel price flag, list index, e.g. "1;12;2.5;6;0;3". The doubles are written
// with 17 significant digits so that reading them back gives the same duty.
QString TForm81::rowState() const
{
    kv::Table& t = *DM->nga;
    const auto number = [](double v) { return QString::number(v, 'g', 17); };
    return QStringList{t.filtered() ? QStringLiteral("1") : QStringLiteral("0"),
                       QString::number(t.isEmpty() ? 0 : DM->ngaNom->asInteger()),
                       duty_ ? number(duty_->first) : QString(), duty_ ? number(duty_->second) : QString(),
                       DBEdit9->visible() ? QStringLiteral("1") : QStringLiteral("0"),
                       QString::number(ComboBox3->itemIndex())}
        .join(u';');
}

// A missing part reads as empty, and so means no filter, no duty and list index 0.
void TForm81::restoreRow(const QString& state)
{
    // The settings were put back into the controls first: the filter reads them.
    takeSettings();
    const QStringList parts = state.split(u';');
    duty_.reset();
    if (!parts.value(2).isEmpty())
        duty_ = std::pair{parts.value(2).toDouble(), parts.value(3).toDouble()};
    // The marks in the table are those of the last selection, whoever made it: the
    // list of this one's criteria is made from its own duty again.
    if (duty_ && ComboBox2->itemIndex() == 8)
        markDuty(duty_->first, duty_->second);
    DM->nga->setFiltered(parts.value(0) == QStringLiteral("1"));
    refillNames();
    // The pump shown and the list's choice as they were left ("назад" and "вперед" move
    // the pump, not the list).
    locatePump(parts.value(1).toInt());
    const int item = parts.value(5).toInt();
    // An index outside the list falls back to the first name, or to -1 when the list is empty: 5
    // with three names selects 0.
    ComboBox3->setItemIndex(item >= 0 && item < listedNames_.size() ? item : (listedNames_.isEmpty() ? -1 : 0));
    loadSeriesPicture(true); // a picture that cannot be read shows none, never stops the put-back
    const bool steelPrice = parts.value(4) == QStringLiteral("1");
    DBEdit9->setVisible(steelPrice);
    DBEdit8->setVisible(!steelPrice);
    // The duty typed is the one selected for, as it was when this one left it.
    if (duty_)
        selection_.record();
    else
        selection_.forget();
}

// An unselected type combo (index -1) counts as type 1, as in the window's start.
void TForm81::takeSettings()
{
    ProgramValues& v = pv();
    v.pumpKindFilter = ComboBox2->itemIndex();
    v.pumpMaterialFilter = RadioButton2->checked() ? 2 : 1;
    const int type = ComboBox1->itemIndex();
    v.pumpTypeFilter = type >= 0 && type <= 2 ? type + 1 : 1;
}

void TForm81::Button11Click()
{
    close();
}

// Back to the whole catalog. A duty still held makes the list say of each pump whether it gives
// the head; the outdated-selection handler drops the duty before calling this.
void TForm81::Button5Click()
{
    setKind(0);
    DM->nga->setFiltered(false);
    refillNames();
    loadSeriesPicture();
}

// The scroll range follows the image's new size, so the whole zoomed picture can be scrolled to.
void TForm81::TrackBar1Change()
{
    const nga::ZoomGeometry g = nga::zoomGeometry(baseWidth_, baseHeight_, TrackBar1->position());
    DBImage1->setBounds(g.left, g.top, g.width, g.height);
    ScrollBox1->setRange(g.width, g.height);
}

// Right-click goes back to the base size at the origin, whatever the slider's position.
void TForm81::DBImage1ContextPopup()
{
    DBImage1->setBounds(0, 0, baseWidth_, baseHeight_);
    ScrollBox1->setRange(baseWidth_, baseHeight_);
}

/*
 * Drives the plate exchanger window. It reads the duty typed into the fields and checks it. It
 * then positions the catalog table maint on the chosen exchanger and hands that row's constants,
 * with the water table plo, to the pto calculations, and writes the rounded figures back into the
 * result fields. In single mode, Button1 rates one model, channel and plate count, and Button17
 * searches for the plate count. In selection mode, Button4, Button19 and Button20 rate every maint
 * row, store the accepted ones in dto and let ComboBox4 and ComboBox5 browse them. rec_ ties the
 * shown results to their inputs, and keep and putBack save and restore the window and dto around
 * callers that use RatePlateExchanger and SelectPlateExchangers.
 */
#include "equipment/pto.h"

#include "data/dm.h"
#include "equipment/pto_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/pending.h"

namespace {

// Shown when Button1 is pressed while the plate count field is empty or hidden, as it is after
// Button17 or in selection mode; Button18 shows it again.
const QString kResetForPlates =
    QStringLiteral("Необходимо нажать кнопку \"Сброс\" и указать количество пластин выбранного теплообменника");
// Shown when Button17 is pressed while the model list is hidden, that is in selection mode.
const QString kResetForModel =
    QStringLiteral("Необходимо нажать кнопку \"Сброс\" и указать тип теплообменника и канала");

// Creates a label on place and sets its bounds; the height is 18 unless given.
kv::Label* label(kv::Place place, const QString& name, const QString& caption, int x, int y, int w, int h = 18)
{
    auto* l = new kv::Label(place, name, caption);
    l->setBounds(x, y, w, h);
    return l;
}

// Creates an edit of fixed height 22; readOnly is true for the result fields and false for the
// inputs.
kv::Edit* edit(kv::Place place, const QString& name, const QString& text, int x, int y, int w, bool readOnly)
{
    auto* e = new kv::Edit(place, name, text);
    e->setBounds(x, y, w, 22);
    e->setReadOnly(readOnly);
    return e;
}

// The channel types of a model, by its position in the model list.
QStringList channelTypes(int modelIndex)
{
    // The index must follow the order of modelNames. Indexes 0 and 1 offer only TL, index 4 offers
    // TK and TL, and indexes 2, 3 and 5 to 7 offer all three.
    if (modelIndex == 0 || modelIndex == 1)
        return {QStringLiteral("TL")};
    if (modelIndex == 4)
        return {QStringLiteral("TK"), QStringLiteral("TL")};
    return {QStringLiteral("TK"), QStringLiteral("TM"), QStringLiteral("TL")};
}

} // namespace

// The constants of the maint row the table stands on, without factor and thickness.
pto::PlateModel pto::currentPlateModel()
{
    // Each constant comes from the current maint row, so the caller must position maint first. The
    // caller then sets c and delta, either from the model index or from the row's nom.
    pto::PlateModel m;
    m.fpl = DM->maintFpl->asFloat();
    m.a = DM->maintA->asFloat();
    m.p = DM->maintP->asFloat();
    m.s = DM->maintS->asFloat();
    m.k = DM->maintK->asFloat();
    m.kf = DM->maintKf->asFloat();
    m.de = DM->maintDe->asFloat();
    m.fe = DM->maintFe->asFloat();
    m.conductivity = DM->maintT->asFloat();
    return m;
}

// Copies every plo row in table order, which waterPropertiesAt needs to rise in temperature, then
// puts plo back on its first row.
std::vector<pto::WaterRow> pto::waterTable()
{
    std::vector<pto::WaterRow> rows;
    kv::Table& t = *DM->plo;
    for (t.first(); !t.eof(); t.next())
        rows.push_back({DM->ploT->asFloat(), DM->ploR->asFloat(), DM->ploC->asFloat(), DM->ploL->asFloat(),
                        DM->ploV->asFloat(), DM->ploP->asFloat()});
    t.first();
    return rows;
}

// Builds the window in code: inputs in GroupBox1, results in GroupBox2 and buttons along the
// bottom, then the key filters, handlers and watched inputs. The single-mode and selection-mode
// controls share positions, so the constructor ends in setSingleMode to show only one set.
TForm69::TForm69()
    : kv::Form("Form69"), rec_(*this, QStringLiteral("Расчет и выбор пластинчатых теплообменников"), QStringLiteral("Расчет теплообменника"))
{
    setCaption(QStringLiteral("Расчет и выбор пластинчатых теплообменников"));
    setCentered(true);
    setClientSize(840, 420);
    setCloseIcon(false);

    GroupBox1 = new kv::GroupBox(this, "GroupBox1", QStringLiteral("Исходные данные"));
    GroupBox1->setBounds(8, 8, 440, 350);
    Label1 = label(GroupBox1, "Label1", QStringLiteral("Греющая среда: температура на входе, °C"), 10, 26, 330);
    Edit1 = edit(GroupBox1, "Edit1", QStringLiteral("95"), 350, 24, 72, false);
    Label2 = label(GroupBox1, "Label2", QStringLiteral("Греющая среда: температура на выходе, °C"), 10, 54, 330);
    Edit2 = edit(GroupBox1, "Edit2", QStringLiteral("70"), 350, 52, 72, false);
    Label3 = label(GroupBox1, "Label3", QStringLiteral("Нагреваемая среда: температура на входе, °C"), 10, 82, 330);
    Edit4 = edit(GroupBox1, "Edit4", QStringLiteral("5"), 350, 80, 72, false);
    Label4 = label(GroupBox1, "Label4", QStringLiteral("Нагреваемая среда: температура на выходе, °C"), 10, 110, 330);
    Edit3 = edit(GroupBox1, "Edit3", QStringLiteral("55"), 350, 108, 72, false);
    Label5 = label(GroupBox1, "Label5", QStringLiteral("Мощность"), 10, 138, 150);
    // The default power is typed with a comma, as the decimal key filters expect.
    Edit5 = edit(GroupBox1, "Edit5", QStringLiteral("0,1"), 250, 136, 90, false);
    // Index 0 is Gcal/h and index 1 is MW; readDuty converts by this index.
    ComboBox2 = new kv::ComboBox(GroupBox1, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(346, 136, 82, 22);
    ComboBox2->setItems({QStringLiteral("Гкал/ч"), QStringLiteral("МВт")});
    ComboBox2->setItemIndex(0);

    Label6 = label(GroupBox1, "Label6", QStringLiteral("Тип ТО"), 10, 176, 120);
    ComboBox1 = new kv::ComboBox(GroupBox1, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(250, 174, 178, 22);
    ComboBox1->setItems(modelNames());
    ComboBox1->setItemIndex(0);
    Label7 = label(GroupBox1, "Label7", QStringLiteral("Тип канала"), 10, 204, 120);
    ComboBox3 = new kv::ComboBox(GroupBox1, "ComboBox3", kv::ComboStyle::DropDownList);
    ComboBox3->setBounds(250, 202, 178, 22);
    // Filled for model index 0 to match ComboBox1's initial choice; ComboBox1Change refills it for
    // any other model.
    ComboBox3->setItems(channelTypes(0));
    ComboBox3->setItemIndex(0);
    Label8 = label(GroupBox1, "Label8", QStringLiteral("Кол-во пластин"), 10, 232, 120);
    Edit6 = edit(GroupBox1, "Edit6", QStringLiteral("11"), 250, 230, 72, false);

    // The selection controls lie over the single-mode rows at the same places, and setSingleMode
    // hides them.
    Label22 = label(GroupBox1, "Label22", QStringLiteral("Подбор теплообменников для исходных данных"), 10, 172, 380);
    Label22->setBold(true);
    Label20 = label(GroupBox1, "Label20", QStringLiteral("Тип ТО"), 10, 204, 120);
    ComboBox4 = new kv::ComboBox(GroupBox1, "ComboBox4", kv::ComboStyle::DropDownList);
    ComboBox4->setBounds(250, 202, 178, 22);
    Label21 = label(GroupBox1, "Label21", QStringLiteral("Тип канала"), 10, 232, 120);
    ComboBox5 = new kv::ComboBox(GroupBox1, "ComboBox5", kv::ComboStyle::DropDownList);
    ComboBox5->setBounds(250, 230, 178, 22);

    Label9 = label(GroupBox1, "Label9", QStringLiteral("Эффективность теплообменника"), 10, 272, 235);
    Edit26 = edit(GroupBox1, "Edit26", QStringLiteral("100"), 250, 270, 72, false);
    Label10 = label(GroupBox1, "Label10", QStringLiteral("%"), 328, 272, 30);

    GroupBox2 = new kv::GroupBox(this, "GroupBox2", QStringLiteral("Расчетные данные"));
    GroupBox2->setBounds(456, 8, 376, 350);
    Label11 = label(GroupBox2, "Label11", QStringLiteral("Гр. т/н"), 200, 22, 80);
    Label12 = label(GroupBox2, "Label12", QStringLiteral("Нагр. т/н"), 288, 22, 80);
    Label13 = label(GroupBox2, "Label13", QStringLiteral("Расход, т/ч"), 10, 44, 180);
    Edit7 = edit(GroupBox2, "Edit7", QString(), 200, 42, 80, true);
    Edit8 = edit(GroupBox2, "Edit8", QString(), 288, 42, 80, true);
    Label14 = label(GroupBox2, "Label14", QStringLiteral("Скорость, м/с"), 10, 72, 180);
    Edit9 = edit(GroupBox2, "Edit9", QString(), 200, 70, 80, true);
    Edit10 = edit(GroupBox2, "Edit10", QString(), 288, 70, 80, true);
    Label15 = label(GroupBox2, "Label15", QStringLiteral("Резерв мощности, %"), 10, 104, 180);
    Edit11 = edit(GroupBox2, "Edit11", QString(), 288, 102, 80, true);
    Label16 = label(GroupBox2, "Label16", QStringLiteral("Коэф-т теплопередачи, ккал/(м2 ч С)"), 10, 132, 270);
    Edit12 = edit(GroupBox2, "Edit12", QString(), 288, 130, 80, true);
    Label17 = label(GroupBox2, "Label17", QStringLiteral("Кол-во пластин"), 10, 160, 180);
    Edit13 = edit(GroupBox2, "Edit13", QString(), 288, 158, 80, true);
    Label18 = label(GroupBox2, "Label18", QStringLiteral("Площадь теплообменника, м2"), 10, 188, 220);
    Edit27 = edit(GroupBox2, "Edit27", QString(), 288, 186, 80, true);
    Label19 = label(GroupBox2, "Label19", QStringLiteral("Размеры теплообменника"), 10, 224, 220);
    Label19->setBold(true);
    Label23 = label(GroupBox2, "Label23", QStringLiteral("ширина, мм:"), 10, 248, 200);
    Label26 = label(GroupBox2, "Label26", QString(), 288, 248, 80);
    Label24 = label(GroupBox2, "Label24", QStringLiteral("высота, мм:"), 10, 272, 200);
    Label28 = label(GroupBox2, "Label28", QString(), 288, 272, 80);
    Label25 = label(GroupBox2, "Label25", QStringLiteral("Максимальное кол-во пластин:"), 10, 296, 220);
    Label29 = label(GroupBox2, "Label29", QString(), 288, 296, 80);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Расчет теплообменника"));
    Button1->setBounds(8, 370, 170, 30);
    Button17 = new kv::Button(this, "Button17", QStringLiteral("Расчет кол-во пластин"));
    Button17->setBounds(186, 370, 170, 30);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Подбор теплообменников"));
    Button4->setBounds(364, 370, 180, 30);
    Button18 = new kv::Button(this, "Button18", QStringLiteral("Сброс"));
    Button18->setBounds(552, 370, 110, 30);
    Button16 = new kv::Button(this, "Button16", QStringLiteral("Выход"));
    Button16->setBounds(722, 370, 110, 30);
    // Hidden, so the selections behind Button19 and Button20 run only when called;
    // SelectPlateExchangers calls Button19Click.
    Button19 = new kv::Button(this, "Button19", QStringLiteral("ПТ2"));
    Button19->setBounds(552, 400, 50, 20);
    Button19->hide();
    Button20 = new kv::Button(this, "Button20", QStringLiteral("ПТ1"));
    Button20->setBounds(610, 400, 50, 20);
    Button20->hide();

    // One query on the data module's database, reused by distinctDto to list the models and
    // channels held in dto.
    Query1 = std::make_unique<kv::Query>(DM->database());

    // The duty is typed (the closed hot-water scheme writes it before each of its
    // calls): digits, Backspace and one comma; Enter goes down the inputs.
    kv::installNumericFilter(*Edit1, kv::decimalKeys(Edit2));
    kv::installNumericFilter(*Edit2, kv::decimalKeys(Edit4));
    kv::installNumericFilter(*Edit4, kv::decimalKeys(Edit3));
    kv::installNumericFilter(*Edit3, kv::decimalKeys(Edit5));
    // Enter in the power field moves to the plate count while it is shown, and to the efficiency
    // otherwise. Edit6 is hidden in selection mode and after a plate-count search.
    Edit5->OnKeyPress = [this](QChar& key) {
        kv::filterNumericKey(*Edit5, key, kv::decimalKeys(Edit6->visible() ? Edit6 : Edit26));
    };

    // ComboBox3 has no handler: the channel is read only when a calculation locates the maint row.
    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox4->OnChange = [this] { ComboBox4Change(); };
    ComboBox5->OnChange = [this] { ComboBox5Change(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button17->OnClick = [this] { Button17Click(); };
    Button18->OnClick = [this] { Button18Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button19->OnClick = [this] { Button19Click(); };
    Button20->OnClick = [this] { Button20Click(); };
    Button16->OnClick = [this] { Button16Click(); };

    // The results belong to the duty, the exchanger and the efficiency they were
    // calculated for; the candidates listed by a selection to its duty.
    for (kv::Edit* e : {Edit1, Edit2, Edit4, Edit3, Edit5, Edit6, Edit26})
        rec_.watch(*e);
    // ComboBox2 has no label of its own, so its caption for the record is given here; the model
    // and channel lists take their labels' captions.
    rec_.watch(*ComboBox2, QStringLiteral("Мощность, единица"));
    rec_.watch(*ComboBox1, Label6->caption());
    rec_.watch(*ComboBox3, Label7->caption());
    // A changed watched input empties the results. In selection mode it also empties both
    // candidate lists, so a candidate of an earlier duty cannot be picked; dto keeps its rows
    // until the next selection.
    rec_.onOutdated([this] {
        clearResults();
        if (ComboBox4->visible()) {
            ComboBox4->setItems({});
            ComboBox5->setItems({});
        }
    });

    setSingleMode();
}

TForm69::~TForm69() = default;

// Built once on first call; its order is the model index used by channelTypes,
// correctionByModelIndex and thicknessByModelIndex.
const QStringList& TForm69::modelNames()
{
    // The first three names carry a no-break space, as the catalog's rows do.
    static const QStringList names = {
        QStringLiteral("НН\u00A0№04"), QStringLiteral("НН\u00A0№08"), QStringLiteral("НН\u00A0№07"),
        QStringLiteral("НН №14"),      QStringLiteral("НН №20"),      QStringLiteral("НН №19"),
        QStringLiteral("НН №21"),      QStringLiteral("НН №22"),
    };
    return names;
}

// Shows the model, channel and plate count controls and hides the selection ones. Button1 and
// Button17 tell the modes apart by whether Edit6 and ComboBox1 are visible.
void TForm69::setSingleMode()
{
    for (kv::Control* c : std::initializer_list<kv::Control*>{Label6, Label7, ComboBox1, ComboBox3, Label8, Edit6})
        c->show();
    for (kv::Control* c : std::initializer_list<kv::Control*>{Label20, Label21, Label22, ComboBox4, ComboBox5})
        c->hide();
}

// The reverse of setSingleMode, used once a selection has refilled dto.
void TForm69::setSelectionMode()
{
    for (kv::Control* c : std::initializer_list<kv::Control*>{Label6, Label7, Label8, ComboBox1, ComboBox3, Edit6})
        c->hide();
    for (kv::Control* c : std::initializer_list<kv::Control*>{Label20, Label21, Label22, ComboBox4, ComboBox5})
        c->show();
}

// Empties the eight result fields; the dimension labels are cleared separately where needed.
void TForm69::clearResults()
{
    for (kv::Edit* e : {Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit27})
        e->clear();
}

// Checks only the four temperatures and the power for empty text; readDuty deals with a text that
// is no number. The first empty field stops the check with one message.
bool TForm69::inputsPresent()
{
    for (kv::Edit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) {
        // The field left empty is named, as a refused value is.
        if (e->text().isEmpty()) {
            kv::messages().showMessage(kv::emptyInputRefusal(kv::captionOf(*e)));
            return false;
        }
    }
    return true;
}

namespace {

// A typed field read through the checked conversion: a text that is no number, or a
// value no duty can have ("-inf", "1e400"), stops the handler naming the field.
double typed(const kv::Edit& e, kv::Quantity q)
{
    return kv::inputToFloat(kv::captionOf(e), e.text(), q);
}

// The duty typed into the window, converted to Gcal/h; a field refused by the
// checked conversion stops the handler naming it. Nothing when the duty as a whole
// is refused (the message has been shown).
std::optional<pto::Duty> readDuty(const TForm69& f)
{
    // Every field is converted first, so a field that is no number is refused by name before
    // dutyRefusal compares fields with each other.
    pto::Duty d;
    d.t1in = typed(*f.Edit1, kv::Quantity::Temperature);
    d.t1out = typed(*f.Edit2, kv::Quantity::Temperature);
    d.t2in = typed(*f.Edit4, kv::Quantity::Temperature);
    d.t2out = typed(*f.Edit3, kv::Quantity::Temperature);
    // The power is converted to Gcal/h here, so every later step works in one unit: 2 MW becomes
    // 1.72.
    d.q = pto::powerInGcal(typed(*f.Edit5, kv::Quantity::Amount), f.ComboBox2->itemIndex() == 1);
    d.efficiency = typed(*f.Edit26, kv::Quantity::Amount);
    // The captions let dutyRefusal name the fields as the user sees them.
    pto::DutyCaptions captions;
    captions.t1in = kv::captionOf(*f.Edit1);
    captions.t1out = kv::captionOf(*f.Edit2);
    captions.t2in = kv::captionOf(*f.Edit4);
    captions.t2out = kv::captionOf(*f.Edit3);
    captions.power = kv::captionOf(*f.Edit5);
    captions.efficiency = kv::captionOf(*f.Edit26);
    const QString refusal = pto::dutyRefusal(d, captions);
    if (!refusal.isEmpty()) {
        kv::messages().showMessage(refusal);
        return std::nullopt;
    }
    return d;
}

// Positions maint on the model and channel chosen; a pair the catalog lacks is
// said and nothing is rated, rather than rating whatever row the table stood on.
bool locateChosenRow(const TForm69& f)
{
    // Both columns must match. A channel offered by channelTypes but missing from the catalog for
    // that model ends here.
    if (DM->maint->locate("nam;tip", {f.ComboBox1->text(), f.ComboBox3->text()}))
        return true;
    kv::messages().showMessage(QStringLiteral("В каталоге теплообменников нет модели ") + f.ComboBox1->text()
                               + QStringLiteral(" с типом канала ") + f.ComboBox3->text());
    return false;
}

// Must follow locateChosenRow, because both the constants and recNo come from the row maint stands
// on. A recNo of 13 forces the factor to 0.1 whatever the model.
pto::PlateModel chosenPlateModel(const TForm69& f)
{
    pto::PlateModel m = pto::currentPlateModel();
    const int model = f.ComboBox1->itemIndex();
    m.c = pto::correctionByModelIndex(model, DM->maint->recNo());
    m.delta = pto::thicknessByModelIndex(model);
    return m;
}

// Uses the rounding that the selection also stores in dto: one place for the reserve, three for
// flows and speeds, none for the coefficient. The area counts n − 2 plates of the current maint
// row, so 11 plates give 9 × fpl.
void showRating(TForm69& f, int n, const pto::Rating& r)
{
    f.Edit11->setText(kv::floatToStr(kv::roundExt1(r.reserve)));
    f.Edit7->setText(kv::floatToStr(kv::roundExt3(r.g1)));
    f.Edit8->setText(kv::floatToStr(kv::roundExt3(r.g2)));
    f.Edit9->setText(kv::floatToStr(kv::roundExt3(r.w1)));
    f.Edit10->setText(kv::floatToStr(kv::roundExt3(r.w2)));
    f.Edit12->setText(kv::floatToStr(kv::roundExt(r.k, 0)));
    f.Edit13->setText(kv::intToStr(n));
    f.Edit27->setText(kv::floatToStr(DM->maintFpl->asFloat() * (n - 2)));
}

} // namespace

// Shows the width, height and largest plate count of whatever row maint stands on.
void TForm69::showMaintDimensions()
{
    Label26->setCaption(DM->maintDl->asString());
    Label28->setCaption(DM->maintVs->asString());
    Label29->setCaption(DM->maintMpl->asString());
}

void TForm69::ComboBox1Change()
{
    // The channel list is rebuilt for the new model and its first entry chosen, so ComboBox3 never
    // offers a channel of the previous model.
    ComboBox3->setItems(channelTypes(ComboBox1->itemIndex()));
    ComboBox3->setItemIndex(0);
    // Only the name is matched, so the dimensions come from the model's first maint row whatever
    // channel is chosen later. Without a matching row, the labels are emptied.
    if (DM->maint->locate("nam", {ComboBox1->text()})) {
        showMaintDimensions();
    } else {
        Label26->setCaption(QString());
        Label28->setCaption(QString());
        Label29->setCaption(QString());
    }
}

void TForm69::Button1Click()
{
    if (!inputsPresent())
        return;
    // The plate count must be visible as well as filled; after Button17 or a selection it is
    // hidden and may hold an old value.
    if (Edit6->text().isEmpty() || !Edit6->visible()) {
        kv::messages().showMessage(kResetForPlates);
        return;
    }
    const std::optional<pto::Duty> duty = readDuty(*this);
    if (!duty)
        return;
    // Rejected below 3, because n = 2 gives the heating side no channel and no area, and its speed
    // would divide by zero.
    const int n = kv::inputToCount(kv::captionOf(*Edit6), Edit6->text());
    if (n < 3) {
        kv::messages().showMessage(QStringLiteral("Количество пластин должно быть не меньше 3"));
        return;
    }
    // The row is located after every input is read, so a refused input leaves maint where it
    // stood.
    if (!locateChosenRow(*this))
        return;
    // The calculation throws for a temperature outside the water table or a non-finite figure;
    // showRating is then not reached and the fields keep their text.
    const pto::Rating r = pto::plateExchangerRating(chosenPlateModel(*this), *duty, n, pto::waterTable());
    showRating(*this, n, r);
    showMaintDimensions();
    // Recording last marks the shown results as belonging to the inputs as they now stand.
    rec_.record();
}

void TForm69::Button17Click()
{
    // Allowed only in single mode, where the model and channel lists are shown.
    if (!ComboBox1->visible()) {
        kv::messages().showMessage(kResetForModel);
        return;
    }
    if (!inputsPresent())
        return;
    const std::optional<pto::Duty> duty = readDuty(*this);
    if (!duty)
        return;
    if (!locateChosenRow(*this))
        return;
    // The plate count and the selection controls are hidden, so Edit13 holds the only count shown
    // and Button1 asks for a reset before rating again.
    for (kv::Control* c :
         std::initializer_list<kv::Control*>{Edit6, Label8, Label20, Label21, Label22, ComboBox4, ComboBox5})
        c->hide();
    const std::optional<pto::PlateSearch> found =
        pto::plateCountSearch(chosenPlateModel(*this), *duty, pto::waterTable());
    // No count from 11 up to kPlateSearchBound reaches the power, so the old results are emptied
    // and forgotten and none stands beside the new inputs.
    if (!found) {
        clearResults();
        rec_.forget();
        kv::messages().showMessage(QStringLiteral("Мощность не достигается при количестве пластин до ")
                                   + kv::intToStr(pto::kPlateSearchBound)
                                   + QStringLiteral(": выберите другой теплообменник"));
        return;
    }
    showRating(*this, found->n, found->rating);
    showMaintDimensions();
    rec_.record();
}

void TForm69::Button18Click()
{
    // Returns to single mode with no result standing; the inputs keep their text.
    clearResults();
    rec_.forget();
    setSingleMode();
}

void TForm69::Button16Click()
{
    close();
}

// The ordinary selection: plates for the duty's power, with area and dimensions shown for the
// candidate.
void TForm69::Button4Click()
{
    select(1.0, true);
}

// Selection for three times the power, without area; SelectPlateExchangers reaches it when
// threeTimesPower is set.
void TForm69::Button19Click()
{
    select(3.0, false);
}

// Selection for the power without area; its button stays hidden.
void TForm69::Button20Click()
{
    select(1.0, false);
}

// Lists the distinct values of column in dto. For tik it gives only the channels of model, bound
// as a parameter; for any other column it lists all rows ordered by tto and ignores model. The
// query is closed before and after use.
QStringList TForm69::distinctDto(const QString& column, const QString& model)
{
    Query1->close();
    Query1->clearSql();
    Query1->addSql("select distinct " + column);
    Query1->addSql("FROM \":ZBQ:dto.db\"");
    if (column == QLatin1String("tik")) {
        Query1->addSql("where (tto = :tto)");
        Query1->bind("tto", model);
    } else {
        Query1->addSql("order by tto");
    }
    Query1->open();
    QStringList values;
    for (Query1->first(); !Query1->eof(); Query1->next())
        values << Query1->asString(column);
    Query1->close();
    return values;
}

void TForm69::select(double powerFactor, bool showArea)
{
    // Everything is read and rated before the window or dto changes, so a refused
    // input or a faulty catalog row leaves the previous selection as it was.
    if (!inputsPresent())
        return;
    const std::optional<pto::Duty> duty = readDuty(*this);
    if (!duty)
        return;
    const std::vector<pto::WaterRow> water = pto::waterTable();

    // Holds each accepted row's name, channel and search result until dto is refilled.
    struct Accepted {
        QString nam, tip;
        pto::PlateSearch found;
    };
    std::vector<Accepted> accepted;
    kv::Table& maint = *DM->maint;
    // Each maint row is rated with the factor and thickness taken from its nom, not from the model
    // index as in single mode.
    for (maint.first(); !maint.eof(); maint.next()) {
        const int nom = DM->maintNom->asInteger();
        pto::PlateModel m = pto::currentPlateModel();
        m.c = pto::correctionByNom(nom);
        m.delta = pto::thicknessByNom(nom);
        const pto::RowLimits limits{DM->maintGl->asFloat(), DM->maintGm->asFloat(), DM->maintMpl->asFloat()};
        if (const auto found = pto::selectCatalogRow(m, limits, *duty, water, powerFactor))
            accepted.push_back({DM->maintNam->asString(), DM->maintTip->asString(), *found});
    }
    // maint is put back on its first row after the scan.
    maint.first();

    setSelectionMode();
    // dto is refilled with one row per accepted exchanger, in maint order, rounded as showRating
    // rounds.
    DM->refillTable(*DM->dto, int(accepted.size()), [&](int i) {
        const Accepted& a = accepted[size_t(i)];
        DM->dtoTto->setString(a.nam);
        DM->dtoTik->setString(a.tip);
        DM->dtoGg->setFloat(kv::roundExt3(a.found.rating.g1));
        DM->dtoGn->setFloat(kv::roundExt3(a.found.rating.g2));
        DM->dtoK->setFloat(a.found.n);
        DM->dtoR->setFloat(kv::roundExt1(a.found.rating.reserve));
        DM->dtoT->setFloat(kv::roundExt(a.found.rating.k, 0));
        DM->dtoVg->setFloat(kv::roundExt3(a.found.rating.w1));
        DM->dtoVn->setFloat(kv::roundExt3(a.found.rating.w2));
    });

    // The lists show the first model and that model's channels; an empty dto leaves both with no
    // choice (index −1).
    ComboBox4->setItems(distinctDto("tto", QString()));
    ComboBox5->setItems(ComboBox4->count() > 0 ? distinctDto("tik", ComboBox4->item(0)) : QStringList());
    ComboBox4->setItemIndex(ComboBox4->count() > 0 ? 0 : -1);
    ComboBox5->setItemIndex(ComboBox5->count() > 0 ? 0 : -1);

    // When nothing is accepted, the results and dimensions are emptied, and the empty selection is
    // still recorded as the outcome of these inputs.
    if (accepted.empty()) {
        clearResults();
        Label26->setCaption(QString());
        Label28->setCaption(QString());
        Label29->setCaption(QString());
        rec_.record();
        return;
    }
    // The candidate shown is the one the two lists name.
    DM->dto->locate("tto;tik", {ComboBox4->text(), ComboBox5->text()});
    showCandidate(showArea);
    rec_.record();
}

// Copies the dto candidate into the result fields as text, already rounded when stored. With
// withArea, the area and dimensions come from the first maint row named by ComboBox4: 11 plates
// give (11 − 2) × fpl. Otherwise Edit27 and the labels are left untouched.
void TForm69::showCandidate(bool withArea)
{
    Edit11->setText(DM->dtoR->asString());
    Edit7->setText(DM->dtoGg->asString());
    Edit8->setText(DM->dtoGn->asString());
    Edit9->setText(DM->dtoVg->asString());
    Edit10->setText(DM->dtoVn->asString());
    Edit12->setText(DM->dtoT->asString());
    Edit13->setText(DM->dtoK->asString());
    if (withArea && DM->maint->locate("nam", {ComboBox4->text()})) {
        Edit27->setText(kv::floatToStr((DM->dtoK->asFloat() - 2) * DM->maintFpl->asFloat()));
        showMaintDimensions();
    }
}

void TForm69::ComboBox4Change()
{
    // A new model rebuilds the channel list and selects its first channel before the candidate is
    // located.
    ComboBox5->setItems(distinctDto("tik", ComboBox4->text()));
    ComboBox5->setItemIndex(ComboBox5->count() > 0 ? 0 : -1);
    if (DM->dto->locate("tto;tik", {ComboBox4->text(), ComboBox5->text()}))
        showCandidate(true);
}

void TForm69::ComboBox5Change()
{
    // The fields change only if dto holds the pair; otherwise they keep the previous candidate.
    if (DM->dto->locate("tto;tik", {ComboBox4->text(), ComboBox5->text()}))
        showCandidate(true);
}

// Records every control with its visibility, held value and, for a combo box, its items. It then
// copies every dto row field by field, puts dto back on its first row and reads rec_'s state last.
TForm69::Kept TForm69::keep() const
{
    Kept k;
    for (kv::Component* c : components()) {
        kv::Control* control = c->asControl();
        if (!control)
            continue;
        Kept::Held h;
        h.control = control;
        h.visible = control->visible();
        h.value = control->heldValue();
        if (auto* list = dynamic_cast<kv::ComboBox*>(control))
            h.items = list->items();
        k.controls.push_back(std::move(h));
    }
    kv::Table& dto = *DM->dto;
    for (dto.first(); !dto.eof(); dto.next()) {
        QVariantList row;
        for (const auto& f : dto.fields())
            row << f->value();
        k.candidates.push_back(std::move(row));
    }
    dto.first();
    k.calculated = rec_.current();
    return k;
}

void TForm69::putBack(const Kept& k)
{
    // dto is refilled first so the locate at the end finds the kept candidates.
    DM->refillTable(*DM->dto, k.candidates);
    // The lists get their items before their choice, every value before what is shown.
    for (const Kept::Held& h : k.controls)
        if (h.items)
            static_cast<kv::ComboBox*>(h.control)->setItems(*h.items);
    for (const Kept::Held& h : k.controls)
        if (h.value)
            h.control->putHeldValue(*h.value);
    for (const Kept::Held& h : k.controls)
        h.control->setVisible(h.visible);
    // Positions dto on the candidate named by the restored lists, as select leaves it.
    DM->dto->locate("tto;tik", {ComboBox4->text(), ComboBox5->text()});
    // Only a record that stood when kept is renewed, now matching the restored inputs.
    if (k.calculated)
        rec_.record();
}

// Drives the window as a user would, and the order matters. ComboBox1Change refills the channel
// list before channelIndex is chosen, and Button18Click returns to single mode so Edit6 is shown
// and filled before Button1Click. An empty Edit7 afterwards means Button1Click stopped; otherwise
// the figures are read back from the rounded text.
std::optional<TForm69::PlateRating> TForm69::RatePlateExchanger(double t1in, double t1out, double t2in,
                                                                 double t2out, double power, int unitIndex,
                                                                 int modelIndex, int channelIndex, int plates)
{
    Edit1->setText(kv::floatToStr(t1in));
    Edit2->setText(kv::floatToStr(t1out));
    Edit4->setText(kv::floatToStr(t2in));
    Edit3->setText(kv::floatToStr(t2out));
    Edit5->setText(kv::floatToStr(power));
    ComboBox2->setItemIndex(unitIndex);
    ComboBox1->setItemIndex(modelIndex);
    ComboBox1Change();
    ComboBox3->setItemIndex(channelIndex);
    Button18Click();
    Edit6->setText(kv::intToStr(plates));
    Button1Click();
    if (Edit7->text().isEmpty())
        return std::nullopt;
    return PlateRating{kv::strToFloat(Edit11->text()), kv::strToFloat(Edit7->text()),
                       kv::strToFloat(Edit8->text())};
}

// Fills the duty fields, then runs the ПТ2 selection for three times the power or the Button4
// selection with area. The efficiency is whatever Edit26 already holds.
void TForm69::SelectPlateExchangers(double t1in, double t1out, double t2in, double t2out, double power,
                                    int unitIndex, bool threeTimesPower)
{
    Edit1->setText(kv::floatToStr(t1in));
    Edit2->setText(kv::floatToStr(t1out));
    Edit3->setText(kv::floatToStr(t2out));
    Edit4->setText(kv::floatToStr(t2in));
    Edit5->setText(kv::floatToStr(power));
    ComboBox2->setItemIndex(unitIndex);
    if (threeTimesPower)
        Button19Click();
    else
        Button4Click();
}

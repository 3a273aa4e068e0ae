/*
 * Calculates hot-water demand for up to six consumer groups and a whole-system summary, and hosts
 * a small confirmation window for deleting the last group. Combo boxes pick a consumer type, kind
 * and appliance from the norm and appliance catalogs, and their flows fill the group inputs.
 * calculateGroup converts every input with numberOf and passes it to gvsr::groupFlows. It shows
 * the results, stores a group row and a common row keyed by nom and soot, then runs the summary,
 * which stores the design coefficient. The hwsObjectMode value switches the shared tables between
 * the templates (scope 0) and the selected object's groups. Label colours record which group is
 * selected and which are stored, and two CalculationRecord objects empty the results once a
 * watched input changes.
 */
#include "hotwater/gvsr.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/field_rules.h"
#include "data/globals.h"
#include "hotwater/gvs.h"
#include "hotwater/kcn.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/messages.h"
#include "platform/ui/pending.h"

#include <algorithm>

// Button13Click shows kOnlyGroup when the count is 1; addAfterGroup shows kCalculateFirst when
// group 1 is asked to grow before it has been stored.
const QString TForm85::kOnlyGroup = QStringLiteral("Удалить единственную группу нельзя");
const QString TForm85::kCalculateFirst = QStringLiteral("Произведите расчет перед созданием новой группы");

namespace {

// isStored and isSelected compare a label's colours with these exact values, so the colours are
// the group state itself: giving a label any other shade changes which groups count as selected or
// stored.
const QColor kAqua(0, 255, 255);       // the selected group
const QColor kSkyBlue(166, 202, 240);  // a group not selected
const QColor kStored(Qt::red);         // the group has its stored row
const QColor kNew(128, 0, 128);        // a group added and not stored yet
// kMoneyGreen marks Edit26 as locked when there are no summer days, kWindow restores its editable
// look, and kFace is the look setResultLook gives to calculated fields.
const QColor kMoneyGreen(192, 220, 192);
const QColor kWindow(Qt::white);
const QColor kFace(240, 240, 240);

// FormCreate reads the distinct consumer types through kNormsFrom and the distinct appliance names
// through kAppliancesFrom.
const QString kNormsFrom = QStringLiteral("FROM \":ZBQ:gvs.db\"");
const QString kAppliancesFrom = QStringLiteral("FROM \":ZBQ:gvsp.db\"");
// kUndefined is always item 0 of ComboBox4, and locateAppliance treats that index as "no
// appliance", so the norm's own flows stay in place.
const QString kUndefined = QStringLiteral("Не определен");
// Thrown from ComboBox2Change and ComboBox4Change when the chosen type and kind have no norm row;
// the flow and norm fields then keep whatever they held.
const QString kNotInCatalog = QStringLiteral("Потребитель не найден в справочнике норм расхода воды");

// Every calculated figure shown in the window passes through this formatter, so results read back
// by numberOf use the same text form.
QString num(double v) { return kv::floatToStr(v); }
// A typed or shown figure, refused under its caption when no system can have it: the
// schedule's fields as the summary row stores them (data/field_rules: the water's
// temperatures, whole days within a year), every count, flow, norm and heat from 0 up.
double numberOf(const kv::Edit* e)
{
    // The nine common-data edits are checked by the rules of the matching gvso field, for example
    // Edit25 under the rule for Ds, so a figure the summary row would refuse is refused here under
    // the edit's caption.
    static const std::pair<const char*, const char*> summary[] = {
        {"Edit23", "T1"}, {"Edit24", "T2"}, {"Edit25", "Ds"}, {"Edit26", "Dl"}, {"Edit27", "Tg"},
        {"Edit28", "T3"}, {"Edit29", "T4"}, {"Edit30", "B"},  {"Edit31", "Qs"}};
    for (const auto& [edit, field] : summary)
        if (e->name() == QLatin1String(edit))
            return kv::rules::typedValue(QStringLiteral("gvso"), QString::fromLatin1(field), kv::captionOf(*e), e->text());
    // Every other edit, whether group input, hidden intermediate or result, is converted as a
    // plain amount.
    return kv::inputToFloat(kv::captionOf(*e), e->text(), kv::Quantity::Amount);
}

// Calculated fields cannot be typed into; showStart and openForObject lift this only for Edit26.
void setResultLook(kv::Edit& edit)
{
    edit.setReadOnly(true);
    edit.setColor(kFace);
}

// The shared group tables stand on the templates (0) or the selected object's groups
// (1) while the window stores for what it holds, whatever window acts; then as before.
class GroupTablesOn {
public:
    // The previous mode is captured before the switch, so the destructor puts it back even when
    // the guarded code throws a ProgramError.
    explicit GroupTablesOn(int mode)
        : before_(pv().hwsObjectMode)
    {
        use(mode);
    }
    ~GroupTablesOn() { use(before_); }
    GroupTablesOn(const GroupTablesOn&) = delete;
    GroupTablesOn& operator=(const GroupTablesOn&) = delete;

private:
    static void use(int mode)
    {
        ProgramValues& v = pv();
        // No switch is needed, so both refreshes are skipped and the table cursors stay where they
        // are.
        if (v.hwsObjectMode == mode)
            return;
        v.hwsObjectMode = mode;
        // Both tables are refreshed so that locate calls made under the guard see the rows of the
        // new scope.
        DM->gvss->refresh();
        DM->gvso->refresh();
    }
    int before_;
};

} // namespace

// ---- TForm85 ---------------------------------------------------------------------------

TForm85::TForm85()
    : kv::Form("Form85"), group_(*this, QStringLiteral("Расчет системы ГВС"), QStringLiteral("Расчет ГВС")),
      system_(*this, QStringLiteral("Расчет системы ГВС"), QStringLiteral("Расчет ГВС"))
{
    setCaption(QStringLiteral("Расчет системы ГВС"));
    setCentered(true);
    setClientSize(1040, 780);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Схема"));
    Label1->setBounds(8, 10, 50, 18);
    ComboBox3 = new kv::ComboBox(this, "ComboBox3", kv::ComboStyle::DropDownList);
    ComboBox3->setBounds(64, 6, 140, 24);
    // Index 0 is the closed scheme and index 1 the open one; applyScheme maps 1 to a norm factor
    // of 0.85 and a temperature of 65, and anything else to 1.0 and 55.
    ComboBox3->setItems({QStringLiteral("Закрытая"), QStringLiteral("Открытая")});
    ComboBox3->setItemIndex(0);

    Label61 = new kv::Label(this, "Label61", QStringLiteral("Группы потребителей"));
    Label61->setBounds(230, 10, 150, 18);
    // Sixteen labels are made, but handlers below are attached only to the first six, and
    // resetGroupLabels and saveGroup look at the first nine.
    for (int i = 0; i < 16; ++i) {
        auto* l = new kv::Label(this, kv::numbered("Label", 39 + i), QString::number(i + 1));
        l->setBounds(390 + i * 30, 5, 26, 26);
        l->setAlignment(Qt::AlignCenter);
        l->setBold(true);
        // Label 1 starts selected (aqua) and stored (red font) in the terms of isSelected and
        // isStored; the others start unselected and new.
        l->setColor(i == 0 ? kAqua : kSkyBlue);
        l->setFontColor(i == 0 ? kStored : kNew);
        // Only group 1 is visible at first; resetGroupLabels and addAfterGroup reveal the others.
        l->setVisible(i == 0);
        groupLabels[static_cast<std::size_t>(i)] = l;
    }
    Label60 = new kv::Label(this, "Label60");
    Label60->setBounds(8, 38, 1020, 18);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Добавить группу потребителей"));
    Button1->setBounds(8, 60, 260, 26);
    Button13 = new kv::Button(this, "Button13", QStringLiteral("Удалить группу потребителей"));
    Button13->setBounds(276, 60, 260, 26);

    auto captioned = [](kv::Container* box, const char* name, const char* caption, int x, int y, int w) {
        auto* l = new kv::Label(box, name, QString::fromUtf8(caption));
        l->setBounds(x, y, w, 18);
        return l;
    };
    auto edit = [](kv::Container* box, const char* name, const char* text, int x, int y, int w) {
        auto* e = new kv::Edit(box, name, QString::fromUtf8(text));
        e->setBounds(x, y, w, 22);
        return e;
    };

    GroupBox1 = new kv::GroupBox(this, "GroupBox1", QStringLiteral("Исходные данные группы"));
    GroupBox1->setBounds(8, 94, 520, 340);
    ComboBox1 = new kv::ComboBox(GroupBox1, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(8, 22, 504, 24);
    ComboBox1->setDropDownCount(16);
    ComboBox2 = new kv::ComboBox(GroupBox1, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(8, 50, 504, 24);
    ComboBox2->setDropDownCount(16);
    Label2 = captioned(GroupBox1, "Label2", "Тип прибора", 8, 84, 120);
    ComboBox4 = new kv::ComboBox(GroupBox1, "ComboBox4", kv::ComboStyle::DropDownList);
    ComboBox4->setBounds(130, 80, 382, 24);
    ComboBox4->setDropDownCount(16);
    Label3 = captioned(GroupBox1, "Label3", "Количество потребителей", 8, 114, 300);
    // The starting counts 100 and 10 are also recorded in startTexts_, so showStart brings them
    // back whenever the window is opened afresh.
    Edit1 = edit(GroupBox1, "Edit1", "100", 400, 112, 100);
    Label4 = captioned(GroupBox1, "Label4", "Количество приборов", 8, 140, 300);
    Edit2 = edit(GroupBox1, "Edit2", "10", 400, 138, 100);
    Label5 = captioned(GroupBox1, "Label5", "Расход горячей воды прибором", 8, 168, 380);
    Label6 = captioned(GroupBox1, "Label6", "литров в секунду [л/с]", 24, 192, 300);
    Edit3 = edit(GroupBox1, "Edit3", "", 400, 190, 100);
    Label7 = captioned(GroupBox1, "Label7", "литров в час [л/ч]", 24, 218, 300);
    Edit4 = edit(GroupBox1, "Edit4", "", 400, 216, 100);
    Label8 = captioned(GroupBox1, "Label8", "Норма расхода воды потребителями, л", 8, 246, 380);
    Label9 = captioned(GroupBox1, "Label9", "в час наибольшего водопотребления", 24, 270, 340);
    Edit5 = edit(GroupBox1, "Edit5", "", 400, 268, 100);
    Label10 = captioned(GroupBox1, "Label10", "в сутки наибольшего водопотребления", 24, 296, 340);
    Edit6 = edit(GroupBox1, "Edit6", "", 400, 294, 100);
    Label11 = captioned(GroupBox1, "Label11", "в средние сутки", 24, 320, 340);
    Edit7 = edit(GroupBox1, "Edit7", "", 400, 318, 100);
    // GroupBox1 is given its final height of 350 after its children are placed, matching GroupBox2
    // beside it.
    GroupBox1->setBounds(8, 94, 520, 350);

    GroupBox2 = new kv::GroupBox(this, "GroupBox2", QStringLiteral("Общие данные для расчета"));
    GroupBox2->setBounds(536, 94, 496, 350);
    Label12 = captioned(GroupBox2, "Label12", "Температурный график", 8, 24, 300);
    Label13 = captioned(GroupBox2, "Label13", "Подающий трубопровод", 24, 50, 300);
    Edit23 = edit(GroupBox2, "Edit23", "150", 340, 48, 100);
    Label14 = captioned(GroupBox2, "Label14", "Обратный трубопровод", 24, 76, 300);
    Edit24 = edit(GroupBox2, "Edit24", "70", 340, 74, 100);
    Label15 = captioned(GroupBox2, "Label15", "Кол-во дней отопительного периода", 8, 110, 320);
    Edit25 = edit(GroupBox2, "Edit25", "214", 340, 108, 100);
    Label16 = captioned(GroupBox2, "Label16", "Кол-во дней в летний период", 8, 138, 320);
    Edit26 = edit(GroupBox2, "Edit26", "146", 340, 136, 100);
    Label17 = captioned(GroupBox2, "Label17", "Нормируемая тем-ра горячей воды", 8, 166, 320);
    Edit27 = edit(GroupBox2, "Edit27", "55", 340, 164, 100);
    // Edit27 takes its text from applyScheme (55 or 65) or from the stored common row, never from
    // typing.
    setResultLook(*Edit27);
    Label18 = captioned(GroupBox2, "Label18", "Температура холодной воды (зима)", 8, 194, 320);
    Edit28 = edit(GroupBox2, "Edit28", "5", 340, 192, 100);
    Label19 = captioned(GroupBox2, "Label19", "Температура холодной воды (лето)", 8, 222, 320);
    Edit29 = edit(GroupBox2, "Edit29", "15", 340, 220, 100);
    Label20 = captioned(GroupBox2, "Label20", "К-т использования для летнего периода", 8, 250, 320);
    Edit30 = edit(GroupBox2, "Edit30", "0,8", 340, 248, 100);
    CheckBox1 = new kv::CheckBox(GroupBox2, "CheckBox1", QStringLiteral("Задать потери в сетях ГВС, Гкал/ч"));
    CheckBox1->setBounds(8, 280, 320, 20);
    // CheckBox1 and Edit31 stay hidden, but Edit31 is still validated, stored as Qs and restored
    // from the common row, so its text must always convert.
    CheckBox1->hide();
    Edit31 = edit(GroupBox2, "Edit31", "0", 340, 278, 100);
    Edit31->hide();

    GroupBox3 = new kv::GroupBox(this, "GroupBox3", QStringLiteral("Расчетные данные по группе"));
    GroupBox3->setBounds(8, 452, 520, 280);
    Label21 = captioned(GroupBox3, "Label21", "Расчет расходов", 8, 22, 300);
    Label21->setBold(true);
    Label22 = captioned(GroupBox3, "Label22", "Максимальный часовой расход, м3/ч", 24, 44, 340);
    Edit16 = edit(GroupBox3, "Edit16", "0", 380, 42, 120);
    Label23 = captioned(GroupBox3, "Label23", "Средний часовой расход, м3/ч", 24, 68, 340);
    Edit17 = edit(GroupBox3, "Edit17", "0", 380, 66, 120);
    Label24 = captioned(GroupBox3, "Label24", "Средний суточный расход, м3/сут", 24, 92, 340);
    Edit18 = edit(GroupBox3, "Edit18", "0", 380, 90, 120);
    Label25 = captioned(GroupBox3, "Label25", "Расчет тепловых потоков", 8, 118, 300);
    Label25->setBold(true);
    Label26 = captioned(GroupBox3, "Label26", "В течение среднего часа, Гкал/ч", 24, 140, 340);
    Edit19 = edit(GroupBox3, "Edit19", "0", 380, 138, 120);
    Label27 = captioned(GroupBox3, "Label27", "В течение часа max потребления, Гкал/ч", 24, 164, 340);
    Edit20 = edit(GroupBox3, "Edit20", "0", 380, 162, 120);
    Label28 = captioned(GroupBox3, "Label28", "Расчет за период", 8, 190, 300);
    Label28->setBold(true);
    Label29 = captioned(GroupBox3, "Label29", "Потребление горячей воды, м3", 24, 212, 340);
    Edit21 = edit(GroupBox3, "Edit21", "0", 380, 210, 120);
    Label30 = captioned(GroupBox3, "Label30", "Потребление тепловой энергии, Гкал", 24, 236, 340);
    Edit22 = edit(GroupBox3, "Edit22", "0", 380, 234, 120);
    for (kv::Edit* e : {Edit16, Edit17, Edit18, Edit19, Edit20, Edit21, Edit22})
        setResultLook(*e);

    // The eight hidden edits hold intermediate values of the group calculation, which saveGroup
    // stores with the group row; their captions are kept in hiddenCaptions.
    static const char* const kHidden[8] = {"Ph", "NPh", "alph", "qh", "Phr", "NPhr", "alphr", "qhr"};
    std::array<kv::Edit*, 8> hiddenEdits{};
    for (int i = 0; i < 8; ++i) {
        auto* l = new kv::Label(this, kv::numbered("Label", 62 + i), QString::fromLatin1(kHidden[i]));
        l->hide();
        hiddenCaptions[static_cast<std::size_t>(i)] = l;
        // kv::numbered gives the names Edit8 to Edit15 in this order, so the member assignments
        // below match the names the edits are created with.
        auto* e = new kv::Edit(this, kv::numbered("Edit", 8 + i), QStringLiteral("0"));
        e->hide();
        hiddenEdits[static_cast<std::size_t>(i)] = e;
    }
    Edit8 = hiddenEdits[0];
    Edit9 = hiddenEdits[1];
    Edit10 = hiddenEdits[2];
    Edit11 = hiddenEdits[3];
    Edit12 = hiddenEdits[4];
    Edit13 = hiddenEdits[5];
    Edit14 = hiddenEdits[6];
    Edit15 = hiddenEdits[7];

    GroupBox4 = new kv::GroupBox(this, "GroupBox4",
                                 QStringLiteral("Расчет системы ГВС (расчетные данные по всем группам потребителей)"));
    GroupBox4->setBounds(536, 452, 496, 280);
    Label31 = captioned(GroupBox4, "Label31", "Расходы, м3/ч", 8, 22, 300);
    Label31->setBold(true);
    Label32 = captioned(GroupBox4, "Label32", "среднечасовой", 24, 44, 280);
    Edit32 = edit(GroupBox4, "Edit32", "", 320, 42, 120);
    Label33 = captioned(GroupBox4, "Label33", "максимальный", 24, 68, 280);
    Edit33 = edit(GroupBox4, "Edit33", "", 320, 66, 120);
    Label34 = captioned(GroupBox4, "Label34", "Нагрузки, Гкал/ч", 8, 94, 300);
    Label34->setBold(true);
    Label35 = captioned(GroupBox4, "Label35", "среднечасовая", 24, 116, 280);
    Edit34 = edit(GroupBox4, "Edit34", "", 320, 114, 120);
    Label36 = captioned(GroupBox4, "Label36", "расчетно-максимальная", 24, 140, 280);
    Edit35 = edit(GroupBox4, "Edit35", "", 320, 138, 120);
    Label37 = captioned(GroupBox4, "Label37", "Потребление за период", 8, 166, 300);
    Label37->setBold(true);
    Label38 = captioned(GroupBox4, "Label38", "горячей воды, м3", 24, 188, 280);
    Edit36 = edit(GroupBox4, "Edit36", "", 320, 186, 120);
    Label59 = captioned(GroupBox4, "Label59", "тепловой энергии, Гкал", 24, 212, 280);
    Edit37 = edit(GroupBox4, "Edit37", "", 320, 210, 120);
    for (kv::Edit* e : {Edit32, Edit33, Edit34, Edit35, Edit36, Edit37})
        setResultLook(*e);

    // Label55 and Label56 record the selected group and the group count, Label57 records whether
    // the last save stored a new group, and Label58 holds the summary totals.
    Label55 = new kv::Label(this, "Label55");
    Label55->hide();
    Label56 = new kv::Label(this, "Label56");
    Label56->hide();
    Label57 = new kv::Label(this, "Label57");
    Label57->hide();
    Label58 = new kv::Label(this, "Label58");
    Label58->hide();

    // Button3 and Button15 share one place and only one of them is shown: Button3 calculates
    // templates and Button15 an object's groups.
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Расчет"));
    Button3->setBounds(8, 744, 140, 28);
    Button15 = new kv::Button(this, "Button15", QStringLiteral("Расчет ГВС"));
    Button15->setBounds(8, 744, 140, 28);
    Button15->hide();
    Button14 = new kv::Button(this, "Button14", QStringLiteral("Выход"));
    Button14->setBounds(932, 744, 100, 28);
    // The hidden buttons are still wired below; calculateGroup, ComboBox3Change and openForObject
    // call their handlers directly.
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Сохранить"));
    Button2->hide();
    Button16 = new kv::Button(this, "Button16", QStringLiteral("Сохранить ГВС"));
    Button16->hide();
    Button8 = new kv::Button(this, "Button8", QStringLiteral("Общий расчет"));
    Button8->hide();
    Button17 = new kv::Button(this, "Button17", QStringLiteral("Все ГВС"));
    Button17->hide();
    Button18 = new kv::Button(this, "Button18", QStringLiteral("ВСЕ"));
    Button18->hide();
        // Button3 is the default while templates are shown; openForObject makes Button15 the
        // default and openStandAlone returns it to Button3.
        setDefaultButton(Button3);
    setCancelButton(Button14);

    // Consumers: digits and a comma; appliances: whole numbers.
    kv::installNumericFilter(*Edit1, kv::decimalKeys(Edit2));
    kv::installNumericFilter(*Edit2, kv::integerKeys());

    // Query1 must exist before FormCreate, which uses it for the catalog lists; FormCreate calls
    // ComboBox1Change itself because the change handlers are only attached afterwards.
    Query1 = std::make_unique<kv::Query>(DM->database());
    FormCreate();

    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    ComboBox4->OnChange = [this] { ComboBox4Change(); };
    ComboBox3->OnChange = [this] { ComboBox3Change(); };
    Edit27->OnChange = [this] { Edit27Change(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button15->OnClick = [this] { Button15Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button16->OnClick = [this] { Button16Click(); };
    Button8->OnClick = [this] { Button8Click(); };
    Button17->OnClick = [this] { Button17Click(); };
    Button18->OnClick = [this] { Button18Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button13->OnClick = [this] { Button13Click(); };
    Button14->OnClick = [this] { Button14Click(); };
    // For groups 1 to 6, a click selects the group, a double click adds the next group (groups 2
    // to 5), and a context popup deletes it (groups 2 to 6).
    for (int k = 1; k <= 6; ++k) {
        kv::Label* l = groupLabels[static_cast<std::size_t>(k - 1)];
        l->OnClick = [this, k] { selectGroup(k); };
        // The first group's add handler runs only from "Добавить группу потребителей".
        if (k >= 2 && k <= 5)
            l->OnDblClick = [this, k] { addAfterGroup(k); };
        if (k >= 2)
            l->OnContextPopup = [this, k] { deleteGroup(k); };
    }
    // Whatever the user does with the groups, a pending question about deleting one
    // no longer applies; closing the window withdraws it too.
    OnClose = [this] { withdrawConfirmation(); };
    // The close icon leaves as "Выход" does.
    OnCloseQuery = [this] { return mayLeave(); };
    // Leaving the window by other means asks the same question as the close icon.
    OnLeaveQuery = [this] { return mayLeave(); };
    // Watching starts only after every watched control exists.
    watchInputs();
    // Every edit except Edit3 to Edit7 and Edit27 is recorded with its starting text; those six
    // are filled from the catalog or the scheme, so showStart restores only the others.
    for (kv::Edit* e : {Edit1,  Edit2,  Edit8,  Edit9,  Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16,
                        Edit17, Edit18, Edit19, Edit20, Edit21, Edit22, Edit23, Edit24, Edit25, Edit26, Edit28,
                        Edit29, Edit30, Edit31, Edit32, Edit33, Edit34, Edit35, Edit36, Edit37})
        startTexts_.emplace_back(e, e->text());
}

void TForm85::watchInputs()
{
    // A group's flows follow from its consumers and appliances, the common data and
    // the scheme's norm factor; the system's from the stored groups and the common
    // data. A change of any of them empties what no longer follows from them.
    group_.watch(*ComboBox1, QStringLiteral("Тип потребителя"));
    group_.watch(*ComboBox2, QStringLiteral("Вид потребителя"));
    // The appliance list is watched under the caption of Label2, "Тип прибора".
    group_.watch(*ComboBox4, Label2->caption());
    for (kv::Edit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7})
        group_.watch(*e);
    const QString normFactor = QStringLiteral("Схема");
    // Both records watch the common data, so changing for example the heating days empties the
    // group results and the system summary together.
    for (kv::CalculationRecord* r : {&group_, &system_}) {
        for (kv::Edit* e : {Edit25, Edit26, Edit27, Edit28, Edit29, Edit30})
            r->watch(*e);
        // The norm factor belongs to no control; it is watched through its text, so a scheme
        // change made by applyScheme also outdates both records.
        r->watch(normFactor, [] { return kv::floatToStr(pv().hwsNormFactor); });
    }
    // The system summary also depends on the stored group rows, so saving or deleting any group of
    // the scope outdates it.
    system_.watch(QStringLiteral("Группы потребителей"), [this] { return storedGroups(); });
    // An outdated group loses its hidden intermediates and its shown results, Edit8 to Edit22, but
    // keeps its inputs.
    group_.onOutdated([this] {
        for (kv::Edit* e : {Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18,
                            Edit19, Edit20, Edit21, Edit22})
            e->clear();
    });
    // The totals text in Label58 goes with the summary fields, since it comes from the same
    // calculation.
    system_.onOutdated([this] {
        for (kv::Edit* e : {Edit32, Edit33, Edit34, Edit35, Edit36, Edit37})
            e->clear();
        Label58->setCaption(QString());
    });
}

QString TForm85::storedGroups() const
{
    // Compared after every user action: read again only once the table was written or
    // the groups of another scope are read.
    static kv::StoredRead stored(QStringList{DM->gvss->name()});
    const int soot = scope();
    // The scope number is the read's key, so template rows (0) and an object's rows are held
    // apart.
    const QString rows = stored.read(DM->database(), QString::number(soot), [soot] {
        kv::Query q(DM->database());
        q.addSql(QStringLiteral("select *"));
        q.addSql(QStringLiteral("FROM \":ZBQ:gvss.db\""));
        q.addSql(QStringLiteral("where soot = :soot"));
        q.bind(QStringLiteral("soot"), soot);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (int i = 0; i < q.columns().size(); ++i)
                row << q.value(i).toString();
            out << row.join(QLatin1Char(','));
        }
        // Rows are sorted before joining, so a different row order from the query gives the same
        // text; fields are joined with commas and rows with semicolons.
        out.sort();
        return out.join(QLatin1Char(';'));
    });
    // The group count is appended so that adding an unsaved group changes the text even though no
    // row changed; for example "…|3" becomes "…|4".
    return rows + QLatin1Char('|') + QString::number(pv().consumerGroupCount);
}

TForm85::~TForm85() = default;

// ---- Catalog lists -------------------------------------------------------------------

void TForm85::FormCreate()
{
    // Query1 is reused for both lists, so it is closed and its SQL cleared before each new text.
    Query1->close();
    Query1->clearSql();
    Query1->addSql(QStringLiteral("select distinct tip"));
    Query1->addSql(kNormsFrom);
    Query1->open();
    QStringList types;
    for (Query1->first(); !Query1->eof(); Query1->next())
        types << Query1->value(0).toString();
    Query1->close();
    ComboBox1->setItems(types);
    // With at least one type, ComboBox1Change loads the kinds and the first type's norms; with
    // none, every combo stays empty and no norm is read.
    if (!types.isEmpty()) {
        ComboBox1->setItemIndex(0);
        ComboBox1Change();
    }
    if (ComboBox2->count() > 0)
        ComboBox2->setItemIndex(0);

    Query1->clearSql();
    Query1->addSql(QStringLiteral("select distinct nam"));
    Query1->addSql(kAppliancesFrom);
    Query1->open();
    // kUndefined goes first so that index 0 always means "no appliance" whatever the catalog
    // holds.
    QStringList appliances{kUndefined};
    for (Query1->first(); !Query1->eof(); Query1->next())
        appliances << Query1->value(0).toString();
    Query1->close();
    ComboBox4->setItems(appliances);
    ComboBox4->setItemIndex(0);
}

void TForm85::ComboBox1Change()
{
    // No type chosen: the kinds and norm fields are left untouched.
    if (ComboBox1->itemIndex() < 0)
        return;
    fillConsumerKinds(*Query1, ComboBox1->text(), *ComboBox2);
    // The kinds just filled belong to the new type, so ComboBox2Change runs to load that kind's
    // norms.
    ComboBox2Change();
}

// Types and kinds of the norm prefix each other ("с ваннами" / "с ваннами длиной …"),
// so only the exact row will do; a miss never shows another row's norms.
static bool locateNorm(const TForm85& f)
{
    kv::Table& norms = *DM->gvs;
    // The kind joins the search only while ComboBox2 is shown and has a selection; otherwise the
    // type alone must match a row.
    if (f.ComboBox2->visible() && f.ComboBox2->itemIndex() >= 0)
        return norms.locate(QStringLiteral("tip;vod"), {f.ComboBox1->text(), f.ComboBox2->text()}, false);
    return norms.locate(QStringLiteral("tip"), {f.ComboBox1->text()}, false);
}

static bool locateAppliance(const TForm85& f)
{
    // Index 0 (kUndefined) and -1 (nothing chosen) both mean the norm row's flows apply.
    if (f.ComboBox4->itemIndex() <= 0)
        return false;
    return DM->gvsp->locate(QStringLiteral("nam"), {f.ComboBox4->text()}, false);
}

void TForm85::ComboBox2Change()
{
    // The scheme is applied first, so the factor and Edit27 follow ComboBox3 even when no type is
    // chosen and the method returns at once.
    applyScheme();
    if (ComboBox1->itemIndex() < 0)
        return;
    // A missing norm row throws before any field is written, so no other row's norms are shown.
    if (!locateNorm(*this))
        throw ProgramError(kNotInCatalog);
    TDM& dm = *DM;
    // The norm row fills the appliance flows and the three norms from the catalog.
    Edit3->setText(dm.gvsQhs->asString());
    Edit4->setText(dm.gvsQhh->asString());
    Edit5->setText(dm.gvsNch->asString());
    Edit6->setText(dm.gvsNsm->asString());
    Edit7->setText(dm.gvsNss->asString());
    // An appliance chosen overrides only the two flows: changing the kind with an appliance
    // selected keeps the appliance's flows but takes the new kind's norms.
    if (locateAppliance(*this)) {
        Edit3->setText(dm.gvspQ0h->asString());
        Edit4->setText(dm.gvspQ0hh->asString());
    }
}

void TForm85::ComboBox4Change()
{
    TDM& dm = *DM;
    // A chosen appliance takes precedence and its flows replace those in the fields.
    if (locateAppliance(*this)) {
        Edit3->setText(dm.gvspQ0h->asString());
        Edit4->setText(dm.gvspQ0hh->asString());
        return;
    }
    // Switching back to kUndefined restores the flows from the norm row; with no type chosen
    // nothing changes.
    if (ComboBox1->itemIndex() < 0)
        return;
    if (!locateNorm(*this))
        throw ProgramError(kNotInCatalog);
    Edit3->setText(dm.gvsQhs->asString());
    Edit4->setText(dm.gvsQhh->asString());
}

// ---- Scheme --------------------------------------------------------------------------

void TForm85::applyScheme()
{
    ProgramValues& v = pv();
    // For example, choosing "Открытая" (index 1) gives a factor of 0.85 and 65 degrees, while
    // "Закрытая" gives 1.0 and 55.
    if (ComboBox3->itemIndex() == 1) {
        v.hwsNormFactor = 0.85;
        Edit27->setText(QStringLiteral("65"));
    } else {
        v.hwsNormFactor = 1.0;
        Edit27->setText(QStringLiteral("55"));
    }
}

void TForm85::Edit27Change()
{
    TDM& dm = *DM;
    // With no common row there is nothing to update.
    if (dm.gvso->isEmpty())
        return;
    // This writes Tg to the gvso row at the cursor's current position; it does not locate the
    // common row first.
    dm.gvso->edit();
    dm.gvsoTg->setString(Edit27->text());
    dm.gvso->post();
}

void TForm85::ComboBox3Change()
{
    applyScheme();
    TDM& dm = *DM;
    // The scheme (St) and its temperature are written to the gvso row at the cursor.
    if (!dm.gvso->isEmpty()) {
        dm.gvso->edit();
        dm.gvsoSt->setInteger(ComboBox3->itemIndex());
        dm.gvsoTg->setString(Edit27->text());
        dm.gvso->post();
    }
    // For an object, the scheme is mirrored into TForm59 with the index reversed: ours 1 (open)
    // becomes theirs 0. Then all of the object's groups are recalculated; for templates, all
    // template groups are.
    if (pv().hwsObjectMode == 1) {
        // The hot-water window lists "открытая" first, this one "Закрытая".
        TForm59& hws = program().form59();
        const int theirs = ComboBox3->itemIndex() == 1 ? 0 : 1;
        hws.ComboBox4->setItemIndex(theirs);
        hws.ComboBox3->setItemIndex(theirs);
        hws.ComboBox3Change();
        Button17Click();
    } else {
        Button18Click();
    }
}

void TForm85::followObjectScheme(int objectScheme)
{
    // Shown for the templates, for another object or not at all: an opening for the
    // object takes the hot-water window's scheme.
    if (!visible() || forTemplates_ || owner() != program().form59().owner())
        return;
    // The hot-water window's item 0 is the open scheme, so objectScheme 0 becomes our index 1.
    const int mine = objectScheme == 0 ? 1 : 0;
    if (ComboBox3->itemIndex() == mine)
        return;
    // The scheme and the norm temperature it gives.
    const int schemeEntry = typedEntry(ComboBox3);
    const int temperatureEntry = typedEntry(Edit27);
    const bool schemeTyped = saved_.changed(schemeEntry);
    const bool temperatureTyped = saved_.changed(temperatureEntry);
    // The common row must be looked up among the object's rows, whatever scope the tables were on.
    const GroupTablesOn tables(1);
    ComboBox3->setItemIndex(mine);
    applyScheme();
    // Stored as a choice here stores it: a group selected next shows the scheme
    // stored with the common row.
    if (locateCommonRow()) {
        TDM& dm = *DM;
        dm.gvso->edit();
        dm.gvsoSt->setInteger(mine);
        dm.gvsoTg->setString(Edit27->text());
        dm.gvso->post();
    }
    // An entry the user had not changed is marked as saved, so mayLeave does not ask about a
    // change made by the program.
    if (!schemeTyped)
        saved_.mark(schemeEntry);
    if (!temperatureTyped)
        saved_.mark(temperatureEntry);
}

// ---- Group labels and status -----------------------------------------------------------

int TForm85::scope() const
{
    // Templates use scope 0; an object's groups use that object's mainNom number.
    return pv().hwsObjectMode == 1 ? DM->mainNom->asInteger() : 0;
}

bool TForm85::isStored(int k) const
{
    // k counts from 1; a red font means the group has its own stored row.
    return groupLabels[static_cast<std::size_t>(k - 1)]->fontColor() == kStored;
}

bool TForm85::isSelected(int k) const
{
    // The aqua background marks the selected group; selectGroup and deleteGroup colour the labels.
    return groupLabels[static_cast<std::size_t>(k - 1)]->color() == kAqua;
}

void TForm85::resetGroupLabels(int count)
{
    // The first nine labels are reset to new, labels 2 to 9 are hidden, and label 1 becomes
    // selected; label 1 is never hidden here.
    for (int i = 0; i < 9; ++i)
        groupLabels[static_cast<std::size_t>(i)]->setFontColor(kNew);
    for (int i = 1; i < 9; ++i)
        groupLabels[static_cast<std::size_t>(i)]->hide();
    groupLabels[0]->setColor(kAqua);
    for (int i = 1; i < 6; ++i)
        groupLabels[static_cast<std::size_t>(i)]->setColor(kSkyBlue);
    // Only a count from 1 to 6 marks labels as stored and shows them. For example, 3 makes labels
    // 1 to 3 red and visible; a count of 0 or over 6 leaves every label new and only label 1
    // shown.
    if (count >= 1 && count <= 6) {
        for (int i = 0; i < count; ++i) {
            groupLabels[static_cast<std::size_t>(i)]->setFontColor(kStored);
            groupLabels[static_cast<std::size_t>(i)]->show();
        }
    }
}

void TForm85::showStatus(int form)
{
    const ProgramValues& v = pv();
    const QString c = QString::number(v.consumerGroupCount);
    const QString c1 = QString::number(v.consumerGroupCount - 1);
    const QString s = QString::number(v.selectedConsumerGroup);
    const QString head = QStringLiteral("В расчете используются ");
    const QString groups = QStringLiteral(" группы потребителей ");
    // Form 2 follows an add, form 3 a selection while a new group is unsaved, and any other value
    // reports every group. For example, with count 3, selected 3 and form 2, it reads "В расчете
    // используются 2 группы потребителей (3 группа не сохранена)".
    switch (form) {
    case 2:
        Label60->setCaption(head + c1 + groups + "(" + s + QStringLiteral(" группа не сохранена)"));
        break;
    case 3:
        Label60->setCaption(head + c1 + groups + QStringLiteral("(выделена ") + s + QStringLiteral(" группа, ") + c
                            + QStringLiteral(" не сохранена)"));
        break;
    default:
        Label60->setCaption(head + c + groups + QStringLiteral("(выделена ") + s + QStringLiteral(" группа)"));
        break;
    }
}

void TForm85::noteGroupState()
{
    // The selected group and the count are also kept as text in the hidden Label55 and Label56.
    Label55->setCaption(QString::number(pv().selectedConsumerGroup));
    Label56->setCaption(QString::number(pv().consumerGroupCount));
}

void TForm85::withdrawConfirmation()
{
    // A pending delete question carries a group number; closing it stops an answer from acting on
    // a state that has since changed.
    TForm86& ask = program().form86();
    if (ask.visible())
        ask.close();
}

// ---- Loading a group ------------------------------------------------------------------

bool TForm85::locateGroupRow(int k)
{
    // The group row is found by its number (nom) and the current scope (soot).
    return DM->gvss->locate(QStringLiteral("nom;soot"), {k, scope()}, false);
}

bool TForm85::locateCommonRow()
{
    // The common row is the gvso row with nom 0 in the current scope.
    return DM->gvso->locate(QStringLiteral("nom;soot"), {0, scope()}, false);
}

void TForm85::loadConsumerGroup(int k)
{
    TDM& dm = *DM;
    // The common row is located first; later locates move only the gvss cursor, so the gvso fields
    // read below still belong to this row.
    const bool common = locateCommonRow();
    bool group = locateGroupRow(k);
    // A group added and not stored yet starts as a copy of the group before it.
    if (!group && k > 1 && !isStored(k))
        group = locateGroupRow(k - 1);
    if (group) {
        const int c1 = dm.gvssC1->asInteger();
        // A stored type index outside the list gives -1, and ComboBox1Change then returns without
        // touching the norms.
        ComboBox1->setItemIndex(c1 >= 0 && c1 < ComboBox1->count() ? c1 : -1);
        // ComboBox1Change reloads the kinds and writes the catalog flows, which the stored values
        // below then overwrite.
        ComboBox1Change();
        const int c2 = dm.gvssC2->asInteger();
        if (c2 >= 0 && c2 < ComboBox2->count())
            ComboBox2->setItemIndex(c2);
        const int c3 = dm.gvssC3->asInteger();
        // An appliance index outside the list falls back to 0, "no appliance".
        ComboBox4->setItemIndex(c3 >= 0 && c3 < ComboBox4->count() ? c3 : 0);
    }
    if (common) {
        const int st = dm.gvsoSt->asInteger();
        ComboBox3->setItemIndex(st == 1 ? 1 : 0);
    }
    if (group) {
        // These stored values replace what the combo handlers just put into the fields; Edit15 is
        // not among them.
        const std::pair<kv::Edit*, kv::Field*> fields[] = {
            {Edit1, dm.gvssU},    {Edit2, dm.gvssN},    {Edit3, dm.gvssQoh},  {Edit4, dm.gvssQohh},
            {Edit5, dm.gvssQhh},  {Edit6, dm.gvssQuh},  {Edit7, dm.gvssQuhm}, {Edit16, dm.gvssQhr},
            {Edit17, dm.gvssQht}, {Edit18, dm.gvssQuu}, {Edit19, dm.gvssEhs}, {Edit20, dm.gvssEhm},
            {Edit21, dm.gvssQp},  {Edit22, dm.gvssEp},  {Edit8, dm.gvssPh},   {Edit9, dm.gvssNph},
            {Edit10, dm.gvssAo},  {Edit11, dm.gvssQh},  {Edit12, dm.gvssPhr}, {Edit13, dm.gvssNphr},
            {Edit14, dm.gvssAh}};
        for (const auto& [e, f] : fields)
            e->setText(f->asString());
    }
    if (common) {
        const std::pair<kv::Edit*, kv::Field*> fields[] = {
            {Edit23, dm.gvsoT1}, {Edit24, dm.gvsoT2}, {Edit25, dm.gvsoDs}, {Edit26, dm.gvsoDl}, {Edit27, dm.gvsoTg},
            {Edit28, dm.gvsoT3}, {Edit29, dm.gvsoT4}, {Edit30, dm.gvsoB},  {Edit31, dm.gvsoQs}};
        for (const auto& [e, f] : fields)
            e->setText(f->asString());
    }
    // The group's own stored row was calculated from what it holds: its results stand
    // with its inputs.
    if (group && common && locateGroupRow(k))
        group_.record();
    // What was just loaded counts as the saved state, so mayLeave only asks about typing done
    // after this.
    saved_.mark();
}

std::vector<const kv::Control*> TForm85::typedControls() const
{
    // The order here fixes the entry numbers that typedEntry returns and saved_ uses, so a control
    // added later belongs at the end.
    return {ComboBox1, ComboBox2, ComboBox3, ComboBox4, Edit1,  Edit2,  Edit3,  Edit4,  Edit5,  Edit6,
            Edit7,     Edit23,    Edit24,    Edit25,    Edit26, Edit27, Edit28, Edit29, Edit30, Edit31};
}

QStringList TForm85::typedState() const
{
    QStringList state;
    for (const kv::Control* c : typedControls()) {
        // Combo boxes contribute their index and everything else its text; the cast relies on
        // every non-combo in typedControls being an Edit.
        if (const auto* list = dynamic_cast<const kv::ComboBox*>(c))
            state << QString::number(list->itemIndex());
        else
            state << static_cast<const kv::Edit*>(c)->text();
    }
    return state;
}

int TForm85::typedEntry(const kv::Control* c) const
{
    const std::vector<const kv::Control*> controls = typedControls();
    // A control not in the list gives the list's size, 20, as its entry.
    return int(std::find(controls.begin(), controls.end(), c) - controls.begin());
}

QString TForm85::heldPurpose() const
{
    if (forTemplates_)
        return QStringLiteral("шаблонов групп потребителей");
    // For example, with an owner titled "Школа" this gives "объекта «Школа»", and with no title
    // "объекта".
    return ownerTitle().isEmpty() ? QStringLiteral("объекта") : QStringLiteral("объекта «%1»").arg(ownerTitle());
}

bool TForm85::mayLeave()
{
    // The templates are stored data as an object's groups are: what was typed for
    // either is asked about, naming which, since the window may be opened for the
    // other one next.
    if (!saved_.changed())
        return true;
    const QString question = QStringLiteral("Исходные данные (группа потребителей %1) изменены и не сохранены\r"
                                            "Подтвердите сохранение новых введенных данных %2")
                                 .arg(pv().selectedConsumerGroup)
                                 .arg(heldPurpose());
    switch (kv::askUnsavedData(question)) {
    case kv::Answer::Yes: {
        // Stored as its calculating button stores it: with the results of what was
        // typed. A calculation refused (it has said why) keeps the user in the window.
        const GroupTablesOn tables(forTemplates_ ? 0 : 1);
        calculateGroup(!forTemplates_);
        // A successful calculation ends in saveGroup, which marks everything saved; a refused one
        // returns early, so the user stays in the window.
        return !saved_.changed();
    }
    case kv::Answer::No:
        return true;
    default:
        return false; // Escape: back to the window, nothing lost
    }
}

// ---- Openers ------------------------------------------------------------------------------

void TForm85::followSelection() const
{
    // While the window shows templates, it keeps the template scope; otherwise the tables follow
    // the selected object.
    if (visible() && forTemplates_)
        return;
    pv().hwsObjectMode = 1;
}

void TForm85::showStart(int scheme)
{
    // scheme 1 selects the open scheme; every other value selects the closed one.
    ComboBox3->setItemIndex(scheme == 1 ? 1 : 0);
    ComboBox4->setItemIndex(0);
    // With a catalog, ComboBox1Change loads the first type's flows and, through ComboBox2Change,
    // applies the scheme; without one, the scheme is applied directly and the catalog fields are
    // emptied.
    if (ComboBox1->count() > 0) {
        ComboBox1->setItemIndex(0);
        ComboBox1Change();
    } else {
        applyScheme();
        for (kv::Edit* e : {Edit3, Edit4, Edit5, Edit6, Edit7})
            e->clear();
    }
    // The starting counts, common data and empty results recorded in the constructor come back
    // here.
    for (const auto& [e, text] : startTexts_)
        e->setText(text);
    // Edit26 is made editable again, since openForObject locks it when there are no summer days.
    Edit26->setReadOnly(false);
    Edit26->setColor(kWindow);
}

void TForm85::openStandAlone()
{
    // Shown with something typed (for an object's groups or for the templates), the
    // window first asks about it: the templates as stored replace it.
    if (visible() && !mayLeave())
        return;
    // The question above must come before this flag changes, since heldPurpose names what is held
    // by this flag.
    forTemplates_ = true;
    // The templates belong to no object, whatever the window was opened for before.
    setOwner(QString(), QString());
    withdrawConfirmation();
    ProgramValues& v = pv();
    TDM& dm = *DM;
    Button3->show();
    Button15->hide();
    setDefaultButton(Button3);
    // Scope 0 and the refreshed tables make the group count and the rows loaded below the
    // templates'.
    v.hwsObjectMode = 0;
    dm.gvss->refresh();
    dm.gvso->refresh();
    const int count = dm.gvss->recordCount();
    resetGroupLabels(count);
    // The templates always hold group 1; should they not, the first calculation
    // stores it and the summary still runs.
    v.consumerGroupCount = count > 0 ? count : 1;
    v.selectedConsumerGroup = 1;
    v.consumerGroupCalculated = 1;
    showStatus(1);
    // The start state uses the closed scheme; loadConsumerGroup(1) then sets the stored scheme,
    // and applyScheme follows it with the matching factor and temperature.
    showStart(0);
    loadConsumerGroup(1);
    applyScheme();
    // The freshly loaded templates count as saved.
    saved_.mark();
    show();
}

bool TForm85::openForObject(int objectScheme, bool wholeYear)
{
    // Shown with something typed (for the templates, or an object's groups), the window
    // first asks about it: the object's groups as stored replace it.
    if (visible() && !mayLeave())
        return false;
    forTemplates_ = false;
    withdrawConfirmation();
    ProgramValues& v = pv();
    TDM& dm = *DM;
    // The tables switch to the object's scope before they are counted, so the count and labels are
    // the object's.
    v.hwsObjectMode = 1;
    dm.gvss->refresh();
    dm.gvso->refresh();
    const int count = dm.gvss->recordCount();
    // The count may be 0 here; it is raised to 1 only after the recalculation below, which counts
    // rows itself.
    v.consumerGroupCount = count;
    v.selectedConsumerGroup = 1;
    v.consumerGroupCalculated = 1;
    showStatus(1);
    resetGroupLabels(count);

    // Scheme of the hot-water window: its item 0 is the open scheme. Nothing shown
    // before stays: what the object has stored is loaded below.
    showStart(objectScheme == 0 ? 1 : 0);
    dm.gvss->refresh();
    dm.gvso->refresh();
    // ComboBox3Change stores the scheme, mirrors it into the hot-water window and recalculates the
    // object's groups with what is shown now.
    ComboBox3Change();

    for (kv::Edit* e : {Edit16, Edit17, Edit18, Edit19, Edit20, Edit21, Edit22, Edit32, Edit33, Edit34, Edit35,
                        Edit36, Edit37})
        e->clear();
    // The heating days come from the audited period; with a whole year the summer gets the rest,
    // for example 365 − 214 = 151.
    Edit25->setText(num(v.auditedPeriodDays));
    Edit26->setReadOnly(false);
    Edit26->setColor(kWindow);
    if (wholeYear) {
        Edit26->setText(num(365 - v.auditedPeriodDays));
    } else {
        // Metered over the heating period only: no summer days.
        Edit26->setText(QStringLiteral("0"));
        Edit26->setReadOnly(true);
        Edit26->setColor(kMoneyGreen);
        // The stored common row is set to zero summer days as well, so a group loaded next does
        // not bring back the old figure.
        if (locateCommonRow()) {
            dm.gvso->edit();
            dm.gvsoDl->setFloat(0);
            dm.gvso->post();
        }
    }
    Button15->show();
    Button3->hide();
    setDefaultButton(Button15);
    applyScheme();
    // The object's stored group 1 is loaded; an object with no rows keeps the start texts, with
    // Edit31 at 0.
    if (!dm.gvss->isEmpty())
        loadConsumerGroup(v.selectedConsumerGroup);
    else
        Edit31->setText(QStringLiteral("0"));
    // Every stored group of the object is recalculated, stored and summarised with the inputs now
    // shown.
    Button17Click();
    if (v.consumerGroupCount == 0)
        v.consumerGroupCount = 1;
    // An object with no group stored yet starts from the window's start: what is typed
    // over it is the object's and is asked about before it is left.
    saved_.mark();
    show();
    return true;
}

// ---- Calculation of a group ---------------------------------------------------------------

gvsr::AlphaTables TForm85::alphaTables() const
{
    TDM& dm = *DM;
    gvsr::AlphaTables t;
    kv::Table& pnh = *dm.pnh;
    // Each pnh row gives one (n, a) pair, read in the table's order.
    for (pnh.first(); !pnh.eof(); pnh.next())
        t.pnh.push_back({dm.pnhN->asFloat(), dm.pnhA->asFloat()});
    kv::Table& pna = *dm.pna;
    // The order of this array fixes which index of row.alpha each column fills.
    const std::array<kv::Field*, 11> columns = {dm.pnaA100, dm.pnaA125, dm.pnaA160, dm.pnaA200,
                                                dm.pnaA250, dm.pnaA316, dm.pnaA400, dm.pnaA500,
                                                dm.pnaA630, dm.pnaA800, dm.pnaA1000};
    for (pna.first(); !pna.eof(); pna.next()) {
        gvsr::PnaRow row;
        row.n = dm.pnaN->asFloat();
        for (std::size_t c = 0; c < columns.size(); ++c)
            row.alpha[c] = columns[c]->asFloat();
        t.pna.push_back(row);
    }
    return t;
}

void TForm85::calculateGroup(bool objectRows)
{
    const QString u = Edit1->text();
    const QString n = Edit2->text();
    // This text check catches only a literal "0" or an empty field; a text such as "0,0" is caught
    // by the numeric check below.
    if (u.isEmpty() || n.isEmpty() || u == QLatin1String("0") || n == QLatin1String("0")) {
        kv::messages().showMessage(gvsr::kBadCount);
        return;
    }
    gvsr::GroupInput in;
    in.consumers = kv::strToFloat(u);
    in.appliances = kv::strToFloat(n);
    // Writing !(x > 0) also refuses a value that compares false with everything, as well as zero
    // and negatives.
    if (!(in.consumers > 0) || !(in.appliances > 0)) {
        kv::messages().showMessage(gvsr::kBadCount);
        return;
    }
    // A consumer kind or appliance without a flow in the catalog leaves the flow fields
    // empty: that is bad input of the group, not a text to convert.
    if (Edit3->text().trimmed().isEmpty() || Edit4->text().trimmed().isEmpty()) {
        kv::messages().showMessage(gvsr::kBadInput);
        return;
    }
    // numberOf throws a ProgramError for a refused text before any result field is written.
    in.q0 = numberOf(Edit3);
    in.q0hr = numberOf(Edit4);
    in.hourNorm = numberOf(Edit5);
    in.dayNorm = numberOf(Edit6);
    in.heatingDays = numberOf(Edit25);
    in.summerDays = numberOf(Edit26);
    in.hotTemp = numberOf(Edit27);
    in.coldWinter = numberOf(Edit28);
    in.coldSummer = numberOf(Edit29);
    in.summerUse = numberOf(Edit30);
    in.normFactor = pv().hwsNormFactor;
    const gvsr::GroupResult g = gvsr::groupFlows(in, alphaTables());

    // Edit15 and Edit16 both receive the maximum hourly flow; the summary later overwrites Edit15
    // with the system figure when there are several groups.
    Edit8->setText(num(g.p));
    Edit9->setText(num(g.np));
    Edit10->setText(num(g.alpha));
    Edit11->setText(num(g.q));
    Edit12->setText(num(g.phr));
    Edit13->setText(num(g.nphr));
    Edit14->setText(num(g.alphaHr));
    Edit15->setText(num(g.maxHourFlow));
    Edit16->setText(num(g.maxHourFlow));
    Edit17->setText(num(g.meanHourFlow));
    Edit18->setText(num(g.meanDayFlow));
    Edit19->setText(num(g.meanHeat));
    Edit20->setText(num(g.maxHeat));
    Edit22->setText(num(g.yearHeat));
    Edit21->setText(num(g.yearWater));
    // The results are recorded as matching the current inputs before they are stored.
    group_.record();
    // The group is stored before the summary because Button8Click reads the stored group rows.
    if (objectRows)
        Button16Click();
    else
        Button2Click();
    Button8Click();
}

void TForm85::Button3Click()
{
    withdrawConfirmation();
    calculateGroup(false);
}

void TForm85::Button15Click()
{
    withdrawConfirmation();
    calculateGroup(true);
}

// ---- Saving a group --------------------------------------------------------------------------

void TForm85::Button2Click()
{
    // Templates are stored under scope 0.
    saveGroup(0);
}

void TForm85::Button16Click()
{
    // An object's groups are stored under its mainNom number.
    saveGroup(DM->mainNom->asInteger());
}

void TForm85::writeCommonRow(int soot)
{
    TDM& dm = *DM;
    // The common row of the given scope is updated when it exists, otherwise inserted with nom 0.
    if (DM->gvso->locate(QStringLiteral("nom;soot"), {0, soot}, false))
        dm.gvso->edit();
    else
        dm.gvso->insert();
    dm.gvsoNom->setInteger(0);
    dm.gvsoSoot->setInteger(soot);
    const std::pair<kv::Field*, kv::Edit*> fields[] = {
        {dm.gvsoT1, Edit23}, {dm.gvsoT2, Edit24}, {dm.gvsoDs, Edit25}, {dm.gvsoDl, Edit26}, {dm.gvsoTg, Edit27},
        {dm.gvsoT3, Edit28}, {dm.gvsoT4, Edit29}, {dm.gvsoB, Edit30},  {dm.gvsoQs, Edit31}};
    // saveGroup has already converted these edits before writing, so these conversions repeat
    // checks that have passed.
    for (const auto& [f, e] : fields)
        f->setFloat(numberOf(e));
    dm.gvsoSt->setInteger(ComboBox3->itemIndex() == 1 ? 1 : 0);
    dm.gvso->post();
}

void TForm85::saveGroup(int soot)
{
    ProgramValues& v = pv();
    TDM& dm = *DM;
    kv::Table& groups = *dm.gvss;
    const int k = v.selectedConsumerGroup;
    // Saving the one added group that is still missing a row marks the calculation complete again.
    // For example, with 2 rows, count 3 and group 3 selected, consumerGroupCalculated becomes 1.
    if (groups.recordCount() + 1 == v.consumerGroupCount && k == v.consumerGroupCount)
        v.consumerGroupCalculated = 1;
    int isNew = 0;
    // A selected label with a "new" font becomes stored, and Label57 records 1 when that happened
    // and 0 otherwise.
    for (int i = 0; i < 9; ++i) {
        kv::Label* l = groupLabels[static_cast<std::size_t>(i)];
        if (l->color() == kAqua && l->fontColor() == kNew) {
            l->setFontColor(kStored);
            isNew = 1;
        }
    }
    Label57->setCaption(QString::number(isNew));

    // Read every value before anything is written, so a refused text leaves the rows
    // as they were.
    const std::pair<kv::Field*, kv::Edit*> fields[] = {
        {dm.gvssU, Edit1},    {dm.gvssN, Edit2},    {dm.gvssQoh, Edit3},  {dm.gvssQohh, Edit4},
        {dm.gvssQhh, Edit5},  {dm.gvssQuh, Edit6},  {dm.gvssQuhm, Edit7}, {dm.gvssQhr, Edit16},
        {dm.gvssQht, Edit17}, {dm.gvssQuu, Edit18}, {dm.gvssEhs, Edit19}, {dm.gvssEhm, Edit20},
        {dm.gvssQp, Edit21},  {dm.gvssEp, Edit22},  {dm.gvssPh, Edit8},   {dm.gvssNph, Edit9},
        {dm.gvssAo, Edit10},  {dm.gvssQh, Edit11},  {dm.gvssPhr, Edit12}, {dm.gvssNphr, Edit13},
        {dm.gvssAh, Edit14}};
    std::vector<double> values;
    for (const auto& [f, e] : fields)
        values.push_back(numberOf(e));
    // The common data is converted only to check it, so a refused text stops the save before
    // either row is touched.
    for (kv::Edit* e : {Edit23, Edit24, Edit25, Edit26, Edit27, Edit28, Edit29, Edit30, Edit31})
        numberOf(e);

    // The group's own row, edited when stored, inserted when it is missing (a new
    // group, or a stored one whose row has gone): never another group's row.
    if (groups.locate(QStringLiteral("nom;soot"), {k, soot}, false))
        groups.edit();
    else
        groups.insert();
    dm.gvssNom->setInteger(k);
    dm.gvssSoot->setInteger(soot);
    // The values are in the same order as the fields, so index i always pairs them.
    for (std::size_t i = 0; i < values.size(); ++i)
        fields[i].first->setFloat(values[i]);
    dm.gvssC1->setInteger(ComboBox1->itemIndex());
    dm.gvssC2->setInteger(ComboBox2->itemIndex());
    dm.gvssC3->setInteger(ComboBox4->itemIndex());
    groups.post();
    // The common row is written after the group row and for the same scope.
    writeCommonRow(soot);
    showStatus(1);
    saved_.mark();
}

// ---- Summary -----------------------------------------------------------------------------------

void TForm85::Button8Click()
{
    ProgramValues& v = pv();
    const int count = v.consumerGroupCount;
    // addAfterGroup sets this flag to 0 until the new group is saved, so the summary is refused
    // and names the count.
    if (v.consumerGroupCalculated == 0) {
        // An unsaved group: nothing recomputed, so nothing is published either.
        kv::messages().showMessage(QStringLiteral("Не произведен расчет ") + QString::number(count)
                                   + QStringLiteral(" группы"));
        return;
    }
    if (count > 1) {
        gvsr::CommonData common;
        common.heatingDays = numberOf(Edit25);
        common.summerDays = numberOf(Edit26);
        common.hotTemp = numberOf(Edit27);
        common.coldWinter = numberOf(Edit28);
        common.coldSummer = numberOf(Edit29);
        common.summerUse = numberOf(Edit30);
        TDM& dm = *DM;
        kv::Table& rows = *dm.gvss;
        std::vector<gvsr::StoredGroup> groups;
        int i = 0;
        // At most count rows are read, in the table's order, from the rows of the current scope.
        for (rows.first(); !rows.eof() && i < count; rows.next(), ++i)
            groups.push_back({dm.gvssU->asFloat(), dm.gvssN->asFloat(), dm.gvssQoh->asFloat(),
                              dm.gvssQohh->asFloat(), dm.gvssQuh->asFloat(), dm.gvssNph->asFloat(),
                              dm.gvssNphr->asFloat()});
        const gvsr::SystemResult s = gvsr::systemFlows(groups, common, v.hwsNormFactor, alphaTables());
        QString totals;
        // Each total is appended after three spaces to Label58's text.
        for (double t : s.totals)
            totals += QStringLiteral("   ") + num(t);
        Label58->setCaption(totals);
        // The hidden group edits Edit10, Edit11, Edit14 and Edit15 are overwritten with the
        // system's values.
        Edit10->setText(num(s.alpha));
        Edit11->setText(num(s.q));
        Edit14->setText(num(s.alphaHr));
        Edit15->setText(num(s.maxHourFlow));
        Edit33->setText(num(s.maxHourFlow));
        Edit32->setText(num(s.meanHourFlow));
        Edit34->setText(num(s.meanHeat));
        Edit35->setText(num(s.maxHeat));
        Edit37->setText(num(s.yearHeat));
        Edit36->setText(num(s.yearWater));
    } else if (count == 1) {
        // A single group is its own system: its shown results are copied across unchanged.
        Edit33->setText(Edit16->text());
        Edit32->setText(Edit17->text());
        Edit34->setText(Edit19->text());
        Edit35->setText(Edit20->text());
        Edit37->setText(Edit22->text());
        Edit36->setText(Edit21->text());
    } else {
        // With no groups there is nothing to publish or record.
        return;
    }
    // Published before it is recorded: a coefficient the summary cannot hold leaves no
    // calculation standing.
    publishSummary();
    system_.record();
}

void TForm85::publishSummary()
{
    ProgramValues& v = pv();
    std::array<double, 6> shown{};
    const kv::Edit* edits[6] = {Edit32, Edit33, Edit34, Edit35, Edit36, Edit37};
    // The summary is read back from its fields, so a text that will not convert throws before
    // anything is stored.
    for (std::size_t i = 0; i < 6; ++i)
        shown[i] = numberOf(edits[i]);
    std::array<double, 8> results{};
    // Zero mean flows give no ratio: nothing is published, the stored coefficient stays.
    if (!gvsr::designResults(shown, results))
        return;
    // The coefficient is stored with the summary. It is no typed figure: one beyond what
    // the summary holds comes from the groups' figures, and the window says which.
    const kv::rules::FieldRule* kn = kv::rules::fieldRule(QStringLiteral("gvso"), QStringLiteral("Kn"));
    // Without a rule for Kn there is no limit. A refusal throws before the results are handed on
    // or stored, naming the coefficient, the two heat figures it came from and the allowed
    // maximum.
    if (kn && !kv::rules::valueRefusal(*kn, results[7]).isEmpty())
        throw ProgramError(
            QStringLiteral("Коэффициент часовой неравномерности системы получился %1 (тепло в час максимального "
                           "водопотребления %2 Гкал/ч к теплу в средний час %3 Гкал/ч), больше допустимого %4: "
                           "проверьте в группах потребителей расход воды прибором, нормы расхода в час и в "
                           "сутки и количество потребителей и приборов")
                .arg(num(results[7]), num(results[3]), num(results[2]), num(kn->max)));
    // Only an object's summary is handed to that object's hot-water window; the
    // templates' stays with the templates (their stored coefficient below), so their
    // calculation never changes what an object's window shows or calculates.
    if (!forTemplates_) {
        // All eight results go to hwsDesignResults, and the coefficient, results[7], also fills
        // slot 2 of hourlyNonuniformityCoefficients.
        for (std::size_t i = 0; i < 8; ++i)
            v.hwsDesignResults[static_cast<int>(i)] = results[i];
        v.hourlyNonuniformityCoefficients[2] = results[7];
    }
    TDM& dm = *DM;
    const int soot = scope();
    // The common row of the current scope takes the coefficient; a missing one is inserted with
    // nom 0 and the scope.
    if (locateCommonRow()) {
        dm.gvso->edit();
    } else {
        dm.gvso->insert();
        dm.gvsoNom->setInteger(0);
        dm.gvsoSoot->setInteger(soot);
    }
    dm.gvsoKn->setFloat(results[7]);
    dm.gvso->post();
    // The coefficient window open for the object shows the design flows' coefficient
    // as stored now.
    TForm89& coefficients = program().form89();
    // Only a coefficient window open for the same owner is updated, and never from templates.
    if (!forTemplates_ && coefficients.visible() && coefficients.owner() == owner())
        coefficients.showStoredDesignFlowCoefficient(dm.gvsoKn->asString());
}

// ---- Every group ---------------------------------------------------------------------------------

void TForm85::recalculateAll(bool objectRows)
{
    const int n = DM->gvss->recordCount();
    // Only 1 to 6 stored rows are recalculated; any other count does nothing.
    if (n < 1 || n > 6)
        return;
    // Each group is selected and then calculated through its button handler, so each one is stored
    // and the summary is rerun after each.
    for (int k = 1; k <= n; ++k) {
        selectGroup(k);
        if (objectRows)
            Button15Click();
        else
            Button3Click();
    }
}

void TForm85::Button17Click()
{
    recalculateAll(true);
}

void TForm85::Button18Click()
{
    recalculateAll(false);
}

// ---- Selecting, adding and deleting groups -------------------------------------------------------

void TForm85::selectGroup(int k)
{
    withdrawConfirmation();
    ProgramValues& v = pv();
    // The selected label turns aqua and the first ten labels' backgrounds are reset.
    for (int i = 0; i < 10; ++i)
        groupLabels[static_cast<std::size_t>(i)]->setColor(i == k - 1 ? kAqua : kSkyBlue);
    v.selectedConsumerGroup = k;
    noteGroupState();
    // Group 1 with no common row yet keeps what is shown instead of loading empty rows.
    if (k != 1 || !DM->gvso->isEmpty())
        loadConsumerGroup(k);
    showStatus(1);
    // While a new group is unsaved, the status switches to form 3 for groups 1 to 5.
    if (k <= 5 && v.consumerGroupCalculated == 0)
        showStatus(3);
}

void TForm85::addAfterGroup(int k)
{
    withdrawConfirmation();
    ProgramValues& v = pv();
    // A group can only grow from the last stored group. For example, with k = 2 and count 2, label
    // 3 is shown as new, the count becomes 3, group 3 is selected and the summary is blocked.
    if (isStored(k) && v.consumerGroupCount == k) {
        kv::Label* next = groupLabels[static_cast<std::size_t>(k)];
        next->setFontColor(kNew);
        next->show();
        v.consumerGroupCount = k + 1;
        // Selecting the new group loads a copy of group k, since it has no row of its own.
        selectGroup(k + 1);
        // Form 2 replaces the status selectGroup has just shown.
        showStatus(2);
        v.consumerGroupCalculated = 0;
    } else if (k == 1 && !isStored(1)) {
        kv::messages().showMessage(kCalculateFirst);
    }
    noteGroupState();
}

void TForm85::deleteGroup(int k)
{
    withdrawConfirmation();
    ProgramValues& v = pv();
    // The group is selected and loaded first, so the question or the discard applies to what is
    // shown.
    for (int i = 0; i < 10; ++i)
        groupLabels[static_cast<std::size_t>(i)]->setColor(i == k - 1 ? kAqua : kSkyBlue);
    v.selectedConsumerGroup = k;
    loadConsumerGroup(k);
    kv::Label* label = groupLabels[static_cast<std::size_t>(k - 1)];
    // An unsaved group has no row: its label goes, selection returns to the previous group and the
    // summary is allowed again.
    if (!isStored(k)) {
        // Added and never saved: discarded without asking.
        label->hide();
        label->setColor(kSkyBlue);
        groupLabels[static_cast<std::size_t>(k - 2)]->setColor(kAqua);
        v.consumerGroupCount = k - 1;
        v.selectedConsumerGroup = k - 1;
        v.consumerGroupCalculated = 1;
        loadConsumerGroup(k - 1);
        showStatus(1);
    } else if (v.consumerGroupCount == k) {
        TForm86& ask = program().form86();
        ask.Label1->setCaption(QString::number(k));
        ask.show();
    }
    noteGroupState();
}

void TForm85::confirmDelete(int k)
{
    // Group 1 and numbers beyond 6 are never deleted.
    if (k < 2 || k > 6)
        return;
    ProgramValues& v = pv();
    kv::Label* label = groupLabels[static_cast<std::size_t>(k - 1)];
    label->setFontColor(kNew);
    label->hide();
    label->setColor(kSkyBlue);
    groupLabels[static_cast<std::size_t>(k - 2)]->setColor(kAqua);
    v.consumerGroupCount = k - 1;
    v.selectedConsumerGroup = k - 1;
    // Only the group's own row of this scope; a miss deletes nothing.
    if (locateGroupRow(k))
        DM->gvss->deleteRecord();
    withdrawConfirmation();
    noteGroupState();
    // The previous group, now the last, is loaded and shown.
    loadConsumerGroup(k - 1);
    showStatus(1);
}

void TForm85::Button1Click()
{
    ProgramValues& v = pv();
    // After an add, the count equals the next c, so that pass only reselects the new group: it is
    // not stored, so addAfterGroup adds nothing more.
    for (int c = 1; c <= 5; ++c) {
        if (v.consumerGroupCount == c) {
            selectGroup(c);
            addAfterGroup(c);
        }
    }
}

void TForm85::Button13Click()
{
    const int count = pv().consumerGroupCount;
    if (count == 1) {
        kv::messages().showMessage(kOnlyGroup);
        return;
    }
    // Only the last group is offered for deletion; deleteGroup decides whether to ask first.
    if (count >= 2 && count <= 6)
        deleteGroup(count);
}

void TForm85::Button14Click()
{
    // The window closes only when nothing is left unsaved or the user has answered.
    if (mayLeave())
        close();
}

// ---- TForm86 -------------------------------------------------------------------------------------

TForm86::TForm86()
    : kv::Form("Form86")
{
    setCaption(QStringLiteral("Удаление группы"));
    setCentered(true);
    // Without a close icon the window can only be left through "ДА" or "НЕТ" (Escape acting as
    // "НЕТ") or by the main window withdrawing it.
    setCloseIcon(false);
    setClientSize(330, 90);
    Label2 = new kv::Label(this, "Label2", QStringLiteral("Удалить"));
    Label2->setBounds(12, 16, 60, 18);
    // deleteGroup writes the group number here before showing the window, and Button2Click reads
    // it back.
    Label1 = new kv::Label(this, "Label1", QStringLiteral("2"));
    Label1->setBounds(76, 16, 20, 18);
    Label1->setBold(true);
    Label3 = new kv::Label(this, "Label3", QStringLiteral("группу потребителей ГВС"));
    Label3->setBounds(100, 16, 220, 18);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("НЕТ"));
    Button1->setBounds(60, 50, 90, 28);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("ДА"));
    Button2->setBounds(180, 50, 90, 28);
    setCancelButton(Button1);
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
}

TForm86::~TForm86() = default;

void TForm86::Button1Click()
{
    close();
}

void TForm86::Button2Click()
{
    bool ok = false;
    // The window closes before the delete, and the delete only goes ahead when Label1 holds a
    // whole number; confirmDelete itself refuses numbers outside 2 to 6.
    const int k = Label1->caption().toInt(&ok);
    close();
    if (ok)
        program().form85().confirmDelete(k);
}

#pragma once
// "Расчет системы ГВС" by the design flows of SNiP 2.04.01: up to six consumer groups
// of an object (or the template groups when the window runs without an object), each
// calculated and stored in gvss, the data common to them in gvso, and the values of
// the whole system combined from the stored groups. The confirmation window TForm86
// asks before the last stored group is deleted.
#include "hotwater/gvsr_calc.h"
#include "platform/db/db.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"
#include "platform/ui/unsaved.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class TForm85 : public kv::Form {
public:
    TForm85();
    ~TForm85() override;

    kv::Label* Label1;        // "Схема"
    kv::ComboBox* ComboBox3;  // "Закрытая", "Открытая"

    kv::GroupBox* GroupBox1;  // "Исходные данные группы"
    kv::ComboBox* ComboBox1;  // consumer type
    kv::ComboBox* ComboBox2;  // consumer kind
    kv::Label* Label2;        // "Тип прибора"
    kv::ComboBox* ComboBox4;  // appliance
    kv::Label* Label3;        // "Количество потребителей"
    kv::Edit* Edit1;          // U
    kv::Label* Label4;        // "Количество приборов"
    kv::Edit* Edit2;          // N
    kv::Label* Label5;        // "Расход горячей воды прибором"
    kv::Label* Label6;        // "литров в секунду [л/с]"
    kv::Edit* Edit3;          // q0
    kv::Label* Label7;        // "литров в час [л/ч]"
    kv::Edit* Edit4;          // q0,hr
    kv::Label* Label8;        // "Норма расхода воды потребителями, л"
    kv::Label* Label9;        // "в час наибольшего водопотребления"
    kv::Edit* Edit5;
    kv::Label* Label10;       // "в сутки наибольшего водопотребления"
    kv::Edit* Edit6;
    kv::Label* Label11;       // "в средние сутки"
    kv::Edit* Edit7;

    kv::GroupBox* GroupBox2;  // "Общие данные для расчета"
    kv::Label* Label12;       // "Температурный график"
    kv::Label* Label13;       // "Подающий трубопровод"
    kv::Edit* Edit23;
    kv::Label* Label14;       // "Обратный трубопровод"
    kv::Edit* Edit24;
    kv::Label* Label15;       // "Кол-во дней отопительного периода"
    kv::Edit* Edit25;
    kv::Label* Label16;       // "Кол-во дней в летний период"
    kv::Edit* Edit26;
    kv::Label* Label17;       // "Нормируемая тем-ра горячей воды"
    kv::Edit* Edit27;
    kv::Label* Label18;       // "Температура холодной воды (зима)"
    kv::Edit* Edit28;
    kv::Label* Label19;       // "Температура холодной воды (лето)"
    kv::Edit* Edit29;
    kv::Label* Label20;       // "К-т использования для летнего периода"
    kv::Edit* Edit30;
    kv::CheckBox* CheckBox1;  // hidden: "Задать потери в сетях ГВС, Гкал/ч"
    kv::Edit* Edit31;         // hidden with it: losses of the networks (stored only)

    kv::GroupBox* GroupBox3;  // "Расчетные данные по группе"
    kv::Label* Label21;       // "Расчет расходов"
    kv::Label* Label22;       // "Максимальный часовой расход, м3/ч"
    kv::Edit* Edit16;
    kv::Label* Label23;       // "Средний часовой расход, м3/ч"
    kv::Edit* Edit17;
    kv::Label* Label24;       // "Средний суточный расход, м3/сут"
    kv::Edit* Edit18;
    kv::Label* Label25;       // "Расчет тепловых потоков"
    kv::Label* Label26;       // "В течение среднего часа, Гкал/ч"
    kv::Edit* Edit19;
    kv::Label* Label27;       // "В течение часа max потребления, Гкал/ч"
    kv::Edit* Edit20;
    kv::Label* Label28;       // "Расчет за период"
    kv::Label* Label29;       // "Потребление горячей воды, м3"
    kv::Edit* Edit21;
    kv::Label* Label30;       // "Потребление тепловой энергии, Гкал"
    kv::Edit* Edit22;

    // Hidden intermediate values with their hidden captions.
    std::array<kv::Label*, 8> hiddenCaptions{}; // "Ph", "NPh", "alph", "qh", "Phr", "NPhr", "alphr", "qhr"
    kv::Edit* Edit8;   // P
    kv::Edit* Edit9;   // N × P
    kv::Edit* Edit10;  // α
    kv::Edit* Edit11;  // q, l/s
    kv::Edit* Edit12;  // P_hr
    kv::Edit* Edit13;  // N × P_hr
    kv::Edit* Edit14;  // α_hr
    kv::Edit* Edit15;  // q_hr, m³/h

    kv::GroupBox* GroupBox4;  // "Расчет системы ГВС (расчетные данные по всем группам потребителей)"
    kv::Label* Label31;       // "Расходы, м3/ч"
    kv::Label* Label32;       // "среднечасовой"
    kv::Edit* Edit32;
    kv::Label* Label33;       // "максимальный"
    kv::Edit* Edit33;
    kv::Label* Label34;       // "Нагрузки, Гкал/ч"
    kv::Label* Label35;       // "среднечасовая"
    kv::Edit* Edit34;
    kv::Label* Label36;       // "расчетно-максимальная"
    kv::Edit* Edit35;
    kv::Label* Label37;       // "Потребление за период"
    kv::Label* Label38;       // "горячей воды, м3"
    kv::Edit* Edit36;
    kv::Label* Label59;       // "тепловой энергии, Гкал"
    kv::Edit* Edit37;

    kv::Label* Label61;       // "Группы потребителей"
    // Label39 … Label54, captions "1" … "16": groups 1 … 6 use the first six.
    std::array<kv::Label*, 16> groupLabels{};
    kv::Label* Label55;       // hidden: selected group
    kv::Label* Label56;       // hidden: group count
    kv::Label* Label57;       // hidden: new-group flag of the last save
    kv::Label* Label58;       // hidden: the ten system sums
    kv::Label* Label60;       // status of the groups

    kv::Button* Button1;   // "Добавить группу потребителей"
    kv::Button* Button13;  // "Удалить группу потребителей"
    kv::Button* Button3;   // "Расчет" (template groups)
    kv::Button* Button15;  // "Расчет ГВС" (the object's groups)
    kv::Button* Button14;  // "Выход"
    kv::Button* Button2;   // hidden: "Сохранить" (template rows)
    kv::Button* Button16;  // hidden: "Сохранить ГВС" (object rows)
    kv::Button* Button8;   // hidden: "Общий расчет"
    kv::Button* Button17;  // hidden: "Все ГВС"
    kv::Button* Button18;  // hidden: "ВСЕ"

    std::unique_ptr<kv::Query> Query1;

    kv::Label* Label39() const { return groupLabels[0]; }

    // Each opening shows what is stored for what the window is opened for (the window's
    // start where nothing is): shown with something typed, the window first asks about
    // it for what it holds (mayLeave), and stays as it is when the user stays.
    // Stand-alone entry: the template groups (Soot 0), "Расчет" shown.
    void openStandAlone();
    // The hot-water window's entry for the current object: "Расчет ГВС" shown, the
    // scheme of the hot-water window, the days of the audited year.
    // objectScheme: 0 open, 1 closed (the hot-water window's items); wholeYear: its
    // days field is hidden. False: the user stayed with what the window holds.
    bool openForObject(int objectScheme, bool wholeYear);

    void FormCreate();
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox4Change();
    void ComboBox3Change();
    void Edit27Change();
    void Button3Click();   // calculate the selected group, save into the templates, summary
    void Button15Click();  // the same, saving into the object's rows
    void Button2Click();   // save the selected group (templates)
    void Button16Click();  // save the selected group (object)
    void Button8Click();   // summary of every group
    void Button17Click();  // every stored group with "Расчет ГВС"
    void Button18Click();  // every stored group with "Расчет"
    void Button1Click();   // add a group after the last
    void Button13Click();  // delete the last group
    void Button14Click();  // "Выход"
    // "Выход", leaving for another object and opening the window anew: the group's
    // data typed and not stored are asked about, naming the templates or the object
    // they were typed for ("Да" calculates and stores the group there, as its
    // calculating button does); false when the user stays.
    bool mayLeave();

    // Group k = 1 … 6: select (click), add after it (double click, k ≤ 5), delete it
    // (right click, k ≥ 2).
    void selectGroup(int k);
    void addAfterGroup(int k);
    void deleteGroup(int k);
    // TForm86 "ДА": deletes the last stored group k.
    void confirmDelete(int k);

    static const QString kOnlyGroup;      // "Удалить единственную группу нельзя"
    static const QString kCalculateFirst; // "Произведите расчет перед созданием новой группы"

    // The results of the selected group: those of its inputs and the common data as
    // they stand ("Расчет", or the group's stored row loaded with them).
    const kv::CalculationRecord& groupCalculation() const { return group_; }
    // The results of the whole system: those of the groups as stored and the common
    // data as they stand.
    const kv::CalculationRecord& systemCalculation() const { return system_; }

    // Whether the window was opened for the templates (from the tasks list) or for an
    // object's groups; kept until it is opened again, whatever the object list selects.
    bool forTemplates() const { return forTemplates_; }
    // The object list moved its selection: the hot-water group tables follow the
    // selected object, except while this window shows the templates.
    void followSelection() const;
    // The object's scheme changed in the hot-water window, which follows the input
    // window (objectScheme: 0 open, 1 closed, its items): open for the object's groups
    // of that window's object, this window shows it and stores it with its common row,
    // as a choice of it here does, but hands it back to no window and recalculates no
    // group (the results shown of the other scheme are emptied). Nothing typed here
    // counts as typed because of it.
    void followObjectScheme(int objectScheme);

private:
    bool forTemplates_ = true;
    // The texts the window starts with in the fields no catalog fills.
    std::vector<std::pair<kv::Edit*, QString>> startTexts_;
    // Puts the window's start in every input and result (the first consumer type and
    // kind with the catalog's figures, no appliance, the scheme given): what an opening
    // shows where nothing is stored, so nothing typed for another purpose stays.
    void showStart(int scheme);
    // "шаблонов групп потребителей", or "объекта «…»" the window was opened for.
    QString heldPurpose() const;
    kv::CalculationRecord group_;
    kv::CalculationRecord system_;
    void watchInputs();
    // The stored groups of the rows shown, as text (read without moving the table).
    QString storedGroups() const;
    int scope() const; // Soot of the rows shown: 0 templates, else the object's number
    // The group's inputs and the common data as last loaded or stored: a list's item or
    // a field's text, each control's entry at its place in typedControls().
    std::vector<const kv::Control*> typedControls() const;
    QStringList typedState() const;
    int typedEntry(const kv::Control* c) const;
    kv::SavedState saved_{*this, [this] { return typedState(); }};
    void applyScheme();
    void loadConsumerGroup(int k);
    void resetGroupLabels(int count);
    void showStatus(int form);
    void noteGroupState(); // Label55, Label56
    void calculateGroup(bool objectRows);
    void saveGroup(int soot);
    void writeCommonRow(int soot);
    bool locateGroupRow(int k);
    bool locateCommonRow();
    void publishSummary();
    void recalculateAll(bool objectRows);
    void withdrawConfirmation();
    gvsr::AlphaTables alphaTables() const;
    bool isStored(int k) const;  // the label of group k has the stored colour
    bool isSelected(int k) const;
};

// "Удалить" k "группу потребителей ГВС" with "НЕТ" and "ДА"; shown without blocking
// the design-flow window.
class TForm86 : public kv::Form {
public:
    TForm86();
    ~TForm86() override;

    kv::Label* Label2;  // "Удалить"
    kv::Label* Label1;  // the group number
    kv::Label* Label3;  // "группу потребителей ГВС"
    kv::Button* Button1; // "НЕТ"
    kv::Button* Button2; // "ДА"

    void Button1Click();
    void Button2Click();
};

#pragma once
// "Расчет системы ГВС": the hot-water demand of the current object by the design
// maximum load or by the mean heat flow of its consumer rows (table gvsd), the figures
// of the period against the metered use of the audited year, and the monthly chart.
#include "hotwater/gvs_calc.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/ui/calculated.h"
#include "platform/ui/datacontrols.h"
#include "platform/ui/ui.h"
#include "platform/ui/unsaved.h"
#include "reports/fill.h"

#include <QStringList>
#include <functional>
#include <vector>
#include <memory>
#include <optional>

// What the hot-water window reads from the audited-year input window and the scheme
// it mirrors back into it. The input window fills it when it opens this window.
struct HwsInputLink {
    // Text of the input window's edit EditN (63 design load, 88 maximum hourly norm,
    // 85 normative temperature, 29 … 52 the whole year's months, 66 … 83 the period's).
    std::function<QString(int editNumber)> editText;
    std::function<bool()> wholeYear;     // "год" ticked
    std::function<int()> scheme;         // the input window's scheme item (0 open, 1 closed)
    std::function<void(int)> setScheme;  // sets its scheme item and runs its change handler
};

// Fills a kind list with the kinds of a consumer type of the hot-water norms (the
// type's own, bound as a parameter) and shows the list only when the type has kinds;
// the first kind is selected and nothing runs.
void fillConsumerKinds(kv::Query& query, const QString& type, kv::ComboBox& kinds);

class TForm59 : public kv::Form {
public:
    TForm59();
    ~TForm59() override;

    kv::Label* Label1;        // "Схема ГВС"
    kv::ComboBox* ComboBox4;  // scheme shown: "открытая", "закрытая"
    kv::ComboBox* ComboBox3;  // hidden twin of ComboBox4, the scheme the formulas read

    kv::GroupBox* GroupBox1;  // consumers of the mean-heat-flow method
    kv::Label* Label2;        // "Тип потребителя"
    kv::ComboBox* ComboBox1;  // consumer type
    kv::ComboBox* ComboBox2;  // consumer kind
    kv::Label* Label3;        // "Единица измерения:"
    kv::Label* Label15;       // unit of the kind
    kv::Label* Label4;        // "Норма расхода воды, л/сут"
    kv::Edit* Edit2;          // norm, l/day per unit
    kv::Edit* Edit3;          // hidden: heat per unit, kcal/h
    kv::Label* Label5;        // "Кол-во ед.изм"
    kv::Edit* Edit4;          // number of units
    kv::Button* Button3;      // "Вставить значения в таблицу"
    kv::Button* Button5;      // "Удалить запись в таблице"
    kv::DataGrid* DBGrid1;    // the object's consumer rows

    kv::GroupBox* GroupBox2;  // method
    kv::RadioButton* RadioButton1; // "по расчетно-максимальной нагрузке"
    kv::RadioButton* RadioButton2; // "по среднему тепловому потоку"
    kv::RadioButton* RadioButton3; // "по расчетным расходам (СНиП 2.04.01)"
    kv::CheckBox* CheckBox1;  // "Использовать расчет по СНиП 2.04.01 в отчетных формах"
    kv::Button* Button8;      // "Расчет по СНиП 2.04.01"

    kv::GroupBox* GroupBox3;  // loads
    kv::Label* Label6;        // "Средние нагрузки"
    kv::Label* Label7;        // "Максимальные нагрузки"
    kv::Label* Label8;        // "м³/ч"
    kv::Label* Label9;        // "Гкал/ч"
    kv::Edit* Edit15;         // mean flow, m³/h
    kv::Edit* Edit16;         // mean heat, Gcal/h
    kv::Edit* Edit18;         // maximum flow, m³/h
    kv::Edit* Edit19;         // maximum heat, Gcal/h
    kv::Label* Label22;       // "Количество рабочих дней"
    kv::Edit* Edit17;         // working days of the period

    kv::GroupBox* GroupBox4;  // results
    kv::Label* Label11;       // "Расход воды в час, л"
    kv::Label* Label12;       // "Расход воды в сутки, т"
    kv::Label* Label13;       // "Расход воды за период (норматив), т"
    kv::Label* Label14;       // "Расход тепла в час с коэффициентом 1,2, ккал/ч"
    kv::Label* Label16;       // "Расход тепла в сутки с коэффициентом 1,2, Гкал"
    kv::Label* Label17;       // "Норматив тепла за период с коэффициентом 1,2, Гкал"
    kv::Label* Label18;       // "Фактический расход воды, т"
    kv::Label* Label19;       // "Фактический расход тепла, Гкал"
    kv::Label* Label20;       // "Экономия воды, т"
    kv::Label* Label21;       // "Экономия тепловой энергии, Гкал"
    kv::Edit* Edit6;
    kv::Edit* Edit7;
    kv::Edit* Edit8;
    kv::Edit* Edit9;
    kv::Edit* Edit10;
    kv::Edit* Edit11;
    kv::Edit* Edit1;          // metered water of the period, t
    kv::Edit* Edit12;         // metered heat of the period, Gcal
    kv::Edit* Edit13;         // water economy, t
    kv::Edit* Edit14;         // heat economy, Gcal
    kv::Label* Label23;       // why no economy is shown: the method was not calculated

    kv::Button* Button2;      // "Расчет"
    kv::Button* Button4;      // "Диаграмма"
    kv::Button* Button10;     // "Коэф-т часовой неравномерности (уточнить)"
    kv::Button* Button7;      // "Мероприятия"
    kv::Button* Button6;      // "Отчет"
    kv::Button* Button9;      // "Печать (Exsel)"
    kv::Button* Button1;      // "Выход"
    kv::ListBox* ListBox1;    // hidden: open documents of the report

    std::unique_ptr<kv::Query> Query1;

    void setInputLink(HwsInputLink link) { input_ = std::move(link); }

    // Prepares the window for the current object and shows it (the input window's
    // hot-water button): coefficients, method, consumer lists and scheme.
    void openForObject();

    void ComboBox1Change();
    void ComboBox2Change();
    void Button3Click(); // append a consumer row
    void Button5Click(); // delete the current row
    void ComboBox3Change();
    void ComboBox4Change();
    // The input window's scheme changed there (chosen there or here, or shown anew from
    // the stored row): open for the same object, the window shows it as a choice of it
    // here does, and so does the design-flows window open for the object's groups,
    // neither handing it back. A scheme shown before would otherwise be handed back over
    // it by the next choice here or there, undoing what the input window stored.
    void followInputScheme();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void CheckBox1Click();
    void Button8Click(); // the design flows of the object's consumer groups
    // The same; false where the user stays with what the design-flows window holds
    // typed (it asks first).
    bool openDesignFlows();
    void Button2Click(); // "Расчет"
    void Button4Click(); // "Диаграмма"
    void Button10Click(); // the coefficient window
    void Button7Click();  // "Мероприятия": the hot-water measures menu
    void Button1Click(); // "Выход"
    void Button6Click(); // "Отчет"
    void Button9Click(); // "Печать (Exsel)": the comparison sheet of both schemes

    static const QString kNoGroups; // "Расчет ГВС по СНиП 2.04.01 не произведен"
    static const QString kNotCalculated; // "не произведен расчет. Составление отчета невозможно"
    static const QString kNoMeteredUse;  // "Фактическое потребление не определено\rПостроение отчета не возможно"

    // The method selected (gvs::kByDesignMax, kByMeanFlow, kByDesignFlows).
    int selectedMethod() const;

    // What the last "Расчет" worked from: the hot-water measures take their method,
    // load and days from here, not from what the window shows now. It stands only
    // while every input that "Расчет" read stands as it read it (the record below).
    using Calculation = gvs::Calculation;
    // The calculation while it is the result of the inputs as they stand; none
    // otherwise (not calculated, an input changed since, another object).
    std::optional<Calculation> calculation() const;
    // The days of that calculation.
    std::optional<double> calculatedDays() const;
    // The same, or why not said (naming `taker`, this window and its "Расчет") and none.
    std::optional<double> calculatedDaysFor(const QString& taker) const;
    // The calculation a hot-water measure may work from: none, with the reason said,
    // when it does not stand or its method had nothing to work from.
    std::optional<Calculation> calculationFor(const QString& taker) const;
    // A measure window records the calculation the measures menu handed it (`opened`
    // depends on this window's record): its steps and its document go on only while
    // that is still the calculation that stands, and ask for the measure to be opened
    // again once "Расчет" here has worked from other inputs.
    void readBy(kv::CalculationRecord& opened);
    // What the hot-water sections (this window's and the measures') are made from: the
    // object's stored hot-water figures, the period, the consumer rows and groups.
    SectionFigures sectionFigures(const kv::CalculationRecord& madeBy) const;
    // The record of "Расчет": what it read and whether that still stands.
    const kv::CalculationRecord& record() const { return rec_; }
    // An input read outside the window's controls may have changed (the consumer
    // rows, a coefficient saved, the input window's figures): the results are emptied
    // when it did.
    void inputsMayHaveChanged() { rec_.refresh(); }
    // The coefficients were saved: the loads of the method are shown by the new ones,
    // and results made with the old ones are emptied.
    void coefficientsChanged();
    // Records the calculation as the window stands: the method selected, its load
    // shown and these days, read from the inputs as they stand ("Расчет" does it).
    void rememberCalculatedDays(double days);
    // Why a method has no figures of its own: "Метод «…» не рассчитан: …".
    static QString methodNotCalculated(int method);

private:
    const HwsInputLink& input() const;
    double inputNumber(int editNumber) const;
    int scheme() const; // ComboBox3: 0 open, 1 closed
    // What the scheme shown changes here: the consumer rows and the loads of the method.
    void showScheme();
    bool hasRows();
    // Rewrites every row for the scheme (when write) and returns ΣRvc, ΣTpc.
    std::pair<double, double> rowSums(bool write);
    void showLoadsOfMethod(double sumRvc, double sumTpc);
    void showDesignMaxLoads(kv::RoundRule rule = kv::RoundRule::Extended);
    void showMeanFlowLoads(double sumRvc, double sumTpc);
    void clearResults();
    void showUnitOfKind();
    // The working days "Количество рабочих дней" starts at.
    double startingDays(bool wholeYear) const;

    HwsInputLink input_;
    // The rows last named as unusable: each change of them is said once.
    QStringList unusableRowsShown_;
    // The calendar days the metered figures of the last "Расчет" cover.
    double meteredDays_ = 0;
    // The monthly chart of the last "Расчет" and the note under it: the chart rows are
    // shared with every other chart of the program, so "Диаграмма" draws them again.
    std::vector<gvs::MonthRow> chartMonths_;
    QString chartNote_;
    void fillChartRows() const;
    // What the last "Расчет" worked from; valid only while rec_ is current.
    Calculation calculation_;
    // The inputs of "Расчет" as it read them.
    kv::CalculationRecord rec_{*this, QStringLiteral("Расчет системы ГВС")};
    void watchInputs();
    // "Расчет" as it stands now, as text: what the record compares.
    QString inputWindowFigures() const;

    // What the user typed here and would lose on leaving: a consumer's norm and count
    // not yet put in the table, and working days not yet taken by "Расчет". Each is
    // marked where the window fills it and where its button takes it.
    kv::SavedState typedRow_{*this, [this] { return QStringList{Edit2->text(), Edit4->text()}; }};
    kv::SavedState typedDays_{*this, [this] { return QStringList{Edit17->visible() ? Edit17->text() : QString()}; }};
    // The question of "Выход", the close icon and every door: "Да" puts the typed
    // consumer in the object's table as "Вставить значения в таблицу" does and takes
    // typed working days into "Расчет"; "Нет" drops them; Escape stays.
    bool mayLeave();
};

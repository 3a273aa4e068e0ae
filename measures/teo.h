#pragma once
// Step 8 of the building calculation, "Технико-экономический расчет": the ticked
// measures of the measures list as rows, each with its cost, year of implementation
// and the heat and money it saves, and the payback — year by year with the heat
// tariff growing, or simple. Its results fill the technical-economic tables.
#include "data/globals.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"
#include "platform/ui/unsaved.h"

#include <array>

class TForm15 : public kv::Form {
public:
    TForm15();
    ~TForm15() override;

    kv::Label* Label1;
    kv::Edit* Edit1; // heat tariff, roubles per Gcal
    kv::CheckBox* CheckBox1; // "Рассчитать по упрощенному сроку окупаемости"
    kv::Label* Label14; // column headings
    kv::Label* Label15;
    kv::Label* Label16;
    kv::Label* Label17;
    kv::Label* Label18;
    kv::Label* Label19;

    // One measure row: caption, cost, money saved, heat saved, payback, year list.
    struct Row {
        kv::Label* label = nullptr;
        kv::Edit* cost = nullptr;
        kv::Edit* money = nullptr;
        kv::Edit* heat = nullptr;
        kv::Edit* payback = nullptr;
        kv::ComboBox* year = nullptr;
    };
    // Rows 1 … 12 in the fixed measure order.
    const Row& row(int r) const { return rows_[static_cast<std::size_t>(r - 1)]; }
    // Edit1 … Edit49 by number; snapshot slot k belongs to Edit k.
    kv::Edit* edit(int k) const { return edits_[static_cast<std::size_t>(k)]; }
    // The snapshot slots of a row's cost, money, heat and payback fields.
    struct RowSlots {
        int cost, money, heat, payback;
    };
    static RowSlots rowSlots(int r);
    // The saving fraction of row r (measureSavings or otherMeasureSavings).
    static double rowFraction(int r);
    // A field's number; a payback not reached within the tabulated years counts as 19.
    static double fieldNumber(const kv::Edit& edit);

    kv::Button* Button3;  // "Расчет"
    kv::Button* Button5;  // "Диаграммы"
    kv::Button* Button8;  // "Графики"
    kv::Button* Button9;  // "Отчеты"
    kv::Button* Button10; // "Общий отчет"
    kv::Button* Button1;  // "Назад"
    kv::Button* Button2;  // "Выход"
    kv::Button* Button4;  // hidden "Сохр. др": state copy
    kv::Button* Button6;  // hidden "Сохр. др2": snapshot of the fields
    kv::Button* Button7;  // hidden "Отчет 3": the measures report
    kv::Button* Button11; // hidden "ИТОГ ДУБ": the short general report
    kv::Button* Button12; // hidden: lists the open documents
    kv::ListBox* ListBox1; // hidden: the open documents

    static const QString kNotRepaid;    // no money saving
    static const QString kBeyondYears;  // not repaid within the tabulated years
    static const QString kNothingTicked; // "Графики" and the report without a ticked measure

    void yearChanged(int r); // ComboBox1Change … ComboBox12Change
    // Every year list back to "2012" with its change handler (a new or opened object);
    // the tariff and costs then no longer count as typed for the object shown before,
    // so that the next refill shows the opened object's own.
    void resetYears();
    // "Расчет": false when refused (tariff not above 0; the message has been shown).
    bool Button3Click();
    void Button4Click(); // state copy
    // The tariff and a row's cost as typed, converted and checked (a price, a cost).
    double typedTariff() const;
    double typedCost(int r) const;
    // A user-named row's cost belongs to its measure: while the measure is not in force
    // in "Дополнительные мероприятия" (not ticked, or not kept after a restart) the row
    // has no cost — none is calculated, stored or restored. Other rows: typedCost.
    static bool rowKept(int r);
    double keptCost(int r) const;
    // The record of the last "Расчет": the rows laid out, their savings, the heat
    // consumption, the tariff, the costs, the years and the payback mode it read.
    const kv::CalculationRecord& calculation() const { return rec_; }
    // Whether `taker` (a document, the charts) may take the results: they are those
    // of the rows, savings, heat consumption, tariff, costs, years and payback mode
    // as they stand. Otherwise shows the refusal naming the window and its "Расчет"
    // and returns false.
    bool requireResults(const QString& taker) const;
    // "Диаграммы": indicator histograms, their five pictures. Run by the user it needs
    // the results of the inputs as they stand; "Расчет" runs it itself.
    void Button5Click();
    void Button6Click(); // snapshot of Edit1 … Edit49 into editValues()
    // The measures report: one line per ticked measure, sums, all together, the five
    // histograms, the specific consumption and energy class after the measures.
    void Button7Click();
    void Button11Click(); // short general report: title page and sections 3 … 7
    void Button12Click(); // open-document listing
    void Button8Click(); // "Графики": cash flow of the first ticked measure
    void Button9Click();  // "Отчеты"
    void Button10Click(); // "Общий отчет"
    void Button1Click(); // "Назад"
    void Button2Click(); // "Выход"

    // The rows of the ticked measures from the top (80, 112, …), the others hidden;
    // user-named rows take their names.
    void layOutSelectedRows();
    // Tariff and costs of the current object's own fo15 row, then "Расчет" when the
    // tariff is above 0. An object without a row of its own leaves the window as it is.
    void refillFromObject();
    // The tariff or a cost typed for the current object since they were loaded or
    // stored: the save of any step's "Выход" stores them.
    bool typedNotStored() const;
    // What the window shows is the object's stored tariff and costs now.
    void typedStored();

    // The snapshot of the 49 number fields its histograms and its report take, after
    // its record is asked; the window's own.
    const kv::Bounded<double, 1, 49>& editValues() const { return editValues_; }

    // Whether the window's "Расчет" says "Расчет произведен": once a calculation of
    // this window has run, a repeated one confirms; the one the step before runs as
    // its "Далее" opens this window confirms nothing. The window's own, never another
    // window's calculation.
    void confirmCalculation(bool on) { confirmsCalculation_ = on; }
    bool confirmsCalculation() const { return confirmsCalculation_; }

private:
    bool confirmsCalculation_ = false;
    kv::Bounded<double, 1, 49> editValues_;
    // "Расчет" without its completion message; a figure that cannot be calculated is
    // reported and the window stays as it is.
    void calculateQuietly();
    // The result fields emptied and the chart windows showing them closed: an input
    // changed after "Расчет".
    void emptyResults();
    // The tariff and the costs as shown, for what was loaded into them.
    QStringList typedValues() const;

    kv::CalculationRecord rec_{*this, QStringLiteral("Технико-экономический расчет")};
    // The tariff and costs as last loaded from the object's row, and the object they
    // were loaded for: typed values of the same object outlive "Назад" / "Далее".
    kv::SavedState loaded_{*this, [this] { return typedValues(); }};
    QString loadedSubject_;
    std::array<Row, 12> rows_;
    std::array<kv::Edit*, 50> edits_{};
};

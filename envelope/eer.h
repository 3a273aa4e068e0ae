#pragma once
// Step 6 of the building calculation, "Расчет по утеплению ограждающих
// конструкций": the two envelope measures of the measures list — insulating the
// wall, the attic floor and the floor up to their norms, and replacing the windows
// with a glazing unit of the window-unit catalog — and the savings they publish.
//
// Entry from the monthly step's "Далее": prepareEntry() (glazing list, replaced
// area and existing resistance), show the step, Button4Click() (thicknesses), and
// for a stored object wizard::refillStep(6), which loads the stored choice and
// inputs and calculates as "Расчет" does, saying no refusal.
#include "envelope/eer_calc.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <optional>

class TForm11 : public kv::Form {
public:
    TForm11();
    ~TForm11() override;

    // "Процедура выбора замены оконных блоков"
    kv::GroupBox* GroupBox1;
    kv::Label* Label1;
    kv::ComboBox* ComboBox1; // glazing unit
    kv::Label* Label2;       // "(подсказка)"
    kv::Label* Label3;
    kv::Edit* Edit5; // area of the windows replaced, m²
    kv::Label* Label4;
    kv::Edit* Edit1; // R_0 of the existing windows
    kv::Label* Label5;
    kv::Edit* Edit2; // R_1 of the new glazing unit
    kv::GroupBox* GroupBox3; // "Расчетные параметры"
    kv::Label* Label6;
    kv::Edit* Edit3; // efficiency against the existing windows
    kv::Label* Label7;
    kv::Edit* Edit4; // transmission saving, Gcal
    kv::Label* Label8;
    kv::Edit* Edit6; // infiltration saving, Gcal
    kv::Label* Label9;
    kv::Edit* Edit7; // total saving, Gcal
    kv::Label* Label26;
    kv::Edit* Edit16;  // characteristic with the new windows
    kv::Label* Label29; // window saving, %

    // "Процедура определения толщины утеплителя в ограждениях"
    kv::GroupBox* GroupBox2;
    kv::Label* Label13;
    kv::Edit* Edit8;    // wall insulation, m
    kv::Label* Label10;
    kv::Label* Label14;
    kv::Edit* Edit9;    // attic-floor insulation, m
    kv::Label* Label11;
    kv::Label* Label15;
    kv::Edit* Edit10;   // floor insulation, m
    kv::Label* Label12;
    kv::GroupBox* GroupBox4; // "Расчетные параметры"
    kv::Label* Label16;
    kv::Edit* Edit11;   // characteristic, wall insulated
    kv::Label* Label22; // its reduction, %
    kv::Label* Label17;
    kv::Edit* Edit12;   // attic floor insulated
    kv::Label* Label23;
    kv::Label* Label18;
    kv::Edit* Edit13;   // floor insulated
    kv::Label* Label24;
    kv::Label* Label19;
    kv::Edit* Edit14;   // all three insulated
    kv::Label* Label25;
    kv::Label* Label20;
    kv::Edit* Edit17;   // all measures
    kv::Label* Label28;
    kv::Label* Label21;
    kv::Edit* Edit15;   // actual characteristic

    kv::Button* Button5; // "Расчет"
    kv::Button* Button6; // "Назад"
    kv::Button* Button1; // "Далее"
    kv::Button* Button2; // "Выход"
    kv::Button* Button3; // hidden "Расчет окн"
    kv::Button* Button4; // hidden "Определен"
    kv::Button* Button7; // hidden "Сохр др.": state copy

    void ComboBox1Change();
    void Button3Click(); // window replacement
    void Button4Click(); // insulation thicknesses
    void Button5Click(); // "Расчет"
    void Button1Click(); // "Далее"
    void Button6Click(); // "Назад"
    void Button2Click(); // "Выход"
    void Button7Click(); // state copy

    // The monthly step's part of the entry: the glazing list from the catalog, the
    // area of the windows and their present resistance.
    void prepareEntry();
    void fillGlazingList();

    // "Далее"; true once it has run (the window checks nothing itself).
    bool nextStep();
    // The stored glazing unit, new resistance and thicknesses of the current
    // object's fo11 row, then the calculation of "Расчет" (its refusals unsaid).
    // Another object's row is never loaded.
    void refillFromObject();

    // What "Расчет" handed on: the measures list, its documents and the general
    // report's sections depend on it.
    const kv::CalculationRecord& calculation() const { return rec_; }
    // Why `taker` cannot take this step's savings: they were calculated, and an input
    // (or the monthly step's results) changed since without a new "Расчет". Empty
    // when they are current, or when nothing was calculated (an object whose audited
    // year is not metered yet has no savings here to hand on).
    QString outdatedRefusal(const QString& taker) const;
    // Savings were calculated in this entry, whether or not they still stand: what
    // takes measures 1 and 2 on then depends on this step's record.
    bool savingsCalculated() const { return rec_.recorded() || rec_.outdated(); }

    // Whether the window's "Расчет" says "Расчет произведен": once a calculation of
    // this window has run, a repeated one confirms; the one the step before runs as
    // its "Далее" opens this window confirms nothing. The window's own, never another
    // window's calculation.
    void confirmCalculation(bool on) { confirmsCalculation_ = on; }
    bool confirmsCalculation() const { return confirmsCalculation_; }

private:
    bool confirmsCalculation_ = false;
    kv::CalculationRecord rec_{*this, QStringLiteral("Расчет по утеплению ограждающих конструкций")};
    void emptyResults();
    // The window replacement as the fields stand, or empty after its message.
    struct WindowPart {
        eer::WindowSaving saving;
        double percent = 0;  // of the annual metered consumption, 0,1
        double fraction = 0; // 0,001
    };
    // How a refusal is told: by a message for the user's "Расчет"; not at all when
    // the step is entered or a glazing unit is chosen, so that the one "Расчет"
    // that asks for the calculation says it once.
    enum class Refusal { Told, Quiet };
    static void refuse(Refusal r, const QString& message);
    std::optional<WindowPart> windowPart(Refusal refusal);
    void showWindowPart(const WindowPart& w);
    // The whole evaluation ("Расчет").
    void calculate(Refusal refusal);
};

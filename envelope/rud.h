#pragma once
// Step 4 of the building calculation, "Расчетные и нормируемые хар-ки здания": the
// heat-transfer coefficients of the envelope and the building's specific heating
// characteristics (calculated from the envelope, the reference one by building
// type and volume, the design one from the normative resistances) beside the
// normative one. A click on one of the two first captions chooses the
// characteristic the monthly calculation uses.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <QString>

class TForm7 : public kv::Form {
public:
    TForm7();
    ~TForm7() override;

    kv::Label* Label1; // "Трансмиссионный коэф-т теплопередачи"
    kv::Label* Label2; // "Инфильтрационный коэф-т теплопередачи"
    kv::Label* Label3; // "Приведенный коэф-т теплопередачи"
    kv::Label* Label4; // calculated characteristic; bold when chosen
    kv::Label* Label5; // reference characteristic; bold when chosen
    kv::Label* Label6; // design characteristic q_h(des)
    kv::Label* Label7; // normative characteristic q_h(req)
    kv::Edit* Edit1;   // K_tr
    kv::Edit* Edit2;   // K_inf
    kv::Edit* Edit3;   // K
    kv::Edit* Edit4;   // calculated characteristic
    kv::Edit* Edit5;   // reference characteristic
    kv::Edit* Edit6;   // design characteristic
    kv::Edit* Edit7;   // normative characteristic

    kv::Button* Button3; // "Далее"
    kv::Button* Button4; // "Назад"
    kv::Button* Button1; // hidden: the calculation
    kv::Button* Button2; // hidden: the reference characteristic
    kv::Button* Button5; // hidden "Сохр. др": state copy

    // The calculation from the published areas and resistances, then Button2Click.
    // Run by the layered-constructions step before it shows this window. A missing
    // divisor stops it with a message; the fields are then emptied.
    void Button1Click();
    // The reference characteristic of the building type and volume.
    void Button2Click();
    void Label4Click();
    void Label5Click();
    void Button3Click(); // "Далее"
    void Button4Click(); // "Назад"
    void Button5Click(); // state copy

    // "Далее"; false when it refused (no results to hand over).
    bool nextStep();

    // True when the reference characteristic is the chosen one.
    bool referenceChosen() const { return Label5->bold(); }

    // What "Далее" handed on; the next steps' records depend on it.
    const kv::CalculationRecord& calculation() const { return rec_; }

private:
    kv::CalculationRecord rec_{*this, QStringLiteral("Расчетные и нормируемые хар-ки здания"), QStringLiteral("Далее")};
    void clearResults();

    bool resultsValid_ = false;
    bool referenceValid_ = false;
    QString failure_;
};

#pragma once
// Step 2 of the building calculation, "Расчетные значения сопротивления
// теплопередаче окон и фонарей": the building's volume, height and floors, the
// areas of its envelope, the heat-transfer resistance of windows and skylights and
// the air permeability of windows, helped by a catalog of light openings and frame
// kinds that proposes the window resistance.
#include "platform/db/db.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <memory>

namespace wizard {
class StoredCopy;
}

class TForm6 : public kv::Form {
public:
    TForm6();
    ~TForm6() override;

    kv::Label* Label1;  // "объем здания, куб. м"
    kv::Label* Label2;  // "высота здания, м"
    kv::Label* Label3;  // "этажность"
    kv::Label* Label4;  // "площадь стен"
    kv::Label* Label5;  // "площадь пола"
    kv::Label* Label6;  // "площадь чердачного перекрытия"
    kv::Label* Label7;  // "площадь окон"
    kv::Label* Label8;  // "площадь дверей"
    kv::Label* Label9;  // "площадь фонарей"
    kv::Label* Label10; // "общая площадь"
    kv::Label* Label11; // "световой проем (выбрать в качестве подсказки)"
    kv::Label* Label12; // "вид переплета (выбрать в качестве подсказки)"
    kv::Label* Label13; // "сопротивление окон"
    kv::Label* Label14; // "воздухопроницаемость"
    kv::Label* Label15; // "сопротивление фонарей"

    kv::Edit* Edit11; // heated volume, m³
    kv::Edit* Edit12; // height, m
    kv::Edit* Edit13; // number of floors
    kv::Edit* Edit4;  // wall area, m²
    kv::Edit* Edit5;  // floor area
    kv::Edit* Edit6;  // attic-floor area (the roof of the wizard)
    kv::Edit* Edit7;  // window area
    kv::Edit* Edit8;  // door area
    kv::Edit* Edit9;  // skylight area
    kv::Edit* Edit10; // total envelope area (computed, read-only)

    kv::ComboBox* ComboBox1; // light-opening type (a hint)
    kv::ComboBox* ComboBox2; // frame kind offered for that type (a hint)
    kv::Edit* Edit1; // heat-transfer resistance of windows
    kv::Edit* Edit2; // air permeability of windows
    kv::Edit* Edit3; // heat-transfer resistance of skylights

    kv::CheckBox* CheckBox1; // skip the layered-constructions window

    kv::Button* Button1; // "Далее"
    kv::Button* Button5; // "Назад"
    kv::Button* Button3; // "Выход"
    kv::Button* Button2; // hidden: fills the light-opening list
    kv::Button* Button4; // hidden "Сохр др.": state copy

    std::unique_ptr<kv::Query> Query1;

    // The frame kind last chosen in ComboBox2, 1 … 9 (0 until one is chosen).
    int frameKindCode = 0;

    void Button2Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void Edit4Change(); // any of the six areas Edit4 … Edit9
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit11Change();
    void Edit12Change();
    void Edit13Change();
    void Button1Click(); // "Далее"
    void Button5Click(); // "Назад"
    void Button3Click(); // "Выход"
    void Button4Click(); // state copy

    // "Далее". It validates nothing, so it never refuses; a field that is not a
    // number stops it with the conversion error.
    bool nextStep();

    // Step 1's refill of this window from the current object's fo6 row.
    void refillFromObject();

    // What "Далее" handed on; the next steps' records depend on it.
    const kv::CalculationRecord& calculation() const { return rec_; }

private:
    // The volume as loaded from the object's row: the heating analysis stores it as well.
    std::unique_ptr<wizard::StoredCopy> volumeCopy_;
    kv::CalculationRecord rec_{*this, QStringLiteral("Расчетные значения сопротивления теплопередаче окон и фонарей"), QStringLiteral("Далее")};
    // Puts psto on the row of the light opening chosen in ComboBox1; false when none
    // is chosen or the catalog has no such opening.
    bool locateChosenOpening();
};

#pragma once
// "база материалов": the user's own materials (table pr1), the ones the layered
// constructions took from the catalog, shown for the construction being edited. A
// row is picked back into the layered-constructions window or deleted.
#include "platform/ui/datacontrols.h"
#include "platform/ui/ui.h"

class TForm8 : public kv::Form {
public:
    TForm8();

    kv::DataGrid* DBGrid1;
    kv::Label* Label1;
    kv::Label* Label2;
    kv::Label* Label3;
    kv::Edit* Edit1; // density, kg/m³ (read-only)
    kv::Edit* Edit2; // conductivity, kcal/(h·m·°C)
    kv::Edit* Edit3; // thickness, m
    kv::Button* Button1; // "Выбрать"
    kv::Button* Button3; // "Удалить"
    kv::Button* Button2; // "Выход"

    void DBGrid1CellClick();
    void Button1Click();
    void Button3Click();
    void Button2Click();

private:
    // The row whose figures the three fields show, as clicked in the grid: "Выбрать"
    // hands that material, wherever the layered constructions moved the shared base
    // since (a layer inserted and remembered there, another construction selected).
    long long shownRow_ = 0;
};

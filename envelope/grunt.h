#pragma once
// "Расчет сопротивления теплопередаче по грунту": the resistance of a floor on the
// ground (or below ground level in a basement) by the zone method, for one of four
// building outlines chosen in the scheme picker TForm67.
//
// Two callers: the layered-constructions window opens it to insert the result as a
// floor layer (setForInsertion, then show), the tasks list as a stand-alone tool
// (setStandAlone, then show). The state set last stays until the other caller
// changes it.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <array>

class TForm66 : public kv::Form {
public:
    TForm66();

    kv::Label* Label16; // "Значения в метрах"
    kv::Label* Label1;  // a
    kv::Label* Label2;  // b
    kv::Label* Label3;  // c
    kv::Label* Label4;  // d
    kv::Label* Label5;  // e
    kv::Label* Label6;  // f
    kv::Edit* Edit1;    // a, m (set from the scheme picker only)
    kv::Edit* Edit2;    // b
    kv::Edit* Edit3;    // c
    kv::Edit* Edit4;    // d
    kv::Edit* Edit5;    // e
    kv::Edit* Edit6;    // f
    kv::Label* Label7;  // h
    kv::Edit* Edit7;    // height of the ground above the floor, m
    kv::Label* Label8;  // s
    kv::Edit* Edit8;    // thickness of the external walls, m
    kv::Button* Button2; // "Выбрать схему здания"
    kv::Button* Button1; // "Расчет"
    kv::Image* Image2;   // scheme pictures 1 … 4; the visible one is the scheme in use
    kv::Image* Image3;
    kv::Image* Image4;
    kv::Image* Image5;
    kv::Label* Label17;  // explanation of the zones
    kv::Image* Image1;
    kv::Label* Label18;  // heading of the results
    kv::Label* Label9;   // "A (I)"
    kv::Label* Label10;  // "A (II)"
    kv::Label* Label11;  // "A (III)"
    kv::Label* Label12;  // "A (IV)"
    kv::Label* Label13;  // "A sum"
    kv::Edit* Edit9;     // areas of zones I … IV, m²
    kv::Edit* Edit10;
    kv::Edit* Edit11;
    kv::Edit* Edit12;
    kv::Edit* Edit17;    // sum of the areas
    kv::Label* Label14;
    kv::Edit* Edit18;    // Rf, m²·h·°C/kcal
    kv::Label* Label15;
    kv::Edit* Edit19;    // Rf, m²·°C/W
    kv::Button* Button8; // "Вставить значение" (from the layered constructions)
    kv::Button* Button7; // "Выход без вставки" (from the layered constructions)
    kv::Button* Button9; // "Выход" (stand-alone)
    kv::Button* Button3; // hidden: the calculations of schemes 1 … 4
    kv::Button* Button4;
    kv::Button* Button5;
    kv::Button* Button6;

    // The two callers' states of the exit buttons.
    void setStandAlone();   // only "Выход"
    void setForInsertion(); // "Вставить значение" and "Выход без вставки"

    // The scheme in use, 1 … 4: the one whose picture is visible.
    int scheme() const;
    // Chooses scheme k in this window and in the scheme picker: pictures, check
    // marks and the length boxes of the scheme shown, the others hidden (they keep
    // their values).
    void chooseScheme(int k);
    // This window's part of chooseScheme.
    void showScheme(int k);

    void Button2Click(); // "Выбрать схему здания"
    void Image2Click();  // a click on the picture moves on to the next scheme
    void Image3Click();
    void Image4Click();
    void Image5Click();
    void Button1Click(); // "Расчет"
    void Button3Click(); // rectangle
    void Button4Click(); // L outline
    void Button5Click(); // U outline
    void Button6Click(); // T outline
    void Button8Click(); // "Вставить значение"
    void Button7Click(); // "Выход без вставки"
    void Button9Click(); // "Выход"

    std::array<kv::Edit*, 6> lengthEdits() const { return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}; }

private:
    // The resistance shown (and inserted into the floor) is that of the outline,
    // lengths and walls shown.
    kv::CalculationRecord rec_{*this, QStringLiteral("Расчет сопротивления теплопередаче по грунту")};
    void calculate(int scheme);
    void clearResults();
};

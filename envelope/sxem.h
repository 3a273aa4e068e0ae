#pragma once
// "Схемы зданий": the picker of the building outline for the floor-on-ground
// calculation TForm66, and the lengths of the chosen outline. The lengths travel
// between the two windows only by copying: in when the picker opens, back on its
// "Выход" (closing it from the frame copies nothing back).
#include "platform/ui/ui.h"

#include <array>

class TForm67 : public kv::Form {
public:
    TForm67();

    kv::Label* Label7;
    kv::Image* Image1; // schemes 1 … 4
    kv::Image* Image2;
    kv::Image* Image3;
    kv::Image* Image4;
    kv::Image* Image5; // check marks over schemes 1 … 4
    kv::Image* Image6;
    kv::Image* Image7;
    kv::Image* Image8;
    kv::Label* Label1; // a … f
    kv::Label* Label2;
    kv::Label* Label3;
    kv::Label* Label4;
    kv::Label* Label5;
    kv::Label* Label6;
    kv::Edit* Edit1;
    kv::Edit* Edit2;
    kv::Edit* Edit3;
    kv::Edit* Edit4;
    kv::Edit* Edit5;
    kv::Edit* Edit6;
    kv::Button* Button1; // "Выход"

    void Image1Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Button1Click();

    // This window's part of choosing scheme k: its check mark and length boxes.
    void showScheme(int k);

    std::array<kv::Edit*, 6> lengthEdits() const { return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}; }
};

#pragma once
// "Способы установки отопительных приборов": the installation method of one device
// row of the heating-devices tool, chosen by picture; each method has its
// coefficient of the device's heat output.
#include "platform/ui/ui.h"

#include <array>

class TForm25 : public kv::Form {
public:
    TForm25();
    ~TForm25() override;

    // Methods 1 … 5 at [0] … [4]: Image7 … Image11, RadioButton1 … RadioButton5.
    std::array<kv::Image*, 5> images;
    std::array<kv::RadioButton*, 5> radios;
    kv::Label* Label1;   // the row's coefficient and number (hidden)
    kv::Button* Button1; // "Выход"
    kv::Button* Button2; // hidden: selects the row's stored method, run on opening
    std::array<kv::Button*, 5> selectButtons; // hidden Button3 … Button7

    static double methodCoefficient(int method); // 1 … 5
    static QString methodCoefficientText(int method);

    void imageClick(int method); // Image7Click … Image11Click
    void Button1Click();
    void Button2Click();
};

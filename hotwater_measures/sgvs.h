#pragma once
// "Анализ схемы системы ГВС": the recommended connection scheme of the hot-water
// heater with its drawing; the user may pick another scheme, which "Выход" applies.
#include "platform/ui/ui.h"

class TForm79 : public kv::Form {
public:
    TForm79();

    kv::Label* Label1;       // the recommendation
    kv::Label* Label2;       // "Выбрать схему"
    kv::ComboBox* ComboBox1; // the four schemes
    kv::Image* Image1;
    kv::Image* Image2;
    kv::Image* Image3;
    kv::Image* Image4;
    kv::Button* Button1;     // "Выход"

    void ComboBox1Change();
    void Button1Click();

    // Shows the picture of scheme 1 … 4 and hides the others.
    void showPictureOf(int scheme);
};

#pragma once
// "Корректировка экономии тепловой энергии": the savings of the seven fixed measures
// in per cent, as the auditor may set them by hand.
#include "platform/ui/ui.h"
#include "platform/ui/unsaved.h"

class TForm17 : public kv::Form {
public:
    TForm17();
    ~TForm17() override;

    kv::Label* Label1; // "Экономия в процентах"
    kv::Label* Label2;
    kv::Label* Label3;
    kv::Label* Label4;
    kv::Label* Label5;
    kv::Label* Label6;
    kv::Label* Label7;
    kv::Label* Label8;
    kv::Label* Label9; // hidden "Другие мероприятия"
    kv::Edit* Edit1;
    kv::Edit* Edit2;
    kv::Edit* Edit3;
    kv::Edit* Edit4;
    kv::Edit* Edit5;
    kv::Edit* Edit6;
    kv::Edit* Edit7;
    kv::Edit* Edit8; // hidden
    kv::Button* Button2; // "Сохранить"
    kv::Button* Button1; // "Выход"

    // Fills the seven fields from the savings (per cent, unrounded).
    void showSavings();
    void Button2Click();
    void Button1Click();
    // "Выход" and leaving for another object: savings typed and not given to the
    // measures list are asked about ("Да" gives them); false when the user stays.
    bool mayLeave();

    kv::Edit* savingEdit(int measure) const; // 1 … 7

private:
    kv::SavedState shown_{*this, [this] {
        QStringList texts;
        for (int m = 1; m <= 7; ++m)
            texts << savingEdit(m)->text();
        return texts;
    }};
};

#pragma once
// "Анализ динамики потребления тепловой энергии": the stand-alone consumption
// dynamics on values typed into the window — nine months of days, outdoor
// temperatures and metered heat ("по теплу (Q)"), or of indoor temperatures with the
// season's total ("по тем-ре (T)"). It gives the normative months, the specific
// characteristics, over-consumption, under-supply, the computed indoor temperatures,
// misregulation, saving potential and design load, draws two charts and opens
// standby heating on its results. Opened from the tasks list.
#include "envelope/dpz_calc.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <array>

class TForm32 : public kv::Form {
public:
    TForm32();
    ~TForm32() override;

    kv::Label* Label22; kv::Edit* Edit37; // design outdoor temperature
    kv::Label* Label23; kv::Edit* Edit38; // design indoor temperature
    kv::Label* Label24; kv::Edit* Edit39; // volume
    kv::Label* Label26; kv::Edit* Edit70; // season's total heat (mode T)
    kv::RadioGroup* RadioGroup1;           // "Рассчитать"

    // Column headings.
    kv::Label* Label40; // "Месяц"
    kv::Label* Label41; // "Дни"
    kv::Label* Label42; // "Сред. тем-ра нар.возд."
    kv::Label* Label45; // "Факт. кол-во тепла" / "Сред. тем-ра вн.возд."
    kv::Label* Label43; // "Норм. кол-во тепла"
    kv::Label* Label21; // "Предпола- гаемая тем-ра по факту" (mode Q)
    kv::Label* Label27; // "Факт. кол-во тепла" (mode T)

    // Rows January … May, September … December.
    std::array<kv::Label*, 9> monthLabels{}; // Label50 … Label58
    kv::Edit* Edit1; kv::Edit* Edit2; kv::Edit* Edit3; kv::Edit* Edit4; kv::Edit* Edit5;
    kv::Edit* Edit6; kv::Edit* Edit7; kv::Edit* Edit8; kv::Edit* Edit9; // days
    kv::Edit* Edit10; kv::Edit* Edit11; kv::Edit* Edit12; kv::Edit* Edit13; kv::Edit* Edit14;
    kv::Edit* Edit15; kv::Edit* Edit16; kv::Edit* Edit17; kv::Edit* Edit18; // outdoor temperatures
    kv::Edit* Edit19; kv::Edit* Edit20; kv::Edit* Edit21; kv::Edit* Edit22; kv::Edit* Edit23;
    kv::Edit* Edit24; kv::Edit* Edit25; kv::Edit* Edit26; kv::Edit* Edit27; // metered heat (mode Q)
    kv::Edit* Edit50; kv::Edit* Edit51; kv::Edit* Edit52; kv::Edit* Edit53; kv::Edit* Edit54;
    kv::Edit* Edit55; kv::Edit* Edit56; kv::Edit* Edit57; kv::Edit* Edit58; // indoor temperatures (mode T)
    kv::Edit* Edit28; kv::Edit* Edit29; kv::Edit* Edit30; kv::Edit* Edit31; kv::Edit* Edit32;
    kv::Edit* Edit33; kv::Edit* Edit34; kv::Edit* Edit35; kv::Edit* Edit36; // normative heat
    kv::Label* Label12; kv::Label* Label13; kv::Label* Label14; kv::Label* Label15; kv::Label* Label16;
    kv::Label* Label17; kv::Label* Label18; kv::Label* Label19; kv::Label* Label20; // computed indoor (mode Q)
    kv::Edit* Edit59; kv::Edit* Edit60; kv::Edit* Edit61; kv::Edit* Edit62; kv::Edit* Edit63;
    kv::Edit* Edit64; kv::Edit* Edit65; kv::Edit* Edit66; kv::Edit* Edit67; // computed heat (mode T)

    // Row "Итого" and row "Удельная характеристика".
    kv::Label* Label29; kv::Label* Label30;
    kv::Edit* Edit40; kv::Edit* Edit41; kv::Edit* Edit42; kv::Edit* Edit71; kv::Edit* Edit43;
    kv::Label* Label28; kv::Edit* Edit68;
    kv::Edit* Edit44; kv::Edit* Edit69; kv::Edit* Edit45;

    // Results.
    kv::Label* Label46; kv::Edit* Edit46; // over-consumption
    kv::Label* Label47; kv::Edit* Edit47; // under-supply
    kv::Label* Label48; kv::Edit* Edit48; // misregulation
    kv::Label* Label49; kv::Edit* Edit49; // saving potential
    kv::Label* Label44; kv::Edit* Edit72; // design load

    kv::Button* Button2; // "Расчет Q"
    kv::Button* Button6; // "Расчет T"
    kv::Button* Button3; // "Динамика"
    kv::Button* Button4; // "Потребление"
    kv::Button* Button5; // "Дежурное отопление"
    kv::Button* Button1; // "Выход"

    void FormCreate();
    void RadioGroup1Click();
    void Button2Click(); // "Расчет Q"
    void Button6Click(); // "Расчет T"
    void Button3Click(); // "Динамика"
    void Button4Click(); // "Потребление"
    void Button5Click(); // "Дежурное отопление"
    void Button1Click(); // "Выход"

    static const QString kMissingData;

    // What "Расчет Q" or "Расчет T" last calculated; standby heating reads it.
    const kv::CalculationRecord& calculation() const { return rec_; }

private:
    kv::CalculationRecord rec_{*this, QStringLiteral("Анализ динамики потребления тепловой энергии"),
                               QStringLiteral("Расчет Q")};
    void clearResults();
    std::array<kv::Edit*, 9> column(int first) const; // Edit<first> … Edit<first + 8>
    std::array<kv::Label*, 9> indoorLabels() const;
    // Reads the typed inputs; `metered` false leaves the heat column unread.
    dpz::Inputs readInputs(bool metered) const;
    // True (after the message) when one of the edits is empty.
    bool anyEmpty(std::initializer_list<std::array<kv::Edit*, 9>> columns, std::initializer_list<kv::Edit*> edits);
    void showByHeat(const dpz::ByHeat& r);
};

#pragma once
// "Расчет срока окупаемости": the payback of one measure with the energy tariff
// growing year by year — saving in money at base-year prices, cost indexed to the
// year of implementation, payback, mean yearly saving and the cumulative cash flow
// (rows of ddp, picture Doc\bbm.bmp). A stand-alone tool of the tasks list, and run
// without being shown by the measures of other windows through CalculatePayback.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <optional>

struct PaybackResult;

class TForm39 : public kv::Form {
public:
    TForm39();
    ~TForm39() override;

    kv::Label* Label1;
    kv::ComboBox* ComboBox2; // base year "2011" … "2019"
    kv::Label* Label2;
    kv::ComboBox* ComboBox3; // energy kind
    kv::Label* Label3;
    kv::Edit* Edit1; // tariff
    kv::Label* Label4;
    kv::Edit* Edit2; // yearly saving, natural units
    kv::Label* Label5;
    kv::Edit* Edit3; // cost, thousand roubles
    kv::Label* Label6;
    kv::ComboBox* ComboBox1; // implementation year "2012" … "2020"
    kv::Label* Label7;
    kv::Edit* Edit4; // saving at base-year prices
    kv::Label* Label8;
    kv::Edit* Edit7; // indexed cost
    kv::Label* Label9;
    kv::Edit* Edit5; // mean yearly saving
    kv::Label* Label10;
    kv::Edit* Edit6; // payback, years
    kv::Button* Button1; // "Расчет"
    kv::Button* Button3; // "Диаграмма"
    kv::Button* Button2; // "Выход"

    // "Расчет": false when the inputs were refused (the message has been shown and
    // the outputs, ddp and the picture keep what they held).
    bool Button1Click();
    void Button3Click();
    void Button2Click();

    // Fills the inputs and runs "Расчет" for another window; a refused call puts the
    // inputs and outputs back as they were, with their record.
    std::optional<PaybackResult> calculateFor(int baseIndex, int implementationIndex, const QString& tariff,
                                                     const QString& saving, const QString& cost);

private:
    // The payback shown (and its chart) is that of the inputs shown, whoever filled
    // them: the user or a measure window through CalculatePayback.
    kv::CalculationRecord rec_{*this, QStringLiteral("Расчет срока окупаемости")};
};

// The calculator filled and run by another window: base year (2011 …), implementation
// year (2012 …), heat tariff as the caller's text, yearly saving (Gcal) and cost
// (thousand roubles). The window stays hidden; the outputs stay in its fields, the
// cash flow in ddp and in Doc\bbm.bmp. Empty after a refusal (its message shown).
struct PaybackResult {
    QString payback;     // Edit6, years
    QString baseSaving;  // Edit4
    QString meanSaving;  // Edit5
    QString indexedCost; // Edit7
};
std::optional<PaybackResult> CalculatePayback(int baseYear, int implementationYear, const QString& tariff,
                                              double saving, double cost);

#pragma once
// Step 1 of the building calculation, "Нормируемые значения сопротивления
// теплопередаче ограждающих конструкций": the degree-days of the heating period and
// the normative heat-transfer resistances of the building group of the chosen type.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <QString>
#include <memory>

namespace wizard {
class ObjectRow;
class StoredCopy;
}

class TForm4 : public kv::Form {
public:
    TForm4();
    ~TForm4() override;

    kv::Label* Label7; // building type
    kv::Label* Label8;
    kv::Label* Label9;
    kv::Label* Label10;
    kv::Edit* Edit1; // indoor temperature, °C
    kv::Edit* Edit2; // mean outdoor temperature of the heating period, °C
    kv::Edit* Edit3; // days of the heating period
    kv::CheckBox* CheckBox1; // "Расчет для новых параметров"

    kv::GroupBox* GroupBox1;
    kv::Label* Label11;
    kv::Label* Label12;
    kv::Label* Label13;
    kv::Label* Label14;
    kv::Label* Label15;
    kv::Label* Label16;
    kv::Label* Label1; // degree-days
    kv::Label* Label2; // walls
    kv::Label* Label3; // coverings and floors over passages
    kv::Label* Label4; // attic floors, floors over cold undergrounds and basements
    kv::Label* Label5; // windows and balcony doors
    kv::Label* Label6; // skylights

    kv::Button* Button4; // "Далее"
    kv::Button* Button1; // "Назад"
    kv::Button* Button2; // "Выход"
    kv::Button* Button3; // hidden: the calculation
    kv::Button* Button5; // hidden "Сохр др.": state copy

    void Button3Click();
    void CheckBox1Click();
    void Button4Click(); // "Далее"
    void Button1Click(); // "Назад"
    void Button2Click(); // "Выход"
    void Button5Click(); // state copy

    // "Далее"; false when it refused: the last calculation found no norm for the
    // building group, and nothing was published.
    bool nextStep();

    // Step 0's refill of this window from the current object's fo4 row, on every pass
    // where nothing was changed here: the stored check box, and the stored
    // temperatures and days but for what the user chose in step 0 in this walk, then
    // the check box's handler.
    void refillFromObject();
    // Another window stored the object's row since: shown here, open or walked past,
    // where the step shows just what it took from the row before.
    void followStoredRow();

    // True when the results shown come from the last calculation.
    bool resultsValid() const { return resultsValid_; }
    // Shows why the last calculation gave no results (nothing when it did).
    void reportCalculationFailure();

    // While one exists, a calculation that finds no norm keeps its message for
    // reportCalculationFailure instead of showing it at once: step 0 calculates
    // this window several times in one "Далее" and reports once.
    class QuietCalculation {
    public:
        explicit QuietCalculation(TForm4& form) : form_(form) { ++form_.quiet_; }
        ~QuietCalculation() { --form_.quiet_; }
        QuietCalculation(const QuietCalculation&) = delete;
        QuietCalculation& operator=(const QuietCalculation&) = delete;

    private:
        TForm4& form_;
    };

    // The values taken from the object's row as copies of what the heating analysis
    // stores as well, given up: the indoor temperature and the tick "Расчет для новых
    // параметров" (dropCopies), the season's mean and days that follow from the
    // settlement (dropClimateCopies, also when the user chooses a settlement).
    void dropCopies();
    void dropClimateCopies();

    // What "Далее" handed on; the next steps' records depend on it.
    const kv::CalculationRecord& calculation() const { return rec_; }

private:
    // The field's value as the object's row stores it in `field` of fo4.
    static double typed(const kv::Edit& e, const char* field);
    kv::CalculationRecord rec_{*this, QStringLiteral("Нормируемые значения сопротивления теплопередаче ограждающих конструкций"), QStringLiteral("Далее")};
    // False with failure_ set when the group has no norm row for the degree-days.
    bool calculate();
    // The heating period (mean outdoor temperature, days) of the settlement chosen in
    // step 0.
    struct SettlementPeriod {
        double meanTemp = 0;
        double days = 0;
    };
    SettlementPeriod settlementPeriod() const;
    // What the user chose in step 0 in this walk, which stands over the object's row
    // here: the indoor temperature typed or chosen there, another settlement than the
    // stored one (whose season this step then shows).
    struct Chosen {
        bool indoor = false;
        bool settlement = false;
    };
    Chosen chosenInMicroclimateStep() const;
    // The row as stored now shown and calculated, but for what was chosen in step 0.
    void showRowAsStored(const wizard::ObjectRow& row, const Chosen& chosen);
    // The row's indoor temperature, season and tick shown and calculated.
    void showStoredRow(const QString& indoor, const QString& mean, const QString& days, int newParameters);

    bool resultsValid_ = false;
    QString failure_;
    int quiet_ = 0;
    std::unique_ptr<wizard::StoredCopy> indoorCopy_, newParametersCopy_, meanCopy_, daysCopy_;
};

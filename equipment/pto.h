#pragma once
// "Расчет и выбор пластинчатых теплообменников": rates one catalog exchanger (model,
// channel type, plate count) for a duty, finds the smallest plate count that carries
// the power, and selects every suitable exchanger of the catalog maint into the
// scratch table dto. Other windows drive it without showing it (RatePlateExchanger,
// SelectPlateExchangers).
#include "equipment/pto_calc.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace kv {
class Query;
}

class TForm69 : public kv::Form {
public:
    TForm69();
    ~TForm69() override;

    // Inputs (Edit1 … Edit5 are typed by the user and set by the callers).
    kv::GroupBox* GroupBox1; // "Исходные данные"
    kv::Label* Label1;
    kv::Label* Label2;
    kv::Label* Label3;
    kv::Label* Label4;
    kv::Label* Label5;
    kv::Edit* Edit1;  // heating medium in, °C
    kv::Edit* Edit2;  // heating medium out, °C
    kv::Edit* Edit4;  // heated medium in, °C
    kv::Edit* Edit3;  // heated medium out, °C
    kv::Edit* Edit5;  // power
    kv::ComboBox* ComboBox2; // "Гкал/ч", "МВт"
    kv::Label* Label6;       // "Тип ТО"
    kv::ComboBox* ComboBox1; // model
    kv::Label* Label7;       // "Тип канала"
    kv::ComboBox* ComboBox3; // channel type
    kv::Label* Label8;       // "Кол-во пластин"
    kv::Edit* Edit6;         // plate count
    kv::Label* Label9;       // "Эффективность теплообменника"
    kv::Edit* Edit26;        // efficiency
    kv::Label* Label10;      // "%"
    // Selection mode.
    kv::Label* Label22; // "Подбор теплообменников для исходных данных"
    kv::Label* Label20; // "Тип ТО"
    kv::ComboBox* ComboBox4;
    kv::Label* Label21; // "Тип канала"
    kv::ComboBox* ComboBox5;

    // Results.
    kv::GroupBox* GroupBox2; // "Расчетные данные"
    kv::Label* Label11;
    kv::Label* Label12;
    kv::Label* Label13;
    kv::Label* Label14;
    kv::Label* Label15;
    kv::Label* Label16;
    kv::Label* Label17;
    kv::Label* Label18;
    kv::Label* Label19;
    kv::Edit* Edit7;  // G1, t/h
    kv::Edit* Edit8;  // G2, t/h
    kv::Edit* Edit9;  // w1, m/s
    kv::Edit* Edit10; // w2, m/s
    kv::Edit* Edit11; // power reserve, %
    kv::Edit* Edit12; // heat-transfer coefficient
    kv::Edit* Edit13; // plate count
    kv::Edit* Edit27; // heat-transfer area, m²
    kv::Label* Label23; // "ширина, мм:"
    kv::Label* Label26;
    kv::Label* Label24; // "высота, мм:"
    kv::Label* Label28;
    kv::Label* Label25; // "Максимальное кол-во пластин:"
    kv::Label* Label29;

    kv::Button* Button1;  // "Расчет теплообменника"
    kv::Button* Button17; // "Расчет кол-во пластин"
    kv::Button* Button18; // "Сброс"
    kv::Button* Button4;  // "Подбор теплообменников"
    kv::Button* Button19; // "ПТ2", hidden
    kv::Button* Button20; // "ПТ1", hidden
    kv::Button* Button16; // "Выход"

    void ComboBox1Change();
    void ComboBox4Change();
    void ComboBox5Change();
    void Button1Click();
    void Button17Click();
    void Button18Click();
    void Button4Click();
    void Button19Click();
    void Button20Click();
    void Button16Click();

    // One exchanger rated for another window; the window is left in the single-exchanger
    // mode showing that rating and is neither shown nor closed. Indexes: unit 0 Gcal/h,
    // 1 MW; model as in ComboBox1; channel within that model's list. Nothing when the
    // rating was refused (the message has been shown).
    struct PlateRating {
        double reserve = 0; // %
        double g1 = 0;      // heating-medium flow, t/h
        double g2 = 0;      // heated-medium flow, t/h
    };
    std::optional<PlateRating> RatePlateExchanger(double t1in, double t1out, double t2in, double t2out,
                                                  double power, int unitIndex, int modelIndex,
                                                  int channelIndex, int plates);
    // Every suitable catalog exchanger into dto (plates for the power, or for three
    // times the power); the window is left in the selection mode, not shown.
    void SelectPlateExchangers(double t1in, double t1out, double t2in, double t2out, double power,
                               int unitIndex, bool threeTimesPower);

    static const QStringList& modelNames();

    // What the window shows as the tool of the tasks list: its fields and lists, which
    // of them are shown, the candidates of its last selection (dto) and whether its
    // results stand. Another window that rates or selects with it while it is shown (the
    // closed scheme's stages) keeps it first and puts it back once it has read its
    // figures, so that the tool open beside shows, and calculates from, the duty typed
    // there and its own results. Not shown, it is left as that caller leaves it.
    struct Kept {
        struct Held {
            kv::Control* control = nullptr;
            bool visible = false;
            std::optional<QString> value;
            std::optional<QStringList> items; // a list's items
        };
        std::vector<Held> controls;
        std::vector<QVariantList> candidates;
        bool calculated = false;
    };
    Kept keep() const;
    void putBack(const Kept& kept);

    // What the shown results were calculated from: a duty, model, channel, plate count
    // or efficiency changed since empties them, so no result stands beside inputs it
    // does not belong to (a refused duty included).
    const kv::CalculationRecord& record() const { return rec_; }

private:
    // "Расчет теплообменника", "Расчет кол-во пластин", "Подбор теплообменников": the
    // results shown are those of the inputs as they stand; a changed input empties them.
    kv::CalculationRecord rec_;

    void setSingleMode();
    void setSelectionMode();
    void clearResults();
    bool inputsPresent();
    void select(double powerFactor, bool showArea);
    void showCandidate(bool withArea);
    void showMaintDimensions();
    QStringList distinctDto(const QString& column, const QString& model);
    std::unique_ptr<kv::Query> Query1;
};

namespace pto {
// The water properties of the catalog plo, in its order, for the exchanger calculations.
std::vector<WaterRow> waterTable();
// The constants of the maint row the table stands on, without factor and thickness.
PlateModel currentPlateModel();
} // namespace pto

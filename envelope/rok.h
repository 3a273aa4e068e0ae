#pragma once
// Step 3 of the building calculation, "Расчетные значения сопротивления
// теплопередаче стен, покрытий и перекрытий": the wall, the roof and the floor, each
// of up to five layers (material, conductivity λ, thickness δ, resistance δ/λ), their
// total resistances and coefficients. Layers come from the materials catalog, from
// the user's own materials base, from the floor-on-ground calculation or are typed.
#include "envelope/rok_calc.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <array>
#include <memory>

namespace kv {
class Query;
}

class TForm5 : public kv::Form {
public:
    TForm5();
    ~TForm5() override;

    kv::Label* Label84; // heading

    // The material picker.
    kv::Label* Label76;
    kv::Label* Label77;
    kv::Label* Label78;
    kv::Label* Label79;
    kv::Label* Label80;
    kv::Label* Label81;
    kv::ComboBox* ComboBox1; // category 1
    kv::ComboBox* ComboBox2; // category 2
    kv::ComboBox* ComboBox3; // material; its text names the layer
    kv::ComboBox* ComboBox4; // density
    kv::Edit* Edit1;         // conductivity, kcal/(h·m·°C)
    kv::Edit* Edit32;        // thickness, m
    kv::Button* Button2;     // "вставить"
    kv::Label* Label83;      // "База"
    kv::Button* Button10;    // "Расчет по грунту"

    // Wall.
    kv::GroupBox* GroupBox1;
    kv::Label* Label7;
    kv::Label* Label11;
    kv::Label* Label15;
    kv::Label* Label19;
    kv::Label* Label23;
    kv::Memo* Memo1;
    kv::Memo* Memo2;
    kv::Memo* Memo3;
    kv::Memo* Memo4;
    kv::Memo* Memo5;
    kv::Edit* Edit2;
    kv::Edit* Edit3;
    kv::Edit* Edit4;
    kv::Edit* Edit5;
    kv::Edit* Edit6;
    kv::Edit* Edit7;
    kv::Edit* Edit8;
    kv::Edit* Edit9;
    kv::Edit* Edit10;
    kv::Edit* Edit11;
    kv::Edit* Edit33;
    kv::Edit* Edit34;
    kv::Edit* Edit35;
    kv::Edit* Edit36;
    kv::Edit* Edit37;
    kv::Edit* Edit38; // total resistance
    kv::Edit* Edit39; // coefficient
    kv::Label* Label24;
    kv::Label* Label25;

    // Roof.
    kv::GroupBox* GroupBox2;
    kv::Label* Label27;
    kv::Label* Label31;
    kv::Label* Label35;
    kv::Label* Label39;
    kv::Label* Label43;
    kv::Memo* Memo6;
    kv::Memo* Memo7;
    kv::Memo* Memo8;
    kv::Memo* Memo9;
    kv::Memo* Memo10;
    kv::Edit* Edit12;
    kv::Edit* Edit13;
    kv::Edit* Edit14;
    kv::Edit* Edit15;
    kv::Edit* Edit16;
    kv::Edit* Edit17;
    kv::Edit* Edit18;
    kv::Edit* Edit19;
    kv::Edit* Edit20;
    kv::Edit* Edit21;
    kv::Edit* Edit40;
    kv::Edit* Edit41;
    kv::Edit* Edit42;
    kv::Edit* Edit43;
    kv::Edit* Edit44;
    kv::Edit* Edit45;
    kv::Edit* Edit46;
    kv::Label* Label44;
    kv::Label* Label45;

    // Floor.
    kv::GroupBox* GroupBox3;
    kv::Label* Label47;
    kv::Label* Label51;
    kv::Label* Label55;
    kv::Label* Label59;
    kv::Label* Label63;
    kv::Memo* Memo11;
    kv::Memo* Memo12;
    kv::Memo* Memo13;
    kv::Memo* Memo14;
    kv::Memo* Memo15;
    kv::Edit* Edit22;
    kv::Edit* Edit23;
    kv::Edit* Edit24;
    kv::Edit* Edit25;
    kv::Edit* Edit26;
    kv::Edit* Edit27;
    kv::Edit* Edit28;
    kv::Edit* Edit29;
    kv::Edit* Edit30;
    kv::Edit* Edit31;
    kv::Edit* Edit47;
    kv::Edit* Edit48;
    kv::Edit* Edit49;
    kv::Edit* Edit50;
    kv::Edit* Edit51;
    kv::Edit* Edit52;
    kv::Edit* Edit53;
    kv::Label* Label64;
    kv::Label* Label65;

    kv::Button* Button3; // "Далее"
    kv::Button* Button8; // "Назад"
    kv::Button* Button9; // "Выход"
    // Hidden, run by code.
    kv::Button* Button1; // "CB1": fill category 1
    kv::Button* Button4; // "расчет С"
    kv::Button* Button5; // "расчет Ч"
    kv::Button* Button6; // "расчет П"
    kv::Button* Button7; // "Сохр др.": state copy

    std::unique_ptr<kv::Query> Query1;

    void Button1Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void ComboBox4Change();
    void Button2Click(); // "вставить"
    void GroupBox1Click();
    void GroupBox2Click();
    void GroupBox3Click();
    void Label11Click();
    void Label15Click();
    void Label19Click();
    void Label23Click();
    void Label31Click();
    void Label35Click();
    void Label39Click();
    void Label43Click();
    void Label51Click();
    void Label55Click();
    void Label59Click();
    void Label63Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button3Click(); // "Далее"
    void Button7Click(); // state copy
    void Button8Click(); // "Назад"
    void Button9Click(); // "Выход"
    void Label83Click(); // "База"
    void Button10Click(); // "Расчет по грунту"
    void Edit1KeyPress(QChar& key);
    void Edit32KeyPress(QChar& key);

    // "Далее"; false when it refused (a construction without resistance).
    bool nextStep();
    // The windows step's refill: every layer box, total and coefficient from the
    // current object's fo5 row (only a row of that object), the layer counts from
    // what the boxes then show (none where they show creation's placeholder layer),
    // and the picker as it starts: the wall chosen, no material, conductivity or
    // thickness.
    void refillFromObject();

    // What "Далее" handed on; the next steps' records depend on it.
    const kv::CalculationRecord& calculation() const { return rec_; }

private:
    kv::CalculationRecord rec_{*this, QStringLiteral("Расчетные значения сопротивления теплопередаче стен, покрытий и перекрытий"), QStringLiteral("Далее")};
    // The boxes of one construction.
    struct Construction {
        rok::Element element;
        kv::GroupBox* group;
        std::array<kv::Memo*, rok::kMaxLayers> material;
        std::array<kv::Edit*, rok::kMaxLayers> conductivity;
        std::array<kv::Edit*, rok::kMaxLayers> thickness;
        std::array<kv::Edit*, rok::kMaxLayers> resistance;
        kv::Edit* total;
        kv::Edit* coefficient;
        // Filled from the object's row with the layer object creation writes, which
        // stands for layers not entered yet; until an insert takes its place.
        bool placeholder = false;
        // The layers the construction shows, counted from its conductivity boxes (0
        // for creation's placeholder): what an insert goes below and a layer number
        // removes.
        int layersShown() const;
        // The count handed over to the other windows (the program-wide value).
        int& handedOverCount() const;
        double& published() const;
    };

    Construction& construction(rok::Element element);
    void fillList(kv::ComboBox& combo, const QString& select, const QString& where, const QVariant& value,
                  const QString& order, const QString& column);
    void rememberInBase(double conductivity, double thickness);
    void recalculate(rok::Element element);
    void removeLayers(rok::Element element, int fromLayer);
    void selectGroup(rok::Element element);

    std::array<Construction, 3> constructions_;
};

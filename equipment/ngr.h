#pragma once
// "Характеристики насосов": the pump catalog ngr with the curve picture of each pump.
// Given a duty point (flow and head) it marks every pump whose working area covers
// it and shows only those (the table's record filter); from the main menu it browses
// the whole catalog with a jump to one model; another window can let the user pick
// one of the fitting pumps (SelectPumpsByDutyPoint).
#include "platform/ui/datacontrols.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

#include <QVariant>
#include <functional>
#include <vector>

class TForm19 : public kv::Form {
public:
    TForm19();
    ~TForm19() override;

    kv::DataEdit* DBEdit1; // Nam
    kv::DataEdit* DBEdit2; // Faz
    kv::Label* Label1;     // "Расход"
    kv::Edit* Edit3;       // flow of the duty point, t/h
    kv::Label* Label2;     // "Напор"
    kv::Edit* Edit4;       // head of the duty point, m
    kv::Label* Label3;     // hint on saving the picture
    kv::DataImage* DBImage1; // Gra
    kv::Button* Button6;   // "Пересчет"
    kv::Button* Button3;   // "Назад"
    kv::Button* Button4;   // "Вперед"
    kv::Button* Button1;   // "Выход"
    kv::Button* Button8;   // "Выбрать", hidden
    kv::Label* Label4;     // "Определить характеристику для типа насоса", hidden
    kv::ComboBox* ComboBox1; // model names, hidden
    kv::Button* Button7;   // "Сброс", hidden
    kv::Button* Button5;   // "Р", hidden: the duty point of the mixing-pump window
    kv::Button* Button2;   // "Вставить", hidden
    kv::DataEdit* DBEdit3; // Hmi, hidden
    kv::DataEdit* DBEdit4; // Hma, hidden
    kv::DataEdit* DBEdit5; // Gmi, hidden
    kv::DataEdit* DBEdit6; // Gma, hidden
    kv::Edit* Edit1;       // hidden
    kv::Edit* Edit2;       // hidden

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void ComboBox1Change();
    void DBImage1DblClick();

    // Rewrites the marks N1/N2 of every pump for head H (m) and flow G (t/h) and shows
    // only the pumps with both marks.
    void PumpDutyPointMatch(double head, double flow);

    // What "Выбрать" hands back: the pump's name, its second designation and the
    // price as the catalog shows it. The curve picture is then in \Doc\ngv.bmp.
    using PumpChosen = std::function<void(const QString& name, const QString& faz, const QString& price)>;
    // Marks and shows the pumps for the duty point and waits for "Выбрать".
    void SelectPumpsByDutyPoint(double flow, double head, PumpChosen onChosen);

    // The main menu's catalog: the name list, "Сброс", the whole catalog.
    void showCatalog();

    // Shown for no object and no measure (the main menu, the mixing-pump tool): a
    // catalog still waiting for a measure's "Выбрать", or left waiting when the
    // selection moved, goes on as the tool with its "Выход", so that nothing browsed
    // there is handed to that measure.
    void showAsTool();

    // The catalog as this window shows it: every pump's marks of its duty point,
    // whether it lists only the marked pumps, and the pump it stands on. Another window
    // that marks the catalog for itself while this one is shown puts it back so once
    // done (putBack), and this window goes on with its own duty point and pumps.
    struct Shown {
        struct Marks {
            long long row = 0;
            QVariant n1, n2;
        };
        std::vector<Marks> marks;
        bool filtered = false;
        long long row = 0;
    };
    Shown shown() const;
    void putBack(const Shown& shown);

private:
    // "Пересчет": the pumps shown are those of the duty point typed; another duty
    // typed shows the whole catalog again until "Пересчет", and "Выбрать" waits for it.
    kv::CalculationRecord rec_;

    void clearMarks();
    PumpChosen onChosen_;
};

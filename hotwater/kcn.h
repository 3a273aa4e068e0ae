#pragma once
// "Коэффициент часовой неравномерности": the hourly non-uniformity coefficients of
// hot-water use by the contract load and by the mean heat flow, corrected by the user
// and stored with the object; the one by the design flows is only shown.
#include "platform/ui/ui.h"
#include "platform/ui/unsaved.h"

class TForm89 : public kv::Form {
public:
    TForm89();
    ~TForm89() override;

    kv::Label* Label1; // "Коэффициенты часовой неравномерности:"
    kv::Label* Label2; // "согласно договорной нагрузке"
    kv::Label* Label3; // "по определению среднего теплового потока"
    kv::Label* Label4; // "по определению расчетных расходов (СНиП 2.04.01)"
    kv::Edit* Edit1;   // by the contract load (fo0g.Kn)
    kv::Edit* Edit2;   // by the mean heat flow (gvsd.Kn of every consumer row)
    kv::Edit* Edit3;   // by the design flows (gvso.Kn), read-only
    kv::Button* Button1; // "Сохранить"
    kv::Button* Button2; // "Выход"

    // Fills the three fields from the current object's stored rows and shows the window.
    void openForObject();

    // The design flows stored the coefficient anew (gvso.Kn, as text): open for the same
    // object, the window shows it, never the one it was opened with.
    void showStoredDesignFlowCoefficient(const QString& stored);

    void Button1Click();
    void Button2Click();
    // "Выход" and leaving for another object: coefficients typed and not stored are
    // asked about ("Да" stores them); false when the user stays.
    bool mayLeave();

private:
    kv::SavedState saved_{*this, [this] { return QStringList{Edit1->text(), Edit2->text()}; }};
};

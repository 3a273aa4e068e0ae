#pragma once
// "Данные для расчета ГВС": the saving of the closed-scheme measure — lowering the
// hot-water temperature when the scheme is changed saves the share
// (t_before − t_after)/(55 − t_cold) × k of the heat — in four modes (heating period
// or whole year, by the design load or by the metered use). Fills the closed
// scheme's own saving record, which only its report reads.
#include "hotwater/gvs_calc.h"
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"

class TForm80 : public kv::Form {
public:
    TForm80();

    kv::GroupBox* GroupBox5;        // "период:"
    kv::RadioButton* RadioButton1;  // "отопительный"
    kv::RadioButton* RadioButton2;  // "годовое потребление"
    kv::GroupBox* GroupBox6;        // "расчет по:"
    kv::RadioButton* RadioButton3;  // "максимальной нагрузке"
    kv::RadioButton* RadioButton4;  // "фактическому потреблению"

    kv::Edit* Edit6;   // cold water in the heating period, °C
    kv::Label* Label20;
    kv::Edit* Edit20;  // cold water in summer, °C

    kv::GroupBox* GroupBox1; // mode 1
    kv::Edit* Edit1;   // days
    kv::Edit* Edit2;   // design load, read-only
    kv::Edit* Edit3;   // k
    kv::Edit* Edit4;   // t before
    kv::Edit* Edit5;   // t after
    kv::GroupBox* GroupBox3; // mode 3
    kv::Edit* Edit9;   // days of the year
    kv::Edit* Edit10;  // days of the heating period
    kv::Edit* Edit11;  // design load, read-only
    kv::Edit* Edit12;  // k
    kv::Edit* Edit13;  // summer use coefficient
    kv::Edit* Edit14;  // t before
    kv::Edit* Edit15;  // t after
    kv::GroupBox* GroupBox2; // modes 2 and 4
    kv::Edit* Edit16;  // metered use, Gcal
    kv::Edit* Edit17;  // k
    kv::Edit* Edit18;  // t before
    kv::Edit* Edit19;  // t after
    kv::Edit* Edit8;   // hidden: the actual saving, %

    kv::Edit* Edit7;   // saving, %
    kv::Edit* Edit21;  // saving, Gcal

    kv::Button* Button1; // "Расчет"
    kv::Button* Button3; // "Проверка ввода данных на корректность"
    kv::Button* Button2; // "Выход"

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void Button1Click();
    void Button3Click();
    void Button2Click();

    static const QString kNotCalculated; // "Расчет не произведен или произведен не корректно …"

    // The base the closed-scheme window handed over with the load: the hot-water
    // calculation's method and its load, named in the document when the saving uses it.
    gvs::MeasureBase handedBase;

    // "Расчет": the saving of the inputs as they stand, from the load and days the
    // closed-scheme window handed over ("Данные для расчета").
    const kv::CalculationRecord& calculation() const { return rec_; }

private:
    void showGroupOfMode();
    int selectedMode() const;
    kv::CalculationRecord rec_;
};

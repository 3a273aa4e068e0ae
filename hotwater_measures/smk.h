#pragma once
// "Каталог смесителей": the catalog of infrared sensor mixers (sme) browsed record by
// record with the description, picture and estimated prices of each; the selection
// settings of its record filter (mixing, temperature regulator, supply, remote
// control, swivel spout); "Выбрать" hands the mixer to the sensor-mixer measure.
#include "platform/ui/datacontrols.h"
#include "platform/ui/ui.h"

class TForm84 : public kv::Form {
public:
    TForm84();

    kv::GroupBox* GroupBox1; // "параметры для выбора"
    kv::Panel* Panel1;
    kv::RadioButton* RadioButton1; // "со смешиванием"
    kv::RadioButton* RadioButton2; // "без смешивания"
    kv::Panel* Panel2;
    kv::RadioButton* RadioButton3; // "с регулятором температуры (РТ)"
    kv::RadioButton* RadioButton4; // "со скрытым регулятором температуры"
    kv::RadioButton* RadioButton7; // "с возможностью установки РТ"
    kv::Panel* Panel3;
    kv::RadioButton* RadioButton5; // "питание от сети 220 V"
    kv::RadioButton* RadioButton6; // "питание от батареек"
    kv::CheckBox* CheckBox1; // "только с пультом ДУ"
    kv::CheckBox* CheckBox2; // "только поворотные"
    kv::Button* Button2;     // "Выбор": the filter on
    kv::DataRichView* DBRichEdit1; // Nas
    kv::DataImage* DBImage1;       // Kr
    kv::DataEdit* DBEdit1;         // Z1
    kv::DataEdit* DBEdit2;         // Z2
    kv::Button* Button4; // "назад"
    kv::Button* Button5; // "вперед"
    kv::Button* Button3; // "ВСЕ": the filter off
    kv::Button* Button7; // "Выбрать"
    kv::Button* Button1; // "Выход"

    void FormCreate();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton7Click();
    void RadioButton5Click();
    void RadioButton6Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button7Click();
    void Button1Click();

    // Shown by the mixer window's "Подбор смесителя": the catalog goes on for the
    // measure's object, and its "Выбрать" hands the mixer to that measure.
    void showForMeasure();
    // Shown from the main menu or the tasks list: the catalog browsed as a tool of no
    // object; its "Выбрать" hands nothing to any measure.
    void showAsTool();

    // Where the catalog stands (the table's filter and current mixer), and putting it
    // back: each object the catalog is opened for, and the tool, finds its own.
    QString rowState() const;
    void restoreRow(const QString& state);
    // The record filter's settings taken from the window's controls as they stand.
    void takeSettings();

private:
    // Shown by the measure (its "Выбрать" hands the mixer over), or as the tool.
    bool forMeasure_ = false;
};

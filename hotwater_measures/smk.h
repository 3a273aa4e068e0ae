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

    // The number (sme.Nom) of the mixer "Выбрать" handed over last; 0 before any.
    // The cost sheet reads that row, wherever the catalog stands afterwards.
    int chosenMixer() const { return chosenNom_; }
    // The choice as it stands (the mixer and whether one was chosen since the last
    // document), and putting it back: a choice belongs to the object it was made for.
    QString choiceState() const;
    void restoreChoice(const QString& state);

private:
    int chosenNom_ = 0;
};

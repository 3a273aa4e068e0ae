#pragma once
// The object-creation window: name, building type and volume of a new object; its
// save button adds the object with default rows in the building-calculation tables.
#include "platform/ui/ui.h"

class TForm61 : public kv::Form {
public:
    TForm61();

    kv::Label* Label1;       // "Введите наименование объекта без кавычек"
    kv::Edit* Edit1;         // the object's name
    kv::Label* Label2;       // "Выберите тип здания"
    kv::ComboBox* ComboBox1; // the building types, filled by the main window's "Создать объект"
    kv::Label* Label3;       // "Введите объем здания по наружному обмеру, м3"
    kv::Edit* Edit2;         // the volume, m³
    kv::Button* Button4;     // "Не сохранять и выйти "
    kv::Button* Button3;     // "Сохранить и выйти без заполнения форм"

    void ComboBox1Change();
    void Button3Click();
    void Button4Click();

    // The building types, one item per distinct ud type; no item selected. Run at
    // every opening, it also empties the name and the volume.
    void fillTypeList(const QStringList& types);
};

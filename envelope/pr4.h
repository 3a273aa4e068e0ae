#pragma once
// The save dialog of the consumption chart: the chart goes into the working
// folder's Bmp under the name the auditor types.
#include "platform/ui/ui.h"

class TForm49 : public kv::Form {
public:
    TForm49();
    ~TForm49() override;

    kv::Label* Label1;
    kv::Edit* Edit1;
    kv::Button* Button1; // "Сохранить"
    kv::Button* Button2; // "Отмена"

    void Button1Click();
    void Button2Click();
};

// Empty when `name` may serve as a picture name inside one folder: not empty, no
// folder separators, no "..", no drive, no characters a file name cannot hold.
// Otherwise the Russian reason.
QString pictureNameRefusal(const QString& name);

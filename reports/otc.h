#pragma once
// The general report: the title page filled with the object's name, followed by the
// report sections saved earlier (form/K.rtf, form/A.rtf, form/1.rtf …), joined in a
// fixed order into Doc/Отчет.rtf.
#include "platform/ui/ui.h"

#include <vector>

class TForm53 : public kv::Form {
public:
    TForm53();
    ~TForm53() override;

    kv::Label* Label1;
    kv::Label* Label2;
    kv::CheckBox* CheckBox2;  // "Расчет" (R), never shown
    kv::CheckBox* CheckBox1;  // "Классификация" (K)
    kv::CheckBox* CheckBox3;  // "Анализ" (A)
    kv::CheckBox* CheckBox11; // "Утепление ограждающих конструкций" (1)
    kv::CheckBox* CheckBox10; // "Замена оконных блоков" (2)
    kv::CheckBox* CheckBox4;  // "Автоматизация теплового узла" (3)
    kv::CheckBox* CheckBox5;  // "Установка пофасадного регулирования" (4)
    kv::CheckBox* CheckBox6;  // "Внедрение системы дежурного отопления" (5)
    kv::CheckBox* CheckBox7;  // "Установка термостатических регуляторов" (6)
    kv::CheckBox* CheckBox8;  // "Установка термоотражающей пленки" (7)
    kv::CheckBox* CheckBox9;  // "Перечень мероприятий" (M)
    kv::Button* Button2;      // "Отчет"
    kv::Button* Button1;      // "Выход"
    kv::ListBox* ListBox1;    // the open documents, hidden
    kv::Label* Label3;        // why sections of the object are not offered

    void Button1Click();
    void Button2Click();

    // As the technical-economic window opens it: shows the window, unticks and
    // disables every section, then enables those whose section file exists.
    void showWithExistingSections();

    struct Section {
        QString code;     // section file form/<code>.rtf
        kv::CheckBox* box;
    };
    // In the order the general report joins them: K, R, A, 1 … 7, M.
    const std::vector<Section>& sections() const { return sections_; }

    static const QString kCloseWordFirst;
    static const QString kNoSectionChosen;
    static const QString kChosenSectionsGone;

    // What the title page says the report holds: the joined sections, in their order.
    static QString contents(const std::vector<const Section*>& joined);

private:
    std::vector<Section> sections_;
};

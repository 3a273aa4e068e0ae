#pragma once
// "Организация режимов работы с переменным расходом воздуха (VAV-системы)": the
// ventilation measure of variable air volume for one unit. Frequency drives for the
// supply fan (and, two-flow, the exhaust fan) chosen from the drive catalog box by
// box, the VAV regulators counted and priced from the regulator catalog and handed
// to the equipment sheet, the drives' installation costs, and the measure's report
// with its payback. Filled and opened by the ventilation measures menu; nothing of
// it is stored.
#include "platform/ui/calculated.h"
#include "platform/ui/ui.h"
#include "reports/fill.h"
#include "ventilation/vav_calc.h"

#include <QString>
#include <optional>

class TForm70 : public kv::Form {
public:
    TForm70();

    kv::Edit* Edit18;          // name of the unit
    kv::ComboBox* ComboBox13;  // base year "2011" … "2020"
    kv::ComboBox* ComboBox14;  // year of implementation "2012" … "2020"
    kv::Edit* Edit11;          // tariff, roubles per Gcal
    kv::Edit* Edit12;          // days of operation
    kv::Edit* Edit13;          // hours per day
    kv::Edit* Edit16;          // air capacity, m³/h
    kv::Edit* Edit17;          // heat capacity, Gcal/h
    kv::Edit* Edit9;           // expected reduction, %, read-only
    kv::Edit* Edit10;          // actual reduction, %
    kv::GroupBox* GroupBox1;   // "Управление"
    kv::RadioButton* RadioButton1; // one-flow
    kv::RadioButton* RadioButton2; // two-flow
    kv::GroupBox* GroupBox2;   // "Система вентиляции"
    kv::RadioButton* RadioButton3; // low pressure (class 1)
    kv::RadioButton* RadioButton4; // medium pressure (class 2)
    kv::RadioButton* RadioButton5; // high pressure (class 3)

    // Supply drive panel.
    kv::Panel* Panel1;
    kv::ComboBox* ComboBox1;  // motor power, kW
    kv::ComboBox* ComboBox5;  // voltage
    kv::ComboBox* ComboBox2;  // manufacturer
    kv::ComboBox* ComboBox3;  // series
    kv::ComboBox* ComboBox4;  // drive type
    kv::ComboBox* ComboBox6;  // degree of protection
    kv::Edit* Edit3;          // indicative price from, read-only
    kv::Edit* Edit4;          // indicative price to, read-only
    kv::Edit* Edit5;          // actual price
    // Exhaust drive panel (two-flow scheme only).
    kv::Panel* Panel2;
    kv::ComboBox* ComboBox7;
    kv::ComboBox* ComboBox11;
    kv::ComboBox* ComboBox8;
    kv::ComboBox* ComboBox9;
    kv::ComboBox* ComboBox10;
    kv::ComboBox* ComboBox12;
    kv::Edit* Edit6;
    kv::Edit* Edit7;
    kv::Edit* Edit8;

    kv::Button* Button3; // "Выбор основного и дополнительного оборудования"
    kv::Button* Button4; // "Затраты по установке ЧРП"
    kv::Button* Button1; // "Отчет"
    kv::Button* Button2; // "Выход"
    kv::Button* Button5; // hidden: the payback hand-over
    kv::ListBox* ListBox1; // hidden: the documents open in the word processor

    // The drive chains: a change of a box refills every box below it, selects their
    // first items and looks the drive's prices up.
    void ComboBox1Change();
    void ComboBox5Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void ComboBox4Change();
    void ComboBox6Change();
    void ComboBox7Change();
    void ComboBox11Change();
    void ComboBox8Change();
    void ComboBox9Change();
    void ComboBox10Change();
    void ComboBox12Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void Button3Click();
    void Button4Click();
    void Button1Click();
    void Button2Click();
    void Button5Click();

    // The pressure class of the chosen radio button (1, 2, 3).
    int pressureClass() const;

    // The fill script of the report for the figures given (the payback text of the
    // calculator at "74*").
    ReportScript reportScript(const vent::AutoControlSaving& saving, const vent::VavCost& cost, double tariff,
                              const QString& payback) const;

    // The drive-panel controls of one fan.
    struct DrivePanel {
        kv::ComboBox* power;
        kv::ComboBox* voltage;
        kv::ComboBox* maker;
        kv::ComboBox* series;
        kv::ComboBox* type;
        kv::ComboBox* protection;
        kv::Edit* priceFrom;
        kv::Edit* priceTo;
        QString* si;      // the program-wide cabinet price of this fan's drive
        QString* caption; // the program-wide caption of this fan's drive
    };

private:
    enum class Stage { Voltage, Maker, Series, Type, Protection };
    DrivePanel supplyPanel() const;
    DrivePanel exhaustPanel() const;
    // Refills the boxes from `from` down and looks the prices up.
    void runChain(const DrivePanel& panel, Stage from);
    // Looks the drive of the whole selection up; no such drive: message, prices emptied.
    void lookUpPrice(const DrivePanel& panel);
    // Hands the years, the tariff, ventPaybackSaving and ventPaybackCost to the
    // payback calculator and runs it; the payback in years as it shows it, or
    // nullopt when it refused (its message shown).
    std::optional<QString> payback_();

    // What the equipment sheet was counted from (the unit's air, the scheme, the
    // pressure class): the report takes the sheet only while they stand.
    kv::CalculationRecord equipment_{*this, kCaption, QStringLiteral("Выбор основного и дополнительного оборудования")};
    // "Затраты по установке ЧРП": the drives and their prices handed to the cost sheet.
    kv::CalculationRecord drives_{*this, kCaption, QStringLiteral("Затраты по установке ЧРП")};
    kv::CalculationRecord opened_{*this, kCaption, QStringLiteral("Мероприятия")};

public:
    static const QString kCaption;
    // What the menu handed this window (the ventilation calculation it was opened
    // from), recorded by the menu as it opens the window.
    kv::CalculationRecord& handOver() { return opened_; }
    const kv::CalculationRecord& equipmentSelection() const { return equipment_; }
    const kv::CalculationRecord& drivesHanded() const { return drives_; }
};

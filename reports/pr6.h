#pragma once
// "Отчетные документы": the report documents of the building calculation, one
// button per document — classification, consumption analysis, the seven fixed
// heating measures, the list of measures, and the calculation report. The
// technical-economic window's "Отчеты" opens it with the buttons of the ticked
// measures enabled.
//
// Every report reads and computes all its values before its template is opened: a
// text that is not a number, a divisor of zero or a value missing from the catalogs
// stops it with a message, and nothing is opened or saved.
#include "platform/ui/ui.h"
#include "reports/fill.h"

class TForm52 : public kv::Form {
public:
    TForm52();
    ~TForm52() override;

    kv::Button* Button8;  // "Классификация"
    kv::Button* Button10; // "Анализ"
    kv::Button* Button12; // measure 1 "Утепление ограждающих конструкций"
    kv::Button* Button11; // measure 2 "Замена оконных блоков"
    kv::Button* Button1;  // measure 3 "Автоматизация ИТП"
    kv::Button* Button3;  // measure 5 "Дежурное отопление"
    kv::Button* Button4;  // measure 6 "Установка терморегуляторов"
    kv::Button* Button5;  // measure 4 "Пофасадное регулирование"
    kv::Button* Button6;  // measure 7 "Установка теплоотражающих экранов"
    kv::Button* Button7;  // "Мероприятия"
    kv::Button* Button9;  // "Расчет"
    kv::Button* Button2;  // "Выход"
    kv::ListBox* ListBox1; // the open documents, hidden

    void Button8Click();  // classification
    void Button10Click(); // consumption analysis
    void Button12Click(); // measure 1
    void Button11Click(); // measure 2
    void Button1Click();  // measure 3
    void Button3Click();  // measure 5
    void Button4Click();  // measure 6
    void Button5Click();  // measure 4
    void Button6Click();  // measure 7
    void Button7Click();  // list of measures
    void Button9Click();  // calculation
    void Button2Click();  // "Выход"

    // As the technical-economic window's "Отчеты" opens it: the measure buttons
    // enabled for the measures ticked on the measures list, then shown.
    void showForTickedMeasures();

    // The automation report with the pumps as the last pump choice left them (the
    // second half of "Автоматизация ИТП", after its open-document check and pump choice).
    void automationReport();

    // The report button of fixed measure 1 … 7.
    kv::Button* measureButton(int measure) const;
};

namespace pr6 {
struct LayerTables;

// The description of each report — template, check name, section, title, working
// copy and the fill script — with every value read and computed. Throws ProgramError
// (nothing written) for a text that is not a number, a divisor of zero, a settlement
// or normative row that is missing.
ReportDescription thermalMeasureReport(int measure); // 4, 6 or 7
ReportDescription windowReport();                    // measure 2
ReportDescription automationReport();                // measure 3, pumps as last chosen
// In place of an installation's pump list when no catalog pump fits it.
extern const QString kNoFittingPump;
ReportDescription standbyReport();                   // measure 5
ReportDescription insulationReport(LayerTables* counts = nullptr); // measure 1
// `fromReportWindow`: the open-document check, the class after measures against
// slot 164, "14*" of the calculation from the object's own fo4 row and the
// working-folder copy; otherwise (the measures list's hidden "Отчет 1", "Отчет 2")
// none of them, the class after measures against `specificHeatCharNormative`, slot 96
// at "14*" and "14a*", "18b*", "30a*" cleared.
ReportDescription classificationDescription(bool fromReportWindow, LayerTables* counts = nullptr,
                                            QString* classAfter = nullptr);
ReportDescription calculationDescription(bool fromReportWindow);

// Make the document; return its path, "" when the open-document check stopped it.
QString classificationReport(bool fromReportWindow, kv::ListBox* openDocuments);
QString calculationReport(bool fromReportWindow, kv::ListBox* openDocuments);

// The cumulative cash flow of fixed measure r (1 … 7) into ddp and
// measureCumulative[r], and its chart saved as Doc/kp<r>.bmp.
void RefillMeasureCashFlow(int r);
} // namespace pr6

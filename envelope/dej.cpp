/*
 * Runs the standby-heating window. It compares heat use at a typed standby temperature over a
 * typed number of hours with the totals the consumption-dynamics window last showed. "Расчет"
 * needs both inputs filled and that window's results present. It reads those results with that
 * window's indoor temperature and volume, passes them to dej::standby and writes five outputs and
 * two percentages. The record watches both inputs and depends on the dynamics window's record, and
 * when it is outdated the outputs are emptied.
 */
#include "envelope/dej.h"

#include "app/program.h"
#include "envelope/dpz.h"
#include "envelope/dpz_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/pending.h"

TForm34::TForm34()
    : kv::Form("Form34")
{
    setCaption(QStringLiteral("Дежурное отопление"));
    setCentered(true);
    setClientSize(560, 330);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Введите  температуру и количество часов дежурного отопления"));
    Label1->setBounds(12, 10, 536, 20);
    Label1->setBold(true);

    // One form line. The third label exists only in the two saving rows, where it shows the
    // percentage; null pointers in the other rows skip it.
    struct Row {
        kv::Label** label;
        const char* labelName;
        const char* caption;
        kv::Edit** edit;
        const char* editName;
        kv::Label** percent;
        const char* percentName;
    };
    const Row rows[] = {
        {&Label2, "Label2", "Темперетура", &Edit1, "Edit1", nullptr, nullptr},
        {&Label3, "Label3", "Количество часов", &Edit2, "Edit2", nullptr, nullptr},
        {&Label4, "Label4", "Фактическое теплопотребление", &Edit3, "Edit3", nullptr, nullptr},
        {&Label5, "Label5", "Нормативное теплопотребление", &Edit4, "Edit4", nullptr, nullptr},
        {&Label6, "Label6", "Теплопотребление с учетом дежурного отопления", &Edit5, "Edit5", nullptr, nullptr},
        {&Label7, "Label7", "Экономия по отношению к нормативу", &Edit6, "Edit6", &Label9, "Label9"},
        {&Label8, "Label8", "Экономи по отношению к факту", &Edit7, "Edit7", &Label10, "Label10"},
    };
    // Rows start at 44 and step 32, so after seven rows y is 268 and the buttons sit at 278.
    int y = 44;
    for (const Row& r : rows) {
        *r.label = new kv::Label(this, r.labelName, QString::fromUtf8(r.caption));
        (*r.label)->setBounds(12, y + 2, 330, 20);
        *r.edit = new kv::Edit(this, r.editName);
        (*r.edit)->setBounds(346, y, 96, 22);
        if (r.percent) {
            *r.percent = new kv::Label(this, r.percentName);
            (*r.percent)->setBounds(452, y + 2, 96, 20);
        }
        y += 32;
    }
    // Only Edit1 and Edit2 are typed. The rest are written by Button2Click and emptied by the
    // outdated handler below.
    for (kv::Edit* e : {Edit3, Edit4, Edit5, Edit6, Edit7})
        e->setReadOnly(true);

    Button2 = new kv::Button(this, "Button2", QStringLiteral("Расчет"));
    Button2->setBounds(340, y + 10, 100, 28);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(448, y + 10, 100, 28);
    // The dynamics tool empties its results as its inputs change, and "Расчет" says
    // so when it finds none: a refusal naming the dynamics tool's button would name
    // "Расчет Q" while "Расчет T" is the one shown.
    Button2->OnClick = [this] { Button2Click(); };
    Button1->OnClick = [this] { Button1Click(); };

    // Decimal keys only; the argument is the edit Enter moves to, so Enter alternates between the
    // two inputs.
    kv::installNumericFilter(*Edit1, kv::decimalKeys(Edit2));
    kv::installNumericFilter(*Edit2, kv::decimalKeys(Edit1));
    FormCreate();
    rec_.watch(*Edit1, Label2->caption());
    rec_.watch(*Edit2, Label3->caption());
    rec_.dependsOn(program().form32().calculation());
    rec_.onOutdated([this] {
        for (kv::Edit* e : {Edit3, Edit4, Edit5, Edit6, Edit7})
            e->clear();
        FormCreate();
    });
}

TForm34::~TForm34() = default;

void TForm34::FormCreate()
{
    Label9->setCaption(QString());
    Label10->setCaption(QString());
}

void TForm34::Button2Click()
{
    // Only blank text is refused here; the numbers themselves are converted further down.
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty()) {
        kv::messages().showMessage(TForm32::kMissingData);
        return;
    }
    TForm32& d = program().form32();
    // The dynamics tool clears its results when its mode changes: without them there
    // is nothing to compare with.
    for (kv::Edit* e : {d.Edit42, d.Edit43, d.Edit45}) {
        if (e->text().trimmed().isEmpty()) {
            kv::messages().showMessage(
                QStringLiteral("Расчет не возможен\rНет результатов расчета динамики потребления"));
            return;
        }
    }
    dej::Inputs in;
    in.standbyTemp = kv::strToFloat(Edit1->text());
    // The hours and the building volume are never below 0; the temperatures keep their
    // own limits. The results of the dynamics tool are read-only.
    in.hours = kv::inputToFloat(kv::captionOf(*Edit2), Edit2->text(), kv::Quantity::Amount);
    in.metered = kv::strToFloat(d.Edit42->text());
    in.normative = kv::strToFloat(d.Edit43->text());
    in.qn = kv::strToFloat(d.Edit45->text());
    // Indoor temperature and volume come from the dynamics window's input fields as they stand,
    // not from its results.
    in.indoorTemp = kv::strToFloat(d.Edit38->text());
    in.volume = kv::inputToFloat(kv::captionOf(*d.Edit39), d.Edit39->text(), kv::Quantity::Amount);
    const dej::Standby s = dej::standby(in);
    // The two totals are echoed, so the saving is shown beside the figures it was computed from.
    Edit3->setText(kv::floatToStr(in.metered));
    Edit4->setText(kv::floatToStr(in.normative));
    Edit5->setText(kv::floatToStr(s.consumption));
    Edit6->setText(kv::floatToStr(s.savingNorm));
    Edit7->setText(kv::floatToStr(s.savingMetered));
    Label9->setCaption(kv::floatToStr(s.savingNormPercent) + QStringLiteral(" %"));
    Label10->setCaption(kv::floatToStr(s.savingMeteredPercent) + QStringLiteral(" %"));
    // Recorded only once every output is written; the early returns leave the record untouched.
    rec_.record();
}

void TForm34::Button1Click()
{
    close();
}

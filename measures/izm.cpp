/*
 * Edits the seven fixed measures' savings as per cent. showSavings writes each stored fraction
 * times 100 into Edit1 … Edit7 and marks that text as shown. Button2Click converts all seven
 * texts, divides them by 100 back into pv().measureSavings, and has the measures window record its
 * inputs and rebuild its balance. mayLeave asks about typed text that differs from what was last
 * shown or saved; "Да" runs the save first.
 */
#include "measures/izm.h"

#include "app/program.h"
#include "data/globals.h"
#include "measures/mer.h"
#include "platform/text/numtext.h"

namespace {
// Measures 1 … 7 in the order of the measures list.
double* saving(int measure)
{
    TMeasureSavings& s = pv().measureSavings;
    // The array order fixes the measure numbers: saving(1) is insulation and saving(7) the
    // reflective film. measure must be 1 … 7.
    double* const members[7] = {&s.insulation,  &s.windowReplacement, &s.heatPointAutomation, &s.facadeRegulation,
                                &s.dutyHeating, &s.thermostats,       &s.reflectiveFilm};
    return members[measure - 1];
}
} // namespace

TForm17::TForm17()
    : kv::Form("Form17")
{
    setCaption(QStringLiteral("Корректировка экономии тепловой энергии"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(520, 380);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Экономия в процентах"));
    Label1->setBounds(330, 10, 180, 20);
    Label1->setBold(true);
    const char* const labelNames[8] = {"Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9"};
    const char* const editNames[8] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8"};
    const char* const captions[8] = {"Утепление ограждающих конструкций",    "Замена оконных блоков",
                                     "Автоматизация теплового узла",         "Установка пофасадного регулирования",
                                     "Внедрение системы дежурного отопления", "Установка термостатических регуляторов",
                                     "Установка термоотражающей пленки",     "Другие мероприятия"};
    kv::Label** labels[8] = {&Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8, &Label9};
    kv::Edit** edits[8] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8};
    for (int i = 0; i < 8; ++i) {
        // Rows are 34 pixels apart starting at 40, so the eighth row sits at y 278.
        const int y = 40 + 34 * i;
        *labels[i] = new kv::Label(this, labelNames[i], QString::fromUtf8(captions[i]));
        (*labels[i])->setBounds(12, y + 2, 340, 20);
        *edits[i] = new kv::Edit(this, editNames[i]);
        (*edits[i])->setBounds(380, y, 110, 22);
    }
    // The row of the user-named measures is never used: their savings are set in
    // their own window.
    Label9->hide();
    Edit8->hide();

    Button2 = new kv::Button(this, "Button2", QStringLiteral("Сохранить"));
    Button2->setBounds(280, 336, 110, 30);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(400, 336, 110, 30);
    Button2->OnClick = [this] { Button2Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    OnLeaveQuery = [this] { return mayLeave(); };
}

TForm17::~TForm17() = default;

kv::Edit* TForm17::savingEdit(int measure) const
{
    kv::Edit* const edits[7] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7};
    // Edit8 is left out, so measures 1 … 7 map to Edit1 … Edit7.
    return edits[measure - 1];
}

void TForm17::showSavings()
{
    for (int m = 1; m <= 7; ++m)
        savingEdit(m)->setText(kv::floatToStr(*saving(m) * 100));
    shown_.mark();
}

void TForm17::Button2Click()
{
    // All seven are converted before any saving changes.
    double values[7];
    for (int m = 1; m <= 7; ++m)
        values[m - 1] = kv::inputToFloat(QStringLiteral("Экономия, % (мероприятие %1)").arg(m), savingEdit(m)->text(),
                                         kv::Quantity::Amount);
    for (int m = 1; m <= 7; ++m)
        *saving(m) = values[m - 1] / 100;
    // Every measure ticked now has the saving the auditor gave it.
    program().form12().savingsGivenByHand();
    // Marking after the save makes the saved text the new baseline, so leaving straight after asks
    // nothing.
    shown_.mark();
}

void TForm17::Button1Click()
{
    if (mayLeave())
        close();
}

bool TForm17::mayLeave()
{
    // Only changed text puts the window's caption into the question. The lambda saves and returns
    // true so the window may go.
    return kv::mayLeave(shown_.changed() ? QStringList{caption()} : QStringList(), [this] {
        Button2Click();
        return true;
    });
}

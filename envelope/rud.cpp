/*
 * Builds wizard step 4. The hidden Button1Click gathers areas and resistances from the shared
 * ProgramValues, runs rud::characteristics, shows and publishes the results, then calls
 * Button2Click for the catalog's reference characteristic of the chosen building type. The flags
 * resultsValid_ and referenceValid_, together with failure_, record what those two calls achieved,
 * and nextStep checks them before anything is handed on. Whichever of Label4 and Label5 is bold
 * decides which characteristic the monthly window receives. Button5Click copies every field into
 * objectState slots, an empty field as 0.
 */
#include "envelope/rud.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rud_calc.h"
#include "envelope/wizard.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <QWidget>
#include <vector>

namespace {

// A field left empty by a calculation that could not run is kept as 0.
double fieldValue(const kv::Edit& e)
{
    return e.text().isEmpty() ? 0.0 : kv::strToFloat(e.text());
}

} // namespace

TForm7::TForm7()
    : kv::Form("Form7")
{
    setCaption(QStringLiteral("Расчетные и нормируемые хар-ки здания"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(720, 360);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Трансмиссионный коэф-т теплопередачи"));
    Label2 = new kv::Label(this, "Label2", QStringLiteral("Инфильтрационный коэф-т теплопередачи"));
    Label3 = new kv::Label(this, "Label3", QStringLiteral("Приведенный коэф-т теплопередачи"));
    Label4 = new kv::Label(this, "Label4",
                           QStringLiteral("Удельная отопительная хар-ка здания (расчетная по ограждающим конструкциям)"));
    Label5 = new kv::Label(this, "Label5",
                           QStringLiteral("Удельная отопительная характеристика здания (по МДС 41-4.2000)"));
    Label6 = new kv::Label(
        this, "Label6",
        QStringLiteral("Расчетная удельная отопительная характеристика здания q_h(des) (по СНиП 23-02)"));
    Label7 = new kv::Label(
        this, "Label7",
        QStringLiteral("Нормируемая удельная отопительная характеристика здания q_h(req) (по СНиП 23-02)"));
    Label6->setHint(
        QStringLiteral("СНиП 23-02, таблица 4: расчетная характеристика для класса энергетической эффективности «С»"));
    Label7->setHint(
        QStringLiteral("СНиП 23-02, таблица 9: нормируемая характеристика для класса энергетической эффективности «С»"));
    Edit1 = new kv::Edit(this, "Edit1");
    Edit2 = new kv::Edit(this, "Edit2");
    Edit3 = new kv::Edit(this, "Edit3");
    Edit4 = new kv::Edit(this, "Edit4");
    Edit5 = new kv::Edit(this, "Edit5");
    Edit6 = new kv::Edit(this, "Edit6");
    Edit7 = new kv::Edit(this, "Edit7");
    {
        // The rows are 40 pixels apart. Each edit sits 4 pixels below its label's top, so it lines
        // up with the label's first line even when the caption wraps.
        kv::Label* labels[] = {Label1, Label2, Label3, Label4, Label5, Label6, Label7};
        kv::Edit* edits[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7};
        for (int i = 0; i < 7; ++i) {
            labels[i]->setBounds(12, 16 + 40 * i, 580, 34);
            labels[i]->setWordWrap(true);
            edits[i]->setBounds(606, 20 + 40 * i, 100, 22);
            // The fields are never typed into: only Button1Click, Button2Click and clearResults
            // change them.
            edits[i]->setReadOnly(true);
        }
    }
    // The characteristic chosen for the monthly calculation: the bold caption.
    Label4->setBold(true);
    // Both choosable captions show a hand cursor, since clicking them switches the bold mark that
    // referenceChosen reads.
    Label4->setCursor(Qt::PointingHandCursor);
    Label5->setCursor(Qt::PointingHandCursor);

    Button3 = new kv::Button(this, "Button3", QStringLiteral("Далее"));
    Button3->setBounds(516, 318, 90, 28);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Назад"));
    Button4->setBounds(616, 318, 90, 28);
    // These three buttons are never shown; their handlers are reached only through code, including
    // the wizard's calls.
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Button1"));
    Button1->hide();
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Button2"));
    Button2->hide();
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Сохр. др"));
    Button5->hide();

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Label4->OnClick = [this] { Label4Click(); };
    Label5->OnClick = [this] { Label5Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };

    // Nothing of this window is loaded from the object: its values are always
    // computed afresh by the step before it.
    rec_.watch(QStringLiteral("Выбранная удельная отопительная характеристика"),
               [this] { return referenceChosen() ? QStringLiteral("МДС 41-4.2000") : QStringLiteral("расчетная"); });
    // Registers as step 4, with nextStep as the advance action and rec_ as its record; the
    // destructor's unregisterStep undoes this.
    wizard::registerStep(4, {this, [this] { return nextStep(); }, {}, &rec_});
}

TForm7::~TForm7()
{
    wizard::unregisterStep(4, this);
}

// Edit7 is kept, because Button1Click fills it before the calculation that may fail. Dropping both
// flags makes nextStep refuse, and Button5Click then stores 0 for each emptied field.
void TForm7::clearResults()
{
    for (kv::Edit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        e->clear();
    resultsValid_ = false;
    referenceValid_ = false;
}

void TForm7::Button1Click()
{
    ProgramValues& v = pv();
    rud::Inputs in;
    // The brace order follows rud::Areas: wall, attic, floor, window, door, skylight.
    in.areas = {v.wallArea, v.atticFloorArea, v.floorArea, v.windowArea, v.doorArea, v.skylightArea};
    in.totalEnvelopeArea = v.totalEnvelopeArea;
    in.heatedVolume = v.heatedVolume;
    in.resistances = {v.wallResistance, v.roofResistance, v.floorResistance, v.windowResistance,
                      v.skylightResistance};
    in.normResistances = {v.normWallResistance, v.normRoofResistance, v.normFloorResistance,
                          v.normWindowResistance, v.normSkylightResistance};
    in.windowAirPermeability = v.windowAirPermeability;
    // The value in objectState[164] is both the cap passed to the calculation and the value shown
    // in Edit7. Button5Click writes Edit7 back to the same slot.
    in.requiredCharacteristic = v.objectState[164];
    // The normative characteristic shown is the one the design value is capped at.
    Edit7->setText(kv::floatToStr(v.objectState[164]));

    rud::Characteristics c;
    // On failure the fields are emptied and the message is kept in failure_, so a later "Далее"
    // can repeat it. The ProgramError then goes on to the caller.
    try {
        c = rud::characteristics(in);
    } catch (const ProgramError& e) {
        clearResults();
        failure_ = e.message();
        throw;
    }
    failure_.clear();
    // K_tr arrives already rounded to 0.001 by transmissionCoefficient; the other results are
    // rounded only here, for display and publishing.
    Edit1->setText(kv::floatToStr(c.transmission));
    Edit2->setText(kv::floatToStr(kv::roundExt3(c.infiltration)));
    Edit3->setText(kv::floatToStr(kv::roundExt3(c.reduced)));
    Edit4->setText(kv::floatToStr(kv::roundExt3(c.calculated)));
    Edit6->setText(kv::floatToStr(kv::roundExt3(c.design)));
    // The published values use the same rounding as the fields, so what the next steps read
    // matches what the user saw.
    v.specificHeatCharCalculated = kv::roundExt3(c.calculated);
    v.specificHeatCharNormative = kv::roundExt3(c.design);
    resultsValid_ = true;
    // The reference lookup runs after resultsValid_ is set, so a type without catalog rows leaves
    // the calculated results usable.
    Button2Click();
}

void TForm7::Button2Click()
{
    ProgramValues& v = pv();
    // The same building type whose group gave the normative resistances.
    const QString type = program().form2().chosenBuildingType();
    std::vector<rud::VolumeRow> rows;
    // Without a chosen type no query runs, rows stay empty, referenceCharacteristic returns
    // nullopt and the message below names the missing type.
    if (!type.isEmpty()) {
        kv::Query q(DM->database());
        q.addSql("select vol, ot");
        q.addSql("FROM \":ZBQ:ud.db\"");
        q.addSql("where tip = :tip");
        q.bind("tip", type);
        q.open();
        // The rows are collected in query order; referenceCharacteristic sorts them by volume
        // itself.
        for (q.first(); !q.eof(); q.next())
            rows.push_back({q.asFloat("vol"), q.asFloat("ot")});
    }
    const std::optional<double> reference = rud::referenceCharacteristic(rows, v.heatedVolume);
    if (!reference) {
        // Another type's value must not be shown as this building's.
        referenceValid_ = false;
        Edit5->clear();
        kv::messages().showMessage(
            type.isEmpty()
                ? QStringLiteral("Не выбран тип здания\rУдельная отопительная характеристика по МДС 41-4.2000 "
                                 "не определена")
                : QStringLiteral("Для типа здания «%1» нет удельной отопительной характеристики по МДС 41-4.2000")
                      .arg(type));
        return;
    }
    // For example, a reference of 0.4 with a correction factor of 1.1 gives 0.440.
    const double value = kv::roundExt3(*reference * v.climateCorrectionFactor);
    Edit5->setText(kv::floatToStr(value));
    v.specificHeatCharReference = value;
    referenceValid_ = true;
}

// Exactly one of the two captions is bold after either click, and referenceChosen reads only
// Label5.
void TForm7::Label4Click()
{
    Label4->setBold(true);
    Label5->setBold(false);
}

void TForm7::Label5Click()
{
    Label5->setBold(true);
    Label4->setBold(false);
}

void TForm7::Button3Click()
{
    nextStep();
}

bool TForm7::nextStep()
{
    // Results are checked before the choice, so a failed calculation is reported even when the
    // reference is chosen. The stored failure text is shown if there is one.
    if (!resultsValid_) {
        kv::messages().showMessage(failure_.isEmpty()
                                       ? QStringLiteral("Расчет не может быть произведен\rНе указаны характеристики "
                                                        "ограждающих конструкций")
                                       : failure_);
        return false;
    }
    // Choosing the calculated characteristic lets the walk go on even when the reference lookup
    // failed.
    if (referenceChosen() && !referenceValid_) {
        kv::messages().showMessage(QStringLiteral("Удельная отопительная характеристика по МДС 41-4.2000 не "
                                                  "определена\rВыберите расчетную характеристику"));
        return false;
    }
    ProgramValues& v = pv();
    // The record and the state copy are made before the step-5 check, so they stand even when this
    // window stays open.
    program().form9().confirmCalculation(false);
    rec_.record();
    Button5Click();
    if (!wizard::step(5))
        return true; // the chain goes no further yet: this window stays open
    close();
    wizard::showStep(5);

    TForm9& f9 = program().form9();
    // The month temperatures in use start as the design-climate normals (the
    // values the monthly window's normals column shows since step 0).
    kv::Edit* temps[] = {f9.Edit1, f9.Edit2, f9.Edit3, f9.Edit4, f9.Edit5, f9.Edit6, f9.Edit7, f9.Edit8, f9.Edit9};
    for (int i = 0; i < 9; ++i)
        temps[i]->setText(kv::floatToStr(v.climateMonthlyTemps[i + 1]));
    f9.Edit19->setText(kv::floatToStr(v.climateDesignOutdoorTemp));
    f9.Edit20->setText(kv::floatToStr(v.indoorDesignTemp));
    f9.Edit21->setText(kv::floatToStr(v.periodMeanOutdoorTemp));
    f9.Edit22->setText(kv::floatToStr(v.heatedVolume));
    // The same choice that rec_ records decides which published characteristic the monthly window
    // starts from.
    f9.Edit23->setText(kv::floatToStr(referenceChosen() ? v.specificHeatCharReference : v.specificHeatCharCalculated));
    // The monthly window computes from the fields just filled, and only after that is step 5
    // refilled.
    f9.Button1Click();
    wizard::refillStep(5);
    return true;
}

void TForm7::Button4Click()
{
    // Closes first, then shows the layered constructions (also when that step was
    // passed without being shown).
    close();
    // The window of step 3 may not exist, in which case this window only closes.
    if (kv::Form* previous = wizard::window(3))
        previous->show();
}

void TForm7::Button5Click()
{
    ProgramValues& v = pv();
    kv::Edit* edits[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6};
    // Edit1…Edit6 go to slots 148…153 in order. For example, Edit5 (the reference) goes to slot
    // 148 + 4 = 152.
    for (int i = 0; i < 6; ++i)
        v.objectState[148 + i] = fieldValue(*edits[i]);
    v.objectState[164] = fieldValue(*Edit7);
}

#include "envelope/sto.h"

#include "app/objects.h"
#include "app/program.h"
#include "data/dm.h"
#include "data/field_rules.h"
#include "data/globals.h"
#include "envelope/pot.h"
#include "envelope/rost.h"
#include "envelope/sto_calc.h"
#include "envelope/wizard.h"
#include "platform/text/numtext.h"
#include "platform/ui/pending.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/messages.h"

#include <functional>
#include <memory>
#include <vector>

TForm4::TForm4()
    : kv::Form("Form4")
{
    setCaption(QStringLiteral("Нормируемые значения сопротивления теплопередаче ограждающих конструкций"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(640, 470);

    Label7 = new kv::Label(this, "Label7", QStringLiteral("Выбрать тип здания, сооружения"));
    Label7->setBounds(8, 8, 620, 20);
    Label7->setBold(true);
    Label8 = new kv::Label(this, "Label8", QStringLiteral("Внутренняя тем-ра"));
    Label8->setBounds(8, 40, 260, 18);
    Label9 = new kv::Label(this, "Label9", QStringLiteral("Средняя тем-ра за отопит. период"));
    Label9->setBounds(8, 68, 260, 18);
    Label10 = new kv::Label(this, "Label10", QStringLiteral("Кол-во дней"));
    Label10->setBounds(8, 96, 260, 18);
    Edit1 = new kv::Edit(this, "Edit1");
    Edit1->setBounds(280, 38, 90, 22);
    Edit2 = new kv::Edit(this, "Edit2");
    Edit2->setBounds(280, 66, 90, 22);
    Edit3 = new kv::Edit(this, "Edit3");
    Edit3->setBounds(280, 94, 90, 22);
    for (kv::Edit* e : {Edit1, Edit2, Edit3})
        e->setReadOnly(true);
    CheckBox1 = new kv::CheckBox(this, "CheckBox1", QStringLiteral("Расчет для новых параметров"));
    CheckBox1->setBounds(390, 66, 240, 22);

    GroupBox1 = new kv::GroupBox(this, "GroupBox1",
        QStringLiteral("Приведенное сопротивление теплопередаче ограждающих конструкций не менее, кв.м °С/Вт:"));
    GroupBox1->setBounds(8, 130, 624, 280);
    Label11 = new kv::Label(GroupBox1, "Label11", QStringLiteral("ГСОП"));
    Label12 = new kv::Label(GroupBox1, "Label12", QStringLiteral("Стен"));
    Label13 = new kv::Label(GroupBox1, "Label13", QStringLiteral("покрытий и перекрытий над проездами"));
    Label14 = new kv::Label(GroupBox1, "Label14",
                            QStringLiteral("покрытий чердачных, над холодными подпольями и подвалами"));
    Label15 = new kv::Label(GroupBox1, "Label15", QStringLiteral("окон и балконных дверей"));
    Label16 = new kv::Label(GroupBox1, "Label16", QStringLiteral("фонарей"));
    Label1 = new kv::Label(GroupBox1, "Label1");
    Label2 = new kv::Label(GroupBox1, "Label2");
    Label3 = new kv::Label(GroupBox1, "Label3");
    Label4 = new kv::Label(GroupBox1, "Label4");
    Label5 = new kv::Label(GroupBox1, "Label5");
    Label6 = new kv::Label(GroupBox1, "Label6");
    {
        kv::Label* captions[] = {Label11, Label12, Label13, Label14, Label15, Label16};
        kv::Label* values[] = {Label1, Label2, Label3, Label4, Label5, Label6};
        for (int i = 0; i < 6; ++i) {
            captions[i]->setBounds(8, 28 + 40 * i, 460, 18);
            values[i]->setBounds(490, 28 + 40 * i, 110, 18);
            values[i]->setBold(true);
            values[i]->setWordWrap(true); // keeps its place whatever the text's length
        }
    }

    Button4 = new kv::Button(this, "Button4", QStringLiteral("Далее"));
    Button4->setBounds(370, 430, 80, 28);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Назад"));
    Button1->setBounds(460, 430, 80, 28);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(550, 430, 80, 28);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Button3"));
    Button3->hide();
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Сохр др."));
    Button5->hide();

    Button3->OnClick = [this] { Button3Click(); };
    CheckBox1->OnClick = [this] { CheckBox1Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    kv::installNumericFilter(*Edit1, kv::signedDecimalKeys(Edit2));
    kv::installNumericFilter(*Edit2, kv::signedDecimalKeys(Edit3));
    kv::installNumericFilter(*Edit3, kv::decimalKeys(Edit1));

    rec_.watch(*Edit1);
    rec_.watch(*Edit2);
    rec_.watch(*Edit3);
    rec_.watch(*CheckBox1, CheckBox1->caption());
    rec_.watch(QStringLiteral("Тип здания"), [this] { return Label7->caption(); });
    wizard::registerStep(1, {this, [this] { return nextStep(); }, [this] { refillFromObject(); }, &rec_,
                             {{}, [this] { Button5Click(); }, QStringLiteral("fo4"), {}}});
    // Another window (the heating analysis) storing the row anew is shown here, and
    // walked past it is what "Назад" shows and "Далее" hands on.
    wizard::setFollowAfterRestore(1, [this] { followStoredRow(); });
    wizard::setFollowWhileClosed(1, [this] { followStoredRow(); });
    const auto copy = [](const char* field, std::function<QString()> shown) {
        return std::make_unique<wizard::StoredCopy>(QStringLiteral("fo4"), QString::fromLatin1(field), std::move(shown));
    };
    indoorCopy_ = copy("Tvn", [this] { return Edit1->text(); });
    newParametersCopy_ = copy("Ind", [this] { return QString::number(CheckBox1->checked() ? 1 : 0); });
    meanCopy_ = copy("Tsr", [this] { return Edit2->text(); });
    daysCopy_ = copy("Ndn", [this] { return Edit3->text(); });
}

TForm4::~TForm4()
{
    wizard::unregisterStep(1, this);
}

double TForm4::typed(const kv::Edit& e, const char* field)
{
    return kv::rules::typedValue(QStringLiteral("fo4"), QString::fromLatin1(field), kv::captionOf(e), e.text());
}

bool TForm4::calculate()
{
    TDM& dm = *DM;
    // Each as the object's row stores it (data/field_rules): the degree-days of a
    // building are never below 0 and the group's norms start there.
    const double indoor = typed(*Edit1, "Tvn");
    // Empty fields take the heating period of the settlement step 0 shows.
    double outdoorMean = 0;
    double days = 0;
    if (Edit2->text().isEmpty() || Edit3->text().isEmpty()) {
        const SettlementPeriod period = settlementPeriod();
        outdoorMean = period.meanTemp;
        days = period.days;
    }
    if (!Edit2->text().isEmpty())
        outdoorMean = typed(*Edit2, "Tsr");
    if (!Edit3->text().isEmpty())
        days = typed(*Edit3, "Ndn");
    const double d = sto::degreeDays(indoor, outdoorMean, days);

    const QString type = program().form2().chosenBuildingType();
    dm.ud->locate("Tip", {type}, true);
    const int group = dm.udNos->asInteger();

    // The group's rows, each valid from its degree-day bound on.
    kv::Table& pstb = *dm.pstb;
    pstb.setIndexName("ng");
    std::vector<sto::NormRow> rows;
    for (pstb.first(); !pstb.eof(); pstb.next()) {
        if (dm.pstbNos->isNull() || dm.pstbNos->asInteger() != group)
            continue;
        rows.push_back({dm.pstbgsop->asFloat(), dm.pstbRs1->asFloat(), dm.pstbRs2->asFloat(), dm.pstbRp1->asFloat(),
                        dm.pstbRp2->asFloat(), dm.pstbRc1->asFloat(), dm.pstbRc2->asFloat(), dm.pstbRw1->asFloat(),
                        dm.pstbRw2->asFloat(), dm.pstbRf1->asFloat(), dm.pstbRf2->asFloat()});
    }

    Edit2->setText(kv::floatToStr(outdoorMean));
    Edit3->setText(kv::floatToStr(days));
    const std::optional<std::size_t> chosen = sto::chooseNormRow(rows, d);
    if (!chosen) {
        resultsValid_ = false;
        failure_ = rows.empty()
            ? QStringLiteral("Для группы зданий %1 (тип «%2») нет нормируемых сопротивлений теплопередаче\r"
                             "Расчет не возможен").arg(group).arg(type)
            : QStringLiteral("ГСОП %1 ниже наименьшего значения таблицы нормируемых сопротивлений теплопередаче "
                             "для группы зданий %2\rРасчет не возможен").arg(kv::floatToStr(d)).arg(group);
        Label1->setCaption(kv::floatToStr(d));
        for (kv::Label* l : {Label2, Label3, Label4, Label5, Label6})
            l->setCaption(QString());
        return false;
    }
    pstb.findKey({group, rows[*chosen].gsop});
    const sto::NormResistances r = sto::normResistances(d, rows[*chosen]);
    resultsValid_ = true;
    failure_.clear();
    Label1->setCaption(kv::floatToStr(d));
    Label2->setCaption(kv::floatToStr(r.walls));
    Label3->setCaption(kv::floatToStr(r.coverings));
    Label4->setCaption(kv::floatToStr(r.atticFloors));
    Label5->setCaption(kv::floatToStr(r.windows));
    Label6->setCaption(kv::floatToStr(r.skylights));
    return true;
}

TForm4::SettlementPeriod TForm4::settlementPeriod() const
{
    // Read by the settlement's name, never from the row the shared climate catalog
    // stands on: another window (the systems analysis) moves it to its own settlement.
    if (const std::optional<pot::SettlementClimate> c = program().form2().settlementClimate())
        return {c->periodMeanTemp, c->periodDays};
    // A settlement the catalog does not hold: what step 0 handed on.
    const ProgramValues& v = pv();
    return {v.climatePeriodMeanTemp, v.climatePeriodLengthDays};
}

void TForm4::Button3Click()
{
    if (!calculate() && quiet_ == 0)
        reportCalculationFailure();
}

void TForm4::reportCalculationFailure()
{
    if (!resultsValid_ && !failure_.isEmpty())
        kv::messages().showMessage(failure_);
}

void TForm4::CheckBox1Click()
{
    ProgramValues& v = pv();
    if (CheckBox1->checked()) {
        Button3Click();
        v.chainEditState = -1;
        return;
    }
    v.chainEditState = -1;
    Edit1->setText(kv::floatToStr(v.microclimateIndoorTemp));
    Edit2->setText(kv::floatToStr(v.climatePeriodMeanTemp));
    Edit3->setText(kv::floatToStr(v.climatePeriodLengthDays));
    Button3Click();
}

void TForm4::refillFromObject()
{
    // Every pass shows the object's row as stored now, another window's save since
    // included: the tick, and with it the indoor temperature and the season it keeps
    // (the heating analysis's own climate), over what step 0 handed on. What the user
    // chose in step 0 in this walk stands: an indoor temperature typed or chosen there,
    // another settlement, whose season this step then shows. Without the tick the
    // temperature and the season are what step 0 hands on.
    const wizard::ObjectRow row(*DM->fo4);
    if (!row.own()) {
        CheckBox1Click();
        return;
    }
    // Only the first pass after the object's load finds its copies as loaded.
    const bool afterLoad = pv().chainEditState >= 0;
    const Chosen chosen = chosenInMicroclimateStep();
    showRowAsStored(row, chosen);
    if (afterLoad) {
        // Shown as the row holds them, or as the stored settlement's climate gives them.
        if (chosen.indoor)
            indoorCopy_->drop();
        else
            indoorCopy_->take();
        newParametersCopy_->take();
        if (program().form2().settlementIsCopy()) {
            meanCopy_->take();
            daysCopy_->take();
        }
        return;
    }
    // A later pass: a value showing the row as stored now is its copy; one that shows
    // what the step took before (the season of the settlement step 0 still shows,
    // another window having stored another since) stays the copy it was, so that the
    // save leaves what was stored.
    for (wizard::StoredCopy* c : {indoorCopy_.get(), newParametersCopy_.get(), meanCopy_.get(), daysCopy_.get()})
        c->takeWhereStored();
}

TForm4::Chosen TForm4::chosenInMicroclimateStep() const
{
    const TForm2& micro = program().form2();
    return {!micro.indoorTempIsCopy(), micro.otherSettlementChosen()};
}

void TForm4::showRowAsStored(const wizard::ObjectRow& row, const Chosen& chosen)
{
    showStoredRow(chosen.indoor ? program().form2().Edit1->text() : row.text(QStringLiteral("Tvn")),
                  chosen.settlement ? QString() : row.text(QStringLiteral("Tsr")),
                  chosen.settlement ? QString() : row.text(QStringLiteral("Ndn")),
                  row.value(QStringLiteral("Ind")).toInt());
}

void TForm4::showStoredRow(const QString& indoor, const QString& mean, const QString& days, int newParameters)
{
    Edit1->setText(indoor);
    Edit2->setText(mean);
    Edit3->setText(days);
    if (newParameters == 0)
        CheckBox1->setChecked(false);
    else if (newParameters == 1)
        CheckBox1->setChecked(true);
    CheckBox1Click();
}

void TForm4::followStoredRow()
{
    // Open for its object or walked past in its walk, showing just what it took from
    // the object's row: the tick, and the indoor temperature and the season as the row
    // (or the stored settlement) gives them. The tick the user set here is no copy and
    // stands with what it shows; what the user chose in step 0 in this walk (the
    // indoor temperature, another settlement) stands as each pass shows it, while the
    // rest follows. Without the tick, the indoor temperature is what step 0 hands on:
    // the stored one where step 0 followed it. A change ends what "Далее" handed on, as
    // the user's would, and the steps after it are due again from here.
    if (!owner().isEmpty() && owner() != objects::subject())
        return;
    const Chosen chosen = chosenInMicroclimateStep();
    const std::pair<const wizard::StoredCopy*, bool> copies[] = {{indoorCopy_.get(), chosen.indoor},
                                                                 {newParametersCopy_.get(), false},
                                                                 {meanCopy_.get(), chosen.settlement},
                                                                 {daysCopy_.get(), chosen.settlement}};
    bool storedAnew = false;
    for (const auto& [c, own] : copies) {
        if (own)
            continue;
        if (!c->isCopy())
            return;
        storedAnew = storedAnew || c->storedAnew();
    }
    const wizard::ObjectRow row(*DM->fo4);
    if (!storedAnew || !row.own())
        return;
    // Shown as a pass of the chain shows the row stored now.
    wizard::followSavedElsewhere(1, [this, &row, &chosen] { showRowAsStored(row, chosen); });
    // Without the tick, the season is what step 0 hands on of the settlement it shows,
    // which follows another settlement stored since only when the chain is walked again:
    // a value that does not show the row as stored now stays the copy it was, and the
    // save leaves what was stored.
    for (wizard::StoredCopy* c : {indoorCopy_.get(), newParametersCopy_.get(), meanCopy_.get(), daysCopy_.get()})
        c->takeWhereStored();
    // The block a save of the chain writes holds what is shown now (what "Далее" copied
    // from here before is the old row): a save from a later step writes the copies taken
    // anew as they are stored, never the old values back.
    if (rec_.recorded() || rec_.outdated()) {
        try {
            Button5Click();
        } catch (const ProgramError&) {
            // Not a number: the step's own "Выход" or "Далее" says so.
        }
    }
}

void TForm4::dropCopies()
{
    indoorCopy_->drop();
    newParametersCopy_->drop();
}

void TForm4::dropClimateCopies()
{
    meanCopy_->drop();
    daysCopy_->drop();
}

void TForm4::Button4Click()
{
    nextStep();
}

bool TForm4::nextStep()
{
    if (!resultsValid_) {
        reportCalculationFailure();
        return false;
    }
    // The typed values are checked before anything is published.
    typed(*Edit1, "Tvn");
    typed(*Edit2, "Tsr");
    typed(*Edit3, "Ndn");
    ProgramValues& v = pv();
    // The roof of the wizard is the attic floor, so the roof and the floor both
    // take the attic and basement norm; the coverings norm is shown and stored only.
    v.normWallResistance = sto::toKcalResistance(kv::strToFloat(Label2->caption()));
    v.normRoofResistance = sto::toKcalResistance(kv::strToFloat(Label4->caption()));
    v.normFloorResistance = sto::toKcalResistance(kv::strToFloat(Label4->caption()));
    v.normWindowResistance = sto::toKcalResistance(kv::strToFloat(Label5->caption()));
    v.normSkylightResistance = sto::toKcalResistance(kv::strToFloat(Label6->caption()));
    v.indoorDesignTemp = kv::strToFloat(Edit1->text());
    const SettlementPeriod period = settlementPeriod();
    v.climatePeriodMeanTemp = period.meanTemp;
    v.climatePeriodLengthDays = period.days;
    v.periodMeanOutdoorTemp = kv::strToFloat(Edit2->text());
    rec_.record();

    // The windows-and-areas window's light-opening list.
    program().form6().Button2Click();

    Button5Click();
    if (!wizard::showStep(2))
        return true; // the chain goes no further yet: this window stays open
    close();
    wizard::refillStep(2);
    return true;
}

void TForm4::Button1Click()
{
    wizard::back(1, *this);
}

void TForm4::Button2Click()
{
    wizard::exitWithSave(4, *this, [this] { Button5Click(); });
}

void TForm4::Button5Click()
{
    // Read and checked before any slot changes.
    const double indoor = typed(*Edit1, "Tvn");
    const double outdoorMean = typed(*Edit2, "Tsr");
    const double days = typed(*Edit3, "Ndn");
    ProgramValues& v = pv();
    v.objectState[4] = indoor;
    v.objectState[5] = outdoorMean;
    v.objectState[6] = days;
    v.objectChoices[4] = CheckBox1->checked() ? 1 : 0;
    // A calculation without a norm leaves the resistances empty: stored as 0.
    kv::Label* labels[] = {Label1, Label2, Label3, Label4, Label5, Label6};
    for (int i = 0; i < 6; ++i) {
        const QString t = labels[i]->caption();
        v.objectState[7 + i] = t.isEmpty() ? 0.0 : kv::strToFloat(t);
    }
}

#include "envelope/rost.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/field_rules.h"
#include "data/globals.h"
#include "envelope/rok.h"
#include "envelope/rost_calc.h"
#include "envelope/rud.h"
#include "envelope/wizard.h"
#include "platform/text/numtext.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/pending.h"

TForm6::TForm6()
    : kv::Form("Form6")
{
    setCaption(QStringLiteral("Расчетные значения сопротивления теплопередаче окон и фонарей"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(760, 400);

    // The geometry: volume, height, floors and the envelope areas, one row each.
    struct Row {
        kv::Label*& label;
        const char* labelName;
        const char* caption;
        kv::Edit*& edit;
        const char* editName;
    };
    const Row geometry[] = {
        {Label1, "Label1", "объем здания, куб. м", Edit11, "Edit11"},
        {Label2, "Label2", "высота здания, м", Edit12, "Edit12"},
        {Label3, "Label3", "этажность", Edit13, "Edit13"},
        {Label4, "Label4", "площадь стен", Edit4, "Edit4"},
        {Label5, "Label5", "площадь пола", Edit5, "Edit5"},
        {Label6, "Label6", "площадь чердачного перекрытия", Edit6, "Edit6"},
        {Label7, "Label7", "площадь окон", Edit7, "Edit7"},
        {Label8, "Label8", "площадь дверей", Edit8, "Edit8"},
        {Label9, "Label9", "площадь фонарей", Edit9, "Edit9"},
        {Label10, "Label10", "общая площадь", Edit10, "Edit10"},
    };
    int y = 12;
    for (const Row& r : geometry) {
        r.label = new kv::Label(this, QString::fromLatin1(r.labelName), QString::fromUtf8(r.caption));
        r.label->setBounds(8, y + 3, 240, 18);
        // Every edit starts at "0" except the total, which the areas fill.
        const bool total = QLatin1String(r.editName) == QLatin1String("Edit10");
        r.edit = new kv::Edit(this, QString::fromLatin1(r.editName), total ? QString() : QStringLiteral("0"));
        r.edit->setBounds(250, y, 100, 22);
        y += 30;
    }
    Edit10->setReadOnly(true);
    Label10->setBold(true);

    Label11 = new kv::Label(this, "Label11", QStringLiteral("световой проем (выбрать в качестве подсказки)"));
    Label11->setBounds(380, 15, 370, 18);
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(380, 36, 370, 24);
    ComboBox1->setDropDownCount(17);
    Label12 = new kv::Label(this, "Label12", QStringLiteral("вид переплета (выбрать в качестве подсказки)"));
    Label12->setBounds(380, 75, 370, 18);
    ComboBox2 = new kv::ComboBox(this, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(380, 96, 370, 24);

    Label13 = new kv::Label(this, "Label13", QStringLiteral("сопротивление окон"));
    Label13->setBounds(380, 145, 250, 18);
    Edit1 = new kv::Edit(this, "Edit1", QStringLiteral("0"));
    Edit1->setBounds(650, 142, 100, 22);
    Label14 = new kv::Label(this, "Label14", QStringLiteral("воздухопроницаемость"));
    Label14->setBounds(380, 175, 250, 18);
    Edit2 = new kv::Edit(this, "Edit2", QStringLiteral("0"));
    Edit2->setBounds(650, 172, 100, 22);
    Label15 = new kv::Label(this, "Label15", QStringLiteral("сопротивление фонарей"));
    Label15->setBounds(380, 205, 250, 18);
    Edit3 = new kv::Edit(this, "Edit3", QStringLiteral("0"));
    Edit3->setBounds(650, 202, 100, 22);

    CheckBox1 = new kv::CheckBox(this, "CheckBox1",
        QStringLiteral("Пропустить форму заполнения расчет теплопередаче стен, покрытий и перекрытий "));
    CheckBox1->setBounds(8, 318, 744, 22);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Далее"));
    Button1->setBounds(490, 358, 80, 28);
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Назад"));
    Button5->setBounds(580, 358, 80, 28);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Выход"));
    Button3->setBounds(670, 358, 80, 28);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Button2"));
    Button2->hide();
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Сохр др."));
    Button4->hide();

    Query1 = std::make_unique<kv::Query>(DM->database());

    // The handlers are joined after the start texts are in place: building the
    // window publishes nothing and leaves the chain's edit state alone.
    Button2->OnClick = [this] { Button2Click(); };
    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    for (kv::Edit* e : {Edit4, Edit5, Edit6, Edit7, Edit8, Edit9})
        e->OnChange = [this] { Edit4Change(); };
    Edit1->OnChange = [this] { Edit1Change(); };
    Edit2->OnChange = [this] { Edit2Change(); };
    Edit3->OnChange = [this] { Edit3Change(); };
    Edit11->OnChange = [this] { Edit11Change(); };
    Edit12->OnChange = [this] { Edit12Change(); };
    Edit13->OnChange = [this] { Edit13Change(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };

    // Digits and one decimal comma; Enter moves along the geometry and along the
    // three window values, each in a ring.
    kv::installNumericFilter(*Edit11, kv::decimalKeys(Edit12));
    kv::installNumericFilter(*Edit12, kv::decimalKeys(Edit13));
    kv::installNumericFilter(*Edit13, kv::decimalKeys(Edit4));
    kv::installNumericFilter(*Edit4, kv::decimalKeys(Edit5));
    kv::installNumericFilter(*Edit5, kv::decimalKeys(Edit6));
    kv::installNumericFilter(*Edit6, kv::decimalKeys(Edit7));
    kv::installNumericFilter(*Edit7, kv::decimalKeys(Edit8));
    kv::installNumericFilter(*Edit8, kv::decimalKeys(Edit9));
    kv::installNumericFilter(*Edit9, kv::decimalKeys(Edit11));
    kv::installNumericFilter(*Edit1, kv::decimalKeys(Edit2));
    kv::installNumericFilter(*Edit2, kv::decimalKeys(Edit3));
    kv::installNumericFilter(*Edit3, kv::decimalKeys(Edit1));

    for (kv::Edit* e : {Edit11, Edit12, Edit13, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit1, Edit2, Edit3})
        rec_.watch(*e);
    wizard::registerStep(2, {this, [this] { return nextStep(); }, [this] { refillFromObject(); }, &rec_,
                             {{}, [this] { Button4Click(); }, QStringLiteral("fo6"), {}}});
    volumeCopy_ = std::make_unique<wizard::StoredCopy>(QStringLiteral("fo6"), QStringLiteral("Vol"),
                                                       [this] { return Edit11->text(); });
}

TForm6::~TForm6()
{
    wizard::unregisterStep(2, this);
}

// ---- Light openings and frame kinds ----------------------------------------------

void TForm6::Button2Click()
{
    Query1->close();
    Query1->clearSql();
    Query1->addSql("select distinct zsp");
    Query1->addSql("FROM \":ZBQ:psto.db\"");
    Query1->addSql("order by zsp");
    Query1->open();
    QStringList items;
    for (Query1->first(); !Query1->eof(); Query1->next())
        items << Query1->value(0).toString();
    // Refilling keeps the opening chosen before while the catalog still has it, so
    // the list and the frame kinds offered for it stay in step.
    const QString chosen = ComboBox1->itemIndex() >= 0 ? ComboBox1->text() : QString();
    ComboBox1->setItems(items);
    if (!chosen.isEmpty())
        ComboBox1->setItemIndex(ComboBox1->indexOf(chosen));
}

bool TForm6::locateChosenOpening()
{
    if (ComboBox1->itemIndex() < 0)
        return false;
    // The list holds the catalog's names whole: the opening is found by its exact
    // name, never by a name that merely begins with it.
    return DM->psto->locate("zsp", {ComboBox1->text()}, false);
}

void TForm6::ComboBox1Change()
{
    pv().chainEditState = -1;
    ComboBox2->clear();
    // Without a chosen opening (or one the catalog no longer has) no frame kinds
    // are offered, rather than those of whatever row the catalog stands on.
    if (!locateChosenOpening())
        return;
    ComboBox2->setItems(rost::frameKinds(DM->pstopod->asInteger()));
}

void TForm6::ComboBox2Change()
{
    pv().chainEditState = -1;
    if (const std::optional<int> code = rost::frameKindCode(ComboBox2->text()))
        frameKindCode = *code;
    // The resistance is that of the opening chosen now, whatever row the catalog
    // was left on meanwhile.
    if (locateChosenOpening()) {
        const QString column = rost::frameKindField(frameKindCode);
        kv::Field* field = column.isEmpty() ? nullptr : DM->psto->findField(column);
        if (field && !field->isNull())
            Edit1->setText(kv::floatToStr(field->asFloat()));
    }
    Edit2->setText(QStringLiteral("6"));
}

// ---- Inputs ------------------------------------------------------------------------

void TForm6::Edit4Change()
{
    ProgramValues& v = pv();
    v.chainEditState = -1;
    kv::Edit* edits[] = {Edit4, Edit5, Edit6, Edit7, Edit8, Edit9};
    for (kv::Edit* e : edits)
        if (e->text().isEmpty())
            return;
    // Each area is published as soon as it is read: a later one that is not a
    // number stops here and leaves the earlier ones published.
    double* published[] = {&v.wallArea, &v.floorArea, &v.atticFloorArea, &v.windowArea, &v.doorArea,
                           &v.skylightArea};
    // An area below 0 is refused before any is published.
    for (kv::Edit* e : edits) {
        double x = 0;
        if (kv::tryStrToFloat(e->text(), x))
            kv::checkInput(kv::captionOf(*e), x, kv::Quantity::Amount);
    }
    rost::Areas areas{};
    for (std::size_t i = 0; i < areas.size(); ++i) {
        areas[i] = kv::strToFloat(edits[i]->text());
        *published[i] = areas[i];
    }
    Edit10->setText(kv::floatToStr(rost::totalArea(areas)));
}

void TForm6::Edit1Change()
{
    ProgramValues& v = pv();
    v.chainEditState = -1;
    if (!Edit1->text().isEmpty())
        v.windowResistance = kv::strToFloat(Edit1->text());
    if (Edit3->text().isEmpty())
        v.skylightResistance = 0.5;
}

void TForm6::Edit3Change()
{
    ProgramValues& v = pv();
    v.chainEditState = -1;
    if (!Edit3->text().isEmpty())
        v.skylightResistance = kv::strToFloat(Edit3->text());
}

void TForm6::Edit2Change()
{
    pv().chainEditState = -1;
}

void TForm6::Edit11Change()
{
    pv().chainEditState = -1;
}

void TForm6::Edit12Change()
{
    pv().chainEditState = -1;
}

void TForm6::Edit13Change()
{
    pv().chainEditState = -1;
}

// ---- Loading the object ----------------------------------------------------------

void TForm6::refillFromObject()
{
    // The object's own row, or what creation writes for a new object without one
    // (the volume, which creation takes from the user, then stays empty).
    const wizard::ObjectRow row(*DM->fo6);
    if (!row.exists())
        return;
    // Each text runs its change handler as it is set, so the areas are published
    // and summed before the stored total arrives.
    const std::pair<kv::Edit*, const char*> geometry[] = {
        {Edit11, "Vol"}, {Edit12, "H"},   {Edit13, "Et"},  {Edit4, "Fst"}, {Edit5, "Fpo"},
        {Edit6, "Fch"},  {Edit7, "Fok"},  {Edit8, "Fdv"},  {Edit9, "Ffo"}, {Edit10, "Fob"},
    };
    for (const auto& [edit, field] : geometry)
        edit->setText(row.text(QString::fromLatin1(field)));
    const QVariant co1 = row.value(QStringLiteral("Co1")), co2 = row.value(QStringLiteral("Co2"));
    ComboBox1->setItemIndex(co1.isNull() ? -1 : co1.toInt());
    ComboBox1Change();
    // The stored frame kind is shown without proposing its resistance again.
    ComboBox2->setItemIndex(co2.isNull() ? -1 : co2.toInt());
    Edit1->setText(row.text(QStringLiteral("Sok")));
    Edit2->setText(row.text(QStringLiteral("Vok")));
    Edit3->setText(row.text(QStringLiteral("Sfo")));
    if (row.own())
        volumeCopy_->take();
    else
        volumeCopy_->drop();
}

// ---- Wizard buttons --------------------------------------------------------------

void TForm6::Button1Click()
{
    nextStep();
}

bool TForm6::nextStep()
{
    ProgramValues& v = pv();
    TDM& dm = *DM;
    // A volume, floor count or area beyond what the object stores is refused before
    // anything is published.
    const std::pair<kv::Edit*, const char*> checked[] = {{Edit11, "Vol"}, {Edit13, "Et"}, {Edit10, "Fob"}};
    for (const auto& [e, field] : checked) {
        double x = 0;
        if (kv::tryStrToFloat(e->text(), x))
            kv::rules::checkedValue(QStringLiteral("fo6"), QString::fromLatin1(field), kv::captionOf(*e), x);
    }
    if (Edit3->text() == QLatin1String("0"))
        v.skylightResistance = 0.5;
    v.windowAirPermeability = kv::strToFloat(Edit2->text());
    v.heatedVolume = kv::strToFloat(Edit11->text());
    const double floors = kv::strToFloat(Edit13->text());
    v.totalEnvelopeArea = kv::strToFloat(Edit10->text());
    rec_.record();

    // The normative specific heat consumption of the building type by floors. A type
    // the table does not list has no norm: 0, rather than another type's values.
    double consumption = 0;
    if (dm.uds->locate("Nom", {v.buildingTypeNumber}, false)) {
        kv::Field* e[] = {dm.udsE1, dm.udsE2, dm.udsE3, dm.udsE4,  dm.udsE5,  dm.udsE6,
                          dm.udsE7, dm.udsE8, dm.udsE9, dm.udsE10, dm.udsE11, dm.udsE12};
        rost::FloorNorms norms{};
        for (std::size_t i = 0; i < norms.size(); ++i)
            norms[i] = e[i]->asFloat();
        consumption = rost::normativeConsumption(norms, floors);
    }
    v.objectState[163] = consumption;
    v.objectState[164] = rost::normativeCharacteristic(consumption);
    program().form7().Edit7->setText(kv::floatToStr(v.objectState[164]));

    // The first material list of the layered-constructions window.
    program().form5().Button1Click();

    Button4Click();

    const bool skip = CheckBox1->checked();
    if (!skip) {
        if (!wizard::showStep(3))
            return true; // the chain goes no further yet: this window stays open
        close();
        wizard::refillStep(3);
        return true;
    }
    // Skipping: the layered-constructions window is computed from what it holds
    // and the chain goes on from it without showing it.
    const wizard::Step* constructions = wizard::step(3);
    if (!constructions)
        return true;
    close();
    wizard::refillStep(3);
    bool ok = false;
    try {
        ok = constructions->next();
    } catch (...) {
        // Its conversion error is shown over its own window, where it can be mended.
        constructions->window->show();
        throw;
    }
    // A refusal leaves the user on the window that needs the constructions filled
    // in, not on no window at all.
    if (!ok)
        constructions->window->show();
    return true;
}

void TForm6::Button5Click()
{
    wizard::back(2, *this);
}

void TForm6::Button3Click()
{
    wizard::exitWithSave(6, *this, [this] { Button4Click(); });
}

void TForm6::Button4Click()
{
    ProgramValues& v = pv();
    kv::Edit* edits[] = {Edit11, Edit12, Edit13, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit1, Edit2, Edit3};
    static const char* const fields[] = {"Vol", "H", "Et", "Fst", "Fpo", "Fch", "Fok", "Fdv", "Ffo", "Fob", "Sok", "Vok", "Sfo"};
    // Every value is read before a slot changes, as the object's row stores it
    // (data/field_rules): the volume, floors, areas and resistances never below 0.
    double values[13];
    for (int i = 0; i < 13; ++i)
        values[i] = kv::rules::typedValue(QStringLiteral("fo6"), QString::fromLatin1(fields[i]), kv::captionOf(*edits[i]),
                                          edits[i]->text());
    for (int i = 0; i < 13; ++i)
        v.objectState[13 + i] = values[i];
    v.objectChoices[5] = ComboBox1->itemIndex();
    v.objectChoices[6] = ComboBox2->itemIndex();
}

#include "envelope/pot.h"

#include "app/objects.h"
#include "app/program.h"
#include "data/dm.h"
#include "data/field_rules.h"
#include "data/globals.h"
#include "envelope/pot_calc.h"
#include "envelope/rdp.h"
#include "envelope/sto.h"
#include "envelope/wizard.h"
#include "platform/text/numtext.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/messages.h"

#include <QScopedValueRollback>

const QString TForm2::kMissingParameters = QStringLiteral("Введены не все параметры");

namespace {

const QString kConditionsCaption = QStringLiteral("Условия эксплуатации ограждающих конструкций");

// Puts a table on its record of that number (1-based) in table order.
bool positionOnRecord(kv::Table& table, int number)
{
    if (number < 1 || number > table.recordCount())
        return false;
    table.first();
    for (int i = 1; i < number && !table.eof(); ++i)
        table.next();
    return table.recNo() == number;
}

// The first row a climate query gives: the figures the building calculation takes.
std::optional<pot::SettlementClimate> firstClimateRow(kv::Query& q)
{
    q.open();
    q.first();
    if (q.eof())
        return std::nullopt;
    pot::SettlementClimate c;
    c.name = q.asString(QStringLiteral("nas"));
    c.zone = q.asInteger(QStringLiteral("zon"));
    c.zoneText = q.asString(QStringLiteral("zon"));
    c.designOutdoorTemp = q.asFloat(QStringLiteral("txp92"));
    c.periodMeanTemp = q.asFloat(QStringLiteral("ts8"));
    c.periodDays = q.asFloat(QStringLiteral("pr8"));
    c.correctionFactor = q.asFloat(QStringLiteral("rkf"));
    static const char* const months[] = {"IX", "X", "XI", "XII", "I", "II", "III", "IV", "V"};
    for (std::size_t m = 0; m < c.monthlyTemps.size(); ++m)
        c.monthlyTemps[m] = q.asFloat(QString::fromLatin1(months[m]));
    return c;
}

} // namespace

TForm2::TForm2()
    : kv::Form("Form2")
{
    setCaption(QStringLiteral("Выбор параметров микроклимата"));
    setCentered(true);
    setClientSize(820, 600);

    Label1 = new kv::Label(this, "Label1",
        QStringLiteral("Определение норм температуры, относительной влажности и скорости движения воздуха в обслуживаемой зоне"));
    Label1->setBounds(8, 8, 800, 20);
    Label1->setBold(true);

    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->setBounds(8, 36, 440, 44);
    ListBox1->setItems({QStringLiteral("Помещения жилых и общественных зданий"),
                        QStringLiteral("Производственные помещения")});
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(8, 36, 440, 24);
    ComboBox1->hide();
    ComboBox2 = new kv::ComboBox(this, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(8, 66, 440, 24);
    ComboBox2->setDropDownCount(16);
    ComboBox2->hide();
    Label19 = new kv::Label(this, "Label19", QStringLiteral("назад"));
    Label19->setBounds(456, 40, 60, 20);
    Label19->setFontColor(Qt::blue);
    Label19->hide();

    GroupBox1 = new kv::GroupBox(this, "GroupBox1",
                                 QStringLiteral("Оптимальные и допустимые величины показателей микроклимата"));
    GroupBox1->setBounds(8, 100, 440, 230);
    Label3 = new kv::Label(GroupBox1, "Label3", QStringLiteral("Оптимальная температура воздуха помещений"));
    Label3->setBounds(8, 24, 330, 18);
    Label4 = new kv::Label(GroupBox1, "Label4", QStringLiteral("Допустимая температура воздуха помещений:"));
    Label4->setBounds(8, 48, 330, 18);
    Label5 = new kv::Label(GroupBox1, "Label5", QStringLiteral("верхняя граница"));
    Label5->setBounds(24, 68, 280, 18);
    Label6 = new kv::Label(GroupBox1, "Label6", QStringLiteral("нижняя граница"));
    Label6->setBounds(24, 88, 280, 18);
    Label7 = new kv::Label(GroupBox1, "Label7", QStringLiteral("Относительная влажность:"));
    Label7->setBounds(8, 112, 300, 18);
    Label8 = new kv::Label(GroupBox1, "Label8", QStringLiteral("оптимальная"));
    Label8->setBounds(24, 132, 280, 18);
    Label9 = new kv::Label(GroupBox1, "Label9", QStringLiteral("допустимая"));
    Label9->setBounds(24, 152, 280, 18);
    Label10 = new kv::Label(GroupBox1, "Label10", QStringLiteral("Скорость движения воздуха:"));
    Label10->setBounds(8, 176, 300, 18);
    Label11 = new kv::Label(GroupBox1, "Label11", QStringLiteral("оптимальная"));
    Label11->setBounds(24, 196, 280, 18);
    Label2 = new kv::Label(GroupBox1, "Label2", QStringLiteral("допустимая"));
    Label2->setBounds(220, 196, 100, 18);
    Label12 = new kv::Label(GroupBox1, "Label12");
    Label12->setBounds(350, 24, 80, 18);
    Label13 = new kv::Label(GroupBox1, "Label13");
    Label13->setBounds(350, 68, 80, 18);
    Label14 = new kv::Label(GroupBox1, "Label14");
    Label14->setBounds(350, 88, 80, 18);
    Label15 = new kv::Label(GroupBox1, "Label15");
    Label15->setBounds(350, 132, 80, 18);
    Label16 = new kv::Label(GroupBox1, "Label16");
    Label16->setBounds(350, 152, 80, 18);
    Label17 = new kv::Label(GroupBox1, "Label17");
    Label17->setBounds(150, 196, 50, 18);
    Label18 = new kv::Label(GroupBox1, "Label18");
    Label18->setBounds(350, 196, 80, 18);
    for (kv::Label* l : {Label12, Label13, Label14, Label15, Label16, Label17, Label18})
        l->setWordWrap(true); // keeps its place whatever the text's length
    setNormsVisible(false);

    Label25 = new kv::Label(this, "Label25");
    Label25->setBounds(8, 336, 440, 18);
    Label25->setFontColor(Qt::red);
    Label25->hide();
    Label26 = new kv::Label(this, "Label26");
    Label26->setBounds(8, 358, 440, 60);
    Label26->setWordWrap(true);

    GroupBox2 = new kv::GroupBox(this, "GroupBox2", QStringLiteral("Определение расчетных параметров микроклимата"));
    GroupBox2->setBounds(8, 424, 440, 110);
    Label20 = new kv::Label(GroupBox2, "Label20", QStringLiteral("Температура внутреннего воздуха"));
    Label20->setBounds(8, 24, 280, 18);
    Label21 = new kv::Label(GroupBox2, "Label21", QStringLiteral("Относительная влажность"));
    Label21->setBounds(8, 52, 280, 18);
    Label22 = new kv::Label(GroupBox2, "Label22", QStringLiteral("Скорость движения воздуха"));
    Label22->setBounds(8, 80, 280, 18);
    Edit1 = new kv::Edit(GroupBox2, "Edit1");
    Edit1->setBounds(340, 22, 80, 22);
    Edit2 = new kv::Edit(GroupBox2, "Edit2");
    Edit2->setBounds(340, 50, 80, 22);
    Edit3 = new kv::Edit(GroupBox2, "Edit3");
    Edit3->setBounds(340, 78, 80, 22);
    for (kv::Edit* e : {Edit1, Edit2, Edit3})
        e->setReadOnly(true);
    setDesignVisible(false);

    DBGrid1 = new kv::DataGrid(this, "DBGrid1");
    DBGrid1->setBounds(456, 100, 356, 330);
    DBGrid1->setDataSource(&DM->kl1);
    // The settlement names are short: the region column gets the room its heading needs.
    DBGrid1->setColumns({{"nas", QStringLiteral("город"), 110}, {"res", QStringLiteral("область, республика, край"), 224}});
    Label27 = new kv::Label(this, "Label27", QStringLiteral("Выбрать город"));
    Label27->setBounds(456, 440, 110, 18);
    Edit4 = new kv::Edit(this, "Edit4");
    Edit4->setBounds(570, 438, 242, 22);
    Edit4->setReadOnly(true);
    Label24 = new kv::Label(this, "Label24", kConditionsCaption);
    Label24->setBounds(456, 470, 356, 18);

    Button4 = new kv::Button(this, "Button4", QStringLiteral("Далее"));
    Button4->setBounds(640, 560, 80, 28);
    Button4->hide();
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(730, 560, 80, 28);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Button3"));
    Button3->hide();
    Button6 = new kv::Button(this, "Button6", QStringLiteral("Сохр др."));
    Button6->hide();

    Query1 = std::make_unique<kv::Query>(DM->database());

    ListBox1->OnClick = [this] { ListBox1Click(); };
    Label19->OnClick = [this] { Label19Click(); };
    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    Button3->OnClick = [this] { Button3Click(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    Label25->OnClick = [this] { Label25Click(); };
    Edit1->OnChange = [this] { Edit1Change(); };
    Edit2->OnChange = [this] { Edit2Change(); };
    Edit3->OnChange = [this] { Edit3Change(); };
    Edit4->OnChange = [this] { Edit4Change(); };
    kv::installNumericFilter(*Edit1, kv::signedDecimalKeys(Edit2));
    kv::installNumericFilter(*Edit2, kv::decimalKeys(Edit3));
    kv::installNumericFilter(*Edit3, kv::decimalKeys(Edit1));
    DBGrid1->OnCellClick = [this] { DBGrid1CellClick(); };
    DBGrid1->OnColumnMoved = [this](int, int) { DBGrid1ColumnMoved(); };
    DBGrid1->OnMouseMove = [this](int, int) { DBGrid1MouseMove(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button6->OnClick = [this] { Button6Click(); };

    // What "Далее" hands on is made from these; a change after it ends the record,
    // and with it every later step's results.
    rec_.watch(*ListBox1, QStringLiteral("Вид помещений"));
    rec_.watch(*ComboBox1, QStringLiteral("Вид здания"));
    rec_.watch(*ComboBox2, QStringLiteral("Тип здания"));
    rec_.watch(*Edit1, Label20->caption());
    rec_.watch(*Edit2, Label21->caption());
    rec_.watch(*Edit3, Label22->caption());
    rec_.watch(*Edit4, QStringLiteral("Населенный пункт"));
    rec_.watch(QStringLiteral("Климат населенного пункта"), [this] { return wizard::settlementClimate(Edit4->text()); });

    // The user's typing here: the premises kind, the building kind and type, the
    // settlement shown, changed by a choice in the grid, and the design values the
    // step stores, which a choice of the norm variant on the red caption changes. The
    // grid's row is not: a click on the settlement shown chooses nothing, wherever
    // another window had moved the shared catalog.
    wizard::registerStep(0, {this, [this] { return nextStep(); }, [this] { loadFromObject(); }, &rec_,
                             {{}, [this] { Button6Click(); }, QStringLiteral("fo2"), {},
                              [this](const kv::Component* c) {
                                  return c == ListBox1 || c == ComboBox1 || c == ComboBox2 || c == Edit4 || c == Edit1
                                         || c == Edit2 || c == Edit3;
                              }}});
    settlementCopy_ = std::make_unique<wizard::StoredCopy>(QStringLiteral("fo2"), QStringLiteral("Klz"),
                                                           [this] { return Edit4->text(); });
    indoorCopy_ = std::make_unique<wizard::StoredCopy>(QStringLiteral("fo2"), QStringLiteral("Tvn"),
                                                       [this] { return Edit1->text(); });
    // Shown with nothing typed, this window refills from the stored row; with something
    // typed, or walked past, it follows the heating analysis's settlement and indoor
    // temperature where it shows the copies it took.
    wizard::setFollowAfterRestore(0, [this] {
        if (wizard::keepsTyped(0))
            followStoredRow();
        else
            wizard::refillStep(0);
    });
    wizard::setFollowWhileClosed(0, [this] { followStoredRow(); });
}

TForm2::~TForm2()
{
    wizard::unregisterStep(0, this);
}

bool TForm2::settlementIsCopy() const { return settlementCopy_->isCopy(); }

bool TForm2::otherSettlementChosen() const
{
    if (settlementCopy_->isCopy())
        return false;
    const wizard::ObjectRow row(*DM->fo2);
    if (!row.own())
        return true;
    // Compared as the object's row holds a name: cut to its field.
    const int size = DM->fo2Klz->size();
    const QString shown = size > 0 ? Edit4->text().left(size) : Edit4->text();
    return shown != row.text(QStringLiteral("Klz"));
}

bool TForm2::indoorTempIsCopy() const { return indoorCopy_->isCopy(); }

void TForm2::fillList(kv::ComboBox& combo, const QString& select, const QString& from, const QString& tail)
{
    Query1->close();
    Query1->clearSql();
    Query1->addSql(select);
    Query1->addSql(from);
    if (!tail.isEmpty())
        Query1->addSql(tail);
    Query1->open();
    QStringList items;
    for (Query1->first(); !Query1->eof(); Query1->next())
        items << Query1->value(0).toString();
    combo.setItems(items);
}

void TForm2::showNorms(const QStringList& norms)
{
    kv::Label* labels[] = {Label12, Label13, Label14, Label15, Label16, Label17, Label18};
    for (int i = 0; i < 7; ++i)
        labels[i]->setCaption(norms.value(i));
}

void TForm2::showNoRoomNorms()
{
    pv().buildingTypeNumber = 0;
    showNorms({});
}

void TForm2::setNormsVisible(bool on)
{
    for (kv::Label* l : {Label12, Label13, Label14, Label15, Label16, Label17, Label18})
        l->setVisible(on);
}

void TForm2::setDesignVisible(bool on)
{
    for (kv::Edit* e : {Edit1, Edit2, Edit3})
        e->setVisible(on);
}

// ---- Premises kind, building kind, building type ---------------------------------

void TForm2::ListBox1Click()
{
    if (ListBox1->itemIndex() == 1) {
        pv().buildingTypeNumber = 2;
        industrialPremises = 1;
        fillList(*ComboBox1, "select distinct kat", "FROM \":ZBQ:ntp.db\"", "order by kat");
    } else {
        industrialPremises = 0;
        fillList(*ComboBox1, "select distinct zdn", "FROM \":ZBQ:nto.db\"", "order by zdn");
    }
    ListBox1->hide();
    ComboBox1->show();
    Label19->show();
    Button4->show();
}

void TForm2::Label19Click()
{
    ListBox1->show();
    for (kv::Control* c : std::initializer_list<kv::Control*>{ComboBox1, ComboBox2, Label19, Label25, Button4})
        c->hide();
    setNormsVisible(false);
    setDesignVisible(false);
    Label26->setCaption(QString());
}

void TForm2::ComboBox1Change()
{
    Label25->hide();
    Label26->setCaption(QString());
    Button3Click();
    // Only production premises choose a work category; a building kind has no norms of
    // its own here, however many kinds the catalog lists.
    if (industrialPremises != 1)
        return;
    kv::Table& ntp = *DM->ntp;
    const QString category = ComboBox1->text();
    if (!ntp.locate("per;kat", {QStringLiteral("Холодный"), category}, true)) {
        kv::messages().showMessage(
            QStringLiteral("Нормы микроклимата холодного периода для категории работ «%1» не найдены").arg(category));
        return;
    }
    const QString optimal = DM->ntpopt->asString();
    showNorms({optimal, DM->ntpvp->asString(), DM->ntpnp->asString(), DM->ntpopv->asString(),
               DM->ntpdov->asString(), DM->ntpops->asString(), DM->ntpdos->asString()});
    setNormsVisible(true);
    setDesignVisible(true);
    temperatureOfVariant_ = false;
    Edit1->setText(optimal.left(2));
    Edit2->setText(QStringLiteral("50"));
    Edit3->setText(DM->ntpops->asString());
    // The category table describes the cold-period rows, which follow the five
    // warm-period rows in the norm table.
    if (positionOnRecord(*DM->kat, ntp.recNo() - 5))
        Label26->setCaption(DM->katnam->asString());
}

void TForm2::Button3Click()
{
    if (industrialPremises == 1) {
        ComboBox2->show();
        fillList(*ComboBox2, "select distinct tip", "FROM \":ZBQ:ud.db\"", pot::industrialTypeListWhere());
        return;
    }
    // The norms and the type list follow the kind's name: a catalog of another edition
    // may list the kinds in another order. A kind the program holds no norms for shows
    // none rather than another kind's.
    if (ComboBox1->itemIndex() >= 0 && !pot::kindOfName(ComboBox1->text())) {
        ComboBox2->clear();
        ComboBox2->hide();
        setNormsVisible(false);
        setDesignVisible(false);
        for (kv::Edit* e : {Edit1, Edit2, Edit3})
            setTextQuietly(*e, QString());
        kv::messages().showMessage(pot::unknownKindSaid(ComboBox1->text()));
        return;
    }
    const int kind = chosenKind();
    QStringList types;
    const QString where = pot::typeListWhere(kind);
    if (!where.isEmpty()) {
        Query1->close();
        Query1->clearSql();
        Query1->addSql("select distinct tip");
        Query1->addSql("FROM \":ZBQ:ud.db\"");
        Query1->addSql(where);
        Query1->open();
        for (Query1->first(); !Query1->eof(); Query1->next())
            types << Query1->value(0).toString();
    }
    ComboBox2->clear();
    if (kind == 3) {
        // Public buildings: the norms follow the room kind chosen in the list; until one
        // is, none.
        showNoRoomNorms();
        ComboBox2->setItems(types);
        ComboBox2->show();
        return;
    }
    const std::optional<pot::KindNorm> norm = pot::kindNorm(kind);
    if (!norm)
        return;
    pv().buildingTypeNumber = norm->buildingTypeNumber;
    Label25->setCaption(norm->caption);
    Label25->show();
    showNorms(norm->norms);
    setNormsVisible(true);
    setDesignVisible(true);
    temperatureOfVariant_ = true;
    Edit1->setText(norm->design.temperature);
    Edit2->setText(norm->design.humidity);
    Edit3->setText(norm->design.airSpeed);
    if (norm->showTypeList) {
        ComboBox2->setItems(types);
        ComboBox2->show();
    } else {
        ComboBox2->hide();
    }
    // A kind chosen after its settlement takes the settlement's variant too. A stored
    // object takes it from its own settlement, set after its choices.
    if (!Edit4->text().isEmpty() && !loadingObject_)
        takeSettlementVariant();
}

int TForm2::chosenKind() const
{
    if (industrialPremises == 1 || ComboBox1->itemIndex() < 0)
        return -1;
    return pot::kindOfName(ComboBox1->text()).value_or(-1);
}

void TForm2::ComboBox2Change()
{
    if (ListBox1->itemIndex() != 0 || chosenKind() != 3)
        return;
    // The room norms follow the type's name: a catalog of another edition may list the
    // types in another order, or add its own.
    const QString type = ComboBox2->text();
    const std::optional<pot::RoomNorm> room = pot::publicRoomNorm(type);
    if (!room && !type.isEmpty()) {
        showUnknownPublicType(type);
        return;
    }
    Label25->show();
    QString category;
    if (!room) {
        showNoRoomNorms(); // no type chosen
    } else {
        pv().buildingTypeNumber = room->buildingTypeNumber;
        category = room->category;
        showNorms(room->norms);
        temperatureOfVariant_ = false;
        Edit1->setText(room->design.temperature);
        Edit2->setText(room->design.humidity);
        Edit3->setText(room->design.airSpeed);
    }
    setNormsVisible(true);
    setDesignVisible(true);
    Label25->setCaption(pot::categoryCaption(category));
    // Bathrooms and showers have no description of their own: the category table
    // stays on the description shown last, and that one is shown again.
    const int record = pot::categoryRecord(category);
    if (record > 0)
        positionOnRecord(*DM->kat, record);
    if (!DM->kat->isEmpty())
        Label26->setCaption(DM->katnam->asString());
}

void TForm2::showUnknownPublicType(const QString& type)
{
    // No room norms, and none of the type shown before: neither its norms, its
    // category, its design values nor its number for the normative consumption.
    showNoRoomNorms();
    Label25->hide();
    Label26->setCaption(QString());
    setNormsVisible(true);
    setDesignVisible(true);
    // A stored object shows the design values it was saved with.
    if (loadingObject_)
        return;
    for (kv::Edit* e : {Edit1, Edit2, Edit3})
        setTextQuietly(*e, QString());
    kv::messages().showMessage(pot::unknownPublicTypeSaid(type));
}

void TForm2::Label25Click()
{
    switchNormVariant(true);
    // The variant the user chose, and its temperature: his own, which a settlement
    // followed from another window's save leaves as it is.
    temperatureOfVariant_ = false;
}

void TForm2::switchNormVariant(bool proposeTemperature)
{
    const std::optional<pot::NormVariant> variant = pot::switchNormVariant(Label25->caption(), chosenKind());
    if (!variant)
        return;
    Label25->setCaption(variant->caption);
    showNorms(variant->norms);
    if (!proposeTemperature)
        return;
    if (followProposes_) {
        // What another window's save gives here is no edit of the user's, and the
        // standard-resistance step takes it as the steps' follow shows it.
        setTextQuietly(*Edit1, variant->temperature);
        return;
    }
    temperatureOfVariant_ = true;
    Edit1->setText(variant->temperature);
}

std::optional<QString> pot::storedBuildingType(int lst, int co1, int co2)
{
    // The kind list is the one the step fills ComboBox1 with for these premises; a
    // production premises' work category leads to the one industrial list.
    const QString kind =
        lst == 0 ? objects::liveList("select distinct zdn", "FROM \":ZBQ:nto.db\"", QStringLiteral("order by zdn")).value(co1)
                 : QString();
    return typeOfChoice(lst, kind, co2, [&](const QString& where) {
        return objects::liveList("select distinct tip", "FROM \":ZBQ:ud.db\"", where);
    });
}

QString TForm2::chosenBuildingType()
{
    if (ComboBox2->itemIndex() >= 0)
        return ComboBox2->text();
    if (ComboBox2->count() > 0)
        return ComboBox2->item(0);
    // Kinds that show no type list stand for the first type of their own list
    // (nurseries and kindergartens; hostels, hotels and apartment blocks).
    const QString where = industrialPremises == 1 ? pot::industrialTypeListWhere()
                                                  : pot::typeListWhere(chosenKind());
    if (where.isEmpty())
        return QString();
    kv::Query q(DM->database());
    q.addSql("select distinct tip");
    q.addSql("FROM \":ZBQ:ud.db\"");
    q.addSql(where);
    q.open();
    q.first();
    return q.eof() ? QString() : q.value(0).toString();
}

// ---- Design values ------------------------------------------------------------------

void TForm2::Edit1Change()
{
    const QString t = Edit1->text();
    if (t.isEmpty())
        return;
    // The design temperature is what the object stores (data/field_rules): whole
    // degrees of an indoor temperature, at most two characters.
    const kv::Limits indoor = kv::rules::limits(QStringLiteral("fo2"), QStringLiteral("Tvn"));
    if (t.size() <= 2 && kv::withinLimits(kv::strToFloat(t), indoor)) {
        pv().chainEditState = -1;
        program().form4().Edit1->setText(t);
        return;
    }
    kv::messages().showMessage(QStringLiteral("Температура введена не корректно"));
    QString cut = t.left(2);
    // "5,5" keeps its whole degrees, not a dangling comma.
    if (cut.endsWith(QLatin1Char(',')))
        cut.chop(1);
    // What the cut leaves must be a temperature the window takes, or the change it
    // makes would be refused again: otherwise the usual 20 °C.
    double first = 0;
    if (!kv::tryStrToFloat(cut, first) || !kv::withinLimits(first, indoor))
        cut = QStringLiteral("20");
    Edit1->setText(cut);
}

void TForm2::Edit2Change()
{
    const QString t = Edit2->text();
    if (t.size() >= 3) {
        kv::messages().showMessage(QStringLiteral("Влажность введена не корректно"));
        Edit2->setText(t.left(2));
        return;
    }
    pv().chainEditState = -1;
    determineOperatingConditions();
}

void TForm2::Edit3Change()
{
    const QString t = Edit3->text();
    if (t.isEmpty())
        return;
    // An air speed within what the object stores (from 0 to 3 m/s).
    const double speed = kv::strToFloat(t);
    if (!kv::withinLimits(speed, kv::rules::limits(QStringLiteral("fo2"), QStringLiteral("Vel")))) {
        kv::messages().showMessage(QStringLiteral("Скорость движения воздуха введена не корректно"));
        Edit3->clear();
        return;
    }
    pv().chainEditState = -1;
}

// ---- Settlement and operating conditions ------------------------------------------

void TForm2::copySettlementName()
{
    if (pv().chainEditState <= -2)
        return;
    kv::Table& kl = *DM->kl;
    // The settlement shown pointed at again leaves it as it was: nothing is chosen, and
    // what it shows of the object's row (another window's save included) stays a copy.
    if (!Edit4->text().isEmpty() && !kl.isEmpty() && kl.currentRowId() == shownSettlementRowId())
        return;
    // The row chosen, also where another settlement has the same name.
    settlementRowId_ = kl.currentRowId();
    // Chosen by the user: the settlement and its climate are the chain's own, stored
    // by its save whatever another window stored before.
    settlementCopy_->drop();
    program().form4().dropClimateCopies();
    program().form9().dropClimateCopies();
    const QString name = DM->klnas->asString();
    // Another settlement of the name shown: shown anew, its climate taken.
    if (name == Edit4->text())
        setTextQuietly(*Edit4, QString());
    Edit4->setText(name);
}

void TForm2::DBGrid1CellClick()
{
    copySettlementName();
}

void TForm2::DBGrid1ColumnMoved()
{
    copySettlementName();
}

void TForm2::DBGrid1MouseMove()
{
    copySettlementName();
}

void TForm2::Edit4Change()
{
    if (!Label12->visible()) {
        kv::messages().showMessage(QStringLiteral("Не выбрано здание для определения климатических параметров"));
        return;
    }
    pv().chainEditState = -1;
    if (Edit4->text().isEmpty() || !locateSettlement())
        return;
    determineOperatingConditions();
    takeSettlementVariant();
}

void TForm2::takeSettlementVariant()
{
    // The norm of flats, hostels and hotels differs for regions whose coldest
    // five-day period (0,92) is -31 °C or below. A stored object shows its
    // settlement's variant beside the design temperature it was saved with.
    const int kind = chosenKind();
    if (kind != 1 && kind != 2)
        return;
    const QString caption = Label25->caption();
    if (caption != pot::kWarmCaption && caption != pot::kColdCaption)
        return;
    const std::optional<pot::SettlementClimate> climate = settlementClimate();
    if (!climate)
        return;
    const bool cold = climate->designOutdoorTemp <= -31;
    if (cold != (caption == pot::kColdCaption))
        switchNormVariant(!loadingObject_ || followProposes_);
}

bool TForm2::locateSettlement()
{
    const QString name = Edit4->text();
    kv::Table& kl = *DM->kl;
    settlementRowId_ = 0;
    // The row chosen in the grid stays, also when another settlement has its name.
    // A stored name may be cut to its field's length: the first name it begins.
    if ((!kl.isEmpty() && DM->klnas->asString() == name) || kl.locate("nas", {name}, false)
        || kl.locate("nas", {name}, true)) {
        settlementRowId_ = kl.currentRowId();
        return true;
    }
    kv::messages().showMessage(
        QStringLiteral("Населенный пункт «%1» не найден в таблице климатических параметров").arg(name));
    return false;
}

void TForm2::determineOperatingConditions()
{
    // The design temperature must be a number before anything is determined.
    kv::strToFloat(Edit1->text());
    const QString humidityText = Edit2->text();
    if (humidityText.isEmpty())
        return;
    double humidity = 0;
    kv::Table& rvv = *DM->rvv;
    rvv.setIndexName("t2");
    if (!kv::tryStrToFloat(humidityText, humidity) || !rvv.findKey({humidity})) {
        kv::messages().showMessage(
            QStringLiteral("Относительная влажность %1 % не найдена в таблице влажностного режима помещений")
                .arg(humidityText));
        return;
    }
    const QString regime = DM->rvvrej->asString();
    const QString row = pot::conditionsRow(regime);
    if (row.isEmpty() || !DM->vrp->locate("vrp", {row}, true)) {
        kv::messages().showMessage(
            QStringLiteral("Для влажностного режима «%1» не найдены условия эксплуатации ограждающих конструкций")
                .arg(regime));
        return;
    }
    ProgramValues& v = pv();
    // The zone of the settlement shown, whichever row the shared catalog stands on now.
    const std::optional<pot::SettlementClimate> settlement = settlementClimate();
    const int zone = settlement ? settlement->zone : 0;
    if (const std::optional<QString> c = pot::conditionsForZone(zone, DM->vrpsuh->asString(),
                                                                DM->vrpnor->asString(), DM->vrpvla->asString()))
        v.operatingConditions = *c;
    Label24->setCaption(kConditionsCaption + " " + v.operatingConditions + " "
                        + (settlement ? settlement->zoneText : QString()));
}

std::optional<pot::SettlementClimate> TForm2::settlementClimate() const
{
    TDM& dm = *DM;
    kv::Table& kl = *dm.kl;
    const QString name = Edit4->text();
    kv::Query q(dm.database());
    q.addSql(QStringLiteral("select nas, zon, txp92, ts8, pr8, rkf, IX, X, XI, XII, I, II, III, IV, V from \"%1\"")
                 .arg(kl.name()));
    if (name.isEmpty()) {
        // No settlement chosen: the row the grid shows as the current one.
        if (kl.isEmpty())
            return std::nullopt;
        q.addSql(QStringLiteral("where rowid = :id"));
        q.bind(QStringLiteral("id"), kl.currentRowId());
        return firstClimateRow(q);
    }
    selectShownSettlement(q);
    return firstClimateRow(q);
}

void TForm2::selectShownSettlement(kv::Query& q) const
{
    // The row chosen for the name; else the first of that name in the catalog's order;
    // else the first whose name begins with it (a stored name cut to its field).
    const QString name = Edit4->text();
    q.addSql(QStringLiteral("where nas = :name or substr(nas, 1, length(:name)) = :name"));
    q.addSql(QStringLiteral("order by (rowid = :id and nas = :name) desc, (nas = :name) desc, rowid"));
    q.addSql(QStringLiteral("limit 1"));
    q.bind(QStringLiteral("name"), name);
    q.bind(QStringLiteral("id"), settlementRowId_);
}

long long TForm2::shownSettlementRowId() const
{
    if (Edit4->text().isEmpty())
        return 0;
    kv::Query q(DM->database());
    q.addSql(QStringLiteral("select rowid from \"%1\"").arg(DM->kl->name()));
    selectShownSettlement(q);
    q.open();
    q.first();
    return q.eof() ? 0 : q.value(0).toLongLong();
}

// ---- Wizard buttons -------------------------------------------------------------------

void TForm2::Button4Click()
{
    nextStep();
}

bool TForm2::nextStep()
{
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty() || Edit3->text().isEmpty()) {
        kv::messages().showMessage(kMissingParameters);
        return false;
    }
    // The climate of the settlement shown, not of the row the shared catalog stands
    // on: another window may have moved it since the settlement was chosen. A name
    // the catalog does not hold has no climate to hand on.
    const std::optional<pot::SettlementClimate> settlement = settlementClimate();
    if (!settlement && !Edit4->text().isEmpty()) {
        kv::messages().showMessage(
            QStringLiteral("Населенный пункт «%1» не найден в таблице климатических параметров").arg(Edit4->text()));
        return false;
    }
    ProgramValues& v = pv();
    v.relativeHumidity = kv::strToFloat(Edit2->text());
    v.indoorDesignTemp = kv::strToFloat(Edit1->text());
    v.microclimateIndoorTemp = v.indoorDesignTemp;
    handOnClimate(settlement.value_or(pot::SettlementClimate{}));
    // Handed on: what the next steps calculate from here is made from these inputs.
    rec_.record();

    // The monthly-consumption window's default heating period, 1 October … 30 April.
    program().form9().setDefaultPeriod();

    TForm4& f4 = program().form4();
    wizard::showStep(1);
    if (wizard::mayShow(1))
        f4.CheckBox1->setFocus();
    close();

    {
        TForm4::QuietCalculation quiet(f4);
        f4.Edit2->clear();
        f4.Edit3->clear();
        f4.Label7->setCaption(ComboBox2->visible() ? ComboBox2->text() : ComboBox1->text());
        f4.Button3Click();
        Button6Click();
        wizard::refillStep(1);
    }
    // Once, whatever number of calculations the refill ran; a hidden window (a
    // navigator replay passing by) reports when its own "Далее" refuses.
    if (f4.visible())
        f4.reportCalculationFailure();
    return true;
}

void TForm2::handOnClimate(const pot::SettlementClimate& climate)
{
    ProgramValues& v = pv();
    v.climateDesignOutdoorTemp = climate.designOutdoorTemp;
    v.climatePeriodMeanTemp = climate.periodMeanTemp;
    v.climatePeriodLengthDays = climate.periodDays;
    v.periodMeanOutdoorTemp = climate.periodMeanTemp;
    v.climateCorrectionFactor = climate.correctionFactor;
    for (int m = 1; m <= 9; ++m)
        v.climateMonthlyTemps[m] = climate.monthlyTemps[static_cast<std::size_t>(m - 1)];
}

void TForm2::Button2Click()
{
    wizard::exitWithSave(2, *this, [this] { Button6Click(); });
}

void TForm2::Button6Click()
{
    // Without a kind chosen there are no design values to keep: "Выход" stops
    // with the step's own message rather than a number-conversion error.
    auto designValue = [](const kv::Edit& e) {
        if (e.text().isEmpty())
            throw ProgramError(kMissingParameters);
        return kv::strToFloat(e.text());
    };
    ProgramValues& v = pv();
    // The settlement shown, as the catalog names it; one it does not hold keeps its name.
    const std::optional<pot::SettlementClimate> settlement = settlementClimate();
    v.objectTexts[1] = settlement ? settlement->name : Edit4->text();
    v.objectState[1] = designValue(*Edit1);
    v.objectState[2] = designValue(*Edit2);
    v.objectState[3] = designValue(*Edit3);
    v.objectChoices[1] = ListBox1->itemIndex();
    v.objectChoices[2] = ComboBox1->itemIndex();
    v.objectChoices[3] = ComboBox2->itemIndex();
}

// ---- The object's load ------------------------------------------------------------------

void TForm2::loadFromObject()
{
    TDM& dm = *DM;
    // Another object's row must not be shown as this object's.
    if (dm.fo2->isEmpty() || dm.main->isEmpty() || dm.fo2Soot->asInteger() != dm.mainNom->asInteger()) {
        resetToStart();
        return;
    }
    const QScopedValueRollback loading(loadingObject_, true);
    ListBox1->setItemIndex(dm.fo2Lst->asInteger());
    ListBox1Click();
    ComboBox1->setItemIndex(dm.fo2Co1->asInteger());
    ComboBox1Change();
    ComboBox2->setItemIndex(dm.fo2Co2->asInteger());
    ComboBox2Change();
    Edit1->setText(dm.fo2Tvn->asString());
    Edit2->setText(dm.fo2Fio->asString());
    Edit3->setText(dm.fo2Vel->asString());
    showStoredSettlement(dm.fo2Klz->asString());
    // The stored temperature, whatever variant the settlement shows.
    temperatureOfVariant_ = false;
    // What the later steps take from the row is taken anew as they fill.
    program().form4().dropClimateCopies();
    program().form4().dropCopies();
    program().form9().dropClimateCopies();
    settlementCopy_->take();
    indoorCopy_->take();
}

void TForm2::showStoredSettlement(const QString& settlement, bool proposeTemperature)
{
    const QScopedValueRollback loading(loadingObject_, true);
    const QScopedValueRollback proposes(followProposes_, proposeTemperature);
    // The climate table follows the stored settlement even when the field already
    // shows its name.
    if (Edit4->text() == settlement) {
        if (!settlement.isEmpty())
            Edit4Change();
    } else {
        Edit4->setText(settlement);
    }
}

void TForm2::followStoredRow()
{
    // Only what this window took from the object's row, unchanged since: a settlement
    // or a temperature the user typed or chose here in this walk is the chain's own and
    // stands.
    if (!owner().isEmpty() && owner() != objects::subject())
        return;
    const bool indoorAnew = indoorCopy_->storedAnew();
    const bool settlementAnew = settlementCopy_->storedAnew();
    if (!indoorAnew && !settlementAnew)
        return;
    const wizard::ObjectRow row(*DM->fo2);
    if (!row.own())
        return;
    const bool followIndoor = indoorAnew && !row.value(QStringLiteral("Tvn")).isNull();
    const QString temperature = row.text(QStringLiteral("Tvn"));
    const QString settlement = row.text(QStringLiteral("Klz"));
    const bool followSettlement = settlementAnew && !settlement.isEmpty();
    if (!followIndoor && !followSettlement)
        return;
    // What "Далее" handed on is what it would hand on now: the standard-resistance
    // step without its tick of new parameters shows it, and "Назад" shows it here.
    // The hand-over is this step's also where its record ended since (an earlier save
    // followed here): the standard-resistance step without its tick shows it.
    const bool handedOn = rec_.current();
    const bool handedOnEver = rec_.recorded() || rec_.outdated();
    // Once the standard-resistance step handed on what it took from here (asked before
    // anything changes here, which ends that), the steps after it calculated from the
    // old values.
    const TForm4& f4 = program().form4();
    const bool takenOn = handedOn && !f4.visible() && f4.calculation().current();
    // A temperature the kind's norm variant proposed follows the variant the stored
    // settlement takes, as a click on that settlement would propose it; the stored
    // temperature shown as the copy taken, and one the user chose himself, stand.
    const QString indoorBefore = Edit1->text();
    const bool variantProposes = followSettlement && temperatureOfVariant_ && !indoorCopy_->isCopy();
    wizard::followSavedElsewhere(0, [&] {
        if (followSettlement) {
            // Shown as the object's load shows it; that is no edit of the user's.
            const QScopedValueRollback editState(pv().chainEditState);
            showStoredSettlement(settlement, variantProposes);
        }
        if (followIndoor)
            setTextQuietly(*Edit1, temperature);
    });
    const bool proposed = variantProposes && Edit1->text() != indoorBefore;
    if (followIndoor)
        indoorCopy_->take();
    const std::optional<pot::SettlementClimate> climate = settlementClimate();
    if (followSettlement)
        settlementCopy_->take();
    if (!handedOnEver)
        return;
    // The block a save of the chain writes holds what "Далее" copied from here: it holds
    // what is shown now, so that a save from a later step, the copies being taken anew,
    // writes the stored values, never the old ones, back.
    try {
        Button6Click();
    } catch (const ProgramError&) {
        // A design value missing: the step's own "Выход" or "Далее" says so.
    }
    if (followIndoor)
        pv().microclimateIndoorTemp = kv::strToFloat(temperature);
    if (proposed)
        pv().microclimateIndoorTemp = kv::strToFloat(Edit1->text());
    if (followSettlement) {
        // A settlement the catalog does not hold has no climate to hand on: this
        // step's "Далее" is due and says so.
        if (!climate)
            return;
        handOnClimate(*climate);
    }
    if (!handedOn)
        return;
    // Taken on by nothing yet (the standard-resistance step shown, or its "Далее" not
    // standing): handed on as this step's "Далее" would hand it on now. Taken on: the
    // record ends with the change, as after the user's, and every later step's with
    // it; their "Далее" and "Расчет" name this step's "Далее" until it is walked again.
    if (!takenOn)
        rec_.record();
}

void TForm2::resetToStart()
{
    settlementCopy_->drop();
    indoorCopy_->drop();
    industrialPremises = 0;
    settlementRowId_ = 0;
    temperatureOfVariant_ = false;
    ListBox1->setItemIndex(-1);
    ComboBox1->clear();
    ComboBox2->clear();
    Label19Click();
    for (kv::Edit* e : {Edit1, Edit2, Edit3, Edit4})
        setTextQuietly(*e, QString());
    Label25->setCaption(QString());
    Label24->setCaption(kConditionsCaption);
}

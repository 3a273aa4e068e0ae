#include "app/sys.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "envelope/pot.h"
#include "envelope/rud_calc.h"
#include "heating/ora.h"
#include "heating/vvo.h"
#include "heating/vvo_calc.h"
#include "hotwater/gvs.h"
#include "ventilation/vent.h"
#include "platform/text/numtext.h"
#include "platform/ui/messages.h"

#include <optional>

namespace {

// ventOpenedFromInput is 1 only while the input window is filled, however the
// load ends.
struct FillingInput {
    FillingInput() { pv().ventOpenedFromInput = 1; }
    ~FillingInput() { pv().ventOpenedFromInput = 0; }
};

QString text(const kv::Field* f)
{
    return f->asString();
}

// A stored number the calculation can use; one no building has (stored before it
// was refused where typed) counts as 0, and the window says so and opens.
double storedNumber(const kv::Field* f, const QString& caption, kv::Quantity q)
{
    if (f->isNull())
        return 0;
    if (const std::optional<double> v = kv::storedFloat(f->asString(), q))
        return *v;
    kv::messages().showMessage(kv::storedValueRefusal(caption));
    return 0;
}

// The reference value of a field of ud (Ot or Vn) for the building type and
// volume: the line through the nearest rows of the type, an end row's value
// outside them; nullopt when the type has no rows.
std::optional<double> typeValue(const QString& type, const QString& field, double volume)
{
    kv::Query q(DM->database());
    q.addSql("select vol, " + field);
    q.addSql("FROM \":ZBQ:ud.db\"");
    q.addSql("where tip = :tip");
    q.bind("tip", type);
    q.open();
    std::vector<rud::VolumeRow> rows;
    for (q.first(); !q.eof(); q.next())
        if (!q.value("vol").isNull() && !q.value(field).isNull())
            rows.push_back({q.asFloat("vol"), q.asFloat(field)});
    return rud::referenceCharacteristic(rows, volume);
}

} // namespace

TForm54::TForm54()
    : kv::Form("Form54")
{
    setCaption(QStringLiteral("Система"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(360, 170);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Производить расчет для следующих систем"));
    Label1->setBounds(12, 10, 336, 20);
    Label1->setBold(true);
    CheckBox1 = new kv::CheckBox(this, "CheckBox1", QStringLiteral("отопление"));
    CheckBox1->setBounds(24, 40, 200, 20);
    CheckBox1->setChecked(true);
    CheckBox1->setEnabled(false);
    CheckBox2 = new kv::CheckBox(this, "CheckBox2", QStringLiteral("вентиляция"));
    CheckBox2->setBounds(24, 64, 200, 20);
    CheckBox3 = new kv::CheckBox(this, "CheckBox3", QStringLiteral("ГВС"));
    CheckBox3->setBounds(24, 88, 200, 20);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход без сохранения"));
    Button1->setBounds(12, 124, 160, 30);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Ввод исходных данных"));
    Button2->setBounds(186, 124, 160, 30);
    Query1 = std::make_unique<kv::Query>(DM->database());

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
}

TForm54::~TForm54() = default;

void TForm54::Button1Click()
{
    close();
}

void TForm54::Button2Click()
{
    TDM& dm = *DM;
    TForm55& f = program().form55();
    FillingInput filling;

    // The object's climate row; a settlement the climate table does not hold is
    // reported and gives no climate factor, rather than another settlement's.
    const bool ownFo2 = locateObjectRow(*dm.fo2);
    const QString settlement = ownFo2 ? dm.fo2Klz->asString() : QString();
    const bool climate = locateSettlement(settlement);
    program().form57().forgetTypedClimate();

    if (CheckBox3->checked()) {
        f.Edit84->setText(QStringLiteral("65"));
        f.Edit85->setText(QStringLiteral("65"));
    }
    f.ComboBox5->setItemIndex(0);
    f.GroupBox2->setEnabled(CheckBox2->checked());
    f.GroupBox3->setEnabled(CheckBox3->checked());
    close();

    // The audited year as the object stores it: the leap year, the period, the months.
    f.showStoredHeating(QStringLiteral("fo9"));
    const bool ownFo9 = locateObjectRow(*dm.fo9);
    f.Button5Click();

    // Building types, and the object's own by its stored premises choice: the type the
    // microclimate step shows for it, found by its name, so a kind or type catalog of
    // another order shows the same type there and here. Choices that name no type show
    // the first.
    Query1->close();
    Query1->clearSql();
    Query1->addSql("select distinct tip");
    Query1->addSql("FROM \":ZBQ:ud.db\"");
    Query1->open();
    QStringList types;
    for (Query1->first(); !Query1->eof(); Query1->next())
        types << Query1->asString("tip");
    f.ComboBox6->setItems(types);
    const std::optional<QString> ownType =
        ownFo2 ? pot::storedBuildingType(dm.fo2Lst->asInteger(), dm.fo2Co1->asInteger(), dm.fo2Co2->asInteger())
               : std::nullopt;
    const int typeItem = ownType ? int(types.indexOf(*ownType)) : 0;

    const bool ownFo4 = locateObjectRow(*dm.fo4);
    const bool ownFo6 = locateObjectRow(*dm.fo6);
    using kv::Quantity;
    const double volume = ownFo6 ? storedNumber(dm.fo6Vol, QStringLiteral("Объем здания"), Quantity::Amount) : 0;
    const double ndn =
        ownFo4 ? storedNumber(dm.fo4Ndn, QStringLiteral("Кол-во дней отопит. периода"), Quantity::Amount) : 0;
    const double tv =
        ownFo4 ? storedNumber(dm.fo4Tvn, QStringLiteral("Расчетная тем-ра внутр. воздуха"), Quantity::Temperature)
               : 0;
    // The input window computes with this object's figures from now on, whatever an
    // earlier object's door or analysis left in it.
    TForm55::SystemFigures figures;
    figures.volume = volume;
    figures.seasonDays = ndn;
    figures.seasonWorkDays = kv::roundExt(vvo::workDays(ndn), 0);
    figures.seasonMeanTemp =
        ownFo4 ? storedNumber(dm.fo4Tsr, QStringLiteral("Средн. тем-ра за отопит. сезон"), Quantity::Temperature)
               : 0;
    figures.designTemp =
        ownFo9 ? storedNumber(dm.fo9Rtn, QStringLiteral("Расчетная тем-ра наруж. воздуха"), Quantity::Temperature)
               : 0;
    figures.designTempVent = -25.0;
    f.holdSystemFigures(figures);
    // The climate factor of the stored settlement is this window's own: the building
    // calculation of the same object takes the one of the settlement its first step
    // shows, which may be another.
    const double kf = climate ? dm.klrkf->asFloat() : 0.0;
    f.Label76->setCaption(climate ? dm.klrkf->asString() : QString());

    if (typeItem >= 0 && typeItem < f.ComboBox6->count())
        f.ComboBox6->setItemIndex(typeItem);
    const QString type = f.ComboBox6->text();
    const std::optional<double> q = typeValue(type, QStringLiteral("ot"), volume);
    const std::optional<double> qv = typeValue(type, QStringLiteral("vn"), volume);
    if (type.isEmpty())
        kv::messages().showMessage(QStringLiteral("Тип здания объекта не найден в таблице удельных характеристик\r"
                                                  "Расчетные нагрузки не определены"));
    else if (!q || !qv)
        kv::messages().showMessage(
            QStringLiteral("Для типа здания «%1» нет удельных характеристик по МДС 41-4.2000\rРасчетные нагрузки "
                           "не определены")
                .arg(type));
    if (!climate)
        kv::messages().showMessage(
            QStringLiteral("Населенный пункт «%1» не найден в таблице климатических данных\rРасчетная нагрузка "
                           "отопления не определена")
                .arg(settlement));

    // Heating start values from the norm, then the stored design load.
    if (q && climate) {
        f.Edit19->setText(kv::floatToStr(kv::roundExt3(*q * kf * volume * (tv - figures.designTemp) / 1000000)));
        f.Edit87->setText(kv::floatToStr(kv::roundExt3(*q * kf)));
    } else {
        f.Edit19->clear();
        f.Edit87->clear();
    }
    f.heatingLoadGiven = false; // the norm's characteristic, until a stored load
    if (locateObjectRow(*dm.fo0t)) {
        // The stored design load, and the characteristic that follows from it.
        f.show();
        f.Edit19->setFocus();
        f.showStoredHeating(QStringLiteral("fo0t"));
    }

    // Ventilation start values (no climate factor), then the stored ones.
    if (qv) {
        f.Edit62->setText(kv::floatToStr(kv::roundExt3(volume * *qv * (tv - figures.designTempVent) / 1000000)));
        f.Edit86->setText(kv::floatToStr(kv::roundExt3(*qv)));
    } else {
        f.Edit62->clear();
        f.Edit86->clear();
    }
    loadVentilation();
    loadHotWater();

    // The ventilation window starts from the building's volume and heating period;
    // for a stored object a value of 0 shows the stored field as it is (empty when
    // the field holds nothing). Its volume handler takes the volume and, while the
    // input window is filled, looks nothing up.
    TForm58& vent = program().form58();
    const auto put = [](kv::Edit* e, double value, const QString& stored) {
        e->setText(value == 0 ? stored : kv::floatToStr(value));
    };
    put(vent.Edit3, figures.volume, ownFo6 ? text(dm.fo6Vol) : QString());
    put(vent.Edit21, figures.seasonDays, ownFo4 ? text(dm.fo4Ndn) : QString());
    put(vent.Edit22, figures.seasonWorkDays,
        ownFo4 ? kv::floatToStr(kv::roundExt(vvo::workDays(dm.fo4Ndn->asFloat()), 0)) : QString());
    put(vent.Edit25, figures.seasonMeanTemp, ownFo4 ? text(dm.fo4Tsr) : QString());

    f.GroupBox2->setVisible(CheckBox2->checked());
    f.Label77->setVisible(!CheckBox2->checked());
    f.GroupBox3->setVisible(CheckBox3->checked());
    f.Label78->setVisible(!CheckBox3->checked());
    // What the window shows now is the object's own: only what is changed after this
    // is asked about on leaving.
    f.markSaved();
    f.show();
    // A hot-water window left open for the object shows the scheme shown here now.
    program().form59().followInputScheme();
}

void TForm54::loadVentilation()
{
    TDM& dm = *DM;
    TForm55& f = program().form55();
    // An object without stored values shows the window's defaults, never the values
    // of the object opened before it.
    f.Edit89->setText(QStringLiteral("0"));
    f.Edit90->setText(QStringLiteral("0"));
    f.RadioButton5->setChecked(true);
    f.RadioButton7->setChecked(true);
    f.Edit64->setText(QStringLiteral("0"));
    f.Edit65->setText(QStringLiteral("0"));
    // The capacities are kept in the ventilation calculation's row, which its own
    // "Сохранить" writes: they come back with it, whether or not this window's
    // ventilation values were ever saved.
    if (locateObjectRow(*dm.fo0v)) {
        f.showStored(*f.Edit89, text(dm.fo0vQv));
        f.showStored(*f.Edit90, text(dm.fo0vQt));
    }
    if (!locateObjectRow(*dm.fo0vm))
        return;
    f.showStored(*f.Edit62, text(dm.fo0vmQm));
    f.showStored(*f.Edit86, text(dm.fo0vmUd));
    if (dm.fo0vmN2->asInteger() == 0) {
        f.RadioButton7->setChecked(true);
        f.showStored(*f.Edit64, text(dm.fo0vmQf));
    } else {
        f.RadioButton8->setChecked(true);
        if (dm.fo0vmN3->asInteger() == 0)
            f.RadioButton5->setChecked(true);
        else if (dm.fo0vmN3->asInteger() == 1)
            f.RadioButton6->setChecked(true);
        f.showStored(*f.Edit65, text(dm.fo0vmQf));
    }
}

void TForm54::loadHotWater()
{
    TDM& dm = *DM;
    TForm55& f = program().form55();
    // The defaults first, whether or not the system is analysed: an object without a
    // stored row never shows (nor stores, nor hands on) the last object's use, unit,
    // panel or temperatures. The unit and the panel before the values, so that each
    // zero converts as typed.
    f.RadioButton1->setChecked(true);
    f.CheckBox2->setChecked(false);
    f.Edit84->setText(QStringLiteral("65"));
    f.Edit85->setText(QStringLiteral("65"));
    for (auto* fields : {&f.yearGcal, &f.yearTonnes})
        for (kv::Edit* e : *fields)
            e->setText(QStringLiteral("0"));
    for (auto* fields : {&f.seasonGcal, &f.seasonTonnes})
        for (kv::Edit* e : *fields)
            e->setText(QStringLiteral("0"));
    f.Edit88->setText(QStringLiteral("0"));
    f.Edit63->setText(QStringLiteral("0"));
    kv::Table& fo0g = *dm.fo0g;
    if (!locateObjectRow(fo0g))
        return;
    f.showStored(*f.Edit63, text(dm.fo0gRm));
    f.showStored(*f.Edit88, text(dm.fo0gSn));
    f.ComboBox5->setItemIndex(dm.fo0gS->asInteger() == 1 ? 1 : 0);
    const bool tonnes = dm.fo0gN->asInteger() == 1;
    (tonnes ? f.RadioButton2 : f.RadioButton1)->setChecked(true);
    f.showStored(*f.Edit84, text(dm.fo0gFt));
    f.showStored(*f.Edit85, text(dm.fo0gNt));
    const bool year = dm.fo0gG->asInteger() != 0;
    f.CheckBox2->setChecked(year);
    if (year) {
        const auto& fields = tonnes ? f.yearTonnes : f.yearGcal;
        for (int i = 0; i < 12; ++i)
            f.showStored(*fields[i], fo0g.field(QStringLiteral("G%1").arg(i + 1)).asString());
    } else {
        const auto& fields = tonnes ? f.seasonTonnes : f.seasonGcal;
        for (int i = 0; i < 9; ++i)
            f.showStored(*fields[i], fo0g.field(QStringLiteral("P%1").arg(i + 1)).asString());
    }
}

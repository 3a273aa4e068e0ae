#pragma once
// Step 0 of the building calculation, "Выбор параметров микроклимата": the kind of
// premises and building, the norms of the microclimate with the proposed design
// values, the settlement with its climate, and the operating conditions А/Б of the
// envelope.
#include "envelope/pot_calc.h"
#include "platform/db/db.h"
#include "platform/ui/calculated.h"
#include "platform/ui/datacontrols.h"
#include "platform/ui/ui.h"

#include <memory>
#include <optional>

namespace wizard {
class StoredCopy;
}

class TForm2 : public kv::Form {
public:
    TForm2();
    ~TForm2() override;

    kv::Label* Label1; // title
    kv::ListBox* ListBox1;   // premises kind
    kv::ComboBox* ComboBox1; // building kind or work category
    kv::ComboBox* ComboBox2; // building type, room kind of a public building
    kv::Label* Label19;      // "назад"

    kv::GroupBox* GroupBox1; // "Оптимальные и допустимые величины показателей микроклимата"
    kv::Label* Label3;  // "Оптимальная температура воздуха помещений"
    kv::Label* Label4;  // "Допустимая температура воздуха помещений:"
    kv::Label* Label5;  // "верхняя граница"
    kv::Label* Label6;  // "нижняя граница"
    kv::Label* Label7;  // "Относительная влажность:"
    kv::Label* Label8;  // "оптимальная"
    kv::Label* Label9;  // "допустимая"
    kv::Label* Label10; // "Скорость движения воздуха:"
    kv::Label* Label11; // "оптимальная"
    kv::Label* Label2;  // "допустимая"
    kv::Label* Label12; // optimal temperature
    kv::Label* Label13; // upper permissible temperature
    kv::Label* Label14; // lower permissible temperature
    kv::Label* Label15; // optimal humidity
    kv::Label* Label16; // permissible humidity
    kv::Label* Label17; // optimal air speed
    kv::Label* Label18; // permissible air speed
    kv::Label* Label25; // red caption: norm variant or room category
    kv::Label* Label26; // description of the category

    kv::GroupBox* GroupBox2; // "Определение расчетных параметров микроклимата"
    kv::Label* Label20;
    kv::Label* Label21;
    kv::Label* Label22;
    kv::Edit* Edit1; // design indoor temperature, °C
    kv::Edit* Edit2; // relative humidity, %
    kv::Edit* Edit3; // air speed, m/s

    kv::DataGrid* DBGrid1; // settlements
    kv::Label* Label27;    // "Выбрать город"
    kv::Edit* Edit4;       // chosen settlement
    kv::Label* Label24;    // operating conditions

    kv::Button* Button4; // "Далее"
    kv::Button* Button2; // "Выход"
    kv::Button* Button3; // hidden: norms of a residential or public kind
    kv::Button* Button6; // hidden "Сохр др.": state copy

    std::unique_ptr<kv::Query> Query1;

    // 1 after "Производственные помещения" was chosen, 0 after the other kind.
    int industrialPremises = 0;

    void ListBox1Click();
    void Label19Click();
    void ComboBox1Change();
    void Button3Click();
    void ComboBox2Change();
    void Label25Click();
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void DBGrid1CellClick();
    void DBGrid1ColumnMoved();
    void DBGrid1MouseMove();
    void Button4Click(); // "Далее"
    void Button2Click(); // "Выход"
    void Button6Click(); // state copy

    // "Далее"; false when it refused (a design value is missing).
    bool nextStep();

    // The main window's building calculation: replays the stored choices of the
    // current object's fo2 row and its design values and settlement. An object
    // without a row of its own starts from the premises-kind list.
    void loadFromObject();

    // The building type whose group the normative resistances take: the chosen
    // type; without one, the first of the list shown; for the kinds that show no
    // type list, the type the kind stands for.
    QString chosenBuildingType();

    // The climate of the settlement the window shows (Edit4), read from the catalog
    // itself: the catalog table is shared, and another window (the systems analysis)
    // moves its current row to the settlement it works on. The row chosen for the
    // name in the grid or found by the name; with no settlement shown, the row the
    // grid stands on. Nothing when the catalog holds no such settlement.
    std::optional<pot::SettlementClimate> settlementClimate() const;

    static const QString kMissingParameters;

    // Whether the settlement shown is the object's stored one, as it was loaded: the
    // climate the steps after this one take from it is a copy of what the object
    // stores, not the chain's own choice.
    bool settlementIsCopy() const;
    // The user chose here a settlement other than the one stored for the object: its
    // climate is the chain's own. A settlement only pointed at again is none.
    bool otherSettlementChosen() const;
    // Whether the indoor temperature shown is the object's stored one (as loaded, or as
    // another window stored it since), not one the user typed or chose here.
    bool indoorTempIsCopy() const;

    // What "Далее" handed on (the design values and the settlement's climate): the
    // steps after this one read them and depend on this record.
    const kv::CalculationRecord& calculation() const { return rec_; }

private:
    kv::CalculationRecord rec_{*this, QStringLiteral("Выбор параметров микроклимата"), QStringLiteral("Далее")};
    void fillList(kv::ComboBox& combo, const QString& select, const QString& from, const QString& tail);
    void showNorms(const QStringList& norms);
    // No public room type to take norms from (none chosen, or one the program holds no
    // norms for): no norms shown and no type number handed to the normative consumption,
    // rather than those of the type or kind the step showed before, for this object or
    // another.
    void showNoRoomNorms();
    void setNormsVisible(bool on);
    void setDesignVisible(bool on);
    void copySettlementName();
    // Puts kl on the settlement named in Edit4; false (with a message) when the
    // table has none of that name.
    bool locateSettlement();
    void determineOperatingConditions();
    // The building kind chosen (0 nurseries, 1 and 2 residential, 3 public: pot_calc),
    // found by its name, wherever the catalog's list puts it; -1 for production premises,
    // for no kind chosen, and for a kind the program holds no norms for.
    int chosenKind() const;
    // A public building type the program holds no room norms for: none shown, said to
    // the user who chose it.
    void showUnknownPublicType(const QString& type);
    // Residential kinds 1 and 2: the norm variant the settlement kl stands on calls
    // for, taken as the caption's own click takes it (while an object is loaded, its
    // stored design temperature stays).
    void takeSettlementVariant();
    // The other norm variant of the kind (caption and norms), and its design
    // temperature unless a stored one stands.
    void switchNormVariant(bool proposeTemperature);
    bool loadingObject_ = false;
    // Edit1 shows the design temperature the norm variant shown proposes, as the kind
    // or the settlement chosen in this walk gave it: another settlement's variant
    // proposes its own. Not so for the stored temperature, a room's, one chosen by the
    // caption's click, or a production category's.
    bool temperatureOfVariant_ = false;
    // Set while the stored settlement is followed: its variant proposes its design
    // temperature (shown quietly, as what the step now hands on).
    bool followProposes_ = false;
    // The catalog row the settlement shown was chosen or found on (its rowid; 0 for
    // none): of two settlements of one name, the one chosen stays.
    long long settlementRowId_ = 0;
    // Back to the state the window opens in, without running any handler.
    void resetToStart();
    // Walked past for its object, or open with something typed here: the settlement and
    // the indoor temperature another window stored since, each shown and handed on in
    // place of the copy of the row it showed.
    void followStoredRow();
    // The settlement named, shown as the object's load shows its stored one: the grid
    // put on it by name, its operating conditions and norm variant taken, the design
    // temperature left as it stands unless `proposeTemperature` (the variant's own then).
    void showStoredSettlement(const QString& settlement, bool proposeTemperature = false);
    // The catalog row of the settlement shown (Edit4), as settlementClimate() reads it;
    // 0 for none.
    long long shownSettlementRowId() const;
    // Puts the query on the catalog row of the settlement Edit4 names (not empty).
    void selectShownSettlement(kv::Query& q) const;
    // What "Далее" hands on of the settlement's climate.
    static void handOnClimate(const pot::SettlementClimate& climate);
    // The settlement and the indoor temperature as loaded from the object's row: the
    // heating analysis stores them as well.
    std::unique_ptr<wizard::StoredCopy> settlementCopy_;
    std::unique_ptr<wizard::StoredCopy> indoorCopy_;
};

namespace pot {

// The building type the object's stored premises choices (fo2 Lst, Co1, Co2) name in the
// catalogs as they stand: the kind found by its name in the kind list this step shows
// (not by its position in the shipped one), and the type as this step shows it from
// that kind's list (typeOfChoice). nullopt where the choices name none.
std::optional<QString> storedBuildingType(int lst, int co1, int co2);

} // namespace pot

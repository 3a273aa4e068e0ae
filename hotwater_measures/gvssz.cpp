/*
 * Runs the cost sheet of the sensor-mixer measure and keeps the program's mixerCostSheet in step
 * with it. Each actual-price or quantity field writes its own row of the sheet as it changes.
 * showTotal then shows the sheet's total in the read-only ИТОГО field and records the calculation,
 * but only while every price and quantity field holds a number. The record also watches the mixer
 * chosen in the mixer window, and an outdated record empties the total. Row captions reach the
 * sheet only when Выход is pressed with a tariff given.
 */
#include "hotwater_measures/gvssz.h"

#include "app/program.h"
#include "hotwater_measures/gvss.h"

#include "data/globals.h"
#include "platform/text/numtext.h"

namespace {

// Caption of the installation row, used both on the window and as the sixth caption stored for the
// report, since no field holds it.
const QString kInstallation = QStringLiteral("Строительно-монтажные работы");

// Labels wrap their text; headers use the 30-pixel default height, the row captions pass 20.
kv::Label* addLabel(kv::Place place, const QString& name, const QString& text, int x, int y, int width,
                    int height = 30)
{
    auto* l = new kv::Label(place, name, text);
    l->setBounds(x, y, width, height);
    l->setWordWrap(true);
    return l;
}

// Edits are 22 pixels high; the 96-pixel default suits the price and quantity columns, and the
// other equipment's name is widened to 420.
kv::Edit* addEdit(kv::Place place, const QString& name, const QString& text, int x, int y, int width = 96)
{
    auto* e = new kv::Edit(place, name, text);
    e->setBounds(x, y, width, 22);
    return e;
}

} // namespace

TForm88::TForm88()
    : kv::Form("Form88"), rec_(*this, TForm87::kCaption, QStringLiteral("Расчет затрат"))
{
    setCaption(QStringLiteral("Расчет затрат по установке сенсорных смесителей"));
    setCentered(true);

    auto* costs = new kv::GroupBox(this, "GroupBox1", QStringLiteral("Капитальные затраты"));
    costs->setBounds(10, 8, 760, 400);
    // Column x positions for the name, estimated price, actual price and quantity; every row
    // places its fields in these columns.
    const int xName = 10, xRef = 440, xActual = 546, xQty = 652;
    addLabel(costs, "Label30", QStringLiteral("Ориентир. цена, руб."), xRef, 18, 100);
    addLabel(costs, "Label31", QStringLiteral("Фактическая цена, руб."), xActual, 18, 100);
    addLabel(costs, "Label32", QStringLiteral("Кол-во, шт."), xQty, 18, 96);

    int y = 54;
    addLabel(costs, "Label1", QStringLiteral("Смеситель"), xName, y, 180, 20);
    Label3 = addLabel(costs, "Label3", QString(), xName, y + 18, 420, 20);
    Edit1 = addEdit(costs, "Edit1", QString(), xRef, y + 10);
    Edit19 = addEdit(costs, "Edit19", QStringLiteral("0"), xActual, y + 10);
    Edit3 = addEdit(costs, "Edit3", QStringLiteral("1"), xQty, y + 10);

    y += 48;
    addLabel(costs, "Label5", QStringLiteral("Пульт дистанционного управления"), xName, y, 420, 20);
    Label7 = addLabel(costs, "Label7", QString(), xName, y + 18, 420, 20);
    Edit6 = addEdit(costs, "Edit6", QString(), xRef, y + 10);
    Edit12 = addEdit(costs, "Edit12", QStringLiteral("0"), xActual, y + 10);
    Edit15 = addEdit(costs, "Edit15", QStringLiteral("1"), xQty, y + 10);

    y += 48;
    addLabel(costs, "Label9", QStringLiteral("Термостатический смеситель или терморегулятор"), xName, y, 420, 20);
    ComboBox1 = new kv::ComboBox(costs, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(xName, y + 20, 420, 22);
    Edit14 = addEdit(costs, "Edit14", QString(), xRef, y + 10);
    Edit27 = addEdit(costs, "Edit27", QStringLiteral("0"), xActual, y + 10);
    Edit30 = addEdit(costs, "Edit30", QStringLiteral("1"), xQty, y + 10);

    y += 56;
    addLabel(costs, "Label11", QStringLiteral("Источник питания"), xName, y, 420, 20);
    ComboBox2 = new kv::ComboBox(costs, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(xName, y + 20, 420, 22);
    Edit20 = addEdit(costs, "Edit20", QString(), xRef, y + 10);
    Edit21 = addEdit(costs, "Edit21", QStringLiteral("0"), xActual, y + 10);
    Edit31 = addEdit(costs, "Edit31", QStringLiteral("1"), xQty, y + 10);

    y += 56;
    addLabel(costs, "Label13", QStringLiteral("Другое оборудование"), xName, y, 420, 20);
    // Other equipment has a typed name instead of a catalog list, and neither it nor the
    // installation row has a quantity field.
    Edit2 = addEdit(costs, "Edit2", QString(), xName, y + 20, 420);
    Edit16 = addEdit(costs, "Edit16", QStringLiteral("0"), xActual, y + 10);

    y += 52;
    addLabel(costs, "Label15", kInstallation, xName, y + 10, 420, 20);
    Edit18 = addEdit(costs, "Edit18", QStringLiteral("0"), xActual, y + 10);

    y += 40;
    addLabel(costs, "Label17", QStringLiteral("ИТОГО"), xRef, y + 12, 100, 20);
    Edit25 = addEdit(costs, "Edit25", QStringLiteral("0"), xActual, y + 10);

    // Estimated prices come from the catalog and the total from the sheet, so these five only
    // display; actual prices, quantities, the other equipment's name and the tariff are what the
    // user types.
    for (kv::Edit* e : {Edit1, Edit6, Edit14, Edit20, Edit25})
        e->setReadOnly(true);

    addLabel(this, "Label33", QStringLiteral("Тариф на тепловую энергию, руб./Гкал"), 20, 422, 300, 20);
    Edit32 = addEdit(this, "Edit32", QStringLiteral("0"), 330, 420);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(650, 416, 120, 30);
    setDefaultButton(Button1);

    // Hidden lists kept parallel to ComboBox1 and ComboBox2: item i of each holds the estimated
    // price of item i of the visible list, read by ComboBox1Change and ComboBox2Change.
    ComboBox3 = new kv::ComboBox(this, "ComboBox3", kv::ComboStyle::DropDownList);
    ComboBox3->hide();
    ComboBox4 = new kv::ComboBox(this, "ComboBox4", kv::ComboStyle::DropDownList);
    ComboBox4->hide();
    setClientSize(780, 460);

    // Prices and quantities are whole numbers; Enter goes round each column.
    const std::array<kv::Edit*, 6> prices = priceFields();
    const std::array<kv::Edit*, 4> quantities = quantityFields();
    // Price field i writes row i of the sheet; priceFields lists them in row order (mixer, remote
    // control, thermostatic, power source, other, installation), the same order storeCaptions
    // uses. For example, the installation field is index 5, and Enter from it wraps to (5 + 1) % 6
    // = 0, the mixer's price.
    for (int i = 0; i < 6; ++i) {
        kv::installNumericFilter(*prices[i], kv::integerKeys(prices[(i + 1) % 6]));
        kv::Edit* e = prices[i];
        e->OnChange = [this, i, e] { priceChanged(i, *e); };
    }
    // Only the first four rows have a quantity field, so quantity field i writes the quantity of
    // row i for i from 0 to 3.
    for (int i = 0; i < 4; ++i) {
        kv::installNumericFilter(*quantities[i], kv::integerKeys(quantities[(i + 1) % 4]));
        kv::Edit* e = quantities[i];
        e->OnChange = [this, i, e] { quantityChanged(i, *e); };
    }
    // The tariff accepts decimals, unlike the whole-number prices, and Enter moves from it to the
    // mixer's actual price.
    kv::installNumericFilter(*Edit32, kv::decimalKeys(Edit19));

    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    Button1->OnClick = [this] { Button1Click(); };

    for (kv::Edit* e : prices)
        rec_.watch(*e, QStringLiteral("Фактическая цена, руб."));
    for (kv::Edit* e : quantities)
        rec_.watch(*e, QStringLiteral("Кол-во, шт."));
    // The chosen mixer's number is watched as text, so picking another mixer outdates the total.
    rec_.watch(QStringLiteral("Смеситель"), [] { return QString::number(program().form87().chosenMixer); });
    // An outdated total is emptied, so no total stays shown for inputs it was not computed from.
    rec_.onOutdated([this] { Edit25->clear(); });
}

std::array<kv::Edit*, 6> TForm88::priceFields() const { return {Edit19, Edit12, Edit27, Edit21, Edit16, Edit18}; }

std::array<kv::Edit*, 4> TForm88::quantityFields() const { return {Edit3, Edit15, Edit30, Edit31}; }

// Shows and records the total only when all ten price and quantity fields hold text that
// storedFloat accepts; this check is needed because an empty field leaves the sheet's former
// figure in place.
void TForm88::showTotal()
{
    // A field emptied or refused kept its former figure in the sheet: the total is
    // not the fields' then, and is not shown.
    bool read = true;
    for (const kv::Edit* e : priceFields())
        read = read && !e->text().isEmpty() && kv::storedFloat(e->text(), kv::Quantity::Amount);
    for (const kv::Edit* e : quantityFields())
        read = read && !e->text().isEmpty() && kv::storedFloat(e->text(), kv::Quantity::Amount);
    if (!read) {
        Edit25->clear();
        return;
    }
    // The shown total is the sheet's own, which by the check above matches the fields; recording
    // marks it current for the mixer window's report.
    Edit25->setText(kv::floatToStr(pv().mixerCostSheet.total()));
    rec_.record();
}

void TForm88::priceChanged(int row, const kv::Edit& field)
{
    if (field.text().isEmpty())
        return;
    // row is the field's place in priceFields, for example 3 for Edit21, the power source's actual
    // price.
    pv().mixerCostSheet.prices[std::size_t(row)] =
        kv::inputToFloat(QStringLiteral("Фактическая цена, руб."), field.text(), kv::Quantity::Amount);
    showTotal();
}

void TForm88::quantityChanged(int row, const kv::Edit& field)
{
    if (field.text().isEmpty())
        return;
    pv().mixerCostSheet.quantities[std::size_t(row)] =
        kv::inputToFloat(QStringLiteral("Кол-во, шт."), field.text(), kv::Quantity::Amount);
    showTotal();
}

void TForm88::ComboBox1Change()
{
    // Moves the hidden price list to the same index as the visible one, so that Edit14 shows the
    // estimated price of the item just picked.
    ComboBox3->setItemIndex(ComboBox1->itemIndex());
    Edit14->setText(ComboBox3->text());
}

void TForm88::ComboBox2Change()
{
    ComboBox4->setItemIndex(ComboBox2->itemIndex());
    Edit20->setText(ComboBox4->text());
}

void TForm88::storeCaptions()
{
    // Index i matches priceFields()[i]; the report walks captions, quantities and prices by the
    // same index.
    std::vector<QString>& c = pv().mixerCostSheet.captions;
    c[0] = Label3->caption();
    c[1] = Label7->caption();
    c[2] = ComboBox1->text();
    c[3] = ComboBox2->text();
    c[4] = Edit2->text();
    c[5] = kInstallation;
}

void TForm88::Button1Click()
{
    // Leaving needs a tariff. Captions are stored only on this path, so a window closed any other
    // way keeps the sheet's former captions.
    if (!tariffGiven(Edit32->text())) {
        kv::messages().showMessage(QStringLiteral("Укажите тариф"));
        return;
    }
    storeCaptions();
    close();
}

/*
 * Builds the VAV equipment sheet from a fixed table of fifteen rows, each with an actual price and
 * a quantity field, and for the first fourteen a caption and a read-only reference price. A change
 * to a field writes into the program-wide vavCostSheet by row; showTotal then puts the sheet's
 * total in Edit43 and records it in rec_. The measure window's equipment selection and every price
 * and quantity field can outdate that record. The two regulator rows work differently: a typed
 * count looks up the catalog regulator for the resulting flow per regulator and sets its reference
 * price. Captions reach the sheet only when the window closes through its exit button.
 */
#include "ventilation/vavob.h"

#include "app/program.h"
#include "ventilation/vav.h"

#include "data/dm.h"
#include "data/globals.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "ventilation/vav_calc.h"

#include <QColor>
#include <algorithm>
#include <vector>

namespace {

// One row's widget names and start texts; referencePrice is the text the read-only reference field
// starts with, empty for the two regulator rows whose price comes from the catalog.
struct RowDef {
    const char* label;
    const char* caption;
    const char* reference; // nullptr: no reference price
    const char* referencePrice;
    const char* actual;
    const char* quantity;
    bool tall; // a caption of two lines
};

// Rows 0 … 4 main equipment, 5 … 13 additional equipment, 14 other equipment.
const RowDef kRowDefs[TForm71::kRows] = {
    {"Label1", "Контроллер VAV-системы ", "Edit1", "20000", "Edit6", "Edit11", false},
    {"Label2", "Дифференциальный регулятор и датчик перепада давления ", "Edit2", "20000", "Edit7", "Edit12", false},
    {"Label8", "Панель управления (в комплекте монтаж. бокс и кабель для подключения к ПУ)", "Edit3", "25000", "Edit8",
     "Edit13", false},
    {"Label3", "Регулятор переменного расхода (на приточную систему) ", "Edit4", "", "Edit9", "Edit14", false},
    {"Label4", "Регулятор переменного расхода (на вытяжную систему) ", "Edit5", "", "Edit10", "Edit15", false},
    {"Label10",
     "Модуль для подключения дифференциального регулятора и датчика перепада давления с питанием 24В и "
     "потребляемой мощностью 1,2 Вт ",
     "Edit16", "5000", "Edit25", "Edit34", true},
    {"Label11", "Датчик скорости воздушного потока (позволяет определять расход воздуха) ", "Edit17", "7500", "Edit26",
     "Edit35", false},
    {"Label14", "Блок питания, 24В, 45 Вт ", "Edit18", "2000", "Edit27", "Edit36", false},
    {"Label12", "Датчик температуры ", "Edit19", "800", "Edit28", "Edit37", false},
    {"Label13", "Датчики движения", "Edit20", "3000", "Edit29", "Edit38", false},
    {"Label16", "Датчик присутствия ", "Edit21", "6500", "Edit30", "Edit39", false},
    {"Label17", "Датчики СО2 ", "Edit22", "17000", "Edit31", "Edit40", false},
    {"Label18", "Реле времени", "Edit23", "1500", "Edit32", "Edit41", false},
    {"Label19",
     "Ручные регуляторы для изменения расхода воздуха. Регулятор (задатчик) для управления положением заслонки "
     "клапана регулятора",
     "Edit24", "1000", "Edit33", "Edit42", true},
    {nullptr, nullptr, nullptr, nullptr, "Edit44", "Edit45", false},
};

// Places a word-wrapped label at the given position and size and returns it for further styling.
kv::Label* addLabel(kv::Place place, const QString& name, const QString& text, int x, int y, int width, int height)
{
    auto* l = new kv::Label(place, name, text);
    l->setBounds(x, y, width, height);
    l->setWordWrap(true);
    return l;
}

// Column positions shared by the column headings, every row and the total line below them.
constexpr int kCaptionX = 12;
constexpr int kCaptionWidth = 520;
constexpr int kReferenceX = 540;
constexpr int kActualX = 640;
constexpr int kQuantityX = 740;

} // namespace

TForm71::TForm71()
    : kv::Form("Form71"),
      rec_(*this, QStringLiteral("Выбор основного и дополнительного оборудования для VAV системы"),
           QStringLiteral("расчет"))
{
    setCaption(rec_.window());
    setCentered(true);

    Label5 = addLabel(this, QStringLiteral("Label5"), QStringLiteral("Ориентир. цена, руб."), kReferenceX, 6, 92, 34);
    Label5->setFontColor(QColor(0, 0, 160)); // a heading that answers a click
    Label6 = addLabel(this, QStringLiteral("Label6"), QStringLiteral("Факт. цена, руб."), kActualX, 6, 92, 34);
    Label7 = addLabel(this, QStringLiteral("Label7"), QStringLiteral("Кол-во штук"), kQuantityX, 6, 64, 34);

    // y is the top of the next line to place; headings and rows advance it, and the totals, the
    // buttons and the window height are all placed from its final value.
    int y = 40;
    auto heading = [&](const QString& name, const QString& text) {
        auto* l = addLabel(this, name, text, kCaptionX, y, kCaptionWidth, 22);
        l->setBold(true);
        y += 26;
        return l;
    };
    heading(QStringLiteral("Label50"), QStringLiteral("Основное оборудование"));
    for (int row = 0; row < kRows; ++row) {
        const RowDef& d = kRowDefs[row];
        // The additional-equipment heading goes before row 5, and the other-equipment heading
        // before row 14.
        if (row == 5)
            heading(QStringLiteral("Label51"), QStringLiteral("Дополнительное оборудование"));
        // Row 14 has no fixed caption or reference price: its heading and the free name field
        // Edit46 take their place. captions_[14] and references_[14] are therefore not set here,
        // and rowCaption and Label5Click keep away from index 14.
        if (row == 14) {
            Label20 = heading(QStringLiteral("Label20"), QStringLiteral("Другое оборудование"));
            Edit46 = new kv::Edit(this, "Edit46");
            Edit46->setBounds(kCaptionX, y + 4, kCaptionWidth - 8, 22);
        } else {
            captions_[std::size_t(row)] = addLabel(this, QString::fromLatin1(d.label), QString::fromUtf8(d.caption),
                                                   kCaptionX, y, kCaptionWidth, d.tall ? 40 : 30);
            auto* ref = new kv::Edit(this, QString::fromLatin1(d.reference), QString::fromLatin1(d.referencePrice));
            ref->setBounds(kReferenceX, y + 4, 92, 22);
            ref->setReadOnly(true);
            references_[std::size_t(row)] = ref;
        }
        // Every row starts with a price of 0 and a quantity of 1, so fieldsRead holds before
        // anything is typed.
        prices_[std::size_t(row)] = new kv::Edit(this, QString::fromLatin1(d.actual), QStringLiteral("0"));
        prices_[std::size_t(row)]->setBounds(kActualX, y + 4, 92, 22);
        quantities_[std::size_t(row)] = new kv::Edit(this, QString::fromLatin1(d.quantity), QStringLiteral("1"));
        quantities_[std::size_t(row)]->setBounds(kQuantityX, y + 4, 64, 22);
        y += d.tall ? 44 : 30;
    }
    Label21 = addLabel(this, QStringLiteral("Label21"), QStringLiteral("Итого"), kReferenceX, y + 8, 92, 22);
    Label21->setBold(true);
    Edit43 = new kv::Edit(this, "Edit43", QStringLiteral("0"));
    Edit43->setBounds(kActualX, y + 8, 92, 22);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("расчет"));
    Button2->setBounds(kQuantityX, y + 6, 64, 26);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(kQuantityX - 56, y + 44, 120, 30);
    setClientSize(kQuantityX + 76, y + 86);

    Label1 = captions_[0];
    Label2 = captions_[1];
    Label8 = captions_[2];
    Label3 = captions_[3];
    Label4 = captions_[4];
    Label10 = captions_[5];
    Label11 = captions_[6];
    Label14 = captions_[7];
    Label12 = captions_[8];
    Label13 = captions_[9];
    Label16 = captions_[10];
    Label17 = captions_[11];
    Label18 = captions_[12];
    Label19 = captions_[13];
    Edit1 = references_[0];
    Edit2 = references_[1];
    Edit3 = references_[2];
    Edit4 = references_[3];
    Edit5 = references_[4];
    Edit16 = references_[5];
    Edit17 = references_[6];
    Edit18 = references_[7];
    Edit19 = references_[8];
    Edit20 = references_[9];
    Edit21 = references_[10];
    Edit22 = references_[11];
    Edit23 = references_[12];
    Edit24 = references_[13];
    Edit6 = prices_[0];
    Edit7 = prices_[1];
    Edit8 = prices_[2];
    Edit9 = prices_[3];
    Edit10 = prices_[4];
    Edit25 = prices_[5];
    Edit26 = prices_[6];
    Edit27 = prices_[7];
    Edit28 = prices_[8];
    Edit29 = prices_[9];
    Edit30 = prices_[10];
    Edit31 = prices_[11];
    Edit32 = prices_[12];
    Edit33 = prices_[13];
    Edit44 = prices_[14];
    Edit11 = quantities_[0];
    Edit12 = quantities_[1];
    Edit13 = quantities_[2];
    Edit14 = quantities_[3];
    Edit15 = quantities_[4];
    Edit34 = quantities_[5];
    Edit35 = quantities_[6];
    Edit36 = quantities_[7];
    Edit37 = quantities_[8];
    Edit38 = quantities_[9];
    Edit39 = quantities_[10];
    Edit40 = quantities_[11];
    Edit41 = quantities_[12];
    Edit42 = quantities_[13];
    Edit45 = quantities_[14];
    // The other equipment's row has the user's name field, not a label, beside it.
    Edit44->setInputCaption(Label20->caption());
    Edit45->setInputCaption(Label20->caption());

    // Enter walks the prices down the sheet, then the quantities, then back to the top;
    // the exhaust row's fields lead on like the supply row's.
    for (int row = 0; row < kRows; ++row) {
        // Traced through, the price fields lead 0, 1, 2, 3, 5, …, 14 and then to the first
        // quantity; the quantities lead the same way and then back to the first price. Row 3 skips
        // row 4, and row 4, reachable only by clicking into it, leads on to row 5 just as row 3
        // does.
        kv::Edit* nextPrice = row == 14 ? Edit11 : prices_[std::size_t(row == 3 ? 5 : row + 1)];
        kv::Edit* nextQuantity = row == 14 ? Edit6 : quantities_[std::size_t(row == 3 ? 5 : row + 1)];
        if (row == 4) {
            nextPrice = Edit25;
            nextQuantity = Edit34;
        }
        kv::installNumericFilter(*prices_[std::size_t(row)], kv::integerKeys(nextPrice));
        kv::installNumericFilter(*quantities_[std::size_t(row)], kv::integerKeys(nextQuantity));
    }

    // Rows 1 to 14 each update only their own price, while row 0 rereads every price. The
    // quantities of regulator rows 3 and 4 go through the catalog lookup; every other quantity
    // goes through quantityChanged.
    for (int row = 1; row < kRows; ++row)
        prices_[std::size_t(row)]->OnChange = [this, row] { priceChanged(row); };
    Edit6->OnChange = [this] { Edit6Change(); };
    for (int row = 0; row < kRows; ++row)
        if (row != 3 && row != 4)
            quantities_[std::size_t(row)]->OnChange = [this, row] { quantityChanged(row); };
    Edit14->OnChange = [this] { Edit14Change(); };
    Edit15->OnChange = [this] { Edit15Change(); };
    Label5->OnClick = [this] { Label5Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button1->OnClick = [this] { Button1Click(); };

    // The regulator rows come from the measure window's selection.
    rec_.dependsOn(program().form70().equipmentSelection());
    // Each watch takes its name from rowCaption as it stands now, so the other-equipment row is
    // named by its heading while Edit46 is still empty.
    for (int row = 0; row < kRows; ++row) {
        rec_.watch(*prices_[std::size_t(row)], QStringLiteral("Фактическая цена, руб. (%1)").arg(rowCaption(row)));
        rec_.watch(*quantities_[std::size_t(row)], QStringLiteral("Кол-во штук (%1)").arg(rowCaption(row)));
    }
    rec_.onOutdated([this] { Edit43->clear(); });
}

void TForm71::showTotal()
{
    // A field emptied or refused kept its former figure in the sheet: the total is
    // not the fields' then, and is not shown.
    if (!fieldsRead()) {
        Edit43->clear();
        return;
    }
    // The total comes from the sheet, not from the field texts; it matches them only because
    // fieldsRead has just checked every field.
    Edit43->setText(kv::floatToStr(pv().vavCostSheet.total()));
    rec_.record();
}

// Every price must be text that storedFloat accepts as an amount, and every quantity a whole
// number of at least 0.
bool TForm71::fieldsRead() const
{
    for (const kv::Edit* e : prices_)
        if (e->text().isEmpty() || !kv::storedFloat(e->text(), kv::Quantity::Amount))
            return false;
    for (const kv::Edit* e : quantities_) {
        int n = 0;
        if (!kv::tryStrToInt(e->text(), n) || n < 0)
            return false;
    }
    return true;
}

// Updates one row's price in the sheet. An empty field returns first and leaves the sheet's former
// price in place, which fieldsRead then catches by hiding the total.
void TForm71::priceChanged(int row)
{
    const kv::Edit& e = *prices_[std::size_t(row)];
    if (e.text().isEmpty())
        return;
    pv().vavCostSheet.prices[std::size_t(row)] = kv::inputToFloat(rowCaption(row), e.text(), kv::Quantity::Amount);
    showTotal();
}

// The caption that a row's messages and watches use: its label for rows 0 to 13.
QString TForm71::rowCaption(int row) const
{
    if (row < 14)
        return captions_[std::size_t(row)]->caption();
    // The other equipment is named by the user: the message quotes at most the start.
    return Edit46->text().isEmpty() ? Label20->caption() : kv::quoteInput(Edit46->text());
}

// Does nothing while any price field is empty; otherwise it rewrites every price of the sheet, not
// just row 0.
void TForm71::Edit6Change()
{
    for (const kv::Edit* e : prices_)
        if (e->text().isEmpty())
            return;
    // Every price is read and checked before the sheet changes.
    std::vector<double> prices(kRows);
    for (int row = 0; row < kRows; ++row)
        prices[std::size_t(row)] =
            kv::inputToFloat(rowCaption(row), prices_[std::size_t(row)]->text(), kv::Quantity::Amount);
    TCostSheet& sheet = pv().vavCostSheet;
    for (int row = 0; row < kRows; ++row)
        sheet.prices[std::size_t(row)] = prices[std::size_t(row)];
    showTotal();
}

// Reads a count with inputToCount under the row's caption; an empty field changes nothing.
void TForm71::quantityChanged(int row)
{
    const kv::Edit& e = *quantities_[std::size_t(row)];
    if (e.text().isEmpty())
        return;
    pv().vavCostSheet.quantities[std::size_t(row)] = kv::inputToCount(rowCaption(row), e.text());
    showTotal();
}

// Looks the regulator up only among the catalog rows of the selected pressure class; pickRegulator
// takes the one with the smallest maxFlow that is still at or above the flow. For a flow of 4000
// and rows of 3000, 5000 and 6000, the 5000 row's price is returned. When none is large enough,
// the user is told the class and the rounded flow, and nullopt is returned.
std::optional<double> TForm71::regulatorPrice(double flowPerRegulator) const
{
    const int pressureClass = int(pv().vavSelectionParams.pressureClass);
    std::vector<vent::VavRegulator> rows;
    kv::Query q(DM->database());
    q.addSql(QStringLiteral("select ser, max, zs"));
    q.addSql(QStringLiteral("FROM \":ZBQ:vav.db\""));
    q.addSql(QStringLiteral("where ser = :ser"));
    q.bind(QStringLiteral("ser"), pressureClass);
    q.open();
    for (q.first(); !q.eof(); q.next())
        rows.push_back({q.asInteger(QStringLiteral("ser")), q.asFloat(QStringLiteral("max")),
                        q.asFloat(QStringLiteral("zs"))});
    const std::optional<vent::VavRegulator> r = vent::pickRegulator(rows, pressureClass, flowPerRegulator);
    if (!r) {
        // Another class's regulator would be priced for a pressure it is not made for.
        kv::messages().showMessage(QStringLiteral("В каталоге нет регулятора переменного расхода %1 класса давления "
                                                  "на расход %2 м3/ч")
                                       .arg(pressureClass)
                                       .arg(kv::floatToStr(kv::roundExt(flowPerRegulator, 0))));
        return std::nullopt;
    }
    return r->price;
}

// Handles a count typed into a regulator row. Only a focused field reacts, so text set while the
// field has no focus leaves the quantity and the price alone. The flow is the unit's air capacity
// divided by the count, capped for the class: with 20000 m³/h and 2 regulators, class 1 gives
// 10000 and class 2 gives the cap of 5881.
void TForm71::regulatorCountTyped(int row, kv::Edit& count, kv::Edit& reference)
{
    if (!count.focused() || count.text().isEmpty())
        return;
    const int n = kv::strToInt(count.text());
    const TVavSelectionParams& s = pv().vavSelectionParams;
    // A count of 0 leaves the flow per regulator undefined: no price is looked up,
    // the row simply holds no regulators.
    if (const std::optional<double> flow = vent::typedRegulatorFlow(s.airCapacity, n, int(s.pressureClass))) {
        const std::optional<double> price = regulatorPrice(*flow);
        // When the catalog has no regulator for the flow, the quantity is not stored either, so
        // the sheet keeps its former count.
        if (!price)
            return;
        reference.setText(kv::floatToStr(*price));
    }
    // A count below 1 skips the lookup, and a negative count is stored as 0.
    pv().vavCostSheet.quantities[std::size_t(row)] = std::max(n, 0);
    showTotal();
}

// Row 3 is the supply regulator, priced into Edit4; row 4 is the exhaust regulator, priced into
// Edit5.
void TForm71::Edit14Change() { regulatorCountTyped(3, *Edit14, *Edit4); }
void TForm71::Edit15Change() { regulatorCountTyped(4, *Edit15, *Edit5); }

// Clicking the reference-price heading copies each reference price into its actual price field,
// for every row except 3, 4 and 14.
void TForm71::Label5Click()
{
    for (int row = 0; row < kRows; ++row)
        if (row != 3 && row != 4 && row != 14)
            prices_[std::size_t(row)]->setText(references_[std::size_t(row)]->text());
}

// Recomputes the shown total from the sheet, subject to the same field check.
void TForm71::Button2Click()
{
    showTotal();
}

void TForm71::readSheet()
{
    // The sheet is read whatever its fields were left holding: a value it cannot use
    // goes back to its start value, named.
    TCostSheet& sheet = pv().vavCostSheet;
    for (int row = 0; row < kRows; ++row) {
        kv::Edit& price = *prices_[std::size_t(row)];
        kv::Edit& quantity = *quantities_[std::size_t(row)];
        std::optional<double> p = kv::storedFloat(price.text(), kv::Quantity::Amount);
        if (!p) {
            kv::messages().showMessage(kv::storedValueRefusal(rowCaption(row)));
            price.setText(QStringLiteral("0"));
            p = 0;
        }
        int n = 0;
        if (!kv::tryStrToInt(quantity.text(), n) || n < 0) {
            kv::messages().showMessage(kv::storedValueRefusal(QStringLiteral("Кол-во штук (%1)").arg(rowCaption(row))));
            quantity.setText(QStringLiteral("1"));
            n = 1;
        }
        // Unlike the change handlers, this writes every row, refused ones with their reset values,
        // and does not refresh the total.
        sheet.prices[std::size_t(row)] = *p;
        sheet.quantities[std::size_t(row)] = n;
    }
}

// The report prints sheet.captions, so they are refreshed here on exit; row 14 takes the user's
// name, which may be empty.
void TForm71::Button1Click()
{
    TCostSheet& sheet = pv().vavCostSheet;
    for (int row = 0; row < 14; ++row)
        sheet.captions[std::size_t(row)] = captions_[std::size_t(row)]->caption();
    sheet.captions[14] = Edit46->text();
    close();
}

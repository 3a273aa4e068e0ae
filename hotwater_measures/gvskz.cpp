/*
 * Builds and runs the cost window of the thermostatic-valve measure. It has twelve rows, each with
 * a read-only guidance price, an editable actual price and, for six rows, a quantity, followed by
 * a total, a tariff field and an exit button. Each accepted edit of an actual price or quantity
 * writes its figure into pv().valveCostSheet and reshows the total, while fillSheet rebuilds that
 * sheet from all fields at once. rec_ ties the shown total to the field texts and to TForm82's
 * pump selection, and clears the total whenever any of them changes after it was recorded.
 */
#include "hotwater_measures/gvskz.h"

#include "app/program.h"
#include "hotwater_measures/gvsk.h"

#include "data/globals.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/pending.h"

#include <tuple>

namespace {

// A price and a count of the sheet: refused under the field's caption below 0.
double price(const kv::Edit& e) { return kv::inputToFloat(kv::captionOf(e), e.text(), kv::Quantity::Amount); }

// Reads a row's count under the field's caption, as price does for an amount.
int quantity(const kv::Edit& e) { return kv::inputToCount(kv::captionOf(e), e.text()); }

// Labels get a fixed height of 22; callers that need wrapping enlarge them afterwards, as the
// column headers do.
kv::Label* addLabel(kv::Place place, const QString& name, const QString& text, int x, int y, int width)
{
    auto* l = new kv::Label(place, name, text);
    l->setBounds(x, y, width, 22);
    return l;
}

// Every sheet edit is 22 high; the guidance column passes readOnly, so only actual prices and
// quantities take typing.
kv::Edit* addEdit(kv::Place place, const QString& name, const QString& text, int x, int y, int width,
                  bool readOnly = false)
{
    auto* e = new kv::Edit(place, name, text);
    e->setBounds(x, y, width, 22);
    e->setReadOnly(readOnly);
    return e;
}

} // namespace

// The sheet's captions, indexed like priceFields and quantityFields. fillSheet copies these rather
// than the on-screen labels, so rows 3 and 8, whose labels differ, reach the sheet under these
// texts.
const std::array<QString, 12>& TForm83::rowCaptions()
{
    static const std::array<QString, 12> captions{
        QStringLiteral("Проектирование (включая разработку МО, ПО)"),
        QStringLiteral("MTCV Термостатический балансировочный клапан Ду15"),
        QStringLiteral("MTCV Термостатический балансировочный клапан Ду20"),
        QStringLiteral("Термостатический модуль дезинфекции"),
        QStringLiteral("Термометр с адаптером"),
        QStringLiteral("Циркуляционный насос"),
        QStringLiteral("Регулятор температуры (РТ)"),
        QStringLiteral("Шаровой кран"),
        QStringLiteral("Датчики температуры"),
        QStringLiteral("Контроллер для регулирования системы ГВС"),
        QStringLiteral("Другое оборудование"),
        QStringLiteral("Строительно-монтажные работы"),
    };
    return captions;
}

TForm83::TForm83()
    : kv::Form("Form83"), rec_(*this, TForm82::kCaption, QStringLiteral("Расчет затрат"))
{
    setCaption(QStringLiteral("Расчет затрат по установке терморегулирующих клапанов"));
    setCentered(true);
    setClientSize(880, 480);

    // Column x positions are shared by headers, rows and the total so each column lines up; xPump
    // lies right of the quantity column, for the pump's name.
    constexpr int xLabel = 12, xGuide = 440, xPrice = 560, xQty = 680, xPump = 750;
    addLabel(this, "Label1", QStringLiteral("Капитальные затраты"), xLabel, 10, 300)->setBold(true);
    for (auto [name, text, x, width] : {std::tuple{"Label2", "Ориентир. цена, руб.", xGuide, 110},
                                        std::tuple{"Label3", "Фактическая цена, руб.", xPrice, 110},
                                        std::tuple{"Label4", "Кол-во, шт.", xQty, 60}}) {
        kv::Label* l = addLabel(this, QString::fromLatin1(name), QString::fromUtf8(text), x, 4, width);
        // Raised from addLabel's 22 to 38 so the wrapped two-line header fits above the rows,
        // which start at y 46.
        l->setBounds(x, 4, width, 38);
        l->setWordWrap(true);
    }

    int y = 46;
    // Row labels are named from Label20 on, one per row including hidden ones, so row 11's label
    // is Label31.
    int labelNo = 20;
    // References to the member pointers let the loop assign Edit1, Edit7 and the rest directly;
    // qty is a pointer to a pointer because rows without a quantity pass nullptr.
    struct Row {
        kv::Edit*& guide;
        const char* guideName;
        const char* guideText;
        kv::Edit*& price;
        const char* priceName;
        kv::Edit** qty;
        const char* qtyName;
        QString label;
        bool hidden;
    };
    // Row order must match priceFields, quantityFields and rowCaptions, since the handlers and the
    // sheet index all three by the same row number.
    const Row rows[] = {
        {Edit1, "Edit1", "20000", Edit7, "Edit7", nullptr, nullptr, rowCaptions()[0], false},
        {Edit8, "Edit8", "7900", Edit19, "Edit19", &Edit3, "Edit3", rowCaptions()[1], false},
        {Edit9, "Edit9", "8450", Edit22, "Edit22", &Edit15, "Edit15", rowCaptions()[2], false},
        {Edit4, "Edit4", "1800", Edit10, "Edit10", &Edit23, "Edit23",
         QStringLiteral("Термостатический модуль дезинфекции для клапана MTCV версии В"), true},
        {Edit5, "Edit5", "1200", Edit11, "Edit11", &Edit24, "Edit24", rowCaptions()[4], true},
        {Edit6, "Edit6", "", Edit12, "Edit12", nullptr, nullptr, rowCaptions()[5], false},
        {Edit13, "Edit13", "5000", Edit26, "Edit26", nullptr, nullptr, rowCaptions()[6], false},
        {Edit14, "Edit14", "3500", Edit27, "Edit27", &Edit30, "Edit30", rowCaptions()[7], false},
        {Edit28, "Edit28", "800", Edit29, "Edit29", &Edit31, "Edit31", QStringLiteral("Датчик температуры"), false},
        {Edit20, "Edit20", "8000", Edit21, "Edit21", nullptr, nullptr, rowCaptions()[9], false},
        {Edit2, "Edit2", "", Edit16, "Edit16", nullptr, nullptr, rowCaptions()[10], false},
        {Edit17, "Edit17", "", Edit18, "Edit18", nullptr, nullptr, rowCaptions()[11], false},
    };
    for (const Row& r : rows) {
        kv::Label* l = addLabel(this, kv::numbered("Label", labelNo++), r.label, xLabel, y, 420);
        r.guide = addEdit(this, QString::fromLatin1(r.guideName), QString::fromLatin1(r.guideText), xGuide, y, 110,
                          true);
        // Actual prices start at "0" and quantities at "1", so an untouched row adds nothing to
        // the total.
        r.price = addEdit(this, QString::fromLatin1(r.priceName), QStringLiteral("0"), xPrice, y, 110);
        if (r.qty)
            *r.qty = addEdit(this, QString::fromLatin1(r.qtyName), QStringLiteral("1"), xQty, y, 60);
        // Hidden rows 3 and 4 are built but skip the y step, so the next visible row takes their
        // place; their fields still feed the sheet.
        if (r.hidden) {
            l->hide();
            r.guide->hide();
            r.price->hide();
            if (r.qty)
                (*r.qty)->hide();
            continue;
        }
        // Only the circulation pump row gets Label10, on the same line at xPump, to show the
        // chosen pump's name.
        if (r.guide == Edit6) {
            Label10 = new kv::Label(this, "Label10", QStringLiteral("(не определен)"));
            Label10->setBounds(xPump, y, 124, 22);
        }
        y += 28;
    }
    // The name of the other equipment is typed; the last row has no guidance price.
    Edit2->setReadOnly(false);
    Edit17->hide();

    // The total sits 4 below the last visible row; y then steps 44 past it to the tariff line.
    addLabel(this, "Label40", QStringLiteral("ИТОГО"), xPrice - 80, y + 4, 70)->setBold(true);
    Edit25 = addEdit(this, "Edit25", QStringLiteral("0"), xPrice, y + 4, 110, true);
    y += 44;
    addLabel(this, "Label41", QStringLiteral("Тариф на тепловую энергию, руб./Гкал"), xLabel, y, 300);
    Edit32 = addEdit(this, "Edit32", QStringLiteral("0"), 320, y, 110);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(xQty + 80, y - 4, 100, 30);
    setDefaultButton(Button1);

    // Each handler captures its row index and its field, so an edit updates just that slot of the
    // sheet.
    const std::array<kv::Edit*, 12> prices = priceFields();
    for (int i = 0; i < 12; ++i) {
        kv::Edit* e = prices[std::size_t(i)];
        e->OnChange = [this, i, e] { priceChanged(i, *e); };
    }
    // Rows whose quantity field is nullptr get no handler; their quantity stays as fillSheet set
    // it.
    const std::array<kv::Edit*, 12> quantities = quantityFields();
    for (int i = 0; i < 12; ++i)
        if (kv::Edit* e = quantities[std::size_t(i)])
            e->OnChange = [this, i, e] { quantityChanged(i, *e); };
    Button1->OnClick = [this] { Button1Click(); };

    // The sheet prices the pump chosen for the valve measure's duty.
    rec_.dependsOn(program().form82().pumpSelection());
    // Each field is watched under its row caption, quantities with the caption in brackets, so a
    // change names the row it came from.
    for (int i = 0; i < 12; ++i) {
        rec_.watch(*prices[std::size_t(i)], rowCaptions()[std::size_t(i)]);
        if (kv::Edit* e = quantities[std::size_t(i)])
            rec_.watch(*e, QStringLiteral("Кол-во, шт. (%1)").arg(rowCaptions()[std::size_t(i)]));
    }
    // The pump's name is watched as text, so choosing another pump outdates a recorded total even
    // at an equal price.
    rec_.watch(QStringLiteral("Циркуляционный насос"), [this] { return Label10->caption(); });
    // An outdated calculation clears the total rather than leave a figure that no longer matches
    // the fields or the pump.
    rec_.onOutdated([this] { Edit25->clear(); });
}

TForm83::~TForm83() = default;

// Index i is the row of rowCaptions; hidden rows 3 and 4 are included, so all twelve entries are
// non-null.
std::array<kv::Edit*, 12> TForm83::priceFields() const
{
    return {Edit7, Edit19, Edit22, Edit10, Edit11, Edit12, Edit26, Edit27, Edit29, Edit21, Edit16, Edit18};
}

// nullptr marks a row without a quantity field; fillSheet puts 1 there, so row 0 (design) counts
// once at its price.
std::array<kv::Edit*, 12> TForm83::quantityFields() const
{
    return {nullptr, Edit3, Edit15, Edit23, Edit24, nullptr, nullptr, Edit30, Edit31, nullptr, nullptr, nullptr};
}

void TForm83::showTotal()
{
    // A field emptied or refused kept its former figure in the sheet: the total is
    // not the fields' then, and is not shown.
    if (!fieldsRead()) {
        Edit25->clear();
        return;
    }
    // The total comes from the sheet, not from the fields, which is why fieldsRead must first
    // confirm they agree; recording after showing ties rec_ to the figure on screen.
    Edit25->setText(kv::floatToStr(pv().valveCostSheet.total()));
    rec_.record();
}

bool TForm83::fieldsRead() const
{
    // A price must be non-empty and accepted by storedFloat as an amount; one failing field is
    // enough to withhold the total.
    for (const kv::Edit* e : priceFields())
        if (e->text().isEmpty() || !kv::storedFloat(e->text(), kv::Quantity::Amount))
            return false;
    for (const kv::Edit* e : quantityFields()) {
        int n = 0;
        // A quantity must parse as an integer of 0 or more; a row with no field (nullptr) passes.
        if (e && (!kv::tryStrToInt(e->text(), n) || n < 0))
            return false;
    }
    return true;
}

void TForm83::priceChanged(int row, const kv::Edit& field)
{
    // An emptied field is left out of the sheet and showTotal is not called; the change still
    // reaches rec_, whose outdating clears the total.
    if (field.text().isEmpty())
        return;
    pv().valveCostSheet.prices[std::size_t(row)] = price(field);
    showTotal();
}

// Same flow as priceChanged, for the row's count slot.
void TForm83::quantityChanged(int row, const kv::Edit& field)
{
    if (field.text().isEmpty())
        return;
    pv().valveCostSheet.quantities[std::size_t(row)] = quantity(field);
    showTotal();
}

void TForm83::fillSheet()
{
    // Every field is read before the sheet changes: a text that is not a number
    // leaves the sheet as it was.
    const std::array<kv::Edit*, 12> prices = priceFields();
    const std::array<kv::Edit*, 12> quantities = quantityFields();
    // A fresh twelve-row sheet; it replaces valveCostSheet only after all twelve rows were read.
    TCostSheet sheet(12);
    for (std::size_t i = 0; i < 12; ++i) {
        // For example, row 1 with Edit3 "2" and Edit19 "7900" becomes quantity 2 at price 7900.
        sheet.quantities[i] = quantities[i] ? quantity(*quantities[i]) : 1;
        sheet.prices[i] = price(*prices[i]);
        // Captions are reset to the fixed ones, so a name typed in Edit2 is dropped until
        // Button1Click writes it again.
        sheet.captions[i] = rowCaptions()[i];
    }
    pv().valveCostSheet = sheet;
    showTotal();
    // Showing comes last, after the total, so the window opens with the sheet's figures.
    show();
}

void TForm83::Button1Click()
{
    // Closing is refused while the tariff text fails tariffGiven; the window stays open with a
    // message.
    if (!tariffGiven(Edit32->text())) {
        kv::messages().showMessage(QStringLiteral("Укажите тариф"));
        return;
    }
    // Only a non-empty name replaces row 10's caption; otherwise it keeps the one fillSheet set.
    if (!Edit2->text().isEmpty())
        pv().valveCostSheet.captions[10] = Edit2->text();
    close();
}

#include "hotwater_measures/zatgv.h"

#include "app/program.h"
#include "data/globals.h"
#include "hotwater_measures/merg1.h"
#include "hotwater_measures/nasgv.h"
#include "platform/text/numtext.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/messages.h"

#include <optional>

namespace {

const QString kTariff = QStringLiteral("Тариф на тепловую энергию, руб./Гкал");

QString quantityCaption(int row)
{
    return QStringLiteral("Кол-во, шт. (%1)").arg(TForm78::rowCaptions()[row]);
}

// A value the sheet cannot use goes back to the field's start value, named, so that
// the window opens whatever its fields were left holding.
double usablePrice(kv::Edit& field, int row)
{
    if (const std::optional<double> v = kv::storedFloat(field.text(), kv::Quantity::Amount))
        return *v;
    kv::messages().showMessage(kv::storedValueRefusal(TForm78::rowCaptions()[row]));
    field.setText(QStringLiteral("0"));
    return 0;
}

int usableQuantity(kv::Edit& field, int row)
{
    int n = 0;
    if (kv::tryStrToInt(field.text(), n) && n >= 0)
        return n;
    kv::messages().showMessage(kv::storedValueRefusal(quantityCaption(row)));
    field.setText(QStringLiteral("1"));
    return 1;
}

} // namespace

const QStringList& TForm78::rowCaptions()
{
    static const QStringList captions{
        QStringLiteral("Проектирование (включая разработку МО, ПО)"),
        QStringLiteral("Затраты на теплообменное оборудование"),
        QStringLiteral("Циркуляционный насос"),
        QStringLiteral("Регулятор расхода (РР)"),
        QStringLiteral("Регулятор температуры (РТ)"),
        QStringLiteral("Шаровой кран"),
        QStringLiteral("Датчики температуры"),
        QStringLiteral("Другое оборудование"),
        QStringLiteral("Строительно-монтажные работы"),
        QStringLiteral("Контроллер для регулирования системы ГВС"),
    };
    return captions;
}

TForm78::TForm78()
    : kv::Form("Form78"), handed_(*this, TForm76::kCaption, QStringLiteral("Затараты")),
      rec_(*this, TForm76::kCaption, QStringLiteral("Затараты"))
{
    setCaption(QStringLiteral("Затраты"));
    setCentered(true);
    setClientSize(760, 548);
    auto* tl = new kv::Label(this, "Label1", kTariff);
    tl->setBounds(12, 14, 300, 20);
    Edit19 = new kv::Edit(this, "Edit19", QStringLiteral("0"));
    Edit19->setBounds(320, 12, 100, 22);

    auto* box = new kv::GroupBox(this, "GroupBox1", QStringLiteral("Капитальные затраты"));
    box->setBounds(12, 46, 736, 446);
    auto head = [&](const char* name, const QString& text, int x, int w) {
        auto* l = new kv::Label(box, name, text);
        l->setBounds(x, 22, w, 36);
        l->setWordWrap(true);
    };
    head("Label2", QStringLiteral("Ориентир. цена, руб."), 380, 110);
    head("Label3", QStringLiteral("Фактическая цена, руб."), 500, 110);
    head("Label4", QStringLiteral("Кол-во, шт."), 620, 90);

    // Rows on screen: 0 … 6, the controller (9), the other equipment (7), the works (8).
    const int order[] = {0, 1, 2, 3, 4, 5, 6, 9, 7, 8};
    const char* estimates[] = {"Edit1", nullptr, nullptr, "Edit4", "Edit5", "Edit6", "Edit13", nullptr, "Edit17",
                               "Edit20"};
    const char* estimateTexts[] = {"20000", "", "", "", "", "", "800", "", "", "8000"};
    const char* actuals[] = {"Edit7", "Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit14", "Edit16", "Edit18",
                             "Edit21"};
    kv::Edit* est[10] = {};
    kv::Edit* act[10] = {};
    for (int line = 0; line < 10; ++line) {
        const int row = order[line];
        const int y = 64 + line * 34;
        auto* l = new kv::Label(box, kv::numbered("Label", 10 + row), rowCaptions()[row]);
        l->setBounds(10, y + 2, row == 7 ? 150 : 360, 20);
        if (estimates[row]) {
            est[row] = new kv::Edit(box, QString::fromLatin1(estimates[row]), QString::fromLatin1(estimateTexts[row]));
            est[row]->setBounds(380, y, 110, 22);
            est[row]->setReadOnly(true);
        }
        act[row] = new kv::Edit(box, QString::fromLatin1(actuals[row]), QStringLiteral("0"));
        act[row]->setBounds(500, y, 110, 22);
        if (row == 7) {
            Edit2 = new kv::Edit(box, "Edit2");
            Edit2->setBounds(164, y, 206, 22);
        }
    }
    Edit1 = est[0];
    Edit4 = est[3];
    Edit5 = est[4];
    Edit6 = est[5];
    Edit13 = est[6];
    Edit17 = est[8];
    Edit20 = est[9];
    Edit17->hide();
    Edit7 = act[0];
    Edit8 = act[1];
    Edit9 = act[2];
    Edit10 = act[3];
    Edit11 = act[4];
    Edit12 = act[5];
    Edit14 = act[6];
    Edit16 = act[7];
    Edit18 = act[8];
    Edit21 = act[9];
    Edit8->setReadOnly(true);
    Edit9->setReadOnly(true);
    Edit8->clear();
    Edit9->clear();
    Edit3 = new kv::Edit(box, "Edit3", QStringLiteral("1"));
    Edit3->setBounds(620, 64 + 5 * 34, 70, 22);
    Edit15 = new kv::Edit(box, "Edit15", QStringLiteral("1"));
    Edit15->setBounds(620, 64 + 6 * 34, 70, 22);
    auto* total = new kv::Label(box, "Label30", QStringLiteral("ИТОГО"));
    total->setBounds(380, 64 + 10 * 34 + 2, 110, 20);
    Edit25 = new kv::Edit(box, "Edit25", QStringLiteral("0"));
    Edit25->setBounds(500, 64 + 10 * 34, 110, 22);
    Edit25->setReadOnly(true);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(648, 504, 100, 30);
    setDefaultButton(Button1);

    kv::installNumericFilter(*Edit19, kv::decimalKeys(Edit1));
    kv::Edit* chain[] = {Edit7, Edit10, Edit11, Edit12, Edit14, Edit21, Edit16, Edit18};
    for (int i = 0; i < 8; ++i)
        kv::installNumericFilter(*chain[i], kv::integerKeys(chain[(i + 1) % 8]));
    kv::installNumericFilter(*Edit3, kv::integerKeys(Edit15));
    kv::installNumericFilter(*Edit15, kv::integerKeys(Edit3));
    for (int row = 0; row < 10; ++row) {
        kv::Edit* e = act[row];
        e->OnChange = [this, row, e] { priceChanged(row, *e); };
    }
    Edit3->OnChange = [this] { quantityChanged(5, *Edit3); };
    Edit15->OnChange = [this] { quantityChanged(6, *Edit15); };
    Button1->OnClick = [this] { Button1Click(); };

    // What the closed-scheme window hands over and the total counts: the prices of its
    // exchangers and of the pump step done for their flow. (The fittings' estimates it
    // gives from the loads and the network are guidance, not in the total.)
    TForm76& scheme = program().form76();
    TForm77& pump = program().form77();
    handed_.dependsOn(pump.selection());
    for (kv::Edit* e : {scheme.Edit22, scheme.Edit24, scheme.Edit26})
        handed_.watch(*e, QStringLiteral("Стоимость теплообменника, руб."));
    handed_.watch(*scheme.ComboBox2, QStringLiteral("Схема"));
    handed_.watch(*pump.Edit3, QStringLiteral("Фактическая цена насоса, руб."));
    rec_.dependsOn(handed_);
    for (int row = 0; row < 10; ++row)
        rec_.watch(*act[row], rowCaptions()[row]);
    rec_.watch(*Edit3, quantityCaption(5));
    rec_.watch(*Edit15, quantityCaption(6));
    rec_.onOutdated([this] { Edit25->clear(); });
}

bool TForm78::fieldsRead() const
{
    for (const kv::Edit* e : {Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit14, Edit16, Edit18, Edit21})
        if (e->text().isEmpty() || !kv::storedFloat(e->text(), kv::Quantity::Amount))
            return false;
    for (const kv::Edit* e : {Edit3, Edit15}) {
        int n = 0;
        if (!kv::tryStrToInt(e->text(), n) || n < 0)
            return false;
    }
    return true;
}

void TForm78::showTotal()
{
    // A field emptied or refused kept its former figure in the sheet: the total is
    // not the fields' then, and is not shown.
    if (!fieldsRead()) {
        Edit25->clear();
        return;
    }
    Edit25->setText(kv::floatToStr(pv().closedSchemeCostSheet.total()));
    rec_.record();
}

void TForm78::priceChanged(int row, const kv::Edit& field)
{
    if (field.text().isEmpty())
        return;
    pv().closedSchemeCostSheet.prices[std::size_t(row)] =
        kv::inputToFloat(rowCaptions()[row], field.text(), kv::Quantity::Amount);
    showTotal();
}

void TForm78::quantityChanged(int row, const kv::Edit& field)
{
    if (field.text().isEmpty())
        return;
    pv().closedSchemeCostSheet.quantities[std::size_t(row)] = kv::inputToCount(rowCaptions()[row], field.text());
    showTotal();
}

void TForm78::readSheet()
{
    kv::Edit* prices[] = {Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit14, Edit16, Edit18, Edit21};
    std::vector<double> p(10);
    for (int row = 0; row < 10; ++row)
        p[std::size_t(row)] = usablePrice(*prices[row], row);
    const int valves = usableQuantity(*Edit3, 5);
    const int sensors = usableQuantity(*Edit15, 6);
    TCostSheet& sheet = pv().closedSchemeCostSheet;
    sheet.prices = p;
    sheet.quantities.assign(10, 1);
    sheet.quantities[5] = valves;
    sheet.quantities[6] = sensors;
    for (int row = 0; row < 10; ++row)
        sheet.captions[std::size_t(row)] = rowCaptions()[row];
    showTotal();
}

void TForm78::Button1Click()
{
    if (!tariffGiven(Edit19->text())) {
        kv::messages().showMessage(QStringLiteral("Укажите тариф на тепловую энергию"));
        return;
    }
    // The report and the payback read the tariff later: one they cannot read keeps the
    // window open.
    kv::inputToFloat(kTariff, Edit19->text(), kv::Quantity::Amount);
    if (!Edit25->text().isEmpty() && Edit25->text() != QLatin1String("0")) {
        pv().closedSchemeState = 3;
        if (!Edit2->text().isEmpty())
            pv().closedSchemeCostSheet.captions[7] = Edit2->text();
    } else {
        kv::messages().showMessage(
            QStringLiteral("Затраты не определены.\rСоставление отчета не предоставляется возможным."));
        pv().closedSchemeState = 2;
    }
    close();
}

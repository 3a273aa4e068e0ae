/*
 * Builds the payback calculator window and runs its calculation. Button1Click reads the two year
 * lists, the energy kind and the three text inputs and passes them to teo::calculatePayback. A
 * refusal is shown as a message; otherwise the four outputs are filled, ddp is rewritten with the
 * cash flow and form40 saves the chart picture. rec_ watches the six inputs, and its outdated
 * handler blanks the outputs. calculateFor lets another window fill the inputs, run the same click
 * and then restore what the window held; CalculatePayback turns calendar years into list indexes
 * for it.
 */
#include "measures/mr1.h"

#include "app/program.h"
#include "data/dm.h"
#include "measures/gr6.h"
#include "measures/teo_calc.h"
#include "platform/text/numtext.h"

namespace {
const QString kNotAllData = QStringLiteral("Расчет не возможен\rВведены не все данные");
const QString kYearOrder = QStringLiteral("Расчетный базовый год не может быть\rбольше или равен году реализации "
                                          "мероприятия");
const QString kNotPositive = QStringLiteral("Тариф, экономия и затраты на мероприятие должны быть больше нуля.\r"
                                            "Расчет не возможен");
const QString kNoYear = QStringLiteral("Базовый год и год реализации выбираются из списков.\rРасчет не возможен");
const QString kBeyondTable = QStringLiteral("Затраты не окупаются за 19 лет после реализации мероприятия.\r"
                                            "Расчет не возможен");
const QString kNotCalculated = QStringLiteral("Расчет не произведен\rПостроение диаграммы не возможно");

// Inclusive at both ends: years(2011, 2019) gives nine items.
QStringList years(int first, int last)
{
    QStringList out;
    for (int y = first; y <= last; ++y)
        out << QString::number(y);
    return out;
}
} // namespace

TForm39::TForm39()
    : kv::Form("Form39")
{
    setCaption(QStringLiteral("Расчет срока окупаемости"));
    setCentered(true);
    setClientSize(560, 420);

    // Labels sit at the left, and edits and combos in a column at x = 380.
    auto label = [this](const char* name, const QString& text, int y) {
        auto* l = new kv::Label(this, name, text);
        l->setBounds(12, y + 2, 360, 20);
        return l;
    };
    auto edit = [this](const char* name, int y, const QString& text, bool readOnly) {
        auto* e = new kv::Edit(this, name);
        e->setBounds(380, y, 160, 22);
        e->setText(text);
        e->setReadOnly(readOnly);
        return e;
    };
    auto combo = [this](const char* name, int y, const QStringList& items) {
        auto* c = new kv::ComboBox(this, name, kv::ComboStyle::DropDownList);
        c->setBounds(380, y, 160, 24);
        c->setItems(items);
        // Every combo starts on its first item.
        c->setItemIndex(0);
        return c;
    };
    Label1 = label("Label1", QStringLiteral("Ввод параметров для базового года"), 12);
    Label1->setBold(true);
    // Item i is the year 2011 + i, which CalculatePayback relies on when it subtracts 2011.
    ComboBox2 = combo("ComboBox2", 12, years(2011, 2019));
    Label2 = label("Label2", QStringLiteral("при использовании энергоресурса"), 44);
    ComboBox3 = combo("ComboBox3", 44, {QStringLiteral("тепловая энергия"), QStringLiteral("электроэнергия"),
                                        QStringLiteral("газ"), QStringLiteral("вода")});
    Label3 = label("Label3", QStringLiteral("Тариф на энергию, руб./нат.выр."), 80);
    Edit1 = edit("Edit1", 80, QStringLiteral("1038,1"), false);
    Label4 = label("Label4", QStringLiteral("Экономия (нат. выражение)"), 112);
    Edit2 = edit("Edit2", 112, QStringLiteral("13134,5"), false);
    Label5 = label("Label5", QStringLiteral("Затраты на мероприятие, тыс. руб."), 144);
    Edit3 = edit("Edit3", 144, QStringLiteral("130085"), false);
    Label6 = label("Label6", QStringLiteral("Год реализации мероприятия"), 176);
    // Item i is the year 2012 + i, which CalculatePayback relies on when it subtracts 2012.
    ComboBox1 = combo("ComboBox1", 176, years(2012, 2020));
    Label7 = label("Label7", QStringLiteral("Экономия (по базовому году), тыс. руб."), 220);
    Edit4 = edit("Edit4", 220, QString(), true);
    Label8 = label("Label8", QStringLiteral("Затраты с учетом года реализации"), 252);
    Edit7 = edit("Edit7", 252, QString(), true);
    Label9 = label("Label9", QStringLiteral("Средняя экономия за год, тыс. руб."), 284);
    Edit5 = edit("Edit5", 284, QString(), true);
    Label10 = label("Label10", QStringLiteral("Срок окупаемости, лет"), 316);
    Label10->setBold(true);
    Edit6 = edit("Edit6", 316, QString(), true);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Расчет"));
    Button1->setBounds(200, 372, 110, 30);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Диаграмма"));
    Button3->setBounds(320, 372, 110, 30);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(440, 372, 100, 30);

    // Digits and one comma; Enter goes round the three inputs.
    kv::installNumericFilter(*Edit1, kv::decimalKeys(Edit2));
    // Each filter's Enter target is the next input, and Edit3 leads back to Edit1.
    kv::installNumericFilter(*Edit2, kv::decimalKeys(Edit3));
    kv::installNumericFilter(*Edit3, kv::decimalKeys(Edit1));
    Button1->OnClick = [this] { Button1Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button2->OnClick = [this] { Button2Click(); };

    // Inputs are watched under their labels' captions. When rec_ reports them outdated, the
    // handler blanks all four outputs.
    rec_.watch(*ComboBox2, Label1->caption());
    rec_.watch(*ComboBox3, Label2->caption());
    rec_.watch(*Edit1, Label3->caption());
    rec_.watch(*Edit2, Label4->caption());
    rec_.watch(*Edit3, Label5->caption());
    rec_.watch(*ComboBox1, Label6->caption());
    rec_.onOutdated([this] {
        for (kv::Edit* e : {Edit4, Edit7, Edit5, Edit6})
            e->clear();
    });
}

TForm39::~TForm39() = default;

bool TForm39::Button1Click()
{
    // Empty text is refused here. A year list with no selection is left to calculatePayback's
    // YearOutsideList fault.
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty() || Edit3->text().isEmpty()) {
        kv::messages().showMessage(kNotAllData);
        return false;
    }
    // Every input is read and checked before an output, ddp or the picture changes.
    teo::PaybackInputs in;
    in.baseIndex = ComboBox2->itemIndex();
    in.implementationIndex = ComboBox1->itemIndex();
    const int kind = ComboBox3->itemIndex();
    // An index outside 0 … 3, such as −1 when nothing is chosen, falls back to 0, the first kind.
    in.kind = static_cast<teo::EnergyKind>(kind >= 0 && kind <= 3 ? kind : 0);
    using kv::Quantity;
    kv::CalcInputs inputs;
    in.tariff = inputs.read(QStringLiteral("Тариф на энергию, руб./нат.выр."), Edit1->text(), Quantity::Amount);
    in.saving = inputs.read(QStringLiteral("Экономия (нат. выражение)"), Edit2->text(), Quantity::Amount);
    in.cost = inputs.read(QStringLiteral("Затраты на мероприятие, тыс. руб."), Edit3->text(), Quantity::Amount);
    const teo::Payback p = teo::calculatePayback(in);
    switch (p.fault) {
    case teo::PaybackFault::YearOutsideList: kv::messages().showMessage(kNoYear); return false;
    case teo::PaybackFault::YearOrder: kv::messages().showMessage(kYearOrder); return false;
    case teo::PaybackFault::NotPositive: kv::messages().showMessage(kNotPositive); return false;
    case teo::PaybackFault::BeyondTable: kv::messages().showMessage(kBeyondTable); return false;
    case teo::PaybackFault::None: break;
    }
    // The four totals and every cash-flow value pass inputs.check before the first setText below.
    inputs.check({p.baseSaving, p.years, p.meanSaving, p.indexedCost});
    for (double x : p.cashFlow)
        inputs.check(x);
    Edit4->setText(kv::floatToStr(p.baseSaving));
    Edit6->setText(kv::floatToStr(p.years));
    Edit5->setText(kv::floatToStr(p.meanSaving));
    Edit7->setText(kv::floatToStr(p.indexedCost));
    TDM& dm = *DM;
    // One ddp row per cash-flow value holds its number j + 1 and its year, implementation year + j
    // + 1. With 2015 the first row is 1 and 2016.
    dm.refillTable(*dm.ddp, static_cast<int>(p.cashFlow.size()), [&](int j) {
        dm.ddpNom->setInteger(j + 1);
        dm.ddpNor->setFloat(p.implementationYear + j + 1);
        dm.ddpFak->setFloat(p.cashFlow[static_cast<std::size_t>(j)]);
    });
    // Saved after ddp is refilled, so the picture draws the rows just written.
    program().form40().saveChartPicture(QStringLiteral("Doc\\bbm.bmp"));
    // Recorded last, once outputs, rows and picture all belong to the inputs shown.
    rec_.record();
    return true;
}

void TForm39::Button3Click()
{
    // Blank outputs mean nothing was calculated, or rec_ has outdated the result.
    if (Edit4->text().isEmpty() || Edit5->text().isEmpty() || Edit6->text().isEmpty()) {
        kv::messages().showMessage(kNotCalculated);
        return;
    }
    // The chart rows are shared with every other chart (a measure's document, the
    // dynamics tool …): the cash flow of the figures shown here is drawn again first.
    if (!Button1Click())
        return;
    program().form40().show();
}

void TForm39::Button2Click()
{
    close();
}

std::optional<PaybackResult> TForm39::calculateFor(int baseIndex, int implementationIndex, const QString& tariff,
                                                  const QString& saving, const QString& cost)
{
    // The three combos and all seven fields, outputs included, are saved together with rec_'s
    // state so that putBack can restore them exactly.
    kv::ComboBox* const combos[] = {ComboBox2, ComboBox1, ComboBox3};
    kv::Edit* const fields[] = {Edit1, Edit2, Edit3, Edit4, Edit6, Edit5, Edit7};
    int items[3];
    QString texts[7];
    for (int i = 0; i < 3; ++i)
        items[i] = combos[i]->itemIndex();
    for (int i = 0; i < 7; ++i)
        texts[i] = fields[i]->text();
    const bool stood = rec_.current();
    // Open beside as the tasks list's tool, the calculator keeps showing what was typed
    // there: the measure takes its results and the calculator gets its own back.
    const bool shown = visible();

    // An index outside the list leaves the year with no selection.
    ComboBox2->setItemIndex(baseIndex >= 0 && baseIndex < ComboBox2->count() ? baseIndex : -1);
    ComboBox1->setItemIndex(implementationIndex >= 0 && implementationIndex < ComboBox1->count() ? implementationIndex
                                                                                                : -1);
    ComboBox3->setItemIndex(0); // every caller computes with the heat tariff
    Edit1->setText(tariff);
    Edit2->setText(saving);
    Edit3->setText(cost);
    // Refused before ddp or the picture changed, or calculated while open as a tool: the
    // calculator shows what it showed.
    const auto putBack = [&] {
        // rec_ is cleared before the texts go back, and it is recorded again only if it stood
        // before the call, so the restored figures keep their earlier status.
        rec_.forget();
        for (int i = 0; i < 3; ++i)
            combos[i]->setItemIndex(items[i]);
        for (int i = 0; i < 7; ++i)
            fields[i]->setText(texts[i]);
        if (stood)
            rec_.record();
    };
    try {
        // While the window is hidden, the filled inputs and outputs stay in its fields. While it
        // is shown, the caller's figures are read first and then replaced by the user's, while ddp
        // and the picture keep the new flow.
        if (Button1Click()) {
            const PaybackResult result{Edit6->text(), Edit4->text(), Edit5->text(), Edit7->text()};
            if (shown)
                putBack();
            return result;
        }
    } catch (const ProgramError&) {
        putBack();
        throw;
    }
    // After a refusal the window is restored and the caller gets no result.
    putBack();
    return std::nullopt;
}

std::optional<PaybackResult> CalculatePayback(int baseYear, int implementationYear, const QString& tariff,
                                              double saving, double cost)
{
    // Formatted first: a saving or cost that is no finite number changes no field.
    const QString savingText = kv::floatToStr(saving);
    const QString costText = kv::floatToStr(cost);
    // Calendar years become list indexes: a base year of 2015 gives index 4, and an implementation
    // year of 2015 gives index 3.
    return program().form39().calculateFor(baseYear - 2011, implementationYear - 2012, tariff, savingText, costText);
}

/*
 * Builds the drive-cost window as two mirrored panels, supply on the left and exhaust on the
 * right, each with six read-only reference prices, six actual-cost fields and a read-only total. A
 * changed actual field writes its figure into the program-wide supplyDriveCosts or
 * exhaustDriveCosts at its line and then refreshes both totals; readCosts does the same for all
 * twelve lines at once. The totals are summed from those arrays, shown only while every field
 * reads as a cost, and recorded in rec_. The drives the measure window handed over and the watched
 * fields can outdate that record, which clears both totals.
 */
#include "ventilation/vavchr.h"

#include "app/program.h"
#include "ventilation/vav.h"

#include "data/globals.h"
#include "platform/text/numtext.h"
#include "platform/ui/pending.h"

namespace {

// A drive's actual price: refused under the field's caption below 0.
double cost(const kv::Edit& e) { return kv::inputToFloat(kv::captionOf(e), e.text(), kv::Quantity::Amount); }

// Places a word-wrapped label at the given position and size and returns it so the caller can
// style it further.
kv::Label* addLabel(kv::Place place, const QString& name, const QString& text, int x, int y, int width, int height)
{
    auto* l = new kv::Label(place, name, text);
    l->setBounds(x, y, width, height);
    l->setWordWrap(true);
    return l;
}

// Adds the six cost lines of one drive; the shown totals are these sums of the program-wide
// arrays, not of the field texts.
double sum(const std::array<double, 6>& lines)
{
    double s = 0;
    for (double v : lines)
        s += v;
    return s;
}

// The widgets of one panel as makeSide creates them, returned so the constructor can bind them to
// the named members and to supply_ and exhaust_.
struct Side {
    kv::Panel* panel;
    std::array<kv::Edit*, 6> references;
    std::array<kv::Edit*, 6> actual;
    kv::Edit* total;
    kv::Label* drive;
};

// Lays out one drive's panel at horizontal offset x: a heading, two column labels, six rows 36
// pixels apart starting at y 68, and the total at y 292. Labels are numbered from labelBase and
// edits from firstReference and firstActual, so the two calls need ranges that do not overlap:
// supply uses Label30…39, Edit1…6 and Edit7…12, exhaust uses Label50…59, Edit13…18 and Edit19…24.
Side makeSide(kv::Form* form, const QString& panelName, const QString& heading, int x, int firstReference,
              int firstActual, const QString& totalName, const QString& driveLabel, const QString& driveText,
              const char* const references[6], int labelBase)
{
    Side s{};
    s.panel = new kv::Panel(form, panelName);
    s.panel->setBounds(x, 12, 520, 330);
    auto* title = addLabel(s.panel, kv::numbered("Label", labelBase), heading, 8, 6, 504, 22);
    title->setBold(true);
    title->setAlignment(Qt::AlignCenter);
    addLabel(s.panel, kv::numbered("Label", labelBase + 1), QStringLiteral("Ориентир. цена, руб."), 290, 30,
             104, 34);
    addLabel(s.panel, kv::numbered("Label", labelBase + 2), QStringLiteral("Фактическая цена, руб."), 404, 30,
             108, 34);
    const char* captions[] = {"Проектирование (включая разработку МО, ПО)", "Преобразователь частоты",
                              "Шкаф силовой (управления)", "Кабельная продукция", "Строительно-монтажные работы",
                              "Пусконаладочные работы"};
    for (int i = 0; i < 6; ++i) {
        const int top = 68 + 36 * i;
        addLabel(s.panel, kv::numbered("Label", labelBase + 3 + i), QString::fromUtf8(captions[i]), 8, top,
                 278, i == 1 ? 18 : 30);
        // The frequency-converter row keeps its caption to one line so the chosen drive's label
        // fits just below it, in blue.
        if (i == 1) {
            s.drive = addLabel(s.panel, driveLabel, driveText, 8, top + 16, 278, 18);
            s.drive->setFontColor(QColor(0, 0, 160));
        }
        s.references[std::size_t(i)] = new kv::Edit(s.panel, kv::numbered("Edit", firstReference + i),
                                                     QString::fromLatin1(references[i]));
        s.references[std::size_t(i)]->setBounds(290, top + 4, 104, 22);
        s.references[std::size_t(i)]->setReadOnly(true);
        // Actual costs start as "0" rather than empty, because a single empty field keeps both
        // totals hidden.
        s.actual[std::size_t(i)] = new kv::Edit(s.panel, kv::numbered("Edit", firstActual + i),
                                                QStringLiteral("0"));
        s.actual[std::size_t(i)]->setBounds(404, top + 4, 108, 22);
    }
    auto* total = addLabel(s.panel, kv::numbered("Label", labelBase + 9), QStringLiteral("ИТОГО"), 290, 292,
                           104, 22);
    total->setBold(true);
    s.total = new kv::Edit(s.panel, totalName, QStringLiteral("0"));
    s.total->setBounds(404, 292, 108, 22);
    s.total->setReadOnly(true);
    return s;
}

} // namespace

TForm72::TForm72()
    : kv::Form("Form72"), rec_(*this, TForm70::kCaption, QStringLiteral("Затраты по установке ЧРП"))
{
    setCaption(QStringLiteral("Затраты по установке ЧРП"));
    setCentered(true);
    // Both panels get the same reference prices; the second and third lines start empty here.
    static const char* const refs[6] = {"200000", "", "", "100000", "100000", "200000"};
    const Side s = makeSide(this, QStringLiteral("Panel1"), QStringLiteral("Капитальные затраты (на приточную установку)"),
                            12, 1, 7, QStringLiteral("Edit25"), QStringLiteral("Label21"), QStringLiteral("1"), refs, 30);
    const Side e = makeSide(this, QStringLiteral("Panel2"), QStringLiteral("Капитальные затраты (на вытяжную установку)"),
                            544, 13, 19, QStringLiteral("Edit26"), QStringLiteral("Label22"), QStringLiteral("2"), refs,
                            50);
    // The named members point to the same widgets as the arrays: costChanged, fieldsRead and
    // readCosts work through supply_ and exhaust_, while the measure's report reads the totals
    // Edit25 and Edit26 by name.
    Panel1 = s.panel;
    Edit1 = s.references[0];
    Edit2 = s.references[1];
    Edit3 = s.references[2];
    Edit4 = s.references[3];
    Edit5 = s.references[4];
    Edit6 = s.references[5];
    supply_ = s.actual;
    Edit7 = supply_[0];
    Edit8 = supply_[1];
    Edit9 = supply_[2];
    Edit10 = supply_[3];
    Edit11 = supply_[4];
    Edit12 = supply_[5];
    Edit25 = s.total;
    Label21 = s.drive;
    Panel2 = e.panel;
    Edit13 = e.references[0];
    Edit14 = e.references[1];
    Edit15 = e.references[2];
    Edit16 = e.references[3];
    Edit17 = e.references[4];
    Edit18 = e.references[5];
    exhaust_ = e.actual;
    Edit19 = exhaust_[0];
    Edit20 = exhaust_[1];
    Edit21 = exhaust_[2];
    Edit22 = exhaust_[3];
    Edit23 = exhaust_[4];
    Edit24 = exhaust_[5];
    Edit26 = e.total;
    Label22 = e.drive;

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(944, 354, 120, 30);
    setClientSize(1076, 396);

    // Each actual field's numeric filter is handed the next field of its column, with the sixth
    // wrapping back to the first; capturing i lets one handler form serve every line.
    for (int i = 0; i < 6; ++i) {
        kv::installNumericFilter(*supply_[std::size_t(i)], kv::integerKeys(supply_[std::size_t((i + 1) % 6)]));
        kv::installNumericFilter(*exhaust_[std::size_t(i)], kv::integerKeys(exhaust_[std::size_t((i + 1) % 6)]));
        supply_[std::size_t(i)]->OnChange = [this, i] { costChanged(false, i); };
        exhaust_[std::size_t(i)]->OnChange = [this, i] { costChanged(true, i); };
    }
    Button1->OnClick = [this] { Button1Click(); };

    // An emptied total counts as not counted in the measure's report, so outdating hides a sum
    // that no longer belongs to the handed-over drives.
    rec_.dependsOn(program().form70().drivesHanded());
    for (int i = 0; i < 6; ++i) {
        rec_.watch(*supply_[std::size_t(i)], QStringLiteral("Затраты (приточная установка)"));
        rec_.watch(*exhaust_[std::size_t(i)], QStringLiteral("Затраты (вытяжная установка)"));
    }
    rec_.onOutdated([this] {
        Edit25->clear();
        Edit26->clear();
    });
}

// True only when all twelve actual fields hold text that storedFloat accepts as an amount; the
// reference fields are not checked.
bool TForm72::fieldsRead() const
{
    for (const auto& fields : {supply_, exhaust_})
        for (const kv::Edit* e : fields)
            if (e->text().isEmpty() || !kv::storedFloat(e->text(), kv::Quantity::Amount))
                return false;
    return true;
}

void TForm72::showTotal()
{
    const ProgramValues& v = pv();
    // A field emptied or refused kept its former figure: the totals are not the
    // fields' then, and are not shown. Both stand together.
    if (!fieldsRead()) {
        Edit25->clear();
        Edit26->clear();
        return;
    }
    Edit25->setText(kv::floatToStr(sum(v.supplyDriveCosts)));
    Edit26->setText(kv::floatToStr(sum(v.exhaustDriveCosts)));
    // The record is made only after both totals are written, so it always matches the shown pair.
    rec_.record();
}

// Updates one line of the supply or exhaust array from its field. An empty field returns before
// the array or the totals change, so the array keeps its former figure until new text is typed.
void TForm72::costChanged(bool exhaust, int line)
{
    const kv::Edit& e = *(exhaust ? exhaust_ : supply_)[std::size_t(line)];
    if (e.text().isEmpty())
        return;
    ProgramValues& v = pv();
    (exhaust ? v.exhaustDriveCosts : v.supplyDriveCosts)[std::size_t(line)] = cost(e);
    showTotal();
}

// Reads all six supply lines and then all six exhaust lines into the program-wide arrays, and
// refreshes the totals once at the end.
void TForm72::readCosts()
{
    ProgramValues& v = pv();
    for (int i = 0; i < 6; ++i)
        v.supplyDriveCosts[std::size_t(i)] = cost(*supply_[std::size_t(i)]);
    for (int i = 0; i < 6; ++i)
        v.exhaustDriveCosts[std::size_t(i)] = cost(*exhaust_[std::size_t(i)]);
    showTotal();
}

void TForm72::Button1Click()
{
    close();
}

// The technical-economic window's indicator histograms and the snapshot of its fields.
#include "measures/teo.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "measures/gr3.h"
#include "measures/mer.h"
#include "measures/teo_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

namespace {

// Names of the measures in the indicator table; rows 8 … 12
// take the user-named measures' names.
const char* const kHistogramNames[7] = {
    "Утепление ограждащих конструкций", "Замена оконных блоков",    "Автоматизация теплового узла",
    "Пофасадное регулирование",         "Дежурное отопление",       "Установка терморегуляторов",
    "Использование термоотражающей пленки",
};
QString histogramName(int r)
{
    if (r <= 7)
        return QString::fromUtf8(kHistogramNames[r - 1]);
    return pv().otherMeasureNames[r - 7];
}

const QString kNoConsumption = QStringLiteral("Годовое потребление тепловой энергии здания равно нулю\r"
                                              "Построение диаграмм не возможно");

} // namespace

double TForm15::fieldNumber(const kv::Edit& edit)
{
    // A row that does not pay back within the tabulated years counts as 19 years.
    if (edit.text() == kNotRepaid || edit.text() == kBeyondYears)
        return teo::kYears;
    return kv::strToFloat(edit.text());
}

void TForm15::Button6Click()
{
    // Every field is converted before the snapshot changes; the typed ones are
    // checked as a price and costs.
    typedTariff();
    for (int r = 1; r <= 12; ++r)
        keptCost(r);
    std::array<double, 50> values{};
    for (int k = 1; k <= 49; ++k)
        values[static_cast<std::size_t>(k)] = fieldNumber(*edit(k));
    for (int k = 1; k <= 49; ++k)
        editValues_[k] = values[static_cast<std::size_t>(k)];
}

void TForm15::Button5Click()
{
    ProgramValues& v = pv();
    // The user's "Диаграммы" draws the results of the inputs as they stand; "Расчет"
    // runs it with the results it has just written.
    if (v.silentRecalc == 0 && !requireResults(QStringLiteral("Диаграммы")))
        return;
    Button6Click();
    const TForm12& list = program().form12();
    std::vector<int> rows;
    for (int r = 1; r <= 12; ++r)
        if (list.rowTicked(r))
            rows.push_back(r);
    const double q = v.objectState[100];
    if (!rows.empty() && q == 0)
        throw ProgramError(kNoConsumption);
    TDM& dm = *DM;
    dm.refillTable(*dm.dde, static_cast<int>(rows.size()), [&](int i) {
        const int r = rows[static_cast<std::size_t>(i)];
        const RowSlots s = rowSlots(r);
        const double heat = editValues_[s.heat];
        dm.ddeNom->setInteger(i + 1);
        dm.ddeNam->setString(histogramName(r));
        dm.ddeGkl->setFloat(heat);
        dm.ddeGpr->setFloat(kv::roundDbl1(heat / q * 100));
        dm.ddeEko->setFloat(editValues_[s.money]);
        dm.ddeZat->setFloat(editValues_[s.cost]);
        // A payback that never comes has no length to draw: no bar, and the note under
        // the title says so; one beyond the tabulated years is drawn at their end.
        const QString shown = row(r).payback->text();
        dm.ddeSok->setFloat(shown == kNotRepaid ? 0.0 : editValues_[s.payback]);
    });
    QStringList never, beyond;
    // Their bars are marked as the window shows their paybacks, not with the length
    // they are drawn at.
    std::map<int, QString> marks;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        const QString shown = row(r).payback->text();
        if (shown == kNotRepaid)
            never << histogramName(r);
        else if (shown == kBeyondYears)
            beyond << histogramName(r);
        if (shown == kNotRepaid || shown == kBeyondYears)
            marks[int(i) + 1] = shown;
    }
    program().form16().setPaybackMarks(marks);
    QStringList note;
    if (!never.isEmpty())
        note << QStringLiteral("не окупается: ") + never.join(QStringLiteral(", "));
    if (!beyond.isEmpty())
        note << QStringLiteral("более 19 лет: ") + beyond.join(QStringLiteral(", "));
    program().form16().setPaybackNote(note.join(QStringLiteral("; ")));
    // The five indicators as pictures for the measures report, each in its own view;
    // the chart keeps the view it showed.
    TForm16& chart = program().form16();
    chart.saveReportPictures();
    if (v.silentRecalc == 0)
        chart.show();
}

// The report of the closed hot-water scheme: template otch17.rtf, section "G1",
// document "Мероприятие_G1", with the payback of the calculator and its chart.
#include "hotwater_measures/merg1.h"

#include "hotwater/gvs.h"
#include "app/program.h"
#include "data/globals.h"
#include "hotwater_measures/closed_calc.h"
#include "hotwater_measures/gvsd.h"
#include "hotwater_measures/nasgv.h"
#include "hotwater_measures/zatgv.h"
#include "platform/files/files.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// Names the measure when the hot-water calculation it was handed no longer stands.
const QString kTaker = QStringLiteral("Мероприятие «Организация системы ГВС по закрытой схеме»");

const QString kNoSaving = QStringLiteral("Составление отчета не возможно.\rНекорректно введены данные для расчета");
const QString kNotAllChosen =
    QStringLiteral("Составление отчета не возможно.\rВыбраны не все параметры по затратам и подбору оборудования");
const QString kNoPump = QStringLiteral("(не определен)");
const QString kYears =
    QStringLiteral("Расчетный базовый год не может быть\rбольше или равен году реализации мероприятия");

double number(const kv::Edit& e) { return kv::strToFloat(e.text()); }
ReportValue num(double v) { return ReportValue::number(v); }
ReportValue rnd(double v, int d) { return ReportValue::rounded(v, d, kv::RoundRule::Extended); }

bool priced(const kv::Edit& e)
{
    double v = 0;
    return kv::tryStrToFloat(e.text(), v) && v > 0;
}

bool allNumbers(std::initializer_list<const kv::Edit*> fields)
{
    for (const kv::Edit* e : fields) {
        double v = 0;
        if (!kv::tryStrToFloat(e->text(), v) || !std::isfinite(v))
            return false;
    }
    return true;
}

} // namespace

ReportScript TForm76::reportScript(const QString& payback) const
{
    const ProgramValues& v = pv();
    const THwsSavingRecord& rec = v.closedSchemeSaving;
    const TForm77& f77 = program().form77();
    const TForm78& f78 = program().form78();
    const double length = number(*f77.Edit1);
    const double worst = number(*f77.Edit2);
    const double tariff = number(*f78.Edit19);
    const double total = number(*f78.Edit25);
    const double saving = rec.values[10];
    const double byLength = length * 9 / 1000;
    const double byFlow = 1.4 * v.maxHeatedWaterFlow;
    const QString scheme = QString::number(v.hwsScheme);
    const bool twoStage = v.hwsScheme == 3 || v.hwsScheme == 4;
    const bool pictured =
        f77.pumpChosen() && QFileInfo::exists(kv::resolveProgramPath(QStringLiteral("\\Doc\\ngv.bmp")));
    const QString pump = pictured ? f77.Label6->caption() : kNoPump;

    std::vector<std::vector<ReportValue>> inputs;
    for (int i = 0; i <= 8; ++i)
        if (rec.values[std::size_t(i)] > 0)
            inputs.push_back({rec.captions[std::size_t(i)], num(rec.values[std::size_t(i)])});
    inputs.push_back({QStringLiteral("Коэффициент часовой неравномерности теплопотребления"),
                      rnd(v.hourlyNonuniformityCoefficients[3], 2)});

    std::vector<std::vector<ReportValue>> exchangers;
    const QString heatingFlow = QStringLiteral("Расход греющего теплоносителя (max), т/ч");
    const QString heatedFlow = QStringLiteral("Расход нагреваемого теплоносителя (max), т/ч");
    const QString plates = QStringLiteral("Количество пластин");
    const QString area = QStringLiteral("Площадь теплообмена, м2");
    if (twoStage) {
        exchangers = {{QStringLiteral("Предлагаемый к установке тип ТО I ступени"), ComboBox8->text()},
                      {plates, Edit15->text()},
                      {area, Edit28->text()},
                      {QStringLiteral("Предлагаемый к установке тип ТО II ступени"), ComboBox7->text()},
                      {plates, Edit11->text()},
                      {area, Edit29->text()},
                      {heatingFlow, Edit13->text()},
                      {heatedFlow, Edit14->text()}};
    } else {
        exchangers = {{QStringLiteral("Предлагаемый к установке тип ТО"), ComboBox3->text()},
                      {plates, Edit6->text()},
                      {area, Edit27->text()},
                      {heatingFlow, Edit8->text()},
                      {heatedFlow, Edit9->text()}};
    }

    const TCostSheet& sheet = v.closedSchemeCostSheet;
    // Exchangers without a price leave the cost and the payback without them: the
    // document says so rather than let a short payback speak for the whole scheme.
    QString unpriced;
    if (!(sheet.quantities[1] * sheet.prices[1] > 0))
        unpriced = QStringLiteral("Цена теплообменников не задана: затраты и срок окупаемости рассчитаны без "
                                  "стоимости теплообменников.");
    else if (twoStage && !priced(*Edit24))
        unpriced = QStringLiteral("Цена теплообменника I ступени не задана: затраты и срок окупаемости рассчитаны "
                                  "без его стоимости.");
    else if (twoStage && !priced(*Edit26))
        unpriced = QStringLiteral("Цена теплообменника II ступени не задана: затраты и срок окупаемости рассчитаны "
                                  "без его стоимости.");
    std::vector<std::vector<ReportValue>> costs;
    for (std::size_t k = 0; k < sheet.prices.size(); ++k) {
        const double q = sheet.quantities[k];
        const double product = q * sheet.prices[k];
        if (!(product > 0))
            continue;
        if (k == 1 && twoStage) {
            costs.push_back({sheet.captions[k] + QStringLiteral(" I ступень"), num(q), Edit24->text(), Edit24->text()});
            costs.push_back({sheet.captions[k] + QStringLiteral(" II ступень"), num(q), Edit26->text(), Edit26->text()});
            continue;
        }
        costs.push_back({sheet.captions[k], num(q), num(sheet.prices[k]), num(product)});
    }

    return {
        ReportStep::table("1*", inputs),
        ReportStep::marker("10*", num(length)),
        ReportStep::marker("11*", rnd(length * 6 / 1000, 3)),
        ReportStep::marker("12*", num(worst)),
        ReportStep::marker("13*", rnd(worst * 30 / 1000, 1)),
        ReportStep::marker("14*", rnd(byLength, 1)),
        ReportStep::marker("15*", rnd(worst * 30 / 1000, 1)),
        ReportStep::marker("16*", rnd(byFlow, 1)),
        ReportStep::marker("17*", rnd(std::max(byLength, byFlow), 1)),
        ReportStep::marker("18*", pump),
        ReportStep::marker("19*", hwm::schemeName(v.hwsScheme)),
        ReportStep::marker("20*", scheme),
        ReportStep::marker("21*", num(number(*f77.Edit3))),
        // The picture only of a pump chosen in this visit: without one the document
        // still goes out, the pump named as not determined.
        pictured ? ReportStep::picture("22*", QStringLiteral("ngv"), {ReportOp::end()})
                 : ReportStep::marker("22*", QString()),
        ReportStep::marker("23*", pump),
        ReportStep::marker("24*", num(rec.values[11])),
        // Where the base comes from: the metered use, or the hot-water calculation's
        // method, or a load typed here.
        ReportStep::marker("25*", rec.base.isEmpty() && (rec.mode == 2 || rec.mode == 4)
                                      ? gvs::baseSentence({}, true, 0)
                                      : rec.base),
        ReportStep::marker("30*", num(rec.values[11])),
        ReportStep::marker("31*", num(saving)),
        ReportStep::marker("32*", num(tariff)),
        ReportStep::marker("33*", rnd(saving * tariff, 0)),
        ReportStep::marker("34*", scheme),
        ReportStep::table("35*", exchangers),
        // The total stands below the last column of the cost rows.
        ReportStep::table("50*", costs,
                          {ReportOp::left(), ReportOp::down(), ReportOp::text(f78.Edit25->text()), ReportOp::end()}),
        ReportStep::marker("51*", rnd(total / 1000, 1)),
        ReportStep::marker("52*", unpriced),
        ReportStep::marker("70*", rnd(total / 1000, 1)),
        ReportStep::marker("71*", num(saving)),
        ReportStep::marker("72*", rnd(saving * tariff / 1000, 1)),
        ReportStep::marker("73*", rnd(total / saving / tariff, 1)),
        ReportStep::marker("74*", payback),
        ReportStep::picture("75*", QStringLiteral("bbm"), {ReportOp::end()}),
    };
}

void TForm76::Button14Click()
{
    if (!opened_.require(kTaker))
        return;
    // A step an input typed since has undone is named before any other check: the
    // load retyped after the exchangers and the pump is the load, not a step never done.
    {
        const TForm78& costs = program().form78();
        std::vector<const kv::CalculationRecord*> steps{&data_, &program().form80().calculation(), &rec_};
        for (Stage st : stagesInUse())
            steps.push_back(&rating(st));
        steps.insert(steps.end(), {&program().form77().selection(), &program().form78().handOver(), &costs.calculation()});
        if (!kv::CalculationRecord::requireNoneOutdated(kTaker, steps))
            return;
    }
    ProgramValues& v = pv();
    THwsSavingRecord& rec = v.closedSchemeSaving;
    if (v.closedSchemeState != 3 || rec.mode <= 0) {
        kv::messages().showMessage(rec.mode <= 0 ? kNoSaving : kNotAllChosen);
        return;
    }
    const TForm77& f77 = program().form77();
    // Everything the payback and the document need is checked before either is made,
    // so a refusal leaves no payback or document of an earlier run behind.
    if (ComboBox16->text().toInt() >= ComboBox17->text().toInt()) {
        kv::messages().showMessage(kYears);
        return;
    }
    const TForm78& f78 = program().form78();
    // The cost sheet may have been closed by its frame with no tariff: say so, as the
    // sheet itself does, rather than blame the data in general.
    if (!tariffGiven(f78.Edit19->text())) {
        kv::messages().showMessage(QStringLiteral("Укажите тариф на тепловую энергию"));
        return;
    }
    if (!allNumbers({f77.Edit1, f77.Edit2, f77.Edit3, f78.Edit25}) || !(rec.values[10] > 0)
        || !(number(*f78.Edit25) > 0)) {
        kv::messages().showMessage(kNoSaving);
        return;
    }
    // One calculation in one document: the saving, the exchangers, the pump and the
    // costs of the inputs as they stand.
    if (!program().form80().calculation().require(kTaker) || !requireExchangers(kTaker)
        || !f77.selection().require(kTaker) || !f78.calculation().require(kTaker))
        return;
    if (!ReportMayStart(*ListBox1, QStringLiteral("Мероприятие_G1.rtf")))
        return;
    rec.paybackSaving = rec.values[10];
    rec.paybackCost = kv::roundExt1(number(*f78.Edit25) / 1000);
    const std::optional<QString> payback = payback_();
    if (!payback)
        return; // the calculator said why; nothing is written
    ReportDescription r;
    r.templateFile = QStringLiteral("otch17.rtf");
    r.sectionCode = QStringLiteral("G1");
    r.title = QStringLiteral("Мероприятие_G1");
    r.workFolderCopy = true;
    r.script = reportScript(*payback);
    r.figures = program().form59().sectionFigures(opened_);
    ProduceReport(r);
}

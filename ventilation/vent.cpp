#include "ventilation/vent.h"

#include "app/objects.h"
#include "app/program.h"
#include "data/dm.h"
#include "data/field_rules.h"
#include "data/globals.h"
#include "heating/vvo.h"
#include "heating/vvo_calc.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/messages.h"
#include "platform/ui/pending.h"
#include "ventilation/mvent.h"
#include "ventilation/vent_calc.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

kv::Label* addCaption(kv::Place place, const QString& name, const QString& text, int x, int y, int width)
{
    auto* l = new kv::Label(place, name, text);
    l->setBounds(x, y, width, 30);
    l->setWordWrap(true);
    return l;
}

// The input window's figures of the selected object (the building's volume, the
// design temperature of ventilation): this window, always the selected object's,
// computes with them and hands its volume there. None while that window holds another
// object's.
TForm55::SystemFigures* objectFigures()
{
    return program().form55().selectedObjectFigures();
}

// The volume the input window holds for the selected object; 0 when none.
double heldVolume()
{
    const TForm55::SystemFigures* figures = objectFigures();
    return figures ? figures->volume : 0;
}

} // namespace

TForm58::TForm58()
    : kv::Form("Form58")
{
    // Leaving for another object asks as "Выход" does.
    OnLeaveQuery = [this] { return mayLeave(); };
    setCaption(QStringLiteral("Расчет системы вентиляции"));
    setCentered(true);
    setClientSize(1234, 532);
    // Left by "Выход" only, which asks before typed inputs are lost.
    setCloseIcon(false);

    // Column 1: the building, its climate and rooms. Its lists end at one right edge;
    // the building type spans the whole column under its caption, for the longest
    // type ("Сервисные предприятия (ателье, химчистки, ремонт)") to be read whole.
    const int x1 = 12, w1 = 250, e1 = 268, right1 = 412;
    int y = 12;
    auto combo = [&](const QString& name, const QString& label, const QStringList& items) {
        addCaption(this, name + QStringLiteral("Label"), label, x1, y, 170);
        auto* c = new kv::ComboBox(this, name, kv::ComboStyle::DropDownList);
        c->setItems(items);
        c->setBounds(x1 + 176, y + 4, right1 - (x1 + 176), 22);
        y += 34;
        return c;
    };
    auto* typeCaption = new kv::Label(this, "ComboBox1Label", QStringLiteral("Тип здания (сооружения)"));
    typeCaption->setBounds(x1, y, right1 - x1, 18);
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(x1, y + 20, right1 - x1, 22);
    y += 56;
    ComboBox3 = combo(QStringLiteral("ComboBox3"), QStringLiteral("Характер деятельности человека"),
                      {QStringLiteral("спокойный"), QStringLiteral("умеренный"),
                       QStringLiteral("с физической нагрузкой")});
    ComboBox4 = combo(QStringLiteral("ComboBox4"), QStringLiteral("Расположение объекта"),
                      {QStringLiteral("сельская местность"), QStringLiteral("небольшой город"),
                       QStringLiteral("крупный мегаполис")});
    ComboBox2 = combo(QStringLiteral("ComboBox2"), QStringLiteral("Температурный график"),
                      {QStringLiteral("150/70"), QStringLiteral("130/70"), QStringLiteral("120/70"),
                       QStringLiteral("115/70"), QStringLiteral("95/70"), QStringLiteral("90/70"),
                       QStringLiteral("85/65"), QStringLiteral("85/60"), QStringLiteral("80/60")});
    ComboBox1->setDropDownCount(20);
    ComboBox3->setItemIndex(0);
    ComboBox4->setItemIndex(0);
    ComboBox2->setItemIndex(0);

    int labelNo = 100;
    auto field = [&](const QString& name, const QString& label, int x, int width, int editX, int& row) {
        addCaption(this, kv::numbered("Label", labelNo++), label, x, row, width);
        auto* e = new kv::Edit(this, name);
        e->setBounds(editX, row + 4, 90, 22);
        row += 34;
        return e;
    };
    Edit1 = field(QStringLiteral("Edit1"), QStringLiteral("Тем-ра внутреннего воздуха"), x1, w1, e1, y);
    Edit25 = field(QStringLiteral("Edit25"), QStringLiteral("Средн. тем-ра за отопит. период"), x1, w1, e1, y);
    Edit2 = field(QStringLiteral("Edit2"), QStringLiteral("Расч. тем-ра наружного воздуха"), x1, w1, e1, y);
    Edit3 = field(QStringLiteral("Edit3"), QStringLiteral("Объем здания, м3"), x1, w1, e1, y);
    Edit4 = field(QStringLiteral("Edit4"), QStringLiteral("Площадь отапл. помещений, м2"), x1, w1, e1, y);
    Edit5 = field(QStringLiteral("Edit5"), QStringLiteral("Площ. помещ. с основн. пребыван. людей, м2"), x1, w1, e1,
                  y);
    Edit6 = field(QStringLiteral("Edit6"), QStringLiteral("Средняя высота помещений,м"), x1, w1, e1, y);
    Edit8 = field(QStringLiteral("Edit8"), QStringLiteral("Кратность воздухообмена"), x1, w1, e1, y);
    Edit7 = field(QStringLiteral("Edit7"), QStringLiteral("Удельная вентиляционная характеристика"), x1, w1, e1, y);
    Edit27 = field(QStringLiteral("Edit27"), QStringLiteral("Факт. кол-во затраченного тепла"), x1, w1, e1, y);
    lockGivenInputs();

    // Column 2: people, units and the period.
    const int x2 = 428, w2 = 280, e2 = 714;
    y = 12;
    Edit9 = field(QStringLiteral("Edit9"), QStringLiteral("Кол-во чел. (периодическое пребывание)"), x2, w2, e2, y);
    Edit10 = field(QStringLiteral("Edit10"), QStringLiteral("Среднее кол-во чел. (кратковременное пребывание)"), x2,
                   w2, e2, y);
    Edit11 = field(QStringLiteral("Edit11"), QStringLiteral("Производительность вентустановок по воздуху, м3/ч"), x2,
                   w2, e2, y);
    Edit12 = field(QStringLiteral("Edit12"), QStringLiteral("Производительность вентустановок по теплу, Гкал/ч"), x2,
                   w2, e2, y);
    Edit21 = field(QStringLiteral("Edit21"), QStringLiteral("Кол-во дней отопит. периода"), x2, w2, e2, y);
    Edit22 = field(QStringLiteral("Edit22"), QStringLiteral("Кол-во раб. дней в отопит. периоде"), x2, w2, e2, y);
    Edit23 = field(QStringLiteral("Edit23"), QStringLiteral("Кол-во часов работы вентсистемы в сутки"), x2, w2, e2, y);
    Edit29 = field(QStringLiteral("Edit29"), QStringLiteral("Норма расхода воздуха на одного человека, м3/ч"), x2, w2,
                   e2, y);
    Edit30 = field(QStringLiteral("Edit30"),
                   QStringLiteral("Норма расхода воздуха на человека, м3/ч (кратковременное пребывание)"), x2, w2, e2,
                   y);
    Edit29->setText(QStringLiteral("30"));
    Edit30->setText(QStringLiteral("30"));

    Label30 = new kv::Label(
        this, "Label30",
        QStringLiteral("Для проведения анализа и составления отчета необходимо указать самостоятельно объем приточного "
                       "воздуха, который вы собираетесь рекомендавать для оптимизации режима работы системы вентиляции "
                       "(значние должно ледать между объемом приточного воздуха, рассчитанного по уд. хар-ке и по "
                       "концентрации СО2)"));
    Label30->setBounds(x2, y + 4, 376, 96);
    Label30->setWordWrap(true);
    Label30->setBold(true);
    Label30->setFontColor(QColor(128, 0, 0));
    y += 104;
    addCaption(this, QStringLiteral("Label31"), QStringLiteral("ввести значение ниже, м3/ч"), x2, y, w2);
    Edit28 = new kv::Edit(this, "Edit28");
    Edit28->setBounds(e2, y + 4, 90, 22);

    // Column 3: the results.
    GroupBox1 = new kv::GroupBox(this, "GroupBox1", QStringLiteral("Расчетные данные (для анализа)"));
    GroupBox1->setBounds(820, 8, 402, 396);
    const int x3 = 10, w3 = 280, e3 = 296;
    y = 22;
    auto result = [&](const QString& name, const QString& label, kv::Label** labelOut = nullptr) {
        kv::Label* l = addCaption(GroupBox1, kv::numbered("Label", labelNo++), label, x3, y, w3);
        if (labelOut)
            *labelOut = l;
        auto* e = new kv::Edit(GroupBox1, name);
        e->setBounds(e3, y + 4, 96, 22);
        e->setReadOnly(true);
        y += 37;
        return e;
    };
    Edit13 = result(QStringLiteral("Edit13"), QStringLiteral("Расход воздуха по кратн. воздухообмена"), &Label15);
    Edit14 = result(QStringLiteral("Edit14"), QStringLiteral("Расход воздуха по количеству людей"), &Label16);
    Edit15 = result(QStringLiteral("Edit15"), QStringLiteral("Расход воздуха по раб. площади на чел."), &Label17);
    Edit16 = result(QStringLiteral("Edit16"), QStringLiteral("Расчетная нагрузка по уд. вент. хар-ке"));
    Edit17 = result(QStringLiteral("Edit17"), QStringLiteral("Объем приточного воздуха (по уд. хар-ке), м3/ч"));
    Edit18 = result(QStringLiteral("Edit18"), QStringLiteral("Объем рециркуляционного воздуха, м3/ч"));
    Edit19 = result(QStringLiteral("Edit19"), QStringLiteral("Расчетная мощность калорифера, кВт "));
    Edit20 = result(QStringLiteral("Edit20"), QStringLiteral("Расход воды в системе вентиляции"));
    Edit24 = result(QStringLiteral("Edit24"), QStringLiteral("Объем приточного воздуха (по конц. СО2), м3/ч"));
    Edit26 = result(QStringLiteral("Edit26"), QStringLiteral("Потребление тепла за отопит. период"));

    // Enter walks through the fields the auditor types and ends on "Расчет".
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Расчет"));
    kv::Edit* typed[] = {Edit1,  Edit25, Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit8,  Edit7,  Edit27,
                         Edit9,  Edit10, Edit11, Edit12, Edit21, Edit22, Edit23, Edit29, Edit30, Edit28};
    const int typedCount = int(std::size(typed));
    for (int i = 0; i < typedCount; ++i) {
        kv::Control* next = i + 1 < typedCount ? static_cast<kv::Control*>(typed[i + 1]) : Button2;
        kv::installNumericFilter(*typed[i], kv::signedDecimalKeys(next));
    }

    const int by = 420;
    Button2->setBounds(820, by, 126, 30);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Сохранить"));
    Button4->setBounds(958, by, 126, 30);
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Отчет"));
    Button5->setBounds(1096, by, 126, 30);
    Button6 = new kv::Button(this, "Button6", QStringLiteral("Мероприятия"));
    Button6->setBounds(820, by + 42, 126, 30);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(1096, by + 42, 126, 30);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Button3"));
    Button3->hide();
    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->hide();


    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox3->OnChange = [this] { ComboBox3Change(); };
    Edit3->OnChange = [this] { Edit3Change(); };
    Edit7->OnChange = [this] { Edit7Change(); };
    Edit27->OnChange = [this] { Edit27Change(); };
    // "Расчет" reads every figure of the first two columns and the schedule, the
    // activity and the location. Results of other values would contradict what the
    // report, the measures menu and the measures print beside them: a change of any
    // of them empties the results, and "Расчет" is needed again.
    for (kv::Edit* e : {Edit1, Edit25, Edit2, Edit3, Edit4, Edit5, Edit6, Edit8, Edit7, Edit9, Edit10, Edit11, Edit12,
                        Edit21, Edit22, Edit23, Edit29, Edit30})
        rec_.watch(*e);
    rec_.watch(*ComboBox2, QStringLiteral("Температурный график"));
    rec_.watch(*ComboBox3, QStringLiteral("Характер деятельности человека"));
    rec_.watch(*ComboBox4, QStringLiteral("Расположение объекта"));
    rec_.onOutdated([this] { clearResults(); });
    OnShow = [this] { lockGivenInputs(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    // The three flow captions answer no click; typing the hours no longer reruns the
    // type lookup, so a q_v typed by hand stays until the volume or the type changes.
    // The row it fills and its "Сохранить" writes whole.
    for (const auto& [name, edit] : storedFields())
        holding().declare({QStringLiteral("fo0v"), QString::fromLatin1(name), edit});
    for (const auto& [name, box] : storedChoices())
        holding().declare({QStringLiteral("fo0v"), QString::fromLatin1(name), box});
    // Another window's save of the building's rows (the building calculation's, the
    // heating analysis's) is shown here where the window shows them as copies.
    holding().whenRowsStored([this](int nom, const QStringList& tables) { followStoredBuilding(nom, tables); });
}

void TForm58::followStoredBuilding(int nom, const QStringList& tables)
{
    TDM& dm = *DM;
    if (!visible() || dm.main->isEmpty() || dm.mainNom->asInteger() != nom
        || (!owner().isEmpty() && owner() != objects::subject()))
        return;
    // The volume held when the window was filled follows the input window's figures:
    // leaving without saving gives back the volume stored now, not the one before.
    if (kept_)
        kept_->volume = heldVolume();
    // A row of its own holds its own climate and volume, whatever the building's rows
    // hold since; without one the window shows the building's indoor temperature,
    // volume and working days as the input window filled them, and shows them as
    // stored now where nothing was typed over them.
    if (dm.fo0v->locate(QStringLiteral("Soot"), {nom}, false))
        return;
    const auto fields = storedFields();
    const auto entryOf = [&fields](const kv::Edit* e) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].second == e)
                return int(i);
        return -1;
    };
    std::vector<std::pair<kv::Edit*, QString>> shown;
    if (tables.contains(dm.fo2->name(), Qt::CaseInsensitive) && !saved_.changed(entryOf(Edit1))
        && dm.fo2->locate(QStringLiteral("Soot"), {nom}, false))
        shown.emplace_back(Edit1, dm.fo2Tvn->asString());
    if (tables.contains(dm.fo6->name(), Qt::CaseInsensitive) && !saved_.changed(entryOf(Edit3))) {
        const double held = heldVolume();
        if (held != 0)
            shown.emplace_back(Edit3, kv::floatToStr(held));
        else if (dm.fo6->locate(QStringLiteral("Soot"), {nom}, false))
            shown.emplace_back(Edit3, dm.fo6Vol->asString());
    }
    // The working days of the heating season, as the input window holds them for the
    // object (else from the row).
    if (tables.contains(dm.fo4->name(), Qt::CaseInsensitive) && !saved_.changed(entryOf(Edit22))) {
        const TForm55::SystemFigures* figures = objectFigures();
        if (figures && figures->seasonWorkDays != 0)
            shown.emplace_back(Edit22, kv::floatToStr(figures->seasonWorkDays));
        else if (dm.fo4->locate(QStringLiteral("Soot"), {nom}, false))
            shown.emplace_back(Edit22, kv::floatToStr(kv::roundDbl(vvo::workDays(dm.fo4Ndn->asFloat()), 0)));
    }
    if (shown.empty())
        return;
    {
        // As the input window fills the window: the volume looks no q_v up and hands
        // nothing back there.
        struct Filling {
            Filling() { pv().ventOpenedFromInput = 1; }
            ~Filling() { pv().ventOpenedFromInput = 0; }
        } filling;
        for (const auto& [edit, text] : shown)
            edit->setText(text);
    }
    for (const auto& [edit, text] : shown)
        saved_.mark(entryOf(edit));
    lockGivenInputs();
}

SectionFigures TForm58::sectionFigures(const kv::CalculationRecord& madeBy) const
{
    return {{QStringLiteral("fo0v"), QStringLiteral("fo0vm")},
            &madeBy,
            unsaved() || program().form55().unsaved(TForm55::Group::Ventilation)};
}

void TForm58::readBy(kv::CalculationRecord& opened)
{
    opened.dependsOn(rec_);
    opened.setReopenRefusal(QStringLiteral("%1: после того как мероприятие открыто, в окне «%2» выполнен «Расчет» по "
                                           "другим исходным данным.\rОткройте мероприятие заново кнопкой «Мероприятия»")
                                .arg(QStringLiteral("%1"), rec_.window()));
}

void TForm58::ComboBox1Change()
{
    const double volume = heldVolume();
    if (volume == 0 || pv().ventOpenedFromInput != 0)
        return;
    const QString type = ComboBox1->text();
    std::vector<vent::VolumeRow> rows;
    kv::Query q(DM->database());
    q.addSql(QStringLiteral("select vol, vn"));
    q.addSql(QStringLiteral("FROM \":ZBQ:ud.db\""));
    q.addSql(QStringLiteral("where tip = :tip"));
    q.bind(QStringLiteral("tip"), type);
    q.open();
    for (q.first(); !q.eof(); q.next())
        rows.push_back({q.asFloat(QStringLiteral("vol")), q.asFloat(QStringLiteral("vn"))});
    const std::optional<double> qv = vent::ventilationCharacteristic(rows, volume);
    if (!qv)
        throw ProgramError(QStringLiteral("Для типа здания «%1» нет удельной вентиляционной характеристики").arg(type));
    Edit7->setText(kv::floatToStr(kv::roundDbl3(*qv)));
}

void TForm58::ComboBox3Change()
{
    static const char* const norms[] = {"30", "40", "60"};
    const int i = ComboBox3->itemIndex();
    if (i >= 0 && i < 3)
        Edit29->setText(QString::fromLatin1(norms[i]));
}

void TForm58::Edit3Change()
{
    // Said, not thrown: the window sets this field while it opens, and a stored volume
    // no building has must not keep it shut.
    if (!Edit3->text().trimmed().isEmpty()) {
        const double volume = kv::strToFloat(Edit3->text());
        const kv::Limits limits = kv::rules::limits(QStringLiteral("fo0v"), QStringLiteral("V"));
        if (!kv::withinLimits(volume, limits)) {
            kv::messages().showMessage(kv::limitRefusal(kv::captionOf(*Edit3), Edit3->text().trimmed(), volume, limits));
            return;
        }
        if (TForm55::SystemFigures* figures = objectFigures())
            figures->volume = volume;
        // A volume typed here is taken back with the rest when the window is left
        // without saving.
        if (pv().ventOpenedFromInput == 0) {
            const TForm55& f55 = program().form55();
            handed_ = HandBack{f55.Edit86->text(), f55.Edit62->text(), volume};
        }
    }
    ComboBox1Change();
    // The input window's design load is q_v times this volume: a volume typed key by
    // key, whose q_v stops changing after the first digit, moves it as a pasted one.
    handQvToInput(false);
}

void TForm58::Edit7Change()
{
    handQvToInput(true);
}

void TForm58::handQvToInput(bool sayRefusal)
{
    // The input window's q_v and ventilation design load follow this field. Those
    // fields recompute each other only while focused, so this starts nothing there.
    if (pv().ventOpenedFromInput != 0)
        return;
    TForm55& f55 = program().form55();
    double qv = 0;
    // Only a number a building can have is handed on; any other text ("nan", a
    // paste, a field emptied to be retyped) leaves the input window's q_v as it was,
    // and this window refuses it when it uses it. A value no building has is said.
    if (!kv::tryStrToFloat(Edit7->text(), qv))
        return;
    // Said, not thrown: the window sets this field while it opens.
    const kv::Limits limits = kv::rules::limits(QStringLiteral("fo0v"), QStringLiteral("Ud"));
    if (!kv::withinLimits(qv, limits)) {
        if (sayRefusal)
            kv::messages().showMessage(kv::limitRefusal(kv::captionOf(*Edit7), Edit7->text().trimmed(), qv, limits));
        return;
    }
    // Whatever this window hands over is taken back when it is left without saving.
    const auto handedNow = [this, &f55] { handed_ = HandBack{f55.Edit86->text(), f55.Edit62->text(), heldVolume()}; };
    f55.Edit86->setText(Edit7->text());
    handedNow();
    // The load is q_v at the volume this window shows: none for an empty volume (the
    // last volume typed before it was erased is no volume of the building).
    double volume = 0;
    if (Edit3->text().trimmed().isEmpty()) {
        f55.Edit62->clear();
        handedNow();
        return;
    }
    if (!kv::tryStrToFloat(Edit3->text(), volume)
        || !kv::withinLimits(volume, kv::rules::limits(QStringLiteral("fo0v"), QStringLiteral("V"))))
        return;
    TDM& dm = *DM;
    if (dm.main->isEmpty() || !dm.fo4->locate(QStringLiteral("Soot"), {dm.mainNom->asInteger()}, false))
        return;
    const TForm55::SystemFigures* figures = objectFigures();
    const double designTempVent = figures ? figures->designTempVent : 0;
    const double load = qv * volume * (dm.fo4Tvn->asFloat() - designTempVent) / 1000000;
    if (!std::isfinite(load)) {
        if (sayRefusal)
            kv::messages().showMessage(kv::notFiniteMessage());
        return;
    }
    f55.Edit62->setText(kv::floatToStr(kv::roundDbl3(load)));
    handedNow();
}

void TForm58::withdrawHandBack()
{
    if (!kept_ || !handed_)
        return;
    TForm55& f55 = program().form55();
    // Fields retyped in the input window since are the auditor's: they stay.
    if (f55.Edit86->text() == handed_->qv && f55.Edit62->text() == handed_->load) {
        f55.Edit86->setText(kept_->qv);
        f55.Edit62->setText(kept_->load);
    }
    if (TForm55::SystemFigures* figures = objectFigures(); figures && figures->volume == handed_->volume)
        figures->volume = kept_->volume;
    handed_.reset();
}

double TForm58::typedValue(const kv::Edit& e) const
{
    // A field the window stores is read against its declared domain (the days whole
    // and within a year, the hours within a day, the temperatures of their kind);
    // the others are amounts.
    const QString caption = kv::captionOf(e);
    for (const auto& [name, edit] : storedFields())
        if (edit == &e)
            return kv::rules::typedValue(QStringLiteral("fo0v"), QString::fromLatin1(name), caption, e.text());
    return kv::inputToFloat(caption, e.text(), kv::Quantity::Amount);
}

void TForm58::checkWorkDays(double days, double workDays) const
{
    if (workDays > days)
        throw ProgramError(kv::inputRefusal(kv::captionOf(*Edit22))
                           + QStringLiteral(": рабочих дней (%1) больше, чем дней в поле «%2» (%3)")
                                 .arg(kv::floatToStr(workDays), kv::captionOf(*Edit21), kv::floatToStr(days)));
}

void TForm58::Edit27Change()
{
    if (pv().ventOpenedFromInput == 0) {
        actualHeatSource_ = vent::ActualHeatSource::Metered;
        return;
    }
    const TForm55& f55 = program().form55();
    if (!f55.RadioButton8->checked())
        actualHeatSource_ = vent::ActualHeatSource::Metered;
    else if (f55.RadioButton5->checked())
        actualHeatSource_ = vent::ActualHeatSource::ByHours;
    else
        actualHeatSource_ = vent::ActualHeatSource::ByLoadShare;
}

void TForm58::clearResults()
{
    for (kv::Edit* e : {Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20, Edit24, Edit26})
        e->clear();
}

void TForm58::clearObjectInputs()
{
    for (kv::Edit* e : {Edit4, Edit5, Edit6, Edit8, Edit9, Edit10, Edit23, Edit28})
        e->clear();
    ComboBox2->setItemIndex(0);
    ComboBox3->setItemIndex(0);
    ComboBox4->setItemIndex(0);
    Edit29->setText(QStringLiteral("30"));
    Edit30->setText(QStringLiteral("30"));
    clearResults();
}

void TForm58::lockGivenInputs()
{
    for (kv::Edit* e : {Edit1, Edit25, Edit2, Edit3})
        e->setReadOnly(!e->text().trimmed().isEmpty());
}

void TForm58::Button1Click()
{
    // Leaving never drops typed inputs without a word, as the input window asks:
    // "Да" saves them (a refused field keeps the window open), "Нет" leaves.
    if (!mayLeave())
        return;
    clearResults();
    close();
}

bool TForm58::mayLeave()
{
    bool saved = false;
    if (!kv::mayLeave(unsaved() ? QStringList{QStringLiteral("расчет системы вентиляции")} : QStringList(),
                      [this, &saved] {
                          Button4Click();
                          saved = true;
                          return true;
                      }))
        return false;
    // Left without saving: the q_v, the design load and the volume it handed to the
    // input window go with what was typed here. The record of "Расчет" stays: the
    // inputs it was made from still stand, and the measures opened from it go on.
    if (!saved)
        withdrawHandBack();
    return true;
}

std::vector<std::pair<const char*, kv::Edit*>> TForm58::storedFields() const
{
    return {{"Tv", Edit1},  {"Ts", Edit25}, {"Tr", Edit2},  {"V", Edit3},   {"Sp", Edit4},  {"Sl", Edit5},
            {"Hp", Edit6},  {"Ud", Edit7},  {"Qf", Edit27}, {"Kv", Edit8},  {"Kp", Edit9},  {"Ks", Edit10},
            {"Qv", Edit11}, {"Qt", Edit12}, {"Kd", Edit21}, {"Kr", Edit22}, {"Kc", Edit23}};
}

std::vector<std::pair<const char*, kv::ComboBox*>> TForm58::storedChoices() const
{
    return {{"Tg", ComboBox2}, {"Tip", ComboBox1}, {"Har", ComboBox3}, {"Ras", ComboBox4}};
}

QStringList TForm58::storedState() const
{
    QStringList state;
    for (const auto& [name, edit] : storedFields())
        state << edit->text();
    state << Edit28->text();
    for (const kv::ComboBox* c : {ComboBox2, ComboBox1, ComboBox3, ComboBox4})
        state << QString::number(c->itemIndex());
    return state;
}

void TForm58::markSaved()
{
    saved_.mark();
    const TForm55& f55 = program().form55();
    kept_ = HandBack{f55.Edit86->text(), f55.Edit62->text(), heldVolume()};
    handed_.reset();
}

bool TForm58::unsaved() const { return saved_.changed(); }

void TForm58::showStoredCapacities(const QString& air, const QString& heat)
{
    // Shown for another object, or not shown: filled from the stored row when opened.
    if (!visible() || owner() != program().form55().owner())
        return;
    Edit11->setText(air);
    Edit12->setText(heat);
    const auto fields = storedFields();
    for (int i = 0; i < int(fields.size()); ++i)
        if (fields[std::size_t(i)].second == Edit11 || fields[std::size_t(i)].second == Edit12)
            saved_.mark(i);
}

TForm58::Typed TForm58::typedSinceFilled(const std::vector<const kv::Edit*>& handedAnew) const
{
    Typed typed;
    if (!visible())
        return typed;
    // The entries of storedState: the stored fields, the recommended air, the lists.
    const auto fields = storedFields();
    int entry = 0;
    for (const auto& [name, edit] : fields) {
        if (saved_.changed(entry) && std::find(handedAnew.begin(), handedAnew.end(), edit) == handedAnew.end())
            typed.edits.emplace_back(edit, edit->text());
        ++entry;
    }
    if (saved_.changed(entry))
        typed.edits.emplace_back(Edit28, Edit28->text());
    ++entry;
    for (kv::ComboBox* c : {ComboBox2, ComboBox1, ComboBox3, ComboBox4}) {
        if (saved_.changed(entry))
            typed.lists.emplace_back(c, c->itemIndex());
        ++entry;
    }
    typed.kept = kept_;
    typed.handed = handed_;
    return typed;
}

void TForm58::putBackTyped(const Typed& typed)
{
    if (typed.edits.empty() && typed.lists.empty())
        return;
    for (const auto& [list, index] : typed.lists)
        list->setItemIndex(index);
    for (const auto& [edit, text] : typed.edits)
        edit->setText(text);
    kept_ = typed.kept;
    handed_ = typed.handed;
}

namespace {

vent::Co2Inputs co2Inputs(const TForm58& f)
{
    // Every field the balance could read must hold a number.
    for (const kv::Edit* e : {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.Edit6, f.Edit7, f.Edit8, f.Edit9,
                              f.Edit10, f.Edit11, f.Edit12})
        f.typedValue(*e);
    vent::Co2Inputs in;
    in.heatedArea = f.typedValue(*f.Edit4);
    in.mainArea = f.typedValue(*f.Edit5);
    in.height = f.typedValue(*f.Edit6);
    in.periodicPeople = f.typedValue(*f.Edit9);
    in.shortPeople = f.typedValue(*f.Edit10);
    in.locationIndex = f.ComboBox4->itemIndex();
    in.activityIndex = f.ComboBox3->itemIndex();
    return in;
}

} // namespace

void TForm58::Button2Click()
{
    rec_.forget();
    clearResults();
    vent::ChainInputs in;
    in.airPerPerson = typedValue(*Edit29);
    in.airPerShortStay = typedValue(*Edit30);
    in.indoorTemp = typedValue(*Edit1);
    in.outdoorTemp = typedValue(*Edit2);
    in.volume = typedValue(*Edit3);
    in.heatedArea = typedValue(*Edit4);
    in.mainArea = typedValue(*Edit5);
    in.height = typedValue(*Edit6);
    in.qv = typedValue(*Edit7);
    in.exchangeRate = typedValue(*Edit8);
    in.periodicPeople = typedValue(*Edit9);
    in.shortPeople = typedValue(*Edit10);
    typedValue(*Edit11);
    typedValue(*Edit12);
    in.meanTemp = typedValue(*Edit25);
    const double days = typedValue(*Edit21);
    in.workDays = typedValue(*Edit22);
    checkWorkDays(days, in.workDays);
    in.hoursPerDay = typedValue(*Edit23);
    std::tie(in.supplyTemp, in.returnTemp) = vent::scheduleTemps(ComboBox2->text());
    const vent::ChainResults r = vent::chain(in);
    // Formatted before anything is shown: a figure that is no number leaves no half
    // result. The air flows and loads stand on their own; a CO2 search the rooms cannot
    // settle is said after them and leaves only its own field empty.
    kv::PendingTexts shown;
    shown.set(*Edit13, r.exchangeFlow);
    shown.set(*Edit14, r.peopleFlow);
    shown.set(*Edit15, r.areaFlow);
    shown.set(*Edit16, r.designLoad);
    shown.set(*Edit17, r.qvFlow);
    shown.set(*Edit18, r.recirculated);
    shown.set(*Edit19, r.heaterPower);
    shown.set(*Edit20, r.waterFlow);
    shown.set(*Edit26, r.periodHeat);
    shown.apply();
    Edit24->setText(QString::number(vent::co2Supply(co2Inputs(*this))));
    rec_.record();
}

void TForm58::Button3Click()
{
    Edit24->clear();
    Edit24->setText(QString::number(vent::co2Supply(co2Inputs(*this))));
}

void TForm58::Button4Click()
{
    const auto fields = storedFields();
    // What is saved could have been typed: every field is checked before the table is
    // touched, so a refusal leaves no row begun for a later move to write.
    for (const auto& [name, edit] : fields)
        if (!edit->text().trimmed().isEmpty())
            typedValue(*edit);
    // The period's days are what the stored row is counted over when the window is
    // opened again and the measures are made from it: a row is never stored without
    // them, as "Расчет" never calculates without them.
    checkWorkDays(typedValue(*Edit21), typedValue(*Edit22));
    kv::Table& t = *DM->fo0v;
    const int nom = DM->mainNom->asInteger();
    if (t.locate(QStringLiteral("Soot"), {nom}, false)) {
        t.edit();
    } else {
        t.append();
        t.field(QStringLiteral("Soot")).setInteger(nom);
    }
    try {
        for (const auto& [name, edit] : fields)
            t.field(QString::fromLatin1(name)).setString(edit->text());
        for (const auto& [name, box] : storedChoices())
            t.field(QString::fromLatin1(name)).setInteger(box->itemIndex());
        t.post();
    } catch (...) {
        // A field that is not a number keeps the stored row as it was.
        t.cancel();
        throw;
    }
    markSaved();
    // The input window shows the capacities too, and its own "Сохранить" stores them:
    // it shows them as stored now, so that it never writes back what it showed before.
    TForm55& f55 = program().form55();
    if (f55.visible() && f55.owner() == owner())
        f55.showStoredCapacities(t.field(QStringLiteral("Qv")).asString(), t.field(QStringLiteral("Qt")).asString());
    kv::messages().showMessage(QStringLiteral("Исходные данные для расчета системы вентиляции сохранены"));
}

void TForm58::Button6Click()
{
    if (Edit13->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Для перехода к составлению мероприятий произведите расчет"));
        return;
    }
    if (!rec_.require(QStringLiteral("Мероприятия для системы вентиляции")))
        return;
    program().form73().show();
}

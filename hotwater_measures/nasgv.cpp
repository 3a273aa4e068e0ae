#include "hotwater_measures/nasgv.h"

#include "app/program.h"
#include "data/globals.h"
#include "equipment/ngr.h"
#include "hotwater_measures/closed_calc.h"
#include "hotwater_measures/closed_pictures.h"
#include "hotwater_measures/merg1.h"
#include "platform/files/files.h"
#include "platform/text/numtext.h"
#include "platform/ui/keyfilter.h"

#include <QFile>

TForm77::TForm77()
    : kv::Form("Form77"),
      duty_(*this, QStringLiteral("Подбор циркуляционного насоса"), QStringLiteral("Подобрать циркуляционный насос")),
      rec_(*this, TForm76::kCaption, QStringLiteral("Подбор циркуляционного насоса"))
{
    setCaption(QStringLiteral("Подбор циркуляционного насоса"));
    setCentered(true);
    setClientSize(560, 560);
    Label1 = new kv::Label(this, "Label1", QStringLiteral("Пример расчета системы рециркуляции ГВС "));
    Label1->setBounds(12, 8, 536, 20);
    Label1->setBold(true);
    Image1 = new kv::Image(this, "Image1");
    Image1->setBounds(60, 32, 440, 272);
    Image1->setStretch(true);
    Image1->setPictureSource([] { return hwm::recirculationPicture(440, 272); });
    Label2 = new kv::Label(this, "Label2", QStringLiteral("Согласно примера задать:"));
    Label2->setBounds(12, 314, 300, 20);
    auto* l3 = new kv::Label(this, "Label3", QStringLiteral("Длина системы , м"));
    l3->setBounds(12, 344, 330, 20);
    Edit1 = new kv::Edit(this, "Edit1", QStringLiteral("150"));
    Edit1->setBounds(350, 342, 90, 22);
    auto* l4 = new kv::Label(this, "Label4", QStringLiteral("Длина самой неблагоприятной линиии, м"));
    l4->setBounds(12, 374, 330, 20);
    Edit2 = new kv::Edit(this, "Edit2", QStringLiteral("100"));
    Edit2->setBounds(350, 372, 90, 22);
    Label5 = new kv::Label(this, "Label5", QStringLiteral("Выбран насос"));
    Label5->setBounds(12, 412, 120, 20);
    Label6 = new kv::Label(this, "Label6", QString());
    Label6->setBounds(140, 412, 408, 20);
    Label6->setBold(true);
    Label7 = new kv::Label(this, "Label7", QString());
    Label7->setBounds(140, 436, 408, 20);
    Label8 = new kv::Label(this, "Label8", QStringLiteral("Фактическая цена, руб."));
    Label8->setBounds(12, 466, 200, 20);
    Edit3 = new kv::Edit(this, "Edit3", QStringLiteral("10000"));
    Edit3->setBounds(220, 464, 110, 22);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Подобрать циркуляционный насос"));
    Button2->setBounds(12, 514, 260, 30);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(448, 514, 100, 30);
    setDefaultButton(Button2);
    for (kv::Control* c : std::initializer_list<kv::Control*>{Label6, Label7, Label8, Edit3})
        c->hide();
    kv::installNumericFilter(*Edit1, kv::decimalKeys(Edit2));
    kv::installNumericFilter(*Edit2, kv::decimalKeys(Edit1));
    // Enter in the price field is refused: it neither moves nor presses a button.
    Edit3->OnKeyPress = [this](QChar& key) {
        if (key == QLatin1Char('\r'))
            key = kv::noKey;
        else
            kv::filterNumericKey(*Edit3, key, kv::integerKeys());
    };
    Button2->OnClick = [this] { Button2Click(); };
    Button1->OnClick = [this] { Button1Click(); };

    watch(duty_);
    watch(rec_);
    // The pump chosen for another duty is none of this one's; and the step is done
    // again for other lengths or another flow.
    duty_.onOutdated([this] { forgetPump(); });
    rec_.onOutdated([] {
        if (pv().closedSchemeState > 1)
            pv().closedSchemeState = 1;
    });
}

void TForm77::watch(kv::CalculationRecord& record)
{
    // The pump circulates the heated water of the closed scheme's exchangers.
    TForm76& scheme = program().form76();
    record.dependsOn(scheme.calculation());
    record.watch(*Edit1, QStringLiteral("Длина системы , м"));
    record.watch(*Edit2, QStringLiteral("Длина самой неблагоприятной линиии, м"));
    const QString flow = QStringLiteral("Расход нагреваемого теплоносителя (max), т/ч");
    record.watch(*scheme.Edit9, flow);
    record.watch(*scheme.Edit14, flow);
    record.watch(flow, [] { return kv::floatToStr(pv().maxHeatedWaterFlow); });
}

void TForm77::forgetPump()
{
    pumpChosen_ = false;
    for (kv::Control* c : std::initializer_list<kv::Control*>{Label6, Label7, Label8, Edit3})
        c->hide();
    Label6->setCaption(QString());
    Label7->setCaption(QString());
    QFile::remove(kv::resolveProgramPath(QStringLiteral("\\Doc\\ngv.bmp")));
}

void TForm77::startVisit()
{
    duty_.forget();
    rec_.forget();
    forgetPump();
}

void TForm77::Button2Click()
{
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("не введены значения длин системы или неблагоприятной линии"));
        return;
    }
    // The heated-water flow is that of the exchangers as they stand.
    if (!duty_.requireUpstream(Button2->caption()))
        return;
    // Lengths no building has are refused here, and the duty point is checked before
    // the catalog sees it.
    kv::CalcInputs in;
    const double length = in.read(QStringLiteral("Длина системы , м"), Edit1->text(), kv::Quantity::Amount);
    const double worst =
        in.read(QStringLiteral("Длина самой неблагоприятной линиии, м"), Edit2->text(), kv::Quantity::Amount);
    in.add(QStringLiteral("Расход нагреваемого теплоносителя (max)"), pv().maxHeatedWaterFlow);
    const hwm::PumpDutyPoint d = hwm::pumpDutyPoint(length, worst, pv().maxHeatedWaterFlow);
    in.check({d.flow, d.head});
    // A new selection forgets the pump of the last one, so that the report never
    // prints a pump chosen for another duty point.
    pumpChosen_ = false;
    Label6->setCaption(QString());
    Label7->setCaption(QString());
    QFile::remove(kv::resolveProgramPath(QStringLiteral("\\Doc\\ngv.bmp")));
    duty_.record();
    program().form19().SelectPumpsByDutyPoint(d.flow, d.head, [this](const QString& name, const QString& faz,
                                                                     const QString& price) {
        pumpHandedBack(name, faz, price);
    });
}

void TForm77::pumpHandedBack(const QString& name, const QString& faz, const QString& price)
{
    // A pump handed back after the duty changed was chosen for the duty before.
    if (!duty_.current())
        return;
    for (kv::Control* c : std::initializer_list<kv::Control*>{Label6, Label7, Label8, Edit3})
        c->show();
    Label6->setCaption(name + QLatin1Char(' ') + faz);
    Label7->setCaption(QStringLiteral("Ориентировочная цена ") + price + QStringLiteral(" руб."));
    pumpChosen_ = true;
}

void TForm77::Button1Click()
{
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty() || Edit3->text().isEmpty()) {
        kv::messages().showMessage(
            QStringLiteral("Введены не все данные для расчета.\rСоставление отчета будет не возможным"));
    } else if (pv().closedSchemeState > 0) {
        // The step is done for the lengths and the flow as they stand.
        pv().closedSchemeState = 2;
        rec_.record();
    }
    close();
}

#include "hotwater_measures/nasgv.h"

#include "app/program.h"
#include "data/globals.h"
#include "equipment/ngr.h"
#include "hotwater_measures/closed_calc.h"
#include "hotwater_measures/closed_pictures.h"
#include "platform/files/files.h"
#include "platform/text/numtext.h"
#include "platform/ui/keyfilter.h"

#include <QFile>

TForm77::TForm77()
    : kv::Form("Form77")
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
}

void TForm77::startVisit()
{
    pumpChosen_ = false;
    for (kv::Control* c : std::initializer_list<kv::Control*>{Label6, Label7, Label8, Edit3})
        c->hide();
    Label6->setCaption(QString());
    Label7->setCaption(QString());
    QFile::remove(kv::resolveProgramPath(QStringLiteral("\\Doc\\ngv.bmp")));
}

void TForm77::Button2Click()
{
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("не введены значения длин системы или неблагоприятной линии"));
        return;
    }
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
    program().form19().SelectPumpsByDutyPoint(d.flow, d.head, [this](const QString& name, const QString& faz,
                                                                     const QString& price) {
        pumpHandedBack(name, faz, price);
    });
}

void TForm77::pumpHandedBack(const QString& name, const QString& faz, const QString& price)
{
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
        pv().closedSchemeState = 2;
    }
    close();
}

#include "hotwater/mergm.h"

#include "app/program.h"
#include "data/globals.h"
#include "heating/vvo.h"
#include "hotwater/gvs.h"
#include "hotwater_measures/merg1.h"
#include "hotwater_measures/nasgv.h"

TForm75::TForm75()
    : kv::Form("Form75")
{
    setCaption(QStringLiteral("Мероприятия системы ГВС"));
    setCentered(true);
    setClientSize(520, 214);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Организация системы ГВС по закрытой схеме"));
    Button2->setBounds(16, 16, 488, 36);
    Button3 = new kv::Button(this, "Button3",
                             QStringLiteral("Установка терморегулирующих клапанов и циркуляционного насоса с "
                                            "электронным управлением"));
    Button3->setBounds(16, 60, 488, 36);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Установка инфракрасных сенсорных смесителей"));
    Button4->setBounds(16, 104, 488, 36);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(414, 164, 90, 30);
    // The valve and the mixer measures are not part of this build yet.
    Button3->hide();
    Button4->hide();
    Button2->OnClick = [this] { Button2Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    setCancelButton(Button1);
}

void TForm75::selectCoefficient()
{
    const TForm59& f59 = program().form59();
    auto& k = pv().hourlyNonuniformityCoefficients;
    if (f59.RadioButton2->checked())
        k[3] = k[1];
    else if (f59.RadioButton1->checked())
        k[3] = k[0];
    else if (f59.RadioButton3->checked())
        k[3] = k[2];
}

void TForm75::Button2Click()
{
    selectCoefficient();
    ProgramValues& v = pv();
    v.hwsScheme = 0;
    v.closedSchemeSaving.mode = 0;
    TForm76& f76 = program().form76();
    const TForm55& f55 = program().form55();
    f76.Edit10->setText(f55.Edit19->text());
    f76.Edit42->setText(f55.Edit62->text());
    f76.Edit5->setText(program().form59().Edit19->text());
    f76.ComboBox1->setItemIndex(0);
    f76.ComboBox1Change();
    v.closedSchemeState = 0;
    program().form77().startVisit();
    f76.show();
    close();
}

void TForm75::Button1Click()
{
    close();
}

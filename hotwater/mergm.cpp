#include "hotwater/mergm.h"

#include "app/program.h"
#include "data/globals.h"
#include "heating/vvo.h"
#include "hotwater/gvs.h"
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvss.h"
#include "hotwater_measures/merg1.h"
#include "hotwater_measures/nasgv.h"
#include "platform/text/numtext.h"

#include <functional>
#include <optional>

namespace {

// Selects a radio button and runs its click handler once, whether or not it was
// selected already.
void choose(kv::RadioButton* button, const std::function<void()>& handler)
{
    if (button->checked())
        handler();
    else
        button->setChecked(true); // runs the handler on the change
}

// The base the measures take: the method and the maximum load of the hot-water
// window's last calculation, whatever method is selected there now.
gvs::MeasureBase handedBase(const TForm59::Calculation& c)
{
    return {c.method, c.load};
}

} // namespace

TForm75::TForm75()
    : kv::Form("Form75")
{
    setCaption(QStringLiteral("Мероприятия системы ГВС"));
    setCentered(true);
    setClientSize(720, 214);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Организация системы ГВС по закрытой схеме"));
    Button2->setBounds(16, 16, 688, 36);
    Button3 = new kv::Button(this, "Button3",
                             QStringLiteral("Установка терморегулирующих клапанов и циркуляционного насоса с "
                                            "электронным управлением"));
    Button3->setBounds(16, 60, 688, 36);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Установка инфракрасных сенсорных смесителей"));
    Button4->setBounds(16, 104, 688, 36);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(614, 164, 90, 30);
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    setCancelButton(Button1);
}

void TForm75::selectCoefficient(int method)
{
    auto& k = pv().hourlyNonuniformityCoefficients;
    if (method == gvs::kByMeanFlow)
        k[3] = k[1];
    else if (method == gvs::kByDesignMax)
        k[3] = k[0];
    else if (method == gvs::kByDesignFlows)
        k[3] = k[2];
}

void TForm75::Button2Click()
{
    // Each measure works on the method, load and days of the hot-water calculation
    // as it stands; without one there are none to work on.
    const std::optional<TForm59::Calculation> calc = program().form59().calculationFor(QStringLiteral("Мероприятие «%1»").arg(Button2->caption()));
    if (!calc)
        return;
    selectCoefficient(calc->method);
    ProgramValues& v = pv();
    v.hwsScheme = 0;
    v.closedSchemeSaving.mode = 0;
    TForm76& f76 = program().form76();
    const TForm55& f55 = program().form55();
    // Opened anew, from the calculation as it stands: nothing worked out from an
    // earlier opening stands.
    f76.handOver().forget();
    f76.handOver().record();
    f76.Edit10->setText(f55.Edit19->text());
    f76.Edit42->setText(f55.Edit62->text());
    f76.Edit5->setText(calc->loadText);
    f76.handedBase = handedBase(*calc);
    f76.handedCalculation = *calc;
    f76.ComboBox1->setItemIndex(0);
    f76.ComboBox1Change();
    v.closedSchemeState = 0;
    program().form77().startVisit();
    f76.show();
    close();
}

void TForm75::Button3Click()
{
    const std::optional<TForm59::Calculation> calc = program().form59().calculationFor(QStringLiteral("Мероприятие «%1»").arg(Button3->caption()));
    if (!calc)
        return;
    selectCoefficient(calc->method);
    TForm82& f82 = program().form82();
    const TForm55& f55 = program().form55();
    f82.handOver().forget();
    f82.handOver().record();
    // The valve measure works from the load of the hot-water window's method, as the
    // other two measures do: the coefficient selected above is that method's, and a
    // load of another method divided by it would be neither method's base.
    f82.Edit2->setText(calc->loadText);
    f82.Edit11->setText(calc->loadText);
    f82.Edit23->setText(calc->loadText);
    f82.handedBase = handedBase(*calc);
    f82.handedCalculation = *calc;
    f82.Edit7->setText(QString());
    f82.Edit21->setText(QString());
    // The days of use are those of the hot-water calculation, as in the other
    // measures: one base consumption in the window, its report and every measure.
    f82.Edit1->setText(kv::floatToStr(calc->days));
    f82.Edit10->setText(kv::floatToStr(calc->days));
    choose(f82.RadioButton3, [&f82] { f82.RadioButton3Click(); });
    if (f55.CheckBox2->checked())
        choose(f82.RadioButton2, [&f82] { f82.RadioButton2Click(); });
    else
        choose(f82.RadioButton1, [&f82] { f82.RadioButton1Click(); });
    f82.show();
    close();
}

void TForm75::Button4Click()
{
    const std::optional<TForm59::Calculation> calc = program().form59().calculationFor(QStringLiteral("Мероприятие «%1»").arg(Button4->caption()));
    if (!calc)
        return;
    selectCoefficient(calc->method);
    ProgramValues& v = pv();
    TForm87& f87 = program().form87();
    f87.handOver().forget();
    f87.handOver().record();
    f87.Edit1->setText(kv::floatToStr(v.hourlyNonuniformityCoefficients[3]));
    f87.Edit22->setText(kv::floatToStr(calc->days));
    // The mixer measure works from the hot-water load of the method calculated, at
    // the hot-water temperature of the scheme calculated.
    f87.Edit23->setText(calc->loadText);
    f87.handedBase = handedBase(*calc);
    f87.handedCalculation = *calc;
    v.mixerHotWaterTemp = calc->scheme == 1 ? 55 : 65;
    f87.Edit7->setText(QString());
    f87.Edit21->setText(QString());
    choose(f87.RadioButton3, [&f87] { f87.RadioButton3Click(); });
    if (program().form55().CheckBox2->checked())
        choose(f87.RadioButton2, [&f87] { f87.RadioButton2Click(); });
    else
        choose(f87.RadioButton1, [&f87] { f87.RadioButton1Click(); });
    f87.show();
    close();
}

void TForm75::Button1Click()
{
    close();
}

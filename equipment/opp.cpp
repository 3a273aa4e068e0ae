#include "equipment/opp.h"

#include "data/globals.h"
#include "equipment/device_pictures.h"
#include "platform/text/numtext.h"

namespace {
constexpr double kCoefficients[5] = {1.0, 0.97, 0.93, 0.78, 0.91};
constexpr int kPictureW = 130;
constexpr int kPictureH = 150;
} // namespace

double TForm25::methodCoefficient(int method)
{
    return method >= 1 && method <= 5 ? kCoefficients[method - 1] : 1.0;
}

QString TForm25::methodCoefficientText(int method)
{
    const double c = methodCoefficient(method);
    // 1 is written "1,0", as the coefficients are usually quoted.
    return c == 1.0 ? QStringLiteral("1,0") : kv::floatToStr(c);
}

TForm25::TForm25()
    : kv::Form("Form25")
{
    setCaption(QStringLiteral("Способы установки отопительных приборов"));
    setCentered(true);
    setClientSize(16 + 5 * (kPictureW + 10), 260);

    for (int m = 1; m <= 5; ++m) {
        const int x = 16 + (m - 1) * (kPictureW + 10);
        kv::RadioButton* r = new kv::RadioButton(this, kv::numbered("RadioButton", m));
        r->setBounds(x + kPictureW / 2 - 8, 12, 20, 20);
        radios[std::size_t(m - 1)] = r;
        kv::Image* img = new kv::Image(this, kv::numbered("Image", 6 + m));
        img->setBounds(x, 40, kPictureW, kPictureH);
        img->setPictureSource([m, text = methodCoefficientText(m)] {
            return devpics::installationPicture(m, text, kPictureW, kPictureH);
        });
        img->OnClick = [this, m] { imageClick(m); };
        images[std::size_t(m - 1)] = img;
    }
    radios[0]->setChecked(true);

    Label1 = new kv::Label(this, "Label1");
    Label1->setBounds(16, 206, 200, 18);
    Label1->hide();
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(16 + 5 * (kPictureW + 10) - 130, 214, 120, 28);
    Button2 = new kv::Button(this, "Button2");
    Button2->hide();
    for (int m = 1; m <= 5; ++m) {
        kv::Button* b = new kv::Button(this, kv::numbered("Button", m + 2));
        b->hide();
        b->OnClick = [this, m] { radios[std::size_t(m - 1)]->setChecked(true); };
        selectButtons[std::size_t(m - 1)] = b;
    }
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
}

TForm25::~TForm25() = default;

void TForm25::imageClick(int method)
{
    ProgramValues& v = pv();
    v.deviceInstallCoef[v.currentDeviceRow] = methodCoefficient(method);
    v.deviceInstallMethod[v.currentDeviceRow] = method;
    radios[std::size_t(method - 1)]->setChecked(true);
}

void TForm25::Button1Click()
{
    ProgramValues& v = pv();
    for (int m = 1; m <= 5; ++m)
        if (radios[std::size_t(m - 1)]->checked()) {
            v.deviceInstallCoef[v.currentDeviceRow] = methodCoefficient(m);
            v.deviceInstallMethod[v.currentDeviceRow] = m;
        }
    close();
}

void TForm25::Button2Click()
{
    const ProgramValues& v = pv();
    const int method = v.deviceInstallMethod[v.currentDeviceRow];
    // The hidden buttons run even though they are not shown: they stand for the
    // selection of the method's radio button.
    if (method >= 1 && method <= 5)
        radios[std::size_t(method - 1)]->setChecked(true);
    Label1->setCaption(kv::floatToStr(v.deviceInstallCoef[v.currentDeviceRow]) + QStringLiteral("   ") +
                       QString::number(v.currentDeviceRow));
}

#include "app/about.h"

#include "app/program.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace {
TAboutBox* shown = nullptr;

// The box's picture is drawn, not shipped: the title over a winter-sky gradient.
void drawAbout(QPainter& p, int w, int h)
{
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(24, 64, 120));
    g.setColorAt(1, QColor(170, 205, 235));
    p.fillRect(QRect(0, 0, w, h), g);
    p.setPen(Qt::white);
    // The family the windows' text already stands in: found and open by now, where a
    // family named here would cost a search (and a fallback where it is missing).
    const QString family = QFontInfo(QApplication::font()).family();
    auto font = [&family](int points, bool bold) { return QFont(family, points, bold ? QFont::Bold : QFont::Normal); };
    p.setFont(font(30, true));
    p.drawText(QRect(0, h / 3 - 40, w, 80), Qt::AlignCenter, QString::fromUtf8(kProductTitle));
    p.setFont(font(14, false));
    p.drawText(QRect(0, h / 3 + 40, w, 60), Qt::AlignCenter,
               QStringLiteral("Энергетическое обследование жилых, общественных\nи производственных зданий"));
    p.setFont(font(11, false));
    p.drawText(QRect(0, h - 60, w, 40), Qt::AlignCenter, QStringLiteral("Версия 1.0"));
}
} // namespace

TAboutBox::TAboutBox()
    : kv::Form("AboutBox")
{
    setCaption(QStringLiteral("О программе"));
    setCentered(true);
    setClientSize(734, 528);
    Image1 = new kv::Image(this, "Image1");
    Image1->setBounds(0, 0, 734, 528);
    Image1->setStretch(true);
    // Painted straight onto the box whenever it shows: the splash is on screen at
    // once, and a picture of the whole box kept beside it would only be copied there.
    Image1->setPictureDrawing(QSize(734, 528), [](QPainter& p) { drawAbout(p, 734, 528); });
    Timer1 = new kv::Timer(this, "Timer1", 1000, true);
    Timer1->OnTimer = [this] { Timer1Timer(); };
}

void TAboutBox::MakeSplash()
{
    setBorderless(true);
    setStayOnTop(true);
    show();
    if (widget())
        widget()->repaint();
}

void TAboutBox::Timer1Timer()
{
    Timer1->setEnabled(false);
    if (shown == this)
        shown = nullptr;
    close();
    release();
}

TAboutBox* TAboutBox::showSplash()
{
    auto* box = new TAboutBox();
    shown = box;
    box->MakeSplash();
    return box;
}

TAboutBox* TAboutBox::current()
{
    return shown;
}

#include "app/about.h"

#include "app/about_text.h"
#include "app/program.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QResource>
#include <QWidget>

#include <vector>

// The library holding the box is static: its resources are registered by name.
static void registerAboutResources()
{
    Q_INIT_RESOURCE(splash);
}

namespace {
TAboutBox* shown = nullptr;

// One of the about box's words as white over whatever lies below: its coverage as
// the alpha of a premultiplied white.
struct TextMask {
    QPoint at;
    QImage image;
};

// The words drawn beforehand (see about_text.h): binary PGM pieces, one after
// another, each with "#x y" as its comment line. Empty when the pieces are
// unreadable, and the box then shows its words drawn here.
std::vector<TextMask> readTextMasks(const QByteArray& bytes)
{
    std::vector<TextMask> masks;
    qsizetype pos = 0;
    auto line = [&bytes, &pos]() {
        const qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0)
            return QByteArray();
        QByteArray l = bytes.mid(pos, end - pos);
        pos = end + 1;
        return l;
    };
    while (pos < bytes.size()) {
        const QByteArray magic = line(), place = line(), size = line(), depth = line();
        const QList<QByteArray> xy = place.mid(1).split(' '), wh = size.split(' ');
        if (magic != "P5" || !place.startsWith('#') || xy.size() != 2 || wh.size() != 2 || depth != "255")
            return {};
        const int x = xy[0].toInt(), y = xy[1].toInt(), w = wh[0].toInt(), h = wh[1].toInt();
        if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > about_text::kWidth || y + h > about_text::kHeight
            || bytes.size() - pos < qsizetype(w) * h)
            return {};
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        const auto* a = reinterpret_cast<const uchar*>(bytes.constData() + pos);
        for (int r = 0; r < h; ++r) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(r));
            for (int c = 0; c < w; ++c) {
                const uint v = a[r * w + c];
                out[c] = v << 24 | v << 16 | v << 8 | v;
            }
        }
        pos += qsizetype(w) * h;
        masks.push_back({QPoint(x, y), std::move(image)});
    }
    return masks;
}

const std::vector<TextMask>& textMasks()
{
    static const std::vector<TextMask> masks = [] {
        registerAboutResources();
        QResource r(QStringLiteral(":/about/splash_text.pgm"));
        return readTextMasks(r.isValid() ? r.uncompressedData() : QByteArray());
    }();
    return masks;
}

// The box's picture is drawn, not shipped whole: the title over a winter-sky
// gradient, its words laid on from their masks.
void drawAbout(QPainter& p, int w, int h)
{
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(24, 64, 120));
    g.setColorAt(1, QColor(170, 205, 235));
    p.fillRect(QRect(0, 0, w, h), g);
    const auto& masks = textMasks();
    if (!masks.empty()) {
        for (const TextMask& m : masks)
            p.drawImage(m.at, m.image);
        return;
    }
    p.setPen(Qt::white);
    for (int part = 0; part < about_text::kParts; ++part)
        about_text::draw(p, part);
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

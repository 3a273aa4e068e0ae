/*
 * Draws three images for the floor-on-ground windows: a labelled outline of one of four building
 * plans, a green check mark, and a basement section marking zones and measures. Each function
 * makes its own image and painter, works out every position from the requested width and height,
 * and returns the finished image. The functions share no state. `blank` gives the white canvas for
 * the outline and the section, and `letter` centres a short label on a point.
 */
#include "envelope/grunt_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace grunt {

namespace {

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void letter(QPainter& p, QPointF at, const QString& text)
{
    // The 20 × 18 box is centred on `at`, so a label can sit just outside the outline, for example
    // at grid y = -7, without its text being clipped at the point.
    p.drawText(QRectF(at.x() - 10, at.y() - 9, 20, 18), Qt::AlignCenter, text);
}

} // namespace

QImage schemePicture(int scheme, int width, int height)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(220, 220, 220));
    // Drawn on a 100 × 100 grid with room for the letters around it.
    const double sx = (width - 30) / 100.0;
    const double sy = (height - 30) / 100.0;
    // A 15-pixel margin is kept on every side for the letters. With width 230 and height 130, sx =
    // 2 and sy = 1, so pt(100, 35) lands at (215, 50).
    auto pt = [&](double x, double y) { return QPointF(15 + x * sx, 15 + y * sy); };
    QPolygonF outline;
    // Scheme 1, and any number other than 2, 3 or 4, falls through to the rectangle.
    switch (scheme) {
    case 2: // L: wing a × c along the top, wing b × d down the left side
        outline << pt(0, 0) << pt(100, 0) << pt(100, 35) << pt(35, 35) << pt(35, 100) << pt(0, 100);
        p.drawPolygon(outline);
        // Resetting the pen to a plain black one keeps the 2-pixel outline pen from being used for
        // the letters.
        p.setPen(Qt::black);
        letter(p, pt(50, -7), QStringLiteral("a"));
        letter(p, pt(-7, 50), QStringLiteral("b"));
        letter(p, pt(107, 17), QStringLiteral("c"));
        letter(p, pt(17, 107), QStringLiteral("d"));
        break;
    case 3: // U: back wing a × d, wings b × e and c × f at its ends
        outline << pt(0, 0) << pt(100, 0) << pt(100, 100) << pt(70, 100) << pt(70, 35) << pt(30, 35)
                << pt(30, 100) << pt(0, 100);
        p.drawPolygon(outline);
        p.setPen(Qt::black);
        letter(p, pt(50, -7), QStringLiteral("a"));
        letter(p, pt(-7, 50), QStringLiteral("b"));
        letter(p, pt(107, 50), QStringLiteral("c"));
        letter(p, pt(50, 25), QStringLiteral("d"));
        letter(p, pt(15, 107), QStringLiteral("e"));
        letter(p, pt(85, 107), QStringLiteral("f"));
        break;
    case 4: // T: bar a × c, wing of width d reaching b beyond it
        outline << pt(0, 0) << pt(100, 0) << pt(100, 35) << pt(68, 35) << pt(68, 100) << pt(32, 100)
                << pt(32, 35) << pt(0, 35);
        p.drawPolygon(outline);
        p.setPen(Qt::black);
        letter(p, pt(50, -7), QStringLiteral("a"));
        letter(p, pt(76, 68), QStringLiteral("b"));
        letter(p, pt(-7, 17), QStringLiteral("c"));
        letter(p, pt(50, 107), QStringLiteral("d"));
        break;
    default: // rectangle a × b
        // The rectangle covers only grid rows 15 to 85, so its letter `a` at y = 8 sits above it,
        // inside the grid.
        p.drawRect(QRectF(pt(0, 15), pt(100, 85)));
        p.setPen(Qt::black);
        letter(p, pt(50, 8), QStringLiteral("a"));
        letter(p, pt(-7, 50), QStringLiteral("b"));
        break;
    }
    return image;
}

QImage checkMarkPicture(int width, int height)
{
    // The alpha format filled with transparent leaves only the stroke opaque, so the mark can be
    // drawn over another picture.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 140, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The points are fractions of the size, so the mark scales with the image, while the pen stays
    // 4 pixels wide at any size.
    p.drawPolyline(QPolygonF{QPointF(width * 0.15, height * 0.55), QPointF(width * 0.4, height * 0.8),
                             QPointF(width * 0.85, height * 0.2)});
    return image;
}

QImage zonesSketch(int width, int height)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Vertical layout: the ground is at 25 % of the height, the floor at 60 %, and the walls run
    // from 10 % down to the floor.
    const double groundY = height * 0.25;
    const double floorY = height * 0.6;
    const double left = width * 0.08;
    const double right = width * 0.92;
    const double wall = width * 0.03;
    // The ground beside the building, the walls and the floor.
    p.fillRect(QRectF(0, groundY, left, height - groundY), QColor(205, 180, 140));
    p.fillRect(QRectF(right, groundY, width - right, height - groundY), QColor(205, 180, 140));
    p.fillRect(QRectF(0, floorY, width, height - floorY), QColor(205, 180, 140));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(left, height * 0.1, wall, floorY - height * 0.1));
    p.drawRect(QRectF(right - wall, height * 0.1, wall, floorY - height * 0.1));
    p.drawLine(QPointF(left, floorY), QPointF(right, floorY));
    // Zones I … IV: zone I runs up the walls below the ground, then 2 m strips.
    const QString names[] = {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV")};
    const double inner = right - wall - (left + wall);
    const double strip = inner / 9;
    p.setPen(QPen(Qt::darkRed, 1, Qt::DashLine));
    for (int i = 1; i <= 3; ++i) {
        // The ticks mark strip boundaries 1 to 3 from each wall, that is, the outer ends of zones
        // I, II and III.
        p.drawLine(QPointF(left + wall + strip * i, floorY - 6), QPointF(left + wall + strip * i, floorY + 6));
        p.drawLine(QPointF(right - wall - strip * i, floorY - 6), QPointF(right - wall - strip * i, floorY + 6));
    }
    p.setPen(Qt::black);
    for (int i = 0; i < 3; ++i) {
        p.drawText(QRectF(left + wall + strip * i, floorY + 6, strip, 18), Qt::AlignCenter, names[i]);
        p.drawText(QRectF(right - wall - strip * (i + 1), floorY + 6, strip, 18), Qt::AlignCenter, names[i]);
    }
    p.drawText(QRectF(left + wall + strip * 3, floorY + 6, strip * 3, 18), Qt::AlignCenter, names[3]);
    p.drawText(QRectF(left + wall + 4, (groundY + floorY) / 2 - 9, 20, 18), Qt::AlignCenter, names[0]);
    // Measures: h from the floor to the ground, a across, s the wall.
    p.drawLine(QPointF(left - 8, groundY), QPointF(left - 8, floorY));
    p.drawText(QRectF(left - 30, (groundY + floorY) / 2 - 9, 18, 18), Qt::AlignCenter, QStringLiteral("h"));
    // The `a (b)` line runs above the walls' tops, at 6 % of the height, spanning the outer faces
    // of the walls.
    p.drawLine(QPointF(left, height * 0.06), QPointF(right, height * 0.06));
    p.drawText(QRectF(width / 2 - 30, height * 0.06 - 18, 60, 18), Qt::AlignCenter, QStringLiteral("a (b)"));
    p.drawText(QRectF(left - 4, height * 0.1 + 2, wall + 8, 18), Qt::AlignCenter, QStringLiteral("s"));
    return image;
}

} // namespace grunt

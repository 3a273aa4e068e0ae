/*
 * Renders two fixed line drawings into white images of the size asked for. The first is a
 * sectional device between a hatched wall and floor, with the method number in a corner and a "k =
 * " caption below. The second is the pipe scheme of an elevator unit, with flow arrows and symbol
 * labels. Both start from blank() and draw through a QPainter that lives until the function
 * returns. Most positions are fractions of the width and height, while strokes, insets and the
 * nozzle geometry are fixed pixel offsets.
 */
#include "equipment/device_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace devpics {

namespace {

QImage blank(int width, int height)
{
    // A new QImage holds uninitialised pixels, so the fill is what gives each picture its white
    // background; RGB32 carries no alpha channel.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // A zero-length line has no direction to divide by, so only the line is drawn, without a head.
    if (len == 0)
        return;
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    QPolygonF head;
    // The tip is at the end point and the base is 8 px back and 4 px to each side: from (0,0) to
    // (10,0) the head is (10,0), (2,4) and (2,-4).
    head << to << to - u * 8 + n * 4 << to - u * 8 - n * 4;
    // The brush is set to the pen colour only for the head; restoring gives the caller's brush
    // back for later shapes.
    p.save();
    p.setBrush(p.pen().color());
    p.drawPolygon(head);
    p.restore();
}

} // namespace

QImage installationPicture(int method, const QString& coefficient, int width, int height)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double captionH = 22;
    const double h = height - captionH;
    // The wall on the left, the floor below; the device a sectional radiator.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QBrush(QColor(200, 200, 200), Qt::BDiagPattern));
    p.drawRect(QRectF(4, 4, 12, h - 8));
    p.drawRect(QRectF(4, h - 14, width - 8, 10));
    p.setBrush(QColor(230, 230, 230));
    const double top = h * 0.35;
    const double bottom = h - 30;
    const double left = 26;
    const double right = width - 14;
    const int sections = 6;
    // Six sections share the span from the wall to 14 px short of the right edge; a width of 200
    // gives a step of 160 / 6 ≈ 26.7 px, and each section is drawn 2 px narrower, leaving gaps
    // between them.
    const double step = (right - left) / sections;
    for (int i = 0; i < sections; ++i)
        p.drawRoundedRect(QRectF(left + i * step + 1, top, step - 2, bottom - top), 3, 3);
    // Supply and return connections.
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(16, top + 6), QPointF(left, top + 6));
    p.drawLine(QPointF(16, bottom - 6), QPointF(left, bottom - 6));
    // The number of the method in a corner; what each method stands for is told by
    // its coefficient below.
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(width - 30, 4, 26, 18), Qt::AlignRight | Qt::AlignVCenter, QString::number(method));
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(0, h, width, captionH), Qt::AlignCenter, QStringLiteral("k = ") + coefficient);
    return image;
}

QImage elevatorScheme(int width, int height)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width;
    const double h = height;
    const double supplyY = h * 0.30;
    const double returnY = h * 0.78;
    const double ex = w * 0.42; // the elevator's nozzle
    const double bx = w * 0.62; // the bypass (mixing) line
    QPen pipe(Qt::black, 2);
    p.setPen(pipe);
    // Supply from the network to the elevator, then to the building.
    p.drawLine(QPointF(w * 0.04, supplyY), QPointF(ex - 18, supplyY));
    // The elevator: nozzle cone, mixing chamber, throat and diffuser.
    QPolygonF nozzle;
    // The nozzle cone narrows from 18 px high at its inlet to 6 px at its tip; the body outlines
    // below mirror each other, 32 px apart around the nozzle, 12 px along the throat and 24 px at
    // the diffuser's end.
    nozzle << QPointF(ex - 18, supplyY - 9) << QPointF(ex + 10, supplyY - 3) << QPointF(ex + 10, supplyY + 3)
           << QPointF(ex - 18, supplyY + 9);
    p.setBrush(QColor(220, 220, 220));
    p.drawPolygon(nozzle);
    p.setBrush(Qt::NoBrush);
    QPolygonF body;
    body << QPointF(ex - 4, supplyY - 16) << QPointF(ex + 26, supplyY - 6) << QPointF(ex + 60, supplyY - 6)
         << QPointF(ex + 90, supplyY - 12);
    p.drawPolyline(body);
    QPolygonF bodyLow;
    bodyLow << QPointF(ex - 4, supplyY + 16) << QPointF(ex + 26, supplyY + 6) << QPointF(ex + 60, supplyY + 6)
            << QPointF(ex + 90, supplyY + 12);
    p.drawPolyline(bodyLow);
    p.drawLine(QPointF(ex + 90, supplyY), QPointF(w * 0.86, supplyY));
    // The building's heating system between supply and return.
    const QRectF building(w * 0.86, supplyY - 12, w * 0.11, returnY - supplyY + 24);
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(building);
    p.setBrush(Qt::NoBrush);
    // Return from the building to the network, and the mixing line up to the elevator.
    p.drawLine(QPointF(w * 0.86, returnY), QPointF(w * 0.04, returnY));
    // The mixing line leaves the return at bx, rises to 40 px below the supply axis, and turns
    // left to end under the nozzle tip at ex + 10.
    p.drawLine(QPointF(bx, returnY), QPointF(bx, supplyY + 40));
    p.drawLine(QPointF(bx, supplyY + 40), QPointF(ex + 10, supplyY + 40));
    p.drawLine(QPointF(ex + 10, supplyY + 40), QPointF(ex + 10, supplyY + 10));
    // Flow directions.
    p.setPen(QPen(Qt::darkBlue, 1.5));
    // Each arrow sits 14 px off its pipe so it does not cover the line; the third points left
    // along the return and the fourth points up the mixing line.
    arrow(p, QPointF(w * 0.08, supplyY - 14), QPointF(w * 0.2, supplyY - 14));
    arrow(p, QPointF(w * 0.74, supplyY - 14), QPointF(w * 0.84, supplyY - 14));
    arrow(p, QPointF(w * 0.3, returnY + 14), QPointF(w * 0.08, returnY + 14));
    arrow(p, QPointF(bx - 10, returnY - 10), QPointF(bx - 10, supplyY + 48));
    // Symbols.
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPointSizeF(f.pointSizeF() * 0.95);
    p.setFont(f);
    auto text = [&](double x, double y, const QString& s) {
        p.drawText(QRectF(x - 40, y - 9, 80, 18), Qt::AlignCenter, s);
    };
    text(w * 0.14, supplyY - 28, QStringLiteral("G1, t1, P1"));
    text(w * 0.14, returnY + 28, QStringLiteral("G2, t2, P2"));
    text(w * 0.79, supplyY - 28, QStringLiteral("G0, tг, Pг"));
    text(w * 0.79, returnY + 28, QStringLiteral("G0, t0, P0"));
    text(bx + 34, (supplyY + returnY) / 2 + 8, QStringLiteral("Gпод"));
    text(ex + 40, supplyY - 28, QStringLiteral("элеватор"));
    text(building.center().x(), building.center().y(), QStringLiteral("СО"));
    return image;
}

} // namespace devpics

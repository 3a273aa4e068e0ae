/*
 * Renders the measure's explanatory diagrams into white images with QPainter. Each public function
 * turns on antialiasing, sets a 12-pixel font and scales a fixed logical grid to the requested
 * pixel size. It then builds the picture from small helpers that draw coloured pipes, heater boxes
 * with a zigzag coil, filled arrowheads and captions. connectionSchemePicture draws the supply and
 * return lines and the heating system that every scheme shares, then the heater arrangement chosen
 * by the scheme number. recirculationPicture draws a riser system with its pump and a dashed
 * outline around the longest line.
 */
#include "hotwater_measures/closed_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace hwm {

namespace {

// Pipe colours used by every drawing: red for supply, blue for return, orange for hot water and
// teal for cold water.
const QColor kSupply(200, 30, 30);
const QColor kReturn(30, 60, 200);
const QColor kHotWater(220, 120, 0);
const QColor kColdWater(0, 140, 160);

// Format_RGB32 has no alpha channel, so the white fill is the whole backdrop that the diagrams are
// painted onto.
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A heater: a box with a coil, its caption above.
void heater(QPainter& p, QRectF box, const QString& caption)
{
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(box);
    QPainterPath coil;
    // The coil's step is a sixth of the box width. The zigzag starts half a step in from the left
    // edge at mid-height and passes through five peaks at steps 1 to 5. Even i goes a third of the
    // height below the centre and odd i goes above it, since y grows downwards. It ends half a
    // step from the right edge. For a 90-wide box the step is 15, so the peaks sit at +15 … +75.
    const double step = box.width() / 6;
    coil.moveTo(box.left() + step / 2, box.center().y());
    for (int i = 0; i < 5; ++i)
        coil.lineTo(box.left() + step * (i + 1), box.center().y() + ((i % 2) ? -1 : 1) * box.height() / 3);
    coil.lineTo(box.right() - step / 2, box.center().y());
    // The brush is cleared so that the coil path is stroked as a line and never filled as a shape.
    p.setBrush(Qt::NoBrush);
    p.drawPath(coil);
    // The caption band is 18 high, just above the box, and 30 wider on each side, so a caption
    // longer than the box is still centred over it.
    p.drawText(QRectF(box.left() - 30, box.top() - 20, box.width() + 60, 18), Qt::AlignCenter, caption);
}

// The 3-wide pen in the pipe colour is left on the painter, so callers set their own pen before
// drawing text.
void pipe(QPainter& p, const QColor& c, QPointF a, QPointF b)
{
    p.setPen(QPen(c, 3));
    p.drawLine(a, b);
}

// The head is a filled triangle. Its tip lies 8 units from `at` in the flow direction (right when
// `right`, otherwise left), and its base is a 10-unit vertical edge through `at`. The brush stays
// filled with c afterwards.
void arrow(QPainter& p, const QColor& c, QPointF at, bool right)
{
    p.setPen(QPen(c, 2));
    p.setBrush(c);
    const double d = right ? 8 : -8;
    QPolygonF head;
    head << QPointF(at.x() + d, at.y()) << QPointF(at.x(), at.y() - 5) << QPointF(at.x(), at.y() + 5);
    p.drawPolygon(head);
}

// The heating system at the right end of the two network lines.
void heatingSystem(QPainter& p, double x, double top, double bottom)
{
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(250, 240, 220));
    // The box reaches from 14 above the supply line to 14 below the return line, so both lines end
    // on its left edge. With ys 60 and yr 190 it is 90 × 158 at y 46.
    const QRectF box(x, top - 14, 90, bottom - top + 28);
    p.drawRect(box);
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Система\nотопления"));
}

// Cold water into a heater from below, hot water out to the consumers.
void waterLines(QPainter& p, QPointF coldIn, QPointF hotOut)
{
    // Cold water rises from 40 units below coldIn, and hot water falls 40 units from hotOut. Each
    // is labelled just below its lower end in its own colour.
    pipe(p, kColdWater, QPointF(coldIn.x(), coldIn.y() + 40), coldIn);
    p.setPen(kColdWater);
    p.drawText(QRectF(coldIn.x() - 50, coldIn.y() + 42, 100, 16), Qt::AlignCenter, QStringLiteral("холодная вода"));
    pipe(p, kHotWater, hotOut, QPointF(hotOut.x(), hotOut.y() + 40));
    p.setPen(kHotWater);
    p.drawText(QRectF(hotOut.x() - 40, hotOut.y() + 42, 80, 16), Qt::AlignCenter, QStringLiteral("на ГВС"));
}

} // namespace

// Schemes 1 to 4 draw a heater arrangement. Any other number goes to the default case and gets
// only the shared lines, captions, heating system and arrows.
QImage connectionSchemePicture(int scheme, int width, int height)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    // Drawn on a 520 × 300 grid.
    p.scale(width / 520.0, height / 300.0);
    const double ys = 60;  // supply line
    const double yr = 190; // return line
    p.setPen(Qt::black);
    p.drawText(QRectF(4, ys - 26, 120, 16), Qt::AlignLeft, QStringLiteral("подача из сети"));
    p.drawText(QRectF(4, yr + 8, 120, 16), Qt::AlignLeft, QStringLiteral("обратка в сеть"));
    // At x 420 and 90 wide, the heating system ends at 510, inside the 520-wide grid.
    heatingSystem(p, 420, ys, yr);
    switch (scheme) {
    case 1: { // heater on the supply line ahead of the heating system
        // The supply line is broken from 180 to 270 by the heater, so network water passes through
        // it before it reaches the heating system at 420.
        pipe(p, kSupply, {10, ys}, {180, ys});
        heater(p, QRectF(180, ys - 18, 90, 36), QStringLiteral("подогреватель ГВС"));
        pipe(p, kSupply, {270, ys}, {420, ys});
        pipe(p, kReturn, {420, yr}, {10, yr});
        // The cold inlet at x 195 and the hot outlet at x 255 both sit on the heater's bottom
        // edge, ys + 18 = 78.
        waterLines(p, {195, ys + 18}, {255, ys + 18});
        break;
    }
    case 2: { // heater between supply and return beside the heating system
        pipe(p, kSupply, {10, ys}, {420, ys});
        pipe(p, kReturn, {420, yr}, {10, yr});
        // The heater hangs on a branch at x 160: from the supply down to its top at 110, and from
        // its bottom at 146 down to the return. Its caption is left empty and drawn beside it at x
        // 210.
        pipe(p, kSupply, {160, ys}, {160, 110});
        heater(p, QRectF(115, 110, 90, 36), QStringLiteral(""));
        p.setPen(Qt::black);
        p.drawText(QRectF(210, 118, 130, 20), Qt::AlignLeft, QStringLiteral("подогреватель ГВС"));
        pipe(p, kReturn, {160, 146}, {160, yr});
        // The water ports are on the heater's sides at its mid-height of 128: cold enters from the
        // left at 115 and hot leaves on the right at 205.
        pipe(p, kColdWater, {115, 128}, {85, 128});
        pipe(p, kHotWater, {205, 128}, {240, 128});
        p.setPen(kColdWater);
        p.drawText(QRectF(20, 132, 90, 16), Qt::AlignLeft, QStringLiteral("х. вода"));
        p.setPen(kHotWater);
        p.drawText(QRectF(215, 140, 90, 16), Qt::AlignLeft, QStringLiteral("на ГВС"));
        break;
    }
    case 3: { // stage II on the supply line, stage I on the return line
        pipe(p, kSupply, {10, ys}, {180, ys});
        heater(p, QRectF(180, ys - 18, 90, 36), QStringLiteral("II ступень"));
        pipe(p, kSupply, {270, ys}, {420, ys});
        pipe(p, kReturn, {420, yr}, {270, yr});
        heater(p, QRectF(180, yr - 18, 90, 36), QStringLiteral("I ступень"));
        pipe(p, kReturn, {180, yr}, {10, yr});
        // Cold water through stage I, then stage II, then to the consumers.
        pipe(p, kColdWater, {195, yr + 18}, {195, yr + 60});
        p.setPen(kColdWater);
        p.drawText(QRectF(140, yr + 62, 110, 16), Qt::AlignCenter, QStringLiteral("холодная вода"));
        // Stage I's hot water leaves its top at x 255. It goes up to yr − 40 = 150, left to x 225
        // and up into stage II's bottom at 78. Stage II's output goes from x 255 down to 100 and
        // right to 330.
        pipe(p, kHotWater, {255, yr - 18}, {255, yr - 40});
        pipe(p, kHotWater, {255, yr - 40}, {225, yr - 40});
        pipe(p, kHotWater, {225, yr - 40}, {225, ys + 18});
        pipe(p, kHotWater, {255, ys + 18}, {255, ys + 40});
        pipe(p, kHotWater, {255, ys + 40}, {330, ys + 40});
        p.setPen(kHotWater);
        p.drawText(QRectF(300, ys + 44, 80, 16), Qt::AlignLeft, QStringLiteral("на ГВС"));
        break;
    }
    case 4: { // stage II between supply and return, stage I on the return line
        pipe(p, kSupply, {10, ys}, {420, ys});
        pipe(p, kReturn, {420, yr}, {270, yr});
        heater(p, QRectF(180, yr - 18, 90, 36), QStringLiteral("I ступень"));
        pipe(p, kReturn, {180, yr}, {10, yr});
        // Stage II sits at 310,100 and is 80 × 30. It is fed from the supply at x 380 into its top
        // at 100 and drains from its bottom at 130 into the return.
        const QRectF box(310, 100, 80, 30);
        pipe(p, kSupply, {380, ys}, {380, box.top()});
        pipe(p, kReturn, {380, box.bottom()}, {380, yr});
        heater(p, box, QString());
        p.setPen(Qt::black);
        p.drawText(QRectF(300, box.bottom() + 2, 72, 16), Qt::AlignLeft, QStringLiteral("II ступень"));
        pipe(p, kColdWater, {195, yr + 18}, {195, yr + 60});
        p.setPen(kColdWater);
        p.drawText(QRectF(140, yr + 62, 110, 16), Qt::AlignCenter, QStringLiteral("холодная вода"));
        // Stage I's water into stage II, and on to the consumers.
        pipe(p, kHotWater, {255, yr - 18}, {255, 115});
        pipe(p, kHotWater, {255, 115}, {box.left(), 115});
        pipe(p, kHotWater, {box.left() + 14, box.top()}, {box.left() + 14, 82});
        pipe(p, kHotWater, {box.left() + 14, 82}, {230, 82});
        p.setPen(kHotWater);
        p.drawText(QRectF(170, 74, 60, 16), Qt::AlignLeft, QStringLiteral("на ГВС"));
        break;
    }
    default:
        break;
    }
    // The arrows are drawn last so they lie over the pipes at x 60: supply flows right and return
    // flows left.
    arrow(p, kSupply, {60, ys}, true);
    arrow(p, kReturn, {60, yr}, false);
    return image;
}

QImage recirculationPicture(int width, int height)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    // This picture uses a 420 × 260 logical grid.
    p.scale(width / 420.0, height / 260.0);
    // Heater at the bottom left, risers up, the circulation line back to the pump.
    heater(p, QRectF(20, 200, 80, 34), QStringLiteral("ТО"));
    pipe(p, kHotWater, {100, 210}, {360, 210});
    // The circulation line is broken between 150 and 130, where the pump circle (centre 140,
    // radius 10) is drawn over it.
    pipe(p, kReturn, {360, 226}, {150, 226});
    pipe(p, kReturn, {130, 226}, {100, 226});
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(140, 226), 10, 10);
    p.drawText(QRectF(110, 238, 60, 16), Qt::AlignCenter, QStringLiteral("насос"));
    // There are four risers at x 160, 224, 288 and 352. Each rises hot to y 40, crosses 14 units
    // and returns down to the circulation line at 226.
    for (int i = 0; i < 4; ++i) {
        const double x = 160 + i * 64;
        pipe(p, kHotWater, {x, 210}, {x, 40});
        pipe(p, kReturn, {x + 14, 40}, {x + 14, 226});
        pipe(p, kHotWater, {x, 40}, {x + 14, 40});
    }
    // The worst line: out to the last riser and back.
    p.setPen(QPen(Qt::darkGreen, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The dashed rectangle spans x 96 to 380 and y 30 to 236. It encloses the heater outlet, every
    // riser, the last return riser at 366 and the circulation line.
    p.drawRect(QRectF(96, 30, 284, 206));
    p.setPen(Qt::darkGreen);
    p.drawText(QRectF(100, 8, 300, 18), Qt::AlignLeft, QStringLiteral("самая неблагоприятная линия, Lн"));
    p.setPen(Qt::black);
    p.drawText(QRectF(4, 60, 150, 60), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("L — длина системы (все стояки и магистрали)"));
    return image;
}

} // namespace hwm

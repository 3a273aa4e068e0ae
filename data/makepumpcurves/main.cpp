// Draws the curve pictures of the illustrative pump catalog: for every row of
// data/seed/ngr.csv a PNG with the pump's head-flow line over its working area,
// written where the row's Gra cell points when it names a file under ngr/ (rows
// whose pictures come from elsewhere are left alone).
//   makepumpcurves <seed dir>
// The pictures are generated once and kept with the seed files; run it again only
// when the ranges of ngr.csv change.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// RFC 4180 cells of one line (quotes around a cell, doubled quotes inside).
QStringList csvCells(const QString& line)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells << cell;
    return cells;
}

QString num(double v)
{
    return QString::number(v, 'g', 6).replace('.', ',');
}

// A round axis end above v: 1, 2, 5 × 10^k.
double niceTop(double v)
{
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * p >= v)
            return m * p;
    return 10 * p;
}

QImage curve(const QString& name, double hmi, double hma, double gmi, double gma)
{
    QImage img(480, 360, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plot(56, 40, 400, 270);
    const double hTop = niceTop(hma * 1.25);
    const double gTop = niceTop(gma * 1.15);
    auto at = [&](double g, double h) {
        return QPointF(plot.left() + g / gTop * plot.width(), plot.bottom() - h / hTop * plot.height());
    };
    QFont f = p.font();
    f.setPixelSize(12);
    p.setFont(f);
    // Grid and axes.
    p.setPen(QPen(QColor(220, 220, 220), 1));
    for (int i = 1; i <= 5; ++i) {
        p.drawLine(at(gTop * i / 5, 0), at(gTop * i / 5, hTop));
        p.drawLine(at(0, hTop * i / 5), at(gTop, hTop * i / 5));
    }
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(at(0, 0), at(gTop, 0));
    p.drawLine(at(0, 0), at(0, hTop));
    for (int i = 0; i <= 5; ++i) {
        const QPointF gx = at(gTop * i / 5, 0);
        p.drawText(QRectF(gx.x() - 30, gx.y() + 4, 60, 16), Qt::AlignCenter, num(gTop * i / 5));
        const QPointF hy = at(0, hTop * i / 5);
        p.drawText(QRectF(hy.x() - 50, hy.y() - 8, 44, 16), Qt::AlignRight | Qt::AlignVCenter, num(hTop * i / 5));
    }
    p.drawText(QRectF(plot.right() - 100, plot.bottom() + 22, 100, 16), Qt::AlignRight, QStringLiteral("G, т/ч"));
    p.drawText(QRectF(4, plot.top() - 24, 60, 16), Qt::AlignLeft, QStringLiteral("H, м"));
    // Working area (shaded band around the line) and the curve.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 215, 245));
    QPolygonF band;
    // The duty points the catalog accepts: from the lowest head at the largest flow
    // to the highest head at 0.7 … 1.4 times the flow range below the largest flow.
    const double dg = gma - gmi;
    band << at(gma, hmi) << at(gma - 0.7 * dg, hma) << at(std::max(0.0, gma - 1.4 * dg), hma);
    p.drawPolygon(band);
    p.setPen(QPen(QColor(20, 70, 160), 2.5));
    p.drawLine(at(0, hma + 0.15 * (hma - hmi)), at(gmi, hma));
    p.setPen(QPen(QColor(200, 30, 30), 3));
    p.drawLine(at(gmi, hma), at(gma, hmi));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 6, 480, 20), Qt::AlignCenter, name + QStringLiteral(" (иллюстративный образец)"));
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makepumpcurves <seed dir>\n");
        return 2;
    }
    const QDir seed(QString::fromLocal8Bit(argv[1]));
    QFile file(seed.filePath("ngr.csv"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read ngr.csv\n");
        return 1;
    }
    QTextStream in(&file);
    const QStringList head = csvCells(in.readLine());
    auto col = [&](const char* n) { return head.indexOf(QString::fromLatin1(n)); };
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty())
            continue;
        const QStringList c = csvCells(line);
        const QString target = c[col("Gra")];
        // Only the pictures of this generator (ngr/…); other rows bring their own.
        if (!target.startsWith("@file:ngr/"))
            continue;
        const QString path = seed.filePath(target.mid(6));
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QImage img = curve(c[col("Nam")], c[col("Hmi")].toDouble(), c[col("Hma")].toDouble(),
                                 c[col("Gmi")].toDouble(), c[col("Gma")].toDouble());
        if (!img.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

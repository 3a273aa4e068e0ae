// Makes app/splash/splash_text.pgm, the about box's words as coverage masks: each
// text drawn white on nothing, cut to the pixels it covers, written as a binary PGM
// whose comment line holds where it stands ("#x y"); the three follow each other in
// one file. Run it again when a text, its font or its place changes:
//   cmake --build build --target make_splash_text
//   QT_QPA_PLATFORM=offscreen build/tools/make_splash_text app/splash/splash_text.pgm
#include "app/about_text.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_splash_text <output.pgm>\n");
        return 2;
    }
    QByteArray out;
    for (int part = 0; part < about_text::kParts; ++part) {
        QImage layer(about_text::kWidth, about_text::kHeight, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter p(&layer);
            p.setPen(Qt::white);
            about_text::draw(p, part);
        }
        QRect box;
        for (int y = 0; y < layer.height(); ++y)
            for (int x = 0; x < layer.width(); ++x)
                if (qAlpha(layer.pixel(x, y)) != 0)
                    box |= QRect(x, y, 1, 1);
        if (box.isEmpty()) {
            std::fprintf(stderr, "text %d draws nothing\n", part);
            return 1;
        }
        out += QStringLiteral("P5\n#%1 %2\n%3 %4\n255\n").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()).toLatin1();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                out += char(qAlpha(layer.pixel(x, y)));
    }
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

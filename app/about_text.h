#pragma once
// The about box's words, where they stand on its 734 x 528 picture. The program
// shows them from a picture made beforehand (app/splash/splash_text.pgm, made by
// app/splash/make_splash_text.cpp from this function): three font sizes drawn at
// start would cost the start more than the whole main window's text.
#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QString>

extern const char* const kProductTitle;

namespace about_text {

constexpr int kWidth = 734;
constexpr int kHeight = 528;

// Each of the three texts, one at a time (`part` 0, 1, 2), in the painter's pen.
inline void draw(QPainter& p, int part)
{
    const int w = kWidth, h = kHeight;
    const QString family = QFontInfo(QApplication::font()).family();
    auto font = [&family](int points, bool bold) { return QFont(family, points, bold ? QFont::Bold : QFont::Normal); };
    switch (part) {
    case 0:
        p.setFont(font(30, true));
        p.drawText(QRect(0, h / 3 - 40, w, 80), Qt::AlignCenter, QString::fromUtf8(kProductTitle));
        break;
    case 1:
        p.setFont(font(14, false));
        p.drawText(QRect(0, h / 3 + 40, w, 60), Qt::AlignCenter,
                   QStringLiteral("Энергетическое обследование жилых, общественных\nи производственных зданий"));
        break;
    case 2:
        p.setFont(font(11, false));
        p.drawText(QRect(0, h - 60, w, 40), Qt::AlignCenter, QStringLiteral("Версия 1.0"));
        break;
    }
}

constexpr int kParts = 3;

} // namespace about_text

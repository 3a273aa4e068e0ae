/*
 * Draws the capital-group classification table as an image in code, with one header row and one
 * row per kRows entry. The form's single image control receives it the first time the form is
 * shown. All cells share the column bounds: each is drawn as a bordered rectangle with
 * word-wrapped text inset by pad.
 */
#include "envelope/spr.h"

#include <QFont>
#include <QPainter>

#include <iterator>

namespace {

constexpr int kWidth = 585;
constexpr int kHeight = 404;

// The texts are UTF-8 literals, converted with fromUtf8 when drawn.
struct Row {
    const char* group;
    const char* characteristics;
    const char* life;
};

const Row kRows[] = {
    {"I",
     "Здания каменные, особо капитальные; фундаменты каменные и бетонные; стены каменные "
     "(кирпичные) и крупноблочные; перекрытия железобетонные",
     "150"},
    {"II",
     "Здания каменные, обыкновенные; фундаменты каменные; стены кирпичные, крупноблочные и "
     "крупнопанельные; перекрытия железобетонные или смешанные, а также каменные своды по "
     "металлическим балкам",
     "125"},
    {"III",
     "Здания каменные, облегченные; фундаменты каменные и бетонные; стены облегченной кладки "
     "из кирпича, шлакоблоков и ракушечника; перекрытия деревянные, железобетонные или "
     "каменные своды",
     "100"},
    {"IV",
     "Здания деревянные (рубленые, брусчатые) и смешанные; фундаменты ленточные бутовые; "
     "стены рубленые, брусчатые и смешанные (кирпичные и деревянные); перекрытия деревянные",
     "50"},
};

} // namespace

QImage TForm30::classificationPicture()
{
    // The white fill comes first because RGB32 has no transparency and the painter fills no cell
    // background.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font;
    // The families are tried in order, so the table still renders where the first family is
    // absent.
    font.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
    font.setPixelSize(13);
    QFont bold = font;
    bold.setBold(true);

    // The last bound is kWidth − 1 because a one-pixel pen outlines a rectangle one pixel past its
    // width. The right border thus lands on the image's last pixel column.
    const int columns[] = {0, 112, 495, kWidth - 1};
    const int headerHeight = 56;
    // For example, (404 − 1 − 56) / 4 = 86 in integer division.
    const int rowHeight = (kHeight - 1 - headerHeight) / 4;
    const int pad = 6;

    painter.setPen(QPen(Qt::black, 1));
    auto cell = [&](int column, int top, int height, const QString& text, const QFont& f, int flags) {
        const QRect box(columns[column], top, columns[column + 1] - columns[column], height);
        painter.drawRect(box);
        painter.setFont(f);
        // The text is inset by 6 pixels at the sides and 3 at the top and bottom, so it never
        // touches the border lines.
        painter.drawText(box.adjusted(pad, pad / 2, -pad, -pad / 2), flags | Qt::TextWordWrap, text);
    };

    const int centred = Qt::AlignCenter;
    QFont header = bold;
    header.setPixelSize(12);
    cell(0, 0, headerHeight, QStringLiteral("Группа капитальности"), header, centred);
    cell(1, 0, headerHeight, QStringLiteral("Характеристика здания и его конструктивных элементов"), header,
         centred);
    cell(2, 0, headerHeight, QStringLiteral("Срок службы, лет"), header, centred);

    int top = headerHeight;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& row = kRows[i];
        // The last row takes what the rounding of the others left.
        const int height = i + 1 == std::size(kRows) ? kHeight - 1 - top : rowHeight;
        cell(0, top, height, QString::fromUtf8(row.group), bold, centred);
        cell(1, top, height, QString::fromUtf8(row.characteristics), font, Qt::AlignLeft | Qt::AlignVCenter);
        cell(2, top, height, QString::fromUtf8(row.life), font, centred);
        top += height;
    }
    return image;
}

TForm30::TForm30()
    : kv::Form("Form30")
{
    setCaption(QStringLiteral("Классификация зданий по капитальности"));
    setCentered(true);
    // The extra 16 pixels give an 8-pixel margin around the image, matching Image1's offset.
    setClientSize(kWidth + 16, kHeight + 16);

    Image1 = new kv::Image(this, "Image1");
    Image1->setBounds(8, 8, kWidth, kHeight);

    // Drawn when first shown, so starting the program does not wait for it.
    OnShow = [this] { FormShow(); };
}

TForm30::~TForm30() = default;

void TForm30::FormShow()
{
    // The empty check means the picture is drawn only on the first show; later shows reuse it.
    if (Image1->empty())
        Image1->setPicture(classificationPicture());
}

/*
 * Builds the outline picker: four scheme pictures in a 2×2 grid, each with its own hidden check
 * mark, and six hidden length boxes a…f. A click on a picture hands the choice to TForm66's
 * chooseScheme. showScheme then shows the chosen mark and as many boxes as grunt::lengthCount
 * gives for the scheme. "Выход" copies all six lengths into TForm66's boxes by position and
 * closes.
 */
#include "envelope/sxem.h"

#include "app/program.h"
#include "envelope/grunt.h"
#include "envelope/grunt_calc.h"
#include "envelope/grunt_pictures.h"

TForm67::TForm67()
    : kv::Form("Form67")
{
    setCaption(QStringLiteral("Схемы зданий"));
    setCentered(true);
    setClientSize(560, 520);

    Label7 = new kv::Label(this, "Label7",
                           QStringLiteral("Выберите схему здания и введите значения длин согласно схеме в метрах"));
    Label7->setBounds(8, 8, 544, 18);
    Label7->setBold(true);
    Image1 = new kv::Image(this, "Image1");
    Image2 = new kv::Image(this, "Image2");
    Image3 = new kv::Image(this, "Image3");
    Image4 = new kv::Image(this, "Image4");
    Image5 = new kv::Image(this, "Image5");
    Image6 = new kv::Image(this, "Image6");
    Image7 = new kv::Image(this, "Image7");
    Image8 = new kv::Image(this, "Image8");
    {
        kv::Image* pictures[] = {Image1, Image2, Image3, Image4};
        kv::Image* marks[] = {Image5, Image6, Image7, Image8};
        for (int i = 0; i < 4; ++i) {
            // Column i % 2 and row i / 2, 200 px apart. Scheme 4 (i = 3) sits at x = 208, y = 234.
            const int x = 8 + (i % 2) * 200;
            const int y = 34 + (i / 2) * 200;
            pictures[i]->setBounds(x, y, 180, 180);
            // i is captured by value, so each picture keeps its own scheme number 1…4 after the
            // loop ends.
            pictures[i]->setPictureSource([i] { return grunt::schemePicture(i + 1, 180, 180); });
            // The 36 px mark sits in the picture's top-right corner: 140 + 36 = 176, inside the
            // 180 px width.
            marks[i]->setBounds(x + 140, y + 4, 36, 36);
            marks[i]->setPictureSource([] { return grunt::checkMarkPicture(36, 36); });
            marks[i]->hide();
        }
    }
    Label1 = new kv::Label(this, "Label1", QStringLiteral("a"));
    Label2 = new kv::Label(this, "Label2", QStringLiteral("b"));
    Label3 = new kv::Label(this, "Label3", QStringLiteral("c"));
    Label4 = new kv::Label(this, "Label4", QStringLiteral("d"));
    Label5 = new kv::Label(this, "Label5", QStringLiteral("e"));
    Label6 = new kv::Label(this, "Label6", QStringLiteral("f"));
    Edit1 = new kv::Edit(this, "Edit1", QStringLiteral("0"));
    Edit2 = new kv::Edit(this, "Edit2", QStringLiteral("0"));
    Edit3 = new kv::Edit(this, "Edit3", QStringLiteral("0"));
    Edit4 = new kv::Edit(this, "Edit4", QStringLiteral("0"));
    Edit5 = new kv::Edit(this, "Edit5", QStringLiteral("0"));
    Edit6 = new kv::Edit(this, "Edit6", QStringLiteral("0"));
    {
        kv::Label* labels[] = {Label1, Label2, Label3, Label4, Label5, Label6};
        kv::Edit* edits[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6};
        for (int i = 0; i < 6; ++i) {
            labels[i]->setBounds(420, 40 + 30 * i, 20, 18);
            edits[i]->setBounds(444, 38 + 30 * i, 100, 22);
            labels[i]->hide();
            edits[i]->hide();
        }
    }
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(444, 480, 100, 28);

    Image1->OnClick = [this] { Image1Click(); };
    Image2->OnClick = [this] { Image2Click(); };
    Image3->OnClick = [this] { Image3Click(); };
    Image4->OnClick = [this] { Image4Click(); };
    Button1->OnClick = [this] { Button1Click(); };
}

void TForm67::showScheme(int k)
{
    kv::Image* marks[] = {Image5, Image6, Image7, Image8};
    for (int i = 0; i < 4; ++i)
        marks[i]->setVisible(i + 1 == k);
    const int used = grunt::lengthCount(k);
    kv::Label* labels[] = {Label1, Label2, Label3, Label4, Label5, Label6};
    const auto edits = lengthEdits();
    for (int i = 0; i < 6; ++i) {
        // Boxes from index `used` on are hidden but keep their text. For used = 4, a…d are shown
        // and e, f are hidden.
        labels[i]->setVisible(i < used);
        edits[static_cast<std::size_t>(i)]->setVisible(i < used);
    }
}

// The choice is routed through TForm66 instead of calling showScheme here directly.
void TForm67::Image1Click() { program().form66().chooseScheme(1); }
void TForm67::Image2Click() { program().form66().chooseScheme(2); }
void TForm67::Image3Click() { program().form66().chooseScheme(3); }
void TForm67::Image4Click() { program().form66().chooseScheme(4); }

void TForm67::Button1Click()
{
    // All six lengths go back, shown or not.
    const auto mine = lengthEdits();
    const auto theirs = program().form66().lengthEdits();
    // The copy goes by position: Edit1 here goes into the first of TForm66's boxes. Both arrays
    // have six entries, so hidden lengths are copied as well.
    for (std::size_t i = 0; i < mine.size(); ++i)
        theirs[i]->setText(mine[i]->text());
    close();
}

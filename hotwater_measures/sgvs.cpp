#include "hotwater_measures/sgvs.h"

#include "app/program.h"
#include "data/globals.h"
#include "hotwater_measures/closed_calc.h"
#include "hotwater_measures/closed_pictures.h"
#include "hotwater_measures/merg1.h"

TForm79::TForm79()
    : kv::Form("Form79")
{
    setCaption(QStringLiteral("Анализ схемы системы ГВС"));
    setCentered(true);
    setClientSize(560, 470);
    Label1 = new kv::Label(this, "Label1", QStringLiteral("Label1"));
    Label1->setBounds(12, 10, 536, 40);
    Label1->setWordWrap(true);
    Label1->setBold(true);
    Image1 = new kv::Image(this, "Image1");
    Image2 = new kv::Image(this, "Image2");
    Image3 = new kv::Image(this, "Image3");
    Image4 = new kv::Image(this, "Image4");
    kv::Image* images[] = {Image1, Image2, Image3, Image4};
    for (int i = 0; i < 4; ++i) {
        images[i]->setBounds(20, 56, 520, 300);
        images[i]->setStretch(true);
        images[i]->setPictureSource([i] { return hwm::connectionSchemePicture(i + 1, 520, 300); });
        images[i]->setVisible(i == 0);
    }
    Label2 = new kv::Label(this, "Label2", QStringLiteral("Выбрать схему"));
    Label2->setBounds(12, 376, 120, 20);
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setItems({hwm::schemeItem(1), hwm::schemeItem(2), hwm::schemeItem(3), hwm::schemeItem(4)});
    ComboBox1->setBounds(140, 374, 260, 22);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(448, 426, 100, 30);
    setDefaultButton(Button1);
    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    Button1->OnClick = [this] { Button1Click(); };
}

void TForm79::showPictureOf(int scheme)
{
    kv::Image* images[] = {Image1, Image2, Image3, Image4};
    for (int i = 0; i < 4; ++i)
        images[i]->setVisible(i + 1 == scheme);
}

void TForm79::ComboBox1Change()
{
    const int p = ComboBox1->itemIndex();
    if (p >= 0)
        showPictureOf(p + 1);
}

void TForm79::Button1Click()
{
    const int p = ComboBox1->itemIndex();
    if (p >= 0 && p <= 3) {
        program().form76().ComboBox2->setItemIndex(p <= 1 ? 0 : 1);
        pv().hwsScheme = p + 1;
    }
    close();
}

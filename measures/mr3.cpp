/*
 * Builds a fixed-size, centred dialog with two captions, one edit preset to 1 and an exit button
 * whose handler only closes the window; nothing in this file reads the edit's value.
 */
#include "measures/mr3.h"

TForm48::TForm48()
    : kv::Form("Form48")
{
    setCaption(QStringLiteral("Разрегулирование тем-ных режимов"));
    setCentered(true);
    setClientSize(420, 150);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Указать предельное отклонение температуры от норматива"));
    Label1->setBounds(12, 12, 396, 20);
    Label1->setWordWrap(true);
    Label2 = new kv::Label(this, "Label2", QStringLiteral("Расчетное значение по авторегулированию"));
    Label2->setBounds(12, 46, 290, 20);
    Edit1 = new kv::Edit(this, "Edit1");
    Edit1->setBounds(310, 44, 90, 22);
    Edit1->setText(QStringLiteral("1"));
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(300, 104, 100, 30);
    Button1->OnClick = [this] { Button1Click(); };
}

TForm48::~TForm48() = default;

void TForm48::Button1Click()
{
    close();
}

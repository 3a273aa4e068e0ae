#include "app/me2.h"

#include "app/me3.h"
#include "app/morvu.h"
#include "app/program.h"

TForm45::TForm45()
    : kv::Form("Form45")
{
    setCaption(QStringLiteral("Восстановление базы данных"));
    setCentered(true);

    Label1 = new kv::Label(this, "Label1", "Хотите восстановить базу данных");
    Label1->setBounds(16, 12, 320, 18);
    Label2 = new kv::Label(this, "Label2", "Данные существующей базы будут утерены");
    Label2->setBounds(16, 36, 320, 18);
    // A running program replaces the objects and keeps the catalogs the user edits as
    // they are now; the start's restore of a lost or damaged file keeps only what it
    // can read, so it does not promise them.
    Label3 = new kv::Label(this, "Label3",
                           "Средние температуры и нормативные документы останутся такими, как сейчас, "
                           "со всеми изменениями после сохранения архива");
    // Placed before it wraps: a label given its bounds is never measured, and this one
    // shows only when a restore is asked for.
    // Three lines, the buttons clear below them.
    Label3->setBounds(16, 58, 328, 56);
    Label3->setWordWrap(true);
    const bool running = programExists();
    Label3->setVisible(running);
    const int buttons = running ? 126 : 76;
    Button1 = new kv::Button(this, "Button1", "ДА");
    Button1->setBounds(50, buttons, 100, 26);
    Button2 = new kv::Button(this, "Button2", "НЕТ");
    Button2->setBounds(210, buttons, 100, 26);
    setClientSize(360, buttons + 44);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    setCancelButton(Button2); // a question: Enter is not taken for its answer
}

void TForm45::Button1Click()
{
    // Before there is a program (a start refused for a damaged database) the start
    // replaces the database itself once the answer is given.
    if (!programExists()) {
        setModalResult(kv::ModalResult::Yes);
        return;
    }
    program().form1().Button6Click();
    close();
}

void TForm45::Button2Click()
{
    if (!programExists()) {
        setModalResult(kv::ModalResult::No);
        return;
    }
    program().form46().discardExtracted();
    close();
}

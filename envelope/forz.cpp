#include "envelope/forz.h"

#include "data/globals.h"
#include "envelope/wizard.h"

TForm51::TForm51()
    : kv::Form("Form51")
{
    setCaption(QStringLiteral("Формы для заполненя"));
    setCentered(true);
    setClientSize(720, 250);

    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->setBounds(8, 8, 704, 190);
    ListBox1->setItems({
        QStringLiteral("1. Окно «Выбор параметров микроклимата» "),
        QStringLiteral("2. Окно «Нормируемые значения сопротивления теплопередаче ограждающих конструкций» "),
        QStringLiteral("3. Окно «Расчетные значения теплопередаче окон и фонарей» "),
        QStringLiteral("4. Окно «Расчетные значения теплопередаче стен, покрытий и перекрытий» "),
        QStringLiteral("5. Окно «Расчетные и нормируемые характеристики здания» "),
        QStringLiteral("6. Окно «Расчет потребления тепловой энергии по месяцам» "),
        QStringLiteral("7. Окно «Расчет по утеплению ограждающих конструкций» "),
        QStringLiteral("8. Окно «Составление энергосберегающих мероприятий» "),
        QStringLiteral("9. Окно «Технико-экономический расчет»"),
    });
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(632, 210, 80, 28);

    ListBox1->OnClick = [this] { ListBox1Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    OnClose = [this] { FormClose(); };

    wizard::setNavigatorList(ListBox1);
}

TForm51::~TForm51()
{
    wizard::setNavigatorList(nullptr);
}

void TForm51::ListBox1Click()
{
    // However the replay ends, the navigator closes, which ends the stop mode.
    struct CloseAtEnd {
        TForm51& form;
        ~CloseAtEnd() { form.close(); }
    } closeAtEnd{*this};
    wizard::replay(ListBox1->itemIndex());
}

void TForm51::Button1Click()
{
    pv().wizardStopMode = 0;
    close();
}

// Every way the navigator closes (a list click, "Выход", the close icon) ends the
// stop mode, so a later "Далее" opens its next window as usual.
void TForm51::FormClose()
{
    pv().wizardStopMode = 0;
}

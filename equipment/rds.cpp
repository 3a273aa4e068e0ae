#include "equipment/rds.h"

#include "data/globals.h"
#include "equipment/device_pictures.h"
#include "equipment/elevator_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/messages.h"
#include "platform/ui/pending.h"

TForm31::TForm31()
    : kv::Form("Form31"), rec_(*this, QStringLiteral("Расчет диаметра сопла элеватора"), QStringLiteral("Рассчитать"))
{
    setCaption(QStringLiteral("Расчет диаметра сопла элеватора"));
    setCentered(true);
    setClientSize(560, 470);

    Image1 = new kv::Image(this, "Image1");
    Image1->setBounds(12, 8, 536, 180);
    Image1->setPictureSource([] { return devpics::elevatorScheme(536, 180); });

    auto label = [this](const char* name, const QString& caption, int y, bool bold = false) {
        auto* l = new kv::Label(this, name, caption);
        l->setBounds(16, y + 3, 380, 18);
        l->setBold(bold);
    };
    auto edit = [this](const char* name, int y, bool readOnly) {
        auto* e = new kv::Edit(this, name);
        e->setBounds(404, y, 140, 22);
        e->setReadOnly(readOnly);
        return e;
    };
    label("Label1", QStringLiteral("Работа элеваторного узла по температурному графику"), 200);
    ComboBox1 = new kv::ComboBox(this, "ComboBox1");
    ComboBox1->setBounds(404, 200, 140, 22);
    ComboBox1->setItems({"150/70", "130/70", "120/70", "115/70", "110/70", "95/70"});
    label("Label2", QStringLiteral("Максимальный расход теплоносителя G1, т/ч"), 230);
    Edit1 = edit("Edit1", 230, false);
    label("Label3", QStringLiteral("Давление на входе P1, кгс/кв.см"), 258);
    Edit5 = edit("Edit5", 258, false);
    label("Label4", QStringLiteral("Давление на выходе P2, кгс/кв.см"), 286);
    Edit6 = edit("Edit6", 286, false);
    label("Label5", QStringLiteral("Расчетный диаметр сопла элеватора, мм"), 324, true);
    Edit7 = edit("Edit7", 324, true);
    label("Label6", QStringLiteral("Расчетный диаметр горловины элеватора, мм"), 352, true);
    Edit11 = edit("Edit11", 352, true);
    label("Label7", QStringLiteral("Номер элеватора"), 380, true);
    Edit2 = edit("Edit2", 380, true);

    Button2 = new kv::Button(this, "Button2", QStringLiteral("Рассчитать"));
    Button2->setBounds(16, 426, 120, 28);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(424, 426, 120, 28);

    Edit1->OnKeyPress = [this](QChar& k) { Edit1KeyPress(k); };
    Edit5->OnKeyPress = [this](QChar& k) { Edit5KeyPress(k); };
    Edit6->OnKeyPress = [this](QChar& k) { Edit6KeyPress(k); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };

    rec_.watch(*ComboBox1, QStringLiteral("Температурный график сети"));
    for (kv::Edit* e : {Edit1, Edit5, Edit6})
        rec_.watch(*e);
    rec_.onOutdated([this] {
        for (kv::Edit* e : {Edit7, Edit11, Edit2})
            e->clear();
    });
}

TForm31::~TForm31() = default;

// Digits, Backspace and one comma; Enter moves along Edit1 → Edit5 → Edit6 → Edit1.
void TForm31::Edit1KeyPress(QChar& key) { kv::filterNumericKey(*Edit1, key, kv::decimalKeys(Edit5)); }
void TForm31::Edit5KeyPress(QChar& key) { kv::filterNumericKey(*Edit5, key, kv::decimalKeys(Edit6)); }
void TForm31::Edit6KeyPress(QChar& key) { kv::filterNumericKey(*Edit6, key, kv::decimalKeys(Edit1)); }

void TForm31::Button2Click()
{
    if (Edit1->text().isEmpty() || Edit5->text().isEmpty() || Edit6->text().isEmpty() || ComboBox1->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Введены не все параметры"));
        return;
    }
    const double g = kv::inputToFloat(kv::captionOf(*Edit1), Edit1->text(), kv::Quantity::Amount);
    const double p1 = kv::strToFloat(Edit5->text());
    const double p2 = kv::strToFloat(Edit6->text());
    const elevator::Schedule s = elevator::parseSchedule(ComboBox1->text());
    const double u = mixingCoefficient(s.t1, s.t2);
    // Without a pressure difference there is nothing to size: the results are
    // emptied rather than showing elevator 1 as if it had been chosen.
    if (p1 - p2 <= 0) {
        Edit7->clear();
        Edit11->clear();
        Edit2->clear();
        kv::messages().showMessage(QStringLiteral("Перепад давления должен быть больше нуля"));
        return;
    }
    const double dc = elevator::nozzleDiameter(g, p1 - p2);
    const double dg = elevator::designThroat(g, p1 - p2, u);
    const int n = elevator::standardElevatorNumber(dg);
    Edit7->setText(kv::floatToStr(dc));
    Edit11->setText(kv::floatToStr(elevator::standardThroat(n)));
    Edit2->setText(kv::intToStr(n));
    rec_.record();
}

void TForm31::Button1Click()
{
    close();
}

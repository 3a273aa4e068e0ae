#include "app/sozd.h"

#include "app/morvu.h"
#include "app/objects.h"
#include "app/program.h"
#include "data/dm.h"
#include "platform/text/numtext.h"

#include <cmath>

namespace {
const QString kNotSaved = QStringLiteral("\rСохранение не возможно");
} // namespace

TForm61::TForm61()
    : kv::Form("Form61")
{
    setCaption(QStringLiteral("Создание и сохранение объекта"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(520, 250);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Введите наименование объекта без кавычек"));
    Label1->setBounds(16, 12, 488, 18);
    Edit1 = new kv::Edit(this, "Edit1");
    Edit1->setBounds(16, 32, 488, 24);
    Label2 = new kv::Label(this, "Label2", QStringLiteral("Выберите тип здания"));
    Label2->setBounds(16, 66, 488, 18);
    ComboBox1 = new kv::ComboBox(this, "ComboBox1");
    ComboBox1->setBounds(16, 86, 488, 24);
    ComboBox1->setDropDownCount(20);
    Label3 = new kv::Label(this, "Label3", QStringLiteral("Введите объем здания по наружному обмеру, м3"));
    Label3->setBounds(16, 120, 488, 18);
    Edit2 = new kv::Edit(this, "Edit2");
    Edit2->setBounds(16, 140, 160, 24);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Не сохранять и выйти "));
    Button4->setBounds(16, 190, 170, 32);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Сохранить и выйти без заполнения форм"));
    Button3->setBounds(196, 190, 308, 32);

    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    setDefaultButton(Button3);
    setCancelButton(Button4);
}

void TForm61::fillTypeList(const QStringList& types)
{
    ComboBox1->setItems(types);
    // Each opening starts a new object: the name and volume of the last one would
    // have a pasted name or volume appended to them.
    Edit1->clear();
    Edit2->clear();
}

void TForm61::ComboBox1Change()
{
    // A typed text that is no item of the list chooses no type.
    const int index = ComboBox1->itemIndex();
    if (index < 0)
        return;
    DM->ud->locate("Tip", {ComboBox1->item(index)}, true);
}

void TForm61::Button3Click()
{
    kv::MessageSink& out = kv::messages();
    const int typeIndex = ComboBox1->itemIndex();
    if (typeIndex < 0) {
        out.showMessage(QStringLiteral("Не выбран тип здания") + kNotSaved);
        return;
    }
    const QString name = objects::objectName(Edit1->text());
    const QString volumeText = Edit2->text();
    if (name.isEmpty() && volumeText.isEmpty()) {
        out.showMessage(QStringLiteral("Не указаны данные объекта и объема здания") + kNotSaved);
        return;
    }
    if (name.isEmpty()) {
        out.showMessage(QStringLiteral("Наименование объекта не определено") + kNotSaved);
        return;
    }
    if (const QString problem = objects::objectNameProblem(Edit1->text()); !problem.isEmpty()) {
        out.showMessage(problem + kNotSaved);
        return;
    }
    if (volumeText.isEmpty()) {
        out.showMessage(QStringLiteral("Не указан объем здания") + kNotSaved);
        return;
    }
    double volume = 0;
    if (!kv::tryStrToFloat(volumeText, volume) || !std::isfinite(volume)) {
        out.showMessage(QStringLiteral("Объем здания должен быть числом, например 1250,5") + kNotSaved);
        return;
    }
    // Every characteristic of the building is taken per unit of its volume.
    if (volume <= 0) {
        out.showMessage(QStringLiteral("Объем здания должен быть больше нуля") + kNotSaved);
        return;
    }
    // The name is compared as it will be stored (cut to the field), so no two
    // objects can ever share a stored name.
    if (objects::nameTaken(name)) {
        out.showMessage(QStringLiteral("Наименование здания существует"));
        return;
    }

    // The type row is read for the chosen item now, whatever other windows did with
    // ud since it was chosen.
    DM->ud->locate("Tip", {ComboBox1->item(typeIndex)}, true);
    objects::BuildingType type;
    type.itemIndex = typeIndex;
    type.tv = DM->udTv->asFloat();
    type.nos = DM->udNos->value();
    type.noc = DM->udNoc->value();
    type.name = ComboBox1->item(typeIndex);

    // The new object becomes the selected one: what the windows of the object selected
    // now hold typed is asked about first; Escape creates nothing.
    if (!program().mayLeaveObjectWindows())
        return;
    const int nom = objects::createObject(name, type, volume);

    TForm1& main = program().form1();
    main.selectObject(nom);
    program().closeWindowsOfOtherObjects();
    main.enterNewObjectState();
    out.showMessage(QStringLiteral("объект сохранен"));
    main.objectListAdded(name);
    close();
}

void TForm61::Button4Click()
{
    close();
}

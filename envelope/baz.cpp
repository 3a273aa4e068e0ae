/*
 * Material-base window over DM's pr1 table, shown through a grid bound to pr11. Clicking a row
 * remembers its row id in shownRow_ and shows its density, conductivity and thickness. "Выбрать"
 * re-reads that row by rowid, or falls back to the grid's current row, then selects its names and
 * density in form 5's lists, firing each found list's change handler, and copies conductivity and
 * thickness. "Удалить" deletes the current record; "Выход" sets materialSource to 1 and closes.
 */
#include "envelope/baz.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "envelope/rok.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/ui/messages.h"

namespace {

// Selects the last item of the list that reads `text`; false when none does.
bool selectItem(kv::ComboBox& combo, const QString& text)
{
    // With duplicate items the last match wins. With no match the current selection is left
    // untouched.
    int found = -1;
    for (int i = 0; i < combo.count(); ++i)
        if (combo.item(i) == text)
            found = i;
    if (found < 0)
        return false;
    combo.setItemIndex(found);
    return true;
}

} // namespace

TForm8::TForm8()
    : kv::Form("Form8")
{
    setCaption(QStringLiteral("база материалов"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(760, 420);

    DBGrid1 = new kv::DataGrid(this, "DBGrid1");
    DBGrid1->setBounds(8, 8, 744, 300);
    DBGrid1->setDataSource(&DM->pr11);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("плотность, кг/куб.м"));
    Label1->setBounds(8, 320, 200, 16);
    Edit1 = new kv::Edit(this, "Edit1");
    Edit1->setBounds(8, 338, 130, 22);
    Edit1->setReadOnly(true);
    Label2 = new kv::Label(this, "Label2", QStringLiteral("теплопроводность, ккал/ч м С"));
    Label2->setBounds(218, 320, 200, 16);
    Edit2 = new kv::Edit(this, "Edit2");
    Edit2->setBounds(218, 338, 130, 22);
    Label3 = new kv::Label(this, "Label3", QStringLiteral("толщина, м"));
    Label3->setBounds(428, 320, 200, 16);
    Edit3 = new kv::Edit(this, "Edit3");
    Edit3->setBounds(428, 338, 130, 22);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выбрать"));
    Button1->setBounds(480, 380, 86, 28);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Удалить"));
    Button3->setBounds(573, 380, 86, 28);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(666, 380, 86, 28);

    DBGrid1->OnCellClick = [this] { DBGrid1CellClick(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button2->OnClick = [this] { Button2Click(); };
}

void TForm8::DBGrid1CellClick()
{
    if (DM->pr1->isEmpty())
        return;
    shownRow_ = DM->pr1->currentRowId();
    Edit1->setText(DM->pr1Ro->asString());
    Edit2->setText(DM->pr1Tp->asString());
    Edit3->setText(DM->pr1De->asString());
}

void TForm8::Button1Click()
{
    TDM& dm = *DM;
    QString mat1, mat2, mat3, ro;
    kv::Query q(dm.database());
    // Querying by rowid takes the clicked row even if the grid cursor has moved since the click.
    q.addSql(QStringLiteral("select Mat1, Mat2, Mat3, Ro from \"%1\" where rowid = :id").arg(dm.pr1->name()));
    q.bind(QStringLiteral("id"), shownRow_);
    q.open();
    q.first();
    // shownRow_ 0 means no row has been clicked, and an empty result means that row is gone.
    if (shownRow_ != 0 && !q.eof()) {
        mat1 = q.asString(QStringLiteral("Mat1"));
        mat2 = q.asString(QStringLiteral("Mat2"));
        mat3 = q.asString(QStringLiteral("Mat3"));
        const QVariant density = q.value(QStringLiteral("Ro"));
        // A null density leaves ro as an empty string instead of a formatted number.
        ro = density.isNull() ? QString() : kv::floatToStr(density.toDouble());
    } else {
        // No row clicked, or the one clicked deleted since: the row the grid stands on.
        if (dm.pr1->isEmpty()) {
            kv::messages().showMessage(QStringLiteral("В базе нет материалов для выбора"));
            return;
        }
        mat1 = dm.pr1Mat1->asString();
        mat2 = dm.pr1Mat2->asString();
        mat3 = dm.pr1Mat3->asString();
        ro = dm.pr1Ro->asString();
    }
    q.close();

    TForm5& f = program().form5();
    // Each change handler runs only when its list offered the value, in the order names, then
    // material, then density.
    if (selectItem(*f.ComboBox1, mat1))
        f.ComboBox1Change();
    if (selectItem(*f.ComboBox2, mat2))
        f.ComboBox2Change();
    const bool material = selectItem(*f.ComboBox3, mat3);
    if (material)
        f.ComboBox3Change();
    if (selectItem(*f.ComboBox4, ro))
        f.ComboBox4Change();
    // A material the lists do not offer still names the layer.
    if (!material)
        f.ComboBox3->setText(mat3);
    // Conductivity and thickness are taken from this window's editable fields, so edits made there
    // override the row.
    f.Edit1->setText(Edit2->text());
    f.Edit32->setText(Edit3->text());
}

void TForm8::Button3Click()
{
    kv::Table& pr1 = *DM->pr1;
    if (pr1.isEmpty()) {
        kv::messages().showMessage(QStringLiteral("В базе нет материалов для удаления"));
        return;
    }
    // shownRow_ may still name the deleted row; "Выбрать" then falls back to the grid's current
    // row.
    pr1.deleteRecord();
}

void TForm8::Button2Click()
{
    // The flag is set before closing, so it is already 1 while the close runs.
    pv().materialSource = 1;
    close();
}

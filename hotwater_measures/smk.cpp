#include "hotwater_measures/smk.h"

#include "app/program.h"
#include "data/dm.h"
#include "hotwater_measures/gvss.h"
#include "data/globals.h"
#include "platform/files/files.h"

TForm84::TForm84()
    : kv::Form("Form84")
{
    setCaption(QStringLiteral("Каталог смесителей"));
    setCentered(true);

    GroupBox1 = new kv::GroupBox(this, "GroupBox1", QStringLiteral("параметры для выбора"));
    GroupBox1->setBounds(10, 8, 330, 400);
    Panel1 = new kv::Panel(GroupBox1, "Panel1");
    Panel1->setBounds(8, 22, 314, 60);
    RadioButton1 = new kv::RadioButton(Panel1, "RadioButton1", QStringLiteral("со смешиванием"));
    RadioButton1->setBounds(8, 6, 300, 22);
    RadioButton2 = new kv::RadioButton(Panel1, "RadioButton2", QStringLiteral("без смешивания"));
    RadioButton2->setBounds(8, 32, 300, 22);
    Panel2 = new kv::Panel(GroupBox1, "Panel2");
    Panel2->setBounds(8, 90, 314, 88);
    RadioButton3 = new kv::RadioButton(Panel2, "RadioButton3", QStringLiteral("с регулятором температуры (РТ)"));
    RadioButton3->setBounds(8, 6, 300, 22);
    RadioButton4 = new kv::RadioButton(Panel2, "RadioButton4", QStringLiteral("со скрытым регулятором температуры"));
    RadioButton4->setBounds(8, 32, 300, 22);
    RadioButton7 = new kv::RadioButton(Panel2, "RadioButton7", QStringLiteral("с возможностью установки РТ"));
    RadioButton7->setBounds(8, 58, 300, 22);
    Panel3 = new kv::Panel(GroupBox1, "Panel3");
    Panel3->setBounds(8, 186, 314, 60);
    RadioButton5 = new kv::RadioButton(Panel3, "RadioButton5", QStringLiteral("питание от сети 220 V"));
    RadioButton5->setBounds(8, 6, 300, 22);
    RadioButton6 = new kv::RadioButton(Panel3, "RadioButton6", QStringLiteral("питание от батареек"));
    RadioButton6->setBounds(8, 32, 300, 22);
    CheckBox1 = new kv::CheckBox(GroupBox1, "CheckBox1", QStringLiteral("только с пультом ДУ"));
    CheckBox1->setBounds(16, 256, 300, 22);
    CheckBox2 = new kv::CheckBox(GroupBox1, "CheckBox2", QStringLiteral("только поворотные"));
    CheckBox2->setBounds(16, 284, 300, 22);
    Button2 = new kv::Button(GroupBox1, "Button2", QStringLiteral("Выбор"));
    Button2->setBounds(16, 320, 120, 30);
    Button3 = new kv::Button(GroupBox1, "Button3", QStringLiteral("ВСЕ"));
    Button3->setBounds(150, 320, 120, 30);
    RadioButton1->setChecked(true);
    RadioButton3->setChecked(true);
    RadioButton5->setChecked(true);

    DBRichEdit1 = new kv::DataRichView(this, "DBRichEdit1");
    DBRichEdit1->setBounds(350, 8, 380, 200);
    DBRichEdit1->bind(&DM->sme1, "Nas");
    DBImage1 = new kv::DataImage(this, "DBImage1");
    DBImage1->setBounds(350, 216, 240, 180);
    DBImage1->setStretch(true);
    DBImage1->bind(&DM->sme1, "Kr");

    auto* l1 = new kv::Label(this, "Label1", QStringLiteral("Ориентир. цена от "));
    l1->setBounds(600, 226, 130, 20);
    DBEdit1 = new kv::DataEdit(this, "DBEdit1");
    DBEdit1->setBounds(600, 248, 90, 22);
    DBEdit1->setReadOnly(true);
    DBEdit1->bind(&DM->sme1, "Z1");
    auto* l2 = new kv::Label(this, "Label2", QStringLiteral("до"));
    l2->setBounds(600, 276, 40, 20);
    DBEdit2 = new kv::DataEdit(this, "DBEdit2");
    DBEdit2->setBounds(600, 298, 90, 22);
    DBEdit2->setReadOnly(true);
    DBEdit2->bind(&DM->sme1, "Z2");
    auto* l3 = new kv::Label(this, "Label3", QStringLiteral("руб."));
    l3->setBounds(696, 300, 34, 20);

    Button4 = new kv::Button(this, "Button4", QStringLiteral("назад"));
    Button4->setBounds(10, 420, 100, 30);
    Button5 = new kv::Button(this, "Button5", QStringLiteral("вперед"));
    Button5->setBounds(118, 420, 100, 30);
    Button7 = new kv::Button(this, "Button7", QStringLiteral("Выбрать"));
    Button7->setBounds(490, 420, 116, 30);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(614, 420, 116, 30);
    setDefaultButton(Button7);
    // Left without choosing as well, from the measure too: "Выход", Escape, the close icon.
    setCancelButton(Button1);
    setClientSize(740, 460);

    RadioButton1->OnClick = [this] { RadioButton1Click(); };
    RadioButton2->OnClick = [this] { RadioButton2Click(); };
    RadioButton3->OnClick = [this] { RadioButton3Click(); };
    RadioButton4->OnClick = [this] { RadioButton4Click(); };
    RadioButton7->OnClick = [this] { RadioButton7Click(); };
    RadioButton5->OnClick = [this] { RadioButton5Click(); };
    RadioButton6->OnClick = [this] { RadioButton6Click(); };
    CheckBox1->OnClick = [this] { CheckBox1Click(); };
    CheckBox2->OnClick = [this] { CheckBox2Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    FormCreate();
}

void TForm84::FormCreate()
{
    ProgramValues& v = pv();
    v.mixerFilterPower = 1;
    v.mixerFilterMixing = 2;
    v.mixerFilterRegulator = 2;
    // The record filter reads the two check boxes through these values.
    v.mixerRemoteOnly = CheckBox1->checked();
    v.mixerSwivelOnly = CheckBox2->checked();
}

void TForm84::RadioButton1Click()
{
    if (RadioButton1->checked()) {
        pv().mixerFilterMixing = 2;
        Panel2->show();
        RadioButton3->setChecked(true);
        pv().mixerFilterRegulator = 2;
    } else {
        pv().mixerFilterMixing = 1;
    }
}

void TForm84::RadioButton2Click()
{
    if (RadioButton2->checked()) {
        pv().mixerFilterMixing = 1;
        pv().mixerFilterRegulator = 0;
        Panel2->hide();
    } else {
        pv().mixerFilterMixing = 2;
    }
}

void TForm84::RadioButton3Click()
{
    pv().mixerFilterRegulator = RadioButton3->checked() ? 2 : 3;
}

void TForm84::RadioButton4Click()
{
    pv().mixerFilterRegulator = RadioButton4->checked() ? 3 : 2;
}

void TForm84::RadioButton7Click()
{
    if (RadioButton7->checked())
        pv().mixerFilterRegulator = 0;
}

void TForm84::RadioButton5Click()
{
    pv().mixerFilterPower = RadioButton5->checked() ? 1 : 0;
}

void TForm84::RadioButton6Click()
{
    pv().mixerFilterPower = RadioButton6->checked() ? 0 : 1;
}

void TForm84::CheckBox1Click()
{
    pv().mixerRemoteOnly = CheckBox1->checked();
}

void TForm84::CheckBox2Click()
{
    pv().mixerSwivelOnly = CheckBox2->checked();
}

void TForm84::Button2Click()
{
    DM->sme->setFiltered(true);
    DM->sme->first();
}

void TForm84::Button3Click()
{
    DM->sme->setFiltered(false);
}

void TForm84::Button4Click()
{
    DM->sme->prior();
}

void TForm84::Button5Click()
{
    DM->sme->next();
}

void TForm84::Button7Click()
{
    kv::Table& t = *DM->sme;
    if (t.isEmpty()) {
        // No mixer fits the settings: the earlier choice stays as it was.
        kv::messages().showMessage(QStringLiteral("Смеситель не выбран"));
        return;
    }
    DBImage1->saveToFile(kv::resolveProgramPath(QStringLiteral("\\Doc\\sme.bmp")));
    // Opened by the measure, the catalog chooses for it (for its object: the window of
    // an object not selected acts for nothing); browsed as a tool, for no measure.
    if (forMeasure_)
        program().form87().takeMixer(DM->smeNom->asInteger());
    close();
}

void TForm84::Button1Click()
{
    close();
}

void TForm84::showForMeasure()
{
    // Shown in the measure's user action: the catalog takes its object.
    forMeasure_ = true;
    show();
    program().typedValuesFollowOwner(*this);
}

void TForm84::showAsTool()
{
    // A catalog still open for an object's measure goes on as the tool.
    forMeasure_ = false;
    const kv::OwnerScope none{QString(), QString()};
    show();
    program().typedValuesFollowOwner(*this);
}

QString TForm84::rowState() const
{
    kv::Table& t = *DM->sme;
    return QStringLiteral("%1;%2").arg(t.filtered() ? 1 : 0).arg(t.isEmpty() ? 0 : DM->smeNom->asInteger());
}

void TForm84::restoreRow(const QString& state)
{
    // The settings were put back into the controls first: the filter reads them.
    takeSettings();
    const QStringList parts = state.split(u';');
    kv::Table& t = *DM->sme;
    t.setFiltered(parts.value(0) == QStringLiteral("1"));
    if (!t.locate(QStringLiteral("Nom"), {parts.value(1).toInt()}, false))
        t.first();
}

void TForm84::takeSettings()
{
    ProgramValues& v = pv();
    const bool mixing = !RadioButton2->checked();
    v.mixerFilterMixing = mixing ? 2 : 1;
    v.mixerFilterRegulator = !mixing || RadioButton7->checked() ? 0 : RadioButton4->checked() ? 3 : 2;
    v.mixerFilterPower = RadioButton6->checked() ? 0 : 1;
    v.mixerRemoteOnly = CheckBox1->checked();
    v.mixerSwivelOnly = CheckBox2->checked();
    if (mixing)
        Panel2->show();
    else
        Panel2->hide();
}

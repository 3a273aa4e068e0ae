/*
 * TForm19 browses the pump catalog table DM->ngr, whose rows carry two marks, N1 and N2. A
 * duty-point match clears every row's marks and writes the marks from ngr::pumpDutyPointMarks for
 * the rows it accepts. It then switches the table's filter on and moves to the first row. The
 * window opens as a plain tool, in catalog mode with a model-name list, or in hand-back mode,
 * where "Выбрать" passes the chosen pump to a callback. rec_ watches the flow and head fields;
 * shown() and putBack() save and restore the marks, the filter and the current row.
 */
#include "equipment/ngr.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "envelope/pr4.h"
#include "equipment/nas.h"
#include "equipment/ngr_calc.h"
#include "platform/files/files.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/pending.h"

#include <QFile>

TForm19::TForm19()
    : kv::Form("Form19"), rec_(*this, QStringLiteral("Характеристики насосов"), QStringLiteral("Пересчет"))
{
    setCaption(QStringLiteral("Характеристики насосов"));
    setCentered(true);
    setClientSize(660, 560);
    // Minimise and maximise only: in the hand-back mode "Выбрать" is the way out.
    setCloseIcon(false);

    DBEdit1 = new kv::DataEdit(this, "DBEdit1");
    DBEdit1->setBounds(8, 10, 300, 22);
    DBEdit1->setReadOnly(true);
    DBEdit1->bind(&DM->ngr1, "Nam");
    DBEdit2 = new kv::DataEdit(this, "DBEdit2");
    DBEdit2->setBounds(316, 10, 200, 22);
    DBEdit2->setReadOnly(true);
    DBEdit2->bind(&DM->ngr1, "Faz");

    Label3 = new kv::Label(this, "Label3", QStringLiteral("Дважды щелкните мышкой на рисунке для сохранения"));
    Label3->setBounds(8, 40, 400, 18);
    DBImage1 = new kv::DataImage(this, "DBImage1");
    DBImage1->setBounds(8, 62, 480, 360);
    DBImage1->setStretch(true);
    DBImage1->bind(&DM->ngr1, "Gra");

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Расход"));
    Label1->setBounds(500, 70, 60, 18);
    Edit3 = new kv::Edit(this, "Edit3");
    Edit3->setBounds(566, 68, 86, 22);
    Label2 = new kv::Label(this, "Label2", QStringLiteral("Напор"));
    Label2->setBounds(500, 100, 60, 18);
    Edit4 = new kv::Edit(this, "Edit4");
    Edit4->setBounds(566, 98, 86, 22);
    Button6 = new kv::Button(this, "Button6", QStringLiteral("Пересчет"));
    Button6->setBounds(566, 130, 86, 28);

    Label4 = new kv::Label(this, "Label4", QStringLiteral("Определить характеристику для типа насоса"));
    Label4->setBounds(8, 434, 300, 18);
    Label4->hide();
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(316, 432, 200, 22);
    ComboBox1->hide();
    Button7 = new kv::Button(this, "Button7", QStringLiteral("Сброс"));
    Button7->setBounds(526, 430, 86, 26);
    Button7->hide();

    Button3 = new kv::Button(this, "Button3", QStringLiteral("Назад"));
    Button3->setBounds(8, 520, 100, 30);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Вперед"));
    Button4->setBounds(116, 520, 100, 30);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(552, 520, 100, 30);
    // Button8 takes Button1's place; each mode shows one of the two and hides the other.
    Button8 = new kv::Button(this, "Button8", QStringLiteral("Выбрать"));
    Button8->setBounds(552, 520, 100, 30);
    Button8->hide();
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Р"));
    Button5->setBounds(230, 520, 30, 30);
    Button5->hide();
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Вставить"));
    Button2->setBounds(270, 520, 90, 30);
    Button2->hide();

    DBEdit3 = new kv::DataEdit(this, "DBEdit3");
    DBEdit3->bind(&DM->ngr1, "Hmi");
    DBEdit3->hide();
    DBEdit4 = new kv::DataEdit(this, "DBEdit4");
    DBEdit4->bind(&DM->ngr1, "Hma");
    DBEdit4->hide();
    DBEdit5 = new kv::DataEdit(this, "DBEdit5");
    DBEdit5->bind(&DM->ngr1, "Gmi");
    DBEdit5->hide();
    DBEdit6 = new kv::DataEdit(this, "DBEdit6");
    DBEdit6->bind(&DM->ngr1, "Gma");
    DBEdit6->hide();
    Edit1 = new kv::Edit(this, "Edit1");
    Edit1->hide();
    Edit2 = new kv::Edit(this, "Edit2");
    Edit2->hide();

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button8->OnClick = [this] { Button8Click(); };
    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    DBImage1->OnDblClick = [this] { DBImage1DblClick(); };

    rec_.watch(*Edit3, Label1->caption());
    rec_.watch(*Edit4, Label2->caption());
    // Once the flow or head is edited, the list stops showing the pumps of the old duty point.
    rec_.onOutdated([] { DM->ngr->setFiltered(false); });
}

TForm19::~TForm19() = default;

void TForm19::clearMarks()
{
    kv::Table& t = *DM->ngr;
    // The filter is switched off first so that every row is reset, not only those listed; all
    // writes go into one transaction committed after the loop.
    t.setFiltered(false);
    kv::Transaction transaction(DM->database());
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        DM->ngrN1->setInteger(0);
        DM->ngrN2->setInteger(0);
        t.post();
    }
    transaction.commit();
}

void TForm19::PumpDutyPointMatch(double head, double flow)
{
    clearMarks();
    kv::Table& t = *DM->ngr;
    {
        // The transaction is scoped so the marks are committed before the filter is switched on.
        kv::Transaction transaction(DM->database());
        for (t.first(); !t.eof(); t.next()) {
            const ngr::PumpRange range{DM->ngrHmi->asFloat(), DM->ngrHma->asFloat(), DM->ngrGmi->asFloat(),
                                       DM->ngrGma->asFloat()};
            const ngr::Marks marks = ngr::pumpDutyPointMarks(range, head, flow);
            // Rows the match rejects keep the zeros left by clearMarks, so they are skipped
            // without a write.
            if (marks.n1 == 0)
                continue;
            t.edit();
            DM->ngrN1->setInteger(marks.n1);
            DM->ngrN2->setInteger(marks.n2);
            t.post();
        }
        transaction.commit();
    }
    t.setFiltered(true);
    t.first();
}

void TForm19::Button5Click()
{
    TForm21& mixing = program().form21();
    const double head = pv().designPumpHead;
    // Flow and head come from the mixing-pump form and pv(), not from this window's fields.
    // TForm21::Button2Click first fills Edit3 and Edit4 with the same values, so record() stores
    // inputs that match the marks.
    const kv::Edit* flowField = mixing.RadioButton2->checked() ? mixing.Edit6 : mixing.Edit5;
    PumpDutyPointMatch(head, kv::strToFloat(flowField->text()));
    rec_.record();
}

void TForm19::Button6Click()
{
    // The duty point is read first: a text that is not a number leaves the marks
    // and the filter as they were.
    const double head = kv::inputToFloat(kv::captionOf(*Edit4), Edit4->text(), kv::Quantity::Amount);
    const double flow = kv::inputToFloat(kv::captionOf(*Edit3), Edit3->text(), kv::Quantity::Amount);
    // The model list is reset because the marks now come from the duty point, not from a chosen
    // name.
    ComboBox1->setItemIndex(-1);
    PumpDutyPointMatch(head, flow);
    rec_.record();
}

void TForm19::ComboBox1Change()
{
    const QString name = ComboBox1->text();
    clearMarks();
    kv::Table& t = *DM->ngr;
    // The whole name: one model's name may begin another's.
    if (!name.isEmpty() && t.locate("nam", {name}, false)) {
        t.edit();
        DM->ngrN1->setInteger(1);
        DM->ngrN2->setInteger(1);
        t.post();
    }
    // With an empty or unknown name every mark is still zero when the filter goes on.
    t.setFiltered(true);
    t.first();
}

void TForm19::Button1Click()
{
    // showAsTool does not hide the catalog-mode controls, so leaving through "Выход" hides them
    // for the next opening.
    Button7->hide();
    Label4->hide();
    ComboBox1->hide();
    close();
}

void TForm19::Button3Click()
{
    // Moving off the row drops the model name, which may no longer describe the current pump.
    ComboBox1->setItemIndex(-1);
    DM->ngr->prior();
}

void TForm19::Button4Click()
{
    ComboBox1->setItemIndex(-1);
    DM->ngr->next();
}

void TForm19::Button7Click()
{
    // Only the filter is switched off; the marks stay as they were set.
    DM->ngr->setFiltered(false);
    ComboBox1->setItemIndex(-1);
}

void TForm19::Button2Click()
{
    kv::Table& t = *DM->ngr;
    // The new row's number is the current row's Nom + 1, read before append moves to the new row.
    const int nom = DM->ngrNom->asInteger();
    if (t.state() != kv::TableState::Browse)
        t.post();
    t.append();
    DM->ngrNom->setInteger(nom + 1);
    t.post();
}

void TForm19::Button8Click()
{
    // The pump is chosen among those of the duty point marked.
    if (!rec_.require(Button8->caption()))
        return;
    Button1->show();
    Button8->hide();
    // The callback is moved out and onChosen_ is emptied first, so it runs at most once and a
    // later tool-mode opening has nothing to hand back.
    PumpChosen onChosen = std::move(onChosen_);
    onChosen_ = nullptr;
    if (DM->ngr->isEmpty()) {
        // Nothing fits the duty point: nothing is handed back.
        close();
        kv::messages().showMessage(QStringLiteral("Насос не выбран: в каталоге нет насосов "
                                                  "для заданных расхода и напора"));
        return;
    }
    // Name, Faz and price are read while the chosen pump is still the current row, before the
    // picture is saved and the window closes.
    const QString name = DBEdit1->text();
    const QString faz = DBEdit2->text();
    const QString price = DM->ngrZn->asString();
    // Each choice saves the current pump's picture as ngv.bmp in the program's Doc folder.
    DBImage1->saveToFile(kv::resolveProgramPath(QStringLiteral("\\Doc\\ngv.bmp")));
    close();
    if (onChosen)
        onChosen(name, faz, price);
}

void TForm19::SelectPumpsByDutyPoint(double flow, double head, PumpChosen onChosen)
{
    Button8->show();
    Button1->hide();
    onChosen_ = std::move(onChosen);
    Edit3->setText(kv::floatToStr(flow));
    Edit4->setText(kv::floatToStr(head));
    // Button6Click reads the two fields back, matches and records them, all before the window is
    // shown.
    Button6Click();
    show();
}

void TForm19::showCatalog()
{
    kv::Query q(DM->database());
    q.addSql("select distinct nam");
    // Each model name once, for the list that ComboBox1Change locates by.
    q.addSql("FROM \":ZBQ:ngr.db\"");
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.asString("nam");
    ComboBox1->setItems(names);
    Button7->show();
    Label4->show();
    ComboBox1->show();
    DM->ngr->setFiltered(false);
    showAsTool();
}

void TForm19::showAsTool()
{
    // Tool mode drops any pending hand-back and shows "Выход" in place of "Выбрать".
    onChosen_ = nullptr;
    Button8->hide();
    Button1->show();
    const kv::OwnerScope none{QString(), QString()};
    show();
}

TForm19::Shown TForm19::shown() const
{
    kv::Table& t = *DM->ngr;
    Shown s;
    s.filtered = t.filtered();
    // Row 0 stands for an empty table. The marks are taken from every row in unfiltered order;
    // then the filter and cursor are restored, and the cursor ends at eof when its row is no
    // longer listed.
    s.row = t.isEmpty() ? 0 : t.currentRowId();
    t.setFiltered(false);
    for (t.first(); !t.eof(); t.next())
        s.marks.push_back({t.currentRowId(), DM->ngrN1->value(), DM->ngrN2->value()});
    t.setFiltered(s.filtered);
    for (t.first(); !t.eof() && s.row != 0 && t.currentRowId() != s.row;)
        t.next();
    return s;
}

void TForm19::putBack(const Shown& s)
{
    kv::Table& t = *DM->ngr;
    t.setFiltered(false);
    {
        kv::Transaction transaction(DM->database());
        std::size_t i = 0;
        // Relies on the order shown() recorded: i advances only on a match, so rows added since
        // are passed over. Recorded rows 3, 5, 8 against a table of 3, 4, 5, 8 skip 4. Unchanged
        // marks are not written.
        for (t.first(); !t.eof() && i < s.marks.size(); t.next()) {
            if (t.currentRowId() != s.marks[i].row)
                continue; // a pump this window never listed
            const Shown::Marks& m = s.marks[i++];
            if (DM->ngrN1->value() == m.n1 && DM->ngrN2->value() == m.n2)
                continue;
            t.edit();
            DM->ngrN1->setValue(m.n1);
            DM->ngrN2->setValue(m.n2);
            t.post();
        }
        transaction.commit();
    }
    t.setFiltered(s.filtered);
    t.first();
    while (!t.eof() && s.row != 0 && t.currentRowId() != s.row)
        t.next();
    // A saved row that is gone or filtered out leaves the cursor on the first row.
    if (t.eof())
        t.first();
}

void TForm19::DBImage1DblClick()
{
    // Without the settings file there is no work folder to save into, so the save stops with a
    // message.
    if (!QFile::exists(kv::settingsFilePath())) {
        kv::messages().showMessage(QStringLiteral("Не создана рабочая папка. Сохранение не возможно"));
        return;
    }
    if (DM->ngr->isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Нет насоса, рисунок которого можно сохранить"));
        return;
    }
    const QString name = DBEdit1->text();
    // The pump's name becomes one file in Bmp; a name that could step out of that
    // folder or that a file name cannot hold is refused.
    const QString refusal = pictureNameRefusal(name);
    // Unlike the checks above, a refused name throws instead of showing a message.
    if (!refusal.isEmpty())
        throw ProgramError(QStringLiteral("Рисунок не сохранен: ") + refusal);
    const kv::WorkFolderRecord record = kv::requireWorkFolderRecord();
    const QString file = name + QStringLiteral(".bmp");
    DBImage1->saveToFile(kv::resolvePathUnder(record.workFolder, QStringLiteral("\\Bmp\\") + file));
    kv::messages().showMessage(QStringLiteral("Рисунок сохранен в рабочей папке Bmp - ") + file);
}

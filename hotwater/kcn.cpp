/*
 * Builds and drives the window of the three hourly non-uniformity coefficients. The constructor
 * lays out two editable fields and a read-only third. openForObject fills the fields from the
 * object's stored rows, and Button1Click writes the first two back. saved_ snapshots the two
 * editable texts and is marked after each fill and each save. mayLeave therefore asks only when a
 * text differs from that mark, and "Да" runs the same save.
 */
#include "hotwater/kcn.h"

#include "app/program.h"
#include "data/dm.h"
#include "hotwater/gvs.h"
#include "data/globals.h"
#include "platform/text/numtext.h"
#include "platform/ui/messages.h"
#include "platform/ui/pending.h"

TForm89::TForm89()
    : kv::Form("Form89")
{
    setCaption(QStringLiteral("Коэффициент часовой неравномерности"));
    setCentered(true);
    setClientSize(470, 170);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Коэффициенты часовой неравномерности:"));
    Label1->setBounds(8, 8, 450, 18);
    Label1->setBold(true);
    Label2 = new kv::Label(this, "Label2", QStringLiteral("согласно договорной нагрузке"));
    Label2->setBounds(8, 38, 350, 18);
    Label3 = new kv::Label(this, "Label3", QStringLiteral("по определению среднего теплового потока"));
    Label3->setBounds(8, 66, 350, 18);
    Label4 = new kv::Label(this, "Label4", QStringLiteral("по определению расчетных расходов (СНиП 2.04.01)"));
    Label4->setBounds(8, 94, 350, 18);
    Edit1 = new kv::Edit(this, "Edit1", QStringLiteral("2,4"));
    Edit1->setBounds(370, 36, 90, 22);
    Edit2 = new kv::Edit(this, "Edit2", QStringLiteral("2,4"));
    Edit2->setBounds(370, 64, 90, 22);
    Edit3 = new kv::Edit(this, "Edit3", QStringLiteral("0"));
    Edit3->setBounds(370, 92, 90, 22);
    Edit3->setReadOnly(true);
    Edit3->setColor(QColor(240, 240, 240));
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Сохранить"));
    Button1->setBounds(8, 132, 110, 28);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(350, 132, 110, 28);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    OnLeaveQuery = [this] { return mayLeave(); };
}

TForm89::~TForm89() = default;

void TForm89::openForObject()
{
    TDM& dm = *DM;
    // Defaults are set first, so a table with no row shows the default rather than the previous
    // object's value.
    Edit1->setText(QStringLiteral("2,4"));
    Edit2->setText(QStringLiteral("2,4"));
    Edit3->setText(QStringLiteral("0"));
    if (!dm.fo0g->isEmpty())
        Edit1->setText(dm.fo0gKn->asString());
    if (!dm.gvsd->isEmpty())
        Edit2->setText(dm.gvsdKn->asString());
    if (!dm.gvso->isEmpty())
        Edit3->setText(dm.gvsoKn->asString());
    // Marked after filling, so texts loaded from the tables count as unchanged and only the user's
    // edits make mayLeave ask.
    saved_.mark();
    show();
}

void TForm89::showStoredDesignFlowCoefficient(const QString& stored)
{
    // Only shown here, never typed nor stored by this window: nothing to ask about.
    Edit3->setText(stored);
}

void TForm89::Button1Click()
{
    TDM& dm = *DM;
    ProgramValues& v = pv();
    // Both texts are checked before anything is written, so a refused text leaves
    // neither table half-edited.
    const double byContract = kv::inputToFloat(kv::captionOf(*Edit1), Edit1->text(), kv::Quantity::Amount);
    const double byMeanFlow = kv::inputToFloat(kv::captionOf(*Edit2), Edit2->text(), kv::Quantity::Amount);
    const bool hasContractRow = !dm.fo0g->isEmpty();
    const bool hasConsumerRows = !dm.gvsd->isEmpty();
    if (hasContractRow) {
        dm.fo0g->edit();
        dm.fo0gKn->setFloat(byContract);
        dm.fo0g->post();
        // The program value is read back from the posted field, not taken from the parsed text, so
        // it holds what the table stored.
        v.hourlyNonuniformityCoefficients[0] = dm.fo0gKn->asFloat();
    }
    if (hasConsumerRows) {
        kv::Table& rows = *dm.gvsd;
        // Every consumer row of gvsd receives the same coefficient; the program value takes the
        // parsed number once after the loop.
        for (rows.first(); !rows.eof(); rows.next()) {
            rows.edit();
            dm.gvsdKn->setFloat(byMeanFlow);
            rows.post();
        }
        v.hourlyNonuniformityCoefficients[1] = byMeanFlow;
    }
    QString message;
    // One of four messages by which tables had rows. For example, consumer rows and no contract
    // row give the message that only the mean-flow coefficient was saved.
    if (!hasContractRow && !hasConsumerRows)
        message = QStringLiteral("Не определены и не сохранены нагрузки ГВС\rСохранение не возможно");
    else if (!hasContractRow)
        message = QStringLiteral("КЧН для договорной нагрузки не сохранен\r"
                                 "Сохранение произошло только для КЧН среднего теплового потока");
    else if (!hasConsumerRows)
        message = QStringLiteral("КЧН для среднего теплового потока не сохранен\r"
                                 "Сохранение произошло только для КЧН договорной нагрузки");
    else
        message = QStringLiteral("Данные сохранены");
    // A coefficient "Расчет" divided by has changed: the hot-water results made with
    // the old one are emptied and handed on no more.
    program().form59().coefficientsChanged();
    // Marked even when both tables were empty and nothing was written, so leaving does not ask
    // again about texts that cannot be stored.
    saved_.mark();
    kv::messages().showMessage(message);
}

void TForm89::Button2Click()
{
    // The window closes only when the user does not choose to stay.
    if (mayLeave())
        close();
}

bool TForm89::mayLeave()
{
    // The caption is passed only when a text differs from the mark. The save callback returns
    // true, so leaving goes on once the coefficients are stored.
    return kv::mayLeave(saved_.changed() ? QStringList{caption()} : QStringList(), [this] {
        Button1Click();
        return true;
    });
}

#pragma once
// What the tests of the restore share: the live database file of a test program, its
// archives changed as a hand or another program could change them, a page of a file
// spoilt, one value read through a connection of its own, and a user answering the
// restore's windows while a start waits on them.
#include "app/me2.h"
#include "app/me3.h"
#include "tests/support/harness.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimer>

struct sqlite3;
namespace kv {
struct TableDef;
struct FieldDef;
}
namespace kv::rules {
struct FieldRule;
}

namespace kvtest {

// The program's database file.
QString databaseOf(const TestProgram& p);
// The first column of the first row of `sql` ("<null>" for a null, "error: …" when it
// fails).
QString scalar(sqlite3* h, const QString& sql);
// The same through a read-only connection of its own to `file`.
QString scalarOf(const QString& file, const QString& sql);
// Page `page` of the database file overwritten with bytes no page holds.
bool spoilPage(const QString& file, int page);
// An archive of the live database as it is now, its copy first changed by `sql`; its
// file name.
QString archiveChangedBy(TestProgram& p, const QStringList& sql, const QDateTime& when);
// The time of the next archive of a run: one second after the last, past a minute
// when there are more than sixty.
QTime nthSecond(int& second);
// The program's table and one of its fields by name (nullptr: no such field).
const kv::TableDef& programTable(const QString& table);
const kv::FieldDef* programField(const kv::TableDef& def, const char* field);
// The step a probe takes beyond an end of a declared domain: 1 for whole numbers, a
// millionth of the domain otherwise.
double domainStep(const kv::rules::FieldRule& r);

// Answers the restore's windows as a user does while a start waits on them: the
// archive chosen and "Восстановить", then "ДА" (or "НЕТ"). When the list window stays
// up (the archive refused), the next archive is chosen; when none is left, "Отмена".
class RestoreWindowsAnswer {
public:
    RestoreWindowsAnswer(const QStringList& archives, bool confirm)
        : archives_(archives)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, confirm] {
            kv::Form* f = kv::Form::focusedForm();
            if (!f || !f->visible() || !f->modal())
                return;
            if (auto* choice = dynamic_cast<TForm46*>(f)) {
                shown << choice->caption();
                if (archives_.isEmpty()) {
                    click(*choice->Button2);
                    return;
                }
                choose(*choice->ComboBox1, archives_.takeFirst());
                click(*choice->Button1);
            } else if (auto* question = dynamic_cast<TForm45*>(f)) {
                shown << question->caption();
                QStringList lines;
                for (const kv::Label* l : {question->Label1, question->Label2, question->Label3})
                    if (l->visible())
                        lines << l->caption();
                asked << lines.join('\n');
                click(confirm ? *question->Button1 : *question->Button2);
            }
        });
        timer_.start(10);
    }
    QStringList shown; // the captions of the windows answered
    QStringList asked; // the lines of each last question, as shown

private:
    QStringList archives_;
    QTimer timer_;
};

// Starts the program on a file beside which a database restored from an archive waits
// (`rebuilt`), the offer to put it in place answered «Да» when `finish`: the first
// message says the restore did not finish and offers it; finished, the second says so,
// the list shows the archive's two objects and the file before (`live`) is kept;
// declined, the finished file is gone and the list shows the one object. Returns what
// was said.
QStringList startOnUnfinishedRestore(TestProgram& p, const QString& db, const QString& rebuilt, const QByteArray& live,
                                     bool finish);

// The settings menu's restore, each archive chosen in turn in its list window, which
// stays up after each refusal (no restore question is shown); then the list is left by
// its "Отмена".
void chooseEachArchiveInTheMenu(TestProgram& p, const QStringList& archives);

} // namespace kvtest

#include "app/startup.h"

#include "app/backup.h"
#include "app/me2.h"
#include "app/me3.h"
#include "app/program.h"
#include "app/restore_progress.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/files/process_lock.h"
#include "platform/text/program_error.h"
#include "platform/ui/messages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

enum class Outcome { NotDamaged, Restored, Declined };

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The archives a damaged database can be restored from; empty with the reason in
// *why when there are none.
QStringList archivesToRestoreFrom(QString* why)
{
    kv::WorkFolderRecord record;
    try {
        record = kv::readWorkFolderRecord();
    } catch (const ProgramError& e) {
        *why = e.message();
        return {};
    }
    if (!record.ok) {
        *why = QStringLiteral("Рабочая папка не создана: архивов базы данных нет");
        return {};
    }
    const QString problem = backup::workFolderProblem(record.workFolder);
    if (!problem.isEmpty()) {
        *why = problem;
        return {};
    }
    const QStringList archives = backup::listArchives(record.workFolder);
    if (archives.isEmpty())
        *why = QStringLiteral("В рабочей папке %1 нет архивов базы данных").arg(shown(record.workFolder));
    return archives;
}

// What was kept of what stood under the database's name when a restored file took its
// place: the damaged file, or a folder moved aside whole.
QString keptSaid(const QString& kept)
{
    if (kept.isEmpty())
        return QString();
    if (QFileInfo(kept).isDir())
        return QStringLiteral("\rПапка, стоявшая на месте файла базы данных, сохранена под именем %1").arg(shown(kept));
    return QStringLiteral("\rПоврежденная база данных сохранена в файле %1").arg(shown(kept));
}

QString shownTime(const QDateTime& t) { return t.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

// A restore broken off between writing the new file and putting it in place leaves it
// finished beside the live file: offered to be put in place, once it passes the checks
// an archive's database passes (a file the program could not start on, or whose values
// no window reads, would lock the user out). Declined: nothing changes. One that fails
// the checks is said in *lead and not offered; `declined` tells whether the user said
// no; `whole`: the live file is whole (the menu's restore broken off).
bool offerFinishing(const QString& database, QString* lead, bool* declined = nullptr, bool whole = false)
{
    const QString rebuilt = backup::rebuiltFile(database);
    if (!QFileInfo(rebuilt).isFile())
        return false;
    try {
        if (const QString damage = backup::databaseDamage(rebuilt); !damage.isEmpty())
            throw ProgramError(damage);
        // A menu's restore broken off was checked against the whole live file's lists too.
        backup::checkArchivedDatabase(rebuilt, {}, whole ? database : QString());
    } catch (const ProgramError& e) {
        *lead += QStringLiteral("\rНайдена база данных, восстановленная из архива, но не поставленная на место (%1); "
                                "она не подходит программе и на место не ставится:\r%2")
                     .arg(shown(rebuilt), e.message());
        return false;
    }
    // Its date beside the newest archive's: the user chooses between them knowingly.
    QString newest;
    {
        QString why;
        const QStringList archives = archivesToRestoreFrom(&why);
        if (!archives.isEmpty()) {
            const QDateTime t = backup::archiveTime(archives.first());
            newest = t.isValid() ? QStringLiteral("\rПоследний архив рабочей папки: %1 (%2).").arg(archives.first(), shownTime(t))
                                 : QStringLiteral("\rПоследний архив рабочей папки: %1.").arg(archives.first());
        }
    }
    kv::Answer answer = kv::Answer::No;
    const QString question = *lead
        + QStringLiteral("\rНайдена база данных, восстановленная из архива, но не поставленная на место: %1 (записана %2).%3"
                         "\rПоставить ее на место базы данных?")
              .arg(shown(rebuilt), shownTime(QFileInfo(rebuilt).lastModified()), newest);
    try {
        answer = kv::messages().ask(question, kv::Answer::Yes | kv::Answer::No);
    } catch (const kv::UnexpectedQuestion&) {
        kv::messages().error(*lead + QStringLiteral("\rВосстановление из архива не завершено (файл %1). Завершить его можно, "
                                                   "запустив программу на экране")
                                        .arg(shown(rebuilt)));
        return false;
    }
    if (answer != kv::Answer::Yes) {
        if (declined)
            *declined = true;
        return false;
    }
    QString kept;
    try {
        backup::verifyDatabaseFile(rebuilt);
        kept = backup::putRebuiltInPlace(database);
    } catch (const ProgramError& e) {
        kv::messages().showMessage(QStringLiteral("Восстановление базы данных не завершено\r") + e.message());
        return false;
    }
    if (whole) {
        // Checked just now against the whole live file's lists, as the menu's restore
        // checks it: vouched for as that restore's file is (stamped, its lists recorded
        // as accepted), so the start does not hold the user's own backup of a file of
        // another catalog edition to the shipped lists alone.
        try {
            kv::Database placed(database);
            backup::stampDatabase(placed);
        } catch (const ProgramError&) {
            // Unstamped, the start checks the file whole against the shipped lists.
        }
    }
    QString done = QStringLiteral("Восстановление базы данных завершено");
    // A whole live file is kept as well: nothing the user had is lost by finishing.
    done += whole && !kept.isEmpty() ? QStringLiteral("\rПрежняя база данных сохранена в файле %1").arg(shown(kept)) : keptSaid(kept);
    kv::messages().showMessage(done);
    return true;
}

// A restore from the settings menu broken off at the swap leaves its finished file
// beside the whole live one: the start says the restore did not finish and offers to
// finish it; declined, or not fit for the program, the file goes and the live database
// stays, and the restore can be made again from the menu. Without a display the file
// waits for a start on the screen. A damaged live file is left to offerRestore.
void offerUnfinishedRestore()
{
    const QString database = QDir(kv::databaseFolder()).filePath(backup::kDatabaseFile);
    const QString rebuilt = backup::rebuiltFile(database);
    {
        // A restore broken off before its finished file left its temporary folder: the
        // file is taken up and offered as one broken off at the swap, never removed
        // with the folder unsaid. A running program's restore is left to it.
        kv::ProcessLock lock(database + QStringLiteral(".lock"));
        if (lock.state() != kv::ProcessLock::State::HeldElsewhere)
            backup::takeUpFinishedRebuild(database);
    }
    if (!QFileInfo(database).isFile() || !QFileInfo(rebuilt).isFile())
        return;
    kv::ProcessLock lock(database + QStringLiteral(".lock"));
    if (lock.state() == kv::ProcessLock::State::HeldElsewhere || !backup::databaseDamage(database).isEmpty())
        return;
    const QString before =
        QStringLiteral("Восстановление базы данных из архива не было завершено: база данных %1 осталась прежней.").arg(shown(database));
    QString lead = before;
    bool declined = false;
    if (offerFinishing(database, &lead, &declined, true))
        return;
    if (!declined && lead == before)
        return; // nobody to ask: kept for a start on the screen
    QFile::remove(rebuilt);
    const QString again = QStringLiteral("Восстановить базу данных из архива можно снова: меню «Настройки», «Восстановить базу данных»");
    if (declined)
        kv::messages().showMessage(QStringLiteral("База данных %1 осталась прежней, файл %2 удален.\r%3").arg(shown(database), shown(rebuilt), again));
    else
        kv::messages().showMessage(lead + QStringLiteral("\rФайл удален. ") + again);
}

// The restore of the working folder's archive offered for a database the start refused:
// damaged or missing, or (`unfit` not empty) whole but not fit for the program, which
// `unfit` says.
Outcome offerRestore(const QString& unfit = QString(), QString* noArchive = nullptr, bool* unanswered = nullptr)
{
    const QString database = QDir(kv::databaseFolder()).filePath(backup::kDatabaseFile);
    // No other program may start on the file while it is looked at and replaced.
    kv::ProcessLock lock(database + QStringLiteral(".lock"));
    if (lock.state() == kv::ProcessLock::State::HeldElsewhere)
        return Outcome::NotDamaged;

    // No database file (lost, a folder in its place, or a restore broken off with the
    // damaged file kept or the new one written): said, and the restore offered where
    // there is something to restore from. Without a trace of a restore and without an
    // archive the start's own refusal stands.
    QString damaged;
    const QFileInfo info(database);
    if (!unfit.isEmpty()) {
        damaged = unfit;
    } else if (!info.isFile()) {
        const QString kept = backup::keptDamagedFile(database);
        const bool keptThere = QFileInfo(kept).isFile();
        if (!keptThere && !QFileInfo(backup::rebuiltFile(database)).isFile()) {
            QString why;
            if (archivesToRestoreFrom(&why).isEmpty())
                return Outcome::NotDamaged;
        }
        damaged = !info.exists() ? QStringLiteral("Не найден файл базы данных %1, программа не может начать работу.")
                                 : info.isDir() ? QStringLiteral("На месте файла базы данных %1 находится папка, программа не может начать работу.")
                                                : QStringLiteral("На месте файла базы данных %1 находится не файл, программа не может начать работу.");
        damaged = damaged.arg(shown(database));
        if (keptThere)
            damaged += QStringLiteral("\rПоврежденная база данных сохранена в файле %1.").arg(shown(kept));
    } else if (backup::databaseDamage(database).isEmpty()) {
        return Outcome::NotDamaged;
    } else {
        damaged = QStringLiteral("База данных %1 повреждена, программа не может начать работу.").arg(shown(database));
    }
    if (offerFinishing(database, &damaged))
        return Outcome::Restored;

    for (;;) {
        QString why;
        const QStringList archives = archivesToRestoreFrom(&why);
        if (archives.isEmpty()) {
            // A file that opens is still there to work on: the caller asks about it.
            if (noArchive && !unfit.isEmpty()) {
                *noArchive = why;
                return Outcome::Declined;
            }
            kv::messages().error(damaged + QStringLiteral("\r") + why);
            return Outcome::Declined;
        }
        kv::Answer answer = kv::Answer::No;
        try {
            answer = kv::messages().ask(damaged + QStringLiteral("\rВосстановить базу данных из архива рабочей папки?"),
                                        kv::Answer::Yes | kv::Answer::No);
        } catch (const kv::UnexpectedQuestion&) {
            // Without a display nobody can answer: the damage is said (on standard
            // error) and the start ends as if the restore were declined.
            kv::messages().error(damaged + QStringLiteral("\rВосстановить базу данных из архива рабочей папки можно, "
                                                          "запустив программу на экране"));
            if (unanswered)
                *unanswered = true;
            return Outcome::Declined;
        }
        if (answer != kv::Answer::Yes)
            return Outcome::Declined;
        // The restore's own windows: the archive is chosen, unpacked and checked, then
        // the last question is asked.
        TForm46 choice;
        choice.ComboBox1->setItems(archives);
        choice.ComboBox1->setItemIndex(0);
        if (choice.showModal() != kv::ModalResult::Ok)
            continue;
        TForm45 confirm;
        if (confirm.showModal() != kv::ModalResult::Yes) {
            choice.discardExtracted();
            continue;
        }
        QString kept;
        try {
            RestoreProgress progress(QStringLiteral("Восстановление базы данных из архива"));
            kept = backup::restoreDamagedDatabase(database, choice.extractedDatabase(), progress.tick());
        } catch (const ProgramError& e) {
            choice.discardExtracted();
            // Where no database file stands there are no data to keep unchanged.
            kv::messages().showMessage((QFileInfo(database).isFile()
                                            ? QStringLiteral("База данных не восстановлена, данные существующей базы не изменены\r")
                                            : QStringLiteral("База данных не восстановлена\r"))
                                       + e.message());
            continue;
        }
        choice.discardExtracted();
        QString done = QStringLiteral("Ранее сохраненная база данных восстановлена");
        done += keptSaid(kept);
        kv::messages().showMessage(done);
        return Outcome::Restored;
    }
}

// The restore of a file the program cannot vouch for declined (or no archive to restore
// from): the user chooses whether to work on the file as it is, told what it holds.
// Declined, or nobody to ask, the program does not start.
bool workOnItAsItIs(const QString& unfit, const QString& noArchive)
{
    const QString lead = unfit + (noArchive.isEmpty() ? QString() : QStringLiteral("\r") + noArchive);
    try {
        return kv::messages().ask(lead + QStringLiteral("\rРаботать с этой базой данных, не восстанавливая ее? Значения, которые не "
                                                        "подходят программе, останутся в ней: окна объектов откажут в них, а при "
                                                        "следующем запуске программа скажет о них снова"),
                                  kv::Answer::Yes | kv::Answer::No)
            == kv::Answer::Yes;
    } catch (const kv::UnexpectedQuestion&) {
        kv::messages().error(lead + QStringLiteral("\rПрограмма не начала работу: выбрать, работать ли с этой базой данных, можно, "
                                                   "запустив программу на экране"));
        return false;
    }
}

} // namespace

std::unique_ptr<Program> startProgram()
{
    offerUnfinishedRestore();
    try {
        return std::make_unique<Program>();
    } catch (const backup::UnfitDatabase& e) {
        // Whole, but not what the program reads as its own: said, with the restore of
        // the working folder's archive offered as for a damaged file; the program does
        // not go on as if nothing were wrong.
        QString noArchive;
        bool unanswered = false;
        switch (offerRestore(e.message(), &noArchive, &unanswered)) {
        case Outcome::NotDamaged:
            throw;
        case Outcome::Declined:
            if (unanswered || !workOnItAsItIs(e.message(), noArchive))
                return nullptr;
            Program::startOnFileAsItIs();
            break;
        case Outcome::Restored:
            break;
        }
    } catch (const ProgramError&) {
        switch (offerRestore()) {
        case Outcome::NotDamaged:
            throw;
        case Outcome::Declined:
            return nullptr;
        case Outcome::Restored:
            break;
        }
    }
    return std::make_unique<Program>();
}

#include "app/me3.h"

#include "app/backup.h"
#include "app/me2.h"
#include "app/program.h"
#include "data/dm.h"
#include "platform/files/files.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QProgressDialog>

#include <algorithm>

TForm46::TForm46()
    : kv::Form("Form46")
{
    setCaption(QStringLiteral("Восстановление"));
    setCentered(true);
    setClientSize(360, 130);

    Label1 = new kv::Label(this, "Label1", "Выбрать архив для восстановления");
    Label1->setBounds(16, 12, 320, 18);
    // Only an archive of the list can be chosen: a typed name is no archive of ours.
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(16, 34, 320, 24);
    Button1 = new kv::Button(this, "Button1", "Восстановить");
    Button1->setBounds(16, 84, 120, 26);
    Button2 = new kv::Button(this, "Button2", "Отмена");
    Button2->setBounds(216, 84, 120, 26);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    setCancelButton(Button2); // restoring replaces the data: Enter does not start it
}

TForm46::~TForm46() = default;

void TForm46::discardExtracted()
{
    extracted_.reset();
    extractedDatabase_.clear();
}

void TForm46::Button1Click()
{
    const QString name = ComboBox1->text();
    if (ComboBox1->itemIndex() < 0 || !ComboBox1->items().contains(name)) {
        kv::messages().showMessage(QStringLiteral("Выберите архив из списка"));
        return;
    }
    const kv::WorkFolderRecord record = kv::requireWorkFolderRecord();
    const QString problem = backup::workFolderProblem(record.workFolder);
    if (!problem.isEmpty()) {
        kv::messages().showMessage(problem);
        return;
    }
    if (!backup::listArchives(record.workFolder).contains(name)) {
        kv::messages().showMessage(QStringLiteral("Архив %1 не найден в рабочей папке").arg(name));
        return;
    }

    // The question about an archive unpacked before goes with it.
    if (programExists())
        program().form45().close();
    discardExtracted();
    auto folder = std::make_unique<QTemporaryDir>(QDir(record.workFolder).filePath(QStringLiteral("Database-XXXXXX")));
    if (!folder->isValid()) {
        kv::messages().showMessage(QStringLiteral("Архив не распакован\r")
                                   + backup::unwritableFolderSaid(QStringLiteral("рабочую папку"), record.workFolder));
        return;
    }
    // Unpacking a large archive takes a while: it is shown and may be stopped.
    QProgressDialog progress(QStringLiteral("Распаковка архива %1").arg(name), QStringLiteral("Отмена"), 0, 100);
    progress.setWindowTitle(QStringLiteral("Восстановление"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    auto* bar = new QProgressBar;
    progress.setBar(bar);
    bar->setRange(0, 100);
    // One bar for the whole wait, never going back: the unpacking fills its first half,
    // the checks of the unpacked database the rest.
    constexpr int kUnpacked = 50;
    QElapsedTimer clock;
    clock.start();
    qint64 shownAt = -1;
    const auto step = [&](qint64 done, qint64 total) {
        if (clock.elapsed() - shownAt < 50)
            return !progress.wasCanceled();
        shownAt = clock.elapsed();
        if (total > 0)
            bar->setValue(std::max(bar->value(), int(std::min<qint64>(kUnpacked - 1, done * kUnpacked / total))));
        if (clock.elapsed() > 500 && !progress.isVisible())
            progress.show();
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    // The checks of the unpacked database read all of it: the same window says so and
    // repaints, and cannot stop them half way.
    bool checking = false;
    const backup::Progress check = [&](double done) {
        if (!checking) {
            checking = true;
            progress.setLabelText(QStringLiteral("Проверка базы данных архива %1").arg(name));
            progress.setCancelButton(nullptr);
        }
        if (clock.elapsed() - shownAt < 50)
            return;
        shownAt = clock.elapsed();
        if (clock.elapsed() > 300 && !progress.isVisible())
            progress.show();
        // The bar itself: the dialog's setValue() would run every pending event.
        bar->setValue(std::max(bar->value(), kUnpacked + int(done * (100 - kUnpacked))));
        // Painting only: no user input, and no timer runs a handler meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    };
    // The wait cursor through the unpacking and the checks, not over the message after them.
    struct WaitCursor {
        WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    };
    QString database;
    try {
        const WaitCursor cursor;
        // Held to the lists of the file it would replace besides the shipped ones: the
        // user's own backup of it keeps the items its objects chose there.
        database = backup::extractDatabase(QDir(record.workFolder).filePath(name), folder->path(), step,
                                           backup::kMaxDatabaseBytes, check, DM ? DM->database().path() : QString());
        progress.close();
    } catch (const ProgramError& e) {
        progress.close();
        kv::messages().showMessage(QStringLiteral("Архив %1 не может быть восстановлен\r%2").arg(name, e.message()));
        return; // the temporary folder goes with `folder`
    }
    extracted_ = std::move(folder);
    extractedDatabase_ = database;
    // Shown by a start refused for a damaged database, before there is a program: the
    // start asks the last question itself.
    if (!programExists()) {
        setModalResult(kv::ModalResult::Ok);
        return;
    }
    close();
    program().form45().show();
}

void TForm46::Button2Click()
{
    close();
}

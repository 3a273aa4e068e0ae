#include "app/program.h"
#include "envelope/wizard.h"
#include "platform/ui/stored_fields.h"

#include <map>
#include "platform/ui/calculated.h"
#include "platform/ui/typed_memory.h"
#include "app/objects.h"

#include "app/backup.h"
#include "app/cap1.h"
#include "app/me1.h"
#include "app/me2.h"
#include "app/me3.h"
#include "app/morvu.h"
#include "app/pereim.h"
#include "app/saf.h"
#include "app/sas.h"
#include "app/sozd.h"
#include "app/sys.h"
#include "app/udal.h"
#include "app/vin.h"
#include "app/viz.h"
#include "data/dm.h"
#include "data/globals.h"
#include "envelope/adp.h"
#include "envelope/baz.h"
#include "envelope/dej.h"
#include "envelope/dpz.h"
#include "envelope/eer.h"
#include "envelope/fiz.h"
#include "envelope/forz.h"
#include "envelope/gr1.h"
#include "envelope/gr4.h"
#include "envelope/gr5.h"
#include "envelope/grunt.h"
#include "envelope/pot.h"
#include "envelope/pr4.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/spr.h"
#include "envelope/sto.h"
#include "envelope/sxem.h"
#include "envelope/tro.h"
#include "equipment/nas.h"
#include "equipment/ngr.h"
#include "equipment/opk.h"
#include "equipment/opp.h"
#include "equipment/opr.h"
#include "equipment/pr2.h"
#include "equipment/pr3.h"
#include "equipment/pto.h"
#include "equipment/ptok.h"
#include "equipment/rds.h"
#include "heating/gr8.h"
#include "heating/gr9.h"
#include "heating/ora.h"
#include "heating/otop.h"
#include "heating/vvo.h"
#include "measures/gr2.h"
#include "measures/gr3.h"
#include "measures/izm.h"
#include "measures/med.h"
#include "measures/gr6.h"
#include "measures/gr7.h"
#include "measures/mer.h"
#include "measures/mr1.h"
#include "measures/mr2.h"
#include "measures/mr3.h"
#include "measures/teo.h"
#include "hotwater/gvs.h"
#include "hotwater/gvsr.h"
#include "hotwater/kcn.h"
#include "hotwater/mergm.h"
#include "hotwater_measures/gvsd.h"
#include "hotwater_measures/merg1.h"
#include "hotwater_measures/nasgv.h"
#include "hotwater_measures/sgvs.h"
#include "hotwater_measures/zatgv.h"
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvskz.h"
#include "hotwater_measures/nga.h"
#include "hotwater_measures/gvss.h"
#include "hotwater_measures/gvssz.h"
#include "hotwater_measures/smk.h"
#include "platform/files/files.h"
#include "platform/files/process_lock.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/messages.h"
#include "platform/ui/unsaved.h"
#include "reports/fill.h"
#include "reports/otc.h"
#include "reports/pr6.h"
#include "ventilation/mvent.h"
#include "ventilation/sau.h"
#include "ventilation/vav.h"
#include "ventilation/vavchr.h"
#include "ventilation/vavob.h"
#include "ventilation/vent.h"

#include <QDir>
#include <algorithm>
#include <utility>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

const char* const kProductTitle = "Энергоаудит зданий";

namespace {
Program* current = nullptr;
// The next start takes its file as it is (Program::startOnFileAsItIs).
bool fileAsItIs = false;
// The program left at the end, where a leak checker sees it still reachable.
Program* volatile finished = nullptr;
void sayDatabaseDamaged(const kv::Database& db);
}

Program& program()
{
    Q_ASSERT(current);
    return *current;
}

bool programExists()
{
    return current != nullptr;
}

Program::Program()
{
    Q_ASSERT(!current);
    current = this;
    kv::setMessageTitle(QString::fromUtf8(kProductTitle));
    resetProgramValues();
    // Should a window fail to be made, the members made so far are destroyed in
    // reverse order (windows first, the data module last) as the exception leaves.
    {
        const QString database = QDir(kv::databaseFolder()).filePath("zbq.sqlite");
        lockDatabase(database);
        dm_ = std::make_unique<TDM>(database);
        DM = dm_.get();
        // Every calculation record reads the current object.
        kv::CalculationRecord::setSubject(objects::subject);
        // A window opened for an object acts only while that object is the selected
        // one: a door that moved the selection without closing it (none should) finds
        // its saves, calculations and documents refused, never acting for another
        // object. Selecting its object again lets it go on.
        kv::setUserActionGate([](const kv::Form& w) -> QString {
            if (w.owner().isEmpty() || w.owner() == objects::subject())
                return {};
            return QStringLiteral("Окно «%1» открыто для объекта «%2», а в списке объектов выбран другой объект.\r"
                                  "Выберите в списке объект «%2», чтобы продолжить работу в окне")
                .arg(w.caption(), w.ownerTitle());
        });
        // The hot-water groups a window reads are those it was opened for: the
        // design-flows window opened from the tasks list works on the templates
        // whatever object the list selects meanwhile, a window of an object on that
        // object's groups.
        kv::setUserActionContext([this](const kv::Form& w) { useHotWaterGroupsOf(w); });
        // A refused user action leaves no table in edit or insert state: what it
        // began and did not post is dropped, so no later move writes a half-made
        // record. Changes pending before the action began stay.
        kv::setUserActionGuard([]() -> std::function<void()> {
            if (!DM)
                return {};
            kv::Database* db = &DM->database();
            return [db, before = db->editingTables()] {
                if (DM && &DM->database() == db)
                    db->cancelEditsExcept(before);
            };
        });
        // The start's reads share one read transaction (begun by the data module);
        // it ends here however the start ends, before the event loop runs.
        struct EndStartReads {
            TDM& dm;
            ~EndStartReads() { dm.endStartReads(); }
        } endStartReads{*dm_};
        checkDatabaseAtStart();
        form1_ = std::make_unique<TForm1>();
        // Every further window is created here, once, in the order of its number.
        form2_ = std::make_unique<TForm2>();
        form4_ = std::make_unique<TForm4>();
        form5_ = std::make_unique<TForm5>();
        form6_ = std::make_unique<TForm6>();
        form7_ = std::make_unique<TForm7>();
        form8_ = std::make_unique<TForm8>();
        form9_ = std::make_unique<TForm9>();
        form10_ = std::make_unique<TForm10>();
        form11_ = std::make_unique<TForm11>();
        form12_ = std::make_unique<TForm12>();
        form13_ = std::make_unique<TForm13>();
        form15_ = std::make_unique<TForm15>();
        form16_ = std::make_unique<TForm16>();
        form17_ = std::make_unique<TForm17>();
        form18_ = std::make_unique<TForm18>();
        form19_ = std::make_unique<TForm19>();
        form20_ = std::make_unique<TForm20>();
        form21_ = std::make_unique<TForm21>();
        form22_ = std::make_unique<TForm22>();
        form23_ = std::make_unique<TForm23>();
        form24_ = std::make_unique<TForm24>();
        form25_ = std::make_unique<TForm25>();
        form26_ = std::make_unique<TForm26>();
        form27_ = std::make_unique<TForm27>();
        form28_ = std::make_unique<TForm28>();
        form29_ = std::make_unique<TForm29>();
        form30_ = std::make_unique<TForm30>();
        form31_ = std::make_unique<TForm31>();
        form32_ = std::make_unique<TForm32>();
        form33_ = std::make_unique<TForm33>();
        form34_ = std::make_unique<TForm34>();
        form36_ = std::make_unique<TForm36>();
        form37_ = std::make_unique<TForm37>();
        form39_ = std::make_unique<TForm39>();
        form40_ = std::make_unique<TForm40>();
        form41_ = std::make_unique<TForm41>();
        form42_ = std::make_unique<TForm42>();
        form43_ = std::make_unique<TForm43>();
        form44_ = std::make_unique<TForm44>();
        form45_ = std::make_unique<TForm45>();
        form46_ = std::make_unique<TForm46>();
        form47_ = std::make_unique<TForm47>();
        form48_ = std::make_unique<TForm48>();
        form49_ = std::make_unique<TForm49>();
        form51_ = std::make_unique<TForm51>();
        form52_ = std::make_unique<TForm52>();
        form53_ = std::make_unique<TForm53>();
        form54_ = std::make_unique<TForm54>();
        form55_ = std::make_unique<TForm55>();
        form56_ = std::make_unique<TForm56>();
        form57_ = std::make_unique<TForm57>();
        form58_ = std::make_unique<TForm58>();
        form59_ = std::make_unique<TForm59>();
        form60_ = std::make_unique<TForm60>();
        form61_ = std::make_unique<TForm61>();
        form62_ = std::make_unique<TForm62>();
        form63_ = std::make_unique<TForm63>();
        form64_ = std::make_unique<TForm64>();
        form65_ = std::make_unique<TForm65>();
        form66_ = std::make_unique<TForm66>();
        form67_ = std::make_unique<TForm67>();
        form68_ = std::make_unique<TForm68>();
        form69_ = std::make_unique<TForm69>();
        form70_ = std::make_unique<TForm70>();
        form71_ = std::make_unique<TForm71>();
        form72_ = std::make_unique<TForm72>();
        form73_ = std::make_unique<TForm73>();
        form74_ = std::make_unique<TForm74>();
        form75_ = std::make_unique<TForm75>();
        form76_ = std::make_unique<TForm76>();
        form77_ = std::make_unique<TForm77>();
        form78_ = std::make_unique<TForm78>();
        form79_ = std::make_unique<TForm79>();
        form80_ = std::make_unique<TForm80>();
        form81_ = std::make_unique<TForm81>();
        form82_ = std::make_unique<TForm82>();
        form83_ = std::make_unique<TForm83>();
        form84_ = std::make_unique<TForm84>();
        form85_ = std::make_unique<TForm85>();
        form86_ = std::make_unique<TForm86>();
        form87_ = std::make_unique<TForm87>();
        form88_ = std::make_unique<TForm88>();
        form89_ = std::make_unique<TForm89>();
        keepTypedValuesPerObject();
        if (damageFound_)
            sayDatabaseDamaged(dm_->database());
    }
}

Program::~Program()
{
    stampDatabase();
}

void Program::startOnFileAsItIs() { fileAsItIs = true; }

void Program::databaseRestored()
{
    kv::Database& db = dm_->database();
    if (sqlite3_get_autocommit(db.handle()) == 0)
        return;
    try {
        backup::stampDatabase(db);
        vouchedHandle_ = db.handle();
        vouchedVersion_ = backup::dataVersion(db);
        vouched_ = true;
    } catch (const ProgramError&) {
        // Unstamped, the next start checks the file whole: nothing is lost.
    }
}

void Program::stampDatabase()
{
    if (!vouched_ || !dm_)
        return;
    kv::Database& db = dm_->database();
    if (sqlite3_get_autocommit(db.handle()) == 0 || static_cast<void*>(db.handle()) != vouchedHandle_)
        return;
    try {
        if (backup::dataVersion(db) != vouchedVersion_)
            return; // another connection wrote the file meanwhile
    } catch (const ProgramError&) {
        return;
    }
    vouched_ = false;
    backup::stampDatabase(db);
}

void Program::finish(std::unique_ptr<Program> prog)
{
    if (!prog)
        return;
    if (sqlite3_get_autocommit(prog->dm_->database().handle()) == 0) {
        prog.reset(); // closing the database rolls the write back, as at any end
        return;
    }
    prog->wholeCheck_.reset();
    prog->form46_->discardExtracted();
    prog->stampDatabase();
    // The database is not written again: another program may take it at once.
    prog->lock_.reset();
    kv::Form::deleteFramesAtExit();
    kv::setUserActionContext({});
    kv::setUserActionGate({});
    kv::setUserActionGuard({});
    DM = nullptr;
    current = nullptr;
    finished = prog.release();
}

void Program::lockDatabase(const QString& database)
{
    // Two copies on one file would number objects alike and write back each other's
    // old values. The lock is dropped by the system when its program ends, however
    // it ends, so a program that no longer runs never keeps it; the program may run
    // for days.
    lock_ = std::make_unique<kv::ProcessLock>(database + QStringLiteral(".lock"));
    if (lock_->state() == kv::ProcessLock::State::Held)
        return;
    if (lock_->state() == kv::ProcessLock::State::HeldElsewhere)
        throw ProgramError(QStringLiteral("Программа уже запущена с базой данных %1.\r"
                                          "Перейдите в окно запущенной программы или закройте его "
                                          "и запустите программу заново")
                               .arg(QDir::toNativeSeparators(database)));
    // No lock can be made in a read-only folder; nothing can be written there either,
    // which the start check says.
    lock_.reset();
}

namespace {

void sayDatabaseDamaged(const kv::Database& db)
{
    kv::messages().showMessage(
        QStringLiteral("База данных %1 повреждена.\r"
                       "Восстановите ее из архива: меню «Настройки», «Восстановить базу данных»; "
                       "восстановление запишет базу данных заново.")
            .arg(QDir::toNativeSeparators(db.path())));
}

// Every page of a file of a few objects is read in milliseconds: such a file is read
// whole once the program is up. A larger store is never read whole; damage deeper in
// it is said when SQLite meets it, with the same advice.
constexpr qint64 kWholeCheckBytes = 8 * 1024 * 1024;
// After the main window shows, when the splash has gone: the start does not wait for
// a read of the whole file.
constexpr int kWholeCheckDelayMs = 1000;

} // namespace

void Program::checkDatabaseAtStart()
{
    kv::Database& db = dm_->database();
    // Before the window: the schema and every table's first pages, a cost that does
    // not grow with the file.
    // Said once every window is made: a start the damage stops offers the restore
    // instead (startProgram), with no word of a menu that never showed.
    damageFound_ = !db.rootCheck().isEmpty();
    if (!damageFound_) {
        if (db.readOnly())
            kv::messages().showMessage(
                QStringLiteral("База данных %1 открыта только для чтения: изменения не будут сохранены.\r"
                               "Разрешите запись в файл базы данных и его папку и запустите программу заново")
                    .arg(QDir::toNativeSeparators(db.path())));
        wholeCheckDue_ = QFileInfo(db.path()).size() <= kWholeCheckBytes;
        // A file the program did not write last (copied in from another installation,
        // an old file, one another program wrote) is held to what an archive's database
        // is held to before any window reads it: its catalogs of the edition its objects
        // chose from, every stored value inside its field's domain. Skipped for a file
        // the program stamped at its last end, so a start on a large store costs nothing
        // more.
        const bool asItIs = std::exchange(fileAsItIs, false);
        if (backup::writtenLastByProgram(db)) {
            vouched_ = true;
        } else if (!asItIs) {
            backup::checkStartingDatabase(db.path());
            vouched_ = true;
            wholeCheckDue_ = false; // every page was read by the check
        }
        if (vouched_) {
            vouchedHandle_ = db.handle();
            vouchedVersion_ = backup::dataVersion(db);
        }
    }
    // Folders a restore broke off left behind.
    backup::removeStaleFolders(kv::databaseFolder());
    try {
        const kv::WorkFolderRecord record = kv::readWorkFolderRecord();
        if (record.ok && backup::workFolderProblem(record.workFolder).isEmpty())
            backup::removeStaleFolders(record.workFolder);
    } catch (const ProgramError&) {
        // An unreadable settings file is reported where the working folder is used.
    }
}

Program::Cleanup::~Cleanup()
{
    // What the program registered for the whole run goes with it, however it goes (a
    // start that threw included): the context reads this program's windows.
    kv::setUserActionContext({});
    kv::setUserActionGate({});
    kv::setUserActionGuard({});
    DM = nullptr;
    current = nullptr;
}

void Program::showMainWindow()
{
    form1_->show();
    if (wholeCheckDue_ && !wholeCheck_) {
        wholeCheck_ = std::make_unique<QTimer>();
        wholeCheck_->setSingleShot(true);
        QObject::connect(wholeCheck_.get(), &QTimer::timeout, [this] { checkWholeDatabase(); });
        wholeCheck_->start(kWholeCheckDelayMs);
    }
}

std::vector<kv::Form*> Program::windows() const
{
    return {form1_.get(), form2_.get(), form4_.get(), form5_.get(), form6_.get(), form7_.get(), form8_.get(),
            form9_.get(), form10_.get(), form11_.get(), form12_.get(), form13_.get(), form15_.get(), form16_.get(),
            form17_.get(), form18_.get(), form19_.get(), form20_.get(), form21_.get(), form22_.get(), form23_.get(),
            form24_.get(), form25_.get(), form26_.get(), form27_.get(), form28_.get(), form29_.get(), form30_.get(),
            form31_.get(), form32_.get(), form33_.get(), form34_.get(), form36_.get(), form37_.get(), form39_.get(),
            form40_.get(), form41_.get(), form42_.get(), form43_.get(), form44_.get(), form45_.get(), form46_.get(),
            form47_.get(), form48_.get(), form49_.get(), form51_.get(), form52_.get(), form53_.get(), form54_.get(),
            form55_.get(), form56_.get(), form57_.get(), form58_.get(), form59_.get(), form60_.get(), form61_.get(),
            form62_.get(), form63_.get(), form64_.get(), form65_.get(), form66_.get(), form67_.get(), form68_.get(),
            form69_.get(), form70_.get(), form71_.get(), form72_.get(), form73_.get(), form74_.get(), form75_.get(),
            form76_.get(), form77_.get(), form78_.get(), form79_.get(), form80_.get(), form81_.get(), form82_.get(),
            form83_.get(), form84_.get(), form85_.get(), form86_.get(), form87_.get(), form88_.get(), form89_.get()};
}

bool Program::mayLeaveObjectWindows()
{
    // The window in front asks first, as the user sees them.
    std::vector<kv::Form*> shown = kv::Form::shownForms();
    std::reverse(shown.begin(), shown.end());
    const QString selected = objects::subject();
    for (kv::Form* f : shown) {
        // Only a window of the selected object can save what it holds: it is the
        // object the tables stand on.
        if (!f->visible() || f->owner().isEmpty() || f->owner() != selected)
            continue;
        const kv::OwnerScope scope(f->owner(), f->ownerTitle());
        if (!f->mayLeaveObject())
            return false;
    }
    return true;
}

bool Program::mayEndProgram()
{
    // The hot-water templates are stored data of no object: their window, open with
    // something typed, asks as its own "Выход" does.
    const bool templatesLeft = !(form85_->visible() && form85_->forTemplates()) || form85_->mayLeave();
    return mayLeaveObjectWindows() && templatesLeft
           && mayDropTypedValues(QStringLiteral("при выходе из программы"), QStringLiteral("Выйти из программы?"));
}

bool Program::mayDropTypedValues(const QString& when, const QString& proceed)
{
    // The windows, object by object, in the order the objects were first met.
    std::vector<std::pair<QString, QStringList>> held;
    const auto windowsOf = [&held](const QString& owner) -> QStringList& {
        for (auto& [o, names] : held)
            if (o == owner)
                return names;
        return held.emplace_back(owner, QStringList()).second;
    };
    for (const kv::TypedMemory* memory : typedMemories()) {
        const kv::TypedMemory& m = *memory;
        const kv::Form& f = m.form();
        const QString window = QStringLiteral("«%1» (%2)").arg(f.caption().trimmed(), f.holding().memoryNamed());
        for (const QString& owner : m.typedFor()) {
            // A window shown as a tool, for no object, holds what it holds for none: a
            // catalog's settings, no object's figures (the restore keeps them).
            const bool tool = owner.isEmpty() || (owner == m.heldFor() && f.visible() && f.owner().isEmpty());
            if (!tool)
                windowsOf(owner) << window;
        }
    }
    if (held.empty())
        return true;
    QStringList lines;
    for (const auto& [owner, names] : held) {
        const std::optional<QString> name = owner.isEmpty() ? std::nullopt : objects::subjectName(owner);
        lines << (name ? QStringLiteral("%1 объекта «%2»").arg(names.join(QStringLiteral(", ")), *name)
                       : names.join(QStringLiteral(", ")));
    }
    const QString question = QStringLiteral("Не сохраняются %1: затраты, тарифы, выбранное оборудование и поправки мероприятий, "
                                            "введенные в окнах\r%2\r%3")
                                 .arg(when, lines.join(QStringLiteral(";\r")), proceed);
    return kv::askUnsavedData(question) == kv::Answer::Yes;
}

bool Program::keepsTypedValuesInMemory(const kv::Form& w) const
{
    return w.holding().memory() != nullptr;
}

std::vector<kv::TypedMemory*> Program::typedMemories() const
{
    std::vector<kv::TypedMemory*> out;
    for (kv::Form* f : windows())
        if (kv::TypedMemory* m = f->holding().memory())
            out.push_back(m);
    return out;
}

void Program::closeWindowsOfOtherObjects()
{
    // Closed, not only hidden: a window's own tidying on closing (the navigator's stop
    // mode, a confirmation it asked for) runs as when the user closes it.
    const QString selected = objects::subject();
    for (kv::Form* f : kv::Form::shownForms())
        if (f != form1_.get() && f->visible() && !f->owner().isEmpty() && f->owner() != selected)
            f->close();
    typedValuesFollowSelection();
}

void Program::adoptObjectWindows(const QString& from)
{
    const QString selected = objects::subject();
    const QString title = DM->main->isEmpty() ? QString() : DM->mainNam->asString();
    for (kv::Form* f : windows())
        if (!from.isEmpty() && f->owner() == from)
            f->setOwner(selected, title);
    // What was typed for the object saved as the new one is the new one's now.
    for (kv::TypedMemory* m : typedMemories())
        if (!from.isEmpty() && m->heldFor() == from)
            m->moveTo(selected);
}

void Program::keepTypedValuesPerObject()
{
    const QString selected = objects::subject();
    const std::vector<std::pair<kv::Form*, const char*>> windows{
        {form23_.get(), "мероприятия по отоплению, названные пользователем"},
        {form47_.get(), "поправка экономии мероприятий по отоплению"},
        {form70_.get(), "мероприятие В1"}, {form71_.get(), "мероприятие В1"}, {form72_.get(), "мероприятие В1"},
        {form74_.get(), "мероприятие В2"}, {form76_.get(), "мероприятие Г1"}, {form77_.get(), "мероприятие Г1"},
        {form78_.get(), "мероприятие Г1"}, {form80_.get(), "мероприятие Г1"}, {form82_.get(), "мероприятие Г2"},
        {form83_.get(), "мероприятие Г2"}, {form87_.get(), "мероприятие Г3"}, {form88_.get(), "мероприятие Г3"}};
    for (const auto& [f, measure] : windows)
        f->holding().keepPerObject(selected, QString::fromUtf8(measure));
    // The mixer and the pump chosen for the measures are the measures', kept with their
    // figures.
    form87_->holding().memory()->keep(
        [this] { return QStringLiteral("%1;%2").arg(form87_->chosenMixer).arg(form87_->mixerChosen); },
        [this](const QString& state) {
            form87_->chosenMixer = state.section(u';', 0, 0).toInt();
            form87_->mixerChosen = state.section(u';', 1, 1).toInt();
        });
    form82_->holding().memory()->keep(
        [this] { return QStringLiteral("%1;%2").arg(form82_->chosenPump).arg(form82_->pumpChosen ? 1 : 0); },
        [this](const QString& state) {
            form82_->chosenPump = state.section(u';', 0, 0).toInt();
            form82_->pumpChosen = state.section(u';', 1, 1) == QStringLiteral("1");
        });
    form23_->keepPerObject(*form23_->holding().memory());
    form47_->keepPerObject(*form47_->holding().memory());
    form76_->keepPerObject(*form76_->holding().memory());
    // The mixer and pump catalogs are browsed as tools (for no object) and opened from
    // each object's measure: their settings and the row they stand on belong to what
    // they were shown for, the tool's included; they start as no object's.
    form84_->holding()
        .keepPerObject(QString(), QStringLiteral("мероприятие Г3"))
        .keep([this] { return form84_->rowState(); }, [this](const QString& state) { form84_->restoreRow(state); });
    form81_->holding()
        .keepPerObject(QString(), QStringLiteral("мероприятие Г2"))
        .keep([this] { return form81_->rowState(); }, [this](const QString& state) { form81_->restoreRow(state); });
}

void Program::typedValuesFollowSelection()
{
    const QString selected = objects::subject();
    for (kv::TypedMemory* m : typedMemories()) {
        const kv::Form& f = m->form();
        // The catalogs follow what they are shown for (typedValuesFollowOwner): a
        // catalog of the object left is closed with its other windows.
        if (&f == form84_.get() || &f == form81_.get())
            continue;
        // A window shown as a tool, for no object, keeps what it holds.
        if (f.visible() && f.owner().isEmpty())
            continue;
        // A closed window gets the object's values when it is next used: the
        // selection moved over many objects costs nothing for it. The user-named
        // measures and the efficiency correction keep program-wide values with their
        // fields (the savings, names and flags the measures list reads without them):
        // those follow the selection at once.
        const bool keepsProgramValues = &f == form23_.get() || &f == form47_.get();
        if (f.visible() || keepsProgramValues)
            m->switchTo(selected);
        else
            m->switchWhenUsed(selected);
    }
}

namespace {

// A window that keeps typed values per object, reached for its fields: what it holds
// for the object chosen now is put in first (TypedMemory::switchWhenUsed).
template <typename F>
F& held(F& f)
{
    f.holding().putHeldValuesIn();
    return f;
}

} // namespace

TForm23& Program::form23() const { return held(*form23_); }
TForm47& Program::form47() const { return held(*form47_); }
TForm70& Program::form70() const { return held(*form70_); }
TForm71& Program::form71() const { return held(*form71_); }
TForm72& Program::form72() const { return held(*form72_); }
TForm74& Program::form74() const { return held(*form74_); }
TForm76& Program::form76() const { return held(*form76_); }
TForm77& Program::form77() const { return held(*form77_); }
TForm78& Program::form78() const { return held(*form78_); }
TForm80& Program::form80() const { return held(*form80_); }
TForm82& Program::form82() const { return held(*form82_); }
TForm83& Program::form83() const { return held(*form83_); }
TForm87& Program::form87() const { return held(*form87_); }
TForm88& Program::form88() const { return held(*form88_); }

void Program::typedValuesFollowOwner(kv::Form& f)
{
    if (kv::TypedMemory* m = f.holding().memory())
        m->switchTo(f.owner());
}

void Program::useHotWaterGroupsOf(const kv::Form& w)
{
    int mode = 0;
    if (&w == form85_.get())
        mode = form85_->forTemplates() ? 0 : 1;
    else if (!w.owner().isEmpty())
        mode = 1;
    else
        return;
    ProgramValues& v = pv();
    if (v.hwsObjectMode == mode)
        return;
    v.hwsObjectMode = mode;
    dm_->gvss->refresh();
    dm_->gvso->refresh();
}

void Program::dropObjectWindows(int nom)
{
    // The windows opened for the object deleted (or for every object replaced) are
    // the ones whose object is no longer the current one; the windows of no object
    // stay. The main window stays; closing it would end the program.
    closeWindowsOfOtherObjects();
    kv::Holding::forgetTypedInEveryWindow();
    for (kv::Form* f : windows())
        f->holding().objectGone(nom);
}

void Program::objectDeleted(int nom)
{
    dropObjectWindows(nom);
    removeSectionsOf(nom);
    // What was typed for the deleted object goes with it (the deletion was confirmed).
    for (kv::TypedMemory* m : typedMemories())
        m->forget([](const QString& owner) { return !objects::subjectName(owner); });
}

void Program::objectsReplaced()
{
    // The report sections stay: each is offered only while the object of its number
    // still has the figures it was made from.
    objects::objectsReplaced();
    dropObjectWindows(-1);
    // None of the objects replaced comes back: nothing typed for them is kept.
    for (kv::TypedMemory* m : typedMemories())
        m->forgetOthers();
}


void Program::rowsStored(int nom, const QStringList& tables)
{
    for (kv::Form* f : windows())
        f->holding().rowsStored(nom, tables);
    // The building calculation's steps open for the object show what another window
    // stored in their rows since they were filled, the windows above first.
    wizard::followStoredRows(nom, tables);
}

std::vector<Program::StoredFieldUse> Program::storedFieldUses() const
{
    Program& self = const_cast<Program&>(*this);
    std::vector<StoredFieldUse> out;
    // Each window's declaration, kept by its holding.
    for (kv::Form* w : windows())
        for (const kv::FieldUse& f : w->holding().fieldUses())
            out.push_back({w->name(), f.table, f.field, f.control, f.shown, f.written});
    // The building calculation: each entry of its block is shown by the step of its
    // table and written by its save, but for the fields it holds only as a copy of
    // another window's, which its save leaves as stored.
    const std::map<QString, kv::Form*> steps{{"fo2", &self.form2()},   {"fo4", &self.form4()},
                                             {"fo6", &self.form6()},   {"fo5", &self.form5()},
                                             {"fo9", &self.form9()},   {"fo7", &self.form7()},
                                             {"fo11", &self.form11()}, {"fo12", &self.form12()},
                                             {"fo15", &self.form15()}};
    for (const StateField& entry : objectStateFields()) {
        const auto step = steps.find(entry.table.toLower());
        if (step == steps.end())
            continue;
        const bool copy = copiedFieldsOf(entry.table).contains(entry.field, Qt::CaseInsensitive);
        out.push_back({step->second->name(), entry.table, entry.field, nullptr, true, !copy});
    }
    return out;
}


void Program::checkWholeDatabase()
{
    if (!wholeCheckDue_)
        return;
    wholeCheckDue_ = false;
    if (!dm_->database().quickCheck().isEmpty()) {
        vouched_ = false; // a damaged file is never stamped as the program's
        sayDatabaseDamaged(dm_->database());
    }
}

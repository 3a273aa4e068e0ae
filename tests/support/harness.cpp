/*
 * Sets up and drives a whole program for tests. ensureApplication makes one offscreen
 * QApplication. Each TestProgram builds a temporary program folder holding a writable, stamped
 * copy of the sample database and the template folders, points the program and the current folder
 * at it, and by default starts the program; its destructor ends the program before restoring the
 * current folder. The free helpers act on controls as a user would and fail the test through
 * GoogleTest when they cannot. Other helpers read and write files, convert documents with
 * LibreOffice and count commits through an SQLite commit hook.
 */
#include "tests/support/harness.h"

#include "app/backup.h"
#include "app/saf.h"

#include "app/startup.h"
#include "data/dm.h"
#include "data/globals.h"
#include "platform/files/files.h"
#include "platform/text/program_error.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace kvtest {

namespace {
// The offscreen platform reports each window operation it cannot do; tests do not care.
void quietHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    // Only messages beginning with this text are dropped; everything else goes to stderr in Qt's
    // usual format.
    if (msg.startsWith("This plugin does not support"))
        return;
    fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, ctx, msg)));
}
} // namespace

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    // The platform variable must be set before the application is created, because QApplication
    // picks its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KV_NO_EXTERNAL_OPEN", "1");
    // QApplication keeps a reference to argc and the argv pointers for its whole life, so they are
    // static rather than locals.
    static int argc = 1;
    static char name[] = "kvtest";
    static char* argv[] = {name, nullptr};
    qInstallMessageHandler(quietHandler);
    new QApplication(argc, argv); // lives for the whole test program
}

namespace {
void copyDir(const QString& from, const QString& to)
{
    QDir src(from);
    // A missing source folder copies nothing; only plain files at the top level are copied, not
    // subfolders, and QFile::copy leaves any file already at the target.
    if (!src.exists())
        return;
    QDir().mkpath(to);
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
        QFile::copy(fi.absoluteFilePath(), QDir(to).filePath(fi.fileName()));
}
} // namespace

TestProgram::TestProgram(ProgramOptions options)
{
    ensureApplication();
    if (!dir_.isValid() || !workDir_.isValid())
        throw std::runtime_error("no temporary folder");
    const QString root = dir_.path();
    QDir().mkpath(root + "/Database");
    QDir().mkpath(root + "/Doc");
    QDir().mkpath(root + "/Bmp");
    if (!QFile::copy(QStringLiteral(KV_SAMPLE_DB), root + "/Database/zbq.sqlite"))
        throw std::runtime_error("cannot copy the sample database");
    // The copy is made owner-readable and writable, whatever permissions it came with, so the
    // program can write to it.
    QFile(root + "/Database/zbq.sqlite").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    {
        // The shipped database as a program that ended cleanly on it leaves it: stamped,
        // so a start does not check it whole each time (that it passes the check has a
        // test of its own); a change made to it before a start is checked.
        kv::Database db(root + "/Database/zbq.sqlite");
        backup::stampDatabase(db);
    }
    for (const char* d : {"form", "Form1", "Form2", "Bmp"})
        copyDir(QStringLiteral(KV_SOURCE_DIR) + "/" + d, root + "/" + d);
    // Both the program folder and the current folder point at the temporary folder before the
    // working folder record is written and before the program starts.
    kv::setProgramFolder(root);
    previousCurrent_ = QDir::currentPath();
    QDir::setCurrent(root);
    if (options.settingsFile) {
        QDir().mkpath(workFolder() + "/Doc");
        QDir().mkpath(workFolder() + "/Bmp");
        kv::writeWorkFolderRecord(QDir::toNativeSeparators(workFolder()));
    }
    if (options.start)
        start();
}

TestProgram::~TestProgram()
{
    // The program ends first, while its folder is still current; the members then go in reverse
    // order, so the temporary folders are removed only after the program is gone.
    program_.reset();
    QDir::setCurrent(previousCurrent_);
}

void TestProgram::start()
{
    program_ = startProgram();
    // A null result becomes a ProgramError, so the constructor with start set throws instead of
    // leaving no program behind program().
    if (!program_)
        throw ProgramError(QStringLiteral("the program did not start"));
    program_->showMainWindow();
}

void TestProgram::restart()
{
    // The old program is destroyed before the new one starts, so the two never hold the same
    // folder and database at once.
    program_.reset();
    start();
}

void TestProgram::stop()
{
    program_.reset();
}

QString TestProgram::folder() const
{
    return dir_.path();
}

QString TestProgram::workFolder() const
{
    return workDir_.path() + "/KVETO";
}

QString TestProgram::path(const QString& relative) const
{
    return QDir(dir_.path()).filePath(relative);
}

void TestProgram::addObjectRow(int nom, const QString& name)
{
    kv::Table& m = *DM->main;
    // append opens a new row and post writes it; the values go through the data module's field
    // objects for main.
    m.append();
    DM->mainNom->setInteger(nom);
    DM->mainNam->setString(name);
    m.post();
}

void blockFromStoredRows(int soot)
{
    ProgramValues& v = pv();
    for (const StateField& f : objectStateFields()) {
        kv::Table& t = *DM->table(f.table);
        // An object without rows of its own takes the sample object's.
        if (!t.locate("Soot", {soot}, false) && !t.locate("Soot", {1}, false))
            continue;
        const kv::Field& field = t.field(f.field);
        switch (f.block) {
        case StateBlock::State:
            v.objectState[f.entry] = field.asFloat();
            break;
        case StateBlock::Choices:
            v.objectChoices[f.entry] = field.asInteger();
            break;
        case StateBlock::Texts:
            v.objectTexts[f.entry] = field.asString();
            break;
        }
    }
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

QString officeConverter()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

QString convertDocument(const QString& document, const QString& outDir, const QString& format)
{
    const QString office = officeConverter();
    // ADD_FAILURE does not stop the test; every failure path returns an empty path for the caller
    // to check.
    if (office.isEmpty()) {
        ADD_FAILURE() << "LibreOffice is not installed";
        return {};
    }
    QTemporaryDir profile;
    QProcess soffice;
    soffice.start(office, {"-env:UserInstallation=file://" + profile.path(), "--headless", "--norestore",
                           "--convert-to", format, "--outdir", outDir, document});
    if (!soffice.waitForStarted(30000)) {
        ADD_FAILURE() << "LibreOffice did not start";
        return {};
    }
    if (!soffice.waitForFinished(600000)) {
        soffice.kill();
        soffice.waitForFinished();
        ADD_FAILURE() << "LibreOffice did not finish converting " << document.toStdString();
        return {};
    }
    // "txt:Text (encoded):UTF8" writes a .txt: the extension is the format's first word.
    const QString converted =
        outDir + "/" + QFileInfo(document).completeBaseName() + "." + format.section(':', 0, 0);
    if (!QFileInfo::exists(converted)) {
        ADD_FAILURE() << "LibreOffice wrote no " << converted.toStdString() << ": "
                      << soffice.readAllStandardError().toStdString();
        return {};
    }
    return converted;
}

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void type(kv::Edit& edit, const QString& text)
{
    // A user cannot type into a read-only field; a test that tries has a wrong premise.
    ASSERT_FALSE(edit.readOnly()) << edit.name().toStdString() << " is read-only";
    // Focus comes first, as a user reaches a field before typing; a field that cannot take focus
    // fails here rather than at the retype.
    ASSERT_TRUE(edit.userFocus()) << edit.name().toStdString() << " cannot be reached";
    ASSERT_TRUE(edit.userRetype(text)) << edit.name().toStdString();
}

void paste(kv::Edit& edit, const QString& text)
{
    ASSERT_FALSE(edit.readOnly()) << edit.name().toStdString() << " is read-only";
    ASSERT_TRUE(edit.userPaste(text)) << edit.name().toStdString() << " cannot be reached";
}

void click(kv::Button& button)
{
    ASSERT_TRUE(button.userClick()) << button.name().toStdString() << " cannot be clicked";
}

void click(kv::MenuItem& item)
{
    ASSERT_TRUE(item.userClick()) << item.name().toStdString() << " cannot be chosen";
}

void choose(kv::ListBox& list, const QString& line)
{
    // With repeated lines the first equal line is chosen.
    const int i = [&] {
        for (int k = 0; k < list.count(); ++k)
            if (list.item(k) == line)
                return k;
        return -1;
    }();
    ASSERT_GE(i, 0) << "no line " << line.toStdString() << " in " << list.name().toStdString();
    ASSERT_TRUE(list.userSelect(i));
}

void doubleClick(kv::ListBox& list, const QString& line)
{
    int i = -1;
    // Unlike choose, the loop runs to the end, so with repeated lines the last match is
    // double-clicked.
    for (int k = 0; k < list.count(); ++k)
        if (list.item(k) == line)
            i = k;
    ASSERT_GE(i, 0) << "no line " << line.toStdString();
    ASSERT_TRUE(list.userDoubleClick(i));
}

void choose(kv::ComboBox& combo, const QString& item)
{
    ASSERT_TRUE(combo.userSelectText(item)) << "no item " << item.toStdString() << " in " << combo.name().toStdString();
}

CommitCounter::CommitCounter()
{
    // A captureless lambda converts to the plain function pointer SQLite expects, with count_ as
    // its user pointer, which is why the counter cannot be copied; a non-zero return would turn
    // the commit into a rollback.
    sqlite3_commit_hook(DM->database().handle(), [](void* count) {
        ++*static_cast<int*>(count);
        return 0; // let it commit
    }, &count_);
}

CommitCounter::~CommitCounter()
{
    // A null hook removes the counting callback before count_ goes away.
    sqlite3_commit_hook(DM->database().handle(), nullptr, nullptr);
}

} // namespace kvtest

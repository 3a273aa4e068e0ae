#pragma once
// A complete program in a fresh temporary program folder with its own copy of the
// sample database, headless, with the recording message sink. Tests type into
// fields and click as a user would and read what the user sees.
#include "app/morvu.h"
#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "platform/ui/ui.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace kvtest {

// Makes sure a QApplication exists (offscreen) for the whole test program.
void ensureApplication();

struct ProgramOptions {
    bool settingsFile = false; // write filem.txt naming a working folder inside the temporary folder
    bool start = true;         // create the program at once
};

class TestProgram {
public:
    explicit TestProgram(ProgramOptions options = {});
    ~TestProgram();

    // Creates the program (when not started by the constructor).
    void start();
    // Ends the program and starts it again on the same folder.
    void restart();
    // Ends the program, keeping its folder (start() runs it again).
    void stop();

    Program& program() const { return *program_; }
    TForm1& form1() const { return program_->form1(); }
    TDM& dm() const { return *DM; }
    kv::RecordingSink& messages() { return sink_.sink(); }

    QString folder() const;      // the program folder
    QString workFolder() const;  // the working folder named by filem.txt (when written), outside folder()
    QString path(const QString& relative) const;

    // Adds an object row to main directly (fixtures), in table order after the others.
    void addObjectRow(int nom, const QString& name);

private:
    QTemporaryDir dir_;
    // The working folder lies outside the program folder, as a working folder must.
    QTemporaryDir workDir_;
    QString previousCurrent_;
    kv::TestSinkGuard sink_;
    std::unique_ptr<Program> program_;
};

// The object-state block as the building calculation's windows leave it for object
// `soot` (the sample object's where it has none): each entry from the stored field it
// is saved to. A test that opens a later window on its own then saves what an object
// holds, not zeros no window stores.
void blockFromStoredRows(int soot = 1);

// A file's bytes, or "<missing>" when it cannot be read.
QByteArray fileBytes(const QString& path);
// Writes the bytes, making the folders on the way; fails the test when it cannot.
void writeFileBytes(const QString& path, const QByteArray& bytes);

// LibreOffice's converter, or an empty text where it is not installed: tests that read
// documents back through it are skipped then.
QString officeConverter();

// Converts the document into outDir with LibreOffice (in a profile of its own), as a
// word processor opening it would read it; fails the test when the converter does not
// finish or writes nothing. Returns the converted file's path.
QString convertDocument(const QString& document, const QString& outDir, const QString& format = QStringLiteral("pdf"));

// The user's gestures; each fails the test when the control cannot be reached.
void type(kv::Edit& edit, const QString& text); // focus, clear as a user would, then type
void paste(kv::Edit& edit, const QString& text); // select all and paste: the key filters see nothing
void click(kv::Button& button);
void click(kv::MenuItem& item);
void choose(kv::ListBox& list, const QString& line);
void doubleClick(kv::ListBox& list, const QString& line);
void choose(kv::ComboBox& combo, const QString& item);

// Counts the commits of the program's database while it lives: a user action that
// changes several tables is expected to commit them once.
class CommitCounter {
public:
    CommitCounter();
    ~CommitCounter();
    CommitCounter(const CommitCounter&) = delete;
    CommitCounter& operator=(const CommitCounter&) = delete;
    int count() const { return count_; }

private:
    int count_ = 0;
};

} // namespace kvtest

#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

class QFileDevice;

// The program folder, the settings file filem.txt, and file operations that refuse to
// touch what the program cannot live without. Paths returned use '/' separators.
namespace kv {

// The folder of the executable (absolute, no trailing separator). Tests point it at a
// temporary folder with setProgramFolder; an empty path goes back to the executable's.
QString programFolder();
void setProgramFolder(const QString& path);
// programFolder()/Database: the live database.
QString databaseFolder();
// programFolder()/filem.txt.
QString settingsFilePath();

// Maps a Windows-style path ("\form\otch1.rtf", "form\fot.rtf", "\Doc\a.bmp") onto the
// real file under the program folder: each component matches an existing entry without
// regard to case (an exact match wins); components that do not exist keep the given
// case. Throws ProgramError for "..", a drive letter ("C:") or an empty path.
QString resolveProgramPath(const QString& windowsStylePath);
// The same under any base folder (the working folder: "\Bmp\" + name + ".bmp").
QString resolvePathUnder(const QString& baseFolder, const QString& windowsStylePath);

// Lines 1 and 2 of the settings file.
struct WorkFolderRecord {
    QString databaseFolder; // line 1
    QString workFolder;     // line 2
    bool ok = false;        // the file exists and both lines are non-empty
    bool exists = false;    // the file exists
};
// A working folder counts as configured exactly when the settings file exists.
bool workFolderConfigured();
// Missing file or fewer lines come back with ok == false; a file that exists but cannot
// be read throws ProgramError.
WorkFolderRecord readWorkFolderRecord();
// For readers that cannot go on without it: a missing file or a missing line throws.
WorkFolderRecord requireWorkFolderRecord();
// Writes the four lines (database folder, working folder, its doc and bmp folders),
// CR LF between them and none after the last, through a temporary file renamed over the
// old one, so a failed write leaves the previous file whole. Throws ProgramError.
void writeWorkFolderRecord(const QString& workFolder);

// True when a and b are the same folder or one lies inside the other (absolute, cleaned,
// symbolic links followed where the folders exist; component-wise, so /x/ab is not inside /x/a).
bool isInsideOrAround(const QString& a, const QString& b);
// Empty when path may serve as the working folder; otherwise the Russian reason
// (it is, contains or lies inside the program folder or the database folder, or is a root).
QString workFolderRefusal(const QString& path);

// Creates one folder level (the parent must exist); an existing folder is fine.
// Throws ProgramError when it cannot be made.
void makeFolder(const QString& path);

// Deletes a folder with all it holds. Refuses with ProgramError the program folder,
// the database folder, a root, the home folder, a relative path and any folder holding
// one of them. A symbolic link is removed itself, never what it points to. Returns true
// when the folder no longer exists afterwards (also when it did not exist).
bool removeFolderGuarded(const QString& path);
// Copies one file; false when dst already exists or the copy fails.
bool copyFileNoOverwrite(const QString& src, const QString& dst);

struct CopyResult {
    bool ok = false;     // the target exists and every file was copied
    int copied = 0;
    QStringList failed;  // file names that could not be copied
};
// Copies the files (not subfolders) of srcDir into dstDir, creating dstDir, overwriting.
CopyResult copyFolderFiles(const QString& srcDir, const QString& dstDir);

// Writes a file that the program can make again at any time (a chart picture): under a
// temporary name in the same folder, then renamed over the old one, so a reader sees the
// old file or the new one whole, never a part. Not flushed to the disk: a crash may lose
// the new file, and the next run writes it again; the wait for the disk is what made
// every picture cost milliseconds. False with the reason in *error on failure (the old
// file, if any, is left as it was).
bool writeRegenerableFile(const QString& path, const QByteArray& data, QString* error = nullptr);

// Writes data over the bytes of an existing regular file of exactly that size, in
// place: no new file and no rename, so the file system has nothing to allocate, free
// or start writing back on the spot (replacing a file by renaming costs about as much
// as drawing a picture). Only for a regenerable file this program wrote itself and reads
// only from this thread: while it runs a reader would see old and new bytes mixed, and
// a failed write may leave them mixed. False with the reason when the file is missing,
// is a link, has another size, or the write fails.
bool overwriteSameSizeFile(const QString& path, const QByteArray& data, QString* error = nullptr);

// Opens a finished document with the desktop's default program. Does nothing but record
// the path when KV_NO_EXTERNAL_OPEN is set or the platform is offscreen (tests);
// KV_NO_EXTERNAL_OPEN=refuse answers as a desktop without a program for the file.
// False when the desktop found no program to open it.
bool openWithDefaultProgram(const QString& path);
QString lastOpenedDocument();

// Why a file operation failed, in Russian, from the system's error number (errno): no
// space left, no access, a read-only disk, no such file … An error without a text of
// its own is named by its number. The system's and Qt's own texts are English (and a
// short write leaves Qt's as "Unknown error"), so none of them reaches a message.
QString systemErrorReason(int error);
// The reason of a failed operation on the file: from the error number the failed call
// left (`error`, 0 when none), otherwise from the kind of failure the file reports.
QString fileErrorReason(const QFileDevice& file, int error);
// The message of a document (a report, a workbook) that could not be saved: one
// wording whichever writer failed, with the reason when one is known.
QString fileSaveFailure(const QString& path, const QString& reason);
// Writes the whole of data to the open file; false with the Russian reason in *reason
// when less was written (a full disk writes part of it and reports no error of its own).
bool writeWholly(QFileDevice& file, const QByteArray& data, QString* reason);

} // namespace kv

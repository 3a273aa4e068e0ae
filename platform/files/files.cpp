/*
 * Resolves the program, database and settings-file locations and performs file operations that
 * refuse to harm them. programFolder is the root that databaseFolder, settingsFilePath and
 * resolveProgramPath build on, and an override set by setProgramFolder replaces it for every later
 * call. Path checks compare two forms of each folder: the cleaned absolute text, and the form with
 * links resolved by canonicalPath. Writers open files unbuffered and go through writeWholly. Their
 * errno values and Qt error kinds become Russian reasons through systemErrorReason and
 * fileErrorReason.
 */
#include "platform/files/files.h"

#include "platform/text/program_error.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStorageInfo>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kv {

namespace {

// A function-local static shared by every caller; empty means no override is in force.
QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

// Holds the path last passed to openWithDefaultProgram, which lastOpenedDocument reads back.
QString& lastOpened()
{
    static QString path;
    return path;
}

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// Makes p absolute against the current directory and removes . and .. as text, without following
// links.
QString absoluteClean(const QString& p) { return QDir::cleanPath(QFileInfo(p).absoluteFilePath()); }

// The absolute path with symbolic links resolved as far as the path exists; the part
// that does not exist yet is appended as written.
QString canonicalPath(const QString& p)
{
    QString existing = absoluteClean(p);
    QStringList rest;
    // Walks up until an existing ancestor is found, collecting the missing tail names in order.
    // Example: if /a exists and /a/b/c does not, rest becomes [b, c] and existing stops at /a.
    while (!QFileInfo::exists(existing)) {
        const QFileInfo fi(existing);
        const QString parent = fi.path();
        // A root is its own parent, so the walk ends there even if the root is reported missing.
        if (parent == existing)
            break;
        rest.prepend(fi.fileName());
        existing = parent;
    }
    QString c = QFileInfo(existing).canonicalFilePath();
    // canonicalFilePath gives an empty string when resolution fails; the unresolved text is kept
    // then.
    if (c.isEmpty())
        c = existing;
    for (const QString& part : rest)
        c = (c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/')) + part;
    return QDir::cleanPath(c);
}

// child equals parent or lies inside it, by whole components.
bool isSameOrInside(const QString& child, const QString& parent)
{
    if (child == parent)
        return true;
    // The added separator makes the test whole-component: /x/ab does not start with /x/a/.
    const QString prefix = parent.endsWith(QLatin1Char('/')) ? parent : parent + QLatin1Char('/');
    return child.startsWith(prefix);
}

bool isRootPath(const QString& cleanAbsolute)
{
    return QDir(cleanAbsolute).isRoot() || cleanAbsolute == QLatin1String("/");
}

// Goes through Qt's file name encoding, so std::filesystem sees the same bytes that QFile would
// use.
std::filesystem::path fsPath(const QString& p) { return std::filesystem::path(QFile::encodeName(p).toStdString()); }

} // namespace

QString programFolder()
{
    // An override from setProgramFolder takes precedence over the application and executable
    // folders.
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    if (QCoreApplication::instance())
        return QDir::cleanPath(QCoreApplication::applicationDirPath());
    // No application object (command-line tools): the running executable's folder.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
}

void setProgramFolder(const QString& path)
{
    // Stored absolute and cleaned, so paths built as programFolder() plus a suffix compare
    // consistently.
    programFolderOverride() = path.isEmpty() ? QString() : absoluteClean(path);
}

QString databaseFolder() { return programFolder() + QStringLiteral("/Database"); }

QString settingsFilePath() { return programFolder() + QStringLiteral("/filem.txt"); }

QString resolvePathUnder(const QString& baseFolder, const QString& windowsStylePath)
{
    // A path made only of spaces counts as empty.
    if (windowsStylePath.trimmed().isEmpty())
        throw ProgramError(QStringLiteral("Не указан путь к файлу"));
    QString path = windowsStylePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes become slashes and empty components are dropped, so "\form\otch1.rtf" gives
    // [form, otch1.rtf] and a leading or doubled separator does not matter.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = QDir::cleanPath(baseFolder);
    // exists tells whether current is an existing folder; once a component is missing, the rest
    // are appended as given without listing folders.
    bool exists = QFileInfo(current).isDir();
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        const bool driveLetter = part.size() == 2 && part[1] == QLatin1Char(':') && part[0].isLetter();
        // ".." and a drive-letter component are refused, so the result cannot leave baseFolder.
        if (part == QLatin1String("..") || driveLetter)
            throw ProgramError(QStringLiteral("Недопустимый путь к файлу: %1").arg(windowsStylePath));
        QString chosen = part;
        if (exists) {
            const QStringList entries = QDir(current).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            // An exact match keeps part; otherwise the first case-insensitive match in name order
            // is taken. Example: part "Doc" with only "doc" present yields "doc".
            if (!entries.contains(part)) {
                const auto it = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
                    return e.compare(part, Qt::CaseInsensitive) == 0;
                });
                if (it != entries.end())
                    chosen = *it;
                else
                    exists = false;
            }
        }
        current = (current.endsWith(QLatin1Char('/')) ? current : current + QLatin1Char('/')) + chosen;
        if (exists)
            exists = QFileInfo(current).isDir();
    }
    return current;
}

QString resolveProgramPath(const QString& windowsStylePath)
{
    return resolvePathUnder(programFolder(), windowsStylePath);
}

bool workFolderConfigured() { return QFileInfo::exists(settingsFilePath()); }

WorkFolderRecord readWorkFolderRecord()
{
    WorkFolderRecord r;
    QFile f(settingsFilePath());
    if (!f.exists())
        return r;
    r.exists = true;
    // errno is cleared so a value left by an earlier call is not taken as this open's failure.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        const int error = errno;
        throw ProgramError(QStringLiteral("Не удалось прочитать файл настроек %1\r%2")
                               .arg(native(f.fileName()), fileErrorReason(f, error)));
    }
    const QString text = QString::fromUtf8(f.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    // Lines may end in CR LF, as writeWorkFolderRecord writes them, or in LF alone; dropping the
    // CR handles both.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty())
        r.databaseFolder = QDir::fromNativeSeparators(lines[0]);
    if (lines.size() > 1)
        r.workFolder = QDir::fromNativeSeparators(lines[1]);
    // Lines after the second, the doc and bmp folders, are not read here.
    r.ok = !r.databaseFolder.isEmpty() && !r.workFolder.isEmpty();
    return r;
}

WorkFolderRecord requireWorkFolderRecord()
{
    const WorkFolderRecord r = readWorkFolderRecord();
    if (!r.exists)
        throw ProgramError(QStringLiteral("Файл не найден: %1").arg(native(settingsFilePath())));
    if (!r.ok)
        throw ProgramError(
            QStringLiteral("В файле настроек %1 нет пути к рабочей папке").arg(native(settingsFilePath())));
    return r;
}

void writeWorkFolderRecord(const QString& workFolder)
{
    const QString sep = QDir::separator();
    const QString work = native(workFolder);
    // The database folder is taken from databaseFolder on each write, not kept from an older
    // record.
    const QStringList lines = {native(databaseFolder()), work, work + sep + QStringLiteral("doc"),
                               work + sep + QStringLiteral("bmp")};
    // QSaveFile writes a temporary file and replaces the settings file only on commit; if commit
    // is never reached, the temporary file is discarded.
    QSaveFile f(settingsFilePath());
    const QByteArray data = lines.join(QStringLiteral("\r\n")).toUtf8();
    // Unbuffered, so a short write (disk full, size limit) shows in write()'s count:
    // a buffered short write is lost in the flush and the rename would still happen.
    QString reason;
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        reason = fileErrorReason(f, errno);
    else if (writeWholly(f, data, &reason)) {
        errno = 0;
        if (!f.commit())
            reason = fileErrorReason(f, errno);
    }
    if (!reason.isEmpty())
        throw ProgramError(QStringLiteral("Не удалось записать файл настроек %1\r%2")
                               .arg(native(settingsFilePath()), reason));
}

bool isInsideOrAround(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString ca = canonicalPath(a), cb = canonicalPath(b);
    const QString la = absoluteClean(a), lb = absoluteClean(b);
    // The link-resolved forms and the purely textual forms are each compared in both directions,
    // so nesting seen in either form counts.
    return isSameOrInside(ca, cb) || isSameOrInside(cb, ca) || isSameOrInside(la, lb) || isSameOrInside(lb, la);
}

QString workFolderRefusal(const QString& path)
{
    if (path.trimmed().isEmpty())
        return QStringLiteral("Не указано название рабочей папки");
    // Both forms are tested, so a path that is a link to a root is refused as well.
    if (isRootPath(absoluteClean(path)) || isRootPath(canonicalPath(path)))
        return QStringLiteral("Рабочей папкой не может быть корневая папка диска");
    if (isInsideOrAround(path, programFolder()))
        return QStringLiteral("Рабочая папка не может совпадать с папкой программы, лежать в ней или содержать её");
    if (isInsideOrAround(path, databaseFolder()))
        return QStringLiteral(
            "Рабочая папка не может совпадать с папкой базы данных, лежать в ней или содержать её");
    return QString();
}

void makeFolder(const QString& path)
{
    if (path.trimmed().isEmpty())
        throw ProgramError(QStringLiteral("Не указано название папки"));
    // An existing folder is accepted; a file of the same name falls through to mkdir, which then
    // fails.
    if (QFileInfo(path).isDir())
        return;
    errno = 0;
    // mkdir makes one level only, so a missing parent makes this fail.
    if (!QDir().mkdir(path)) {
        const int error = errno;
        const QString failed = QStringLiteral("Не удалось создать папку %1").arg(native(path));
        // When no errno was set, the message gives no reason.
        throw ProgramError(error != 0 ? failed + QStringLiteral(": ") + systemErrorReason(error) : failed);
    }
}

bool removeFolderGuarded(const QString& path)
{
    // A relative path is refused first, so every later comparison works on absolute text.
    if (path.trimmed().isEmpty() || QDir::isRelativePath(path))
        throw ProgramError(QStringLiteral("Удаление папки по относительному пути не допускается: %1").arg(path));
    const QString lexical = QDir::cleanPath(path);
    // lexical is the folder as named; real follows links, so a link that leads to a protected
    // folder is caught too.
    const QString real = canonicalPath(path);
    if (isRootPath(lexical) || isRootPath(real))
        throw ProgramError(QStringLiteral("Корневая папка не может быть удалена: %1").arg(native(path)));

    struct Protected {
        QString folder;
        const char* equalMessage;
        const char* aroundMessage;
    };
    const Protected guarded[] = {
        {programFolder(), "Папка программы не может быть удалена: %1",
         "Папка не может быть удалена, в ней находится папка программы: %1"},
        {databaseFolder(), "Папка базы данных не может быть удалена: %1",
         "Папка не может быть удалена, в ней находится папка базы данных: %1"},
        {QDir::homePath(), "Домашняя папка пользователя не может быть удалена: %1",
         "Папка не может быть удалена, в ней находится домашняя папка пользователя: %1"},
    };
    for (const auto& g : guarded) {
        // Each of the two forms of a protected folder is checked against each form of the
        // candidate. An exact match gives the first message; a candidate that contains the
        // protected folder gives the second.
        const QString forms[] = {absoluteClean(g.folder), canonicalPath(g.folder)};
        for (const QString& protectedPath : forms) {
            for (const QString& candidate : {lexical, real}) {
                if (candidate == protectedPath)
                    throw ProgramError(QString::fromUtf8(g.equalMessage).arg(native(path)));
                if (isSameOrInside(protectedPath, candidate))
                    throw ProgramError(QString::fromUtf8(g.aroundMessage).arg(native(path)));
            }
        }
    }

    const QFileInfo fi(lexical);
    // The link itself is unlinked by its own name, so the folder it points to is left untouched.
    if (fi.isSymLink())
        return QFile::remove(lexical) && !QFileInfo(lexical).isSymLink();
    if (!fi.exists())
        return true;
    // An existing path that is not a folder is left in place and reported as a failure.
    if (!fi.isDir())
        return false;
    // The result of removeRecursively is ignored; success is judged by whether the path is gone
    // afterwards.
    QDir(lexical).removeRecursively();
    return !QFileInfo::exists(lexical);
}

bool copyFileNoOverwrite(const QString& src, const QString& dst)
{
    // exists() follows links, so a dangling link at dst would look absent; the isSymLink test also
    // catches that case.
    if (QFileInfo::exists(dst) || QFileInfo(dst).isSymLink())
        return false;
    return QFile::copy(src, dst);
}

CopyResult copyFolderFiles(const QString& srcDir, const QString& dstDir)
{
    CopyResult result;
    // mkpath creates every missing level and also succeeds when dstDir already exists.
    if (!QFileInfo(srcDir).isDir() || !QDir().mkpath(dstDir))
        return result;
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    // An error while listing ends the loop; the return below leaves ok false with nothing copied.
    for (fs::directory_iterator it(fsPath(srcDir), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            files.push_back(it->path());
    if (ec)
        return result;
    // Sorting copies the files, and lists any failures, in a stable order.
    std::sort(files.begin(), files.end());
    const fs::path target = fsPath(dstDir);
    for (const fs::path& f : files) {
        std::error_code copyError;
        // A file that fails is recorded, and copying goes on with the rest.
        if (fs::copy_file(f, target / f.filename(), fs::copy_options::overwrite_existing, copyError))
            ++result.copied;
        else
            result.failed << QFile::decodeName(QByteArray::fromStdString(f.filename().string()));
    }
    result.ok = result.failed.isEmpty();
    return result;
}

bool writeRegenerableFile(const QString& path, const QByteArray& data, QString* error)
{
    const QFileInfo target(path);
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (target.isDir())
        return fail(QStringLiteral("это папка"));
    // A hidden name of its own in the target folder: rename() replaces within one file
    // system only, and a second writer of the same picture must not share the name.
    static std::atomic<unsigned> counter{0};
    // Example: target /w/bmp/a.bmp, process 4242, third call: /w/bmp/.a.bmp.4242.3.tmp.
    const QString temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                              QStringLiteral(".%1.%2.tmp").arg(QCoreApplication::applicationPid()).arg(++counter);
    QFile file(temporary);
    errno = 0;
    // NewOnly makes open fail if the name already exists, so a leftover file is never written
    // into.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return fail(fileErrorReason(file, errno));
    // Unbuffered: a short write (disk full) shows in the count, not in a later flush.
    QString reason;
    if (!writeWholly(file, data, &reason)) {
        file.close();
        // The partial temporary file is deleted so hidden files do not accumulate.
        file.remove();
        return fail(reason);
    }
    file.close();
    // The new file takes the old file's permissions; with no old file, or a link, it keeps the
    // permissions it was created with.
    if (target.exists() && !target.isSymLink())
        file.setPermissions(target.permissions());
    std::error_code ec;
    // On success the target name refers to the complete new file, and the temporary name no longer
    // exists.
    std::filesystem::rename(fsPath(temporary), fsPath(target.absoluteFilePath()), ec);
    if (ec) {
        QFile::remove(temporary);
        // ec.value() carries the system error number, which is mapped like errno.
        return fail(systemErrorReason(ec.value()));
    }
    return true;
}

bool overwriteSameSizeFile(const QString& path, const QByteArray& data, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo target(path);
    // The size is checked again after open, because the file may change between the two checks.
    if (target.isSymLink() || !target.isFile() || target.size() != data.size())
        return fail(QStringLiteral("нет файла того же размера"));
    QFile file(path);
    // Read-write: opened for writing alone, the file would be cut to nothing first.
    errno = 0;
    // ExistingOnly makes open fail, rather than create the file, if it disappeared after the
    // check.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return fail(fileErrorReason(file, errno));
    if (file.size() != data.size())
        return fail(QStringLiteral("нет файла того же размера"));
    QString reason;
    if (!writeWholly(file, data, &reason))
        return fail(reason);
    file.close();
    return true;
}

bool openWithDefaultProgram(const QString& path)
{
    // Recorded before any early return, so the path can be read back whichever branch is taken.
    lastOpened() = path;
    // Tests of the "no program for this file" answer.
    if (qEnvironmentVariable("KV_NO_EXTERNAL_OPEN") == QLatin1String("refuse"))
        return false;
    if (qEnvironmentVariableIsSet("KV_NO_EXTERNAL_OPEN") ||
        qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        return true; // suppressed on purpose, as if handed over
    // Without a GUI application, or on the offscreen platform, nothing is opened; true is returned
    // only if a GUI application exists.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() == QLatin1String("offscreen"))
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // The path is made absolute before being turned into a file URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QString lastOpenedDocument() { return lastOpened(); }

QString systemErrorReason(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("нет места на диске. Освободите место на диске и повторите действие");
    case EFBIG:
        return QStringLiteral("файл больше, чем допускает диск или система");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет доступа на запись. Разрешите запись в папку и повторите действие");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENOENT:
        return QStringLiteral("файл или папка не найдены");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case EISDIR:
        return QStringLiteral("это папка");
    case EEXIST:
        return QStringLiteral("файл уже существует");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят другой программой");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case ENOMEM:
        return QStringLiteral("недостаточно памяти");
    case EXDEV:
        return QStringLiteral("файл нельзя перенести на другой диск");
    case EIO:
        return QStringLiteral("ошибка чтения или записи диска. Проверьте диск и повторите действие");
    default:
        // Any other number appears in the message as is.
        return QStringLiteral("ошибка ввода-вывода (код %1). Проверьте диск и повторите действие").arg(error);
    }
}

QString fileErrorReason(const QFileDevice& file, int error)
{
    // A nonzero errno from the failed call takes precedence over the kind of error Qt reports.
    if (error != 0)
        return systemErrorReason(error);
    switch (file.error()) {
    // ResourceError is reported with the same reason as a full disk.
    case QFileDevice::ResourceError:
        return systemErrorReason(ENOSPC);
    case QFileDevice::PermissionsError:
        return systemErrorReason(EACCES);
    case QFileDevice::ReadError:
        return QStringLiteral("ошибка чтения файла. Проверьте диск и повторите действие");
    case QFileDevice::OpenError:
        return QStringLiteral("файл не удается открыть");
    default:
        // Write errors and any other kind get a general disk-write reason.
        return QStringLiteral("ошибка записи на диск. Проверьте диск и повторите действие");
    }
}

QString fileSaveFailure(const QString& path, const QString& reason)
{
    const QString failed = QStringLiteral("Не удалось сохранить файл %1").arg(QDir::toNativeSeparators(path));
    return reason.isEmpty() ? failed : failed + QStringLiteral(": ") + reason;
}

bool writeWholly(QFileDevice& file, const QByteArray& data, QString* reason)
{
    errno = 0;
    // With an unbuffered device, the count is what the system accepted, which is what makes a
    // short write visible here.
    const qint64 written = file.write(data);
    if (written == data.size())
        return true;
    int error = errno;
    // Part written, no error reported: the disk took what it had room for.
    if (error == 0 && written >= 0) {
        const QStorageInfo disk(QFileInfo(file.fileName()).absolutePath());
        // If the storage information is invalid, error stays 0 and the reason comes from the
        // file's own error kind.
        if (disk.isValid() && disk.bytesAvailable() < data.size() - written)
            error = ENOSPC;
    }
    if (reason)
        *reason = fileErrorReason(file, error);
    return false;
}

} // namespace kv

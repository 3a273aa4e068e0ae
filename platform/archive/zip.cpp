#include "platform/archive/zip.h"

#include "platform/text/shared_library.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <memory>

namespace kv {
namespace {

constexpr qint64 kChunk = 64 * 1024;

// libarchive, loaded when the first archive is made or read (platform/text/shared_library.h).
#define KV_ARCHIVE_FUNCTIONS(X) \
    X(archive_entry_filetype) \
    X(archive_entry_free) \
    X(archive_entry_hardlink) \
    X(archive_entry_new) \
    X(archive_entry_pathname) \
    X(archive_entry_pathname_utf8) \
    X(archive_entry_set_filetype) \
    X(archive_entry_set_mtime) \
    X(archive_entry_set_pathname_utf8) \
    X(archive_entry_set_perm) \
    X(archive_entry_set_size) \
    X(archive_entry_size) \
    X(archive_entry_size_is_set) \
    X(archive_errno) \
    X(archive_file_count) \
    X(archive_format) \
    X(archive_read_data_block) \
    X(archive_read_data_skip) \
    X(archive_read_free) \
    X(archive_read_new) \
    X(archive_read_next_header) \
    X(archive_read_open_filename) \
    X(archive_read_support_format_zip) \
    X(archive_write_close) \
    X(archive_write_data) \
    X(archive_write_finish_entry) \
    X(archive_write_free) \
    X(archive_write_header) \
    X(archive_write_new) \
    X(archive_write_open_fd) \
    X(archive_write_set_format_zip) \
    X(archive_write_set_options)

KV_LIBRARY_FUNCTIONS(Archive, arc, KV_LIBARCHIVE, KV_ARCHIVE_FUNCTIONS)

struct ReadFree {
    void operator()(archive* a) const { arc().archive_read_free(a); }
};
struct WriteFree {
    void operator()(archive* a) const { arc().archive_write_free(a); }
};
struct EntryFree {
    void operator()(archive_entry* e) const { arc().archive_entry_free(e); }
};
using ReadArchive = std::unique_ptr<archive, ReadFree>;
using WriteArchive = std::unique_ptr<archive, WriteFree>;
using Entry = std::unique_ptr<archive_entry, EntryFree>;

// libarchive turns entry names into the text of the current C locale, which is
// plain ASCII in a process that never set one. The archive functions run with a
// UTF-8 character type on their own thread, whatever the process locale is.
class Utf8Names {
public:
    Utf8Names()
    {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            if ((loc_ = newlocale(LC_CTYPE_MASK, name, locale_t(nullptr))))
                break;
        }
        if (loc_)
            old_ = uselocale(loc_);
    }
    ~Utf8Names()
    {
        if (loc_) {
            uselocale(old_);
            freelocale(loc_);
        }
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t loc_ = locale_t(nullptr);
    locale_t old_ = locale_t(nullptr);
};

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

// Why a file could not be written, from the system's error number, in Russian.
QString writeReason(int err)
{
    switch (err) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("нет места на диске. Освободите место на диске и повторите действие");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("нет доступа на запись. Разрешите запись в папку и повторите действие");
    case ENOMEM:
        return QStringLiteral("недостаточно памяти");
    default:
        return QStringLiteral("ошибка записи на диск. Проверьте диск и повторите действие");
    }
}

[[noreturn]] void failWrite(const QString& zipPath, archive* a)
{
    throw ProgramError(QStringLiteral("Не удалось создать архив %1: %2").arg(nativePath(zipPath), writeReason(arc().archive_errno(a))));
}

// Opens `tmp` (the archive's temporary file beside it) and a zip writer with UTF-8 names
// on it; `zipPath` names the archive in the messages.
WriteArchive openZipWriter(const QString& zipPath, QTemporaryFile& tmp)
{
    if (!tmp.open())
        throw ProgramError(QStringLiteral("Не удалось создать архив %1: %2").arg(nativePath(zipPath), writeReason(errno)));
    WriteArchive a(arc().archive_write_new());
    if (!a)
        throw ProgramError(QStringLiteral("Недостаточно памяти для создания архива"));
    if (arc().archive_write_set_format_zip(a.get()) != ARCHIVE_OK
        || arc().archive_write_set_options(a.get(), "hdrcharset=UTF-8") != ARCHIVE_OK
        || arc().archive_write_open_fd(a.get(), tmp.handle()) != ARCHIVE_OK)
        failWrite(zipPath, a.get());
    return a;
}

// A read that failed at the first header found no zip archive at all; a later one
// found a damaged one (a bad checksum, a cut-off file).
[[noreturn]] void failRead(const QString& zipPath, archive* a, bool atStart = false)
{
    if (arc().archive_errno(a) == ENOMEM)
        throw ProgramError(QStringLiteral("Недостаточно памяти для чтения архива %1").arg(nativePath(zipPath)));
    if (atStart)
        throw ProgramError(QStringLiteral("Файл %1 не является zip-архивом или поврежден.\rВыберите другой архив")
                               .arg(nativePath(zipPath)));
    throw ProgramError(QStringLiteral("Архив %1 поврежден: его данные обрезаны или не сходятся с контрольной суммой.\r"
                                      "Выберите другой архив")
                           .arg(nativePath(zipPath)));
}

ReadArchive openForReading(const QString& zipPath)
{
    if (!QFileInfo(zipPath).isFile())
        throw ProgramError(QStringLiteral("Архив не найден: %1").arg(nativePath(zipPath)));
    ReadArchive a(arc().archive_read_new());
    if (!a)
        throw ProgramError(QStringLiteral("Недостаточно памяти для чтения архива"));
    arc().archive_read_support_format_zip(a.get());
    if (arc().archive_read_open_filename(a.get(), QFile::encodeName(zipPath).constData(), kChunk) != ARCHIVE_OK)
        failRead(zipPath, a.get(), true);
    return a;
}

// The next header; false at the end of the archive.
bool nextHeader(const QString& zipPath, archive* a, archive_entry*& e)
{
    const int r = arc().archive_read_next_header(a, &e);
    if (r == ARCHIVE_EOF)
        return false;
    // A warning means a name that could not be read as written: refused too.
    if (r != ARCHIVE_OK)
        failRead(zipPath, a, arc().archive_file_count(a) <= 1 && arc().archive_format(a) == 0);
    return true;
}

QString entryName(archive_entry* e)
{
    if (const char* u = arc().archive_entry_pathname_utf8(e))
        return QString::fromUtf8(u);
    if (const char* m = arc().archive_entry_pathname(e))
        return QFile::decodeName(m);
    return {};
}

// The steps of an entry's name below the destination, or a refusal. Backslashes
// count as separators too: archives made on Windows may carry them.
QStringList safeSteps(const QString& zipPath, const QString& rawName)
{
    QString name = rawName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool absolute = name.startsWith(QLatin1Char('/'))
        || (name.size() >= 2 && name.at(1) == QLatin1Char(':'));
    QStringList steps;
    bool bad = absolute || name.isEmpty() || name.contains(QChar(0));
    for (const QString& s : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (s == QLatin1String(".."))
            bad = true;
        else if (s != QLatin1String("."))
            steps << s;
    }
    if (bad || steps.isEmpty())
        throw ProgramError(QStringLiteral("Архив %1 содержит недопустимое имя файла: %2")
                               .arg(nativePath(zipPath), rawName));
    return steps;
}

enum class Kind { File, Folder };

// Sorts an entry into file or folder; anything else refuses the archive.
Kind entryKind(const QString& zipPath, archive_entry* e, const QString& name)
{
    const char* hard = arc().archive_entry_hardlink(e);
    const auto type = arc().archive_entry_filetype(e);
    if ((hard && *hard) || type == AE_IFLNK)
        throw ProgramError(QStringLiteral("Архив %1 содержит ссылку, такие архивы не распаковываются: %2")
                               .arg(nativePath(zipPath), name));
    if (type == AE_IFDIR)
        return Kind::Folder;
    if (type == AE_IFREG || type == 0)
        return Kind::File;
    throw ProgramError(QStringLiteral("Архив %1 содержит специальный файл, такие архивы не распаковываются: %2")
                           .arg(nativePath(zipPath), name));
}

struct Planned {
    QStringList steps;
    Kind kind;
};

// First pass: every name and type is checked and every byte is read (so a bad
// checksum or a cut-off archive is found before anything is written).
std::vector<Planned> checkArchive(const QString& zipPath)
{
    ReadArchive a = openForReading(zipPath);
    std::vector<Planned> plan;
    archive_entry* e = nullptr;
    while (nextHeader(zipPath, a.get(), e)) {
        const QString name = entryName(e);
        Planned p{safeSteps(zipPath, name), entryKind(zipPath, e, name)};
        const void* buf = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int r;
        while ((r = arc().archive_read_data_block(a.get(), &buf, &size, &offset)) == ARCHIVE_OK) {
        }
        if (r != ARCHIVE_EOF)
            failRead(zipPath, a.get());
        plan.push_back(std::move(p));
    }
    return plan;
}

// Makes the folders of a path below root; refuses to pass through a symbolic link
// standing inside root, which could lead the write elsewhere.
void makeFolders(const QString& root, const QStringList& folders)
{
    QString path = root;
    for (const QString& step : folders) {
        path += QLatin1Char('/') + step;
        const QFileInfo info(path);
        if (info.isSymLink())
            throw ProgramError(QStringLiteral("Папка %1 является ссылкой, распаковка в нее запрещена")
                                   .arg(nativePath(path)));
        if (info.exists() && !info.isDir())
            throw ProgramError(QStringLiteral("Не удалось создать папку %1: на ее месте стоит файл")
                                   .arg(nativePath(path)));
        if (!info.exists() && !QDir().mkdir(path))
            throw ProgramError(QStringLiteral("Не удалось создать папку %1").arg(nativePath(path)));
    }
}

void writeEntryFile(const QString& zipPath, archive* a, const QString& target)
{
    const QFileInfo info(target);
    if (info.isSymLink()) {
        // Replace the link itself, never the file it points to.
        if (!QFile::remove(target))
            throw ProgramError(QStringLiteral("Не удалось заменить файл %1").arg(nativePath(target)));
    } else if (info.isDir()) {
        throw ProgramError(QStringLiteral("Не удалось записать файл %1: на его месте стоит папка")
                               .arg(nativePath(target)));
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw ProgramError(QStringLiteral("Не удалось записать файл %1: %2").arg(nativePath(target), writeReason(errno)));
    const void* buf = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    qint64 written = 0;
    int r;
    // A bad checksum comes back as a warning: it is an error here.
    while ((r = arc().archive_read_data_block(a, &buf, &size, &offset)) == ARCHIVE_OK) {
        if (offset > written) { // a sparse gap
            if (!out.seek(offset))
                throw ProgramError(QStringLiteral("Не удалось записать файл %1").arg(nativePath(target)));
            written = offset;
        }
        if (out.write(static_cast<const char*>(buf), qint64(size)) != qint64(size))
            throw ProgramError(QStringLiteral("Не удалось записать файл %1: %2").arg(nativePath(target), writeReason(errno)));
        written += qint64(size);
    }
    if (r != ARCHIVE_EOF) {
        out.cancelWriting();
        failRead(zipPath, a);
    }
    if (out.size() < written && !out.resize(written))
        throw ProgramError(QStringLiteral("Не удалось записать файл %1").arg(nativePath(target)));
    if (!out.commit())
        throw ProgramError(QStringLiteral("Не удалось записать файл %1: %2").arg(nativePath(target), writeReason(errno)));
}

} // namespace

int createZip(const QString& zipPath, const QString& sourceFolder)
{
    const Utf8Names utf8;
    const QFileInfo zipInfo(zipPath);
    if (zipInfo.exists() || zipInfo.isSymLink())
        throw ProgramError(QStringLiteral("Архив %1 уже существует").arg(nativePath(zipPath)));
    const QFileInfo srcInfo(sourceFolder);
    if (!srcInfo.isDir())
        throw ProgramError(QStringLiteral("Папка не найдена: %1").arg(nativePath(sourceFolder)));
    if (!zipInfo.absoluteDir().exists())
        throw ProgramError(QStringLiteral("Папка не найдена: %1").arg(nativePath(zipInfo.absolutePath())));

    // The file list is taken before the archive is begun, so an archive placed
    // inside the folder never packs itself.
    const QDir src(srcInfo.absoluteFilePath());
    QStringList files;
    QDirIterator it(src.path(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << src.relativeFilePath(it.next());
    std::sort(files.begin(), files.end());

    QTemporaryFile tmp(zipInfo.absoluteFilePath() + QStringLiteral(".XXXXXX.part"));
    WriteArchive a = openZipWriter(zipPath, tmp);

    for (const QString& rel : files) {
        const QString full = src.filePath(rel);
        QFile in(full);
        if (!in.open(QIODevice::ReadOnly))
            throw ProgramError(QStringLiteral("Не удалось прочитать файл %1: нет доступа или файл занят").arg(nativePath(full)));
        const QFileInfo fi(full);
        Entry e(arc().archive_entry_new());
        arc().archive_entry_set_pathname_utf8(e.get(), rel.toUtf8().constData());
        arc().archive_entry_set_filetype(e.get(), AE_IFREG);
        arc().archive_entry_set_perm(e.get(), 0644);
        arc().archive_entry_set_size(e.get(), in.size());
        arc().archive_entry_set_mtime(e.get(), fi.lastModified().toSecsSinceEpoch(), 0);
        if (arc().archive_write_header(a.get(), e.get()) != ARCHIVE_OK)
            failWrite(zipPath, a.get());
        qint64 total = 0;
        QByteArray chunk;
        while (!(chunk = in.read(kChunk)).isEmpty()) {
            if (arc().archive_write_data(a.get(), chunk.constData(), size_t(chunk.size())) != chunk.size())
                failWrite(zipPath, a.get());
            total += chunk.size();
        }
        if (in.error() != QFileDevice::NoError || total != in.size())
            throw ProgramError(QStringLiteral("Не удалось прочитать файл %1 целиком").arg(nativePath(full)));
        if (arc().archive_write_finish_entry(a.get()) != ARCHIVE_OK)
            failWrite(zipPath, a.get());
    }
    if (arc().archive_write_close(a.get()) != ARCHIVE_OK)
        failWrite(zipPath, a.get());
    a.reset();

    if (!tmp.flush() || ::fsync(tmp.handle()) != 0)
        throw ProgramError(QStringLiteral("Не удалось записать архив %1").arg(nativePath(zipPath)));
    // QFile::rename never replaces an existing file, so an archive that appeared
    // meanwhile is kept and this one is dropped with the temporary file.
    if (!tmp.rename(zipInfo.absoluteFilePath()))
        throw ProgramError(QStringLiteral("Не удалось создать архив %1: %2").arg(nativePath(zipPath), writeReason(errno)));
    tmp.setAutoRemove(false);
    QFile::setPermissions(zipInfo.absoluteFilePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return int(files.size());
}

QStringList listZip(const QString& zipPath)
{
    const Utf8Names utf8;
    ReadArchive a = openForReading(zipPath);
    QStringList names;
    archive_entry* e = nullptr;
    while (nextHeader(zipPath, a.get(), e)) {
        names << entryName(e);
        if (arc().archive_read_data_skip(a.get()) != ARCHIVE_OK)
            failRead(zipPath, a.get());
    }
    return names;
}

int extractZip(const QString& zipPath, const QString& destFolder, bool flat)
{
    const Utf8Names utf8;
    const std::vector<Planned> plan = checkArchive(zipPath);

    if (!QDir().mkpath(destFolder))
        throw ProgramError(QStringLiteral("Не удалось создать папку %1").arg(nativePath(destFolder)));
    const QString root = QFileInfo(destFolder).absoluteFilePath();

    ReadArchive a = openForReading(zipPath);
    archive_entry* e = nullptr;
    int written = 0;
    for (const Planned& p : plan) {
        if (!nextHeader(zipPath, a.get(), e))
            failRead(zipPath, a.get()); // the archive changed under us
        if (p.kind == Kind::Folder) {
            if (!flat)
                makeFolders(root, p.steps);
            continue;
        }
        QStringList folders = p.steps;
        const QString fileName = folders.takeLast();
        if (flat)
            folders.clear();
        makeFolders(root, folders);
        QString target = root;
        for (const QString& s : folders)
            target += QLatin1Char('/') + s;
        writeEntryFile(zipPath, a.get(), target + QLatin1Char('/') + fileName);
        ++written;
    }
    return written;
}

void rewriteZip(const QString& zipPath, const std::function<QByteArray(const QString& name, QByteArray bytes)>& edit)
{
    const Utf8Names utf8;
    ReadArchive in = openForReading(zipPath);
    const QFileInfo zipInfo(zipPath);
    QTemporaryFile tmp(zipInfo.absoluteFilePath() + QStringLiteral(".XXXXXX.part"));
    WriteArchive out = openZipWriter(zipPath, tmp);

    archive_entry* e = nullptr;
    while (nextHeader(zipPath, in.get(), e)) {
        const QString name = entryName(e);
        safeSteps(zipPath, name);
        QByteArray bytes;
        if (entryKind(zipPath, e, name) == Kind::File) {
            const void* buf = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            int r;
            // A bad checksum comes back as a warning: it is an error here.
            while ((r = arc().archive_read_data_block(in.get(), &buf, &size, &offset)) == ARCHIVE_OK) {
                if (offset > bytes.size()) // a sparse gap
                    bytes.append(QByteArray(qsizetype(offset) - bytes.size(), '\0'));
                bytes.append(static_cast<const char*>(buf), qsizetype(size));
            }
            if (r != ARCHIVE_EOF)
                failRead(zipPath, in.get());
            bytes = edit(name, std::move(bytes));
            arc().archive_entry_set_size(e, bytes.size());
        }
        // The entry read is written as it came (its name, type, time), with its new size.
        if (arc().archive_write_header(out.get(), e) != ARCHIVE_OK)
            failWrite(zipPath, out.get());
        if (!bytes.isEmpty()
            && arc().archive_write_data(out.get(), bytes.constData(), size_t(bytes.size())) != bytes.size())
            failWrite(zipPath, out.get());
        if (arc().archive_write_finish_entry(out.get()) != ARCHIVE_OK)
            failWrite(zipPath, out.get());
    }
    if (arc().archive_write_close(out.get()) != ARCHIVE_OK)
        failWrite(zipPath, out.get());
    out.reset();
    in.reset();
    if (!tmp.flush())
        throw ProgramError(QStringLiteral("Не удалось записать архив %1: %2").arg(nativePath(zipPath), writeReason(errno)));
    tmp.setPermissions(QFile::permissions(zipPath));
    // rename(2) puts the new archive in the old one's place in one step.
    if (::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(zipInfo.absoluteFilePath()).constData()) != 0)
        throw ProgramError(QStringLiteral("Не удалось записать архив %1: %2").arg(nativePath(zipPath), writeReason(errno)));
    tmp.setAutoRemove(false);
}

namespace {

QString lastStep(const QString& rawName)
{
    QString name = rawName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList steps = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return steps.isEmpty() ? QString() : steps.last();
}

QString megabytes(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

[[noreturn]] void noSpace(const QString& zipPath, const QString& target, qint64 size)
{
    throw ProgramError(QStringLiteral("Недостаточно места на диске, чтобы распаковать архив %1: нужно %2 МБ в папке %3.\r"
                                      "Освободите место на диске и повторите действие")
                           .arg(nativePath(zipPath), megabytes(size), nativePath(QFileInfo(target).absolutePath())));
}

[[noreturn]] void tooLarge(const QString& zipPath, const QString& fileName, qint64 maxBytes)
{
    throw ProgramError(QStringLiteral("Файл %1 в архиве %2 больше %3 МБ: это не архив программы или он поврежден")
                           .arg(fileName, nativePath(zipPath), megabytes(maxBytes)));
}

} // namespace

bool extractOneFile(const QString& zipPath, const QString& fileName, const QString& targetFile, qint64 maxBytes,
                    const ExtractProgress& progress)
{
    const Utf8Names utf8;
    ReadArchive a = openForReading(zipPath);
    const QFileInfo targetInfo(targetFile);
    if (targetInfo.exists() || targetInfo.isSymLink())
        throw ProgramError(QStringLiteral("Файл уже существует: %1").arg(nativePath(targetFile)));
    if (!QDir().mkpath(targetInfo.absolutePath()))
        throw ProgramError(QStringLiteral("Не удалось создать папку %1").arg(nativePath(targetInfo.absolutePath())));
    const auto report = [&](qint64 done, qint64 total) {
        if (progress && !progress(done, total))
            throw ProgramError(QStringLiteral("Распаковка архива %1 прервана").arg(nativePath(zipPath)));
    };

    bool found = false;
    qint64 entries = 0;
    archive_entry* e = nullptr;
    while (nextHeader(zipPath, a.get(), e)) {
        // Many entries take long to pass over too.
        if (++entries % 1000 == 0)
            report(0, 0);
        const QString name = entryName(e);
        // An archive of ours holds plain names only: one that tries to reach outside
        // or holds links is no backup, whichever entry is wanted.
        safeSteps(zipPath, name);
        const Kind kind = entryKind(zipPath, e, name);
        if (kind == Kind::Folder || lastStep(name).compare(fileName, Qt::CaseInsensitive) != 0) {
            // Passed over unread: nothing but the one file is ever decompressed.
            if (arc().archive_read_data_skip(a.get()) != ARCHIVE_OK)
                failRead(zipPath, a.get());
            continue;
        }
        if (found) {
            QFile::remove(targetFile);
            throw ProgramError(QStringLiteral("В архиве %1 несколько файлов %2: неясно, какой из них восстанавливать")
                                   .arg(nativePath(zipPath), fileName));
        }
        found = true;
        const qint64 declared = arc().archive_entry_size_is_set(e) ? qint64(arc().archive_entry_size(e)) : -1;
        if (declared > maxBytes)
            tooLarge(zipPath, fileName, maxBytes);
        const QStorageInfo disk(targetInfo.absolutePath());
        const qint64 room = disk.isValid() ? disk.bytesAvailable() : -1;
        if (declared >= 0 && room >= 0 && declared > room)
            noSpace(zipPath, targetFile, declared);

        // Written in place, not synced: the file is a scratch copy for the one reading
        // that follows (whatever reaches a database from it is synced there), and a
        // sync of a large file holds the window still for a long moment. Removed
        // whenever the unpacking fails.
        QFile out(targetFile);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw ProgramError(QStringLiteral("Не удалось записать файл %1: %2").arg(nativePath(targetFile), writeReason(errno)));
        struct RemoveUnlessDone {
            QFile& out;
            bool done = false;
            ~RemoveUnlessDone()
            {
                if (!done)
                    out.remove();
            }
        } removeUnlessDone{out};
        const void* buf = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        qint64 written = 0;
        int r;
        report(0, declared);
        // A bad checksum comes back as a warning: it is an error here. The bytes are
        // counted as they come, whatever size the header declared.
        while ((r = arc().archive_read_data_block(a.get(), &buf, &size, &offset)) == ARCHIVE_OK) {
            const qint64 end = qint64(offset) + qint64(size);
            if (end > maxBytes)
                tooLarge(zipPath, fileName, maxBytes);
            if (room >= 0 && end > room)
                noSpace(zipPath, targetFile, end);
            if (offset > written) { // a sparse gap
                if (!out.seek(offset))
                    throw ProgramError(QStringLiteral("Не удалось записать файл %1: %2").arg(nativePath(targetFile), writeReason(errno)));
                written = offset;
            }
            if (out.write(static_cast<const char*>(buf), qint64(size)) != qint64(size))
                throw ProgramError(QStringLiteral("Не удалось записать файл %1: %2").arg(nativePath(targetFile), writeReason(errno)));
            written += qint64(size);
            report(written, declared);
        }
        if (r != ARCHIVE_EOF)
            failRead(zipPath, a.get());
        if (out.size() < written && !out.resize(written))
            throw ProgramError(QStringLiteral("Не удалось записать файл %1: %2").arg(nativePath(targetFile), writeReason(errno)));
        if (!out.flush())
            throw ProgramError(QStringLiteral("Не удалось записать файл %1: %2").arg(nativePath(targetFile), writeReason(errno)));
        out.close();
        removeUnlessDone.done = true;
    }
    return found;
}

} // namespace kv

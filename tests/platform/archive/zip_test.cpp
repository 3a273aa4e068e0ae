#include "platform/archive/zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <set>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// Every file below a folder, relative, sorted.
std::set<QString> filesUnder(const QString& folder)
{
    std::set<QString> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.insert(QDir(folder).relativeFilePath(it.next()));
    return out;
}

QByteArray pseudoRandom(int n, unsigned seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        b[i] = char(seed >> 16);
    }
    return b;
}

// An archive written directly with libarchive, names exactly as given, so the
// extraction checks can be fed what a hostile archive would hold.
struct Crafted {
    QByteArray name;
    enum Type { File, Folder, SymLink } type = File;
    QByteArray content;
    QByteArray linkTarget;
};

void craftZip(const QString& path, const std::vector<Crafted>& entries)
{
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const Crafted& c : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, c.name.constData());
        archive_entry_set_perm(e, 0644);
        if (c.type == Crafted::Folder) {
            archive_entry_set_filetype(e, AE_IFDIR);
        } else if (c.type == Crafted::SymLink) {
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, c.linkTarget.constData());
        } else {
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_size(e, c.content.size());
        }
        ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK) << c.name.constData();
        if (c.type == Crafted::File)
            archive_write_data(a, c.content.constData(), size_t(c.content.size()));
        archive_entry_free(e);
    }
    ASSERT_EQ(archive_write_close(a), ARCHIVE_OK);
    archive_write_free(a);
}

// Sets the Unix file type of the first central-directory entry (bytes 38..41 hold
// the external attributes, the upper half of which is the Unix mode).
void setUnixMode(const QString& path, quint16 mode)
{
    QByteArray z = readFile(path);
    const int cd = z.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GE(cd, 0);
    z[cd + 5] = 3; // made by Unix
    z[cd + 40] = char(mode & 0xff);
    z[cd + 41] = char(mode >> 8);
    writeFile(path, z);
}

class ZipTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString path(const QString& rel) const { return tmp.filePath(rel); }

    // The backup folder as the database copy leaves it, with Cyrillic names.
    void makeSource()
    {
        writeFile(path("src/main.db"), pseudoRandom(300 * 1024, 1));
        writeFile(path("src/Отчёт об энергоаудите.txt"), QString("Здание №1").toUtf8());
        writeFile(path("src/пусто.px"), QByteArray());
        writeFile(path("src/Папка/вложенная/данные.db"), pseudoRandom(1000, 2));
        writeFile(path("src/.скрытый"), "h");
    }
    const std::set<QString> sourceFiles{"main.db", "Отчёт об энергоаудите.txt", "пусто.px",
                                        "Папка/вложенная/данные.db", ".скрытый"};
};

TEST_F(ZipTest, RoundTripKeepsNamesAndBytes)
{
    makeSource();
    const QString zip = path("arc5.3.2024.9.7.3.zip");
    EXPECT_EQ(kv::createZip(zip, path("src")), 5);

    const QStringList names = kv::listZip(zip);
    EXPECT_EQ(std::set<QString>(names.begin(), names.end()), sourceFiles);

    // With folders.
    EXPECT_EQ(kv::extractZip(zip, path("out")), 5);
    EXPECT_EQ(filesUnder(path("out")), sourceFiles);
    for (const QString& f : sourceFiles)
        EXPECT_EQ(readFile(path("out/" + f)), readFile(path("src/" + f))) << f.toStdString();

    // Flat, as the backup restore unpacks.
    EXPECT_EQ(kv::extractZip(zip, path("flat"), true), 5);
    EXPECT_EQ(filesUnder(path("flat")),
              (std::set<QString>{"main.db", "Отчёт об энергоаудите.txt", "пусто.px", "данные.db", ".скрытый"}));
    EXPECT_EQ(readFile(path("flat/данные.db")), readFile(path("src/Папка/вложенная/данные.db")));

    // No temporary file is left beside the archive.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"arc5.3.2024.9.7.3.zip"});
}

// A rewrite stores what the edit gives for each file, keeps every other entry's bytes,
// the names and their order, and leaves no temporary file; a damaged archive is
// refused and left as it was.
TEST_F(ZipTest, RewriteChangesOnlyWhatTheEditGives)
{
    makeSource();
    const QString zip = path("book.zip");
    kv::createZip(zip, path("src"));
    const QStringList names = kv::listZip(zip);
    QStringList seen;
    kv::rewriteZip(zip, [&seen](const QString& name, QByteArray bytes) {
        seen << name;
        return name == QStringLiteral("Отчёт об энергоаудите.txt") ? QString("Здание №2, корпус 1").toUtf8() : bytes;
    });
    EXPECT_EQ(seen, names);
    EXPECT_EQ(kv::listZip(zip), names);
    EXPECT_EQ(kv::extractZip(zip, path("out")), 5);
    EXPECT_EQ(readFile(path("out/Отчёт об энергоаудите.txt")), QString("Здание №2, корпус 1").toUtf8());
    for (const QString& f : sourceFiles) {
        if (f != QStringLiteral("Отчёт об энергоаудите.txt")) {
            EXPECT_EQ(readFile(path("out/" + f)), readFile(path("src/" + f))) << f.toStdString();
        }
    }
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"book.zip"});

    QByteArray cut = readFile(zip);
    cut.truncate(cut.size() / 2);
    writeFile(zip, cut);
    EXPECT_THROW(kv::rewriteZip(zip, [](const QString&, QByteArray bytes) { return bytes; }), ProgramError);
    EXPECT_EQ(readFile(zip), cut);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"book.zip"});
}

TEST_F(ZipTest, NamesAreMarkedAsUtf8ForOtherArchivers)
{
    writeFile(path("src/Отчёт.txt"), "x");
    const QString zip = path("a.zip");
    kv::createZip(zip, path("src"));
    const QByteArray z = readFile(zip);
    ASSERT_TRUE(z.startsWith(QByteArray("PK\x03\x04", 4)));
    const int flags = quint8(z[6]) | (quint8(z[7]) << 8);
    EXPECT_TRUE(flags & 0x800) << "general purpose flag bit 11 (UTF-8 names)";
    EXPECT_TRUE(z.contains(QString("Отчёт.txt").toUtf8()));
}

TEST_F(ZipTest, EmptyFolderGivesEmptyArchive)
{
    QDir().mkpath(path("src"));
    const QString zip = path("e.zip");
    EXPECT_EQ(kv::createZip(zip, path("src")), 0);
    EXPECT_TRUE(kv::listZip(zip).isEmpty());
    EXPECT_EQ(kv::extractZip(zip, path("out")), 0);
    EXPECT_TRUE(QFileInfo(path("out")).isDir());
}

TEST_F(ZipTest, ExistingArchiveIsNeverTouched)
{
    makeSource();
    const QString zip = path("arc.zip");
    writeFile(zip, "an older archive");
    EXPECT_THROW(kv::createZip(zip, path("src")), ProgramError);
    EXPECT_EQ(readFile(zip), "an older archive");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"arc.zip"});

    // The same name made twice: the second refuses.
    const QString again = path("again.zip");
    kv::createZip(again, path("src"));
    const QByteArray first = readFile(again);
    try {
        kv::createZip(again, path("src"));
        FAIL() << "a second archive of the same name was accepted";
    } catch (const ProgramError& e) {
        EXPECT_TRUE(e.message().contains("уже существует")) << e.what();
    }
    EXPECT_EQ(readFile(again), first);
}

TEST_F(ZipTest, ArchiveInsideItsOwnFolderDoesNotPackItself)
{
    writeFile(path("src/a.txt"), "a");
    EXPECT_EQ(kv::createZip(path("src/self.zip"), path("src")), 1);
    EXPECT_EQ(kv::listZip(path("src/self.zip")), QStringList{"a.txt"});
}

TEST_F(ZipTest, MissingFoldersAreReported)
{
    EXPECT_THROW(kv::createZip(path("a.zip"), path("no-such-folder")), ProgramError);
    writeFile(path("src/a.txt"), "a");
    EXPECT_THROW(kv::createZip(path("no-such-folder/a.zip"), path("src")), ProgramError);
    EXPECT_FALSE(QFileInfo::exists(path("a.zip")));
    EXPECT_THROW(kv::listZip(path("missing.zip")), ProgramError);
    EXPECT_THROW(kv::extractZip(path("missing.zip"), path("out")), ProgramError);
}

TEST_F(ZipTest, ExtractionReplacesExistingFiles)
{
    writeFile(path("src/main.db"), "new rows");
    writeFile(path("src/sub/fo2.db"), "new fo2");
    kv::createZip(path("b.zip"), path("src"));
    writeFile(path("out/main.db"), "old rows, longer than the new ones");
    writeFile(path("out/sub/fo2.db"), "old");
    writeFile(path("out/other.db"), "kept");
    EXPECT_EQ(kv::extractZip(path("b.zip"), path("out")), 2);
    EXPECT_EQ(readFile(path("out/main.db")), "new rows");
    EXPECT_EQ(readFile(path("out/sub/fo2.db")), "new fo2");
    EXPECT_EQ(readFile(path("out/other.db")), "kept");
}

struct HostileCase {
    const char* what;
    std::vector<Crafted> entries;
    quint16 patchMode = 0; // Unix mode given to the first entry afterwards
};

TEST_F(ZipTest, HostileArchivesAreRefusedWholeAndWriteNothing)
{
    const Crafted good{"good.txt", Crafted::File, "good", {}};
    const std::vector<HostileCase> cases = {
        {"parent step", {good, {"../evil.txt", Crafted::File, "evil", {}}}},
        {"parent step deeper", {good, {"sub/../../evil.txt", Crafted::File, "evil", {}}}},
        {"backslash parent step", {good, {"..\\evil.txt", Crafted::File, "evil", {}}}},
        {"absolute path", {good, {QFile::encodeName(QDir::tempPath()) + "/kv-evil-abs.txt", Crafted::File, "evil", {}}}},
        {"drive path", {good, {"C:/evil.txt", Crafted::File, "evil", {}}}},
        {"symbolic link out", {good, {"link", Crafted::SymLink, {}, "../"}, {"link/evil.txt", Crafted::File, "evil", {}}}},
        {"symbolic link absolute", {good, {"etc", Crafted::SymLink, {}, "/etc"}}},
        {"character device", {{"dev", Crafted::File, "", {}}, good}, 0020644},
        {"block device", {{"sda", Crafted::File, "", {}}, good}, 0060644},
        {"socket", {{"sock", Crafted::File, "", {}}, good}, 0140644},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir box;
        const QString zip = box.filePath("hostile.zip");
        craftZip(zip, c.entries);
        if (c.patchMode)
            setUnixMode(zip, c.patchMode);
        // The crafted names are really in the archive.
        EXPECT_EQ(kv::listZip(zip).size(), qsizetype(c.entries.size()));
        const QString dest = box.filePath("a/b/dest");
        for (bool flat : {false, true}) {
            EXPECT_THROW(kv::extractZip(zip, dest, flat), ProgramError);
            EXPECT_TRUE(filesUnder(box.filePath("a")).empty());
            EXPECT_FALSE(QFileInfo::exists(box.filePath("a/b/evil.txt")));
            EXPECT_FALSE(QFileInfo::exists(box.filePath("a/evil.txt")));
        }
        EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + "/kv-evil-abs.txt"));
    }
}

TEST_F(ZipTest, LinksAlreadyInTheDestinationAreNotFollowed)
{
    writeFile(path("outside/secret.txt"), "secret");
    QDir().mkpath(path("dest"));
    ASSERT_TRUE(QFile::link(path("outside/secret.txt"), path("dest/main.db")));
    ASSERT_TRUE(QFile::link(path("outside"), path("dest/sub")));

    craftZip(path("c.zip"), {{"main.db", Crafted::File, "restored", {}}});
    EXPECT_EQ(kv::extractZip(path("c.zip"), path("dest")), 1);
    EXPECT_EQ(readFile(path("outside/secret.txt")), "secret");
    EXPECT_FALSE(QFileInfo(path("dest/main.db")).isSymLink());
    EXPECT_EQ(readFile(path("dest/main.db")), "restored");

    craftZip(path("d.zip"), {{"sub/secret.txt", Crafted::File, "evil", {}}});
    EXPECT_THROW(kv::extractZip(path("d.zip"), path("dest")), ProgramError);
    EXPECT_EQ(readFile(path("outside/secret.txt")), "secret");
}

TEST_F(ZipTest, CorruptArchivesAreErrors)
{
    writeFile(path("src/main.db"), pseudoRandom(200 * 1024, 3));
    writeFile(path("src/fo2.db"), pseudoRandom(50 * 1024, 4));
    kv::createZip(path("good.zip"), path("src"));
    const QByteArray good = readFile(path("good.zip"));

    QByteArray flipped = good;
    flipped[good.size() / 3] = char(flipped[good.size() / 3] ^ 0x55); // inside the first file's data

    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"not an archive", "this is not a zip file at all"},
        {"empty file", QByteArray()},
        {"cut in half", good.left(good.size() / 2)},
        {"damaged data", flipped},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        QTemporaryDir box;
        writeFile(box.filePath("bad.zip"), bytes);
        EXPECT_THROW(kv::extractZip(box.filePath("bad.zip"), box.filePath("out")), ProgramError);
        EXPECT_TRUE(filesUnder(box.filePath("out")).empty());
    }
    for (const auto& [what, bytes] : {cases[0], cases[1]}) {
        SCOPED_TRACE(what);
        writeFile(path("bad.zip"), bytes);
        EXPECT_THROW(kv::listZip(path("bad.zip")), ProgramError);
    }
}

TEST_F(ZipTest, DamagedArchivesAreSaidInRussianAsNotAnArchiveOrDamaged)
{
    writeFile(path("src/zbq.sqlite"), pseudoRandom(200 * 1024, 3));
    kv::createZip(path("good.zip"), path("src"));
    const QByteArray good = readFile(path("good.zip"));
    QByteArray flipped = good;
    flipped[good.size() / 3] = char(flipped[good.size() / 3] ^ 0x55);

    const QString notZip = " не является zip-архивом или поврежден.\rВыберите другой архив";
    const QString damaged = " поврежден: его данные обрезаны или не сходятся с контрольной суммой.\rВыберите другой архив";
    struct Case {
        const char* what;
        QByteArray bytes;
        QString tail; // after "<Файл|Архив> <path>"
    };
    const Case cases[] = {
        {"not an archive", "this is not a zip file at all", notZip},
        {"cut in half", good.left(good.size() / 2), damaged},
        {"bad checksum", flipped, damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir box;
        const QString zip = box.filePath("bad.zip");
        writeFile(zip, c.bytes);
        const QString head = (c.tail == notZip ? "Файл " : "Архив ") + QDir::toNativeSeparators(zip);
        for (const auto& run : std::vector<std::function<void()>>{
                 [&] { kv::extractZip(zip, box.filePath("out")); },
                 [&] { kv::extractOneFile(zip, "zbq.sqlite", box.filePath("one.sqlite"), 1 << 30); }}) {
            try {
                run();
                ADD_FAILURE() << "accepted";
            } catch (const ProgramError& e) {
                EXPECT_EQ(e.message(), head + c.tail);
            }
        }
        EXPECT_FALSE(QFileInfo::exists(box.filePath("one.sqlite")));
    }
}

TEST_F(ZipTest, OneFileIsUnpackedOnceAndNothingElse)
{
    std::vector<Crafted> entries;
    entries.push_back({"Папка", Crafted::Folder, {}, {}});
    for (int i = 0; i < 3000; ++i)
        entries.push_back({QByteArray("Папка/f") + QByteArray::number(i), Crafted::File, "x", {}});
    const QByteArray db = pseudoRandom(300 * 1024, 7);
    entries.push_back({"ZBQ.sqlite", Crafted::File, db, {}});
    craftZip(path("many.zip"), entries);

    std::vector<std::pair<qint64, qint64>> told;
    ASSERT_TRUE(kv::extractOneFile(path("many.zip"), "zbq.sqlite", path("out/zbq.sqlite"), 1 << 30,
                                   [&](qint64 done, qint64 total) {
                                       told.emplace_back(done, total);
                                       return true;
                                   }));
    EXPECT_EQ(filesUnder(path("out")), std::set<QString>{"zbq.sqlite"});
    EXPECT_EQ(readFile(path("out/zbq.sqlite")), db);
    // Told while passing over the other entries, then byte by byte up to the whole.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), std::make_pair(qint64(0), qint64(0)));
    EXPECT_EQ(told.back(), std::make_pair(qint64(db.size()), qint64(db.size())));

    // Absent, twice, stopped by the user, larger than the bound: nothing is left.
    craftZip(path("twice.zip"), {{"zbq.sqlite", Crafted::File, "a", {}}, {"DB/zbq.sqlite", Crafted::File, "b", {}}});
    EXPECT_FALSE(kv::extractOneFile(path("many.zip"), "other.sqlite", path("out2/x"), 1 << 30));
    EXPECT_TRUE(kv::extractOneFile(path("many.zip"), "zbq.sqlite", path("out3/zbq.sqlite"), db.size()));
    const struct {
        const char* what;
        std::function<void()> run;
        const char* says;
    } refusals[] = {
        {"twice", [&] { kv::extractOneFile(path("twice.zip"), "zbq.sqlite", path("out2/x"), 1 << 30); }, "несколько файлов zbq.sqlite"},
        {"stopped", [&] { kv::extractOneFile(path("many.zip"), "zbq.sqlite", path("out2/x"), 1 << 30, [](qint64, qint64) { return false; }); }, "прервана"},
        {"too large", [&] { kv::extractOneFile(path("many.zip"), "zbq.sqlite", path("out2/x"), db.size() - 1); }, "больше 1 МБ"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        try {
            r.run();
            ADD_FAILURE() << "accepted";
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(r.says))) << e.message().toStdString();
        }
        EXPECT_TRUE(filesUnder(path("out2")).empty());
    }
}

} // namespace

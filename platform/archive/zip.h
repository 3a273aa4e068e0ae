#pragma once
// Zip archives of a folder, made and unpacked in-process (libarchive).
//
// Every failure throws ProgramError with a Russian message; a function that returns
// has done all of its work. Entry names are UTF-8 with forward slashes.
#include "platform/text/program_error.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

// Writes every file under sourceFolder (recursively, names relative to it) into a
// new zip archive zipPath and returns the number of files stored. An existing
// zipPath is refused, never merged into or replaced. The archive is written under a
// temporary name beside zipPath and takes its name only when complete, so a failure
// leaves no partial archive behind. Symbolic links in the folder are not followed.
int createZip(const QString& zipPath, const QString& sourceFolder);

// The names of the entries of zipPath in archive order (folders end with "/").
QStringList listZip(const QString& zipPath);

// Unpacks zipPath into destFolder (made when missing) and returns the number of
// files written. Existing files of the same name are replaced. With flat, the
// folders inside the archive are dropped and every file lands directly in
// destFolder (a later file of the same name replaces an earlier one).
//
// The whole archive is checked before anything is written: an absolute name, a
// drive name, a ".." step, a link of any kind or a device, pipe or socket entry
// refuses the archive. A file is never written through a symbolic link that
// already stands in destFolder.
int extractZip(const QString& zipPath, const QString& destFolder, bool flat = false);

// Told how far an unpacking has come: bytes written of the declared total (0 when
// unknown; both 0 while entries are passed over). Returning false stops the work.
using ExtractProgress = std::function<bool(qint64 done, qint64 total)>;

// Unpacks the one file entry whose last name step is fileName (letter case ignored)
// into targetFile, which must not exist (its folder is made when missing); it is
// written whole or not at all. Every
// other entry is passed over without being decompressed. Refused: no such entry,
// more than one, a link or special entry of that name, an entry larger than maxBytes
// (declared in its header or as its bytes come) or than the free space of the
// target's disk, a damaged archive (bad checksum, cut off), an archive with an
// unsafe name or a link anywhere (as extractZip refuses them). Returns false, having
// written nothing, when the archive holds no such file.
// Rewrites the zip archive zipPath in place: each file entry's bytes are passed to
// `edit` with the entry's name, and what it returns is stored instead (the bytes as
// given, for an entry left alone). Names, order, times and folders stay. The new
// archive is written beside zipPath and takes its place only when complete, with
// zipPath's permissions: a failure leaves zipPath as it was. Refused as extractZip
// refuses: a damaged archive, an unsafe name, a link or a special entry.
void rewriteZip(const QString& zipPath, const std::function<QByteArray(const QString& name, QByteArray bytes)>& edit);

bool extractOneFile(const QString& zipPath, const QString& fileName, const QString& targetFile, qint64 maxBytes,
                    const ExtractProgress& progress = {});

} // namespace kv

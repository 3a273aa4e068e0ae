#pragma once
// The documents the program hands to the desktop: a report it wrote, the hot-water
// comparison sheet, the user manual. One place says what was written where and
// what could not be opened.
#include <QString>

enum class DocumentKind { Report, Sheet, Manual };

// Names the file and its folder on the main window's status line, then opens it
// with the desktop's default program. Where the desktop has no program for it, a
// message names the file (a written file stays written). False then.
bool openDocument(const QString& path, DocumentKind kind);

// The status line's text for a document (also what tests expect to read there).
QString documentNote(const QString& path, DocumentKind kind);

#pragma once
// Building the shipped database from the seed files (data/seed/<table>.csv).
//
// A seed file is UTF-8 CSV after RFC 4180: comma separator, double-quoted cells
// where needed ("" inside quotes is one quote), CR LF or LF line ends. The first line
// names the table's fields (as in the schema, case-insensitive; any subset in any
// order). Numbers use the decimal point and no group separator ("1,000" is refused).
// An empty unquoted cell is null; a quoted empty cell ("") is an empty text. A memo
// cell "@file:<path>" holds the bytes of that file, the path relative to the seed
// folder and inside it.
// A table without a seed file is created empty.
#include "platform/db/db.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace kv::seed {

struct CsvCell {
    QString text;
    bool quoted = false;
    bool isNull() const { return !quoted && text.isEmpty(); }
};

struct CsvData {
    QStringList header;
    std::vector<std::vector<CsvCell>> rows;
    std::vector<int> lineOfRow; // line number (1-based) where each row starts
};

// Parses a whole file; throws ProgramError naming the file and line on a format error.
CsvData parseCsv(const QByteArray& utf8, const QString& fileName);

// The definition a table gets in the database: the schema's, or, for a table declared
// without fields, columns from its seed header (Number when every value of the
// column is a number, Text otherwise).
kv::TableDef storedDefinition(const kv::TableDef& declared, const CsvData* seed);

// Creates the table `declared` in `db` and loads the seed file `utf8` (named
// `fileName` in a refusal) into it; a seed without memo files.
void loadTable(kv::Database& db, const kv::TableDef& declared, const QByteArray& utf8, const QString& fileName);

// Creates outputPath with every table of the data module and loads the seed files.
// The database is written beside the target and moved into place only when complete.
// Throws ProgramError with a message naming the file, line and column at fault.
void buildDatabase(const QString& seedDir, const QString& outputPath);

} // namespace kv::seed

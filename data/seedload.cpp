#include "data/seedload.h"

#include "data/dm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <cmath>
#include <map>
#include <memory>

namespace kv::seed {

namespace {

constexpr int kTextSizeOfUndeclared = 255;

[[noreturn]] void fail(const QString& message) { throw ProgramError(message); }

QString where(const QString& file, int line) { return QStringLiteral("%1, строка %2").arg(file).arg(line); }

bool parseNumber(const QString& s, double& out)
{
    // The C locale would read "1,000" as a thousand; a comma in a seed number is a
    // decimal comma written by mistake and must be refused, never misread.
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    const double v = locale.toDouble(s.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

int codePoints(const QString& s) { return static_cast<int>(s.toUcs4().size()); }

// A path given in a memo cell, resolved inside the seed folder; anything leaving it
// (absolute paths, "..", links pointing out) is refused.
QByteArray readReferencedFile(const QDir& seedDir, const QString& relative, const QString& at)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(QLatin1Char('\\')))
        fail(QStringLiteral("%1: недопустимая ссылка на файл '%2'").arg(at, relative));
    const QString root = QFileInfo(seedDir.absolutePath()).canonicalFilePath();
    const QFileInfo info(seedDir.absoluteFilePath(relative));
    const QString target = info.canonicalFilePath();
    if (target.isEmpty() || !info.isFile())
        fail(QStringLiteral("%1: файл '%2' не найден").arg(at, relative));
    if (!target.startsWith(root + QLatin1Char('/')))
        fail(QStringLiteral("%1: файл '%2' лежит вне папки исходных данных").arg(at, relative));
    QFile f(target);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1: файл '%2' не читается").arg(at, relative));
    return f.readAll();
}

QVariant cellValue(const FieldDef& field, const CsvCell& cell, const QDir& seedDir, const QString& at)
{
    if (cell.isNull())
        return QVariant();
    const QString& s = cell.text;
    switch (field.type) {
    case FieldType::SmallInt: {
        bool ok = false;
        const int v = s.trimmed().toInt(&ok);
        if (!ok)
            fail(QStringLiteral("%1, поле %2: '%3' не является целым числом").arg(at, field.name, s));
        if (v < kSmallIntMin || v > kSmallIntMax)
            fail(QStringLiteral("%1, поле %2: %3 вне диапазона короткого целого").arg(at, field.name, s));
        return v;
    }
    case FieldType::Number: {
        double v = 0;
        if (!parseNumber(s, v))
            fail(QStringLiteral("%1, поле %2: '%3' не является числом (десятичный разделитель - точка)")
                     .arg(at, field.name, s));
        return v;
    }
    case FieldType::Text:
        if (codePoints(s) > field.size)
            fail(QStringLiteral("%1, поле %2: текст длиннее %3 символов").arg(at, field.name).arg(field.size));
        return s;
    case FieldType::Memo:
        if (s.startsWith(QLatin1String("@file:")))
            return readReferencedFile(seedDir, s.mid(6), at);
        return s.toUtf8();
    }
    return QVariant();
}

QString quoted(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

void loadRows(Database& db, const TableDef& def, const CsvData& csv, const QString& fileName, const QDir& seedDir)
{
    // Header -> stored field.
    std::vector<const FieldDef*> columns;
    for (const QString& name : csv.header) {
        const FieldDef* match = nullptr;
        for (const auto& f : def.fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                match = &f;
        if (!match)
            fail(QStringLiteral("%1: столбец '%2' не является полем таблицы %3").arg(fileName, name, def.name));
        for (const FieldDef* c : columns)
            if (c == match)
                fail(QStringLiteral("%1: столбец '%2' повторяется").arg(fileName, name));
        columns.push_back(match);
    }
    if (columns.empty() || csv.rows.empty())
        return;

    QStringList names, marks;
    for (const FieldDef* c : columns) {
        names << quoted(c->name);
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoted(def.name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    for (std::size_t r = 0; r < csv.rows.size(); ++r) {
        const auto& row = csv.rows[r];
        const QString at = where(fileName, csv.lineOfRow[r]);
        QVariantList params;
        params.reserve(static_cast<qsizetype>(columns.size()));
        for (std::size_t c = 0; c < columns.size(); ++c)
            params << cellValue(*columns[c], row[c], seedDir, at);
        try {
            db.exec(sql, params);
        } catch (const ProgramError& e) {
            fail(QStringLiteral("%1: %2").arg(at, e.message()));
        }
    }
}

} // namespace

CsvData parseCsv(const QByteArray& utf8, const QString& fileName)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(utf8);
    if (decoder.hasError())
        fail(QStringLiteral("%1: файл не в кодировке UTF-8").arg(fileName));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    std::vector<std::vector<CsvCell>> records;
    std::vector<int> lines;
    std::vector<CsvCell> record;
    CsvCell cell;
    bool inQuotes = false;
    bool closedQuote = false; // the current cell's quotes have closed
    bool recordStarted = false;
    int line = 1;
    int recordLine = 1;

    auto endCell = [&] {
        record.push_back(cell);
        cell = CsvCell{};
        closedQuote = false;
    };
    auto endRecord = [&] {
        endCell();
        records.push_back(std::move(record));
        lines.push_back(recordLine);
        record.clear();
        recordStarted = false;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (!recordStarted) {
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) { // blank line
                if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                    ++i;
                ++line;
                continue;
            }
            recordStarted = true;
            recordLine = line;
        }
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    cell.text += QLatin1Char('"');
                    ++i;
                } else {
                    inQuotes = false;
                    closedQuote = true;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                cell.text += c;
            }
            continue;
        }
        if (c == QLatin1Char(',')) {
            endCell();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endRecord();
            ++line;
        } else if (closedQuote) {
            fail(QStringLiteral("%1: текст после закрывающей кавычки").arg(where(fileName, line)));
        } else if (c == QLatin1Char('"')) {
            if (!cell.text.isEmpty())
                fail(QStringLiteral("%1: кавычка внутри незаключённой в кавычки ячейки").arg(where(fileName, line)));
            inQuotes = true;
            cell.quoted = true;
        } else {
            cell.text += c;
        }
    }
    if (inQuotes)
        fail(QStringLiteral("%1: незакрытая кавычка").arg(where(fileName, recordLine)));
    if (recordStarted)
        endRecord();

    CsvData data;
    if (records.empty())
        fail(QStringLiteral("%1: нет строки заголовка").arg(fileName));
    for (const CsvCell& h : records.front()) {
        if (h.text.trimmed().isEmpty())
            fail(QStringLiteral("%1: пустое имя столбца в заголовке").arg(fileName));
        data.header << h.text.trimmed();
    }
    for (std::size_t r = 1; r < records.size(); ++r) {
        if (records[r].size() != static_cast<std::size_t>(data.header.size()))
            fail(QStringLiteral("%1: %2 ячеек вместо %3")
                     .arg(where(fileName, lines[r]))
                     .arg(records[r].size())
                     .arg(data.header.size()));
        data.rows.push_back(std::move(records[r]));
        data.lineOfRow.push_back(lines[r]);
    }
    return data;
}

TableDef storedDefinition(const TableDef& declared, const CsvData* seed)
{
    if (!declared.withoutFields())
        return declared;
    TableDef def = declared;
    if (!seed || seed->header.isEmpty()) {
        // No seed: one column the readers know, so the table exists and reads empty.
        const bool buildingKinds = declared.name == QLatin1String("nto");
        def.fields.push_back(buildingKinds ? FieldDef{QStringLiteral("zdn"), FieldType::Text, kTextSizeOfUndeclared}
                                           : FieldDef{QStringLiteral("Nom"), FieldType::SmallInt, 0});
        return def;
    }
    for (qsizetype c = 0; c < seed->header.size(); ++c) {
        bool numeric = true;
        bool any = false;
        for (const auto& row : seed->rows) {
            const CsvCell& cell = row[static_cast<std::size_t>(c)];
            if (cell.isNull())
                continue;
            any = true;
            double v = 0;
            if (cell.quoted || !parseNumber(cell.text, v)) {
                numeric = false;
                break;
            }
        }
        if (numeric && any)
            def.fields.push_back(FieldDef{seed->header[c], FieldType::Number, 0});
        else
            def.fields.push_back(FieldDef{seed->header[c], FieldType::Text, kTextSizeOfUndeclared});
    }
    return def;
}

void loadTable(Database& db, const TableDef& declared, const QByteArray& utf8, const QString& fileName)
{
    const CsvData csv = parseCsv(utf8, fileName);
    const TableDef def = storedDefinition(declared, &csv);
    db.createTable(def);
    loadRows(db, def, csv, fileName, QDir());
}

void buildDatabase(const QString& seedDirPath, const QString& outputPath)
{
    const QDir seedDir(seedDirPath);
    if (!seedDir.exists())
        fail(QStringLiteral("Папка исходных данных %1 не найдена").arg(seedDirPath));

    // Every seed file must name a table: a misspelt file name would otherwise leave
    // its catalog silently empty.
    std::map<QString, QString> seedFiles; // table name -> file name
    for (const QString& file : seedDir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        const QString base = QFileInfo(file).completeBaseName();
        const TableDef* def = TDM::tableDef(base);
        if (!def || def->name != base)
            fail(QStringLiteral("%1: нет таблицы с именем '%2'").arg(file, base));
        seedFiles[def->name] = file;
    }

    const QString temp = outputPath + QStringLiteral(".part");
    QFile::remove(temp);
    try {
        std::unique_ptr<Database> db = Database::create(temp);
        Transaction transaction(*db);
        for (const TableDef& declared : TDM::tableDefs()) {
            std::unique_ptr<CsvData> csv;
            const auto it = seedFiles.find(declared.name);
            if (it != seedFiles.end()) {
                QFile f(seedDir.absoluteFilePath(it->second));
                if (!f.open(QIODevice::ReadOnly))
                    fail(QStringLiteral("%1: файл не читается").arg(it->second));
                csv = std::make_unique<CsvData>(parseCsv(f.readAll(), it->second));
            }
            const TableDef def = storedDefinition(declared, csv.get());
            db->createTable(def);
            if (csv)
                loadRows(*db, def, *csv, it->second, seedDir);
        }
        transaction.commit();
    } catch (...) {
        QFile::remove(temp);
        throw;
    }

    // The data module must open what was built.
    try {
        TDM check(temp);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    QFile::remove(outputPath);
    if (!QFile::rename(temp, outputPath)) {
        QFile::remove(temp);
        fail(QStringLiteral("Не удалось записать %1").arg(outputPath));
    }
}

} // namespace kv::seed

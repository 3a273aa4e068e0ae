#include "reports/fill.h"

#include "reports/documents.h"

#include "app/morvu.h"
#include "app/program.h"
#include "app/saf.h"
#include "app/templates.h"
#include "data/dm.h"
#include "data/globals.h"
#include "platform/files/files.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/calculated.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <map>
#include <cmath>
#include <optional>

const QString kNoOpenDocument = QStringLiteral("Ни один документ не открыт");
const QString kSameDocumentOpen = QStringLiteral(
    "Попытка открыть один файл дважды\rНеобходимо закрыть Word для исключения ошибок\rи проделать операцию повторно");

namespace {

// Written values carry this character in place of "*" while the script runs, so no
// later search can stop inside them (every marker ends with "*"). It is a private-use
// character no template holds; the saves put the "*" back.
constexpr char16_t kGuardedStar = 0xE02A;

QString guarded(QString text)
{
    text.replace(QLatin1Char('*'), QChar(kGuardedStar));
    return text;
}

void unguard(kv::rtf::Paragraph& p)
{
    for (kv::rtf::Inline& item : p.items)
        if (item.kind == kv::rtf::Inline::Kind::Text)
            item.text.replace(QChar(kGuardedStar), QLatin1Char('*'));
}

// Section codes and titles become file names in form/ and Doc/.
void requirePlainName(const QString& name)
{
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1String("..")) || name.contains(QLatin1Char(':')))
        throw ProgramError(QStringLiteral("Недопустимое имя документа: \"%1\"").arg(name));
}

// Lock files a word processor keeps beside the documents it has open.
const QString kLockPrefix = QStringLiteral(".~lock.");

void collectLocks(const QString& folder, QStringList& names)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QDir dir(folder);
    const QStringList locks = dir.entryList({kLockPrefix + QStringLiteral("*#")},
                                            QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& lock : locks) {
        const QString name = lock.mid(kLockPrefix.size(), lock.size() - kLockPrefix.size() - 1);
        if (!name.isEmpty())
            names << name;
    }
}

QString templateDisplayName(const QString& templateFile)
{
    return QDir::toNativeSeparators(QStringLiteral("form/") + templateFile);
}

void runOp(kv::Selection& sel, const ReportOp& op)
{
    using K = ReportOp::Kind;
    switch (op.kind) {
    case K::Text:
        sel.setText(guarded(op.value.toText()));
        break;
    case K::Picture:
        sel.addPicture(kv::resolveProgramPath(QStringLiteral("\\Doc\\") + op.picture + QStringLiteral(".bmp")));
        break;
    case K::Home:
        sel.homeKey();
        break;
    case K::End:
        sel.endKey();
        break;
    case K::Right:
        sel.moveRight(op.count);
        break;
    case K::Left:
        sel.moveLeft(op.count);
        break;
    case K::Up:
        sel.moveUp(op.count);
        break;
    case K::Down:
        sel.moveDown(op.count);
        break;
    case K::InsertRowsBelow:
        sel.insertRowsBelow();
        break;
    case K::TypeParagraph:
        sel.typeParagraph();
        break;
    case K::DeleteLine:
        // In a table the line is the row: deleted whole, the table with its last row.
        if (sel.inTable()) {
            sel.deleteRows();
            break;
        }
        sel.homeKey();
        // From the line's start to the next line's start; the last line of the
        // document keeps its (now empty) paragraph.
        if (sel.moveDown(1, true) == 0)
            sel.endKey(kv::Selection::Unit::Line, true);
        sel.setText(QString());
        sel.homeKey();
        break;
    }
}

} // namespace

// ---- values ---------------------------------------------------------------------

ReportValue ReportValue::number(double stored)
{
    ReportValue v;
    v.value_ = stored;
    return v;
}

ReportValue ReportValue::rounded(double value, int decimals, kv::RoundRule rule)
{
    return number(kv::roundBy(rule, value, decimals));
}

double ReportValue::numberValue() const
{
    return isNumber() ? std::get<double>(value_) : 0.0;
}

QString ReportValue::toText() const
{
    if (!isNumber())
        return std::get<QString>(value_);
    // Twelve significant digits: what a sum or difference of decimal values gains in
    // binary (-3.4000000000000057 for 12.6 - 16) is dropped, and no figure a report
    // gives (roubles, Gcal, m³/h) needs more.
    const double v = std::get<double>(value_);
    if (!std::isfinite(v) || v == 0)
        return kv::floatToStr(v);
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 11);
    double twelve = v;
    std::from_chars(buf, written.ptr, twelve);
    return kv::floatToStr(twelve);
}

// ---- fixed-table walks -------------------------------------------------------------

ReportCells& ReportCells::put(const ReportValue& v)
{
    ops_.push_back(ReportOp::text(v));
    return *this;
}

ReportCells& ReportCells::end()
{
    ops_.push_back(ReportOp::end());
    return *this;
}

ReportCells& ReportCells::down(int n)
{
    ops_.push_back(ReportOp::end());
    ops_.push_back(ReportOp::down(n));
    return *this;
}

ReportCells& ReportCells::right(int n)
{
    ops_.push_back(ReportOp::end());
    ops_.push_back(ReportOp::right(n));
    return *this;
}

ReportCells& ReportCells::up(int n)
{
    ops_.push_back(ReportOp::end());
    ops_.push_back(ReportOp::up(n));
    return *this;
}

ReportCells& ReportCells::left(int n)
{
    ops_.push_back(ReportOp::end());
    ops_.push_back(ReportOp::left(n));
    return *this;
}

ReportCells& ReportCells::home()
{
    ops_.push_back(ReportOp::home());
    return *this;
}

// ---- steps -----------------------------------------------------------------------

ReportStep ReportStep::marker(const QString& marker, const ReportValue& value, ReportOps after)
{
    ReportStep s;
    s.kind_ = Kind::Marker;
    s.marker_ = marker;
    s.ops_.push_back(ReportOp::text(value));
    s.ops_.insert(s.ops_.end(), after.begin(), after.end());
    return s;
}

ReportStep ReportStep::lineRemoved(const QString& marker)
{
    ReportStep s;
    s.kind_ = Kind::Marker;
    s.marker_ = marker;
    s.ops_.push_back(ReportOp::deleteLine());
    return s;
}

ReportStep ReportStep::table(const QString& marker, const std::vector<std::vector<ReportValue>>& rows, ReportOps after)
{
    ReportStep s;
    s.kind_ = Kind::Table;
    s.marker_ = marker;
    if (rows.empty())
        s.ops_.push_back(ReportOp::text(QString()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0)
            s.ops_.push_back(ReportOp::insertRowsBelow());
        for (const ReportValue& v : rows[r]) {
            s.ops_.push_back(ReportOp::text(v));
            s.ops_.push_back(ReportOp::end());
            s.ops_.push_back(ReportOp::right());
        }
    }
    s.ops_.insert(s.ops_.end(), after.begin(), after.end());
    return s;
}

ReportStep ReportStep::cells(const QString& marker, const ReportCells& walk, ReportOps after)
{
    ReportStep s;
    s.kind_ = Kind::Cells;
    s.marker_ = marker;
    s.ops_ = walk.ops();
    s.ops_.insert(s.ops_.end(), after.begin(), after.end());
    return s;
}

ReportStep ReportStep::list(const QString& marker, const std::vector<ReportListEntry>& entries)
{
    ReportStep s;
    s.kind_ = Kind::List;
    s.marker_ = marker;
    for (const ReportListEntry& e : entries) {
        if (!e.picture.isEmpty()) {
            s.ops_.push_back(ReportOp::pictureOf(e.picture));
            s.ops_.push_back(ReportOp::end());
            s.ops_.push_back(ReportOp::typeParagraph());
        }
        for (const ReportValue& line : e.lines) {
            s.ops_.push_back(ReportOp::text(line));
            s.ops_.push_back(ReportOp::end());
            s.ops_.push_back(ReportOp::typeParagraph());
        }
    }
    // Nothing to list: the marker must not stay in the document.
    if (s.ops_.empty())
        s.ops_.push_back(ReportOp::text(QString()));
    return s;
}

ReportStep ReportStep::picture(const QString& marker, const QString& name, ReportOps after)
{
    ReportStep s;
    s.kind_ = Kind::Picture;
    s.marker_ = marker;
    s.ops_.push_back(ReportOp::pictureOf(name));
    s.ops_.insert(s.ops_.end(), after.begin(), after.end());
    return s;
}

ReportStep ReportStep::keys(ReportOps ops)
{
    ReportStep s;
    s.kind_ = Kind::Keys;
    s.ops_ = std::move(ops);
    return s;
}

ReportStep ReportStep::run(std::function<void()> action)
{
    ReportStep s;
    s.kind_ = Kind::Action;
    s.action_ = std::move(action);
    return s;
}

// ---- the procedure ----------------------------------------------------------------

QStringList openDocuments()
{
    QStringList names;
    collectLocks(kv::resolveProgramPath(QStringLiteral("\\form")), names);
    collectLocks(kv::resolveProgramPath(QStringLiteral("\\Doc")), names);
    // The working folder's copies count as well; a settings file that cannot be read
    // only leaves them out of the list.
    if (kv::workFolderConfigured()) {
        try {
            const kv::WorkFolderRecord record = kv::readWorkFolderRecord();
            if (record.ok)
                collectLocks(kv::resolvePathUnder(record.workFolder, QStringLiteral("\\Doc")), names);
        } catch (const ProgramError&) {
        }
    }
    return names;
}

bool ReportMayStart(kv::ListBox& list, const QString& checkName, const QString& message)
{
    const QStringList names = openDocuments();
    list.clear();
    if (names.isEmpty())
        list.addItem(kNoOpenDocument);
    else
        list.setItems(names);
    if (checkName.isEmpty())
        return true;
    bool open = false;
    for (const QString& line : list.items()) {
        if (line == checkName) {
            kv::messages().showMessage(message);
            open = true;
        }
    }
    return !open;
}

namespace {

// A template the settings menu restores, named as the menu names the way back to it.
QString restoreAdvice(const QString& templateFile)
{
    if (templateFile.isEmpty() || !templates::templateNames().contains(templateFile, Qt::CaseInsensitive))
        return {};
    const TForm1& main = program().form1();
    return QStringLiteral("Шаблон устарел или изменен: восстановите отчетные формы (меню «%1» — «%2» или «%3»)")
        .arg(main.N5->caption(), main.N31->caption(), main.N210->caption());
}

// templateFile: the template in form/ the document was opened from, "" for another.
void runScript(kv::RtfDocument& doc, const ReportScript& script, const QString& templateName,
               const QString& templateFile)
{
    kv::Selection sel = doc.selection();
    for (const ReportStep& step : script) {
        if (step.kind() == ReportStep::Kind::Action) {
            if (step.action())
                step.action()();
            continue;
        }
        // A template from before a marker was added (or one edited by hand) stops the
        // report; where the menu can restore it, the message says how.
        if (!step.markerText().isEmpty() && !sel.find(step.markerText())) {
            const QString advice = restoreAdvice(templateFile);
            throw ProgramError(QStringLiteral("В шаблоне отчета %1 не найдена метка \"%2\"\r")
                                   .arg(templateName, step.markerText())
                               + (advice.isEmpty() ? QString() : advice + QStringLiteral("\r"))
                               + QStringLiteral("Отчет не сформирован"));
        }
        for (const ReportOp& op : step.ops())
            runOp(sel, op);
    }
}

} // namespace

void runReportScript(kv::RtfDocument& doc, const ReportScript& script, const QString& templateName)
{
    runScript(doc, script, templateName, QString());
}

kv::RtfDocument fillTemplate(const QString& templateFile, const ReportScript& script)
{
    kv::RtfDocument doc = kv::RtfDocument::load(kv::resolveProgramPath(QStringLiteral("\\form\\") + templateFile));
    runScript(doc, script, templateDisplayName(templateFile), templateFile);
    return doc;
}

kv::RtfDocument finishedDocument(const kv::RtfDocument& doc)
{
    kv::rtf::Model model = doc.model();
    for (kv::rtf::Section& section : model.sections) {
        for (kv::rtf::Block& block : section.blocks) {
            if (auto* p = std::get_if<kv::rtf::Paragraph>(&block)) {
                unguard(*p);
            } else if (auto* t = std::get_if<kv::rtf::Table>(&block)) {
                for (kv::rtf::Row& row : t->rows)
                    for (kv::rtf::Cell& cell : row.cells)
                        for (kv::rtf::Paragraph& cp : cell.paragraphs)
                            unguard(cp);
            }
        }
    }
    return kv::RtfDocument(std::move(model));
}

QString saveReportDocument(const kv::RtfDocument& doc, const QString& sectionCode, const QString& title,
                           bool workFolderCopy, const SectionFigures& figures)
{
    if (!sectionCode.isEmpty())
        requirePlainName(sectionCode);
    if (!title.isEmpty())
        requirePlainName(title);
    const kv::RtfDocument finished = finishedDocument(doc);
    QString last;
    if (!sectionCode.isEmpty()) {
        last = kv::resolveProgramPath(QStringLiteral("\\form\\") + sectionCode + QStringLiteral(".rtf"));
        finished.save(last);
        recordSectionOwner(sectionCode, figures);
    }
    if (!title.isEmpty()) {
        last = kv::resolveProgramPath(QStringLiteral("\\Doc\\") + title + QStringLiteral(".rtf"));
        finished.save(last);
        if (workFolderCopy && pv().workFolderConfigured == 1) {
            // The settings file is read only now: one removed since the start stops the
            // report here, after the copies above.
            const kv::WorkFolderRecord record = kv::requireWorkFolderRecord();
            last = kv::resolvePathUnder(record.workFolder, QStringLiteral("\\Doc\\") + title + QStringLiteral(".rtf"));
            finished.save(last);
        }
    }
    return last;
}

namespace {

QString sectionOwnerPath(const QString& sectionCode)
{
    requirePlainName(sectionCode);
    return kv::resolveProgramPath(QStringLiteral("\\form\\") + sectionCode + QStringLiteral(".owner"));
}

// The tables whose figures a section of the building calculation is made from: the
// building's own for the classification, the calculation and the analysis; with the
// insulation, the measures and the technical-economic figures for the measure
// reports and the list of measures. Other sections record their object alone.
QStringList sectionTables(const QString& sectionCode)
{
    static const QStringList building{"fo2", "fo4", "fo6", "fo5", "fo9", "fo7"};
    static const QStringList measures = building + QStringList{"fo11", "fo12", "fo15"};
    static const QStringList buildingCodes{"K", "R", "A"};
    static const QStringList measureCodes{"1", "2", "3", "4", "5", "6", "7", "M"};
    if (buildingCodes.contains(sectionCode))
        return building;
    if (measureCodes.contains(sectionCode))
        return measures;
    return {};
}

const QString kNullFigure = QStringLiteral("-");

// A figure as its field stores it, so that the block and the stored row read alike.
QString storedText(const kv::FieldDef& def, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return kNullFigure;
    switch (def.type) {
    case kv::FieldType::SmallInt:
        return QString::number(static_cast<long long>(std::nearbyint(v.toDouble())));
    case kv::FieldType::Number:
        return QString::number(v.toDouble(), 'g', 17);
    case kv::FieldType::Text:
    case kv::FieldType::Memo: {
        const QString text = v.toString();
        return text.isEmpty() ? kNullFigure : text;
    }
    }
    return kNullFigure;
}

const kv::FieldDef& fieldDef(const kv::Table& table, const QString& field)
{
    for (const kv::FieldDef& f : table.def().fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0)
            return f;
    throw ProgramError(QStringLiteral("Нет поля %1 в таблице %2").arg(field, table.name()));
}

// The object's figures in those tables as the wizard's windows last copied them
// into the object-state block: what the reports of this session read, and what
// "Выход" with "ДА" stores.
QByteArray blockFigures(const QStringList& tables)
{
    const ProgramValues& v = pv();
    QStringList out;
    for (const QString& table : tables) {
        const kv::Table& t = *DM->table(table);
        for (const StateField& entry : objectStateFields()) {
            if (entry.table.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            const kv::FieldDef& def = fieldDef(t, entry.field);
            QVariant value;
            switch (entry.block) {
            case StateBlock::State:
                value = v.objectState[entry.entry];
                break;
            case StateBlock::Choices:
                value = v.objectChoices[entry.entry];
                break;
            case StateBlock::Texts: {
                const QString text = v.objectTexts[entry.entry];
                value = text.isEmpty() ? QVariant() : QVariant(def.size > 0 ? text.left(def.size) : text);
                break;
            }
            }
            out << table + QLatin1Char('.') + entry.field + QLatin1Char('=') + storedText(def, value);
        }
    }
    return out.join(QLatin1Char('\n')).toUtf8();
}

// The same figures as the object's stored rows hold them (read from the file, the
// tables' cursors do not move); a table without the object's row reads as none.
// "<prefix><field>=<value as stored>" for each of `fields` of the object's row of `t`
// (kNullFigure for each where the object has no row).
QStringList rowFigures(const kv::Table& t, const QStringList& fields, int nom, const QString& prefix)
{
    kv::Query q(DM->database());
    q.addSql(QStringLiteral("select \"%1\" from \"%2\" where Soot = :nom")
                 .arg(fields.join(QStringLiteral("\", \"")), t.name()));
    q.bind(QStringLiteral("nom"), nom);
    q.open();
    q.first();
    const bool found = !q.eof();
    QStringList out;
    for (int i = 0; i < fields.size(); ++i)
        out << prefix + fields[i] + QLatin1Char('=') + (found ? storedText(fieldDef(t, fields[i]), q.value(i)) : kNullFigure);
    return out;
}

QByteArray storedFigures(int nom, const QStringList& tables)
{
    QStringList out;
    for (const QString& table : tables) {
        QStringList fields;
        for (const StateField& entry : objectStateFields())
            if (entry.table.compare(table, Qt::CaseInsensitive) == 0)
                fields << entry.field;
        out << rowFigures(*DM->table(table), fields, nom, table + QLatin1Char('.'));
    }
    return out.join(QLatin1Char('\n')).toUtf8();
}

QByteArray digest(const QByteArray& figures)
{
    return QCryptographicHash::hash(figures, QCryptographicHash::Sha1).toHex();
}

// The audited year as the input window stores it for the object (period, month
// temperatures and metered heat of its fo9 row). The monthly step shows and
// calculates these; a year saved anew there makes every section of the building
// calculation one of figures the object no longer has, even while the windows still
// hold the year before.
QByteArray auditedYear(int nom)
{
    QStringList fields{QStringLiteral("Mn"), QStringLiteral("Mk"), QStringLiteral("Dn"), QStringLiteral("Dk"),
                       QStringLiteral("Ind")};
    for (int i = 1; i <= 9; ++i)
        fields << QStringLiteral("St%1").arg(i) << QStringLiteral("Qf%1").arg(i);
    return rowFigures(*DM->fo9, fields, nom, QString()).join(QLatin1Char('\n')).toUtf8();
}

// The object's stored figures a section of the systems analysis is made from: each
// source "table" (every field of the object's rows) or "table.Field", as stored; a
// table of several rows per object reads them in their stored order.
QByteArray sourceFigures(int nom, const QStringList& sources)
{
    QStringList out;
    for (const QString& source : sources) {
        const QString tableName = source.section(QLatin1Char('.'), 0, 0);
        const QString only = source.section(QLatin1Char('.'), 1);
        const kv::Table& t = *DM->table(tableName);
        QStringList fields;
        for (const kv::FieldDef& f : t.def().fields)
            if (only.isEmpty() ? f.name.compare(QStringLiteral("Soot"), Qt::CaseInsensitive) != 0
                               : f.name.compare(only, Qt::CaseInsensitive) == 0)
                fields << f.name;
        if (fields.isEmpty())
            throw ProgramError(QStringLiteral("Нет поля %1 в таблице %2").arg(only, tableName));
        kv::Query q(DM->database());
        q.addSql(QStringLiteral("select \"%1\" from \"%2\" where Soot = :nom order by rowid")
                     .arg(fields.join(QStringLiteral("\", \"")), t.name()));
        q.bind(QStringLiteral("nom"), nom);
        q.open();
        int row = 0;
        for (q.first(); !q.eof(); q.next(), ++row)
            for (int i = 0; i < fields.size(); ++i)
                out << source + QLatin1Char('#') + QString::number(row) + QLatin1Char('.') + fields[i]
                           + QLatin1Char('=') + storedText(fieldDef(t, fields[i]), q.value(i));
        if (row == 0)
            out << source + QLatin1Char('=') + kNullFigure;
    }
    return out.join(QLatin1Char('\n')).toUtf8();
}

// The calculations that made sections from figures not yet stored, with what they
// stood for then; an entry outlives neither its record nor the run.
struct MadeBy {
    const kv::CalculationRecord* record = nullptr;
    std::weak_ptr<const bool> lifetime;
    QString stamp;
    bool stands() const
    {
        const auto alive = lifetime.lock();
        return alive && *alive && !stamp.isEmpty() && record->stamp() == stamp;
    }
};
std::map<QString, MadeBy>& sectionsMadeThisRun()
{
    static std::map<QString, MadeBy> made;
    return made;
}

// The chosen object's number; none when no object is chosen.
std::optional<int> chosenObject()
{
    if (!program().form1().objectSelected() || DM->main->isEmpty())
        return std::nullopt;
    return DM->mainNom->asInteger();
}

// An owner record as written: "object N" and, for the sections of the building
// calculation, "figures <digest>". A record of the first form ("N" and the object's
// name, one a line) names its object by number and name.
struct OwnerRecord {
    int nom = 0;
    std::optional<QString> name;    // the first form
    std::optional<QByteArray> figures;
    std::optional<QByteArray> year; // the stored audited year's digest
    QStringList sources;            // a section of the systems analysis: what it is made from
    bool unsaved = false;           // made from figures not stored yet
};

std::optional<OwnerRecord> readOwner(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    OwnerRecord r;
    bool ok = false;
    if (lines.value(0).startsWith("object ")) {
        r.nom = lines[0].mid(7).trimmed().toInt(&ok);
        for (const QByteArray& line : lines.mid(1)) {
            if (line.startsWith("figures "))
                r.figures = line.mid(8).trimmed();
            else if (line.startsWith("year "))
                r.year = line.mid(5).trimmed();
            else if (line.startsWith("sources "))
                r.sources = QString::fromUtf8(line.mid(8).trimmed()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            else if (line.startsWith("unsaved"))
                r.unsaved = true;
        }
    } else {
        r.nom = lines.value(0).trimmed().toInt(&ok);
        r.name = QString::fromUtf8(lines.mid(1).join('\n'));
    }
    if (!ok)
        return std::nullopt;
    return r;
}

} // namespace

void recordSectionOwner(const QString& sectionCode, const SectionFigures& figures)
{
    const QString path = sectionOwnerPath(sectionCode);
    sectionsMadeThisRun().erase(sectionCode);
    const std::optional<int> owner = chosenObject();
    if (!owner) {
        QFile::remove(path); // written for no object: nothing recorded
        return;
    }
    QByteArray record = "object " + QByteArray::number(*owner) + '\n';
    const QStringList tables = sectionTables(sectionCode);
    if (!tables.isEmpty()) {
        record += "figures " + digest(blockFigures(tables)) + '\n';
        record += "year " + digest(auditedYear(*owner)) + '\n';
    } else if (!figures.stored.isEmpty()) {
        record += "figures " + digest(sourceFigures(*owner, figures.stored)) + '\n';
        record += "sources " + figures.stored.join(QLatin1Char(' ')).toUtf8() + '\n';
        if (figures.unsaved) {
            record += "unsaved\n";
            if (figures.madeBy)
                sectionsMadeThisRun()[sectionCode] = {figures.madeBy, figures.madeBy->lifetime(),
                                                      figures.madeBy->stamp()};
        }
    }
    QString reason;
    if (!kv::writeRegenerableFile(path, record, &reason))
        throw ProgramError(kv::fileSaveFailure(path, reason));
}

SectionStanding sectionStanding(const QString& sectionCode)
{
    const QString path = sectionOwnerPath(sectionCode);
    if (!QFileInfo::exists(path))
        return SectionStanding::Unrecorded;
    const std::optional<OwnerRecord> owner = readOwner(path);
    const std::optional<int> chosen = chosenObject();
    if (!owner || !chosen || owner->nom != *chosen)
        return SectionStanding::OtherObject;
    if (owner->name)
        return *owner->name == DM->mainNam->asString() ? SectionStanding::Own : SectionStanding::OtherObject;
    if (!owner->sources.isEmpty()) {
        // A section of the systems analysis: made from the figures the object has
        // stored; one made from figures not stored yet stands only in its run, while
        // the calculation that made it stands as it was.
        if (!owner->figures || *owner->figures != digest(sourceFigures(*chosen, owner->sources)))
            return SectionStanding::FiguresChanged;
        if (owner->unsaved) {
            const auto made = sectionsMadeThisRun().find(sectionCode);
            if (made == sectionsMadeThisRun().end() || !made->second.stands())
                return SectionStanding::FiguresChanged;
        }
        return SectionStanding::Own;
    }
    const QStringList tables = sectionTables(sectionCode);
    if (tables.isEmpty())
        return SectionStanding::Own;
    // Made from figures the object still has: those this session's windows hold, or
    // those stored (after a restart, or once saved).
    if (!owner->figures ||
        (*owner->figures != digest(blockFigures(tables)) && *owner->figures != digest(storedFigures(*chosen, tables))))
        return SectionStanding::FiguresChanged;
    // The audited year it was made from is the one stored now, or the year stored
    // now is the one the windows hold (the building calculation saved it).
    if (owner->year && *owner->year != digest(auditedYear(*chosen)) &&
        blockFigures({QStringLiteral("fo9")}) != storedFigures(*chosen, {QStringLiteral("fo9")}))
        return SectionStanding::FiguresChanged;
    return SectionStanding::Own;
}

bool sectionOfChosenObject(const QString& sectionCode)
{
    const SectionStanding s = sectionStanding(sectionCode);
    return s == SectionStanding::Own || s == SectionStanding::Unrecorded;
}

void removeSectionsOf(int nom)
{
    const QDir form(kv::resolveProgramPath(QStringLiteral("\\form")));
    for (const QString& name : form.entryList({QStringLiteral("*.owner")}, QDir::Files)) {
        const QString ownerPath = form.filePath(name);
        const std::optional<OwnerRecord> owner = readOwner(ownerPath);
        if (!owner || owner->nom != nom)
            continue;
        const QString section = form.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".rtf"));
        // A section that cannot be removed stays owned by no object that can be
        // chosen, so that the next object given this number never takes it.
        if (QFileInfo::exists(section) && !QFile::remove(section)) {
            QString reason;
            kv::writeRegenerableFile(ownerPath, "object 0\n", &reason);
            continue;
        }
        QFile::remove(ownerPath);
    }
}

void openReportDocument(const QString& path)
{
    openDocument(path, DocumentKind::Report);
}

QString ProduceReport(const ReportDescription& report)
{
    kv::RtfDocument doc = fillTemplate(report.templateFile, report.script);
    doc.selection().endKey();
    const QString path =
        saveReportDocument(doc, report.sectionCode, report.title, report.workFolderCopy, report.figures);
    if (!path.isEmpty())
        openReportDocument(path);
    return path;
}

QString FillReportTemplate(const ReportDescription& report, kv::ListBox& openDocumentList)
{
    if (!ReportMayStart(openDocumentList, report.checkName))
        return {};
    return ProduceReport(report);
}

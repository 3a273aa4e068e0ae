#pragma once
// The one procedure every report document is made by: a template from form/ is
// filled by a fill script — an ordered list of steps, each finding its marker and
// writing at it — and saved as a section copy in form/, as the document in Doc/ and,
// when a working folder is configured, as a copy in its Doc/; the finished document
// is then opened with the desktop's default program.
//
// A report handler only describes its report (ReportDescription) and calls
// FillReportTemplate. A handler that must compute between the open-document check
// and the filling calls ReportMayStart and ProduceReport itself.
//
// Rules the fill script relies on:
//  - a marker is searched forward from where the previous step left the cursor;
//    a marker that is not found stops the report with a message naming the marker
//    and the template, before anything is saved;
//  - what the report writes is never searched again: a value holding "2*" does not
//    take the place of the template's marker "2*";
//  - numbers are written in their shortest form with the decimal comma, either as
//    stored or first rounded to N decimals.
#include "platform/report/rtf_document.h"
#include "platform/text/numtext.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <variant>
#include <vector>

namespace kv {
class CalculationRecord;
class ListBox;
}

// A value written into a report: a text as it stands, or a number.
class ReportValue {
public:
    ReportValue() = default;
    ReportValue(const QString& text) : value_(text) {} // NOLINT: texts read naturally
    ReportValue(const char* text) : value_(QString::fromUtf8(text)) {} // NOLINT

    static ReportValue text(const QString& text) { return ReportValue(text); }
    // The double as held (a program-wide value, a state slot, a number just read
    // from a field).
    static ReportValue number(double stored);
    // The double rounded to `decimals` decimals first, by the rounding rule of the
    // subsystem whose report it is (kv::roundExt or kv::roundDbl).
    static ReportValue rounded(double value, int decimals, kv::RoundRule rule);

    bool isNumber() const { return std::holds_alternative<double>(value_); }
    double numberValue() const; // 0 for a text
    // What the document shows: the text, or the number's shortest text with the
    // decimal comma and no trailing zeros, at most twelve significant digits (so the
    // binary noise of a sum or difference never reaches a document).
    QString toText() const;

private:
    std::variant<QString, double> value_;
};

// One thing done at the cursor after a marker has been found (or in place of a
// search, for a step without marker). The keys mean what a word processor's do:
// Home/End of the line, moves by characters (out of a cell into the next one) and
// by lines (to the cell above or below).
struct ReportOp {
    enum class Kind { Text, Picture, Home, End, Right, Left, Up, Down, InsertRowsBelow, TypeParagraph, DeleteLine };
    Kind kind = Kind::Home;
    ReportValue value;  // Text
    QString picture;    // Picture: the name of a BMP in Doc/, without ".bmp"
    int count = 1;      // moves

    static ReportOp text(const ReportValue& v) { return {Kind::Text, v, {}, 1}; }
    static ReportOp pictureOf(const QString& name) { return {Kind::Picture, {}, name, 1}; }
    static ReportOp home() { return {Kind::Home, {}, {}, 1}; }
    static ReportOp end() { return {Kind::End, {}, {}, 1}; }
    static ReportOp right(int n = 1) { return {Kind::Right, {}, {}, n}; }
    static ReportOp left(int n = 1) { return {Kind::Left, {}, {}, n}; }
    static ReportOp up(int n = 1) { return {Kind::Up, {}, {}, n}; }
    static ReportOp down(int n = 1) { return {Kind::Down, {}, {}, n}; }
    static ReportOp insertRowsBelow() { return {Kind::InsertRowsBelow, {}, {}, 1}; }
    static ReportOp typeParagraph() { return {Kind::TypeParagraph, {}, {}, 1}; }
    // The whole line of the cursor taken out, its paragraph mark with it; the cursor
    // then stands at the start of the line that followed. In a table the line is the
    // table row (the table goes with its last row).
    static ReportOp deleteLine() { return {Kind::DeleteLine, {}, {}, 1}; }
};
using ReportOps = std::vector<ReportOp>;

// A fixed table filled cell by cell from its marked cell: each write is followed by
// the moves the report lists (End first, as the reports do).
//   ReportCells().put(a).down().put(b).right().up(1).put(c)
class ReportCells {
public:
    ReportCells& put(const ReportValue& v);
    ReportCells& end();                   // End alone
    ReportCells& down(int n = 1);         // End, then down n lines
    ReportCells& right(int n = 1);        // End, then right n
    ReportCells& up(int n = 1);           // End, then up n lines
    ReportCells& left(int n = 1);         // End, then left n
    ReportCells& home();
    const ReportOps& ops() const { return ops_; }

private:
    ReportOps ops_;
};

// One entry of a list block: an optional picture, then lines, each on a paragraph
// of its own.
struct ReportListEntry {
    QString picture; // "" = none; else the name of a BMP in Doc/, without ".bmp"
    std::vector<ReportValue> lines;
};

// One step of a fill script.
class ReportStep {
public:
    enum class Kind { Marker, Table, Cells, List, Picture, Keys, Action };

    // The common case: the value replaces the marker; then Home, unless the report
    // lists other keys.
    static ReportStep marker(const QString& marker, const ReportValue& value, ReportOps after = {ReportOp::home()});
    // A labelled line the report has no value for: the line holding the marker is taken
    // out whole (label, marker and unit), so no caption stands without its value.
    static ReportStep lineRemoved(const QString& marker);
    // A table growing below its marked row: each row's values cell by cell (End,
    // Right after each), a new row inserted below before every further row. No key
    // afterwards unless listed. No rows: the marker is cleared and the row stays empty.
    static ReportStep table(const QString& marker, const std::vector<std::vector<ReportValue>>& rows,
                            ReportOps after = {});
    // A fixed table walked from its marked cell.
    static ReportStep cells(const QString& marker, const ReportCells& walk, ReportOps after = {});
    // Entries written in place of the marker: each picture and each line followed by
    // End and a new paragraph.
    static ReportStep list(const QString& marker, const std::vector<ReportListEntry>& entries);
    // A picture from Doc/ (name without ".bmp") in place of the marker; then the keys
    // the report lists (none: the next step goes on from after the picture).
    static ReportStep picture(const QString& marker, const QString& name, ReportOps after = {});
    // Keys pressed where the cursor stands, without a search.
    static ReportStep keys(ReportOps ops);
    // A preparation made between two steps (refilling a chart table and saving its
    // picture); it runs when the filling reaches it.
    static ReportStep run(std::function<void()> action);

    Kind kind() const { return kind_; }
    const QString& markerText() const { return marker_; }
    const ReportOps& ops() const { return ops_; }
    const std::function<void()>& action() const { return action_; }

private:
    Kind kind_ = Kind::Keys;
    QString marker_;
    ReportOps ops_;
    std::function<void()> action_;
};
using ReportScript = std::vector<ReportStep>;

// What each report fixes for itself: its template, the open document that stops it,
// its section code, document title, working-folder copy and the steps that fill it.
// What a section of the systems analysis is made from, for its owner record: the
// object's stored figures in `stored` ("fo0t" for every field of the object's rows of
// a table, "fo4.Tvn" for one field), and the calculation that made it. A section made
// while the windows held figures not stored yet (`unsaved`) is the object's only in the
// run it was made in and while that calculation stands as it was.
struct SectionFigures {
    QStringList stored;
    const kv::CalculationRecord* madeBy = nullptr;
    bool unsaved = false;
};

struct ReportDescription {
    QString templateFile;      // in form/: "otch5.rtf"
    QString checkName;         // the document that must not be open ("Анализ.rtf"); "" = no check
    QString sectionCode;       // section copy form/<code>.rtf; "" = none
    QString title;             // document Doc/<title>.rtf; "" = none
    bool workFolderCopy = false; // copy into the working folder's Doc (when one is configured)
    ReportScript script;
    SectionFigures figures = {}; // for a section of the systems analysis
};

// "Ни один документ не открыт": the open-document list when nothing is open.
extern const QString kNoOpenDocument;
// The duplicate message of the reports.
extern const QString kSameDocumentOpen;

// The documents open in the word processor now: those with a lock file
// (".~lock.NAME#") beside them in form/, in Doc/ and in the working folder's Doc.
// Names in that order, each folder sorted.
QStringList openDocuments();

// Steps 1 to 3: lists the open documents into `list` (or the line "Ни один документ
// не открыт"); when `checkName` is given, shows `message` once for each listed
// document of that name and returns false when there was one.
bool ReportMayStart(kv::ListBox& list, const QString& checkName, const QString& message = kSameDocumentOpen);

// Opens the template from form/ and runs the script on it. ProgramError for a
// template that cannot be read, a marker not found, a missing picture. The
// returned document still has what the report wrote guarded from searches; save it
// with saveReportDocument (or take it through finishedDocument).
kv::RtfDocument fillTemplate(const QString& templateFile, const ReportScript& script);
// Runs a script on a document already open (used by fillTemplate and for
// documents assembled in other ways). `templateName` names the template in messages.
void runReportScript(kv::RtfDocument& doc, const ReportScript& script, const QString& templateName);
// The document as it is to be saved: the guard marks of written values undone.
kv::RtfDocument finishedDocument(const kv::RtfDocument& doc);

// The saves of a filled document: the section copy in form/ (when a code is given),
// the document in Doc/ (when a title is given), and with `workFolderCopy` and a
// configured working folder the copy in its Doc/. Each file is written whole or not
// at all. Returns the path of the last file written (the one the user gets).
QString saveReportDocument(const kv::RtfDocument& doc, const QString& sectionCode, const QString& title,
                           bool workFolderCopy, const SectionFigures& figures = {});

// The object a section in form/ was written for, and what it was made from: beside
// the section (form/<code>.owner) saveReportDocument records the object's number —
// so a rename keeps the section its building's, and deleting the object removes it
// (removeSectionsOf) — and, for the sections of the building calculation, a digest
// of the object's figures in the tables that section's figures come from, as the
// windows had copied them when it was written; for the sections of the systems
// analysis, a digest of the stored figures they are made from (SectionFigures).
void recordSectionOwner(const QString& sectionCode, const SectionFigures& figures = {});
// How a section in form/ stands to the chosen object.
enum class SectionStanding {
    Own,            // written for it, from the figures it has now
    Unrecorded,     // no object recorded (written before the record was kept)
    OtherObject,    // written for another object, or with no object chosen now
    FiguresChanged, // written for it from figures it no longer has
};
// A section is the chosen object's while it was written for it from figures the
// object still has: those the windows hold in this session, or those stored.
SectionStanding sectionStanding(const QString& sectionCode);
// Offered by the general report: the chosen object's, or one whose object is not
// recorded (offered as it always was).
bool sectionOfChosenObject(const QString& sectionCode);
// Removes the sections written for object `nom` and their owner records (the object
// is deleted; the next object given its number starts without them).
void removeSectionsOf(int nom);

// Opens a finished report with the desktop's default program (openDocument): the
// status line names it; where the desktop has no program for it, a message names the
// file (the report stays saved).
void openReportDocument(const QString& path);

// Steps 4 to 13 without the open-document check: fills, saves and opens the
// finished document with the desktop's default program. Returns its path.
QString ProduceReport(const ReportDescription& report);

// The whole procedure: the open-document check, then ProduceReport. Returns the
// path of the finished document, or "" when the check stopped the report.
QString FillReportTemplate(const ReportDescription& report, kv::ListBox& openDocumentList);

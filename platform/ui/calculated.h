#pragma once
// A window's results are handed on only while they are the results of the inputs as
// they stand. "Расчет" records what it read: the shown state of the controls it reads
// and any value it reads elsewhere (a catalog choice, another window's figure, the
// rows of a table, the object). Whatever takes the results on — the next step, a
// measure window, a document — asks the record first and is refused, naming the
// window and its "Расчет", when an input differs; and a watched control that changes
// after "Расчет" ends the record at once and lets the window empty its shown
// results, so that it never shows what its documents would no longer print.
//
// One subject is read by every record (setSubject): the program's current object,
// so that a calculation made for one object is never handed to another, nor to a new
// object that took a deleted one's number.
//
// A calculation that reads another window's results names that window's record
// (dependsOn): it stands only while that record stands and is still the very
// calculation it read, so a document asks one record and through it every step
// before. Every record belongs to its window, so the program can list its calculating
// windows and find the one that keeps none (CalculationRecord::of).
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

class Control;
class Edit;
class Form;

class CalculationRecord {
public:
    // form: the window whose results are recorded; window: its caption as the user
    // sees it ("Технико-экономический расчет"); button: the caption of the button that
    // calculates ("Расчет").
    CalculationRecord(Form& form, QString window, QString button = QStringLiteral("Расчет"));
    ~CalculationRecord();
    CalculationRecord(const CalculationRecord&) = delete;
    CalculationRecord& operator=(const CalculationRecord&) = delete;

    // An input shown in a control: an edit's text, a check box's or radio button's
    // state, a list's choice. An edit is named as refusals name it (captionOf).
    void watch(Edit& edit);
    void watch(Control& control, const QString& name);
    // An input read elsewhere, given as text (a number as the calculation used it, a
    // table's rows joined, a catalog key). It is compared when the record is asked and
    // after every user action, whatever the action touched: keep it cheap (a figure
    // read from the database through a kv::StoredRead, read again only once its
    // table was written). Call refresh() where it may have changed outside a user's
    // action, to empty the results at once.
    void watch(const QString& name, std::function<QString()> value);
    // The results of another window's calculation read by this one: this record
    // stands only while `upstream` stands and holds the calculation this one read
    // (the same inputs; a new "Расчет" there from other inputs ends this one too).
    // A refusal names the first window back along the chain whose "Расчет" is due.
    // When `upstream` ends or records other inputs, this record ends at once and its
    // window empties its results. `upstream` must outlive this record (the program's
    // windows live as long as the program).
    void dependsOn(const CalculationRecord& upstream);
    // The same while `acts` holds only (measures that take another window's results
    // only while they are ticked): otherwise that window's results are not read.
    void dependsOn(const CalculationRecord& upstream, std::function<bool()> acts);
    // The window keeps its results while an input differs and shows them again once
    // every input is back as recorded (the measures list rebuilds its balance from
    // the savings it keeps): a difference does not end the record, the record only
    // stops being current; its results stay (on screen and in the database) and the
    // takers downstream are told once as it stops.
    void keepThroughChanges() { keep_ = true; }
    // What the window does when the record ends because an input changed: empty the
    // results it shows (a watched control changed, or refresh() found a difference).
    void onOutdated(std::function<void()> emptyResults);
    // A record of what the window was handed when it was opened (a measure filled from
    // another window's results), not of a calculation of its own: while every record
    // it depends on stands but this one does not — it was never recorded, or they hold
    // another calculation since — a refusal is `reopen` with %1 the taker, rather than
    // a button of its own to press.
    void setReopenRefusal(QString reopen);

    // "Расчет" succeeded: the inputs as they stand now are what the results were made
    // from. A "Расчет" that sets inputs of its own first calls forget(), so that it
    // does not empty what it is about to show.
    void record();
    // No results stand (a refused "Расчет", another object, the object deleted).
    void forget();
    bool recorded() const { return recorded_.has_value(); }
    // Results were calculated and no longer stand for the inputs as they are: the
    // record is not current, or it ended because an input, the object or a record it
    // depends on changed (not by forget()).
    bool outdated() const { return recorded_ ? !current() : ended_.has_value(); }
    // What was calculated (standing or ended by a change) was for another object
    // than the current one.
    bool forAnotherObject() const;
    // The inputs whose change ended the record (empty while it stands or after
    // forget()).
    QStringList endedBy() const { return ended_ ? differing(*ended_) : QStringList(); }
    // Recorded, every input still as recorded, and every record it depends on
    // current and still the calculation it read.
    bool current() const;
    // The names of the inputs that differ from the record (every watched one's when
    // nothing is recorded is not given: empty).
    QStringList changedInputs() const;
    // Ends the record and empties the results when an input read elsewhere changed.
    void refresh();
    // What the results stand for while current (the subject, the inputs and the
    // calculations read, as one text); empty when not current. A result handed on
    // (a document) keeps it to tell later whether it is still this calculation's.
    QString stamp() const { return current() ? key() : QString(); }
    // Expires with the record: whoever keeps a stamp tells by it that the record it
    // was taken from is still there.
    std::weak_ptr<const bool> lifetime() const { return alive_; }

    // Why `taker` (a step, a measure, a document) cannot take the results; empty when
    // it can.
    QString refusal(const QString& taker) const;
    // Shows the refusal and returns false, or returns true.
    bool require(const QString& taker) const;
    // The same for the records this one depends on only: a "Расчет" that reads their
    // results asks them first, so it never calculates from results no longer current.
    QString upstreamRefusal(const QString& taker) const;
    // The first of `records` a change of its inputs has ended (endedBy()) refuses for
    // `taker`; true when none has. A taker asks this before its own checks, so that a
    // step undone by an input typed since is named, not taken for a step never done.
    static bool requireNoneOutdated(const QString& taker, const std::vector<const CalculationRecord*>& records);
    bool requireUpstream(const QString& taker) const;

    const QString& window() const { return window_; }
    const QString& button() const { return button_; }
    Form& form() const { return *form_; }
    // The records a window keeps (empty for a window that keeps none).
    static std::vector<const CalculationRecord*> of(const Form& form);

    // The subject every record reads (the current object as a text that differs for
    // each object ever created in this run). Set once by the program.
    static void setSubject(std::function<QString()> subject);
    // Ends every record of the program and empties the results their windows show
    // (an object was deleted).
    static void forgetAll();
    // The window's inputs were put back for another object (TypedMemory) without a
    // handler: its records compare them when next asked or at the end of the action.
    static void inputsPutBack(const Form& form);
    // Every record compares its inputs read elsewhere (table rows, stored figures of
    // another window) and ends where one changed. Run after each user action, so a
    // figure saved by one window empties at once what another calculated from it.
    // A record is compared whole only when it was told that an input may have
    // changed (a watched control, a record it depends on, another object chosen) or
    // an input read elsewhere reads otherwise than last time; each record is worked
    // out once, however many records read it.
    static void refreshAll();
    // How many times a record read every input of its own (for tests: an action that
    // changes nothing a record watches reads none).
    static quint64 wholeReads();

private:
    struct Input {
        QString name;
        std::function<QString()> value;
        Control* control = nullptr; // a control's state: its change is told (watchState)
        Edit* captioned = nullptr;  // an edit named by its caption (captionOf)
    };
    struct Upstream {
        const CalculationRecord* record;
        std::weak_ptr<bool> alive;
        std::function<bool()> acts; // empty: always
        bool acting() const { return !acts || acts(); }
        bool actedLast = true; // acts() when last asked after an action
    };
    // The inputs as they stand (read once while refreshAll compares the records).
    const QStringList& values() const;
    // An input read elsewhere, or whether a record depends on acts, reads otherwise
    // than when last read.
    bool readersMoved();
    void updateKey();
    // The names of the inputs whose values now differ from `recorded`.
    QStringList differing(const QStringList& recorded) const;
    void controlChanged();
    void watchControl(Control& control);
    // The watched controls tell their changes from the first record() on.
    void startWatching();
    QString inputName(std::size_t i) const;
    // What this record stands for while current: its subject, inputs and the keys of
    // the records it read, as one text (a downstream record compares it).
    QString key() const;
    // The record ended or recorded other inputs: the records reading it re-check.
    void tellDownstream();
    // The first record back along the chain that is not current, or that no longer
    // holds the calculation this one read; nullptr when every one is.
    const CalculationRecord* staleUpstream() const;
    // The window whose results this record holds: its own, or, for a record of what
    // its window was handed (setReopenRefusal), that of the window it was handed from.
    const QString& resultsWindow() const;

    Form* form_;
    QString window_;
    QString button_;
    std::vector<Input> inputs_;
    bool watching_ = false;
    std::vector<Upstream> upstream_;
    std::vector<CalculationRecord*> downstream_;
    std::function<void()> emptyResults_;
    QString reopen_;
    std::optional<QStringList> recorded_;
    // The inputs of a record that ended because something changed, kept so that a
    // refusal still names what changed (the subject and upstream keys stay as well).
    std::optional<QStringList> ended_;
    bool keep_ = false;
    bool shownOutdated_ = false; // keepThroughChanges: the results were emptied
    QString recordedSubject_;
    std::vector<QString> recordedUpstreamKeys_;
    bool telling_ = false;
    // Told that an input may have changed since the record was last compared.
    bool dirty_ = true;
    // What the record stands for (key()), kept from record() to the next change.
    QString key_;
    // The inputs as last read, and the round of refreshAll they were read in (and
    // whether the record was current in that round).
    mutable QStringList values_;
    // The inputs read elsewhere as the last check after an action read them.
    std::vector<QString> seen_;
    mutable quint64 valuesRound_ = 0;
    mutable quint64 currentRound_ = 0;
    mutable bool current_ = false;
    // Watchers set on controls outlive nothing: they ask this flag first.
    std::shared_ptr<bool> alive_;
};

} // namespace kv

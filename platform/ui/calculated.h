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
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

class Control;
class Edit;

class CalculationRecord {
public:
    // window: the window's caption as the user sees it ("Технико-экономический
    // расчет"); button: the caption of the button that calculates ("Расчет").
    explicit CalculationRecord(QString window, QString button = QStringLiteral("Расчет"));
    ~CalculationRecord();
    CalculationRecord(const CalculationRecord&) = delete;
    CalculationRecord& operator=(const CalculationRecord&) = delete;

    // An input shown in a control: an edit's text, a check box's or radio button's
    // state, a list's choice. An edit is named as refusals name it (captionOf).
    void watch(Edit& edit);
    void watch(Control& control, const QString& name);
    // An input read elsewhere, given as text (a number as the calculation used it, a
    // table's rows joined, a catalog key). It is compared when the record is asked;
    // call refresh() where it may have changed, to empty the results at once.
    void watch(const QString& name, std::function<QString()> value);
    // What the window does when the record ends because an input changed: empty the
    // results it shows (a watched control changed, or refresh() found a difference).
    void onOutdated(std::function<void()> emptyResults);

    // "Расчет" succeeded: the inputs as they stand now are what the results were made
    // from. A "Расчет" that sets inputs of its own first calls forget(), so that it
    // does not empty what it is about to show.
    void record();
    // No results stand (a refused "Расчет", another object, the object deleted).
    void forget();
    bool recorded() const { return recorded_.has_value(); }
    // Recorded, and every input still as recorded.
    bool current() const;
    // The names of the inputs that differ from the record (every watched one's when
    // nothing is recorded is not given: empty).
    QStringList changedInputs() const;
    // Ends the record and empties the results when an input read elsewhere changed.
    void refresh();

    // Why `taker` (a step, a measure, a document) cannot take the results; empty when
    // it can.
    QString refusal(const QString& taker) const;
    // Shows the refusal and returns false, or returns true.
    bool require(const QString& taker) const;

    const QString& window() const { return window_; }

    // The subject every record reads (the current object as a text that differs for
    // each object ever created in this run). Set once by the program.
    static void setSubject(std::function<QString()> subject);
    // Ends every record of the program and empties the results their windows show
    // (an object was deleted).
    static void forgetAll();

private:
    struct Input {
        QString name;
        std::function<QString()> value;
    };
    QStringList values() const;
    void controlChanged();

    QString window_;
    QString button_;
    std::vector<Input> inputs_;
    std::function<void()> emptyResults_;
    std::optional<QStringList> recorded_;
    QString recordedSubject_;
    // Watchers set on controls outlive nothing: they ask this flag first.
    std::shared_ptr<bool> alive_;
};

} // namespace kv

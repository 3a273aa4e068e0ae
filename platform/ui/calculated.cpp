#include "platform/ui/calculated.h"

#include "platform/ui/controls.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/messages.h"
#include "platform/ui/pending.h"

#include <algorithm>

namespace kv {

namespace {

std::function<QString()>& subjectSource()
{
    static std::function<QString()> subject;
    return subject;
}

std::vector<CalculationRecord*>& liveRecords()
{
    static std::vector<CalculationRecord*> records;
    return records;
}

// While refreshAll compares the records after an action, each record's inputs are
// read and its standing worked out once a round, however many records downstream ask
// it; whatever changes meanwhile (a record ended or recorded, a control emptied by
// a window) starts a new round. 0 outside refreshAll: every question reads afresh.
quint64 checkRound = 0;
quint64 lastRound = 0;
QString roundSubject; // the subject as the round read it
quint64 wholeReadCount = 0;
// Grows whenever a record ends, is forgotten or records other results: refreshAll
// compares again what such a change may have touched.
quint64 changes = 0;

QString subjectNow()
{
    if (checkRound != 0)
        return roundSubject;
    const auto& s = subjectSource();
    return s ? s() : QString();
}

void newRound()
{
    ++changes;
    if (checkRound == 0)
        return;
    checkRound = ++lastRound;
    const auto& s = subjectSource();
    roundSubject = s ? s() : QString();
}

// A question asked outside refreshAll (whether a record is current, why a taker is
// refused) reads each record's inputs and works out its standing once, however many
// records along the chain ask it: nothing a record reads changes while it is answered.
class QuestionRound {
public:
    QuestionRound() : own_(checkRound == 0)
    {
        if (!own_)
            return;
        checkRound = ++lastRound;
        const auto& s = subjectSource();
        roundSubject = s ? s() : QString();
    }
    ~QuestionRound()
    {
        if (own_)
            checkRound = 0;
    }
    QuestionRound(const QuestionRound&) = delete;
    QuestionRound& operator=(const QuestionRound&) = delete;

private:
    bool own_;
};

// Texts compared after every action are mostly the very texts read before (a stored
// figure kept, a control's unchanged text): the same data is equal without a look.
bool sameText(const QString& a, const QString& b)
{
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

bool sameTexts(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!sameText(a[i], b[i]))
            return false;
    return true;
}

// The state a control shows, as one text.
QString shownState(const Control& c)
{
    if (const auto* e = dynamic_cast<const Edit*>(&c))
        return e->text();
    if (const auto* m = dynamic_cast<const Memo*>(&c))
        return m->text();
    if (const auto* b = dynamic_cast<const CheckBox*>(&c))
        return b->checked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* r = dynamic_cast<const RadioButton*>(&c))
        return r->checked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* g = dynamic_cast<const RadioGroup*>(&c))
        return QString::number(g->itemIndex());
    if (const auto* x = dynamic_cast<const ComboBox*>(&c))
        return QString::number(x->itemIndex()) + QLatin1Char('|') + x->text();
    if (const auto* l = dynamic_cast<const ListBox*>(&c))
        return QString::number(l->itemIndex());
    if (const auto* t = dynamic_cast<const TrackBar*>(&c))
        return QString::number(t->position());
    return {};
}

QString quoted(const QStringList& names)
{
    QStringList q;
    for (const QString& n : names)
        q << QStringLiteral("«%1»").arg(n);
    return q.join(QStringLiteral(", "));
}

} // namespace

CalculationRecord::CalculationRecord(Form& form, QString window, QString button)
    : form_(&form), window_(std::move(window)), button_(std::move(button)), alive_(std::make_shared<bool>(true))
{
    liveRecords().push_back(this);
}

CalculationRecord::~CalculationRecord()
{
    *alive_ = false;
    newRound();
    auto& all = liveRecords();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    for (const Upstream& u : upstream_)
        if (const auto a = u.alive.lock(); a && *a) {
            auto& d = const_cast<CalculationRecord*>(u.record)->downstream_;
            d.erase(std::remove(d.begin(), d.end(), this), d.end());
        }
}

std::vector<const CalculationRecord*> CalculationRecord::of(const Form& form)
{
    std::vector<const CalculationRecord*> out;
    for (const CalculationRecord* r : liveRecords())
        if (r->form_ == &form)
            out.push_back(r);
    return out;
}

void CalculationRecord::dependsOn(const CalculationRecord& upstream)
{
    dependsOn(upstream, {});
}

void CalculationRecord::dependsOn(const CalculationRecord& upstream, std::function<bool()> acts)
{
    Q_ASSERT(&upstream != this);
    upstream_.push_back({&upstream, upstream.alive_, std::move(acts)});
    const_cast<CalculationRecord&>(upstream).downstream_.push_back(this);
}

void CalculationRecord::watch(Edit& edit)
{
    // Named by its caption, looked up only when a refusal names the field: every
    // window's record is made at the start.
    inputs_.push_back({QString(), [c = &edit] { return shownState(*c); }, &edit, &edit});
}

void CalculationRecord::watch(Control& control, const QString& name)
{
    inputs_.push_back({name, [c = &control] { return shownState(*c); }, &control, nullptr});
    // A control made watched after the first "Расчет" is told of at once.
    if (watching_)
        watchControl(control);
}

void CalculationRecord::watch(const QString& name, std::function<QString()> value)
{
    inputs_.push_back({name, std::move(value), nullptr, nullptr});
}

void CalculationRecord::watchControl(Control& control)
{
    std::weak_ptr<bool> alive = alive_;
    control.watchState([this, alive] {
        if (const auto a = alive.lock(); a && *a)
            controlChanged();
    });
}

void CalculationRecord::startWatching()
{
    // Nothing recorded has nothing a change could end: the controls are watched from
    // the first "Расчет" on, not from the window's making.
    if (watching_)
        return;
    watching_ = true;
    for (const Input& i : inputs_)
        if (i.control)
            watchControl(*i.control);
}

QString CalculationRecord::inputName(std::size_t i) const
{
    const Input& in = inputs_[i];
    return in.captioned ? captionOf(*in.captioned) : in.name;
}

void CalculationRecord::onOutdated(std::function<void()> emptyResults) { emptyResults_ = std::move(emptyResults); }

void CalculationRecord::setReopenRefusal(QString reopen) { reopen_ = std::move(reopen); }

const QStringList& CalculationRecord::values() const
{
    if (checkRound != 0 && valuesRound_ == checkRound)
        return values_;
    ++wholeReadCount;
    values_.clear();
    values_.reserve(int(inputs_.size()));
    for (const Input& i : inputs_)
        values_ << i.value();
    valuesRound_ = checkRound;
    return values_;
}

bool CalculationRecord::readersMoved()
{
    // Against what the last check after an action read, not what a question asked
    // since read: a figure changed and asked about within the action is still news.
    bool moved = seen_.size() != inputs_.size();
    seen_.resize(inputs_.size());
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        if (!inputs_[i].control) {
            QString now = inputs_[i].value();
            if (!sameText(now, seen_[i])) {
                moved = true;
                seen_[i] = std::move(now);
            }
        }
    for (Upstream& u : upstream_)
        if (u.acts) {
            const bool acting = u.acts();
            moved = moved || acting != u.actedLast;
            u.actedLast = acting;
        }
    return moved;
}

QString CalculationRecord::key() const { return key_; }

void CalculationRecord::updateKey()
{
    if (!recorded_) {
        key_.clear();
        return;
    }
    QStringList parts{recordedSubject_};
    parts << *recorded_;
    for (const QString& k : recordedUpstreamKeys_)
        parts << k;
    key_ = parts.join(QChar(0x1f));
}

void CalculationRecord::record()
{
    const QString before = key();
    startWatching();
    newRound();
    recorded_ = values();
    seen_.assign(recorded_->begin(), recorded_->end());
    ended_.reset();
    shownOutdated_ = false;
    dirty_ = false;
    recordedSubject_ = subjectNow();
    recordedUpstreamKeys_.clear();
    for (Upstream& u : upstream_) {
        recordedUpstreamKeys_.push_back(u.record->key());
        if (u.acts)
            u.actedLast = u.acts();
    }
    updateKey();
    // The same inputs give the same results: what read them still stands.
    if (!sameText(key(), before))
        tellDownstream();
}

void CalculationRecord::forget()
{
    ended_.reset();
    shownOutdated_ = false;
    if (!recorded_)
        return;
    recorded_.reset();
    updateKey();
    newRound();
    tellDownstream();
}

const CalculationRecord* CalculationRecord::staleUpstream() const
{
    for (std::size_t i = 0; i < upstream_.size(); ++i) {
        const Upstream& u = upstream_[i];
        const auto a = u.alive.lock();
        if (!a || !*a || !u.acting())
            continue;
        if (!u.record->current())
            return u.record;
        if (recorded_ && (i >= recordedUpstreamKeys_.size() || !sameText(u.record->key(), recordedUpstreamKeys_[i])))
            return u.record;
    }
    return nullptr;
}

const QString& CalculationRecord::resultsWindow() const
{
    if (!reopen_.isEmpty())
        for (const Upstream& u : upstream_)
            if (const auto a = u.alive.lock(); a && *a && u.acting())
                return u.record->resultsWindow();
    return window_;
}

bool CalculationRecord::current() const
{
    if (checkRound != 0 && currentRound_ == checkRound)
        return current_;
    if (!recorded_)
        return false;
    const QuestionRound question;
    const bool now = recorded_ && recordedSubject_ == subjectNow() && sameTexts(*recorded_, values()) && !staleUpstream();
    if (checkRound != 0) {
        currentRound_ = checkRound;
        current_ = now;
    }
    return now;
}

bool CalculationRecord::forAnotherObject() const
{
    return (recorded_ || ended_) && recordedSubject_ != subjectNow();
}

QStringList CalculationRecord::differing(const QStringList& recorded) const
{
    QStringList out;
    const QStringList now = values();
    for (int i = 0; i < now.size() && i < recorded.size(); ++i)
        if (!sameText(now[i], recorded[i]))
            out << inputName(std::size_t(i));
    return out;
}

QStringList CalculationRecord::changedInputs() const
{
    return recorded_ ? differing(*recorded_) : QStringList();
}

void CalculationRecord::controlChanged()
{
    // Within a user's action the record is compared once the action is over
    // (refreshAll): a text the action refuses and puts back ends nothing, and results
    // the action shows anew for the new text are not emptied first.
    dirty_ = true;
    newRound();
    if (userActionDepth() > 0)
        return;
    if (recorded_ && !current())
        refresh();
}

void CalculationRecord::refresh()
{
    dirty_ = false;
    if (!recorded_)
        return;
    if (current()) {
        // Every input is back as recorded: the takers told it stopped stand again.
        if (shownOutdated_) {
            shownOutdated_ = false;
            tellDownstream();
        }
        return;
    }
    // Another object chosen, nothing else changed: the calculation is refused for it
    // (current() compares the object) and stands again once its own object is chosen
    // back. A deletion or a restore ends it (forgetAll).
    const auto standsButForTheObject = [](const CalculationRecord& r, const auto& self) -> bool {
        if (!r.recorded_ || !sameTexts(*r.recorded_, r.values()))
            return false;
        for (std::size_t i = 0; i < r.upstream_.size(); ++i) {
            const Upstream& u = r.upstream_[i];
            const auto a = u.alive.lock();
            if (!a || !*a || !u.acting())
                continue;
            if (!u.record->current() && !self(*u.record, self))
                return false;
            if (i >= r.recordedUpstreamKeys_.size() || !sameText(u.record->key(), r.recordedUpstreamKeys_[i]))
                return false;
        }
        return true;
    };
    if (recordedSubject_ != subjectNow() && standsButForTheObject(*this, standsButForTheObject))
        return;
    if (keep_) {
        // The window follows its inputs itself and keeps its results (a keystroke
        // writes nothing): only the takers downstream are told, once.
        if (shownOutdated_)
            return;
        shownOutdated_ = true;
        tellDownstream();
        return;
    }
    ended_ = std::move(recorded_);
    recorded_.reset();
    updateKey();
    newRound();
    if (emptyResults_) {
        // What the window holds for the object chosen now first: that is what is emptied.
        form_->holding().putHeldValuesIn();
        emptyResults_();
        newRound(); // what the window emptied may be read by another record
    }
    tellDownstream();
}

void CalculationRecord::tellDownstream()
{
    if (telling_)
        return;
    telling_ = true;
    // A copy: a window emptying its results may touch other records.
    const std::vector<CalculationRecord*> readers = downstream_;
    for (CalculationRecord* d : readers)
        d->refresh();
    telling_ = false;
}

QString CalculationRecord::refusal(const QString& taker) const
{
    const QuestionRound question;
    if (current())
        return {};
    // The first "Расчет" due is the one furthest back along the chain.
    if (const CalculationRecord* up = staleUpstream()) {
        if (!up->current())
            return up->refusal(taker);
        if (!reopen_.isEmpty())
            return reopen_.arg(taker);
        return QStringLiteral("%1: «%3» окна «%2» выполнен по прежним результатам окна «%4».\rНажмите «%3» в окне «%2»")
            .arg(taker, window_, button_, up->resultsWindow());
    }
    const QString again = QStringLiteral("Нажмите «%1» в окне «%2»").arg(button_, window_);
    // A measure filled from another window's results is opened again, not calculated.
    if (!recorded_ && !reopen_.isEmpty())
        return reopen_.arg(taker);
    // A record ended by a change still tells what changed since its "Расчет".
    const std::optional<QStringList>& made = recorded_ ? recorded_ : ended_;
    if (made) {
        if (recordedSubject_ != subjectNow())
            return QStringLiteral("%1: «%3» окна «%2» выполнен для другого объекта.\r%4")
                .arg(taker, window_, button_, again);
        if (const QStringList changed = differing(*made); !changed.isEmpty())
            return QStringLiteral("%1: после «%3» в окне «%2» изменены исходные данные: %4.\r%5")
                .arg(taker, window_, button_, quoted(changed), again);
        for (std::size_t i = 0; i < upstream_.size() && i < recordedUpstreamKeys_.size(); ++i) {
            const Upstream& u = upstream_[i];
            const auto a = u.alive.lock();
            if (a && *a && u.acting() && !sameText(u.record->key(), recordedUpstreamKeys_[i]))
                return QStringLiteral("%1: «%3» окна «%2» выполнен по прежним результатам окна «%4».\r%5")
                    .arg(taker, window_, button_, u.record->resultsWindow(), again);
        }
    }
    return QStringLiteral("%1: в окне «%2» не выполнен «%3» по исходным данным, как они введены сейчас.\r%4")
        .arg(taker, window_, button_, again);
}

QString CalculationRecord::upstreamRefusal(const QString& taker) const
{
    const QuestionRound question;
    for (const Upstream& u : upstream_) {
        const auto a = u.alive.lock();
        if (a && *a && u.acting() && !u.record->current())
            return u.record->refusal(taker);
    }
    return {};
}

bool CalculationRecord::requireUpstream(const QString& taker) const
{
    const QString why = upstreamRefusal(taker);
    if (why.isEmpty())
        return true;
    messages().showMessage(why);
    return false;
}

bool CalculationRecord::requireNoneOutdated(const QString& taker,
                                            const std::vector<const CalculationRecord*>& records)
{
    for (const CalculationRecord* r : records)
        if (!r->recorded() && !r->endedBy().isEmpty())
            return r->require(taker);
    return true;
}

bool CalculationRecord::require(const QString& taker) const
{
    const QString why = refusal(taker);
    if (why.isEmpty())
        return true;
    messages().showMessage(why);
    return false;
}

void CalculationRecord::setSubject(std::function<QString()> subject) { subjectSource() = std::move(subject); }

void CalculationRecord::forgetAll()
{
    // A copy: a window emptying its results may touch other records.
    const std::vector<CalculationRecord*> all = liveRecords();
    for (CalculationRecord* r : all) {
        r->ended_.reset();
        r->shownOutdated_ = false;
        if (!r->recorded_)
            continue;
        r->recorded_.reset();
        r->updateKey();
        newRound();
        if (r->emptyResults_) {
            r->form_->holding().putHeldValuesIn();
            r->emptyResults_();
            newRound();
        }
    }
}

void CalculationRecord::inputsPutBack(const Form& form)
{
    for (CalculationRecord* r : liveRecords())
        if (r->form_ == &form)
            r->dirty_ = true;
    newRound();
}

quint64 CalculationRecord::wholeReads() { return wholeReadCount; }

void CalculationRecord::refreshAll()
{
    struct Round {
        Round()
        {
            checkRound = ++lastRound;
            const auto& s = subjectSource();
            roundSubject = s ? s() : QString();
        }
        ~Round() { checkRound = 0; }
    } round;
    // Another object chosen: every record compares (a calculation of another object
    // stands again when its object is chosen back).
    static QString lastSubject;
    const bool objectMoved = roundSubject != lastSubject;
    lastSubject = roundSubject;
    // A record is compared whole only when told that an input may have changed; a
    // record ended meanwhile tells the records reading it at once (tellDownstream),
    // and a control emptied by a window marks its records again: those are compared
    // in a further pass.
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<std::pair<CalculationRecord*, std::shared_ptr<bool>>> all;
        all.reserve(liveRecords().size());
        for (CalculationRecord* r : liveRecords())
            all.emplace_back(r, r->alive_);
        const quint64 before = changes;
        bool again = false;
        for (const auto& [r, alive] : all) {
            if (!*alive)
                continue;
            if (!r->recorded_) {
                r->dirty_ = false;
                continue;
            }
            if ((pass == 0 && objectMoved) || r->dirty_ || r->readersMoved())
                r->refresh();
        }
        // Something ended or was emptied: whatever it touched is compared in one more
        // pass (an input read elsewhere that a window emptying its results changed).
        again = changes != before;
        for (const auto& [r, alive] : all)
            again = again || (*alive && r->recorded_ && r->dirty_);
        if (!again)
            break;
    }
}

} // namespace kv

// Seeded random walks over the object windows and the doors of the program, looking
// for a figure of one object or one window held somewhere else too, so that the last
// writer wins. Three objects to start with (the sample and two copies made by
// «Создать копию объекта»); each walk is a sequence drawn from its seed among what can
// be done at that moment: the input window, its heating, ventilation and hot-water
// windows, the design flows and the building calculation (up to a step drawn) opened
// for the selected object; a value typed into a stored field; a window's «Расчет»,
// «Сохранить», «Выход», «Далее», «Назад», Escape and the close icon; a click on another
// object, a copy, a new object finished or left, a rename, a delete of another object,
// the restore, the tasks list's hot-water templates, the main «Выход», a restart. Every
// question is answered «Да», «Нет» or «Отмена» as drawn for the step. Each value typed
// is one no other typing of the walk gives that field, so where it turns up tells who
// wrote it. After every step the database and the windows are read:
//  - the rows of an object (or of the templates) that no window was open for and no
//    door acted for stay as they were; a window's own button acts for its object alone;
//  - a value typed for one object is never stored for, nor shown by a window of,
//    another (but a copy, which takes what its original held);
//  - a typed value that comes into a stored row is one a window held for that object;
//  - «Да» to a door that closed a window stored what the window held typed;
//  - a value typed and dropped by «Нет», shown nowhere since, is never stored;
//  - every object keeps a name.
// The seeds are fixed: the walks and their verdict never depend on timing. A longer
// exploration runs by hand: KV_WALK_SEEDS=first-last (KV_WALK_STEPS=n), KV_WALK_LOG=1
// prints each walk's road.
#include "app/objects.h"
#include "app/pereim.h"
#include "app/program.h"
#include "app/saf.h"
#include "app/sas.h"
#include "app/sozd.h"
#include "app/udal.h"
#include "app/viz.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rost.h"
#include "envelope/sto.h"
#include "heating/ora.h"
#include "heating/vvo.h"
#include "hotwater/gvs.h"
#include "hotwater/gvsr.h"
#include "platform/text/numtext.h"
#include "platform/ui/controls.h"
#include "tests/app/object_rows.h"
#include "tests/heating/heating_support.h"
#include "tests/support/harness.h"
#include "ventilation/vent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <random>
#include <set>

using namespace kvtest;

namespace {

// The stored fields the walk types into, each as "table.field" (lower case).
QString key(const QString& table, const QString& field) { return table.toLower() + '.' + field.toLower(); }

int nomOfOwner(const QString& owner) { return owner.isEmpty() ? 0 : owner.section(u'.', 0, 0).toInt(); }

bool sameNumber(const QVariant& stored, double typed)
{
    bool ok = false;
    const double v = stored.toDouble(&ok);
    return ok && !stored.toString().isEmpty() && std::abs(v - typed) <= 1e-9 * std::max(1.0, std::abs(typed));
}

// A typed field: the control, the window, the stored field.
struct Field {
    kv::Form* window;
    kv::Edit* edit;
    QString tf; // table.field
};

// Per step window of the building calculation, its inputs stored through the block.
std::vector<std::pair<kv::Edit*, QString>> stepInputs(Program& g, const QString& window)
{
    if (window == "Form2")
        return {{g.form2().Edit1, "fo2.tvn"}, {g.form2().Edit4, "fo2.klz"}};
    if (window == "Form4")
        return {{g.form4().Edit1, "fo4.tvn"}, {g.form4().Edit2, "fo4.tsr"}, {g.form4().Edit3, "fo4.ndn"}};
    if (window == "Form6")
        return {{g.form6().Edit11, "fo6.vol"}};
    if (window == "Form9")
        return {{g.form9().Edit19, "fo9.rtn"}, {g.form9().Edit1, "fo9.st1"}, {g.form9().Edit2, "fo9.st2"},
                {g.form9().Edit10, "fo9.qf1"}, {g.form9().Edit11, "fo9.qf2"}};
    return {};
}

// A typing of the walk.
struct Tag {
    int nom;    // the object it was typed for
    QString tf; // the field
    double value;
    int step;
    bool dropped = false; // answered «Нет» and shown nowhere since
};

enum class Act {
    OpenInput,
    OpenHeating,
    OpenVentilation,
    OpenHotWater,
    OpenBuilding,
    Type,
    Button,
    Escape,
    CloseIcon,
    Select,
    Copy,
    Rename,
    Delete,
    Restart,
    Create,
    MainExit,
    OpenDesignFlows,
    Tasks,
    Restore,
};

const char* actName(Act a)
{
    switch (a) {
    case Act::OpenInput: return "open input";
    case Act::OpenHeating: return "open heating";
    case Act::OpenVentilation: return "open ventilation";
    case Act::OpenHotWater: return "open hot water";
    case Act::OpenBuilding: return "open building calculation";
    case Act::Type: return "type";
    case Act::Button: return "button";
    case Act::Escape: return "Escape";
    case Act::CloseIcon: return "close icon";
    case Act::Select: return "select";
    case Act::Copy: return "copy";
    case Act::Rename: return "rename";
    case Act::Delete: return "delete another";
    case Act::Restart: return "restart";
    case Act::Create: return "create";
    case Act::MainExit: return "main Выход";
    case Act::OpenDesignFlows: return "open design flows";
    case Act::Tasks: return "tasks: hot-water templates";
    case Act::Restore: return "restore";
    }
    return "?";
}

const QStringList kButtons{"Расчет", "Расчет и анализ", "Сохранить", "Выход", "Далее", "Назад"};

class Walk {
public:
    explicit Walk(unsigned seed) : rng_(seed)
    {
        choose(*p_.form1().ListBox1, sampleObject());
        click(*p_.form1().N29);
        click(*p_.form1().N29);
        p_.form1().N23Click(); // an archive for the restore
        p_.messages().clear();
        answerAsDrawn();
        for (int nom : noms())
            takeStored(nom);
    }

    ~Walk()
    {
        // The program ends after the walk's own members: nothing of them is read then.
        p_.messages().answerOthersBy([](const QString&, kv::Buttons b) { return kv::wayBack(b); });
    }

    void run(int steps)
    {
        for (int i = 0; i < steps && !::testing::Test::HasFailure(); ++i)
            step(i);
    }

    QString road() const { return log_.join("\n"); }

private:
    TestProgram p_{ProgramOptions{.settingsFile = true}};
    std::mt19937 rng_;
    kv::Answer answer_ = kv::Answer::Yes;
    int questions_ = 0;
    int counter_ = 0;
    std::map<QString, double> base_;
    std::vector<Tag> tags_;
    std::map<std::pair<int, QString>, std::vector<QVariant>> allowed_; // stored values an object may hold
    QStringList log_;
    kv::Form* actingWindow_ = nullptr; // the window a button, Escape or the close icon acted in

    // Every question of a step is answered as drawn for it (its way back where it
    // offers no such answer).
    void answerAsDrawn()
    {
        p_.messages().answerOthersBy([this](const QString&, kv::Buttons b) {
            ++questions_;
            return kv::hasButton(b, answer_) ? answer_ : kv::wayBack(b);
        });
    }

    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }

    Program& g() { return p_.program(); }

    static std::vector<int> noms()
    {
        std::vector<int> out;
        kv::Query q(DM->database());
        q.addSql("select nom from main order by nom");
        q.open();
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.value(0).toInt());
        return out;
    }

    // The fields the walk reads: every table.field a typed field of a window stores to.
    std::set<QString> tracked_;
    const std::set<QString>& trackedFields()
    {
        if (!tracked_.empty())
            return tracked_;
        std::set<QString>& out = tracked_;
        for (const Program::StoredFieldUse& u : g().storedFieldUses())
            if (u.fills && u.saves && dynamic_cast<kv::Edit*>(u.control))
                out.insert(key(u.table, u.field));
        for (const char* w : {"Form2", "Form4", "Form6", "Form9"})
            for (const auto& [e, tf] : stepInputs(g(), w))
                out.insert(tf);
        return out;
    }

    static QVariant stored(int nom, const QString& tf)
    {
        kv::Query q(DM->database());
        q.addSql("select " + tf.section(u'.', 1) + " from " + tf.section(u'.', 0, 0));
        q.addSql("where Soot = :v order by rowid");
        q.bind("v", nom);
        q.open();
        return q.eof() ? QVariant() : q.value(0);
    }

    void takeStored(int nom)
    {
        for (const QString& tf : trackedFields())
            allowed_[{nom, tf}].push_back(stored(nom, tf));
    }

    // The typed fields of the windows shown.
    std::vector<Field> fields(bool shownOnly = true)
    {
        std::vector<Field> out;
        std::set<kv::Edit*> seen;
        for (const Program::StoredFieldUse& u : g().storedFieldUses()) {
            auto* e = dynamic_cast<kv::Edit*>(u.control);
            if (!e || !u.fills || !u.saves || seen.count(e))
                continue;
            kv::Form* f = nullptr;
            for (kv::Form* w : g().windows())
                if (w->name() == u.window)
                    f = w;
            if (!f || (shownOnly && !f->visible()))
                continue;
            seen.insert(e);
            out.push_back({f, e, key(u.table, u.field)});
        }
        for (kv::Form* w : g().windows())
            if (!shownOnly || w->visible())
                for (const auto& [e, tf] : stepInputs(g(), w->name()))
                    if (!seen.count(e)) {
                        seen.insert(e);
                        out.push_back({w, e, tf});
                    }
        return out;
    }

    std::vector<kv::Form*> objectWindows()
    {
        std::vector<kv::Form*> out;
        for (kv::Form* f : kv::Form::shownForms())
            if (f != &p_.form1() && f->visible() && (!f->owner().isEmpty() || f == &g().form85()))
                out.push_back(f);
        return out;
    }

    // What the controls for each field show, by object.
    std::map<std::pair<int, QString>, std::vector<QString>> shownNow()
    {
        std::map<std::pair<int, QString>, std::vector<QString>> out;
        for (const Field& f : fields(false))
            if (!f.window->owner().isEmpty())
                out[{nomOfOwner(f.window->owner()), f.tf}].push_back(f.edit->text());
        return out;
    }

    const Tag* tagOf(const QString& tf, double v) const
    {
        for (const Tag& t : tags_)
            if (t.tf == tf && std::abs(t.value - v) < 1e-9)
                return &t;
        return nullptr;
    }

    bool allowed(int nom, const QString& tf, const QVariant& v)
    {
        for (const QVariant& a : allowed_[{nom, tf}])
            if (a == v || a.toString() == v.toString() || (!a.toString().isEmpty() && sameNumber(v, a.toDouble())))
                return true;
        for (const Tag& t : tags_)
            if (t.nom == nom && t.tf == tf && sameNumber(v, t.value))
                return true;
        return false;
    }

    void answerQuestionWindows()
    {
        for (int i = 0; i < 3; ++i) {
            if (g().form63().visible()) {
                ++questions_;
                click(answer_ == kv::Answer::Yes  ? *g().form63().Button2
                      : answer_ == kv::Answer::No ? *g().form63().Button1
                                                  : *g().form63().Button12);
            } else if (g().form60().visible()) {
                ++questions_;
                click(answer_ == kv::Answer::No ? *g().form60().Button2 : *g().form60().Button1);
            } else if (g().form62().visible()) {
                click(*g().form62().Button1);
            } else if (g().form18().visible()) {
                click(*g().form18().Button1);
            }
        }
    }

    std::vector<Field> typeable()
    {
        std::vector<Field> out;
        for (const Field& f : fields())
            if (f.edit->reachable() && !f.edit->readOnly())
                out.push_back(f);
        return out;
    }

    std::vector<std::pair<kv::Form*, kv::Button*>> buttons()
    {
        std::vector<std::pair<kv::Form*, kv::Button*>> out;
        for (kv::Form* f : objectWindows())
            for (kv::Component* c : f->components())
                if (auto* b = dynamic_cast<kv::Button*>(c))
                    if (b->reachable() && kButtons.contains(b->caption()))
                        out.push_back({f, b});
        return out;
    }

    // Every object's rows (the templates' under 0), each as text.
    static std::map<int, QString> rowsByObject()
    {
        std::map<int, QString> out;
        for (const QString& row : rowsOfOthers(-1))
            out[row.section(u'|', 1, 1).toInt()] += row + '\n';
        return out;
    }

    // The object selected, as the status bar names it (the list's line goes with a
    // rename's refill).
    QString selectedName()
    {
        return objects::subject().isEmpty() ? QString() : DM->mainNam->asString();
    }

    // A line of the list other than the selected object; empty when none.
    QString anotherObject()
    {
        QStringList others = p_.form1().ListBox1->items();
        others.removeAll(selectedName());
        return others.isEmpty() ? QString() : others[pick(int(others.size()))];
    }

    void step(int index)
    {
        const kv::Answer answers[] = {kv::Answer::Yes, kv::Answer::No, kv::Answer::Escape};
        answer_ = answers[pick(3)];
        questions_ = 0;
        // Weighted: typing and the windows' buttons most, the doors less.
        // Weighted among what can be done now: typing and the windows' buttons most,
        // the doors less, an end of the program least.
        Program& w = g();
        const std::size_t objectCount = noms().size();
        bool building = false;
        for (kv::Form* f : objectWindows())
            building = building || !stepInputs(w, f->name()).empty() || f->name() == "Form5" || f->name() == "Form7";
        const bool input = w.form55().visible();
        std::vector<std::pair<Act, int>> weights{{Act::Select, 6}, {Act::Rename, 1}, {Act::Restart, 1}, {Act::MainExit, 1}};
        if (!input)
            weights.push_back({Act::OpenInput, 6});
        if (input && !w.form57().visible())
            weights.push_back({Act::OpenHeating, 4});
        if (input && !w.form58().visible())
            weights.push_back({Act::OpenVentilation, 2});
        if (input && !w.form59().visible())
            weights.push_back({Act::OpenHotWater, 2});
        if (!building)
            weights.push_back({Act::OpenBuilding, 4});
        if (w.form59().visible() && !w.form85().visible())
            weights.push_back({Act::OpenDesignFlows, 1});
        if (!w.form85().visible())
            weights.push_back({Act::Tasks, 1});
        weights.push_back({Act::Restore, 1});
        if (!typeable().empty())
            weights.push_back({Act::Type, 16});
        if (!buttons().empty())
            weights.push_back({Act::Button, 12});
        if (!objectWindows().empty()) {
            weights.push_back({Act::Escape, 2});
            weights.push_back({Act::CloseIcon, 2});
        }
        if (objectCount < 4) {
            weights.push_back({Act::Copy, 1});
            weights.push_back({Act::Create, 1});
        }
        if (objectCount >= 3)
            weights.push_back({Act::Delete, 1});
        int total = 0;
        for (const auto& [a, n] : weights)
            total += n;
        int r = pick(total);
        Act act = Act::Type;
        for (const auto& [a, n] : weights) {
            if (r < n) {
                act = a;
                break;
            }
            r -= n;
        }

        // Before: the rows, what the windows hold, who they are for.
        const std::vector<int> before = noms();
        std::map<int, std::map<QString, QVariant>> rowsBefore;
        for (int nom : before)
            for (const QString& tf : trackedFields())
                rowsBefore[nom][tf] = stored(nom, tf);
        const std::map<int, QString> allRowsBefore = rowsByObject();
        const int selectedBefore = nomOfOwner(objects::subject());
        std::set<int> acting{selectedBefore};
        for (kv::Form* f : objectWindows())
            acting.insert(nomOfOwner(f->owner()));
        const auto shownBefore = shownNow();
        // The typed values the windows shown hold, window by window.
        struct Held {
            kv::Form* window;
            int nom;
            QString tf;
            double value;
        };
        std::vector<Held> heldBefore;
        for (const Field& f : fields()) {
            double d = 0;
            const int nom = nomOfOwner(f.window->owner());
            if (kv::tryStrToFloat(f.edit->text(), d))
                if (const Tag* t = tagOf(f.tf, d); t && t->nom == nom && !sameNumber(stored(nom, f.tf), d))
                    heldBefore.push_back({f.window, nom, f.tf, d});
        }

        QString what = QString("%1. %2 [%3, answer %4]")
                           .arg(index)
                           .arg(actName(act))
                           .arg(selectedName())
                           .arg(answer_ == kv::Answer::Yes ? "Да" : answer_ == kv::Answer::No ? "Нет" : "Отмена");
        std::set<int> made, gone;
        actingWindow_ = nullptr;
        perform(act, what, before);
        // A window's own button writes for the window's object alone (what it asks
        // about on leaving too); a door acts for every object a window was open for.
        // A restore puts back every row the archive holds, the templates' too.
        if (act == Act::Restore) {
            for (int nom : before)
                acting.insert(nom);
            acting.insert(0);
        }
        if (actingWindow_) {
            acting = {nomOfOwner(actingWindow_->owner())};
            if (actingWindow_ == &g().form85())
                acting.insert(0);
        }
        answerQuestionWindows();
        bool refused = false;
        for (const kv::ShownMessage& m : p_.messages().shown())
            if (m.kind != kv::MessageKind::Question) {
                what += " {" + m.text.left(80) + "}";
                refused = refused || m.kind == kv::MessageKind::Error;
            }
        // (2) «Да» to every question, the window gone: what it held typed is stored.
        const std::vector<int> present = noms();
        if (answer_ == kv::Answer::Yes && questions_ > 0 && !refused && act != Act::Restore && act != Act::Restart
            && act != Act::MainExit)
            for (const Held& h : heldBefore)
                if (!h.window->visible() && std::count(present.begin(), present.end(), h.nom)
                    && !sameNumber(stored(h.nom, h.tf), h.value))
                    ADD_FAILURE() << h.window->name().toStdString() << " held " << kv::floatToStr(h.value).toStdString()
                                  << " in " << h.tf.toStdString() << " for object " << h.nom
                                  << ", answered «Да» and closed, but " << stored(h.nom, h.tf).toString().toStdString()
                                  << " is stored\n"
                                  << (road() + "\n" + what).toStdString();
        for (kv::Form* f : objectWindows())
                what += QString(" [%1:%2]").arg(f->name(), f->owner());
        if (questions_ > 0)
            what += QString(" (%1 asked)").arg(questions_);
        p_.messages().clear();
        log_ << what;

        const std::vector<int> after = noms();
        for (int nom : after)
            if (std::find(before.begin(), before.end(), nom) == before.end()) {
                made.insert(nom);
                // A copy takes what its original held and was typed for it.
                takeStored(nom);
                for (const Tag& t : std::vector<Tag>(tags_))
                    if (t.nom == selectedBefore)
                        allowed_[{nom, t.tf}].push_back(t.value);
            }
        for (int nom : before)
            if (std::find(after.begin(), after.end(), nom) == after.end())
                gone.insert(nom);

        check(act, before, after, rowsBefore, allRowsBefore, acting, shownBefore, made, gone);
    }

    void perform(Act act, QString& what, const std::vector<int>& objects)
    {
        Program& w = g();
        switch (act) {
        case Act::OpenInput:
            if (w.form55().visible())
                return;
            click(*p_.form1().N27);
            if (w.form54().visible()) {
                if (!w.form54().CheckBox2->checked())
                    w.form54().CheckBox2->userClick();
                if (!w.form54().CheckBox3->checked())
                    w.form54().CheckBox3->userClick();
                click(*w.form54().Button2);
            }
            return;
        case Act::OpenHeating:
            if (w.form55().visible() && !w.form57().visible())
                click(*w.form55().Button7);
            return;
        case Act::OpenVentilation:
            if (w.form55().visible() && !w.form58().visible())
                click(*w.form55().Button8);
            return;
        case Act::OpenHotWater:
            if (w.form55().visible() && !w.form59().visible())
                click(*w.form55().Button3);
            return;
        case Act::Restore:
            restoreNewestArchive(p_);
            return;
        case Act::OpenDesignFlows:
            click(*w.form59().Button8);
            return;
        case Act::Tasks:
            click(*p_.form1().N3);
            if (w.form20().visible())
                choose(*w.form20().ListBox1, QStringLiteral("Расчет системы ГВС"));
            return;
        case Act::OpenBuilding:
            for (kv::Form* f : objectWindows())
                if (!stepInputs(w, f->name()).empty())
                    return;
            click(*p_.form1().N10);
            // «Далее» up to a step drawn, each answered as drawn where it asks.
            for (int k = pick(6); k > 0; --k) {
                kv::Button* next = nullptr;
                for (kv::Form* f : objectWindows())
                    for (kv::Component* c : f->components())
                        if (auto* b = dynamic_cast<kv::Button*>(c))
                            if (b->reachable() && b->caption() == "Далее" && f->name() != "Form9")
                                next = b;
                if (!next)
                    break;
                what += " «Далее»";
                click(*next);
                answerQuestionWindows();
            }
            return;
        case Act::Type: {
            const std::vector<Field> fs = typeable();
            if (fs.empty())
                return;
            const Field& f = fs[std::size_t(pick(int(fs.size())))];
            double shown = 0;
            if (!base_.count(f.tf)) {
                if (!kv::tryStrToFloat(f.edit->text(), shown))
                    return;
                base_[f.tf] = shown;
            }
            const double v = base_[f.tf] + (++counter_);
            const QString text = kv::floatToStr(v);
            type(*f.edit, text);
            tags_.push_back({nomOfOwner(f.window->owner()), f.tf, v, counter_});
            what += QString(" %1 %2 := %3").arg(f.window->name(), f.tf, text);
            return;
        }
        case Act::Button: {
            const auto bs = buttons();
            if (bs.empty())
                return;
            auto [f, b] = bs[std::size_t(pick(int(bs.size())))];
            actingWindow_ = f;
            what += QString(" %1 «%2»").arg(f->name(), b->caption());
            click(*b);
            return;
        }
        case Act::Escape:
        case Act::CloseIcon: {
            std::vector<kv::Form*> ws = objectWindows();
            if (ws.empty())
                return;
            kv::Form* f = ws[std::size_t(pick(int(ws.size())))];
            actingWindow_ = f;
            what += " " + f->name();
            if (act == Act::Escape)
                f->userDialogKey(QChar(0x1b));
            else
                f->userClose();
            return;
        }
        case Act::Select: {
            const QString other = anotherObject();
            if (other.isEmpty())
                return;
            what += " → " + other;
            choose(*p_.form1().ListBox1, other);
            return;
        }
        case Act::Copy:
            if (objects.size() >= 4)
                return;
            click(*p_.form1().N29);
            return;
        case Act::Rename: {
            click(*p_.form1().N28);
            if (w.form62().visible()) {
                const QString name = QString("Объект %1").arg(++counter_);
                type(*w.form62().Edit1, name);
                what += " → " + name;
                click(*w.form62().Button2);
            }
            return;
        }
        case Act::Delete: {
            // Another object than the selected one: clicked (its door), then deleted.
            if (objects.size() < 3)
                return;
            const QString other = anotherObject();
            if (other.isEmpty() || other == sampleObject())
                return;
            what += " " + other;
            choose(*p_.form1().ListBox1, other);
            answerQuestionWindows();
            if (selectedName() != other)
                return;
            click(*p_.form1().N11);
            if (w.form18().visible())
                click(*w.form18().Button2);
            return;
        }
        case Act::Create: {
            // Finished, or left with the name typed.
            if (objects.size() >= 4)
                return;
            click(*p_.form1().N8);
            TForm61& f = w.form61();
            if (!f.visible())
                return;
            const bool finish = pick(2) == 0;
            const QString name = QString("Дом %1").arg(++counter_);
            if (finish)
                choose(*f.ComboBox1, QStringLiteral("Общежития, гостиницы, многоквартирные жилые дома"));
            type(*f.Edit1, name);
            type(*f.Edit2, "5000");
            what += QString(" %1 %2").arg(name, finish ? "finished" : "left");
            click(finish ? *f.Button3 : *f.Button4);
            return;
        }
        case Act::MainExit:
            click(*p_.form1().N7);
            if (p_.form1().visible())
                return;
            what += " (ended)";
            [[fallthrough]];
        case Act::Restart: {
            const QString selected = selectedName();
            p_.restart();
            if (!selected.isEmpty() && p_.form1().ListBox1->items().contains(selected))
                choose(*p_.form1().ListBox1, selected);
            return;
        }
        }
    }

    void check(Act act, const std::vector<int>& before, const std::vector<int>& after,
               const std::map<int, std::map<QString, QVariant>>& rowsBefore, const std::map<int, QString>& allRowsBefore,
               const std::set<int>& acting, const std::map<std::pair<int, QString>, std::vector<QString>>& shownBefore,
               const std::set<int>& made, const std::set<int>& gone)
    {
        // (5) every object keeps a name.
        for (const QString& n : objectNames())
            EXPECT_FALSE(n.trimmed().isEmpty()) << "an object lost its name\n" << road().toStdString();

        // (1) the rows of an object no window was open for and no door acted for.
        const std::map<int, QString> allRowsAfter = rowsByObject();
        for (const auto& [nom, rows] : allRowsBefore) {
            if (gone.count(nom) || acting.count(nom))
                continue;
            const QString now = allRowsAfter.count(nom) ? allRowsAfter.at(nom) : QString();
            EXPECT_EQ(now.toStdString(), allRowsBefore.at(nom).toStdString())
                << "object " << nom << " changed, no window open for it\n"
                << road().toStdString();
        }

        const auto shownAfter = shownNow();
        for (int nom : after)
            for (const QString& tf : trackedFields()) {
                const QVariant v = stored(nom, tf);
                const bool changed = !made.count(nom) && rowsBefore.count(nom) && rowsBefore.at(nom).at(tf) != v;
                // (4, stored) a value typed for another object.
                for (const Tag& t : tags_)
                    if (t.nom != nom && sameNumber(v, t.value) && !allowed(nom, tf, v) && t.tf == tf)
                        ADD_FAILURE() << tf.toStdString() << " of object " << nom << " holds "
                                      << kv::floatToStr(t.value).toStdString() << ", typed for object " << t.nom
                                      << "\n"
                                      << road().toStdString();
                if (!changed)
                    continue;
                // (2) a value that changed is one a window held for the object (or a
                // value no typing gave: a calculation's).
                bool held = false;
                for (const auto* shown : {&shownBefore, &shownAfter})
                    if (auto it = shown->find({nom, tf}); it != shown->end())
                        for (const QString& s : it->second) {
                            double d = 0;
                            if (kv::tryStrToFloat(s, d) && sameNumber(v, d))
                                held = true;
                        }
                double d = 0;
                const Tag* tag = tagOf(tf, v.toDouble());
                if (tag && !held && act != Act::Restart)
                    ADD_FAILURE() << tf.toStdString() << " of object " << nom << " stored as "
                                  << v.toString().toStdString() << ", a value no window held for it then\n"
                                  << road().toStdString();
                // (3) a value dropped by «Нет» and shown nowhere since.
                if (tag && tag->dropped && tag->nom == nom)
                    ADD_FAILURE() << tf.toStdString() << " of object " << nom << " stored as "
                                  << v.toString().toStdString() << ", typed and dropped by «Нет»\n"
                                  << road().toStdString();
                (void)d;
            }

        // (4, shown) an open window of one object shows a value typed for another.
        for (const Field& f : fields()) {
            const int nom = nomOfOwner(f.window->owner());
            double d = 0;
            if (!nom || !kv::tryStrToFloat(f.edit->text(), d))
                continue;
            const Tag* t = tagOf(f.tf, d);
            if (t && t->nom != nom && !allowed(nom, f.tf, QVariant(d)))
                ADD_FAILURE() << f.window->name().toStdString() << " open for object " << nom << " shows "
                              << f.edit->text().toStdString() << " in " << f.tf.toStdString()
                              << ", typed for object " << t->nom << "\n"
                              << road().toStdString();
        }

        // The typings dropped: «Нет» answered, shown nowhere now, not stored.
        for (Tag& t : tags_) {
            bool shownSomewhere = false;
            if (auto it = shownAfter.find({t.nom, t.tf}); it != shownAfter.end())
                for (const QString& s : it->second) {
                    double d = 0;
                    if (kv::tryStrToFloat(s, d) && std::abs(d - t.value) < 1e-9)
                        shownSomewhere = true;
                }
            if (shownSomewhere)
                t.dropped = false;
            else if (answer_ == kv::Answer::No && questions_ > 0 && !sameNumber(stored(t.nom, t.tf), t.value))
                t.dropped = true;
        }
        (void)before;
        (void)gone;
    }
};

class RandomWalk : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomWalk, NoFigureHeldTwice)
{
    Walk w(GetParam());
    w.run(40);
    if (::testing::Test::HasFailure() || qEnvironmentVariableIsSet("KV_WALK_LOG"))
        std::cerr << w.road().toStdString() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomWalk, ::testing::Values(1u, 2u, 3u, 4u, 5u));

// The longer exploration, run by hand.
TEST(RandomWalkExplore, Seeds)
{
    const QString range = qEnvironmentVariable("KV_WALK_SEEDS");
    if (range.isEmpty())
        GTEST_SKIP() << "KV_WALK_SEEDS not set";
    const int steps = qEnvironmentVariableIntValue("KV_WALK_STEPS") > 0 ? qEnvironmentVariableIntValue("KV_WALK_STEPS") : 30;
    for (unsigned s = range.section('-', 0, 0).toUInt(); s <= range.section('-', 1, 1).toUInt(); ++s) {
        Walk w(s);
        w.run(steps);
        if (::testing::Test::HasFailure()) {
            std::cerr << "seed " << s << "\n";
            return;
        }
    }
}

} // namespace


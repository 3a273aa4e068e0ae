// Every numeric field of every window has a caption its refusals name it by: no
// message ever shows a control's name, which the user never sees.
#include "app/backup.h"
#include "app/cap1.h"
#include "app/me1.h"
#include "app/me2.h"
#include "app/me3.h"
#include "app/morvu.h"
#include "app/pereim.h"
#include "app/saf.h"
#include "app/sas.h"
#include "app/sozd.h"
#include "app/sys.h"
#include "app/udal.h"
#include "app/vin.h"
#include "app/viz.h"
#include "envelope/adp.h"
#include "envelope/baz.h"
#include "envelope/dej.h"
#include "envelope/dpz.h"
#include "envelope/eer.h"
#include "envelope/fiz.h"
#include "envelope/forz.h"
#include "envelope/gr1.h"
#include "envelope/gr4.h"
#include "envelope/gr5.h"
#include "envelope/grunt.h"
#include "envelope/pot.h"
#include "envelope/pr4.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/spr.h"
#include "envelope/sto.h"
#include "envelope/sxem.h"
#include "envelope/tro.h"
#include "equipment/nas.h"
#include "equipment/ngr.h"
#include "equipment/opk.h"
#include "equipment/opp.h"
#include "equipment/opr.h"
#include "equipment/pr2.h"
#include "equipment/pr3.h"
#include "equipment/pto.h"
#include "equipment/ptok.h"
#include "equipment/rds.h"
#include "heating/gr8.h"
#include "heating/gr9.h"
#include "heating/ora.h"
#include "heating/otop.h"
#include "heating/vvo.h"
#include "measures/gr2.h"
#include "measures/gr3.h"
#include "measures/izm.h"
#include "measures/med.h"
#include "measures/gr6.h"
#include "measures/gr7.h"
#include "measures/mer.h"
#include "measures/mr1.h"
#include "measures/mr2.h"
#include "measures/mr3.h"
#include "measures/teo.h"
#include "hotwater/gvs.h"
#include "hotwater/gvsr.h"
#include "hotwater/kcn.h"
#include "hotwater/mergm.h"
#include "hotwater_measures/gvsd.h"
#include "hotwater_measures/merg1.h"
#include "hotwater_measures/nasgv.h"
#include "hotwater_measures/sgvs.h"
#include "hotwater_measures/zatgv.h"
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvskz.h"
#include "hotwater_measures/nga.h"
#include "hotwater_measures/gvss.h"
#include "hotwater_measures/gvssz.h"
#include "hotwater_measures/smk.h"
#include "reports/otc.h"
#include "reports/pr6.h"
#include "ventilation/mvent.h"
#include "ventilation/sau.h"
#include "ventilation/vav.h"
#include "ventilation/vavchr.h"
#include "ventilation/vavob.h"
#include "ventilation/vent.h"
#include "platform/text/numtext.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/pending.h"
#include "tests/support/harness.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Builds the list of windows both tests walk by calling each form accessor of the Program by hand,
// so a window whose accessor is not named here is checked by neither test.
std::vector<kv::Form*> allWindows(Program& p)
{
    return {
        &p.form1(), &p.form2(), &p.form4(), &p.form5(), &p.form6(), &p.form7(), &p.form8(), &p.form9(),
        &p.form10(), &p.form11(), &p.form12(), &p.form13(), &p.form15(), &p.form16(), &p.form17(), &p.form18(),
        &p.form19(), &p.form20(), &p.form21(), &p.form22(), &p.form23(), &p.form24(), &p.form25(), &p.form26(),
        &p.form27(), &p.form28(), &p.form29(), &p.form30(), &p.form31(), &p.form32(), &p.form33(), &p.form34(),
        &p.form36(), &p.form37(), &p.form39(), &p.form40(), &p.form41(), &p.form42(), &p.form43(), &p.form44(),
        &p.form45(), &p.form46(), &p.form47(), &p.form48(), &p.form49(), &p.form51(), &p.form52(), &p.form53(),
        &p.form54(), &p.form55(), &p.form56(), &p.form57(), &p.form58(), &p.form59(), &p.form60(), &p.form61(),
        &p.form62(), &p.form63(), &p.form64(), &p.form65(), &p.form66(), &p.form67(), &p.form68(), &p.form69(),
        &p.form70(), &p.form71(), &p.form72(), &p.form73(), &p.form74(), &p.form75(), &p.form76(), &p.form77(),
        &p.form78(), &p.form79(), &p.form80(), &p.form81(), &p.form82(), &p.form83(), &p.form84(), &p.form85(),
        &p.form86(), &p.form87(), &p.form88(), &p.form89()};
}

// A field the user types a number into: editable, and its key handler lets a digit
// through and swallows a letter.
bool numericField(kv::Edit& e)
{
    // A read-only edit, or one with no key handler, is never typed into, so it does not count as
    // numeric; testing the handler first also keeps an empty handler from being called.
    if (e.readOnly() || !e.OnKeyPress)
        return false;
    // The probe sends one digit and one letter through the handler and then reads back what the
    // handler left in each character: the digit still '5' and the letter turned into kv::noKey
    // mark a field that takes only numbers. A handler that lets everything through leaves 'x' as
    // it is, so the field is not counted.
    QChar digit = QLatin1Char('5');
    QChar letter = QLatin1Char('x');
    e.OnKeyPress(digit);
    e.OnKeyPress(letter);
    return digit == QLatin1Char('5') && letter == kv::noKey;
}

// A text that reads like a control's name ("Edit8", "ComboBox2", "Label100").
bool controlNameLike(const QString& text)
{
    // The name must end in digits and stand as a whole word: "Edit8" and "Label100" match, while
    // "Edit" alone or "MyEdit8" do not, since there is no word boundary between "y" and "E".
    static const QRegularExpression re(QStringLiteral(
        "\\b(Edit|Label|ComboBox|Button|CheckBox|RadioButton|Memo|Panel|GroupBox|ListBox|DBEdit|DBGrid|"
        "StringGrid|SpinEdit|MaskEdit)[0-9]+\\b"));
    return re.match(text).hasMatch();
}

// A numeric field's caption is a fault when it is blank, is the same as the window's caption,
// reads like a control name, or is itself the name of a component the window can find.
TEST(Captions, EveryNumericFieldHasItsOwnCaption)
{
    TestProgram p;
    int numeric = 0;
    QStringList faults;
    for (kv::Form* w : allWindows(p.program())) {
        for (kv::Component* c : w->components()) {
            // Only edits can be numeric fields; every other component is skipped before the key
            // probe runs.
            auto* e = dynamic_cast<kv::Edit*>(c);
            if (!e || !numericField(*e))
                continue;
            ++numeric;
            // This is the text a refusal names the field by, so it is the one that must read as
            // the user's own words.
            const QString caption = kv::captionOf(*e);
            const QString where = w->name() + QLatin1Char('.') + e->name() + QStringLiteral(": «") + caption +
                                  QStringLiteral("»");
            if (caption.trimmed().isEmpty() || caption == w->caption() || controlNameLike(caption) ||
                w->findComponent(caption))
                faults << where;
        }
    }
    // The lower bound keeps the test from passing on an empty set, for example if the key probe
    // stopped recognising numeric fields and the fault list stayed empty for that reason.
    EXPECT_GT(numeric, 250);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}


// Everything a window says in its own words: its caption, its controls' captions and
// fixed lists, its menu, and the captions refusals name its fields by.
QStringList shownTexts(kv::Form& w)
{
    // The casts are tried in order and the first match wins, so a class deriving from an earlier
    // one in the chain is read by that earlier branch. A radio group gives its caption and each of
    // its items. An edit gives the caption refusals name it by, not the text typed in it.
    QStringList texts{w.caption()};
    for (kv::Component* c : w.components()) {
        if (auto* l = dynamic_cast<kv::Label*>(c))
            texts << l->caption();
        else if (auto* b = dynamic_cast<kv::Button*>(c))
            texts << b->caption();
        else if (auto* x = dynamic_cast<kv::CheckBox*>(c))
            texts << x->caption();
        else if (auto* r = dynamic_cast<kv::RadioButton*>(c))
            texts << r->caption();
        else if (auto* g = dynamic_cast<kv::RadioGroup*>(c))
            texts << g->caption() << g->items();
        else if (auto* g = dynamic_cast<kv::GroupBox*>(c))
            texts << g->caption();
        else if (auto* g = dynamic_cast<kv::Panel*>(c))
            texts << g->caption();
        else if (auto* m = dynamic_cast<kv::MenuItem*>(c))
            texts << m->caption();
        else if (auto* e = dynamic_cast<kv::Edit*>(c))
            texts << kv::captionOf(*e);
    }
    return texts;
}

// A Russian word with a Latin letter in it ("Cредние" with a Latin C, "Bт") reads
// right but is found by no search and is spoken wrong by a screen reader. Symbols
// with a Russian index (Gпод, tг) are the engineer's own notation.
TEST(Captions, NoRussianWordHoldsALatinLetter)
{
    // A word is a longest run of Latin and Cyrillic letters, so digits and spaces split it.
    // "Cредние" with a Latin C holds both scripts and is a fault, while "Gпод" is exempt only
    // because it matches an entry of this list exactly.
    static const QStringList kSymbols{"Gпод", "Tг", "tг", "Pг", "Lн", "Qт", "Qи", "Qф"};
    static const QRegularExpression word(QStringLiteral("[A-Za-zА-Яа-яЁё]+"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    TestProgram p;
    QStringList faults;
    int words = 0;
    for (kv::Form* w : allWindows(p.program())) {
        for (const QString& text : shownTexts(*w)) {
            for (auto it = word.globalMatch(text); it.hasNext();) {
                const QString found = it.next().captured();
                ++words;
                // A word that is all Latin (a unit or a symbol) or all Cyrillic never counts; only
                // a mix of the two scripts inside one word does.
                if (found.contains(latin) && found.contains(cyrillic) && !kSymbols.contains(found))
                    faults << w->name() + QStringLiteral(": «") + found + QStringLiteral("» in «") + text +
                                  QStringLiteral("»");
            }
        }
    }
    // The lower bound ensures the scan really read the windows' texts, so an empty fault list
    // means something.
    EXPECT_GT(words, 3000);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace

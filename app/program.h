#pragma once
// The program object: creates the data module, then the main window, then every
// other window once, in the order of their numbers. They all live until the
// program ends; windows reach each other through program().
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace kv {
class Control;
class Form;
class ProcessLock;
class TypedMemory;
}
class QTimer;
class TDM;
class TForm1;
class TForm2;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class TForm11;
class TForm12;
class TForm13;
class TForm15;
class TForm16;
class TForm17;
class TForm18;
class TForm19;
class TForm20;
class TForm21;
class TForm22;
class TForm23;
class TForm24;
class TForm25;
class TForm26;
class TForm27;
class TForm28;
class TForm29;
class TForm30;
class TForm31;
class TForm32;
class TForm33;
class TForm34;
class TForm36;
class TForm37;
class TForm39;
class TForm40;
class TForm41;
class TForm42;
class TForm43;
class TForm44;
class TForm45;
class TForm46;
class TForm47;
class TForm48;
class TForm49;
class TForm51;
class TForm52;
class TForm53;
class TForm54;
class TForm55;
class TForm56;
class TForm57;
class TForm58;
class TForm59;
class TForm60;
class TForm61;
class TForm62;
class TForm63;
class TForm64;
class TForm65;
class TForm66;
class TForm67;
class TForm68;
class TForm69;
class TForm70;
class TForm71;
class TForm72;
class TForm73;
class TForm74;
class TForm75;
class TForm76;
class TForm77;
class TForm78;
class TForm79;
class TForm80;
class TForm81;
class TForm82;
class TForm83;
class TForm84;
class TForm85;
class TForm86;
class TForm87;
class TForm88;
class TForm89;

class Program {
public:
    // Opens Database/zbq.sqlite in the program folder (kv::programFolder()).
    // Throws ProgramError when the database cannot be opened, and
    // backup::UnfitDatabase when a file the program did not write last fails the checks
    // an archive's database passes (unless startOnFileAsItIs was asked).
    Program();
    // The next Program starts on its file without those checks: the user was told what
    // stops it and chose to work on it as it is. The file is not stamped at the end.
    static void startOnFileAsItIs();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TDM& dm() const { return *dm_; }
    TForm1& form1() const { return *form1_; }
    TForm2& form2() const { return *form2_; }
    TForm4& form4() const { return *form4_; }
    TForm5& form5() const { return *form5_; }
    TForm6& form6() const { return *form6_; }
    TForm7& form7() const { return *form7_; }
    TForm8& form8() const { return *form8_; }
    TForm9& form9() const { return *form9_; }
    TForm10& form10() const { return *form10_; }
    TForm11& form11() const { return *form11_; }
    TForm12& form12() const { return *form12_; }
    TForm13& form13() const { return *form13_; }
    TForm15& form15() const { return *form15_; }
    TForm16& form16() const { return *form16_; }
    TForm17& form17() const { return *form17_; }
    TForm18& form18() const { return *form18_; }
    TForm19& form19() const { return *form19_; }
    TForm20& form20() const { return *form20_; }
    TForm21& form21() const { return *form21_; }
    TForm22& form22() const { return *form22_; }
    TForm23& form23() const;
    TForm24& form24() const { return *form24_; }
    TForm25& form25() const { return *form25_; }
    TForm26& form26() const { return *form26_; }
    TForm27& form27() const { return *form27_; }
    TForm28& form28() const { return *form28_; }
    TForm29& form29() const { return *form29_; }
    TForm30& form30() const { return *form30_; }
    TForm31& form31() const { return *form31_; }
    TForm32& form32() const { return *form32_; }
    TForm33& form33() const { return *form33_; }
    TForm34& form34() const { return *form34_; }
    TForm36& form36() const { return *form36_; }
    TForm37& form37() const { return *form37_; }
    TForm39& form39() const { return *form39_; }
    TForm40& form40() const { return *form40_; }
    TForm41& form41() const { return *form41_; }
    TForm42& form42() const { return *form42_; }
    TForm43& form43() const { return *form43_; }
    TForm44& form44() const { return *form44_; }
    TForm45& form45() const { return *form45_; }
    TForm46& form46() const { return *form46_; }
    TForm47& form47() const;
    TForm48& form48() const { return *form48_; }
    TForm49& form49() const { return *form49_; }
    TForm51& form51() const { return *form51_; }
    TForm52& form52() const { return *form52_; }
    TForm53& form53() const { return *form53_; }
    TForm54& form54() const { return *form54_; }
    TForm55& form55() const { return *form55_; }
    TForm56& form56() const { return *form56_; }
    TForm57& form57() const { return *form57_; }
    TForm58& form58() const { return *form58_; }
    TForm59& form59() const { return *form59_; }
    TForm60& form60() const { return *form60_; }
    TForm61& form61() const { return *form61_; }
    TForm62& form62() const { return *form62_; }
    TForm63& form63() const { return *form63_; }
    TForm64& form64() const { return *form64_; }
    TForm65& form65() const { return *form65_; }
    TForm66& form66() const { return *form66_; }
    TForm67& form67() const { return *form67_; }
    TForm68& form68() const { return *form68_; }
    TForm69& form69() const { return *form69_; }
    TForm70& form70() const;
    TForm71& form71() const;
    TForm72& form72() const;
    TForm73& form73() const { return *form73_; }
    TForm74& form74() const;
    TForm75& form75() const { return *form75_; }
    TForm76& form76() const;
    TForm77& form77() const;
    TForm78& form78() const;
    TForm79& form79() const { return *form79_; }
    TForm80& form80() const;
    TForm81& form81() const { return *form81_; }
    TForm82& form82() const;
    TForm83& form83() const;
    TForm84& form84() const { return *form84_; }
    TForm85& form85() const { return *form85_; }
    TForm86& form86() const { return *form86_; }
    TForm87& form87() const;
    TForm88& form88() const;
    TForm89& form89() const { return *form89_; }
    // Shows the main window (the splash closes on its own timer once the event loop
    // runs); a small database file is read whole for damage a second later.
    void showMainWindow();
    // The end of a run once its event loop is over, in place of destroying the
    // program. Taking some ninety windows and their thousands of controls apart one
    // piece at a time changes nothing on disk and only delays the end: what does
    // change something is done here (the folder of an unpacked archive goes, the lock
    // file beside the database goes), the window frames are deleted, and the rest is
    // left for the system to take back with the process. With a write still open the
    // program is destroyed as before. Nothing may use the program afterwards.
    static void finish(std::unique_ptr<Program> prog);
    // That read of the whole file, when it is still due; says when it finds damage.
    void checkWholeDatabase();

    // Every window of the program, the main one first, in the order of their numbers.
    std::vector<kv::Form*> windows() const;

    // A window belongs to the object it was opened for (kv::Form::owner): the main
    // window's roads into an object open their windows inside an owner scope of the
    // selected object (kv::OwnerScope), and whatever those windows open belongs to it too.
    // Its saves, calculations and documents act for that object only: a window acts
    // while its object is the selected one, and the doors that move the selection
    // (a click in the list, create, copy, delete, restore, a heating-analysis save as a
    // new object) ask first and then close the windows of the object left.
    //
    // Asked before the selection leaves the selected object: each shown window opened
    // for an object asks what it would lose (kv::Form::mayLeaveObject); false (Escape)
    // when the user chose to stay, and the door then moves nothing.
    bool mayLeaveObjectWindows();
    // Ending the program (the main window's "Выход" and its close icon): the windows
    // of the selected object are asked as by any door (mayLeaveObjectWindows), then
    // what is held typed and stored nowhere (mayDropTypedValues). False: the user
    // stays, and the program goes on with everything it holds.
    bool mayEndProgram();
    // What the measure windows hold typed for any object is kept only while the
    // program runs (their costs, tariffs and chosen equipment are stored nowhere). A
    // door that drops it all (ending the program, a restore replacing every object)
    // says first which windows of which objects hold it, `when` naming the door ("при
    // выходе из программы"), and asks `proceed` ("Выйти из программы?"): "Да" goes on;
    // "Нет" and Escape keep the program and the values as they are (false). Nothing
    // typed (what the program put in a window itself is not): true, no question.
    bool mayDropTypedValues(const QString& when, const QString& proceed);
    // The window keeps what it holds typed per object in memory only (it is stored
    // nowhere): its "Выход" asks nothing, and the doors that drop it ask as above.
    bool keepsTypedValuesInMemory(const kv::Form& w) const;
    // After the selection moved: every shown window opened for another object than the
    // selected one is closed (its own closing runs, no question: it was asked).
    void closeWindowsOfOtherObjects();
    // The windows opened for object `from` go on as the selected object's (what they
    // hold was just saved as that new object).
    void adoptObjectWindows(const QString& from);

    // Nothing of a deleted object outlives it. Run once object `nom` is deleted (its
    // rows gone, every calculation record ended): its windows are closed without
    // running a save or a question of their own — whatever they show or hold typed
    // belongs to the deleted object, and their "Сохранить" would write it as another
    // object's rows; the windows of no object (tools, catalogs) stay; no window is
    // left asking about data typed for it; each window that keeps memory of the object
    // drops it (Holding::whenObjectGone); and the report sections written for it are removed
    // with their owner records.
    void objectDeleted(int nom);
    // The same for every object at once, when a restore from an archive replaced the
    // objects: no window goes on showing, asking about or saving what it held for an
    // object of the database that was replaced.
    void objectsReplaced();
    // The settings menu's restore wrote the database file anew from an archive that
    // passed the checks a start holds a file to: the program vouches for it as for a
    // file checked at the start, and stamps it now (and again at its end), so the next
    // start does not check it whole once more.
    void databaseRestored();
    // A window's save stored fields of object `nom`'s rows of `tables` (names as the
    // data module gives them: "fo9", "fo0t" …). Each window that shows fields of those
    // rows and gave its holding what it does then (Holding::whenRowsStored), and the
    // building calculation's steps, take in what is stored
    // now, where it is open for that object: a stored field it shows and nothing was
    // typed in shows the stored value, so that its own save never writes back the
    // value it showed before.
    void rowsStored(int nom, const QStringList& tables);

    // One stored field of an object's row that a window shows (fills from the row) or
    // writes with its save: the window by name (the building calculation by the step
    // that shows the table), the control where the window has one for it (none for an
    // entry of the building calculation's block).
    struct StoredFieldUse {
        QString window;
        QString table;
        QString field;
        kv::Control* control = nullptr;
        bool fills = false;
        bool saves = false;
    };
    // Every window's declaration of the stored fields it shows and saves, read from the
    // windows themselves (their kv::StoredFields, the building calculation's block and
    // the fields it registers as copies), so that where two windows show one field the
    // list says so.
    std::vector<StoredFieldUse> storedFieldUses() const;

    // Puts the hot-water group tables on what window `w` works on (the templates for
    // the design-flows window opened for them, the selected object's groups for a
    // window of an object); a window of no object leaves them as they are.
    void useHotWaterGroupsOf(const kv::Form& w);

    // A catalog shown both as a tool of no object and for an object's measure keeps
    // what it holds per purpose, not per selection: shown for another one (object or
    // none), what it holds is kept for the one it held it for, and the new one's put back.
    void typedValuesFollowOwner(kv::Form& f);

private:
    // Closes the windows of the objects gone and drops what windows keep of the
    // objects they were filled for (nom: the object deleted; -1: every object).
    void dropObjectWindows(int nom);
    // Takes the lock beside the database file; throws ProgramError when another
    // running program holds it.
    void lockDatabase(const QString& database);
    // Says at once when the database is damaged or read-only, holds a file the program
    // did not write last to the checks of an archive's database (throws
    // backup::UnfitDatabase), and removes what a broken-off restore left in the working
    // folder.
    void checkDatabaseAtStart();

    // Declared first, so it runs last: the data module pointer and the current
    // program are cleared after every window and the data module are gone.
    struct Cleanup {
        ~Cleanup();
    } cleanup_;
    // One running program per database: held from before the database is opened
    // until after it is closed.
    std::unique_ptr<kv::ProcessLock> lock_;
    // The typed memories of the windows whose typed values are stored nowhere (the
    // measures' cost sheets, tariffs, chosen equipment, the user-named measures, the
    // efficiency-coefficient correction), each kept by its window's holding: what they
    // hold is kept per object and follows the selection; the mixer and pump catalogs'
    // follow what they are shown for.
    std::vector<kv::TypedMemory*> typedMemories() const;
    void keepTypedValuesPerObject();
    void typedValuesFollowSelection();
    // Stamps the database file as written last by the program (backup::stampDatabase)
    // when it passed the start's checks and only this program's connection wrote it since.
    void stampDatabase();
    bool wholeCheckDue_ = false;
    bool damageFound_ = false; // by the start's check, said once the windows are made
    // The file passed the checks of an archive's database at this start, or was stamped
    // by the program at its last end; with the connection and its data_version then, by
    // which a write of another connection since is seen.
    bool vouched_ = false;
    void* vouchedHandle_ = nullptr;
    long long vouchedVersion_ = -1;
    std::unique_ptr<QTimer> wholeCheck_;
    std::unique_ptr<TDM> dm_;
    // The windows, in the order of their numbers; destroyed in reverse order.
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm5> form5_;
    std::unique_ptr<TForm6> form6_;
    std::unique_ptr<TForm7> form7_;
    std::unique_ptr<TForm8> form8_;
    std::unique_ptr<TForm9> form9_;
    std::unique_ptr<TForm10> form10_;
    std::unique_ptr<TForm11> form11_;
    std::unique_ptr<TForm12> form12_;
    std::unique_ptr<TForm13> form13_;
    std::unique_ptr<TForm15> form15_;
    std::unique_ptr<TForm16> form16_;
    std::unique_ptr<TForm17> form17_;
    std::unique_ptr<TForm18> form18_;
    std::unique_ptr<TForm19> form19_;
    std::unique_ptr<TForm20> form20_;
    std::unique_ptr<TForm21> form21_;
    std::unique_ptr<TForm22> form22_;
    std::unique_ptr<TForm23> form23_;
    std::unique_ptr<TForm24> form24_;
    std::unique_ptr<TForm25> form25_;
    std::unique_ptr<TForm26> form26_;
    std::unique_ptr<TForm27> form27_;
    std::unique_ptr<TForm28> form28_;
    std::unique_ptr<TForm29> form29_;
    std::unique_ptr<TForm30> form30_;
    std::unique_ptr<TForm31> form31_;
    std::unique_ptr<TForm32> form32_;
    std::unique_ptr<TForm33> form33_;
    std::unique_ptr<TForm34> form34_;
    std::unique_ptr<TForm36> form36_;
    std::unique_ptr<TForm37> form37_;
    std::unique_ptr<TForm39> form39_;
    std::unique_ptr<TForm40> form40_;
    std::unique_ptr<TForm41> form41_;
    std::unique_ptr<TForm42> form42_;
    std::unique_ptr<TForm43> form43_;
    std::unique_ptr<TForm44> form44_;
    std::unique_ptr<TForm45> form45_;
    std::unique_ptr<TForm46> form46_;
    std::unique_ptr<TForm47> form47_;
    std::unique_ptr<TForm48> form48_;
    std::unique_ptr<TForm49> form49_;
    std::unique_ptr<TForm51> form51_;
    std::unique_ptr<TForm52> form52_;
    std::unique_ptr<TForm53> form53_;
    std::unique_ptr<TForm54> form54_;
    std::unique_ptr<TForm55> form55_;
    std::unique_ptr<TForm56> form56_;
    std::unique_ptr<TForm57> form57_;
    std::unique_ptr<TForm58> form58_;
    std::unique_ptr<TForm59> form59_;
    std::unique_ptr<TForm60> form60_;
    std::unique_ptr<TForm61> form61_;
    std::unique_ptr<TForm62> form62_;
    std::unique_ptr<TForm63> form63_;
    std::unique_ptr<TForm64> form64_;
    std::unique_ptr<TForm65> form65_;
    std::unique_ptr<TForm66> form66_;
    std::unique_ptr<TForm67> form67_;
    std::unique_ptr<TForm68> form68_;
    std::unique_ptr<TForm69> form69_;
    std::unique_ptr<TForm70> form70_;
    std::unique_ptr<TForm71> form71_;
    std::unique_ptr<TForm72> form72_;
    std::unique_ptr<TForm73> form73_;
    std::unique_ptr<TForm74> form74_;
    std::unique_ptr<TForm75> form75_;
    std::unique_ptr<TForm76> form76_;
    std::unique_ptr<TForm77> form77_;
    std::unique_ptr<TForm78> form78_;
    std::unique_ptr<TForm79> form79_;
    std::unique_ptr<TForm80> form80_;
    std::unique_ptr<TForm81> form81_;
    std::unique_ptr<TForm82> form82_;
    std::unique_ptr<TForm83> form83_;
    std::unique_ptr<TForm84> form84_;
    std::unique_ptr<TForm85> form85_;
    std::unique_ptr<TForm86> form86_;
    std::unique_ptr<TForm87> form87_;
    std::unique_ptr<TForm88> form88_;
    std::unique_ptr<TForm89> form89_;
};

// The running program; only valid while a Program exists.
Program& program();
bool programExists();

// Caption of the main window and of the program's message boxes.
extern const char* const kProductTitle;

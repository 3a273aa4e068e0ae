#pragma once
// The program object: creates the data module, then the main window, then every
// other window once, in the order of their numbers. They all live until the
// program ends; windows reach each other through program().
#include <QString>
#include <memory>

class TDM;
class TForm1;

class Program {
public:
    // Opens Database/zbq.sqlite in the program folder (kv::programFolder()).
    // Throws ProgramError when the database cannot be opened.
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TDM& dm() const { return *dm_; }
    TForm1& form1() const { return *form1_; }

    // Shows the main window (the splash closes on its own timer once the event loop runs).
    void showMainWindow();

private:
    // Declared first, so it runs last: the data module pointer and the current
    // program are cleared after every window and the data module are gone.
    struct Cleanup {
        ~Cleanup();
    } cleanup_;
    std::unique_ptr<TDM> dm_;
    // The windows, in the order of their numbers; destroyed in reverse order.
    std::unique_ptr<TForm1> form1_;
};

// The running program; only valid while a Program exists.
Program& program();
bool programExists();

// Caption of the main window and of the program's message boxes.
extern const char* const kProductTitle;

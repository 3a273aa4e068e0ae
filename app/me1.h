#pragma once
// "Создать рабочую папку": chooses, creates or changes the working folder and
// writes the settings file once its folders stand.
#include "platform/ui/ui.h"

class TForm41 : public kv::Form {
public:
    TForm41();

    kv::Label* Label6;
    kv::DriveList* DriveComboBox1;
    kv::Label* Label1;
    kv::Edit* Edit1;
    kv::Button* Button1;
    kv::Button* Button2;
    kv::Label* Label2;
    kv::Label* Label3;
    kv::Label* Label4;
    kv::Label* Label5;

    void DriveComboBox1Change();
    void Button1Click();
    void Button2Click();

    // The working folder now stands and is recorded: the result lines, the settings
    // menu of the main window and the button's caption follow.
    void ShowWorkFolder(const QString& path);

    // The name proposed on a place of the drive list: that place + "KVETO".
    static QString proposedFolder(const QString& place);
    // The typed name as a clean path (separators of the system, none at the end).
    static QString cleanFolder(const QString& typed);
    // Empty when the folder may serve as the working folder; otherwise the message.
    static QString refusal(const QString& path);
    // Makes the folder's "Doc" and "Bmp" where missing (an existing one of either case
    // is kept). Throws ProgramError when one cannot be made.
    static void makeSubfolders(const QString& path);
};

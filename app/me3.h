#pragma once
// "Восстановление": the archives of the working folder; the chosen one is unpacked
// into a fresh temporary folder and checked before the confirmation is asked.
#include "platform/ui/ui.h"

#include <QTemporaryDir>
#include <memory>

class TForm46 : public kv::Form {
public:
    TForm46();
    ~TForm46() override;

    kv::Label* Label1;
    kv::ComboBox* ComboBox1;
    kv::Button* Button1;
    kv::Button* Button2;

    void Button1Click();
    void Button2Click();

    // The checked database of the archive unpacked last; empty when there is none.
    QString extractedDatabase() const { return extractedDatabase_; }
    // Removes the unpacked archive (after the restore, or when it is declined).
    void discardExtracted();

private:
    std::unique_ptr<QTemporaryDir> extracted_;
    QString extractedDatabase_;
};

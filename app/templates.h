#pragma once
// The spare report-template sets Form1 and Form2 copied over the working templates
// of the program folder's "form".
#include <QString>
#include <QStringList>

namespace templates {

// The templates a set holds: "otch1.rtf" … "otch17.rtf", then "fot.rtf".
const QStringList& templateNames();

struct RestoreResult {
    QStringList copied;  // in the order of templateNames()
    QStringList missing; // not in the set: the working template stays as it was
    QStringList failed;  // could not be written: the working template stays as it was
};

// Copies every template of the set folder ("Form1", "Form2"; names matched without
// regard to case) onto its working template. Each file is written whole under a
// temporary name and then takes the working name, so a working template is never
// deleted first and is replaced only by a complete copy.
RestoreResult restoreTemplateSet(const QString& setFolder);

// The message for the user: `doneMessage` when every template was restored; with the
// templates not restored named after it, or a refusal when none was.
QString restoreMessage(const QString& setFolder, const RestoreResult& result, const QString& doneMessage);

} // namespace templates

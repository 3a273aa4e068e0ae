#pragma once
#include <QString>
#include <stdexcept>

// An error that stops the running handler and is shown to the user as a message box
// with its Russian text. The handler dispatcher of platform/ui catches it for user
// actions; a handler called from another handler lets it pass up.
class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

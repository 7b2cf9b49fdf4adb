#pragma once
// Questions and messages of the device operations on the terminal: messages go to stderr, a
// question is asked there and answered on stdin (anything but "y" or "yes" is No). Without a
// terminal on stdin every question is answered No, unless `assumeYes` was given.
#include "core/text/MessageSeam.h"

class TerminalQuestion : public MessageSeam
{
public:
    explicit TerminalQuestion(bool assumeYes) : assumeYes_(assumeYes) {}

    static bool stdinIsTerminal();

    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;

private:
    bool assumeYes_;
};

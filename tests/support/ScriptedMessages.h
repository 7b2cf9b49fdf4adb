#pragma once
// Message boxes for tests: every box is recorded, confirmations are answered from a script.
#include "core/text/MessageSeam.h"

#include <QList>
#include <QString>
#include <deque>

class ScriptedMessages : public MessageSeam
{
public:
    enum class Kind { Information, Warning, Error, Confirm, AskText };
    struct Shown
    {
        Kind kind;
        QString text;
    };

    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    // The next scripted answer, or `defaultAnswer` when the script is used up.
    bool confirm(const QString& text) override;
    // The next scripted text, or an empty one (a cancelled question) when the script is used up.
    QString askText(const QString& prompt, const QString& initial) override;

    std::deque<bool> answers;
    std::deque<QString> textAnswers;
    bool defaultAnswer = false;
    QList<Shown> shown;

    // Texts shown so far, of any kind.
    QStringList texts() const;
};

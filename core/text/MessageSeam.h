#pragma once
// The program's way of telling the user something or asking a question. The window layer shows
// message boxes; tests answer through a scripted implementation.
#include <QString>

class MessageSeam
{
public:
    virtual ~MessageSeam() = default;
    // Plain information box with one button.
    virtual void information(const QString& text) = 0;
    // Warning with a single Close button.
    virtual void warning(const QString& text) = 0;
    // Error with a single Close button.
    virtual void error(const QString& text) = 0;
    // Warning with Yes and No; true only for Yes.
    virtual bool confirm(const QString& text) = 0;
    // A line of text typed by the user, starting as `initial`; empty when cancelled.
    virtual QString askText(const QString& prompt, const QString& initial)
    {
        Q_UNUSED(prompt);
        Q_UNUSED(initial);
        return {};
    }
};

#include "tests/support/ScriptedMessages.h"

#include <QStringList>

void ScriptedMessages::information(const QString& text)
{
    shown.append({Kind::Information, text});
}

void ScriptedMessages::warning(const QString& text)
{
    shown.append({Kind::Warning, text});
}

void ScriptedMessages::error(const QString& text)
{
    shown.append({Kind::Error, text});
}

bool ScriptedMessages::confirm(const QString& text)
{
    shown.append({Kind::Confirm, text});
    if (answers.empty())
        return defaultAnswer;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

QString ScriptedMessages::askText(const QString& prompt, const QString& initial)
{
    Q_UNUSED(initial);
    shown.append({Kind::AskText, prompt});
    if (textAnswers.empty())
        return {};
    const QString answer = textAnswers.front();
    textAnswers.pop_front();
    return answer;
}

QStringList ScriptedMessages::texts() const
{
    QStringList result;
    for (const Shown& box : shown)
        result << box.text;
    return result;
}

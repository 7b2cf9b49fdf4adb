#include "core/config/DeviceNameRule.h"

#include "core/text/Cp1251.h"

namespace {

// One code point at i: a valid surrogate pair counts as one.
qsizetype codePointLength(const QString& text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

} // namespace

DeviceNameRule::Verdict DeviceNameRule::check(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); i += codePointLength(name, i)) {
        const QString one = name.mid(i, codePointLength(name, i));
        if (one.size() == 1 && one[0].category() == QChar::Other_Control)
            return {Problem::ControlCharacter, one};
        if (Cp1251::decode(Cp1251::encode(one)) != one)
            return {Problem::OutsideCodePage, one};
    }
    if (name.size() > kMaxLength)
        return {Problem::TooLong, {}};
    return {};
}

bool DeviceNameRule::charactersStorable(const QString& name)
{
    const Problem problem = check(name).problem;
    return problem == Problem::None || problem == Problem::TooLong;
}

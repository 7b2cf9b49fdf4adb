#pragma once
// Which names the logger can keep, as the settings window's name editor accepts them: at most 19
// characters (the logger's 20 bytes keep a terminating zero), each in the logger's code page 1251,
// none a control character (a tab or a line break would break every line-per-logger listing).
#include <QString>

class DeviceNameRule
{
public:
    static constexpr int kMaxLength = 19;

    enum class Problem { None, TooLong, OutsideCodePage, ControlCharacter };
    struct Verdict
    {
        Problem problem = Problem::None;
        QString character; // the first character refused (OutsideCodePage, ControlCharacter)
        bool ok() const { return problem == Problem::None; }
    };

    // Characters refused first (they are refused while typing), then the length.
    static Verdict check(const QString& name);
    // As check(), for the editor while typing: the length is left to the editor.
    static bool charactersStorable(const QString& name);
};

#pragma once
// report.ini: the report settings between runs. Read in UTF-8 or code page 1251, written in UTF-8
// and atomically; sections and keys the program does not know (and the pressure symbol, which the
// output-parameters window owns) are kept as they were.
#include "core/files/FileProblem.h"
#include "core/reports/ReportSettings.h"

#include <QString>
#include <optional>

namespace reports {

class ReportSettingsStore
{
public:
    static constexpr const char* kFileName = "report.ini";

    // report.ini in the user's configuration folder (see userfiles::settingsFile).
    static QString defaultPath();

    // "[section] key" of a limit slot's value and of the time window's start or end, as a message
    // names the line of the file to mend.
    static QString limitKeyName(int slot);
    static QString timeKeyName(bool end);

    struct Loaded
    {
        bool exists = false;        // false: no file, `settings` left empty
        bool failed = false;        // the file is there but cannot be read
        ReportSettings settings;    // every missing key takes its default
        std::optional<QString> pressureSymbol;
        // Without a loaded file: the file and why ("cannot read NAME: cause", English) and the cause.
        QString error;
        FileProblem problem;
    };
    static Loaded load(const QString& path);

    // Writes every key of `settings`, never the pressure symbol. On failure the old file is left
    // intact, `error` says why in English and `problem` gives the cause.
    static bool save(const QString& path, const ReportSettings& settings, QString* error = nullptr,
                     FileProblem* problem = nullptr);
};

} // namespace reports

#pragma once
// What the report needs besides the data: the document texts, three pairs of limits with their
// check boxes and the time window, as the report settings grid holds them (cell texts).
#include <QString>
#include <array>

namespace reports {

// Limit slots in grid order (rows 6..11): upper and lower limit of channels 1..3.
enum LimitSlot { Upper1, Lower1, Upper2, Lower2, Upper3, Lower3, kLimitSlots };

// Columns of the report settings grid: the check boxes, the labels and the values.
constexpr int kCheckColumn = 0;
constexpr int kLabelColumn = 1;
constexpr int kValueColumn = 2;

constexpr int kFirstLimitRow = 6;
constexpr int kTimeCheckRow = 12;
constexpr int kTimeFromRow = 13;
constexpr int kTimeToRow = 14;

inline constexpr int limitRow(int slot) { return kFirstLimitRow + slot; }
inline constexpr int channelOf(int slot) { return slot / 2; }
inline constexpr bool isUpper(int slot) { return slot % 2 == 0; }

struct ReportSettings
{
    QString docName;
    QString object;
    QString organization;
    QString performer;
    std::array<QString, kLimitSlots> limits;
    QString timeFrom;
    QString timeTo;
    // Check boxes of rows 6..12: the six limits, then the time window.
    std::array<bool, kLimitSlots + 1> checks{};

    bool limitOn(int slot) const { return checks[static_cast<std::size_t>(slot)]; }
    bool timeWindowOn() const { return checks[kLimitSlots]; }

    // The texts a key missing from report.ini stands for.
    static ReportSettings defaults();

    bool operator==(const ReportSettings&) const = default;
};

} // namespace reports

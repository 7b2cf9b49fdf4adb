#pragma once
// Everything a report shows, worked out once when it is built: the title texts line by line, the
// statistics, the column headers and the listed records. Pages are painted from this.
#include "core/reports/ReportLimits.h"
#include "core/reports/ReportNumbers.h"
#include "core/reports/ReportSeries.h"
#include "core/reports/ReportSettings.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <span>
#include <cstdint>
#include <vector>

class Dictionary;
class Dorvat;
class SessionStore;

namespace reports {

// The three page designs: one chart picture, or one per channel for "PT" and "RHTP".
enum class ReportDesign { OneChart, PT, RHTP };

struct ReportInput
{
    const Dorvat& dorvat;
    const SessionStore& store;
    const Dictionary& dict;
    ReportSettings settings;
    std::array<QString, kLimitSlots> rowLabels; // column 1 of rows 6..11
    QString pressureSymbol = QStringLiteral("P");
    // Captions of the output-parameter labels: measured quantity, units, from, to, symbol.
    std::array<QString, 5> ptCaptions{QStringLiteral("Измеряемая величина"), QStringLiteral("Единицы измерения"),
                                      QStringLiteral("От"), QStringLiteral("До"), QStringLiteral("Обозначение")};
    QDate today = QDate::currentDate();
    // The archive entry the data came from and its data file's SHA-256, as one line; empty for
    // data that is not from the archive.
    QString archiveSource = {};
};

struct ReportContent
{
    ReportDesign design = ReportDesign::OneChart;
    std::uint8_t typeCode = 0;
    bool alarmLogger = false;
    ReportLimits limits;
    ReportSeries series;
    std::vector<std::uint32_t> rows; // listed records, indexes into `series`

    QString docName;
    QString docDate;
    QString archiveSource = {};
    QStringList upperTitle;
    QStringList rightTitle;
    QStringList filterRight;
    QStringList statistics;

    QString tableTitle;
    QString dateTimeHeader;
    QString parameterHeader;
    std::array<QString, 3> columnHeaders;
    int valueColumns = 2;
    bool rawValues = false;    // a model shown unconverted: its values are the logger's whole numbers
    QString notFiniteText; // a listed value beyond the number range
    QString hourSuffix = QStringLiteral("ч"); // after the hour in the charts' time labels

    // Channel names and units for the chart pictures.
    std::array<QString, 3> channelNames;
    std::array<bool, 3> limitTitles{}; // limit lines titled "Граница T" / "Граница RH"
    bool twoPtAlarm = false;           // both thermometers on one axis, black limit lines
    QString boundTitle;

    // Texts of one listed row: date and time, then the value columns.
    QString dateTimeText(std::size_t row) const;
    QString valueText(std::size_t row, int column) const;
    // The listed row's time, as the date-time text shows it.
    std::uint32_t clockSeconds(std::size_t row) const;
};

enum class BuildOutcome { Built, NoData, BadLimits };

struct BuildResult
{
    BuildOutcome outcome = BuildOutcome::Built;
    bool fewPoints = false; // fewer than 3 points: no chart picture for the one-chart design
    ReportContent content;
};

BuildResult buildReportContent(const ReportInput& input);

// The "PT" area of the adjustment block held (its output parameters and unit).
std::span<const std::uint8_t> ptImage(const Dorvat& d);

} // namespace reports

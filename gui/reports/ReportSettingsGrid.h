#pragma once
// The report settings grid `opttable`: document texts, three pairs of limits with check boxes, the
// time window and the two buttons that save the settings and build the report. The cells are the
// settings while the program runs; report.ini keeps them between runs.
#include "core/config/AlarmKind.h"
#include "core/reports/ReportLabels.h"
#include "core/reports/ReportSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

class Dictionary;
class MessageSeam;
class QPushButton;
class QTableWidget;

namespace reports {

class ReportSettingsGrid : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRows = 17;
    static constexpr int kColumns = 3;
    static constexpr int kButtonWidth = 120;
    static constexpr int kButtonHeight = 18;
    static constexpr int kButtonRow = 16;

    ReportSettingsGrid(QTableWidget& table, const Dictionary& dict, MessageSeam& messages);

    QTableWidget& table() const { return table_; }

    // Clears the grid and lays it out with the active dictionary's labels (and the labels of the
    // last model set-up).
    void buildReportSettingsTable();
    // Fills the cells from report.ini; returns the pressure symbol the file holds. A missing file
    // leaves the cells as they are.
    std::optional<QString> loadReportSettings(const QString& path);
    // "Сохранить настройки": false (after telling the user) when the file cannot be written.
    bool saveReportSettings(const QString& path);

    ReportSettings settings() const;
    void setSettings(const ReportSettings& settings);

    // Rows 6..11 for the model: the per-model set-up of the views calls this.
    void relabelForModel(std::uint8_t typeCode, const PtOutput& pt);
    std::array<QString, kLimitSlots> limitLabels() const;

    // The first and last sample time of the data held: cells (2,13) and (2,14), and what the
    // "Минимум" and "Максимум" buttons put there. Nothing: no data.
    void setDataRange(std::optional<std::int64_t> first, std::optional<std::int64_t> last);

    // Loggers with alarm limits: their limits are not edited here, nor, once one is set, the
    // time window.
    void applyLocks(AlarmKind alarm, bool anyLimitSet);

    // The date and time a time window cell (rows 13 and 14) holds, whatever its text looks like
    // in the current locale; nothing when it holds none.
    std::optional<std::int64_t> timeCellValue(int row) const;

    // Rows 1..4 of a report settings grid: document name, object, organization, performer.
    static QStringList headerTexts(const QTableWidget& table);

    QPushButton* button(int column, int row) const;
    QString cellText(int column, int row) const;
    void setCellText(int column, int row, const QString& text);
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);

signals:
    void saveRequested();
    void reportRequested();

private:
    void addButton(int column, int row, const QString& text);
    void fitButtonCaptions();
    void fitLabelColumn();
    void setTimeCell(int row, std::optional<std::int64_t> clockSeconds);
    void setTimeCellText(int row, const QString& text);

    QTableWidget& table_;
    const Dictionary& dict_;
    MessageSeam& messages_;
    std::optional<std::uint8_t> modelType_;
    PtOutput pt_;
    std::optional<std::int64_t> first_;
    std::optional<std::int64_t> last_;
};

} // namespace reports

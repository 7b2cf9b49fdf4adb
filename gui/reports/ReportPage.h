#pragma once
// The report on the settings tab: the settings grid with report.ini, kept in step with the data
// held and the logger, and "Cформировать отчет" building the report into its preview window.
#include <QObject>
#include "gui/reports/ReportPreview.h"

#include <QPointer>
#include <functional>
#include <memory>

class Dorvat;
class SessionStore;
class TMainForm;

namespace reports {

class ReportSettingsGrid;

class ReportPage : public QObject
{
    Q_OBJECT
public:
    // Builds the grid and reads report.ini from `iniPath` (empty: the current directory's).
    ReportPage(TMainForm& window, Dorvat& dorvat, SessionStore& store, const QString& iniPath = {});
    ~ReportPage() override;

    ReportSettingsGrid& grid() { return *grid_; }
    const QString& iniPath() const { return iniPath_; }
    // The preview of the last report, while it is open.
    ReportPreview* preview() const { return preview_; }
    // The line naming the archive entry the held data came from; unset or empty: none.
    std::function<QString()> archiveSource;

public slots:
    // After the language was chosen: labels from the new dictionary, cell values kept.
    void retranslate();
    // New sessions held: their first and last sample time go into the time window cells.
    void dataArrived();
    // A logger was identified or a file opened: model labels and the alarm locks.
    void loggerChanged();
    void saveSettings();
    // Builds the report and shows its preview; null when there is none (the user was told why).
    ReportPreview* createReport();

private:
    TMainForm& window_;
    Dorvat& dorvat_;
    SessionStore& store_;
    QString iniPath_;
    ReportSettingsGrid* grid_;
    QPointer<ReportPreview> preview_;
};

} // namespace reports

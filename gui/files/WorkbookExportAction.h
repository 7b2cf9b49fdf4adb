#pragma once
// "Сохранить как" → "Excel" (N14): every held session, unfiltered, into an .xlsx workbook. The
// workbook is written on a worker thread from a snapshot of the sessions, so the window stays
// responsive and shows the progress; Cancel (or Esc) stops it and nothing is written. The target
// is replaced only by a complete workbook.
#include <QObject>
#include <QString>

class CancelControl;
class DeviceActivity;
class Dorvat;
class SessionStore;
class TMainForm;
struct FileDialogRequest;

class WorkbookExportAction : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* kSuffix = "xlsx";

    WorkbookExportAction(Dorvat& dorvat, SessionStore& store, TMainForm& window, DeviceActivity& activity,
                         CancelControl& cancel, QObject* parent = nullptr);

    // Export handler; true when a workbook was written.
    bool exportWorkbook();

    // A chosen name without an extension gets ".xlsx": without it the file does not open by a
    // double click.
    static QString withSuffix(const QString& path);

private:
    FileDialogRequest dialogRequest() const;

    Dorvat& dorvat_;
    SessionStore& store_;
    TMainForm& window_;
    DeviceActivity& activity_;
    CancelControl& cancel_;
};

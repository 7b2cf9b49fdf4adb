#pragma once
// The data file menu items: "Сохранить как" → "Файл" (N12) writes what is held to a .dvt file,
// "Открыть файл" (m_openfile) replaces what is held by a file's content and rebuilds the views.
// A file that is refused leaves the data held and the views as they were.
#include "core/files/DataFileImage.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

class ConnectionMonitor;
class DeviceActivity;
class Dorvat;
class SessionStore;
class SessionSummaryTable;
class TMainForm;
struct DataFileProblem;
struct FileDialogRequest;

class DataFileActions : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* kSuffix = "dvt";

    DataFileActions(Dorvat& dorvat, SessionStore& store, TMainForm& window, ConnectionMonitor& monitor,
                    SessionSummaryTable& summary, DeviceActivity& activity, QObject* parent = nullptr);

    // Save handler; true when a file was written.
    bool saveDataFile();
    // Open handler; true when a file's content is held now.
    bool openDataFile();
    // Opens `path` without the dialog (a file named on the command line).
    bool openDataFileAt(const QString& path);
    // Opens a data file's bytes kept elsewhere (an archive entry) exactly as a file is opened.
    bool openDataFileBytes(const QByteArray& bytes);
    // Opens a file chosen without the dialog (a recent file, a dropped one) under the rules of the
    // open handler: refused while a logger is connected, asked first when unsaved data is held.
    bool openChosenFile(const QString& path);

signals:
    // A file's sessions are held and the session list shows them: the data table, the charts and
    // the report rebuild themselves here (the settings tables already refilled on
    // ConnectionMonitor::loggerIdentified).
    void fileOpened();

private:
    FileDialogRequest dialogRequest(const QString& title) const;
    void showReadProgress(const DataFileImage& image);
    QString problemText(const DataFileProblem& problem) const;
    // `path`: the file the image came from; empty for bytes kept elsewhere (no recent file then).
    bool openImage(const std::optional<DataFileImage>& image, const DataFileProblem& problem, const QString& path);

    Dorvat& dorvat_;
    SessionStore& store_;
    TMainForm& window_;
    ConnectionMonitor& monitor_;
    SessionSummaryTable& summary_;
    DeviceActivity& activity_;
};

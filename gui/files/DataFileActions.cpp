#include "gui/files/DataFileActions.h"

#include "core/device/Dorvat.h"
#include "core/files/DataFileReader.h"
#include "core/files/DataFileWriter.h"
#include "core/files/DeviceFileMapping.h"
#include "core/measure/SessionStore.h"
#include "core/text/MessageSeam.h"
#include "gui/app/FileDialogSeam.h"
#include "gui/app/RememberedFolders.h"
#include "gui/app/TMainForm.h"
#include "gui/monitor/ConnectionMonitor.h"
#include "gui/monitor/DeviceActivity.h"
#include "gui/monitor/MainFormUi.h"
#include "gui/monitor/SessionSummaryTable.h"

#include <QFileInfo>
#include <QLocale>

namespace {

// Steps of the gauge while a session's bytes are taken over.
constexpr qsizetype kProgressStep = 64 * 1024;

} // namespace

DataFileActions::DataFileActions(Dorvat& dorvat, SessionStore& store, TMainForm& window,
                                 ConnectionMonitor& monitor, SessionSummaryTable& summary,
                                 DeviceActivity& activity, QObject* parent)
    : QObject(parent), dorvat_(dorvat), store_(store), window_(window), monitor_(monitor),
      summary_(summary), activity_(activity)
{
}

bool DataFileActions::saveDataFile()
{
    if (activity_.busy())
        return false;
    MessageSeam& messages = window_.messages();
    if (!devicefile::hasRecords(dorvat_, store_)) {
        messages.warning(window_.dictionary().no_data_save);
        return false;
    }
    DataFileProblem problem;
    const std::optional<DataFileImage> image = devicefile::imageFromDevice(dorvat_, store_, &problem);
    if (!image) {
        messages.error(problemText(problem));
        return false;
    }
    const QString path = window_.fileDialogs().saveFileName(dialogRequest(window_.ui()->N123->title()));
    if (path.isEmpty())
        return false;
    if (!writeDataFile(path, *image, &problem)) {
        messages.error(problemText(problem));
        return false;
    }
    window_.setDataUnsaved(false);
    window_.setOpenFile(path);
    window_.addRecentFile(path);
    window_.showSaved(path);
    return true;
}

bool DataFileActions::openDataFile()
{
    // Opening is offered only while no logger is connected; its identity would be replaced.
    if (activity_.busy() || dorvat_.connected || !window_.confirmDataLoss())
        return false;
    const QString path = window_.fileDialogs().openFileName(dialogRequest(window_.ui()->m_openfile->text()));
    if (path.isEmpty())
        return false;
    return openDataFileAt(path);
}

bool DataFileActions::openChosenFile(const QString& path)
{
    if (activity_.busy() || dorvat_.connected || path.isEmpty() || !window_.confirmDataLoss())
        return false;
    if (openDataFileAt(path)) {
        window_.rememberedFolders().rememberFolderOf(path, QLatin1String(kSuffix));
        return true;
    }
    // A recent file moved or deleted since: the error said so, and the list forgets it.
    if (!QFileInfo::exists(path))
        window_.removeRecentFile(path);
    return false;
}

bool DataFileActions::openDataFileAt(const QString& path)
{
    if (activity_.busy() || dorvat_.connected || path.isEmpty())
        return false;
    const DeviceActivity::Operation operation(activity_);
    DataFileProblem problem;
    const std::optional<DataFileImage> image = readDataFile(path, &problem);
    return openImage(image, problem, path);
}

bool DataFileActions::openDataFileBytes(const QByteArray& bytes)
{
    if (activity_.busy() || dorvat_.connected)
        return false;
    const DeviceActivity::Operation operation(activity_);
    DataFileProblem problem;
    const std::optional<DataFileImage> image = parseDataFile(bytes, &problem);
    return openImage(image, problem, QString());
}

bool DataFileActions::openImage(const std::optional<DataFileImage>& image, const DataFileProblem& problem,
                                const QString& path)
{
    if (!image) {
        window_.messages().error(problemText(problem));
        return false;
    }
    showReadProgress(*image);
    window_.showProgress(0, 100, 0, QString());
    if (!devicefile::applyImageToDevice(*image, dorvat_, store_)) {
        window_.messages().error(window_.dictionary().error_file_crc32);
        return false;
    }
    monitor_.identityReplaced();
    summary_.fillSessionSummary(dorvat_, store_);
    window_.setDataUnsaved(false);
    window_.setOpenFile(path);
    if (!path.isEmpty())
        window_.addRecentFile(path);
    emit fileOpened();
    return true;
}

FileDialogRequest DataFileActions::dialogRequest(const QString& title) const
{
    FileDialogRequest request;
    request.title = QString(title).remove(QLatin1Char('&'));
    request.filter = QStringLiteral("%1 (*.%1)").arg(QLatin1String(kSuffix));
    request.defaultSuffix = QLatin1String(kSuffix);
    return request;
}

void DataFileActions::showReadProgress(const DataFileImage& image)
{
    const QString reading = window_.dictionary().reading_data_sess + QLatin1Char(' ');
    for (qsizetype s = 0; s < image.sessions.size(); ++s) {
        const QString text = reading + QLocale().toString(s);
        const qsizetype length = image.sessions[s].size();
        for (qsizetype done = 0; done < length; done += kProgressStep)
            window_.showProgress(0, length, done, text);
        window_.showProgress(0, length, length, text);
    }
}

QString DataFileActions::problemText(const DataFileProblem& problem) const
{
    return dataFileProblemText(problem, window_.dictionary());
}

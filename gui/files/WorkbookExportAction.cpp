#include "gui/files/WorkbookExportAction.h"

#include "core/device/Dorvat.h"
#include "core/files/DeviceFileMapping.h"
#include "core/files/OutputFile.h"
#include "core/files/WorkbookTexts.h"
#include "core/files/XlsxWriter.h"
#include "core/measure/SessionRecords.h"
#include "core/measure/SessionStore.h"
#include "core/text/MessageSeam.h"
#include "gui/app/FileDialogSeam.h"
#include "gui/app/TMainForm.h"
#include "gui/monitor/CancelControl.h"
#include "gui/monitor/DeviceActivity.h"
#include "gui/monitor/MainFormUi.h"
#include "gui/reports/ReportSettingsGrid.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

namespace {

// How often the window shows the worker's progress and passes a cancel on.
constexpr int kPollMs = 50;

} // namespace

WorkbookExportAction::WorkbookExportAction(Dorvat& dorvat, SessionStore& store, TMainForm& window,
                                           DeviceActivity& activity, CancelControl& cancel, QObject* parent)
    : QObject(parent), dorvat_(dorvat), store_(store), window_(window), activity_(activity), cancel_(cancel)
{
}

QString WorkbookExportAction::withSuffix(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + QLatin1String(kSuffix);
}

bool WorkbookExportAction::exportWorkbook()
{
    if (activity_.busy())
        return false;
    MessageSeam& messages = window_.messages();
    const Dictionary& dict = window_.dictionary();
    if (!devicefile::hasRecords(dorvat_, store_)) {
        messages.warning(dict.no_data_save);
        return false;
    }
    if (dorvat_.adjustmentUnknown) {
        // Its values would be converted with coefficients that may not be the logger's.
        messages.error(dict.adj_must_reread);
        return false;
    }
    const QString path = withSuffix(window_.fileDialogs().saveFileName(dialogRequest()));
    if (path.isEmpty())
        return false;

    const DeviceActivity::Operation operation(activity_);
    const CancelControl::Armed armed(cancel_);
    // The worker reads only this snapshot; the held data may change meanwhile.
    const measure::SessionRecords records(dorvat_, store_);
    // The title texts as the report settings grid holds them now, saved or not.
    const WorkbookTexts texts = workbookTexts(dorvat_, dict, reports::ReportSettingsGrid::headerTexts(*window_.ui()->opttable),
                                              window_.pressureSymbol());

    OutputFile target(path);
    if (!target.open()) {
        messages.error(dict.error_file_save.arg(path, fileCauseText(target.problem(), dict)));
        return false;
    }

    std::atomic<std::size_t> done{0};
    std::atomic<std::size_t> total{records.longestSession()};
    std::atomic<bool> stop{false};
    XlsxWriter writer;
    XlsxWriter::Result result = XlsxWriter::Result::Failed;
    XlsxWriter::Callbacks callbacks;
    callbacks.progress = [&](std::size_t rows, std::size_t all) {
        done = rows;
        total = all;
    };
    callbacks.cancelled = [&stop] { return stop.load(); };
    std::unique_ptr<QThread> worker(QThread::create([&] {
        result = writer.writeTo(target, texts, records, callbacks);
    }));

    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPollMs);
    const QString progressText = dict.export_progress;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (cancel_.requested())
            stop = true;
        window_.showProgress(0, qint64(total.load()), qint64(done.load()), progressText);
    });
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    window_.showProgress(0, qint64(total.load()), 0, progressText);
    worker->start();
    poll.start();
    loop.exec();
    worker->wait();
    poll.stop();
    window_.showProgress(0, 100, 0, QString());

    // A cancel that came after the last rows still keeps the target as it was.
    if (result == XlsxWriter::Result::Cancelled || cancel_.requested()) {
        window_.showProgress(0, 0, 0, dict.export_cancelled);
        return false;
    }
    if (result != XlsxWriter::Result::Written) {
        messages.error(dict.error_file_save.arg(writer.problem().path, fileCauseText(writer.problem(), dict)));
        return false;
    }
    // A cancel up to the moment of the rename still keeps the target as it was.
    if (!target.commit([this] { return cancel_.requested(); })) {
        if (target.wasCancelled()) {
            window_.showProgress(0, 0, 0, dict.export_cancelled);
            return false;
        }
        messages.error(dict.error_file_save.arg(path, fileCauseText(target.problem(), dict)));
        return false;
    }
    messages.information(dict.saved);
    return true;
}

FileDialogRequest WorkbookExportAction::dialogRequest() const
{
    FileDialogRequest request;
    request.title = QString(window_.ui()->N14->text()).remove(QLatin1Char('&'));
    request.filter = QStringLiteral("%1 (*.%1)").arg(QLatin1String(kSuffix));
    request.defaultSuffix = QLatin1String(kSuffix);
    return request;
}

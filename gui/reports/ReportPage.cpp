/*
 * Connects the report settings grid to the window, the logger and the held sessions. On
 * construction it builds the grid and loads report.ini. Afterwards it keeps the time window, model
 * labels and alarm locks current as data, logger and language change. It builds a report into a
 * preview dialog, closing the previous one first. Its inputs are the grid's save and report
 * requests and the window's translation signal.
 */
#include "gui/reports/ReportPage.h"

#include "core/config/LoggerLimits.h"
#include "core/device/Dorvat.h"
#include "core/reports/ReportInputs.h"
#include "core/reports/ReportSettingsStore.h"
#include "core/text/MessageSeam.h"
#include "gui/app/TMainForm.h"
#include "gui/app/TpUserForm.h"
#include "gui/reports/ReportPreview.h"
#include "gui/reports/ReportSettingsGrid.h"
#include "report/ReportContent.h"
#include "report/ReportDocument.h"
#include "ui_TMainForm.h"

#include <QApplication>
#include <QLabel>

namespace reports {

ReportPage::ReportPage(TMainForm& window, Dorvat& dorvat, SessionStore& store, const QString& iniPath)
    : QObject(&window)
    , window_(window)
    , dorvat_(dorvat)
    , store_(store)
    , iniPath_(iniPath.isEmpty() ? ReportSettingsStore::defaultPath() : iniPath)
    , grid_(new ReportSettingsGrid(*window.ui()->opttable, window.dictionary(), window.messages()))
{
    grid_->buildReportSettingsTable();
    // A loaded file that names a pressure symbol also sets that symbol on the window.
    if (const auto symbol = grid_->loadReportSettings(iniPath_))
        window_.setPressureSymbol(*symbol);
    connect(grid_, &ReportSettingsGrid::saveRequested, this, &ReportPage::saveSettings);
    connect(grid_, &ReportSettingsGrid::reportRequested, this, [this] { createReport(); });
    connect(&window_, &TMainForm::translationApplied, this, &ReportPage::retranslate);
}

ReportPage::~ReportPage() = default;

void ReportPage::retranslate()
{
    // Rebuilding the table resets its cells, so the settings are taken first and put back
    // afterwards. Model labels and locks are then applied again.
    const ReportSettings kept = grid_->settings();
    grid_->buildReportSettingsTable();
    grid_->setSettings(kept);
    loggerChanged();
}

void ReportPage::dataArrived()
{
    const DataReportInputs inputs = dataReportInputs(dorvat_, store_);
    grid_->setDataRange(inputs.first, inputs.last);
    loggerChanged();
}

void ReportPage::loggerChanged()
{
    // With typeCode 0 the model labels stay as they are; the alarm locks are applied either way.
    if (dorvat_.typeCode != 0)
        grid_->relabelForModel(dorvat_.typeCode, ptOutputOf(ptImage(dorvat_)));
    grid_->applyLocks(loggerlimits::alarmKindOf(dorvat_), loggerlimits::view(dorvat_).anySet());
}

void ReportPage::saveSettings()
{
    grid_->saveReportSettings(iniPath_);
}

ReportPreview* ReportPage::createReport()
{
    const Dictionary& dict = window_.dictionary();
    if (dorvat_.adjustmentUnknown) {
        // Its values and the output range would come from coefficients that may not be the logger's.
        window_.messages().error(dict.adj_must_reread);
        return nullptr;
    }
    // The input combines the grid's settings laid over the data's first and last times, the limit
    // labels and the window's pressure symbol.
    ReportInput input{dorvat_, store_, dict, reportSettingsOver(grid_->settings(), dataReportInputs(dorvat_, store_)),
                      grid_->limitLabels(), window_.pressureSymbol()};
    if (archiveSource)
        input.archiveSource = archiveSource();
    if (TpUserForm* form = window_.pUserForm()) {
        // The user form's labels are found by object name and fill ptCaptions in this order. A
        // missing label leaves its slot as the input set it.
        const char* names[] = {"lbMeas", "lbUnits", "lbFrom", "lbTo", "lbSymbol"};
        for (std::size_t i = 0; i < std::size(names); ++i)
            if (const auto* label = form->findChild<QLabel*>(QLatin1String(names[i])))
                input.ptCaptions[i] = label->text();
    }
    // The wait cursor covers building the content and, below, laying out the document.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BuildResult result = buildReportContent(input);
    QApplication::restoreOverrideCursor();
    MessageSeam& messages = window_.messages();
    if (result.outcome == BuildOutcome::NoData) {
        messages.warning(dict.no_data_report);
        return nullptr;
    }
    // The too-few-points warning comes before the limits check, so a report refused for bad limits
    // can show both messages.
    if (result.fewPoints)
        messages.warning(dict.GraphBuildError);
    if (result.outcome == BuildOutcome::BadLimits) {
        messages.error(dict.error_report_convert);
        return nullptr;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto document = std::make_shared<ReportDocument>(std::move(result.content));
    QApplication::restoreOverrideCursor();
    // The old preview deletes itself when closed and the QPointer then clears, so one preview
    // replaces the other.
    if (preview_)
        preview_->close();
    preview_ = new ReportPreview(std::move(document), dict, messages, window_.fileDialogs(), &window_);
    preview_->show();
    return preview_;
}

} // namespace reports

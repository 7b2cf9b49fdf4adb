/*
 * Ties the main window's data views together. It builds the chart panel, the side panel, the table
 * page, the model set-up, the chart mouse handling and the live-point adapter, and it links their
 * callbacks. rebuildViews fills the table at once but builds the charts only while their page is
 * current; otherwise it marks them outdated, and buildOutdatedCharts builds them when the page
 * comes up or the live adapter is first used. The rebuilding_ flag stops re-entry while a progress
 * gauge lets events through. This covers both a second rebuild and session check boxes changing in
 * the middle of a build.
 */
#include "gui/views/DataViews.h"

#include "gui/views/LiveChartAdapter.h"

#include "core/device/Dorvat.h"
#include "core/files/FileProblem.h"
#include "core/device/ModelCode.h"
#include "core/measure/ChannelLabels.h"
#include "core/measure/SessionStore.h"
#include "core/text/MessageSeam.h"
#include "gui/app/FileDialogSeam.h"
#include "gui/app/TMainForm.h"
#include "gui/monitor/MainFormUi.h"
#include "gui/monitor/SessionSummaryTable.h"
#include "gui/views/ChartMouse.h"
#include "gui/views/ChartPicture.h"
#include "gui/views/ChartSidePanel.h"
#include "gui/views/DataTablePage.h"
#include "gui/views/FilterControls.h"
#include "gui/views/ModelViews.h"
#include "gui/views/SessionProgress.h"
#include "gui/views/ShownSessions.h"

#include <QLocale>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>

DataViews::DataViews(TMainForm& window, Dorvat& dorvat, SessionStore& store, QObject* parent)
    : QObject(parent), window_(window), dorvat_(dorvat), store_(store)
{
    Ui::TMainForm* ui = window_.ui();
    // The order matters: the side panel, model views and mouse take the chart panel by reference,
    // and the model views also take the side panel, so those two are created first.
    charts_ = std::make_unique<ChartPanel>(ui->Chart1, ui->Chart3, ui->Chart4);
    side_ = std::make_unique<ChartSidePanel>(window_, *charts_);
    table_ = std::make_unique<DataTablePage>(window_);
    modelViews_ = std::make_unique<ModelViews>(window_, dorvat_, *charts_, *side_);
    mouse_ = std::make_unique<ChartMouse>(*charts_, *side_, *window_.timer2());
    live_ = std::make_unique<LiveChartAdapter>(*charts_);
    // Any live use first builds charts that were left outdated, so live points are added to the
    // full curve and not to an empty one.
    live_->beforeUse = [this] { buildOutdatedCharts(); };
    // The limit lines read the panel's value bounds anew on each refresh; the controls hold the
    // only copy of them.
    charts_->limitSource = [this] { return filtercontrols::readBounds(*window_.ui()); };
    mouse_->afterMove = [this] { charts_->refreshLimitLines(); };
    mouse_->contextMenu = [this](QCustomPlot* chart, const QPoint& at) { showPictureMenu(chart, at); };
    wireControls();
    setupModelViews();
}

DataViews::~DataViews() = default;

LiveChartSink& DataViews::liveSink()
{
    return *live_;
}

void DataViews::wireControls()
{
    Ui::TMainForm* ui = window_.ui();
    connect(ui->Button10, &QPushButton::clicked, this, &DataViews::autoScale);
    connect(ui->Hide, &QPushButton::clicked, this, [ui] { ui->Panel5->setVisible(!ui->Panel5->isVisible()); });
    connect(ui->MarkCheck, &QCheckBox::toggled, this, [this](bool on) {
        charts_->setCursorVisible(on);
        charts_->replotLines();
    });
    connect(ui->LimitsCheck, &QCheckBox::toggled, this, [this](bool on) {
        charts_->setLimitsVisible(on);
        if (on)
            charts_->refreshLimitLines();
        charts_->replotCharts();
    });
    // Toggling any of the six bound check boxes redraws the limit lines at once.
    for (QCheckBox* box : {ui->Filter1Max, ui->Filter1Min, ui->Filter2Max, ui->Filter2Min, ui->Filter3Max, ui->Filter3Min})
        connect(box, &QCheckBox::toggled, this, &DataViews::refreshLimitLines);
    // Only a check-state change in a session row rebuilds the views. Header rows and other columns
    // are ignored, and so are changes made while a rebuild runs.
    connect(ui->sessTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == SessionSummaryTable::Check && item->row() >= SessionSummaryTable::HeaderRows && !rebuilding_)
            rebuildViews();
    });
    connect(&window_, &TMainForm::translationApplied, this, &DataViews::retranslate);
    // Switching to the charts page builds any charts left outdated by data that arrived while
    // another page was shown.
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (chartsInSight())
            buildOutdatedCharts();
    });
    // Whatever moved the axes (a fit, a zoom, the online mode's autoscale), the side panel's
    // fields show the ranges in force.
    connect(charts_.get(), &ChartPanel::rangesChanged, side_.get(), &ChartSidePanel::refreshSidePanel);
}

std::optional<ChartPanel::Range> DataViews::channelValueRange(int channel) const
{
    // Channel index 1 of a model::kT logger has no range even if its graph holds points, and any
    // index outside 0..1 has none either.
    if (channel == 1 && dorvat_.typeCode == model::kT)
        return std::nullopt;
    if (channel < 0 || channel > 1)
        return std::nullopt;
    return charts_->valueRange(channel);
}

std::vector<bool> DataViews::shownSessionChoice() const
{
    QTableWidget* list = window_.ui()->sessTable;
    // The default is true, so a session whose row has no check item counts as shown.
    std::vector<bool> shown(store_.size(), true);
    for (std::size_t s = 0; s < shown.size(); ++s) {
        // Session s sits HeaderRows rows below the top of the list, in the Check column.
        const QTableWidgetItem* item = list->item(SessionSummaryTable::HeaderRows + int(s), SessionSummaryTable::Check);
        shown[s] = !item || item->checkState() == Qt::Checked;
    }
    return shown;
}

void DataViews::checkAllSessions()
{
    QTableWidget* list = window_.ui()->sessTable;
    // Signals are blocked so that checking every row fires no itemChanged and no rebuild per row;
    // sessionsLoaded rebuilds once afterwards.
    const QSignalBlocker block(list);
    for (int row = SessionSummaryTable::HeaderRows; row < list->rowCount(); ++row) {
        if (QTableWidgetItem* item = list->item(row, SessionSummaryTable::Check))
            item->setCheckState(Qt::Checked);
    }
    list->viewport()->update();
}

void DataViews::sessionsLoaded()
{
    checkAllSessions();
    rebuildViews();
}

void DataViews::rebuildViews()
{
    if (rebuilding_)
        return; // the gauge lets events through; a second rebuild waits for the first
    if (dorvat_.adjustmentUnknown) {
        // The coefficients held may not be the logger's: no value is shown converted with them.
        clearViews();
        // With the gauge's range empty, it shows only the prompt to read the adjustment again.
        window_.showProgress(0, 0, 0, window_.dictionary().adj_must_reread);
        // Listeners still get viewsRebuilt, this time for the cleared views.
        emit viewsRebuilt();
        return;
    }
    rebuilding_ = true;
    // The unit is taken from the PT model's adjustment image, whatever the current model.
    const QString ptUnit = measure::ptUnitText(dorvat_.adjustmentImage(model::kPT));
    // The table is filled first, because the time window and the charts read the sessions back
    // from the table's model and not from the store.
    table_->showSessions(shownSessionsOf(dorvat_, store_, shownSessionChoice()), ptUnit);
    showTimeWindow();
    if (chartsInSight()) {
        buildCharts();
        charts_->replotCharts();
    } else {
        // Off the charts page the old curves are dropped now and the set-up and side table are
        // refreshed, so nothing stale remains; the build waits for the page.
        charts_->clear();
        setupModelViews();
        side_->refillTable();
        chartsOutdated_ = true;
    }
    // The flag is cleared before viewsRebuilt, so a handler of that signal is not blocked from
    // rebuilding.
    rebuilding_ = false;
    emit viewsRebuilt();
}

bool DataViews::chartsInSight() const
{
    return window_.ui()->PageControl1->currentWidget() == window_.ui()->TabSheet3;
}

void DataViews::buildOutdatedCharts()
{
    // During a rebuild this returns with chartsOutdated_ still set, so a later call builds the
    // charts.
    if (!chartsOutdated_ || rebuilding_)
        return;
    rebuilding_ = true; // the gauge lets events through, a change of the session list too
    buildCharts();
    rebuilding_ = false;
    charts_->replotChartsNow(); // their page may be coming up now: no paint of the old picture
}

void DataViews::showTimeWindow()
{
    std::int64_t first = 0;
    std::int64_t last = 0;
    // When timeSpan finds no records, the pickers keep their previous window.
    if (table_->model().sessions().timeSpan(first, last))
        filtercontrols::setWindow(*window_.ui(), first, last);
}

void DataViews::buildCharts()
{
    // Cleared at the start; every caller sets rebuilding_ around this build or runs inside
    // rebuildViews.
    chartsOutdated_ = false;
    const ShownSessions& data = table_->model().sessions();
    charts_->clear();
    setupModelViews();
    charts_->fill(data, sessionProgress(window_, data, window_.dictionary().create_graph_sess));
    window_.showProgress(0, 100, 0, QString());
    // fitAxes runs both before and after refreshLimitLines, and chooseTimeLabels follows the last
    // fit.
    charts_->fitAxes();
    charts_->refreshLimitLines();
    charts_->fitAxes();
    charts_->chooseTimeLabels();
    side_->refillTable();
    side_->refreshSidePanel();
}

void DataViews::clearViews()
{
    // Cleared so that showing the charts page later builds nothing from data already dropped.
    chartsOutdated_ = false;
    table_->clear();
    charts_->clear();
    side_->refillTable();
}

void DataViews::setupModelViews()
{
    modelViews_->setupModelViews();
}

void DataViews::retranslate()
{
    // Everything the views wrote from the dictionary: titles, captions and the side table (the
    // model set-up), the table's channel headers, the time labels (their hour suffix).
    setupModelViews();
    table_->retranslate();
    charts_->chooseTimeLabels();
    charts_->replotCharts();
}

void DataViews::autoScale()
{
    charts_->autoScale();
    side_->refreshSidePanel();
}

void DataViews::limitFiltersApplied()
{
    // The limit lines are made visible whatever the LimitsCheck box shows.
    charts_->setLimitsVisible(true);
    charts_->refreshLimitLines();
    charts_->fitAxes();
    charts_->replotCharts();
}

void DataViews::refreshLimitLines()
{
    charts_->refreshLimitLines();
    charts_->replotCharts();
}

void DataViews::showPictureMenu(QCustomPlot* chart, const QPoint& globalPos)
{
    QMenu menu(&window_);
    QAction* save = menu.addAction(window_.dictionary().save_chart_picture);
    // A dismissed menu returns null, which ends here like any other choice.
    if (menu.exec(globalPos) != save)
        return;
    FileDialogRequest request;
    // The dialog title is a copy of the action text with its '&' shortcut markers removed, so the
    // action keeps its own text.
    request.title = QString(save->text()).remove(QLatin1Char('&'));
    request.filter = chartpicture::dialogFilter();
    request.defaultSuffix = QStringLiteral("png");
    const QString path = window_.fileDialogs().saveFileName(request);
    if (path.isEmpty())
        return;
    FileProblem problem;
    // On failure the message is the dictionary text followed by the cause in parentheses.
    if (!chartpicture::save(*chart, path, &problem))
        window_.messages().error(window_.dictionary().save_chart_failed + QLatin1Char(' ')
                                 + QLatin1Char('(') + fileCauseText(problem, window_.dictionary()) + QLatin1Char(')'));
}

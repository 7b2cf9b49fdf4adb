/*
 * Builds the archive's history panel and runs its actions on the window's thread. The constructor
 * creates the fields, chart, excursion table and range picker, lays them out, and wires the
 * buttons, Enter in the fields, archive changes and translation. reloadLoggers fills the tickable
 * logger list from the archive, and updateButtons copies the ticked loggers into the range picker
 * and enables the two range buttons. showHistory reads each ticked logger's history over the date
 * range into the chart and, when a bound is typed, the excursions into the table and chart.
 * openRange serializes one logger's download and passes the bytes to openDataFileBytes;
 * reportRange follows a successful openRange with makeReport.
 */
#include "gui/archive/HistoryView.h"

#include "core/archive/ArchiveHistory.h"
#include "core/files/DataFileError.h"
#include "core/files/DataFileWriter.h"
#include "core/measure/ChannelLabels.h"
#include "core/text/Dictionary.h"
#include "core/text/MessageSeam.h"
#include "gui/app/TMainForm.h"
#include "gui/archive/ArchiveConnection.h"
#include "gui/archive/ExcursionTableModel.h"
#include "gui/archive/HistoryChart.h"
#include "gui/monitor/MainFormUi.h"
#include "gui/views/ChartMouse.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <qcustomplot.h>

namespace {

// Each list item keeps its logger's serial number under this role; tickedLoggers, tickLogger and
// updateButtons read it back as an unsigned value.
constexpr int kSerialRole = Qt::UserRole;

// Sets the object name and returns the same widget, so each widget is created and named in one
// expression in the constructor.
template <typename Widget>
Widget* historyNamed(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Reads the date and time as if they were UTC, so the seconds count is the clock reading itself
// with no zone offset: midnight of a day gives the same count whatever the local time zone is.
std::int64_t clockSecondsOf(const QDateTime& wallClock)
{
    return QDateTime(wallClock.date(), wallClock.time(), QTimeZone::utc()).toSecsSinceEpoch();
}

// Wait cursor while the archive is read on the window's thread.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is deleted so that each override set in the constructor is matched by exactly one
    // restore.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

HistoryView::HistoryView(TMainForm& window, ArchiveConnection& connection, QWidget* parent)
    : QWidget(parent), window_(window), connection_(connection)
{
    setObjectName(QStringLiteral("historyView"));
    loggersLabel_ = new QLabel(this);
    loggers_ = historyNamed(new QListWidget(this), "historyLoggers");
    fromLabel_ = new QLabel(this);
    from_ = historyNamed(new QDateEdit(this), "historyFrom");
    toLabel_ = new QLabel(this);
    to_ = historyNamed(new QDateEdit(this), "historyTo");
    channelLabel_ = new QLabel(this);
    channel_ = historyNamed(new QComboBox(this), "historyChannel");
    boundLabel_ = new QLabel(this);
    side_ = historyNamed(new QComboBox(this), "historySide");
    bound_ = historyNamed(new QLineEdit(this), "historyBound");
    show_ = historyNamed(new QPushButton(this), "historyShow");
    line_ = historyNamed(new QLabel(this), "historyLine");
    plot_ = historyNamed(new QCustomPlot(this), "historyChart");
    cursor_ = historyNamed(new QLabel(this), "historyCursor");
    table_ = historyNamed(new QTableView(this), "historyExcursions");
    rangeOfLabel_ = new QLabel(this);
    rangeOf_ = historyNamed(new QComboBox(this), "historyRangeOf");
    open_ = historyNamed(new QPushButton(this), "historyOpen");
    report_ = historyNamed(new QPushButton(this), "historyReport");
    excursions_ = new ExcursionTableModel(window.dictionary(), this);
    chart_ = new HistoryChart(plot_, cursor_, this);
    throttle_ = new QTimer(this);
    throttle_->setInterval(1);
    mouse_ = new ChartMouse(*chart_, *chart_, *throttle_, this);

    // Both dates start at today, and then from_ moves back one month. Until reloadLoggers moves
    // the range to the newest download, the range is the last month ending today.
    for (QDateEdit* edit : {from_, to_}) {
        edit->setCalendarPopup(true);
        edit->setDate(QDate::currentDate());
    }
    from_->setDate(QDate::currentDate().addMonths(-1));
    // There is one entry per channel, from 1 to kMaxChannels. showHistory uses the combo's
    // zero-based index, not its text, as the channel.
    for (int c = 1; c <= HistorySegment::kMaxChannels; ++c)
        channel_->addItem(QString::number(c));
    // Two empty entries whose text retranslate sets. Index 0 means above and index 1 means below,
    // as showHistory maps them to ExcursionQuery::Side.
    side_->addItems({QString(), QString()});
    bound_->setMaximumWidth(90);
    loggers_->setMaximumWidth(260);
    rangeOf_->setMaximumWidth(260);
    line_->setWordWrap(true);
    line_->hide();
    plot_->setMinimumHeight(200);
    table_->setModel(excursions_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);

    auto* left = new QVBoxLayout;
    left->addWidget(loggersLabel_);
    left->addWidget(loggers_, 1);
    left->addWidget(rangeOfLabel_);
    left->addWidget(rangeOf_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open_);
    buttons->addWidget(report_);
    left->addLayout(buttons);
    auto* fields = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{fromLabel_, from_, toLabel_, to_, channelLabel_, channel_,
                                                      boundLabel_, side_, bound_, show_})
        fields->addWidget(w);
    fields->addStretch();
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(plot_);
    split->addWidget(table_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({3, 1}); // weights: the chart three quarters
    split->setChildrenCollapsible(false);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addWidget(line_);
    right->addWidget(split, 1);
    right->addWidget(cursor_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    // Tab goes from the choice of loggers through the fields to the results and their buttons.
    const QList<QWidget*> order{loggers_, from_, to_, channel_, side_, bound_, show_, table_, rangeOf_, open_, report_};
    // Chains each widget to the next, so for N widgets there are N-1 calls.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The filter makes Enter in any of these fields run showHistory (see eventFilter).
    for (QWidget* field : std::initializer_list<QWidget*>{loggers_, from_, to_, channel_, side_, bound_})
        field->installEventFilter(this);

    connect(show_, &QPushButton::clicked, this, &HistoryView::showHistory);
    connect(open_, &QPushButton::clicked, this, &HistoryView::openRange);
    connect(report_, &QPushButton::clicked, this, &HistoryView::reportRange);
    // Ticking or unticking a logger rebuilds the range picker and the button states, but it does
    // not redraw the chart.
    connect(loggers_, &QListWidget::itemChanged, this, &HistoryView::updateButtons);
    // A download archived while the history is shown may bring a logger it does not list yet.
    connect(&connection, &ArchiveConnection::entriesChanged, this, [this] {
        // The list is only reloaded while the view is shown. A hidden view keeps its old list
        // until reloadLoggers is called again.
        if (isVisible())
            reloadLoggers();
    });
    // Open and Report follow the enabled state of the main window's open-file action (see
    // updateButtons).
    connect(window.ui()->m_openfile, &QAction::changed, this, &HistoryView::updateButtons);
    connect(&window, &TMainForm::translationApplied, this, &HistoryView::retranslate);
    // Run once here so every label and button has its text and state before the view is first
    // shown.
    retranslate();
    updateButtons();
}

HistoryView::~HistoryView() = default;

void HistoryView::retranslate()
{
    const Dictionary& d = window_.dictionary();
    loggersLabel_->setText(d.history_loggers);
    fromLabel_->setText(d.archive_filter_from);
    toLabel_->setText(d.archive_filter_to);
    channelLabel_->setText(d.history_channel);
    boundLabel_->setText(d.history_bound);
    side_->setItemText(0, d.history_above);
    side_->setItemText(1, d.history_below);
    show_->setText(d.archive_filter_show);
    rangeOfLabel_->setText(d.history_range_of);
    open_->setText(d.archive_open);
    report_->setText(d.history_report);
    chart_->setHourSuffix(d.hour_suffix);
    chart_->chooseTimeLabels();
    // Emitting headerDataChanged over every column makes the table view ask again for its header
    // texts in the new language.
    emit excursions_->headerDataChanged(Qt::Horizontal, 0, excursions_->columnCount() - 1);
}

bool HistoryView::eventFilter(QObject* watched, QEvent* event)
{
    // Return or Enter in a filtered field runs showHistory and is consumed, so the field never
    // sees it. Every other event goes on to the base filter.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            showHistory();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HistoryView::showLine(const QString& text)
{
    // An empty text hides the line, so it takes no room when there is nothing to say.
    line_->setText(text);
    line_->setVisible(!text.isEmpty());
}

QList<std::uint32_t> HistoryView::tickedLoggers() const
{
    QList<std::uint32_t> serials;
    // Serials come back in list order, which is the order in which showHistory reads and charts
    // them.
    for (int i = 0; i < loggers_->count(); ++i)
        if (loggers_->item(i)->checkState() == Qt::Checked)
            serials << loggers_->item(i)->data(kSerialRole).toUInt();
    return serials;
}

bool HistoryView::tickLogger(std::uint32_t serialNumber, bool ticked)
{
    // Only the first item with this serial is changed. The result is false when no item has it.
    for (int i = 0; i < loggers_->count(); ++i) {
        if (loggers_->item(i)->data(kSerialRole).toUInt() == serialNumber) {
            loggers_->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    }
    return false;
}

ClockRange HistoryView::range() const
{
    // The start of the from day and the end of the to day, both taken as clock readings. For a
    // single date, this runs from its 00:00:00 to 23:59:59 (the milliseconds are dropped), which
    // is 86399 seconds.
    return {clockSecondsOf(from_->date().startOfDay()), clockSecondsOf(to_->date().endOfDay())};
}

void HistoryView::reloadLoggers()
{
    ArchiveProblem problem;
    ArchiveStore* archive = connection_.archive(&problem);
    std::optional<QList<ArchivedLogger>> found;
    if (archive)
        found = ArchiveHistory(*archive).loggers(&problem);
    // When the archive cannot be reached or listed, the problem's text is shown and the list stays
    // as it was.
    if (!found) {
        showLine(archiveProblemText(problem, window_.dictionary()));
        return;
    }
    // The ticks are read before the list is cleared and are restored by serial. A ticked logger
    // that the archive no longer lists is dropped.
    const QList<std::uint32_t> ticked = tickedLoggers();
    {
        // The blocker stops itemChanged from running updateButtons once for each item added; it
        // runs once after the block instead.
        const QSignalBlocker quiet(loggers_);
        loggers_->clear();
        QDate newest;
        for (const ArchivedLogger& logger : *found) {
            auto* item = new QListWidgetItem(QStringLiteral("%1  %2  %3").arg(logger.serialNumber).arg(logger.model, logger.loggerName),
                                             loggers_);
            item->setData(kSerialRole, uint(logger.serialNumber));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(ticked.contains(logger.serialNumber) ? Qt::Checked : Qt::Unchecked);
            // newest ends as the latest valid last-download date among all the listed loggers.
            if (logger.lastDownload.isValid() && (!newest.isValid() || logger.lastDownload.date() > newest))
                newest = logger.lastDownload.date();
        }
        // The month before the newest download, the first time there are loggers; the user's
        // dates stay after that.
        if (!datesSet_ && newest.isValid()) {
            to_->setDate(newest);
            from_->setDate(newest.addMonths(-1));
            // datesSet_ makes this happen only once, so later reloads never overwrite dates the
            // user has picked.
            datesSet_ = true;
        }
    }
    updateButtons();
}

void HistoryView::updateButtons()
{
    const QList<std::uint32_t> ticked = tickedLoggers();
    // The current serial is remembered so that the same logger stays chosen after the rebuild. If
    // that logger was unticked, the first entry is chosen.
    const QVariant current = rangeOf_->currentData();
    {
        const QSignalBlocker quiet(rangeOf_);
        rangeOf_->clear();
        for (int i = 0; i < loggers_->count(); ++i) {
            const QListWidgetItem* item = loggers_->item(i);
            if (item->checkState() == Qt::Checked)
                rangeOf_->addItem(item->text(), item->data(kSerialRole));
        }
        const int kept = rangeOf_->findData(current);
        rangeOf_->setCurrentIndex(kept >= 0 ? kept : 0);
    }
    // Holding the range replaces what is held, as "Открыть файл" does, and is offered when that is.
    const bool offered = rangeOf_->count() > 0 && window_.ui()->m_openfile->isEnabled();
    open_->setEnabled(offered);
    report_->setEnabled(offered);
}

void HistoryView::showHistory()
{
    const Dictionary& d = window_.dictionary();
    const QList<std::uint32_t> serials = tickedLoggers();
    // With nothing ticked, the chart and table are emptied and the line asks the user to choose
    // loggers.
    if (serials.isEmpty()) {
        chart_->clear();
        excursions_->clear();
        showLine(d.history_choose_loggers);
        return;
    }
    std::optional<double> bound;
    if (const QString text = bound_->text().trimmed(); !text.isEmpty()) {
        bool ok = false;
        // The text is parsed in the user's locale first, then in the C locale. In a locale that
        // uses a decimal comma, "1.5" fails the first parse and is accepted by the second.
        bound = QLocale().toDouble(text, &ok);
        if (!ok)
            bound = QLocale::c().toDouble(text, &ok);
        // A text that fails both parses, or that gives infinity or NaN, is refused. Focus goes
        // back to the field and nothing is read.
        if (!ok || !std::isfinite(*bound)) {
            showLine(d.history_bad_bound);
            bound_->setFocus();
            return;
        }
    }
    const int channel = channel_->currentIndex();
    const ClockRange shown = range();
    // The wait cursor lasts from here to whichever return ends the method, early returns included.
    const WaitCursor wait;
    ArchiveProblem problem;
    ArchiveStore* archive = connection_.archive(&problem);
    if (!archive) {
        showLine(archiveProblemText(problem, d));
        return;
    }
    ArchiveHistory history(*archive);
    QList<LoggerHistory> histories;
    QStringList units;
    QString axisLabel;
    QHash<std::uint32_t, QList<measure::ChannelLabel>> labels;
    std::size_t readings = 0;
    for (const std::uint32_t serial : serials) {
        std::optional<LoggerHistory> one = history.history(serial, shown, &problem);
        // A failure for any one logger ends the whole show before the chart is touched, so the
        // chart and table keep what they showed before.
        if (!one) {
            showLine(archiveProblemText(problem, d));
            return;
        }
        const QList<measure::ChannelLabel> named = measure::channelLabels(one->typeCode, d, window_.pressureSymbol(), one->ptUnit);
        labels.insert(serial, named);
        // One unit per history, empty when that logger's model has no label at the chosen index.
        // The axis label comes from the first history that has one, in the form "parameter, unit".
        units << (channel < named.size() ? named[channel].unit : QString());
        if (axisLabel.isEmpty() && channel < named.size())
            axisLabel = named[channel].parameter.trimmed() + QStringLiteral(", ") + named[channel].unit.trimmed();
        // The readings are summed only to tell an empty range apart from one with readings.
        readings += one->readingCount();
        histories << std::move(*one);
    }
    // The lines are drawn before the excursion search. If the search then fails, the new lines
    // stay on the chart while the table is cleared.
    chart_->showHistories(histories, channel, units, axisLabel);
    // The no-readings text stays even with a bound, because the excursion count replaces it only
    // when there are readings.
    QString text = readings == 0 ? d.history_no_readings : QString();
    if (bound) {
        ExcursionQuery query;
        query.side = side_->currentIndex() == 0 ? ExcursionQuery::Side::Above : ExcursionQuery::Side::Below;
        query.bound = *bound;
        query.channel = channel;
        // The search covers the same loggers, channel and range as the lines just drawn.
        query.serialNumbers = serials;
        query.range = shown;
        const std::optional<QList<Excursion>> runs = history.excursions(query, &problem);
        if (!runs) {
            excursions_->clear();
            showLine(archiveProblemText(problem, d));
            return;
        }
        // The labels are passed per serial so that the table can name the channel in each logger
        // model's own terms.
        excursions_->setExcursions(*runs, labels);
        chart_->markExcursions(*runs, bound);
        if (readings > 0)
            text = d.history_excursions.arg(runs->size());
        table_->resizeColumnsToContents();
    } else {
        excursions_->clear();
    }
    showLine(text);
}

bool HistoryView::openRange()
{
    // The button's conditions are checked again because this public slot is also reached through
    // reportRange.
    if (!open_->isEnabled() || rangeOf_->count() == 0)
        return false;
    const Dictionary& d = window_.dictionary();
    const std::uint32_t serial = rangeOf_->currentData().toUInt();
    ArchiveProblem problem;
    std::optional<HistoryDownload> held;
    {
        // The wait cursor covers only the archive read, so it is restored before any message box
        // appears.
        const WaitCursor wait;
        ArchiveStore* archive = connection_.archive(&problem);
        if (archive)
            held = ArchiveHistory(*archive).download(serial, range(), &problem);
    }
    if (!held) {
        // NotFound is reported with the no-readings text; every other problem is reported with its
        // own text.
        window_.messages().error(problem.kind == ArchiveError::NotFound ? d.history_no_readings
                                                                         : archiveProblemText(problem, d));
        return false;
    }
    DataFileProblem fileProblem;
    // The downloaded image is serialized into data-file bytes, which then go through
    // openDataFileBytes the way an opened file would.
    const std::optional<QByteArray> bytes = serializeDataFile(held->image, &fileProblem);
    if (!bytes) {
        window_.messages().error(dataFileProblemText(fileProblem, d));
        return false;
    }
    // When the callback is unset or does not hold the bytes, the result is false without any
    // message here.
    if (!openDataFileBytes || !openDataFileBytes(*bytes))
        return false;
    // Sessions left out of the download are reported only after the range is held.
    if (held->sessionsLeftOut > 0)
        window_.messages().information(d.archive_sessions_left_out.arg(held->sessionsLeftOut));
    return true;
}

void HistoryView::reportRange()
{
    // The report is made only when the range is held now and makeReport is set.
    if (openRange() && makeReport)
        makeReport();
}

#include "gui/config/SettingsPage.h"

#include "core/config/LoggerLimits.h"
#include "core/config/SettingsTexts.h"
#include "core/device/Dorvat.h"
#include "core/device/JournaledCommands.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Dictionary.h"
#include "core/text/MessageSeam.h"
#include "gui/app/TMainForm.h"
#include "gui/config/CaptionFit.h"
#include "gui/config/ConfigurationWriter.h"
#include "gui/config/LimitFilters.h"
#include "gui/config/ProfileMenu.h"
#include "gui/config/ProfileRow.h"
#include "gui/config/SettingsCellDelegate.h"
#include "gui/config/SettingsColumns.h"
#include "gui/config/SettingsFiller.h"
#include "gui/config/SettingsGrid.h"
#include "gui/config/SettingsLayout.h"
#include "gui/monitor/DeviceActivity.h"

#include <QLabel>
#include <QTableWidget>
#include <QToolTip>
#include <stdexcept>

namespace {

template<typename T>
T& requireChild(QWidget& window, const char* name)
{
    T* child = window.findChild<T*>(QLatin1String(name));
    if (!child)
        throw std::logic_error(std::string("settings page: the window has no ") + name);
    return *child;
}

const Clock& systemClock()
{
    static const Clock clock;
    return clock;
}

} // namespace

SettingsPage::SettingsPage(TMainForm& window, Dorvat& dorvat, DeviceActivity& activity)
    : SettingsPage(window, dorvat, activity, systemClock())
{
}

SettingsPage::SettingsPage(TMainForm& window, Dorvat& dorvat, DeviceActivity& activity, const Clock& clock)
    : QObject(&window)
    , window_(window)
    , dorvat_(dorvat)
    , activity_(activity)
    , clock_(clock)
    , pTable_(requireChild<QTableWidget>(window, "pTable"))
    , infoTable_(requireChild<QTableWidget>(window, "infoTable"))
    , focusTarget_(window.findChild<QWidget*>(QStringLiteral("ProgressPan")))
    , logTime_(window.findChild<QLabel*>(QStringLiteral("LogTime")))
    , grid_(std::make_unique<SettingsGrid>(pTable_, rows_))
    , delegate_(new SettingsCellDelegate(rows_, &pTable_))
    , filters_(std::make_unique<LimitFilters>(window))
{
    filler_ = std::make_unique<SettingsFiller>(dorvat_, window_.dictionary(), *grid_, infoTable_,
                                               *filters_, focusTarget_);
    filler_->limitFiltersApplied = [this] { emit limitFiltersApplied(); };
    profiles_ = std::make_unique<ProfileRow>(*grid_, window_.dictionary(), dorvat_, focusTarget_);
    profileMenu_ = new ProfileMenu(window_, dorvat_, *profiles_, this);

    ConfigurationWriter::Hooks hooks;
    hooks.messages = [this]() -> MessageSeam& { return window_.messages(); };
    hooks.refill = [this] { fillSettingsTables(); };
    hooks.startTypeChoice = [this] { return startTypeChoice_; };
    hooks.clearViews = [this] {
        if (clearViews)
            clearViews();
    };
    hooks.dropConnection = [this] {
        if (dropConnection)
            dropConnection();
    };
    hooks.dataLossQuestion = [this](const QString& question) { return window_.dataLossQuestion(question); };
    hooks.showLogTime = [this](const QString& text) {
        if (logTime_)
            logTime_->setText(text);
    };
    writer_ = std::make_unique<ConfigurationWriter>(dorvat_, activity_, window_.dictionary(), *grid_,
                                                    *profiles_, clock_, std::move(hooks));
    // Its buttons and state list talk to the logger.
    activity_.disableWhileRunning(&pTable_);

    // Replaces the plain header delegate the window gave the grid.
    QAbstractItemDelegate* previous = pTable_.itemDelegate();
    pTable_.setItemDelegate(delegate_);
    if (previous && previous->parent() == &pTable_)
        previous->deleteLater();
    delegate_->listItems = [this](const QString& key) { return listItems(key); };
    connectTable();
    connect(&window_, &TMainForm::translationApplied, this, &SettingsPage::retranslate);
    new SettingsColumns(window_, this);

    registerSettingsRows();
    layoutSettingsTables();
    profiles_->listProfiles();
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::connectTable()
{
    pTable_.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                            | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    connect(delegate_, &ButtonCellDelegate::buttonClicked, this, &SettingsPage::runRowButton);
    connect(delegate_, &ButtonCellDelegate::listRequested, this, [this](int column, int row) {
        if (QTableWidgetItem* item = pTable_.item(row, column))
            pTable_.editItem(item);
    });
    connect(delegate_, &SettingsCellDelegate::listChosen, this, &SettingsPage::applyListChoice);
    connect(delegate_, &SettingsCellDelegate::nameRefused, this, [this] {
        const QRect cell = pTable_.visualRect(pTable_.model()->index(SettingsRows::kNameRow,
                                                                     SettingsGrid::kValueColumn));
        QToolTip::showText(pTable_.viewport()->mapToGlobal(cell.bottomLeft()),
                           window_.dictionary().incorr_format, pTable_.viewport());
    });
    // A list cell opens with one click; its button cell keeps the click for the button.
    connect(&pTable_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        const QString key = rows_.keyOf(row);
        if (column == SettingsGrid::kValueColumn
            && SettingsCellDelegate::editorKind(key) == SettingsCellDelegate::EditorKind::List
            && grid_->buttonText(key).isEmpty()) {
            if (QTableWidgetItem* item = pTable_.item(row, column))
                pTable_.editItem(item);
        }
    });
    connect(&pTable_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (grid_->userEditsBlocked() || item->column() != SettingsGrid::kValueColumn)
            return;
        const QString key = rows_.keyOf(item->row());
        if (SettingsGrid::checkBoxKeys().contains(key))
            applyCheckBox(key, item->checkState() == Qt::Checked);
    });
}

void SettingsPage::registerSettingsRows()
{
    rows_.registerSettingsRows(window_.dictionary());
}

void SettingsPage::layoutSettingsTables()
{
    settingslayout::layoutSettingsTable(*grid_, window_.dictionary());
    const Dictionary& d = window_.dictionary();
    settingslayout::layoutInfoTable(infoTable_, d);
    const QStringList laterCaptions{d.time_discharge, d.ViolaOfHigh + QStringLiteral(" RH"),
                                    d.ViolaOfLow + QStringLiteral(" RH"), d.ViolaOfHigh + QStringLiteral(" 1")};
    captionfit::fitColumn({&pTable_, &infoTable_}, SettingsGrid::kCaptionColumn, laterCaptions);
}

void SettingsPage::fillSettingsTables()
{
    filler_->fillSettingsTables();
    filled_ = true;
}

void SettingsPage::offerRewrite()
{
    if (!dorvat_.connected || !dorvat_.configSealBroken)
        return;
    const Dictionary& d = window_.dictionary();
    if (window_.messages().confirm(d.config_damaged + QLatin1Char('\n') + d.config_rewrite_question))
        writer_->saveConfiguration();
}

void SettingsPage::retranslate()
{
    profileMenu_->retranslate();
    registerSettingsRows();
    layoutSettingsTables();
    // A data file opened without a logger fills them as well as an identified logger does.
    if (dorvat_.connected || filled_)
        fillSettingsTables();
}

void SettingsPage::updateStateRow()
{
    if (!grid_->isRowHidden(QStringLiteral("st")))
        grid_->setText(QStringLiteral("st"), settingstexts::stateText(window_.dictionary(), dorvat_.loggerState));
}

QStringList SettingsPage::listItems(const QString& key)
{
    const Dictionary& d = window_.dictionary();
    if (key == QLatin1String("st"))
        return {d.stat_off, d.stat_on, d.stat_wait};
    if (key == QLatin1String("tw")) {
        // Alarm loggers record until the memory is full.
        if (loggerlimits::alarmKindOf(dorvat_) == AlarmKind::None)
            return {d.tw_cycl, d.tw_full};
        return {d.tw_full};
    }
    if (key == QLatin1String("ts"))
        return {d.ts_time, d.ts_butt};
    if (key == QLatin1String("chprof"))
        return profiles_->listItems();
    return {};
}

void SettingsPage::runRowButton(int column, int row)
{
    if (!dorvat_.connected)
        return;
    if (row == rows_.row(QStringLiteral("chprof")))
        profiles_->loadProfile(QString::fromLatin1(ProfileStore::kLastProfile));
    else if (row == rows_.row(QStringLiteral("read")) && column == SettingsGrid::kValueColumn) {
        writer_->readLogger();
        if (loggerReread)
            loggerReread();
        offerRewrite();
    }
    else if (row == rows_.row(QStringLiteral("save")) && column == SettingsGrid::kValueColumn)
        writer_->saveConfiguration();
}

void SettingsPage::applyListChoice(const QString& key, int item, const QString& text)
{
    const Dictionary& d = window_.dictionary();
    if (key == QLatin1String("chprof")) {
        profiles_->choose(item, text);
        // A named profile comes into the table the way the copy button brings "last_profile".
        if (item > 0 && dorvat_.connected)
            profiles_->loadProfile(text);
    } else if (key == QLatin1String("ts") && item == 0) {
        if (dorvat_.delayVariant)
            grid_->hideRow(QStringLiteral("stdelay"));
        if (grid_->isRowHidden(QStringLiteral("tbeg")) && grid_->isRowHidden(QStringLiteral("tend")))
            grid_->showRows(SettingsRows::scheduleKeys());
        startTypeChoice_ = 0;
    } else if (key == QLatin1String("ts") && item == 1) {
        if (dorvat_.delayVariant)
            grid_->showRow(QStringLiteral("stdelay"));
        if (!grid_->isRowHidden(QStringLiteral("tbeg")) && !grid_->isRowHidden(QStringLiteral("tend")))
            grid_->hideRows(SettingsRows::scheduleKeys());
        startTypeChoice_ = 1;
    } else if (key == QLatin1String("st") && dorvat_.connected) {
        if (text != settingstexts::stateText(d, dorvat_.loggerState)) {
            const std::uint8_t state = settingstexts::stateOfText(d, text);
            const DeviceActivity::Operation operation(activity_);
            if (state == 0) {
                window_.messages().information(d.error_stat);
            } else if (!operation) {
                // Another operation holds the logger: the row shows the state it still has.
                updateStateRow();
            } else {
                const std::uint8_t from = dorvat_.loggerState;
                dorvat_.loggerState = state;
                switchLoggerState(dorvat_, from, state);
            }
        }
    }
    pTable_.setFocus();
}

void SettingsPage::showLimitRows(bool shown, const char* value, const char* humidity, const char* time)
{
    const QStringList keys{QLatin1String(value), QLatin1String(time)};
    if (shown)
        grid_->showRows(keys);
    else
        grid_->hideRows(keys);
    if (shown && dorvat_.alarmVariantRHT)
        grid_->showRow(QLatin1String(humidity));
    else
        grid_->hideRow(QLatin1String(humidity));
}

void SettingsPage::applyCheckBox(const QString& key, bool checked)
{
    if (key == QLatin1String("sch"))
        pTable_.setCurrentCell(0, 0);
    else if (key == QLatin1String("llo"))
        showLimitRows(checked, "tlo", "rhlo", "tmlo");
    else if (key == QLatin1String("lhi"))
        showLimitRows(checked, "thi", "rhhi", "tmhi");
}

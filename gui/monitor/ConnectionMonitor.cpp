#include "gui/monitor/ConnectionMonitor.h"

#include "core/config/DateTimeText.h"
#include "core/device/ConfigLayout.h"
#include "core/device/Dorvat.h"
#include "core/measure/SessionStore.h"
#include "core/text/Cp1251.h"
#include "core/text/MessageSeam.h"
#include "gui/app/TMainForm.h"
#include "gui/monitor/DeviceActivity.h"
#include "gui/monitor/FittedLabel.h"
#include "gui/monitor/MainFormUi.h"
#include "gui/monitor/SessionSummaryTable.h"

#include <QTimer>

namespace {

void call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// The installed rule: the hint's command must work from any folder.
QString udevRulePath()
{
    return QStringLiteral(DORVAT_UDEV_RULE);
}

} // namespace

ConnectionMonitor::ConnectionMonitor(Dorvat& dorvat, SessionStore& store, TMainForm& window,
                                     SessionSummaryTable& summary, DeviceActivity& activity,
                                     QObject* parent)
    : QObject(parent), dorvat_(dorvat), store_(store), window_(window), summary_(summary),
      activity_(activity), logTimePointSize_(window.ui()->LogTime->font().pointSize())
{
}

bool ConnectionMonitor::isConnected() const
{
    return dorvat_.connected;
}

void ConnectionMonitor::dropConnection()
{
    dorvat_.connected = false;
    setIntervalMs(kSearchIntervalMs);
    showLogTime(window_.dictionary().reconnection);
}

void ConnectionMonitor::monitorTick()
{
    // A tick inside a long operation's event processing (or inside another tick) would put its
    // exchanges between the operation's request and answer.
    if (activity_.busy())
        return;
    const DeviceActivity::Tick tick(activity_);
    if (dorvat_.connected)
        tickConnected();
    else
        tickSearching();
}

void ConnectionMonitor::tickConnected()
{
    if (dorvat_.tableWriting)
        return;
    Ui::TMainForm* ui = window_.ui();
    if (!dorvat_.readState()) {
        // Taken as gone; the next tick searches and shows "not_connected" if it finds nothing.
        dorvat_.connected = false;
        return;
    }
    const bool recording = dorvat_.loggerState == Dorvat::StateOn;
    ui->m_online->setEnabled(recording);
    if (!recording)
        ui->m_online->setChecked(false);
    emit stateRead();
    dorvat_.readClock();
    showClock();

    if (ui->m_online->isChecked()) {
        emit onlineTick();
    } else {
        ui->labch1->clear();
        ui->labch2->clear();
        ui->labch3->clear();
    }
}

void ConnectionMonitor::tickSearching()
{
    const int opened = dorvat_.openLink();
    if (opened != VUSB::kOpened) {
        showSearching();
        if (opened != VUSB::kNoPermission)
            clearOpenProblem();
        showOpenProblem(opened);
        return;
    }
    clearOpenProblem(); // the rule installed and the logger plugged in again
    setIntervalMs(kConnectedIntervalMs);
    dorvat_.connected = true;
    // A logger gone in the middle of its identification would leave a half-read identity to
    // compare with; it is taken as absent and found again by a later tick.
    if (dorvat_.identificationSequence() != IoStatus::Ok) {
        dorvat_.connected = false;
        showSearching();
        return;
    }
    takeNameFromConfig();
    const Identity identity = currentIdentity();
    if (remembered_ && *remembered_ != identity)
        discardHeldData();
    remembered_ = identity;

    runRefreshRoutines();
    refreshMenus();
    Ui::TMainForm* ui = window_.ui();
    if (ui->CheckBox1->isChecked()) {
        // The picker keeps its own zone setting; only the wall-clock fields are meant.
        const QDateTime now = QDateTime::currentDateTime();
        ui->DateTimePicker1->setDateTime(QDateTime(now.date(), now.time(), ui->DateTimePicker1->timeSpec()));
    }
    showClock();
}

void ConnectionMonitor::showSearching()
{
    Ui::TMainForm* ui = window_.ui();
    refreshMenus();
    ui->useradjTable->hide();
    ui->N6->setChecked(false);
    ui->N6->setVisible(false);
    ui->N2->setChecked(false);
    ui->N2->setVisible(false);
    setIntervalMs(kSearchIntervalMs);
    showLogTime(window_.dictionary().not_connected);
}

void ConnectionMonitor::clearOpenProblem()
{
    if (!permissionShown_)
        return;
    window_.ui()->LogTime->setToolTip(QString());
    permissionShown_ = false;
}

void ConnectionMonitor::showOpenProblem(int openResult)
{
    // A logger that is there but cannot be had says why, so the user knows where to look.
    const Dictionary& texts = window_.dictionary();
    QString text;
    if (openResult == VUSB::kBusy) {
        text = dorvat_.link.lockResult() == ProcessLock::Result::BusyOtherUser ? texts.logger_busy_other_user
                                                                                : texts.logger_busy;
    } else if (openResult == VUSB::kLockFailed) {
        text = texts.lock_open_failed + QLatin1Char(' ') + dorvat_.link.lockProblem();
    } else if (openResult == VUSB::kNoPermission) {
        // The clock panel has room for the problem only; the commands are told once when it
        // appears and stay in the panel's hint.
        text = texts.logger_no_permission;
        const QString hint =
            texts.udev_rule_hint.arg(QString::fromStdString(dorvat_.link.deniedPath()), udevRulePath());
        window_.ui()->LogTime->setToolTip(hint);
        // Not over the start window: the user has not chosen the language yet.
        if (!permissionShown_ && window_.isVisible()) {
            permissionShown_ = true;
            window_.messages().warning(hint);
        }
    }
    if (!text.isEmpty())
        showLogTime(text);
}

void ConnectionMonitor::refreshMenus()
{
    Ui::TMainForm* ui = window_.ui();
    const bool connected = dorvat_.connected;
    ui->m_openfile->setEnabled(!connected);
    ui->GetData->setEnabled(connected);
    ui->Erase->setEnabled(connected);
    const bool recording = connected && dorvat_.loggerState == Dorvat::StateOn;
    ui->m_online->setEnabled(recording);
    if (!connected)
        ui->m_online->setChecked(false);
}

void ConnectionMonitor::discardHeldData()
{
    for (SessionInfo& info : dorvat_.sessionInfo)
        info = SessionInfo{};
    clearHeldSessions();
}

void ConnectionMonitor::clearHeldSessions()
{
    store_.clear();
    summary_.clear();
    emit dataCleared();
}

void ConnectionMonitor::identityReplaced()
{
    takeNameFromConfig();
    remembered_ = currentIdentity();
    runRefreshRoutines();
}

void ConnectionMonitor::runRefreshRoutines()
{
    call(hooks_.rebuildFactoryTable);
    emit loggerIdentified();
    call(hooks_.setupModelViews);
    call(hooks_.refillChartSideTable);
}

void ConnectionMonitor::showClock()
{
    showLogTime(dateTimeText(dorvat_.loggerClock));
}

void ConnectionMonitor::showLogTime(const QString& text)
{
    setFittedText(*window_.ui()->LogTime, text, logTimePointSize_);
}

void ConnectionMonitor::setIntervalMs(int milliseconds)
{
    QTimer* timer = window_.timer1();
    if (timer->interval() != milliseconds)
        timer->setInterval(milliseconds);
}

void ConnectionMonitor::takeNameFromConfig()
{
    // The settings table sets the name too when it fills; the comparison must not wait for it.
    dorvat_.deviceName = Cp1251::decodeField(
        QByteArrayView(dorvat_.config.data() + cfg::kNameOffset, cfg::kNameLength), cfg::kNameLength);
}

ConnectionMonitor::Identity ConnectionMonitor::currentIdentity() const
{
    return {dorvat_.typeCode, dorvat_.serialNumber, dorvat_.deviceName};
}

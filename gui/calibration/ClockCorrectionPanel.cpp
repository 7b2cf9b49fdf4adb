/*
 * Writes the factory tab's manufacture date and clock-drift correction into the logger's
 * configuration block. Each slot first needs a connected logger that is not busy. Inside link_.run
 * it changes one field of the held configuration, keeping a copy of the block from before the
 * change, and calls writeConfiguration. If that reports anything but a full write, the copy is put
 * back, so the held configuration does not keep a value the write did not finish.
 * writeConfiguration calls dropConnection, when it is set, after every exchange whatever its
 * result.
 */
#include "gui/calibration/ClockCorrectionPanel.h"

#include "core/calibration/ClockCorrection.h"
#include "core/config/ConfigurationSave.h"
#include "core/device/Dorvat.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Dictionary.h"
#include "core/text/MessageSeam.h"
#include "gui/app/TMainForm.h"
#include "gui/calibration/CalibrationLink.h"
#include "gui/calibration/FactoryMessages.h"
#include "gui/views/NumberKeyFilter.h"
#include "gui/monitor/MainFormUi.h"

ClockCorrectionPanel::ClockCorrectionPanel(TMainForm& window, CalibrationLink& link, QObject* parent)
    : QObject(parent), window_(window), link_(link)
{
    Ui::TMainForm* ui = window_.ui();
    // Only the correction field gets the number-key filter; the date comes from a picker.
    NumberKeyFilter::install(ui->TimeCorrection);
    connect(ui->Button15, &QPushButton::clicked, this, &ClockCorrectionPanel::writeManufactureDate);
    connect(ui->Button16, &QPushButton::clicked, this, &ClockCorrectionPanel::writeClockCorrection);
}

void ClockCorrectionPanel::writeManufactureDate()
{
    // Without a logger nothing happens; a busy link shows the busy message and the slot returns.
    if (!link_.device().connected || link_.refusedWhileBusy(window_.messages(), factorymessages::busy()))
        return;
    // The picker's value is turned into the logger's seconds before the exchange starts.
    const std::uint32_t date = clockseconds::fromDateTime(window_.ui()->DateTimePicker1->dateTime());
    link_.run([&] {
        // Later writes send the whole held block, so a failed write that did not restore this copy
        // would carry the new date with them.
        const cfg::ImageA before = link_.device().config;
        field::set(link_.device().config, cfg::manufactureDate, date);
        if (!writeConfiguration(QStringLiteral("manufacture-date")))
            link_.device().config = before;
    });
}

void ClockCorrectionPanel::writeClockCorrection()
{
    using Error = calib::CorrectionEntry::Error;
    // The text is checked before the connection, so format and range messages appear even when no
    // logger is connected.
    const calib::CorrectionEntry entry = calib::parseCorrection(window_.ui()->TimeCorrection->text());
    if (entry.error == Error::NotANumber) {
        window_.messages().information(factorymessages::correctionFormat());
        return;
    }
    if (entry.error == Error::OutOfRange) {
        window_.messages().information(factorymessages::correctionRange());
        return;
    }
    if (!link_.device().connected || link_.refusedWhileBusy(window_.messages(), factorymessages::busy()))
        return;
    link_.run([&] {
        const cfg::ImageA before = link_.device().config;
        // The code is stored as one byte: a negative code keeps its two's-complement bits, e.g. -2
        // becomes 254, and FactoryPage reads it back as a signed byte.
        field::set(link_.device().config, cfg::clockCorrection, static_cast<std::uint8_t>(entry.code));
        if (!writeConfiguration(QStringLiteral("clock-correction")))
            link_.device().config = before;
    });
}

bool ClockCorrectionPanel::writeConfiguration(const QString& kind)
{
    // writeConfig seals the layout image with its checksum before it goes out.
    const configsave::WriteResult result = configsave::writeConfiguration(link_.device(), kind);
    // This runs after every write, failed or not, so the monitor always looks for the logger
    // again.
    if (dropConnection)
        dropConnection();
    if (result == configsave::WriteResult::Failed)
        window_.messages().error(factorymessages::configWriteFailed());
    else if (result == configsave::WriteResult::Incomplete)
        window_.messages().error(window_.dictionary().config_incomplete);
    // Incomplete counts as a failure here, so both callers restore the field they changed.
    return result == configsave::WriteResult::Written;
}

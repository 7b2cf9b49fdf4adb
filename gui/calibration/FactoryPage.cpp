/*
 * Drives the factory tab. A button press goes through adjustTableButtonClick, which checks the
 * connection, the busy guard and recording, then runs runAction inside link_.run. runAction
 * measures when needed, lets factoryedits edit a copy of the held block, writes it through the
 * link and, on success, rebuilds the grid from the logger. rebuildFactoryTable re-reads the
 * configuration and block and hands off to showHeldBlock. showHeldBlock fills the grid through
 * factorytable, shows the user grid's checksum and sets the warning labels through
 * checkAdjustmentState. rhtp_ keeps the "RHTP" references between rebuilds.
 */
#include "gui/calibration/FactoryPage.h"

#include "core/calibration/AdjustmentState.h"
#include "core/calibration/ClockCorrection.h"
#include "core/calibration/NumberText.h"
#include "core/device/Dorvat.h"
#include "core/device/ModelCode.h"
#include "core/files/DataFileLayout.h"
#include "core/text/MessageSeam.h"
#include "gui/app/TMainForm.h"
#include "gui/calibration/CalibrationLink.h"
#include "gui/calibration/FactoryEdits.h"
#include "gui/calibration/FactoryMessages.h"
#include "gui/calibration/GridCells.h"
#include "gui/config/ButtonCellDelegate.h"
#include "gui/monitor/MainFormUi.h"

#include <cmath>

FactoryPage::FactoryPage(TMainForm& window, CalibrationLink& link, QObject* parent)
    : QObject(parent), window_(window), link_(link)
{
    QTableWidget* grid = window_.ui()->adjustTable;
    // The grid is sized for the widest model's columns plus its frame on both sides, so switching
    // models never adds a horizontal scroll bar.
    grid->setFixedWidth(factorytable::kWidestColumns + 2 * grid->frameWidth());
    delegate_ = new ButtonCellDelegate(1, 0, grid);
    grid->setItemDelegate(delegate_);
    // Button cells report (column, row), which is the order adjustTableButtonClick and
    // factoryedits take them in.
    connect(delegate_, &ButtonCellDelegate::buttonClicked, this, &FactoryPage::adjustTableButtonClick);
    connect(window_.ui()->ReadADJ, &QPushButton::clicked, this, &FactoryPage::readAdjustment);
}

void FactoryPage::rebuildFactoryTable()
{
    Dorvat& dorvat = link_.device();
    Ui::TMainForm* ui = window_.ui();
    if (dorvat.connected && dorvat.readConfig() == IoStatus::Ok) {
        // The stored byte is read as signed, so 254 shows as -2.
        const auto code = static_cast<std::int8_t>(field::get(dorvat.config, cfg::clockCorrection));
        ui->TimeCorrection->setText(calib::correctionText(code));
    }
    // A model without a block keeps the grid as it was, and no block read is tried.
    if (dorvat.adjustmentImage().empty())
        return; // "MA", "2MV" and unknown models keep whatever the grid showed
    if (dorvat.connected)
        link_.readBlock();
    showHeldBlock();
}

void FactoryPage::showHeldBlock()
{
    Dorvat& dorvat = link_.device();
    if (!dorvat.connected && datafile::adjustmentLength(dorvat.typeCode) == 0) {
        // The file carries no block of this model: what the image holds belongs to another logger.
        window_.ui()->adjustTable->clear();
        window_.ui()->adjustTable->setRowCount(0);
        window_.ui()->labcheckadj->clear();
        window_.ui()->labfactcheck->clear();
        return;
    }
    // fill returns false when the image length does not match the model, and then the labels stay
    // as they were.
    if (!factorytable::fill(*window_.ui()->adjustTable, dorvat.typeCode, dorvat.adjustmentImage(), rhtp_))
        return;
    showUserChecksum();
    // A data file of a model whose block it does not carry leaves nothing read to check.
    if (dorvat.connected || datafile::adjustmentLength(dorvat.typeCode) > 0) {
        checkAdjustmentState();
    } else {
        window_.ui()->labcheckadj->clear();
        window_.ui()->labfactcheck->clear();
    }
}

void FactoryPage::showUserChecksum()
{
    const Dorvat& dorvat = link_.device();
    // Only "2Pt" and "K" put a checksum in the user grid, at row 6 and row 4 respectively.
    const int row = dorvat.typeCode == model::k2Pt ? 6 : dorvat.typeCode == model::kK ? 4 : -1;
    QTableWidget& userGrid = *window_.ui()->useradjTable;
    // A user grid that has not been laid out with enough rows and columns is left alone.
    if (row < 0 || row >= userGrid.rowCount() || userGrid.columnCount() < 2)
        return;
    gridcells::setLabel(userGrid, row, 0, QStringLiteral("CRC"));
    gridcells::setLabel(userGrid, row, 1,
                        calib::checksumText(factorytable::storedChecksum(link_.device().adjustmentImage())));
}

void FactoryPage::checkAdjustmentState()
{
    Ui::TMainForm* ui = window_.ui();
    // Both labels are cleared first, so a warning from an earlier image never stays on screen.
    ui->labcheckadj->clear();
    ui->labfactcheck->clear();
    Dorvat& dorvat = link_.device();
    const calib::AdjustmentWarnings w = calib::adjustmentWarnings(dorvat.typeCode, dorvat.adjustmentImage());
    const Dictionary& d = window_.dictionary();
    if (dorvat.adjustmentUnknown) {
        // The image is not known to be the logger's: its checks would say nothing true.
        ui->labcheckadj->setText(d.adj_unknown);
        ui->labfactcheck->setText(d.adj_unknown);
        return;
    }
    QString settingsText;
    if (w.userAdjustment)
        settingsText = d.UserKoefDiff;
    if (w.checksumFailed) {
        settingsText += d.AdjCrcFail;
        // Only the checksum failure goes to the factory label; the settings label collects both
        // warnings.
        ui->labfactcheck->setText(d.AdjCrcFail);
    }
    ui->labcheckadj->setText(settingsText);
}

void FactoryPage::readAdjustment()
{
    // The busy guard applies only with a logger; without one the rebuild just shows the held
    // image.
    if (link_.device().connected && link_.refusedWhileBusy(window_.messages(), factorymessages::busy()))
        return;
    link_.run([this] { rebuildFactoryTable(); });
}

void FactoryPage::adjustTableButtonClick(int column, int row)
{
    const Dorvat& dorvat = link_.device();
    // A click on a cell without a button caption does nothing.
    if (!dorvat.connected || gridcells::buttonCaption(*window_.ui()->adjustTable, row, column).isEmpty())
        return;
    if (link_.refusedWhileBusy(window_.messages(), factorymessages::busy()))
        return;
    // Adjustment is refused while the logger is recording.
    if (link_.recording()) {
        window_.messages().information(factorymessages::recording());
        return;
    }
    link_.run([&] { runAction(column, row); });
}

void FactoryPage::runAction(int column, int row)
{
    Dorvat& dorvat = link_.device();
    Ui::TMainForm* ui = window_.ui();
    MessageSeam& messages = window_.messages();
    const std::uint8_t typeCode = dorvat.typeCode;
    // A failed measurement stops the action before anything is edited.
    if (factoryedits::measuresFirst(typeCode, column, row) && !link_.measure()) {
        messages.error(factorymessages::writeFailed());
        return;
    }
    if (typeCode == model::kRHTP && column == 2 && (row == 3 || row == 4)) {
        // Only shown: the Save button of row 10 takes it from here.
        gridcells::setValue(*ui->adjustTable, row, 1, calib::plainText(dorvat.currentRaw[3] * 0.02));
        // The labels are refreshed even though nothing was written.
        checkAdjustmentState();
        return;
    }

    // The edit works on a copy, so a stopped or failed edit leaves the held image unchanged.
    std::vector<std::uint8_t> image = link_.imageCopy();
    const factoryedits::Input input{*ui->adjustTable, dorvat.currentRaw};
    const factoryedits::Edit edit = factoryedits::apply(typeCode, column, row, input, image);
    if (edit.result == factoryedits::Edit::Result::None)
        return;
    if (edit.result == factoryedits::Edit::Result::Stop) {
        messages.information(edit.message);
        return;
    }
    using Outcome = CalibrationLink::WriteOutcome;
    const Outcome outcome = link_.writeImage(image, QStringLiteral("factory-adjustment"));
    switch (outcome) {
    case Outcome::Written:
        break;
    case Outcome::Other:
    case Outcome::Unknown:
        // The grid shows the block the logger holds now, or the one before marked unknown.
        showHeldBlock();
        // Other means the logger holds something other than what was written; Unknown means its
        // contents are not known.
        messages.error(outcome == Outcome::Other ? factorymessages::writePartial() : factorymessages::writeUnknown());
        return;
    case Outcome::Unchanged:
    case Outcome::Refused:
        // Unchanged and Refused share the message that the block was not changed.
        messages.error(factorymessages::writeFailed());
        return;
    }
    if (edit.rhtpReferences)
        rhtp_ = {edit.rhtpReferences->first, edit.rhtpReferences->second};
    if (edit.pressure)
        ui->lTemp->setText(std::isfinite(*edit.pressure) ? calib::plainText(*edit.pressure) : QString());
    // Re-reads the block from the logger, so the grid shows what it now holds.
    rebuildFactoryTable();
    checkAdjustmentState();
}

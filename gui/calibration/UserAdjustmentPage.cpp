/*
 * Runs the user adjustment grid of "2Pt" and "K" loggers. rebuildUserTable reads the block and
 * lays the grid out in automatic mode; the delegate reports button clicks and mode choices, and
 * each click must pass the connection, busy and recording checks before runAction runs inside
 * link_.run. runAction decodes a copy of the held image, changes user offsets and slopes (reset,
 * typed values or a measured adjustment), encodes and writes it, and showHeldBlock then refreshes
 * this grid, the factory grid's checksum and the factory page state. mode_ follows the mode cell
 * and decides how much of the grid is rebuilt after a write.
 */
#include "gui/calibration/UserAdjustmentPage.h"

#include "core/calibration/CoefficientMath.h"
#include "core/calibration/NumberText.h"
#include "core/device/Dorvat.h"
#include "core/device/ModelCode.h"
#include "core/measure/AdjustmentCoefficients.h"
#include "core/text/MessageSeam.h"
#include "gui/app/TMainForm.h"
#include "gui/calibration/CalibrationLink.h"
#include "gui/calibration/FactoryPage.h"
#include "gui/calibration/FactoryTable.h"
#include "gui/calibration/GridCells.h"
#include "gui/calibration/UserAdjustmentDelegate.h"
#include "gui/calibration/UserAdjustmentTable.h"
#include "gui/monitor/MainFormUi.h"

#include <QHeaderView>

namespace {

// One of the user coefficients of the model's image, by its row in the grid.
float& userField(measure::AdjustmentCoefficients& c, std::uint8_t typeCode, int row)
{
    // Row mapping: for "K", row 1 is the offset and row 2 the slope; for "2Pt", odd rows are
    // offsets and even rows slopes of channel (row-1)/2, e.g. row 3 gives channel[1].userOffset
    // and row 4 channel[1].userSlope.
    if (typeCode == model::kK)
        return row == 1 ? c.thermocouple.userOffset : c.thermocouple.userSlope;
    auto& ch = c.rtd.channel[(row - 1) / 2];
    return row % 2 == 1 ? ch.userOffset : ch.userSlope;
}

} // namespace

UserAdjustmentPage::UserAdjustmentPage(TMainForm& window, CalibrationLink& link, FactoryPage& factory,
                                       QObject* parent)
    : QObject(parent), window_(window), link_(link), factory_(factory)
{
    QTableWidget* grid = window_.ui()->useradjTable;
    // The columns keep their own widths in both modes.
    grid->horizontalHeader()->setStretchLastSection(false);
    delegate_ = new UserAdjustmentDelegate(grid);
    grid->setItemDelegate(delegate_);
    connect(delegate_, &ButtonCellDelegate::buttonClicked, this, &UserAdjustmentPage::useradjTableButtonClick);
    // Queued: the grid is laid out anew, which must not happen inside the editor's commit.
    connect(delegate_, &UserAdjustmentDelegate::modeChosen, this,
            &UserAdjustmentPage::useradjTableComboChange, Qt::QueuedConnection);
}

int UserAdjustmentPage::coefficientRows() const
{
    return useradjtable::coefficientRows(link_.device().typeCode);
}

int UserAdjustmentPage::resetRow() const
{
    return useradjtable::resetRow(link_.device().typeCode);
}

int UserAdjustmentPage::checksumRow() const
{
    return useradjtable::checksumRow(link_.device().typeCode);
}

void UserAdjustmentPage::rebuildUserTable()
{
    Dorvat& dorvat = link_.device();
    if (!dorvat.connected)
        return;
    Ui::TMainForm* ui = window_.ui();
    const Dictionary& d = window_.dictionary();
    // The drop-down entries come from the dictionary and are set before fill, so the mode cell's
    // editor lists them.
    delegate_->modes = {d.mode_auto, d.mode_manual};
    switch (dorvat.typeCode) {
    case model::k2Pt:
    case model::kK:
        ui->N6->setVisible(true);
        // readBlock comes before fill, which lays the grid out from the image the device holds
        // after the read.
        link_.readBlock();
        useradjtable::fill(*ui->useradjTable, dorvat.typeCode, dorvat.adjustmentImage(), d);
        // A rebuild always restarts in automatic mode, matching the header that fill writes.
        mode_ = Automatic;
        factory_.checkAdjustmentState();
        break;
    case model::kPT:
        ui->N2->setVisible(true);
        link_.readBlock();
        break;
    default:
        break;
    }
}

void UserAdjustmentPage::useradjTableComboChange(int mode)
{
    const std::uint8_t typeCode = link_.device().typeCode;
    // Models without coefficient rows have no user grid, so the choice is ignored.
    if (coefficientRows() == 0)
        return;
    QTableWidget& grid = *window_.ui()->useradjTable;
    // Any value other than Manual counts as automatic.
    mode_ = mode == Manual ? Manual : Automatic;
    if (mode_ == Manual)
        useradjtable::setManual(grid, typeCode, window_.dictionary());
    else
        useradjtable::setAutomatic(grid, typeCode, window_.dictionary());
}

void UserAdjustmentPage::useradjTableButtonClick(int column, int row)
{
    const Dorvat& dorvat = link_.device();
    if (!dorvat.connected || coefficientRows() == 0
        || gridcells::buttonCaption(*window_.ui()->useradjTable, row, column).isEmpty())
        return;
    if (link_.refusedWhileBusy(window_.messages(), window_.dictionary().adj_logger_busy))
        return;
    if (link_.recording()) {
        window_.messages().information(window_.dictionary().adj_set_to_off);
        return;
    }
    link_.run([&] { runAction(column, row); });
}

void UserAdjustmentPage::runAction(int column, int row)
{
    Dorvat& dorvat = link_.device();
    const std::uint8_t typeCode = dorvat.typeCode;
    const Dictionary& d = window_.dictionary();
    MessageSeam& messages = window_.messages();
    const QTableWidget& grid = *window_.ui()->useradjTable;
    const int n = coefficientRows();

    std::vector<std::uint8_t> image = link_.imageCopy();
    measure::AdjustmentCoefficients c = measure::decodeAdjustment(typeCode, image);

    // Reset button (column 0 of the reset row): each offset becomes 0 and each slope 1.
    if (column == 0 && row == resetRow()) {
        for (int r = 1; r <= n; ++r)
            userField(c, typeCode, r) = r % 2 == 1 ? 0.0f : 1.0f;
    } else if (column == 1 && row == resetRow()) {
        // Four entries cover the largest model, "2Pt", with four rows.
        float typed[4] = {};
        for (int r = 1; r <= n; ++r) {
            const calib::CoefficientEntry entry = calib::parseCoefficient(gridcells::text(grid, r, 1));
            if (!entry.value) {
                messages.information(entry.outOfRange ? d.adj_koef_range : d.adj_incor_koef);
                return;
            }
            typed[r - 1] = *entry.value;
        }
        for (int r = 1; r <= n; ++r)
            userField(c, typeCode, r) = typed[r - 1];
    } else if (column == 3 && row >= 1 && row <= n) {
        const std::optional<double> reference = calib::parseNumber(gridcells::text(grid, row, 2));
        if (!reference) {
            messages.information(d.adj_incor_t_adj);
            return;
        }
        if (!link_.measure()) {
            messages.error(d.adj_write_failed);
            return;
        }
        // For "K" the reading uses raw(0) and raw(1) whatever the row; for "2Pt" it uses the raw
        // value and factory data of the row's channel.
        const auto raw = [&dorvat](std::size_t i) { return static_cast<std::uint16_t>(dorvat.currentRaw[i]); };
        // The reading with the factory correction applied, of the row's channel.
        const float reading = typeCode == model::kK
                                  ? calib::thermocoupleFactoryReading(raw(0), raw(1), c.thermocouple)
                                  : calib::rtdFactoryReading(raw((row - 1) / 2), c.rtd.channel[(row - 1) / 2]);
        std::optional<float> value;
        if (row % 2 == 1) {
            // Offset row: offset = reference - reading, e.g. reference 0 and reading 0.3 give
            // -0.3.
            value = calib::coefficient(*reference - reading);
        } else {
            // Slope row: the held offset from the row above is added first, then slope = reference
            // / corrected, e.g. reading 99.5, offset 0.5 and reference 200 give 100 and a slope of
            // 2.
            const double corrected = reading + userField(c, typeCode, row - 1);
            if (corrected == 0.0) {
                messages.information(d.adj_zero_vals);
                return;
            }
            value = calib::coefficient(*reference / corrected);
        }
        // A result beyond a coefficient's range (a reference such as 1e39) is no zero reading.
        if (!value) {
            messages.information(d.adj_koef_range);
            return;
        }
        userField(c, typeCode, row) = *value;
    } else {
        return;
    }

    // Every branch that reaches this point changed c; all the others returned before any write.
    measure::encodeAdjustment(typeCode, c, image);
    using Outcome = CalibrationLink::WriteOutcome;
    const Outcome outcome = link_.writeImage(image, QStringLiteral("user-adjustment"));
    if (outcome == Outcome::Unchanged || outcome == Outcome::Refused) {
        // Nothing changed: the grid keeps what was typed for another try.
        messages.error(d.adj_write_failed);
        return;
    }
    // Written, Other and Unknown all refresh the grid from the device's held image, so after a
    // partial write the grid shows what the device holds rather than what was typed.
    showHeldBlock();
    if (outcome != Outcome::Written)
        messages.error(outcome == Outcome::Other ? d.adj_write_partial : d.adj_write_unknown);
}

void UserAdjustmentPage::showHeldBlock()
{
    Dorvat& dorvat = link_.device();
    Ui::TMainForm* ui = window_.ui();
    // A manual Save ends manual mode: the grid is laid out anew, as a rebuild does. In automatic
    // mode only the values change, so references the user typed stay for the next button.
    if (mode_ == Manual) {
        useradjtable::fill(*ui->useradjTable, dorvat.typeCode, dorvat.adjustmentImage(), window_.dictionary());
        mode_ = Automatic;
    } else {
        useradjtable::showCoefficients(*ui->useradjTable, dorvat.typeCode, dorvat.adjustmentImage());
    }
    QTableWidget& factoryGrid = *ui->adjustTable;
    // The factory grid may not be laid out yet; its checksum cell is written only when that row
    // and column exist.
    if (factoryGrid.rowCount() > factorytable::kChecksumRow2PtK && factoryGrid.columnCount() > 1) {
        gridcells::setLabel(factoryGrid, factorytable::kChecksumRow2PtK, 1,
                            calib::checksumText(factorytable::storedChecksum(dorvat.adjustmentImage())));
    }
    factory_.checkAdjustmentState();
}

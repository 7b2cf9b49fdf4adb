/*
 * Edits the "PT" output parameters: the quantity name, unit and output range held in the logger's
 * adjustment image, plus the pressure symbol kept in the report settings file. Showing the form
 * refills the fields from the held image through the event filter. Save and Reset first pass
 * canWrite, then writeBlock edits a copy of the image inside link_.run and writes it. On a full
 * write finish stores the symbol, rebuilds the user grid and emits outputParametersChanged; a
 * partial or unknown outcome only refreshes the views and fields.
 */
#include "gui/calibration/OutputParameters.h"

#include "core/calibration/CoefficientMath.h"
#include "core/calibration/NumberText.h"
#include "core/calibration/PressureSymbolIni.h"
#include "core/calibration/PtOutputParameters.h"
#include "core/device/AdjustmentLayout.h"
#include "core/device/Dorvat.h"
#include "core/device/ModelCode.h"
#include "core/reports/ReportSettingsStore.h"
#include "core/text/MessageSeam.h"
#include "gui/app/TMainForm.h"
#include "gui/app/TpUserForm.h"
#include "gui/calibration/CalibrationLink.h"
#include "gui/calibration/CodePageValidator.h"
#include "ui_TpUserForm.h"

#include <QDir>
#include <QEvent>

namespace {

// The fields' widths in the block: a name or unit the block holds is never cut by a save.
constexpr int kNameLimit = static_cast<int>(adj::pt::kQuantityNameLength);
constexpr int kUnitLimit = static_cast<int>(adj::pt::kUnitLength);
const QString kDefaultSymbol = QStringLiteral("P");

} // namespace

OutputParameters::OutputParameters(TMainForm& window, TpUserForm& form, CalibrationLink& link, QObject* parent)
    : QObject(parent), window_(window), form_(form), link_(link)
{
    Ui::TpUserForm* ui = form_.ui();
    // Typing is capped at the block's field widths, the same limits saveChanges cuts the text to.
    ui->measvalue->setMaxLength(kNameLimit);
    ui->edunits->setMaxLength(kUnitLimit);
    for (QLineEdit* edit : {ui->measvalue, ui->edunits, ui->edSymbol})
        edit->setValidator(new CodePageValidator(edit));
    // The form's Show event is caught here, so each opening of the form reloads the fields from
    // the held block.
    form_.installEventFilter(this);
    connect(ui->SaveChanges, &QPushButton::clicked, this, &OutputParameters::saveChanges);
    connect(ui->Reset, &QPushButton::clicked, this, &OutputParameters::resetToDefaults);
}

QString OutputParameters::reportIniPath()
{
    return reports::ReportSettingsStore::defaultPath();
}

bool OutputParameters::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &form_ && event->type() == QEvent::Show)
        showCurrentValues();
    return QObject::eventFilter(watched, event);
}

void OutputParameters::showCurrentValues()
{
    Ui::TpUserForm* ui = form_.ui();
    const calib::PtOutput out = calib::readPtOutput(link_.device().adjustmentImage(model::kPT));
    ui->measvalue->setText(out.name);
    ui->edunits->setText(out.unit);
    ui->umin->setText(calib::plainText(out.outputLow));
    ui->umax->setText(calib::plainText(out.outputHigh));
    ui->edSymbol->setText(window_.pressureSymbol());
    // After a failed write the block shown may not be the logger's: its values are marked so.
    ui->lbUnknown->setText(window_.dictionary().adj_unknown);
    ui->lbUnknown->setVisible(link_.device().adjustmentUnknown);
}

bool OutputParameters::canWrite()
{
    const Dorvat& dorvat = link_.device();
    // Order of checks: only a connected "PT" logger qualifies, without a message otherwise; then a
    // busy logger and a running recording each stop the write with a message.
    if (!dorvat.connected || dorvat.typeCode != model::kPT)
        return false;
    if (link_.refusedWhileBusy(window_.messages(), window_.dictionary().adj_logger_busy))
        return false;
    if (link_.recording()) {
        window_.messages().information(window_.dictionary().adj_set_to_off);
        return false;
    }
    return true;
}

void OutputParameters::saveChanges()
{
    if (!canWrite())
        return;
    Ui::TpUserForm* ui = form_.ui();
    const calib::CoefficientEntry low = calib::parseCoefficient(ui->umin->text());
    const calib::CoefficientEntry high = calib::parseCoefficient(ui->umax->text());
    if (!low.value || !high.value) {
        const Dictionary& d = window_.dictionary();
        // Picks the message: if any field that failed to parse has outOfRange set, the range
        // message is shown; otherwise the "not a number" message, e.g. low "abc" with a valid
        // high.
        const bool tooLarge = (!low.value && low.outOfRange) || (!high.value && high.outOfRange);
        window_.messages().information(tooLarge ? d.adj_range_too_large : d.adj_range_not_number);
        return;
    }
    calib::PtOutput out;
    out.name = ui->measvalue->text().left(kNameLimit);
    out.unit = ui->edunits->text().left(kUnitLimit);
    out.outputLow = *low.value;
    out.outputHigh = *high.value;
    // An empty symbol field falls back to "P", the same symbol a reset writes.
    const QString symbol = ui->edSymbol->text().isEmpty() ? kDefaultSymbol : ui->edSymbol->text();
    writeBlock([&out](std::vector<std::uint8_t>& image) { calib::writePtOutput(image, out); }, symbol);
}

void OutputParameters::resetToDefaults()
{
    if (!canWrite())
        return;
    // Only the output parameters: the factory calibration in the same block stays.
    writeBlock([](std::vector<std::uint8_t>& image) { calib::resetPtOutput(image); }, kDefaultSymbol);
}

void OutputParameters::writeBlock(const std::function<void(std::vector<std::uint8_t>&)>& edit, const QString& symbol)
{
    using Outcome = CalibrationLink::WriteOutcome;
    Outcome outcome = Outcome::Refused;
    const bool ran = link_.run([&] {
        // The edit works on this local vector; only writeImage passes the result on to the logger.
        std::vector<std::uint8_t> image = link_.imageCopy();
        edit(image);
        outcome = link_.writeImage(image, QStringLiteral("output-parameters"));
    });
    // When run does not execute the lambda, no write happened and no message is shown here.
    if (!ran)
        return;
    const Dictionary& d = window_.dictionary();
    switch (outcome) {
    case Outcome::Written:
        finish(symbol);
        return;
    case Outcome::Other:
    case Outcome::Unknown:
        // The fields and the views show the block held now; the symbol is not the logger's and stays.
        emit outputParametersChanged();
        showCurrentValues();
        window_.messages().error(outcome == Outcome::Other ? d.adj_write_partial : d.adj_write_unknown);
        return;
    case Outcome::Unchanged:
    case Outcome::Refused:
        window_.messages().error(d.adj_write_failed);
        return;
    }
}

void OutputParameters::finish(const QString& symbol)
{
    const bool stored = calib::writePressureSymbol(reportIniPath(), symbol);
    // The symbol is applied to the window even when the settings file could not be written; the
    // warning below then says it was not saved.
    window_.setPressureSymbol(symbol);
    // rebuildUserTable is optional; when set, it runs through link_.run like the write itself.
    if (rebuildUserTable)
        link_.run(rebuildUserTable);
    emit outputParametersChanged();
    showCurrentValues();
    if (!stored)
        window_.messages().warning(window_.dictionary().adj_symbol_not_saved);
    window_.messages().information(window_.dictionary().Saved2);
}

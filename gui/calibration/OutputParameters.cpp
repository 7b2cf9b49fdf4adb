#include "gui/calibration/OutputParameters.h"

#include "core/calibration/CoefficientMath.h"
#include "core/calibration/NumberText.h"
#include "core/calibration/PressureSymbolIni.h"
#include "core/calibration/PtOutputParameters.h"
#include "core/device/Dorvat.h"
#include "core/device/ModelCode.h"
#include "core/reports/ReportSettingsStore.h"
#include "core/text/MessageSeam.h"
#include "gui/app/TMainForm.h"
#include "gui/calibration/CalibrationLink.h"
#include "gui/calibration/CodePageValidator.h"
#include "gui/calibration/TpUserForm.h"
#include "ui_TpUserForm.h"

#include <QDir>
#include <QEvent>

namespace {

constexpr int kNameLimit = 12;
constexpr int kUnitLimit = 8;
const QString kDefaultSymbol = QStringLiteral("P");

} // namespace

OutputParameters::OutputParameters(TMainForm& window, TpUserForm& form, CalibrationLink& link, QObject* parent)
    : QObject(parent), window_(window), form_(form), link_(link)
{
    Ui::TpUserForm* ui = form_.ui();
    for (QLineEdit* edit : {ui->measvalue, ui->edunits, ui->edSymbol})
        edit->setValidator(new CodePageValidator(edit));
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
}

bool OutputParameters::canWrite()
{
    const Dorvat& dorvat = link_.device();
    if (!dorvat.connected || dorvat.typeCode != model::kPT)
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
    const std::optional<double> low = calib::parseNumber(ui->umin->text());
    const std::optional<double> high = calib::parseNumber(ui->umax->text());
    const std::optional<float> outputLow = low ? calib::coefficient(*low) : std::nullopt;
    const std::optional<float> outputHigh = high ? calib::coefficient(*high) : std::nullopt;
    if (!outputLow || !outputHigh) {
        window_.messages().information(window_.dictionary().adj_range_not_number);
        return;
    }
    calib::PtOutput out;
    out.name = ui->measvalue->text().left(kNameLimit);
    out.unit = ui->edunits->text().left(kUnitLimit);
    out.outputLow = *outputLow;
    out.outputHigh = *outputHigh;
    const QString symbol = ui->edSymbol->text().isEmpty() ? kDefaultSymbol : ui->edSymbol->text();
    writeBlock([&out](std::vector<std::uint8_t>& image) { calib::writePtOutput(image, out); }, symbol);
}

void OutputParameters::resetToDefaults()
{
    if (!canWrite())
        return;
    writeBlock([](std::vector<std::uint8_t>& image) { calib::resetPtBlock(image); }, kDefaultSymbol);
}

void OutputParameters::writeBlock(const std::function<void(std::vector<std::uint8_t>&)>& edit, const QString& symbol)
{
    bool written = false;
    const bool ran = link_.run([&] {
        std::vector<std::uint8_t> image = link_.imageCopy();
        edit(image);
        written = link_.writeImage(image);
    });
    if (!ran)
        return;
    if (!written) {
        window_.messages().error(window_.dictionary().adj_write_failed);
        return;
    }
    finish(symbol);
}

void OutputParameters::finish(const QString& symbol)
{
    const bool stored = calib::writePressureSymbol(reportIniPath(), symbol);
    window_.setPressureSymbol(symbol);
    if (rebuildUserTable)
        link_.run(rebuildUserTable);
    emit outputParametersChanged();
    showCurrentValues();
    if (!stored)
        window_.messages().warning(window_.dictionary().adj_symbol_not_saved);
    window_.messages().information(window_.dictionary().Saved2);
}

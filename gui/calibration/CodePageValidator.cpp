/*
 * Gives Invalid, which refuses the keystroke, whenever calib::fitsBlockCodePage rejects the text.
 */
#include "gui/calibration/CodePageValidator.h"

#include "core/calibration/PtOutputParameters.h"

QValidator::State CodePageValidator::validate(QString& input, int&) const
{
    return calib::fitsBlockCodePage(input) ? Acceptable : Invalid;
}

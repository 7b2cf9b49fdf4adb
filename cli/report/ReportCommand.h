#pragma once
// The report command itself, as dorvat-cli-report runs it: the PDF of a data file, with the
// settings of report.ini and the options.
#include "cli/CliOptions.h"

int writeReport(const CliOptions& options);

#pragma once
// The report program draws the report: allowed.
#include "report/ReportDocument.h"

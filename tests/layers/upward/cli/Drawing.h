#pragma once
// dorvat-cli reaching into the report's drawing, which only its report program links: refused.
#include "report/ReportDocument.h"

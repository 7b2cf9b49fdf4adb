#pragma once
// The subcommands; each returns the process exit code.
#include "cli/CliOptions.h"

int runList(const CliOptions& options);
int runInfo(const CliOptions& options);
int runDownload(const CliOptions& options);
int runDump(const CliOptions& options);
int runExport(const CliOptions& options);
class DataFileInput;
// What `input` holds written as export writes a file's (CSV or .xlsx by options.output's name).
int exportHeldData(const CliOptions& options, const DataFileInput& input);
int runReport(const CliOptions& options);
int runConfigure(const CliOptions& options);
int runErase(const CliOptions& options);
int runSetClock(const CliOptions& options);
int runStart(const CliOptions& options);
int runStop(const CliOptions& options);
int runWatch(const CliOptions& options);
int runHelp(const CliOptions& options);
int runArchive(const CliOptions& options);
// The archive command's own page (its actions have options of their own).
QString archiveHelpText();

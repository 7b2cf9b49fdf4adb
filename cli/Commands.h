#pragma once
// The subcommands; each returns the process exit code.
#include "cli/CliOptions.h"

int runList(const CliOptions& options);
int runInfo(const CliOptions& options);
int runDownload(const CliOptions& options);
int runDump(const CliOptions& options);
int runExport(const CliOptions& options);
int runReport(const CliOptions& options);
int runArchive(const CliOptions& options);

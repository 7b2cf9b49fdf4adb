#pragma once
// The subcommands and options of dorvat-cli in one table: the parser checks against it, the help
// texts and the man page are made from it, and main runs the command it names. A new subcommand
// is a new row (and its own file).
#include "cli/CliOptions.h"

#include <span>

struct CommandSpec
{
    const char* name;
    int (*run)(const CliOptions& options);
    bool logger;        // talks to a logger: the selection and --demo options apply
    bool needsOutput;   // -o FILE required
    int files;          // positional file arguments
    const char* usage;  // after "dorvat-cli "
    const char* summary;
    const char* details; // more lines for `help COMMAND`; may be empty
};

struct OptionSpec
{
    const char* name;  // "--serial"
    const char* value; // "N"; nullptr for a flag
    // Space-separated commands it applies to; "@logger" for every command that talks to a logger.
    const char* commands;
    const char* help;
};

std::span<const CommandSpec> commandTable();
std::span<const OptionSpec> optionTable();

const CommandSpec* findCommand(const QString& name);
const OptionSpec* findOption(const QString& name);
// Whether `option` may be given to `command`.
bool optionApplies(const OptionSpec& option, const CommandSpec& command);

#pragma once
// The report command runs in a program of its own, dorvat-cli-report: only it links the report's
// drawing (Qt Gui, PrintSupport, QCustomPlot and the many libraries they load), which would
// otherwise be loaded and relocated at every start of dorvat-cli, a dump's or a list's too.
// dorvat-cli checks the options, then replaces itself with that program (same process, streams,
// exit code and Ctrl-C), which runs the command with the same arguments.
#include <QString>
#include <QStringList>

// The arguments dorvat-cli was started with (main's argv, ended by a null pointer), handed on to
// the report program as they are.
void keepStartArguments(char** argv);

// The report program's file name.
inline QString reportProgramName()
{
    return QStringLiteral("dorvat-cli-report");
}

// Where the report program may be, in order: beside the running dorvat-cli (the build folder),
// then the installed program's private folder, relative to dorvat-cli's own. Never the search
// path or the current folder: dorvat-cli runs only its own report program.
QStringList reportProgramPlaces();

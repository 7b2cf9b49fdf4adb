#pragma once
// The checks every subcommand that writes a file makes on its -o before any work: the name must
// not ask for another format than the command writes, and the target must be a file the program
// may replace (no device, pipe, socket or folder). Standard output ("-") passes both.
#include <QString>
#include <QStringList>

// The extension of `output` in lower case; empty for none and for standard output.
QString outputExtension(const QString& output);

// ExitOk, or the exit code after printing why: ExitUsage when the extension is one of the
// program's output formats other than `formats` (or, with `strict`, any extension but those),
// with `hint` saying what to do; ExitFailure when the target is no file the program may replace.
// Empty `formats`: any name (the format was given explicitly).
int checkOutputTarget(const QString& output, const QStringList& formats, bool strict, const QString& hint);

#include "cli/Commands.h"
#include "cli/DataFileInput.h"
#include "core/files/CsvWriter.h"

#include <QFile>
#include <cstdio>
#include <unistd.h>

int runDump(const CliOptions& options)
{
    DataFileInput input;
    if (const int code = input.open(options.files.front()); code != ExitOk)
        return code;
    QFile out;
    // The writer hands over whole blocks, each one write to the descriptor: the buffers of QFile
    // and of C's stdout would split each into two or three.
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(ExitFailure, QStringLiteral("cannot write to standard output"));
    // Text for programs: the same digits and separators in every locale.
    CsvWriter writer(options.raw ? CsvWriter::Style::DumpRaw : CsvWriter::Style::Dump, QLocale::c());
    writer.setTimeOffsets(options.timeOffsets);
    // The last buffered lines reach stdout only on the flush: a full disk shows up there.
    if (!writer.write(input.dorvat(), input.store(), out) || !out.flush())
        return fail(ExitFailure, QStringLiteral("cannot write to standard output: %1").arg(out.errorString()));
    return ExitOk;
}

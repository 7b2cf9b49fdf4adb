/*
 * Checks an -o target before any work, and returns the first failure's code after fail has printed
 * it. First the extension is checked against the formats the command writes. Then, for anything
 * but "-", OutputFile::checkTarget decides whether the path may be written.
 */
#include "cli/OutputTarget.h"

#include "cli/CliOptions.h"
#include "core/files/OutputFile.h"

#include <QFileInfo>

namespace {

// Extensions of files the program, or a spreadsheet beside it, reads as data of a known format.
const QStringList kDataExtensions = {QStringLiteral("dvt"), QStringLiteral("csv"), QStringLiteral("xlsx"),
                                     QStringLiteral("xls"), QStringLiteral("ods"), QStringLiteral("pdf")};

} // namespace

QString outputExtension(const QString& output)
{
    if (output == QLatin1String("-"))
        return {};
    return QFileInfo(output).suffix().toLower();
}

int checkOutputTarget(const QString& output, const QStringList& formats, bool strict, const QString& hint)
{
    const QString extension = outputExtension(output);
    // Without strict, a foreign extension is refused only when it is a known data format. With
    // formats {"pdf"}, "out.csv" fails with ExitUsage but "out.txt" passes; with strict, "out.txt"
    // fails too. A name with no extension, or an empty formats list, always passes this step.
    if (!extension.isEmpty() && !formats.isEmpty() && !formats.contains(extension)
        && (strict || kDataExtensions.contains(extension)))
        return fail(ExitUsage, QStringLiteral("%1: this command cannot write .%2 files (%3)").arg(output, extension, hint));
    if (output == QLatin1String("-"))
        return ExitOk;
    const FileProblem problem = OutputFile::checkTarget(output);
    if (problem.failed())
        return fail(ExitFailure, QStringLiteral("cannot write %1: %2").arg(problem.path, fileCauseEnglish(problem)));
    return ExitOk;
}

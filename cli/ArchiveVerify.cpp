/*
 * Runs the archive check and reports the result: each finding goes to standard error and the
 * command fails with their count; with no findings, it prints the counts of audit rows and data
 * files checked.
 */
#include "cli/ArchiveVerify.h"

#include "cli/CliDictionary.h"
#include "cli/CliOptions.h"
#include "core/archive/ArchiveVerify.h"
#include "core/text/Dictionary.h"

int verifyArchiveCommand(ArchiveStore& archive, const QStringList& arguments)
{
    if (!arguments.isEmpty())
        return fail(ExitUsage, QStringLiteral("archive verify takes no argument"));
    const Dictionary& dict = cliDictionary();
    ArchiveProblem problem;
    const std::optional<ArchiveCheck> check = verifyArchive(archive, &problem);
    // No result means the check itself could not run.
    if (!check)
        return fail(ExitFailure, problem.detail);
    for (const ArchiveFinding& finding : check->findings)
        printErr(findingText(finding, dict));
    if (!check->findings.isEmpty())
        return fail(ExitFailure, dict.archive_verify_failed.arg(check->findings.size()));
    printOut(dict.archive_verified.arg(check->auditRows).arg(check->dataFiles));
    return ExitOk;
}

/*
 * Builds the command line's write journal, labelled "dorvat-cli" with the build's version, and
 * passes it archive() as the way to reach the archive and printErr as its warning sink, so a row
 * it cannot keep is reported on standard error in the CLI dictionary's texts.
 */
#include "cli/CliWriteJournal.h"

#include "cli/CliDictionary.h"
#include "cli/CliOptions.h"
#include "core/archive/ArchiveSettings.h"
#include "core/text/Dictionary.h"

CliWriteJournal::CliWriteJournal()
    : journal_(QStringLiteral("dorvat-cli %1").arg(QLatin1String(DORVAT_VERSION)),
               [this](QString* why) { return archive(why); },
               [](const QString& warning) { printErr(warning); }, cliDictionary())
{
}

ArchiveStore* CliWriteJournal::archive(QString* why)
{
    // Tried again at each row: a server that was not reachable may be again.
    if (!archive_) {
        ArchiveProblem problem;
        const std::optional<ArchiveLocation> location =
            ArchiveLocation::parse(ArchiveSettings::load().chosenLocation(), &problem);
        // A location that fails to parse and a store that fails to open both leave archive_ null,
        // so null is returned with `why` set from the recorded problem.
        archive_ = location ? ArchiveStore::open(*location, &problem) : nullptr;
        if (!archive_)
            *why = archiveProblemText(problem, cliDictionary());
    }
    return archive_.get();
}

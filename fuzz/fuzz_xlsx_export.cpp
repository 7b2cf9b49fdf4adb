// The .xlsx export of a data file, as `dorvat-cli export` and the window make it: the file opened,
// its sessions written as a workbook, which must then open as a zip with well-formed parts and a
// sheet with its data (XlsxCheck.h).
//
// First byte of the input: bit 0 seals the file (DataFileInput.h).
#include "core/files/WorkbookTexts.h"
#include "core/files/XlsxWriter.h"
#include "core/measure/SessionRecords.h"
#include "core/text/Dictionary.h"
#include "fuzz/DataFileInput.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/XlsxCheck.h"

#include <QDir>

namespace {

struct Run
{
    fuzz::ScratchFile workbook{QStringLiteral("export.xlsx")};
    Dictionary dict;
};
Run* run = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    run = new Run;
    // The writer builds the workbook in the temporary folder first: keep that in memory too.
    qputenv("TMPDIR", run->workbook.directory().toLocal8Bit());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<QByteArray> bytes = fuzz::dataFileBytes(data, size);
    if (!bytes)
        return 0;
    const std::unique_ptr<fuzz::OpenedDataFile> file = fuzz::openDataFile(*bytes);
    if (!file || !devicefile::hasRecords(file->dorvat, file->store))
        return 0;
    const WorkbookTexts texts = workbookTexts(file->dorvat, run->dict,
                                              {QStringLiteral("Документ"), QStringLiteral("Объект"),
                                               QStringLiteral("Организация"), QStringLiteral("Исполнитель")},
                                              QStringLiteral("P"));
    XlsxWriter writer;
    if (writer.write(run->workbook.path(), texts, measure::SessionRecords(file->dorvat, file->store)) !=
        XlsxWriter::Result::Written) {
        std::fprintf(stderr, "fuzz: %s\n", qPrintable(writer.errorString()));
        fuzz::require(false, "the workbook is written");
    }
    QFile written(run->workbook.path());
    fuzz::require(written.open(QIODevice::ReadOnly), "the workbook opens");
    fuzz::checkXlsx(written.readAll());
    return 0;
}

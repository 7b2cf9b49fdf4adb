// The report PDF of a data file, as `dorvat-cli report` and the window make it: the file opened,
// the report content built (limits on or off) and laid out in pages. An input whose hash falls
// in one of 128 slots is also written as a PDF, which must then parse with only finite numbers in
// its page contents (PdfCheck.h): drawing the charts and compressing the pages (Qt's writer takes
// two 16 MiB buffers a page) cost a hundred times the rest, and which inputs write stays fixed for
// replay.
//
// First byte of the input: bit 0 seals the file (DataFileInput.h); bit 1 turns the six limits on.
// Only the first rows out of the limits are listed, so a report stays a few pages long: the table
// pages repeat one design, and a long one costs time the other inputs need.
#include "core/reports/ReportLabels.h"
#include "core/reports/ReportSettings.h"
#include "core/text/Dictionary.h"
#include "fuzz/DataFileInput.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/PdfCheck.h"
#include "report/ReportContent.h"
#include "report/ReportDocument.h"
#include "report/ReportOutput.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

#include <algorithm>
#include <span>

namespace {

constexpr std::size_t kMaxListedRows = 40;

struct Run
{
    fuzz::ScratchFile pdf{QStringLiteral("report.pdf")};
    Dictionary dict;
};
Run* run = nullptr;

reports::ReportSettings settingsFor(std::uint8_t mode)
{
    reports::ReportSettings s = reports::ReportSettings::defaults();
    if (mode & 2) {
        s.limits = {QStringLiteral("25"), QStringLiteral("15,5"), QStringLiteral("60"), QStringLiteral("30"),
                    QStringLiteral("1000"), QStringLiteral("-40")};
        for (int slot = 0; slot < reports::kLimitSlots; ++slot)
            s.checks[std::size_t(slot)] = true;
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toLocal8Bit());
    // Chart pictures are drawn by a widget. The application lives until the process ends.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    run = new Run;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<QByteArray> bytes = fuzz::dataFileBytes(data, size);
    if (!bytes)
        return 0;
    const std::unique_ptr<fuzz::OpenedDataFile> file = fuzz::openDataFile(*bytes);
    if (!file)
        return 0;
    const Dorvat& dorvat = file->dorvat;
    const reports::PtOutput pt = reports::ptOutputOf(reports::ptImage(dorvat));
    reports::ReportInput in{dorvat, file->store, run->dict, settingsFor(data[0]),
                            reports::limitRowLabels(dorvat.typeCode, run->dict, pt)};
    in.today = QDate(2024, 5, 1);
    reports::BuildResult result = reports::buildReportContent(in);
    if (result.outcome != reports::BuildOutcome::Built)
        return 0;
    result.content.rows.resize(std::min(result.content.rows.size(), kMaxListedRows));
    const reports::ReportDocument document(std::move(result.content));
    const std::size_t listed = document.content().rows.size();
    const std::size_t tablePages = std::size_t(document.pageCount() - document.titlePages());
    fuzz::require(listed == 0 || std::size_t(document.rowsPerPage()) * tablePages >= listed,
                  "every listed row has its page");
    if (!fuzz::inFirstSlot(data, size, 128))
        return 0;

    QString error;
    if (!reports::writeReportPdf(document, run->pdf.path(), &error)) {
        std::fprintf(stderr, "fuzz: %s\n", qPrintable(error));
        fuzz::require(false, "the report is written");
    }
    QFile written(run->pdf.path());
    fuzz::require(written.open(QIODevice::ReadOnly), "the report opens");
    fuzz::require(fuzz::checkPdf(written.readAll()) == document.pageCount(), "the PDF has the report's pages");
    return 0;
}

#pragma once
// A laid-out report onto paper or into a PDF file, page by page through the one page painter.
#include <QString>
#include <functional>

struct FileProblem;
class QIODevice;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace reports {

class ReportDocument;

// Maps page units (tenths of a millimetre from the page corner) onto `device`'s full page.
void mapPageUnits(QPainter& painter, const QPagedPaintDevice& device);

// `progress(done, total)` runs after each page, and once more just before the old file is
// replaced; returning false stops the write. The file is replaced only when every page is written;
// on failure or stop the old file stays and `error` says why in English (empty when stopped),
// `problem` gives the cause for the window's text.
bool writeReportPdf(const ReportDocument& document, const QString& path, QString* error = nullptr,
                    const std::function<bool(int done, int total)>& progress = {}, FileProblem* problem = nullptr);

// The same onto an open stream (standard output, say), which the caller flushes: nothing is made in
// any folder. False when stopped or when the pages could not be drawn or written.
bool writeReportPdf(const ReportDocument& document, QIODevice& stream,
                    const std::function<bool(int done, int total)>& progress = {});

// Pages `from`..`to` (from 0, inclusive) on a printer already set up.
bool printReport(const ReportDocument& document, QPrinter& printer, int from, int to,
                 const std::function<bool(int done, int total)>& progress = {});

} // namespace reports

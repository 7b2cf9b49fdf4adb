#pragma once
// A report's table pages written with this program's own PDF page content after the title pages
// that Qt's PDF writer made. Qt's writer puts every glyph in its own text operation and
// compresses every page at zlib's default level: most of a ten-thousand-page listing's time. The
// title pages stay exactly as Qt wrote them; the table pages follow as an update of that file
// (new objects, a page tree holding every page, a new cross-reference section), streamed page
// by page, compressed on a second thread while the next page is laid out.
#include "report/PdfPageContent.h"

#include <QByteArray>
#include <QSizeF>
#include <functional>

class QIODevice;

namespace reports {

class ReportDocument;

enum class PdfPagesResult { Written, Stopped, Failed };

// Whether the table pages' fonts have TrueType outlines, which these pages embed.
bool tablePagesEmbeddable(const ReportDocument& document);

// Writes `titlePdf` (the PDF of the title pages, Qt's) and then the table pages onto `out`.
// `progress(done, total)` runs after each table page, counting every page of the document;
// returning false stops. Failed when `titlePdf` cannot be read or `out` refuses a write.
PdfPagesResult writeWithTablePages(const ReportDocument& document, const QByteArray& titlePdf, QIODevice& out,
                                   const PdfPageFrame& frame, const QSizeF& pagePoints,
                                   const std::function<bool(int done, int total)>& progress);

} // namespace reports

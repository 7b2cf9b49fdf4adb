#pragma once
// The end of a PDF written in one piece (as Qt's PDF writer writes it): its cross-reference
// table, its trailer and its page tree's root, which is what an update appended to the file needs
// to add pages. Read defensively: anything missing, out of range or malformed gives nothing.
#include <QByteArray>
#include <QList>
#include <optional>

namespace reports {

struct PdfTail
{
    qint64 xrefOffset = 0;  // of the last cross-reference section
    int size = 0;           // the trailer's /Size: the next free object number
    QByteArray root;        // the catalog, as "2 0 R"
    QByteArray info;        // the document information, as "1 0 R"; may be empty
    int pagesObject = 0;    // the page tree's root
    QList<QByteArray> kids; // its pages, in order, as "6 0 R"
};

std::optional<PdfTail> readPdfTail(const QByteArray& pdf);

} // namespace reports

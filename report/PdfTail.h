#pragma once
// The end of a PDF written in one piece (as Qt's PDF writer writes it): its cross-reference
// table, its trailer and its page tree's root, which is what an update appended to the file needs
// to add pages. Read defensively: anything missing, out of range or malformed gives nothing.
#include <QByteArray>
#include <QHash>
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
    QHash<int, qint64> offsets; // of the objects in use
};

std::optional<PdfTail> readPdfTail(const QByteArray& pdf);

// The text of object `number` between "N 0 obj" and "endobj" (a stream's data included).
std::optional<QByteArray> pdfObject(const QByteArray& pdf, const PdfTail& tail, int number);
// The object number that `key` refers to in `text` ("/Contents 8 0 R"), the first one in an
// array ("/DescendantFonts [55 0 R]"), or in a dictionary ("/Font << /F7 7 0 R >>"); -1 if none.
int pdfReference(const QByteArray& text, const QByteArray& key);
// The data of stream object `number`, inflated when it is deflated.
std::optional<QByteArray> pdfStreamData(const QByteArray& pdf, const PdfTail& tail, int number);

} // namespace reports

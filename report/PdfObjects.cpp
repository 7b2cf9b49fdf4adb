/*
 * Appends numbered objects after a PDF already on the device and closes them with a
 * cross-reference section and trailer, which makes them an incremental update. object() and
 * deflatedStream() record each number's byte offset from the running count, and finish() lists
 * those offsets.
 */
#include "report/PdfObjects.h"

#include <QIODevice>

namespace reports {

PdfObjects::PdfObjects(QIODevice& out, qint64 written) : out_(out), written_(written) {}

bool PdfObjects::write(const QByteArray& bytes)
{
    if (failed_)
        return false;
    if (out_.write(bytes) != bytes.size())
        failed_ = true;
    written_ += bytes.size();
    return !failed_;
}

bool PdfObjects::object(int number, const QByteArray& body)
{
    // The offset is taken before writing, so it points at "N 0 obj".
    offsets_[number] = written_;
    return write(QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n");
}

bool PdfObjects::deflatedStream(int number, const QByteArray& data, const QByteArray& extra)
{
    offsets_[number] = written_;
    return write(QByteArray::number(number) + " 0 obj\n<<\n/Length " + QByteArray::number(data.size())
                 + "\n/Filter /FlateDecode\n" + extra + ">>\nstream\n")
        && write(data) && write("\nendstream\nendobj\n");
}

bool PdfObjects::finish(const PdfTail& tail, int size)
{
    const qint64 xref = written_;
    QByteArray table = "xref\n";
    // One subsection per run of consecutive numbers.
    for (auto it = offsets_.begin(); it != offsets_.end();) {
        auto end = it;
        int next = it->first;
        while (end != offsets_.end() && end->first == next) {
            ++end;
            ++next;
        }
        // Objects 5, 6, 7 and 10 give the subsections "5 3" and "10 1".
        table += QByteArray::number(it->first) + ' ' + QByteArray::number(next - it->first) + '\n';
        for (; it != end; ++it)
            table += QByteArray::number(it->second).rightJustified(10, '0') + " 00000 n \n";
    }
    table += "trailer\n<<\n/Size " + QByteArray::number(size) + "\n/Root " + tail.root + '\n';
    if (!tail.info.isEmpty())
        table += "/Info " + tail.info + '\n';
    // /Prev links this section to the earlier file's section.
    table += "/Prev " + QByteArray::number(tail.xrefOffset) + "\n>>\nstartxref\n" + QByteArray::number(xref)
             + "\n%%EOF\n";
    return write(table);
}

} // namespace reports

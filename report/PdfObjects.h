#pragma once
// Numbered PDF objects appended to a PDF already on a device, and the cross-reference section
// and trailer that make them an update of that file. Writes are counted for the objects'
// offsets; a refused write fails this and every later call.
#include "report/PdfTail.h"

#include <QByteArray>
#include <map>

class QIODevice;

namespace reports {

class PdfObjects
{
public:
    // `written` bytes are on `out` already: the PDF this updates.
    PdfObjects(QIODevice& out, qint64 written);

    bool object(int number, const QByteArray& body);
    // A stream object whose data is deflated already (`extra` goes into its dictionary).
    bool deflatedStream(int number, const QByteArray& data, const QByteArray& extra = {});
    // The cross-reference section of every object written here, and the trailer after `tail`'s.
    bool finish(const PdfTail& tail, int size);
    bool failed() const { return failed_; }

private:
    bool write(const QByteArray& bytes);

    QIODevice& out_;
    qint64 written_ = 0;
    bool failed_ = false;
    std::map<int, qint64> offsets_;
};

} // namespace reports

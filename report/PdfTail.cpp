/*
 * Reads the end of a whole PDF and fetches objects and stream data from it. It finds the last
 * "startxref", parses the plain cross-reference table at that offset into object offsets, and
 * reads /Size, /Root and /Info from the trailer. It then follows the catalog's /Pages reference to
 * collect the page tree's /Kids. A small tokenizer scans only a given byte range, and each reader
 * builds one over exactly the span it needs: the table, the trailer or one object body. pdfObject,
 * pdfReference and pdfStreamData rely on the offsets that readPdfTail gathered. Any token that
 * does not fit gives std::nullopt or -1, never a partial result.
 */
#include "report/PdfTail.h"

#include <QHash>
#include <cctype>
#include <zlib.h>

namespace reports {

namespace {

// Tokens of PDF syntax enough for a cross-reference table and the dictionaries of the catalog
// and page tree: numbers, names, keywords and the brackets.
class Tokens
{
public:
    // Holds a reference to `data`, so the array must outlive the tokenizer. `to` is exclusive, and
    // no token reaches past it.
    Tokens(const QByteArray& data, qsizetype from, qsizetype to) : data_(data), at_(from), end_(to) {}

    // Skips whitespace and returns an empty token at the end of the range. A token that is not a
    // bracket runs until whitespace or a delimiter, so "/Type/Page" splits into "/Type" and
    // "/Page".
    QByteArray next()
    {
        while (at_ < end_ && std::isspace(static_cast<unsigned char>(data_[at_])))
            ++at_;
        if (at_ >= end_)
            return {};
        const qsizetype start = at_;
        const char c = data_[at_];
        if (c == '[' || c == ']') {
            ++at_;
            return QByteArray(1, c);
        }
        if (c == '<' || c == '>') {
            // "<<" and ">>" come out as one token each, and a lone '<' or '>' as one character:
            // "<0001>" gives "<", "0001", ">".
            at_ += (at_ + 1 < end_ && data_[at_ + 1] == c) ? 2 : 1;
            return data_.mid(start, at_ - start);
        }
        // The first character is taken whatever it is, so a token can start with a delimiter such
        // as '/' or '('.
        ++at_;
        while (at_ < end_ && !std::isspace(static_cast<unsigned char>(data_[at_])) && !isDelimiter(data_[at_]))
            ++at_;
        return data_.mid(start, at_ - start);
    }

    // "N G R" as one token, or empty.
    QByteArray reference()
    {
        // Always consumes three tokens, even when they do not form a reference.
        const QByteArray number = next();
        const QByteArray generation = next();
        if (!isNumber(number) || !isNumber(generation) || next() != "R")
            return {};
        return number + ' ' + generation + " R";
    }

    // The value of `/key` in what is left, as a reference; empty when absent.
    QByteArray referenceAfter(const QByteArray& key)
    {
        // Takes the first token equal to `key` at any nesting depth, then reads the reference
        // right after it.
        for (QByteArray t = next(); !t.isEmpty(); t = next())
            if (t == key)
                return reference();
        return {};
    }

    static bool isNumber(const QByteArray& t)
    {
        // Only unsigned digit runs of at most 12 characters count as numbers, so "-1", "0.5" and
        // "+3" are rejected.
        if (t.isEmpty() || t.size() > 12)
            return false;
        for (const char c : t)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        return true;
    }

private:
    static bool isDelimiter(char c)
    {
        return c == '/' || c == '[' || c == ']' || c == '<' || c == '>' || c == '(' || c == ')' || c == '%';
    }

    const QByteArray& data_;
    qsizetype at_;
    qsizetype end_;
};

// "12 0 R" gives 12. An empty or malformed reference fails toInt and gives -1, which later misses
// every offset lookup.
int objectNumber(const QByteArray& reference)
{
    bool ok = false;
    const int n = reference.left(reference.indexOf(' ')).toInt(&ok);
    return ok ? n : -1;
}

// The body of object `number` at `offset`, between "N 0 obj" and "endobj".
std::optional<std::pair<qsizetype, qsizetype>> objectAt(const QByteArray& pdf, qint64 offset, int number)
{
    // A failed offset lookup passes -1, so it ends here.
    if (offset < 0 || offset >= pdf.size())
        return std::nullopt;
    // Only generation 0 is accepted, and the header must start exactly at `offset`. Object 1 does
    // not match "12 0 obj".
    const QByteArray header = QByteArray::number(number) + " 0 obj";
    if (!pdf.mid(offset, header.size()).startsWith(header))
        return std::nullopt;
    const qsizetype start = offset + header.size();
    // The body runs from just after the header to the first "endobj" after it, leading whitespace
    // included.
    const qsizetype end = pdf.indexOf("endobj", start);
    if (end < 0)
        return std::nullopt;
    return std::pair{start, end};
}

} // namespace

std::optional<PdfTail> readPdfTail(const QByteArray& pdf)
{
    if (!pdf.startsWith("%PDF-"))
        return std::nullopt;
    // The last "startxref" in the file is used.
    const qsizetype mark = pdf.lastIndexOf("startxref");
    if (mark < 0)
        return std::nullopt;
    PdfTail tail;
    {
        // The 9 skips the keyword "startxref" itself.
        Tokens t(pdf, mark + 9, pdf.size());
        const QByteArray offset = t.next();
        if (!Tokens::isNumber(offset))
            return std::nullopt;
        tail.xrefOffset = offset.toLongLong();
    }
    // The offset must lie before "startxref" and point at the keyword "xref". A cross-reference
    // stream has no such keyword and is rejected.
    if (tail.xrefOffset <= 0 || tail.xrefOffset >= mark || !pdf.mid(tail.xrefOffset, 4).startsWith("xref"))
        return std::nullopt;
    // The first "trailer" after the table, which must come before "startxref".
    const qsizetype trailer = pdf.indexOf("trailer", tail.xrefOffset);
    if (trailer < 0 || trailer > mark)
        return std::nullopt;

    // Where each object in use starts.
    QHash<int, qint64>& offsets = tail.offsets;
    // The 4 skips "xref", and tokens stop at "trailer".
    Tokens table(pdf, tail.xrefOffset + 4, trailer);
    // Each subsection is "first count" followed by count entries. For example, "0 3" then
    // "0000000017 00000 n" as its second entry records object 1 at offset 17.
    for (QByteArray first = table.next(); !first.isEmpty(); first = table.next()) {
        const QByteArray count = table.next();
        if (!Tokens::isNumber(first) || !Tokens::isNumber(count))
            return std::nullopt;
        const int n = count.toInt();
        for (int k = 0; k < n; ++k) {
            const QByteArray offset = table.next();
            const QByteArray generation = table.next();
            const QByteArray use = table.next();
            // Each entry is exactly three tokens, and an entry of any other shape rejects the
            // whole table. Free entries are checked but not recorded.
            if (!Tokens::isNumber(offset) || !Tokens::isNumber(generation) || (use != "n" && use != "f"))
                return std::nullopt;
            // A later entry for the same number overwrites the earlier one.
            if (use == "n")
                offsets.insert(first.toInt() + k, offset.toLongLong());
        }
    }

    // The 7 skips "trailer". Keys are read up to "startxref", and a repeated key overrides the
    // earlier value.
    Tokens dictionary(pdf, trailer + 7, mark);
    for (QByteArray t = dictionary.next(); !t.isEmpty(); t = dictionary.next()) {
        if (t == "/Size") {
            const QByteArray size = dictionary.next();
            if (!Tokens::isNumber(size))
                return std::nullopt;
            tail.size = size.toInt();
        } else if (t == "/Root") {
            tail.root = dictionary.reference();
        } else if (t == "/Info") {
            tail.info = dictionary.reference();
        }
    }
    // /Size and /Root are required, while /Info may stay empty.
    if (tail.size <= 0 || tail.root.isEmpty())
        return std::nullopt;

    const int rootNumber = objectNumber(tail.root);
    // A root number missing from the table looks up -1, and objectAt rejects it.
    const auto catalog = objectAt(pdf, offsets.value(rootNumber, -1), rootNumber);
    if (!catalog)
        return std::nullopt;
    // No /Pages reference gives -1, which misses the table below.
    const QByteArray pages = Tokens(pdf, catalog->first, catalog->second).referenceAfter("/Pages");
    tail.pagesObject = objectNumber(pages);
    const auto tree = objectAt(pdf, offsets.value(tail.pagesObject, -1), tail.pagesObject);
    if (!tree)
        return std::nullopt;
    Tokens kids(pdf, tree->first, tree->second);
    QByteArray t = kids.next();
    // Finds the first "/Kids" in the tree object, which must be followed by '['.
    while (!t.isEmpty() && t != "/Kids")
        t = kids.next();
    if (t.isEmpty() || kids.next() != "[")
        return std::nullopt;
    // Runs until ']'. The end of the range yields an empty token, which fails isNumber and returns
    // nothing instead of looping on.
    for (;;) {
        const QByteArray number = kids.next();
        if (number == "]")
            break;
        const QByteArray generation = kids.next();
        if (!Tokens::isNumber(number) || !Tokens::isNumber(generation) || kids.next() != "R")
            return std::nullopt;
        tail.kids.append(number + ' ' + generation + " R");
    }
    // Rejects a file whose catalog or page tree number is not below /Size.
    if (tail.pagesObject >= tail.size || rootNumber >= tail.size)
        return std::nullopt;
    return tail;
}

std::optional<QByteArray> pdfObject(const QByteArray& pdf, const PdfTail& tail, int number)
{
    const auto body = objectAt(pdf, tail.offsets.value(number, -1), number);
    if (!body)
        return std::nullopt;
    return pdf.mid(body->first, body->second - body->first);
}

// After the first `key`, skips '[', '<<' and one or more names. "/Font << /F7 7 0 R >>" skips "<<"
// and "/F7" and gives 7. Only the first occurrence of `key` is tried, and if it is not followed by
// "N G R" the result is -1.
int pdfReference(const QByteArray& text, const QByteArray& key)
{
    Tokens t(text, 0, text.size());
    for (QByteArray token = t.next(); !token.isEmpty(); token = t.next()) {
        if (token != key)
            continue;
        QByteArray number = t.next();
        while (number == "[" || number == "<<" || (number.startsWith('/') && number.size() > 1))
            number = t.next();
        const QByteArray generation = t.next();
        if (Tokens::isNumber(number) && Tokens::isNumber(generation) && t.next() == "R")
            return number.toInt();
        return -1;
    }
    return -1;
}

std::optional<QByteArray> pdfStreamData(const QByteArray& pdf, const PdfTail& tail, int number)
{
    const std::optional<QByteArray> object = pdfObject(pdf, tail, number);
    if (!object)
        return std::nullopt;
    // The dictionary is everything before the first "stream" in the body.
    qsizetype start = object->indexOf("stream");
    if (start < 0)
        return std::nullopt;
    const QByteArray dictionary = object->left(start);
    // The 6 skips "stream". Then an end of line of CR LF or LF alone is skipped before the data.
    start += 6;
    if (start < object->size() && object->at(start) == '\r')
        ++start;
    if (start < object->size() && object->at(start) == '\n')
        ++start;
    // The length is given directly or as an object of its own.
    qint64 length = -1;
    {
        Tokens t(dictionary, 0, dictionary.size());
        for (QByteArray token = t.next(); !token.isEmpty(); token = t.next()) {
            if (token != "/Length")
                continue;
            const QByteArray value = t.next();
            // Scans the dictionary again from its start. For "/Length 9 0 R", the body of object
            // 9, trimmed, must parse as the length; otherwise a plain number such as "/Length
            // 1234" is used.
            const int lengthObject = pdfReference(dictionary, "/Length");
            if (lengthObject >= 0) {
                const std::optional<QByteArray> held = pdfObject(pdf, tail, lengthObject);
                bool ok = false;
                length = held ? held->trimmed().toLongLong(&ok) : -1;
                if (!ok)
                    length = -1;
            } else if (Tokens::isNumber(value)) {
                length = value.toLongLong();
            }
            break;
        }
    }
    // A missing length, or data reaching past the object body, gives nothing.
    if (length < 0 || start + length > object->size())
        return std::nullopt;
    const QByteArray data = object->mid(start, length);
    // Any mention of /FlateDecode in the dictionary selects inflation; data under any other filter
    // is returned as stored.
    if (!dictionary.contains("/FlateDecode"))
        return data;
    z_stream zip{};
    if (inflateInit(&zip) != Z_OK)
        return std::nullopt;
    QByteArray out;
    // Output is gathered 16 KiB at a time.
    char chunk[1 << 14];
    zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zip.avail_in = uInt(data.size());
    int result = Z_OK;
    // Z_STREAM_END, Z_BUF_ERROR or any error ends the loop, and only Z_STREAM_END counts as
    // success.
    while (result == Z_OK) {
        zip.next_out = reinterpret_cast<Bytef*>(chunk);
        zip.avail_out = sizeof chunk;
        result = inflate(&zip, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - zip.avail_out));
        // Input used up with output room to spare while inflate still returns Z_OK means the data
        // was cut short. Breaking here keeps result at Z_OK, so nothing is returned.
        if (result == Z_OK && zip.avail_in == 0 && zip.avail_out != 0)
            break; // the data ended before the stream did
    }
    inflateEnd(&zip);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return out;
}

} // namespace reports

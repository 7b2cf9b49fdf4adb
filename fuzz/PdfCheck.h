/*
 * checkPdf reads the file from its end: the last startxref leads to the cross-reference table, and
 * the offsets it lists drive both the object check and the page scan. Each page found by text
 * search inside an object's dictionary leads through /Contents to a second object, whose stream is
 * cut out by /Length, inflated when flagged, and passed to pdf::checkContent. The pdf helpers keep
 * no state of their own; scan positions are passed by reference and left where reading stopped.
 * Any broken rule ends the run through require instead of returning a result.
 */
#pragma once
// Checks that a PDF file parses: header, cross-reference table and trailer, every object where the
// table says, and every page's content stream (inflated when compressed) made only of operators the
// format knows, finite numbers, names, strings, arrays and dictionaries. A "nan" or "inf" that
// slipped into a coordinate is what a viewer trips over, so it fails here.
#include "fuzz/FuzzSupport.h"
#include "fuzz/Inflate.h"

#include <QByteArray>
#include <QByteArrayView>

#include <map>
#include <set>

namespace fuzz {

namespace pdf {

// The six PDF white-space characters, NUL included; isDelimiter adds the characters that end a
// word without a blank.
inline bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
inline bool isDelimiter(char c) { return QByteArrayView("()<>[]{}/%").contains(c); }

// An unsigned integer at `at` (after blanks); -1 when there is none.
inline qint64 numberAt(const QByteArray& s, qsizetype& at)
{
    // Blanks are skipped even when no digit follows, so on -1 `at` has still moved past them.
    // Reading stops once the value reaches 2^40 and leaves the remaining digits unread. For "  123
    // 0 R" the result is 123, with `at` on the blank before 0.
    while (at < s.size() && isSpace(s[at]))
        ++at;
    qint64 n = -1;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9' && n < (qint64(1) << 40))
        n = (n < 0 ? 0 : n * 10) + (s[at++] - '0');
    return n;
}

// The operators a content stream may use.
inline const std::set<QByteArray>& operators()
{
    static const std::set<QByteArray> known{
        "b", "B", "b*", "B*", "BDC", "BI", "BMC", "BT", "BX", "c", "cm", "CS", "cs", "d", "d0", "d1", "Do",
        "DP", "EI", "EMC", "ET", "EX", "f", "F", "f*", "G", "g", "gs", "h", "i", "ID", "j", "J", "K", "k",
        "l", "m", "M", "MP", "n", "q", "Q", "re", "RG", "rg", "ri", "s", "S", "SC", "sc", "SCN", "scn", "sh",
        "T*", "Tc", "Td", "TD", "Tf", "Tj", "TJ", "TL", "Tm", "Tr", "Ts", "Tw", "Tz", "v", "w", "W", "W*",
        "y", "'", "\""};
    return known;
}

// A PDF number: an optional sign, digits with at most one point, at least one digit.
inline bool isNumber(QByteArrayView token)
{
    // Only one leading sign is allowed. "-.5" has one digit and one point and passes, while
    // "1.2.3", "." and "-nan" fail.
    if (token.startsWith('+') || token.startsWith('-'))
        token = token.sliced(1);
    int digits = 0;
    int points = 0;
    for (const char c : token) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

// Checks one content stream token by token.
inline void checkContent(const QByteArray& s)
{
    qsizetype i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (isSpace(c) || c == '[' || c == ']' || c == '{' || c == '}') {
            ++i;
        } else if (c == '%') {
            while (i < s.size() && s[i] != '\n' && s[i] != '\r')
                ++i;
        } else if (c == '(') {
            // Depth counts unescaped parentheses, and a backslash skips the byte after it. So
            // "(a\)b(c))" ends at its last ')', because the escaped one never closes anything.
            int depth = 0;
            for (; i < s.size(); ++i) {
                if (s[i] == '\\')
                    ++i;
                else if (s[i] == '(')
                    ++depth;
                else if (s[i] == ')' && --depth == 0)
                    break;
            }
            require(i < s.size(), "pdf: a string in a content stream ends");
            ++i;
        } else if (c == '<' || c == '>') {
            // A doubled "<<" or ">>" is a dictionary bracket. A lone '<' opens a hex string that
            // runs to the next '>', and a lone '>' has nothing to close.
            if (i + 1 < s.size() && s[i + 1] == c) {
                i += 2;
                continue;
            }
            require(c == '<', "pdf: no stray '>' in a content stream");
            const qsizetype end = s.indexOf('>', i);
            require(end > 0, "pdf: a hex string in a content stream ends");
            i = end + 1;
        } else {
            // Any other byte starts a word that runs to the next blank or delimiter. A name keeps
            // its leading '/' and is accepted as it stands.
            qsizetype end = i + 1;
            while (end < s.size() && !isSpace(s[end]) && !isDelimiter(s[end]))
                ++end;
            const QByteArray token = s.mid(i, end - i);
            i = end;
            if (c == '/')
                continue;
            if (token == "true" || token == "false" || token == "null")
                continue;
            // A word whose first byte looks numeric must be a whole number, so "1e5" and "-inf"
            // fail here. A bare "nan" fails below as an unknown operator.
            if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') {
                if (!isNumber(token)) {
                    std::fprintf(stderr, "fuzz: content stream number '%s'\n", token.constData());
                    require(false, "pdf: every number in a content stream is finite and well-formed");
                }
                continue;
            }
            if (!operators().count(token)) {
                std::fprintf(stderr, "fuzz: content stream token '%s'\n", token.left(40).constData());
                require(false, "pdf: every word in a content stream is an operator");
            }
            if (token == "ID") {
                // Inline image data runs to the next " EI".
                const qsizetype ei = s.indexOf("EI", i);
                require(ei > 0, "pdf: inline image ends");
                i = ei + 2;
            }
        }
    }
}

} // namespace pdf

// Fails (as a finding) unless `file` is a PDF whose every page content stream checks out. Returns
// the number of pages.
inline int checkPdf(const QByteArray& file)
{
    require(file.startsWith("%PDF-1."), "pdf: header");
    require(file.trimmed().endsWith("%%EOF"), "pdf: ends with %%EOF");
    const qsizetype startxref = file.lastIndexOf("startxref");
    require(startxref > 0, "pdf: startxref");
    // Nine is the length of "startxref". The number after it must be an offset inside the file
    // where the literal "xref" begins.
    qsizetype at = startxref + 9;
    const qint64 xref = pdf::numberAt(file, at);
    require(xref > 0 && xref < file.size() && file.mid(xref, 4) == "xref", "pdf: startxref points at the table");

    // The table: subsections "first count", then 20-byte entries "offset generation n|f".
    std::map<qint64, qint64> offsets;
    // Subsection headers are read until no number follows, as at "trailer". Setting `at` back to
    // `mark` undoes the blanks the failed read skipped.
    at = xref + 4;
    for (;;) {
        const qsizetype mark = at;
        const qint64 first = pdf::numberAt(file, at);
        if (first < 0) {
            at = mark;
            break;
        }
        const qint64 count = pdf::numberAt(file, at);
        require(count >= 0 && count < 1000000, "pdf: xref subsection");
        while (at < file.size() && pdf::isSpace(file[at]))
            ++at;
        // Entries have a fixed width: in "0000000123 00000 n\r\n" the offset is bytes 0 to 9 and
        // the kind is byte 17. A subsection "0 3" numbers its entries 0, 1 and 2, and free 'f'
        // entries never reach `offsets`.
        for (qint64 k = 0; k < count; ++k, at += 20) {
            require(at + 20 <= file.size(), "pdf: xref entry inside the file");
            const QByteArray entry = file.mid(at, 20);
            if (entry[17] != 'n')
                continue;
            const qint64 offset = entry.left(10).toLongLong();
            offsets[first + k] = offset;
            qsizetype o = offset;
            // At each in-use offset the text must read "<number> <generation> obj", with the
            // number the table gives.
            require(pdf::numberAt(file, o) == first + k, "pdf: an object is where the table says");
            require(pdf::numberAt(file, o) >= 0 && file.mid(o, 4) == " obj", "pdf: object header");
        }
    }
    require(file.indexOf("trailer", at) >= 0 && file.indexOf("/Root", at) > 0, "pdf: trailer with /Root");

    const auto objectText = [&](qint64 number) {
        const auto it = offsets.find(number);
        require(it != offsets.end(), "pdf: a referenced object is in the table");
        const qsizetype end = file.indexOf("endobj", it->second);
        require(end > it->second, "pdf: object ends");
        return file.mid(it->second, end - it->second);
    };
    // Takes the first number after `key`, stepping over blanks and an opening '[', so "/Contents
    // [12 0 R 13 0 R]" gives 12. Gives -1 when the key is absent.
    const auto reference = [](const QByteArray& text, const char* key) {
        const qsizetype k = text.indexOf(key);
        if (k < 0)
            return qint64(-1);
        qsizetype p = k + qsizetype(qstrlen(key));
        while (p < text.size() && (pdf::isSpace(text[p]) || text[p] == '['))
            ++p;
        return pdf::numberAt(text, p);
    };

    int pages = 0;
    // Objects are visited in object-number order. The search is limited to the text before
    // "stream", so stream bytes cannot pose as a page. A match followed by 's' at offset 11, the
    // length of "/Type /Page", is /Pages and is skipped.
    for (const auto& [number, offset] : offsets) {
        const QByteArray object = objectText(number);
        const qsizetype type = object.indexOf("/Type /Page");
        const qsizetype streamAt = object.indexOf("stream");
        const QByteArray dictionary = streamAt < 0 ? object : object.left(streamAt);
        if (type < 0 || dictionary.mid(type + 11, 1) == "s")
            continue;
        ++pages;
        const qint64 contents = reference(dictionary, "/Contents");
        require(contents > 0, "pdf: a page has contents");
        const QByteArray stream = objectText(contents);
        const qsizetype open = stream.indexOf("stream");
        require(open > 0, "pdf: contents is a stream");
        const QByteArray head = stream.left(open);
        qsizetype lengthAt = head.indexOf("/Length");
        require(lengthAt > 0, "pdf: stream length");
        lengthAt += 7;
        // /Length is either direct, as in "/Length 42", or indirect, as in "/Length 9 0 R". A
        // generation of 0 followed by R makes the first number an object number, and the length is
        // then read after that object's "obj".
        qint64 length = pdf::numberAt(head, lengthAt);
        qsizetype after = lengthAt;
        const qint64 generation = pdf::numberAt(head, after);
        if (generation == 0 && head.mid(after).trimmed().startsWith('R')) {
            QByteArray lengthObject = objectText(length);
            qsizetype p = lengthObject.indexOf("obj") + 3;
            length = pdf::numberAt(lengthObject, p);
        }
        // The data starts after the six letters of "stream" and the CRLF or LF that ends that
        // line.
        qsizetype dataAt = open + 6;
        if (stream.mid(dataAt, 2) == "\r\n")
            dataAt += 2;
        else if (stream.mid(dataAt, 1) == "\n")
            dataAt += 1;
        require(length >= 0 && dataAt + length <= stream.size(), "pdf: stream length inside the object");
        require(stream.indexOf("endstream", dataAt + length) >= 0, "pdf: endstream after the data");
        QByteArray content = stream.mid(dataAt, length);
        // /FlateDecode anywhere in the dictionary means zlib-wrapped deflate, and it must inflate
        // completely within inflated's default limit.
        if (head.contains("/FlateDecode")) {
            std::optional<QByteArray> plain = inflated(content, Deflate::Zlib);
            require(plain.has_value(), "pdf: a compressed content stream inflates");
            content = *plain;
        }
        pdf::checkContent(content);
    }
    require(pages > 0, "pdf: at least one page");
    return pages;
}

} // namespace fuzz

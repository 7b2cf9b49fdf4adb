/*
 * checkXlsx has zip::entries read the whole archive through its central directory. It then checks
 * that five fixed parts exist and passes each .xml or .rels part to zip::rootOf. All field reads
 * go through u16 and u32, which fail instead of reading past the end of the file. Beyond
 * well-formedness, only a worksheet's root element and its sheetData are checked.
 */
#pragma once
// Checks that an .xlsx file opens: a zip whose central directory lists every entry, each entry
// inflating to its recorded size and CRC, the parts a spreadsheet program needs present, and every
// XML part (the first sheet above all) well-formed.
#include "fuzz/FuzzSupport.h"
#include "fuzz/Inflate.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <QtEndian>

#include <map>
#include <zlib.h>

namespace fuzz {

namespace zip {

// Little-endian field readers; an offset that would reach past the file fails.
inline quint32 u32(const QByteArray& s, qsizetype at)
{
    require(at >= 0 && at + 4 <= s.size(), "zip: field inside the file");
    return qFromLittleEndian<quint32>(s.constData() + at);
}
inline quint16 u16(const QByteArray& s, qsizetype at)
{
    require(at >= 0 && at + 2 <= s.size(), "zip: field inside the file");
    return qFromLittleEndian<quint16>(s.constData() + at);
}

// Every entry by name, inflated and checked against its size and CRC.
inline std::map<QByteArray, QByteArray> entries(const QByteArray& file)
{
    // The last end-of-central-directory signature is used, and its 22 fixed bytes must fit in the
    // file. The entry count at +10 and the directory offset at +16 drive the walk.
    const qsizetype end = file.lastIndexOf(QByteArray("PK\x05\x06", 4));
    require(end >= 0 && end + 22 <= file.size(), "zip: end of central directory");
    const quint16 count = u16(file, end + 10);
    qsizetype at = u32(file, end + 16);
    std::map<QByteArray, QByteArray> out;
    // Each central entry is 46 fixed bytes followed by its name, extra and comment. The fixed
    // bytes give the method, CRC, packed and plain sizes, and the local header offset at +42.
    for (quint16 k = 0; k < count; ++k) {
        require(u32(file, at) == 0x02014b50, "zip: central directory entry");
        const quint16 method = u16(file, at + 10);
        const quint32 crc = u32(file, at + 16);
        const quint32 packed = u32(file, at + 20);
        const quint32 size = u32(file, at + 24);
        const quint16 nameLength = u16(file, at + 28);
        const quint16 extraLength = u16(file, at + 30);
        const quint16 commentLength = u16(file, at + 32);
        const qsizetype local = u32(file, at + 42);
        const QByteArray name = file.mid(at + 46, nameLength);
        at += 46 + nameLength + extraLength + commentLength;

        require(u32(file, local) == 0x04034b50, "zip: local header where the directory says");
        // The data follows the 30-byte local header plus that header's own name and extra lengths.
        const qsizetype dataAt = local + 30 + u16(file, local + 26) + u16(file, local + 28);
        require(dataAt + qsizetype(packed) <= file.size(), "zip: entry data inside the file");
        const QByteArray data = file.mid(dataAt, packed);
        QByteArray plain;
        if (method == 0) {
            plain = data;
        } else {
            require(method == 8, "zip: entry stored or deflated");
            // The limit is one byte over the recorded size. An entry of size 0 can still reach its
            // end, while one that would produce more stops short and fails to inflate.
            const std::optional<QByteArray> inflatedData = inflated(data, Deflate::Raw, qsizetype(size) + 1);
            require(inflatedData.has_value(), "zip: entry inflates");
            plain = *inflatedData;
        }
        require(plain.size() == qsizetype(size), "zip: entry has its recorded size");
        require(::crc32(0, reinterpret_cast<const Bytef*>(plain.constData()), uInt(plain.size())) == crc,
                "zip: entry has its recorded CRC");
        // A second entry with a name already seen fails.
        require(out.emplace(name, plain).second, "zip: entry names are unique");
    }
    return out;
}

// The name of the document element; fails unless the whole document is well-formed XML.
inline QString rootOf(const QByteArray& xml, bool* hasSheetData = nullptr)
{
    // Reads to the end so that any XML error surfaces. root is the name of the first start
    // element, and a sheetData element anywhere sets the flag.
    QXmlStreamReader reader(xml);
    QString root;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (root.isEmpty())
                root = reader.name().toString();
            if (hasSheetData && reader.name() == QLatin1String("sheetData"))
                *hasSheetData = true;
        }
    }
    if (reader.hasError())
        std::fprintf(stderr, "fuzz: xml: %s\n", qPrintable(reader.errorString()));
    require(!reader.hasError(), "xlsx: every XML part is well-formed");
    return root;
}

} // namespace zip

inline void checkXlsx(const QByteArray& file)
{
    const std::map<QByteArray, QByteArray> parts = zip::entries(file);
    for (const char* needed : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                               "xl/worksheets/sheet1.xml"})
        require(parts.count(needed) == 1, "xlsx: a needed part is there");
    for (const auto& [name, data] : parts) {
        if (!name.endsWith(".xml") && !name.endsWith(".rels"))
            continue;
        bool sheetData = false;
        const QString root = zip::rootOf(data, &sheetData);
        // Every part under xl/worksheets/ must have a worksheet root that contains sheetData.
        if (name.startsWith("xl/worksheets/")) {
            require(root == QLatin1String("worksheet") && sheetData, "xlsx: a sheet has its data element");
        }
    }
}

} // namespace fuzz

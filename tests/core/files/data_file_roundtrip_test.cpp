// Every layout and model kind writes, reads and re-writes to the same bytes, with each field at
// its documented offset.
#include "core/files/DataFileLayout.h"
#include "core/files/DataFileReader.h"
#include "core/files/DataFileWriter.h"
#include "tests/core/files/DataFileSamples.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

struct LayoutCase
{
    const char* name;
    std::uint8_t typeCode, idFlags, extFlags;
    int header, configLength, adjustLength, record;
    int sessionCount;
};

const LayoutCase kLayoutCases[] = {
    {"T_layoutA", 1, 0x00, 0x00, 10, 69, 0, 2, 3},
    {"T_layoutB", 1, 0x08, 0x01, 12, 77, 0, 2, 3},
    {"T_alarmAndDelayKeepsB", 1, 0x08, 0x05, 12, 77, 0, 2, 3},
    {"RHT_layoutA_highNibble", 2, 0x60, 0x00, 10, 69, 0, 4, 3},
    {"RHT_layoutC", 2, 0x68, 0x01, 12, 81, 0, 4, 3},
    {"2Pt_layoutB", 3, 0x08, 0x01, 12, 77, 38, 4, 3},
    {"2Pt_layoutD", 3, 0x08, 0x04, 12, 69, 38, 4, 3},
    {"K_alarmBitIgnored", 4, 0x08, 0x01, 12, 69, 30, 4, 3},
    {"K_layoutD", 4, 0x08, 0x06, 12, 69, 30, 4, 3},
    {"MA", 5, 0x00, 0x00, 10, 69, 0, 4, 3},
    {"PT_layoutD", 6, 0x08, 0x04, 12, 69, 79, 4, 3},
    {"2MV", 7, 0x08, 0x00, 12, 69, 0, 4, 3},
    {"RHTP_ext", 9, 0x08, 0x00, 12, 69, 12, 8, 3},
    {"RHTP_full21", 9, 0x00, 0x00, 10, 69, 12, 8, 21},
    {"UNDEF_oneSession", 8, 0x00, 0x00, 10, 69, 0, 4, 1},
};

class DataFileRoundTrip : public ::testing::TestWithParam<LayoutCase>
{
protected:
    DataFileImage makeImage() const
    {
        const LayoutCase& c = GetParam();
        QList<int> sizes;
        for (int s = 0; s < c.sessionCount; ++s)
            sizes.append(c.record * (s % 3 == 1 ? 0 : 5 + 37 * s)); // empty sessions are valid too
        return sampleImage(c.typeCode, c.idFlags, c.extFlags, sizes);
    }
};

TEST_P(DataFileRoundTrip, FieldsSitAtTheirOffsets)
{
    const LayoutCase& c = GetParam();
    const DataFileImage image = makeImage();
    const std::optional<QByteArray> file = serializeDataFile(image);
    ASSERT_TRUE(file);

    const int a = c.header + c.configLength + datafile::kSessionTableSize + c.adjustLength;
    qsizetype expected = a + 4 + 8;
    for (const QByteArray& s : image.sessions)
        expected += 4 + s.size();
    ASSERT_EQ(file->size(), expected);

    const char* p = file->constData();
    EXPECT_EQ(std::uint8_t(p[0]), c.typeCode);
    EXPECT_EQ(std::uint8_t(p[1]), c.idFlags);
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(p + 2), image.serialNumber);
    if (c.header == 12) {
        EXPECT_EQ(std::uint8_t(p[10]), c.extFlags);
    }
    EXPECT_EQ(file->mid(c.header, c.configLength), image.configImage);
    EXPECT_EQ(file->mid(c.header + c.configLength, 256), image.sessionTableImage);
    EXPECT_EQ(file->mid(a - c.adjustLength, c.adjustLength), image.adjustment);
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(p + a), std::uint32_t(c.sessionCount));
    qsizetype at = a + 4;
    for (const QByteArray& s : image.sessions) {
        EXPECT_EQ(qFromLittleEndian<std::uint32_t>(p + at), std::uint32_t(s.size()));
        EXPECT_EQ(file->mid(at + 4, s.size()), s);
        at += 4 + s.size();
    }
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(p + at), datafile::fileCrc(file->first(at)));
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(p + at + 4), datafile::kTrailer);
}

TEST_P(DataFileRoundTrip, SaveOpenSaveIsByteIdentical)
{
    const DataFileImage image = makeImage();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath("first.dvt");
    const QString second = dir.filePath("second.dvt");

    DataFileProblem problem;
    ASSERT_TRUE(writeDataFile(first, image, &problem)) << problem.detail.toStdString();
    const std::optional<DataFileImage> opened = readDataFile(first, &problem);
    ASSERT_TRUE(opened) << problem.detail.toStdString();
    EXPECT_EQ(*opened, image);
    ASSERT_TRUE(writeDataFile(second, *opened, &problem)) << problem.detail.toStdString();

    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

INSTANTIATE_TEST_SUITE_P(Layouts, DataFileRoundTrip, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataFileCrc, IsIsoHdlc)
{
    EXPECT_EQ(datafile::fileCrc(QByteArrayView("123456789")), 0xCBF43926u);
}

TEST(DataFileWriter, DropsATrailingPartialRecord)
{
    DataFileImage image = sampleImage(9, 0x08, 0x00, {8 * 5 + 3, 8 * 2});
    const std::optional<QByteArray> file = serializeDataFile(image);
    ASSERT_TRUE(file);
    const std::optional<DataFileImage> opened = parseDataFile(*file);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->sessions[0], image.sessions[0].first(8 * 5));
    EXPECT_EQ(opened->sessions[1], image.sessions[1]);
}

TEST(DataFileWriter, ReplacesAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.dvt");
    ASSERT_TRUE(writeDataFile(path, sampleImage(1, 0, 0, {2, 4})));
    const DataFileImage second = sampleImage(6, 0x08, 0x04, {4 * 1000});
    ASSERT_TRUE(writeDataFile(path, second));
    EXPECT_EQ(readDataFile(path), second);
}

struct InvalidCase
{
    const char* name;
    void (*spoil)(DataFileImage&);
};

const InvalidCase kInvalid[] = {
    {"configTooShort", [](DataFileImage& i) { i.configImage.chop(1); }},
    {"configOfAnotherLayout", [](DataFileImage& i) { i.configImage.append(QByteArray(8, '\0')); }},
    {"sessionTableShort", [](DataFileImage& i) { i.sessionTableImage.chop(1); }},
    {"adjustmentMissing", [](DataFileImage& i) { i.adjustment.clear(); }},
    {"adjustmentForTypeWithout", [](DataFileImage& i) { i.typeCode = 1; }}, // same layout B
    {"moreSessionsThanTable", [](DataFileImage& i) { i.sessions.append(QByteArray(4, '\1')); }},
    {"noSession", [](DataFileImage& i) { i.sessions.clear(); i.sessionTableImage[1] = char(0); }},
    {"twentyTwoSessions", [](DataFileImage& i) {
         i.sessions = QList<QByteArray>(22, QByteArray(4, '\2'));
         i.sessionTableImage[1] = char(22);
     }},
};

TEST(DataFileWriter, RefusesAnImageThatWouldNotReadBack)
{
    QTemporaryDir dir;
    for (const InvalidCase& c : kInvalid) {
        SCOPED_TRACE(c.name);
        DataFileImage image = sampleImage(3, 0x08, 0x01, {4, 8});
        c.spoil(image);
        DataFileProblem problem;
        EXPECT_FALSE(serializeDataFile(image, &problem));
        EXPECT_EQ(problem.kind, DataFileError::InvalidImage);
        EXPECT_FALSE(problem.detail.isEmpty());
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".dvt");
        EXPECT_FALSE(writeDataFile(path, image));
        EXPECT_FALSE(QFile::exists(path));
    }
}

} // namespace

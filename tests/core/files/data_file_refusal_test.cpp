// Damaged and inconsistent files are refused with the fault that names them, never read in part.
#include "core/files/DataFileLayout.h"
#include "core/files/DataFileReader.h"
#include "core/files/DataFileWriter.h"
#include "tests/core/files/DataFileSamples.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Base file: "RHTP" with extension, two sessions of 2 and 3 records of 8 bytes.
// Offsets: configuration 12, session table 81, adjustment 337, N 349, L0 353, session 0 357..372,
// L1 373, session 1 377..400, CRC 401, trailer 405; 409 bytes in all.
constexpr int kTableAt = 81;
constexpr int kCountAt = 349;
constexpr int kLength0At = 353;
constexpr int kLength1At = 373;
constexpr int kCovered = 401;

QByteArray baseFile()
{
    return *serializeDataFile(sampleImage(9, 0x08, 0x00, {16, 24}));
}

// Changes the covered bytes and seals them again, so only the structure is wrong.
QByteArray resealed(const std::function<void(QByteArray&)>& change)
{
    QByteArray body = coveredPart(baseFile());
    change(body);
    return sealed(body);
}

QByteArray flipped(qsizetype offset)
{
    QByteArray file = baseFile();
    file[offset] = char(file[offset] ^ 0x01);
    return file;
}

struct RefusalCase
{
    const char* name;
    std::function<QByteArray()> make;
    DataFileError expected;
};

const RefusalCase kCases[] = {
    {"empty", [] { return QByteArray(); }, DataFileError::TooShort},
    {"sevenBytes", [] { return baseFile().first(7); }, DataFileError::TooShort},
    {"cutBelowFixedParts", [] { return baseFile().first(datafile::kMinFileSize - 1); }, DataFileError::TooShort},
    {"cutInsideSession", [] { return baseFile().first(380); }, DataFileError::BadTrailer},
    {"cutInsideCrc", [] { return baseFile().first(kCovered + 2); }, DataFileError::BadTrailer},
    {"cutLastByte", [] { return baseFile().chopped(1); }, DataFileError::BadTrailer},
    {"trailerWrong", [] { return flipped(kCovered + 7); }, DataFileError::BadTrailer},
    {"crcFlipped", [] { return flipped(kCovered); }, DataFileError::BadCrc},
    {"typeCodeFlipped", [] { return flipped(0); }, DataFileError::BadCrc},
    {"configByteFlipped", [] { return flipped(20); }, DataFileError::BadCrc},
    {"sessionByteFlipped", [] { return flipped(390); }, DataFileError::BadCrc},
    {"sealedCutInAdjustment", [] { return resealed([](QByteArray& b) { b.truncate(345); }); },
     DataFileError::Truncated},
    {"sealedCutInCount", [] { return resealed([](QByteArray& b) { b.truncate(kCountAt + 2); }); },
     DataFileError::Truncated},
    {"sealedCutInLength", [] { return resealed([](QByteArray& b) { b.truncate(kLength1At + 1); }); },
     DataFileError::Truncated},
    {"sealedCutInSession", [] { return resealed([](QByteArray& b) { b.truncate(365); }); },
     DataFileError::SessionBeyondEnd},
    {"countAndTable22", [] {
         return resealed([](QByteArray& b) { b[kTableAt + 1] = char(22); putU32(b, kCountAt, 22); });
     }, DataFileError::TooManySessions},
    {"countHuge", [] { return resealed([](QByteArray& b) { putU32(b, kCountAt, 0xFFFFFFFFu); }); },
     DataFileError::TooManySessions},
    {"countBelowTable", [] { return resealed([](QByteArray& b) { putU32(b, kCountAt, 1); }); },
     DataFileError::SessionCountMismatch},
    {"noSessionAtAll", [] {
         return resealed([](QByteArray& b) { b[kTableAt + 1] = char(0); putU32(b, kCountAt, 0); b.truncate(kLength0At); });
     }, DataFileError::NoSessions},
    {"tableAboveCount", [] { return resealed([](QByteArray& b) { b[kTableAt + 1] = char(3); }); },
     DataFileError::SessionCountMismatch},
    {"lengthNotWholeRecords", [] {
         return resealed([](QByteArray& b) { putU32(b, kLength0At, 15); b.remove(kLength0At + 4, 1); });
     }, DataFileError::PartialRecord},
    {"lengthHuge", [] { return resealed([](QByteArray& b) { putU32(b, kLength0At, 0xFFFFFFFFu); }); },
     DataFileError::SessionBeyondEnd},
    {"lengthOneBeyond", [] { return resealed([](QByteArray& b) { putU32(b, kLength1At, 32); }); },
     DataFileError::SessionBeyondEnd},
    {"bytesAfterLastSession", [] { return resealed([](QByteArray& b) { b.append("xxxx"); }); },
     DataFileError::TrailingBytes},
    {"overSized", [] { return QByteArray(datafile::kMaxFileSize + 1, '\0'); }, DataFileError::TooLarge},
};

class DataFileRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(DataFileRefusal, IsRefusedWithItsFault)
{
    DataFileProblem problem;
    EXPECT_FALSE(parseDataFile(GetParam().make(), &problem));
    EXPECT_EQ(problem.kind, GetParam().expected) << problem.detail.toStdString();
    EXPECT_FALSE(problem.detail.isEmpty());
    EXPECT_EQ(dataFileErrorKey(problem.kind), QStringLiteral("error_file_crc32"));
}

INSTANTIATE_TEST_SUITE_P(Files, DataFileRefusal, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Files of another kind are told apart from damaged data files; a data file with a damaged end
// is still a damaged data file.
TEST(DataFileRefusal, OtherKindsOfFileAreNotDataFiles)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        DataFileError expected;
    };
    QByteArray longText;
    while (longText.size() < 2000)
        longText += "Temperature log, not a data file\n";
    const Case cases[] = {
        {"shortText", "hello\n", DataFileError::NotADataFile},
        {"longText", longText, DataFileError::NotADataFile},
        {"png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(500, '\0'), DataFileError::NotADataFile},
        {"textEndingInTrailerIsDamaged", QByteArray("text") + baseFile().right(600), DataFileError::BadCrc},
        {"dataFileCutShort", baseFile().first(300), DataFileError::TooShort},
        {"dataFileLosingItsEnd", baseFile().chopped(3), DataFileError::BadTrailer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFileProblem problem;
        EXPECT_FALSE(parseDataFile(c.bytes, &problem));
        EXPECT_EQ(problem.kind, c.expected) << problem.detail.toStdString();
        EXPECT_EQ(isDataFileFormatError(problem.kind), c.expected != DataFileError::NotADataFile);
    }
}

TEST(DataFileRefusal, BaseFileIsValid)
{
    const QByteArray file = baseFile();
    ASSERT_EQ(file.size(), kCovered + 8);
    EXPECT_TRUE(parseDataFile(file));
    EXPECT_TRUE(parseDataFile(resealed([](QByteArray&) {})));
}

TEST(DataFileReader, ReportsFilesItCannotOpen)
{
    QTemporaryDir dir;
    DataFileProblem problem;
    EXPECT_FALSE(readDataFile(dir.filePath("missing.dvt"), &problem));
    EXPECT_EQ(problem.kind, DataFileError::OpenFailed);
    EXPECT_EQ(dataFileErrorKey(problem.kind), QStringLiteral("error_file_open"));
    EXPECT_FALSE(readDataFile(dir.path(), &problem)); // a directory is no data file
}

TEST(DataFileReader, RefusesADamagedFileOnDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.dvt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(flipped(200));
    file.close();
    DataFileProblem problem;
    EXPECT_FALSE(readDataFile(path, &problem));
    EXPECT_EQ(problem.kind, DataFileError::BadCrc);
}

} // namespace

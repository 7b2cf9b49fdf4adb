// What the window says about a data file fault: a dictionary text in the chosen language, starting
// with a capital letter, carrying the file, the reason or the counts, never the English detail.
#include "core/files/DataFileError.h"
#include "core/files/DataFileReader.h"
#include "core/files/DataFileWriter.h"
#include "core/text/Dictionary.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

DataFileProblem problemOf(DataFileError kind, const char* detail, const char* path = "",
                          const char* reason = "", qint64 held = 0, qint64 expected = 0)
{
    DataFileProblem p;
    p.kind = kind;
    p.detail = QString::fromUtf8(detail);
    p.path = QString::fromUtf8(path);
    p.reason = QString::fromUtf8(reason);
    p.held = held;
    p.expected = expected;
    return p;
}

} // namespace

TEST(DataFileMessage, EveryFaultHasItsDictionaryText)
{
    struct Case
    {
        DataFileProblem problem;
        const char* key;
        QStringList carried; // texts the message must contain
    };
    const Case cases[] = {
        {problemOf(DataFileError::BadCrc, "stored CRC is 0x1"), "error_file_crc32", {}},
        {problemOf(DataFileError::NoSessions, "file holds no session"), "error_file_crc32", {}},
        {problemOf(DataFileError::NotADataFile, "not a data file"), "error_not_data_file", {}},
        {problemOf(DataFileError::OpenFailed, "cannot open /x.dvt: Denied", "/x.dvt", "Denied"), "error_file_open",
         {"/x.dvt", "Denied"}},
        {problemOf(DataFileError::WriteFailed, "cannot write /proc/test.dvt: No such file", "/proc/test.dvt", "No such file"),
         "error_file_save", {"/proc/test.dvt", "No such file"}},
        {problemOf(DataFileError::RecordSizeMismatch, "records of 3 values", "", "", 3, 2), "error_record_size", {"3", "2"}},
        {problemOf(DataFileError::SessionsMismatch, "1 sessions held", "", "", 1, 0), "error_sessions_mismatch", {"1", "0"}},
        {problemOf(DataFileError::InvalidImage, "no session to save"), "error_save_invalid", {}},
        {problemOf(DataFileError::AdjustmentUnknown, "the adjustment block held may differ"),
         "error_adjustment_unknown", {}},
    };
    Dictionary dict;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(dataFileErrorKey(c.problem.kind), QLatin1String(c.key));
        const QString* entry = dict.registry().find(QString::fromLatin1(c.key));
        ASSERT_NE(entry, nullptr);
        const QString text = dataFileProblemText(c.problem, dict);
        EXPECT_FALSE(text.contains(c.problem.detail)) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('%'))) << text.toStdString();
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.front().isUpper()) << text.toStdString();
        for (const QString& part : c.carried)
            EXPECT_TRUE(text.contains(part)) << text.toStdString();

        // A translated entry is what the window shows.
        ASSERT_TRUE(dict.translate(QString::fromLatin1(c.key), QStringLiteral("Translated %1 %2.")));
        EXPECT_TRUE(dataFileProblemText(c.problem, dict).startsWith(QLatin1String("Translated")));
        dict.buildDictionary();
    }
}

// The faults the reader and writer report carry what the message needs.
TEST(DataFileMessage, ReaderAndWriterFillThePathAndReason)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.dvt"));
    DataFileProblem problem;
    ASSERT_FALSE(readDataFile(missing, &problem));
    EXPECT_EQ(problem.kind, DataFileError::OpenFailed);
    EXPECT_EQ(problem.path, missing);
    EXPECT_FALSE(problem.reason.isEmpty());

    const QString unwritable = dir.filePath(QStringLiteral("no/such/dir/x.dvt"));
    DataFileImage image;
    image.typeCode = 1;
    image.configImage = QByteArray(69, '\0');
    image.sessionTableImage = QByteArray(256, '\0');
    image.sessionTableImage[1] = char(1);
    image.sessions = {QByteArray(4, '\1')};
    ASSERT_FALSE(writeDataFile(unwritable, image, &problem));
    EXPECT_EQ(problem.kind, DataFileError::WriteFailed);
    EXPECT_EQ(problem.path, unwritable);
    EXPECT_FALSE(problem.reason.isEmpty());
    // One sentence on the command line: the path once.
    EXPECT_EQ(problem.detail.count(unwritable), 1) << problem.detail.toStdString();
}

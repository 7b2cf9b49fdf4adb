#include "tests/support/ArchiveSamples.h"

#include "core/device/SessionTable.h"
#include "core/files/DataFileLayout.h"
#include "core/files/DataFileReader.h"
#include "core/files/DataFileWriter.h"
#include "tests/support/PostgresServer.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Started by the first PostgreSQL case, stopped after the last test while Qt is still up.
class PostgresEnvironment : public ::testing::Environment
{
public:
    static PostgresServer* server()
    {
        if (!server_) {
            server_ = std::make_unique<PostgresServer>();
            started_ = server_->start();
        }
        return started_ ? server_.get() : nullptr;
    }
    static QString error() { return server_ ? server_->error() : QString(); }
    void TearDown() override { server_.reset(); }

private:
    static inline std::unique_ptr<PostgresServer> server_;
    static inline bool started_ = false;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

} // namespace

QByteArray goldenFile(const QString& name)
{
    QFile file(QStringLiteral(DORVAT_FIXTURES_DIR "/dvt/%1.dvt").arg(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

DataFileImage goldenImage(const QString& name)
{
    const std::optional<DataFileImage> image = parseDataFile(goldenFile(name));
    EXPECT_TRUE(image);
    return image.value_or(DataFileImage{});
}

QByteArray fileBytes(const DataFileImage& image)
{
    DataFileProblem problem;
    const std::optional<QByteArray> bytes = serializeDataFile(image, &problem);
    EXPECT_TRUE(bytes) << problem.detail.toStdString();
    return bytes.value_or(QByteArray());
}

DataFileImage grown(DataFileImage image, int records)
{
    const int size = datafile::recordSize(image.typeCode);
    for (int i = 0; i < records * size; ++i)
        image.sessions.last().append(char(0x40 + i % 31));
    return image;
}

DataFileImage withNewSession(DataFileImage image, std::uint32_t start, int records)
{
    const int index = image.sessionCount();
    image.sessionTableImage[1] = char(index + 1);
    char bytes[4];
    qToLittleEndian(start, bytes);
    image.sessionTableImage.replace(qsizetype(sessiontable::kFirstEntry + index * sessiontable::kEntrySize
                                              + sessiontable::kEntryStartTime),
                                    4, QByteArray(bytes, 4));
    image.sessions.append(QByteArray(records * datafile::recordSize(image.typeCode), char(0x21)));
    return image;
}

DataFileImage changed(DataFileImage image)
{
    image.sessions.first()[0] = char(image.sessions.first()[0] ^ 0x5A);
    return image;
}

ArchiveRecord recordOf(const DataFileImage& image, const QDateTime& downloadedAt)
{
    ArchiveProblem problem;
    std::optional<ArchiveRecord> record = archiveRecordFromDataFile(fileBytes(image), downloadedAt, &problem);
    EXPECT_TRUE(record) << problem.detail.toStdString();
    return record.value_or(ArchiveRecord{});
}

QString freshArchiveAddress(Backend backend, const QString& folder)
{
    if (backend == Backend::SQLite) {
        // The program makes no folder for an archive outside its own data folder.
        QDir(folder).mkpath(QStringLiteral("data"));
        return QDir(folder).filePath(QStringLiteral("data/archive.sqlite"));
    }
    PostgresServer* server = PostgresEnvironment::server();
    if (!server) {
        ADD_FAILURE() << "the private PostgreSQL server did not start: " << PostgresEnvironment::error().toStdString();
        return {};
    }
    const QString address = server->newDatabaseAddress();
    EXPECT_FALSE(address.isEmpty()) << server->error().toStdString();
    return address;
}

bool runOnArchive(const QString& address, const QString& sql)
{
    return queryArchive(address, sql).has_value();
}

std::optional<QList<QVariantList>> queryArchive(const QString& address, const QString& sql)
{
    const std::optional<ArchiveLocation> location = ArchiveLocation::parse(address);
    if (!location)
        return std::nullopt;
    const QString name = QStringLiteral("test-raw");
    std::optional<QList<QVariantList>> rows;
    {
        const bool postgres = location->kind == ArchiveLocation::Kind::PostgreSQL;
        QSqlDatabase db = QSqlDatabase::addDatabase(postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
        if (postgres) {
            db.setHostName(location->host);
            db.setPort(location->port);
            db.setDatabaseName(location->database);
            db.setUserName(location->user);
        } else {
            db.setDatabaseName(location->path);
        }
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql)) {
                rows.emplace();
                while (query.next()) {
                    QVariantList row;
                    for (int i = 0; i < query.record().count(); ++i)
                        row << query.value(i);
                    rows->append(row);
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

std::unique_ptr<ArchiveStore> openArchiveAt(const QString& address, ArchiveProblem* problem)
{
    const std::optional<ArchiveLocation> location = ArchiveLocation::parse(address, problem);
    return location ? ArchiveStore::open(*location, problem) : nullptr;
}

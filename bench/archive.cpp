// The download archive on SQLite: archiving a whole 1 MiB logger memory (from the data file's
// bytes to the committed entry), and listing 10 000 entries, as the command line reads them and
// as the window's model shows them.
#include "core/archive/ArchiveStore.h"
#include "core/files/DataFileLayout.h"
#include "core/files/DataFileWriter.h"
#include "gui/archive/ArchiveListModel.h"
#include "core/text/Dictionary.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kListed = 10000;

// Builds a data file image of type 9 whose 21 sessions fill almost all of 1 MiB: 1 048 576 / 8 /
// 21 gives 6241 records of 8 bytes per session, 49 928 bytes each and 1 048 488 in all. The serial
// number is the only part that differs from call to call.
DataFileImage fullMemoryImage(std::uint32_t serial)
{
    DataFileImage image;
    image.typeCode = 9;
    image.idFlags = 0x08;
    image.serialNumber = serial;
    image.configImage = QByteArray(datafile::configImageLength(9, 0x08, 0), '\x11');
    image.sessionTableImage = QByteArray(datafile::kSessionTableSize, '\0');
    image.adjustment = QByteArray(datafile::adjustmentLength(9), '\x22');
    const int sessions = 21;
    const int recordsPerSession = 1024 * 1024 / 8 / sessions;
    // The session count goes in byte 1 of the session table, as the other images in these
    // benchmarks set it.
    image.sessionTableImage[1] = char(sessions);
    for (int s = 0; s < sessions; ++s) {
        QByteArray bytes(recordsPerSession * 8, Qt::Uninitialized);
        // Adding `s` makes each session's bytes differ from the others' at the same offsets.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 31 + s);
        image.sessions.append(bytes);
    }
    return image;
}

std::unique_ptr<ArchiveStore> openArchive(const QString& path)
{
    const std::optional<ArchiveLocation> location = ArchiveLocation::parse(path);
    return location ? ArchiveStore::open(*location) : nullptr;
}

void BM_ArchiveFullMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    // Each run of the benchmark gets its own archive file in a new temporary folder.
    const std::unique_ptr<ArchiveStore> archive = openArchive(dir.filePath(QStringLiteral("archive.sqlite")));
    if (!archive) {
        state.SkipWithError("cannot open the archive");
        return;
    }
    std::uint32_t serial = 1;
    for (auto _ : state) {
        // Building and serializing the image is left out of the timed span, so the time covers
        // only turning the file's bytes into a record and adding it. `serial++` gives every
        // iteration a new logger serial.
        state.PauseTiming();
        const QByteArray bytes = serializeDataFile(fullMemoryImage(serial++)).value_or(QByteArray());
        state.ResumeTiming();
        const std::optional<ArchiveRecord> record =
            archiveRecordFromDataFile(bytes, QDateTime::currentDateTimeUtc());
        if (!record || !archive->add(*record))
            state.SkipWithError("not archived");
    }
}
BENCHMARK(BM_ArchiveFullMemory)->Unit(benchmark::kMillisecond);

// 10 000 entries of 40 loggers over a year, written in one transaction.
class TenThousand
{
public:
    TenThousand()
    {
        const QString path = dir.filePath(QStringLiteral("archive.sqlite"));
        // The store is closed again before the raw connection below writes to the same file.
        openArchive(path).reset(); // creates the schema
        {
            // The rows go in through a separately named connection with plain SQL rather than
            // through the store's add(). The inner block ends `db` and `insert` before
            // removeDatabase() below, which Qt expects once nothing uses the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
            db.setDatabaseName(path);
            db.open();
            // One transaction, so the 10 000 inserts are committed once.
            db.transaction();
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral(
                "INSERT INTO archive_entry (serial_number, model, logger_name, name_folded, variant, downloaded_at,"
                " host_name, user_name, session_count, record_count, session_starts, content_hash, extends_id,"
                " configuration, session_table, file_size) VALUES (?, 'RHT', ?, ?, '', ?, 'lab-pc', 'user', 3, 50000,"
                " ?, ?, NULL, ?, ?, 200000)"));
            const QByteArray config(69, '\x11');
            const QByteArray table(256, '\0');
            // Example for i = 41: serial 1001, name "Склад 1", downloaded_at the base plus 41 × 3
            // 153 600 ms. Over 10 000 entries the step adds up to 31 536 000 000 ms, 365 days.
            // Serials and names repeat every 40 entries.
            for (int i = 0; i < kListed; ++i) {
                const QString name = QStringLiteral("Склад %1").arg(i % 40);
                insert.addBindValue(qint64(1000 + i % 40));
                insert.addBindValue(name);
                insert.addBindValue(name.toCaseFolded());
                insert.addBindValue(qint64(1767225600000) + qint64(i) * 3153600);
                // session_starts and content_hash are i in decimal and in hex, so each row gets
                // its own values.
                insert.addBindValue(QString::number(i));
                insert.addBindValue(QString::number(i, 16));
                insert.addBindValue(config);
                insert.addBindValue(table);
                insert.exec();
            }
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
        // This reopened store is the one the listing benchmarks read.
        archive = openArchive(path);
    }

    QTemporaryDir dir;
    std::unique_ptr<ArchiveStore> archive;
};

// The function-local static fills the archive on the first call only. Each benchmark calls this
// before its timed loop, so the filling is never timed.
TenThousand& tenThousand()
{
    static TenThousand filled;
    return filled;
}

void BM_ListTenThousandEntries(benchmark::State& state)
{
    ArchiveStore* archive = tenThousand().archive.get();
    for (auto _ : state) {
        const std::optional<QList<ArchiveEntry>> list = archive ? archive->list({}) : std::nullopt;
        // A listing that fails or comes back with a number of rows other than kListed marks the
        // run as failed.
        if (!list || list->size() != kListed)
            state.SkipWithError("listing failed");
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_ListTenThousandEntries)->Unit(benchmark::kMillisecond);

// The window's list: the model over the query, and the first screen of rows it shows.
void BM_ShowTenThousandEntriesInTheModel(benchmark::State& state)
{
    ArchiveStore* archive = tenThousand().archive.get();
    Dictionary dict;
    ArchiveListModel model(dict);
    for (auto _ : state) {
        if (!archive || !model.showEntries(*archive, {}, nullptr))
            state.SkipWithError("listing failed");
        // Reading data() for every column of the first 40 rows makes the timed span include what
        // the first screen of the list shows.
        for (int row = 0; row < 40; ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column)));
    }
    model.release();
}
BENCHMARK(BM_ShowTenThousandEntriesInTheModel)->Unit(benchmark::kMillisecond);

// The same model with every row fetched, as scrolling to the end does.
void BM_FetchAllTenThousandEntriesInTheModel(benchmark::State& state)
{
    ArchiveStore* archive = tenThousand().archive.get();
    Dictionary dict;
    ArchiveListModel model(dict);
    for (auto _ : state) {
        if (!archive || !model.showEntries(*archive, {}, nullptr))
            state.SkipWithError("listing failed");
        // Fetching goes on until the model reports nothing more. The row count must then reach all
        // 10 000.
        while (model.canFetchMore())
            model.fetchMore();
        if (model.rowCount() != kListed)
            state.SkipWithError("rows missing");
    }
    model.release();
}
BENCHMARK(BM_FetchAllTenThousandEntriesInTheModel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The store is closed while the QCoreApplication still exists. Otherwise the static would be
    // destroyed only after main returns.
    tenThousand().archive.reset();
    benchmark::Shutdown();
    return 0;
}

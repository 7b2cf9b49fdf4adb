// The audit trail's chain when several programs append at once: one chain, no seq twice, none
// missing, on SQLite and PostgreSQL.
#include "core/archive/ArchiveAudit.h"
#include "core/archive/ArchiveStore.h"
#include "core/archive/ArchiveVerify.h"
#include "tests/support/ArchiveSamples.h"

#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// An empty parameterised fixture. INSTANTIATE_TEST_SUITE_P below runs each test once per backend.
class AuditChain : public ::testing::TestWithParam<Backend>
{
};

} // namespace

TEST_P(AuditChain, AppendsFromManyConnectionsAtOnceKeepOneChain)
{
    QTemporaryDir dir;
    const QString address = freshArchiveAddress(GetParam(), dir.path());
    ASSERT_FALSE(address.isEmpty());
    const std::optional<ArchiveLocation> location = ArchiveLocation::parse(address);
    ASSERT_TRUE(location);
    // Made once first: the writers below all open an archive that exists.
    ASSERT_TRUE(ArchiveStore::open(*location));

    // 4 writers of 15 rows each: the audit trail must end with exactly 60 rows.
    constexpr int kWriters = 4;
    constexpr int kRowsEach = 15;
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // Each thread opens its own ArchiveStore, so the appends race across separate connections.
        // w is captured by value because the loop variable changes.
        writers.emplace_back([&, w] {
            const std::unique_ptr<ArchiveStore> archive = ArchiveStore::open(*location);
            if (!archive) {
                // Failures from the threads are counted in the shared atomic and checked only
                // after every thread has joined.
                ++failures;
                return;
            }
            for (int i = 0; i < kRowsEach; ++i) {
                AuditRecord row;
                row.at = QDateTime::currentDateTimeUtc();
                // The serial number tags each row with its writer: writer 2's rows all carry 1002.
                row.serialNumber = std::uint32_t(1000 + w);
                row.kind = QStringLiteral("set-clock");
                row.stage = QStringLiteral("before");
                row.change = QStringLiteral("{\"row\":%1}").arg(i);
                if (!archiveaudit::append(*archive, row))
                    ++failures;
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(failures, 0);

    const std::unique_ptr<ArchiveStore> archive = ArchiveStore::open(*location);
    ASSERT_TRUE(archive);
    // An empty findings list means the chain verified with no seq repeated and none missing.
    const std::optional<ArchiveCheck> check = verifyArchive(*archive);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->auditRows, kWriters * kRowsEach);
    EXPECT_TRUE(check->findings.isEmpty());
    // Filtering on serial 1002 must give back exactly writer 2's 15 rows, none lost to the
    // concurrent appends.
    const std::optional<QList<AuditRecord>> rows = archiveaudit::list(*archive, AuditFilter{std::uint32_t(1002), {}, {}});
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), kRowsEach);
}

INSTANTIATE_TEST_SUITE_P(Archives, AuditChain, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL"; });

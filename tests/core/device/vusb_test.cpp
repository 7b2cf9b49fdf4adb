#include "FakeHid.h"

#include "core/device/HidapiBackend.h"
#include "core/device/ProcessLock.h"
#include "core/device/VUSB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kChildDirVariable[] = "DORVAT_TEST_LOCK_CHILD_DIR";
constexpr char kChildLockNameVariable[] = "DORVAT_TEST_LOCK_CHILD_NAME";
// The child's lock directory meaning "the machine's lock folder".
constexpr char kSystemFolder[] = "system";
const QByteArray kProduct("Dorvat 2.0");

// Runs this test program again as a second process that tries the lock in `dir`, under the lock
// name `lockName` (empty: the product string) and with a runtime folder of its own.
int openInAnotherProcess(const QString& dir, const QByteArray& lockName = {})
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QTemporaryDir runtime;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(kChildDirVariable, dir);
    env.insert(kChildLockNameVariable, QString::fromLatin1(lockName));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=VusbLockChild.*")});
    if (!child.waitForFinished(60000))
        return -1;
    const auto match = QRegularExpression(QStringLiteral("LOCK_RESULT=(\\d+)"))
                           .match(QString::fromLatin1(child.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

// The second process of LockIsExclusiveBetweenProcesses; skipped in a normal run.
TEST(VusbLockChild, OpenAndReport)
{
    const QString dir = qEnvironmentVariable(kChildDirVariable);
    if (dir.isEmpty())
        GTEST_SKIP() << "runs only as the child of the lock test";
    FakeHidBackend backend;
    VUSB link(backend, dir == QLatin1String(kSystemFolder) ? QString() : dir);
    link.setLockName(qgetenv(kChildLockNameVariable));
    std::printf("LOCK_RESULT=%d\n", link.open(kProduct));
    std::fflush(stdout);
}

TEST(VUSB, FindsTheFirstExactMatch)
{
    using Entries = std::vector<FakeHidBackend::Entry>;
    struct Case
    {
        const char* what;
        Entries entries;
        int result;
        const char* opened;
    };
    const Case cases[] = {
        {"nothing present", {}, 2, ""},
        {"extra character", {{"a", u"Dorvat 2.0X"}}, 2, ""},
        {"missing character", {{"a", u"Dorvat 2."}}, 2, ""},
        {"first match wins", {{"a", u"Keyboard"}, {"b", u"Dorvat 2.0"}, {"c", u"Dorvat 2.0"}}, 0, "b"},
        {"unopenable skipped", {{"a", u"Dorvat 2.0", false}, {"b", u"Dorvat 2.0"}}, 0, "b"},
        // Listed but not openable (no udev rule): said so, with the device's path.
        {"no permission", {{"a", u"Keyboard", false}, {"b", u"Dorvat 2.0", false}}, VUSB::kNoPermission, "b"},
        {"another device unopenable", {{"a", u"Keyboard", false}}, 2, ""},
        {"zero ends the string", {{"a", std::u16string(u"Dorvat 2.0\0junk", 15)}}, 0, "a"},
        {"wide units cut to the low byte", {{"a", u"\u0144orvat 2.0"}}, 0, "a"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        FakeHidBackend backend;
        backend.entries = c.entries;
        {
            VUSB link(backend, dir.path());
            EXPECT_EQ(link.open(kProduct), c.result) << c.what;
            EXPECT_EQ(link.isOpen(), c.result == 0) << c.what;
            EXPECT_EQ(backend.line.openHandles, c.result == 0 ? 1 : 0) << c.what;
            if (c.result == 0) {
                EXPECT_EQ(backend.lastOpened, c.opened) << c.what;
            }
            EXPECT_EQ(link.deniedPath(), c.result == VUSB::kNoPermission ? c.opened : "") << c.what;
        }
        EXPECT_EQ(backend.line.openHandles, 0) << c.what;
    }
}

TEST(VUSB, ReopeningHoldsOneHandle)
{
    QTemporaryDir dir;
    FakeHidBackend backend;
    VUSB link(backend, dir.path());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(link.open(kProduct), 0);
        EXPECT_EQ(backend.line.openHandles, 1);
    }
    backend.entries.clear(); // unplugged
    EXPECT_EQ(link.open(kProduct), 2);
    EXPECT_EQ(backend.line.openHandles, 0);
}

TEST(VUSB, LockIsExclusiveBetweenProcesses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeHidBackend backend;
    auto link = std::make_unique<VUSB>(backend, dir.path());
    ASSERT_EQ(link->open(kProduct), 0);
    EXPECT_EQ(openInAnotherProcess(dir.path()), 3);
    EXPECT_EQ(link->open(kProduct), 0); // the holder re-opens freely
    EXPECT_EQ(openInAnotherProcess(dir.path()), 3);
    link.reset();
    EXPECT_EQ(openInAnotherProcess(dir.path()), 0);
}

TEST(VUSB, LockIsSharedByProgramsWithDifferentRuntimeFolders)
{
    // A name of this run's own, in the machine's lock folder that every session sees.
    const QByteArray name = "Dorvat test " + QByteArray::number(qint64(::getpid()));
    FakeHidBackend backend;
    auto link = std::make_unique<VUSB>(backend);
    link->setLockName(name);
    ASSERT_EQ(link->open(kProduct), 0);
    EXPECT_EQ(openInAnotherProcess(QString::fromLatin1(kSystemFolder), name), 3);
    link.reset();
    EXPECT_EQ(openInAnotherProcess(QString::fromLatin1(kSystemFolder), name), 0);
    QFile::remove(QDir(ProcessLock::systemDirectory()).filePath(ProcessLock::fileNameFor(name)));
}

TEST(VUSB, DemoLockNameDoesNotMeetTheLoggers)
{
    QTemporaryDir dir;
    FakeHidBackend backend;
    VUSB demo(backend, dir.path());
    demo.setLockName("Dorvat 2.0 demo");
    ASSERT_EQ(demo.open(kProduct), 0);
    VUSB real(backend, dir.path());
    EXPECT_EQ(real.open(kProduct), 0);
    VUSB secondDemo(backend, dir.path());
    secondDemo.setLockName("Dorvat 2.0 demo");
    EXPECT_EQ(secondDemo.open(kProduct), 3);
}

TEST(ProcessLock, ALockFileThatCannotBeOpenedIsNoBusyLogger)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(ProcessLock::fileNameFor(kProduct));
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    struct Case
    {
        const char* what;
        std::function<void()> plant;
        QString directory;
    };
    const Case cases[] = {
        {"missing folder", [] {}, dir.filePath(QStringLiteral("no/such/folder"))},
        {"symlink planted", [&] { QFile::link(target, file); }, dir.path()},
        {"fifo planted", [&] { ::mkfifo(QFile::encodeName(file).constData(), 0666); }, dir.path()},
        {"folder in its place", [&] { QDir().mkpath(file); }, dir.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file);
        QDir(file).removeRecursively();
        c.plant();
        ProcessLock lock(c.directory);
        EXPECT_FALSE(lock.acquire(kProduct));
        EXPECT_EQ(lock.result(), ProcessLock::Result::CannotOpen);
        EXPECT_TRUE(lock.problem().contains(ProcessLock::fileNameFor(kProduct))) << lock.problem().toStdString();
        EXPECT_FALSE(QFile::exists(target)) << "followed the link";

        FakeHidBackend backend;
        VUSB link(backend, c.directory);
        EXPECT_EQ(link.open(kProduct), VUSB::kLockFailed);
        EXPECT_FALSE(link.isOpen());
        EXPECT_EQ(backend.line.openHandles, 0);
        EXPECT_FALSE(link.lockProblem().isEmpty());
    }
}

TEST(ProcessLock, BusySaysWhenTheHolderIsAnotherUser)
{
    QTemporaryDir dir;
    ProcessLock holder(dir.path());
    ASSERT_TRUE(holder.acquire(kProduct));
    const QString file = QDir(dir.path()).filePath(ProcessLock::fileNameFor(kProduct));
    struct Case
    {
        QByteArray note; // what the holder left in the file
        ProcessLock::Result result;
    };
    const Case cases[] = {
        {QByteArray(), ProcessLock::Result::Busy}, // this user's own note, as the holder wrote it
        {"1 " + QByteArray::number(qint64(::getuid()) + 1) + "\n", ProcessLock::Result::BusyOtherUser},
        {"1 " + QByteArray::number(qint64(::getuid())) + "\n", ProcessLock::Result::Busy},
        {"garbage", ProcessLock::Result::Busy},
    };
    for (const Case& c : cases) {
        if (!c.note.isNull()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.note);
        }
        ProcessLock other(dir.path());
        EXPECT_FALSE(other.acquire(kProduct)) << c.note.toStdString();
        EXPECT_EQ(other.result(), c.result) << c.note.toStdString();
        EXPECT_FALSE(other.isHeld());
    }
    EXPECT_EQ(holder.result(), ProcessLock::Result::Acquired);
}

TEST(ProcessLock, FileNamesStayInsideTheDirectory)
{
    const QString prefix = QStringLiteral("dorvat-");
    EXPECT_EQ(ProcessLock::fileNameFor("Dorvat 2.0"), prefix + "Dorvat_2.0.lock");
    EXPECT_EQ(ProcessLock::fileNameFor("../x/\xC0"), prefix + ".._x__.lock");
    EXPECT_EQ(ProcessLock::fileNameFor(QByteArray(200, 'a')).size(), prefix.size() + 64 + 5);
}

TEST(HidapiBackend, StatusAndAnswerPlacement)
{
    const std::pair<int, IoStatus> statuses[] = {
        {-1, IoStatus::IoError}, {0, IoStatus::Timeout}, {1, IoStatus::Ok}, {64, IoStatus::Ok}};
    for (const auto& [result, status] : statuses)
        EXPECT_EQ(HidapiBackend::statusOf(result), status) << result;

    std::uint8_t answer[64];
    for (int i = 0; i < 64; ++i)
        answer[i] = static_cast<std::uint8_t>(i + 1);
    for (const std::size_t count : {std::size_t{64}, std::size_t{10}}) {
        Report report;
        report.fill(0xEE);
        HidapiBackend::placeAnswer(answer, count, report.data(), report.size());
        EXPECT_EQ(report[0], 0);
        EXPECT_EQ(report[1], 1);
        EXPECT_EQ(report[count], count);
        if (count < 64) {
            EXPECT_EQ(report[count + 1], 0); // a short answer leaves no request bytes behind
        }
    }
}

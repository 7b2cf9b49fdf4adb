// Fault switches, plugging and the virtual HID backend.
#include "SimWire.h"
#include "sim/VirtualHidBackend.h"

namespace {

// Performs only the host's write half of an exchange, so a test can check the write status apart
// from the read that follows it.
IoStatus writeOnly(VirtualLogger& logger, std::uint8_t command)
{
    const Report r = request(command);
    return logger.receive(r.data(), r.size());
}

// Performs only the host's read half: the logger's send fills out with whatever answer is waiting.
IoStatus readOnly(VirtualLogger& logger, Report& out)
{
    return logger.send(out.data(), out.size());
}

} // namespace

// A silent logger accepts the request but has nothing to read, so the read times out at once
// rather than waiting.
TEST(SimFaults, SilentLoggerTimesOutAtOnce)
{
    VirtualLogger logger;
    logger.setFault(Fault::Silent, true);
    Report a {};
    EXPECT_EQ(writeOnly(logger, 11), IoStatus::Ok);
    EXPECT_EQ(readOnly(logger, a), IoStatus::Timeout);
    logger.setFault(Fault::Silent, false);
    // Once the fault is cleared, the same status query is answered again, with 64 in byte 2 as in
    // the other status answers.
    EXPECT_EQ(ask(logger, 11)[2], 64);
}

TEST(SimFaults, ShortAndGarbledAnswers)
{
    VirtualLogger logger;
    // The length is set before the fault is turned on. The answer then keeps bytes 0 to 2 and
    // leaves every later byte zero.
    logger.setShortAnswerLength(3);
    logger.setFault(Fault::ShortAnswer, true);
    Report shortState {};
    EXPECT_EQ(writeOnly(logger, 11), IoStatus::Ok);
    EXPECT_EQ(readOnly(logger, shortState), IoStatus::Unexpected); // the read says it came short
    // Bytes within the short length still carry the echo and the 64.
    EXPECT_EQ(shortState[1], 11);
    EXPECT_EQ(shortState[2], 64);
    EXPECT_EQ(shortState[3], 0); // the state byte did not arrive
    logger.clearFaults();

    // Each of five garbled answers must lose its command echo, so a reader that checks byte 1
    // rejects all of them.
    logger.setFault(Fault::Garbled, true);
    for (int i = 0; i < 5; ++i) {
        const Report a = ask(logger, 11);
        EXPECT_NE(a[1], 11);
    }
    logger.clearFaults();
    EXPECT_EQ(ask(logger, 11)[1], 11);
}

TEST(SimFaults, WrongLengthsFromTheLogger)
{
    // Type 3 has a 38-byte adjustment block and, on a fresh logger, an empty session table. The
    // fault changes only the length bytes in the answers.
    VirtualLoggerSetup s;
    s.typeCode = 3;
    VirtualLogger logger(s);
    logger.setFault(Fault::WrongLengths, true);
    // The adjustment length probe answers 200 in byte 4 instead of the real 38.
    EXPECT_EQ(ask(logger, request(23, 3, {0, 1}))[4], 200);
    // Byte 1 of the session table answer reads 200 although the stored count, checked below, is 0.
    EXPECT_EQ(readBlock(logger, 25, 256)[1], 200);
    EXPECT_EQ(ask(logger, request(25, 3, {1, 1}))[4], 200);
    // The stored images are untouched.
    EXPECT_EQ(logger.adjustment().bytes()[0], 38);
    EXPECT_EQ(logger.sessionTable().countByte(), 0);
}

TEST(SimFaults, ScheduledFaultHitsOnlyItsWindow)
{
    VirtualLogger logger;
    // The fault window starts at request index 2, counted from 0, and lasts one request. The two
    // status queries are requests 0 and 1, and the fault covers both the write and the read of
    // request 2.
    logger.scheduleFault(Fault::IoError, 2, 1);
    Report a {};
    EXPECT_EQ(ask(logger, 11)[3], 1);
    EXPECT_EQ(ask(logger, 11)[3], 1);
    EXPECT_EQ(writeOnly(logger, 11), IoStatus::IoError);
    EXPECT_EQ(readOnly(logger, a), IoStatus::IoError);
    // The window has passed, so request 3 is answered normally again.
    EXPECT_EQ(ask(logger, 11)[3], 1);
}

TEST(SimFaults, RequestLogKeepsEveryReport)
{
    VirtualLogger logger;
    readBlock(logger, 25, 256);
    // A 256-byte table read takes five requests: four of 56 bytes and one of the 32 left over.
    ASSERT_EQ(logger.requests().size(), 5u);
    const std::uint8_t counts[] = {56, 56, 56, 56, 32};
    for (std::size_t i = 0; i < 5; ++i) {
        // Byte 3 of request i holds the offset 56·i, whose largest value, 224, still fits in one
        // byte.
        EXPECT_EQ(logger.requests()[i][3], 56 * i);
        EXPECT_EQ(logger.requests()[i][4], counts[i]);
    }
    // With logging off, later requests are not appended, so the log stays at five entries.
    logger.setRequestLogging(false);
    ask(logger, 11);
    EXPECT_EQ(logger.requests().size(), 5u);
}

TEST(SimBackend, EnumeratesOtherDevicesThenLoggers)
{
    // A default backend lists two other devices ahead of each added logger, which makes three
    // paths with the logger last.
    VirtualHidBackend backend;
    auto logger = std::make_shared<VirtualLogger>();
    const std::string path = backend.addLogger(logger);
    const auto paths = backend.enumerate();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths.back(), path);

    std::vector<std::u16string> products;
    for (const auto& p : paths)
        products.push_back(backend.open(p)->productString());
    EXPECT_EQ(products, (std::vector<std::u16string> {u"Dorvat 2.0X", u"USB Keyboard", u"Dorvat 2.0"}));
    // The handles opened in the loop were temporaries that are already destroyed, so the count
    // tracks only live handles.
    EXPECT_EQ(backend.openHandles(), 0);
    EXPECT_EQ(backend.open("virtual:nothing"), nullptr);

    // A non-logger takes writes and never answers.
    auto keyboard = backend.open(paths[1]);
    Report r = request(17);
    EXPECT_EQ(keyboard->write(r.data(), r.size()), IoStatus::Ok);
    EXPECT_EQ(keyboard->read(r.data(), r.size(), 1000), IoStatus::Timeout);
}

TEST(SimBackend, UnplugKillsOpenHandles)
{
    // Passing false leaves out the other devices, so once the logger is unplugged, enumeration is
    // empty.
    VirtualHidBackend backend(false);
    auto logger = std::make_shared<VirtualLogger>();
    const std::string path = backend.addLogger(logger);
    auto handle = backend.open(path);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(backend.openHandles(), 1);

    Report r = request(11);
    EXPECT_EQ(handle->write(r.data(), r.size()), IoStatus::Ok);
    // Unplugging between the write and the read loses the waiting answer. The open handle now
    // fails both ways.
    logger->unplug();
    EXPECT_EQ(handle->read(r.data(), r.size(), 0), IoStatus::IoError);
    EXPECT_EQ(handle->write(r.data(), r.size()), IoStatus::IoError);
    EXPECT_TRUE(backend.enumerate().empty());
    EXPECT_EQ(backend.open(path), nullptr);

    logger->plug();
    EXPECT_EQ(handle->write(r.data(), r.size()), IoStatus::IoError); // the old handle stays dead
    auto fresh = backend.open(path);
    EXPECT_EQ(fresh->write(r.data(), r.size()), IoStatus::Ok);
    EXPECT_EQ(fresh->read(r.data(), r.size(), 0), IoStatus::Ok);
    EXPECT_EQ(r[2], 64);
    // The dead handle is still counted until it is destroyed; after the reset, only the fresh one
    // remains.
    handle.reset();
    EXPECT_EQ(backend.openHandles(), 1);
}

TEST(SimFaults, LateAnswerComesAfterTheTimeOutBeforeTheNextRequest)
{
    VirtualLogger logger;
    // The first request's answer is held back past the first read and becomes readable only
    // afterwards.
    logger.scheduleFault(Fault::Late, 0, 1);
    Report a {};
    EXPECT_EQ(writeOnly(logger, 4), IoStatus::Ok);
    EXPECT_EQ(readOnly(logger, a), IoStatus::Timeout);
    // Now it has arrived: whoever reads next takes the clock answer.
    EXPECT_EQ(readOnly(logger, a), IoStatus::Ok);
    EXPECT_EQ(a[1], 4);
    EXPECT_EQ(readOnly(logger, a), IoStatus::Timeout);

    // Not read before the next request, it is still ahead of that request's answer.
    logger.scheduleFault(Fault::Late, 0, 1);
    EXPECT_EQ(writeOnly(logger, 4), IoStatus::Ok);
    // The late clock answer is queued ahead, so the status query gets it first, and the status
    // answer comes on the following read.
    EXPECT_EQ(ask(logger, 11)[1], 4);
    EXPECT_EQ(readOnly(logger, a), IoStatus::Ok);
    EXPECT_EQ(a[1], 11);
}

TEST(SimFaults, ScheduledUnplugPullsTheLoggerAtItsRequest)
{
    VirtualLogger logger;
    // The first query is request 0 and passes. Request 1's write fails and leaves the logger
    // unplugged.
    logger.scheduleFault(Fault::Unplug, 1, 1);
    EXPECT_EQ(ask(logger, 11)[3], 1);
    EXPECT_EQ(writeOnly(logger, 11), IoStatus::IoError);
    EXPECT_FALSE(logger.plugged());
}

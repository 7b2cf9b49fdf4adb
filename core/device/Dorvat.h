#pragma once
// The device object: everything the program knows about the connected logger, and every command
// it sends. One exists for the whole run, owned by the application and passed by reference.
#include "core/device/AdjustmentLayout.h"
#include "core/device/ConfigLayout.h"
#include "core/device/EventLoopPause.h"
#include "core/device/HidBackend.h"
#include "core/device/SessionTable.h"
#include "core/device/VUSB.h"
#include "core/device/WriteJournal.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

class MessageSeam;

class Dorvat
{
public:
    // Wire constants.
    static constexpr const char* kProductString = "Dorvat 2.0";
    static constexpr int kReadTimeoutMs = 2000;
    static constexpr int kMeasureDelayMs = 500;
    static constexpr int kStateOffPauseMs = 500;
    static constexpr std::size_t kMaxChunk = 56;
    // Block offsets travel in one byte; no block of the logger is longer than its session table.
    static constexpr std::size_t kMaxBlockLength = 256;
    // Raw values a record or a readCurrent answer may carry; known models use at most 4.
    static constexpr std::size_t kMaxValues = 8;
    // A lost answer affects one request: a chunk is written again this many times in all, and a
    // block is read back and compared (and written again when it differs) this many times.
    static constexpr int kChunkAttempts = 3;
    static constexpr int kVerifyAttempts = 3;

    enum Command : std::uint8_t {
        CmdReadClock = 4,
        CmdSetClock = 5,
        CmdMeasureNow = 6,
        CmdRestart = 8,
        CmdReadCurrent = 9,
        CmdSetState = 10,
        CmdReadState = 11,
        CmdIdentify = 17,
        CmdReadFirmware = 18,
        CmdReadSerial = 19,
        CmdReadConfigChunk = 21,
        CmdWriteConfigChunk = 22,
        CmdReadAdjustmentChunk = 23,
        CmdWriteAdjustmentChunk = 24,
        CmdReadSessionTableChunk = 25,
        CmdWriteSessionTableChunk = 26,
        CmdReadMemoryChunk = 27,
    };

    enum State : std::uint8_t { StateUnknown = 0, StateOff = 1, StateOn = 2, StateWaiting = 3, StateError = 4 };

    // WrongAnswer: the logger answered, twice, with something that is not the data asked for.
    enum class RangeResult { Done, Failed, Cancelled, WrongAnswer };
    enum class EraseResult { Declined, Erased, Failed };

    // `backend` must outlive the device object. `lockDirectory`: see VUSB.
    explicit Dorvat(HidBackend& backend, QString lockDirectory = {});
    Dorvat(const Dorvat&) = delete;
    Dorvat& operator=(const Dorvat&) = delete;

    // --- seams ---
    // Replaces the event-processing pause (tests inject one that never waits).
    void setPauseSeam(PauseSeam& pause) { pause_ = &pause; }
    PauseSeam& pauseSeam() const { return *pause_; }
    // Run around every exchange; the window stops and restarts its monitor timer here.
    std::function<void()> beforeExchange;
    std::function<void()> afterExchange;
    // Told of every write that changes what the logger holds; none: nothing is recorded.
    WriteJournal* writeJournal = nullptr;

    // --- link ---
    // Opens the logger through `link` (0 opened, 2 not found, 3 busy).
    int openLink();

    // One request written from `report`, one answer read back into it. On any failure the answer
    // is not taken: `report` keeps the request and the status says why. An answer that does not
    // fit the request (Unexpected) is asked for once more; after any failure the answers still
    // queued are discarded before the next request.
    IoStatus exchange(std::uint8_t commandCode);

    // --- single commands ---
    IoStatus readClock();
    // Asked again when its answer is lost (kChunkAttempts in all).
    IoStatus setClock(std::uint32_t clockSeconds);
    IoStatus measureNow();
    IoStatus restart();
    IoStatus readCurrent();
    IoStatus setState(std::uint8_t state);
    // Valid only for an answer echoing 11, carrying 64 and a state 0..4; loggerState takes the
    // answered byte either way (it is kept when the exchange itself fails).
    bool readState(IoStatus* status = nullptr);
    IoStatus identify();
    IoStatus readFirmware();
    IoStatus readSerial();

    // --- block transfers (commands 21..26) ---
    IoStatus readBlock(std::uint8_t readCommand, std::size_t length, std::uint8_t* destination);
    // Every chunk without a valid answer is sent again, same bytes and offset, up to
    // kChunkAttempts times; fails at the first chunk that never gets one.
    IoStatus writeBlock(std::uint8_t writeCommand, std::size_t length, const std::uint8_t* source);
    // writeBlock, then the block read back with `readCommand` and compared: Ok only for a block
    // the logger was seen to hold. A failure leaves the logger's block possibly incomplete.
    IoStatus writeVerifiedBlock(std::uint8_t writeCommand, std::uint8_t readCommand, std::size_t length,
                                const std::uint8_t* source);
    // The current model's image; empty for models without an adjustment block.
    std::span<std::uint8_t> adjustmentImage() { return adjustmentImage(typeCode); }
    std::span<std::uint8_t> adjustmentImage(std::uint8_t model);
    // Reads the model's whole block into its image, after the probe of its length. An answer
    // whose reported length, length byte or checksum is wrong is read once more; a block that
    // comes twice alike is what the logger holds and is taken as it is (the pages warn about its
    // checksum), anything else gives Unexpected with the image unchanged.
    IoStatus readAdjustmentBlock();
    // Written and read back (see writeVerifiedBlock).
    IoStatus writeAdjustmentBlock();
    void sealAdjustmentBlock();

    // --- identification and configuration ---
    IoStatus identifyLogger();
    cfg::Layout layout() const;
    // B or C for an alarm variant, else A (whatever layout the block itself is read in).
    cfg::Layout alarmLayout() const;
    std::span<std::uint8_t> layoutImage(cfg::Layout layout);
    // A logger that is both an alarm and a start-delay variant is read in layout D; its alarm
    // image is then built from that block with every limit not set (the logger has no room for
    // them), so views and files never show limits it does not hold.
    IoStatus readConfig();
    // readConfig again for a logger already identified (its alarm flags change while it records);
    // a read that breaks off part-way leaves the images and the period held before.
    IoStatus rereadConfig();
    // The alarm image of such a logger from the held D image (`out`: the alarm layout's length).
    void alarmImageFromDelay(std::span<std::uint8_t> out) const;
    // Seals the layout image and writes it, read back and compared (see writeVerifiedBlock).
    IoStatus writeConfig();
    // The model text shown to the user: "T" .. "UNDEF", with "-C" for the flagged variant.
    QString modelName() const;
    // The full model text of the information table: "Dorvat-M-" + modelName, then "-A" for an
    // alarm variant, else "-1" for the start-delay variant.
    QString modelText() const;
    QString firmwareText() const;

    // --- session table and data memory ---
    IoStatus readSessionTable();
    // Written and read back (see writeVerifiedBlock); once verified it is the table held.
    IoStatus clearSessionTable();
    // sessionCount as far as the table can back it (at most 21).
    std::size_t effectiveSessionCount() const;
    // Last address of the session being recorded (the last one of the table), from recordCounter.
    std::uint32_t activeSessionEnd() const;
    // Appends the ring bytes first..last (inclusive; wraps when last < first) to `destination`.
    // Lets events run before every chunk, reports the pass's percentage when it changes, and
    // stops with Failed (nothing of the failed chunk appended) when the logger stops answering.
    RangeResult readMemoryRange(std::uint32_t first, std::uint32_t last, QByteArray& destination,
                                const std::function<void(int percent)>& progress = {},
                                const std::function<bool()>& cancelled = {});

    // --- sequences ---
    // identify, configuration, state, clock, serial, firmware, adjustment block (models that have
    // one); stops at the first exchange that fails and then puts back everything it had changed.
    IoStatus identificationSequence();
    // Asks `question` through `messages`; on Yes switches a recording logger off, empties the
    // session table (read back as part of the write) and identifies the logger again.
    EraseResult eraseLogger(MessageSeam& messages, const QString& question);

    // --- data ---
    std::array<std::uint8_t, kReportSize> report{};
    VUSB link;
    bool connected = false;

    std::uint8_t typeCode = 0;
    std::uint8_t idFlags = 0;
    std::uint8_t extFlags = 0;
    std::uint8_t extByte = 0;
    std::uint32_t channelCount = 3;
    std::uint32_t valueCount = 3;
    bool alarmVariantT = false;
    bool alarmVariant2Pt = false;
    bool alarmVariantRHT = false;
    bool delayVariant = false;

    cfg::ImageA config{};
    cfg::ImageB configT{};
    cfg::ImageC configRHT{};
    cfg::ImageD configDelay{};
    std::uint32_t period = 0;
    QString deviceName;
    // The configuration block read last does not match its own checksum: a write of it was cut
    // off part-way. Its values are no configuration; only writing the settings again mends it.
    bool configSealBroken = false;
    // The layout image the logger was seen to hold last (read, or written and read back): what a
    // write changes is told against it.
    QByteArray configHeld;

    std::uint8_t loggerState = StateUnknown;
    std::uint32_t loggerClock = 0;
    std::uint32_t serialNumber = 0;
    std::array<std::uint8_t, 4> firmwareBytes{};
    std::array<std::uint32_t, kMaxValues> currentRaw{};
    std::uint32_t recordCounter = 0;

    sessiontable::Image sessionTableImage{};
    std::uint8_t sessionCount = 0;
    std::array<SessionInfo, sessiontable::kMaxSessions> sessionInfo{};
    bool tableWriting = false;

    std::array<std::uint8_t, adj::kAreaSize> adjustment{};
    // A write of the block failed and it could not be read back: the image may differ from what
    // the logger holds. Cleared by the next block read and by an opened data file.
    bool adjustmentUnknown = false;

    // Place for the downloaded sessions (`sessions`, a list of SESSION); the session store
    // (core/measure) adds it here.

private:
    std::size_t boundedValueCount() const;
    void takeSessionTable(const sessiontable::Image& image);
    struct BlockAnswer;
    BlockAnswer readAdjustmentOnce(std::span<std::uint8_t> into);
    IoStatus exchangeOnce(HidDevice& device, std::uint8_t commandCode);
    void drainStaleAnswers(HidDevice& device);

    EventLoopPause defaultPause_;
    PauseSeam* pause_ = &defaultPause_;
    bool drainPending_ = false;
};

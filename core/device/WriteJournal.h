#pragma once
// Writes to the logger as a journal sees them: each is told before it starts (what it is to
// change) and after it ended (what it changed and how it ended). The window and the command line
// give the device object one that keeps them in the archive; without one nothing is kept.
#include <QJsonObject>
#include <QString>
#include <cstdint>

// What a write does: its kind ("configure", "erase", "set-clock", "state", "factory-adjustment",
// "user-adjustment", "output-parameters", "manufacture-date", "clock-correction"), the logger,
// and the values it changes as {"field": [before, after], ...}.
struct LoggerWrite
{
    QString kind;
    std::uint32_t serialNumber = 0;
    QJsonObject change;
};

enum class LoggerWriteResult {
    Done,       // written and read back
    Failed,     // refused or not answered; each block is the old or the new one
    Incomplete, // a block may be part old, part new
};

class WriteJournal
{
public:
    virtual ~WriteJournal() = default;
    virtual void before(const LoggerWrite& write) = 0;
    virtual void after(const LoggerWrite& write, LoggerWriteResult result) = 0;
};

// One write as the journal sees it: `before` at once, `after` at finish(); a write left without
// finish() (an early return) ended as Failed.
class JournaledWrite
{
public:
    JournaledWrite(WriteJournal* journal, LoggerWrite write);
    ~JournaledWrite();
    JournaledWrite(const JournaledWrite&) = delete;
    JournaledWrite& operator=(const JournaledWrite&) = delete;

    // What the write turned out to change, when it differs from what it was to change.
    void setChange(const QJsonObject& change) { write_.change = change; }
    void finish(LoggerWriteResult result);

private:
    WriteJournal* journal_;
    LoggerWrite write_;
    bool finished_ = false;
};

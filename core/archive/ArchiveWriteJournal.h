#pragma once
// The journal the window and the command line give the device object: every write to a logger
// goes into the archive's audit trail, before and after. The write never waits for the archive:
// when a row cannot be kept, `warn` is told why (once per write) and the write goes on.
#include "core/device/WriteJournal.h"

#include <functional>

class ArchiveStore;
class Dictionary;

class ArchiveWriteJournal : public WriteJournal
{
public:
    // The archive to write to; nullptr with `why` set (in the dictionary's language) when it
    // cannot be opened.
    using Opener = std::function<ArchiveStore*(QString* why)>;

    // `program`: "dorvat 1.2.0", say.
    ArchiveWriteJournal(QString program, Opener opener, std::function<void(const QString&)> warn,
                        const Dictionary& dictionary);

    void before(const LoggerWrite& write) override;
    void after(const LoggerWrite& write, LoggerWriteResult result) override;

private:
    void record(const LoggerWrite& write, const QString& stage, const QString& result);

    QString program_;
    Opener opener_;
    std::function<void(const QString&)> warn_;
    const Dictionary& dict_;
    bool warned_ = false;
    bool unreachable_ = false;
};

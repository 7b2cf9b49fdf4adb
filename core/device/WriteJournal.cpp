#include "core/device/WriteJournal.h"

JournaledWrite::JournaledWrite(WriteJournal* journal, LoggerWrite write) : journal_(journal), write_(std::move(write))
{
    if (journal_)
        journal_->before(write_);
}

JournaledWrite::~JournaledWrite()
{
    finish(LoggerWriteResult::Failed);
}

void JournaledWrite::finish(LoggerWriteResult result)
{
    if (finished_)
        return;
    finished_ = true;
    if (journal_)
        journal_->after(write_, result);
}

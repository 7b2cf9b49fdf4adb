#include "core/device/AnswerCheck.h"

namespace answer {

namespace {

constexpr std::size_t kCommandByte = 1;

} // namespace

bool matches(const Report& request, const Report& answer)
{
    // Only the echo is the logger's promise for every command: what it puts in bytes 2 and 3 of a
    // block or memory read is its own affair, so judging those would refuse a sound logger.
    return answer[kCommandByte] == request[kCommandByte];
}

} // namespace answer

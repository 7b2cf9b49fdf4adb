#include "core/device/AnswerCheck.h"

namespace answer {

namespace {

constexpr std::size_t kCommandByte = 1;
constexpr std::size_t kFramingByte = 3;
constexpr std::size_t kBlockOffset = 3;
constexpr std::size_t kMemoryCount = 7;

constexpr std::uint8_t kReadConfigChunk = 21;
constexpr std::uint8_t kReadAdjustmentChunk = 23;
constexpr std::uint8_t kReadSessionTableChunk = 25;
constexpr std::uint8_t kReadMemoryChunk = 27;

} // namespace

bool matches(const Report& request, const Report& answer)
{
    const std::uint8_t command = request[kCommandByte];
    if (answer[kCommandByte] != command)
        return false;
    switch (command) {
    case kReadConfigChunk:
    case kReadAdjustmentChunk:
    case kReadSessionTableChunk:
        return answer[kFramingByte] == request[kBlockOffset];
    case kReadMemoryChunk:
        return answer[kFramingByte] == request[kMemoryCount];
    default:
        return true;
    }
}

} // namespace answer

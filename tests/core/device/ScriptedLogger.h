#pragma once
// A minimal logger behind FakeLine: block reads and writes against byte images, memory reads
// against a ring, and fixed answers for the single commands. Only what the device tests need.
#include "FakeHid.h"

#include "core/device/LittleEndian.h"

#include <map>

struct ScriptedLogger
{
    std::map<std::uint8_t, std::vector<std::uint8_t>> blocks; // read command -> block image
    std::map<std::uint8_t, std::vector<std::uint8_t>> written; // write command -> bytes received
    std::vector<std::uint8_t> ring = std::vector<std::uint8_t>(0x100000);
    std::uint8_t state = 1;
    std::array<std::uint8_t, 4> identity{}; // type, idFlags, extFlags, extByte

    ScriptedLogger()
    {
        for (std::size_t i = 0; i < ring.size(); ++i)
            ring[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    }

    void attach(FakeLine& line)
    {
        line.responder = [this](const Report& request, Report& answer) {
            return respond(request, answer);
        };
    }

    IoStatus respond(const Report& request, Report& answer)
    {
        const std::uint8_t command = request[1];
        switch (command) {
        case 11:
            answer[2] = 64;
            answer[3] = state;
            break;
        case 17:
            std::copy(identity.begin(), identity.end(), answer.begin() + 3);
            break;
        case 21:
        case 23:
        case 25: {
            const auto& block = blocks[command];
            answer[3] = request[3]; // the offset asked for
            for (std::size_t i = 0; i < request[4]; ++i) {
                const std::size_t at = request[3] + i;
                answer[4 + i] = at < block.size() ? block[at] : 0;
            }
            break;
        }
        case 22:
        case 24:
        case 26: {
            auto& target = written[command];
            const std::size_t end = std::size_t{request[3]} + request[4];
            if (target.size() < end)
                target.resize(end);
            std::copy_n(request.begin() + 5, request[4], target.begin() + request[3]);
            // A block written is the block read from then on, as in a logger.
            auto& block = blocks[static_cast<std::uint8_t>(command - 1)];
            if (block.size() < end)
                block.resize(end);
            std::copy_n(request.begin() + 5, request[4], block.begin() + request[3]);
            break;
        }
        case 27: {
            const std::uint32_t address = le::u32(request.data() + 3);
            answer[3] = request[7]; // the count asked for
            for (std::size_t i = 0; i < request[7]; ++i)
                answer[4 + i] = ring[(address + i) & 0xFFFFF];
            break;
        }
        default:
            break;
        }
        return IoStatus::Ok;
    }
};

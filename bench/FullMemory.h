#pragma once
// A device object and store holding one session over the whole 1 MiB memory (period 10 s), with
// codes that sweep a range of values: the data of the export and dump benchmarks.
#include "core/device/Dorvat.h"
#include "core/device/ModelCode.h"
#include "core/measure/SessionStore.h"
#include "sim/VirtualHidBackend.h"

#include <QByteArray>
#include <cstdint>

struct FullMemory
{
    static constexpr std::uint32_t kStart = 1705000000;

    explicit FullMemory(std::uint8_t typeCode)
    {
        dorvat.typeCode = typeCode;
        dorvat.idFlags = typeCode == model::kRHT ? 0x60 : 0;
        dorvat.channelCount = model::channelCount(typeCode);
        dorvat.valueCount = model::valueCount(typeCode, dorvat.channelCount);
        dorvat.period = 10;
        dorvat.deviceName = QStringLiteral("Dorvat");
        dorvat.sessionCount = 1;
        dorvat.sessionInfo[0].startTime = kStart;
        QByteArray bytes(1 << 20, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); i += 2) {
            const int code = 300 + int(i / 2 % 500);
            bytes[i] = char(code & 0xFF);
            bytes[i + 1] = char(code >> 8);
        }
        store.sessions.emplace_back(bytes);
    }

    VirtualHidBackend none{false};
    Dorvat dorvat{none};
    SessionStore store;
};

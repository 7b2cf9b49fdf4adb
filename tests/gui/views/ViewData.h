#pragma once
// Hand-made sessions for the view tests: records of a "T" logger (value × 16 per word) or of a
// model shown unconverted ("MA": the raw words are the values), with their start times.
#include "gui/views/ShownSessions.h"

#include <QLocale>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace viewdata {

constexpr std::uint32_t kStart = 1705320000; // 2024-01-15 12:00:00 wall clock

inline QByteArray words(const std::vector<std::uint16_t>& raw)
{
    QByteArray bytes;
    for (std::uint16_t w : raw) {
        bytes.append(char(w & 0xFF));
        bytes.append(char(w >> 8));
    }
    return bytes;
}

// A "T" session of whole-degree temperatures.
inline QByteArray temperatures(std::initializer_list<int> degrees)
{
    std::vector<std::uint16_t> raw;
    for (int d : degrees)
        raw.push_back(std::uint16_t(d * 16));
    return words(raw);
}

// Sessions of a logger with `valueCount` values per record, one after another from kStart with
// `pause` seconds between them.
inline ShownSessions laidOut(std::uint8_t typeCode, std::uint32_t valueCount, std::vector<QByteArray> sessions,
                             std::uint32_t period, std::uint32_t pause)
{
    ShownSessions data;
    data.ctx.typeCode = typeCode;
    data.ctx.channelCount = valueCount;
    data.ctx.valueCount = valueCount;
    data.period = period;
    std::uint32_t start = kStart;
    for (std::size_t s = 0; s < sessions.size(); ++s) {
        ShownSession session;
        session.number = int(s);
        session.bytes = sessions[s];
        session.info.startTime = start;
        session.info.startAddress = std::uint32_t(s * 0x1000);
        session.info.endTime = start + period * std::uint32_t(sessions[s].size() / (2 * valueCount));
        start = session.info.endTime + pause;
        data.sessions.push_back(session);
    }
    return data;
}

inline ShownSessions tLogger(std::vector<QByteArray> sessions, std::uint32_t period = 10,
                             std::uint32_t pause = 3600)
{
    return laidOut(1, 1, std::move(sessions), period, pause);
}

// A two-channel logger shown unconverted: each pair is (channel 1, channel 2).
inline ShownSessions twoChannels(std::vector<std::vector<std::pair<std::uint16_t, std::uint16_t>>> sessions,
                                 std::uint32_t period = 10)
{
    std::vector<QByteArray> bytes;
    for (const auto& pairs : sessions) {
        std::vector<std::uint16_t> raw;
        for (auto [a, b] : pairs) {
            raw.push_back(a);
            raw.push_back(b);
        }
        bytes.push_back(words(raw));
    }
    return laidOut(5, 2, std::move(bytes), period, 600);
}

} // namespace viewdata

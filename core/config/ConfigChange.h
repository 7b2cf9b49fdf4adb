#pragma once
// What a write of the configuration block changes, as a reader of the audit trail wants it: the
// named settings that differ ({"period": [600, 60], "name": ["Room 1", "Room 7"], ...}), times as
// local date and time, limits as the logger's codes, any other byte as "byte N".
#include "core/device/ConfigLayout.h"

#include <QByteArray>
#include <QJsonObject>
#include <span>

class Dorvat;

QJsonObject configChange(cfg::Layout layout, std::span<const std::uint8_t> before, std::span<const std::uint8_t> after);

// The change from the block the logger was seen to hold to the one a write would send now
// (period and working copy put in, as writeConfig does).
QJsonObject pendingConfigChange(const Dorvat& dorvat);
// The change from `held` (the block seen before the write) to the block seen now.
QJsonObject writtenConfigChange(const Dorvat& dorvat, const QByteArray& held);

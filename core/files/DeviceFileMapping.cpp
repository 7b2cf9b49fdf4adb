#include "core/files/DeviceFileMapping.h"

#include "core/device/Dorvat.h"
#include "core/device/ModelCode.h"
#include "core/files/DataFileLayout.h"
#include "core/measure/SessionStore.h"
#include "core/text/Cp1251.h"

#include <algorithm>

namespace devicefile {

namespace {

constexpr std::uint8_t kExtDelay = 0x04;

cfg::Layout deviceLayoutOf(datafile::ConfigLayout layout)
{
    switch (layout) {
    case datafile::ConfigLayout::B: return cfg::Layout::B;
    case datafile::ConfigLayout::C: return cfg::Layout::C;
    case datafile::ConfigLayout::D: return cfg::Layout::D;
    case datafile::ConfigLayout::A: break;
    }
    return cfg::Layout::A;
}

std::span<const std::uint8_t> imageOf(const Dorvat& d, cfg::Layout layout)
{
    switch (layout) {
    case cfg::Layout::B: return d.configT;
    case cfg::Layout::C: return d.configRHT;
    case cfg::Layout::D: return d.configDelay;
    case cfg::Layout::A: break;
    }
    return d.config;
}

std::span<std::uint8_t> imageOf(Dorvat& d, cfg::Layout layout)
{
    return d.layoutImage(layout);
}

QByteArray bytesOf(std::span<const std::uint8_t> bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The image the file carries. A logger with both the alarm and the delay bit keeps its block in
// layout D while the file carries the alarm layout: that image is built from the D block, with the
// delay in it and no limits, which such a logger does not have.
QByteArray configImageFor(const Dorvat& d)
{
    const cfg::Layout fileLayout =
        deviceLayoutOf(datafile::configLayout(d.typeCode, d.idFlags, d.extFlags));
    if (fileLayout == d.layout())
        return bytesOf(imageOf(d, fileLayout));
    QByteArray image(static_cast<qsizetype>(cfg::length(fileLayout)), '\0');
    d.alarmImageFromDelay(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(image.data()),
                                                  static_cast<std::size_t>(image.size())));
    return image;
}

std::span<const std::uint8_t> adjustmentOf(const Dorvat& d, std::uint8_t typeCode)
{
    const int length = datafile::adjustmentLength(typeCode);
    if (length <= 0)
        return {};
    return std::span<const std::uint8_t>(d.adjustment)
        .subspan(adj::areaOffset(typeCode), static_cast<std::size_t>(length));
}

void fail(DataFileProblem* problem, DataFileError kind, QString detail, qint64 held, qint64 expected)
{
    if (problem)
        *problem = {kind, std::move(detail), {}, {}, held, expected, {}};
}

} // namespace

std::optional<DataFileImage> imageFromDevice(const Dorvat& dorvat, const SessionStore& store,
                                             DataFileProblem* problem)
{
    const std::uint32_t fileValues = static_cast<std::uint32_t>(datafile::recordSize(dorvat.typeCode) / 2);
    if (dorvat.valueCount != fileValues) {
        fail(problem, DataFileError::RecordSizeMismatch,
             QStringLiteral("records of %1 values cannot be stored: the data file holds %2 per "
                            "record for this model")
                 .arg(dorvat.valueCount)
                 .arg(fileValues),
             dorvat.valueCount, fileValues);
        return std::nullopt;
    }
    if (store.size() != dorvat.sessionCount) {
        fail(problem, DataFileError::SessionsMismatch,
             QStringLiteral("%1 sessions held, the session table counts %2")
                 .arg(store.size())
                 .arg(dorvat.sessionCount),
             static_cast<qint64>(store.size()), dorvat.sessionCount);
        return std::nullopt;
    }
    if (dorvat.adjustmentUnknown && datafile::adjustmentLength(dorvat.typeCode) > 0) {
        fail(problem, DataFileError::AdjustmentUnknown,
             QStringLiteral("the adjustment block held may differ from the logger's: read it again"), 0, 0);
        return std::nullopt;
    }

    DataFileImage image;
    image.typeCode = dorvat.typeCode;
    image.idFlags = dorvat.idFlags;
    image.serialNumber = dorvat.serialNumber;
    image.firmwareBytes = dorvat.firmwareBytes;
    if (datafile::hasExtension(dorvat.idFlags)) {
        image.extFlags = dorvat.extFlags;
        image.extByte = dorvat.extByte;
    }
    image.configImage = configImageFor(dorvat);
    image.sessionTableImage = bytesOf(dorvat.sessionTableImage);
    image.adjustment = bytesOf(adjustmentOf(dorvat, dorvat.typeCode));
    image.sessions.reserve(static_cast<qsizetype>(store.size()));
    for (const SESSION& s : store.sessions)
        image.sessions.append(s.bytes);
    return image;
}

bool applyImageToDevice(const DataFileImage& image, Dorvat& dorvat, SessionStore& store)
{
    const datafile::ConfigLayout fileLayout =
        datafile::configLayout(image.typeCode, image.idFlags, image.extFlags);
    const int adjustmentLength = datafile::adjustmentLength(image.typeCode);
    if (image.configImage.size() != datafile::configImageLength(fileLayout)
        || image.sessionTableImage.size() != datafile::kSessionTableSize
        || image.adjustment.size() != adjustmentLength
        || static_cast<std::size_t>(image.sessions.size()) > sessiontable::kMaxSessions)
        return false;

    dorvat.typeCode = image.typeCode;
    dorvat.idFlags = image.idFlags;
    dorvat.serialNumber = image.serialNumber;
    dorvat.firmwareBytes = image.firmwareBytes;
    const bool extended = datafile::hasExtension(image.idFlags);
    dorvat.extFlags = extended ? image.extFlags : 0;
    dorvat.extByte = extended ? image.extByte : 0;

    const cfg::Layout fileImageLayout = deviceLayoutOf(fileLayout);
    dorvat.alarmVariantT = fileImageLayout == cfg::Layout::B && image.typeCode == model::kT;
    dorvat.alarmVariant2Pt = fileImageLayout == cfg::Layout::B && image.typeCode == model::k2Pt;
    dorvat.alarmVariantRHT = fileImageLayout == cfg::Layout::C;
    // A logger with the alarm and the delay bit is read in layout D; its file carries the alarm
    // layout with the D block's bytes in it.
    dorvat.delayVariant = extended && (image.extFlags & kExtDelay);
    const std::span<std::uint8_t> target = imageOf(dorvat, fileImageLayout);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(image.configImage.constData()), target.size(),
                target.begin());
    const cfg::Layout layout = dorvat.layout();
    if (layout != fileImageLayout) {
        cfg::delayImageFromAlarm(fileImageLayout, target, dorvat.configDelay);
        // Limits read from such a file are none the logger holds (older files carried zeros).
        dorvat.alarmImageFromDelay(target);
    }
    if (layout != cfg::Layout::A)
        cfg::copyToWorking(layout, imageOf(dorvat, layout), dorvat.config);
    const bool bit16 = layout == cfg::Layout::D
                           ? (field::get(dorvat.configDelay, cfg::d::periodBits) & 0x01)
                           : (field::get(dorvat.config, cfg::periodHigh) & 0x01);
    dorvat.period = cfg::periodOf(field::get(dorvat.config, cfg::manufactureDate),
                                  field::get(dorvat.config, cfg::periodLow), bit16);

    std::copy_n(reinterpret_cast<const std::uint8_t*>(image.sessionTableImage.constData()),
                dorvat.sessionTableImage.size(), dorvat.sessionTableImage.begin());
    dorvat.sessionCount = field::get(dorvat.sessionTableImage, sessiontable::sessionCount);
    for (std::size_t i = 0; i < dorvat.sessionInfo.size(); ++i) {
        const SessionInfo entry = sessiontable::entry(dorvat.sessionTableImage, i);
        dorvat.sessionInfo[i].startTime = entry.startTime;
        dorvat.sessionInfo[i].startAddress = entry.startAddress;
        dorvat.sessionInfo[i].endAddress = entry.endAddress;
    }
    if (adjustmentLength > 0)
        std::copy_n(reinterpret_cast<const std::uint8_t*>(image.adjustment.constData()),
                    adjustmentLength, dorvat.adjustment.begin() + adj::areaOffset(image.typeCode));
    dorvat.adjustmentUnknown = false;
    dorvat.configSealBroken = false;

    const std::uint32_t values = static_cast<std::uint32_t>(datafile::recordSize(image.typeCode) / 2);
    dorvat.valueCount = values;
    dorvat.channelCount = image.typeCode == model::kRHTP ? 3 : values;
    dorvat.loggerState = Dorvat::StateUnknown;
    dorvat.recordCounter = 0;
    // Everything that shows the name (report, workbook) reads it from here, with or without a window.
    dorvat.deviceName = Cp1251::decodeField(cfg::name(dorvat.config), cfg::kNameLength);

    store.sessions.clear();
    store.sessions.reserve(static_cast<std::size_t>(image.sessions.size()));
    for (const QByteArray& bytes : image.sessions)
        store.sessions.emplace_back(bytes);
    return true;
}

bool hasRecords(const Dorvat& dorvat, const SessionStore& store)
{
    return std::any_of(store.sessions.begin(), store.sessions.end(),
                       [&](const SESSION& s) { return s.recordCount(dorvat.valueCount) > 0; });
}

} // namespace devicefile

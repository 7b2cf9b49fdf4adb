#include "cli/Commands.h"
#include "cli/Interrupt.h"
#include "cli/LoggerConnection.h"
#include "cli/LoggerTexts.h"
#include "core/measure/OnlineSample.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// Polls several times within each of the logger's seconds, so no instant is missed.
constexpr int kPollMs = 200;

QString sampleLine(const Dorvat& dorvat, const measure::OnlineValues& sample, bool json)
{
    const QString time = clitext::isoWithOffset(dorvat.loggerClock);
    if (json) {
        QJsonArray values;
        for (int c = 0; c < sample.channels; ++c) {
            const float v = sample.values[static_cast<std::size_t>(c)];
            // Two decimals, as the window and the CSV lines show them.
            values.append(std::isfinite(v) ? QJsonValue(std::round(double(v) * 100) / 100) : QJsonValue());
        }
        const QJsonObject o{{QStringLiteral("time"), time}, {QStringLiteral("values"), values}};
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    QStringList fields{time};
    for (int c = 0; c < sample.channels; ++c) {
        const float v = sample.values[static_cast<std::size_t>(c)];
        fields << (std::isfinite(v) ? QString::number(v, 'f', 2) : QString());
    }
    return fields.join(QLatin1Char(','));
}

int watch(const CliOptions& options, Dorvat& dorvat)
{
    Interrupt interrupt;
    std::optional<std::uint32_t> lastInstant;
    bool wasRecording = dorvat.loggerState == Dorvat::StateOn;
    bool toldNotRecording = false;
    qint64 printed = 0;
    while (!Interrupt::requested() && (!options.count || printed < *options.count)) {
        IoStatus status = IoStatus::Ok;
        dorvat.readState(&status);
        if (status == IoStatus::Ok)
            status = dorvat.readClock();
        // A recording started since: its reference start is in the configuration.
        const bool recording = dorvat.loggerState == Dorvat::StateOn;
        if (status == IoStatus::Ok && recording && !wasRecording)
            status = dorvat.readConfig();
        if (status != IoStatus::Ok)
            return fail(ExitNoAnswer, QStringLiteral("the logger stopped answering"));
        wasRecording = recording;
        if (!recording && !toldNotRecording) {
            printErr(QStringLiteral("dorvat-cli: the logger does not record (%1); waiting for it to start")
                         .arg(clitext::stateText(dorvat.loggerState)));
            toldNotRecording = true;
        }
        // Each instant once, however many polls fall into its second.
        if (measure::onlineSampleDue(dorvat) && lastInstant != dorvat.loggerClock) {
            if (dorvat.readCurrent() != IoStatus::Ok)
                return fail(ExitNoAnswer, QStringLiteral("the logger stopped answering"));
            printOut(sampleLine(dorvat, measure::currentValues(dorvat), options.json));
            if (std::fflush(stdout) != 0)
                return ExitOk; // the reader went away: finishStandardOutput says so
            lastInstant = dorvat.loggerClock;
            ++printed;
            continue;
        }
        dorvat.pauseSeam().pause(kPollMs);
    }
    // Ctrl-C ends watching as it ends every command: with 130, so a script can tell it from --count.
    return Interrupt::requested() ? int(ExitCancelled) : int(ExitOk);
}

} // namespace

int runWatch(const CliOptions& options)
{
    return runOnChosenLogger(options, [&options](Dorvat& dorvat) { return watch(options, dorvat); });
}

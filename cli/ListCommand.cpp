/*
 * Lists every attached logger with either its identity or the reason it could not be read, as
 * tab-separated text or as a JSON array. runList first asks the connection for loggers matching
 * the product string, then opens each readable one in turn through identifyQuietly and copies what
 * it needs into a Row. The rows are printed only after all loggers have been read. The connection
 * is finished on every path after creation.
 */
#include "cli/Commands.h"
#include "cli/LoggerConnection.h"
#include "cli/LoggerTexts.h"
#include "core/text/Cp1251.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One output line: the enumerated device, a status key, and the identity fields, which are filled
// only when the status stays free.
struct Row
{
    ListedDevice device;
    QString status; // free, busy, no-permission, no-answer
    QString model;
    std::uint32_t serial = 0;
    QString name;
    std::uint8_t state = 0;
};

// Gives the human text for the text listing; free and any unknown key give an empty string.
QString statusText(const QString& status)
{
    if (status == QLatin1String("busy"))
        return QStringLiteral("in use by another program");
    if (status == QLatin1String("no-permission"))
        return QStringLiteral("no permission");
    if (status == QLatin1String("no-answer"))
        return QStringLiteral("not answering");
    return {};
}

} // namespace

int runList(const CliOptions& options)
{
    QString error;
    const std::unique_ptr<LoggerConnection> connection = LoggerConnection::create(options, &error);
    if (!connection)
        return fail(ExitUsage, error);
    // Like lsusb: no logger present is an empty list, not a failure.
    const bool held = connection->lockHeldElsewhere();
    std::vector<Row> rows;
    for (const ListedDevice& d : connection->loggers()) {
        Row row{d, QStringLiteral("free"), {}, 0, {}, 0};
        if (!d.openable) {
            row.status = QStringLiteral("no-permission");
        } else if (held) {
            row.status = QStringLiteral("busy");
        } else {
            // Each logger is opened in turn to read what it is; the messages of one that does not
            // answer would interrupt the list, so they are left out and its line says it.
            if (connection->identifyQuietly(d.path)) {
                const Dorvat& dorvat = connection->dorvat();
                row.model = dorvat.modelText();
                row.serial = dorvat.serialNumber;
                row.name = Cp1251::decodeField(cfg::name(dorvat.config), cfg::kNameLength);
                row.state = dorvat.loggerState;
            } else {
                row.status = QStringLiteral("no-answer");
            }
        }
        rows.push_back(row);
    }

    if (options.json) {
        QJsonArray array;
        for (const Row& r : rows) {
            QJsonObject o{{QStringLiteral("path"), QString::fromStdString(r.device.path)},
                          {QStringLiteral("status"), r.status}};
            // Only a free row carries model, serial, name and state; the others give just path and
            // status.
            if (r.status == QLatin1String("free")) {
                o.insert(QStringLiteral("model"), r.model);
                o.insert(QStringLiteral("serial"), static_cast<qint64>(r.serial));
                o.insert(QStringLiteral("name"), r.name);
                o.insert(QStringLiteral("state"), clitext::stateKey(r.state));
            }
            array.append(o);
        }
        std::fputs(QJsonDocument(array).toJson(QJsonDocument::Indented).constData(), stdout);
        return connection->finish(ExitOk);
    }
    // A free logger prints five tab-separated fields, any other prints its path and the reason.
    for (const Row& r : rows) {
        const QString path = QString::fromStdString(r.device.path);
        if (r.status == QLatin1String("free"))
            printOut(QStringLiteral("%1\t%2\t%3\t%4\t%5").arg(path, r.model).arg(r.serial).arg(r.name, clitext::stateKey(r.state)));
        else
            printOut(QStringLiteral("%1\t%2").arg(path, statusText(r.status)));
    }
    return connection->finish(ExitOk);
}

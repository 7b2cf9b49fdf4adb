#include "cli/Commands.h"
#include "cli/LoggerConnection.h"

int runList(const CliOptions& options)
{
    QString error;
    const std::unique_ptr<LoggerConnection> connection = LoggerConnection::create(options, &error);
    if (!connection)
        return fail(ExitUsage, error);
    // Like lsusb: no logger present is an empty list, not a failure.
    const std::vector<ListedDevice> loggers = connection->loggers();
    if (loggers.empty())
        return ExitOk;
    const bool held = connection->lockHeldElsewhere();
    for (const ListedDevice& d : loggers) {
        const QString status = !d.openable ? QStringLiteral("no permission")
                             : held        ? QStringLiteral("in use by another program")
                                           : QStringLiteral("free");
        printOut(QStringLiteral("%1\t%2\t%3").arg(QString::fromStdString(d.path), d.product, status));
    }
    return ExitOk;
}

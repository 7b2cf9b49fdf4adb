/*
 * Installs a Qt message handler that drops debug, info and warning messages. Critical and fatal
 * ones are printed on stderr, one per line.
 */
#include "cli/QuietMessages.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace {

void quietMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs((message + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

} // namespace

void installQuietMessages()
{
    qInstallMessageHandler(quietMessageHandler);
}

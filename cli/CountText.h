#pragma once
// "1 session", "2 sessions": a count with its noun in the right number.
#include <QString>

inline QString counted(qint64 count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

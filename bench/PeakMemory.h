#pragma once
// The peak resident memory of this process, in MB. Read from the kernel's high-water mark of the
// process's own memory: the resource usage's figure would also count what the parent held when a
// fresh benchmark process was forked from it, since that figure survives the exec.
#include <QFile>
#include <sys/resource.h>

inline double peakRssMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0; // in kB
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

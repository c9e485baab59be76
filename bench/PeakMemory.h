// What the benchmarks that hold a bound of memory measure: the process's resident memory and its peak
// (which ResetPeakResident sets back to the resident memory of now), and the fixtures of the tests they
// read, beside the build folder of the checkout or in the folder BENCH_FIXTURES names.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdint>

// A line of /proc/self/status in bytes, Key with its colon ("VmRSS:", "VmHWM:").
inline int64_t StatusBytes(const char* Key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(Key))
            return line.mid(int(qstrlen(Key)) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

inline void ResetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A file of tests/fixtures (Name with its sub-folder).
inline QString Fixture(const char* Name)
{
    const QString folder = qEnvironmentVariableIsEmpty("BENCH_FIXTURES")
        ? QCoreApplication::applicationDirPath() + QStringLiteral("/../tests/fixtures")
        : qEnvironmentVariable("BENCH_FIXTURES");
    return folder + u'/' + QLatin1String(Name);
}

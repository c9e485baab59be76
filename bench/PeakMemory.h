// What the benchmarks that hold a bound of memory measure: the process's resident memory and its peak
// (which ResetPeakResident sets back to the resident memory of now), and the fixtures of the tests they
// read, in the source tree the benchmark was built from or in the folder BENCH_FIXTURES names.
#pragma once

#include "common/Fixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>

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

// The folder of the test fixtures: BENCH_FIXTURES, else tests/fixtures of the source tree.
inline QString FixtureFolder()
{
    return qEnvironmentVariableIsEmpty("BENCH_FIXTURES") ? FixturePath(QString()).chopped(1)
                                                         : qEnvironmentVariable("BENCH_FIXTURES");
}

// A file of tests/fixtures (Name with its sub-folder).
inline QString Fixture(const char* Name) { return FixtureFolder() + u'/' + QLatin1String(Name); }

// False, with a line on stderr, when Folder (a sub-folder of the fixtures) is not there: a benchmark
// without its files measures nothing and must fail.
inline bool FixturesThere(const QString& Folder)
{
    if (QDir(Folder).exists())
        return true;
    std::fprintf(stderr, "the fixtures are missing: %s\n", qPrintable(Folder));
    return false;
}

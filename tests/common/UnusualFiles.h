// Files that are not what their names promise, made in a test's own folder at no cost: a FIFO that
// nobody writes to (reading it would wait for ever), a sparse file of gigabytes (no disk is used) and a
// link to a device such as /dev/zero (endless bytes).
#pragma once

#include <QFile>
#include <QString>

#include <cstdint>

#include <gtest/gtest.h>
#include <sys/stat.h>

inline void MakeFifo(const QString& Name)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(Name).constData(), 0600), 0) << Name.toStdString();
}

inline void MakeSparseFile(const QString& Name, int64_t Size)
{
    QFile file(Name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Name.toStdString();
    ASSERT_TRUE(file.resize(Size)) << Name.toStdString();
}

inline void MakeLink(const QString& Name, const QString& Target)
{
    ASSERT_TRUE(QFile::link(Target, Name)) << Name.toStdString();
}

// Ten gigabytes: what the folder scans and readers were found to read whole.
constexpr int64_t TenGigabytes = int64_t(10) << 30;

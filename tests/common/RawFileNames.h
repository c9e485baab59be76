// Files whose names are bytes that are no UTF-8, as an old archive or another system leaves them: made
// and listed through the system's own calls, which take and give names as bytes, where Qt would turn
// the bytes into U+FFFD or leave the entry out.
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QString>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

inline void MakeRawFile(const QByteArray& Path, const QByteArray& Bytes)
{
    const int fd = ::open(Path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << Path.toStdString();
    ASSERT_EQ(::write(fd, Bytes.constData(), size_t(Bytes.size())), Bytes.size());
    ASSERT_EQ(::close(fd), 0);
}

// The content of the file of the bytes Path; empty when it cannot be read.
inline QByteArray ReadRawFile(const QByteArray& Path)
{
    QFile file;
    const int fd = ::open(Path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

// The names in Folder as the system stores them, sorted, without "." and "..".
inline QByteArrayList RawEntries(const QString& Folder)
{
    QByteArrayList names;
    DIR* dir = ::opendir(QFile::encodeName(Folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

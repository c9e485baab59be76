// Test helpers: fixtures kept as found in gzip form (".gz"), unpacked byte for byte by the test.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <zlib.h>

// The unpacked bytes of a gzip file, empty when it cannot be read or unpacked.
inline QByteArray GunzipFile(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray packed = f.readAll();
    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        return {};
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    zs.avail_in = uInt(packed.size());
    QByteArray out;
    char buffer[1 << 16];
    int status = Z_OK;
    while (status == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        status = inflate(&zs, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
    }
    inflateEnd(&zs);
    return status == Z_STREAM_END ? out : QByteArray();
}

// Unpacks "<name>.gz" into Folder as "<name>" (or as Name when given) and returns its path, empty on failure.
inline QString GunzipInto(const QString& GzFile, const QString& Folder, const QString& Name = QString())
{
    const QByteArray bytes = GunzipFile(GzFile);
    if (bytes.isEmpty())
        return {};
    const QString target =
        QDir(Folder).filePath(Name.isEmpty() ? QFileInfo(GzFile).completeBaseName() : Name);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        return {};
    return target;
}

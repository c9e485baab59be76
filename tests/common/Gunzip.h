// Test helper: fixtures kept as gzip files, unpacked as they are.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <zlib.h>

// The bytes gzip packed into Packed; empty where they are damaged.
inline QByteArray Gunzip(const QByteArray& Packed)
{
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return {};
    QByteArray out;
    char chunk[1 << 16];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Packed.constData()));
    z.avail_in = uInt(Packed.size());
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof(chunk);
        result = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof(chunk) - z.avail_out));
    }
    inflateEnd(&z);
    return result == Z_STREAM_END ? out : QByteArray();
}

// Path itself, or for a name ending in ".gz" the file it packs, written into Folder under its name
// without ".gz"; empty where it cannot be read or written.
inline QString UnpackedFile(const QString& Path, const QString& Folder)
{
    if (!Path.endsWith(QLatin1String(".gz")))
        return Path;
    QFile packed(Path);
    if (!packed.open(QIODevice::ReadOnly))
        return {};
    const QString name = QFileInfo(Path).fileName().chopped(3);
    QFile out(QDir(Folder).filePath(name));
    const QByteArray bytes = Gunzip(packed.readAll());
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    return out.fileName();
}

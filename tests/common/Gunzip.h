// Files kept packed with gzip (reproducers as they were found) unpacked as they are.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zlib.h>

// The unpacked bytes of the gzip file at Path; empty when it cannot be read or is no gzip stream.
inline QByteArray GunzipFile(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray packed = file.readAll();
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 16) != Z_OK)
        return {};
    zs.next_in = reinterpret_cast<Bytef*>(packed.data());
    zs.avail_in = uInt(packed.size());
    QByteArray out;
    char chunk[1 << 16];
    int status = Z_OK;
    while (status == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof(chunk);
        status = inflate(&zs, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof(chunk) - zs.avail_out));
    }
    inflateEnd(&zs);
    return status == Z_STREAM_END ? out : QByteArray();
}

// Unpacks the gzip file at Path into Folder under its name without ".gz"; the new path, or an empty
// string when it could not be unpacked.
inline QString GunzipInto(const QString& Path, const QString& Folder)
{
    const QByteArray bytes = GunzipFile(Path);
    QString name = Path.section(u'/', -1);
    name.chop(3);
    const QString target = Folder + u'/' + name;
    QFile out(target);
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    return target;
}

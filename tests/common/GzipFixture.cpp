#include "common/GzipFixture.h"

#include "common/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

QByteArray GunzipFile(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray packed = file.readAll();
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) // 16: a gzip header and trailer
        return {};
    z.next_in = reinterpret_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    QByteArray out;
    char chunk[1 << 16];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - z.avail_out));
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : QByteArray();
}

QString GunzipInto(const QString& GzFile, const QString& Folder, const QString& Name)
{
    const QByteArray bytes = GunzipFile(GzFile);
    if (bytes.isEmpty())
        return {};
    const QString path = QDir(Folder).filePath(Name.isEmpty() ? QFileInfo(GzFile).completeBaseName() : Name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        return {};
    return path;
}

QString UnpackGzipFixture(const QString& Rel, const QString& Folder)
{
    return GunzipInto(FixturePath(Rel), Folder);
}

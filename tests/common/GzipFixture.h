// Test helpers: fixtures kept as found in gzip form (".gz"), unpacked byte for byte into a folder of the
// test. The benchmarks take the first two as well (header only: they do not link the tests' common code).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <zlib.h>

// The bytes of the gzip file at Path unpacked; empty when it cannot be read or is no gzip data.
inline QByteArray GunzipFile(const QString& Path)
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

// Unpacks the gzip file GzFile into Folder, as Name or else under its own name without ".gz", and returns
// that path; empty when it cannot be unpacked or written.
inline QString GunzipInto(const QString& GzFile, const QString& Folder, const QString& Name = QString())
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

// Unpacks the fixture Rel (say "hostile/big.tgl.gz", under tests/fixtures) into Folder under its name
// without ".gz" and returns that path; empty when the fixture cannot be unpacked.
QString UnpackGzipFixture(const QString& Rel, const QString& Folder);

// Test helpers: layout headers whose stored preview PNG was made hostile, made here at any size (the
// benchmarks take this header too): text chunks that inflate to megabytes each, and picture data that runs
// on far beyond the header's rows. Only the compressed forms are held in memory, never what they inflate to.
#pragma once

#include "LayoutHeader.h"

#include <QBuffer>
#include <QFile>
#include <QByteArray>
#include <QImage>
#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace HostilePreview {

// One PNG chunk: length, type, data and checksum.
inline QByteArray Chunk(const char* Type, const QByteArray& Data)
{
    QByteArray out(4, '\0');
    qToBigEndian(uint32_t(Data.size()), out.data());
    const QByteArray body = QByteArray(Type, 4) + Data;
    out += body;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
    QByteArray sum(4, '\0');
    qToBigEndian(uint32_t(crc), sum.data());
    return out + sum;
}

// The header chunk of an RGBA picture of Width x Height pixels at Depth bits a sample, not interlaced.
inline QByteArray Header(uint32_t Width, uint32_t Height, char Depth = 8)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian(Width, ihdr.data());
    qToBigEndian(Height, ihdr.data() + 4);
    ihdr[8] = Depth;
    ihdr[9] = 6;
    return Chunk("IHDR", ihdr);
}

inline QByteArray Signature() { return QByteArray("\x89PNG\r\n\x1A\n", 8); }
inline QByteArray End() { return Chunk("IEND", {}); }

// A 4 x 4 picture in four colours, as Qt writes it.
inline QByteArray SmallPng()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, qRgba(x * 60, y * 60, 200, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// SmallPng with Count compressed text chunks after its header, each inflating to Inflated bytes.
inline QByteArray PngWithTextChunks(int Count, int Inflated)
{
    const QByteArray text(Inflated, 'x');
    uLongf packedSize = compressBound(uLong(text.size()));
    QByteArray packed(qsizetype(packedSize), '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(text.constData()),
              uLong(text.size()), 9);
    packed.resize(qsizetype(packedSize));
    const QByteArray chunk = Chunk("zTXt", QByteArray("Comment\0\0", 9) + packed);
    const QByteArray png = SmallPng();
    const qsizetype afterHeader = 8 + 25;
    return png.left(afterHeader) + chunk.repeated(Count) + png.mid(afterHeader);
}

// A zlib stream at the highest level, fed in pieces.
class TDeflate {
public:
    TDeflate() { deflateInit(&FStream, 9); }
    ~TDeflate() { deflateEnd(&FStream); }
    TDeflate(const TDeflate&) = delete;
    TDeflate& operator=(const TDeflate&) = delete;

    // Packs Size bytes of Data with the flush mode Flush and appends what comes out to Out.
    void Feed(const char* Data, qsizetype Size, int Flush, QByteArray& Out)
    {
        FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data));
        FStream.avail_in = uInt(Size);
        char buffer[1 << 16];
        do {
            FStream.next_out = reinterpret_cast<Bytef*>(buffer);
            FStream.avail_out = sizeof buffer;
            deflate(&FStream, Flush);
            Out.append(buffer, qsizetype(sizeof buffer - FStream.avail_out));
        } while (FStream.avail_out == 0);
    }

private:
    z_stream FStream{};
};

// A PNG of Width x Height pixels whose picture data, one zlib stream of zeros, inflates to Inflated bytes
// (a whole number of mebibytes): each further mebibyte is the same independent block of about a kilobyte.
inline QByteArray PngRunningOn(uint32_t Width, uint32_t Height, int64_t Inflated)
{
    const QByteArray zeros(1 << 20, '\0');
    TDeflate z;
    const auto step = [&](int Flush, const QByteArray& In) {
        QByteArray out;
        z.Feed(In.constData(), In.size(), Flush, out);
        return out;
    };
    const QByteArray first = step(Z_FULL_FLUSH, zeros);
    const QByteArray block = step(Z_FULL_FLUSH, zeros);
    QByteArray last = step(Z_FINISH, {});
    // The checksum of Inflated zeros: its first sum stays 1, its second counts the bytes.
    const uint32_t adler = uint32_t(Inflated % 65521) << 16 | 1u;
    qToBigEndian(adler, last.data() + last.size() - 4);
    const int64_t blocks = Inflated >> 20;
    QByteArray data = first;
    data.reserve(first.size() + block.size() * qsizetype(blocks) + last.size());
    for (int64_t i = 1; i < blocks; ++i)
        data += block;
    data += last;
    return Signature() + Header(Width, Height) + Chunk("IDAT", data) + End();
}

// A clear RGBA picture of Width x Height pixels at Depth bits a sample, its rows packed a mebibyte at a time.
inline QByteArray ClearPng(uint32_t Width, uint32_t Height, char Depth)
{
    const int64_t rows = int64_t(Height) * (1 + int64_t(Width) * 4 * Depth / 8);
    const QByteArray zeros(1 << 20, '\0');
    TDeflate z;
    QByteArray packed;
    for (int64_t left = rows;; left -= zeros.size()) {
        const bool last = left <= zeros.size();
        z.Feed(zeros.constData(), qsizetype(std::min<int64_t>(left, zeros.size())), last ? Z_FINISH : Z_NO_FLUSH, packed);
        if (last)
            break;
    }
    return Signature() + Header(Width, Height, Depth) + Chunk("IDAT", packed) + End();
}

// The header of a layout file of the current version holding Png as its preview.
inline QByteArray Layout(const QByteArray& Png) { return LayoutHeader("@@TGX-TGL@@", 25, 37, true, Png); }

// The families of the hostile previews at ten times the size of the files found: 200 and 1,000 text
// chunks of 7.9 MB inflated each, picture data running on for 10 GB behind a header of 4 x 4 pixels and
// behind one of the largest preview taken. Shown: the picture itself is sound (the texts are no part of it).
struct TFamily {
    const char* Name;
    QByteArray Png;
    bool Shown;
};

inline std::vector<TFamily> Families()
{
    const int64_t tenGigabytes = int64_t(10) << 30;
    std::vector<TFamily> families;
    families.push_back({"200-ztxt-7.9MB", PngWithTextChunks(200, 7900000), true});
    families.push_back({"1000-ztxt-7.9MB", PngWithTextChunks(1000, 7900000), true});
    families.push_back({"4x4-idat-10GB", PngRunningOn(4, 4, tenGigabytes), false});
    families.push_back({"4096x4096-idat-10GB", PngRunningOn(4096, 4096, tenGigabytes), false});
    return families;
}

// The layout of the current version whose preview is a clear grey picture of 4 x 4 pixels as the files
// found keep it, with Count chunks of Type holding Data after its first transparency: its header, one
// transparency, the repeated chunks, its picture data and its end. Written to Path a few megabytes at a
// time, since the families at ten times the size are too large to hold. False when it cannot be written.
inline bool WriteLayoutWithRepeatedChunk(const QString& Path, const char* Type, const QByteArray& Data, int64_t Count)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian(uint32_t(4), ihdr.data());
    qToBigEndian(uint32_t(4), ihdr.data() + 4);
    ihdr[8] = 8;
    const QByteArray rows(4 * (1 + 4), '\0');
    uLongf packedSize = compressBound(uLong(rows.size()));
    QByteArray packed(qsizetype(packedSize), '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.constData()),
              uLong(rows.size()), 9);
    packed.resize(qsizetype(packedSize));
    const QByteArray head = Signature() + Chunk("IHDR", ihdr) + Chunk("tRNS", QByteArray(2, '\0'));
    const QByteArray chunk = Chunk(Type, Data);
    const QByteArray tail = Chunk("IDAT", packed) + End();
    QByteArray header = Layout({});
    qToLittleEndian(uint32_t(head.size() + chunk.size() * Count + tail.size()), header.data() + header.size() - 4);
    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(header + head) < 0)
        return false;
    const int64_t perBlock = std::max<int64_t>(1, (4 << 20) / chunk.size());
    const QByteArray block = chunk.repeated(qsizetype(std::min(perBlock, Count)));
    for (int64_t left = Count; left > 0; left -= perBlock)
        if (file.write(block.constData(), chunk.size() * std::min(perBlock, left)) < 0)
            return false;
    return file.write(tail) == tail.size() && file.flush();
}

// A file read as a pipe or a socket hands it to a picture reader: no positions, the bytes as they come.
class TSequentialFile : public QIODevice {
public:
    explicit TSequentialFile(const QString& Path) : FFile(Path)
    {
        FFile.open(QIODevice::ReadOnly);
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return FFile.bytesAvailable() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* Data, qint64 Max) override
    {
        const qint64 n = FFile.read(Data, Max);
        return n == 0 && FFile.atEnd() ? -1 : n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile FFile;
};

// A device without positions over Bytes, as a pipe or a socket hands them to a picture reader.
class TSequentialBytes : public QIODevice {
public:
    explicit TSequentialBytes(QByteArray Bytes) : FBytes(std::move(Bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return FBytes.size() - FPos + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* Data, qint64 Max) override
    {
        const qint64 n = std::min<qint64>(Max, FBytes.size() - FPos);
        if (n <= 0)
            return FPos >= FBytes.size() ? -1 : 0;
        memcpy(Data, FBytes.constData() + FPos, size_t(n));
        FPos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray FBytes;
    qint64 FPos = 0;
};

} // namespace HostilePreview

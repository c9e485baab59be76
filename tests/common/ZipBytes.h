// Test helpers: zip archives written byte by byte, for packages far larger than libzip would write
// quickly (a hundred thousand entries, names of thousands of folders). Entries whose content is the same
// share one packed form, so an archive of a hundred thousand entries takes a few megabytes to make.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <cstdint>
#include <functional>

namespace ZipBytes {

// One content, packed once (raw deflate), with what the headers say of it.
struct TContent {
    QByteArray Packed;
    uint32_t Crc = 0;
    uint32_t Size = 0;
};

inline TContent Deflated(const QByteArray& Plain)
{
    TContent c;
    c.Size = uint32_t(Plain.size());
    c.Crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(Plain.constData()), uInt(Plain.size())));
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    c.Packed.resize(qsizetype(deflateBound(&z, uLong(Plain.size()))));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Plain.constData()));
    z.avail_in = uInt(Plain.size());
    z.next_out = reinterpret_cast<Bytef*>(c.Packed.data());
    z.avail_out = uInt(c.Packed.size());
    deflate(&z, Z_FINISH);
    c.Packed.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return c;
}

namespace Detail {
inline void Put16(QByteArray& Out, uint16_t V)
{
    char b[2];
    qToLittleEndian(V, b);
    Out.append(b, 2);
}
inline void Put32(QByteArray& Out, uint32_t V)
{
    char b[4];
    qToLittleEndian(V, b);
    Out.append(b, 4);
}
} // namespace Detail

// An archive of Count entries: entry I is named Name(I) and holds Content (deflated), in the local
// headers, the central directory and its end alike.
inline QByteArray Archive(uint32_t Count, const std::function<QByteArray(uint32_t)>& Name, const TContent& Content)
{
    using namespace Detail;
    QByteArray out, directory;
    for (uint32_t i = 0; i < Count; ++i) {
        const QByteArray name = Name(i);
        const uint32_t offset = uint32_t(out.size());
        Put32(out, 0x04034b50);
        Put16(out, 20);
        Put16(out, 0x0800); // names in UTF-8
        Put16(out, 8);
        Put32(out, 0); // time and date
        Put32(out, Content.Crc);
        Put32(out, uint32_t(Content.Packed.size()));
        Put32(out, Content.Size);
        Put16(out, uint16_t(name.size()));
        Put16(out, 0);
        out += name;
        out += Content.Packed;
        Put32(directory, 0x02014b50);
        Put16(directory, 0x031E); // made on Unix
        Put16(directory, 20);
        Put16(directory, 0x0800);
        Put16(directory, 8);
        Put32(directory, 0);
        Put32(directory, Content.Crc);
        Put32(directory, uint32_t(Content.Packed.size()));
        Put32(directory, Content.Size);
        Put16(directory, uint16_t(name.size()));
        Put32(directory, 0); // extra field and comment lengths
        Put32(directory, 0); // disk, internal attributes
        Put32(directory, 0100644u << 16);
        Put32(directory, offset);
        directory += name;
    }
    const uint32_t at = uint32_t(out.size());
    out += directory;
    // More entries than the end record counts: a 64-bit end record and its locator before it.
    const bool wide = Count > 0xFFFF;
    if (wide) {
        const uint32_t record = uint32_t(out.size());
        Put32(out, 0x06064b50);
        Put32(out, 44); // the record's size after this field (8 bytes)
        Put32(out, 0);
        Put16(out, 45);
        Put16(out, 45);
        Put32(out, 0);
        Put32(out, 0);
        for (int i = 0; i < 2; ++i) { // entries on this disk, entries in all
            Put32(out, Count);
            Put32(out, 0);
        }
        Put32(out, uint32_t(directory.size()));
        Put32(out, 0);
        Put32(out, at);
        Put32(out, 0);
        Put32(out, 0x07064b50);
        Put32(out, 0);
        Put32(out, record);
        Put32(out, 0);
        Put32(out, 1);
    }
    const uint16_t shown = wide ? uint16_t(0xFFFF) : uint16_t(Count);
    Put32(out, 0x06054b50);
    Put32(out, 0);
    Put16(out, shown);
    Put16(out, shown);
    Put32(out, uint32_t(directory.size()));
    Put32(out, at);
    Put16(out, 0);
    return out;
}

} // namespace ZipBytes

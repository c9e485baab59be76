// Whole numbers stored in a fixed byte order inside byte arrays: little-endian as Windows files keep
// them (bitmaps, metafiles, the value stream), big-endian as PNG, JPEG and font tables keep them.
// A value that does not lie wholly inside the array reads as 0: a reader of a damaged file checks the
// values it gets, and nothing here reads outside the array.
#pragma once

#include <QByteArray>

#include <cstdint>

inline uint16_t ReadLe16(const QByteArray& Data, int64_t Pos)
{
    if (Pos < 0 || Pos + 2 > Data.size())
        return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(Data.constData()) + Pos;
    return uint16_t(p[0] | p[1] << 8);
}

inline uint32_t ReadLe32(const QByteArray& Data, int64_t Pos)
{
    if (Pos < 0 || Pos + 4 > Data.size())
        return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(Data.constData()) + Pos;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline int32_t ReadLe32s(const QByteArray& Data, int64_t Pos) { return static_cast<int32_t>(ReadLe32(Data, Pos)); }

inline uint16_t ReadBe16(const QByteArray& Data, int64_t Pos)
{
    if (Pos < 0 || Pos + 2 > Data.size())
        return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(Data.constData()) + Pos;
    return uint16_t(p[0] << 8 | p[1]);
}

inline uint32_t ReadBe32(const QByteArray& Data, int64_t Pos)
{
    if (Pos < 0 || Pos + 4 > Data.size())
        return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(Data.constData()) + Pos;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

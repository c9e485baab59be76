#include "platform/gdiplus/MetafileCheck.h"

#include "platform/rtl/ByteOrder.h"

namespace GdipCodecs {

namespace {

// A block of Count bytes at Offset (both read from the record) lies inside a record of Size bytes.
bool Inside(uint64_t Offset, uint64_t Count, uint64_t Size) { return Count == 0 || (Offset <= Size && Count <= Size - Offset); }

// The (offset, byte count) pairs of bitmap-carrying records, relative to the record's start.
struct TBlockPair {
    uint32_t Type;
    int Pairs[4]; // offsets of the offset fields; each count field follows its offset field; 0 ends
};

constexpr TBlockPair BitmapBlocks[] = {
    {76, {84, 92, 0, 0}},     // BITBLT: header, bits
    {77, {84, 92, 0, 0}},     // STRETCHBLT
    {78, {84, 92, 112, 120}}, // MASKBLT: source and mask
    {79, {96, 104, 124, 132}}, // PLGBLT
    {80, {48, 56, 0, 0}},     // SETDIBITSTODEVICE
    {81, {48, 56, 0, 0}},     // STRETCHDIBITS
    {93, {16, 24, 0, 0}},     // CREATEMONOBRUSH
    {94, {16, 24, 0, 0}},     // CREATEDIBPATTERNBRUSHPT
    {95, {12, 20, 0, 0}},     // EXTCREATEPEN
    {114, {84, 92, 0, 0}},    // ALPHABLEND
    {116, {84, 92, 0, 0}},    // TRANSPARENTBLT
};

// Minimum sizes of the records whose fields are read below.
bool EmfRecordSound(const QByteArray& D, int64_t Pos, uint32_t Type, uint32_t Size)
{
    auto Field = [&](int Off) -> uint64_t { return Off + 4 <= int64_t(Size) ? ReadLe32(D, Pos + Off) : 0; };
    for (const TBlockPair& B : BitmapBlocks) {
        if (B.Type != Type)
            continue;
        for (int Off : B.Pairs) {
            if (Off == 0)
                break;
            // The library reads the whole fixed part of the record, so it must be there.
            if (Off + 8 > int64_t(Size))
                return false;
            if (!Inside(Field(Off), Field(Off + 4), Size))
                return false;
        }
        return true;
    }
    switch (Type) {
    case 2: case 3: case 4: case 5: case 6: // POLYBEZIER … POLYLINETO: 32-bit points
        return Size >= 28 && Inside(28, Field(24) * 8, Size);
    case 85: case 86: case 87: case 88: case 89: // the same with 16-bit points
        return Size >= 28 && Inside(28, Field(24) * 4, Size);
    case 7: case 8: // POLYPOLYLINE, POLYPOLYGON
        return Size >= 32 && Inside(32, Field(24) * 4 + Field(28) * 8, Size);
    case 90: case 91:
        return Size >= 32 && Inside(32, Field(24) * 4 + Field(28) * 4, Size);
    case 56: // POLYDRAW: points, then one type byte each
        return Size >= 28 && Inside(28, Field(24) * 9, Size);
    case 92:
        return Size >= 28 && Inside(28, Field(24) * 5, Size);
    case 83: case 84: { // EXTTEXTOUTA, EXTTEXTOUTW
        if (Size < 76)
            return false;
        const uint64_t Chars = Field(44);
        const uint64_t CharBytes = Type == 84 ? Chars * 2 : Chars;
        return Inside(Field(48), CharBytes, Size) && (Field(72) == 0 || Inside(Field(72), Chars * 4, Size));
    }
    case 70: { // COMMENT, possibly carrying EMF+ records
        if (Size < 12)
            return false;
        const uint64_t Bytes = Field(8);
        if (!Inside(12, Bytes, Size))
            return false;
        if (Bytes < 4 || ReadLe32(D, Pos + 12) != 0x2B464D45) // "EMF+"
            return true;
        const int64_t End = Pos + 12 + int64_t(Bytes);
        for (int64_t P = Pos + 16; P < End;) {
            if (P + 12 > End)
                return false;
            const uint32_t PlusSize = ReadLe32(D, P + 4), PlusData = ReadLe32(D, P + 8);
            if (PlusSize < 12 || PlusSize % 4 != 0 || PlusSize > uint64_t(End - P) || PlusData > PlusSize - 12)
                return false;
            P += PlusSize;
        }
        return true;
    }
    default:
        return true;
    }
}

} // namespace

bool EmfWellFormed(const QByteArray& D)
{
    if (D.size() < 88 || ReadLe32(D, 0) != 1 || ReadLe32(D, 40) != 0x464D4520)
        return false;
    const uint32_t HeaderSize = ReadLe32(D, 4);
    if (HeaderSize < 88 || HeaderSize % 4 != 0 || HeaderSize > uint64_t(D.size()))
        return false;
    // Description (UTF-16) and, in larger headers, the pixel format descriptor stay inside the header.
    const uint32_t DescChars = ReadLe32(D, 60), DescOffset = ReadLe32(D, 64);
    if (DescChars != 0 && (DescOffset < 88 || !Inside(DescOffset, uint64_t(DescChars) * 2, HeaderSize)))
        return false;
    if (HeaderSize >= 100 && !Inside(ReadLe32(D, 92), ReadLe32(D, 88), HeaderSize))
        return false;
    int64_t Pos = 0;
    while (Pos + 8 <= D.size()) {
        const uint32_t Type = ReadLe32(D, Pos), Size = ReadLe32(D, Pos + 4);
        if (Size < 8 || Size % 4 != 0 || Size > uint64_t(D.size() - Pos))
            return false;
        if (!EmfRecordSound(D, Pos, Type, Size))
            return false;
        Pos += Size;
        if (Type == 14) // EOF record
            return true;
    }
    return false;
}

bool WmfWellFormed(const QByteArray& D)
{
    const int64_t Start = ReadLe32(D, 0) == 0x9AC6CDD7 ? 22 : 0;
    const uint16_t HeaderWords = ReadLe16(D, Start + 2);
    if (HeaderWords < 9 || Start + int64_t(HeaderWords) * 2 > D.size())
        return false;
    int64_t Pos = Start + int64_t(HeaderWords) * 2;
    while (Pos + 6 <= D.size()) {
        const uint32_t Words = ReadLe32(D, Pos);
        const uint16_t Function = ReadLe16(D, Pos + 4);
        if (Words < 3 || Words > uint64_t((D.size() - Pos) / 2))
            return false;
        Pos += int64_t(Words) * 2;
        if (Function == 0)
            return true;
    }
    return false;
}

} // namespace GdipCodecs

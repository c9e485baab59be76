// The PNG chunk walk stands apart from the decoders: the layout thumbnail's reader, which the image-format
// plugin and the thumbnailer compile without the codecs, uses it as well.
#include "platform/gdiplus/Codecs.h"

#include "platform/rtl/ByteOrder.h"

#include <QtEndian>

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace GdipCodecs {

namespace {

constexpr char PngSignature[] = "\x89PNG\r\n\x1A\n";
constexpr char PngEnd[] = "\0\0\0\0IEND\xAE\x42\x60\x82";

// The bits one pixel takes for a colour type and bit depth the format allows; 0 for any other pair.
int BitsPerPixel(uint8_t ColourType, uint8_t Depth)
{
    const bool up8 = Depth == 1 || Depth == 2 || Depth == 4 || Depth == 8;
    switch (ColourType) {
    case 0: return up8 || Depth == 16 ? Depth : 0;  // grey
    case 3: return up8 ? Depth : 0;                  // palette
    case 2: return Depth == 8 || Depth == 16 ? 3 * Depth : 0; // RGB
    case 4: return Depth == 8 || Depth == 16 ? 2 * Depth : 0; // grey and alpha
    case 6: return Depth == 8 || Depth == 16 ? 4 * Depth : 0; // RGBA
    default: return 0;
    }
}

// Whether the chunk at Pos is of the four-letter Type; nothing is copied, the walks meet millions of chunks.
bool ChunkIs(const QByteArray& D, qsizetype Pos, const char (&Type)[5])
{
    return memcmp(D.constData() + Pos + 4, Type, 4) == 0;
}

// One filtered row of Width pixels: its filter byte and its pixels' bytes.
int64_t RowBytes(int64_t Width, int Bits) { return 1 + (Width * Bits + 7) / 8; }

// The bytes the filtered rows of the picture take inflated, laid out as the header's interlace says.
int64_t PictureDataSize(int64_t Width, int64_t Height, int Bits, bool Interlaced)
{
    if (!Interlaced)
        return Height * RowBytes(Width, Bits);
    // The seven passes: first column, first row, column step, row step.
    static constexpr int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    int64_t total = 0;
    for (const auto& p : passes) {
        const int64_t columns = Width > p[0] ? (Width - p[0] + p[2] - 1) / p[2] : 0;
        const int64_t rows = Height > p[1] ? (Height - p[1] + p[3] - 1) / p[3] : 0;
        if (columns > 0 && rows > 0)
            total += rows * RowBytes(columns, Bits);
    }
    return total;
}

// Inflates the picture data chunk by chunk into a small sink, counting what comes out; refuses as soon as
// more comes out than Limit. A stream that stops short passes: the decoder shows what it holds.
class TInflateCount {
public:
    explicit TInflateCount(int64_t Limit) : FLimit(Limit) { FOk = inflateInit(&FStream) == Z_OK; }
    ~TInflateCount() { inflateEnd(&FStream); }
    TInflateCount(const TInflateCount&) = delete;
    TInflateCount& operator=(const TInflateCount&) = delete;

    bool Feed(const char* Data, qsizetype Size)
    {
        FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data));
        FStream.avail_in = uInt(Size);
        while (FOk && FStatus == Z_OK && FStream.avail_in > 0) {
            FStream.next_out = FSink;
            FStream.avail_out = sizeof FSink;
            FStatus = inflate(&FStream, Z_NO_FLUSH);
            FOut += int64_t(sizeof FSink - FStream.avail_out);
            if (FOut > FLimit)
                FOk = false;
            if (FStatus == Z_BUF_ERROR) // no progress: the chunk is used up
                FStatus = Z_OK;
            else if (FStatus != Z_OK && FStatus != Z_STREAM_END)
                FOk = false;
        }
        return FOk;
    }

private:
    z_stream FStream{};
    Bytef FSink[1 << 15];
    int64_t FLimit;
    int64_t FOut = 0;
    int FStatus = Z_OK;
    bool FOk = false;
};

// The chunks besides the picture data a preview may carry: an encoder writes a handful (the program's
// own none), a file of millions (a transparency repeated, empty texts) costs a pass over each.
constexpr int64_t MaxOtherChunks = 4096;

// The chunk of Type before the picture data, walked from the signature; -1 when there is none.
qsizetype PngChunkBeforeData(const QByteArray& D, const char* Type)
{
    qsizetype Pos = 8;
    for (int Guard = 0; Guard < 10000 && Pos + 12 <= D.size(); ++Guard) {
        const uint32_t Len = ReadBe32(D, Pos);
        if (std::memcmp(D.constData() + Pos + 4, Type, 4) == 0)
            return Pos;
        if (std::memcmp(D.constData() + Pos + 4, "IDAT", 4) == 0 || Len > uint32_t(D.size() - Pos - 12))
            return -1;
        Pos += 12 + qsizetype(Len);
    }
    return -1;
}

} // namespace

bool PngNeedsDirectDecode(const QByteArray& Data)
{
    if (Data.size() < 33 || std::memcmp(Data.constData() + 12, "IHDR", 4) != 0)
        return false;
    const uint8_t Depth = uint8_t(Data[24]), Colour = uint8_t(Data[25]);
    return Depth == 16 && Colour == 2 && PngChunkBeforeData(Data, "tRNS") >= 0;
}

bool PngChunksWithinFile(const QByteArray& D)
{
    if (!D.startsWith(PngSignature))
        return false;
    qsizetype pos = 8;
    // Every chunk takes at least twelve bytes, so the walk ends within the file's size.
    while (pos + 8 <= D.size()) {
        const uint32_t len = ReadBe32(D, pos);
        // The end chunk is the last thing read; a file that stops in its checksum still ends there.
        if (ChunkIs(D, pos, "IEND"))
            return true;
        if (len > 0x7FFFFFFFu || qsizetype(len) > D.size() - pos - 12)
            return false;
        pos += 12 + qsizetype(len);
    }
    return false;
}

QByteArray PngPictureOnly(const QByteArray& D, int MaxSide)
{
    qsizetype pos = 0;
    return PngPictureOnly(
        [&](char* Into, int64_t Count) {
            if (Count > D.size() - pos)
                return false;
            if (Into && Count > 0)
                memcpy(Into, D.constData() + pos, size_t(Count));
            pos += qsizetype(Count);
            return true;
        },
        D.size(), MaxSide);
}

QByteArray PngPictureOnly(const TPngRead& Read, int64_t Size, int MaxSide)
{
    char head[8 + 25];
    if (Size < qsizetype(sizeof head) || !Read(head, sizeof head))
        return {};
    const QByteArray h = QByteArray::fromRawData(head, sizeof head);
    if (!h.startsWith(PngSignature) || ReadBe32(h, 8) != 13 || !ChunkIs(h, 8, "IHDR"))
        return {};
    const uint32_t width = ReadBe32(h, 16);
    const uint32_t height = ReadBe32(h, 20);
    const auto at = [&h](qsizetype Pos) { return uint8_t(h.at(Pos)); };
    const int bits = BitsPerPixel(at(25), at(24));
    if (width == 0 || height == 0 || width > uint32_t(MaxSide) || height > uint32_t(MaxSide) || bits == 0 ||
        at(26) != 0 || at(27) != 0 || at(28) > 1)
        return {};
    // What the rows need, and a margin for an encoder's own ways: stored blocks, a flush now and then.
    const int64_t need = PictureDataSize(width, height, bits, at(28) == 1);
    const int64_t limit = need + need / 16 + 4096;
    // Nor is the data split more finely than a chunk for every two bytes of the rows (an encoder that
    // flushes each row writes one chunk a row, and a row takes at least two bytes).
    const int64_t maxChunks = need / 2 + 64;
    TInflateCount inflated(limit);
    QByteArray out(head, sizeof head);
    // The picture data goes out as one chunk, however many it came in: its length and checksum are
    // written once the walk is done.
    qsizetype dataAt = -1;
    int64_t chunks = 0, packed = 0, others = 0;
    bool palette = false, transparency = false;
    // The chunk list is walked as PngChunksWithinFile walks it: to its end, no chunk beyond the file;
    // what is refused is refused as soon as it shows, without reading on.
    int64_t left = Size - int64_t(sizeof head);
    bool ended = false;
    char chunk[8];
    const QByteArray c = QByteArray::fromRawData(chunk, sizeof chunk);
    while (left >= 8) {
        if (!Read(chunk, 8))
            return {};
        left -= 8;
        const uint32_t claimed = ReadBe32(c, 0);
        if (ChunkIs(c, 0, "IEND")) {
            ended = true;
            break;
        }
        if (claimed > 0x7FFFFFFFu || int64_t(claimed) > left - 4)
            return {};
        const qsizetype len = qsizetype(claimed);
        left -= len + 4;
        if (ChunkIs(c, 0, "IDAT")) {
            packed += len;
            if (++chunks > maxChunks || packed > limit)
                return {};
            if (dataAt < 0) {
                dataAt = out.size();
                out.append("\0\0\0\0IDAT", 8);
            }
            const qsizetype from = out.size();
            out.resize(from + len);
            if (!Read(out.data() + from, len) || !inflated.Feed(out.constData() + from, len) || !Read(nullptr, 4))
                return {};
            continue;
        }
        if (++others > MaxOtherChunks)
            return {};
        bool keep = false;
        if (ChunkIs(c, 0, "PLTE")) {
            // A second palette makes the file invalid; one after the picture data comes too late to count.
            if (palette)
                return {};
            palette = true;
            keep = dataAt < 0;
        } else if (ChunkIs(c, 0, "tRNS")) {
            // The first transparency counts, as for the decoder; each further one would only cost a warning.
            keep = !transparency && dataAt < 0;
            transparency = true;
        }
        if (!keep) {
            if (!Read(nullptr, len + 4))
                return {};
            continue;
        }
        out.append(chunk, 8);
        const qsizetype from = out.size();
        out.resize(from + len + 4);
        if (!Read(out.data() + from, len + 4))
            return {};
    }
    if (!ended)
        return {};
    if (dataAt >= 0) {
        const qsizetype length = out.size() - dataAt - 8;
        qToBigEndian(uint32_t(length), out.data() + dataAt);
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.constData() + dataAt + 4), uInt(length + 4));
        char sum[4];
        qToBigEndian(uint32_t(crc), sum);
        out.append(sum, 4);
    }
    out.append(PngEnd, 12);
    return out;
}

} // namespace GdipCodecs

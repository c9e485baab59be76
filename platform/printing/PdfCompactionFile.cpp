// Compaction of Qt's PDF files, part 2: the file pass that reads the objects in their order, rewrites the
// page contents and the pictures that came as JPEG files, packs the other objects into object streams and
// writes a cross-reference stream.
#include "platform/printing/PdfCompaction.h"

#include "platform/gdiplus/PdfJpegSources.h"
#include "platform/rtl/FileWriter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <string_view>

namespace {

bool PdfFileWhite(char C) { return C == ' ' || C == '\n' || C == '\r' || C == '\t' || C == '\f' || C == '\0'; }

} // namespace

// ---------------------------------------------------------------- the file

namespace {

// The number of the object that Object starts with ("12 0 obj"), or -1.
int32_t PdfObjectNumber(const QByteArray& Object)
{
    int64_t number = 0;
    qsizetype i = 0;
    while (i < Object.size() && i < 10 && Object[i] >= '0' && Object[i] <= '9')
        number = number * 10 + (Object[i++] - '0');
    if (i == 0 || number > std::numeric_limits<int32_t>::max() || !QByteArrayView(Object).sliced(i).startsWith(" 0 obj"))
        return -1;
    return int32_t(number);
}

// The integer after Key in Text (as in "/Length 9 0 R"), or -1.
int64_t PdfIntegerAfter(const QByteArray& Text, const char* Key, qsizetype* End = nullptr)
{
    const qsizetype keySize = qsizetype(qstrlen(Key));
    qsizetype at = Text.indexOf(Key);
    // The whole key: "/Length" is not "/Length1".
    while (at >= 0 && at + keySize < Text.size() && std::isalnum(uchar(Text[at + keySize])) && std::isalpha(uchar(Key[keySize - 1])))
        at = Text.indexOf(Key, at + 1);
    if (at < 0)
        return -1;
    qsizetype i = at + keySize;
    while (i < Text.size() && PdfFileWhite(Text[i]))
        ++i;
    int64_t value = 0;
    const qsizetype start = i;
    while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9' && i - start < 15)
        value = value * 10 + (Text[i++] - '0');
    if (End)
        *End = i;
    return i > start ? value : -1;
}

// The dictionary part of an object: everything before its stream.
QByteArray PdfObjectHead(const QByteArray& Object)
{
    const qsizetype stream = Object.indexOf("stream");
    return stream < 0 ? Object : Object.left(stream);
}

// The /W array of a CID font: "c [w1 w2 …]" and "c1 c2 w" groups.
TPdfGlyphWidths ParsePdfWidths(const QByteArray& Head)
{
    TPdfGlyphWidths result;
    const int64_t defaultWidth = PdfIntegerAfter(Head, "/DW");
    if (defaultWidth >= 0)
        result.Default = double(defaultWidth);
    const qsizetype at = Head.indexOf("/W");
    qsizetype i = at < 0 ? -1 : Head.indexOf('[', at);
    if (i < 0)
        return result;
    ++i;
    std::vector<double> pending; // numbers of the group being read
    const auto set = [&result](int64_t Code, double Width) {
        if (Code < 0 || Code > 0xFFFF)
            return;
        if (size_t(Code) >= result.Widths.size())
            result.Widths.resize(size_t(Code) + 1, std::numeric_limits<double>::quiet_NaN());
        result.Widths[size_t(Code)] = Width;
    };
    const std::string_view s(Head.constData(), size_t(Head.size()));
    while (size_t(i) < s.size()) {
        const char c = s[size_t(i)];
        if (PdfFileWhite(c)) {
            ++i;
        } else if (c == ']') {
            break;
        } else if (c == '[') {
            // c [w1 w2 …]
            const qsizetype close = Head.indexOf(']', i);
            if (pending.size() != 1 || close < 0)
                return {};
            int64_t code = int64_t(pending[0]);
            pending.clear();
            qsizetype j = i + 1;
            while (j < close) {
                while (j < close && PdfFileWhite(s[size_t(j)]))
                    ++j;
                if (j >= close)
                    break;
                double w = 0;
                const auto [end, error] = std::from_chars(s.data() + j, s.data() + close, w);
                if (error != std::errc())
                    return {};
                set(code++, w);
                j = end - s.data();
            }
            i = close + 1;
        } else {
            double v = 0;
            const auto [end, error] = std::from_chars(s.data() + i, s.data() + s.size(), v);
            if (error != std::errc())
                return {};
            pending.push_back(v);
            i = end - s.data();
            if (pending.size() == 3) {
                for (int64_t code = int64_t(pending[0]); code <= int64_t(pending[1]) && code <= 0xFFFF; ++code)
                    set(code, pending[2]);
                pending.clear();
            }
        }
    }
    return result;
}

// One decompressor and one compressor a thread: setting one up costs a few hundred kilobytes of tables
// that the allocator would hand back to the system and fault in again for every page. The streams are
// zlib streams (what /FlateDecode reads), which the library makes and reads a good deal faster than
// zlib's own code.
struct TPdfZStreams {
    libdeflate_decompressor* Decompressor = nullptr;
    libdeflate_compressor* Compressor = nullptr;

    TPdfZStreams() = default;
    TPdfZStreams(const TPdfZStreams&) = delete;
    TPdfZStreams& operator=(const TPdfZStreams&) = delete;
    ~TPdfZStreams()
    {
        if (Decompressor)
            libdeflate_free_decompressor(Decompressor);
        if (Compressor)
            libdeflate_free_compressor(Compressor);
    }

    libdeflate_decompressor* Decompress()
    {
        if (!Decompressor)
            Decompressor = libdeflate_alloc_decompressor();
        return Decompressor;
    }

    libdeflate_compressor* Compress()
    {
        // Level 7: a few per cent smaller than zlib's default level and still about twice as fast; below
        // it the files grow, above it the time grows much faster than the files shrink.
        if (!Compressor)
            Compressor = libdeflate_alloc_compressor(7);
        return Compressor;
    }
};

TPdfZStreams& PdfZStreams()
{
    thread_local TPdfZStreams streams;
    return streams;
}

bool PdfInflate(const char* Data, qsizetype Size, QByteArray& Out)
{
    libdeflate_decompressor* d = PdfZStreams().Decompress();
    if (!d || Size < 0)
        return false;
    // The whole stream at once, into a buffer that doubles until the stream fits (a stream that would
    // need more than a gigabyte is not taken on).
    constexpr qsizetype Limit = qsizetype(1) << 30;
    qsizetype capacity = std::max<qsizetype>(std::min<qsizetype>(Size, Limit / 8) * 8, 4096);
    if (Out.size() < capacity)
        Out.resize(capacity);
    else
        capacity = Out.size();
    while (true) {
        size_t written = 0;
        const libdeflate_result result =
            libdeflate_zlib_decompress(d, Data, size_t(Size), Out.data(), size_t(capacity), &written);
        if (result == LIBDEFLATE_SUCCESS) {
            Out.resize(qsizetype(written));
            return true;
        }
        if (result != LIBDEFLATE_INSUFFICIENT_SPACE || capacity >= Limit)
            return false;
        capacity = std::min(capacity * 2, Limit);
        Out.resize(capacity);
    }
}

QByteArray PdfDeflate(const char* Data, size_t Size)
{
    libdeflate_compressor* c = PdfZStreams().Compress();
    if (!c || Size > size_t(std::numeric_limits<int32_t>::max() / 2))
        return {};
    QByteArray out(qsizetype(libdeflate_zlib_compress_bound(c, Size)), Qt::Uninitialized);
    const size_t written = libdeflate_zlib_compress(c, Data, Size, out.data(), size_t(out.size()));
    if (written == 0)
        return {};
    out.resize(qsizetype(written));
    return out;
}

QByteArray PdfDeflate(const QByteArray& Data) { return PdfDeflate(Data.constData(), size_t(Data.size())); }

// Deflates pieces given one after the other as one stream, without gathering them first; the deflated
// bytes come in pieces of 16 kilobytes. The whole-buffer library above cannot take pieces, so this is
// zlib's own stream, one a thread, set up once and reset for each use: one deflater at a time a thread.
class TPdfDeflater {
public:
    TPdfDeflater() : FZ(PieceStream()) {}

    void Add(QByteArrayView Bytes) { Run(Bytes, Z_NO_FLUSH); }
    // Ends the stream; false when deflating failed.
    bool Finish()
    {
        Run({}, Z_FINISH);
        if (!FChunks.empty())
            FChunks.back().resize(FChunks.back().size() - qsizetype(FZ->avail_out));
        return FZ && FResult == Z_STREAM_END;
    }
    const std::vector<QByteArray>& Chunks() const { return FChunks; }
    qsizetype Size() const
    {
        qsizetype size = 0;
        for (const QByteArray& chunk : FChunks)
            size += chunk.size();
        return size;
    }

private:
    void Run(QByteArrayView Bytes, int Flush)
    {
        if (!FZ || (FResult != Z_OK && FResult != Z_BUF_ERROR))
            return;
        FZ->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Bytes.data()));
        FZ->avail_in = uInt(Bytes.size());
        do {
            if (FChunks.empty() || FZ->avail_out == 0) {
                FChunks.emplace_back(16 * 1024, Qt::Uninitialized);
                FZ->next_out = reinterpret_cast<Bytef*>(FChunks.back().data());
                FZ->avail_out = uInt(FChunks.back().size());
            }
            FResult = deflate(FZ, Flush);
        } while (FResult == Z_OK && (FZ->avail_in > 0 || FZ->avail_out == 0 || Flush == Z_FINISH));
    }

    static z_stream* PieceStream()
    {
        struct TStream {
            z_stream Z{};
            bool Ready = false;
            TStream() { Ready = deflateInit(&Z, Z_DEFAULT_COMPRESSION) == Z_OK; }
            TStream(const TStream&) = delete;
            TStream& operator=(const TStream&) = delete;
            ~TStream()
            {
                if (Ready)
                    deflateEnd(&Z);
            }
        };
        thread_local TStream stream;
        return stream.Ready && deflateReset(&stream.Z) == Z_OK ? &stream.Z : nullptr;
    }

    z_stream* FZ;
    std::vector<QByteArray> FChunks;
    int FResult = Z_OK;
};

// The stream of an object: its dictionary (up to "stream"), the stream's bytes and whether its length
// is another object; false when the object holds no stream.
struct TPdfStream {
    QByteArray Head;
    QByteArray Data;
    int32_t LengthObject = -1;
};

bool SplitPdfStream(const QByteArray& Object, TPdfStream& Out)
{
    const qsizetype stream = Object.indexOf("stream");
    if (stream < 0)
        return false;
    Out.Head = Object.left(stream);
    qsizetype after = 0;
    const int64_t length = PdfIntegerAfter(Out.Head, "/Length", &after);
    if (length < 0)
        return false;
    const bool indirect = Out.Head.mid(after, 5).simplified().startsWith("0 R");
    Out.LengthObject = indirect ? int32_t(length) : -1;
    qsizetype data = stream + 6;
    if (data < Object.size() && Object[data] == '\r')
        ++data;
    if (data < Object.size() && Object[data] == '\n')
        ++data;
    qsizetype end = Object.lastIndexOf("endstream");
    if (end < data)
        return false;
    if (!indirect) {
        if (length > end - data)
            return false;
        end = data + qsizetype(length);
    } else {
        // The end-of-line before "endstream" belongs to no stream.
        if (end > data && Object[end - 1] == '\n')
            --end;
        if (end > data && Object[end - 1] == '\r')
            --end;
    }
    Out.Data = Object.mid(data, end - data);
    return true;
}

// The outline boxes of a TrueType font's glyphs in thousandths of its size, four numbers a glyph (a glyph
// without outline gets x0 > x1); empty when the font is not of a form read here.
std::vector<float> TrueTypeGlyphBoxes(const QByteArray& Font)
{
    const auto u16 = [&Font](int64_t At) -> int64_t {
        return At >= 0 && At + 2 <= Font.size() ? (int64_t(uchar(Font[qsizetype(At)])) << 8) | uchar(Font[qsizetype(At + 1)]) : -1;
    };
    const auto u32 = [&u16](int64_t At) -> int64_t {
        const int64_t high = u16(At), low = u16(At + 2);
        return high < 0 || low < 0 ? -1 : (high << 16) | low;
    };
    const auto s16 = [&u16](int64_t At) { return double(int16_t(uint16_t(u16(At)))); };
    const int64_t tables = u16(4);
    int64_t head = -1, maxp = -1, loca = -1, glyf = -1, locaSize = 0, glyfSize = 0;
    for (int64_t i = 0; i < tables && i < 64; ++i) {
        const int64_t record = 12 + 16 * i;
        if (record + 16 > Font.size())
            return {};
        const QByteArray tag = Font.mid(record, 4);
        const int64_t offset = u32(record + 8), size = u32(record + 12);
        if (offset < 0 || size < 0 || offset + size > Font.size())
            return {};
        if (tag == "head")
            head = offset;
        else if (tag == "maxp")
            maxp = offset;
        else if (tag == "loca")
            loca = offset, locaSize = size;
        else if (tag == "glyf")
            glyf = offset, glyfSize = size;
    }
    if (head < 0 || maxp < 0 || loca < 0 || glyf < 0)
        return {};
    const int64_t unitsPerEm = u16(head + 18), longOffsets = u16(head + 50), glyphs = u16(maxp + 4);
    if (unitsPerEm <= 0 || longOffsets < 0 || longOffsets > 1 || glyphs <= 0 ||
        (glyphs + 1) * (longOffsets ? 4 : 2) > locaSize)
        return {};
    const auto offset = [&](int64_t Glyph) {
        return longOffsets ? u32(loca + 4 * Glyph) : u16(loca + 2 * Glyph) * 2;
    };
    const float scale = 1000.f / float(unitsPerEm);
    std::vector<float> boxes;
    boxes.reserve(size_t(glyphs) * 4);
    for (int64_t g = 0; g < glyphs; ++g) {
        const int64_t start = offset(g), end = offset(g + 1);
        if (start < 0 || end < start || end > glyfSize)
            return {};
        if (end == start) {
            boxes.insert(boxes.end(), {1, 1, 0, 0});
            continue;
        }
        if (end - start < 10)
            return {};
        const int64_t at = glyf + start;
        boxes.insert(boxes.end(), {float(s16(at + 2)) * scale, float(s16(at + 4)) * scale, float(s16(at + 6)) * scale,
                                   float(s16(at + 8)) * scale});
    }
    return boxes;
}

// The entries of the dictionary after Key ("/Font <<"), as names and the words of their values.
QList<std::pair<QByteArray, QList<QByteArray>>> PdfDictionaryEntries(const QByteArray& Head, const char* Key)
{
    QList<std::pair<QByteArray, QList<QByteArray>>> entries;
    const qsizetype at = Head.indexOf(Key);
    if (at < 0)
        return entries;
    const qsizetype from = at + qsizetype(qstrlen(Key));
    const qsizetype close = Head.indexOf(">>", from);
    if (close < 0 || Head.mid(from, close - from).contains("<<"))
        return entries;
    for (const QByteArray& word : Head.mid(from, close - from).simplified().split(' ')) {
        if (word.isEmpty())
            continue;
        if (word.startsWith('/') && (entries.isEmpty() || !entries.back().second.isEmpty()))
            entries.push_back({word.mid(1), {}});
        else if (!entries.isEmpty())
            entries.back().second.push_back(word);
    }
    return entries;
}

// What the first pass learns of the file.
struct TPdfFileFacts {
    QHash<QByteArray, int32_t> FontNames;   // resource name -> font object
    QSet<QByteArray> AmbiguousNames;        // names given to different fonts
    QHash<int32_t, int32_t> Descendants;    // composite font -> its CID font
    QHash<int32_t, TPdfGlyphWidths> Widths; // CID font -> widths
    QHash<int32_t, int32_t> Descriptors;    // CID font of identical glyph numbers -> its descriptor
    QHash<int32_t, int32_t> FontFiles;      // descriptor -> its TrueType file
    QHash<int32_t, std::vector<float>> GlyphBoxes; // TrueType file -> its glyphs' boxes
    QHash<QByteArray, bool> ColourSpaces;   // colour space name -> DeviceRGB wherever it is used
    QHash<QByteArray, int32_t> StateNames;  // graphics state name -> object
    QSet<QByteArray> AmbiguousStates;
    QSet<int32_t> PlainStates;              // graphics states without blend mode or transfer function
    struct TType0 {
        QByteArray BaseFont;
        int32_t ToUnicode = -1;
    };
    QHash<int32_t, TType0> IdentityFonts;     // composite fonts of two-byte glyph numbers as codes
    QHash<int32_t, QByteArray> OneByteUnicode; // Unicode map -> the same for one-byte codes
};

// A font's Unicode map (codes of two bytes) for the same codes as one byte each; empty unless every code
// is below 256 and the map is of the plain form Qt writes.
QByteArray OneBytePdfUnicodeMap(const QByteArray& Map)
{
    static const QByteArray Space = "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const qsizetype space = Map.indexOf(Space);
    if (space < 0 || !Map.contains("/CMapType 2"))
        return {};
    QByteArray out = Map.left(space) + "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    const QList<QByteArray> lines = Map.mid(space + Space.size()).split('\n');
    int sources = 0; // codes to convert at the start of each line of the section being read
    for (const QByteArray& line : lines) {
        if (line.endsWith("beginbfrange") || line.endsWith("beginbfchar")) {
            sources = line.endsWith("beginbfrange") ? 2 : 1;
        } else if (line == "endbfrange" || line == "endbfchar") {
            sources = 0;
        } else if (sources > 0) {
            QByteArray converted;
            qsizetype at = 0;
            for (int k = 0; k < sources; ++k) {
                // "<00XX> " becomes "<XX> ".
                if (line.size() < at + 7 || line[at] != '<' || line.mid(at + 1, 2) != "00" || line[at + 5] != '>' ||
                    line[at + 6] != ' ')
                    return {};
                converted += '<' + line.mid(at + 3, 2) + "> ";
                at += 7;
            }
            out += converted + line.mid(at) + '\n';
            continue;
        }
        out += line + '\n';
    }
    out.chop(1);
    return out;
}

void LearnPdfObject(int32_t Number, const QByteArray& Object, TPdfFileFacts& Facts)
{
    const QByteArray head = PdfObjectHead(Object);
    for (const auto& [name, value] : PdfDictionaryEntries(head, "/ColorSpace <<")) {
        const bool rgb = value.size() == 1 && value[0] == "/DeviceRGB";
        Facts.ColourSpaces.insert(name, rgb && Facts.ColourSpaces.value(name, true));
    }
    for (const auto& [name, value] : PdfDictionaryEntries(head, "/ExtGState <<")) {
        const int32_t state = value.size() == 3 && value[2] == "R" ? value[0].toInt() : -1;
        const auto known = Facts.StateNames.constFind(name);
        if (state < 0 || (known != Facts.StateNames.cend() && *known != state))
            Facts.AmbiguousStates.insert(name);
        Facts.StateNames.insert(name, state);
    }
    if (head.contains("/Type /ExtGState") && (!head.contains("/BM") || head.contains("/BM /Normal")) &&
        !head.contains("/TR"))
        Facts.PlainStates.insert(Number);
    if (head.contains("/Type /FontDescriptor")) {
        const int64_t file = PdfIntegerAfter(head, "/FontFile2");
        if (file > 0)
            Facts.FontFiles.insert(Number, int32_t(file));
    }
    if (head.contains("/Length1") && head.contains("/Filter /FlateDecode") && !head.contains("/DecodeParms")) {
        TPdfStream stream;
        QByteArray font;
        if (SplitPdfStream(Object, stream) && PdfInflate(stream.Data.constData(), stream.Data.size(), font))
            Facts.GlyphBoxes.insert(Number, TrueTypeGlyphBoxes(font));
    }
    const qsizetype fonts = head.indexOf("/Font <<");
    if (fonts >= 0) {
        const qsizetype close = head.indexOf(">>", fonts);
        const QList<QByteArray> words = head.mid(fonts + 8, close < 0 ? -1 : close - fonts - 8).simplified().split(' ');
        for (qsizetype i = 0; i + 3 < words.size(); i += 4) {
            if (!words[i].startsWith('/') || words[i + 3] != "R")
                break;
            const QByteArray name = words[i].mid(1);
            const int32_t font = words[i + 1].toInt();
            const auto known = Facts.FontNames.constFind(name);
            if (known != Facts.FontNames.cend() && *known != font)
                Facts.AmbiguousNames.insert(name);
            Facts.FontNames.insert(name, font);
        }
    }
    if (head.contains("/Subtype /Type0") && head.contains("/Encoding /Identity-H")) {
        const qsizetype at = head.indexOf("/BaseFont /");
        const qsizetype end = at < 0 ? -1 : head.indexOf('\n', at);
        const int64_t toUnicode = PdfIntegerAfter(head, "/ToUnicode");
        if (end > at && toUnicode > 0)
            Facts.IdentityFonts.insert(Number, {head.mid(at + 10, end - at - 10).trimmed(), int32_t(toUnicode)});
    }
    if (!head.contains("/Filter") && head.contains("/Length") && Object.contains("begincmap")) {
        TPdfStream stream;
        if (SplitPdfStream(Object, stream)) {
            const QByteArray oneByte = OneBytePdfUnicodeMap(stream.Data);
            if (!oneByte.isEmpty())
                Facts.OneByteUnicode.insert(Number, oneByte);
        }
    }
    if (head.contains("/Subtype /Type0")) {
        const qsizetype at = head.indexOf("/DescendantFonts");
        if (at >= 0) {
            qsizetype i = head.indexOf('[', at);
            const int64_t descendant = i < 0 ? -1 : PdfIntegerAfter(head.mid(i), "[");
            if (descendant > 0)
                Facts.Descendants.insert(Number, int32_t(descendant));
        }
    }
    if (head.contains("/Subtype /CIDFontType2") || head.contains("/Subtype /CIDFontType0"))
        Facts.Widths.insert(Number, ParsePdfWidths(head));
    if (head.contains("/Subtype /CIDFontType2") && head.contains("/CIDToGIDMap /Identity")) {
        const int64_t descriptor = PdfIntegerAfter(head, "/FontDescriptor");
        if (descriptor > 0)
            Facts.Descriptors.insert(Number, int32_t(descriptor));
    }
}

TPdfContentFacts PdfContentFactsOf(const TPdfFileFacts& Facts)
{
    TPdfContentFacts content;
    TPdfFontWidths& fonts = content.Fonts;
    for (auto it = Facts.ColourSpaces.cbegin(); it != Facts.ColourSpaces.cend(); ++it)
        if (it.value())
            content.RgbSpaces.insert(it.key());
    for (auto it = Facts.StateNames.cbegin(); it != Facts.StateNames.cend(); ++it)
        if (!Facts.AmbiguousStates.contains(it.key()) && Facts.PlainStates.contains(it.value()))
            content.PlainStates.insert(it.key());
    for (auto it = Facts.FontNames.cbegin(); it != Facts.FontNames.cend(); ++it) {
        if (Facts.AmbiguousNames.contains(it.key()))
            continue;
        const auto descendant = Facts.Descendants.constFind(it.value());
        if (descendant == Facts.Descendants.cend())
            continue;
        const auto widths = Facts.Widths.constFind(*descendant);
        if (widths == Facts.Widths.cend())
            continue;
        TPdfGlyphWidths& font = fonts[it.key()] = *widths;
        const auto boxes = Facts.GlyphBoxes.constFind(Facts.FontFiles.value(Facts.Descriptors.value(*descendant, -1), -1));
        if (boxes != Facts.GlyphBoxes.cend())
            font.Boxes = *boxes;
    }
    return content;
}

// The fonts that get a twin of one-byte codes: the twin shares the glyphs (the CID font) and has its own
// encoding and Unicode map; the pages' font dictionaries name both.
struct TPdfOneByteFont {
    QByteArray Name, TwinName;
    int32_t Font, Descendant, Twin, Unicode;
    QByteArray BaseFont, UnicodeMap;
};

std::vector<TPdfOneByteFont> PdfOneByteFonts(const TPdfFileFacts& Facts, TPdfContentFacts& Content, int32_t FirstNumber)
{
    std::vector<TPdfOneByteFont> twins;
    int32_t number = FirstNumber + 1; // FirstNumber is the shared encoding
    QList<QByteArray> names = Content.Fonts.keys();
    std::sort(names.begin(), names.end()); // the same numbers in every run
    for (const QByteArray& name : names) {
        const auto it = Content.Fonts.find(name);
        const int32_t font = Facts.FontNames.value(it.key());
        const auto identity = Facts.IdentityFonts.constFind(font);
        if (identity == Facts.IdentityFonts.cend() || !Facts.OneByteUnicode.contains(identity->ToUnicode))
            continue;
        const QByteArray twin = it.key() + "_1";
        if (Facts.FontNames.contains(twin))
            continue;
        it->OneByteName = twin;
        twins.push_back({it.key(), twin, font, Facts.Descendants.value(font), number, number + 1, identity->BaseFont,
                         Facts.OneByteUnicode.value(identity->ToUnicode)});
        number += 2;
    }
    return twins;
}

// A font dictionary that names a font with a twin names the twin as well.
QByteArray WithPdfTwinFonts(QByteArray Body, const std::vector<TPdfOneByteFont>& Twins)
{
    if (Twins.empty() || !Body.contains("/Font <<"))
        return Body;
    for (const TPdfOneByteFont& twin : Twins) {
        const QByteArray entry = '/' + twin.Name + ' ' + QByteArray::number(twin.Font) + " 0 R";
        const qsizetype at = Body.indexOf(entry);
        if (at >= 0 && (at + entry.size() == Body.size() || PdfFileWhite(Body[at + entry.size()]) || Body[at + entry.size()] == '/' || Body[at + entry.size()] == '>'))
            Body.insert(at + entry.size(), "\n/" + twin.TwinName + ' ' + QByteArray::number(twin.Twin) + " 0 R");
    }
    return Body;
}

// The dictionary of a stream with its length Size written in it.
QByteArray JoinPdfStream(QByteArray Head, qsizetype Size)
{
    static const QRegularExpression lengthEntry(QStringLiteral("/Length\\s+\\d+(\\s+\\d+\\s+R)?"));
    Head = QString::fromLatin1(Head).replace(lengthEntry, QStringLiteral("/Length ") + QString::number(Size)).toLatin1();
    // "N 0 obj" goes: the writer puts its own.
    const qsizetype obj = Head.indexOf("obj");
    return Head.mid(obj < 0 ? 0 : obj + 3).trimmed();
}

// The object holds a stream (its dictionary is followed by "stream" … "endstream").
bool PdfHasStream(const QByteArray& Object)
{
    QByteArrayView end = QByteArrayView(Object).trimmed();
    if (!end.endsWith("endobj"))
        return false;
    end.chop(6);
    return end.trimmed().endsWith("endstream");
}

// What stands between "N 0 obj" and "endobj".
QByteArray PdfObjectBody(const QByteArray& Object)
{
    const qsizetype obj = Object.indexOf("obj");
    QByteArrayView body = QByteArrayView(Object).sliced(std::min(obj + 3, Object.size())).trimmed();
    if (body.endsWith("endobj"))
        body.chop(6);
    return body.trimmed().toByteArray();
}

// The numbers of the objects Text refers to ("12 0 R").
template <typename TF> void ForEachPdfReference(const QByteArray& Text, TF&& Each)
{
    const char* s = Text.constData();
    const qsizetype n = Text.size();
    for (qsizetype i = Text.indexOf(" 0 R"); i > 0; i = Text.indexOf(" 0 R", i + 4)) {
        if (i + 4 < n && !PdfFileWhite(s[i + 4]) && s[i + 4] != '/' && s[i + 4] != ']' && s[i + 4] != '>')
            continue;
        qsizetype b = i;
        while (b > 0 && s[b - 1] >= '0' && s[b - 1] <= '9' && i - b < 10)
            --b;
        if (b < i && (b == 0 || PdfFileWhite(s[b - 1]) || s[b - 1] == '[' || s[b - 1] == '/' || s[b - 1] == '<'))
            Each(int64_t(QByteArray(s + b, i - b).toLongLong()));
    }
}

// Which objects the new file can do without: the empty annotation array of each page, resource
// dictionaries equal to one written before (the pages then share that one) and the lengths of the streams
// that get their lengths written in them. An object goes only where nothing else refers to it.
class TPdfObjectRoles {
public:
    explicit TPdfObjectRoles(size_t Count) : FFlags(Count, 0) {}

    // The cross-reference table names the object as in use.
    void InUse(int32_t Number) { FFlags[size_t(Number)] |= InUseFlag; }
    // The first time the object is met in the file; false when the table does not name it or it came before.
    bool FirstMet(int32_t Number)
    {
        if (Number < 0 || size_t(Number) >= FFlags.size() || (FFlags[size_t(Number)] & (InUseFlag | MetFlag)) != InUseFlag)
            return false;
        FFlags[size_t(Number)] |= MetFlag;
        return true;
    }

    void Learn(int32_t Number, const QByteArray& Object)
    {
        const QByteArray head = PdfObjectHead(Object);
        ForEachPdfReference(head, [this](int64_t N) {
            if (N >= 0 && size_t(N) < FFlags.size() && References(N) < 2)
                ++FFlags[size_t(N)];
        });
        const qsizetype page = head.indexOf("/Type /Page");
        if (page >= 0 && page + 11 < head.size() && head[page + 11] != 's') {
            const int64_t annots = PdfIntegerAfter(head, "/Annots");
            const int64_t resources = PdfIntegerAfter(head, "/Resources");
            const int64_t contents = PdfIntegerAfter(head, "/Contents");
            if (annots > 0 && size_t(annots) < FFlags.size())
                SetRole(annots, PageAnnots);
            if (resources > 0 && size_t(resources) < FFlags.size())
                SetRole(resources, PageResources);
            if (contents > 0 && size_t(contents) < FFlags.size())
                FFlags[size_t(contents)] |= ContentsFlag;
        }
        const uint8_t role = size_t(Number) < FFlags.size() ? Role(Number) : 0;
        if (role == PageAnnots && PdfObjectBody(Object).simplified().replace(' ', "") == "[]") {
            SetRole(Number, EmptyAnnots);
        } else if (role == PageResources && !PdfHasStream(Object)) {
            const QByteArray digest = QCryptographicHash::hash(PdfObjectBody(Object), QCryptographicHash::Sha1);
            const int32_t first = *FFirstResources.insert(digest, FFirstResources.value(digest, Number));
            if (first != Number)
                FShared.push_back({Number, first});
        }
    }

    // Learning is over: the shared resources are looked up from now on.
    void Learned()
    {
        std::sort(FShared.begin(), FShared.end());
    }

    bool Dropped(int32_t Number) const
    {
        const size_t n = size_t(Number);
        if (n >= FFlags.size() || References(Number) != 1)
            return false;
        const uint8_t role = Role(Number);
        return role == EmptyAnnots || role == UnusedLength || (role == PageResources && Shared(Number) != Number);
    }

    // A page's content stream.
    bool Contents(int32_t Number) const
    {
        return Number >= 0 && size_t(Number) < FFlags.size() && (FFlags[size_t(Number)] & ContentsFlag);
    }

    // The stream whose length object this was has its length in its dictionary now.
    void LengthNoLongerUsed(int32_t Number)
    {
        if (Number > 0 && size_t(Number) < FFlags.size() && Role(Number) == 0)
            SetRole(Number, UnusedLength);
    }

    // A page's object refers to the shared resources and to no dropped annotation array.
    QByteArray Edited(int32_t Number, QByteArray Body) const
    {
        const int64_t annots = PdfIntegerAfter(Body, "/Annots");
        if (annots > 0 && Dropped(int32_t(annots)))
            Body.replace("/Annots " + QByteArray::number(annots) + " 0 R", "");
        qsizetype end = 0;
        const int64_t resources = PdfIntegerAfter(Body, "/Resources", &end);
        if (resources > 0 && Dropped(int32_t(resources))) {
            const QByteArray old = QByteArray::number(resources);
            const qsizetype at = end - old.size();
            Body.replace(at, old.size(), QByteArray::number(Shared(int32_t(resources))));
        }
        return Body;
    }

private:
    // One byte an object: how often it is referred to (0, 1 or 2 for "more than one"), its role, whether it
    // is a page's content stream, whether the table names it and whether the file pass has met it. Only
    // resources equal to earlier ones take more: their number and the first one's, 8 bytes a page.
    enum : uint8_t { PageAnnots = 1, EmptyAnnots, PageResources, UnusedLength };
    enum : uint8_t { ReferenceBits = 0x03, RoleShift = 2, RoleBits = 0x1C, ContentsFlag = 0x20, InUseFlag = 0x40, MetFlag = 0x80 };

    uint8_t References(int64_t Number) const { return FFlags[size_t(Number)] & ReferenceBits; }
    uint8_t Role(int64_t Number) const { return uint8_t((FFlags[size_t(Number)] & RoleBits) >> RoleShift); }
    void SetRole(int64_t Number, uint8_t Role)
    {
        uint8_t& flags = FFlags[size_t(Number)];
        flags = uint8_t((flags & ~RoleBits) | (Role << RoleShift));
    }
    // The first resources equal to these; the number itself when these came first.
    int32_t Shared(int32_t Number) const
    {
        const auto it = std::lower_bound(FShared.begin(), FShared.end(), std::pair<int32_t, int32_t>(Number, 0));
        return it != FShared.end() && it->first == Number ? it->second : Number;
    }

    std::vector<uint8_t> FFlags;
    // Resources -> the first equal resources, by number; in blocks, as it grows by a page at a time.
    std::deque<std::pair<int32_t, int32_t>> FShared;
    QHash<QByteArray, int32_t> FFirstResources;      // digest -> the first resources of that content
};

// Where the objects lie, in the file's order: the gaps from one object's start to the next in 2 bytes each (a
// larger gap in a list of its own), walked from the first object to the last.
class TPdfObjectPlaces {
public:
    // Offsets: the objects' offsets in ascending order; End: where the last object ends.
    TPdfObjectPlaces(const std::vector<uint32_t>& Offsets, qint64 End) : FEnd(End)
    {
        FSteps.reserve(Offsets.size());
        uint32_t last = 0;
        for (const uint32_t offset : Offsets) {
            const uint32_t step = offset - last;
            FSteps.push_back(uint16_t(std::min<uint32_t>(step, Escape)));
            if (step >= Escape)
                FLarge.push_back(step);
            last = offset;
        }
    }

    void Clear()
    {
        std::vector<uint16_t>().swap(FSteps);
        std::vector<uint32_t>().swap(FLarge);
    }

    // One object after the other: where the one it stands at starts and ends.
    class TWalk {
    public:
        explicit TWalk(const TPdfObjectPlaces& Places) : FPlaces(Places)
        {
            if (AtEnd())
                return;
            FStart = Step(0);
            FEnd = FPlaces.FSteps.size() > 1 ? FStart + Step(1) : FPlaces.FEnd;
        }
        bool AtEnd() const { return FIndex >= FPlaces.FSteps.size(); }
        qint64 Start() const { return FStart; }
        qint64 End() const { return FEnd; }
        void Next()
        {
            ++FIndex;
            FStart = FEnd;
            FEnd = FIndex + 1 < FPlaces.FSteps.size() ? FStart + Step(FIndex + 1) : FPlaces.FEnd;
        }

    private:
        qint64 Step(size_t Index)
        {
            const uint16_t step = FPlaces.FSteps[Index];
            return step < Escape ? step : FPlaces.FLarge[FLarge++];
        }

        const TPdfObjectPlaces& FPlaces;
        size_t FIndex = 0;
        size_t FLarge = 0;
        qint64 FStart = 0;
        qint64 FEnd = 0;
    };

private:
    static constexpr uint16_t Escape = 0xFFFF;
    std::vector<uint16_t> FSteps;
    std::vector<uint32_t> FLarge;
    qint64 FEnd;
};

// The fields of the new cross-reference entries (offsets and object stream numbers), 4 bytes an object in
// blocks (of 4,096 unless told): the objects come nearly in the order of their numbers, so that a few blocks
// stay in memory and the others wait in a temporary file (or in memory, should the file fail).
class TPdfEntryFields {
public:
    explicit TPdfEntryFields(const TPdfCompactionBlocks& Blocks)
        : BlockSize(size_t(std::max<int32_t>(Blocks.Entries, 1))), Resident(std::max(Blocks.Resident, 1))
    {
    }

    void Set(size_t Number, uint32_t Value)
    {
        if (uint32_t* block = Block(Number / BlockSize))
            block[Number % BlockSize] = Value;
    }
    uint32_t Get(size_t Number)
    {
        const uint32_t* block = Block(Number / BlockSize);
        return block ? block[Number % BlockSize] : 0;
    }
    // A block could not be read back.
    bool Failed() const { return FFailed; }

private:
    const size_t BlockSize;
    const int Resident;
    struct TBlock {
        std::unique_ptr<uint32_t[]> Values;
        uint64_t LastUse = 0;
        bool Spilled = false;
    };

    uint32_t* Block(size_t Index)
    {
        if (Index >= FBlocks.size())
            FBlocks.resize(Index + 1);
        if (!FBlocks[Index].Values) {
            SpillOne();
            TBlock& block = FBlocks[Index];
            block.Values = std::make_unique<uint32_t[]>(BlockSize);
            ++FResident;
            if (block.Spilled) {
                const qint64 bytes = qint64(BlockSize * sizeof(uint32_t));
                if (!FFile.seek(qint64(Index) * bytes) ||
                    FFile.read(reinterpret_cast<char*>(block.Values.get()), bytes) != bytes)
                    FFailed = true;
            }
        }
        FBlocks[Index].LastUse = ++FClock;
        return FBlocks[Index].Values.get();
    }

    // Makes room for one more block: the one used longest ago goes to the file.
    void SpillOne()
    {
        if (FResident < Resident || FFailed || (!FFile.isOpen() && !FFile.open()))
            return;
        TBlock* oldest = nullptr;
        size_t index = 0;
        for (size_t i = 0; i < FBlocks.size(); ++i)
            if (FBlocks[i].Values && (!oldest || FBlocks[i].LastUse < oldest->LastUse)) {
                oldest = &FBlocks[i];
                index = i;
            }
        const qint64 bytes = qint64(BlockSize * sizeof(uint32_t));
        if (!oldest || !FFile.seek(qint64(index) * bytes) ||
            FFile.write(reinterpret_cast<const char*>(oldest->Values.get()), bytes) != bytes)
            return; // it stays in memory
        oldest->Values.reset();
        oldest->Spilled = true;
        --FResident;
    }

    std::vector<TBlock> FBlocks;
    QTemporaryFile FFile;
    uint64_t FClock = 0;
    int FResident = 0;
    bool FFailed = false;
};

// Writes the objects of the new file: streams where they come, every other object into an object stream
// of up to a few hundred, and at the end the cross-reference stream.
class TPdfObjectStreamWriter {
public:
    TPdfObjectStreamWriter(TFileWriter& Out, int32_t Count, const TPdfCompactionBlocks& Blocks)
        : FOut(Out), FKinds(size_t(Count), Free), FFields(Blocks)
    {
        // Room for the object streams, of up to 200 objects each, and the cross-reference stream.
        FKinds.reserve(size_t(Count) + size_t(Count) / 64 + 16);
    }

    void Add(int32_t Number, const QByteArray& Body)
    {
        if (FPacked == 0)
            FPackNumber = NewNumber();
        FIndex += QByteArray::number(Number) + ' ' + QByteArray::number(FBodiesSize) + ' ';
        // Each body is kept as it came (a large one, as a page tree of many pages, is not copied) and
        // followed by a line break.
        FBodies.push_back(Body);
        FBodiesSize += Body.size() + 1;
        FKinds[size_t(Number)] = uint8_t(Packed + FPacked);
        FFields.Set(size_t(Number), uint32_t(FPackNumber));
        if (++FPacked == 200 || FBodiesSize > (1 << 16))
            Flush();
    }

    // An object as it is.
    void Write(int32_t Number, const QByteArray& Object)
    {
        Place(Number);
        FOut.WriteBytes(Object);
    }

    // A stream object of dictionary Head and data Data.
    void Write(int32_t Number, const QByteArray& Head, const QByteArray& Data)
    {
        Write(Number, Head, std::vector<QByteArray>{Data});
    }
    void Write(int32_t Number, const QByteArray& Head, const std::vector<QByteArray>& Data)
    {
        Place(Number);
        FOut.WriteBytes(QByteArray::number(Number) + " 0 obj\n" + Head + "stream\n");
        for (const QByteArray& piece : Data)
            FOut.WriteBytes(piece);
        FOut.WriteBytes("\nendstream\nendobj\n");
    }

    // The last object stream and the cross-reference stream; Trailer is the old trailer ("trailer << … >>").
    bool Finish(const QByteArray& Trailer)
    {
        Flush();
        const int32_t self = NewNumber();
        Place(self);
        // Entries of 1 + 4 + 2 bytes; free ones linked from entry 0, each to the next one.
        FKinds[0] = Free;
        size_t nextFree = 1;
        TPdfDeflater deflater;
        QByteArray rows;
        uint8_t previous[7] = {};
        for (size_t i = 0; i < FKinds.size(); ++i) {
            const uint8_t kind = FKinds[i];
            uint32_t field = 0;
            if (kind == Free) {
                while (nextFree < FKinds.size() && (nextFree <= i || FKinds[nextFree] != Free))
                    ++nextFree;
                field = nextFree < FKinds.size() ? uint32_t(nextFree) : 0;
            } else {
                field = FFields.Get(i);
            }
            const uint16_t index = kind >= Packed ? uint16_t(kind - Packed) : kind == Direct ? 0 : i == 0 ? 65535 : 1;
            const uint8_t type = kind >= Packed ? 2 : kind;
            const uint8_t row[7] = {type,           uint8_t(field >> 24), uint8_t(field >> 16), uint8_t(field >> 8),
                                    uint8_t(field), uint8_t(index >> 8),  uint8_t(index)};
            rows += char(2); // PNG "up": each byte less the one above it
            for (int k = 0; k < 7; ++k)
                rows += char(uint8_t(row[k] - previous[k]));
            std::copy_n(row, 7, previous);
            if (rows.size() >= 8 * 4096) {
                deflater.Add(rows);
                rows.clear();
            }
        }
        deflater.Add(rows);
        if (!deflater.Finish() || FFailed || FFields.Failed())
            return false;
        static const QRegularExpression sizeEntry(QStringLiteral("/Size\\s+\\d+"));
        QString rest = QString::fromLatin1(Trailer);
        const qsizetype open = rest.indexOf(QLatin1String("<<")), close = rest.lastIndexOf(QLatin1String(">>"));
        if (open < 0 || close < open)
            return false;
        rest = rest.mid(open + 2, close - open - 2).replace(sizeEntry, QString()).simplified();
        const QByteArray head = "<</Type/XRef/Size " + QByteArray::number(qsizetype(FKinds.size())) +
            "/W[1 4 2]/DecodeParms<</Columns 7/Predictor 12>>/Filter/FlateDecode/Length " +
            QByteArray::number(deflater.Size()) + ' ' + rest.toLatin1() + ">>";
        const qint64 at = FOut.pos();
        Write(self, head, deflater.Chunks());
        FOut.WriteBytes("startxref\n" + QByteArray::number(at) + "\n%%EOF\n");
        return true;
    }

private:
    // An entry's kind: free, written as it is at the offset in its field, or Packed + its place in the object
    // stream of its field (an object stream holds at most 200 objects).
    enum : uint8_t { Free = 0, Direct = 1, Packed = 2 };
    // Bodies of up to this many bytes are deflated gathered in one buffer; larger ones (a page tree
    // of many pages) piece by piece, without a copy.
    static constexpr qsizetype GatheredBodies = qsizetype(4) << 20;

    int32_t NewNumber()
    {
        FKinds.push_back(Free);
        return int32_t(FKinds.size() - 1);
    }

    void Place(int32_t Number)
    {
        const qint64 at = FOut.pos();
        FFailed = FFailed || at > qint64(std::numeric_limits<uint32_t>::max());
        FKinds[size_t(Number)] = Direct;
        FFields.Set(size_t(Number), uint32_t(at));
    }

    void Flush()
    {
        if (FPacked == 0)
            return;
        std::vector<QByteArray> chunks;
        qsizetype size = 0;
        bool deflated = false;
        if (FBodiesSize <= GatheredBodies) {
            // Gathered, the whole-buffer deflater takes them in a fraction of the piece-wise one's time
            // (a sheet of thousands of gradients packs some megabytes of function dictionaries).
            QByteArray gathered;
            gathered.reserve(FIndex.size() + FBodiesSize);
            gathered += FIndex;
            for (const QByteArray& body : FBodies) {
                gathered += body;
                gathered += '\n';
            }
            QByteArray packed = PdfDeflate(gathered);
            deflated = !packed.isEmpty();
            size = packed.size();
            chunks.push_back(std::move(packed));
        } else {
            TPdfDeflater deflater;
            deflater.Add(FIndex);
            for (const QByteArray& body : FBodies) {
                deflater.Add(body);
                deflater.Add("\n");
            }
            deflated = deflater.Finish();
            size = deflater.Size();
            chunks = deflater.Chunks();
        }
        // A failed deflater writes an empty stream, as the file is then left as it was.
        FFailed = FFailed || !deflated;
        Write(FPackNumber,
              "<</Type/ObjStm/N " + QByteArray::number(FPacked) + "/First " + QByteArray::number(FIndex.size()) +
                  "/Filter/FlateDecode/Length " + QByteArray::number(deflated ? size : 0) + ">>",
              deflated ? chunks : std::vector<QByteArray>());
        FIndex.clear();
        FBodies.clear();
        FBodiesSize = 0;
        FPacked = 0;
    }

    TFileWriter& FOut;
    std::vector<uint8_t> FKinds;
    TPdfEntryFields FFields;
    // The object stream being gathered.
    QByteArray FIndex;
    std::vector<QByteArray> FBodies;
    qsizetype FBodiesSize = 0;
    int32_t FPackNumber = 0;
    int FPacked = 0;
    bool FFailed = false; // an offset beyond 4 bytes or a stream that could not be deflated
};

// A page's content stream compacted; empty when the object is not of the expected form.
QByteArray CompactPdfContentStream(const TPdfStream& Stream, const TPdfContentFacts& Facts)
{
    if (!Stream.Head.contains("/Filter /FlateDecode") || Stream.Head.contains("/DecodeParms"))
        return {};
    thread_local QByteArray content; // kept from page to page, as the rewriter's tokens
    if (!PdfInflate(Stream.Data.constData(), Stream.Data.size(), content))
        return {};
    return PdfDeflate(CompactPdfContent(content, Facts));
}

// For a picture Qt wrote as a JPEG of its own: the JPEG file it came from, with the colour space of
// the file in the dictionary; empty when the picture came from no remembered file.
QByteArray SourcePdfJpeg(TPdfStream& Stream)
{
    if (!Stream.Head.contains("/Subtype /Image") || !Stream.Head.contains("/Filter /DCTDecode"))
        return {};
    const std::optional<QByteArray> source = PdfJpegSourceOf(Stream.Data);
    const std::optional<TJpegFrame> frame = source ? ReadJpegFrame(*source) : std::nullopt;
    if (!frame)
        return {};
    const bool grey = Stream.Head.contains("/ColorSpace /DeviceGray");
    if (grey && frame->Components != 1)
        return {}; // a job printed in grey keeps its grey picture
    if (!grey && frame->Components == 1)
        Stream.Head.replace("/ColorSpace /DeviceRGB", "/ColorSpace /DeviceGray");
    return *source;
}

} // namespace

bool CompactPdfFile(const QString& FileName, const TPdfCompactionBlocks& Blocks)
{
    TFileWriter out(FileName);
    if (!CompactPdfFile(FileName, out, Blocks))
        return false;
    out.Commit();
    return true;
}

bool CompactPdfFile(const QString& FileName, TFileWriter& Out, const TPdfCompactionBlocks& Blocks)
{
    QFile in(FileName);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const qint64 fileSize = in.size();
    // Offsets are kept in 4 bytes, as the new cross-reference stream has them.
    if (fileSize > qint64(std::numeric_limits<uint32_t>::max()))
        return false;
    // The cross-reference table, from the offset after "startxref" at the end.
    const qint64 tailSize = std::min<qint64>(fileSize, 1024);
    in.seek(fileSize - tailSize);
    const QByteArray tail = in.read(tailSize);
    const qsizetype startxref = tail.lastIndexOf("startxref");
    if (startxref < 0)
        return false;
    const int64_t xrefOffset = PdfIntegerAfter(tail.mid(startxref), "startxref");
    if (xrefOffset <= 0 || xrefOffset >= fileSize)
        return false;
    // "xref", "0 count", then count entries of 20 bytes: ten digits of offset, five of generation, n or f.
    in.seek(xrefOffset);
    const QByteArray xrefHead = in.read(std::min<qint64>(64, fileSize - xrefOffset));
    if (!xrefHead.startsWith("xref"))
        return false;
    const qsizetype at = xrefHead.indexOf('\n') + 1;
    const qsizetype sectionEnd = xrefHead.indexOf('\n', at);
    if (at <= 0 || sectionEnd < 0)
        return false;
    const QList<QByteArray> section = xrefHead.mid(at, sectionEnd - at).simplified().split(' ');
    if (section.size() != 2 || section[0] != "0")
        return false;
    const int32_t count = section[1].toInt();
    const qint64 tableStart = xrefOffset + sectionEnd + 1;
    if (count <= 0 || tableStart + qint64(count) * 20 > fileSize)
        return false;
    // The trailer follows the table.
    in.seek(tableStart + qint64(count) * 20);
    const QByteArray afterTable = in.read(fileSize - in.pos());
    const qsizetype trailer = afterTable.indexOf("trailer");
    const qsizetype trailerEnd = afterTable.indexOf("startxref", trailer);
    if (trailer < 0 || trailerEnd < 0 || afterTable.mid(trailer, trailerEnd - trailer).contains("/Encrypt"))
        return false;
    const QByteArray trailerText = afterTable.mid(trailer, trailerEnd - trailer);

    // The offsets of the objects in use, read a few thousand entries at a time and put in the file's order;
    // each object's number is read from its start.
    TPdfObjectRoles roles{size_t(count)};
    std::vector<uint32_t> offsets;
    offsets.reserve(size_t(count));
    in.seek(tableStart);
    for (int32_t first = 0; first < count;) {
        const int32_t entries = std::min(count - first, std::max<int32_t>(Blocks.Entries, 1));
        const QByteArray table = in.read(qint64(entries) * 20);
        if (table.size() != qsizetype(entries) * 20)
            return false;
        for (int32_t k = 0; k < entries; ++k) {
            const char* entry = table.constData() + qsizetype(k) * 20;
            if (entry[10] != ' ' || entry[16] != ' ' || (entry[17] != 'n' && entry[17] != 'f'))
                return false;
            if (entry[17] == 'n') {
                if (QByteArrayView(entry + 11, 5) != "00000")
                    return false; // objects of later generations stay out of object streams
                qint64 offset = 0;
                const auto [end, error] = std::from_chars(entry, entry + 10, offset);
                if (error != std::errc() || end != entry + 10 || offset <= 0 || offset >= xrefOffset)
                    return false;
                offsets.push_back(uint32_t(offset));
                roles.InUse(first + k);
            }
        }
        first += entries;
    }
    if (offsets.empty())
        return false;
    std::sort(offsets.begin(), offsets.end());
    const qint64 firstOffset = offsets[0];
    TPdfObjectPlaces places(offsets, xrefOffset);
    std::vector<uint32_t>().swap(offsets);

    // First pass: the pages' content streams, the widths of the fonts, what refers to what.
    TPdfFileFacts facts;
    in.seek(firstOffset);
    for (TPdfObjectPlaces::TWalk walk(places); !walk.AtEnd(); walk.Next()) {
        // Of a stream only its dictionary counts here, but for a font's file.
        const qint64 size = walk.End() - walk.Start();
        QByteArray object = in.read(std::min<qint64>(size, 2048));
        if (size > object.size()) {
            const qsizetype stream = object.indexOf("stream");
            if (stream < 0 || object.left(stream).contains("/Length1") || object.mid(stream, 40).contains("/CIDInit"))
                object += in.read(size - object.size());
            else if (!in.seek(walk.End()))
                return false;
        }
        const int32_t number = PdfObjectNumber(object);
        if (!roles.FirstMet(number))
            return false;
        LearnPdfObject(number, object, facts);
        roles.Learn(number, object);
    }
    roles.Learned();
    TPdfContentFacts contentFacts = PdfContentFactsOf(facts);
    const std::vector<TPdfOneByteFont> twins = PdfOneByteFonts(facts, contentFacts, count);
    const int32_t added = twins.empty() ? 0 : int32_t(twins.size()) * 2 + 1;

    // Second pass: the objects in their order, the contents rewritten, every object without stream
    // gathered into compressed object streams, the cross-reference table a compressed stream at the end.
    in.seek(0);
    QByteArray header = in.read(firstOffset);
    if (header.startsWith("%PDF-1.") && header.size() > 8 && header[7] >= '0' && header[7] < '5')
        header[7] = '5';
    Out.WriteBytes(header);
    TPdfObjectStreamWriter packer(Out, count + added, Blocks);
    for (TPdfObjectPlaces::TWalk walk(places); !walk.AtEnd(); walk.Next()) {
        QByteArray object = in.read(walk.End() - walk.Start());
        const int32_t number = PdfObjectNumber(object);
        if (number < 0)
            return false;
        if (roles.Dropped(number))
            continue;
        TPdfStream stream;
        if (!PdfHasStream(object)) {
            const QByteArray body = PdfObjectBody(object);
            // A stream's length stays where a reader looks first: outside the object streams.
            if (!body.isEmpty() && std::all_of(body.begin(), body.end(), [](char C) { return C >= '0' && C <= '9'; })) {
                packer.Write(number, object);
                continue;
            }
            object = QByteArray(); // a page tree of many pages is long: one copy of it at a time
            packer.Add(number, WithPdfTwinFonts(roles.Edited(number, body), twins));
            continue;
        }
        if (!SplitPdfStream(object, stream))
            return false;
        const bool contents = roles.Contents(number);
        QByteArray data;
        if (contents || stream.Head.contains("/DCTDecode"))
            data = contents ? CompactPdfContentStream(stream, contentFacts) : SourcePdfJpeg(stream);
        if (data.isEmpty()) {
            packer.Write(number, object);
            continue;
        }
        if (contents && stream.LengthObject > 0)
            roles.LengthNoLongerUsed(stream.LengthObject);
        packer.Write(number, contents ? "<</Length " + QByteArray::number(data.size()) + "/Filter/FlateDecode>>"
                                      : JoinPdfStream(stream.Head, data.size()),
                     data);
    }
    // What the passes needed goes before the new table is written.
    places.Clear();
    roles = TPdfObjectRoles(0);
    if (!twins.empty()) {
        // One encoding for all twins: each code of one byte is the glyph of that number.
        const QByteArray encoding =
            "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
            "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def\n"
            "/CMapName /OneByteIdentity def\n/CMapType 1 def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n"
            "1 begincidrange\n<00> <FF> 0\nendcidrange\nendcmap\n"
            "CMapName currentdict /CMap defineresource pop\nend\nend";
        const QByteArray packed = PdfDeflate(encoding);
        packer.Write(count,
                     "<</Type/CMap/CMapName/OneByteIdentity/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>"
                     "/Filter/FlateDecode/Length " + QByteArray::number(packed.size()) + ">>",
                     packed);
        for (const TPdfOneByteFont& twin : twins) {
            const QByteArray map = PdfDeflate(twin.UnicodeMap);
            packer.Write(twin.Unicode, "<</Filter/FlateDecode/Length " + QByteArray::number(map.size()) + ">>", map);
            packer.Add(twin.Twin, "<</Type/Font/Subtype/Type0/BaseFont " + twin.BaseFont + "/Encoding " +
                                      QByteArray::number(count) + " 0 R/DescendantFonts[" +
                                      QByteArray::number(twin.Descendant) + " 0 R]/ToUnicode " +
                                      QByteArray::number(twin.Unicode) + " 0 R>>");
        }
    }
    if (!packer.Finish(trailerText) || in.error() != QFileDevice::NoError)
        return false;
    in.close();
    return true;
}

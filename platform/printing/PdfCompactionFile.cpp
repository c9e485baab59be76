// Compaction of Qt's PDF files, part 2: the file pass that reads the objects in their order, rewrites the
// page contents and the pictures that came as JPEG files, and writes a new cross-reference table.
#include "platform/printing/PdfCompaction.h"

#include "platform/gdiplus/PdfJpegSources.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

bool PdfFileWhite(char C) { return C == ' ' || C == '\n' || C == '\r' || C == '\t' || C == '\f' || C == '\0'; }

} // namespace

// ---------------------------------------------------------------- the file

namespace {

struct TPdfObjectEntry {
    qint64 Offset;
    int32_t Number;
};

// The integer after Key in Text (as in "/Length 9 0 R"), or -1.
int64_t PdfIntegerAfter(const QByteArray& Text, const char* Key, qsizetype* End = nullptr)
{
    const qsizetype at = Text.indexOf(Key);
    if (at < 0)
        return -1;
    qsizetype i = at + qsizetype(qstrlen(Key));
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

bool PdfInflate(const char* Data, qsizetype Size, QByteArray& Out)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data));
    z.avail_in = uInt(Size);
    if (Out.size() < std::max<qsizetype>(Size * 8, 4096))
        Out.resize(std::max<qsizetype>(Size * 8, 4096));
    int result = Z_OK;
    qsizetype written = 0;
    while (result == Z_OK) {
        if (written == Out.size())
            Out.resize(Out.size() * 2);
        z.next_out = reinterpret_cast<Bytef*>(Out.data() + written);
        z.avail_out = uInt(Out.size() - written);
        result = inflate(&z, Z_NO_FLUSH);
        written = Out.size() - qsizetype(z.avail_out);
    }
    inflateEnd(&z);
    Out.resize(written);
    return result == Z_STREAM_END;
}

QByteArray PdfDeflate(const QByteArray& Data)
{
    uLongf size = compressBound(uLong(Data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(Data.constData()),
                  uLong(Data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}

// What the first pass learns of the file.
struct TPdfFileFacts {
    QSet<int32_t> Contents;                 // page content streams
    QHash<QByteArray, int32_t> FontNames;   // resource name -> font object
    QSet<QByteArray> AmbiguousNames;        // names given to different fonts
    QHash<int32_t, int32_t> Descendants;    // composite font -> its CID font
    QHash<int32_t, TPdfGlyphWidths> Widths; // CID font -> widths
};

void LearnPdfObject(int32_t Number, const QByteArray& Object, TPdfFileFacts& Facts)
{
    const QByteArray head = PdfObjectHead(Object);
    const qsizetype page = head.indexOf("/Type /Page");
    if (page >= 0 && page + 11 < head.size() && head[page + 11] != 's') {
        const int64_t contents = PdfIntegerAfter(head, "/Contents");
        if (contents > 0)
            Facts.Contents.insert(int32_t(contents));
    }
    const qsizetype fonts = head.indexOf("/Font <<");
    if (fonts >= 0) {
        const qsizetype close = head.indexOf(">>", fonts);
        const QList<QByteArray> words = head.mid(fonts + 8, close < 0 ? -1 : close - fonts - 8).simplified().split(' ');
        for (qsizetype i = 0; i + 3 < words.size() + 0; i += 4) {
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
}

TPdfFontWidths PdfFontsOf(const TPdfFileFacts& Facts)
{
    TPdfFontWidths fonts;
    for (auto it = Facts.FontNames.cbegin(); it != Facts.FontNames.cend(); ++it) {
        if (Facts.AmbiguousNames.contains(it.key()))
            continue;
        const auto descendant = Facts.Descendants.constFind(it.value());
        if (descendant == Facts.Descendants.cend())
            continue;
        const auto widths = Facts.Widths.constFind(*descendant);
        if (widths != Facts.Widths.cend())
            fonts.insert(it.key(), *widths);
    }
    return fonts;
}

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

// The object again with Data as its stream; the length goes into LengthObject when that is written
// after this object, else into the dictionary.
QByteArray JoinPdfStream(QByteArray Head, const QByteArray& Data, bool LengthObjectLater, int32_t LengthObject)
{
    static const QRegularExpression lengthEntry(QStringLiteral("/Length\\s+\\d+(\\s+0\\s+R)?"));
    const QByteArray length = LengthObjectLater && LengthObject >= 0 ? QByteArray::number(LengthObject) + " 0 R"
                                                                      : QByteArray::number(Data.size());
    Head = QString::fromLatin1(Head).replace(lengthEntry, QStringLiteral("/Length ") + QString::fromLatin1(length)).toLatin1();
    return Head + "stream\n" + Data + "\nendstream\nendobj\n";
}

// A page's content stream compacted; empty when the object is not of the expected form.
QByteArray CompactPdfContentStream(const TPdfStream& Stream, const TPdfFontWidths& Fonts)
{
    if (!Stream.Head.contains("/Filter /FlateDecode") || Stream.Head.contains("/DecodeParms"))
        return {};
    thread_local QByteArray content; // kept from page to page, as the rewriter's tokens
    if (!PdfInflate(Stream.Data.constData(), Stream.Data.size(), content))
        return {};
    return PdfDeflate(CompactPdfContent(content, Fonts));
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

bool CompactPdfFile(const QString& FileName)
{
    QFile in(FileName);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const qint64 fileSize = in.size();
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
    in.seek(xrefOffset);
    const QByteArray xref = in.read(fileSize - xrefOffset);
    if (!xref.startsWith("xref"))
        return false;
    const qsizetype trailer = xref.indexOf("trailer");
    const qsizetype trailerEnd = xref.indexOf("startxref", trailer);
    if (trailer < 0 || trailerEnd < 0)
        return false;
    // "xref", "0 count", then count entries of 20 bytes: ten digits of offset, five of generation, n or f.
    qsizetype at = xref.indexOf('\n') + 1;
    const qsizetype sectionEnd = xref.indexOf('\n', at);
    if (at <= 0 || sectionEnd < 0)
        return false;
    const QList<QByteArray> section = xref.mid(at, sectionEnd - at).simplified().split(' ');
    if (section.size() != 2 || section[0] != "0")
        return false;
    const int32_t count = section[1].toInt();
    at = sectionEnd + 1;
    if (count <= 0 || at + qsizetype(count) * 20 > trailer)
        return false;
    const char* const table = xref.constData() + at;
    std::vector<TPdfObjectEntry> objects;
    objects.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const char* entry = table + qsizetype(i) * 20;
        if (entry[10] != ' ' || entry[16] != ' ' || (entry[17] != 'n' && entry[17] != 'f'))
            return false;
        if (entry[17] == 'n') {
            qint64 offset = 0;
            const auto [end, error] = std::from_chars(entry, entry + 10, offset);
            if (error != std::errc() || end != entry + 10 || offset <= 0 || offset >= xrefOffset)
                return false;
            objects.push_back({offset, i});
        }
    }
    if (objects.empty())
        return false;
    std::sort(objects.begin(), objects.end(),
              [](const TPdfObjectEntry& A, const TPdfObjectEntry& B) { return A.Offset < B.Offset; });
    const auto objectEnd = [&objects, xrefOffset](size_t I) {
        return I + 1 < objects.size() ? objects[I + 1].Offset : xrefOffset;
    };

    // First pass: the pages' content streams and the widths of the fonts.
    TPdfFileFacts facts;
    in.seek(objects[0].Offset);
    for (size_t i = 0; i < objects.size(); ++i) {
        const QByteArray object = in.read(objectEnd(i) - objects[i].Offset);
        if (!object.startsWith(QByteArray::number(objects[i].Number) + " 0 obj"))
            return false;
        LearnPdfObject(objects[i].Number, object, facts);
    }
    const TPdfFontWidths fonts = PdfFontsOf(facts);
    std::vector<qint64> offsetOf(size_t(count), 0);
    for (const TPdfObjectEntry& o : objects)
        offsetOf[size_t(o.Number)] = o.Offset;

    // Second pass: the objects in their order, the contents rewritten.
    QSaveFile out(FileName);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    in.seek(0);
    out.write(in.read(objects[0].Offset));
    std::vector<qint64> newOffsets(size_t(count), 0);
    QHash<int32_t, qint64> lengths; // length objects still to write -> their new value
    for (size_t i = 0; i < objects.size(); ++i) {
        const int32_t number = objects[i].Number;
        const QByteArray object = in.read(objectEnd(i) - objects[i].Offset);
        newOffsets[size_t(number)] = out.pos();
        TPdfStream stream;
        const bool contents = facts.Contents.contains(number);
        if ((contents || object.contains("/DCTDecode")) && SplitPdfStream(object, stream)) {
            const QByteArray data = contents ? CompactPdfContentStream(stream, fonts) : SourcePdfJpeg(stream);
            if (!data.isEmpty()) {
                const bool later = stream.LengthObject > 0 && stream.LengthObject < count &&
                    offsetOf[size_t(stream.LengthObject)] > objects[i].Offset;
                if (later)
                    lengths.insert(stream.LengthObject, data.size());
                out.write(JoinPdfStream(stream.Head, data, later, stream.LengthObject));
                continue;
            }
        }
        const auto length = lengths.constFind(number);
        if (length != lengths.cend()) {
            out.write(QByteArray::number(number) + " 0 obj\n" + QByteArray::number(*length) + "\nendobj\n");
            continue;
        }
        out.write(object);
    }
    const qint64 newXref = out.pos();
    QByteArray newTable = "xref\n0 " + QByteArray::number(count) + '\n';
    out.write(newTable);
    for (int32_t i = 0; i < count; ++i) {
        const char* entry = table + qsizetype(i) * 20;
        newTable = entry[17] == 'f' ? QByteArray(entry, 18)
                                    : QByteArray::number(newOffsets[size_t(i)]).rightJustified(10, '0') +
                QByteArray(entry + 10, 8);
        newTable += " \n";
        out.write(newTable);
    }
    out.write(xref.mid(trailer, trailerEnd - trailer));
    out.write("startxref\n" + QByteArray::number(newXref) + "\n%%EOF\n");
    if (in.error() != QFileDevice::NoError)
        return false;
    in.close();
    return out.commit();
}

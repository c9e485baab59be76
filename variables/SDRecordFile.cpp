// Streaming index of the records of a mail-merge text file.
#include "variables/SDRecordFile.h"

#include "platform/rtl/CodePage1252.h"
#include "platform/rtl/RegularFile.h"

#include <QLocale>

#include <algorithm>
#include <cstring>
#include <limits>

// Scan gives up with an error when these limits are passed. Record and NextStart use
// MaxRecordBytes as well, so changing it while a file is open also changes how its records are
// read.
int64_t TSDRecordFile::MaxRecordBytes = 4 * 1024 * 1024;
int64_t TSDRecordFile::MaxRecords = 50 * 1000 * 1000;

namespace {

// An even size, so that full reads do not cut a two-byte unit in half.
constexpr int64_t kChunk = 1 << 20;
constexpr int64_t kWindow = 256 * 1024;

// Puts two-byte units together by shifting, which works for either byte order of the machine and
// for odd addresses.
template <class Unit>
Unit UnitAt(const char* P, bool BigEndian)
{
    if constexpr (sizeof(Unit) == 1) {
        return static_cast<Unit>(*P);
    } else {
        const auto b0 = static_cast<uint8_t>(P[0]);
        const auto b1 = static_cast<uint8_t>(P[1]);
        return static_cast<Unit>(BigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
    }
}

} // namespace

// ---- UTF-8 tally ----

void TUtf8Tally::Feed(const char* Bytes, int64_t Length)
{
    int64_t i = 0;
    while (i < Length) {
        // Runs of ASCII outside a sequence are skipped eight bytes at a time.
        if (FNeed == 0) {
            while (i + 8 <= Length) {
                uint64_t word;
                // Copied rather than cast, since the position need not be aligned. The mask tests
                // the top bit of all eight bytes at once.
                std::memcpy(&word, Bytes + i, 8);
                if (word & 0x8080808080808080ull)
                    break;
                i += 8;
            }
            while (i < Length && uint8_t(Bytes[i]) < 0x80)
                ++i;
            if (i == Length)
                break;
        }
        Step(uint8_t(Bytes[i++]));
    }
}

// FNeed is the number of continuation bytes the lead asks for, and FPendingLength counts the bytes
// seen, lead included. For E2 82 AC, FNeed is 2 and FCode grows from 2 over 0x82 to 0x20AC; the
// third byte makes the length 3, which ends the sequence and counts one valid character.
void TUtf8Tally::Step(uint8_t C)
{
    if (FNeed > 0) {
        if ((C & 0xC0) == 0x80) {
            FCode = FCode << 6 | (C & 0x3F);
            if (++FPendingLength <= FNeed)
                return;
            // Refuses overlong forms, surrogates and values above 0x10FFFF; E0 80 80, for example,
            // yields 0 and adds 3 to FInvalid. Two-byte forms need no check because leads below C2
            // are turned away further down.
            const bool ok = FNeed == 1 || (FNeed == 2 && FCode >= 0x800 && (FCode < 0xD800 || FCode > 0xDFFF)) ||
                (FNeed == 3 && FCode >= 0x10000 && FCode <= 0x10FFFF);
            if (ok)
                ++FValid;
            else
                FInvalid += FPendingLength;
            FNeed = 0;
            FPendingLength = 0;
            return;
        }
        // The sequence broke off; this byte starts afresh.
        FInvalid += FPendingLength;
        FNeed = 0;
        FPendingLength = 0;
    }
    if (C < 0x80)
        return;
    if (C >= 0xC2 && C <= 0xDF) {
        FNeed = 1;
        FCode = C & 0x1F;
    } else if (C >= 0xE0 && C <= 0xEF) {
        FNeed = 2;
        FCode = C & 0x0F;
    } else if (C >= 0xF0 && C <= 0xF4) {
        FNeed = 3;
        FCode = C & 0x07;
    } else {
        // A continuation byte without a lead, or a byte that cannot start a sequence, counts
        // alone.
        ++FInvalid;
        return;
    }
    FPendingLength = 1;
}

// ---- the record file ----

bool TSDRecordFile::HasUtf8Bom(const QString& FileName)
{
    QFile file;
    TRegularFile checked;
    if (!OpenRegularFile(file, FileName, std::numeric_limits<int64_t>::max(), checked))
        return false;
    // A file shorter than three bytes gives a shorter array and so compares unequal.
    const QByteArray head = file.read(3);
    return head == QByteArray("\xEF\xBB\xBF");
}

TSDRecordFile::TEncoding TSDRecordFile::BomEncoding(QByteArrayView Bytes, int& BomLength)
{
    // Reads past the end give 0, so short input needs no separate check before the comparisons.
    auto at = [&](qsizetype i) { return i < Bytes.size() ? uint8_t(Bytes[i]) : 0; };
    BomLength = 0;
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF && Bytes.size() >= 3) {
        BomLength = 3;
        return encUtf8;
    }
    if (Bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) {
        BomLength = 2;
        return encUtf16LE;
    }
    if (Bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) {
        BomLength = 2;
        return encUtf16BE;
    }
    // Without a mark this is only a first assumption for byte files: Scan may change it to encUtf8
    // after it has seen all the bytes.
    return encAnsi;
}

void TSDRecordFile::Close()
{
    FFile.close();
    FCount = 0;
    FIndex.clear();
    FIndex.shrink_to_fit();
    FEnd = 0;
    // The values of -1 mark the cursor and the window as empty. Otherwise the next file could be
    // answered with positions or bytes of the previous one.
    FCursor = -1;
    FWindow.clear();
    FWindowPos = -1;
}

bool TSDRecordFile::Open(const QString& FileName, QChar Separator, QChar Quote, bool SkipFirst, QString& Error,
                         bool& NotFound)
{
    // Drops the former file first, so a failed Open leaves no records behind. FCancelled is reset
    // here and not in Close, so it can still be read after a cancelled scan has closed the file.
    Close();
    NotFound = false;
    FCancelled = false;
    FFileName = FileName;
    // Through the one reader: a FIFO or a device named as the data source is refused at once. Its size
    // is not bounded here; the record limits bound the work.
    TRegularFile checked;
    if (FileName.isEmpty() || !OpenRegularFile(FFile, FileName, std::numeric_limits<int64_t>::max(), checked)) {
        // Tells a file that cannot be found or read from one that is there but is not a regular
        // file.
        NotFound = checked.Status != TRegularFileStatus::NotRegular;
        Error = NotFound
            ? QStringLiteral("Die Datenquelle \"%1\" wurde nicht gefunden oder kann nicht gelesen werden.").arg(FileName)
            : RegularFileProblem(FileName, checked, std::numeric_limits<int64_t>::max());
        return false;
    }
    const QByteArray head = FFile.read(3);
    int bomLength = 0;
    FEncoding = BomEncoding(head, bomLength);
    // Scan seeks to this place itself, so the three bytes already read do not matter.
    FDataStart = bomLength;
    const bool ok = FEncoding == encUtf16LE || FEncoding == encUtf16BE
        ? Scan<char16_t>(Separator, Quote, SkipFirst, Error)
        : Scan<uint8_t>(Separator, Quote, SkipFirst, Error);
    if (!ok) {
        Close();
        return false;
    }
    return true;
}

template <class Unit>
bool TSDRecordFile::Scan(QChar Separator, QChar Quote, bool SkipFirst, QString& Error)
{
    constexpr int64_t unitSize = sizeof(Unit);
    const bool bigEndian = FEncoding == encUtf16BE;
    // In a byte file a separator or quote beyond one byte cannot occur as such; compare as code page bytes.
    auto asUnit = [](QChar c) -> Unit {
        if constexpr (sizeof(Unit) == 1) {
            const QByteArray b = StringToAnsi(QString(c));
            return b.isEmpty() ? Unit(0) : static_cast<Unit>(b[0]);
        } else {
            return static_cast<Unit>(c.unicode());
        }
    };
    TSDRecordSplit<Unit> split;
    split.Separator = asUnit(Separator);
    split.Quote = Quote.isNull() ? Unit(0) : asUnit(Quote);
    // Kept for NextStart, which has to split in exactly the same way to find the same record
    // borders again.
    FSeparatorUnit = split.Separator;
    FQuoteUnit = split.Quote;
    // Without a byte-order mark the bytes tell whether the file is UTF-8.
    const bool tally = sizeof(Unit) == 1 && FEncoding == encAnsi;
    TUtf8Tally utf8;

    const int64_t fileSize = FFile.size();
    FCount = 0;
    FIndex.clear();
    QByteArray chunk(int(kChunk), Qt::Uninitialized);
    if (!FFile.seek(FDataStart)) {
        Error = QStringLiteral("Die Datenquelle \"%1\" kann nicht gelesen werden.").arg(FFileName);
        return false;
    }

    int64_t pos = FDataStart;
    int64_t recordStart = FDataStart;
    // Records found, the names line included.
    int64_t found = 0;
    // Physical lines, counted from 1, for the error message; a record may span several of them.
    int64_t line = 1, recordLine = 1;
    bool anyData = false;
    auto tooLong = [&] {
        Error = QStringLiteral("Die Zeile %1 der Datenquelle \"%2\" ist länger als %3 Bytes und kann nicht gelesen "
                               "werden. Prüfen Sie, ob die Datei eine Textdatei mit Zeilenumbrüchen ist.")
                    .arg(recordLine)
                    .arg(FFileName)
                    .arg(QLocale(QLocale::German).toString(qlonglong(MaxRecordBytes)));
        return false;
    };
    auto addRecord = [&](int64_t Start) {
        // The names line is counted in found but gets neither an index entry nor a place in
        // FCount, so record 0 is the first data record.
        if (found++ == 0 && SkipFirst)
            return;
        if (FCount % IndexStride == 0)
            FIndex.push_back(Start);
        ++FCount;
    };

    while (pos < fileSize) {
        const qint64 n = FFile.read(chunk.data(), std::min<int64_t>(kChunk, fileSize - pos));
        if (n <= 0) {
            Error = QStringLiteral("Die Datenquelle \"%1\" kann nicht gelesen werden.").arg(FFileName);
            return false;
        }
        // A read may end inside a two-byte unit; the odd byte is left out here and read again
        // after the seek below.
        const int64_t usable = n - n % unitSize;
        // A UTF-16 file with an odd number of bytes: the last byte is a damaged last character, not a unit.
        if (usable == 0) {
            anyData = true;
            break;
        }
        const char* data = chunk.constData();
        if (tally)
            utf8.Feed(data, usable);
        for (int64_t i = 0; i < usable; i += unitSize) {
            const Unit u = UnitAt<Unit>(data + i, bigEndian);
            const int64_t at = pos + i;
            const auto step = split.Step(u);
            if (step == TSDRecordSplit<Unit>::PairedLF) {
                // The LF of a CR LF pair belongs to the break before it. With CR at 10 the record
                // start is first set to 11, and the LF at 11 moves it to 12. The jump past the
                // line count keeps the pair from counting as two lines.
                if (recordStart == at)
                    recordStart = at + unitSize;
                continue;
            }
            if (u == Unit('\n') || u == Unit('\r'))
                ++line;
            if (step == TSDRecordSplit<Unit>::Ended) {
                // The length is measured without the line break, as at is the position of the
                // break itself.
                if (at - recordStart > MaxRecordBytes)
                    return tooLong();
                addRecord(recordStart);
                recordStart = at + unitSize;
                recordLine = line;
                if (found - 1 >= MaxRecords) {
                    Error = QStringLiteral("Die Datenquelle \"%1\" enthält mehr als %2 Datensätze.")
                                .arg(FFileName)
                                .arg(MaxRecords);
                    return false;
                }
                anyData = false;
                continue;
            }
            anyData = true;
        }
        pos += usable;
        // Goes back to the first unused byte, because the read has already moved the file past it.
        if (usable < n && !FFile.seek(pos)) {
            Error = QStringLiteral("Die Datenquelle \"%1\" kann nicht gelesen werden.").arg(FFileName);
            return false;
        }
        // Checks the unfinished record after each chunk, so a file without line breaks is given up
        // soon after the limit instead of being read to its end.
        if (pos - recordStart > MaxRecordBytes)
            return tooLong();
        // Asked once per chunk; a false answer ends the scan, and FCancelled lets the caller tell
        // this from a read error.
        if (Progress && !Progress(pos, fileSize)) {
            FCancelled = true;
            Error = QStringLiteral("Das Lesen der Datenquelle \"%1\" wurde abgebrochen. Ihre Datensätze stehen nicht "
                                   "zur Verfügung, bis sie wieder angefügt wird.")
                        .arg(FFileName);
            return false;
        }
    }
    if (tally && utf8.IsUtf8())
        FEncoding = encUtf8;
    // Adds a last record that has no line break. A file that ends in a break has nothing after it
    // and gets no extra empty record.
    if (anyData && recordStart < fileSize)
        addRecord(recordStart);
    // The size at indexing time; bytes appended later are not looked at.
    FEnd = fileSize;
    FIndex.shrink_to_fit();
    return true;
}

template <class Unit>
int64_t TSDRecordFile::NextStart(int64_t From)
{
    constexpr int64_t unitSize = sizeof(Unit);
    // Small steps through the read window; a record longer than the limit can only mean that the file changed
    // since it was indexed, and then the rest of it counts as this record.
    constexpr int64_t step = 4096;
    const bool bigEndian = FEncoding == encUtf16BE;
    TSDRecordSplit<Unit> split;
    split.Separator = static_cast<Unit>(FSeparatorUnit);
    split.Quote = static_cast<Unit>(FQuoteUnit);
    // Leaves room for the longest record and a break of two units.
    const int64_t limit = From + MaxRecordBytes + 2 * unitSize;
    int64_t pos = From;
    int64_t ended = -1;
    while (pos + unitSize <= FEnd && pos <= limit) {
        int64_t length = std::min(step, FEnd - pos);
        length -= length % unitSize;
        const QByteArrayView view = Bytes(pos, length);
        const int64_t usable = view.size() - view.size() % unitSize;
        // Nothing could be read, for instance because the file has become shorter; the fallback at
        // the end then applies.
        if (usable <= 0)
            break;
        for (int64_t i = 0; i < usable; i += unitSize) {
            const auto kind = split.Step(UnitAt<Unit>(view.data() + i, bigEndian));
            // After the end of the record one more unit is needed to see whether it is the LF of a
            // pair. In "ab", CR, LF the CR at 2 sets ended to 3, and the LF at 3 makes the result
            // 4; any other unit at 3 gives 3.
            if (ended >= 0)
                return kind == TSDRecordSplit<Unit>::PairedLF ? pos + i + unitSize : pos + i;
            if (kind == TSDRecordSplit<Unit>::Ended)
                ended = pos + i + unitSize;
        }
        pos += usable;
    }
    // If the input stops right after a break, the place behind that break is the answer.
    return ended >= 0 ? ended : FEnd;
}

int64_t TSDRecordFile::NextStart(int64_t From)
{
    return FEncoding == encUtf16LE || FEncoding == encUtf16BE ? NextStart<char16_t>(From) : NextStart<uint8_t>(From);
}

// Returns a view into FWindow, valid only until the next call that refills it. The view can be
// shorter than Length or empty, so callers have to go by its size.
QByteArrayView TSDRecordFile::Bytes(int64_t From, int64_t Length)
{
    if (FWindowPos < 0 || From < FWindowPos || From + Length > FWindowPos + FWindow.size()) {
        // Reads ahead from From, so that small forward steps are mostly served from memory.
        const int64_t size = std::max(Length, kWindow);
        FWindow.resize(int(size));
        if (!FFile.seek(From)) {
            FWindowPos = -1;
            return {};
        }
        const qint64 n = FFile.read(FWindow.data(), size);
        if (n < 0) {
            FWindowPos = -1;
            return {};
        }
        // Cut to the bytes really read, so that the range test above never accepts stale ones.
        FWindow.resize(int(n));
        FWindowPos = From;
        if (From + Length > FWindowPos + n)
            Length = FWindowPos + n - From;
    }
    return QByteArrayView(FWindow.constData() + (From - FWindowPos), qsizetype(Length));
}

QString TSDRecordFile::Decode(QByteArrayView Raw, TEncoding Encoding)
{
    switch (Encoding) {
    case encUtf8: return QString::fromUtf8(Raw);
    case encUtf16LE:
    case encUtf16BE: {
        const bool big = Encoding == encUtf16BE;
        // An odd last byte is left out of the units and becomes a replacement character below: 5
        // bytes give two units and that character.
        const qsizetype units = Raw.size() / 2;
        QString out(units, Qt::Uninitialized);
        const char* p = Raw.constData();
        for (qsizetype i = 0; i < units; ++i)
            out[i] = QChar(UnitAt<char16_t>(p + 2 * i, big));
        // Surrogates without their partner are damaged characters as well.
        for (qsizetype i = 0; i < units; ++i) {
            const QChar c = out[i];
            if (c.isHighSurrogate() && i + 1 < units && out[i + 1].isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                out[i] = QChar::ReplacementCharacter;
        }
        if (Raw.size() % 2)
            out += QChar::ReplacementCharacter;
        return out;
    }
    case encAnsi: break;
    }
    return AnsiToString(Raw.data(), Raw.size());
}

// Keeps the borders of the last record as a cursor. The same record needs no search and the next
// one starts at FCursorEnd, so reading in order avoids going back to the index. An Index outside
// the list gives a null string.
QString TSDRecordFile::Record(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        return QString();
    int64_t from = 0;
    if (FCursor >= 0 && Index == FCursor) {
        from = FCursorStart;
    } else if (FCursor >= 0 && Index == FCursor + 1) {
        from = FCursorEnd;
    } else {
        // Takes the nearest indexed start at or before Index and walks on from there. If the
        // stride were 64, record 130 would start from entry 2, which is record 128, and take two
        // steps.
        from = FIndex[size_t(Index / IndexStride)];
        for (int32_t k = Index - Index % IndexStride; k < Index; ++k)
            from = NextStart(from);
    }
    int64_t to = FEnd;
    if (FCursor >= 0 && Index == FCursor)
        to = FCursorEnd;
    else if (Index + 1 < FCount)
        to = (Index + 1) % IndexStride == 0 ? FIndex[size_t((Index + 1) / IndexStride)] : NextStart(from);
    FCursor = Index;
    FCursorStart = from;
    FCursorEnd = to;
    const int64_t length = std::max<int64_t>(0, to - from);
    // Fetched only after the NextStart calls, since they use the same window and could overwrite
    // the view. The 4 extra bytes leave room for a CR LF in two-byte units.
    QByteArrayView raw = Bytes(from, std::min(length, MaxRecordBytes + 4));
    // Drop the line break that ends the record (CR LF, CR or LF, in the file's unit size).
    const int unit = FEncoding == encUtf16LE || FEncoding == encUtf16BE ? 2 : 1;
    if (unit == 1) {
        // LF goes before CR, so a CR LF pair loses both and a single break loses its one byte. A
        // last record without a break stays whole.
        if (!raw.isEmpty() && raw.back() == '\n')
            raw.chop(1);
        if (!raw.isEmpty() && raw.back() == '\r')
            raw.chop(1);
    } else if (raw.size() % 2 == 0) {
        // An odd length means the record ends in a damaged last byte, not in a line break.
        auto endsWith = [&](char16_t c) {
            return raw.size() >= 2 && UnitAt<char16_t>(raw.constData() + raw.size() - 2, FEncoding == encUtf16BE) == c;
        };
        // The same order as for bytes, in whole units, so that a 0x0A that is only half of another
        // character is not taken for a break.
        if (endsWith(u'\n'))
            raw.chop(2);
        if (endsWith(u'\r'))
            raw.chop(2);
    }
    return Decode(raw, FEncoding);
}

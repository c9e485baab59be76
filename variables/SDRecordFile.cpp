// Streaming index of the records of a mail-merge text file.
#include "variables/SDRecordFile.h"

#include "platform/rtl/CodePage1252.h"

#include <algorithm>
#include <cstring>

int64_t TSDRecordFile::MaxRecordBytes = 4 * 1024 * 1024;
int64_t TSDRecordFile::MaxRecords = 50 * 1000 * 1000;

namespace {

constexpr int64_t kChunk = 1 << 20;
constexpr int64_t kWindow = 256 * 1024;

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

bool IsValidUtf8(const char* Bytes, int64_t Length)
{
    const auto* p = reinterpret_cast<const uint8_t*>(Bytes);
    int64_t i = 0;
    while (i < Length) {
        const uint8_t c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int n = 0;
        uint32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= n; ++k) {
            if (i + k >= Length || (p[i + k] & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (p[i + k] & 0x3F);
        }
        if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += n + 1;
    }
    return true;
}

bool TSDRecordFile::HasUtf8Bom(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(3);
    return head == QByteArray("\xEF\xBB\xBF");
}

void TSDRecordFile::Close()
{
    FFile.close();
    FStarts.clear();
    FStarts.shrink_to_fit();
    FWindow.clear();
    FWindowPos = -1;
}

bool TSDRecordFile::Open(const QString& FileName, QChar Separator, QChar Quote, TQuoteMode Mode, bool SkipFirst,
                         QString& Error, bool& NotFound)
{
    Close();
    NotFound = false;
    FFile.setFileName(FileName);
    if (FileName.isEmpty() || !FFile.open(QIODevice::ReadOnly)) {
        NotFound = true;
        Error =
            QStringLiteral("Die Datenquelle \"%1\" wurde nicht gefunden oder kann nicht gelesen werden.").arg(FileName);
        return false;
    }
    char bom[3] = {0, 0, 0};
    const qint64 got = FFile.read(bom, 3);
    FEncoding = encAnsi;
    FDataStart = 0;
    if (got >= 3 && uint8_t(bom[0]) == 0xEF && uint8_t(bom[1]) == 0xBB && uint8_t(bom[2]) == 0xBF) {
        FEncoding = encUtf8;
        FDataStart = 3;
    } else if (got >= 2 && uint8_t(bom[0]) == 0xFF && uint8_t(bom[1]) == 0xFE) {
        FEncoding = encUtf16LE;
        FDataStart = 2;
    } else if (got >= 2 && uint8_t(bom[0]) == 0xFE && uint8_t(bom[1]) == 0xFF) {
        FEncoding = encUtf16BE;
        FDataStart = 2;
    }
    if (Mode == qmNone || Quote.isNull())
        Mode = qmNone;
    const bool ok = FEncoding == encUtf16LE || FEncoding == encUtf16BE
        ? Scan<char16_t>(Separator, Quote, Mode, SkipFirst, Error)
        : Scan<uint8_t>(Separator, Quote, Mode, SkipFirst, Error);
    if (!ok) {
        Close();
        return false;
    }
    return true;
}

template <class Unit>
bool TSDRecordFile::Scan(QChar Separator, QChar Quote, TQuoteMode Mode, bool SkipFirst, QString& Error)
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
    const Unit sep = asUnit(Separator);
    const Unit quote = asUnit(Quote);
    const bool quoting = Mode != qmNone && quote != 0;

    const int64_t fileSize = FFile.size();
    FStarts.clear();
    FStarts.reserve(size_t(std::min<int64_t>(fileSize / 64 + 16, 4 * 1024 * 1024)));
    QByteArray chunk(int(kChunk), Qt::Uninitialized);
    if (!FFile.seek(FDataStart)) {
        Error = QStringLiteral("Die Datenquelle \"%1\" kann nicht gelesen werden.").arg(FFile.fileName());
        return false;
    }

    int64_t pos = FDataStart;
    int64_t recordStart = FDataStart;
    int64_t lineNo = 1;
    bool inQuote = false, atFieldStart = true, justClosed = false, pendingCR = false, anyData = false;
    auto tooLong = [&] {
        Error = QStringLiteral("Die Zeile %1 der Datenquelle \"%2\" ist länger als %3 Zeichen und kann nicht gelesen "
                               "werden.")
                    .arg(lineNo)
                    .arg(FFile.fileName())
                    .arg(MaxRecordBytes / unitSize);
        return false;
    };
    auto endRecord = [&](int64_t next) {
        FStarts.push_back(recordStart);
        recordStart = next;
        ++lineNo;
        inQuote = false;
        atFieldStart = true;
        justClosed = false;
    };

    while (pos < fileSize) {
        const qint64 n = FFile.read(chunk.data(), std::min<int64_t>(kChunk, fileSize - pos));
        if (n <= 0) {
            Error = QStringLiteral("Die Datenquelle \"%1\" kann nicht gelesen werden.").arg(FFile.fileName());
            return false;
        }
        const int64_t usable = n - n % unitSize;
        const char* data = chunk.constData();
        for (int64_t i = 0; i < usable; i += unitSize) {
            const Unit u = UnitAt<Unit>(data + i, bigEndian);
            const int64_t at = pos + i;
            if (pendingCR) {
                pendingCR = false;
                if (u == Unit('\n')) {
                    recordStart = at + unitSize;
                    continue;
                }
            }
            if (quoting) {
                if (u == quote) {
                    if (Mode == qmAnywhere) {
                        inQuote = !inQuote;
                    } else if (inQuote) {
                        inQuote = false;
                        justClosed = true;
                    } else if (atFieldStart || justClosed) {
                        inQuote = true;
                        justClosed = false;
                    }
                    atFieldStart = false;
                    anyData = true;
                    continue;
                }
                justClosed = false;
                if (!inQuote)
                    atFieldStart = u == sep;
            }
            if (!inQuote && (u == Unit('\n') || u == Unit('\r'))) {
                if (at - recordStart > MaxRecordBytes)
                    return tooLong();
                endRecord(at + unitSize);
                if (Count() >= MaxRecords) {
                    Error = QStringLiteral("Die Datenquelle \"%1\" enthält mehr als %2 Datensätze.")
                                .arg(FFile.fileName())
                                .arg(MaxRecords);
                    return false;
                }
                pendingCR = u == Unit('\r');
                anyData = false;
                continue;
            }
            anyData = true;
        }
        pos += usable;
        if (usable < n)
            FFile.seek(pos);
        if (pos - recordStart > MaxRecordBytes)
            return tooLong();
    }
    if (anyData && recordStart < fileSize - (fileSize - FDataStart) % unitSize)
        FStarts.push_back(recordStart);
    const int64_t end = fileSize - (fileSize - FDataStart) % unitSize;
    if (FStarts.empty()) {
        return true;
    }
    FStarts.push_back(end);
    if (SkipFirst)
        FStarts.erase(FStarts.begin());
    if (FStarts.size() < 2)
        FStarts.clear();
    FStarts.shrink_to_fit();
    return true;
}

QByteArrayView TSDRecordFile::Bytes(int64_t From, int64_t Length)
{
    if (FWindowPos < 0 || From < FWindowPos || From + Length > FWindowPos + FWindow.size()) {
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
        FWindow.resize(int(n));
        FWindowPos = From;
        if (From + Length > FWindowPos + n)
            Length = FWindowPos + n - From;
    }
    return QByteArrayView(FWindow.constData() + (From - FWindowPos), qsizetype(Length));
}

QString TSDRecordFile::Decode(QByteArrayView Raw) const
{
    switch (FEncoding) {
    case encUtf8: return QString::fromUtf8(Raw);
    case encUtf16LE:
    case encUtf16BE: {
        QString out(Raw.size() / 2, Qt::Uninitialized);
        const char* p = Raw.constData();
        for (int i = 0; i < out.size(); ++i)
            out[i] = QChar(UnitAt<char16_t>(p + 2 * i, FEncoding == encUtf16BE));
        return out;
    }
    case encAnsi: break;
    }
    // A UTF-8 file without byte-order mark: lines that are well-formed UTF-8 with a byte above 127 are UTF-8.
    bool high = false;
    for (char c : Raw)
        if (uint8_t(c) > 127) {
            high = true;
            break;
        }
    if (high && IsValidUtf8(Raw.constData(), Raw.size()))
        return QString::fromUtf8(Raw);
    return AnsiToString(Raw.data(), Raw.size());
}

QString TSDRecordFile::Record(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        return QString();
    const int64_t from = FStarts[size_t(Index)];
    int64_t length = FStarts[size_t(Index) + 1] - from;
    QByteArrayView raw = Bytes(from, std::min(length, MaxRecordBytes + 4));
    // Drop the line break that ends the record (CR LF, CR or LF, in the file's unit size).
    const int unit = FEncoding == encUtf16LE || FEncoding == encUtf16BE ? 2 : 1;
    if (unit == 1) {
        if (!raw.isEmpty() && raw.back() == '\n')
            raw.chop(1);
        if (!raw.isEmpty() && raw.back() == '\r')
            raw.chop(1);
    } else {
        auto endsWith = [&](char16_t c) {
            return raw.size() >= 2 && UnitAt<char16_t>(raw.constData() + raw.size() - 2, FEncoding == encUtf16BE) == c;
        };
        if (endsWith(u'\n'))
            raw.chop(2);
        if (endsWith(u'\r'))
            raw.chop(2);
    }
    return Decode(raw);
}

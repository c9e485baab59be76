/*
 * Maps Windows-1252 bytes to UTF-16 units one for one, and back. Only 0x80..0x9F needs the table;
 * each other byte equals its code point. AnsiByteOf is the reverse lookup on which StringToAnsi
 * and IsAnsiRepresentable both rest, so the two agree on what fits.
 */
#include "platform/rtl/CodePage1252.h"

#include <array>

namespace {

// Code points of the bytes 0x80..0x9F; undefined slots keep their own value.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

int AnsiByteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // An undefined slot holds its own value, so U+0081 gives 0x81, while U+0080 is in no slot and
    // gives -1.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

QString AnsiToString(const char* Bytes, qsizetype Count)
{
    QString out(Count, Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < Count; ++i) {
        const auto b = static_cast<unsigned char>(Bytes[i]);
        d[i] = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}

QString AnsiToString(const QByteArray& Bytes) { return AnsiToString(Bytes.constData(), Bytes.size()); }

QByteArray StringToAnsi(const QString& Text)
{
    QByteArray out(Text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const int b = AnsiByteOf(Text[i].unicode());
        out[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

bool IsAnsiRepresentable(const QString& Text)
{
    for (QChar c : Text)
        if (AnsiByteOf(c.unicode()) < 0)
            return false;
    return true;
}

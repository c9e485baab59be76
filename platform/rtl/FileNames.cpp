/*
 * Turns the byte names of the system into QStrings and back without loss, and builds the path
 * helpers on that pair. DecodeFileName checks each sequence with SequenceLength and carries a byte
 * that fits none as a lone low surrogate; EncodeFileName reverses this. FollowLinks and
 * IsRegularFile encode a name just before each system call, and FitLastPart measures names in
 * encoded bytes, not in characters.
 */
#include "platform/rtl/FileNames.h"

#include "platform/rtl/CodePage1252.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 0xDC00 plus the byte. Bytes below 0x80 are ASCII and valid by themselves, so the range starts at
// 0xDC80.
constexpr char16_t FirstCarried = 0xDC80;
constexpr char16_t LastCarried = 0xDCFF;

bool IsCarried(QChar C) { return C.unicode() >= FirstCarried && C.unicode() <= LastCarried; }

bool IsContinuation(uint8_t B) { return (B & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at Bytes[At], 0 when none begins there. Overlong forms,
// surrogates and code points past U+10FFFF are not valid.
qsizetype SequenceLength(QByteArrayView Bytes, qsizetype At)
{
    const auto byte = [&](qsizetype i) { return uint8_t(Bytes[i]); };
    const uint8_t lead = byte(At);
    const qsizetype left = Bytes.size() - At;
    qsizetype length = 0;
    uint8_t low = 0x80, high = 0xBF; // the range of the second byte
    // 0xC0 and 0xC1 are left out, as they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be an overlong form of a code point under
        // U+0800; after 0xED one above 0x9F would encode a surrogate.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte below 0x90 would be overlong, a code point under U+10000; after
        // 0xF4 one above 0x8F would pass U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    }
    // The test of left must stand before byte(At + 1), which would otherwise read past the end of
    // a name cut off within a sequence.
    if (length == 0 || left < length || byte(At + 1) < low || byte(At + 1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i)
        if (!IsContinuation(byte(At + i)))
            return 0;
    return length;
}

// Expects a code point that is no surrogate; callers sort those out first. U+00FC becomes 0xC3
// 0xBC.
void AppendUtf8(QByteArray& Out, char32_t Code)
{
    if (Code < 0x80)
        Out += char(Code);
    else if (Code < 0x800) {
        Out += char(0xC0 | (Code >> 6));
        Out += char(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Out += char(0xE0 | (Code >> 12));
        Out += char(0x80 | ((Code >> 6) & 0x3F));
        Out += char(0x80 | (Code & 0x3F));
    } else {
        Out += char(0xF0 | (Code >> 18));
        Out += char(0x80 | ((Code >> 12) & 0x3F));
        Out += char(0x80 | ((Code >> 6) & 0x3F));
        Out += char(0x80 | (Code & 0x3F));
    }
}

} // namespace

QString DecodeFileName(QByteArrayView Bytes)
{
    QString name;
    name.reserve(Bytes.size());
    qsizetype i = 0;
    while (i < Bytes.size()) {
        const qsizetype length = uint8_t(Bytes[i]) < 0x80 ? 1 : SequenceLength(Bytes, i);
        if (length == 0) {
            // Only this one byte is carried and decoding resumes at the next, so valid text after
            // it is kept: "M\xFCller" becomes "M", U+DCFC, "ller".
            name += QChar(char16_t(0xDC00 + uint8_t(Bytes[i])));
            ++i;
            continue;
        }
        name += QString::fromUtf8(Bytes.sliced(i, length));
        i += length;
    }
    return name;
}

QByteArray EncodeFileName(const QString& Name)
{
    QByteArray bytes;
    // Enough for any name: a single unit takes at most three bytes, a surrogate pair four for its
    // two units.
    bytes.reserve(Name.size() * 3);
    for (qsizetype i = 0; i < Name.size(); ++i) {
        const QChar c = Name[i];
        if (IsCarried(c))
            bytes += char(c.unicode() - 0xDC00);
        else if (c.isHighSurrogate() && i + 1 < Name.size() && Name[i + 1].isLowSurrogate()) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(c, Name[i + 1]));
            // The low half must be skipped: in U+1F480 (0xD83D 0xDC80) it lies in the carried
            // range and would be written again as the byte 0x80.
            ++i;
        } else if (c.isSurrogate())
            AppendUtf8(bytes, QChar::ReplacementCharacter);
        else
            AppendUtf8(bytes, c.unicode());
    }
    return bytes;
}

bool CarriesRawBytes(const QString& Name)
{
    for (const QChar c : Name)
        if (IsCarried(c))
            return true;
    return false;
}

QString DisplayFileName(const QString& Name)
{
    if (!CarriesRawBytes(Name))
        return Name;
    QString shown = Name;
    for (QChar& c : shown) {
        if (!IsCarried(c))
            continue;
        const char byte = char(c.unicode() - 0xDC00);
        const QString read = AnsiToString(&byte, 1);
        // The code page leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D undefined: they would read as control codes.
        c = read.size() == 1 && !read[0].isNonCharacter() && read[0].category() != QChar::Other_Control
            ? read[0]
            : QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

QString FitLastPart(const QString& Path, int ExtraBytes)
{
    // The longest name of the file systems the program meets (ext4, btrfs, xfs, tmpfs, vfat, ntfs).
    constexpr qsizetype LongestName = 255;
    // Without a slash lastIndexOf gives -1, so the part starts at 0 and the whole path is the
    // name.
    const qsizetype teil = Path.lastIndexOf(u'/') + 1;
    QString name = Path.mid(teil);
    // Encoded anew after each cut, since characters differ in bytes. An ASCII name of 250 with
    // ExtraBytes 8 is cut to 247. When ExtraBytes alone exceeds 255, the name ends up empty.
    while (!name.isEmpty() && EncodeFileName(name).size() + ExtraBytes > LongestName)
        name.chop(name.size() > 1 && name.back().isLowSurrogate() && name[name.size() - 2].isHighSurrogate() ? 2 : 1);
    return Path.left(teil) + name;
}

// ErrorCode is written only on failure, so the caller sets it to 0 beforehand, as TFileWriter
// does.
QString FollowLinks(QString Path, int* ErrorCode)
{
    // The bound ends links that point at each other in a circle.
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray bytes = EncodeFileName(Path);
        struct stat st {};
        // lstat looks at the link itself, where stat would follow it. A path that cannot be
        // examined, such as a file yet to be made, is returned without an error.
        if (::lstat(bytes.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return Path;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(bytes.constData(), buffer, sizeof(buffer) - 1);
        if (n < 0) {
            if (ErrorCode)
                *ErrorCode = errno;
            return Path;
        }
        // readlink adds no terminating zero, so the length n has to be passed along.
        const QString link = DecodeFileName(QByteArrayView(buffer, n));
        const qsizetype slash = Path.lastIndexOf(u'/');
        // A relative target counts from the folder of the link, not from the working directory:
        // "/a/b" pointing to "../c" gives "/a/../c".
        const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : Path.left(slash);
        Path = link.startsWith(u'/') ? link : folder + u'/' + link;
    }
    if (ErrorCode)
        *ErrorCode = ELOOP;
    return Path;
}

bool IsRegularFile(const QString& Name)
{
    struct stat st {};
    // A failing stat, as for a missing file or a dangling link, gives false.
    return !Name.isEmpty() && ::stat(EncodeFileName(Name).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

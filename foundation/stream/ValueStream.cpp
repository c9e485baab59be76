/*
 * Turns values into tagged bytes and back: a one-byte tag comes first, then a payload in
 * little-endian order whose size follows from the tag or from a length stored after it. Writer and
 * reader each keep one buffer in front of a stream they share with the caller, so the stream's own
 * position differs from the logical one until FlushBuffer or the destructor brings them together.
 * Lists, collections and collection items end with a zero byte, which is also the null tag and an
 * empty name. Lengths read from the stream are compared with the bytes left before memory is taken
 * for them. Collections are stored as property names with values, steered by the property table
 * each item supplies.
 */
#include "foundation/stream/ValueStream.h"

#include "foundation/stream/Collection.h"
#include "platform/rtl/CodePage1252.h"

#include <QtEndian>

#include <algorithm>
#include <bit>

namespace {

// Bit 63 serves twice: as the explicit leading one of an extended significand and as the sign bit
// of a double.
constexpr uint64_t kIntegerBit = uint64_t(1) << 63;

// Assembled from the highest byte down, so the result does not depend on the byte order of the
// machine.
uint64_t LoadLE64(const uint8_t* P)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | P[i];
    return v;
}

void StoreLE64(uint8_t* P, uint64_t V)
{
    for (int i = 0; i < 8; ++i)
        P[i] = static_cast<uint8_t>(V >> (8 * i));
}

// Bytes 0x80..0x9F are the only ones where code page 1252 differs from Latin-1.
QString DecodeAnsi(const char* P, qsizetype N)
{
    // One byte in that range sends the whole run through the code page conversion; without one,
    // the cheaper Latin-1 path gives the same characters.
    for (qsizetype i = 0; i < N; ++i) {
        const auto b = static_cast<uint8_t>(P[i]);
        if (b >= 0x80 && b < 0xA0)
            return AnsiToString(P, N);
    }
    return QString::fromLatin1(P, N);
}

bool IsIntTag(uint8_t Tag) { return Tag == vaInt8 || Tag == vaInt16 || Tag == vaInt32; }

// True when a high surrogate is not directly followed by a low one, or a low one stands alone.
// WriteString needs this because UTF-8 conversion would replace such a character and the text
// would not come back unchanged.
bool HasUnpairedSurrogate(const char16_t* U, qsizetype L)
{
    for (qsizetype i = 0; i < L; ++i) {
        const char16_t c = U[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // The bound is tested first, so a high surrogate as the last character counts as
            // unpaired. A matching low half is stepped over here; otherwise the next round would
            // report it as lone.
            if (i + 1 < L && U[i + 1] >= 0xDC00 && U[i + 1] <= 0xDFFF)
                ++i;
            else
                return true;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

// Marker of an open collection item while skipping.
constexpr uint8_t kItemFrame = 0xFF;

} // namespace

// ---------------------------------------------------------------------------
// 80-bit extended

void DoubleToExtended(double Value, uint8_t Out[10])
{
    // Every finite double fits exactly, since the extended format has more significand bits and a
    // wider exponent. Example: 1.0 has exponent field 1023 and fraction 0, giving the significand
    // 0x8000000000000000 and the exponent field 16383 (0x3FFF).
    const uint64_t bits = std::bit_cast<uint64_t>(Value);
    const uint16_t sign = (bits >> 63) ? 0x8000 : 0;
    const int exp = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t frac = bits & ((uint64_t(1) << 52) - 1);
    uint64_t sig = 0;
    uint16_t se = sign;
    if (exp == 0x7FF) {
        if (frac == 0) {
            sig = kIntegerBit;
            se = sign | 0x7FFF;
        } else {
            // Every NaN is stored as this single pattern with the sign set; its own sign and
            // payload bits are dropped.
            sig = 0xC000000000000000ULL;
            se = 0xFFFF;
        }
    } else if (exp == 0) {
        // A zero fraction is a zero: the significand stays 0 and se holds only the sign, so -0.0
        // survives the round trip.
        if (frac != 0) {
            // A subnormal double becomes a normal extended number: shift until the integer bit is
            // set and lower the exponent each time. The smallest one, fraction 1, starts as bit
            // 11, takes 52 shifts and ends at e = -1074, stored as 15309.
            sig = frac << 11;
            int e = -1022;
            while (!(sig & kIntegerBit)) {
                sig <<= 1;
                --e;
            }
            se = sign | static_cast<uint16_t>(e + 16383);
        }
    } else {
        // The double's implied leading one becomes an explicit bit, and its 52 fraction bits move
        // up by 11 to sit right below it.
        sig = kIntegerBit | (frac << 11);
        se = sign | static_cast<uint16_t>(exp - 1023 + 16383);
    }
    StoreLE64(Out, sig);
    Out[8] = static_cast<uint8_t>(se);
    Out[9] = static_cast<uint8_t>(se >> 8);
}

double ExtendedToDouble(const uint8_t In[10])
{
    // Works in integers throughout, so the rounding does not depend on the floating-point mode of
    // the processor.
    uint64_t sig = LoadLE64(In);
    const uint16_t se = static_cast<uint16_t>(In[8] | (In[9] << 8));
    const bool neg = se & 0x8000;
    const int e = se & 0x7FFF;
    const uint64_t signBit = neg ? kIntegerBit : 0;
    if (e == 0x7FFF) {
        // The shift drops the integer bit, so infinity is recognised with or without it. Other
        // significands become a quiet NaN that keeps only the sign.
        if ((sig << 1) == 0)
            return neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return std::bit_cast<double>(signBit | 0x7FF8000000000000ULL);
    }
    if (sig == 0)
        return std::bit_cast<double>(signBit);
    // Value = sig * 2^(E - 63); the smallest exponent field stands for -16382 as well.
    int E = (e == 0 ? 1 : e) - 16383;
    // Moves the leading one to bit 63 and lowers E to match, which also handles inputs whose
    // integer bit is clear. Example: 0x4000000000000000 with E = 1 shifts by one to E = 0, that is
    // 1.0.
    const int lz = std::countl_zero(sig);
    sig <<= lz;
    E -= lz;
    auto overflow = [] { throw EOverflow(QString::fromUtf8(RtlMsg::SOverflow)); };
    if (E > 1023)
        overflow();
    uint64_t out;
    if (E >= -1022) {
        // Keeps the top 53 bits and rounds by the 11 bits cut off. 0x400 is exactly half a unit,
        // and then an odd m goes up and an even one stays: ties to even.
        uint64_t m = sig >> 11;
        const uint64_t rem = sig & 0x7FF;
        if (rem > 0x400 || (rem == 0x400 && (m & 1)))
            ++m;
        // Rounding up 53 set bits carries into bit 53. Halving m and raising E restores the form,
        // but may push a value just below the limit past it, hence the second overflow test.
        if (m >> 53) {
            m >>= 1;
            ++E;
            if (E > 1023)
                overflow();
        }
        // The mask removes the leading one, which a double implies and does not store.
        out = (uint64_t(E + 1023) << 52) | (m & ((uint64_t(1) << 52) - 1));
    } else {
        // Subnormal double: units of 2^-1074.
        const int s = -(E + 1011); // > 11
        // With a shift of 65 or more the value is under half of the smallest subnormal, so it
        // rounds to zero.
        if (s > 64)
            return std::bit_cast<double>(signBit);
        // Shifting a 64-bit value by 64 is undefined in C++, so that case is spelled out: nothing
        // is kept and all of sig is the remainder. The smallest normalised sig, 2^63, is then an
        // exact tie and rounds to zero; a larger one rounds up to one unit.
        const uint64_t m0 = s < 64 ? sig >> s : 0;
        const uint64_t rem = s < 64 ? sig & ((uint64_t(1) << s) - 1) : sig;
        const uint64_t half = uint64_t(1) << (s - 1);
        uint64_t m = m0;
        if (rem > half || (rem == half && (m & 1)))
            ++m;
        out = m; // a carry into bit 52 gives the smallest normal, as it should
    }
    return std::bit_cast<double>(signBit | out);
}

// ---------------------------------------------------------------------------
// TFiler

TFiler::TFiler(TStream* Stream, int32_t BufSize) : FStream(Stream), FBufSize(std::max<int32_t>(BufSize, 1))
{
    // Allocated in the body because FBuffer is declared before FBufSize and would be initialised
    // first, while the size is still unset. The lower limit of 1 ensures that the copy loops of
    // writer and reader can move forward.
    FBuffer.reset(new uint8_t[static_cast<size_t>(FBufSize)]);
}

TFiler::~TFiler() = default;

// ---------------------------------------------------------------------------
// TWriter

TWriter::TWriter(TStream* Stream, int32_t BufSize) : TFiler(Stream, BufSize) {}

TWriter::~TWriter()
{
    try {
        // Inside a destructor this virtual call runs TWriter's own version, not that of a derived
        // class.
        FlushBuffer();
    } catch (...) {
        // A destructor cannot raise; callers that must see the failure flush first.
    }
}

void TWriter::FlushBuffer()
{
    if (FBufPos > 0) {
        // The position is reset only after the write returns. If it throws, the bytes stay
        // buffered and the next flush, at the latest the destructor's, tries them again.
        FStream->WriteBuffer(FBuffer.get(), FBufPos);
        FBufPos = 0;
    }
}

int64_t TWriter::Position() const { return FStream->Position() + FBufPos; }

// Reached when the data does not fit the free space, and for a Count of 0, which writes nothing.
// Example: a 16-byte buffer holding 10 and a Count of 40 copies 6, flushes the full buffer and
// hands the other 34 straight to the stream.
void TWriter::WriteSlow(const void* Buffer, int64_t Count)
{
    auto p = static_cast<const uint8_t*>(Buffer);
    while (Count > 0) {
        if (FBufPos == FBufSize)
            FlushBuffer();
        // Bypassing the buffer is allowed only while it is empty; otherwise these bytes would
        // reach the stream ahead of older ones.
        if (FBufPos == 0 && Count >= FBufSize) {
            FStream->WriteBuffer(p, Count);
            return;
        }
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(Count, FBufSize - FBufPos));
        std::memcpy(FBuffer.get() + FBufPos, p, static_cast<size_t>(n));
        FBufPos += n;
        p += n;
        Count -= n;
    }
}

// The double is stored bit for bit in 8 bytes, unlike WriteFloat, which widens to 10.
void TWriter::WriteDate(double Value)
{
    uint8_t b[9];
    b[0] = vaDate;
    StoreLE64(b + 1, std::bit_cast<uint64_t>(Value));
    Write(b, 9);
}

void TWriter::WriteBinary(const void* Data, int64_t Count)
{
    uint8_t b[5];
    b[0] = vaBinary;
    PutLE(b + 1, static_cast<uint32_t>(Count), 4);
    Write(b, 5);
    Write(Data, Count);
}

// Picks the form by content. ASCII takes vaString up to 255 characters and vaLString beyond; other
// text takes UTF-8 only if that is shorter than two bytes per character. "Größe" has 5 characters
// and 7 UTF-8 bytes, fewer than 10, so it becomes vaUTF8String; three Chinese characters need 9
// bytes against 6 and become vaWString. An empty text is a vaWString of length 0.
void TWriter::WriteString(const QString& Value)
{
    const qsizetype L = Value.size();
    // constData(), not utf16(): utf16() copies a string held in static data (a literal) to end it with a
    // zero, which writing the characters by count has no need of.
    const char16_t* u = reinterpret_cast<const char16_t*>(Value.constData());
    qsizetype firstWide = 0;
    while (firstWide < L && u[firstWide] < 0x80)
        ++firstWide;

    uint8_t head[5];
    if (L > 0 && firstWide == L) {
        // Plain ASCII: the UTF-8 bytes are the characters themselves.
        if (L < 256) {
            head[0] = vaString;
            head[1] = static_cast<uint8_t>(L);
            Write(head, 2);
        } else {
            head[0] = vaLString;
            qToLittleEndian<int32_t>(static_cast<int32_t>(L), head + 1);
            Write(head, 5);
        }
        qsizetype i = 0;
        while (i < L) {
            // Characters are narrowed directly into the buffer, piece by piece, so a text longer
            // than the buffer needs no temporary copy.
            if (FBufPos == FBufSize)
                FlushBuffer();
            const qsizetype n = std::min<qsizetype>(L - i, FBufSize - FBufPos);
            uint8_t* d = FBuffer.get() + FBufPos;
            for (qsizetype k = 0; k < n; ++k)
                d[k] = static_cast<uint8_t>(u[i + k]);
            FBufPos += static_cast<int32_t>(n);
            i += n;
        }
        return;
    }

    // Filled only if the last test below is reached, so empty texts and texts with lone surrogates
    // are not converted at all.
    QByteArray utf8;
    // A lone surrogate has no UTF-8 form; UTF-16 keeps it intact.
    const bool wide = L == 0 || HasUnpairedSurrogate(u, L) || (utf8 = Value.toUtf8()).size() >= 2 * L;
    if (wide) {
        // The length counts UTF-16 units, not bytes; the readers double it.
        head[0] = vaWString;
        qToLittleEndian<int32_t>(static_cast<int32_t>(L), head + 1);
        Write(head, 5);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        Write(u, 2 * L);
#else
        QByteArray le(2 * L, Qt::Uninitialized);
        qToLittleEndian<char16_t>(u, L, le.data());
        Write(le.constData(), le.size());
#endif
    } else {
        head[0] = vaUTF8String;
        qToLittleEndian<int32_t>(static_cast<int32_t>(utf8.size()), head + 1);
        Write(head, 5);
        Write(utf8.constData(), utf8.size());
    }
}

// An empty name comes out as a single zero byte, the same byte that ends a set or an item's
// property list.
void TWriter::WriteShortName(const QByteArray& Utf8)
{
    const uint8_t n = static_cast<uint8_t>(std::min<qsizetype>(Utf8.size(), 255));
    WriteByte(n);
    Write(Utf8.constData(), n);
}

// Case is ignored, so "TRUE" is stored as vaTrue and ReadIdent gives it back as "True". Any other
// identifier keeps its spelling.
void TWriter::WriteIdent(const QString& Ident)
{
    if (Ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        WriteByte(vaFalse);
    else if (Ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        WriteByte(vaTrue);
    else if (Ident.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        WriteByte(vaNull);
    else if (Ident.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
        WriteByte(vaNil);
    else {
        WriteByte(vaIdent);
        WriteShortName(Ident.toUtf8());
    }
}

// Empty names are left out because their zero length would end the set early for the reader.
void TWriter::WriteSet(const QStringList& Names)
{
    WriteByte(vaSet);
    for (const QString& name : Names)
        if (!name.isEmpty())
            WriteShortName(name.toUtf8());
    WriteByte(0);
}

void TWriter::WritePropName(const QString& Name) { WriteShortName(Name.toUtf8()); }

// Layout: the collection tag, then for each item a list tag, name and value pairs and a closing
// zero, then a zero for the collection. A null pointer is written like an empty collection.
void TWriter::WriteCollection(const TCollection* Collection)
{
    WriteByte(vaCollection);
    const int count = Collection ? Collection->Count() : 0;
    for (int i = 0; i < count; ++i) {
        const TCollectionItem* item = Collection->Items(i);
        WriteListBegin();
        for (const TPropInfo& prop : item->Properties()) {
            const QVariant value = item->GetPropValue(prop.Name);
            // A property equal to its default is left out, so on reading it keeps the value a
            // newly added item has. One without a default is written in any case.
            if (!prop.Default.isNull() && value == prop.Default)
                continue;
            WritePropName(prop.Name);
            switch (prop.Kind) {
            case pkInteger: WriteInteger(static_cast<int32_t>(value.toInt())); break;
            case pkInt64: WriteInteger(static_cast<int64_t>(value.toLongLong())); break;
            case pkChar: WriteChar(value.toChar()); break;
            case pkBoolean: WriteBoolean(value.toBool()); break;
            case pkEnumeration: {
                const int ordinal = value.toInt();
                WriteIdent(ordinal >= 0 && ordinal < prop.Names.size() ? prop.Names[ordinal]
                                                                       : QString::number(ordinal));
                break;
            }
            case pkSet: {
                const uint bits = value.toUInt();
                QStringList names;
                // The set's bits live in a 32-bit word, so names past the 32nd have no bit to
                // test.
                for (int b = 0; b < prop.Names.size() && b < 32; ++b)
                    if (bits & (1u << b))
                        names << prop.Names[b];
                WriteSet(names);
                break;
            }
            case pkFloat: WriteFloat(value.toDouble()); break;
            case pkString: WriteString(value.toString()); break;
            }
        }
        // Must come before the closing zero, since the reader takes these as further name and
        // value pairs of the same item.
        item->WriteOwnProperties(this);
        WriteListEnd();
    }
    WriteListEnd();
}

// ---------------------------------------------------------------------------
// TReader

TReader::TReader(TStream* Stream, int32_t BufSize) : TFiler(Stream, BufSize) {}

TReader::~TReader()
{
    try {
        // The seek is relative to the current position, so the stream need not have started at 0.
        if (FBufEnd > FBufPos)
            FStream->Seek(-static_cast<int64_t>(FBufEnd - FBufPos), soCurrent);
    } catch (...) {
        // A destructor cannot raise; the stream's position is then left where the buffer ended.
    }
}

void TReader::PropValueError() { throw EReadError(QString::fromUtf8(RtlMsg::SInvalidPropertyValue)); }

void TReader::ReadError() { throw EReadError(QString::fromUtf8(RtlMsg::SReadError)); }

void TReader::FlushBuffer()
{
    if (FBufEnd > FBufPos)
        FStream->Seek(-static_cast<int64_t>(FBufEnd - FBufPos), soCurrent);
    FBufPos = 0;
    FBufEnd = 0;
}

int64_t TReader::Position() const { return FStream->Position() - (FBufEnd - FBufPos); }

int64_t TReader::BytesLeft() const { return (FBufEnd - FBufPos) + FStream->Remaining(); }

// Overwrites the buffer, so it may be called only once all its bytes are consumed, as its callers
// ensure. A short read is accepted; getting nothing means the stream has ended and raises the read
// error.
void TReader::ReadBuffer()
{
    const int64_t n = FStream->Read(FBuffer.get(), FBufSize);
    FBufPos = 0;
    FBufEnd = static_cast<int32_t>(std::clamp<int64_t>(n, 0, FBufSize));
    if (FBufEnd == 0)
        ReadError();
}

// Empties the buffer first, then either reads the rest directly or refills and goes round again,
// as often as short reads require.
void TReader::ReadSlow(void* Buffer, int64_t Count)
{
    if (Count == 0)
        return;
    if (Count < 0)
        ReadError();
    auto p = static_cast<uint8_t*>(Buffer);
    for (;;) {
        const int32_t avail = FBufEnd - FBufPos;
        const int64_t n = std::min<int64_t>(avail, Count);
        std::memcpy(p, FBuffer.get() + FBufPos, static_cast<size_t>(n));
        FBufPos += static_cast<int32_t>(n);
        p += n;
        Count -= n;
        if (Count == 0)
            return;
        // All buffered bytes are used up at this point, so the direct read continues at the right
        // place and Position stays correct.
        if (Count >= FBufSize) {
            // Large blocks go straight from the stream.
            if (FStream->Read(p, Count) != Count)
                ReadError();
            return;
        }
        ReadBuffer();
    }
}

// The buffer is compared first, so the stream is asked for its remainder only when the value
// reaches beyond the buffered bytes.
void TReader::CheckLength(int64_t Count)
{
    if (Count < 0)
        PropValueError();
    if (Count > FBufEnd - FBufPos && Count > BytesLeft())
        ReadError();
}

QByteArray TReader::ReadBytes(int64_t Count)
{
    CheckLength(Count);
    QByteArray bytes(static_cast<qsizetype>(Count), Qt::Uninitialized);
    Read(bytes.data(), Count);
    return bytes;
}

void TReader::SkipBytes(int64_t Count)
{
    CheckLength(Count);
    // With 10 bytes buffered and a Count of 100, the buffer is marked as used up and the stream
    // moves on by 90. The length check above keeps that seek inside the stream.
    const int32_t avail = FBufEnd - FBufPos;
    if (Count <= avail) {
        FBufPos += static_cast<int32_t>(Count);
        return;
    }
    FBufPos = FBufEnd;
    FStream->Seek(Count - avail, soCurrent);
}

// On a wrong tag the whole value is skipped before the error is raised, so a caller that catches
// it continues at the next value. If the skipping itself fails, that error is raised instead.
void TReader::CheckValue(TValueType Value)
{
    if (ReadValue() != Value) {
        --FBufPos; // the tag just read is still in the buffer
        SkipValue();
        PropValueError();
    }
}

bool TReader::ReadBoolean()
{
    const uint8_t tag = ReadByte();
    if (tag == vaTrue)
        return true;
    if (tag != vaFalse)
        PropValueError();
    return false;
}

// The tag must already be consumed. The casts to the stored width restore the sign: the two bytes
// 38 FF make 0xFF38, which as a 16-bit value is -200.
int64_t TReader::ReadIntPayload(uint8_t Tag)
{
    switch (Tag) {
    case vaInt8: return static_cast<int8_t>(ReadByte());
    case vaInt16: return static_cast<int16_t>(ReadLE(2));
    case vaInt32: return static_cast<int32_t>(ReadLE(4));
    case vaInt64: return static_cast<int64_t>(ReadLE(8));
    default: PropValueError();
    }
}

int64_t TReader::ReadInt64() { return ReadIntPayload(ReadByte()); }

// Takes over from ReadFloat when the 11 bytes are not all buffered or the tag is another one.
// Doubles and integers of all widths are accepted as well.
double TReader::ReadFloatSlow()
{
    const uint8_t tag = ReadByte();
    if (tag == vaExtended) {
        uint8_t b[10];
        Read(b, 10);
        return ExtendedToDouble(b);
    }
    if (tag == vaDouble)
        return std::bit_cast<double>(ReadLE(8));
    return static_cast<double>(ReadIntPayload(tag));
}

double TReader::ReadDate()
{
    const uint8_t tag = ReadByte();
    if (tag == vaDate)
        return std::bit_cast<double>(ReadLE(8));
    return static_cast<double>(ReadIntPayload(tag));
}

QString TReader::ReadString() { return ReadStringInto(nullptr); }

QString TReader::ReadString(QByteArray& Latin1)
{
    Latin1.clear();
    return ReadStringInto(&Latin1);
}

QString TReader::ReadStringInto(QByteArray* Latin1)
{
    const uint8_t tag = ReadByte();
    int64_t n;
    switch (tag) {
    case vaString: n = ReadByte(); break;
    case vaLString:
    case vaUTF8String:
    // Lengths are read as signed, so a set top bit gives a negative number, which CheckLength
    // refuses.
    case vaWString: n = static_cast<int32_t>(ReadLE(4)); break;
    default: PropValueError();
    }
    if (tag == vaWString) {
        // n is a 64-bit value, so doubling a 32-bit length cannot overflow.
        CheckLength(2 * n);
        QString s(static_cast<qsizetype>(n), Qt::Uninitialized);
        Read(s.data(), 2 * n);
#if Q_BYTE_ORDER != Q_LITTLE_ENDIAN
        qFromLittleEndian<char16_t>(s.data(), n, s.data());
#endif
        return s;
    }
    CheckLength(n);
    const char* p;
    QByteArray block;
    // Text lying wholly in the buffer is decoded in place. p then points into the buffer and holds
    // only until the next refill, so nothing may be read before the decoding below is done.
    if (n <= FBufEnd - FBufPos) {
        p = reinterpret_cast<const char*>(FBuffer.get() + FBufPos);
        FBufPos += static_cast<int32_t>(n);
    } else {
        block = ReadBytes(n);
        p = block.constData();
    }
    // ANSI bytes outside 0x80-0x9F are their Latin-1 characters; UTF-8 bytes only where all are ASCII.
    // Counted without a branch, which the compiler does many bytes at a time.
    const auto latin1 = [tag](const char* P, qsizetype N) {
        // The unsigned subtraction wraps, so one comparison tests a range. With span 0x20, 0x7F
        // becomes 0xFF and is not counted, 0x9F becomes 0x1F and is, and 0xA0 becomes 0x20 and is
        // not. Span 0x80 counts every byte from 0x80 up.
        const uint8_t span = tag == vaUTF8String ? 0x80 : 0x20;
        size_t others = 0;
        for (qsizetype i = 0; i < N; ++i)
            others += uint8_t(static_cast<uint8_t>(P[i]) - 0x80) < span;
        return others == 0;
    };
    if (Latin1 && n > 0 && latin1(p, static_cast<qsizetype>(n))) {
        *Latin1 = block.isNull() ? QByteArray(p, static_cast<qsizetype>(n)) : std::move(block);
        return {};
    }
    if (tag == vaUTF8String)
        return QString::fromUtf8(p, static_cast<qsizetype>(n));
    return DecodeAnsi(p, static_cast<qsizetype>(n));
}

// Accepts any string form, but the text must be exactly one UTF-16 unit; a character that needs a
// surrogate pair is refused.
QChar TReader::ReadChar()
{
    const QString s = ReadString();
    if (s.size() != 1)
        PropValueError();
    return s[0];
}

QString TReader::ReadShortText()
{
    const uint8_t n = ReadByte();
    // A one-byte length is at most 255, so the array holds any name.
    char b[256];
    Read(b, n);
    return QString::fromUtf8(b, n);
}

QString TReader::ReadIdent()
{
    switch (ReadByte()) {
    case vaIdent: return ReadShortText();
    case vaFalse: return QStringLiteral("False");
    case vaTrue: return QStringLiteral("True");
    case vaNil: return QStringLiteral("nil");
    case vaNull: return QStringLiteral("Null");
    default: PropValueError();
    }
}

QStringList TReader::ReadSet()
{
    if (ReadByte() != vaSet)
        PropValueError();
    QStringList names;
    for (;;) {
        const QString name = ReadShortText();
        if (name.isEmpty())
            return names;
        names << name;
    }
}

QString TReader::ReadPropName() { return ReadShortText(); }

void TReader::SkipSetNames()
{
    for (;;) {
        const uint8_t n = ReadByte();
        if (n == 0)
            return;
        SkipBytes(n);
    }
}

void TReader::SkipPayload(uint8_t Tag)
{
    switch (Tag) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: return;
    case vaInt8: SkipBytes(1); return;
    case vaInt16: SkipBytes(2); return;
    case vaInt32:
    case vaSingle: SkipBytes(4); return;
    case vaExtended: SkipBytes(10); return;
    case vaString:
    case vaIdent: SkipBytes(ReadByte()); return;
    case vaBinary:
    case vaLString:
    case vaUTF8String: SkipBytes(static_cast<int32_t>(ReadLE(4))); return;
    // Widened to 64 bits before doubling, since the count is in UTF-16 units and twice a large one
    // would not fit in 32 bits.
    case vaWString: SkipBytes(2 * static_cast<int64_t>(static_cast<int32_t>(ReadLE(4)))); return;
    case vaSet: SkipSetNames(); return;
    case vaCurrency:
    case vaDate:
    case vaInt64:
    case vaDouble: SkipBytes(8); return;
    default: PropValueError(); // lists and collections are opened by the caller; other bytes are no tag
    }
}

void TReader::SkipValue()
{
    // Nesting is tracked on a heap stack, not by recursion, so deeply nested input cannot
    // exhaust the call stack; every frame stands for at least one byte already read.
    std::vector<uint8_t> open;
    // Consumes a simple value completely, but of a list or collection only the tag, leaving its
    // contents to the loop.
    auto skipOne = [&] {
        const uint8_t tag = ReadByte();
        if (tag == vaList || tag == vaCollection)
            open.push_back(tag);
        else
            SkipPayload(tag);
    };
    skipOne();
    while (!open.empty()) {
        // A zero byte closes the innermost open frame of any kind. In an item it stands where the
        // next property name's length would be, so it cannot be mistaken for a property.
        if (NextValue() == vaNull) {
            ++FBufPos;
            open.pop_back();
            continue;
        }
        switch (open.back()) {
        case vaList: skipOne(); break;
        case vaCollection: {
            const uint8_t t = NextValue();
            // An integer may precede an item's list. WriteCollection writes none, but it is read
            // over here as in ReadCollection.
            if (IsIntTag(t)) {
                ++FBufPos;
                SkipPayload(t);
            }
            if (ReadByte() != vaList)
                PropValueError();
            // Marked apart from a plain list because its contents are name and value pairs rather
            // than bare values.
            open.push_back(kItemFrame);
            break;
        }
        default: // item: a property name and its value
            SkipBytes(ReadByte());
            skipOne();
            break;
        }
    }
}

namespace {

// Reads the value for a name already consumed. A name missing from the item's table, compared with
// case, is offered to the item itself; if that declines, the value is skipped and the unknown
// property is raised.
void ReadProperty(TReader* Reader, TCollectionItem* Item, const QString& Name)
{
    const QList<TPropInfo> props = Item->Properties();
    const auto it = std::find_if(props.begin(), props.end(), [&](const TPropInfo& p) { return p.Name == Name; });
    if (it == props.end()) {
        if (Item->ReadOwnProperty(Reader, Name))
            return;
        Reader->SkipValue();
        throw EReadError(RtlFmt(RtlMsg::SUnknownProperty, {Name}));
    }
    // The identifier's place in the name list is its ordinal, compared without case; an unknown
    // one raises the property value error.
    auto identIndex = [&](const QString& ident) {
        for (int i = 0; i < it->Names.size(); ++i)
            if (it->Names[i].compare(ident, Qt::CaseInsensitive) == 0)
                return i;
        TReader::PropValueError();
    };
    QVariant value;
    switch (it->Kind) {
    case pkInteger: value = Reader->ReadInteger(); break;
    case pkInt64: value = static_cast<qlonglong>(Reader->ReadInt64()); break;
    case pkChar: value = Reader->ReadChar(); break;
    case pkBoolean: {
        // Read as an identifier, so the two boolean tags and a spelled-out "true" or "false" both
        // work.
        const QString ident = Reader->ReadIdent();
        if (ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            value = true;
        else if (ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            value = false;
        else
            TReader::PropValueError();
        break;
    }
    case pkEnumeration: value = identIndex(Reader->ReadIdent()); break;
    case pkSet: {
        uint bits = 0;
        for (const QString& name : Reader->ReadSet()) {
            const int i = identIndex(name);
            // A shift by 32 or more is undefined for a 32-bit word. Below that, the second name of
            // the table gives i = 1 and adds the value 2.
            if (i >= 32)
                TReader::PropValueError();
            bits |= 1u << i;
        }
        value = bits;
        break;
    }
    case pkFloat: value = Reader->ReadFloat(); break;
    case pkString: value = Reader->ReadString(); break;
    }
    Item->SetPropValue(Name, value);
}

} // namespace

void TReader::ReadCollection(TCollection* Collection)
{
    if (!Collection) {
        // Nothing to fill: consume the items all the same.
        while (!EndOfList()) {
            if (IsIntTag(NextValue()))
                ReadInteger();
            ReadListBegin();
            while (!EndOfList()) {
                SkipBytes(ReadByte());
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        return;
    }
    // Ends the update in its destructor, so an exception while reading an item still balances
    // BeginUpdate.
    struct UpdateLock {
        TCollection* C;
        ~UpdateLock() { C->EndUpdate(); }
    };
    Collection->BeginUpdate();
    UpdateLock lock{Collection};
    // Existing items are dropped only if the stream holds at least one; an empty stored collection
    // leaves them as they are.
    if (!EndOfList())
        Collection->Clear();
    while (!EndOfList()) {
        if (IsIntTag(NextValue()))
            ReadInteger();
        TCollectionItem* item = Collection->Add();
        ReadListBegin();
        while (!EndOfList()) {
            const QString name = ReadPropName();
            try {
                ReadProperty(this, item, name);
            } catch (const Exception& e) {
                // Adds the item's class and the property name to the message. Whatever exception
                // type came from below, the caller sees EReadError.
                throw EReadError(
                    RtlFmt(RtlMsg::SPropertyException, {item->ClassName(), QStringLiteral("."), name, e.Message()}));
            }
        }
        ReadListEnd();
    }
    ReadListEnd();
}

// ---------------------------------------------------------------------------
// Font styles and single arrays

void WriteFontStyleToWriter(TWriter* Writer, TFontStyles Style)
{
    // Two booleans without names, so bold before italic is part of the format and the reader must
    // keep the same order.
    Writer->WriteBoolean(Style.testFlag(fsBold));
    Writer->WriteBoolean(Style.testFlag(fsItalic));
}

TFontStyles ReadFontStyleFromReader(TReader* Reader)
{
    TFontStyles style;
    if (Reader->ReadBoolean())
        style |= fsBold;
    if (Reader->ReadBoolean())
        style |= fsItalic;
    return style;
}

// A count, then each value as an 11-byte extended: three values take 2 + 33 = 35 bytes.
void WriteSingleArray(TWriter* Writer, const TSingleArray& Values)
{
    Writer->WriteInteger(static_cast<int64_t>(Values.size()));
    for (float v : Values)
        Writer->WriteFloat(v);
}

void ReadSingleArray(TReader* Reader, TSingleArray& Values)
{
    const int32_t n = Reader->ReadInteger();
    if (n < 0)
        TReader::PropValueError();
    // Each element takes at least two bytes (the smallest integer value).
    if (2 * static_cast<int64_t>(n) > Reader->BytesLeft())
        TReader::ReadError();
    Values.resize(static_cast<size_t>(n));
    // Narrowing back loses nothing for a finite value that WriteSingleArray stored, since a float
    // passes through double and extended exactly.
    for (float& v : Values)
        v = static_cast<float>(Reader->ReadFloat());
}

/*
 * Pins down the byte format of TWriter and TReader: a tag byte, then a little-endian payload.
 * Written collects what a writer produces and ReadFailure reports the message of a failed read, so
 * most tests are tables of hex text against values or messages. Small buffer sizes are used
 * throughout to split values across flushes and refills. Further tests cover the conversion
 * between 10-byte extended and double, skipping of unknown content, damaged input, and how reader
 * and writer share a stream's position with raw access.
 */
#include "foundation/stream/ValueStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace {

// The same exception class carries both messages, so the tests tell a stream that ended early from
// a wrong tag or value by the exact text.
const QString kReadError = QStringLiteral("Stream-Lesefehler");
const QString kInvalidValue = QStringLiteral("Ungültiger Eigenschaftswert");

// fromHex skips characters that are no hex digits, so the spaces in the literals merely group the
// bytes.
QByteArray Hex(const char* Text) { return QByteArray::fromHex(QByteArray(Text)); }

QByteArray Written(const std::function<void(TWriter&)>& Write, int BufSize = 1024)
{
    TMemoryStream ms;
    {
        // The writer must be destroyed before the stream is read, because its destructor flushes
        // what is still buffered.
        TWriter w(&ms, BufSize);
        Write(w);
    }
    return ms.ToBytes();
}

// Runs Read over a reader of Bytes and returns the message of the EReadError it raised ("" when none).
QString ReadFailure(const QByteArray& Bytes, const std::function<void(TReader&)>& Read, int BufSize = 1024)
{
    TBytesStream bs(Bytes);
    TReader r(&bs, BufSize);
    // Other exception types are not caught here and make the calling test fail.
    try {
        Read(r);
    } catch (const EReadError& e) {
        return e.Message();
    }
    return QString();
}

struct ByteCase {
    const char* Name;
    std::function<void(TWriter&)> Write;
    const char* Hex;
};

TEST(ValueStream, WritesTheDocumentedBytesWhateverTheBufferSize)
{
    // Integers take the smallest form that fits: 127 is 02 7f, 128 is 03 80 00, 32768 needs tag 04
    // and 2^31 tag 13. Floats are 10 bytes, significand first, then sign and exponent with bias
    // 16383: -2.5 is -1.25 * 2^1, so a0.. and c000. In the text cases UTF-8 (14) is used where it
    // is shorter than UTF-16 (12): "Bär" takes 4 bytes against 6, while "ä" is a tie and stays
    // UTF-16.
    const std::vector<ByteCase> cases = {
        {"int 127", [](TWriter& w) { w.WriteInteger(127); }, "027f"},
        {"int 128", [](TWriter& w) { w.WriteInteger(128); }, "038000"},
        {"int -129", [](TWriter& w) { w.WriteInteger(-129); }, "037fff"},
        {"int -128", [](TWriter& w) { w.WriteInteger(-128); }, "0280"},
        {"int 32768", [](TWriter& w) { w.WriteInteger(32768); }, "0400800000"},
        {"int -32769", [](TWriter& w) { w.WriteInteger(-32769); }, "04ff7fffff"},
        {"int64 2^31", [](TWriter& w) { w.WriteInteger(int64_t(1) << 31); }, "130000008000000000"},
        {"int64 -2^31 stays 32-bit", [](TWriter& w) { w.WriteInteger(-(int64_t(1) << 31)); }, "0400000080"},
        {"int64 small", [](TWriter& w) { w.WriteInteger(int64_t(5)); }, "0205"},
        {"true", [](TWriter& w) { w.WriteBoolean(true); }, "09"},
        {"false", [](TWriter& w) { w.WriteBoolean(false); }, "08"},
        {"float 1", [](TWriter& w) { w.WriteFloat(1.0); }, "050000000000000080ff3f"},
        {"float -2.5", [](TWriter& w) { w.WriteFloat(-2.5); }, "0500000000000000a000c0"},
        {"float 0", [](TWriter& w) { w.WriteFloat(0.0); }, "0500000000000000000000"},
        {"float -0", [](TWriter& w) { w.WriteFloat(-0.0); }, "0500000000000000000080"},
        {"float +inf", [](TWriter& w) { w.WriteFloat(std::numeric_limits<double>::infinity()); },
         "050000000000000080ff7f"},
        {"float -inf", [](TWriter& w) { w.WriteFloat(-std::numeric_limits<double>::infinity()); },
         "050000000000000080ffff"},
        {"float NaN", [](TWriter& w) { w.WriteFloat(std::numeric_limits<double>::quiet_NaN()); },
         "0500000000000000c0ffff"},
        {"smallest subnormal", [](TWriter& w) { w.WriteFloat(std::numeric_limits<double>::denorm_min()); },
         "050000000000000080cd3b"},
        {"string empty", [](TWriter& w) { w.WriteString(QString()); }, "1200000000"},
        {"string abc", [](TWriter& w) { w.WriteString(QStringLiteral("abc")); }, "0603616263"},
        {"string ä", [](TWriter& w) { w.WriteString(QStringLiteral("ä")); }, "1201000000e400"},
        {"string Bär", [](TWriter& w) { w.WriteString(QStringLiteral("Bär")); }, "140400000042c3a472"},
        {"string 日本", [](TWriter& w) { w.WriteString(QStringLiteral("日本")); }, "1202000000e5652c67"},
        {"char x", [](TWriter& w) { w.WriteChar(QChar(u'x')); }, "060178"},
        {"date", [](TWriter& w) { w.WriteDate(1.5); }, "11000000000000f83f"},
        {"list",
         [](TWriter& w) {
             w.WriteListBegin();
             w.WriteInteger(1);
             w.WriteListEnd();
         },
         "01020100"},
        {"idents",
         [](TWriter& w) {
             // The first three names have tags of their own and become the single bytes 09, 0d and
             // 00; any name without one, like taLeft, is stored as 07, length and text.
             w.WriteIdent("True");
             w.WriteIdent("nil");
             w.WriteIdent("Null");
             w.WriteIdent("taLeft");
         },
         "090d0007067461 4c656674"},
        {"set",
         [](TWriter& w) {
             // The elements follow as length and text, without a tag each, and an empty name (00)
             // ends the set.
             w.WriteSet({"a", "bc"});
         },
         "0b0161026263 00"},
        {"binary", [](TWriter& w) { w.WriteBinary(QByteArray("\x01\xfe\x00", 3)); }, "0a0300000001fe00"},
        {"binary empty", [](TWriter& w) { w.WriteBinary(QByteArray()); }, "0a00000000"},
    };
    for (const ByteCase& c : cases) {
        // Sizes 1 and 3 are smaller than most values, so these are cut by flushes; the bytes must
        // not depend on that.
        for (int bufSize : {1, 3, 1024}) {
            SCOPED_TRACE(std::string(c.Name) + " buffer " + std::to_string(bufSize));
            EXPECT_EQ(Written(c.Write, bufSize).toHex(), Hex(c.Hex).toHex());
        }
    }
}

// A binary value's bytes come back whole; a count beyond the stream's end is refused before anything
// is allocated, whether it fits in 31 bits or not.
TEST(ValueStream, BinaryBytesAreCheckedAgainstTheStream)
{
    // Larger than both buffers below, so the block cannot come out of a single fill.
    const QByteArray bytes(70000, '\x5a');
    const QByteArray stored = Written([&](TWriter& w) { w.WriteBinary(bytes); });
    for (int bufSize : {3, 1024}) {
        TBytesStream bs(stored);
        TReader r(&bs, bufSize);
        // ReadBinaryBytes starts at the count; the tag has to be consumed before.
        ASSERT_EQ(r.ReadValue(), vaBinary);
        EXPECT_EQ(r.ReadBinaryBytes(), bytes);
        EXPECT_EQ(r.BytesLeft(), 0);
    }
    // These start at the count, without the tag: 5 bytes announced with 4 there, 2^32 - 1
    // announced with one there, and a count that itself breaks off after three bytes.
    for (const char* tail : {"0500000001020304", "ffffffff01", "000000"}) {
        SCOPED_TRACE(tail);
        EXPECT_EQ(ReadFailure(Hex(tail), [](TReader& r) { (void)r.ReadBinaryBytes(); }), kReadError);
    }
}

TEST(ValueStream, LongAsciiTextBecomesLString)
{
    const QString text(300, QLatin1Char('x'));
    // 300 is 0x012c, stored as 2c 01 00 00 behind tag 0c. The short form has one length byte and
    // so ends at 255.
    const QByteArray bytes = Written([&](TWriter& w) { w.WriteString(text); }, 16);
    EXPECT_EQ(bytes.left(5).toHex(), QByteArray("0c2c010000"));
    EXPECT_EQ(bytes.mid(5), QByteArray(300, 'x'));
    // 255 characters still fit the short form.
    EXPECT_EQ(Written([](TWriter& w) { w.WriteString(QString(255, QLatin1Char('y'))); }).left(2).toHex(),
              QByteArray("06ff"));
}

// A long text is taken as its bytes where they are its Latin-1 characters, else decoded as ReadString does.
TEST(ValueStream, StringsOfLatin1BytesAreReadAsTheirBytes)
{
    const struct {
        const char* Stored;
        QString Text;
        bool AsBytes;
    } cases[] = {
        {"0603616263", QStringLiteral("abc"), true},
        {"0c03000000e46263", QStringLiteral("äbc"), true},        // ANSI ä is Latin-1 ä
        {"060180", QStringLiteral("€"), false},                   // ANSI 0x80 is no Latin-1 character
        {"1403000000616263", QStringLiteral("abc"), true},        // UTF-8 of ASCII
        {"1402000000c3a4", QStringLiteral("ä"), false},           // UTF-8 of more
        {"12010000006100", QStringLiteral("a"), false},           // UTF-16
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        for (int bufSize : {2, 1024}) {
            TBytesStream bs(Hex(c.Stored));
            TReader r(&bs, bufSize);
            // Filled beforehand to show that the call empties it when it returns decoded text
            // instead.
            QByteArray latin1 = "left over";
            const QString text = r.ReadString(latin1);
            // A null result tells the caller to take the bytes; exactly one of the two outputs
            // holds the text.
            EXPECT_EQ(text.isNull(), c.AsBytes);
            EXPECT_EQ(c.AsBytes ? QString::fromLatin1(latin1) : text, c.Text);
            EXPECT_EQ(latin1.isEmpty(), !c.AsBytes);
        }
    }
}

TEST(ValueStream, ReadsBackWhatWasWritten)
{
    // The last two are the awkward ones: a lone surrogate, which a conversion to UTF-8 would
    // replace, and a NUL character, at which a zero-terminated copy would stop.
    const QStringList texts = {QString(),
                               QStringLiteral("abc"),
                               QStringLiteral("ä"),
                               QStringLiteral("Bär"),
                               QString(300, QLatin1Char('z')),
                               QStringLiteral("日本語テキスト"),
                               QStringLiteral("Grüße, 😀!"),
                               QString(QChar(0xD800)) + QStringLiteral("ab"),
                               QString(QChar(0)) + QStringLiteral("x")};
    const QByteArray bytes = Written([&](TWriter& w) {
        for (int32_t v : {0, 127, -128, 128, -129, 32767, -32768, 32768, INT32_MIN, INT32_MAX})
            w.WriteInteger(v);
        w.WriteInteger(int64_t(1) << 40);
        w.WriteInteger(INT64_MIN);
        for (double d : {0.0, -0.0, 1.0, -2.5, 0.1, 1e308, -1e-310, 5e-324, 2.2250738585072014e-308})
            w.WriteFloat(d);
        w.WriteDate(45000.75);
        w.WriteBoolean(true);
        w.WriteBoolean(false);
        for (const QString& t : texts)
            w.WriteString(t);
        w.WriteChar(QChar(0x20AC));
        w.WriteListBegin();
        w.WriteListEnd();
    });
    // With these sizes most values straddle a refill, at differing places.
    for (int bufSize : {1, 2, 5, 11, 1024}) {
        SCOPED_TRACE(bufSize);
        TBytesStream bs(bytes);
        TReader r(&bs, bufSize);
        // The reads must mirror the writes above in order and type, as each one takes the next
        // value in the stream.
        for (int32_t v : {0, 127, -128, 128, -129, 32767, -32768, 32768, INT32_MIN, INT32_MAX})
            EXPECT_EQ(r.ReadInteger(), v);
        EXPECT_EQ(r.ReadInt64(), int64_t(1) << 40);
        EXPECT_EQ(r.ReadInt64(), INT64_MIN);
        for (double d : {0.0, -0.0, 1.0, -2.5, 0.1, 1e308, -1e-310, 5e-324, 2.2250738585072014e-308}) {
            const double got = r.ReadFloat();
            // Compared as bits, because 0.0 == -0.0 would hide a lost sign.
            EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(d)) << d;
        }
        EXPECT_EQ(r.ReadDate(), 45000.75);
        EXPECT_TRUE(r.ReadBoolean());
        EXPECT_FALSE(r.ReadBoolean());
        for (const QString& t : texts)
            EXPECT_EQ(r.ReadString(), t);
        EXPECT_EQ(r.ReadChar(), QChar(0x20AC));
        r.ReadListBegin();
        // Only looks ahead: the end mark is still there for ReadListEnd to consume.
        EXPECT_TRUE(r.EndOfList());
        r.ReadListEnd();
        // The position counts the bytes handed out, not those read ahead into the buffer.
        EXPECT_EQ(r.Position(), bytes.size());
    }
}

TEST(ValueStream, ExtendedSpecialValuesRoundTrip)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (double d : {inf, -inf}) {
        uint8_t b[10];
        DoubleToExtended(d, b);
        EXPECT_EQ(ExtendedToDouble(b), d);
    }
    uint8_t b[10];
    DoubleToExtended(std::numeric_limits<double>::quiet_NaN(), b);
    EXPECT_TRUE(std::isnan(ExtendedToDouble(b)));

    // A fixed seed keeps a failure repeatable.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = rng();
        const double d = std::bit_cast<double>(bits);
        // For NaN the check above asks only that it stays a NaN; its bits need not survive, so
        // such patterns are left out.
        if (std::isnan(d))
            continue;
        DoubleToExtended(d, b);
        ASSERT_EQ(std::bit_cast<uint64_t>(ExtendedToDouble(b)), bits);
    }
}

TEST(ValueStream, ExtendedOutsideTheDoubleRange)
{
    // Exponent field 0x43FF is 2^1024: above the double range.
    const QByteArray big = Hex("0000000000000080ff43");
    // 0x43ff is 17407, and 17407 - 16383 = 1024.
    EXPECT_THROW(ExtendedToDouble(reinterpret_cast<const uint8_t*>(big.constData())), EOverflow);
    // The largest finite double with its lowest bits set rounds up to 2^1024: overflow as well.
    const QByteArray roundsUp = Hex("fffffffffffffffffe43");
    // A double keeps 53 of the 64 significand bits. The 11 dropped bits are all ones, so the value
    // is rounded up and carries into the next exponent, from 1023 to 1024.
    EXPECT_THROW(ExtendedToDouble(reinterpret_cast<const uint8_t*>(roundsUp.constData())), EOverflow);
    // 2^-2000 and its negative: zero of the sign.
    const QByteArray negTiny = Hex("00000000000000802f b8");
    // The exponent field is 0x382f = 14383, and 14383 - 16383 = -2000, far below the smallest
    // subnormal 2^-1074. The two values differ only in the sign bit.
    const QByteArray tiny = Hex("00000000000000802f38");
    EXPECT_EQ(std::bit_cast<uint64_t>(ExtendedToDouble(reinterpret_cast<const uint8_t*>(negTiny.constData()))),
              std::bit_cast<uint64_t>(-0.0));
    EXPECT_EQ(std::bit_cast<uint64_t>(ExtendedToDouble(reinterpret_cast<const uint8_t*>(tiny.constData()))),
              uint64_t(0));
}

// Where long double is the 80-bit format, the hardware conversion is the reference for rounding.
TEST(ValueStream, ExtendedRoundsToNearestLikeTheHardware)
{
    // 64 significand digits mark the 80-bit format. Elsewhere the bytes copied below would not
    // form a valid long double, so the test is skipped.
    if constexpr (std::numeric_limits<long double>::digits != 64 || sizeof(long double) < 10) {
        GTEST_SKIP() << "no 80-bit long double";
    } else {
        std::mt19937_64 rng(11);
        for (int i = 0; i < 200000; ++i) {
            uint8_t b[10];
            // The top bit is the explicit integer bit. It has to be set for a normal number in
            // this format, otherwise the hardware treats the pattern as invalid.
            const uint64_t sig = rng() | (uint64_t(1) << 63);
            // Exponents around the double range, including its subnormal band.
            const int exp = 16383 - 1100 + static_cast<int>(rng() % 2150);
            // The exponent runs from 2^-1100 to 2^1049, so it covers underflow to zero,
            // subnormals, normal values and overflow; the random bit 15 is the sign.
            const uint16_t se = static_cast<uint16_t>(exp | ((rng() & 1) << 15));
            std::memcpy(b, &sig, 8);
            std::memcpy(b + 8, &se, 2);
            // Zeroed first, since only 10 bytes are copied and the type may be wider.
            long double ld = 0;
            std::memcpy(&ld, b, 10);
            const double expected = static_cast<double>(ld);
            // The one intended difference: where the hardware yields infinity, the conversion
            // raises EOverflow.
            if (std::isinf(expected)) {
                EXPECT_THROW(ExtendedToDouble(b), EOverflow);
                continue;
            }
            const double got = ExtendedToDouble(b);
            ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(expected)) << i;
        }
    }
}

TEST(ValueStream, ReaderAcceptsOnlyTheDocumentedTags)
{
    const QByteArray int64Value = Hex("130000008000000000");
    // ReadInteger has a 32-bit result and refuses the 64-bit tag; ReadInt64 takes the same bytes.
    EXPECT_EQ(ReadFailure(int64Value, [](TReader& r) { r.ReadInteger(); }), kInvalidValue);
    EXPECT_EQ(ReadFailure(int64Value, [](TReader& r) { EXPECT_EQ(r.ReadInt64(), int64_t(1) << 31); }), QString());

    // ReadFloat also takes integers and the 8-byte double of tag 15, but not the 4-byte single of
    // tag 0f.
    EXPECT_EQ(ReadFailure(Hex("0205"), [](TReader& r) { EXPECT_EQ(r.ReadFloat(), 5.0); }), QString());
    EXPECT_EQ(ReadFailure(Hex("15000000000000f83f"), [](TReader& r) { EXPECT_EQ(r.ReadFloat(), 1.5); }), QString());
    EXPECT_EQ(ReadFailure(Hex("0f0000c03f"), [](TReader& r) { r.ReadFloat(); }), kInvalidValue);
    EXPECT_EQ(ReadFailure(Hex("0400000080"), [](TReader& r) { EXPECT_EQ(r.ReadDate(), double(INT32_MIN)); }),
              QString());
    EXPECT_EQ(ReadFailure(Hex("0201"), [](TReader& r) { r.ReadBoolean(); }), kInvalidValue);
    EXPECT_EQ(ReadFailure(Hex("09"), [](TReader& r) { r.ReadString(); }), kInvalidValue);
    // A character is stored as a string of exactly one, so two characters and none are both
    // refused.
    EXPECT_EQ(ReadFailure(Hex("06026162"), [](TReader& r) { r.ReadChar(); }), kInvalidValue);
    EXPECT_EQ(ReadFailure(Hex("0600"), [](TReader& r) { r.ReadChar(); }), kInvalidValue);
    EXPECT_EQ(ReadFailure(Hex("0201"), [](TReader& r) { r.ReadListBegin(); }), kInvalidValue);

    // The four string forms; ANSI bytes are code page 1252 (0x80 is the euro sign).
    const std::vector<std::pair<const char*, QString>> strings = {
        {"0603418041", QStringLiteral("A€A")},
        {"0c03000000e4f680", QStringLiteral("äö€")},
        {"1202000000e40042 00", QStringLiteral("äB")},
        {"1404000000 42c3a472", QStringLiteral("Bär")},
    };
    // A buffer of four bytes is shorter than each of these values, so they are put together from
    // several fills.
    for (const auto& [hex, text] : strings) {
        TBytesStream bs(Hex(hex));
        TReader r(&bs, 4);
        EXPECT_EQ(r.ReadString(), text) << hex;
    }
}

TEST(ValueStream, CheckValueSkipsTheWrongValueBeforeRaising)
{
    // A list where an integer was expected: the whole list is consumed, then the error.
    TBytesStream bs(Hex("01 0201 0603616263 00 0207"));
    TReader r(&bs, 1024);
    try {
        // The list 01 .. 00 holds a number and a string. Both and the end mark are consumed before
        // the error is raised, so a caller that catches it can go on with the value behind, here
        // 7.
        r.CheckValue(vaInt8);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), kInvalidValue);
    }
    EXPECT_EQ(r.ReadInteger(), 7);
}

TEST(ValueStream, SkipValueSkipsEveryTag)
{
    const std::vector<const char*> values = {
        "00",
        "08",
        "09",
        "0d",
        "02ff",
        "03ffff",
        "04ffffffff",
        "05 00000000000000 80ff3f",
        "0603616263",
        "0703616263",
        "0a03000000 010203",
        "0b 0161 026263 00",
        "0c02000000 6162",
        "0e00",
        "0f0000803f",
        "10 0000000000000000",
        "11 0000000000000000",
        "1202000000 41004200",
        "13 0000000000000001",
        "1402000000 c3a4",
        "15 000000000000f03f",
        "01 0201 01 0600 00 00", // nested lists
        // collection: an item with a leading index, a property and a nested list value; then an empty item
        "0e 0205 01 0457696474 0264 0346 6f6f 01 0201 00 00 01 00 00",
    };
    for (const char* hex : values) {
        for (int bufSize : {1, 4, 1024}) {
            SCOPED_TRACE(std::string(hex) + " buffer " + std::to_string(bufSize));
            // 02 2a, the number 42, is put behind every value. It is read correctly only if the
            // skip took neither a byte too few nor one too many.
            TBytesStream bs(Hex(hex) + Hex("022a"));
            TReader r(&bs, bufSize);
            r.SkipValue();
            EXPECT_EQ(r.ReadInteger(), 42);
        }
    }
    // One above the highest tag in the table, so it has no known length and cannot be skipped.
    EXPECT_EQ(ReadFailure(Hex("16"), [](TReader& r) { r.SkipValue(); }), kInvalidValue);
}

TEST(ValueStream, TruncatedInputIsAReadErrorAtEveryCut)
{
    const QByteArray whole = Written([](TWriter& w) {
        w.WriteInteger(300);
        w.WriteInteger(100000);
        w.WriteInteger(int64_t(1) << 40);
        w.WriteFloat(3.25);
        w.WriteString(QStringLiteral("abc"));
        w.WriteString(QString(300, QLatin1Char('q')));
        w.WriteString(QStringLiteral("Bär"));
        w.WriteString(QStringLiteral("ä"));
        w.WriteDate(2.0);
        w.WriteListBegin();
        w.WriteBoolean(true);
        w.WriteListEnd();
    });
    // Twelve calls here but ten skips below, because the list with its boolean and end mark counts
    // as one value.
    auto readAll = [](TReader& r) {
        r.ReadInteger();
        r.ReadInteger();
        r.ReadInt64();
        r.ReadFloat();
        r.ReadString();
        r.ReadString();
        r.ReadString();
        r.ReadString();
        r.ReadDate();
        r.ReadListBegin();
        r.ReadBoolean();
        r.ReadListEnd();
    };
    auto skipAll = [](TReader& r) {
        for (int i = 0; i < 10; ++i)
            r.SkipValue();
    };
    EXPECT_EQ(ReadFailure(whole, readAll), QString());
    EXPECT_EQ(ReadFailure(whole, skipAll), QString());
    // Each proper prefix must fail, the empty one included. The cut falls into tags, lengths and
    // payloads in turn, and the error has to be the same whatever the buffer size.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        for (int bufSize : {1, 7, 1024}) {
            SCOPED_TRACE(std::to_string(cut) + " / " + std::to_string(bufSize));
            EXPECT_EQ(ReadFailure(whole.left(cut), readAll, bufSize), kReadError);
            EXPECT_EQ(ReadFailure(whole.left(cut), skipAll, bufSize), kReadError);
        }
    }
    // The documented case: a 32-bit integer whose stream ends after two payload bytes.
    EXPECT_EQ(ReadFailure(Hex("040102"), [](TReader& r) { r.ReadInteger(); }), kReadError);
}

TEST(ValueStream, OversizedLengthsFailBeforeAllocating)
{
    // A length is compared with what the stream still holds before memory is taken for it. The
    // UTF-16 case has 2147483647 units, which are 4294967294 bytes, so the comparison needs more
    // than 32 bits. Negative lengths are an invalid value, not a short stream.
    const std::vector<std::pair<const char*, QString>> cases = {
        {"0cffffff7f 41", kReadError},   // LString of 2 GiB over one byte
        {"14ffffff7f 41", kReadError},   // UTF-8 likewise
        {"12ffffff7f 4100", kReadError}, // 2^31 UTF-16 units
        {"0c ffffffff", kInvalidValue},  // negative length
        {"12 feffffff", kInvalidValue},  {"06 05 6162", kReadError},
    };
    for (const auto& [hex, message] : cases) {
        EXPECT_EQ(ReadFailure(Hex(hex), [](TReader& r) { r.ReadString(); }), message) << hex;
        // Skipping checks the lengths in the same way, so it reports the same message as reading.
        EXPECT_EQ(ReadFailure(Hex(hex), [](TReader& r) { r.SkipValue(); }), message) << hex;
    }
    EXPECT_EQ(ReadFailure(Hex("0affffff7f00"), [](TReader& r) { r.SkipValue(); }), kReadError);
    // The array's count comes first: 0x3fffffff elements with only one value behind. A count of
    // -1, as in the next case, is an invalid value.
    EXPECT_EQ(ReadFailure(Hex("04ffffff3f 0201"),
                          [](TReader& r) {
                              TSingleArray a;
                              ReadSingleArray(&r, a);
                          }),
              kReadError);
    EXPECT_EQ(ReadFailure(Hex("02ff"),
                          [](TReader& r) {
                              TSingleArray a;
                              ReadSingleArray(&r, a);
                          }),
              kInvalidValue);
    TBytesStream bs(Hex("0102"));
    TReader r(&bs, 16);
    EXPECT_THROW(r.ReadBytes(3), EReadError);
}

TEST(ValueStream, GarbageNeverCrashesOrHangs)
{
    // Deep nesting is skipped without recursion.
    QByteArray deep(1 << 20, char(vaList));
    // 2^20 lists are opened and none is closed, so the stream runs out. With one nesting level per
    // call this would exhaust the stack.
    EXPECT_EQ(ReadFailure(deep, [](TReader& r) { r.SkipValue(); }), kReadError);
    // Adds as many end marks as there are open lists, so the same input becomes one complete
    // value.
    deep.append(QByteArray(1 << 20, char(vaNull)));
    EXPECT_EQ(ReadFailure(deep, [](TReader& r) { r.SkipValue(); }), QString());

    // Fixed seed, so a failing input can be made again.
    std::mt19937 rng(3);
    for (int i = 0; i < 3000; ++i) {
        QByteArray junk(static_cast<qsizetype>(rng() % 64), Qt::Uninitialized);
        for (char& c : junk)
            c = static_cast<char>(rng() % 24); // mostly valid tags
        TBytesStream bs(junk);
        TReader r(&bs, 8);
        try {
            // Ends only because each skip either takes at least one byte or raises. A read error
            // is a proper result here; any other exception fails the test.
            while (r.BytesLeft() > 0)
                r.SkipValue();
        } catch (const EReadError&) {}
    }
}

TEST(ValueStream, ReaderGivesBackTheBytesReadAhead)
{
    const QByteArray bytes = Written([](TWriter& w) {
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("abcdef"));
        w.WriteFloat(2.0);
        w.WriteInteger(99999);
    });
    // Tag and byte for the number, tag, length and six letters for the string, tag and ten bytes
    // for the float: 21 in all.
    const int64_t endOfThird = 2 + 8 + 11;
    // 21 ends a buffer exactly behind the third value and 22 one byte later; the large size reads
    // everything ahead.
    for (int bufSize : {1, 3, 8, 21, 22, 4096}) {
        TBytesStream bs(bytes);
        {
            TReader r(&bs, bufSize);
            r.ReadInteger();
            r.ReadString();
            r.ReadFloat();
            EXPECT_EQ(r.Position(), endOfThird);
        }
        // The reader's destructor moves the stream back over the bytes that it had fetched but not
        // handed out, so another reader can go on there.
        EXPECT_EQ(bs.Position(), endOfThird) << bufSize;
    }
}

TEST(ValueStream, FlushBufferJoinsValuesAndRawStreamBytes)
{
    TMemoryStream ms;
    {
        TWriter w(&ms, 1024);
        w.WriteInteger(int64_t(3));
        // Counts the buffered bytes as well; the stream itself reaches 2 only through the flush.
        EXPECT_EQ(w.Position(), 2);
        w.FlushBuffer();
        EXPECT_EQ(ms.Position(), 2);
        // Written past the writer, so the flush before it is needed to keep the number in front of
        // these bytes.
        ms.WriteBuffer("xyz", 3);
        w.WriteInteger(5);
        // 2 + 3 + 2: the writer goes by the stream's position, so the raw bytes are included.
        EXPECT_EQ(w.Position(), 7);
    }
    EXPECT_EQ(ms.ToBytes().toHex(), QByteArray("0203") + QByteArray("xyz").toHex() + QByteArray("0205"));

    ms.SetPosition(0);
    TReader r(&ms, 1024);
    const int32_t n = r.ReadInteger();
    // Drops what was read ahead and sets the stream to the reader's logical position, so the raw
    // read starts at x. The reader afterwards refills from wherever that read left the stream.
    r.FlushBuffer();
    EXPECT_EQ(ms.ReadBytes(n), QByteArray("xyz"));
    EXPECT_EQ(r.ReadInteger(), 5);
}

TEST(ValueStream, RawBlocksLargerThanTheBuffer)
{
    QByteArray block(5000, Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 7);
    const QByteArray bytes = Written(
        [&](TWriter& w) {
            w.WriteInteger(1);
            w.WriteInteger(int64_t(block.size()));
            // Raw bytes without a tag or length; the number written before them is what tells the
            // reading side how many to take.
            w.Write(block.constData(), block.size());
            w.WriteInteger(2);
        },
        256);
    TBytesStream bs(bytes);
    TReader r(&bs, 256);
    EXPECT_EQ(r.ReadInteger(), 1);
    // The inner call runs first and supplies the 5000. The block is larger than the buffer, so one
    // fill cannot hold it.
    EXPECT_EQ(r.ReadBytes(r.ReadInt64()), block);
    EXPECT_EQ(r.ReadInteger(), 2);
}

// A stream that takes no bytes, as a full disk would.
class TFullStream : public TStream {
public:
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
};

TEST(ValueStream, StreamFailuresPassThroughFlushButNotTheDestructor)
{
    TFullStream full;
    // Held by pointer so that the destruction can be triggered and checked on its own.
    auto w = std::make_unique<TWriter>(&full, 8);
    w->WriteInteger(1); // buffered: the stream is not touched yet
    EXPECT_THROW(w->WriteString(QStringLiteral("longer than the buffer")), EWriteError);
    // The buffered bytes could not be written, so the next flush fails again instead of passing in
    // silence.
    EXPECT_THROW(w->FlushBuffer(), EWriteError);
    // A destructor that let the exception out would end the program, so the failure is swallowed
    // there. Code that must learn of it has to call FlushBuffer first.
    EXPECT_NO_THROW(w.reset());
}

// A plain struct with no base class, used by the font functions through its accessors. The tests
// fill it by position, so the order of the four fields matters.
struct TestFont {
    QString FName = QStringLiteral("Arial");
    int FSize = 10;
    uint32_t FColor = 0;
    TFontStyles FStyle;
    QString Name() const { return FName; }
    int Size() const { return FSize; }
    uint32_t Color() const { return FColor; }
    TFontStyles Style() const { return FStyle; }
    void SetName(const QString& V) { FName = V; }
    void SetSize(int V) { FSize = V; }
    void SetColor(uint32_t V) { FColor = V; }
    void SetStyle(TFontStyles V) { FStyle = V; }
};

TEST(ValueStream, FontStoresNameSizeColourBoldAndItalic)
{
    TestFont font{QStringLiteral("Tahoma"), 12, 0x00FF8040, fsItalic | fsUnderline | fsStrikeOut};
    const QByteArray bytes = Written([&](TWriter& w) { WriteFontToWriter(&w, &font); });
    // Name, size 0c, colour with its low byte first, then 08 for not bold and 09 for italic.
    // Underline and strike-out leave no trace in the bytes.
    EXPECT_EQ(bytes.toHex(), QByteArray("06065461686f6d61") + "020c" + "044080ff00" + "08" + "09");
    // Starts out bold and underlined: after reading, both must be gone, since the stored style
    // replaces the old one and is not merged into it.
    TestFont back{QStringLiteral("x"), 1, 1, fsBold | fsUnderline};
    TBytesStream bs(bytes);
    TReader r(&bs, 1024);
    ReadFontFromReader(&r, &back);
    EXPECT_EQ(back.FName, QStringLiteral("Tahoma"));
    EXPECT_EQ(back.FSize, 12);
    EXPECT_EQ(back.FColor, 0x00FF8040u);
    EXPECT_EQ(back.FStyle, TFontStyles(fsItalic));
}

TEST(ValueStream, SingleArrayRoundTripsInSinglePrecision)
{
    const TSingleArray values = {0.0f, -1.5f, 3.1415927f, 1e-40f, std::numeric_limits<float>::max()};
    const QByteArray bytes = Written([&](TWriter& w) { WriteSingleArray(&w, values); });
    EXPECT_EQ(bytes.left(2).toHex(), QByteArray("0205"));
    // Two bytes for the count, then a tag and ten bytes for each of the five elements.
    EXPECT_EQ(bytes.size(), 2 + 5 * 11);
    // The old element has to disappear. Widening a float to the stored format is exact, even for
    // the subnormal 1e-40f, so plain equality is right below.
    TSingleArray back = {9.0f};
    TBytesStream bs(bytes);
    TReader r(&bs, 1024);
    ReadSingleArray(&r, back);
    EXPECT_EQ(back, values);
}

} // namespace

/*
 * Checks a password-keyed stream cipher on memory streams and on length-prefixed string blocks.
 * The fixed hex vectors pin the key derivation, because a round trip alone would still pass after
 * both directions had changed together. The other tests hand the output of one object to a second
 * one made from the same password, and feed in damaged blocks, which must raise EReadError.
 */
#include "foundation/settings/CryptStuff.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(CryptStuff, KnownPasswordGivesKnownBytes)
{
    // Independently computed: RC4 keyed with the first 5 bytes of the MD5 digest and 11 zero bytes.
    const std::vector<std::pair<QByteArray, const char*>> cases = {
        {"Key", "ea9e2a501cdf414751"},
        {"", "52f91b4b62d2719995"},
        {QByteArray("Gr\xfc\xdf"
                    "e"),
         "dd1a5b619c448e351c"},
    };
    for (const auto& [password, hex] : cases) {
        TCryptClass crypt(password);
        TMemoryStream ms;
        ms.WriteBuffer("Plaintext", 9);
        // The position must neither limit the work nor get lost: all 9 bytes are enciphered from
        // offset 0, and the position is 3 again afterwards.
        ms.SetPosition(3);
        crypt.CryptMemoryStream(&ms);
        EXPECT_EQ(ms.ToBytes().toHex(), QByteArray(hex));
        EXPECT_EQ(ms.Position(), 3);
        EXPECT_EQ(ms.Size(), 9);
    }
}

TEST(CryptStuff, StreamsRoundTripBetweenObjectsOfOnePassword)
{
    QByteArray content(100000, Qt::Uninitialized);
    // 31 is odd, so each run of 256 bytes holds all byte values: 7, 38, 69 and so on.
    for (int i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 31 + 7);
    TMemoryStream ms;
    ms.WriteBytes(content);

    TCryptClass a(QStringLiteral("Grüße"));
    a.CryptMemoryStream(&ms);
    const QByteArray first = ms.ToBytes();
    EXPECT_NE(first, content);
    // The UTF-16 password hashes its code page 1252 bytes: the same key as the 8-bit form.
    TCryptClass b(QByteArray("Gr\xfc\xdf"
                             "e"));
    b.DecryptMemoryStream(&ms);
    EXPECT_EQ(ms.ToBytes(), content);
    // Each call starts the key stream anew.
    a.CryptMemoryStream(&ms);
    EXPECT_EQ(ms.ToBytes(), first);

    TMemoryStream empty;
    a.CryptMemoryStream(&empty);
    EXPECT_EQ(empty.Size(), 0);
    // A null stream must be tolerated; there is nothing to compare, the call just has to return.
    a.CryptMemoryStream(nullptr);
}

TEST(CryptStuff, StringBlocks)
{
    TCryptClass crypt(QByteArray("secret"));
    QByteArray block = crypt.CryptString("Hallo Welt");
    // Four length bytes, low byte first and left in clear, plus 10 enciphered characters.
    ASSERT_EQ(block.size(), 14);
    EXPECT_EQ(block.left(4).toHex(), QByteArray("0a000000"));
    EXPECT_NE(block.mid(4), QByteArray("Hallo Welt"));

    TCryptClass other(QByteArray("secret"));
    EXPECT_EQ(other.DecryptString(block), QByteArray("Hallo Welt"));
    EXPECT_EQ(block.left(4).toHex(), QByteArray("0a000000"));
    EXPECT_EQ(block.mid(4), QByteArray("Hallo Welt")); // deciphered in place

    QByteArray emptyBlock = crypt.CryptString(QByteArray());
    EXPECT_EQ(emptyBlock.toHex(), QByteArray("00000000"));
    EXPECT_EQ(crypt.DecryptString(emptyBlock), QByteArray());
}

TEST(CryptStuff, TruncatedOrCorruptStringBlocksAreReadErrors)
{
    TCryptClass crypt(QByteArray("secret"));
    const QByteArray good = crypt.CryptString("abcdef");
    // Blocks of 0 and 3 bytes cannot hold the length, and the one of 9 has only 5 of its 6
    // characters. The last two claim lengths of -1 and 2147483647 with a single byte behind them.
    for (QByteArray bad : {QByteArray(), good.left(3), good.left(9), QByteArray::fromHex("ffffffff00"),
                           QByteArray::fromHex("ffffff7f00")}) {
        // DecryptString works in place, so the length has to be checked before the first byte is
        // changed.
        const QByteArray before = bad;
        try {
            crypt.DecryptString(bad);
            ADD_FAILURE() << bad.toHex().constData();
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Stream-Lesefehler"));
        }
        EXPECT_EQ(bad, before);
    }
}

} // namespace

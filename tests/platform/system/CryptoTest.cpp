/*
 * Checks MD5 and RC4 against fixed digests and ciphertexts, then a set of CryptoAPI-style calls
 * against those two building blocks. Context chains the calls in the order they depend on each
 * other: provider, MD5 hash of the password, RC4 key derived from that hash. The later tests
 * encrypt through Context and compare with TRc4 keyed from Md5Digest, so a failure in the first
 * two tests also casts doubt on the third.
 */
#include "platform/system/Crypto.h"

#include <gtest/gtest.h>

namespace {

TEST(Crypto, Md5MatchesTheReferenceDigests)
{
    const std::vector<std::pair<QByteArray, const char*>> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : cases)
        EXPECT_EQ(Md5Digest(input).toHex(), QByteArray(digest)) << input.constData();
}

TEST(Crypto, Rc4MatchesThePublishedVectors)
{
    const std::vector<std::tuple<QByteArray, QByteArray, const char*>> cases = {
        {"Key", "Plaintext", "bbf316e8d940af0ad3"},
        {"Wiki", "pedia", "1021bf0420"},
        {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
    };
    for (const auto& [key, plain, cipher] : cases) {
        // Apply works in place, so the const test case is copied first.
        QByteArray data = plain;
        TRc4 rc4(key);
        rc4.Apply(reinterpret_cast<uint8_t*>(data.data()), static_cast<size_t>(data.size()));
        EXPECT_EQ(data.toHex(), QByteArray(cipher)) << key.constData();
    }
}

struct Context {
    HCRYPTPROV Prov = 0;
    HCRYPTHASH Hash = 0;
    HCRYPTKEY Key = 0;
    explicit Context(const QByteArray& Password, uint32_t DeriveFlags = 0)
    {
        EXPECT_TRUE(CryptAcquireContextW(&Prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
        EXPECT_TRUE(CryptCreateHash(Prov, CALG_MD5, 0, 0, &Hash));
        EXPECT_TRUE(CryptHashData(Hash, reinterpret_cast<const uint8_t*>(Password.constData()),
                                  static_cast<uint32_t>(Password.size()), 0));
        EXPECT_TRUE(CryptDeriveKey(Prov, CALG_RC4, Hash, DeriveFlags, &Key));
    }
    ~Context()
    {
        // The hash and the key go before the provider they were created from.
        CryptDestroyHash(Hash);
        CryptDestroyKey(Key);
        CryptReleaseContext(Prov, 0);
    }
    QByteArray Encrypt(QByteArray Data, bool Final = true)
    {
        // RC4 is a stream cipher: the output is as long as the input, so one length serves as data
        // size and as buffer size.
        uint32_t len = static_cast<uint32_t>(Data.size());
        EXPECT_TRUE(CryptEncrypt(Key, 0, Final, 0, reinterpret_cast<uint8_t*>(Data.data()), &len, len));
        return Data;
    }
};

TEST(Crypto, DerivedKeyLengthAndSalt)
{
    const QByteArray digest = Md5Digest("Key");
    auto rc4 = [](const QByteArray& Key) {
        QByteArray data("Plaintext");
        TRc4(Key).Apply(reinterpret_cast<uint8_t*>(data.data()), 9);
        return data;
    };
    // The upper 16 bits of the flags give the key length in bits: 128 takes all 16 digest bytes,
    // 56 takes 7. A length of 0 means 40 bits, which is 5 bytes, padded to 16 by the salt unless
    // CRYPT_NO_SALT is set.
    const std::vector<std::pair<uint32_t, QByteArray>> cases = {
        {0, digest.left(5) + QByteArray(11, '\0')}, // 40 bits and 11 zero bytes of salt
        {CRYPT_NO_SALT, digest.left(5)},
        {128u << 16, digest},
        {(56u << 16) | CRYPT_NO_SALT, digest.left(7)},
    };
    for (const auto& [flags, key] : cases) {
        Context c("Key", flags);
        EXPECT_EQ(c.Encrypt("Plaintext"), rc4(key)) << std::hex << flags;
    }
    // Independently computed: RC4 with key MD5("Key")[0..5] followed by 11 zero bytes.
    EXPECT_EQ(Context("Key").Encrypt("Plaintext").toHex(), QByteArray("ea9e2a501cdf414751"));
}

TEST(Crypto, FinalRestartsTheKeyStream)
{
    Context c("pw");
    const QByteArray once = c.Encrypt("abcdef");
    EXPECT_EQ(c.Encrypt("abcdef"), once);
    // Without Final the stream runs on, so two halves give the bytes of one message.
    const QByteArray head = c.Encrypt("abc", false);
    // "def" continues at the fourth key stream byte. The head is stored in its own statement
    // because the two calls must run in this order.
    EXPECT_EQ(head + c.Encrypt("def"), once);
}

TEST(Crypto, BadHandlesAndArgumentsFailAndLeaveDataAlone)
{
    HCRYPTPROV prov = 0;
    EXPECT_FALSE(CryptAcquireContextW(&prov, u"Container", nullptr, PROV_RSA_FULL, 0));
    EXPECT_EQ(prov, 0u);
    EXPECT_FALSE(CryptAcquireContextW(&prov, nullptr, nullptr, 24, CRYPT_VERIFYCONTEXT));

    QByteArray data("unchanged");
    uint32_t len = static_cast<uint32_t>(data.size());
    EXPECT_FALSE(CryptEncrypt(0, 0, true, 0, reinterpret_cast<uint8_t*>(data.data()), &len, len));
    EXPECT_FALSE(CryptDecrypt(12345, 0, true, 0, reinterpret_cast<uint8_t*>(data.data()), &len));
    EXPECT_EQ(data, QByteArray("unchanged"));

    Context c("x");
    EXPECT_FALSE(CryptHashData(c.Hash, reinterpret_cast<const uint8_t*>("more"), 4, 0)); // used for a key
    EXPECT_FALSE(CryptDestroyKey(c.Hash));                                               // a hash is no key
    // A request for 32 bits fails and also writes 0 over the handle that the constructor had
    // filled.
    EXPECT_FALSE(CryptDeriveKey(c.Prov, CALG_RC4, c.Hash, 32u << 16, &c.Key));
    EXPECT_EQ(c.Key, 0u);
}

} // namespace

/*
 * Enciphers and deciphers memory streams and length-prefixed strings with a key derived from a
 * password. Both constructors go through Setup, which builds provider, hash and key in that order,
 * and the destructor releases them. The public methods check their input and hand the bytes to
 * Process, which changes them in place.
 */
#include "foundation/settings/CryptStuff.h"

#include "platform/rtl/CodePage1252.h"
#include "platform/rtl/Exceptions.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

TCryptClass::TCryptClass(const QString& Password) { Setup(StringToAnsi(Password)); }

TCryptClass::TCryptClass(const QByteArray& Password) { Setup(Password); }

void TCryptClass::Setup(const QByteArray& Password)
{
    FPassword = Password;
    // Results are deliberately not checked: a failed step leaves its handle zero and later calls do nothing.
    CryptAcquireContextW(&FProv, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT);
    CryptCreateHash(FProv, CALG_MD5, 0, 0, &FHash);
    CryptHashData(FHash, reinterpret_cast<const uint8_t*>(FPassword.constData()),
                  static_cast<uint32_t>(FPassword.size()), 0);
    // The key comes from the hash, so the password must have been fed in before this call.
    CryptDeriveKey(FProv, CALG_RC4, FHash, 0, &FKey);
}

TCryptClass::~TCryptClass()
{
    // Hash and key belong to the provider, so the context is released last.
    if (FHash)
        CryptDestroyHash(FHash);
    if (FKey)
        CryptDestroyKey(FKey);
    if (FProv)
        CryptReleaseContext(FProv, 0);
}

void TCryptClass::Process(uint8_t* Data, int64_t Count, bool Encrypt)
{
    // One message over the whole data. Beyond the 32-bit length of one call the message continues
    // over further calls (Final only on the last), which gives the same key stream.
    constexpr int64_t kMaxCall = 0x40000000;
    // The body runs at least once, so callers pass only counts above zero. For 2.5 GiB it makes
    // calls of 1, 1 and 0.5 GiB, the last one final.
    do {
        const int64_t n = std::min(Count, kMaxCall);
        const bool final = n == Count;
        uint32_t len = static_cast<uint32_t>(n);
        if (Encrypt)
            CryptEncrypt(FKey, 0, final, 0, Data, &len, len);
        else
            CryptDecrypt(FKey, 0, final, 0, Data, &len);
        Data += n;
        Count -= n;
    } while (Count > 0);
}

void TCryptClass::CryptMemoryStream(TCustomMemoryStream* MemStream)
{
    if (MemStream && MemStream->Size() > 0)
        Process(reinterpret_cast<uint8_t*>(MemStream->Memory()), MemStream->Size(), true);
}

void TCryptClass::DecryptMemoryStream(TCustomMemoryStream* MemStream)
{
    if (MemStream && MemStream->Size() > 0)
        Process(reinterpret_cast<uint8_t*>(MemStream->Memory()), MemStream->Size(), false);
}

QByteArray TCryptClass::CryptString(const QByteArray& Text)
{
    const qsizetype n = Text.size();
    // "abc" gives seven bytes: 03 00 00 00 and three enciphered ones.
    QByteArray block(n + 4, '\0');
    qToLittleEndian<int32_t>(static_cast<int32_t>(n), block.data());
    if (n > 0) {
        std::memcpy(block.data() + 4, Text.constData(), static_cast<size_t>(n));
        Process(reinterpret_cast<uint8_t*>(block.data() + 4), n, true);
    }
    return block;
}

QByteArray TCryptClass::DecryptString(QByteArray& Data)
{
    if (Data.size() < 4)
        throw EReadError(QString::fromUtf8(RtlMsg::SReadError));
    const int32_t n = qFromLittleEndian<int32_t>(Data.constData());
    // Rejects a negative or too large length before any byte is touched; bytes beyond the stated
    // length are ignored.
    if (n < 0 || n > Data.size() - 4)
        throw EReadError(QString::fromUtf8(RtlMsg::SReadError));
    if (n == 0)
        return QByteArray();
    uint8_t* text = reinterpret_cast<uint8_t*>(Data.data() + 4);
    Process(text, n, false);
    return QByteArray(reinterpret_cast<const char*>(text), n);
}

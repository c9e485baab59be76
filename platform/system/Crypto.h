// Cryptography: MD5 and RC4, with the provider / hash / key handle model the program's cipher uses.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using HCRYPTPROV = uintptr_t;
using HCRYPTHASH = uintptr_t;
using HCRYPTKEY = uintptr_t;
using ALG_ID = uint32_t;

inline constexpr uint32_t PROV_RSA_FULL = 1;
inline constexpr uint32_t CRYPT_VERIFYCONTEXT = 0xF0000000;
inline constexpr ALG_ID CALG_MD5 = 0x8003;
inline constexpr ALG_ID CALG_RC4 = 0x6801;
// CryptDeriveKey flags: key length in bits in the upper 16 bits, and no salt.
inline constexpr uint32_t CRYPT_NO_SALT = 0x10;

// The 16-byte MD5 digest of Data.
QByteArray Md5Digest(const QByteArray& Data);

// RC4 key schedule and key stream.
class TRc4 {
public:
    explicit TRc4(const QByteArray& Key);
    // XORs the key stream into Data, continuing where the last call stopped.
    void Apply(uint8_t* Data, size_t Count);

private:
    uint8_t FS[256];
    uint8_t FI = 0;
    uint8_t FJ = 0;
};

// Handles are small numbers; an unknown or zero handle makes a call fail and leaves its data alone.
// Only the provider type PROV_RSA_FULL without key container (CRYPT_VERIFYCONTEXT) exists here.
bool CryptAcquireContextW(HCRYPTPROV* Prov, const char16_t* Container, const char16_t* Provider, uint32_t ProvType,
                          uint32_t Flags);
bool CryptReleaseContext(HCRYPTPROV Prov, uint32_t Flags);
bool CryptCreateHash(HCRYPTPROV Prov, ALG_ID Algid, HCRYPTKEY Key, uint32_t Flags, HCRYPTHASH* Hash);
bool CryptHashData(HCRYPTHASH Hash, const uint8_t* Data, uint32_t DataLen, uint32_t Flags);
bool CryptDestroyHash(HCRYPTHASH Hash);
// RC4 from the hash's digest. Without a length in the flags the key is 40 bits: the first 5 digest
// bytes followed by 11 zero bytes of salt (none with CRYPT_NO_SALT).
bool CryptDeriveKey(HCRYPTPROV Prov, ALG_ID Algid, HCRYPTHASH BaseData, uint32_t Flags, HCRYPTKEY* Key);
bool CryptDestroyKey(HCRYPTKEY Key);
// RC4 in place. With Final the key stream starts afresh for the next call.
bool CryptEncrypt(HCRYPTKEY Key, HCRYPTHASH Hash, bool Final, uint32_t Flags, uint8_t* Data, uint32_t* DataLen,
                  uint32_t BufLen);
bool CryptDecrypt(HCRYPTKEY Key, HCRYPTHASH Hash, bool Final, uint32_t Flags, uint8_t* Data, uint32_t* DataLen);

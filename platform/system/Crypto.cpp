/*
 * Computes MD5 digests and runs RC4, directly or through numbered handles kept in one table for
 * the whole process. The handle path starts with a provider, creates a hash from it, feeds the
 * hash with data, derives a key from the digest and then encrypts or decrypts in place with that
 * key. Each handle function holds the table's lock while it looks up and uses an object, so calls
 * on the same key run one after another. The order of calls on a key matters, because its RC4
 * stream moves on with the bytes processed.
 */
#include "platform/system/Crypto.h"

#include <QCryptographicHash>

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

QByteArray Md5Digest(const QByteArray& Data) { return QCryptographicHash::hash(Data, QCryptographicHash::Md5); }

TRc4::TRc4(const QByteArray& Key)
{
    for (int i = 0; i < 256; ++i)
        FS[i] = static_cast<uint8_t>(i);
    const qsizetype n = Key.size();
    // An empty key leaves the table in plain ascending order; the loop below could not run, as i %
    // n would divide by zero.
    if (n == 0)
        return;
    uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
        // The key is repeated over all 256 steps, and the cast keeps the sum modulo 256, so j is
        // always a valid index.
        j = static_cast<uint8_t>(j + FS[i] + static_cast<uint8_t>(Key[i % n]));
        std::swap(FS[i], FS[j]);
    }
}

void TRc4::Apply(uint8_t* Data, size_t Count)
{
    // Works on copies of the two positions and stores them back at the end, so calls with 5 and 3
    // bytes give the same result as one with 8.
    uint8_t i = FI;
    uint8_t j = FJ;
    for (size_t k = 0; k < Count; ++k) {
        i = static_cast<uint8_t>(i + 1);
        j = static_cast<uint8_t>(j + FS[i]);
        std::swap(FS[i], FS[j]);
        Data[k] ^= FS[static_cast<uint8_t>(FS[i] + FS[j])];
    }
    FI = i;
    FJ = j;
}

namespace {

enum class Kind { Provider, Hash, Key };

// One record serves all three kinds; K tells which of the fields below are in use.
struct CryptObject {
    Kind K;
    // Hash
    std::unique_ptr<QCryptographicHash> Md5;
    bool Finished = false;
    // Key
    QByteArray KeyBytes;
    // Empty until the key is first used, and again after a final call.
    std::optional<TRc4> Stream;
};

// All handles of the process; calls may come from any thread.
struct HandleTable {
    std::mutex Lock;
    std::unordered_map<uintptr_t, CryptObject> Objects;
    uintptr_t Next = 1;

    // A handle of another kind counts as unknown. The caller must hold Lock, and for as long as it
    // uses the returned pointer, since another thread could remove the object.
    CryptObject* Find(uintptr_t H, Kind K)
    {
        const auto it = Objects.find(H);
        return it != Objects.end() && it->second.K == K ? &it->second : nullptr;
    }
    uintptr_t Add(CryptObject&& O)
    {
        // Counting starts at 1, so 0 can stand for "no handle", and numbers of removed objects are
        // not given out again.
        const uintptr_t h = Next++;
        Objects.emplace(h, std::move(O));
        return h;
    }
    bool Remove(uintptr_t H, Kind K)
    {
        if (!Find(H, K))
            return false;
        Objects.erase(H);
        return true;
    }
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

// Encryption and decryption share this, as XOR with the same key stream undoes itself. They also
// share the position: data encrypted without Final must not be decrypted with the same key handle,
// which would go on further along the stream.
bool Cipher(HCRYPTKEY Key, bool Final, uint8_t* Data, uint32_t Count)
{
    HandleTable& t = Table();
    std::lock_guard guard(t.Lock);
    CryptObject* key = t.Find(Key, Kind::Key);
    if (!key || (Count > 0 && !Data))
        return false;
    // The stream is built from KeyBytes on first use; resetting it below makes the next call begin
    // at the first stream byte again.
    if (!key->Stream)
        key->Stream.emplace(key->KeyBytes);
    key->Stream->Apply(Data, Count);
    if (Final)
        key->Stream.reset();
    return true;
}

} // namespace

bool CryptAcquireContextW(HCRYPTPROV* Prov, const char16_t* Container, const char16_t* Provider, uint32_t ProvType,
                          uint32_t Flags)
{
    if (!Prov)
        return false;
    *Prov = 0;
    // No key containers exist here; only ephemeral contexts of the full RSA type.
    if (ProvType != PROV_RSA_FULL || Flags != CRYPT_VERIFYCONTEXT || (Container && *Container) ||
        (Provider && *Provider))
        return false;
    HandleTable& t = Table();
    std::lock_guard guard(t.Lock);
    *Prov = t.Add(CryptObject{Kind::Provider, nullptr, false, {}, std::nullopt});
    return true;
}

bool CryptReleaseContext(HCRYPTPROV Prov, uint32_t Flags)
{
    HandleTable& t = Table();
    std::lock_guard guard(t.Lock);
    // Hashes and keys created with this provider stay in the table and need their own destroy
    // calls.
    return Flags == 0 && t.Remove(Prov, Kind::Provider);
}

bool CryptCreateHash(HCRYPTPROV Prov, ALG_ID Algid, HCRYPTKEY Key, uint32_t Flags, HCRYPTHASH* Hash)
{
    if (!Hash)
        return false;
    *Hash = 0;
    HandleTable& t = Table();
    std::lock_guard guard(t.Lock);
    if (!t.Find(Prov, Kind::Provider) || Algid != CALG_MD5 || Key != 0 || Flags != 0)
        return false;
    *Hash = t.Add(CryptObject{
        Kind::Hash, std::make_unique<QCryptographicHash>(QCryptographicHash::Md5), false, {}, std::nullopt});
    return true;
}

bool CryptHashData(HCRYPTHASH Hash, const uint8_t* Data, uint32_t DataLen, uint32_t Flags)
{
    HandleTable& t = Table();
    std::lock_guard guard(t.Lock);
    CryptObject* h = t.Find(Hash, Kind::Hash);
    // A hash whose value was used for a key takes no more data.
    if (!h || h->Finished || Flags != 0 || (DataLen > 0 && !Data))
        return false;
    h->Md5->addData(QByteArrayView(reinterpret_cast<const char*>(Data), DataLen));
    return true;
}

bool CryptDestroyHash(HCRYPTHASH Hash)
{
    HandleTable& t = Table();
    std::lock_guard guard(t.Lock);
    return t.Remove(Hash, Kind::Hash);
}

bool CryptDeriveKey(HCRYPTPROV Prov, ALG_ID Algid, HCRYPTHASH BaseData, uint32_t Flags, HCRYPTKEY* Key)
{
    if (!Key)
        return false;
    *Key = 0;
    HandleTable& t = Table();
    std::lock_guard guard(t.Lock);
    CryptObject* h = t.Find(BaseData, Kind::Hash);
    if (!t.Find(Prov, Kind::Provider) || !h || Algid != CALG_RC4)
        return false;
    // The upper half of Flags is the length: 0x00800000 gives 128 bits, which is the whole MD5
    // digest and therefore the upper bound.
    uint32_t bits = Flags >> 16;
    if (bits == 0)
        bits = 40;
    if (bits < 40 || bits > 128 || bits % 8 != 0)
        return false;
    // Set only after all checks, so a refused call leaves the hash open for data. Further keys can
    // still be derived from it.
    h->Finished = true;
    QByteArray key = h->Md5->result().left(static_cast<qsizetype>(bits / 8));
    // Pads to 16 bytes: 56 bits give 7 digest bytes and 9 zeros. The zeros belong to the RC4 key
    // and change the stream, so both sides must agree on CRYPT_NO_SALT.
    if (!(Flags & CRYPT_NO_SALT))
        key.append(16 - key.size(), '\0');
    *Key = t.Add(CryptObject{Kind::Key, nullptr, false, key, std::nullopt});
    return true;
}

bool CryptDestroyKey(HCRYPTKEY Key)
{
    HandleTable& t = Table();
    std::lock_guard guard(t.Lock);
    return t.Remove(Key, Kind::Key);
}

bool CryptEncrypt(HCRYPTKEY Key, HCRYPTHASH Hash, bool Final, uint32_t Flags, uint8_t* Data, uint32_t* DataLen,
                  uint32_t BufLen)
{
    // RC4 is a stream cipher: the output is as long as the input.
    if (Hash != 0 || Flags != 0 || !DataLen || *DataLen > BufLen)
        return false;
    return Cipher(Key, Final, Data, *DataLen);
}

bool CryptDecrypt(HCRYPTKEY Key, HCRYPTHASH Hash, bool Final, uint32_t Flags, uint8_t* Data, uint32_t* DataLen)
{
    if (Hash != 0 || Flags != 0 || !DataLen)
        return false;
    return Cipher(Key, Final, Data, *DataLen);
}

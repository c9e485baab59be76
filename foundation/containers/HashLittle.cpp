/*
 * Computes a 32-bit hash over bytes, and over text by way of its UTF-16 code units. HashLittle
 * seeds three words from the length and the start value, stirs in twelve bytes per round with Mix
 * and closes the rest with Final. Input is read byte by byte, so the key needs no alignment and
 * the result does not depend on the machine's byte order.
 */
#include "foundation/containers/HashLittle.h"

#include <bit>
#include <vector>

namespace {

// K must lie between 1 and 31, because a shift by the full 32 bits is undefined.
inline uint32_t Rot(uint32_t X, int K) { return (X << K) | (X >> (32 - K)); }

inline void Mix(uint32_t& A, uint32_t& B, uint32_t& C)
{
    A -= C;
    A ^= Rot(C, 4);
    C += B;
    B -= A;
    B ^= Rot(A, 6);
    A += C;
    C -= B;
    C ^= Rot(B, 8);
    B += A;
    A -= C;
    A ^= Rot(C, 16);
    C += B;
    B -= A;
    B ^= Rot(A, 19);
    A += C;
    C -= B;
    C ^= Rot(B, 4);
    B += A;
}

inline void Final(uint32_t& A, uint32_t& B, uint32_t& C)
{
    C ^= B;
    C -= Rot(B, 14);
    A ^= C;
    A -= Rot(C, 11);
    B ^= A;
    B -= Rot(A, 25);
    C ^= B;
    C -= Rot(B, 16);
    A ^= C;
    A -= Rot(C, 4);
    B ^= A;
    B -= Rot(A, 14);
    C ^= B;
    C -= Rot(B, 24);
}

// Up to four bytes from P as a little-endian word.
inline uint32_t Word(const uint8_t* P, size_t N)
{
    uint32_t w = 0;
    for (size_t i = 0; i < N; ++i)
        w |= static_cast<uint32_t>(P[i]) << (8 * i);
    return w;
}

} // namespace

uint32_t HashLittle(const void* Key, size_t Length, uint32_t InitVal)
{
    const auto* k = static_cast<const uint8_t*>(Key);
    uint32_t a = 0xdeadbeefu + static_cast<uint32_t>(Length) + InitVal;
    uint32_t b = a;
    uint32_t c = a;
    // The comparison is strict, so the last full block is left for Final: 24 bytes take one Mix
    // round and leave 12.
    while (Length > 12) {
        a += Word(k, 4);
        b += Word(k + 4, 4);
        c += Word(k + 8, 4);
        Mix(a, b, c);
        Length -= 12;
        k += 12;
    }
    // The last block of 1 to 12 bytes; an empty rest skips the final mix.
    if (Length == 0)
        return c;
    a += Word(k, Length < 4 ? Length : 4);
    // With 7 bytes left, a takes 4 and b the other 3.
    if (Length > 4)
        b += Word(k + 4, Length < 8 ? Length - 4 : 4);
    if (Length > 8)
        c += Word(k + 8, Length - 8);
    Final(a, b, c);
    return c;
}

uint32_t HashLittleText(const QString& Text)
{
    const size_t units = static_cast<size_t>(Text.size());
    // Memory already has the wanted byte order here; the copy below builds the same sequence
    // elsewhere, U+20AC becoming AC 20.
    if constexpr (std::endian::native == std::endian::little)
        return HashLittle(Text.utf16(), units * 2, 0);
    std::vector<uint8_t> bytes(units * 2);
    for (size_t i = 0; i < units; ++i) {
        const char16_t u = Text.at(static_cast<qsizetype>(i)).unicode();
        bytes[2 * i] = static_cast<uint8_t>(u & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(u >> 8);
    }
    return HashLittle(bytes.data(), bytes.size(), 0);
}

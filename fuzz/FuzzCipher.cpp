// Ciphered string blocks and streams: the first byte is the password's length, then the password, then
// the block.
#include "FuzzSetup.h"

#include "foundation/settings/CryptStuff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    const size_t passLen = std::min<size_t>(Data[0], Size - 1);
    const QByteArray password = FuzzBytes(Data + 1, passLen);
    QByteArray block = FuzzBytes(Data + 1 + passLen, Size - 1 - passLen);
    TCryptClass cipher(password);
    Refusable([&] {
        QByteArray copy = block;
        const QByteArray text = cipher.DecryptString(copy);
        QByteArray again = cipher.CryptString(text);
        if (cipher.DecryptString(again) != text)
            __builtin_trap();
    });
    TMemoryStream ms;
    (void)ms.Write(block.constData(), block.size());
    cipher.DecryptMemoryStream(&ms);
    cipher.CryptMemoryStream(&ms);
    if (ms.ToBytes() != block)
        __builtin_trap();
    return 0;
}

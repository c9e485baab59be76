// RC4 cipher keyed by the MD5 digest of a password, for deciphering the gallery's picture containers.
#pragma once

#include "platform/rtl/Object.h"
#include "platform/rtl/Streams.h"
#include "platform/system/Crypto.h"

#include <QByteArray>
#include <QString>

// Every operation ciphers its whole data in one message: the key stream starts afresh for each call.
// Failures of the cryptography layer are not reported; the data then stay as they were.
class TCryptClass : public TObject {
public:
    // The password is hashed as its bytes in the ANSI code page.
    explicit TCryptClass(const QString& Password);
    explicit TCryptClass(const QByteArray& Password);
    ~TCryptClass() override;
    TCryptClass(const TCryptClass&) = delete;
    TCryptClass& operator=(const TCryptClass&) = delete;

    // The stream's whole memory in place; position and size are left alone.
    void CryptMemoryStream(TCustomMemoryStream* MemStream);
    void DecryptMemoryStream(TCustomMemoryStream* MemStream);

    // String block: 4-byte little-endian length n, then n enciphered bytes. The length is never enciphered.
    QByteArray CryptString(const QByteArray& Text);
    // Deciphers the block in place and returns its text. A block shorter than its length field says
    // raises EReadError "Stream-Lesefehler".
    QByteArray DecryptString(QByteArray& Data);

    const QByteArray& Password() const { return FPassword; }

private:
    void Setup(const QByteArray& Password);
    void Process(uint8_t* Data, int64_t Count, bool Encrypt);

    HCRYPTPROV FProv = 0;
    HCRYPTHASH FHash = 0;
    HCRYPTKEY FKey = 0;
    QByteArray FPassword;
};

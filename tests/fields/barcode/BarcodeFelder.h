// Test support of the barcode fields: a field list whose factory makes both barcode kinds, and the
// record a field writes.
#pragma once

#include "../../common/StreamBytes.h"
#include "document/fields/Felder.h"
#include "fields/barcode/Feld2DBarcode.h"
#include "fields/barcode/FeldStrichcode.h"

class TBarcodeFelder : public TFelder {
public:
    TBarcodeFelder() : TFelder(nullptr)
    {
        RegisterFeldStrichcode();
        RegisterFeld2DBarcode();
    }
    TFeldBasis* CreateFeld(int32_t FldID) override
    {
        const int32_t ordinal = FldID - FeldTypeCodeBase;
        if (ordinal == ftStrichCode || ordinal == ft2DBarcode)
            return CreateKnownFeld(static_cast<TFeldType>(ordinal));
        return TFelder::CreateFeld(FldID);
    }
    // One record read at a file version through the factory; the whole record is used up.
    std::unique_ptr<TFeldBasis> ReadRecord(const QByteArray& Bytes, int32_t Version)
    {
        TBytesReader r(Bytes);
        r->SetVersion(Version, CurrentSubVersion);
        EXPECT_TRUE(r->ReadBoolean());
        std::unique_ptr<TFeldBasis> feld(CreateFeld(r->ReadInteger()));
        feld->_Read(r.get());
        EXPECT_EQ(r->BytesLeft(), 0) << Version;
        return feld;
    }
    // Every shortened copy of Bytes is refused with the read error.
    void ExpectTruncationsRefused(const QByteArray& Bytes)
    {
        ExpectEveryTruncationRefused(Bytes, CurrentSubVersion, [&](TReader* r) {
            r->ReadBoolean();
            std::unique_ptr<TFeldBasis> g(CreateFeld(r->ReadInteger()));
            if (!g)
                throw EReadError(QStringLiteral("kein Feld"));
            g->_Read(r);
        });
    }
};

inline QByteArray FeldRecord(TFeldBasis* Feld) { return WrittenBytes([&](TWriter* w) { Feld->_Write(w); }); }

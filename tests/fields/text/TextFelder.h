// Test support of the text fields: the program's field list as far as these fields need it (the list
// of the whole program makes text and collective fields besides the base kinds), with the text
// field kinds registered (the formatted text field among them).
#pragma once

#include "../../common/StreamBytes.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/Felder.h"
#include "fields/text/FeldNotizen.h"
#include "fields/text/FeldSammel.h"
#include "fields/text/FeldText.h"
#include "fields/text/FeldVarText.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

class TTextFelder : public TFelder {
public:
    TTextFelder() : TFelder(nullptr)
    {
        RegisterFeldFlaeche();
        RegisterFeldText();
        RegisterFeldSammel();
        RegisterFeldNotizen();
        RegisterFeldVarText();
    }
    TFeldBasis* CreateFeld(int32_t FldID) override
    {
        const int32_t ordinal = FldID - FeldTypeCodeBase;
        if (ordinal == ftText || ordinal == ftSammel || ordinal == ftVarText)
            return CreateKnownFeld(static_cast<TFeldType>(ordinal));
        return TFelder::CreateFeld(FldID);
    }
};

// The base record of sub-versions 13 to 16: no region, place and size, placement, no rotation.
inline void WriteAlteBasis(TWriter* W, double X, double Y, double Breite, double Hoehe)
{
    W->WriteInteger(-1);
    for (double v : {X, Y, Breite, Hoehe})
        W->WriteFloat(v);
    W->WriteBoolean(false);
    W->WriteBoolean(false);
    W->WriteInteger(0);
    W->WriteInteger(0);
    W->WriteFloat(0);
    W->WriteBoolean(false);
}

// Reads the field stream Bytes into Felder; the one field it holds as T, nil when it holds another.
template <class T>
T* ReadSingleFeld(TTextFelder& Felder, const QByteArray& Bytes)
{
    TBytesStream stream(Bytes);
    TReader reader(&stream, 1024);
    Felder._Read(&reader);
    EXPECT_EQ(reader.BytesLeft(), 0);
    EXPECT_EQ(Felder.Count(), 1);
    return Felder.Count() == 1 ? dynamic_cast<T*>(Felder.GetItems(0)) : nullptr;
}

// A field's record without the leading True and type code, which the field list reads itself.
inline QByteArray Rumpf(TFeldBasis* Feld)
{
    const QByteArray kopf = WrittenBytes([&](TWriter* w) {
        w->WriteBoolean(true);
        w->WriteInteger(FeldTypeCode(Feld->FeldType()));
    });
    const QByteArray ganz = WrittenBytes([&](TWriter* w) { Feld->_Write(w); });
    EXPECT_TRUE(ganz.startsWith(kopf));
    return ganz.mid(kopf.size());
}

// Test support of the text fields: the program's field list as far as these fields need it (the list
// of the whole program makes text and collective fields besides the base kinds), with the text
// field kinds registered.
#pragma once

#include "document/fields/FeldFlaeche.h"
#include "document/fields/Felder.h"
#include "fields/text/FeldNotizen.h"
#include "fields/text/FeldSammel.h"
#include "fields/text/FeldText.h"

class TTextFelder : public TFelder {
public:
    TTextFelder() : TFelder(nullptr)
    {
        RegisterFeldFlaeche();
        RegisterFeldText();
        RegisterFeldSammel();
        RegisterFeldNotizen();
    }
    TFeldBasis* CreateFeld(int32_t FldID) override
    {
        const int32_t ordinal = FldID - FeldTypeCodeBase;
        if (ordinal == ftText || ordinal == ftSammel)
            return CreateKnownFeld(static_cast<TFeldType>(ordinal));
        return TFelder::CreateFeld(FldID);
    }
};

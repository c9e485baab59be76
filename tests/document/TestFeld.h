// A field carrying only the base record, registered as the area field kind while a scope lives.
#pragma once

#include "document/fields/Felder.h"
#include "foundation/stream/ValueStream.h"

class TBaseFeld : public TFeldBasis {
public:
    TBaseFeld() : TFeldBasis(nullptr, nullptr, 0, 0) { SetFeldType(ftFlaeche); }
    explicit TBaseFeld(const TFeldBasis* Source) : TFeldBasis(Source) {}
    TBaseFeld(const TFeldBasis* Source, float X, float Y) : TFeldBasis(Source, X, Y) {}
    void _Write(TWriter* Writer) override
    {
        WriteFeldKopf(Writer);
        TFeldBasis::_Write(Writer);
    }
};

// Puts back the class registered before, so the real surface field stays registered.
struct TBaseFeldScope {
    TFeldKlasse vorher = FindFeldKlasse(ftFlaeche) ? *FindFeldKlasse(ftFlaeche) : TFeldKlasse{};
    TBaseFeldScope()
    {
        RegisterFeldKlasse(ftFlaeche,
                           {[](TLayoutBereich*, TPreview*, float, float) { return new TBaseFeld(); },
                            [](const TFeldBasis* S) { return new TBaseFeld(S); },
                            [](const TFeldBasis* S, float X, float Y) { return new TBaseFeld(S, X, Y); },
                            {}});
    }
    ~TBaseFeldScope() { RegisterFeldKlasse(ftFlaeche, vorher); }
};

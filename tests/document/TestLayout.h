// A small concrete layout for the document tests: one sheet kind 0 whose pages each hold one label
// region of type 0, registered as the document's layout while it lives.
#pragma once

#include "document/layout/LayoutBasis.h"
#include "document/layout/LayoutSeite.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"

class TTestLayout : public TLayoutBasis {
public:
    explicit TTestLayout(int32_t Seiten = 1, float Breite = 1000, float Hoehe = 500)
    {
        SetDefault();
        TLayoutBlatt* blatt = AddBlattArt(0);
        for (int32_t i = 0; i < Seiten; ++i) {
            auto* seite = new TLayoutSeite(nullptr, this, blatt, i, QStringLiteral("Etikett %1").arg(i + 1));
            blatt->AddSeite(seite);
            seite->SetDefaultValues();
            auto* bereich = new TLayoutBereich(0, seite, 0, QString(), QStringLiteral("Etikett"));
            bereich->ChangeSize(Breite, Hoehe);
            seite->AddBereich(bereich);
        }
        SetDocumentLayout(this);
    }
    TLayoutBasis* Clone() const override { return nullptr; }
    // Old region numbers count the label kinds from 1.
    TLayoutBereich* GetBereichAlt(int32_t Nr) const override { return GetBereich(0, Nr - 1, 0); }
    TLayoutBereich* Bereich(int32_t Seite = 0) const { return GetBereich(0, Seite, 0); }
};

// Old records carry a picture; until pictures are read these tests store an empty one as False.
struct TOldPictureScope {
    TOldPictureScope()
    {
        ReadOldImageFillHook = [](TReader* Reader) {
            Reader->ReadBoolean();
            return TFillBasic::NoFill;
        };
    }
    ~TOldPictureScope() { ReadOldImageFillHook = nullptr; }
};

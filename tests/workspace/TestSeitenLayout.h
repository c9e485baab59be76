// A layout whose pages are real label pages, each with one label region of 1000 × 500, registered as
// the document's layout while it lives (a clone, holding the settings only, is not).
#pragma once

#include "document/layout/LayoutSeite.h"

class TSeitenLayout : public TLayoutBasis {
public:
    explicit TSeitenLayout(int32_t Seiten, bool Dokument = true) : FDokument(Dokument)
    {
        SetDefault();
        TLayoutBlatt* blatt = AddBlattArt(0);
        for (int32_t i = 0; i < Seiten; ++i) {
            auto* seite = new TLayoutSeite(nullptr, this, blatt, i, QStringLiteral("Etikett %1").arg(i + 1));
            blatt->AddSeite(seite);
            seite->SetDefaultValues();
            auto* bereich = new TLayoutBereich(0, seite, 0, QString(), QStringLiteral("Etikett"));
            bereich->ChangeSize(1000, 500);
            seite->AddBereich(bereich);
        }
        if (FDokument)
            SetDocumentLayout(this);
    }
    ~TSeitenLayout() override
    {
        if (FDokument)
            SetDocumentLayout(nullptr);
    }
    TLayoutBasis* Clone() const override
    {
        auto* clone = new TSeitenLayout(0, false);
        clone->Assign(this);
        return clone;
    }
    TLayoutBereich* GetBereichAlt(int32_t Nr) const override { return GetBereich(0, Nr - 1, 0); }
    TLayoutSeite* Seite(int32_t I) const { return static_cast<TLayoutSeite*>(GetSeite(I)); }

private:
    bool FDokument;
};

// The table field as the program makes it (field type 14): its column kind draws the cell texts, and
// its record carries the few values older files add.
#pragma once

#include "fields/table/FeldTabelle.h"

class TTGA_TabSpalte : public TTabSpalte {
public:
    using TTabSpalte::TTabSpalte;

    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) const override;
    std::unique_ptr<TTabSpalte> Clone() const override;
    // The text in ZRect with Format, TextFont and FontBrush; the symbol font is not used.
    void DrawZelle(TMyGraphics* Graphics, const TGPStringFormat* Format, const TGPFont* TextFont,
                   const TGPFont* Wingdings, const TGPSolidBrush* FontBrush, const TGPRectF& ZRect,
                   const QString& Inhalt) override;
    using TTabSpalte::DrawZelle;
};

class TTGA_FeldTabelle : public TFeldTabelle {
public:
    // A new table: one column, no rows, its font the region's current font.
    TTGA_FeldTabelle(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TTGA_FeldTabelle(const TFeldBasis* Source);
    TTGA_FeldTabelle(const TFeldBasis* Source, float OffsetX, float OffsetY);

    bool IsSpecial() const override { return true; }
    void _Read(TReader* Reader) override;

protected:
    std::unique_ptr<TTabSpalte> NewSpalte(const TFontInfo* FeldFont) const override;
};

// Registers the table field with the field factory.
void RegisterFeldTabelle();

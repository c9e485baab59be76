// The collective field of old layouts, no longer supported: its record is read past, keeping only
// the base values, and the field shows a notice box in its place. It cannot be edited.
#pragma once

#include "document/fields/FeldBasis.h"

class TFeldSammel : public TFeldBasis {
public:
    TFeldSammel(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldSammel(const TFeldBasis* Source);
    TFeldSammel(const TFeldBasis* Source, float OffsetX, float OffsetY);

    // The notice box in OutRect.
    void PaintSammel(TMyGraphics* Graphics, const TGPRectF& OutRect);

    // ---- virtual operations
    QString CalcFeldName() const override;
    QString GetText(int32_t /*AufnNr*/, bool /*Edit*/) const override { return QString(); }
    bool IsSpecial() const override { return true; }
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void _Read(TReader* Reader) override;
    // Writes nothing: the field does not go back into a layout.
    void _Write(TWriter* /*Writer*/) override {}
};

// The text of the notice box; each line ends with line feed and carriage return.
extern const QString SammelHinweis;

// Registers the collective field with the field factory.
void RegisterFeldSammel();

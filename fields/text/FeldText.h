// The plain text field: a fixed text, or a merge text with »name« references filled from the current
// record, whose AutoText placeholders are expanded each time it is drawn. The characters are laid out
// by the text effects and kept until the displayed text changes.
#pragma once

#include "fields/text/FeldTextBasis.h"

#include <QString>

class TFeldText : public TFeldTextBasis {
public:
    TFeldText(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldText(const TFeldBasis* Source);
    TFeldText(const TFeldBasis* Source, float OffsetX, float OffsetY);

    bool Seriendruck() const { return FSeriendruck; }
    void SetSeriendruck(bool Value) { FSeriendruck = Value; }
    const QString& SDText() const { return FSDText; }
    void SetSDText(const QString& Value) { PutSDText(Value); }
    // Stores a changed merge text; the next paint notices the new display text.
    void PutSDText(const QString& Value);
    // Only read from old layouts, never written.
    const QString& MengenText() const { return FMengenText; }
    bool HatMengenText() const { return !FMengenText.isEmpty(); }
    // The text as drawn: merged, with its placeholders expanded; markers for empty texts.
    QString DisplayText() const;
    void CopyTextValues(const TFeldBasis* Source);

    // ---- virtual operations
    QString CalcFeldName() const override;
    void CopyValues(const TFeldBasis* Source) override;
    QString GetText(int32_t AufnNr, bool Edit) const override;
    bool IsSpecial() const override { return true; }
    void MoveLeft(bool Shift) override;
    void MoveHCenter(bool Shift) override;
    void MoveRight(bool Shift) override;
    void MoveTop(bool Shift) override;
    void MoveVCenter(bool Shift) override;
    void MoveBottom(bool Shift) override;
    void PaintText(TMyGraphics* Graphics, const TGPRectF& FieldRect, const TGPRectF& ContentRect) override;
    bool PaintsFlaeche() const override;
    void PutHeight(float Value) override;
    void PutWidth(float Value) override;
    void UpdateSDInfos() override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;

private:
    void InitFeldText();
    void PaintOutText(TMyGraphics* Graphics, const TGPRectF& FieldRect, const TGPRectF& ContentRect,
                      const QString& Text);
    void ReadV16(TReader* Reader);
    void ReadV32(TReader* Reader);

    bool FSeriendruck = false;
    QString FSDText;
    QString FMengenText;
    QString FOutText;
};

// Registers the text field with the field factory.
void RegisterFeldText();

// The rich-text field: a surface (outline and inner fill) holding a block of formatted text kept as
// an RTF document, drawn by the RTF drawing without any edit control. Old layouts' text fields whose
// text is an RTF document open as rich-text fields.
#pragma once

#include "document/fields/FeldFlaeche.h"

#include "platform/gdiplus/GdiPlusTypes.h"

#include <mutex>

class TFeldMengenText : public TFeldFlaeche {
public:
    TFeldMengenText(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    // A rich-text field in place of the surface field Source (a text field of an old layout), with
    // its place, surface and text and the vertical alignment of its text.
    TFeldMengenText(const TFeldFlaeche* Source, const QString& Text, StringAlignment AlignmentV);
    explicit TFeldMengenText(const TFeldBasis* Source);
    TFeldMengenText(const TFeldBasis* Source, float OffsetX, float OffsetY);

    // The document as stored; characters beyond the 8-bit code page stay as they were read.
    QString MengenText() const { return FMengenText.isNull() ? QString::fromLatin1(FMengenBytes) : FMengenText; }
    void SetMengenText(const QString& Value)
    {
        FMengenText = Value;
        FMengenBytes.clear();
    }
    StringAlignment AlignmentV() const { return FAlignmentV; }
    void SetAlignmentV(StringAlignment Value) { FAlignmentV = Value; }

    QString CalcFeldName() const override;
    void CopyValues(const TFeldBasis* Source) override;
    void InsetContentRect(TGPRectF& Rect) const override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;

    // The empty document of a new field.
    static const QString& EmptyDocument();
    // The document as the RTF drawing reads it: 8-bit text, other characters as Unicode escapes.
    static QByteArray DrawingBytes(const QString& Text);
    // DrawingBytes of the text, made once for each text and kept for the paints and the dialog that follow.
    QByteArray PaintBytes() const;

private:
    void InitMengenText();
    void CopyMengenText(const TFeldBasis* Source);
    void PaintText(TMyGraphics* Graphics, const TGPRectF& Rect);

    // The text; null where it was read as bytes that are its Latin-1 characters (FMengenBytes), which are
    // drawn as they are: a long text is neither decoded nor encoded again.
    QString FMengenText;
    QByteArray FMengenBytes;
    StringAlignment FAlignmentV = StringAlignmentNear;
    // The text PaintBytes was made of (sharing its characters, so their address names it) and its result;
    // locked, as a preview paints on a worker thread.
    mutable std::mutex FPaintLock;
    mutable QString FPaintText;
    mutable QByteArray FPaintBytes;
};

// Registers the rich-text field with the field factory.
void RegisterFeldMengenText();

// The base of the fields that carry a text on a surface: own or region font, text effects, the text
// with its layout settings, and the laid-out characters kept as a cache between paints. It paints
// surface and text; what text is painted and how is left to PaintText of the concrete field.
#pragma once

#include "document/fields/FeldFlaeche.h"
#include "text/effects/TextInfo.h"

#include <QString>

#include <memory>

class TFontInfo;
class TGPGraphicsPath;
class TGPTextCharPaths;
class TSchriftInfo;
class TTextInfo;

class TFeldTextBasis : public TFeldFlaeche {
public:
    TFeldTextBasis(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    // Clone: identical, ID included.
    explicit TFeldTextBasis(const TFeldBasis* Source);
    // Copy: ID 0 and moved by the offset.
    TFeldTextBasis(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldTextBasis() override;

    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { PutText(Value); }
    // Stores a changed text and keeps the multi-line flag of the layout in step with it.
    void PutText(const QString& Value);
    // The region's current font with UseParentFont, else the own font.
    TFontInfo* TextFont() const { return CalcTextFont(); }
    TFontInfo* CalcTextFont() const;
    // Copies a font into the own font.
    void SetTextFont(const TFontInfo* Value);
    // The region's current font; nil without a region.
    TFontInfo* ParentFontInfo() const { return CalcParentFontInfo(); }
    TFontInfo* CalcParentFontInfo() const;
    TFontInfo* DefinedFontInfo() const { return FFontInfo.get(); }
    bool UseParentFont() const { return FUseParentFont; }
    void SetUseParentFont(bool Value) { FUseParentFont = Value; }
    TSchriftInfo* SchriftInfo() const { return FSchriftInfo.get(); }
    TTextInfo* TextInfo() const { return FTextInfo.get(); }
    bool DrawText() const { return FDrawText; }
    void SetDrawText(bool Value) { FDrawText = Value; }

    // The last layout, in the field's centred frame.
    const TGPRectF& TextRect() const { return FTextRect; }
    TGPGraphicsPath* TextPath() const { return FTextPath.get(); }
    TGPTextCharPaths* TextChars() const { return FTextChars.get(); }
    const TGPRectF& TextBounds() const { return FTextBounds; }
    const TGPPointF& TxtRotCenter() const { return FTxtRotCenter; }
    void SetTxtRotCenter(const TGPPointF& Value) { FTxtRotCenter = Value; }

    // Lays out the display text into TextRect unless characters are laid out already: into
    // FormPath when the layout fills the form, else along the layout settings.
    void BuildTextChars(TMyGraphics* Graphics, const TGPGraphicsPath* FormPath);
    // The same with an extra rotation of the text (degrees).
    void BuildTextCharsRotated(TMyGraphics* Graphics, const TGPGraphicsPath* FormPath, float TxtRotate);

    // ---- virtual operations
    // Paints the text: FieldRect is the field rectangle, ContentRect its inside.
    virtual void PaintText(TMyGraphics* /*Graphics*/, const TGPRectF& /*FieldRect*/, const TGPRectF& /*ContentRect*/) {}
    bool CanEditTextPath() const override;
    TTextInfo* EditTextPathInfo() const override { return FTextInfo.get(); }
    void DrawEditTextPath(TMyGraphics* Graphics, float Scale, bool ShowText) override;
    int32_t EditTextPathMouseMove(const TGPPointF& MousePos, bool AddPoint, bool DelPoint) override;
    bool EditTextPathMouseDown(const TGPPointF& MousePos, bool AddPoint, bool DelPoint) override;
    void EditTextPathPointMove(const TGPPointF& MousePos) override;
    void CopyValues(const TFeldBasis* Source) override;
    QString GetText(int32_t /*AufnNr*/, bool /*Edit*/) const override { return FText; }
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void ResetTextChars() override;
    void UpdateUsedResources() override;
    // The surface record, then font, font switch, effects, text, inset and layout.
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;

protected:
    bool PaintsDesignName() const override { return false; }
    void SetTextRect(const TGPRectF& Value) { FTextRect = Value; }
    void SetTextChars(std::unique_ptr<TGPTextCharPaths> Value);
    TGPRectF& TextBoundsRef() { return FTextBounds; }
    // The text half of a clone, copy or CopyValues.
    void CopyText(const TFeldBasis* Source);

private:
    void InitText();
    // RelRect passed through InsetContentRect.
    TGPRectF ContentRect() const;

    std::unique_ptr<TFontInfo> FFontInfo;
    bool FUseParentFont = true;
    std::unique_ptr<TSchriftInfo> FSchriftInfo;
    QString FText;
    std::unique_ptr<TTextInfo> FTextInfo;
    bool FDrawText = true;
    TGPRectF FTextRect{};
    std::unique_ptr<TGPGraphicsPath> FTextPath;
    std::unique_ptr<TGPTextCharPaths> FTextChars;
    TGPRectF FTextBounds{};
    TGPPointF FTxtRotCenter{};
    // The path being edited on the work area; handle size from the scale of the last edit drawing.
    TTextPathEditState FPathEdit;
    float FEditScale = 1.0f;
};

// The graphic-text field: a text drawn with the character pictures of a graphic font. Besides the
// text, font, character size and line spacing it carries the text layout settings (alignment,
// direction, text along a path) and two cyclic lists that turn and move the characters one by one.
#pragma once

#include "document/fields/FeldFlaeche.h"
#include "platform/gdiplus/GdiPlusGeometry.h"
#include "text/effects/TextInfo.h"
#include "text/graphicfonts/GraphicFonts.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TGPGraphicsPath;
class TGraphicFont;

// Asked while a layout is read when its font is not installed: the replacement font or nullptr.
// Arguments: the stored font name and the field's text. Without a hook the field keeps no font.
using TMissingGraphicFontHook = std::function<TGraphicFont*(const QString& Fontname, const QString& Text)>;
TMissingGraphicFontHook& MissingGraphicFontHook();

class TFeldGrafikText : public TFeldFlaeche {
public:
    TFeldGrafikText(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldGrafikText(const TFeldBasis* Source);
    TFeldGrafikText(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldGrafikText() override;

    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    TGraphicFont* GraphicFont() const { return FGraphicFont; }
    // Sets the font; its name is stored with the field from now on.
    void SetGraphicFont(TGraphicFont* Value);
    // The name written into the layout: the font's, or the name read when the font was missing.
    QString GraphicFontName() const;
    float FontSize() const { return FFontSize; }
    void SetFontSize(float Value) { FFontSize = Value; }
    float LineSpace() const { return FLineSpace; }
    void SetLineSpace(float Value) { FLineSpace = Value; }
    TTextInfo* TextInfo() const { return FTextInfo.get(); }

    bool CharRotate() const { return FCharRotate; }
    void SetCharRotate(bool Value) { FCharRotate = Value; }
    float CharMaxRotate() const { return FCharMaxRotate; }
    void SetCharMaxRotate(float Value) { FCharMaxRotate = Value; }
    const std::vector<float>& CharRotates() const { return FCharRotates; }
    void SetCharRotates(const std::vector<float>& Value) { FCharRotates = Value; }
    bool CharOffset() const { return FCharOffset; }
    void SetCharOffset(bool Value) { FCharOffset = Value; }
    float CharMaxOffsetX() const { return FCharMaxOffsetX; }
    void SetCharMaxOffsetX(float Value) { FCharMaxOffsetX = Value; }
    float CharMaxOffsetY() const { return FCharMaxOffsetY; }
    void SetCharMaxOffsetY(float Value) { FCharMaxOffsetY = Value; }
    const std::vector<TGPPointF>& CharOffsets() const { return FCharOffsets; }
    void SetCharOffsets(const std::vector<TGPPointF>& Value) { FCharOffsets = Value; }

    // The variation lists; none of them drops the layout (call ResetTextChars).
    void CharOffsetsAdd(const TGPPointF& Offset);
    void CharOffsetsAnzahl(int32_t Anzahl);
    void CharOffsetsDelete(int32_t Index);
    void CharOffsetsInsert(const TGPPointF& Offset, int32_t Index);
    void CharOffsetsMove(int32_t FromIndex, int32_t ToIndex);
    void CharRotatesAdd(float Rotate);
    void CharRotatesAnzahl(int32_t Anzahl);
    void CharRotatesDelete(int32_t Index);
    void CharRotatesInsert(float Rotate, int32_t Index);
    void CharRotatesMove(int32_t FromIndex, int32_t ToIndex);

    // The laid-out characters of the last paint (nullptr before the first and after a reset).
    const TGraphicTextChars* TextChars() const { return FTextChars.get(); }
    // Lays the text out now (when needed) in the field's text rectangle.
    const TGraphicTextChars* LayoutChars();
    // The text rectangle: the field's rectangle less its frame and inner distance.
    TGPRectF TextRect() const;

    // ---- virtual operations
    bool CanEditTextPath() const override;
    TTextInfo* EditTextPathInfo() const override { return FTextInfo.get(); }
    void CopyValues(const TFeldBasis* Source) override;
    void DrawEditTextPath(TMyGraphics* Graphics, float Scale, bool ShowText) override;
    int32_t EditTextPathMouseMove(const TGPPointF& MousePos, bool AddPoint, bool DelPoint) override;
    bool EditTextPathMouseDown(const TGPPointF& MousePos, bool AddPoint, bool DelPoint) override;
    void EditTextPathPointMove(const TGPPointF& MousePos) override;
    void FreeMoveBitmap() override;
    void MoveLeft(bool Shift) override;
    void MoveHCenter(bool Shift) override;
    void MoveRight(bool Shift) override;
    void MoveTop(bool Shift) override;
    void MoveVCenter(bool Shift) override;
    void MoveBottom(bool Shift) override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void ResetTextChars() override;
    void TakeWorkerCopies() override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;

private:
    void InitGrafikText();
    void CopyGrafikTextValues(const TFeldGrafikText* Source);
    std::unique_ptr<TGraphicTextChars> BuildChars(const TGPRectF& Rect, bool PathOnly) const;
    void PaintText(TMyGraphics* Graphics);

    QString FText;
    TGraphicFont* FGraphicFont = nullptr;
    // A worker's clone: the copy of the font it lays out with (FGraphicFont points at it).
    std::unique_ptr<TGraphicFont> FWorkerFont;
    QString FMissingFontName;
    float FFontSize = 200;
    float FLineSpace = 10;
    std::unique_ptr<TTextInfo> FTextInfo;
    bool FCharRotate = false;
    float FCharMaxRotate = 10;
    std::vector<float> FCharRotates{-5, 5};
    bool FCharOffset = false;
    float FCharMaxOffsetX = 9.9f;
    float FCharMaxOffsetY = 9.9f;
    std::vector<TGPPointF> FCharOffsets{TGPPointF{0, 2}, TGPPointF{0, -2}};
    std::unique_ptr<TGraphicTextChars> FTextChars;
    std::unique_ptr<TGPGraphicsPath> FCharBounds;
    TTextPathEditState FPathEdit;
    float FEditScale = 1.0f;
};

// Registers the graphic-text field with the field factory.
void RegisterFeldGrafikText();

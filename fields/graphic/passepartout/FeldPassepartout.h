// The passe-partout field: a mat of an outer outline with an opening, both chosen from the
// passe-partout forms. The frame between them is filled, the opening can be filled and can show a
// picture clipped to the opening's outline, and both outlines can carry a line. The opening's size
// follows from the outer outline by a size rule; the picture can lend its aspect ratio to either
// outline.
//
// Painting and destruction hold the field's lock: the zoom thread paints fields too, and a field is
// never freed while it is being painted.
#pragma once

#include "document/fields/FeldBasis.h"
#include "foundation/styles/StyleTypes.h"

#include <cstdint>
#include <memory>
#include <mutex>

class TFillInfo;
class TGPGraphicsPath;
class TImageInfos;
class TLineStyle;
class TPassepartoutInfo;

enum TPPFormSizeType : uint8_t { fstRelativ, fstRelAbstand, fstAbsAbstand };
// What a size rule sizes: the opening (held inside the outer form) or the picture in the opening.
enum TPPFormSizeUse : uint8_t { ppsOpening, ppsPicture };
enum TPPImageAspectRatio : uint8_t { iarKeine, iarÄußere, iarInnere, iarImage };

// The rule that derives an inner rectangle from an outer one: scaled about the centre, margins as
// fractions of the outer size, or margins in tenths of a millimetre.
class TPPFormSize : public TObject {
public:
    TPPFormSize() = default;
    explicit TPPFormSize(const TPPFormSize* Source) { Assign(Source); }

    void Assign(const TPPFormSize* Source);
    // Integer size type, then the nine values as Floats.
    void Read(TReader* Reader, TPPFormSizeUse Use);
    void Write(TWriter* Writer) const;
    // A size type this program does not know leaves the rectangle as it is.
    TGPRectF GetInnerRect(const TGPRectF& OuterRect) const;

    TPPFormSizeType SizeType() const { return FSizeType; }
    void SetSizeType(TPPFormSizeType Value) { FSizeType = Value; }
    float Relative() const { return FRelative; }
    void SetRelative(float Value) { FRelative = Value; }
    float RelMarginLeft() const { return FRelMarginLeft; }
    void SetRelMarginLeft(float Value) { FRelMarginLeft = Value; }
    float RelMarginTop() const { return FRelMarginTop; }
    void SetRelMarginTop(float Value) { FRelMarginTop = Value; }
    float RelMarginRight() const { return FRelMarginRight; }
    void SetRelMarginRight(float Value) { FRelMarginRight = Value; }
    float RelMarginBottom() const { return FRelMarginBottom; }
    void SetRelMarginBottom(float Value) { FRelMarginBottom = Value; }
    float AbsMarginLeft() const { return FAbsMarginLeft; }
    void SetAbsMarginLeft(float Value) { FAbsMarginLeft = Value; }
    float AbsMarginTop() const { return FAbsMarginTop; }
    void SetAbsMarginTop(float Value) { FAbsMarginTop = Value; }
    float AbsMarginRight() const { return FAbsMarginRight; }
    void SetAbsMarginRight(float Value) { FAbsMarginRight = Value; }
    float AbsMarginBottom() const { return FAbsMarginBottom; }
    void SetAbsMarginBottom(float Value) { FAbsMarginBottom = Value; }

private:
    TPPFormSizeType FSizeType = fstRelativ;
    float FRelative = 0.9f;
    float FRelMarginLeft = 0.1f;
    float FRelMarginTop = 0.1f;
    float FRelMarginRight = 0.1f;
    float FRelMarginBottom = 0.1f;
    float FAbsMarginLeft = 50;
    float FAbsMarginTop = 50;
    float FAbsMarginRight = 50;
    float FAbsMarginBottom = 50;
};

class TFeldPassepartout : public TFeldBasis {
public:
    TFeldPassepartout(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldPassepartout(const TFeldBasis* Source);
    TFeldPassepartout(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldPassepartout() override;

    TPassepartoutInfo* OuterForm() const { return FOuterForm.get(); }
    TPassepartoutInfo* InnerForm() const { return FInnerForm.get(); }
    TPPFormSize* InnerSize() const { return FInnerSize.get(); }
    TFillInfo* FrameFill() const { return FFrameFill.get(); }
    TLineStyle* OuterLine() const { return FOuterLine.get(); }
    TLineStyle* InnerLine() const { return FInnerLine.get(); }
    TFillInfo* InnerFill() const { return FInnerFill.get(); }
    TImageInfos* InnerBild() const { return FInnerBild.get(); }
    TPPFormSize* BildSize() const { return FBildSize.get(); }
    // Stored, copied and edited; the painting does not show them.
    bool FrameRaised() const { return FFrameRaised; }
    void SetFrameRaised(bool Value) { FFrameRaised = Value; }
    float RaisedWidth() const { return FRaisedWidth; }
    void SetRaisedWidth(float Value) { FRaisedWidth = Value; }
    bool ZeigeBild() const { return FZeigeBild; }
    void SetZeigeBild(bool Value) { FZeigeBild = Value; }
    TPPImageAspectRatio BildAspect() const { return FBildAspect; }
    void SetBildAspect(TPPImageAspectRatio Value) { FBildAspect = Value; }
    THAlignment BildHAusr() const { return FBildHAusr; }
    void SetBildHAusr(THAlignment Value) { FBildHAusr = Value; }
    TVAlignment BildVAusr() const { return FBildVAusr; }
    void SetBildVAusr(TVAlignment Value) { FBildVAusr = Value; }

    // The rectangles of the last painting, in the field's painting coordinates (centred on the origin).
    TGPRectF OuterRect() const;
    TGPRectF InnerRect() const;
    // Drops the picture's cached bitmaps (after the picture changed).
    void InvalidateBild();
    // The passe-partout painted into R: opening fill, picture, frame fill, outer line, inner line.
    void PaintPassepartout(TMyGraphics* Graphics, const TGPRectF& R);

    // ---- virtual operations
    void PaintSchatten(TMyGraphics* Graphics) override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;
    void CopyValues(const TFeldBasis* Source) override;
    void DrawFocusRect(bool Scaling) override;
    bool HasFilling() const override;
    void NewFilling(const QString&) override {}
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void RemoveImagePathInfos() override;
    void ResetPaths() override;
    void UpdateUsedResources() override;

private:
    void InitPassepartout();
    void CopyPassepartout(const TFeldBasis* Source);

    std::unique_ptr<TPassepartoutInfo> FOuterForm;
    std::unique_ptr<TPassepartoutInfo> FInnerForm;
    std::unique_ptr<TPPFormSize> FInnerSize;
    std::unique_ptr<TFillInfo> FFrameFill;
    std::unique_ptr<TLineStyle> FOuterLine;
    std::unique_ptr<TLineStyle> FInnerLine;
    bool FFrameRaised = false;
    float FRaisedWidth = 5.0f;
    std::unique_ptr<TFillInfo> FInnerFill;
    std::unique_ptr<TImageInfos> FInnerBild;
    bool FZeigeBild = false;
    TPPImageAspectRatio FBildAspect = iarKeine;
    THAlignment FBildHAusr = halCenter;
    TVAlignment FBildVAusr = valCenter;
    std::unique_ptr<TPPFormSize> FBildSize;
    TGPRectF FOuterRect{};
    TGPRectF FInnerRect{};
    // The outer and the inner outline of the last painting, for the selection outline.
    std::unique_ptr<TGPGraphicsPath> FFramePath;
    mutable std::recursive_mutex FLock;
};

// Registers the passe-partout field with the field factory and its tool "Neues Passepartout".
void RegisterFeldPassepartout();

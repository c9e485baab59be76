// A field with a surface: an inner fill and an outer line around its rectangle. It is the plain
// surface field itself and the base of the fields that draw on a surface.
#pragma once

#include "document/fields/FeldBasis.h"

#include <functional>
#include <memory>

class TFillInfo;
class TLineInfo;

class TFeldFlaeche : public TFeldBasis {
public:
    TFeldFlaeche(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldFlaeche(const TFeldBasis* Source);
    TFeldFlaeche(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldFlaeche() override;

    bool DoOuterFill() const { return FDoOuterFill; }
    void SetDoOuterFill(bool Value) { FDoOuterFill = Value; }
    TLineInfo* OuterFill() const { return FOuterFill.get(); }
    TFillInfo* InnerFill() const { return FInnerFill.get(); }
    TGPRectF GetInnerRect() const;
    float InnerWidth() const { return GetInnerRect().Width; }
    float InnerHeight() const { return GetInnerRect().Height; }

    // Paints fill and line into OutRect of the field's centred frame, turned by Angle (degrees).
    void PaintFlaeche(TMyGraphics* Graphics, const TGPRectF& OutRect, float Angle);

    // ---- virtual operations
    virtual bool PaintsFlaeche() const { return true; }
    void CopyValues(const TFeldBasis* Source) override;
    bool HasFilling() const override;
    // The inner fill's background becomes the picture file and the fill is switched on; a file that
    // cannot be read raises its open error and leaves the fill as it was.
    void NewFilling(const QString& Filename) override;
    void InsetContentRect(TGPRectF& Rect) const override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void RemoveImagePathInfos() override;
    void UpdateUsedResources() override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;

protected:
    // Subclasses start with their fill off.
    TFeldFlaeche(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY, bool Fill);
    // Whether the design painting shows only the display name (text fields show nothing more).
    virtual bool PaintsDesignName() const { return true; }
    // What a field with its own content over the surface (a graphic, an embedded object) paints: nothing
    // in the design view; the remembered picture while on screen and not selected (or when it is asked
    // for); else the surface and then Content(Graphics, RelRect, Angle).
    void PaintSurfaceWith(TMyGraphics* Graphics,
                          const std::function<void(TMyGraphics*, const TGPRectF&, float)>& Content);

private:
    void InitFlaeche(bool Fill);
    void CopyFlaeche(const TFeldBasis* Source);

    bool FDoOuterFill = false;
    std::unique_ptr<TLineInfo> FOuterFill;
    std::unique_ptr<TFillInfo> FInnerFill;
};

// Registers the surface field with the field factory.
void RegisterFeldFlaeche();

/*
 * Holds the state and the painting frame that the barcode kinds share. Init runs in all three
 * constructors, so the own font exists before anything is assigned to it. A change of size marks
 * the cached data text as outdated, and the next paint encodes again. Paint sets up the field
 * transform and then shows either the design name or the kind's PaintCode.
 */
#include "fields/barcode/BarcodeFeld.h"

#include "document/layout/LayoutBasis.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/styles/FontInfo.h"

TBarcodeFeld::TBarcodeFeld(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY, TFeldType Type)
    : TFeldBasis(Bereich, Preview, PosX, PosY)
{
    Init(Type);
    if (Bereich)
        if (const TFontInfo* font = Bereich->CurrentFontInfo())
            FFontInfo->Assign(font);
}

TBarcodeFeld::TBarcodeFeld(const TFeldBasis* Source, TFeldType Type) : TFeldBasis(Source) { Init(Type); }

TBarcodeFeld::TBarcodeFeld(const TFeldBasis* Source, float OffsetX, float OffsetY, TFeldType Type)
    : TFeldBasis(Source, OffsetX, OffsetY)
{
    Init(Type);
}

TBarcodeFeld::~TBarcodeFeld() = default;

void TBarcodeFeld::Init(TFeldType Type)
{
    SetFeldType(Type);
    SetCanRotate(true);
    FFontInfo = std::make_unique<TFontInfo>();
}

TFontInfo* TBarcodeFeld::CalcParentFont() const { return Bereich() ? Bereich()->CurrentFontInfo() : nullptr; }

TFontInfo* TBarcodeFeld::CalcTextFont() const
{
    // Without a region there is no parent font, so the own font stands in even while
    // FUseParentFont is set.
    if (FUseParentFont)
        if (TFontInfo* parent = CalcParentFont())
            return parent;
    return FFontInfo.get();
}

void TBarcodeFeld::PutTextFont(const TFontInfo* Value)
{
    if (Value)
        FFontInfo->Assign(Value);
}

void TBarcodeFeld::PutHeight(float Value)
{
    // The comparison has to come before the base call, after which Height() may already return the
    // new value.
    if (Value != Height())
        InvalidateCache();
    TFeldBasis::PutHeight(Value);
}

void TBarcodeFeld::PutWidth(float Value)
{
    if (Value != Width())
        InvalidateCache();
    TFeldBasis::PutWidth(Value);
}

void TBarcodeFeld::ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool CanFlip)
{
    TFeldBasis::ChangeSize(dx, dy, SizeTypeSet, CanFlip);
    InvalidateCache();
}

void TBarcodeFeld::Paint(TMyGraphics* Graphics)
{
    const GraphicsState state = BeginPaintTransform(Graphics);
    PaintPrologue(Graphics);
    // On screen the design view shows the name in place of the code; printing from it paints the
    // code.
    if (AnsichtFlags.DesignView && !AnsichtFlags.Printing)
        PaintDesignName(Graphics);
    else
        PaintCode(Graphics, RelRect());
    Graphics->Restore(state);
}

void TBarcodeFeld::PaintOnBitmap(TMyGraphics* Graphics)
{
    TFeldBasis::PaintOnBitmap(Graphics);
    PaintCode(Graphics, RelRect());
}

/*
 * Keeps a hatch as a pattern and two ARGB colours, streams it, and paints it. ReadV10 takes an
 * older record with separate alpha values through ReadHatchInfoRec, while ReadV13 takes back what
 * Write puts out. The painters that take a TGPHatchInfo or a canvas pass on to
 * FillPathWithHatchStyle or FillRectWithHatch, where the choice between a solid brush and a hatch
 * or texture brush is made.
 */
#include "foundation/styles/GPHatchInfo.h"

#include "drawing/gdiplus/Makers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"

// Both defaults have alpha 0xFF, so a new object answers true to IsSolidFill.
TGPHatchInfo::TGPHatchInfo() : FHatchStyle(HatchStyleBackwardDiagonal), FForeColor(0xFFBFBF00u), FBackColor(0xFFF0E68Cu)
{}

TGPHatchInfo::TGPHatchInfo(::HatchStyle Style, ARGB ForeColor, ARGB BackColor)
    : FHatchStyle(Style), FForeColor(ForeColor), FBackColor(BackColor)
{}

TGPHatchInfo::TGPHatchInfo(const TGPHatchInfo& Source)
    : TObject(), FHatchStyle(Source.FHatchStyle), FForeColor(Source.FForeColor), FBackColor(Source.FBackColor)
{}

TGPHatchInfo& TGPHatchInfo::operator=(const TGPHatchInfo& Source)
{
    Copy(Source);
    return *this;
}

void TGPHatchInfo::Copy(const TGPHatchInfo& Source)
{
    FHatchStyle = Source.FHatchStyle;
    FForeColor = Source.FForeColor;
    FBackColor = Source.FBackColor;
}

bool TGPHatchInfo::IsSolidFill() const { return GetAlpha(FForeColor) == 255 && GetAlpha(FBackColor) == 255; }

void TGPHatchInfo::ReadV10(TReader* Reader)
{
    THatchInfo Info;
    ReadHatchInfoRec(Reader, Info);
    FHatchStyle = Info.hiHatchStyle;
    // Alpha and colour are stored apart in this form and joined here to one ARGB value.
    FForeColor = RGBToARGB(Info.hiForeAlpha, Info.hiForeColor);
    FBackColor = RGBToARGB(Info.hiBackAlpha, Info.hiBackColor);
}

void TGPHatchInfo::ReadV13(TReader* Reader)
{
    FHatchStyle = ::HatchStyle(Reader->ReadInteger());
    // Only the low 32 bits count, so -1 and 4294967295 both give 0xFFFFFFFF.
    FForeColor = ARGB(uint64_t(Reader->ReadInt64()));
    FBackColor = ARGB(uint64_t(Reader->ReadInt64()));
}

// The order must stay that of ReadV13.
void TGPHatchInfo::Write(TWriter* Writer) const
{
    Writer->WriteInteger(int32_t(FHatchStyle));
    Writer->WriteInteger(int64_t(FForeColor));
    Writer->WriteInteger(int64_t(FBackColor));
}

void ReadHatchInfoRec(TReader* Reader, THatchInfo& Info)
{
    Info.hiHatchStyle = ::HatchStyle(Reader->ReadInteger());
    Info.hiForeColor = TColor(Reader->ReadInteger());
    Info.hiForeAlpha = uint8_t(Reader->ReadInteger());
    Info.hiBackColor = TColor(Reader->ReadInteger());
    Info.hiBackAlpha = uint8_t(Reader->ReadInteger());
}

std::unique_ptr<TGPTextureBrush> CreateHatchTextureBrush(::HatchStyle Style, ARGB ForeColor, ARGB BackColor,
                                                         bool Rotate90)
{
    TGPBitmap Tile(8, 8, PixelFormat32bppARGB);
    {
        // The inner block ends G before the brush is made, so that drawing on Tile is finished
        // when it is used as an image.
        TGPGraphics G(&Tile);
        // Pixel edges on whole units, so that the tile holds exactly the 8 x 8 pattern cells.
        G.SetPixelOffsetMode(PixelOffsetModeHalf);
        const TGPHatchBrush Hatch(Style, ForeColor, BackColor);
        G.FillRectangle(&Hatch, TGPRectF{0, 0, 8, 8});
    }
    auto Brush = std::make_unique<TGPTextureBrush>(&Tile, WrapModeTile);
    // The tile is square, so a quarter turn still repeats without gaps.
    if (Rotate90)
        Brush->RotateTransform(90, MatrixOrderPrepend);
    return Brush;
}

namespace {

std::unique_ptr<TGPBrush> HatchBrush(::HatchStyle Style, ARGB ForeColor, ARGB BackColor, bool UseTexture, bool Rotate90)
{
    // A GDI+ hatch brush has no transform, so Rotate90 has no effect on this branch.
    if (!UseTexture)
        return std::make_unique<TGPHatchBrush>(Style, ForeColor, BackColor);
    return CreateHatchTextureBrush(Style, ForeColor, BackColor, Rotate90);
}

} // namespace

void FillPathWithHatchStyle(TGPGraphics* Graphics, const TGPGraphicsPath* Path, ::HatchStyle Style, ARGB ForeColor,
                            ARGB BackColor, bool UseTexture, bool Rotate90)
{
    if (!Graphics || !Path)
        return;
    // HatchStyleTotal is the end mark of the GDI+ enumeration and no pattern of its own, so it
    // must be caught before a hatch brush is made from it.
    if (Style == HatchStyleTotal) {
        const TGPSolidBrush Solid(ForeColor);
        Graphics->FillPath(&Solid, Path);
        return;
    }
    const auto Brush = HatchBrush(Style, ForeColor, BackColor, UseTexture, Rotate90);
    Graphics->FillPath(Brush.get(), Path);
}

void FillPathWithHatch(TGPGraphics* Graphics, const TGPGraphicsPath* Path, const TGPHatchInfo& Info, bool UseTexture,
                       bool Rotate90)
{
    FillPathWithHatchStyle(Graphics, Path, Info.HatchStyle(), Info.ForeColor(), Info.BackColor(), UseTexture, Rotate90);
}

void FillRectWithHatch(TGPGraphics* Graphics, const TGPRectF& Rect, ::HatchStyle Style, ARGB ForeColor, ARGB BackColor,
                       bool UseTexture, bool Rotate90)
{
    if (!Graphics)
        return;
    if (Style == HatchStyleTotal) {
        // The comparison is with the exact value: a ForeColor with alpha 0 but another colour part
        // is used as it is and leaves nothing visible.
        const TGPSolidBrush Solid(ForeColor == aclTransparent ? BackColor : ForeColor);
        Graphics->FillRectangle(&Solid, Rect);
        return;
    }
    const auto Brush = HatchBrush(Style, ForeColor, BackColor, UseTexture, Rotate90);
    Graphics->FillRectangle(Brush.get(), Rect);
}

void FillRectWithHatchInfo(TGPGraphics* Graphics, const TGPRectF& Rect, const TGPHatchInfo& Info, bool UseTexture,
                           bool Rotate90)
{
    FillRectWithHatch(Graphics, Rect, Info.HatchStyle(), Info.ForeColor(), Info.BackColor(), UseTexture, Rotate90);
}

void FillCanvasRectWithHatch(TDeviceContext* Canvas, const TRect& Rect, ::HatchStyle Style, ARGB ForeColor,
                             ARGB BackColor)
{
    if (!Canvas)
        return;
    TGPGraphics G(Canvas);
    // Rect is in pixels, so the page unit must not scale it; with the half-pixel offset a Rect
    // from 10 to 18 covers pixels 10 to 17.
    G.SetPageUnit(UnitPixel);
    // Rect names whole pixels; their edges lie on whole units.
    G.SetPixelOffsetMode(PixelOffsetModeHalf);
    FillRectWithHatch(&G, RectToRectF(Rect), Style, ForeColor, BackColor, false, false);
}

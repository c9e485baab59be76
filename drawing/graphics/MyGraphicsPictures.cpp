// Picture drawing of TMyGraphics: bitmaps with near-white made transparent and in grey, and pictures
// fitted into a rectangle with their aspect ratio kept.
#include "drawing/graphics/MyGraphics.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/gdiplus/Makers.h"
#include "platform/gdiplus/Image.h"

#include <memory>

namespace {

// Near-white: red, green and blue each from 0xF0 to 0xFF.
constexpr ARGB TransparentLow = 0xFFF0F0F0;
constexpr ARGB TransparentHigh = 0xFFFFFFFF;

// Attributes for one draw. Transparency is a colour key of the draw, never a change of the caller's
// bitmap, and key and grey matrix share one adjust type so that both apply together: the key is
// tested on the original colours, so near-white stays transparent also when drawn grey.
std::unique_ptr<TGPImageAttributes> DrawAttributes(bool Transparent, bool GrayScale, ColorMatrixFlags GrayFlags,
                                                   ColorAdjustType Type)
{
    if (!Transparent && !GrayScale)
        return nullptr;
    auto Attributes = std::make_unique<TGPImageAttributes>();
    if (Transparent)
        Attributes->SetColorKey(TransparentLow, TransparentHigh, Type);
    if (GrayScale)
        Attributes->SetColorMatrix(GrayColorMatrix, GrayFlags, Type);
    return Attributes;
}

} // namespace

Status TMyGraphics::DrawImage(TGPBitmap* Bitmap, const TGPRect& DestRect, bool GrayScale)
{
    if (!Bitmap)
        return SetStatus(InvalidParameter);
    if (!GrayScale)
        return TGPGraphics::DrawImage(Bitmap, DestRect);
    return TGPGraphics::DrawImage(Bitmap, DestRect, 0, 0, int32_t(Bitmap->GetWidth()), int32_t(Bitmap->GetHeight()),
                                  UnitPixel, SharedGrayAttributes());
}

Status TMyGraphics::DrawImage(TGPBitmap* Bitmap, const TGPRectF& DestRect, bool Transparent, bool GrayScale, bool WMS)
{
    if (!Bitmap)
        return InvalidParameter;
    // Both ways of drawing come to the same picture here: grey skips greys, adjust type bitmap.
    (void)WMS;
    const auto Attributes = DrawAttributes(Transparent, GrayScale, ColorMatrixFlagsSkipGrays, ColorAdjustTypeBitmap);
    return TGPGraphics::DrawImage(Bitmap, DestRect, 0, 0, float(Bitmap->GetWidth()), float(Bitmap->GetHeight()),
                                  UnitPixel, Attributes.get());
}

Status TMyGraphics::DrawImage(TGPBitmap* Bitmap, const TGPRectF& DestRect, const TGPRectF& SrcRect, Unit SrcUnit,
                              bool Transparent, bool GrayScale, bool WMS)
{
    if (!Bitmap)
        return InvalidParameter;
    const bool OldLibrary = WMS && GdiPlusMajorVersion() < 6;
    const auto Attributes = OldLibrary
        ? DrawAttributes(Transparent, GrayScale, ColorMatrixFlagsSkipGrays, ColorAdjustTypeBitmap)
        : DrawAttributes(Transparent, GrayScale, ColorMatrixFlagsDefault, ColorAdjustTypeDefault);
    return TGPGraphics::DrawImage(Bitmap, DestRect, SrcRect.X, SrcRect.Y, SrcRect.Width, SrcRect.Height, SrcUnit,
                                  Attributes.get());
}

Status TMyGraphics::DrawScaledImage(TGPImage* Image, const TGPRect& OutRect)
{
    if (!Image)
        return SetStatus(InvalidParameter);
    const TGPRect R =
        FitRectKeepAspect(MakeRectInt(0, 0, int32_t(Image->GetWidth()), int32_t(Image->GetHeight())), OutRect);
    return TGPGraphics::DrawImage(Image, R);
}

Status TMyGraphics::DrawScaledImage(TGPImage* Image, const TGPRectF& OutRect)
{
    if (!Image)
        return SetStatus(InvalidParameter);
    const TGPRectF R = FitRectFKeepAspect(MakeRect(0, 0, float(Image->GetWidth()), float(Image->GetHeight())), OutRect);
    return TGPGraphics::DrawImage(Image, R);
}

TGPRectF TMyGraphics::PaintImage(TGPImage* Image, const TGPRectF& OutRect)
{
    if (!Image) {
        SetStatus(InvalidParameter);
        return TGPRectF{};
    }
    const TGPRectF R = FitRectFKeepAspect(MakeRect(0, 0, float(Image->GetWidth()), float(Image->GetHeight())), OutRect);
    TGPGraphics::DrawImage(Image, R);
    return R;
}

// The strength routines, the colour tolerance range and the picture preview.
#include "pictures/effects/EffektServices.h"

#include "drawing/filters/GPBmpStuff.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Image.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace {

// Strengths above this act as it, below 0 as 0: records are read into 0 to 100, but code may set any
// value, and the blur routine repeats its pass once per unit of its argument.
constexpr int32_t MaxStrength = 200;

// Multiplies before dividing, so small strengths are not lost to integer division: range 127 at 50
// % gives 6350 / 100 = 63. The largest product here, 511 * 200, is far inside 32 bits.
int32_t ScaledStrength(int32_t Range, int32_t Strength)
{
    return Range * std::clamp(Strength, 0, MaxStrength) / 100;
}

} // namespace

int32_t StrengthFilterArgument(uint8_t Code, int32_t Strength)
{
    switch (Code) {
    case 1:
    case 2: return ScaledStrength(127, Strength);
    case 4:
    case 5:
    case 8: return ScaledStrength(30, Strength);
    case 6:
    case 7:
    case 12: return ScaledStrength(511, Strength);
    // The added 1 keeps the argument at 1 or more, even at strength 0. At 100 % these codes give
    // 31.
    case 9:
    case 10:
    case 11: return ScaledStrength(30, Strength) + 1;
    case 13: return ScaledStrength(255, Strength) + 1;
    // Runs the other way from the other codes: the argument falls as the strength rises. 0 % gives
    // 255, 50 % gives 255 - 127 = 128 and 100 % gives 0.
    case 14: return 255 - ScaledStrength(255, Strength);
    default: return 0; // 3, the relief, takes no argument
    }
}

TGPBitmap* ApplyStrengthFilter(uint8_t Code, TGPBitmap* Bitmap, int32_t Strength)
{
    if (!Bitmap)
        return Bitmap;
    const int32_t arg = StrengthFilterArgument(Code, Strength);
    switch (Code) {
    case 1: BmpSepia(Bitmap, arg, true); break;
    case 2: BmpSepia(Bitmap, arg, false); break;
    case 3: BmpEmboss(Bitmap); break;
    case 4: BmpSplitBlur(Bitmap, arg); break;
    case 5: BmpGaussianBlur(Bitmap, arg); break;
    // The casts to unsigned cannot wrap, because the clamped strength keeps this argument within 0
    // to 1022.
    case 6: BmpNoiseMono(Bitmap, uint32_t(arg)); break;
    case 7: BmpNoiseColor(Bitmap, uint32_t(arg)); break;
    case 8: BmpMosaic(Bitmap, arg); break;
    case 9: BmpTriangle(Bitmap, arg); break;
    case 10: BmpRippleTri(Bitmap, arg); break;
    case 11: BmpRippleTooth(Bitmap, arg); break;
    case 12: BmpRippleRandom(Bitmap, arg); break;
    case 13: BmpPosterize(Bitmap, arg); break;
    case 14: BmpSolarize(Bitmap, arg); break;
    default: break;
    }
    return Bitmap;
}

// Works on each colour channel by itself. For 0xFF1080F0 and a tolerance of 32, Low becomes
// 0xFF0060D0 and High 0xFF30A0FF: red stops at 0 below and blue at 255 above.
void ColorToleranceRange(ARGB Color, int32_t Tolerance, ARGB& Low, ARGB& High)
{
    // A negative tolerance must not reach the loop, where it would put Low above High.
    if (Tolerance <= 0) {
        Low = Color;
        High = Color;
        return;
    }
    Low = 0xFF000000;
    High = 0xFF000000;
    // Shifts 0, 8 and 16 are blue, green and red. Alpha at shift 24 is left out, since both
    // results already start opaque.
    for (int32_t shift = 0; shift <= 16; shift += 8) {
        const int32_t c = int32_t((Color >> shift) & 0xFF);
        // In 64 bits: a tolerance near the integer limit must not wrap.
        Low |= ARGB(std::max<int64_t>(0, int64_t(c) - Tolerance)) << shift;
        High |= ARGB(std::min<int64_t>(255, int64_t(c) + Tolerance)) << shift;
    }
}

// Does the painting for all three overloads; the other two call it and pass on or convert what it
// reports.
bool PaintPreviewPicture(QPainter& Canvas, const QRect& ClientRect, TGPBitmap* Bitmap, QRect& DrawnRect,
                         const TGPImageAttributes* ImageAttributes)
{
    // A missing bitmap counts as 0 by 0, so the one test below covers it together with an empty
    // bitmap and an empty client area, and the fitting never sees a zero size.
    const int32_t width = Bitmap ? int32_t(Bitmap->GetWidth()) : 0;
    const int32_t height = Bitmap ? int32_t(Bitmap->GetHeight()) : 0;
    // Starts at 0, 0 because the picture is composed in an image of the client's size. The offset
    // of ClientRect comes in only when that image is drawn and when DrawnRect is set.
    const TGPRect client(0, 0, ClientRect.width(), ClientRect.height());
    if (width <= 0 || height <= 0 || client.Width <= 0 || client.Height <= 0) {
        // A bitmap without pixels has nothing to fit: it counts as none.
        TMyGraphics g(&Canvas, true, true);
        (void)g.DrawString(QStringLiteral("Kein Bild verfügbar!"), SharedArialFamily(), 8, FontStyleBold, 0xFFFF0000,
                           TGPRectF(float(ClientRect.x()), float(ClientRect.y()), float(client.Width),
                                    float(client.Height)),
                           StringAlignmentCenter, StringAlignmentCenter);
        DrawnRect = ClientRect;
        return false;
    }
    QImage offScreen(ClientRect.size(), QImage::Format_ARGB32);
    offScreen.fill(Qt::transparent);
    const TGPRect drawn = FitRectKeepAspect(TGPRect(0, 0, width, height), client);
    {
        // The inner block destroys g before offScreen is drawn onto Canvas, so nothing is still
        // painting on the image at that point.
        TMyGraphics g(&offScreen, true, true);
        (void)g.FillRectangle(SharedCheckerBrush(), drawn);
        (void)g.DrawImage(Bitmap, drawn, 0, 0, width, height, UnitPixel, ImageAttributes);
    }
    Canvas.drawImage(ClientRect.topLeft(), offScreen);
    // Moves the fitted rectangle back to the coordinates of Canvas. If drawn is 0, 25, 100, 50 and
    // ClientRect starts at 10, 20, the result is 10, 45, 100, 50.
    DrawnRect = QRect(ClientRect.x() + drawn.X, ClientRect.y() + drawn.Y, drawn.Width, drawn.Height);
    return true;
}

bool PaintPreviewPicture(QPainter& Canvas, const QRect& ClientRect, TGPBitmap* Bitmap,
                         const TGPImageAttributes* ImageAttributes)
{
    QRect drawn;
    return PaintPreviewPicture(Canvas, ClientRect, Bitmap, drawn, ImageAttributes);
}

bool PaintPreviewPicture(QPainter& Canvas, const QRect& ClientRect, TGPBitmap* Bitmap, double& FactorX,
                         double& FactorY, const TGPImageAttributes* ImageAttributes)
{
    QRect drawn;
    const bool painted = PaintPreviewPicture(Canvas, ClientRect, Bitmap, drawn, ImageAttributes);
    // Bitmap may be used only when painted is true, which also proves that its sides are above 0.
    // The factors come from the whole client area, not the fitted rectangle, and can differ: a 200
    // by 100 client and a 400 by 400 bitmap give 0.5 and 0.25.
    FactorX = painted ? double(ClientRect.width()) / double(Bitmap->GetWidth()) : 1.0;
    FactorY = painted ? double(ClientRect.height()) / double(Bitmap->GetHeight()) : 1.0;
    return painted;
}

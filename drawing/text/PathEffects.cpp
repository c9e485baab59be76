/*
 * Draws paths with outlines, depth, halos, glows, shadows and background shapes. Halos, glows and
 * feathered edges stack translucent strokes of growing width, so that coverage adds up towards the
 * path; depth and stepped shadows stack shifted fills instead. Soft shadows and background shapes
 * are first painted into a bitmap of their own and then drawn. Routines that change the caller's
 * graphics settings hold a state guard. The only state kept between calls is the last soft shadow
 * of each thread.
 */
#include "drawing/text/PathEffects.h"

#include "drawing/filters/GPBmpStuff.h"
#include "drawing/gdiplus/GPExtensions.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/gdiplus/PathHelpers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/Region.h"
#include "platform/rtl/Math.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Without the limit an alpha of 256 would be shifted out of the 32 bits and come out fully
// transparent.
ARGB WithAlpha(ARGB Color, uint32_t Alpha) { return (Color & 0x00FFFFFFu) | (std::min<uint32_t>(Alpha, 255) << 24); }
uint32_t AlphaOf(ARGB Color) { return Color >> 24; }

void Smooth(TGPGraphics* G)
{
    G->SetSmoothingMode(SmoothingModeAntiAlias);
    G->SetInterpolationMode(InterpolationModeHighQualityBicubic);
}

// A brush of its own per fill: the effects also paint on the zoom thread, which must not
// reconfigure the toolkit's shared brush under the user-interface thread.
void FillShared(TGPGraphics* G, const TGPGraphicsPath* Path, ARGB Color)
{
    const TGPSolidBrush Brush(Color);
    G->FillPath(&Brush, Path);
}

// A bitmap of W x H pixels, or null for an empty or absurd size.
std::unique_ptr<TGPBitmap> MakeBitmap(double W, double H)
{
    W = std::ceil(W);
    H = std::ceil(H);
    // The size test is negated so that a NaN, which fails every comparison, is refused as well.
    if (!(W >= 1 && H >= 1) || W * H > 64.0 * 1024 * 1024)
        return nullptr;
    return std::make_unique<TGPBitmap>(int32_t(W), int32_t(H), PixelFormat32bppARGB);
}

// Turns about the origin, not about the path's centre; the negated angle makes positive values
// counter-clockwise, as Y grows downwards.
void Turn(TGPGraphicsPath* Path, float Angle)
{
    if (Angle == 0)
        return;
    TGPMatrix M;
    M.Rotate(-Angle);
    Path->Transform(&M);
}

void Move(TGPGraphicsPath* Path, float DX, float DY)
{
    TGPMatrix M;
    M.Translate(DX, DY);
    Path->Transform(&M);
}

} // namespace

void InitPathEffects() { Randomize(); }

TGPPointF ShadowOffset(TGPShadowDirection Direction, float D)
{
    // Y grows downwards, so the bottom directions add D to it. Bottom right is the default and
    // also serves any unlisted value.
    switch (Direction) {
    case sdBottomLeft: return {-D, D};
    case sdTopLeft: return {-D, -D};
    case sdTopRight: return {D, -D};
    default: return {D, D};
    }
}

void AddPetalPath(const TGPRectF& Rect, const TGPPointF& Center, float Angle, TGPGraphicsPath* Path)
{
    const float X = Rect.X, Y = Rect.Y, W = Rect.Width, H = Rect.Height;
    const float Cx = X + W / 2, Cy = Y + H / 2, A = W / 6;
    // Two Bézier curves: down the left side with both control points in one place, and back up the
    // right side with control points beyond the rectangle. For a rectangle 60 x 80 at the origin,
    // A is 10, the left controls lie at (-10, 40), the right ones at (70, 100) and (70, -20).
    TGPPointF P[7] = {
        {Cx, Y}, {X - A, Cy}, {X - A, Cy}, {Cx, Y + H}, {X + W + A, Y + H + H / 4}, {X + W + A, Y - H / 4}, {Cx, Y}};
    if (Angle != 0)
        for (auto& Q : P)
            Q = RotatePointF(Center, Q, Angle);
    Path->StartFigure();
    Path->AddBezier(P[0], P[1], P[2], P[3]);
    Path->AddBezier(P[3], P[4], P[5], P[6]);
    Path->CloseFigure();
}

void DrawOutlinedPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, ARGB Color, ARGB OutlineColor, float Width,
                      float Outline, bool RoundJoin)
{
    TGraphicsStateGuard Keep(Graphics);
    Smooth(Graphics);
    // A pen straddles the path, so only half its width shows on each side; hence the factor 2.
    // With Width 3 and Outline 1 the first stroke is 8 wide and the second 6, which leaves a rim
    // of 1 unit. The outline must come first, or it would cover the colour.
    TGPPen Pen(OutlineColor, 2 * (Width + Outline));
    if (RoundJoin)
        Pen.SetLineJoin(LineJoinRound);
    else {
        Pen.SetLineJoin(LineJoinMiterClipped);
        // Cuts off the long spikes that sharp corners would otherwise grow.
        Pen.SetMiterLimit(2);
    }
    Graphics->DrawPath(&Pen, Path);
    Pen.SetColor(Color);
    Pen.SetWidth(2 * Width);
    Graphics->DrawPath(&Pen, Path);
}

void FillPathExtruded(TMyGraphics* Graphics, const TGPGraphicsPath* Path, ARGB Color, float Depth, bool Fade,
                      TGPShadowDirection Direction)
{
    if (!(Depth > 0))
        return;
    TGraphicsStateGuard Keep(Graphics);
    Smooth(Graphics);
    // Starts at the far end and walks back one unit per copy, so nearer copies cover farther ones.
    // Depth 4 to the bottom right draws at offsets 4, 3, 2 and 1; the shape at offset 0 is left to
    // the caller.
    const TGPPointF O = ShadowOffset(Direction, Depth);
    Graphics->TranslateTransform(O.X, O.Y);
    const float SX = O.X > 0 ? -1.0f : 1.0f, SY = O.Y > 0 ? -1.0f : 1.0f;
    // With Fade the alpha grows towards the shape: for Depth 4 the step is 64 and the copies get
    // 64, 128, 192 and 255. The clamp matters for a Depth below 1, where the quotient exceeds 255.
    const uint32_t Step = uint32_t(std::clamp<int64_t>(Round(255.0 / Depth), 0, 255));
    uint32_t Alpha = Step;
    // One copy per unit of depth; absurd depths are bounded by what can be told apart.
    int Copies = 0;
    for (float Rest = Depth; Rest > 0 && Copies < 10000; Rest -= 1, ++Copies) {
        FillShared(Graphics, Path, Fade ? WithAlpha(Color, Alpha) : Color);
        Alpha = std::min<uint32_t>(Alpha + Step, 255);
        Graphics->TranslateTransform(SX, SY);
    }
}

void DrawPathHalo(TMyGraphics* Graphics, const TGPGraphicsPath* Path, ARGB Color, float Width)
{
    const double N = std::ceil(double(Width));
    if (!(N >= 1))
        return;
    const int32_t Count = int32_t(std::min(N, 10000.0));
    TGraphicsStateGuard Keep(Graphics);
    Smooth(Graphics);
    // The strokes have widths 1 to Count and equal alpha, so the area next to the path lies under
    // all of them and the outer rim under the widest alone. Width 5 gives five strokes of alpha 51
    // that reach 2.5 units out. The alpha of Color itself is replaced.
    TGPPen Pen(WithAlpha(Color, 255 / uint32_t(Count)), 1);
    Pen.SetLineJoin(LineJoinRound);
    for (int32_t K = 1; K <= Count; ++K) {
        Pen.SetWidth(float(K));
        Graphics->DrawPath(&Pen, Path);
    }
}

void DrawStringHalo(TMyGraphics* Graphics, const QString& Text, const TGPFontFamily* Family, int32_t Style, float Size,
                    const TGPRectF& LayoutRect, const TGPStringFormat* Format, ARGB Color, ARGB HaloColor,
                    float HaloWidth)
{
    TGPGraphicsPath Path;
    // Halo and letters use the same path, so they match exactly; the halo is drawn first because
    // half of each stroke falls inside the letters.
    Path.AddString(Text, int32_t(Text.size()), Family, Style, Size, LayoutRect, Format);
    DrawPathHalo(Graphics, &Path, HaloColor, HaloWidth);
    // DrawPathHalo holds its guard only until it returns, so smoothing is set again for the fill.
    TGraphicsStateGuard Keep(Graphics);
    Smooth(Graphics);
    FillShared(Graphics, &Path, Color);
}

void DrawPathFeathered(TMyGraphics* Graphics, const TGPGraphicsPath* Path, ARGB Color, float Width, float CoreRatio,
                       bool RoundJoin)
{
    TGraphicsStateGuard Keep(Graphics);
    Smooth(Graphics);
    // B is half the width of the solid core, and the feather covers the rest up to Width. Width 10
    // with CoreRatio 0.4 gives B = 4 and N = 6: strokes from 8 to 18 wide, each with a sixth of
    // the alpha, then the core 8 wide in full colour.
    const float B = Width * CoreRatio;
    const int64_t N = std::min<int64_t>(Round(double(Width - B)), 10000);
    if (N > 0) {
        TGPPen Pen(WithAlpha(Color, AlphaOf(Color) / uint32_t(N)), 1);
        Pen.SetLineJoin(LineJoinRound);
        for (int64_t K = 0; K < N; ++K) {
            Pen.SetWidth(2 * B + 2 * float(K));
            Graphics->DrawPath(&Pen, Path);
        }
    }
    if (B > 0) {
        TGPPen Core(Color, 2 * B);
        Core.SetLineJoin(RoundJoin ? LineJoinRound : LineJoinBevel);
        Graphics->DrawPath(&Core, Path);
    }
}

void DrawPathGlow(TMyGraphics* Graphics, const TGPGraphicsPath* Path, ARGB Color, ARGB GlowColor, float Width,
                  float GlowSteps, bool RoundJoin)
{
    TGraphicsStateGuard Keep(Graphics);
    Smooth(Graphics);
    const int64_t N = std::min<int64_t>(Round(double(GlowSteps)), 10000);
    if (N > 0) {
        // Here Width is the whole stroke, not half of it as in DrawPathFeathered. Width 4 with
        // three steps draws glow strokes 4, 6 and 8 wide, each with a third of the glow's alpha,
        // and then the solid stroke on top.
        TGPPen Pen(WithAlpha(GlowColor, AlphaOf(GlowColor) / uint32_t(N)), 1);
        Pen.SetLineJoin(LineJoinRound);
        for (int64_t K = 0; K < N; ++K) {
            Pen.SetWidth(Width + 2 * float(K));
            Graphics->DrawPath(&Pen, Path);
        }
    }
    if (Width > 0) {
        TGPPen Stroke(Color, Width);
        Stroke.SetLineJoin(RoundJoin ? LineJoinRound : LineJoinBevel);
        Graphics->DrawPath(&Stroke, Path);
    }
}

void DropInnerFigures(const TGPGraphicsPath* Source, TGPGraphicsPath* Target, const TGPGraphics* Graphics)
{
    // Target is emptied first, so it must not be the same path as Source.
    Target->Reset();
    TGPGraphicsPathIterator Markers(Source);
    TGPGraphicsPath Letter;
    while (Markers.NextMarker(&Letter) > 0) {
        TGPGraphicsPathIterator Figures(&Letter);
        TGPGraphicsPath Figure;
        bool IsClosed = false;
        // Compared with every figure of the letter before it, so that a letter with two counters
        // (B, 8) loses both.
        std::unique_ptr<TGPRegion> Before;
        while (Figures.NextSubpath(&Figure, &IsClosed) > 0) {
            TGPRegion Here(&Figure);
            if (!Before) {
                Target->AddPath(&Figure, false);
                Before = std::make_unique<TGPRegion>(Here);
                continue;
            }
            TGPRegion Joined(*Before);
            Joined.Union(&Here);
            // A figure is kept only if it adds area to those before it in the same letter. In an O
            // the counter lies within the outer figure and is dropped; in an i both dot and stem
            // are kept. This relies on the outer figure coming before its counters.
            if (!Joined.Equals(Before.get(), Graphics)) {
                Target->AddPath(&Figure, false);
                Before = std::make_unique<TGPRegion>(Joined);
            }
        }
        // Marks the end of each letter, so that Target can be walked letter by letter as Source
        // was.
        Target->SetMarker();
    }
}

void FillAndStrokePath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, ARGB Color, float Width, bool RoundJoin,
                       bool Solid)
{
    TGPGraphicsPath Solidified;
    if (Solid)
        DropInnerFigures(Path, &Solidified, Graphics);
    // P may point to the local Solidified, which therefore has to live until both drawing calls
    // are done. The stroke lies half outside the path and so makes the shape Width / 2 larger on
    // each side.
    const TGPGraphicsPath* P = Solid ? &Solidified : Path;
    TGPPen Pen(Color, Width);
    if (RoundJoin)
        Pen.SetLineJoin(LineJoinRound);
    else {
        Pen.SetLineJoin(LineJoinMiterClipped);
        Pen.SetMiterLimit(2);
    }
    Graphics->DrawPath(&Pen, P);
    FillShared(Graphics, P, Color);
}

void DrawPathShadow(TMyGraphics* Graphics, const TGPGraphicsPath* Path, float Angle, float Distance, ARGB Color,
                    TGPShadowDirection Direction, bool Soft)
{
    TGraphicsStateGuard Keep(Graphics);
    TGPGraphicsPath Copy(*Path);
    // The turn comes before the move, so the shadow falls to the same side however the shape is
    // turned.
    Turn(&Copy, Angle);
    const TGPPointF O = ShadowOffset(Direction, Distance);
    Move(&Copy, O.X, O.Y);
    // The clip leaves out the shape; bounded first by what the shadow can reach, so that the
    // painter makes the clip over that area and not over the whole device.
    TGPRectF reach;
    if (Copy.GetBounds(&reach) == Ok && std::isfinite(reach.Width) && std::isfinite(reach.Height)) {
        // A soft shadow's bitmap reaches Distance beyond the outline, so the margin must be larger
        // than that or the clip would cut it. For a shape of 80 x 40 and Distance 6 it is 15 + 1 +
        // 6 = 22.
        const float margin = (reach.Width + reach.Height) / 8 + 1 + (Soft ? std::abs(Distance) : 0);
        InflateRectF(reach, margin, margin);
        Graphics->IntersectClip(reach);
    }
    // Leaves out the shape where it stands, turned but not moved, and made 1 unit smaller so that
    // the shadow still reaches under its edge.
    TGPGraphicsPath inner(*Path);
    InflatePath(&inner, -1);
    Turn(&inner, Angle);
    Graphics->SetClip(&inner, CombineModeExclude);
    if (!Soft) {
        FillShared(Graphics, &Copy, Color);
        return;
    }
    // Fields repeated over a sheet cast the same shadow on every label: the last blurred shadow is
    // kept and drawn again for the same outline, distance and colour.
    struct TKeptShadow {
        std::vector<TGPPointF> Points;
        std::vector<uint8_t> Types;
        FillMode Mode = FillModeAlternate;
        float Distance = 0;
        ARGB Color = 0;
        TGPRectF Bounds;
        std::unique_ptr<TGPBitmap> Bitmap;
        // The shadow at device resolution, for a scale and a place within a pixel (to a quarter pixel):
        // its pixels from Origin on.
        struct TOnDevice {
            std::array<double, 4> Linear{};
            int PhaseX = 0, PhaseY = 0;
            bool Smooth = true;
            QPoint Origin;
            QImage Picture;
        };
        std::vector<TOnDevice> OnDevice;
        bool Same(const TGPGraphicsPath& P, float D, ARGB C) const
        {
            return Bitmap && Distance == D && Color == C && Mode == P.GetFillMode() && Points == P.Points() &&
                Types == P.Types();
        }
    };
    // One per thread, so painting on two threads needs no lock. It is replaced as soon as another
    // outline, distance, colour or fill mode comes along.
    thread_local TKeptShadow Kept;
    if (!Kept.Same(Copy, Distance, Color)) {
        // Dropped before anything else: if no new bitmap can be made, the function returns early,
        // and Same then fails on the missing bitmap instead of matching an old entry.
        Kept.Bitmap.reset();
        TGPRectF B;
        Copy.GetBounds(&B);
        InflateRectF(B, Distance, Distance);
        // One bitmap pixel per world unit, whatever the device's resolution (a printer's world unit is
        // a tenth of a millimetre or a device dot); a huge shadow is blurred at a coarser grid instead.
        constexpr double MaxPixels = 16.0 * 1024 * 1024;
        const double Area = double(B.Width) * double(B.Height);
        // An area of 8192 x 8192 units is four times the limit, so Scale becomes 0.5 and the
        // bitmap 4096 x 4096.
        const float Scale = Area > MaxPixels ? float(std::sqrt(MaxPixels / Area)) : 1.0f;
        std::unique_ptr<TGPBitmap> Bmp = MakeBitmap(double(B.Width) * Scale, double(B.Height) * Scale);
        if (!Bmp)
            return;
        BmpClearToColor(Bmp.get(), Color & 0x00FFFFFFu);
        {
            TMyGraphics BG(Bmp.get());
            BG.SetSmoothingMode(SmoothingModeAntiAlias);
            BG.ScaleTransform(Scale, Scale);
            // The later transform acts on the points first: they are shifted to the origin of B
            // and then scaled.
            BG.TranslateTransform(-B.X, -B.Y);
            FillShared(&BG, &Copy, Color);
        }
        // The blur is scaled with the grid so that it looks equally wide in world units: 3 at full
        // scale, 2 at a scale of 0.5, never less than 1.
        BmpGaussianBlur(Bmp.get(), std::max(1, int(std::lround(3 * Scale))));
        Kept.Points = Copy.Points();
        Kept.Types = Copy.Types();
        Kept.Mode = Copy.GetFillMode();
        Kept.Distance = Distance;
        Kept.Color = Color;
        Kept.Bounds = B;
        Kept.Bitmap = std::move(Bmp);
        // The device pictures were made from the previous bitmap and would show the old shadow.
        Kept.OnDevice.clear();
    }
    // On a raster image the shadow is laid from its picture at device resolution, made once for each
    // place within a pixel, through the clip's coverage: the painter would scale it and build the clip
    // anew on every label.
    const bool Smooth = Graphics->GetInterpolationMode() != InterpolationModeNearestNeighbor;
    auto OnDevice = [&](const QRect& R, const QTransform& ToImage) -> QImage {
        constexpr double Steps = 4;
        // Rounds the place to quarter pixels and splits it into whole pixels and a phase. 12.3
        // becomes 12.25, thus 12 and phase 1; -0.3 becomes -0.25, thus -1 and phase 3. Taking the
        // floor keeps the phase between 0 and 3 for negative places too.
        const double Qx = std::round(ToImage.dx() * Steps) / Steps, Qy = std::round(ToImage.dy() * Steps) / Steps;
        const double Ix = std::floor(Qx), Iy = std::floor(Qy);
        // Must come before the conversions to int, which are undefined for NaN and for values out
        // of range.
        if (!std::isfinite(Qx) || !std::isfinite(Qy) || std::abs(Qx) > 1e9 || std::abs(Qy) > 1e9)
            return QImage();
        const int PhaseX = int((Qx - Ix) * Steps), PhaseY = int((Qy - Iy) * Steps);
        const std::array<double, 4> Linear{ToImage.m11(), ToImage.m12(), ToImage.m21(), ToImage.m22()};
        auto Found = std::find_if(Kept.OnDevice.begin(), Kept.OnDevice.end(), [&](const auto& D) {
            return D.Linear == Linear && D.PhaseX == PhaseX && D.PhaseY == PhaseY && D.Smooth == Smooth;
        });
        if (Found == Kept.OnDevice.end()) {
            // The whole pixels are left out of the transform, so one picture serves all places
            // that differ only by whole pixels.
            const QTransform Place(Linear[0], Linear[1], Linear[2], Linear[3], Qx - Ix, Qy - Iy);
            const QRectF Target(Kept.Bounds.X, Kept.Bounds.Y, Kept.Bounds.Width, Kept.Bounds.Height);
            const QRectF On = Place.mapRect(Target);
            // One extra pixel on each side leaves room for the smoothed edge.
            const QRect Whole(QPoint(int(std::floor(On.left())) - 1, int(std::floor(On.top())) - 1),
                              QPoint(int(std::ceil(On.right())) + 1, int(std::ceil(On.bottom())) + 1));
            if (double(Whole.width()) * Whole.height() > 16.0 * 1024 * 1024)
                return QImage();
            typename std::decay_t<decltype(Kept.OnDevice)>::value_type D;
            D.Linear = Linear;
            D.PhaseX = PhaseX;
            D.PhaseY = PhaseY;
            D.Smooth = Smooth;
            D.Origin = Whole.topLeft();
            D.Picture = QImage(Whole.size(), QImage::Format_ARGB32_Premultiplied);
            if (D.Picture.isNull())
                return QImage();
            D.Picture.fill(0);
            {
                QPainter P(&D.Picture);
                P.setRenderHint(QPainter::SmoothPixmapTransform, Smooth);
                // Qt applies the left factor first: the shadow is placed on the device and then
                // shifted so that the corner of Whole falls on pixel (0, 0).
                P.setTransform(Place * QTransform::fromTranslate(-Whole.left(), -Whole.top()));
                const QImage& Source = Kept.Bitmap->QtImage();
                P.drawImage(Target, Source, QRectF(Source.rect()));
            }
            // A few places and scales are kept: a sheet's labels stand at a handful of them.
            if (Kept.OnDevice.size() >= 16)
                Kept.OnDevice.erase(Kept.OnDevice.begin());
            Kept.OnDevice.push_back(std::move(D));
            // Appending may move the vector's storage, so the iterator is taken anew.
            Found = Kept.OnDevice.end() - 1;
        }
        // Converts R from image pixels to pixels of the kept picture: with Ix = 100 and an origin
        // of -5, a left edge of 98 becomes 3. QImage::copy fills parts beyond the picture with
        // transparent pixels.
        return Found->Picture.copy(R.translated(-Found->Origin - QPoint(int(Ix), int(Iy))));
    };
    QPainterPath Area;
    Area.addRect(QRectF(Kept.Bounds.X, Kept.Bounds.Y, Kept.Bounds.Width, Kept.Bounds.Height));
    if (Graphics->FillWithColors(Area, OnDevice))
        return;
    // The source is measured in bitmap pixels and the target in world units, so stretching one to
    // the other also undoes Scale.
    const TGPRectF Src(0, 0, float(Kept.Bitmap->GetWidth()), float(Kept.Bitmap->GetHeight()));
    Graphics->DrawImage(Kept.Bitmap.get(), Kept.Bounds, Src, UnitPixel, false, false, false);
}

void DrawPathDropShadow(TMyGraphics* Graphics, const TGPGraphicsPath* Path, float Dx, float Dy, bool Stepped,
                        ARGB Color)
{
    if (!Stepped) {
        TGPGraphicsPath Copy(*Path);
        Move(&Copy, Dx, Dy);
        FillShared(Graphics, &Copy, WithAlpha(Color, 96));
        return;
    }
    // The smaller offset sets the number of steps, so nothing is drawn when either offset rounds
    // to 0. The limit of 96 keeps S at 1 or more. Offsets 4 and -6 give N = 4 and S = 24: alpha
    // 24, 48, 72, 96 at (4, -6), (3, -5), (2, -4), (1, -3).
    const int64_t N = std::min<int64_t>(Round(double(std::min(std::fabs(Dx), std::fabs(Dy)))), 96);
    if (N < 1)
        return;
    const uint32_t S = 96 / uint32_t(N);
    for (int64_t I = 1; I <= N; ++I) {
        TGPGraphicsPath Copy(*Path);
        Move(&Copy, Dx, Dy);
        FillShared(Graphics, &Copy, WithAlpha(Color, uint32_t(I) * S));
        // Each offset moves one unit towards 0, whatever its sign, so the strongest copy ends up
        // nearest the shape.
        Dx += Dx > 0 ? -1.0f : Dx < 0 ? 1.0f : 0.0f;
        Dy += Dy > 0 ? -1.0f : Dy < 0 ? 1.0f : 0.0f;
    }
}

void MakeBackgroundShape(TGPGraphicsPath* Path, TGPRectF& DestRect, TGPRectF ShapeRect, float MarginX, float MarginY,
                         TGPBkgrShapeForm Form, float Factor)
{
    InflateRectF(ShapeRect, MarginX, MarginY);
    // These read ShapeRect at the moment of the call, so they follow the widening done in each
    // case. W and H are fixed before it and stay the size with margins only.
    auto L = [&] { return ShapeRect.X; };
    auto T = [&] { return ShapeRect.Y; };
    auto R = [&] { return ShapeRect.X + ShapeRect.Width; };
    auto B = [&] { return ShapeRect.Y + ShapeRect.Height; };
    const float W = ShapeRect.Width, H = ShapeRect.Height;
    switch (Form) {
    case sfRoundRect: {
        // A shape of 100 x 40 with Factor 0.5 gets a radius of 10 and grows by 2.5 at each side.
        const float Rr = Factor * std::min(W, H) / 2;
        InflateRectF(ShapeRect, Rr * 0.25f, 0);
        AddRoundRect(Path, ShapeRect, Rr, Rr);
        // The destination grows with the shape, so that its rounded ends are not cut off.
        InflateRectF(DestRect, MarginX + Rr * 0.25f, MarginY);
        break;
    }
    case sfLeveled: {
        const float Rr = Factor * std::min(W, H) / 2;
        InflateRectF(ShapeRect, Rr * 0.25f, 0);
        const TGPPointF P[8] = {{L(), T() + Rr}, {L() + Rr, T()}, {R() - Rr, T()}, {R(), T() + Rr},
                                {R(), B() - Rr}, {R() - Rr, B()}, {L() + Rr, B()}, {L(), B() - Rr}};
        Path->AddPolygon(P, 8);
        InflateRectF(DestRect, MarginX + Rr * 0.25f, MarginY);
        break;
    }
    case sfHexagon: {
        // The shape is widened by K and the slopes are K wide, so the flat top and bottom edges
        // keep the full width of the rectangle with its margins. A height of 40 and Factor 0.5
        // make K = 10.
        const float Cy = T() + H / 2, K = H / 2 * Factor;
        InflateRectF(ShapeRect, K, 0);
        const TGPPointF P[6] = {{L(), Cy}, {L() + K, T()}, {R() - K, T()}, {R(), Cy}, {R() - K, B()}, {L() + K, B()}};
        Path->AddPolygon(P, 6);
        InflateRectF(DestRect, MarginX + K, MarginY);
        break;
    }
    case sfRoundLabel: {
        const float Hh = H / 2;
        InflateRectF(ShapeRect, Hh * 0.5f, 0);
        Path->StartFigure();
        Path->AddLine(L() + Hh, T(), R() - Hh, T());
        // The outline runs clockwise: top edge, right half circle from 270 degrees down, bottom
        // edge backwards, left half circle from 90 degrees up. Each piece starts where the last
        // one ended, so no stray connecting lines appear.
        Path->AddArc(R() - H, T(), H, H, 270, 180);
        Path->AddLine(R() - Hh, B(), L() + Hh, B());
        Path->AddArc(L(), T(), H, H, 90, 180);
        Path->CloseFigure();
        InflateRectF(DestRect, MarginX + Hh, MarginY);
        break;
    }
    case sfRoundedSides: {
        Path->StartFigure();
        Path->AddLine(L(), T(), R(), T());
        // The curve passes through all three points, so the side bulges by Factor * H beyond the
        // rectangle. ShapeRect is not widened here; only DestRect makes room for the bulge.
        const TGPPointF Right[3] = {{R(), T()}, {R() + Factor * H, T() + H / 2}, {R(), B()}};
        Path->AddCurve(Right, 3);
        Path->AddLine(R(), B(), L(), B());
        const TGPPointF Left[3] = {{L(), B()}, {L() - Factor * H, T() + H / 2}, {L(), T()}};
        Path->AddCurve(Left, 3);
        Path->CloseFigure();
        InflateRectF(DestRect, MarginX + Factor * H, MarginY);
        break;
    }
    default:
        Path->AddRectangle(ShapeRect);
        InflateRectF(DestRect, MarginX, MarginY);
        break;
    }
}

void DrawBackgroundShape(TMyGraphics* Graphics, const TGPRectF& DestRect, const TGPRectF& ShapeRect, ARGB Color,
                         float MarginX, float MarginY, float Softness, TGPBkgrShapeForm Form, float Factor)
{
    TGPGraphicsPath Shape;
    // Works on a copy because MakeBackgroundShape enlarges it; the bitmap is sized from the
    // enlarged rectangle and drawn into it.
    TGPRectF Dest = DestRect;
    MakeBackgroundShape(&Shape, Dest, ShapeRect, MarginX, MarginY, Form, Factor);
    // World units are tenths of a millimetre, 254 to the inch, and the bitmap has 300 pixels to
    // the inch: 508 units need 600 pixels.
    std::unique_ptr<TGPBitmap> Bmp = MakeBitmap(Dest.Width / 254 * 300, Dest.Height / 254 * 300);
    if (!Bmp)
        return;
    Bmp->SetResolution(300, 300);
    BmpClearToColor(Bmp.get(), 0x00FFFFFFu);
    {
        TMyGraphics BG(Bmp.get());
        BG.SetFaktor(0.1f);
        BG.SetPageUnit(UnitMillimeter);
        BG.SetPageScale(0.1f);
        BG.SetTextRenderingHint(TextRenderingHintAntiAlias);
        BG.SetSmoothingMode(SmoothingModeAntiAlias);
        // Puts the origin in the middle of the bitmap, so ShapeRect counts from the centre of the
        // destination and not from its corner.
        BG.TranslateTransform(Dest.Width / 2, Dest.Height / 2);
        if (Softness <= 0) {
            FillShared(&BG, &Shape, Color);
        } else {
            // Soft edge: transparent at the outline, the colour towards the inside.
            TGPRectF Bs;
            Shape.GetBounds(&Bs);
            TGPPathGradientBrush Brush(&Shape);
            const ARGB Colors[2] = {0x00FFFFFFu, WithAlpha(Color, uint32_t(Round(0.9 * AlphaOf(Color))))};
            const float Positions[2] = {0, 1};
            Brush.SetInterpolationColors(Colors, Positions, 2);
            // The focus scale is the share of the shape that keeps the inner colour. Softness 20
            // on a width of 100 gives 0.8, so the colour fades over 10 units at each side. An
            // extent of 0 is caught to avoid dividing by it.
            Brush.SetFocusScales(Bs.Width > 0 ? 1 - Softness / Bs.Width : 0,
                                 Bs.Height > 0 ? 1 - Softness / Bs.Height : 0);
            BG.FillPath(&Brush, &Shape);
        }
    }
    Graphics->DrawImage(Bmp.get(), Dest, false, false, false);
}

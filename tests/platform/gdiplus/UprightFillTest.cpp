// A line along an axis under an upright transform is filled as the rectangle its stroke covers (solid)
// or stroked by the painter straight (dashed), without a mask of its outline: the pixels are those of
// stroking the outline. Rectangles are filled through their outline either way and stay in the table
// as the reference the lines' rectangles are held against.
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GlyphMasks.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"

#include "common/PixelDifference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

struct TUprightCase {
    const char* Name;
    float Scale; // device pixels per world unit
    bool AntiAlias;
    bool Clip;      // an upright clip through the drawing
    bool HalfPixel; // pixel offset by half a pixel
};

// Paints on paper through Paint, once straight and once as an outline through Outline.
QImage Painted(const TUprightCase& C, const std::function<void(TGPGraphics&)>& Paint)
{
    TGPBitmap bitmap(120, 90, PixelFormat32bppARGB);
    {
        TGPGraphics g(&bitmap);
        g.Clear(0xFFF8F0D0);
        g.SetSmoothingMode(C.AntiAlias ? SmoothingModeAntiAlias : SmoothingModeNone);
        g.SetPixelOffsetMode(C.HalfPixel ? PixelOffsetModeHalf : PixelOffsetModeNone);
        g.ScaleTransform(C.Scale, C.Scale);
        if (C.Clip)
            g.SetClip(TGPRectF{7.3f / C.Scale, 5.6f / C.Scale, 61.5f / C.Scale, 47.2f / C.Scale});
        Paint(g);
    }
    return bitmap.ToQImage();
}

struct TShape {
    const char* Name;
    TGPRectF Rect;  // a rectangle filled (in device pixels before the scale), or
    bool Line;      // the line from its left top to its right top (Height 0) or left bottom (Width 0)
    float PenWidth; // device pixels
    LineCap Cap;
    ARGB Color;
    DashStyle Dash = DashStyleSolid;
};

} // namespace

TEST(UprightFill, RectanglesAndAxisLinesPaintAsTheirOutlines)
{
    const TShape shapes[] = {
        {"whole-pixel rectangle", {10, 8, 40, 30}, false, 0, LineCapFlat, 0xFF204080},
        {"fractional rectangle", {10.3f, 8.7f, 40.45f, 30.2f}, false, 0, LineCapFlat, 0xFF204080},
        {"thin fractional rectangle", {12.6f, 9.2f, 0.4f, 50.3f}, false, 0, LineCapFlat, 0xFF802020},
        {"translucent rectangle", {3.5f, 2.25f, 90, 70}, false, 0, LineCapFlat, 0x80206020},
        {"hairline across", {5.2f, 20.4f, 80, 0}, true, 0.5f, LineCapFlat, 0xFF000000},
        {"one-pixel line down", {30.5f, 4, 0, 60.7f}, true, 1, LineCapFlat, 0xFF000000},
        {"wide line across", {6.3f, 40.6f, 70.2f, 0}, true, 5.5f, LineCapFlat, 0xFF0000C0},
        {"wide square-capped line down", {50.7f, 10.1f, 0, 40}, true, 3.2f, LineCapSquare, 0xC0C00000},
        {"line drawn backwards", {80.4f, 30.2f, -50, 0}, true, 2, LineCapSquare, 0xFF006000},
        {"dashed hairline across", {4.6f, 44.3f, 90.1f, 0}, true, 0.4f, LineCapFlat, 0xFF000000, DashStyleDash},
        {"dashed wide line down", {60.2f, 3.3f, 0, 70.4f}, true, 2.5f, LineCapFlat, 0xFF0000FF, DashStyleDashDot},
    };
    const TUprightCase cases[] = {
        {"96 dpi", 96 / 254.0f, true, false, false},
        {"300 dpi", 300 / 254.0f, true, false, false},
        {"300 dpi clipped", 300 / 254.0f, true, true, false},
        {"pixels", 1, true, true, true},
        {"300 dpi aliased", 300 / 254.0f, false, false, false},
        {"pixels aliased clipped", 1, false, true, false},
    };
    for (const TUprightCase& c : cases) {
        for (const TShape& s : shapes) {
            const float u = 1 / c.Scale; // world units of one device pixel
            const TGPRectF r{s.Rect.X * u, s.Rect.Y * u, s.Rect.Width * u, s.Rect.Height * u};
            TGPSolidBrush brush(s.Color);
            TGPPen pen(s.Color, s.PenWidth * u);
            pen.SetLineCap(s.Cap, s.Cap, DashCapFlat);
            pen.SetDashStyle(s.Dash);
            const float x2 = r.X + r.Width, y2 = r.Y + r.Height;
            const QImage straight = Painted(c, [&](TGPGraphics& g) {
                ASSERT_EQ(s.Line ? g.DrawLine(&pen, r.X, r.Y, x2, y2) : g.FillRectangle(&brush, r), Ok);
            });
            const QImage outline = Painted(c, [&](TGPGraphics& g) {
                TGPGraphicsPath p;
                if (s.Line) {
                    p.AddLine(r.X, r.Y, x2, y2);
                    ASSERT_EQ(g.DrawPath(&pen, &p), Ok);
                } else {
                    p.AddRectangle(r);
                    ASSERT_EQ(g.FillPath(&brush, &p), Ok);
                }
            });
            const auto [most, ink] = PixelDifference(straight, outline);
            // Edge pixels' coverage as the raster engine sums it differs from the mask's by a few levels.
            EXPECT_LE(most, 8) << c.Name << ", " << s.Name;
            EXPECT_LE(ink, 0.002) << c.Name << ", " << s.Name;
            // Both drew, or neither (a rectangle thinner than a pixel between pixel centres, aliased).
            const QImage paper = Painted(c, [](TGPGraphics&) {});
            EXPECT_EQ(straight == paper, outline == paper) << c.Name << ", " << s.Name;
            EXPECT_TRUE(straight != paper || (!c.AntiAlias && s.Rect.Width < 1)) << c.Name << ", " << s.Name;
        }
    }
}

namespace {

// A transform that keeps the axes upright, and the paper painted through it.
struct TUprightTransform {
    const char* Name;
    float Scale, DX, DY;
    bool Mirror, HalfPixel, Clip;
    PixelFormat Format = PixelFormat32bppARGB;
    ARGB Paper = 0xFFF8F0D0;
    // World places of device places; a length of device pixels in world units.
    float WX(float X) const { return (X - DX) / (Mirror ? -Scale : Scale); }
    float WY(float Y) const { return (Y - DY) / Scale; }
    float W(float L) const { return L / Scale; }
};

// Paper of 400 x 320 pixels through T (clipped where T says so) on which Draw paints, with masks
// shared or not; no Draw: the paper alone.
QImage PaintedThrough(const TUprightTransform& T, bool Shared, const std::function<void(TGPGraphics&)>& Draw)
{
    SetOutlineMasksShared(Shared);
    TGPBitmap bitmap(400, 320, T.Format);
    {
        TGPGraphics g(&bitmap);
        g.Clear(T.Paper);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.SetPixelOffsetMode(T.HalfPixel ? PixelOffsetModeHalf : PixelOffsetModeNone);
        g.TranslateTransform(T.DX, T.DY);
        g.ScaleTransform(T.Mirror ? -T.Scale : T.Scale, T.Scale);
        if (T.Clip) {
            const float a = T.WX(17.3f), b = T.WX(288.8f);
            g.SetClip(TGPRectF{std::min(a, b), T.WY(13.6f), std::abs(b - a), T.W(231.2f)});
        }
        if (Draw)
            Draw(g);
    }
    SetOutlineMasksShared(true);
    return bitmap.ToQImage();
}

// Each of Transforms painted by Draw with masks shared is the same pixel for pixel as without, and
// not the bare paper.
void ExpectSharedAsOwn(const std::vector<TUprightTransform>& Transforms,
                       const std::function<void(TGPGraphics&, const TUprightTransform&)>& Draw)
{
    for (const TUprightTransform& t : Transforms) {
        ClearOutlineMaskCache();
        const auto draw = [&](TGPGraphics& G) { Draw(G, t); };
        const QImage shared = PaintedThrough(t, true, draw), own = PaintedThrough(t, false, draw);
        // Drawn again twice: hairlines met before get their masks, then are drawn from the masks kept.
        const QImage again = PaintedThrough(t, true, draw), kept = PaintedThrough(t, true, draw);
        EXPECT_EQ(PixelDifference(shared, own).first, 0) << t.Name;
        EXPECT_TRUE(shared == own) << t.Name;
        EXPECT_TRUE(again == own) << t.Name;
        EXPECT_TRUE(kept == own) << t.Name;
        EXPECT_FALSE(shared == PaintedThrough(t, true, nullptr)) << t.Name;
    }
}

} // namespace

// Rectangles and small polygons alike within their pixels share one mask. Each is held against its
// own mask, pixel for pixel: fractional edges at every place within a pixel, under transforms that
// keep the axes upright (scaled, moved, mirrored, half-pixel offset), clipped and not, translucent.
TEST(UprightFill, PolygonsSharingAMaskPaintAsWithTheirOwn)
{
    const std::vector<TUprightTransform> transforms = {
        {"96 dpi", 96 / 254.0f, 0, 0, false, false, false},
        {"300 dpi moved", 300 / 254.0f, 3.37f, 11.81f, false, false, false},
        {"pixels half-pixel offset", 1, 0.5f, 0.25f, false, true, false},
        {"72 dpi clipped", 72 / 254.0f, -2.6f, 1.3f, false, false, true},
        {"96 dpi mirrored", 96 / 254.0f, 410, 0, true, false, false},
        {"600 dpi far along", 600 / 254.0f, -5000.3f, -2000.7f, false, false, true},
    };
    // The cells and polygons at device places.
    ExpectSharedAsOwn(transforms, [](TGPGraphics& g, const TUprightTransform& T) {
        const auto wx = [&](float X) { return T.WX(X); };
        const auto wy = [&](float Y) { return T.WY(Y); };
        const auto w = [&](float L) { return T.W(L); };
        // A grid of cells whose edges step through the places within a pixel, as a table's do.
        for (int r = 0; r < 24; ++r) {
            for (int c = 0; c < 14; ++c) {
                const ARGB color = (r + c) % 3 == 0 ? 0x80306090 : 0xFF000000u | (0x102030u * uint32_t(c % 5));
                TGPSolidBrush brush(color);
                const TGPRectF cell{wx(30 + float(c) * 26.37f + float(r) * 0.11f),
                                    wy(4 + float(r) * 11.73f + float(c) * 0.07f), w(21.8f + float(c % 4) * 0.26f),
                                    w(9.4f + float(r % 5) * 0.19f)};
                EXPECT_EQ(g.FillRectangle(&brush, cell), Ok);
            }
        }
        // Small polygons: a triangle and a slanted quadrilateral at fractional places.
        for (int k = 0; k < 11; ++k) {
            const float x = 30 + float(k) * 31.17f, y = 305.4f;
            const TGPPointF triangle[3] = {
                {wx(x), wy(y)}, {wx(x + 9.7f), wy(y - 10.2f)}, {wx(x + 18.3f), wy(y + 3.6f)}};
            const TGPPointF quad[4] = {{wx(x + 1.2f), wy(y - 20.5f)},
                                       {wx(x + 12.9f), wy(y - 24.1f)},
                                       {wx(x + 17.4f), wy(y - 14.8f)},
                                       {wx(x + 3.3f), wy(y - 13.2f)}};
            TGPSolidBrush brush(0xFF206040);
            EXPECT_EQ(g.FillPolygon(&brush, triangle, 3, FillModeAlternate), Ok);
            EXPECT_EQ(g.FillPolygon(&brush, quad, 4, FillModeWinding), Ok);
        }
    });
}

// A rectangle filled in a plain colour is laid from the shared mask of its corners without its outline.
// Its pixels are those of filling its outline: given every way round (negative width or height),
// thinner than a pixel, thinner than the outline tells apart from a line, far larger than the paper,
// translucent, on premultiplied paper, under upright transforms, clipped and not.
TEST(UprightFill, RectanglesFilledDirectlyPaintAsTheirOutlines)
{
    const std::vector<TUprightTransform> transforms = {
        {"96 dpi", 96 / 254.0f, 0, 0, false, false, false},
        {"300 dpi moved clipped", 300 / 254.0f, 3.37f, 11.81f, false, false, true},
        {"pixels half-pixel offset", 1, 0.5f, 0.25f, false, true, false},
        {"96 dpi mirrored", 96 / 254.0f, 410, 0, true, false, false},
        {"premultiplied, translucent paper", 72 / 254.0f, -2.6f, 1.3f, false, false, true,
         PixelFormat32bppPARGB, 0x80F0E0C0},
    };
    for (const TUprightTransform& t : transforms) {
        const auto rectangles = [&](TGPGraphics& g, bool Outline) {
            const auto fill = [&](ARGB Color, float X, float Y, float W, float H) {
                TGPSolidBrush brush(Color);
                const TGPRectF r{t.WX(X), t.WY(Y), t.W(W) * (t.Mirror ? -1 : 1), t.W(H)};
                TGPGraphicsPath p;
                p.AddRectangle(r);
                EXPECT_EQ(Outline ? g.FillPath(&brush, &p) : g.FillRectangle(&brush, r), Ok);
            };
            for (int k = 0; k < 12; ++k) {
                const float x = 20 + float(k) * 30.3f, y = 10 + float(k) * 0.37f;
                fill(0xFF204080, x, y, 21.7f + float(k) * 0.13f, 9.6f);
                fill(0xFF802020, x + 25.1f, y + 20.2f, -21.4f, 9.3f);
                fill(0x90206020, x + 0.4f, y + 50.7f, 19.9f, -8.85f);
                fill(0xFF000000, x + 22.6f, y + 80.1f, -20.2f, -7.45f);
                fill(0xFF402000, x + 3.3f, y + 100.6f, 0.03f + float(k) * 0.05f, 30.2f);
                fill(0xFF004020, x + 1.1f, y + 140.3f, 1e-6f, 12);
            }
            fill(0x60A0A0FF, -9000.4f, -7000.8f, 20000.3f, 15000.6f);
        };
        ClearOutlineMaskCache();
        const QImage direct = PaintedThrough(t, true, [&](TGPGraphics& g) { rectangles(g, false); });
        const QImage outline = PaintedThrough(t, true, [&](TGPGraphics& g) { rectangles(g, true); });
        EXPECT_TRUE(direct == outline) << t.Name << ": " << PixelDifference(direct, outline).first;
        EXPECT_FALSE(direct == PaintedThrough(t, true, nullptr)) << t.Name;
    }
}

// Dashed hairlines alike within their pixels share one mask of the painter's own stroke. Each is held
// against the painter's stroke, pixel for pixel: rules across and down a table stepping through the
// places within a pixel, drawn forwards and backwards, in every dash style, opaque and translucent, on
// opaque and translucent paper of both kinds of ARGB, under upright transforms, clipped and not, and
// lines reaching beyond the image.
TEST(UprightFill, HairlinesSharingAMaskPaintAsThePainterDraws)
{
    const std::vector<TUprightTransform> transforms = {
        {"96 dpi", 96 / 254.0f, 0, 0, false, false, false},
        {"300 dpi moved", 300 / 254.0f, 3.37f, 11.81f, false, false, false, PixelFormat32bppARGB, 0xFFFFFFFF},
        {"pixels half-pixel offset", 1, 0.5f, 0.25f, false, true, false, PixelFormat32bppPARGB},
        {"72 dpi clipped", 72 / 254.0f, -2.6f, 1.3f, false, false, true},
        {"96 dpi mirrored", 96 / 254.0f, 410, 0, true, false, false, PixelFormat32bppPARGB},
        {"96 dpi on translucent paper", 96 / 254.0f, 1.7f, 0.6f, false, false, true, PixelFormat32bppARGB, 0x60F8F0D0},
        {"pixels on translucent premultiplied paper", 1, 0.3f, 0.9f, false, false, false, PixelFormat32bppPARGB,
         0x60F8F0D0},
    };
    const DashStyle dashes[] = {DashStyleDash, DashStyleDot, DashStyleDashDot, DashStyleDashDotDot};
    ExpectSharedAsOwn(transforms, [&](TGPGraphics& g, const TUprightTransform& T) {
        const auto wx = [&](float X) { return T.WX(X); };
        const auto wy = [&](float Y) { return T.WY(Y); };
        for (int k = 0; k < 40; ++k) {
            const ARGB color = k % 3 == 0 ? 0x80306090 : 0xFF000000u | (0x102030u * uint32_t(k % 5));
            // Thinner than a pixel, or one pixel wide.
            TGPPen pen(color, (k % 2 == 0 ? 0.4f : 1.0f) / T.Scale);
            pen.SetDashStyle(dashes[k % 4]);
            const float y = 4 + float(k) * 7.37f, x = 6 + float(k) * 9.61f;
            const float a = 3.3f + float(k) * 0.13f, b = 380.6f - float(k) * 0.29f;
            // Across and down, some drawn backwards, the last ones reaching beyond the image.
            const float over = k >= 36 ? 30.0f : 0.0f;
            if (k % 5 == 4) {
                EXPECT_EQ(g.DrawLine(&pen, wx(b + over), wy(y), wx(a - over), wy(y)), Ok);
                EXPECT_EQ(g.DrawLine(&pen, wx(x), wy(b * 0.8f + over), wx(x), wy(a - over)), Ok);
            } else {
                EXPECT_EQ(g.DrawLine(&pen, wx(a - over), wy(y), wx(b + over), wy(y)), Ok);
                EXPECT_EQ(g.DrawLine(&pen, wx(x), wy(a - over), wx(x), wy(b * 0.8f + over)), Ok);
            }
        }
    });
}

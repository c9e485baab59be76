// Laid-out glyph text filled from the glyph mask cache against the same outline filled as a path.
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GlyphMasks.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "text/TextTestSupport.h"
#include "text/glyphs/GPEnvelopeText.h"

#include "common/PixelDifference.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPicture>

#include <climits>
#include <cmath>
#include <thread>

namespace {

const QString Sample = QStringLiteral("Zutaten: Weizenmehl, Wasser, Hefe, Salz (8 %), AVAToYo rn ff "
                                      "Roggenschrot, Gerstenmalz. Äpfel, Öl & Gewürze: gqpjy 0123456789");

// Sample laid out left-justified in a box of Width glyph units, in a font whose em is Em units.
TGPGraphicsPath LaidOut(const QString& Face, LONG Em, float Width)
{
    TGPBlockText block;
    block.SetFont(texttest::Font(Face, -Em), true);
    TGPGraphicsPath path(FillModeWinding);
    block.GetBlockText(&path, Sample, TGPRectF(0, 0, Width, 100 * float(Em)), btjustLeft, StringAlignmentNear, 1);
    return path;
}

// Sample's words placed glyph by glyph from whole glyph units, a line per word.
TGPGraphicsPath Placed(const QString& Face, LONG Em)
{
    TGPGraphicsText text;
    text.SetFont(texttest::Font(Face, -Em), true);
    TGPGraphicsPath path(FillModeWinding);
    const QStringList words = Sample.split(u' ');
    for (qsizetype w = 0; w < words.size(); ++w) {
        TGPPointF pen(float(w % 3) * 20 * float(Em), float(w / 3 + 1) * 1.2f * float(Em));
        const QString& word = words[w];
        for (qsizetype i = 0; i < word.size(); ++i)
            text.PlaceGlyph(word[i].unicode(), i + 1 < word.size() ? word[i + 1].unicode() : u'\0', pen, &path);
    }
    return path;
}

struct TScene {
    QTransform World; // glyph units to device pixels
    QRgb Color = 0xFF000000;
};

// The path filled through the glyph masks (Masked) or as one outline.
QImage Paint(const TGPGraphicsPath& Path, const TScene& S, bool Masked, const QSize& Size = QSize(400, 300),
             QImage::Format Format = QImage::Format_ARGB32, QRgb Paper = qRgb(250, 240, 200))
{
    QImage image(Size, Format);
    image.fill(QColor::fromRgba(Paper));
    TGPGraphics g(&image);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    const TGPMatrix m(S.World);
    g.SetTransform(&m);
    const TGPSolidBrush brush(S.Color);
    if (Masked)
        EXPECT_TRUE(FillGlyphMasks(g, &brush, Path));
    else
        g.FillWorldArea(&brush, Path.ToQPainterPath(), INT_MAX);
    return image;
}


} // namespace

// Glyph origins on quarter pixels with an exact scale: each mask is the outline's own coverage
// (to the rasteriser's rounding, a 64th of a pixel), and letters that share a pixel add up to
// what the one outline gives it.
TEST(GlyphMasks, OnQuarterPixelsGiveTheOutlinePixels)
{
    ClearGlyphMaskCache();
    for (const char* face : {"Liberation Sans", "DejaVu Serif"}) {
        SCOPED_TRACE(face);
        const TGPGraphicsPath path = Placed(QString::fromLatin1(face), 60);
        ASSERT_TRUE(path.GlyphPlacements());
        const TScene s{QTransform(0.25, 0, 0, 0.25, 3.25, 2.75), 0xFF203040};
        const QImage outline = Paint(path, s, false);
        for (int round = 0; round < 2; ++round) { // a cold and a warm cache
            const auto [most, ink] = PixelDifference(Paint(path, s, true), outline);
            EXPECT_LE(most, 8); // the rasteriser's own rounding: no edge moves
            EXPECT_LE(ink, 0.001);
        }
    }
}

// The colour is laid down as the raster engine lays it on every kind of image and paper, also
// where paper shows through.
TEST(GlyphMasks, BlendLikeTheOutlineOnEachImageFormat)
{
    struct TCase {
        const char* Name;
        QImage::Format Format;
        QRgb Paper, Color;
    };
    const TCase cases[] = {
        {"ARGB32, opaque", QImage::Format_ARGB32, qRgb(250, 240, 200), 0xFF203040},
        {"ARGB32, translucent paper", QImage::Format_ARGB32, qRgba(250, 240, 200, 90), 0xFF203040},
        {"ARGB32, clear paper, translucent colour", QImage::Format_ARGB32, 0, 0x80C02010},
        {"premultiplied, opaque", QImage::Format_ARGB32_Premultiplied, qRgb(250, 240, 200), 0xFF203040},
        {"premultiplied, translucent both", QImage::Format_ARGB32_Premultiplied, qRgba(250, 240, 200, 90), 0x80C02010},
        {"RGB32, translucent colour", QImage::Format_RGB32, qRgb(20, 240, 200), 0xB0C02010},
    };
    const TGPGraphicsPath path = Placed(QStringLiteral("Liberation Sans"), 60);
    const TScene base{QTransform(0.25, 0, 0, 0.25, 3.25, 2.75), 0};
    for (const bool wide : {true, false}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Name << (wide ? "" : ", narrow vectors"));
            SetGlyphMaskWideBlend(wide);
            TScene s = base;
            s.Color = c.Color;
            // Compared premultiplied, as they show: where hardly any ink lies on clear paper, the
            // rasteriser's rounding swings the colour of a plain ARGB32 pixel widely.
            auto paint = [&](bool Masked) {
                return Paint(path, s, Masked, QSize(400, 300), c.Format, c.Paper)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            };
            const auto [most, ink] = PixelDifference(paint(true), paint(false));
            EXPECT_LE(most, 8);
            EXPECT_LE(ink, 0.001);
        }
    }
    SetGlyphMaskWideBlend(true);
}

// A fill leaves nothing behind for the next one, whatever size and place that has.
TEST(GlyphMasks, EachFillStartsFromNoCoverage)
{
    const TGPGraphicsPath large = Placed(QStringLiteral("DejaVu Serif"), 60);
    const TGPGraphicsPath small = LaidOut(QStringLiteral("Liberation Sans"), 40, 700);
    const TScene s1{QTransform(0.25, 0, 0, 0.25, 3.25, 2.75), 0xFF000000};
    const TScene s2{QTransform(0.5, 0, 0, 0.5, 41.5, 17.25), 0xFF000000};
    Paint(large, s1, true);
    const QImage outline = Paint(small, s2, false, QSize(300, 200));
    const auto [most, ink] = PixelDifference(Paint(small, s2, true, QSize(300, 200)), outline);
    EXPECT_LE(most, 80);
    EXPECT_LE(ink, 0.01);
}

// Anywhere else edges move by up to an eighth of a pixel, which on a slanted edge changes a
// pixel's coverage by up to about a quarter, and the ink overall stays what it was.
TEST(GlyphMasks, AtAnyPlaceSizeAndTurnStayWithinAnEighthPixel)
{
    struct TCase {
        const char* Name;
        const char* Face;
        LONG Em;
        TScene Scene;
    };
    const double dpi300 = 300.0 / 254.0;
    const TCase cases[] = {
        {"300 dpi, odd offset", "Liberation Sans", 21, {QTransform(dpi300, 0, 0, dpi300, 1.37, 0.61), 0xFF000000}},
        {"144 dpi, serif", "DejaVu Serif", 21, {QTransform(0.567, 0, 0, 0.567, 0.11, 0.93), 0xFF0000C0}},
        {"large, half transparent", "Liberation Serif", 300, {QTransform(0.2, 0, 0, 0.2, 0.3, 0.7), 0x80C02010}},
        {"some letters too large for a mask",
         "Liberation Sans",
         400,
         {QTransform(0.9, 0, 0, 0.9, 0.3, 0.2), 0xFF000000}},
        {"mirrored", "Liberation Sans", 40, {QTransform(-0.5, 0, 0, 0.5, 390.2, 5.4), 0xFF000000}},
        {"turned by 30 degrees",
         "Liberation Sans",
         40,
         {QTransform().translate(40.3, 10.1).rotate(30).scale(0.45, 0.45), 0xFF000000}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const double scale = std::hypot(c.Scene.World.m11(), c.Scene.World.m12());
        const TGPGraphicsPath path = LaidOut(QString::fromLatin1(c.Face), c.Em, float(350 / scale));
        const QImage outline = Paint(path, c.Scene, false);
        const auto [most, ink] = PixelDifference(Paint(path, c.Scene, true), outline);
        EXPECT_LE(most, 80);
        EXPECT_LE(ink, 0.01);
    }
}

// Only a plain fill of glyphs on a raster device is drawn from masks; clips are honoured there.
TEST(GlyphMasks, OtherFillsAndDevicesKeepTheOutline)
{
    const TGPGraphicsPath path = LaidOut(QStringLiteral("Liberation Sans"), 40, 1500);
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        TGPGraphics g(&image);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        const TGPHatchBrush hatch(HatchStyleCross, 0xFF000000, 0xFFFFFFFF);
        EXPECT_FALSE(FillGlyphMasks(g, &hatch, path));
        const TGPSolidBrush solid(0xFF000000);
        TGPGraphicsPath mixed = path;
        mixed.AddRectangle(TGPRectF(0, 0, 5, 5));
        EXPECT_FALSE(mixed.GlyphPlacements());
        EXPECT_FALSE(FillGlyphMasks(g, &solid, mixed));
        TGPGraphicsPath widened = path;
        const TGPPen pen(0xFF000000, 2);
        widened.Widen(&pen);
        EXPECT_FALSE(widened.GlyphPlacements());
        g.SetSmoothingMode(SmoothingModeNone);
        EXPECT_FALSE(FillGlyphMasks(g, &solid, path));
    }
    QPicture picture;
    TGPGraphics g(&picture);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    const TGPSolidBrush solid(0xFF000000);
    EXPECT_FALSE(FillGlyphMasks(g, &solid, path));

    // A clip goes through the painter.
    const TScene s{QTransform(0.5, 0, 0, 0.5, 0.3, 0.2), 0xFF000000};
    auto clipped = [&](bool Masked) {
        QImage img(300, 200, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        TGPGraphics cg(&img);
        cg.SetSmoothingMode(SmoothingModeAntiAlias);
        cg.SetClip(TGPRectF(20.5f, 3.25f, 100, 20));
        const TGPMatrix m(s.World);
        cg.SetTransform(&m);
        const TGPSolidBrush brush(s.Color);
        if (Masked)
            EXPECT_TRUE(FillGlyphMasks(cg, &brush, path));
        else
            cg.FillWorldArea(&brush, path.ToQPainterPath(), INT_MAX);
        return img;
    };
    const auto [most, ink] = PixelDifference(clipped(true), clipped(false));
    EXPECT_LE(most, 80);
    EXPECT_LE(ink, 0.01);
}

TEST(GlyphMasks, CacheStaysWithinItsLimit)
{
    const size_t before = GlyphMaskCacheLimit();
    SetGlyphMaskCacheLimit(64 << 10);
    EXPECT_LE(GlyphMaskCacheBytes(), size_t(64 << 10));
    for (LONG em : {30, 45, 60, 90, 120}) {
        const TGPGraphicsPath path = LaidOut(QStringLiteral("Liberation Sans"), em, 3000);
        const TScene s{QTransform(0.33, 0, 0, 0.33, 0.4, 0.1), 0xFF000000};
        const QImage outline = Paint(path, s, false, QSize(1000, 300));
        EXPECT_LE(PixelDifference(Paint(path, s, true, QSize(1000, 300)), outline).first, 80);
        EXPECT_LE(GlyphMaskCacheBytes(), size_t(64 << 10));
        EXPECT_GT(GlyphMaskCacheBytes(), 0u);
    }
    SetGlyphMaskCacheLimit(before);
}

TEST(GlyphMasks, ThreadsShareTheCache)
{
    const TGPGraphicsPath path = LaidOut(QStringLiteral("Liberation Sans"), 30, 1500);
    const TScene s{QTransform(0.61, 0, 0, 0.61, 0.2, 0.45), 0xFF000000};
    const QImage outline = Paint(path, s, false);
    ClearGlyphMaskCache();
    std::vector<int> most(4, 999);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                most[size_t(t)] = PixelDifference(Paint(path, s, true), outline).first;
        });
    for (std::thread& t : threads)
        t.join();
    for (int m : most)
        EXPECT_LE(m, 80);
}

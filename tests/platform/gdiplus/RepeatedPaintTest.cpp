// What a sheet of labels repaints again and again comes from caches: outlines stroked and filled from
// coverage masks, text layouts, path gradient colour tables and clips made without path operations.
// Each is held against the painting made without it.
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GlyphMasks.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/TextLayout.h"

#include "common/PixelDifference.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// A frame with bulging sides, as the nutrition fields draw their tables and barrels in.
QPainterPath Pillow(double X, double Y, double W, double H)
{
    QPainterPath p;
    p.moveTo(X, Y);
    p.cubicTo(X + W / 3, Y + 12, X + 2 * W / 3, Y + 12, X + W, Y);
    p.lineTo(X + W, Y + H);
    p.cubicTo(X + 2 * W / 3, Y + H - 12, X + W / 3, Y + H - 12, X, Y + H);
    p.closeSubpath();
    return p;
}


struct TDraw {
    const char* Name;
    bool Stroke;
    QImage::Format Format;
    QRgb Color;
    QPointF Offset; // where the outline stands, in device pixels
};

// Draws Area at Offset on paper, through the masks or straight by the painter. Clip: a rectangle
// clip of the painter.
QImage Draw(const QPainterPath& Area, const TDraw& D, bool Masked, const QRectF& Clip = QRectF())
{
    QImage image(260, 200, D.Format);
    image.fill(QColor(250, 240, 200));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (!Clip.isNull())
        p.setClipRect(Clip);
    p.setTransform(QTransform::fromScale(300.0 / 254, 300.0 / 254) * QTransform::fromTranslate(D.Offset.x(), D.Offset.y()));
    QPen pen(QColor::fromRgba(D.Color), 5);
    const QPen* used = D.Stroke ? &pen : nullptr;
    const std::optional<QRectF> clipRect = Clip.isNull() ? std::nullopt : std::optional<QRectF>(Clip);
    if (Masked && DrawOutlineMask(p, Area, used, D.Color, clipRect))
        return image;
    if (D.Stroke)
        p.strokePath(Area, pen);
    else
        p.fillPath(Area, QColor::fromRgba(D.Color));
    return image;
}

} // namespace

TEST(OutlineMasks, GiveThePixelsOfThePainterWithinAnEighthOfAPixel)
{
    const TDraw cases[] = {
        {"stroke, opaque", true, QImage::Format_ARGB32_Premultiplied, 0xFF800000, {10.3, 7.6}},
        {"stroke, other place", true, QImage::Format_ARGB32_Premultiplied, 0xFF204080, {11.77, 8.2}},
        {"stroke, plain image", true, QImage::Format_ARGB32, 0xFF204080, {10.3, 7.6}},
        {"stroke, translucent", true, QImage::Format_ARGB32_Premultiplied, 0x80000000, {9.5, 9.5}},
        {"fill, opaque", false, QImage::Format_ARGB32_Premultiplied, 0xFFFFDEAD, {10.0, 7.0}},
        {"fill, plain translucent", false, QImage::Format_ARGB32, 0xC0DAA520, {12.61, 6.13}},
    };
    const QPainterPath area = Pillow(10, 10, 160, 120);
    for (const TDraw& d : cases) {
        SCOPED_TRACE(d.Name);
        ClearOutlineMaskCache();
        const QImage direct = Draw(area, d, false);
        // The first round makes the mask, the next take it: the same pixels each time.
        const QImage first = Draw(area, d, true);
        for (int round = 0; round < 3; ++round) {
            if (round > 0) {
                EXPECT_EQ(Draw(area, d, true), first);
            }
            const auto [most, ink] = PixelDifference(Draw(area, d, true), direct);
            // Edges move by up to an eighth of a pixel: on a curve that changes a pixel's coverage
            // by a fifth or so, never the colour inside.
            EXPECT_LE(most, 80) << "round " << round;
            EXPECT_LE(ink, 0.01) << "round " << round;
        }
        EXPECT_GT(OutlineMaskCacheBytes(), 0u);
    }
}

TEST(OutlineMasks, KeepToARectangleClipAndRefuseOtherClips)
{
    const QPainterPath area = Pillow(10, 10, 160, 120);
    const TDraw d{"fill", false, QImage::Format_ARGB32_Premultiplied, 0xFF204080, {4.25, 3.5}};
    const QRectF clip(40, 30, 101, 77);
    ClearOutlineMaskCache();
    const QImage direct = Draw(area, d, false, clip);
    for (int round = 0; round < 3; ++round) {
        const QImage masked = Draw(area, d, true, clip);
        EXPECT_LE(PixelDifference(masked, direct).first, 80);
        // Nothing outside the clip's whole pixels.
        EXPECT_EQ(masked.pixel(39, 50), QColor(250, 240, 200).rgba());
        EXPECT_EQ(masked.pixel(141, 50), QColor(250, 240, 200).rgba());
        EXPECT_EQ(masked.pixel(90, 29), QColor(250, 240, 200).rgba());
        EXPECT_EQ(masked.pixel(90, 107), QColor(250, 240, 200).rgba());
    }

    // A clip of another shape, composition other than source-over, no anti-aliasing: the painter's.
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    for (int round = 0; round < 2; ++round) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath roundClip;
        roundClip.addEllipse(10, 10, 50, 50);
        p.setClipPath(roundClip);
        EXPECT_FALSE(DrawOutlineMask(p, area, nullptr, 0xFF000000));
        p.setClipping(false);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        EXPECT_FALSE(DrawOutlineMask(p, area, nullptr, 0xFF000000));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::Antialiasing, false);
        EXPECT_FALSE(DrawOutlineMask(p, area, nullptr, 0xFF000000));
    }
}

TEST(OutlineMasks, ThreadsShareTheCache)
{
    const QPainterPath area = Pillow(10, 10, 160, 120);
    const TDraw d{"stroke", true, QImage::Format_ARGB32_Premultiplied, 0xFF000000, {10.3, 7.6}};
    const QImage direct = Draw(area, d, false);
    ClearOutlineMaskCache();
    std::vector<int> most(4, 999);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            int m = 0;
            for (int round = 0; round < 5; ++round)
                m = std::max(m, PixelDifference(Draw(area, d, true), direct).first);
            most[size_t(t)] = m;
        });
    for (std::thread& t : threads)
        t.join();
    for (int m : most)
        EXPECT_LE(m, 80);
}

TEST(TextLayoutCache, KeptLayoutsAreTheFreshOnes)
{
    const TFontFace* face = FindFontFace(QStringLiteral("Liberation Sans"), 0);
    ASSERT_NE(face, nullptr);
    TTextLayoutInput in;
    in.Face = face;
    in.Em = 28.2;
    in.Text = QStringLiteral("Brennwert / energy 1000 kJ / 238 kcal");
    in.Layout = QRectF(-200, -40, 160, 0);
    in.Align = StringAlignmentFar;
    // Inputs that differ in one thing each must not be taken for one another.
    TTextLayoutInput wider = in, other = in, centred = in;
    wider.Layout.setWidth(400);
    other.Text = QStringLiteral("Brennwert / energy 1000 kJ / 238 kcaL");
    centred.Align = StringAlignmentCenter;
    for (const TTextLayoutInput* input : {&in, &wider, &other, &centred}) {
        ClearTextLayoutCache();
        const TTextLayoutResult fresh = LayoutText(*input);
        for (const TTextLayoutInput* before : {&in, &wider, &other, &centred})
            LayoutText(*before);
        const TTextLayoutResult kept = LayoutText(*input);
        EXPECT_EQ(kept.BoundingBox, fresh.BoundingBox);
        EXPECT_EQ(kept.LinesFilled, fresh.LinesFilled);
        ASSERT_EQ(kept.Glyphs.size(), fresh.Glyphs.size());
        for (qsizetype i = 0; i < kept.Glyphs.size(); ++i) {
            EXPECT_EQ(kept.Glyphs[i].Glyph, fresh.Glyphs[i].Glyph);
            EXPECT_EQ(kept.Glyphs[i].Origin, fresh.Glyphs[i].Origin);
        }
    }
    EXPECT_EQ(TextLayoutCacheCount(), 4u);
    EXPECT_NE(LayoutText(in).LinesFilled, LayoutText(wider).LinesFilled);
    // The same text in a box of the same size elsewhere is the kept layout, put in its place.
    TTextLayoutInput moved = in;
    moved.Layout.moveTopLeft(QPointF(300, 90));
    const TTextLayoutResult there = LayoutText(moved), here = LayoutText(in);
    EXPECT_EQ(TextLayoutCacheCount(), 4u);
    const QPointF shift = there.BoundingBox.topLeft() - here.BoundingBox.topLeft();
    EXPECT_NEAR(shift.x(), 500, 1e-9);
    EXPECT_NEAR(shift.y(), 130, 1e-9);
    EXPECT_EQ(there.BoundingBox.size(), here.BoundingBox.size());
    EXPECT_EQ(there.ClipRect, moved.Layout);
    const QPointF glyph = there.ToWorld.map(there.Glyphs[0].Origin) - here.ToWorld.map(here.Glyphs[0].Origin);
    EXPECT_NEAR(glyph.x(), 500, 1e-9);
    EXPECT_NEAR(glyph.y(), 130, 1e-9);
}

// Text in Liberation Sans of Em in the box Layout (no face where the font is missing).
static TTextLayoutInput LiberationSansIn(double Em, const QRectF& Layout)
{
    TTextLayoutInput in;
    in.Face = FindFontFace(QStringLiteral("Liberation Sans"), 0);
    in.Em = Em;
    in.Layout = Layout;
    return in;
}

// Texts met in one order and then in others (a table painted again after a row was inserted) are
// each given their own layout, never the one that came next the time before.
TEST(TextLayoutCache, TextsMetInAnotherOrderKeepTheirOwnLayouts)
{
    TTextLayoutInput in = LiberationSansIn(12, QRectF(0, 0, 300, 40));
    ASSERT_NE(in.Face, nullptr);
    const QStringList texts = {QStringLiteral("Mehl"), QStringLiteral("Zucker, braun"), QStringLiteral("Ei"),
                               QStringLiteral("Butter 250 g")};
    ClearTextLayoutCache();
    std::vector<TTextLayoutResult> fresh;
    for (const QString& t : texts) {
        in.Text = t;
        fresh.push_back(LayoutText(in));
    }
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 2, 1, 3}, {3, 2, 1, 0}, {1, 1, 0, 3}};
    for (const std::vector<int>& order : orders)
        for (int i : order) {
            in.Text = texts[i];
            const TTextLayoutResult kept = LayoutText(in);
            ASSERT_EQ(kept.Glyphs.size(), fresh[size_t(i)].Glyphs.size()) << texts[i].toStdString();
            EXPECT_EQ(kept.BoundingBox, fresh[size_t(i)].BoundingBox) << texts[i].toStdString();
        }
    EXPECT_EQ(TextLayoutCacheCount(), size_t(texts.size()));
}

// The cache is bounded by what its layouts hold: the short texts of a table of 50 x 1,000 cells are
// all kept from one painting to the next, while long texts drop the oldest layouts at the byte bound.
TEST(TextLayoutCache, KeepsAWholeTableOfShortTextsAndStaysWithinItsBytes)
{
    TTextLayoutInput in = LiberationSansIn(5.6, QRectF(0, 0, 60, 29));
    ASSERT_NE(in.Face, nullptr);
    ClearTextLayoutCache();
    constexpr size_t Cells = 50 * 1000;
    std::vector<TTextLayoutResult> first;
    first.reserve(Cells);
    for (int c = 0; c < 50; ++c)
        for (int r = 0; r < 1000; ++r) {
            in.Text = QStringLiteral("%1/%2").arg(c).arg(r);
            first.push_back(LayoutText(in));
        }
    EXPECT_EQ(TextLayoutCacheCount(), Cells);
    // Laid out again, every cell's layout is the kept one.
    in.Text = QStringLiteral("0/0");
    EXPECT_EQ(LayoutText(in).Glyphs.size(), first.front().Glyphs.size());
    EXPECT_EQ(TextLayoutCacheCount(), Cells);

    constexpr size_t Limit = size_t(48) << 20;
    EXPECT_LE(TextLayoutCacheBytes(), Limit);
    // Long texts, ever new, take the place of the layouts used longest ago and never more than the
    // bound: a cell text met again in between (here placed elsewhere) stays kept, while its neighbour,
    // made just after it, goes.
    TTextLayoutInput used = in, unused = in;
    used.Layout.moveTopLeft(QPointF(120, 58));
    unused.Text = QStringLiteral("0/1");
    in.Layout = QRectF(0, 0, 4000, 0);
    const QString words = QStringLiteral("Brennwert energy 1000 kJ Fett davon gesättigte Fettsäuren ").repeated(100);
    for (int k = 0; k < 300; ++k) {
        in.Text = QString::number(k) + words;
        LayoutText(in);
        ASSERT_LE(TextLayoutCacheBytes(), Limit) << k;
        const size_t count = TextLayoutCacheCount();
        ASSERT_FALSE(LayoutText(used).Glyphs.isEmpty());
        ASSERT_EQ(TextLayoutCacheCount(), count) << k;
    }
    EXPECT_LT(TextLayoutCacheCount(), Cells);
    EXPECT_GT(TextLayoutCacheBytes(), Limit / 2);
    const size_t count = TextLayoutCacheCount();
    LayoutText(unused);
    EXPECT_EQ(TextLayoutCacheCount(), count + 1);
    ClearTextLayoutCache();
    EXPECT_EQ(TextLayoutCacheBytes(), 0u);
}

TEST(PathGradientTable, ShapesOfOtherColoursInTurnKeepTheirOwn)
{
    // Filled one after another on one thread, each shape keeps the colours of its own brush.
    auto fill = [](ARGB Centre, ARGB Outer, bool Blend) {
        QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        TGPGraphics g(&image);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        TGPGraphicsPath path;
        path.AddEllipse(5.0f, 5.0f, 70.0f, 70.0f);
        TGPPathGradientBrush brush(&path);
        brush.SetCenterColor(Centre);
        int32_t count = 1;
        brush.SetSurroundColors(&Outer, &count);
        if (Blend) {
            const float factors[3] = {0, 1, 0.2f}, positions[3] = {0, 0.5f, 1};
            brush.SetBlend(factors, positions, 3);
        }
        g.FillPath(&brush, &path);
        return image;
    };
    const QImage green = fill(0xFF90EE90, 0xFF228B22, false);
    const QImage red = fill(0xFFFF0000, 0xFF400000, false);
    const QImage blended = fill(0xFF90EE90, 0xFF228B22, true);
    EXPECT_NE(green, red);
    EXPECT_NE(green, blended);
    EXPECT_EQ(fill(0xFF90EE90, 0xFF228B22, false), green);
    EXPECT_EQ(fill(0xFFFF0000, 0xFF400000, false), red);
    EXPECT_EQ(fill(0xFF90EE90, 0xFF228B22, true), blended);
    EXPECT_EQ(fill(0xFF90EE90, 0xFF228B22, false), green);
}

TEST(ClipIntersections, PaintAsThePathOperationsDo)
{
    // Each clip built by the graphics, against the same clip made by the path operation and given
    // whole: the pixels a fill leaves must agree.
    struct TCase {
        const char* Name;
        bool First;      // a clip before the intersection
        bool FirstRect;  // ... a rectangle (else a pillow)
        bool SecondRect; // the area intersected with
    };
    const TCase cases[] = {
        {"no clip, pillow", false, false, false},
        {"no clip, rectangle", false, false, true},
        {"rectangle, rectangle overlapping", true, true, true},
        {"rectangle holding the pillow", true, true, false},
        {"pillow, rectangle cutting its bulges", true, false, true},
    };
    const QPainterPath pillow = Pillow(20, 20, 100, 80);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QPainterPath first, second;
        if (c.FirstRect)
            first.addRect(QRectF(10, 5, 130.5, 120.25));
        else
            first = pillow;
        if (c.SecondRect)
            second.addRect(QRectF(15.5, 22, 95, 60));
        else
            second = pillow;
        auto paint = [&](bool Reference) {
            QImage image(160, 140, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            TGPGraphics g(&image);
            g.SetSmoothingMode(SmoothingModeAntiAlias);
            const TGPGraphicsPath a = TGPGraphicsPath::FromQPainterPath(first);
            const TGPGraphicsPath b = TGPGraphicsPath::FromQPainterPath(second);
            if (Reference) {
                const TGPGraphicsPath w =
                    TGPGraphicsPath::FromQPainterPath(c.First ? first.intersected(second) : second);
                g.SetClip(&w, CombineModeReplace);
            } else {
                if (c.First)
                    g.SetClip(&a, CombineModeReplace);
                g.SetClip(&b, CombineModeIntersect);
            }
            const TGPSolidBrush brush(0xFF204080);
            g.FillRectangle(&brush, TGPRectF(0, 0, 160, 140));
            return image;
        };
        const auto [most, ink] = PixelDifference(paint(false), paint(true));
        // The path operation lays curves out as lines: edges agree to a fraction of a pixel.
        EXPECT_LE(most, 96);
        EXPECT_LE(ink, 0.01);
    }
}

// Where an outline stands on a quarter of a pixel, its mask gives exactly the painter's pixels.
TEST(OutlineMasks, AreExactOnQuarterPixels)
{
    const QPainterPath area = Pillow(10, 10, 160, 120);
    for (double ox : {11.0, 11.25, 11.5, 11.75}) {
        const TDraw b{"stroke", true, QImage::Format_ARGB32_Premultiplied, 0xFF204080, {ox, 8.25}};
        ClearOutlineMaskCache();
        const QImage direct = Draw(area, b, false);
        EXPECT_EQ(PixelDifference(Draw(area, b, true), direct).first, 0) << ox;
    }
}

// An outline reaching far beyond the pixels painted (a band of a texture thousands of pixels long
// drawn into a part of a hundred) gets a mask of its part within them, with the pixels the whole mask
// gives there: filled and stroked, within a clip, at any place within a pixel.
TEST(OutlineMasks, OfAnOutlineFarBeyondThePaintedPixelsGiveTheWholeMasksPixelsThere)
{
    const QPainterPath area = Pillow(10, 10, 2400, 1800);
    const struct {
        const char* Name;
        bool Stroke;
        QPointF Offset; // of the outline, in device pixels
        QPoint Origin;  // of the small picture within the large one
        QRect Clip;     // of the small picture; empty for none
    } cases[] = {
        {"fill across the top edge", false, {3.25, 2.5}, {1200, 0}, {}},
        {"fill at a corner", false, {3.6, 2.13}, {2640, 2000}, {}},
        {"stroke at a corner, clipped", true, {3.5, 2.75}, {1, 1}, {20, 10, 150, 120}},
        {"stroke across a side", true, {3.77, 2.2}, {2700, 900}, {}},
    };
    const QRgb paper = QColor(250, 240, 200).rgba();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearOutlineMaskCache();
        const auto paint = [&](QImage& Image, QPoint Origin, const QRect& Clip) {
            Image.fill(paper);
            QPainter p(&Image);
            p.setRenderHint(QPainter::Antialiasing);
            if (!Clip.isEmpty())
                p.setClipRect(Clip);
            p.setTransform(QTransform::fromScale(300.0 / 254, 300.0 / 254) *
                           QTransform::fromTranslate(c.Offset.x() - Origin.x(), c.Offset.y() - Origin.y()));
            QPen pen(QColor(0x80, 0, 0), 5);
            EXPECT_TRUE(DrawOutlineMask(p, area, c.Stroke ? &pen : nullptr, 0xC0204080,
                                        Clip.isEmpty() ? std::nullopt : std::optional<QRectF>(QRectF(Clip))));
        };
        QImage whole(3000, 2300, QImage::Format_ARGB32_Premultiplied);
        paint(whole, {0, 0}, {});
        QImage part(260, 200, QImage::Format_ARGB32_Premultiplied);
        paint(part, c.Origin, c.Clip);
        QImage want = whole.copy(QRect(c.Origin, part.size()));
        if (!c.Clip.isEmpty())
            for (int y = 0; y < want.height(); ++y)
                for (int x = 0; x < want.width(); ++x)
                    if (!c.Clip.contains(x, y))
                        want.setPixel(x, y, paper);
        EXPECT_EQ(PixelDifference(part, want).first, 0);
        int inked = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                inked += part.pixel(x, y) != paper;
        EXPECT_GT(inked, 100);
    }
}

// Within a clip of another shape than a rectangle, fills in a colour or a linear gradient and strokes
// are laid from the masks of the outline and the clip; a picture of 24 bits gets the painter's own
// painting. Threads painting at once share the masks and get the same pixels.
TEST(OutlineMasks, KeepToAClipOfAnyShape)
{
    struct TCase {
        const char* Name;
        int Kind; // 0 colour, 1 gradient, 2 stroke
        QImage::Format Format;
        QPointF Offset;
    };
    const TCase cases[] = {
        {"colour", 0, QImage::Format_ARGB32_Premultiplied, {3.3, 2.6}},
        {"colour, plain image", 0, QImage::Format_ARGB32, {5.77, 1.2}},
        {"gradient", 1, QImage::Format_ARGB32_Premultiplied, {3.3, 2.6}},
        {"gradient, other place", 1, QImage::Format_RGB32, {4.1, 6.85}},
        {"stroke", 2, QImage::Format_ARGB32_Premultiplied, {2.5, 3.25}},
    };
    const QPainterPath pillow = Pillow(20, 20, 120, 90);
    auto paint = [&](const TCase& c, QImage::Format Format) {
        QImage image(180, 150, Format);
        image.fill(QColor(250, 240, 200));
        TGPGraphics g(&image);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.TranslateTransform(float(c.Offset.x()), float(c.Offset.y()));
        const TGPGraphicsPath clip = TGPGraphicsPath::FromQPainterPath(pillow);
        g.SetClip(&clip, CombineModeReplace);
        const TGPRectF band(10, 40, 150, 50);
        if (c.Kind == 0) {
            const TGPSolidBrush brush(0xC0204080);
            g.FillRectangle(&brush, band);
        } else if (c.Kind == 1) {
            const TGPLinearGradientBrush brush(band, 0xFFFFF8DC, 0xFFF4A460, LinearGradientModeForwardDiagonal);
            g.FillRectangle(&brush, band);
        } else {
            const TGPPen pen(0xFF800000, 4);
            g.DrawEllipse(&pen, 30.0f, 10.0f, 100.0f, 120.0f);
        }
        return image.convertToFormat(QImage::Format_RGB32);
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearOutlineMaskCache();
        const QImage direct = paint(c, QImage::Format_RGB888);
        const QImage masked = paint(c, c.Format);
        const auto [most, ink] = PixelDifference(masked, direct);
        EXPECT_LE(most, 80);
        EXPECT_LE(ink, 0.01);
        // Outside the clip's bounds nothing changes.
        EXPECT_EQ(masked.pixel(2, 2), qRgb(250, 240, 200));
        EXPECT_EQ(masked.pixel(175, 145), qRgb(250, 240, 200));
        std::vector<QImage> fromThreads(4);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < fromThreads.size(); ++t)
            threads.emplace_back([&, t] {
                for (int round = 0; round < 3; ++round)
                    fromThreads[t] = paint(c, c.Format);
            });
        for (std::thread& t : threads)
            t.join();
        for (const QImage& image : fromThreads)
            EXPECT_EQ(image, masked);
    }
}

// An intersection kept from one place serves the same outlines at another, moved by any fraction of a
// pixel, and never outlines that differ.
TEST(ClipIntersections, KeptOnesServeTheSameOutlinesElsewhere)
{
    auto paint = [](double Dx, double Dy, double Bulge, bool Reference) {
        QImage image(200, 160, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        TGPGraphics g(&image);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        const QPainterPath pillow = Pillow(20 + Dx, 20 + Dy, 100, 80);
        QPainterPath ellipse;
        ellipse.addEllipse(QRectF(40 + Dx, 70 + Dy, 60 + Bulge, 50));
        if (Reference) {
            const TGPGraphicsPath w = TGPGraphicsPath::FromQPainterPath(pillow.intersected(ellipse));
            g.SetClip(&w, CombineModeReplace);
        } else {
            const TGPGraphicsPath a = TGPGraphicsPath::FromQPainterPath(pillow);
            const TGPGraphicsPath b = TGPGraphicsPath::FromQPainterPath(ellipse);
            g.SetClip(&a, CombineModeReplace);
            g.SetClip(&b, CombineModeIntersect);
        }
        const TGPSolidBrush brush(0xFF204080);
        g.FillRectangle(&brush, TGPRectF(0, 0, 200, 160));
        return image;
    };
    for (const double bulge : {0.0, 12.0})
        for (const QPointF at : {QPointF(0, 0), QPointF(0.3, 0.55), QPointF(37.77, 11.1), QPointF(0, 0)}) {
            SCOPED_TRACE(at.x());
            const auto [most, ink] = PixelDifference(paint(at.x(), at.y(), bulge, false), paint(at.x(), at.y(), bulge, true));
            EXPECT_LE(most, 96);
            EXPECT_LE(ink, 0.01);
        }
}

/*
 * Checks that painting a pattern by way of a premultiplied layer looks like painting it straight
 * onto the canvas, and that a layer is made just where it is of use. The first test paints each
 * sample pattern with Paint and with Draw under the same transform and clip, then compares the two
 * canvases channel by channel. The second asks the layer itself about its bounds and about the
 * cases in which it hands back the original graphics.
 */
#include "fills/PremultipliedLayer.h"

#include "drawing/graphics/MyGraphics.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternStar.h"

#include "PatternSamples.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

const QRgb LayerBackground = qRgb(250, 246, 230);

// A canvas without premultiplied alpha, and a graphics on it: straight on the image, or through a
// painter shifted by a few pixels with the half-pixel offset.
QImage OnCanvas(bool ThroughPainter, const std::function<void(TMyGraphics*)>& Paint)
{
    // Plain ARGB32 matters: on a premultiplied or RGB32 image no layer is made, and both ways of
    // painting would be the same.
    QImage img(260, 180, QImage::Format_ARGB32);
    img.fill(LayerBackground);
    if (ThroughPainter) {
        QPainter painter(&img);
        painter.translate(7, 3);
        TMyGraphics g(&painter, false, true);
        g.SetPixelOffsetMode(PixelOffsetModeHalf);
        Paint(&g);
    } else {
        TMyGraphics g(&img, false, true);
        Paint(&g);
    }
    return img;
}

int WorstChannel(const QImage& A, const QImage& B)
{
    int worst = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y);
            const QRgb b = B.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    return worst;
}

// Guards the comparison: two canvases on which nothing was painted would match perfectly.
bool Changed(const QImage& Img)
{
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x)
            if (Img.pixel(x, y) != LayerBackground)
                return true;
    return false;
}

} // namespace

TEST(PremultipliedLayer, PatternsPaintTheSamePixelsAsStraightOntoTheCanvas)
{
    const auto patterns = EveryPatternKind();
    // The cast is unchecked, so the star must stay second in EveryPatternKind.
    auto* star = static_cast<TPatternStar*>(patterns[1].get());
    star->SetRadius(9);
    star->Fill()->SetFillType(pftMultiColor);
    star->Fill()->AddColor(0x904060A0);

    // Scaled, shifted and clipped to less than the area, so that the layer must follow all three.
    const TGPRectF area{-10, 5, 230, 150};
    auto setUp = [](TMyGraphics* G) {
        G->TranslateTransform(3.5f, -2.25f);
        G->ScaleTransform(1.1f, 1.1f);
        G->SetClip(TGPRectF{20, 10, 200, 130}, CombineModeIntersect);
    };
    for (const auto& pattern : patterns)
        for (bool throughPainter : {false, true}) {
            const QImage layered = OnCanvas(throughPainter, [&](TMyGraphics* g) {
                setUp(g);
                pattern->Paint(g, area, nullptr);
            });
            const QImage straight = OnCanvas(throughPainter, [&](TMyGraphics* g) {
                setUp(g);
                pattern->Draw(g, area);
            });
            const std::string what =
                "pattern " + std::to_string(int(pattern->PatternType())) + (throughPainter ? " through a painter" : "");
            EXPECT_TRUE(Changed(layered)) << what;
            // Eight-bit colours multiplied by alpha and divided again lose a little to rounding,
            // hence a tolerance of 2 instead of equality.
            EXPECT_LE(WorstChannel(layered, straight), 2) << what;
        }
}

TEST(PremultipliedLayer, OnlyNonPremultipliedImagesGetALayerAndOnlyWhereTheClipLeavesRoom)
{
    QImage canvas(300, 200, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        TMyGraphics g(&canvas, false, true);
        g.SetClip(TGPRectF{50.5f, 30, 100, 60}, CombineModeIntersect);
        const TPremultipliedLayer layer(&g, TGPRectF{0, 0, 300, 200});
        ASSERT_TRUE(layer.Layered());
        EXPECT_NE(layer.Graphics(), &g);
        // The clip a pixel wider all round, its corner on the grid of eight.
        EXPECT_EQ(layer.Bounds(), QRect(48, 24, 104, 68));

        // This clip starts at x = 400, beyond the 300 pixels of the canvas, so no room is left.
        // Graphics() then returns the graphics passed in, and a caller can paint on it without
        // asking first.
        g.SetClip(TGPRectF{400, 0, 10, 10}, CombineModeReplace);
        const TPremultipliedLayer outside(&g, TGPRectF{0, 0, 300, 200});
        EXPECT_FALSE(outside.Layered());
        EXPECT_EQ(outside.Graphics(), &g);
    }
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        QImage other(100, 100, format);
        TMyGraphics g(&other, false, true);
        EXPECT_FALSE(TPremultipliedLayer(&g, TGPRectF{0, 0, 100, 100}).Layered()) << int(format);
    }
}

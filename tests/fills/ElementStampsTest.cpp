/*
 * Paints each pattern twice into equal white pictures, once with element stamps allowed and once
 * without, and compares the results pixel by pixel. StampsPainted does both paintings and differs
 * only in the switch it sets on TElementStamps. The first test runs a table of patterns, scales
 * and tolerances; the second repeats the comparison under a clip and also checks that nothing
 * lands outside it.
 */
#include "fills/patterns/ElementStamps.h"

#include "drawing/graphics/MyGraphics.h"
#include "fills/PatternFills.h"
#include "PatternSamples.h"
#include "fills/patterns/PatternRauten.h"
#include "fills/patterns/PatternShapes.h"
#include "foundation/styles/LineStyle.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The pattern painted at Scale pixels per world unit over a white picture, from stamps or drawn
// element by element; Clip, when not empty, is the graphics' clip in world units.
QImage StampsPainted(TPatternBasic* Pattern, float Scale, bool Stamps, const TGPRectF& Clip = {})
{
    // The switch is static and outlasts this call, so it is turned on again after drawing;
    // otherwise later paintings would inherit the setting of the last one.
    TElementStamps::SetAllowed(Stamps);
    QImage img(420, 180, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        // The inner block ends the painting before img is returned. g is declared after p and
        // therefore goes first, while the painter it draws through still exists.
        QPainter p(&img);
        TMyGraphics g(&p, false, true);
        g.SetFaktor(Scale);
        g.SetPageScale(Scale);
        if (Clip.Width > 0)
            g.SetClip(Clip);
        // The odd origin keeps the pattern from starting on a whole pixel: at scale 0.4, 3.3 units
        // are 1.32 pixels. Dividing by Scale makes the area as large as the picture, here 1050 by
        // 450 units.
        Pattern->Draw(&g, TGPRectF{3.3f, 1.7f, 420 / Scale, 180 / Scale});
    }
    TElementStamps::SetAllowed(true);
    return img;
}

struct TStampCase {
    std::string Name;
    std::function<std::unique_ptr<TPatternBasic>()> Make;
    float Scale;
    int MaxDiff; // largest difference of a colour channel between stamped and drawn
};

// Stamped elements give the pixels of elements drawn one by one, up to the rounding of laying a
// stamp over the picture.
TEST(ElementStamps, StampedPatternsMatchElementsDrawnOneByOne)
{
    const std::vector<TStampCase> cases = {
        {"cubes of 1 mm in the preview", [] {
             // Sizes are in tenths of a millimetre: 10 units at 0.4 give cubes of about 4 pixels,
             // where rounding weighs most.
             auto p = std::make_unique<TPatternRauten>();
             p->SetGroesse(10);
             return p;
         }, 0.4f, 3},
        {"cubes of 6 mm at 300 dpi", [] {
             // 300 dpi over 254 tenths of a millimetre per inch is about 1.18 pixels per unit, so
             // 60 units span about 71 pixels.
             auto p = std::make_unique<TPatternRauten>();
             p->SetGroesse(60);
             return p;
         }, 300.0f / 254.0f, 3},
        {"rhomb stars from the centre in turned colours", [] {
             auto p = std::make_unique<TPatternRauten>();
             p->SetStars(true);
             p->SetAnzahl(7);
             p->SetAngle(10);
             p->SetGroesse(40);
             p->SetStagger(true);
             // The third colour has alpha 0x80, so this case also covers a colour that is not
             // opaque.
             SetSampleColours(p->Fill(), {0xFFFF0000, 0xFF00FF00, 0x800000FF});
             p->SetBlendCenter(true);
             return p;
         }, 0.4f, 3},
        {"rhomb stars in colours taken in turn", [] {
             auto p = std::make_unique<TPatternRauten>();
             p->SetStars(true);
             p->SetGroesse(25);
             SetSampleColours(p->Fill(), {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808000});
             return p;
         }, 0.4f, 3},
        {"hearts", [] { return std::make_unique<TPatternShapes>(); }, 0.4f, 3},
        {"small turned hearts in colours", [] {
             auto p = std::make_unique<TPatternShapes>();
             p->SetWidth(20);
             p->SetHeight(30);
             p->SetAngle(30);
             SetSampleColours(p->Fill(), {0xFFFF0000, 0xFF00FF00});
             return p;
         }, 0.4f, 3},
        // A hatch lies over the page, not over each element: never stamped.
        {"hatched cubes", [] {
             auto p = std::make_unique<TPatternRauten>();
             p->SetGroesse(30);
             p->Fill()->SetFillType(pftHatched);
             return p;
         }, 0.4f, 0},
    };
    for (const TStampCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto pattern = c.Make();
        const QImage stamped = StampsPainted(pattern.get(), c.Scale, true);
        const QImage drawn = StampsPainted(pattern.get(), c.Scale, false);
        int maxDiff = 0, painted = 0;
        double sum = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = stamped.pixel(x, y), b = drawn.pixel(x, y);
                // The largest difference of the three colour channels counts. Alpha is left out,
                // as both pictures start from opaque white.
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
                maxDiff = std::max(maxDiff, d);
                sum += d;
                painted += b != qRgb(255, 255, 255);
            }
        // Without this, two blank pictures would match and pass. More than 18900 of the 75600
        // pixels must differ from white.
        EXPECT_GT(painted, drawn.width() * drawn.height() / 4) << "the pattern covers the picture";
        EXPECT_LE(maxDiff, c.MaxDiff);
        // The mean catches a small error spread over the whole picture, which the limit for a
        // single pixel would let through.
        EXPECT_LT(sum / (drawn.width() * drawn.height()), 0.25);
    }
}

TEST(ElementStamps, StampsKeepToTheClip)
{
    TPatternRauten cubes;
    cubes.SetGroesse(20);
    const TGPRectF clip{100, 50, 300, 200};
    const QImage stamped = StampsPainted(&cubes, 0.4f, true, clip);
    const QImage drawn = StampsPainted(&cubes, 0.4f, false, clip);
    int outside = 0, inside = 0, apart = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            // At 0.4 the clip covers pixels 40 to 160 across and 20 to 100 down. The inner area
            // starts one pixel further in and the outer one lies beyond the edge, so partly
            // covered edge pixels belong to neither.
            const bool in = x >= 41 && x < 159 && y >= 21 && y < 99;
            const bool out = x < 39 || x > 161 || y < 19 || y > 101;
            const bool white = stamped.pixel(x, y) == qRgb(255, 255, 255);
            outside += out && !white;
            inside += in && !white;
            const QRgb a = stamped.pixel(x, y), b = drawn.pixel(x, y);
            // Stamped and drawn are compared over the whole picture, the edge band included, with
            // the same limit of 3 as above.
            apart += std::abs(qRed(a) - qRed(b)) > 3 || std::abs(qGreen(a) - qGreen(b)) > 3 ||
                std::abs(qBlue(a) - qBlue(b)) > 3;
        }
    EXPECT_EQ(outside, 0);
    // More than half of the 118 by 78 inner pixels must be painted, so a clip that suppressed
    // everything would fail.
    EXPECT_GT(inside, 118 * 78 / 2);
    EXPECT_EQ(apart, 0);
}

} // namespace

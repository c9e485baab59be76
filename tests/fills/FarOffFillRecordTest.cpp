// Fill descriptions from damaged layouts whose values lie far out: tartan bands and a hatch some 1e17
// units out, whose outline masks must not turn such values into whole pixels, and shapes with a shape
// gradient whose outline's curve reaches far beyond any device. Run under the sanitizers, a conversion
// out of range fails these tests.
#include "fills/Fuellungen.h"

#include "FuzzedFillRecord.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/GlyphMasks.h"

#include <QImage>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace {
// Reads the fixture as the style records' fuzz target does and paints it on screen and at 300 dpi, or
// sees it refused.
void PaintsOrIsRefused(const QString& Fixture)
{
    TFillInfo fill(false, frtReadFirst);
    try {
        ReadFuzzedFillRecord(Fixture, fill);
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ungültiger Eigenschaftswert"));
        return;
    }
    fill.SetDoFill(true);
    for (const double scale : {1.0, 300.0 / 96.0}) {
        QImage image(int(60 * scale), int(40 * scale), QImage::Format_ARGB32);
        TMyGraphics g(&image, true, true);
        (void)g.ScaleTransform(float(scale), float(scale));
        fill.Fill(&g, TGPRectF{0, 0, 60, 40}, false);
    }
}
} // namespace

TEST(FarOffFillRecord, TartanHatchOfAHugeOffsetIsRefusedOrPaintsOnScreenAndAt300Dpi)
{
    PaintsOrIsRefused(QStringLiteral("hostile/styles-ub-glyphmask-int-b3036653"));
}

// The curve of a shape gradient's outline is cut into at most 256 steps, however far it reaches.
TEST(FarOffFillRecord, ShapeGradientOfAFarOffCurveIsRefusedOrPaintsOnScreenAndAt300Dpi)
{
    PaintsOrIsRefused(QStringLiteral("fuzz/styles-ub-shape-gradient-curve-5c76b29b"));
}

// The hatch's pieces reach the masks as outlines in device pixels; one that lies far out has no
// pixel on the image, whatever its size.
TEST(FarOffFillRecord, AnOutlineFarOutsideTheImageLeavesItUntouched)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    for (const double x : {1.4e17, -1.4e17, 3e9, -3e9}) {
        QPainterPath square;
        square.addRect(x, 5, 10, 10);
        QPainterPath line;
        line.moveTo(5, x);
        line.lineTo(15, x + 10);
        const QPen pen(Qt::black, 2);
        TMaskPaint paint;
        paint.Color = 0xFF000000;
        (void)DrawOutlineMaskOn(image, QTransform(), square, nullptr, paint, image.rect());
        (void)DrawOutlineMaskOn(image, QTransform(), line, &pen, paint, image.rect());
        (void)DrawOutlineMaskOn(image, QTransform(), square, nullptr, paint, image.rect(), &square);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), 0u) << x << ',' << y;
}

/*
 * Checks the geometry of a colour wheel with a triangle inside a hue ring, then the wheel and
 * slider controls built on such picking. The geometry test works on plain numbers without a
 * widget. The control tests use the controls' own geometry and rectangles to find pixels, send
 * mouse events to the inner paint box and read the colour back. A counter on the change event
 * separates user picks, which fire it, from setter calls, which do not.
 */
#include "ui/controls/panels/ColorCtrls.h"

#include "../MouseSupport.h"
#include "ui/controls/panels/ColorStuff.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {
// Mouse events need whole pixels; rounding to the nearest keeps the point within half a pixel of
// the computed one, where truncation could be off by almost a whole one.
QPoint Rounded(const TGPPointF& P) { return QPoint(int(std::lround(P.X)), int(std::lround(P.Y))); }
} // namespace

TEST(ColorWheelGeometry, MarkerAndPickAgree)
{
    const TColorWheelGeometry g = TColorWheelGeometry::ForSize(192, 192);
    EXPECT_FLOAT_EQ(g.InnerRadius, 71);
    const TGPPointF k = g.BlackCorner(), w = g.WhiteCorner();
    EXPECT_NEAR(k.X, w.X, 1e-3) << "black and white corners lie on one vertical line";
    EXPECT_LT(k.Y, w.Y);

    uint8_t s = 0, v = 0;
    // At black the saturation has no effect on the colour, yet the pick has to return something:
    // here it is 100.
    g.TrianglePick(k.X, k.Y, 0, s, v);
    EXPECT_EQ(s, 100);
    EXPECT_EQ(v, 0);
    // Halfway between black at value 0 and white at value 100 the pick gives 50.
    g.TrianglePick(k.X, (k.Y + w.Y) / 2, 0, s, v);
    EXPECT_EQ(s, 0) << "the black-white edge has no saturation";
    EXPECT_EQ(v, 50);

    // Every marker position picks its own saturation and value back, also turned to a hue.
    for (int sat : {0, 25, 60, 100})
        for (int val : {10, 50, 90, 100})
            for (int hue : {0, 135}) {
                // The marker is computed for the unturned triangle and then turned; the pick gets
                // the same hue and has to undo the turn. The tolerance of 1 covers rounding to
                // whole numbers.
                const TGPPointF m = g.Turn(g.MarkerPos(uint8_t(sat), uint8_t(val)), hue);
                g.TrianglePick(m.X, m.Y, hue, s, v);
                EXPECT_NEAR(s, sat, 1) << sat << "/" << val << " at " << hue;
                EXPECT_NEAR(v, val, 1) << sat << "/" << val << " at " << hue;
            }
    // Screen y grows downwards, so 50 to the right and 50 up is an angle of 45 degrees.
    EXPECT_EQ(g.HueAt(g.Center.X + 50, g.Center.Y - 50), 45) << "counter-clockwise from the right";
}

TEST(ColorCircle, SettersKeepTheColourFormsTogether)
{
    TColorCircle wheel;
    EXPECT_EQ(wheel.GPColor(), 0xFFFF0000u);
    const TColorWheelGeometry g = wheel.Geometry();
    EXPECT_NEAR(wheel.TrianglePos().X, g.HueCorner().X, 1e-3) << "a new wheel's marker sits on the red corner";

    int picked = 0;
    wheel.OnColorChanged = [&](TColorControl*) { ++picked; };
    // Hue is an angle and wraps, -30 to 330 and 360 to 0, whereas saturation is clamped, 150 to
    // 100.
    wheel.SetHue(-30);
    EXPECT_EQ(wheel.Hue(), 330);
    wheel.SetHue(360);
    EXPECT_EQ(wheel.Hue(), 0);
    wheel.SetSaturation(150);
    EXPECT_EQ(wheel.Saturation(), 100);
    wheel.SetGPColor(0xFF00FF00);
    EXPECT_EQ(wheel.Hue(), 120);
    EXPECT_EQ(wheel.Green(), 255);
    // Only the red channel changes: pure green with full red becomes yellow, and the hue has to
    // follow from 120 to 60.
    wheel.ApplyRed(255);
    EXPECT_EQ(wheel.GPColor(), 0xFFFFFF00u);
    EXPECT_EQ(wheel.Hue(), 60);
    EXPECT_EQ(picked, 0) << "code never fires the user's event";
}

TEST(ColorCircle, PicksTheColourUnderTheMouse)
{
    TColorCircle wheel;
    wheel.resize(200, 200);
    wheel.SetHue(200);
    QWidget* box = wheel.PaintBox();
    wheel.show();
    const TColorWheelGeometry g = wheel.Geometry();
    int picked = 0;
    wheel.OnColorChanged = [&](TColorControl*) { ++picked; };

    // On the ring: the hue at that angle.
    const QPoint ring = Rounded(g.Turn(TGPPointF{g.Center.X + g.InnerRadius + 7, g.Center.Y}, 300));
    MouseClick(box, ring);
    EXPECT_NEAR(wheel.Hue(), 300, 1);
    EXPECT_EQ(picked, 1);

    // In the triangle: the colour the wheel shows at that point.
    for (const TGPPointF frame :
         {TGPPointF{g.Center.X + 10, g.Center.Y + 5}, TGPPointF{g.Center.X - 20, g.Center.Y - 15},
          TGPPointF{g.Center.X - 25, g.Center.Y + 30}}) {
        const QPoint at = Rounded(g.Turn(frame, wheel.Hue()));
        // The pixel is read before the press, because picking changes the colour and may redraw
        // the buffer.
        const QColor shown = wheel.Buffer().pixelColor(at);
        MousePress(box, at);
        MouseRelease(box, at);
        const QColor got = QColor::fromRgba(wheel.GPColor());
        EXPECT_NEAR(got.red(), shown.red(), 16) << at.x() << "," << at.y();
        EXPECT_NEAR(got.green(), shown.green(), 16) << at.x() << "," << at.y();
        EXPECT_NEAR(got.blue(), shown.blue(), 16) << at.x() << "," << at.y();
    }

    // Dragging along the black-white edge changes the value at every step.
    const TGPPointF k = g.Turn(g.BlackCorner(), wheel.Hue()), w = g.Turn(g.WhiteCorner(), wheel.Hue());
    const TGPPointF c = g.Turn(g.HueCorner(), wheel.Hue());
    // Runs from black at t = 0 to white at t = 1, pulled 5 percent towards the hue corner so that
    // rounding does not push the pixel out of the triangle.
    auto inside = [&](double t) {
        const double x = k.X + (w.X - k.X) * t, y = k.Y + (w.Y - k.Y) * t;
        return QPoint(int(std::lround(x + (c.X - x) * 0.05)), int(std::lround(y + (c.Y - y) * 0.05)));
    };
    MousePress(box, inside(0.3));
    // Taken after the press has already picked a value, so each later move must exceed what the
    // drag itself has set.
    int last = wheel.Value();
    for (double t : {0.45, 0.6, 0.75}) {
        MouseMove(box, inside(t));
        EXPECT_GT(wheel.Value(), last);
        last = wheel.Value();
    }
    MouseRelease(box, inside(0.75));

    const QImage before = wheel.Buffer().copy();
    wheel.resize(260, 200);
    EXPECT_NE(wheel.Buffer().size(), before.size()) << "a new size draws a new ring";
}

TEST(ColorSlider, PicksAlongTheBand)
{
    TColorSlider slider;
    slider.resize(208, 24);
    slider.show();
    QWidget* box = slider.PaintBox();
    const QRect band = slider.ColorsRect();
    int picked = 0;
    slider.OnColorChanged = [&](TColorControl*) { ++picked; };
    slider.SetHue(90);
    // The colours start 4 pixels inside the rectangle, so this point lies 3 pixels before them.
    MouseClick(box, QPoint(band.left() + 4 - 3, band.center().y()));
    EXPECT_EQ(slider.Hue(), 90) << "left of the band's start nothing happens";
    EXPECT_EQ(picked, 0);
    // QRect::right() is the last pixel inside, hence the + 1 to reach the edge before going back 4
    // to the end of the colours. Hue 360 there is stored as 0.
    MouseClick(box, QPoint(band.right() + 1 - 4, band.center().y()));
    EXPECT_EQ(slider.Hue(), 0) << "the right end wraps to 0";
    EXPECT_EQ(picked, 1);

    slider.SetSliderType(cstBrightness);
    MouseClick(box, QPoint(band.right() + 1 - 4, band.center().y()));
    // The brightness slider counts up to 200, yet the colour at that end equals the one with an
    // HSV value of 100. Hue 0 is left over from the click before.
    EXPECT_EQ(slider.Value(), 200);
    EXPECT_EQ(slider.GPColor(), HSVToARGB(0, slider.Saturation(), 100));
    EXPECT_FALSE(slider.Buffer().isNull());
}

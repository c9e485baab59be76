#include "fields/graphic/FeldSchatten.h"

#include "../../common/StreamBytes.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(FeldSchatten, DefaultsAndRecordRoundTrip)
{
    TFeldSchatten s;
    EXPECT_EQ(s.Art(), saKeine);
    EXPECT_FLOAT_EQ(s.Breite(), 20);
    EXPECT_EQ(s.SchattenFarbe(), 0xCC808080u);
    EXPECT_EQ(s.GluehFarbe(), 0xCCC0C0C0u);
    EXPECT_EQ(s.VerlaufFarbe(), 0xFF0000FFu);

    // Kind none keeps all seven values; colours with a high alpha take the 64-bit form.
    s.SetRichtung(sdTopLeft);
    s.SetBreite(7.5f);
    s.SetSchattenFarbe(0x01020304);
    s.SetHarterSchatten(true);
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { s.Write(w); });
    TBytesReader r(bytes);
    TFeldSchatten back;
    back.Read(r.get());
    EXPECT_EQ(back.Richtung(), sdTopLeft);
    EXPECT_FLOAT_EQ(back.Breite(), 7.5f);
    EXPECT_EQ(back.SchattenFarbe(), 0x01020304u);
    EXPECT_TRUE(back.HarterSchatten());
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { back.Write(w); }), bytes);
    EXPECT_EQ(r->BytesLeft(), 0);
}

namespace {
// A 40 x 20 rectangle centred in a 100 x 60 transparent picture, painted with the shadow.
QImage PaintAround(const TFeldSchatten& Schatten)
{
    QImage img(100, 60, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        TMyGraphics g(&img, false, true);
        g.TranslateTransform(50, 30);
        TGPGraphicsPath path;
        path.AddRectangle(TGPRectF{-20, -10, 40, 20});
        Schatten.Paint(&g, &path, 0);
    }
    return img;
}
} // namespace

TEST(FeldSchatten, GlowShowsOutsideTheOutlineOnly)
{
    TFeldSchatten glow;
    glow.SetArt(saGluehen);
    glow.SetBreite(6);
    const QImage img = PaintAround(glow);
    EXPECT_GT(qAlpha(img.pixel(50, 18)), 0); // just above the outline
    EXPECT_EQ(qAlpha(img.pixel(50, 30)), 0); // inside
    EXPECT_EQ(qAlpha(img.pixel(2, 2)), 0);   // beyond the glow

    // Too narrow for one ring; and kind none paints nothing at all.
    glow.SetBreite(0.4f);
    EXPECT_EQ(PaintAround(glow), PaintAround(TFeldSchatten()));
    EXPECT_EQ(qAlpha(PaintAround(TFeldSchatten()).pixel(50, 18)), 0);

    // A hard drop shadow lies down and to the right.
    TFeldSchatten drop;
    drop.SetArt(saSchatten);
    drop.SetHarterSchatten(true);
    drop.SetBreite(8);
    const QImage shadow = PaintAround(drop);
    EXPECT_GT(qAlpha(shadow.pixel(73, 44)), 0);
    EXPECT_EQ(qAlpha(shadow.pixel(27, 16)), 0);
}

TEST(FeldSchatten, GlowRingsAndFadingBandOfWidthTwenty)
{
    // A 100 unit square centred in a 200 pixel image, its top edge on the border between rows 50 and 51
    // (pixel centres lie on whole units).
    const auto Paint = [](const TFeldSchatten& Schatten) {
        QImage img(200, 200, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        {
            TMyGraphics g(&img, false, true);
            g.TranslateTransform(100.5f, 100.5f);
            TGPGraphicsPath path;
            path.AddRectangle(TGPRectF{-50, -50, 100, 100});
            Schatten.Paint(&g, &path, 0);
        }
        return img;
    };
    // Default glow: twenty rings of alpha 204 / 20 = 10, the widest reaching 19 units out.
    TFeldSchatten glow;
    glow.SetArt(saGluehen);
    QImage img = Paint(glow);
    EXPECT_NEAR(qAlpha(img.pixel(100, 32)), 10, 1);
    EXPECT_EQ(qAlpha(img.pixel(100, 31)), 0);

    // Default band: a solid core of 4 units, then 16 rings of alpha 255 / 16 = 15.
    TFeldSchatten band;
    band.SetArt(saVerlauf);
    img = Paint(band);
    EXPECT_EQ(qAlpha(img.pixel(100, 48)), 255);
    EXPECT_NEAR(qAlpha(img.pixel(100, 32)), 15, 1);
    EXPECT_EQ(qAlpha(img.pixel(100, 31)), 0);
}

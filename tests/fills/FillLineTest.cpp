/*
 * Checks a line fill, which holds a gradient, a texture and a hatch side by side and paints with
 * the one its fill type selects. The round trip goes through Bytes and ReadBack; the painting
 * tests draw on the white picture of Painted and look at single pixels, where white means that
 * nothing was painted.
 */
#include "fills/FillBasic.h"

#include "drawing/graphics/MyGraphics.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/rtl/Streams.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr ARGB Red = 0xFFFF0000;
constexpr ARGB Blue = 0xFF0000FF;

QByteArray Bytes(const std::function<void(TWriter*)>& fill)
{
    TMemoryStream ms;
    {
        // The writer buffers up to 256 bytes, so it has to end with this block before the stream's
        // bytes are taken.
        TWriter w(&ms, 256);
        fill(&w);
    }
    return ms.ToBytes();
}

// The stream and the reader end with this function, so the fill must take all it needs in its
// constructor.
std::unique_ptr<TFillLine> ReadBack(const QByteArray& bytes)
{
    TBytesStream bs(bytes);
    TReader r(&bs, 256);
    return std::make_unique<TFillLine>(&r);
}

// A 40 x 40 white picture; paint draws on it through the drawing class.
QImage Painted(const std::function<void(TMyGraphics*)>& paint)
{
    QImage img(40, 40, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        TMyGraphics g(&img, false, true);
        paint(&g);
    }
    return img;
}

const TGPRectF Whole{0, 0, 40, 40};

} // namespace

TEST(FillBasic, OldFillCodesMapToFillTypes)
{
    // The old numbering is not that of the fill records, where 1 is a picture, 2 a gradient and 3
    // a texture. An old code therefore has to be mapped, not cast.
    const std::pair<int32_t, TFillType> cases[] = {
        {1, ftBlending}, {2, ftTexture}, {3, ftImage}, {4, ftHatched}, {0, ftNone}, {5, ftNone}, {-1, ftNone},
    };
    for (const auto& [code, type] : cases)
        EXPECT_EQ(OldFillCodeToFillType(code), type) << "code " << code;
}

TEST(FillBasic, LineFillRoundTripsThroughTheValueStream)
{
    TFillLine line(bfVert, Red, Blue, false);
    line.SetFillType(ftHatched);
    line.FillHatch()->HatchInfo() = TGPHatchInfo(HatchStyleCross, Blue, Red);

    const auto back = ReadBack(Bytes([&](TWriter* w) { line.Write(w); }));
    EXPECT_EQ(back->FillType(), ftHatched);
    EXPECT_FALSE(back->DoFill());
    // The gradient is idle here, as the hatch is the current fill, yet its values are stored and
    // come back.
    EXPECT_EQ(back->FillBlending()->BlendInfo().Fill(), bfVert);
    EXPECT_EQ(back->FillBlending()->BlendInfo().Color1(), Red);
    EXPECT_EQ(back->FillBlending()->BlendInfo().Color2(), Blue);
    EXPECT_EQ(back->FillHatch()->HatchInfo().HatchStyle(), HatchStyleCross);
    EXPECT_EQ(back->FillHatch()->HatchInfo().ForeColor(), Blue);
    // Compared as pointers: the record holds the texture's identity, and reading finds the same
    // object again.
    EXPECT_EQ(back->FillTexture()->Texture(), line.FillTexture()->Texture());

    // A copy is a deep one: changing it leaves the source as it was.
    TFillLine copy(&line);
    copy.FillBlending()->BlendInfo().SetColor1(Blue);
    EXPECT_EQ(copy.FillType(), ftHatched);
    EXPECT_EQ(line.FillBlending()->BlendInfo().Color1(), Red);
}

TEST(FillBasic, SolidFillIsASingleColourGradientOnly)
{
    // Solid needs both a gradient as the current fill and a one-colour kind. The hatch with
    // bfColor1 in its idle gradient is not solid.
    const struct {
        TFillType type;
        TBlendFillType kind;
        bool solid;
    } cases[] = {
        {ftBlending, bfColor1, true}, {ftBlending, bfColor2, true}, {ftBlending, bfVert, false},
        {ftHatched, bfColor1, false}, {ftTexture, bfColor2, false},
    };
    for (const auto& c : cases) {
        TFillLine line(c.kind, Red, Blue, true);
        line.SetFillType(c.type);
        EXPECT_EQ(line.SolidFill(), c.solid) << int(c.type) << "/" << int(c.kind);
    }
}

TEST(FillBasic, FillIsClippedToThePathAndTheClipIsRestored)
{
    TFillLine line(bfColor1, Red, Blue, true);
    TGPGraphicsPath square;
    square.AddRectangle(TGPRectF{10, 10, 10, 10});

    // The square reaches from 10 to 20 each way: 15 lies inside, 5 before it and 25 behind it.
    const QImage clipped = Painted([&](TMyGraphics* g) { line.Fill(g, Whole, &square); });
    EXPECT_EQ(clipped.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(clipped.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(clipped.pixel(25, 25), qRgb(255, 255, 255));

    // The same graphics fills everything afterwards: the clip did not outlive the call.
    const QImage after = Painted([&](TMyGraphics* g) {
        line.Fill(g, Whole, &square);
        line.Fill(g, Whole, false);
    });
    // This pixel lies outside the square, so only the second call, made without a path, can have
    // painted it.
    EXPECT_EQ(after.pixel(5, 5), qRgb(255, 0, 0));
}

TEST(FillBasic, LineFillPaintsNothingWhenOffOrWithoutASubFill)
{
    for (const TFillType type : {ftNone, ftImage}) {
        TFillLine line(bfColor1, Red, Blue, true);
        line.SetFillType(type);
        EXPECT_EQ(Painted([&](TMyGraphics* g) { line.Fill(g, Whole, false); }).pixel(20, 20), qRgb(255, 255, 255))
            << int(type);
    }
    TFillLine off(bfColor1, Red, Blue, false);
    EXPECT_EQ(Painted([&](TMyGraphics* g) { off.Fill(g, Whole, false); }).pixel(20, 20), qRgb(255, 255, 255));

    TFillLine hatched(bfColor1, Red, Blue, true);
    hatched.SetFillType(ftHatched);
    // Both colours are black, so the pixel is black whether a hatch line or a gap falls on it.
    hatched.FillHatch()->HatchInfo() = TGPHatchInfo(HatchStyleCross, 0xFF000000, 0xFF000000);
    EXPECT_EQ(Painted([&](TMyGraphics* g) { hatched.Fill(g, Whole, false); }).pixel(20, 20), qRgb(0, 0, 0));
}

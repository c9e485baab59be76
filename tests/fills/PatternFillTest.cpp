/*
 * Checks how TPatternFill hands out its colours, edits and blends its list, stores itself as a
 * record and paints its preview box. Taking a colour or a brush can move a cursor kept inside the
 * fill, so the order of calls matters within a test. Records are compared byte by byte, and
 * previews are painted into a small image whose pixels are then read back.
 */
#include "fills/PatternFills.h"

#include "../common/StreamBytes.h"
#include "foundation/styles/GPTextures.h"
#include "platform/gdiplus/Brush.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// CurrentColor may move the cursor, hence the non-const reference. List reads by index through a
// const fill instead and leaves the drawing order alone.
std::vector<ARGB> Drawn(TPatternFill& Fill, int Count)
{
    std::vector<ARGB> colors;
    for (int i = 0; i < Count; ++i)
        colors.push_back(Fill.CurrentColor());
    return colors;
}

std::vector<ARGB> List(const TPatternFill& Fill)
{
    std::vector<ARGB> colors;
    for (int32_t i = 0; i < Fill.ColorCount(); ++i)
        colors.push_back(Fill.GetFillColors(i));
    return colors;
}

constexpr ARGB ColourA = 0xFF0000AA, ColourB = 0xFF00BB00, ColourC = 0xFFCC0000;

// The constructor with one colour starts a pftMultiColor list of one, while a default fill would
// bring two colours of its own.
std::unique_ptr<TPatternFill> ThreeColors()
{
    auto fill = std::make_unique<TPatternFill>(ColourA);
    fill->AddColor(ColourB);
    fill->AddColor(ColourC);
    return fill;
}

QByteArray Record(const TPatternFill& Fill)
{
    return WrittenBytes([&](TWriter* w) { Fill.Write(w); });
}

} // namespace

TEST(PatternFill, DefaultsAndConstructors)
{
    TPatternFill fill;
    EXPECT_EQ(fill.FillType(), pftBlending);
    EXPECT_EQ(List(fill), (std::vector<ARGB>{0xFFBA55D3, 0xFFFFE4E1}));
    EXPECT_EQ(fill.FillColorsCount(), 2);
    EXPECT_EQ(fill.Texture(), NoTexture);

    TPatternFill solid(0xFF123456);
    EXPECT_EQ(solid.FillType(), pftMultiColor);
    EXPECT_EQ(List(solid), std::vector<ARGB>{0xFF123456});
    EXPECT_EQ(solid.Repeats(), 1);
}

TEST(PatternFill, ColoursInTurnLineByLineAndLineSteps)
{
    const auto three = ThreeColors();
    TPatternFill& fill = *three;
    EXPECT_EQ(Drawn(fill, 5), (std::vector<ARGB>{ColourA, ColourB, ColourC, ColourA, ColourB}));
    EXPECT_EQ(fill.Repeats(), 3);

    // Five draws from three colours leave the cursor at index 2, so without this reset the
    // line-by-line draws would begin with ColourC.
    fill.ResetLineIdx();
    fill.SetLineByLine(true);
    EXPECT_EQ(Drawn(fill, 5), std::vector<ARGB>(5, ColourA));
    fill.NextLineIdx(-1); // below the first wraps to the last
    EXPECT_EQ(fill.ColorIdx(), 2);
    EXPECT_EQ(fill.CurrentColor(), ColourC);
    fill.NextLineIdx(1); // beyond the last wraps to the first
    EXPECT_EQ(fill.ColorIdx(), 0);
    // Only the range is checked, not the colour the jump lands on: 1000 mod 3 is 1, but a restart
    // at 0 would pass as well.
    fill.NextLineIdx(1000); // a jump beyond the list stays inside it
    EXPECT_GE(fill.ColorIdx(), 0);
    EXPECT_LT(fill.ColorIdx(), 3);

    // Resetting clamps where NextLineIdx wraps: 7 becomes the last index 2, and -4 becomes 0.
    fill.ResetColorIdx(7);
    EXPECT_EQ(fill.ColorIdx(), 2);
    fill.ResetColorIdx(-4);
    EXPECT_EQ(fill.ColorIdx(), 0);
}

TEST(PatternFill, EditingTheColourList)
{
    const auto three = ThreeColors();
    TPatternFill& fill = *three;
    // The colour is taken out and put in again at the target, and the others close up. A swap
    // would give C, B, A instead.
    fill.MoveColor(0, 2);
    EXPECT_EQ(List(fill), (std::vector<ARGB>{ColourB, ColourC, ColourA}));
    fill.MoveColor(2, 0);
    EXPECT_EQ(List(fill), (std::vector<ARGB>{ColourA, ColourB, ColourC}));

    // Outside the list, reads give transparent white, while writes and moves change nothing.
    EXPECT_EQ(fill.GetFillColors(3), 0x00FFFFFFu);
    EXPECT_EQ(fill.GetFillColors(-1), 0x00FFFFFFu);
    fill.SetFillColors(3, 0xFF000000);
    fill.MoveColor(0, 9);
    EXPECT_EQ(List(fill), (std::vector<ARGB>{ColourA, ColourB, ColourC}));

    fill.InsertColor(3, 0xFF010101);
    EXPECT_EQ(fill.GetFillColors(3), 0xFF010101u);
    // Two draws take the cursor to index 2, which would still be valid among the three colours
    // left. An index of 0 afterwards shows that deleting restarts the order.
    fill.CurrentColor();
    fill.CurrentColor();
    fill.DeleteColor(3);
    EXPECT_EQ(fill.ColorCount(), 3);
    EXPECT_EQ(fill.ColorIdx(), 0);

    // The brush of a colour follows its colour.
    fill.SetFillColors(1, 0xFF445566);
    // Fetching a brush moves the cursor just as fetching a colour does. This call uses up index 0,
    // so the next one returns the brush of index 1, the colour just changed.
    fill.CurrentBrush();
    ARGB brushColor = 0;
    fill.CurrentBrush()->GetColor(&brushColor);
    EXPECT_EQ(brushColor, 0xFF445566u);
}

TEST(PatternFill, AnEmptyListPaintsNothingInsteadOfFailing)
{
    TPatternFill fill(ColourA);
    // The list may become empty. A draw then gives transparent white, and there is still a brush,
    // so a caller can use it without a null check.
    fill.DeleteColor(0);
    EXPECT_EQ(fill.CurrentColor(), 0x00FFFFFFu);
    ASSERT_NE(fill.CurrentBrush(), nullptr);
    std::vector<ARGB> colors;
    std::vector<float> positions;
    fill.CenterBlend(false, colors, positions);
    EXPECT_TRUE(colors.empty());

    // One colour gives a blend of that colour at both ends, not a division by zero.
    fill.AddColor(ColourB);
    fill.CenterBlend(false, colors, positions);
    EXPECT_EQ(colors, (std::vector<ARGB>{ColourB, ColourB}));
    EXPECT_EQ(positions, (std::vector<float>{0, 1}));
}

TEST(PatternFill, CentreBlendPutsTheFirstColourInTheCentre)
{
    const auto three = ThreeColors();
    TPatternFill& fill = *three;
    std::vector<ARGB> colors;
    std::vector<float> positions;
    // In a GDI+ path gradient position 0 is the rim and 1 the centre, so the list comes out
    // backwards. The positions are i / (n - 1), here 0, 1/2 and 1.
    fill.CenterBlend(false, colors, positions);
    EXPECT_EQ(colors, (std::vector<ARGB>{ColourC, ColourB, ColourA}));
    EXPECT_EQ(positions, (std::vector<float>{0, 0.5f, 1}));
    fill.ResetColorIdx(0);
    fill.CenterBlend(true, colors, positions);
    EXPECT_EQ(colors, (std::vector<ARGB>{ColourA, ColourB, ColourC}));
}

TEST(PatternFill, SolidFillByType)
{
    struct Case {
        TPatternFillType Type;
        bool Solid;
    };
    for (const Case& c :
         {Case{pftNone, false}, Case{pftTexture, true}, Case{pftMultiColor, true}, Case{pftRandomColors, true}}) {
        TPatternFill fill;
        fill.SetFillType(c.Type);
        EXPECT_EQ(fill.IsSolidFill(), c.Solid) << int(c.Type);
    }
    TPatternFill seeThrough(bfHorz, 0x80FFFFFF, 0xFF000000);
    EXPECT_FALSE(seeThrough.IsSolidFill());
}

TEST(PatternFill, RecordRoundTripsAndOlderRecordsLackTheColourBand)
{
    const auto three = ThreeColors();
    TPatternFill& fill = *three;
    fill.SetRandomColors(true);
    fill.SetTilt(true);
    fill.SetColorRange(rcrDark);
    fill.SetGrayAllowed(true);
    fill.HatchInfo().SetHatchStyle(HatchStyleCross);
    const QByteArray bytes = Record(fill);
    TBytesReader r(bytes);
    TPatternFill back(r.get());
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_EQ(Record(back), bytes);
    EXPECT_EQ(back.ColorRange(), rcrDark);

    // Sub-version 28: no band and no grey flag after the flags.
    const QByteArray old = bytes.left(bytes.size() - 3);
    TBytesReader r28(old, 28);
    TPatternFill older(r28.get());
    EXPECT_EQ(r28->BytesLeft(), 0);
    EXPECT_EQ(older.ColorRange(), rcrAll);
    EXPECT_FALSE(older.GrayAllowed());
    EXPECT_EQ(List(older), (std::vector<ARGB>{ColourA, ColourB, ColourC}));

    ExpectEveryTruncationRefused(bytes, CurrentSubVersion, [](TReader* r) { TPatternFill f(r); });
}

TEST(PatternFill, AColourCountBeyondTheRecordIsARefusedRecord)
{
    for (int32_t count : {-1, 1000000000}) {
        // Written by hand in the order the reading constructor expects, with a count that the
        // single colour after it cannot satisfy. If the record layout changes, this has to follow,
        // or the error may come from another field.
        const QByteArray bytes = WrittenBytes([&](TWriter* w) {
            w->WriteInteger(int32_t(pftMultiColor));
            TBlendInfo().Write(w);
            NoTexture->WriteIdent(w);
            TGPHatchInfo().Write(w);
            w->WriteInteger(count);
            w->WriteInteger(int64_t(ColourA));
        });
        TBytesReader r(bytes);
        EXPECT_THROW(TPatternFill f(r.get()), EReadError) << count;
    }
}

namespace {

QImage InfoBox(const TPatternFill& Fill, QSize Size)
{
    QImage img(Size, QImage::Format_ARGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    Fill.DrawInfoBox(p, QRect(QPoint(0, 0), Size));
    return img;
}

// Pixels of the row through the middle in none of the colours Plain: a caption's ink.
int CaptionInk(const QImage& Box, std::initializer_list<QRgb> Plain)
{
    // A pixel must match a plain colour exactly, so the blended edges of smoothed letters count as
    // ink too.
    int ink = 0;
    for (int x = 0; x < Box.width(); ++x)
        ink += std::find(Plain.begin(), Plain.end(), Box.pixel(x, Box.height() / 2)) == Plain.end() ? 1 : 0;
    return ink;
}

} // namespace

TEST(PatternFill, InfoBoxPreviewsEachKind)
{
    // Texts on white: no fill and random colours.
    TPatternFill none;
    none.SetFillType(pftNone);
    TPatternFill random;
    random.SetFillType(pftRandomColors);
    random.SetColorRange(rcrVeryDark);
    for (const TPatternFill* fill : {&none, &random}) {
        const QImage box = InfoBox(*fill, {200, 40});
        EXPECT_EQ(box.pixel(2, 2), qRgb(255, 255, 255));
        EXPECT_GT(CaptionInk(box, {qRgb(255, 255, 255)}), 10) << "a text in the middle";
    }

    // A gradient under the name of its kind.
    const TPatternFill gradient(bfColor1, 0xFF0000FF, 0xFFFF0000);
    const QImage blended = InfoBox(gradient, {200, 40});
    EXPECT_EQ(blended.pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_GT(CaptionInk(blended, {qRgb(0, 0, 255)}), 10);

    // 40 colours in 200 pixels: 20 swatches of 10 pixels, the first 20 colours.
    TPatternFill many(0xFF000000);
    // Red grows by 6 a step up to 39 * 6 = 234, so it stays within its byte and no two swatches
    // look alike.
    for (int i = 1; i < 40; ++i)
        many.AddColor(0xFF000000 | ARGB(i * 6) << 16);
    const QImage swatches = InfoBox(many, {200, 30});
    for (int i = 0; i < 20; ++i) {
        // Samples near both edges of a swatch: number 3 covers 30 to 39 and is read at 31 and 38.
        // With swatches 9 pixels wide, 38 would already show the next colour.
        EXPECT_EQ(swatches.pixel(i * 10 + 1, 15), many.GetFillColors(i)) << "swatch " << i;
        EXPECT_EQ(swatches.pixel(i * 10 + 8, 15), many.GetFillColors(i)) << "swatch " << i;
    }
    // Few colours share the width.
    TPatternFill two(0xFF00FF00);
    two.AddColor(0xFFFF00FF);
    const QImage halves = InfoBox(two, {100, 30});
    EXPECT_EQ(halves.pixel(48, 5), 0xFF00FF00);
    EXPECT_EQ(halves.pixel(52, 5), 0xFFFF00FF);
    EXPECT_EQ(CaptionInk(halves, {0xFF00FF00, 0xFFFF00FF}), 0) << "no caption";
    two.SetRandomColors(true);
    EXPECT_GT(CaptionInk(InfoBox(two, {100, 30}), {0xFF00FF00, 0xFFFF00FF}), 10) << "\"(zufällig)\" over them";

    // A hatch shows both its colours; an empty list and an empty box paint no stray pixels.
    TPatternFill hatch;
    hatch.SetFillType(pftHatched);
    hatch.HatchInfo() = TGPHatchInfo(HatchStyleCross, 0xFFFF0000, 0xFF0000FF);
    const QImage hatched = InfoBox(hatch, {40, 40});
    int red = 0;
    int blue = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            red += hatched.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
            blue += hatched.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
        }
    // The limits are loose and leave the exact drawing of the hatch open: of 1600 pixels, more
    // than half must be blue.
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 800);
    TPatternFill empty(0xFF00FF00);
    empty.DeleteColor(0);
    EXPECT_EQ(InfoBox(empty, {40, 20}).pixel(20, 10), qRgb(255, 255, 255));
    QImage untouched(10, 10, QImage::Format_ARGB32);
    untouched.fill(Qt::black);
    QPainter p(&untouched);
    // The box has a height but no width. The fill still has its random flag set, so a caption
    // would be due as well, yet nothing may reach the image.
    two.DrawInfoBox(p, QRect(5, 5, 0, 4));
    p.end();
    EXPECT_EQ(untouched.pixel(5, 5), qRgb(0, 0, 0));
}

/*
 * Checks a line description in three ways: by stroking it on a white image and reading pixels, by
 * writing and rereading its stream record, and by computing rectangles from its alignment. Bytes
 * turns a series of writer calls into a byte array, which serves for real records as well as for
 * handmade old or broken ones. Stroke draws the same horizontal line each time, so the tests can
 * name fixed pixels on and beside it.
 */
#include "foundation/styles/LineInfo.h"

#include "drawing/graphics/MyGraphics.h"
#include "fills/FillBasic.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray Bytes(const std::function<void(TWriter*)>& Fill)
{
    TMemoryStream ms;
    {
        // The writer has to be gone before ToBytes is called, so that whatever it still buffers
        // has reached the stream.
        TWriter w(&ms, 256);
        Fill(&w);
    }
    return ms.ToBytes();
}

// A horizontal line from (5, 20) to (55, 20) drawn on white.
QImage Stroke(TLineInfo& Line)
{
    QImage img(60, 40, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        // Graphics and path live only in this block, so the drawing has ended before the image is
        // returned.
        TMyGraphics g(&img, false, true);
        TGPGraphicsPath path;
        path.AddLine(5.0f, 20.0f, 55.0f, 20.0f);
        Line.DrawPath(&g, &path);
    }
    return img;
}

} // namespace

TEST(LineInfo, NewLineIsSolidRedOfWidthThreeWithoutGapsOrBands)
{
    TLineInfo line;
    EXPECT_FLOAT_EQ(line.LineWidth(), 3);
    EXPECT_FALSE(line.FillSpaces()->DoFill());
    // One band exists from the start although bands are switched off; the round trip below counts
    // on it.
    ASSERT_EQ(line.MultiLines()->Count(), 1);
    const QImage img = Stroke(line);
    EXPECT_EQ(img.pixel(30, 20), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(30, 19), qRgb(255, 0, 0));
    // The line is 3 wide around y = 20, so row 24 lies outside it and must have stayed white.
    EXPECT_EQ(img.pixel(30, 24), qRgb(255, 255, 255));
}

TEST(LineInfo, BandsDrawOnlyTheirPartOfTheWidth)
{
    TLineInfo line(bfColor1, 0xFFFF0000, 0xFFFFFF00, 20);
    // At width 20 the line covers about y = 10 to 30, and its middle fifth about 18 to 22. Row 20
    // is therefore inside the band, row 12 inside the line only.
    line.SetDoMultiLines(true);
    const QImage img = Stroke(line);
    // The default band is the middle fifth: blue at the centre, red at the edges.
    EXPECT_EQ(img.pixel(30, 20), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(30, 12), qRgb(255, 0, 0));

    // The band starts at 0.9 of the width and is 0.3 wide, which would end at 1.2; the pen must
    // get the end cut to 1.0.
    TMultiLineInfo band(0xFF00FF00, 0.9f, 0.3f);
    float values[2] = {};
    // Asserted, because the array below has room for exactly two values.
    ASSERT_EQ(band.Pen()->GetCompoundArrayCount(), 2);
    band.Pen()->GetCompoundArray(values, 2);
    EXPECT_FLOAT_EQ(values[0], 0.9f);
    EXPECT_FLOAT_EQ(values[1], 1.0f);
}

TEST(LineInfo, RecordRoundTripsAndEmptyBandListStaysEmpty)
{
    // The fields set here are meant to differ from a new line's, so a field that is dropped on
    // writing or reading cannot pass by keeping its default.
    TLineInfo line(bfVert, 0xFF102030, 0x80405060, 7.5f);
    line.SetDashStyle(edsDash32);
    line.SetDashCap(2);
    line.SetLineAlignment(laOuter);
    line.SetDoMultiLines(true);
    line.FillSpaces()->SetDoFill(true);
    line.MultiLines()->Add(new TMultiLineInfo(0x400000FF, 0.1f, 0.2f));
    const QByteArray bytes = Bytes([&](TWriter* w) { line.Write(w); });
    TBytesStream bs(bytes);
    TReader r(&bs, 256);
    TLineInfo back(&r);
    EXPECT_FLOAT_EQ(back.LineWidth(), 7.5f);
    EXPECT_EQ(back.DashStyle(), edsDash32);
    EXPECT_EQ(back.DashCap(), 2);
    EXPECT_EQ(back.LineAlignment(), laOuter);
    EXPECT_TRUE(back.DoMultiLines());
    EXPECT_TRUE(back.FillSpaces()->DoFill());
    EXPECT_EQ(back.FillLine()->FillBlending()->BlendInfo().Fill(), bfVert);
    EXPECT_EQ(back.FillLine()->FillBlending()->BlendInfo().Color2(), 0x80405060u);
    // The default band plus the added one. Reading must replace the band a new object starts with;
    // appending to it would give three.
    ASSERT_EQ(back.MultiLines()->Count(), 2);
    EXPECT_EQ(back.MultiLines()->GetLine(0)->Color(), 0xFF0000FFu);
    EXPECT_EQ(back.MultiLines()->GetLine(1)->Color(), 0x400000FFu);

    // The opaque blue band colour takes the 64-bit tag.
    TMultiLineInfo blue(0xFF0000FF, 0.4f, 0.2f);
    // Byte 0 is the type tag of the first value written, the colour. As an unsigned number
    // 0xFF0000FF exceeds the largest 32-bit signed integer, so it needs 64 bits.
    EXPECT_EQ(uint8_t(Bytes([&](TWriter* w) { blue.Write(w); })[0]), vaInt64);

    // A stored count of 0 must yield no bands at all, not the default band.
    TBytesStream empty(Bytes([](TWriter* w) { w->WriteInteger(0); }));
    TReader er(&empty, 64);
    EXPECT_EQ(TMultiLineInfos(&er).Count(), 0);
}

TEST(LineInfo, BandCountBeyondTheDataIsAReadError)
{
    // The count announces a hundred million bands, but the data ends after a single integer.
    // Reading has to stop with an error there and not go by the count.
    TBytesStream bs(Bytes([](TWriter* w) {
        w->WriteInteger(int32_t(100000000));
        w->WriteInteger(int64_t(0xFF0000FFu));
    }));
    TReader r(&bs, 64);
    EXPECT_THROW(TMultiLineInfos{&r}, EReadError);
}

TEST(LineInfo, OldPictureFillCodeIsOnButDrawsNothing)
{
    TBytesStream bs(Bytes([](TWriter* w) {
        w->WriteInteger(3);        // old fill code: picture
        w->WriteInteger(6);        // width in whole tenths of a millimetre
        w->WriteInteger(0x00FF00); // gradient of versions 3 to 9: two platform colours, then the kind
        w->WriteInteger(0x00FF00);
        w->WriteInteger(0);
        w->WriteString("gibt es nicht");
    }));
    TReader r(&bs, 64);
    // Set before reading, because the layout of the record depends on the version.
    r.SetVersion(9, 9);
    TLineInfo line;
    line.ReadV12(&r);
    // Nothing may be left over, since in a real stream the next record would then be read from the
    // wrong position.
    EXPECT_EQ(r.BytesLeft(), 0);
    EXPECT_FLOAT_EQ(line.LineWidth(), 6);
    EXPECT_EQ(line.FillLine()->FillType(), ftImage);
    // The fill counts as switched on although its picture cannot be found, so the state survives
    // while the stroke below leaves the paper white.
    EXPECT_TRUE(line.FillLine()->DoFill());
    const QImage img = Stroke(line);
    EXPECT_EQ(img.pixel(30, 20), qRgb(255, 255, 255));
}

TEST(LineInfo, FillRectFollowsTheAlignment)
{
    struct Case {
        TLineAlignment Align;
        float Shrink;
    };
    TLineInfo line(bfColor1, 0xFF000000, 0xFF000000, 4);
    const TGPRectF outer{10, 20, 100, 50};
    // With width 4 the fill rectangle moves in by half the width for laCenter, by the full width
    // for laOuter and not at all for laInner. For laCenter the width becomes 100 - 2 * 2 = 96.
    for (const Case& c : {Case{laCenter, 2}, Case{laOuter, 4}, Case{laInner, 0}}) {
        line.SetLineAlignment(c.Align);
        const TGPRectF r = line.GetFillRect(outer);
        EXPECT_FLOAT_EQ(r.X, 10 + c.Shrink) << int(c.Align);
        EXPECT_FLOAT_EQ(r.Y, 20 + c.Shrink) << int(c.Align);
        EXPECT_FLOAT_EQ(r.Width, 100 - 2 * c.Shrink) << int(c.Align);
        EXPECT_FLOAT_EQ(r.Height, 50 - 2 * c.Shrink) << int(c.Align);
    }
    // The loop leaves laInner set, so these values hold for that alignment: the line runs half its
    // width inside the outer edge (10 + 2), and the inner rectangle starts a full width inside (10
    // + 4, height 50 - 2 * 4).
    const TGPRectF lineRect = line.GetLineRect(outer);
    EXPECT_FLOAT_EQ(lineRect.X, 12);
    EXPECT_FLOAT_EQ(lineRect.Width, 96);
    const TGPRectF inner = line.GetInnerRect(outer);
    EXPECT_FLOAT_EQ(inner.X, 14);
    EXPECT_FLOAT_EQ(inner.Height, 42);
}

TEST(LineInfo, GapsAreFilledOnlyForDashedLines)
{
    // Collects the distinct colours along the line's centre. The line runs from 5 to 55; the outer
    // three pixels at each end are left out, so its ends do not add colours of their own.
    auto colours = [](const QImage& Img) {
        QSet<QRgb> seen;
        for (int x = 8; x < 52; ++x)
            seen.insert(Img.pixel(x, 20));
        return seen;
    };
    TLineInfo line(bfColor1, 0xFFFF0000, 0xFFFFFF00, 4);
    line.FillSpaces()->SetDoFill(true);
    // bfColor2 uses the second colour, so the gaps are blue.
    line.FillSpaces()->FillBlending()->BlendInfo() = TBlendInfo(bfColor2, 0xFFFF0000, 0xFF0000FF);
    // The gap fill is switched on, but a solid line has no gaps, so red must be the only colour.
    EXPECT_EQ(colours(Stroke(line)), QSet<QRgb>{qRgb(255, 0, 0)});

    line.SetDashStyle(edsDash22);
    const QSet<QRgb> dashed = colours(Stroke(line));
    EXPECT_TRUE(dashed.contains(qRgb(255, 0, 0)));
    EXPECT_TRUE(dashed.contains(qRgb(0, 0, 255)));
    // No white may remain: the gap fill has to close the gaps completely.
    EXPECT_FALSE(dashed.contains(qRgb(255, 255, 255)));

    // A gradient gap fill goes through the widened outline.
    line.FillSpaces()->FillBlending()->BlendInfo() = TBlendInfo(bfVert, 0xFF00FF00, 0xFF00FF00);
    const QSet<QRgb> gradient = colours(Stroke(line));
    EXPECT_TRUE(gradient.contains(qRgb(0, 255, 0)));
    EXPECT_TRUE(gradient.contains(qRgb(255, 0, 0)));
}

// Widths and positions beyond any label (or not numbers at all) are broken files, refused on reading.
TEST(LineInfo, AbsurdWidthIsAReadError)
{
    TLineInfo good;
    const QByteArray record = Bytes([&](TWriter* w) { good.Write(w); });
    for (double width : {140737488355328.0, -2e6, double(NAN), double(INFINITY)}) {
        QByteArray bytes = Bytes([&](TWriter* w) { w->WriteFloat(width); });
        // The width is the first value of the record. Writing the good width alone gives its
        // encoded length, and cutting that many bytes off leaves the rest of a valid record to
        // follow the bad width.
        bytes += record.mid(Bytes([&](TWriter* w) { w->WriteFloat(double(good.LineWidth())); }).size());
        TBytesStream bs(bytes);
        TReader r(&bs, 64);
        TLineInfo line;
        EXPECT_THROW(line.Read(&r), EReadError) << width;
    }
    // The unchanged record must still be readable, which shows that the width alone caused the
    // errors above.
    TBytesStream bs(record);
    TReader r(&bs, 64);
    TLineInfo line;
    line.Read(&r);
    EXPECT_EQ(line.LineWidth(), good.LineWidth());
}

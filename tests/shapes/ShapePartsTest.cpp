/*
 * Checks the parts an outline is made of, each built here without an owner, converted from another
 * part or read from bytes. What a part produces, be it builder text, a drawn path or a stored
 * record, is turned into string lists, points or byte arrays and compared with values worked out
 * by hand. The tests share no state, but within a test the edits act on one part in sequence, so a
 * moved line changes what later checks see.
 */
#include "shapes/CurvePart.h"
#include "shapes/ShapeParts.h"

#include "common/StreamBytes.h"
#include "shapes/ShapeExpect.h"
#include "platform/rtl/Lists.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Encodes through the writer's own WriteFloat, so the expected records below fix the order of the
// fields and not the float encoding.
QByteArray Extended(double V)
{
    return WrittenBytes([&](TWriter* w) { w->WriteFloat(V); });
}

QStringList ProgText(const TGPPolyBasisPart& Part)
{
    TStringList text;
    Part.GetProgText(&text, QStringLiteral("Self"));
    QStringList lines;
    for (int i = 0; i < text.Count(); ++i)
        lines << text.Get(i);
    return lines;
}

TEST(ShapeParts, BuilderTextUsesPointDecimalsWhateverTheLocale)
{
    const TGPPolyLinePart line({0, 0}, {1, 0.5f}, nullptr);
    EXPECT_EQ(ProgText(line), QStringList{QStringLiteral(
                                  "    Add(TGPPolyLinePart.Create(GpPt(0.000,0.000),GpPt(1.000,0.500),Self));")});
    const TGPPolyBezier4Part bez({0, 0}, {0.25f, 0}, {0.75f, 1}, {1, 1}, nullptr);
    EXPECT_EQ(ProgText(bez), QStringList{QStringLiteral("    Add(TGPPolyBezier4Part.Create(GpPt(0.000,0.000),"
                                                        "GpPt(0.250,0.000),GpPt(0.750,1.000),GpPt(1.000,1.000),Self));")});
    EXPECT_TRUE(ProgText(TGPPolyCurvePart({0, 0}, {1, 1}, nullptr)).isEmpty());
}

TEST(ShapeParts, ThreePointBezierDrawsAsCubicWithDoubledControlPoint)
{
    // Without a control point the constructor takes the chord's midpoint: (0 + 1) / 2 = 0.5.
    const TGPPolyBezier3Part straight({0, 0}, {1, 0}, nullptr);
    ExpectPoint(straight.SP(), 0.5f, 0);
    // The arc's middle lies at 3/4 of the way from the chord midpoint to SP.
    const TGPPolyBezier3Part arc({0, 0}, {0.5f, 1}, {1, 0}, nullptr);
    // Flatten changes the path it is called on, so it works on a copy. Both inner cubic points lie
    // at y = 1, which gives 3/8 + 3/8 = 0.75 in the middle; a true quadratic would reach 0.5.
    TGPGraphicsPath flat(*arc.Path());
    flat.Flatten(nullptr, 0.001f);
    float maxY = 0;
    for (const TGPPointF& p : flat.Points())
        maxY = std::max(maxY, p.Y);
    EXPECT_NEAR(maxY, 0.75f, 1e-3f);
}

TEST(ShapeParts, RotateAndMirrorMoveEveryPoint)
{
    TGPPolyLinePart line({0, 0}, {1, 0}, nullptr);
    // About (0.5, 0.5) the offset (-0.5, -0.5) of the start turns into (0.5, -0.5), which is the
    // point (1, 0).
    line.Rotate(90, 0.5f, 0.5f);
    ExpectPoint(line.Ps(), 1, 0);
    ExpectPoint(line.Pe(), 1, 1);

    TGPPolyBezier4Part bez({0.2f, 0.1f}, {0.3f, 0.2f}, {0.4f, 0.3f}, {0.6f, 0.4f}, nullptr);
    // Mirrored within x = 0 to 1, an x becomes 1 - x and y stays. The points keep their roles, so
    // Ps is still the start.
    bez.SpiegelnHorz(TGPRectF{0, 0, 1, 1});
    ExpectPoint(bez.Ps(), 0.8f, 0.1f);
    ExpectPoint(bez.SP1(), 0.7f, 0.2f);
    ExpectPoint(bez.SP2(), 0.6f, 0.3f);
    ExpectPoint(bez.Pe(), 0.4f, 0.4f);

    // Bounds without an extent leave the part as it is instead of dividing by zero.
    bez.SpiegelnVert(TGPRectF{0, 0, 1, 0});
    ExpectPoint(bez.Ps(), 0.8f, 0.1f);
}

TEST(ShapeParts, CentreRaysNeverProduceNaN)
{
    // Ps lies on the centre (0.5, 0.5), so its ray has no direction and the point stays. Pe is 0.5
    // away and goes to 0.5 + 0.6 * 0.5 = 0.8.
    TGPPolyLinePart line({0.5f, 0.5f}, {1, 0.5f}, nullptr);
    line.ChangePS(0.6f);
    line.ChangePE(0.6f);
    ExpectPoint(line.Ps(), 0.5f, 0.5f);
    ExpectPoint(line.Pe(), 0.8f, 0.5f);
}

TEST(ShapeParts, ControlPointHitsAndMoves)
{
    TGPPolyBezier4Part bez({0, 0}, {10, 0}, {12, 0}, {30, 0}, nullptr);
    EXPECT_EQ(bez.HitCtrlPtIndex(11, 1), 1) << "SP1 wins when both lie within 4 units";
    EXPECT_EQ(bez.HitCtrlPtIndex(16, 0), 2);
    EXPECT_EQ(bez.HitCtrlPtIndex(20, 0), -1);
    // Control points have the indexes 1 and 2; a move of index 3 changes nothing.
    bez.MoveCtrlPointTo(3, {99, 99});
    ExpectPoint(bez.SP1(), 10, 0);
    ExpectPoint(bez.SP2(), 12, 0);

    const TGPPolyLinePart line({0, 0}, {100, 0}, nullptr);
    EXPECT_TRUE(line.IsHit(50, 2.4f));
    EXPECT_FALSE(line.IsHit(50, 4));
    EXPECT_TRUE(line.PsOrPeIsHit(103, -3));
    EXPECT_FALSE(line.PsIsHit(103, 0));
}

TEST(ShapeParts, ConversionsKeepTheDrawnSegment)
{
    const TGPPolyLinePart line({0, 0}, {3, 6}, nullptr);
    const TGPPolyBezier4Part fromLine(&line);
    // Control points at one and two thirds of the chord draw the same straight line: (3, 6) / 3 =
    // (1, 2).
    ExpectPoint(fromLine.SP1(), 1, 2);
    ExpectPoint(fromLine.SP2(), 2, 4);
    const TGPPolyBezier3Part b3({0, 0}, {1, 2}, {2, 0}, nullptr);
    const TGPPolyBezier4Part fromB3(&b3);
    ExpectPoint(fromB3.SP1(), 1, 2);
    ExpectPoint(fromB3.SP2(), 1, 2);
    // The way back takes SP1 as the one control point, so SP2 at (2, 4) is lost.
    const TGPPolyBezier3Part fromB4(&fromLine);
    ExpectPoint(fromB4.SP(), 1, 2);

    const TGPPolyLinePart ten({0, 0}, {10, 0}, nullptr);
    const TGPPolyCurvePart curve(&ten);
    ASSERT_EQ(curve.CtrlPoints().size(), 2u);
    ExpectPoint(curve.CtrlPoints()[1], 10, 0);
    // A Bézier becomes the points of its segment flattened with flatness 2.
    const TGPPolyBezier3Part bigArc({0, 0}, {100, 200}, {200, 0}, nullptr);
    const TGPPolyCurvePart fromArc(&bigArc);
    EXPECT_GT(fromArc.CtrlPoints().size(), 4u);
    ExpectPoint(fromArc.CtrlPoints().front(), 0, 0);
    ExpectPoint(fromArc.CtrlPoints().back(), 200, 0);
}

TEST(ShapeParts, CurvePointsAndSegments)
{
    TGPPolyCurvePart curve(TPointFDynArray{{0, 0}, {100, 0}, {200, 0}, {300, 0}}, nullptr);
    EXPECT_EQ(curve.HitCurvePartIndex(250, 1), 2);
    EXPECT_EQ(curve.HitCurvePartIndex(250, 40), -1);
    EXPECT_EQ(curve.HitCtrlPtIndex(101, 3), 1);
    EXPECT_EQ(curve.HitCtrlPtIndex(0, 0), -1) << "end points are no inner handles";

    TGPPolyCurvePart two({0, 0}, {10, 10}, nullptr);
    EXPECT_EQ(two.HitCtrlPtIndex(0, 0), -1);
    two.AddPoint(5, 0, 1);
    ASSERT_EQ(two.CtrlPoints().size(), 3u);
    ExpectPoint(two.CtrlPoints()[1], 5, 0);
    ExpectPoint(two.Ps(), 0, 0);
    ExpectPoint(two.Pe(), 10, 10);

    two.MoveCtrlPointTo(0, {1, 1});
    ExpectPoint(two.CtrlPoints()[0], 1, 1);
    ExpectPoint(two.Ps(), 0, 0); // a control point move leaves Ps
    // MoveSPointTo keeps Ps and the first list point together, where MoveCtrlPointTo changes the
    // list alone.
    two.MoveSPointTo({2, 2});
    ExpectPoint(two.CtrlPoints()[0], 2, 2);
    ExpectPoint(two.Ps(), 2, 2);

    // Indexes outside the list and deleting below two points change nothing.
    two.AddPoint(7, 7, 9);
    two.MoveCtrlPointTo(-1, {9, 9});
    two.DelPoint(3);
    EXPECT_EQ(two.CtrlPoints().size(), 3u);
    two.DelPoint(1);
    // Two points are left by now and that is the least, so this call does nothing.
    two.DelPoint(0);
    EXPECT_EQ(two.CtrlPoints().size(), 2u);
}

TEST(ShapeParts, RecordsAreTypeCodeThenFloats)
{
    const TGPPolyLinePart line({0, 0.25f}, {1, 0.5f}, nullptr);
    const QByteArray lineBytes = WrittenBytes([&](TWriter* w) { line.Write(w); });
    EXPECT_EQ(lineBytes, QByteArray::fromHex("0200") + Extended(0) + Extended(0.25) + Extended(1) + Extended(0.5));

    const TGPPolyCurvePart curve(TPointFDynArray{{0, 0}, {0.5f, 1}, {1, 0}}, nullptr);
    const QByteArray curveBytes = WrittenBytes([&](TWriter* w) { curve.Write(w); });
    // 0203 stands here twice: first as the type code, then, after Ps and Pe, as the count of the
    // three points.
    EXPECT_EQ(curveBytes, QByteArray::fromHex("0203") + Extended(0) + Extended(0) + Extended(1) + Extended(0) +
                              QByteArray::fromHex("0203") + Extended(0) + Extended(0) + Extended(0.5) + Extended(1) +
                              Extended(1) + Extended(0));

    TBytesReader r(curveBytes);
    // The type code is read by the caller; the reading constructor starts at Ps.
    ASSERT_EQ(r->ReadInteger(), int32_t(pptCurve));
    const TGPPolyCurvePart back(r.get(), nullptr);
    EXPECT_EQ(back.CtrlPoints(), curve.CtrlPoints());
    EXPECT_EQ(back.Ps(), curve.Ps());
    EXPECT_EQ(back.Pe(), curve.Pe());
}

TEST(ShapeParts, BrokenCurveRecordsAreReadErrors)
{
    // Gives a record without its type code. Count and Pairs are separate so that the stored count
    // can disagree with the points that follow.
    const auto curveRecord = [](int32_t Count, int32_t Pairs) {
        return WrittenBytes([&](TWriter* w) {
            for (int i = 0; i < 4; ++i)
                w->WriteFloat(0.5);
            w->WriteInteger(Count);
            for (int i = 0; i < 2 * Pairs; ++i)
                w->WriteFloat(0.25);
        });
    };
    struct Case {
        const char* Name;
        QByteArray Bytes;
    };
    const std::vector<Case> cases = {
        {"one point", curveRecord(1, 1)},
        {"no point", curveRecord(0, 0)},
        {"negative count", curveRecord(-5, 0)},
        {"count far beyond the stream", curveRecord(int32_t(0x7FFFFFFF), 2)},
        {"a coordinate beyond any box", curveRecord(2, 1) + Extended(1e300) + Extended(0)},
    };
    for (const Case& c : cases) {
        TBytesReader r(c.Bytes);
        EXPECT_THROW(TGPPolyCurvePart(r.get(), nullptr), EReadError) << c.Name;
    }
}

} // namespace

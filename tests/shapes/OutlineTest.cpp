/*
 * Checks outlines as closed chains of line, Bezier and curve parts, mostly in a unit square
 * centred on (0.5, 0.5). A test builds an outline through a constructor, a generator or added
 * parts, changes a value such as the corner size or star depth, and compares the resulting points
 * with figures worked out by hand. Further tests write outlines to bytes and read them back, feed
 * in damaged records that must raise the read error, and drag sizing handles, where a start call
 * has to precede the calculation. The tests share helpers but no state.
 */
#include "shapes/CurvePart.h"
#include "shapes/ExtPolygon.h"
#include "shapes/ShapePoints.h"

#include "common/StreamBytes.h"
#include "shapes/ShapeExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Distance from the centre of the unit square, so a point on the inscribed circle gives 0.5.
float Radius(const TGPPointF& P) { return float(std::hypot(P.X - 0.5, P.Y - 0.5)); }

// Every part ends where the next starts, the last where the first starts.
void ExpectClosedChain(const TGPExtPolygon& O)
{
    // The modulo pairs the last part with part 0. An outline without parts passes unnoticed, which
    // is why callers check the part count as well.
    for (int32_t i = 0; i < O.PartCount(); ++i)
        ExpectPoint(O.Part(i)->Pe(), O.Part((i + 1) % O.PartCount())->Ps().X,
                    O.Part((i + 1) % O.PartCount())->Ps().Y, 1e-4f);
}

TEST(Outline, RoundedRectangleFollowsItsValues)
{
    // Identifier 2 re-shapes into the rounded rectangle whatever its builder made.
    TGPExtPolygon o(nullptr, esfRoundRect, 0.2f, 0.2f, 0.2f, 0.2f);
    // A value of 20 gives a corner radius of 0.1, so the top side runs from x = 0.1 to 0.9.
    o.SetAlterValues(20);
    ASSERT_EQ(o.PartCount(), 8);
    ExpectClosedChain(o);
    ASSERT_EQ(o.Part(0)->PartType(), pptLine);
    ExpectPoint(o.Part(0)->Ps(), 0.1f, 0);
    ExpectPoint(o.Part(0)->Pe(), 0.9f, 0);
    ASSERT_EQ(o.Part(1)->PartType(), pptBezier4);
    // The cast is unchecked; the assertion on the part type just before it is what makes it valid.
    const auto* arc = static_cast<const TGPPolyBezier4Part*>(o.Part(1));
    ExpectPoint(arc->Ps(), 0.9f, 0);
    // A quarter circle needs its control points about 0.5523 of the radius from its ends: 0.9 +
    // 0.1 * 0.5523 = 0.9552, and likewise 0.1 - 0.0552 = 0.0448 for the second one.
    ExpectPoint(arc->SP1(), 0.9552284f, 0);
    ExpectPoint(arc->SP2(), 1, 0.0447716f);
    ExpectPoint(arc->Pe(), 1, 0.1f);
    // The text area touches the corner arcs at 45 degrees: 0.1 * (1 - 0.7071) = 0.0293 inset on
    // each side, leaving 1 - 2 * 0.0293 = 0.9414.
    ExpectRect(o.InnerRect(), 0.0292893f, 0.0292893f, 0.9414214f, 0.9414214f);

    o.SetAlterValues(0);
    EXPECT_EQ(o.PartCount(), 8) << "zero radii keep eight parts";

    struct Case {
        int32_t Form;
        int32_t Parts;
    };
    for (const Case c : {Case{esfRoundRect1, 6}, Case{esfRoundRect2, 6}, Case{esfInvRoundRect, 8}}) {
        TGPExtPolygon other(nullptr, c.Form, 0.2f, 0.2f, 0.2f, 0.2f);
        other.SetAlterValues(30);
        EXPECT_EQ(other.PartCount(), c.Parts) << c.Form;
        ExpectClosedChain(other);
    }
}

TEST(Outline, GeneratorsOfPolygonsStarsGearsAndSawBlades)
{
    TGPExtPolygon star(nullptr);
    star.SetDellung(0.7f);
    star.MakeStar(5, 0);
    ASSERT_EQ(star.PartCount(), 10);
    ExpectPoint(star.Part(0)->Ps(), 0.5f, 0);
    EXPECT_NEAR(Radius(star.Part(0)->Pe()), 0.25f, 1e-5f);
    // This is the square inscribed in the inner circle of radius 0.25: half its side is 0.25 *
    // 0.7071 = 0.1768, so it starts at 0.5 - 0.1768 = 0.3232 and is 0.3536 wide.
    ExpectRect(star.InnerRect(), 0.3232f, 0.3232f, 0.3536f, 0.3536f);
    ExpectClosedChain(star);

    TGPExtPolygon square(nullptr);
    square.MakeRegularPolygon(4, 0);
    ASSERT_EQ(square.PartCount(), 4);
    const TGPPointF expected[] = {{0.5f, 1}, {0, 0.5f}, {0.5f, 0}, {1, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(square.Part(i)->PartType(), pptBezier3);
        ExpectPoint(square.Part(i)->Ps(), expected[i].X, expected[i].Y);
        // A quadratic Bezier whose control point is the midpoint of its ends is a straight line,
        // so the sides start out flat yet can be bulged later by moving that one point.
        ExpectPoint(static_cast<const TGPPolyBezier3Part*>(square.Part(i))->SP(), MidPointF(square.Part(i)->Ps(), square.Part(i)->Pe()).X,
                    MidPointF(square.Part(i)->Ps(), square.Part(i)->Pe()).Y);
    }
    ExpectPoint(square.Part(3)->Pe(), 0.5f, 1);

    TGPExtPolygon gear(nullptr);
    gear.SetDellung(0.7f);
    gear.MakeGear(8, 0);
    // Each tooth takes four parts, 8 * 4 = 32 here and 10 * 4 = 40 for the saw blade.
    EXPECT_EQ(gear.PartCount(), 32);
    ExpectClosedChain(gear);
    TGPExtPolygon saw(nullptr);
    saw.SetDellung(0.7f);
    saw.MakeSawBlade(10, 0);
    EXPECT_EQ(saw.PartCount(), 40);
    ExpectClosedChain(saw);
}

TEST(Outline, StarDepthAndPolygonBulge)
{
    TGPExtPolygon star(nullptr, esfStern05, 0.2f, 0.2f, 0.2f, 0.2f);
    // The parts made by the constructor are dropped and built again with known arguments, so the
    // radii below have a definite starting point.
    star.ClearParts();
    star.SetDellung(0.7f);
    star.MakeStar(5, 0);
    star.SetValue1(50);
    // Even parts run from a tip to an inner vertex and odd parts back out to a tip. The inner
    // radius is 0.5 * (1 - value / 100), so 50 gives 0.25. The shared vertex is stored in two
    // parts, and both copies have to move.
    EXPECT_NEAR(Radius(star.Part(0)->Pe()), 0.25f, 1e-5f);
    EXPECT_NEAR(Radius(star.Part(1)->Ps()), 0.25f, 1e-5f);
    EXPECT_NEAR(Radius(star.Part(1)->Pe()), 0.5f, 1e-5f) << "tips stay";

    // A depth of 100 % puts the inner vertices on the centre; the next depth must still find their
    // directions (they used to become NaN and be stored so).
    star.SetValue1(100);
    ExpectPoint(star.Part(0)->Pe(), 0.5f, 0.5f);
    star.SetValue1(0);
    // Stepping by two visits the parts that end on an inner vertex; at depth 0 these lie on the
    // outer circle of radius 0.5.
    for (int32_t i = 0; i < star.PartCount(); i += 2) {
        ASSERT_FALSE(std::isnan(star.Part(i)->Pe().X));
        EXPECT_NEAR(Radius(star.Part(i)->Pe()), 0.5f, 1e-5f);
    }
    // Back on the outer circle, in the direction half-way between the first two tips.
    ExpectPoint(star.Part(0)->Pe(), float(0.5 + 0.5 * std::cos(-54 * M_PI / 180)),
                float(0.5 + 0.5 * std::sin(-54 * M_PI / 180)));

    TGPExtPolygon hexagon(nullptr, esfSechseckH, 0.2f, 0.2f, 0.2f, 0.2f);
    hexagon.ClearParts();
    hexagon.MakeRegularPolygon(6, 0);
    hexagon.AddLine({0, 0}, {0, 0}); // a side the user turned into a line has no room for a bulge
    hexagon.SetValue1(20);
    // Stops before the seventh part, which is a line and must not be cast to a Bezier part. A
    // value of 20 draws each control point towards the centre to 0.8 of the side midpoint's
    // distance.
    for (int32_t i = 0; i < 6; ++i) {
        const TGPPointF mid = MidPointF(hexagon.Part(i)->Ps(), hexagon.Part(i)->Pe());
        ExpectPoint(static_cast<const TGPPolyBezier3Part*>(hexagon.Part(i))->SP(), 0.5f + (mid.X - 0.5f) * 0.8f,
                    0.5f + (mid.Y - 0.5f) * 0.8f);
    }
}

TEST(Outline, AddLinesClosesOnlyOpenChainsOfThree)
{
    // The last point repeats the first, so the chain is closed already and a further closing line
    // would have no length.
    const TGPPointF closed[] = {{0, 0}, {1, 0}, {0, 0}};
    TGPExtPolygon a(nullptr);
    a.AddLines(closed, 3, true);
    EXPECT_EQ(a.PartCount(), 2);
    const TGPPointF two[] = {{0, 0}, {1, 0}};
    TGPExtPolygon b(nullptr);
    b.AddLines(two, 2, true);
    EXPECT_EQ(b.PartCount(), 1);
    const TGPPointF three[] = {{0, 0}, {1, 0}, {1, 1}};
    TGPExtPolygon c(nullptr);
    c.AddLines(three, 3, true);
    EXPECT_EQ(c.PartCount(), 3);
}

TEST(Outline, TextAreaFromEdges)
{
    // With no edges assigned, the text area falls back to the whole unit square.
    TGPExtPolygon none(nullptr);
    none.CalcInnerRectFromEdges();
    ExpectRect(none.InnerRect(), 0, 0, 1, 1);

    // A flag: straight sides, top and bottom edges as arcs dipping to 0.1 and rising to 0.9.
    TGPExtPolygon flag(nullptr);
    // At its middle the arc reaches y = 0.5 * 0.2 = 0.1, half the height of its control point.
    flag.AddPart(std::make_unique<TGPPolyBezier3Part>(TGPPointF{0, 0}, TGPPointF{0.5f, 0.2f}, TGPPointF{1, 0}, nullptr));
    flag.AddLine({1, 0}, {1, 1});
    flag.AddPart(std::make_unique<TGPPolyBezier3Part>(TGPPointF{1, 1}, TGPPointF{0.5f, 0.8f}, TGPPointF{0, 1}, nullptr));
    flag.AddLine({0, 1}, {0, 0});
    // The edge lists hold part indices, so they are set after the parts they refer to have been
    // added.
    flag.SetTLParts({0});
    flag.SetRLParts({1});
    flag.SetBLParts({2});
    flag.SetLLParts({3});
    flag.CalcInnerRectFromEdges();
    // The area spans y = 0.15 to 0.85, which keeps it clear of both arcs.
    ExpectRect(flag.InnerRect(), 0, 0.15f, 1, 0.7f, 2e-3f);
}

TEST(Outline, RecordRoundTripAndCopyIndependence)
{
    TGPExtPolygon o(nullptr);
    o.AddLine({0, 0}, {1, 0});
    o.AddPart(std::make_unique<TGPPolyBezier3Part>(TGPPointF{1, 0}, TGPPointF{1.2f, 0.5f}, TGPPointF{1, 1}, nullptr));
    o.AddPart(std::make_unique<TGPPolyBezier4Part>(TGPPointF{1, 1}, TGPPointF{0.7f, 1.1f}, TGPPointF{0.3f, 1.1f},
                                                   TGPPointF{0, 1}, nullptr));
    o.AddPart(std::make_unique<TGPPolyCurvePart>(TPointFDynArray{{0, 1}, {-0.1f, 0.5f}, {0, 0}}, nullptr));
    o.SetDellung(0.4f);
    o.SetInnerRect(TGPRectF{0.1f, 0.2f, 0.3f, 0.4f});
    o.SetDeformKind(edkBoth);
    o.SetTLParts({0});
    o.SetRLParts({1});
    o.SetBLParts({2});
    o.SetLLParts({3});
    o.RebuildPath();
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { o.Write(w); });

    TBytesReader r(bytes);
    const TGPExtPolygon back(nullptr, r.get());
    // The reader must consume exactly what was written, or whatever follows an outline in a stream
    // would be read from the wrong place.
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { back.Write(w); }), bytes);
    EXPECT_EQ(back.ClipForm(), 0);
    EXPECT_EQ(back.Value1(), 0.0f);
    EXPECT_EQ(back.DeformKind(), edkBoth);
    EXPECT_EQ(back.LLParts(), TIntegerDynArray{3});

    TGPExtPolygon copy(nullptr, o);
    // Moving a point in the copy shows that the parts are duplicated, not shared.
    copy.Part(0)->MoveSPointTo({0.5f, 0.5f});
    ExpectPoint(o.Part(0)->Ps(), 0, 0);
    EXPECT_EQ(copy.Part(3)->Parent(), &copy);
}

// The count is passed separately from the parts so that a record can claim more parts than it
// holds.
QByteArray OutlineRecord(const std::function<void(TWriter*)>& Edges, int32_t PartCount,
                         const std::function<void(TWriter*)>& Parts)
{
    return WrittenBytes([&](TWriter* w) {
        for (int i = 0; i < 5; ++i)
            w->WriteFloat(0);
        w->WriteInteger(int32_t(edkHorz));
        Edges(w);
        w->WriteInteger(PartCount);
        Parts(w);
    });
}

void EmptyEdges(TWriter* w)
{
    // Four edge lists, each written as a count followed by its indices; a zero count ends a list
    // at once.
    for (int i = 0; i < 4; ++i)
        w->WriteInteger(0);
}

void LinePart(TWriter* w, int32_t Kind = pptLine)
{
    // The kind is followed by the start and end points. Other kinds append their own data after
    // these four floats, so callers reuse this as a common head.
    w->WriteInteger(Kind);
    for (int i = 0; i < 4; ++i)
        w->WriteFloat(0.5);
}

TEST(Outline, HostileRecordsGiveTheReadError)
{
    struct Case {
        const char* Name;
        QByteArray Bytes;
    };
    const std::vector<Case> cases = {
        {"part kind 9", OutlineRecord(EmptyEdges, 2, [](TWriter* w) {
             LinePart(w, 9);
             LinePart(w);
         })},
        {"part count 2^31 - 1", OutlineRecord(EmptyEdges, 0x7FFFFFFF, [](TWriter* w) { LinePart(w); })},
        {"part count 2^31", WrittenBytes([](TWriter* w) {
             for (int i = 0; i < 5; ++i)
                 w->WriteFloat(0);
             w->WriteInteger(int32_t(edkNone));
             EmptyEdges(w);
             // Written by hand because the helper's 32-bit count cannot hold this value.
             w->WriteInteger(int64_t(1) << 31);
         })},
        {"negative part count", OutlineRecord(EmptyEdges, -1, [](TWriter*) {})},
        {"edge index 500", OutlineRecord([](TWriter* w) {
             w->WriteInteger(1);
             // The record has a single part, so index 500 points far outside the outline.
             w->WriteInteger(500);
             for (int i = 0; i < 3; ++i)
                 w->WriteInteger(0);
         }, 1, [](TWriter* w) { LinePart(w); })},
        {"edge count 2^31 - 1", OutlineRecord([](TWriter* w) { w->WriteInteger(0x7FFFFFFF); }, 0, [](TWriter*) {})},
        {"one-point curve", OutlineRecord(EmptyEdges, 1, [](TWriter* w) {
             LinePart(w, pptCurve);
             w->WriteInteger(1);
             w->WriteFloat(0.5);
             w->WriteFloat(0.5);
         })},
        {"deform kind 7", WrittenBytes([](TWriter* w) {
             for (int i = 0; i < 5; ++i)
                 w->WriteFloat(0);
             w->WriteInteger(7);
         })},
    };
    for (const Case& c : cases) {
        TBytesReader r(c.Bytes);
        // Nothing but the read error is caught, so a failed huge allocation, for example, would
        // escape the loop and fail the test.
        try {
            TGPExtPolygon o(nullptr, r.get());
            ADD_FAILURE() << c.Name << " was accepted";
        } catch (const EReadError& e) {
            // The stream's read error, or its error for a value of the wrong kind (a 64-bit count).
            EXPECT_TRUE(e.Message() == QStringLiteral("Stream-Lesefehler") ||
                        e.Message() == QStringLiteral("Ungültiger Eigenschaftswert"))
                << c.Name << ": " << e.Message().toStdString();
        }
    }

    // A complete record with two part layouts, so that a cut at any place loses something the
    // reader needs.
    const QByteArray good = OutlineRecord(EmptyEdges, 2, [](TWriter* w) {
        LinePart(w);
        LinePart(w, pptBezier3);
        w->WriteFloat(0.5);
        w->WriteFloat(0.5);
    });
    ExpectEveryTruncationRefused(good, CurrentSubVersion, [](TReader* r) { TGPExtPolygon o(nullptr, r); });
}

TEST(Outline, AnchorSizingKeepsTheOppositeCorner)
{
    TGPExtPolygon o(nullptr, TGPRectF{10, 20, 100, 50});
    ExpectRect(o.Bounds(), 10, 20, 100, 50, 1e-3f);
    float mx, my, sx, sy;
    o.CalcAnchorSizing(6, 0, 0, mx, my, sx, sy);
    EXPECT_EQ(sx, 1.0f) << "no sizing runs";

    // Handle 6 is the bottom right corner, 10 + 100 and 20 + 50. The drag asks for 200 / 100 = 2
    // across and 75 / 50 = 1.5 down; the smaller factor is used for both, keeping the proportions.
    o.StartMoveOrSize(6, 110, 70);
    o.CalcAnchorSizing(6, 210, 95, mx, my, sx, sy);
    EXPECT_NEAR(sx, 1.5f, 1e-4f);
    EXPECT_NEAR(sy, 1.5f, 1e-4f);
    EXPECT_EQ(mx, 0.0f);

    // Handle 1 is the top left corner. The factors are 50 / 100 = 0.5 and 40 / 50 = 0.8, so 0.5
    // applies. The outline shrinks to 50 by 25 and must move by (50, 25) for its bottom right
    // corner to stay at (110, 70).
    o.StartMoveOrSize(1, 10, 20);
    o.CalcAnchorSizing(1, 60, 30, mx, my, sx, sy);
    EXPECT_NEAR(sx, 0.5f, 1e-4f);
    EXPECT_NEAR(mx, 50, 1e-3f);
    EXPECT_NEAR(my, 25, 1e-3f);

    // An outline without height (an outline of no area has empty bounds) never divides by zero.
    TGPExtPolygon flat(nullptr, TGPRectF{0, 0, 100, 0});
    flat.StartMoveOrSize(6, 100, 0);
    flat.CalcAnchorSizing(6, 150, 30, mx, my, sx, sy);
    EXPECT_TRUE(std::isfinite(sx) && std::isfinite(sy) && std::isfinite(mx) && std::isfinite(my));

    o.PlaceAnchors(2);
    EXPECT_FLOAT_EQ(o.Anchor(0).Width, 3.5f);
}

TEST(Outline, SteppedLinesSampleWholeUnits)
{
    struct Case {
        const char* Name;
        TGPPointF From, To;
        std::vector<TGPPointF> Points;
    };
    // Steps are one unit in x, or in y when the line is vertical. The steep line therefore gets
    // four points rather than seven, and an end at 2.5 is not reached: sampling stops at 2.
    const std::vector<Case> cases = {
        {"steep", {0, 0}, {3, 6}, {{0, 0}, {1, 2}, {2, 4}, {3, 6}}},
        {"half step short", {0, 0}, {2.5f, 0}, {{0, 0}, {1, 0}, {2, 0}}},
        {"backwards", {3, 1}, {1, 1}, {{3, 1}, {2, 1}, {1, 1}}},
        {"vertical", {5, 0}, {5, 2}, {{5, 0}, {5, 1}, {5, 2}}},
    };
    for (const Case& c : cases) {
        TGPGraphicsPath path;
        AddSteppedLine(&path, c.From.X, c.From.Y, c.To.X, c.To.Y);
        // Exact comparison works because the expected coordinates are small whole numbers, which a
        // float holds without rounding.
        EXPECT_EQ(path.Points(), c.Points) << c.Name;
    }
    // An end that is not a number gives at most its start, never a step count taken from NaN.
    TGPGraphicsPath path;
    AddSteppedLine(&path, 0, 0, std::numeric_limits<float>::quiet_NaN(), 1);
    EXPECT_LE(path.Points().size(), 1u);
}

} // namespace

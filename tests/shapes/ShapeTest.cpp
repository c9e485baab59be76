/*
 * Checks whole shapes: how they are built from catalogue identifiers, paths or single parts, how
 * values and the text rectangle change them, and what comes out as record, path or bitmap. Most
 * tests build a TGPExtPolygons, change it directly or through its PolygonInfos, and look at the
 * outlines it holds; the record tests write it to bytes and build a second shape from these. The
 * builder table, the counter GTriangleCalls and the shared brush live beyond one test, so a
 * builder registered here has to be taken back and the counter is compared with an earlier
 * reading.
 */
#include "shapes/CurvePart.h"
#include "shapes/ExtPolygons.h"
#include "shapes/PolygonBitmaps.h"
#include "shapes/ShapeBuilders.h"

#include "common/StreamBytes.h"
#include "shapes/ShapeExpect.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

bool IsUnitRectangle(const TGPExtPolygon& O)
{
    // Corners go clockwise from the top left, with y pointing down; the last line ends at the
    // first corner again, as (3 + 1) % 4 = 0. Exact comparison works because 0 and 1 have exact
    // float values.
    const TGPPointF corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (O.PartCount() != 4)
        return false;
    for (int32_t i = 0; i < 4; ++i)
        if (O.Part(i)->PartType() != pptLine || !(O.Part(i)->Ps() == corners[i]) ||
            !(O.Part(i)->Pe() == corners[(i + 1) % 4]))
            return false;
    return true;
}

// A builder the tests register for one catalogue identifier: a triangle with a flag of its calls.
int GTriangleCalls = 0;
void BuildTestTriangle(TGPExtPolygon* O)
{
    // The count lets a test tell a built outline from one that was only read.
    ++GTriangleCalls;
    const TGPPointF pts[] = {{0.5f, 0}, {1, 1}, {0, 1}};
    O->AddLines(pts, 3, true);
    O->SetInnerRect(TGPRectF{0.25f, 0.5f, 0.5f, 0.5f});
}
// Registered for the length of a test only: the identifier has a catalogue builder of its own that
// the other tests of the binary build.
struct TTestTriangle {
    // Members are initialised in the order of declaration, so this has to stand before Registered:
    // the catalogue's builder is fetched before the triangle takes its place.
    TOutlineBuilder Catalogue = OutlineBuilder(esfSchild20);
    bool Registered = RegisterOutlineBuilders({{esfSchild20, BuildTestTriangle}});
    TTestTriangle() = default;
    // A copy would put the catalogue's builder back when it is destroyed, while the first object
    // still counts on the triangle.
    TTestTriangle(const TTestTriangle&) = delete;
    TTestTriangle& operator=(const TTestTriangle&) = delete;
    ~TTestTriangle()
    {
        if (Catalogue)
            RegisterOutlineBuilders({{esfSchild20, Catalogue}});
    }
};

TEST(ShapeDispatch, IdentifiersWithoutBuilderBuildTheRectangleAndKeepTheirValue)
{
    // 126 lies within the catalogue but is made of several outlines, so a single outline cannot
    // build it; the others lie outside 1 to 438.
    for (const int32_t form : {0, 439, 126, 1000, -3}) {
        TGPExtPolygon o(form);
        EXPECT_TRUE(IsUnitRectangle(o)) << form;
        // The identifier is kept in 16 bits, so -3 comes back as 65533.
        EXPECT_EQ(o.ClipForm(), uint16_t(form)) << form;
        ExpectRect(o.InnerRect(), 0, 0, 1, 1);
        EXPECT_EQ(o.Path(), nullptr) << "a stand-alone outline has no path";
    }
    EXPECT_FALSE(RegisterOutlineBuilders({{esfSternSymbol1, BuildTestTriangle}})) << "126 is a compound form";
    EXPECT_EQ(OutlineBuilder(esfSternSymbol1), nullptr);

    const TTestTriangle registered;
    ASSERT_TRUE(registered.Registered);
    // The builder runs in this constructor, so the triangle has to be registered before.
    const TGPExtPolygons shape(esfSchild20);
    ASSERT_EQ(shape.Count(), 1);
    EXPECT_EQ(shape.Polygon(0)->PartCount(), 3);
    EXPECT_TRUE(shape.TextAllowed());
    ExpectRect(shape.TextRect(), 0.25f, 0.5f, 0.5f, 0.5f);
}

TEST(ShapeDispatch, AddingToAShapeMakesItAUserForm)
{
    TGPExtPolygons shape(esfRoundRect);
    EXPECT_EQ(shape.ClipForm(), esfRoundRect);
    EXPECT_TRUE(shape.TextAllowed());
    EXPECT_TRUE(shape.StandardTR());
    int fired = 0;
    shape.OnClipFormChanged = [&](TGPExtPolygons*, TGPExtShapeForm Form) {
        ++fired;
        EXPECT_EQ(Form, esfUserForm);
    };
    // The first Add turns the form into esfUserForm and fires the event; the second finds the form
    // unchanged, so the count stays at one.
    shape.Add(esfRectangle);
    shape.Add(esfRectangle);
    EXPECT_EQ(shape.Count(), 3);
    EXPECT_EQ(shape.ClipForm(), esfUserForm);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(shape.Current(), shape.Polygon(2));
    EXPECT_EQ(shape.PolygonInfos()->Parent(), shape.Current());

    // SetClipForm throws away the three outlines and builds one. The handler is still set and
    // expects esfUserForm, so a call with esfRectangle would fail here too.
    shape.SetClipForm(esfRectangle);
    EXPECT_EQ(shape.Count(), 1);
    EXPECT_EQ(shape.ClipForm(), esfRectangle);
    shape.SetClipForm(esfRectangle);
    EXPECT_EQ(shape.Count(), 1);

    // A catalogue shape of two outlines keeps its identifier; having several outlines does not by
    // itself make a user form.
    const TGPExtPolygons compound(esfSternSymbol1);
    EXPECT_EQ(compound.ClipForm(), esfSternSymbol1);
    EXPECT_EQ(compound.Count(), 2) << "the star and the disc around it";
}

TEST(ShapeDispatch, ShapesFromPathsFillTheUnitSquare)
{
    // Both figures together cover x from 10 to 90 and y from 10 to 50, and this box is mapped onto
    // the unit square: (50, 30) becomes (40 / 80, 20 / 40) = (0.5, 0.5).
    TGPGraphicsPath source;
    source.AddRectangle(TGPRectF{10, 10, 40, 20});
    // An open figure still becomes a closed outline.
    source.StartFigure();
    source.AddBezier(TGPPointF{50, 30}, TGPPointF{60, 40}, TGPPointF{70, 40}, TGPPointF{90, 50});
    TGPExtPolygons shape(esfRectangle);
    shape.Clear();
    shape.AddFromPath(&source);
    EXPECT_EQ(shape.ClipForm(), esfUserForm);
    ASSERT_EQ(shape.Count(), 2);
    EXPECT_EQ(shape.Polygon(0)->PartCount(), 4);
    ASSERT_EQ(shape.Polygon(1)->PartCount(), 2);
    EXPECT_EQ(shape.Polygon(1)->Part(0)->PartType(), pptBezier4);
    ExpectPoint(shape.Polygon(0)->Part(0)->Ps(), 0, 0);
    ExpectPoint(shape.Polygon(1)->Part(0)->Pe(), 1, 1);
    ExpectPoint(shape.Polygon(1)->Part(1)->Pe(), 0.5f, 0.5f);
    EXPECT_EQ(shape.Current(), shape.Polygon(1));

    TGPExtPolygons small;
    small.Add(TGPRectF{0.2f, 0.4f, 0.4f, 0.2f});
    // Each axis is stretched on its own, x by 1 / 0.4 = 2.5 and y by 1 / 0.2 = 5, so the
    // proportions are not kept.
    small.BlowUp();
    ExpectPoint(small.Polygon(0)->Part(0)->Ps(), 0, 0);
    ExpectPoint(small.Polygon(0)->Part(1)->Pe(), 1, 1);
}

TEST(ShapeValues, SeparateAndSymmetricValues)
{
    TGPExtPolygons shape;
    // No outline exists yet, so the values are only stored, as percentages; the outline added next
    // takes them over divided by 100.
    TGPExtPolygonInfos* v = shape.PolygonInfos();
    v->SetAltValue1(10);
    v->SetAltValue2(20);
    v->SetAltValue3(30);
    v->SetAltValue4(40);
    v->SetSymetrisch(false);
    shape.Add(esfRoundRect);
    const TGPExtPolygon* o = shape.Current();
    EXPECT_FLOAT_EQ(o->Value1(), 0.1f);
    EXPECT_FLOAT_EQ(o->Value2(), 0.2f);
    EXPECT_FLOAT_EQ(o->Value3(), 0.3f);
    EXPECT_FLOAT_EQ(o->Value4(), 0.4f);
    EXPECT_EQ(shape.GetAlterValues(), eavCorners);

    v->SetAltValue(50); // separate mode: stored only
    EXPECT_FLOAT_EQ(o->Value1(), 0.1f);
    // Switching the mode applies the value stored for it: the 50 set above now goes to all four
    // values as 0.5.
    v->SetSymetrisch(true);
    for (const float value : {o->Value1(), o->Value2(), o->Value3(), o->Value4()})
        EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(o->PartCount(), 8);
    v->SetAltValue2(70); // symmetric mode: stored only
    EXPECT_FLOAT_EQ(o->Value2(), 0.5f);
    // The separate values come back, with the 70 stored in the meantime.
    v->SetSymetrisch(false);
    EXPECT_FLOAT_EQ(o->Value2(), 0.7f);

    TGPExtPolygonInfos loose;
    loose.SetAltValue(33);
    loose.UpdatePolygon();
    EXPECT_EQ(loose.AltValue(), 33.0f);

    struct Case {
        int32_t Form;
        TGPExtAlterValues Expected;
    };
    for (const Case c : {Case{1, eavNone}, Case{115, eavNone}, Case{3, eavTL_BR}, Case{4, eavTR_BL}, Case{6, eavLeftRight},
                         Case{10, eavTopBottom}, Case{11, eavSides}}) {
        EXPECT_EQ(TGPExtPolygons(c.Form).GetAlterValues(), c.Expected) << c.Form;
    }
}

// A shape with a part of every kind, a moved text rectangle and separate values.
std::unique_ptr<TGPExtPolygons> EveryKindShape()
{
    auto shape = std::make_unique<TGPExtPolygons>(esfRoundRect);
    TGPExtPolygon* o = shape->Current();
    o->AddPart(std::make_unique<TGPPolyBezier3Part>(TGPPointF{0.1f, 0}, TGPPointF{0.2f, 0.3f}, TGPPointF{0.3f, 0}, nullptr));
    o->AddPart(std::make_unique<TGPPolyCurvePart>(TPointFDynArray{{0.3f, 0}, {0.4f, 0.2f}, {0.1f, 0}}, nullptr));
    o->RebuildPath();
    // Add makes the rectangle the current outline, so the value changes below go to it and the
    // rounded rectangle keeps its ten parts.
    shape->Add(TGPRectF{0.2f, 0.2f, 0.5f, 0.5f});
    shape->PolygonInfos()->SetSymetrisch(false);
    shape->PolygonInfos()->SetAltValue3(35);
    shape->TextRectOuter();
    return shape;
}

TEST(ShapeRecord, RoundTripIsByteExactAndKeepsAMovedTextRectangle)
{
    const auto shape = EveryKindShape();
    ASSERT_FALSE(shape->StandardTR());
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { shape->Write(w); });

    const int callsBefore = GTriangleCalls;
    TBytesReader r(bytes);
    const TGPExtPolygons back(r.get(), CurrentSubVersion);
    EXPECT_EQ(r->BytesLeft(), 0);
    // Writing the copy again covers the fields that are not compared one by one.
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { back.Write(w); }), bytes);
    EXPECT_FALSE(back.StandardTR());
    ExpectRect(back.TextRect(), 0, 0, 1, 1);
    EXPECT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Polygon(0)->PartCount(), 8 + 2) << "the rounded rectangle and the two parts added";
    EXPECT_EQ(back.PolygonInfos()->AltValue3(), 35.0f);

    // Reading never builds: a stored form of a registered builder keeps its stored parts.
    const TTestTriangle registered;
    TGPExtPolygons triangle(esfSchild20);
    // The fourth part marks the stored outline: if reading ran the builder, three parts would be
    // left.
    triangle.Current()->AddLine({0, 0}, {0.5f, 0});
    const QByteArray triangleBytes = WrittenBytes([&](TWriter* w) { triangle.Write(w); });
    const int callsAfterBuild = GTriangleCalls;
    TBytesReader tr(triangleBytes);
    const TGPExtPolygons triangleBack(tr.get(), CurrentSubVersion);
    EXPECT_EQ(GTriangleCalls, callsAfterBuild);
    EXPECT_EQ(triangleBack.Polygon(0)->PartCount(), 4);
    EXPECT_EQ(callsBefore + 1, callsAfterBuild);

    // The standard text rectangle is the first outline's text area.
    const TGPExtPolygons plain(esfRoundRect);
    TBytesReader pr(WrittenBytes([&](TWriter* w) { plain.Write(w); }));
    const TGPExtPolygons plainBack(pr.get(), CurrentSubVersion);
    EXPECT_TRUE(plainBack.StandardTR());
    EXPECT_EQ(plainBack.TextRect(), plainBack.Polygon(0)->InnerRect());
}

TEST(ShapeRecord, OldRecordsWithoutFlags)
{
    const TGPExtPolygons source(esfRectangle);
    // The record of sub-version 24: no TextAllowed, no StandardTR, the outline count next.
    const QByteArray old = WrittenBytes([&](TWriter* w) {
        w->WriteInteger(1);
        source.PolygonInfos()->Write(w);
        for (const float f : {0.1f, 0.2f, 0.3f, 0.4f})
            w->WriteFloat(f);
        w->WriteInteger(1);
        source.Polygon(0)->Write(w);
    });
    TGPExtPolygons shape;
    // The flags are set before reading because an old record has none: Read must leave both as
    // they are.
    shape.SetStandardTR(false);
    shape.SetTextAllowed(true);
    TBytesReader r(old, 24);
    shape.Read(r.get(), 24);
    EXPECT_FALSE(shape.StandardTR());
    EXPECT_TRUE(shape.TextAllowed());
    EXPECT_EQ(shape.Count(), 1);
    EXPECT_EQ(r->BytesLeft(), 0);
}

TEST(ShapeRecord, HostileRecordsGiveTheReadError)
{
    const QByteArray good = WrittenBytes([&](TWriter* w) { EveryKindShape()->Write(w); });
    ExpectEveryTruncationRefused(good, CurrentSubVersion, [](TReader* r) { TGPExtPolygons s(r, CurrentSubVersion); });

    // Everything before the outline count is valid and nothing follows it, so a count of 0 is
    // refused for its value and not for a missing outline.
    const auto header = [](int32_t OutlineCount) {
        return WrittenBytes([&](TWriter* w) {
            w->WriteInteger(1);
            TGPExtPolygonInfos().Write(w);
            w->WriteBoolean(true);
            for (int i = 0; i < 4; ++i)
                w->WriteFloat(0.5);
            w->WriteBoolean(true);
            w->WriteInteger(OutlineCount);
        });
    };
    for (const int32_t count : {0, -1, 0x7FFFFFFF}) {
        TBytesReader r(header(count));
        // EXPECT_THROW could not look at the message, so the exception is caught by hand; another
        // exception type would escape and fail the test.
        try {
            TGPExtPolygons s(r.get(), CurrentSubVersion);
            ADD_FAILURE() << "outline count " << count << " was accepted";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Stream-Lesefehler")) << count;
        }
    }
}

// A stored shape holds at most MaxShapePoints points, all its outlines together: a curve of a hundred
// thousand points took minutes to paint. The catalogue's shapes stay far below it and read back.
TEST(ShapeRecord, AShapeOfMorePointsThanTheBoundIsRefused)
{
    // Outlines, each one curve through that many points (its start counts twice: part and curve).
    const auto curves = [](std::initializer_list<int32_t> Points) {
        TGPExtPolygons shape;
        shape.Clear();
        for (const int32_t n : Points) {
            TGPExtPolygon* outline = shape.AddCompoundOutline();
            TPointFDynArray points;
            for (int32_t i = 0; i < n; ++i)
                points.push_back(TGPPointF{float(i % 7) / 7, float(i % 5) / 5});
            outline->AddPart(std::make_unique<TGPPolyCurvePart>(points, outline));
        }
        return WrittenBytes([&](TWriter* w) { shape.Write(w); });
    };
    // A curve of n points counts n + 1, so MaxShapePoints - 1 just fits and MaxShapePoints is one
    // too many. Two curves of half the bound pass it by their sum although neither does alone.
    const struct {
        std::initializer_list<int32_t> Points;
        bool Read;
    } cases[] = {
        {{MaxShapePoints - 1}, true},
        {{MaxShapePoints / 2 - 1, MaxShapePoints / 2 - 1}, true},
        {{MaxShapePoints}, false},
        {{100000}, false},
        {{MaxShapePoints / 2, MaxShapePoints / 2}, false},
    };
    for (const auto& c : cases) {
        TBytesReader r(curves(c.Points));
        bool read = false;
        try {
            TGPExtPolygons shape(r.get(), CurrentSubVersion);
            read = true;
        } catch (const EReadError&) {
        }
        EXPECT_EQ(read, c.Read) << *c.Points.begin() << " points in " << c.Points.size() << " outlines";
    }
    for (int32_t id = 1; id <= 438; ++id) {
        const TGPExtPolygons shape(id);
        TBytesReader r(WrittenBytes([&](TWriter* w) { shape.Write(w); }));
        EXPECT_NO_THROW(TGPExtPolygons(r.get(), CurrentSubVersion)) << "shape " << id;
    }
}

TEST(ShapeCopy, KeepsAMovedTextRectangleAndSelectsNothing)
{
    const auto shape = EveryKindShape();
    const TGPExtPolygons copy(*shape);
    EXPECT_FALSE(copy.StandardTR());
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Current(), nullptr);
    EXPECT_EQ(copy.PolygonInfos()->Parent(), nullptr);
    EXPECT_EQ(copy.ClipForm(), shape->ClipForm());
    // The original has a current outline and the copy has none, yet the records are equal: the
    // selection is not stored.
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { copy.Write(w); }), WrittenBytes([&](TWriter* w) { shape->Write(w); }));
}

TEST(ShapeTextRect, CommandsAndFrameDragging)
{
    TGPExtPolygons shape(esfRoundRect);
    const TGPRectF area = shape.GetInnerRect();
    shape.TextRectOuter();
    ExpectRect(shape.TextRect(), 0, 0, 1, 1);
    EXPECT_FALSE(shape.StandardTR());
    shape.TextRectStandard();
    EXPECT_EQ(shape.TextRect(), area);
    EXPECT_TRUE(shape.StandardTR());

    shape.SetTextRect(TGPRectF{0.2f, 0.2f, 0.4f, 0.2f});
    shape.TextRectToRight();
    EXPECT_NEAR(shape.TextRect().GetRight(), area.GetRight(), 1e-5f);
    EXPECT_NEAR(shape.TextRect().X, 0.2f, 1e-5f);
    shape.TextRectCenterV();
    EXPECT_NEAR(shape.TextRect().Y + shape.TextRect().Height / 2, area.Y + area.Height / 2, 1e-5f);

    // The frame of the text rectangle (0.2, 0.2, 0.5, 0.5) in a field box of 100 by 100.
    const TGPRectF box{0, 0, 100, 100};
    shape.SetTextRect(TGPRectF{0.2f, 0.2f, 0.5f, 0.5f});
    TGPBitmap bmp(100, 100);
    TGPGraphics g(&bmp);
    // The mouse calls take no box, so the frame has to be drawn first to fix where its sides lie:
    // x and y from 20 to 70.
    shape.DrawEditTextRect(&g, box);
    EXPECT_EQ(shape.EditTextRectMouseMove(22, 50), crShapeHSplit);
    EXPECT_EQ(shape.EditTextRectMouseMove(50, 68), crShapeVSplit);
    EXPECT_EQ(shape.EditTextRectMouseMove(50, 50), 0);
    ASSERT_TRUE(shape.EditTextRectMouseDown(21, 40));
    EXPECT_EQ(shape.FrameHit(), efhLeft);
    // 95 would be x = 0.95, past the right side at 0.7, so the left side stops at 0.7 - 0.1 = 0.6.
    shape.EditTextRectLineMove(95, 40, box);
    EXPECT_NEAR(shape.TextRect().X, 0.6f, 1e-5f) << "stops 0.1 before the right side";
    EXPECT_NEAR(shape.TextRect().Width, 0.1f, 1e-5f);
    EXPECT_FALSE(shape.StandardTR());

    shape.SetTextRect(TGPRectF{0.2f, 0.2f, 0.5f, 0.5f});
    shape.DrawEditTextRect(&g, box);
    ASSERT_TRUE(shape.EditTextRectMouseDown(70, 40));
    EXPECT_EQ(shape.FrameHit(), efhRight);
    shape.EditTextRectLineMove(130, 40, box);
    EXPECT_NEAR(shape.TextRect().Width, 0.8f, 1e-5f) << "the right side stops at the box";
    ASSERT_TRUE(shape.EditTextRectMouseDown(20.5f, 20)) << "a corner takes the top side";
    EXPECT_EQ(shape.FrameHit(), efhTop);
}

TEST(ShapePaint, PathsClipsAndContours)
{
    const TGPExtPolygons shape(esfRectangle);
    TGPGraphicsPath path;
    shape.GetPath(&path, TGPRectF{10, 20, 100, 50});
    TGPRectF b;
    ASSERT_EQ(path.GetBounds(&b), Ok);
    ExpectRect(b, 10, 20, 100, 50, 1e-3f);

    TGPGraphicsPath inner, outer;
    // The contours run half the band away from the outline: with 4 that is 2 on each side, so a
    // width of 100 becomes 96 inside and 104 outside.
    shape.GetInnerPath(&path, &inner, TGPRectF{10, 20, 100, 50}, 4);
    shape.GetOuterPath(&path, &outer, TGPRectF{10, 20, 100, 50}, 4);
    ASSERT_EQ(inner.GetBounds(&b), Ok);
    ExpectRect(b, 12, 22, 96, 46, 0.05f);
    ASSERT_EQ(outer.GetBounds(&b), Ok);
    ExpectRect(b, 8, 18, 104, 54, 0.05f);

    // CreateBitmap is given just a size and fills with the shared brush, so the colour has to be
    // set before. It stays set for later code.
    SharedBrush()->SetColor(0xFF000000);
    const auto bmp = shape.CreateBitmap(8, 8);
    EXPECT_EQ(bmp->GetPixelFormat(), PixelFormat24bppRGB);
    ARGB c = 0;
    ASSERT_EQ(bmp->GetPixel(4, 4, c), Ok);
    // A 24 bit bitmap stores no alpha, so only the colour is compared.
    EXPECT_EQ(c & 0xFFFFFF, 0u);
}

// The border of a shape's text area lies half the band inside its outline also for a curve of
// thousands of points, whose band is traced on a grid rather than united exactly.
TEST(ShapePaint, InnerContourOfAKnottedCurveKeepsHalfTheBandFromIt)
{
    const struct {
        const char* Name;
        int32_t Points;
        bool Crossing;
    } cases[] = {
        {"zigzag, exact", 60, false},
        {"zigzag, traced", MaxShapePoints - 1, false},
        {"curve crossing itself, traced", 900, true},
    };
    const TGPRectF field{0, 0, 600, 400};
    constexpr float Band = 30;
    // The pen offsets the curve's Béziers approximately, by up to about a unit at sharp turns.
    constexpr double Tolerance = 1.5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Alternate radii about the centre, or radii at random.
        TPointFDynArray points;
        // The fixed seed gives the same curve in each run. The unsigned product below wraps around
        // at 32 bits by definition.
        uint32_t random = 777;
        for (int32_t i = 0; i < c.Points; ++i) {
            random = random * 1103515245u + 12345u;
            // The upper 24 bits divided by 2^24 give 0 up to but not including 1, so a random
            // radius lies between 0.1 and 0.5; the zigzag swaps between 0.5 and 0.3.
            const double r = c.Crossing ? 0.1 + double(random >> 8) / double(1u << 24) * 0.4 : (i % 2 ? 0.3 : 0.5);
            const double a = 2 * 3.14159265358979 * i / c.Points;
            points.push_back(TGPPointF{float(0.5 + r * std::cos(a)), float(0.5 + r * std::sin(a))});
        }
        TGPExtPolygons shape;
        shape.Clear();
        TGPExtPolygon* outline = shape.AddCompoundOutline();
        outline->AddPart(std::make_unique<TGPPolyCurvePart>(points, outline));
        outline->RebuildPath();
        TGPGraphicsPath path, inner;
        shape.GetPath(&path, field);
        shape.GetInnerPath(&path, &inner, field, Band);
        // An empty contour would pass the loop below without a single check.
        ASSERT_GE(inner.GetPointCount(), 3);

        TGPGraphicsPath curve(path);
        curve.Flatten(nullptr, 0.05f);
        const std::vector<TGPPointF>& line = curve.Points();
        int32_t onBorder = 0;
        for (const TGPPointF& p : inner.Points()) {
            double nearest = 1e300;
            for (size_t k = 0; k < line.size(); ++k) {
                const TGPPointF& a = line[k];
                const TGPPointF& b = line[(k + 1) % line.size()];
                const double dx = b.X - a.X, dy = b.Y - a.Y, l2 = dx * dx + dy * dy;
                // t places the foot of the perpendicular from p, clamped to the segment's ends.
                // Two equal points give l2 = 0 and take t = 0 instead of a division by zero.
                const double t = l2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / l2, 0.0, 1.0) : 0;
                nearest = std::min(nearest, std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y));
            }
            // With a band of 30 a point should lie 15 from the curve, give or take 1.5: nearer
            // than 13.5 fails at once, and up to 16.5 counts as on the border.
            ASSERT_GE(nearest, Band / 2 - Tolerance) << p.X << ", " << p.Y;
            onBorder += nearest <= Band / 2 + Tolerance;
            // The distance does not tell the side, so a zigzag's contour point must also lie
            // inside the filled path.
            if (!c.Crossing) {
                ASSERT_TRUE(path.IsVisible(p)) << p.X << ", " << p.Y;
            }
        }
        // Where the band's sides are not met by a corner's point, the contour follows them.
        EXPECT_GE(onBorder, int32_t(inner.Points().size()) * 9 / 10);
    }
}

TEST(ShapeThumbnails, PickerOrderAndDrawing)
{
    TGPPolygonBitmaps bitmaps;
    TIntegerDynArray got;
    bitmaps.FillClipForms([&](const TIntegerDynArray& Values) { got = Values; });
    ASSERT_EQ(got.size(), 438);
    // The picker's order is not the order of the identifiers: 92 and 93 follow 11, and 377 comes
    // last.
    EXPECT_EQ(got.mid(0, 13), (TIntegerDynArray{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 92, 93}));
    EXPECT_EQ(got.mid(436), (TIntegerDynArray{376, 377}));
    TGPExtPolygon user(nullptr);
    bitmaps.UserClipForm = &user;
    bitmaps.FillClipForms([&](const TIntegerDynArray& Values) { got = Values; });
    ASSERT_EQ(got.size(), 439);
    EXPECT_EQ(got.front(), 0);
    bitmaps.FillClipForms(nullptr);

    ASSERT_NE(bitmaps.Bitmap(438), nullptr);
    EXPECT_EQ(bitmaps.Bitmap(438)->GetWidth(), 64u);
    ARGB c = 0;
    ASSERT_EQ(bitmaps.Bitmap(1)->GetPixel(32, 32, c), Ok);
    EXPECT_EQ(c & 0xFFFFFF, ShapeThumbnailColor & 0xFFFFFF);

    QImage canvas(16, 16, QImage::Format_RGB32);
    for (const int32_t form : {0, 439, -1, 1}) {
        // Black is the sign that nothing was drawn, so the canvas is reset for each form.
        canvas.fill(Qt::black);
        QPainter p(&canvas);
        bitmaps.DrawClipForm(&p, TRect(0, 0, 16, 16), form);
        p.end();
        EXPECT_EQ(canvas.pixel(8, 8) == qRgb(0, 0, 0), form != 1) << form;
    }
}

} // namespace

/*
 * Checks frames made of a form and a list of lines: the room they leave inside, the outlines they
 * build, their stored records and their line list. The layout tests draw a TRahmenInfos onto a
 * TCanvas and compare the rect handed back, while the outline tests fill a path directly and probe
 * its bounds or points. A frame keeps its form path after Draw or CreateOwnerPaths and drops it
 * when a line or its form changes, so a test must build the path before reading it. Records are
 * written to bytes and read back, optionally under an older sub-version.
 */
#include "fields/graphic/frames/RahmenInfos.h"

#include "fields/graphic/ShapeFormen.h"

#include "../../common/StreamBytes.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float RTol = 0.01f;

// A failed check is reported at the lines in here, not at the caller's, and the remaining sides
// are still compared.
void ExpectRect(const TGPRectF& R, float X, float Y, float W, float H)
{
    EXPECT_NEAR(R.X, X, RTol);
    EXPECT_NEAR(R.Y, Y, RTol);
    EXPECT_NEAR(R.Width, W, RTol);
    EXPECT_NEAR(R.Height, H, RTol);
}

TGPRectF PathBounds(const TGPGraphicsPath& P)
{
    TGPRectF B;
    P.GetBounds(&B);
    return B;
}

// A drawing surface for the frames, 1 unit a pixel.
struct TCanvas {
    QImage Image{220, 160, QImage::Format_ARGB32_Premultiplied};
    // Declared after Image, so it is destroyed first and never outlives the image it points to.
    std::unique_ptr<TMyGraphics> G;
    TCanvas()
    {
        // A QImage of a given size starts with undefined pixels; the tests that read pixels back
        // need a known white ground.
        Image.fill(Qt::white);
        G = std::make_unique<TMyGraphics>(&Image, false, true);
    }
};

} // namespace

TEST(Rahmen, OneRectangularLineLeavesItsInnerRect)
{
    TRahmenInfos F(0xFF000000, 2, 4);
    TCanvas C;
    TGPRectF Inner;
    F.Draw(C.G.get(), {0, 0, 100, 60}, Inner, false, true);
    ExpectRect(Inner, 6, 6, 88, 48);
    // GetInnerRect is not interchangeable with the rect Draw hands back: for the same frame it
    // takes 3 a side, not 6.
    ExpectRect(F.GetInnerRect({0, 0, 100, 60}, true), 3, 3, 94, 54);
    // The stroke lies inside the rect.
    C.G.reset();
    // The stroke covers x from 0 to 2, so pixel 1 is black; pixel 3 lies in the gap from 2 to 6
    // and stays white.
    EXPECT_EQ(C.Image.pixel(1, 30), 0xFF000000u);
    EXPECT_EQ(C.Image.pixel(3, 30), 0xFFFFFFFFu);
}

TEST(Rahmen, EllipticTwoLineFrameShrinksByItsLines)
{
    TRahmenInfos F(ftEllipse, 0xFF000000, 2);
    F.First()->SetAbstand(4);
    F.Add(0xFF000000, 1, 3);
    TCanvas C;
    TGPRectF Inner;
    F.Draw(C.G.get(), {0, 0, 200, 100}, Inner, false, true);
    // Both lines with their gaps add up: 2 + 4 + 1 + 3 = 10 a side, leaving 200 - 20 by 100 - 20.
    ExpectRect(Inner, 10, 10, 180, 80);
    // The form path runs along the middle of the outer line, half its thickness of 2 inside the
    // rect.
    ExpectRect(PathBounds(*F.FormPath()), 1, 1, 198, 98);
    F.Draw(C.G.get(), {0, 0, 200, 100}, Inner, true, true);
    ExpectRect(Inner, 7.5f, 7.5f, 185, 85);
}

TEST(Rahmen, CushionFrameDeflatesByItsBulgesAndHiddenLinesTakeNoRoom)
{
    TRahmenInfos F(ftKissen, 0xFF000000, 2, 0, 50, 0, 50, 0);
    TCanvas C;
    TGPRectF Inner;
    F.Draw(C.G.get(), {0, 0, 200, 150}, Inner, false, true);
    // The two bulges of 50 come off the height along with the line: 150 - 2 * (50 + 2) = 46. The
    // width loses only the line, 2 a side.
    ExpectRect(Inner, 2, 52, 196, 46);

    F.SetLinienAnz(false);
    EXPECT_EQ(F.Breite(), 0);
    F.Draw(C.G.get(), {0, 0, 200, 150}, Inner, false, true);
    // With its lines switched off the frame still gives up the room of its bulges, 150 - 100 = 50,
    // but none for the line.
    ExpectRect(Inner, 0, 50, 200, 50);
}

TEST(Rahmen, FrameWithoutLinesDrawsNothing)
{
    TRahmenInfos F(ftEllipse);
    TCanvas C;
    TGPRectF Inner;
    F.Draw(C.G.get(), {0, 0, 100, 60}, Inner, true, true);
    ExpectRect(Inner, 0, 0, 100, 60);
    EXPECT_EQ(F.GetOuterPath({0, 0, 100, 60}, true)->GetPointCount(), 0);
    EXPECT_EQ(F.GetInnerPath({0, 0, 100, 60}, true)->GetPointCount(), 0);
    // Nothing is compared here: clipping to a frame with empty paths only has to return.
    F.Clip(C.G.get(), {0, 0, 100, 60});
}

TEST(Rahmen, RecordRoundTripsAndOldRecordsReadIntegers)
{
    TRahmenInfos F(rletKonkavRund2, 0xFF112233, 2.5f, 1, 12);
    F.Add(0x7F445566, 1, 0);
    F.Form()->SetFormTyp(ftSechseckH);
    const QByteArray Bytes = WrittenBytes([&](TWriter* W) { F.Write(W); });
    TBytesReader R(Bytes);
    TRahmenInfos Back(R.get());
    ASSERT_EQ(Back.Count(), 2);
    EXPECT_EQ(Back.Form()->Form(), ftSechseckH);
    EXPECT_EQ(Back.GetLinie(0)->Farbe(), 0xFF112233u);
    EXPECT_EQ(Back.GetLinie(0)->Typ(), rletKonkavRund2);
    EXPECT_FLOAT_EQ(Back.GetLinie(0)->Delta(), 12);
    // Writing the copy again also covers the fields not compared one by one above.
    EXPECT_EQ(WrittenBytes([&](TWriter* W) { Back.Write(W); }), Bytes);

    // The colour takes the 8-byte integer tag only with a high alpha.
    const QByteArray High = WrittenBytes([&](TWriter* W) { F.GetLinie(0)->Write(W); });
    const QByteArray Low = WrittenBytes([&](TWriter* W) { F.GetLinie(1)->Write(W); });
    // 0xFF112233 is above 0x7FFFFFFF, the largest signed 32-bit value; 0x7F445566 still fits.
    EXPECT_EQ(uint8_t(High[0]), uint8_t(vaInt64));
    EXPECT_EQ(uint8_t(Low[0]), uint8_t(vaInt32));

    ExpectEveryTruncationRefused(Bytes, CurrentSubVersion, [](TReader* Rd) { TRahmenInfos T(Rd); });

    // Sub-version 32: no form record, integer lines with a Windows colour and an alpha.
    const QByteArray Old = WrittenBytes([](TWriter* W) {
        // The number of lines comes first, then the six integers of the one line.
        W->WriteInteger(1);
        for (int32_t V : {0x0000FF, 3, 2, 1, 8, 128})
            W->WriteInteger(V);
    });
    TBytesReader R32(Old, 32);
    TRahmenInfos O(ftSechseckH);
    O.Read(R32.get());
    EXPECT_TRUE(O.Form()->Alt6EckForm());
    EXPECT_TRUE(O.LinienAnz());
    ASSERT_EQ(O.Count(), 1);
    // A Windows colour holds red in its lowest byte, so 0x0000FF is red; with the separate alpha
    // 128 (0x80) it becomes 0x80FF0000.
    EXPECT_EQ(O.GetLinie(0)->Farbe(), 0x80FF0000u);
    EXPECT_FLOAT_EQ(O.GetLinie(0)->Dicke(), 3);
    EXPECT_EQ(O.GetLinie(0)->Typ(), rletSchraeg);
}

TEST(Rahmen, CopiedFrameOwnsItsLinesAndPaths)
{
    TRahmenInfos A(0xFF000000, 2, 4);
    TCanvas C;
    // A is drawn before it is copied, so it already holds paths that a shallow copy would share
    // with B.
    A.Draw(C.G.get(), {0, 0, 100, 60}, false, true);
    TRahmenInfos B(A);
    B.Draw(C.G.get(), {0, 0, 100, 60}, false, true);
    ASSERT_NE(A.FormPath(), nullptr);
    ASSERT_NE(B.FormPath(), nullptr);
    B.GetLinie(0)->SetLinienDicke(3);
    EXPECT_EQ(B.FormPath(), nullptr);
    EXPECT_NE(A.FormPath(), nullptr);
    EXPECT_FLOAT_EQ(A.GetLinie(0)->Dicke(), 2);
    // A form copied from another owner reports its changes to its own owner only.
    B.Draw(C.G.get(), {0, 0, 100, 60}, false, true);
    B.Form()->Rundungen().SetRundungA(7);
    EXPECT_EQ(B.FormPath(), nullptr);
    EXPECT_NE(A.FormPath(), nullptr);
}

TEST(Rahmen, LineListIndexErrors)
{
    TRahmenInfos F(0xFF000000, 1, 0);
    F.Add(0xFF000000, 2, 0);
    EXPECT_THROW(F.GetLinie(2), EListError);
    EXPECT_THROW(F.MoveLinie(0, 5), EListError);
    // Delete takes its index by reference and may change it, so a literal cannot be passed.
    int32_t Bad = -1;
    EXPECT_THROW(F.Delete(Bad), EListError);
    EXPECT_EQ(F.Count(), 2);
    F.MoveLinie(1, 0);
    EXPECT_FLOAT_EQ(F.First()->Dicke(), 2);
    int32_t Idx = 1;
    F.Delete(Idx);
    // Removing the last line moves the caller's index back to the line that is now last.
    EXPECT_EQ(Idx, 0);
    EXPECT_EQ(F.Count(), 1);
}

TEST(RahmenLinie, CornerKindsStayInsideTheirRect)
{
    const TGPRectF O{10, 20, 100, 60};
    for (int32_t K = 0; K < RLEckenTypCount; ++K) {
        TGPGraphicsPath P;
        CreateFramePath(&P, O, TRLEckenTyp(K), 10);
        ASSERT_GT(P.GetPointCount(), 0) << K;
        const TGPRectF B = PathBounds(P);
        EXPECT_GE(B.X, O.X - RTol) << K;
        EXPECT_GE(B.Y, O.Y - RTol) << K;
        EXPECT_LE(B.X + B.Width, O.X + O.Width + RTol) << K;
        EXPECT_LE(B.Y + B.Height, O.Y + O.Height + RTol) << K;
        // A corner size over half the rect or below 0 would cross the outline: nothing is drawn.
        if (K != rletEckig) {
            // 31 is just over half the height of 60. The path still holds the outline drawn
            // before, so a count of 0 shows that a refused call empties it too.
            CreateFramePath(&P, O, TRLEckenTyp(K), 31);
            EXPECT_EQ(P.GetPointCount(), 0) << K;
            CreateFramePath(&P, O, TRLEckenTyp(K), -1);
            EXPECT_EQ(P.GetPointCount(), 0) << K;
        }
    }
    TGPGraphicsPath P;
    CreateFramePath(&P, O, TRLEckenTyp(17), 10);
    EXPECT_EQ(P.GetPointCount(), 0);
    // A rect without width gives no outline, even for the plain corners that ignore the corner
    // size.
    CreateFramePath(&P, {0, 0, 0, 10}, rletEckig, 0);
    EXPECT_EQ(P.GetPointCount(), 0);
}

TEST(RahmenLinie, CornerShapes)
{
    const TGPRectF O{0, 0, 100, 60};
    TGPGraphicsPath Eckig, Rund0, E1, E3;
    CreateFramePath(&Eckig, O, rletEckig, 25);
    CreateFramePath(&Rund0, O, rletRund, 0);
    // Plain corners ignore the size 25 and match round ones of radius 0, point for point.
    EXPECT_EQ(Eckig.Points(), Rund0.Points());
    CreateFramePath(&E1, O, rletKonkavEcke1, 10);
    CreateFramePath(&E3, O, rletKonkavEcke3, 10);
    EXPECT_EQ(E1.Points(), E3.Points());
    EXPECT_FALSE(E1.IsVisible(5, 5));   // the square notch
    EXPECT_TRUE(E1.IsVisible(15, 15));

    // Convex circles: sides 10 inside, a three-quarter circle in each corner box, open inwards.
    TGPGraphicsPath K2;
    CreateFramePath(&K2, O, rletKonvexKreis2, 10);
    ExpectRect(PathBounds(K2), 0, 0, 100, 60);
    EXPECT_TRUE(K2.IsVisible(50, 30));
    // Between the rect's edge at y = 0 and the side drawn at y = 10, so outside; (3, 5) is as near
    // the edge but within a corner circle.
    EXPECT_FALSE(K2.IsVisible(50, 5));
    EXPECT_TRUE(K2.IsVisible(3, 5));

    TGPGraphicsPath Clip;
    CreateClippingPath(&Clip, O, rletKonvexQuadrat, 4, 10);
    ExpectRect(PathBounds(Clip), 9, 9, 82, 42);
}

TEST(RahmenForm, BulgeArithmeticAndQuarters)
{
    TRahmenInfos Outer(ftKissen, 0xFF000000, 1, 0, 50, 0, 50, 0);
    TRahmenForm* F = Outer.Form();
    struct Case {
        float InnerO;
        float Delta;
    };
    // The difference to the outer bulge of 50 never falls below 0, and a negative inner bulge
    // counts as 0: 50 - 20 = 30, 50 - 80 gives 0, and -20 gives 50.
    for (const Case& C : {Case{20, 30}, Case{80, 0}, Case{-20, 50}}) {
        TRahmenInfos Inner(ftKissen, 0xFF000000, 1, 0, C.InnerO, 0, 0, 0);
        EXPECT_FLOAT_EQ(F->DeltaO(&Inner), C.Delta) << C.InnerO;
    }
    F->Buchtungen().SetBuchtungO(-30);
    // A negative bulge takes room by its size: 30 at the top and 50 at the bottom leave 200 - 80 =
    // 120.
    ExpectRect(F->DeflateRect({0, 0, 200, 200}), 0, 30, 200, 120);
    TRahmenInfos Below(ftKissen, 0xFF000000, 1, 0, 0, 0, 20, 0);
    EXPECT_FLOAT_EQ(F->GapTop(&Below), 30);

    struct Turn {
        float Drehung;
        int32_t Quadrant;
    };
    // Quadrants are centred on 0, 90, 180 and 270 degrees, with 45 still in the first. Negative
    // angles wrap: -170 is 190, nearest 180, so 2; 320 is past 315 and back in 0.
    for (const Turn& T : {Turn{45, 0}, Turn{46, 1}, Turn{-90, 3}, Turn{180, 2}, Turn{-170, 2}, Turn{320, 0}}) {
        F->FormInfos().SetDrehung(T.Drehung);
        EXPECT_EQ(F->WinkelQuadrant(), T.Quadrant) << T.Drehung;
    }
    // The loop left a turn of 320 degrees, which must not carry over into the outline below.
    F->FormInfos().SetDrehung(0);
    F->SetFormTyp(ftParallel);
    F->FormInfos().SetRelValue(100);
    TGPGraphicsPath P;
    F->CreateFormPath(&P, {0, 0, 100, 50}, {0, 0, 100, 50});
    EXPECT_TRUE(P.IsVisible(1, 1));
    EXPECT_TRUE(P.IsVisible(99, 49));
}

TEST(RahmenForm, OutlinesByKindAndOldHexagons)
{
    TRahmenInfos Owner(ftRechteck);
    TRahmenForm* F = Owner.Form();
    for (TFormTyp T : {ftErhTafel, ftVertTafel, ftDiagStreifen, TFormTyp(99)}) {
        F->SetFormTyp(T);
        TGPGraphicsPath P;
        P.AddRectangle(TGPRectF{0, 0, 5, 5});
        F->CreateFormPath(&P, {0, 0, 100, 60}, {0, 0, 100, 60});
        // Kinds without an outline of their own, and unknown ones, leave the path as it was: the
        // rectangle's 4 points remain. CreateFramePath, in contrast, empties it.
        EXPECT_EQ(P.GetPointCount(), 4) << int(T);
    }
    // Every known outline on a good rect draws something and stays inside it.
    for (int32_t T = 0; T < FormTypCount; ++T) {
        if (T == ftErhTafel || T == ftVertTafel || T == ftDiagStreifen)
            continue;
        F->SetFormTyp(TFormTyp(T));
        TGPGraphicsPath P;
        F->CreateFormPath(&P, {0, 0, 100, 60}, {0, 0, 100, 60});
        ASSERT_GT(P.GetPointCount(), 0) << T;
        const TGPRectF B = PathBounds(P);
        EXPECT_GE(B.X, -0.05f) << T;
        EXPECT_LE(B.Y + B.Height, 60.05f) << T;
    }

    // A record older than sub-version 36 has no hexagon flag: the old construction is used.
    F->SetFormTyp(ftSechseckH);
    const QByteArray Bytes = WrittenBytes([&](TWriter* W) { F->Write(W); });
    // The flag is the record's last byte, so cutting it off and reading as sub-version 35 gives an
    // older record.
    TBytesReader R(Bytes.left(Bytes.size() - 1), 35);
    // A form can be read and build its outline without an owner.
    TRahmenForm Old(nullptr, R.get());
    EXPECT_TRUE(Old.Alt6EckForm());
    TGPGraphicsPath P;
    Old.CreateFormPath(&P, {0, 0, 100, 60}, {0, 0, 100, 60});
    ASSERT_EQ(P.GetPointCount(), 6);
    EXPECT_NEAR(P.Points()[1].X, 30, RTol);
    EXPECT_NEAR(P.Points()[1].Y, 0, RTol);

    // The raised star's owner paths use the rounded rectangle as its outline.
    F->SetFormTyp(ftStern3D);
    // Drops any path kept so far, so the one compared below comes from CreateOwnerPaths.
    Owner.VoidPaths();
    F->CreateOwnerPaths({0, 0, 100, 60}, {0, 0, 100, 60}, 0, 0);
    TGPGraphicsPath RR;
    AddFormRoundRect(&RR, {0, 0, 100, 60}, F->Rundungen());
    EXPECT_EQ(Owner.FormPath()->Points(), RR.Points());
}

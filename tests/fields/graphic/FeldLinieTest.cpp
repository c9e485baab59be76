#include "fields/graphic/FeldLinie.h"

#include "../../common/StreamBytes.h"
#include "../../document/TestLayout.h"
#include "app/ProgramParts.h"
#include "document/fields/Felder.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/rtl/Exceptions.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Left (top) edges of the element figures of a path, in order.
std::vector<float> FigureStarts(const TGPGraphicsPath& Path, bool Vertical)
{
    std::vector<float> Starts;
    TGPGraphicsPath Copy(Path);
    const auto& Points = Copy.Points();
    const auto& Types = Copy.Types();
    for (size_t I = 0; I < Points.size(); ++I) {
        if ((Types[I] & 0x07) == 0)
            Starts.push_back(Vertical ? Points[I].Y : Points[I].X);
    }
    return Starts;
}

QImage PaintLinie(const TFeldLinie& Feld, const TGPRectF& R)
{
    QImage Img(int(R.Width) + 20, int(R.Height) + 20, QImage::Format_ARGB32);
    Img.fill(Qt::transparent);
    TMyGraphics G(&Img, false, true);
    G.TranslateTransform(10, 10);
    Feld.PaintLinie(&G, R);
    return Img;
}

} // namespace

TEST(FeldLinie, PatternElementsAlongHorizontalAndVerticalLines)
{
    TFeldLinie F(nullptr, nullptr, 0, 0);
    F.SetMuster(true);
    TGPGraphicsPath H;
    F.AddHorzElements(&H, {0, 0, 1000, 50}, {0, 0, 1000, 50}, mtRechteck, false);
    EXPECT_EQ(FigureStarts(H, false), (std::vector<float>{0, 200, 400, 600, 800}));
    TGPRectF B;
    H.GetBounds(&B);
    EXPECT_FLOAT_EQ(B.Width, 900); // each element 100 long

    // Vertically the five elements are centred: the first starts half a gap below the top.
    TGPGraphicsPath V;
    F.AddVertElements(&V, {0, 0, 50, 1000}, mtRechteck, false);
    EXPECT_EQ(FigureStarts(V, true), (std::vector<float>{50, 250, 450, 650, 850}));

    // Backwards along the bottom of a frame the slanted bars mirror those of the top.
    TGPGraphicsPath Fwd, Back;
    F.AddHorzElements(&Fwd, {0, 0, 400, 50}, {0, 0, 400, 50}, mtSchraeg1, false);
    F.AddHorzElements(&Back, {0, 0, 400, 50}, {0, 0, 400, 50}, mtSchraeg1, true);
    EXPECT_TRUE(Fwd.IsVisible(60, 2));
    EXPECT_FALSE(Fwd.IsVisible(10, 2));
    // Backwards the elements start at 300 and 100, their bars leaning the other way.
    EXPECT_TRUE(Back.IsVisible(110, 2));
    EXPECT_FALSE(Back.IsVisible(60, 2));
    EXPECT_TRUE(Back.IsVisible(160, 48));
}

TEST(FeldLinie, HostileSettingsDrawNothingAndNeverHang)
{
    TFeldLinie F(nullptr, nullptr, 0, 0);
    F.SetMuster(true);
    struct Case {
        int32_t Laenge, Abstand;
        TMusterType Muster;
    };
    for (const Case& C : {Case{0, 0, mtRechteck}, Case{-200, 100, mtOval}, Case{200, 200, TMusterType(12)},
                          Case{1, 0, mtRaute}}) {
        F.SetMusterLaenge(C.Laenge);
        F.SetMusterAbstand(C.Abstand);
        TGPGraphicsPath H, V;
        F.AddHorzElements(&H, {0, 0, 1e7f, 50}, {0, 0, 1e7f, 50}, C.Muster, false);
        F.AddVertElements(&V, {0, 0, 50, 1e7f}, C.Muster, true);
        EXPECT_EQ(H.GetPointCount(), 0) << C.Laenge << " " << int(C.Muster);
        EXPECT_EQ(V.GetPointCount(), 0) << C.Laenge << " " << int(C.Muster);
    }
    // An unknown line type paints nothing and has no name.
    TFeldLinie T(nullptr, nullptr, 0, 0);
    T.SetLinienType(TLinienType(7));
    EXPECT_TRUE(T.CalcFeldName().isEmpty());
    const QImage Img = PaintLinie(T, {0, 0, 200, 100});
    for (int X = 0; X < Img.width(); X += 5)
        for (int Y = 0; Y < Img.height(); Y += 5)
            ASSERT_EQ(qAlpha(Img.pixel(X, Y)), 0);
}

TEST(FeldLinie, TranslucentSolidFrameIsPaintedOnce)
{
    TFeldLinie F(nullptr, nullptr, 0, 0);
    F.SetLinienType(ltRahmen);
    F.SetDicke(20);
    F.HFuellung() = TColorInfo{0x0000FF, 128, 0x0000FF, 128, bfColor1, true};
    const QImage Img = PaintLinie(F, {0, 0, 200, 100});
    // Inside a side, at a corner, and where the stroke meets a side band: the same single layer.
    const int Side = qAlpha(Img.pixel(10 + 100, 10 + 10));
    EXPECT_NEAR(Side, 128, 2);
    EXPECT_EQ(qAlpha(Img.pixel(10 + 5, 10 + 5)), Side);
    EXPECT_EQ(qAlpha(Img.pixel(10 + 195, 10 + 50)), Side);
    EXPECT_EQ(qAlpha(Img.pixel(10 + 100, 10 + 50)), 0);
}

TEST(FeldLinie, NewFieldAndRecord)
{
    TTestLayout Layout;
    TFeldLinie F(Layout.Bereich(), nullptr, 100, 50);
    EXPECT_EQ(F.FeldType(), ftLinie);
    EXPECT_EQ(F.LinienType(), ltHLinie);
    EXPECT_EQ(F.FeldName(), "horiz. Linie");
    EXPECT_FLOAT_EQ(F.Dicke(), 50);
    EXPECT_EQ(F.HFuellung().ciFill, bfHorz);

    F.SetLinienType(ltRahmen);
    F.SetDicke(12.5f);
    F.SetMuster(true);
    F.SetMusterType(mtSechseck);
    F.SetMusterLaenge(150);
    F.MFuellung().ciAlpha2 = 40;
    const QByteArray Bytes = WrittenBytes([&](TWriter* W) { F._Write(W); });
    ASSERT_GE(Bytes.size(), 6);
    EXPECT_EQ(Bytes.left(6), QByteArray::fromHex("090406FF0000"));

    const QByteArray Body = Bytes.mid(6);
    TBytesReader R(Body);
    TFeldLinie Back(nullptr, nullptr, 0, 0);
    Back._Read(R.get());
    EXPECT_EQ(R->BytesLeft(), 0);
    EXPECT_EQ(Back.LinienType(), ltRahmen);
    EXPECT_FLOAT_EQ(Back.Dicke(), 12.5f);
    EXPECT_EQ(Back.MusterType(), mtSechseck);
    EXPECT_EQ(Back.MusterLaenge(), 150);
    EXPECT_EQ(Back.MFuellung().ciAlpha2, 40);
    EXPECT_EQ(WrittenBytes([&](TWriter* W) { Back._Write(W); }), Bytes);

    // Clones carry the line settings.
    TFeldLinie Clone(&F);
    EXPECT_EQ(WrittenBytes([&](TWriter* W) { Clone._Write(W); }), Bytes);

    ExpectEveryTruncationRefused(Body, CurrentSubVersion, [](TReader* Rd) {
        TFeldLinie T(nullptr, nullptr, 0, 0);
        T._Read(Rd);
    });
}

TEST(FeldLinie, ProgramPartsRegisterItWithTheFieldFactory)
{
    RegisterProgramParts();
    const TFeldKlasse* Klasse = FindFeldKlasse(ftLinie);
    ASSERT_TRUE(Klasse);
    TTestLayout Layout;
    std::unique_ptr<TFeldBasis> Feld(Klasse->Create(Layout.Bereich(), nullptr, 10, 10));
    EXPECT_TRUE(dynamic_cast<TFeldLinie*>(Feld.get()));
    std::unique_ptr<TFeldBasis> Kopie(Klasse->Copy(Feld.get(), 5, 5));
    EXPECT_TRUE(dynamic_cast<TFeldLinie*>(Kopie.get()));
}

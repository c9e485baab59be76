#include "fields/graphic/FeldLinie.h"

#include "../../common/Fixtures.h"
#include "../../common/StreamBytes.h"
#include "../../document/TestLayout.h"
#include "app/ProgramParts.h"
#include "document/fields/Felder.h"
#include "document/fields/TGA_Felder.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QFile>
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

// A device of Dpi with the field unit, a tenth of a millimetre.
struct TDevice {
    explicit TDevice(float Dpi) : Bitmap(8, 8), Graphics(((void)Bitmap.SetResolution(Dpi, Dpi), &Bitmap))
    {
        Graphics.SetPageUnit(UnitMillimeter);
        Graphics.SetPageScale(0.1f);
    }
    TGPBitmap Bitmap;
    TMyGraphics Graphics;
};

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

// A frame record a fuzzer made: the line a ten-thousandth of a millimetre thick, its slanted bars as long
// and as far apart as they are wide, some hundred thousand of them along each side of a 30 mm label. Each
// paint used to outline them all (on a screen, hundreds of megabytes for a picture of 120 x 80 pixels).
// For a screen or a printer the pattern takes a few elements for each device pixel along the line at most;
// finer elements merge into the band, as strong as the share of it they cover.
TEST(FeldLinie, PatternFinerThanTheDeviceMergesIntoItsBand)
{
    RegisterProgramParts();
    TTestLayout Layout;
    QFile File(FixturePath(QStringLiteral("hostile/fieldrecords-slow-line-frame-100000-pattern-elements-a-side.rec")));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Bytes = File.readAll();
    // The record as the field list reads it, the first byte the sub-version.
    const int32_t Sub = uint8_t(Bytes[0]) % (CurrentSubVersion + 1);
    TBytesStream Stream(Bytes.mid(1));
    TReader Reader(&Stream, 1024);
    Reader.SetVersion(Sub < 17 ? Sub : CurrentFileVersion, Sub);
    TTGAFelder Felder(nullptr);
    Felder._Read(&Reader);
    TFeldLinie* Frame = nullptr;
    for (int32_t I = 0; I < Felder.Count() && !Frame; ++I)
        Frame = dynamic_cast<TFeldLinie*>(Felder.GetItems(I));
    ASSERT_TRUE(Frame);
    ASSERT_EQ(Frame->LinienType(), ltRahmen);
    ASSERT_TRUE(Frame->Muster());
    Frame->UpdateRelRect();
    const TGPRectF R = Frame->RelRect();

    // The found thickness, and one ten times finer: no outline on a screen or on a fine printer.
    for (const float Dicke : {Frame->Dicke(), Frame->Dicke() / 10}) {
        Frame->SetDicke(Dicke);
        for (const float Dpi : {96.0f, 300.0f, 2400.0f}) {
            TDevice D(Dpi);
            TMyGraphics& G = D.Graphics;
            TGPGraphicsPath H, V;
            EXPECT_FALSE(Frame->AddHorzElements(&H, {R.X, R.Y, R.Width, Dicke}, {R.X, R.Y, R.Width, Dicke},
                                                Frame->MusterType(), false, &G));
            EXPECT_FALSE(Frame->AddVertElements(&V, {R.X, R.Y, Dicke, R.Height}, Frame->MusterType(), false, &G));
            EXPECT_EQ(H.GetPointCount() + V.GetPointCount(), 0) << Dicke << " at " << Dpi << " dpi";
        }
    }
    // At a thickness of 2 mm the frame's bars are a few millimetres apart and all drawn.
    Frame->SetDicke(20);
    TDevice D(96);
    TMyGraphics& G = D.Graphics;
    TGPGraphicsPath H;
    EXPECT_TRUE(
        Frame->AddHorzElements(&H, {R.X, R.Y, R.Width, 20}, {R.X, R.Y, R.Width, 20}, Frame->MusterType(), false, &G));
    EXPECT_GT(H.GetPointCount(), 0);
    Felder.ClearList();

    // Bars a fifth of a pixel apart, covering half the band: the band in half the pattern's colour.
    TFeldLinie Line(nullptr, nullptr, 0, 0);
    Line.SetDicke(20);
    Line.SetHintergrund(false);
    Line.SetMuster(true);
    Line.SetMusterType(mtRechteck);
    Line.SetMusterDicke(50);
    Line.SetMusterLaenge(1);
    Line.SetMusterAbstand(1);
    Line.MFuellung() = TColorInfo{0x0000FF, 255, 0x0000FF, 255, bfColor1, true};
    const QImage Img = PaintLinie(Line, {0, 0, 200, 100});
    EXPECT_NEAR(qAlpha(Img.pixel(10 + 100, 10 + 50)), 128, 2);
    EXPECT_EQ(qRgb(255, 0, 0), Img.pixel(10 + 100, 10 + 50) | 0xFF000000);
    EXPECT_EQ(qAlpha(Img.pixel(10 + 100, 10 + 43)), 0);
}

#include "fields/graphic/FeldForm.h"

#include "../../common/StreamBytes.h"
#include "../../document/TestLayout.h"
#include "app/ProgramParts.h"
#include "document/fields/Felder.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldSchatten.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/LineInfo.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/rtl/Exceptions.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The form painted into an image of the rectangle's size plus a margin of 10; R is centred on the origin.
QImage PaintForm(TFeldForm& Feld, float W, float H)
{
    QImage Img(int(W) + 20, int(H) + 20, QImage::Format_ARGB32);
    Img.fill(Qt::transparent);
    TMyGraphics G(&Img, false, true);
    G.TranslateTransform(W / 2 + 10, H / 2 + 10);
    Feld.PaintForm(&G, {-W / 2, -H / 2, W, H});
    return Img;
}

// Pixel at a point of the form's frame (origin at the centre).
QRgb At(const QImage& Img, float X, float Y)
{
    return Img.pixel(int(X + (Img.width() - 20) / 2.0f + 10), int(Y + (Img.height() - 20) / 2.0f + 10));
}

bool Blank(const QImage& Img)
{
    for (int Y = 0; Y < Img.height(); Y += 3)
        for (int X = 0; X < Img.width(); X += 3)
            if (qAlpha(Img.pixel(X, Y)) != 0)
                return false;
    return true;
}

std::vector<TGPPointF> PathPoints(const TGPGraphicsPath* Path)
{
    TGPGraphicsPath Copy(*Path);
    return Copy.Points();
}

} // namespace

TEST(FeldForm, NewFieldIsARedOutlinedRectangleWithAVerticalGreenGradient)
{
    TTestLayout Layout;
    TFeldForm F(Layout.Bereich(), nullptr, 100, 50);
    F.SetWidth(300);
    F.SetHeight(200);
    EXPECT_EQ(F.FeldType(), ftForm);
    EXPECT_EQ(F.FormTyp(), ftRechteck);
    EXPECT_EQ(F.FeldName(), "Rechteck");
    EXPECT_FALSE(F.TafelLinien());
    ASSERT_TRUE(F.DoOuterFill());
    EXPECT_FLOAT_EQ(F.OuterFill()->LineWidth(), 3);

    const QImage Img = PaintForm(F, 300, 200);
    // Both gradient ends, the red outline and nothing outside the form.
    const QRgb Top = At(Img, 0, -95), Bottom = At(Img, 0, 95);
    EXPECT_GT(qGreen(Top), 230);
    EXPECT_LT(qGreen(Bottom), 150);
    EXPECT_GT(qGreen(Bottom), 100);
    EXPECT_EQ(qRed(Top), 0);
    const QRgb Edge = At(Img, 0, -99.5f);
    EXPECT_GT(qRed(Edge), 200);
    EXPECT_EQ(qAlpha(At(Img, 0, -105)), 0);
    // The paths of the paint stay for the shadow and the text.
    ASSERT_TRUE(F.FormInfos()->OuterPath());
    EXPECT_GT(F.FormInfos()->OuterPath()->GetPointCount(), 0);
    EXPECT_FLOAT_EQ(F.TextAbstand(), 3 + 10);

    // A text is painted inside the form, in the font colour.
    F.SetUseParentFont(false);
    F.DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    F.DefinedFontInfo()->SetSize(40);
    F.SetText(QStringLiteral("MM"));
    const QImage MitText = PaintForm(F, 300, 200);
    ASSERT_TRUE(F.TextChars());
    int Dunkel = 0;
    for (float Y = -90; Y < 90; Y += 2)
        for (float X = -140; X < 140; X += 2)
            if (F.TextPath()->IsVisible(X, Y) && qGreen(At(MitText, X, Y)) < 60)
                ++Dunkel;
    EXPECT_GT(Dunkel, 20);
}

TEST(FeldForm, DiagonalStripeCutsTheCornerAtItsShare)
{
    TFeldForm F(nullptr, nullptr, 0, 0);
    F.SetFormTyp(ftDiagStreifen);
    F.SetDoOuterFill(false);
    struct Case {
        TFormDStrPos Pos;
        int32_t Hoehe;
        std::vector<TGPPointF> Corners; // on 300 x 200 centred: x0 -150, x1 150, y0 -100, y1 100
        float Turn;
    };
    const std::vector<Case> Cases{
        {fdspUntenRechts, 33, {{150, -100}, {150, -34}, {16, 100}, {-50, 100}}, 45},
        {fdspObenLinks, 33, {{-16, -100}, {50, -100}, {-150, 100}, {-150, 34}}, 45},
        {fdspObenRechts, 100, {{-50, -100}, {150, -100}, {150, -100}, {150, 100}}, -45},
        {fdspUntenLinks, 0, {{-150, -100}, {50, 100}, {50, 100}, {-150, -100}}, -45},
    };
    for (const Case& C : Cases) {
        F.SetDStrPosition(C.Pos);
        F.SetDStrHoehe(C.Hoehe);
        PaintForm(F, 300, 200);
        const auto Pts = PathPoints(F.FormInfos()->FormPath());
        ASSERT_GE(Pts.size(), 4u) << int(C.Pos);
        for (size_t I = 0; I < 4; ++I) {
            EXPECT_NEAR(Pts[I].X, C.Corners[I].X, 0.01f) << int(C.Pos) << " corner " << I;
            EXPECT_NEAR(Pts[I].Y, C.Corners[I].Y, 0.01f) << int(C.Pos) << " corner " << I;
        }
        EXPECT_FLOAT_EQ(F.TxtRotate(), C.Turn);
    }
}

TEST(FeldForm, BoardsShadeTheirBevelsAndKeepTheTextInsideTheRuledLines)
{
    TFeldForm F(nullptr, nullptr, 0, 0);
    F.SetDoOuterFill(false);
    F.InnerFill()->Reset(0xFF808080, true);
    F.SetRahmenBreite(20);
    F.SetFormTyp(ftErhTafel);
    QImage Img = PaintForm(F, 200, 100);
    const QRgb Fill = At(Img, 0, 0);
    // Raised: light top and left, dark bottom and right.
    EXPECT_GT(qRed(At(Img, 0, -45)), qRed(Fill));
    EXPECT_GT(qRed(At(Img, -95, 0)), qRed(Fill));
    EXPECT_LT(qRed(At(Img, 0, 45)), qRed(Fill));
    EXPECT_LT(qRed(At(Img, 95, 0)), qRed(Fill));
    F.SetFormTyp(ftVertTafel);
    Img = PaintForm(F, 200, 100);
    EXPECT_LT(qRed(At(Img, 0, -45)), qRed(Fill));
    EXPECT_GT(qRed(At(Img, 95, 0)), qRed(Fill));

    // Ruled lines of width 10: the text lies distance + border + 10 inside the fill rectangle.
    F.SetTafelLinien(true);
    F.SetTLDicke(10);
    F.SetAbstand(7);
    PaintForm(F, 200, 100);
    EXPECT_FLOAT_EQ(F.TextRect().X, -100 + 7 + 20 + 10);
    EXPECT_FLOAT_EQ(F.TextRect().Width, 200 - 2 * 37);
    // A copy keeps the ruled lines.
    F.SetTLFarbe(0xFF00FF00);
    F.SetTLStil(DashStyleDot);
    TFeldForm Kopie(&F, 10, 10);
    EXPECT_TRUE(Kopie.TafelLinien());
    EXPECT_FLOAT_EQ(Kopie.TLDicke(), 10);
    EXPECT_EQ(Kopie.TLFarbe(), 0xFF00FF00u);
    EXPECT_EQ(Kopie.TLStil(), DashStyleDot);
}

TEST(FeldForm, UnknownFormsAndEmptyRectanglesDrawNothing)
{
    for (const int32_t Typ : {int32_t(ftStern3D), 25, 99}) {
        TFeldForm F(nullptr, nullptr, 0, 0);
        F.SetFormTyp(TFormTyp(Typ));
        F.SetText(QStringLiteral("Text"));
        F.Schatten()->SetArt(saSchatten);
        EXPECT_TRUE(Blank(PaintForm(F, 200, 100))) << Typ;
        const TGPGraphicsPath* Outer = F.FormInfos()->OuterPath();
        EXPECT_TRUE(!Outer || Outer->GetPointCount() == 0) << Typ;
        if (Typ != ftStern3D) {
            EXPECT_TRUE(F.CalcFeldName().isEmpty());
        }
    }
    // Zero-sized and many-cornered forms neither crash nor spill out of the field.
    for (const TFormTyp Typ : {ftRechteck, ftStern, ftKreuz2, ftErhTafel, ftDiagStreifen, ftKissen}) {
        TFeldForm F(nullptr, nullptr, 0, 0);
        F.SetFormTyp(Typ);
        F.RahmenForm()->FormInfos().SetEcken(200);
        const QImage Img = PaintForm(F, 0, 0);
        EXPECT_TRUE(Blank(Img.copy(0, 0, 8, 8))) << int(Typ);
    }
}

TEST(FeldForm, RecordRoundTripsByteExact)
{
    TTestLayout Layout;
    for (const TFormTyp Typ : {ftEllipse, ftDiagStreifen, ftVertTafel}) {
        TFeldForm F(Layout.Bereich(), nullptr, 20, 30);
        F.SetFormTyp(Typ);
        F.SetText(QStringLiteral("Zwei\rZeilen"));
        F.SetRahmenBreite(12.5f);
        F.SetRahmenAuto(false);
        F.SetRahmenHell(0x00FFEEDD);
        F.SetDStrPosition(fdspObenRechts);
        F.SetDStrHoehe(50);
        F.SetTafelLinien(true);
        F.SetTLFarbe(0x80FF0000);
        F.SetTLStil(DashStyleDashDot);
        F.Schatten()->SetArt(saGluehen);
        const QByteArray Bytes = WrittenBytes([&](TWriter* W) { F._Write(W); });
        ASSERT_GE(Bytes.size(), 6);
        EXPECT_EQ(Bytes.left(6), QByteArray::fromHex("090405FF0000"));

        const QByteArray Body = Bytes.mid(6);
        TBytesReader R(Body);
        TFeldForm Back(nullptr, nullptr, 0, 0);
        Back._Read(R.get());
        EXPECT_EQ(R->BytesLeft(), 0) << int(Typ);
        EXPECT_EQ(Back.FormTyp(), Typ);
        EXPECT_EQ(Back.Text(), F.Text());
        EXPECT_EQ(Back.TLFarbe(), 0x80FF0000u);
        EXPECT_EQ(Back.DStrPosition(), Typ == ftDiagStreifen ? fdspObenRechts : fdspUntenRechts);
        EXPECT_EQ(WrittenBytes([&](TWriter* W) { Back._Write(W); }), Bytes) << int(Typ);
        TFeldForm Clone(&F);
        EXPECT_EQ(WrittenBytes([&](TWriter* W) { Clone._Write(W); }), Bytes) << int(Typ);
        if (Typ == ftDiagStreifen)
            ExpectEveryTruncationRefused(Body, CurrentSubVersion, [](TReader* Rd) {
                TFeldForm T(nullptr, nullptr, 0, 0);
                T._Read(Rd);
            });
    }
}

TEST(FeldForm, TwoThreadsPaintingOneFieldKeepItsPathsWhole)
{
    TFeldForm F(nullptr, nullptr, 0, 0);
    F.SetFormTyp(ftEllipse);
    F.SetText(QStringLiteral("Oval"));
    std::atomic<int> Leer{0};
    const auto Run = [&] {
        for (int I = 0; I < 30; ++I) {
            QImage Img(140, 140, QImage::Format_ARGB32);
            Img.fill(Qt::transparent);
            TMyGraphics G(&Img, false, true);
            G.TranslateTransform(70, 70);
            F.PaintForm(&G, {-60, -60, 120, 120});
            if (qAlpha(Img.pixel(70, 70)) == 0)
                ++Leer;
        }
    };
    std::thread A(Run), B(Run);
    A.join();
    B.join();
    EXPECT_EQ(Leer.load(), 0);
}

TEST(FeldForm, SelectionOutlineFollowsTheFormAtItsPlace)
{
    TTestLayout Layout;
    TFeldForm F(Layout.Bereich(), nullptr, 100, 50);
    F.SetWidth(300);
    F.SetHeight(200);
    F.SetFormTyp(ftRaute);
    F.PutSelected(true);
    std::vector<std::vector<TPoint>> Polygone;
    FeldHooks.DrawFocusPolygon = [&](TPreview*, const std::vector<TPoint>& Points, const TRect*) {
        Polygone.push_back(Points);
    };
    F.DrawFocusRect(true);
    FeldHooks.DrawFocusPolygon = nullptr;
    // The field's rectangle, then the diamond: its corners on the middles of the rectangle's sides.
    ASSERT_EQ(Polygone.size(), 2u);
    const auto& Rechteck = Polygone[0];
    const auto& Raute = Polygone[1];
    ASSERT_GE(Raute.size(), 5u);
    EXPECT_EQ(Raute.front().X, Raute.back().X);
    int32_t L = Raute[0].X, R = L, O = Raute[0].Y, U = O;
    for (const TPoint& P : Raute) {
        L = std::min(L, P.X);
        R = std::max(R, P.X);
        O = std::min(O, P.Y);
        U = std::max(U, P.Y);
    }
    const int32_t MitteX = (Rechteck[0].X + Rechteck[2].X) / 2, MitteY = (Rechteck[0].Y + Rechteck[2].Y) / 2;
    EXPECT_NEAR((L + R) / 2, MitteX, 1);
    EXPECT_NEAR((O + U) / 2, MitteY, 1);
    EXPECT_NEAR(R - L, 300, 8);
    EXPECT_NEAR(U - O, 200, 8);
    // Nothing is outlined for a field that is not selected.
    F.PutSelected(false);
    Polygone.clear();
    FeldHooks.DrawFocusPolygon = [&](TPreview*, const std::vector<TPoint>& Points, const TRect*) {
        Polygone.push_back(Points);
    };
    F.DrawFocusRect(true);
    FeldHooks.DrawFocusPolygon = nullptr;
    EXPECT_TRUE(Polygone.empty());
}

TEST(FeldForm, ProgramPartsRegisterItWithTheFieldFactory)
{
    RegisterProgramParts();
    const TFeldKlasse* Klasse = FindFeldKlasse(ftForm);
    ASSERT_TRUE(Klasse);
    TTestLayout Layout;
    std::unique_ptr<TFeldBasis> Feld(Klasse->Create(Layout.Bereich(), nullptr, 10, 10));
    ASSERT_TRUE(dynamic_cast<TFeldForm*>(Feld.get()));
    static_cast<TFeldForm*>(Feld.get())->SetFormTyp(ftKreuz1);
    std::unique_ptr<TFeldBasis> Kopie(Klasse->Copy(Feld.get(), 5, 5));
    ASSERT_TRUE(dynamic_cast<TFeldForm*>(Kopie.get()));
    EXPECT_EQ(static_cast<TFeldForm*>(Kopie.get())->FormTyp(), ftKreuz1);
    EXPECT_EQ(FormTypeList().size(), 24u);
    EXPECT_EQ(FormTypeList()[3].second, ftKissen);
}

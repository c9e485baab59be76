/*
 * Tests the grid, which catches or locks positions and moves, and the guide lines, which are
 * clipped to a region and hit by the mouse. TFeldBei supplies a placed field for the grid's move
 * functions; the guide line tests work on a TFuehrungslinien list that creates, numbers and owns
 * its lines. Both types are also written to bytes, read into a second object and written again,
 * and the two byte arrays must match.
 */
#include "workspace/Hilfslinien.h"

#include "../common/StreamBytes.h"
#include "../document/TestFeld.h"
#include "../document/TestLayout.h"
#include "drawing/graphics/MyGraphics.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A field whose rotated bounds start at (X, Y) of a region that lies at the origin.
struct TFeldBei {
    // Declared before feld so that it is destroyed after it, since feld refers to a region of this
    // layout.
    TTestLayout layout;
    TBaseFeld feld;
    TFeldBei(float X, float Y)
    {
        feld.SetBereich(layout.Bereich());
        feld.SetPosX(X);
        feld.SetPosY(Y);
        feld.SetWidth(30);
        feld.SetHeight(30);
        feld.RecalcRects();
        EXPECT_EQ(feld.RotBounds().X, X);
        EXPECT_EQ(feld.Bereich()->GitterRect().X, 0);
        // Sets the move position level with the current snap position, so that a move starts
        // without an offset.
        feld.SetMovePosX(feld.GetSnapPosX());
        feld.SetMovePosY(feld.GetSnapPosY());
    }
};

TEST(GitterTest, DefaultsClearAndRecord)
{
    TGitter gitter(false);
    EXPECT_EQ(gitter.GitterX, 50);
    EXPECT_EQ(gitter.RasterY, 50);
    EXPECT_EQ(gitter.FangDeltaX, 20);
    EXPECT_FALSE(gitter.Einfangen || gitter.Einrasten || gitter.Sichtbar);
    gitter.GVersatzX = gitter.RVersatzY = 10;
    gitter.GitterX = 30;
    gitter.Einrasten = true;
    gitter.Sichtbar = true;
    // Clear restores spacing and switches but leaves the offsets as they are, here 10.
    gitter.Clear();
    EXPECT_EQ(gitter.GVersatzX, 10);
    EXPECT_EQ(gitter.RVersatzY, 10);
    EXPECT_EQ(gitter.GitterX, 50);
    EXPECT_FALSE(gitter.Einrasten || gitter.Sichtbar);

    gitter.FangDeltaY = 7.5f;
    gitter.Einfangen = true;
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { gitter.Write(w); });
    // Starts out visible, so the false checked below can only come from the record.
    TGitter gelesen(true);
    TBytesReader r(bytes);
    gelesen.Read(r.get());
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { gelesen.Write(w); }), bytes);
    EXPECT_FALSE(gelesen.Sichtbar);
    EXPECT_EQ(gelesen.FangDeltaY, 7.5f);
}

TEST(GitterTest, NewFieldPositionsAreCaughtOrLocked)
{
    struct Fall {
        bool einfangen, einrasten;
        float x, erwartet;
    };
    // With lines every 50 and a catch distance of 20, 65 is 15 away from 50 and is caught, while
    // 75 is 25 away from both neighbours and stays. Locking has no such distance: 75 goes to 50
    // and 76 to 100.
    for (const Fall& f : {Fall{true, false, 65, 50}, Fall{true, false, 75, 75}, Fall{true, true, 75, 50},
                          Fall{false, true, 76, 100}, Fall{true, false, 131, 150}, Fall{false, false, 65, 65}}) {
        TGitter gitter(false); // hidden grids still correct new positions
        gitter.Einfangen = f.einfangen;
        gitter.Einrasten = f.einrasten;
        float x = f.x, y = f.x;
        gitter.KorrigierePos(x, y);
        EXPECT_EQ(x, f.erwartet) << f.x << ' ' << f.einfangen << f.einrasten;
        EXPECT_EQ(y, f.erwartet);
    }
}

TEST(GitterTest, KeyboardStepsFollowTheRaster)
{
    TGitter gitter(true);
    TFeldBei bei100(100, 100), bei110(110, 110);
    // The results are distances, not positions. From 110 the next line to the right is 150, so 40,
    // and to the left 100, so -10. A field already on a line moves a full step of 50.
    EXPECT_EQ(gitter.GetNextRightRaster(&bei100.feld, true), 50);
    EXPECT_EQ(gitter.GetNextRightRaster(&bei110.feld, true), 40);
    EXPECT_EQ(gitter.GetNextLeftRaster(&bei110.feld, true), -10);
    EXPECT_EQ(gitter.GetNextLeftRaster(&bei100.feld, true), -50);
    EXPECT_EQ(gitter.GetNextBottomRaster(&bei110.feld, true), 40);
    EXPECT_EQ(gitter.GetNextTopRaster(&bei110.feld, true), -10);
}

TEST(GitterTest, MouseMovesLockOnTheRasterFromHalfAStep)
{
    struct Fall {
        float d, erwartet;
    };
    // Reference point on the raster at 100, raster 50.
    for (const Fall& f : {Fall{-24, 0}, Fall{-25, -50}, Fall{24, 0}, Fall{25, 50}, Fall{0, 0}}) {
        TGitter gitter(true);
        gitter.Einrasten = true;
        TFeldBei feld(100, 100);
        // A move of -25 would reach 75, half a step, and is stretched to -50; one of -24 is taken
        // back to 0. The return value tells whether a move is left.
        float dx = f.d, dy = 0;
        const bool bewegt = gitter.FeldEinfangen(&feld.feld, dx, dy);
        EXPECT_EQ(dx, f.erwartet) << f.d;
        EXPECT_EQ(bewegt, f.erwartet != 0);
    }
    // Caught on the grid line at 100: stays while the unsnapped position is within 80..120.
    for (const Fall& f : {Fall{-20, 0}, Fall{20, 0}, Fall{-21, -21}}) {
        TGitter gitter(true);
        gitter.Einfangen = true;
        TFeldBei feld(100, 100);
        float dx = f.d;
        gitter.FeldEinfangenHorz(&feld.feld, dx);
        EXPECT_EQ(dx, f.erwartet) << f.d;
    }
    // A hidden grid leaves a mouse move as it is, while KorrigierePos corrects new positions even
    // then.
    TGitter versteckt(false);
    versteckt.Einrasten = true;
    TFeldBei feld(100, 100);
    float dx = 3, dy = 0;
    EXPECT_TRUE(versteckt.FeldEinfangen(&feld.feld, dx, dy));
    EXPECT_EQ(dx, 3);
}

TEST(GitterTest, ZeroSpacingFromADamagedFileGivesNoLines)
{
    TGitter gitter(true);
    // Counting up in steps of 0 would never reach the far edge, so DrawGitter must come to an end
    // by itself. Position and move along X then pass unchanged although catching and locking are
    // both on.
    gitter.GitterX = 0;
    gitter.GitterY = 0.001f;
    gitter.RasterX = 0;
    gitter.Einfangen = gitter.Einrasten = true;
    QImage bild(50, 50, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    {
        TMyGraphics g(&bild, false, true);
        gitter.DrawGitter(&g, 100, TGPRectF{0, 0, 50, 50}, nullptr);
    }
    float x = 33, y = 33;
    gitter.KorrigierePos(x, y);
    EXPECT_EQ(x, 33);
    TFeldBei feld(100, 100);
    float dx = 7, dy = 0;
    gitter.FeldEinfangen(&feld.feld, dx, dy);
    EXPECT_EQ(dx, 7);
}

TEST(GitterTest, StatusHint)
{
    TGitter gitter(false);
    EXPECT_EQ(gitter.StatusMitHinweis("Verschieben"), "Verschieben");
    gitter.Einfangen = gitter.Einrasten = true;
    EXPECT_EQ(gitter.StatusMitHinweis("Verschieben"), "Verschieben ~Umschalt~ verhindert Einfangen/Einrasten.");
}

TEST(FuehrungslinienTest, AnglesFoldIntoTheirRange)
{
    // Angles 180 apart describe the same line, so values fold by multiples of 180 into -45 to 135,
    // both ends included: -60 + 180 and -600 + 720 both give 120, and 180 becomes 0.
    for (auto [winkel, erwartet] : std::vector<std::pair<float, float>>{
             {-60, 120}, {300, 120}, {135, 135}, {-45, -45}, {480, 120}, {-600, 120}, {180, 0}}) {
        TFuehrungslinie linie(nullptr, 0, 0, winkel);
        EXPECT_FLOAT_EQ(linie.Drehung(), erwartet) << winkel;
    }
    TFuehrungslinie h(nullptr, 0, 0, 180), v(nullptr, 0, 0, -90), d(nullptr, 0, 0, 45);
    EXPECT_EQ(h.LineType(), ltHorizontal);
    EXPECT_EQ(v.LineType(), ltVertikal);
    EXPECT_EQ(d.LineType(), ltDiagonal);
}

TEST(FuehrungslinienTest, LinesAreClippedToTheRegionAndHitInABand)
{
    TFuehrungslinien liste;
    liste.Sichtbar = true;
    liste.UpdatePosition(TGPRectF{0, 0, 100, 50});
    // Y grows downwards: from (10, 0) the 45 degree line drops 50 to the lower edge and so runs 50
    // to the right, ending at x 60.
    TFuehrungslinie* schraeg = liste.CreateNewLine(10, 0, 45);
    EXPECT_FLOAT_EQ(schraeg->StartX(), 10);
    EXPECT_FLOAT_EQ(schraeg->StartY(), 0);
    EXPECT_FLOAT_EQ(schraeg->EndeX(), 60);
    EXPECT_FLOAT_EQ(schraeg->EndeY(), 50);
    TFuehrungslinie* steil = liste.CreateNewLine(50, 25, 100);
    EXPECT_FLOAT_EQ(steil->StartY(), 0);
    EXPECT_FLOAT_EQ(steil->EndeY(), 50);

    TFuehrungslinie* h = liste.CreateNewLine(20, 30, 0);
    EXPECT_EQ(h->StartX(), 0);
    EXPECT_EQ(h->EndeX(), 100);
    EXPECT_EQ(h->ID(), 3);
    EXPECT_TRUE(h->IsHitLinie(80, 34));
    EXPECT_TRUE(h->IsHitLinie(80, 26));
    EXPECT_FALSE(h->IsHitLinie(80, 36));
    EXPECT_FALSE(h->IsHitLinie(80, 24));
    // Half the zoom doubles the hit band: before, 4 off the line hits and 6 misses; now 9 hits and
    // 11 misses.
    liste.UpdateZoom(50);
    EXPECT_TRUE(h->IsHitLinie(80, 39));
    EXPECT_FALSE(h->IsHitLinie(80, 41));
    EXPECT_TRUE(h->IsHitPunkt(20 + 15, 30));
    EXPECT_FALSE(h->IsHitPunkt(20 + 17, 30));

    h->SetSichtbar(false);
    EXPECT_FALSE(h->IsHitLinie(80, 30));
    // One unit is a tenth of a millimetre, so y 30 reads as 3,00 mm.
    EXPECT_EQ(h->Name(), "horizontal bei 3,00 mm");
}

TEST(FuehrungslinienTest, RecordRoundTripsAndOldFilesKeepOrange)
{
    TFuehrungslinien liste;
    liste.Sichtbar = true;
    liste.FangDelta = 12;
    liste.CreateNewLine(10, 20, 0);
    liste.CreateNewLine(30, 40, 45);
    liste.CreateNewLine(50, 60, 90)->SetEinfangen(false);
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { liste.Write(w); });
    TFuehrungslinien gelesen;
    TBytesReader r(bytes);
    gelesen.Read(r.get());
    ASSERT_EQ(gelesen.Count(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(gelesen.Linie(i)->ID(), i + 1);
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { gelesen.Write(w); }), bytes);
    EXPECT_EQ(gelesen.NextID(), 4);

    // Of the two stored colours only the first is taken over; BerFarbe stays at 0xFFFFA500. The
    // values are passed as int64_t because they exceed the range of int32_t.
    const QByteArray alt = WrittenBytes([](TWriter* w) {
        w->WriteBoolean(false);
        w->WriteInteger(int64_t{0xFF00FF00});
        w->WriteInteger(int64_t{0xFF00FFFF});
        w->WriteFloat(9);
        w->WriteBoolean(false);
        w->WriteBoolean(true);
        w->WriteBoolean(false);
    });
    TFuehrungslinien aeltere;
    TBytesReader ra(alt, 31);
    aeltere.Read(ra.get());
    EXPECT_EQ(aeltere.BerFarbe, 0xFFFFA500u);
    EXPECT_EQ(aeltere.Farbe, 0xFF00FF00u);
    EXPECT_EQ(aeltere.FangDelta, 9);
    EXPECT_TRUE(aeltere.ObjRastPunkt);
}

TEST(FuehrungslinienTest, ActiveLineDeletingAndCopies)
{
    TFuehrungslinien liste;
    EXPECT_FALSE(liste.DeleteAktLinie());
    liste.UpdatePosition(TGPRectF{0, 0, 100, 50});
    liste.Sichtbar = true;
    liste.CreateNewLine(0, 10, 0);
    liste.CreateNewLine(0, 40, 0);
    // A hit also makes the line the active one. With the list hidden nothing is hit, and the
    // active line stays.
    EXPECT_TRUE(liste.IsHitLinie(50, 11));
    EXPECT_EQ(liste.AktLinie()->ID(), 1);
    liste.Sichtbar = false;
    EXPECT_FALSE(liste.IsHitLinie(50, 40));
    EXPECT_EQ(liste.AktLinie()->ID(), 1);

    std::unique_ptr<TFuehrungslinien> kopie(liste.Clone());
    kopie->Linie(0)->SetDrehPosY(20);
    EXPECT_EQ(liste.Linie(0)->DrehPosY(), 10);
    liste.Assign(kopie.get());
    // After Assign the active line keeps its ID 1 but must be the list's own object, not a line of
    // kopie or one that was replaced.
    EXPECT_EQ(liste.AktLinie(), liste.FindLine(1));
    EXPECT_EQ(liste.Linie(0)->DrehPosY(), 20);
    EXPECT_TRUE(liste.DeleteAktLinie());
    EXPECT_EQ(liste.Count(), 1);
    EXPECT_EQ(liste.AktLinie(), nullptr);
    liste.Clear();
    EXPECT_FALSE(liste.HatLinien());
    EXPECT_EQ(liste.Farbe, 0xFF0000FFu);
}

} // namespace

/*
 * Checks a note field, a heading band beside an area of ruled lines, from its calculated geometry
 * to its pixels. The geometry tests pass a content rectangle in directly and compare separator,
 * note area and line positions, including damaged settings. The record test writes a field through
 * a list, reads it back, copies it and cuts its bytes short. The paint test then looks for the
 * colours at the places the geometry gives. The design view flag is global state shared between
 * tests, so the fixture resets it after each one.
 */
#include "fields/text/FeldNotizen.h"

#include "../../common/StreamBytes.h"
#include "../../document/TestLayout.h"
#include "TextFelder.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/LineInfo.h"
#include "platform/rtl/Exceptions.h"
#include "text/effects/TextInfo.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FeldNotizenTest : ::testing::Test {
    TTestLayout layout;
    TTextFelder felder;
    // The paint test switches the design view on globally; left on, it would change what later
    // tests paint.
    void TearDown() override { AnsichtFlags = {}; }
};

// Gives the line positions from the top of the note area, so the expected values do not depend on
// where the rectangle lies.
std::vector<float> Linien(const TFeldNotizen::TNotizGeometrie& G)
{
    std::vector<float> unterNotizen;
    for (float y : G.LinienY)
        unterNotizen.push_back(y - G.Notizen.Y);
    return unterNotizen;
}

TEST_F(FeldNotizenTest, DefaultsOnAContentRectangleOf300By200)
{
    TFeldNotizen feld(layout.Bereich(), nullptr, 0, 0);
    EXPECT_EQ(feld.Text(), "Notizen:");
    EXPECT_TRUE(feld.DoOuterFill());
    EXPECT_EQ(feld.OuterFill()->LineWidth(), 3);
    EXPECT_FALSE(feld.InnerFill()->DoFill());
    EXPECT_FALSE(feld.CanRotateType());
    EXPECT_EQ(feld.FeldName(), "Notizfeld");

    const auto g = feld.Geometrie(TGPRectF{10, 20, 300, 200});
    EXPECT_TRUE(g.Trennlinie);
    // The heading band takes 50 off the top: 20 + 50 = 70 for the separator, and 200 - 50 = 150
    // remain for the notes.
    EXPECT_EQ(g.TrennVon, (TGPPointF{10, 70}));
    EXPECT_EQ(g.TrennBis, (TGPPointF{310, 70}));
    EXPECT_EQ(g.Notizen, (TGPRectF{10, 70, 300, 150}));
    // A fourth line at 160 would pass 150 - 20.
    EXPECT_EQ(Linien(g), (std::vector<float>{40, 80, 120}));
    EXPECT_EQ(g.LinieX0, 10);
    EXPECT_EQ(g.LinieX1, 310);
}

TEST_F(FeldNotizenTest, BandSidesCountsAndMargins)
{
    TFeldNotizen feld(layout.Bereich(), nullptr, 0, 0);
    feld.SetUeberSchriftLage(ulRechts);
    feld.SetFesteGroesse(false);
    // A quarter of the width of 400 is a band of 100. On the right it starts at 300, and the
    // distance of 10 comes off the notes, which leaves them 290.
    feld.SetRelativ(0.25f);
    feld.SetAbstand(10);
    auto g = feld.Geometrie(TGPRectF{0, 0, 400, 200});
    EXPECT_EQ(g.Band, (TGPRectF{300, 0, 100, 200}));
    EXPECT_EQ(g.TrennVon, (TGPPointF{300, 0}));
    EXPECT_EQ(g.Notizen, (TGPRectF{0, 0, 290, 200}));

    feld.SetUeberSchriftLage(ulLinks);
    g = feld.Geometrie(TGPRectF{0, 0, 400, 200});
    // On the left the separator stays at the band's edge, 100, while the notes begin behind the
    // distance at 110.
    EXPECT_EQ(g.TrennVon, (TGPPointF{100, 0}));
    EXPECT_EQ(g.Notizen, (TGPRectF{110, 0, 290, 200}));

    // Without heading the lines use the whole rectangle; a count spreads them evenly.
    feld.SetZeigeUeberschrift(false);
    feld.SetFesterAbstand(false);
    feld.SetLinienAnzahl(3);
    feld.SetAbstOben(5);
    feld.SetAbstUnten(15);
    feld.SetAbstLinks(7);
    g = feld.Geometrie(TGPRectF{0, 0, 400, 120});
    EXPECT_FALSE(g.Trennlinie);
    EXPECT_EQ(g.Notizen, (TGPRectF{0, 0, 400, 120}));
    // Of the height of 120 the margins leave 120 - 5 - 15 = 100. Three lines cut that into four
    // parts of 25, so they lie at 5 + 25 = 30, 55 and 80.
    EXPECT_EQ(g.LinienY, (std::vector<float>{30, 55, 80}));
    EXPECT_EQ(g.LinieX0, 7);

    // A band larger than the rectangle turns the note area round instead of making it negative.
    feld.SetZeigeUeberschrift(true);
    feld.SetUeberSchriftLage(ulOben);
    feld.SetFesteGroesse(true);
    feld.SetFest(150);
    feld.SetAbstand(0);
    g = feld.Geometrie(TGPRectF{0, 0, 400, 100});
    // 100 - 150 leaves a height of -50 starting at 150; turned round, that is 50 starting at 100.
    EXPECT_EQ(g.Notizen, (TGPRectF{0, 100, 400, 50}));
}

TEST_F(FeldNotizenTest, DamagedLineSettingsDrawNoLinesAndEnd)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Fest chooses which value counts, the distance or the number of lines, and the other is
    // ignored: the tiny distance draws lines although the count is 0. A count of -1 is a case of
    // its own, as it makes the divisor, count plus one, zero. The tiny distance and the huge count
    // both have to end, here at 150 lines.
    const struct {
        bool Fest;
        float Abstand;
        int32_t Anzahl;
        size_t Linien;
    } cases[] = {
        {true, 0, 10, 0},      {true, -40, 10, 0},
        {true, nan, 10, 0},    {false, 40, 0, 0},
        {false, 40, -1, 0},    {false, 40, -7, 0},
        {true, 1e-9f, 0, 150}, {false, 40, std::numeric_limits<int32_t>::max(), 150},
    };
    TFeldNotizen feld(layout.Bereich(), nullptr, 0, 0);
    for (const auto& c : cases) {
        feld.SetFesterAbstand(c.Fest);
        feld.SetLinienFest(c.Abstand);
        feld.SetLinienAnzahl(c.Anzahl);
        const auto g = feld.Geometrie(TGPRectF{0, 0, 300, 200});
        EXPECT_EQ(g.LinienY.size(), c.Linien) << c.Fest << " " << c.Abstand << " " << c.Anzahl;
    }
}

TEST_F(FeldNotizenTest, RecordRoundTripsByteExactAndCopiesKeepEverything)
{
    auto* feld = new TFeldNotizen(layout.Bereich(), nullptr, 100, 100);
    // The default outer line is 3 wide on each side, so 306 by 206 leaves a content rectangle of
    // 300 by 200.
    feld->SetWidth(306);
    feld->SetHeight(206);
    feld->SetUeberSchriftLage(ulLinks);
    feld->SetText(QStringLiteral("Bemerkungen"));
    feld->SetAbstand(4);
    feld->SetTLFarbe(0x80FF0000);
    feld->SetLinienFarbe(0xFF00FF00);
    feld->SetFesterAbstand(false);
    feld->SetLinienAnzahl(-1); // kept as read, only painting ignores it
    feld->SetAbstRechts(12);
    feld->FontInfo()->SetSize(14);
    feld->TextInfo()->SetAlignmentH(StringAlignmentNear);
    felder.Add(feld);

    const QByteArray bytes = WrittenBytes([&](TWriter* w) { felder._Write(w); });
    TTextFelder gelesen;
    auto* back = ReadSingleFeld<TFeldNotizen>(gelesen, bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->UeberSchriftLage(), ulLinks);
    EXPECT_EQ(back->Text(), "Bemerkungen");
    EXPECT_EQ(back->TLFarbe(), 0x80FF0000u);
    EXPECT_EQ(back->LinienAnzahl(), -1);
    EXPECT_EQ(back->AbstRechts(), 12);
    // Writing the field that was read must give the same bytes, which also covers the values not
    // compared one by one above.
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { gelesen._Write(w); }), bytes);

    std::unique_ptr<TFeldBasis> clone(gelesen.CloneFeld(back));
    std::unique_ptr<TFeldBasis> copy(gelesen.CopyFeld(back, 10, 10));
    for (TFeldBasis* k : {clone.get(), copy.get()}) {
        auto* n = dynamic_cast<TFeldNotizen*>(k);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->Abstand(), 4);
        EXPECT_EQ(n->Text(), "Bemerkungen");
        EXPECT_EQ(n->AbstRechts(), 12);
        EXPECT_EQ(n->FontInfo()->Size(), 14);
    }
    // Only the clone is compared by its bytes; the copy was made for another position, 10, 10.
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { clone->_Write(w); }), WrittenBytes([&](TWriter* w) { back->_Write(w); }));

    // A distance that is no number is a broken file, not a reason to hang.
    back->SetLinienFest(std::numeric_limits<float>::quiet_NaN());
    // Reads one record into a throwaway field without a parent, so the same function serves the
    // broken, the whole and the shortened bytes.
    auto lies = [](TReader* r) { TFeldNotizen(nullptr, nullptr, 0, 0)._Read(r); };
    TBytesReader kaputt(Rumpf(back));
    EXPECT_THROW(lies(kaputt.get()), EReadError);

    // A valid distance has to be back first, otherwise each read would fail on the NaN and the
    // shortened records would prove nothing.
    back->SetLinienFest(40);
    const QByteArray rumpf = Rumpf(back);
    TBytesReader ganz(rumpf);
    lies(ganz.get());
    // The whole record must read to its last byte, so that the refusals below can only come from
    // the missing end.
    EXPECT_EQ(ganz->BytesLeft(), 0);
    ExpectEveryTruncationRefused(rumpf, CurrentSubVersion, lies);
}

TEST_F(FeldNotizenTest, PaintsSeparatorAndLinesWhereTheGeometrySays)
{
    // Outer line 3 wide: the content rectangle is 300 × 200.
    TFeldNotizen feld(layout.Bereich(), nullptr, 100, 100);
    feld.SetWidth(306);
    feld.SetHeight(206);
    feld.SetTLDicke(4);
    feld.SetLinienDicke(4);
    feld.SetLinienFarbe(0xFF0000FF);
    QImage image(1000, 500, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The graphics object ends with this block, before the pixels are looked at.
        TMyGraphics g(&image, false, true);
        feld.Paint(&g);
    }
    // Steps over the outer line of 3 to the corner of the content rectangle, from which the
    // geometry counts.
    const int links = int(feld.WinRect().X) + 3, oben = int(feld.WinRect().Y) + 3;
    const int x = links + 250; // right of the heading text
    EXPECT_EQ(image.pixel(x, oben + 50), 0xFF808080u);
    // The lines are 4 thick, so a pixel at the calculated position lies inside the line and has
    // its full colour.
    for (int y : {40, 80, 120})
        EXPECT_EQ(image.pixel(x, oben + 50 + y), 0xFF0000FFu) << y;
    // No fourth line at 160, where the next step of 40 would put it, and nothing at 60, between
    // two lines.
    EXPECT_EQ(image.pixel(x, oben + 50 + 160), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(x, oben + 50 + 60), 0xFFFFFFFFu);
    ASSERT_TRUE(feld.TextChars()) << "the heading is laid out";

    // The design view paints only the silver box.
    AnsichtFlags.DesignView = true;
    image.fill(Qt::white);
    {
        TMyGraphics g(&image, false, true);
        feld.Paint(&g);
    }
    // The first note line would be here; silver shows that the design view leaves it out.
    EXPECT_EQ(image.pixel(x, oben + 50 + 40), 0xFFC0C0C0u);
}

} // namespace

/*
 * Exercises a pattern of squares in a grid: its stored record, the turn each square gets, where
 * the block lands in an area, and what happens when the grid is resized or read from a damaged
 * record. Settings go in through the setters, and the squares are then read back with GetQuadrat,
 * which takes the column before the row. One helper collects the turns as numbers, the other
 * paints into an image whose pixels the tests probe.
 */
#include "fills/patterns/PatternQuadrate.h"

#include "PatternRecords.h"
#include "drawing/graphics/MyGraphics.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

// The turns of every square, row by row.
std::vector<float> QuadrateTurns(const TPatternQuadrate& P)
{
    std::vector<float> turns;
    for (int32_t i = 0; i < P.Reihen(); ++i)
        for (int32_t j = 0; j < P.Spalten(); ++j)
            turns.push_back(P.GetQuadrat(j, i)->Drehung());
    return turns;
}

// The image starts white, so a white pixel means that nothing was painted there. The inner block
// ends the graphics object before the image is returned.
QImage QuadratePainted(TPatternQuadrate& P, const TGPRectF& Area, QSize Size = QSize(100, 100))
{
    QImage img(Size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        TMyGraphics g(&img, false, true);
        P.Draw(&g, Area);
    }
    return img;
}

} // namespace

TEST(PatternQuadrate, RecordsKeepColoursAndTurnsByteExact)
{
    TPatternQuadrate p;
    ExpectRecordRoundTrips(&p);
    p.SetFarbenZufall(rcrDark);
    p.SetFarben(pqfZufaellig);
    p.SetDrehZufall(true);
    p.SetDrehung(30);
    p.SetReihen(3);
    p.SetSpalten(4);
    p.SetHAlign(raFar);
    p.FarbeAdd(0x80102030);
    ExpectRecordRoundTrips(&p);
    // Colours and turns were set to random, so equal squares show that the record carries each
    // square's own values and that reading does not draw new ones.
    const auto back = LoadedPattern(PatternRecord(&p));
    const auto* q = static_cast<const TPatternQuadrate*>(back.get());
    ASSERT_EQ(q->RowCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 4; ++j) {
            EXPECT_EQ(q->GetQuadrat(j, i)->Color1(), p.GetQuadrat(j, i)->Color1());
            EXPECT_EQ(q->GetQuadrat(j, i)->Drehung(), p.GetQuadrat(j, i)->Drehung());
        }

    // An opaque colour takes the 64-bit tag, transparent white the 32-bit one.
    const TPatternQuadratInfo square(0xFFBA55D3, 0x00FFFFFF, bfColor1);
    // The first colour is one tag byte and eight value bytes, which puts the second tag at index
    // 9. 0xFFBA55D3 is above the signed 32-bit range, while 0x00FFFFFF fits into it.
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { square.Write(w); });
    EXPECT_EQ(uint8_t(bytes[0]), vaInt64);
    EXPECT_EQ(uint8_t(bytes[9]), vaInt32);
}

TEST(PatternQuadrate, TurnsFollowTheSpreadLevels)
{
    TPatternQuadrate p;
    p.SetDrehVerlauf(bfColor1);
    p.SetDrehung(45);
    for (float t : QuadrateTurns(p))
        EXPECT_EQ(t, 45);
    // With a single level for the whole block there is nothing to reverse, so the turn stays at
    // 45.
    p.SetDrehInverse(true);
    for (float t : QuadrateTurns(p))
        EXPECT_EQ(t, 45);

    // Random turns are k/255 of the whole, k below the level.
    p.SetDrehZufall(true);
    for (float t : QuadrateTurns(p)) {
        // Undoes the scaling: a turn of 9 out of 45 gives k = 51. The tolerance covers float
        // rounding.
        const float k = t / 45 * 255;
        EXPECT_NEAR(k, std::round(k), 1e-3);
        EXPECT_LT(std::round(k), 255);
    }

    // A spread across the block: the black end stays upright, the white end turns fully, and no
    // level between 1 and 4 or 251 and 254 survives.
    TPatternQuadrate s;
    // Sixty squares over 255 levels lie about 4.3 levels apart, close enough for some to land
    // between 1 and 4 if the levels near the ends were not pulled to 0 or 255.
    s.SetReihen(1);
    s.SetSpalten(60);
    s.SetGroesse(4);
    s.SetZwischenraum(1);
    s.SetDrehVerlauf(bfHorz);
    s.SetDrehung(90);
    const std::vector<float> turns = QuadrateTurns(s);
    std::set<int> levels;
    for (float t : turns)
        levels.insert(int(std::lround(t / 90 * 255)));
    EXPECT_TRUE(levels.count(0) && levels.count(255));
    for (int v : levels)
        EXPECT_TRUE(v == 0 || v == 255 || (v >= 5 && v <= 250)) << v;
    EXPECT_NE(turns.front(), turns.back());

    s.SetDrehung(0);
    for (float t : QuadrateTurns(s))
        EXPECT_EQ(t, 0);
}

TEST(PatternQuadrate, BlockIsPlacedByItsAlignmentAndMargins)
{
    // A 2 x 2 block of 10-unit squares with a gap of 10: 30 wide.
    TPatternQuadrate p;
    p.SetReihen(2);
    p.SetSpalten(2);
    p.SetGroesse(10);
    p.SetZwischenraum(10);
    p.SetFarbe1(0xFF0000FF);
    p.SetHAbstand(5);
    p.SetVAbstand(5);
    struct Case {
        TRectAlign Align;
        int FirstLeft;
    } cases[] = {{raNear, 5}, {raCenter, 35}, {raFar, 65}};
    // In a width of 100, near starts at the margin of 5, centre at (100 - 30) / 2 = 35 without the
    // margin, and far at 100 - 30 - 5 = 65.
    for (const Case& c : cases) {
        p.SetHAlign(c.Align);
        p.SetVAlign(raNear);
        const QImage img = QuadratePainted(p, TGPRectF{0, 0, 100, 100});
        EXPECT_EQ(img.pixel(c.FirstLeft + 1, 10), qRgb(0, 0, 255)) << int(c.Align);
        EXPECT_EQ(img.pixel(c.FirstLeft - 1, 10), qRgb(255, 255, 255)) << int(c.Align);
        EXPECT_EQ(img.pixel(c.FirstLeft + 15, 10), qRgb(255, 255, 255)) << "gap " << int(c.Align);
        // The second column spans 20 to 30 from the block's left edge and the second row spans y
        // 25 to 35, so this probe hits the last square.
        EXPECT_EQ(img.pixel(c.FirstLeft + 25, 30), qRgb(0, 0, 255)) << "last square " << int(c.Align);
    }
}

TEST(PatternQuadrate, ResizingKeepsTheGridWholeAndRecolours)
{
    TPatternQuadrate p;
    p.SetFarben(pqfAuswahl);
    // Growing to 12 and then shrinking to 10 must leave column 9 in every row and drop column 10.
    p.SetSpalten(12);
    p.SetSpalten(10);
    for (int32_t i = 0; i < p.Reihen(); ++i)
        EXPECT_NO_THROW(p.GetQuadrat(9, i));
    EXPECT_THROW(p.GetQuadrat(10, 0), EListError);
    // Every square took a colour of the list.
    const auto& list = p.FarbenListe();
    for (int32_t j = 0; j < 10; ++j)
        EXPECT_NE(std::find(list.begin(), list.end(), p.GetQuadrat(j, 9)->Color1()), list.end());
    // One colour keeps the second colour and the turn.
    TPatternQuadratInfo q(1, 2, bfVert);
    q.SetDrehung(7);
    q.SetEinfarbig(3);
    EXPECT_EQ(q.Color2(), 2u);
    EXPECT_EQ(q.Drehung(), 7);
    EXPECT_EQ(q.Verlauf(), bfColor1);
    // An empty list leaves the colours alone.
    p.FarbenAnzahl(0);
    // An empty list has no entry to pick, so the call has to return without choosing one.
    p.Faerben();
}

TEST(PatternQuadrate, DamagedGridsAreCompletedAndHugeBlocksRefused)
{
    // A grid of one square under counts of 10 x 10.
    auto record = [](int32_t Reihen, int32_t Spalten) {
        // The fields stand in the order in which Load reads them: the type code, the stored grid
        // with its own counts of 1 x 1, then the counts the pattern claims.
        return WrittenBytes([&](TWriter* w) {
            w->WriteInteger(int32_t(ptQuadrate));
            w->WriteBoolean(false);
            w->WriteInteger(1);
            w->WriteInteger(1);
            TPatternQuadratInfo(0xFF00FF00, 0, bfColor1).Write(w);
            w->WriteInteger(Reihen);
            w->WriteInteger(Spalten);
            for (double v : {30.0, 10.0, 0.0})
                w->WriteFloat(v);
            w->WriteInteger(0);
            w->WriteBoolean(false);
            w->WriteBoolean(false);
            w->WriteInteger(0);
            w->WriteInteger(0);
            // As a 64-bit value the opaque red stays positive. It is the first colour, which the
            // squares missing from the grid take.
            w->WriteInteger(int64_t(0xFFFF0000));
            w->WriteInteger(0);
            w->WriteInteger(0);
            w->WriteInteger(0);
            w->WriteBoolean(false);
            w->WriteFloat(20);
            w->WriteFloat(20);
            w->WriteInteger(1);
            w->WriteInteger(1);
        });
    };
    {
        TBytesReader r(record(10, 10));
        std::unique_ptr<TPatternBasic> p(TPatternBasic::Load(r.get()));
        auto* q = static_cast<TPatternQuadrate*>(p.get());
        ASSERT_EQ(q->RowCount(), 10);
        EXPECT_EQ(q->GetQuadrat(0, 0)->Color1(), 0xFF00FF00u) << "the stored square stays";
        EXPECT_EQ(q->GetQuadrat(9, 9)->Color1(), 0xFFFF0000u) << "the missing ones take the first colour";
        const QImage img = QuadratePainted(*q, TGPRectF{0, 0, 400, 400}, QSize(400, 400));
        // Ten squares of 30 with gaps of 10 are 390 wide, centred in 400 from 5 to 395. The last
        // square starts at 365, so 375 lies inside it.
        EXPECT_EQ(img.pixel(395 - 20, 395 - 20), qRgb(255, 0, 0));
        q->Faerben();
        q->Drehen();
    }
    // Negative counts and a million squares must be refused while reading. The delete frees the
    // pattern if Load returns one after all.
    for (auto counts : {std::pair{-1, 10}, std::pair{1000, 1000}, std::pair{10, -5}}) {
        TBytesReader r(record(counts.first, counts.second));
        EXPECT_THROW(delete TPatternBasic::Load(r.get()), EReadError) << counts.first << " x " << counts.second;
    }
}

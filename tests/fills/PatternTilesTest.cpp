/*
 * Checks floor tile patterns from four sides: records survive writing, reading and cloning, walks
 * put rows where the offset asks, painting puts grout and tiles on the expected pixels, and absurd
 * sizes stay bounded. Two tiles count as equal here when they write the same bytes, so the helpers
 * turn a tile or a whole pattern into bytes and read a tile back. EveryTile supplies the samples
 * for the round-trip and truncation tests. The geometry tests call Walk with recording or empty
 * callbacks and paint nothing, while the painting tests look at single pixels of a white image.
 */
#include "fills/FillBasic.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternTiles.h"
#include "fills/tiles/PatternTile.h"

#include "../common/StreamBytes.h"
#include "FuzzedFillRecord.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Brush.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

QByteArray TileBytes(const TPatternTileBasic* Tile)
{
    return WrittenBytes([&](TWriter* w) { Tile->Write(w); });
}

// The record of the pattern around a tile. It has to be read with TPatternBasic::Load, whereas the
// bytes of the overload above go to TPatternTileBasic::Load.
QByteArray TileBytes(const TPatternBasic* Pattern)
{
    return WrittenBytes([&](TWriter* w) { Pattern->Write(w); });
}

std::unique_ptr<TPatternTileBasic> LoadedTile(const QByteArray& Bytes)
{
    TBytesReader r(Bytes);
    std::unique_ptr<TPatternTileBasic> tile(TPatternTileBasic::Load(r.get()));
    // Bytes left over would mean that reading and writing disagree about the fields, even if the
    // tile itself looks right.
    EXPECT_EQ(r->BytesLeft(), 0);
    return tile;
}

void Recolour(TPatternFill* Fill)
{
    Fill->SetFillType(pftMultiColor);
    Fill->AddColor(0x40102030);
    // Flipped rather than set, so that it differs from the default whichever way that stands.
    Fill->SetLineByLine(!Fill->LineByLine());
}

// Every tile kind, once with its defaults and once with every setting changed.
std::vector<std::unique_ptr<TPatternTileBasic>> EveryTile()
{
    std::vector<std::unique_ptr<TPatternTileBasic>> tiles;
    tiles.push_back(std::make_unique<TPatternTileRechteck>());
    tiles.push_back(std::make_unique<TPatternTileRaute>());
    tiles.push_back(std::make_unique<TPatternTileSechseck>());
    tiles.push_back(std::make_unique<TPatternTileAchteck>());
    tiles.push_back(std::make_unique<TPatternTileEllenbogen>());
    tiles.push_back(std::make_unique<TPatternTileParkett>());

    // From here on the changed half. A setting left at its default would round-trip even if the
    // record dropped it, so a new setting of a kind belongs in this list too.
    auto rect = std::make_unique<TPatternTileRechteck>();
    rect->SetSizeX(70.5f);
    rect->SetSizeY(55);
    rect->SetSizeF(0);
    rect->SetVersatz(ptrvDreiViertel);
    rect->SetFortlaufend(false);
    Recolour(rect->KachelFuellung());
    auto rhomb = std::make_unique<TPatternTileRaute>();
    rhomb->SetRautenBreite(60);
    rhomb->SetRautenHoehe(75);
    Recolour(rhomb->RautenFuellung());
    auto hex = std::make_unique<TPatternTileSechseck>();
    hex->SetGroesse(77);
    hex->SetAufSpitze(true);
    Recolour(hex->Fuellung());
    auto oct = std::make_unique<TPatternTileAchteck>();
    oct->SetGedreht(true);
    oct->SetGroesse(123);
    Recolour(oct->FuellungQ());
    auto elbow = std::make_unique<TPatternTileEllenbogen>();
    elbow->SetGespiegelt(true);
    elbow->SetLaenge(55);
    Recolour(elbow->FuellungV());
    auto parquet = std::make_unique<TPatternTileParkett>();
    parquet->SetAnordnung(tpaHHVV);
    parquet->SetVersatz(tpvOben);
    Recolour(parquet->FuellungV2());
    // Turning and grout colour belong to the common base. The casts give the list one element
    // type, and the loop must run before the moves below, which leave these pointers empty.
    for (TPatternTileCommon* t :
         {static_cast<TPatternTileCommon*>(rect.get()), static_cast<TPatternTileCommon*>(rhomb.get()),
          static_cast<TPatternTileCommon*>(hex.get()), static_cast<TPatternTileCommon*>(oct.get()),
          static_cast<TPatternTileCommon*>(elbow.get()), static_cast<TPatternTileCommon*>(parquet.get())}) {
        t->SetDrehung(15);
        t->SetFugenFarbe(0x7F010203);
    }
    tiles.push_back(std::move(rect));
    tiles.push_back(std::move(rhomb));
    tiles.push_back(std::move(hex));
    tiles.push_back(std::move(oct));
    tiles.push_back(std::move(elbow));
    tiles.push_back(std::move(parquet));
    return tiles;
}

// The x of the first place of every row (or the y of every column) of a walk over B.
std::vector<float> RowStarts(const TPatternTileBasic& Tile, const TGPRectF& B, bool Columns = false)
{
    std::vector<float> starts;
    bool first = true;
    // Only the first place after a row boundary is recorded: the row callback arms the flag again,
    // and the place callback clears it. A row without places therefore adds no entry.
    Tile.Walk(
        B,
        [&](const TGPPointF& P) {
            if (first)
                starts.push_back(Columns ? P.Y : P.X);
            first = false;
        },
        [&](int32_t) { first = true; });
    return starts;
}

QImage PaintedTiles(QSize Size, const std::function<void(TMyGraphics*)>& Paint)
{
    QImage img(Size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        // The graphics lives in a block of its own, so that it has finished with the image before
        // the image is returned.
        TMyGraphics g(&img, false, true);
        Paint(&g);
    }
    return img;
}

} // namespace

TEST(PatternTiles, EveryKindRoundTripsByteExactAndClonesAreEqual)
{
    for (const auto& tile : EveryTile()) {
        const QByteArray bytes = TileBytes(tile.get());
        // Comparing the bytes of the tile that was read covers reader and writer at once: a field
        // that is skipped, swapped or rounded shows up as a difference in the second record.
        const auto back = LoadedTile(bytes);
        EXPECT_EQ(back->TileType(), tile->TileType());
        EXPECT_EQ(TileBytes(back.get()), bytes) << int(tile->TileType());
        const std::unique_ptr<TPatternTileBasic> clone(tile->Clone());
        EXPECT_EQ(TileBytes(clone.get()), bytes) << int(tile->TileType());

        // Inside a pattern record, read through the pattern factory.
        const TPatternTiles pattern(tile.get());
        // The pattern holds its own copy of the tile, so this record also passes through the
        // copying done by the constructor.
        const QByteArray patternBytes = TileBytes(&pattern);
        TBytesReader r(patternBytes);
        const std::unique_ptr<TPatternBasic> loaded(TPatternBasic::Load(r.get()));
        EXPECT_EQ(r->BytesLeft(), 0);
        ASSERT_EQ(loaded->PatternType(), ptTiles);
        EXPECT_FALSE(loaded->CanPatternFill());
        EXPECT_EQ(TileBytes(loaded.get()), patternBytes);
        const std::unique_ptr<TPatternBasic> copy(loaded->Clone());
        EXPECT_EQ(TileBytes(copy.get()), patternBytes);
    }
}

TEST(PatternTiles, UnknownTypeCodesReadAsRectangleTiles)
{
    TPatternTileRechteck rect;
    rect.SetSizeX(330);
    QByteArray body = TileBytes(&rect);
    for (int code : {0, 6, 0x100}) {
        // Puts a foreign type code in front of a rectangle's remaining fields. The length to cut
        // off is measured on a written 0, so the rectangle's own code must take as many bytes as a
        // 0 does. SizeX 330 then proves that the fields after the code were still read in step.
        const QByteArray bytes = WrittenBytes([&](TWriter* w) { w->WriteInteger(code); }) +
            body.mid(WrittenBytes([](TWriter* w) { w->WriteInteger(0); }).size());
        const auto tile = LoadedTile(bytes);
        ASSERT_EQ(tile->TileType(), pttRechteck) << code;
        EXPECT_EQ(static_cast<TPatternTileRechteck*>(tile.get())->SizeX(), 330) << code;
    }
}

TEST(PatternTiles, CopiesOwnTheirFillsAndParquetDirectionFollowsItsOffset)
{
    TPatternTileParkett parquet;
    EXPECT_TRUE(parquet.Horizontal());
    // The direction isn't set on its own but follows from the offset: right, left and none lie
    // horizontally, up and down don't. The value 9 is outside the named offsets and counts as not
    // horizontal.
    for (auto [versatz, horizontal] : {std::pair{tpvUnten, false},
                                       {tpvOben, false},
                                       {tpvRechts, true},
                                       {tpvLinks, true},
                                       {tpvOhne, true},
                                       {TTileParkettVersatz(9), false}}) {
        parquet.SetVersatz(versatz);
        EXPECT_EQ(parquet.Horizontal(), horizontal) << int(versatz);
    }
    parquet.SetVersatz(tpvUnten);
    const std::unique_ptr<TPatternTileBasic> clone(parquet.Clone());
    EXPECT_FALSE(static_cast<TPatternTileParkett*>(clone.get())->Horizontal());
    // Changing a fill of the clone must leave the original's colour alone, which fails if both
    // share one fill object.
    static_cast<TPatternTileParkett*>(clone.get())->FuellungH1()->SetFillColors(0, 0xFF00FF00);
    EXPECT_EQ(parquet.FuellungH1()->GetFillColors(0), 0xFF808000u);

    // A pattern made from a tile keeps a copy of its own; a copy from another kind is the default.
    auto* hex = new TPatternTileSechseck();
    hex->SetGroesse(60);
    const TPatternTiles pattern(hex);
    delete hex;
    EXPECT_EQ(static_cast<TPatternTileSechseck*>(pattern.Tile())->Groesse(), 60);
    const TPatternTileRechteck fromOther(static_cast<const TPatternTileBasic*>(pattern.Tile()));
    EXPECT_EQ(TileBytes(&fromOther), TileBytes(std::make_unique<TPatternTileRechteck>().get()));
}

TEST(PatternTiles, RowsStartWhereTheirOffsetPutsThem)
{
    const TGPRectF b{0, 0, 1000, 500};
    TPatternTileRechteck rect; // 100 x 50, grout 4, quarter offset adding up
    // A quarter of 100 is 25, and a row pushed right by it needs one more tile on the left: 25 -
    // 100 = -75, then -50 and -25. The fourth shift makes a whole tile, so the row starts at 0
    // again.
    EXPECT_EQ(RowStarts(rect, b), (std::vector<float>{0, -75, -50, -25, 0, -75, -50, -25, 0, -75}));
    rect.SetVersatz(ptrvHalbe);
    rect.SetFortlaufend(false);
    EXPECT_EQ(RowStarts(rect, b), (std::vector<float>{0, -50, 0, -50, 0, -50, 0, -50, 0, -50}));

    TPatternTileParkett parquet; // planks 100 by 49, grout 2: cells 204 x 102
    // Two planks and the joint between them measure 49 + 2 + 49 = 100, the length of one plank.
    // With its grout such a block takes 102, and 204 is two of them.
    ASSERT_EQ(parquet.StepX(), 204);
    parquet.SetVersatz(tpvRechts);
    // A quarter of the cell is 51. To the right the second row starts at 51 - 204 = -153, to the
    // left at -51, so the two lists run through the same values in opposite order.
    EXPECT_EQ(RowStarts(parquet, b), (std::vector<float>{0, -153, -102, -51, 0, -153}));
    parquet.SetVersatz(tpvLinks);
    EXPECT_EQ(RowStarts(parquet, b), (std::vector<float>{0, -51, -102, -153, 0, -51}));
    parquet.SetVersatz(tpvUnten);
    ASSERT_EQ(parquet.StepY(), 204);
    // Columns 102 wide from x = 0 to 1000, each a quarter cell lower than the one before.
    EXPECT_EQ(RowStarts(parquet, b, true), (std::vector<float>{0, -153, -102, -51, 0, -153, -102, -51, 0, -153}));
}

TEST(PatternTiles, RhombTextureHoldsOneColourPeriod)
{
    TPatternTileRaute rhomb;
    rhomb.RautenFuellung()->AddColor(0xFF0000FF);
    rhomb.CreateTexture();
    ASSERT_NE(rhomb.TextureBrush(), nullptr);
    // The grout runs along the slanted edges, so its share of the step depends on their angle. For
    // 90 by 150 with grout 4 the steps are about 94.12 and 156.86, and three of them round to a
    // texture of 282 by 471 pixels.
    const double a = std::atan2(150.0, 90.0);
    EXPECT_EQ(rhomb.TextureBrush()->Texture().width(), int(std::nearbyint(3 * (90 + 2 * 4 * std::cos(a)))));
    EXPECT_EQ(rhomb.TextureBrush()->Texture().height(), int(std::nearbyint(3 * (150 + 2 * 4 * std::sin(a)))));

    // Turned, random or too large: painted tile by tile.
    rhomb.SetDrehung(15);
    rhomb.CreateTexture();
    EXPECT_EQ(rhomb.TextureBrush(), nullptr);
    // Turned back first, so that the width alone is the reason for having no texture.
    rhomb.SetDrehung(0);
    rhomb.SetRautenBreite(1e7f);
    rhomb.CreateTexture();
    EXPECT_EQ(rhomb.TextureBrush(), nullptr);
}

TEST(PatternTiles, GroutAndTilesPaintInPlace)
{
    TPatternTileRechteck rect; // grout 4 of 0xFF808080, tiles 100 x 50 from (2, 2)
    rect.SetVersatz(ptrvKein);
    const QImage img = PaintedTiles(QSize(220, 120), [&](TMyGraphics* g) { rect.Draw(g, TGPRectF{0, 0, 220, 120}); });
    // The first tile spans x from 2 to 102. So x = 1 lies in the grout before it, x = 50 inside it
    // and x = 103 in the joint that follows.
    EXPECT_EQ(img.pixel(1, 20), 0xFF808080u);
    EXPECT_EQ(img.pixel(50, 25), 0xFFB22222u);
    EXPECT_EQ(img.pixel(103, 25), 0xFF808080u);

    // With a see-through grout and one fill for all tiles the grout lines stay unpainted.
    rect.SetFugenFarbe(0x00808080);
    TFillBlending solid(ARGB(0xFF0000FF));
    const QImage one = PaintedTiles(QSize(220, 120), [&](TMyGraphics* g) {
        // The fill passed here takes the place of the tiles' own colours. The grout has alpha 0,
        // so the white ground must still show at x = 1.
        rect.Draw(g, TGPRectF{0, 0, 220, 120}, &solid);
    });
    EXPECT_EQ(one.pixel(1, 20), 0xFFFFFFFFu);
    EXPECT_EQ(one.pixel(50, 25), 0xFF0000FFu);
}

TEST(PatternTiles, TurnedFloorsCoverTheAreaWithTurnedTiles)
{
    // Tiles 100 wide and 50 high turned by 90 degrees stand 50 wide and 100 high on the page.
    TPatternTileRechteck rect;
    rect.SetVersatz(ptrvKein);
    rect.SetDrehung(90);
    const QImage img = PaintedTiles(QSize(300, 300), [&](TMyGraphics* g) { rect.Draw(g, TGPRectF{0, 0, 300, 300}); });
    auto groutCrossings = [&](bool Across) {
        int n = 0;
        bool inGrout = false;
        for (int i = 0; i < 300; ++i) {
            // Counts entries into grout along the middle row or column, not grout pixels, so the
            // width of a joint doesn't matter. Tiles standing 50 wide give at least five joints
            // across 300 pixels, and 100 high at most three down; unturned, the two results would
            // change places.
            const bool grout = (Across ? img.pixel(i, 150) : img.pixel(150, i)) == 0xFF808080u;
            n += grout && !inGrout ? 1 : 0;
            inGrout = grout;
        }
        return n;
    };
    EXPECT_GE(groutCrossings(true), 5);
    EXPECT_LE(groutCrossings(false), 3);
    // Neither tiles nor grout are white, so a white sample is a spot that the turned floor failed
    // to cover.
    int white = 0;
    for (int y = 0; y < 300; y += 7)
        for (int x = 0; x < 300; x += 7)
            white += img.pixel(x, y) == 0xFFFFFFFFu ? 1 : 0;
    EXPECT_EQ(white, 0);
}

TEST(PatternTiles, HostileSizesPaintNothingOrABoundedAmount)
{
    const TGPRectF b{0, 0, 2000, 3000};
    auto count = [&](const TPatternTileBasic& t) {
        return t.Walk(
            b, [](const TGPPointF&) {}, [](int32_t) {});
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float size : {0.0f, -10.0f, nan, std::numeric_limits<float>::infinity()}) {
        TPatternTileRechteck rect;
        rect.SetSizeX(size);
        // Grout is set to 0 so that it can't add to the bad size and turn it into a usable step.
        // The octagon below gets a slightly negative grout instead and is held to the bound, not
        // to zero places.
        rect.SetSizeF(0);
        EXPECT_EQ(count(rect), 0) << size;
        TPatternTileSechseck hex;
        hex.SetGroesse(size);
        hex.SetFugenBreite(0);
        EXPECT_EQ(count(hex), 0) << size;
        TPatternTileAchteck oct;
        oct.SetGroesse(size);
        oct.SetFugenBreite(-0.2f);
        EXPECT_LE(count(oct), MaxPatternElements) << size;
        TPatternTileEllenbogen elbow;
        elbow.SetLaenge(size);
        elbow.SetFugenBreite(0);
        EXPECT_EQ(count(elbow), 0) << size;
        TPatternTileParkett parquet;
        parquet.SetLaenge(size);
        parquet.SetFugenBreite(0);
        EXPECT_EQ(count(parquet), 0) << size;
    }
    // Dust-sized tiles stop at the bound instead of taking minutes.
    TPatternTileRechteck dust;
    dust.SetSizeX(0.001f);
    dust.SetSizeY(0.001f);
    dust.SetSizeF(0);
    // Steps of 0.001 would make 2 million by 3 million places on this area, so the walk has to end
    // at exactly the bound.
    EXPECT_EQ(count(dust), MaxPatternElements);
    const QImage img = PaintedTiles(QSize(50, 50), [&](TMyGraphics* g) { dust.Draw(g, TGPRectF{0, 0, 50, 50}); });
    EXPECT_EQ(img.width(), 50);
}

// Sizes and grout widths of a damaged record read as the nearest the fill dialog sets (5 to 100 mm,
// grout 0 to 100 mm), so a floor over a page holds no more places than one of 5 mm tiles: two for
// every cell of 5 mm (rhombs fill half of theirs) with a cell more around, where dust-sized tiles
// would reach the walk's bound.
TEST(PatternTiles, SizesNoDialogSetsReadAsTheNearestItSets)
{
    TPatternTileRechteck rect;
    TPatternTileRaute rhomb;
    TPatternTileSechseck hex;
    TPatternTileAchteck oct;
    TPatternTileEllenbogen elbow;
    TPatternTileParkett parquet;
    // Every kind with the setter of its sizes.
    const std::vector<std::pair<TPatternTileCommon*, std::function<void(float)>>> kinds = {
        {&rect,
         [&](float v) {
             rect.SetSizeX(v);
             rect.SetSizeY(v);
         }},
        {&rhomb,
         [&](float v) {
             rhomb.SetRautenBreite(v);
             rhomb.SetRautenHoehe(v);
         }},
        {&hex, [&](float v) { hex.SetGroesse(v); }},
        {&oct, [&](float v) { oct.SetGroesse(v); }},
        {&elbow, [&](float v) { elbow.SetLaenge(v); }},
        {&parquet, [&](float v) { parquet.SetLaenge(v); }},
    };
    const TGPRectF page{0, 0, 2100, 2970};
    // The page is in tenths of a millimetre, so 5 mm are 50. With whole-number division this is 2
    // * (42 + 2) * (59 + 2) = 5368 places.
    const int32_t most = 2 * (2100 / 50 + 2) * (2970 / 50 + 2);
    const float inf = std::numeric_limits<float>::infinity();
    for (const float v : {-0.0f, 0.0f, -10.0f, 0.001f, std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1e30f}) {
        for (const auto& [tile, setSizes] : kinds) {
            setSizes(v);
            tile->SetFugenBreite(v);
            // The setters are given the bad value as it is; the limits are applied when the record
            // is read, so the counts below are taken on the tile that was read back.
            const auto back = LoadedTile(TileBytes(tile));
            const int32_t places = back->Walk(
                page, [](const TGPPointF&) {}, [](int32_t) {});
            EXPECT_GT(places, 0) << int(tile->TileType()) << ' ' << v;
            EXPECT_LE(places, most) << int(tile->TileType()) << ' ' << v;
            // A NaN fails both this comparison and the next, so the pair also shows that a NaN
            // grout was replaced by a number.
            EXPECT_GE(back->GroutWidth(), 0) << int(tile->TileType()) << ' ' << v;
            EXPECT_LE(back->GroutWidth(), 1000) << int(tile->TileType()) << ' ' << v;
        }
    }
}

TEST(PatternTiles, TruncatedRecordsAreRefused)
{
    for (const auto& tile : EveryTile()) {
        const TPatternTiles pattern(tile.get());
        ExpectEveryTruncationRefused(TileBytes(&pattern), CurrentSubVersion, [](TReader* r) {
            const std::unique_ptr<TPatternBasic> p(TPatternBasic::Load(r));
            // A load that ends without a pattern instead of throwing counts as refused too, so it
            // is turned into the exception the helper looks for.
            if (p.get() == TPatternBasic::NoPattern)
                throw EReadError(QStringLiteral("no pattern"));
        });
    }
}

// A fill description from a damaged layout whose rhomb tiles are of no width (minus zero): read as it
// stands, 250000 rhombs and their grout rings lay over a few pixels. Read, its sizes are those the fill
// dialog sets, and painting it as the style records' fuzz target does walks a handful of tiles.
TEST(PatternTiles, ARhombRecordOfNoWidthReadsAsTheDialogsLeastWidth)
{
    TFillInfo fill(false, frtReadFirst);
    ReadFuzzedFillRecord(QStringLiteral("fuzz/styles-slow-rhomb-tiles-4fa964d2"), fill);
    const auto* pattern = dynamic_cast<const TPatternTiles*>(fill.Pattern());
    ASSERT_NE(pattern, nullptr);
    const auto* rhomb = dynamic_cast<const TPatternTileRaute*>(pattern->Tile());
    ASSERT_NE(rhomb, nullptr);
    // Only the width was out of range and rises to 50, the least 5 mm. Height and grout keep the
    // values of the record.
    EXPECT_EQ(rhomb->RautenBreite(), 50);
    EXPECT_EQ(rhomb->RautenHoehe(), 150);
    EXPECT_EQ(rhomb->FugenBreite(), 4);
    const TGPRectF area{0, 0, 60, 40};
    EXPECT_LE(rhomb->Walk(
                  area, [](const TGPPointF&) {}, [](int32_t) {}),
              9);
    QImage img(60, 40, QImage::Format_ARGB32);
    TMyGraphics g(&img, true, true);
    // Switched on here so that the painting below doesn't hang on the flag the record left.
    // Nothing is compared afterwards; the call has to come back without walking a huge floor.
    fill.SetDoFill(true);
    fill.Fill(&g, area, false);
}

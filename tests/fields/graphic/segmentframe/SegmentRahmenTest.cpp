#include "fields/graphic/segmentframe/SegmentRahmen.h"

#include "pictures/ImageInfos.h"
#include "pictures/PictureBytes.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr ARGB Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, Yellow = 0xFFFFFF00;

// W × H pixels in four coloured quarters: red, green (top); blue, yellow (bottom).
std::unique_ptr<TImageInfos> Quarters(int W, int H)
{
    TGPBitmap b(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            b.SetPixel(x, y, y < H / 2 ? (x < W / 2 ? Red : Green) : (x < W / 2 ? Blue : Yellow));
    auto picture = std::make_unique<TImageInfos>();
    picture->SetMemImage(PngBytes(&b));
    return picture;
}

ARGB PixelAt(const TGPBitmap& B, int X, int Y)
{
    ARGB c = 0;
    EXPECT_EQ(B.GetPixel(X, Y, c), Ok);
    return c;
}

} // namespace

TEST(SegmentRahmen, DefaultsOfANewFrame)
{
    TSegmentRahmen r;
    EXPECT_EQ(r.HorzAufteilung(), srqaABC);
    EXPECT_EQ(r.VertAufteilung(), srqaABC);
    EXPECT_FLOAT_EQ(r.ColA(), 0.15f);
    EXPECT_FLOAT_EQ(r.ColC(), 0.7f);
    EXPECT_FLOAT_EQ(r.ColB(), 0.0f);
    EXPECT_FLOAT_EQ(r.RowC(), 0.7f);
    EXPECT_FLOAT_EQ(r.HGap3(), 0.05f);
    EXPECT_TRUE(r.HasTrans());
    EXPECT_EQ(r.ImageInfos(), nullptr);
    EXPECT_EQ(r.CornerTR()->CornerSection(), srcsSectionTR);
    EXPECT_EQ(r.TopSegments()[2]->Section(), srssNear4);
    EXPECT_EQ(r.RightSegments()[0]->Section(), srssFar2);
    EXPECT_EQ(r.TopSegments()[1]->Repeats(), 1);
}

TEST(SegmentRahmen, RotationAndFlipsGiveTheTurnOfTheTile)
{
    struct TCase {
        float Rotation;
        bool Horz, Vert;
        RotateFlipType Expected;
    };
    const TCase cases[] = {
        {90, true, true, Rotate270FlipNone},  {0, false, true, Rotate180FlipX},
        {180, false, true, RotateNoneFlipX},  {270, true, false, Rotate270FlipX},
        {45, false, false, Rotate270FlipNone}, // anything else counts as 270
    };
    TSegmentRahmen r;
    for (const TCase& c : cases) {
        TSRSegmentInfo* s = r.CornerTL();
        s->SetRotation(c.Rotation);
        s->SetFlipHorz(c.Horz);
        s->SetFlipVert(c.Vert);
        EXPECT_EQ(s->RotateFlip(), c.Expected) << c.Rotation << " " << c.Horz << c.Vert;
    }
}

TEST(SegmentRahmen, DividerSettersKeepTheirLimitsAndTheSumRule)
{
    TSegmentRahmen r;
    r.SetColA(0.5f);
    EXPECT_FLOAT_EQ(r.ColA(), 0.4f);
    EXPECT_FLOAT_EQ(r.ColC(), 0.2f);
    r.SetColA(0.005f);
    EXPECT_FLOAT_EQ(r.ColA(), 0.01f);
    EXPECT_FLOAT_EQ(r.ColC(), 0.98f);

    // srqaAB reads halves whatever is stored, and the stored value comes back with another division.
    r.SetHorzAufteilung(srqaAB);
    r.SetColA(0.3f);
    EXPECT_FLOAT_EQ(r.ColA(), 0.5f);
    r.SetHorzAufteilung(srqaABC);
    EXPECT_FLOAT_EQ(r.ColA(), 0.01f);

    // Moving A outward past the first gap holds the gap at 0.01; B keeps the strips on the picture.
    TSegmentRahmen g;
    g.SetVertAufteilung(srqaA_B_C_D);
    g.SetRowA(0.2f);
    EXPECT_FLOAT_EQ(g.VGap1(), 0.01f);
    EXPECT_FLOAT_EQ(g.RowA(), 0.2f);
    EXPECT_FLOAT_EQ(g.RowB(), 0.265f);
    EXPECT_NEAR(2 * g.RowA() + 2 * g.VGap1() + 2 * g.RowB() + g.VGap3(), 1.0f, 1e-6f);

    // The row twin of B in ABCDE keeps B's outer edge where the line was dropped.
    TSegmentRahmen e;
    e.SetVertAufteilung(srqaABCDE);
    e.SetRowB(0.35f);
    EXPECT_NEAR(e.RowA() + e.RowB(), 0.35f, 1e-6f);
    EXPECT_NEAR(2 * (e.RowA() + e.RowB()) + e.RowC(), 1.0f, 1e-6f);
}

TEST(SegmentRahmen, SectionNamesCountTheStripsTheDivisionsCut)
{
    // Divisions that cut as many strips as there are segments: four columns, five rows.
    TSegmentRahmen r;
    r.SetSegmentCols(4);
    r.SetSegmentRows(5);
    r.SetHorzAufteilung(srqaA_B_C_D);
    r.SetVertAufteilung(srqaABCDE);
    EXPECT_EQ(r.GetCornerSection(srcsSectionTL), QStringLiteral("Sektion A1"));
    EXPECT_EQ(r.GetCornerSection(srcsSectionTR), QStringLiteral("Sektion D1"));
    EXPECT_EQ(r.GetCornerSection(srcsSectionBL), QStringLiteral("Sektion A5"));
    EXPECT_EQ(r.GetCornerSection(srcsSectionBR), QStringLiteral("Sektion D5"));
    EXPECT_EQ(r.GetCornerSection(srcsNone), QStringLiteral("Keine"));
    EXPECT_EQ(r.GetSideSection(srstTop, srssFar4), QStringLiteral("Sektion C5"));
    EXPECT_EQ(r.GetSideSection(srstLeft, srssFar3), QStringLiteral("Sektion D3"));
    EXPECT_EQ(r.GetSideSection(srstRight, srssNone), QStringLiteral("Keine"));
    // A cell the division leaves empty has no name of a section.
    EXPECT_EQ(r.GetSideSection(srstTop, srssNear3), QStringLiteral("Keine"));

    // The letters stay those of the picture's strips whatever the segment counts: three columns and
    // three rows cut by the default divisions.
    TSegmentRahmen d;
    d.SetSegmentCols(4);
    d.SetSegmentRows(5);
    EXPECT_EQ(d.GetCornerSection(srcsSectionBR), QStringLiteral("Sektion C3"));
    EXPECT_EQ(d.GetSideSection(srstTop, srssNear3), QStringLiteral("Sektion B1"));
    EXPECT_EQ(d.GetSideSection(srstTop, srssFar3), QStringLiteral("Sektion B3"));
}

// A side offers the border cells its division fills, and only those.
TEST(SegmentRahmen, SideSectionsAreTheCellsTheDivisionFills)
{
    const struct {
        TSRQuellAufteilung Aufteilung;
        std::vector<TSRSideSection> Sections;
    } cases[] = {
        {srqaAB, {}},
        {srqaABC, {srssNear3, srssFar3}},
        {srqaABCD, {srssNear2, srssFar2, srssNear4, srssFar4}},
        {srqaA_B_C_D, {srssNear2, srssFar2, srssNear4, srssFar4}},
        {srqaA_B_C_D_E, {srssNear2, srssFar2, srssNear3, srssFar3, srssNear4, srssFar4}},
    };
    for (const auto& c : cases) {
        TSegmentRahmen r;
        r.SetHorzAufteilung(c.Aufteilung);
        EXPECT_EQ(r.SideSections(srstTop), c.Sections) << int(c.Aufteilung);
        EXPECT_EQ(r.SideSections(srstBottom), c.Sections) << int(c.Aufteilung);
        // The rows keep the default division: left and right are unchanged.
        EXPECT_EQ(r.SideSections(srstLeft), (std::vector<TSRSideSection>{srssNear3, srssFar3}));
    }
}

// A side segment whose section the division leaves uncut draws the nearest cut one on its edge (the
// one nearer the corner at a tie) and keeps its own; "Nichts" and a side without cuts draw nothing.
TEST(SegmentRahmen, UncutSectionDrawsTheNearestCutOne)
{
    const struct {
        TSRQuellAufteilung Aufteilung;
        TSRSideSection Own, Drawn;
    } cases[] = {
        {srqaABC, srssNear2, srssNear3},   {srqaABC, srssFar4, srssFar3},  {srqaABC, srssNear3, srssNear3},
        {srqaABCD, srssNear3, srssNear2},  {srqaABCD, srssFar3, srssFar2}, {srqaABCD, srssNear4, srssNear4},
        {srqaABCDE, srssNear2, srssNear2}, {srqaAB, srssNear3, srssNone},  {srqaABCDE, srssNone, srssNone},
    };
    for (const auto& c : cases) {
        TSegmentRahmen r;
        r.SetImageInfos(Quarters(100, 80).get());
        r.SetHorzAufteilung(c.Aufteilung);
        TSRSegmentSide* top = r.TopSegments()[1].get();
        top->SetSection(c.Own);
        EXPECT_EQ(top->Section(), c.Own) << int(c.Aufteilung) << " " << int(c.Own);
        EXPECT_EQ(top->DrawnSection(), c.Drawn) << int(c.Aufteilung) << " " << int(c.Own);
        EXPECT_EQ(top->GetTile() != nullptr, c.Drawn != srssNone) << int(c.Aufteilung) << " " << int(c.Own);
    }
}

TEST(SegmentRahmen, HalvesCutTheCornersIntoQuarters)
{
    TSegmentRahmen r;
    r.SetImageInfos(Quarters(100, 80).get());
    r.SetHorzAufteilung(srqaAB);
    r.SetVertAufteilung(srqaAB);
    const std::pair<TSRSegmentCorner*, ARGB> corners[] = {
        {r.CornerTL(), Red}, {r.CornerTR(), Green}, {r.CornerBL(), Blue}, {r.CornerBR(), Yellow}};
    for (const auto& [corner, colour] : corners) {
        std::unique_ptr<TGPBitmap> tile = corner->GetTile();
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->GetWidth(), 50u);
        EXPECT_EQ(tile->GetHeight(), 40u);
        EXPECT_EQ(PixelAt(*tile, 0, 0), colour);
        EXPECT_EQ(PixelAt(*tile, 49, 39), colour);
    }
    // A turned corner: the red quarter mirrored keeps its size and colour, turned by 90 it stands upright.
    r.CornerTL()->SetRotation(90);
    std::unique_ptr<TGPBitmap> turned = r.CornerTL()->GetSegmentBitmap();
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->GetWidth(), 40u);
    EXPECT_EQ(turned->GetHeight(), 50u);
}

TEST(SegmentRahmen, RepeatModeShrinksTheMiddleToWholeTilesAndCentresTheFrame)
{
    TSegmentRahmen r;
    r.SetImageInfos(Quarters(100, 100).get());
    r.SetColA(0.4f); // ColC 0.2: the corner's source is 40 × 15, so corners are wider than high
    TGPBitmap canvas(1000, 600);
    TGPGraphics g(&canvas);
    r.Draw(&g, TGPRectF{0, 0, 1000, 600}, 1.0f);
    EXPECT_FLOAT_EQ(r.CornerWidth(), 90.0f);
    EXPECT_FLOAT_EQ(r.CornerHeight(), 33.75f);
    // Top: 1000 − 180 = 820 of room, tiles of Round(0.2 × 1000) = 200: four of them.
    EXPECT_EQ(r.TopSegments()[1]->Repeats(), 4);
    EXPECT_FLOAT_EQ(r.ColWidths()[2], 800.0f);
    // Left: 600 − 67.5 = 532.5 of room, tiles of Round(0.7 × 600 × 0.375) = 158 (half to even): three.
    EXPECT_EQ(r.LeftSegments()[1]->Repeats(), 3);
    // The opposite sides have cells of the same length and fill them alike, not with a single tile.
    EXPECT_EQ(r.BottomSegments()[1]->Repeats(), 4);
    EXPECT_EQ(r.RightSegments()[1]->Repeats(), 3);
    EXPECT_FLOAT_EQ(r.RowHeights()[2], 474.0f);
    EXPECT_FLOAT_EQ(r.FrameRect().X, 10.0f);
    EXPECT_FLOAT_EQ(r.FrameRect().Width, 980.0f);
    EXPECT_FLOAT_EQ(r.FrameRect().Y, 29.25f);
    EXPECT_FLOAT_EQ(r.FrameRect().Height, 541.5f);

    // Less room than one tile: the middle column keeps the room and its one tile is cut at the
    // column's end; nothing is drawn beyond the target.
    TSegmentRahmen n;
    n.SetImageInfos(Quarters(100, 100).get());
    n.SetCornerSize(0.4f);
    TGPBitmap white(700, 1000);
    {
        TGPGraphics w(&white);
        w.Clear(0xFFFFFFFF);
        n.Draw(&w, TGPRectF{0, 0, 500, 1000}, 1.0f);
    }
    EXPECT_FLOAT_EQ(n.ColWidths()[2], 100.0f);
    EXPECT_EQ(n.TopSegments()[1]->Repeats(), 1);
    EXPECT_FLOAT_EQ(n.FrameRect().X, 0.0f);
    EXPECT_FLOAT_EQ(n.FrameRect().Width, 500.0f);
    EXPECT_NE(PixelAt(white, 250, 50), 0xFFFFFFFFu); // the cut tile fills the top middle cell
    for (const int x : {500, 550, 699})
        for (const int y : {50, 400, 950})
            EXPECT_EQ(PixelAt(white, x, y), 0xFFFFFFFFu) << x << "," << y;
}

TEST(SegmentRahmen, EmptyAndNegativeCellsDrawNothingAndAreNeverHit)
{
    TSegmentRahmen r;
    r.SetEditMode(true);
    TGPBitmap canvas(400, 400);
    TGPGraphics g(&canvas);
    int32_t col = -1, row = -1;
    TRect rect;
    // A target without area: no cells, no scales, nothing under the pointer.
    for (const TGPRectF& target : {TGPRectF{0, 0, 0, 300}, TGPRectF{0, 0, 300, 0}, TGPRectF{0, 0, -5, 300}}) {
        r.Draw(&g, target, 1.0f);
        EXPECT_FLOAT_EQ(r.HorzScale(), 0.0f);
        EXPECT_FALSE(r.GetMouseOver(TPoint(0, 0), col, row, rect));
    }
    // Corners and middle of 40 % each with five segments leave −10 % for the two other cells.
    r.SetSegmentCols(5);
    r.SetCornerSize(0.4f);
    r.SetHMiddelSize(0.4f);
    r.Draw(&g, TGPRectF{0, 0, 400, 400}, 1.0f);
    EXPECT_FLOAT_EQ(r.ColWidths()[1], -40.0f);
    for (int32_t x = 0; x < 400; x += 7) {
        if (r.GetMouseOver(TPoint(x, 10), col, row, rect)) {
            EXPECT_NE(col, 1);
            EXPECT_NE(col, 3);
        }
    }

    // Division changes that leave B below zero: its sections have no tile and drawing ends.
    TSegmentRahmen d;
    d.SetImageInfos(Quarters(100, 100).get());
    d.SetHorzAufteilung(srqaA_BC_D);
    d.SetColA(0.2f);
    d.SetHGap1(0.49f);
    d.SetHorzAufteilung(srqaA_B_C_D);
    ASSERT_LT(d.ColB(), 0.0f);
    d.SetSegmentCols(4);
    EXPECT_EQ(d.TopSegments()[0]->GetTile(), nullptr);
    TGPBitmap out(300, 300);
    TGPGraphics o(&out);
    d.Draw(&o, TGPRectF{0, 0, 300, 300}, 1.0f);
}

TEST(SegmentRahmen, PlaceholdersOnlyInEditMode)
{
    TSegmentRahmen r;
    TGPBitmap canvas(300, 300);
    const auto draw = [&] {
        TGPGraphics g(&canvas);
        g.Clear(0xFFFFFFFF);
        r.Draw(&g, TGPRectF{0, 0, 300, 300}, 1.0f);
    };
    draw();
    // The centre line of the top middle cell runs at y = 22.5.
    EXPECT_EQ(PixelAt(canvas, 150, 22), 0xFFFFFFFFu);
    r.SetEditMode(true);
    draw();
    EXPECT_EQ(PixelAt(canvas, 150, 22), 0xFF808080u);
    EXPECT_EQ(PixelAt(canvas, 22, 150), 0xFF808080u); // left side
    EXPECT_EQ(PixelAt(canvas, 30, 22), 0xFF808080u);  // the top left corner bends right …
    EXPECT_EQ(PixelAt(canvas, 22, 40), 0xFF808080u);  // … and down
    EXPECT_EQ(PixelAt(canvas, 150, 150), 0xFFFFFFFFu); // the inside stays free
}

TEST(SegmentRahmen, HitTestsFindBorderCellsOnly)
{
    TSegmentRahmen r;
    TGPBitmap canvas(100, 100);
    TGPGraphics g(&canvas);
    r.Draw(&g, TGPRectF{0, 0, 1000, 1000}, 0.4f);
    int32_t col = -1, row = -1;
    TRect rect;
    ASSERT_TRUE(r.GetMouseOver(TPoint(5, 5), col, row, rect));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(rect.Right, 60); // 150 drawing units at 40 %
    ASSERT_TRUE(r.GetMouseOver(TPoint(200, 395), col, row, rect));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 4);
    EXPECT_FALSE(r.GetMouseOver(TPoint(200, 200), col, row, rect)); // inside the frame
}

TEST(SegmentRahmen, TransparentRectangleFollowsThePicture)
{
    TSegmentRahmen r;
    r.SetImageInfos(Quarters(100, 50).get());
    EXPECT_EQ(r.TransRect().Left, 10);
    EXPECT_EQ(r.TransRect().Top, 5);
    EXPECT_EQ(r.TransRect().Right, 90);
    EXPECT_EQ(r.TransRect().Bottom, 45);
    EXPECT_EQ(r.OutBitmap(), r.OrgBitmap());
    r.SetHasTrans(false);
    TGPBitmap* out = r.OutBitmap();
    ASSERT_NE(out, r.OrgBitmap());
    EXPECT_EQ(PixelAt(*out, 10, 5) >> 24, 0u);  // edges included
    EXPECT_EQ(PixelAt(*out, 90, 45) >> 24, 0u);
    EXPECT_EQ(PixelAt(*out, 9, 5), Red);
    // A rectangle reaching beyond the picture clears only its part on the picture.
    r.SetTransRect(TRect(80, 40, 500, 500));
    EXPECT_EQ(PixelAt(*r.OutBitmap(), 99, 49) >> 24, 0u);
    EXPECT_EQ(PixelAt(*r.OutBitmap(), 79, 49), Yellow);

    // A copy keeps picture, settings and sections; removing the picture clears the rectangle.
    TSegmentRahmen copy(&r);
    ASSERT_NE(copy.ImageInfos(), nullptr);
    EXPECT_NE(copy.ImageInfos(), r.ImageInfos());
    EXPECT_EQ(copy.CornerBR()->ClipRect(), r.CornerBR()->ClipRect());
    copy.SetImageInfos(nullptr);
    EXPECT_EQ(copy.TransRect().Right, 0);
    EXPECT_EQ(copy.OutBitmap(), nullptr);
}

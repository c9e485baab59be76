// How the tiles lie and paint: the grid walk of each kind, the outlines of its tiles and grout rings,
// the colour order from row to row and the rhomb tile's texture.
#include "fills/tiles/PatternTile.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/FillBasic.h"
#include "fills/PatternBasic.h"
#include "fills/PatternFills.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;

// NaN and infinity both fail here, so neither the frame nor the walk is computed from them; a
// negative width or height still passes.
bool Finite(const TGPRectF& R)
{
    return std::isfinite(R.X) && std::isfinite(R.Y) && std::isfinite(R.Width) && std::isfinite(R.Height);
}

// A zero or negative step would never bring the walk to its end, and NaN already fails isfinite.
bool GoodStep(float Step) { return std::isfinite(Step) && Step > 0; }

// The rectangle the walk covers and the turn about the centre of OutRect.
struct TTileFrame {
    TGPRectF B;
    TGPPointF C;
    bool Turned = false;
};

// The graphics are turned by -Drehung while the tiles are laid in unturned coordinates, so the
// walk must cover the bounds of OutRect turned the other way. A 100 x 50 rectangle at 90 degrees
// gives a walk area 50 wide and 100 high about the same centre.
TTileFrame Frame(const TGPRectF& OutRect, float Drehung)
{
    TTileFrame f{OutRect, RectCenterF(OutRect), false};
    if (Drehung != 0) {
        f.B = RotatedRectBoundsAt(f.C, OutRect, Drehung * DegToRad);
        f.Turned = true;
    }
    return f;
}

// Rows from Y0 by DY while YEnd >= y; row k starts at RowStart(k) and steps by DX while XEnd >= x.
// Columns exchanges the axes of the places given to Place. Stops after MaxPatternElements places.
template <class Start>
int32_t WalkRows(float Y0, float DY, float YEnd, float DX, float XEnd, Start RowStart, bool Columns,
                 const std::function<void(const TGPPointF&)>& Place, const std::function<void(int32_t)>& RowDone)
{
    // Returns before the first callback, so a bad step leaves both the drawing and the colour rule
    // untouched.
    if (!GoodStep(DX) || !GoodStep(DY) || !std::isfinite(Y0) || !std::isfinite(YEnd) || !std::isfinite(XEnd))
        return 0;
    int32_t placed = 0;
    int32_t row = 0;
    for (float y = Y0; YEnd >= y; ++row) {
        // RowStart is asked once per row and in ascending order. The rectangle tile relies on
        // this, because it carries its shift from row to row.
        for (float x = RowStart(row); XEnd >= x; x += DX) {
            // The limit ends the whole walk in the middle of a row, and RowDone is not called for
            // that row.
            if (placed >= MaxPatternElements)
                return placed;
            Place(Columns ? TGPPointF{y, x} : TGPPointF{x, y});
            ++placed;
            // For large coordinates a float can swallow the step: 16777216 + 1 stays 16777216.
            // Without this break the same place would be painted over and over until the limit is
            // reached.
            if (x + DX == x)
                break;
        }
        RowDone(row);
        // Rows that start beyond XEnd place nothing, so the count of places cannot stop them; the
        // row number does. RowDone has already run for this row.
        if (y + DY == y || row >= MaxPatternElements)
            break;
        y += DY;
    }
    return placed;
}

std::unique_ptr<TGPGraphicsPath> RectPath(const TGPRectF& R)
{
    auto path = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    path->AddRectangle(R);
    return path;
}

std::unique_ptr<TGPGraphicsPath> PolygonPath(const TGPPointF* Points, int32_t Count)
{
    auto path = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    path->AddPolygon(Points, Count);
    return path;
}

// The ring between Outer and Inner, filled in alternate mode.
std::unique_ptr<TGPGraphicsPath> Ring(const TGPGraphicsPath& Outer, const TGPGraphicsPath& Inner)
{
    // Works on a copy of Outer, so callers may pass temporaries. Passing false keeps Inner a
    // separate figure; as it lies within Outer, the alternate mode leaves it open.
    auto path = std::make_unique<TGPGraphicsPath>(Outer);
    path->SetFillMode(FillModeAlternate);
    path->AddPath(&Inner, false);
    return path;
}

// Holds the shape twice: the rectangle serves the tile's own fill, the path serves the union
// filled with one FillBasic. The fill stays owned by the tile.
TPatternTileBasic::TTileShape RectTile(const TGPRectF& R, TPatternFill* Fill)
{
    return {RectPath(R), Fill, true, R};
}

TPatternTileBasic::TTileShape PathTile(std::unique_ptr<TGPGraphicsPath> Path, TPatternFill* Fill)
{
    return {std::move(Path), Fill, false, TGPRectF{}};
}

// Corners at Radius about the origin from StartDeg on, every 360/N degrees.
template <size_t N>
std::array<TGPPointF, N> Corners(float Radius, double StartDeg)
{
    // Y grows downwards, so the corners run clockwise on the page: Radius 10 from 0 degrees with N
    // = 4 gives (10,0), (0,10), (-10,0), (0,-10). The octagon geometry picks corners by index and
    // depends on this order.
    std::array<TGPPointF, N> points{};
    for (size_t k = 0; k < N; ++k) {
        const double t = (StartDeg + double(k) * 360.0 / double(N)) * DegToRad;
        points[k] = TGPPointF{float(Radius * std::cos(t)), float(Radius * std::sin(t))};
    }
    return points;
}

// The grout rings of one paint: nothing when the grout has no width or cannot be seen.
class TGroutPainter {
public:
    // The top byte of the colour is its alpha, 0xFF in 0xFF808080. When no brush is made, Paint
    // returns at once. Shapes is kept by reference and must outlive the painter.
    TGroutPainter(TMyGraphics* Graphics, const TPatternTileBasic& Tile, const TPatternTileBasic::TTileShapes& Shapes)
        : FGraphics(Graphics), FShapes(Shapes)
    {
        if (Tile.GroutWidth() > 0 && (Tile.FugenFarbe() >> 24) != 0)
            FBrush = std::make_unique<TGPSolidBrush>(Tile.FugenFarbe());
    }
    void Paint(const TGPPointF& P)
    {
        if (!FBrush)
            return;
        // The rings are stored relative to a position, so each is moved into the one reused path
        // and the shared shapes stay unchanged for the next position.
        for (const auto& ring : FShapes.Grout) {
            FMoved.Reset();
            FMoved.AddPathMoved(ring.get(), P.X, P.Y);
            FGraphics->FillPath(FBrush.get(), &FMoved);
        }
    }

private:
    TMyGraphics* FGraphics;
    const TPatternTileBasic::TTileShapes& FShapes;
    std::unique_ptr<TGPSolidBrush> FBrush;
    TGPGraphicsPath FMoved{FillModeAlternate};
};

} // namespace

// ---------------------------------------------------------------- common drawing

void TPatternTileBasic::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    // The brush needs no turn here, because CreateTexture builds one only when Drehung is 0.
    if (FTextureBrush) {
        Graphics->FillRectangle(FTextureBrush.get(), OutRect);
        return;
    }
    DrawTiles(Graphics, OutRect);
}

void TPatternTileBasic::DrawTiles(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!Finite(OutRect) || !std::isfinite(Drehung()))
        return;
    const TTileFrame frame = Frame(OutRect, Drehung());
    // Must be in place before the turn below, so that the turn is undone on leaving.
    TGraphicsStateGuard guard(Graphics);
    if (frame.Turned)
        Graphics->RotateDeg(frame.C, -Drehung());
    // The outlines are relative to a position, so they are built once per paint and only moved
    // during the walk.
    const TTileShapes shapes = Shapes();
    TGroutPainter grout(Graphics, *this, shapes);
    // The fills keep their line index between paints. Without this reset the first row would start
    // with whatever colour the last paint ended on.
    for (TPatternFill* fill : Fills())
        fill->ResetLineIdx();
    Walk(
        frame.B,
        [&](const TGPPointF& P) {
            // Grout goes first, so the tiles at this position cover whatever the rings paint
            // beneath them.
            grout.Paint(P);
            for (const TTileShape& tile : shapes.Tiles) {
                // A rectangle is moved to the position here, while a path is handed over unmoved
                // together with the position.
                if (tile.IsRect)
                    tile.Fill->Fill(Graphics, TGPRectF{P.X + tile.Rect.X, P.Y + tile.Rect.Y, tile.Rect.Width, tile.Rect.Height},
                                    true, nullptr);
                else
                    tile.Fill->Fill(Graphics, tile.Path.get(), P, true, nullptr);
            }
        },
        [&](int32_t Row) { RowColors(Row); });
}

// The element fills are not used and the row callback is empty, so their line indexes stay as they
// were. The tiles are only collected during the walk and filled afterwards in a single call, which
// lets FillBasic run over OutRect as a whole instead of starting anew in each tile.
void TPatternTileBasic::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* FillBasic)
{
    if (!FillBasic || !Finite(OutRect) || !std::isfinite(Drehung()))
        return;
    const TTileFrame frame = Frame(OutRect, Drehung());
    const TTileShapes shapes = Shapes();
    TGPGraphicsPath tiles(FillModeAlternate);
    {
        // The turn applies to the grout only. The block ends before FillBasic paints, so the fill
        // itself is not turned with the tiles.
        TGraphicsStateGuard guard(Graphics);
        if (frame.Turned)
            Graphics->RotateDeg(frame.C, -Drehung());
        TGroutPainter grout(Graphics, *this, shapes);
        Walk(
            frame.B,
            [&](const TGPPointF& P) {
                grout.Paint(P);
                for (const TTileShape& tile : shapes.Tiles)
                    tiles.AddPathMoved(tile.Path.get(), P.X, P.Y);
            },
            [](int32_t) {});
    }
    if (tiles.GetPointCount() == 0)
        return;
    // The outlines were collected in unturned coordinates, so they get the same turn about the
    // same centre that the grout received through the graphics.
    if (frame.Turned) {
        TGPMatrix turn;
        turn.RotateAt(-Drehung(), frame.C);
        tiles.Transform(&turn);
    }
    FillBasic->Fill(Graphics, OutRect, &tiles);
}

// ---------------------------------------------------------------- rectangles

TPatternTileBasic::TTileShapes TPatternTileRechteck::Shapes() const
{
    // The tile sits half a grout width inside its cell, so two neighbours share one joint. With
    // FSizeX 100 and grout 4 the tile covers 2 to 102, the next cell starts at 104 and its tile at
    // 106, which leaves 4 between them.
    const float f = FFugenBreite, h = f / 2;
    const TGPRectF tile{h, h, FSizeX, FSizeY};
    TTileShapes shapes;
    // The outer outline reaches 1 past the cell to the right and below. The cells lying there are
    // painted later, so their tiles cover the overlap.
    shapes.Grout.push_back(Ring(*RectPath(TGPRectF{0, 0, FSizeX + f + 1, FSizeY + f + 1}), *RectPath(tile)));
    shapes.Tiles.push_back(RectTile(tile, FKachelFuellung.get()));
    return shapes;
}

int32_t TPatternTileRechteck::Walk(const TGPRectF& B, const std::function<void(const TGPPointF&)>& Place,
                                   const std::function<void(int32_t)>& RowDone) const
{
    const float w = FSizeX;
    if (!std::isfinite(w))
        return 0;
    float f = 0;
    switch (FVersatz) {
    case ptrvViertel: f = 0.25f; break;
    case ptrvHalbe: f = 0.5f; break;
    case ptrvDreiViertel: f = 0.75f; break;
    default: break;
    }
    // The shift of the row being walked, and the row whose shift it is.
    float s = 0;
    int32_t shiftRow = 0;
    // Keeps its state between calls and can only go forward. With width 100 and a quarter shift in
    // continuous mode the shifts are 0, 25, 50, 75, 0; with three quarters they are 0, 75, 50, 25,
    // 0, each taken back by the width once it reaches it.
    auto rowStart = [&](int32_t Row) {
        for (; shiftRow < Row; ++shiftRow) {
            if (FVersatz == ptrvKein)
                continue;
            if (FFortlaufend) {
                s += f * w;
                if (s >= w)
                    s -= w;
            } else {
                // Without continuous mode the shift only alternates: 0, 25, 0, 25 for a quarter of
                // 100.
                s = s > 0 ? 0 : f * w;
            }
        }
        // A shifted row starts one tile further left, so that its left edge is covered: shift 25
        // of 100 starts at B.X - 75.
        return s > 0 ? B.X - (w - s) : B.X;
    };
    return WalkRows(B.Y, FSizeY + FFugenBreite, B.Y + B.Height, w + FFugenBreite, B.X + B.Width, rowStart, false, Place,
                    RowDone);
}

void TPatternTileRechteck::RowColors(int32_t Row)
{
    // Row is the row just finished, so the call made here sets the colours of the following row.
    // The shift pattern repeats after two or four rows, hence the remainders.
    TPatternFill* fill = FKachelFuellung.get();
    int32_t r = Row;
    switch (FVersatz) {
    case ptrvKein: r = 0; break;
    case ptrvHalbe: r = Row % 2; break;
    case ptrvViertel:
    case ptrvDreiViertel: r = Row % 4; break;
    }
    const bool threeQuarters = FVersatz == ptrvDreiViertel;
    if (fill->LineByLine())
        fill->NextLineIdx(1);
    else if (FFortlaufend) {
        // With quarter steps the rows start at 0, -75, -50, -25 and 0 again for width 100. The
        // floor drifts to the right, and only after row 0 does an extra tile enter at the left,
        // which NextLineIdx(-1) makes up for. Three quarters start at 0, -25, -50, -75, 0 and
        // drift to the left, so one tile drops out after row 3 and the index goes the other way.
        if (r == 0 && !threeQuarters)
            fill->NextLineIdx(-1);
        else if (r == 3 && threeQuarters)
            fill->NextLineIdx(1);
        else
            fill->SameLineIdx();
    } else if (threeQuarters) {
        // The starts alternate between 0 and -25 for width 100. Going back to 0 after an odd row
        // loses the leftmost tile.
        if (r == 1 || r == 3)
            fill->NextLineIdx(1);
        else
            fill->SameLineIdx();
    } else if (r == 0 || (r == 2 && FVersatz == ptrvViertel))
        fill->NextLineIdx(-1);
    else
        fill->SameLineIdx();
}

// ---------------------------------------------------------------- rhombs

namespace {
struct TRhombGeometry {
    float W, H, gx, gy, cx, cy;
};
// The grout is split along the diagonals by the slope of the rhomb, so gx to gy is as W to H and
// the outer outline runs parallel to the tile. W 30, H 40 and F 5 give gx 3, gy 4 and the centre
// (18, 24).
TRhombGeometry RhombGeometry(float W, float H, float F)
{
    const double a = std::atan2(double(H), double(W));
    const float gx = float(F * std::cos(a)), gy = float(F * std::sin(a));
    return {W, H, gx, gy, gx + W / 2, gy + H / 2};
}
} // namespace

TPatternTileBasic::TTileShapes TPatternTileRaute::Shapes() const
{
    const TRhombGeometry g = RhombGeometry(FRautenBreite, FRautenHoehe, FFugenBreite);
    const TGPPointF tile[4] = {{g.cx, g.gy}, {g.gx + g.W, g.cy}, {g.cx, g.gy + g.H}, {g.gx, g.cy}};
    // Spans exactly one column step by two row steps, so the outer outlines of neighbouring rhombs
    // meet edge to edge.
    const TGPPointF outer[4] = {{g.cx, 0}, {g.W + 2 * g.gx, g.cy}, {g.cx, g.H + 2 * g.gy}, {0, g.cy}};
    TTileShapes shapes;
    shapes.Grout.push_back(Ring(*PolygonPath(outer, 4), *PolygonPath(tile, 4)));
    shapes.Tiles.push_back(PathTile(PolygonPath(tile, 4), FRautenFuellung.get()));
    return shapes;
}

int32_t TPatternTileRaute::Walk(const TGPRectF& B, const std::function<void(const TGPPointF&)>& Place,
                                const std::function<void(int32_t)>& RowDone) const
{
    const TRhombGeometry g = RhombGeometry(FRautenBreite, FRautenHoehe, FFugenBreite);
    // Rows interlock, so each advances by half a rhomb and every second one is set off by half a
    // column. With W 30, H 40 and F 5, row 0 starts at (B.X - 18, B.Y - 24), row 1 at (B.X, B.Y)
    // and row 2 at (B.X - 18, B.Y + 24). The period is 36 x 48.
    const float shifted = B.X - g.W / 2 - g.gx;
    return WalkRows(
        B.Y - g.H / 2 - g.gy, g.H / 2 + g.gy, B.Y + B.Height, g.W + 2 * g.gx, B.X + B.Width,
        [&](int32_t Row) { return Row % 2 == 0 ? shifted : B.X; }, false, Place, RowDone);
}

void TPatternTileRaute::RowColors(int32_t Row)
{
    TPatternFill* fill = FRautenFuellung.get();
    // After an odd row the next one starts half a step further left and gains a rhomb there; after
    // an even row it starts to the right and keeps the index.
    if (fill->LineByLine() || Row % 2 == 1)
        fill->NextLineIdx(-1);
    else
        fill->SameLineIdx();
}

void TPatternTileRaute::CreateTexture()
{
    // Dropped first, so that every early return below leaves no texture of the former settings and
    // Draw falls back to the single tiles.
    FTextureBrush.reset();
    // Random colours do not repeat with a period, and the brush is painted without a turn.
    if (FRautenFuellung->HasRandom() || FDrehung != 0)
        return;
    const double a = std::atan2(double(FRautenHoehe), double(FRautenBreite));
    const double n = FRautenFuellung->Repeats();
    // Whole pixels are needed for the bitmap. W 30, H 40, F 5 and two repeats give 72 x 96.
    const double w = std::nearbyint((FRautenBreite + 2.0 * FFugenBreite * std::cos(a)) * n);
    const double h = std::nearbyint((FRautenHoehe + 2.0 * FFugenBreite * std::sin(a)) * n);
    // A texture beyond the bound (or of no size) is not cached: the tiles are then painted one by one.
    if (!(w >= 1 && h >= 1 && w <= MaxTileTextureSide && h <= MaxTileTextureSide))
        return;
    TGPBitmap bitmap(int32_t(w), int32_t(h), PixelFormat32bppARGB);
    {
        // The graphics end with this block, before the brush is made from the bitmap. DrawTiles is
        // called directly because the texture is only being built; the rhombs cut at one edge
        // continue at the opposite one.
        TMyGraphics graphics(&bitmap);
        DrawTiles(&graphics, TGPRectF{0, 0, float(w), float(h)});
    }
    FTextureBrush = std::make_unique<TGPTextureBrush>(&bitmap, WrapModeTile);
}

// ---------------------------------------------------------------- hexagons

namespace {
struct THexSteps {
    float dx, dy;
};
// r2 is the outer radius with half the grout. Size 90 and grout 10 give r2 50: standing on a
// corner the steps are 86.6 across and 75 down, lying on a side they are 150 across and 43.3 down.
// In both cases odd rows are set off by half a column.
THexSteps HexSteps(float G, float F, bool AufSpitze)
{
    const float r2 = (G + F) / 2;
    if (AufSpitze)
        return {float(2 * r2 * std::cos(30 * DegToRad)), 1.5f * r2};
    return {3 * r2, float(r2 * std::sin(60 * DegToRad))};
}
} // namespace

TPatternTileBasic::TTileShapes TPatternTileSechseck::Shapes() const
{
    // The position is the centre of the hexagon. Starting at 90 degrees puts corners at the bottom
    // and top, starting at 0 puts them right and left.
    const double t0 = FAufSpitze ? 90 : 0;
    const auto inner = Corners<6>(FGroesse / 2, t0);
    const auto outer = Corners<6>((FGroesse + FFugenBreite) / 2, t0);
    TTileShapes shapes;
    shapes.Grout.push_back(Ring(*PolygonPath(outer.data(), 6), *PolygonPath(inner.data(), 6)));
    shapes.Tiles.push_back(PathTile(PolygonPath(inner.data(), 6), FFuellung.get()));
    return shapes;
}

int32_t TPatternTileSechseck::Walk(const TGPRectF& B, const std::function<void(const TGPPointF&)>& Place,
                                   const std::function<void(int32_t)>& RowDone) const
{
    const THexSteps st = HexSteps(FGroesse, FFugenBreite, FAufSpitze);
    // The hexagons reach left and up from their position, so the walk goes one step beyond the
    // right and bottom edges.
    return WalkRows(
        B.Y, st.dy, B.Y + B.Height + st.dy, st.dx, B.X + B.Width + st.dx,
        [&](int32_t Row) { return Row % 2 == 0 ? B.X : B.X + st.dx / 2; }, false, Place, RowDone);
}

void TPatternTileSechseck::RowColors(int32_t Row)
{
    TPatternFill* fill = FFuellung.get();
    if (fill->LineByLine())
        fill->NextLineIdx(1);
    else if (Row % 2 == 0)
        fill->SameLineIdx();
    else
        fill->NextLineIdx(-1);
}

// ---------------------------------------------------------------- octagons

namespace {
struct TOctGeometry {
    std::array<TGPPointF, 8> I, O;
    float s, dx, dy;
    TGPPointF Q;
};
TOctGeometry OctGeometry(float G, float F, bool Gedreht)
{
    TOctGeometry g;
    g.I = Corners<8>(G / 2 + 0.1f, 22.5);
    g.O = Corners<8>((G + F) / 2 + 0.1f, 22.5);
    g.s = (g.I[1].X - g.I[2].X) - F / 6;
    // Turned, the octagons meet along their slanted sides and the square lies to the left between
    // two of a row. For size 300 without grout dx is 392.2 and dy 196.1, exactly half of it, which
    // matches the half step of the odd rows. Otherwise they meet along their straight sides, 277.4
    // apart both ways, and the square fills the corner where four meet.
    if (Gedreht) {
        g.Q = TGPPointF{g.O[3].X - (g.s + F / 2) / 2, 0};
        g.dx = (g.O[0].X - g.O[3].X) + (g.O[1].X - g.O[2].X);
        g.dy = std::abs(g.O[1].Y - g.O[6].Y) - (g.O[7].Y - g.O[6].Y);
    } else {
        g.Q = TGPPointF{g.O[0].X, g.O[1].Y};
        g.dx = g.O[0].X - g.O[3].X;
        g.dy = std::abs(g.O[1].Y - g.O[6].Y);
    }
    return g;
}
} // namespace

TPatternTileBasic::TTileShapes TPatternTileAchteck::Shapes() const
{
    const TOctGeometry g = OctGeometry(FGroesse, FFugenBreite, FGedreht);
    const double u0 = FGedreht ? 45 : 0;
    auto square = [&](float D) {
        auto corners = Corners<4>(D, u0);
        for (TGPPointF& p : corners) {
            p.X += g.Q.X;
            p.Y += g.Q.Y;
        }
        return PolygonPath(corners.data(), 4);
    };
    // Corners takes the distance from centre to corner, which for a square of side s is s divided
    // by the root of 2.
    const float d = g.s / std::numbers::sqrt2_v<float>;
    TTileShapes shapes;
    shapes.Grout.push_back(Ring(*PolygonPath(g.O.data(), 8), *PolygonPath(g.I.data(), 8)));
    shapes.Grout.push_back(Ring(*square(d + FFugenBreite / 2), *square(d)));
    shapes.Tiles.push_back(PathTile(PolygonPath(g.I.data(), 8), FFuellungA.get()));
    shapes.Tiles.push_back(PathTile(square(d), FFuellungQ.get()));
    return shapes;
}

int32_t TPatternTileAchteck::Walk(const TGPRectF& B, const std::function<void(const TGPPointF&)>& Place,
                                  const std::function<void(int32_t)>& RowDone) const
{
    const TOctGeometry g = OctGeometry(FGroesse, FFugenBreite, FGedreht);
    return WalkRows(
        B.Y, g.dy, B.Y + B.Height + g.dy, g.dx, B.X + B.Width + g.dx,
        [&](int32_t Row) { return FGedreht && Row % 2 == 1 ? B.X + g.dx / 2 : B.X; }, false, Place, RowDone);
}

void TPatternTileAchteck::RowColors(int32_t)
{
    // Without line-by-line colouring each row starts again with the first colour, so the row
    // number is not needed.
    for (TPatternFill* fill : {FFuellungA.get(), FFuellungQ.get()}) {
        if (fill->LineByLine())
            fill->NextLineIdx(1);
        else
            fill->ResetLineIdx();
    }
}

// ---------------------------------------------------------------- elbows

TPatternTileBasic::TTileShapes TPatternTileEllenbogen::Shapes() const
{
    // Two plank widths and a joint make one length: L 200 and F 4 give t 98. The vertical plank
    // stands half above the position, and its lower end at L / 2 = 100 is level with the
    // horizontal one at h + t = 100.
    const float L = FLaenge, F = FFugenBreite, h = F / 2, t = (L - F) / 2;
    TGPRectF horizontal{h, h, L, t}, vertical{3 * h + L, -L / 2, t, L};
    TGPRectF horizontalOuter{0, 0, L + F, t + F}, verticalOuter{F + L, -h - L / 2, t + F, L + F};
    if (FGespiegelt) {
        horizontal = TGPRectF{3 * h + t, h, L, t};
        vertical = TGPRectF{h, -L / 2, t, L};
        horizontalOuter = TGPRectF{F + t, 0, L + F + 1, t + F};
        verticalOuter = TGPRectF{0, -h - L / 2, t + F, L + F};
    }
    TTileShapes shapes;
    shapes.Grout.push_back(Ring(*RectPath(horizontalOuter), *RectPath(horizontal)));
    shapes.Grout.push_back(Ring(*RectPath(verticalOuter), *RectPath(vertical)));
    shapes.Tiles.push_back(PathTile(RectPath(horizontal), FFuellungH.get()));
    shapes.Tiles.push_back(PathTile(RectPath(vertical), FFuellungV.get()));
    return shapes;
}

int32_t TPatternTileEllenbogen::Walk(const TGPRectF& B, const std::function<void(const TGPPointF&)>& Place,
                                     const std::function<void(int32_t)>& RowDone) const
{
    const float L = FLaenge, F = FFugenBreite, h = F / 2, t = (L - F) / 2;
    const float stepX = L + 2 * t + 3 * F, stepY = t + F;
    // Each row moves right by t + F, a quarter of stepX. With L 200 and F 4 that is 102 of 408:
    // the starts are 0, 102, then 204 - 408 = -204 and 306 - 408 = -102. Mirrored rows move left
    // instead: 0, -102, -204, -306.
    const float plain[4] = {B.X, B.X + t + F, B.X - L - F, B.X - L / 2 - h};
    const float mirrored[4] = {B.X, B.X - t - F, B.X - t - L / 2 - F - h, B.X - t - L - 2 * F};
    return WalkRows(
        B.Y, stepY, B.Y + B.Height + stepY, stepX, B.X + B.Width,
        [&](int32_t Row) { return (FGespiegelt ? mirrored : plain)[Row % 4]; }, false, Place, RowDone);
}

void TPatternTileEllenbogen::RowColors(int32_t Row)
{
    // The number of the coming row within the group of four. Plain rows jump back by a full step
    // before row 2 and gain an element at the left; mirrored rows return to B.X before row 0 and
    // lose one. The index changes only there.
    const int32_t r = (Row + 1) % 4;
    for (TPatternFill* fill : {FFuellungH.get(), FFuellungV.get()}) {
        if (FGespiegelt) {
            if (fill->LineByLine() || r == 0)
                fill->NextLineIdx(1);
            else
                fill->SameLineIdx();
        } else if (fill->LineByLine())
            fill->NextLineIdx(1);
        else if (r == 2)
            fill->NextLineIdx(-1);
        else
            fill->SameLineIdx();
    }
}

// ---------------------------------------------------------------- parquet

float TPatternTileParkett::StepX() const
{
    // A cell is two squares side by side, each one plank length plus a joint. L 100 and F 4 give t
    // 48 and 100 + 96 + 12 = 208 along the row, against 104 across it.
    const float L = FLaenge, F = FFugenBreite, t = (L - F) / 2;
    return FHorizontal ? L + 2 * t + 3 * F : L + F;
}

float TPatternTileParkett::StepY() const
{
    const float L = FLaenge, F = FFugenBreite, t = (L - F) / 2;
    return FHorizontal ? L + F : L + 2 * t + 3 * F;
}

TPatternTileBasic::TTileShapes TPatternTileParkett::Shapes() const
{
    const float L = FLaenge, F = FFugenBreite, h = F / 2, t = (L - F) / 2;
    TGPRectF h1, h2, v1, v2;
    // Each pair of planks fills a square of side L, since 2 * t + F = L. The arrangement decides
    // which pair comes first, FHorizontal whether the second pair lies to the right or below.
    if (FAnordnung == tpaVVHH) {
        h1 = FHorizontal ? TGPRectF{3 * h + L, h, L, t} : TGPRectF{h, 3 * h + L, L, t};
        h2 = FHorizontal ? TGPRectF{3 * h + L, 3 * h + t, L, t} : TGPRectF{h, 5 * h + L + t, L, t};
        v1 = TGPRectF{h, h, t, L};
        v2 = TGPRectF{3 * h + t, h, t, L};
    } else {
        h1 = TGPRectF{h, h, L, t};
        h2 = TGPRectF{h, 3 * h + t, L, t};
        v1 = FHorizontal ? TGPRectF{3 * h + L, h, t, L} : TGPRectF{h, 3 * h + L, t, L};
        v2 = FHorizontal ? TGPRectF{5 * h + L + t, h, t, L} : TGPRectF{3 * h + t, 3 * h + L, t, L};
    }
    TTileShapes shapes;
    // One rectangle of the full cell with the four planks as holes by the alternate mode. Cells
    // adjoin at the steps, so the grout closes without further rings.
    auto grout = RectPath(TGPRectF{0, 0, StepX(), StepY()});
    for (const TGPRectF& plank : {h1, h2, v1, v2})
        grout->AddRectangle(plank);
    shapes.Grout.push_back(std::move(grout));
    shapes.Tiles.push_back(PathTile(RectPath(h1), FFuellungH1.get()));
    shapes.Tiles.push_back(PathTile(RectPath(h2), FFuellungH2.get()));
    shapes.Tiles.push_back(PathTile(RectPath(v1), FFuellungV1.get()));
    shapes.Tiles.push_back(PathTile(RectPath(v2), FFuellungV2.get()));
    return shapes;
}

int32_t TPatternTileParkett::Walk(const TGPRectF& B, const std::function<void(const TGPPointF&)>& Place,
                                  const std::function<void(int32_t)>& RowDone) const
{
    const float sx = StepX(), sy = StepY();
    if (FHorizontal) {
        auto rowStart = [&](int32_t Row) {
            const int32_t r = Row % 4;
            if (r == 0 || FVersatz == tpvOhne)
                return B.X;
            // Quarter steps that start at or left of B.X. For sx 208 the right shift gives 0,
            // -156, -104, -52 and the left shift 0, -52, -104, -156.
            if (FVersatz == tpvRechts)
                return B.X - sx / 4 * float(4 - r);
            if (FVersatz == tpvLinks)
                return B.X - sx / 4 * float(r);
            return B.X;
        };
        return WalkRows(B.Y, sy, B.Y + B.Height + sy, sx, B.X + B.Width, rowStart, false, Place, RowDone);
    }
    auto columnStart = [&](int32_t Column) {
        const int32_t r = Column % 4;
        if (r == 0 || FVersatz == tpvOhne)
            return B.Y;
        if (FVersatz == tpvUnten)
            return B.Y - sy / 4 * float(4 - r);
        if (FVersatz == tpvOben)
            return B.Y - sy / 4 * float(r);
        return B.Y;
    };
    // The axes are exchanged: the outer loop advances through columns by sx, the inner one down
    // each column by sy, and Place still receives x and y in their usual order. RowDone then
    // counts columns.
    return WalkRows(B.X, sx, B.X + B.Width, sy, B.Y + B.Height + sy, columnStart, true, Place, RowDone);
}

void TPatternTileParkett::RowColors(int32_t Row)
{
    // As with the elbows, r is the coming row or column. Right and down shifts gain a cell at the
    // start before row 1, left and up shifts lose one on returning to row 0; without a shift the
    // index advances after every row.
    const int32_t r = (Row + 1) % 4;
    for (TPatternFill* fill : Fills()) {
        if (fill->LineByLine())
            fill->NextLineIdx(1);
        else if (FVersatz == tpvRechts || FVersatz == tpvUnten) {
            if (r == 1)
                fill->NextLineIdx(-1);
            else
                fill->SameLineIdx();
        } else if (r == 0 || FVersatz == tpvOhne)
            fill->NextLineIdx(1);
        else
            fill->SameLineIdx();
    }
}

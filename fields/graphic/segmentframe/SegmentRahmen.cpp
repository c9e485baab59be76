/*
 * Draws a picture frame whose corners and sides are cut from one source picture. Two divisions,
 * one for columns and one for rows, split the picture into strips; the setters keep the strip
 * widths in step and UpdateSections turns them into a 5 × 5 grid of source rectangles, from which
 * corners and sides pick theirs. Draw then fits a second 5 × 5 grid into the output rectangle and
 * lets the segments paint their cells, tiled or stretched. It also stores that grid in pixels,
 * which GetMouseOver searches, so hit tests reflect the latest Draw. The segments hold a plain
 * pointer to their frame and ask it for the picture, the offered sections and the scales.
 */
#include "fields/graphic/segmentframe/SegmentRahmen.h"

#include "pictures/ImageInfos.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

// Lists the strips of one direction from the near edge to the far one. Cell is the grid index 0 to
// 4, or -1 for a gap that belongs to no section; Size is a fraction of the picture's length. The
// layout is mirrored, so A, B, G1 and G2 count twice in the total while C and G3 lie in the centre
// and count once.
std::vector<TSRStrip> SRStrips(TSRQuellAufteilung Aufteilung, float A, float B, float C, float G1, float G2,
                               float G3)
{
    switch (Aufteilung) {
    case srqaAB:
        // Two halves fill just the outer cells 0 and 4, whatever A holds, so this division offers
        // the sides no section of their own.
        return {{0, 0.5f}, {4, 0.5f}};
    case srqaABC:
        return {{0, A}, {2, C}, {4, A}};
    case srqaABCD:
        return {{0, A}, {1, B}, {3, B}, {4, A}};
    case srqaABCDE:
        return {{0, A}, {1, B}, {2, C}, {3, B}, {4, A}};
    case srqaA_BC_D:
        return {{0, A}, {-1, G1}, {1, B}, {3, B}, {-1, G1}, {4, A}};
    case srqaA_B_C_D:
        return {{0, A}, {-1, G1}, {1, B}, {-1, G3}, {3, B}, {-1, G1}, {4, A}};
    case srqaA_B_C_D_E:
        return {{0, A}, {-1, G1}, {1, B}, {-1, G2}, {2, C}, {-1, G2}, {3, B}, {-1, G1}, {4, A}};
    }
    return {};
}

namespace {

// The values of one direction, so that columns and rows share every rule.
struct TDivision {
    // References to the frame's own fields: a TDivision can be passed by value and the functions
    // below still write straight into the frame.
    TSRQuellAufteilung& Aufteilung;
    float& A;
    float& B;
    float& C;
    float& G1;
    float& G2;
    float& G3;

    // A copy by value, taken before a change so that Change can tell afterwards whether any field
    // differs.
    struct TSaved {
        TSRQuellAufteilung Aufteilung;
        float A, B, C, G1, G2, G3;
        friend bool operator==(const TSaved&, const TSaved&) = default;
    };
    TSaved Save() const { return {Aufteilung, A, B, C, G1, G2, G3}; }
};

// Switches to another division while keeping A, and derives the widths that the new division
// needs. Aufteilung is written last; the setters read it to decide which width gives way.
void ChangeDivision(TDivision D, TSRQuellAufteilung Value)
{
    switch (Value) {
    case srqaAB:
        break;
    case srqaABC:
        D.C = 1 - 2 * D.A;
        break;
    case srqaABCD:
        D.B = (1 - 2 * D.A) / 2;
        break;
    case srqaABCDE:
        // A B that is already wide is split further, a narrow one is first reset to half the room
        // beside A. With A = 0.15 and B = 0.1, B becomes 0.35, then 0.21, and C takes the
        // remaining 0.28.
        if (D.B < 0.2f)
            D.B = (1 - 2 * D.A) / 2;
        D.B = D.B * 0.6f;
        D.C = 1 - 2 * (D.A + D.B);
        break;
    case srqaA_BC_D:
        D.B = (1 - 2 * (D.A + D.G1)) / 2;
        break;
    case srqaA_B_C_D:
        // The centre gap starts at 0.05 and B takes the rest: A = 0.15 and G1 = 0.05 give B = (1 -
        // 0.4 - 0.05) / 2 = 0.275.
        D.G3 = 0.05f;
        D.B = (1 - 2 * (D.A + D.G1) - D.G3) / 2;
        break;
    case srqaA_B_C_D_E:
        D.G2 = 0.05f;
        if (D.B < 0.2f)
            D.B = (1 - 2 * D.A) / 2;
        // A smaller share than in the division without gaps, as G1 and G2 need room too: A = 0.15,
        // G1 = 0.05 and a B of 0.35 give B = 0.14, G2 = 0.05 and C = 0.22.
        D.B = D.B * 0.4f;
        D.C = 1 - 2 * (D.A + D.G1 + D.B + D.G2);
        break;
    }
    D.Aufteilung = Value;
}

// The outer strip A; returns whether anything changed.
void SetA(TDivision D, float X)
{
    // The lower limit is applied before the comparison, so a value dragged further below 0.01
    // counts as no change.
    X = std::max(X, 0.01f);
    if (X == D.A || D.Aufteilung == srqaAB)
        return;
    switch (D.Aufteilung) {
    case srqaAB:
        return;
    case srqaABC:
        // The cap leaves C at least 0.2 of the picture, since A is taken off at both ends.
        X = std::min(X, 0.4f);
        D.C = 1 - 2 * X;
        break;
    case srqaABCD:
        X = std::min(X, 0.3f);
        D.B = (1 - 2 * X) / 2;
        break;
    case srqaABCDE:
        X = std::min(X, 0.2f);
        // B gives up what A gains, so the border between B and C stays put: A = 0.15, B = 0.21 and
        // X = 0.2 give B = 0.16, and C remains 0.28.
        D.B = D.A + D.B - X;
        D.C = 1 - 2 * (X + D.B);
        break;
    case srqaA_BC_D:
    case srqaA_B_C_D:
    case srqaA_B_C_D_E:
        X = std::min(X, D.Aufteilung == srqaA_B_C_D_E ? 0.15f : 0.2f);
        // The gap next to A absorbs the change first, which leaves B where it is. From A = 0.12
        // and G1 = 0.08, X = 0.15 turns the gap into 0.05.
        D.G1 = D.A + D.G1 - X;
        // Once the gap is used up it stays at 0.01 and B has to shrink instead. In srqaA_BC_D, A =
        // 0.15 and G1 = 0.05 with X = 0.2 would leave no gap; G1 becomes 0.01 and B = (1 - 0.42) /
        // 2 = 0.29.
        if (D.G1 < 0.01f) {
            D.G1 = 0.01f;
            if (D.Aufteilung == srqaA_BC_D)
                D.B = (1 - 2 * (X + D.G1)) / 2;
            else if (D.Aufteilung == srqaA_B_C_D)
                D.B = (1 - 2 * (X + D.G1) - D.G3) / 2;
            else
                D.B = (1 - D.C) / 2 - (X + D.G1 + D.G2);
        }
        break;
    }
    D.A = X;
}

// P: the position of B's outer edge.
void SetB(TDivision D, float P)
{
    // P is a fraction of the whole picture, measured from its near edge. The cap of 0.49 keeps it
    // short of the centre, beyond which the mirrored half begins.
    P = std::clamp(P, 0.01f, 0.49f);
    float b = P;
    switch (D.Aufteilung) {
    case srqaABCDE:
        b = P - D.A;
        D.C = 1 - 2 * (D.A + b);
        break;
    case srqaA_B_C_D:
        b = P - D.A - D.G1;
        // The centre gap takes whatever both halves leave: with A = 0.15, G1 = 0.05 and P = 0.45,
        // B is 0.25 and G3 is 0.1.
        D.G3 = 1 - 2 * (D.A + D.G1 + b);
        if (D.G3 < 0.01f) {
            D.G3 = 0.01f;
            b = (1 - 2 * (D.A + D.G1) - D.G3) / 2;
        }
        break;
    case srqaA_B_C_D_E:
        b = P - D.A - D.G1;
        // Just the border between B and the second gap moves, so C keeps its width. With B = 0.14
        // and G2 = 0.05, a new B of 0.16 leaves a gap of 0.03.
        D.G2 = D.B + D.G2 - b;
        if (D.G2 < 0.01f) {
            D.G2 = 0.01f;
            // With the gap held at its minimum, B is worked out backwards from the unchanged C, so
            // that the strips still add up to the whole picture.
            b = (1 - D.C) / 2 - (D.A + D.G1 + D.G2);
        }
        break;
    default:
        break;
    }
    D.B = b;
}

// P: the position of the first gap's outer edge.
void SetG1(TDivision D, float P)
{
    P = std::min(P, 0.49f);
    const float g = std::max(P - D.A, 0.01f);
    if (g == D.G1)
        return;
    // B pays for the wider gap and its far border stays where it was: A = 0.15, G1 = 0.05, B =
    // 0.14 and P = 0.22 give a gap of 0.07 and B = 0.12. B must be computed before G1 is
    // overwritten.
    D.B = D.G1 + D.B - g;
    D.G1 = g;
}

// P: the position of the second gap's outer edge.
void SetG2(TDivision D, float P)
{
    P = std::min(P, 0.49f);
    float g = std::max(P - D.A - D.G1 - D.B, 0.01f);
    if (g == D.G2)
        return;
    // The centre strip pays for this gap on both sides: with A + G1 + B = 0.34, P = 0.4 gives a
    // gap of 0.06 and C = 0.2.
    D.C = 1 - 2 * (D.A + D.G1 + D.B + g);
    if (D.C < 0.01f) {
        D.C = 0.01f;
        g = (1 - D.C) / 2 - (D.A + D.G1 + D.B);
    }
    D.G2 = g;
}

// r = width / height (1 for no height): the largest size of that aspect in a square of Side.
TGPSizeF FitAspect(float W, float H, float Side)
{
    // Example: 30 × 15 in a square of 60 has r = 2 and gives 60 × 30; 15 × 30 gives 30 × 60. The
    // test for zero height avoids a division by zero.
    const float r = H == 0 ? 1.0f : W / H;
    if (r > 1)
        return {Side, Side / r};
    return {Side * r, Side};
}

TGPPointF Centre(const TGPRectF& R) { return {R.X + R.Width / 2, R.Y + R.Height / 2}; }

} // namespace

// ------------------------------------------------------------------------------------------ segment

TSRSegmentInfo::TSRSegmentInfo(TSegmentRahmen* Parent) : FParent(Parent) {}

TSRSegmentInfo::~TSRSegmentInfo() = default;

// Copies the settings but not FParent, so the segment stays with its own frame. The metafile is
// cloned because both segments own theirs. The clip rectangle and the derived rotate-flip value
// are copied as they are, not recalculated.
void TSRSegmentInfo::Assign(const TSRSegmentInfo* Source)
{
    if (!Source || Source == this)
        return;
    FImageSource = Source->FImageSource;
    FMetafile.reset(Source->FMetafile ? Source->FMetafile->Clone() : nullptr);
    FClipRect = Source->FClipRect;
    FFlipHorz = Source->FFlipHorz;
    FFlipVert = Source->FFlipVert;
    FRotation = Source->FRotation;
    FRotateFlip = Source->FRotateFlip;
}

// A new source has the frame hand out the clip rectangles again. The frame does nothing there as
// long as it has no picture.
void TSRSegmentInfo::SetImageSource(TImageSource Value)
{
    if (Value == FImageSource)
        return;
    FImageSource = Value;
    FParent->UpdateSections();
}

void TSRSegmentInfo::SetFlipHorz(bool Value)
{
    if (Value == FFlipHorz)
        return;
    FFlipHorz = Value;
    UpdateRotateFlip();
}

void TSRSegmentInfo::SetFlipVert(bool Value)
{
    if (Value == FFlipVert)
        return;
    FFlipVert = Value;
    UpdateRotateFlip();
}

void TSRSegmentInfo::SetRotation(float Value)
{
    if (Value == FRotation)
        return;
    FRotation = Value;
    UpdateRotateFlip();
}

// Combines the rotation and both flips into the one GDI+ value that GetSegmentBitmap applies. The
// setters of all three settings have to end here, or the drawn tile would keep its former
// orientation.
void TSRSegmentInfo::UpdateRotateFlip()
{
    // Rows: rotation 0, 90, 180, anything else as 270; columns: no flip, horizontal, vertical, both.
    static constexpr RotateFlipType Table[4][4] = {
        {RotateNoneFlipNone, RotateNoneFlipX, Rotate180FlipX, Rotate180FlipNone},
        {Rotate90FlipNone, Rotate90FlipX, Rotate270FlipX, Rotate270FlipNone},
        {Rotate180FlipNone, Rotate180FlipX, RotateNoneFlipX, RotateNoneFlipNone},
        {Rotate270FlipNone, Rotate270FlipX, Rotate90FlipX, Rotate90FlipNone},
    };
    // The angle is compared exactly, so 90 and 180 must arrive as these very values. A vertical
    // flip equals a half turn plus a horizontal flip: 90 with a vertical flip is row 1, column 2,
    // Rotate270FlipX.
    const int32_t row = FRotation == 0 ? 0 : FRotation == 90 ? 1 : FRotation == 180 ? 2 : 3;
    const int32_t col = (FFlipHorz ? 1 : 0) + (FFlipVert ? 2 : 0);
    FRotateFlip = Table[row][col];
}

bool TSRSegmentInfo::HasPicture() const { return FParent->ImageInfos() != nullptr; }

// One opaque grey pen, created on first use and shared by the segments. Its width of 30 is in the
// units of the drawing, not in pixels.
const TGPPen* TSRSegmentInfo::PlaceholderPen()
{
    static const TGPPen pen(0xFF808080, 30);
    return &pen;
}

// Cuts this segment's section out of the source picture as a new 32-bit bitmap owned by the
// caller. The result is nil without a picture, for a section without area and when the copy fails,
// so callers must test it.
std::unique_ptr<TGPBitmap> TSRSegmentInfo::GetTile() const
{
    const TGPBitmap* source = FParent->OrgBitmap();
    if (!source)
        return nullptr;
    const auto w = int64_t(source->GetWidth()), h = int64_t(source->GetHeight());
    // Whole pixels of the section, kept inside the picture; a section beside the picture has none.
    const int64_t left = std::max<int64_t>(Round(FClipRect.X), 0);
    const int64_t top = std::max<int64_t>(Round(FClipRect.Y), 0);
    // The right edge is rounded as an edge, not as left plus a rounded width, so that neighbouring
    // sections meet. In a picture 101 pixels wide, strips of 0.15 and 0.7 meet at 15.15, which is
    // 15 for both.
    const int64_t right = std::min<int64_t>(Round(double(FClipRect.X) + FClipRect.Width), w);
    const int64_t bottom = std::min<int64_t>(Round(double(FClipRect.Y) + FClipRect.Height), h);
    if (FClipRect.IsEmptyArea() || right <= left || bottom <= top)
        return nullptr;
    std::unique_ptr<TGPBitmap> tile(source->Clone(int32_t(left), int32_t(top), int32_t(right - left),
                                                  int32_t(bottom - top), PixelFormat32bppARGB));
    if (!tile || tile->GetLastStatus() != Ok)
        return nullptr;
    return tile;
}

// The tile is a copy of its own, so turning it leaves the source picture as it is. A quarter turn
// swaps the tile's width and height; the drawing methods then scale it to their target rectangle.
std::unique_ptr<TGPBitmap> TSRSegmentInfo::GetSegmentBitmap() const
{
    std::unique_ptr<TGPBitmap> tile = GetTile();
    if (tile && FRotateFlip != RotateNoneFlipNone)
        (void)tile->RotateFlip(FRotateFlip);
    return tile;
}

// ------------------------------------------------------------------------------------------ corner

TSRSegmentCorner::TSRSegmentCorner(TSegmentRahmen* Parent, TSRCornerType CornerType, TSRCornerSource CornerSection)
    : TSRSegmentInfo(Parent), FCornerType(CornerType), FCornerSection(CornerSection)
{}

// Source must not be nil, as its parent and type are read before Assign could check it. The copy
// belongs to the same frame as the source.
TSRSegmentCorner::TSRSegmentCorner(const TSRSegmentCorner* Source)
    : TSRSegmentInfo(Source->Parent()), FCornerType(Source->FCornerType), FCornerSection(Source->FCornerSection)
{
    Assign(Source);
}

// The corner type stays as it is, because it says where this corner sits in the frame; what is
// copied is the section it shows. A nil source or another kind of segment leaves the section
// alone.
void TSRSegmentCorner::Assign(const TSRSegmentInfo* Source)
{
    TSRSegmentInfo::Assign(Source);
    if (const auto* corner = dynamic_cast<const TSRSegmentCorner*>(Source))
        FCornerSection = corner->FCornerSection;
}

void TSRSegmentCorner::SetCornerSection(TSRCornerSource Value)
{
    if (Value == FCornerSection)
        return;
    FCornerSection = Value;
    FParent->UpdateSections();
}

void TSRSegmentCorner::SetClipRect(const TSRSections& Rects)
{
    // The grid is indexed by column, then row, so the top right section is [4][0]. The section is
    // chosen independently of the corner's own place: a corner at the top left may show the bottom
    // right of the picture.
    switch (FCornerSection) {
    case srcsSectionTL:
        FClipRect = Rects[0][0];
        break;
    case srcsSectionTR:
        FClipRect = Rects[4][0];
        break;
    case srcsSectionBL:
        FClipRect = Rects[0][4];
        break;
    case srcsSectionBR:
        FClipRect = Rects[4][4];
        break;
    default:
        FClipRect = TGPRectF();
        break;
    }
}

void TSRSegmentCorner::Draw(TGPGraphics* Graphics, const TGPRectF& OutRect, bool EditMode) const
{
    // With a picture the corner shows its section or nothing at all; the placeholder lines below
    // are never mixed with picture segments.
    if (FImageSource == srisBitmap && HasPicture()) {
        if (FCornerSection == srcsNone)
            return;
        if (std::unique_ptr<TGPBitmap> bmp = GetSegmentBitmap())
            Graphics->DrawImage(bmp.get(), OutRect);
        return;
    }
    if (FImageSource == srisBitmap && !EditMode)
        return;
    // A centre line bending at the cell's centre toward the frame's inside.
    const TGPPointF c = Centre(OutRect);
    const TGPPointF left{OutRect.X, c.Y}, right{OutRect.GetRight(), c.Y};
    const TGPPointF top{c.X, OutRect.Y}, bottom{c.X, OutRect.GetBottom()};
    TGPPointF points[3];
    // The line leaves the cell where the adjoining sides begin: a top left corner has the left
    // side below it and the top side to its right. Sides draw their line through the cell centre
    // too, so the lines meet.
    switch (FCornerType) {
    case srctTL:
        points[0] = bottom, points[2] = right;
        break;
    case srctTR:
        points[0] = left, points[2] = bottom;
        break;
    case srctBL:
        points[0] = top, points[2] = right;
        break;
    case srctBR:
        points[0] = left, points[2] = top;
        break;
    }
    points[1] = c;
    Graphics->DrawLines(PlaceholderPen(), points, 3);
}

// ------------------------------------------------------------------------------------------ side

TSRSegmentSide::TSRSegmentSide(TSegmentRahmen* Parent, TSRSideType SideType, int32_t Idx)
    : TSRSegmentInfo(Parent), FSideType(SideType)
{
    // Left and top start with sections from the near edge of the picture, right and bottom from
    // the far edge. Adding the index relies on the three near values, and likewise the three far
    // ones, following each other in the enumeration.
    const bool near = SideType == srstLeft || SideType == srstTop;
    const int32_t i = std::clamp(Idx, 0, 2);
    FSection = TSRSideSection((near ? srssNear2 : srssFar2) + i);
}

TSRSegmentSide::TSRSegmentSide(const TSRSegmentSide* Source)
    : TSRSegmentInfo(Source->Parent()), FSideType(Source->FSideType)
{
    Assign(Source);
}

// The repeat count is not copied, because the frame sets it while laying out its cells.
void TSRSegmentSide::Assign(const TSRSegmentInfo* Source)
{
    TSRSegmentInfo::Assign(Source);
    if (const auto* side = dynamic_cast<const TSRSegmentSide*>(Source)) {
        FSideType = side->FSideType;
        FSection = side->FSection;
        FStretch = side->FStretch;
    }
}

void TSRSegmentSide::SetSection(TSRSideSection Value)
{
    if (Value == FSection)
        return;
    FSection = Value;
    FParent->UpdateSections();
}

// Finds the section to show when the chosen one does not exist in the current division. FSection
// itself is left alone, so the user's choice returns with a division that offers it. Only sections
// on the same edge are considered, and srssNone results when that edge offers none, as with
// srqaAB.
TSRSideSection TSRSegmentSide::DrawnSection() const
{
    if (FSection == srssNone)
        return srssNone;
    const bool far = FSection >= srssFar2;
    const TSRSideSection base = far ? srssFar2 : srssNear2;
    TSRSideSection drawn = srssNone;
    // One more than the largest possible distance of 2, so the first section on the right edge is
    // accepted.
    int32_t distance = 3;
    // The offered sections come near cell before far cell, so a tie keeps the one nearer the corner.
    for (const TSRSideSection s : FParent->SideSections(FSideType)) {
        if ((s >= srssFar2) != far)
            continue;
        if (s == FSection)
            return s;
        // With srqaABC, a chosen srssNear2 falls back to srssNear3. With srqaABCD, srssNear3 is
        // equally far from srssNear2 and srssNear4, and the strict comparison keeps srssNear2,
        // which comes first.
        if (const int32_t d = std::abs(int32_t(s - base) - int32_t(FSection - base)); d < distance) {
            distance = d;
            drawn = s;
        }
    }
    return drawn;
}

void TSRSegmentSide::SetClipRect(const TSRSections& Rects)
{
    const TSRSideSection section = DrawnSection();
    if (section == srssNone) {
        FClipRect = TGPRectF();
        return;
    }
    // Turns the section into a grid index of 1 to 3 along the side and an edge of 0 or 4. For top
    // and bottom the index selects the column, for left and right the row.
    const bool far = section >= srssFar2;
    const size_t index = size_t(section - (far ? srssFar2 : srssNear2) + 1);
    const size_t edge = far ? 4 : 0;
    if (FSideType == srstTop || FSideType == srstBottom)
        FClipRect = Rects[index][edge];
    else
        FClipRect = Rects[edge][index];
}

bool TSRSegmentSide::GetRepeat() const
{
    if (FStretch)
        return false;
    return FImageSource == srisBitmap ? HasPicture() : FMetafile != nullptr;
}

// Length of one tile along the side, in whole output units. It uses the frame's output rectangle
// and scales, so CalcCornerSize must have run for the current Draw. Zero means that there is
// nothing to repeat, and callers test for it.
int32_t TSRSegmentSide::GetSize() const
{
    if (FImageSource == srisMetafile)
        return 0;
    const TSRSideSection section = DrawnSection();
    // The middle section takes its length from strip C, the two beside it from B. With C = 0.7, an
    // output width of 400 and a scale of 0.5, a tile is 140 long.
    const bool middle = section == srssNear3 || section == srssFar3;
    const TSegmentRahmen* r = FParent;
    if (FSideType == srstTop || FSideType == srstBottom)
        return int32_t(Round(double(middle ? r->ColC() : r->ColB()) * r->OutRect().Width * r->HorzScale()));
    return int32_t(Round(double(middle ? r->RowC() : r->RowB()) * r->OutRect().Height * r->VertScale()));
}

void TSRSegmentSide::DrawTiles(TGPGraphics* Graphics, const TGPRectF& OutRect, bool Horz) const
{
    std::unique_ptr<TGPBitmap> bmp = GetSegmentBitmap();
    if (!bmp)
        return;
    if (FStretch) {
        Graphics->DrawImage(bmp.get(), OutRect);
        return;
    }
    // Without a positive length the loop would paint every tile on the same spot.
    const int32_t size = GetSize();
    if (size <= 0)
        return;
    // A tile longer than the rest of its cell is cut at the cell's end, never drawn over the next.
    const GraphicsState state = Graphics->Save();
    Graphics->IntersectClip(OutRect);
    TGPRectF tile = Horz ? TGPRectF{OutRect.X, OutRect.Y, float(size), OutRect.Height}
                         : TGPRectF{OutRect.X, OutRect.Y, OutRect.Width, float(size)};
    // At most as many tiles as fit a side of any sensible length.
    const int32_t repeats = std::clamp(FRepeats, 0, 10000);
    for (int32_t i = 0; i < repeats; ++i) {
        Graphics->DrawImage(bmp.get(), tile);
        (Horz ? tile.X : tile.Y) += float(size);
    }
    Graphics->Restore(state);
}

void TSRSegmentSide::Draw(TGPGraphics* Graphics, const TGPRectF& OutRect, bool EditMode) const
{
    const bool horz = FSideType == srstTop || FSideType == srstBottom;
    // A bitmap side without a picture shows its placeholder line in edit mode and nothing
    // otherwise.
    if (FImageSource == srisBitmap && HasPicture()) {
        DrawTiles(Graphics, OutRect, horz);
        return;
    }
    if (FImageSource == srisBitmap && !EditMode)
        return;
    const TGPPointF c = Centre(OutRect);
    if (horz)
        Graphics->DrawLine(PlaceholderPen(), OutRect.X, c.Y, OutRect.GetRight(), c.Y);
    else
        Graphics->DrawLine(PlaceholderPen(), c.X, OutRect.Y, c.X, OutRect.GetBottom());
}

// ------------------------------------------------------------------------------------------ frame

TSegmentRahmen::TSegmentRahmen()
{
    CreateSegments();
    FHasTrans = true;
    // The division has to be set before SetColA, which derives C from it: 0.15 gives C = 0.7.
    // There is no picture yet, so the setters do not slice anything.
    FHorzAufteilung = srqaABC;
    FVertAufteilung = srqaABC;
    SetColA(0.15f);
    FHGap1 = FHGap2 = FHGap3 = 0.05f;
    SetRowA(0.15f);
    FVGap1 = FVGap2 = FVGap3 = 0.05f;
    FSegmentCols = 3;
    FSegmentRows = 3;
    FCornerSize = 0.15f;
    FHMiddelSize = 0.2f;
    FVMiddelSize = 0.2f;
}

TSegmentRahmen::TSegmentRahmen(const TSegmentRahmen* Source)
{
    // The segments must exist first, since Assign copies into them and does not create any.
    CreateSegments();
    Assign(Source);
}

TSegmentRahmen::~TSegmentRahmen() = default;

// Gives the frame its four corners and three segments per side, with index 1 as the middle one.
// They get this frame as parent while it is still being built, which works because their
// constructors only store the pointer.
void TSegmentRahmen::CreateSegments()
{
    FCornerTL = std::make_unique<TSRSegmentCorner>(this, srctTL, srcsSectionTL);
    FCornerTR = std::make_unique<TSRSegmentCorner>(this, srctTR, srcsSectionTR);
    FCornerBL = std::make_unique<TSRSegmentCorner>(this, srctBL, srcsSectionBL);
    FCornerBR = std::make_unique<TSRSegmentCorner>(this, srctBR, srcsSectionBR);
    for (int32_t i = 0; i < 3; ++i) {
        FLeftSegments[size_t(i)] = std::make_unique<TSRSegmentSide>(this, srstLeft, i);
        FTopSegments[size_t(i)] = std::make_unique<TSRSegmentSide>(this, srstTop, i);
        FRightSegments[size_t(i)] = std::make_unique<TSRSegmentSide>(this, srstRight, i);
        FBottomSegments[size_t(i)] = std::make_unique<TSRSegmentSide>(this, srstBottom, i);
    }
}

// Copies the fields directly, not through the setters, as those would recalculate neighbouring
// widths from half-copied values. The segments bring their clip rectangles along, so no new
// slicing is needed. The layout of the last painting is not copied; Draw computes it anew.
void TSegmentRahmen::Assign(const TSegmentRahmen* Source)
{
    if (!Source || Source == this)
        return;
    FImageInfos = Source->FImageInfos ? Source->FImageInfos->Clone() : nullptr;
    FreeTransBitmap();
    FHasTrans = Source->FHasTrans;
    FTransRect = Source->FTransRect;
    FHorzAufteilung = Source->FHorzAufteilung;
    FVertAufteilung = Source->FVertAufteilung;
    FColA = Source->ColA();
    FColB = Source->FColB;
    FColC = Source->FColC;
    FHGap1 = Source->FHGap1;
    FHGap2 = Source->FHGap2;
    FHGap3 = Source->FHGap3;
    FRowA = Source->RowA();
    FRowB = Source->FRowB;
    FRowC = Source->FRowC;
    FVGap1 = Source->FVGap1;
    FVGap2 = Source->FVGap2;
    FVGap3 = Source->FVGap3;
    FSegmentCols = Source->FSegmentCols;
    FSegmentRows = Source->FSegmentRows;
    FCornerSize = Source->FCornerSize;
    FHMiddelSize = Source->FHMiddelSize;
    FVMiddelSize = Source->FVMiddelSize;
    FCornerTL->Assign(Source->FCornerTL.get());
    FCornerTR->Assign(Source->FCornerTR.get());
    FCornerBL->Assign(Source->FCornerBL.get());
    FCornerBR->Assign(Source->FCornerBR.get());
    for (size_t i = 0; i < 3; ++i) {
        FLeftSegments[i]->Assign(Source->FLeftSegments[i].get());
        FTopSegments[i]->Assign(Source->FTopSegments[i].get());
        FRightSegments[i]->Assign(Source->FRightSegments[i].get());
        FBottomSegments[i]->Assign(Source->FBottomSegments[i].get());
    }
}

// ---- picture

void TSegmentRahmen::SetImageInfos(const TImageInfos* Value)
{
    // Keeps a clone, so the caller retains its own object. Passing in the frame's own picture does
    // nothing, which also prevents it from being cloned and replaced needlessly.
    if (Value == FImageInfos.get())
        return;
    FImageInfos = Value ? Value->Clone() : nullptr;
    if (FImageInfos) {
        const TRect r = FImageInfos->GetOutRect();
        // The see-through rectangle starts a tenth inside each edge: a picture of 200 × 100 gives
        // 20, 10, 180, 90.
        const auto dx = int32_t(Round(0.1 * r.Width())), dy = int32_t(Round(0.1 * r.Height()));
        FTransRect = TRect(r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy);
    } else {
        FTransRect = TRect(0, 0, 0, 0);
    }
    FreeTransBitmap();
    UpdateSections();
}

TGPBitmap* TSegmentRahmen::OrgBitmap() const { return FImageInfos ? FImageInfos->GetOutBitmap() : nullptr; }

// Returns the source picture itself when FHasTrans is set, else a copy with a see-through centre.
// The copy is cached and belongs to the frame; SetTransRect, SetImageInfos and Assign discard it,
// so the pointer must not be kept across them.
TGPBitmap* TSegmentRahmen::OutBitmap()
{
    TGPBitmap* org = OrgBitmap();
    if (!org || FHasTrans)
        return org;
    if (!FTransBitmap) {
        // A 32-bit copy whose pixels inside the rectangle, edges included, are see-through.
        QImage image = org->QtImage().convertToFormat(QImage::Format_ARGB32);
        const TRect r = FTransRect.Normalized();
        // The limits are the last valid pixels because the loops include both edges: 20 to 180
        // clears 161 columns. A rectangle beyond the picture leaves the loops empty.
        const int32_t left = std::max(r.Left, 0), right = std::min(r.Right, image.width() - 1);
        const int32_t top = std::max(r.Top, 0), bottom = std::min(r.Bottom, image.height() - 1);
        for (int32_t y = top; y <= bottom; ++y) {
            // QImage shares its pixels between copies, and scanLine detaches this one before it is
            // written to. The mask below clears just the alpha byte and keeps the colour.
            auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int32_t x = left; x <= right; ++x)
                line[x] &= 0x00FFFFFFu;
        }
        FTransBitmap = std::make_unique<TGPBitmap>(image);
    }
    return FTransBitmap.get();
}

int32_t TSegmentRahmen::BmpWidth() const { return FImageInfos ? FImageInfos->OutWidth() : 0; }

int32_t TSegmentRahmen::BmpHeight() const { return FImageInfos ? FImageInfos->OutHeight() : 0; }

void TSegmentRahmen::SetTransRect(const TRect& Value)
{
    FTransRect = Value;
    FreeTransBitmap();
}

void TSegmentRahmen::FreeTransBitmap() { FTransBitmap.reset(); }

// ---- divisions

#define SR_COLS TDivision{FHorzAufteilung, FColA, FColB, FColC, FHGap1, FHGap2, FHGap3}
// Both macros name members, so they work inside the frame's methods only. The order must match the
// fields of TDivision, since most of them are floats and a swap would still compile.
#define SR_ROWS TDivision{FVertAufteilung, FRowA, FRowB, FRowC, FVGap1, FVGap2, FVGap3}

namespace {

// Runs a change on a division and re-slices when it changed anything.
template <class F>
void Change(TSegmentRahmen* Rahmen, TDivision D, F Fn)
{
    // The comparison is needed because the setters may clamp a value back to what it was. D holds
    // references, so it shows the new values after Fn has run.
    const TDivision::TSaved before = D.Save();
    Fn(D);
    if (!(D.Save() == before))
        Rahmen->UpdateSections();
}

} // namespace

// Choosing the current division again must do nothing: ChangeDivision would narrow B a second
// time, in srqaABCDE from 0.21 to 0.126.
void TSegmentRahmen::SetHorzAufteilung(TSRQuellAufteilung Value)
{
    if (Value != FHorzAufteilung)
        Change(this, SR_COLS, [Value](TDivision D) { ChangeDivision(D, Value); });
}

void TSegmentRahmen::SetVertAufteilung(TSRQuellAufteilung Value)
{
    if (Value != FVertAufteilung)
        Change(this, SR_ROWS, [Value](TDivision D) { ChangeDivision(D, Value); });
}

void TSegmentRahmen::SetColA(float Value) { Change(this, SR_COLS, [Value](TDivision D) { SetA(D, Value); }); }
// Unlike SetColA, which takes a width, this setter and those of the gaps take a position measured
// from the picture's near edge and work out the width themselves.
void TSegmentRahmen::SetColB(float Value) { Change(this, SR_COLS, [Value](TDivision D) { SetB(D, Value); }); }
void TSegmentRahmen::SetHGap1(float Value) { Change(this, SR_COLS, [Value](TDivision D) { SetG1(D, Value); }); }
void TSegmentRahmen::SetHGap2(float Value) { Change(this, SR_COLS, [Value](TDivision D) { SetG2(D, Value); }); }
void TSegmentRahmen::SetRowA(float Value) { Change(this, SR_ROWS, [Value](TDivision D) { SetA(D, Value); }); }
void TSegmentRahmen::SetRowB(float Value) { Change(this, SR_ROWS, [Value](TDivision D) { SetB(D, Value); }); }
void TSegmentRahmen::SetVGap1(float Value) { Change(this, SR_ROWS, [Value](TDivision D) { SetG1(D, Value); }); }
void TSegmentRahmen::SetVGap2(float Value) { Change(this, SR_ROWS, [Value](TDivision D) { SetG2(D, Value); }); }

#undef SR_COLS
#undef SR_ROWS

std::vector<TSRStrip> TSegmentRahmen::HorzStrips() const
{
    return SRStrips(FHorzAufteilung, ColA(), FColB, FColC, FHGap1, FHGap2, FHGap3);
}

std::vector<TSRStrip> TSegmentRahmen::VertStrips() const
{
    return SRStrips(FVertAufteilung, RowA(), FRowB, FRowC, FVGap1, FVGap2, FVGap3);
}

// Translates both divisions into pixel rectangles of the source picture and hands them to the
// segments. It must run after a change of the picture, a division or a chosen section; without a
// picture the segments keep the rectangles they have.
void TSegmentRahmen::UpdateSections()
{
    if (!FImageInfos)
        return;
    const auto w = float(FImageInfos->OutWidth()), h = float(FImageInfos->OutHeight());
    // Cells that the division does not fill stay empty rectangles, for which GetTile yields
    // nothing.
    TSRSections grid{};
    float y = 0;
    for (const TSRStrip& row : VertStrips()) {
        const float height = row.Size * h;
        if (row.Cell >= 0) {
            float x = 0;
            for (const TSRStrip& col : HorzStrips()) {
                const float width = col.Size * w;
                if (col.Cell >= 0)
                    grid[size_t(col.Cell)][size_t(row.Cell)] = TGPRectF{x, y, width, height};
                // Gaps move the position on but get no rectangle. For 200 pixels, srqaABC with A =
                // 0.15 puts cell 0 at 0 to 30, cell 2 at 30 to 170 and cell 4 at 170 to 200.
                x += width;
            }
        }
        y += height;
    }
    for (TSRSegmentCorner* c : {FCornerTL.get(), FCornerTR.get(), FCornerBL.get(), FCornerBR.get()})
        c->SetClipRect(grid);
    for (size_t i = 0; i < 3; ++i)
        for (const TSRSegmentSides* side : {&FLeftSegments, &FTopSegments, &FRightSegments, &FBottomSegments})
            (*side)[i]->SetClipRect(grid);
}

// ---- painting

void TSegmentRahmen::CalcCornerSize()
{
    // Sizes refer to the shorter side of the output, so corners keep their proportion in a wide
    // frame: 600 × 400 with a corner size of 0.15 gives c = 60.
    const float m = std::min(FOutRect.Width, FOutRect.Height);
    const float c = FCornerSize * m;
    FCornerWidth = FCornerHeight = c;
    if (FImageInfos) {
        // The corner takes the shape of the picture's A × A section. A section of 30 × 15 pixels
        // in a square of 60 gives a corner of 60 × 30 and scales of 1 and 0.5, which GetSize then
        // applies to the tiles.
        const TGPSizeF fitted = FitAspect(ColA() * float(FImageInfos->OutWidth()),
                                          RowA() * float(FImageInfos->OutHeight()), c);
        FCornerWidth = fitted.Width;
        FCornerHeight = fitted.Height;
    }
    FHorzScale = c > 0 ? FCornerWidth / c : 0;
    FVertScale = c > 0 ? FCornerHeight / c : 0;
    FHMiddelWidth = FHMiddelSize * m;
    FVMiddelHeight = FVMiddelSize * m;
}

namespace {

// The five widths along one side of Length: corners at both ends, the middle cells by the segment
// count; with three segments the middle cell shrinks to whole tiles of the repeating segment. Where
// not even one tile fits, the middle cell keeps the whole room and its one tile is cut at the cell's
// end, so the frame stays inside Length.
void CalcCells(std::array<float, 5>& Cells, int32_t Count, float Length, float Corner, float Middle,
               TSRSegmentSide* Repeating)
{
    Cells = {Corner, 0, 0, 0, Corner};
    // This becomes negative when the corners alone are longer than the side; Drawable later leaves
    // out such cells.
    const float rest = Length - 2 * Corner;
    if (Count == 4) {
        Cells[1] = Cells[3] = rest / 2;
    } else if (Count == 5) {
        Cells[1] = Cells[3] = (rest - Middle) / 2;
        Cells[2] = Middle;
    } else {
        Cells[2] = rest;
        if (Repeating->GetRepeat()) {
            const int32_t s = Repeating->GetSize();
            if (s > 0) {
                // Length 400 with corners of 60 leaves 280. Tiles of 90 fit three times, so the
                // cell shrinks to 270 and the whole row to 390. A tile of 300 does not fit, so the
                // cell stays at 280 with one tile.
                const int64_t n = std::max<int64_t>(Trunc(Cells[2]) / s, 0);
                Repeating->SetRepeats(int32_t(std::max<int64_t>(std::min<int64_t>(n, 1 << 20), 1)));
                if (n > 0)
                    Cells[2] = float(n * s);
            }
        }
    }
}

float Sum(const std::array<float, 5>& Cells)
{
    float s = 0;
    for (const float c : Cells)
        s += c;
    return s;
}

} // namespace

// Lays out the columns and centres the result in the output rectangle, as whole tiles may leave it
// narrower. The top middle segment decides the tile count. Needs the corner and middle sizes from
// CalcCornerSize.
void TSegmentRahmen::CalcColWidths()
{
    CalcCells(FColWidths, FSegmentCols, FOutRect.Width, FCornerWidth, FHMiddelWidth, FTopSegments[1].get());
    // The bottom middle cell is as wide as the top one: its segment repeats as often.
    FBottomSegments[1]->SetRepeats(FTopSegments[1]->Repeats());
    const float w = Sum(FColWidths);
    FFrameRect.X = FOutRect.X + (FOutRect.Width - w) / 2;
    FFrameRect.Width = w;
}

void TSegmentRahmen::CalcRowHeights()
{
    CalcCells(FRowHeights, FSegmentRows, FOutRect.Height, FCornerHeight, FVMiddelHeight, FLeftSegments[1].get());
    FRightSegments[1]->SetRepeats(FLeftSegments[1]->Repeats());
    const float h = Sum(FRowHeights);
    FFrameRect.Y = FOutRect.Y + (FOutRect.Height - h) / 2;
    FFrameRect.Height = h;
}

// Stores the cells twice: in output units for drawing and, multiplied by Faktor, in pixels for hit
// tests. Positions advance by the unrounded widths, so the rounding of one cell does not shift the
// next.
void TSegmentRahmen::CalcSegmentRects(float Faktor)
{
    float y = FFrameRect.Y;
    for (size_t row = 0; row < 5; ++row) {
        float x = FFrameRect.X;
        for (size_t col = 0; col < 5; ++col) {
            const TGPRectF cell{x, y, FColWidths[col], FRowHeights[row]};
            FAllSegments[col][row] = cell;
            // The position is rounded down and the size up. Neighbouring pixel rectangles can
            // therefore overlap slightly, which matters to the search in GetMouseOver.
            const auto left = int32_t(Trunc(double(cell.X) * Faktor));
            const auto top = int32_t(Trunc(double(cell.Y) * Faktor));
            // In single precision, so that 150 units at 0.4 are 60 pixels, not 61.
            const auto width = ClampTo<int32_t>(std::ceil(cell.Width * Faktor));
            const auto height = ClampTo<int32_t>(std::ceil(cell.Height * Faktor));
            FSegmentRects[col][row] = TRect(left, top, left + width, top + height);
            x += FColWidths[col];
        }
        y += FRowHeights[row];
    }
}

bool TSegmentRahmen::Drawable(int32_t Col, int32_t Row) const
{
    // A cell squeezed below zero shows nothing; a middle cell of width 0 still draws its one tile.
    const TGPRectF& cell = Cell(Col, Row);
    return cell.Width >= 0 && cell.Height >= 0;
}

// Draws the segments of one side. Line is the side's fixed row or column in the grid, 0 or 4, and
// Horz tells which of the two it is.
void TSegmentRahmen::DrawSide(TGPGraphics* Graphics, const TSRSegmentSides& Segments, int32_t Count, bool Horz,
                              int32_t Line)
{
    // Segment index -> cell index along the side, by the segment count.
    for (size_t i = 0; i < 3; ++i) {
        // Three segments a side use the middle one alone, four use the first and last around an
        // empty centre, and five use all of them.
        int32_t cell = -1;
        if (Count == 3)
            cell = i == 1 ? 2 : -1;
        else if (Count == 4)
            cell = i == 0 ? 1 : i == 2 ? 3 : -1;
        else if (Count == 5)
            cell = int32_t(i) + 1;
        if (cell < 0)
            continue;
        const int32_t col = Horz ? cell : Line, row = Horz ? Line : cell;
        if (!Drawable(col, row))
            continue;
        // Cells of a fixed length (four or five segments a side) are filled with tiles, the last one cut
        // at the cell's end, so that the side shows no gap; the one middle cell of three segments is
        // already fitted to whole tiles.
        TSRSegmentSide* segment = Segments[i].get();
        if (Count != 3 && segment->GetRepeat())
            if (const int32_t size = segment->GetSize(); size > 0) {
                const TGPRectF& r = Cell(col, row);
                const double length = Horz ? r.Width : r.Height;
                // Rounded up so that the last tile reaches the end: a cell of 140 with tiles of 60
                // gets three, the third cut to 20.
                segment->SetRepeats(int32_t(std::clamp<double>(std::ceil(length / size), 1, 1 << 20)));
            }
        segment->Draw(Graphics, Cell(col, row), FEditMode);
    }
}

void TSegmentRahmen::Draw(TGPGraphics* Graphics, const TGPRectF& OutRect, float Faktor)
{
    // GetSize reads FOutRect during the layout, so it is stored first. Clearing the cells makes
    // sure that an early return leaves no layout from a previous painting.
    FOutRect = OutRect;
    FFrameRect = OutRect;
    FColWidths = {};
    FRowHeights = {};
    FAllSegments = {};
    FSegmentRects = {};
    // Nothing to frame: no scales, no cells.
    if (!(OutRect.Width > 0) || !(OutRect.Height > 0) || !(FCornerSize > 0)) {
        FHorzScale = FVertScale = FCornerWidth = FCornerHeight = FHMiddelWidth = FVMiddelHeight = 0;
        return;
    }
    // The order is fixed: the corner sizes and scales feed the tile lengths in the column and row
    // layout, and both of those set the frame rectangle from which the cells are placed.
    CalcCornerSize();
    CalcColWidths();
    CalcRowHeights();
    CalcSegmentRects(Faktor);
    DrawSide(Graphics, FTopSegments, FSegmentCols, true, 0);
    DrawSide(Graphics, FRightSegments, FSegmentRows, false, 4);
    DrawSide(Graphics, FBottomSegments, FSegmentCols, true, 4);
    DrawSide(Graphics, FLeftSegments, FSegmentRows, false, 0);
    // Corners come after the sides and so lie on top wherever the two touch. Each pair is column,
    // then row.
    const std::pair<TSRSegmentCorner*, std::pair<int32_t, int32_t>> corners[] = {
        {FCornerTL.get(), {0, 0}}, {FCornerTR.get(), {4, 0}}, {FCornerBL.get(), {0, 4}}, {FCornerBR.get(), {4, 4}}};
    for (const auto& [corner, at] : corners)
        if (Drawable(at.first, at.second))
            corner->Draw(Graphics, Cell(at.first, at.second), FEditMode);
}

// ---- names and hit tests

namespace {

// Place of a grid cell among the cells a division fills, from the near edge; -1 when it fills none.
int32_t StripRank(const std::vector<TSRStrip>& Strips, int32_t Cell)
{
    // Gaps are not counted. With srqaABCD, whose cells are 0, 1, 3 and 4, grid cell 3 has rank 2.
    int32_t rank = 0;
    for (const TSRStrip& s : Strips) {
        if (s.Cell == Cell)
            return rank;
        if (s.Cell >= 0)
            ++rank;
    }
    return -1;
}

// Grid cell (column, row) of a side section: cells 2 to 4 along the side, on its near or far edge.
std::pair<int32_t, int32_t> SideCell(TSRSideType SideType, TSRSideSection Section)
{
    // Expects a real section: srssNone has no cell, and GetSideSection filters it out before
    // calling.
    const bool far = Section >= srssFar2;
    const int32_t along = int32_t(Section - (far ? srssFar2 : srssNear2)) + 1; // grid index 1, 2 or 3
    const int32_t edge = far ? 4 : 0;
    if (SideType == srstTop || SideType == srstBottom)
        return {along, edge};
    return {edge, along};
}

} // namespace

// Names a cell by letter for the column and digit for the row, counted over the filled strips
// only. With srqaABC in both directions, column 4 and row 0 give "Sektion C1".
QString TSegmentRahmen::SectionName(int32_t Col, int32_t Row) const
{
    const int32_t letter = StripRank(HorzStrips(), Col), digit = StripRank(VertStrips(), Row);
    if (letter < 0 || digit < 0)
        return QStringLiteral("Keine");
    return QStringLiteral("Sektion ") + QChar(u'A' + letter) + QChar(u'1' + digit);
}

QString TSegmentRahmen::GetCornerSection(TSRCornerSource Corner) const
{
    switch (Corner) {
    case srcsSectionTL:
        return SectionName(0, 0);
    case srcsSectionTR:
        return SectionName(4, 0);
    case srcsSectionBL:
        return SectionName(0, 4);
    case srcsSectionBR:
        return SectionName(4, 4);
    default:
        return QStringLiteral("Keine");
    }
}

// Names the section passed in, not the substitute that DrawnSection may find, so a section the
// division lacks is called "Keine".
QString TSegmentRahmen::GetSideSection(TSRSideType SideType, TSRSideSection Section) const
{
    if (Section == srssNone)
        return QStringLiteral("Keine");
    const auto [col, row] = SideCell(SideType, Section);
    return SectionName(col, row);
}

// The sections that the current divisions fill, hence those a side can show. DrawnSection depends
// on the order from cell 2 to cell 4 to settle ties.
std::vector<TSRSideSection> TSegmentRahmen::SideSections(TSRSideType SideType) const
{
    std::vector<TSRSideSection> sections;
    for (const TSRSideSection s : {srssNear2, srssFar2, srssNear3, srssFar3, srssNear4, srssFar4})
        if (const auto [col, row] = SideCell(SideType, s);
            StripRank(HorzStrips(), col) >= 0 && StripRank(VertStrips(), row) >= 0)
            sections.push_back(s);
    return sections;
}

// Finds the border cell under P, which must be in the pixels that Draw's Faktor produced. Without
// a hit the output parameters stay untouched.
bool TSegmentRahmen::GetMouseOver(TPoint P, int32_t& Col, int32_t& Row, TRect& SegRect) const
{
    for (int32_t c = 0; c < 5; ++c)
        for (int32_t r = 0; r < 5; ++r) {
            // The inner nine cells are the space inside the frame and carry no segment.
            if (c >= 1 && c <= 3 && r >= 1 && r <= 3)
                continue;
            const TRect& rect = FSegmentRects[size_t(c)][size_t(r)];
            // The first match wins, so where rounded rectangles overlap the cell further left or,
            // within a column, further up is reported.
            if (rect.Contains(P)) {
                Col = c;
                Row = r;
                SegRect = rect;
                return true;
            }
        }
    return false;
}

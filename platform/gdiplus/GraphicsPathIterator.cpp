// TGPGraphicsPathIterator: walking the subpaths, point-type runs and markers of a path.
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>

namespace {

// Steps through a path's points and type bytes with separate cursors for subpaths, runs of one
// segment type, and markers. Taking a subpath also sets the window within which the type runs are
// found, so NextSubpath has to come before NextPathType; the marker cursor moves independently of
// both. The overloads that take a path advance the same cursors and hand the found index range to
// CopyRange, which rebuilds it as a path. End indexes are inclusive throughout, and a return of 0
// means nothing is left.
constexpr uint8_t TypeMask = PathPointTypePathTypeMask;

} // namespace

TGPGraphicsPathIterator::TGPGraphicsPathIterator(const TGPGraphicsPath* Path)
{
    if (Path) {
        FPoints = Path->Points();
        FTypes = Path->Types();
        if (const std::vector<TGPGlyphPlacement>* Glyphs = Path->GlyphPlacements())
            FGlyphs = *Glyphs;
    }
}

int32_t TGPGraphicsPathIterator::NextSubpath(int32_t* StartIndex, int32_t* EndIndex, bool* IsClosed)
{
    const int32_t N = GetCount();
    // At the end the cursors stay put, so further calls keep giving 0 until Rewind; the window of
    // the last subpath also remains.
    if (FSubpathPos >= N) {
        if (StartIndex)
            *StartIndex = 0;
        if (EndIndex)
            *EndIndex = 0;
        if (IsClosed)
            *IsClosed = true;
        return 0;
    }
    const int32_t Start = FSubpathPos;
    // Starting one past Start takes the first point whatever its type, so each call advances by at
    // least one point.
    int32_t End = Start + 1;
    while (End < N && (FTypes[size_t(End)] & TypeMask) != PathPointTypeStart)
        ++End;
    FSubpathPos = End;
    // Opens the window for NextPathType on this subpath, dropping any runs not yet read from the
    // previous one.
    FTypeStart = Start;
    FTypeEnd = End - 1;
    FTypePos = Start;
    if (StartIndex)
        *StartIndex = Start;
    if (EndIndex)
        *EndIndex = End - 1;
    if (IsClosed)
        *IsClosed = (FTypes[size_t(End - 1)] & PathPointTypeCloseSubpath) != 0;
    return End - Start;
}

int32_t TGPGraphicsPathIterator::NextSubpath(TGPGraphicsPath* Path, bool* IsClosed)
{
    int32_t S = 0, E = 0;
    const int32_t Count = NextSubpath(&S, &E, IsClosed);
    if (Path) {
        // CopyRange appends, so the target is emptied first; when no subpath is left it stays
        // empty.
        Path->Reset();
        if (Count > 0)
            CopyRange(Path, S, E);
    }
    return Count;
}

int32_t TGPGraphicsPathIterator::NextPathType(uint8_t* PathType, int32_t* StartIndex, int32_t* EndIndex)
{
    // Also true for a subpath of a single point, which has no segment, and after Rewind, which
    // sets the end to -1.
    if (FTypePos >= FTypeEnd) {
        return 0;
    }
    // A run starts at the point before its first segment.
    const int32_t Start = FTypePos;
    const uint8_t Kind = FTypes[size_t(Start + 1)] & TypeMask;
    int32_t End = Start + 1;
    while (End + 1 <= FTypeEnd && (FTypes[size_t(End + 1)] & TypeMask) == Kind)
        ++End;
    // The last point is shared with the next run. For start, line, line and three Bezier points,
    // the first call gives 0..2 (3 points) and the second 2..5 (4 points).
    FTypePos = End;
    if (PathType)
        *PathType = Kind;
    if (StartIndex)
        *StartIndex = Start;
    if (EndIndex)
        *EndIndex = End;
    return End - Start + 1;
}

int32_t TGPGraphicsPathIterator::NextMarker(int32_t* StartIndex, int32_t* EndIndex)
{
    const int32_t N = GetCount();
    if (FMarkerPos >= N)
        return 0;
    const int32_t Start = FMarkerPos;
    int32_t End = Start;
    // Stopping at N - 1 makes the points after the last marker a final range. Unlike type runs,
    // ranges share no point: with 6 points and a marker on index 2 they are 0..2 and 3..5.
    while (End < N - 1 && !(FTypes[size_t(End)] & PathPointTypePathMarker))
        ++End;
    FMarkerPos = End + 1;
    if (StartIndex)
        *StartIndex = Start;
    if (EndIndex)
        *EndIndex = End;
    return End - Start + 1;
}

int32_t TGPGraphicsPathIterator::NextMarker(TGPGraphicsPath* Path)
{
    int32_t S = 0, E = 0;
    const int32_t Count = NextMarker(&S, &E);
    if (Path) {
        Path->Reset();
        if (Count > 0)
            CopyRange(Path, S, E);
    }
    return Count;
}

void TGPGraphicsPathIterator::CopyRange(TGPGraphicsPath* Path, int32_t Start, int32_t End) const
{
    std::vector<uint8_t> Types(FTypes.begin() + Start, FTypes.begin() + End + 1);
    // A range between markers may begin inside a subpath, so its first point is made a start; its
    // flag bits are kept.
    Types[0] = uint8_t((Types[0] & ~TypeMask) | PathPointTypeStart);
    TGPGraphicsPath Piece(FPoints.data() + Start, Types.data(), End - Start + 1, Path->GetFillMode());
    // The glyphs lying wholly in the range stay the piece's glyphs when they make all of it (a
    // text split at its letters keeps them); a glyph of unknown extent leaves every piece without.
    std::vector<TGPGlyphPlacement> Glyphs;
    int32_t First = 0, Covered = 0;
    for (const TGPGlyphPlacement& G : FGlyphs) {
        const int32_t Count = G.Shape->Points();
        if (Count <= 0) {
            Covered = -1;
            break;
        }
        if (First >= Start && First + Count - 1 <= End) {
            Glyphs.push_back(G);
            Covered += Count;
        }
        First += Count;
    }
    // First must reach the path's point count, or the glyphs would not account for all points.
    // With glyphs of 4 and 6 points, range 4..9 covers 6 of 6 and keeps the second glyph; 4..8
    // covers 0 of 5 and keeps none.
    if (Covered == End - Start + 1 && First == int32_t(FPoints.size())) {
        Piece.FGlyphs = std::move(Glyphs);
        Piece.FGlyphPoints = Piece.FPoints.size();
    }
    (void)Path->AddPath(&Piece, false); // cannot fail: the piece exists
}

int32_t TGPGraphicsPathIterator::GetSubpathCount() const
{
    int32_t C = 0;
    for (uint8_t T : FTypes)
        if ((T & TypeMask) == PathPointTypeStart)
            ++C;
    return C;
}

bool TGPGraphicsPathIterator::HasCurve() const
{
    return std::any_of(FTypes.begin(), FTypes.end(), [](uint8_t T) { return (T & TypeMask) == PathPointTypeBezier; });
}

void TGPGraphicsPathIterator::Rewind()
{
    FSubpathPos = 0;
    FMarkerPos = 0;
    FTypeStart = 0;
    FTypeEnd = -1;
    FTypePos = 0;
}

int32_t TGPGraphicsPathIterator::Enumerate(TGPPointF* Points, uint8_t* Types, int32_t Count) const
{
    if (GetCount() == 0)
        return 0;
    // A Count of zero or less gives an end below 0, which CopyData answers with 0.
    return CopyData(Points, Types, 0, std::min(Count, GetCount()) - 1);
}

int32_t TGPGraphicsPathIterator::CopyData(TGPPointF* Points, uint8_t* Types, int32_t StartIndex, int32_t EndIndex) const
{
    if (!Points || !Types || StartIndex < 0 || EndIndex >= GetCount() || StartIndex > EndIndex)
        return 0;
    for (int32_t I = StartIndex; I <= EndIndex; ++I) {
        // Output is written from slot 0 whatever StartIndex is, so both buffers need room for
        // EndIndex - StartIndex + 1 entries.
        Points[I - StartIndex] = FPoints[size_t(I)];
        Types[I - StartIndex] = FTypes[size_t(I)];
    }
    return EndIndex - StartIndex + 1;
}

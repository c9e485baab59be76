// TGPPolyCurvePart.
#include "shapes/CurvePart.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "shapes/ExtPolygon.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Pen.h"

#include <cmath>

namespace {

// Shared by the stored path and the drag previews, so a preview has the shape the curve takes once
// the point is dropped.
constexpr float CurveTension = 0.5f;
constexpr float CurveCtrlTolerance = 4.0f;
// Bytes of the smallest stored point: two values of at least a tag and one byte each.
constexpr int64_t StoredPointBytes = 4;

// Gives the constructor a first and a last point to read: no points become two at the origin, and
// a single point is doubled.
TPointFDynArray AtLeastTwo(TPointFDynArray Points)
{
    if (Points.empty())
        Points.push_back(TGPPointF{});
    if (Points.size() < 2)
        Points.push_back(Points.front());
    return Points;
}

TPointFDynArray FlattenedPoints(const TGPGraphicsPath* FromPath)
{
    // Flattening changes a path in place, so it runs on a copy and the caller's path keeps its
    // curves.
    TGPGraphicsPath copy(*FromPath);
    copy.Flatten(nullptr, 2.0f);
    return copy.Points();
}

// Bezier parts become the corner points of their flattened outline, a curve hands over its own
// points, and any other part is reduced to its two ends.
TPointFDynArray ConvertedPoints(const TGPPolyBasisPart* From)
{
    switch (From->PartType()) {
    case pptBezier3:
    case pptBezier4: return FlattenedPoints(From->Path());
    case pptCurve: return static_cast<const TGPPolyCurvePart*>(From)->CtrlPoints();
    default: return {From->Ps(), From->Pe()};
    }
}

} // namespace

TGPPolyCurvePart::TGPPolyCurvePart(const TGPPointF& P1, const TGPPointF& P2, TGPExtPolygon* Parent)
    : TGPPolyCurvePart(TPointFDynArray{P1, P2}, Parent)
{
}

TGPPolyCurvePart::TGPPolyCurvePart(const TPointFDynArray& Points, TGPExtPolygon* Parent)
    : TGPPolyBasisPart(pptCurve, Parent), FPoints(AtLeastTwo(Points))
{
    FPs = FPoints.front();
    FPe = FPoints.back();
    UpdatePath();
}

TGPPolyCurvePart::TGPPolyCurvePart(const TGPGraphicsPath* FromPath, TGPExtPolygon* Parent)
    : TGPPolyCurvePart(FlattenedPoints(FromPath), Parent)
{
}

TGPPolyCurvePart::TGPPolyCurvePart(const TGPPolyBasisPart* From) : TGPPolyCurvePart(ConvertedPoints(From), From->Parent())
{
}

// Read only fills in the ends and points, so the path is brought up to date here afterwards.
TGPPolyCurvePart::TGPPolyCurvePart(TReader* Reader, TGPExtPolygon* Parent) : TGPPolyBasisPart(pptCurve, Parent)
{
    Read(Reader);
    UpdatePath();
}

TGPPolyCurvePart::TGPPolyCurvePart(const TGPPolyCurvePart& Source, TGPExtPolygon* Parent)
    : TGPPolyBasisPart(pptCurve, Parent ? Parent : Source.Parent())
{
    Copy(Source);
}

std::unique_ptr<TGPPolyBasisPart> TGPPolyCurvePart::Clone(TGPExtPolygon* Parent) const
{
    return std::make_unique<TGPPolyCurvePart>(*this, Parent);
}

// Maps the points and lays a new curve through them, so the result passes through each mapped
// point even where Map bends straight lines.
void TGPPolyCurvePart::AppendMapped(TGPGraphicsPath* Path, const TPartPointMap& Map) const
{
    TPointFDynArray mapped;
    mapped.reserve(FPoints.size());
    for (const TGPPointF& p : FPoints)
        mapped.push_back(Map(p));
    Path->AddCurve(mapped.data(), int32_t(mapped.size()), CurveTension);
}

// Draws the preview on a copy; FPoints changes only in MoveCtrlPointTo. The whole curve is redrawn
// because moving one point also bends the segments next to it. With an index out of range, the
// disc is still drawn, beside the unchanged curve.
void TGPPolyCurvePart::DrawMoveCtrlPoint(TGPGraphics* Graphics, int32_t CtrlPtIdx, const TGPPointF& NewPos,
                                         float Scale)
{
    GuidePen()->SetColor(0xFF0000FF);
    TPointFDynArray copy = FPoints;
    if (CtrlPtIdx >= 0 && size_t(CtrlPtIdx) < copy.size())
        copy[size_t(CtrlPtIdx)] = NewPos;
    DrawDisc(Graphics, NewPos, Scale, PreviewPen());
    Graphics->DrawCurve(PreviewPen(), copy.data(), int32_t(copy.size()), CurveTension);
}

void TGPPolyCurvePart::DrawMoveSPoint(TGPGraphics* Graphics, const TGPPointF& NewPos)
{
    TPointFDynArray copy = FPoints;
    copy.front() = NewPos;
    Graphics->DrawCurve(PreviewPen(), copy.data(), int32_t(copy.size()), CurveTension);
}

void TGPPolyCurvePart::DrawMoveEPoint(TGPGraphics* Graphics, const TGPPointF& NewPos)
{
    TPointFDynArray copy = FPoints;
    copy.back() = NewPos;
    Graphics->DrawCurve(PreviewPen(), copy.data(), int32_t(copy.size()), CurveTension);
}

void TGPPolyCurvePart::DrawPoints(TGPGraphics* Graphics, float Scale, bool Selected)
{
    DrawHandles(Graphics, Scale, Selected);
    if (!Selected)
        return;
    // The width is divided by Scale to offset the zoom: at Scale 4 the pen is 0.25 wide.
    SetSharedPenColor(TColor(0xFFFFFF), 1.0f / Scale, DashStyleSolid);
    GuidePen()->SetColor(0xFF808080);
    for (size_t i = 1; i + 1 < FPoints.size(); ++i)
        DrawDisc(Graphics, FPoints[i], Scale, SharedPen());
}

// Returns an index into FPoints, or -1. The two end points are skipped, so a curve of two points
// has no hit. The tolerance is a square, edges included: for a point at (10, 10), (14, 6) hits and
// (14.5, 10) does not. Where squares overlap, the lowest index wins.
int32_t TGPPolyCurvePart::HitCtrlPtIndex(float X, float Y) const
{
    for (size_t i = 1; i + 1 < FPoints.size(); ++i)
        if (std::abs(FPoints[i].X - X) <= CurveCtrlTolerance && std::abs(FPoints[i].Y - Y) <= CurveCtrlTolerance)
            return int32_t(i);
    return -1;
}

// Returns the index of the point that begins the segment under X, Y, or -1. The path holds the
// start point and then three points for each segment, so segment i spans path points 3i to 3i + 3.
// Four curve points give ten path points, and segment 2 uses 6 to 9. The second loop condition
// stops the search if the path is shorter than that.
int32_t TGPPolyCurvePart::HitCurvePartIndex(float X, float Y) const
{
    const std::vector<TGPPointF>& pts = FPath.Points();
    for (size_t i = 0; i + 1 < FPoints.size() && 3 * i + 3 < pts.size(); ++i) {
        TGPGraphicsPath segment;
        segment.AddBezier(pts[3 * i], pts[3 * i + 1], pts[3 * i + 2], pts[3 * i + 3]);
        if (segment.IsOutlineVisible(X, Y, HitPen()))
            return int32_t(i);
    }
    return -1;
}

void TGPPolyCurvePart::MoveCtrlPointTo(int32_t CtrlPtIdx, const TGPPointF& NewPos)
{
    if (CtrlPtIdx < 0 || size_t(CtrlPtIdx) >= FPoints.size())
        return;
    FPoints[size_t(CtrlPtIdx)] = NewPos;
    UpdatePath();
}

// The start is held twice, as the first curve point and as the base class's start point; both must
// move together. MoveEPointTo does the same for the end.
void TGPPolyCurvePart::MoveSPointTo(const TGPPointF& NewPos)
{
    FPoints.front() = NewPos;
    TGPPolyBasisPart::MoveSPointTo(NewPos);
}

void TGPPolyCurvePart::MoveEPointTo(const TGPPointF& NewPos)
{
    FPoints.back() = NewPos;
    TGPPolyBasisPart::MoveEPointTo(NewPos);
}

// Expects the layout Write produces: ends, count, then X and Y of each point. It does not update
// the path, which is left to the caller.
void TGPPolyCurvePart::Read(TReader* Reader)
{
    ReadEnds(Reader);
    const int32_t count = Reader->ReadInteger();
    // Checked before the points are allocated, so a damaged count cannot ask for more memory than
    // the remaining data could fill: 1000 points need at least 4000 bytes left. The product is
    // taken in 64 bits to keep it from overflowing.
    if (count < 2 || count > MaxShapePoints || int64_t(count) * StoredPointBytes > Reader->BytesLeft())
        TReader::ReadError();
    FPoints.assign(size_t(count), TGPPointF{});
    for (TGPPointF& p : FPoints) {
        p.X = ReadShapeFloat(Reader);
        p.Y = ReadShapeFloat(Reader);
    }
}

void TGPPolyCurvePart::Write(TWriter* Writer) const
{
    WriteEnds(Writer);
    Writer->WriteInteger(int32_t(FPoints.size()));
    for (const TGPPointF& p : FPoints) {
        Writer->WriteFloat(p.X);
        Writer->WriteFloat(p.Y);
    }
}

void TGPPolyCurvePart::Copy(const TGPPolyBasisPart& Source)
{
    TGPPolyBasisPart::Copy(Source);
    // A part of another kind becomes a curve through its two ends only; unlike ConvertedPoints,
    // this does not follow the outline of a Bezier part.
    FPoints = Source.PartType() == pptCurve ? static_cast<const TGPPolyCurvePart&>(Source).FPoints
                                            : TPointFDynArray{Source.Ps(), Source.Pe()};
    UpdatePath();
}

// The new point goes in before the one at Index, and an Index equal to the count appends it. To
// split segment i as found by HitCurvePartIndex, pass i + 1. Other indexes are ignored.
void TGPPolyCurvePart::AddPoint(float X, float Y, int32_t Index)
{
    if (Index < 0 || size_t(Index) > FPoints.size())
        return;
    FPoints.insert(FPoints.begin() + Index, TGPPointF{X, Y});
    UpdatePath();
}

void TGPPolyCurvePart::DelPoint(int32_t Index)
{
    // The last two points cannot be deleted, since the other methods read the first and last
    // without checking.
    if (Index < 0 || size_t(Index) >= FPoints.size() || FPoints.size() <= 2)
        return;
    FPoints.erase(FPoints.begin() + Index);
    UpdatePath();
}

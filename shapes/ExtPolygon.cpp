// TGPExtPolygon: construction, paths, text edges and text area, handles and the outline record.
// The makers and the re-shaping by alter values are in ExtPolygonMakers.cpp, the text warp in
// TextWarp.cpp.
#include "shapes/ExtPolygon.h"

#include "shapes/CurvePart.h"
#include "shapes/ExtPolygons.h"
#include "shapes/ShapeBuilders.h"
#include "shapes/ShapeEditing.h"
#include "shapes/ShapePoints.h"

#include "drawing/gdiplus/Makers.h"
#include "drawing/gdiplus/PathHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace {

// Bytes of the smallest value of the stream (a tag and one byte): what a stored count may claim at
// most is the bytes left over this.
constexpr int64_t SmallestValueBytes = 2;
// The smallest part record: a type code and four coordinates.
constexpr int64_t SmallestPartBytes = 5 * SmallestValueBytes;

// Reads a count and then that many part indexes. The indexes are taken as they come, because the
// parts they refer to follow later in the record; Read checks them with EdgeListFits once the
// parts exist.
TIntegerDynArray ReadEdgeList(TReader* Reader)
{
    const int32_t count = Reader->ReadInteger();
    // The count is checked before reserve, so a damaged one cannot ask for a huge allocation. The
    // product is taken in 64 bits and cannot overflow; with 10 bytes left, a count of 5 passes and
    // 6 is refused.
    if (count < 0 || int64_t(count) * SmallestValueBytes > Reader->BytesLeft())
        TReader::ReadError();
    TIntegerDynArray list;
    list.reserve(count);
    for (int32_t i = 0; i < count; ++i)
        list.append(Reader->ReadInteger());
    return list;
}

// Counterpart of ReadEdgeList: the count goes first, so an empty list is written as a single 0.
void WriteEdgeList(TWriter* Writer, const TIntegerDynArray& List)
{
    Writer->WriteInteger(int32_t(List.size()));
    for (int32_t v : List)
        Writer->WriteInteger(v);
}

// True when each index names a part below PartCount; an empty list fits any count, even 0.
bool EdgeListFits(const TIntegerDynArray& List, size_t PartCount)
{
    return std::all_of(List.begin(), List.end(), [&](int32_t i) { return i >= 0 && size_t(i) < PartCount; });
}

} // namespace

// ---------------------------------------------------------------- construction

TGPExtPolygon::TGPExtPolygon(int32_t ClipForm) : FValue1(0.2f), FValue2(0.2f), FValue3(0.2f), FValue4(0.2f)
{
    // FPath stays null here, so RebuildPath, Draw and SetClip do nothing on such an outline, while
    // AddPath and CreateScaledPath still work because they go through the parts.
    BuildShape(ClipForm);
}

TGPExtPolygon::TGPExtPolygon(TGPExtPolygons* Parent)
    : FParent(Parent), FPath(std::make_unique<TGPGraphicsPath>(FillModeAlternate))
{
}

TGPExtPolygon::TGPExtPolygon(TGPExtPolygons* Parent, float Value1, float Value2, float Value3, float Value4)
    : TGPExtPolygon(Parent)
{
    FValue1 = Value1;
    FValue2 = Value2;
    FValue3 = Value3;
    FValue4 = Value4;
}

TGPExtPolygon::TGPExtPolygon(TGPExtPolygons* Parent, const TGPRectF& RelRect) : TGPExtPolygon(Parent)
{
    const TGPPointF tl{RelRect.X, RelRect.Y};
    const TGPPointF tr{RelRect.X + RelRect.Width, RelRect.Y};
    const TGPPointF br{RelRect.X + RelRect.Width, RelRect.Y + RelRect.Height};
    const TGPPointF bl{RelRect.X, RelRect.Y + RelRect.Height};
    AddLine(tl, tr);
    AddLine(tr, br);
    AddLine(br, bl);
    AddLine(bl, tl);
    RebuildPath();
}

TGPExtPolygon::TGPExtPolygon(TGPExtPolygons* Parent, int32_t ClipForm, float Value1, float Value2, float Value3,
                             float Value4)
    : TGPExtPolygon(Parent, Value1, Value2, Value3, Value4)
{
    // The delegated constructor has already stored the alter values when the builder runs.
    // BuildShape makes no path itself, hence the rebuild after it.
    BuildShape(ClipForm);
    RebuildPath();
}

// The delegated constructor has finished before Read starts, so if Read throws, the destructor
// still runs and releases the parts read so far.
TGPExtPolygon::TGPExtPolygon(TGPExtPolygons* Parent, TReader* Reader) : TGPExtPolygon(Parent) { Read(Reader); }

TGPExtPolygon::TGPExtPolygon(TGPExtPolygons* Parent, const TGPExtPolygon& Source) : TGPExtPolygon(Parent)
{
    Copy(Source);
}

TGPExtPolygon::~TGPExtPolygon()
{
    // Called from the destructor body, while the parts and the path still exist; the members are
    // destroyed only afterwards.
    ForgetEditedOutline(this);
}

TGPPolyBasisPart* TGPExtPolygon::Part(int32_t Index) const
{
    if (Index < 0 || Index >= PartCount())
        throw EListError(QString::fromUtf8(RtlMsg::SListIndexError).replace(QStringLiteral("%d"), QString::number(Index)));
    return FParts[size_t(Index)].get();
}

// ---------------------------------------------------------------- building

void TGPExtPolygon::BuildShape(int32_t ClipForm)
{
    // The text area starts as the whole unit square, so a builder that sets none leaves all of it
    // for text. Parts already held are not cleared here, and the path is not rebuilt.
    FClipForm = uint16_t(ClipForm);
    FInnerRect = TGPRectF{0, 0, 1, 1};
    // An identifier without an entry in the builder table gives a rectangle instead of an empty
    // outline.
    if (const TOutlineBuilder builder = OutlineBuilder(ClipForm))
        builder(this);
    else
        BuildRectangle(this);
}

// Takes ownership. The returned pointer is for use only and stays good while the part is in the
// list: growth of the vector moves the owning pointers, not the parts. The path is not rebuilt, so
// the caller does that once all parts are in.
TGPPolyBasisPart* TGPExtPolygon::AddPart(std::unique_ptr<TGPPolyBasisPart> Part)
{
    Part->SetParent(this);
    FParts.push_back(std::move(Part));
    return FParts.back().get();
}

void TGPExtPolygon::AddLine(const TGPPointF& Ps, const TGPPointF& Pe)
{
    AddPart(std::make_unique<TGPPolyLinePart>(Ps, Pe, this));
}

void TGPExtPolygon::AddLines(const TGPPointF* Points, int32_t PointCount, bool Close)
{
    // Writing the test as i + 1 < PointCount makes zero or one point add nothing.
    for (int32_t i = 0; i + 1 < PointCount; ++i)
        AddLine(Points[i], Points[i + 1]);
    // Two points are never closed, since the closing line would only run back over the first one.
    // Four different points with Close give three lines and a fourth from the last point to the
    // first.
    if (Close && PointCount > 2 && !(Points[PointCount - 1] == Points[0]))
        AddLine(Points[PointCount - 1], Points[0]);
}

void TGPExtPolygon::AddBeziers(const TGPPointF* Points, int32_t PointCount)
{
    // Neighbouring curves share a point, so the step is 3: seven points give the curves 0 to 3 and
    // 3 to 6. Points left over that do not fill a curve are ignored.
    for (int32_t i = 0; i + 3 < PointCount; i += 3)
        AddPart(std::make_unique<TGPPolyBezier4Part>(Points[i], Points[i + 1], Points[i + 2], Points[i + 3], this));
}

void TGPExtPolygon::ClearParts() { FParts.clear(); }

// Finds the upright rectangle between the four text edges: the rightmost point of the left edge,
// the lowest of the top edge, the leftmost of the right edge and the highest of the bottom edge. A
// left edge reaching in to 0.1 and a right edge reaching in to 0.8 give X 0.1 and Width 0.7.
void TGPExtPolygon::CalcInnerRectFromEdges()
{
    const auto points = [&](const TIntegerDynArray& Edge) {
        TGPGraphicsPath joined;
        for (int32_t i : Edge)
            if (i >= 0 && i < PartCount())
                joined.AddPath(FParts[size_t(i)]->Path(), true);
        // Flattening leaves only points on the outline; the control points of a curve may lie off
        // it and would shift the limits. The tolerance is in unit coordinates.
        joined.Flatten(nullptr, 0.05f);
        return joined.Points();
    };
    // The limits start at the unit square and can only move inwards, so an empty edge list leaves
    // its side at 0 or 1.
    float left = 0, top = 0, right = 1, bottom = 1;
    for (const TGPPointF& p : points(FLLParts))
        left = std::max(left, p.X);
    for (const TGPPointF& p : points(FTLParts))
        top = std::max(top, p.Y);
    for (const TGPPointF& p : points(FRLParts))
        right = std::min(right, p.X);
    for (const TGPPointF& p : points(FBLParts))
        bottom = std::min(bottom, p.Y);
    FInnerRect = MakeRect(left, top, right - left, bottom - top);
}

void TGPExtPolygon::SetInnerRectByCorners(const TGPPointF& P1, const TGPPointF& P2)
{
    // The corners are not sorted: P1 has to be the top-left one, otherwise Width or Height becomes
    // negative.
    FInnerRect = TGPRectF{P1.X, P1.Y, P2.X - P1.X, P2.Y - P1.Y};
}

void TGPExtPolygon::SetInnerRectByPartMids(int32_t Index1, int32_t Index2)
{
    if (Index1 < 0 || Index1 >= PartCount() || Index2 < 0 || Index2 >= PartCount())
        return;
    SetInnerRectByCorners(PartMidPoint(FParts[size_t(Index1)].get()), PartMidPoint(FParts[size_t(Index2)].get()));
}

// ---------------------------------------------------------------- paths

void TGPExtPolygon::RebuildPath() { RebuildPathScaled(FParent ? FParent->Scale() : 0.0f); }

// Refreshes everything derived from the parts: the path, FBounds and, at a known zoom, the
// handles. It has to run after a change to the parts, because Draw, SetClip and the sizing by
// handle use these stored results.
void TGPExtPolygon::RebuildPathScaled(float Scale)
{
    if (!FPath)
        return;
    FPath->Reset();
    // Each part is joined to the one before it, so the order of FParts is the order of the outline
    // and the whole chain forms one figure.
    for (const auto& part : FParts)
        FPath->AddPath(part->Path(), true);
    FPath->CloseFigure();
    FBounds = ExactPathBounds(FPath.get());
    // Scale 0 stands for no known zoom, as for an outline without a parent; the handles then stay
    // where they were, since placing them divides by Scale.
    if (Scale != 0)
        PlaceAnchors(Scale);
}

void PlaceAnchorSquares(const TGPRectF& Bounds, float Scale, std::array<TGPRectF, 9>& Anchors)
{
    // One screen pixel in outline units, which keeps the handles the same size on screen at any
    // zoom. Scale must not be 0. At Scale 2, d is 0.5: a square is 3.5 wide, and the left column
    // runs from 5 to 1.5 units left of the bounds.
    const float d = 1.0f / Scale;
    const TGPRectF& b = Bounds;
    const float cols[3] = {b.X - 10 * d, b.X + b.Width / 2 - 4 * d, b.X + b.Width + 3 * d};
    const float rows[3] = {b.Y - 10 * d, b.Y + b.Height / 2 - 4 * d, b.Y + b.Height + 3 * d};
    // Column and row of handles 0 to 8: centre, then the corners and sides.
    static constexpr int place[9][2] = {{1, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {2, 1}};
    for (size_t i = 0; i < 9; ++i)
        Anchors[i] = TGPRectF{cols[place[i][0]], rows[place[i][1]], 7 * d, 7 * d};
}

void TGPExtPolygon::PlaceAnchors(float Scale)
{
    PlaceAnchorSquares(FBounds, Scale, FAnchors);
}

// The rectangle has no influence: the result is the outline's own path in its own coordinates. It
// remains owned by the outline, is refilled by the next rebuild, and is null for an outline
// without a path.
const TGPGraphicsPath* TGPExtPolygon::GetPath(const TGPRectF&)
{
    RebuildPath();
    return FPath.get();
}

void TGPExtPolygon::AddPath(TGPGraphicsPath* Path, const TGPRectF& OutRect) const
{
    // Starting a figure keeps the first part from being joined to a figure still open in Path.
    Path->StartFigure();
    for (const auto& part : FParts)
        part->AddPath(Path, OutRect);
    Path->CloseFigure();
}

void TGPExtPolygon::MovePathTo(TGPGraphicsPath* Path, const TGPRectF& TargetRect)
{
    // Maps unit coordinates by x * Width + X and y * Height + Y, changing Path in place. With the
    // target {10, 20, 100, 50}, the point (0.5, 0.5) lands on (60, 45).
    const TGPMatrix m(TargetRect.Width, 0, 0, TargetRect.Height, TargetRect.X, TargetRect.Y);
    Path->Transform(&m);
}

// Joins the listed parts in list order, skipping indexes without a part. The figure stays open, as
// an edge is only a stretch of the outline.
std::unique_ptr<TGPGraphicsPath> TGPExtPolygon::EdgePath(const TIntegerDynArray& Edge, const TGPRectF& OutRect) const
{
    auto path = std::make_unique<TGPGraphicsPath>();
    for (int32_t i : Edge)
        if (i >= 0 && i < PartCount())
            path->AddPath(FParts[size_t(i)]->Path(), true);
    MovePathTo(path.get(), OutRect);
    return path;
}

std::unique_ptr<TGPGraphicsPath> TGPExtPolygon::GetTLPath(const TGPRectF& OutRect) const
{
    return EdgePath(FTLParts, OutRect);
}

std::unique_ptr<TGPGraphicsPath> TGPExtPolygon::GetRLPath(const TGPRectF& OutRect) const
{
    return EdgePath(FRLParts, OutRect);
}

std::unique_ptr<TGPGraphicsPath> TGPExtPolygon::GetBLPath(const TGPRectF& OutRect) const
{
    return EdgePath(FBLParts, OutRect);
}

std::unique_ptr<TGPGraphicsPath> TGPExtPolygon::GetLLPath(const TGPRectF& OutRect) const
{
    return EdgePath(FLLParts, OutRect);
}

void TGPExtPolygon::GetInnerPath(TGPGraphicsPath* InnerPath, const TGPRectF& OutRect, float Space) const
{
    // The contour is made in a temporary path, so figures already in InnerPath are not contoured
    // with it.
    TGPGraphicsPath temp;
    AddPath(&temp, OutRect);
    InnerContourPath(&temp, &temp, Space, false);
    InnerPath->AddPath(&temp, false);
}

void TGPExtPolygon::GetOuterPath(TGPGraphicsPath* OuterPath, const TGPRectF& OutRect, float Space) const
{
    TGPGraphicsPath temp;
    AddPath(&temp, OutRect);
    OuterContourPath(&temp, &temp, Space, false);
    OuterPath->AddPath(&temp, false);
}

std::unique_ptr<TGPGraphicsPath> TGPExtPolygon::CreateScaledPath(int32_t OutWidth, int32_t OutHeight) const
{
    auto path = std::make_unique<TGPGraphicsPath>();
    for (const auto& part : FParts)
        part->AddPath(path.get(), OutWidth, OutHeight);
    path->CloseFigure();
    return path;
}

// Nothing is drawn here: the scaled outline is appended to FillPath as a figure of its own, and
// the filling is left to the caller.
void TGPExtPolygon::DrawToBitmap(TGPGraphicsPath* FillPath, int32_t OutWidth, int32_t OutHeight) const
{
    FillPath->AddPath(CreateScaledPath(OutWidth, OutHeight).get(), false);
}

void TGPExtPolygon::Draw(TGPGraphics* Graphics, const TGPPen* Pen) const
{
    if (FPath)
        Graphics->DrawPath(Pen, FPath.get());
}

void TGPExtPolygon::SetClip(TGPGraphics* Graphics, int32_t Mode) const
{
    if (FPath)
        Graphics->SetClip(FPath.get(), CombineMode(Mode));
}

TGPRectF TGPExtPolygon::GetInnerRect(const TGPRectF& OutRect) const
{
    // FInnerRect holds fractions of the outer rectangle. {0.1, 0.2, 0.8, 0.6} within {100, 50,
    // 200, 100} gives {120, 70, 160, 60}.
    const TGPRectF& ir = FInnerRect;
    return TGPRectF{OutRect.X + ir.X * OutRect.Width, OutRect.Y + ir.Y * OutRect.Height, ir.Width * OutRect.Width,
                    ir.Height * OutRect.Height};
}

void TGPExtPolygon::GetProgText(TStrings* Text, const QString& Parent) const
{
    for (const auto& part : FParts)
        part->GetProgText(Text, Parent);
}

void TGPExtPolygon::NormalizeParts(float X, float Y, float W, float H)
{
    for (const auto& part : FParts)
        part->Normalize(X, Y, W, H);
}

// The four limits are passed on from part to part and are not initialised here, so the caller must
// set them first.
void TGPExtPolygon::UnionPartBounds(float& MinX, float& MaxX, float& MinY, float& MaxY) const
{
    for (const auto& part : FParts)
        part->ExtendBounds(MinX, MaxX, MinY, MaxY);
}

bool TGPExtPolygon::PartTypeIs(int32_t PartIdx, TGPPolyPartType PartType) const
{
    return PartIdx >= 0 && PartIdx < PartCount() && FParts[size_t(PartIdx)]->PartType() == PartType;
}

// PartTypes is a set of bits, one per part type. An index outside the list gives false, so callers
// need not check it beforehand.
bool TGPExtPolygon::PartTypeIs(int32_t PartIdx, TGPPolyPartTypes PartTypes) const
{
    return PartIdx >= 0 && PartIdx < PartCount() && (PartTypes & PartTypeBit(FParts[size_t(PartIdx)]->PartType()));
}

// Decided by the identifier alone. Copy and Read leave FClipForm untouched, so the answer does not
// follow the geometry they bring in.
bool TGPExtPolygon::HatDellung() const
{
    return (FClipForm >= 6 && FClipForm <= 18) || (FClipForm >= 113 && FClipForm <= 125) ||
           (FClipForm >= 143 && FClipForm <= 146);
}

// ---------------------------------------------------------------- sizing by handle

void AnchorCorrection(int32_t Anchor, float X, float Y, const TGPRectF& Bounds, float& CorrX, float& CorrY)
{
    const TGPRectF& b = Bounds;
    const float l = b.X, t = b.Y, r = b.X + b.Width, m = b.X + b.Width / 2, bt = b.Y + b.Height,
                mv = b.Y + b.Height / 2;
    // The grabbed handle's reference point: the bounds corner or side middle it sits at.
    const float ref[9][2] = {{X, Y}, {l, t}, {m, t}, {r, t}, {l, bt}, {m, bt}, {r, bt}, {l, mv}, {r, mv}};
    // Row 0 of ref is only a filler. For handle 8 with the right side at 100, a click at 105 gives
    // CorrX 5; a later drag to 125 then means the side is at 120, and the outline does not jump
    // when grabbed.
    if (Anchor > 0 && Anchor < 9) {
        CorrX = X - ref[Anchor][0];
        CorrY = Y - ref[Anchor][1];
    }
}

void AnchorSizing(uint8_t Anchor, float X, float Y, const TGPRectF& Bounds, float ClickX, float ClickY, float CorrX,
                  float CorrY, float& MoveX, float& MoveY, float& ScaleX, float& ScaleY)
{
    MoveX = MoveY = 0;
    ScaleX = ScaleY = 1;
    const TGPRectF& b = Bounds;
    // Where the dragged corner or side is now, the grab offset taken off the mouse position. A
    // drag that has not moved therefore gives scale 1.
    const double ax = double(X) - CorrX;
    const double ay = double(Y) - CorrY;
    // A scale along an axis without extent stays 1: the outline has nothing to stretch there.
    const auto ratio = [](double Num, float Extent) { return Extent != 0 ? float(Num / Extent) : 1.0f; };
    const float fromLeft = ratio(ax - b.X, b.Width);
    const float fromRight = ratio(double(b.X) + b.Width - ax, b.Width);
    // fromTop serves the top handles and measures up from the bottom side; fromBottom serves the
    // bottom handles and measures down from the top side. fromLeft and fromRight, in contrast,
    // measure from the side they name. Past the opposite side a ratio turns negative.
    const float fromTop = ratio(double(b.Y) + b.Height - ay, b.Height);
    const float fromBottom = ratio(ay - b.Y, b.Height);
    switch (Anchor) {
    case 0:
        MoveX = X - ClickX;
        MoveY = Y - ClickY;
        break;
    case 1:
        // Corner handles use the smaller ratio on both axes, which keeps the proportions. The
        // moves hold the opposite corner in place when scaling is about the top-left one: for
        // bounds {0, 0, 100, 50} and the corner dragged to (20, 5), the ratios 0.8 and 0.9 give
        // scale 0.8, MoveX 20 and MoveY 10.
        ScaleX = ScaleY = std::min(fromRight, fromTop);
        MoveX = b.Width - ScaleX * b.Width;
        MoveY = b.Height - ScaleY * b.Height;
        break;
    case 2:
        MoveY = Y - ClickY;
        ScaleY = fromTop;
        break;
    case 3:
        ScaleX = ScaleY = std::min(fromLeft, fromTop);
        MoveY = b.Height - ScaleY * b.Height;
        break;
    case 4:
        ScaleX = ScaleY = std::min(fromRight, fromBottom);
        MoveX = b.Width - ScaleX * b.Width;
        break;
    case 5: ScaleY = fromBottom; break;
    case 6: ScaleX = ScaleY = std::min(fromLeft, fromBottom); break;
    case 7:
        // The left side follows the mouse and the width shrinks by the same amount, so the right
        // side stays: 100 wide and dragged 20 to the right gives MoveX 20 and ScaleX 0.8.
        MoveX = X - ClickX;
        ScaleX = fromRight;
        break;
    case 8: ScaleX = fromLeft; break;
    // A number that is no handle, such as the 255 of a missed hit, leaves no move and scale 1.
    default: break;
    }
}

void TGPExtPolygon::StartMoveOrSize(int32_t Anchor, float X, float Y)
{
    // The existence of FPathData marks a running drag: MoveOrSizeRunning tests it, and
    // CalcAnchorSizing returns no move and scale 1 without it.
    FPathData = std::make_unique<TPathData>();
    FClickX = X;
    FClickY = Y;
    // For handle 0 the offsets keep the values of an earlier drag, which does no harm because a
    // plain move uses only the click point.
    AnchorCorrection(Anchor, X, Y, FBounds, FCorrX, FCorrY);
}

void TGPExtPolygon::CalcAnchorSizing(uint8_t Anchor, float X, float Y, float& MoveX, float& MoveY, float& ScaleX,
                                     float& ScaleY)
{
    MoveX = MoveY = 0;
    ScaleX = ScaleY = 1;
    if (!FPathData)
        return;
    if (FPath)
        (void)FPath->GetPathData(FPathData.get());
    // Measured against FBounds and the click point, neither of which changes here, so the result
    // is the total since the drag began and not a step to add to the last one.
    AnchorSizing(Anchor, X, Y, FBounds, FClickX, FClickY, FCorrX, FCorrY, MoveX, MoveY, ScaleX, ScaleY);
}

// ---------------------------------------------------------------- copy and record

void TGPExtPolygon::Copy(const TGPExtPolygon& Source)
{
    FValue1 = Source.FValue1;
    FValue2 = Source.FValue2;
    FValue3 = Source.FValue3;
    FValue4 = Source.FValue4;
    FDellung = Source.FDellung;
    FInnerRect = Source.FInnerRect;
    FDeformKind = Source.FDeformKind;
    FTLParts = Source.FTLParts;
    FRLParts = Source.FRLParts;
    FBLParts = Source.FBLParts;
    FLLParts = Source.FLLParts;
    // Source must be a different outline, as clearing would empty its parts as well. The clones
    // keep their order, so the copied edge lists still name the right parts.
    FParts.clear();
    FParts.reserve(Source.FParts.size());
    for (const auto& part : Source.FParts)
        FParts.push_back(part->Clone(this));
    RebuildPath();
}

// The fields must be read in exactly the order Write puts them out, as the values carry no names.
void TGPExtPolygon::Read(TReader* Reader)
{
    FDellung = ReadShapeFloat(Reader, 0.0f);
    FInnerRect.X = ReadShapeFloat(Reader, 0.0f);
    FInnerRect.Y = ReadShapeFloat(Reader, 0.0f);
    FInnerRect.Width = ReadShapeFloat(Reader, 0.0f);
    FInnerRect.Height = ReadShapeFloat(Reader, 0.0f);
    const int32_t kind = Reader->ReadInteger();
    // Checked as an integer before the cast, so FDeformKind never takes a stored value outside
    // edkNone to edkBoth.
    if (kind < edkNone || kind > edkBoth)
        TReader::ReadError();
    FDeformKind = TGPExtDeformKind(kind);
    FTLParts = ReadEdgeList(Reader);
    FRLParts = ReadEdgeList(Reader);
    FBLParts = ReadEdgeList(Reader);
    FLLParts = ReadEdgeList(Reader);
    const int32_t count = Reader->ReadInteger();
    // With 95 bytes left, at most 9 parts of 10 bytes can follow; a larger count is refused before
    // memory is reserved for it.
    if (count < 0 || int64_t(count) * SmallestPartBytes > Reader->BytesLeft())
        TReader::ReadError();
    FParts.clear();
    FParts.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        // A kind outside the four would leave the rest of the record unread and read out of step.
        switch (uint8_t(Reader->ReadInteger())) {
        // The switch has already taken the type code from the stream, so each part constructor
        // reads on from the data behind it.
        case pptLine: FParts.push_back(std::make_unique<TGPPolyLinePart>(Reader, this)); break;
        case pptBezier3: FParts.push_back(std::make_unique<TGPPolyBezier3Part>(Reader, this)); break;
        case pptBezier4: FParts.push_back(std::make_unique<TGPPolyBezier4Part>(Reader, this)); break;
        case pptCurve: FParts.push_back(std::make_unique<TGPPolyCurvePart>(Reader, this)); break;
        default: TReader::ReadError();
        }
    }
    // Possible only now: the edge lists stand before the parts in the record, so the number of
    // parts was unknown when they were read.
    for (const TIntegerDynArray* edge : {&FTLParts, &FRLParts, &FBLParts, &FLLParts})
        if (!EdgeListFits(*edge, FParts.size()))
            TReader::ReadError();
    // One curve part can hold many points, so the part count alone does not limit the outline.
    // This check covers this outline only; exactly MaxShapePoints still passes.
    if (PointCount() > MaxShapePoints)
        TReader::ReadError();
    RebuildPath();
}

int64_t TGPExtPolygon::PointCount() const
{
    int64_t points = 0;
    for (const auto& part : FParts)
        points += part->PointCount();
    return points;
}

// The identifier and the four alter values are not part of the record, so whoever needs them after
// reading must store them elsewhere. A change of order or fields here needs the same change in
// Read.
void TGPExtPolygon::Write(TWriter* Writer) const
{
    Writer->WriteFloat(FDellung);
    Writer->WriteFloat(FInnerRect.X);
    Writer->WriteFloat(FInnerRect.Y);
    Writer->WriteFloat(FInnerRect.Width);
    Writer->WriteFloat(FInnerRect.Height);
    Writer->WriteInteger(int32_t(FDeformKind));
    WriteEdgeList(Writer, FTLParts);
    WriteEdgeList(Writer, FRLParts);
    WriteEdgeList(Writer, FBLParts);
    WriteEdgeList(Writer, FLLParts);
    Writer->WriteInteger(int32_t(FParts.size()));
    for (const auto& part : FParts)
        part->Write(Writer);
}

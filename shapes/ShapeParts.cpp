// TGPPolyBasisPart, TGPPolyLinePart, TGPPolyBezier3Part, TGPPolyBezier4Part and the shared pens.
#include "shapes/ShapeParts.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Pen.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace {

// Models the segments of a polygon outline: a straight line, a curve with one control point and a
// curve with two. The base class holds the two end points and a cached path, and applies moves,
// scaling, rotation and mirroring by mapping the points and rebuilding that path through the
// subclass's AppendMapped. The same AppendMapped also adds the segment to a caller's path, scaled
// from fractions to a target size. Hit tests on the outline read the cached path, so a change of
// points has to be followed by UpdatePath. Drawing uses pens shared by all parts, so colour and
// width set by one call remain for the next.
constexpr double DegToRad = 0.017453292519943295;
// Half the side of the square around an end point that counts as a hit, in the same units as the
// part's own coordinates.
constexpr float PointHitTolerance = 3.0f;
constexpr float CtrlHitTolerance = 4.0f;
constexpr ARGB GuideGrey = 0xFF808080;
constexpr ARGB GuideBlue = 0xFF0000FF;
// Stored coordinates are fractions of the shape's box and alter values percentages: anything ten
// thousand times beyond is a broken record, not a shape.
constexpr double MaxStoredShapeValue = 1e4;

// Width and colour of these pens are changed while drawing; the values here are just the starting
// state. Hit is not drawn with: its width of 5 sets how far from the outline a click still counts,
// about 2.5 units to either side.
struct TPartPens {
    TGPPen Hit{0xFF000000, 5.0f};
    TGPPen Handle{0xFFFFFFFF, 1.0f};
    TGPPen Preview{0xFFFF0000, 1.0f};
    TGPPen Guide{0xFFFFFFFF, 1.0f};
    TPartPens() { Guide.SetDashStyle(DashStyleDash); }
};

// Returns the owning pointer by reference so that FreePartPens can reset it. The pens are created
// on first use, and again on the first use after a reset.
std::unique_ptr<TPartPens>& PartPens()
{
    static std::unique_ptr<TPartPens> pens;
    if (!pens)
        pens = std::make_unique<TPartPens>();
    return pens;
}

TGPPointF UnmappedPoint(const TGPPointF& P) { return P; }

// Three decimals with the format settings passed explicitly, so the decimal separator does not
// follow the user's locale and cannot be confused with the comma between X and Y.
QString Pt3(const TGPPointF& P)
{
    return Format(QStringLiteral("GpPt(%.3f,%.3f)"), {double(P.X), double(P.Y)}, DotFormatSettings());
}

} // namespace

// The accessors hand out pointers into the shared set, which keeps ownership. Fetch them anew for
// each use, since FreePartPens makes earlier pointers dangle.
TGPPen* HitPen() { return &PartPens()->Hit; }
TGPPen* HandlePen() { return &PartPens()->Handle; }
TGPPen* PreviewPen() { return &PartPens()->Preview; }
TGPPen* GuidePen() { return &PartPens()->Guide; }
// GDI+ objects have to be destroyed before GDI+ itself is shut down, which static destruction at
// program exit would not guarantee.
void FreePartPens() { PartPens().reset(); }

// Reads one stored value with its range check. NaN is replaced by NanValue, which is returned
// without being checked itself; an infinity or a magnitude above 10000 goes to ReadError, while
// exactly 10000 passes.
float ReadShapeFloat(TReader* Reader, float NanValue)
{
    const double v = Reader->ReadFloat();
    if (std::isnan(v))
        return NanValue;
    // The check runs on the double, before narrowing to float.
    if (!(std::abs(v) <= MaxStoredShapeValue))
        TReader::ReadError();
    return float(v);
}

// ---------------------------------------------------------------- TGPPolyBasisPart

TGPPolyBasisPart::TGPPolyBasisPart(TGPPolyPartType PartType, TGPExtPolygon* Parent)
    : FType(PartType), FParent(Parent), FPath(FillModeAlternate)
{
}

TGPPolyBasisPart::~TGPPolyBasisPart() = default;

// An unchanged value returns early and saves the path rebuild.
void TGPPolyBasisPart::SetPs(const TGPPointF& Value)
{
    if (Value == FPs)
        return;
    FPs = Value;
    UpdatePath();
}

void TGPPolyBasisPart::SetPe(const TGPPointF& Value)
{
    if (Value == FPe)
        return;
    FPe = Value;
    UpdatePath();
}

// Applies F in place to the subclass's extra points and to both ends, so a transformation written
// once covers every part type. With Rebuild false the cached path is stale on return and the
// caller must call UpdatePath.
void TGPPolyBasisPart::MapAll(const std::function<TGPPointF(const TGPPointF&)>& F, bool Rebuild)
{
    for (TGPPointF& p : ExtraPoints())
        p = F(p);
    FPs = F(FPs);
    FPe = F(FPe);
    if (Rebuild)
        UpdatePath();
}

// Turns absolute coordinates into fractions of the box: with X = 10 and W = 200, a point at 60
// becomes 0.25. W and H must not be zero. AddPath with a rectangle is the inverse.
void TGPPolyBasisPart::Normalize(float X, float Y, float W, float H)
{
    MapAll([&](const TGPPointF& P) { return TGPPointF{float((P.X - double(X)) / W), float((P.Y - double(Y)) / H)}; },
           true);
}

// Takes sine and cosine ready-made, so a caller can compute them once for several parts. The path
// is left stale; Rotate rebuilds it afterwards.
void TGPPolyBasisPart::RotatePoints(float Cx, float Cy, double Sin, double Cos)
{
    MapAll(
        [&](const TGPPointF& P) {
            const double dx = double(P.X) - Cx;
            const double dy = double(P.Y) - Cy;
            // With Sin = 1 and Cos = 0 around the origin, (1, 0) goes to (0, 1), which is
            // clockwise on a surface whose Y axis points down.
            return TGPPointF{float(dx * Cos - dy * Sin + Cx), float(dx * Sin + dy * Cos + Cy)};
        },
        false);
}

// Rebuilds the cached path from the points as they stand. AppendMapped is dispatched to the
// subclass, so the base constructor cannot do this; the subclass constructors call it once their
// points are set.
void TGPPolyBasisPart::UpdatePath()
{
    FPath.Reset();
    AppendMapped(&FPath, UnmappedPoint);
}

// Appends to the caller's path without resetting it, so consecutive parts can build one outline.
// Points are taken as fractions: 0.25 at a width of 200 gives 50.
void TGPPolyBasisPart::AddPath(TGPGraphicsPath* Path, int32_t Width, int32_t Height) const
{
    AppendMapped(Path, [=](const TGPPointF& P) { return TGPPointF{P.X * float(Width), P.Y * float(Height)}; });
}

// Same as above but shifted by the rectangle's origin: 0.25 in a box at X = 10 with width 200
// gives 60.
void TGPPolyBasisPart::AddPath(TGPGraphicsPath* Path, const TGPRectF& OutRect) const
{
    AppendMapped(Path, [&](const TGPPointF& P) {
        return TGPPointF{OutRect.X + P.X * OutRect.Width, OutRect.Y + P.Y * OutRect.Height};
    });
}

// Does nothing here, as a part without control points has none to preview; the curve classes
// override it.
void TGPPolyBasisPart::DrawMoveCtrlPoint(TGPGraphics*, int32_t, const TGPPointF&, float) {}

// Sizes are divided by Scale so that the handles keep their size on screen when the graphics is
// zoomed by that factor: at Scale 2 the start square is 2.5 units wide. A selected part shows both
// ends filled, the start larger than the end; an unselected one shows just the outline of its
// start.
void TGPPolyBasisPart::DrawHandles(TGPGraphics* Graphics, float Scale, bool Selected)
{
    const float w = 5.0f / Scale;
    const TGPRectF start{FPs.X - w / 2, FPs.Y - w / 2, w, w};
    if (Selected) {
        const float e = 3.0f / Scale;
        Graphics->FillRectangle(SharedWhiteBrush(), start);
        Graphics->FillRectangle(SharedWhiteBrush(), TGPRectF{FPe.X - e / 2, FPe.Y - e / 2, e, e});
    } else {
        HandlePen()->SetWidth(1.0f / Scale);
        Graphics->DrawRectangle(HandlePen(), start);
    }
}

void TGPPolyBasisPart::DrawPoints(TGPGraphics* Graphics, float Scale, bool Selected)
{
    DrawHandles(Graphics, Scale, Selected);
}

void TGPPolyBasisPart::DrawDisc(TGPGraphics* Graphics, const TGPPointF& P, float Scale, const TGPPen* Pen)
{
    const float d = 7.0f / Scale;
    const TGPRectF r{P.X - d / 2, P.Y - d / 2, d, d};
    Graphics->FillEllipse(SharedWhiteBrush(), r);
    Graphics->DrawEllipse(Pen, r);
}

// Scales around the offset point, then moves. With offset 10, scale 2 and move 5, a point at 30
// becomes (30 - 10) * 2 + 5 + 10 = 55, while a point on the offset itself is only moved.
void TGPPolyBasisPart::MoveAndSize(float OffsetX, float OffsetY, float MoveX, float MoveY, float ScaleX,
                                   float ScaleY)
{
    MapAll(
        [&](const TGPPointF& P) {
            return TGPPointF{float((double(P.X) - OffsetX) * ScaleX + MoveX + OffsetX),
                             float((double(P.Y) - OffsetY) * ScaleY + MoveY + OffsetY)};
        },
        true);
}

void TGPPolyBasisPart::MoveSPointTo(const TGPPointF& NewPos)
{
    FPs = NewPos;
    UpdatePath();
}

void TGPPolyBasisPart::MoveEPointTo(const TGPPointF& NewPos)
{
    FPe = NewPos;
    UpdatePath();
}

// Angle is in degrees, (Cx, Cy) is the point that stays fixed.
void TGPPolyBasisPart::Rotate(float Angle, float Cx, float Cy)
{
    const double a = double(Angle) * DegToRad;
    RotatePoints(Cx, Cy, std::sin(a), std::cos(a));
    UpdatePath();
}

// Mirrors left to right within Bounds: with X = 10 and width 100, a point at 30 lies at 0.2 of the
// width and moves to 0.8, which is 90. Start and end keep their roles.
void TGPPolyBasisPart::SpiegelnHorz(const TGPRectF& Bounds)
{
    // The width is a divisor below, so an empty box leaves the part as it is.
    if (Bounds.Width == 0)
        return;
    MapAll(
        [&](const TGPPointF& P) {
            return TGPPointF{
                float(Bounds.X + (1.0 - (double(P.X) - Bounds.X) / Bounds.Width) * Bounds.Width), P.Y};
        },
        true);
}

void TGPPolyBasisPart::SpiegelnVert(const TGPRectF& Bounds)
{
    if (Bounds.Height == 0)
        return;
    MapAll(
        [&](const TGPPointF& P) {
            return TGPPointF{
                P.X, float(Bounds.Y + (1.0 - (double(P.Y) - Bounds.Y) / Bounds.Height) * Bounds.Height)};
        },
        true);
}

// Starts at the coordinates. WriteEnds puts the part type in front of them, so that integer must
// already have been consumed, which is also what tells the caller which class to construct.
void TGPPolyBasisPart::ReadEnds(TReader* Reader)
{
    FPs.X = ReadShapeFloat(Reader);
    FPs.Y = ReadShapeFloat(Reader);
    FPe.X = ReadShapeFloat(Reader);
    FPe.Y = ReadShapeFloat(Reader);
}

// The order is the stored format and has to match ReadEnds: type, start X and Y, end X and Y.
// Subclasses append their control points after it.
void TGPPolyBasisPart::WriteEnds(TWriter* Writer) const
{
    Writer->WriteInteger(int32_t(FType));
    Writer->WriteFloat(FPs.X);
    Writer->WriteFloat(FPs.Y);
    Writer->WriteFloat(FPe.X);
    Writer->WriteFloat(FPe.Y);
}

// Fills the points without rebuilding the path; the reading constructors call UpdatePath
// afterwards.
void TGPPolyBasisPart::Read(TReader* Reader) { ReadEnds(Reader); }

void TGPPolyBasisPart::Write(TWriter* Writer) const { WriteEnds(Writer); }

namespace {

// The point at 0.5 x Rel from the unit centre in the direction of P; P itself when it has none.
TGPPointF AlongCentreRay(const TGPPointF& P, float Rel)
{
    const double dx = double(P.X) - 0.5;
    const double dy = double(P.Y) - 0.5;
    const double len = std::hypot(dx, dy);
    // A point on the centre has no direction and would divide by zero. The negated test also
    // catches NaN.
    if (!(len > 0))
        return P;
    // Rel = 1 lands on the circle inscribed in the unit box: (1, 1) is 0.7071 from the centre, so
    // f is 0.7071 and the result is about (0.854, 0.854).
    const double f = 0.5 * Rel / len;
    return TGPPointF{float(0.5 + dx * f), float(0.5 + dy * f)};
}

} // namespace

// The old distance from the centre is discarded, only the direction counts, so repeating the call
// with the same value changes nothing beyond rounding.
void TGPPolyBasisPart::ChangePS(float RelFromCenter)
{
    FPs = AlongCentreRay(FPs, RelFromCenter);
    UpdatePath();
}

void TGPPolyBasisPart::ChangePE(float RelFromCenter)
{
    FPe = AlongCentreRay(FPe, RelFromCenter);
    UpdatePath();
}

// Sets both ends with a single rebuild, where SetPs followed by SetPe could need two.
void TGPPolyBasisPart::ChangePsAndPe(const TGPPointF& Ps, const TGPPointF& Pe)
{
    FPs = Ps;
    FPe = Pe;
    UpdatePath();
}

// Tests against the cached path, so X and Y must be in the same coordinates as the part's points.
bool TGPPolyBasisPart::IsHit(float X, float Y) const { return FPath.IsOutlineVisible(X, Y, HitPen()); }

bool TGPPolyBasisPart::PsIsHit(float X, float Y) const
{
    return std::abs(FPs.X - X) <= PointHitTolerance && std::abs(FPs.Y - Y) <= PointHitTolerance;
}

bool TGPPolyBasisPart::PsOrPeIsHit(float X, float Y) const
{
    return PsIsHit(X, Y) || (std::abs(FPe.X - X) <= PointHitTolerance && std::abs(FPe.Y - Y) <= PointHitTolerance);
}

// Takes over type and ends but neither parent nor cached path, so the path has to be rebuilt
// afterwards. The curve overrides do that themselves; the line's copying constructor does it after
// the call.
void TGPPolyBasisPart::Copy(const TGPPolyBasisPart& Source)
{
    FType = Source.FType;
    FPs = Source.FPs;
    FPe = Source.FPe;
}

// Widens the caller's running bounds, which must be initialised before the first part. Just the
// two ends are considered here, not control points.
void TGPPolyBasisPart::ExtendBounds(float& MinX, float& MaxX, float& MinY, float& MaxY) const
{
    for (const TGPPointF& p : {FPs, FPe}) {
        MinX = std::min(MinX, p.X);
        MaxX = std::max(MaxX, p.X);
        MinY = std::min(MinY, p.Y);
        MaxY = std::max(MaxY, p.Y);
    }
}

// ---------------------------------------------------------------- TGPPolyLinePart

TGPPolyLinePart::TGPPolyLinePart(const TGPPointF& P1, const TGPPointF& P2, TGPExtPolygon* Parent)
    : TGPPolyBasisPart(pptLine, Parent)
{
    FPs = P1;
    FPe = P2;
    UpdatePath();
}

TGPPolyLinePart::TGPPolyLinePart(const TGPPolyBasisPart* From) : TGPPolyLinePart(From->Ps(), From->Pe(), From->Parent())
{
}

TGPPolyLinePart::TGPPolyLinePart(TReader* Reader, TGPExtPolygon* Parent) : TGPPolyBasisPart(pptLine, Parent)
{
    Read(Reader);
    UpdatePath();
}

// A null Parent means that the copy belongs to the source's polygon.
TGPPolyLinePart::TGPPolyLinePart(const TGPPolyLinePart& Source, TGPExtPolygon* Parent)
    : TGPPolyBasisPart(pptLine, Parent ? Parent : Source.Parent())
{
    Copy(Source);
    UpdatePath();
}

std::unique_ptr<TGPPolyBasisPart> TGPPolyLinePart::Clone(TGPExtPolygon* Parent) const
{
    return std::make_unique<TGPPolyLinePart>(*this, Parent);
}

void TGPPolyLinePart::AppendMapped(TGPGraphicsPath* Path, const TPartPointMap& Map) const
{
    Path->AddLine(Map(FPs), Map(FPe));
}

// Previews the drag from the new position to the fixed end; the part itself is not changed until
// MoveSPointTo.
void TGPPolyLinePart::DrawMoveSPoint(TGPGraphics* Graphics, const TGPPointF& NewPos)
{
    Graphics->DrawLine(PreviewPen(), NewPos, FPe);
}

void TGPPolyLinePart::DrawMoveEPoint(TGPGraphics* Graphics, const TGPPointF& NewPos)
{
    Graphics->DrawLine(PreviewPen(), FPs, NewPos);
}

void TGPPolyLinePart::DrawPoints(TGPGraphics* Graphics, float Scale, bool Selected)
{
    DrawHandles(Graphics, Scale, Selected);
    if (Selected) {
        GuidePen()->SetWidth(1.0f / Scale);
        Graphics->DrawLine(GuidePen(), FPs, FPe);
    }
}

// Emits a constructor call as Pascal source text. The strings go into one arg call, so a percent
// sign inside Parent is not taken for a further placeholder.
void TGPPolyLinePart::GetProgText(TStrings* Text, const QString& Parent) const
{
    Text->Add(QStringLiteral("    Add(TGPPolyLinePart.Create(%1,%2,%3));").arg(Pt3(FPs), Pt3(FPe), Parent));
}

// ---------------------------------------------------------------- TGPPolyBezier3Part

TGPPolyBezier3Part::TGPPolyBezier3Part(const TGPPointF& P1, const TGPPointF& P2, TGPExtPolygon* Parent)
    : TGPPolyBezier3Part(P1, TGPPointF{(P1.X + P2.X) / 2, (P1.Y + P2.Y) / 2}, P2, Parent)
{
}

TGPPolyBezier3Part::TGPPolyBezier3Part(const TGPPointF& P1, const TGPPointF& SP, const TGPPointF& P2,
                                       TGPExtPolygon* Parent)
    : TGPPolyBasisPart(pptBezier3, Parent), FSP(SP)
{
    FPs = P1;
    FPe = P2;
    UpdatePath();
}

namespace {

// Picks the single control point when converting any part. From a two-point curve only the first
// is kept, so its shape generally changes; a line gives its midpoint, for example (5, 2) for (0,
// 0) to (10, 4).
TGPPointF Bezier3From(const TGPPolyBasisPart* From)
{
    switch (From->PartType()) {
    case pptBezier3: return static_cast<const TGPPolyBezier3Part*>(From)->SP();
    case pptBezier4: return static_cast<const TGPPolyBezier4Part*>(From)->SP1();
    default: return TGPPointF{(From->Ps().X + From->Pe().X) / 2, (From->Ps().Y + From->Pe().Y) / 2};
    }
}

} // namespace

TGPPolyBezier3Part::TGPPolyBezier3Part(const TGPPolyBasisPart* From)
    : TGPPolyBezier3Part(From->Ps(), Bezier3From(From), From->Pe(), From->Parent())
{
}

TGPPolyBezier3Part::TGPPolyBezier3Part(TReader* Reader, TGPExtPolygon* Parent) : TGPPolyBasisPart(pptBezier3, Parent)
{
    Read(Reader);
    UpdatePath();
}

// No UpdatePath is needed here because this class's Copy ends with one.
TGPPolyBezier3Part::TGPPolyBezier3Part(const TGPPolyBezier3Part& Source, TGPExtPolygon* Parent)
    : TGPPolyBasisPart(pptBezier3, Parent ? Parent : Source.Parent())
{
    Copy(Source);
}

void TGPPolyBezier3Part::SetSP(const TGPPointF& Value)
{
    if (Value == FSP)
        return;
    FSP = Value;
    UpdatePath();
}

// Places the control point on the ray from the unit centre through the midpoint of the ends.
// Unlike in ChangePS, the factor multiplies the midpoint's own distance: for ends (0.5, 0) and (1,
// 0.5) the midpoint is (0.75, 0.25), and a factor of 2 gives (1, 0). A factor of 1 puts it on the
// chord.
void TGPPolyBezier3Part::ChangeSP(float RelFromCenter)
{
    const double mx = (double(FPs.X) + FPe.X) / 2;
    const double my = (double(FPs.Y) + FPe.Y) / 2;
    FSP = TGPPointF{float(0.5 + (mx - 0.5) * RelFromCenter), float(0.5 + (my - 0.5) * RelFromCenter)};
    UpdatePath();
}

std::unique_ptr<TGPPolyBasisPart> TGPPolyBezier3Part::Clone(TGPExtPolygon* Parent) const
{
    return std::make_unique<TGPPolyBezier3Part>(*this, Parent);
}

void TGPPolyBezier3Part::AppendMapped(TGPGraphicsPath* Path, const TPartPointMap& Map) const
{
    const TGPPointF sp = Map(FSP);
    // A cubic curve with both control points at the same place, not a true quadratic: its middle
    // takes 3/4 of its weight from the control point, where a quadratic would take 1/2. The
    // previews repeat the point in the same way so that they match the final shape.
    Path->AddBezier(Map(FPs), sp, sp, Map(FPe));
}

// The index is ignored, as there is a single control point. Lines to both ends show what it
// influences, and the part's own point stays unchanged.
void TGPPolyBezier3Part::DrawMoveCtrlPoint(TGPGraphics* Graphics, int32_t, const TGPPointF& NewPos, float Scale)
{
    GuidePen()->SetColor(GuideBlue);
    Graphics->DrawLine(GuidePen(), FPs, NewPos);
    Graphics->DrawLine(GuidePen(), FPe, NewPos);
    DrawDisc(Graphics, NewPos, Scale, PreviewPen());
    Graphics->DrawBezier(PreviewPen(), FPs, NewPos, NewPos, FPe);
}

void TGPPolyBezier3Part::DrawMoveSPoint(TGPGraphics* Graphics, const TGPPointF& NewPos)
{
    Graphics->DrawBezier(PreviewPen(), NewPos, FSP, FSP, FPe);
}

void TGPPolyBezier3Part::DrawMoveEPoint(TGPGraphics* Graphics, const TGPPointF& NewPos)
{
    Graphics->DrawBezier(PreviewPen(), FPs, FSP, FSP, NewPos);
}

void TGPPolyBezier3Part::DrawPoints(TGPGraphics* Graphics, float Scale, bool Selected)
{
    DrawHandles(Graphics, Scale, Selected);
    if (!Selected)
        return;
    // The guide pen is shared and may still be blue from a drag preview, so colour and width are
    // set again before use.
    GuidePen()->SetColor(GuideGrey);
    GuidePen()->SetWidth(1.0f / Scale);
    Graphics->DrawLine(GuidePen(), FPs, FSP);
    Graphics->DrawLine(GuidePen(), FPe, FSP);
    // The shared pen must be configured before SharedPen() is passed to DrawDisc.
    SetSharedPenColor(TColor(0xFFFFFF), 1.0f / Scale, DashStyleSolid);
    DrawDisc(Graphics, FSP, Scale, SharedPen());
}

void TGPPolyBezier3Part::GetProgText(TStrings* Text, const QString& Parent) const
{
    Text->Add(QStringLiteral("    Add(TGPPolyBezier3Part.Create(%1,%2,%3,%4));").arg(Pt3(FPs), Pt3(FSP), Pt3(FPe), Parent));
}

// The single control point has index 0 and a miss is -1, so callers must compare with -1 and not
// treat 0 as a miss. The two-point curve numbers its points from 1.
int32_t TGPPolyBezier3Part::HitCtrlPtIndex(float X, float Y) const
{
    return std::abs(FSP.X - X) <= CtrlHitTolerance && std::abs(FSP.Y - Y) <= CtrlHitTolerance ? 0 : -1;
}

void TGPPolyBezier3Part::MoveCtrlPointTo(int32_t, const TGPPointF& NewPos)
{
    FSP = NewPos;
    UpdatePath();
}

void TGPPolyBezier3Part::Read(TReader* Reader)
{
    ReadEnds(Reader);
    FSP.X = ReadShapeFloat(Reader);
    FSP.Y = ReadShapeFloat(Reader);
}

// The control point follows the ends, in the order in which Read expects it.
void TGPPolyBezier3Part::Write(TWriter* Writer) const
{
    WriteEnds(Writer);
    Writer->WriteFloat(FSP.X);
    Writer->WriteFloat(FSP.Y);
}

// The type check guards the cast. A source of another type supplies the ends, and the present
// control point is kept.
void TGPPolyBezier3Part::Copy(const TGPPolyBasisPart& Source)
{
    TGPPolyBasisPart::Copy(Source);
    if (Source.PartType() == pptBezier3)
        FSP = static_cast<const TGPPolyBezier3Part&>(Source).FSP;
    UpdatePath();
}

// ---------------------------------------------------------------- TGPPolyBezier4Part

TGPPolyBezier4Part::TGPPolyBezier4Part(const TGPPointF& P1, const TGPPointF& S1, const TGPPointF& S2,
                                       const TGPPointF& P2, TGPExtPolygon* Parent)
    : TGPPolyBasisPart(pptBezier4, Parent), FSP{S1, S2}
{
    FPs = P1;
    FPe = P2;
    UpdatePath();
}

namespace {

// Supplies two control points for converting any part without changing its look. A one-point curve
// gives its point twice, which is exactly how it is drawn.
std::pair<TGPPointF, TGPPointF> Bezier4From(const TGPPolyBasisPart* From)
{
    const TGPPointF ps = From->Ps();
    const TGPPointF pe = From->Pe();
    switch (From->PartType()) {
    case pptBezier3: {
        const TGPPointF sp = static_cast<const TGPPolyBezier3Part*>(From)->SP();
        return {sp, sp};
    }
    case pptBezier4: {
        const auto* b = static_cast<const TGPPolyBezier4Part*>(From);
        return {b->SP1(), b->SP2()};
    }
    default:
        // Points at one and two thirds of the chord keep a line straight and evenly parametrised:
        // from 0 to 9 they lie at 3 and 6.
        return {TGPPointF{float(ps.X + (double(pe.X) - ps.X) / 3), float(ps.Y + (double(pe.Y) - ps.Y) / 3)},
                TGPPointF{float(pe.X - (double(pe.X) - ps.X) / 3), float(pe.Y - (double(pe.Y) - ps.Y) / 3)}};
    }
}

} // namespace

TGPPolyBezier4Part::TGPPolyBezier4Part(const TGPPolyBasisPart* From)
    : TGPPolyBezier4Part(From->Ps(), Bezier4From(From).first, Bezier4From(From).second, From->Pe(), From->Parent())
{
}

TGPPolyBezier4Part::TGPPolyBezier4Part(TReader* Reader, TGPExtPolygon* Parent) : TGPPolyBasisPart(pptBezier4, Parent)
{
    Read(Reader);
    UpdatePath();
}

TGPPolyBezier4Part::TGPPolyBezier4Part(const TGPPolyBezier4Part& Source, TGPExtPolygon* Parent)
    : TGPPolyBasisPart(pptBezier4, Parent ? Parent : Source.Parent())
{
    Copy(Source);
}

void TGPPolyBezier4Part::SetSP1(const TGPPointF& Value)
{
    if (Value == FSP[0])
        return;
    FSP[0] = Value;
    UpdatePath();
}

void TGPPolyBezier4Part::SetSP2(const TGPPointF& Value)
{
    if (Value == FSP[1])
        return;
    FSP[1] = Value;
    UpdatePath();
}

std::unique_ptr<TGPPolyBasisPart> TGPPolyBezier4Part::Clone(TGPExtPolygon* Parent) const
{
    return std::make_unique<TGPPolyBezier4Part>(*this, Parent);
}

void TGPPolyBezier4Part::AppendMapped(TGPGraphicsPath* Path, const TPartPointMap& Map) const
{
    Path->AddBezier(Map(FPs), Map(FSP[0]), Map(FSP[1]), Map(FPe));
}

// Index 1 is the control point tied to the start, 2 the one tied to the end. Any other index draws
// no guide line and shows the curve with its present control points.
void TGPPolyBezier4Part::DrawMoveCtrlPoint(TGPGraphics* Graphics, int32_t CtrlPtIdx, const TGPPointF& NewPos,
                                           float Scale)
{
    GuidePen()->SetColor(GuideBlue);
    if (CtrlPtIdx == 1)
        Graphics->DrawLine(GuidePen(), FPs, NewPos);
    else if (CtrlPtIdx == 2)
        Graphics->DrawLine(GuidePen(), FPe, NewPos);
    DrawDisc(Graphics, NewPos, Scale, PreviewPen());
    Graphics->DrawBezier(PreviewPen(), FPs, CtrlPtIdx == 1 ? NewPos : FSP[0], CtrlPtIdx == 2 ? NewPos : FSP[1], FPe);
}

void TGPPolyBezier4Part::DrawMoveSPoint(TGPGraphics* Graphics, const TGPPointF& NewPos)
{
    Graphics->DrawBezier(PreviewPen(), NewPos, FSP[0], FSP[1], FPe);
}

void TGPPolyBezier4Part::DrawMoveEPoint(TGPGraphics* Graphics, const TGPPointF& NewPos)
{
    Graphics->DrawBezier(PreviewPen(), FPs, FSP[0], FSP[1], NewPos);
}

void TGPPolyBezier4Part::DrawPoints(TGPGraphics* Graphics, float Scale, bool Selected)
{
    DrawHandles(Graphics, Scale, Selected);
    if (!Selected)
        return;
    GuidePen()->SetColor(GuideGrey);
    GuidePen()->SetWidth(1.0f / Scale);
    SetSharedPenColor(TColor(0xFFFFFF), 1.0f / Scale, DashStyleSolid);
    Graphics->DrawLine(GuidePen(), FPs, FSP[0]);
    DrawDisc(Graphics, FSP[0], Scale, SharedPen());
    // Each control point is joined to its own end only, which shows the tangent of the curve
    // there.
    Graphics->DrawLine(GuidePen(), FPe, FSP[1]);
    DrawDisc(Graphics, FSP[1], Scale, SharedPen());
}

void TGPPolyBezier4Part::GetProgText(TStrings* Text, const QString& Parent) const
{
    Text->Add(QStringLiteral("    Add(TGPPolyBezier4Part.Create(%1,%2,%3,%4,%5));")
                  .arg(Pt3(FPs), Pt3(FSP[0]), Pt3(FSP[1]), Pt3(FPe), Parent));
}

// Returns 1 or 2, matching DrawMoveCtrlPoint and MoveCtrlPointTo, or -1 for a miss. When both
// points coincide, as after converting a one-point curve, the first one wins.
int32_t TGPPolyBezier4Part::HitCtrlPtIndex(float X, float Y) const
{
    for (int i = 0; i < 2; ++i)
        if (std::abs(FSP[i].X - X) <= CtrlHitTolerance && std::abs(FSP[i].Y - Y) <= CtrlHitTolerance)
            return i + 1;
    return -1;
}

// An index other than 1 or 2 moves nothing.
void TGPPolyBezier4Part::MoveCtrlPointTo(int32_t CtrlPtIdx, const TGPPointF& NewPos)
{
    if (CtrlPtIdx == 1)
        FSP[0] = NewPos;
    else if (CtrlPtIdx == 2)
        FSP[1] = NewPos;
    UpdatePath();
}

// Reads the first control point, then the second, after the ends; Write uses the same order.
void TGPPolyBezier4Part::Read(TReader* Reader)
{
    ReadEnds(Reader);
    for (TGPPointF& p : FSP) {
        p.X = ReadShapeFloat(Reader);
        p.Y = ReadShapeFloat(Reader);
    }
}

void TGPPolyBezier4Part::Write(TWriter* Writer) const
{
    WriteEnds(Writer);
    for (const TGPPointF& p : FSP) {
        Writer->WriteFloat(p.X);
        Writer->WriteFloat(p.Y);
    }
}

// Control points are taken only from a source of the same kind; otherwise the present ones stay
// and just the ends change. The path is rebuilt in either case.
void TGPPolyBezier4Part::Copy(const TGPPolyBasisPart& Source)
{
    TGPPolyBasisPart::Copy(Source);
    if (Source.PartType() == pptBezier4) {
        const auto& s = static_cast<const TGPPolyBezier4Part&>(Source);
        FSP[0] = s.FSP[0];
        FSP[1] = s.FSP[1];
    }
    UpdatePath();
}

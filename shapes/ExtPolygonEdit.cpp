// Editing an outline point by point and part by part: hit tests of handles, vertices, parts and
// control points; moving, inserting and deleting points; splitting and converting parts; moving
// and sizing the whole outline by its handles; rotating and mirroring; and drawing the handles and
// previews on the editor's work layer.
#include "shapes/ExtPolygon.h"

#include "shapes/CurvePart.h"
#include "shapes/ExtPolygons.h"
#include "shapes/ShapeEditing.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Pen.h"

#include <cmath>

namespace {

// Turns radians into degrees (180 / pi), so pi / 2 becomes 90. FRotStart and FRotAngle are
// therefore held in degrees, as RotateTransform expects.
constexpr double DegPerRad = 57.29577951308232;

// Builds a new part of the wanted kind from the old one and leaves the old one untouched. An
// unknown kind gives null, which ChangePartTo takes as "change nothing". The parent is not handed
// over here; the caller has to set it.
std::unique_ptr<TGPPolyBasisPart> ConvertPart(const TGPPolyBasisPart* From, int32_t NewType)
{
    switch (NewType) {
    case pptLine: return std::make_unique<TGPPolyLinePart>(From);
    case pptBezier3: return std::make_unique<TGPPolyBezier3Part>(From);
    case pptBezier4: return std::make_unique<TGPPolyBezier4Part>(From);
    case pptCurve: return std::make_unique<TGPPolyCurvePart>(From);
    default: return nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------- hit tests

uint8_t TGPExtPolygon::HitAnchor(float X, float Y) const
{
    // The first match wins, so where small outlines make handles overlap, the lower index is
    // taken. Index 0 is the centre cross that DrawAnchors draws, and it therefore goes before the
    // eight handles around it.
    for (size_t i = 0; i < FAnchors.size(); ++i)
        if (PtInRectFXY(FAnchors[i], X, Y))
            return uint8_t(i);
    return NoAnchor;
}

// Besides finding the vertex, this stores how far off its position it was grabbed. MovePointTo and
// DrawMovedPoint subtract that offset, so the vertex does not jump to the mouse: grabbed at 103
// with the vertex at 100, FCorrX is 3, and a drag to 120 puts it at 117. A miss leaves the stored
// offset as it was.
int32_t TGPExtPolygon::HitPointIndex(float X, float Y)
{
    for (size_t i = 0; i < FParts.size(); ++i) {
        if (FParts[i]->PsIsHit(X, Y)) {
            FCorrX = X - FParts[i]->Ps().X;
            FCorrY = Y - FParts[i]->Ps().Y;
            return int32_t(i);
        }
    }
    return -1;
}

int32_t TGPExtPolygon::HitPartIndex(float X, float Y) const
{
    for (size_t i = 0; i < FParts.size(); ++i)
        if (FParts[i]->IsHit(X, Y))
            return int32_t(i);
    return -1;
}

// Does for control points what HitPointIndex does for vertices: a hit also stores the grab offset,
// which MoveCtrlPointTo and DrawMovedCtrlPoint subtract later. Both hit tests share FCorrX and
// FCorrY, so the latest hit decides what a following drag uses.
int32_t TGPExtPolygon::HitCtrlPtIndex(float X, float Y, int32_t PartIdx)
{
    if (PartIdx < 0 || PartIdx >= PartCount())
        return -1;
    TGPPolyBasisPart* part = FParts[size_t(PartIdx)].get();
    const int32_t index = part->HitCtrlPtIndex(X, Y);
    if (index < 0)
        return index;
    // Starting from the mouse position gives an offset of zero for a part kind that the switch
    // does not list.
    TGPPointF grabbed{X, Y};
    switch (part->PartType()) {
    case pptBezier3: grabbed = static_cast<TGPPolyBezier3Part*>(part)->SP(); break;
    case pptBezier4: {
        auto* b = static_cast<TGPPolyBezier4Part*>(part);
        // The hit index of this kind counts from 1, unlike that of pptCurve below, which is used
        // directly as an array index.
        grabbed = index == 1 ? b->SP1() : b->SP2();
        break;
    }
    case pptCurve: grabbed = static_cast<TGPPolyCurvePart*>(part)->CtrlPoints()[size_t(index)]; break;
    default: break;
    }
    FCorrX = X - grabbed.X;
    FCorrY = Y - grabbed.Y;
    return index;
}

int32_t TGPExtPolygon::HitCurvePartIndex(float X, float Y, int32_t PartIdx) const
{
    if (PartIdx < 0 || PartIdx >= PartCount())
        return -1;
    return FParts[size_t(PartIdx)]->HitCurvePartIndex(X, Y);
}

bool TGPExtPolygon::HitStartOrEnd(float X, float Y, int32_t PartIdx) const
{
    return PartIdx >= 0 && PartIdx < PartCount() && FParts[size_t(PartIdx)]->PsOrPeIsHit(X, Y);
}

// ---------------------------------------------------------------- point and part edits

namespace {

// The part before Index in the closed chain.
int32_t PrevIndex(int32_t Index, int32_t Count)
{
    // Part 0 follows the last part, so with 5 parts the one before index 0 is 4. Count must be at
    // least 1.
    return Index == 0 ? Count - 1 : Index - 1;
}

} // namespace

// A vertex belongs to two parts, the one with its index and the one before it. Both get the same
// corrected position; moving only one would tear the outline open. X and Y are the raw mouse
// position, so HitPointIndex must have set the offset for this drag.
void TGPExtPolygon::MovePointTo(int32_t PointIdx, int32_t X, int32_t Y, float Scale)
{
    if (PointIdx < 0 || PointIdx >= PartCount())
        return;
    const TGPPointF p{X - FCorrX, Y - FCorrY};
    FParts[size_t(PointIdx)]->MoveSPointTo(p);
    FParts[size_t(PrevIndex(PointIdx, PartCount()))]->MoveEPointTo(p);
    RebuildPathScaled(Scale);
    if (FParent)
        FParent->MarkUserForm();
}

void TGPExtPolygon::MoveCtrlPointTo(int32_t PartIdx, int32_t PointIdx, int32_t X, int32_t Y, float Scale)
{
    if (PartIdx < 0 || PartIdx >= PartCount())
        return;
    FParts[size_t(PartIdx)]->MoveCtrlPointTo(PointIdx, TGPPointF{X - FCorrX, Y - FCorrY});
    RebuildPathScaled(Scale);
    if (FParent)
        FParent->MarkUserForm();
}

// Cuts the part at P: it keeps its beginning and now stops at P, and a straight line covers the
// rest up to the old Pe(). Inserting the line directly behind the part keeps the chain in order,
// and the indexes of later parts grow by one.
void TGPExtPolygon::AddPoint(int32_t PartIdx, const TGPPointF& P, float Scale)
{
    if (PartIdx < 0 || PartIdx >= PartCount())
        return;
    TGPPolyBasisPart* part = FParts[size_t(PartIdx)].get();
    // The line has to be made before SetPe, because it reads the old Pe() that SetPe replaces.
    auto line = std::make_unique<TGPPolyLinePart>(P, part->Pe(), this);
    part->SetPe(P);
    FParts.insert(FParts.begin() + PartIdx + 1, std::move(line));
    RebuildPathScaled(Scale);
    if (FParent)
        FParent->MarkUserForm();
}

void TGPExtPolygon::DelPoint(int32_t PointIdx, float Scale)
{
    // At least three parts must remain, so a triangle keeps its points while a square can lose
    // one.
    if (PointIdx >= 0 && PointIdx < PartCount() && PartCount() > 3) {
        // Closes the gap before the part goes: the previous part is stretched to where the removed
        // one ended. With 4 parts and PointIdx 0, part 3 takes over the end of part 0, and after
        // the erase it is part 2.
        FParts[size_t(PrevIndex(PointIdx, PartCount()))]->MoveEPointTo(FParts[size_t(PointIdx)]->Pe());
        FParts.erase(FParts.begin() + PointIdx);
    }
    RebuildPathScaled(Scale);
    if (FParent)
        FParent->MarkUserForm();
}

// Removes the part and pulls the start of the following part back to where the removed one began.
// DelPoint closes its gap from the other side, by stretching the previous part forward, so a
// different vertex disappears.
void TGPExtPolygon::DeletePart(int32_t PartIdx)
{
    if (PartIdx < 0 || PartIdx >= PartCount())
        return;
    const int32_t next = PartIdx == PartCount() - 1 ? 0 : PartIdx + 1;
    // A single part is its own successor; there is no neighbour to join, and the outline ends up
    // without parts.
    if (next != PartIdx)
        FParts[size_t(next)]->MoveSPointTo(FParts[size_t(PartIdx)]->Ps());
    FParts.erase(FParts.begin() + PartIdx);
    RebuildPath();
    if (FParent)
        FParent->MarkUserForm();
}

// A pptCurve part is split into two curves at one of its control points, so both halves keep their
// course through the other points. Other kinds are cut as in AddPoint, where the second piece
// becomes a straight line.
void TGPExtPolygon::SplitPart(int32_t PartIdx, float PosX, float PosY)
{
    if (PartIdx < 0 || PartIdx >= PartCount())
        return;
    TGPPolyBasisPart* part = FParts[size_t(PartIdx)].get();
    if (part->PartType() == pptCurve) {
        auto* curve = static_cast<TGPPolyCurvePart*>(part);
        int32_t at = curve->HitCtrlPtIndex(PosX, PosY);
        if (at < 0) {
            const int32_t segment = curve->HitCurvePartIndex(PosX, PosY);
            if (segment < 0)
                return;
            // No control point was hit, so one is added on the segment that was. Segment n lies
            // between points n and n + 1, which makes n + 1 the index of the new point.
            at = segment + 1;
            curve->AddPoint(PosX, PosY, at);
        }
        const TPointFDynArray& pts = curve->CtrlPoints();
        // Point number at goes into both arrays, so the two curves meet there: with 5 points and
        // at = 2, head holds 0 to 2 and tail holds 2 to 4. Both must be real copies taken now,
        // because pts refers into the curve that the next assignment destroys.
        const TPointFDynArray head(pts.begin(), pts.begin() + at + 1);
        const TPointFDynArray tail(pts.begin() + at, pts.end());
        FParts[size_t(PartIdx)] = std::make_unique<TGPPolyCurvePart>(head, this);
        FParts.insert(FParts.begin() + PartIdx + 1, std::make_unique<TGPPolyCurvePart>(tail, this));
    } else {
        const TGPPointF p{PosX, PosY};
        auto line = std::make_unique<TGPPolyLinePart>(p, part->Pe(), this);
        part->SetPe(p);
        FParts.insert(FParts.begin() + PartIdx + 1, std::move(line));
    }
    RebuildPath();
    if (FParent)
        FParent->MarkUserForm();
}

// Swaps the part for one of another kind at the same index, so the neighbours and the numbering
// stay as they are. A kind ConvertPart does not know leaves the outline unchanged and unmarked.
void TGPExtPolygon::ChangePartTo(int32_t PartIdx, int32_t NewType, float Scale)
{
    if (PartIdx < 0 || PartIdx >= PartCount())
        return;
    std::unique_ptr<TGPPolyBasisPart> made = ConvertPart(FParts[size_t(PartIdx)].get(), NewType);
    if (!made)
        return;
    // The converting constructors get only the old part, so the parent link is set here, before
    // the new part joins the outline.
    made->SetParent(this);
    FParts[size_t(PartIdx)] = std::move(made);
    RebuildPathScaled(Scale);
    if (FParent)
        FParent->MarkUserForm();
}

void TGPExtPolygon::AddCurvePoint(float X, float Y, int32_t PartIdx, int32_t Index)
{
    // The kind is checked before the static_cast below; the cast itself checks nothing.
    if (PartIdx < 0 || PartIdx >= PartCount() || FParts[size_t(PartIdx)]->PartType() != pptCurve)
        return;
    static_cast<TGPPolyCurvePart*>(FParts[size_t(PartIdx)].get())->AddPoint(X, Y, Index);
    RebuildPath();
    if (FParent)
        FParent->MarkUserForm();
}

bool TGPExtPolygon::DelCurvePoint(float X, float Y, int32_t PartIdx)
{
    if (PartIdx < 0 || PartIdx >= PartCount() || FParts[size_t(PartIdx)]->PartType() != pptCurve)
        return false;
    auto* curve = static_cast<TGPPolyCurvePart*>(FParts[size_t(PartIdx)].get());
    const int32_t index = curve->HitCtrlPtIndex(X, Y);
    if (index < 0)
        return false;
    curve->DelPoint(index);
    RebuildPath();
    return true;
}

// ---------------------------------------------------------------- moving and sizing

void TGPExtPolygon::MoveOrSize(int32_t Anchor, float X, float Y)
{
    if (!FPathData)
        return;
    float moveX, moveY, scaleX, scaleY;
    CalcAnchorSizing(uint8_t(Anchor), X, Y, moveX, moveY, scaleX, scaleY);
    const TGPRectF& b = FBounds;
    // Scales about the top left corner of the bounds, then shifts. With b.X = 10, scaleX = 2 and
    // moveX = 5, a point at 30 goes to (30 - 10) * 2 + 5 + 10 = 55. Only the preview points
    // change; the parts wait for EndMoveOrSize.
    for (TGPPointF& p : FPathData->Points)
        p = TGPPointF{(p.X - b.X) * scaleX + moveX + b.X, (p.Y - b.Y) * scaleY + moveY + b.Y};
}

void TGPExtPolygon::EndMoveOrSize(int32_t Anchor, float X, float Y)
{
    if (!FPathData)
        return;
    float moveX, moveY, scaleX, scaleY;
    CalcAnchorSizing(uint8_t(Anchor), X, Y, moveX, moveY, scaleX, scaleY);
    // A copy, so that one fixed origin serves for the whole loop over the parts.
    const TGPRectF b = FBounds;
    for (const auto& part : FParts)
        part->MoveAndSize(b.X, b.Y, moveX, moveY, scaleX, scaleY);
    // The parts now hold the final geometry. Dropping the preview data ends the drag, and
    // DrawMoveOrSize stops drawing; the real path is then rebuilt from the parts.
    FPathData.reset();
    RebuildPath();
}

void TGPExtPolygon::Move(float DeltaX, float DeltaY)
{
    if (!FPathData)
        return;
    // Fetches the unmoved points from the path again, so the deltas count from the start of the
    // drag and do not add up: calls with 5 and then 8 leave the preview at 8, not 13.
    if (FPath)
        (void)FPath->GetPathData(FPathData.get());
    for (TGPPointF& p : FPathData->Points)
        p = TGPPointF{p.X + DeltaX, p.Y + DeltaY};
}

// Writes the shift into the parts, with a scale of 1 so that sizes stay. It does not need preview
// data, which lets MoveTo use it without a drag before it.
void TGPExtPolygon::EndMove(float DeltaX, float DeltaY)
{
    const TGPRectF b = FBounds;
    for (const auto& part : FParts)
        part->MoveAndSize(b.X, b.Y, DeltaX, DeltaY, 1, 1);
    FPathData.reset();
    RebuildPath();
}

// Turns the target for the top left corner into a shift: bounds at 20 and X = 50 give a delta of
// 30.
void TGPExtPolygon::MoveTo(float X, float Y)
{
    EndMove(X - FBounds.X, Y - FBounds.Y);
}

void TGPExtPolygon::EndSize(float, float, float, float)
{
    if (!FPathData)
        return;
    FPathData.reset();
    RebuildPath();
}

// ---------------------------------------------------------------- turning and mirroring

void TGPExtPolygon::Rotate(float Angle)
{
    Rotate(Angle, FBounds);
}

// The rectangle supplies nothing but the centre, so a caller can turn the outline about the middle
// of a larger area than its own bounds.
void TGPExtPolygon::Rotate(float Angle, const TGPRectF& Bounds)
{
    const TGPPointF c = RectCenterF(Bounds);
    Rotate(Angle, c.X, c.Y);
}

void TGPExtPolygon::Rotate(float Angle, float Cx, float Cy)
{
    for (const auto& part : FParts)
        part->Rotate(Angle, Cx, Cy);
    RebuildPath();
}

void TGPExtPolygon::SpiegelnHorz()
{
    // The copy selects the overload with a rectangle and keeps the mirror area apart from FBounds
    // while the outline changes.
    SpiegelnHorz(TGPRectF(FBounds));
}

void TGPExtPolygon::SpiegelnVert()
{
    SpiegelnVert(TGPRectF(FBounds));
}

void TGPExtPolygon::SpiegelnHorz(const TGPRectF& Bounds)
{
    for (const auto& part : FParts)
        part->SpiegelnHorz(Bounds);
    RebuildPath();
}

void TGPExtPolygon::SpiegelnVert(const TGPRectF& Bounds)
{
    for (const auto& part : FParts)
        part->SpiegelnVert(Bounds);
    RebuildPath();
}

namespace {

double MouseAngle(const TGPRectF& Bounds, float X, float Y)
{
    return PointAngle(RectCenterF(Bounds), TGPPointF{X, Y}) * DegPerRad;
}

void RepaintOwnerWork(TGPExtPolygons* Owner)
{
    if (Owner && Owner->EditBox())
        Owner->EditBox()->RepaintWork();
}

} // namespace

void TGPExtPolygon::Drehen()
{
    SetRotatingShape(nullptr);
    SetRotatingOutline(this);
}

// Remembers the mouse direction as the zero of the turn and switches the DrawRotated preview on.
// The parts keep their position until RotateEnd.
void TGPExtPolygon::RotateStart(float MouseX, float MouseY)
{
    FRotStart = float(MouseAngle(FBounds, MouseX, MouseY));
    FRotAngle = 0;
    FRotated = true;
    RepaintOwnerWork(FParent);
}

void TGPExtPolygon::RotateMove(float MouseX, float MouseY)
{
    // Only the difference to the starting direction counts, so the outline does not jump to the
    // mouse: started at 30 degrees and now at 75, it is shown turned by 45.
    FRotAngle = float(MouseAngle(FBounds, MouseX, MouseY) - FRotStart);
    RepaintOwnerWork(FParent);
}

// Applies the angle of the last RotateMove; the mouse position passed in is not used. FRotated is
// cleared before the repaint, otherwise the dashed preview would be drawn once more over the
// turned outline.
void TGPExtPolygon::RotateEnd(float, float)
{
    SetRotatingShape(nullptr);
    Rotate(FRotAngle);
    FRotated = false;
    if (FParent && FParent->EditBox()) {
        FParent->EditBox()->SetEditCursor(0);
        FParent->EditBox()->RepaintWork();
    }
}

// ---------------------------------------------------------------- drawing

void TGPExtPolygon::DrawPoints(TGPGraphics* Graphics, int32_t SelPart, float Scale)
{
    if (FSelMode == esmSelOne) {
        DrawAnchors(Graphics, Scale);
    } else if (FSelMode == esmSelEdit) {
        for (size_t i = 0; i < FParts.size(); ++i)
            FParts[i]->DrawPoints(Graphics, Scale, int32_t(i) == SelPart);
    }
}

void TGPExtPolygon::DrawAnchors(TGPGraphics* Graphics, float Scale) const
{
    // A wide white stroke first and a thin black one on top give a black line with a white rim
    // that shows on light and dark ground. Dividing by Scale evens out the zoom: at Scale 2 the
    // pen is 1.5 wide and still covers 3 pixels.
    SetSharedPen(0xFFFFFFFF, 3 / Scale, DashStyleSolid);
    for (size_t i = 1; i < 9; ++i)
        Graphics->DrawRectangle(SharedPen(), FAnchors[i]);
    SetSharedPen(0xFFFFFFFF, 2 / Scale, DashStyleSolid);
    const TGPRectF& c = FAnchors[0];
    Graphics->DrawLine(SharedPen(), TGPPointF{c.X, c.Y}, TGPPointF{c.X + c.Width, c.Y + c.Height});
    Graphics->DrawLine(SharedPen(), TGPPointF{c.X + c.Width, c.Y}, TGPPointF{c.X, c.Y + c.Height});
    SetSharedPen(0xFF000000, 1 / Scale, DashStyleSolid);
    for (size_t i = 1; i < 9; ++i)
        Graphics->DrawRectangle(SharedPen(), FAnchors[i]);
}

// Shows what MovePointTo would do, with the same offset and the same two parts, but changes
// neither. The two must stay in step, or the point would land elsewhere than the preview promised.
void TGPExtPolygon::DrawMovedPoint(TGPGraphics* Graphics, int32_t PointIdx, int32_t X, int32_t Y, float Scale)
{
    if (PointIdx < 0 || PointIdx >= PartCount())
        return;
    PreviewPen()->SetWidth(1 / Scale);
    GuidePen()->SetWidth(1 / Scale);
    const TGPPointF p{X - FCorrX, Y - FCorrY};
    FParts[size_t(PointIdx)]->DrawMoveSPoint(Graphics, p);
    FParts[size_t(PrevIndex(PointIdx, PartCount()))]->DrawMoveEPoint(Graphics, p);
    const float side = 7 / Scale;
    Graphics->DrawRectangle(PreviewPen(), TGPRectF{p.X - side / 2, p.Y - side / 2, side, side});
}

void TGPExtPolygon::DrawMovedCtrlPoint(TGPGraphics* Graphics, int32_t PartIdx, int32_t PointIdx, int32_t X,
                                       int32_t Y, float Scale)
{
    if (PartIdx < 0 || PartIdx >= PartCount())
        return;
    PreviewPen()->SetWidth(1 / Scale);
    GuidePen()->SetWidth(1 / Scale);
    FParts[size_t(PartIdx)]->DrawMoveCtrlPoint(Graphics, PointIdx, TGPPointF{X - FCorrX, Y - FCorrY}, Scale);
}

void TGPExtPolygon::DrawMoveOrSize(TGPGraphics* Graphics, float Scale) const
{
    if (!FPathData || FPathData->Points.empty())
        return;
    // Only the points were moved during the drag; the types still match them one to one and give
    // the preview the same lines and curves as the path.
    const TGPGraphicsPath preview(FPathData->Points.data(), FPathData->Types.data(),
                                  int32_t(FPathData->Points.size()));
    PreviewPen()->SetWidth(1 / Scale);
    Graphics->DrawPath(PreviewPen(), &preview);
}

void TGPExtPolygon::DrawRotated(TGPGraphics* Graphics) const
{
    if (!FRotated || !FPath)
        return;
    SetSharedPen(0xFFFFFFFF, 1, DashStyleDash);
    const TGPPointF c = RectCenterF(FBounds);
    const GraphicsState state = Graphics->Save();
    // GDI+ puts each new transform in front of the earlier ones, so points meet these calls from
    // the last to the first: centre to the origin, turn, and back. Restore then frees later
    // drawing from the rotation.
    Graphics->TranslateTransform(c.X, c.Y);
    Graphics->RotateTransform(FRotAngle);
    Graphics->TranslateTransform(-c.X, -c.Y);
    Graphics->DrawPath(SharedPen(), FPath.get());
    Graphics->Restore(state);
}

// ---------------------------------------------------------------- sizing with the whole shape

void TGPExtPolygon::PreviewMoveAndSize(float OriginX, float OriginY, float MoveX, float MoveY, float ScaleX,
                                       float ScaleY)
{
    if (!FPathData)
        return;
    // Starts from the unchanged path on each call, so the values describe the whole change since
    // the drag began.
    if (FPath)
        (void)FPath->GetPathData(FPathData.get());
    for (TGPPointF& p : FPathData->Points)
        p = TGPPointF{(p.X - OriginX) * ScaleX + MoveX + OriginX, (p.Y - OriginY) * ScaleY + MoveY + OriginY};
}

// Makes the change that PreviewMoveAndSize shows permanent in the parts. The origin comes from the
// caller, so several outlines can be sized about one common point and keep their places relative
// to each other.
void TGPExtPolygon::ApplyMoveAndSize(float OriginX, float OriginY, float MoveX, float MoveY, float ScaleX,
                                     float ScaleY)
{
    for (const auto& part : FParts)
        part->MoveAndSize(OriginX, OriginY, MoveX, MoveY, ScaleX, ScaleY);
    FPathData.reset();
    RebuildPath();
}

// The polygon editor's mouse state machine on a shape: selecting the shape, one outline or one part;
// moving and sizing by handles; dragging vertices and control points; splitting parts and adding or
// deleting curve points; drawing a new rectangle outline; rotating by mouse; the commands of the two
// pop-up menus; the cursors; and what the work layer shows. The canvas is reached only through
// TGPEditCanvas.
#include "shapes/ExtPolygons.h"

#include "shapes/ShapeEditing.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Pen.h"

#include <algorithm>

namespace {

// Turns mouse and key events into edits of a shape, steered by the selection mode FSelMode: a
// click on an outline selects the whole shape, a further one that outline, and a click on a part
// that part. Moving without a button records the handle under the pointer, MouseDown decides what
// a drag takes hold of, MouseMove previews it and MouseUp applies it. The handlers hand over
// through FHitAnchor, FPtIdx, FCtrlPtIdx, FNewX and the last position FMouseX, FMouseY, which the
// menu commands use as well. The rotation modes are shared by all shapes and are checked before
// ordinary selection.
constexpr uint32_t VK_SHIFT_KEY = 16;
constexpr uint32_t VK_CONTROL_KEY = 17;

// These three pointers own nothing and must be cleared through the Forget functions before their
// target goes; the two clipboard entries below own their copies.
TGPExtPolygons* GActiveShape = nullptr;
TGPExtPolygons* GRotatingShape = nullptr;
TGPExtPolygon* GRotatingOutline = nullptr;
std::unique_ptr<TGPExtPolygon> GClipboardOutline;
std::unique_ptr<TGPExtPolygons> GClipboardShape;

// Handles on opposite sides share a cursor: 1 and 6 lie on one diagonal, 3 and 4 on the other, 2
// and 5 size vertically, 7 and 8 horizontally, and 0 moves. NoAnchor (255) falls through to the
// default cursor.
int32_t CursorOfAnchor(uint8_t Anchor)
{
    switch (Anchor) {
    case 0: return CR_EPMOVE;
    case 1:
    case 6: return CR_EPSIZENWSO;
    case 2:
    case 5: return CR_EPSIZEV;
    case 3:
    case 4: return CR_EPSIZENOSW;
    case 7:
    case 8: return CR_EPSIZEH;
    default: return 0;
    }
}

// The rectangle spanned by two points, with a non-negative size.
TGPRectF Spanned(float X1, float Y1, float X2, float Y2)
{
    return TGPRectF{std::min(X1, X2), std::min(Y1, Y2), std::abs(X2 - X1), std::abs(Y2 - Y1)};
}

} // namespace

// ---------------------------------------------------------------- engine-wide state

TGPExtPolygons* ActiveShape()
{
    return GActiveShape;
}

void SetActiveShape(TGPExtPolygons* Shape)
{
    GActiveShape = Shape;
}

TGPExtPolygons* RotatingShape()
{
    return GRotatingShape;
}

void SetRotatingShape(TGPExtPolygons* Shape)
{
    GRotatingShape = Shape;
}

TGPExtPolygon* RotatingOutline()
{
    return GRotatingOutline;
}

void SetRotatingOutline(TGPExtPolygon* Outline)
{
    GRotatingOutline = Outline;
}

const TGPExtPolygon* ClipboardOutline()
{
    return GClipboardOutline.get();
}

const TGPExtPolygons* ClipboardShape()
{
    return GClipboardShape.get();
}

void CopyOutlineToClipboard(const TGPExtPolygon& Source)
{
    // The copy gets no parent shape, so it does not depend on the source or its shape staying
    // alive.
    GClipboardOutline = std::make_unique<TGPExtPolygon>(nullptr, Source);
}

void CopyShapeToClipboard(const TGPExtPolygons& Source)
{
    GClipboardShape = std::make_unique<TGPExtPolygons>(Source);
}

void PasteClipboardOutline(TGPExtPolygons* Shape)
{
    if (GClipboardOutline && Shape)
        Shape->PasteOutline(*GClipboardOutline);
}

void FreeEditorClipboard()
{
    GClipboardOutline.reset();
    GClipboardShape.reset();
}

// Compares addresses without touching the shape, so it can be called while the shape is being
// destroyed. An outline in rotation mode is cleared separately by ForgetEditedOutline.
void ForgetEditedShape(const TGPExtPolygons* Shape)
{
    if (GActiveShape == Shape)
        GActiveShape = nullptr;
    if (GRotatingShape == Shape)
        GRotatingShape = nullptr;
}

void ForgetEditedOutline(const TGPExtPolygon* Outline)
{
    if (GRotatingOutline == Outline)
        GRotatingOutline = nullptr;
}

// ---------------------------------------------------------------- helpers of the shape

TGPRectF TGPExtPolygons::UnionBounds() const
{
    if (FPolygons.empty())
        return TGPRectF{};
    // Starts from the first outline and not from zero, which would pull the origin into the box.
    // Outlines (10, 10, 20, 20) and (40, 5, 10, 10) give edges 10, 5, 50, 30 and so the box (10,
    // 5, 40, 25).
    float l = FPolygons.front()->Bounds().X, t = FPolygons.front()->Bounds().Y;
    float r = l + FPolygons.front()->Bounds().Width, b = t + FPolygons.front()->Bounds().Height;
    for (const auto& p : FPolygons) {
        const TGPRectF& pb = p->Bounds();
        l = std::min(l, pb.X);
        t = std::min(t, pb.Y);
        r = std::max(r, pb.X + pb.Width);
        b = std::max(b, pb.Y + pb.Height);
    }
    return TGPRectF{l, t, r - l, b - t};
}

void TGPExtPolygons::RepaintWork() const
{
    if (FEditBox)
        FEditBox->RepaintWork();
}

void TGPExtPolygons::SetCursor(int32_t Id) const
{
    if (FEditBox)
        FEditBox->SetEditCursor(Id);
}

void TGPExtPolygons::PasteOutline(const TGPExtPolygon& Source)
{
    MarkUserForm();
    // A second copy is made with this shape as parent; the clipboard keeps its own, so the same
    // outline can be pasted repeatedly.
    FPolygons.push_back(std::make_unique<TGPExtPolygon>(this, Source));
    TGPExtPolygon* pasted = FPolygons.back().get();
    pasted->MoveTo(float(FMouseX), float(FMouseY));
    if (FCurrent)
        FCurrent->SetSelMode(esmSelNone);
    SelectPolygon(pasted);
    pasted->SetSelMode(FSelMode);
    pasted->RebuildPathScaled(FScale);
}

// ---------------------------------------------------------------- selection

bool TGPExtPolygons::HitPolygon(float X, float Y)
{
    // Tests the line of each path with the hit pen, not its filled area, and the first outline in
    // list order wins. This is more than a test: the hit outline becomes selected, and a miss
    // clears the selection.
    for (const auto& p : FPolygons) {
        const TGPGraphicsPath* path = p->Path();
        if (path && path->IsOutlineVisible(X, Y, HitPen())) {
            SelectOutline(p.get());
            return true;
        }
    }
    SelectOutline(nullptr);
    return false;
}

void TGPExtPolygons::SelectOutline(TGPExtPolygon* Outline)
{
    // The old outline has to leave its selection mode while FCurrent still points at it.
    if (FCurrent)
        FCurrent->SetSelMode(esmSelNone);
    SelectPolygon(Outline);
    if (!Outline) {
        FSelMode = esmSelNone;
        return;
    }
    // Each hit moves the mode on: none becomes all, all becomes one, and edit falls back to one.
    // In mode one it stays, so a click on another outline just changes which is selected.
    switch (FSelMode) {
    case esmSelNone: FSelMode = esmSelAll; break;
    case esmSelAll:
    case esmSelEdit: FSelMode = esmSelOne; break;
    default: break;
    }
    Outline->SetSelMode(FSelMode);
    // The handles belong to what the mode moves: the union box of all outlines, or the box of the
    // selected outline.
    if (FSelMode == esmSelAll)
        PlaceShapeAnchors(FScale);
    else
        Outline->PlaceAnchors(FScale);
}

void TGPExtPolygons::SetSelection(TGPExtSelMode Mode, int32_t PartIdx)
{
    // Choosing the part that is already being edited works as a toggle. With part 2 in edit,
    // choosing 2 again returns to the whole shape with part -1, while choosing 3 stays in edit
    // mode with part 3.
    if (FSelMode == esmSelEdit && Mode == esmSelEdit && PartIdx == FPartIdx) {
        FSelMode = esmSelAll;
        FPartIdx = -1;
        PlaceShapeAnchors(FScale);
    } else {
        FSelMode = Mode;
        FPartIdx = PartIdx;
    }
    if (FCurrent)
        FCurrent->SetSelMode(FSelMode);
}

void TGPExtPolygons::PlaceShapeAnchors(float Scale)
{
    PlaceAnchorSquares(UnionBounds(), Scale, FAnchors);
}

// ---------------------------------------------------------------- cursors

void TGPExtPolygons::UpdateHoverCursor(TGPEditCanvas* EditBox, int32_t X, int32_t Y, TShiftState Shift)
{
    FEditBox = EditBox;
    // MouseDown and MouseMove read this result instead of testing the handles again, so it must be
    // current when the button goes down. In edit mode it stays NoAnchor, which leaves the press to
    // vertices, control points and parts.
    FHitAnchor = NoAnchor;
    switch (FSelMode) {
    case esmSelAll:
        for (size_t i = 0; i < FAnchors.size(); ++i) {
            // Handles without a width are passed over. Of overlapping handles the lowest index
            // wins, so the move handle 0 comes before the sizing handles.
            if (FAnchors[i].Width > 0 && PtInRectFXY(FAnchors[i], float(X), float(Y))) {
                FHitAnchor = uint8_t(i);
                break;
            }
        }
        break;
    case esmSelOne:
        if (FCurrent)
            FHitAnchor = FCurrent->HitAnchor(float(X), float(Y));
        break;
    case esmSelEdit:
        if (UpdateEditCursor(X, Y, Shift.testFlag(ssShift), Shift.testFlag(ssCtrl)))
            return;
        break;
    default: break;
    }
    SetCursor(CursorOfAnchor(FHitAnchor));
}

bool TGPExtPolygons::UpdateEditCursor(int32_t X, int32_t Y, bool ShiftDown, bool CtrlDown)
{
    if (!FCurrent)
        return false;
    const float x = float(X), y = float(Y);
    int32_t cursor = 0;
    // The ends of a part are excluded from splitting, since a cut there would leave nothing on one
    // side.
    const bool onEnds = FCurrent->HitStartOrEnd(x, y, FPartIdx);
    // The order of these tests is the precedence the user sees: a vertex first, then the control
    // points of the selected part, which can be grabbed even where the pointer is off the part
    // itself, and the modifier keys last. On a curve Shift is tested before Ctrl.
    if (FCurrent->HitPointIndex(x, y) >= 0) {
        cursor = CR_EPMOVEPOINT;
    } else if (FCurrent->HitPartIndex(x, y) != FPartIdx || FPartIdx < 0) {
        if (FCurrent->HitCtrlPtIndex(x, y, FPartIdx) >= 0)
            cursor = CR_EPMOVEPOINT;
    } else if (FCurrent->PartTypeIs(FPartIdx, pptLine)) {
        if (ShiftDown && !onEnds)
            cursor = CR_EPADDPART;
    } else if (FCurrent->PartTypeIs(FPartIdx, pptCurve)) {
        if (ShiftDown && !onEnds)
            cursor = CR_EPADDPART;
        else if (FCurrent->HitCtrlPtIndex(x, y, FPartIdx) >= 0)
            cursor = CtrlDown ? CR_EPDELPOINT : CR_EPMOVEPOINT;
        else if (CtrlDown)
            cursor = CR_EPNEWPOINT;
    }
    // False leaves the cursor as it was, so both callers then set one themselves.
    if (cursor == 0)
        return false;
    SetCursor(cursor);
    return true;
}

void TGPExtPolygons::KeybordEvent(uint32_t Key, bool KeyUp)
{
    if (Key != VK_SHIFT_KEY && Key != VK_CONTROL_KEY)
        return;
    // The event alone decides the state: pressing Shift counts as Shift without Ctrl, and
    // releasing either key counts as no modifier. The position is the last one MouseMove recorded,
    // as a key event brings none.
    const bool shiftDown = !KeyUp && Key == VK_SHIFT_KEY;
    const bool ctrlDown = !KeyUp && Key == VK_CONTROL_KEY;
    if (!UpdateEditCursor(FMouseX, FMouseY, shiftDown, ctrlDown))
        SetCursor(0);
}

// ---------------------------------------------------------------- whole-shape move, size and rotation

void TGPExtPolygons::StartMoveOrSize(uint8_t Anchor, float X, float Y)
{
    FClickX = X;
    FClickY = Y;
    // The correction is taken from the union box at the moment of the press and reused by
    // MoveOrSize and EndMoveOrSize, so this call has to come before either of them.
    AnchorCorrection(Anchor, X, Y, UnionBounds(), FCorrX, FCorrY);
    for (const auto& p : FPolygons)
        p->StartMoveOrSize(Anchor, X, Y);
}

void TGPExtPolygons::MoveOrSize(uint8_t Anchor, float X, float Y)
{
    // The outlines are sized together: each previews the move and scale that the union's handle gives.
    float moveX, moveY, scaleX, scaleY;
    const TGPRectF u = UnionBounds();
    AnchorSizing(Anchor, X, Y, u, FClickX, FClickY, FCorrX, FCorrY, moveX, moveY, scaleX, scaleY);
    for (const auto& p : FPolygons)
        p->PreviewMoveAndSize(u.X, u.Y, moveX, moveY, scaleX, scaleY);
}

void TGPExtPolygons::EndMoveOrSize(uint8_t Anchor, float X, float Y)
{
    float moveX, moveY, scaleX, scaleY;
    // The box is taken once before the loop. Applying the change to the first outline alters the
    // union, and a box read again for the second would give it a different origin.
    const TGPRectF u = UnionBounds();
    AnchorSizing(Anchor, X, Y, u, FClickX, FClickY, FCorrX, FCorrY, moveX, moveY, scaleX, scaleY);
    for (const auto& p : FPolygons)
        p->ApplyMoveAndSize(u.X, u.Y, moveX, moveY, scaleX, scaleY);
    MarkUserForm();
    // The outlines have just changed, so the handles are placed again around the new union box.
    PlaceShapeAnchors(FScale);
}

void TGPExtPolygons::DrehenAll()
{
    // Setting the shape and clearing the outline keeps the two rotation modes from being active
    // together.
    SetRotatingShape(this);
    SetRotatingOutline(nullptr);
}

void TGPExtPolygons::RotateMove(float MouseX, float MouseY)
{
    const TGPRectF u = UnionBounds();
    const TGPPointF c{u.X + u.Width / 2, u.Y + u.Height / 2};
    // The factor is 180 / π and turns radians into degrees.
    const float angle = float(PointAngle(c, TGPPointF{MouseX, MouseY}) * 57.29577951308232);
    // The first call of a drag fixes the zero direction, later ones measure from it: a press at 30
    // degrees gives 0, and moving on to 75 gives 45.
    if (!FRotated) {
        FRotated = true;
        FRotStart = angle;
    }
    FRotAngle = angle - FRotStart;
    RepaintWork();
}

void TGPExtPolygons::RotateEnd()
{
    SetRotatingShape(nullptr);
    // A press and release without a turn leaves the geometry alone. The mode itself ends either
    // way, so each rotation needs a new FreeRotate.
    if (FRotated && FRotAngle != 0) {
        Rotate(FRotAngle);
        PlaceShapeAnchors(FScale);
    }
    FRotated = false;
    FRotAngle = 0;
    SetCursor(0);
    RepaintWork();
}

// ---------------------------------------------------------------- mouse

void TGPExtPolygons::MouseDown(TGPEditCanvas* EditBox, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    FEditBox = EditBox;
    if (FEditBox)
        FEditBox->SetEditPopup(TEditorPopup::None, this);
    const float x = float(X), y = float(Y);

    TGPExtPolygon* rotating = RotatingOutline();
    // An outline in rotation mode gets the press first. A left press inside its box starts the
    // turn; any other press ends the mode and then continues below as an ordinary one.
    if (rotating && RotatingShape() != this) {
        if (Button == mbLeft && PtInRectFXY(rotating->Bounds(), x, y)) {
            rotating->RotateStart(x, y);
            SetCursor(CR_EPROTATE2);
            return;
        }
        SetRotatingOutline(nullptr);
    }
    if (RotatingShape() == this && Button == mbLeft) {
        // Clearing the flag makes RotateMove take this press as the zero direction.
        FRotated = false;
        FRotAngle = 0;
        RotateMove(x, y);
        return;
    }

    if (FSelMode == esmSelNone) {
        FPartIdx = -1;
        HitPolygon(x, y);
        RepaintWork();
        return;
    }

    // A left press with Shift or Ctrl does nothing yet: splitting and changing curve points happen
    // in MouseUp. A right press picks the menu and stores the position its commands will work at.
    if (Button == mbRight || Shift.testFlag(ssShift) || Shift.testFlag(ssCtrl)) {
        if (Button != mbRight)
            return;
        if (FSelMode == esmSelEdit) {
            // The menu acts on the part under the pointer, so that part becomes the selected one.
            // A right click beside all parts deselects and shows no menu.
            FPartIdx = FCurrent ? FCurrent->HitPartIndex(x, y) : -1;
            if (FPartIdx >= 0) {
                FMouseX = X;
                FMouseY = Y;
                if (FEditBox)
                    FEditBox->SetEditPopup(TEditorPopup::Part, this);
            }
        } else if (FSelMode == esmSelAll || FSelMode == esmSelOne) {
            FMouseX = X;
            FMouseY = Y;
            if (FEditBox)
                FEditBox->SetEditPopup(TEditorPopup::Shape, this);
        }
        return;
    }

    FMouseX = X;
    FMouseY = Y;
    if (FSelMode == esmSelAll) {
        if (FHitAnchor == NoAnchor)
            HitPolygon(x, y);
        else
            StartMoveOrSize(FHitAnchor, x, y);
    } else if (FCurrent) {
        if (FHitAnchor != NoAnchor) {
            FCurrent->StartMoveOrSize(FHitAnchor, x, y);
        } else {
            // What the press takes hold of is tried from small to large: a vertex, a control point
            // of the selected part, a part, and at last the outlines of the shape. FPtIdx or
            // FCtrlPtIdx staying at 0 or above marks a running drag until MouseUp.
            FPtIdx = FCurrent->HitPointIndex(x, y);
            if (FPtIdx < 0) {
                if (FPartIdx >= 0) {
                    FCtrlPtIdx = FCurrent->HitCtrlPtIndex(x, y, FPartIdx);
                    if (FCtrlPtIdx >= 0)
                        return;
                }
                const int32_t part = FCurrent->HitPartIndex(x, y);
                if (part < 0) {
                    HitPolygon(x, y);
                    FPartIdx = -1;
                } else {
                    SetSelection(esmSelEdit, part);
                }
            }
        }
    } else {
        HitPolygon(x, y);
    }
    RepaintWork();
}

void TGPExtPolygons::MouseMove(TGPEditCanvas* EditBox, TShiftState Shift, int32_t X, int32_t Y)
{
    FEditBox = EditBox;
    SetActiveShape(this);
    const float x = float(X), y = float(Y);
    const bool leftDown = Shift.testFlag(ssLeft);

    TGPExtPolygon* rotating = RotatingOutline();
    if (rotating && RotatingShape() != this) {
        // A running turn follows the mouse even outside the box; without one, the box just decides
        // whether the rotation cursor is shown.
        if (leftDown && rotating->Rotated()) {
            rotating->RotateMove(x, y);
            return;
        }
        if (PtInRectFXY(rotating->Bounds(), x, y)) {
            SetCursor(CR_EPROTATE1);
            return;
        }
    }
    if (RotatingShape() == this && leftDown) {
        RotateMove(x, y);
        return;
    }

    // While a vertex or control point is dragged, handles and hover are skipped and just the
    // position is recorded; PaintWork draws the moved point from it.
    if (FPtIdx < 0 && FCtrlPtIdx < 0) {
        if (!leftDown || Shift.testFlag(ssShift)) {
            FMouseX = X;
            FMouseY = Y;
            UpdateHoverCursor(EditBox, X, Y, Shift);
            return;
        }
        if (FHitAnchor != NoAnchor) {
            if (FSelMode == esmSelAll)
                MoveOrSize(FHitAnchor, x, y);
            else if (FCurrent)
                FCurrent->MoveOrSize(FHitAnchor, x, y);
            RepaintWork();
            return;
        }
        if (FNewObject && FNewX < 0) {
            // The corner is the position recorded before this move, so the distance covered by the
            // first move is part of the rectangle. A negative FNewX means that no rectangle is
            // being drawn.
            FNewX = FMouseX;
            FNewY = FMouseY;
        }
    }
    FMouseX = X;
    FMouseY = Y;
    RepaintWork();
}

void TGPExtPolygons::MouseUp(TGPEditCanvas* EditBox, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button != mbLeft)
        return;
    FEditBox = EditBox;
    const float x = float(X), y = float(Y);
    if (RotatingShape() == this) {
        RotateEnd();
        return;
    }
    if (TGPExtPolygon* rotating = RotatingOutline(); rotating && rotating->Rotated()) {
        rotating->RotateEnd(x, y);
        return;
    }

    if (FHitAnchor != NoAnchor) {
        if (FSelMode == esmSelAll)
            EndMoveOrSize(FHitAnchor, x, y);
        else if (FCurrent) {
            FCurrent->EndMoveOrSize(FHitAnchor, x, y);
            FCurrent->RebuildPathScaled(FScale);
            MarkUserForm();
        }
        FHitAnchor = NoAnchor;
        // The handles may have moved away from the pointer, so the hit is determined anew for the
        // cursor and the next press.
        UpdateHoverCursor(EditBox, X, Y, Shift);
        return;
    }
    if (FPtIdx >= 0 && FCurrent) {
        // The point is changed here, once per drag; until now it was just drawn at the mouse
        // position. Resetting the index ends the drag and lets MouseMove hover again.
        FCurrent->MovePointTo(FPtIdx, X, Y, FScale);
        FPtIdx = -1;
    } else if (FCtrlPtIdx >= 0 && FCurrent) {
        FCurrent->MoveCtrlPointTo(FPartIdx, FCtrlPtIdx, X, Y, FScale);
        FCtrlPtIdx = -1;
    } else if (FNewX >= 0) {
        Add(Spanned(float(FNewX), float(FNewY), float(FMouseX), float(FMouseY)));
        // Both the corner and the request are reset, otherwise the next drag would draw another
        // rectangle.
        FNewX = FNewY = -1;
        FNewObject = false;
        if (FCurrent) {
            FCurrent->SetSelMode(FSelMode);
            FCurrent->RebuildPathScaled(FScale);
        }
    } else if (Shift.testFlag(ssShift)) {
        // The release has to be on the selected part. Its position is stored first because
        // SplitCurrentPart cuts at FMouseX, FMouseY.
        if (FCurrent && FPartIdx >= 0 && FCurrent->HitPartIndex(x, y) == FPartIdx) {
            FMouseX = X;
            FMouseY = Y;
            SplitCurrentPart();
        }
    } else if (Shift.testFlag(ssCtrl)) {
        FMouseX = X;
        FMouseY = Y;
        // Ctrl on a control point removes it, elsewhere it adds one, matching the cursors
        // UpdateEditCursor shows.
        if (FCurrent && FCurrent->HitCtrlPtIndex(x, y, FPartIdx) >= 0)
            DelCurveCtrlPoint();
        else
            AddCurveCtrlPoint();
    }
    RepaintWork();
}

// ---------------------------------------------------------------- the work layer

void TGPExtPolygons::PaintWork(TGPGraphics* Graphics, float Scale)
{
    if (FSelMode == esmSelNone) {
        // Without a selection the work layer shows nothing but the rectangle being drawn.
        if (FNewX >= 0) {
            SetSharedPen(0xFFFFFFFF, 1, DashStyleSolid);
            Graphics->DrawRectangle(SharedPen(), Spanned(float(FNewX), float(FNewY), float(FMouseX), float(FMouseY)));
        }
        return;
    }
    if ((FSelMode == esmSelOne || FSelMode == esmSelEdit) && FCurrent) {
        if (RotatingOutline() && RotatingShape() != this) {
            RotatingOutline()->DrawRotated(Graphics);
        } else if (FHitAnchor == NoAnchor) {
            // The outline itself is not changed during a drag: its stored points are drawn first,
            // then the grabbed one at the mouse position.
            FCurrent->DrawPoints(Graphics, FPartIdx, Scale);
            if (FPtIdx >= 0)
                FCurrent->DrawMovedPoint(Graphics, FPtIdx, FMouseX, FMouseY, Scale);
            else if (FCtrlPtIdx >= 0)
                FCurrent->DrawMovedCtrlPoint(Graphics, FPartIdx, FCtrlPtIdx, FMouseX, FMouseY, Scale);
        } else {
            FCurrent->DrawMoveOrSize(Graphics, Scale);
        }
        return;
    }
    if (RotatingShape() == this) {
        if (FRotated) {
            SetSharedPen(0xFFFFFFFF, 1, DashStyleDash);
            for (const auto& p : FPolygons) {
                const TGPRectF b = p->Bounds();
                const GraphicsState state = Graphics->Save();
                // Moving to the centre, turning and moving back rotates the outline about the
                // middle of its own box. Save and Restore keep this turn from adding to that of
                // the next outline.
                Graphics->TranslateTransform(b.X + b.Width / 2, b.Y + b.Height / 2);
                Graphics->RotateTransform(FRotAngle);
                Graphics->TranslateTransform(-(b.X + b.Width / 2), -(b.Y + b.Height / 2));
                if (p->Path())
                    Graphics->DrawPath(SharedPen(), p->Path());
                Graphics->Restore(state);
            }
        }
    } else if (FHitAnchor == NoAnchor) {
        // Handles 1 to 8 are filled squares; handle 0, which moves the shape, is drawn as a cross
        // from the two diagonals of its square.
        for (size_t i = 1; i < 9; ++i)
            Graphics->FillRectangle(SharedWhiteBrush(), FAnchors[i]);
        // The width shrinks as the scale grows: 2 at scale 1, 0.5 at scale 4.
        SetSharedPen(0xFFFFFFFF, 2 / FScale, DashStyleSolid);
        const TGPRectF& c = FAnchors[0];
        Graphics->DrawLine(SharedPen(), TGPPointF{c.X, c.Y}, TGPPointF{c.X + c.Width, c.Y + c.Height});
        Graphics->DrawLine(SharedPen(), TGPPointF{c.X + c.Width, c.Y}, TGPPointF{c.X, c.Y + c.Height});
    } else {
        for (const auto& p : FPolygons)
            p->DrawMoveOrSize(Graphics, Scale);
    }
}

// ---------------------------------------------------------------- commands

bool TGPExtPolygons::CurrentPartTypeIs(TGPPolyPartType PartType) const
{
    return FCurrent && FCurrent->PartTypeIs(FPartIdx, PartType);
}

bool TGPExtPolygons::CurrentPartTypeIs(TGPPolyPartTypes PartTypes) const
{
    return FCurrent && FCurrent->PartTypeIs(FPartIdx, PartTypes);
}

// Decides the entries from the part and position that the right press in MouseDown stored.
std::array<bool, 10> TGPExtPolygons::PartMenuPopup()
{
    std::array<bool, 10> shown{};
    const float x = float(FMouseX), y = float(FMouseY);
    const bool curve = CurrentPartTypeIs(pptCurve);
    const bool onEnds = FCurrent && FCurrent->HitStartOrEnd(x, y, FPartIdx);
    const bool onInner = FCurrent && FCurrent->HitCtrlPtIndex(x, y, FPartIdx) >= 0;
    // Entries 0 and 1 exclude each other: on a curve, 1 shows over a control point, 0 elsewhere
    // along it, and neither at its ends.
    shown[0] = curve && !onEnds && !onInner;
    shown[1] = curve && !onEnds && onInner;
    shown[2] = true;
    // Entries 3 to 6 each stand for one part type and are hidden when the part already has it.
    shown[3] = FCurrent && FPartIdx >= 0 && !CurrentPartTypeIs(pptLine);
    shown[4] = FCurrent && FPartIdx >= 0 && !CurrentPartTypeIs(pptBezier3);
    shown[5] = FCurrent && FPartIdx >= 0 && !CurrentPartTypeIs(pptBezier4);
    shown[6] = FCurrent && FPartIdx >= 0 && !curve;
    shown[7] = true;
    shown[8] = CurrentPartTypeIs(TGPPolyPartTypes(PartTypeBit(pptLine) | PartTypeBit(pptCurve)));
    // The same limit as in DeleteCurrentPart, so the entry appears where the command can act.
    shown[9] = FCurrent && FCurrent->PartCount() > 3;
    return shown;
}

void TGPExtPolygons::AddCurveCtrlPoint()
{
    if (!FCurrent)
        return;
    const int32_t segment = FCurrent->HitCurvePartIndex(float(FMouseX), float(FMouseY), FPartIdx);
    if (segment < 0)
        return;
    // A point between control points k and k + 1 goes in at index k + 1, so a hit on segment 0
    // inserts at 1 and the start point keeps its place.
    FCurrent->AddCurvePoint(float(FMouseX), float(FMouseY), FPartIdx, segment + 1);
    if (FClipBkGrd && FEditBox)
        FEditBox->RepaintBkGrd();
    RepaintWork();
    MarkUserForm();
}

void TGPExtPolygons::DelCurveCtrlPoint()
{
    if (FCurrent)
        FCurrent->DelCurvePoint(float(FMouseX), float(FMouseY), FPartIdx);
}

void TGPExtPolygons::ChangeCurrentPartTo(TGPPolyPartType PartType)
{
    if (FCurrent)
        FCurrent->ChangePartTo(FPartIdx, PartType, FScale);
}

void TGPExtPolygons::SplitCurrentPart()
{
    if (FCurrent)
        FCurrent->SplitPart(FPartIdx, float(FMouseX), float(FMouseY));
}

void TGPExtPolygons::DeleteCurrentPart()
{
    // An outline keeps at least three parts: with four one can go, with three the call does
    // nothing.
    if (!FCurrent || FCurrent->PartCount() <= 3)
        return;
    FCurrent->DeletePart(FPartIdx);
    // The old index would now name the following part or lie past the end.
    FPartIdx = -1;
}

// The mode picks the target, the selected outline or the whole shape; while a part is edited
// nothing happens. MirrorVert, RotateSelection and FreeRotate choose in the same way.
void TGPExtPolygons::MirrorHorz()
{
    if (FSelMode == esmSelOne && FCurrent)
        FCurrent->SpiegelnHorz();
    else if (FSelMode == esmSelAll)
        SpiegelnHorz();
}

void TGPExtPolygons::MirrorVert()
{
    if (FSelMode == esmSelOne && FCurrent)
        FCurrent->SpiegelnVert();
    else if (FSelMode == esmSelAll)
        SpiegelnVert();
}

void TGPExtPolygons::RotateSelection(float Angle)
{
    if (FSelMode == esmSelOne && FCurrent)
        FCurrent->Rotate(Angle);
    else if (FSelMode == esmSelAll)
        Rotate(Angle);
}

// Switches the rotation mode on without turning anything; the angle comes from the next drag with
// the left button.
void TGPExtPolygons::FreeRotate()
{
    if (FSelMode == esmSelOne && FCurrent)
        FCurrent->Drehen();
    else if (FSelMode == esmSelAll)
        DrehenAll();
}

void TGPExtPolygons::EditCopy()
{
    if (FSelMode == esmSelAll)
        CopyShapeToClipboard(*this);
    else if (FSelMode == esmSelOne && FCurrent)
        CopyOutlineToClipboard(*FCurrent);
}

void TGPExtPolygons::EditCut()
{
    // Repeats the conditions of EditDelete before copying, so a cut that cannot delete leaves the
    // clipboard as it was.
    if (FSelMode != esmSelOne || !FCurrent || FPolygons.size() < 2)
        return;
    CopyOutlineToClipboard(*FCurrent);
    EditDelete();
}

void TGPExtPolygons::EditPaste()
{
    if (FSelMode == esmSelOne)
        PasteClipboardOutline(this);
}

void TGPExtPolygons::EditDelete()
{
    // The shape keeps at least one outline.
    if (FSelMode != esmSelOne || !FCurrent || FPolygons.size() < 2)
        return;
    // The search compares with FCurrent and so has to come before the selection is cleared.
    const auto it = std::find_if(FPolygons.begin(), FPolygons.end(), [&](const auto& p) { return p.get() == FCurrent; });
    if (it == FPolygons.end())
        return;
    // Erasing destroys the outline, so the selection must let go of it first; otherwise FCurrent
    // would point at freed memory.
    SelectPolygon(nullptr);
    FPolygons.erase(it);
    MarkUserForm();
    FSelMode = esmSelNone;
    FPartIdx = -1;
}

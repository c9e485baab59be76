/*
 * Turns mouse presses, moves and releases on the layout preview into selecting, moving, sizing,
 * turning and drawing fields. A press resets the drag state and finds out what was hit, a move
 * then goes to the selection band, to the drag or to the hover, and the release finishes the
 * action or treats it as a click. The hit area and the cursor number left by the last hover decide
 * what the next press and drag do, so the hover has to run before them. AktFeld, AktBereich and
 * NeuesFeld are shared with the rest of the program and may change through the hooks called here.
 * While text is being edited the mouse belongs to the text hooks instead.
 */
#include "workspace/edit/LayoutMouse.h"

#include "document/fields/Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/LayoutBasis.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/Zentral.h"
#include "workspace/Hilfslinien.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/TGA_PaintingStuff.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

// Cursors under which a press looks for a field. Under other cursors, such as the sizing arrows,
// the press belongs to a handle of the current field and no hit test is made.
bool IsPlainCursor(int32_t Cursor) { return Cursor == crDefault || Cursor == crSizeAll || Cursor == crHandPoint; }

// Pairs a field type with the number of the cursor shown while such a field is to be created.
struct TCreation {
    TFeldType Type;
    int32_t Cursor;
};
constexpr TCreation Creations[] = {
    {ftText, 301},       {ftSammel, 302},     {ftBild, 303},       {ftFlaeche, 304},    {ftForm, 305},
    {ftLinie, 306},      {ftGrafik, 307},     {ftObjekt, 308},     {ftDynRahmen, 309},  {ftTabelle, 312},
    {ftStrichCode, 313}, {ftMengenText, 316}, {ftShape, 317},      {ftGrafikText, 318}, {ftCLP_GHS, 319},
    {ft2DBarcode, 320},  {ftVarText, 321},    {ftNWKTabelle, 322}, {ftNWKTonnen, 323},  {ftPassepartout, 324},
};

} // namespace

// Types without an entry in the table get the default cursor, so a new creatable type needs its
// own row there to show a cursor of its own.
int32_t CreationCursorOf(TFeldType Type)
{
    for (const TCreation& c : Creations)
        if (c.Type == Type)
            return c.Cursor;
    return crDefault;
}

// Standard numbers map straight to Qt shapes. Other numbers are looked up among the screen cursors
// first; if there is none, the two hands fall back to Qt's hands and the rest to a cross, so an
// unknown number still gives a usable cursor.
QCursor WorkCursor(int32_t Id)
{
    switch (Id) {
    case crDefault: return QCursor(Qt::ArrowCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crDrag: return QCursor(Qt::DragMoveCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    default: break;
    }
    if (HasScreenCursor(Id))
        return ScreenCursor(Id);
    if (Id == CR_HANDZU)
        return QCursor(Qt::ClosedHandCursor);
    if (Id == CR_HAND)
        return QCursor(Qt::OpenHandCursor);
    return QCursor(Qt::CrossCursor);
}

// The handlers use window, helper and painter without checking them, so all three must be given
// and must stay alive as long as mouse events arrive.
TLayoutMouse::TLayoutMouse(TLayoutWindow* Window, TTGAEditHelper* Helper, TTGAPainter* Painter)
    : FWindow(Window), FHelper(Helper), FPainter(Painter)
{}

void TLayoutMouse::SetWorkCursor(int32_t Id)
{
    // The number is kept beside the Qt cursor because later steps compare it: crDrag, crHandPoint
    // and CR_HAND each change how a press or hover is treated.
    FCursor = Id;
    FWindow->Preview()->setCursor(WorkCursor(Id));
}

bool TLayoutMouse::AktFeldInBereich() const
{
    // Without a current region a current field is enough; with one, the field's own region must
    // lie in it. Hover and Drag also rely on this as their null check for AktFeld.
    return AktFeld && (!AktBereich || (AktFeld->Bereich() && AktFeld->Bereich()->InBereich(AktBereich)));
}

void TLayoutMouse::CursorForHitArea()
{
    switch (FHitArea) {
    case haNoHit:
        // The drag cursor belongs to a field waiting to be created and must survive moving over
        // empty space.
        if (FCursor != crDrag)
            SetWorkCursor(crDefault);
        break;
    case haTLeft:
    case haBRight: SetWorkCursor(crSizeNWSE); break;
    case haTop:
    case haBottom: SetWorkCursor(crSizeNS); break;
    case haTRight:
    case haBLeft: SetWorkCursor(crSizeNESW); break;
    case haLeft:
    case haRight: SetWorkCursor(crSizeWE); break;
    case haCenter: SetWorkCursor(crSizeAll); break;
    case haRotate: SetWorkCursor(CR_ROTATE); break;
    default: break; // haFixed keeps the cursor
    }
}

void TLayoutMouse::UpdateHitCursor(bool LeftDown)
{
    // Handles of a turned field are taken with the hand: their sizing arrows would point wrongly.
    if (AktFeld && AktFeld->Rotate() != 0 && FHitArea != haNoHit && FHitArea != haCenter && FHitArea != haRotate &&
        FHitArea != haFixed) {
        // Closed hand while the left button is down, open hand otherwise. MouseDown recognises a
        // handle of a turned field by this cursor.
        SetWorkCursor(LeftDown ? CR_HANDZU : CR_HAND);
        return;
    }
    CursorForHitArea();
}

void TLayoutMouse::SelectHitField(TFeldBasis* Feld, int32_t X, int32_t Y)
{
    // Selecting comes first: the hit area is then worked out with the new field as the selection,
    // and the cursor follows from that area.
    FHelper->AddSelBuffer(Feld, true);
    AktFeld = Feld;
    FHitArea = FHelper->HitArea(X, Y);
    CursorForHitArea();
}

void TLayoutMouse::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Loading)
        return;
    // Noted before the exits below, as MouseUp clears it before its own. Drag requires this flag,
    // so a button that went down elsewhere does not start one.
    if (Button == mbLeft)
        FMouseDown = true;
    if (Hooks.TextEditing && Hooks.TextEditing()) {
        if (Hooks.TextEditDown)
            Hooks.TextEditDown(Button, Shift, X, Y);
        return;
    }
    FGroupSelect = false;
    FBandShown = false;
    FLastMouseX = X;
    FLastMouseY = Y;
    FHitFeld = nullptr;
    // Leaves after the band, the position and the hit field are reset, so nothing from an earlier
    // press is carried along.
    if (Komplett)
        return;
    const bool doppelt = Shift.testFlag(ssDouble);
    FPosOrSizeChanged = false;
    FRotateChanged = false;
    FDragStarted = false;
    // An axis lock lives for one drag only.
    FOnlyHMove = FOnlyVMove = false;
    TFuehrungslinien* linien = AktFLinien();
    if (NeuesFeld != ftKeins && !doppelt) {
        if (linien)
            linien->ClearAktLinie();
        const TFeldKlasse* klasse = FindFeldKlasse(NeuesFeld);
        if (klasse && klasse->Create) {
            FHelper->ClearSelBuffer();
            TFeldBasis* feld = klasse->Create(AktBereich, FWindow->Preview(), float(X), float(Y));
            FHelper->AddSelBuffer(feld, true);
            AktFeld = feld;
            // The new field is treated as if its bottom right corner had been gripped, so the drag
            // that follows pulls it open from the point of the press.
            FHitArea = haBRight;
            FPreviewUpdate = true;
            Call(Hooks.ShowFeldInfos);
        }
    } else {
        // The hover that precedes every real press decides the handle.
        Hover(Shift & ~TShiftState(ssLeft), X, Y);
        const bool ctrl = Shift.testFlag(ssCtrl);
        // A press on a guide line goes to the line: the selection is let go, no field is looked
        // for and no band starts.
        if (AktFeld && linien && linien->Sichtbar && linien->IsHitLinie(float(X), float(Y))) {
            FHelper->ClearSelBuffer();
            AktFeld = nullptr;
        } else {
            if (linien && linien->Sichtbar && linien->AktLinie())
                linien->ClearAktLinie();
            if (FCursor == CR_HAND)
                SetWorkCursor(CR_HANDZU);
            if (IsPlainCursor(FCursor)) {
                TLayer* layer = AktLayer();
                // The current field is asked before the layer, so it keeps the press even where
                // other fields overlap it. A middle press without Ctrl skips this and goes to the
                // layer.
                if (Button != mbMiddle && AktFeld && (!ctrl || doppelt || Button == mbRight) && AktFeldInBereich() &&
                    AktFeld->IsHit(float(X), float(Y), AktBereich)) {
                    FHitFeld = AktFeld;
                    FIsOldHit = true;
                } else if (AktFeld && ctrl && AktFeld->IsHit(float(X), float(Y), AktBereich)) {
                    FHitFeld = AktFeld;
                    FIsOldHit = true;
                } else if (layer) {
                    FHitFeld = layer->IsHit(float(X), float(Y), AktBereich, AktFeld);
                    // Remembers whether the field was selected before this press; MouseUp needs
                    // that to tell a first click from a second one.
                    FIsOldHit = FHitFeld && FHelper->IsInSelBuffer(FHitFeld);
                } else {
                    FHitFeld = nullptr;
                    FIsOldHit = false;
                }
                if (FHitFeld) {
                    FOnlyHMove = FOnlyVMove = false;
                    // The right button selects at the press, because MouseUp returns early for it.
                    // A left press leaves the selection for the release, when it is known whether
                    // it was a click or a drag.
                    if (Button == mbRight) {
                        if (FHitFeld != AktFeld && !FHelper->IsInSelBuffer(FHitFeld))
                            SelectHitField(FHitFeld, X, Y);
                        UpdateHitCursor(false);
                    }
                } else if (Button == mbLeft) {
                    // A left press on empty space drops the selection and, unless a guide line is
                    // there, opens the selection band at this point.
                    FHelper->ClearSelBuffer();
                    AktFeld = nullptr;
                    Call(Hooks.CheckItems);
                    FHitArea = haNoHit;
                    UpdateHitCursor(false);
                    if (!(linien && linien->Sichtbar && linien->IsHitLinie(float(X), float(Y)))) {
                        FGroupSelect = true;
                        FSelStartX = X;
                        FSelStartY = Y;
                    }
                }
            } else if (FHitArea == haRotate && !doppelt && AktFeld) {
                AktFeld->SetOldAngle(AktFeld->FldAngle());
                // Keeps the angle between the grip and the field's rotation so that the field does
                // not jump when turning starts. A line angle of 95 at rotation 5 gives 90; when
                // the mouse reaches 110, Drag sets 110 - 90 = 20.
                FKorrWinkel = LineAngle(AktFeld->Center(), TGPPointF{float(X), float(Y)}) - AktFeld->Rotate();
            }
        }
    }
    if (!doppelt && Hooks.ChoosePopup)
        Hooks.ChoosePopup(FHitFeld != nullptr);
    Call(Hooks.CheckItems);
    FWindow->LayoutUpdate();
    // After the repaint request, which takes every outline off.
    if (FGroupSelect)
        DrawBand(X, Y);
}

// Drawing the same rectangle again takes it off the screen. FBandAt holds the repaint count at the
// last drawing: if the count has moved on, the old band is already gone and drawing it again would
// leave it standing.
void TLayoutMouse::DrawBand(int32_t X, int32_t Y)
{
    TPreview* preview = FWindow->Preview();
    // A band still on the screen goes first; one a repaint took off meanwhile is not drawn again.
    if (FBandShown && preview->InvalidateCount() == FBandAt)
        FWindow->DrawSelectRect(FSelStartX, FSelStartY, FLastMouseX, FLastMouseY);
    FWindow->DrawSelectRect(FSelStartX, FSelStartY, X, Y);
    FBandShown = true;
    FBandAt = preview->InvalidateCount();
    FLastMouseX = X;
    FLastMouseY = Y;
}

// Takes the band off by the same rule as DrawBand. The start point and the last mouse position are
// kept, since MouseUp builds the selection rectangle from them afterwards.
void TLayoutMouse::EndBand()
{
    if (FBandShown && FWindow->Preview()->InvalidateCount() == FBandAt)
        FWindow->DrawSelectRect(FSelStartX, FSelStartY, FLastMouseX, FLastMouseY);
    FBandShown = false;
    FGroupSelect = false;
}

void TLayoutMouse::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (Loading)
        return;
    if (Hooks.TextEditing && Hooks.TextEditing()) {
        if (Hooks.TextEditMove)
            Hooks.TextEditMove(Shift, X, Y);
        return;
    }
    // While a band is open, moves do nothing but redraw it; neither position display nor hover
    // takes part.
    if (FGroupSelect) {
        DrawBand(X, Y);
        return;
    }
    if (Hooks.ShowPosition) {
        bool inside = false;
        if (AktBereich) {
            const TGPRectF r = AktBereich->PaintRect();
            inside = X >= r.X && X <= r.X + r.Width && Y >= r.Y && Y <= r.Y + r.Height;
        }
        // The position is shown as a tenth of the preview coordinates, so 125 is passed on as
        // 12.5. The borders of the region count as inside.
        Hooks.ShowPosition(X / 10.0, Y / 10.0, inside);
    }
    if (Komplett)
        return;
    if (Shift.testFlag(ssLeft) && FMouseDown && AktFeldInBereich())
        Drag(Shift, X, Y);
    else
        Hover(Shift, X, Y);
}

void TLayoutMouse::Hover(TShiftState Shift, int32_t X, int32_t Y)
{
    if (!AktFeldInBereich())
        return;
    // While a field waits to be created, handles are not looked up and FHitArea keeps its value;
    // only the cursor is adjusted.
    if (NeuesFeld != ftKeins) {
        if (FCursor == crHandPoint)
            SetWorkCursor(crDrag);
        return;
    }
    FHitArea = FHelper->HitArea(X, Y);
    AktFeld->MouseOverHitArea(FHitArea);
    // Once the pointing hand is shown it stays over the whole field and its handles, until the
    // mouse leaves the field.
    if (FCursor == crHandPoint) {
        if (FHitArea == haNoHit)
            UpdateHitCursor(false);
    } else if (FHitArea == haCenter && Shift.testFlag(ssCtrl)) {
        // Ctrl over the middle of a field announces the drag along one axis that Drag carries out
        // for the same combination.
        SetWorkCursor(crHandPoint);
    } else {
        UpdateHitCursor(Shift.testFlag(ssLeft));
    }
}

void TLayoutMouse::Drag(TShiftState Shift, int32_t X, int32_t Y)
{
    const bool shift = Shift.testFlag(ssShift);
    if (FHitArea == haCenter && Shift.testFlag(ssCtrl)) {
        // The axis is the one the mouse first went more than a millimetre along.
        if (!FOnlyHMove && !FOnlyVMove) {
            // Horizontal is tested first and wins when both distances pass the threshold. Below it
            // the last position is not updated, so small moves add up until one axis is chosen.
            if (std::abs(X - FLastMouseX) > AxisThreshold)
                FOnlyHMove = true;
            else if (std::abs(Y - FLastMouseY) > AxisThreshold)
                FOnlyVMove = true;
            else
                return;
        }
        const int32_t dx = FOnlyHMove ? X - FLastMouseX : 0;
        const int32_t dy = FOnlyVMove ? Y - FLastMouseY : 0;
        FHelper->ChangePos(float(dx), float(dy), shift, true, false);
        if (dx != 0 || dy != 0)
            FPosOrSizeChanged = true;
        FLastMouseX = X;
        FLastMouseY = Y;
        FPreviewUpdate = true;
        FWindow->LayoutUpdate();
        return;
    }
    int32_t dx = X - FLastMouseX;
    int32_t dy = Y - FLastMouseY;
    // Dead zone against a trembling hand: a click that slips a little stays a click. The last
    // position is left alone here, so slow movement adds up, and after the first real step the
    // threshold no longer applies.
    if (!FPosOrSizeChanged && !FRotateChanged && std::abs(dx) <= DragThreshold && std::abs(dy) <= DragThreshold)
        return;
    FLastMouseX = X;
    FLastMouseY = Y;
    if (FHitArea == haRotate) {
        // One undo step for the whole turn, recorded before the first change of angle.
        if (!FRotateChanged)
            AddUndo(usGeaendert, QStringLiteral("Drehung verändert"), {AktFeld});
        FRotateChanged = true;
        FHelper->ChangeAngle(LineAngle(AktFeld->Center(), TGPPointF{float(X), float(Y)}) - FKorrWinkel);
    } else {
        AktFeld->MouseOverHitArea(haNoHit);
        // The first real step of a drag prepares it once: clearing the undo flag lets this drag
        // record its own step, and the painter and all selected fields are told of the start
        // before anything moves.
        if (!FPosOrSizeChanged) {
            if (AktFeld->IstNeu()) {
                SizeUndoRecorded = true; // a field being drawn records its creation, not its size
            } else if (FHitArea == haCenter) {
                PosUndoRecorded = false;
                if (TFuehrungslinien* linien = AktFLinien())
                    linien->StartObjMoving();
                FPainter->StartMoving(true);
                for (TFeldBasis* feld : FHelper->SelBuffer())
                    feld->StartMoving();
                FDragStarted = true;
            } else if (FHitArea != haNoHit) {
                SizeUndoRecorded = false;
                FPainter->StartSizing(true);
                for (TFeldBasis* feld : FHelper->SelBuffer())
                    feld->StartSizing(FHitArea);
                FDragStarted = true;
            }
            FPosOrSizeChanged = true;
        }
        // A field with equal sides follows one axis for the whole drag, the one that leads in its
        // first step; equal distances choose the vertical one.
        if (AktFeld->Gleichseitig() && !FOnlyHMove && !FOnlyVMove) {
            if (std::abs(dx) > std::abs(dy))
                FOnlyHMove = true;
            else
                FOnlyVMove = true;
        }
        // The release makes no new hit test after a change, so the field it is to work on is set
        // here.
        if (FHitArea != haNoHit)
            FHitFeld = AktFeld;
        // Corners keep the sides equal under an axis lock: the locked delta serves both axes.
        auto diagonal = [&](int32_t Sign) {
            // The sign keeps both sides growing together. At the top right, where it is -1, a
            // locked dx of 10 gives dy = -10, up and outwards; at the bottom right, where it is 1,
            // it gives dy = 10.
            if (FOnlyHMove)
                dy = Sign * dx;
            else if (FOnlyVMove)
                dx = Sign * dy;
        };
        TSizeTypeSet sides;
        switch (FHitArea) {
        case haTLeft:
            sides = TSizeTypeSet(stLeft) | stTop;
            diagonal(1);
            break;
        case haTop: sides = TSizeTypeSet(stTop); break;
        case haTRight:
            sides = TSizeTypeSet(stTop) | stRight;
            diagonal(-1);
            break;
        case haLeft: sides = TSizeTypeSet(stLeft); break;
        case haRight: sides = TSizeTypeSet(stRight); break;
        case haBLeft:
            sides = TSizeTypeSet(stLeft) | stBottom;
            diagonal(-1);
            break;
        case haBottom: sides = TSizeTypeSet(stBottom); break;
        case haBRight:
            sides = TSizeTypeSet(stRight) | stBottom;
            diagonal(1);
            break;
        default: break;
        }
        // Without a hit area sides stays empty, and neither call is made.
        if (FHitArea == haCenter)
            FHelper->ChangePos(float(dx), float(dy), shift, true, false);
        else if (sides)
            FHelper->ChangeSize(float(dx), float(dy), sides, shift, true, false);
    }
    FPreviewUpdate = true;
    Call(Hooks.ShowFeldInfos);
    FWindow->LayoutUpdate();
}

void TLayoutMouse::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Loading)
        return;
    if (Button == mbLeft)
        FMouseDown = false;
    if (Hooks.TextEditing && Hooks.TextEditing()) {
        FWindow->LayoutUpdate();
        return;
    }
    // A right press has already made its selection, and the release of a double click must not
    // count as a further click that switches the marks.
    if (Komplett || Button == mbRight || Shift.testFlag(ssDouble)) {
        // A band that this release does not finish is taken off all the same.
        if (FGroupSelect && Button == mbLeft) {
            EndBand();
            FWindow->LayoutUpdate();
        }
        return;
    }
    // Taken before the flags are cleared further down; it separates a drag from a click for the
    // rest of the method.
    const bool changed = FPosOrSizeChanged || FRotateChanged;
    if (NeuesFeld == ftKeins) {
        TFuehrungslinien* linien = AktFLinien();
        // Must come before EndMoving below, because it asks the painter whether a move is still
        // going on.
        if (FPainter->Moving() && linien && linien->Sichtbar && linien->Einfangen)
            linien->EndObjMoving();
        if (FDragStarted)
            FHelper->EndSizing();
        FPainter->EndMoving();
        FPainter->EndSizing();
        FHelper->UpdateStatus();
        // Only a click is tested again at the release point. With Ctrl the current field is
        // preferred to fields overlapping it; otherwise the layer decides.
        if (!changed) {
            if (AktFeld && Shift.testFlag(ssCtrl) && AktFeldInBereich() &&
                AktFeld->IsHit(float(X), float(Y), AktBereich)) {
                FHitFeld = AktFeld;
                FIsOldHit = true;
            } else if (TLayer* layer = AktLayer()) {
                FHitFeld = layer->IsHit(float(X), float(Y), AktBereich, AktFeld);
                FIsOldHit = FHitFeld && FHelper->IsInSelBuffer(FHitFeld);
            } else {
                FHitFeld = nullptr;
            }
        }
        if (FHitFeld) {
            // A Shift click adds the field to the selection or takes it out. If there was no
            // current field, the clicked one starts a fresh selection and becomes current.
            if (!changed && Shift.testFlag(ssShift)) {
                if (FHelper->IsInSelBuffer(FHitFeld)) {
                    FHelper->DelSelBuffer(FHitFeld);
                } else {
                    const bool ersteAuswahl = AktFeld == nullptr;
                    FHelper->AddSelBuffer(FHitFeld, ersteAuswahl);
                    if (ersteAuswahl)
                        AktFeld = FHitFeld;
                }
                Call(Hooks.ShowFeldInfos);
                Call(Hooks.CheckItems);
                FWindow->LayoutUpdate();
                return;
            }
            if (!FIsOldHit) {
                // A field that was not selected before the press starts with its sizing marks.
                FHitFeld->SetShowRotMarks(false);
            } else if (!changed && FHitFeld->CanRotateType() && FHelper->SelCount() == 1 && !FHitFeld->Fixiert()) {
                // A second click on the selected field switches between sizing and rotation marks.
                FHitFeld->SetShowRotMarks(!FHitFeld->ShowRotMarks());
            }
            // A click on an unselected field replaces the selection. A click on another member of
            // the selection changes neither the selection nor the current field.
            if (FHitFeld != AktFeld && !FHelper->IsInSelBuffer(FHitFeld))
                SelectHitField(FHitFeld, X, Y);
            UpdateHitCursor(false);
        }
        if (FGroupSelect) {
            EndBand();
            // The band may be pulled in any direction, so the smaller coordinates form the corner.
            // From (300, 200) to (100, 500) the rectangle starts at (100, 200) and is 200 wide and
            // 300 high.
            const TGPRectF band{float(std::min(FSelStartX, FLastMouseX)), float(std::min(FSelStartY, FLastMouseY)),
                                float(std::abs(FLastMouseX - FSelStartX)), float(std::abs(FLastMouseY - FSelStartY))};
            if (TFelder* felder = EditFelder())
                for (int32_t i = 0; i < felder->Count(); ++i) {
                    TFeldBasis* feld = felder->GetItems(i);
                    // Fields without a layer or region are passed over, and with a current region
                    // the field must also lie inside it.
                    if (feld->Layer() && feld->Bereich() && (!AktBereich || feld->Bereich()->InBereich(AktBereich)) &&
                        feld->IsInRect(band))
                        FHelper->AddSelBuffer(feld, false);
                }
            // Restores the rule that the current field is the first of the selection.
            if (FHelper->SelCount() > 0)
                AktFeld = FHelper->GetSelItem(0);
            FHelper->ShowMarks();
            Call(Hooks.CheckItems);
        }
    }
    if (AktFeld) {
        FHelper->ChangeEnd();
        Call(Hooks.ShowFeldInfos);
        if (NeuesFeld != ftKeins && AktFeld->IstNeu())
            CompleteNewField();
        if (FPosOrSizeChanged) {
            // Both flags go back to false so that the next change records its own undo step.
            PosUndoRecorded = false;
            SizeUndoRecorded = false;
            // Drawing a new field does not set FDragStarted; CompleteNewField marks the layout as
            // changed in that case.
            if (FDragStarted)
                LayoutModified = true;
        } else if (FRotateChanged) {
            FRotateChanged = false;
            LayoutModified = true;
            if (AktFeld)
                AktFeld->SetOldAngle(AktFeld->FldAngle());
        }
        Call(Hooks.CheckItems);
        FPosOrSizeChanged = false;
    }
    FDragStarted = false;
    FWindow->LayoutUpdate();
    Call(Hooks.UpdateLabelMoveActions);
}

void TLayoutMouse::CompleteNewField()
{
    TFeldBasis* feld = AktFeld;
    // The field enters the document before the dialog opens, through the current layer if there is
    // one, otherwise directly into the field list.
    if (TLayer* layer = AktLayer())
        layer->AddFeld(feld);
    else if (TFelder* felder = EditFelder())
        felder->Add(feld);
    FWindow->LayoutUpdate();
    SetStatusText(QStringLiteral("Neues Objekt ~") + feld->FeldName() + QStringLiteral("~: Eigenschaften festlegen."));
    SizeUndoRecorded = false;
    LayoutModified = true;
    const TFeldType type = feld->FeldType();
    // A cancelled dialog discards the new field (and with it the current field).
    if (type != ftSammel && Hooks.OpenFieldDialog)
        Hooks.OpenFieldDialog(-1);
    // Compares pointers before touching the field, because a cancelled dialog has discarded it. An
    // ftSammel field opens no dialog, so its creation is recorded here.
    if (AktFeld == feld) {
        // A field dialog that was taken has recorded the new field itself ("neu") and made it old.
        if (feld->IstNeu()) {
            feld->SetIstNeu(false);
            AddUndo(usNeu, QStringLiteral("hinzugefügt"), {feld});
        }
        SetStatusText(feld->StatusText());
    }
    // Runs after a cancelled dialog too, so one press creates at most one field before selecting
    // is active again.
    Call(Hooks.SelectionMode);
}

void TLayoutMouse::DblClick()
{
    // FHitArea comes from the hover of the preceding press, so a double click on empty space opens
    // no properties.
    if (Loading || (Hooks.TextEditing && Hooks.TextEditing()) || FHitArea == haNoHit)
        return;
    Call(Hooks.DoEigenschaften);
}

void TLayoutMouse::MouseLeaving()
{
    if (Loading)
        return;
    // The drag cursor stays, as a field is still waiting to be created when the mouse comes back.
    if (FCursor != crDrag)
        SetWorkCursor(crDefault);
    Call(Hooks.ClearPosition);
}

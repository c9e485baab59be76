#include "workspace/edit/LayoutMouse.h"

#include "document/fields/Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/LayoutBasis.h"
#include "foundation/settings/Basics.h"
#include "workspace/Hilfslinien.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/TGA_PaintingStuff.h"

#include <algorithm>
#include <cmath>

TLayoutMouse::TLayoutMouse(TLayoutWindow* Window, TTGAEditHelper* Helper, TTGAPainter* Painter)
    : FWindow(Window), FHelper(Helper), FPainter(Painter)
{}

TSizeTypeSet TLayoutMouse::SidesOf(THitArea Area)
{
    switch (Area) {
    case haTLeft: return TSizeTypeSet(stLeft) | stTop;
    case haTop: return TSizeTypeSet(stTop);
    case haTRight: return TSizeTypeSet(stRight) | stTop;
    case haLeft: return TSizeTypeSet(stLeft);
    case haRight: return TSizeTypeSet(stRight);
    case haBLeft: return TSizeTypeSet(stLeft) | stBottom;
    case haBottom: return TSizeTypeSet(stBottom);
    case haBRight: return TSizeTypeSet(stRight) | stBottom;
    default: return {};
    }
}

bool TLayoutMouse::BeyondThreshold(int32_t X, int32_t Y) const
{
    // The threshold is in screen pixels, the positions in sheet units.
    const int32_t units = std::max(1, FWindow->Preview()->PixelsToUnitsX(DragThreshold));
    return std::abs(X - FDownX) > units || std::abs(Y - FDownY) > units;
}

void TLayoutMouse::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button != mbLeft)
        return;
    FDownX = FLastX = X;
    FDownY = FLastY = Y;
    FMode = mNone;
    FHit = FHelper->HitArea(X, Y);
    if (FHit == haRotate || SidesOf(FHit)) {
        FMode = mPending;
        return;
    }
    TLayer* layer = AktLayer();
    TFeldBasis* feld = layer ? layer->IsHit(float(X), float(Y), AktBereich, AktFeld) : nullptr;
    if (!feld) {
        if (!(Shift & (ssShift | ssCtrl)))
            FHelper->ClearSelBuffer();
        FBand = TRect(X, Y, X, Y);
        FWindow->DrawSelectRect(FBand);
        FMode = mRubber;
        return;
    }
    FWasSelected = FHelper->IsInSelBuffer(feld);
    if (Shift & (ssShift | ssCtrl)) {
        FHelper->ChangeField(feld);
        if (!FHelper->IsInSelBuffer(feld))
            return;
    } else if (!FWasSelected) {
        FHelper->AddSelBuffer(feld, true);
        AktFeld = feld;
    } else if (feld != AktFeld) {
        // The field grabbed leads the drag; the selection stays.
        AktFeld = feld;
    }
    FHit = haCenter;
    FMode = mPending;
    FWindow->LayoutUpdate();
}

void TLayoutMouse::StartDrag(TShiftState)
{
    if (!AktFeld)
        return;
    if (FHit == haRotate) {
        FStartRotate = AktFeld->Rotate();
        AddUndo(usGeaendert, QStringLiteral("Drehung verändert"), {AktFeld});
        FMode = mRotating;
        return;
    }
    if (FHit == haCenter) {
        PosUndoRecorded = false;
        if (TFuehrungslinien* linien = AktFLinien())
            linien->StartObjMoving();
        for (TFeldBasis* feld : FHelper->SelBuffer())
            feld->StartMoving();
        FPainter->StartMoving(true);
        FMode = mMoving;
        return;
    }
    SizeUndoRecorded = false;
    for (TFeldBasis* feld : FHelper->SelBuffer())
        feld->StartSizing(FHit);
    FPainter->StartSizing(true);
    FMode = mSizing;
}

void TLayoutMouse::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (FMode == mNone) {
        if (AktFeld)
            AktFeld->MouseOverHitArea(FHelper->HitArea(X, Y));
        return;
    }
    if (!(Shift & ssLeft))
        return;
    if (FMode == mRubber) {
        FWindow->DrawSelectRect(FBand);
        FBand.Right = X;
        FBand.Bottom = Y;
        FWindow->DrawSelectRect(FBand);
        return;
    }
    if (FMode == mPending) {
        if (!BeyondThreshold(X, Y))
            return;
        StartDrag(Shift);
    }
    int32_t dx = X - FLastX, dy = Y - FLastY;
    // Ctrl keeps the drag horizontal or vertical, whichever way it went further.
    if (Shift & ssCtrl) {
        const bool horizontal = std::abs(X - FDownX) >= std::abs(Y - FDownY);
        (horizontal ? dy : dx) = 0;
        (horizontal ? Y : X) = horizontal ? FLastY : FLastX;
    }
    FLastX = X;
    FLastY = Y;
    const bool shift = (Shift & ssShift) != 0;
    switch (FMode) {
    case mMoving: FHelper->ChangePos(float(dx), float(dy), shift, true, true); break;
    case mSizing: FHelper->ChangeSize(float(dx), float(dy), SidesOf(FHit), shift, false, true); break;
    case mRotating: {
        const TGPPointF c = AktFeld->Center();
        const double turn =
            LineAngle(c, TGPPointF{float(X), float(Y)}) - LineAngle(c, TGPPointF{float(FDownX), float(FDownY)});
        FHelper->ChangeAngle(FStartRotate + turn);
        break;
    }
    default: break;
    }
    FWindow->LayoutUpdate();
}

void TLayoutMouse::MouseUp(TMouseButton Button, TShiftState, int32_t X, int32_t Y)
{
    if (Button != mbLeft)
        return;
    const TMode mode = FMode;
    FMode = mNone;
    switch (mode) {
    case mMoving:
        if (TFuehrungslinien* linien = AktFLinien())
            linien->EndObjMoving();
        FHelper->ChangeEnd();
        FPainter->EndMoving();
        break;
    case mSizing:
        FHelper->ChangeEnd();
        FHelper->EndSizing();
        FPainter->EndSizing();
        break;
    case mRotating: FHelper->ChangeEnd(); break;
    case mRubber: {
        FWindow->DrawSelectRect(FBand);
        const TGPRectF band{float(std::min(FBand.Left, X)), float(std::min(FBand.Top, Y)),
                            float(std::abs(X - FBand.Left)), float(std::abs(Y - FBand.Top))};
        if (TLayer* layer = AktLayer())
            for (TFeldBasis* feld : layer->Felder())
                if (feld->Bereich() && (!AktBereich || feld->Bereich()->InBereich(AktBereich)) && feld->IsInRect(band))
                    FHelper->AddSelBuffer(feld, false);
        break;
    }
    case mPending:
        // A second click on the selected field switches between sizing and rotation marks.
        if (FHit == haCenter && FWasSelected && AktFeld && AktFeld->CanRotateType())
            AktFeld->SetShowRotMarks(!AktFeld->ShowRotMarks());
        break;
    default: break;
    }
    FWindow->LayoutUpdate();
}

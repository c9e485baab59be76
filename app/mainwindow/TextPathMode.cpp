/*
 * Runs an editing session for the path of a field's curved text. Execute toggles the action, takes
 * a snapshot of the path and shows the tool window; the mouse hooks then hand presses and moves to
 * the field while WorkspaceFlags.TextPfadEditieren is set. Hiding the tool window ends the
 * session: EditorHidden compares the path with the snapshot, records an undo step when they differ
 * and lets go of the field.
 */
#include "app/mainwindow/TextPathMode.h"

#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MainActions.h"
#include "document/fields/FeldBasis.h"
#include "foundation/settings/Zentral.h"
#include "text/effects/TextInfo.h"
#include "ui/properties/dialogs/FrmEditTextPath.h"
#include "ui/properties/panel/Eigenschaften.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/edit/LayoutMouse.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/PaintingStuff.h"
#include "workspace/painter/TGA_PaintingStuff.h"

#include <QComboBox>
#include <QToolButton>

#include <algorithm>

namespace {

// std::equal gets both end iterators, so the lengths count too: three points against four give
// false, two empty arrays give true. Coordinates have to match exactly, without a tolerance.
bool SamePoints(const TPointFDynArray& A, const TPointFDynArray& B)
{
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](const TGPPointF& P, const TGPPointF& Q) { return P.X == Q.X && P.Y == Q.Y; });
}

// What the path editing can change.
bool SamePath(const TTextInfo& A, const TTextInfo& B)
{
    // These values alone decide whether a session leaves an undo step. A further path property
    // made editable has to be compared here as well, or a change of it alone would go unrecorded.
    return A.TextPfadTyp() == B.TextPfadTyp() && A.RotateChars() == B.RotateChars() &&
        SamePoints(A.CurvePts(), B.CurvePts()) && SamePoints(A.Bezier3Pts(), B.Bezier3Pts()) &&
        SamePoints(A.Bezier4Pts(), B.Bezier4Pts()) && SamePoints(A.Bezier5Pts(), B.Bezier5Pts()) &&
        SamePoints(A.Bezier7Pts(), B.Bezier7Pts());
}

} // namespace

// The two mouse hooks are assigned without keeping earlier handlers. A mode that passes the mouse
// on, as TTextRectMode does, therefore has to be constructed after this one.
TTextPathMode::TTextPathMode(TFrmMain* Form, TMainActions* Actions, TLayoutMouse* Mouse, QObject* Owner)
    : QObject(Owner), FForm(Form), FActions(Actions), FMouse(Mouse), FEditor(new TFrmEditTextPath(Form))
{
    FEditor->OnHide = [this] { EditorHidden(); };
    FEditor->OnAccept = [this] {
        LayoutModified = true;
        // The panel shows the path settings that were kept.
        if (FFeld && FFeld->EditTextPathInfo())
            FieldProps().UpdateTextFormatierung(FFeld->EditTextPathInfo());
    };
    FEditor->OnPointMode = [this] {
        // The negative position makes MouseMove reuse the last one, so the cursor matches the
        // newly switched button before the mouse moves again.
        if (Active())
            MouseMove(TShiftState(), -1, -1);
    };
    TLayoutMouseHooks& h = FMouse->Hooks;
    h.TextEditDown = [this](TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
        if (Active())
            MouseDown(Button, Shift, X, Y);
    };
    h.TextEditMove = [this](TShiftState Shift, int32_t X, int32_t Y) {
        if (Active())
            MouseMove(Shift, X, Y);
    };
}

TTextPathMode::~TTextPathMode()
{
    // Cleared before the deletion, so that a hide during it cannot run EditorHidden on an object
    // being destroyed.
    FEditor->OnHide = nullptr;
    delete FEditor;
    FMouse->Hooks.TextEditDown = nullptr;
    FMouse->Hooks.TextEditMove = nullptr;
    WorkspaceFlags.TextPfadEditieren = false;
}

bool TTextPathMode::Active() const { return WorkspaceFlags.TextPfadEditieren; }

void TTextPathMode::Execute()
{
    TAction* action = FActions->Find(QStringLiteral("AcEditTextPath"));
    // Toggled first: from here on Checked() is the wanted state, while Active() still tells the
    // current one.
    action->SetChecked(!action->Checked());
    if (Active() && !action->Checked()) {
        FEditor->hide(); // the hide ends the mode
        return;
    }
    TFeldBasis* feld = AktFeld && AktFeld->CanEditTextPath() && AktFeld->EditTextPathInfo() ? AktFeld : nullptr;
    WorkspaceFlags.TextPfadEditieren = action->Checked() && action->Enabled() && feld;
    TPainter::ClearEditBGBitmap(GlobalPainter());
    // With no suitable field or a disabled action the check mark is taken back, so that it does
    // not show a mode that is off.
    if (!Active()) {
        action->SetChecked(false);
        return;
    }
    FFeld = feld;
    // Taken before ShowForm, so that nothing done in the tool window can already be part of the
    // state compared against.
    FBefore = std::make_unique<TTextInfo>(feld->EditTextPathInfo());
    // Gives the point buttons a position to work with even if one is pressed before the mouse has
    // moved in this session.
    FLastX = FMouse->LastMouseX();
    FLastY = FMouse->LastMouseY();
    FEditor->ShowForm(feld->EditTextPathInfo(), FForm->LayoutWindow()->Preview());
    FForm->LockForTextEdit(true);
    FForm->LayoutWindow()->LayoutUpdate();
}

void TTextPathMode::EditorHidden()
{
    // The flag is cleared below, so another hide finds the mode off and cannot record a second
    // undo step.
    if (!Active())
        return;
    FForm->LockForTextEdit(false);
    FActions->Check(QStringLiteral("AcEditTextPath"), false);
    WorkspaceFlags.TextPfadEditieren = false;
    TPainter::ClearEditBGBitmap(GlobalPainter());
    if (FFeld && FBefore && !SamePath(*FFeld->EditTextPathInfo(), *FBefore)) {
        // The undo step records the field as it was when the editing began.
        TTextInfo jetzt(FFeld->EditTextPathInfo());
        // AddUndo has to stand between the two Assign calls. With a point dragged from X 10 to X
        // 40, the field holds 10 while the step is recorded and 40 again afterwards.
        FFeld->EditTextPathInfo()->Assign(FBefore.get());
        AddUndo(usGeaendert, QStringLiteral("Textpfad verändert"), {FFeld});
        FFeld->EditTextPathInfo()->Assign(&jetzt);
        LayoutModified = true;
    }
    if (FFeld)
        FFeld->ResetTextChars();
    FFeld = nullptr;
    FBefore.reset();
    FMouse->SetWorkCursor(crDefault);
    FForm->LayoutWindow()->LayoutUpdate();
}

void TTextPathMode::ClampToSheet(int32_t& X, int32_t& Y) const
{
    // std::clamp needs an upper bound not below the lower one, which std::max ensures: with Left
    // 10 and Right 5 the range is 10 to 10, and X becomes 10.
    const TRect page = FForm->LayoutWindow()->Preview()->PageRect();
    X = std::clamp(X, page.Left, std::max(page.Left, page.Right));
    Y = std::clamp(Y, page.Top, std::max(page.Top, page.Bottom));
}

void TTextPathMode::MouseDown(TMouseButton Button, TShiftState, int32_t X, int32_t Y)
{
    if (Button != mbLeft || !FFeld)
        return;
    ClampToSheet(X, Y);
    FLastX = X;
    FLastY = Y;
    QToolButton* add = FEditor->BtnPointAdd();
    QToolButton* del = FEditor->BtnPointDel();
    // Read before the field handles the press, as it also decides afterwards which button is
    // released. With both buttons checked, only the add button is.
    const bool adding = add->isChecked();
    if (FFeld->EditTextPathMouseDown(TGPPointF{float(X), float(Y)}, adding, del->isChecked())) {
        // One point per press of the tool window's button.
        if (adding) {
            FMouse->SetWorkCursor(CR_MOVECTRLPTR);
            add->setChecked(false);
        } else {
            del->setChecked(false);
        }
        FEditor->UpdatePointCount();
    }
    FForm->LayoutWindow()->LayoutUpdate();
}

void TTextPathMode::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (!FFeld)
        return;
    // Only X is tested: after a move to 120, 80 a call with -1, -1 still works with 120, 80.
    if (X >= 0) {
        FLastX = X;
        FLastY = Y;
    }
    // A drag clamps the stored position itself, so a later call with a negative X starts from the
    // clamped point. Hovering uses the position unclamped.
    if (Shift.testFlag(ssLeft) || FMouse->MouseIsDown()) {
        ClampToSheet(FLastX, FLastY);
        FFeld->EditTextPathPointMove(TGPPointF{float(FLastX), float(FLastY)});
        FForm->LayoutWindow()->LayoutUpdate();
        return;
    }
    FMouse->SetWorkCursor(FFeld->EditTextPathMouseMove(TGPPointF{float(FLastX), float(FLastY)},
                                                       FEditor->BtnPointAdd()->isChecked(),
                                                       FEditor->BtnPointDel()->isChecked()));
}

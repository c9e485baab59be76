/*
 * Runs an editing session for the text rectangle of a shape field. Execute remembers the rectangle
 * and its standard flag and shows the tool window; while WorkspaceFlags.TextRechteckEditieren is
 * set, presses and moves go to the field, otherwise to the handlers installed earlier. Hiding the
 * tool window leads to EditorHidden, which turns a difference from the remembered values into one
 * undo step and lets go of the field.
 */
#include "app/mainwindow/TextRectMode.h"

#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MainActions.h"
#include "document/fields/FeldBasis.h"
#include "foundation/settings/Zentral.h"
#include "shapes/ExtPolygons.h"
#include "ui/properties/dialogs/FrmEditTextRect.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/edit/LayoutMouse.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/PaintingStuff.h"
#include "workspace/painter/TGA_PaintingStuff.h"

TTextRectMode::TTextRectMode(TFrmMain* Form, TMainActions* Actions, TLayoutMouse* Mouse, QObject* Owner)
    : QObject(Owner), FForm(Form), FActions(Actions), FMouse(Mouse), FEditor(new TFrmEditTextRect(Form))
{
    FEditor->OnHide = [this] { EditorHidden(); };
    FEditor->OnAccept = [] { LayoutModified = true; };
    FEditor->OnChange = [this] {
        // The tool window can report a change with no field being edited; then only the repaint is
        // left to do.
        if (FFeld)
            FFeld->ResetTextChars();
        FForm->LayoutWindow()->LayoutUpdate();
    };
    // The work area's text editing hooks are shared with the path editing: each mode takes the
    // mouse while it is on.
    TLayoutMouseHooks& h = FMouse->Hooks;
    // The capture copies the earlier handler before the assignment replaces it. It may be empty,
    // hence the test before the call, as calling an empty std::function throws.
    h.TextEditDown = [this, weiter = h.TextEditDown](TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
        if (Active())
            MouseDown(Button, Shift, X, Y);
        else if (weiter)
            weiter(Button, Shift, X, Y);
    };
    h.TextEditMove = [this, weiter = h.TextEditMove](TShiftState Shift, int32_t X, int32_t Y) {
        if (Active())
            MouseMove(Shift, X, Y);
        else if (weiter)
            weiter(Shift, X, Y);
    };
}

TTextRectMode::~TTextRectMode()
{
    // The tool window must not call back into this object while both are being taken down.
    FEditor->OnHide = nullptr;
    delete FEditor;
    FMouse->Hooks.TextEditDown = nullptr;
    FMouse->Hooks.TextEditMove = nullptr;
    WorkspaceFlags.TextRechteckEditieren = false;
}

bool TTextRectMode::Active() const { return WorkspaceFlags.TextRechteckEditieren; }

void TTextRectMode::Execute()
{
    TAction* action = FActions->Find(QStringLiteral("AcEditTextRect"));
    action->SetChecked(!action->Checked());
    // Active() still holds the old state here and Checked() the wanted one, so this is the
    // switching off. EditorHidden does the rest, the same way as when the user closes the tool
    // window.
    if (Active() && !action->Checked()) {
        FEditor->hide(); // the hide ends the mode
        return;
    }
    TFeldBasis* feld = AktFeld && AktFeld->CanEditTextRect() && AktFeld->EditTextRectPolygons() ? AktFeld : nullptr;
    WorkspaceFlags.TextRechteckEditieren = action->Checked() && action->Enabled() && feld;
    TPainter::ClearEditBGBitmap(GlobalPainter());
    if (!Active()) {
        action->SetChecked(false);
        return;
    }
    FFeld = feld;
    // Both values are needed to restore the field for the undo step, and they are read before the
    // tool window gets the polygons.
    FBeforeRect = feld->EditTextRectPolygons()->TextRect();
    FBeforeStandard = feld->EditTextRectPolygons()->StandardTR();
    FEditor->ShowForm(feld->EditTextRectPolygons(), FForm->LayoutWindow()->Preview());
    FForm->LockForTextEdit(true);
    FForm->LayoutWindow()->LayoutUpdate();
}

void TTextRectMode::EditorHidden()
{
    if (!Active())
        return;
    FForm->LockForTextEdit(false);
    FActions->Check(QStringLiteral("AcEditTextRect"), false);
    WorkspaceFlags.TextRechteckEditieren = false;
    TPainter::ClearEditBGBitmap(GlobalPainter());
    if (FFeld) {
        TGPExtPolygons* p = FFeld->EditTextRectPolygons();
        // A copy, not a reference: the old rectangle is written into the same polygons below, and
        // the new one has to survive that.
        const TGPRectF jetzt = p->TextRect();
        const bool standard = p->StandardTR();
        const TGPRectF& vorher = FBeforeRect;
        // The comparison is exact, and a changed standard flag is enough even when the four
        // numbers are the same.
        if (jetzt.X != vorher.X || jetzt.Y != vorher.Y || jetzt.Width != vorher.Width ||
            jetzt.Height != vorher.Height || standard != FBeforeStandard) {
            // The undo step records the field as it was when the editing began.
            p->SetTextRect(FBeforeRect);
            p->SetStandardTR(FBeforeStandard);
            AddUndo(usGeaendert, QStringLiteral("Text-Rechteck verändert"), {FFeld});
            // The edited values return only after AddUndo. With a width changed from 50 to 60, the
            // step is recorded at 50 and the field ends at 60.
            p->SetTextRect(jetzt);
            p->SetStandardTR(standard);
            LayoutModified = true;
        }
        FFeld->ResetTextChars();
    }
    // Without a field both mouse handlers return at once.
    FFeld = nullptr;
    FMouse->SetWorkCursor(crDefault);
    FForm->LayoutWindow()->LayoutUpdate();
}

void TTextRectMode::MouseDown(TMouseButton Button, TShiftState, int32_t X, int32_t Y)
{
    if (Button != mbLeft || !FFeld)
        return;
    // Positions go to the field as they come; unlike the path editing, nothing is clamped to the
    // sheet here.
    FFeld->EditTextRectMouseDown(TGPPointF{float(X), float(Y)});
    FForm->LayoutWindow()->LayoutUpdate();
}

void TTextRectMode::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (!FFeld)
        return;
    // Either sign of a held button makes the move a drag; otherwise the field only supplies the
    // cursor for the position.
    if (Shift.testFlag(ssLeft) || FMouse->MouseIsDown()) {
        FFeld->EditTextRectLineMove(TGPPointF{float(X), float(Y)});
        FForm->LayoutWindow()->LayoutUpdate();
        return;
    }
    FMouse->SetWorkCursor(FFeld->EditTextRectMouseMove(TGPPointF{float(X), float(Y)}));
}

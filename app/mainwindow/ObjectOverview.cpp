/*
 * Connects the field tree and its layer rows to the edit helper and the work area, through
 * callbacks on the panel and through the program-wide LayerFrameHooks. The selection callbacks
 * look the edit helper up at each call and do nothing while there is none. Several hooks hold the
 * bare form pointer, so DestroyObjectOverview has to run while the form still exists.
 */
#include "app/mainwindow/ObjectOverview.h"

#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MainCommands.h"
#include "document/fields/FeldBasis.h"
#include "workspace/dialogs/LayerFrame.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "ui/properties/tools/FeldInspektor.h"

#include <QDockWidget>
#include <QTimer>

namespace {

void Refresh(TFrmMain* Form)
{
    if (Form->Commands())
        Form->Commands()->CheckItems();
    Form->LayoutWindow()->LayoutUpdate();
}

} // namespace

TFrmFeldInspektor* CreateObjectOverview(TFrmMain* Form)
{
    auto* inspektor = new TFrmFeldInspektor(Form->ObjekteDock());
    inspektor->SetPreview(Form->LayoutWindow()->Preview());
    inspektor->OnRepaint = [Form] { Form->LayoutWindow()->LayoutUpdate(); };
    inspektor->OnSelectField = [Form](TFeldBasis* Feld, bool ClearSelBuffer, bool DoEdit) {
        TTGAEditHelper* helper = GlobalTGAEditHelper();
        if (!helper || !Feld)
            return;
        // Selection and refresh come before EditFeld, so the commands have been checked against
        // the new selection when editing begins.
        helper->AddSelBuffer(Feld, ClearSelBuffer);
        Refresh(Form);
        if (DoEdit)
            helper->EditFeld(Feld);
    };
    LayerFrameHooks.RestoreSelection = [](TLayer* Layer) {
        if (TTGAEditHelper* helper = GlobalTGAEditHelper())
            helper->RestoreSelection(Layer);
    };
    LayerFrameHooks.SaveSelection = [](TLayer* Layer) {
        if (TTGAEditHelper* helper = GlobalTGAEditHelper())
            helper->SaveSelection(Layer);
    };
    LayerFrameHooks.ClearSelBuffer = [] {
        if (TTGAEditHelper* helper = GlobalTGAEditHelper())
            helper->ClearSelBuffer();
    };
    LayerFrameHooks.UpdateSelBuffer = [Form](const std::vector<TFeldBasis*>& Felder) {
        TTGAEditHelper* helper = GlobalTGAEditHelper();
        if (!helper)
            return;
        // The buffer is emptied once and each field is added with false, since true would drop the
        // ones before it; an empty list leaves nothing selected.
        helper->ClearSelBuffer();
        for (TFeldBasis* feld : Felder)
            helper->AddSelBuffer(feld, false);
        Refresh(Form);
    };
    LayerFrameHooks.EditFeld = [](TFeldBasis* Feld) {
        if (TTGAEditHelper* helper = GlobalTGAEditHelper())
            helper->EditFeld(Feld);
    };
    // Form is the timer's context object: a refresh still waiting when the form is destroyed is
    // dropped.
    LayerFrameHooks.PostMainMessage = [Form](int32_t Msg) {
        // A refresh of the commands is what the rows ask for most; it runs when the loop next turns.
        if (Msg == 0x87D3)
            QTimer::singleShot(0, Form, [Form] { Refresh(Form); });
        else
            Form->PostOwnMessage(static_cast<uint32_t>(Msg));
    };
    inspektor->DockToMain(Form->ObjekteDock());
    inspektor->Sync();
    return inspektor;
}

void DestroyObjectOverview(TFrmFeldInspektor*& Inspektor)
{
    // The hooks go first, so nothing that happens while the panel is deleted reaches the form
    // through them.
    LayerFrameHooks = {};
    delete Inspektor;
    Inspektor = nullptr;
}

// The field kinds the program knows, registered once at start-up (RegisterFieldKinds): each kind's
// registration function fills in its description (document/fields/FieldKinds.h) with its factory and
// tool command (through the field folder's own registration) and with its dialog, page menu and the
// windows of the dialog geometry check. A new kind adds its registration function beside its dialog
// and one line to TAGORA_FIELD_KINDS below.
#pragma once

#include "document/fields/FieldKinds.h"
#include "document/layout/Layer.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/LayoutSeite.h"

#include <memory>

// Every kind, the field folders' own registrations and the property dialogs' parts; calling it again
// changes nothing.
void RegisterFieldKinds();

// Each kind's registration, one line a kind, in the order RegisterFieldKinds calls them: the kinds
// with a property dialog register beside it, the others in their field folder (a group in the
// document's). A new kind adds its line here; the list declares the functions and RegisterFieldKinds
// calls them.
#define TAGORA_FIELD_KINDS(Kind) \
    Kind(RegisterFlaecheKind) \
    Kind(RegisterFeldGruppe) \
    Kind(RegisterGrafikKind) \
    Kind(RegisterTextKind) \
    Kind(RegisterFeldSammel) \
    Kind(RegisterFeldNotizen) \
    Kind(RegisterVarTextKind) \
    Kind(RegisterTabelleKind) \
    Kind(RegisterGrafikTextKind) \
    Kind(RegisterStrichcodeKind) \
    Kind(Register2DBarcodeKind) \
    Kind(RegisterCLP_GHSKind) \
    Kind(RegisterLinieKind) \
    Kind(RegisterBildKind) \
    Kind(RegisterObjektKind) \
    Kind(RegisterFormKind) \
    Kind(RegisterShapeKind) \
    Kind(RegisterPassepartoutKind) \
    Kind(RegisterMengenTextKind) \
    Kind(RegisterRahmenKind) \
    Kind(RegisterNWKTabelleKind) \
    Kind(RegisterNWKTonneKind)

#define TAGORA_DECLARE_FIELD_KIND(Register) void Register();
TAGORA_FIELD_KINDS(TAGORA_DECLARE_FIELD_KIND)
#undef TAGORA_DECLARE_FIELD_KIND

// The geometry check's entry of a field dialog: a field of the kind Width × Height (sheet units) at
// 10 × 5 mm on the current region and layer, filled by Fill, in the dialog as the program opens it.
template <class TDialog, class TFeld>
TFieldKindDialog FieldDialogEntry(const char* Name, float Width, float Height, std::function<void(TFeld*)> Fill,
                                  QSize MaxSize = DefaultMaxDialogSize)
{
    TFieldKindDialog entry;
    entry.Name = QString::fromLatin1(Name);
    entry.OnLayout = true;
    entry.MaxSize = MaxSize;
    entry.Build = [Width, Height, Fill](TFelder* Felder, QWidget* Main) {
        auto* feld = new TFeld(AktBereich, nullptr, 100, 50);
        feld->SetWidth(Width);
        feld->SetHeight(Height);
        Fill(feld);
        Felder->Add(feld);
        AktSeite->Layers()->AktLayer()->AddFeld(feld);
        auto dlg = std::make_unique<TDialog>(Main);
        dlg->Vorbereiten(feld, nullptr, -1);
        TBuiltDialog built;
        built.Window = std::move(dlg);
        return built;
    };
    return entry;
}

// The dialog slot of a kind whose dialog takes its own field class.
template <class TFeld, class TDialog>
TFieldDialog FieldDialogOf()
{
    return [](TFeldBasis* Feld, TPreview* Preview, int32_t PageIndex) {
        auto* feld = dynamic_cast<TFeld*>(Feld);
        return feld && TDialog::Execute(feld, Preview, PageIndex);
    };
}

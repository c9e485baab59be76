// The hazard label field's dialog, page menu, panel groups and dialog check entries.
#include "fields/hazard/FeldCLP_GHS.h"
#include "fields/hazard/ui/GHSFrames.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/TGA_FeldCLP_GHSDlg.h"
#include "ui/properties/panel/Eigenschaften.h"

void RegisterCLP_GHSPanelFrames(TFieldProps& P);

void RegisterCLP_GHSKind()
{
    RegisterFeldCLP_GHS();
    TFieldKind& kind = DescribeFieldKind(ftCLP_GHS);
    kind.Dialog = FieldDialogOf<TFeldCLP_GHS, TDlgFeldCLP_GHS>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis* Feld) {
        // dynamic_cast turns a null pointer or a field of another class into null, so FillPageMenu
        // can receive null here.
        TDlgFeldCLP_GHS::FillPageMenu(Menu, dynamic_cast<const TFeldCLP_GHS*>(Feld));
    };
    kind.PanelGroups = RegisterCLP_GHSPanelFrames;
    // Gives the catalogue's dialog a field with content in the type, signal word, product name and
    // both sentence lists, so that it does not open on a bare one.
    auto fill = [](TFeldCLP_GHS* Feld) {
        Feld->Werte.Typ = cgtAufteilungB;
        Feld->Werte.Signalwort = cgs_Gefahr;
        Feld->Werte.Produktname = QStringLiteral("Brennspiritus");
        Feld->Werte.HSaetze = QStringLiteral("[H225]");
        Feld->Werte.PSaetze = QStringLiteral("[P413|500|35]");
    };
    TFieldKindDialog picker;
    picker.Name = QStringLiteral("DlgCLP_GHS_Saetze");
    // The picker works on a sentence text and not on a field, so the first parameter stays
    // unnamed. Prepare must run before the move, since dlg is empty once built.Window owns the
    // window.
    picker.Build = [](TFelder*, QWidget* Main) {
        auto dlg = std::make_unique<TDlgCLP_GHS_Saetze>(Main);
        dlg->Prepare(QStringLiteral("[P413|500|35]"), false);
        TBuiltDialog built;
        built.Window = std::move(dlg);
        return built;
    };
    kind.CatalogueDialogs = {FieldDialogEntry<TDlgFeldCLP_GHS, TFeldCLP_GHS>("DlgFeldCLP_GHS", 900, 600, fill),
                             picker};
}

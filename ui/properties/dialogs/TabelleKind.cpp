// The table field's dialog, page menu and dialog check entry.
#include "fields/table/TGA_FeldTabelle.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/TGA_FeldTabelleDlg.h"

void RegisterTabelleKind()
{
    // Registers the table field itself, then works on its ftTabelle entry by reference, so the
    // assignments below land in the entry and not in a copy.
    RegisterFeldTabelle();
    TFieldKind& kind = DescribeFieldKind(ftTabelle);
    kind.Dialog = FieldDialogOf<TFeldTabelle, TDlgFeldTabelle>();
    // The field argument goes unused: the menu does not depend on the table passed in.
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldTabelle::FillPageMenu(Menu); };
    kind.CatalogueDialogs = {
        FieldDialogEntry<TDlgFeldTabelle, TTGA_FeldTabelle>("DlgFeldTabelle", 600, 300, [](TTGA_FeldTabelle* Feld) {
            Feld->GetSpalte(0)->SetTitel(QStringLiteral("Artikel"));
            Feld->SetInhalte(2, {{QStringLiteral("Äpfel"), QStringLiteral("Birnen")}});
        })};
}

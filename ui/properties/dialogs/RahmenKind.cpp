// The decorative frame's parts: its dialog, the dialog's page menu and its window in the dialog check.
#include "fields/graphic/FeldRahmen.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/FeldRahmenDlg.h"

void RegisterRahmenKind()
{
    RegisterFeldRahmen();
    TFieldKind& kind = DescribeFieldKind(ftDynRahmen);
    kind.Dialog = FieldDialogOf<TFeldRahmen, TDlgFeldRahmen>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldRahmen::FillRahmenPageMenu(Menu); };
    // The symbol page is the tallest of the border kinds.
    kind.CatalogueDialogs = {FieldDialogEntry<TDlgFeldRahmen, TFeldRahmen>(
        "DlgFeldRahmen", 500, 350, [](TFeldRahmen* Feld) { Feld->SetRahmenType(rtSymbol); })};
}

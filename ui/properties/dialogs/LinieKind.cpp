// The line field's parts: its dialog, the dialog's page menu and its window in the dialog check.
#include "fields/graphic/FeldLinie.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/LinieDlg.h"

void RegisterLinieKind()
{
    RegisterFeldLinie();
    TFieldKind& kind = DescribeFieldKind(ftLinie);
    kind.Dialog = FieldDialogOf<TFeldLinie, TDlgFeldLinie>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldLinie::FillPageMenu(Menu); };
    kind.CatalogueDialogs = {FieldDialogEntry<TDlgFeldLinie, TFeldLinie>("DlgFeldLinie", 600, 60, [](TFeldLinie*) {})};
}

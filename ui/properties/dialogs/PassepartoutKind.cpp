// The passe-partout's parts: its dialog, the dialog's page menu, its panel groups and its window in the
// dialog check.
#include "fields/graphic/passepartout/FeldPassepartout.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/FeldPassepartoutDlg.h"

class TFieldProps;
void RegisterPassepartoutPanelFrames(TFieldProps& P);

void RegisterPassepartoutKind()
{
    RegisterFeldPassepartout();
    TFieldKind& kind = DescribeFieldKind(ftPassepartout);
    kind.Dialog = FieldDialogOf<TFeldPassepartout, TDlgFeldPassepartout>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldPassepartout::FillPassepartoutPageMenu(Menu); };
    kind.PanelGroups = RegisterPassepartoutPanelFrames;
    kind.CatalogueDialogs = {FieldDialogEntry<TDlgFeldPassepartout, TFeldPassepartout>(
        "DlgFeldPassepartout", 500, 350, [](TFeldPassepartout*) {})};
}

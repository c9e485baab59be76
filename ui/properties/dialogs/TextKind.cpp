// The plain text field's dialog, page menu and dialog check entry.
#include "fields/text/FeldText.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/TGA_FeldTextDlg.h"

void RegisterTextKind()
{
    RegisterFeldText();
    TFieldKind& kind = DescribeFieldKind(ftText);
    kind.Dialog = FieldDialogOf<TFeldText, TDlgFeldText>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldText::FillPageMenu(Menu); };
    kind.CatalogueDialogs = {FieldDialogEntry<TDlgFeldText, TFeldText>(
        "DlgFeldText", 600, 200, [](TFeldText* Feld) { Feld->SetText(QStringLiteral("Name")); })};
}

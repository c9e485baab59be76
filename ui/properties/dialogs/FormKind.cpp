// The form field's parts: its dialog, the dialog's page menu and its window in the dialog check.
#include "fields/graphic/FeldForm.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/FormDlg.h"

void RegisterFormKind()
{
    RegisterFeldForm();
    TFieldKind& kind = DescribeFieldKind(ftForm);
    kind.Dialog = FieldDialogOf<TFeldForm, TDlgFeldForm>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldForm::FillPageMenu(Menu); };
    // The board shows the longest page of the form kinds.
    kind.CatalogueDialogs = {FieldDialogEntry<TDlgFeldForm, TFeldForm>(
        "DlgFeldForm", 600, 400, [](TFeldForm* Feld) { Feld->SetFormTyp(ftErhTafel); })};
}

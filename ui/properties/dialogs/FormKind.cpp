// The form field's parts: its dialog, the dialog's page menu, its window in the dialog check and the
// panel's question for its form kind.
#include "fields/graphic/FeldForm.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/FormDlg.h"
#include "ui/properties/panel/Eigenschaften.h"

void RegisterFormKind()
{
    RegisterFeldForm();
    TFieldKind& kind = DescribeFieldKind(ftForm);
    kind.Dialog = FieldDialogOf<TFeldForm, TDlgFeldForm>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldForm::FillPageMenu(Menu); };
    // The board shows the longest page of the form kinds.
    kind.CatalogueDialogs = {FieldDialogEntry<TDlgFeldForm, TFeldForm>(
        "DlgFeldForm", 600, 400, [](TFeldForm* Feld) { Feld->SetFormTyp(ftErhTafel); })};
    // The panel names the diagonal stripe where a text option does not apply to it.
    FieldProps().FormArtHook = [](const TFeldBasis* Feld) {
        const auto* form = dynamic_cast<const TFeldForm*>(Feld);
        return form ? int32_t(form->FormTyp()) : -1;
    };
}

// The shape field's parts: its dialog, the dialog's page menu and its window in the dialog check.
#include "fields/graphic/FeldShape.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/ShapeDlg.h"

void RegisterShapeKind()
{
    RegisterFeldShape();
    TFieldKind& kind = DescribeFieldKind(ftShape);
    kind.Dialog = FieldDialogOf<TFeldShape, TDlgFeldShape>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldShape::FillPageMenu(Menu); };
    kind.CatalogueDialogs = {FieldDialogEntry<TDlgFeldShape, TFeldShape>(
        "DlgFeldShape", 600, 400, [](TFeldShape* Feld) { Feld->SetOuterForm(2); })};
}

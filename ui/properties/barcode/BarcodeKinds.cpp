// The barcode fields' dialogs, page menus and dialog check entries.
#include "fields/barcode/Feld2DBarcode.h"
#include "fields/barcode/FeldStrichcode.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/barcode/TGA_Feld2DBarcodeDlg.h"
#include "ui/properties/barcode/TGA_FeldStrichcodeDlg.h"

// Registers the field class first and then fills in its kind entry. DescribeFieldKind returns a
// reference, so the assignments change the entry itself.
void RegisterStrichcodeKind()
{
    RegisterFeldStrichcode();
    TFieldKind& kind = DescribeFieldKind(ftStrichCode);
    kind.Dialog = FieldDialogOf<TFeldStrichcode, TDlgFeldStrichcode>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis* Feld) {
        // A null pointer or a field of another class fails the cast and leaves the menu as it is.
        if (const auto* strichcode = dynamic_cast<const TFeldStrichcode*>(Feld))
            TDlgFeldStrichcode::FillPageMenu(Menu, strichcode);
    };
    kind.CatalogueDialogs = {FieldDialogEntry<TDlgFeldStrichcode, TFeldStrichcode>(
        "DlgFeldStrichcode", 500, 300, [](TFeldStrichcode* Feld) { Feld->SetText(QStringLiteral("400638133393?")); })};
}

// Same sequence as for the linear barcode, but the page menu takes no account of the field:
// TDlgFeld2DBarcode lists its pages from the dialog instance, which is created for that if need
// be.
void Register2DBarcodeKind()
{
    RegisterFeld2DBarcode();
    TFieldKind& kind = DescribeFieldKind(ft2DBarcode);
    kind.Dialog = FieldDialogOf<TFeld2DBarcode, TDlgFeld2DBarcode>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeld2DBarcode::FillPageMenu(Menu); };
    // The last argument prepares the sample field the catalogue dialog is shown with.
    kind.CatalogueDialogs = {FieldDialogEntry<TDlgFeld2DBarcode, TFeld2DBarcode>(
        "DlgFeld2DBarcode", 300, 300, [](TFeld2DBarcode* Feld) { Feld->SetText(QStringLiteral("Tagora")); })};
}

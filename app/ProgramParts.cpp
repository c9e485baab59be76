#include "app/ProgramParts.h"

#include "app/mainwindow/MainCommands.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGrafik.h"
#include "document/fields/FeldGruppe.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "fields/barcode/Feld2DBarcode.h"
#include "fields/barcode/FeldStrichcode.h"
#include "fields/graphic/FeldBild.h"
#include "fields/graphic/FeldForm.h"
#include "fields/graphic/FeldLinie.h"
#include "fields/graphic/FeldShape.h"
#include "fields/table/TGA_FeldTabelle.h"
#include "fields/text/FeldNotizen.h"
#include "fields/text/FeldSammel.h"
#include "fields/text/FeldText.h"
#include "fields/text/FeldVarText.h"
#include "ui/properties/dialogs/TextDialogs.h"
#include "ui/properties/panel/Eigenschaften.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"

void RegisterProgramParts()
{
    RegisterFeldFlaeche();
    RegisterFeldGruppe();
    RegisterFeldGrafik();
    RegisterFeldText();
    RegisterFeldSammel();
    RegisterFeldNotizen();
    RegisterFeldVarText();
    RegisterFeldTabelle();
    RegisterFeldGrafikText();
    RegisterFeldStrichcode();
    RegisterFeld2DBarcode();
    RegisterFeldLinie();
    RegisterFeldBild();
    RegisterFeldForm();
    RegisterFeldShape();
    // The panel names the diagonal stripe where a text option does not apply to it.
    FieldProps().FormArtHook = [](const TFeldBasis* Feld) {
        const auto* form = dynamic_cast<const TFeldForm*>(Feld);
        return form ? int32_t(form->FormTyp()) : -1;
    };
    PictureFieldMaker = [](const QString& FileName, TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
        return new TFeldBild(FileName, Bereich, Preview, X, Y);
    };
    RegisterSeitenHilfen();
    RegisterLayoutDienste();
    RegisterTextDialogs();
}

#include "ui/properties/FieldKindList.h"

#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGrafik.h"
#include "document/fields/FeldGruppe.h"
#include "fields/graphic/FeldBild.h"
#include "fields/graphic/FeldForm.h"
#include "fields/graphic/FeldLinie.h"
#include "fields/graphic/FeldMengenText.h"
#include "fields/graphic/FeldRahmen.h"
#include "fields/graphic/FeldShape.h"
#include "fields/text/FeldNotizen.h"
#include "fields/text/FeldSammel.h"
#include "fields/text/FeldVarText.h"
#include "ui/properties/nutrition/NWKDialogs.h"
#include "ui/properties/panel/Eigenschaften.h"

void RegisterFieldKinds()
{
    RegisterFlaecheKind();
    RegisterFeldGruppe();
    RegisterGrafikKind();
    RegisterTextKind();
    RegisterFeldSammel();
    RegisterFeldNotizen();
    RegisterVarTextKind();
    RegisterTabelleKind();
    RegisterGrafikTextKind();
    RegisterStrichcodeKind();
    Register2DBarcodeKind();
    RegisterCLP_GHSKind();
    RegisterLinieKind();
    RegisterBildKind();
    RegisterObjektKind();
    RegisterFormKind();
    RegisterShapeKind();
    RegisterPassepartoutKind();
    RegisterMengenTextKind();
    RegisterRahmenKind();
    RegisterNWKTabelleKind();
    RegisterNWKTonneKind();
    // The panel names the diagonal stripe where a text option does not apply to it.
    FieldProps().FormArtHook = [](const TFeldBasis* Feld) {
        const auto* form = dynamic_cast<const TFeldForm*>(Feld);
        return form ? int32_t(form->FormTyp()) : -1;
    };
}

#include "ui/properties/FieldKindList.h"

// One line per kind. A kind's line calls its registration beside its dialog (or in its field folder for
// a kind without one), which registers the field folder's parts (class, tool, commands, document parts)
// and the dialog's.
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
}

// The hazard label field's registration: factory and tool command from its field folder.
#include "fields/hazard/FeldCLP_GHS.h"
#include "ui/properties/FieldKindList.h"

void RegisterCLP_GHSKind() { RegisterFeldCLP_GHS(); }

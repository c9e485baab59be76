/*
 * Runs four registrations in a fixed order, field kinds first, and keeps no state of its own.
 */
#include "app/ProgramParts.h"

#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/TextDialogs.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"

void RegisterProgramParts()
{
    RegisterFieldKinds();
    RegisterSeitenHilfen();
    RegisterLayoutDienste();
    RegisterTextDialogs();
}

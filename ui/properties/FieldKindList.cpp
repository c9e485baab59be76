#include "ui/properties/FieldKindList.h"

// The kinds in the order of TAGORA_FIELD_KINDS (FieldKindList.h), one line a kind there. A kind's line
// calls its registration beside its dialog (or in its field folder for a kind without one), which
// registers the field folder's parts (class, tool, commands, document parts) and the dialog's.
void RegisterFieldKinds()
{
#define TAGORA_REGISTER_FIELD_KIND(Register) Register();
    TAGORA_FIELD_KINDS(TAGORA_REGISTER_FIELD_KIND)
#undef TAGORA_REGISTER_FIELD_KIND
}

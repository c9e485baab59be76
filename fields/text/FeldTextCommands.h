// The plain text field's commands of the main window: its alignment entries of the field pop-up and
// the change into a variable text.
#pragma once

struct TFieldKind;

void DescribeFeldTextCommands(TFieldKind& Kind);

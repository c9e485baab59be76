// Where every dialog, frame and tool window of the program joins the dialog catalogue
// (ui/controls/dialogs/DialogRegistry.h). A new window adds its line to RegisterProgramDialogs; the
// windows of a field kind come from its description (document/fields/FieldKinds.h).
//
// The factories run apart from a started program: each builds the context its window needs (a
// sheet pool in a temporary folder, the undo manager, a main window with its layout, a small data
// source) and hands it out with the window, so a catalogue entry can be built and thrown away at any
// time. The running program never calls them.
#pragma once

// Registers every window; calling it again changes nothing.
void RegisterProgramDialogs();

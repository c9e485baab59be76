// Connects the font chooser and the special-character picker to the hooks through which the text
// frames open them. Called once at start-up (and by tests that use the frames with the dialogs).
#pragma once

void RegisterTextDialogs();

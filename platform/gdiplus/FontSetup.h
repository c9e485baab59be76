// Registers the fonts the program ships with beside the system's (Tahoma, Marlett, Wingdings, Symbol …).
#pragma once

// Adds every font file of /usr/share/wine/fonts to the application's font database.
// Call once, right after the QApplication exists; later calls do nothing.
void RegisterProgramFonts();

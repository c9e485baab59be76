// The main window's picture-font commands: "Neuer Grafiktext" (refused with a hint while no picture font
// is installed), "Grafikschriften ...", the graphic-text field's dialog and page menu, and the questions
// the field and its frame ask of the window (a replacement for a missing font, the font editor).
#pragma once

#include <functional>

class QMenu;
class TMainActions;

// Arm starts drawing a graphic-text field.
void InstallGraphicTextCommands(TMainActions& Actions, std::function<void()> Arm);
// Lets go of what InstallGraphicTextCommands set for the field and its frame.
void RemoveGraphicTextHooks();
void FillGraphicTextPageMenu(QMenu* Menu);
// The hint shown by "Neuer Grafiktext" while the pool is empty; true when the user asked for a new font.
bool AskNoGraphicFont();

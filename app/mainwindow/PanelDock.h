// The property panel in the main window's right dock: the dock panel PnEigenschaften with its
// expand strip, the panel host, the panel model's frames, and the hooks through which the selection,
// undo and redo, mouse moves and the own window messages reach the panel.
#pragma once

class QDockWidget;
class TFrmMain;

void DockPropertyPanel(TFrmMain* Form, QDockWidget* Dock);
// Frees the panel's frames and unhooks it; the main window calls it first when it goes.
void UndockPropertyPanel();
// Collapses the panel while a field's dialog shows; returns whether it was open.
bool CollapsePropertyPanel();
// Opens the panel again after the dialog, so that the work area keeps its scale.
void ExpandPropertyPanel();

// What every polygon editor shares: the part and shape pop-up menus with their pictures, the eleven
// editor cursors, and the key watch that tells the shape under the mouse when Shift or Ctrl goes
// down or up, whichever control has the focus. InitPolygonEditor sets them up once (the program's
// start does, and any host may call it again); DonePolygonEditor takes them down.
#pragma once

#include "shapes/ShapeEditing.h"

#include <QIcon>
#include <QPoint>

#include <vector>

class QAction;
class QMenu;
class TGPEditBox;
class TGPExtPolygons;

void InitPolygonEditor();
void DonePolygonEditor();

// The menus, created by InitPolygonEditor: the part menu has ten items, the shape menu eleven
// (separators included), in their fixed order.
QMenu* PartPopupMenu();
QMenu* ShapePopupMenu();
// The items' pictures in creation order.
const std::vector<QIcon>& EditorMenuImages();

// The menus' commands act on Shape from now on.
void AssignMenuHandlers(TGPExtPolygons* Shape, TGPEditBox* EditBox);
// Sets the part menu's visible items by the current part and the last mouse position.
void PartMenuPopup(TGPExtPolygons* Shape);
// Shows a menu for Shape at a screen position and runs the chosen command.
void ShowEditorMenu(TEditorPopup Popup, TGPExtPolygons* Shape, TGPEditBox* EditBox, const QPoint& GlobalPos);

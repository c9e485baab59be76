// The entries of Qt's edit menus (line edits, text edits), known whichever language the menu speaks.
#pragma once

#include <QString>

class QAction;

namespace vcl_detail {
// The name of an entry of a Qt edit menu ("edit-paste", "edit-cut", "edit-copy", "edit-undo", "edit-redo",
// "edit-select-all", "edit-delete"), read from its shortcut or its caption where Qt gives it no object name;
// empty for any other entry.
QString EditMenuActionName(const QAction* Action);
} // namespace vcl_detail

// Drags a panel of a collapsible panel group by its caption onto another panel, as a user does.
#pragma once

#include "pictures/ui/DragablePanelGroups.h"
#include "ui/controls/MouseSupport.h"

inline void DragPanel(TDragablePanel* Source, TDragablePanel* Target)
{
    const QPoint start = Source->TextRect().center();
    MousePress(Source, start);
    MouseMove(Source, start + QPoint(10, 0));
    const QPoint over = Source->mapFromGlobal(Target->mapToGlobal(QPoint(40, 10)));
    MouseMove(Source, over);
    MouseRelease(Source, over);
}

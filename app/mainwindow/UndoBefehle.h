// The commands "&Rückgängig" and "Wiederherstellen": the kind of the newest undo or redo step decides
// what is restored and how the selection, the object overview and the property panel follow. Steps of
// pages, layers, the layout, grid and guide lines leave the field selection alone; steps of fields clear
// it first and make the restored field current.
#pragma once

#include <QString>

#include <functional>

class TFeldBasis;

// What the main window does after a step; each may stay unset.
struct TUndoBefehlHooks {
    std::function<void()> FillInspektorTree;   // the object overview is rebuilt from the page's layers
    std::function<void()> UpdateProps;         // the property panel shows the selected field or its empty state
    std::function<void()> Repaint;
    std::function<void()> CheckItems;
};

void AcEditUndoExecute(const TUndoBefehlHooks& Hooks);
void AcEditRedoExecute(const TUndoBefehlHooks& Hooks);
// The hints of the two commands: the text of the next step.
QString AcEditUndoHint();
QString AcEditRedoHint();

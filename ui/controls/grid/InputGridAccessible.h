// What a screen reader reads of an input grid: a table whose children are its data rows, each named by its row
// number and the texts of its cells, checked when its check-box cell is ticked, selected when it is the current
// row, and placed where the grid draws it.
#pragma once

class QAccessibleInterface;
class QObject;

// The interface of an input grid; nullptr for any other object.
QAccessibleInterface* AccessibleInputGrid(QObject* Object);

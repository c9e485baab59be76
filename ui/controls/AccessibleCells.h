// A widget that draws a grid of choices itself (a picker of shapes or forms) is read by assistive tools
// as a list whose items are its cells: each named by the widget, placed where it shows on the screen
// (offscreen while scrolled out of view) and selected when chosen. A widget takes part by deriving from
// TAccessibleCellSource; the program's accessibility factory answers for it from the first query on.
#pragma once

#include <QRect>
#include <QString>

#include <cstdint>

class QAccessibleInterface;
class QObject;

class TAccessibleCellSource {
public:
    virtual ~TAccessibleCellSource() = default;
    virtual int32_t AccessibleCellCount() const = 0;
    virtual QString AccessibleCellName(int32_t Index) const = 0;
    // The cell in the widget's own pixels while it shows whole, else empty.
    virtual QRect AccessibleCellRect(int32_t Index) const = 0;
    virtual bool AccessibleCellSelected(int32_t Index) const = 0;
};

// The list interface of a widget that is a TAccessibleCellSource; nullptr for any other object.
QAccessibleInterface* AccessibleCellList(QObject* Object);

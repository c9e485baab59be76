// Test helper: the unit a person reads beside a number input.
#pragma once

#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

#include <climits>

// The text of the visible label that starts right of Input, on its line, at most MaxGap pixels away;
// empty when there is none. Both must be shown (their geometry is read).
inline QString UnitBeside(const QWidget* Input, int MaxGap = 12)
{
    const QWidget* window = Input->window();
    const QRect box(Input->mapTo(window, QPoint(0, 0)), Input->size());
    const QLabel* nearest = nullptr;
    int gap = INT_MAX;
    for (const QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(window) || l->text().isEmpty())
            continue;
        const QRect r(l->mapTo(window, QPoint(0, 0)), l->size());
        if (r.top() > box.center().y() || r.bottom() < box.center().y() || r.left() < box.right() - 1)
            continue;
        if (r.left() - box.right() < gap) {
            gap = r.left() - box.right();
            nearest = l;
        }
    }
    if (!nearest || gap > MaxGap)
        return QString();
    return nearest->text();
}

// A row of equal cells, one column per entry of a list the frames edit (dancing values, effect
// colours): a press selects a column, releasing it over another column moves the entry there. The
// cells are painted by the subclass.
#pragma once

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>

class TColumnGrid : public QWidget {
public:
    TColumnGrid(QWidget* Parent, int32_t CellWidth) : QWidget(Parent), FCellWidth(CellWidth)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

    int32_t CellWidth() const { return FCellWidth; }
    int32_t Columns() const { return FColumns; }
    int32_t Col() const { return FCol; }
    void SetColumns(int32_t Count)
    {
        FColumns = Count;
        FCol = std::clamp(FCol, 0, std::max(Count - 1, 0));
        update();
    }
    void SetCol(int32_t Column)
    {
        FCol = std::clamp(Column, 0, std::max(FColumns - 1, 0));
        update();
    }
    // The column at X; -1 beside the cells.
    int32_t ColumnAt(int32_t X) const
    {
        const int32_t c = X / FCellWidth;
        return X >= 0 && c < FColumns ? c : -1;
    }

    std::function<void(int32_t Col)> OnSelect;
    std::function<void(int32_t Col)> OnDrop;

protected:
    void mousePressEvent(QMouseEvent* Event) override
    {
        FDragFrom = -1;
        const int32_t c = ColumnAt(int32_t(Event->position().x()));
        if (c < 0 || Event->button() != Qt::LeftButton)
            return;
        SetCol(c);
        FDragFrom = c;
        if (OnSelect)
            OnSelect(c);
    }

    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        const int32_t c = ColumnAt(int32_t(Event->position().x()));
        if (FDragFrom >= 0 && c >= 0 && c != FDragFrom && OnDrop)
            OnDrop(c);
        FDragFrom = -1;
    }

    void changeEvent(QEvent* Event) override
    {
        if (Event->type() == QEvent::EnabledChange)
            update();
        QWidget::changeEvent(Event);
    }

private:
    int32_t FCellWidth;
    int32_t FColumns = 0;
    int32_t FCol = 0;
    int32_t FDragFrom = -1;
};

/*
 * Shows a flat list of values as equal cells in a vertically scrolled grid. An item's index is its
 * column plus its row times FColCount, and painting, hit testing, selection and accessibility all
 * rest on that formula. Changes to the number of items or columns go through UpdateRows, which
 * derives FRowCount and then renews the scroll range; changes of cell size need only the new
 * range. Mouse and keyboard choices meet in Choose, which selects the item before it reports it.
 */
#include "ui/controls/grid/BitmapGrid.h"

#include "platform/vcl/SwitchedOff.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

TBitmapGrid::TBitmapGrid(QWidget* Parent) : QAbstractScrollArea(Parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DimWhenSwitchedOff(this);
}

void TBitmapGrid::Add(intptr_t Value)
{
    FData.push_back(Value);
    UpdateRows();
}

void TBitmapGrid::Fill(const std::vector<intptr_t>& Values)
{
    FData = Values;
    UpdateRows();
}

void TBitmapGrid::Clear()
{
    FData.clear();
    // An empty grid keeps one row, the same floor that UpdateRows applies.
    FRowCount = 1;
    UpdateScrollBars();
}

intptr_t TBitmapGrid::GetData(int32_t ACol, int32_t ARow) const
{
    if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount)
        return -1;
    // Passing the row and column test does not prove that an item exists, as the last row may be
    // part filled. Seven items in 5 columns make 2 rows, and column 3 of row 1 gives index 8,
    // which is past the data and yields -1.
    const size_t i = size_t(ACol + ARow * FColCount);
    return i < FData.size() ? FData[i] : -1;
}

void TBitmapGrid::SetData(int32_t ACol, int32_t ARow, intptr_t Value)
{
    if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount)
        return;
    const size_t i = size_t(ACol + ARow * FColCount);
    if (i < FData.size()) {
        FData[i] = Value;
        viewport()->update();
    }
}

TRect TBitmapGrid::CellRect(int32_t ACol, int32_t ARow) const
{
    // The result is in viewport coordinates: with 40-pixel rows and the bar at 80, row 3 starts at
    // 120 - 80 = 40.
    const int32_t top = ARow * FRowHeight - verticalScrollBar()->value();
    return TRect(ACol * FColWidth, top, (ACol + 1) * FColWidth, top + FRowHeight);
}

QString TBitmapGrid::AccessibleCellName(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        return QString();
    return CellName ? CellName(FData[size_t(Index)], Index) : QString::number(Index + 1);
}

QRect TBitmapGrid::AccessibleCellRect(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        return QRect();
    const QRect cell = CellRect(Index % FColCount, Index / FColCount).ToQRect();
    // A cell that is even partly scrolled out gets an empty rectangle, like an invalid index. The
    // others are mapped from the viewport to the whole widget.
    if (!viewport()->rect().contains(cell))
        return QRect();
    return QRect(viewport()->mapTo(this, cell.topLeft()), cell.size());
}

bool TBitmapGrid::MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const
{
    // Adding the scroll offset turns Y into a content position: Y 50 with the bar at 40 is 90,
    // which is row 2 at 40 pixels a row. Division truncates toward zero, so X -5 would land in
    // column 0; the sign tests below reject it. The outputs are written even when the result is
    // false.
    ACol = X / std::max(1, FColWidth);
    ARow = (Y + verticalScrollBar()->value()) / std::max(1, FRowHeight);
    return X >= 0 && Y >= 0 && ACol < FColCount && ARow < FRowCount;
}

void TBitmapGrid::SetColCount(int32_t Value)
{
    FColCount = std::max(1, Value);
    UpdateRows();
}

void TBitmapGrid::SetDefaultColWidth(int32_t Value)
{
    FColWidth = std::max(1, Value);
    UpdateScrollBars();
}

void TBitmapGrid::SetDefaultRowHeight(int32_t Value)
{
    FRowHeight = std::max(1, Value);
    UpdateScrollBars();
}

void TBitmapGrid::SetItemIndex(int32_t Value)
{
    // Selecting the current item again stops here, so it does not scroll the item back into view.
    if (Value == FItemIndex)
        return;
    FItemIndex = Value < 0 || Value >= Count() ? -1 : Value;
    ScrollToItem();
    viewport()->update();
}

void TBitmapGrid::ScrollToItem()
{
    // Whole rows from the top; the chosen item's row among the rows wholly shown.
    QScrollBar* sb = verticalScrollBar();
    int32_t first = sb->value() / FRowHeight;
    if (FItemIndex >= 0) {
        const int32_t row = FItemIndex / FColCount;
        // A viewport lower than one row still counts as showing one. With 3 rows shown from row 2,
        // an item in row 6 gives 6 - 3 + 1 = 4 as the first row, so rows 4 to 6 appear.
        const int32_t shown = std::max(1, viewport()->height() / FRowHeight);
        if (row < first)
            first = row;
        else if (row >= first + shown)
            first = row - shown + 1;
    }
    // This also snaps a position between rows to a row's top, even with nothing selected: 50
    // becomes 40 with 40-pixel rows.
    sb->setValue(first * FRowHeight);
}

// FItemIndex is not reset when the data is replaced or cleared, so it is checked against the
// present count before use.
intptr_t TBitmapGrid::Value() const { return FItemIndex >= 0 && FItemIndex < Count() ? FData[size_t(FItemIndex)] : FNoValue; }

void TBitmapGrid::SetValue(intptr_t Item)
{
    if (Item == FNoValue) {
        SetItemIndex(-1);
        return;
    }
    // Of equal values the first is selected, and a value that is not in the list clears the
    // selection.
    const auto it = std::find(FData.begin(), FData.end(), Item);
    SetItemIndex(it == FData.end() ? -1 : int32_t(it - FData.begin()));
}

void TBitmapGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    if (!OnDrawCell)
        return;
    const int32_t first = verticalScrollBar()->value() / FRowHeight;
    // Includes the row that the viewport's lower edge cuts through, but no row past the last.
    const int32_t last = std::min(FRowCount - 1, (verticalScrollBar()->value() + viewport()->height()) / FRowHeight);
    for (int32_t row = first; row <= last; ++row)
        for (int32_t col = 0; col < FColCount; ++col) {
            TRect r = CellRect(col, row);
            const bool selected = FItemIndex >= 0 && col + row * FColCount == FItemIndex;
            // Both branches inset the cell by 4 pixels in all, so the drawing does not shift when
            // a selection appears or goes. With a selection, each cell also gets a white ground,
            // and the selected one a red frame between the two insets.
            if (FItemIndex >= 0) {
                p.fillRect(r.ToQRect(), Qt::white);
                r = TRect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
                if (selected) {
                    p.setPen(QPen(Qt::red, 1));
                    p.setBrush(Qt::NoBrush);
                    // An outline drawn with a one-pixel pen covers one pixel more than the
                    // rectangle's width and height, hence the smaller rectangle.
                    p.drawRect(r.ToQRect().adjusted(0, 0, -1, -1));
                }
                r = TRect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
            } else
                r = TRect(r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4);
            OnDrawCell(this, col, row, GetData(col, row), r, selected, &p);
        }
}

void TBitmapGrid::Choose(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // Choosing the selected item again changes nothing here, but OnSelectCell is still raised
    // below.
    SetItemIndex(Index);
    if (OnSelectCell)
        OnSelectCell(this, Index % FColCount, Index / FColCount, FData[size_t(Index)]);
}

void TBitmapGrid::mousePressEvent(QMouseEvent* Event)
{
    int32_t col = 0, row = 0;
    const QPoint pos = Event->position().toPoint();
    // A cell past the last item is no choice.
    if (Event->button() == Qt::LeftButton && MouseToCell(pos.x(), pos.y(), col, row))
        Choose(col + row * FColCount);
}

void TBitmapGrid::keyPressEvent(QKeyEvent* Event)
{
    const int32_t n = Count();
    // Returning on an empty list also keeps the wrapping below from producing an index for an item
    // that does not exist.
    if (n == 0 || (Event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::keyPressEvent(Event);
        return;
    }
    switch (Event->key()) {
        // Left and right run through the items and wrap at either end.
        case Qt::Key_Left: Choose(FItemIndex <= 0 ? n - 1 : FItemIndex - 1); break;
        case Qt::Key_Right: Choose(FItemIndex < 0 || FItemIndex >= n - 1 ? 0 : FItemIndex + 1); break;
        case Qt::Key_Up:
            // With nothing selected the difference is negative, so Up does nothing, whereas Down
            // starts at item 0. Down stays put when no item lies below: with 7 items in 5 columns,
            // 3 + 5 = 8 is past the end.
            if (FItemIndex - FColCount >= 0)
                Choose(FItemIndex - FColCount);
            break;
        case Qt::Key_Down:
            if (FItemIndex < 0)
                Choose(0);
            else if (FItemIndex + FColCount < n)
                Choose(FItemIndex + FColCount);
            break;
        default: QAbstractScrollArea::keyPressEvent(Event); return;
    }
}

void TBitmapGrid::SetFitColumns(bool Value)
{
    FFitColumns = Value;
    // A viewport narrower than one cell gives 0 here, which SetColCount raises to 1.
    if (Value)
        SetColCount(viewport()->width() / FColWidth);
}

void TBitmapGrid::resizeEvent(QResizeEvent* Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    if (FFitColumns && viewport()->width() / FColWidth != FColCount)
        SetColCount(viewport()->width() / FColWidth);
    // The range depends on the viewport's height, so it is renewed even if the column count stays.
    // It has to precede ScrollToItem, because the bar limits any value to its current range.
    UpdateScrollBars();
    ScrollToItem();
}

void TBitmapGrid::UpdateRows()
{
    // Rounds up so that a part-filled last row counts: 11 items in 5 columns give 15 / 5 = 3 rows.
    FRowCount = std::max<int32_t>(1, (Count() + FColCount - 1) / FColCount);
    UpdateScrollBars();
}

void TBitmapGrid::UpdateScrollBars()
{
    QScrollBar* sb = verticalScrollBar();
    sb->setRange(0, std::max(0, FRowCount * FRowHeight - viewport()->height()));
    sb->setPageStep(viewport()->height());
    sb->setSingleStep(FRowHeight);
    viewport()->update();
}

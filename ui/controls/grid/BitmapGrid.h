// A picker grid: one owner-drawn item per cell, laid out row by row, with one selected item. The
// items are pointer-sized values (shape identifiers, or objects of the owner). The owner sets the
// cell size and column count and paints each cell in OnDrawCell; the user's choice arrives in
// OnSelectCell, a choice made by program raises nothing. Assistive tools read it as a list of its
// cells, named by CellName.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/rtl/Object.h"
#include "ui/controls/AccessibleCells.h"

#include <QAbstractScrollArea>

#include <cstdint>
#include <functional>
#include <vector>

class TBitmapGrid : public QAbstractScrollArea, public TObject, public TAccessibleCellSource {
public:
    // Rect is the cell's inner rectangle (after the selection frame), Selected whether it is the
    // selected cell; Data -1 for a cell past the last item.
    using TDrawCellEvent = std::function<void(TBitmapGrid* Sender, int32_t ACol, int32_t ARow, intptr_t Data,
                                              TRect& Rect, bool Selected, QPainter* Canvas)>;
    using TSelectCellEvent = std::function<void(TBitmapGrid* Sender, int32_t ACol, int32_t ARow, intptr_t Data)>;

    explicit TBitmapGrid(QWidget* Parent = nullptr);

    void Add(intptr_t Value);
    void Fill(const std::vector<intptr_t>& Values);
    void Clear();
    int32_t Count() const { return int32_t(FData.size()); }
    intptr_t GetData(int32_t ACol, int32_t ARow) const;
    void SetData(int32_t ACol, int32_t ARow, intptr_t Value);
    TRect CellRect(int32_t ACol, int32_t ARow) const;
    // The cell at a viewport position; false outside the cells.
    bool MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const;

    int32_t ColCount() const { return FColCount; }
    void SetColCount(int32_t Value);
    // As many columns as whole cells fit across the grid, counted again at each resize.
    void SetFitColumns(bool Value);
    int32_t RowCount() const { return FRowCount; }
    int32_t DefaultColWidth() const { return FColWidth; }
    void SetDefaultColWidth(int32_t Value);
    int32_t DefaultRowHeight() const { return FRowHeight; }
    void SetDefaultRowHeight(int32_t Value);

    int32_t ItemIndex() const { return FItemIndex; }
    // Selects and scrolls to the item without raising OnSelectCell; a negative index clears.
    void SetItemIndex(int32_t Value);
    intptr_t NoValue() const { return FNoValue; }
    void SetNoValue(intptr_t Value) { FNoValue = Value; }
    intptr_t Value() const;
    void SetValue(intptr_t Item);

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    // The name of the item at Index, as a screen reader reads it; unset, its number from 1.
    std::function<QString(intptr_t Data, int32_t Index)> CellName;

    int32_t AccessibleCellCount() const override { return Count(); }
    QString AccessibleCellName(int32_t Index) const override;
    QRect AccessibleCellRect(int32_t Index) const override;
    bool AccessibleCellSelected(int32_t Index) const override { return Index == FItemIndex; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // The user's choice of an item: selects it and reports it.
    void Choose(int32_t Index);
    void UpdateRows();
    void UpdateScrollBars();
    void ScrollToItem();
    std::vector<intptr_t> FData;
    int32_t FItemIndex = -1;
    intptr_t FNoValue = -1;
    bool FFitColumns = false;
    int32_t FColCount = 5;
    int32_t FRowCount = 1;
    int32_t FColWidth = 40;
    int32_t FRowHeight = 40;
};

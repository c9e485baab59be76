// The structure picker of the fill dialog: one row of cells, one structure of the library per cell,
// scrolled sideways; a click chooses the cell's structure.
#pragma once

#include <QAbstractScrollArea>

#include <functional>
#include <vector>

class TStruktur;

class TStrukturGrid : public QAbstractScrollArea {
public:
    explicit TStrukturGrid(QWidget* Parent = nullptr);

    void SetStructures(std::vector<TStruktur*> Items);
    int32_t ColCount() const { return int32_t(FItems.size()); }
    TStruktur* Objects(int32_t Col) const { return Col >= 0 && Col < ColCount() ? FItems[size_t(Col)] : nullptr; }
    int32_t Col() const { return FCol; }
    // Makes Col the current and, scrolled, the leftmost visible column.
    void SetCol(int32_t Col);
    int32_t LeftCol() const;
    int32_t CellWidth() const;

    std::function<void(int32_t Col)> OnSelectCell;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    QSize sizeHint() const override;

private:
    void UpdateScroll();
    std::vector<TStruktur*> FItems;
    int32_t FCol = -1;
};

/*
 * Draws one horizontal row of cells, one per TStruktur pointer, and lets the mouse or the arrow
 * keys pick one. The scroll bar counts whole columns, so its value is the leftmost column and the
 * base for both painting and hit testing. SetStructures replaces the list and then the scroll
 * range; a resize recomputes the range. Mouse and key choices are reported through OnSelectCell,
 * while SetStructures and SetCol change the column silently. The grid only borrows the pointers
 * and deletes none of them.
 */
#include "fills/ui/StrukturGrid.h"

#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/Strukturen.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

TStrukturGrid::TStrukturGrid(QWidget* Parent) : QAbstractScrollArea(Parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Strukturen"));
    horizontalScrollBar()->setSingleStep(1);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

int32_t TStrukturGrid::CellWidth() const { return ScaleToDpi(40); }

QSize TStrukturGrid::sizeHint() const
{
    return QSize(ScaleToDpi(300), CellWidth() + horizontalScrollBar()->sizeHint().height() + 2 * frameWidth());
}

void TStrukturGrid::SetStructures(std::vector<TStruktur*> Items)
{
    FItems = std::move(Items);
    // Column 0 becomes current at once; -1 marks an empty grid.
    FCol = FItems.empty() ? -1 : 0;
    UpdateScroll();
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

int32_t TStrukturGrid::LeftCol() const { return horizontalScrollBar()->value(); }

void TStrukturGrid::SetCol(int32_t Col)
{
    if (Col < 0 || Col >= ColCount())
        return;
    FCol = Col;
    // The scroll bar clamps the value: with 10 columns and 7 visible the range ends at 3, so
    // SetCol(8) puts column 3 leftmost and 8 is still in view.
    horizontalScrollBar()->setValue(Col);
    viewport()->update();
}

void TStrukturGrid::UpdateScroll()
{
    // Only whole cells count: 300 pixels at 40 per cell give 7. The minimum of 1 keeps the last
    // column reachable in a viewport narrower than a cell.
    const int32_t visible = std::max(1, viewport()->width() / CellWidth());
    horizontalScrollBar()->setRange(0, std::max(0, ColCount() - visible));
    horizontalScrollBar()->setPageStep(visible);
}

void TStrukturGrid::resizeEvent(QResizeEvent* Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    UpdateScroll();
}

void TStrukturGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().base());
    const int32_t w = CellWidth();
    for (int32_t c = LeftCol(), x = 0; c < ColCount() && x < viewport()->width(); ++c, x += w) {
        QRect cell(x, 0, w, std::min(w, viewport()->height()));
        p.fillRect(cell, Qt::white);
        const QRect inner = cell.adjusted(2, 2, -2, -2);
        {
            // The inner scope ends the graphics wrapper before the painter is used directly again
            // for the frame.
            TMyGraphics g(&p, false, true);
            FItems[size_t(c)]->Draw(&g, TGPRectF{float(inner.x()), float(inner.y()), float(inner.width()),
                                                  float(inner.height())});
        }
        if (c == FCol) {
            p.setPen(QPen(palette().highlight().color(), 3));
            p.setBrush(Qt::NoBrush);
            p.drawRect(inner.adjusted(-1, -1, 1, 1));
        }
    }
}

void TStrukturGrid::mousePressEvent(QMouseEvent* Event)
{
    // With 40-pixel cells and column 3 leftmost, x = 95 gives 3 + 2 = 5.
    const int32_t c = LeftCol() + int32_t(Event->position().x()) / CellWidth();
    if (c < 0 || c >= ColCount())
        return;
    FCol = c;
    viewport()->update();
    if (OnSelectCell)
        OnSelectCell(c);
}

void TStrukturGrid::keyPressEvent(QKeyEvent* Event)
{
    int32_t c = FCol;
    if (Event->key() == Qt::Key_Left)
        --c;
    else if (Event->key() == Qt::Key_Right)
        ++c;
    else {
        QAbstractScrollArea::keyPressEvent(Event);
        return;
    }
    if (c < 0 || c >= ColCount())
        return;
    FCol = c;
    // Only a step outside the visible page scrolls; c then becomes leftmost as far as the range
    // allows.
    if (c < LeftCol() || c >= LeftCol() + horizontalScrollBar()->pageStep())
        horizontalScrollBar()->setValue(c);
    viewport()->update();
    if (OnSelectCell)
        OnSelectCell(c);
}

// TInputGrid: layout arithmetic, scrolling, column widths and sizing, and painting.
#include "ui/controls/grid/InputStuff.h"

#include "drawing/gdiplus/Makers.h"
#include "foundation/settings/Basics.h"
#include "platform/vcl/ImgList.h"
#include "ui/controls/ControlPaint.h"
#include "ui/controls/buttons/StdImages.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {
// Range of a scroll bar that moves by whole columns or rows: positions 0 to 127 stand for top-left
// cells 0 to the maximum. A single column scrolls in pixels and does not use it.
constexpr int32_t ScrollScale = 127;
// Width in pixels of the strip around a column edge where the mouse can grab it.
constexpr int32_t SizingZone = 7;
} // namespace

// ---------------------------------------------------------------- extents and draw info

int32_t TInputGrid::GetColWidths(int32_t Index) const
{
    if (Index < 0)
        return FFirstColWidth;
    return Index < ColCount() ? FGridColumns->Items(Index)->CurrentWidth() : 0;
}

void TInputGrid::SetColWidths(int32_t Index, int32_t Value)
{
    if (Index >= ColCount() || Index < 0)
        RaiseGridError(QString::fromUtf8(SGridIndexOutOfRange));
    TGridColumn* c = FGridColumns->Items(Index);
    if (Value != c->Width()) {
        c->ApplyWidth(Value);
        ColWidthsChanged();
    }
}

int32_t TInputGrid::GetRowHeights(int32_t ARow) const { return ScaleToDpi(ARow < 0 ? FFixedHeight : FRowHeight); }

int32_t TInputGrid::ClientWidth() const { return width() - (FVertBar->isVisible() ? FVertBar->width() : 0); }
int32_t TInputGrid::ClientHeight() const { return height() - (FHorzBar->isVisible() ? FHorzBar->height() : 0); }

// Computes the layout that painting, hit testing and scrolling share: for both axes the fixed
// part, the first cell, the last cell that fits whole and the end of the drawn area. The size is
// passed in so that UpdateScrollRange can try out a layout before it shows or hides the scroll
// bars.
void TInputGrid::CalcDrawInfoXY(TIGDrawInfo& DrawInfo, int32_t Width, int32_t Height) const
{
    TIGAxisInfo& h = DrawInfo.Horz;
    TIGAxisInfo& v = DrawInfo.Vert;
    // One of the two options is enough to reserve room for lines everywhere on the axis, so the
    // header and the data columns stay aligned.
    h.EffectiveLineWidth = (FOptions & (igoFixedVertLine | igoVertLine)) ? FGridLineWidth : 0;
    v.EffectiveLineWidth = (FOptions & (igoFixedHorzLine | igoHorzLine)) ? FGridLineWidth : 0;
    h.FixedBoundary = FFixedCols ? FFirstColWidth + h.EffectiveLineWidth : 0;
    v.FixedBoundary = GetRowHeights(-1) + v.EffectiveLineWidth;
    h.FirstGridCell = FTopLeft.X;
    v.FirstGridCell = FTopLeft.Y;
    h.GridCellCount = ColCount();
    v.GridCellCount = FRowCount;
    h.GetExtent = [this](int32_t i) { return GetColWidths(i); };
    v.GetExtent = [this](int32_t i) { return GetRowHeights(i); };
    h.GridExtent = Width;
    v.GridExtent = Height;
    for (TIGAxisInfo* a : {&h, &v}) {
        a->GridBoundary = a->FixedBoundary;
        a->FullVisBoundary = a->FixedBoundary;
        // Starting value if not even the first cell fits: that cell is then counted as fully
        // visible.
        a->LastFullVisibleCell = a->FirstGridCell;
        const bool horz = a == &h;
        for (int32_t i = std::max(0, a->FirstGridCell); i < a->GridCellCount; ++i) {
            if (horz && !FGridColumns->Items(i)->Visible())
                continue;
            a->GridBoundary += a->GetExtent(i) + a->EffectiveLineWidth;
            if (a->GridBoundary > a->GridExtent + a->EffectiveLineWidth) {
                a->GridBoundary = a->GridExtent;
                break;
            }
            a->LastFullVisibleCell = i;
            a->FullVisBoundary = a->GridBoundary;
        }
    }
}

void TInputGrid::CalcDrawInfo(TIGDrawInfo& DrawInfo) const { CalcDrawInfoXY(DrawInfo, ClientWidth(), ClientHeight()); }

TGridCoord TInputGrid::CalcCoordFromPoint(int32_t X, int32_t Y, const TIGDrawInfo& DrawInfo, bool BelowLastRow) const
{
    const auto calc = [](const TIGAxisInfo& a, int32_t N, bool Below, int32_t Offset) {
        if (N < a.FixedBoundary)
            return -1;
        int32_t pos = a.FixedBoundary - Offset;
        for (int32_t i = std::max(0, a.FirstGridCell); i < a.GridCellCount; ++i) {
            pos += a.GetExtent(i) + a.EffectiveLineWidth;
            if (N < pos)
                return i;
        }
        return Below ? a.GridCellCount : -1;
    };
    return TGridCoord{calc(DrawInfo.Horz, X, false, FColOffset), calc(DrawInfo.Vert, Y, BelowLastRow, 0)};
}

TGridCoord TInputGrid::CalcMaxTopLeft(const TGridCoord& Coord, const TIGDrawInfo& DrawInfo) const
{
    const auto calc = [](const TIGAxisInfo& a, int32_t Start) {
        // When the start cell alone does not fit, it is returned all the same; with a start of -1
        // the loop does not run and -1 comes back, so callers apply a lower limit of 0.
        int32_t result = Start;
        int32_t space = a.GridExtent + a.EffectiveLineWidth;
        for (int32_t i = Start; i >= 0; --i) {
            const int32_t e = a.GetExtent(i);
            if (e > 0) {
                space -= e + a.EffectiveLineWidth;
                if (space < a.FixedBoundary)
                    break;
            }
            result = i;
        }
        return result;
    };
    return TGridCoord{calc(DrawInfo.Horz, Coord.X), calc(DrawInfo.Vert, Coord.Y)};
}

// Turns a range of cells into pixels of the visible area, trimming the range to the cells on
// screen. ScreenRect is left empty when the range lies outside the view, which callers use as
// their visibility test.
void TInputGrid::GridRectToScreenRect(TRect GridRect, TRect& ScreenRect, bool IncludeLine) const
{
    ScreenRect = TRect();
    if (GridRect.Right < GridRect.Left || GridRect.Bottom < GridRect.Top)
        return;
    TIGDrawInfo di;
    CalcDrawInfo(di);
    // Pixel where a cell starts, or -1 when it is scrolled away or there is no fixed column.
    const auto linePos = [&](const TIGAxisInfo& a, int32_t Line, bool Horz) {
        int32_t start = a.FixedBoundary - (Horz ? FColOffset : 0);
        if (Line < 0)
            return Horz && !FFixedCols ? -1 : 0;
        if (Line < a.FirstGridCell)
            return -1;
        for (int32_t i = a.FirstGridCell; i < Line; ++i) {
            start += a.GetExtent(i) + a.EffectiveLineWidth;
            if (start > a.GridExtent)
                return -1;
        }
        return start;
    };
    const auto axis = [&](const TIGAxisInfo& a, int32_t From, int32_t To, int32_t& Lo, int32_t& Hi, bool Horz) {
        // The cell after the last full one may still show in part, so only cells beyond it are
        // rejected.
        if (From > a.LastFullVisibleCell + 1)
            return false;
        if (From >= 0 && From < a.FirstGridCell) {
            if (To < a.FirstGridCell)
                return false;
            From = a.FirstGridCell;
        }
        if (To > a.LastFullVisibleCell)
            To = a.LastFullVisibleCell + 1 < a.GridCellCount ? a.LastFullVisibleCell + 1 : a.LastFullVisibleCell;
        Lo = linePos(a, From, Horz);
        const int32_t last = linePos(a, To, Horz);
        if (Lo < 0 || last < 0)
            return false;
        // A cell that is only partly visible is cut off at the edge of the client area: one from
        // 223 to 323 in an extent of 250 ends at 250.
        Hi = std::min(last + a.GetExtent(To), a.GridExtent) + (IncludeLine ? a.EffectiveLineWidth : 0);
        return true;
    };
    TRect r;
    if (!axis(di.Horz, GridRect.Left, GridRect.Right, r.Left, r.Right, true) ||
        !axis(di.Vert, GridRect.Top, GridRect.Bottom, r.Top, r.Bottom, false))
        return;
    ScreenRect = r;
}

TRect TInputGrid::CellRect(int32_t ACol, int32_t ARow) const
{
    TRect r;
    GridRectToScreenRect(TRect(ACol, ARow, ACol, ARow), r, false);
    return r;
}

// The button editor asks for the lines too and covers one pixel more on each side than the cell.
TRect TInputGrid::CellEditRect(int32_t ACol, int32_t ARow, bool IncludeLines) const
{
    TRect r = CellRect(ACol, ARow);
    if (IncludeLines && !r.IsEmpty())
        r = TRect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
    return r;
}

int32_t TInputGrid::QueryGridWidth() const
{
    TIGDrawInfo di;
    CalcDrawInfo(di);
    return di.Horz.GridBoundary;
}

int32_t TInputGrid::QueryGridHeight() const
{
    TIGDrawInfo di;
    CalcDrawInfo(di);
    return di.Vert.GridBoundary;
}

// Counts from the first column to the last one that fits whole, columns in between included even
// if hidden.
int32_t TInputGrid::QueryVisibleColCount() const
{
    TIGDrawInfo di;
    CalcDrawInfo(di);
    return di.Horz.LastFullVisibleCell - FTopLeft.X + 1;
}

int32_t TInputGrid::QueryVisibleRowCount() const
{
    TIGDrawInfo di;
    CalcDrawInfo(di);
    return di.Vert.LastFullVisibleCell - FTopLeft.Y + 1;
}

TGridCoord TInputGrid::MouseCoord(int32_t X, int32_t Y)
{
    if (X < 0 || Y < 0)
        return TGridCoord{-1, -1};
    TIGDrawInfo di;
    CalcDrawInfo(di);
    return CalcCoordFromPoint(X, Y, di, false);
}

// ---------------------------------------------------------------- repainting

void TInputGrid::InvalidateGrid()
{
    if (!FUpdate)
        update();
}

void TInputGrid::InvalidateCell(int32_t ACol, int32_t ARow)
{
    if (FUpdate)
        return;
    TRect r;
    GridRectToScreenRect(TRect(ACol, ARow, ACol, ARow), r, true);
    if (!r.IsEmpty())
        update(r.ToQRect());
}

void TInputGrid::InvalidateRow(int32_t ARow)
{
    if (FUpdate)
        return;
    TRect r;
    GridRectToScreenRect(TRect(0, ARow, QueryVisibleColCount() + 1, ARow), r, true);
    if (!r.IsEmpty())
        update(QRect(0, r.Top, ClientWidth(), r.Height()));
}

// ---------------------------------------------------------------- scrolling

bool TInputGrid::ClampInView(const TGridCoord& Coord)
{
    TIGDrawInfo di;
    CalcDrawInfo(di);
    if (Coord.X >= FTopLeft.X && Coord.X <= di.Horz.LastFullVisibleCell && Coord.Y >= FTopLeft.Y &&
        Coord.Y <= di.Vert.LastFullVisibleCell)
        return true;
    // Gives the shortest scroll: a cell before the view becomes the first one, and a cell after it
    // becomes the last one that fits. With room for two columns of 100 after the fixed part,
    // showing column 4 moves the left column to 3.
    const TGridCoord maxTopLeft = CalcMaxTopLeft(Coord, di);
    const TGridCoord old = FTopLeft;
    if (Coord.X < FTopLeft.X)
        FTopLeft.X = Coord.X;
    else if (Coord.X > di.Horz.LastFullVisibleCell)
        FTopLeft.X = maxTopLeft.X;
    if (Coord.Y < FTopLeft.Y)
        FTopLeft.Y = Coord.Y;
    else if (Coord.Y > di.Vert.LastFullVisibleCell)
        FTopLeft.Y = maxTopLeft.Y;
    FTopLeft.X = std::max(0, FTopLeft.X);
    // An empty grid may keep -1 as its top row, which tells paintEvent that there are no rows to
    // draw.
    FTopLeft.Y = std::max(FRowCount > 0 ? 0 : -1, FTopLeft.Y);
    if (!(old == FTopLeft))
        TopLeftMoved(old);
    return true;
}

// Scrolls to the given cell without checking its range; KeyDown and ModifyScrollBar clamp before
// they call.
void TInputGrid::MoveTopLeft(int32_t ALeft, int32_t ATop)
{
    if (ALeft == FTopLeft.X && ATop == FTopLeft.Y)
        return;
    const TGridCoord old = FTopLeft;
    FTopLeft = TGridCoord{ALeft, ATop};
    TopLeftMoved(old);
}

void TInputGrid::ApplyLeftCol(int32_t Value)
{
    if (Value != FTopLeft.X)
        MoveTopLeft(Value, FTopLeft.Y);
}

void TInputGrid::ApplyTopRow(int32_t Value)
{
    if (Value != FTopLeft.Y)
        MoveTopLeft(FTopLeft.X, Value);
}

void TInputGrid::TopLeftMoved(const TGridCoord& OldTopLeft)
{
    UpdateScrollPos();
    TIGDrawInfo di;
    CalcDrawInfo(di);
    const auto distance = [](const TIGAxisInfo& a, int32_t From, int32_t To) {
        int32_t d = 0;
        for (int32_t i = std::min(From, To); i < std::max(From, To); ++i)
            d += a.GetExtent(std::max(0, i)) + a.EffectiveLineWidth;
        return From > To ? d : -d;
    };
    const int32_t dx = distance(di.Horz, OldTopLeft.X, FTopLeft.X);
    const int32_t dy = distance(di.Vert, OldTopLeft.Y, FTopLeft.Y);
    // When the shift is as large as the data area no old pixel can be reused, so everything is
    // repainted.
    if (std::abs(dx) >= di.Horz.GridBoundary - di.Horz.FixedBoundary ||
        std::abs(dy) >= di.Vert.GridBoundary - di.Vert.FixedBoundary)
        InvalidateGrid();
    else
        ScrollData(dx, dy);
    TopLeftChanged();
}

void TInputGrid::TopLeftChanged()
{
    // The editor is moved before the host is told, so a handler finds it in its new place.
    UpdateEditorPos();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

// Horizontal scrolling takes the header along but not the fixed column, and vertical scrolling
// takes the fixed column along but not the header; the two rectangles start accordingly.
void TInputGrid::ScrollData(int32_t DX, int32_t DY)
{
    if (FUpdate)
        return;
    TIGDrawInfo di;
    CalcDrawInfo(di);
    const int32_t w = ClientWidth(), h = ClientHeight();
    // Only the moved part is painted again; the rest of the pixels are moved.
    if (DX != 0)
        scroll(DX, 0, QRect(di.Horz.FixedBoundary, 0, w - di.Horz.FixedBoundary, h));
    if (DY != 0)
        scroll(0, DY, QRect(0, di.Vert.FixedBoundary, w, h - di.Vert.FixedBoundary));
    if (FOptions & igoRowSelect)
        InvalidateRow(FCurrent.Y);
}

// Carries out one scroll bar action or wheel step. Rows, and columns when there are several,
// scroll by whole cells through MoveTopLeft; a lone column scrolls in pixels through FColOffset,
// since no other column could become the first one.
void TInputGrid::ModifyScrollBar(TScrollBarKind ScrollBar, TGridScrollCode ScrollCode, int32_t Pos, bool UseRightToLeft)
{
    (void)UseRightToLeft;
    if (isVisible() && CanFocus() && !hasFocus() && !(FEditControl && FEditControl->Focused()))
        setFocus(Qt::OtherFocusReason);
    TIGDrawInfo di;
    CalcDrawInfo(di);
    if (ScrollBar == SB_HORZ && ColCount() == 1) {
        // The part of the column that does not fit: width 500 in a client width of 321 with a
        // fixed part of 21 leaves 200 pixels to scroll.
        const int32_t maxOffset = std::max(0, GetColWidths(0) - (ClientWidth() - di.Horz.FixedBoundary));
        const int32_t page = ClientWidth() - di.Horz.FixedBoundary;
        const int32_t line = fontMetrics().horizontalAdvance(QLatin1Char('0'));
        int32_t offset = FColOffset;
        switch (ScrollCode) {
        case SB_LINEUP: offset -= line; break;
        case SB_LINEDOWN: offset += line; break;
        case SB_PAGEUP: offset -= page; break;
        case SB_PAGEDOWN: offset += page; break;
        case SB_THUMBPOSITION: offset = Pos; break;
        // Dragging scrolls live only with igoThumbTracking; SB_THUMBPOSITION applies in either
        // case.
        case SB_THUMBTRACK:
            if (FOptions & igoThumbTracking)
                offset = Pos;
            break;
        case SB_TOP: offset = 0; break;
        case SB_BOTTOM: offset = maxOffset; break;
        }
        offset = std::clamp(offset, 0, maxOffset);
        if (offset != FColOffset) {
            const int32_t old = FColOffset;
            FColOffset = offset;
            ScrollData(old - offset, 0);
            InvalidateGrid();
            UpdateScrollPos();
        }
        return;
    }
    const TGridCoord maxTopLeft = CalcMaxTopLeft(TGridCoord{ColCount() - 1, FRowCount - 1}, di);
    const TIGAxisInfo& a = ScrollBar == SB_HORZ ? di.Horz : di.Vert;
    const int32_t max = ScrollBar == SB_HORZ ? maxTopLeft.X : maxTopLeft.Y;
    const int32_t cur = ScrollBar == SB_HORZ ? FTopLeft.X : FTopLeft.Y;
    // The last full cell becomes the first one of the next page: rows 10 to 19 in view give a step
    // of 9.
    const int32_t pageDown = std::max(1, a.LastFullVisibleCell - a.FirstGridCell);
    // Going back, the page has to be measured from the cells before the view, as columns differ in
    // width: the current first cell becomes the last full one.
    const TGridCoord pageUpTopLeft = CalcMaxTopLeft(FTopLeft, di);
    const int32_t pageUp = std::max(1, cur - (ScrollBar == SB_HORZ ? pageUpTopLeft.X : pageUpTopLeft.Y));
    int32_t pos = cur;
    switch (ScrollCode) {
    case SB_LINEUP: pos = cur - 1; break;
    case SB_LINEDOWN: pos = cur + 1; break;
    case SB_PAGEUP: pos = cur - pageUp; break;
    case SB_PAGEDOWN: pos = cur + pageDown; break;
    // Maps the bar's 0 to 127 onto cells in 64-bit arithmetic, so a large row count cannot
    // overflow: position 64 with a maximum of 200 gives 100.
    case SB_THUMBPOSITION: pos = max > 0 ? int32_t(int64_t(Pos) * max / ScrollScale) : 0; break;
    case SB_THUMBTRACK:
        if (FOptions & igoThumbTracking)
            pos = max > 0 ? int32_t(int64_t(Pos) * max / ScrollScale) : 0;
        break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = max; break;
    }
    // Hidden columns take no place: the step goes on past them.
    if (ScrollBar == SB_HORZ)
        while (pos > 0 && pos < ColCount() - 1 && GetColWidths(pos) == 0 && pos != cur)
            pos += pos > cur ? 1 : -1;
    pos = std::clamp(pos, 0, std::max(0, max));
    if (ScrollBar == SB_HORZ)
        MoveTopLeft(pos, FTopLeft.Y);
    else
        MoveTopLeft(FTopLeft.X, pos);
}

// Each bar leaves the corner free when the other one is shown. isVisibleTo is asked instead of
// isVisible, as it also answers for a grid that is not on screen yet.
void TInputGrid::LayoutScrollBars()
{
    const int32_t bw = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const bool v = FVertBar->isVisibleTo(this), h = FHorzBar->isVisibleTo(this);
    FVertBar->setGeometry(width() - bw, 0, bw, height() - (h ? bw : 0));
    FHorzBar->setGeometry(0, height() - bw, width() - (v ? bw : 0), bw);
}

void TInputGrid::UpdateScrollRange()
{
    // Stops a nested call made while the bars are being changed; the scope guard clears the flag
    // on every way out, exceptions included.
    if (FInScrollRange)
        return;
    FInScrollRange = true;
    const auto guard = qScopeGuard([this] { FInScrollRange = false; });
    const TGridCoord old = FTopLeft;
    const int32_t bw = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const bool wantH = FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth;
    const bool wantV = FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth;
    bool showH = false, showV = false;
    // Two passes: a vertical bar that appears narrows the width the horizontal one is decided on.
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass uses the bars decided by the one before: with a bar width of 16 and a width of
        // 300, the second pass works with 284 if the first found a vertical bar necessary.
        const int32_t w = width() - (showV ? bw : 0);
        const int32_t h = height() - (showH ? bw : 0);
        TIGDrawInfo di;
        CalcDrawInfoXY(di, w, h);
        const TGridCoord maxTopLeft = CalcMaxTopLeft(TGridCoord{ColCount() - 1, FRowCount - 1}, di);
        if (ColCount() == 1)
            showH = wantH && GetColWidths(0) > w - di.Horz.FixedBoundary;
        else
            showH = wantH && maxTopLeft.X > 0;
        showV = wantV && maxTopLeft.Y > 0;
    }
    FHorzBar->setVisible(showH);
    FVertBar->setVisible(showV);
    LayoutScrollBars();
    TIGDrawInfo di;
    CalcDrawInfo(di);
    const TGridCoord maxTopLeft = CalcMaxTopLeft(TGridCoord{ColCount() - 1, FRowCount - 1}, di);
    if (ColCount() == 1) {
        const int32_t maxOffset = std::max(0, GetColWidths(0) - (ClientWidth() - di.Horz.FixedBoundary));
        FHorzBar->setRange(0, maxOffset);
        FHorzBar->setPageStep(std::max(1, ClientWidth() - di.Horz.FixedBoundary));
        FColOffset = std::min(FColOffset, maxOffset);
    } else {
        FHorzBar->setRange(0, maxTopLeft.X > 0 ? ScrollScale : 0);
        FColOffset = 0;
        // Pulls the view back when the grid has grown or columns have gone, so that no needless
        // gap is left after the last one.
        if (FTopLeft.X > std::max(0, maxTopLeft.X))
            FTopLeft.X = std::max(0, maxTopLeft.X);
    }
    FVertBar->setRange(0, maxTopLeft.Y > 0 ? ScrollScale : 0);
    if (FRowCount > 0 && FTopLeft.Y > std::max(0, maxTopLeft.Y))
        FTopLeft.Y = std::max(0, maxTopLeft.Y);
    UpdateScrollPos();
    if (!(old == FTopLeft)) {
        InvalidateGrid();
        TopLeftChanged();
    }
}

void TInputGrid::UpdateScrollPos()
{
    // Widths are settled first, because the layout and the maximum top-left cell depend on them.
    UpdateColWidths(ColCount());
    TIGDrawInfo di;
    CalcDrawInfo(di);
    const TGridCoord maxTopLeft = CalcMaxTopLeft(TGridCoord{ColCount() - 1, FRowCount - 1}, di);
    // The bar position is only an approximation: top row 100 of 200 is set as 63, which
    // ModifyScrollBar would turn back into 99. Blocking the signals keeps such a rounded value
    // from scrolling the grid.
    const QSignalBlocker bh(FHorzBar), bv(FVertBar);
    if (ColCount() == 1)
        FHorzBar->setValue(FColOffset);
    else
        FHorzBar->setValue(maxTopLeft.X > 0 ? int32_t(int64_t(FTopLeft.X) * ScrollScale / maxTopLeft.X) : 0);
    FVertBar->setValue(maxTopLeft.Y > 0 ? int32_t(int64_t(std::max(0, FTopLeft.Y)) * ScrollScale / maxTopLeft.Y) : 0);
}

void TInputGrid::UpdateColWidths(int32_t Count)
{
    Count = std::min(Count, ColCount());
    if (!FAutoColSizing || !FGridColumns->HasAutoSizing()) {
        for (int32_t i = 0; i < Count; ++i)
            FGridColumns->Items(i)->DefaultWidth();
        return;
    }
    const int32_t lineWidth = (FOptions & (igoFixedVertLine | igoVertLine)) ? FGridLineWidth : 0;
    int32_t autoSum = 0, autoCount = 0;
    int32_t fixedSum = (FFirstColWidth + lineWidth) * FFixedCols;
    for (int32_t i = 0; i < Count; ++i)
        FGridColumns->Items(i)->GetWidths(lineWidth, autoSum, fixedSum, autoCount);
    fixedSum -= lineWidth;
    const int32_t available = ClientWidth() - 1;
    if (autoSum + fixedSum >= available || autoCount == 0)
        return;
    int32_t rest = available - fixedSum;
    // An even share to begin with: 300 pixels for 3 columns give 100 each. The loop ends early
    // once autoCount has dropped to 0.
    int32_t share = rest / autoCount;
    for (int32_t i = 0; i < Count && autoCount > 0; ++i)
        FGridColumns->Items(i)->DoAutoSizing(share, rest, autoCount);
}

// Fits a column to its widest cell text, as on a double click in the header. Every row is read
// through GetCellText, so the time grows with the row count. The caption is not measured, and a
// column without text keeps its width.
void TInputGrid::AutoSizeColumn(int32_t ACol)
{
    if (ACol < 0 || ACol >= ColCount())
        return;
    const TGridColumnType k = FGridColumns->Items(ACol)->GridColType();
    if (k == gctCheckBox || k == gctButton || k == gctEditButton || k == gctImage || k == gctColorBox)
        return;
    int32_t largest = 0;
    for (int32_t r = 0; r < ItemCount(); ++r) {
        const QString t = GetCellText(ACol, r);
        if (!t.isEmpty())
            largest = std::max(largest, int32_t(fontMetrics().horizontalAdvance(t)));
    }
    if (largest > 0) {
        TIGDrawInfo di;
        CalcDrawInfo(di);
        // The 4 pixels match the margins of 2 on both sides that DrawCell leaves around text.
        // SetColWidths takes unscaled widths, hence ScaleFromDpi.
        SetColWidths(ACol, ScaleFromDpi(largest + di.Horz.EffectiveLineWidth + 4));
    }
}

void TInputGrid::ColWidthsChanged()
{
    UpdateScrollRange();
    UpdateEditorPos();
    InvalidateGrid();
}

void TInputGrid::GridLayoutChanged()
{
    UpdateScrollRange();
    UpdateEditorPos();
}

// Adapts the grid to a new number of columns or rows, where -1 means that the number is unchanged.
// The current cell is pulled back inside the grid before the scroll range is worked out.
void TInputGrid::ChangeSize(int32_t NewColCount, int32_t NewRowCount)
{
    if (NewColCount >= 0)
        UpdateColWidths(NewColCount);
    const int32_t oldRows = FRowCount;
    const auto apply = [&] {
        TGridCoord cell = FCurrent;
        if (cell.Y >= FRowCount)
            cell.Y = FRowCount - 1;
        if (cell.X >= ColCount())
            cell.X = ColCount() - 1;
        if (!(cell == FCurrent)) {
            // A valid replacement goes through MoveCurrent with its events and editor; when no
            // cell is left, FCurrent is set directly to values of at least 0, without events.
            if (IsValidCell(cell.X, cell.Y))
                MoveCurrent(cell.X, cell.Y, true, false);
            else
                FCurrent = TGridCoord{std::max(0, cell.X), std::max(0, cell.Y)};
        }
        InvalidateGrid();
        UpdateScrollRange();
        if (NewColCount >= 0)
            FTopLeft.X = ColCount() == 0 ? -1 : std::max(0, FTopLeft.X);
    };
    if (NewRowCount != -1)
        FRowCount = NewRowCount;
    try {
        apply();
    } catch (...) {
        // A host handler called from MoveCurrent may throw. The old row count is then restored,
        // the cell and scroll range are worked out again for it, and the exception goes on to the
        // caller.
        FRowCount = oldRows;
        apply();
        InvalidateGrid();
        throw;
    }
}

// ---------------------------------------------------------------- column sizing and window

void TInputGrid::CalcSizingState(int32_t X, int32_t Y, TInputGridState& State, int32_t& Index, int32_t& SizingPos,
                                 int32_t& SizingOfs) const
{
    // SizingPos and SizingOfs are written only when an edge is hit, so callers must look at State
    // first.
    State = igsNormal;
    Index = -1;
    if (!(FOptions & igoColSizing))
        return;
    TIGDrawInfo di;
    CalcDrawInfo(di);
    if (Y >= di.Vert.FixedBoundary || X < di.Horz.FixedBoundary)
        return;
    const int32_t line = di.Horz.EffectiveLineWidth;
    const int32_t zone = line <= 6 ? SizingZone : line;
    const int32_t before = (SizingZone - line) / 2;
    int32_t pos = di.Horz.FixedBoundary - FColOffset;
    for (int32_t i = std::max(0, FTopLeft.X); i < ColCount(); ++i) {
        if (!FGridColumns->Items(i)->Visible())
            continue;
        const int32_t end = pos + GetColWidths(i);
        // A column whose edge lies outside the drawn area cannot be sized, and neither can those
        // after it.
        if (end > di.Horz.GridBoundary)
            break;
        if (X >= end - before && X < end - before + zone) {
            State = igsColSizing;
            SizingPos = end;
            SizingOfs = end - X;
            Index = i;
            return;
        }
        pos = end + line;
    }
}

void TInputGrid::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (FGridState == igsColSizing) {
        // While dragging only the dotted line moves; the width is set when the button is released.
        FSizingPos = X + FSizingOfs;
        update();
    } else {
        TInputGridState state;
        int32_t index, pos = 0, ofs = 0;
        CalcSizingState(X, Y, state, index, pos, ofs);
        setCursor(state == igsColSizing ? Qt::SplitHCursor : Qt::ArrowCursor);
    }
    TCustomControlBase::MouseMove(Shift, X, Y);
}

void TInputGrid::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (FGridState == igsColSizing) {
        TIGDrawInfo di;
        CalcDrawInfo(di);
        // The left edge is added up from the first visible column, so the new width is the line
        // position minus that edge: 200 - 122 gives 78.
        int32_t left = di.Horz.FixedBoundary - FColOffset;
        for (int32_t i = std::max(0, FTopLeft.X); i < FSizingIndex; ++i)
            left += GetColWidths(i) + (FGridColumns->Items(i)->Visible() ? di.Horz.EffectiveLineWidth : 0);
        const int32_t width = FSizingPos - left;
        FGridState = igsNormal;
        // A line dragged to or past the left edge leaves the width as it was.
        if (width > 1)
            SetColWidths(FSizingIndex, ScaleFromDpi(width));
        update();
    }
    TCustomControlBase::MouseUp(Button, Shift, X, Y);
}

void TInputGrid::wheelEvent(QWheelEvent* Event)
{
    Guarded([&] { ModifyScrollBar(SB_VERT, Event->angleDelta().y() < 0 ? SB_LINEDOWN : SB_LINEUP, 0, true); });
    Event->accept();
}

void TInputGrid::resizeEvent(QResizeEvent* Event)
{
    TCustomControlBase::resizeEvent(Event);
    Guarded([&] {
        UpdateScrollRange();
        UpdateEditorPos();
    });
}

void TInputGrid::showEvent(QShowEvent* Event)
{
    TCustomControlBase::showEvent(Event);
    // Child widgets report isVisible only once the grid is shown, and ClientWidth and ClientHeight
    // depend on that, so the range is worked out again here.
    Guarded([&] { UpdateScrollRange(); });
}

// ---------------------------------------------------------------- painting

void TInputGrid::paintEvent(QPaintEvent* Event)
{
    // Paints in layers that cover one another, so their order matters: backgrounds, lines, the
    // areas of cells, the empty space around them and last the sizing line.
    QPainter p(this);
    p.setClipRegion(Event->region());
    TIGDrawInfo di;
    CalcDrawInfo(di);
    const QColor fixedLine = FGradientFill ? QColor(Qt::white) : QColor(Qt::black);
    // On a silver background silver lines would vanish, so they are drawn in dark grey there.
    const QColor line = QColorOf(ColorToRGB(FColor) == 0xC0C0C0 ? 0x808080 : 0xC0C0C0);
    const bool horzLines = FOptions & igoHorzLine, vertLines = FOptions & igoVertLine;
    const bool fixedHorz = FOptions & igoFixedHorzLine, fixedVert = FOptions & igoFixedVertLine;
    const int32_t hfb = di.Horz.FixedBoundary, vfb = di.Vert.FixedBoundary;
    const int32_t hgb = di.Horz.GridBoundary, vgb = di.Vert.GridBoundary;
    // Lines of an unset option are drawn in the background colour, so the cells keep their spacing.
    p.fillRect(QRect(0, 0, hgb, vfb), QColorOf(FFixedColor));
    p.fillRect(QRect(0, 0, hfb, vgb), QColorOf(FFixedColor));
    p.fillRect(QRect(hfb, vfb, hgb - hfb, vgb - vfb), QColorOf(FColor));
    DrawLines(p, true, true, -1, -1, TRect(0, 0, hgb, vfb), fixedLine, QColorOf(FFixedColor), di, fixedHorz, fixedVert);
    if (FFixedCols)
        DrawLines(p, true, true, -1, FTopLeft.Y, TRect(0, vfb, hfb, vgb), fixedLine, QColorOf(FFixedColor), di,
                  fixedHorz, fixedVert);
    if (FTopLeft.X >= 0 && FTopLeft.Y >= 0)
        DrawLines(p, true, true, FTopLeft.X, FTopLeft.Y, TRect(hfb, vfb, hgb, vgb), line, QColorOf(FColor), di,
                  horzLines, vertLines);
    const bool focusedLook = IsActiveControl();
    const QRegion clip = Event->region();
    // Corner, header, fixed column and data are painted one after another, each with its own start
    // and stop. Header and data start FColOffset further left, so the two scroll together while
    // the fixed column stays.
    if (FFixedCols)
        DrawCells(p, -1, -1, 0, 0, hfb, vfb, FFixedColor, gdFixed, focusedLook, clip);
    if (FTopLeft.X >= 0)
        DrawCells(p, FTopLeft.X, -1, hfb - FColOffset, 0, hgb, vfb, FFixedColor, gdFixed, focusedLook, clip);
    if (FTopLeft.Y >= 0 && FFixedCols)
        DrawCells(p, -1, FTopLeft.Y, 0, vfb, hfb, vgb, FFixedColor, gdFixed, focusedLook, clip);
    if (FTopLeft.X >= 0 && FTopLeft.Y >= 0)
        DrawCells(p, FTopLeft.X, FTopLeft.Y, hfb - FColOffset, vfb, hgb, vgb, FColor, TGridDrawState(), focusedLook,
                  clip);
    const int32_t cw = ClientWidth(), ch = ClientHeight();
    if (hgb < cw) {
        const int32_t capH = ScaleToDpi(FFixedHeight);
        if (FGradientFill) {
            QLinearGradient g(0, 0, 0, capH);
            g.setColorAt(0, QColorOf(GradientStartColor));
            g.setColorAt(1, QColorOf(GradientEndColor));
            p.fillRect(QRect(hgb, 0, cw - hgb, capH), g);
        } else {
            p.fillRect(QRect(hgb, 0, cw - hgb, capH), QColorOf(FFixedColor));
        }
        p.fillRect(QRect(hgb, capH + 1, cw - hgb, vgb - capH - 1), QColorOf(FColor));
    }
    if (vgb < ch)
        p.fillRect(QRect(0, vgb, cw, ch - vgb), QColorOf(FColor));
    if (FGridState == igsColSizing) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(FSizingPos, 0, FSizingPos, ch);
    }
}

void TInputGrid::DrawLines(QPainter& P, bool DoHorz, bool DoVert, int32_t StartCol, int32_t StartRow,
                           const TRect& Bounds, const QColor& OnColor, const QColor& OffColor,
                           const TIGDrawInfo& DrawInfo, bool HorzOption, bool VertOption)
{
    if (Bounds.IsEmpty())
        return;
    const TIGAxisInfo& h = DrawInfo.Horz;
    const TIGAxisInfo& v = DrawInfo.Vert;
    QList<QLine> lines;
    if (DoVert && h.EffectiveLineWidth > 0) {
        P.setPen(QPen(VertOption ? OnColor : OffColor, h.EffectiveLineWidth, Qt::SolidLine, Qt::FlatCap));
        // A pen is centred on its coordinate, so half the line width is added to put the line in
        // the gap after the cell.
        int32_t x = Bounds.Left + (StartCol < 0 ? 0 : -FColOffset) + h.EffectiveLineWidth / 2;
        for (int32_t c = StartCol; c < h.GridCellCount; ++c) {
            if (c >= 0 && !FGridColumns->Items(c)->Visible())
                continue;
            x += GetColWidths(c);
            if (x > Bounds.Right + h.EffectiveLineWidth)
                break;
            lines << QLine(x, Bounds.Top, x, Bounds.Bottom);
            x += h.EffectiveLineWidth;
            // Starting at -1 draws just the line that ends the fixed part; data lines come from a
            // call with a start of 0 or more.
            if (c < 0)
                break;
        }
        P.drawLines(lines);
        lines.clear();
    }
    if (DoHorz && v.EffectiveLineWidth > 0) {
        P.setPen(QPen(HorzOption ? OnColor : OffColor, v.EffectiveLineWidth, Qt::SolidLine, Qt::FlatCap));
        int32_t y = Bounds.Top + v.EffectiveLineWidth / 2;
        for (int32_t r = StartRow; r < std::max(v.GridCellCount, 0); ++r) {
            y += GetRowHeights(r);
            if (y > Bounds.Bottom + v.EffectiveLineWidth)
                break;
            lines << QLine(Bounds.Left, y, Bounds.Right, y);
            y += v.EffectiveLineWidth;
            if (r < 0)
                break;
        }
        P.drawLines(lines);
    }
}

// Paints one of the areas, from the given first cell until the stop position or the last cell. A
// start of -1 paints just the fixed column or the header row, since the loops end after a negative
// index.
void TInputGrid::DrawCells(QPainter& P, int32_t ACol, int32_t ARow, int32_t StartX, int32_t StartY, int32_t StopX,
                           int32_t StopY, TColor Color, TGridDrawState IncludeDrawState, bool FocusedLook,
                           const QRegion& Clip)
{
    TIGDrawInfo di;
    CalcDrawInfo(di);
    const int32_t lineH = di.Horz.EffectiveLineWidth, lineV = di.Vert.EffectiveLineWidth;
    int32_t y = StartY;
    for (int32_t row = ARow; y < StopY && row < FRowCount; ++row) {
        // Only data rows ask OnShowRow. A row the host refuses keeps its place and background, but
        // DrawCell leaves out most of its content.
        bool canShow = false;
        if (ACol >= 0 && ARow >= 0) {
            canShow = true;
            if (OnShowRow)
                OnShowRow(this, row, GetItem(row), canShow);
        }
        const int32_t rh = GetRowHeights(row);
        int32_t x = StartX;
        for (int32_t col = ACol; x < StopX && col < ColCount(); ++col) {
            if (col >= 0 && !FGridColumns->Items(col)->Visible())
                continue;
            const int32_t cw = GetColWidths(col);
            const TRect where(x, y, x + cw, y + rh);
            // Cells outside the region to be repainted are skipped before any drawing event fires
            // for them.
            if (cw > 0 && Clip.intersects(where.ToQRect())) {
                TGridDrawState state = IncludeDrawState;
                const bool data = col >= 0 && row >= 0 && !(IncludeDrawState & gdFixed);
                // The focus mark needs an active grid or an open editor and does not appear in a
                // read-only grid.
                if (data && col == FCurrent.X && row == FCurrent.Y && !FReadOnly && (FocusedLook || FEditControl))
                    state |= gdFocused;
                if (data && (FOptions & igoRowSelect) && row == FCurrent.Y)
                    state |= gdSelected;
                if (!(state & gdFocused)) {
                    // A header cell on a gradient is finished here, without DrawCell; the host's
                    // OnDrawHeader is asked as it is there.
                    if (row < 0 && (state & gdFixed) && FGradientFill) {
                        QLinearGradient g(0, where.Top, 0, where.Bottom);
                        g.setColorAt(0, QColorOf(GradientStartColor));
                        g.setColorAt(1, QColorOf(GradientEndColor));
                        P.fillRect(where.ToQRect(), g);
                        P.setFont(FHeaderFont);
                        P.setPen(palette().color(QPalette::ButtonText));
                        bool drawed = false;
                        if (OnDrawHeader)
                            OnDrawHeader(this, col, -1, nullptr, P, where, state, drawed);
                        if (!drawed && col >= 0) {
                            const TGridColumn* c = FGridColumns->Items(col);
                            DrawCellText(P, c->Caption(),
                                         TRect(where.Left + 2, where.Top + 2, where.Right - 2, where.Bottom - 2),
                                         c->CapAlignment(), c->CapLayout(), isEnabled(), true);
                        }
                    } else {
                        if (col < 0 && (state & gdFixed) && FGradientFill) {
                            QLinearGradient g(0, where.Top, 0, where.Bottom);
                            g.setColorAt(0, QColorOf(GradientStartColor));
                            g.setColorAt(1, QColorOf(GradientEndColor));
                            P.fillRect(where.ToQRect(), g);
                        } else {
                            // TColor(0) is only a filler: a selected row with the focused look is
                            // filled with the palette's highlight colour instead.
                            const TColor fill = (state & gdSelected) ? (FocusedLook ? TColor(0) : clBtnFace) : Color;
                            P.fillRect(where.ToQRect(),
                                       (state & gdSelected) && FocusedLook ? palette().color(QPalette::Highlight)
                                                                           : QColorOf(fill));
                        }
                        P.setFont(col < 0 ? FFixedFont : row < 0 ? FHeaderFont : font());
                        QColor text = palette().color(QPalette::Text);
                        if (state & gdSelected)
                            text = FocusedLook ? palette().color(QPalette::HighlightedText)
                                               : palette().color(QPalette::ButtonText);
                        if (!isEnabled())
                            text = QColorOf(clGrayText);
                        P.setPen(text);
                        DrawCell(P, col, row, where, state, canShow);
                        if ((state & gdFixed) && !FGradientFill && (FOptions & (igoFixedVertLine | igoFixedHorzLine))) {
                            TRect edge = where;
                            DrawEdge(P, edge, BDR_RAISEDINNER,
                                     ((FOptions & igoFixedVertLine) ? BF_RIGHT | BF_LEFT : 0) |
                                         ((FOptions & igoFixedHorzLine) ? BF_BOTTOM | BF_TOP : 0));
                        }
                    }
                } else if (!FEditControl) {
                    // The focused cell is painted only while no editor is open; otherwise its
                    // place is left to the editor.
                    P.setFont(font());
                    P.fillRect(where.ToQRect(),
                               FocusedLook ? palette().color(QPalette::Highlight) : QColorOf(clBtnFace));
                    P.setPen(FocusedLook ? palette().color(QPalette::HighlightedText)
                                         : palette().color(QPalette::ButtonText));
                    DrawCell(P, col, row, where, state, canShow);
                }
            }
            x = where.Right + lineH;
            if (col < 0)
                break;
        }
        y += rh + lineV;
        if (row < 0)
            break;
    }
}

// Draws the content of one cell over the background that DrawCells has filled, with the font and
// pen set there. Fixed cells come first, then kinds with a face of their own, and then text, where
// the host may paint the cell, supply the text or leave both to the grid.
void TInputGrid::DrawCell(QPainter& P, int32_t ACol, int32_t ARow, const TRect& Rect, TGridDrawState State,
                          bool CanShow)
{
    if (ACol < 0) {
        bool drawed = false;
        if (OnDrawFixed)
            OnDrawFixed(this, -1, ARow, ARow >= 0 ? GetItem(ARow) : nullptr, P, Rect, State, drawed);
        if (drawed || ARow < 0)
            return;
        TRect r(Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2);
        if (FOptions & igoRowIndicator) {
            if (ARow == FCurrent.Y) {
                const int32_t cy = (r.Top + r.Bottom) / 2;
                P.save();
                P.setBrush(P.pen().color());
                P.drawPolygon(
                    QPolygon({QPoint(r.Left + 2, cy - 5), QPoint(r.Left + 7, cy), QPoint(r.Left + 2, cy + 5)}));
                P.restore();
            }
            r.Left += 2;
        }
        if (FOptions & igoRowNumbers)
            DrawCellText(P, QString::number(ARow + FTopRowNo) + QLatin1Char(':'), r, taRightJustify, tlCenter,
                         isEnabled(), true);
        return;
    }
    TGridColumn* c = FGridColumns->Items(ACol);
    if (ARow < 0) {
        bool drawed = false;
        if (OnDrawHeader)
            OnDrawHeader(this, ACol, -1, nullptr, P, Rect, State, drawed);
        if (!drawed)
            DrawCellText(P, c->Caption(), TRect(Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2),
                         c->CapAlignment(), c->CapLayout(), isEnabled(), true);
        return;
    }
    const TGridColumnType kind = c->GridColType();
    if ((State & gdFocused) && FEditControl && !IsFixedKind(kind) && kind != gctImage && kind != gctFixTime &&
        kind != gctFixDateTime)
        return;
    void* item = GetItem(ARow);
    switch (kind) {
    case gctImage:
        if (FEnabledImages) {
            int32_t index = -1;
            DoGetValue(ACol, ARow, index);
            const int32_t w = FEnabledImages->Width();
            // An alignment other than left or right centres the image: width 16 in a cell from 0
            // to 100 starts at 42.
            const int32_t x = c->CellAlignment() == taLeftJustify ? Rect.Left
                : c->CellAlignment() == taRightJustify            ? Rect.Right - w
                                                                  : (Rect.Left + Rect.Right - w) / 2;
            FEnabledImages->Draw(P, x, (Rect.Top + Rect.Bottom - FEnabledImages->Height()) / 2, index, true);
        }
        return;
    case gctButton: {
        TRect r = Rect;
        DrawEdge(P, r, BDR_RAISEDINNER, BF_RECT);
        P.fillRect(QRect(Rect.Left + 1, Rect.Top + 1, Rect.Width() - 2, Rect.Height() - 2), QColorOf(clBtnFace));
        // A button looks enabled only in the current cell or selected row.
        const bool selected = State & (gdSelected | gdFocused);
        int32_t index = 0;
        // An index from the host wins over the two indices of the column.
        if (!DoGetValue(ACol, ARow, index))
            index = selected ? c->EnabledIndex() : c->DisabledIndex();
        TCustomImageList* enabled = c->DefaultImages() ? DefaultEnabledGlyphs() : FEnabledImages;
        TCustomImageList* disabled = c->DefaultImages() ? DefaultDisabledGlyphs()
            : FDisabledImages                           ? FDisabledImages
                                                        : FEnabledImages;
        P.setPen(palette().color(QPalette::ButtonText));
        DrawGlyphButtonFace(P, selected ? enabled : disabled, index, Rect.ToQRect().adjusted(1, 1, -1, -1), QPoint(),
                            c->GetButtonCaption(), blGlyphLeft, -1, 4, true, false, selected ? bsUp : bsDisabled,
                            selected || disabled != enabled);
        return;
    }
    case gctCheckBox: {
        bool checked = false;
        if (CanShow)
            DoGetCheck(ACol, ARow, checked);
        // The third value, 2, stands for a row that OnShowRow has hidden: neither ticked nor
        // unticked.
        DrawCheckMark(P, Rect, CanShow ? (checked ? 1 : 0) : 2, !(State & gdSelected), true);
        return;
    }
    default: break;
    }
    // Images, buttons and check marks have returned by now; for the remaining kinds a hidden row
    // shows nothing.
    if (!CanShow)
        return;
    bool drawed = false;
    if (OnDrawCell && IsValidCell(ACol, ARow))
        OnDrawCell(this, ACol, ARow, item, P, Rect, State, drawed);
    if (drawed)
        return;
    QString text;
    bool ok = false;
    if (OnGetCellText && IsValidCell(ACol, ARow))
        OnGetCellText(this, ACol, ARow, item, text, ok);
    if (!ok) {
        if (kind == gctColorBox) {
            uint32_t colour = 0xFFFFFF;
            DoGetColor(ACol, ARow, colour);
            DrawColorCell(P, Rect, colour);
            return;
        }
        if (kind == gctUpDownList || kind == gctDropDownList) {
            // Starts at -1, so a failed lookup counts as no entry. The cell's value is itself the
            // index, while data and text are searched for in the column's list.
            int32_t index = -1;
            if (c->ListValue() == gclvAsValue)
                DoGetValue(ACol, ARow, index);
            else if (c->ListValue() == gclvAsData) {
                void* data = nullptr;
                if (DoGetListData(ACol, ARow, data))
                    index = c->Strings()->IndexOfObject(static_cast<TObject*>(data));
            } else {
                QString t;
                if (DoGetText(ACol, ARow, t))
                    index = c->Strings()->IndexOf(t);
            }
            if (index >= 0 && index < c->Strings()->Count()) {
                bool done = false;
                if (OnDrawListItem)
                    OnDrawListItem(this, ACol, ARow, P, c->Strings(), index, Rect, done);
                // After the host has drawn the entry the text stays empty, so nothing is written
                // over it.
                text = done ? QString() : c->Strings()->Get(index);
            } else {
                // A value that matches no entry is shown as the cell's own text.
                DoGetText(ACol, ARow, text);
            }
        } else {
            text = GetCellText(ACol, ARow);
        }
    }
    if (!text.isEmpty())
        DrawCellText(P, text, TRect(Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2), c->CellAlignment(),
                     tlCenter, isEnabled(), false);
}

void TInputGrid::DrawColorCell(QPainter& P, const TRect& Rect, uint32_t Color)
{
    const QRect r = Rect.ToQRect().adjusted(1, 1, -1, -1);
    if ((Color >> 24) != 255) {
        // A colour that is not opaque shows over a checkerboard.
        const int cell = 4;
        // The squares are counted from the corner of the cell's inner area, so the pattern moves
        // with it: column 0, row 0 gives 0 and is white, the next column gives 1 and is grey.
        // Squares at the edge are cut to that area.
        for (int y = r.top(); y <= r.bottom(); y += cell)
            for (int x = r.left(); x <= r.right(); x += cell)
                P.fillRect(QRect(x, y, cell, cell).intersected(r),
                           (((x - r.left()) / cell + (y - r.top()) / cell) % 2) ? QColor(0x80, 0x80, 0x80)
                                                                                : QColor(Qt::white));
    }
    P.fillRect(r, QColor::fromRgba(Color));
}

/*
 * Keeps a list of host-owned item pointers and shows it as a scrolling grid of tiles. A change of
 * items or sizes goes through the layout, which derives columns, rows and scroll range, and then
 * asks for a repaint that hands visible tiles to the host. Painting, hit testing and the drop bar
 * share the same pitches and FVertOffset, so their arithmetic must stay in step. The selection is
 * a second list of pointers, while the clicked tile and the range anchor are indexes. A mouse
 * press settles or postpones the selection; the release completes it or ends the drag.
 */
#include "pictures/ui/PictureView.h"

#include "workspace/layoutwindow/LayoutWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

TPictureView::TPictureView(QWidget* AOwner) : TWinControlBase<QWidget>(AOwner)
{
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(150, 180);
    FScrollBar = new TScrollBar95(Qt::Vertical, this);
    FScrollBar->SetSmallChange(1);
    // This handler is the one place that writes FVertOffset, so the content moves only when the
    // scroll bar reports a position.
    FScrollBar->OnScroll = [this](TObject*, TScrollCode, int32_t& Pos) {
        FVertOffset = Pos;
        Redraw();
    };
    FScrollBar->setAccessibleName(QStringLiteral("Bildliste blättern"));
    FTimer = new QTimer(this);
    FTimer->setInterval(250);
    QObject::connect(FTimer, &QTimer::timeout, this, [this] { Guarded([this] { DragScrollTimer(); }); });
    // Without tracking, Qt reports moves only while a button is down, and the hand cursor over
    // tiles would not follow the mouse.
    setMouseTracking(true);
}

TPictureView::~TPictureView() = default;

// ---------------------------------------------------------------- sizes

void TPictureView::SizesChanged()
{
    // A pitch is tile plus gap, by default 126 + 8 = 134. All three are kept current whatever the
    // format, so SetPicFormat can switch without recalculating them.
    FPictureDelta = FPictureSize + FPictureSpace;
    FPictureDeltaX = FPictureWidth + FPictureSpace;
    FPictureDeltaY = FPictureHeight + FPictureSpace;
    Changed();
}

void TPictureView::SetPicFormat(TPicFormat Value)
{
    FPicFormat = Value;
    Changed();
}

void TPictureView::SetPictureSize(int32_t Value)
{
    if (Value == FPictureSize)
        return;
    FPictureSize = Value;
    SizesChanged();
}

void TPictureView::SetPictureHeight(int32_t Value)
{
    if (Value == FPictureHeight)
        return;
    FPictureHeight = Value;
    SizesChanged();
}

void TPictureView::SetPictureWidth(int32_t Value)
{
    if (Value == FPictureWidth)
        return;
    FPictureWidth = Value;
    SizesChanged();
}

void TPictureView::SetPictureSpace(int32_t Value)
{
    if (Value == FPictureSpace)
        return;
    FPictureSpace = Value;
    SizesChanged();
}

void TPictureView::ApplyMonitorDpi(int32_t Dpi)
{
    // Scales the current values, so a second call multiplies again. Adding 48 before dividing by
    // 96 rounds to nearest: at 120 dpi a width of 150 gives (18000 + 48) / 96 = 188. The 64-bit
    // product cannot overflow.
    if (Dpi == 96 || Dpi <= 0)
        return;
    for (int32_t* v : {&FPictureSize, &FPictureHeight, &FPictureWidth, &FPictureSpace, &FPictureDelta,
                       &FPictureDeltaX, &FPictureDeltaY})
        *v = int32_t((int64_t(*v) * Dpi + 48) / 96);
    Changed();
}

void TPictureView::SetMultiSelect(bool Value)
{
    // Switching multi-selection off empties the selection without OnSelectItem.
    FMultiSelect = Value;
    if (!Value)
        FSelected.clear();
    Redraw();
}

void TPictureView::SetEmptyText(const QString& Value)
{
    if (Value == FEmptyText)
        return;
    FEmptyText = Value;
    Redraw();
}

void TPictureView::SetViewEnabled(bool Value)
{
    // Disabling stops mouse selection, drags and the context menu, but the scroll bar stays usable
    // so the list can still be read.
    FEnabled = Value;
    FScrollBar->setEnabled(true);
    Redraw();
}

void TPictureView::SetBorderStyle(TPictureBorder Value)
{
    FBorderStyle = Value;
    // The border changes where the scroll bar sits. The handler ignores its event argument, so
    // nullptr is fine, and it also lays out and repaints.
    resizeEvent(nullptr);
}

void TPictureView::SetColor(const QColor& Value)
{
    FColor = Value;
    Redraw();
}

// ---------------------------------------------------------------- layout

QRect TPictureView::ClientArea() const { return QRect(0, 0, std::max(0, FScrollBar->x()), height()); }

void TPictureView::CalcLayout()
{
    if (FInfos.empty()) {
        FCols = FRows = 0;
        return;
    }
    const QRect client = ClientArea();
    // Each column needs a tile and the gap before it. With a pitch of 134, a client width of 300
    // gives 2 columns.
    FCols = client.width() / std::max(1, TileWidth() + FPictureSpace);
    // A view narrower than one pitch has no columns, and the divisions below would divide by zero.
    if (FCols == 0)
        return;
    // A partly filled last row counts as a row: 5 items in 2 columns give 2 + 1 = 3.
    FRows = Count() / FCols + (Count() % FCols ? 1 : 0);
    const int32_t pitch = std::max(1, PitchY());
    FScrollBar->SetLargeChange(std::max(pitch, client.height() / pitch));
    // Each row's pitch holds the gap above it, so one more gap closes the bottom: 3 rows of 134
    // make 3 * 134 + 8 = 410.
    FScrollBar->SetMax(FRows * pitch + FPictureSpace);
    FScrollBar->SetSmallChange(pitch);
    FScrollBar->SetPageSize(client.height());
}

void TPictureView::Changed()
{
    CalcLayout();
    Redraw();
}

void TPictureView::Redraw()
{
    // Between BeginUpdate and EndUpdate repaints are held back, but layout is still calculated at
    // once.
    if (FNoUpdate == 0)
        update();
}

void TPictureView::EndUpdate()
{
    // Pairs may be nested; the outermost EndUpdate repaints once. A surplus call is ignored, so
    // the counter cannot go below zero.
    if (FNoUpdate > 0 && --FNoUpdate == 0)
        update();
}

void TPictureView::resizeEvent(QResizeEvent*)
{
    // The bar is placed before Changed runs because ClientArea ends at the bar's left edge. A
    // single border leaves 4 pixels free at the right and bottom.
    const int32_t bar = FScrollBar->sizeHint().width();
    if (FBorderStyle == pbSingle)
        FScrollBar->setGeometry(width() - bar - 4, 0, bar, std::max(0, height() - 4));
    else
        FScrollBar->setGeometry(width() - bar, 0, bar, height());
    Changed();
}

TRect TPictureView::ItemRect(int32_t Index) const
{
    // Gives view coordinates with scrolling taken off, so the result may lie outside the visible
    // area. Index is not held against Count. With 2 columns and a pitch of 134, index 3 is column
    // 1, row 1, and starts at 8 + 134 = 142 both ways before the offset.
    if (FCols <= 0 || Index < 0)
        return TRect();
    const int32_t col = Index % FCols;
    const int32_t row = Index / FCols;
    const int32_t l = FPictureSpace + col * PitchX();
    const int32_t t = FPictureSpace + row * PitchY() - FVertOffset;
    return TRect(l, t, l + TileWidth(), t + TileHeight());
}

// ---------------------------------------------------------------- painting

void TPictureView::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    const QRect client = ClientArea();
    // The whole control, the margin round the scroll bar of a single border included.
    canvas.fillRect(rect(), FColor);
    if (FBorderStyle == pbSingle) {
        canvas.setPen(palette().color(QPalette::Mid));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // Runs when the function is left, so the early returns below get the bar too. Being declared
    // after the painter, it is destroyed first and can still draw.
    const auto dropLine = qScopeGuard([&] {
        // The bar lies over the tiles, as the inverted bar of a drag does.
        if (FDropLineVisible) {
            // Exclusive-or with white inverts the pixels under the pattern, which keeps the bar
            // visible on any tile.
            canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            canvas.fillRect(DropLineRect(), QBrush(Qt::white, Qt::Dense4Pattern));
        }
    });
    if (FDesigning) {
        canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
        canvas.setBrush(Qt::NoBrush);
        // QRect::right() is the last pixel inside, hence the + 1. An outline drawn with a
        // one-pixel pen covers one pixel more than its width, hence the - 1.
        for (int32_t x = FPictureSpace; x + TileWidth() <= client.right() + 1; x += PitchX())
            canvas.drawRect(x, FPictureSpace - FVertOffset, TileWidth() - 1, TileHeight() - 1);
        DrawEmptyText(canvas, client);
        return;
    }
    if (FInfos.empty()) {
        DrawEmptyText(canvas, client);
        return;
    }
    int32_t x = FPictureSpace;
    int32_t y = FPictureSpace - FVertOffset;
    // Steps through the cells instead of calling ItemRect. The wrap test agrees with CalcLayout:
    // gap + column * pitch + tile equals (column + 1) * pitch, so at width 300 the third tile
    // would end at 402 and wraps after two.
    for (void* item : FInfos) {
        // Tiles wholly above the view are skipped; the loop ends at the first row that starts
        // below it.
        if (y + TileHeight() > client.top() && OnPaintItem)
            OnPaintItem(this, canvas, TRect(x, y, x + TileWidth(), y + TileHeight()), item, IsSelected(item));
        x += PitchX();
        if (x + TileWidth() > client.right() + 1) {
            x = FPictureSpace;
            y += PitchY();
            if (y >= client.bottom() + 1)
                break;
        }
    }
}

void TPictureView::DrawEmptyText(QPainter& Canvas, const QRect& Rect)
{
    if (FEmptyText.isEmpty())
        return;
    Canvas.setFont(font());
    QRect text = Canvas.fontMetrics().boundingRect(FEmptyText);
    text.moveCenter(Rect.center());
    // Clears the ground behind the text, so the tile frames of the design view do not run through
    // it.
    Canvas.fillRect(text, FColor);
    const QPalette pal = palette();
    if (!FEnabled) {
        // A disabled text looks engraved: a light copy one pixel down and right, then the dark
        // text over it.
        Canvas.setPen(pal.color(QPalette::Light));
        Canvas.drawText(text.translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine, FEmptyText);
        Canvas.setPen(pal.color(QPalette::Dark));
    } else
        Canvas.setPen(pal.color(QPalette::WindowText));
    Canvas.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, FEmptyText);
}

// ---------------------------------------------------------------- items

int32_t TPictureView::IndexOf(void* Item) const
{
    // Compares pointers and returns the first match, so an item entered twice is found at its
    // first place.
    const auto it = std::find(FInfos.begin(), FInfos.end(), Item);
    return it == FInfos.end() ? -1 : int32_t(it - FInfos.begin());
}

bool TPictureView::IsSelected(void* Item) const
{
    return std::find(FSelected.begin(), FSelected.end(), Item) != FSelected.end();
}

// Changes the selection list only, without notice or repaint; callers see to both.
void TPictureView::Unselect(void* Item) { std::erase(FSelected, Item); }

int32_t TPictureView::AddItem(void* Item)
{
    FInfos.push_back(Item);
    Changed();
    return Count() - 1;
}

void TPictureView::AddItems(const TPictureView* Source)
{
    // Source must be another view, because a vector may not be given its own range to insert.
    FInfos.insert(FInfos.end(), Source->FInfos.begin(), Source->FInfos.end());
    Changed();
}

void TPictureView::AddSelItems(const TPictureView* Source)
{
    // The items arrive in the order of the source's selection list, which need not be their order
    // in the grid.
    FInfos.insert(FInfos.end(), Source->FSelected.begin(), Source->FSelected.end());
    Changed();
}

void TPictureView::AddUnique(const TPictureView* Source)
{
    // IndexOf also sees the items added by this loop, so an item that occurs twice in Source is
    // added once.
    for (void* item : Source->FInfos)
        if (IndexOf(item) < 0)
            FInfos.push_back(item);
    Changed();
}

void TPictureView::InsertItem(int32_t Index, void* Item)
{
    // An index below 0 inserts at the front and one beyond the end appends, so a result of
    // GetDragIndex equal to Count is valid here.
    FInfos.insert(FInfos.begin() + std::clamp(Index, 0, Count()), Item);
    Changed();
}

void TPictureView::InsertItems(int32_t Index, const TPictureView* Source)
{
    FInfos.insert(FInfos.begin() + std::clamp(Index, 0, Count()), Source->FInfos.begin(), Source->FInfos.end());
    Changed();
}

void TPictureView::InsertSelItems(int32_t Index, const TPictureView* Source)
{
    FInfos.insert(FInfos.begin() + std::clamp(Index, 0, Count()), Source->FSelected.begin(),
                  Source->FSelected.end());
    Changed();
}

void TPictureView::FillItems(const std::vector<void*>& Items)
{
    // The anchor is an index and the selection holds pointers of the old list, so both are dropped
    // with it.
    FLastSelItemIdx = -1;
    FSelected.clear();
    FInfos = Items;
    CalcLayout();
    Redraw();
    FScrollBar->SetPosition(0);
}

void TPictureView::GetItems(std::vector<void*>* Items) const
{
    if (Items)
        *Items = FInfos;
}

void TPictureView::Clear()
{
    FInfos.clear();
    FSelected.clear();
    CalcLayout();
    FLastSelItemIdx = -1;
    Redraw();
}

void TPictureView::DeleteItem(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        return;
    RemoveItem(FInfos[size_t(Index)]);
}

int32_t TPictureView::RemoveItem(void* Item)
{
    // The item leaves the current item and the selection as well, so neither holds a pointer the
    // host may free next. Returns the former index, or -1 if the item was not in the list.
    if (FSelectedItem == Item)
        FSelectedItem = nullptr;
    Unselect(Item);
    const int32_t index = IndexOf(Item);
    if (index >= 0)
        FInfos.erase(FInfos.begin() + index);
    Changed();
    return index;
}

void TPictureView::MoveItem(int32_t FromIndex, int32_t ToIndex)
{
    if (FromIndex < 0 || FromIndex >= Count())
        return;
    // ToIndex is the place after the item has been taken out. Moving index 0 to 2 in A B C D
    // leaves B C D and gives B C A D. The count stays the same, so no new layout is needed.
    ToIndex = std::clamp(ToIndex, 0, Count() - 1);
    void* item = FInfos[size_t(FromIndex)];
    FInfos.erase(FInfos.begin() + FromIndex);
    FInfos.insert(FInfos.begin() + ToIndex, item);
    Redraw();
}

void TPictureView::MoveSelectedItems(int32_t ToStartIndex)
{
    BeginUpdate();
    const auto done = qScopeGuard([this] { EndUpdate(); });
    // Goes through the selection in its own order, raising the target by one per item moved; a
    // selected pointer no longer in the list uses up no place. The guard above joins all repaints
    // into one.
    for (void* item : std::vector<void*>(FSelected)) {
        const int32_t index = IndexOf(item);
        if (index >= 0)
            MoveItem(index, ToStartIndex++);
    }
}

void* TPictureView::GetItem(int32_t Index) const
{
    return Index >= 0 && Index < Count() ? FInfos[size_t(Index)] : nullptr;
}

void TPictureView::SetItem(int32_t Index, void* Item)
{
    if (Index < 0 || Index >= Count())
        return;
    void* old = FInfos[size_t(Index)];
    FInfos[size_t(Index)] = Item;
    // The new item takes over the selected state of the old one, but joins the selection list at
    // its end.
    if (IsSelected(old)) {
        Unselect(old);
        FSelected.push_back(Item);
    }
    Redraw();
}

bool TPictureView::GetSelected(int32_t Index) const
{
    return Index >= 0 && Index < Count() && IsSelected(FInfos[size_t(Index)]);
}

void TPictureView::SetSelected(int32_t Index, bool Value)
{
    if (Index < 0 || Index >= Count())
        return;
    ChangeItemSelection(FInfos[size_t(Index)], Index, Value, true);
}

void TPictureView::SelectAll()
{
    // Selects regardless of MultiSelect and without calling OnSelectItem.
    FSelected = FInfos;
    Redraw();
}

void TPictureView::SelectInvert()
{
    std::vector<void*> inverted;
    for (void* item : FInfos)
        if (FSelected.empty() || !IsSelected(item))
            inverted.push_back(item);
    // The new selection is in list order, whatever order the old one had.
    FSelected = std::move(inverted);
    Redraw();
}

void TPictureView::SelectNone()
{
    FSelected.clear();
    Redraw();
}

void TPictureView::Sort()
{
    if (FInfos.empty() || !OnCompare)
        return;
    // A stable order is as good as any for equal items; the host decides what is equal.
    std::stable_sort(FInfos.begin(), FInfos.end(), [this](void* a, void* b) {
        // A negative result puts a before b; a handler that leaves the 0 alone declares the two
        // equal. The answers must be consistent, as std::stable_sort requires. The selection holds
        // pointers and so follows the items.
        int32_t compare = 0;
        OnCompare(this, a, b, compare);
        return compare < 0;
    });
    Redraw();
}

void TPictureView::MakeVisible(void* Item)
{
    const int32_t index = IndexOf(Item);
    if (index < 0 || FCols <= 0)
        return;
    const int32_t row = index / FCols;
    // Brings the top edge of the item's row to the top of the view, even if the item was visible
    // already. The end of the range limits it: row 2 asks for 8 + 2 * 134 = 276, but with Max 410
    // and a page of 180 it stops at 230.
    FScrollBar->SetPosition(std::min(FScrollBar->Max() - FScrollBar->PageSize(), FPictureSpace + row * PitchY()));
}

int32_t TPictureView::GetItemIndexAtPos(int32_t X, int32_t Y) const
{
    const int32_t px = PitchX(), py = PitchY();
    // Also keeps a zero pitch away from the divisions below.
    if (X < FPictureSpace || X > FCols * px || Y + FVertOffset < FPictureSpace || px <= 0 || py <= 0)
        return -1;
    const int32_t col = X / px;
    // The gap belongs to the cell on its right but is no hit: with a pitch of 134, X = 137 falls
    // in column 1, whose tile starts at 142, so the result is -1.
    if (X < col * px + FPictureSpace)
        return -1;
    const int32_t row = (Y + FVertOffset) / py;
    if (Y + FVertOffset < row * py + FPictureSpace)
        return -1;
    const int32_t index = col + row * FCols;
    return index < Count() ? index : -1;
}

int32_t TPictureView::GetDragIndex(int32_t X, int32_t Y) const
{
    const int32_t px = std::max(1, PitchX()), py = std::max(1, PitchY());
    // Unlike the hit test this accepts gaps, since a drop between tiles is meant. A result of
    // Count means behind the last item.
    return std::min(Count(), X / px + (Y + FVertOffset) / py * FCols);
}

// ---------------------------------------------------------------- selection

void TPictureView::ChangeItemSelection(void* Item, int32_t Index, bool Select, bool Notify)
{
    // Selecting an item already selected does nothing and gives no notice. OnSelectItem is also
    // called on deselecting, after the list has changed, so a handler must ask GetSelected which
    // of the two happened.
    if (Select) {
        if (IsSelected(Item))
            return;
        FSelected.push_back(Item);
        Redraw();
        if (Notify && OnSelectItem)
            OnSelectItem(this, Index, Item);
        return;
    }
    if (IsSelected(Item)) {
        Unselect(Item);
        if (Notify && OnSelectItem)
            OnSelectItem(this, Index, Item);
    }
    Redraw();
}

void TPictureView::DeselectAll()
{
    FSelected.clear();
    Redraw();
}

void TPictureView::SelectClickedItem(bool Notify)
{
    // Needs a valid FClickedItemIdx. A press on the tile chosen last changes nothing here; MouseUp
    // still reports it.
    if (FClickedItemIdx == FLastSelItemIdx)
        return;
    FSelected.clear();
    void* item = FInfos[size_t(FClickedItemIdx)];
    ChangeItemSelection(item, FClickedItemIdx, true, Notify);
    FLastSelItemIdx = FClickedItemIdx;
    if (Notify)
        FSelectedItem = item;
    Redraw();
}

void TPictureView::SetSelectedItem(void* Value)
{
    if (Value == FSelectedItem)
        return;
    // The former item is deselected quietly and the new one with notice. Other items of a
    // multi-selection stay selected.
    if (FSelectedItem && IndexOf(FSelectedItem) >= 0)
        ChangeItemSelection(FSelectedItem, IndexOf(FSelectedItem), false, false);
    const int32_t index = IndexOf(Value);
    if (Value && index >= 0) {
        ChangeItemSelection(Value, index, true, true);
        FLastSelItemIdx = index;
        FSelStart = FSelEnd = index;
    }
    // Set last, so an OnSelectItem handler called above still reads the former item from
    // SelectedItem. A value not in the list is remembered too.
    FSelectedItem = Value;
}

// ---------------------------------------------------------------- mouse

void TPictureView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (!FEnabled)
        return;
    FClickedItemIdx = GetItemIndexAtPos(X, Y);
    // The local copy keeps the hit, because FClickedItemIdx is set to -1 below whenever MouseUp is
    // to leave the selection alone.
    const int32_t clicked = FClickedItemIdx;
    if (clicked >= 0) {
        void* item = FInfos[size_t(clicked)];
        // The shift state must be the left button and nothing else, so presses with Ctrl or Shift
        // do not arm a drag.
        const bool dragPress = CanDrag && Shift == TShiftState(ssLeft);
        if (dragPress) {
            FDragArmed = true;
            FDragStart = QPoint(X, Y);
        }
        if (Button == mbRight && IsSelected(item)) {
            // A right press on a selected tile keeps the whole selection for the context menu.
            FClickedItemIdx = -1;
        } else if (dragPress && FMultiSelect && IsSelected(item)) {
            // The selection is settled when the drag ends.
            FLastSelItemIdx = clicked;
            // MouseUp must not take this for a click; EndDrag finds the tile through
            // FLastSelItemIdx.
            FClickedItemIdx = -1;
        } else if (FMultiSelect && ExtendedSelect) {
            if (Shift.testFlag(ssShift)) {
                DeselectAll();
                if (Shift.testFlag(ssCtrl) && FSelStart >= 0 && FSelEnd >= 0) {
                    // Ctrl with Shift only widens the last range: after 2 to 5, a press on 8 gives
                    // 2 to 8, and one on 3 restores 2 to 5.
                    FSelStart = std::min(FSelStart, clicked);
                    FSelEnd = std::max(FSelEnd, clicked);
                } else {
                    // Without an anchor the range starts at the first item.
                    const int32_t anchor = std::clamp(FLastSelItemIdx, 0, Count() - 1);
                    // The anchor itself does not move, so with anchor 2 a press on 5 selects 2 to
                    // 5 and a following one on 0 selects 0 to 2.
                    FSelStart = std::min(anchor, clicked);
                    FSelEnd = std::max(anchor, clicked);
                }
                for (int32_t i = FSelStart; i <= FSelEnd && i < Count(); ++i)
                    ChangeItemSelection(FInfos[size_t(i)], i, true, false);
                // The loop selects quietly, and the host gets one notice for the whole range.
                if (OnSelectItem)
                    OnSelectItem(this, clicked, item);
            } else if (!Shift.testFlag(ssCtrl)) {
                // Reached without Shift or Ctrl. A press with Ctrl alone is left to MouseUp, which
                // toggles the tile.
                DeselectAll();
                // Without this, SelectClickedItem would return early on the tile chosen last and
                // leave the selection just emptied.
                FLastSelItemIdx = -1;
                SelectClickedItem(true);
            }
        } else if (FMultiSelect) {
            ChangeItemSelection(item, clicked, !IsSelected(item), true);
        } else {
            SelectClickedItem(true);
        }
    }
    TWinControlBase<QWidget>::MouseDown(Button, Shift, X, Y);
}

void TPictureView::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (!FEnabled)
        return;
    // The Manhattan length must reach the platform's drag distance, so a slight tremor during a
    // click starts no drag.
    if (FDragArmed && !FDragActive && (QPoint(X, Y) - FDragStart).manhattanLength() >= QApplication::startDragDistance()) {
        FDragActive = true;
        if (OnStartDrag)
            OnStartDrag(this);
    }
    if (FDragActive) {
        const QPoint global = mapToGlobal(QPoint(X, Y));
        TPictureView* target = ViewAt(global);
        // The view just left drops its bar and stops its timer before the new one is asked.
        if (FDragTarget && FDragTarget != target)
            FDragTarget->DragLeave();
        FDragTarget = target;
        FDragAccepted = false;
        if (target) {
            const QPoint local = target->mapFromGlobal(global);
            FDragAccepted = target->DragOverAt(this, local.x(), local.y());
        }
        setCursor(FDragAccepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    } else
        setCursor(GetItemIndexAtPos(X, Y) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    TWinControlBase<QWidget>::MouseMove(Shift, X, Y);
}

void TPictureView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (!FEnabled)
        return;
    if (FDragArmed && Button == mbLeft) {
        // The handlers below may destroy the target view; a QPointer then turns null, and the
        // later steps check it again.
        QPointer<TPictureView> target = FDragActive ? FDragTarget : nullptr;
        const QPoint local = target ? target->mapFromGlobal(mapToGlobal(QPoint(X, Y))) : QPoint(X, Y);
        // The drop comes before EndDrag, so the host moves the items before OnEndDrag is called. A
        // press that did not become a drag also passes here, with no target.
        if (target && FDragAccepted && target->OnDragDrop)
            target->OnDragDrop(target, this, local.x(), local.y());
        if (target)
            target->DragLeave();
        EndDrag(target && FDragAccepted ? target.data() : nullptr, local.x(), local.y());
        unsetCursor();
    }
    // The range is checked again because a drop handler may have shortened the list since the
    // press.
    if (FClickedItemIdx >= 0 && FClickedItemIdx < Count()) {
        void* item = FInfos[size_t(FClickedItemIdx)];
        if (FMultiSelect && Shift.testFlag(ssCtrl) && !Shift.testFlag(ssShift)) {
            if (!IsSelected(item)) {
                // Ctrl toggles on release. The last selected tile cannot be deselected this way,
                // as the branch below needs more than one.
                ChangeItemSelection(item, FClickedItemIdx, true, true);
            } else if (FSelected.size() > 1) {
                ChangeItemSelection(item, FClickedItemIdx, false, true);
                if (FClickedItemIdx == FLastSelItemIdx) {
                    FClickedItemIdx = IndexOf(FSelected.front());
                    FSelectedItem = item;
                } else {
                    FClickedItemIdx = -1;
                    FSelectedItem = nullptr;
                }
            }
            // The index, possibly changed above, becomes the anchor of the next Shift range; with
            // -1 that range starts at the first item.
            FLastSelItemIdx = FClickedItemIdx;
        } else if (FClickedItemIdx == FLastSelItemIdx) {
            FSelectedItem = item;
            // A simple click on a new tile has already been reported by the press, so a handler
            // must cope with a second call for the same item.
            if (OnSelectItem)
                OnSelectItem(this, FClickedItemIdx, item);
        }
    }
    TWinControlBase<QWidget>::MouseUp(Button, Shift, X, Y);
}

void TPictureView::Click()
{
    // The index can be -1 and the item nullptr, after a click beside the tiles or on a selected
    // tile held back by MouseDown.
    if (FEnabled && OnItemClick)
        OnItemClick(this, FClickedItemIdx, GetItem(FClickedItemIdx));
    TWinControlBase<QWidget>::Click();
}

void TPictureView::DblClick()
{
    // Disarms the drag prepared by the press, so the next release skips the drag branch of
    // MouseUp.
    FDragArmed = FDragActive = false;
    FDragTarget = nullptr;
    if (FEnabled && OnItemDblClick)
        OnItemDblClick(this, FClickedItemIdx, GetItem(FClickedItemIdx));
    TWinControlBase<QWidget>::DblClick();
}

void TPictureView::contextMenuEvent(QContextMenuEvent* Event)
{
    if (!FEnabled || GetItemIndexAtPos(Event->pos().x(), Event->pos().y()) < 0)
        return;
    Guarded([&] {
        // Reports the clicked item before the menu opens. After a right press on a selected tile
        // the index is -1, so the menu opens without a notice.
        if (FClickedItemIdx >= 0 && FClickedItemIdx == FLastSelItemIdx && OnSelectItem)
            OnSelectItem(this, FClickedItemIdx, GetItem(FClickedItemIdx));
    });
    if (PopupMenu)
        PopupMenu->popup(Event->globalPos());
}

// ---------------------------------------------------------------- dragging

void TPictureView::SetDesigning(bool Value)
{
    FDesigning = Value;
    Redraw();
}

// FDragScrollDelta keeps its last value after the timer stops, so the timer decides whether it
// counts.
int32_t TPictureView::DragScrollDelta() const { return FTimer->isActive() ? FDragScrollDelta : 0; }

TPictureView* TPictureView::ViewAt(const QPoint& GlobalPos)
{
    if (ClientArea().contains(mapFromGlobal(GlobalPos)))
        return this;
    // The widget under the pointer may be a child such as the scroll bar, so the search climbs its
    // parents to the nearest picture view.
    for (QWidget* w = QApplication::widgetAt(GlobalPos); w; w = w->parentWidget())
        if (auto* view = dynamic_cast<TPictureView*>(w))
            return view;
    return nullptr;
}

bool TPictureView::DragOverAt(TObject* Source, int32_t X, int32_t Y)
{
    bool accept = false;
    if (FEnabled) {
        if (OnDragOver) {
            accept = true;
            OnDragOver(this, Source, X, Y, accept);
        }
        // Set even if the host refuses the drop: it tells EndDrag that this was a drag and not a
        // mere click.
        FDragging = true;
    }
    if (!accept) {
        DragLeave();
        return false;
    }
    const QRect client = ClientArea();
    // With a gap of 8 and a height of 180, Y below 8 scrolls up and Y above 171 scrolls down.
    const int32_t zone = std::max(FPictureSpace, 4);
    if (Y < client.top() + zone) {
        FDragScrollDelta = -1;
        // Starting a running timer restarts its interval, so a step comes once the pointer has
        // rested in the zone for 250 ms.
        FTimer->start();
    } else if (Y > client.bottom() - zone) {
        FDragScrollDelta = 1;
        FTimer->start();
    } else
        FTimer->stop();
    UpdateDropMark(X, Y);
    return true;
}

void TPictureView::DragLeave()
{
    FTimer->stop();
    SetDropCell(-1, -1);
}

void TPictureView::UpdateDropMark(int32_t X, int32_t Y)
{
    int32_t col = 0, row = 0;
    if (FCols > 0) {
        col = X / std::max(1, PitchX());
        row = (Y + FVertOffset) / std::max(1, PitchY());
        // Beyond the items the bar stands just after the last one.
        if (col >= FCols || col + row * FCols >= Count()) {
            // With 2 columns and 5 items this is column 1, row 2; with 4 items the last row is
            // full and the bar goes to column 0 of row 2.
            col = Count() % FCols;
            row = Count() / FCols;
        }
    }
    SetDropCell(col, row);
}

void TPictureView::SetDropCell(int32_t Col, int32_t Row)
{
    if (Col == FDragCol && Row == FDragRow)
        return;
    // The old bar's area is requested before the cell changes, because DropLineRect is worked out
    // from FDragCol and FDragRow.
    if (FDropLineVisible)
        update(DropLineRect());
    FDragCol = Col;
    FDragRow = Row;
    FDropLineVisible = Col >= 0 && Row >= 0;
    if (FDropLineVisible)
        update(DropLineRect());
}

QRect TPictureView::DropLineRect() const
{
    // The bar takes half the gap, at least 2 pixels, and stands in its middle: with a gap of 8 it
    // is 4 wide and starts 2 pixels in.
    const int32_t bar = std::max(FPictureSpace / 2, 2);
    return QRect(FDragCol * PitchX() + bar / 2, FDragRow * PitchY() + FPictureSpace - FVertOffset, bar, TileHeight());
}

void TPictureView::DragScrollTimer()
{
    // The bar is taken away while the old offset still gives its place. The next DragOverAt sets
    // it again.
    SetDropCell(-1, -1);
    FScrollBar->SetPosition(FScrollBar->Position() + PitchY() * FDragScrollDelta);
}

void TPictureView::EndDrag(TPictureView* Target, int32_t X, int32_t Y)
{
    DragLeave();
    FDragArmed = FDragActive = false;
    FDragTarget = nullptr;
    // After a real drag the selection stays as it is.
    if (FDragging) {
        FDragging = false;
    } else if (FMultiSelect && FLastSelItemIdx >= 0 && FLastSelItemIdx < Count()) {
        // A press on a selected item that never became a drag selects that item alone.
        void* item = FInfos[size_t(FLastSelItemIdx)];
        DeselectAll();
        ChangeItemSelection(item, FLastSelItemIdx, true, true);
        FSelectedItem = item;
    }
    // EndDrag runs on the source only, so the flag of the target is cleared here; otherwise its
    // next plain click would pass for a drag.
    if (Target && Target != this)
        Target->FDragging = false;
    if (OnEndDrag)
        OnEndDrag(this, Target, X, Y);
}

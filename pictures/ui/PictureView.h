// An owner-drawn list of equally sized tiles in rows with its own vertical scroll bar. The items are
// the caller's pointers: the view never frees or draws them, it asks its host through OnPaintItem to
// paint each visible tile and says whether the item is selected. It lays out the grid, scrolls, hit
// tests, selects with the mouse (single, toggling or extended multi-selection), sorts through a host
// comparison and shows a text while it is empty. It has no keyboard or wheel handling of its own.
//
// With CanDrag a left press on a tile starts a drag once the mouse moved past the drag distance. A
// view the drag passes over asks its host (OnDragOver) whether it takes the drop, shows a bar in the
// gap before the tile where the items would go and scrolls by itself near its top and bottom edge; the
// host's OnDragDrop then moves or inserts the items (GetDragIndex tells where).
#pragma once

#include "platform/vcl/Controls.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QMenu;
class QTimer;
class TScrollBar95;

enum TPicFormat : uint8_t { pfSquare = 0, pfRectangle = 1 };
enum TPictureBorder : uint8_t { pbNone = 0, pbSingle = 1 };

using TPictureClick = std::function<void(TObject* Sender, int32_t Index, void* Item)>;
using TPictureSortCompare = std::function<void(TObject* Sender, void* Item1, void* Item2, int32_t& Compare)>;
using TPicturePaintItem = std::function<void(TObject* Sender, QPainter& Canvas, const TRect& OutRect, void* Item,
                                             bool Selected)>;
using TPictureSelectItem = std::function<void(TObject* Sender, int32_t Index, void* Item)>;
// Accept starts true when the host has a handler; without one every drop is refused.
using TPictureDragOver = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y, bool& Accept)>;
using TPictureDragDrop = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y)>;
// Target is the view dropped on, or nil when the drag ended elsewhere or never began.
using TPictureEndDrag = std::function<void(TObject* Sender, TObject* Target, int32_t X, int32_t Y)>;

class TPictureView : public TWinControlBase<QWidget> {
public:
    explicit TPictureView(QWidget* AOwner = nullptr);
    ~TPictureView() override;

    // ---- sizes in pixels; each writer relayouts and repaints when the value changes
    TPicFormat PicFormat() const { return FPicFormat; }
    void SetPicFormat(TPicFormat Value);
    int32_t PictureSize() const { return FPictureSize; }
    void SetPictureSize(int32_t Value);
    int32_t PictureHeight() const { return FPictureHeight; }
    void SetPictureHeight(int32_t Value);
    int32_t PictureWidth() const { return FPictureWidth; }
    void SetPictureWidth(int32_t Value);
    int32_t PictureSpace() const { return FPictureSpace; }
    void SetPictureSpace(int32_t Value);
    int32_t PictureDelta() const { return FPictureDelta; }
    int32_t PictureDeltaX() const { return FPictureDeltaX; }
    int32_t PictureDeltaY() const { return FPictureDeltaY; }
    // Multiplies every size and pitch by Dpi / 96 (rounded) when Dpi is not 96.
    void ApplyMonitorDpi(int32_t Dpi);

    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool ExtendedSelect = true;
    bool CanDrag = false;
    bool Horizontal = false;
    const QString& EmptyText() const { return FEmptyText; }
    void SetEmptyText(const QString& Value);
    bool ViewEnabled() const { return FEnabled; }
    void SetViewEnabled(bool Value);
    TPictureBorder BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TPictureBorder Value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);

    // ---- items
    int32_t Count() const { return int32_t(FInfos.size()); }
    int32_t SelCount() const { return int32_t(FSelected.size()); }
    const std::vector<void*>& Items() const { return FInfos; }
    const std::vector<void*>& SelectedItems() const { return FSelected; }
    int32_t ClickedItemIndex() const { return FClickedItemIdx; }
    void* SelectedItem() const { return FSelectedItem; }
    void SetSelectedItem(void* Value);
    int32_t Cols() const { return FCols; }
    int32_t Rows() const { return FRows; }
    int32_t VertOffset() const { return FVertOffset; }
    TScrollBar95* ScrollBar() const { return FScrollBar; }

    int32_t AddItem(void* Item);
    void AddItems(const TPictureView* Source);
    void AddSelItems(const TPictureView* Source);
    void AddUnique(const TPictureView* Source);
    void InsertItem(int32_t Index, void* Item);
    void InsertItems(int32_t Index, const TPictureView* Source);
    void InsertSelItems(int32_t Index, const TPictureView* Source);
    void FillItems(const std::vector<void*>& Items);
    void GetItems(std::vector<void*>* Items) const;
    void Clear();
    void DeleteItem(int32_t Index);
    int32_t RemoveItem(void* Item);
    void MoveItem(int32_t FromIndex, int32_t ToIndex);
    void MoveSelectedItems(int32_t ToStartIndex);
    void* GetItem(int32_t Index) const;
    void SetItem(int32_t Index, void* Item);
    bool GetSelected(int32_t Index) const;
    void SetSelected(int32_t Index, bool Value);
    void SelectAll();
    void SelectInvert();
    void SelectNone();
    void Sort();
    void MakeVisible(void* Item);
    int32_t GetItemIndexAtPos(int32_t X, int32_t Y) const;
    int32_t GetDragIndex(int32_t X, int32_t Y) const;
    TRect ItemRect(int32_t Index) const;
    void BeginUpdate() { ++FNoUpdate; }
    void EndUpdate();

    // ---- dragging
    // The drag's target cell (the bar sits in the gap before its tile); -1 when there is none.
    int32_t DragCol() const { return FDragCol; }
    int32_t DragRow() const { return FDragRow; }
    bool DropLineVisible() const { return FDropLineVisible; }
    // -1 scrolls up, +1 down while the auto-scroll timer runs; 0 when it stands.
    int32_t DragScrollDelta() const;
    bool DragActive() const { return FDragActive; }
    // The view as drop target: true when the host takes a drop of Source at (X, Y).
    bool DragOverAt(TObject* Source, int32_t X, int32_t Y);
    // The drag left the view or ended: timer off, bar gone.
    void DragLeave();
    // One step of the auto-scroll timer.
    void DragScrollTimer();
    // Ends a drag of this view with the view dropped on (nil for none).
    void EndDrag(TPictureView* Target, int32_t X, int32_t Y);

    // The context menu, offered over tiles only.
    QMenu* PopupMenu = nullptr;
    // Draws the empty first row of tile frames and the empty text, as a form designer shows the view.
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool Value);

    TPictureClick OnItemClick;
    TPictureClick OnItemDblClick;
    TPictureSortCompare OnCompare;
    TPicturePaintItem OnPaintItem;
    TPictureSelectItem OnSelectItem;
    TPictureDragOver OnDragOver;
    TPictureDragDrop OnDragDrop;
    TNotifyEvent OnStartDrag;
    TPictureEndDrag OnEndDrag;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void Click() override;
    void DblClick() override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    int32_t TileWidth() const { return FPicFormat == pfRectangle ? FPictureWidth : FPictureSize; }
    int32_t TileHeight() const { return FPicFormat == pfRectangle ? FPictureHeight : FPictureSize; }
    int32_t PitchX() const { return FPicFormat == pfRectangle ? FPictureDeltaX : FPictureDelta; }
    int32_t PitchY() const { return FPicFormat == pfRectangle ? FPictureDeltaY : FPictureDelta; }
    // The area tiles use: the client up to the scroll bar.
    QRect ClientArea() const;
    void CalcLayout();
    void Changed(); // layout and repaint
    void Redraw();
    void DrawEmptyText(QPainter& Canvas, const QRect& Rect);
    void ChangeItemSelection(void* Item, int32_t Index, bool Select, bool Notify);
    void DeselectAll();
    void SelectClickedItem(bool Notify);
    void Unselect(void* Item);
    bool IsSelected(void* Item) const;
    int32_t IndexOf(void* Item) const;
    void SizesChanged();
    void UpdateDropMark(int32_t X, int32_t Y);
    void SetDropCell(int32_t Col, int32_t Row);
    QRect DropLineRect() const;
    // The picture view under a global point, or nullptr.
    TPictureView* ViewAt(const QPoint& GlobalPos);

    TScrollBar95* FScrollBar;
    TPicFormat FPicFormat = pfSquare;
    int32_t FPictureSize = 126;
    int32_t FPictureHeight = 100;
    int32_t FPictureWidth = 150;
    int32_t FPictureSpace = 8;
    int32_t FPictureDelta = 134;
    int32_t FPictureDeltaX = 158;
    int32_t FPictureDeltaY = 108;
    QString FEmptyText;
    bool FEnabled = true;
    bool FMultiSelect = false;
    TPictureBorder FBorderStyle = pbNone;
    QColor FColor = QColor(255, 255, 255);
    std::vector<void*> FInfos;
    std::vector<void*> FSelected;
    int32_t FNoUpdate = 0;
    int32_t FCols = 0;
    int32_t FRows = 0;
    int32_t FVertOffset = 0;
    void* FSelectedItem = nullptr;
    int32_t FSelStart = -1;
    int32_t FSelEnd = -1;
    int32_t FClickedItemIdx = -1;
    int32_t FLastSelItemIdx = -1;
    bool FDesigning = false;
    // A left press on a tile that becomes a drag past the drag distance.
    bool FDragArmed = false;
    bool FDragActive = false;
    QPoint FDragStart;
    QPointer<TPictureView> FDragTarget;
    bool FDragAccepted = false;
    // The drop bar and the auto-scroll of this view as a target.
    QTimer* FTimer;
    bool FDropLineVisible = false;
    int32_t FDragCol = -1;
    int32_t FDragRow = -1;
    int32_t FDragScrollDelta = 0;
    // Something was dragged over the view since the last drag ended.
    bool FDragging = false;
};

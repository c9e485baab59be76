// The program's list view in report form: items with a caption, sub-item texts and a sort index that
// puts them in an order made by hand (MoveUp, MoveDown, MoveFirst, MoveLast and the index sort),
// columns that keep their initial position and width however the user drags them about, sorting by a
// clicked column with an arrow in the header, in-place editing of captions, dragging items within the
// list, and the column layout and sort state saved as one hexadecimal value of an ini file.
//
// The control paints its own header and rows; the icon views, groups and owner data of a full list view
// are not part of it.
#pragma once

#include "platform/rtl/Lists.h"
#include "platform/vcl/Controls.h"

#include <QByteArray>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCustomImageList;
class TMemIniFile;
class TStream;
class QLineEdit;

class TMyCustomListView;
class TMyListView;
class TMyListItems;
class TMyListItem;

enum TMySortType : uint8_t { stNone, stData, stText, stBoth, stIndex };

// ---------------------------------------------------------------- items

// The sub-item texts of an item, with one image index per text (-1 for every text added).
class TSubItems : public TStringList {
public:
    explicit TSubItems(TMyListItem* Owner) : FOwner(Owner) {}
    int32_t GetImageIndex(int Index) const;
    void SetImageIndex(int Index, int32_t Value);

    void Insert(int Index, const QString& S) override;
    void InsertObject(int Index, const QString& S, TObject* AObject) override;
    int Add(const QString& S) override { return AddObject(S, nullptr); }
    int AddObject(const QString& S, TObject* AObject) override;
    void Put(int Index, const QString& S) override;
    void Delete(int Index) override;
    void Clear() override;

private:
    void Changed() override;
    TMyListItem* FOwner;
    std::vector<int32_t> FImageIndices;
};

class TMyListItem : public TObject {
public:
    explicit TMyListItem(TMyListItems* Owner);
    ~TMyListItem() override;

    TMyListItems* Owner() const { return FOwner; }
    TMyCustomListView* ListView() const;
    TStrings* SubItems() const { return FSubItems.get(); }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    void* Data() const { return FData; }
    void SetData(void* Value);
    int32_t SortIndex() const { return FSortIndex; }
    // Stores a changed value; an index-sorted list is sorted again.
    void SetSortIndex(int32_t Value);
    int32_t ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    int32_t Indent() const { return FIndent; }
    void SetIndent(int32_t Value) { FIndent = Value; }
    int32_t OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int32_t Value) { FOverlayIndex = Value; }
    int32_t StateIndex() const { return FStateIndex; }
    void SetStateIndex(int32_t Value) { FStateIndex = Value; }
    int32_t GroupID() const { return FGroupID; }
    void SetGroupID(int32_t Value) { FGroupID = Value; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Selected() const;
    void SetSelected(bool Value);
    bool Deleting() const { return FDeleting; }
    int32_t Index() const;
    // The text of control column Column: the caption for 0, else the sub-item Column - 1.
    QString ColumnText(int32_t Column) const;

    // On an index-sorted list: change the sort index and sort; false (and nothing changed) otherwise.
    bool MoveUp();
    bool MoveDown();
    bool MoveFirst();
    bool MoveLast();
    // Copies Caption, Data, ImageIndex, Indent, OverlayIndex, StateIndex, SubItems and Checked; the sort
    // index and group stay.
    void Assign(const TMyListItem* Source);
    void Delete();
    void MakeVisible(bool PartialOK = false);
    void EditCaption();

private:
    friend class TSubItems;
    friend class TMyListItems;
    friend class TMyCustomListView;
    bool MoveTo(int32_t NewSortIndex);
    TMyListItems* FOwner;
    std::unique_ptr<TSubItems> FSubItems;
    int32_t FImageIndex = 0;
    int32_t FIndent = 0;
    int32_t FSortIndex = 0;
    int32_t FOverlayIndex = -1;
    int32_t FStateIndex = -1;
    QString FCaption;
    bool FDeleting = false;
    bool FChecked = false;
    void* FData = nullptr;
    int32_t FGroupID = 0;
};

class TMyListItems : public TObject {
public:
    explicit TMyListItems(TMyCustomListView* Owner) : FOwner(Owner) {}
    ~TMyListItems() override;
    TMyListItems(const TMyListItems&) = delete;
    TMyListItems& operator=(const TMyListItems&) = delete;

    TMyCustomListView* Owner() const { return FOwner; }
    int32_t Count() const { return int32_t(FItems.size()); }
    // The item at Index; nullptr outside the list.
    TMyListItem* Item(int32_t Index) const;
    TMyListItem* operator[](int32_t Index) const { return Item(Index); }
    int32_t IndexOf(const TMyListItem* Item) const;

    TMyListItem* Add() { return AddItem(nullptr, -1); }
    TMyListItem* Insert(int32_t Index) { return AddItem(nullptr, Index); }
    // Inserts Item (a new one from the list view's factory when nullptr) at Index, at the end when
    // Index is negative or beyond the end; the list takes ownership.
    TMyListItem* AddItem(TMyListItem* Item, int32_t Index = -1);
    void Delete(int32_t Index);
    void Clear();
    void Assign(const TMyListItems* Source);

    // Nested update bracket: the sort type is parked while it is open; the outermost EndUpdate
    // renumbers an index-sorted list and brings the sort type back.
    void BeginUpdate();
    void EndUpdate();
    int32_t UpdateCount() const { return FUpdateCount; }

    // The binary item state: size, count, per item images, sub-item count, data, caption and sub-items
    // as short ANSI strings, then the sub-item images. Captions longer than 255 bytes are cut.
    QByteArray WriteData() const;
    // Replaces the items by those of Data; EReadError when a count or length runs past the data, in
    // which case the items are left as they were.
    void ReadData(const QByteArray& Data);

private:
    friend class TMyCustomListView;
    friend class TMyListItem;
    TMyCustomListView* FOwner;
    std::vector<std::unique_ptr<TMyListItem>> FItems;
    int32_t FUpdateCount = 0;
    TMySortType FParkedSortType = stNone;
};

// ---------------------------------------------------------------- columns

class TMyListColumns;

class TMyListColumn : public TObject {
public:
    // A column of a collection gets the defaults and the next OrderTag; one without a collection is a
    // bare record (used while columns are sorted).
    explicit TMyListColumn(TMyListColumns* Collection = nullptr);

    TMyListColumns* Collection() const { return FCollection; }
    int32_t Index() const;
    // Moves the column to another position of its collection; the display follows.
    void SetIndex(int32_t Value);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int32_t MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int32_t Value);
    int32_t MinWidth() const { return FMinWidth; }
    void SetMinWidth(int32_t Value);
    int32_t ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    // The stored width in pixels, or a width type: -1 fits the content, -2 the header.
    int32_t Width() const { return FWidth; }
    // A non-negative width is kept within MinWidth and a positive MaxWidth.
    void SetWidth(int32_t Value);
    int32_t WidthType() const { return FWidth; }
    int32_t OldWidth() const { return FOldWidth; }
    void SetOldWidth(int32_t Value) { FOldWidth = Value; }
    int32_t OrderTag() const { return FOrderTag; }
    intptr_t Tag() const { return FTag; }
    void SetTag(intptr_t Value) { FTag = Value; }
    int32_t ColumnID() const { return FColumnID; }
    void SetColumnID(int32_t Value) { FColumnID = Value; }
    int32_t OrgIndex() const { return FOrgIndex; }
    int32_t OrgWidth() const { return FOrgWidth; }
    // The width the control shows: the stored width, or for a width type the fitting width.
    int32_t DisplayWidth() const;

    // Copies every field except Tag and PrivateWidth, without telling the control.
    void Assign(const TMyListColumn* Source);

private:
    friend class TMyListColumns;
    friend class TMyCustomListView;
    friend class TMyListView;
    void Changed();
    TMyListColumns* FCollection;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = false;
    QString FCaption;
    int32_t FMaxWidth = 0;
    int32_t FMinWidth = 0;
    int32_t FImageIndex = -1;
    int32_t FWidth = 50;
    int32_t FOldWidth = 0;
    int32_t FOrderTag = 0;
    intptr_t FTag = 0;
    int32_t FColumnID = 0;
    int32_t FOrgIndex = 0;
    int32_t FOrgWidth = 0;
    int32_t FNewIndex = 0;
};

class TMyListColumns : public TObject {
public:
    using TCompare = std::function<int(const TMyListColumn* A, const TMyListColumn* B)>;

    explicit TMyListColumns(TMyCustomListView* Owner) : FOwner(Owner) {}
    ~TMyListColumns() override;
    TMyListColumns(const TMyListColumns&) = delete;
    TMyListColumns& operator=(const TMyListColumns&) = delete;

    TMyCustomListView* Owner() const { return FOwner; }
    int32_t Count() const { return int32_t(FItems.size()); }
    // The column at Index; EListError outside the collection.
    TMyListColumn* Items(int32_t Index) const;
    TMyListColumn* operator[](int32_t Index) const { return Items(Index); }
    // Appends a column; a TMyListView keeps its recorded column order around the rebuild.
    TMyListColumn* Add();
    void Delete(int32_t Index);
    void Clear();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    // Renumbers the control's columns after the collection order; ResetOrg also makes the present
    // positions and widths the initial ones.
    void RebuildColumns(bool ResetOrg);
    // Puts the columns in the order of Compare (stable) and shows them in that order.
    void SortColumns(const TCompare& Compare);

private:
    friend class TMyListColumn;
    friend class TMyCustomListView;
    TMyCustomListView* FOwner;
    std::vector<std::unique_ptr<TMyListColumn>> FItems;
    int32_t FUpdateCount = 0;
};

// ---------------------------------------------------------------- the control

using TMyLVCompareEvent =
    std::function<void(TObject* Sender, TMyListItem* Item1, TMyListItem* Item2, intptr_t Data, int& Compare)>;
using TMyLVSortProc = std::function<int(TMyListItem* Item1, TMyListItem* Item2, intptr_t Data)>;
using TMyLVAfterSort = std::function<void(TMyCustomListView* Sender)>;
using TMyLVNotifyEvent = std::function<void(TObject* Sender, TMyListItem* Item)>;
using TMyLVSelectItemEvent = std::function<void(TObject* Sender, TMyListItem* Item, bool Selected)>;
using TMyLVEditingEvent = std::function<void(TObject* Sender, TMyListItem* Item, bool& AllowEdit)>;
using TMyLVEditedEvent = std::function<void(TObject* Sender, TMyListItem* Item, QString& S)>;
using TMyLVColumnClickEvent = std::function<void(TObject* Sender, TMyListColumn* Column)>;
using TMyLVColumnResizeEvent = std::function<void(TMyCustomListView* Sender, int32_t ColumnIndex, int32_t ColumnWidth)>;
using TMyLVColumnDragEvent = std::function<void(TMyCustomListView* Sender, int32_t ColumnIndex)>;
using TMyLVDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y)>;
using TMyLVCreateItemClassEvent = std::function<TMyListItem*(TMyCustomListView* Sender, TMyListItems* Items)>;

class TMyCustomListView : public TCustomControlBase {
public:
    explicit TMyCustomListView(QWidget* Parent = nullptr);
    ~TMyCustomListView() override;

    TMyListItems* Items() const { return FItems.get(); }
    TMyListColumns* Columns() const { return FColumns.get(); }

    TMySortType SortType() const { return FSortType; }
    // stText, stBoth, and stData with OnCompare sort at once; stIndex keeps the present order.
    void SetSortType(TMySortType Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool Value);
    bool ColumnClick() const { return FColumnClick; }
    void SetColumnClick(bool Value) { FColumnClick = Value; }
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value) { FRowSelect = Value; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    // Items can be dragged to another place of the list with the mouse (dmAutomatic).
    bool DragAutomatic() const { return FDragAutomatic; }
    void SetDragAutomatic(bool Value) { FDragAutomatic = Value; }

    TMyListItem* Selected() const;
    void SetSelected(TMyListItem* Item);
    TMyListItem* ItemFocused() const { return Selected(); }
    int32_t SelCount() const { return Selected() ? 1 : 0; }
    TMyListItem* TopItem() const { return FItems->Item(FTopIndex); }
    int32_t VisibleRowCount() const;
    void ClearSelection() { SetSelected(nullptr); }
    void DeleteSelected();

    bool AlphaSort() { return CustomSort(nullptr, 0); }
    // Sorts with SortProc or the default comparison (OnCompare, else the captions); renumbers an
    // index-sorted list and fires OnAfterSort.
    bool CustomSort(const TMyLVSortProc& SortProc, intptr_t Data);
    bool IndexSort();
    // Numbers the items 10, 20, 30, ... in list order.
    void UpdateSortIndex();

    // Geometry of report view, in client pixels.
    int32_t HeaderHeight() const;
    int32_t RowHeight() const;
    TRect ItemRect(int32_t Index) const;
    // The header item at display position Pos.
    TRect HeaderItemRect(int32_t Pos) const;
    TMyListItem* GetItemAt(int32_t X, int32_t Y) const;
    // The control column numbers by display position.
    const std::vector<int32_t>& ColumnOrder() const { return FColumnOrder; }
    TMyListColumn* GetColumnFromTag(int32_t Tag) const;
    void MakeItemVisible(int32_t Index);
    bool IsEditing() const;
    void EditItemCaption(TMyListItem* Item);

    // Brings the collection into the display order of the columns.
    void UpdateColumnOrder();

    TMyLVCompareEvent OnCompare;
    TMyLVAfterSort OnAfterSort;
    TMyLVNotifyEvent OnChanging;
    TMyLVNotifyEvent OnChange;
    TMyLVSelectItemEvent OnSelectItem;
    TMyLVNotifyEvent OnDeletion;
    TMyLVNotifyEvent OnInsert;
    TMyLVEditingEvent OnEditing;
    TMyLVEditedEvent OnEdited;
    TMyLVColumnClickEvent OnColumnClick;
    TMyLVColumnClickEvent OnColumnRightClick;
    TNotifyEvent OnColumnDragged;
    TMyLVDragDropEvent OnDragDrop;
    TMyLVCreateItemClassEvent OnCreateItemClass;

protected:
    friend class TMyListItem;
    friend class TMyListItems;
    friend class TMyListColumn;
    friend class TMyListColumns;

    virtual TMyListItem* CreateListItem();
    // The drop of a dragged item at (X, Y): OnDragDrop, then an index-sorted list is renumbered.
    virtual void DragDrop(TObject* Source, int32_t X, int32_t Y);
    // Header clicks and drags; the list view of the program adds sorting by column.
    virtual void HeaderClick(int32_t ColumnTag);
    virtual void HeaderRightClick(int32_t ColumnTag);
    virtual void BeginColumnResize(int32_t Pos, int32_t Width) {}
    virtual void ColumnResize(int32_t Pos, int32_t Width) {}
    virtual void EndColumnResize(int32_t Pos, int32_t Width) {}
    virtual void BeginColumnDrag(int32_t Pos) {}
    virtual void EndColumnDrag(int32_t Pos) {}
    virtual void PaintHeaderItem(QPainter& Canvas, const TRect& Rect, TMyListColumn* Column, bool Pressed);
    // Called by the column collection around the rebuild of the control's columns.
    virtual void SaveOrder() {}
    virtual void RecallOrder() {}

    void paintEvent(QPaintEvent* Event) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void wheelEvent(QWheelEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

    void ItemChanged(TMyListItem* Item);
    void ItemRemoved(TMyListItem* Item);
    // Sorts the items with a comparison; false without items to sort.
    bool SortItems(const std::function<int(TMyListItem*, TMyListItem*)>& Compare);

    TMySortType FSortType = stNone;
    std::vector<int32_t> FColumnOrder;
    bool FColumnOrderPending = false;

private:
    enum class THeaderAction { None, Press, Drag, Resize };
    int32_t HeaderPosAt(int32_t X) const;
    int32_t DividerAt(int32_t X) const;
    void FinishEdit(bool Accept);
    void ClampTopIndex();

    std::unique_ptr<TMyListItems> FItems;
    std::unique_ptr<TMyListColumns> FColumns;
    TMyListItem* FSelected = nullptr;
    int32_t FTopIndex = 0;
    bool FReadOnly = false;
    bool FShowColumnHeaders = true;
    bool FColumnClick = true;
    bool FRowSelect = false;
    bool FHideSelection = true;
    bool FDragAutomatic = false;

    THeaderAction FHeaderAction = THeaderAction::None;
    int32_t FHeaderPos = -1;   // display position pressed or being sized
    int32_t FHeaderStartX = 0; // where the press began
    int32_t FSizingStartWidth = 0;
    int32_t FDropPos = -1; // display position a dragged column goes to

    TMyListItem* FDragItem = nullptr;
    bool FItemDragging = false;
    int32_t FDragStartY = 0;

    QPointer<QLineEdit> FEditor;
    TMyListItem* FEditItem = nullptr;
    bool FEditWasEmpty = false;
};

// The list view of the program's dialogs: sorting by a clicked column with an arrow image in the
// header, column resize and drag events, and the column order bookkeeping with its saved status.
class TMyListView : public TMyCustomListView {
public:
    explicit TMyListView(QWidget* Parent = nullptr);

    TCustomImageList* HeaderImages() const { return FHeaderImages; }
    void SetHeaderImages(TCustomImageList* Value);
    int32_t SortColumn() const { return FSortColumn; }
    void SetSortColumn(int32_t Value) { SortByColumn(Value); }
    bool SortInverse() const { return FSortInverse; }
    int32_t DefaultSort() const { return FDefaultSort; }
    void SetDefaultSort(int32_t Value) { FDefaultSort = Value; }
    bool SortedColumns() const { return FSortedColumns; }
    void SetSortedColumns(bool Value) { FSortedColumns = Value; }
    const std::vector<int32_t>& SavedOrder() const { return FSavedOrder; }

    // Column is an OrgIndex: the same column toggles the direction, another takes over ascending, a
    // negative one re-sorts by the present (or default) column.
    void SortByColumn(int32_t Column);
    void Resort() { SortByColumn(-1); }

    int32_t IndexFromOrgIndex(int32_t OrgIndex) const;
    int32_t IndexOfCaption(const QString& S) const;
    int32_t IndexOfColumnTag(intptr_t ColumnTag) const;
    void SaveOrder() override;
    void RecallOrder() override;
    void ResetColumnOrder();

    // The status stream: column count, recorded order, width and old width per column, sort column
    // and direction, in the value stream's integer and Boolean forms.
    QByteArray StatusBytes();
    // Applies a status stream; EReadError for one that is cut short or holds a value of another kind.
    void ApplyStatusBytes(const QByteArray& Bytes);
    // The status as one hexadecimal value in the section of the owner's name, under the list view's name.
    void WriteStatus(TMemIniFile* IniFile);
    void ReadStatus(TMemIniFile* IniFile);

    TMyLVColumnResizeEvent OnBeginColumnResize;
    TMyLVColumnResizeEvent OnEndColumnResize;
    TMyLVColumnResizeEvent OnColumnResize;
    TMyLVColumnDragEvent OnBeginColumnDrag;
    TMyLVColumnDragEvent OnEndColumnDrag;

protected:
    void HeaderClick(int32_t ColumnTag) override;
    void BeginColumnResize(int32_t Pos, int32_t Width) override;
    void ColumnResize(int32_t Pos, int32_t Width) override;
    void EndColumnResize(int32_t Pos, int32_t Width) override;
    void BeginColumnDrag(int32_t Pos) override;
    void EndColumnDrag(int32_t Pos) override;
    void PaintHeaderItem(QPainter& Canvas, const TRect& Rect, TMyListColumn* Column, bool Pressed) override;

private:
    QString StatusSection() const;
    // True when Order names each position of the present columns exactly once.
    bool IsValidOrder(const std::vector<int32_t>& Order) const;
    void SyncSortColumn();
    // Sorts by the sort column and shows its arrow, keeping the selected item in view.
    void SortWithArrow();

    TCustomImageList* FHeaderImages = nullptr;
    int32_t FHeaderImagesListener = 0;
    int32_t FSortColumn = 0;
    bool FSortInverse = false;
    int32_t FDefaultSort = 0;
    std::vector<int32_t> FSavedOrder;
    bool FSortedColumns = true;
};

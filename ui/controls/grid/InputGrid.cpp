// TInputGrid: construction, options, the row store, rows added, deleted, moved and sorted, and the
// values travelling between host and grid.
#include "ui/controls/grid/InputStuff.h"

#include "drawing/gdiplus/Makers.h"
#include "foundation/containers/ObjPool.h"
#include "foundation/settings/Basics.h"
#include "ui/controls/ControlPaint.h"

#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>

// Builds the grid with no columns and no rows. The scroll bars take the grid as their Qt parent,
// so Qt deletes them and the destructor does not have to.
TInputGrid::TInputGrid(QWidget* Parent)
    : TCustomControlBase(Parent), FGridColumns(std::make_unique<TGridColumns>(this)), FData(std::make_unique<TList>()),
      FFixedColor(clBtnFace)
{
    // With this attribute Qt does not clear the background before a paint, so the paint code has
    // to cover the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends mouse moves only while a button is held down.
    setMouseTracking(true);
    resize(320, 120);
    FFirstColWidth = ScaleToDpi(64);
    FFixedFont = font();
    FHeaderFont = font();
    FHorzBar = new QScrollBar(Qt::Horizontal, this);
    FVertBar = new QScrollBar(Qt::Vertical, this);
    // Both bars start hidden with an empty range. NoFocus stops a click on a bar from taking the
    // keyboard focus away from the grid or an open editor.
    for (QScrollBar* bar : {FHorzBar, FVertBar}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setRange(0, 0);
        bar->hide();
    }
    // Qt emits actionTriggered after it has adjusted sliderPosition but before value follows, so
    // the handler reads sliderPosition. An action outside the six named ones, such as dragging the
    // thumb, falls through to SB_THUMBPOSITION.
    connect(FHorzBar, &QScrollBar::actionTriggered, this, [this](int Action) {
        const TGridScrollCode code = Action == QAbstractSlider::SliderSingleStepAdd ? SB_LINEDOWN
            : Action == QAbstractSlider::SliderSingleStepSub                        ? SB_LINEUP
            : Action == QAbstractSlider::SliderPageStepAdd                          ? SB_PAGEDOWN
            : Action == QAbstractSlider::SliderPageStepSub                          ? SB_PAGEUP
            : Action == QAbstractSlider::SliderToMinimum                            ? SB_TOP
            : Action == QAbstractSlider::SliderToMaximum                            ? SB_BOTTOM
                                                                                    : SB_THUMBPOSITION;
        Guarded([&] { ModifyScrollBar(SB_HORZ, code, FHorzBar->sliderPosition(), true); });
    });
    connect(FVertBar, &QScrollBar::actionTriggered, this, [this](int Action) {
        const TGridScrollCode code = Action == QAbstractSlider::SliderSingleStepAdd ? SB_LINEDOWN
            : Action == QAbstractSlider::SliderSingleStepSub                        ? SB_LINEUP
            : Action == QAbstractSlider::SliderPageStepAdd                          ? SB_PAGEDOWN
            : Action == QAbstractSlider::SliderPageStepSub                          ? SB_PAGEUP
            : Action == QAbstractSlider::SliderToMinimum                            ? SB_TOP
            : Action == QAbstractSlider::SliderToMaximum                            ? SB_BOTTOM
                                                                                    : SB_THUMBPOSITION;
        Guarded([&] { ModifyScrollBar(SB_VERT, code, FVertBar->sliderPosition(), true); });
    });

    FGridEditText = new TGridTextEdit(this);
    FGridEditDate = new TGridDateEdit(this);
    FGridEditTime = new TGridTimeEdit(this);
    FGridEditDateTime = new TGridDateTimeEdit(this);
    FGridEditFloat = new TGridFloatEdit(this);
    FGridEditValue = new TGridNumEdit(this);
    FGridDDList = new TGridDropDownList(this);
    FGridEditBtn = new TGridEditButton(this);
    FGridChkBox = new TGridCheckBox(this);
    FGridButton = new TGridButton(this);
    FGridUpDown = new TGridUpDownEdit(this);
    FGridUDList = new TGridListUpDown(this);
    FGridIntInput = new TGridIntInput(this);
    FGridFloatInput = new TGridFloatInput(this);
    FGridColorBox = new TGridColorBox(this);
    // The constructor's setup loop runs over this list. A new editor type needs an entry here as
    // well as a case in EditorOfKind; without the entry it is never tied to the grid, hidden or
    // given the event filter.
    FEditors = {FGridEditText,  FGridEditDate, FGridEditTime, FGridEditDateTime, FGridEditFloat,
                FGridEditValue, FGridDDList,   FGridEditBtn,  FGridChkBox,       FGridButton,
                FGridUpDown,    FGridUDList,   FGridIntInput, FGridFloatInput,   FGridColorBox};
    for (TGridEditor* e : FEditors) {
        e->ApplyGrid(this);
        e->Widget()->hide();
        InstallEditorFilter(e->Widget());
    }
    // There are no columns yet, so this first height comes from the font and FMinRowHeight alone.
    // ColumnsChanged works it out again once columns arrive.
    UpdateRowHeight();
}

TInputGrid::~TInputGrid()
{
    // Set first, because ColumnsChanged returns at once when it sees the flag and so does no
    // layout work on a grid that is being taken apart.
    FDestroying = true;
    FEditControl = nullptr;
    // The host gets its last chance to release the records here, while the store and the event
    // handlers still exist.
    FreeItems();
    // The listeners hold this grid and a reference to one of its fields. An image list that
    // outlives the grid would call into freed memory if they stayed registered.
    if (FEnabledImages)
        FEnabledImages->RemoveChangeListener(FEnabledListener);
    if (FDisabledImages)
        FDisabledImages->RemoveChangeListener(FDisabledListener);
}

// Maps a column type to the one shared editor of that kind. Types without a built-in editor, such
// as gctFixText, gctImage or gctEditExtern, give null, so callers must test the result.
TGridEditor* TInputGrid::EditorOfKind(TGridColumnType Kind) const
{
    switch (Kind) {
    case gctEditText: return FGridEditText;
    case gctEditFloat: return FGridEditFloat;
    case gctEditDate: return FGridEditDate;
    case gctEditValue: return FGridEditValue;
    case gctUpDownValue: return FGridUpDown;
    case gctUpDownList: return FGridUDList;
    case gctDropDownList: return FGridDDList;
    case gctCheckBox: return FGridChkBox;
    case gctButton: return FGridButton;
    case gctEditButton: return FGridEditBtn;
    case gctEditTime: return FGridEditTime;
    case gctEditDateTime: return FGridEditDateTime;
    case gctIntInput: return FGridIntInput;
    case gctFloatInput: return FGridFloatInput;
    case gctColorBox: return FGridColorBox;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- options and properties

void TInputGrid::ApplyOptions(TInputGridOptions Value)
{
    if (Value == FOptions)
        return;
    FOptions = Value;
    // Moves the cursor to the cell it is already on, so that the position is taken up again under
    // the new options.
    if (FOptions & igoRowSelect)
        MoveCurrent(FCurrent.X, FCurrent.Y, false, false);
    const int32_t fixedCols = (FOptions & igoRowHeader) ? 1 : 0;
    // When the row header comes or goes, the scroll position and the cursor both go back to 0, 0.
    // Other option changes leave them where they are.
    if (fixedCols != FFixedCols) {
        FFixedCols = fixedCols;
        FTopLeft = TGridCoord{0, 0};
        FCurrent = TGridCoord{0, 0};
    }
    UpdateFirstColWidth();
    GridLayoutChanged();
    InvalidateGrid();
}

void TInputGrid::ApplyAutoColSizing(bool Value)
{
    FAutoColSizing = Value;
    ColumnsChanged();
}

void TInputGrid::SetColor(TColor Value)
{
    FColor = Value;
    InvalidateGrid();
}

void TInputGrid::ApplyFixedColor(TColor Value)
{
    FFixedColor = Value;
    InvalidateGrid();
}

void TInputGrid::ApplyFixedHeight(int32_t Value)
{
    FFixedHeight = Value;
    GridLayoutChanged();
    InvalidateGrid();
}

void TInputGrid::ApplyFixedWidth(int32_t Value)
{
    FFixedWidth = Value;
    // Zero or less asks for an automatic width. A positive width is given in unscaled units and
    // converted for the screen's DPI, while FFixedWidth keeps the number as it was passed in.
    if (Value <= 0)
        UpdateFirstColWidth();
    else
        FFirstColWidth = ScaleToDpi(Value);
    if (FOptions & igoRowHeader)
        InvalidateGrid();
}

void TInputGrid::ApplyFlat(bool Value)
{
    FFlat = Value;
    FGridChkBox->SetFlat(Value);
    InvalidateGrid();
}

void TInputGrid::ApplyGradientFill(bool Value)
{
    FGradientFill = Value;
    InvalidateGrid();
}

void TInputGrid::ApplyGridLineWidth(int32_t Value)
{
    // A negative width is stored as 0.
    FGridLineWidth = std::max(0, Value);
    GridLayoutChanged();
    InvalidateGrid();
}

void TInputGrid::ApplyMinRowHeight(int32_t Value)
{
    FMinRowHeight = Value;
    UpdateRowHeight();
    GridLayoutChanged();
    InvalidateGrid();
}

void TInputGrid::ApplyScrollBars(TScrollStyle Value)
{
    FScrollBars = Value;
    UpdateScrollRange();
}

// Swaps the image list in one of the two image fields and moves the change listener along with it.
// Field and Listener are references to the caller's variables, so that one routine serves both
// lists.
void TInputGrid::BindImages(TCustomImageList*& Field, int32_t& Listener, TCustomImageList* Value)
{
    // The old list is released before Field is overwritten, since Listener is only meaningful for
    // the list that issued it.
    if (Field)
        Field->RemoveChangeListener(Listener);
    Field = Value;
    // The lambda keeps a reference to Field beyond this call, so Field must be a member of the
    // grid and never a local variable. When the list reports its own destruction the member
    // becomes null, which keeps the destructor and UpdateRowHeight from using a dead list.
    if (Value)
        Listener = Value->AddChangeListener([this, &Field](bool Destroyed) {
            if (Destroyed)
                Field = nullptr;
            InvalidateGrid();
        });
    InvalidateGrid();
}

void TInputGrid::ApplyEnabledImages(TCustomImageList* Value)
{
    BindImages(FEnabledImages, FEnabledListener, Value);
    // The enabled images can raise the row height. The disabled ones are not consulted by
    // UpdateRowHeight, so ApplyDisabledImages has no such call.
    UpdateRowHeight();
}

void TInputGrid::ApplyDisabledImages(TCustomImageList* Value) { BindImages(FDisabledImages, FDisabledListener, Value); }

void TInputGrid::ApplyTopRowNo(int32_t Value)
{
    // Row numbering starts at 1 or higher. The width of the first column depends on this number,
    // so it is measured again after a change.
    Value = std::max(1, Value);
    if (Value == FTopRowNo)
        return;
    FTopRowNo = Value;
    UpdateFirstColWidth();
}

void TInputGrid::ColumnsChanged()
{
    if (FDestroying)
        return;
    UpdateRowHeight();
    ChangeSize(ColCount(), -1);
    if (FOptions & igoRowSelect)
        InvalidateGrid();
}

// Takes the largest of several minimum heights. If the font gives 18, the start is 20; a drop-down
// column raises that to 25, enabled images 32 high with an image column raise it to 32, and an
// FMinRowHeight of 40 makes it 40. It only stores the result, and callers that need a new layout
// ask for it themselves.
void TInputGrid::UpdateRowHeight()
{
    int32_t h = FontRowHeight(font()) + 2;
    bool spin = false, image = false, colour = false;
    for (int32_t i = 0; i < ColCount(); ++i) {
        const TGridColumnType k = FGridColumns->Items(i)->GridColType();
        spin |= k == gctUpDownList || k == gctDropDownList || k == gctButton || k == gctIntInput || k == gctFloatInput;
        image |= k == gctImage;
        colour |= k == gctColorBox;
    }
    if (spin)
        h = std::max(h, 25);
    if (image && FEnabledImages)
        h = std::max(h, FEnabledImages->Height());
    if (colour)
        h = std::max(h, 30);
    FRowHeight = std::max(h, FMinRowHeight);
}

// Measures the widest row number to be shown, which belongs to the last row. With FTopRowNo 10 and
// 95 rows that is 10 + 95 - 1 = 104, so the sample is "104: ". A fixed width above zero, or
// numbering switched off, leaves FFirstColWidth as it was; the repaint happens either way.
void TInputGrid::UpdateFirstColWidth()
{
    if ((FOptions & igoRowNumbers) && FFixedWidth <= 0) {
        const int32_t n = ItemCount();
        // With no row or one row a two-digit sample is used, so the column does not start out too
        // narrow.
        const QString sample =
            n <= 1 ? QStringLiteral("00:") : QString::number(FTopRowNo + n - 1) + QStringLiteral(": ");
        FFirstColWidth = QFontMetrics(FFixedFont).horizontalAdvance(sample) + ((FOptions & igoRowIndicator) ? 12 : 0);
    }
    InvalidateGrid();
}

void TInputGrid::changeEvent(QEvent* Event)
{
    TCustomControlBase::changeEvent(Event);
    // The row height derives from the font, so it has to be renewed before the layout that uses
    // it.
    if (Event->type() == QEvent::FontChange) {
        UpdateRowHeight();
        GridLayoutChanged();
        InvalidateGrid();
    } else if (Event->type() == QEvent::EnabledChange) {
        InvalidateGrid();
    }
}

// ---------------------------------------------------------------- the row store

int32_t TInputGrid::ItemCount() const { return FExternData ? FExternData->ItemCount() : FData->Count(); }

// Reads from the external pool when one is set, otherwise from the grid's own list. An index out
// of range gives null, and a slot may hold null too, so event handlers can be passed a null item.
void* TInputGrid::GetItem(int32_t Index) const
{
    if (Index < 0 || Index >= ItemCount())
        return nullptr;
    return FExternData ? static_cast<void*>(FExternData->GetItems(Index)) : FData->Get(Index);
}

void TInputGrid::PutItem(int32_t Index, void* Item)
{
    // There is no range check here as there is in GetItem. DoCreateItem tests the index before it
    // calls.
    if (FExternData)
        FExternData->SetItems(Index, static_cast<TObject*>(Item));
    else
        FData->Put(Index, Item);
}

void* TInputGrid::QueryCurrentItem() const
{
    // FCurrent.Y is tested against the visible row count, and GetItem then tests it against the
    // store. The two counts are kept separately and can differ for a while.
    return FCurrent.Y >= 0 && FCurrent.Y < FRowCount ? GetItem(FCurrent.Y) : nullptr;
}

void TInputGrid::ApplyCurrentItem(void* Item)
{
    // Nothing happens if the item is already current or the open editor refuses to be left.
    if (Item == QueryCurrentItem() || !EditorCanLeave())
        return;
    const int32_t index = FExternData ? FExternData->IndexOf(static_cast<TObject*>(Item)) : FData->IndexOf(Item);
    // An item that is not in the store leaves the cursor alone. Otherwise the row changes and the
    // column stays.
    if (index >= 0)
        FocusCell(FCurrent.X, index, true);
}

intptr_t TInputGrid::GetRowTag(int32_t Index) const
{
    // A grid with its own rows has no room beside the items: the tags live in a list of their own.
    return Index >= 0 && Index < int32_t(FRowTags.size()) ? FRowTags[size_t(Index)] : -1;
}

// Tags are stored by row index and the list grows on demand. On an empty list SetRowTag(3, 7)
// makes rows 0 to 2 read 0 and row 3 read 7, while row 4 still reads -1 because it lies past the
// end.
void TInputGrid::SetRowTag(int32_t Index, intptr_t Value)
{
    if (Index < 0)
        return;
    if (Index >= int32_t(FRowTags.size()))
        FRowTags.resize(size_t(Index) + 1, 0);
    FRowTags[size_t(Index)] = Value;
}

void TInputGrid::ApplyExternData(TObjPool* Value)
{
    if (Value == FExternData)
        return;
    // The field is switched before the count is applied, so ItemCount already answers for the new
    // store. The count then matches that store, and ApplyRowCount neither creates nor frees an
    // item; it only adjusts the rows and reports the change.
    FExternData = Value;
    ApplyRowCount(Value ? Value->ItemCount() : FData->Count());
}

void TInputGrid::ApplyData(const TList* Value)
{
    // The pool is detached first, so that FreeItems walks the grid's own list and does not offer
    // the pool's objects for release.
    FExternData = nullptr;
    FreeItems();
    FData->Assign(Value);
}

void TInputGrid::DoFreeItem(int32_t ARow)
{
    if (!OnFreeItem || ARow < 0 || ARow >= ItemCount())
        return;
    // Starts as false, so a handler that does nothing keeps the pointer in the list.
    bool canFree = false;
    OnFreeItem(this, ARow, GetItem(ARow), canFree);
    // The record is the host's: with CanFree the host has released it and the grid drops the pointer.
    if (canFree && !FExternData && ARow < FData->Count())
        FData->Put(ARow, nullptr);
}

// Lets the host fill or replace the item of a row that already exists in the store. The handler
// sees the present pointer, which is null for a fresh slot, and whatever it leaves in item is
// written back.
void TInputGrid::DoCreateItem(int32_t ARow)
{
    if (!OnCreateItem || ARow < 0 || ARow >= ItemCount())
        return;
    void* item = GetItem(ARow);
    OnCreateItem(this, ARow, item);
    PutItem(ARow, item);
}

// Offers every item to the host for release but does not shorten the list. Callers that replace
// the content clear or assign the list right afterwards.
void TInputGrid::FreeItems()
{
    if (!OnFreeItem)
        return;
    const int32_t n = ItemCount();
    for (int32_t i = 0; i < n; ++i)
        DoFreeItem(i);
}

void TInputGrid::Clear()
{
    // The editor is closed first, while its row still has an item.
    HideEditor();
    FreeItems();
    FData->Clear();
    FRowCount = 0;
    FTopLeft = TGridCoord{0, 0};
    FCurrent = TGridCoord{0, 0};
    ChangeSize(-1, 0);
    InvalidateGrid();
}

void TInputGrid::AssignData(TObject* Source)
{
    // A pool or a string list is copied as pointers into the grid's own list. From a string list
    // only the attached objects are taken, not the texts. A null source or one of another type
    // matches no branch and changes nothing.
    if (auto* pool = dynamic_cast<TObjPool*>(Source)) {
        FreeItems();
        FData->Clear();
        for (TObject* o : pool->List())
            FData->Add(o);
        FRowCount = FData->Count();
    } else if (auto* list = dynamic_cast<TList*>(Source)) {
        AssignData(static_cast<const TList*>(list));
    } else if (auto* strings = dynamic_cast<TStringList*>(Source)) {
        FreeItems();
        FData->Clear();
        for (int i = 0; i < strings->Count(); ++i)
            FData->Add(strings->GetObject(i));
        FRowCount = FData->Count();
    }
}

void TInputGrid::AssignData(const TList* Source)
{
    FreeItems();
    FData->Assign(Source);
    FRowCount = FData->Count();
}

void TInputGrid::CopyData(const TList* List)
{
    FreeItems();
    FData->Assign(List);
    UpdateData();
}

// Moves the item in the store and leaves FCurrent alone, so the cursor stays on its row number.
// MoveRow is the variant that adjusts the cursor as well.
void TInputGrid::Move(int32_t CurIndex, int32_t NewIndex)
{
    if (FExternData)
        FExternData->Move(CurIndex, NewIndex);
    else
        FData->Move(CurIndex, NewIndex);
    DataChanged();
}

void TInputGrid::MoveItemUp()
{
    if (FCurrent.Y > 0)
        Move(FCurrent.Y, FCurrent.Y - 1);
}
void TInputGrid::MoveItemDown()
{
    // An empty grid has FRowCount - 1 = -1, so the test fails for a cursor at 0 and no move is
    // tried.
    if (FCurrent.Y < FRowCount - 1)
        Move(FCurrent.Y, FCurrent.Y + 1);
}
void TInputGrid::MoveItemToTop()
{
    if (FCurrent.Y > 0)
        Move(FCurrent.Y, 0);
}
void TInputGrid::MoveItemToBottom()
{
    if (FCurrent.Y < FRowCount - 1)
        Move(FCurrent.Y, FRowCount - 1);
}

// Does once, for a whole batch, the work InsertItem skips while FUpdate is set: row count event,
// layout, sorting and change notice. A call without a running update does nothing.
void TInputGrid::EndUpdate()
{
    if (!FUpdate)
        return;
    // Cleared before the events run, so that a handler inserting a row from here gets the normal,
    // immediate treatment.
    FUpdate = false;
    UpdateFirstColWidth();
    if (OnRowCountChange)
        OnRowCountChange(this, FRowCount, igrInsert);
    GridLayoutChanged();
    ApplyRow(0);
    if (AutoSort)
        SortRows(FCurrent.Y);
    DataChanged();
    InvalidateGrid();
}

void TInputGrid::UpdateData()
{
    // An open editor is shown again, so that it is set up anew over the changed data.
    if (FEditControl)
        ShowEditor();
    InvalidateGrid();
}

bool TInputGrid::CanLeaveGrid(bool Escape)
{
    // With Escape the editor is marked before it is hidden, because HideEditor is also the normal
    // way of closing it, and the answer is always yes. Without Escape the editor decides, and a
    // grid with no open editor may always be left.
    if (Escape) {
        if (FEditControl)
            FEditControl->FEscape = true;
        HideEditor();
        return true;
    }
    return FEditControl ? FEditControl->CanLeave() : true;
}

// ---------------------------------------------------------------- rows

void TInputGrid::ChangeRowCount(int32_t Value)
{
    // Adjusts only the grid's row dimension and scroll origin; the items are up to the caller. A
    // top row of -1 marks an empty grid and is put back to 0 before rows appear again.
    Value = std::max(0, Value);
    if (Value > 0) {
        if (FTopLeft.Y < 0)
            FTopLeft.Y = 0;
        ChangeSize(-1, Value);
    } else {
        ChangeSize(-1, 0);
        FTopLeft.Y = -1;
    }
}

void TInputGrid::ApplyRowCount(int32_t Value)
{
    Value = std::max(0, Value);
    // Both counts have to match before the call can be skipped, because the store may have changed
    // its length while FRowCount still holds the old one.
    if (Value == FRowCount && Value == ItemCount())
        return;
    const int32_t old = FRowCount;
    // The surplus items are offered for release before the store is cut, since their pointers are
    // gone afterwards. Going from 10 rows to 7 frees 7, 8 and 9 and then resizes to 7.
    if (Value < ItemCount()) {
        for (int32_t i = Value; i < std::min(old, ItemCount()); ++i)
            DoFreeItem(i);
        if (FExternData)
            FExternData->Resize(Value);
        else
            FData->SetCount(Value);
    } else if (Value > ItemCount()) {
        // The old length is remembered because the store must grow first: DoCreateItem ignores
        // rows beyond ItemCount. Going from 3 rows to 5 resizes to 5 and then creates items 3 and
        // 4.
        const int32_t from = ItemCount();
        if (FExternData)
            FExternData->Resize(Value);
        else
            FData->SetCount(Value);
        for (int32_t i = from; i < Value; ++i)
            DoCreateItem(i);
    }
    ChangeRowCount(Value);
    if (OnRowCountChange)
        OnRowCountChange(this, FRowCount, igrCountSetting);
}

bool TInputGrid::Insert(int32_t ARow, void* Item)
{
    // -1 is allowed and means append. In an empty grid it is the only value that gets through.
    if (ARow < -1 || ARow >= FRowCount)
        return false;
    return InsertRow(ARow, Item);
}

bool TInputGrid::Delete(int32_t ARow)
{
    if (ARow < 0 || ARow >= FRowCount)
        return false;
    return DeleteRow(ARow);
}

void TInputGrid::InsertItem(int32_t ARow, void* Item)
{
    // Any index outside the store appends, and ARow is rewritten to the place actually used. With
    // 3 items, -1 becomes 3, so the creation event and the cursor move below hit the new row.
    if (ARow < 0 || ARow > ItemCount()) {
        ARow = ItemCount();
        if (FExternData)
            FExternData->Insert(ARow, static_cast<TObject*>(Item));
        else
            FData->Add(Item);
    } else if (FExternData) {
        FExternData->Insert(ARow, static_cast<TObject*>(Item));
    } else {
        FData->Insert(ARow, Item);
    }
    DoCreateItem(ARow);
    ChangeRowCount(FRowCount + 1);
    // During an update the rest is left to EndUpdate, so a batch is laid out and sorted once and
    // not per row.
    if (FUpdate)
        return;
    if (OnRowCountChange)
        OnRowCountChange(this, FRowCount, igrInsert);
    GridLayoutChanged();
    ApplyRow(ARow);
    if (AutoSort)
        SortRows(FCurrent.Y);
    DataChanged();
}

// Inserts with the consent of all concerned: the editor must close, the current row must allow the
// exit, and OnInsert must agree. Any refusal returns false before the store is touched.
bool TInputGrid::InsertRow(int32_t ARow, void* Item)
{
    bool result = HideEditor();
    if (result)
        result = DoRowExit(FCurrent.Y);
    if (result && OnInsert) {
        // Once a handler is assigned the default turns to refusal, so the handler has to set the
        // flag to let the row in. Without a handler the insert goes ahead.
        result = false;
        OnInsert(this, ARow, Item, result);
    }
    if (!result)
        return false;
    InsertItem(ARow, Item);
    // Looks for the first column that can take the cursor in the current row. If there is none the
    // row is still inserted and the result is true, but no cell is focused and no row enter event
    // follows.
    int32_t c = 0;
    while (c < ColCount() && !CanTakeCursor(c, FCurrent.Y, false))
        ++c;
    if (c >= ColCount())
        return true;
    FocusCell(c, FCurrent.Y, true);
    DoRowEnter(FCurrent.Y);
    if (!FUpdate)
        UpdateFirstColWidth();
    return true;
}

bool TInputGrid::DeleteRow(int32_t ARow)
{
    if (FRowCount <= 0)
        return false;
    // Only an editor standing on the row to be deleted has to close; one on another row stays
    // open. The exit event likewise concerns only the current row.
    bool result = FEditControl && ARow == FEditRow ? HideEditor() : true;
    if (result && ARow == FCurrent.Y)
        result = DoRowExit(FCurrent.Y);
    if (result && OnDelete) {
        // As with OnInsert, an assigned handler must agree explicitly or the row stays.
        result = false;
        OnDelete(this, ARow, GetItem(ARow), result);
    }
    if (result) {
        RemoveRow(ARow);
        // After the removal another row may be current. If none is left, DoRowEnter finds the
        // index out of range and stays silent.
        DoRowEnter(FCurrent.Y);
    }
    return result;
}

void TInputGrid::RemoveRow(int32_t ARow)
{
    // The host is offered the item while ARow still points to it; the move to the end below
    // changes the numbering.
    DoFreeItem(ARow);
    MoveRow(ARow, FRowCount - 1);
    ChangeRowCount(FRowCount - 1);
    // Keeps the cursor inside the remaining rows. When the last row goes it becomes -1, which
    // QueryCurrentItem and DoRowEnter treat as no row.
    if (FCurrent.Y >= FRowCount)
        FCurrent.Y = FRowCount - 1;
    InvalidateGrid();
    if (OnRowCountChange)
        OnRowCountChange(this, FRowCount, igrDelete);
    DataChanged();
}

void TInputGrid::MoveRow(int32_t FromIndex, int32_t ToIndex)
{
    // The cursor follows its item. Moving row 1 to 4 turns a cursor on 3 into 2, moving row 4 to 1
    // turns a cursor on 2 into 3, and a cursor on the moved row goes along to the target.
    int32_t& index = FCurrent.Y;
    if (index == FromIndex)
        index = ToIndex;
    else if (FromIndex < ToIndex && index > FromIndex && index <= ToIndex)
        --index;
    else if (FromIndex > ToIndex && index < FromIndex && index >= ToIndex)
        ++index;
    // The cursor is adjusted in any case, but the store is only touched when both indexes lie
    // inside it.
    if (FromIndex != ToIndex && FromIndex >= 0 && ToIndex >= 0 && FromIndex < ItemCount() && ToIndex < ItemCount()) {
        if (FExternData)
            FExternData->Move(FromIndex, ToIndex);
        else
            FData->Move(FromIndex, ToIndex);
    }
    GridLayoutChanged();
}

void TInputGrid::SortRows(int32_t ARow)
{
    // The grid's own list holds untyped pointers and cannot be sorted without the host's handler.
    // A pool has a Sort of its own to fall back on.
    if (!OnSort && !FExternData)
        return;
    // The item is remembered by pointer, because its index may change in the sort. It is looked up
    // again afterwards so that the cursor stays on the same record.
    void* keep = ARow >= 0 && ARow < ItemCount() ? GetItem(ARow) : nullptr;
    bool done = false;
    if (!FExternData) {
        OnSort(this, FData.get(), ARow, done);
    } else if (OnSort) {
        // The handler works on a TList, so the pool's pointers are copied into a temporary one.
        // They are written back only if the handler reports done; otherwise the pool keeps its
        // order.
        TList list;
        for (TObject* o : FExternData->List())
            list.Add(o);
        OnSort(this, &list, ARow, done);
        if (done)
            for (int i = 0; i < list.Count() && i < FExternData->ItemCount(); ++i)
                FExternData->SetItems(i, static_cast<TObject*>(list.Get(i)));
    } else {
        FExternData->Sort();
        done = true;
    }
    if (!done)
        return;
    if (keep)
        ARow = FExternData ? FExternData->IndexOf(static_cast<TObject*>(keep)) : FData->IndexOf(keep);
    if (ARow >= 0 && ARow < FRowCount)
        MoveCurrent(FCurrent.X, ARow, true, false);
    InvalidateGrid();
}

void TInputGrid::DataChanged()
{
    InvalidateGrid();
    // Column -1 tells the host that the change is not tied to a single cell.
    if (OnChanged)
        OnChanged(this, -1, FCurrent.Y, QueryCurrentItem());
}

void TInputGrid::DoRowEnter(int32_t ARow)
{
    if (OnRowEnter && ARow >= 0 && ARow < FRowCount)
        OnRowEnter(this, ARow, GetItem(ARow));
}

bool TInputGrid::DoRowExit(int32_t ARow)
{
    // Without a handler, or for a row that does not exist, leaving is allowed.
    bool canExit = true;
    if (OnRowExit && ARow >= 0 && ARow < FRowCount)
        OnRowExit(this, ARow, GetItem(ARow), canExit);
    return canExit;
}

// ---------------------------------------------------------------- values

bool TInputGrid::IsValidCell(int32_t ACol, int32_t ARow) const
{
    // A hidden column counts as invalid, so its cells are neither read through DoGet nor written
    // through DoSet.
    return ACol >= 0 && ACol < ColCount() && ARow >= 0 && ARow < FRowCount && FGridColumns->Items(ACol)->Visible();
}

// Common path for all typed reads. False stands for a missing handler, an invalid cell, a handler
// that declined or one that threw. Value is reset only after an exception, so callers must go by
// the result and not by what Value holds.
template <class T, class E>
bool TInputGrid::DoGet(const E& Event, int32_t ACol, int32_t ARow, T& Value, const T& Empty, bool InitialOK)
{
    if (!Event || !IsValidCell(ACol, ARow))
        return false;
    bool ok = InitialOK;
    try {
        Event(this, ACol, ARow, GetItem(ARow), Value, ok);
    } catch (...) {
        // A failing host gives the empty value; the paint goes on.
        Value = Empty;
        return false;
    }
    return ok;
}

// These typed reads start with OK as false: a handler has to set it, otherwise its value is
// ignored.
bool TInputGrid::DoGetText(int32_t ACol, int32_t ARow, QString& Text)
{
    return DoGet(OnGetText, ACol, ARow, Text, QString());
}
bool TInputGrid::DoGetValue(int32_t ACol, int32_t ARow, int32_t& Value)
{
    return DoGet(OnGetValue, ACol, ARow, Value, 0);
}
bool TInputGrid::DoGetFloat(int32_t ACol, int32_t ARow, double& Value)
{
    return DoGet(OnGetFloat, ACol, ARow, Value, 0.0);
}
bool TInputGrid::DoGetDateTime(int32_t ACol, int32_t ARow, TDateTime& Value)
{
    return DoGet(OnGetDateTime, ACol, ARow, Value, TDateTime(0));
}
bool TInputGrid::DoGetCheck(int32_t ACol, int32_t ARow, bool& Checked)
{
    return DoGet(OnGetCheck, ACol, ARow, Checked, false);
}
bool TInputGrid::DoGetListData(int32_t ACol, int32_t ARow, void*& Data)
{
    return DoGet(OnGetListData, ACol, ARow, Data, static_cast<void*>(nullptr));
}

void TInputGrid::DoGetColor(int32_t ACol, int32_t ARow, uint32_t& Color)
{
    if (!OnGetColor || !IsValidCell(ACol, ARow))
        return;
    // A handler may have changed Color before it threw, so the caller's colour is kept and put
    // back.
    const uint32_t start = Color;
    try {
        OnGetColor(this, ACol, ARow, GetItem(ARow), Color);
    } catch (...) {
        Color = start;
    }
}

// The editors' reads: OK starts true, so a host that only fills the value is heard.
QString TInputGrid::CurrentCellText()
{
    QString t;
    return DoGet(OnGetText, FCurrent.X, FCurrent.Y, t, QString(), true) ? t : QString();
}
int32_t TInputGrid::CurrentCellValue()
{
    int32_t v = 0;
    return DoGet(OnGetValue, FCurrent.X, FCurrent.Y, v, 0, true) ? v : 0;
}
double TInputGrid::CurrentCellFloat()
{
    double v = 0;
    return DoGet(OnGetFloat, FCurrent.X, FCurrent.Y, v, 0.0, true) ? v : 0.0;
}
TDateTime TInputGrid::CurrentCellDateTime()
{
    TDateTime v = 0;
    return DoGet(OnGetDateTime, FCurrent.X, FCurrent.Y, v, TDateTime(0), true) ? v : 0.0;
}
bool TInputGrid::CurrentCellCheck()
{
    bool v = false;
    return DoGet(OnGetCheck, FCurrent.X, FCurrent.Y, v, false, true) && v;
}
void* TInputGrid::CurrentCellListData()
{
    void* v = nullptr;
    return DoGet(OnGetListData, FCurrent.X, FCurrent.Y, v, static_cast<void*>(nullptr), true) ? v : nullptr;
}
uint32_t TInputGrid::CurrentCellColor()
{
    // This value is the answer when no handler is assigned or the handler leaves the colour alone.
    uint32_t c = 0xFFFFFF;
    DoGetColor(FCurrent.X, FCurrent.Y, c);
    return c;
}

// Common path for all typed writes. Accept belongs to the caller and passes through the handler,
// which may turn it either way; with no handler or an invalid cell it comes back unchanged.
template <class T, class E>
void TInputGrid::DoSet(const E& Event, int32_t ACol, int32_t ARow, const T& Value, bool& Accept)
{
    if (!Event || !IsValidCell(ACol, ARow))
        return;
    try {
        Event(this, ACol, ARow, GetItem(ARow), Value, Accept);
    } catch (...) {
        // A host that failed has not stored the value: the edit stays open and the failure is shown.
        Accept = false;
        HandleControlException();
        return;
    }
    FocusEditor();
    // For a column that triggers sorting the notice is held back here, because AfterCommit sends
    // it once the rows have been sorted. Otherwise the host would be told twice.
    if (Accept && !ShouldSort(ACol) && OnChanged)
        OnChanged(this, ACol, ARow, GetItem(ARow));
    if (FOptions & igoUpdateAfterEdit)
        InvalidateRow(FCurrent.Y);
}

void TInputGrid::DoSetText(int32_t ACol, int32_t ARow, const QString& Text, bool& Accept)
{
    DoSet(OnSetText, ACol, ARow, Text, Accept);
}
void TInputGrid::DoSetValue(int32_t ACol, int32_t ARow, int32_t Value, bool& Accept)
{
    DoSet(OnSetValue, ACol, ARow, Value, Accept);
}
void TInputGrid::DoSetFloat(int32_t ACol, int32_t ARow, double Value, bool& Accept)
{
    DoSet(OnSetFloat, ACol, ARow, Value, Accept);
}
void TInputGrid::DoSetDateTime(int32_t ACol, int32_t ARow, TDateTime Value, bool& Accept)
{
    DoSet(OnSetDateTime, ACol, ARow, Value, Accept);
}
void TInputGrid::DoSetCheck(int32_t ACol, int32_t ARow, bool Value, bool& Accept)
{
    DoSet(OnSetCheck, ACol, ARow, Value, Accept);
}
void TInputGrid::DoSetListData(int32_t ACol, int32_t ARow, void* Value, bool& Accept)
{
    DoSet(OnSetListData, ACol, ARow, Value, Accept);
}

// The editors commit to the cell they were opened on, FEditCol and FEditRow, and not to the
// cursor. A negative index means no cell is being edited, and Accept then stays as it came.
void TInputGrid::CommitText(const QString& Text, bool& Accept)
{
    if (FEditCol >= 0 && FEditRow >= 0)
        DoSetText(FEditCol, FEditRow, Text, Accept);
}
void TInputGrid::CommitValue(int32_t Value, bool& Accept)
{
    if (FEditCol >= 0 && FEditRow >= 0)
        DoSetValue(FEditCol, FEditRow, Value, Accept);
}
void TInputGrid::CommitFloat(double Value, bool& Accept)
{
    if (FEditCol >= 0 && FEditRow >= 0)
        DoSetFloat(FEditCol, FEditRow, Value, Accept);
}
void TInputGrid::CommitDateTime(TDateTime Value, bool& Accept)
{
    if (FEditCol >= 0 && FEditRow >= 0)
        DoSetDateTime(FEditCol, FEditRow, Value, Accept);
}
void TInputGrid::CommitCheck(bool Checked, bool& Accept)
{
    if (FEditCol >= 0 && FEditRow >= 0)
        DoSetCheck(FEditCol, FEditRow, Checked, Accept);
}

void TInputGrid::CommitListIndex(TStrings* Items, int32_t Index, bool& Accept)
{
    if (FEditCol < 0 || FEditRow < 0 || !IsValidCell(FEditCol, FEditRow) || Index < 0 || Index >= Items->Count())
        return;
    // The column decides what a list choice means to the host. For the entries Red and Green,
    // index 1 is sent as the number 1, as the object attached to Green, or as the text "Green".
    switch (FGridColumns->Items(FEditCol)->ListValue()) {
    case gclvAsValue: DoSetValue(FEditCol, FEditRow, Index, Accept); break;
    case gclvAsData: DoSetListData(FEditCol, FEditRow, Items->GetObject(Index), Accept); break;
    case gclvAsText: DoSetText(FEditCol, FEditRow, Items->Get(Index), Accept); break;
    }
}

// Second half of a commit for sorting columns: the rows are sorted first and the notice DoSet held
// back follows. For other columns DoSet has already sent it.
void TInputGrid::AfterCommit()
{
    if (!ShouldSort(FEditCol))
        return;
    SortRows(FEditRow);
    if (OnChanged)
        OnChanged(this, FEditCol, FEditRow, GetItem(FEditRow));
}

// Generates the notices for a value that changes during editing. Unlike DoSet they carry no Accept
// flag and catch nothing, so an exception from the host reaches the caller.
#define GRID_CHANGE(Name, Type, Event)                                                                                 \
    void TInputGrid::Name(Type Value)                                                                                  \
    {                                                                                                                  \
        if (Event && IsValidCell(FEditCol, FEditRow))                                                                  \
            Event(this, FEditCol, FEditRow, GetItem(FEditRow), Value);                                                 \
    }
GRID_CHANGE(DoChangeText, const QString&, OnChangeText)
GRID_CHANGE(DoChangeValue, int32_t, OnChangeValue)
GRID_CHANGE(DoChangeFloat, double, OnChangeFloat)
GRID_CHANGE(DoChangeDateTime, TDateTime, OnChangeDateTime)
GRID_CHANGE(DoChangeCheck, bool, OnChangeCheck)
#undef GRID_CHANGE

void TInputGrid::DoChangeList(TStrings* Items, int32_t Index)
{
    if (FEditCol < 0 || FEditRow < 0 || !IsValidCell(FEditCol, FEditRow) || Index < 0 || Index >= Items->Count())
        return;
    // Follows the same mapping as CommitListIndex. The data case has no generated method, so its
    // event is raised directly; the cell was already checked above.
    switch (FGridColumns->Items(FEditCol)->ListValue()) {
    case gclvAsValue: DoChangeValue(Index); break;
    case gclvAsData:
        if (OnChangeListData)
            OnChangeListData(this, FEditCol, FEditRow, GetItem(FEditRow), Items->GetObject(Index));
        break;
    case gclvAsText: DoChangeText(Items->Get(Index)); break;
    }
}

bool TInputGrid::DoRangeError(const QString& MinValue, const QString& MaxValue, const QString& NewValue)
{
    // The result tells the caller whether the host has dealt with the error. False leaves the
    // reaction to the caller.
    if (!OnRangeError)
        return false;
    OnRangeError(this, MinValue, MaxValue, NewValue);
    return true;
}

void TInputGrid::BtnClick(QString& Text)
{
    if (OnBtnClick)
        OnBtnClick(this, FCurrent.X, FCurrent.Y, QueryCurrentItem(), Text);
}

void TInputGrid::ColorButtonClick(TColor& Color, uint8_t& Alpha, bool& Changed)
{
    if (OnColorBtnClick)
        OnColorBtnClick(this, Color, Alpha, Changed);
    // Nothing is reported unless Changed is set, either by the caller or by the handler.
    if (!Changed)
        return;
    const uint32_t argb = RGBToARGB(Alpha, Color);
    // The colour travels as a signed number here. A value with its top bit set arrives as a
    // negative one with the same bits, while OnChangeColor below gets it unsigned.
    DoChangeValue(int32_t(argb));
    if (OnChangeColor && IsValidCell(FEditCol, FEditRow))
        OnChangeColor(this, FEditCol, FEditRow, GetItem(FEditRow), argb);
}

void TInputGrid::DateTimeEditError(const QString& Input, bool& DoReset)
{
    // An assigned handler replaces the default reaction completely and decides about DoReset.
    // Without one this method does not return normally: it beeps and throws.
    if (OnDateTimeEditError) {
        OnDateTimeEditError(this, FCurrent.X, FCurrent.Y, QueryCurrentItem(), Input, DoReset);
        return;
    }
    MessageBeep(MB_OK);
    throw EConvertError(
        QStringLiteral("Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig"));
}

// Gives a cell's content as display text, formatted by column type. OnGetCellText is asked first,
// and if it declines, the typed events follow. Hidden columns pass the range check, so that first
// event can still supply their text, whereas the typed reads refuse them.
QString TInputGrid::GetCellText(int32_t ACol, int32_t ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= FRowCount)
        return QString();
    QString text;
    bool ok = false;
    if (OnGetCellText) {
        OnGetCellText(this, ACol, ARow, GetItem(ARow), text, ok);
        if (ok)
            return text;
    }
    const TGridColumn* c = FGridColumns->Items(ACol);
    switch (c->GridColType()) {
    case gctFixText:
    case gctEditText:
    case gctEditButton:
    case gctEditExtern: ok = DoGetText(ACol, ARow, text); break;
    case gctFixFloat:
    case gctEditFloat:
    case gctFloatInput: {
        double v = 0;
        ok = DoGetFloat(ACol, ARow, v);
        if (ok)
            text = FormatFloat(c->Format(), v);
        else if (c->GridColType() == gctFloatInput)
            ok = DoGetText(ACol, ARow, text);
        break;
    }
    case gctFixDate:
    case gctEditDate:
    case gctFixTime:
    case gctEditTime:
    case gctFixDateTime:
    case gctEditDateTime: {
        TDateTime v = 0;
        ok = DoGetDateTime(ACol, ARow, v);
        // When the host supplies no date, its text is used for all six date and time types.
        if (!ok)
            ok = DoGetText(ACol, ARow, text);
        else if (c->GridColType() == gctFixDate || c->GridColType() == gctEditDate)
            text = DateToDisplayText(v, c->DateZero());
        else if (c->GridColType() == gctFixTime || c->GridColType() == gctEditTime)
            text = TimeToDisplayText(v, true, c->TimeZero());
        else
            text = DateTimeToDisplayText(v, c->DateTimeZero());
        break;
    }
    case gctFixValue:
    case gctEditValue:
    case gctUpDownValue:
    case gctIntInput: {
        int32_t v = 0;
        ok = DoGetValue(ACol, ARow, v);
        if (ok)
            text = QString::number(v);
        else
            ok = DoGetText(ACol, ARow, text);
        break;
    }
    case gctUpDownList:
    case gctDropDownList: {
        // All three list modes come down to an index into the column's strings, and -1 means not
        // found.
        int32_t index = -1;
        switch (c->ListValue()) {
        case gclvAsValue: ok = DoGetValue(ACol, ARow, index); break;
        case gclvAsData: {
            void* data = nullptr;
            if ((ok = DoGetListData(ACol, ARow, data)))
                index = c->Strings()->IndexOfObject(static_cast<TObject*>(data));
            break;
        }
        case gclvAsText: {
            QString t;
            if ((ok = DoGetText(ACol, ARow, t)))
                index = c->Strings()->IndexOf(t);
            break;
        }
        }
        // A value that matches no entry falls back to the text event. With gclvAsText a text
        // missing from the list is therefore shown as the host gave it.
        if (ok && index >= 0 && index < c->Strings()->Count())
            text = c->Strings()->Get(index);
        else
            ok = DoGetText(ACol, ARow, text);
        break;
    }
    // Types without a text of their own, such as check boxes, buttons and images, end here with ok
    // still false and give an empty string.
    default: break;
    }
    return ok ? text : QString();
}

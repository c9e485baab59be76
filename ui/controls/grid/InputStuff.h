// The input grid: one row per data item of its host, one column per TGridColumn. The grid stores no
// cell values: it asks the host for every value through typed events (text, integer, float, date-time,
// check, colour, list data) and hands every edit back through the matching set event. The current cell
// is edited in place by the editor of its column kind; the keyboard and the mouse move the cursor,
// scroll, size columns in the caption row, append, insert and delete rows.
//
// The rows are the pointers of the grid's own list or of a bound object pool; the grid never allocates
// a row record and releases one only when the host's free event allows it.
#pragma once

#include "foundation/settings/Basics.h"
#include "ui/controls/grid/GridColumns.h"
#include "ui/controls/grid/GridEditors.h"

#include <QFont>

#include <array>

class QScrollBar;
class TObjPool;
class TList;

// Each option is one bit, so options combine by or-ing: igoVertLine | igoHorzLine is 4 + 8 = 12.
// The fifteen values fill bits 0 to 14 of the uint16_t; one more fits in bit 15, and anything
// beyond that needs a wider underlying type.
enum TInputGridOption : uint16_t {
    igoFixedVertLine = 1 << 0,
    igoFixedHorzLine = 1 << 1,
    igoVertLine = 1 << 2,
    igoHorzLine = 1 << 3,
    igoColSizing = 1 << 4,
    igoRowSelect = 1 << 5,
    igoRowHeader = 1 << 6,
    igoRowIndicator = 1 << 7,
    igoRowNumbers = 1 << 8,
    igoTabs = 1 << 9,
    igoThumbTracking = 1 << 10,
    igoUpdateAfterEdit = 1 << 11,
    igoAutoAppend = 1 << 12,
    igoAppendOnTab = 1 << 13,
    igoNoAutoEdit = 1 << 14,
};
// The flags class keeps option sets apart from plain integers. The operator declaration after it
// is needed for expressions such as the initialiser of FOptions, where or-ing two enumerators has
// to give a TInputGridOptions and not an int.
Q_DECLARE_FLAGS(TInputGridOptions, TInputGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TInputGridOptions)

enum TInputGridState : uint8_t { igsNormal, igsSelecting, igsColSizing };
// Handed to OnRowCountChange beside the row count, so that one handler can tell a count that was
// set from a row inserted or deleted.
enum TInputGridReason : uint8_t { igrCountSetting, igrInsert, igrDelete };
// Which scroll bars the grid may show.
enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

// A cell address with the column in X and the row in Y. A default constructed one names cell 0, 0
// and not "no cell"; where a missing cell has to be expressed, as in FEditCol and FEditRow, the
// value is -1.
struct TGridCoord {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TGridCoord& O) const { return X == O.X && Y == O.Y; }
};

// One axis of the layout: where the scrollable cells begin and end and which cell is the last one
// that fits completely.
struct TIGAxisInfo {
    int32_t EffectiveLineWidth = 0;
    int32_t FixedBoundary = 0;
    int32_t GridBoundary = 0;
    int32_t GridExtent = 0;
    int32_t LastFullVisibleCell = 0;
    int32_t FullVisBoundary = 0;
    int32_t FirstGridCell = 0;
    int32_t GridCellCount = 0;
    // Gives the extent of a cell from its index. It starts out empty, and calling an empty
    // std::function throws std::bad_function_call, so it has to be assigned before any code asks
    // this axis for a size.
    std::function<int32_t(int32_t)> GetExtent;
};
// Both axes use the same type, so that code for measuring, hit testing or scrolling can be written
// once and given either Horz for the columns or Vert for the rows.
struct TIGDrawInfo {
    TIGAxisInfo Horz, Vert;
};

// Scroll commands of a scroll bar.
enum TGridScrollCode : uint8_t {
    // The order gives the values 0 to 7, which match the scroll codes of the Windows headers.
    // Those headers define the same names as macros, so including them ahead of this enumeration
    // would replace the enumerators by numbers and stop it from compiling.
    SB_LINEUP,
    SB_LINEDOWN,
    SB_PAGEUP,
    SB_PAGEDOWN,
    SB_THUMBPOSITION,
    SB_THUMBTRACK,
    SB_TOP,
    SB_BOTTOM,
};
// SB_HORZ is 0 and SB_VERT is 1, again as in the Windows headers, and the same clash of names
// applies.
enum TScrollBarKind : uint8_t { SB_HORZ, SB_VERT };

using TIGBtnClick = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, void* Item, QString& Text)>;
using TIGCellCanEdit = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, void* Item, bool& CanEdit)>;
using TIGChanged = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, void* Item)>;
using TIGChangeRow = std::function<void(TObject* Sender, int32_t NewRow, void* Item)>;
// A notification: Value is const and there is no answer parameter, so a handler can follow what is
// being entered but cannot refuse it. Refusing belongs to TIGSetEvent.
template <class T>
using TIGChangeEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, void* Item, const T& Value)>;
// The host answers through two references, the value and OK. A handler that leaves OK untouched
// answers with whatever the caller put there beforehand, so the caller must initialise it.
template <class T>
using TIGGetEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, void* Item, T& Value, bool& OK)>;
// The counterpart of TIGGetEvent. The handler gets the new value as const and replies through
// Accept, which is how a host turns down an edit.
template <class T>
using TIGSetEvent =
    std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, void* Item, const T& Value, bool& Accept)>;
using TIGGetColorEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, void* Item, uint32_t& Color)>;
using TIGColorBtnClick = std::function<void(TObject* Sender, TColor& Color, uint8_t& Alpha, bool& Changed)>;
using TIGCreateItem = std::function<void(TObject* Sender, int32_t ARow, void*& Item)>;
using TIGDateTimeError =
    std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, void* Item, const QString& Input, bool& DoReset)>;
using TIGDeleteEvent = std::function<void(TObject* Sender, int32_t ARow, void* Item, bool& Done)>;
using TIGDrawCell = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, void* Item, QPainter& Canvas,
                                       const TRect& ARect, TGridDrawState State, bool& Drawed)>;
using TIGDrawListItem = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, QPainter& Canvas,
                                           TStrings* Items, int32_t Index, const TRect& ARect, bool& Done)>;
using TIGEditExtern = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, void* Item, TGridColumn* Column,
                                         QString& Text, bool& Changed)>;
using TIGFreeItem = std::function<void(TObject* Sender, int32_t ARow, void* Item, bool& CanFree)>;
using TIGGetCellText =
    std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, void* Item, QString& CellText, bool& OK)>;
using TIGInsertEvent = std::function<void(TObject* Sender, int32_t& ARow, void*& Item, bool& Allowed)>;
using TIGRangeError =
    std::function<void(TObject* Sender, const QString& MinValue, const QString& MaxValue, const QString& NewValue)>;
using TIGRowCountChange = std::function<void(TObject* Sender, int32_t Rows, TInputGridReason Reason)>;
using TIGRowEnter = std::function<void(TObject* Sender, int32_t ARow, void* Item)>;
using TIGRowExit = std::function<void(TObject* Sender, int32_t ARow, void* Item, bool& CanExit)>;
using TIGSelectCellEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect)>;
using TIGSelectedCellEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow)>;
using TIGShowRow = std::function<void(TObject* Sender, int32_t ARow, void* Item, bool& CanShow)>;
using TIGSortEvent = std::function<void(TObject* Sender, TList* AData, int32_t& ARow, bool& Done)>;
using TIGStateChanged = std::function<void(TObject* Sender)>;

// State is changed through ApplyX or SetX methods and read through X or QueryX. The plain public
// data members, such as AutoAppend or GradientStartColor, have no setter: assigning one runs no
// code of the grid, so no repaint follows from the assignment itself.
class TInputGrid : public TCustomControlBase {
public:
    explicit TInputGrid(QWidget* Parent = nullptr);
    ~TInputGrid() override;

    // ------------------------------------------------------------ properties
    TGridColumns* Columns() const { return FGridColumns.get(); }
    // The definitions go into the existing collection by Assign. The collection object itself is
    // not replaced, so a pointer obtained from Columns() earlier remains valid after the call.
    void ApplyColumns(const TGridColumns* Value) { FGridColumns->Assign(Value); }
    TInputGridOptions Options() const { return FOptions; }
    void ApplyOptions(TInputGridOptions Value);
    bool AutoAppend = false;
    bool AutoSort = false;
    // Limits AutoSort to one column; see ShouldSort. A negative value lets every column trigger
    // the sort.
    int32_t SortColumn = -1;
    bool Wrap = false;
    bool AutoColSizing() const { return FAutoColSizing; }
    void ApplyAutoColSizing(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor FixedColor() const { return FFixedColor; }
    void ApplyFixedColor(TColor Value);
    // Returns the grid's own font object. Changing it through the reference passes through no
    // setter, so the grid does not learn of the change from this call.
    QFont& FixedFont() { return FFixedFont; }
    QFont& HeaderFont() { return FHeaderFont; }
    int32_t FixedHeight() const { return FFixedHeight; }
    void ApplyFixedHeight(int32_t Value);
    int32_t FixedWidth() const { return FFixedWidth; }
    void ApplyFixedWidth(int32_t Value);
    bool Flat() const { return FFlat; }
    void ApplyFlat(bool Value);
    bool GradientFill() const { return FGradientFill; }
    void ApplyGradientFill(bool Value);
    TColor GradientStartColor = 0xFFFFFF;
    TColor GradientEndColor = 0xD6D6D6;
    int32_t GridLineWidth() const { return FGridLineWidth; }
    void ApplyGridLineWidth(int32_t Value);
    int32_t MinRowHeight() const { return FMinRowHeight; }
    void ApplyMinRowHeight(int32_t Value);
    bool ReadOnly() const { return FReadOnly; }
    void ApplyReadOnly(bool Value);
    int32_t RowCount() const { return FRowCount; }
    void ApplyRowCount(int32_t Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void ApplyScrollBars(TScrollStyle Value);
    TCustomImageList* EnabledImages() const { return FEnabledImages; }
    void ApplyEnabledImages(TCustomImageList* Value);
    TCustomImageList* DisabledImages() const { return FDisabledImages; }
    void ApplyDisabledImages(TCustomImageList* Value);

    // The list belongs to the grid, which holds it in a unique_ptr. A caller may use it but must
    // not delete it or keep the pointer beyond the life of the grid.
    TList* Data() const { return FData.get(); }
    void ApplyData(const TList* Value);
    // Null while no pool is bound, so test the result before using it.
    TObjPool* ExternData() const { return FExternData; }
    void ApplyExternData(TObjPool* Value);
    void* QueryCurrentItem() const;
    void ApplyCurrentItem(void* Item);
    int32_t Col() const { return FCurrent.X; }
    int32_t Row() const { return FCurrent.Y; }
    void ApplyCol(int32_t Value);
    void ApplyRow(int32_t Value);
    // The count is taken from the collection at each call and is not stored, so it cannot drift
    // from the columns that exist.
    int32_t ColCount() const { return FGridColumns->Count(); }
    // An open editor is recognised by FEditControl alone. Code that sets or clears that pointer
    // therefore changes this answer too. FEditorActive is a separate flag and may differ from it.
    bool EditorVisible() const { return FEditControl != nullptr; }
    void ApplyEditorVisible(bool Value);
    bool EditorActive() const { return FEditorActive; }
    void ApplyEditorActive(bool Value);
    int32_t LeftCol() const { return FTopLeft.X; }
    int32_t TopRow() const { return FTopLeft.Y; }
    void ApplyLeftCol(int32_t Value);
    void ApplyTopRow(int32_t Value);
    int32_t RowHeight() const { return FRowHeight; }
    int32_t TopRowNo() const { return FTopRowNo; }
    void ApplyTopRowNo(int32_t Value);
    int32_t QueryGridWidth() const;
    int32_t QueryGridHeight() const;
    int32_t QueryVisibleColCount() const;
    int32_t QueryVisibleRowCount() const;
    // Null while no editor is open; callers have to test it.
    TGridEditor* EditControl() const { return FEditControl; }
    TGridColumnType GridEditType() const { return FGridEditType; }
    int32_t EditCol() const { return FEditCol; }
    int32_t EditRow() const { return FEditRow; }
    int32_t FirstColWidth() const { return FFirstColWidth; }
    TInputGridState GridState() const { return FGridState; }
    // The client area without the scroll bars.
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;
    QScrollBar* HorzScrollBar() const { return FHorzBar; }
    QScrollBar* VertScrollBar() const { return FVertBar; }

    // The editors, one per kind.
    TGridTextEdit* GridEditText() const { return FGridEditText; }
    TGridEditor* EditorOfKind(TGridColumnType Kind) const;

    // ------------------------------------------------------------ rows
    bool Add(void* Item) { return InsertRow(-1, Item); }
    // Inserts at the current row, while Add passes -1 to InsertRow in place of a row index.
    bool Insert(void* Item) { return Insert(FCurrent.Y, Item); }
    bool Insert(int32_t ARow, void* Item);
    // Deletes the current row. The overload below takes the row explicitly.
    bool Delete() { return Delete(FCurrent.Y); }
    bool Delete(int32_t ARow);
    void Clear();
    void FreeItems();
    void AssignData(TObject* Source);
    // A TList* argument selects this overload, because adding const is a closer match than
    // converting to a base class. A bare nullptr fits both overloads equally well and does not
    // compile without a cast.
    void AssignData(const TList* Source);
    void CopyData(const TList* List);
    void Move(int32_t CurIndex, int32_t NewIndex);
    void MoveItemUp();
    void MoveItemDown();
    void MoveItemToTop();
    void MoveItemToBottom();
    // Passes -1 to SortRows. That is no row index, so no particular row is named for this sort.
    void Sort() { SortRows(-1); }
    // FUpdate is a flag and not a counter: calling this twice leaves the same state as calling it
    // once. Code that opens an update inside another one has to take that into account.
    void BeginUpdate() { FUpdate = true; }
    void EndUpdate();
    void UpdateData();
    // Invalidates the current row and no other; after a change to several rows use InvalidateRow
    // for each of them or InvalidateGrid.
    void UpdateRow() { InvalidateRow(FCurrent.Y); }
    // Escape: the editor goes without a commit; else the editor's answer whether it may be left.
    bool CanLeaveGrid(bool Escape);
    TGridCoord MouseCoord(int32_t X, int32_t Y);
    QString GetCellText(int32_t ACol, int32_t ARow);
    int32_t GetColWidths(int32_t Index) const;
    void SetColWidths(int32_t Index, int32_t Value);
    int32_t GetRowHeights(int32_t ARow) const;
    intptr_t GetRowTag(int32_t Index) const;
    void SetRowTag(int32_t Index, intptr_t Value);

    int32_t ItemCount() const;
    void* GetItem(int32_t Index) const;
    void PutItem(int32_t Index, void* Item);

    // ------------------------------------------------------------ editing and navigation
    void ShowEditor();
    bool HideEditor();
    bool EditorCanLeave();
    void UpdateEditorPos();
    void FocusEditor();
    void MoveCurrent(int32_t ACol, int32_t ARow, bool Show, bool ToggleCheck);
    void FocusCell(int32_t ACol, int32_t ARow, bool MoveAnchor) { MoveCurrent(ACol, ARow, true, false); }
    bool SelectCell(int32_t ACol, int32_t ARow);
    bool CanTakeCursor(int32_t ACol, int32_t ARow, bool AllowFixed);
    bool IsValidCell(int32_t ACol, int32_t ARow) const;
    bool IsActiveControl() const;
    // The grid's key handling, also for the keys an editor leaves to it.
    void GridKeyDown(uint16_t& Key, TShiftState Shift) { KeyDown(Key, Shift); }

    // ------------------------------------------------------------ values, for the editors
    QString CurrentCellText();
    // These readers take no coordinates and return the bare value. Unlike the DoGet methods they
    // have no success result, so an editor cannot tell from the return value whether the host gave
    // an answer.
    int32_t CurrentCellValue();
    double CurrentCellFloat();
    TDateTime CurrentCellDateTime();
    bool CurrentCellCheck();
    void* CurrentCellListData();
    uint32_t CurrentCellColor();
    // The Commit methods return nothing; the answer is in Accept, and an editor has to read it
    // after the call to learn whether its value was taken. Accept is passed by reference, so give
    // it a defined value first.
    void CommitText(const QString& Text, bool& Accept);
    void CommitValue(int32_t Value, bool& Accept);
    void CommitFloat(double Value, bool& Accept);
    void CommitDateTime(TDateTime Value, bool& Accept);
    void CommitCheck(bool Checked, bool& Accept);
    void CommitListIndex(TStrings* Items, int32_t Index, bool& Accept);
    void AfterCommit();
    // The DoChange methods correspond to the OnChange events and have no Accept: they report a
    // value, whereas the Commit methods submit one.
    void DoChangeText(const QString& Text);
    void DoChangeValue(int32_t Value);
    void DoChangeFloat(double Value);
    void DoChangeDateTime(TDateTime Value);
    void DoChangeCheck(bool Checked);
    void DoChangeList(TStrings* Items, int32_t Index);
    bool DoRangeError(const QString& MinValue, const QString& MaxValue, const QString& NewValue);
    void BtnClick(QString& Text);
    void ColorButtonClick(TColor& Color, uint8_t& Alpha, bool& Changed);
    void DateTimeEditError(const QString& Input, bool& DoReset);
    // Draws an entry of a list editor through OnDrawListItem or as its text.
    void DrawListItem(QPainter& Canvas, TStrings* Items, int32_t Index, const TRect& Rect);

    // ------------------------------------------------------------ geometry and scrolling
    void CalcDrawInfo(TIGDrawInfo& DrawInfo) const;
    // Takes the size as parameters, so that a layout can be worked out for an area other than the
    // current client area. The method is const and delivers its result in DrawInfo alone, which
    // leaves the grid as it was.
    void CalcDrawInfoXY(TIGDrawInfo& DrawInfo, int32_t Width, int32_t Height) const;
    // Works on a layout the caller has already calculated, so several points can be tested against
    // one CalcDrawInfo. The layout has to be calculated anew once sizes or the scroll position
    // have changed, or the cell found is that of the old layout.
    TGridCoord CalcCoordFromPoint(int32_t X, int32_t Y, const TIGDrawInfo& DrawInfo, bool BelowLastRow) const;
    TGridCoord CalcMaxTopLeft(const TGridCoord& Coord, const TIGDrawInfo& DrawInfo) const;
    TRect CellRect(int32_t ACol, int32_t ARow) const;
    TRect CellEditRect(int32_t ACol, int32_t ARow, bool IncludeLines) const;
    void GridRectToScreenRect(TRect GridRect, TRect& ScreenRect, bool IncludeLine) const;
    void InvalidateGrid();
    void InvalidateCell(int32_t ACol, int32_t ARow);
    void InvalidateRow(int32_t ARow);
    bool ClampInView(const TGridCoord& Coord);
    void MoveTopLeft(int32_t ALeft, int32_t ATop);
    void ModifyScrollBar(TScrollBarKind ScrollBar, TGridScrollCode ScrollCode, int32_t Pos, bool UseRightToLeft);
    void UpdateScrollRange();
    void UpdateScrollPos();
    void UpdateColWidths(int32_t Count);
    void AutoSizeColumn(int32_t ACol);
    void ColWidthsChanged();
    void GridLayoutChanged();
    void ChangeSize(int32_t NewColCount, int32_t NewRowCount);
    void ColumnsChanged();
    void UpdateRowHeight();
    void UpdateFirstColWidth();
    int32_t ColOffset() const { return FColOffset; }

    // ------------------------------------------------------------ events
    TIGBtnClick OnBtnClick;
    // Each event holds a single handler, and assigning a new one replaces the old. An unassigned
    // event is an empty std::function that throws std::bad_function_call when called, so test it
    // before every call.
    TIGCellCanEdit OnCellCanEdit;
    TIGChanged OnChanged;
    TIGChangeRow OnChangeRow;
    TIGChangeEvent<bool> OnChangeCheck;
    TIGChangeEvent<uint32_t> OnChangeColor;
    TIGChangeEvent<TDateTime> OnChangeDateTime;
    TIGChangeEvent<double> OnChangeFloat;
    TIGChangeEvent<void*> OnChangeListData;
    TIGChangeEvent<QString> OnChangeText;
    TIGChangeEvent<int32_t> OnChangeValue;
    TIGColorBtnClick OnColorBtnClick;
    TIGCreateItem OnCreateItem;
    TIGDateTimeError OnDateTimeEditError;
    TIGDeleteEvent OnDelete;
    TIGDrawCell OnDrawCell;
    TIGDrawCell OnDrawFixed;
    TIGDrawCell OnDrawHeader;
    TIGDrawListItem OnDrawListItem;
    TIGFreeItem OnFreeItem;
    TIGEditExtern OnEditExtern;
    TIGGetCellText OnGetCellText;
    TIGGetEvent<bool> OnGetCheck;
    // Has no OK parameter, unlike the other get events. If the handler writes nothing, the colour
    // the caller passed in stays in force.
    TIGGetColorEvent OnGetColor;
    TIGGetEvent<TDateTime> OnGetDateTime;
    TIGGetEvent<double> OnGetFloat;
    TIGGetEvent<void*> OnGetListData;
    TIGGetEvent<QString> OnGetText;
    TIGGetEvent<int32_t> OnGetValue;
    // The row and the item are both references, so the handler can redirect the insertion or
    // supply another item, besides refusing it through Allowed. Code behind the call must go on
    // with the values that come back.
    TIGInsertEvent OnInsert;
    TIGRangeError OnRangeError;
    TIGRowCountChange OnRowCountChange;
    TIGRowEnter OnRowEnter;
    TIGRowExit OnRowExit;
    TIGSelectCellEvent OnSelectCell;
    TIGSelectedCellEvent OnSelectedCell;
    TIGSetEvent<bool> OnSetCheck;
    TIGSetEvent<TDateTime> OnSetDateTime;
    TIGSetEvent<double> OnSetFloat;
    TIGSetEvent<void*> OnSetListData;
    TIGSetEvent<QString> OnSetText;
    TIGSetEvent<int32_t> OnSetValue;
    TIGShowRow OnShowRow;
    TIGSortEvent OnSort;
    TIGStateChanged OnStateChanged;
    TNotifyEvent OnTopLeftChanged;

    // ------------------------------------------------------------ protected operations, for the grid Parts
    bool InsertRow(int32_t ARow, void* Item);
    bool DeleteRow(int32_t ARow);
    void SortRows(int32_t ARow);
    void DataChanged();
    bool DoGetText(int32_t ACol, int32_t ARow, QString& Text);
    bool DoGetValue(int32_t ACol, int32_t ARow, int32_t& Value);
    bool DoGetFloat(int32_t ACol, int32_t ARow, double& Value);
    bool DoGetDateTime(int32_t ACol, int32_t ARow, TDateTime& Value);
    bool DoGetCheck(int32_t ACol, int32_t ARow, bool& Checked);
    bool DoGetListData(int32_t ACol, int32_t ARow, void*& Data);
    void DoGetColor(int32_t ACol, int32_t ARow, uint32_t& Color);
    void DoSetText(int32_t ACol, int32_t ARow, const QString& Text, bool& Accept);
    void DoSetValue(int32_t ACol, int32_t ARow, int32_t Value, bool& Accept);
    void DoSetFloat(int32_t ACol, int32_t ARow, double Value, bool& Accept);
    void DoSetDateTime(int32_t ACol, int32_t ARow, TDateTime Value, bool& Accept);
    void DoSetCheck(int32_t ACol, int32_t ARow, bool Value, bool& Accept);
    void DoSetListData(int32_t ACol, int32_t ARow, void* Value, bool& Accept);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    // Key is a reference, so what this method writes into it reaches the caller. GridKeyDown hands
    // its own reference through in the same way, which lets an editor see whether the grid has
    // changed the key.
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    // Ctrl+V, Shift+Insert on a cell: its editor opens and takes the paste.
    void WMPaste() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void DoEnter() override;
    void DoExit() override;
    void focusOutEvent(QFocusEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    // Qt calls this for Tab and Shift+Tab when the focus is about to move to another widget.
    // Overriding it is the place where a widget can keep those keys for itself.
    bool focusNextPrevChild(bool Next) override;
    bool event(QEvent* Event) override;
    // Qt calls this for objects on which the grid was installed as a filter. Returning true stops
    // the event there; returning false lets the watched object handle it.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Friendship is not inherited: the private members are open to code in TGridEditor itself, but
    // an editor class derived from it has to go through the base class or the public methods.
    friend class TGridEditor;
    // T is deduced from both Value and Empty, so the two must have exactly the same type. With a
    // double as Value, an Empty of 0 fails to compile because it deduces int; write 0.0. E is
    // deduced on its own and takes any of the event types.
    template <class T, class E>
    bool DoGet(const E& Event, int32_t ACol, int32_t ARow, T& Value, const T& Empty, bool InitialOK = false);
    template <class T, class E>
    void DoSet(const E& Event, int32_t ACol, int32_t ARow, const T& Value, bool& Accept);
    void InsertItem(int32_t ARow, void* Item);
    void RemoveRow(int32_t ARow);
    void MoveRow(int32_t FromIndex, int32_t ToIndex);
    void ChangeRowCount(int32_t Value);
    void DoFreeItem(int32_t ARow);
    void DoCreateItem(int32_t ARow);
    void DoRowEnter(int32_t ARow);
    bool DoRowExit(int32_t ARow);
    // False whenever AutoSort is off. With SortColumn = 2 it is true for column 2 and false for
    // column 1; with the default of -1 it is true for both.
    bool ShouldSort(int32_t ACol) const { return AutoSort && (SortColumn < 0 || ACol == SortColumn); }
    void StartEditWithChar(QChar Char);
    void TopLeftMoved(const TGridCoord& OldTopLeft);
    void TopLeftChanged();
    void ScrollData(int32_t DX, int32_t DY);
    void InstallEditorFilter(QWidget* Editor);
    TGridEditor* EditorOf(QObject* Watched) const;
    bool EditorKey(TGridEditor* Editor, QKeyEvent* Event);
    // Const, so a mouse move can merely ask what lies under the pointer. The four results come
    // back by reference and have their counterparts in FGridState, FSizingIndex, FSizingPos and
    // FSizingOfs; storing them there is up to the caller.
    void CalcSizingState(int32_t X, int32_t Y, TInputGridState& State, int32_t& Index, int32_t& SizingPos,
                         int32_t& SizingOfs) const;
    void DrawCells(QPainter& P, int32_t ACol, int32_t ARow, int32_t StartX, int32_t StartY, int32_t StopX,
                   int32_t StopY, TColor Color, TGridDrawState IncludeDrawState, bool FocusedLook, const QRegion& Clip);
    void DrawLines(QPainter& P, bool DoHorz, bool DoVert, int32_t StartCol, int32_t StartRow, const TRect& Bounds,
                   const QColor& OnColor, const QColor& OffColor, const TIGDrawInfo& DrawInfo, bool HorzOption,
                   bool VertOption);
    void DrawCell(QPainter& P, int32_t ACol, int32_t ARow, const TRect& Rect, TGridDrawState State, bool CanShow);
    void DrawColorCell(QPainter& P, const TRect& Rect, uint32_t Color);
    void LayoutScrollBars();
    // Listens to an image list so that the grid repaints with it and forgets it when it goes.
    void BindImages(TCustomImageList*& Field, int32_t& Listener, TCustomImageList* Value);

    std::unique_ptr<TGridColumns> FGridColumns;
    std::unique_ptr<TList> FData;
    TObjPool* FExternData = nullptr;
    std::vector<intptr_t> FRowTags; // tags of a grid bound to a pool, beside its items
    // By default the lines of the fixed and of the scrollable cells are on, 1 + 2 + 4 + 8 = 15,
    // and every other option is off, column sizing and row selection included.
    TInputGridOptions FOptions = igoFixedVertLine | igoFixedHorzLine | igoVertLine | igoHorzLine;
    bool FAutoColSizing = false;
    TColor FColor = 0xFFFFFF;
    TColor FFixedColor;
    QFont FFixedFont;
    QFont FHeaderFont;
    int32_t FFixedCols = 0;
    int32_t FFixedHeight = 21;
    int32_t FFixedWidth = 64;
    bool FFlat = false;
    bool FGradientFill = true;
    // Starts at cell 0, 0 while FRowCount starts at 0, so the coordinate alone does not prove that
    // the row exists. Check with IsValidCell before using it to reach an item.
    TGridCoord FCurrent;
    int32_t FRowHeight = 21;
    int32_t FMinRowHeight = 0;
    int32_t FGridLineWidth = 1;
    int32_t FRowCount = 0;
    TScrollStyle FScrollBars = TScrollStyle::ssBoth;
    TGridCoord FTopLeft;
    int32_t FSizingIndex = -1;
    int32_t FSizingPos = 0;
    int32_t FSizingOfs = 0;
    int32_t FColOffset = 0;
    bool FReadOnly = false;
    int32_t FTopRowNo = 1;
    int32_t FFirstColWidth = 64;
    TCustomImageList* FEnabledImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
    // Each listener number belongs to the image list field of the same kind. BindImages takes both
    // by reference because they have to change together.
    int32_t FEnabledListener = 0;
    int32_t FDisabledListener = 0;
    TGridColumnType FGridEditType = gctEditText;
    bool FEditorActive = false;
    // Points to the editor that is open and is null at other times. It is a plain pointer and does
    // not own the editor.
    TGridEditor* FEditControl = nullptr;
    int32_t FEditCol = -1;
    int32_t FEditRow = -1;
    TInputGridState FGridState = igsNormal;
    bool FUpdate = false;
    bool FDestroying = false;
    bool FInScrollRange = false;
    QScrollBar* FHorzBar = nullptr;
    QScrollBar* FVertBar = nullptr;

    // None of the editor pointers has an initialiser, so they are undefined until the constructor
    // sets them. Nothing that runs before that may read them.
    TGridTextEdit* FGridEditText;
    TGridDateEdit* FGridEditDate;
    TGridTimeEdit* FGridEditTime;
    TGridDateTimeEdit* FGridEditDateTime;
    TGridFloatEdit* FGridEditFloat;
    TGridNumEdit* FGridEditValue;
    TGridDropDownList* FGridDDList;
    TGridEditButton* FGridEditBtn;
    TGridCheckBox* FGridChkBox;
    TGridButton* FGridButton;
    TGridUpDownEdit* FGridUpDown;
    TGridListUpDown* FGridUDList;
    TGridIntInput* FGridIntInput;
    TGridFloatInput* FGridFloatInput;
    TGridColorBox* FGridColorBox;
    // Holds editors through their base class, so that work common to all kinds can be done in a
    // loop without naming each type.
    std::vector<TGridEditor*> FEditors;
};

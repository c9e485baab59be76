// The list pickers of the dialogs. TMyComboBox: a combo box with a settable drop-down width, its own
// text access and item painting, and item heights scaled to the screen. TDataComboBox: the
// standard picker whose items each carry a pointer-sized datum, selected and read by that datum
// or by an integer value derived from it (NoData stands for "no selection"). TMyListBox: an
// owner-drawn list box with data items, hot-light tracking, auto-selection of a leading run of
// items, a divider line and selection by right click. TMyComboBoxStrings is the item list both
// combo boxes use.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/Controls.h"

#include <QComboBox>
#include <QFlags>
#include <QListWidget>

#include <cstdint>
#include <functional>

class QPainter;

enum TOwnerDrawStateFlag {
    odSelected = 0x1,
    odDisabled = 0x4,
    odFocused = 0x10,
    odHotLight = 0x40,
    odComboBoxEdit = 0x1000
};
Q_DECLARE_FLAGS(TOwnerDrawState, TOwnerDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOwnerDrawState)

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// Canvas is the painter of the list or of the closed box, its pen and brush set to the state's
// colours; Rect is the entry's rectangle in that painter's pixels.
using TDrawItemEvent =
    std::function<void(TObject* Control, int32_t Index, const TRect& Rect, TOwnerDrawState State, QPainter* Canvas)>;
// Value starts at 0; a handler that does not set it leaves 0.
using TDCBGetValue = std::function<int32_t(TObject* Control, intptr_t Data)>;
// Answers whether Data matches Value (the platform's Match flag).
using TDCBSetValue = std::function<bool(TObject* Control, intptr_t Data, int32_t Value)>;
using TBeforeDrawItem = std::function<void(TObject* Control, int32_t Index)>;
class TMyListBox;
using TPrepareDrawItem = std::function<void(TMyListBox* Control, int32_t Index, QPainter* Canvas)>;

// The lines of a combo box as a string list; each line's datum is kept beside its text. Any
// pointer-sized value is valid data.
class TMyComboBoxStrings : public TStrings {
public:
    explicit TMyComboBoxStrings(QComboBox* Box) : FBox(Box) {}
    int Count() const override { return FBox->count(); }
    // An index the list does not hold gives the empty text.
    QString Get(int Index) const override;
    // Keeps the selected item selected.
    void Put(int Index, const QString& S) override;
    // Raises EStringListError "Listenindex außerhalb des gültigen Bereichs (%d)" for a bad index.
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    void Insert(int Index, const QString& S) override { InsertObject(Index, S, nullptr); }
    void InsertObject(int Index, const QString& S, TObject* AObject) override;
    void Delete(int Index) override;
    void Clear() override { FBox->clear(); }

private:
    QComboBox* FBox;
};

class TMyComboBox : public TWinControlBase<QComboBox> {
public:
    explicit TMyComboBox(QWidget* AOwner = nullptr);
    ~TMyComboBox() override;

    TStrings* Items() { return &FItems; }
    int32_t ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int32_t Value) { setCurrentIndex(Value < -1 || Value >= count() ? -1 : Value); }
    // Set in design pixels (scaled to the screen); read back scaled.
    int32_t ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int32_t Value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    // The list's width when it drops down; 0 = the control's width. Not scaled.
    int32_t DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int32_t Value) { FDropDownWidth = Value; }
    int32_t DropDownCount() const { return maxVisibleItems(); }
    // Whether OnDrawItem draws the switched-off look itself; else what it draws is dimmed by the box
    // while the box is off. Default false.
    bool OwnSwitchedOffLook() const { return FOwnSwitchedOffLook; }
    void SetOwnSwitchedOffLook(bool Value) { FOwnSwitchedOffLook = Value; }
    void SetDropDownCount(int32_t Value) { setMaxVisibleItems(Value); }
    // True while a typed character is being processed (also inside OnChange and OnSelect it causes).
    bool KeyPressed() const { return FKeyPressed; }
    bool DroppedDown() const;
    // The selected item's text; else the edit text of the editable styles; else empty.
    QString QueryText() const;
    void ApplyText(const QString& S);
    QString Text() const { return QueryText(); }
    void SetText(const QString& S) { ApplyText(S); }
    // The first item whose text equals S ignoring case, -1 when none.
    int32_t FindExact(const QString& S) const;

    // Fired when the user picks an entry (not when the program selects one).
    TNotifyEvent OnClick;
    TNotifyEvent OnSelect;
    TDrawItemEvent OnDrawItem;

    // Draws entry Index as the list would (used by the item delegate and by tests).
    virtual void DrawItem(QPainter* Canvas, int32_t Index, const TRect& Rect, TOwnerDrawState State);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void KeyPress(QChar& Key) override;
    void CMEnabledChanged() override { update(); }

private:
    TMyComboBoxStrings FItems;
    TComboBoxStyle FStyle = csDropDown;
    int32_t FItemHeight = 16;
    int32_t FDropDownWidth = 0;
    bool FKeyPressed = false;
    bool FOwnSwitchedOffLook = false;
};

class TDataComboBox : public TMyComboBox {
public:
    explicit TDataComboBox(QWidget* AOwner = nullptr);

    // The datum of entry Index (raises for a bad index).
    intptr_t Data(int32_t Index) const;
    int32_t AddData(const QString& Text, intptr_t Datum);

    // The selected datum; NoData when nothing is selected.
    intptr_t SelectedData() const;
    intptr_t Data() const { return SelectedData(); }
    // The first item carrying P; else the NoData item (when NoData is not 0); else none.
    void SelectByData(intptr_t P);
    void SetData(intptr_t P) { SelectByData(P); }
    intptr_t NoData() const { return FNoData; }
    void SetNoData(intptr_t Value) { FNoData = Value; }
    int32_t SelectedValue() const;
    int32_t Value() const { return SelectedValue(); }
    // With OnSetValue: the first non-nil item the handler matches (unchanged when none); without:
    // SelectByData of the value.
    void SelectByValue(int32_t V);
    void SetValue(int32_t V) { SelectByValue(V); }
    // The datum of item Index as an integer, -1 outside the items; SetValues ignores a bad index.
    int32_t GetValues(int32_t Index) const;
    void SetValues(int32_t Index, int32_t Value);
    // Deletes the first item carrying Item.
    void DeleteItem(intptr_t Item);
    // Refills from a list (its display texts, its entries as data) keeping the selection by
    // identity; SelItem 0 keeps the current one; EmptyItem (when given) leads.
    template <class TList>
    void FillStrings(const TList& List, TObject* SelItem, TObject* EmptyItem)
    {
        const intptr_t sel = SelItem ? reinterpret_cast<intptr_t>(SelItem) : SelectedData();
        List.FillStrings(*Items(), EmptyItem, true);
        SelectByData(sel);
    }

    TDCBGetValue OnGetValue;
    TDCBSetValue OnSetValue;

private:
    intptr_t FNoData = 0;
};

class TMyListBox : public TWinControlBase<QListWidget> {
public:
    explicit TMyListBox(QWidget* AOwner = nullptr);

    int32_t Count() const { return count(); }
    int32_t AddData(const QString& Text, intptr_t Datum);
    intptr_t Data(int32_t Index) const;
    // The marked item; in a list of one choice the item with the focus counts only when it is marked.
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t Value);
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void SetMultiSelect(bool Value);
    bool Selected(int32_t Index) const { return item(Index) && item(Index)->isSelected(); }
    void SetSelected(int32_t Index, bool Value);

    intptr_t SelectedData() const;
    void SelectByData(intptr_t P);
    int32_t SelectedValue() const { return int32_t(SelectedData()); }
    void SelectByValue(int32_t V) { SelectByData(intptr_t(V)); }
    intptr_t NoData() const { return FNoData; }
    void SetNoData(intptr_t Value) { FNoData = Value; }
    int32_t GetValues(int32_t Index) const;
    void SetValues(int32_t Index, int32_t Value);
    QString QueryText() const;
    void ApplyText(const QString& S);
    // Prefix match first, then containment, ignoring case; an empty text matches the first item.
    int32_t MatchIndex(const QString& MatchText) const;

    bool AutoSelect() const { return FAutoSelect; }
    void ApplyAutoSelect(bool Value);
    int32_t AutoSelectIndex() const { return FAutoSelectIdx; }
    void ApplyAutoSelectIndex(int32_t N);
    bool HotLight() const { return FHotLight; }
    void ApplyHotLight(bool Value);
    int32_t HotLightIndex() const { return FHotLightIdx; }
    int32_t DividerIndex() const { return FDividerIndex; }
    void ApplyDividerIndex(int32_t Value);
    bool RightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool Value) { FRightClickSelect = Value; }
    bool QueryVariableHeights() const { return FVariableHeights; }
    void ApplyVariableHeights(bool Value) { FVariableHeights = Value; }
    int32_t ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int32_t Value);

    // Whether hot light, auto-select and right-click selection may act on an item.
    virtual bool CanSelectItem(int32_t Index) const { return true; }
    // The item under a point of the list, -1 below the last item.
    int32_t ItemAtPos(QPoint P) const;
    virtual void DrawItem(QPainter* Canvas, int32_t Index, const TRect& Rect, TOwnerDrawState State);

    TNotifyEvent OnChanged;
    TNotifyEvent OnSelected;
    TNotifyEvent OnAutoSelect;
    TBeforeDrawItem OnBeforeDrawItem;
    TPrepareDrawItem OnPrepareDrawItem;
    TDrawItemEvent OnDrawItem;

protected:
    void DoSelected();
    void DoChanged();
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void KeyPress(QChar& Key) override;
    void KeyUp(uint16_t& Key, TShiftState Shift) override;
    // A choice made with the keys (arrows, Home, End, page keys, space, a typed letter) clicks, as the
    // mouse does: OnClick runs whenever the user's key moved the mark.
    void DefaultKeyPress(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    intptr_t FNoData = 0;
    bool FAutoSelect = false;
    int32_t FAutoSelectIdx = -1;
    bool FHotLight = false;
    int32_t FHotLightIdx = -1;
    int32_t FDividerIndex = -1;
    bool FRightClickSelect = false;
    bool FVariableHeights = false;
    int32_t FItemHeight = 16;
    bool FInRightClick = false;
};

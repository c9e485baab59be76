// The in-place editors of the input grid, one per editable column kind. Each is a thin subclass of an
// existing control that adds one contract: it is laid over a cell, filled with the cell's value, reports
// changes while the user edits (with the column's ChangeEvents), hands the navigation keys to the grid,
// cancels with Escape, and commits a changed value when the cell is left.
#pragma once

#include "platform/vcl/StdCtrls.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/edits/DateTimeEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/edits/TimeEdit.h"
#include "ui/controls/grid/GridSpinners.h"
#include "ui/controls/panels/ColorStuff.h"

#include <QComboBox>

#include <type_traits>

class TInputGrid;

// Which keys an editor leaves to the grid (the rows of the key table).
enum class TGridKeyKind : uint8_t { Edit, ButtonOrCheck, DropDown, UpDown, IntInput, FloatInput, ColorBox };

// The contract every editor keeps with the grid. The editor's widget is the object itself.
class TGridEditor {
public:
    virtual ~TGridEditor() = default;
    virtual QWidget* Widget() = 0;
    virtual TGridKeyKind KeyKind() const = 0;
    // The single-line edit inside the editor, for the caret tests and Enter; nullptr when none.
    virtual QLineEdit* LineEdit() { return nullptr; }
    // Commits a changed value; false when the host refused it or the input is invalid.
    virtual bool CanLeave() = 0;
    // Takes back what the user did since the editor was filled (Escape).
    virtual void CancelEdit() {}
    virtual void SelectAll()
    {
        if (QLineEdit* e = LineEdit())
            e->selectAll();
    }

    void ApplyGrid(TInputGrid* Grid) { FGrid = Grid; }
    TInputGrid* Grid() const { return FGrid; }
    // Places the editor over Loc (grid client coordinates); an empty Loc hides it.
    void Move(const TRect& Loc);
    void UpdateLoc(const TRect& Loc) { Move(Loc); }
    // Hides the editor when it may be left; a hidden editor answers true at once.
    bool Hide();
    bool Visible() { return Widget()->isVisible(); }
    bool PosEqual(const TRect& Rect) { return Widget()->geometry() == Rect.ToQRect(); }
    // Caret to the end, nothing selected.
    void Deselect();
    bool Focused();

    bool ChangeEvents = false;
    bool FEscape = false;

protected:
    // Whether the editor is one of the edits that leave the last pixel column to the grid line.
    virtual bool NarrowByLine() const { return false; }
    bool ReportChanges() const { return ChangeEvents && !FEscape && FGrid; }
    TInputGrid* FGrid = nullptr;
};

class TGridTextEdit : public TCustomEditBase, public TGridEditor {
public:
    explicit TGridTextEdit(QWidget* Parent = nullptr);
    QWidget* Widget() override { return this; }
    TGridKeyKind KeyKind() const override { return TGridKeyKind::Edit; }
    QLineEdit* LineEdit() override { return this; }
    void SetInitText(const QString& Text);
    bool CanLeave() override;

protected:
    bool NarrowByLine() const override { return true; }
    void Change() override;
    QString FOldText;
};

class TGridEditButton : public TGridTextEdit {
public:
    explicit TGridEditButton(QWidget* Parent = nullptr);
    TRect ButtonRect() const;
    // The ellipsis: the grid's button event gets the text and may replace it.
    void BtnClick();
    bool Pressed() const { return FPressed; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    int32_t FButtonWidth;
    bool FTracking = false;
    bool FPressed = false;
};

class TGridNumEdit : public TNumEdit, public TGridEditor {
public:
    explicit TGridNumEdit(QWidget* Parent = nullptr);
    QWidget* Widget() override { return this; }
    TGridKeyKind KeyKind() const override { return TGridKeyKind::Edit; }
    QLineEdit* LineEdit() override { return this; }
    void SetInitValue(int32_t Value);
    bool CanLeave() override;

protected:
    bool NarrowByLine() const override { return true; }
    void Change() override;

private:
    int32_t FOldValue = 0;
};

class TGridFloatEdit : public TCustomEditBase, public TGridEditor {
public:
    explicit TGridFloatEdit(QWidget* Parent = nullptr);
    QWidget* Widget() override { return this; }
    TGridKeyKind KeyKind() const override { return TGridKeyKind::Edit; }
    QLineEdit* LineEdit() override { return this; }
    // The trimmed text in the user's number format; empty or unreadable text is 0.
    double QueryValue() const;
    double Value() const { return QueryValue(); }
    void ApplyValue(double Value);
    void SetInitValue(double Value);
    int32_t Precision() const { return FPrecision; }
    void ApplyPrecision(int32_t Value);
    QString Format() const { return FFormat; }
    void ApplyAlignment(TLeftRight Value);
    bool CanLeave() override;

protected:
    bool NarrowByLine() const override { return true; }
    void Change() override;
    void KeyPress(QChar& Key) override;
    void WMPaste() override;

private:
    // No sign: the column's numbers are not negative.
    NumEditLogic::TNumberSpot Spot() const { return NumberSpotOf(this, FPrecision > 0, false, 0); }
    // The value as shown, so that entering and leaving a cell changes nothing.
    QString FOldText;
    double FOldValue = 0;
    int32_t FPrecision = 2;
    QString FFormat = QStringLiteral("#0.00");
};

// The date, time and date-time editors share their contract over their different bases.
template <class TBase>
class TGridDateEditBase : public TBase, public TGridEditor {
public:
    explicit TGridDateEditBase(QWidget* Parent = nullptr);
    QWidget* Widget() override { return this; }
    TGridKeyKind KeyKind() const override { return TGridKeyKind::Edit; }
    QLineEdit* LineEdit() override { return this; }
    void SetInit(TDateTime Value);
    bool CanLeave() override;
    void CancelEdit() override;

protected:
    bool NarrowByLine() const override { return true; }
    void Change() override;
    // The masked edit's own check on leaving validates nothing: the grid's CanLeave does it.
    void ValidateEdit() override {}
    TDateTime FOld = 0;
};

class TGridDateEdit : public TGridDateEditBase<TCustomDateEdit> {
public:
    using TGridDateEditBase::TGridDateEditBase;
    void SetInitDate(TDateTime Value) { SetInit(Value); }
};
class TGridTimeEdit : public TGridDateEditBase<TCustomTimeEdit> {
public:
    explicit TGridTimeEdit(QWidget* Parent = nullptr) : TGridDateEditBase(Parent) { SetShowSeconds(true); }
    void SetInitTime(TDateTime Value) { SetInit(Value); }
};
class TGridDateTimeEdit : public TGridDateEditBase<TCustomDateTimeEdit> {
public:
    using TGridDateEditBase::TGridDateEditBase;
    void SetInitDateTime(TDateTime Value) { SetInit(Value); }
};

class TGridUpDownEdit : public TNumUpDown, public TGridEditor {
public:
    explicit TGridUpDownEdit(QWidget* Parent = nullptr);
    QWidget* Widget() override { return this; }
    TGridKeyKind KeyKind() const override { return TGridKeyKind::UpDown; }
    QLineEdit* LineEdit() override { return Edit(); }
    void SetInitValue(int32_t Value);
    bool CanLeave() override;
    void CancelEdit() override { ApplyValue(FOldValue); }

protected:
    bool NarrowByLine() const override { return true; }
    void ValueChange() override;

private:
    int32_t FOldValue = 0;
};

// The list editors: the index of the entry chosen, found by index, object or text.
class TGridListEditor : public TGridEditor {
public:
    void SetInitValue(int32_t Index);
    void SetInitValue(void* Data);
    void SetInitValue(const QString& Text);
    bool CanLeave() override;
    void CancelEdit() override;

protected:
    virtual TStrings* ListItems() const = 0;
    virtual int32_t ListIndex() const = 0;
    virtual void ShowIndex(int32_t Index) = 0;
    void ListChanged();
    int32_t FOldValue = -1;
    bool FFilling = false;
    bool FUserChanged = false;
};

class TGridListUpDown : public TListUpDown, public TGridListEditor {
public:
    explicit TGridListUpDown(QWidget* Parent = nullptr);
    QWidget* Widget() override { return this; }
    TGridKeyKind KeyKind() const override { return TGridKeyKind::UpDown; }

protected:
    TStrings* ListItems() const override { return Items(); }
    int32_t ListIndex() const override { return ItemIndex(); }
    void ShowIndex(int32_t Index) override { ApplyItemIndex(Index); }
    void Change() override;
};

class TGridDropDownList : public TWinControlBase<QComboBox>, public TGridListEditor {
public:
    explicit TGridDropDownList(QWidget* Parent = nullptr);
    ~TGridDropDownList() override;
    QWidget* Widget() override { return this; }
    TGridKeyKind KeyKind() const override { return TGridKeyKind::DropDown; }
    TStringList* Items() const { return FItems.get(); }
    void ApplyItems(const TStrings* Value);
    int32_t ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int32_t Index);
    int32_t ItemHeight = 18;

protected:
    TStrings* ListItems() const override { return FItems.get(); }
    int32_t ListIndex() const override { return currentIndex(); }
    void ShowIndex(int32_t Index) override { SetItemIndex(Index); }
    void KeyDown(uint16_t& Key, TShiftState Shift) override;

private:
    std::unique_ptr<TStringList> FItems;
};

// The integer and the float input: range reports go to the grid, the value is committed on leaving.
template <class TBase, class T>
class TGridValueInput : public TBase, public TGridEditor {
public:
    explicit TGridValueInput(QWidget* Parent = nullptr);
    QWidget* Widget() override { return this; }
    TGridKeyKind KeyKind() const override
    {
        return std::is_integral_v<T> ? TGridKeyKind::IntInput : TGridKeyKind::FloatInput;
    }
    void SetInitValue(T Value);
    bool CanLeave() override;
    void CancelEdit() override { this->ApplyValue(FOldValue); }

private:
    T FOldValue = 0;
};
using TGridIntInput = TGridValueInput<TIntInput, int32_t>;
using TGridFloatInput = TGridValueInput<TFloatInput, double>;

class TGridCheckBox : public TCustomControlBase, public TGridEditor {
public:
    explicit TGridCheckBox(QWidget* Parent = nullptr);
    QWidget* Widget() override { return this; }
    TGridKeyKind KeyKind() const override { return TGridKeyKind::ButtonOrCheck; }
    bool Checked() const { return FChecked; }
    void ApplyChecked(bool Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value)
    {
        FFlat = Value;
        update();
    }
    void SetInitCheck(bool Value);
    // The state the host holds now (after the grid stored a toggle itself).
    void SetOldCheck(bool Value) { FOldCheck = Value; }
    void ToggleCheck();
    bool CanLeave() override;
    // Escape takes the toggle back: nothing is committed.
    void CancelEdit() override { ApplyChecked(FOldCheck); }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override { mousePressEvent(Event); }

private:
    bool FChecked = false;
    bool FOldCheck = false;
    bool FFlat = false;
};

class TGridButton : public TImgButton, public TGridEditor {
public:
    explicit TGridButton(QWidget* Parent = nullptr);
    QWidget* Widget() override { return this; }
    TGridKeyKind KeyKind() const override { return TGridKeyKind::ButtonOrCheck; }
    bool CanLeave() override { return true; }
    // Hands the caption to the grid's button event.
    void Click() override;
};

class TGridColorBox : public TKalColorBox, public TGridEditor {
public:
    explicit TGridColorBox(QWidget* Parent = nullptr);
    QWidget* Widget() override { return this; }
    TGridKeyKind KeyKind() const override { return TGridKeyKind::ColorBox; }
    void SetInitValue(uint32_t Color);
    bool CanLeave() override { return true; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
};

// True when the editor of kind Kind leaves Key with Shift to the grid. AtStart and AtEnd tell where the
// caret of an edit stands.
bool GridEditorPassesKey(TGridKeyKind Kind, uint16_t Key, TShiftState Shift, bool AtStart, bool AtEnd);

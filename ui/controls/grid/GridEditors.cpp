// The in-place editors of the input grid and the key table that splits the keys between editor and grid.
#include "ui/controls/grid/GridEditors.h"

#include "platform/rtl/SysUtils.h"
#include "ui/controls/ControlPaint.h"
#include "ui/controls/grid/InputStuff.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <cmath>

// ================================================================ the contract

void TGridEditor::Move(const TRect& Loc)
{
    // Each placement starts a new edit. An FEscape left from the last cell would make the editors'
    // CanLeave drop the new input instead of committing it.
    FEscape = false;
    QWidget* w = Widget();
    // FEscape is already cleared here, so an empty rectangle still commits a changed value through
    // Hide. If the grid refuses it, the editor stays visible at its old place.
    if (Loc.IsEmpty()) {
        Hide();
        return;
    }
    // The edits leave the last pixel column to the grid line.
    w->setGeometry(Loc.Left, Loc.Top, Loc.Width() - (NarrowByLine() ? 1 : 0), Loc.Height());
    w->raise();
    w->show();
    // The editor takes the focus only from the grid itself, so a layout change while another
    // control is in use does not pull the focus away.
    if (FGrid && FGrid->hasFocus())
        w->setFocus(Qt::OtherFocusReason);
}

// Returns false when CanLeave refuses; the editor then stays shown with its input and focus. A
// hidden editor returns true without asking CanLeave, so repeated calls do not commit again.
bool TGridEditor::Hide()
{
    QWidget* w = Widget();
    if (w->isHidden())
        return true;
    if (!CanLeave())
        return false;
    // The focus may sit in a child of the editor. It goes to the grid before hide(), because Qt
    // would otherwise pass it to the next widget in the focus chain.
    const bool hadFocus = w->hasFocus() || w->isAncestorOf(QApplication::focusWidget());
    if (hadFocus && FGrid)
        FGrid->setFocus(Qt::OtherFocusReason);
    w->hide();
    return true;
}

void TGridEditor::Deselect()
{
    // Editors without a line edit return null and need nothing. For the others end(false) moves
    // the caret to the end without marking text.
    if (QLineEdit* e = LineEdit()) {
        e->deselect();
        e->end(false);
    }
}

bool TGridEditor::Focused()
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == Widget() || Widget()->isAncestorOf(f));
}

// True hands the key to the grid, false leaves it to the editor. AtStart and AtEnd count only for
// Edit: Left with the caret at the start moves on in the grid, in the middle of the text it moves
// the caret.
bool GridEditorPassesKey(TGridKeyKind Kind, uint16_t Key, TShiftState Shift, bool AtStart, bool AtEnd)
{
    const bool ctrl = Shift & ssCtrl;
    // Plain also excludes held mouse buttons. The ctrl and shift flags test just their own bit, so
    // Ctrl+Shift+Delete still counts as ctrl.
    const bool plain = !(Shift & (ssShift | ssCtrl | ssAlt | ssLeft | ssRight | ssMiddle));
    const bool shift = Shift & ssShift;
    // Stands before the Tab and F2 tests, so the colour box keeps even those keys.
    if (Kind == TGridKeyKind::ColorBox)
        return false;
    if (Key == VK_TAB)
        return !(Shift & ssAlt);
    // This is F2; it goes to the grid whatever modifier is held.
    if (Key == VK_F1 + 1)
        return true;
    switch (Kind) {
    case TGridKeyKind::Edit:
        switch (Key) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: return plain;
        case VK_HOME:
        case VK_LEFT: return ctrl || AtStart;
        case VK_END:
        case VK_RIGHT: return ctrl || AtEnd;
        case VK_INSERT:
        case VK_DELETE: return ctrl;
        default: return false;
        }
    case TGridKeyKind::ButtonOrCheck:
        switch (Key) {
        case VK_UP:
        case VK_DOWN: return plain;
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_INSERT:
        case VK_DELETE: return ctrl;
        default: return false;
        }
    // Without Ctrl these keys stay with the list, whose KeyDown steps through the entries.
    case TGridKeyKind::DropDown:
        switch (Key) {
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
        case VK_INSERT:
        case VK_DELETE: return ctrl;
        default: return false;
        }
    case TGridKeyKind::UpDown:
        switch (Key) {
        case VK_UP:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_RIGHT: return plain;
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
        case VK_INSERT:
        case VK_DELETE: return ctrl;
        default: return false;
        }
    case TGridKeyKind::IntInput:
    case TGridKeyKind::FloatInput:
        // Up and Down stay with both number inputs unless Shift is held. Plain Left and Right
        // leave the integer input, while the float input gives them up only with Ctrl.
        switch (Key) {
        case VK_UP:
        case VK_DOWN: return shift;
        case VK_PRIOR:
        case VK_NEXT: return Kind == TGridKeyKind::IntInput ? plain : ctrl;
        case VK_LEFT:
        case VK_RIGHT: return Kind == TGridKeyKind::IntInput ? plain : ctrl;
        case VK_HOME:
        case VK_END:
        case VK_INSERT:
        case VK_DELETE: return ctrl;
        default: return false;
        }
    case TGridKeyKind::ColorBox: return false;
    }
    return false;
}

// ================================================================ text editors

TGridTextEdit::TGridTextEdit(QWidget* Parent) : TCustomEditBase(Parent)
{
    // The editor is no tab stop because Tab belongs to the grid, see GridEditorPassesKey.
    SetAutoSelect(true);
    SetTabStop(false);
    setFrame(false);
}

// Sets the text CanLeave compares with. ChangeEvents is off during the fill so that the grid does
// not take it for typing; the earlier setting is then restored.
void TGridTextEdit::SetInitText(const QString& Text)
{
    FOldText = Text;
    const bool saved = ChangeEvents;
    ChangeEvents = false;
    SetText(Text);
    ChangeEvents = saved;
}

bool TGridTextEdit::CanLeave()
{
    if (FEscape || Text() == FOldText)
        return true;
    bool accept = true;
    // The grid refuses by setting accept to false. FOldText then keeps the old text, so the next
    // attempt to leave commits again.
    FGrid->CommitText(Text(), accept);
    if (accept) {
        FOldText = Text();
        FGrid->AfterCommit();
    }
    return accept;
}

void TGridTextEdit::Change()
{
    TCustomEditBase::Change();
    if (ReportChanges())
        FGrid->DoChangeText(Text());
}

TGridEditButton::TGridEditButton(QWidget* Parent) : TGridTextEdit(Parent)
{
    // The button is as wide as a scroll bar of the current style. The equal right margin keeps
    // text and caret from running under it.
    FButtonWidth = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setTextMargins(0, 0, FButtonWidth, 0);
}

// Computed from the current size on each call, so painting and mouse tests agree after a resize.
// With a width of 100 and a button of 17 it spans 83 to 100.
TRect TGridEditButton::ButtonRect() const { return TRect(width() - FButtonWidth, 0, width(), height()); }

// The grid may replace the text it is handed. FOldText is not touched, so a new text is committed
// like typed input when the editor is left.
void TGridEditButton::BtnClick()
{
    QString text = Text();
    FGrid->BtnClick(text);
    SetText(text);
    selectAll();
}

void TGridEditButton::paintEvent(QPaintEvent* Event)
{
    // The base paints first so that the button lies on top, and its painter must be finished
    // before another one opens on the same widget.
    TGridTextEdit::paintEvent(Event);
    QPainter p(this);
    TRect r = ButtonRect();
    p.fillRect(r.ToQRect(), QColorOf(clBtnFace));
    TRect edge = r;
    DrawEdge(p, edge, FPressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER | BDR_RAISEDOUTER, BF_RECT);
    // Three square dots, each an eighth of the button width but at least one pixel, two sides
    // apart from start to start. A width of 17 gives a side of 2 and offsets of -4, 0 and 4.
    // Pressed, they shift one pixel right and down.
    const int32_t s = std::max(1, FButtonWidth / 8);
    const int32_t pr = FPressed ? 1 : 0;
    const int32_t x = r.Left + r.Width() / 2 + pr - 1;
    const int32_t y = r.Top + r.Height() / 2 + pr - 1;
    for (int32_t dx : {-2 * s, 0, 2 * s})
        p.fillRect(x + dx, y, s, s, Qt::black);
}

void TGridEditButton::resizeEvent(QResizeEvent* Event)
{
    TGridTextEdit::resizeEvent(Event);
    update();
}

void TGridEditButton::mousePressEvent(QMouseEvent* Event)
{
    // A press on the button does not place the caret.
    if (ButtonRect().Contains(TPoint(Event->position().toPoint().x(), Event->position().toPoint().y()))) {
        const QPoint p = Event->position().toPoint();
        // The base handler is skipped here, so MouseDown is called directly; without it FTracking
        // would not be set and the release would not count as a click.
        MouseDown(mbLeft, ShiftStateFromQt(Event->modifiers(), Event->buttons()), p.x(), p.y());
        return;
    }
    TGridTextEdit::mousePressEvent(Event);
}

// Qt sends press, release, double click, release. Swallowing the double click leaves FTracking
// false for the second release, so a fast double click presses the button once.
void TGridEditButton::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (ButtonRect().Contains(TPoint(int(Event->position().x()), int(Event->position().y()))))
        return;
    TGridTextEdit::mouseDoubleClickEvent(Event);
}

void TGridEditButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft && ButtonRect().Contains(TPoint(X, Y))) {
        FTracking = true;
        FPressed = true;
        selectAll();
        update();
    }
    TGridTextEdit::MouseDown(Button, Shift, X, Y);
}

void TGridEditButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    // FTracking lasts until the release, while FPressed follows the pointer. Dragging off the
    // button raises it, dragging back presses it again, and it repaints only when the edge is
    // crossed.
    if (FTracking) {
        const bool over = ButtonRect().Contains(TPoint(X, Y));
        if (over != FPressed) {
            FPressed = over;
            update();
        }
    }
    TGridTextEdit::MouseMove(Shift, X, Y);
}

void TGridEditButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    // Evaluated before the flags are cleared: a click needs a press that began on the button and a
    // release over it. Clearing them before BtnClick keeps the button from staying pressed while
    // the grid's handler runs.
    const bool click = FTracking && FPressed && Button == mbLeft;
    FTracking = false;
    FPressed = false;
    update();
    if (click)
        BtnClick();
    TGridTextEdit::MouseUp(Button, Shift, X, Y);
}

// ================================================================ number editors

TGridNumEdit::TGridNumEdit(QWidget* Parent) : TNumEdit(Parent)
{
    SetAutoSelect(true);
    SetTabStop(false);
    setFrame(false);
}

void TGridNumEdit::SetInitValue(int32_t Value)
{
    FOldValue = Value;
    const bool saved = ChangeEvents;
    ChangeEvents = false;
    SetText(IntToStr(Value));
    ChangeEvents = saved;
}

bool TGridNumEdit::CanLeave()
{
    // Compares numbers, not texts, so an edit that yields the same number commits nothing.
    const int32_t v = Value();
    if (FEscape || v == FOldValue)
        return true;
    bool accept = true;
    FGrid->CommitValue(v, accept);
    if (accept) {
        FOldValue = v;
        FGrid->AfterCommit();
    }
    return accept;
}

void TGridNumEdit::Change()
{
    TNumEdit::Change();
    if (ReportChanges())
        FGrid->DoChangeValue(Value());
}

TGridFloatEdit::TGridFloatEdit(QWidget* Parent) : TCustomEditBase(Parent)
{
    SetAutoSelect(true);
    SetTabStop(false);
    setFrame(false);
    SetText(QStringLiteral("0,00"));
}

// Empty or unreadable text counts as 0, so callers get a number even in the middle of typing.
double TGridFloatEdit::QueryValue() const
{
    const QString t = Trim(Text());
    double v = 0;
    if (t.isEmpty() || !TryStrToFloat(t, v))
        return 0;
    return v;
}

void TGridFloatEdit::ApplyValue(double Value)
{
    // An equal number leaves the text and caret alone. Empty text already reads as 0, so without
    // the second test a value of 0 would leave the field blank.
    if (Value != QueryValue() || Text().isEmpty())
        SetText(FormatFloat(FFormat, Value));
}

void TGridFloatEdit::SetInitValue(double Value)
{
    const bool saved = ChangeEvents;
    ChangeEvents = false;
    SetText(FormatFloat(FFormat, Value));
    ChangeEvents = saved;
    FOldValue = Value;
    // FOldValue keeps the exact number, FOldText its rounded display. A cell of 1.23456 shown with
    // two decimals reads back as 1.23, so CanLeave compares the texts first.
    FOldText = Text();
}

void TGridFloatEdit::ApplyPrecision(int32_t Value)
{
    if (Value == FPrecision)
        return;
    // The number is read before the format changes and then shown again in the new one. A
    // precision of 3 gives "#0.000", 0 gives "#0" without a separator.
    const double v = QueryValue();
    FPrecision = Value;
    FFormat = Value > 0 ? QStringLiteral("#0.") + QString(Value, QLatin1Char('0')) : QStringLiteral("#0");
    SetText(FormatFloat(FFormat, v));
}

void TGridFloatEdit::ApplyAlignment(TLeftRight Value)
{
    setAlignment((Value == taRightJustify ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

bool TGridFloatEdit::CanLeave()
{
    // The editor shows fewer decimals than the cell may hold: an untouched text keeps the cell's value.
    if (FEscape || Text() == FOldText)
        return true;
    const double v = QueryValue();
    // The text was edited but means the same number, such as 1,5 instead of 1,50: nothing is
    // committed.
    if (v == FOldValue)
        return true;
    bool accept = true;
    FGrid->CommitFloat(v, accept);
    if (accept) {
        FOldValue = v;
        FOldText = Text();
        FGrid->AfterCommit();
    }
    return accept;
}

void TGridFloatEdit::Change()
{
    TCustomEditBase::Change();
    if (ReportChanges())
        FGrid->DoChangeFloat(QueryValue());
}

void TGridFloatEdit::KeyPress(QChar& Key)
{
    const QChar sep = FormatSettings().DecimalSeparator;
    if (Key == QLatin1Char('.') || Key == QLatin1Char(',') || Key == sep) {
        // "." and "," both type the decimal comma where the column holds decimals.
        const QString why = NumEditLogic::DecimalMarkRefusal(Spot());
        if (why.isEmpty()) {
            Key = sep;
        } else {
            Key = QChar();
            RefuseNumberInput(this, why);
        }
    } else if (Key != QChar(VK_BACK) && !(Key >= u'0' && Key <= u'9')) {
        // Apart from the decimal marks only digits and Backspace get through; any other key
        // becomes the null character before the base sees it.
        Key = QChar();
    }
    TCustomEditBase::KeyPress(Key);
}

// Pasted text does not pass through KeyPress, so it goes in by the number routine, which is given
// the same Spot.
void TGridFloatEdit::WMPaste()
{
    QString why;
    (void)PasteNumberInto(this, Spot(), why);
}

// ================================================================ date and time editors

template <class TBase>
TGridDateEditBase<TBase>::TGridDateEditBase(QWidget* Parent) : TBase(Parent)
{
    // The base depends on a template parameter, so its members are found only through this->.
    this->SetAutoSelect(true);
    this->SetTabStop(false);
    this->setFrame(false);
    this->OnError = [this](auto*, const QString& Input, bool& DoReset) {
        if (FGrid)
            FGrid->DateTimeEditError(Input, DoReset);
    };
}

template <class TBase>
void TGridDateEditBase<TBase>::SetInit(TDateTime Value)
{
    FOld = Value;
    const bool saved = ChangeEvents;
    ChangeEvents = false;
    this->SetValue(Value);
    ChangeEvents = saved;
}

template <class TBase>
bool TGridDateEditBase<TBase>::CanLeave()
{
    if (FEscape)
        return true;
    // A changed text under an input mask must be valid before Value() is read. On an error the
    // cursor goes to the reported position, and an exception from ValidateError is handled here,
    // so the caller just gets false and the editor stays open.
    if (this->IsMasked() && this->Modified()) {
        int32_t pos = 0;
        if (!this->Validate(this->EditText(), pos)) {
            this->SetCursor(pos);
            try {
                this->ValidateError();
            } catch (...) {
                HandleControlException();
            }
            return false;
        }
    }
    const TDateTime v = this->Value();
    if (v == FOld)
        return true;
    bool accept = true;
    FGrid->CommitDateTime(v, accept);
    if (accept) {
        FOld = v;
        FGrid->AfterCommit();
    }
    return accept;
}

template <class TBase>
void TGridDateEditBase<TBase>::CancelEdit()
{
    this->SetEditMask(QString());
    this->SetValue(FOld);
}

template <class TBase>
void TGridDateEditBase<TBase>::Change()
{
    TBase::Change();
    // Under the mask the text may be half typed and no date yet, so it is not reported; the grid
    // gets the value when CanLeave commits it.
    if (ReportChanges() && !this->IsMasked())
        FGrid->DoChangeDateTime(this->Value());
}

// The template bodies are in this source file, so other units can link only the bases instantiated
// here. A further base needs its own line.
template class TGridDateEditBase<TCustomDateEdit>;
template class TGridDateEditBase<TCustomTimeEdit>;
template class TGridDateEditBase<TCustomDateTimeEdit>;

// ================================================================ spinners

TGridUpDownEdit::TGridUpDownEdit(QWidget* Parent) : TNumUpDown(Parent) { SetTabStop(false); }

void TGridUpDownEdit::SetInitValue(int32_t Value)
{
    const bool saved = ChangeEvents;
    ChangeEvents = false;
    ApplyValue(Value);
    ChangeEvents = saved;
    FOldValue = Value;
}

// Unlike the text and number edits, this calls AfterCommit even when nothing changed or the edit
// was cancelled; only a refusal by the grid skips it.
bool TGridUpDownEdit::CanLeave()
{
    const int32_t v = Value();
    bool accept = true;
    if (!FEscape && v != FOldValue)
        FGrid->CommitValue(v, accept);
    if (accept) {
        FOldValue = v;
        FGrid->AfterCommit();
    }
    return accept;
}

void TGridUpDownEdit::ValueChange()
{
    if (ReportChanges())
        FGrid->DoChangeValue(Value());
}

void TGridListEditor::SetInitValue(int32_t Index)
{
    FFilling = true;
    // An index outside the list is remembered as -1, meaning that the cell matches no entry: with
    // three entries, 5 becomes -1. CanLeave relies on this to tell a shown entry from a chosen
    // one.
    FOldValue = Index >= 0 && Index < ListItems()->Count() ? Index : -1;
    ShowIndex(Index);
    FFilling = false;
    FUserChanged = false;
}

// The first entry with this object wins, so later entries sharing it are not found. Without a
// match the index is -1.
void TGridListEditor::SetInitValue(void* Data)
{
    int32_t index = -1;
    for (int i = 0; i < ListItems()->Count(); ++i)
        if (static_cast<void*>(ListItems()->GetObject(i)) == Data) {
            index = i;
            break;
        }
    SetInitValue(index);
}

void TGridListEditor::SetInitValue(const QString& Text) { SetInitValue(int32_t(ListItems()->IndexOf(Text))); }

bool TGridListEditor::CanLeave()
{
    const int32_t index = ListIndex();
    bool accept = true;
    // A cell whose value matches no entry shows the first one; only a choice of the user commits it.
    const bool chosen = FOldValue >= 0 || FUserChanged;
    // With FOldValue -1 and entry 0 merely shown, the indexes differ but chosen is false, so the
    // cell keeps its value. Once the user has changed the selection, entry 0 is committed.
    if (!FEscape && index != FOldValue && chosen && index >= 0)
        FGrid->CommitListIndex(ListItems(), index, accept);
    if (accept) {
        // Without a choice FOldValue stays -1, so leaving again still does not commit the entry
        // that is merely shown.
        if (chosen)
            FOldValue = index;
        FGrid->AfterCommit();
    }
    return accept;
}

void TGridListEditor::CancelEdit()
{
    FFilling = true;
    ShowIndex(FOldValue);
    FFilling = false;
    FUserChanged = false;
}

void TGridListEditor::ListChanged()
{
    // Selections made by SetInitValue, CancelEdit or a refill are not the user's. FUserChanged is
    // set even when changes are not reported, because CanLeave needs it.
    if (FFilling)
        return;
    FUserChanged = true;
    if (ReportChanges() && ListIndex() >= 0)
        FGrid->DoChangeList(ListItems(), ListIndex());
}

TGridListUpDown::TGridListUpDown(QWidget* Parent) : TListUpDown(Parent)
{
    SetTabStop(false);
    // The grid draws the entries of this editor. FGrid is tested at each call, so the editor can
    // exist before it has a grid.
    OnDrawItem = [this](QWidget*, QPainter& Canvas, int32_t Index, const TRect& Rect) {
        if (FGrid)
            FGrid->DrawListItem(Canvas, Items(), Index, Rect);
    };
}

void TGridListUpDown::Change()
{
    TListUpDown::Change();
    ListChanged();
}

TGridDropDownList::TGridDropDownList(QWidget* Parent)
    : TWinControlBase<QComboBox>(Parent), FItems(std::make_unique<TStringList>())
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt also sends this signal for changes made by code; FFilling lets ListChanged tell them
    // apart.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { ListChanged(); });
}

TGridDropDownList::~TGridDropDownList() = default;

void TGridDropDownList::ApplyItems(const TStrings* Value)
{
    // Clearing the combo box and adding the first entry both change its current index. Without
    // FFilling that would count as a user's choice.
    FFilling = true;
    FItems->Clear();
    clear();
    if (Value)
        for (int i = 0; i < Value->Count(); ++i) {
            // Both lists are filled in step, so an index of the combo box also finds the text and
            // object in FItems. A null Value leaves both empty.
            FItems->AddObject(Value->Get(i), Value->GetObject(i));
            addItem(Value->Get(i));
        }
    FFilling = false;
}

void TGridDropDownList::SetItemIndex(int32_t Index)
{
    // With three entries -1 selects 0 and 5 selects 2. The empty list is handled apart, because
    // std::clamp needs an upper bound that is not below the lower one.
    setCurrentIndex(count() == 0 ? -1 : std::clamp(Index, 0, count() - 1));
}

void TGridDropDownList::KeyDown(uint16_t& Key, TShiftState Shift)
{
    TWinControlBase<QComboBox>::KeyDown(Key, Shift);
    // Up and Down step through the entries without opening the list.
    if (Key == VK_UP || Key == VK_DOWN) {
        SetItemIndex(currentIndex() + (Key == VK_UP ? -1 : 1));
        // Zero marks the key as used, so that the combo box does not step a second time. At either
        // end SetItemIndex clamps, so the selection does not wrap around.
        Key = 0;
    }
}

// ================================================================ value inputs

template <class TBase, class T>
TGridValueInput<TBase, T>::TGridValueInput(QWidget* Parent) : TBase(Parent)
{
    this->SetTabStop(false);
    this->OnRangeError = [this](TObject*, const QString& Min, const QString& Max, const QString& New) {
        if (FGrid)
            FGrid->DoRangeError(Min, Max, New);
    };
    this->OnChangeValue = [this](TObject*) {
        if (!ReportChanges())
            return;
        // The branch is chosen at compile time: the integer input reports through DoChangeValue,
        // the floating-point one through DoChangeFloat.
        if constexpr (std::is_integral_v<T>)
            FGrid->DoChangeValue(this->Value());
        else
            FGrid->DoChangeFloat(this->Value());
    };
}

template <class TBase, class T>
void TGridValueInput<TBase, T>::SetInitValue(T Value)
{
    const bool saved = ChangeEvents;
    ChangeEvents = false;
    this->ApplyValue(Value);
    ChangeEvents = saved;
    FOldValue = Value;
}

template <class TBase, class T>
bool TGridValueInput<TBase, T>::CanLeave()
{
    // A value that fails validation keeps the editor open before the grid is asked. After Escape
    // the check is skipped, so a bad input can be abandoned.
    if (!FEscape && !this->ValidateValue())
        return false;
    const T v = this->Value();
    bool accept = true;
    if (!FEscape && v != FOldValue) {
        if constexpr (std::is_integral_v<T>)
            FGrid->CommitValue(v, accept);
        else
            FGrid->CommitFloat(v, accept);
    }
    if (accept) {
        FOldValue = v;
        FGrid->AfterCommit();
    }
    return accept;
}

template class TGridValueInput<TIntInput, int32_t>;
template class TGridValueInput<TFloatInput, double>;

// ================================================================ check box, button, colour box

TGridCheckBox::TGridCheckBox(QWidget* Parent) : TCustomControlBase(Parent) { setFocusPolicy(Qt::StrongFocus); }

void TGridCheckBox::ApplyChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    update();
}

// ApplyChecked only repaints and ToggleCheck does the reporting, so unlike the other editors this
// fill need not switch ChangeEvents off.
void TGridCheckBox::SetInitCheck(bool Value)
{
    FOldCheck = Value;
    ApplyChecked(Value);
}

void TGridCheckBox::ToggleCheck()
{
    ApplyChecked(!FChecked);
    if (ReportChanges())
        FGrid->DoChangeCheck(FChecked);
}

bool TGridCheckBox::CanLeave()
{
    bool accept = true;
    if (!FEscape && FChecked != FOldCheck)
        FGrid->CommitCheck(FChecked, accept);
    if (accept) {
        FOldCheck = FChecked;
        FGrid->AfterCommit();
    }
    return accept;
}

void TGridCheckBox::paintEvent(QPaintEvent* Event)
{
    (void)Event;
    QPainter p(this);
    TRect r = ClientRect();
    if (!FFlat) {
        p.fillRect(rect(), QColorOf(clBtnFace));
        TRect edge = r;
        DrawEdge(p, edge, BDR_RAISEDINNER, BF_RECT);
    } else {
        p.fillRect(rect(), QColor(Qt::white));
    }
    DrawCheckMark(p, r, FChecked ? 1 : 0, FFlat, true);
}

void TGridCheckBox::mousePressEvent(QMouseEvent* Event)
{
    Event->accept();
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    ToggleCheck();
}

TGridButton::TGridButton(QWidget* Parent) : TImgButton(Parent) { SetTabStop(false); }

// The caption is a local copy and is not written back, so a text the grid puts into it is dropped,
// unlike in TGridEditButton::BtnClick.
void TGridButton::Click()
{
    QString caption = Caption();
    if (FGrid)
        FGrid->BtnClick(caption);
}

TGridColorBox::TGridColorBox(QWidget* Parent) : TKalColorBox(Parent)
{
    SetTabStop(false);
    // Colour, alpha and the changed flag are handed on to the grid's handler; without a grid they
    // stay as they came.
    OnBtnClick = [this](TObject*, TColor& Color, uint8_t& Alpha, bool& Changed) {
        if (FGrid)
            FGrid->ColorButtonClick(Color, Alpha, Changed);
    };
}

void TGridColorBox::SetInitValue(uint32_t Color) { SetGPColor(Color); }

// A double click anywhere in the box acts like its button; the base handler is not called.
void TGridColorBox::mouseDoubleClickEvent(QMouseEvent* Event)
{
    Event->accept();
    BtnClick();
}

// TInputGrid: the current cell, showing and hiding the in-place editor, keyboard, mouse and focus.
#include "ui/controls/grid/InputStuff.h"

#include "ui/controls/buttons/StdImages.h"

#include <QApplication>
#include <QPainter>

#include <cmath>

// ---------------------------------------------------------------- the editor

void TInputGrid::ShowEditor()
{
    if (FDestroying || FRowCount == 0 || !isVisible())
        return;
    const auto refresh = [this] {
        if (!FUpdate)
            InvalidateGrid();
    };
    if (FReadOnly || !IsValidCell(FCurrent.X, FCurrent.Y)) {
        refresh();
        return;
    }
    TGridColumn* column = FGridColumns->Items(FCurrent.X);
    if (OnCellCanEdit) {
        bool canEdit = true;
        OnCellCanEdit(this, FCurrent.X, FCurrent.Y, QueryCurrentItem(), canEdit);
        if (!canEdit) {
            refresh();
            return;
        }
    }
    // With igoNoAutoEdit the editor opens only while FEditorActive is on, which F2 toggles in
    // KeyDown.
    if ((FOptions & igoNoAutoEdit) && !FEditorActive) {
        refresh();
        return;
    }
    // Records which cell the editor belongs to; MouseDown compares against it to let a click
    // inside the edited cell pass without asking the editor whether it can leave.
    FEditCol = FCurrent.X;
    FEditRow = FCurrent.Y;
    FGridEditType = column->GridColType();
    const TGridColumnType kind = FGridEditType;
    // An external edit has no in-place control: the host edits the text inside the handler, and it
    // is stored through CommitText only when the handler reports a change.
    if (kind == gctEditExtern) {
        QString text = CurrentCellText();
        if (OnEditExtern) {
            bool changed = false;
            OnEditExtern(this, FEditCol, FEditRow, QueryCurrentItem(), column, text, changed);
            if (changed) {
                bool accept = true;
                CommitText(text, accept);
            }
        }
        refresh();
        return;
    }
    TGridEditor* editor = EditorOfKind(kind);
    if (!editor) {
        refresh();
        return;
    }
    // Another editor on screen goes first (its value was committed by the cell change).
    if (FEditControl && FEditControl != editor)
        FEditControl->Widget()->hide();
    editor->ChangeEvents = column->ChangeEvents;
    const TLeftRight align = column->CellAlignment() == taRightJustify ? taRightJustify : taLeftJustify;
    const double minV = column->MinValue, maxV = column->MaxValue;
    switch (kind) {
    case gctEditText:
        FGridEditText->SetMaxLength(column->MaxLength);
        FGridEditText->SetInitText(CurrentCellText());
        break;
    case gctEditFloat:
        FGridEditFloat->ApplyAlignment(align);
        FGridEditFloat->SetInitValue(CurrentCellFloat());
        break;
    case gctEditDate:
        FGridEditDate->SetAlignment(align);
        FGridEditDate->SetDateZero(column->DateZero());
        FGridEditDate->SetInitDate(CurrentCellDateTime());
        break;
    case gctEditTime:
        FGridEditTime->SetAlignment(align);
        FGridEditTime->SetNoTime(column->TimeZero());
        FGridEditTime->SetInitTime(CurrentCellDateTime());
        break;
    case gctEditDateTime:
        FGridEditDateTime->SetAlignment(align);
        FGridEditDateTime->SetDateTimeZero(column->DateTimeZero());
        FGridEditDateTime->SetInitDateTime(CurrentCellDateTime());
        break;
    case gctEditValue:
        FGridEditValue->SetAlignment(align);
        FGridEditValue->SetMaxValue(int32_t(std::ceil(maxV)));
        FGridEditValue->SetMinValue(int32_t(std::trunc(minV)));
        FGridEditValue->SetCheckRange(column->CheckRange);
        FGridEditValue->SetInitValue(CurrentCellValue());
        break;
    case gctUpDownValue:
        FGridUpDown->ApplyShowButtons(true);
        FGridUpDown->ApplyMin(int32_t(std::trunc(minV)));
        FGridUpDown->ApplyMax(int32_t(std::ceil(maxV)));
        FGridUpDown->SetIncrement(int32_t(std::nearbyint(column->Increment)));
        FGridUpDown->SetAutoRange(column->CheckRange);
        FGridUpDown->SetInitValue(CurrentCellValue());
        break;
    case gctIntInput:
        FGridIntInput->SetShowButtons(true);
        FGridIntInput->SetMin(int32_t(std::trunc(minV)));
        FGridIntInput->SetMax(int32_t(std::ceil(maxV)));
        FGridIntInput->SetIncrement(int32_t(std::nearbyint(column->Increment)));
        FGridIntInput->SetAutoRange(column->CheckRange);
        FGridIntInput->SetInitValue(CurrentCellValue());
        break;
    case gctFloatInput:
        FGridFloatInput->SetShowButtons(true);
        FGridFloatInput->SetMin(minV);
        FGridFloatInput->SetMax(maxV);
        FGridFloatInput->SetPrecision(column->Precision());
        FGridFloatInput->SetIncrement(column->Increment);
        FGridFloatInput->SetAutoRange(column->CheckRange);
        FGridFloatInput->SetInitValue(CurrentCellFloat());
        break;
    case gctUpDownList:
    case gctDropDownList: {
        TGridListEditor* list = kind == gctUpDownList ? static_cast<TGridListEditor*>(FGridUDList)
                                                      : static_cast<TGridListEditor*>(FGridDDList);
        if (kind == gctUpDownList)
            FGridUDList->ApplyItems(column->Strings());
        else {
            FGridDDList->ApplyItems(column->Strings());
            FGridDDList->ItemHeight = FRowHeight - 6;
        }
        // The column decides what identifies the chosen entry: its index, the object stored with
        // it or its text. DrawCell tells the same three cases apart.
        switch (column->ListValue()) {
        case gclvAsValue: list->SetInitValue(CurrentCellValue()); break;
        case gclvAsData: list->SetInitValue(CurrentCellListData()); break;
        case gclvAsText: list->SetInitValue(CurrentCellText()); break;
        }
        break;
    }
    case gctEditButton: FGridEditBtn->SetInitText(CurrentCellText()); break;
    case gctColorBox: FGridColorBox->SetInitValue(CurrentCellColor()); break;
    default: break;
    }
    editor->Move(CellEditRect(FCurrent.X, FCurrent.Y, kind == gctButton));
    editor->Widget()->setFont(font());
    FEditControl = editor;
    if (kind == gctCheckBox) {
        FGridChkBox->SetFlat(FFlat);
        FGridChkBox->SetInitCheck(CurrentCellCheck());
    } else if (kind == gctButton) {
        FGridButton->SetCaption(column->GetButtonCaption());
        FGridButton->SetImages(column->DefaultImages(), FEnabledImages, FDisabledImages, column->EnabledIndex(),
                               column->DisabledIndex());
    } else if (kind != gctUpDownList && kind != gctDropDownList && kind != gctColorBox) {
        editor->SelectAll();
    }
    refresh();
    // Entering a button cell presses the button at once. This comes last, so that a click handler
    // finds the editor already placed and recorded.
    if (kind == gctButton)
        FGridButton->Click();
}

// Closes the open editor if it agrees. FEditControl is cleared only when Hide succeeds, so false
// means the editor is still the current one: MoveCurrent then stops and DoExit sends the focus
// back. With no editor open the result is true.
bool TInputGrid::HideEditor()
{
    if (!FEditControl)
        return true;
    TGridEditor* editor = FEditControl;
    const bool result = editor->Hide();
    if (result)
        FEditControl = nullptr;
    return result;
}

// Asks whether the open editor's value lets the cursor leave the cell. The colour box is exempt
// and so never holds the user in its cell; without an editor nothing stands in the way either.
bool TInputGrid::EditorCanLeave()
{
    if (!FEditControl || FEditControl == FGridColorBox)
        return true;
    return FEditControl->CanLeave();
}

// Called after scrolling, resizing and column width changes, since the editor is a widget of its
// own and does not move with the painted cells.
void TInputGrid::UpdateEditorPos()
{
    if (FEditControl)
        FEditControl->UpdateLoc(CellEditRect(FCurrent.X, FCurrent.Y, FGridEditType == gctButton));
}

void TInputGrid::FocusEditor()
{
    if (!FEditControl || !FEditControl->Widget()->isVisible())
        return;
    FEditControl->Widget()->setFocus(Qt::OtherFocusReason);
    FEditControl->SelectAll();
}

// True while the focus is on the grid, in its editor or on another descendant, so painting keeps
// the focused look when the editor takes the focus.
bool TInputGrid::IsActiveControl() const
{
    if (FEditControl && FEditControl != FGridColorBox && FEditControl->Focused())
        return true;
    QWidget* f = QApplication::focusWidget();
    return f && (f == this || isAncestorOf(f));
}

// Opens the editor and replays the character to it, so the key that started the edit is not lost.
// If no editor results, as in a read-only grid, the character is dropped.
void TInputGrid::StartEditWithChar(QChar Char)
{
    ShowEditor();
    if (!FEditControl)
        return;
    // An editor may consist of several widgets, so the key goes to the focused one inside it; the
    // editor's own widget is the fallback when the focus is elsewhere.
    QWidget* target = QApplication::focusWidget();
    if (!target || !FEditControl->Widget()->isAncestorOf(target))
        target = FEditControl->Widget();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(Char));
    QCoreApplication::sendEvent(target, &press);
}

void TInputGrid::WMPaste()
{
    // A paste on a cell opens its editor and pastes there, as a typed character does.
    ShowEditor();
    if (!FEditControl || !FEditControl->Widget()->isVisible())
        return;
    QWidget* target = QApplication::focusWidget();
    if (!target || !FEditControl->Widget()->isAncestorOf(target))
        target = FEditControl->Widget();
    // A synthetic Ctrl+V lets the editor use its own paste handling, with no clipboard access
    // needed here.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(target, &press);
}

// Paints one entry of a list for the current cell. The host may paint it and set done; otherwise
// the text is drawn with 2 pixels of margin on both sides and shortened with an ellipsis at the
// end. An index outside the list draws nothing by itself, yet the host is still asked.
void TInputGrid::DrawListItem(QPainter& Canvas, TStrings* Items, int32_t Index, const TRect& Rect)
{
    bool done = false;
    if (OnDrawListItem)
        OnDrawListItem(this, FCurrent.X, FCurrent.Y, Canvas, Items, Index, Rect, done);
    if (done || Index < 0 || Index >= Items->Count())
        return;
    const QRect r = Rect.ToQRect().adjusted(2, 0, -2, 0);
    Canvas.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                    Canvas.fontMetrics().elidedText(Items->Get(Index), Qt::ElideRight, r.width()));
}

// ---------------------------------------------------------------- the current cell

bool TInputGrid::SelectCell(int32_t ACol, int32_t ARow) { return IsValidCell(ACol, ARow); }

// Decides whether a cell may become current. Keyboard moves pass AllowFixed as false and so pass
// over columns of a fixed kind, while a mouse click passes true and can land on them. OnSelectCell
// has the last word, but hears only of cells that passed the earlier tests.
bool TInputGrid::CanTakeCursor(int32_t ACol, int32_t ARow, bool AllowFixed)
{
    if (!IsValidCell(ACol, ARow))
        return false;
    if (!AllowFixed && IsFixedKind(FGridColumns->Items(ACol)->GridColType()))
        return false;
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

// Makes a cell current: stores it, tells the host, closes the old editor, scrolls, repaints and
// opens the new editor. Indices out of range raise an error, while a cell that SelectCell refuses
// is ignored without one. Keyboard and mouse ask EditorCanLeave before they move to another cell,
// because by the time HideEditor runs here FCurrent has already changed.
void TInputGrid::MoveCurrent(int32_t ACol, int32_t ARow, bool Show, bool ToggleCheck)
{
    // A column index equal to the count names no column.
    if (ACol < -1 || ARow < -1 || (ACol >= ColCount() && ACol > 0) || ARow > FRowCount)
        RaiseGridError(QString::fromUtf8(SGridIndexOutOfRange));
    if (!SelectCell(ACol, ARow))
        return;
    const TGridCoord old = FCurrent;
    FCurrent = TGridCoord{ACol, ARow};
    if (OnChangeRow)
        OnChangeRow(this, ARow, QueryCurrentItem());
    if (OnSelectedCell)
        OnSelectedCell(this, ACol, ARow);
    if (!HideEditor())
        return;
    // Scrolling comes before the invalidation below, as InvalidateCell works out its rectangle
    // from the current top-left cell.
    if (Show)
        ClampInView(FCurrent);
    if (FOptions & igoRowSelect) {
        InvalidateRow(old.Y);
        InvalidateRow(ARow);
    } else {
        InvalidateCell(old.X, old.Y);
        InvalidateCell(ACol, ARow);
    }
    // Choosing the cell that is already current, for example by a second click, switches the
    // editor on, unless it is on already, and reports it through OnStateChanged.
    if (!FReadOnly && !(FOptions & igoNoAutoEdit) && old == FCurrent)
        ApplyEditorActive(true);
    ShowEditor();
    // One click on a check-box cell both selects and toggles it, provided that ShowEditor really
    // opened the check box. From unticked, checked becomes true and is offered to DoSetCheck; if
    // the host clears accept, the box is set back to unticked.
    if (ToggleCheck && !FReadOnly && !(FOptions & igoNoAutoEdit) &&
        FGridColumns->Items(ACol)->GridColType() == gctCheckBox && FEditControl == FGridChkBox) {
        const bool checked = !FGridChkBox->Checked();
        FGridChkBox->ApplyChecked(checked);
        bool accept = true;
        DoSetCheck(ACol, ARow, checked, accept);
        // What the host stored is the editor's starting point: leaving does not store it again.
        if (accept)
            FGridChkBox->SetOldCheck(checked);
        else
            FGridChkBox->ApplyChecked(!checked);
        InvalidateCell(ACol, ARow);
    }
}

void TInputGrid::ApplyCol(int32_t Value)
{
    if (Value != FCurrent.X && EditorCanLeave())
        FocusCell(Value, FCurrent.Y, true);
}

void TInputGrid::ApplyRow(int32_t Value)
{
    if (Value != FCurrent.Y && EditorCanLeave()) {
        FocusCell(FCurrent.X, Value, true);
        DoRowEnter(Value);
    }
}

void TInputGrid::ApplyEditorActive(bool Value)
{
    if (Value == FEditorActive)
        return;
    // Must be set before ShowEditor, which tests it when igoNoAutoEdit is on.
    FEditorActive = Value;
    if (Value && !FReadOnly)
        ShowEditor();
    else
        HideEditor();
    if (OnStateChanged)
        OnStateChanged(this);
}

void TInputGrid::ApplyEditorVisible(bool Value)
{
    if (Value == EditorVisible())
        return;
    if (Value)
        ShowEditor();
    else
        HideEditor();
}

void TInputGrid::ApplyReadOnly(bool Value)
{
    if (Value == FReadOnly)
        return;
    // The grid does not become read-only while an editor holds a value it cannot leave; the
    // request is dropped and the grid stays editable.
    if (Value && !EditorCanLeave())
        return;
    FReadOnly = Value;
    if (Value)
        HideEditor();
    else if (hasFocus())
        ShowEditor();
    InvalidateGrid();
}

// ---------------------------------------------------------------- keyboard

bool TInputGrid::focusNextPrevChild(bool Next)
{
    if (FOptions & igoTabs)
        return false;
    return TCustomControlBase::focusNextPrevChild(Next);
}

bool TInputGrid::event(QEvent* Event)
{
    // With igoTabs the grid takes Tab itself instead of passing the focus on.
    if (Event->type() == QEvent::KeyPress && (FOptions & igoTabs)) {
        auto* k = static_cast<QKeyEvent*>(Event);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return TCustomControlBase::event(Event);
}

// Turns typing into editing: Backspace and the characters 32 to 255 open the editor and are
// replayed in it, and Escape closes it. Key is cleared to mark the character as used; other
// characters are left in it.
void TInputGrid::KeyPress(QChar& Key)
{
    TCustomControlBase::KeyPress(Key);
    const char16_t c = Key.unicode();
    if (c == VK_ESCAPE) {
        // FEscape is set first, so that the editor already carries it while HideEditor closes it.
        if (FEditControl)
            FEditControl->FEscape = true;
        HideEditor();
        InvalidateGrid();
        Key = QChar();
    } else if (c == VK_BACK || (c >= 32 && c <= 255)) {
        StartEditWithChar(Key);
        Key = QChar();
    }
}

void TInputGrid::KeyDown(uint16_t& Key, TShiftState Shift)
{
    TCustomControlBase::KeyDown(Key, Shift);
    if (Key == 0)
        return;
    // VK_F1 + 1 is F2, which toggles the editor when automatic editing is off; closing is possible
    // only if the editor can be left.
    if ((FOptions & igoNoAutoEdit) && !FReadOnly && Key == VK_F1 + 1) {
        if (!FEditorActive)
            ApplyEditorActive(true);
        else if (EditorCanLeave())
            ApplyEditorActive(false);
        Key = 0;
        return;
    }
    // While the editor holds a value it cannot leave, every other key that arrives here is
    // swallowed.
    if (!EditorCanLeave()) {
        Key = 0;
        return;
    }
    TIGDrawInfo di;
    CalcDrawInfo(di);
    // Cursor and scroll keys only change these two copies in the switch; row exit, scrolling and
    // clamping are applied to them afterwards, in one place.
    TGridCoord cell = FCurrent;
    TGridCoord topLeft = FTopLeft;
    const int32_t pageWidth = std::max(1, di.Horz.LastFullVisibleCell - FTopLeft.X);
    // The last full row becomes the top row of the next page: with first row 2 and last full row 8
    // the page is 6, and 2 + 6 is 8. The minimum of 1 keeps paging moving even in a tiny grid.
    const int32_t pageHeight = std::max(1, di.Vert.LastFullVisibleCell - FTopLeft.Y);
    const bool ctrl = Shift & ssCtrl;
    const int32_t lastCol = ColCount() - 1;
    // The first column from Start in direction Step that can take the cursor; Stop when the walk comes
    // back to the current column.
    const auto takeable = [&](int32_t Start, int32_t Step, int32_t Row) {
        for (int32_t x = Start; x >= 0 && x <= lastCol; x += Step) {
            if (CanTakeCursor(x, Row, false))
                return x;
            if (x == FCurrent.X)
                break;
        }
        return -1;
    };
    bool handled = true;
    switch (Key) {
    case VK_TAB:
        if (Shift & ssAlt) {
            handled = false;
            break;
        }
        if (Shift & ssShift) {
            if (const int32_t x = takeable(cell.X - 1, -1, cell.Y); x >= 0)
                cell.X = x;
        } else if (const int32_t x = takeable(cell.X + 1, 1, cell.Y); x >= 0) {
            cell.X = x;
        } else if (FOptions & igoAppendOnTab) {
            // Past the last usable column, Tab goes on in the next row. From row 4 of 5, cell.Y
            // becomes 5, which the code after the switch turns into an appended row, a wrap to row
            // 0 or a clamp back to row 4.
            ++cell.Y;
            cell.X = 0;
            if (cell.Y < FRowCount)
                if (const int32_t first = takeable(0, 1, cell.Y); first >= 0)
                    cell.X = first;
        }
        break;
    case VK_PRIOR:
        // With Ctrl only the cursor moves, to the top visible row; without it the cursor and the
        // view move by the same page.
        if (ctrl)
            cell.Y = FTopLeft.Y;
        else {
            cell.Y -= pageHeight;
            topLeft.Y -= pageHeight;
        }
        break;
    case VK_NEXT:
        if (ctrl)
            cell.Y = di.Vert.LastFullVisibleCell;
        else {
            cell.Y += pageHeight;
            topLeft.Y += pageHeight;
        }
        break;
    case VK_END:
        if (ctrl)
            cell.Y = FRowCount - 1;
        if (const int32_t x =
                [&] {
                    for (int32_t c = lastCol; c >= 0; --c)
                        if (CanTakeCursor(c, cell.Y, false))
                            return c;
                    return -1;
                }();
            x >= 0)
            cell.X = x;
        break;
    case VK_HOME:
        if (ctrl)
            cell.Y = 0;
        if (const int32_t x =
                [&] {
                    for (int32_t c = 0; c <= lastCol; ++c)
                        if (CanTakeCursor(c, cell.Y, false))
                            return c;
                    return -1;
                }();
            x >= 0)
            cell.X = x;
        break;
    case VK_LEFT:
        if (ctrl) {
            int32_t x = cell.X - pageWidth;
            while (x >= 0 && !CanTakeCursor(x, cell.Y, false))
                --x;
            if (x >= 0)
                cell.X = x;
        } else if (const int32_t x = takeable(cell.X - 1, -1, cell.Y); x >= 0) {
            cell.X = x;
        }
        break;
    case VK_RIGHT:
        if (ctrl) {
            int32_t x = cell.X + pageWidth;
            while (x <= lastCol && !CanTakeCursor(x, cell.Y, false))
                ++x;
            if (x <= lastCol)
                cell.X = x;
        } else if (const int32_t x = takeable(cell.X + 1, 1, cell.Y); x >= 0) {
            cell.X = x;
        }
        break;
    case VK_UP:
        if (ctrl)
            topLeft.Y -= 1;
        else
            cell.Y -= 1;
        break;
    case VK_DOWN:
        if (ctrl)
            topLeft.Y += 1;
        else if (cell.Y >= FRowCount - 1 && (FOptions & igoAutoAppend)) {
            InsertRow(-1, nullptr);
            Key = 0;
            return;
        } else
            cell.Y += 1;
        break;
    case VK_INSERT:
        if (ctrl) {
            InsertRow(FCurrent.Y, nullptr);
            Key = 0;
            return;
        }
        handled = false;
        break;
    case VK_DELETE:
        if (ctrl)
            DeleteRow(FCurrent.Y);
        else
            handled = false;
        break;
    default: handled = false;
    }
    if (!handled)
        return;
    Key = 0;
    // The row may refuse to be left; this is asked before the view scrolls, so a refused key
    // leaves the view as it was.
    if (cell.Y != FCurrent.Y && !DoRowExit(FCurrent.Y))
        return;
    const TGridCoord maxTopLeft = CalcMaxTopLeft(TGridCoord{ColCount() - 1, FRowCount - 1}, di);
    // std::clamp needs a lower bound that is not above the upper one, and CalcMaxTopLeft gives -1
    // for an empty axis; hence the inner max.
    topLeft.X = std::clamp(topLeft.X, 0, std::max(0, maxTopLeft.X));
    topLeft.Y = std::clamp(topLeft.Y, 0, std::max(0, maxTopLeft.Y));
    if (!(topLeft == FTopLeft))
        MoveTopLeft(topLeft.X, topLeft.Y);
    if (!Wrap && AutoAppend && cell.Y >= FRowCount) {
        InsertRow(-1, nullptr);
        return;
    }
    // With Wrap, a move past the last row gives FRowCount or more and becomes row 0, and Up on row
    // 0 gives -1 and becomes the last row.
    if (Wrap) {
        if (cell.X > lastCol)
            cell.X = 0;
        else if (cell.X < 0)
            cell.X = lastCol;
        if (cell.Y >= FRowCount)
            cell.Y = 0;
        else if (cell.Y < 0)
            cell.Y = FRowCount - 1;
    }
    cell.X = std::clamp(cell.X, 0, std::max(0, lastCol));
    cell.Y = std::clamp(cell.Y, 0, std::max(0, FRowCount - 1));
    if (cell == FCurrent || FRowCount == 0)
        return;
    const bool rowChanged = cell.Y != FCurrent.Y;
    if (rowChanged)
        DoRowEnter(cell.Y);
    FocusCell(cell.X, cell.Y, !(Shift & ssShift));
}

// ---------------------------------------------------------------- editor keys

void TInputGrid::InstallEditorFilter(QWidget* Editor)
{
    Editor->installEventFilter(this);
    // Keys go to whichever widget inside the editor has the focus, so its children need the filter
    // too. Only children that exist at this moment get it.
    for (QWidget* child : Editor->findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Finds the editor that a widget belongs to by climbing from the widget through its parents up to
// the grid; nullptr if none of the editors is on that path.
TGridEditor* TInputGrid::EditorOf(QObject* Watched) const
{
    for (TGridEditor* e : FEditors)
        for (QObject* o = Watched; o && o != this; o = o->parent())
            if (o == e->Widget())
                return e;
    return nullptr;
}

bool TInputGrid::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress)
        return TCustomControlBase::eventFilter(Watched, Event);
    TGridEditor* editor = EditorOf(Watched);
    if (!editor)
        return false;
    bool consumed = false;
    Guarded([&] { consumed = EditorKey(editor, static_cast<QKeyEvent*>(Event)); });
    return consumed;
}

// Decides who gets a key pressed in an editor: the grid, the host's OnKeyDown, one of the special
// cases below or, on a result of false, the editor itself. True means the key is used up.
bool TInputGrid::EditorKey(TGridEditor* Editor, QKeyEvent* Event)
{
    // Backtab is folded into Tab plus ssShift, the form in which KeyDown expects it.
    uint16_t key = VirtualKeyFromQtKey(Event->key() == Qt::Key_Backtab ? Qt::Key_Tab : Event->key());
    TShiftState shift = ShiftStateFromQt(Event->modifiers(), QApplication::mouseButtons());
    if (Event->key() == Qt::Key_Backtab)
        shift |= ssShift;
    SetInputShiftState(shift);
    const QString text = Event->text();
    const bool escape = Event->key() == Qt::Key_Escape;
    // Escape sets the flag and any other key that yields text clears it; keys without text leave
    // it as it was.
    if (!text.isEmpty() || escape)
        Editor->FEscape = escape;
    if (Editor->KeyKind() == TGridKeyKind::ColorBox)
        return false;
    bool atStart = false, atEnd = false;
    if (QLineEdit* e = Editor->LineEdit()) {
        // Works out whether the caret stands at an edge, which GridEditorPassesKey is given to
        // decide with. In "abc" a caret at 3 gives atEnd; the whole text selected gives s 0 and
        // end 3, so atEnd but not atStart; with only "bc" selected neither holds.
        const int s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        const int end = e->hasSelectedText() ? s + int(e->selectedText().size()) : e->cursorPosition();
        atStart = s == 0 && end == 0;
        atEnd = end == int(e->text().size()) && (s == 0 || s == end);
    }
    if (key != 0 && GridEditorPassesKey(Editor->KeyKind(), key, shift, atStart, atEnd)) {
        KeyDown(key, shift);
        return true;
    }
    if (key != 0 && OnKeyDown) {
        OnKeyDown(this, key, shift);
        if (key == 0)
            return true;
    }
    if (escape) {
        Editor->CancelEdit();
        HideEditor();
        InvalidateGrid();
        return true;
    }
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        if (Editor == FGridEditBtn && (shift & ssCtrl) && !(shift & (ssAlt | ssShift))) {
            FGridEditBtn->BtnClick();
            return true;
        }
        if (QLineEdit* e = Editor->LineEdit(); e && Editor->KeyKind() == TGridKeyKind::Edit) {
            if (e->selectionStart() == 0 && e->selectedText().size() == e->text().size() && !e->text().isEmpty())
                Editor->Deselect();
            else
                e->selectAll();
            if (Editor == FGridEditFloat)
                DoChangeFloat(FGridEditFloat->QueryValue());
            return true;
        }
    }
    if (Event->key() == Qt::Key_Space && Editor == FGridChkBox) {
        FGridChkBox->ToggleCheck();
        return true;
    }
    // A Tab that was not passed to the grid is swallowed, as Qt would otherwise use it to move the
    // focus out of the editor.
    if (key == VK_TAB)
        return true;
    return false;
}

// ---------------------------------------------------------------- mouse and focus

void TInputGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (CanFocus() && !hasFocus() && !(FEditControl && FEditControl->Focused()))
        setFocus(Qt::MouseFocusReason);
    TIGDrawInfo di;
    CalcDrawInfo(di);
    TGridCoord cell = CalcCoordFromPoint(X, Y, di, AutoAppend);
    const bool canMove = !FEditControl || (cell.X == FEditCol && cell.Y == FEditRow) || EditorCanLeave();
    if (canMove && Button == mbLeft) {
        if (Shift & ssDouble) {
            if (cell.Y < 0 && (FOptions & igoColSizing)) {
                if (cell.X >= 0)
                    AutoSizeColumn(cell.X);
            } else if (!AutoAppend || cell.Y < FRowCount || cell.X == -1) {
                DblClick();
            } else {
                InsertRow(-1, nullptr);
            }
        } else {
            TInputGridState state;
            int32_t index = -1, pos = 0, ofs = 0;
            CalcSizingState(X, Y, state, index, pos, ofs);
            if (state == igsColSizing) {
                FGridState = igsColSizing;
                FSizingIndex = index;
                FSizingPos = pos;
                // The distance from pointer to column edge is kept so that the line does not jump:
                // grabbed at 98 with the edge at 100, the offset is 2 and a move to 120 puts the
                // line at 122.
                FSizingOfs = ofs;
                update();
                return;
            }
            // AutoAppend makes the hit test report FRowCount below the last row; a single click
            // has no cell there, so it becomes -1.
            if (cell.Y >= FRowCount)
                cell.Y = -1;
            const bool rowHeader = (FOptions & igoRowHeader) && cell.X == -1 && cell.Y >= 0 && cell.Y < FRowCount;
            if (CanTakeCursor(cell.X, cell.Y, true) || rowHeader) {
                const bool exit = cell.Y == FCurrent.Y || DoRowExit(FCurrent.Y);
                if (exit) {
                    if (cell.Y != FCurrent.Y)
                        DoRowEnter(cell.Y);
                    if (rowHeader) {
                        // A click on the row header makes column 0 of that row current, and an
                        // editor that MoveCurrent opens is closed again at once.
                        MoveCurrent(0, cell.Y, true, false);
                        HideEditor();
                    } else {
                        MoveCurrent(cell.X, cell.Y, true, true);
                    }
                } else {
                    MoveCurrent(FCurrent.X, FCurrent.Y, true, true);
                }
            }
            Click();
        }
    }
    try {
        TCustomControlBase::MouseDown(Button, Shift, X, Y);
    } catch (...) {
        // The host's mouse handler must not undo the cell change that already happened.
    }
}

void TInputGrid::mouseDoubleClickEvent(QMouseEvent* Event)
{
    const QPoint p = Event->position().toPoint();
    Guarded([&] {
        MouseDown(ButtonOf(Event), ShiftStateFromQt(Event->modifiers(), Event->buttons()) | ssDouble, p.x(), p.y());
    });
}

void TInputGrid::DoEnter()
{
    TCustomControlBase::DoEnter();
    DoRowEnter(FCurrent.Y);
    ShowEditor();
    InvalidateGrid();
}

void TInputGrid::DoExit()
{
    // The focus moving into the grid's own editor is no exit.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f))
        return;
    if (DoRowExit(FCurrent.Y) && HideEditor()) {
        TCustomControlBase::DoExit();
        InvalidateGrid();
        return;
    }
    QWidget* back = FEditControl ? FEditControl->Widget() : this;
    // Posted, not called directly, because the focus change that led here is still under way.
    PostToControl(back, [back] { back->setFocus(Qt::OtherFocusReason); });
}

void TInputGrid::focusOutEvent(QFocusEvent* Event)
{
    // The grid's own editor taking the focus keeps the grid entered.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) {
        QWidget::focusOutEvent(Event);
        return;
    }
    TCustomControlBase::focusOutEvent(Event);
}

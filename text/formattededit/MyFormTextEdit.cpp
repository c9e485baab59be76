// The formatted-text editor control.
#include "text/formattededit/MyFormTextEdit.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/vcl/SwitchedOff.h"
#include "ui/controls/buttons/StdImages.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int32_t Frame = 2; // the sunken edge around the view

float Dpi() { return float(TMyGraphics::ScreenPixelsPerInch()); }

// Converts tenths of a millimetre, 254 to the inch, to bitmap pixels at one and a half times
// screen size. At 96 dpi a length of 254 gives 144 pixels. Rounding up keeps a partly covered last
// pixel inside the bitmap. The factor has to match the scale PrepareBitmap draws with.
int32_t ModelToBitmap(float V) { return int32_t(std::ceil(V / 254.0f * Dpi() * 1.5f)); }

QIcon StdIcon(int32_t Index)
{
    return DMStdImages()->StdImages22->Icon(Index);
}

} // namespace

// Wires up the parts the control works with: FCaretPos edits the text and reports back through the
// callbacks set here, the two bars hold the scroll offsets, and painting turns text and offsets
// into the view. The callbacks test the control's own handlers when they fire, so an owner can set
// or clear those at any time.
TMyFormTextEdit::TMyFormTextEdit(QWidget* AOwner)
    : TCustomControlBase(AOwner), FFormText(std::make_unique<TMyFormText>()),
      FCaretPos(std::make_unique<TMyFormCaretPos>(FFormText.get()))
{
    DimWhenSwitchedOff(this);
    FCaretPos->OnChange = [this](TObject*) { DoChange(); };
    FCaretPos->OnSelChange = [this](TObject*) {
        // A selection change leaves the layout alone, so only the drawing is renewed.
        RepaintRange();
        if (OnSelChange)
            OnSelChange(this);
    };
    FCaretPos->OnVarSelected = [this](TObject*, TMyFormTextVariable* Part) {
        if (OnVarSelected)
            OnVarSelected(this, Part);
    };
    FCaretPos->OnFuncSelected = [this](TObject*, TMyFormTextFunction* Part) {
        if (OnFuncSelected)
            OnFuncSelected(this, Part);
    };
    FFormText->OnFuncTextOK = [this](TObject*, const QString& FuncText, bool& IsFuncText) {
        if (OnFuncTextOK)
            OnFuncTextOK(this, FuncText, IsFuncText);
    };
    FHorzScrollBar = std::make_unique<TMFTEScrollBar>(this, SB_HORZ);
    FVertScrollBar = std::make_unique<TMFTEScrollBar>(this, SB_VERT);
    FHorzScrollBar->SetTracking(true);
    FVertScrollBar->SetTracking(true);

    // The menu is a child of the control, which deletes it.
    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName(QStringLiteral("FormTextEditPopup"));
    const auto item = [this](const QString& Caption, const QString& Shortcut, int32_t Image, auto&& Action) {
        QAction* a = FPopupMenu->addAction(StdIcon(Image), Caption, this, Action);
        a->setShortcut(QKeySequence(Shortcut));
        a->setShortcutContext(Qt::WidgetShortcut); // shown only: the keys are the control's own
        return a;
    };
    FMIUndo = item(QStringLiteral("Rückgängig"), QStringLiteral("Ctrl+Z"), 38, [this] { Undo(); });
    FPopupMenu->addSeparator();
    FMICut = item(QStringLiteral("Ausschneiden"), QStringLiteral("Ctrl+X"), 39,
                  [this] { FCaretPos->SelRange()->CutToClipboard(); });
    FMICopy = item(QStringLiteral("Kopieren"), QStringLiteral("Ctrl+C"), 40,
                   [this] { FCaretPos->SelRange()->CopyToClipboard(); });
    FMIPaste = item(QStringLiteral("Einfügen"), QStringLiteral("Ctrl+V"), 41,
                    [this] { FCaretPos->SelRange()->PasteFromClipboard(); });
    FMIDelete = item(QStringLiteral("Löschen"), QStringLiteral("Del"), 13, [this] { DeleteKey(); });
    FPopupMenu->addSeparator();
    FMISelectAll = item(QStringLiteral("Alles auswählen"), QStringLiteral("Ctrl+A"), 86, [this] { SelectAllKey(); });

    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt would not deliver composed text to inputMethodEvent.
    setAttribute(Qt::WA_InputMethodEnabled);
    // paintEvent fills the whole rectangle itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::IBeamCursor);
    resize(200, 300);
}

TMyFormTextEdit::~TMyFormTextEdit()
{
    // The caret goes before the text it stands in.
    FCaretPos.reset();
    FFormText.reset();
}

// ---------------------------------------------------------------- sizes

void TMyFormTextEdit::SetEditSize(float Width, float Height)
{
    FEditWidth = Width;
    FEditHeight = Height;
    CalcBitmapSize();
    // The old buffer has the old size; PrepareBitmap makes a new one when it finds none.
    FBmpBuffer.reset();
    Refresh();
}

void TMyFormTextEdit::SetEditWidth(float Value)
{
    if (Value != FEditWidth)
        SetEditSize(Value, FEditHeight);
}

void TMyFormTextEdit::SetEditHeight(float Value)
{
    if (Value != FEditHeight)
        SetEditSize(FEditWidth, Value);
}

// Works out the bitmap size from the edit size and passes it on to the scroll bars. An edit size
// of 0 is first filled in from the client area and then kept, so later calls no longer take it
// from there. A client width of 196 pixels at 96 dpi becomes 519 tenths of a millimetre, which
// gives a bitmap of 295 + 20 pixels.
void TMyFormTextEdit::CalcBitmapSize()
{
    const QRect client = ClientArea();
    if (FEditWidth == 0)
        FEditWidth = std::round(float(client.width()) * 254.0f / Dpi());
    if (FEditHeight == 0)
        FEditHeight = std::round(float(client.height()) * 254.0f / Dpi());
    FBmpHeight = ModelToBitmap(FEditHeight);
    FBmpWidth = ModelToBitmap(FEditWidth) + 20;
    SetScrollRanges();
}

void TMyFormTextEdit::SetScrollRanges()
{
    // Set while resizeEvent runs the base handler, which sets the ranges itself afterwards.
    if (FAutoRangeCount > 0)
        return;
    FHorzScrollBar->SetRangeAuto(std::max(FBmpWidth, 0));
    FVertScrollBar->SetRangeAuto(std::max(FBmpHeight, 0));
    // The first SetRangeAuto above updates the bars while the vertical range is still the old one;
    // this call settles them with both ranges in place.
    UpdateScrollBars();
}

// The view inside the frame, without the bars that show at the moment. It depends on the
// visibility that UpdateScrollBars decides, which is why ControlSize corrects it for the other
// bar. A control 300 pixels wide with a bar of 17 leaves 300 - 4 - 17 = 279.
QRect TMyFormTextEdit::ClientArea() const
{
    return QRect(Frame, Frame, std::max(width() - 2 * Frame - FVertScrollBar->Thickness(), 0),
                 std::max(height() - 2 * Frame - FHorzScrollBar->Thickness(), 0));
}

// The reverse of the shift in CaretRect: at a scroll offset of 50, X = 10 in the control is 10 - 2
// + 50 = 58 in the bitmap.
QPoint TMyFormTextEdit::BitmapPoint(int32_t X, int32_t Y) const
{
    return QPoint(X - Frame + FHorzScrollBar->ScrollPos(), Y - Frame + FVertScrollBar->ScrollPos());
}

void TMyFormTextEdit::resizeEvent(QResizeEvent* Event)
{
    ++FAutoRangeCount;
    QWidget::resizeEvent(Event);
    --FAutoRangeCount;
    // The bars are settled for the new size first, so that CalcBitmapSize reads a client area that
    // already takes them into account.
    SetScrollRanges();
    CalcBitmapSize();
    FBmpBuffer.reset();
    Invalidate();
}

// ---------------------------------------------------------------- scroll bars

void TMyFormTextEdit::UpdateScrollBars()
{
    // The bars call back into this method through Changed; a nested call returns here and leaves
    // the work to the outer one.
    if (FUpdatingScrollBars)
        return;
    FUpdatingScrollBars = true;
    const auto done = qScopeGuard([this] { FUpdatingScrollBars = false; });
    // The bar known to be needed is assumed while the other one is measured, then gets its own
    // update with the client area that results. With 296 by 296 pixels inside the frame, bars of
    // 17 and a bitmap of 290 by 400, the vertical bar is needed; the width left is 279, so the
    // horizontal bar shows too, and the vertical limit becomes 400 - 279 = 121.
    if (FVertScrollBar->NeedsScrollBarVisible()) {
        FHorzScrollBar->Update(false, true);
        FVertScrollBar->Update(true, false);
    } else if (FHorzScrollBar->NeedsScrollBarVisible()) {
        FVertScrollBar->Update(false, true);
        FHorzScrollBar->Update(true, false);
    } else {
        FVertScrollBar->Update(false, false);
        FHorzScrollBar->Update(true, false);
    }
    ScrollBarsChanged();
}

void TMyFormTextEdit::ScrollBarsChanged()
{
    // The bars sit inside the frame, at the right and the bottom of the view.
    const QRect c = ClientArea();
    QScrollBar* h = FHorzScrollBar->Widget();
    QScrollBar* v = FVertScrollBar->Widget();
    // QRect::right and bottom name the last pixel inside, hence the + 1. A hidden bar gets a
    // thickness of 0.
    v->setGeometry(c.right() + 1, Frame, FVertScrollBar->Thickness(), c.height());
    h->setGeometry(Frame, c.bottom() + 1, c.width(), FHorzScrollBar->Thickness());
    update();
}

// Moves the view when the caret is close to its edge or outside it, and tells whether the offsets
// really changed; PrepareBitmap relies on that to decide on a second drawing.
bool TMyFormTextEdit::ScrollToCaret()
{
    const QRect caret = CaretRect();
    if (caret.isNull())
        return false;
    const QRect client = ClientArea();
    const int32_t hPos = FHorzScrollBar->Position();
    const int32_t vPos = FVertScrollBar->Position();
    // The caret point in bitmap pixels and the visible rectangle.
    const int32_t cx = caret.left() - Frame + hPos;
    const int32_t cy = caret.top() - Frame + vPos;
    const QRect visible(hPos, vPos, client.width(), client.height());
    int32_t h = hPos;
    // Within 20 pixels of a side the view moves until the caret stands 100 pixels inside. In a
    // view of 279 at offset 0, a caret at 270 gives 270 + 100 - 279 = 91 and then stands at 179.
    if (cx < visible.left() + 20)
        h = std::max(0, cx - 100);
    else if (cx > visible.right() - 20)
        h = cx + 100 - visible.width();
    int32_t v = vPos;
    // Up and down, the margin is 40 pixels and the caret's top goes to the middle of the view: in
    // a height of 300, a caret at 290 gives the offset 140.
    if (cy < visible.top() + 40)
        v = std::max(0, cy - visible.height() / 2);
    else if (cy + caret.height() > visible.bottom() - 40)
        v = cy + visible.height() / 2 - visible.height();
    if (h == hPos && v == vPos)
        return false;
    FHorzScrollBar->SetPosition(h);
    FVertScrollBar->SetPosition(v);
    UpdateScrollBars();
    // SetPosition clamps to the limit, so the positions are read again: at the end of the text the
    // wish to move may come to nothing.
    return FHorzScrollBar->Position() != hPos || FVertScrollBar->Position() != vPos;
}

void TMyFormTextEdit::wheelEvent(QWheelEvent* Event)
{
    // A wheel notch counts 120. Smaller movements divide to 0 and go to the base class.
    const int32_t steps = Event->angleDelta().y() / 120;
    if (steps == 0) {
        TCustomControlBase::wheelEvent(Event);
        return;
    }
    // Three lines to the notch: a delta of 240 makes six line moves, 48 pixels at the default
    // increment of 8.
    for (int32_t i = 0; i < std::abs(steps) * 3; ++i)
        FVertScrollBar->ScrollMessage(steps > 0 ? scLineUp : scLineDown, 0);
    Event->accept();
}

// ---------------------------------------------------------------- text and operations

void TMyFormTextEdit::SetFormText(TMyFormText* Value)
{
    FFormText->SetOrgFormText(Value);
    // An empty text still has the paragraph the caret types into.
    if (FFormText->ParaCount() == 0)
        FFormText->AddPara(std::make_unique<TMyFormTextParagraph>(FFormText.get(), true));
    FFormText->FormatText(FEditWidth, FEditHeight);
    // The caret and the start of the selection both go to the new text's beginning, so neither
    // keeps its place from the text before.
    FCaretPos->MoveTextStart();
    FCaretPos->SelRange()->SetStartPos(FCaretPos.get());
    if (OnSelChange)
        OnSelChange(this);
    Invalidate();
}

// The strongest of three requests: FInvalide has the text laid out and drawn again, FRepaint alone
// only has it drawn, and a bare update() shows the existing bitmap at the current offsets unless
// the view has left the drawn rows.
void TMyFormTextEdit::Invalidate()
{
    FInvalide = true;
    update();
}

void TMyFormTextEdit::Refresh() { Invalidate(); }

void TMyFormTextEdit::RepaintRange()
{
    FRepaint = true;
    update();
}

void TMyFormTextEdit::Update() { Refresh(); }

void TMyFormTextEdit::DoChange()
{
    // The caret has laid the text out already; the bitmap is drawn anew.
    FRepaint = true;
    update();
    Change();
}

void TMyFormTextEdit::InsertChar(QChar Ch, const QString& FontName)
{
    // The insert methods share this order: the caret object changes the text, CaretRefresh brings
    // the caret into view without updating the selection, and Refresh asks for a new layout.
    FCaretPos->InsertChar(Ch, FontName);
    CaretRefresh(false, false);
    Refresh();
}

void TMyFormTextEdit::InsertText(const QString& Text)
{
    if (!Text.isEmpty())
        FCaretPos->InsertText(Text);
    CaretRefresh(false, false);
    Refresh();
}

void TMyFormTextEdit::InsertVariable(const QString& VarName)
{
    FCaretPos->InsertVariable(VarName);
    CaretRefresh(false, false);
    Refresh();
}

void TMyFormTextEdit::InsertFunction(const QString& FuncText)
{
    FCaretPos->InsertFunction(FuncText);
    CaretRefresh(false, false);
    Refresh();
}

void TMyFormTextEdit::ChangeVarName(TMyFormTextVariable* VarPart, const QString& VarName)
{
    FCaretPos->ChangeVarName(VarPart, VarName);
    Update();
}

void TMyFormTextEdit::ChangeFunction(TMyFormTextFunction* FuncPart, const QString& FuncText)
{
    FCaretPos->ChangeFunction(FuncPart, FuncText);
    Update();
}

void TMyFormTextEdit::SetSelText(const QString& Value)
{
    FCaretPos->InsertText(Value);
    Update();
}

void TMyFormTextEdit::SetNoSource(bool Value)
{
    if (Value == FNoSource)
        return;
    FNoSource = Value;
    // While disabled, the control gets no key or mouse input from Qt, so the text cannot be edited
    // without a source.
    setEnabled(!Value);
    // Switched off for want of a source, the editor shows why in its place: that is to be read, not greyed.
    if (Value)
        ShowSwitchedOff(this, false);
    update();
}

void TMyFormTextEdit::SetNoSourceText(const QString& Value)
{
    if (Value == FNoSourceText)
        return;
    FNoSourceText = Value;
    update();
}

void TMyFormTextEdit::Undo()
{
    // Nothing is refreshed when there was no step to take back.
    if (FCaretPos->CallUndo()) {
        CaretRefresh(false, false);
        Refresh();
    }
}

void TMyFormTextEdit::Redo()
{
    if (FCaretPos->CallRedo()) {
        CaretRefresh(false, false);
        Refresh();
    }
}

void TMyFormTextEdit::DeleteKey()
{
    FCaretPos->DeleteChar();
    CaretRefresh(false, false);
    Refresh();
}

void TMyFormTextEdit::SelectAllKey()
{
    FCaretPos->SelectAll();
    // Called directly, because CaretRefresh with UpdatePos set would also run UpdateSelection on
    // the selection just made.
    FCaretPos->Refresh(true);
    RepaintRange();
    ScrollToCaret();
}

// ---------------------------------------------------------------- caret

void TMyFormTextEdit::CaretRefresh(bool UpdatePos, bool ShiftPressed, bool NoScroll)
{
    if (!FCaretPos)
        return;
    FCaretPos->Refresh(UpdatePos);
    if (UpdatePos)
        FCaretPos->UpdateSelection(ShiftPressed);
    update();
    if (!NoScroll)
        ScrollToCaret();
}

// The caret in control coordinates, null without a paragraph. It may lie outside the view, so
// paintEvent clips it.
QRect TMyFormTextEdit::CaretRect() const
{
    if (!FCaretPos->Paragraph())
        return QRect();
    const TGPPointF& p = FCaretPos->CurrentPos();
    const int32_t h = std::max(FCaretPos->CaretHeight(), 1);
    // Insert mode gives a line one pixel wide, overwrite mode a block as wide as CaretWidth: with
    // a height of 20 and a width of 9, 1 by 20 or 9 by 20. A width of 0 also gives the line, so
    // the caret does not vanish.
    const int32_t w = (FCaretPos->InsertMode() || FCaretPos->CaretWidth() == 0) && h > 1
        ? 1
        : std::max(FCaretPos->CaretWidth(), 1);
    return QRect(TenthMMToCaretPixels(p.X) + Frame - FHorzScrollBar->ScrollPos(),
                 TenthMMToCaretPixels(p.Y) + Frame - FVertScrollBar->ScrollPos(), w, h);
}

void TMyFormTextEdit::WidgetFocusIn(QFocusEvent* Event, bool Restoring)
{
    TCustomControlBase::WidgetFocusIn(Event, Restoring);
    // The caret is painted only with the focus, so gaining it needs a repaint.
    CaretRefresh(false, false);
}

// ---------------------------------------------------------------- keys

void TMyFormTextEdit::keyPressEvent(QKeyEvent* Event)
{
    // Ctrl+"-" types the optional hyphenation mark; the key has no virtual code of its own here.
    if (Event->key() == Qt::Key_Minus && (Event->modifiers() & Qt::ControlModifier) && FCaretPos->Paragraph()) {
        FCaretPos->ProcessChar(QChar(MftSoftHyphen), true);
        CaretRefresh(false, false);
        Event->accept();
        return;
    }
    // A backspace that comes without its character is typed all the same.
    if (Event->key() == Qt::Key_Backspace && Event->text().isEmpty() && FCaretPos->Paragraph() &&
        !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        FCaretPos->ProcessChar(QChar(8), true);
        CaretRefresh(false, false);
        Event->accept();
        return;
    }
    TCustomControlBase::keyPressEvent(Event);
}

// Handles the keys that move, delete or command; characters are typed in KeyPress. Setting Key to
// 0 marks a key as used before it is passed to the base class.
void TMyFormTextEdit::KeyDown(uint16_t& Key, TShiftState Shift)
{
    if (FCaretPos->Paragraph()) {
        const bool shift = Shift.testFlag(ssShift);
        const bool ctrl = Shift.testFlag(ssCtrl);
        switch (Key) {
        // Key stays set here, but the return character is below 32, so KeyPress does not type it a
        // second time.
        case VK_RETURN:
            if (shift)
                FCaretPos->ProcessChar(QChar(u'\r'), true);
            else
                FCaretPos->InsertParagraph();
            CaretRefresh(false, false);
            break;
        case VK_END:
            ctrl ? FCaretPos->MoveTextEnd() : FCaretPos->MoveLineEnd();
            CaretRefresh(true, shift);
            Key = 0;
            break;
        case VK_HOME:
            ctrl ? FCaretPos->MoveTextStart() : FCaretPos->MoveLineStart();
            CaretRefresh(true, shift);
            Key = 0;
            break;
        case VK_LEFT:
            ctrl ? FCaretPos->MoveWordLeft() : FCaretPos->MoveLeft();
            CaretRefresh(true, shift);
            Key = 0;
            break;
        case VK_RIGHT:
            ctrl ? FCaretPos->MoveWordRight() : FCaretPos->MoveRight();
            CaretRefresh(true, shift);
            Key = 0;
            break;
        case VK_UP:
        case VK_DOWN:
            Key == VK_UP ? FCaretPos->MoveUp() : FCaretPos->MoveDown();
            // CaretRefresh updates the selection only with UpdatePos, which is false here, so it
            // is done beforehand.
            FCaretPos->UpdateSelection(shift);
            CaretRefresh(false, false);
            Key = 0;
            break;
        case VK_INSERT:
            if (ctrl) {
                FCaretPos->SelRange()->CopyToClipboard();
            } else if (shift) {
                FCaretPos->SelRange()->PasteFromClipboard();
                CaretRefresh(false, false);
            } else {
                // The mode decides the caret's width in CaretRect, hence the refresh although the
                // caret does not move.
                FCaretPos->SetInsertMode(!FCaretPos->InsertMode());
                FCaretPos->Refresh(true);
                CaretRefresh(true, false);
            }
            Key = 0;
            break;
        case VK_DELETE:
            if (shift)
                FCaretPos->SelRange()->CutToClipboard();
            else
                FCaretPos->DeleteChar();
            CaretRefresh(false, false);
            Key = 0;
            break;
        case VK_BACK:
            // Typed as a character below; the key itself is left to it.
            break;
        default:
            // Letter keys arrive as their upper-case codes whether or not Shift is held, so
            // Ctrl+Shift+Z also lands in the 'Z' case.
            if (ctrl) {
                switch (Key) {
                case 'A': SelectAllKey(); Key = 0; break;
                case 'C': FCaretPos->SelRange()->CopyToClipboard(); Key = 0; break;
                case 'V':
                    FCaretPos->SelRange()->PasteFromClipboard();
                    CaretRefresh(false, false);
                    Key = 0;
                    break;
                case 'X':
                    FCaretPos->SelRange()->CutToClipboard();
                    CaretRefresh(false, false);
                    Key = 0;
                    break;
                case 'Z':
                    shift ? Redo() : Undo();
                    Key = 0;
                    break;
                case 'Y':
                    Redo();
                    Key = 0;
                    break;
                default: break;
                }
            }
            break;
        }
    }
    TCustomControlBase::KeyDown(Key, Shift);
}

void TMyFormTextEdit::KeyPress(QChar& Key)
{
    // Types printable characters and the backspace (8). Ctrl with a letter yields a code below 32,
    // such as 22 for Ctrl+V, and is left out here because KeyDown has dealt with it; 127 is the
    // delete character, which must not enter the text.
    if (FCaretPos->Paragraph() && (Key.unicode() >= 32 || Key.unicode() == 8) && Key.unicode() != 127) {
        FCaretPos->ProcessChar(Key, true);
        CaretRefresh(false, false);
    }
    TCustomControlBase::KeyPress(Key);
    Key = QChar(); // the widget has nothing of its own to do with it
}

// Qt asks this on Tab and Shift+Tab; false says the focus did not move, so Tab does not leave the
// editor and arrives as a key.
bool TMyFormTextEdit::focusNextPrevChild(bool) { return false; }

void TMyFormTextEdit::inputMethodEvent(QInputMethodEvent* Event)
{
    // Dead keys and compose sequences arrive here as the finished text.
    if (FCaretPos->Paragraph() && !Event->commitString().isEmpty()) {
        for (const QChar ch : Event->commitString())
            if (ch.unicode() >= 32)
                FCaretPos->ProcessChar(ch, true);
        // One refresh after the loop serves the whole committed text.
        CaretRefresh(false, false);
    }
    Event->accept();
}

QVariant TMyFormTextEdit::inputMethodQuery(Qt::InputMethodQuery Query) const
{
    switch (Query) {
    // Without a source there is nothing to compose into.
    case Qt::ImEnabled: return !FNoSource;
    case Qt::ImCursorRectangle: return CaretRect();
    case Qt::ImSurroundingText: return TMyFormTextPos::CountedText(FCaretPos->Paragraph());
    case Qt::ImCursorPosition:
    // Cursor and anchor are the same index, so no selection is reported by position. Input methods
    // read the index against the surrounding text above, so both have to count characters alike.
    case Qt::ImAnchorPosition: return FCaretPos->ParaCharIdx();
    case Qt::ImCurrentSelection: return SelText();
    default: return TCustomControlBase::inputMethodQuery(Query);
    }
}

// ---------------------------------------------------------------- mouse and menu

void TMyFormTextEdit::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControlBase::MouseDown(Button, Shift, X, Y);
    const QPoint p = BitmapPoint(X, Y);
    // A right click inside the selection leaves caret and selection alone, so that the menu can
    // act on what is selected; elsewhere it moves the caret as a left click does.
    if (FCaretPos->Paragraph() &&
        (Button == mbLeft || (Button == mbRight && !FCaretPos->SelRange()->IsClicked(p.x(), p.y())))) {
        FCaretPos->SetCurrentPos(CaretPixelsToTenthMM(float(p.x())), CaretPixelsToTenthMM(float(p.y())));
        CaretRefresh(true, Shift.testFlag(ssShift));
    }
    setFocus(Qt::MouseFocusReason);
}

void TMyFormTextEdit::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControlBase::MouseMove(Shift, X, Y);
    if (FCaretPos->Paragraph() && Shift.testFlag(ssLeft)) {
        const QPoint p = BitmapPoint(X, Y);
        FCaretPos->SetCurrentPos(CaretPixelsToTenthMM(float(p.x())), CaretPixelsToTenthMM(float(p.y())));
        // Dragging counts as Shift held, so the selection extends to the pointer. As CaretRefresh
        // also scrolls, the view follows a drag that nears its edge.
        CaretRefresh(true, true);
    }
}

void TMyFormTextEdit::UpdatePopupItems()
{
    FMIUndo->setEnabled(FCaretPos->CanUndo());
    FMICut->setEnabled(!FCaretPos->SelRange()->IsEmpty());
    FMICopy->setEnabled(FMICut->isEnabled());
    FMIPaste->setEnabled(TMyFormEditRange::CanPaste());
    FMIDelete->setEnabled(true);
    FMISelectAll->setEnabled(true);
}

void TMyFormTextEdit::contextMenuEvent(QContextMenuEvent* Event)
{
    setFocus(Qt::PopupFocusReason);
    // popup returns at once, so the items have to be up to date before it opens.
    UpdatePopupItems();
    FPopupMenu->popup(Event->globalPos());
    Event->accept();
}

// ---------------------------------------------------------------- painting

void TMyFormTextEdit::PrepareBitmap()
{
    if (FNoSource)
        return;
    if (FEditWidth == 0 || FEditHeight == 0)
        CalcBitmapSize();
    // The second pass lays the text out again in the grown height. Two passes are the limit; a
    // text still too tall then stays marked for the next paint.
    for (int32_t pass = 0; pass < 2; ++pass) {
        if (FInvalide) {
            FRepaint = true;
            TGPRectF r(0, 0, FEditWidth, FEditHeight);
            FFormText->FormatText(r, true, false);
            ++FLayoutCount;
            FCaretPos->SelRange()->UpdateRange();
            FInvalide = false;
        }
        // The edit area grows downwards with the text and never shrinks by itself.
        const float height = FFormText->TextHeight();
        if (height <= FEditHeight)
            break;
        FEditHeight = height;
        CalcBitmapSize();
        FBmpBuffer.reset();
        FInvalide = true;
    }
    if (!FBmpBuffer) {
        // At least one pixel each way, because a QImage without size is null and cannot be painted
        // on.
        FBmpBuffer = std::make_unique<QImage>(std::max(FBmpWidth, 1), std::max(FBmpHeight, 1),
                                              QImage::Format_ARGB32_Premultiplied);
        FRepaint = true;
    }
    // The first pass draws the present view. If a text change caused it and ScrollToCaret then
    // moved the view, the second pass draws the rows that came in; FRepaint is false by then, so
    // it does not scroll again.
    for (int32_t pass = 0; pass < 2; ++pass) {
        const QRect client = ClientArea();
        const int32_t hPos = FHorzScrollBar->ScrollPos(), vPos = FVertScrollBar->ScrollPos();
        // A change of the text keeps the caret in view; a scroll only draws what came into view.
        const bool changed = FRepaint;
        // Rows drawn at offset 0 in a view of 279 are valid from 0 to 279; scrolling to 40 needs
        // them up to 319 and forces a drawing.
        if (vPos < FValidTop || vPos + client.height() > FValidBottom)
            FRepaint = true;
        if (!FRepaint)
            break;
        // Only the paragraphs in view are drawn: a key in a long text costs what the view shows.
        const TGPRectF visible(CaretPixelsToTenthMM(float(hPos)), CaretPixelsToTenthMM(float(vPos)),
                               CaretPixelsToTenthMM(float(client.width())),
                               CaretPixelsToTenthMM(float(client.height())));
        FBmpBuffer->fill(Qt::white);
        {
            // The block ends the graphics object before the buffer is read by paintEvent.
            TMyGraphics g(FBmpBuffer.get(), false, true);
            // The same factor as in ModelToBitmap, about 0.567 at 96 dpi, so the drawing fills the
            // bitmap it was sized for.
            const float scale = Dpi() / 254.0f * 1.5f;
            g.ScaleTransform(scale, scale);
            FFormText->DrawEditText(&g, &visible);
        }
        ++FDrawCount;
        FValidTop = vPos;
        FValidBottom = vPos + client.height();
        FRepaint = false;
        // The caret is refreshed before ScrollToCaret reads its place.
        FCaretPos->Refresh(false);
        if (!changed || !ScrollToCaret())
            break;
    }
}

void TMyFormTextEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect all = rect();
    const QRect client = ClientArea();
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = Frame;
    frame.state |= QStyle::State_Sunken;
    if (FNoSource) {
        painter.fillRect(all, palette().base());
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
        QFont font = painter.font();
        font.setBold(true);
        font.setItalic(true);
        font.setPointSize(11);
        painter.setFont(font);
        painter.setPen(QColor(255, 0, 0));
        const QString text = FNoSourceText.isEmpty()
            ? QStringLiteral("Es muss zunächst eine\rSeriendruck-Datenquelle ausgewählt\rund mind. 1 Datensatz "
                             "vorhanden sein!")
            : FNoSourceText;
        QString shown = QStringLiteral("\n\n") + text;
        // The message separates its lines with carriage returns, which become the line feeds
        // drawText breaks at.
        shown.replace(u'\r', u'\n');
        painter.drawText(client, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, shown);
        return;
    }
    PrepareBitmap();
    // Read after PrepareBitmap, which may have scrolled to the caret.
    const int32_t vPos = FVertScrollBar->ScrollPos();
    const QRect source(FHorzScrollBar->ScrollPos(), vPos, client.width(), client.height());
    painter.fillRect(all, QColor(qRed(FBrush), qGreen(FBrush), qBlue(FBrush)));
    if (FBmpBuffer) {
        // The view can be larger than the bitmap; only the common part is copied, pixel for pixel,
        // and the rest keeps the background filled in above.
        const QRect shown = source.intersected(FBmpBuffer->rect());
        painter.drawImage(QRect(client.topLeft() + (shown.topLeft() - source.topLeft()), shown.size()), *FBmpBuffer,
                          shown);
    }
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    if (hasFocus()) {
        // Clipped to the client area, so a caret partly scrolled out does not mark the frame or
        // the bars.
        const QRect caret = CaretRect().intersected(client);
        if (!caret.isEmpty()) {
            // Inverted, as the platform's caret: a block in overwrite mode keeps its character legible.
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(caret, QColor(255, 255, 255));
        }
    }
}

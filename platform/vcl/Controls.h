// The control base of the system's widgets: the platform's control properties (Enabled, Visible, Tag,
// Hint, TabStop, bounds), the focus protocol with CM_ENTER and CM_EXIT (an exit handler can refuse the
// focus change), key handling (KeyDown with the shift state, KeyPress with a character that can be
// cleared or replaced, KeyUp), mouse events with client coordinates, and a replaceable WindowProc
// through which every control message passes.
//
// TWinControlBase<QtBase> derives from a Qt widget class and from TObject. Subclasses override the
// virtual handlers (CMEnter, CMExit, DoEnter, DoExit, KeyDown, KeyPress, KeyUp, Change, WMPaste,
// MouseDown, MouseMove, MouseUp, Click, CMEnabledChanged) as the platform's descendants do.
//
// Paste: Ctrl+V, Shift+Insert (every key of QKeySequence::Paste) and the edit menu's "Einfügen" all
// send WM_PASTE. Its default handling is the widget's own paste where the widget takes typed text (a
// line edit, a plain or rich text edit, an editable combo box, a spin or date box), within the limits
// the widget keeps (read-only, maximum length, validator); a control that shapes what it holds
// overrides WMPaste.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/vcl/VclTypes.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTextEdit>
#include <QWidget>
#include <cstdint>
#include <type_traits>

class QMenu;

// True when Widget or one of its ancestors is a control whose exit handling is running right now.
bool IsInExitProcessing(const QWidget* Widget);
// The widget that has the focus in Widget's window (the platform form's ActiveControl), or nullptr.
QWidget* ActiveControlOf(const QWidget* Widget);

namespace vcl_detail {
// Non-template state shared by every control, so that helpers can reach it through a QWidget.
struct TControlState {
    intptr_t Tag = 0;
    bool Entered = false;        // between the CM_ENTER and the CM_EXIT of a real focus change
    bool InExit = false;         // inside the CM_EXIT that a focus change sent
    bool ExitRefused = false;    // an exit handler set the focus back to this control
    bool RestoringFocus = false; // the focus comes back after a refusal: no second CM_ENTER
    bool MousePressed = false;   // a button went down inside; its release inside clicks
    QKeyEvent* PendingKey = nullptr;
    char32_t KeyChar = 0;                   // the whole character of the WM_CHAR being handled
    std::function<void(uint32_t Msg)> Send; // the control's Perform, for CM_ENTER and CM_EXIT of containers
};
TControlState* StateOf(const QWidget* Widget);
void RegisterState(QWidget* Widget, TControlState* State);
void UnregisterState(QWidget* Widget);
void EnsureInputTracking();
bool IsStandardEditShortcut(const QKeyEvent* Event);
// Shows Menu, a widget's standard edit menu, at Global and deletes it once closed; its "edit-paste"
// entry ("Einfügen") runs Paste instead of the widget's own paste, so that the menu pastes as the keys do.
void PopupEditMenu(QMenu* Menu, const QPoint& Global, QObject* Context, std::function<void()> Paste);
// As the platform's form does when the focus moves: every control between the window and the control
// that receives the focus gets CM_ENTER, outermost first, unless the focus was inside it already; after
// the control that lost the focus has handled its CM_EXIT, every control around it that does not hold
// the new focus widget gets CM_EXIT, innermost first.
void EnterContainers(QWidget* Control);
void ExitContainers(QWidget* Control, QWidget* NewFocus);
} // namespace vcl_detail

template <class QtBase>
class TWinControlBase : public QtBase, public TObject {
    static_assert(std::is_base_of_v<QWidget, QtBase>);

public:
    explicit TWinControlBase(QWidget* Parent = nullptr) : QtBase(Parent)
    {
        vcl_detail::EnsureInputTracking();
        vcl_detail::RegisterState(this, &FState);
        FState.Send = [this](uint32_t Msg) { Perform(Msg); };
        WindowProc = [this](TMessage& M) { WndProc(M); };
    }
    ~TWinControlBase() override { vcl_detail::UnregisterState(this); }
    TWinControlBase(const TWinControlBase&) = delete;
    TWinControlBase& operator=(const TWinControlBase&) = delete;

    // ------------------------------------------------------------ properties
    QString Name() const { return this->objectName(); }
    void SetName(const QString& Value) { this->objectName() == Value ? void() : this->setObjectName(Value); }
    bool Enabled() const { return !this->testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool Value) { this->setEnabled(Value); }
    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool Value) { this->setVisible(Value); }
    intptr_t Tag() const { return FState.Tag; }
    void SetTag(intptr_t Value) { FState.Tag = Value; }
    QString Hint() const { return this->toolTip(); }
    void SetHint(const QString& Value) { this->setToolTip(Value); }
    bool TabStop() const { return (this->focusPolicy() & Qt::TabFocus) != 0; }
    void SetTabStop(bool Value)
    {
        const int P = this->focusPolicy();
        this->setFocusPolicy(Qt::FocusPolicy(Value ? (P | Qt::TabFocus) : (P & ~Qt::TabFocus)));
    }
    int32_t Left() const { return this->x(); }
    int32_t Top() const { return this->y(); }
    int32_t Width() const { return this->width(); }
    int32_t Height() const { return this->height(); }
    void SetLeft(int32_t V) { this->move(V, this->y()); }
    void SetTop(int32_t V) { this->move(this->x(), V); }
    void SetWidth(int32_t V) { this->resize(V, this->height()); }
    void SetHeight(int32_t V) { this->resize(this->width(), V); }
    void SetBounds(int32_t L, int32_t T, int32_t W, int32_t H)
    {
        this->setGeometry(L, T, W < 0 ? 0 : W, H < 0 ? 0 : H);
    }
    TRect ClientRect() const { return TRect(0, 0, this->width(), this->height()); }
    QWidget* Parent() const { return this->parentWidget(); }
    QWidget* ParentForm() const { return this->window(); }

    bool Focused() const { return this->hasFocus(); }
    bool CanFocus() const { return this->isVisible() && this->isEnabled() && this->focusPolicy() != Qt::NoFocus; }
    // Gives the control the focus. Called from the control's own exit handling, it refuses the focus
    // change: the focus comes back to this control once the handling has ended.
    virtual void SetFocus()
    {
        if (FState.InExit) {
            FState.ExitRefused = true;
            return;
        }
        if (!CanFocus())
            return;
        if (QWidget* W = this->window(); W && !W->isActiveWindow())
            W->activateWindow();
        this->setFocus(Qt::OtherFocusReason);
    }

    // ------------------------------------------------------------ messages
    // The procedure every message passes; a neighbour may replace it by a hook that calls the saved one.
    TWndMethod WindowProc;
    intptr_t Perform(uint32_t Msg, uintptr_t WParam = 0, intptr_t LParam = 0)
    {
        TMessage M{Msg, WParam, LParam, 0};
        Dispatch(M);
        return M.Result;
    }
    void Dispatch(TMessage& M)
    {
        if (WindowProc)
            WindowProc(M);
        else
            WndProc(M);
    }
    // The control's own handling of a message: the default WindowProc.
    virtual void WndProc(TMessage& M)
    {
        switch (M.Msg) {
        case CM_ENTER: CMEnter(); break;
        case CM_EXIT: CMExit(); break;
        case CM_CHANGED: break;
        case CM_ENABLEDCHANGED: CMEnabledChanged(); break;
        case CM_FONTCHANGED: CMFontChanged(); break;
        case WM_PASTE: WMPaste(); break;
        case WM_KEYDOWN: WMKeyDown(M); break;
        case WM_CHAR: WMChar(M); break;
        case WM_KEYUP: {
            uint16_t Key = uint16_t(M.WParam);
            KeyUp(Key, InputShiftState());
            if (Key == 0 && M.WParam != 0)
                M.Result = 1;
            else if (FState.PendingKey)
                QtBase::keyReleaseEvent(FState.PendingKey);
            break;
        }
        default: break;
        }
    }

    // ------------------------------------------------------------ events
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnChange;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // The change notification: CM_CHANGED through WindowProc, then OnChange.
    virtual void Change()
    {
        Perform(CM_CHANGED, 0, intptr_t(static_cast<QWidget*>(this)));
        if (OnChange)
            OnChange(this);
    }

protected:
    virtual void CMEnter() { DoEnter(); }
    virtual void CMExit() { DoExit(); }
    virtual void DoEnter()
    {
        if (OnEnter)
            OnEnter(this);
    }
    virtual void DoExit()
    {
        if (OnExit)
            OnExit(this);
    }
    virtual void CMEnabledChanged() {}
    virtual void CMFontChanged() {}
    virtual void WMPaste() { WidgetPaste(); }
    // The widget's own paste of the clipboard, where the widget takes typed text; nothing elsewhere.
    void WidgetPaste()
    {
        if constexpr (std::is_base_of_v<QLineEdit, QtBase> || std::is_base_of_v<QPlainTextEdit, QtBase> ||
                      std::is_base_of_v<QTextEdit, QtBase>) {
            this->paste();
        } else if constexpr (std::is_base_of_v<QComboBox, QtBase>) {
            if (QLineEdit* Edit = this->lineEdit(); Edit && this->isEditable())
                Edit->paste();
        } else if constexpr (std::is_base_of_v<QAbstractSpinBox, QtBase>) {
            if (!this->isReadOnly())
                this->lineEdit()->paste();
        }
    }
    virtual void KeyDown(uint16_t& Key, TShiftState Shift)
    {
        if (OnKeyDown)
            OnKeyDown(this, Key, Shift);
    }
    virtual void KeyPress(QChar& Key)
    {
        if (OnKeyPress)
            OnKeyPress(this, Key);
    }
    virtual void KeyUp(uint16_t& Key, TShiftState Shift)
    {
        if (OnKeyUp)
            OnKeyUp(this, Key, Shift);
    }
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
    {
        if (OnMouseDown)
            OnMouseDown(this, Button, Shift, X, Y);
    }
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y)
    {
        if (OnMouseMove)
            OnMouseMove(this, Shift, X, Y);
    }
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
    {
        if (OnMouseUp)
            OnMouseUp(this, Button, Shift, X, Y);
    }
    virtual void Click()
    {
        if (OnClick)
            OnClick(this);
    }
    virtual void DblClick()
    {
        if (OnDblClick)
            OnDblClick(this);
    }
    // The widget's own handling of a key the control let through (Key may carry a replaced text).
    virtual void DefaultKeyPress(QKeyEvent* Event) { QtBase::keyPressEvent(Event); }

    // Default WM_KEYDOWN: KeyDown, then for a typed character WM_CHAR, else the widget's handling.
    void WMKeyDown(TMessage& M)
    {
        uint16_t Key = uint16_t(M.WParam);
        KeyDown(Key, InputShiftState());
        QKeyEvent* E = FState.PendingKey;
        // A key without a virtual code (most punctuation) is never taken as swallowed.
        if (Key == 0 && M.WParam != 0) {
            M.Result = 1;
            if (E)
                E->accept();
            return;
        }
        if (!E)
            return;
        const QString Text = E->text();
        const bool CtrlOnly = (E->modifiers() & Qt::ControlModifier) && !(E->modifiers() & Qt::AltModifier);
        if (vcl_detail::IsStandardEditShortcut(E)) {
            if (E->matches(QKeySequence::Paste))
                Perform(WM_PASTE);
            else
                DefaultKeyPress(E);
            return;
        }
        if (Text.isEmpty() || CtrlOnly) {
            DefaultKeyPress(E);
            return;
        }
        for (const char32_t C : Text.toUcs4())
            Perform(WM_CHAR, C);
    }
    // Default WM_CHAR (WParam a code point): KeyPress may clear (swallow) or replace the character. A
    // character beyond the basic plane reaches KeyPress as its high surrogate (KeyPressChar tells the
    // whole character): left as it is, the whole pair goes in; cleared, none of it. A lone half of a
    // pair never goes in.
    void WMChar(TMessage& M)
    {
        const char32_t Code = char32_t(M.WParam);
        const bool Wide = QChar::requiresSurrogates(Code);
        const QChar Typed = Wide ? QChar(QChar::highSurrogate(Code)) : QChar(char16_t(Code));
        QChar C = Typed;
        {
            const char32_t Outer = FState.KeyChar;
            FState.KeyChar = Code;
            const auto Restore = qScopeGuard([&] { FState.KeyChar = Outer; });
            KeyPress(C);
        }
        QKeyEvent* E = FState.PendingKey;
        if (C.isNull() || (C.isSurrogate() && !(Wide && C == Typed))) {
            M.Result = 1;
            if (E)
                E->accept();
            return;
        }
        const QString Out = Wide && C == Typed ? QString::fromUcs4(&Code, 1) : QString(C);
        if (E && E->text() == Out) {
            DefaultKeyPress(E);
            return;
        }
        // Replaced or synthetic character: hand the widget a key event that carries it.
        QKeyEvent Replaced(QEvent::KeyPress, E ? E->key() : 0, E ? E->modifiers() : Qt::NoModifier, Out);
        DefaultKeyPress(&Replaced);
    }
    // The character Key stands for inside KeyPress: the whole character when Key is the high surrogate
    // of a character beyond the basic plane being typed, 0 for any other half of a pair, else Key.
    char32_t KeyPressChar(QChar Key) const
    {
        if (!Key.isSurrogate())
            return Key.unicode();
        return QChar::requiresSurrogates(FState.KeyChar) && Key == QChar(QChar::highSurrogate(FState.KeyChar))
            ? FState.KeyChar
            : 0;
    }

    // ------------------------------------------------------------ Qt events
    void focusInEvent(QFocusEvent* Event) override
    {
        WidgetFocusIn(Event, FState.RestoringFocus);
        if (FState.RestoringFocus) {
            FState.RestoringFocus = false;
            FState.Entered = true;
            return;
        }
        if (FState.Entered)
            return; // the window came back to the front: no new entry
        FState.Entered = true;
        QPointer<QWidget> Self(this);
        Guarded([&] { vcl_detail::EnterContainers(this); });
        if (Self)
            Guarded([&] { Perform(CM_ENTER); });
    }
    void focusOutEvent(QFocusEvent* Event) override
    {
        QtBase::focusOutEvent(Event);
        if (!FState.Entered || Event->reason() == Qt::ActiveWindowFocusReason ||
            Event->reason() == Qt::PopupFocusReason)
            return;
        FState.Entered = false;
        FState.InExit = true;
        FState.ExitRefused = false;
        QPointer<QWidget> Self(this);
        Guarded([&] { Perform(CM_EXIT); });
        if (!Self)
            return;
        FState.InExit = false;
        if (FState.ExitRefused) {
            FState.ExitRefused = false;
            if (CanFocus()) {
                FState.RestoringFocus = true;
                this->setFocus(Qt::OtherFocusReason);
                if (!this->hasFocus())
                    FState.RestoringFocus = false;
                FocusRestored();
            }
            return;
        }
        Guarded([&] { vcl_detail::ExitContainers(this, QApplication::focusWidget()); });
    }
    // The widget's own focus-in handling; Restoring: the focus comes back after a refused exit.
    virtual void WidgetFocusIn(QFocusEvent* Event, bool Restoring) { QtBase::focusInEvent(Event); }
    // Runs after a refused exit brought the focus back.
    virtual void FocusRestored() {}

    void keyPressEvent(QKeyEvent* Event) override
    {
        QKeyEvent* Saved = FState.PendingKey;
        FState.PendingKey = Event;
        Guarded([&] { Perform(WM_KEYDOWN, VirtualKeyFromQtKey(Event->key())); });
        FState.PendingKey = Saved;
    }
    void keyReleaseEvent(QKeyEvent* Event) override
    {
        if (Event->isAutoRepeat()) {
            // The key is still held: the platform reports its release once, at the end.
            QtBase::keyReleaseEvent(Event);
            return;
        }
        QKeyEvent* Saved = FState.PendingKey;
        FState.PendingKey = Event;
        Guarded([&] { Perform(WM_KEYUP, VirtualKeyFromQtKey(Event->key())); });
        FState.PendingKey = Saved;
    }
    void mousePressEvent(QMouseEvent* Event) override
    {
        QtBase::mousePressEvent(Event);
        const QPoint P = Event->position().toPoint();
        FState.MousePressed = Event->button() == Qt::LeftButton;
        Guarded(
            [&] { MouseDown(ButtonOf(Event), ShiftStateFromQt(Event->modifiers(), Event->buttons()), P.x(), P.y()); });
    }
    void mouseMoveEvent(QMouseEvent* Event) override
    {
        QtBase::mouseMoveEvent(Event);
        const QPoint P = Event->position().toPoint();
        Guarded([&] { MouseMove(ShiftStateFromQt(Event->modifiers(), Event->buttons()), P.x(), P.y()); });
    }
    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        QtBase::mouseReleaseEvent(Event);
        const QPoint P = Event->position().toPoint();
        const bool WasPressed = FState.MousePressed && Event->button() == Qt::LeftButton;
        FState.MousePressed = false;
        QPointer<QWidget> Self(this);
        if (WasPressed && this->rect().contains(P))
            Guarded([&] { Click(); });
        if (Self)
            Guarded([&] {
                MouseUp(ButtonOf(Event), ShiftStateFromQt(Event->modifiers(), Event->buttons()), P.x(), P.y());
            });
    }
    void mouseDoubleClickEvent(QMouseEvent* Event) override
    {
        QtBase::mouseDoubleClickEvent(Event);
        Guarded([&] { DblClick(); });
    }
    // The edit menu of a widget that takes typed text: its "Einfügen" sends WM_PASTE like the keys.
    void contextMenuEvent(QContextMenuEvent* Event) override
    {
        QMenu* Menu = nullptr;
        if constexpr (std::is_base_of_v<QLineEdit, QtBase>) {
            Menu = this->createStandardContextMenu();
        } else if constexpr (std::is_base_of_v<QPlainTextEdit, QtBase> || std::is_base_of_v<QTextEdit, QtBase>) {
            Menu = this->createStandardContextMenu(Event->pos());
        } else if constexpr (std::is_base_of_v<QComboBox, QtBase>) {
            // Qt gives the edit of a combo box no menu of its own.
            if (QLineEdit* Edit = this->lineEdit(); Edit && this->isEditable())
                Menu = Edit->createStandardContextMenu();
        }
        if (!Menu) {
            QtBase::contextMenuEvent(Event);
            return;
        }
        vcl_detail::PopupEditMenu(Menu, Event->globalPos(), this, [this] { Guarded([this] { Perform(WM_PASTE); }); });
    }
    void changeEvent(QEvent* Event) override
    {
        QtBase::changeEvent(Event);
        if (Event->type() == QEvent::EnabledChange)
            Guarded([&] { Perform(CM_ENABLEDCHANGED); });
        else if (Event->type() == QEvent::FontChange)
            Guarded([&] { Perform(CM_FONTCHANGED); });
    }

    // An event handler never lets an exception escape into Qt: it goes to the application's handler.
    template <class F>
    static void Guarded(F&& Fn)
    {
        try {
            Fn();
        } catch (...) {
            HandleControlException();
        }
    }
    static TMouseButton ButtonOf(const QMouseEvent* E)
    {
        return E->button() == Qt::RightButton ? mbRight : E->button() == Qt::MiddleButton ? mbMiddle : mbLeft;
    }
    bool InExit() const { return FState.InExit; }

private:
    vcl_detail::TControlState FState;
};

// The plain custom control (the platform's TCustomControl): a widget that paints itself.
using TCustomControlBase = TWinControlBase<QWidget>;

/*
 * Supplies what controls share across the process: translation between Qt input and platform key
 * codes, the last seen shift state, beeps, posted calls and exception reporting. Each control's
 * TControlState is found by its widget in one map, and focus changes use it to send enter and exit
 * messages to the surrounding containers. An event filter on the application keeps the shift state
 * current once EnsureInputTracking has installed it. The rest serves edit menus, shortcuts and
 * focus queries.
 */
#include "platform/vcl/Controls.h"
#include "platform/vcl/EditMenu.h"

#include "platform/rtl/Exceptions.h"

#include <QAction>
#include <QGuiApplication>
#include <QHash>
#include <QInputEvent>
#include <QMenu>
#include <QMetaObject>
#include <QObject>
#include <QtDebug>
#include <cstdlib>
#include <exception>

// ---------------------------------------------------------------- keys

namespace {
struct TKeyPair {
    int Qt;
    uint16_t Vk;
};
// Searched from the front in both directions, so where two Qt keys share a code the earlier one
// wins on the way back: VK_TAB gives Key_Tab, not Key_Backtab, and VK_RETURN gives Key_Return, not
// Key_Enter.
constexpr TKeyPair KeyPairs[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},     {Qt::Key_Backtab, VK_TAB},     {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},   {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},   {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
};

TShiftState GInputShift;
bool GTrackingInstalled = false;

// Sits on the application object, so it sees input before the target widget does. It only records
// the state and lets the events pass.
class TInputTracker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel: {
            const auto* E = static_cast<QInputEvent*>(Event);
            Qt::MouseButtons Buttons;
            // Key and wheel events are not QMouseEvents, so the cast below would be invalid for
            // them; their recorded state holds no button flags.
            if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::KeyRelease &&
                Event->type() != QEvent::Wheel)
                Buttons = static_cast<const QMouseEvent*>(Event)->buttons();
            GInputShift = ShiftStateFromQt(E->modifiers(), Buttons);
            break;
        }
        default: break;
        }
        return QObject::eventFilter(Watched, Event);
    }
};

// Maps a widget to its state without owning it: removing an entry deletes nothing. Being a local
// static, the map is built at first use, whatever the order of static initialisation.
QHash<const QWidget*, vcl_detail::TControlState*>& States()
{
    static QHash<const QWidget*, vcl_detail::TControlState*> Map;
    return Map;
}

TBeepLog GBeepLog;
int GBeepAudible = -1; // -1: decided by the platform plugin
TExceptionHandler GExceptionHandler;
} // namespace

uint16_t VirtualKeyFromQtKey(int QtKey)
{
    for (const TKeyPair& P : KeyPairs)
        if (P.Qt == QtKey)
            return P.Vk;
    if ((QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) || (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z))
        return uint16_t(QtKey); // Qt's codes of digits and letters are their ASCII codes
    // F5 lies four after F1 in both numberings, so it becomes VK_F1 + 4. A key outside the table
    // and these ranges gives 0.
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
        return uint16_t(VK_F1 + (QtKey - Qt::Key_F1));
    return 0;
}

int QtKeyFromVirtualKey(uint16_t Key)
{
    for (const TKeyPair& P : KeyPairs)
        if (P.Vk == Key)
            return P.Qt;
    if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z'))
        return Key;
    if (Key >= VK_F1 && Key < VK_F1 + 24)
        return Qt::Key_F1 + (Key - VK_F1);
    return Qt::Key_unknown;
}

// Modifiers and buttons without a flag here, such as the Meta key, are dropped.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
    TShiftState S;
    if (Modifiers & Qt::ShiftModifier)
        S |= ssShift;
    if (Modifiers & Qt::ControlModifier)
        S |= ssCtrl;
    if (Modifiers & Qt::AltModifier)
        S |= ssAlt;
    if (Buttons & Qt::LeftButton)
        S |= ssLeft;
    if (Buttons & Qt::RightButton)
        S |= ssRight;
    if (Buttons & Qt::MiddleButton)
        S |= ssMiddle;
    return S;
}

// Mouse button flags have no keyboard modifier and are ignored.
Qt::KeyboardModifiers QtModifiersFromShiftState(TShiftState Shift)
{
    Qt::KeyboardModifiers M;
    if (Shift & ssShift)
        M |= Qt::ShiftModifier;
    if (Shift & ssCtrl)
        M |= Qt::ControlModifier;
    if (Shift & ssAlt)
        M |= Qt::AltModifier;
    return M;
}

TShiftState InputShiftState() { return GInputShift; }
void SetInputShiftState(TShiftState Shift) { GInputShift = Shift; }

// ---------------------------------------------------------------- beep

void MessageBeep(uint32_t Kind)
{
    // Logged before the audible check, so silent beeps count too.
    ++GBeepLog.Count;
    GBeepLog.LastKind = Kind;
    // Decided once, at the first beep, unless SetBeepAudible has already set 0 or 1.
    if (GBeepAudible < 0)
        GBeepAudible = QGuiApplication::platformName() != QLatin1String("offscreen") &&
            QGuiApplication::platformName() != QLatin1String("minimal");
    if (GBeepAudible && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

void Beep() { MessageBeep(MB_OK); }
TBeepLog BeepLog() { return GBeepLog; }
void ResetBeepLog() { GBeepLog = TBeepLog(); }
void SetBeepAudible(bool Audible) { GBeepAudible = Audible ? 1 : 0; }

// ---------------------------------------------------------------- posting, exceptions

void PostToControl(QWidget* Target, std::function<void()> Call)
{
    // A null target or an empty function is dropped without an error.
    if (!Target || !Call)
        return;
    // The call runs later from the event loop, when the widget may be gone; the guard then reads
    // null.
    QPointer<QWidget> Guard(Target);
    QMetaObject::invokeMethod(
        Target,
        [Guard, Call = std::move(Call)] {
            if (!Guard)
                return;
            try {
                Call();
            } catch (...) {
                // Caught here because Qt does not support exceptions that travel through its event
                // loop.
                HandleControlException();
            }
        },
        Qt::QueuedConnection);
}

// Call this only from inside a catch block: the bare throw raises the current exception again to
// find its type, and without one the program terminates.
void HandleControlException()
{
    QString Message;
    try {
        throw;
    } catch (const Exception& E) {
        Message = E.Message();
    } catch (const std::exception& E) {
        Message = QString::fromUtf8(E.what());
    } catch (...) {
        Message = QStringLiteral("Unbekannter Fehler");
    }
    if (GExceptionHandler)
        GExceptionHandler(Message);
    else
        qWarning().noquote() << Message;
}

void SetControlExceptionHandler(TExceptionHandler Handler) { GExceptionHandler = std::move(Handler); }

// ---------------------------------------------------------------- control state

namespace vcl_detail {
// Gives null for a widget that was never registered, which callers must expect.
TControlState* StateOf(const QWidget* Widget) { return States().value(Widget, nullptr); }
void RegisterState(QWidget* Widget, TControlState* State) { States().insert(Widget, State); }
void UnregisterState(QWidget* Widget) { States().remove(Widget); }

void EnsureInputTracking()
{
    // Without an application object the flag stays unset, so a later call can still install the
    // filter.
    if (GTrackingInstalled || !QCoreApplication::instance())
        return;
    GTrackingInstalled = true;
    auto* Tracker = new TInputTracker(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(Tracker);
}

// Prepending while walking up puts the outermost container first: for an edit in a group on a
// panel, the panel gets CM_ENTER before the group. The window itself is left out.
void EnterContainers(QWidget* Control)
{
    QList<QPointer<QWidget>> chain;
    for (QWidget* w = Control->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        chain.prepend(w);
    // Send may run code that deletes a container further along, hence the guarded pointers.
    for (const QPointer<QWidget>& w : chain) {
        TControlState* s = w ? StateOf(w) : nullptr;
        if (!s || s->Entered || !s->Send)
            continue;
        // Set before sending, so that a nested call made during CM_ENTER does not enter the
        // container again.
        s->Entered = true;
        s->Send(CM_ENTER);
    }
}

// The reverse of EnterContainers, innermost first. Containers that also hold NewFocus stay
// entered: moving from a group to another edit on the same panel exits the group but not the
// panel. With NewFocus null, every entered container is exited.
void ExitContainers(QWidget* Control, QWidget* NewFocus)
{
    QList<QPointer<QWidget>> chain;
    for (QWidget* w = Control->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (!NewFocus || !w->isAncestorOf(NewFocus))
            chain.append(w);
    for (const QPointer<QWidget>& w : chain) {
        TControlState* s = w ? StateOf(w) : nullptr;
        if (!s || !s->Entered || !s->Send)
            continue;
        s->Entered = false;
        s->Send(CM_EXIT);
    }
}

bool IsStandardEditShortcut(const QKeyEvent* Event)
{
    static const QKeySequence::StandardKey Keys[] = {
        QKeySequence::Paste,     QKeySequence::Copy, QKeySequence::Cut,
        QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo,
    };
    // A standard key can have several bindings on a platform, and matches accepts each of them.
    for (QKeySequence::StandardKey K : Keys)
        if (Event->matches(K))
            return true;
    return false;
}

// Tries the object name, then the shortcut text, then the caption, and gives an empty string when
// none of them identifies the entry.
QString EditMenuActionName(const QAction* Action)
{
    if (!Action->objectName().isEmpty())
        return Action->objectName();
    // Qt writes the entry's first shortcut after a tab: "&Einfügen\tStrg+V".
    const QString text = Action->text();
    const QString accel = text.section(QLatin1Char('\t'), 1);
    static const struct {
        QKeySequence::StandardKey Key;
        const char* Name;
    } Keys[] = {{QKeySequence::Paste, "edit-paste"}, {QKeySequence::Cut, "edit-cut"},
                {QKeySequence::Copy, "edit-copy"},   {QKeySequence::Undo, "edit-undo"},
                {QKeySequence::Redo, "edit-redo"},   {QKeySequence::SelectAll, "edit-select-all"}};
    if (!accel.isEmpty())
        for (const auto& K : Keys)
            if (accel == QKeySequence(K.Key).toString(QKeySequence::NativeText))
                return QLatin1String(K.Name);
    const QString caption = text.section(QLatin1Char('\t'), 0, 0);
    // Compared with Qt's own translations, because the caption follows the interface language.
    if (caption == QCoreApplication::translate("QLineEdit", "Delete") ||
        caption == QCoreApplication::translate("QWidgetTextControl", "Delete"))
        return QStringLiteral("edit-delete");
    return QString();
}

void PopupEditMenu(QMenu* Menu, const QPoint& Global, QObject* Context, std::function<void()> Paste)
{
    // popup returns at once, so the menu has to delete itself on closing; it must therefore be
    // allocated with new.
    Menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* A : Menu->actions())
        if (EditMenuActionName(A) == QLatin1String("edit-paste")) {
            // Drops the entry's existing handlers first, so that Paste replaces the built-in paste
            // instead of running beside it. The new connection ends with Context.
            QObject::disconnect(A, &QAction::triggered, nullptr, nullptr);
            QObject::connect(A, &QAction::triggered, Context, Paste);
        }
    Menu->popup(Global);
}
} // namespace vcl_detail

// True also when only an ancestor is handling its exit, since the walk goes through all parents.
bool IsInExitProcessing(const QWidget* Widget)
{
    for (const QWidget* W = Widget; W; W = W->parentWidget())
        if (const vcl_detail::TControlState* S = vcl_detail::StateOf(W); S && S->InExit)
            return true;
    return false;
}

QWidget* ActiveControlOf(const QWidget* Widget)
{
    if (!Widget)
        return nullptr;
    QWidget* Focus = QApplication::focusWidget();
    if (Focus && Focus->window() == Widget->window())
        return Focus;
    // When the focus is in another window, this gives the widget that would get it once this
    // window is activated; it can be null.
    return Widget->window()->focusWidget();
}

namespace {
bool GStyleServices = false;
}
bool StyleServicesEnabled() { return GStyleServices; }
void SetStyleServicesEnabled(bool Enabled) { GStyleServices = Enabled; }

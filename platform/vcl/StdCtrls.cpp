#include "platform/vcl/StdCtrls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>

namespace {
constexpr int32_t LineEditLimit = 32767; // QLineEdit's own maximum
}

TCustomEditBase::TCustomEditBase(QWidget* Parent) : TWinControlBase<QLineEdit>(Parent)
{
    setMaxLength(LineEditLimit);
    // QLineEdit drops the selection of an edit without the focus (when the focus leaves, when its window
    // is shown) and leaves the caret at the selection's end. The platform's edit keeps it, so the next
    // entry without AutoSelect goes on where the selection began, not one character further.
    QObject::connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (hasSelectedText()) {
            FSelectionStart = selectionStart();
            return;
        }
        const int32_t start = FSelectionStart;
        FSelectionStart = -1;
        if (start >= 0 && !hasFocus())
            setCursorPosition(qMin(start, int32_t(text().size())));
    });
    QObject::connect(this, &QLineEdit::textChanged, this, [this] {
        try {
            Change();
        } catch (...) {
            HandleControlException();
        }
    });
}

void TCustomEditBase::SetText(const QString& Value)
{
    if (Value != text())
        setText(Value);
}

void TCustomEditBase::SetMaxLength(int32_t Value) { FMaxLength = Value < 0 ? 0 : Value; }

void TCustomEditBase::DefaultKeyPress(QKeyEvent* Event)
{
    const QString T = Event->text();
    const bool Inserts = !T.isEmpty() && QChar::isPrint(T.toUcs4().constFirst()) &&
        !(Event->modifiers() & Qt::ControlModifier && !(Event->modifiers() & Qt::AltModifier));
    if (Inserts && FMaxLength > 0 && !isReadOnly() && text().size() - selectedText().size() + T.size() > FMaxLength) {
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

int32_t TCustomEditBase::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TCustomEditBase::SetSelStart(int32_t Value) { setCursorPosition(qBound(0, Value, int32_t(text().size()))); }

int32_t TCustomEditBase::SelLength() const { return hasSelectedText() ? int32_t(selectedText().size()) : 0; }

void TCustomEditBase::SetSelLength(int32_t Value)
{
    const int32_t Start = SelStart();
    const int32_t Len = qBound(0, Value, int32_t(text().size()) - Start);
    if (Len == 0)
        setCursorPosition(Start);
    else
        setSelection(Start, Len);
}

void TCustomEditBase::PasteFromClipboard()
{
    if (isReadOnly() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QString T = QGuiApplication::clipboard()->text();
    if (T.isEmpty())
        return;
    if (FMaxLength > 0) {
        const qsizetype Room = FMaxLength - (text().size() - selectedText().size());
        if (Room <= 0)
            return;
        T = T.left(Room);
    }
    insert(T);
}

void TCustomEditBase::CMEnter()
{
    if (FAutoSelect && !FFocusByMouse)
        selectAll();
    FFocusByMouse = false;
    TWinControlBase<QLineEdit>::CMEnter();
}

void TCustomEditBase::WidgetFocusIn(QFocusEvent* Event, bool Restoring)
{
    FFocusByMouse = Event->reason() == Qt::MouseFocusReason;
    const bool HadSelection = hasSelectedText();
    const int32_t Start = SelStart(), Len = SelLength();
    const int32_t caret = cursorPosition();
    QLineEdit::focusInEvent(Event);
    // QLineEdit selects everything when tabbed into; the platform's edit leaves that to AutoSelect.
    if (Restoring) {
        if (HadSelection)
            setSelection(Start, Len);
    } else if (!FAutoSelect &&
               (Event->reason() == Qt::TabFocusReason || Event->reason() == Qt::BacktabFocusReason ||
                Event->reason() == Qt::ShortcutFocusReason)) {
        if (HadSelection)
            setSelection(Start, Len);
        else
            setCursorPosition(caret); // deselecting would leave the caret at the end
    }
}

void TCustomEditBase::inputMethodEvent(QInputMethodEvent* Event)
{
    const QString Commit = Event->commitString();
    if (Commit.isEmpty()) {
        // No composition is shown in these edits: only committed text counts.
        QInputMethodEvent Empty;
        QLineEdit::inputMethodEvent(&Empty);
        return;
    }
    // Committed text passes the key filter character by character.
    for (const char32_t C : Commit.toUcs4())
        Guarded([&] { Perform(WM_CHAR, C); });
    Event->accept();
}

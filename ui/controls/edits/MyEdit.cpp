/*
 * Extends a one-line edit with character filtering and with error marks drawn under stretches of
 * its text. Typed keys pass through KeyPress and pasted text through Filtered, both using the same
 * case conversion and allowed characters. Change starts the timer or checks at once; FetchErrors
 * then has OnGetErrors fill FErrors, which ErrorMarkRects turns into rectangles and paintEvent
 * draws over the finished edit.
 */
#include "ui/controls/edits/MyEdit.h"
#include "platform/vcl/EditMenu.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

namespace {
bool IsControlChar(QChar C)
{
    return C.unicode() < 0x20 || C.unicode() == 0x7F || C.category() == QChar::Other_Control;
}
} // namespace

TErrorEdit::TErrorEdit(QWidget* Parent) : TCustomEditBase(Parent), FTimer(std::make_unique<TTimer>())
{
    FTimer->SetEnabled(false);
    FTimer->SetOnTimer([this](TObject*) {
        // Switched off first, so that one start gives one check.
        FTimer->SetEnabled(false);
        FetchErrors();
        update();
    });
}

TErrorEdit::~TErrorEdit() = default;

void TErrorEdit::ApplyCheckDelay(int32_t Value)
{
    if (Value == FCheckDelay)
        return;
    FCheckDelay = Value;
    if (Value > 0)
        FTimer->SetInterval(uint32_t(Value));
}

void TErrorEdit::SetCharCase(TEditCharCase Value) { FCharCase = Value; }

// Without a handler FErrors keeps its content. Otherwise the handler fills the emptied list with
// pairs: a start counted from 1 and a length.
bool TErrorEdit::FetchErrors()
{
    if (!OnGetErrors)
        return false;
    FErrors.clear();
    OnGetErrors(this, text(), FErrors);
    return !FErrors.isEmpty();
}

void TErrorEdit::CheckErrors()
{
    FetchErrors();
    update();
}

// FUpdating makes Change skip the check for text set by the program. It is cleared on an exception
// too, or later typing would go unchecked.
void TErrorEdit::SetText(const QString& Text)
{
    FUpdating = true;
    try {
        TCustomEditBase::SetText(Text);
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TErrorEdit::Change()
{
    // Each change restarts the wait: with a delay of 500 ms, three keys typed 100 ms apart lead to
    // one check, 500 ms after the third.
    FTimer->SetEnabled(false);
    TCustomEditBase::Change();
    if (FUpdating)
        return;
    if (FCheckDelay != 0)
        FTimer->SetEnabled(true); // the check runs CheckDelay ms after the last change
    else {
        FetchErrors();
        update();
    }
}

void TErrorEdit::CMExit()
{
    FTimer->SetEnabled(false);
    // Leaving does not wait for the timer. With a delay of 0 Change has already checked.
    if (FCheckDelay > 0) {
        FetchErrors();
        update();
    }
    TCustomEditBase::CMExit();
}

QChar TErrorEdit::Converted(QChar C) const
{
    if (FCharCase == ecUpperCase)
        return C.toUpper();
    if (FCharCase == ecLowerCase)
        return C.toLower();
    return C;
}

void TErrorEdit::KeyPress(QChar& Key)
{
    TCustomEditBase::KeyPress(Key);
    if (Key.isNull())
        return;
    // Control keys (Escape, Enter, Backspace) keep their meaning: they are never replaced.
    if (IsControlChar(Key))
        return;
    if (Key.isSurrogate()) {
        // A character beyond the basic plane: left as it is, it goes in whole; not allowed, it is replaced.
        const char32_t C = KeyPressChar(Key);
        if (!FAllowedChars.isEmpty() && !(C != 0 && FAllowedChars.contains(QString::fromUcs4(&C, 1))))
            Key = FReplaceChar;
        return;
    }
    // Case comes first: with upper case and only "ABC" allowed, a typed "a" becomes "A" and
    // passes.
    Key = Converted(Key);
    if (!FAllowedChars.isEmpty() && !FAllowedChars.contains(Key))
        Key = FReplaceChar;
}

QString TErrorEdit::Filtered(const QString& Text) const
{
    QString R;
    R.reserve(Text.size());
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const QChar C = Text.at(I);
        // Line breaks and tabs from the clipboard are kept out of the one-line text.
        if (IsControlChar(C))
            continue;
        // A surrogate pair is tested and copied as one character, without case conversion, so it
        // is not split.
        if (C.isHighSurrogate() && I + 1 < Text.size() && Text.at(I + 1).isLowSurrogate()) {
            const QString Pair = Text.mid(I, 2);
            ++I;
            if (FAllowedChars.isEmpty() || FAllowedChars.contains(Pair))
                R += Pair;
            else
                R += FReplaceChar;
            continue;
        }
        // Half a pair is no character: it is dropped when everything is allowed, otherwise
        // replaced.
        if (C.isSurrogate()) {
            if (!FAllowedChars.isEmpty())
                R += FReplaceChar;
            continue;
        }
        const QChar K = Converted(C);
        R += !FAllowedChars.isEmpty() && !FAllowedChars.contains(K) ? FReplaceChar : K;
    }
    return R;
}

void TErrorEdit::WMPaste()
{
    TCustomEditBase::PasteFromClipboard();
    if (!FAllowedChars.isEmpty() || FCharCase != ecNormal) {
        const int32_t Caret = cursorPosition();
        // The whole text is filtered, not just the pasted part. It can get shorter because control
        // characters drop out, so the caret is limited: caret 8 in a text of 6 ends at 6.
        const QString F = Filtered(text());
        if (F != text()) {
            setText(F);
            setCursorPosition(qMin(Caret, int32_t(F.size())));
        }
    }
    if (OnPaste)
        OnPaste(this);
}

void TErrorEdit::CutToClipboard()
{
    cut();
    if (OnCut)
        OnCut(this);
}

void TErrorEdit::DefaultKeyPress(QKeyEvent* Event)
{
    // Caught here so that the cut key fires OnCut as the menu entry does.
    if (Event->matches(QKeySequence::Cut)) {
        CutToClipboard();
        Event->accept();
        return;
    }
    TCustomEditBase::DefaultKeyPress(Event);
}

void TErrorEdit::contextMenuEvent(QContextMenuEvent* Event)
{
    QMenu* Menu = createStandardContextMenu();
    if (!Menu)
        return;
    // popup returns at once, so the menu has to delete itself when closed.
    Menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* A : Menu->actions()) {
        const QString N = vcl_detail::EditMenuActionName(A);
        if (N == QLatin1String("edit-paste") || N == QLatin1String("edit-cut")) {
            // Qt's own connection must go first, or the action would run twice, once without the
            // filter and the events.
            QObject::disconnect(A, &QAction::triggered, nullptr, nullptr);
            QObject::connect(A, &QAction::triggered, this, [this, N] {
                Guarded([this, N] {
                    if (N == QLatin1String("edit-paste"))
                        Perform(WM_PASTE);
                    else
                        CutToClipboard();
                });
            });
        }
    }
    Menu->popup(Event->globalPos());
}

bool TErrorEdit::event(QEvent* Event)
{
    const bool R = TCustomEditBase::event(Event);
    switch (Event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::FontChange:
        update(); // selection colours and marks follow at once
        break;
    default: break;
    }
    return R;
}

int32_t TErrorEdit::XOf(int32_t Index) const
{
    // The line edit reports only its caret's place: other places are measured from there.
    const QString T = text();
    const QFontMetrics FM(font());
    const int32_t Caret = cursorPosition();
    const int32_t CaretX = cursorRect().x() + 5; // the caret rectangle reaches 5 pixels left of the caret
    const int32_t I = qBound(0, Index, int32_t(T.size()));
    // With characters 8 pixels wide and the caret at index 3 and x 40, index 1 lies at 40 + 8 - 24
    // = 24. Starting from the caret also takes in horizontal scrolling.
    return CaretX + FM.horizontalAdvance(T.left(I)) - FM.horizontalAdvance(T.left(Caret));
}

QList<QRect> TErrorEdit::ErrorMarkRects() const
{
    QList<QRect> R;
    const QString T = text();
    if (T.isEmpty() || !isEnabled())
        return R;
    const QFontMetrics FM(font());
    const int32_t Bottom = height();
    // A last number without a partner is skipped.
    for (qsizetype I = 0; I + 1 < FErrors.size(); I += 2) {
        // 64 bits keep Start + Len from overflowing. The pair 2, 3 marks the characters at indexes
        // 1 to 3.
        const int64_t Start = int64_t(FErrors.at(I)) - 1;
        const int64_t Len = FErrors.at(I + 1);
        if (Start < 0 || Start >= T.size() || Len <= 0)
            continue;
        const int32_t X1 = XOf(int32_t(Start));
        // A stretch running past the end is marked up to the last character.
        const int32_t X2 =
            Start + Len >= T.size() ? X1 + FM.horizontalAdvance(T.mid(Start, Len)) : XOf(int32_t(Start + Len));
        R.append(QRect(QPoint(X1, Bottom - 4), QPoint(X2 - 1, Bottom - 1)));
    }
    return R;
}

QImage TErrorEdit::ErrorTile()
{
    QImage Tile(4, 4, QImage::Format_RGB32);
    Tile.fill(Qt::white);
    // The red points step down through rows 1, 2, 3 and back to 2, so tiles side by side join into
    // a zigzag line.
    for (const QPoint P : {QPoint(0, 1), QPoint(1, 2), QPoint(2, 3), QPoint(3, 2)})
        Tile.setPixel(P, qRgb(255, 0, 0));
    return Tile;
}

void TErrorEdit::DrawContent(QPainter& Painter)
{
    const QList<QRect> Marks = ErrorMarkRects();
    if (Marks.isEmpty())
        return;
    static const QBrush Brush(ErrorTile());
    for (const QRect& M : Marks)
        Painter.fillRect(M, Brush);
}

void TErrorEdit::paintEvent(QPaintEvent* Event)
{
    TCustomEditBase::paintEvent(Event);
    QPainter P(this);
    DrawContent(P);
}

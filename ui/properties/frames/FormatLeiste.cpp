/*
 * Implements two tool bar controls for text formatting: a button that can also look undecided, and
 * a font size box that filters its input and hands the text to OnApply. Keys reach the box through
 * the edit's event filter or through keyPressEvent, and both ask KeyTaken first. Choosing an
 * entry, pressing Enter and leaving the box all end in Apply. FShowing and FApplied suppress calls
 * that would come from ShowText or from the focus change after Enter.
 */
#include "ui/properties/frames/FormatLeiste.h"

#include "ui/controls/buttons/CommandImages.h"
#include "ui/controls/edits/NumEdit.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>

void TFormatKnopf::SetUndecided(bool Value)
{
    // An undecided button is never left down. Clearing the undecided state does not touch the down
    // state, so ShowDown sets that itself.
    if (Value)
        SetDown(false);
    if (FUndecided != Value) {
        FUndecided = Value;
        update();
    }
}

void TFormatKnopf::ShowDown(bool Value)
{
    SetUndecided(false);
    SetDown(Value);
}

void TFormatKnopf::paintEvent(QPaintEvent* Event)
{
    TImgSpeedBtn::paintEvent(Event);
    if (!FUndecided)
        return;
    QPainter p(this);
    p.setPen(Qt::NoPen);
    // The sparse dot pattern is laid over the finished button, so its image stays visible between
    // the dots.
    p.setBrush(QBrush(palette().color(QPalette::Mid), Qt::Dense6Pattern));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

TFormatKnopf* FormatKnopf(QWidget* Parent, QBoxLayout* Zeile, const char* Bild, const QString& Hint,
                          int32_t GroupIndex)
{
    auto* b = new TFormatKnopf(Parent);
    const int32_t index = ThemeImageIndex(QString::fromLatin1(Bild), 16);
    b->SetEnabledImages(ThemeImages(16));
    b->SetEnabledIndex(index);
    b->SetDisabledIndex(index);
    b->SetHint(Hint);
    b->setAccessibleName(QString(Hint).replace(u'\n', u' '));
    b->SetFlat(true);
    b->setFixedSize(24, 24);
    if (GroupIndex > 0) {
        b->SetGroupIndex(GroupIndex);
        // A grouped button normally cannot be released by clicking it again; this allows a group
        // with none down.
        b->SetAllowAllUp(true);
    }
    Zeile->addWidget(b);
    return b;
}

TSchriftgradBox::TSchriftgradBox(QWidget* Parent, int32_t MaxLength, bool Komma) : QComboBox(Parent), FKomma(Komma)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // A completer could turn a typed 1 into 10 before the user has finished.
    setCompleter(nullptr);
    for (int32_t size : {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48})
        addItem(QString::number(size));
    lineEdit()->setMaxLength(MaxLength);
    lineEdit()->installEventFilter(this);
    setToolTip(QStringLiteral("Schriftgrad"));
    setAccessibleName(QStringLiteral("Schriftgrad"));
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 40);
    QObject::connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (!FShowing)
            Apply(true);
    });
}

// Shows a size without applying it. A size outside the list, such as 13, gives index -1, which
// clears the edit, so the text has to be set after the index.
void TSchriftgradBox::ShowText(const QString& Text)
{
    const QScopedValueRollback<bool> zeigen(FShowing, true);
    const int32_t index = findText(Text);
    setCurrentIndex(index);
    setEditText(Text);
}

void TSchriftgradBox::Apply(bool ItemChosen)
{
    if (OnApply)
        OnApply(currentText(), ItemChosen);
}

// Returns true when the key is used up and must not reach the edit.
bool TSchriftgradBox::KeyTaken(QKeyEvent* Key)
{
    if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
        Apply(false);
        // setFocus runs focusOutEvent before it returns; the flag keeps that from applying the
        // same text a second time.
        FApplied = true;
        if (Editor)
            Editor->setFocus(Qt::OtherFocusReason);
        FApplied = false;
        return true;
    }
    if (Key->matches(QKeySequence::Paste)) {
        PasteSize();
        return true;
    }
    const QString text = Key->text();
    if ((text == QStringLiteral(".") || text == QStringLiteral(",")) &&
        !(Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // The decimal comma, from the full stop and the keypad alike; refused with a word where the size
        // takes no decimals or already has its comma.
        const QString why =
            NumEditLogic::DecimalMarkRefusal(NumberSpotOf(lineEdit(), FKomma, false, lineEdit()->maxLength()));
        if (why.isEmpty())
            lineEdit()->insert(QStringLiteral(","));
        else
            RefuseNumberInput(lineEdit(), why);
        return true;
    }
    if (text.isEmpty() || Key->key() == Qt::Key_Backspace || Key->key() == Qt::Key_Delete ||
        Key->key() == Qt::Key_Tab || Key->key() == Qt::Key_Backtab || Key->key() == Qt::Key_Escape ||
        (Key->modifiers() & Qt::ControlModifier))
        return false; // caret keys, deleting, leaving and shortcuts pass
    // Letters and signs are swallowed here, while digits go on to the edit.
    for (const QChar c : text)
        if (!c.isDigit() && !(FKomma && c == u','))
            return true;
    return false;
}

bool TSchriftgradBox::eventFilter(QObject* Watched, QEvent* Event)
{
    // The event type is tested before the cast, which is valid for key events alone.
    if (Watched == lineEdit() && Event->type() == QEvent::KeyPress && KeyTaken(static_cast<QKeyEvent*>(Event)))
        return true;
    return QComboBox::eventFilter(Watched, Event);
}

void TSchriftgradBox::keyPressEvent(QKeyEvent* Event)
{
    // The combo box hands keys to its edit without the edit's filter: the same rules here.
    if (KeyTaken(Event)) {
        Event->accept();
        return;
    }
    QComboBox::keyPressEvent(Event);
}

// Shared by the paste shortcut and the context menu, with the length and comma limits that typing
// has. The reason for a refusal is not used here.
void TSchriftgradBox::PasteSize()
{
    QString why;
    (void)PasteNumberInto(lineEdit(), NumberSpotOf(lineEdit(), FKomma, false, lineEdit()->maxLength()), why);
}

void TSchriftgradBox::contextMenuEvent(QContextMenuEvent* Event)
{
    // Qt gives the edit of a combo box no menu of its own.
    vcl_detail::PopupEditMenu(lineEdit()->createStandardContextMenu(), Event->globalPos(), this, [this] { PasteSize(); });
}

void TSchriftgradBox::focusOutEvent(QFocusEvent* Event)
{
    QComboBox::focusOutEvent(Event);
    // Closing the own drop-down list is no leaving.
    if (FApplied || Event->reason() == Qt::PopupFocusReason || (view() && view()->isVisible()))
        return;
    // Leaving the box applies the text even if it was not edited, with ItemChosen false as for
    // Enter.
    Apply(false);
}

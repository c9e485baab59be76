/*
 * Draws a grey prompt in an edit or memo that is empty or at design time. The setters and the
 * focus and text hooks do no drawing themselves: they only schedule a repaint, and paintEvent then
 * asks ShowsPrompt whether the prompt is due. DrawPrompt takes its text, font and colour from
 * PromptDrawing, so both controls look alike. The edit paints itself first and puts the prompt on
 * top, while the memo paints the prompt instead of its content and works on its viewport
 * throughout.
 */
#include "ui/controls/edits/PromptEditing.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace PromptDrawing {
QFont PromptFont()
{
    QFont F(QStringLiteral("Arial"));
    F.setPointSize(9);
    F.setItalic(true);
    return F;
}

QColor PromptColor() { return QColor(128, 128, 128); }

// An empty result means that nothing is drawn. That happens only at run time: at design time an
// empty prompt becomes "Edit1" for a control of that name, or "Prompt" for one without a name.
QString PromptText(const QString& Prompt, bool Designing, const QString& Name)
{
    if (!Prompt.isEmpty() || !Designing)
        return Prompt;
    return Name.isEmpty() ? QStringLiteral("Prompt") : Name;
}
} // namespace PromptDrawing

// ---------------------------------------------------------------- single line

TPromptEdit::TPromptEdit(QWidget* Parent) : TCustomEditBase(Parent) {}

void TPromptEdit::ApplyPrompt(const QString& Value)
{
    if (Value == FPrompt)
        return;
    FPrompt = Value;
    update();
}

void TPromptEdit::ApplyPromptFocused(bool Value)
{
    if (Value == FPromptFocused)
        return;
    FPromptFocused = Value;
    update();
}

// Focus hides the prompt, even at design time, unless FPromptFocused is set. True says only that
// the state fits; DrawPrompt still draws nothing when the prompt text is empty.
bool TPromptEdit::ShowsPrompt() const { return (text().isEmpty() || FDesigning) && (!hasFocus() || FPromptFocused); }

void TPromptEdit::Change()
{
    update();
    TCustomEditBase::Change();
}

void TPromptEdit::CMEnter()
{
    TCustomEditBase::CMEnter();
    // The repaint is needed because focus is part of ShowsPrompt, which is evaluated again when
    // the paint event arrives.
    update();
}

void TPromptEdit::CMExit()
{
    TCustomEditBase::CMExit();
    update();
}

void TPromptEdit::KeyUp(uint16_t& Key, TShiftState Shift)
{
    TCustomEditBase::KeyUp(Key, Shift);
    // Fires on every key release, whether or not the caret moved, so a handler has to compare
    // positions itself if it needs real moves.
    if (OnSelChanged)
        OnSelChanged(this);
}

void TPromptEdit::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomEditBase::MouseUp(Button, Shift, X, Y);
    if (OnSelChanged)
        OnSelChanged(this);
}

void TPromptEdit::DrawPrompt(QPainter& Painter)
{
    const QString T = PromptDrawing::PromptText(FPrompt, FDesigning, objectName());
    if (T.isEmpty())
        return;
    QStyleOptionFrame Opt;
    initStyleOption(&Opt);
    // The prompt is placed in the style's contents rectangle less the text margins, with 2 more
    // pixels off the left and right.
    QRect R = style()->subElementRect(QStyle::SE_LineEditContents, &Opt, this);
    const QMargins M = textMargins();
    R = R.marginsRemoved(M).adjusted(2, 0, -2, 0);
    // At design time a text may be there: the prompt covers it.
    if (!text().isEmpty())
        Painter.fillRect(R, palette().base());
    Painter.setFont(PromptDrawing::PromptFont());
    Painter.setPen(PromptDrawing::PromptColor());
    // Measured with the painter's font, so the prompt font must be set before this line or the
    // text would be cut at the wrong width.
    const QString Elided = QFontMetrics(Painter.font()).elidedText(T, Qt::ElideRight, R.width());
    Painter.drawText(R, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Elided);
}

void TPromptEdit::paintEvent(QPaintEvent* Event)
{
    TCustomEditBase::paintEvent(Event);
    if (!ShowsPrompt())
        return;
    // Opened only after the base class has finished painting, since a widget can have just one
    // active painter at a time.
    QPainter P(this);
    DrawPrompt(P);
}

// ---------------------------------------------------------------- multi-line

TPromptMemo::TPromptMemo(QWidget* Parent) : TWinControlBase<QPlainTextEdit>(Parent)
{
    // Qt reports typed and assigned text alike through textChanged, so this connection brings both
    // to Change.
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] { Guarded([this] { Change(); }); });
}

void TPromptMemo::SetText(const QString& Value)
{
    // Setting the same text again would reset the caret and the undo history and report a change
    // that did not happen.
    if (Value != toPlainText())
        setPlainText(Value);
}

void TPromptMemo::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    // A scroll area shows its content in the viewport; updating the memo itself would not repaint
    // it.
    viewport()->update();
}

void TPromptMemo::ApplyPrompt(const QString& Value)
{
    if (Value == FPrompt)
        return;
    FPrompt = Value;
    viewport()->update();
}

void TPromptMemo::ApplyPromptFocused(bool Value)
{
    if (Value == FPromptFocused)
        return;
    FPromptFocused = Value;
    viewport()->update();
}

bool TPromptMemo::ShowsPrompt() const
{
    return (toPlainText().isEmpty() || FDesigning) && (!hasFocus() || FPromptFocused);
}

Qt::Alignment TPromptMemo::PromptAlignment() const
{
    // Any value other than right or centre falls back to left.
    const Qt::Alignment H = FAlignment == taRightJustify ? Qt::AlignRight
        : FAlignment == taCenter                         ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
    return H | Qt::AlignTop;
}

void TPromptMemo::Change()
{
    viewport()->update();
    TWinControlBase<QPlainTextEdit>::Change();
}

void TPromptMemo::CMEnter()
{
    TWinControlBase<QPlainTextEdit>::CMEnter();
    viewport()->update();
}

void TPromptMemo::CMExit()
{
    TWinControlBase<QPlainTextEdit>::CMExit();
    viewport()->update();
}

void TPromptMemo::KeyUp(uint16_t& Key, TShiftState Shift)
{
    TWinControlBase<QPlainTextEdit>::KeyUp(Key, Shift);
    if (OnSelChanged)
        OnSelChanged(this);
}

void TPromptMemo::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TWinControlBase<QPlainTextEdit>::MouseUp(Button, Shift, X, Y);
    if (OnSelChanged)
        OnSelChanged(this);
}

void TPromptMemo::DrawPrompt(QPainter& Painter)
{
    const QString T = PromptDrawing::PromptText(FPrompt, FDesigning, objectName());
    if (T.isEmpty())
        return;
    // The memo erases its own background, so a text shown at design time is covered.
    const QRect R = viewport()->rect().adjusted(2, 1, -2, -1);
    Painter.fillRect(viewport()->rect(), palette().base());
    Painter.setFont(PromptDrawing::PromptFont());
    Painter.setPen(PromptDrawing::PromptColor());
    Painter.drawText(R, int(PromptAlignment()) | Qt::TextWordWrap, T);
}

void TPromptMemo::paintEvent(QPaintEvent* Event)
{
    if (ShowsPrompt()) {
        // Paint events of a scroll area are meant for its viewport, so the painter must be opened
        // there and not on the memo.
        QPainter P(viewport());
        DrawPrompt(P);
        return;
    }
    TWinControlBase<QPlainTextEdit>::paintEvent(Event);
}

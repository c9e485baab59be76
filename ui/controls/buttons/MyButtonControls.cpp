/*
 * Implements check boxes, radio buttons, their wrapping variants and a radio group on top of Qt's
 * buttons. An event filter on each tracked form records the form in a shared set while its show
 * event runs, and TMyRadioButton consults that set before it accepts a change from code. Tooltip
 * events are answered in the shared base with a hint computed at that moment. The wrapping
 * variants share one measuring and one painting routine, which have to agree on gap and text
 * flags. The group rebuilds its buttons from the item list and reads the selection from the
 * buttons themselves.
 */
#include "ui/controls/buttons/MyButtonControls.h"

#include <QGridLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QSet>
#include <QStyleOptionButton>
#include <QToolTip>

// ---------------------------------------------------------------- form show tracking

namespace {
// The one set shared by all trackers; a form is in it only while its show event is being handled.
QSet<const QWidget*>& ShowingForms()
{
    static QSet<const QWidget*> forms;
    return forms;
}

// Wraps a form's show handling, so that controls can tell they are inside it.
class TShowTracker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // FInside lets a nested show event of the same form take the normal route instead of being
        // wrapped again.
        if (Event->type() != QEvent::Show || FInside || !Watched->isWidgetType())
            return false;
        auto* form = static_cast<QWidget*>(Watched);
        FInside = true;
        ShowingForms().insert(form);
        // The guard clears both marks on every way out, including an exception from the form's
        // show handling.
        const auto done = qScopeGuard([&] {
            ShowingForms().remove(form);
            FInside = false;
        });
        // QObject declares event() public while QWidget has it protected, hence the cast; the call
        // is virtual, so the form's own override still runs. Calling it directly does not pass the
        // event filters again, and returning true keeps Qt from delivering the event a second
        // time.
        static_cast<QObject*>(form)->event(Event);
        return true;
    }

private:
    bool FInside = false;
};

// The property limits each form to one tracker, however many buttons ask for it. The tracker is a
// child of the form and is deleted with it.
void TrackShowOf(QWidget* Form)
{
    if (!Form || Form->property("kalShowTracked").toBool())
        return;
    Form->setProperty("kalShowTracked", true);
    Form->installEventFilter(new TShowTracker(Form));
}
} // namespace

bool FormIsShowing(const QWidget* Form) { return ShowingForms().contains(Form); }

// ---------------------------------------------------------------- shared base

template <class QtButton>
bool TMyButtonBase<QtButton>::event(QEvent* Event)
{
    if (Event->type() == QEvent::ToolTip) {
        QString hint;
        this->Guarded([&] { hint = HintText(); });
        const auto* help = static_cast<QHelpEvent*>(Event);
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    // A new parent can mean a new window, and Polish arrives before the button is first shown,
    // when its final window is normally known.
    if (Event->type() == QEvent::ParentChange || Event->type() == QEvent::Polish)
        TrackShowOf(this->window());
    return TWinControlBase<QtButton>::event(Event);
}

// The event() template is defined in this source file, so another Qt button type needs its own
// instantiation here to link.
template class TMyButtonBase<QCheckBox>;
template class TMyButtonBase<QRadioButton>;

// ---------------------------------------------------------------- check box and radio button

void TMyCheckBox::SetChecked(bool Value)
{
    // A grayed box counts as checked in Qt, so without the second test SetChecked(true) would
    // leave it grayed.
    if (isChecked() == Value && checkState() != Qt::PartiallyChecked)
        return;
    setChecked(Value);
    // Qt's setChecked does not emit clicked, so the click is raised here by hand and happens once.
    DoClick();
}

TMyRadioButton::TMyRadioButton(QWidget* AOwner) : TMyButtonBase<QRadioButton>(AOwner) { TrackShowOf(window()); }

void TMyRadioButton::SetChecked(bool Value)
{
    // Tracks the current window before asking, as the button may have moved since its
    // construction.
    TrackShowOf(window());
    if (FormIsShowing(window()))
        return;
    setChecked(Value);
}

// ---------------------------------------------------------------- multi-line variants

namespace {
// Shared by measuring and painting, so that lines break at the same places in both.
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

// Keeps the button's current width and answers the height its text needs there. With a 13-pixel
// indicator ind is 17 and the width at least 37; a text 30 high gives 32, and one 12 high gives
// 15, because the indicator is the taller.
QSize WrappedHint(const QAbstractButton* Button, QStyle::PixelMetric Indicator)
{
    const int ind = Button->style()->pixelMetric(Indicator, nullptr, Button) + 4;
    const int width = qMax(Button->width(), ind + 20);
    const QRect text = Button->fontMetrics().boundingRect(QRect(0, 0, width - ind, 10000), TextFlags, Button->text());
    return QSize(width, qMax(text.height(), ind - 4) + 2);
}

void PaintWrapped(QAbstractButton* Button, QStyle::PrimitiveElement Element, QStyle::PixelMetric Indicator)
{
    QPainter p(Button);
    QStyleOptionButton opt;
    opt.initFrom(Button);
    opt.state |= Button->isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (Button->isDown())
        opt.state |= QStyle::State_Sunken;
    const int ind = Button->style()->pixelMetric(Indicator, nullptr, Button);
    opt.rect = QRect(0, (Button->height() - ind) / 2, ind, ind);
    Button->style()->drawPrimitive(Element, &opt, &p, Button);
    // The gap of 4 has to match the one in WrappedHint, or the text would wrap differently from
    // what was measured.
    const QRect text(ind + 4, 0, Button->width() - ind - 4, Button->height());
    p.setPen(
        Button->palette().color(Button->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(text, TextFlags, Button->text());
}
} // namespace

TMultilineCheckBox::TMultilineCheckBox(QWidget* AOwner) : TMyButtonBase<QCheckBox>(AOwner) {}

QSize TMultilineCheckBox::sizeHint() const { return WrappedHint(this, QStyle::PM_IndicatorWidth); }

// The whole rectangle counts as the button, so clicks on any caption line work; answering false
// stops the mouse from pressing it.
bool TMultilineCheckBox::hitButton(const QPoint& Pos) const { return !FDontUncheck && rect().contains(Pos); }

void TMultilineCheckBox::keyPressEvent(QKeyEvent* Event)
{
    // Space is swallowed on press and on release alike; accepting the event also keeps it from
    // going on to the parent.
    if (FDontUncheck && Event->key() == Qt::Key_Space) {
        Event->accept();
        return;
    }
    TMyButtonBase<QCheckBox>::keyPressEvent(Event);
}

void TMultilineCheckBox::keyReleaseEvent(QKeyEvent* Event)
{
    if (FDontUncheck && Event->key() == Qt::Key_Space) {
        Event->accept();
        return;
    }
    TMyButtonBase<QCheckBox>::keyReleaseEvent(Event);
}

void TMultilineCheckBox::paintEvent(QPaintEvent*)
{
    PaintWrapped(this, QStyle::PE_IndicatorCheckBox, QStyle::PM_IndicatorWidth);
}

TMultilineRadioButton::TMultilineRadioButton(QWidget* AOwner) : TMyButtonBase<QRadioButton>(AOwner) {}

QSize TMultilineRadioButton::sizeHint() const { return WrappedHint(this, QStyle::PM_ExclusiveIndicatorWidth); }

void TMultilineRadioButton::paintEvent(QPaintEvent*)
{
    PaintWrapped(this, QStyle::PE_IndicatorRadioButton, QStyle::PM_ExclusiveIndicatorWidth);
}

// ---------------------------------------------------------------- radio group

TMyRadioGroup::TMyRadioGroup(QWidget* AOwner) : TWinControlBase<QGroupBox>(AOwner) { setLayout(new QGridLayout); }

void TMyRadioGroup::SetItems(const QStringList& Value)
{
    // The selection is read before the old buttons are deleted, as it exists only in them. It is
    // restored by position: index 3 with two new items becomes -1.
    const int32_t index = ItemIndex();
    qDeleteAll(FButtons);
    FButtons.clear();
    FItems = Value;
    for (const QString& item : FItems) {
        auto* button = new TMyRadioButton(this);
        button->SetCaption(item);
        button->OnClick = [this](TObject*) { Click(); };
        FButtons.append(button);
    }
    Arrange();
    SetItemIndex(index < FButtons.size() ? index : -1);
}

int32_t TMyRadioGroup::ItemIndex() const
{
    for (int32_t i = 0; i < FButtons.size(); ++i)
        if (FButtons[i]->isChecked())
            return i;
    return -1;
}

// Qt refuses to uncheck the checked button of an exclusive set, so exclusivity is lifted around
// each change; that makes -1 clear the selection. Qt's setChecked is used instead of SetChecked,
// so this also works while the form is showing, and it raises no click.
void TMyRadioGroup::SetItemIndex(int32_t Value)
{
    for (int32_t i = 0; i < FButtons.size(); ++i) {
        FButtons[i]->setAutoExclusive(false);
        FButtons[i]->setChecked(i == Value);
        FButtons[i]->setAutoExclusive(true);
    }
}

void TMyRadioGroup::SetColumns(int32_t Value)
{
    // The lower bound of 1 also keeps Arrange from dividing by zero.
    Value = qBound(1, Value, 16);
    if (Value != FColumns) {
        FColumns = Value;
        Arrange();
    }
}

// Fills column by column, with rows rounded up: 5 buttons in 2 columns give 3 rows, so button 3
// goes to row 0, column 1. Adding a button that is already in the grid moves it. The cast relies
// on the grid layout set in the constructor.
void TMyRadioGroup::Arrange()
{
    auto* grid = static_cast<QGridLayout*>(layout());
    const int32_t rows = (FButtons.size() + FColumns - 1) / FColumns;
    for (int32_t i = 0; i < FButtons.size(); ++i)
        grid->addWidget(FButtons[i], rows ? i % rows : 0, rows ? i / rows : 0);
}

// TNumUpDown and TListUpDown.
#include "ui/controls/grid/GridSpinners.h"

#include "foundation/settings/Basics.h"
#include "platform/gdi/WinTypes.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/ControlPaint.h"

#include <QPainter>

namespace {
// Width in pixels of one column of spin buttons; a horizontal list spinner takes twice this, since
// its buttons stand side by side.
constexpr int32_t SpinWidth = 13;
constexpr int32_t MaxSpinHeight = 33;
} // namespace

// ================================================================ TNumUpDown

TNumUpDown::TNumUpDown(QWidget* Parent) : TCustomControlBase(Parent)
{
    resize(62, 22);
    FNumEdit = new TNumEdit(this);
    FNumEdit->SetAlignment(taRightJustify);
    FNumEdit->SetThousands(true);
    FUpDown = new TMyUpDown(this);
    FUpDown->SetThousands(true);
    // The association lets the buttons write their position into the edit. ApplyText drops it for
    // an empty text, and ApplyValue restores it.
    FUpDown->SetAssociate(FNumEdit);
    setFocusProxy(FNumEdit);
    FNumEdit->OnChange = [this](TObject*) {
        if (OnChange)
            OnChange(this);
        ValueChange();
    };
    FUpDown->OnChange = [this](TObject*) {
        if (OnChange)
            OnChange(this);
        ValueChange();
    };
    // FBtnClicked tells EditKeyDown that the next editing key may meet a number with separators.
    // When the edit did not have the focus, it gets it here and its number is shown grouped.
    FUpDown->OnClick = [this](TObject*, TUDBtnType Button) {
        FBtnClicked = true;
        if (!FNumEdit->hasFocus()) {
            FNumEdit->SetFocus();
            FNumEdit->SetText(FormatThousands(FNumEdit->Value()));
        }
        if (OnBtnClick)
            OnBtnClick(this, Button);
    };
    FNumEdit->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState Shift) { EditKeyDown(Key, Shift); };
    FNumEdit->OnKeyUp = [this](TObject*, uint16_t& Key, TShiftState Shift) {
        if (OnKeyUp)
            OnKeyUp(this, Key, Shift);
        // With AcceptReturn, Enter runs the same range check as leaving the field, after the
        // host's OnKeyUp has had its chance to change Key.
        if (AcceptReturn && Key == VK_RETURN)
            EditExit();
    };
    FNumEdit->OnEnter = [this](TObject*) {
        if (Trim(FNumEdit->Text()).isEmpty())
            FNumEdit->SetText(IntToStr(Min()));
    };
    FNumEdit->OnExit = [this](TObject*) { EditExit(); };
    ResizeControls();
}

// Associates the edit again first, because an earlier empty ApplyText may have detached it.
// FOldValue takes the value after clamping, so with AutoRange and a range of 1 to 100, setting 250
// shows 100 and Escape also returns to 100.
void TNumUpDown::ApplyValue(int32_t V)
{
    FUpDown->SetAssociate(FNumEdit);
    // std::clamp needs its upper bound not below the lower one, so a Max still smaller than Min is
    // treated as equal to Min.
    if (FAutoRange)
        V = std::clamp(V, Min(), std::max(Min(), Max()));
    FUpDown->SetPosition(V);
    // The text is left alone when it already reads as V, which keeps what the user typed; an empty
    // text is filled even if it would read as the same number.
    if (FNumEdit->Value() != V || FNumEdit->Text().isEmpty())
        FNumEdit->SetText(FUpDown->Thousands() ? FormatThousands(V) : IntToStr(V));
    FOldValue = V;
}

// Leaves FOldValue untouched, so Escape still returns to the value last given to ApplyValue, not
// to this text. The number is not clamped here either.
void TNumUpDown::ApplyText(const QString& Text)
{
    const QString t = Trim(Text);
    if (t.isEmpty()) {
        FUpDown->SetAssociate(nullptr);
        FNumEdit->SetText(QString());
        return;
    }
    FUpDown->SetAssociate(FNumEdit);
    int32_t v = 0;
    if (TryStrToInt(t, v))
        FUpDown->SetPosition(v), FNumEdit->SetText(FUpDown->Thousands() ? FormatThousands(v) : IntToStr(v));
    else
        FNumEdit->SetText(QString());
}

// A position below the new minimum is pulled up only with AutoRange; the edit is told the limit in
// both cases.
void TNumUpDown::ApplyMin(int32_t V)
{
    FUpDown->SetMin(V);
    if (FAutoRange && FUpDown->Position() < V)
        FUpDown->SetPosition(V);
    FNumEdit->SetMinValue(V);
}

void TNumUpDown::ApplyMax(int32_t V)
{
    FUpDown->SetMax(V);
    if (FAutoRange && FUpDown->Position() > V)
        FUpDown->SetPosition(V);
    FNumEdit->SetMaxValue(V);
}

void TNumUpDown::ApplyShowButtons(bool V)
{
    FShowButtons = V;
    FUpDown->setVisible(V);
    ResizeControls();
}

void TNumUpDown::ApplyThousands(bool V)
{
    FUpDown->SetThousands(V);
    FNumEdit->SetThousands(V);
    ResizeControls();
}

void TNumUpDown::ApplyReadOnly(bool V)
{
    FReadOnly = V;
    FNumEdit->SetReadOnly(V);
    if (isEnabled())
        FUpDown->setEnabled(!V);
}

void TNumUpDown::ResizeControls()
{
    QRect r = rect();
    const int32_t w = FShowButtons ? SpinWidth : 0;
    FNumEdit->setGeometry(r.left(), r.top(), std::max(0, r.width() - w), r.height());
    if (FShowButtons) {
        const int32_t h = std::min(r.height(), MaxSpinHeight);
        // QRect's right() and bottom() are one pixel short of the true edge, hence the + 1. In a
        // field 62 wide and 51 high the buttons start at x 49, where the edit ends, and at y (0 +
        // 50 + 1 - 33) / 2 = 9, centred.
        FUpDown->setGeometry(r.right() + 1 - w, (r.top() + r.bottom() + 1 - h) / 2, w, h);
    }
}

void TNumUpDown::resizeEvent(QResizeEvent* Event)
{
    TCustomControlBase::resizeEvent(Event);
    ResizeControls();
}

// An empty text first becomes Min. A number out of range then goes to OnRangeError, or without a
// handler gets the error sound and, with AutoRange, the nearest limit: 250 in a range of 1 to 100
// becomes 100. Unless the result is accepted, the focus returns to the edit.
void TNumUpDown::EditExit()
{
    if (Trim(FNumEdit->Text()).isEmpty())
        FNumEdit->SetText(IntToStr(Min()));
    // Moving to the cancel button must not trap the user in the field, so the range check is
    // skipped.
    if (FCancelButton && FCancelButton->hasFocus())
        return;
    int32_t v = FNumEdit->Value();
    if (v >= Min() && v <= Max())
        return;
    bool accept = false;
    if (OnRangeError) {
        // The handler may replace v, which is written back as given and not checked against the
        // range again.
        OnRangeError(this, v, accept);
        FNumEdit->SetText(IntToStr(v));
    } else {
        PlaySoundType(FSoundOnError);
        if (FAutoRange) {
            FNumEdit->SetText(IntToStr(v < Min() ? Min() : Max()));
            accept = true;
        }
    }
    if (!accept)
        FNumEdit->SetFocus();
}

void TNumUpDown::EditKeyDown(uint16_t& Key, TShiftState Shift)
{
    // Escape is consumed here and returns early, so the host's OnKeyDown does not see it. The
    // other keys, including Page Up and Page Down, still go on to that handler.
    if (Key == VK_ESCAPE) {
        FUpDown->SetPosition(FOldValue);
        FNumEdit->SetText(FUpDown->Thousands() ? FormatThousands(FOldValue) : IntToStr(FOldValue));
        Key = 0;
        return;
    }
    if (Key == VK_PRIOR)
        FUpDown->SetPosition(Max()), FNumEdit->SetText(IntToStr(Max()));
    else if (Key == VK_NEXT)
        FUpDown->SetPosition(Min()), FNumEdit->SetText(IntToStr(Min()));
    else if (FBtnClicked) {
        // After a spin click the number shows its separators; editing starts from the plain digits.
        const bool editKey = Key == VK_BACK || Key == VK_END || Key == VK_HOME || Key == VK_LEFT || Key == VK_RIGHT ||
            (Key >= '0' && Key <= '9');
        if (Thousands() && editKey)
            FNumEdit->SetText(IntToStr(FNumEdit->Value()));
        FBtnClicked = false;
    }
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

// ================================================================ TListUpDown

TListUpDown::TListUpDown(QWidget* Parent) : TCustomControlBase(Parent), FItems(std::make_unique<TStringList>())
{
    resize(124, 22);
    setFocusPolicy(Qt::StrongFocus);
    FUpDown = new TMyUpDown(this);
    FUpDown->SetOrientation(udVertical);
    FUpDown->SetMin(0);
    FUpDown->SetMax(0);
    // The buttons never take the focus; the field itself holds it, so the arrow keys keep reaching
    // KeyDown.
    FUpDown->setFocusPolicy(Qt::NoFocus);
    FUpDown->OnClick = [this](TObject*, TUDBtnType Button) {
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        // The index must follow the new position before OnBtnClick runs, so that the handler reads
        // the entry just chosen.
        TakePosition();
        if (OnBtnClick)
            OnBtnClick(this, Button);
    };
    ArrangeButtons();
}

TListUpDown::~TListUpDown() = default;

// In vertical orientation positions run against the list, so that stepping up moves towards the
// first entry: with 5 entries Max is 4, index 0 sits at position 4 and index 4 at position 0.
// IndexOf is the exact inverse, and both rely on Max being the count less one.
int32_t TListUpDown::PositionOf(int32_t Index) const
{
    return FUpDown->Orientation() == udVertical ? FUpDown->Max() - Index : Index;
}

int32_t TListUpDown::IndexOf(int32_t Position) const
{
    return FUpDown->Orientation() == udVertical ? FUpDown->Max() - Position : Position;
}

void TListUpDown::TakePosition()
{
    ApplyItemIndex(IndexOf(FUpDown->Position()));
    update();
}

// Value must not be this control's own list, which is emptied before Value is read. A null Value
// leaves no entries and the index -1.
void TListUpDown::ApplyItems(const TStrings* Value)
{
    FItems->Clear();
    if (Value)
        for (int i = 0; i < Value->Count(); ++i)
            FItems->AddObject(Value->Get(i), Value->GetObject(i));
    ItemsChanged();
}

void TListUpDown::ItemsChanged()
{
    // Max has to be set before the position, because PositionOf reads it.
    FUpDown->SetMax(std::max(0, FItems->Count() - 1));
    FUpDown->SetPosition(PositionOf(std::max(0, FItemIndex)));
    const int32_t index = FItemIndex;
    // -1 would not do, as it is a real result for an empty list and ApplyItemIndex would return
    // early. Change therefore runs on each call, even if the index stays the same. An index of 4
    // with 3 entries left becomes 2, and -1 becomes 0 once there are entries.
    FItemIndex = -2; // forces the clamped index to be stored
    ApplyItemIndex(index);
    update();
}

void TListUpDown::ApplyItemIndex(int32_t Index)
{
    const int32_t n = FItems->Count();
    Index = n == 0 ? -1 : std::clamp(Index, 0, n - 1);
    if (Index == FItemIndex)
        return;
    // Stored before the position is set and Change runs, so handlers already see the new index.
    FItemIndex = Index;
    if (Index >= 0)
        FUpDown->SetPosition(PositionOf(Index));
    update();
    Change();
}

QString TListUpDown::QueryText() const { return FItemIndex >= 0 ? FItems->Get(FItemIndex) : QString(); }

void TListUpDown::ApplyText(const QString& Text)
{
    if (const int i = FItems->IndexOf(Text); i >= 0)
        ApplyItemIndex(i);
}

int32_t TListUpDown::QueryValue() const
{
    // The object slot of an entry holds a plain number rather than a pointer to follow. 0 is
    // returned both without a selection and for an entry that stores 0.
    return FItemIndex >= 0 ? int32_t(reinterpret_cast<intptr_t>(FItems->GetObject(FItemIndex))) : 0;
}

// The first entry with this number wins; if none has it, the selection stays as it was.
void TListUpDown::ApplyValue(int32_t Value)
{
    for (int i = 0; i < FItems->Count(); ++i)
        if (reinterpret_cast<intptr_t>(FItems->GetObject(i)) == Value) {
            ApplyItemIndex(i);
            return;
        }
}

void TListUpDown::ApplyOrientation(TUDOrientation Value)
{
    if (Value == FUpDown->Orientation())
        return;
    FUpDown->SetOrientation(Value);
    // The index stays but its position depends on the orientation: index 1 of 5 entries is
    // position 3 vertically and 1 horizontally.
    FUpDown->SetPosition(PositionOf(std::max(0, FItemIndex)));
    ArrangeButtons();
}

void TListUpDown::Change()
{
    if (OnChange)
        OnChange(this);
}

void TListUpDown::KeyDown(uint16_t& Key, TShiftState Shift)
{
    TCustomControlBase::KeyDown(Key, Shift);
    // Key is read after the base class has had it by reference, so a key cleared there moves
    // nothing. Keys handled below are set to 0 as consumed.
    switch (Key) {
    case VK_UP: FUpDown->ClickUp(); break;
    case VK_DOWN: FUpDown->ClickDown(); break;
    // Max is the first entry in vertical orientation but the last one in horizontal orientation.
    case VK_PRIOR: FUpDown->SetPosition(FUpDown->Max()); break;
    case VK_NEXT: FUpDown->SetPosition(FUpDown->Min()); break;
    default: return;
    }
    TakePosition();
    Key = 0;
}

void TListUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControlBase::MouseDown(Button, Shift, X, Y);
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
}

void TListUpDown::ArrangeButtons()
{
    const int32_t w = FUpDown->Orientation() == udVertical ? SpinWidth : 2 * SpinWidth;
    const QRect r = rect();
    if (r.height() > MaxSpinHeight)
        FUpDown->setGeometry(r.right() + 1 - w, (r.top() + r.bottom() + 1 - MaxSpinHeight) / 2, w, MaxSpinHeight);
    else
        FUpDown->setGeometry(r.right() + 1 - w, r.top(), w, r.height());
}

void TListUpDown::resizeEvent(QResizeEvent* Event)
{
    TCustomControlBase::resizeEvent(Event);
    ArrangeButtons();
}

void TListUpDown::focusInEvent(QFocusEvent* Event)
{
    TCustomControlBase::focusInEvent(Event);
    // paintEvent picks its colours by focus, so gaining or losing it needs a repaint.
    update();
}

void TListUpDown::focusOutEvent(QFocusEvent* Event)
{
    TCustomControlBase::focusOutEvent(Event);
    update();
}

void TListUpDown::paintEvent(QPaintEvent* Event)
{
    (void)Event;
    QPainter p(this);
    QRect r = rect().adjusted(0, 0, -FUpDown->width(), 0);
    const bool focused = hasFocus();
    p.fillRect(rect(), QColor(Qt::white));
    // Leaving out one pixel on each side keeps a white frame around the highlighted or
    // base-coloured area.
    const QRect inner = r.adjusted(1, 1, -1, -1);
    p.fillRect(inner, focused ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base));
    p.setPen(!isEnabled()  ? QColorOf(clGrayText)
                 : focused ? palette().color(QPalette::HighlightedText)
                           : palette().color(QPalette::Text));
    if (FItemIndex < 0)
        return;
    const QRect text = inner.adjusted(1, 0, -1, 0);
    // The background and pen are already set for the state of the control, so the handler only has
    // to draw the entry inside the given rectangle.
    if (OnDrawItem) {
        OnDrawItem(this, p, FItemIndex, TRect::FromQRect(text));
        return;
    }
    const Qt::Alignment align = FAlignment == taRightJustify ? Qt::AlignRight
        : FAlignment == taCenter                             ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
    p.drawText(text, align | Qt::AlignVCenter, FItems->Get(FItemIndex));
}

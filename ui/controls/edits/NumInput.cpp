/*
 * Builds number inputs from an inner edit, a spin control beside it and a value bar that the input
 * paints itself. The spin control holds the range and position; values set by program, page keys
 * and bar drags go to that position, which in turn writes the edit's text. Two reference values
 * run alongside: one stored on entry or when a bar drag starts, to detect a change, and one that
 * Escape restores. Leaving the edit validates first and reports the value only if that succeeds,
 * unless the focus is going to the Cancel button. Both children must exist before the input wires
 * their events.
 */
#include "ui/controls/edits/NumInput.h"

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <climits>
#include <cmath>

// ---------------------------------------------------------------- logic

namespace NumInputLogic {
// Works inside a 2 pixel border and gives the bar the lowest 4 pixels. Width 62, Height 24,
// SpinWidth 13 with buttons, bar and Themed: the edit is (2, 2, 45, 18), the bar (2, 18, 47, 22)
// and the spin control (48, 1, 61, 23). Without Themed the spin control is (47, 0, 60, 24).
TInputLayout Arrange(int32_t Width, int32_t Height, int32_t SpinWidth, bool ShowButtons, bool ShowScrollbar,
                     bool Themed)
{
    TInputLayout L;
    TRect R(2, 2, Width - 2, Height - 2);
    const int32_t H = R.Bottom - R.Top;
    const int32_t E = ShowScrollbar ? H - 4 : H;
    const int32_t EditW = ShowButtons ? (R.Right - R.Left) - SpinWidth - 2 : (R.Right - R.Left);
    L.Edit = TRect(R.Left, R.Top, R.Left + EditW, R.Top + E);
    if (ShowScrollbar)
        L.ScrollBar = TRect(L.Edit.Left, L.Edit.Bottom, L.Edit.Right + 2, R.Bottom);
    if (ShowButtons) {
        if (Themed)
            R = TRect(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1);
        else
            R = TRect(R.Left, R.Top - 2, R.Right, R.Bottom + 2);
        const int32_t RH = R.Bottom - R.Top;
        // The spin control grows no taller than 33 pixels and is centred beyond that: a themed
        // Height of 60 leaves 1 to 59, so it stands from 13 to 46.
        if (RH > 33) {
            const int32_t Top = (R.Top + R.Bottom - 33) / 2;
            L.Spin = TRect(R.Right - SpinWidth, Top, R.Right, Top + 33);
        } else {
            L.Spin = TRect(R.Right - SpinWidth, R.Top, R.Right, R.Bottom);
        }
    }
    return L;
}

// An empty bar gives 0, which also avoids dividing by zero. Points beside the bar are clamped, so
// a drag past either end lands exactly on Min or Max.
float ScrollFraction(int32_t X, const TRect& Bar)
{
    const int32_t W = Bar.Right - Bar.Left;
    if (W <= 0)
        return 0;
    const float F = float(X - Bar.Left) / float(W);
    return F < 0 ? 0.0f : F > 1 ? 1.0f : F;
}

// The differences are taken in 64 bits because a range such as INT32_MIN to INT32_MAX does not fit
// in 32. The division truncates: 2 in 0 to 3 gives 66. An empty range gives 0.
int32_t IntPercent(int32_t Value, int32_t Min, int32_t Max)
{
    if (Max == Min)
        return 0;
    const int64_t P = (int64_t(Value) - Min) * 100 / (int64_t(Max) - Min);
    return int32_t(std::clamp<int64_t>(P, 0, 100));
}

// Rounds where IntPercent truncates: 2 in 0 to 3 gives 67. An empty range or a quotient that is
// not finite gives 0.
int32_t FloatPercent(double Value, double Min, double Max)
{
    if (Max - Min == 0)
        return 0;
    const double P = (Value - Min) * 100 / (Max - Min);
    if (!std::isfinite(P))
        return 0;
    // The inner clamp bounds a huge quotient before Round turns it into a whole number; the outer
    // one then limits the result to a percentage.
    return int32_t(std::clamp<double>(double(Round(std::clamp(P, -1e9, 1e9))), 0, 100));
}
} // namespace NumInputLogic

// ---------------------------------------------------------------- TCustomInput

TCustomInput::TCustomInput(QWidget* Parent) : TWinControlBase<QWidget>(Parent)
{
    // The input takes no focus of its own; Wire later makes the edit its focus proxy.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(62, 24);
}

QSize TCustomInput::sizeHint() const
{
    if (!FEdit || !FUpDown)
        return {62, 24};
    // The text area: the edit's text margins and the line edit's own 2 pixels on each side, 2 more
    // for the caret; around the edit the 2 pixel border of the input, then the spin buttons.
    const QMargins margins = FEdit->textMargins();
    const int32_t text = FEdit->fontMetrics().horizontalAdvance(WidestValueText());
    const int32_t textMargins = qMax(3, margins.left()) + qMax(3, margins.right());
    // Must agree with Arrange, which takes the same pixels off again. A text of 30 pixels gives 30
    // + 6 + 4 + 2 + 4 = 46, and 61 with a 13 pixel spin control; Arrange then leaves the edit 42,
    // which is the text, its margins and 6 more.
    int32_t width = text + textMargins + 4 + 2 + 4;
    if (FShowButtons)
        width += FUpDown->width() + 2;
    const int32_t line = FEdit->fontMetrics().height() + 4;
    const int32_t height = qMax(24, line + 4 + (FShowScrollbar ? 4 : 0));
    return {qMax(width, 40), height};
}

// Routes the edit's events to the input, so focus changes and keys in the edit drive validation
// and notification here. FEdit is used without a check, and ArrangeControls does nothing until
// both children exist, hence the call at the end.
void TCustomInput::Wire()
{
    // A dialog that makes the input its active control focuses the edit.
    setFocusProxy(FEdit);
    FEdit->SetAutoSelect(false);
    FEdit->setFrame(false);
    FEdit->OnEnter = [this](TObject*) { EditEnter(); };
    FEdit->OnExit = [this](TObject*) { EditExit(); };
    FEdit->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState Shift) { EditKeyDown(Key, Shift); };
    FEdit->OnKeyPress = [this](TObject*, QChar& Key) { EditKeyPress(Key); };
    FEdit->OnKeyUp = [this](TObject*, uint16_t& Key, TShiftState Shift) { EditKeyUp(Key, Shift); };
    FEdit->OnClick = [this](TObject*) { Click(); };
    FEdit->OnDblClick = [this](TObject*) { DblClick(); };
    ArrangeControls();
}

void TCustomInput::ArrangeControls()
{
    if (!FEdit || !FUpDown)
        return;
    const auto L = NumInputLogic::Arrange(width(), height(), FUpDown->width(), FShowButtons, FShowScrollbar,
                                          StyleServicesEnabled());
    FEdit->setGeometry(L.Edit.Left, L.Edit.Top, L.Edit.Right - L.Edit.Left, L.Edit.Bottom - L.Edit.Top);
    // The text starts 5 pixels in and ends 5 pixels before the edit's right edge.
    FEdit->setTextMargins(3, 0, 3, 0);
    // Kept for later: painting draws the bar here and MouseDown tests its clicks against it. It is
    // empty while the bar is hidden.
    FScrollRect = L.ScrollBar;
    if (FShowButtons)
        FUpDown->setGeometry(L.Spin.Left, L.Spin.Top, L.Spin.Right - L.Spin.Left, L.Spin.Bottom - L.Spin.Top);
    update();
}

void TCustomInput::SetShowScrollbar(bool V)
{
    if (V == FShowScrollbar)
        return;
    FShowScrollbar = V;
    // The size hint depends on the bar and the buttons, so the layout has to ask for it again.
    updateGeometry();
    ArrangeControls();
}

void TCustomInput::SetShowButtons(bool V)
{
    if (V == FShowButtons)
        return;
    FShowButtons = V;
    FUpDown->setVisible(V);
    updateGeometry();
    ArrangeControls();
    FEdit->SetBtnDigit(V ? 1 : 0);
}

void TCustomInput::resizeEvent(QResizeEvent* Event)
{
    TWinControlBase<QWidget>::resizeEvent(Event);
    ArrangeControls();
}

void TCustomInput::CMEnabledChanged()
{
    FEdit->setEnabled(isEnabled());
    // Enabling a read-only input leaves its spin buttons off.
    FUpDown->setEnabled(isEnabled() && !FReadOnly);
    update();
}

void TCustomInput::ApplySBColorMin(TColor V)
{
    if (V == FSBColorMin)
        return;
    FSBColorMin = V;
    update();
}

void TCustomInput::ApplySBColorMax(TColor V)
{
    if (V == FSBColorMax)
        return;
    FSBColorMax = V;
    update();
}

void TCustomInput::ApplyNoEditing(bool V)
{
    if (V == FNoEditing)
        return;
    FNoEditing = V;
    // Kept read-only while ReadOnly is on, whatever NoEditing says.
    FEdit->setReadOnly(FNoEditing || FReadOnly);
    // The base colour comes from the input's own palette, not the edit's, so switching NoEditing
    // off brings the normal background back.
    QPalette pal = FEdit->palette();
    pal.setColor(QPalette::Base, palette().color(FNoEditing ? QPalette::Button : QPalette::Base));
    FEdit->setPalette(pal);
    update();
}

void TCustomInput::ApplyReadOnly(bool V)
{
    if (V == FReadOnly)
        return;
    FReadOnly = V;
    FEdit->setReadOnly(FReadOnly || FNoEditing);
    // A disabled input keeps its spin control disabled; CMEnabledChanged takes FReadOnly into
    // account when the input is enabled again.
    if (isEnabled())
        FUpDown->setEnabled(!FReadOnly);
    update();
}

void TCustomInput::DoChangeValue()
{
    // Only schedules a repaint. The bar reads the value when it is painted, so it also shows a
    // value the handler below may still change.
    update();
    if (OnChangeValue)
        OnChangeValue(this);
}

void TCustomInput::DoAfterChanging()
{
    if (OnAfterChanging)
        OnAfterChanging(this);
}

// FCancelButton becomes null when the button is destroyed, and the test is then false.
bool TCustomInput::CancelButtonFocusing() const { return FCancelButton && ActiveControlOf(this) == FCancelButton; }

// FCancelButton must not be null here; callers check CancelButtonFocusing first. The tag is the
// input's address, stored as a dynamic property where the button has no Tag of its own.
void TCustomInput::MarkCancelButton()
{
    if (auto* b = dynamic_cast<TCustomControlBase*>(FCancelButton.data()))
        b->SetTag(intptr_t(this));
    else
        FCancelButton->setProperty("Tag", QVariant::fromValue<qintptr>(intptr_t(this)));
}

void TCustomInput::CMExit()
{
    if (CancelButtonFocusing()) {
        MarkCancelButton();
        return;
    }
    TWinControlBase<QWidget>::CMExit();
}

// Also runs without a focus change, from EditKeyUp and through PerformEditExit. The Cancel test
// comes before validation, so a value out of range cannot hold the user back from cancelling.
void TCustomInput::EditExit()
{
    if (FEdit->HideSelection())
        FEdit->deselect();
    if (CancelButtonFocusing()) {
        MarkCancelButton();
        return;
    }
    // ValidateValue may correct the text first. With AutoRange, no OnRangeError handler and a
    // range of 0 to 100, 150 becomes 100 and the exit goes on. With a handler the exit is refused
    // instead, and the focus returns with the whole text selected.
    if (ValidateValue()) {
        DoChangeValue();
    } else {
        FEdit->SetFocus();
        FEdit->selectAll();
    }
}

void TCustomInput::EditKeyPress(QChar& Key)
{
    KeyPress(Key);
    // KeyPress gets Key by reference, so a handler that clears it also stops Enter here.
    // ValidateValue has to precede ValueChanged because it may correct the value being compared.
    // StoreOrgValue then makes the confirmed value the one Escape returns to.
    if (Key.unicode() == 13 && ValidateValue() && ValueChanged()) {
        DoChangeValue();
        StoreOrgValue();
    }
}

void TCustomInput::EditKeyUp(uint16_t& Key, TShiftState Shift)
{
    KeyUp(Key, Shift);
    // With AcceptReturn, releasing Enter validates and reports as leaving would, while the focus
    // stays in the edit.
    if (FAcceptReturn && Key == VK_RETURN)
        EditExit();
}

void TCustomInput::UpDownClick(TUDBtnType Button)
{
    FBtnClicked = true;
    if (!FEdit->hasFocus())
        FEdit->SetFocus();
    if (OnBtnClick)
        OnBtnClick(this, Button);
}

void TCustomInput::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft && FShowScrollbar && !FReadOnly && FScrollRect.Contains(TPoint(X, Y))) {
        // StoreOldValue has to come first: ScrollTo already sets the value for the pressed point,
        // which would otherwise be stored as the old one.
        StoreOldValue();
        ScrollTo(X);
        FScrolling = true;
    }
    TWinControlBase<QWidget>::MouseDown(Button, Shift, X, Y);
}

void TCustomInput::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (FScrolling && (Shift & ssLeft))
        ScrollTo(X);
    TWinControlBase<QWidget>::MouseMove(Shift, X, Y);
}

void TCustomInput::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft && FScrolling) {
        FEdit->SetFocus();
        FScrolling = false;
        if (ValueChanged())
            DoAfterChanging();
    }
    TWinControlBase<QWidget>::MouseUp(Button, Shift, X, Y);
}

void TCustomInput::paintEvent(QPaintEvent*)
{
    QPainter P(this);
    const QColor Window = palette().color(QPalette::Base);
    const QColor Face = palette().color(QPalette::Button);
    QRect Frame = rect();
    // The border leaves out the width of the spin control, which stands at the right edge.
    if (FShowButtons)
        Frame.setWidth(width() - FUpDown->width());
    P.fillRect(Frame, Window);
    P.setPen(palette().color(QPalette::Dark));
    P.drawLine(Frame.topLeft(), Frame.topRight());
    P.drawLine(Frame.topLeft(), Frame.bottomLeft());
    P.setPen(palette().color(QPalette::Light));
    P.drawLine(Frame.bottomLeft(), Frame.bottomRight());
    P.drawLine(Frame.topRight(), Frame.bottomRight());
    if (!FShowScrollbar || FScrollRect.Right <= FScrollRect.Left)
        return;
    const QRect Bar(FScrollRect.Left, FScrollRect.Top, FScrollRect.Right - FScrollRect.Left,
                    FScrollRect.Bottom - FScrollRect.Top);
    P.fillRect(Bar, FNoEditing ? Window : Face);
    // A blank edit has no value to show, so the bar stays unfilled.
    if (TextBlank())
        return;
    const int32_t Pc = ValuePercent();
    // Whole pixels, rounded down: 43 percent of a 45 pixel bar fills 19.
    const int32_t W = Bar.width() * Pc / 100;
    if (Pc > 0) {
        const TColor C = MixColors(FSBColorMin, FSBColorMax, Pc);
        // A TColor holds red in its lowest byte and blue in its third, so 0x0000FF is red.
        const QColor Fill = isEnabled() ? QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF)
                                        : palette().color(QPalette::Disabled, QPalette::Text);
        P.fillRect(QRect(Bar.left(), Bar.top(), W, Bar.height()), Fill);
    }
}

// ---------------------------------------------------------------- TIntInput

TIntInput::TIntInput(QWidget* Parent) : TValueInput(Parent)
{
    FValueEdit->SetThousands(false);
    // When the step is scaled in the edit, the spin control has to follow, or its buttons would
    // keep using the old step. The clamp keeps the conversion to int32_t in range.
    FValueEdit->OnIncrementChanged = [this](TObject*, double N) {
        FSpin->SetIncrement(int32_t(std::clamp<double>(Round(N), INT32_MIN, INT32_MAX)));
    };
    FSpin->OnClick = [this](TObject*, TUDBtnType B) {
        UpDownClick(B);
        // UpDownClick has just asked for the focus. If the edit did not get it, its text is
        // written anew from its value.
        if (!FValueEdit->hasFocus())
            FValueEdit->ValueToText(FValueEdit->Value(), false);
    };
    Associate();
}

void TIntInput::SetSpinValue(int32_t V)
{
    // With BlankIsMaxInt, INT32_MAX stands for a blank edit, not for a position, so the spin
    // control gets 0 instead.
    if (BlankAllowed() && BlankIsMaxInt() && V == INT32_MAX)
        V = 0;
    TValueInput::SetSpinValue(V);
}

void TIntInput::ApplyValue(int32_t V)
{
    TValueInput::ApplyValue(V);
    // Clearing has to come last, because setting the spin position writes a number into the edit.
    if (BlankAllowed() && BlankIsMaxInt() && V == INT32_MAX)
        FValueEdit->SetText(QString());
}

// The range is computed in 64 bits so that wide limits do not overflow. With 0 to 10, a fraction
// of 0.49 gives 4.9 and rounds to 5.
int32_t TIntInput::ValueAt(float F) const { return int32_t(Min() + Round(double(F) * (int64_t(Max()) - Min()))); }

void TIntInput::SetText(const QString& S)
{
    const QString t = Trim(S);
    // The platform's Val: an optional sign and digits; the number read before the first other character.
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    const qsizetype digitsStart = i;
    // The code test admits ASCII digits only, since isDigit also accepts those of other scripts.
    // Twelve digits are more than an int32_t needs and still fit in 64 bits.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128 && i - digitsStart < 12)
        ++i;
    int64_t v = 0;
    bool ok = i > digitsStart;
    if (ok)
        v = t.left(i).toLongLong(&ok);
    // "12abc" sets 12, while "abc" and "3000000000" clear the edit. FOrgValue is left alone, so
    // Escape still returns to the earlier value.
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        FValueEdit->SetText(QString());
    else
        FSpin->SetPosition(int32_t(v));
    update();
}

void TIntInput::EditEnter()
{
    StoreOldValue();
    // Filling in through ApplyValue also makes 0 the value Escape returns to.
    if (Trim(FValueEdit->Text()).isEmpty() && !BlankAllowed())
        ApplyValue(0);
}

// ---------------------------------------------------------------- TFloatInput

TFloatInput::TFloatInput(QWidget* Parent) : TValueInput(Parent)
{
    // The edit and the spin control each hold a precision, and the two have to agree; SetPrecision
    // changes them together.
    FValueEdit->SetPrecision(2);
    FValueEdit->OnIncrementChanged = [this](TObject*, double N) { FSpin->SetIncrement(N); };
    FSpin->SetPrecision(2);
    FSpin->OnClick = [this](TObject*, TUDBtnType B) { UpDownClick(B); };
    Associate();
}

// Infinity and NaN become 0. A stored NaN would differ from every value, itself included, so
// Changed would always report a change.
void TFloatInput::ApplyValue(double V) { TValueInput::ApplyValue(std::isfinite(V) ? V : 0); }

void TFloatInput::SetPrecision(int32_t V)
{
    FValueEdit->SetPrecision(V);
    FSpin->SetPrecision(V);
    updateGeometry();
}

void TFloatInput::SetText(const QString& S)
{
    // Read with the program's decimal separator, so "1,5" gives 1.5; a number written with "." is
    // still understood. Text after the number is ignored; no number clears the edit.
    const QString t = Trim(S);
    const QChar dec = FormatSettings().DecimalSeparator;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    const qsizetype start = i;
    bool sepSeen = false;
    QChar usedSep;
    while (i < t.size() && i < 64) {
        const QChar c = t[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            ++i;
        } else if (!sepSeen && (c == dec || c == QLatin1Char('.'))) {
            // Only the first separator belongs to the number: "1.234,5" stops at the comma and
            // gives 1.234.
            sepSeen = true;
            usedSep = c;
            ++i;
        } else {
            break;
        }
    }
    QString num = t.left(i);
    if (sepSeen)
        num.replace(usedSep, QLatin1Char('.'));
    // A sign or a separator alone is no number and clears the edit.
    bool ok = i > start && num != QLatin1String("-") && num != QLatin1String(".");
    double v = ok ? num.toDouble(&ok) : 0;
    if (!ok || !std::isfinite(v))
        FValueEdit->SetText(QString());
    else
        FSpin->SetPosition(v);
    update();
}

void TFloatInput::EditEnter()
{
    StoreOldValue();
    // An empty text is filled with Min here, where the integer input uses 0; it also becomes what
    // Escape restores.
    if (Trim(FValueEdit->Text()).isEmpty())
        ApplyValue(Min());
}

// ---------------------------------------------------------------- dialog routines

namespace {
// An input is recognised by being the direct parent of Control. For other controls, or null, the
// result is null and the dialog routines do nothing.
TCustomInput* InputOf(QWidget* Control)
{
    return Control ? dynamic_cast<TCustomInput*>(Control->parentWidget()) : nullptr;
}
} // namespace

bool CheckInputExit(QWidget* Control)
{
    TCustomInput* Input = InputOf(Control);
    if (!Input)
        return true;
    // A good value is processed at once, so its change is reported before the caller goes on.
    // Otherwise the exit processing, which may pull the focus back to the edit, is posted to run
    // later, and false tells the caller that the value does not pass.
    const bool R = Input->CanExit();
    if (R)
        Input->PerformEditExit();
    else
        PostToControl(Control, [Input] { Input->PerformEditExit(); });
    return R;
}

void CancelInputEdit(QWidget* Control)
{
    TCustomInput* Input = InputOf(Control);
    if (!Input)
        return;
    // The old value has to be back before the posted exit processing runs, which then validates
    // and reports that value instead of the typed one.
    Input->Escape();
    PostToControl(Control, [Input] { Input->PerformEditExit(); });
}

void ReenterInput(QWidget* Control)
{
    TCustomInput* Input = InputOf(Control);
    if (!Input)
        return;
    // Entering again stores the current value as the one later changes are compared with.
    PostToControl(Control, [Input] { Input->PerformEditEnter(); });
}

QHBoxLayout* InputWithUnit(QWidget* Input, const QString& Unit)
{
    // The row is made without a parent, so the caller has to put it into a layout or a widget. The
    // stretch at the end takes the spare width and keeps the unit next to the number.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(Input);
    row->addWidget(new QLabel(Unit, Input->parentWidget()));
    row->addStretch(1);
    return row;
}

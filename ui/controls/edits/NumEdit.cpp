#include "ui/controls/edits/NumEdit.h"

#include "foundation/settings/Basics.h"
#include "platform/rtl/SysUtils.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <climits>
#include <cmath>

namespace {
constexpr QRgb MarkColor = 0xFFE0FFFF; // light cyan ($00FFFFE0 as a platform colour)

bool IsDigit(ushort C) { return C >= '0' && C <= '9'; }

// On leaving, a value outside [Min, Max] goes to OnRangeError, which may change it and keep the focus;
// without a handler the value is pulled into the range, so the edit never keeps a value its range check
// rejects.
template <class TEdit, class T, class THandler>
void RangeCheckOnExit(TEdit* Edit, T Min, T Max, const THandler& OnRangeError, TSoundType Sound)
{
    T V = Edit->QueryValue();
    if (!(V < Min || V > Max))
        return;
    bool Accept = false;
    if (OnRangeError) {
        OnRangeError(Edit, V, Accept);
        Edit->ApplyValue(V);
    } else {
        PlaySoundType(Sound);
        Edit->ApplyValue(V < Min ? Min : Max);
        Accept = true;
    }
    if (!Accept)
        Edit->SetFocus();
}
} // namespace

void PlaySoundType(TSoundType Sound)
{
    switch (Sound) {
    case sndNone: break;
    case sndWarning: MessageBeep(MB_ICONEXCLAMATION); break;
    case sndError: MessageBeep(MB_ICONHAND); break;
    case sndInformation: MessageBeep(MB_ICONASTERISK); break;
    case sndConfirmation: MessageBeep(MB_ICONQUESTION); break;
    }
}

int32_t FontTextHeight(const QFont& Font) { return QFontMetrics(Font).height(); }

// ---------------------------------------------------------------- logic

namespace NumEditLogic {
int32_t MarkedCharIndex(int32_t TextLength, int32_t BtnDigit, bool TextHasThousandsSep)
{
    if (BtnDigit > 3 && TextHasThousandsSep)
        return TextLength - BtnDigit;
    return TextLength - BtnDigit + 1;
}

int32_t IntBtnDigit(int32_t Increment) { return Increment == 0 ? 0 : int32_t(IntToStr(Increment).size()); }

int32_t FloatBtnDigit(double Increment, TPrecision Precision)
{
    if (!(Increment > 0) || !std::isfinite(Increment))
        return 0;
    const QString S = FloatToStr(Increment, FormatSettings());
    if (Increment >= 1)
        return Precision > 0 ? int32_t(S.size()) + Precision + 1 : int32_t(S.size());
    const qsizetype SepPos = S.indexOf(FormatSettings().DecimalSeparator); // 0-based
    const int32_t D = SepPos < 0 ? 0 : int32_t(S.size() - (SepPos + 1));
    if (Precision >= D)
        return Precision - D + 1;
    return Precision > 0 ? Precision : 1;
}

QString FloatFormat(TPrecision Precision, bool Thousands, TPrecision Optional)
{
    QString F = QStringLiteral("#0");
    Optional = std::clamp<TPrecision>(Optional, 0, Precision);
    if (Precision > 0)
        F += QLatin1Char('.') + QString(Precision - Optional, QLatin1Char('0')) + QString(Optional, QLatin1Char('#'));
    if (Thousands)
        F.prepend(QLatin1Char(','));
    return F;
}

double SmallestStep(TPrecision Precision) { return Precision <= 0 ? 1.0 : std::pow(10.0, -Precision); }

double ReadFloatText(const QString& Text)
{
    QString S = Trim(Text);
    const QChar Sep = FormatSettings().ThousandSeparator;
    if (!Sep.isNull())
        S.remove(Sep);
    if (S.isEmpty() || S == QLatin1String("-"))
        return 0;
    double V = 0;
    if (!TryStrToFloat(S, V, FormatSettings()) || !std::isfinite(V))
        return 0;
    return V;
}
} // namespace NumEditLogic

// ---------------------------------------------------------------- TNumInputEdit

TNumInputEdit::TNumInputEdit(QWidget* Parent) : TCustomEditBase(Parent)
{
    // Dropped text would bypass the key filter.
    setAcceptDrops(false);
}

void TNumInputEdit::ApplyBtnDigit(int32_t Value)
{
    if (Value == FBtnDigit)
        return;
    FBtnDigit = Value;
    update();
}

void TNumInputEdit::CMEnter()
{
    FIsFocused = true;
    if (FBtnDigit > 0)
        update();
    TCustomEditBase::CMEnter();
    if (AutoSelect())
        selectAll();
}

void TNumInputEdit::CMExit()
{
    FIsFocused = false;
    if (FBtnDigit > 0)
        update();
    TCustomEditBase::CMExit();
}

void TNumInputEdit::ApplyAlignment(TLeftRight Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    setAlignment((Value == taRightJustify ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

bool TNumInputEdit::focusNextPrevChild(bool Next)
{
    if (WantsTabs())
        return false; // Tab reaches the key handling
    return TCustomEditBase::focusNextPrevChild(Next);
}

void TNumInputEdit::paintEvent(QPaintEvent* Event)
{
    TCustomEditBase::paintEvent(Event);
    if (!FIsFocused || FBtnDigit <= 0 || !isEnabled() || hasSelectedText() || text().isEmpty())
        return;
    QPainter P(this);
    PaintText(P);
}

void TNumInputEdit::PaintText(QPainter& Painter)
{
    const QString T = text();
    const QFontMetrics FM(font());
    QStyleOptionFrame Opt;
    initStyleOption(&Opt);
    const QRect R = style()->subElementRect(QStyle::SE_LineEditContents, &Opt, this).marginsRemoved(textMargins());
    const int32_t TextW = FM.horizontalAdvance(T);
    const int32_t X0 = (alignment() & Qt::AlignRight) ? R.right() - 1 - TextW : R.left() + 2;
    const QChar Sep = FormatSettings().ThousandSeparator;
    const int32_t I = NumEditLogic::MarkedCharIndex(int32_t(T.size()), FBtnDigit, !Sep.isNull() && T.contains(Sep));
    // Multiplying keeps the text readable over the light-cyan cell.
    Painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    if (I >= 1) {
        const int32_t XL = X0 + FM.horizontalAdvance(T.left(I - 1));
        const int32_t XR = I < T.size() ? X0 + FM.horizontalAdvance(T.left(I)) : R.right();
        Painter.fillRect(QRect(XL, R.top(), XR - XL, R.height()), QColor::fromRgb(MarkColor));
        return;
    }
    // The marked digit lies left of the text: middle dots, the farthest one on light cyan.
    const int32_t W = FM.horizontalAdvance(QLatin1Char('0'));
    Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int32_t Place = I, N = 1; Place <= 0 && N <= 64; ++Place, ++N) {
        const QRect Cell(X0 - (1 - Place) * W, R.top(), W, R.height());
        if (Place == I)
            Painter.fillRect(Cell, QColor::fromRgb(MarkColor));
        Painter.drawText(Cell, Qt::AlignCenter, QString(QChar(0x00B7)));
    }
}

// ---------------------------------------------------------------- TNumEdit

TNumEdit::TNumEdit(QWidget* Parent) : TNumInputEdit(Parent) { SetText(QStringLiteral("0")); }

int32_t TNumEdit::QueryValue() const
{
    if (FBlankAllowed && text().isEmpty()) {
        if (FBlankIsMaxInt)
            return INT32_MAX;
        return FMinValue > 0 || FMaxValue < 0 ? FMinValue : 0;
    }
    return TextToIntDef(text(), FMinValue);
}

void TNumEdit::ApplyValue(int32_t V)
{
    if (V == QueryValue() && !text().isEmpty())
        return;
    ValueToText(V, true);
}

void TNumEdit::ValueToText(int32_t Value, bool ChangeToRange)
{
    if (FBlankAllowed && FBlankIsMaxInt && Value == INT32_MAX) {
        SetText(QString());
        return;
    }
    if (FCheckRange && ChangeToRange) {
        if (Value < FMinValue)
            Value = FMinValue;
        else if (Value > FMaxValue)
            Value = FMaxValue;
    }
    SetText(FormatValue(Value));
}

QString TNumEdit::FormatValue(int32_t Value) const
{
    if (FThousands)
        return FormatThousands(Value);
    if (FLeadingZeros)
        return IntToStrZero(Value, MaxLength());
    return IntToStr(Value);
}

namespace {
// Of two texts the one that takes more room in the font.
QString Wider(const QFontMetrics& Metrics, const QString& A, const QString& B)
{
    return Metrics.horizontalAdvance(B) > Metrics.horizontalAdvance(A) ? B : A;
}
} // namespace

QString TNumEdit::WidestText() const
{
    // The blank that stands for the largest integer is never written as a number.
    const int32_t largest = FBlankAllowed && FBlankIsMaxInt && FMaxValue == INT32_MAX ? 0 : FMaxValue;
    return Wider(fontMetrics(), FormatValue(FMinValue), FormatValue(largest));
}

void TNumEdit::UpdateEditRect()
{
    // QLineEdit centres the line vertically itself; themed frames keep 2 pixels free on each side.
    const int32_t Side = StyleServicesEnabled() ? 2 : 0;
    setTextMargins(Side, 0, Side, 0);
}

void TNumEdit::resizeEvent(QResizeEvent* Event)
{
    TNumInputEdit::resizeEvent(Event);
    UpdateEditRect();
}

void TNumEdit::ApplyBlankAllowed(bool V)
{
    // The text changes only in the designer, never at run time.
    FBlankAllowed = V;
}

void TNumEdit::ApplyThousands(bool V)
{
    if (V == FThousands)
        return;
    const int32_t Current = QueryValue();
    FThousands = V;
    if (V) {
        FLeadingZeros = false;
        SetText(FormatThousands(Current));
    } else {
        SetText(IntToStr(Current));
    }
}

void TNumEdit::ApplyLeadingZeros(bool V)
{
    if (V == FLeadingZeros)
        return;
    const int32_t Current = QueryValue();
    FLeadingZeros = V;
    if (V) {
        FThousands = false;
        SetText(IntToStrZero(Current, MaxLength()));
    } else {
        SetText(IntToStr(Current));
    }
}

void TNumEdit::ApplyMaxValue(int32_t V)
{
    if (V == FMaxValue)
        return;
    FMaxValue = V;
    if (FCheckRange)
        ApplyValue(QueryValue());
    // Room for the longer of both limits, so that a negative minimum such as -100 can be typed
    // in a range that ends at 100.
    SetMaxLength(std::max<int32_t>(int32_t(IntToStr(FMaxValue).size()), int32_t(IntToStr(FMinValue).size())));
}

void TNumEdit::ApplyMinValue(int32_t V)
{
    if (V == FMinValue)
        return;
    FMinValue = V;
    if (FCheckRange)
        ApplyValue(QueryValue());
    if (MaxLength() > 0)
        SetMaxLength(std::max<int32_t>(int32_t(IntToStr(FMaxValue).size()), int32_t(IntToStr(FMinValue).size())));
}

void TNumEdit::ApplyCheckRange(bool V)
{
    if (V == FCheckRange)
        return;
    FCheckRange = V;
    ApplyValue(QueryValue());
}

void TNumEdit::ApplyIncrement(int32_t V)
{
    if (V == FIncrement)
        return;
    FIncrement = V;
    SetBtnDigit(NumEditLogic::IntBtnDigit(V));
}

void TNumEdit::Change()
{
    if (FLoading)
        return;
    TNumInputEdit::Change();
}

void TNumEdit::CMExit()
{
    QPointer<QWidget> Self(this);
    TNumInputEdit::CMExit();
    if (!Self)
        return;
    if (!(FBlankAllowed && text().isEmpty()))
        ValueToText(QueryValue(), false);
}

void TNumEdit::DoExit()
{
    if (!(FBlankAllowed && text().isEmpty()) && FCheckRange)
        RangeCheckOnExit(this, FMinValue, FMaxValue, OnRangeError, FSoundOnError);
    TNumInputEdit::DoExit();
}

void TNumEdit::KeyPress(QChar& Key)
{
    const ushort C = Key.unicode();
    if (C == 8 || C == 13 || C == '-' || IsDigit(C)) {
        if (C == '-' && SelStart() != 0) {
            Key = QChar();
            return;
        }
        TNumInputEdit::KeyPress(Key);
        if (Key.unicode() == 13) {
            if (FLeadingZeros)
                SetText(IntToStrZero(QueryValue(), MaxLength()));
            selectAll();
            Key = QChar();
        }
        Change();
        return;
    }
    if (C == '>') {
        const int32_t N = FIncrement / 10;
        if (N > 0 && N > FMinValue) {
            SetIncrement(N);
            if (OnIncrementChanged)
                OnIncrementChanged(this, N);
        }
    } else if (C == '<') {
        const int64_t N = int64_t(FIncrement) * 10;
        if (N < 10000 && N < FMaxValue) {
            SetIncrement(int32_t(N));
            if (OnIncrementChanged)
                OnIncrementChanged(this, double(N));
        }
    }
    Key = QChar();
}

void TNumEdit::WMPaste()
{
    const int32_t OldMax = MaxLength();
    if (OldMax > 0 && FThousands)
        SetMaxLength(OldMax + (OldMax - 1) / 3);
    TNumInputEdit::WMPaste();
    if (!ReadOnly()) {
        SetText(IntToStr(QueryValue()));
        if (AutoSelect())
            selectAll();
    }
    SetMaxLength(OldMax);
}

// ---------------------------------------------------------------- TFloatEdit

TFloatEdit::TFloatEdit(QWidget* Parent) : TNumInputEdit(Parent) { SetText(QStringLiteral("0,00")); }

double TFloatEdit::QueryValue() const
{
    if (FBlankAllowed && text().isEmpty())
        return FMinValue <= 0 && 0 <= FMaxValue ? 0.0 : FMinValue;
    return NumEditLogic::ReadFloatText(text());
}

QString TFloatEdit::ValToString(double Value) const
{
    return FFloating ? FloatToStr(Value, FormatSettings()) : FormatFloat(FFormat, Value, FormatSettings());
}

QString TFloatEdit::WidestText() const
{
    // The range's ends with all the edit's decimals, also those shown only where a value needs them.
    const auto text = [this](double value) {
        return FormatFloat(NumEditLogic::FloatFormat(FPrecision, FThousands), value, FormatSettings());
    };
    return Wider(fontMetrics(), text(FMinValue), text(FMaxValue));
}

void TFloatEdit::ApplyValue(double V)
{
    if (!std::isfinite(V))
        V = 0;
    if (!Trim(text()).isEmpty() && V == QueryValue())
        return;
    if (FCheckRange) {
        if (V < FMinValue)
            V = FMinValue;
        else if (V > FMaxValue)
            V = FMaxValue;
    }
    SetText(ValToString(V));
}

void TFloatEdit::ApplyBlankAllowed(bool V) { FBlankAllowed = V; }

void TFloatEdit::BuildFormat() { FFormat = NumEditLogic::FloatFormat(FPrecision, FThousands, FOptionalDecimals); }

void TFloatEdit::UpdateBtnDigit() { SetBtnDigit(NumEditLogic::FloatBtnDigit(FIncrement, FPrecision)); }

void TFloatEdit::ApplyPrecision(TPrecision V)
{
    V = std::clamp<TPrecision>(V, 0, MaxPrecision);
    if (V == FPrecision)
        return;
    const double Current = QueryValue();
    FPrecision = V;
    UpdateBtnDigit();
    BuildFormat();
    SetText(FormatFloat(FFormat, Current, FormatSettings()));
}

void TFloatEdit::SetOptionalDecimals(TPrecision V)
{
    if (V == FOptionalDecimals)
        return;
    const double Current = QueryValue();
    FOptionalDecimals = V;
    BuildFormat();
    SetText(FormatFloat(FFormat, Current, FormatSettings()));
}

void TFloatEdit::ApplyThousands(bool V)
{
    if (V == FThousands)
        return;
    const double Current = QueryValue();
    FThousands = V;
    BuildFormat();
    SetText(FormatFloat(FFormat, Current, FormatSettings()));
}

void TFloatEdit::ApplyIncrement(double V)
{
    if (V == FIncrement)
        return;
    FIncrement = V;
    UpdateBtnDigit();
}

void TFloatEdit::ApplyMinValue(double V)
{
    if (V == FMinValue)
        return;
    FMinValue = V;
    if (FCheckRange)
        ApplyValue(QueryValue());
}

void TFloatEdit::ApplyMaxValue(double V)
{
    if (V == FMaxValue)
        return;
    FMaxValue = V;
    if (FCheckRange)
        ApplyValue(QueryValue());
}

void TFloatEdit::ApplyCheckRange(bool V)
{
    if (V == FCheckRange)
        return;
    FCheckRange = V;
    ApplyValue(QueryValue());
}

void TFloatEdit::CMExit()
{
    QPointer<QWidget> Self(this);
    TNumInputEdit::CMExit();
    if (!Self)
        return;
    if (!(FBlankAllowed && text().isEmpty()) && !FFloating)
        SetText(FormatFloat(FFormat, QueryValue(), FormatSettings()));
}

void TFloatEdit::DoExit()
{
    if (!(FBlankAllowed && text().isEmpty()) && FCheckRange)
        RangeCheckOnExit(this, FMinValue, FMaxValue, OnRangeError, FSoundOnError);
    TNumInputEdit::DoExit();
}

void TFloatEdit::KeyPress(QChar& Key)
{
    const ushort C = Key.unicode();
    const QChar Dec = FormatSettings().DecimalSeparator;
    if (C == 8 || C == 13 || C == '-' || IsDigit(C) || Key == Dec) {
        if ((C == '-' && SelStart() != 0) || (Key == Dec && text().contains(Dec))) {
            Key = QChar();
            return;
        }
        TNumInputEdit::KeyPress(Key);
        if (Key.unicode() == 13) {
            selectAll();
            Key = QChar();
        }
        Change();
        return;
    }
    if (C == '>') {
        const double N = FIncrement / 10;
        if (N >= NumEditLogic::SmallestStep(FPrecision) * (1 - 1e-9) && N > FMinValue) {
            SetIncrement(N);
            if (OnIncrementChanged)
                OnIncrementChanged(this, N);
        }
    } else if (C == '<') {
        const double N = FIncrement * 10;
        if (N < 10000 && N < FMaxValue) {
            SetIncrement(N);
            if (OnIncrementChanged)
                OnIncrementChanged(this, N);
        }
    }
    Key = QChar();
}

void TFloatEdit::WMPaste()
{
    const int32_t OldMax = MaxLength();
    if (OldMax > 0)
        SetMaxLength(0);
    TNumInputEdit::WMPaste();
    if (!ReadOnly()) {
        ApplyValue(QueryValue());
        // Pasted text that is no number is replaced by the value it reads as.
        double Dummy = 0;
        QString S = Trim(text());
        S.remove(FormatSettings().ThousandSeparator);
        if (!S.isEmpty() && !TryStrToFloat(S, Dummy, FormatSettings()))
            SetText(ValToString(QueryValue()));
        if (AutoSelect())
            selectAll();
    }
    SetMaxLength(OldMax);
}

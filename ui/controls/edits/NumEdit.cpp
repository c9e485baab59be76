/*
 * Implements number entry in line edits: a shared base, an integer edit and a floating-point edit.
 * The text is the only store of the value: QueryValue parses it on each call and ApplyValue
 * formats a number back into it, so every change of format must read the value first. Typed keys
 * pass a filter in KeyPress, and pasted text is normalised and tested by the functions in
 * NumEditLogic before it is inserted. On leaving, CMExit rewrites the text in the edit's format
 * and DoExit applies the range check. The increment also decides which digit the base highlights
 * while it has the focus, and the keys "<" and ">" change it by a factor of ten.
 */
#include "ui/controls/edits/NumEdit.h"

#include "foundation/settings/Basics.h"
#include "platform/rtl/SysUtils.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <climits>
#include <cmath>

namespace {
constexpr QRgb MarkColor = 0xFFE0FFFF; // light cyan ($00FFFFE0 as a platform colour)

// ASCII digits only; digits of other scripts do not pass the key filter.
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
    // A handler that leaves Accept alone keeps the user in the edit, because refusal is the
    // default.
    bool Accept = false;
    if (OnRangeError) {
        OnRangeError(Edit, V, Accept);
        // Runs whether or not the handler accepted. A value the handler changed is still clamped
        // by ApplyValue, since both callers get here only with FCheckRange on.
        Edit->ApplyValue(V);
    } else {
        PlaySoundType(Sound);
        // With a range of 0 to 100, a typed 250 becomes 100 and a typed -3 becomes 0. Accept is
        // then set so that the focus may move on.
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
// Turns a place counted from the right into a 1-based index from the left. In "12.345" place 1
// gives 6 - 1 + 1 = 6, the 5; place 4 lies beyond the separator and gives 6 - 4 = 2, the 2. A
// result of 0 or less means the place lies left of the text: "5" with place 3 gives -1.
int32_t MarkedCharIndex(int32_t TextLength, int32_t BtnDigit, bool TextHasThousandsSep)
{
    if (BtnDigit > 3 && TextHasThousandsSep)
        return TextLength - BtnDigit;
    return TextLength - BtnDigit + 1;
}

// The number of characters of the increment is the place it changes: 1 gives 1, 100 gives 3. An
// increment of 0 gives 0, which turns the highlight off.
int32_t IntBtnDigit(int32_t Increment) { return Increment == 0 ? 0 : int32_t(IntToStr(Increment).size()); }

// The place is counted from the right over decimals and decimal separator too. With 2 decimals an
// increment of 10 gives 2 + 2 + 1 = 5, the 2 in "123,45"; an increment of 0.1 has one decimal and
// gives 2 - 1 + 1 = 2, the 4.
int32_t FloatBtnDigit(double Increment, TPrecision Precision)
{
    // Written as a negation so that NaN, which fails every comparison, also ends up here along
    // with zero and negative steps.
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

// Builds a FormatFloat pattern. Precision 3 with one optional decimal and thousands gives
// ",#0.00#": two decimals are always shown, the third only when it is not zero. Dot and comma are
// pattern symbols; the characters shown come from the format settings.
QString FloatFormat(TPrecision Precision, bool Thousands, TPrecision Optional)
{
    QString F = QStringLiteral("#0");
    // Keeps both repeat counts below from going negative. std::clamp needs a Precision of at least
    // 0, which ApplyPrecision ensures for values set through it.
    Optional = std::clamp<TPrecision>(Optional, 0, Precision);
    if (Precision > 0)
        F += QLatin1Char('.') + QString(Precision - Optional, QLatin1Char('0')) + QString(Optional, QLatin1Char('#'));
    if (Thousands)
        F.prepend(QLatin1Char(','));
    return F;
}

// The value of one unit in the last decimal: 0.01 for precision 2, and 1 without decimals.
double SmallestStep(TPrecision Precision) { return Precision <= 0 ? 1.0 : std::pow(10.0, -Precision); }

// Reads text in the local notation: with dot as thousands separator and comma as decimal
// separator, "1.234,5" becomes 1234.5. Blank, unfinished and unreadable text all give 0, so a
// caller cannot tell them from a real zero.
double ReadFloatText(const QString& Text)
{
    QString S = Trim(Text);
    const QChar Sep = FormatSettings().ThousandSeparator;
    if (!Sep.isNull())
        S.remove(Sep);
    if (S.isEmpty() || S == QLatin1String("-"))
        return 0;
    double V = 0;
    // The finite test also turns an infinity or NaN from the conversion into 0, so callers can
    // compare and clamp the result.
    if (!TryStrToFloat(S, V, FormatSettings()) || !std::isfinite(V))
        return 0;
    return V;
}

namespace {
// Text for a message: its first line, at most 30 characters.
QString Quoted(const QString& Text)
{
    QString t = Text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    // 29 characters and the ellipsis make 30; the quotation marks come on top.
    if (t.size() > 30)
        t = t.left(29) + QChar(0x2026);
    return QChar(0x201E) + t + QChar(0x201C);
}

QString WholeNumberOnly() { return QStringLiteral("Hier ist nur eine ganze Zahl möglich."); }
} // namespace

// Normalises foreign notations to an optional "-", digits and the local decimal separator, without
// grouping. An empty result means the text is not accepted as a number. With a local comma and
// Decimals set, "1,234.50" becomes "1234,50" and "1.234.567" becomes "1234567".
QString TypedNumberText(const QString& Text, bool Decimals)
{
    QString t = Text.trimmed();
    if (t.size() > 64)
        return {};
    QString sign;
    // The typographic minus U+2212, common in text copied from documents, counts as a minus and
    // comes out as the ASCII one.
    if (!t.isEmpty() && (t[0] == QLatin1Char('-') || t[0] == QChar(0x2212))) {
        sign = QStringLiteral("-");
        t.remove(0, 1);
    } else if (!t.isEmpty() && t[0] == QLatin1Char('+')) {
        t.remove(0, 1);
    }
    // The leading sign is gone by now, so a second sign, an exponent, a currency mark or an inner
    // blank refuses the text.
    for (const QChar c : t)
        if (!IsDigitChar(c) && c != QLatin1Char('.') && c != QLatin1Char(','))
            return {};
    const QChar dot(QLatin1Char('.')), comma(QLatin1Char(','));
    const qsizetype dots = t.count(dot), commas = t.count(comma);
    QChar decimal, group;
    if (dots > 0 && commas > 0) {
        // When both marks occur, the rightmost one is the decimal mark and the other one groups.
        // The decimal mark may occur only once, so "1.234,5,6" is taken as comma decimal and
        // refused.
        decimal = t.lastIndexOf(dot) > t.lastIndexOf(comma) ? dot : comma;
        group = decimal == dot ? comma : dot;
        if (t.count(decimal) != 1)
            return {};
    } else if (dots + commas == 1) {
        // A single mark is ambiguous. "1.234" is a fraction where decimals are allowed; in a
        // whole-number edit it is 1234 if the dot is the local thousands separator, and is refused
        // otherwise.
        const QChar mark = dots ? dot : comma;
        if (Decimals)
            decimal = mark;
        else if (mark == FormatSettings().ThousandSeparator)
            group = mark;
        else
            return {};
    } else if (dots + commas > 1) {
        // A mark that repeats without the other kind can only be grouping.
        group = dots ? dot : comma;
    }
    QString whole = t, fraction;
    if (!decimal.isNull()) {
        // Reached for text with both marks, such as "1.234,00": a whole-number edit refuses it
        // even when the decimals are zero.
        if (!Decimals)
            return {};
        const qsizetype at = t.indexOf(decimal);
        whole = t.left(at);
        fraction = t.mid(at + 1);
    }
    if (!group.isNull()) {
        const QStringList groups = whole.split(group);
        // Grouping must be regular, one to three digits first and then exactly three each.
        // "12.34.567" is refused instead of being joined into another number.
        if (groups.constFirst().isEmpty() || groups.constFirst().size() > 3)
            return {};
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return {};
        whole = groups.join(QString());
    }
    if (whole.contains(dot) || whole.contains(comma) || fraction.contains(dot) || fraction.contains(comma))
        return {};
    // Catches blank text, a lone sign and a lone decimal mark.
    if (whole.isEmpty() && fraction.isEmpty())
        return {};
    // ",5" becomes "0,5". In the other direction "5," loses its mark, because an empty fraction is
    // not appended.
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString result = sign + whole;
    if (!fraction.isEmpty())
        result += FormatSettings().DecimalSeparator + fraction;
    return result;
}

// Tells whether the text could still grow into a number, so "", "-" and "1," pass. Separators may
// stand anywhere, since editing inside a grouped number shifts the groups.
bool IsPartialNumberText(const QString& Text, bool Decimals, bool Signed)
{
    const QChar sep = FormatSettings().ThousandSeparator;
    const QChar decimal = FormatSettings().DecimalSeparator;
    bool decimalSeen = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        // If both separators were the same character, it would be skipped as grouping and a second
        // decimal mark would go unnoticed; the last comparison prevents that.
        if (IsDigitChar(c) || (c == sep && !sep.isNull() && sep != decimal))
            continue;
        if (c == QLatin1Char('-') && i == 0 && Signed)
            continue;
        if (c == decimal && Decimals && !decimalSeen) {
            decimalSeen = true;
            continue;
        }
        return false;
    }
    return true;
}

namespace {
// The text outside the spot's selection, with Insert in its place.
QString Replaced(const TNumberSpot& Spot, const QString& Insert)
{
    // The start is limited first, because the length is then limited to what remains after it. A
    // selection beyond the text shrinks to an empty one at its end.
    const int32_t start = std::clamp<int32_t>(Spot.SelStart, 0, int32_t(Spot.Text.size()));
    const int32_t length = std::clamp<int32_t>(Spot.SelLength, 0, int32_t(Spot.Text.size()) - start);
    return Spot.Text.left(start) + Insert + Spot.Text.mid(start + length);
}
} // namespace

// An empty result means the decimal mark may be typed; otherwise the result is the message for the
// user.
QString DecimalMarkRefusal(const TNumberSpot& Spot)
{
    if (!Spot.Decimals)
        return WholeNumberOnly();
    // The selection is left out because typing replaces it: in "1,5" with ",5" selected, a new
    // comma is fine.
    if (Replaced(Spot, QString()).contains(FormatSettings().DecimalSeparator))
        return QStringLiteral("Die Zahl hat schon ein Komma.");
    return {};
}

// Returns the text to insert and leaves Why empty, or returns nothing and puts the reason in Why.
QString PastedNumber(const TNumberSpot& Spot, const QString& Clip, QString& Why)
{
    Why.clear();
    QString number = TypedNumberText(Clip, Spot.Decimals);
    if (number.isEmpty()) {
        // The second parse, with decimals allowed, only picks the message: "1,5" in a whole-number
        // edit is told apart from text that is no number at all.
        Why = !Spot.Decimals && !TypedNumberText(Clip, true).isEmpty()
            ? WholeNumberOnly()
            : QStringLiteral("%1 ist keine Zahl.").arg(Quoted(Clip));
        return {};
    }
    if (!Spot.Signed && number.startsWith(QLatin1Char('-'))) {
        Why = QStringLiteral("Hier ist keine negative Zahl möglich.");
        return {};
    }
    // A good number can still be wrong at its place, so the text as it would read afterwards is
    // tested: "-5" pasted behind "12" would give "12-5" and is refused.
    QString after = Replaced(Spot, number);
    if (!IsPartialNumberText(after, Spot.Decimals, Spot.Signed)) {
        Why = QStringLiteral("%1 passt an dieser Stelle nicht in die Zahl.").arg(Quoted(Clip));
        return {};
    }
    const QChar sep = FormatSettings().ThousandSeparator;
    // Separators do not count towards the limit: "1.234" uses 4 of MaxLength. A MaxLength of 0
    // means no limit.
    if (!sep.isNull())
        after.remove(sep);
    if (Spot.MaxLength > 0 && after.size() > Spot.MaxLength) {
        Why = QStringLiteral("Die Zahl %1 ist zu lang für dieses Feld.").arg(Quoted(Clip));
        return {};
    }
    return number;
}
} // namespace NumEditLogic

// The beep needs no widget, so a null or hidden edit still gives a sound; the message appears just
// below a visible edit.
void RefuseNumberInput(QWidget* Edit, const QString& Why)
{
    MessageBeep(MB_ICONEXCLAMATION);
    if (Edit && Edit->isVisible())
        QToolTip::showText(Edit->mapToGlobal(QPoint(0, Edit->height())), Why, Edit);
}

NumEditLogic::TNumberSpot NumberSpotOf(const QLineEdit* Edit, bool Decimals, bool Signed, int32_t MaxLength)
{
    NumEditLogic::TNumberSpot spot;
    spot.Text = Edit->text();
    // QLineEdit reports -1 as selection start when nothing is selected, so the cursor position
    // stands in as the insertion point.
    spot.SelStart = Edit->hasSelectedText() ? Edit->selectionStart() : Edit->cursorPosition();
    spot.SelLength = int32_t(Edit->selectedText().size());
    spot.Decimals = Decimals;
    spot.Signed = Signed;
    spot.MaxLength = MaxLength;
    return spot;
}

// False with an empty Why means there was nothing to do: a read-only edit, no GUI application or a
// clipboard without text. False with a filled Why means the user has been shown a refusal.
bool PasteNumberInto(QLineEdit* Edit, const NumEditLogic::TNumberSpot& Spot, QString& Why)
{
    Why.clear();
    if (Edit->isReadOnly() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString clip = QGuiApplication::clipboard()->text();
    if (clip.trimmed().isEmpty())
        return false;
    const QString number = NumEditLogic::PastedNumber(Spot, clip, Why);
    if (number.isEmpty()) {
        RefuseNumberInput(Edit, Why);
        return false;
    }
    // Replaces the current selection, so Spot must describe the edit as it is now; otherwise a
    // different text was tested than the one that results.
    Edit->insert(number);
    return true;
}

// ---------------------------------------------------------------- TNumInputEdit

TNumInputEdit::TNumInputEdit(QWidget* Parent) : TCustomEditBase(Parent)
{
    // Dropped text would bypass the key filter.
    setAcceptDrops(false);
}

// Key is both input and output. An allowed mark becomes the local decimal separator, whichever one
// was typed, and a refused one becomes the null character, which callers treat as swallowed.
void TNumInputEdit::TypeDecimalMark(QChar& Key)
{
    FLastRefusal = NumEditLogic::DecimalMarkRefusal(Spot());
    if (FLastRefusal.isEmpty()) {
        Key = FormatSettings().DecimalSeparator;
        return;
    }
    Key = QChar();
    RefuseNumberInput(this, FLastRefusal);
}

bool TNumInputEdit::PasteNumber() { return PasteNumberInto(this, Spot(), FLastRefusal); }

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
    // The highlight is drawn only with focus, so gaining it needs a repaint when a digit is
    // marked. CMExit does the same to remove it.
    if (FBtnDigit > 0)
        update();
    TCustomEditBase::CMEnter();
    // Follows the base call so that the selection is the last word. While text is selected,
    // paintEvent leaves the highlight out.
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
    // The base has already drawn the text; the highlight is added on top only where a digit can be
    // marked.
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
    // Works out again where QLineEdit puts its first character, with 2 pixels of inner margin on
    // the left. If this differs from the real position, the highlight sits beside its digit.
    const int32_t X0 = (alignment() & Qt::AlignRight) ? R.right() - 1 - TextW : R.left() + 2;
    const QChar Sep = FormatSettings().ThousandSeparator;
    const int32_t I = NumEditLogic::MarkedCharIndex(int32_t(T.size()), FBtnDigit, !Sep.isNull() && T.contains(Sep));
    // Multiplying keeps the text readable over the light-cyan cell.
    Painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    if (I >= 1) {
        // The cell runs from the width of the text before the character to the width including it.
        // For the last character it reaches to the edge of the contents.
        const int32_t XL = X0 + FM.horizontalAdvance(T.left(I - 1));
        const int32_t XR = I < T.size() ? X0 + FM.horizontalAdvance(T.left(I)) : R.right();
        Painter.fillRect(QRect(XL, R.top(), XR - XL, R.height()), QColor::fromRgb(MarkColor));
        return;
    }
    // The marked digit lies left of the text: middle dots, the farthest one on light cyan.
    const int32_t W = FM.horizontalAdvance(QLatin1Char('0'));
    // The dots are drawn normally, so the multiply mode from above has to be switched off first.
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

// An allowed blank stands for INT32_MAX if FBlankIsMaxInt is set, otherwise for 0, or for
// FMinValue when 0 lies outside the range: a range of 5 to 10 gives 5.
int32_t TNumEdit::QueryValue() const
{
    if (FBlankAllowed && text().isEmpty()) {
        if (FBlankIsMaxInt)
            return INT32_MAX;
        return FMinValue > 0 || FMaxValue < 0 ? FMinValue : 0;
    }
    // The minimum serves as the default for text that does not read as an integer, such as a lone
    // minus.
    return TextToIntDef(text(), FMinValue);
}

void TNumEdit::ApplyValue(int32_t V)
{
    // An equal value leaves the text and its typed form alone. Blank text is exempt, because it
    // may already read as 0 and setting 0 must still write a digit.
    if (V == QueryValue() && !text().isEmpty())
        return;
    ValueToText(V, true);
}

void TNumEdit::ValueToText(int32_t Value, bool ChangeToRange)
{
    // Comes before the clamp, which would otherwise turn the value for "blank" into FMaxValue and
    // show a number.
    if (FBlankAllowed && FBlankIsMaxInt && Value == INT32_MAX) {
        SetText(QString());
        return;
    }
    // CMExit passes false to reformat without clamping, which leaves the range decision to DoExit.
    if (FCheckRange && ChangeToRange) {
        if (Value < FMinValue)
            Value = FMinValue;
        else if (Value > FMaxValue)
            Value = FMaxValue;
    }
    SetText(FormatValue(Value));
}

// Thousands win over leading zeros if both are set, though the two setters turn each other off.
// MaxLength is handed over as the width for the zeros.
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
    // Compared in pixels rather than characters, since a minus and separators are narrower than
    // digits in many fonts.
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
    // Read before the flag changes, because the text is about to be replaced and holds the only
    // copy of the value.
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
        // Cleared directly and not through ApplyThousands, which would write the text a second
        // time.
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
    // An edit without a length limit stays unlimited when its minimum changes.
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
    // Keeps the highlighted digit on the place the new increment changes.
    SetBtnDigit(NumEditLogic::IntBtnDigit(V));
}

void TNumEdit::Change()
{
    // Text set while the edit is loading is not reported as a change.
    if (FLoading)
        return;
    TNumInputEdit::Change();
}

void TNumEdit::CMExit()
{
    // The exit handling of the base may end in this control being destroyed; the QPointer shows
    // that, and no member may be touched afterwards.
    QPointer<QWidget> Self(this);
    TNumInputEdit::CMExit();
    if (!Self)
        return;
    // Brings typed text into the edit's format, for example "1234" to "1.234" with thousands on.
    // An allowed blank stays blank.
    if (!(FBlankAllowed && text().isEmpty()))
        ValueToText(QueryValue(), false);
}

void TNumEdit::DoExit()
{
    // Precedes the base call, so exit handling there finds the value after the range check.
    if (!(FBlankAllowed && text().isEmpty()) && FCheckRange)
        RangeCheckOnExit(this, FMinValue, FMaxValue, OnRangeError, FSoundOnError);
    TNumInputEdit::DoExit();
}

void TNumEdit::KeyPress(QChar& Key)
{
    const ushort C = Key.unicode();
    if (C == '.' || C == ',') {
        TypeDecimalMark(Key); // refused: whole numbers only
        return;
    }
    if (C == 8 || C == 13 || C == '-' || IsDigit(C)) {
        // A minus is accepted only when the cursor or selection begins at the first character.
        if (C == '-' && SelStart() != 0) {
            Key = QChar();
            return;
        }
        TNumInputEdit::KeyPress(Key);
        // Enter finishes the entry without leaving: the text is padded if leading zeros are on,
        // then selected, and the key is consumed.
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
        // ">" moves to the next smaller place, 100 to 10 to 1. From 1 the integer division gives 0
        // and the step stays; it must also remain above FMinValue.
        const int32_t N = FIncrement / 10;
        if (N > 0 && N > FMinValue) {
            SetIncrement(N);
            if (OnIncrementChanged)
                OnIncrementChanged(this, N);
        }
    } else if (C == '<') {
        // The product is formed in 64 bits so that it cannot overflow before the test. 1000 is not
        // raised to 10000, and with a maximum of 100 a step of 10 stays as well.
        const int64_t N = int64_t(FIncrement) * 10;
        if (N < 10000 && N < FMaxValue) {
            SetIncrement(int32_t(N));
            if (OnIncrementChanged)
                OnIncrementChanged(this, double(N));
        }
    }
    // Everything that reaches this point is swallowed, "<" and ">" included, so no other character
    // enters the text.
    Key = QChar();
}

void TNumEdit::WMPaste()
{
    // The pasted number goes in without its thousands separators, so that it fits MaxLength as typed digits do.
    if (!PasteNumber())
        return;
    // Writes the whole number back as plain digits, dropping separators left over from the old
    // text; CMExit puts them back.
    SetText(IntToStr(QueryValue()));
    if (AutoSelect())
        selectAll();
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
    // A floating edit shows a number with the decimals it has; the others use FFormat, which must
    // be rebuilt after each change of precision, optional decimals or thousands.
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
    // NaN has to go first: it is equal to nothing and passes both limit tests unnoticed.
    if (!std::isfinite(V))
        V = 0;
    // Blank text reads as a number too, so it is excluded to make sure that setting this same
    // number shows it.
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
    // Taken from the text before it is rewritten. Fewer decimals round the value for good: 1,26
    // becomes 1,3 with precision 1, and going back to 2 shows 1,30.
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
    // Stored without a limit, because FloatFormat cuts it to the precision. With precision 2 and
    // one optional decimal, 1.5 shows as 1,5 and 1.25 as 1,25.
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
    // With precision 2 a typed "1,5" becomes "1,50", and further decimals are rounded away, which
    // changes the value as well. A floating edit keeps its text as typed.
    if (!(FBlankAllowed && text().isEmpty()) && !FFloating)
        SetText(FormatFloat(FFormat, QueryValue(), FormatSettings()));
}

void TFloatEdit::DoExit()
{
    // A permitted blank is exempt, so an empty edit can be left whatever the limits are.
    if (!(FBlankAllowed && text().isEmpty()) && FCheckRange)
        RangeCheckOnExit(this, FMinValue, FMaxValue, OnRangeError, FSoundOnError);
    TNumInputEdit::DoExit();
}

void TFloatEdit::KeyPress(QChar& Key)
{
    const QChar Dec = FormatSettings().DecimalSeparator;
    // "." and "," both type the decimal comma (the keypad's decimal key under every keyboard map).
    if (Key == QLatin1Char('.') || Key == QLatin1Char(',') || Key == Dec) {
        TypeDecimalMark(Key);
        if (Key.isNull())
            return;
    }
    // Read only now, because TypeDecimalMark may have replaced the typed mark with the local
    // separator.
    const ushort C = Key.unicode();
    if (C == 8 || C == 13 || C == '-' || IsDigit(C) || Key == Dec) {
        if (C == '-' && SelStart() != 0) {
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
        // Dividing by ten is inexact in binary, so a tiny tolerance lets the last valid step
        // through. With precision 2, 0.1 goes down to 0.01, while 0.001 is refused.
        if (N >= NumEditLogic::SmallestStep(FPrecision) * (1 - 1e-9) && N > FMinValue) {
            SetIncrement(N);
            if (OnIncrementChanged)
                OnIncrementChanged(this, N);
        }
    } else if (C == '<') {
        const double N = FIncrement * 10;
        // The same limits as in the integer edit: the step stays below 10000 and below FMaxValue.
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
    // The number goes in as written in the edit's own form ("1.5" as 1,5); a text that is no number is
    // refused with a word, never read as another number.
    if (PasteNumber() && AutoSelect())
        selectAll();
}

/*
 * Parses a mask into a list of slots, one per position of the edit text, and formats, checks,
 * reads back and edits text against that list. The constructor fills the slots; the const methods
 * only read them, with the blank character standing for an empty input slot. FormatText turns a
 * stored value into edit text, the MaskEditing functions change that text in a state the caller
 * holds, and ExtractText turns it back into a value. Edits overwrite in place and never insert or
 * remove, so an index into the text stays an index into the slots. SetCursor marks the current
 * input slot by a selection of length 1, which is why the editing functions treat only a longer
 * one as a range.
 */
#include "platform/vcl/EditMask.h"

#include <QVarLengthArray>

namespace {

// Narrower than QChar::isDigit, which also takes the decimal digits of other scripts.
bool IsAsciiDigit(QChar C) { return C.unicode() >= '0' && C.unicode() <= '9'; }
bool IsAsciiLetter(QChar C)
{
    const char16_t U = C.unicode();
    return (U >= 'A' && U <= 'Z') || (U >= 'a' && U <= 'z');
}
bool IsHexDigit(QChar C)
{
    const char16_t U = C.unicode();
    return IsAsciiDigit(C) || (U >= 'A' && U <= 'F') || (U >= 'a' && U <= 'f');
}
// Nothing a position could show: control characters and halves of surrogate pairs.
bool IsUnfit(QChar C)
{
    return C.isSurrogate() || C.category() == QChar::Other_Control || C.category() == QChar::Other_Format || C.isNull();
}

// Maps one character to one character, so the text keeps its length: "ß" has no single upper-case
// counterpart here and stays "ß".
QChar ApplyCase(QChar C, TMaskCase Case)
{
    switch (Case) {
    case TMaskCase::Upper: return C.toUpper();
    case TMaskCase::Lower: return C.toLower();
    default: return C;
    }
}

// Decides whether C is an input code of the Platform dialect. Required is written only when the
// result is true: L, A, C and 0 must be filled, while l, a, c, 9 and # may stay empty.
bool IsPlatformInput(QChar C, bool& Required)
{
    switch (C.unicode()) {
    case 'L':
    case 'A':
    case 'C':
    case '0': Required = true; return true;
    case 'l':
    case 'a':
    case 'c':
    case '9':
    case '#': Required = false; return true;
    default: return false;
    }
}

// The Extended counterpart: here the code itself fixes the case conversion, so "a" means lower
// case and not optional as in Platform. The constructor makes all these slots required.
bool IsExtendedInput(QChar C, TMaskCase& Case)
{
    switch (C.unicode()) {
    case '#':
    case '$':
    case '&':
    case '*':
    case '0':
    case '@': Case = TMaskCase::None; return true;
    case 'A':
    case 'B':
    case 'G': Case = TMaskCase::Upper; return true;
    case 'K':
    case 'X':
    case 'a':
    case 'b': Case = TMaskCase::Lower; return true;
    default: return false;
    }
}

} // namespace

// Works in three steps: mark the escaped characters, cut off the save and blank fields, then turn
// the rest into slots. "00/00;1;_" has separators at 5 and 7, so the mask proper is "00/00",
// saving literals is on and the blank is "_".
TEditMask::TEditMask(const QString& Mask, TMaskDialect Dialect, QChar DefaultBlank, QChar DateSep, QChar TimeSep)
    : FSource(Mask), FDialect(Dialect), FBlank(DefaultBlank)
{
    const qsizetype N = Mask.size();
    // Which characters a backslash makes literal, so that an escaped ";" is no field separator.
    QVarLengthArray<bool, 64> Escaped(N);
    std::fill(Escaped.begin(), Escaped.end(), false);
    // Testing Escaped[I] first makes an escaped backslash a plain character: in "\\;" the second
    // backslash does not escape the ";", which can still separate fields.
    for (qsizetype I = 0; I + 1 < N; ++I)
        if (!Escaped[I] && Mask[I] == QLatin1Char('\\'))
            Escaped[I + 1] = true;

    // The save and blank fields are only looked for among the last four characters.
    QVarLengthArray<qsizetype, 4> Seps;
    for (qsizetype I = qMax<qsizetype>(0, N - 4); I < N; ++I)
        if (Mask[I] == QLatin1Char(';') && !Escaped[I])
            Seps.append(I);
    qsizetype MaskEnd = N;
    // The mask ends at the first separator found. An absent or empty field keeps its default: in
    // "00;;_" the save flag is left alone and only the blank is set.
    if (!Seps.isEmpty()) {
        MaskEnd = Seps[0];
        const qsizetype SaveAt = Seps[0] + 1;
        if (SaveAt < N && (Seps.size() < 2 || SaveAt != Seps[1]))
            FSave = Mask[SaveAt] != QLatin1Char('0');
        if (Seps.size() >= 2 && Seps[1] + 1 < N)
            FBlank = Mask[Seps[1] + 1];
    }

    // Case is running state in the Platform dialect: ">" and "<" affect the input slots after them
    // until the next switch, and each slot keeps the value in force when it was added.
    TMaskCase Case = TMaskCase::None;
    auto AddLiteral = [this](QChar C) { FSlots.append(TMaskSlot{C, false, false, TMaskCase::None}); };
    for (qsizetype I = 0; I < MaskEnd; ++I) {
        const QChar C = Mask[I];
        if (C == QLatin1Char('\\')) {
            if (I + 1 < MaskEnd)
                AddLiteral(Mask[++I]);
            continue;
        }
        if (Dialect == TMaskDialect::Platform) {
            bool Required = false;
            // Takes up no position and may stand anywhere in the mask; it makes FormatText align
            // to the right and ExtractText trim on the left.
            if (C == QLatin1Char('!'))
                FReverse = true;
            else if (C == QLatin1Char('>'))
                Case = TMaskCase::Upper;
            else if (C == QLatin1Char('<')) {
                // "<>" ends case conversion, "<" alone converts to lower case.
                if (I + 1 < MaskEnd && Mask[I + 1] == QLatin1Char('>')) {
                    Case = TMaskCase::None;
                    ++I;
                } else
                    Case = TMaskCase::Lower;
            } else if (IsPlatformInput(C, Required))
                FSlots.append(TMaskSlot{C, true, Required, Case});
            else if (C == QLatin1Char('/'))
                AddLiteral(DateSep);
            else if (C == QLatin1Char(':'))
                AddLiteral(TimeSep);
            else if (C == QLatin1Char('_'))
                AddLiteral(QLatin1Char(' '));
            else
                AddLiteral(C);
        } else {
            TMaskCase SlotCase = TMaskCase::None;
            if (C == QLatin1Char(':'))
                continue; // a directive: no position in the text
            if (IsExtendedInput(C, SlotCase))
                FSlots.append(TMaskSlot{C, true, true, SlotCase});
            else
                AddLiteral(C);
        }
    }
    // FormatText needs this count to limit a value without literals and to align it to the right.
    for (const TMaskSlot& S : FSlots)
        FInputCount += S.Input ? 1 : 0;
}

// Tells the slots where a space is real content from those where it can only mean "empty"; Accepts
// and Validate both depend on the distinction.
bool TEditMask::TakesSpace(int32_t Pos) const
{
    if (!IsInput(Pos))
        return false;
    const char16_t Code = FSlots.at(Pos).Code.unicode();
    return FDialect == TMaskDialect::Platform ? (Code == 'C' || Code == 'c') : Code == '*';
}

// Tests C against the slot at Pos and, on success, gives the character to store, which can differ
// from C. Out is untouched when the result is false.
bool TEditMask::Accepts(int32_t Pos, QChar C, QChar& Out) const
{
    if (!IsInput(Pos) || IsUnfit(C))
        return false;
    const TMaskSlot& S = FSlots.at(Pos);
    // The space is handled before the blank test because the blank may itself be a space. In an
    // optional slot a space is accepted but stored as the blank, so typing it empties the slot.
    if (C == QLatin1Char(' ')) {
        if (TakesSpace(Pos)) {
            Out = C;
            return true;
        }
        if (!S.Required) {
            Out = FBlank;
            return true;
        }
        return false;
    }
    // A typed blank could not be told from an empty slot, so it is refused.
    if (C == FBlank)
        return false;
    bool Ok = false;
    if (FDialect == TMaskDialect::Platform) {
        switch (S.Code.unicode()) {
        case 'L':
        case 'l': Ok = C.isLetter(); break;
        case 'A':
        case 'a': Ok = C.isLetter() || C.isDigit(); break;
        case 'C':
        case 'c': Ok = C.isPrint(); break;
        case '0':
        case '9': Ok = IsAsciiDigit(C); break;
        case '#': Ok = IsAsciiDigit(C) || C == QLatin1Char('+') || C == QLatin1Char('-'); break;
        default: break;
        }
    } else {
        // Upper- and lower-case codes test only the kind of character; ApplyCase below converts
        // it, so "b" in a B slot is accepted and stored as "B".
        switch (S.Code.unicode()) {
        case '#':
        case 'G':
        case 'K':
        case '@': Ok = S.Code == QLatin1Char('#') ? (C.isLetter() || C.isDigit()) : C.isLetter(); break;
        case '$':
        case 'A':
        case 'a': Ok = IsAsciiLetter(C) || IsAsciiDigit(C); break;
        case '&':
        case 'B':
        case 'b': Ok = IsAsciiLetter(C); break;
        case '*': Ok = C.isPrint(); break;
        case '0': Ok = C.isDigit(); break;
        case 'X': Ok = IsHexDigit(C); break;
        default: break;
        }
    }
    if (!Ok)
        return false;
    Out = ApplyCase(C, S.Case);
    return true;
}

// Supplies a filler that fits the slot's class, for Complete. One switch serves both dialects
// because the codes they share (A, a, 0 and #) all take "0".
QChar TEditMask::FillChar(int32_t Pos) const
{
    if (!IsInput(Pos))
        return QLatin1Char(' ');
    const TMaskSlot& S = FSlots.at(Pos);
    QChar F;
    switch (S.Code.unicode()) {
    case '&':
    case '@':
    case 'B':
    case 'G':
    case 'L':
    case 'l': F = QLatin1Char('A'); break;
    case 'K':
    case 'b': F = QLatin1Char('a'); break;
    case '*':
    case 'C':
    case 'c': F = QLatin1Char(' '); break;
    default: F = QLatin1Char('0'); break;
    }
    return ApplyCase(F, S.Case);
}

// The message for the user about what the slot takes, empty for a literal. The texts mirror the
// classes tested in Accepts, so a change there belongs here too.
QString TEditMask::Hint(int32_t Pos) const
{
    if (!IsInput(Pos))
        return QString();
    const char16_t Code = FSlots.at(Pos).Code.unicode();
    if (FDialect == TMaskDialect::Platform) {
        switch (Code) {
        case 'L':
        case 'l': return QStringLiteral("Nur Buchstaben");
        case 'A':
        case 'a': return QStringLiteral("Nur Buchstaben oder Ziffern");
        case '0':
        case '9': return QStringLiteral("Nur Ziffern");
        case '#': return QStringLiteral("Nur Ziffern, \"+\" oder \"-\"");
        default: return QStringLiteral("Alle Zeichen");
        }
    }
    switch (Code) {
    case '#': return QStringLiteral("Nur Buchstaben oder Ziffern");
    case '$': return QStringLiteral("Nur \"A\" bis \"Z\" bzw. \"a\" bis \"z\" oder Ziffern");
    case '&': return QStringLiteral("Nur \"A\" bis \"Z\" oder \"a\" bis \"z\"");
    case '0': return QStringLiteral("Nur Ziffern");
    case '@': return QStringLiteral("Nur Buchstaben");
    case 'A': return QStringLiteral("Nur \"A\" bis \"Z\" oder Ziffern");
    case 'B': return QStringLiteral("Nur \"A\" bis \"Z\"");
    case 'G': return QStringLiteral("Nur Großbuchstaben");
    case 'K': return QStringLiteral("Nur Kleinbuchstaben");
    case 'X': return QStringLiteral("Nur \"0\" bis \"9\" und \"A\" bis \"F\"");
    case 'a': return QStringLiteral("Nur \"a\" bis \"z\" oder Ziffern");
    case 'b': return QStringLiteral("Nur \"a\" bis \"z\"");
    default: return QStringLiteral("Alle Zeichen");
    }
}

// The search includes Pos itself and gives Count() when no input slot follows; PrevInput starts
// before Pos and gives -1. With "00/00", NextInput(2) is 3 and PrevInput(3) is 1.
int32_t TEditMask::NextInput(int32_t Pos) const
{
    for (int32_t I = qMax(0, Pos); I < Count(); ++I)
        if (FSlots.at(I).Input)
            return I;
    return Count();
}

int32_t TEditMask::PrevInput(int32_t Pos) const
{
    for (int32_t I = qMin(Pos, Count()) - 1; I >= 0; --I)
        if (FSlots.at(I).Input)
            return I;
    return -1;
}

QString TEditMask::BlankText() const
{
    QString R;
    R.reserve(Count());
    for (const TMaskSlot& S : FSlots)
        R += S.Input ? FBlank : S.Code;
    return R;
}

// Text shorter than the mask reads as blank beyond its end, so the callers need no length check.
// Pos must not be negative.
QChar TEditMask::SlotChar(const QString& EditText, int32_t Pos) const
{
    return Pos < EditText.size() ? EditText.at(Pos) : FBlank;
}

// With literals, Value lines up with the slots position by position; without them, its characters
// go to the input slots alone. A refused character still uses up its slot, which stays blank, and
// surplus characters at the end are dropped.
QString TEditMask::FormatText(const QString& Value, bool WithLiterals) const
{
    QString R = BlankText();
    QChar Out;
    if (WithLiterals) {
        const int32_t N = qMin(Count(), int32_t(qMin<qsizetype>(Value.size(), Count())));
        for (int32_t I = 0; I < N; ++I)
            if (IsInput(I) && Accepts(I, Value.at(I), Out))
                R[I] = Out;
        return R;
    }
    const int32_t Len = int32_t(qMin<qsizetype>(Value.size(), FInputCount));
    // Leaves the first input slots empty for a reversed mask: "!0000" with "12" gives Skip 2, so K
    // runs -2, -1, 0, 1 and the result is "__12".
    const int32_t Skip = FReverse ? FInputCount - Len : 0;
    int32_t J = 0;
    for (int32_t I = 0; I < Count(); ++I) {
        if (!IsInput(I))
            continue;
        const int32_t K = J++ - Skip;
        if (K >= 0 && K < Len && Accepts(I, Value.at(K), Out))
            R[I] = Out;
    }
    return R;
}

// With saving on, the result has one character per slot, literals included and blanks as spaces.
// Otherwise only input characters remain: "1_/3_" gives "1 /3 " in the first case and "1 3" in the
// second.
QString TEditMask::ExtractText(const QString& EditText) const
{
    QString R;
    R.reserve(Count());
    if (FSave) {
        for (int32_t I = 0; I < Count(); ++I) {
            if (!IsInput(I)) {
                R += FSlots.at(I).Code;
                continue;
            }
            const QChar C = SlotChar(EditText, I);
            R += C == FBlank ? QLatin1Char(' ') : C;
        }
        return R;
    }
    for (int32_t I = 0; I < Count(); ++I)
        if (IsInput(I))
            R += SlotChar(EditText, I);
    // Trimming has to come before the blanks turn into spaces; afterwards a space typed into a
    // slot that takes one would look like an empty slot and be cut off.
    if (FReverse) {
        qsizetype Lead = 0;
        while (Lead < R.size() && R.at(Lead) == FBlank)
            ++Lead;
        R.remove(0, Lead);
    } else {
        while (!R.isEmpty() && R.back() == FBlank)
            R.chop(1);
    }
    R.replace(FBlank, QLatin1Char(' '));
    return R;
}

// Rebuilds the text from the mask: literals are restored, unacceptable input becomes blank and the
// length is exactly Count(), which lets Complete index the result freely.
QString TEditMask::Conform(const QString& EditText) const
{
    QString R = BlankText();
    QChar Out;
    for (int32_t I = 0; I < Count(); ++I) {
        if (!IsInput(I))
            continue;
        const QChar C = SlotChar(EditText, I);
        if (C != FBlank && Accepts(I, C, Out))
            R[I] = Out;
    }
    return R;
}

// Gives the position of the first required slot that is still empty, or -1. It does not test
// character classes again; that is the work of Accepts. With "00/99", "12/__" passes and "1_/__"
// gives 1.
int32_t TEditMask::Validate(const QString& EditText) const
{
    for (int32_t I = 0; I < Count(); ++I) {
        const TMaskSlot& S = FSlots.at(I);
        if (!S.Input || !S.Required)
            continue;
        const QChar C = SlotChar(EditText, I);
        if (C == FBlank || (C == QLatin1Char(' ') && !TakesSpace(I)))
            return I;
    }
    return -1;
}

// Literals do not count as content, so a mask without input slots is blank whatever the text.
bool TEditMask::IsBlank(const QString& EditText) const
{
    for (int32_t I = 0; I < Count(); ++I)
        if (IsInput(I) && SlotChar(EditText, I) != FBlank)
            return false;
    return true;
}

// Fills the gaps left after Conform: "1_/__" under "00/00" becomes "10/00". With SpaceFill the
// gaps become spaces even in slots that refuse one, and Validate still reports those that are
// required.
QString TEditMask::Complete(const QString& EditText, bool SpaceFill) const
{
    QString R = Conform(EditText);
    for (int32_t I = 0; I < Count(); ++I)
        if (IsInput(I) && R.at(I) == FBlank)
            R[I] = SpaceFill ? QLatin1Char(' ') : FillChar(I);
    return R;
}

// ---------------------------------------------------------------- editing

namespace MaskEditing {

// Moves to the first input slot at or after Pos and selects it; with "00/00", Pos 2 lands on 3.
// With no such slot left, the result is a bare caret without selection, as it is for an empty
// mask.
void SetCursor(const TEditMask& Mask, TMaskEditState& S, int32_t Pos)
{
    const int32_t N = int32_t(S.Text.size());
    Pos = qBound(0, Pos, N);
    S.SelLength = 0;
    if (Mask.Count() == 0) {
        S.SelStart = Pos;
        return;
    }
    int32_t P = Mask.NextInput(Pos);
    if (P >= Mask.Count() || P >= N) {
        S.SelStart = qMin(Mask.CaretLimit(), N);
        return;
    }
    // Never between the halves of a surrogate pair.
    if (P > 0 && S.Text.at(P).isLowSurrogate() && S.Text.at(P - 1).isHighSurrogate())
        --P;
    S.SelStart = P;
    S.SelLength = 1;
}

void CheckCursor(const TEditMask& Mask, TMaskEditState& S)
{
    if (S.SelLength > 1)
        return;
    SetCursor(Mask, S, S.SelStart);
}

void ClearRange(const TEditMask& Mask, TMaskEditState& S, int32_t Start, int32_t Length)
{
    // The sum is formed in 64 bits so that a large Start plus Length cannot overflow before it is
    // limited to the text.
    const int32_t End = qMin<int64_t>(int64_t(Start) + qMax(0, Length), qMin<qsizetype>(Mask.Count(), S.Text.size()));
    for (int32_t I = qMax(0, Start); I < End; ++I)
        if (Mask.IsInput(I))
            S.Text[I] = Mask.Blank();
}

// Tries the current slot first and only then a jump to the next literal, so a slot that accepts
// "/" stores it. False means C was not taken, though a selected range has been cleared by then.
bool InputChar(const TEditMask& Mask, TMaskEditState& S, QChar C)
{
    if (S.SelLength > 1) {
        ClearRange(Mask, S, S.SelStart, S.SelLength);
        SetCursor(Mask, S, S.SelStart);
    }
    const int32_t Pos = S.SelStart;
    const int32_t N = qMin(Mask.Count(), int32_t(S.Text.size()));
    if (Pos >= 0 && Pos < N) {
        QChar Out;
        if (Mask.IsInput(Pos)) {
            if (Mask.Accepts(Pos, C, Out)) {
                S.Text[Pos] = Out;
                SetCursor(Mask, S, Pos + 1);
                return true;
            }
        } else if (Mask.Slot(Pos).Code == C) {
            SetCursor(Mask, S, Pos + 1);
            return true;
        }
    }
    // Typing the next literal jumps over it.
    for (int32_t Q = qMax(0, Pos); Q < N; ++Q) {
        if (Mask.IsInput(Q))
            continue;
        if (Mask.Slot(Q).Code == C) {
            SetCursor(Mask, S, Q + 1);
            return true;
        }
        // Only the nearest literal counts; a match further on would skip whole groups of input.
        break;
    }
    return false;
}

// Blanks a slot without shifting what follows. Delete clears the current slot; Backspace clears
// the input slot before it and moves there, so from 3 in "00/00" it clears 1 and leaves the
// literal alone.
void DeleteKey(const TEditMask& Mask, TMaskEditState& S, bool Backspace)
{
    if (S.SelLength > 1) {
        ClearRange(Mask, S, S.SelStart, S.SelLength);
        SetCursor(Mask, S, S.SelStart);
        return;
    }
    int32_t P = S.SelStart;
    if (Backspace) {
        P = Mask.PrevInput(P);
        if (P < 0) {
            SetCursor(Mask, S, S.SelStart);
            return;
        }
    }
    ClearRange(Mask, S, P, 1);
    SetCursor(Mask, S, P);
}

void MoveLeft(const TEditMask& Mask, TMaskEditState& S)
{
    // Stepping back by one would not do, as SetCursor searches to the right: from 3 in "00/00" it
    // would meet the literal at 2 and return to 3.
    const int32_t P = Mask.PrevInput(S.SelStart);
    SetCursor(Mask, S, P >= 0 ? P : S.SelStart);
}

void MoveRight(const TEditMask& Mask, TMaskEditState& S) { SetCursor(Mask, S, S.SelStart + 1); }

// Lays the clipboard text over the slots from the selection start, with or without its literals:
// both "1203" and "12/03" fill "00/00" as "12/03". What does not fit before the end is dropped.
void Paste(const TEditMask& Mask, TMaskEditState& S, const QString& Clip)
{
    QString T = Clip;
    while (!T.isEmpty() && (T.back() == QLatin1Char('\n') || T.back() == QLatin1Char('\r')))
        T.chop(1);
    if (S.SelLength > 1)
        ClearRange(Mask, S, S.SelStart, S.SelLength);
    const int32_t N = qMin(Mask.Count(), int32_t(S.Text.size()));
    int32_t Pos = qMax(0, S.SelStart);
    qsizetype I = 0;
    QChar Out;
    while (I < T.size() && Pos < N) {
        // One code point at a time: a pair that no slot can hold leaves one slot blank, not two.
        const bool Pair = T.at(I).isHighSurrogate() && I + 1 < T.size() && T.at(I + 1).isLowSurrogate();
        const QChar C = T.at(I);
        I += Pair ? 2 : 1;
        bool Consumed = false;
        // A character equal to a literal on the way is used up by it; otherwise the literals are
        // passed over and the character goes to the next input slot.
        while (Pos < N && !Mask.IsInput(Pos)) {
            if (!Pair && Mask.Slot(Pos).Code == C) {
                Consumed = true;
                ++Pos;
                break;
            }
            ++Pos;
        }
        if (Consumed)
            continue;
        if (Pos >= N)
            break;
        // A refused character blanks its slot and advances, so later ones keep their places:
        // "12-03" in "00/00" gives "12/_0".
        S.Text[Pos] = !Pair && Mask.Accepts(Pos, C, Out) ? Out : Mask.Blank();
        ++Pos;
    }
    SetCursor(Mask, S, Pos);
}

} // namespace MaskEditing

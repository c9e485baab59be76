// The counter variable.
#include "variables/VarZaehler.h"

#include "foundation/stream/ValueStream.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/edits/MyExtMaskEdit.h"

#include <algorithm>

namespace {

// Keeps a counter as a plain string of digits, one per position, and moves it like an odometer.
// FAktWert holds that stored string, and UpdateAktText derives the displayed FText from it. In the
// free format, Shown inserts the fixed characters of FFormat and Stored strips them again; the
// characters tested here mark the places that count. Druckbeginn and NaechstesEtikett decide when
// Advance runs, using FAktIntervall as a countdown. The reading constructor and Write must handle
// the fields in the same order.
bool IsVariableFormatChar(QChar C)
{
    return C == QLatin1Char('0') || C == QLatin1Char('A') || C == QLatin1Char('a') || C == QLatin1Char('B') ||
        C == QLatin1Char('b');
}

// Value of a digit in a position of the given base; -1 for a character outside it.
int32_t DigitValue(QChar C, int32_t Base, bool LettersOnly)
{
    const char16_t u = C.unicode();
    // Letter positions count from A = 0 to Z = 25 and have no digits, so "0" gives -1 here
    // although it is valid in base 36.
    if (LettersOnly) {
        if (u >= 'A' && u <= 'Z')
            return u - 'A';
        if (u >= 'a' && u <= 'z')
            return u - 'a';
        return -1;
    }
    int32_t v = -1;
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'A' && u <= 'Z')
        v = u - 'A' + 10;
    else if (u >= 'a' && u <= 'z')
        v = u - 'a' + 10;
    // The base check rejects characters that are letters but too large, such as G (16) in a
    // hexadecimal position.
    return v < Base ? v : -1;
}

QChar DigitChar(int32_t V, bool Small, bool LettersOnly)
{
    if (LettersOnly)
        return QChar((Small ? 'a' : 'A') + V);
    if (V < 10)
        return QChar('0' + V);
    // Continues after the ten digits, so 10 gives A and 35 gives Z; V must already be below the
    // base of the position.
    return QChar((Small ? 'a' : 'A') + V - 10);
}

} // namespace

TVarZaehler::TVarZaehler(const QString& Name) : TVarBasis(vtZaehler, Name)
{
    FIstNum = true;
    FText = FAktWert;
}

TVarZaehler::TVarZaehler(TReader* Reader) : TVarBasis(vtZaehler, Reader)
{
    FStartWert = Reader->ReadString();
    FFormat = Reader->ReadString();
    const int32_t basis = Reader->ReadInteger();
    // The number system is checked before it becomes an enum value, because EditMask uses it as an
    // array index.
    if (basis < 0 || basis > zbFreiesFormat)
        TReader::ReadError();
    FSchrittweite = Reader->ReadInteger();
    // The counter page sets 1 to 20 positions; the prompt's edit mask has one character a position.
    FAnzahlStellen = std::clamp(Reader->ReadInteger(), MinAnzahlStellen, MaxAnzahlStellen);
    FKeineNullen = Reader->ReadBoolean();
    FFuelleBlanks = Reader->ReadBoolean();
    FIntervall = Reader->ReadInteger();
    FMinWert = Reader->ReadString();
    FMaxWert = Reader->ReadString();
    const int32_t reset = Reader->ReadInteger();
    if (reset < 0 || reset > zrUeberlauf)
        TReader::ReadError();
    FZuruecksetzen = TZaehlerReset(reset);
    FAbfragetext = Reader->ReadString();
    FAbfrageIdx = Reader->ReadInteger();
    FAktWert = Reader->ReadString();
    FAktIntervall = Reader->ReadInteger();
    // Goes through SetBasis so that the number flag, which the file does not hold, is derived
    // again. UpdateAktText follows last because it needs the basis, the format, the zero flags and
    // the current value.
    SetBasis(TZaehlerBasis(basis));
    UpdateAktText();
}

void TVarZaehler::Write(TWriter* Writer) const
{
    TVarBasis::Write(Writer);
    Writer->WriteString(FStartWert);
    Writer->WriteString(FFormat);
    Writer->WriteInteger(int32_t(FBasis));
    Writer->WriteInteger(FSchrittweite);
    Writer->WriteInteger(FAnzahlStellen);
    Writer->WriteBoolean(FKeineNullen);
    Writer->WriteBoolean(FFuelleBlanks);
    Writer->WriteInteger(FIntervall);
    Writer->WriteString(FMinWert);
    Writer->WriteString(FMaxWert);
    Writer->WriteInteger(int32_t(FZuruecksetzen));
    Writer->WriteString(FAbfragetext);
    Writer->WriteInteger(FAbfrageIdx);
    Writer->WriteString(FAktWert);
    Writer->WriteInteger(FAktIntervall);
}

void TVarZaehler::SetBasis(TZaehlerBasis Value)
{
    FBasis = Value;
    FIstNum = Value == zbDezimal;
}

void TVarZaehler::SetStartWert(const QString& Value)
{
    // The stored values lose the fixed characters while FText keeps the given form: with the
    // format "A-00", "X-12" is stored as "X12" and displayed as "X-12".
    FStartWert = Stored(Value);
    FAktWert = FStartWert;
    FText = Value;
}

QString TVarZaehler::Shown(const QString& Value) const
{
    if (FBasis != zbFreiesFormat)
        return Value;
    QString out;
    int k = 0;
    for (QChar f : FFormat) {
        if (!IsVariableFormatChar(f)) {
            // k moves on at variable places only. If the value is shorter than the format, the
            // remaining variable places are left out, but fixed characters are still copied.
            out += f;
        } else if (k < Value.size()) {
            const QChar c = Value[k++];
            out += f == QLatin1Char('a') || f == QLatin1Char('b') ? c.toLower() : c;
        }
    }
    return out;
}

QString TVarZaehler::Stored(const QString& ShownValue) const
{
    if (FBasis != zbFreiesFormat)
        return ShownValue;
    QString out;
    // Works by place, so the input must have its fixed characters exactly where FFormat has them;
    // a shorter input simply ends the loop early.
    for (int i = 0; i < FFormat.size() && i < ShownValue.size(); ++i)
        if (IsVariableFormatChar(FFormat[i]))
            out += ShownValue[i];
    return out;
}

int32_t TVarZaehler::PositionCount() const
{
    if (FBasis != zbFreiesFormat)
        return int32_t(FAktWert.size());
    int32_t n = 0;
    for (QChar f : FFormat)
        if (IsVariableFormatChar(f))
            ++n;
    return n;
}

int32_t TVarZaehler::PositionBase(int32_t I, bool& Small, bool& LettersOnly) const
{
    Small = false;
    LettersOnly = false;
    switch (FBasis) {
    case zbDezimal: return 10;
    case zbHexadezimal: return 16;
    case zbGrossbuchstaben: LettersOnly = true; return 26;
    case zbKleinbuchstaben:
        LettersOnly = true;
        Small = true;
        return 26;
    case zbAlphaNumGross: return 36;
    case zbAlphaNumKlein: Small = true; return 36;
    case zbFreiesFormat: break;
    }
    int32_t k = 0;
    for (QChar f : FFormat) {
        if (!IsVariableFormatChar(f))
            continue;
        if (k++ == I) {
            Small = f == QLatin1Char('a') || f == QLatin1Char('b');
            LettersOnly = f == QLatin1Char('B') || f == QLatin1Char('b');
            return f == QLatin1Char('0') ? 10 : LettersOnly ? 26 : 36;
        }
    }
    return 10;
}

void TVarZaehler::Advance()
{
    QString value = FAktWert;
    // Limits the loop to places that both the format and the value have, so a value shorter than
    // its format is not read past its end.
    const int32_t n = std::min<int32_t>(PositionCount(), int32_t(value.size()));
    // Negative steps borrow from the next position, the mirror of the carry.
    int64_t step = FSchrittweite;
    const bool down = step < 0;
    // Negated in 64 bits, so even the smallest 32-bit step has a positive counterpart.
    if (down)
        step = -step;
    int64_t carry = 0;
    for (int32_t i = n - 1; i >= 0; --i) {
        bool small = false, lettersOnly = false;
        const int32_t base = PositionBase(i, small, lettersOnly);
        int64_t digit = DigitValue(value[i], base, lettersOnly);
        if (digit < 0)
            digit = 0;
        // Splits the step by the base of each position from the right, which lets mixed bases
        // work. Decimal "0095" plus 7 gives 5 + 7 = 12, so 2 stays and 1 is carried; then 9 + 1
        // gives 0 with another carry, and the result is "0102".
        const int64_t part = step % base;
        step /= base;
        int64_t sum = down ? digit - part - carry : digit + part + carry;
        carry = 0;
        if (down) {
            // A digit below zero borrows one unit of its base: "10" minus 1 gives -1 + 10 = 9 with
            // a borrow, then 1 - 1 = 0, so "09".
            if (sum < 0) {
                sum += base;
                carry = 1;
            }
        } else {
            carry = sum / base;
            sum %= base;
        }
        value[i] = DigitChar(int32_t(sum), small, lettersOnly);
    }
    // The limits are compared as strings, which matches the numeric order as long as value and
    // limit have the same length and letter case.
    const bool overflow =
        carry != 0 || (!down && value > FMaxWert) || (down && !FMinWert.isEmpty() && value < FMinWert);
    if (overflow)
        value = FZuruecksetzen == zrUeberlaufStart ? FStartWert : FMinWert;
    FAktWert = value;
    UpdateAktText();
}

void TVarZaehler::UpdateAktText()
{
    if (FBasis == zbFreiesFormat) {
        FText = Shown(FAktWert);
        return;
    }
    if (!FKeineNullen) {
        FText = FAktWert;
        return;
    }
    int lead = 0;
    // Only display zeros are removed; FAktWert keeps its full width for the next Advance. "0042"
    // becomes "42", or two blanks and "42" with FFuelleBlanks.
    while (lead < FAktWert.size() && FAktWert[lead] == QLatin1Char('0'))
        ++lead;
    FText = (FFuelleBlanks ? QString(lead, QLatin1Char(' ')) : QString()) + FAktWert.mid(lead);
}

QString TVarZaehler::AsText(int32_t) { return FText; }

double TVarZaehler::AsValue(double Neutral)
{
    double value = 0;
    // Trim removes the blanks that FFuelleBlanks may have put in front of the number.
    return FIstNum && TryStrToFloat(Trim(FText), value) ? value : Neutral;
}

void TVarZaehler::Druckbeginn()
{
    if (FZuruecksetzen == zrDruckbeginn) {
        FAktWert = FStartWert;
        UpdateAktText();
    } else if (FAktIntervall > 0) {
        Advance();
    }
    FAktIntervall = FIntervall;
}

void TVarZaehler::NaechstesEtikett()
{
    if (FIntervall <= 0)
        return;
    // Counts down from FIntervall: with 3, the third call advances the counter and starts the
    // countdown again.
    if (--FAktIntervall <= 0) {
        Advance();
        FAktIntervall = FIntervall;
    }
}

void TVarZaehler::Assign(const TVarBasis* Source)
{
    TVarBasis::Assign(Source);
    if (auto* s = dynamic_cast<const TVarZaehler*>(Source)) {
        FStartWert = s->FStartWert;
        FFormat = s->FFormat;
        // Copied directly without SetBasis, since the base class has already copied the number
        // flag and the displayed text.
        FBasis = s->FBasis;
        FSchrittweite = s->FSchrittweite;
        FAnzahlStellen = s->FAnzahlStellen;
        FKeineNullen = s->FKeineNullen;
        FFuelleBlanks = s->FFuelleBlanks;
        FIntervall = s->FIntervall;
        FMinWert = s->FMinWert;
        FMaxWert = s->FMaxWert;
        FZuruecksetzen = s->FZuruecksetzen;
        FAbfragetext = s->FAbfragetext;
        FAbfrageIdx = s->FAbfrageIdx;
        FAktWert = s->FAktWert;
        FAktIntervall = s->FAktIntervall;
    }
}

QString TVarZaehler::EditMask() const
{
    static const char kMaskChars[] = {'0', 'X', 'G', 'K', 'A', 'a'};
    if (FBasis != zbFreiesFormat)
        return QString(std::max(FAnzahlStellen, 0), QLatin1Char(kMaskChars[FBasis]));
    QString mask;
    for (QChar f : FFormat) {
        // The backslash makes the mask take the next character literally, so "A-00" becomes
        // "A\-00".
        if (!IsVariableFormatChar(f))
            mask += QLatin1Char('\\');
        mask += f;
    }
    return mask;
}

void TVarZaehler::SetMaskEdit(TMyExtMaskEdit* Edit) const
{
    Edit->ApplyMaskType(mtMaske);
    Edit->ApplyEditMask(EditMask());
}

// SysUtils formatting: Format, FormatFloat, FloatToStrF and the integer texts, as the runtime writes numbers.
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/CodePage1252.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Bounds for widths and precisions taken from patterns or arguments, so that a stray "%999999999d" cannot
// allocate gigabytes.
constexpr int MaxFormatWidth = 65536;
// Upper limit for significant digits and decimal places in FloatToStrF, and for the precision of
// the float types in a pattern. Integer zero padding and text truncation are bounded by
// MaxFormatWidth instead.
constexpr int MaxPrecision = 18;

// ---------------------------------------------------------------------------------------------------------------
// Decimal expansion of a double: value = 0.D1D2D3... * 10^Exponent. The digits are the shortest expansion that
// reads back to the same double, so 2.675 is "2675" and rounds to 2,68 as users expect.
struct TDecimal {
    // Copied from the sign bit, so it is also true for -0.0 and stays true when rounding leaves no
    // digits. Code that writes a minus sign must check IsZero() as well.
    bool Negative = false;
    std::string Digits; // no leading or trailing zeros; empty for zero
    // Place of the decimal point relative to the start of Digits: 1200 is "12" with 4, 2.5 is "25"
    // with 1, 0.05 is "5" with -1. It is 0 for zero.
    int Exponent = 0;
    bool IsZero() const { return Digits.empty(); }
};

// Value must be finite: the text of an infinity or NaN has no 'e' to split at. FormatFloat and
// FloatToStrF both return SpecialText before they get here.
TDecimal ToDecimal(double Value)
{
    TDecimal d;
    d.Negative = std::signbit(Value);
    const double a = std::fabs(Value);
    if (a == 0.0)
        return d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const size_t e = text.find('e');
    std::string mant = text.substr(0, e);
    // Scientific text has one digit before its point while TDecimal has none, hence the + 1 below:
    // 1234.5 is written "1.2345e+03" and becomes "12345" with Exponent 4.
    const int exp10 = std::atoi(text.c_str() + e + 1);
    mant.erase(std::remove(mant.begin(), mant.end(), '.'), mant.end());
    while (!mant.empty() && mant.back() == '0')
        mant.pop_back();
    d.Digits = mant;
    d.Exponent = exp10 + 1;
    return d;
}

// Keeps Count leading digits, rounding half away from zero.
void RoundDigits(TDecimal& d, int Count)
{
    // A Count at or beyond the stored digits changes nothing. Missing places are not filled here;
    // DigitAt supplies them as zeros on output.
    if (d.IsZero() || Count >= static_cast<int>(d.Digits.size()))
        return;
    // A negative Count means the first digit lies at least two places below the last kept one, so
    // the value cannot round up: 0.004 to one decimal gives Count -1 and becomes zero.
    if (Count < 0) {
        d.Digits.clear();
        d.Exponent = 0;
        return;
    }
    // Count 0 is valid and looks at the first digit. 0.05 to one decimal has Digits "5" and
    // Exponent -1, so Count is 0; the '5' rounds up, a '1' is inserted and Exponent becomes 0,
    // which reads 0.1.
    const bool up = d.Digits[static_cast<size_t>(Count)] >= '5';
    d.Digits.resize(static_cast<size_t>(Count));
    if (up) {
        int i = Count - 1;
        while (i >= 0 && d.Digits[static_cast<size_t>(i)] == '9') {
            d.Digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        // The carry ran through all the kept digits. 9.96 kept to two digits goes "99", "00",
        // "100" with Exponent 2, and the trimming below leaves "1", which is 10.
        if (i < 0) {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        } else {
            ++d.Digits[static_cast<size_t>(i)];
        }
    }
    // Restores the rule that Digits has no trailing zeros. IsZero() and the digit counts in
    // GeneralText depend on it.
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    if (d.Digits.empty())
        d.Exponent = 0;
}

// Rounds to at most Precision significant digits and Decimals places after the point.
void RoundDecimal(TDecimal& d, int Precision, int Decimals)
{
    if (d.IsZero())
        return;
    // The digits left of the point plus the wanted places give the digits to keep: 1234.567 to two
    // places keeps 4 + 2 = 6, giving 1234.57. For values below 0.1 the sum can be zero or
    // negative, which RoundDigits handles.
    const int byPlaces = d.Exponent + Decimals;
    RoundDigits(d, std::min(Precision, byPlaces));
}

// Reads '0' on both sides of the stored digits. Negative indexes give the zeros after the point
// (0.05 reads index -1, then 0), and indexes past the end give the trailing zeros of numbers such
// as 1200.
char DigitAt(const TDecimal& d, int Index)
{
    return (Index >= 0 && Index < static_cast<int>(d.Digits.size())) ? d.Digits[static_cast<size_t>(Index)] : '0';
}

QString Spaced(const QString& Digits, const TFormatSettings& S)
{
    // Inserts the thousands separator into a run of integer digits.
    if (S.ThousandSeparator.isNull())
        return Digits;
    QString out;
    const qsizetype n = Digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        out += Digits[i];
        // Counts the digits still to come, so groups are formed from the right: "1234567" gets a
        // separator after the 1 (six left) and after the 4 (three left).
        const qsizetype left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += S.ThousandSeparator;
    }
    return out;
}

QString SpecialText(double Value)
{
    // NaN has to be tested first, because every comparison with it is false and it would otherwise
    // come out as "INF".
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// MinDigits pads the digits only and does not count the sign: 5 with AlwaysSign and three digits
// gives "+005".
QString ExponentText(int Exp, bool AlwaysSign, int MinDigits)
{
    QString out;
    if (Exp < 0)
        out += QLatin1Char('-');
    else if (AlwaysSign)
        out += QLatin1Char('+');
    QString digits = QString::number(std::abs(Exp));
    while (digits.size() < MinDigits)
        digits.prepend(QLatin1Char('0'));
    return out + digits;
}

// Writes the magnitude without a sign, which the caller adds. It cuts at Decimals without
// rounding, so d must have gone through RoundDecimal with the same number of places.
QString FixedDigits(const TDecimal& d, int Decimals, bool Thousands, const TFormatSettings& S)
{
    QString intPart;
    if (d.Exponent > 0)
        for (int i = 0; i < d.Exponent; ++i)
            intPart += QLatin1Char(DigitAt(d, i));
    else
        intPart = QStringLiteral("0");
    QString out = Thousands ? Spaced(intPart, S) : intPart;
    if (Decimals > 0) {
        out += S.DecimalSeparator;
        for (int i = 0; i < Decimals; ++i)
            out += QLatin1Char(DigitAt(d, d.Exponent + i));
    }
    return out;
}

// Shortest readable form: at most Precision significant digits and no trailing zeros after the
// point. Digits is only the minimum length of the exponent and has no effect on plain notation.
QString GeneralText(double Value, int Precision, int Digits, const TFormatSettings& S)
{
    TDecimal d = ToDecimal(Value);
    RoundDigits(d, Precision);
    if (d.IsZero())
        return QStringLiteral("0");
    QString out = d.Negative ? QStringLiteral("-") : QString();
    const int n = static_cast<int>(d.Digits.size());
    // Tested after rounding, since a carry can raise Exponent. With Precision 15, 0.0001 has
    // Exponent -3 and stays plain, 0.00001 has -4 and becomes "1E-5", and 1e15 has 16 and becomes
    // "1E15".
    if (d.Exponent > Precision || d.Exponent < -3) {
        out += QLatin1Char(d.Digits[0]);
        if (n > 1) {
            out += S.DecimalSeparator;
            out += QString::fromLatin1(d.Digits.data() + 1, n - 1);
        }
        out += QLatin1Char('E') + ExponentText(d.Exponent - 1, false, Digits);
        return out;
    }
    if (d.Exponent <= 0) {
        // -Exponent is the number of zeros between the point and the first digit: 0.05 has
        // Exponent -1 and needs one.
        out += QLatin1Char('0') + QString(S.DecimalSeparator) + QString(-d.Exponent, QLatin1Char('0'));
        out += QString::fromLatin1(d.Digits.data(), n);
        return out;
    }
    for (int i = 0; i < d.Exponent; ++i)
        out += QLatin1Char(DigitAt(d, i));
    if (n > d.Exponent) {
        out += S.DecimalSeparator;
        out += QString::fromLatin1(d.Digits.data() + d.Exponent, n - d.Exponent);
    }
    return out;
}

// Always writes Precision mantissa digits, padded with zeros, and a signed exponent: 1234.5 with
// Precision 3 and Digits 3 gives 1.23E+003.
QString ExponentFormText(double Value, int Precision, int Digits, const TFormatSettings& S)
{
    TDecimal d = ToDecimal(Value);
    RoundDigits(d, Precision);
    QString out = (d.Negative && !d.IsZero()) ? QStringLiteral("-") : QString();
    out += QLatin1Char(DigitAt(d, 0));
    if (Precision > 1) {
        out += S.DecimalSeparator;
        for (int i = 1; i < Precision; ++i)
            out += QLatin1Char(DigitAt(d, i));
    }
    // Zero is stored with Exponent 0, which would otherwise print as E-1.
    const int exp = d.IsZero() ? 0 : d.Exponent - 1;
    return out + QLatin1Char('E') + ExponentText(exp, true, Digits);
}

// Number must be the unsigned magnitude, because each negative layout places its own minus sign or
// parentheses around it and the currency string. Positive and negative amounts use separate layout
// settings.
QString CurrencyText(const QString& Number, bool Negative, const TFormatSettings& S)
{
    const QString& c = S.CurrencyString;
    const QString n = Number;
    if (!Negative) {
        switch (S.CurrencyFormat) {
        case 0: return c + n;
        case 1: return n + c;
        case 2: return c + QLatin1Char(' ') + n;
        default: return n + QLatin1Char(' ') + c;
        }
    }
    switch (S.NegCurrFormat) {
    case 0: return QLatin1Char('(') + c + n + QLatin1Char(')');
    case 1: return QLatin1Char('-') + c + n;
    case 2: return c + QLatin1Char('-') + n;
    case 3: return c + n + QLatin1Char('-');
    case 4: return QLatin1Char('(') + n + c + QLatin1Char(')');
    case 5: return QLatin1Char('-') + n + c;
    case 6: return n + QLatin1Char('-') + c;
    case 7: return n + c + QLatin1Char('-');
    case 9: return QLatin1Char('-') + c + QLatin1Char(' ') + n;
    case 10: return n + QLatin1Char(' ') + c + QLatin1Char('-');
    case 11: return c + QLatin1Char(' ') + n + QLatin1Char('-');
    case 12: return c + QStringLiteral(" -") + n;
    case 13: return n + QStringLiteral("- ") + c;
    case 14: return QStringLiteral("(") + c + QLatin1Char(' ') + n + QLatin1Char(')');
    case 15: return QLatin1Char('(') + n + QLatin1Char(' ') + c + QLatin1Char(')');
    // Takes layout 8 and also any value outside the listed ones, so an unexpected setting still
    // shows the amount as negative.
    default: return QLatin1Char('-') + n + QLatin1Char(' ') + c;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Format

[[noreturn]] void FormatError(const char* Msg, const QString& Pattern) { throw EConvertError(RtlFmt(Msg, {Pattern})); }

// Checks the stored type and not whether a conversion would work, so a bool, a double or a text of
// digits under %d raises an error. Plain char is left out because it counts as text.
bool IsIntegerVariant(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

// Tells FormatImpl to read the value with toULongLong, so that values above the signed 64-bit
// maximum do not turn negative.
bool IsUnsignedVariant(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

// Narrower types count as 32 bits too: a signed 8-bit -1 under %x is widened and shows as
// FFFFFFFF.
bool Is32BitVariant(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

bool IsFloatVariant(const QVariant& V) { return V.typeId() == QMetaType::Double || V.typeId() == QMetaType::Float; }

bool IsTextVariant(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray:
    case QMetaType::Char: return true;
    default: return false;
    }
}

// Byte strings and single chars go through AnsiToString, so their bytes are decoded by that one
// conversion and not by QVariant's own.
QString VariantText(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::QByteArray: return AnsiToString(V.toByteArray());
    case QMetaType::QChar: return QString(V.toChar());
    case QMetaType::Char: return AnsiToString(QByteArray(1, V.value<char>()));
    default: return V.toString();
    }
}

QString HexDigits(uint64_t Value) { return QString::number(Value, 16).toUpper(); }

// Reads each specifier strictly in the order %, index and ':', '-', width, '.' and precision, type
// letter. The lambdas share the pattern position i and argIndex, so the order of their calls
// decides which argument goes where. Errors leave as EConvertError; surplus arguments are ignored.
QString FormatImpl(const QString& Pattern, const QVariantList& Args, const TFormatSettings& S)
{
    QString out;
    const qsizetype n = Pattern.size();
    qsizetype argIndex = 0;
    qsizetype i = 0;
    auto takeArg = [&]() -> const QVariant& {
        if (argIndex >= Args.size())
            FormatError(RtlMsg::SArgumentMissing, Pattern);
        return Args[argIndex++];
    };
    // Reads digits or '*'; returns -1 when neither is there.
    auto readNumber = [&]() -> int {
        // A '*' uses up an argument before the value itself does: "%*d" takes the width first,
        // then the number. A negative argument is clamped to -1, the same result as when no number
        // is there.
        if (i < n && Pattern[i] == QLatin1Char('*')) {
            ++i;
            const QVariant& a = takeArg();
            if (!IsIntegerVariant(a))
                FormatError(RtlMsg::SInvalidFormat, Pattern);
            return static_cast<int>(std::clamp<long long>(a.toLongLong(), -1, MaxFormatWidth));
        }
        if (i >= n || !Pattern[i].isDigit() || Pattern[i].unicode() > '9')
            return -1;
        long long v = 0;
        while (i < n && Pattern[i].unicode() >= '0' && Pattern[i].unicode() <= '9') {
            // Limiting after each digit keeps v at or below MaxFormatWidth, so a number of any
            // length cannot overflow.
            v = std::min<long long>(v * 10 + (Pattern[i].unicode() - '0'), MaxFormatWidth);
            ++i;
        }
        return static_cast<int>(v);
    };
    while (i < n) {
        const QChar c = Pattern[i++];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i >= n)
            FormatError(RtlMsg::SInvalidFormat, Pattern);
        if (Pattern[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // The first number may be a width or an argument index; only a following ':' tells. In
        // "%2:8s" the 2 becomes the index, width goes back to -1 and the 8 is read below. In "%8s"
        // the 8 stays as the width.
        int width = readNumber();
        if (i < n && Pattern[i] == QLatin1Char(':')) {
            ++i;
            // Later specifiers go on from here: after "%1:s" the next plain one takes argument 2.
            // "%:s" has no number and starts again at argument 0.
            argIndex = std::max(width, 0);
            width = -1;
        }
        bool left = false;
        // A '-' counts only before the width. In "%8-d" it is left in place, is read as the type
        // letter and raises an error.
        if (width < 0 && i < n && Pattern[i] == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        if (width < 0)
            width = readNumber();
        int prec = -1;
        if (i < n && Pattern[i] == QLatin1Char('.')) {
            ++i;
            prec = readNumber();
            // A lone '.' means precision 0, unlike -1 for none given: "%.f" shows no decimals,
            // "%f" shows two.
            if (prec < 0)
                prec = 0;
        }
        if (i >= n)
            FormatError(RtlMsg::SInvalidFormat, Pattern);
        // Lowercased, so "%X" and "%x" are the same and both write uppercase hexadecimal digits.
        const char type = static_cast<char>(Pattern[i++].toLower().unicode());
        QString text;
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            const QVariant& a = takeArg();
            if (!IsIntegerVariant(a))
                FormatError(RtlMsg::SInvalidFormat, Pattern);
            bool negative = false;
            uint64_t magnitude;
            if (IsUnsignedVariant(a)) {
                magnitude = a.toULongLong();
            } else {
                const long long v = a.toLongLong();
                if (type == 'd') {
                    negative = v < 0;
                    // The negation is done in unsigned arithmetic because the lowest 64-bit value
                    // has no positive signed counterpart. It yields 9223372036854775808 without
                    // overflow.
                    magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
                } else {
                    // Unsigned and hexadecimal output show the bit pattern of the argument's own width.
                    magnitude =
                        Is32BitVariant(a) ? static_cast<uint32_t>(static_cast<int32_t>(v)) : static_cast<uint64_t>(v);
                }
            }
            QString digits = type == 'x' ? HexDigits(magnitude) : QString::number(magnitude);
            // For integers the precision is a minimum number of digits, and the sign comes on top:
            // "%.5d" with -42 gives "-00042".
            if (prec > 0)
                while (digits.size() < std::min(prec, MaxFormatWidth))
                    digits.prepend(QLatin1Char('0'));
            text = negative ? QLatin1Char('-') + digits : digits;
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': {
            const QVariant& a = takeArg();
            if (!IsFloatVariant(a))
                FormatError(RtlMsg::SInvalidFormat, Pattern);
            const double v = a.toDouble();
            const int p = prec < 0 ? -1 : std::min(prec, MaxPrecision);
            // Precision means significant digits for 'e' and 'g', but decimal places for 'f', 'n'
            // and 'm', which always ask for MaxPrecision significant digits.
            switch (type) {
            case 'e': text = FloatToStrF(v, ffExponent, p < 0 ? 15 : p, 3, S); break;
            case 'g': text = FloatToStrF(v, ffGeneral, p < 0 ? 15 : p, 3, S); break;
            case 'f': text = FloatToStrF(v, ffFixed, MaxPrecision, p < 0 ? 2 : p, S); break;
            case 'n': text = FloatToStrF(v, ffNumber, MaxPrecision, p < 0 ? 2 : p, S); break;
            default: text = FloatToStrF(v, ffCurrency, MaxPrecision, p < 0 ? S.CurrencyDecimals : p, S); break;
            }
            break;
        }
        case 's': {
            const QVariant& a = takeArg();
            if (!IsTextVariant(a))
                FormatError(RtlMsg::SInvalidFormat, Pattern);
            text = VariantText(a);
            // For text the precision is a maximum length: "%.3s" with "abcdef" gives "abc".
            if (prec >= 0 && text.size() > prec)
                text.truncate(prec);
            break;
        }
        case 'p': {
            const QVariant& a = takeArg();
            if (a.typeId() != QMetaType::VoidStar)
                FormatError(RtlMsg::SInvalidFormat, Pattern);
            text = HexDigits(reinterpret_cast<uintptr_t>(a.value<void*>())).rightJustified(16, QLatin1Char('0'));
            break;
        }
        default: FormatError(RtlMsg::SInvalidFormat, Pattern);
        }
        // Width is a minimum and never cuts. It is applied last, around sign and zero padding, and
        // fills with spaces: "%8.3d" with 5 gives five spaces and "005".
        if (width > text.size())
            text = left ? text.leftJustified(width, QLatin1Char(' ')) : text.rightJustified(width, QLatin1Char(' '));
        out += text;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// FormatFloat

QStringList SplitSections(const QString& Fmt)
{
    // Splits only at semicolons outside quotes and keeps the quotes in the text, as FormatSection
    // needs them to recognise literals. The list has at least one entry, possibly empty, so
    // FormatFloat may read the first unchecked.
    QStringList sections;
    QString cur;
    QChar quote;
    for (const QChar c : Fmt) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << cur;
            cur.clear();
            // Only three sections have a meaning; the text after a third semicolon is dropped.
            if (sections.size() == 3)
                return sections;
            continue;
        }
        cur += c;
    }
    sections << cur;
    return sections;
}

bool IsExponentAt(const QString& Sec, qsizetype I)
{
    return (Sec[I] == QLatin1Char('E') || Sec[I] == QLatin1Char('e')) && I + 1 < Sec.size() &&
        (Sec[I + 1] == QLatin1Char('+') || Sec[I + 1] == QLatin1Char('-'));
}

// Counts the placeholders, rounds the value to what they can show, then walks the section again
// and replaces placeholders by digits. Both walks must treat quotes, points and exponents alike.
// WithSign is false when the section belongs to negative numbers and brings its own marking.
QString FormatSection(const QString& Sec, double Value, bool WithSign, const TFormatSettings& S)
{
    // First pass: the layout of the placeholders.
    int intPh = 0, fracPh = 0, firstZero = -1, lastZeroFrac = 0, expDigits = 0;
    // For "#,##0.0#" the pass ends with intPh 4, firstZero 3, fracPh 2, lastZeroFrac 1 and
    // thousands set.
    bool pointSeen = false, thousands = false, sci = false;
    {
        QChar quote;
        for (qsizetype i = 0; i < Sec.size(); ++i) {
            const QChar c = Sec[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
                if (pointSeen) {
                    ++fracPh;
                    if (c == QLatin1Char('0'))
                        lastZeroFrac = fracPh;
                } else {
                    if (c == QLatin1Char('0') && firstZero < 0)
                        firstZero = intPh;
                    ++intPh;
                }
            } else if (c == QLatin1Char('.')) {
                pointSeen = true;
            } else if (c == QLatin1Char(',')) {
                thousands = true;
            } else if (IsExponentAt(Sec, i)) {
                sci = true;
                i += 2;
                while (i < Sec.size() && Sec[i] == QLatin1Char('0')) {
                    ++expDigits;
                    ++i;
                }
                break;
            }
        }
    }
    // Without a '0' left of the point no integer digit is forced, so "#.##" shows 0.5 as ".5".
    if (firstZero < 0)
        firstZero = intPh;

    TDecimal d = ToDecimal(Value);
    d.Negative = false;
    QString intDigits, fracDigits;
    int exponent = 0;
    if (sci) {
        // The placeholders set the number of significant digits, and the exponent makes up for
        // those left of the point: 1234.5 gives 1.23E+03 with "0.00E+00" and 12.3E+2 with
        // "00.0E+0".
        RoundDigits(d, std::max(intPh + fracPh, 1));
        if (!d.IsZero()) {
            exponent = d.Exponent - intPh;
            for (int k = 0; k < intPh; ++k)
                intDigits += QLatin1Char(DigitAt(d, k));
        }
        for (int k = 0; k < fracPh; ++k)
            fracDigits += QLatin1Char(DigitAt(d, intPh + k));
    } else {
        // Only the decimal places limit the rounding here; the huge precision switches the other
        // limit off.
        RoundDecimal(d, std::numeric_limits<int>::max(), fracPh);
        // Beyond 18 integer digits the section is given up, including its literal text, and the
        // original Value is written in general form with its own sign.
        if (d.Exponent > 18)
            return GeneralText(Value, 15, 0, S);
        for (int k = 0; k < d.Exponent; ++k)
            intDigits += QLatin1Char(DigitAt(d, k));
        for (int k = 0; k < fracPh; ++k)
            fracDigits += QLatin1Char(DigitAt(d, d.Exponent + k));
    }
    // The shown fraction: every digit up to the last '0' placeholder or the last nonzero digit.
    int fracShown = lastZeroFrac;
    // Searches from the right, down to the last forced place: "0.0##" shows 1.25 with two
    // decimals, and "0.00##" shows 2.5 as 2.50.
    for (int k = fracDigits.size() - 1; k >= fracShown; --k)
        if (fracDigits[k] != QLatin1Char('0')) {
            fracShown = k + 1;
            break;
        }

    QString out;
    // A value that rounds to zero shows no minus sign.
    if (WithSign && !d.IsZero())
        out += QLatin1Char('-');
    const int nInt = static_cast<int>(intDigits.size());
    // In "#000" firstZero is 1, so at least 4 - 1 = 3 digits are written and 7 becomes "007".
    const int intLen = std::max(nInt, intPh - firstZero); // digits written left of the point
    // position counts from the units digit, which is 0, so the separator follows the digits at
    // positions 3, 6 and so on, whether they are real digits or forced zeros.
    auto putIntDigit = [&](QChar digit, int position) {
        out += digit;
        if (thousands && position > 0 && position % 3 == 0 && !S.ThousandSeparator.isNull())
            out += S.ThousandSeparator;
    };
    // Writes the leading digits that have no placeholder, so large numbers are not cut: with "0"
    // and 1234 it writes 123 and the placeholder adds the 4. It must run once, before the first
    // integer placeholder, or at the point if there is none.
    auto putExcess = [&]() {
        for (int k = 0; k < nInt - intPh; ++k)
            putIntDigit(intDigits[k], nInt - 1 - k);
    };
    int intSeen = 0, fracSeen = 0;
    bool point = false, exponentDone = false;
    QChar quote;
    for (qsizetype i = 0; i < Sec.size(); ++i) {
        const QChar c = Sec[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (exponentDone) {
            // The layout pass stops at the exponent: later placeholders have no digit, the rest is text.
            if (c != QLatin1Char('0') && c != QLatin1Char('#') && c != QLatin1Char('.') && c != QLatin1Char(','))
                out += c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!point) {
                if (intSeen == 0)
                    putExcess();
                // Placeholders are matched to digits from the right. One left of the number writes
                // a zero if it lies within intLen and nothing otherwise.
                const int position = intPh - 1 - intSeen;
                if (position >= 0 && position < nInt)
                    putIntDigit(intDigits[nInt - 1 - position], position);
                else if (position < intLen)
                    putIntDigit(QLatin1Char('0'), position);
                ++intSeen;
            } else {
                if (fracSeen < fracShown && fracSeen < fracDigits.size())
                    out += fracDigits[fracSeen];
                ++fracSeen;
            }
        } else if (c == QLatin1Char('.')) {
            if (!point) {
                // With ".00" no integer placeholder triggers putExcess, so the whole integer part
                // is written here: 12.5 gives 12.50.
                if (intPh == 0)
                    putExcess();
                point = true;
                // The separator is dropped when no fraction digit follows: "0.##" shows 3 as "3".
                if (fracShown > 0)
                    out += S.DecimalSeparator;
            }
        } else if (c == QLatin1Char(',')) {
            // marks grouping only
        } else if (IsExponentAt(Sec, i)) {
            // The letter keeps the case used in the pattern. "E+" always shows a sign, "E-" only a
            // minus.
            out += c;
            out += ExponentText(exponent, Sec[i + 1] == QLatin1Char('+'), std::max(expDigits, 1));
            i += 2;
            while (i < Sec.size() && Sec[i] == QLatin1Char('0'))
                ++i;
            // Steps back to the last character used, because the loop increments i itself.
            --i;
            exponentDone = true;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString Format(const QString& Pattern, std::initializer_list<QVariant> Args)
{
    return FormatImpl(Pattern, QVariantList(Args), FormatSettings());
}

QString Format(const QString& Pattern, std::initializer_list<QVariant> Args, const TFormatSettings& Settings)
{
    return FormatImpl(Pattern, QVariantList(Args), Settings);
}

QString Format(const QString& Pattern, const QVariantList& Args) { return FormatImpl(Pattern, Args, FormatSettings()); }

QString Format(const QString& Pattern, const QVariantList& Args, const TFormatSettings& Settings)
{
    return FormatImpl(Pattern, Args, Settings);
}

QString FormatFloat(const QString& Fmt, double Value) { return FormatFloat(Fmt, Value, FormatSettings()); }

// The sections stand for positive, negative and zero values; a missing or empty negative or zero
// section falls back to the first. The choice is made before rounding, so -0.001 with
// "0.00;(0.00)" still uses the second section and gives "(0.00)".
QString FormatFloat(const QString& Fmt, double Value, const TFormatSettings& Settings)
{
    if (!std::isfinite(Value))
        return SpecialText(Value);
    if (Fmt.isEmpty())
        return GeneralText(Value, 15, 0, Settings);
    const QStringList sections = SplitSections(Fmt);
    int index = 0;
    if (Value == 0.0) {
        if (sections.size() > 2 && !sections[2].isEmpty())
            index = 2;
    } else if (Value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        index = 1;
    }
    if (sections[index].isEmpty())
        return GeneralText(Value, 15, 0, Settings);
    // The minus sign is added only when a negative value uses the first section; a negative
    // section of its own has to mark the value itself.
    return FormatSection(sections[index], Value, index == 0 && Value < 0, Settings);
}

QString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits)
{
    return FloatToStrF(Value, Format, Precision, Digits, FormatSettings());
}

// Precision is the number of significant digits. Digits is the minimum exponent length, up to 4,
// for ffGeneral and ffExponent, and the number of decimal places for the other formats.
// Out-of-range values are clamped, not rejected.
QString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits, const TFormatSettings& Settings)
{
    if (!std::isfinite(Value))
        return SpecialText(Value);
    Precision = std::clamp(Precision, 1, MaxPrecision);
    switch (Format) {
    case ffGeneral: return GeneralText(Value, Precision, std::clamp(Digits, 0, 4), Settings);
    case ffExponent: return ExponentFormText(Value, Precision, std::clamp(Digits, 0, 4), Settings);
    default: break;
    }
    Digits = std::clamp(Digits, 0, MaxPrecision);
    TDecimal d = ToDecimal(Value);
    RoundDecimal(d, Precision, Digits);
    // The integer part needs more digits than Precision allows, so general form is used, without
    // grouping or currency: 1234567 with Precision 5 gives 1.2346E6.
    if (d.Exponent > Precision)
        return GeneralText(Value, Precision, 0, Settings);
    const QString number = FixedDigits(d, Digits, Format != ffFixed, Settings);
    // Checked after rounding, so -0.001 with two places gives "0.00" without a minus sign.
    const bool negative = d.Negative && !d.IsZero();
    if (Format == ffCurrency)
        return CurrencyText(number, negative, Settings);
    return negative ? QLatin1Char('-') + number : number;
}

// Fifteen digits hide binary rounding noise: 0.1 + 0.2 is stored as 0.30000000000000004 and shows
// as 0.3.
QString FloatToStr(double Value) { return FloatToStrF(Value, ffGeneral, 15, 0, FormatSettings()); }

QString FloatToStr(double Value, const TFormatSettings& Settings)
{
    return FloatToStrF(Value, ffGeneral, 15, 0, Settings);
}

QString IntToStr(int64_t Value) { return QString::number(Value); }

// Only a count of exactly 1 takes One; 0 and -1 take Many.
QString CountNoun(int64_t Count, const QString& One, const QString& Many)
{
    return QString::number(Count) + u' ' + (Count == 1 ? One : Many);
}

// Digits is a minimum, limited to 32, and longer values are not cut. Negative numbers show their
// 64-bit pattern, so -1 gives sixteen F's.
QString IntToHex(int64_t Value, int Digits)
{
    return HexDigits(static_cast<uint64_t>(Value)).rightJustified(std::clamp(Digits, 0, 32), QLatin1Char('0'));
}

// The cast to uint32_t comes before the widening in HexDigits, so -1 gives FFFFFFFF and not
// sixteen F's.
QString IntToHex(int32_t Value, int Digits)
{
    return HexDigits(static_cast<uint32_t>(Value)).rightJustified(std::clamp(Digits, 0, 32), QLatin1Char('0'));
}

QString IntToHex(uint32_t Value, int Digits)
{
    return HexDigits(Value).rightJustified(std::clamp(Digits, 0, 32), QLatin1Char('0'));
}

QString IntToHex(uint64_t Value, int Digits)
{
    return HexDigits(Value).rightJustified(std::clamp(Digits, 0, 32), QLatin1Char('0'));
}

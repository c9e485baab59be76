// Delphi-compatible text, number, date and file-name routines with German settings pinned.
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/CodePage1252.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Math.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr const char* SInvalidBoolean = "'%s' ist kein gültiger Boolescher Wert";
constexpr const char* SDateEncodeError = "Ungültiges Argument für Datumscodierung";
constexpr const char* STimeEncodeError = "Ungültiges Argument für Zeitcodierung";

// Bounds for widths and precisions taken from patterns or arguments, so that a stray "%999999999d" cannot
// allocate gigabytes.
constexpr int MaxFormatWidth = 65536;
constexpr int MaxPrecision = 18;

TFormatSettings MakeGermanSettings()
{
    TFormatSettings s;
    s.DecimalSeparator = QLatin1Char(',');
    s.ThousandSeparator = QLatin1Char('.');
    s.DateSeparator = QLatin1Char('.');
    s.TimeSeparator = QLatin1Char(':');
    s.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    s.LongDateFormat = QStringLiteral("dddd, d. MMMM yyyy");
    s.ShortTimeFormat = QStringLiteral("hh:nn");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    s.TimeAMString = QStringLiteral("vorm.");
    s.TimePMString = QStringLiteral("nachm.");
    const char* shortMonths[12] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    const char* longMonths[12] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                  "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    const char* shortDays[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    const char* longDays[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    for (int i = 0; i < 12; ++i) {
        s.ShortMonthNames[i] = QString::fromUtf8(shortMonths[i]);
        s.LongMonthNames[i] = QString::fromUtf8(longMonths[i]);
    }
    for (int i = 0; i < 7; ++i) {
        s.ShortDayNames[i] = QString::fromUtf8(shortDays[i]);
        s.LongDayNames[i] = QString::fromUtf8(longDays[i]);
    }
    s.CurrencyString = QString(QChar(0x20AC));
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
    s.CurrencyDecimals = 2;
    s.ListSeparator = QLatin1Char(';');
    return s;
}

TFormatSettings MakeDotSettings()
{
    // The program's settings with only the number separators swapped.
    TFormatSettings s = MakeGermanSettings();
    s.DecimalSeparator = QLatin1Char('.');
    s.ThousandSeparator = QLatin1Char(',');
    return s;
}

// ---------------------------------------------------------------------------------------------------------------
// Decimal expansion of a double: value = 0.D1D2D3... * 10^Exponent. The digits are the shortest expansion that
// reads back to the same double, so 2.675 is "2675" and rounds to 2,68 as users expect.
struct TDecimal {
    bool Negative = false;
    std::string Digits;  // no leading or trailing zeros; empty for zero
    int Exponent = 0;
    bool IsZero() const { return Digits.empty(); }
};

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
    if (d.IsZero() || Count >= static_cast<int>(d.Digits.size()))
        return;
    if (Count < 0) {
        d.Digits.clear();
        d.Exponent = 0;
        return;
    }
    const bool up = d.Digits[static_cast<size_t>(Count)] >= '5';
    d.Digits.resize(static_cast<size_t>(Count));
    if (up) {
        int i = Count - 1;
        while (i >= 0 && d.Digits[static_cast<size_t>(i)] == '9') {
            d.Digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        } else {
            ++d.Digits[static_cast<size_t>(i)];
        }
    }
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
    const int byPlaces = d.Exponent + Decimals;
    RoundDigits(d, std::min(Precision, byPlaces));
}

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
        const qsizetype left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += S.ThousandSeparator;
    }
    return out;
}

QString SpecialText(double Value)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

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

QString GeneralText(double Value, int Precision, int Digits, const TFormatSettings& S)
{
    TDecimal d = ToDecimal(Value);
    RoundDigits(d, Precision);
    if (d.IsZero())
        return QStringLiteral("0");
    QString out = d.Negative ? QStringLiteral("-") : QString();
    const int n = static_cast<int>(d.Digits.size());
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
    const int exp = d.IsZero() ? 0 : d.Exponent - 1;
    return out + QLatin1Char('E') + ExponentText(exp, true, Digits);
}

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
    default: return QLatin1Char('-') + n + QLatin1Char(' ') + c;
    }
}

bool IsBlank(QChar C) { return C.unicode() <= 32; }

// ---------------------------------------------------------------------------------------------------------------
// Format

[[noreturn]] void FormatError(const char* Msg, const QString& Pattern)
{
    throw EConvertError(RtlFmt(Msg, {Pattern}));
}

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
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsUnsignedVariant(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool Is32BitVariant(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsFloatVariant(const QVariant& V)
{
    return V.typeId() == QMetaType::Double || V.typeId() == QMetaType::Float;
}

bool IsTextVariant(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray:
    case QMetaType::Char:
        return true;
    default:
        return false;
    }
}

QString VariantText(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::QByteArray: return AnsiToString(V.toByteArray());
    case QMetaType::QChar: return QString(V.toChar());
    case QMetaType::Char: return AnsiToString(QByteArray(1, V.value<char>()));
    default: return V.toString();
    }
}

QString HexDigits(uint64_t Value)
{
    return QString::number(Value, 16).toUpper();
}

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
        int width = readNumber();
        if (i < n && Pattern[i] == QLatin1Char(':')) {
            ++i;
            argIndex = std::max(width, 0);
            width = -1;
        }
        bool left = false;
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
            if (prec < 0)
                prec = 0;
        }
        if (i >= n)
            FormatError(RtlMsg::SInvalidFormat, Pattern);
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
                    magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
                } else {
                    // Unsigned and hexadecimal output show the bit pattern of the argument's own width.
                    magnitude = Is32BitVariant(a) ? static_cast<uint32_t>(static_cast<int32_t>(v))
                                                  : static_cast<uint64_t>(v);
                }
            }
            QString digits = type == 'x' ? HexDigits(magnitude) : QString::number(magnitude);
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
        default:
            FormatError(RtlMsg::SInvalidFormat, Pattern);
        }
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

QString FormatSection(const QString& Sec, double Value, bool WithSign, const TFormatSettings& S)
{
    // First pass: the layout of the placeholders.
    int intPh = 0, fracPh = 0, firstZero = -1, lastZeroFrac = 0, expDigits = 0;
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
    if (firstZero < 0)
        firstZero = intPh;

    TDecimal d = ToDecimal(Value);
    d.Negative = false;
    QString intDigits, fracDigits;
    int exponent = 0;
    if (sci) {
        RoundDigits(d, std::max(intPh + fracPh, 1));
        if (!d.IsZero()) {
            exponent = d.Exponent - intPh;
            for (int k = 0; k < intPh; ++k)
                intDigits += QLatin1Char(DigitAt(d, k));
        }
        for (int k = 0; k < fracPh; ++k)
            fracDigits += QLatin1Char(DigitAt(d, intPh + k));
    } else {
        RoundDecimal(d, std::numeric_limits<int>::max(), fracPh);
        if (d.Exponent > 18)
            return GeneralText(Value, 15, 0, S);
        for (int k = 0; k < d.Exponent; ++k)
            intDigits += QLatin1Char(DigitAt(d, k));
        for (int k = 0; k < fracPh; ++k)
            fracDigits += QLatin1Char(DigitAt(d, d.Exponent + k));
    }
    // The shown fraction: every digit up to the last '0' placeholder or the last nonzero digit.
    int fracShown = lastZeroFrac;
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
    const int intLen = std::max(nInt, intPh - firstZero);  // digits written left of the point
    auto putIntDigit = [&](QChar digit, int position) {
        out += digit;
        if (thousands && position > 0 && position % 3 == 0 && !S.ThousandSeparator.isNull())
            out += S.ThousandSeparator;
    };
    auto putExcess = [&]() {
        for (int k = 0; k < nInt - intPh; ++k)
            putIntDigit(intDigits[k], nInt - 1 - k);
    };
    int intSeen = 0, fracSeen = 0;
    bool point = false;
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
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!point) {
                if (intSeen == 0)
                    putExcess();
                const int position = intPh - 1 - intSeen;
                if (position < nInt)
                    putIntDigit(intDigits[nInt - 1 - position], position);
                else if (position < intLen)
                    putIntDigit(QLatin1Char('0'), position);
                ++intSeen;
            } else {
                if (fracSeen < fracShown)
                    out += fracDigits[fracSeen];
                ++fracSeen;
            }
        } else if (c == QLatin1Char('.')) {
            if (!point) {
                if (intPh == 0)
                    putExcess();
                point = true;
                if (fracShown > 0)
                    out += S.DecimalSeparator;
            }
        } else if (c == QLatin1Char(',')) {
            // marks grouping only
        } else if (IsExponentAt(Sec, i)) {
            out += c;
            out += ExponentText(exponent, Sec[i + 1] == QLatin1Char('+'), std::max(expDigits, 1));
            i += 2;
            while (i < Sec.size() && Sec[i] == QLatin1Char('0'))
                ++i;
            --i;
        } else {
            out += c;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Numbers from text

// Delphi's Val: leading blanks, sign, "$" / "0x" / "x" for hexadecimal; nothing may follow the digits.
bool ParseInteger(const QString& S, bool Is32, int64_t& Out)
{
    qsizetype i = 0;
    const qsizetype n = S.size();
    while (i < n && S[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (S[i] == QLatin1Char('-') || S[i] == QLatin1Char('+'))) {
        negative = S[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < n && (S[i] == QLatin1Char('$') || S[i] == QLatin1Char('x') || S[i] == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && S[i] == QLatin1Char('0') && (S[i + 1] == QLatin1Char('x') || S[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return false;
    const uint64_t limit = hex ? (Is32 ? 0xFFFFFFFFull : ~0ull) : (Is32 ? 2147483648ull : 9223372036854775808ull);
    const uint64_t base = hex ? 16 : 10;
    uint64_t v = 0;
    for (; i < n; ++i) {
        const ushort c = S[i].unicode();
        uint64_t digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        if (v > (limit - digit) / base)
            return false;
        v = v * base + digit;
    }
    if (hex) {
        // Hexadecimal digits give the bit pattern: $FFFFFFFF is -1 for a 32-bit integer.
        const uint64_t bits = negative ? 0 - v : v;
        Out = Is32 ? static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(bits))) : static_cast<int64_t>(bits);
        return true;
    }
    if (!negative && v == limit)
        return false;
    Out = negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Dates

constexpr int DateDelta = 693594;  // days from 1.1.0001 to 30.12.1899
constexpr int64_t MSecsPerDay = 86400000;
constexpr double MaxDateTime = 2958466.0;  // 1.1.10000

const int MonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                              {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Whole days since 1.1.0001 (plus one) and milliseconds of the day, as the timestamp of the runtime.
bool ToTimeStamp(TDateTime Value, int64_t& Days, int64_t& MSecs)
{
    if (!std::isfinite(Value) || std::fabs(Value) >= MaxDateTime + DateDelta)
        return false;
    const int64_t ms = Round(Value * static_cast<double>(MSecsPerDay));
    Days = DateDelta + ms / MSecsPerDay;
    MSecs = std::abs(ms) % MSecsPerDay;
    return true;
}

void DecodeDays(int64_t T, int& Year, int& Month, int& Day)
{
    if (T <= 0 || T > 3652059) {
        Year = Month = Day = 0;
        return;
    }
    constexpr int D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
    int64_t t = T - 1;
    int y = 1;
    while (t >= D400) {
        t -= D400;
        y += 400;
    }
    int64_t i = t / D100, d = t % D100;
    if (i == 4) {
        --i;
        d += D100;
    }
    y += static_cast<int>(i * 100);
    i = d / D4;
    d = d % D4;
    y += static_cast<int>(i * 4);
    i = d / D1;
    d = d % D1;
    if (i == 4) {
        --i;
        d += D1;
    }
    y += static_cast<int>(i);
    const int* table = MonthDays[IsLeapYear(y) ? 1 : 0];
    int m = 0;
    while (d >= table[m]) {
        d -= table[m];
        ++m;
    }
    Year = y;
    Month = m + 1;
    Day = static_cast<int>(d) + 1;
}

TDateTime ComposeDateTime(TDateTime D, TDateTime T)
{
    return D < 0 ? D - T : D + T;
}

// Scanner over a date or time text, as the runtime reads typed dates.
struct TScanner {
    const QString& S;
    qsizetype Pos = 0;
    void Blanks()
    {
        while (Pos < S.size() && S[Pos] == QLatin1Char(' '))
            ++Pos;
    }
    bool Number(int& Value, int& Length)
    {
        Blanks();
        const qsizetype start = Pos;
        int v = 0;
        while (Pos < S.size() && S[Pos].unicode() >= '0' && S[Pos].unicode() <= '9' && v < 1000) {
            v = v * 10 + (S[Pos].unicode() - '0');
            ++Pos;
        }
        Length = static_cast<int>(Pos - start);
        Value = v;
        return Length > 0;
    }
    bool Char(QChar C)
    {
        Blanks();
        if (Pos < S.size() && S[Pos] == C) {
            ++Pos;
            return true;
        }
        return false;
    }
    bool Text(const QString& T)
    {
        Blanks();
        if (T.isEmpty() || Pos + T.size() > S.size())
            return false;
        if (QStringView(S).mid(Pos, T.size()).compare(T, Qt::CaseInsensitive) != 0)
            return false;
        Pos += T.size();
        return true;
    }
    bool AtEnd()
    {
        Blanks();
        return Pos >= S.size();
    }
};

enum TDateOrder { doMDY, doDMY, doYMD };

TDateOrder DateOrderOf(const QString& Fmt)
{
    for (const QChar c : Fmt) {
        const QChar u = c.toUpper();
        if (u == QLatin1Char('D'))
            return doDMY;
        if (u == QLatin1Char('M'))
            return doMDY;
        if (u == QLatin1Char('Y'))
            return doYMD;
    }
    return doDMY;
}

bool ScanDate(TScanner& Sc, TDateTime& Value, const TFormatSettings& S)
{
    int n1, n2, n3 = 0, l1, l2, l3 = 0;
    const TDateOrder order = DateOrderOf(S.ShortDateFormat);
    if (!Sc.Number(n1, l1) || !Sc.Char(S.DateSeparator) || !Sc.Number(n2, l2))
        return false;
    int y, m, d;
    int currentYear, dummyM, dummyD;
    DecodeDate(Date(), currentYear, dummyM, dummyD);
    if (Sc.Char(S.DateSeparator)) {
        if (!Sc.Number(n3, l3)) {
            // "1.2." : day and month with a closing separator
            l3 = 0;
        }
    }
    int yearLength = 4;
    if (l3 == 0) {
        if (order == doYMD) {
            y = currentYear, m = n1, d = n2;
        } else if (order == doMDY) {
            y = currentYear, m = n1, d = n2;
        } else {
            y = currentYear, d = n1, m = n2;
        }
    } else {
        switch (order) {
        case doMDY: m = n1, d = n2, y = n3, yearLength = l3; break;
        case doDMY: d = n1, m = n2, y = n3, yearLength = l3; break;
        default: y = n1, m = n2, d = n3, yearLength = l1; break;
        }
        if (yearLength <= 2) {
            constexpr int Window = 50;
            const int century = currentYear - Window;
            y += century / 100 * 100;
            if (y < century)
                y += 100;
        }
    }
    // A closing separator after a full date is allowed ("1.2.2026.").
    if (l3 > 0)
        Sc.Char(S.DateSeparator);
    return TryEncodeDate(y, m, d, Value);
}

bool ScanTime(TScanner& Sc, TDateTime& Value, const TFormatSettings& S)
{
    int baseHour = -1;
    if (Sc.Text(S.TimeAMString) || Sc.Text(QStringLiteral("AM")))
        baseHour = 0;
    else if (Sc.Text(S.TimePMString) || Sc.Text(QStringLiteral("PM")))
        baseHour = 12;
    int h, m = 0, s = 0, ms = 0, l;
    if (!Sc.Number(h, l))
        return false;
    if (Sc.Char(S.TimeSeparator)) {
        if (!Sc.Number(m, l))
            return false;
        if (Sc.Char(S.TimeSeparator)) {
            if (!Sc.Number(s, l))
                return false;
            if (Sc.Char(S.DecimalSeparator) && !Sc.Number(ms, l))
                return false;
        }
    }
    if (baseHour < 0) {
        if (Sc.Text(S.TimeAMString) || Sc.Text(QStringLiteral("AM")))
            baseHour = 0;
        else if (Sc.Text(S.TimePMString) || Sc.Text(QStringLiteral("PM")))
            baseHour = 12;
    }
    if (baseHour >= 0) {
        if (h == 0 || h > 12)
            return false;
        if (h == 12)
            h = 0;
        h += baseHour;
    }
    return TryEncodeTime(h, m, s, ms, Value);
}

// Delphi's date-time formatting; Level stops "c" inside ShortDateFormat from recursing forever.
void AppendDateTime(QString& Out, const QString& Fmt, TDateTime DT, const TFormatSettings& S, int Level)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, sec = 0, msec = 0;
    DecodeDate(DT, year, month, day);
    DecodeTime(DT, hour, minute, sec, msec);
    const qsizetype n = Fmt.size();
    QChar lastToken;
    bool use12 = false;
    auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    qsizetype i = 0;
    while (i < n) {
        const QChar raw = Fmt[i];
        QChar token = raw.unicode() < 128 ? raw.toUpper() : raw;
        if (token.unicode() >= 'A' && token.unicode() <= 'Z') {
            if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
                token = QLatin1Char('N');
            lastToken = token;
        }
        const qsizetype start = i;
        ++i;
        auto count = [&]() {
            while (i < n && Fmt[i].toUpper() == Fmt[start].toUpper())
                ++i;
            return static_cast<int>(i - start);
        };
        auto matchAt = [&](qsizetype p, const char* what) {
            const QString w = QString::fromLatin1(what);
            return p + w.size() <= n && QStringView(Fmt).mid(p, w.size()).compare(w, Qt::CaseInsensitive) == 0;
        };
        switch (token.unicode()) {
        case 'Y': {
            const int c = count();
            if (c <= 2)
                Out += two(year % 100);
            else
                Out += QString::number(year).rightJustified(4, QLatin1Char('0'));
            break;
        }
        case 'M': {
            const int c = count();
            if (c <= 2)
                Out += c == 1 ? QString::number(month) : two(month);
            else if (month >= 1 && month <= 12)
                Out += c == 3 ? S.ShortMonthNames[month - 1] : S.LongMonthNames[month - 1];
            break;
        }
        case 'D': {
            const int c = count();
            const int dow = DayOfWeek(DT) - 1;
            switch (c) {
            case 1: Out += QString::number(day); break;
            case 2: Out += two(day); break;
            case 3: Out += S.ShortDayNames[dow]; break;
            case 4: Out += S.LongDayNames[dow]; break;
            case 5:
                if (Level < 2)
                    AppendDateTime(Out, S.ShortDateFormat, DT, S, Level + 1);
                break;
            default:
                if (Level < 2)
                    AppendDateTime(Out, S.LongDateFormat, DT, S, Level + 1);
                break;
            }
            break;
        }
        case 'H': {
            const int c = count();
            // A later am/pm specifier switches the hours to the 12-hour clock.
            use12 = false;
            QChar q;
            for (qsizetype p = i; p < n; ++p) {
                if (!q.isNull()) {
                    if (Fmt[p] == q)
                        q = QChar();
                    continue;
                }
                if (Fmt[p] == QLatin1Char('\'') || Fmt[p] == QLatin1Char('"')) {
                    q = Fmt[p];
                } else if (matchAt(p, "am/pm") || matchAt(p, "a/p") || matchAt(p, "ampm")) {
                    use12 = true;
                    break;
                } else if (Fmt[p].toUpper() == QLatin1Char('H')) {
                    break;
                }
            }
            int h = hour;
            if (use12) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            Out += c == 1 ? QString::number(h) : two(h);
            break;
        }
        case 'N': {
            const int c = count();
            Out += c == 1 ? QString::number(minute) : two(minute);
            break;
        }
        case 'S': {
            const int c = count();
            Out += c == 1 ? QString::number(sec) : two(sec);
            break;
        }
        case 'Z': {
            const int c = count();
            Out += c == 1 ? QString::number(msec) : QString::number(msec).rightJustified(3, QLatin1Char('0'));
            break;
        }
        case 'T': {
            const int c = count();
            if (Level < 2)
                AppendDateTime(Out, c == 1 ? S.ShortTimeFormat : S.LongTimeFormat, DT, S, Level + 1);
            break;
        }
        case 'C': {
            count();
            if (Level < 2) {
                AppendDateTime(Out, S.ShortDateFormat, DT, S, Level + 1);
                if (hour != 0 || minute != 0 || sec != 0) {
                    Out += QLatin1Char(' ');
                    AppendDateTime(Out, S.LongTimeFormat, DT, S, Level + 1);
                }
            }
            break;
        }
        case 'A': {
            const bool pm = hour >= 12;
            if (matchAt(start, "am/pm")) {
                const QString w = Fmt.mid(pm ? start + 3 : start, 2);
                Out += w;
                i = start + 5;
            } else if (matchAt(start, "a/p")) {
                Out += Fmt[pm ? start + 2 : start];
                i = start + 3;
            } else if (matchAt(start, "ampm")) {
                Out += pm ? S.TimePMString : S.TimeAMString;
                i = start + 4;
            } else {
                Out += raw;
            }
            break;
        }
        case '/': Out += S.DateSeparator; break;
        case ':': Out += S.TimeSeparator; break;
        case '\'':
        case '"': {
            while (i < n && Fmt[i] != raw)
                Out += Fmt[i++];
            if (i < n)
                ++i;
            break;
        }
        default: Out += raw; break;
        }
    }
}

QString DeleteTrailingSep(QString S)
{
    while (S.size() > 1 && (S.endsWith(QLatin1Char('/')) || S.endsWith(QLatin1Char('\\'))))
        S.chop(1);
    return S;
}

bool IsPathSep(QChar C) { return C == QLatin1Char('/') || C == QLatin1Char('\\'); }

qsizetype LastSeparator(const QString& S)
{
    for (qsizetype i = S.size() - 1; i >= 0; --i)
        if (IsPathSep(S[i]))
            return i;
    return -1;
}

qsizetype ExtensionDot(const QString& S)
{
    for (qsizetype i = S.size() - 1; i >= 0; --i) {
        if (S[i] == QLatin1Char('.'))
            return i;
        if (IsPathSep(S[i]))
            return -1;
    }
    return -1;
}

}  // namespace

// -------------------------------------------------------------------------------------------------------------------

const TFormatSettings& FormatSettings()
{
    static const TFormatSettings s = MakeGermanSettings();
    return s;
}

const TFormatSettings& DotFormatSettings()
{
    static const TFormatSettings s = MakeDotSettings();
    return s;
}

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
    return FormatSection(sections[index], Value, index == 0 && Value < 0, Settings);
}

QString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits)
{
    return FloatToStrF(Value, Format, Precision, Digits, FormatSettings());
}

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
    if (d.Exponent > Precision)
        return GeneralText(Value, Precision, 0, Settings);
    const QString number = FixedDigits(d, Digits, Format != ffFixed, Settings);
    const bool negative = d.Negative && !d.IsZero();
    if (Format == ffCurrency)
        return CurrencyText(number, negative, Settings);
    return negative ? QLatin1Char('-') + number : number;
}

QString FloatToStr(double Value) { return FloatToStrF(Value, ffGeneral, 15, 0, FormatSettings()); }

QString FloatToStr(double Value, const TFormatSettings& Settings) { return FloatToStrF(Value, ffGeneral, 15, 0, Settings); }

bool TryStrToFloat(const QString& S, double& Value, const TFormatSettings& Settings)
{
    // Blanks, sign, digits with the settings' decimal separator, exponent, blanks; nothing else.
    qsizetype i = 0;
    const qsizetype n = S.size();
    while (i < n && S[i] == QLatin1Char(' '))
        ++i;
    std::string text;
    if (i < n && (S[i] == QLatin1Char('-') || S[i] == QLatin1Char('+')))
        text += static_cast<char>(S[i++].unicode());
    int mantissaDigits = 0;
    while (i < n && S[i].unicode() >= '0' && S[i].unicode() <= '9') {
        text += static_cast<char>(S[i++].unicode());
        ++mantissaDigits;
    }
    if (i < n && S[i] == Settings.DecimalSeparator) {
        text += '.';
        ++i;
        while (i < n && S[i].unicode() >= '0' && S[i].unicode() <= '9') {
            text += static_cast<char>(S[i++].unicode());
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (S[i] == QLatin1Char('e') || S[i] == QLatin1Char('E'))) {
        text += 'e';
        ++i;
        if (i < n && (S[i] == QLatin1Char('-') || S[i] == QLatin1Char('+')))
            text += static_cast<char>(S[i++].unicode());
        int expDigits = 0;
        while (i < n && S[i].unicode() >= '0' && S[i].unicode() <= '9') {
            text += static_cast<char>(S[i++].unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    while (i < n && S[i] == QLatin1Char(' '))
        ++i;
    if (i != n)
        return false;
    const char* first = text.c_str();
    if (*first == '+')
        ++first;
    double v = 0;
    const auto res = std::from_chars(first, text.c_str() + text.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small reads as zero; too large is an error.
        const std::string_view t(first);
        const size_t e = t.find('e');
        if (e != std::string_view::npos && t.substr(e + 1).find('-') == 0) {
            Value = 0;
            return true;
        }
        return false;
    }
    if (res.ec != std::errc() || !std::isfinite(v))
        return false;
    Value = v;
    return true;
}

bool TryStrToFloat(const QString& S, double& Value) { return TryStrToFloat(S, Value, FormatSettings()); }

double StrToFloat(const QString& S) { return StrToFloat(S, FormatSettings()); }

double StrToFloat(const QString& S, const TFormatSettings& Settings)
{
    double v = 0;
    if (!TryStrToFloat(S, v, Settings))
        throw EConvertError(RtlFmt(RtlMsg::SInvalidFloat, {S}));
    return v;
}

double StrToFloatDef(const QString& S, double Default) { return StrToFloatDef(S, Default, FormatSettings()); }

double StrToFloatDef(const QString& S, double Default, const TFormatSettings& Settings)
{
    double v = 0;
    return TryStrToFloat(S, v, Settings) ? v : Default;
}

QString IntToStr(int64_t Value) { return QString::number(Value); }

QString IntToHex(int64_t Value, int Digits)
{
    return HexDigits(static_cast<uint64_t>(Value)).rightJustified(std::clamp(Digits, 0, 32), QLatin1Char('0'));
}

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

bool TryStrToInt(const QString& S, int32_t& Value)
{
    int64_t v = 0;
    if (!ParseInteger(S, true, v))
        return false;
    Value = static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(const QString& S)
{
    int32_t v = 0;
    if (!TryStrToInt(S, v))
        throw EConvertError(RtlFmt(RtlMsg::SInvalidInteger, {S}));
    return v;
}

int32_t StrToIntDef(const QString& S, int32_t Default)
{
    int32_t v = 0;
    return TryStrToInt(S, v) ? v : Default;
}

bool TryStrToInt64(const QString& S, int64_t& Value)
{
    return ParseInteger(S, false, Value);
}

int64_t StrToInt64(const QString& S)
{
    int64_t v = 0;
    if (!TryStrToInt64(S, v))
        throw EConvertError(RtlFmt(RtlMsg::SInvalidInteger, {S}));
    return v;
}

int64_t StrToInt64Def(const QString& S, int64_t Default)
{
    int64_t v = 0;
    return TryStrToInt64(S, v) ? v : Default;
}

namespace {
bool TryStrToBoolImpl(const QString& S, bool& Value)
{
    if (SameText(S, QStringLiteral("True"))) {
        Value = true;
        return true;
    }
    if (SameText(S, QStringLiteral("False"))) {
        Value = false;
        return true;
    }
    double d = 0;
    if (TryStrToFloat(S, d)) {
        Value = d != 0;
        return true;
    }
    return false;
}
}  // namespace

bool StrToBool(const QString& S)
{
    bool b = false;
    if (!TryStrToBoolImpl(S, b))
        throw EConvertError(RtlFmt(SInvalidBoolean, {S}));
    return b;
}

bool StrToBoolDef(const QString& S, bool Default)
{
    bool b = false;
    return TryStrToBoolImpl(S, b) ? b : Default;
}

QString BoolToStr(bool B, bool UseBoolStrs)
{
    if (UseBoolStrs)
        return B ? QStringLiteral("True") : QStringLiteral("False");
    return B ? QStringLiteral("-1") : QStringLiteral("0");
}

QString Trim(const QString& S)
{
    qsizetype a = 0, b = S.size();
    while (a < b && IsBlank(S[a]))
        ++a;
    while (b > a && IsBlank(S[b - 1]))
        --b;
    return S.mid(a, b - a);
}

QString TrimLeft(const QString& S)
{
    qsizetype a = 0;
    while (a < S.size() && IsBlank(S[a]))
        ++a;
    return S.mid(a);
}

QString TrimRight(const QString& S)
{
    qsizetype b = S.size();
    while (b > 0 && IsBlank(S[b - 1]))
        --b;
    return S.left(b);
}

QString UpperCase(const QString& S)
{
    QString r = S;
    for (QChar& c : r)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    return r;
}

QString LowerCase(const QString& S)
{
    QString r = S;
    for (QChar& c : r)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

QString AnsiUpperCase(const QString& S) { return S.toUpper(); }
QString AnsiLowerCase(const QString& S) { return S.toLower(); }

int CompareText(const QString& A, const QString& B)
{
    const qsizetype n = std::min(A.size(), B.size());
    for (qsizetype i = 0; i < n; ++i) {
        int a = A[i].unicode(), b = B[i].unicode();
        if (a >= 'a' && a <= 'z')
            a -= 32;
        if (b >= 'a' && b <= 'z')
            b -= 32;
        if (a != b)
            return a - b;
    }
    return static_cast<int>(A.size() - B.size());
}

namespace {
// German collation independent of the machine locale; one collator per thread, as collators are not shared.
QCollator& GermanCollator(bool CaseSensitive)
{
    thread_local QCollator sensitive = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    thread_local QCollator insensitive = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return CaseSensitive ? sensitive : insensitive;
}
}  // namespace

int AnsiCompareText(const QString& A, const QString& B)
{
    const int r = GermanCollator(false).compare(A, B);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int AnsiCompareStr(const QString& A, const QString& B)
{
    int r = GermanCollator(true).compare(A, B);
    // Texts the collation sees as equal but that differ still differ, as the platform's comparison says.
    if (r == 0 && A != B)
        r = QString::compare(A, B, Qt::CaseSensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool SameText(const QString& A, const QString& B) { return CompareText(A, B) == 0; }

QString QuotedStr(const QString& S) { return AnsiQuotedStr(S, QLatin1Char('\'')); }

QString AnsiQuotedStr(const QString& S, QChar Quote)
{
    QString r = S;
    r.replace(Quote, QString(2, Quote));
    return Quote + r + Quote;
}

QString AnsiDequotedStr(const QString& S, QChar Quote)
{
    if (S.isEmpty() || S[0] != Quote)
        return S;
    QString r;
    qsizetype i = 1;
    while (i < S.size()) {
        if (S[i] == Quote) {
            if (i + 1 < S.size() && S[i + 1] == Quote) {
                r += Quote;
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        r += S[i++];
    }
    if ((r.isEmpty() || i >= S.size()) && S.back() != Quote)
        return S;
    return r;
}

QString StringReplace(const QString& S, const QString& Old, const QString& New, bool ReplaceAll, bool IgnoreCase)
{
    if (Old.isEmpty())
        return S;
    const Qt::CaseSensitivity cs = IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (ReplaceAll) {
        QString r = S;
        return r.replace(Old, New, cs);
    }
    const qsizetype p = S.indexOf(Old, 0, cs);
    if (p < 0)
        return S;
    return S.left(p) + New + S.mid(p + Old.size());
}

QString StringOfChar(QChar C, int Count) { return Count > 0 ? QString(Count, C) : QString(); }

QString ExtractFilePath(const QString& FileName) { return FileName.left(LastSeparator(FileName) + 1); }

QString ExtractFileDir(const QString& FileName)
{
    qsizetype i = LastSeparator(FileName);
    if (i > 0 && !IsPathSep(FileName[i - 1]))
        --i;
    return FileName.left(i + 1);
}

QString ExtractFileName(const QString& FileName) { return FileName.mid(LastSeparator(FileName) + 1); }

QString ExtractFileExt(const QString& FileName)
{
    const qsizetype dot = ExtensionDot(FileName);
    return dot < 0 ? QString() : FileName.mid(dot);
}

QString ChangeFileExt(const QString& FileName, const QString& Ext)
{
    const qsizetype dot = ExtensionDot(FileName);
    return (dot < 0 ? FileName : FileName.left(dot)) + Ext;
}

QString IncludeTrailingPathDelimiter(const QString& Path)
{
    if (!Path.isEmpty() && IsPathSep(Path.back()))
        return Path;
    return Path + QLatin1Char('/');
}

QString ExcludeTrailingPathDelimiter(const QString& Path)
{
    if (!Path.isEmpty() && IsPathSep(Path.back()))
        return Path.left(Path.size() - 1);
    return Path;
}

bool FileExists(const QString& FileName)
{
    const QFileInfo fi(FileName);
    return !FileName.isEmpty() && fi.exists() && !fi.isDir();
}

bool DirectoryExists(const QString& Dir) { return !Dir.isEmpty() && QFileInfo(Dir).isDir(); }

bool ForceDirectories(const QString& Dir)
{
    if (Dir.isEmpty())
        return false;
    const QString d = DeleteTrailingSep(Dir);
    return QDir().mkpath(d) && QFileInfo(d).isDir();
}

bool DeleteFile(const QString& FileName) { return !FileName.isEmpty() && QFile::remove(FileName); }

bool RenameFile(const QString& OldName, const QString& NewName)
{
    return !OldName.isEmpty() && !NewName.isEmpty() && QFile::rename(OldName, NewName);
}

int64_t FileSizeOf(const QString& FileName)
{
    const QFileInfo fi(FileName);
    return (fi.exists() && !fi.isDir()) ? fi.size() : -1;
}

QString PathDelim() { return QStringLiteral("/"); }

bool IsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

int DaysInAMonth(int Year, int Month)
{
    if (Month < 1 || Month > 12)
        return 0;
    return MonthDays[IsLeapYear(Year) ? 1 : 0][Month - 1];
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date)
{
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month))
        return false;
    const int* table = MonthDays[IsLeapYear(Year) ? 1 : 0];
    int64_t days = Day;
    for (int m = 0; m < Month - 1; ++m)
        days += table[m];
    const int64_t y = Year - 1;
    days += y * 365 + y / 4 - y / 100 + y / 400;
    Date = static_cast<double>(days - DateDelta);
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day)
{
    TDateTime d = 0;
    if (!TryEncodeDate(Year, Month, Day, d))
        throw EConvertError(QString::fromUtf8(SDateEncodeError));
    return d;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time)
{
    if (Hour < 0 || Hour >= 24 || Min < 0 || Min >= 60 || Sec < 0 || Sec >= 60 || MSec < 0 || MSec >= 1000)
        return false;
    Time = static_cast<double>(((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / static_cast<double>(MSecsPerDay);
    return true;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec)
{
    TDateTime t = 0;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, t))
        throw EConvertError(QString::fromUtf8(STimeEncodeError));
    return t;
}

void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day)
{
    int64_t days = 0, ms = 0;
    if (!ToTimeStamp(Date, days, ms)) {
        Year = Month = Day = 0;
        return;
    }
    DecodeDays(days, Year, Month, Day);
}

void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec)
{
    int64_t days = 0, ms = 0;
    if (!ToTimeStamp(Time, days, ms))
        ms = 0;
    Hour = static_cast<int>(ms / 3600000);
    Min = static_cast<int>(ms / 60000 % 60);
    Sec = static_cast<int>(ms / 1000 % 60);
    MSec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime Date)
{
    int64_t days = 0, ms = 0;
    if (!ToTimeStamp(Date, days, ms))
        return 1;
    const int64_t r = days % 7;
    return static_cast<int>(r < 0 ? r + 7 : r) + 1;
}

TDateTime QDateTimeToDateTime(const QDateTime& Value)
{
    if (!Value.isValid())
        return 0;
    const QDate d = Value.date();
    const QTime t = Value.time();
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(d.year(), d.month(), d.day(), date))
        return 0;
    TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), time);
    return ComposeDateTime(date, time);
}

QDateTime DateTimeToQDateTime(TDateTime Value)
{
    int y, m, d, h, n, s, ms;
    DecodeDate(Value, y, m, d);
    if (y == 0)
        return {};
    DecodeTime(Value, h, n, s, ms);
    return QDateTime(QDate(y, m, d), QTime(h, n, s, ms));
}

TDateTime Now() { return QDateTimeToDateTime(QDateTime::currentDateTime()); }
TDateTime Date() { return std::trunc(Now()); }
TDateTime Time() { return Frac(Now()); }

QString FormatDateTime(const QString& Fmt, TDateTime DateTime) { return FormatDateTime(Fmt, DateTime, FormatSettings()); }

QString FormatDateTime(const QString& Fmt, TDateTime DateTime, const TFormatSettings& Settings)
{
    QString out;
    AppendDateTime(out, Fmt.isEmpty() ? QStringLiteral("c") : Fmt, DateTime, Settings, 0);
    return out;
}

QString DateToStr(TDateTime Date) { return FormatDateTime(QStringLiteral("ddddd"), Date); }
QString TimeToStr(TDateTime Time) { return FormatDateTime(QStringLiteral("tt"), Time); }
QString DateTimeToStr(TDateTime DateTime) { return FormatDateTime(QStringLiteral("c"), DateTime); }

bool TryStrToDate(const QString& S, TDateTime& Value)
{
    TScanner sc{S};
    TDateTime d = 0;
    if (!ScanDate(sc, d, FormatSettings()) || !sc.AtEnd())
        return false;
    Value = d;
    return true;
}

bool TryStrToTime(const QString& S, TDateTime& Value)
{
    TScanner sc{S};
    TDateTime t = 0;
    if (!ScanTime(sc, t, FormatSettings()) || !sc.AtEnd())
        return false;
    Value = t;
    return true;
}

bool TryStrToDateTime(const QString& S, TDateTime& Value)
{
    const TFormatSettings& fs = FormatSettings();
    TScanner sc{S};
    TDateTime d = 0, t = 0;
    if (ScanDate(sc, d, fs)) {
        if (sc.AtEnd() || (ScanTime(sc, t, fs) && sc.AtEnd())) {
            Value = ComposeDateTime(d, t);
            return true;
        }
        return false;
    }
    return TryStrToTime(S, Value);
}

TDateTime StrToDate(const QString& S)
{
    TDateTime v = 0;
    if (!TryStrToDate(S, v))
        throw EConvertError(RtlFmt(RtlMsg::SInvalidDate, {S}));
    return v;
}

TDateTime StrToTime(const QString& S)
{
    TDateTime v = 0;
    if (!TryStrToTime(S, v))
        throw EConvertError(RtlFmt(RtlMsg::SInvalidTime, {S}));
    return v;
}

TDateTime StrToDateTime(const QString& S)
{
    TDateTime v = 0;
    if (!TryStrToDateTime(S, v))
        throw EConvertError(RtlFmt(RtlMsg::SInvalidDateTime, {S}));
    return v;
}

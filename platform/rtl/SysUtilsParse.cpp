// SysUtils parsing: numbers and truth values from text, as the runtime reads them.
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Exceptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr const char* SInvalidBoolean = "'%s' ist kein gültiger Boolescher Wert";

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
    } else if (i + 1 < n && S[i] == QLatin1Char('0') &&
               (S[i + 1] == QLatin1Char('x') || S[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // Blank text, a lone sign and a bare prefix such as "$" or "0x" all end here, because no digit
    // is left to read.
    if (i >= n)
        return false;
    // The limit is for the magnitude alone. In decimal it is one above the largest positive value,
    // so that -2147483648 gets through the loop; the unsigned 2147483648 is turned away after it.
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
        // Tests for overflow before multiplying, since v itself could wrap. For 32-bit decimal and
        // v = 214748364, digit 8 gives (2147483648 - 8) / 10 = 214748364 and passes, while digit 9
        // gives 214748363 and fails.
        if (v > (limit - digit) / base)
            return false;
        v = v * base + digit;
    }
    if (hex) {
        // Hexadecimal digits give the bit pattern: $FFFFFFFF is -1 for a 32-bit integer.
        const uint64_t bits = negative ? 0 - v : v;
        // The 32-bit case keeps the low 32 bits and then extends their sign, so "-$1" also gives
        // -1.
        Out =
            Is32 ? static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(bits))) : static_cast<int64_t>(bits);
        return true;
    }
    if (!negative && v == limit)
        return false;
    // The negation is done unsigned because the lowest value has no positive counterpart in the
    // signed type.
    Out = negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
    return true;
}

} // namespace

// Checks the syntax itself while copying the number into a plain form with "." as separator, then
// leaves the conversion to std::from_chars. Value is written on success only.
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
    // Only the separator of the settings is taken. With "," the text "1,5" becomes "1.5", whereas
    // the text "1.5" stops the scan at the point and fails at the end-of-text check.
    if (i < n && S[i] == Settings.DecimalSeparator) {
        text += '.';
        ++i;
        while (i < n && S[i].unicode() >= '0' && S[i].unicode() <= '9') {
            text += static_cast<char>(S[i++].unicode());
            ++mantissaDigits;
        }
    }
    // Digits on both sides of the separator count together, so "5," and ",5" are numbers but ","
    // alone is not.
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
        // An exponent needs digits: std::from_chars would read "1e" as 1 and simply stop before
        // the "e".
        if (expDigits == 0)
            return false;
    }
    while (i < n && S[i] == QLatin1Char(' '))
        ++i;
    if (i != n)
        return false;
    // std::from_chars accepts no leading plus sign, so it is skipped here; one in the exponent is
    // allowed.
    const char* first = text.c_str();
    if (*first == '+')
        ++first;
    double v = 0;
    const auto res = std::from_chars(first, text.c_str() + text.size(), v);
    // The error code is the same for both directions and v stays unchanged, so the sign of the
    // exponent decides: "1e-400" gives 0, "1e400" fails.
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

bool TryStrToInt(const QString& S, int32_t& Value)
{
    int64_t v = 0;
    if (!ParseInteger(S, true, v))
        return false;
    // ParseInteger was asked for 32 bits and has kept v in that range, so the cast loses nothing.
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

bool TryStrToInt64(const QString& S, int64_t& Value) { return ParseInteger(S, false, Value); }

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
// Tries the two words first and then any number in the default format settings: zero is false,
// everything else true. Value stays untouched when neither fits.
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
} // namespace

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
    // Both numbers read back through the numeric branch of TryStrToBoolImpl: "-1" is not zero and
    // so true.
    return B ? QStringLiteral("-1") : QStringLiteral("0");
}

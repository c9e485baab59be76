// Number and date texts: patterns from field records and variables, values from anywhere. The input is
// eight bytes of a double, a byte of precision and digits, then the pattern text, which is also parsed
// as a number, an integer, a date and a time.
#include "FuzzSetup.h"

#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 9)
        return 0;
    double value;
    std::memcpy(&value, Data, 8);
    const int precision = Data[8] & 31, digits = Data[8] >> 5;
    const QString text = QString::fromUtf8(FuzzBytes(Data + 9, Size - 9));
    const int whole = std::isfinite(value) && std::fabs(value) < 2e9 ? int(value) : 0;
    for (const TFormatSettings* settings : {&FormatSettings(), &DotFormatSettings()}) {
        Refusable([&] { (void)FormatFloat(text, value, *settings); });
        Refusable([&] { (void)FormatDateTime(text, value, *settings); });
        Refusable([&] { (void)Format(text, {QVariant(whole), QVariant(value), QVariant(text)}, *settings); });
        for (const TFloatFormat f : {ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency})
            Refusable([&] { (void)FloatToStrF(value, f, precision, digits, *settings); });
        Refusable([&] { (void)StrToFloat(text, *settings); });
    }
    Refusable([&] { (void)FloatToStr(value); });
    Refusable([&] { (void)StrToInt(text); });
    Refusable([&] { (void)StrToInt64(text); });
    Refusable([&] { (void)StrToDate(text); });
    Refusable([&] { (void)StrToTime(text); });
    Refusable([&] { (void)StrToDateTime(text); });
    return 0;
}

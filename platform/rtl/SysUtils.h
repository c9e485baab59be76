// Delphi-compatible text and number routines with German format settings pinned.
#pragma once

#include <QString>
#include <QDateTime>
#include <QVariant>
#include <cstdint>
#include <initializer_list>

struct TFormatSettings {
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QChar DateSeparator;
    QChar TimeSeparator;
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    QString TimeAMString;
    QString TimePMString;
    QString ShortMonthNames[12];
    QString LongMonthNames[12];
    QString ShortDayNames[7]; // Sunday first
    QString LongDayNames[7];
    QString CurrencyString;
    uint8_t CurrencyFormat = 3;
    uint8_t NegCurrFormat = 8;
    uint8_t CurrencyDecimals = 2;
    QChar ListSeparator;
};

// The settings in force for the program: German ("," decimal, "." thousands, "dd.MM.yyyy", month names without dots).
const TFormatSettings& FormatSettings();
// Settings for numbers written for machines: "." decimal, no thousands separator.
const TFormatSettings& DotFormatSettings();

// Format("%d %s %.2f %x %5.1n %%", {1, "a", 2.5, ...}): Delphi's Format; raises EConvertError on a mismatch.
// Arguments are typed as Delphi's Format expects: %d/%u/%x take integers (64-bit ones as qint64), %e/%f/%g/%n/%m take
// double or float, %s takes QString, QChar or a 1252 QByteArray, %p a void*. Widths are capped at 65536.
QString Format(const QString& Pattern, std::initializer_list<QVariant> Args);
QString Format(const QString& Pattern, std::initializer_list<QVariant> Args, const TFormatSettings& Settings);
QString Format(const QString& Pattern, const QVariantList& Args);
QString Format(const QString& Pattern, const QVariantList& Args, const TFormatSettings& Settings);

// FormatFloat("#,##0.00", x) with sections ";", "0", "#", ".", ",", "E+", quoted literals.
QString FormatFloat(const QString& Fmt, double Value);
QString FormatFloat(const QString& Fmt, double Value, const TFormatSettings& Settings);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
QString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits);
QString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits, const TFormatSettings& Settings);
// 15 significant digits, general format.
QString FloatToStr(double Value);
QString FloatToStr(double Value, const TFormatSettings& Settings);

double StrToFloat(const QString& S); // EConvertError "'%s' ist kein gültiger Gleitkommawert"
double StrToFloat(const QString& S, const TFormatSettings& Settings);
double StrToFloatDef(const QString& S, double Default);
double StrToFloatDef(const QString& S, double Default, const TFormatSettings& Settings);
[[nodiscard]] bool TryStrToFloat(const QString& S, double& Value);
[[nodiscard]] bool TryStrToFloat(const QString& S, double& Value, const TFormatSettings& Settings);

QString IntToStr(int64_t Value);
// A count with its noun as a reader says it: "1 Objekt", "3 Objekte", "0 Objekte".
QString CountNoun(int64_t Count, const QString& One, const QString& Many);
QString IntToHex(int64_t Value, int Digits);
// The 32-bit forms show 8 digits for negative values, as the runtime's Integer overload does.
QString IntToHex(int32_t Value, int Digits);
QString IntToHex(uint32_t Value, int Digits);
QString IntToHex(uint64_t Value, int Digits);
// Decimal, or hexadecimal with "$" / "0x" (bit pattern: "$FFFFFFFF" is -1); leading blanks allowed, trailing ones
// not. EConvertError "'%s' ist keine gültige Ganzzahl".
int32_t StrToInt(const QString& S);
int32_t StrToIntDef(const QString& S, int32_t Default);
[[nodiscard]] bool TryStrToInt(const QString& S, int32_t& Value);
int64_t StrToInt64(const QString& S);
int64_t StrToInt64Def(const QString& S, int64_t Default);
[[nodiscard]] bool TryStrToInt64(const QString& S, int64_t& Value);
bool StrToBool(const QString& S);
bool StrToBoolDef(const QString& S, bool Default);
QString BoolToStr(bool B, bool UseBoolStrs = false);

QString Trim(const QString& S); // removes characters <= ' ' at both ends
QString TrimLeft(const QString& S);
QString TrimRight(const QString& S);
QString UpperCase(const QString& S); // ASCII only
QString LowerCase(const QString& S); // ASCII only
QString AnsiUpperCase(const QString& S);
QString AnsiLowerCase(const QString& S);
int CompareText(const QString& A, const QString& B);     // ASCII case-insensitive
int AnsiCompareText(const QString& A, const QString& B); // locale-aware, case-insensitive
int AnsiCompareStr(const QString& A, const QString& B);  // locale-aware, case-sensitive
bool SameText(const QString& A, const QString& B);
QString QuotedStr(const QString& S);
QString AnsiQuotedStr(const QString& S, QChar Quote);
QString AnsiDequotedStr(const QString& S, QChar Quote);
QString StringReplace(const QString& S, const QString& Old, const QString& New, bool ReplaceAll, bool IgnoreCase);
QString StringOfChar(QChar C, int Count);
// A name that a message quotes, as DisplayFileName shows it, at most MaxChars characters: a longer one
// keeps its beginning and its end with "…" between them (a character pair of UTF-16 is never cut apart).
QString ShortenMiddle(const QString& S, int MaxChars = 80);

// File name parts (both "/" and "\\" separate folders); the file operations take names as FileNames.h has them.
QString ExtractFilePath(const QString& FileName); // with trailing separator
QString ExtractFileDir(const QString& FileName);  // without
QString ExtractFileName(const QString& FileName);
QString ExtractFileExt(const QString& FileName); // with the dot
QString ChangeFileExt(const QString& FileName, const QString& Ext);
QString IncludeTrailingPathDelimiter(const QString& Path);
QString ExcludeTrailingPathDelimiter(const QString& Path);
bool FileExists(const QString& FileName);
bool DirectoryExists(const QString& Dir);
bool ForceDirectories(const QString& Dir);
bool DeleteFile(const QString& FileName);
bool RenameFile(const QString& OldName, const QString& NewName);
int64_t FileSizeOf(const QString& FileName); // -1 when missing
QString PathDelim();

// TDateTime: days since 30.12.1899, fraction = time of day.
using TDateTime = double;
TDateTime EncodeDate(int Year, int Month, int Day); // EConvertError on an invalid date
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
[[nodiscard]] bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date);
[[nodiscard]] bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time);
void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec);
int DayOfWeek(TDateTime Date); // 1 = Sunday
bool IsLeapYear(int Year);
int DaysInAMonth(int Year, int Month);
TDateTime Now();
TDateTime Date();
TDateTime Time();
// Delphi's FormatDateTime ("dd.mm.yyyy hh:nn:ss", "dddd", "mmmm", "c", "ddddd", "t", "tt", quoted literals, "am/pm").
QString FormatDateTime(const QString& Fmt, TDateTime DateTime);
QString FormatDateTime(const QString& Fmt, TDateTime DateTime, const TFormatSettings& Settings);
QString DateToStr(TDateTime Date);
QString TimeToStr(TDateTime Time);
QString DateTimeToStr(TDateTime DateTime);
TDateTime StrToDate(const QString& S); // EConvertError
TDateTime StrToTime(const QString& S);
TDateTime StrToDateTime(const QString& S);
[[nodiscard]] bool TryStrToDate(const QString& S, TDateTime& Value);
[[nodiscard]] bool TryStrToTime(const QString& S, TDateTime& Value);
[[nodiscard]] bool TryStrToDateTime(const QString& S, TDateTime& Value);
QDateTime DateTimeToQDateTime(TDateTime Value);
TDateTime QDateTimeToDateTime(const QDateTime& Value);

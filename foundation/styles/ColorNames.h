// Named colours with German and English names, grey level, mixing, random colours and HSV conversions.
#pragma once

#include "platform/rtl/Object.h"
#include "platform/vcl/Colors.h"

#include <QString>
#include <cstdint>

class TStrings;
class TStringList;

// The brightness band a random colour is drawn from; stored in one byte.
enum TRandomColorRange : uint8_t { rcrAll, rcrVeryBright, rcrBright, rcrMiddle, rcrDark, rcrVeryDark };

// The named-colour table: 144 rows in a fixed order.
int32_t NamedColorCount();
QString NamedColorEnglish(int32_t Index);
QString NamedColorGerman(int32_t Index);
TColor NamedColorValue(int32_t Index);

// New string lists of the table, each name carrying its colour as the line's object value
// (read it back with ObjectToColor). The caller owns the list.
TStringList* BuildEnglishColorNames();
TStringList* BuildGermanColorNames();
// The program-wide lists, built on first use and freed at shut-down.
TStringList* GermanColorNames();
TStringList* EnglishColorNames();

// A colour or a small number kept in the object slot of a string list line, as the lists above do.
inline TObject* ColorToObject(TColor Color) { return reinterpret_cast<TObject*>(uintptr_t(Color)); }
inline TColor ObjectToColor(const TObject* Object) { return TColor(reinterpret_cast<uintptr_t>(Object)); }

QString ColorToName(TColor Color);
uint8_t ColorGrayLevel(TColor Color);
TColor MixColors(TColor Color1, TColor Color2, int32_t Percent);
TColor RandomColor(TRandomColorRange Range, bool AllowGray);
// Clears Items and adds the six captions of TRandomColorRange, each with its ordinal as object value.
void FillRandomColorRanges(TStrings* Items);

TColor RGBToColor(uint8_t Red, uint8_t Green, uint8_t Blue);
// Hue, Saturation and Value on the 0..255 scale.
void HSVToRGB(int16_t Hue, int16_t Saturation, int16_t Value, uint8_t& Red, uint8_t& Green, uint8_t& Blue);
TColor HSVBytesToColor(int16_t Hue, int16_t Saturation, int16_t Value);
// Hue in degrees 0..360, Saturation and Value in per cent.
void RGBToHSV(uint8_t Red, uint8_t Green, uint8_t Blue, int32_t& Hue, uint8_t& Saturation, uint8_t& Value);
void HSVToRGBFloat(int32_t Hue, uint8_t Saturation, uint8_t Value, float& Red, float& Green, float& Blue);
uint8_t ColorMaxChannel(TColor Color);

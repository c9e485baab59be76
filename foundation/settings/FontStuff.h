// Lists of the installed outline font families for the font pickers, their family kinds and style
// names, and font heights for canvases in metric mapping modes.
#pragma once
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Lists.h"
#include <QString>
#include <bitset>
#include <cstdint>
#include <utility>
#include <vector>

// Family kinds: the family bits of the pitch-and-family byte, 6 for symbol fonts.
enum : int32_t { fkUnknown = 0, fkRoman = 1, fkSwiss = 2, fkModern = 3, fkScript = 4, fkDecorative = 5, fkSymbol = 6 };
using TFontKinds = std::bitset<8>;

// The face names of the installed outline font families, sorted; filled on the first call, kept
// until the program ends.
TStringList* TrueTypeFontList();
// The same names, each with its family kind as object (read with FontKindOf).
TStringList* FontKindList();
// The kind kept as an entry's object.
int32_t FontKindOf(const TStrings* Strings, int32_t Index);
// The kind of Name in FontKindList (case ignored); 0 when it is not installed.
int32_t FontFamilyKind(const QString& Name);
// Clears Strings and adds, in the order of FontKindList, the entries whose kind is in Kinds and the
// entry named exactly Current, each with its kind as object.
void FillFontFamiliesByKind(TStrings* Strings, TFontKinds Kinds, const QString& Current);
// Whether Family draws symbols in place of letters (dingbats, Greek for Latin): its fonts say so, or
// its glyphs for the Latin letters are those of symbols, arrows or Greek letters, or are missing.
bool IsSymbolFamily(const QString& Family);

// The German name of a style of 1 (bold) + 2 (italic): "Standard", "Fett", "Kursiv", "Fett Kursiv".
QString FontStyleCaption(int32_t Bits);
// The styles FaceName offers, one for each choice of bold and italic whatever the font's files call
// them, under their German names with 1 (bold) + 2 (italic); in the order Standard, Fett, Kursiv,
// Fett Kursiv.
std::vector<std::pair<QString, int32_t>> FontStyleChoices(const QString& FaceName);
// Clears Strings and adds the styles of FontStyleChoices, with 1 (bold) + 2 (italic) as object.
void FillFontStyleNames(const QString& FaceName, TStrings* Strings);

// Mapping modes 2 (tenths of a millimetre) and 3 (hundredths): the negative character height of a
// font of SizePt points; any other mode gives Height unchanged.
int32_t FontHeightForMapping(double SizePt, int32_t MapMode, int32_t Height);
// Sets Font's height for MapMode from its size in points.
void SetFontHeightForMapping(LOGFONTW& Font, double SizePt, int32_t MapMode);
// Gives the device context a copy of Font with the height for MapMode; the font made is returned
// and belongs to the caller (select the old one back before deleting it).
HFONT SetCanvasFontForMapping(HDC Canvas, const LOGFONTW& Font, double SizePt, int32_t MapMode);
HFONT SetCanvasFontHiMetric(HDC Canvas, const LOGFONTW& Font, double SizePt);

// Frees both lists (program end); they are filled again on their next use.
void DoneFontStuff();

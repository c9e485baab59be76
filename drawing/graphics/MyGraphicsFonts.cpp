// Fonts sized for the graphics they are made on.
#include "drawing/gdiplus/GPFontInfo.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/MyGraphics.h"

namespace {
// Creates fonts whose size and unit suit the graphics, and replaces a caller's font when it no
// longer matches. Point sizes become millimetre fonts scaled by FFaktor on a millimetre page and
// pixel fonts on other pages, so the page unit has to be set before such a font is made. The
// FontChangeOrCreate overloads own the font through the caller's unique_ptr, and raw pointers to
// the old font dangle once it is replaced.
int32_t BoldItalic(bool Bold, bool Italic) { return (Bold ? FontStyleBold : 0) | (Italic ? FontStyleItalic : 0); }
} // namespace

std::unique_ptr<TGPFont> TMyGraphics::CreateFont(const QString& FontName, float SizeInPt, bool Bold, bool Italic)
{
    return CreateFont(FontName, SizeInPt, BoldItalic(Bold, Italic));
}

std::unique_ptr<TGPFont> TMyGraphics::CreateFont(const QString& FontName, float SizeInPt, TFontStyles Styles)
{
    return CreateFont(FontName, SizeInPt, int32_t(FontStyleToGP(Styles)));
}

std::unique_ptr<TGPFont> TMyGraphics::CreateFont(const QString& FontName, float SizeInPt, int32_t Style)
{
    if (GetPageUnit() == UnitMillimeter)
        return std::make_unique<TGPFont>(FontName, PointsToTenthMM(SizeInPt) * FFaktor, Style, UnitMillimeter);
    return std::make_unique<TGPFont>(FontName, PointsToScreenPixels(SizeInPt), Style, UnitPixel);
}

// The type of the size selects the overload: a float is taken as millimetres, an int32_t as
// points. Passing 12 instead of 12.0f therefore changes the meaning, not just the precision.
std::unique_ptr<TGPFont> TMyGraphics::CreateFont(const TGPFontFamily* FontFamily, float SizeInMM, int32_t Style)
{
    return std::make_unique<TGPFont>(FontFamily, SizeInMM * FFaktor, Style, UnitMillimeter);
}

std::unique_ptr<TGPFont> TMyGraphics::CreateFont(const TGPFontFamily* FontFamily, int32_t SizeInPt, int32_t Style)
{
    if (GetPageUnit() == UnitMillimeter)
        return std::make_unique<TGPFont>(FontFamily, PointsToTenthMM(float(SizeInPt)) * FFaktor, Style, UnitMillimeter);
    return std::make_unique<TGPFont>(FontFamily, PointsToScreenPixels(float(SizeInPt)), Style, UnitPixel);
}

// The result is in millimetres whatever the page unit is, and includes FFaktor.
std::unique_ptr<TGPFont> TMyGraphics::CreateFontAscent(const TGPFontFamily* FontFamily, float Ascent, int32_t Style)
{
    return std::make_unique<TGPFont>(FontFamily, AscentToEmSize(FontFamily, Ascent, Style) * FFaktor, Style,
                                     UnitMillimeter);
}

// Here the size is passed on without FFaktor, so any scaling for Unit_ is up to the caller.
std::unique_ptr<TGPFont> TMyGraphics::CreateFontAscent(const TGPFontFamily* FontFamily, float Ascent, int32_t Style,
                                                       Unit Unit_)
{
    return std::make_unique<TGPFont>(FontFamily, AscentToEmSize(FontFamily, Ascent, Style), Style, Unit_);
}

std::unique_ptr<TGPFont> TMyGraphics::CreateFontPx(const QString& FontName, float SizeInPx, bool Bold, bool Italic)
{
    const TGPFontFamily Family(FontName);
    // Tried in order, since GDI+ cannot make a font in a style its family lacks. If bold italic is
    // asked of a family with only bold, the first three entries are all bold italic, regular fails
    // too, and bold is taken.
    const int32_t Candidates[] = {BoldItalic(Bold, Italic), BoldItalic(true, Italic), BoldItalic(Bold, true),
                                  FontStyleRegular, FontStyleBold};
    // Stays in force when no candidate is available; it is not tested itself.
    int32_t Style = FontStyleItalic;
    for (int32_t C : Candidates)
        if (Family.IsStyleAvailable(C)) {
            Style = C;
            break;
        }
    return std::make_unique<TGPFont>(&Family, SizeInPx, Style, UnitPixel);
}

void TMyGraphics::FontChangeOrCreate(std::unique_ptr<TGPFont>& GPFont, const TGPFontFamily* FontFamily, int32_t NewSize,
                                     int32_t NewStyle)
{
    if (GPFont && GPFont->GetStyle() == NewStyle) {
        // The probe goes through the same point conversion as a real font, so the sizes can be
        // compared exactly, without a tolerance.
        const auto Probe = CreateFont(FontFamily, NewSize, NewStyle);
        if (GPFont->GetSize() == Probe->GetSize())
            return;
    }
    // The old font is released first, so GPFont is left empty if creating the new one throws.
    GPFont.reset();
    GPFont = CreateFont(FontFamily, NewSize, NewStyle);
}

void TMyGraphics::FontChangeOrCreate(std::unique_ptr<TGPFont>& GPFont, const QString& Fontname, int32_t NewSize,
                                     int32_t NewStyle)
{
    // One value serves both the comparison and the new font, which keeps the exact float test
    // valid. This overload uses millimetres on any page.
    const float EmSize = PointsToTenthMM(float(NewSize)) * FFaktor;
    if (GPFont && GPFont->GetStyle() == NewStyle && GPFont->GetSize() == EmSize) {
        // If the family cannot be read, the font counts as changed and is rebuilt.
        TGPFontFamily Family;
        if (GPFont->GetFamily(&Family) == Ok && Family.GetFamilyName() == Fontname)
            return;
    }
    GPFont.reset();
    GPFont = std::make_unique<TGPFont>(Fontname, EmSize, NewStyle, UnitMillimeter);
}

void TMyGraphics::FontChangeOrCreate(std::unique_ptr<TGPFont>& GPFont, const TGPFontInfo* FontInfo)
{
    if (GPFont && GPFont->GetStyle() == FontInfo->GPStyle())
        return;
    GPFont.reset();
    GPFont = FontInfo->CreateFont(this);
}

void TMyGraphics::FontChangeOrCreate(std::unique_ptr<TGPFont>& GPFont, const TGPFontInfo* FontInfo, int32_t NewStyle)
{
    if (GPFont && GPFont->GetStyle() == NewStyle)
        return;
    GPFont.reset();
    GPFont = FontInfo->CreateFont(this);
}

// Nothing is compared here, so each call builds a new font.
void TMyGraphics::FontChangeOrCreate(std::unique_ptr<TGPFont>& GPFont, const TGPFontInfo* FontInfo,
                                     const QString& Fontname)
{
    GPFont.reset();
    GPFont = FontInfo->CreateFont(this, Fontname);
}

// TrueType and OpenType fonts, which a person installs from anywhere: the tables the program reads
// itself (metrics, character map, kerning, glyph outlines). The first byte picks the whole font, as
// the font library hands it over, or one table alone: the character map or the kerning table.
#include "FuzzSetup.h"

#include "platform/gdi/FontFace.h"

#include <QPainterPath>
#include <QRawFont>

#include <cmath>

namespace {

void CheckOutline(const TGdiFontFace& Face, uint16_t Glyph)
{
    std::vector<TGlyphContour> contours;
    if (!Face.Contours(Glyph, contours))
        return;
    for (const TGlyphContour& contour : contours)
        for (const TGlyphPoint& p : contour)
            if (!std::isfinite(p.X) || !std::isfinite(p.Y))
                __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    StartFuzzApplication();
    if (Size == 0)
        return 0;
    const QByteArray rest = FuzzBytes(Data + 1, Size - 1);
    TGdiFontFace face;
    switch (Data[0] % 3) {
    case 0: {
        const QRawFont raw(rest, 64);
        if (!raw.isValid() || !face.Load(raw))
            return 0;
        for (const char16_t ch : u"Aa?ß1 ")
            (void)face.AdvanceOf(face.GlyphOf(ch));
        const int glyphs = std::min(face.NumGlyphs, 64);
        for (int g = 0; g < glyphs; ++g) {
            if (face.HasGlyf)
                CheckOutline(face, uint16_t(g));
            else
                (void)face.CubicPath(uint16_t(g));
        }
        break;
    }
    case 1:
        face.NumGlyphs = 512;
        face.ParseCmap(rest);
        break;
    default: face.ParseKern(rest); break;
    }
    for (size_t i = 1; i < face.KernPairs.size(); ++i) {
        const auto& a = face.KernPairs[i - 1];
        const auto& b = face.KernPairs[i];
        if (std::make_pair(a.Left, a.Right) >= std::make_pair(b.Left, b.Right))
            __builtin_trap(); // pairs are sorted and unique, for the binary search that reads them
    }
    return 0;
}

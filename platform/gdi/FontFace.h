// A resolved font file: the tables the GDI calls read, parsed once and shared between logical fonts.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

struct TGlyphPoint {
    double X = 0;
    double Y = 0;
    bool OnCurve = true;
};
using TGlyphContour = std::vector<TGlyphPoint>;

// A font as raw fonts of each thread's own: a raw font with its font engine and glyph caches belongs
// to one thread, and the FreeType face under it to the thread that opened it. Every thread that asks
// gets one, made there from Source at PixelSize when it first asks and freed when the thread ends.
class TThreadRawFont {
public:
    TThreadRawFont(const QFont& Source, qreal PixelSize);
    const QRawFont& Raw() const;

private:
    QFont FSource;
    qreal FPixelSize;
    size_t FIndex; // the place of its raw font in each thread's list; never given again
};

struct TGdiFontFace {
    QString FamilyName;
    QString StyleName;
    QString FullName;
    bool Valid = false;   // false: no font at all could be found; metrics are then made up
    bool HasGlyf = false; // quadratic TrueType outlines (else cubic outlines through QRawFont)
    bool Symbol = false;  // the character map is the symbol one (3,0)
    bool SyntheticBold = false;
    bool SyntheticItalic = false;

    // head
    int UnitsPerEm = 2048;
    int XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    int MacStyle = 0;
    int IndexToLocFormat = 0;
    int NumGlyphs = 0;
    // hhea
    int HheaAscender = 0, HheaDescender = 0, HheaLineGap = 0, AdvanceWidthMax = 0, NumHMetrics = 0;
    // OS/2
    bool HasOS2 = false;
    int XAvgCharWidth = 0, WeightClass = 400, FsType = 0, FsSelection = 0;
    int SubXSize = 0, SubYSize = 0, SubXOffset = 0, SubYOffset = 0;
    int SupXSize = 0, SupYSize = 0, SupXOffset = 0, SupYOffset = 0;
    int StrikeoutSize = 0, StrikeoutPosition = 0;
    int FamilyClass = 0;
    uint8_t Panose[10] = {};
    int FirstCharIndex = 0x20, LastCharIndex = 0xFFFF;
    int TypoAscender = 0, TypoDescender = 0, TypoLineGap = 0;
    int WinAscent = 0, WinDescent = 0;
    uint32_t CodePageRange1 = 0;
    int XHeight = 0, CapHeight = 0;
    // post
    bool FixedPitch = false;
    int UnderlinePosition = 0, UnderlineThickness = 0;
    double ItalicAngle = 0; // degrees

    QByteArray Hmtx, Loca, Glyf;
    QRawFont Raw; // at a pixel size of UnitsPerEm, for fonts without glyf
    // The same font for drawing on any thread (GetGlyphSource); null without a font.
    std::shared_ptr<const TThreadRawFont> Threads;
    std::unordered_map<uint32_t, uint16_t> CharToGlyph;
    std::vector<std::vector<char16_t>> GlyphToChars; // BMP characters of each glyph
    struct TKern {
        uint16_t Left, Right;
        int16_t Value;
    };
    std::vector<TKern> KernPairs; // horizontal kerning in design units, sorted by glyph pair
    mutable std::mutex RawLock;

    uint16_t GlyphOf(uint32_t Ch) const;
    int AdvanceOf(uint16_t Glyph) const;
    // Contours of a glyph in design units, y up; false when the glyph data are damaged.
    bool Contours(uint16_t Glyph, std::vector<TGlyphContour>& Out) const;
    // Cubic outline of a glyph in design units, y up (fonts without glyf).
    QPainterPath CubicPath(uint16_t Glyph) const;

    // Parses the tables of Raw; false when it holds no usable font.
    bool Load(const QRawFont& Font);
    void ParseKern(const QByteArray& Kern);
    void ParseCmap(const QByteArray& Cmap);
};

// The face for a description: family name, weight (1..1000), italic. Shared and cached.
std::shared_ptr<const TGdiFontFace> FindFontFace(const QString& Family, int Weight, bool Italic);

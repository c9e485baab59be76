// The text layout engine under DrawString, MeasureString, MeasureCharacterRanges and
// AddString: one engine, so that what is measured is what is drawn.
#pragma once

#include "platform/gdi/FontFace.h"
#include "platform/gdiplus/GdiPlusTypes.h"

#include <QList>
#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>
#include <mutex>
#include <unordered_map>

// One face of a family at design size: outlines and advances in design units.
struct TFontFace {
    // The face's raw font for the calling thread, at a pixel size of units per em, unhinted. A raw
    // font with its font engine and glyph caches belongs to one thread: every thread that draws or
    // measures through the face gets one of its own, made from the same font when it first asks.
    const QRawFont& Raw() const;
    double UnitsPerEm = 2048;
    uint16_t EmHeight = 2048;
    uint16_t CellAscent = 0;
    uint16_t CellDescent = 0;
    uint16_t LineSpacing = 0;
    double UnderlinePosition = 0; // below the baseline, positive downwards
    double UnderlineThickness = 0;
    double StrikeoutPosition = 0; // above the baseline
    double StrikeoutThickness = 0;
    bool Symbol = false; // the character map is the symbol one (3, 0)
    bool SimulateBold = false;
    bool SimulateItalic = false;

    // Outline of a glyph in design units, y downwards, origin on the baseline.
    QPainterPath GlyphPath(quint32 Glyph) const;
    double Advance(quint32 Glyph) const;
    // The glyph of a character (0 when the face has none).
    quint32 GlyphOf(char32_t Code) const;

private:
    friend std::unique_ptr<TFontFace> LoadFontFace(const QString& Family, int32_t Style);
    std::unique_ptr<TThreadRawFont> FThreads;
    mutable std::mutex FLock;
    mutable std::unordered_map<quint32, QPainterPath> FPaths;
    mutable std::unordered_map<quint32, double> FAdvances;
    mutable std::unordered_map<char32_t, quint32> FGlyphs;
};

// The face of an installed family for the bold and italic bits of Style; nullptr when the
// family cannot be loaded. Faces live until the program ends.
const TFontFace* FindFontFace(const QString& Family, int32_t Style);
// Whether the family has a real face with the bold and italic bits of Style. The answers are
// remembered until FontDatabaseChanged.
bool FontFaceExists(const QString& Family, int32_t Style);
// A count that grows whenever the program adds fonts to the font database; what was derived from
// the database under an older count is to be looked up again. Thread-safe.
uint64_t FontDatabaseGeneration();
void FontDatabaseChanged();

struct TTextLayoutInput {
    QString Text;
    const TFontFace* Face = nullptr;
    double Em = 0;     // em size in layout units
    int32_t Style = 0; // underline and strikeout bits are drawn as lines
    QRectF Layout;     // width or height 0: no limit in that direction
    int32_t Flags = 0;
    StringAlignment Align = StringAlignmentNear;
    StringAlignment LineAlign = StringAlignmentNear;
    StringTrimming Trimming = StringTrimmingCharacter;
    HotkeyPrefix Hotkey = HotkeyPrefixNone;
    bool Typographic = false; // without the 1/6 em padding
    float TabFirst = 0;
    QList<float> Tabs;
    QList<TCharacterRange> Ranges;
};

struct TLaidGlyph {
    const TFontFace* Face = nullptr;
    quint32 Glyph = 0;
    QPointF Origin;   // on the baseline, layout units
    double Scale = 1; // layout units per design unit
};

struct TTextLayoutResult {
    QList<TLaidGlyph> Glyphs;
    QList<QRectF> Lines; // underline, strikeout and hotkey underlines
    QRectF BoundingBox;
    int32_t CodepointsFitted = 0;
    int32_t LinesFilled = 0;
    QList<QPainterPath> RangeAreas; // one per measurable range
    QTransform ToWorld;             // vertical text is laid out turned
    bool Clip = false;              // draw clipped to the layout rectangle
    QRectF ClipRect;

    // All glyph outlines and lines as one area in layout units (ToWorld applied).
    QPainterPath Area(bool SimulateStyles = true) const;
    // One area per character in text order (for paths with markers between characters).
    QList<QPainterPath> CharacterAreas() const;
    QList<int> GlyphCharacters; // source index of every glyph
};

// The layout of In. Results are kept in a cache shared by all threads (the same input always lays
// out the same), so measuring a text and then drawing it lays it out once.
TTextLayoutResult LayoutText(const TTextLayoutInput& In);
// The kept layout of In as the cache holds it, laid out in a box at (0, 0), and where In's box
// stands: for callers that only read a layout, without a copy of its lists (a table's cell texts).
struct TKeptLayout {
    std::shared_ptr<const TTextLayoutResult> Layout; // never null
    QPointF Offset;
    // Layout's ToWorld moved by Offset; its boxes are to be moved by Offset.
    QTransform ToWorld() const;
    // The layout in place: what LayoutText gives.
    TTextLayoutResult Placed() const;
};
TKeptLayout LayoutTextKept(const TTextLayoutInput& In);
// How many layouts the cache holds and about how many bytes they take (at most 48 MB); emptying it
// (tests compare fresh and kept layouts).
size_t TextLayoutCacheCount();
size_t TextLayoutCacheBytes();
void ClearTextLayoutCache();

class TGPStringFormat;
// The text a caller means: the first Length characters (all for -1), cut at the first NUL.
// False for a Length below -1.
bool TextOfLength(const QString& Text, int32_t Length, QString& Out);
// Takes the layout settings of Format (the generic default for nullptr) into In; the
// measurable ranges are left to the callers that measure them.
void ApplyStringFormat(TTextLayoutInput& In, const TGPStringFormat* Format);

// Text as GDI+ paths built from the glyph outlines of a GDI font, placed with the font's kerning
// pairs: one line (TGPGraphicsText), lines broken and justified inside a rectangle (TGPBlockText)
// and text flowing into the inside of a closed outline, strip by strip (TGPEnvelopeText).
//
// Lengths are glyph units: device units of the screen context for the selected font, that is the
// units of the LOGFONT height. Callers pass the font size in the units of their rectangle (tenths
// of a millimetre), so the paths need no scaling. Each glyph ends with a path marker, so a laid-out
// text can be split into its characters again. A layouter is made per call and holds no lock; it
// shares nothing with other threads.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"
#include "text/effects/TextInfo.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class TGPFont;
class TGPGraphicsPath;
class TMyGraphics;

// Appends the contours of a native outline buffer (GetGlyphOutlineW, GGO_NATIVE) to Path, every
// point moved by Offset: line records, quadratic B-splines and cubic records (fonts with PostScript
// outlines) become lines and Béziers. Returns NotImplemented for a contour of an unknown type,
// InvalidParameter for records reaching beyond the buffer, else the first failing path status;
// the contours converted before stay in Path.
Status AddOutlineRecords(const uint8_t* Buffer, size_t Size, const TGPPointF& Offset, TGPGraphicsPath* Path);

// One cached glyph: its outline in glyph units with the origin on the baseline at the pen.
class TGlyphData : public TObject {
public:
    TGlyphData() = default;
    // Keeps a copy of Path.
    TGlyphData(char16_t Glyph, const TGPGraphicsPath* Path, const TGPPointF& BlackBox, const TGPPointF& CellInc);
    ~TGlyphData() override;

    char16_t Glyph() const { return FGlyph; }
    const TGPGraphicsPath* Path() const { return FPath.get(); }
    const TGPPointF& BlackBox() const { return FBlackBox; }
    const TGPPointF& CellInc() const { return FCellInc; }

private:
    char16_t FGlyph = 0;
    std::unique_ptr<TGPGraphicsPath> FPath;
    TGPPointF FBlackBox;
    TGPPointF FCellInc;
};

// Glyphs sorted by character; grows until Clear. A glyph may be shared with other caches.
class TGPGlyphCache : public TObject {
public:
    // Adds without a duplicate check (callers Find first); the caller keeps its Path.
    TGlyphData* AddGlyph(char16_t Glyph, const TGPGraphicsPath* Path, const TGPPointF& BlackBox,
                         const TGPPointF& CellInc);
    TGlyphData* AddGlyph(std::shared_ptr<TGlyphData> Glyph);
    TGlyphData* Find(char16_t Glyph) const;
    std::shared_ptr<TGlyphData> FindShared(char16_t Glyph) const;
    void Clear()
    {
        FGlyphs.clear();
        FLow.fill(nullptr);
    }
    int32_t Count() const { return int32_t(FGlyphs.size()); }

private:
    std::vector<std::shared_ptr<TGlyphData>> FGlyphs;
    // The glyphs of the first 256 characters straight by their code: layouts ask per letter.
    std::array<TGlyphData*, 256> FLow{};
};

// The glyphs and kerning pairs of one font, size and flip, loaded once for the whole program and
// shared by every layouter of that font (layouts are made per call, on the zoom thread too). A
// glyph once in the store never changes.
struct TSharedFontGlyphs;

// The kerning pairs of a font, searched by the two characters.
class TETKernings : public TObject {
public:
    void Clear()
    {
        FPairs.clear();
        FFrom.fill(0);
    }
    void Fill(const KERNINGPAIR* KerningPairs, int32_t Cnt);
    // The amount for Char1 followed by Char2, 0 when the font does not kern them.
    int32_t GetAmount(char16_t Char1, char16_t Char2) const;
    int32_t Count() const { return int32_t(FPairs.size()); }

private:
    // First character in the low half, second in the high half, compared unsigned.
    static uint32_t Key(char16_t Char1, char16_t Char2) { return uint32_t(Char1) | (uint32_t(Char2) << 16); }
    std::vector<KERNINGPAIR> FPairs;
    // Where the pairs of each second character below 256 begin in FPairs (the key sorts them by
    // that character first): a lookup searches only them.
    std::array<uint32_t, 257> FFrom{};
};

class TGPGraphicsText : public TObject {
public:
    TGPGraphicsText();
    ~TGPGraphicsText() override;
    TGPGraphicsText(const TGPGraphicsText&) = delete;
    TGPGraphicsText& operator=(const TGPGraphicsText&) = delete;

    // Replaces font, flip mode and kerning pairs and empties the glyph cache. A font that cannot
    // be made leaves no font and no pairs.
    void SetFont(const LOGFONTA& LogFont, bool FlipY);
    // The font of a GDI+ font on Graphics, its height scaled from the graphics' window to its
    // viewport extent.
    void SetFont(TMyGraphics* Graphics, const TGPFont* Font, bool FlipY);
    // Appends Text as one line to Path, the origin at the top left of the line; the number of
    // characters laid out (those before a failing outline). Uncached.
    int32_t GetGraphicsText(TGPGraphicsPath* Path, const QString& Text, const TGPPointF& Origin);
    int32_t GetGraphicsText(TGPGraphicsPath* Path, const QString& Text, const TGPPoint& Origin);

    // Cached glyph of a character, converted on the first request; null without a device context.
    TGlyphData* LoadGlyph(char16_t Glyph);
    // The advance of Char2 when it follows Char1.
    float CharAdvance(char16_t Char1, char16_t Char2);
    // Adds the glyph of Char1 at Pen to Path as figures of their own and moves Pen on for a
    // following Char2; returns the new Pen x.
    float PlaceGlyph(char16_t Char1, char16_t Char2, TGPPointF& Pen, TGPGraphicsPath* Path);
    // The ink of glyphs as their paths' bounds would give it; empty while Left > Right.
    struct TGlyphInk {
        double Left = 1, Right = 0, Top = 0, Bottom = 0;
        bool Empty() const { return Left > Right; }
    };
    // PlaceGlyph without a path: widens Ink by the glyph's ink where PlaceGlyph would put it.
    float MeasureGlyph(char16_t Char1, char16_t Char2, TGPPointF& Pen, TGlyphInk& Ink);
    // Uncached conversion of one outline, moved by Offset; a GDI+ status.
    Status AddGlyphOutline(char16_t Glyph, const TGPPointF& Offset, const MAT2& Matrix, TGPGraphicsPath* Path);
    // The advance of Char1 before Char2, or -1.
    int32_t GlyphAdvance(char16_t Char1, char16_t Char2);

    // Shared with the other layouters of the font: read only.
    TETKernings* KerningPairs() const { return FKerningPairs.get(); }
    TGPGlyphCache* GlyphCache() const { return FGlyphCache.get(); }
    HFONT Font() const { return FFont; }
    bool FlipY() const { return FFlipY; }
    // Metrics of the font on the screen context (all zero without a font).
    TEXTMETRICW TextMetrics() const;

private:
    std::shared_ptr<TETKernings> FKerningPairs;
    std::unique_ptr<TGPGlyphCache> FGlyphCache;
    std::shared_ptr<TSharedFontGlyphs> FShared;
    HFONT FFont = nullptr;
    bool FFlipY = true;
};

// A piece of a text line inside an envelope: left end, baseline and width.
struct TBTStrip {
    float m_x = 0;
    float m_y = 0;
    float m_len = 0;
};
using TBTStrips = std::vector<TBTStrip>;

class TGPBlockText : public TGPGraphicsText {
public:
    TGPBlockText();

    void SetScaleMargins(float Min, float Max);
    void GetScaleMargins(float& Min, float& Max) const;
    char16_t Hyphen() const { return FHyphen; }
    TBTJustification Justification() const { return FJustification; }
    void SetJustification(TBTJustification Value) { FJustification = Value; }

    // Lays Text out in lines inside OutRect and appends them to PathOutput (not cleared). In:
    // LineHeight is the spacing factor (1 single; 0, from old files, counts as 1). Out: LineHeight
    // is the line pitch, TextBounds the bounds of what was added. Returns the text position where
    // layout stopped (after the line-feed exchange); the text length when all was laid out.
    int32_t GetBlockText(TGPGraphicsPath* PathOutput, const QString& Text, const TGPRectF& OutRect,
                         TBTJustification Justification, StringAlignment VertAlignment, bool AddDescent, bool DoScale,
                         bool TextFill, const QString& LFExChars, TGPRectF& TextBounds, float& LineHeight);
    int32_t GetBlockText(TGPGraphicsPath* PathOutput, const QString& Text, const TGPRectF& OutRect,
                         TBTJustification Justification, StringAlignment VertAlignment, float LineHeight);

    // Lines whose ink lies wholly above Top or below Bottom (in the coordinates of the output) are
    // not laid out: they count for the block's height and vertical alignment only; of a text far
    // longer than the band can show, only the part around the band is. Not in fill mode.
    void ShowOnly(float Top, float Bottom);

    // Break classes: bit 1 the line may end here, 2 such a line is justified, 4 the character is
    // skipped at a line start, 8 a hyphen is drawn when the line ends here.
    virtual int32_t BreakClass(char16_t P, char16_t C) const;
    // Class of Text[Index] (1-based) after its predecessor.
    virtual int32_t BreakClassAt(const QString& Text, int32_t Index, int32_t Len) const;

protected:
    // One line per strip; the text position where layout stopped.
    int32_t LayoutStrips(QString Text, const TBTStrips& Strips, bool DoScale, bool TextFill, const QString& LFExChars,
                         TGPGraphicsPath* PathOutput);

private:
    struct TLine;
    // A line measured and laid out later: where its scan starts, its baseline, indent and ink.
    struct TLineAt {
        int32_t Start;
        float Y;
        float Indent;
        TGlyphInk Ink;
    };
    // The characters of a long text laid out around the shown band of lines Pitch apart in Width.
    qsizetype ShownPartLength(float Width, float Pitch) const;
    // With Deferred, the lines are measured into it instead of laid out; no line whose baseline lies
    // below StopBelow is taken.
    int32_t LayoutLines(QString Text, float W, float H, float Y0, float P, bool DoScale, bool TextFill,
                        const QString& LFExChars, TGPGraphicsPath* PathOutput, bool& Descender,
                        std::vector<TLineAt>* Deferred, float StopBelow);
    // Lays a scanned line out at baseline Y and appends it; Descender tells whether its ink reaches
    // below the baseline.
    void AddLine(const TLine& L, float W, float Y, float Indent, bool DoScale, TGPGraphicsPath* PathOutput,
                 bool& Descender);
    // An empty scanned line that stopped at a character wider than the line takes that character
    // alone; false for an empty line without one.
    bool TakeOverflowChar(const QString& Text, TLine& L) const;
    // The first position from From on where a break class other than 0 stands (the text length
    // when none does).
    int32_t NextBreakFrom(const QString& Text, int32_t From);
    // The vertical move of a block whose ink spans Block into OutRect.
    static float BlockOffset(const TGPRectF& Block, const TGPRectF& OutRect, StringAlignment VertAlignment,
                             bool AddDescent, float D, float E);
    // Line-feed exchange of fill mode, space and hyphen widths, and the leading spaces as indent;
    // the position of the first character to lay out.
    int32_t BeginLayout(QString& Text, bool TextFill, const QString& LFExChars, float& Indent);
    // Scans one line from Start and decides where it breaks.
    TLine ScanLine(const QString& Text, int32_t Start, float W, bool DoScale, bool TextFill, bool EmptyExChars,
                   bool Strips);
    // The line's glyphs with the pen starting at Pen, spread when justified without scaling; with
    // Ink, only their ink is measured into it.
    void BuildLinePath(const TLine& Line, float W, const TGPPointF& Pen, bool DoScale, TGPGraphicsPath* LinePath,
                       TGlyphInk* Ink = nullptr);
    void PlaceLinePath(TGPGraphicsPath* LinePath, const TLine& Line, float X0, float W, float Indent, bool DoScale);
    // Position after the line, past the break and the skipped line feeds and spaces; Indent gets
    // the width of the spaces skipped.
    int32_t SkipAfterLine(const QString& Text, const TLine& Line, float& Indent);

    float FScaleMin = 0.99f;
    float FScaleMax = 1.02f;
    char16_t FHyphen = u'-';
    TBTJustification FJustification = btjustFull;
    float FSpaceW = 0;
    float FHyphenW = 0;
    // The last search for a break: from where it began, and where it found one.
    int32_t FBreakScanFrom = 0;
    int32_t FBreakScanAt = -1;
    bool FShowBand = false;
    float FShowTop = 0;
    float FShowBottom = 0;
};

// Text inside a closed outline: horizontal lines centred in the outline's bounds, each cut into
// the strips where both its top and its baseline lie inside, always justified.
class TGPEnvelopeText : public TGPBlockText {
public:
    // The outline is copied and flattened with Flatness; the caller keeps its path.
    TGPEnvelopeText(const TGPGraphicsPath* PathEnvelope, float Flatness);
    ~TGPEnvelopeText() override;

    // Appends the text at the envelope's own coordinates. In: LineHeight is the spacing factor
    // (0 counts as 1). Out: the line pitch. Returns the text position where layout stopped.
    int32_t GetEnvelopeText(TGPGraphicsPath* PathOutput, const QString& Text, bool HardBreaks, bool DoScale,
                            bool TextFill, const QString& LFExChars, float& LineHeight);
    // The strips of the lines laid out by the last GetEnvelopeText.
    const TBTStrips& Strips() const { return FStrips; }

private:
    std::unique_ptr<TGPGraphicsPath> FEnvelope;
    TBTStrips FStrips;
};

// The fonts of formatted text: one resolved font (name, size in points, bold, italic) with its
// metrics, kerning pairs and glyph outlines in tenths of a millimetre, and the program-wide sorted
// list that hands out one such font per distinct setting. Formatted text never draws with the
// platform's text functions: it places these glyph outlines itself.
//
// Both the user-interface thread and the zoom worker use them. A font never changes once made (its
// settings and metrics are fixed in its constructor), only its glyph cache fills, under the font's own
// lock; the list hands fonts out and adds new ones under its lock. Fonts live until the program ends and
// are never owned by the texts that use them, so a pointer to one stays valid on every thread.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class TGPFontInfo;
class TGPGraphicsPath;
class TGPGraphicsText;
class TGlyphData;

class TMyFormTextFont : public TObject {
public:
    // A font of FontInfo's settings (copied), its metrics read at once.
    explicit TMyFormTextFont(const TGPFontInfo* FontInfo);
    ~TMyFormTextFont() override;
    TMyFormTextFont(const TMyFormTextFont&) = delete;
    TMyFormTextFont& operator=(const TMyFormTextFont&) = delete;

    const TGPFontInfo* FontInfo() const { return FFontInfo.get(); }
    QString Fontname() const;
    float FontSize() const; // points
    bool Bold() const;
    bool Italic() const;

    float Ascent() const { return FAscent; }
    float Descent() const { return FDescent; }
    float XHeight() const { return FXHeight; }
    float IntLeading() const { return FIntLeading; }
    float ExtLeading() const { return FExtLeading; }
    float Leading() const { return FLeading; }
    float LineHeight() const { return FLineHeight; }
    float SpaceWidth() const { return FSpaceWidth; }
    float HyphenWidth() const { return FHyphenWidth; }
    float UnderlinePos() const { return FUnderlinePos; }
    float UnderlineWidth() const { return FUnderlineWidth; }

    // The cached glyph of Ch, converted on its first request; null when the font has no GDI font. Any thread.
    const TGlyphData* GetGlyphData(char16_t Ch);
    // The advance of Ch, kerned against LastCh unless LastCh is 0.
    float GlyphWidth(char16_t LastCh, char16_t Ch);
    // Adds the outline of Ch at RelPosX (moved first by the kerning against LastCh when Ch has an
    // outline) to TextPath as a figure of its own; returns the advance. RelPosX is not advanced.
    float AddGlyph(char16_t LastCh, char16_t Ch, float& RelPosX, TGPGraphicsPath* TextPath);
    // Kerning of the pair in tenths of a millimetre, 0 when the font does not kern it.
    float KerningAmount(char16_t LastCh, char16_t Ch) const;
    // Whether the font's character map has a glyph for Ch (False without a GDI font).
    bool HasGlyph(char16_t Ch) const;
    // The GDI font, kerning pairs and glyph cache (shared with the glyph-outline text). Its glyphs are
    // loaded through GetGlyphData, which holds the font's lock.
    TGPGraphicsText* GraphicsText() const { return FText.get(); }

private:
    // Reads metrics, kerning pairs and the GDI font from the font info; in the constructor only.
    void UpdateMetrics();

    std::unique_ptr<TGPFontInfo> FFontInfo;
    std::mutex FGlyphLock;
    // The glyphs of the first 256 characters once loaded, taken without the lock: a layout asks for
    // a glyph at every character, megabytes of them in a merge value, and the glyph cache keeps what
    // it hands out until the font goes.
    std::array<std::atomic<const TGlyphData*>, 256> FLatin{};
    std::unique_ptr<TGPGraphicsText> FText;
    bool FFlipY = false;
    float FAscent = 0;
    float FDescent = 0;
    float FXHeight = 0;
    float FIntLeading = 0;
    float FExtLeading = 0;
    float FLeading = 0;
    float FLineHeight = 0;
    float FSpaceWidth = 0;
    float FHyphenWidth = 0;
    float FUnderlinePos = 0;
    float FUnderlineWidth = 0;
};

// Order of the shared list: names without regard to ASCII case, sizes within a relative tolerance
// of 0.0001 (at least 0.0001 points), then not bold before bold, not italic before italic.
int32_t CompareFormTextFonts(const TMyFormTextFont* A, const TMyFormTextFont* B);
int32_t CompareFormTextFonts(const TGPFontInfo* A, const TGPFontInfo* B);

class TMyFormTextFonts : public TObject {
public:
    TMyFormTextFonts();
    ~TMyFormTextFonts() override;

    // The font of FontInfo's name, size, bold and italic; made and added when new. Owned by the list.
    TMyFormTextFont* GetFont(const TGPFontInfo* FontInfo);
    TMyFormTextFont* GetFont(const QString& FontName, float FontSize, bool Bold, bool Italic);
    // The font of small capitals for TextFont: same face, (x-height + leading) in points.
    TMyFormTextFont* GetSmallFont(const TMyFormTextFont* TextFont);
    int32_t Count();

private:
    // The font of Key's settings; added when new. Takes the list's lock.
    TMyFormTextFont* Find(const TGPFontInfo* Key);
    std::mutex FLock;
    std::vector<std::unique_ptr<TMyFormTextFont>> FFonts;
};

// The one list of the program, made at its first use.
TMyFormTextFonts* FormTextFonts();

// TMyFormTextFont and TMyFormTextFonts: resolved fonts of formatted text and their shared list.
#include "text/formatted/FormTextFonts.h"

#include "drawing/gdiplus/GPFontInfo.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "text/glyphs/GPEnvelopeText.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- font

TMyFormTextFont::TMyFormTextFont(const TGPFontInfo* FontInfo)
    : FFontInfo(std::make_unique<TGPFontInfo>(FontInfo)), FText(std::make_unique<TGPGraphicsText>()), FFlipY(true)
{
    UpdateMetrics();
}

// Defined here, where the types behind the unique_ptrs are complete; the header just names them.
TMyFormTextFont::~TMyFormTextFont() = default;

QString TMyFormTextFont::Fontname() const { return FFontInfo->Name(); }
float TMyFormTextFont::FontSize() const { return FFontInfo->Size(); }
bool TMyFormTextFont::Bold() const { return FFontInfo->Bold(); }
bool TMyFormTextFont::Italic() const { return FFontInfo->Italic(); }

void TMyFormTextFont::UpdateMetrics()
{
    if (!FText)
        return;
    LOGFONTA lf = FFontInfo->GetLogFont();
    // A height of 0 would ask the platform for its default size; a stored size of 0 or less gets
    // the smallest real font instead.
    if (lf.lfHeight >= 0)
        lf.lfHeight = -1;
    FText->SetFont(lf, FFlipY);
    if (FText->Font()) {
        // The font's height is in tenths of a millimetre, so its metrics are too.
        const TEXTMETRICW tm = FText->TextMetrics();
        FAscent = float(tm.tmAscent);
        FDescent = float(tm.tmDescent);
        FIntLeading = float(tm.tmInternalLeading);
        FExtLeading = float(tm.tmExternalLeading);
        // Leading is the space below the baseline: ascent 36, descent 9 and external leading 2
        // give a leading of 11 and a line height of 47. The internal leading is not added, as it
        // is already part of the ascent.
        FLeading = float(tm.tmDescent + tm.tmExternalLeading);
        FLineHeight = FAscent + FLeading;
        // The glyph origin of "x" comes in screen pixels on the platform this was made for, hence
        // the conversion before the formula's 254 / 72.
        if (const TGlyphData* x = GetGlyphData(u'x')) {
            const float top = x->Path()->GetPointCount() > 0 ? [&] {
                TGPRectF b;
                x->Path()->GetBounds(&b);
                return -b.Y;
            }()
                                                            : 0.0f;
            const float originPx = std::round(top * float(TMyGraphics::ScreenPixelsPerInch()) / 254.0f);
            FXHeight = FAscent - originPx * 254.0f / 72.0f;
        }
    }
    // Measured after SetFont, since the glyphs come from that font; a LastCh of 0 leaves kerning
    // out. Without a GDI font both widths are 0.
    FSpaceWidth = GlyphWidth(0, u' ');
    FHyphenWidth = GlyphWidth(0, u'-');
    FUnderlinePos = FDescent / 2;
    FUnderlineWidth = FDescent / 4;
}

const TGlyphData* TMyFormTextFont::GetGlyphData(char16_t Ch)
{
    if (!FText || !FText->Font())
        return nullptr;
    // A stored glyph is read without the lock. The acquire pairs with the release below, so a
    // thread that sees the pointer also sees the finished glyph. A null entry goes on to the
    // locked way.
    if (Ch < FLatin.size())
        if (const TGlyphData* g = FLatin[Ch].load(std::memory_order_acquire))
            return g;
    // The glyph cache keeps what it hands out until the font goes, so the glyph outlives the lock.
    const std::lock_guard lock(FGlyphLock);
    const TGlyphData* g = FText->LoadGlyph(Ch);
    if (Ch < FLatin.size())
        FLatin[Ch].store(g, std::memory_order_release);
    return g;
}

float TMyFormTextFont::KerningAmount(char16_t LastCh, char16_t Ch) const
{
    return FText && LastCh ? float(FText->KerningPairs()->GetAmount(LastCh, Ch)) : 0.0f;
}

float TMyFormTextFont::GlyphWidth(char16_t LastCh, char16_t Ch)
{
    const TGlyphData* g = GetGlyphData(Ch);
    return (g ? g->CellInc().X : 0.0f) + KerningAmount(LastCh, Ch);
}

// The kerning goes into RelPosX, not into the result: at 100 with a kerning of -2 and an advance
// of 25 the outline lands at 98, 25 is returned, and the caller's next glyph starts at 123. A
// glyph without an outline, such as a space, is not kerned here, unlike in GlyphWidth.
float TMyFormTextFont::AddGlyph(char16_t LastCh, char16_t Ch, float& RelPosX, TGPGraphicsPath* TextPath)
{
    const TGlyphData* g = GetGlyphData(Ch);
    if (!g)
        return 0;
    if (g->Path()->GetPointCount() > 0) {
        RelPosX += KerningAmount(LastCh, Ch);
        if (TextPath)
            TextPath->AddPathMoved(g->Path(), RelPosX, 0);
    }
    return g->CellInc().X;
}

bool TMyFormTextFont::HasGlyph(char16_t Ch) const
{
    if (!FText || !FText->Font())
        return false;
    const auto face = FindFontFace(FFontInfo->Name(), Bold() ? FW_BOLD : FW_NORMAL, Italic());
    // Glyph 0 stands for a missing character, so it does not count.
    return face && face->Valid && face->GlyphOf(Ch) != 0;
}

// ---------------------------------------------------------------- list

int32_t CompareFormTextFonts(const TMyFormTextFont* A, const TMyFormTextFont* B)
{
    return CompareFormTextFonts(A->FontInfo(), B->FontInfo());
}

int32_t CompareFormTextFonts(const TGPFontInfo* A, const TGPFontInfo* B)
{
    const QString& a = A->Name();
    const QString& b = B->Name();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ca = a[i].unicode(), cb = b[i].unicode();
        // Folds a to z by hand, so the order does not depend on the locale; letters beyond ASCII
        // must match exactly.
        if (ca >= u'a' && ca <= u'z')
            ca = char16_t(ca - 32);
        if (cb >= u'a' && cb <= u'z')
            cb = char16_t(cb - 32);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const float sa = A->Size(), sb = B->Size();
    // Sizes of 12 and 12.001 are the same font, as the tolerance is 0.0012; 12 and 12.002 are not.
    // Below 1 point the floor of 0.0001 applies.
    const float tolerance = std::max(std::min(std::fabs(sa), std::fabs(sb)) * 0.0001f, 0.0001f);
    if (std::fabs(sa - sb) > tolerance)
        return sa < sb ? -1 : 1;
    if (A->Bold() != B->Bold())
        return A->Bold() ? 1 : -1;
    if (A->Italic() != B->Italic())
        return A->Italic() ? 1 : -1;
    return 0;
}

TMyFormTextFonts::TMyFormTextFonts() = default;

TMyFormTextFonts::~TMyFormTextFonts() = default;

int32_t TMyFormTextFonts::Count()
{
    const std::lock_guard lock(FLock);
    return int32_t(FFonts.size());
}

// Each caller has its own key: the key's family and metrics are made as its settings are set, and a key
// shared between threads would be written by both.
TMyFormTextFont* TMyFormTextFonts::Find(const TGPFontInfo* Key)
{
    const auto before = [](const std::unique_ptr<TMyFormTextFont>& f, const TGPFontInfo* key) {
        return CompareFormTextFonts(f->FontInfo(), key) < 0;
    };
    const std::lock_guard lock(FLock);
    // The vector is kept in the order of CompareFormTextFonts, which the binary search needs;
    // lower_bound gives the match or the place to insert.
    const auto it = std::lower_bound(FFonts.begin(), FFonts.end(), Key, before);
    if (it != FFonts.end() && CompareFormTextFonts((*it)->FontInfo(), Key) == 0)
        return it->get();
    // The new font is built under the lock, so two threads asking at once get the same one. The
    // vector holds unique_ptrs, so a pointer handed out stays good when the vector grows.
    return FFonts.insert(it, std::make_unique<TMyFormTextFont>(Key))->get();
}

TMyFormTextFont* TMyFormTextFonts::GetFont(const TGPFontInfo* FontInfo)
{
    const TGPFontInfo key(FontInfo);
    return Find(&key);
}

TMyFormTextFont* TMyFormTextFonts::GetFont(const QString& FontName, float FontSize, bool Bold, bool Italic)
{
    TGPFontInfo key;
    key.SetName(FontName);
    key.SetSize(FontSize);
    key.SetBold(Bold);
    key.SetItalic(Italic);
    return Find(&key);
}

TMyFormTextFont* TMyFormTextFonts::GetSmallFont(const TMyFormTextFont* TextFont)
{
    // Tenths of a millimetre to points, 254 to the inch against 72: an x-height of 15 and a
    // leading of 10.4 make 25.4, thus 7.2 points.
    return GetFont(TextFont->Fontname(), (TextFont->XHeight() + TextFont->Leading()) / 254.0f * 72.0f, TextFont->Bold(),
                   TextFont->Italic());
}

TMyFormTextFonts* FormTextFonts()
{
    // C++ builds a local static once, even when two threads arrive first together.
    static TMyFormTextFonts fonts;
    return &fonts;
}

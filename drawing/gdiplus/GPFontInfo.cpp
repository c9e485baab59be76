/*
 * Holds a font description of name, size, style and colour, derives its metrics and builds GDI+
 * fonts from it. A new name goes through UpdateFamily, which opens the family, corrects the style
 * and ends in UpdateMetrics; a new size, bold or italic goes to UpdateMetrics alone, and a new
 * colour only calls OnColorChanged. Two lookups that ask GDI about a face keep their answers in
 * static maps shared by all objects, each under its own mutex. The derived metrics are in tenths
 * of a millimetre, except the x-height, which is in millimetres.
 */
#include "drawing/gdiplus/GPFontInfo.h"

#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/FontStuff.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/gdiplus/TextLayout.h"
#include "platform/rtl/CodePage1252.h"
#include "platform/rtl/Math.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace {
const QString DefaultFontName = QStringLiteral("Arial");
}

namespace {

// The x-height of a face as a share of its em, from the font's own metrics (OS/2 sxHeight); 0 when
// the face is not installed or has none.
float XHeightShare(const QString& Name, TFontStyles Style)
{
    // Read once for each face: the text metrics of a font with an em of 10000 units.
    static std::mutex Lock;
    // A result of 0 is stored too, and entries stay until the program ends.
    static std::map<std::pair<QString, int>, float> Shares;
    const bool Bold = Style.testFlag(fsBold), Italic = Style.testFlag(fsItalic);
    // Underline and strikeout do not change the glyphs, so the key holds only bold as 1 and italic
    // as 2; lower case lets spellings of one name share an entry.
    const std::pair<QString, int> Key{Name.toLower(), (Bold ? 1 : 0) | (Italic ? 2 : 0)};
    const std::lock_guard<std::mutex> Guard(Lock);
    if (const auto it = Shares.find(Key); it != Shares.end())
        return it->second;
    constexpr LONG Em = 10000;
    float Share = 0;
    if (HDC DC = CreateCompatibleDC(nullptr)) {
        LOGFONTW Lf{};
        // A negative height asks GDI for the em height instead of the cell height; an x-height of
        // 5190 is then a share of 0.519.
        Lf.lfHeight = -Em;
        Lf.lfWeight = Bold ? FW_BOLD : FW_NORMAL;
        Lf.lfItalic = Italic ? 1 : 0;
        Lf.lfCharSet = DEFAULT_CHARSET;
        Lf.lfOutPrecision = OUT_TT_PRECIS;
        // One place is left for the closing zero that Lf{} already put there.
        const std::u16string Face = Name.left(LF_FACESIZE - 1).toStdU16String();
        std::copy(Face.begin(), Face.end(), Lf.lfFaceName);
        if (HFONT Font = CreateFontIndirectW(&Lf)) {
            HGDIOBJ Old = SelectObject(DC, Font);
            OUTLINETEXTMETRICW Otm;
            // Only the named face itself counts: a stand-in face would give another font's height.
            if (GetOutlineTextMetricsW(DC, UINT(sizeof(Otm)), &Otm) &&
                GetTextFace(DC).compare(Name, Qt::CaseInsensitive) == 0)
                Share = float(Otm.otmsXHeight) / float(Em);
            // GDI does not delete a font that is still selected, so the old one goes back first.
            SelectObject(DC, Old);
            DeleteObject(Font);
        }
        DeleteDC(DC);
    }
    Shares.emplace(Key, Share);
    return Share;
}

// The class of a family (serif, sans serif, symbol …) as its font tells it; the same for every
// font description of that name, so it is looked up once per name until fonts are added.
TFontClass FontClassOf(const QString& Name)
{
    static std::mutex lock;
    static std::map<QString, TFontClass> known;
    static uint64_t knownGeneration = 0;
    // Read before the font is queried. The lock is not held during the query, so another thread
    // may reset the map for a newer generation meanwhile; the comparison at the end then keeps
    // this older answer out.
    const uint64_t generation = FontDatabaseGeneration();
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (knownGeneration != generation) {
            known.clear();
            knownGeneration = generation;
        }
        if (const auto it = known.find(Name); it != known.end())
            return it->second;
    }
    TFontClass fontClass = fcDontCare;
    HDC dc = GetDC(nullptr);
    if (dc) {
        {
            // The inner block ends the graphics object before its DC is released.
            TGPGraphics graphics(dc);
            TGPFont font(Name, 10, FontStyleRegular, UnitPoint);
            LOGFONTW lf;
            if (font.GetLogFontW(&graphics, &lf) == Ok) {
                if (lf.lfCharSet == SYMBOL_CHARSET)
                    fontClass = fcSymbol;
                else {
                    HFONT gdiFont = CreateFontIndirectW(&lf);
                    if (gdiFont) {
                        HGDIOBJ old = SelectObject(dc, gdiFont);
                        TEXTMETRICW tm;
                        if (GetTextMetricsW(dc, &tm)) {
                            // The upper four bits are the GDI family: 0x22 gives 2, FF_SWISS. The
                            // cast relies on TFontClass using the same numbers; values above
                            // fcDecorative stay fcDontCare.
                            const int family = tm.tmPitchAndFamily >> 4;
                            if (family <= fcDecorative)
                                fontClass = TFontClass(family);
                        }
                        SelectObject(dc, old);
                        DeleteObject(gdiFont);
                    }
                }
            }
        }
        ReleaseDC(nullptr, dc);
    }
    const std::lock_guard<std::mutex> guard(lock);
    if (knownGeneration == generation)
        known.emplace(Name, fontClass);
    return fontClass;
}

} // namespace

// Leaves family and metrics unset; the copying constructor builds on it so that the family is
// opened only once.
TGPFontInfo::TGPFontInfo(TEmpty) {}

TGPFontInfo::TGPFontInfo() : FName(DefaultFontName) { UpdateFamily(); }

TGPFontInfo::TGPFontInfo(const TGPFontInfo* Source) : TGPFontInfo(TEmpty{})
{
    if (Source)
        Assign(Source);
    else
        UpdateFamily();
}

TGPFontInfo::TGPFontInfo(const QString& FontName, float FontSize, ARGB FontColor)
    : FName(FontName), FSize(FontSize), FColor(FontColor)
{
    UpdateFamily();
}

TGPFontInfo::TGPFontInfo(float FontSize, TFontStyles FontStyle, ARGB FontColor)
    : FName(DefaultFontName), FSize(FontSize), FStyle(FontStyle), FColor(FontColor)
{
    UpdateFamily();
}

TGPFontInfo::~TGPFontInfo() = default;

void TGPFontInfo::Assign(const TGPFontInfo* FontInfo)
{
    if (!FontInfo || FontInfo == this)
        return;
    FName = FontInfo->FName;
    FSize = FontInfo->FSize;
    FStyle = FontInfo->FStyle;
    FColor = FontInfo->FColor;
    FFontClass = FontInfo->FFontClass;
    FHasRegular = FontInfo->FHasRegular;
    FHasBold = FontInfo->FHasBold;
    FHasItalic = FontInfo->FHasItalic;
    // Works the class and the face flags out again from the name, and may correct the copied
    // style. OnColorChanged is neither copied nor called.
    UpdateFamily();
}

void TGPFontInfo::SetDefault()
{
    FName = DefaultFontName;
    FSize = 10;
    FColor = 0xFF000000;
    FStyle = {};
    UpdateFamily();
}

void TGPFontInfo::ChangeName(const QString& Value)
{
    if (Value == FName)
        return;
    FName = Value;
    UpdateFamily();
}

void TGPFontInfo::ChangeSize(float Value)
{
    if (Value == FSize)
        return;
    FSize = Value;
    UpdateMetrics();
}

void TGPFontInfo::ChangeStyle(TFontStyles Value)
{
    if (Value == FStyle)
        return;
    // The new style is not compared with the faces of the family; that happens only in
    // UpdateFamily.
    FStyle = Value;
    UpdateMetrics();
}

void TGPFontInfo::ChangeColor(ARGB Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    if (OnColorChanged)
        OnColorChanged(this);
}

void TGPFontInfo::ChangeBold(bool Value)
{
    FStyle.setFlag(fsBold, Value);
    UpdateMetrics();
}

void TGPFontInfo::ChangeItalic(bool Value)
{
    FStyle.setFlag(fsItalic, Value);
    UpdateMetrics();
}

void TGPFontInfo::ChangeUnderline(bool Value) { FStyle.setFlag(fsUnderline, Value); }

void TGPFontInfo::ChangeStrikeOut(bool Value) { FStyle.setFlag(fsStrikeOut, Value); }

void TGPFontInfo::UpdateFamily()
{
    // Must come first: the flags below and UpdateMetrics, which ChangeItalic and ChangeBold call,
    // read the new family.
    FFontFamily = std::make_unique<TGPFontFamily>(FName);
    FHasRegular = FFontFamily->IsStyleAvailable(FontStyleRegular);
    FHasBold = FFontFamily->IsStyleAvailable(FontStyleBold);
    FHasItalic = FFontFamily->IsStyleAvailable(FontStyleItalic);
    FHasBldIt = FFontFamily->IsStyleAvailable(FontStyleBoldItalic);
    // A family without a regular face is shown in a face it has.
    if (!FHasRegular && FStyle == TFontStyles()) {
        // With no face reported at all, bold is switched on here and taken off again below.
        if (FHasItalic)
            ChangeItalic(true);
        else
            ChangeBold(true);
    }
    // If there is a bold italic face, the style stays as it is. Otherwise each flag without a face
    // of its own is dropped; bold and italic together stay when both single faces exist.
    if (!FHasBldIt) {
        if (!FHasBold && FStyle.testFlag(fsBold))
            FStyle.setFlag(fsBold, false);
        if (!FHasItalic && FStyle.testFlag(fsItalic))
            FStyle.setFlag(fsItalic, false);
    }

    FFontClass = FontClassOf(FName);
    UpdateMetrics();
}

void TGPFontInfo::UpdateMetrics()
{
    const float S = SizeMM();
    const FontStyle Style = GPStyle();
    // An unknown name is drawn in the generic sans-serif family, so its metrics stand in.
    const TGPFontFamily* Family =
        FFontFamily && FFontFamily->IsAvailable() ? FFontFamily.get() : TGPFontFamily::GenericSansSerif();
    const float E = Family->GetEmHeight(Style);
    const float A = Family->GetCellAscent(Style);
    const float D = Family->GetCellDescent(Style);
    const float L = Family->GetLineSpacing(Style);
    FEmHeight = S;
    // Family values are in design units, with E units to the em. Example: S 40, E 2000, A 1800, D
    // 500 and L 2400 give ascent 36, descent 10, spacing 48, internal leading 6 and external
    // leading 2.
    if (E > 0) {
        FAscent = S * A / E;
        FDescent = S * D / E;
        FLineSpacing = S * L / E;
    } else {
        // Without an em height the whole size counts as ascent, which makes both leadings 0.
        FAscent = S;
        FDescent = 0;
        FLineSpacing = S;
    }
    FIntLeading = FAscent + FDescent - FEmHeight;
    FExtLeading = FLineSpacing - (FAscent + FDescent);

    // The font's own x-height (OS/2 sxHeight) as a share of the em; a font without one is measured
    // from the outline of "x".
    const float Anteil = XHeightShare(FName, FStyle);
    FxHeight = 0;
    if (Anteil > 0) {
        // Cut to whole tenths and then turned into millimetres: 10 points are S 35.28, a share of
        // 0.519 gives 18.31, so 18 and 1.8.
        FxHeight = float(Trunc(S * Anteil)) / 10.0f;
        return;
    }
    // The outline is built at em size S, so its height is in the same tenths; if either call
    // fails, the x-height stays 0.
    TGPGraphicsPath Path;
    TGPStringFormat Format(TGPStringFormat::GenericDefault());
    TGPRectF Bounds{};
    if (Path.AddString(QStringLiteral("x"), -1, Family, Style, S, TGPPointF{0, 0}, &Format) == Ok &&
        Path.GetBounds(&Bounds) == Ok)
        FxHeight = float(Trunc(Bounds.Height)) / 10.0f;
}


std::unique_ptr<TGPFontFamily> TGPFontInfo::CreateFamily() const { return std::make_unique<TGPFontFamily>(FName); }

LOGFONTA TGPFontInfo::GetLogFont() const
{
    LOGFONTA Lf;
    // Negative for the em height, in tenths of a millimetre: 10 points give -35.
    Lf.lfHeight = -LONG(Round(SizeMM()));
    Lf.lfWidth = 0;
    Lf.lfEscapement = 0;
    Lf.lfOrientation = 0;
    Lf.lfWeight = IsBold() ? FW_BOLD : FW_NORMAL;
    Lf.lfItalic = IsItalic() ? 1 : 0;
    // Left off even when the style has it, as is strikeout.
    Lf.lfUnderline = 0;
    Lf.lfStrikeOut = 0;
    Lf.lfCharSet = DEFAULT_CHARSET;
    Lf.lfOutPrecision = OUT_TT_PRECIS;
    Lf.lfClipPrecision = 0;
    Lf.lfQuality = 0;
    Lf.lfPitchAndFamily = VARIABLE_PITCH;
    const QByteArray Ansi = StringToAnsi(FName).left(LF_FACESIZE - 1);
    std::memset(Lf.lfFaceName, 0, sizeof(Lf.lfFaceName));
    std::memcpy(Lf.lfFaceName, Ansi.constData(), size_t(Ansi.size()));
    return Lf;
}

FontStyle TGPFontInfo::GPStyle() const { return FontStyleToGP(FStyle); }

float TGPFontInfo::SizeMM() const { return PointsToTenthMM(FSize); }

float TGPFontInfo::RealHeight(const TGPRectF& PathRect) const
{
    if (FLineSpacing <= 0)
        return PathRect.Height;
    // Every started line counts in full, less the gap after the last one. With spacing 48 and
    // external leading 2, a height of 60 gives 2 x 48 - 2 = 94, and so does exactly 48.
    const double N = double(Trunc(PathRect.Height / FLineSpacing));
    return float((N + 1) * FLineSpacing - FExtLeading);
}

float TGPFontInfo::RealHeight(const TGPGraphicsPath* Path) const
{
    // Without a path the height is 0, which gives the height of one line if the spacing is
    // positive.
    TGPRectF Bounds{};
    if (Path)
        Path->GetBounds(&Bounds);
    return RealHeight(Bounds);
}

std::unique_ptr<TGPFont> TGPFontInfo::CreateFont(TMyGraphics* Graphics) const
{
    return Graphics->CreateFont(FName, FSize, FStyle);
}

std::unique_ptr<TGPFont> TGPFontInfo::CreateFont(TMyGraphics* Graphics, const QString& FontName) const
{
    return Graphics->CreateFont(FontName, FSize, FStyle);
}

TGPSizeF TGPFontInfo::TextSize(TMyGraphics* Graphics, const QString& Text) const
{
    auto Font = CreateFont(Graphics);
    return Graphics->TextSize(Text, Font.get());
}

void TGPFontInfo::DrawMultiColorText(TMyGraphics* Graphics, const TGPRectF& OutRect, const QStringList& Texte,
                                     const TGPColors& Colors, StringAlignment HorzJustify, StringAlignment VertJustify,
                                     bool Square, TGPGraphicsPath* Path) const
{
    auto Font = CreateFont(Graphics);
    Graphics->DrawMultiColorText(Font.get(), FColor, OutRect, Texte, Colors, HorzJustify, VertJustify, Square, Path);
}

// ---------------------------------------------------------------- helpers

float PointsToTenthMM(float X) { return X * 254.0f / 72.0f; }

// At 96 pixels per inch, 12 points give 16 pixels.
float PointsToScreenPixels(float X) { return X * float(TMyGraphics::ScreenPixelsPerInch()) / 72.0f; }

QString GPFontStyleName(int32_t Style)
{
    switch (Style) {
    case 4: return QStringLiteral("Unterstrichen");
    case 8: return QStringLiteral("Durchgestrichen");
    // Combinations with underline or strikeout, such as 5, take the caption of style 0.
    default: return FontStyleCaption(Style >= 0 && Style <= 3 ? Style : 0);
    }
}

int32_t AvailableFontStyle(const TGPFontFamily* Family, int32_t Style)
{
    if (!Family)
        return FontStyleRegular;
    auto Has = [Family](int32_t S) { return Family->IsStyleAvailable(S); };
    if (Has(Style))
        return Style;
    // The last face in each chain is returned unasked, as the only one left. A missing style that
    // includes underline or strikeout, such as 5, falls to regular.
    switch (Style) {
    case FontStyleRegular:
        return Has(FontStyleBold) ? FontStyleBold : Has(FontStyleItalic) ? FontStyleItalic : FontStyleBoldItalic;
    case FontStyleBold:
        return Has(FontStyleRegular)   ? FontStyleRegular
            : Has(FontStyleBoldItalic) ? FontStyleBoldItalic
                                       : FontStyleItalic;
    case FontStyleItalic:
        return Has(FontStyleRegular)   ? FontStyleRegular
            : Has(FontStyleBoldItalic) ? FontStyleBoldItalic
                                       : FontStyleBold;
    case FontStyleBoldItalic:
        return Has(FontStyleBold) ? FontStyleBold : Has(FontStyleItalic) ? FontStyleItalic : FontStyleRegular;
    default: return FontStyleRegular;
    }
}

float AscentToEmSize(const TGPFontFamily* Family, float Height, int32_t Style)
{
    if (!Family || !Family->IsAvailable())
        return Height;
    const float A = Family->GetCellAscent(Style);
    const float D = Family->GetCellDescent(Style);
    if (A == 0)
        return Height;
    // A 1800 and D 450 give 0.75, so a Height of 30 becomes 40. Equal ascent and descent give 0,
    // which cannot be divided by, so Height is returned unchanged.
    const float R = (A - D) / A;
    if (R == 0)
        return Height;
    return Height / R;
}

float FontAscentHeight(const TGPGraphics* Graphics, const TGPFont* Font, const TGPFontFamily* Family)
{
    if (!Font)
        return 0;
    const float H = Font->GetHeight(Graphics);
    if (!Family || !Family->IsAvailable())
        return H;
    const int32_t Style = Font->GetStyle();
    const float L = Family->GetLineSpacing(Style);
    if (L == 0)
        return H;
    // The font height is the line spacing, so the share A / L of it is the ascent: 48 with 1800
    // and 2400 gives 36.
    return H * Family->GetCellAscent(Style) / L;
}

/*
 * Lists the installed scalable font families, sorts them into kinds, finds symbol fonts and
 * converts point sizes into heights for metric mapping modes. EnumerateFamilies feeds two lists
 * that are built on first use and kept in globals until DoneFontStuff; callers get pointers into
 * them and must not free them. Kinds and style bits travel as numbers inside the object pointers
 * of string lists. IsSymbolFamily works apart from these lists, with its own cache under a mutex.
 */
#include "foundation/settings/FontStuff.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdiplus/FontFamilies.h"
#include "platform/rtl/Math.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <memory>
#include <mutex>
#include <utility>

namespace {
// Windows keeps face names in a buffer of 32 characters.
constexpr int MaxFaceName = 32;

std::unique_ptr<TStringList> GTrueTypeFonts;
std::unique_ptr<TStringList> GFontKinds;

// The number itself is stored in the pointer, so an entry's object must never be dereferenced or
// freed. FontKindOf turns it back.
TObject* KindObject(int32_t Kind) { return reinterpret_cast<TObject*>(static_cast<intptr_t>(Kind)); }

// The kind as the text metrics of the family's regular face report it.
int32_t KindOfFamily(HDC Dc, const QString& Family)
{
    // Families that Qt already reports as symbol fonts are settled here without making a font.
    if (QFontDatabase::writingSystems(Family).contains(QFontDatabase::Symbol))
        return fkSymbol;
    LOGFONTW lf;
    SetFaceName(lf, Family);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfWeight = FW_NORMAL;
    HFONT font = CreateFontIndirectW(&lf);
    if (!font)
        return fkUnknown;
    HGDIOBJ old = SelectObject(Dc, font);
    TEXTMETRICW tm;
    const bool ok = GetTextMetricsW(Dc, &tm);
    // The font must be out of the device context before it is deleted.
    SelectObject(Dc, old);
    DeleteObject(font);
    if (!ok)
        return fkUnknown;
    // The family sits in the upper four bits: 0x22 >> 4 gives 2, fkSwiss. A symbol character set
    // takes precedence over those bits.
    return tm.tmCharSet == SYMBOL_CHARSET ? fkSymbol : (tm.tmPitchAndFamily >> 4);
}

// The installed outline families as the enumeration reports them: no vertical variants, each
// family once, sorted without regard to case.
struct TFamily {
    QString Name;
    int32_t Kind;
};

std::vector<TFamily> EnumerateFamilies(bool WithKind)
{
    QStringList names;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isSmoothlyScalable(family) || family.startsWith(QLatin1Char('@')))
            continue;
        // Without the foundry, and after the cut, two families can end up with the same name; the
        // loop below drops the repeats.
        names << FamilyWithoutFoundry(family).left(MaxFaceName);
    }
    // Sorting puts equal names side by side, so comparing with the last entry taken is enough to
    // find duplicates.
    names.sort(Qt::CaseInsensitive);
    std::vector<TFamily> out;
    HDC dc = WithKind ? CreateCompatibleDC(nullptr) : nullptr;
    for (const QString& name : names) {
        if (!out.empty() && out.back().Name.compare(name, Qt::CaseInsensitive) == 0)
            continue;
        // Without a device context, whether unwanted or not to be had, the kind stays fkUnknown.
        out.push_back({name, dc ? KindOfFamily(dc, name) : fkUnknown});
    }
    if (dc)
        DeleteDC(dc);
    return out;
}

TStringList* MakeList(bool WithKind)
{
    auto* list = new TStringList();
    for (const TFamily& f : EnumerateFamilies(WithKind))
        list->AddObject(f.Name, WithKind ? KindObject(f.Kind) : nullptr);
    // Sorted as filled; marking it sorted keeps later look-ups binary.
    list->SetSorted(true);
    return list;
}
} // namespace

TStringList* TrueTypeFontList()
{
    if (!GTrueTypeFonts)
        GTrueTypeFonts.reset(MakeList(false));
    return GTrueTypeFonts.get();
}

TStringList* FontKindList()
{
    if (!GFontKinds)
        GFontKinds.reset(MakeList(true));
    return GFontKinds.get();
}

int32_t FontKindOf(const TStrings* Strings, int32_t Index)
{
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(Strings->Objects(Index)));
}

int32_t FontFamilyKind(const QString& Name)
{
    TStringList* list = FontKindList();
    const int idx = list->IndexOf(Name);
    // A family that is not installed and one whose metrics could not be read both give fkUnknown.
    return idx >= 0 ? FontKindOf(list, idx) : fkUnknown;
}

void FillFontFamiliesByKind(TStrings* Strings, TFontKinds Kinds, const QString& Current)
{
    // Strings must not be the cached list itself, which this would empty before it is read.
    Strings->Clear();
    TStringList* list = FontKindList();
    for (int i = 0; i < list->Count(); ++i) {
        const int32_t kind = FontKindOf(list, i);
        // The range is tested first because bitset::test throws for a position beyond its 8 bits.
        // The entry equal to Current is added whatever its kind, so a picker can still show the
        // font in use.
        if ((kind >= 0 && kind < static_cast<int32_t>(Kinds.size()) && Kinds.test(static_cast<size_t>(kind))) ||
            list->Get(i) == Current)
            Strings->AddObject(list->Get(i), KindObject(kind));
    }
}

bool IsSymbolFamily(const QString& Family)
{
    static std::mutex guard;
    static QHash<QString, bool> known;
    // Held until the answer is stored, so threads asking at the same time wait and a family is
    // examined only once.
    const std::lock_guard<std::mutex> lock(guard);
    if (const auto it = known.constFind(Family); it != known.constEnd())
        return *it;
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(Family);
    bool symbol = systems.size() == 1 && systems.front() == QFontDatabase::Symbol;
    if (!symbol) {
        // Fonts of a symbol encoding report Latin too: their letters are looked at.
        const QRawFont raw = QRawFont::fromFont(QFont(Family));
        QString letters;
        for (char16_t c = u'A'; c <= u'Z'; ++c) {
            letters += QChar(c);
            letters += QChar(char16_t(c + 32));
        }
        QString others;
        for (const auto& [first, last] : {std::pair{0x2190, 0x22FF}, {0x0391, 0x03C9}, {0x2700, 0x27BF}})
            for (int32_t u = first; u <= last; ++u)
                others += QChar(char16_t(u));
        // The distinct glyphs of the 52 Latin letters; glyph index 0 means that the font has none
        // for the character.
        QSet<quint32> glyphs;
        qsizetype missing = 0;
        for (const quint32 g : raw.glyphIndexesForString(letters)) {
            if (g)
                glyphs.insert(g);
            else
                ++missing;
        }
        qsizetype shared = 0;
        for (const quint32 g : raw.glyphIndexesForString(others))
            if (g && glyphs.remove(g))
                ++shared;
        // More than half means at least 27 of the 52 letters, so a text font that draws a few
        // Greek capitals with its Latin glyphs is not taken for a symbol font. A font that cannot
        // be loaded counts as no symbol font.
        symbol = raw.isValid() && (missing > letters.size() / 2 || shared > letters.size() / 2);
    }
    known.insert(Family, symbol);
    return symbol;
}

QString FontStyleCaption(int32_t Bits)
{
    switch (Bits & 3) {
    case 1: return QStringLiteral("Fett");
    case 2: return QStringLiteral("Kursiv");
    case 3: return QStringLiteral("Fett Kursiv");
    default: return QStringLiteral("Standard");
    }
}

std::vector<std::pair<QString, int32_t>> FontStyleChoices(const QString& FaceName)
{
    const QString family = FaceName.left(MaxFaceName - 1);
    bool found[4] = {};
    for (const QString& style : QFontDatabase::styles(family)) {
        int32_t bits = 0;
        // Weights above normal, Medium included, count as bold and lighter ones as standard:
        // Light, Regular and Bold fill slots 0, 0 and 1 and give just "Standard" and "Fett".
        if (QFontDatabase::weight(family, style) > QFont::Normal)
            bits |= 1;
        if (QFontDatabase::italic(family, style))
            bits |= 2;
        found[bits] = true;
    }
    std::vector<std::pair<QString, int32_t>> choices;
    for (int32_t bits = 0; bits < 4; ++bits)
        if (found[bits])
            choices.emplace_back(FontStyleCaption(bits), bits);
    return choices;
}

void FillFontStyleNames(const QString& FaceName, TStrings* Strings)
{
    Strings->Clear();
    for (const auto& [name, bits] : FontStyleChoices(FaceName))
        Strings->AddObject(name, KindObject(bits));
}

int32_t FontHeightForMapping(double SizePt, int32_t MapMode, int32_t Height)
{
    // An inch has 72 points and 254 tenths of a millimetre: 12 points give 42.33, so -42 in
    // MM_LOMETRIC and -423 in MM_HIMETRIC. The minus sign asks for character height instead of
    // cell height.
    switch (MapMode) {
    case MM_LOMETRIC: return -Round(std::fabs(SizePt * 254.0 / 72.0));
    case MM_HIMETRIC: return -Round(std::fabs(SizePt * 2540.0 / 72.0));
    default: return Height;
    }
}

void SetFontHeightForMapping(LOGFONTW& Font, double SizePt, int32_t MapMode)
{
    Font.lfHeight = FontHeightForMapping(SizePt, MapMode, Font.lfHeight);
}

HFONT SetCanvasFontForMapping(HDC Canvas, const LOGFONTW& Font, double SizePt, int32_t MapMode)
{
    LOGFONTW lf = Font;
    SetFontHeightForMapping(lf, SizePt, MapMode);
    HFONT font = CreateFontIndirectW(&lf);
    // The font displaced here is not handed back, so a caller that wants to restore it must fetch
    // it beforehand. If no font could be made, the canvas keeps its own and the result is null.
    if (Canvas && font)
        SelectObject(Canvas, font);
    return font;
}

HFONT SetCanvasFontHiMetric(HDC Canvas, const LOGFONTW& Font, double SizePt)
{
    return SetCanvasFontForMapping(Canvas, Font, SizePt, MM_HIMETRIC);
}

// Pointers obtained earlier from TrueTypeFontList or FontKindList are invalid after this call. The
// answers kept by IsSymbolFamily stay.
void DoneFontStuff()
{
    GTrueTypeFonts.reset();
    GFontKinds.reset();
}

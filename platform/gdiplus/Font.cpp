/*
 * Turns the font names and sizes that drawing code asks for into installed Qt families, faces and
 * metrics. A TGPFontFamily resolves its name once, through a shared cache and a table of
 * substitutes, and keeps both the requested and the installed name. A TGPFont holds a copy of a
 * family with size, style and unit, and scales the face's design-unit metrics to pixels or page
 * units. Collections list family names, and the private one also registers new fonts with Qt. An
 * empty installed name marks a family as unavailable, and the methods that need a face test for
 * it.
 */
#include "platform/gdiplus/Font.h"

#include "platform/gdiplus/FontFamilies.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/TextLayout.h"

#include <QFontDatabase>
#include <QHash>

#include <cmath>
#include <mutex>

namespace {

// Families the drawings name that this system offers through metric twins.
const char* const Aliases[][2] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

// An installed family of the wanted name wins over its alias, so "Arial" gives "Liberation Sans"
// only where no Arial is installed. The result is empty when the alias target is missing as well;
// aliases are not followed further.
QString ResolveFamilyUncached(const QString& Wanted)
{
    const QStringList Families = QFontDatabase::families();
    auto Find = [&](const QString& N) -> QString {
        for (const QString& F : Families)
            if (F.compare(N, Qt::CaseInsensitive) == 0)
                return F;
        // Families that fontconfig lists with their foundry, "Name [Foundry]".
        for (const QString& F : Families)
            if (F.startsWith(N + QStringLiteral(" ["), Qt::CaseInsensitive))
                return F;
        return {};
    };
    QString Found = Find(Wanted);
    if (!Found.isEmpty())
        return Found;
    for (const auto& A : Aliases)
        if (Wanted.compare(QLatin1String(A[0]), Qt::CaseInsensitive) == 0)
            return Find(QLatin1String(A[1]));
    return {};
}

// Drawing code makes families by name for nearly every text; found names are remembered
// (fonts are only ever added while the program runs, so a hit stays valid).
QString ResolveFamily(const QString& Name)
{
    const QString Wanted = Name.trimmed();
    if (Wanted.isEmpty())
        return {};
    static std::mutex Lock;
    static QHash<QString, QString> Found;
    // Matching ignores letter case, so " Arial " and "ARIAL" share the key "arial".
    const QString Key = Wanted.toLower();
    {
        std::lock_guard<std::mutex> Guard(Lock);
        auto It = Found.constFind(Key);
        if (It != Found.constEnd())
            return It.value();
    }
    // The lookup runs outside the lock, so two threads may both resolve a new name. Misses are not
    // stored, so a name that fails now can still be found once its font is added.
    const QString Family = ResolveFamilyUncached(Wanted);
    if (!Family.isEmpty()) {
        std::lock_guard<std::mutex> Guard(Lock);
        Found.insert(Key, Family);
    }
    return Family;
}

} // namespace

// ---------------------------------------------------------------- TGPFontFamily

QString FamilyWithoutFoundry(const QString& Family)
{
    // Cuts "Name [Foundry]" to "Name". A bracket at the very start is kept, as cutting there would
    // leave an empty name.
    const qsizetype open = Family.lastIndexOf(QStringLiteral(" ["));
    return open > 0 && Family.endsWith(u']') ? Family.left(open) : Family;
}

// Gives an empty string when not even the generic sans-serif family is available.
QString DrawnFamilyName(const QString& Name)
{
    TGPFontFamily family(Name);
    if (!family.IsAvailable())
        family = *TGPFontFamily::GenericSansSerif();
    return FamilyWithoutFoundry(family.QtFamily());
}

// Glyph index 0 is the font's missing-glyph box, so it counts as absent. A family that cannot be
// resolved gives NoFamily rather than NoGlyph.
TGlyphPresence FamilyGlyphPresence(const QString& Family, QChar Ch)
{
    const TGPFontFamily family(Family);
    const TFontFace* face = family.IsAvailable() ? family.Face(FontStyleRegular) : nullptr;
    if (!face || !face->Raw().isValid())
        return TGlyphPresence::NoFamily;
    const QList<quint32> glyphs = face->Raw().glyphIndexesForString(QString(Ch));
    return glyphs.size() == 1 && glyphs[0] != 0 ? TGlyphPresence::Present : TGlyphPresence::NoGlyph;
}

TGPFontFamily::TGPFontFamily() = default;
TGPFontFamily::~TGPFontFamily() = default;

TGPFontFamily::TGPFontFamily(const QString& Name, const TGPFontCollection* Collection) : FName(Name)
{
    // The collection must list the requested name itself; aliases are not tried for this test.
    // Collection is used only during construction and is not kept.
    if (Collection && !Collection->FamilyNames().contains(Name, Qt::CaseInsensitive)) {
        SetStatus(FontFamilyNotFound);
        return;
    }
    FQtFamily = ResolveFamily(Name);
    // A family counts as available only if it has a regular face, because Face falls back to that
    // one for missing styles.
    if (FQtFamily.isEmpty() || !FindFontFace(FQtFamily, FontStyleRegular)) {
        FQtFamily.clear();
        SetStatus(FontFamilyNotFound);
    }
}

// The copy starts from a new TGPBase, so a status set on Other does not come along. Assignment
// likewise copies just the two names.
TGPFontFamily::TGPFontFamily(const TGPFontFamily& Other) : TGPBase(), FName(Other.FName), FQtFamily(Other.FQtFamily) {}

TGPFontFamily& TGPFontFamily::operator=(const TGPFontFamily& Other)
{
    FName = Other.FName;
    FQtFamily = Other.FQtFamily;
    return *this;
}

// Resolved once, on the first call, and shared from then on. It can be unavailable, so callers
// check before relying on it.
const TGPFontFamily* TGPFontFamily::GenericSansSerif()
{
    static const TGPFontFamily Family(QStringLiteral("Microsoft Sans Serif"));
    return &Family;
}

const TGPFontFamily* TGPFontFamily::GenericSerif()
{
    static const TGPFontFamily Family(QStringLiteral("Times New Roman"));
    return &Family;
}

const TGPFontFamily* TGPFontFamily::GenericMonospace()
{
    static const TGPFontFamily Family(QStringLiteral("Courier New"));
    return &Family;
}

TGPFontFamily* TGPFontFamily::Clone() const { return new TGPFontFamily(*this); }

Status TGPFontFamily::GetFamilyName(QString& Name, uint16_t) const
{
    if (!IsAvailable())
        return SetStatus(InvalidParameter);
    // The name the family was asked for, so a drawing keeps naming "Arial" while a twin draws it.
    Name = FName.trimmed().left(LF_FACESIZE - 1);
    return Ok;
}

QString TGPFontFamily::GetFamilyName() const
{
    QString Name;
    return GetFamilyName(Name) == Ok ? Name : QString();
}

// Unlike Face, this does not fall back to the regular face, so a style can be unavailable here and
// still have metrics.
bool TGPFontFamily::IsStyleAvailable(int32_t Style) const
{
    if (!IsAvailable()) {
        SetStatus(InvalidParameter);
        return false;
    }
    return FontFaceExists(FQtFamily, Style);
}

const TFontFace* TGPFontFamily::Face(int32_t Style) const
{
    if (!IsAvailable())
        return nullptr;
    const TFontFace* F = FindFontFace(FQtFamily, Style);
    return F ? F : FindFontFace(FQtFamily, FontStyleRegular);
}

// Metrics are in the face's design units and mean something only relative to this em height; 0
// signals failure, so check it before dividing.
uint16_t TGPFontFamily::GetEmHeight(int32_t Style) const
{
    const TFontFace* F = Face(Style);
    if (!F) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return F->EmHeight;
}

uint16_t TGPFontFamily::GetCellAscent(int32_t Style) const
{
    const TFontFace* F = Face(Style);
    if (!F) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return F->CellAscent;
}

uint16_t TGPFontFamily::GetCellDescent(int32_t Style) const
{
    const TFontFace* F = Face(Style);
    if (!F) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return F->CellDescent;
}

uint16_t TGPFontFamily::GetLineSpacing(int32_t Style) const
{
    const TFontFace* F = Face(Style);
    if (!F) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return F->LineSpacing;
}

// ---------------------------------------------------------------- TGPFont

TGPFont::TGPFont() { SetStatus(InvalidParameter); }
TGPFont::~TGPFont() = default;

// Writing the test as !(EmSize > 0) also refuses NaN, which EmSize <= 0 would let through. A
// refused font keeps an empty family and size 0, so IsAvailable is false.
TGPFont::TGPFont(const TGPFontFamily* Family, float EmSize, int32_t Style, Unit SizeUnit)
    : FEmSize(EmSize), FStyle(Style), FUnit(SizeUnit)
{
    if (!Family || !Family->IsAvailable() || !(EmSize > 0) || SizeUnit == UnitDisplay || SizeUnit < UnitWorld ||
        SizeUnit > UnitMillimeter) {
        FEmSize = 0;
        SetStatus(InvalidParameter);
        return;
    }
    FFamily = *Family;
}

TGPFont::TGPFont(const QString& FamilyName, float EmSize, int32_t Style, Unit SizeUnit,
                 const TGPFontCollection* Collection)
    : FEmSize(EmSize), FStyle(Style), FUnit(SizeUnit)
{
    // The local family takes the not-found status, so a name that falls back leaves no error on
    // the font. The fallback is not limited to Collection.
    TGPFontFamily Family(FamilyName, Collection);
    if (!Family.IsAvailable())
        Family = *TGPFontFamily::GenericSansSerif();
    if (!Family.IsAvailable() || !(EmSize > 0) || SizeUnit == UnitDisplay || SizeUnit < UnitWorld ||
        SizeUnit > UnitMillimeter) {
        FEmSize = 0;
        SetStatus(InvalidParameter);
        return;
    }
    FFamily = Family;
}

TGPFont* TGPFont::Clone() const { return new TGPFont(*this); }

Status TGPFont::GetFamily(TGPFontFamily* Family) const
{
    if (!Family)
        return SetStatus(InvalidParameter);
    if (!IsAvailable())
        return SetStatus(InvalidParameter);
    *Family = FFamily;
    return Ok;
}

// Scales line spacing by the em size: 12 points at 96 dpi are 16 pixels, and a face with spacing
// 2300 on an em of 2000 gives 18.4.
float TGPFont::GetHeight(float Dpi) const
{
    const TFontFace* F = Face();
    if (!F || !IsAvailable() || F->EmHeight == 0) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return float(EmSizeInPage(UnitPixel, 1.0f, Dpi) * F->LineSpacing / F->EmHeight);
}

// World-unit sizes pass through untouched; others are converted by way of inches unless both sides
// are pixels. A page scale that is not positive counts as 1. Display and world page units are
// treated as pixels.
double TGPFont::EmSizeInPage(Unit PageUnit, float PageScale, double Dpi) const
{
    const double Scale = PageScale > 0 ? PageScale : 1.0;
    if (FUnit == UnitWorld)
        return FEmSize;
    const bool PagePixels = PageUnit == UnitPixel || PageUnit == UnitDisplay || PageUnit == UnitWorld;
    if (FUnit == UnitPixel) {
        if (PagePixels)
            return FEmSize / Scale;
        // 96 pixels at 96 dpi are one inch, which is 25.4 on a millimetre page with scale 1.
        return Dpi > 0 ? FEmSize / Dpi / InchesPerUnit(PageUnit) / Scale : 0.0;
    }
    // 12 points are 1/6 inch: 16 pixels at 96 dpi, or 8 page units if the page scale is 2.
    const double Inches = FEmSize * InchesPerUnit(FUnit);
    if (PagePixels)
        return Inches * Dpi / Scale;
    return Inches / InchesPerUnit(PageUnit) / Scale;
}

float TGPFont::GetHeight(const TGPGraphics* Graphics) const
{
    const TFontFace* F = Face();
    if (!Graphics || !F || !IsAvailable() || F->EmHeight == 0) {
        SetStatus(InvalidParameter);
        return 0;
    }
    const double Em = EmSizeInPage(Graphics->GetPageUnit(), Graphics->GetPageScale(), Graphics->GetDpiY());
    return float(Em * F->LineSpacing / F->EmHeight);
}

Status TGPFont::GetLogFontW(const TGPGraphics* Graphics, LOGFONTW* LogFont) const
{
    const TFontFace* F = Face();
    if (!Graphics || !LogFont || !F || !IsAvailable())
        return SetStatus(InvalidParameter);
    *LogFont = LOGFONTW();
    // GDI reads a negative height as em size and a positive one as cell height. Page unit and
    // scale of Graphics are left out; only its vertical resolution counts, so 12 points at 96 dpi
    // give -16.
    LogFont->lfHeight = -LONG(std::lround(EmSizeInPage(UnitPixel, 1.0f, Graphics->GetDpiY())));
    LogFont->lfWeight = (FStyle & FontStyleBold) ? FW_BOLD : FW_NORMAL;
    LogFont->lfItalic = (FStyle & FontStyleItalic) ? 1 : 0;
    LogFont->lfUnderline = (FStyle & FontStyleUnderline) ? 1 : 0;
    LogFont->lfStrikeOut = (FStyle & FontStyleStrikeout) ? 1 : 0;
    LogFont->lfCharSet = F->Symbol ? SYMBOL_CHARSET : DEFAULT_CHARSET;
    LogFont->lfOutPrecision = OUT_DEFAULT_PRECIS;
    LogFont->lfQuality = DEFAULT_QUALITY;
    // Passes on the requested name, not that of the substitute drawn in its place.
    SetFaceName(*LogFont, FFamily.GetFamilyName());
    return Ok;
}

// ---------------------------------------------------------------- collections

TGPFontCollection::~TGPFontCollection() = default;

int32_t TGPFontCollection::GetFamilyCount() const { return int32_t(FamilyNames().size()); }

// Null Families is accepted only when NumSought is 0. With three names and NumSought 2, two
// entries are filled and NumFound is 2; the call still returns Ok.
Status TGPFontCollection::GetFamilies(int32_t NumSought, TGPFontFamily* Families, int32_t& NumFound) const
{
    NumFound = 0;
    if (NumSought < 0 || (NumSought > 0 && !Families))
        return SetStatus(InvalidParameter);
    const QStringList Names = FamilyNames();
    for (const QString& N : Names) {
        if (NumFound >= NumSought)
            break;
        Families[NumFound++] = TGPFontFamily(N);
    }
    return Ok;
}

// Bitmap-only families are left out, as they cannot be scaled to any size.
QStringList TGPInstalledFontCollection::FamilyNames() const
{
    QStringList Names;
    for (const QString& F : QFontDatabase::families())
        if (QFontDatabase::isScalable(F))
            Names.append(F);
    return Names;
}

// One file can bring several families, and several files can share one, such as regular and bold,
// so names are added without repeats. Nothing here unregisters a font, which the name cache in
// ResolveFamily relies on.
Status TGPPrivateFontCollection::AddFontFile(const QString& FileName)
{
    const int Id = QFontDatabase::addApplicationFont(FileName);
    if (Id < 0)
        return SetStatus(FileNotFound);
    FontDatabaseChanged();
    for (const QString& F : QFontDatabase::applicationFontFamilies(Id))
        if (!FFamilies.contains(F))
            FFamilies.append(F);
    return Ok;
}

Status TGPPrivateFontCollection::AddMemoryFont(const void* Memory, int32_t Length)
{
    if (!Memory || Length <= 0)
        return SetStatus(InvalidParameter);
    // QByteArray copies the bytes, so the caller may free Memory after the call.
    const int Id = QFontDatabase::addApplicationFontFromData(QByteArray(static_cast<const char*>(Memory), Length));
    if (Id < 0)
        return SetStatus(GenericError);
    FontDatabaseChanged();
    for (const QString& F : QFontDatabase::applicationFontFamilies(Id))
        if (!FFamilies.contains(F))
            FFamilies.append(F);
    return Ok;
}

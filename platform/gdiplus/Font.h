// Font families, fonts and font collections of the GDI+ object model. Metrics come from the
// font files' own tables (head, hhea, OS/2), outlines and advances from QRawFont.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/GdiPlusTypes.h"

#include <QString>
#include <QStringList>
#include <memory>

class TGPGraphics;
class TGPFontCollection;
struct TFontFace;

class TGPFontFamily : public TGPBase {
public:
    // An empty family without native family; queries on it fail with InvalidParameter.
    TGPFontFamily();
    // The installed family of that name (letter case ignored; the metric twins stand in for
    // "Arial", "Times New Roman" and "Courier New"). Status FontFamilyNotFound when there is none.
    explicit TGPFontFamily(const QString& Name, const TGPFontCollection* Collection = nullptr);
    TGPFontFamily(const TGPFontFamily& Other);
    TGPFontFamily& operator=(const TGPFontFamily& Other);
    ~TGPFontFamily() override;

    // The generic families; owned by the layer, never freed by callers.
    static const TGPFontFamily* GenericSansSerif();
    static const TGPFontFamily* GenericSerif();
    static const TGPFontFamily* GenericMonospace();

    [[nodiscard]] TGPFontFamily* Clone() const;
    Status GetFamilyName(QString& Name, uint16_t Language = 0) const;
    QString GetFamilyName() const;
    bool IsAvailable() const { return !FQtFamily.isEmpty(); }
    // Whether the family has a face of that style (bold and italic bits; underline and strikeout are drawn).
    bool IsStyleAvailable(int32_t Style) const;
    // Design-unit metrics of the face of Style (the regular face's where that style is missing).
    uint16_t GetEmHeight(int32_t Style) const;
    uint16_t GetCellAscent(int32_t Style) const;
    uint16_t GetCellDescent(int32_t Style) const;
    uint16_t GetLineSpacing(int32_t Style) const;

    // ---- Qt side
    // The installed family name the fonts are taken from (empty when unavailable).
    const QString& QtFamily() const { return FQtFamily; }
    // The face for Style; nullptr for an empty family.
    const TFontFace* Face(int32_t Style) const;

private:
    QString FName;     // the name as asked for
    QString FQtFamily; // the installed family
};

class TGPFont : public TGPBase {
public:
    TGPFont();
    // EmSize in Unit (UnitDisplay is refused); Style a combination of the FontStyle bits.
    TGPFont(const TGPFontFamily* Family, float EmSize, int32_t Style = FontStyleRegular, Unit SizeUnit = UnitPoint);
    // A family name that is not installed falls back to the generic sans-serif family.
    TGPFont(const QString& FamilyName, float EmSize, int32_t Style = FontStyleRegular, Unit SizeUnit = UnitPoint,
            const TGPFontCollection* Collection = nullptr);
    TGPFont(const TGPFont& Other) = default;
    TGPFont& operator=(const TGPFont& Other) = default;
    ~TGPFont() override;

    [[nodiscard]] TGPFont* Clone() const;
    bool IsAvailable() const { return FFamily.IsAvailable() && FEmSize > 0; }
    [[nodiscard]] Status GetFamily(TGPFontFamily* Family) const;
    int32_t GetStyle() const { return FStyle; }
    float GetSize() const { return FEmSize; }
    Unit GetUnit() const { return FUnit; }
    // Line spacing in the page unit of Graphics, or in pixels at Dpi.
    float GetHeight(const TGPGraphics* Graphics) const;
    float GetHeight(float Dpi) const;
    // The logical font of the same face for Graphics (its vertical resolution): height the
    // negative em size in pixels, weight, italic, underline, strikeout, and the symbol
    // character set for fonts with a symbol character map.
    [[nodiscard]] Status GetLogFontW(const TGPGraphics* Graphics, LOGFONTW* LogFont) const;

    // ---- Qt side
    const TGPFontFamily& Family() const { return FFamily; }
    const TFontFace* Face() const { return FFamily.Face(FStyle); }
    // Em size in page units of a surface with that page unit, page scale and resolution
    // (world-unit fonts are already in page units).
    double EmSizeInPage(Unit PageUnit, float PageScale, double Dpi) const;

private:
    TGPFontFamily FFamily;
    float FEmSize = 0;
    int32_t FStyle = FontStyleRegular;
    Unit FUnit = UnitPoint;
};

class TGPFontCollection : public TGPBase {
public:
    ~TGPFontCollection() override;
    int32_t GetFamilyCount() const;
    // Fills up to NumSought families (copies) into Families.
    [[nodiscard]] Status GetFamilies(int32_t NumSought, TGPFontFamily* Families, int32_t& NumFound) const;
    // The family names this collection offers.
    virtual QStringList FamilyNames() const = 0;
};

// All fonts installed on the system (and registered by the program).
class TGPInstalledFontCollection : public TGPFontCollection {
public:
    QStringList FamilyNames() const override;
};

// Font files added by the program; their families are also usable by name elsewhere.
class TGPPrivateFontCollection : public TGPFontCollection {
public:
    Status AddFontFile(const QString& FileName);
    [[nodiscard]] Status AddMemoryFont(const void* Memory, int32_t Length);
    QStringList FamilyNames() const override { return FFamilies; }

private:
    QStringList FFamilies;
};

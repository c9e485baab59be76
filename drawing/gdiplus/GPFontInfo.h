// A font for GDI+ text (family name, size in points, style, ARGB colour) together with what follows
// from the family: which faces it has, its font class, and its vertical metrics at that size in
// tenths of a millimetre (the x-height in millimetres). Also the small font helpers the drawing
// class and the formatted-text renderer share.
#pragma once

#include "drawing/gdiplus/Makers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/rtl/Object.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TMyGraphics;
class TGPGraphics;

enum TFontClass : uint8_t { fcDontCare, fcRoman, fcSwiss, fcModern, fcScript, fcDecorative, fcSymbol };

using TGPColors = std::vector<ARGB>;

class TGPFontInfo : public TObject {
public:
    TGPFontInfo(); // "Arial", 10 points, opaque black, no style
    // A copy of Source through Assign; a subclass copies its own additions in its own constructor,
    // since the virtual call reaches only this class's Assign while this part is being built.
    explicit TGPFontInfo(const TGPFontInfo* Source);
    TGPFontInfo(const QString& FontName, float FontSize, ARGB FontColor);
    TGPFontInfo(float FontSize, TFontStyles FontStyle, ARGB FontColor);
    // From a platform font (Name, Size in whole points, Style, TColor Color).
    template <class TFontT>
    requires requires(const TFontT* F)
    {
        F->Name();
        F->Size();
        F->Style();
        F->Color();
        F->Height();
    }
    explicit TGPFontInfo(const TFontT* Font)
        : FName(Font->Name()), FSize(float(int32_t(Font->Size()))), FStyle(Font->Style()),
          FColor(ColorToARGB(Font->Color()))
    {
        UpdateFamily();
    }
    TGPFontInfo(const TGPFontInfo&) = delete;
    TGPFontInfo& operator=(const TGPFontInfo&) = delete;
    ~TGPFontInfo() override;

    virtual void Assign(const TGPFontInfo* FontInfo);
    virtual void SetDefault();

    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { ChangeName(Value); }
    float Size() const { return FSize; }
    void SetSize(float Value) { ChangeSize(Value); }
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value) { ChangeStyle(Value); }
    ARGB Color() const { return FColor; }
    void SetColor(ARGB Value) { ChangeColor(Value); }
    bool Bold() const { return IsBold(); }
    void SetBold(bool Value) { ChangeBold(Value); }
    bool Italic() const { return IsItalic(); }
    void SetItalic(bool Value) { ChangeItalic(Value); }
    bool Underline() const { return IsUnderline(); }
    void SetUnderline(bool Value) { ChangeUnderline(Value); }
    bool StrikeOut() const { return IsStrikeOut(); }
    void SetStrikeOut(bool Value) { ChangeStrikeOut(Value); }

    TFontClass FontClass() const { return FFontClass; }
    bool HasRegular() const { return FHasRegular; }
    bool HasBold() const { return FHasBold; }
    bool HasItalic() const { return FHasItalic; }
    bool HasBoldItalic() const { return FHasBldIt; }
    const TGPFontFamily* FontFamily() const { return FFontFamily.get(); }
    float Ascent() const { return FAscent; }
    float Descent() const { return FDescent; }
    float LineSpacing() const { return FLineSpacing; }
    float EmHeight() const { return FEmHeight; }
    float IntLeading() const { return FIntLeading; }
    float ExtLeading() const { return FExtLeading; }
    float xHeight() const { return FxHeight; }

    TNotifyEvent OnColorChanged;

    bool IsBold() const { return FStyle.testFlag(fsBold); }
    bool IsItalic() const { return FStyle.testFlag(fsItalic); }
    bool IsUnderline() const { return FStyle.testFlag(fsUnderline); }
    bool IsStrikeOut() const { return FStyle.testFlag(fsStrikeOut); }

    // A new family of the name; the caller owns it.
    std::unique_ptr<TGPFontFamily> CreateFamily() const;
    // Logical font for GDI outlines: character height in tenths of a millimetre, weight and italic
    // from the style (never underline or strike-out), face name in code page 1252.
    LOGFONTA GetLogFont() const;
    FontStyle GPStyle() const;
    float SizeMM() const;
    // Height of the lines a text block of that height occupies, without the external leading
    // under the last line.
    float RealHeight(const TGPRectF& PathRect) const;
    float RealHeight(const TGPGraphicsPath* Path) const;

    // Conveniences of the drawing class; fonts returned belong to the caller.
    std::unique_ptr<TGPFont> CreateFont(TMyGraphics* Graphics) const;
    std::unique_ptr<TGPFont> CreateFont(TMyGraphics* Graphics, const QString& FontName) const;
    TGPSizeF TextSize(TMyGraphics* Graphics, const QString& Text) const;
    void DrawMultiColorText(TMyGraphics* Graphics, const TGPRectF& OutRect, const QStringList& Texte,
                            const TGPColors& Colors, StringAlignment HorzJustify, StringAlignment VertJustify,
                            bool Square, TGPGraphicsPath* Path = nullptr) const;

protected:
    void ChangeName(const QString& Value);
    void ChangeSize(float Value);
    void ChangeStyle(TFontStyles Value);
    void ChangeColor(ARGB Value);
    void ChangeBold(bool Value);
    void ChangeItalic(bool Value);
    void ChangeUnderline(bool Value);
    void ChangeStrikeOut(bool Value);
    void UpdateFamily();
    void UpdateMetrics();

    QString FName;
    float FSize = 10;
    TFontStyles FStyle;
    ARGB FColor = 0xFF000000;
    TFontClass FFontClass = fcDontCare;
    std::unique_ptr<TGPFontFamily> FFontFamily;
    float FAscent = 0;
    float FDescent = 0;
    float FLineSpacing = 0;
    float FEmHeight = 0;
    float FIntLeading = 0;
    float FExtLeading = 0;
    float FxHeight = 0;
    bool FHasRegular = false;
    bool FHasBold = false;
    bool FHasItalic = false;
    bool FHasBldIt = false;

private:
    struct TEmpty {};
    explicit TGPFontInfo(TEmpty);
};

float PointsToTenthMM(float X);
float PointsToScreenPixels(float X);
// "Fett", "Kursiv", "Fett Kursiv", "Unterstrichen", "Durchgestrichen", else "Standard".
QString GPFontStyleName(int32_t Style);
// Style when the family has it, else the nearest face it has.
int32_t AvailableFontStyle(const TGPFontFamily* Family, int32_t Style);
// Em size for which cell ascent minus cell descent equals Height.
float AscentToEmSize(const TGPFontFamily* Family, float Height, int32_t Style);
// The font's ascent on Graphics in drawing units.
float FontAscentHeight(const TGPGraphics* Graphics, const TGPFont* Font, const TGPFontFamily* Family);

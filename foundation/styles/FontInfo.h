// The stored font description of regions, pages and text-bearing fields: a GDI+ font description
// with four use flags telling which properties are this description's own and which come from
// the parent description. The effective font is derived on demand from (current, parent).
#pragma once

#include "drawing/gdiplus/GPFontInfo.h"
#include "drawing/gdiplus/Makers.h"

#include <cmath>

class TDataComboBox;
class TGPGraphicsPath;
class TReader;
class TWriter;

class TFontInfo : public TGPFontInfo {
public:
    TFontInfo() = default;
    explicit TFontInfo(const TGPFontInfo* Source) : TGPFontInfo(Source) { Assign(Source); }
    TFontInfo(const QString& FontName, float FontSize, ARGB FontColor) : TGPFontInfo(FontName, FontSize, FontColor) {}
    TFontInfo(float FontSize, TFontStyles FontStyle, ARGB FontColor) : TGPFontInfo(FontSize, FontStyle, FontColor) {}
    // The effective font: Parent's values (and use flags) overlaid with Current's own ones.
    TFontInfo(const TFontInfo* Current, const TFontInfo* Parent);

    void Change(const TFontInfo* Current, const TFontInfo* Parent);
    ARGB CurrentColor(const TFontInfo* Parent) const { return FUseColor ? Color() : Parent->Color(); }

    void Assign(const TGPFontInfo* FontInfo) override;
    void SetDefault() override;

    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;
    // The older record of a plain platform font; the use flags stay.
    void ReadAsFont(TReader* Reader);

    void AddText(TGPGraphicsPath* Path, const QString& Text, const TGPPointF& Origin, StringAlignment HAlignment,
                 StringAlignment VAlignment) const;
    void AddText(TGPGraphicsPath* Path, const QString& Text, const TGPRectF& LayoutRect, StringAlignment HAlignment,
                 StringAlignment VAlignment) const;
    // Line-height factor of the old text layout: internal leading / height + 1.
    float GetOldLineHeight() const;

    static void GetStyles(TDataComboBox* ComboBox, TFontStyles& Styles);
    void GetStyles(TDataComboBox* ComboBox);
    static bool SetStyles(TDataComboBox* ComboBox, TFontStyles Styles);
    bool SetStyles(TDataComboBox* ComboBox) const { return SetStyles(ComboBox, Style()); }
    void ChangeFont(const QString& Name, TDataComboBox* StyleBox);

    // Any font with Name(), Size(), Style(), Color() and their setters (platform font, RTF font).
    template <class TFontT>
    void Update(const TFontT* Font)
    {
        FName = Font->Name();
        FSize = static_cast<float>(static_cast<int32_t>(Font->Size()));
        FStyle = Font->Style();
        FColor = ColorToARGB(Font->Color());
    }
    template <class TFontT>
    void UpdateFont(TFontT* Font) const
    {
        Font->SetName(Name());
        // Whole points, halves to the even neighbour.
        Font->SetSize(static_cast<int32_t>(std::nearbyint(Size())));
        Font->SetStyle(Style());
        Font->SetColor(ARGBToColor(Color()));
    }
    // Lays this description's own properties onto FontInfo.
    void UpdateFontInfo(TGPFontInfo* FontInfo) const;

    bool UseName() const { return FUseName; }
    void SetUseName(bool Value) { FUseName = Value; }
    bool UseSize() const { return FUseSize; }
    void SetUseSize(bool Value) { FUseSize = Value; }
    bool UseStyle() const { return FUseStyle; }
    void SetUseStyle(bool Value) { FUseStyle = Value; }
    bool UseColor() const { return FUseColor; }
    void SetUseColor(bool Value) { FUseColor = Value; }

private:
    void Overlay(const TFontInfo* Current);

    bool FUseName = false;
    bool FUseSize = false;
    bool FUseStyle = false;
    bool FUseColor = false;
};

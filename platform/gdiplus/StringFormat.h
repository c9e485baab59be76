// String formats of the GDI+ object model: alignment, wrapping, trimming, tab stops,
// hotkey prefixes and the character ranges MeasureCharacterRanges measures.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QList>

class TGPStringFormat : public TGPBase {
public:
    // A new format: the flags given, near alignments, character trimming, the 1/6 em padding.
    explicit TGPStringFormat(int32_t FormatFlags = 0, uint16_t Language = 0);
    // A copy of Format (the default format for nullptr).
    explicit TGPStringFormat(const TGPStringFormat* Format);
    TGPStringFormat(const TGPStringFormat&) = default;
    TGPStringFormat& operator=(const TGPStringFormat&) = default;

    // The generic formats; owned by the layer, never freed by callers. The default one pads the
    // text by 1/6 em left and right and trims at characters; the typographic one has no padding,
    // no trimming and the flags NoFitBlackBox, LineLimit and NoClip.
    static const TGPStringFormat* GenericDefault();
    static const TGPStringFormat* GenericTypographic();

    [[nodiscard]] TGPStringFormat* Clone() const;

    Status SetFormatFlags(int32_t Flags);
    int32_t GetFormatFlags() const { return FFlags; }
    Status SetAlignment(StringAlignment Align);
    StringAlignment GetAlignment() const { return FAlign; }
    Status SetLineAlignment(StringAlignment Align);
    StringAlignment GetLineAlignment() const { return FLineAlign; }
    Status SetHotkeyPrefix(HotkeyPrefix Prefix);
    HotkeyPrefix GetHotkeyPrefix() const { return FHotkey; }
    // Stops: the first stop lies FirstTabOffset + Stops[0] from the line start, each next one
    // Stops[i] further; after the last, stops repeat at the last distance.
    Status SetTabStops(float FirstTabOffset, int32_t Count, const float* TabStops);
    int32_t GetTabStopCount() const { return int32_t(FTabs.size()); }
    [[nodiscard]] Status GetTabStops(int32_t Count, float* FirstTabOffset, float* TabStops) const;
    Status SetDigitSubstitution(uint16_t Language, StringDigitSubstitute Substitute);
    uint16_t GetDigitSubstitutionLanguage() const { return FDigitLanguage; }
    StringDigitSubstitute GetDigitSubstitutionMethod() const { return FDigitMethod; }
    Status SetTrimming(StringTrimming Trimming);
    StringTrimming GetTrimming() const { return FTrimming; }
    Status SetMeasurableCharacterRanges(int32_t RangeCount, const TCharacterRange* Ranges);
    int32_t GetMeasurableCharacterRangeCount() const { return int32_t(FRanges.size()); }

    // ---- for the layout engine
    bool IsTypographic() const { return FTypographic; }
    float TabFirst() const { return FTabFirst; }
    const QList<float>& Tabs() const { return FTabs; }
    const QList<TCharacterRange>& Ranges() const { return FRanges; }

private:
    int32_t FFlags = 0;
    [[maybe_unused]] uint16_t FLanguage = 0; // kept as given; no layout rule depends on it
    StringAlignment FAlign = StringAlignmentNear;
    StringAlignment FLineAlign = StringAlignmentNear;
    HotkeyPrefix FHotkey = HotkeyPrefixNone;
    StringTrimming FTrimming = StringTrimmingCharacter;
    float FTabFirst = 0;
    QList<float> FTabs;
    uint16_t FDigitLanguage = 0;
    StringDigitSubstitute FDigitMethod = StringDigitSubstituteUser;
    QList<TCharacterRange> FRanges;
    bool FTypographic = false;
};

/*
 * Stores the settings of a text format and checks them as they are set. Setters that take a
 * bounded value test their arguments before touching a field, so a rejected call reports
 * InvalidParameter through SetStatus and leaves the settings unchanged. Tab stops and character
 * ranges are copied into lists the format owns, so the caller's arrays may go away afterwards.
 * ApplyStringFormat later reads the settings, tab stops included, into the input of a layout.
 */
#include "platform/gdiplus/StringFormat.h"

TGPStringFormat::TGPStringFormat(int32_t FormatFlags, uint16_t Language) : FFlags(FormatFlags), FLanguage(Language) {}

TGPStringFormat::TGPStringFormat(const TGPStringFormat* Format)
{
    if (Format)
        *this = *Format;
}

const TGPStringFormat* TGPStringFormat::GenericDefault()
{
    static const TGPStringFormat Format;
    return &Format;
}

const TGPStringFormat* TGPStringFormat::GenericTypographic()
{
    // The constructor takes flags and a language alone, so the lambda sets trimming and the
    // typographic mark before the shared object becomes const.
    static const TGPStringFormat Format = [] {
        TGPStringFormat F(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip);
        F.FTrimming = StringTrimmingNone;
        F.FTypographic = true;
        return F;
    }();
    return &Format;
}

// The copy includes FTypographic, which has no setter: cloning GenericTypographic is how a caller
// gets a changeable typographic format.
TGPStringFormat* TGPStringFormat::Clone() const { return new TGPStringFormat(*this); }

Status TGPStringFormat::SetFormatFlags(int32_t Flags)
{
    FFlags = Flags;
    return Ok;
}

Status TGPStringFormat::SetAlignment(StringAlignment Align)
{
    if (Align < StringAlignmentNear || Align > StringAlignmentFar)
        return SetStatus(InvalidParameter);
    FAlign = Align;
    return Ok;
}

Status TGPStringFormat::SetLineAlignment(StringAlignment Align)
{
    if (Align < StringAlignmentNear || Align > StringAlignmentFar)
        return SetStatus(InvalidParameter);
    FLineAlign = Align;
    return Ok;
}

Status TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix Prefix)
{
    if (Prefix < HotkeyPrefixNone || Prefix > HotkeyPrefixHide)
        return SetStatus(InvalidParameter);
    FHotkey = Prefix;
    return Ok;
}

Status TGPStringFormat::SetTabStops(float FirstTabOffset, int32_t Count, const float* TabStops)
{
    if (Count < 0 || (Count > 0 && !TabStops) || Count > 4096)
        return SetStatus(InvalidParameter);
    // Written as a negated test so that NaN is refused along with negative distances; 0 passes.
    for (int32_t I = 0; I < Count; ++I)
        if (!(TabStops[I] >= 0))
            return SetStatus(InvalidParameter);
    FTabFirst = FirstTabOffset;
    FTabs = QList<float>(TabStops, TabStops + Count);
    return Ok;
}

Status TGPStringFormat::GetTabStops(int32_t Count, float* FirstTabOffset, float* TabStops) const
{
    if (!FirstTabOffset || (Count > 0 && !TabStops) || Count < 0)
        return SetStatus(InvalidParameter);
    *FirstTabOffset = FTabFirst;
    // Copies the smaller of the two counts: with 3 stops stored and Count 5, TabStops[3] and
    // TabStops[4] keep the caller's values.
    for (int32_t I = 0; I < Count && I < FTabs.size(); ++I)
        TabStops[I] = FTabs[I];
    return Ok;
}

Status TGPStringFormat::SetDigitSubstitution(uint16_t Language, StringDigitSubstitute Substitute)
{
    FDigitLanguage = Language;
    FDigitMethod = Substitute;
    return Ok;
}

Status TGPStringFormat::SetTrimming(StringTrimming Trimming)
{
    if (Trimming < StringTrimmingNone || Trimming > StringTrimmingEllipsisPath)
        return SetStatus(InvalidParameter);
    FTrimming = Trimming;
    return Ok;
}

// The platform stops at 32 ranges; we take any number, since callers measure one range per
// character of texts longer than that.
Status TGPStringFormat::SetMeasurableCharacterRanges(int32_t RangeCount, const TCharacterRange* Ranges)
{
    if (RangeCount < 0 || (RangeCount > 0 && !Ranges))
        return SetStatus(InvalidParameter);
    FRanges = QList<TCharacterRange>(Ranges, Ranges + RangeCount);
    return Ok;
}

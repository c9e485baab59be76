/*
 * Works out which font a text is drawn with: a description's own properties, marked by four use
 * flags, are laid over those of its parent. The constructor and Change take the parent's values
 * first and then let Overlay replace the flagged ones. Read and Write carry values and flags
 * through a stream, and AddText turns text into outlines of a graphics path. Further functions
 * connect the font with the family and style lists of the dialogs.
 */
#include "foundation/styles/FontInfo.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/FontNameBox.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/FontFamilies.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/StringFormat.h"
#include "ui/controls/DataComboBox.h"

// The use flags become Parent's, not Current's: with a Parent of size 10 and a Current of size 12
// whose only set flag is FUseSize, the result has size 12, everything else from Parent, and
// Parent's four flags.
TFontInfo::TFontInfo(const TFontInfo* Current, const TFontInfo* Parent) : TGPFontInfo(Parent)
{
    FUseName = Parent->FUseName;
    FUseSize = Parent->FUseSize;
    FUseStyle = Parent->FUseStyle;
    FUseColor = Parent->FUseColor;
    Overlay(Current);
}

// Current must be another object than this one, because Assign replaces values and flags before
// Overlay reads Current.
void TFontInfo::Change(const TFontInfo* Current, const TFontInfo* Parent)
{
    Assign(Parent);
    Overlay(Current);
}

void TFontInfo::Overlay(const TFontInfo* Current)
{
    if (Current->FUseName)
        FName = Current->FName;
    if (Current->FUseSize)
        FSize = Current->FSize;
    if (Current->FUseStyle)
        FStyle = Current->FStyle;
    if (Current->FUseColor)
        FColor = Current->FColor;
    UpdateFamily();
    UpdateMetrics();
}

void TFontInfo::Assign(const TGPFontInfo* FontInfo)
{
    TGPFontInfo::Assign(FontInfo);
    // A plain TGPFontInfo has no use flags, so copying from one leaves all four cleared.
    if (const auto* source = dynamic_cast<const TFontInfo*>(FontInfo)) {
        FUseName = source->FUseName;
        FUseSize = source->FUseSize;
        FUseStyle = source->FUseStyle;
        FUseColor = source->FUseColor;
    } else {
        FUseName = FUseSize = FUseStyle = FUseColor = false;
    }
}

void TFontInfo::SetDefault()
{
    TGPFontInfo::SetDefault();
    FUseName = FUseSize = FUseStyle = FUseColor = false;
}

void TFontInfo::Read(TReader* Reader)
{
    // From sub-version 13 on the size is a float and the colour a 64-bit ARGB; before that both
    // are integers and the colour is a TColor to convert. The order of the fields is the same in
    // both.
    const bool current = Reader->SubVersion() >= 13;
    FName = Reader->ReadString();
    FSize = current ? static_cast<float>(Reader->ReadFloat()) : static_cast<float>(Reader->ReadInteger());
    FStyle = ReadFontStyleFromReader(Reader);
    FColor = current ? static_cast<ARGB>(Reader->ReadInt64()) : ColorToARGB(static_cast<TColor>(Reader->ReadInteger()));
    FUseName = Reader->ReadBoolean();
    FUseSize = Reader->ReadBoolean();
    FUseStyle = Reader->ReadBoolean();
    FUseColor = Reader->ReadBoolean();
}

void TFontInfo::Write(TWriter* Writer) const
{
    Writer->WriteString(FName);
    Writer->WriteFloat(FSize);
    WriteFontStyleToWriter(Writer, FStyle);
    // The ARGB goes out as a positive number: opaque black, 0xFF000000, becomes 4278190080, more
    // than a signed 32-bit integer holds, which is why Read takes it back with ReadInt64.
    Writer->WriteInteger(static_cast<int64_t>(FColor));
    Writer->WriteBoolean(FUseName);
    Writer->WriteBoolean(FUseSize);
    Writer->WriteBoolean(FUseStyle);
    Writer->WriteBoolean(FUseColor);
}

// Here the colour comes before the style, the reverse of Read, and no flags follow.
void TFontInfo::ReadAsFont(TReader* Reader)
{
    FName = Reader->ReadString();
    FSize = static_cast<float>(Reader->ReadInteger());
    FColor = ColorToARGB(static_cast<TColor>(Reader->ReadInteger()));
    SetStyle(ReadFontStyleFromReader(Reader));
}

void TFontInfo::AddText(TGPGraphicsPath* Path, const QString& Text, const TGPPointF& Origin, StringAlignment HAlignment,
                        StringAlignment VAlignment) const
{
    // The format object is shared, so both alignments are set on each call; otherwise those of the
    // previous caller would apply.
    TGPStringFormat* format = SharedTypographicFormat();
    format->SetAlignment(HAlignment);
    format->SetLineAlignment(VAlignment);
    Path->AddString(Text, -1, FontFamily(), GPStyle(), SizeMM(), Origin, format);
}

void TFontInfo::AddText(TGPGraphicsPath* Path, const QString& Text, const TGPRectF& LayoutRect,
                        StringAlignment HAlignment, StringAlignment VAlignment) const
{
    TGPStringFormat* format = SharedTypographicFormat();
    format->SetAlignment(HAlignment);
    format->SetLineAlignment(VAlignment);
    Path->AddString(Text, -1, FontFamily(), GPStyle(), SizeMM(), LayoutRect, format);
}

float TFontInfo::GetOldLineHeight() const
{
    const LOGFONTA logFont = GetLogFont();
    HFONT font = CreateFontIndirectA(&logFont);
    HDC dc = GetDC(nullptr);
    // Zeroed so that a failed GetDC or GetTextMetrics leaves tmHeight at 0 and the result at 1.
    // With a height of 16 and an internal leading of 4 the factor is 4 / 16 + 1 = 1.25.
    TEXTMETRICW tm{};
    if (dc) {
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        GetTextMetrics(dc, &tm);
        if (old)
            SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    if (font)
        DeleteObject(font);
    // A font without height (no screen, no face) keeps single spacing.
    return tm.tmHeight > 0 ? static_cast<float>(tm.tmInternalLeading) / static_cast<float>(tm.tmHeight) + 1 : 1;
}

void TFontInfo::GetStyles(TDataComboBox* ComboBox, TFontStyles& Styles)
{
    Styles = {};
    if (ComboBox->count() > 0 && ComboBox->ItemIndex() >= 0) {
        // The entry's data is a bit set: 1 is bold, 2 italic, 3 both. Without a selection the
        // styles stay empty.
        const intptr_t datum = ComboBox->Data(ComboBox->ItemIndex());
        if (datum & 1)
            Styles |= fsBold;
        if (datum & 2)
            Styles |= fsItalic;
    }
}

void TFontInfo::GetStyles(TDataComboBox* ComboBox)
{
    TFontStyles styles;
    GetStyles(ComboBox, styles);
    FStyle = styles;
}

bool TFontInfo::SetStyles(TDataComboBox* ComboBox, TFontStyles Styles)
{
    const intptr_t bold = Styles.testFlag(fsBold) ? 1 : 0;
    // Selecting by weight alone comes first as a fallback: for bold italic, wanted is 3, and if
    // the list has no such entry the bold one (1) stays selected.
    ComboBox->SelectByData(bold);
    const intptr_t wanted = bold + (Styles.testFlag(fsItalic) ? 2 : 0);
    for (int32_t i = 0; i < ComboBox->count(); ++i)
        if (ComboBox->Data(i) == wanted) {
            if (i > 0)
                ComboBox->SetItemIndex(i);
            break;
        }
    if (ComboBox->ItemIndex() < 0 && ComboBox->count() > 0) {
        ComboBox->SetItemIndex(0);
        return true;
    }
    return false;
}

void TFontInfo::ChangeFont(const QString& Name, TDataComboBox* StyleBox)
{
    TFontStyles styles;
    // Read before FillFontStyleList replaces the entries the selection refers to; FStyle later
    // takes these styles even if the new family's list lacks them.
    GetStyles(StyleBox, styles);
    SetName(Name);
    FillFontStyleList(Name, StyleBox->Items());
    SetStyles(StyleBox, styles);
    FStyle = styles;
}

void ShowFontName(TDataComboBox* NameBox, const QString& Name)
{
    int32_t index = NameBox->FindExact(Name);
    if (index < 0)
        index = NameBox->FindExact(FamilyWithoutFoundry(Name));
    NameBox->SetItemIndex(index);
    const bool fehlt = index < 0 && !Name.isEmpty();
    const QString ersatz = fehlt ? DrawnFamilyName(Name) : QString();
    // Short in the list, which keeps its width; the hint says it in words.
    const QString note = fehlt ? QStringLiteral("%1 → %2").arg(Name, ersatz) : QString();
    const QString hint = fehlt ? FontSubstituteHint(Name) : QString();
    // A hint of the list's own stays.
    if (fehlt || NameBox->property("FontNote").toBool())
        NameBox->setToolTip(hint);
    // Marks the hint as set here, so that the next installed family clears it.
    NameBox->setProperty("FontNote", fehlt);
    NameBox->setPlaceholderText(note);
}

QString FontSubstituteHint(const QString& Name)
{
    if (Name.trimmed().isEmpty())
        return {};
    const QString ersatz = DrawnFamilyName(Name);
    if (ersatz.compare(FamilyWithoutFoundry(Name), Qt::CaseInsensitive) == 0)
        return {};
    return QStringLiteral("Die Schrift »%1« ist nicht installiert; an ihrer Stelle wird »%2« verwendet.").arg(Name, ersatz);
}

// The counterpart of Overlay for another target: flagged properties go through FontInfo's setters,
// the others keep the target's values.
void TFontInfo::UpdateFontInfo(TGPFontInfo* FontInfo) const
{
    if (FUseName)
        FontInfo->SetName(FName);
    if (FUseSize)
        FontInfo->SetSize(FSize);
    if (FUseStyle)
        FontInfo->SetStyle(FStyle);
    if (FUseColor)
        FontInfo->SetColor(FColor);
}

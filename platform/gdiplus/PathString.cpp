// TGPGraphicsPath::AddString: the outlines of the laid-out glyphs, a marker after every character.
#include "platform/gdiplus/GraphicsPath.h"

#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/gdiplus/TextLayout.h"

namespace {

Status AddText(TGPGraphicsPath& Path, const QString& Text, int32_t Length, const TGPFontFamily* Family, int32_t Style,
               float EmSize, const QRectF& Layout, const TGPStringFormat* Format)
{
    if (!Family || !Family->IsAvailable() || !(EmSize > 0) || Length < -1)
        return InvalidParameter;
    QString S = Length == -1 ? Text : Text.left(Length);
    const qsizetype Nul = S.indexOf(QChar(0));
    if (Nul >= 0)
        S.truncate(Nul);
    if (!Format)
        Format = TGPStringFormat::GenericDefault();
    TTextLayoutInput In;
    In.Text = S;
    In.Face = Family->Face(Style);
    In.Em = EmSize;
    In.Style = Style;
    In.Layout = Layout;
    In.Flags = Format->GetFormatFlags();
    In.Align = Format->GetAlignment();
    In.LineAlign = Format->GetLineAlignment();
    In.Trimming = Format->GetTrimming();
    In.Hotkey = Format->GetHotkeyPrefix();
    In.Typographic = Format->IsTypographic();
    In.TabFirst = Format->TabFirst();
    In.Tabs = Format->Tabs();
    if (!In.Face)
        return InvalidParameter;
    const TTextLayoutResult R = LayoutText(In);
    for (const QPainterPath& Char : R.CharacterAreas()) {
        if (Char.isEmpty())
            continue;
        Path.AddQPainterPath(Char);
        Path.SetMarker();
    }
    return Ok;
}

} // namespace

Status TGPGraphicsPath::AddString(const QString& Text, int32_t Length, const TGPFontFamily* Family, int32_t Style,
                                  float EmSize, const TGPPointF& Origin, const TGPStringFormat* Format)
{
    const Status S = AddText(*this, Text, Length, Family, Style, EmSize, QRectF(Origin.X, Origin.Y, 0, 0), Format);
    return S == Ok ? Ok : SetStatus(S);
}

Status TGPGraphicsPath::AddString(const QString& Text, int32_t Length, const TGPFontFamily* Family, int32_t Style,
                                  float EmSize, const TGPRectF& LayoutRect, const TGPStringFormat* Format)
{
    const Status S = AddText(*this, Text, Length, Family, Style, EmSize,
                             QRectF(LayoutRect.X, LayoutRect.Y, LayoutRect.Width, LayoutRect.Height), Format);
    return S == Ok ? Ok : SetStatus(S);
}

Status TGPGraphicsPath::AddString(const QString& Text, int32_t Length, const TGPFontFamily* Family, int32_t Style,
                                  float EmSize, const TGPPoint& Origin, const TGPStringFormat* Format)
{
    return AddString(Text, Length, Family, Style, EmSize, TGPPointF{float(Origin.X), float(Origin.Y)}, Format);
}

Status TGPGraphicsPath::AddString(const QString& Text, int32_t Length, const TGPFontFamily* Family, int32_t Style,
                                  float EmSize, const TGPRect& LayoutRect, const TGPStringFormat* Format)
{
    return AddString(Text, Length, Family, Style, EmSize,
                     TGPRectF{float(LayoutRect.X), float(LayoutRect.Y), float(LayoutRect.Width), float(LayoutRect.Height)},
                     Format);
}

// TGPGraphicsPath::AddString: the outlines of the laid-out glyphs, a marker after every character.
#include "platform/gdiplus/GraphicsPath.h"

#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/gdiplus/TextLayout.h"

namespace {

// Works on the path it is given and only returns its status; the AddString overloads that call it
// record a failure on the path. Both argument checks come before the first outline is added, so a
// call that returns InvalidParameter leaves the path's figures and markers as they were.
Status AddText(TGPGraphicsPath& Path, const QString& Text, int32_t Length, const TGPFontFamily* Family, int32_t Style,
               float EmSize, const QRectF& Layout, const TGPStringFormat* Format)
{
    TTextLayoutInput In;
    // The null test must stay first, as the next one dereferences Family. Writing !(EmSize > 0)
    // rejects NaN along with zero and negative sizes, which EmSize <= 0 would let through.
    // TextOfLength also fills In.Text here.
    if (!Family || !Family->IsAvailable() || !(EmSize > 0) || !TextOfLength(Text, Length, In.Text))
        return InvalidParameter;
    In.Face = Family->Face(Style);
    In.Em = EmSize;
    In.Style = Style;
    In.Layout = Layout;
    ApplyStringFormat(In, Format);
    // An available family may still give no face for this style; that is caught before the layout
    // runs.
    if (!In.Face)
        return InvalidParameter;
    const TTextLayoutResult R = LayoutText(In);
    for (const QPainterPath& Char : R.CharacterAreas()) {
        // A character with an empty outline adds neither figures nor a marker, so markers count
        // the outlines added, not the characters of the text: three areas with the middle one
        // empty give two markers.
        if (Char.isEmpty())
            continue;
        Path.AddQPainterPath(Char);
        // The marker follows the character's figures, so it closes the section that holds them.
        Path.SetMarker();
    }
    return Ok;
}

} // namespace

Status TGPGraphicsPath::AddString(const QString& Text, int32_t Length, const TGPFontFamily* Family, int32_t Style,
                                  float EmSize, const TGPPointF& Origin, const TGPStringFormat* Format)
{
    // A point is passed on as a rectangle of zero width and height at Origin.
    const Status S = AddText(*this, Text, Length, Family, Style, EmSize, QRectF(Origin.X, Origin.Y, 0, 0), Format);
    // Only a failure goes through SetStatus; success returns Ok directly.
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
    // The float overload does the work and records a failure, so it is not recorded again here.
    // Floats hold whole numbers exactly up to 16777216; 16777217 would be rounded to that.
    return AddString(Text, Length, Family, Style, EmSize, TGPPointF{float(Origin.X), float(Origin.Y)}, Format);
}

Status TGPGraphicsPath::AddString(const QString& Text, int32_t Length, const TGPFontFamily* Family, int32_t Style,
                                  float EmSize, const TGPRect& LayoutRect, const TGPStringFormat* Format)
{
    return AddString(
        Text, Length, Family, Style, EmSize,
        TGPRectF{float(LayoutRect.X), float(LayoutRect.Y), float(LayoutRect.Width), float(LayoutRect.Height)}, Format);
}

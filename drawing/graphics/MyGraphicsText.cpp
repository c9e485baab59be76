// Text drawing and measuring of the drawing class.
#include "drawing/gdiplus/GPFontInfo.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Region.h"
#include "platform/gdiplus/StringFormat.h"

#include <QCoreApplication>
#include <QThread>
#include <cfloat>
#include <cmath>

namespace {
// Layout extent that is meant neither to wrap nor to cut a text; MeasureTextBounds uses it for
// both width and height.
constexpr float MaxSingle = FLT_MAX;

// Delphi's Trim: characters up to the blank go from both ends.
bool IsBlankText(const QString& Text)
{
    // Control characters such as tab and line feed lie below the blank and count as blank too. An
    // empty text runs through no iteration and is blank as well.
    for (QChar C : Text)
        if (C.unicode() > u' ')
            return false;
    return true;
}

// Not the same test as IsBlankText: trimmed() strips what Qt regards as white space, so a lone
// no-break space (U+00A0) passes here but is visible text for IsBlankText.
bool IsOnlySpaces(const QString& Text) { return Text.trimmed().isEmpty(); }

// Length of Text without its trailing blanks: a measured range stops at the last visible
// character unless trailing spaces are asked for.
int32_t LengthWithoutTrailingBlanks(const QString& Text)
{
    // For "ab  " N goes from 4 to 2. A text of nothing but blanks ends at 0, which would measure
    // an empty range, so the callers test for that case first and take the full length instead.
    qsizetype N = Text.size();
    while (N > 0 && Text.at(N - 1).unicode() <= u' ')
        --N;
    return int32_t(N);
}

// Stands in for an unbounded layout height: far beyond any label, yet finite in device units.
constexpr float UnboundedHeight = 1.0e7f;

// The shared brush, format and family belong to the user-interface thread; a worker thread that
// renders text (display bitmaps, previews) gets its own, so the two never change each other's.
bool OnUiThread()
{
    // Without an application object there is no thread to compare with, and the caller is treated
    // as the user-interface thread.
    const QCoreApplication* App = QCoreApplication::instance();
    return !App || QThread::currentThread() == App->thread();
}

// The brush keeps the colour of its last use, so each caller sets its own colour right before
// painting.
TGPSolidBrush* TextBrush()
{
    if (OnUiThread())
        return SharedBrush();
    // Built at the first call on each worker thread and kept until that thread ends, so the
    // returned pointer must not be handed to another thread.
    thread_local TGPSolidBrush Brush(aclBlack);
    return &Brush;
}

TGPStringFormat* TypographicFormat()
{
    if (OnUiThread())
        return SharedTypographicFormat();
    // Starts as a copy of GDI+'s generic typographic format, so that setting alignments on it
    // leaves the library's own object alone.
    thread_local TGPStringFormat Format(TGPStringFormat::GenericTypographic());
    return &Format;
}

// The box of a text; empty when the font cannot measure it, as such text takes no room.
template <class TLayout, class TBox>
void MeasureText(const TGPGraphics* Graphics, const QString& Text, const TGPFont* Font, const TLayout& Layout,
                 const TGPStringFormat* Format, TBox& Box)
{
    // Length -1 lets GDI+ read up to the terminating null. The reset matters on failure, since the
    // callers fill or return the box without seeing a status. Layout may be a point, a rectangle
    // or a size, and Box a rectangle or a size.
    if (Graphics->MeasureString(Text, -1, Font, Layout, Format, &Box) != Ok)
        Box = TBox{};
}

// A family object for Font->GetFamily to fill. Its content lasts only until the next such call on
// the same thread.
TGPFontFamily* TextFontFamily()
{
    if (OnUiThread())
        return SharedFontFamily();
    thread_local TGPFontFamily Family;
    return &Family;
}

// Hands out the thread's one typographic format with both alignments overwritten. A second call
// changes the format that an earlier caller still holds, so finish drawing and measuring with it
// before asking again.
TGPStringFormat* Typographic(StringAlignment H, StringAlignment V)
{
    TGPStringFormat* F = TypographicFormat();
    F->SetAlignment(H);
    F->SetLineAlignment(V);
    return F;
}
} // namespace

// ---------------------------------------------------------------- with a GDI+ font

TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFont* Font, ARGB Color, const TGPRectF& TxtRect,
                                 StringAlignment HAlignment, StringAlignment VAlignment)
{
    // Drawing and measuring share this one format and layout, so the returned box belongs to the
    // text as drawn. The status of the drawing itself is not passed on.
    TGPStringFormat* Format = Typographic(HAlignment, VAlignment);
    TextBrush()->SetColor(Color);
    TGPGraphics::DrawString(Text, -1, Font, TxtRect, Format, TextBrush());
    TGPRectF Result{};
    MeasureText(this, Text, Font, TxtRect, Format, Result);
    return Result;
}

// With a point instead of a rectangle there is no width to wrap at, and the alignments work
// relative to the point: centred text spreads to both sides of X, far-aligned text ends there.
TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFont* Font, ARGB Color, float X, float Y,
                                 StringAlignment HAlignment, StringAlignment VAlignment)
{
    TGPStringFormat* Format = Typographic(HAlignment, VAlignment);
    TextBrush()->SetColor(Color);
    TGPGraphics::DrawString(Text, -1, Font, TGPPointF{X, Y}, Format, TextBrush());
    TGPRectF Result{};
    MeasureText(this, Text, Font, TGPPointF{X, Y}, Format, Result);
    return Result;
}

// Measures before it paints, because the measured box is the area to fill and the fill has to lie
// beneath the text.
TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFont* Font, ARGB FontColor, ARGB BkGrColor, float X,
                                 float Y, StringAlignment HAlignment, StringAlignment VAlignment)
{
    TGPStringFormat* Format = Typographic(HAlignment, VAlignment);
    TGPRectF Result{};
    MeasureText(this, Text, Font, TGPPointF{X, Y}, Format, Result);
    TextBrush()->SetColor(BkGrColor);
    FillRectangle(TextBrush(), Result);
    // One brush serves box and text, so the colour has to be switched between the two calls;
    // otherwise the text would vanish in its own background.
    TextBrush()->SetColor(FontColor);
    TGPGraphics::DrawString(Text, -1, Font, TGPPointF{X, Y}, Format, TextBrush());
    return Result;
}

TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFont* Font, ARGB FontColor, ARGB BkGrColor,
                                 const TGPRectF& TxtRect, StringAlignment HAlignment, StringAlignment VAlignment)
{
    // The prepared format is passed as an argument and used up within that call, which itself
    // never asks Typographic for another one.
    return DrawString(Text, Font, FontColor, BkGrColor, TxtRect, Typographic(HAlignment, VAlignment));
}

// The caller's format drives both measuring and drawing, so wrapping and alignment agree between
// the filled box and the text. Only the measured box gets the background, not the whole of
// TxtRect.
TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFont* Font, ARGB FontColor, ARGB BkGrColor,
                                 const TGPRectF& TxtRect, const TGPStringFormat* StringFormat)
{
    TGPRectF Result{};
    MeasureText(this, Text, Font, TxtRect, StringFormat, Result);
    TextBrush()->SetColor(BkGrColor);
    FillRectangle(TextBrush(), Result);
    TextBrush()->SetColor(FontColor);
    TGPGraphics::DrawString(Text, -1, Font, TxtRect, StringFormat, TextBrush());
    return Result;
}

// ---------------------------------------------------------------- with a family and a size

TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFontFamily* FontFamily, float FontSizeInMM,
                                 int32_t FontStyle, ARGB Color, const TGPRectF& TxtRect, StringAlignment HAlignment,
                                 StringAlignment VAlignment)
{
    // FFaktor is applied here, where the font is built. The overload called next takes the
    // finished font and must not scale again.
    const TGPFont Font(FontFamily, FontSizeInMM * FFaktor, FontStyle, UnitMillimeter);
    return DrawString(Text, &Font, Color, TxtRect, HAlignment, VAlignment);
}

TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFontFamily* FontFamily, float FontSizeInMM,
                                 int32_t FontStyle, ARGB FontColor, ARGB BkGrColor, const TGPRectF& TxtRect,
                                 StringAlignment HAlignment, StringAlignment VAlignment)
{
    const TGPFont Font(FontFamily, FontSizeInMM * FFaktor, FontStyle, UnitMillimeter);
    return DrawString(Text, &Font, FontColor, BkGrColor, TxtRect, HAlignment, VAlignment);
}

// Draws directly instead of going through the font overload, because that one would replace the
// caller's format by the typographic one.
TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFontFamily* FontFamily, float FontSizeInMM,
                                 int32_t FontStyle, ARGB Color, const TGPRectF& TxtRect, const TGPStringFormat* Format)
{
    const TGPFont Font(FontFamily, FontSizeInMM * FFaktor, FontStyle, UnitMillimeter);
    TextBrush()->SetColor(Color);
    TGPGraphics::DrawString(Text, -1, &Font, TxtRect, Format, TextBrush());
    TGPRectF Result{};
    MeasureText(this, Text, &Font, TxtRect, Format, Result);
    return Result;
}

// The type of the size picks the unit: an integer is taken as points and converted, while a float
// goes to the font without that conversion. A changed argument type therefore silently changes the
// text size.
TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFontFamily* FontFamily, int32_t FontSizeInPt,
                                 int32_t FontStyle, ARGB Color, const TGPRectF& TxtRect, StringAlignment HAlignment,
                                 StringAlignment VAlignment)
{
    // FFaktor is left out on purpose, as the float overload multiplies by it; adding it here would
    // scale the text twice.
    return DrawString(Text, FontFamily, PointsToTenthMM(float(FontSizeInPt)), FontStyle, Color, TxtRect, HAlignment,
                      VAlignment);
}

TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFontFamily* FontFamily, int32_t FontSizeInPt,
                                 int32_t FontStyle, ARGB FontColor, ARGB BkGrColor, const TGPRectF& TxtRect,
                                 StringAlignment HAlignment, StringAlignment VAlignment)
{
    return DrawString(Text, FontFamily, PointsToTenthMM(float(FontSizeInPt)), FontStyle, FontColor, BkGrColor, TxtRect,
                      HAlignment, VAlignment);
}

TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFontFamily* FontFamily, int32_t FontSizeInPt,
                                 int32_t FontStyle, ARGB Color, float X, float Y, StringAlignment HAlignment,
                                 StringAlignment VAlignment)
{
    // Here the factor does belong, because the next call receives a finished font and no size.
    const TGPFont Font(FontFamily, PointsToTenthMM(float(FontSizeInPt)) * FFaktor, FontStyle, UnitMillimeter);
    return DrawString(Text, &Font, Color, X, Y, HAlignment, VAlignment);
}

TGPRectF TMyGraphics::DrawString(const QString& Text, const TGPFontFamily* FontFamily, int32_t FontSizeInPt,
                                 int32_t FontStyle, ARGB Color, const TGPRectF& TxtRect, const TGPStringFormat* Format)
{
    return DrawString(Text, FontFamily, PointsToTenthMM(float(FontSizeInPt)), FontStyle, Color, TxtRect, Format);
}

// ---------------------------------------------------------------- centred, on a baseline, on white

TGPRectF TMyGraphics::DrawStringCentered(const QString& Text, const TGPFont* Font, ARGB Color, float X, float Y,
                                         ARGB Background)
{
    // Centring on the line height alone would set the text off by the difference between line and
    // measured height, so half of that difference is added to Y. With a line height of 20 and
    // bounds 16 high, CY is Y + 2. Font is dereferenced and must not be null.
    const float H = MeasureTextBounds(this, Text, Font).Height;
    const float CY = Y + (Font->GetHeight(this) - H) / 2;
    // The value 0 as a whole means no background. Another colour with zero alpha still takes the
    // path that fills a box.
    if (Background == 0)
        return DrawString(Text, Font, Color, X, CY, StringAlignmentCenter, StringAlignmentCenter);
    return DrawString(Text, Font, Color, Background, X, CY, StringAlignmentCenter, StringAlignmentCenter);
}

TGPRectF TMyGraphics::DrawStringCentered(const QString& Text, const TGPFont* Font, ARGB Color, const TGPRectF& TxtRect,
                                         ARGB Background)
{
    // Only the centre of the rectangle is passed on, so its size neither wraps nor clips the text.
    // A rectangle at (10, 20) of 100 by 40 gives the point (60, 40).
    return DrawStringCentered(Text, Font, Color, TxtRect.X + TxtRect.Width / 2, TxtRect.Y + TxtRect.Height / 2,
                              Background);
}

TGPRectF TMyGraphics::DrawStringCentered(const QString& Text, const TGPFontInfo* FontInfo, const TGPRectF& TxtRect,
                                         ARGB Background)
{
    // The font lives until the end of this method, long enough for the drawing. FontInfo supplies
    // the colour too and must not be null.
    const auto Font = FontInfo->CreateFont(this);
    return DrawStringCentered(Text, Font.get(), FontInfo->Color(), TxtRect, Background);
}

float TMyGraphics::DrawStringOnBaseline(const QString& Text, const TGPFont* Font, ARGB Color, float X, float Y,
                                        StringAlignment HAlignment)
{
    // The overload below needs the family for the ascent, and it is read back from the font to
    // keep the two matched.
    TGPFontFamily* Family = TextFontFamily();
    if (Font->GetFamily(Family) != Ok)
        return 0; // an invalid font draws nothing
    return DrawStringOnBaseline(Text, Family, Font, Color, X, Y, HAlignment);
}

float TMyGraphics::DrawStringOnBaseline(const QString& Text, const TGPFontFamily* FontFamily, float FontHeight,
                                        int32_t FontStyle, ARGB Color, float X, float Y, StringAlignment HAlignment)
{
    const TGPFont Font(FontFamily, FontHeight * FFaktor, FontStyle, UnitMillimeter);
    return DrawStringOnBaseline(Text, FontFamily, &Font, Color, X, Y, HAlignment);
}

// Font and FontFamily must belong together, since the ascent is worked out from both. Returns the
// measured width, which callers can use to place what follows.
float TMyGraphics::DrawStringOnBaseline(const QString& Text, const TGPFontFamily* FontFamily, const TGPFont* Font,
                                        ARGB Color, float X, float Y, StringAlignment HAlignment)
{
    TextBrush()->SetColor(Color);
    // GDI+ places the top of the text at the origin, so the ascent is taken off to bring the
    // baseline to Y: with Y = 100 and an ascent of 12 the text starts at 88.
    TGPPointF Origin{X, Y - FontAscentHeight(this, Font, FontFamily)};
    TGPRectF Box{};
    MeasureText(this, Text, Font, Origin, TGPStringFormat::GenericTypographic(), Box);
    const float W = Box.Width;
    // The format is GDI+'s own shared object and stays unchanged, so the alignment is done by
    // moving the origin. With X = 50 and a width of 30, centred text starts at 35 and far-aligned
    // text at 20.
    if (HAlignment == StringAlignmentCenter)
        Origin.X -= W / 2;
    else if (HAlignment == StringAlignmentFar)
        Origin.X -= W;
    TGPGraphics::DrawString(Text, -1, Font, Origin, TGPStringFormat::GenericTypographic(), TextBrush());
    return W;
}

TGPRectF TMyGraphics::DrawText(const QString& Text, const TGPRectF& OutRect, const TGPFont* Font, ARGB TextColor)
{
    // Format and brush are local, so this overload leaves the shared ones untouched. The text is
    // centred both ways in OutRect, and only its measured box is painted white beforehand.
    TGPStringFormat Format(0);
    Format.SetAlignment(StringAlignmentCenter);
    Format.SetLineAlignment(StringAlignmentCenter);
    TGPSolidBrush Brush(0xFFFFFFFF);
    TGPRectF Result{};
    MeasureText(this, Text, Font, OutRect, &Format, Result);
    FillRectangle(&Brush, Result);
    Brush.SetColor(TextColor);
    TGPGraphics::DrawString(Text, -1, Font, OutRect, &Format, &Brush);
    return Result;
}

TGPRectF TMyGraphics::DrawText(const QString& Text, const TGPRectF& OutRect, ARGB TextColor)
{
    // The nominal size is 10 points divided by FFaktor; a factor of 0 falls back to plain 10 and
    // avoids the division by zero.
    const float Size = FFaktor != 0 ? 10.0f / FFaktor : 10.0f;
    const TGPFont Font(TGPFontFamily::GenericSansSerif(), Size, FontStyleRegular, UnitPoint);
    return DrawText(Text, OutRect, &Font, TextColor);
}

TGPRectF TMyGraphics::DrawText(const QString& Text, const TGPRectF& OutRect, int32_t FontSizePt, ARGB TextColor)
{
    const auto Font = CreateFont(TGPFontFamily::GenericSansSerif(), FontSizePt, FontStyleRegular);
    return DrawText(Text, OutRect, Font.get(), TextColor);
}

// Differs from the overload above only in the order of the last two arguments. Swapped arguments
// can still compile and then choose the other method, with its other way of building the font.
TGPRectF TMyGraphics::DrawText(const QString& Text, const TGPRectF& OutRect, ARGB TextColor, int32_t FontSize)
{
    std::unique_ptr<TGPFont> Font;
    // FontSize takes effect only while the page unit is pixel. In other units the font is the same
    // 10 point one, divided by FFaktor, as in the overload without a size.
    if (GetPageUnit() == UnitPixel)
        Font =
            std::make_unique<TGPFont>(TGPFontFamily::GenericSansSerif(), float(FontSize), FontStyleRegular, UnitPixel);
    else
        Font = std::make_unique<TGPFont>(TGPFontFamily::GenericSansSerif(), FFaktor != 0 ? 10.0f / FFaktor : 10.0f,
                                         FontStyleRegular, UnitPoint);
    // The shared centred format serves measuring and drawing alike, so the white box sits exactly
    // where the text follows.
    TGPRectF Result{};
    MeasureText(this, Text, Font.get(), OutRect, SharedCenteredFormat(), Result);
    FillRectangle(SharedWhiteBrush(), Result);
    TGPSolidBrush Brush(TextColor);
    TGPGraphics::DrawString(Text, -1, Font.get(), OutRect, SharedCenteredFormat(), &Brush);
    return Result;
}

TGPRectF TMyGraphics::DrawText(const QString& Text, const TRect& OutRect, ARGB TextColor, int32_t FontSize)
{
    return DrawText(Text, RectToRectF(OutRect), TextColor, FontSize);
}

// ---------------------------------------------------------------- turned text

TGPRectF TMyGraphics::DrawRotateText(const TGPFont* Font, ARGB Color, const QString& Text, const TGPRectF& OutRect,
                                     const TGPStringFormat* StringFormat, float Angle)
{
    TGPSolidBrush Brush(Color);
    // Taken before the transform is changed, so that the rotation ends with this call and later
    // drawing is not turned.
    TGraphicsStateGuard Guard(this);
    TGPRectF Result{};
    // Measured before the transform is set, so the result is the box of the unturned text within
    // OutRect, not the area that the turned text covers.
    MeasureText(this, Text, Font, OutRect, StringFormat, Result);
    TGPRectF Layout = OutRect;
    if (Angle != 0) {
        const TGPPointF C{OutRect.X + OutRect.Width / 2, OutRect.Y + OutRect.Height / 2};
        // The layout is moved so that its centre lies on the origin, the point about which
        // RotateTransform turns. OutRect (100, 50, 80, 20) has its centre at (140, 60) and becomes
        // (-40, -10, 80, 20).
        OffsetRectF(Layout, -C.X, -C.Y);
        // With prepended matrices the last one added acts first: points are rotated about the
        // origin and then moved to C. Swapping the two calls would swing the text around the page
        // origin instead.
        TranslateTransform(C.X, C.Y, MatrixOrderPrepend);
        RotateTransform(Angle, MatrixOrderPrepend);
    }
    TGPGraphics::DrawString(Text, -1, Font, Layout, StringFormat, &Brush);
    return Result;
}

TGPRectF TMyGraphics::DrawRotateText(const TGPFont* Font, ARGB Color, const QString& Text, const TGPRectF& OutRect,
                                     StringAlignment AlignmentH, StringAlignment AlignmentV, float Angle)
{
    TGPStringFormat Format(0);
    Format.SetAlignment(AlignmentH);
    Format.SetLineAlignment(AlignmentV);
    // Text too long for the layout is cut at a character and ends in an ellipsis.
    Format.SetTrimming(StringTrimmingEllipsisCharacter);
    return DrawRotateText(Font, Color, Text, OutRect, &Format, Angle);
}

TGPRectF TMyGraphics::DrawRotateText(const QString& FontName, float FontSize, TFontStyles FontStyle, ARGB Color,
                                     const QString& Text, const TGPRectF& OutRect, StringAlignment AlignmentH,
                                     StringAlignment AlignmentV, float Angle)
{
    // Points become tenths of a millimetre before the factor: 72 points are 254 tenths, so 12
    // points give about 42.3.
    const TGPFont Font(FontName, FontSize * 254.0f / 72.0f * FFaktor, FontStyleToGP(FontStyle), UnitMillimeter);
    return DrawRotateText(&Font, Color, Text, OutRect, AlignmentH, AlignmentV, Angle);
}

TGPRectF TMyGraphics::DrawRotateTextRect(const TGPFont* Font, ARGB Color, const QString& Text, const TGPRectF& OutRect,
                                         const TGPStringFormat* StringFormat, float Angle)
{
    // The constant is pi / 180, as the helper takes radians while DrawRotateText takes degrees: 90
    // becomes about 1.5708. The new rectangle replaces OutRect as the layout, and so also decides
    // wrapping and the returned box.
    const TGPRectF R = Angle != 0 ? RotatedRectBounds(OutRect, double(Angle) * 0.017453292519943295) : OutRect;
    return DrawRotateText(Font, Color, Text, R, StringFormat, Angle);
}

TGPRectF TMyGraphics::DrawRotateTextRect(const TGPFont* Font, ARGB Color, const QString& Text, const TGPRectF& OutRect,
                                         StringAlignment AlignmentH, StringAlignment AlignmentV, float Angle)
{
    // The ellipsis trimming of the overload called below goes by R, not by OutRect.
    const TGPRectF R = Angle != 0 ? RotatedRectBounds(OutRect, double(Angle) * 0.017453292519943295) : OutRect;
    return DrawRotateText(Font, Color, Text, R, AlignmentH, AlignmentV, Angle);
}

// ---------------------------------------------------------------- measuring

TGPRectF TMyGraphics::TextRect(const QString& Text, const TGPFont* Font, bool Typographic)
{
    TGPRectF Result{};
    // The parameter Typographic hides the helper function of the same name here. The generic
    // default format adds some room at the ends of the text, the typographic one does not, so
    // measure with the format that will draw.
    MeasureText(this, Text, Font, TGPPointF{0, 0},
                Typographic ? TGPStringFormat::GenericTypographic() : TGPStringFormat::GenericDefault(), Result);
    return Result;
}

TGPRectF TMyGraphics::TextRect(const QString& Text, const TGPFont* Font, const TGPRectF& TxtRect, bool Typographic)
{
    TGPRectF Result{};
    // Unlike the point overload, this one lets the text wrap at the width of TxtRect.
    MeasureText(this, Text, Font, TxtRect,
                Typographic ? TGPStringFormat::GenericTypographic() : TGPStringFormat::GenericDefault(), Result);
    return Result;
}

TGPRectF TMyGraphics::TextRect(const QString& Text, const TGPFontFamily* FontFamily, float FontSize, int32_t FontStyle)
{
    const TGPFont Font(FontFamily, FontSize * FFaktor, FontStyle, UnitMillimeter);
    return TextRect(Text, &Font, true);
}

TGPRectF TMyGraphics::TextRect(const QString& Text, const TGPRectF& TxtRect, const TGPFontFamily* FontFamily,
                               float FontSize, int32_t FontStyle)
{
    // The format is fixed to the shared word-trimming one, so the result can differ from the
    // typographic measure of the overload without a rectangle.
    const TGPFont Font(FontFamily, FontSize * FFaktor, FontStyle, UnitMillimeter);
    TGPRectF Result{};
    MeasureText(this, Text, &Font, TxtRect, SharedWordTrimFormat(), Result);
    return Result;
}

TGPSizeF TMyGraphics::TextSize(const QString& Text, const TGPFont* Font)
{
    const TGPRectF R = TextRect(Text, Font, true);
    return TGPSizeF{R.Width, R.Height};
}

TGPSizeF TMyGraphics::TextSize(const QString& Text, const TGPFontFamily* FontFamily, float FontSize, int32_t FontStyle)
{
    const TGPFont Font(FontFamily, FontSize * FFaktor, FontStyle, UnitMillimeter);
    return TextSize(Text, &Font);
}

TGPSize TMyGraphics::TextSize(const QString& Text, const TGPFontFamily* FontFamily, int32_t FontSizeInPt,
                              int32_t FontStyle)
{
    const TGPSizeF S = TextSize(Text, FontFamily, PointsToTenthMM(float(FontSizeInPt)), FontStyle);
    // Rounded up, so that the whole-number size is never smaller than the measured one: 20.1
    // becomes 21.
    return TGPSize{int32_t(std::ceil(double(S.Width))), int32_t(std::ceil(double(S.Height)))};
}

TGPSizeF TMyGraphics::TextSize(const QString& Text, const TGPFont* Font, float MaxWidth,
                               const TGPStringFormat* StringFormat)
{
    TGPSizeF Result{};
    // Text wraps at MaxWidth and grows downwards; the height of the result tells how much room the
    // lines take.
    MeasureText(this, Text, Font, TGPSizeF{MaxWidth, UnboundedHeight}, StringFormat, Result);
    return Result;
}

float TMyGraphics::TextSize(const QString& Text, const TGPFont* Font, std::vector<TGPRectF>& CharRects,
                            const TGPPointF& Center)
{
    // Measuring only: the boxes are not painted.
    CharRects.clear();
    // Counts UTF-16 units, so a character outside the basic plane takes up two ranges and two
    // boxes.
    const int32_t N = int32_t(Text.size());
    if (N == 0)
        return 0;
    std::vector<TCharacterRange> Ranges;
    Ranges.reserve(size_t(N));
    for (int32_t I = 0; I < N; ++I)
        Ranges.push_back(MakeCharRange(I, 1));
    TGPStringFormat Format(TGPStringFormat::GenericTypographic());
    // Replaces all flags copied from the typographic format rather than adding one to them.
    Format.SetFormatFlags(StringFormatFlagsNoClip);
    Format.SetAlignment(StringAlignmentCenter);
    Format.SetLineAlignment(StringAlignmentCenter);
    Format.SetMeasurableCharacterRanges(N, Ranges.data());
    std::vector<TGPRegion> Regions(static_cast<size_t>(N));
    std::vector<TGPRegion*> Pointers;
    // The pointers are taken once Regions has its final size; growing the vector afterwards would
    // leave them dangling.
    for (auto& R : Regions)
        Pointers.push_back(&R);
    float Sum = 0;
    // The layout has no size and both alignments are centred, so the boxes come out around Center.
    // On failure CharRects stays empty and the sum is 0.
    if (MeasureCharacterRanges(Text, N, Font, TGPRectF{Center.X, Center.Y, 0, 0}, &Format, N, Pointers.data()) == Ok)
        for (auto& R : Regions) {
            TGPRectF B{};
            R.GetBounds(&B, this);
            CharRects.push_back(B);
            Sum += B.Width;
        }
    return Sum;
}

float TMyGraphics::TextWidth(const TGPFont* Font, const QString& Text)
{
    // Blank text is measured at full length with trailing spaces switched on, as it would
    // otherwise have no width. Other text is measured without its tail: "ab  " uses the range from
    // 0 with length 2.
    const bool Blanks = IsOnlySpaces(Text);
    const TCharacterRange Range = MakeCharRange(0, Blanks ? int32_t(Text.size()) : LengthWithoutTrailingBlanks(Text));
    TGPStringFormat Format(0);
    Format.SetMeasurableCharacterRanges(1, &Range);
    if (Blanks)
        Format.SetFormatFlags(StringFormatFlagsMeasureTrailingSpaces);
    TGPRegion Region;
    TGPRegion* Regions[1] = {&Region};
    if (MeasureCharacterRanges(Text, int32_t(Text.size()), Font, TGPRectF{0, 0, 2147483648.0f, 2147483648.0f}, &Format,
                               1, Regions) != Ok)
        return 0;
    TGPRectF B{};
    Region.GetBounds(&B, this);
    // Counts from the layout's left edge at 0, so the gap before the first character is included:
    // a box at 2 with width 30 gives 32.
    return B.X + B.Width;
}

float TMyGraphics::TextWidth(const TGPFont* Font, const QString& Text, std::vector<float>& Widths)
{
    Widths.clear();
    Widths.reserve(size_t(Text.size()));
    // A lone space is a trailing space, which this measure does not count, so the width of "l"
    // takes its place. Widths gets one entry per UTF-16 unit, and their sum need not equal the
    // returned width of the whole text.
    for (QChar C : Text)
        Widths.push_back(TextSize(C == QLatin1Char(' ') ? QStringLiteral("l") : QString(C), Font).Width);
    return TextSize(Text, Font).Width;
}

// ---------------------------------------------------------------- exact bounds

TGPRectF MeasureTextBoundsIn(TMyGraphics* Graphics, const QString& Text, const TGPFont* Font,
                             const TGPRectF& LayoutRect)
{
    const bool Blanks = IsBlankText(Text);
    TGPStringFormat Format(0, 0);
    const TCharacterRange Range = MakeCharRange(0, Blanks ? int32_t(Text.size()) : LengthWithoutTrailingBlanks(Text));
    // The range is set on the format, and the region filled later answers to it: one range, one
    // region.
    Format.SetMeasurableCharacterRanges(1, &Range);
    TGraphicsStateGuard Guard(Graphics);
    // The bounds are wanted for upright text, so any rotation is taken out while measuring; the
    // guard is taken first to cover that change.
    Graphics->NoRotation();
    if (Blanks)
        Format.SetFormatFlags(StringFormatFlagsMeasureTrailingSpaces);
    TGPRegion Region;
    TGPRegion* Regions[1] = {&Region};
    TGPRectF Result{};
    if (Graphics->MeasureCharacterRanges(Text, -1, Font, LayoutRect, &Format, 1, Regions) == Ok)
        Region.GetBounds(&Result, Graphics);
    // Stays an empty rectangle when measuring fails. Otherwise the position is relative to the
    // same origin as LayoutRect, not to the text's own corner.
    return Result;
}

TGPRectF MeasureTextBounds(TMyGraphics* Graphics, const QString& Text, const TGPFont* Font)
{
    // The layout starts at (0, 0), so the X and Y of the result are the gaps before and above the
    // text.
    return MeasureTextBoundsIn(Graphics, Text, Font, TGPRectF{0, 0, MaxSingle, MaxSingle});
}

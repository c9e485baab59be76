// The drawing surface every painter of the program draws through: a GDI+ graphics with a scale factor
// `Faktor` that sizes fonts and bitmaps in the design's tenths of a millimetre, made on a canvas
// (widget, image, painter, device context), on the program's printer or on a GDI+ image.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/gdiplus/Graphics.h"
#include "drawing/gdiplus/GPExtensions.h"
#include "drawing/gdiplus/GPFontInfo.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/gdiplus/TextLine.h"

#include <QStringList>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class TGPBitmap;
class TGPImage;
class TGPMatrix;
class TGPRegion;
class TGPPen;
class TGPBrush;
class TGPFont;
class TGPFontFamily;
class TGPStringFormat;
class TGPGraphicsPath;
class TPrinter;
class QPaintDevice;
class QPainter;

// A platform font as the controls hold it: family name, size in whole points, height in pixels,
// style and colour. Font descriptions of the layout are not platform fonts.
template <class T>
concept VclFontLike = !std::is_base_of_v<TGPFontInfo, T> && requires(const T* F)
{
    {
        F->Name()
        } -> std::convertible_to<QString>;
    {
        F->Size()
        } -> std::convertible_to<int32_t>;
    {
        F->Height()
        } -> std::convertible_to<int32_t>;
    {
        F->Style()
        } -> std::convertible_to<TFontStyles>;
    {
        F->Color()
        } -> std::convertible_to<TColor>;
};

class TMyGraphics : public TGPGraphics {
public:
    // On a canvas. InPixel: page unit pixel at the GDI+ default scale; otherwise millimetres with
    // page scale `Faktor`, so one world unit is one device pixel. DoClear paints opaque white.
    // Antialiased text and smoothing are switched on in both units.
    TMyGraphics(QPaintDevice* Canvas, bool DoClear, bool InPixel);
    // On a painter that is already active (a widget's paint event, a print job).
    TMyGraphics(QPainter* Canvas, bool DoClear, bool InPixel);
    // On the device pixels of a device context, `Faktor` from the screen as for any canvas.
    TMyGraphics(HDC Canvas, bool DoClear, bool InPixel);
    // On the printer's canvas (the running job's page, else its information context), millimetre
    // unit with `Faktor` = 25.4 / the printer's resolution, so one world unit is one logical unit of
    // the canvas: a tenth of a millimetre when the canvas is scaled so. Raises EPrinter "Ausgewählter
    // Drucker ist ungültig" when the printer has no usable device.
    TMyGraphics(TPrinter* Printer, bool DoClear);
    // On the pixels of a GDI+ bitmap: page unit pixel, GDI+ defaults otherwise. A null image or a
    // metafile gives a graphics without surface whose calls fail with a status.
    explicit TMyGraphics(TGPImage* Image);
    ~TMyGraphics() override;

    // Runs Paint for bands of rows of the picture's pixels (RowBands: at least Rows rows each) at the
    // same time, each on a graphics of its own that has this one's state and the band as its clip; the
    // threads of a pool shared by all callers paint them with this one. A tall paint of many small
    // shapes on a raster image thus takes the machine's processors. The bands lie where the picture's
    // height puts them and are painted alike on one thread or many, so the pixels do not depend on the
    // number of processors. Paint must change nothing but the picture's pixels in its band. False,
    // without painting, where the picture is no raster image of its own, the transform turns or
    // slants, the picture is less than two bands high, the clip is no upright rectangle or reaches no
    // band, or this thread paints a band itself.
    bool PaintRowBands(int Rows, const std::function<void(TMyGraphics*)>& Paint);
    // How many threads PaintRowBands paints with at most: Count, or as many as the machine has
    // processors (at most 16) for 0 (the start).
    static void SetRowBandThreads(int Count);

    float Faktor() const { return FFaktor; }
    void SetFaktor(float Value) { FFaktor = Value; }

    // The screen's resolution in dots per inch (96 when no screen answers).
    static int32_t ScreenPixelsPerInch();

    // A new 32-bit ARGB bitmap (owned by the caller) for content of Width x Height: pixels in pixel
    // mode, tenths of a millimetre at this graphics' resolution otherwise; sizes rounded up.
    TGPBitmap* CreateBitmap(float Width, float Height);
    // Rotates the world transform about Center (prepended); nothing for an angle of 0.
    void RotateDeg(const TGPPointF& Center, float Angle);
    void RotateRad(const TGPPointF& Center, double Angle);
    // Cancels the rotation of a world transform made of translations and one rotation.
    void NoRotation();
    // World transform := world transform multiplied by Matrix in Order.
    void MultiplyMatrix(const TGPMatrix* Matrix, MatrixOrder Order);
    // The region's integer bounds on this graphics.
    TRect GetRegionRect(const TGPRegion* Region);

    // -------- fonts, text drawing and measuring, multi-part and circular text
    // (drawing/graphics/MyGraphicsFonts.cpp, MyGraphicsText.cpp, MyGraphicsMultiText.cpp,
    // MyGraphicsCircularText.cpp). Fonts returned belong to the caller. In millimetre mode point
    // sizes become millimetre fonts of PointsToTenthMM(points) x Faktor, else pixel fonts at the
    // screen's resolution.
    std::unique_ptr<TGPFont> CreateFont(const QString& FontName, float SizeInPt, bool Bold, bool Italic);
    std::unique_ptr<TGPFont> CreateFont(const QString& FontName, float SizeInPt, TFontStyles Styles);
    std::unique_ptr<TGPFont> CreateFont(const QString& FontName, float SizeInPt, int32_t Style);
    // Millimetre font of SizeInMM x Faktor whatever the page unit.
    std::unique_ptr<TGPFont> CreateFont(const TGPFontFamily* FontFamily, float SizeInMM, int32_t Style);
    std::unique_ptr<TGPFont> CreateFont(const TGPFontFamily* FontFamily, int32_t SizeInPt, int32_t Style);
    // A font whose cell ascent minus cell descent is Ascent.
    std::unique_ptr<TGPFont> CreateFontAscent(const TGPFontFamily* FontFamily, float Ascent, int32_t Style);
    std::unique_ptr<TGPFont> CreateFontAscent(const TGPFontFamily* FontFamily, float Ascent, int32_t Style, Unit Unit_);
    // Pixel font of the first face the family offers, from the wanted one on.
    std::unique_ptr<TGPFont> CreateFontPx(const QString& FontName, float SizeInPx, bool Bold, bool Italic);
    // Keep GPFont when it still fits, else replace it; a null GPFont is always filled.
    void FontChangeOrCreate(std::unique_ptr<TGPFont>& GPFont, const TGPFontFamily* FontFamily, int32_t NewSize,
                            int32_t NewStyle);
    void FontChangeOrCreate(std::unique_ptr<TGPFont>& GPFont, const QString& Fontname, int32_t NewSize,
                            int32_t NewStyle);
    void FontChangeOrCreate(std::unique_ptr<TGPFont>& GPFont, const TGPFontInfo* FontInfo);
    void FontChangeOrCreate(std::unique_ptr<TGPFont>& GPFont, const TGPFontInfo* FontInfo, int32_t NewStyle);
    void FontChangeOrCreate(std::unique_ptr<TGPFont>& GPFont, const TGPFontInfo* FontInfo, const QString& Fontname);

    // Text drawing; each returns the bounding box of the text as laid out. The alignment overloads
    // leave the shared typographic format with those alignments and the shared brush with the colour.
    using TGPGraphics::DrawString;
    TGPRectF DrawString(const QString& Text, const TGPFont* Font, ARGB Color, const TGPRectF& TxtRect,
                        StringAlignment HAlignment, StringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFont* Font, ARGB Color, float X, float Y,
                        StringAlignment HAlignment, StringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFont* Font, ARGB FontColor, ARGB BkGrColor, float X, float Y,
                        StringAlignment HAlignment, StringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFont* Font, ARGB FontColor, ARGB BkGrColor,
                        const TGPRectF& TxtRect, StringAlignment HAlignment, StringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFont* Font, ARGB FontColor, ARGB BkGrColor,
                        const TGPRectF& TxtRect, const TGPStringFormat* StringFormat);
    TGPRectF DrawString(const QString& Text, const TGPFontFamily* FontFamily, float FontSizeInMM, int32_t FontStyle,
                        ARGB Color, const TGPRectF& TxtRect, StringAlignment HAlignment, StringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFontFamily* FontFamily, float FontSizeInMM, int32_t FontStyle,
                        ARGB FontColor, ARGB BkGrColor, const TGPRectF& TxtRect, StringAlignment HAlignment,
                        StringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFontFamily* FontFamily, float FontSizeInMM, int32_t FontStyle,
                        ARGB Color, const TGPRectF& TxtRect, const TGPStringFormat* Format);
    TGPRectF DrawString(const QString& Text, const TGPFontFamily* FontFamily, int32_t FontSizeInPt, int32_t FontStyle,
                        ARGB Color, const TGPRectF& TxtRect, StringAlignment HAlignment, StringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFontFamily* FontFamily, int32_t FontSizeInPt, int32_t FontStyle,
                        ARGB FontColor, ARGB BkGrColor, const TGPRectF& TxtRect, StringAlignment HAlignment,
                        StringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFontFamily* FontFamily, int32_t FontSizeInPt, int32_t FontStyle,
                        ARGB Color, float X, float Y, StringAlignment HAlignment, StringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFontFamily* FontFamily, int32_t FontSizeInPt, int32_t FontStyle,
                        ARGB Color, const TGPRectF& TxtRect, const TGPStringFormat* Format);
    // Centred on the point by the text's own bounds; Background 0 draws no box.
    TGPRectF DrawStringCentered(const QString& Text, const TGPFont* Font, ARGB Color, float X, float Y,
                                ARGB Background);
    TGPRectF DrawStringCentered(const QString& Text, const TGPFont* Font, ARGB Color, const TGPRectF& TxtRect,
                                ARGB Background);
    TGPRectF DrawStringCentered(const QString& Text, const TGPFontInfo* FontInfo, const TGPRectF& TxtRect,
                                ARGB Background);
    // The baseline on Y; returns the text's width.
    float DrawStringOnBaseline(const QString& Text, const TGPFont* Font, ARGB Color, float X, float Y,
                               StringAlignment HAlignment);
    float DrawStringOnBaseline(const QString& Text, const TGPFontFamily* FontFamily, float FontHeight,
                               int32_t FontStyle, ARGB Color, float X, float Y, StringAlignment HAlignment);
    float DrawStringOnBaseline(const QString& Text, const TGPFontFamily* FontFamily, const TGPFont* Font, ARGB Color,
                               float X, float Y, StringAlignment HAlignment);
    // Centred text on a white box.
    TGPRectF DrawText(const QString& Text, const TGPRectF& OutRect, const TGPFont* Font, ARGB TextColor);
    TGPRectF DrawText(const QString& Text, const TGPRectF& OutRect, ARGB TextColor);
    TGPRectF DrawText(const QString& Text, const TGPRectF& OutRect, int32_t FontSizePt, ARGB TextColor);
    TGPRectF DrawText(const QString& Text, const TGPRectF& OutRect, ARGB TextColor, int32_t FontSize);
    TGPRectF DrawText(const QString& Text, const TRect& OutRect, ARGB TextColor, int32_t FontSize);
    // Turned by Angle degrees about the centre of OutRect; returns the box measured unturned.
    TGPRectF DrawRotateText(const TGPFont* Font, ARGB Color, const QString& Text, const TGPRectF& OutRect,
                            const TGPStringFormat* StringFormat, float Angle);
    TGPRectF DrawRotateText(const TGPFont* Font, ARGB Color, const QString& Text, const TGPRectF& OutRect,
                            StringAlignment AlignmentH, StringAlignment AlignmentV, float Angle);
    TGPRectF DrawRotateText(const QString& FontName, float FontSize, TFontStyles FontStyle, ARGB Color,
                            const QString& Text, const TGPRectF& OutRect, StringAlignment AlignmentH,
                            StringAlignment AlignmentV, float Angle);
    // As DrawRotateText, laid out in the bounds of OutRect turned about its centre.
    TGPRectF DrawRotateTextRect(const TGPFont* Font, ARGB Color, const QString& Text, const TGPRectF& OutRect,
                                const TGPStringFormat* StringFormat, float Angle);
    TGPRectF DrawRotateTextRect(const TGPFont* Font, ARGB Color, const QString& Text, const TGPRectF& OutRect,
                                StringAlignment AlignmentH, StringAlignment AlignmentV, float Angle);

    // Measuring.
    TGPRectF TextRect(const QString& Text, const TGPFont* Font, bool Typographic);
    TGPRectF TextRect(const QString& Text, const TGPFont* Font, const TGPRectF& TxtRect, bool Typographic);
    TGPRectF TextRect(const QString& Text, const TGPFontFamily* FontFamily, float FontSize, int32_t FontStyle);
    TGPRectF TextRect(const QString& Text, const TGPRectF& TxtRect, const TGPFontFamily* FontFamily, float FontSize,
                      int32_t FontStyle);
    TGPSizeF TextSize(const QString& Text, const TGPFont* Font);
    TGPSizeF TextSize(const QString& Text, const TGPFontFamily* FontFamily, float FontSize, int32_t FontStyle);
    TGPSize TextSize(const QString& Text, const TGPFontFamily* FontFamily, int32_t FontSizeInPt, int32_t FontStyle);
    TGPSizeF TextSize(const QString& Text, const TGPFont* Font, float MaxWidth, const TGPStringFormat* StringFormat);
    // One box per character, the text centred on Center; returns the sum of their widths.
    float TextSize(const QString& Text, const TGPFont* Font, std::vector<TGPRectF>& CharRects, const TGPPointF& Center);
    // Right end of the text measured from 0; a text of blanks counts its blanks.
    float TextWidth(const TGPFont* Font, const QString& Text);
    // Also each character's width alone (a blank as "l").
    float TextWidth(const TGPFont* Font, const QString& Text, std::vector<float>& Widths);

    // Rows of texts, each after a colour box (Colors[i] 0: no box).
    void DrawMultiColorText(const TGPFont* Font, ARGB FontColor, const TGPRectF& OutRect, const QStringList& Texte,
                            const TGPColors& Colors, StringAlignment HorzJustify, StringAlignment VertJustify,
                            bool Square, TGPGraphicsPath* Path);
    // Each text after a box hatched with Muster[i] in Colors[i]; NewLineBefore starts a new row.
    void DrawMultiColorText(const TGPFont* Font, ARGB FontColor, const TGPRectF& OutRect, const QStringList& Texte,
                            const TGPColors& Colors, const std::vector<HatchStyle>& Muster, StringAlignment HorzJustify,
                            StringAlignment VertJustify, int32_t NewLineBefore, bool Square, TGPGraphicsPath* Path);
    // One row of texts, each in its font and colour; nothing unless the counts match.
    void DrawMultiFontText(const TGPRectF& OutRect, const QStringList& Texte, const std::vector<const TGPFont*>& Fonts,
                           const std::vector<ARGB>& Colors, StringAlignment HorzJustify, StringAlignment VertJustify);
    void GetMultiTextPos(const TGPFont* GPFont, const TGPRectF& OutRect, const QStringList& Texte,
                         StringAlignment HorzJustify, StringAlignment VertJustify, float BlockLen, float TxtHeight,
                         TTxtPos& TxtPos);

    // Text on concentric circles in OutRect from SWinkel to EWinkel (degrees); with Path the
    // outlines go there instead of being drawn.
    void DrawCircularText(const TGPFont* Font, const TGPBrush* Brush, const TGPRectF& OutRect, const QString& Text,
                          float SWinkel, float EWinkel, StringAlignment Alignment, bool Umgekehrt, bool Umbruch,
                          TGPGraphicsPath* Path);
    void DrawCircularText(const TGPFont* Font, const TGPBrush* Brush, const TRect& OutRect, const QString& Text,
                          float SWinkel, float EWinkel, StringAlignment Alignment, bool Umgekehrt, bool Umbruch,
                          TGPGraphicsPath* Path);
    // The same for a platform font (a control's font: Name, Size in whole points, Height, Style
    // and TColor Color), made into a GDI+ font by NewFont with this graphics' Faktor.
    template <VclFontLike TFontT>
    void FontChangeOrCreate(std::unique_ptr<TGPFont>& GPFont, const TFontT* Font)
    {
        FontChangeOrCreate(GPFont, Font, int32_t(FontStyleToGP(Font->Style())));
    }
    template <VclFontLike TFontT>
    void FontChangeOrCreate(std::unique_ptr<TGPFont>& GPFont, const TFontT* Font, int32_t NewStyle)
    {
        if (GPFont && GPFont->GetStyle() == NewStyle)
            return;
        GPFont.reset();
        GPFont = std::make_unique<TGPFont>(Font->Name(), PointsToTenthMM(float(Font->Size())) * FFaktor, NewStyle,
                                           UnitMillimeter);
    }
    template <VclFontLike TFontT>
    void FontChangeOrCreate(std::unique_ptr<TGPFont>& GPFont, const TFontT* Font, const QString& Fontname)
    {
        GPFont.reset();
        GPFont = std::make_unique<TGPFont>(Fontname, PointsToTenthMM(float(Font->Size())) * FFaktor,
                                           int32_t(FontStyleToGP(Font->Style())), UnitMillimeter);
    }
    template <VclFontLike TFontT>
    TGPRectF DrawRotateText(const TFontT* Font, ARGB Color, const QString& Text, const TGPRectF& OutRect,
                            const TGPStringFormat* StringFormat, float Angle)
    {
        const auto F = PlatformFont(Font);
        return DrawRotateText(F.get(), Color, Text, OutRect, StringFormat, Angle);
    }
    template <VclFontLike TFontT>
    TGPRectF DrawRotateText(const TFontT* Font, TColor Color, const QString& Text, const TRect& OutRect,
                            const TGPStringFormat* StringFormat, float Angle)
    {
        return DrawRotateText(Font, ColorToARGB(Color), Text, RectToRectF(OutRect), StringFormat, Angle);
    }
    template <VclFontLike TFontT>
    TGPRectF DrawRotateText(const TFontT* Font, ARGB Color, const QString& Text, const TGPRectF& OutRect,
                            StringAlignment AlignmentH, StringAlignment AlignmentV, float Angle)
    {
        const auto F = PlatformFont(Font);
        return DrawRotateText(F.get(), Color, Text, OutRect, AlignmentH, AlignmentV, Angle);
    }
    template <VclFontLike TFontT>
    TGPRectF DrawRotateText(const TFontT* Font, TColor Color, const QString& Text, const TRect& OutRect,
                            StringAlignment AlignmentH, StringAlignment AlignmentV, float Angle)
    {
        return DrawRotateText(Font, ColorToARGB(Color), Text, RectToRectF(OutRect), AlignmentH, AlignmentV, Angle);
    }
    template <VclFontLike TFontT>
    TGPRectF TextRect(const QString& Text, const TFontT* Font, bool Typographic)
    {
        const auto F = PlatformFont(Font);
        return TextRect(Text, F.get(), Typographic);
    }
    template <VclFontLike TFontT>
    TGPSizeF TextSize(const QString& Text, const TFontT* Font)
    {
        const auto F = PlatformFont(Font);
        return TextSize(Text, F.get());
    }
    template <VclFontLike TFontT>
    void DrawMultiColorText(const TFontT* Font, const TGPRectF& OutRect, const QStringList& Texte,
                            const TGPColors& Colors, StringAlignment HorzJustify, StringAlignment VertJustify,
                            bool Square)
    {
        const auto F = PlatformFont(Font);
        DrawMultiColorText(F.get(), ColorToARGB(Font->Color()), OutRect, Texte, Colors, HorzJustify, VertJustify,
                           Square, nullptr);
    }
    template <VclFontLike TFontT>
    void DrawMultiColorText(const TFontT* Font, const TRect& OutRect, const QStringList& Texte, const TGPColors& Colors,
                            StringAlignment HorzJustify, StringAlignment VertJustify, bool Square)
    {
        DrawMultiColorText(Font, RectToRectF(OutRect), Texte, Colors, HorzJustify, VertJustify, Square);
    }
    template <VclFontLike TFontT>
    void DrawMultiColorText(const TFontT* Font, const TGPRectF& OutRect, const QStringList& Texte,
                            const TGPColors& Colors, const std::vector<HatchStyle>& Muster, StringAlignment HorzJustify,
                            StringAlignment VertJustify, int32_t NewLineBefore, bool Square)
    {
        const auto F = PlatformFont(Font);
        DrawMultiColorText(F.get(), ColorToARGB(Font->Color()), OutRect, Texte, Colors, Muster, HorzJustify,
                           VertJustify, NewLineBefore, Square, nullptr);
    }
    template <VclFontLike TFontT>
    void DrawMultiColorText(const TFontT* Font, const TRect& OutRect, const QStringList& Texte, const TGPColors& Colors,
                            const std::vector<HatchStyle>& Muster, StringAlignment HorzJustify,
                            StringAlignment VertJustify, int32_t NewLineBefore, bool Square)
    {
        DrawMultiColorText(Font, RectToRectF(OutRect), Texte, Colors, Muster, HorzJustify, VertJustify, NewLineBefore,
                           Square);
    }
    // -------- end of fonts and text

    // -------- pictures
    using TGPGraphics::DrawImage;
    // The whole bitmap into DestRect, greyed through the shared grey attributes when asked.
    Status DrawImage(TGPBitmap* Bitmap, const TGPRect& DestRect, bool GrayScale);
    // The whole bitmap into DestRect. Transparent: near-white (each channel 0xF0..0xFF) is not drawn,
    // also when drawn grey; GrayScale: grey that leaves greys alone. The caller's bitmap is never
    // changed. InvalidParameter for a null bitmap.
    Status DrawImage(TGPBitmap* Bitmap, const TGPRectF& DestRect, bool Transparent, bool GrayScale, bool WMS);
    // SrcRect of the bitmap in SrcUnit into DestRect; grey here turns greys grey too (their alpha
    // grows by the grey value), except with WMS on a library older than version 6.
    Status DrawImage(TGPBitmap* Bitmap, const TGPRectF& DestRect, const TGPRectF& SrcRect, Unit SrcUnit,
                     bool Transparent, bool GrayScale, bool WMS);
    // The image as large as fits into OutRect with its aspect ratio, centred.
    Status DrawScaledImage(TGPImage* Image, const TGPRect& OutRect);
    Status DrawScaledImage(TGPImage* Image, const TGPRectF& OutRect);
    // As DrawScaledImage; returns the rectangle drawn into.
    TGPRectF PaintImage(TGPImage* Image, const TGPRectF& OutRect);

    // -------- rounded rectangles and offset paths (drawing/graphics/RoundRects.cpp)
    using TGPGraphics::DrawPath;
    using TGPGraphics::FillPath;
    Status DrawRoundedRect(const TGPPen* Pen, const TGPRectF& Rect, float RX, float RY);
    Status DrawRoundedRect(const TGPPen* Pen, float X, float Y, float Width, float Height, float RX, float RY);
    Status DrawRoundedRect(const TGPPen* Pen, const TGPRect& Rect, int32_t RX, int32_t RY);
    Status DrawRoundedRect(const TGPPen* Pen, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t RX,
                           int32_t RY);
    Status FillRoundRect(const TGPBrush* Brush, const TGPRectF& Rect, float RoundW, float RoundH);
    Status FillRoundRect(const TGPBrush* Brush, const TGPRect& Rect, int32_t RoundW, int32_t RoundH);
    Status FillRoundRect(const TGPBrush* Brush, const TRect& Rect, int32_t RoundW, int32_t RoundH);
    Status FillRoundedRect(const TGPBrush* Brush, const TGPRectF& Rect, float RX, float RY);
    Status FillRoundedRect(const TGPBrush* Brush, float X, float Y, float Width, float Height, float RX, float RY);
    // Path drawn or filled moved by Pos; the caller's path is not changed.
    Status DrawPath(const TGPPen* Pen, const TGPGraphicsPath* Path, const TGPPointF& Pos);
    Status FillPath(const TGPBrush* Brush, const TGPGraphicsPath* Path, const TGPPointF& Pos);

private:
    template <VclFontLike TFontT>
    std::unique_ptr<TGPFont> PlatformFont(const TFontT* Font) const
    {
        return NewFont(Font->Name(), int32_t(Font->Height()), int32_t(Font->Size()), Font->Style(), FFaktor);
    }

    TMyGraphics(std::unique_ptr<TDeviceContext> View, TPrinter* Printer, bool DoClear);
    void SetupCanvas(bool DoClear, bool InPixel);

    float FFaktor = 0;
    // Printer graphics: a context over the printer canvas's painter whose device units are the
    // canvas's logical units, so the canvas's mapping applies to everything drawn here.
    std::unique_ptr<TDeviceContext> FPrinterView;
};

// Bounds of the whole text as laid out in LayoutRect, measured without the world transform's
// rotation; a text of blanks keeps its width.
TGPRectF MeasureTextBoundsIn(TMyGraphics* Graphics, const QString& Text, const TGPFont* Font,
                             const TGPRectF& LayoutRect);
TGPRectF MeasureTextBounds(TMyGraphics* Graphics, const QString& Text, const TGPFont* Font);

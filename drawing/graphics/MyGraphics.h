// The drawing surface every painter of the program draws through: a GDI+ graphics with a scale factor
// `Faktor` that sizes fonts and bitmaps in the design's tenths of a millimetre, made on a canvas
// (widget, image, painter, device context), on the program's printer or on a GDI+ image.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/gdiplus/Graphics.h"

#include <memory>

class TGPBitmap;
class TGPImage;
class TGPMatrix;
class TGPRegion;
class TGPPen;
class TGPBrush;
class TGPGraphicsPath;
class TPrinter;
class QPaintDevice;
class QPainter;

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
    TMyGraphics(std::unique_ptr<TDeviceContext> View, TPrinter* Printer, bool DoClear);
    void SetupCanvas(bool DoClear, bool InPixel);

    float FFaktor = 0;
    // Printer graphics: a context over the printer canvas's painter whose device units are the
    // canvas's logical units, so the canvas's mapping applies to everything drawn here.
    std::unique_ptr<TDeviceContext> FPrinterView;
};

// The drawing surface of the GDI+ object model over a QPainter: on an image or bitmap, on any
// QPaintDevice (widget, printer) or on a GDI device context.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/gdiplus/AreaPieces.h"
#include "platform/gdiplus/Matrix.h"

#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPainter;
class QPaintDevice;
class TDeviceContext;
using HDC = TDeviceContext*;
class TGPBrush;
class TGPPathGradientBrush;
class TGPPen;
class TGPGraphicsPath;
class TGPRegion;
class TGPFont;
class TGPFontFamily;
class TGPStringFormat;
class TGPImage;
class TGPImageAttributes;

class TGPGraphics : public TGPBase {
public:
    // Paints on Device through a painter of its own.
    explicit TGPGraphics(QPaintDevice* Device);
    // Paints on the pixels of a bitmap (InvalidParameter status for a metafile or no image).
    explicit TGPGraphics(TGPImage* Image);
    // Paints through a painter owned elsewhere; its transform now is taken as device space.
    explicit TGPGraphics(QPainter* Painter);
    // Paints in the device pixels of a device context (its mapping mode does not apply).
    explicit TGPGraphics(HDC DC);
    ~TGPGraphics() override;
    TGPGraphics(const TGPGraphics&) = delete;
    TGPGraphics& operator=(const TGPGraphics&) = delete;

    [[nodiscard]] static TGPGraphics* FromImage(TGPImage* Image) { return new TGPGraphics(Image); }
    [[nodiscard]] static TGPGraphics* FromHDC(HDC DC) { return new TGPGraphics(DC); }

    Status Flush(FlushIntention Intention = FlushIntentionFlush);
    // A device context over this graphics' surface in device pixels, for GDI calls in between;
    // null without a surface or while one is out. Hand it back with ReleaseHDC before drawing on.
    HDC GetHDC();
    void ReleaseHDC(HDC DC);

    // -------- state
    Status SetSmoothingMode(SmoothingMode Mode);
    SmoothingMode GetSmoothingMode() const { return FState.Smoothing; }
    Status SetInterpolationMode(InterpolationMode Mode);
    InterpolationMode GetInterpolationMode() const { return FState.Interpolation; }
    Status SetCompositingMode(CompositingMode Mode);
    CompositingMode GetCompositingMode() const { return FState.Compositing; }
    Status SetCompositingQuality(CompositingQuality Quality);
    CompositingQuality GetCompositingQuality() const { return FState.CompositingQ; }
    Status SetPixelOffsetMode(PixelOffsetMode Mode);
    PixelOffsetMode GetPixelOffsetMode() const { return FState.PixelOffset; }
    Status SetTextRenderingHint(TextRenderingHint Hint);
    TextRenderingHint GetTextRenderingHint() const { return FState.TextHint; }
    Status SetTextContrast(uint32_t Contrast);
    // Areas filled from here on come back unchanged label after label (a field painted on every
    // label of a sheet): a linear gradient is laid over the area's cached coverage on raster images,
    // its edges within an eighth of a pixel of the rasterizer's.
    void SetRepeatedAreas(bool Value) { FState.RepeatedAreas = Value; }
    bool RepeatedAreas() const { return FState.RepeatedAreas; }
    uint32_t GetTextContrast() const { return FState.TextContrast; }
    Status SetRenderingOrigin(int32_t X, int32_t Y);
    Status GetRenderingOrigin(int32_t* X, int32_t* Y) const;

    GraphicsState Save();
    Status Restore(GraphicsState State);
    GraphicsContainer BeginContainer();
    Status EndContainer(GraphicsContainer State);

    // -------- transforms
    Status SetTransform(const TGPMatrix* Matrix);
    Status GetTransform(TGPMatrix* Matrix) const;
    Status ResetTransform();
    Status MultiplyTransform(const TGPMatrix* Matrix, MatrixOrder Order = MatrixOrderPrepend);
    Status TranslateTransform(float DX, float DY, MatrixOrder Order = MatrixOrderPrepend);
    Status ScaleTransform(float SX, float SY, MatrixOrder Order = MatrixOrderPrepend);
    Status RotateTransform(float Angle, MatrixOrder Order = MatrixOrderPrepend);
    Status SetPageUnit(Unit PageUnit);
    Unit GetPageUnit() const { return FState.PageUnit; }
    Status SetPageScale(float Scale);
    float GetPageScale() const { return FState.PageScale; }
    float GetDpiX() const { return float(FDpiX); }
    float GetDpiY() const { return float(FDpiY); }
    [[nodiscard]] Status TransformPoints(CoordinateSpace DestSpace, CoordinateSpace SrcSpace, TGPPointF* Points,
                                         int32_t Count) const;
    [[nodiscard]] Status TransformPoints(CoordinateSpace DestSpace, CoordinateSpace SrcSpace, TGPPoint* Points,
                                         int32_t Count) const;

    // -------- clipping (kept in device space, so later transforms do not move it)
    Status SetClip(const TGPGraphics* Graphics, CombineMode Mode = CombineModeReplace);
    Status SetClip(const TGPRectF& Rect, CombineMode Mode = CombineModeReplace);
    Status SetClip(const TGPRect& Rect, CombineMode Mode = CombineModeReplace);
    Status SetClip(const TGPGraphicsPath* Path, CombineMode Mode = CombineModeReplace);
    Status SetClip(const TGPRegion* Region, CombineMode Mode = CombineModeReplace);
    Status IntersectClip(const TGPRectF& Rect);
    Status IntersectClip(const TGPRect& Rect);
    Status IntersectClip(const TGPRegion* Region);
    Status ExcludeClip(const TGPRectF& Rect);
    Status ExcludeClip(const TGPRect& Rect);
    Status ExcludeClip(const TGPRegion* Region);
    Status ResetClip();
    Status TranslateClip(float DX, float DY);
    // Intersects the clip with a rectangle of device pixels, such as RowBands gives.
    Status IntersectDeviceClip(const QRectF& Pixels);
    Status GetClip(TGPRegion* Region) const;
    Status GetClipBounds(TGPRectF* Rect) const;
    Status GetClipBounds(TGPRect* Rect) const;
    Status GetVisibleClipBounds(TGPRectF* Rect) const;
    Status GetVisibleClipBounds(TGPRect* Rect) const;
    bool IsClipEmpty() const;
    bool IsVisibleClipEmpty() const;
    bool IsVisible(float X, float Y) const;
    bool IsVisible(const TGPPointF& Point) const;
    bool IsVisible(const TGPPoint& Point) const;
    bool IsVisible(const TGPRectF& Rect) const;
    bool IsVisible(const TGPRect& Rect) const;

    // -------- drawing
    Status Clear(ARGB Color);

    Status DrawLine(const TGPPen* Pen, float X1, float Y1, float X2, float Y2);
    Status DrawLine(const TGPPen* Pen, const TGPPointF& Pt1, const TGPPointF& Pt2);
    Status DrawLine(const TGPPen* Pen, const TGPPoint& Pt1, const TGPPoint& Pt2);
    Status DrawLines(const TGPPen* Pen, const TGPPointF* Points, int32_t Count);
    Status DrawLines(const TGPPen* Pen, const TGPPoint* Points, int32_t Count);
    Status DrawArc(const TGPPen* Pen, float X, float Y, float Width, float Height, float StartAngle, float SweepAngle);
    Status DrawArc(const TGPPen* Pen, const TGPRectF& Rect, float StartAngle, float SweepAngle);
    Status DrawArc(const TGPPen* Pen, const TGPRect& Rect, float StartAngle, float SweepAngle);
    Status DrawBezier(const TGPPen* Pen, float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4,
                      float Y4);
    Status DrawBezier(const TGPPen* Pen, const TGPPointF& Pt1, const TGPPointF& Pt2, const TGPPointF& Pt3,
                      const TGPPointF& Pt4);
    Status DrawBezier(const TGPPen* Pen, const TGPPoint& Pt1, const TGPPoint& Pt2, const TGPPoint& Pt3,
                      const TGPPoint& Pt4);
    Status DrawBeziers(const TGPPen* Pen, const TGPPointF* Points, int32_t Count);
    Status DrawBeziers(const TGPPen* Pen, const TGPPoint* Points, int32_t Count);
    Status DrawRectangle(const TGPPen* Pen, const TGPRectF& Rect);
    Status DrawRectangle(const TGPPen* Pen, const TGPRect& Rect);
    Status DrawRectangle(const TGPPen* Pen, float X, float Y, float Width, float Height);
    Status DrawRectangles(const TGPPen* Pen, const TGPRectF* Rects, int32_t Count);
    Status DrawRectangles(const TGPPen* Pen, const TGPRect* Rects, int32_t Count);
    Status DrawEllipse(const TGPPen* Pen, const TGPRectF& Rect);
    Status DrawEllipse(const TGPPen* Pen, const TGPRect& Rect);
    Status DrawEllipse(const TGPPen* Pen, float X, float Y, float Width, float Height);
    Status DrawPie(const TGPPen* Pen, const TGPRectF& Rect, float StartAngle, float SweepAngle);
    Status DrawPie(const TGPPen* Pen, const TGPRect& Rect, float StartAngle, float SweepAngle);
    Status DrawPie(const TGPPen* Pen, float X, float Y, float Width, float Height, float StartAngle, float SweepAngle);
    Status DrawPolygon(const TGPPen* Pen, const TGPPointF* Points, int32_t Count);
    Status DrawPolygon(const TGPPen* Pen, const TGPPoint* Points, int32_t Count);
    Status DrawCurve(const TGPPen* Pen, const TGPPointF* Points, int32_t Count);
    Status DrawCurve(const TGPPen* Pen, const TGPPointF* Points, int32_t Count, float Tension);
    Status DrawCurve(const TGPPen* Pen, const TGPPointF* Points, int32_t Count, int32_t Offset,
                     int32_t NumberOfSegments, float Tension = 0.5f);
    Status DrawCurve(const TGPPen* Pen, const TGPPoint* Points, int32_t Count, float Tension = 0.5f);
    Status DrawClosedCurve(const TGPPen* Pen, const TGPPointF* Points, int32_t Count, float Tension = 0.5f);
    Status DrawClosedCurve(const TGPPen* Pen, const TGPPoint* Points, int32_t Count, float Tension = 0.5f);
    Status DrawPath(const TGPPen* Pen, const TGPGraphicsPath* Path);

    Status FillRectangle(const TGPBrush* Brush, const TGPRectF& Rect);
    Status FillRectangle(const TGPBrush* Brush, const TGPRect& Rect);
    Status FillRectangle(const TGPBrush* Brush, float X, float Y, float Width, float Height);
    Status FillRectangles(const TGPBrush* Brush, const TGPRectF* Rects, int32_t Count);
    Status FillRectangles(const TGPBrush* Brush, const TGPRect* Rects, int32_t Count);
    Status FillPolygon(const TGPBrush* Brush, const TGPPointF* Points, int32_t Count,
                       FillMode Mode = FillModeAlternate);
    Status FillPolygon(const TGPBrush* Brush, const TGPPoint* Points, int32_t Count, FillMode Mode = FillModeAlternate);
    Status FillEllipse(const TGPBrush* Brush, const TGPRectF& Rect);
    Status FillEllipse(const TGPBrush* Brush, const TGPRect& Rect);
    Status FillEllipse(const TGPBrush* Brush, float X, float Y, float Width, float Height);
    Status FillPie(const TGPBrush* Brush, const TGPRectF& Rect, float StartAngle, float SweepAngle);
    Status FillPie(const TGPBrush* Brush, const TGPRect& Rect, float StartAngle, float SweepAngle);
    Status FillPie(const TGPBrush* Brush, float X, float Y, float Width, float Height, float StartAngle,
                   float SweepAngle);
    Status FillClosedCurve(const TGPBrush* Brush, const TGPPointF* Points, int32_t Count,
                           FillMode Mode = FillModeAlternate, float Tension = 0.5f);
    Status FillClosedCurve(const TGPBrush* Brush, const TGPPoint* Points, int32_t Count,
                           FillMode Mode = FillModeAlternate, float Tension = 0.5f);
    Status FillPath(const TGPBrush* Brush, const TGPGraphicsPath* Path);
    // FillPath of each path with its brush (both lists of one length). On a raster device the
    // gradients of one colour scheme are rendered together: patterns of many small figures.
    Status FillPathGradients(const std::vector<const TGPPathGradientBrush*>& Brushes,
                             const std::vector<const TGPGraphicsPath*>& Paths);
    // FillPath for glyph outlines: on a raster device with a plain colour the letters are drawn from
    // the figure mask cache however few they are (placed to a quarter pixel, see AreaPieces.h).
    Status FillGlyphs(const TGPBrush* Brush, const TGPGraphicsPath* Path);
    // On a device that keeps text (printer, PDF file), for a path made wholly of glyphs whose font
    // glyph is known (GlyphRun.h): the glyphs can go out as text, which also makes them searchable.
    bool CanDrawGlyphText(const TGPGraphicsPath* Path) const;
    // Draws the marked glyphs of Path as text in a plain colour, each exactly where its outline lies
    // (bodies in GraphicsGlyphText.cpp).
    Status DrawGlyphText(const TGPGraphicsPath* Path, ARGB Color);
    Status FillRegion(const TGPBrush* Brush, const TGPRegion* Region);

    // text and image members (bodies in GraphicsText.cpp and GraphicsImage.cpp)
    Status DrawString(const QString& Text, int32_t Length, const TGPFont* Font, const TGPRectF& LayoutRect,
                      const TGPStringFormat* Format, const TGPBrush* Brush);
    Status DrawString(const QString& Text, int32_t Length, const TGPFont* Font, const TGPPointF& Origin,
                      const TGPBrush* Brush);
    Status DrawString(const QString& Text, int32_t Length, const TGPFont* Font, const TGPPointF& Origin,
                      const TGPStringFormat* Format, const TGPBrush* Brush);
    [[nodiscard]] Status MeasureString(const QString& Text, int32_t Length, const TGPFont* Font,
                                       const TGPRectF& LayoutRect, const TGPStringFormat* Format, TGPRectF* BoundingBox,
                                       int32_t* CodepointsFitted = nullptr, int32_t* LinesFilled = nullptr) const;
    [[nodiscard]] Status MeasureString(const QString& Text, int32_t Length, const TGPFont* Font,
                                       const TGPSizeF& LayoutRectSize, const TGPStringFormat* Format, TGPSizeF* Size,
                                       int32_t* CodepointsFitted = nullptr, int32_t* LinesFilled = nullptr) const;
    [[nodiscard]] Status MeasureString(const QString& Text, int32_t Length, const TGPFont* Font,
                                       const TGPPointF& Origin, const TGPStringFormat* Format,
                                       TGPRectF* BoundingBox) const;
    [[nodiscard]] Status MeasureString(const QString& Text, int32_t Length, const TGPFont* Font,
                                       const TGPRectF& LayoutRect, TGPRectF* BoundingBox) const;
    [[nodiscard]] Status MeasureString(const QString& Text, int32_t Length, const TGPFont* Font,
                                       const TGPPointF& Origin, TGPRectF* BoundingBox) const;
    // Regions: RegionCount region objects owned by the caller, one per measurable range.
    [[nodiscard]] Status MeasureCharacterRanges(const QString& Text, int32_t Length, const TGPFont* Font,
                                                const TGPRectF& LayoutRect, const TGPStringFormat* Format,
                                                int32_t RegionCount, TGPRegion** Regions) const;
    Status DrawImage(TGPImage* Image, const TGPPointF& Point);
    Status DrawImage(TGPImage* Image, const TGPPoint& Point);
    Status DrawImage(TGPImage* Image, float X, float Y);
    Status DrawImage(TGPImage* Image, const TGPRectF& Rect);
    Status DrawImage(TGPImage* Image, const TGPRect& Rect);
    Status DrawImage(TGPImage* Image, float X, float Y, float Width, float Height);
    // DestPoints: 3 points (upper left, upper right, lower left of a parallelogram).
    Status DrawImage(TGPImage* Image, const TGPPointF* DestPoints, int32_t Count);
    Status DrawImage(TGPImage* Image, float X, float Y, float SrcX, float SrcY, float SrcWidth, float SrcHeight,
                     Unit SrcUnit);
    Status DrawImage(TGPImage* Image, const TGPRectF& DestRect, float SrcX, float SrcY, float SrcWidth, float SrcHeight,
                     Unit SrcUnit, const TGPImageAttributes* ImageAttributes = nullptr);
    Status DrawImage(TGPImage* Image, const TGPRect& DestRect, int32_t SrcX, int32_t SrcY, int32_t SrcWidth,
                     int32_t SrcHeight, Unit SrcUnit, const TGPImageAttributes* ImageAttributes = nullptr);
    Status DrawImage(TGPImage* Image, const TGPPointF* DestPoints, int32_t Count, float SrcX, float SrcY,
                     float SrcWidth, float SrcHeight, Unit SrcUnit,
                     const TGPImageAttributes* ImageAttributes = nullptr);
    // end of text and image members

    // -------- for the other members of the layer
    // The painter, made ready for drawing in world coordinates: transform (world to device,
    // then the device's own), clip, render hints and composition mode. Null without a surface.
    // A printer's page then counts as painted anywhere (platform/gdi/PageInk.h).
    QPainter* Painter();
    QPainter* Painter() const { return const_cast<TGPGraphics*>(this)->Painter(); }
    // The painter as it stands, for asking about its device and engine: nothing is set on it and a
    // printer's page does not count as painted. Null without a surface.
    const QPainter* PaintTarget() const { return FPainter; }
    // World to device pixels (page unit, page scale and world transform).
    QTransform WorldToDevice() const;
    // Page units to device pixels.
    QTransform PageToDevice() const;
    // Device pixels to the painter's coordinates (the device's own transform, pixel offset).
    QTransform DeviceToPainter() const;
    // World to the painter's coordinates: WorldToDevice() * DeviceToPainter().
    QTransform WorldToPainter() const;
    // The raster image of 32 bits per pixel the painter paints on with a transform that moves or
    // scales it at most: one that painters of their own may share, each painting rows of its own
    // (RowBands). Null for any other device.
    QImage* SharedRasterImage() const;
    // The shared raster image cut into bands of whole rows of pixels at places that depend on its
    // height alone: as many bands of at least Rows rows as it holds, at most MaxRowBands, of equal
    // height but for a row. Those the clip lets paint reach, as rectangles of device pixels for
    // IntersectDeviceClip. Empty where there is no such image, it is less than two bands high, the
    // clip is no upright rectangle or reaches no band.
    static constexpr int MaxRowBands = 16;
    std::vector<QRectF> RowBands(int Rows) const;
    // Takes over the state of Source, which paints on a device of the same pixels: transforms, clip,
    // modes and resolution, with the painter's own transform the device starts from.
    void TakeState(const TGPGraphics& Source);
    // The clip in device pixels; nullopt when there is none.
    const std::optional<QPainterPath>& DeviceClip() const { return FState.Clip; }
    // The device's size in device pixels (empty when unknown).
    QRectF DeviceBounds() const { return FDeviceBounds; }
    // A world rectangle that holds every pixel of the device the clip lets paint reach, a pixel
    // round it included: what lies outside it cannot show. Nullopt when the device's extent is
    // unknown or the world cannot be mapped back.
    std::optional<QRectF> VisibleWorldRect() const;
    // Fills Area (world coordinates) through Brush, with the clip and transform applied; a plain
    // colour on a raster device in pieces from MinPieceElements elements on (AreaPieces.h).
    Status FillWorldArea(const TGPBrush* Brush, const QPainterPath& Area, int MinPieceElements = PiecesMinElements);
    // Fills Area (world coordinates) in a plain colour.
    Status FillWorldArea(ARGB Color, const QPainterPath& Area);
    // Strokes Path (world coordinates) with Pen.
    Status StrokeWorldPath(const TGPPen* Pen, const QPainterPath& Path);
    // Fills Area (world coordinates) with the colours Colors paints, premultiplied, for a rectangle of
    // device pixels under the world-to-device transform it is given, anti-aliased and within the
    // clip, from coverage masks (GlyphMasks.h); false without drawing where they do not apply.
    using TDeviceColors = std::function<QImage(const QRect&, const QTransform&)>;
    bool FillWithColors(const QPainterPath& Area, const TDeviceColors& Colors);
    // Whether filling Area in Color (nullopt: a brush of many colours) leaves the surface as it is.
    bool PaintsNothing(const QPainterPath& Area, std::optional<ARGB> Color) const;

private:
    struct TState {
        TGPTransformState World{true};
        Unit PageUnit = UnitDisplay;
        float PageScale = 1;
        std::optional<QPainterPath> Clip;
        SmoothingMode Smoothing = SmoothingModeNone;
        InterpolationMode Interpolation = InterpolationModeBilinear;
        CompositingMode Compositing = CompositingModeSourceOver;
        CompositingQuality CompositingQ = CompositingQualityDefault;
        PixelOffsetMode PixelOffset = PixelOffsetModeNone;
        TextRenderingHint TextHint = TextRenderingHintSystemDefault;
        uint32_t TextContrast = 4;
        bool RepeatedAreas = false;
        QTransform Container; // page space of the current container in the outer world
    };

    void InitDevice(QPaintDevice* Device);
    Status CombineClip(const QPainterPath& DeviceArea, CombineMode Mode);
    QPainterPath WorldToDeviceArea(const QPainterPath& Area) const;
    QPainterPath ClipOrDevice() const;
    // Device pixels per page unit along an axis of resolution Dpi.
    double UnitToPixels(Unit U, double Dpi) const;
    Status DrawShape(const TGPPen* Pen, const TGPGraphicsPath& Path);
    Status FillShape(const TGPBrush* Brush, const TGPGraphicsPath& Path);
    // The image the painter draws on, where outlines may be laid on it from coverage masks
    // (GlyphMasks.h): a raster image of 32 bits, anti-aliased source-over drawing at full opacity.
    QImage* MaskImage() const;
    // Fills the upright rectangle World (world coordinates) in
    // Color straight on a raster image under a transform without shear or rotation and a clip that is
    // none or an upright rectangle: the pixels of filling its outline, without making one. False where
    // it does not apply, without drawing.
    bool FillUprightRect(const QRectF& World, ARGB Color);
    // A solid fill of one rectangle laid from the shared mask of its corners on a raster image, as
    // FillWorldArea would lay its outline's; false where that does not apply.
    bool FillRectangleMask(const TGPBrush* Brush, const TGPRectF& Rect);
    // A solid line along an axis as the rectangle its stroke covers, drawn by FillUprightRect.
    bool DrawAxisLine(const TGPPen* Pen, float X1, float Y1, float X2, float Y2);
    // Fills Area (world coordinates) in Color or through Brush (a solid colour or a linear gradient)
    // from coverage masks, the clip's shape included, or strokes it with Pen; false where it does not
    // apply, without drawing.
    bool DrawMasked(const QPainterPath& Area, const TGPBrush* Brush, std::optional<ARGB> Color, const QPen* Pen,
                    const TDeviceColors* Colors = nullptr);

    // Painter() without noting the page painted: for the members that note where they paint. Drawing
    // whose ink box (painter coordinates) is given may find the painter without our clip where the clip
    // would cut nothing of it. KeepPen leaves the pen as it is, for drawing that sets its own (text):
    // a printer then keeps the pen it has instead of being given it again.
    QPainter* SyncPainter(const QRectF* Ink = nullptr, bool KeepPen = false);

    std::unique_ptr<QPainter> FOwnedPainter;
    QPainter* FPainter = nullptr;
    // The clip last given to the painter, in device pixels, with the painter transform
    // it was given under: the raster engine builds its clip data anew for every clip it is given.
    bool FClipApplied = false;
    std::optional<QPainterPath> FAppliedClip;
    QTransform FAppliedClipTransform;
    uint64_t FAppliedClipStamp = 0; // a shared painter's stamp for the clip we gave it (PainterClip.h)
    std::unique_ptr<TDeviceContext> FHdc;
    QTransform FBase;
    double FDpiX = 96;
    double FDpiY = 96;
    bool FPrinter = false;
    QRectF FDeviceBounds;
    TState FState;
    std::map<uint32_t, TState> FSaved;
    uint32_t FNextToken = 1;
    // The transforms of the state they were made for: a table paints thousands of cells under one.
    struct TTransforms {
        bool Valid = false;
        QTransform World, Container, Base;
        double PageScale = 1, DpiX = 0, DpiY = 0;
        Unit PageUnit = UnitDisplay;
        PixelOffsetMode PixelOffset = PixelOffsetModeNone;
        bool Printer = false;
        QTransform PageToDevice, WorldToDevice, DeviceToPainter, WorldToPainter;
    };
    mutable TTransforms FTransforms;
    const TTransforms& Transforms() const;
};

// Image members of TGPGraphics: every DrawImage overload ends in DrawImageOnto.
#include "platform/gdiplus/Graphics.h"

#include "platform/gdiplus/Image.h"

#include <QPainter>

#include <utility>

namespace {

// Length in pixels of the image of a value in the source unit.
double SourceToPixels(double V, Unit U, double Dpi)
{
    // The value goes through inches: 2 inches at 96 dpi give 192 pixels. A unit for which
    // InchesPerUnit gives nothing above zero has no length of its own, and the value passes
    // through as pixels already.
    const double I = InchesPerUnit(U);
    return I > 0 ? V * I * Dpi : V;
}

// Parallelogram (upper left, upper right, lower left) from the source rectangle in image pixels.
Status DrawImageOnto(TGPGraphics& G, TGPImage* Image, const QPointF& P0, const QPointF& P1, const QPointF& P2,
                     QRectF Src, const TGPImageAttributes* Attributes)
{
    QPainter* P = G.Painter();
    if (!P)
        return InvalidParameter;
    // An empty source is no error, there is just nothing to draw. A negative size goes on: it is a
    // mirrored source.
    if (Src.width() == 0 || Src.height() == 0)
        return Ok;
    const bool Smooth = G.GetInterpolationMode() != InterpolationModeNearestNeighbor;
    // Paired with the restore below, so that the transform set here does not reach whatever is
    // drawn next.
    P->save();
    // The unit square onto the parallelogram.
    const QTransform Onto(P1.x() - P0.x(), P1.y() - P0.y(), P2.x() - P0.x(), P2.y() - P0.y(), P0.x(), P0.y());
    // Combined with the transform already set: the unit square goes onto the parallelogram first,
    // then through that transform. Corners (10,20), (110,20) and (10,70) give the matrix 100, 0,
    // 0, 50 with offset (10,20), so (1,1) lands on (110,70).
    P->setTransform(Onto, true);
    const QRectF Unit(0, 0, 1, 1);
    // Attributes that change nothing for bitmaps take the direct way and save the conversion to a
    // QImage.
    if (Attributes && !Attributes->IsIdentity(ColorAdjustTypeBitmap)) {
        // Adjust only the pixels drawn.
        // A metafile's pixels may be fewer than its frame: the source rectangle is scaled onto them.
        QImage Whole = Image->ToQImage();
        // An image 200 wide that yields 100 pixels has a factor of 0.5: source x 40 and width 60
        // become 20 and 30. The test for zero keeps the division defined.
        const double Sx = Image->GetWidth() > 0 ? double(Whole.width()) / Image->GetWidth() : 1.0;
        const double Sy = Image->GetHeight() > 0 ? double(Whole.height()) / Image->GetHeight() : 1.0;
        const QRectF Scaled(Src.x() * Sx, Src.y() * Sy, Src.width() * Sx, Src.height() * Sy);
        // Normalized because a mirrored source has a negative size. The aligned rectangle grows
        // outwards, so partly covered edge pixels are in: 2.3 to 7.6 takes pixels 2 to 7.
        const QRect Area = Scaled.normalized().toAlignedRect().intersected(Whole.rect());
        // The whole picture is adjusted in its converted pixels (copied there only if they are shared).
        QImage Pixels = Area == Whole.rect() ? std::move(Whole) : Whole.copy(Area);
        // Whole may have been emptied by the move above: from here on use only Pixels and Area.
        Attributes->Apply(Pixels, ColorAdjustTypeBitmap);
        TGPBitmap Adjusted(Pixels);
        // The source rectangle seen from the cut-out's corner. Its fraction and sign stay (2.3
        // with the cut at 2 becomes 0.3), so the cropping does not shift or rescale the picture.
        QRectF Local = Scaled.translated(-Area.x(), -Area.y());
        Adjusted.DrawTo(*P, Unit, Local, Smooth);
    } else {
        Image->DrawTo(*P, Unit, Src, Smooth);
    }
    P->restore();
    return Ok;
}

// Three corners are enough, the fourth follows from them. A negative width puts the upper right
// corner left of the first one, which mirrors the image.
Status DrawRect(TGPGraphics& G, TGPImage* Image, const QRectF& Dest, const QRectF& Src, const TGPImageAttributes* A)
{
    return DrawImageOnto(G, Image, Dest.topLeft(), QPointF(Dest.x() + Dest.width(), Dest.y()),
                         QPointF(Dest.x(), Dest.y() + Dest.height()), Src, A);
}

// The size in page units of Pixels of the image at its own resolution.
QSizeF PhysicalSize(const TGPGraphics& G, const TGPImage* Image, double W, double H)
{
    // A resolution that is not above zero counts as 96 dpi, which also keeps the divisions below
    // defined.
    const double DpiX = Image->GetHorizontalResolution() > 0 ? Image->GetHorizontalResolution() : 96.0;
    const double DpiY = Image->GetVerticalResolution() > 0 ? Image->GetVerticalResolution() : 96.0;
    const double Scale = G.GetPageScale() > 0 ? G.GetPageScale() : 1.0;
    const double IX = W / DpiX, IY = H / DpiY;
    const Unit U = G.GetPageUnit();
    const double Per = InchesPerUnit(U);
    // A page unit with a physical length: 300 pixels at 300 dpi are 1 inch, or 25.4 units of
    // 1/25.4 inch each, then divided by the page scale.
    if (Per > 0)
        return {IX / Per / Scale, IY / Per / Scale};
    // Without such a length the page counts in device pixels: 96 pixels at 96 dpi are 1 inch,
    // which is 300 on a 300 dpi device.
    return {IX * G.GetDpiX() / Scale, IY * G.GetDpiY() / Scale};
}

bool Usable(TGPImage* Image) { return Image && Image->IsValid(); }

} // namespace

Status TGPGraphics::DrawImage(TGPImage* Image, float X, float Y)
{
    if (!Usable(Image))
        return SetStatus(InvalidParameter);
    const QSizeF S = PhysicalSize(*this, Image, Image->GetWidth(), Image->GetHeight());
    const Status R = DrawRect(*this, Image, QRectF(X, Y, S.width(), S.height()),
                              QRectF(0, 0, Image->GetWidth(), Image->GetHeight()), nullptr);
    // DrawRect only returns its status, so a failure is recorded on the object here; the same goes
    // for the overloads below.
    return R == Ok ? Ok : SetStatus(R);
}

Status TGPGraphics::DrawImage(TGPImage* Image, const TGPPointF& Point) { return DrawImage(Image, Point.X, Point.Y); }

Status TGPGraphics::DrawImage(TGPImage* Image, const TGPPoint& Point)
{
    return DrawImage(Image, float(Point.X), float(Point.Y));
}

Status TGPGraphics::DrawImage(TGPImage* Image, float X, float Y, float Width, float Height)
{
    if (!Usable(Image))
        return SetStatus(InvalidParameter);
    const Status R = DrawRect(*this, Image, QRectF(X, Y, Width, Height),
                              QRectF(0, 0, Image->GetWidth(), Image->GetHeight()), nullptr);
    return R == Ok ? Ok : SetStatus(R);
}

Status TGPGraphics::DrawImage(TGPImage* Image, const TGPRectF& Rect)
{
    return DrawImage(Image, Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

Status TGPGraphics::DrawImage(TGPImage* Image, const TGPRect& Rect)
{
    return DrawImage(Image, float(Rect.X), float(Rect.Y), float(Rect.Width), float(Rect.Height));
}

Status TGPGraphics::DrawImage(TGPImage* Image, const TGPPointF* DestPoints, int32_t Count)
{
    if (!Usable(Image))
        return SetStatus(InvalidParameter);
    // Count and DestPoints are checked by the overload called here; the image had to be checked
    // before its size is read.
    return DrawImage(Image, DestPoints, Count, 0, 0, float(Image->GetWidth()), float(Image->GetHeight()), UnitPixel);
}

Status TGPGraphics::DrawImage(TGPImage* Image, float X, float Y, float SrcX, float SrcY, float SrcWidth,
                              float SrcHeight, Unit SrcUnit)
{
    if (!Usable(Image))
        return SetStatus(InvalidParameter);
    const double DpiX = Image->GetHorizontalResolution(), DpiY = Image->GetVerticalResolution();
    const QRectF Src(SourceToPixels(SrcX, SrcUnit, DpiX), SourceToPixels(SrcY, SrcUnit, DpiY),
                     SourceToPixels(SrcWidth, SrcUnit, DpiX), SourceToPixels(SrcHeight, SrcUnit, DpiY));
    // The size drawn follows from the source part in pixels, so the part keeps its natural size
    // whatever unit it was given in.
    const QSizeF S = PhysicalSize(*this, Image, Src.width(), Src.height());
    const Status R = DrawRect(*this, Image, QRectF(X, Y, S.width(), S.height()), Src, nullptr);
    return R == Ok ? Ok : SetStatus(R);
}

Status TGPGraphics::DrawImage(TGPImage* Image, const TGPRectF& DestRect, float SrcX, float SrcY, float SrcWidth,
                              float SrcHeight, Unit SrcUnit, const TGPImageAttributes* ImageAttributes)
{
    if (!Usable(Image))
        return SetStatus(InvalidParameter);
    const double DpiX = Image->GetHorizontalResolution(), DpiY = Image->GetVerticalResolution();
    const QRectF Src(SourceToPixels(SrcX, SrcUnit, DpiX), SourceToPixels(SrcY, SrcUnit, DpiY),
                     SourceToPixels(SrcWidth, SrcUnit, DpiX), SourceToPixels(SrcHeight, SrcUnit, DpiY));
    const Status R =
        DrawRect(*this, Image, QRectF(DestRect.X, DestRect.Y, DestRect.Width, DestRect.Height), Src, ImageAttributes);
    return R == Ok ? Ok : SetStatus(R);
}

Status TGPGraphics::DrawImage(TGPImage* Image, const TGPRect& DestRect, int32_t SrcX, int32_t SrcY, int32_t SrcWidth,
                              int32_t SrcHeight, Unit SrcUnit, const TGPImageAttributes* ImageAttributes)
{
    return DrawImage(Image,
                     TGPRectF{float(DestRect.X), float(DestRect.Y), float(DestRect.Width), float(DestRect.Height)},
                     float(SrcX), float(SrcY), float(SrcWidth), float(SrcHeight), SrcUnit, ImageAttributes);
}

Status TGPGraphics::DrawImage(TGPImage* Image, const TGPPointF* DestPoints, int32_t Count, float SrcX, float SrcY,
                              float SrcWidth, float SrcHeight, Unit SrcUnit, const TGPImageAttributes* ImageAttributes)
{
    // The points are upper left, upper right and lower left, in this order; the corner opposite
    // the first is P1 + P2 - P0.
    if (!Usable(Image) || !DestPoints || (Count != 3 && Count != 4))
        return SetStatus(InvalidParameter);
    if (Count == 4)
        return SetStatus(NotImplemented);
    const double DpiX = Image->GetHorizontalResolution(), DpiY = Image->GetVerticalResolution();
    const QRectF Src(SourceToPixels(SrcX, SrcUnit, DpiX), SourceToPixels(SrcY, SrcUnit, DpiY),
                     SourceToPixels(SrcWidth, SrcUnit, DpiX), SourceToPixels(SrcHeight, SrcUnit, DpiY));
    const Status R = DrawImageOnto(*this, Image, QPointF(DestPoints[0].X, DestPoints[0].Y),
                                   QPointF(DestPoints[1].X, DestPoints[1].Y), QPointF(DestPoints[2].X, DestPoints[2].Y),
                                   Src, ImageAttributes);
    return R == Ok ? Ok : SetStatus(R);
}

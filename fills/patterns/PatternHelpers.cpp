/*
 * Turns line styles and element fills into pens, stroke areas and centre gradients, reads checked
 * numbers from records, and weighs elements for the paint budget. For a repeated outline the steps
 * follow each other: PatternLinePen makes the pen, PatternStrokeArea widens the outline once, and
 * FillPatternStroke fills that area at the offset of an element. Nothing is kept between calls, so
 * the caller holds the pen and the area for as long as its paint needs them.
 */
#include "fills/patterns/PatternHelpers.h"

#include "drawing/graphics/MyGraphics.h"
#include "fills/PatternFills.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

std::unique_ptr<TGPExtPen> PatternLinePen(const TLineStyle* Line)
{
    // The null pen stands for "no outline" and may go straight into PatternStrokeArea, which then
    // gives null as well.
    if (!Line->Used())
        return nullptr;
    return std::unique_ptr<TGPExtPen>(Line->CreatePen());
}

std::unique_ptr<QPainterPath> PatternStrokeArea(TMyGraphics* Graphics, const TGPExtPen* Pen,
                                                const TGPGraphicsPath& Path)
{
    const QPainter* painter = Graphics ? Graphics->PaintTarget() : nullptr;
    if (!Pen || !painter || !painter->device() || painter->device()->devType() != QInternal::Image ||
        Path.GetPointCount() == 0)
        return nullptr;
    return std::make_unique<QPainterPath>(Pen->StrokeArea(Path.ToQPainterPath(), Graphics->WorldToDevice()));
}

// Pen is used without a test, so it must not be null. An area from PatternStrokeArea implies that
// its pen was there.
void FillPatternStroke(TMyGraphics* Graphics, const TGPExtPen* Pen, const QPainterPath& Area, const TGPPointF& Offset)
{
    // Without an offset the path is merely copied, which Qt does by sharing its data, instead of
    // moving every point.
    const QPainterPath moved = Offset.X == 0 && Offset.Y == 0 ? Area : Area.translated(Offset.X, Offset.Y);
    if (const TGPBrush* brush = Pen->Brush())
        Graphics->FillWorldArea(brush, moved);
    else
        Graphics->FillWorldArea(Pen->Color(), moved);
}

void FillPathCenterBlend(TMyGraphics* Graphics, const TGPGraphicsPath* Path, TPatternFill* Fill, bool Reverse)
{
    std::vector<ARGB> colors;
    std::vector<float> positions;
    Fill->CenterBlend(Reverse, colors, positions);
    FillPathCenterBlend(Graphics, Path, colors, positions);
}

void FillPathCenterBlend(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const std::vector<ARGB>& Colors,
                         const std::vector<float>& Positions)
{
    // One count goes with both arrays below, so lists of unequal length would be read past the end
    // of the shorter one.
    if (Colors.empty() || Colors.size() != Positions.size() || Path->GetPointCount() < 2)
        return;
    TGPPathGradientBrush brush(Path);
    brush.SetInterpolationColors(Colors.data(), Positions.data(), int32_t(Colors.size()));
    Graphics->FillPath(&brush, Path);
}

int32_t ReadPatternCount(TReader* Reader, int64_t ItemBytes)
{
    const int32_t count = Reader->ReadInteger();
    // The product is taken in 64 bits so that a large count cannot wrap around and pass. With
    // items of 35 bytes, a count of 100 needs 3500 bytes left.
    if (count < 0 || int64_t(count) * ItemBytes > Reader->BytesLeft())
        TReader::ReadError();
    return count;
}

int32_t ReadPatternCount64(TReader* Reader, int64_t ItemBytes)
{
    const int64_t count = Reader->ReadInt64();
    // The INT32_MAX test stands before the multiplication, which keeps the product in range for
    // small item sizes, and it makes the cast below lossless.
    if (count < 0 || count > INT32_MAX || count * ItemBytes > Reader->BytesLeft())
        TReader::ReadError();
    return int32_t(count);
}

ARGB ReadPatternColor(TReader* Reader) { return ARGB(uint32_t(Reader->ReadInt64())); }

float ReadPatternSizeWithin(TReader* Reader, float Least, float Most)
{
    const auto value = float(Reader->ReadFloat());
    // NaN has to be caught first: its comparisons are false, so clamp would hand it through.
    // Infinities end at Least or Most.
    return std::isnan(value) ? Least : std::clamp(value, Least, Most);
}

QImage ScatterMask(int32_t Width, int32_t Height, TBlendFillType Fill, bool Inverse)
{
    TGPBitmap bitmap(Width, Height, PixelFormat32bppARGB);
    {
        TGPGraphics g(&bitmap);
        g.Clear(0xFF000000);
        GPBlendFillRect(&g, TGPRectF{0, 0, float(Width), float(Height)}, Inverse ? 0xFFFFFFFF : 0xFF000000,
                        Inverse ? 0xFF000000 : 0xFFFFFFFF, Fill);
    }
    return bitmap.QtImage().convertToFormat(QImage::Format_RGB32);
}

namespace {
double ElementPartsCost(const TMyGraphics* Graphics, double PaintPixels, bool Plain, double Elements,
                        const TElementParts& Parts)
{
    // Leaves before Fill and Line are touched, so a default TElementParts with its null pointers
    // is allowed and costs nothing.
    if (Parts.Count <= 0)
        return 0;
    // Each part lies at its own turn, the same in every element.
    const TPartSize size = DevicePartSize(Graphics, Parts.Rect, PaintPixels);
    // The cost of one part is summed first and then multiplied: a fill of 100 and an outline of 50
    // make 1200 for 8 parts.
    double part = Parts.Fill->PartCost(size, Plain, Elements);
    if (Parts.Line->Used())
        part += PartFillCost(pfkOutline, size, Elements);
    return part * Parts.Count;
}
} // namespace

double RingElementCost(const TMyGraphics* Graphics, double PaintPixels, bool Plain, double Elements,
                       const TElementParts& Ring, const TElementParts& Center)
{
    return ElementPartsCost(Graphics, PaintPixels, Plain, Elements, Ring) +
        ElementPartsCost(Graphics, PaintPixels, false, Elements, Center);
}

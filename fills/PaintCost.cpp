#include "fills/PaintCost.h"

#include "drawing/graphics/MyGraphics.h"
#include "fills/PrintedPattern.h"
#include "platform/gdiplus/GdiPlusTypes.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A fill's cost: a fixed part, a part for each device row the part may span (TPartSize::Rows) and one
// for each pixel it works on.
struct TFillWeights {
    double Fixed, Row, Pixel;
};

// Measured with bench_hostile_inputs' BM_WeighPartFill on one core: a petal of 4 to 1,400 device pixels
// (its fill rectangle 1.2 by 0.6 times that) filled with each kind on an A4 canvas at 300 dpi, turned
// anew for every fill; the weights bound the times from above within a fifth. In microseconds at
// 4 / 40 / 400 / 1,400 pixels:
//   plain colour      6 /  52 /   490 / 25,500
//   linear gradient   3 /  33 /   288 /  1,490
//   shape gradient   41 / 277 / 2,080 / 30,700
//   conic gradient  243 / 333 /   769 /  1,980
//   texture           3 /  38 /   560 /  5,570
//   hatch             7 /  53 /   560 /  4,760
//   outline, 1 wide  21 /  32 /   530 /  4,180
// A plain colour's fill makes the outline's coverage over its whole bounds first, which for a part
// of a million pixels costs ten times the gradient painter's fill. The coverage is kept, but the
// parts of every element are outlines about its own centre, so each fill of a paint is a first one.
// A thin part spans many rows with few pixels: a ray from the centre of A4 to its corner, 2,150 by 10
// pixels, costs 3.8 ms with a plain colour laid by the gradient painter, which the row weight of
// the linear gradient bounds.
// A shape gradient's clip of the part's outline is kept for the same outline at another place: the
// same petal moved by whole pixels costs 20 / 60 / 402 / 2,290 microseconds once it has been seen at
// each of the quarter-pixel places it lands on. A grid of the dialog's flowers (eight petals of
// 1,600 pixels) over A4 at 300 dpi costs 160 microseconds a petal so (bench_hostile_inputs'
// BM_DialogFlowerOnA4): ShapeAgainWeights bound that.
constexpr std::array<TFillWeights, pfkNothing> FillWeights = {{
    {3000, 640, PlainPixelCost},
    {1000, 1200, 0.1},
    {16000, 6400, 16},
    {256000, 1000, 0.25},
    {1000, 800, 3},
    {1000, 1280, 2},
    {12000, 1600, 2},
}};
constexpr TFillWeights ShapeAgainWeights = {16000, 3200, 1};
constexpr double FreshPlaces = 16;

// The rows of the measured petals are the square root of their pixels; a part's rows are taken as the
// same share of its diagonal (0.85 / 1.34).
constexpr double RowsPerDiagonal = 0.63;

double WeighFill(const TFillWeights& W, const TPartSize& Size, double Pixels)
{
    return W.Fixed + W.Row * Size.Rows + W.Pixel * Pixels;
}

// The pixels a fill works on: a plain colour's or an outline's coverage is made over the bounds of
// the turned part, which for a thin part turned aslant are about its rows squared.
double WorkedPixels(TPartFillKind Kind, const TPartSize& Size)
{
    if (Kind != pfkPlain && Kind != pfkOutline)
        return Size.Pixels;
    return std::max(Size.Pixels, std::min(Size.Rows * Size.Rows, Size.Paint));
}

// A page of A4 at 300 dpi holds 8.7 million pixels; from a million pixels on, the budget no longer
// grows. What the estimate leaves out (the layer the elements are drawn on, the walk) stays within
// the rest of half a second.
constexpr double LeastBudget = 20e6;
constexpr double BudgetPerPixel = 300;
constexpr double BudgetPixels = 1e6;
constexpr double PrintBudgetFactor = 10;

// What is left of the budget of the field being painted on this thread; nullopt outside a field.
thread_local std::optional<double> FieldBudgetLeft;

double OwnBudget(const TMyGraphics* Graphics, double PaintPixels)
{
    const double pixels = std::isfinite(PaintPixels) ? std::clamp(PaintPixels, 0.0, BudgetPixels) : BudgetPixels;
    const double budget = LeastBudget + BudgetPerPixel * pixels;
    return PaintsToPrint(Graphics) ? PrintBudgetFactor * budget : budget;
}

} // namespace

TPartSize DevicePartSize(const TMyGraphics* Graphics, const TGPRectF& Rect, double PaintPixels)
{
    if (!Graphics)
        return {};
    const double det = std::abs(Graphics->WorldToDevice().determinant());
    const double w = std::abs(double(Rect.Width)), h = std::abs(double(Rect.Height));
    const bool paintKnown = std::isfinite(PaintPixels) && PaintPixels >= 0;
    const double paint = paintKnown ? PaintPixels : std::numeric_limits<double>::infinity();
    TPartSize size{det * w * h, RowsPerDiagonal * std::sqrt(det) * std::hypot(w, h), paint};
    // What cannot be told is taken as large as the paint.
    if (!std::isfinite(size.Pixels) || !std::isfinite(size.Rows))
        return paintKnown ? TPartSize{PaintPixels, 1.5 * std::sqrt(PaintPixels), paint} : TPartSize{};
    size.Pixels = std::min(size.Pixels, paint);
    size.Rows = std::min(size.Rows, 1.5 * std::sqrt(paint));
    return size;
}

bool LargePlainPart(const TPartSize& Size) { return Size.Pixels > LargePlainPixels || Size.Rows > LargePlainRows; }

double PartFillCost(TPartFillKind Kind, const TPartSize& Size, double Places)
{
    if (Kind >= pfkNothing || !(Places > 0))
        return 0;
    const double pixels = WorkedPixels(Kind, Size);
    const double first = WeighFill(FillWeights[Kind], Size, pixels);
    if (Kind != pfkShape)
        return first * Places;
    const double fresh = std::min(Places, FreshPlaces);
    return first * fresh + std::min(first, WeighFill(ShapeAgainWeights, Size, pixels)) * (Places - fresh);
}

bool PaintsToPrint(const TMyGraphics* Graphics)
{
    const QPainter* painter = Graphics ? Graphics->PaintTarget() : nullptr;
    if (!painter)
        return false;
    const QPaintDevice* device = painter->device();
    const QPaintEngine* engine = painter->paintEngine();
    return (device && device->devType() == QInternal::Printer) || (engine && engine->type() == QPaintEngine::Pdf) ||
        PaintsPrintedPicture(device);
}

double PaintBudget(const TMyGraphics* Graphics, double PaintPixels)
{
    const double budget = OwnBudget(Graphics, PaintPixels);
    return FieldBudgetLeft ? std::min(budget, *FieldBudgetLeft) : budget;
}

TFieldPaintBudget::TFieldPaintBudget(const TMyGraphics* Graphics, const TGPRectF& Rect)
{
    if (FieldBudgetLeft)
        return;
    const double pixels = DevicePartSize(Graphics, Rect, std::numeric_limits<double>::infinity()).Pixels;
    FieldBudgetLeft = OwnBudget(Graphics, pixels);
    FOpened = true;
}

TFieldPaintBudget::~TFieldPaintBudget()
{
    if (FOpened)
        FieldBudgetLeft.reset();
}

void SpendPaintBudget(double Cost)
{
    if (FieldBudgetLeft && Cost > 0)
        *FieldBudgetLeft = std::max(0.0, *FieldBudgetLeft - Cost);
}

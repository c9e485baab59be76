#include "fills/patterns/ElementStamps.h"

#include "drawing/gdiplus/GPExtPen.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/PatternFills.h"
#include "fills/PremultipliedLayer.h"
#include "fills/patterns/PatternHelpers.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

namespace {
// A paint whose stamps pass these is left to draw its elements itself.
constexpr int64_t StampsMaxBytes = 16 * 1024 * 1024;
constexpr size_t StampsMaxCount = 8192;
// Places within a pixel are told apart to 1/StampSteps: finely enough that even the pixel where the
// tips of a star's rhombs meet, whose colour turns on the slightest move, comes out as drawn.
constexpr int32_t StampSteps = 4096;
std::atomic<bool> StampsAllowed{true};

uint64_t StampFinish(uint64_t X)
{
    X ^= X >> 30;
    X *= 0xbf58476d1ce4e5b9ull;
    X ^= X >> 27;
    X *= 0x94d049bb133111ebull;
    return X ^ (X >> 31);
}
} // namespace

void TElementStamps::SetAllowed(bool Allowed) { StampsAllowed = Allowed; }

uint64_t TElementStamps::Mix(uint64_t Look, uint64_t Part)
{
    return StampFinish(Look ^ (Part + 0x9e3779b97f4a7c15ull + (Look << 6) + (Look >> 2)));
}

uint64_t TElementStamps::Mix(uint64_t Look, double Part)
{
    // -0 and 0 are one angle.
    return Mix(Look, std::bit_cast<uint64_t>(Part == 0 ? 0.0 : Part));
}

TElementStamps::TElementStamps(TMyGraphics* Graphics, float Reach) : FGraphics(Graphics)
{
    QPainter* painter = Graphics && StampsAllowed ? Graphics->Painter() : nullptr;
    if (!painter || !painter->device() || painter->device()->devType() != QInternal::Image ||
        painter->opacity() < 1.0 || Graphics->GetCompositingMode() != CompositingModeSourceOver ||
        !std::isfinite(Reach) || !(Reach > 0))
        return;
    const auto* target = static_cast<const QImage*>(painter->device());
    if ((target->format() != QImage::Format_ARGB32_Premultiplied && target->format() != QImage::Format_RGB32) ||
        target->devicePixelRatio() != 1.0)
        return;
    const QTransform toPainter = Graphics->DeviceToPainter();
    if (toPainter.type() > QTransform::TxTranslate)
        return;
    FWorldToPixels = Graphics->WorldToDevice() * toPainter;
    if (FWorldToPixels.type() >= QTransform::TxProject)
        return;
    // No world distance grows by more than the matrix's norm.
    const double stretch = std::hypot(std::hypot(FWorldToPixels.m11(), FWorldToPixels.m12()),
                                      std::hypot(FWorldToPixels.m21(), FWorldToPixels.m22()));
    const double reach = double(Reach) * stretch;
    // Two pixels of room for anti-aliased edges, and the pixel the anchor lies in.
    if (!std::isfinite(reach) || 2 * (std::ceil(reach) + 2) + 1 > MaxSide)
        return;
    FHalf = int32_t(std::ceil(reach)) + 2;
    FCanvas = QImage(2 * FHalf + 1, 2 * FHalf + 1, QImage::Format_ARGB32_Premultiplied);
    if (FCanvas.isNull())
        return;
    FCanvas.setDotsPerMeterX(target->dotsPerMeterX());
    FCanvas.setDotsPerMeterY(target->dotsPerMeterY());
    FCanvas.fill(Qt::transparent);
    FCanvasGraphics = MakeGraphicsLike(Graphics, &FCanvas);
    FActive = FCanvasGraphics != nullptr;
}

TElementStamps::~TElementStamps()
{
    // The graphics takes its painter back as it left it.
    if (FActive && FHits + FMisses > 0)
        FGraphics->Painter();
}

bool TElementStamps::Draw(uint64_t Look, const TGPPointF& Anchor, const std::function<void(TMyGraphics*)>& Paint)
{
    if (!FActive)
        return false;
    const QPointF p = FWorldToPixels.map(QPointF(Anchor.X, Anchor.Y));
    // Far off the picture, or not a number: drawn as always.
    if (!(std::abs(p.x()) < 1e7) || !(std::abs(p.y()) < 1e7))
        return false;
    int32_t ix = int32_t(std::floor(p.x()));
    int32_t iy = int32_t(std::floor(p.y()));
    int32_t qx = int32_t(std::lround((p.x() - ix) * StampSteps));
    int32_t qy = int32_t(std::lround((p.y() - iy) * StampSteps));
    if (qx == StampSteps) {
        ++ix;
        qx = 0;
    }
    if (qy == StampSteps) {
        ++iy;
        qy = 0;
    }
    const uint64_t key = Mix(Look, uint64_t(qx) * StampSteps + uint64_t(qy));
    auto it = FStamps.find(key);
    if (it == FStamps.end()) {
        ++FMisses;
        // Elements that seldom come back at the same place within a pixel gain nothing.
        if ((FMisses > 64 && FMisses * 2 > FHits) || FStamps.size() >= StampsMaxCount || FBytes > StampsMaxBytes) {
            FActive = false;
            return false;
        }
        TStamp stamp;
        const QPointF quantised(ix + double(qx) / StampSteps, iy + double(qy) / StampSteps);
        if (!Make(p, quantised, Paint, stamp)) {
            FActive = false;
            return false;
        }
        FBytes += stamp.Image.sizeInBytes();
        it = FStamps.emplace(key, std::move(stamp)).first;
    } else {
        ++FHits;
    }
    const TStamp& stamp = it->second;
    if (!stamp.Image.isNull()) {
        // The graphics' painter with its clip, in pixels; the graphics sets its own view again when
        // it next draws.
        QPainter* painter = FGraphics->Painter();
        painter->setTransform(QTransform());
        painter->drawImage(QPoint(ix, iy) + stamp.Offset, stamp.Image);
    }
    return true;
}

bool TElementStamps::Make(const QPointF& Anchor, const QPointF& At, const std::function<void(TMyGraphics*)>& Paint,
                          TStamp& Stamp)
{
    // The element drawn as it would be with its anchor at At rather than Anchor (both in the target's
    // pixels), the pixel of At in the middle of the canvas.
    FCanvas.fill(Qt::transparent);
    const QPoint cell(int32_t(std::floor(At.x())), int32_t(std::floor(At.y())));
    ShiftLikeTarget(FCanvasGraphics.get(), FGraphics,
                    QPointF(FHalf - cell.x() + At.x() - Anchor.x(), FHalf - cell.y() + At.y() - Anchor.y()));
    Paint(FCanvasGraphics.get());
    FCanvasGraphics->Painter(); // settles the painter on the canvas
    // The pixels the element left; an element that reaches the canvas' edge may have been cut.
    const int32_t side = FCanvas.width();
    int32_t left = side, right = -1, top = side, bottom = -1;
    for (int32_t y = 0; y < side; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(FCanvas.constScanLine(y));
        for (int32_t x = 0; x < side; ++x)
            if (qAlpha(line[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return true;
    if (left == 0 || top == 0 || right == side - 1 || bottom == side - 1)
        return false;
    const QRect used(left, top, right - left + 1, bottom - top + 1);
    Stamp.Image = FCanvas.copy(used);
    Stamp.Offset = used.topLeft() - QPoint(FHalf, FHalf);
    return true;
}

// ---------------------------------------------------------------- colours of one element

bool TElementColours::Stampable(const TPatternFill* Fill, const TGPExtPen* Pen)
{
    if (Pen && Pen->Brush())
        return false;
    switch (Fill->FillType()) {
        case pftNone:
        case pftBlending:
        case pftMultiColor: return true;
        default: return false;
    }
}

void TElementColours::Take(TPatternFill* Fill, bool CenterBlend, bool Reverse)
{
    if (Fill->FillType() != pftMultiColor)
        return;
    Center = CenterBlend;
    if (Center)
        Fill->CenterBlend(Reverse, Colors, Positions);
    else if (Fill->ColorCount() > 0)
        Brush = Fill->CurrentBrush();
}

uint64_t TElementColours::Mixed(uint64_t Look) const
{
    if (Brush)
        return TElementStamps::Mix(Look, uint64_t(Brush->Color()));
    for (size_t i = 0; i < Colors.size(); ++i)
        Look = TElementStamps::Mix(TElementStamps::Mix(Look, uint64_t(Colors[i])), double(Positions[i]));
    return Look;
}

void TElementColours::FillPath(TMyGraphics* Graphics, TPatternFill* Fill, const TGPRectF& Bounds,
                               const TGPGraphicsPath* Path) const
{
    if (Center)
        FillPathCenterBlend(Graphics, Path, Colors, Positions);
    else
        Fill->Fill(Graphics, Bounds, Path, false, Brush);
}

#include "fills/PremultipliedLayer.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Matrix.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {
// Device-aligned hatches repeat every 8 pixels: a layer starting on that grid keeps them in step.
constexpr int LayerGrid = 8;

bool Finite(const QRectF& R)
{
    return std::isfinite(R.x()) && std::isfinite(R.y()) && std::isfinite(R.width()) && std::isfinite(R.height());
}

// The memory of the last layer of this thread, kept for the next one: fresh memory of a label-sized
// layer costs more in page faults than the painting saves.
struct TLayerMemory {
    QImage Image;
    bool Busy = false;
};
thread_local TLayerMemory LayerMemory;
} // namespace

TPremultipliedLayer::TPremultipliedLayer(TMyGraphics* Target, const TGPRectF& Area) : FTarget(Target)
{
    QPainter* painter = Target ? Target->Painter() : nullptr;
    if (!painter || painter->device()->devType() != QInternal::Image || painter->opacity() < 1.0 ||
        Target->GetCompositingMode() != CompositingModeSourceOver)
        return;
    const auto* target = static_cast<const QImage*>(painter->device());
    const QTransform toPainter = Target->DeviceToPainter();
    if (target->format() != QImage::Format_ARGB32 || target->devicePixelRatio() != 1.0 ||
        toPainter.type() > QTransform::TxTranslate)
        return;

    // The pixels the figures can reach: the area inside the clip and the image, a pixel wider all
    // round for antialiased edges.
    QRectF reach = (Target->WorldToDevice() * toPainter).mapRect(QRectF(Area.X, Area.Y, Area.Width, Area.Height));
    if (const auto& clip = Target->DeviceClip())
        reach &= toPainter.mapRect(clip->boundingRect());
    reach &= QRectF(target->rect());
    if (!Finite(reach) || reach.isEmpty())
        return;
    QRect pixels = reach.toAlignedRect().adjusted(-1, -1, 1, 1);
    pixels.setLeft(pixels.left() - (pixels.left() % LayerGrid + LayerGrid) % LayerGrid);
    pixels.setTop(pixels.top() - (pixels.top() % LayerGrid + LayerGrid) % LayerGrid);
    pixels &= target->rect();
    if (pixels.isEmpty() || int64_t(pixels.width()) * pixels.height() > MaxPixels)
        return;

    TLayerMemory& memory = LayerMemory;
    if (!memory.Busy) {
        if (memory.Image.width() < pixels.width() || memory.Image.height() < pixels.height())
            memory.Image = QImage(pixels.size().expandedTo(memory.Image.size()), QImage::Format_ARGB32_Premultiplied);
        // A view of the kept memory; the view is gone before the memory is used again.
        FImage = QImage(memory.Image.bits(), pixels.width(), pixels.height(), memory.Image.bytesPerLine(),
                        QImage::Format_ARGB32_Premultiplied);
    } else {
        FImage = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    }
    if (FImage.isNull())
        return;
    FImage.setDotsPerMeterX(target->dotsPerMeterX());
    FImage.setDotsPerMeterY(target->dotsPerMeterY());
    FImage.fill(Qt::transparent);
    FOrigin = pixels.topLeft();
    std::unique_ptr<TMyGraphics> layer = MakeGraphicsLike(Target, &FImage);
    if (!layer)
        return;
    const QPointF shift(-FOrigin.x(), -FOrigin.y());
    // The clip is kept in device coordinates: copied, then moved while the layer's world is its
    // device.
    const QPointF move = TargetToLayerMove(layer.get(), Target, shift);
    layer->SetClip(Target, CombineModeReplace);
    layer->TranslateClip(float(move.x()), float(move.y()));
    ShiftLikeTarget(layer.get(), Target, shift);
    FLayer = std::move(layer);
    FMemory = !memory.Busy;
    memory.Busy = true;
}

TPremultipliedLayer::~TPremultipliedLayer()
{
    if (!FLayer)
        return;
    FLayer.reset(); // ends the layer's painter
    QPainter* painter = FTarget->Painter();
    if (painter) {
        // The layer holds only what passed the clip.
        painter->save();
        painter->resetTransform();
        painter->setClipping(false);
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->drawImage(FOrigin, FImage);
        painter->restore();
    }
    FImage = QImage();
    if (FMemory)
        LayerMemory.Busy = false;
}

std::unique_ptr<TMyGraphics> MakeGraphicsLike(TMyGraphics* Target, QImage* Image)
{
    auto graphics = std::make_unique<TMyGraphics>(Image, false, true);
    if (!graphics->Painter())
        return nullptr;
    graphics->SetFaktor(Target->Faktor());
    graphics->SetSmoothingMode(Target->GetSmoothingMode());
    graphics->SetInterpolationMode(Target->GetInterpolationMode());
    graphics->SetCompositingQuality(Target->GetCompositingQuality());
    graphics->SetPixelOffsetMode(Target->GetPixelOffsetMode());
    graphics->SetTextRenderingHint(Target->GetTextRenderingHint());
    graphics->SetTextContrast(Target->GetTextContrast());
    return graphics;
}

QPointF TargetToLayerMove(TMyGraphics* Layer, TMyGraphics* Target, const QPointF& Shift)
{
    // The painters' own shifts (the pixel offset is the same on both), and the shift asked for.
    const QTransform toPainter = Target->DeviceToPainter();
    const QTransform layerToPainter = Layer->DeviceToPainter();
    return {toPainter.dx() - layerToPainter.dx() + Shift.x(), toPainter.dy() - layerToPainter.dy() + Shift.y()};
}

void ShiftLikeTarget(TMyGraphics* Layer, TMyGraphics* Target, const QPointF& Shift)
{
    const QPointF move = TargetToLayerMove(Layer, Target, Shift);
    const TGPMatrix world(Target->WorldToDevice() * QTransform::fromTranslate(move.x(), move.y()));
    Layer->SetTransform(&world);
}

TMyGraphics* TPremultipliedLayer::Graphics() const { return FLayer ? FLayer.get() : FTarget; }

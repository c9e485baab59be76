// A premultiplied layer for patterns of many small overlapping figures.
//
// On a 32-bit image without premultiplied alpha the raster engine converts the pixels under every
// blended figure to premultiplied form and back; a pattern of thousands of stars pays that
// thousands of times. Drawn into a transparent premultiplied layer instead and laid over the image
// once, the same figures give the same pixels (within rounding) in a fraction of the time.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <cstdint>
#include <memory>

class TMyGraphics;

class TPremultipliedLayer {
public:
    // Layers above this many pixels are not made: the figures go straight to the target.
    static constexpr int64_t MaxPixels = 16 * 1024 * 1024;

    // Opens a layer over the part of Area (world coordinates of Target) that Target's clip and
    // device leave, with Target's transform, clip and drawing settings, when Target draws on a
    // non-premultiplied 32-bit image through a plain shift, at full opacity and blending (not
    // copying). Otherwise Graphics() is Target itself.
    TPremultipliedLayer(TMyGraphics* Target, const TGPRectF& Area);
    // Lays the layer over the target.
    ~TPremultipliedLayer();
    TPremultipliedLayer(const TPremultipliedLayer&) = delete;
    TPremultipliedLayer& operator=(const TPremultipliedLayer&) = delete;

    // Where to draw.
    TMyGraphics* Graphics() const;
    bool Layered() const { return FLayer != nullptr; }
    // The layer's place on the target image, in its pixels (empty without a layer).
    QRect Bounds() const { return Layered() ? QRect(FOrigin, FImage.size()) : QRect(); }

private:
    TMyGraphics* FTarget;
    QImage FImage;
    QPoint FOrigin;
    std::unique_ptr<TMyGraphics> FLayer;
    // The layer lies in the thread's kept memory.
    bool FMemory = false;
};

// A graphics on Image with Target's drawing settings (not its world or clip); nil when no painter
// opens on Image.
std::unique_ptr<TMyGraphics> MakeGraphicsLike(TMyGraphics* Target, QImage* Image);
// Target's device coordinates to Layer's: the move that brings what Target draws on its painter's
// pixel (x, y) to Layer's painter pixel (x + Shift.x(), y + Shift.y()). Target's device must reach its
// painter by a plain shift.
QPointF TargetToLayerMove(TMyGraphics* Layer, TMyGraphics* Target, const QPointF& Shift);
// Gives Layer Target's world, moved so.
void ShiftLikeTarget(TMyGraphics* Layer, TMyGraphics* Target, const QPointF& Shift);

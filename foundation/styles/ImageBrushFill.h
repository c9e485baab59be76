// What textures and structures share: drawing their stored picture once, and painting with their
// brush turned by 90 degrees on request.
#pragma once

#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Streams.h"

#include <memory>

// Draws the picture held in ImgStream stretched over FillRect.
inline void DrawImageStream(TMyGraphics* Graphics, TMemoryStream* ImgStream, const TGPRectF& FillRect)
{
    ImgStream->SetPosition(0);
    std::unique_ptr<TGPBitmap> bitmap(BitmapFromStream(ImgStream, soReference));
    Graphics->DrawImage(bitmap.get(), FillRect, false, false, false);
}

// Calls Paint(Brush); with Kippen a transformable brush is painted with as a turned copy of its own.
// Brush itself is never changed: library brushes are shared by every thread that paints.
template <class F>
void PaintWithTurnedBrush(const TGPBrush* Brush, bool Kippen, F Paint)
{
    if (Kippen && dynamic_cast<const TGPTransformedBrush*>(Brush)) {
        const std::unique_ptr<TGPBrush> turned(Brush->Clone());
        static_cast<TGPTransformedBrush*>(turned.get())->RotateTransform(90);
        Paint(turned.get());
        return;
    }
    Paint(Brush);
}

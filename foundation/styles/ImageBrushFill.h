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

// Calls Paint(Brush); with Kippen a transformable brush is turned by 90 degrees for the call and
// turned back afterwards, also when Paint throws.
template <class F>
void PaintWithTurnedBrush(TGPBrush* Brush, bool Kippen, F Paint)
{
    auto* turnable = Kippen ? dynamic_cast<TGPTransformedBrush*>(Brush) : nullptr;
    if (turnable)
        turnable->RotateTransform(90);
    try {
        Paint(Brush);
    } catch (...) {
        if (turnable)
            turnable->RotateTransform(-90);
        throw;
    }
    if (turnable)
        turnable->RotateTransform(-90);
}

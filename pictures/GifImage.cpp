/*
 * Saves the held image as GIF by wrapping it in a temporary TGPBitmap.
 */
#include "pictures/GifImage.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "platform/gdiplus/Image.h"

#include <memory>

void TGifImage::SaveToStream(TStream* Stream) const
{
    TGPBitmap bitmap(FBitmap);
    (void)SaveBitmapAsGif(&bitmap, Stream);
}

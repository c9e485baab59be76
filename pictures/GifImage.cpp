#include "pictures/GifImage.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "platform/gdiplus/Image.h"

#include <memory>

void TGifImage::LoadFromStream(TStream* Stream)
{
    const std::unique_ptr<TGPImage> image(ImageFromStream(Stream, soReference));
    FBitmap = QImage();
    if (image && image->IsValid())
        GPImageToBitmap(FBitmap, image.get(), pfCustom);
}

void TGifImage::SaveToStream(TStream* Stream) const
{
    TGPBitmap bitmap(FBitmap);
    (void)SaveBitmapAsGif(&bitmap, Stream);
}

// A picture of the program's own bitmap kind that loads any picture format the platform decodes and
// saves as GIF (the platform's GIF encoder). The place where a picture is taken in or given out as GIF.
#pragma once

#include "platform/rtl/Object.h"

#include <QImage>

class TStream;

class TGifImage : public TObject {
public:
    // Decodes the stream from its position (the decoder is chosen by the data: a PNG loads as well)
    // and takes the picture's size and matching pixel format. Undecodable data leaves an empty bitmap.
    void LoadFromStream(TStream* Stream);
    // The bitmap as a GIF at the stream's position. The encoder's result is not checked: a failed
    // encoding leaves the stream as the encoder left it.
    void SaveToStream(TStream* Stream) const;

    QImage& Bitmap() { return FBitmap; }
    const QImage& Bitmap() const { return FBitmap; }
    int32_t Width() const { return FBitmap.width(); }
    int32_t Height() const { return FBitmap.height(); }

private:
    QImage FBitmap;
};

// A picture of the program's own bitmap kind that saves as GIF (the platform's GIF encoder). Pictures
// are taken in through the platform's decoder, never through this class.
#pragma once

#include "platform/rtl/Object.h"

#include <QImage>

class TStream;

class TGifImage : public TObject {
public:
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

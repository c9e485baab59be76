// A layout's picture data: the picture cache record, then one picture record that refers to it
// (either form, by the sub-version byte), drawn once and written back.
#include "FuzzSetup.h"

#include "pictures/ImageCache.h"
#include "pictures/ImageInfos.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    StartFuzzApplication();
    TFuzzRecord record(Data, Size);
    Refusable([&] {
        ImageCache().Read(&record.Reader, record.SubVersion);
        TImageInfos picture;
        picture.Read(&record.Reader, record.SubVersion, false, false);
        TGPBitmap target(64, 48);
        TGPGraphics graphics(&target);
        graphics.SetPageUnit(UnitPixel);
        const TGPRectF out{0, 0, 64, 48};
        if (TGPBitmap* bitmap = picture.GetOutBitmap(&graphics, out, false, false))
            picture.UpdatePicFrame(&graphics, bitmap, out, raCenter, raCenter, false, false);
        TMemoryStream again;
        TWriter w(&again, 1024);
        ImageCache().Write(&w);
        picture.Write(&w);
    });
    ImageCache().Clear();
    return 0;
}

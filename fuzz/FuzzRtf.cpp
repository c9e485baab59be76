// RTF from the rich edit, the clipboard and layout files: read, and laid out into a text box.
#include "FuzzSetup.h"

#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/RtfReader.h"
#include "drawing/text/RtfText.h"
#include "platform/gdiplus/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes = FuzzBytes(Data, Size);
    Refusable([&] { (void)ReadRtfDocument(bytes); });
    if (Size > 16384)
        return 0; // layout time grows with the text; the reader above took every length
    Refusable([&] {
        static TGPBitmap bitmap(200, 200, PixelFormat32bppARGB);
        TMyGraphics g(&bitmap);
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(0.1f);
        TGPRectF box;
        box.Width = 500;
        box.Height = 500;
        (void)LayoutRtfText(&g, bytes, box, Size % 3);
    });
    return 0;
}

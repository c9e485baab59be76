// EMF through libemf2svg.
#include "tools/metafile/Convert.h"

#include "platform/gdiplus/MetafileCheck.h"
#include "platform/rtl/ByteOrder.h"

#include <cstdlib>

extern "C" {
#include <emf2svg.h>
}

// Takes the picture's size and resolution from fixed offsets in the header, then has libemf2svg
// render the records at that size. Out is filled step by step, so its numbers may already be set
// when false is returned. Callers must go by the return value, which needs both the library's
// success and non-empty text.
bool ConvertEmf(const QByteArray& Data, TMetafileSvg& Out)
{
    // Frame in 0.01 mm, reference device in pixels and millimetres.
    const int32_t FL = ReadLe32s(Data, 24), FT = ReadLe32s(Data, 28), FR = ReadLe32s(Data, 32), FB = ReadLe32s(Data, 36);
    const int32_t DevX = ReadLe32s(Data, 72), DevY = ReadLe32s(Data, 76), MmX = ReadLe32s(Data, 80), MmY = ReadLe32s(Data, 84);
    // A device 1920 pixels and 508 mm wide gives 1920 * 25.4 / 508 = 96 dpi.
    Out.DpiX = (DevX > 0 && MmX > 0) ? DevX * 25.4 / MmX : 96.0;
    Out.DpiY = (DevY > 0 && MmY > 0) ? DevY * 25.4 / MmY : 96.0;
    Out.Width = (double(FR) - FL) / 2540.0 * Out.DpiX;
    Out.Height = (double(FB) - FT) / 2540.0 * Out.DpiY;
    // An empty or inverted frame falls back to the bounds for both sides. Their edges are
    // inclusive, so 0 to 99 makes 100 pixels.
    if (Out.Width <= 0 || Out.Height <= 0) {
        const int32_t BL = ReadLe32s(Data, 8), BT = ReadLe32s(Data, 12), BR = ReadLe32s(Data, 16), BB = ReadLe32s(Data, 20);
        Out.Width = double(BR) - BL + 1;
        Out.Height = double(BB) - BT + 1;
    }
    if (Out.Width <= 0 || Out.Height <= 0)
        return false;
    QByteArray Copy = Data;
    char* Result = nullptr;
    size_t ResultLen = 0;
    generatorOptions Options{};
    // No namespace prefix: with one the converter closes clip paths without it ("</clipPath></defs>"),
    // and the broken XML is refused.
    Options.nameSpace = nullptr;
    Options.verbose = false;
    Options.emfplus = true;
    Options.svgDelimiter = true;
    Options.imgWidth = Out.Width;
    Options.imgHeight = Out.Height;
    const int Rc = emf2svg(Copy.data(), size_t(Copy.size()), &Result, &ResultLen, &Options);
    // The library allocates the text with malloc, so it is copied and freed here, even when Rc
    // reports failure.
    if (Result) {
        Out.Svg = QByteArray(Result, qsizetype(ResultLen));
        std::free(Result);
    }
    return Rc != 0 && !Out.Svg.isEmpty();
}

// The metafile converter program over the EMF and WMF libraries. It runs in a process of its own under
// limits of time and memory; whatever the bytes, the call must come back within its time limit, with
// either a refusal or SVG that the program can read. The first byte picks EMF or WMF.
#include "FuzzSetup.h"

#include "platform/gdiplus/MetafileProcess.h"
#include "platform/gdiplus/SvgPicture.h"

#include <QElapsedTimer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    StartFuzzApplication();
    constexpr int TimeoutMs = 3000;
    static const bool configured = [] {
        UseBuiltMetafileConverter(TimeoutMs);
        return true;
    }();
    (void)configured;
    if (Size == 0)
        return 0;
    GdipCodecs::TConvertedMetafile converted;
    QElapsedTimer clock;
    clock.start();
    const bool ok = GdipCodecs::ConvertMetafile(Data[0] % 2 == 0, FuzzBytes(Data + 1, Size - 1), converted);
    // The time limit, the kill and the wait for the killed process, with room for a loaded machine.
    if (clock.elapsed() > TimeoutMs + 4000)
        __builtin_trap();
    if (ok && (converted.Svg.isEmpty() || !(converted.Width > 0) || !(converted.Height > 0)))
        __builtin_trap(); // an accepted answer has a size and a picture
    if (ok)
        (void)TSvgPicture::FromSvg(converted.Svg);
    return 0;
}

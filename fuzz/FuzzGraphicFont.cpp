// Picture-font files: the reader must refuse bad bytes with the program's own errors, never allocate
// beyond the file, and whatever it accepted must lay out and measure without faults.
#include "FuzzSetup.h"

#include "text/graphicfonts/GraphicFonts.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    StartFuzzApplication();
    TGraphicFont font;
    TBytesStream stream(FuzzBytes(Data, Size));
    bool read = false;
    Refusable([&] {
        font.LoadFromStream(&stream);
        read = true;
    });
    if (!read && font.FilledCount() != 0)
        __builtin_trap(); // a refused file leaves no characters behind
    font.CalcFontMetrics();
    const auto chars = font.CreateTextChars(TGPRectF{0, 0, 500, 300}, QStringLiteral("Aa?ß 1\r\nz@"), 20,
                                            StringAlignmentCenter, StringAlignmentCenter, 10);
    for (const auto& ch : chars)
        if (!std::isfinite(ch->CenterX()) || !std::isfinite(ch->CenterY()))
            __builtin_trap();
    return 0;
}

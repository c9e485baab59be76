#include "ui/controls/panels/ColorStuff.h"

#include "foundation/styles/ColorNames.h"
#include "platform/rtl/Math.h"

#include <algorithm>

ARGB HSVToARGB(int32_t Hue, uint8_t Saturation, uint8_t Value)
{
    float R = 0, G = 0, B = 0;
    HSVToRGBFloat(Hue, Saturation, Value, R, G, B);
    auto Channel = [](float C) { return uint8_t(std::clamp<int64_t>(Round(255.0 * double(C)), 0, 255)); };
    return MakeColor(255, Channel(R), Channel(G), Channel(B));
}

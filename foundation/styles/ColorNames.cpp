/*
 * Serves named colours and colour arithmetic on TColor values. One table of German and English
 * names feeds the index lookups and the two name lists, which are built on first request and then
 * shared; ColorToName searches the German one by the colour kept with each entry. The HSV
 * conversions use two scales that must not be mixed: HSVToRGB takes 0 to 255 for all three values,
 * while RGBToHSV and HSVToRGBFloat use degrees and percent. RandomColor draws until a colour fits
 * the gray band chosen by its range.
 */
#include "foundation/styles/ColorNames.h"
#include "foundation/styles/RandomColorCount.h"

#include "platform/rtl/Lists.h"
#include "platform/rtl/Math.h"

#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace {

struct TNamedColor {
    const char* English;
    const char* German;
    TColor Color; // red in the low byte
};

// In list order; no colour occurs twice, so a lookup by value finds exactly one row.
const TNamedColor NamedColors[] = {
    {"Black", "Schwarz", 0x000000},
    {"DarkSlateGray", "Dunkles Schiefergrau", 0x4F4F2F},
    {"DimGray", "Mattes Grau", 0x696969},
    {"Gray", "Grau", 0x808080},
    {"SlateGray", "Schiefergrau", 0x908070},
    {"LightSlateGray", "Helles Schiefergrau", 0x998877},
    {"DarkGray", "Dunkelgrau", 0x555555},
    {"Silver", "Silbern", 0xC0C0C0},
    {"Gainsboro", "Gainsboro", 0xDCDCDC},
    {"LightGrey", "Hellgrau", 0xD3D3D3},
    {"WhiteSmoke", "Weißer Rauch", 0xF5F5F5},
    {"White", "Weiß", 0xFFFFFF},
    {"FloralWhite", "Blütenweiß", 0xF0FAFF},
    {"Ivory", "Elfenbein", 0xF0FFFF},
    {"Snow", "Schneeweiß", 0xFAFAFF},
    {"GhostWhite", "Geisterweiß", 0xFFF8F8},
    {"MediumGray", "Mittleres Grau", 0xA9A9A9},
    {"DirtyWhite", "Dreckiges Weiß", 0xEEEEEE},
    {"Maroon", "Kastanienbraun", 0x000080},
    {"DarkRed", "Dunkelrot", 0x00008B},
    {"Red", "Rot", 0x0000FF},
    {"OrangeRed", "Orangerot", 0x0045FF},
    {"Firebrick", "Schamotte", 0x2222B2},
    {"Crimson", "Karmesinrot", 0x3C14DC},
    {"Tomato", "Tomatenrot", 0x4763FF},
    {"Coral", "Korallenrot", 0x507FFF},
    {"IndianRed", "Indischrot", 0x5C5CCD},
    {"Salmon", "Salmrot", 0x7280FA},
    {"DarkSalmon", "Dunkles Salmrot", 0x7A96E9},
    {"LightSalmon", "Helles Salmrot", 0x7AA0FF},
    {"LightCoral", "Helles Korallenrot", 0x8080F0},
    {"RosyBrown", "Rostbraun", 0x8F8FBC},
    {"MistyRose", "Leichtrosa", 0xE1E4FF},
    {"LavenderBlush", "Blassrosa", 0xF5F0FF},
    {"SaddleBrown", "Sattelbraun", 0x13458B},
    {"Sienna", "Sienna", 0x2D52A0},
    {"Brown", "Braun", 0x2A2AA5},
    {"Chocolate", "Schokoladenbraun", 0x1E69D2},
    {"DarkGoldenrod", "Dunkles Goldgelb", 0x0B86B8},
    {"Peru", "Peru", 0x3F85CD},
    {"Goldenrod", "Goldgelb", 0x20A5DA},
    {"Tan", "Gelbbraun", 0x8CB4D2},
    {"NavajoWhite", "Navajo-Weiß", 0xADDEFF},
    {"Wheat", "Weizengelb", 0xB3DEF5},
    {"Moccasin", "Mokassin", 0xB5E4FF},
    {"Bisque", "Bisque", 0xC4E4FF},
    {"BlancedAlmond", "Mandelfarben", 0xCDEBFF},
    {"AntiqueWhite", "Altweiß", 0xD7EBFA},
    {"Beige", "Beige", 0xDCF5F5},
    {"Linen", "Leinen", 0xE6F0FA},
    {"Orange", "Orange", 0x0080FF},
    {"DarkOrange", "Dunkelorange", 0x008CFF},
    {"LightOrange", "Hellorange", 0x00A5FF},
    {"SandyBrown", "Sandbraun", 0x60A4F4},
    {"Gold", "Gold", 0x00D7FF},
    {"Khaki", "Khaki", 0x8CE6F0},
    {"Yellow", "Gelb", 0x00FFFF},
    {"PaleGoldenrod", "Blasses Goldgelb", 0xAAE8EE},
    {"LemonChiffon", "Zitronen-Chiffon", 0xCDFAFF},
    {"LightGoldenrodYellow", "Helles Goldgelb", 0xD2FAFA},
    {"PapayaWhip", "Papaya", 0xD5EFFF},
    {"Peachpuff", "Zartpfirsich", 0xB9DAFF},
    {"Cornsilk", "Maisgelb", 0xDCF8FF},
    {"LightYellow", "Hellgelb", 0xE0FFFF},
    {"Seashell", "Altrosa", 0xEEF5FF},
    {"Oldlace", "Hellbeige", 0xE6F5FD},
    {"Burlywood", "Burlywood", 0x87D8DE},
    {"DarkKhaki", "Dunkelkhaki", 0x6BB7BD},
    {"DarkYellow", "Dunkelgelb", 0x00BFBF},
    {"Olive", "Olive", 0x008080},
    {"DarkGreen", "Dunkelgrün", 0x006400},
    {"OliveDrab", "Olivgrün", 0x238E6B},
    {"DarkOliveGreen", "Dunkles Olivgrün", 0x2F6B55},
    {"Green", "Grün", 0x008000},
    {"ForestGreen", "Waldgrün", 0x228B22},
    {"SeaGreen", "Meeresgrün", 0x578B2E},
    {"MediumSeaGreen", "Mittleres Meeresgrün", 0x71B33C},
    {"LimeGreen", "Dunkles Lindgrün", 0x32CD32},
    {"YellowGreen", "Gelbgrün", 0x32CD9A},
    {"LightGreen", "Hellgrün", 0x90EE90},
    {"MediumSpringGreen", "Mittleres Frühlingsgrün", 0x9AFA00},
    {"PaleGreen", "Blassgrün", 0x98FB98},
    {"LawnGreen", "Rasengrün", 0x00FC7C},
    {"Lime", "Lindgrün", 0x00FF00},
    {"GreenYellow", "Grüngelb", 0x2FFFAD},
    {"Chartreuse", "Chartreuse", 0x00FF7F},
    {"SpringGreen", "Frühlingsgrün", 0x7FFF00},
    {"LightLime", "Helles Lindgrün", 0x7FFF7F},
    {"DarkSeaGreen", "Dunkles Meeresgrün", 0x8BBC8F},
    {"Honeydew", "Honigtau", 0xF0FFF0},
    {"Lavender", "Blasslila", 0xFAE6E6},
    {"MintCream", "Helles Minzgrün", 0xFAFFF5},
    {"AliceBlue", "Blassblau", 0xFFF8F0},
    {"Teal", "Blaugrün", 0x808000},
    {"DarkCyan", "Dunkles Cyan", 0x8B8B00},
    {"CadetBlue", "Kadettenblau", 0xA09E5F},
    {"LightSeaGreen", "Helles Meeresgrün", 0xAAB220},
    {"MediumAquamarin", "Mittleres Aquamarin", 0xAACD66},
    {"MediumTurquoise", "Mittleres Türkis", 0xCCD148},
    {"Turquoise", "Türkis", 0xD0E040},
    {"DarkTurquoise", "Dunkles Türkis", 0xD1CE00},
    {"LightSkyBlue", "Helles Himmelblau", 0xFACE87},
    {"SkyBlue", "Himmelblau", 0xEBCE87},
    {"Aquamarine", "Aquamarin", 0xD4FF7F},
    {"Cyan", "Cyan", 0xFFFF00},
    {"MediumCyan", "Mittleres Cyan", 0xF0F000},
    {"PaleTurquoise", "Blasstürkis", 0xEEEEAF},
    {"LightCyan", "Helles Cyan", 0xFFFFE0},
    {"Azure", "Azurblau", 0xFFFFF0},
    {"MidnightBlue", "Mitternachtsblau", 0x701919},
    {"Navy", "Marineblau", 0x800000},
    {"DarkBlue", "Dunkelblau", 0x8B0000},
    {"DarkSlateBlue", "Dunkles Schieferblau", 0x8B3D48},
    {"MediumBlue", "Mittleres Blau", 0xCD0000},
    {"SlateBlue", "Schieferblau", 0xCD5A6A},
    {"SteelBlue", "Stahlblau", 0xB48246},
    {"Blue", "Blau", 0xFF0000},
    {"RoyalBlue", "Königsblau", 0xE16941},
    {"MediumSlateBlue", "Mittleres Schieferblau", 0xEE687B},
    {"CornflowerBlue", "Kornblumenblau", 0xED9564},
    {"LightBlue", "Hellblau", 0xE6D8AD},
    {"DodgerBlue", "Kräftiges Himmelblau", 0xFF901E},
    {"DeepSkyBlue", "Dunkles Himmelblau", 0xFFBF00},
    {"LightSteelBlue", "Helles Stahlblau", 0xDEC4B0},
    {"PowderBlue", "Puderblau", 0xE6E0B0},
    {"MediumPurple", "Mittleres Purpurrot", 0xDB7093},
    {"BlueViolet", "Blauviolett", 0xE22B8A},
    {"Inidigo", "Indigo", 0x82004B},
    {"Purple", "Purpurrot", 0x800080},
    {"DarkMagenta", "Dunkles Magenta", 0x8B008B},
    {"DarkOrchid", "Orchidee (dunkel)", 0xCC3299},
    {"DarkViolet", "Dunkles Violett", 0xD30094},
    {"MediumOrchid", "Orchidee (mittel)", 0xD355BA},
    {"Fuchsia", "Fuchsie", 0xFF00FF},
    {"Orchid", "Orchidee", 0xD670DA},
    {"Violet", "Violett", 0xEE82EE},
    {"Plum", "Pflaume", 0xDDA0DD},
    {"Thistle", "Hellviolett", 0xD8BFD8},
    {"LightPink", "Hellrosa", 0xC1B6FF},
    {"Pink", "Rosa", 0xCBC0FF},
    {"HotPink", "Intensivrosa", 0xB469FF},
    {"PaleVioletRed", "Blasses Violettrot", 0x9370DB},
    {"DeepPink", "Dunkelrosa", 0x9314FF},
    {"MediumVioletRed", "Mittleres Violettrot", 0x8515C7},
};

constexpr int32_t NamedColorTotal = int32_t(sizeof(NamedColors) / sizeof(NamedColors[0]));
// Callers address rows by position, so an inserted row shifts each index behind it. A change in
// the number of rows stops the build until this figure is changed too.
static_assert(NamedColorTotal == 144);

struct TRangeInfo {
    const char* Caption;
    int Low;
    int High;
};

// The position of a row is the range number that RandomColor receives and FillRandomColorRanges
// stores with the caption. Low and High are gray levels and both belong to the band, so 128 counts
// as light and as dark.
const TRangeInfo RangeInfos[] = {
    {"Alle möglichen Farben", 0, 255}, {"nur sehr helle Farben", 192, 255},
    {"nur helle Farben", 128, 255},    {"nur Farben mit mittlerer Helligkeit", 64, 192},
    {"nur dunkle Farben", 0, 128},     {"nur sehr dunkle Farben", 0, 64},
};

// 0x0045FF splits into red 255, green 69 and blue 0.
constexpr uint8_t RedOf(TColor C) { return uint8_t(C & 0xFF); }
constexpr uint8_t GreenOf(TColor C) { return uint8_t((C >> 8) & 0xFF); }
constexpr uint8_t BlueOf(TColor C) { return uint8_t((C >> 16) & 0xFF); }

// Rounds a byte-scale channel (0..255 expected) and keeps it inside a byte.
uint8_t ChannelByte(double X)
{
    // NaN and infinity have no integer value, so they are caught before Round.
    if (!std::isfinite(X))
        return 0;
    return uint8_t(std::clamp<int64_t>(Round(X), 0, 255));
}

// Wraps a hue in degrees into 0 <= h < 360; a hue is cyclic, so out-of-range values keep their meaning.
double WrapDegrees(double H)
{
    // fmod keeps the sign of its first argument: -30 stays -30 and becomes 330 in the next step.
    H = std::fmod(H, 360.0);
    if (H < 0)
        H += 360.0;
    // A tiny negative hue plus 360 can round to exactly 360. Left alone it would reach the last
    // branch of Hexcone with f = 0 and turn red into magenta.
    if (H >= 360.0)
        H = 0;
    return H;
}

// The six sectors of the HSV hexcone: which of v, t, p, q goes to red, green and blue.
void Hexcone(double H, double S, double V, double& R, double& G, double& B)
{
    // Needs a hue from 0 to below 360, and S and V as fractions. p is the lowest channel, q falls
    // and t rises across a sector. For hue 90 with S = V = 1, i is 1 and f is 0.5, which gives red
    // 0.5, green 1, blue 0.
    H /= 60.0;
    int i = int(std::floor(H));
    double f = H - i;
    double p = V * (1 - S);
    double q = V * (1 - S * f);
    double t = V * (1 - S * (1 - f));
    switch (i) {
    case 0:
        R = V;
        G = t;
        B = p;
        break;
    case 1:
        R = q;
        G = V;
        B = p;
        break;
    case 2:
        R = p;
        G = V;
        B = t;
        break;
    case 3:
        R = p;
        G = q;
        B = V;
        break;
    case 4:
        R = t;
        G = p;
        B = V;
        break;
    default:
        R = V;
        G = p;
        B = q;
        break; // sector 5; the hue is already wrapped below 360
    }
}

// Each entry carries its colour in the object slot, which ColorToName reads back with
// ObjectToColor. The list is new and belongs to the caller.
TStringList* BuildColorNames(bool German)
{
    auto* List = new TStringList();
    List->SetCapacity(NamedColorTotal);
    for (const TNamedColor& Row : NamedColors)
        List->AddObject(QString::fromUtf8(German ? Row.German : Row.English), ColorToObject(Row.Color));
    return List;
}

std::unique_ptr<TStringList>& GermanList()
{
    static std::unique_ptr<TStringList> List;
    return List;
}

std::unique_ptr<TStringList>& EnglishList()
{
    static std::unique_ptr<TStringList> List;
    return List;
}

} // namespace

TStringList* BuildEnglishColorNames() { return BuildColorNames(false); }
TStringList* BuildGermanColorNames() { return BuildColorNames(true); }

// The list is built on the first call and stays owned by the static holder, so callers must not
// delete it. Changes to it show up in ColorToName.
TStringList* GermanColorNames()
{
    if (!GermanList())
        GermanList().reset(BuildGermanColorNames());
    return GermanList().get();
}

TStringList* EnglishColorNames()
{
    if (!EnglishList())
        EnglishList().reset(BuildEnglishColorNames());
    return EnglishList().get();
}

void FillRandomColorRanges(TStrings* Items)
{
    if (!Items)
        return;
    // BeginUpdate and EndUpdate hold back change notices, so an attached control refreshes once
    // rather than for each item.
    Items->BeginUpdate();
    Items->Clear();
    for (size_t I = 0; I < std::size(RangeInfos); ++I)
        Items->AddObject(QString::fromUtf8(RangeInfos[I].Caption), ColorToObject(TColor(I)));
    Items->EndUpdate();
}

int32_t NamedColorCount() { return NamedColorTotal; }

QString NamedColorEnglish(int32_t Index)
{
    return Index >= 0 && Index < NamedColorTotal ? QString::fromUtf8(NamedColors[Index].English) : QString();
}

QString NamedColorGerman(int32_t Index)
{
    return Index >= 0 && Index < NamedColorTotal ? QString::fromUtf8(NamedColors[Index].German) : QString();
}

// An index out of range gives 0, which is also the value of Black at index 0; test the index
// against NamedColorCount where the difference matters.
TColor NamedColorValue(int32_t Index) { return Index >= 0 && Index < NamedColorTotal ? NamedColors[Index].Color : 0; }

QString ColorToName(TColor Color)
{
    // The two special values have captions of their own and are tested before ColorToRGB resolves
    // the value to plain RGB; after that they could no longer be told from an ordinary colour.
    if (Color == clNone)
        return QStringLiteral("(keine)");
    if (Color == clDefault)
        return QStringLiteral("Automatisch");
    const TColor Rgb = ColorToRGB(Color);
    const TStringList* Names = GermanColorNames();
    for (int I = 0; I < Names->Count(); ++I)
        if (ObjectToColor(Names->Objects(I)) == Rgb)
            return Names->Strings(I);
    return QStringLiteral("<Ohne Namen>");
}

uint8_t ColorGrayLevel(TColor Color)
{
    const TColor C = ColorToRGB(Color);
    // The weights add up to 256, so the shift divides by their sum and white stays 255. Pure green
    // gives 151 * 255 >> 8 = 150.
    return uint8_t((77u * RedOf(C) + 151u * GreenOf(C) + 28u * BlueOf(C)) >> 8);
}

// Percent is the share of Color2. The channels are taken from the raw values without ColorToRGB,
// so both arguments must be plain RGB.
TColor MixColors(TColor Color1, TColor Color2, int32_t Percent)
{
    // The step is kept in single precision: black to white at 50 % lands on 127, white to black on 128.
    auto Mix = [Percent](int C1, int C2) -> TColor {
        const float Step = float(C2 - C1) / 100.0f;
        const double V = double(C1) + double(Percent) * double(Step);
        // The mask keeps a channel out of its neighbour's bits but wraps: 0 to 200 at 150 % gives
        // 300 and so 44. Percent therefore has to stay within 0 to 100.
        return TColor(uint32_t(Round(V)) & 0xFF);
    };
    return Mix(RedOf(Color1), RedOf(Color2)) | (Mix(GreenOf(Color1), GreenOf(Color2)) << 8) |
        (Mix(BlueOf(Color1), BlueOf(Color2)) << 16);
}

namespace {
// A bare tally that guards no other data, so relaxed ordering is enough. It counts calls of
// RandomColor, not the tries inside.
std::atomic<uint64_t> ColorsDrawn{0};
}

uint64_t RandomColorsDrawn() { return ColorsDrawn.load(std::memory_order_relaxed); }

TColor RandomColor(TRandomColorRange Range, bool AllowGray)
{
    ColorsDrawn.fetch_add(1, std::memory_order_relaxed);
    int Low = 0;
    int High = 255;
    // A range without a row in the table leaves the limits at 0 to 255; a negative one becomes
    // huge through size_t and fails the test too.
    if (size_t(Range) < std::size(RangeInfos)) {
        Low = RangeInfos[Range].Low;
        High = RangeInfos[Range].High;
    }
    // Every band holds colours that pass both tests, so the draw ends after a few tries.
    QRandomGenerator* Gen = QRandomGenerator::global();
    for (;;) {
        // bounded excludes its limit, so a channel runs from 0 to 254.
        const int A = int(Gen->bounded(255));
        const int B = int(Gen->bounded(255));
        const int C = int(Gen->bounded(255));
        // Each pair of channels must differ by at least 33, which keeps out grays and near-grays.
        // Red 33, green 0, blue 66 just passes, and its gray level of 17 fits even the darkest
        // band.
        if (!AllowGray && (std::abs(A - B) < 33 || std::abs(A - C) < 33 || std::abs(B - C) < 33))
            continue;
        const TColor Candidate = TColor(C) + TColor(B) * 256 + TColor(A) * 65536;
        const int Gray = ColorGrayLevel(Candidate);
        if (Low <= Gray && Gray <= High)
            return Candidate;
    }
}

TColor RGBToColor(uint8_t Red, uint8_t Green, uint8_t Blue)
{
    return TColor(Red) + TColor(Green) * 256 + TColor(Blue) * 65536;
}

void HSVToRGB(int16_t Hue, int16_t Saturation, int16_t Value, uint8_t& Red, uint8_t& Green, uint8_t& Blue)
{
    // Saturation and value are clamped while the hue wraps, being cyclic. On this scale 85 is a
    // third of the circle, 120 degrees, so 85, 255, 255 gives pure green.
    const int S = std::clamp<int>(Saturation, 0, 255);
    const int V = std::clamp<int>(Value, 0, 255);
    if (S == 0) {
        Red = Green = Blue = uint8_t(V);
        return;
    }
    // The hue scale closes at 255: 255 is red again, like 0.
    const double H = WrapDegrees(double(Hue) / 255.0 * 360.0);
    double R, G, B;
    Hexcone(H, S / 255.0, V / 255.0, R, G, B);
    Red = ChannelByte(255.0 * R);
    Green = ChannelByte(255.0 * G);
    Blue = ChannelByte(255.0 * B);
}

TColor HSVBytesToColor(int16_t Hue, int16_t Saturation, int16_t Value)
{
    uint8_t R = 0, G = 0, B = 0;
    HSVToRGB(Hue, Saturation, Value, R, G, B);
    return RGBToColor(R, G, B);
}

void RGBToHSV(uint8_t Red, uint8_t Green, uint8_t Blue, int32_t& Hue, uint8_t& Saturation, uint8_t& Value)
{
    const double R = Red / 255.0, G = Green / 255.0, B = Blue / 255.0;
    const double Max = std::max({R, G, B});
    const double Min = std::min({R, G, B});
    const double D = Max - Min;
    Value = uint8_t(Round(Max * 100));
    Saturation = Max == 0 ? 0 : uint8_t(Round(D / Max * 100));
    // The rounded saturation is tested, so near-grays lose their hue too: 255, 255, 254 has 0.39 %
    // and gives hue 0. Past this point D is above zero and can be divided by.
    if (Saturation == 0) {
        Hue = 0;
        return;
    }
    double H;
    // Max is a copy of one of the three, so the exact comparison of doubles holds. On a tie red
    // comes first: yellow gives 1 and hence 60 degrees.
    if (R == Max)
        H = (G - B) / D;
    else if (G == Max)
        H = (B - R) / D + 2;
    else
        H = (R - G) / D + 4;
    H *= 60;
    if (H < 0)
        H += 360;
    // Rounding can yield 360, as for 255, 0, 1 with 359.76; WrapDegrees in HSVToRGBFloat takes
    // that as 0.
    Hue = int32_t(Round(H));
}

void HSVToRGBFloat(int32_t Hue, uint8_t Saturation, uint8_t Value, float& Red, float& Green, float& Blue)
{
    // Neither percentage is clamped: values above 100 lead to results outside 0 to 1.
    const double V = Value / 100.0;
    if (Saturation == 0) {
        Red = Green = Blue = float(V);
        return;
    }
    double R, G, B;
    Hexcone(WrapDegrees(Hue), Saturation / 100.0, V, R, G, B);
    Red = float(R);
    Green = float(G);
    Blue = float(B);
}

uint8_t ColorMaxChannel(TColor Color)
{
    const TColor C = ColorToRGB(Color);
    // The largest channel is the HSV value on the byte scale: 255 for 0x0045FF.
    return std::max({RedOf(C), GreenOf(C), BlueOf(C)});
}

/*
 * Checks a table of named colours and the colour arithmetic around it: lookup by value, grey
 * level, mixing, random colours and conversion to and from HSV. Colours are integers with red in
 * the low byte, and values with a system flag in the top byte are resolved through the application
 * palette. The table's 144 rows also feed the HSV round trip and the string lists, so its order
 * and count matter beyond the first test. HSV appears on two scales, bytes up to 255 and degrees
 * with per cent, and each conversion function belongs to one of them.
 */
#include "foundation/styles/ColorNames.h"

#include "platform/rtl/Lists.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QSet>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Splits a colour laid out as blue, green, red from high to low: 0x7A96E9 gives red 0xE9, green
// 0x96 and blue 0x7A. The masks drop the top byte.
int Red(TColor C) { return int(C & 0xFF); }
int Green(TColor C) { return int((C >> 8) & 0xFF); }
int Blue(TColor C) { return int((C >> 16) & 0xFF); }

} // namespace

TEST(ColorNames, TableHoldsEveryRowOnceInListOrder)
{
    ASSERT_EQ(NamedColorCount(), 144);
    // Each value may occur only once, so that a lookup by colour can match no more than one row.
    QSet<TColor> Seen;
    for (int I = 0; I < NamedColorCount(); ++I) {
        EXPECT_FALSE(Seen.contains(NamedColorValue(I))) << I;
        Seen.insert(NamedColorValue(I));
        EXPECT_FALSE(NamedColorEnglish(I).isEmpty());
        EXPECT_FALSE(NamedColorGerman(I).isEmpty());
    }
    struct Row {
        int Index;
        const char* English;
        const char* German;
        TColor Color;
    };
    const Row Rows[] = {
        {0, "Black", "Schwarz", 0x000000},
        {1, "DarkSlateGray", "Dunkles Schiefergrau", 0x4F4F2F}, // stored with red in the low byte
        {10, "WhiteSmoke", "Weißer Rauch", 0xF5F5F5},
        {28, "DarkSalmon", "Dunkles Salmrot", 0x7A96E9},
        {127, "Inidigo", "Indigo", 0x82004B},
        {143, "MediumVioletRed", "Mittleres Violettrot", 0x8515C7},
    };
    for (const Row& R : Rows) {
        EXPECT_EQ(NamedColorEnglish(R.Index), QString::fromUtf8(R.English));
        EXPECT_EQ(NamedColorGerman(R.Index), QString::fromUtf8(R.German));
        EXPECT_EQ(NamedColorValue(R.Index), R.Color) << R.Index;
    }
    // An index on either side of 0..143 yields an empty name.
    EXPECT_TRUE(NamedColorGerman(144).isEmpty());
    EXPECT_TRUE(NamedColorGerman(-1).isEmpty());
}

TEST(ColorNames, ColorToNameGivesGermanNameOrMarker)
{
    struct Case {
        TColor Color;
        const char* Name;
    };
    // Only exact values have a name: (1, 2, 3) is nearly black and still gets the marker, and
    // 0x800000 and 0x8B0000, 11 steps of blue apart, have different names.
    const Case Cases[] = {
        {0x0000FF, "Rot"},
        {0xFFFFFF, "Weiß"},
        {0x800000, "Marineblau"},
        {0x8B0000, "Dunkelblau"},
        {clNone, "(keine)"},
        {clDefault, "Automatisch"},
        {RGBToColor(1, 2, 3), "<Ohne Namen>"},
        {0x010000FF, "<Ohne Namen>"}, // not a system colour and not plain RGB
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ColorToName(C.Color), QString::fromUtf8(C.Name)) << std::hex << C.Color;
}

TEST(ColorNames, SystemColoursAreResolvedThroughThePalette)
{
    // The palette is shared by the whole application, so it is put back at the end. The checks in
    // between are EXPECT, not ASSERT, because an early return would skip that step.
    const QPalette Saved = QApplication::palette();
    QPalette Pal = Saved;
    Pal.setColor(QPalette::Active, QPalette::Text, QColor(255, 0, 0));
    Pal.setColor(QPalette::Active, QPalette::Button, QColor(0, 128, 0));
    QApplication::setPalette(Pal);
    EXPECT_EQ(ColorToRGB(0xFF000008), 0x0000FFu); // window text
    EXPECT_EQ(ColorToName(0xFF000008), QStringLiteral("Rot"));
    EXPECT_EQ(ColorToName(0xFF00000F), QStringLiteral("Grün")); // button face
    EXPECT_EQ(ColorGrayLevel(0xFF000008), ColorGrayLevel(0x0000FF));
    // 128 is the green of the palette's button colour; taking the low bytes as RGB would give
    // 0x0F.
    EXPECT_EQ(ColorMaxChannel(0xFF00000F), 128);
    QApplication::setPalette(Saved);
}

TEST(ColorNames, GrayLevelAndMaxChannel)
{
    EXPECT_EQ(ColorGrayLevel(0xFFFFFF), 255);
    // The results fit the usual luma weights: 0.587 x 255 = 149.7 gives 150 for green, and 0.299 x
    // 255 = 76.2 gives 76 for red.
    EXPECT_EQ(ColorGrayLevel(0x00FF00), 150);
    EXPECT_EQ(ColorGrayLevel(0x000000), 0);
    EXPECT_EQ(ColorGrayLevel(0x0000FF), 76);
    EXPECT_EQ(ColorMaxChannel(0x102030), 0x30);
    EXPECT_EQ(ColorMaxChannel(0x00A000), 0xA0);
}

TEST(ColorNames, MixColorsStepsInSinglePrecision)
{
    struct Case {
        TColor From, To;
        int Percent;
        TColor Expected;
    };
    // Channels are rounded to the nearest integer. At 25 per cent blue rises to 63.75, hence 64
    // (0x40), and red falls to 191.25, hence 191 (0xBF). Going down from 255, 255 - 127.4999… is
    // just above 127.5 and becomes 0x80.
    const Case Cases[] = {
        {0x000000, 0xFFFFFF, 50, 0x7F7F7F}, // 50 × 2.55f = 127.4999…
        {0xFFFFFF, 0x000000, 50, 0x808080},
        {0x102030, 0x405060, 0, 0x102030},
        {0x102030, 0x405060, 100, 0x405060},
        {0x0000FF, 0xFF0000, 25, 0x4000BF},
        {0xFF000000 | 0x0000FF, 0x000000, 0, 0x0000FF}, // system flag dropped, low bytes taken as RGB
        {0x000000, 0x0000FF, 200, 0x0000FE},            // beyond 100 %: the low byte of 510
    };
    for (const Case& C : Cases)
        EXPECT_EQ(MixColors(C.From, C.To, C.Percent), C.Expected) << C.Percent << " " << std::hex << C.From;
}

TEST(ColorNames, RandomColorStaysInItsBand)
{
    // Low and High bound the grey level, not the single channels. Both ends are inclusive, so
    // neighbouring bands share values such as 64 and 192.
    struct Band {
        TRandomColorRange Range;
        int Low, High;
    };
    const Band Bands[] = {{rcrAll, 0, 255},     {rcrVeryBright, 192, 255}, {rcrBright, 128, 255},
                          {rcrMiddle, 64, 192}, {rcrDark, 0, 128},         {rcrVeryDark, 0, 64}};
    for (const Band& B : Bands) {
        for (bool AllowGray : {false, true}) {
            for (int I = 0; I < 200; ++I) {
                const TColor C = RandomColor(B.Range, AllowGray);
                ASSERT_EQ(C >> 24, 0u);
                const int R = Red(C), G = Green(C), Bl = Blue(C);
                // No channel may reach 255; 254 is the highest value accepted.
                ASSERT_LT(std::max({R, G, Bl}), 255);
                const int Gray = ColorGrayLevel(C);
                ASSERT_GE(Gray, B.Low);
                ASSERT_LE(Gray, B.High);
                // With greys excluded, every pair of channels must differ by at least 33. With
                // greys allowed, nothing is required of the distance.
                if (!AllowGray) {
                    ASSERT_GE(std::abs(R - G), 33);
                    ASSERT_GE(std::abs(R - Bl), 33);
                    ASSERT_GE(std::abs(G - Bl), 33);
                }
            }
        }
    }
    // A range from a damaged record draws from the whole band instead of failing.
    const TColor C = RandomColor(TRandomColorRange(17), false);
    EXPECT_EQ(C >> 24, 0u);
}

TEST(ColorNames, HSVBytesToColorOnTheByteScale)
{
    struct Case {
        int16_t H, S, V;
        TColor Expected;
    };
    // 255 steps make the full circle, so 85 is 120 degrees and 170 is 240. With saturation 0 the
    // value goes to all three channels: 200 is 0xC8.
    const Case Cases[] = {
        {0, 255, 255, 0x0000FF},  {255, 255, 255, 0x0000FF}, // the hue scale closes at 255
        {85, 255, 255, 0x00FF00}, {170, 255, 255, 0xFF0000}, {0, 0, 200, 0xC8C8C8},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(HSVBytesToColor(C.H, C.S, C.V), C.Expected) << C.H;
    // Either side of 60°: the falling and the rising channel.
    struct Rgb {
        int16_t H, S, V;
        int R, G, B;
    };
    // Hue 42 is 59.3 degrees, where green has climbed to 252; hue 43 is 60.7 degrees, where red
    // has dropped to 252. Hue 300 wraps to 63.5 degrees, which leaves red at 240.
    const Rgb Near[] = {{42, 255, 255, 255, 252, 0},
                        {43, 255, 255, 252, 255, 0},
                        {0, 128, 255, 255, 127, 127},
                        {300, 255, 255, 240, 255, 0} /* beyond the scale: 423.5° taken round the circle */};
    for (const Rgb& C : Near) {
        uint8_t R = 0, G = 0, B = 0;
        HSVToRGB(C.H, C.S, C.V, R, G, B);
        EXPECT_EQ(R, C.R) << C.H;
        EXPECT_EQ(G, C.G) << C.H;
        EXPECT_EQ(B, C.B) << C.H;
    }
}

TEST(ColorNames, HSVFloatSectors)
{
    struct Case {
        int H, S, V;
        float R, G, B;
    };
    // Hue is in degrees, saturation and value in per cent, and the channels run from 0 to 1. For
    // 60/50/100 blue is 1 x (1 - 0.5) = 0.5; hue -120 becomes 240 and 480 becomes 120.
    const Case Cases[] = {
        {360, 100, 100, 1, 0, 0},  {0, 100, 100, 1, 0, 0},     {120, 100, 100, 0, 1, 0},
        {240, 100, 100, 0, 0, 1},  {60, 50, 100, 1, 1, 0.5f},  {180, 100, 50, 0, 0.5f, 0.5f},
        {300, 100, 100, 1, 0, 1},  {30, 100, 100, 1, 0.5f, 0}, {0, 0, 50, 0.5f, 0.5f, 0.5f},
        {-120, 100, 100, 0, 0, 1}, // a hue outside 0..360 is taken round the circle
        {480, 100, 100, 0, 1, 0},
    };
    for (const Case& C : Cases) {
        // -1 lies outside the result range, so a channel that is never written fails the
        // comparison.
        float R = -1, G = -1, B = -1;
        HSVToRGBFloat(C.H, uint8_t(C.S), uint8_t(C.V), R, G, B);
        EXPECT_NEAR(R, C.R, 1e-6) << C.H << "/" << C.S << "/" << C.V;
        EXPECT_NEAR(G, C.G, 1e-6) << C.H << "/" << C.S << "/" << C.V;
        EXPECT_NEAR(B, C.B, 1e-6) << C.H << "/" << C.S << "/" << C.V;
    }
}

TEST(ColorNames, RGBToHSVInDegreesAndPercent)
{
    struct Case {
        uint8_t R, G, B;
        int H, S, V;
    };
    // For (255, 0, 1) the hue is 360 - 60/255 = 359.76, which rounds to 360, so red can come back
    // as 0 or 360. The saturation of (255, 128, 128) is 127/255 = 49.8 per cent, rounded to 50.
    const Case Cases[] =
        {
            {0, 0, 255, 240, 100, 100},  {128, 128, 128, 0, 0, 50},  {0, 0, 0, 0, 0, 0},
            {255, 0, 0, 0, 100, 100},    {0, 255, 0, 120, 100, 100}, {255, 255, 0, 60, 100, 100},
            {255, 0, 1, 360, 100, 100}, // just below a full turn rounds up to 360
            {255, 128, 128, 0, 50, 100},
        };
    for (const Case& C : Cases) {
        int32_t H = -1;
        // 255 is above the per cent range, so an output left untouched is noticed.
        uint8_t S = 255, V = 255;
        RGBToHSV(C.R, C.G, C.B, H, S, V);
        EXPECT_EQ(H, C.H) << int(C.R) << "," << int(C.G) << "," << int(C.B);
        EXPECT_EQ(S, C.S) << int(C.R) << "," << int(C.G) << "," << int(C.B);
        EXPECT_EQ(V, C.V) << int(C.R) << "," << int(C.G) << "," << int(C.B);
    }
}

TEST(ColorNames, HSVRoundTripKeepsEveryNamedColour)
{
    // Per-cent steps of saturation and value lose at most a few units per channel.
    for (int I = 0; I < NamedColorCount(); ++I) {
        const TColor C = NamedColorValue(I);
        int32_t H = 0;
        uint8_t S = 0, V = 0;
        RGBToHSV(uint8_t(Red(C)), uint8_t(Green(C)), uint8_t(Blue(C)), H, S, V);
        float R = 0, G = 0, B = 0;
        // H may be 360 here, which this function accepts as red.
        HSVToRGBFloat(H, S, V, R, G, B);
        // Half a per cent of value is about 1.3 units of 255, and half a degree of hue up to about
        // 2.1, so the tolerance of 4 has little to spare.
        EXPECT_NEAR(R * 255, Red(C), 4.0) << I;
        EXPECT_NEAR(G * 255, Green(C), 4.0) << I;
        EXPECT_NEAR(B * 255, Blue(C), 4.0) << I;
    }
}

TEST(ColorNames, ListsCarryTheColours)
{
    // The Build functions hand over a list that the caller must free, hence the unique_ptr.
    std::unique_ptr<TStringList> German(BuildGermanColorNames());
    std::unique_ptr<TStringList> English(BuildEnglishColorNames());
    ASSERT_EQ(German->Count(), 144);
    ASSERT_EQ(English->Count(), 144);
    EXPECT_EQ(German->Strings(20), QStringLiteral("Rot"));
    EXPECT_EQ(English->Strings(20), QStringLiteral("Red"));
    for (int I = 0; I < 144; ++I) {
        // Each entry carries its colour in the object slot, so a selected name leads back to the
        // value without a search.
        EXPECT_EQ(ObjectToColor(German->Objects(I)), NamedColorValue(I));
        EXPECT_EQ(ObjectToColor(English->Objects(I)), NamedColorValue(I));
    }
    EXPECT_EQ(GermanColorNames(), GermanColorNames()); // built once

    TStringList Items;
    // This entry has to disappear: a count of 6 rather than 7 shows that the fill replaces the old
    // contents.
    Items.Add(QStringLiteral("alt"));
    FillRandomColorRanges(&Items);
    ASSERT_EQ(Items.Count(), 6);
    EXPECT_EQ(Items.Strings(0), QStringLiteral("Alle möglichen Farben"));
    EXPECT_EQ(Items.Strings(3), QStringLiteral("nur Farben mit mittlerer Helligkeit"));
    EXPECT_EQ(Items.Strings(5), QStringLiteral("nur sehr dunkle Farben"));
    // Here the object slot holds the entry's position, 0 to 5, instead of a colour.
    for (int I = 0; I < 6; ++I)
        EXPECT_EQ(ObjectToColor(Items.Objects(I)), TColor(I));
}

#include "ui/controls/panels/ColorStuff.h"

#include <gtest/gtest.h>

TEST(ColorStuff, HSVToARGB)
{
    EXPECT_EQ(HSVToARGB(0, 100, 100), 0xFFFF0000u);
    EXPECT_EQ(HSVToARGB(120, 100, 100), 0xFF00FF00u);
    EXPECT_EQ(HSVToARGB(360, 100, 100), 0xFFFF0000u);
    EXPECT_EQ(HSVToARGB(30, 100, 100), 0xFFFF8000u); // 127.5 rounds to the even 128
    for (int Hue : {0, 77, 200, 359})
        EXPECT_EQ(HSVToARGB(Hue, 0, 100), 0xFFFFFFFFu) << Hue;
    EXPECT_EQ(HSVToARGB(200, 100, 0), 0xFF000000u);
}

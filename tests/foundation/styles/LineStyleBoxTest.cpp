/*
 * Drives the line style control without a user: the tests set the combo box or spinner and then
 * call the event method themselves. SetInfos loads a style into the control and GetInfos takes it
 * out again, while OnChanged counts what is reported as a user's change. The last test renders the
 * combo box and judges its background by the pixels.
 */
#include "foundation/styles/LineStyleBox.h"

#include "foundation/styles/LineStyle.h"
#include "ui/controls/edits/UpDownFloat.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(LineStyleBox, ListHoldsNoLineAndTheSeventeenDashStyles)
{
    TLineStyleBox box;
    TDataComboBox* list = box.ComboBox();
    ASSERT_EQ(list->count(), 18);
    // The first entry carries -1 for no line; each later one carries its dash ordinal, which is
    // its index minus one.
    EXPECT_EQ(list->Data(0), -1);
    for (int i = 1; i < 18; ++i)
        EXPECT_EQ(list->Data(i), i - 1);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_FALSE(box.UpDown()->isEnabled());
}

TEST(LineStyleBox, WideLineKeepsItsWidthUntilTheSpinnerMoves)
{
    TLineStyleBox box;
    int changes = 0;
    box.OnChanged = [&](TObject*) { ++changes; };
    const TLineStyle style(0xFF000000, 60, edsDash21, true);
    box.SetInfos(&style);
    // The spinner shows a tenth of the width, so 60 would be 6, but it stops at 5. The box must
    // keep the real 60 and not take over the limited value.
    EXPECT_DOUBLE_EQ(box.UpDown()->Position(), 5);
    EXPECT_FLOAT_EQ(box.LineWidth(), 60);
    // Index 3 carries the ordinal 2, edsDash21.
    EXPECT_EQ(box.ComboBox()->ItemIndex(), 3);
    EXPECT_TRUE(box.UpDown()->isEnabled());
    // Loading a style is not a change by the user and must not be reported.
    EXPECT_EQ(changes, 0);

    box.UpDown()->SetPosition(4.9);
    box.UpDownChangeValue(box.UpDown());
    // Once the spinner is used its value counts: 4.9 * 10 = 49, with a tolerance for the rounding
    // of 4.9.
    EXPECT_NEAR(box.LineWidth(), 49, 1e-4);
    EXPECT_EQ(changes, 1);
}

TEST(LineStyleBox, ChoosingNoLineKeepsTheDashStyle)
{
    TLineStyleBox box;
    int changes = 0;
    box.OnChanged = [&](TObject*) { ++changes; };
    const TLineStyle style(0xFF000000, 5, edsDash33, true);
    box.SetInfos(&style);
    box.ComboBox()->SetItemIndex(0);
    box.ComboBoxClick(box.ComboBox());
    EXPECT_FALSE(box.LineUsed());
    // The dash style outlives the choice of no line; only the used flag is cleared.
    EXPECT_EQ(box.LineStyle(), edsDash33);
    EXPECT_FALSE(box.UpDown()->isEnabled());
    EXPECT_FALSE(box.ColorBtn()->isEnabled());
    EXPECT_EQ(changes, 1);

    box.ComboBox()->SetItemIndex(5);
    box.ComboBoxClick(box.ComboBox());
    // Starts out unused and solid, so both values must really be written by GetInfos. Index 5
    // carries the ordinal 4, edsDash23.
    TLineStyle out(0u, 0, edsSolid, false);
    box.GetInfos(&out);
    EXPECT_TRUE(out.Used());
    EXPECT_EQ(out.Style(), edsDash23);
    EXPECT_EQ(changes, 2);
}

TEST(LineStyleBox, ColourButtonAsksTheHandler)
{
    TLineStyleBox box;
    box.SetLineUsed(true);
    int changes = 0;
    box.OnChanged = [&](TObject*) { ++changes; };
    // With no OnBtnClick handler the click has nobody to supply a colour and must change nothing.
    box.ColorBtnClick(box.ColorBtn());
    EXPECT_EQ(changes, 0);

    box.SetLineColor(0x80FF0000);
    box.OnBtnClick = [](TObject*, uint32_t& Color, uint8_t& Alpha, bool& Changed) {
        // The handler receives the alpha separately and the colour with red in the low byte:
        // 0x80FF0000 arrives as 0x0000FF and 0x80. The answer is put together the other way round.
        EXPECT_EQ(Color, 0x0000FFu);
        EXPECT_EQ(Alpha, 0x80);
        Color = 0x00FF00;
        Alpha = 0x40;
        Changed = true;
    };
    box.ColorBtnClick(box.ColorBtn());
    EXPECT_EQ(box.LineColor(), 0x4000FF00u);
    EXPECT_EQ(changes, 1);
}

TEST(LineStyleBox, VeryLightLinesAreShownOnABlackFace)
{
    auto blackPixels = [](uint32_t Color) {
        TLineStyleBox box;
        box.resize(200, 25);
        const TLineStyle style(Color, 5, edsSolid, true);
        box.SetInfos(&style);
        // Grabs the combo box alone, so other parts of the control do not add to the count.
        const QImage face = box.ComboBox()->grab().toImage();
        int black = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                black += face.pixel(x, y) == qRgb(0, 0, 0);
        return black;
    };
    // At exactly 192 the face must still be white; the limit belongs to the normal side.
    const int onWhite = blackPixels(0xFFC0C0C0); // grey value exactly 192
    const int onBlack = blackPixels(0xFFFFFFFF);
    // The added 10 keeps the demand meaningful when the white face has no black pixels: it then
    // takes more than 100. With 20 of them it takes more than 300.
    EXPECT_GT(onBlack, 10 * (onWhite + 10));
}

/*
 * Checks that the info box fits its picture to the window without distorting it, keeps its fixed
 * size, and is accepted through its button.
 */
#include "ui/controls/dialogs/TGA_Infobox.h"

#include "foundation/settings/Zentral.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

TEST(Infobox, PictureFillsTheBoxAndStaysFittedWhenResized)
{
    TFrmInfobox box;
    box.show();
    EXPECT_EQ(box.Graphic().size(), QSize(1000, 700));
    EXPECT_EQ(box.PictureRect(), QRect(0, 0, 600, 420)); // 10 : 7 fills 600 x 420 exactly
    EXPECT_EQ(box.Version()->text(), QStringLiteral("Version ") + ProgVersionText);

    // The height limits the picture: 420 * 10 / 7 = 600 wide, leaving (800 - 600) / 2 = 100 on
    // each side.
    box.setFixedSize(800, 420);
    const QRect r = box.PictureRect();
    EXPECT_EQ(r.height(), 420);
    EXPECT_EQ(r.width(), 600);
    EXPECT_EQ(r.left(), 100); // centred
}

TEST(Infobox, KeepsItsSizeAndClosesWithItsButton)
{
    TFrmInfobox box;
    box.show();
    EXPECT_EQ(box.size(), QSize(600, 420));
    EXPECT_EQ(box.minimumSize(), box.maximumSize()); // centring on the screen does not stretch it
    ASSERT_NE(box.OK(), nullptr);
    EXPECT_TRUE(box.OK()->isVisible());
    // The button must lie entirely within the box to be reachable.
    EXPECT_TRUE(box.rect().contains(box.OK()->geometry()));
    box.OK()->click();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

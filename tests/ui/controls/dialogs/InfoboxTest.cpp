#include "ui/controls/dialogs/TGA_Infobox.h"

#include "foundation/settings/Zentral.h"

#include <gtest/gtest.h>

#include <QLabel>

TEST(Infobox, PictureFillsTheBoxAndStaysFittedWhenResized)
{
    TFrmInfobox box;
    box.show();
    EXPECT_EQ(box.Graphic().size(), QSize(1000, 700));
    EXPECT_EQ(box.PictureRect(), QRect(0, 0, 600, 420)); // 10 : 7 fills 600 x 420 exactly
    EXPECT_EQ(box.Version()->text(), QStringLiteral("Version ") + ProgVersionText);

    box.resize(800, 420);
    const QRect r = box.PictureRect();
    EXPECT_EQ(r.height(), 420);
    EXPECT_EQ(r.width(), 600);
    EXPECT_EQ(r.left(), 100); // centred
}

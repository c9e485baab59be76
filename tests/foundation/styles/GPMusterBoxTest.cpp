/*
 * Checks a box for choosing a texture: when it reports a change, how it takes in picture files and
 * how it lays itself out. Its pattern folder has to be set before files are added, because a file
 * from elsewhere is copied into it. Temporary folders hold the pictures, so no installed patterns
 * are needed.
 */
#include "foundation/styles/GPMusterBox.h"

#include "foundation/settings/Basics.h"
#include "foundation/styles/GPTextures.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void PutPng(const QString& Name, QRgb Color)
{
    QImage img(5, 5, QImage::Format_ARGB32);
    img.fill(Color);
    // A failed assertion leaves only this helper; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(img.save(Name, "PNG"));
}

} // namespace

TEST(GPMusterBox, OnlyARealChangeNotifies)
{
    QTemporaryDir dir;
    TGPMusterBox box;
    box.SetPath(dir.path());
    PutPng(dir.filePath("Zebra Muster.png"), qRgb(1, 2, 3));
    PutPng(dir.filePath("Anker Muster.png"), qRgb(4, 5, 6));
    int changes = 0;
    box.OnChange = [&](TObject*) { ++changes; };
    box.LoadAndAddBitmap(dir.filePath("Zebra Muster.png"));
    box.LoadAndAddBitmap(dir.filePath("Anker Muster.png"));
    EXPECT_EQ(changes, 2);
    // A newly added texture becomes the selected one. The list is sorted by name, so Anker takes
    // index 0 although it came second.
    EXPECT_EQ(box.Text(), "Anker Muster");
    EXPECT_EQ(box.ComboBox()->itemText(1), "Zebra Muster");

    // The click names the entry that is already selected, so it must not be reported.
    box.ComboBoxClick(box.ComboBox());
    EXPECT_EQ(changes, 2);
    box.ComboBox()->SetItemIndex(1);
    box.ComboBoxClick(box.ComboBox());
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(box.Texture()->Name(), "Zebra Muster");

    // An unknown name leaves the selection alone. A known one is found regardless of case, and
    // setting it from code raises no OnChange: the count stays at 3.
    box.SetText("gibt es nicht");
    EXPECT_EQ(box.ItemIndex(), 1);
    box.SetText("anker muster");
    EXPECT_EQ(box.ItemIndex(), 0);
    EXPECT_EQ(changes, 3);
}

TEST(GPMusterBox, FilesFromElsewhereAreCopiedUnderAFreeName)
{
    QTemporaryDir patterns, elsewhere;
    PutPng(patterns.filePath("Holz.png"), qRgb(120, 80, 20));
    PutPng(elsewhere.filePath("Holz.png"), qRgb(130, 90, 30));
    TGPMusterBox box;
    box.SetPath(patterns.path());
    // This file already lies in the pattern folder, so it is used in place and no second copy
    // appears.
    box.AddChosenFile(patterns.filePath("Holz.png"));
    EXPECT_EQ(QDir(patterns.path()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(box.Texture()->Filename(), "Holz.png");

    // Same name but different pixels: overwriting would lose the first picture, so the copy gets
    // another name.
    box.AddChosenFile(elsewhere.filePath("Holz.png"));
    EXPECT_EQ(QDir(patterns.path()).entryList(QDir::Files).size(), 2);
    EXPECT_NE(box.Texture()->Filename(), "Holz.png");
    EXPECT_TRUE(QFile::exists(patterns.filePath(box.Texture()->Filename())));
}

TEST(GPMusterBox, ButtonWithoutAutoLoadOnlyReports)
{
    TGPMusterBox box;
    box.SetPath(QDir::tempPath());
    int clicks = 0;
    box.OnBtnClick = [&](TObject*) { ++clicks; };
    box.Button()->click();
    EXPECT_EQ(clicks, 1);
}

TEST(GPMusterBox, NarrowBoxWidensItself)
{
    TGPMusterBox box;
    box.show();
    box.resize(100, 10);
    // Lets pending resize events run before the sizes are measured.
    QApplication::processEvents();
    EXPECT_EQ(box.width(), ScaleToDpi(162));
    EXPECT_EQ(box.height(), ScaleToDpi(34));
    // The button keeps a scaled margin of 4 to the right edge of the widened box, not of the 100
    // pixels asked for.
    EXPECT_EQ(box.Button()->x(), box.width() - box.BtnWidth() - ScaleToDpi(4));
}

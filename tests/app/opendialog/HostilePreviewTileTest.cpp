// The open dialog's tile of a layout whose stored preview was made hostile: the preview as the dialog's
// worker makes it, drawn into the tile; the picture is shown, or the tile keeps the stock picture.
#include "../HostilePreviewCases.h"

#include "app/layoutfile/LayoutDatei.h"
#include "app/opendialog/OpenFileLists.h"
#include "foundation/settings/ProgOptionen.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

TEST(OpenDialog, TileOfALayoutWithAHostilePreviewShowsItsPictureOrTheStockPicture)
{
    const TLayoutPreviewHandler before = LayoutPreviewHandler;
    LayoutPreviewHandler = ReadLayoutThumbnail;
    QTemporaryDir dir;
    for (const HostilePreviewCases::TCase& c : HostilePreviewCases::Cases()) {
        SCOPED_TRACE(c.Name.toStdString());
        const QString file = dir.filePath(c.Name);
        ASSERT_TRUE(HostilePreviewCases::WriteLayout(c, file));
        TLoadedFiles files;
        TImageFileInfo* info = files.LoadFile(dir.path() + u'/', QFileInfo(file));
        ASSERT_NE(info, nullptr);
        info->CreateImage();
        EXPECT_EQ(info->ImageState(), c.Shown ? bfisCreated : bfisNoImage);
        QImage tile(160, 160, QImage::Format_ARGB32);
        tile.fill(Qt::white);
        {
            QPainter painter(&tile);
            info->DrawImage(&painter, QRect(5, 5, 150, 150));
        }
        if (c.Shown) {
            // The picture's first and last pixels, scaled into the tile over its white.
            for (const auto& [at, from] : {std::pair{QPoint(12, 12), QPoint(0, 0)}, std::pair{QPoint(148, 148), QPoint(3, 3)}}) {
                const QRgb want = c.Picture.pixel(from), got = tile.pixel(at);
                const int a = qAlpha(want);
                const auto over = [a](int Channel) { return (Channel * a + 255 * (255 - a)) / 255; };
                EXPECT_NEAR(qRed(got), over(qRed(want)), 30) << std::hex << got;
                EXPECT_NEAR(qGreen(got), over(qGreen(want)), 30) << std::hex << got;
                EXPECT_NEAR(qBlue(got), over(qBlue(want)), 30) << std::hex << got;
            }
        }
    }
    LayoutPreviewHandler = before;
}

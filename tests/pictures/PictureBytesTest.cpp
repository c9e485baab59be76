#include "pictures/PictureBytes.h"

#include "common/UnusualFiles.h"
#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray SmallPictureFile()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgb(10, 20, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// What a drop or a paste names goes through the picture reader: a dropped x.png that links to
// /dev/zero took 20 GB, a FIFO hung the program. Both are refused at once with a German message that
// names the file, as is a file larger than any picture; the readers of named files give nothing.
TEST(PictureFileReader, RefusesDevicesFifosAndHugeFilesAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath("gut.png");
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(SmallPictureFile());
    }
    int32_t w = 0, h = 0;
    EXPECT_EQ(StoredPictureFileBytes(good, w, h), SmallPictureFile());
    EXPECT_EQ(NamedFileBytes(good), SmallPictureFile());

    MakeLink(dir.filePath("null.png"), "/dev/zero");
    MakeFifo(dir.filePath("pipe.png"));
    MakeLink(dir.filePath("pipe-link.png"), dir.filePath("pipe.png"));
    MakeSparseFile(dir.filePath("gross.png"), TenGigabytes);
    for (const char* name : {"null.png", "pipe.png", "pipe-link.png", "gross.png", "fehlt.png"}) {
        SCOPED_TRACE(name);
        const QString file = dir.filePath(name);
        try {
            (void)StoredPictureFileBytes(file, w, h);
            ADD_FAILURE() << "read";
        } catch (const EFOpenError& e) {
            EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
        }
        EXPECT_TRUE(NamedFileBytes(file).isEmpty());
        EXPECT_TRUE(NamedPictureAsPng(file, w, h).isEmpty());
    }
}

/*
 * Feeds TPreviewImage layout files built in memory from LayoutHeader and a PNG, and checks the
 * picture, the refusal message and the stream position that result. Load carries most of the
 * tests: it fills the image with a good preview first and then reads the bytes under test, so a
 * refusal also has to remove the earlier picture. The remaining tests cover scaling and the limit
 * on a picture's memory.
 */
#include "workspace/printing/PreviewImage.h"

#include "common/Fixtures.h"
#include "../../common/HostilePreviews.h"
#include "../../common/LayoutHeader.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include <optional>

namespace {

// The buffer writes straight into bytes. PNG loses nothing, so a picture read back can be compared
// pixel by pixel with its source.
QByteArray Png(const QImage& Image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, "PNG");
    return bytes;
}

// Red, green and alpha vary with the position, so swapped rows, columns or channels would show.
// Alpha runs from 255 down to 135 at x = 6 and does not reach 0.
QImage Sample()
{
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y, qRgba(x * 30, y * 50, 200, 255 - x * 20));
    return image;
}

// Loads Bytes into a preview image that held a picture before; the refusal's message, empty when none.
QString Load(const QByteArray& Bytes, TPreviewImage& Image, int64_t* Position = nullptr)
{
    // This load stands outside the try block: if the good preview were refused, the exception
    // would leave Load instead of passing for the message under test.
    TBytesStream before(LayoutHeader("@@TGX-TGL@@", 25, 37, true, Png(Sample())));
    Image.LoadFromStream(&before);
    TBytesStream stream(Bytes);
    QString message;
    try {
        Image.LoadFromStream(&stream);
    } catch (const EInvalidGraphic& e) {
        message = e.Message();
    }
    // Read after the try block, so the position is reported for a refused stream as well.
    if (Position)
        *Position = stream.Position();
    return message;
}

} // namespace

TEST(PreviewImageTest, ReadsTheThumbnailOfEveryVersionThatHasOne)
{
    struct TCase {
        const char* Magic;
        int32_t Version;
        std::optional<int32_t> SubVersion;
    };
    const TCase cases[] = {{"@@TGX-TGL@@", 25, 37}, {"@@TGA-TGL@@", 17, 17}, {"@@TGA-TGL@@", 16, std::nullopt},
                           {"@@TGA-TGL@@", 13, std::nullopt}};
    for (const TCase& c : cases) {
        TPreviewImage image;
        // The text after the PNG stands for the rest of a layout file; without it, a reader
        // stopping right behind the picture would pass the position check too.
        const QByteArray file = LayoutHeader(c.Magic, c.Version, c.SubVersion, true, Png(Sample())) + "layout records";
        int64_t position = 0;
        EXPECT_EQ(Load(file, image, &position), QString()) << c.Version;
        EXPECT_EQ(position, file.size()) << "left at the end, past the data after the thumbnail";
        // QImage's comparison also takes the format into account, so the loaded picture is brought
        // to the sample's format first.
        EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32), Sample()) << c.Version;
    }
}

TEST(PreviewImageTest, RefusesWithTheMessageOfWhatIsWrongAndStaysEmpty)
{
    QFile declared(FixturePath(QStringLiteral("pictures/declared-65535x65535.png")));
    // Has to stop the test: an unopened file would give no bytes, and the case using it would then
    // be refused for another reason than its declared size.
    ASSERT_TRUE(declared.open(QIODevice::ReadOnly));
    const QByteArray png = Png(Sample());
    struct TCase {
        const char* What;
        QByteArray Bytes;
        const char* Message;
    };
    const TCase cases[] = {
        {"a picture file", png, "Unbekannter Inhalt"},
        {"another magic", LayoutHeader("@@TGX-TGB@@", 25, 37, true, png), "Unbekannter Inhalt"},
        {"empty", QByteArray(), "Unbekannter Inhalt"},
        {"version 12", LayoutHeader("@@TGA-TGL@@", 12, std::nullopt, true, png), "Frühere Dateiversion"},
        {"no thumbnail", LayoutHeader("@@TGX-TGL@@", 25, 37, false, {}), "Kein Image vorhanden"},
        // version 16 has no sub-version: the one written here stands where the flag belongs
        {"version 16 with a sub-version", LayoutHeader("@@TGA-TGL@@", 16, 16, true, png), "Fehler beim Lesen des Images"},
        {"cut off in the picture", LayoutHeader("@@TGX-TGL@@", 25, 37, true, png).chopped(20),
         "Fehler beim Lesen des Images"},
        {"cut off in the header", LayoutHeader("@@TGX-TGL@@", 25, 37, true, png).left(16), "Fehler beim Lesen des Images"},
        {"a picture that is no PNG", LayoutHeader("@@TGX-TGL@@", 25, 37, true, QByteArray(64, 'x')),
         "Fehler beim Lesen des Images"},
        {"65,535 x 65,535 pixels declared", LayoutHeader("@@TGX-TGL@@", 25, 37, true, declared.readAll()),
         "Fehler beim Lesen des Images"},
        // A sound picture, but stored in more bytes than the largest preview's PNG takes.
        {"longer than the largest preview", LayoutHeader("@@TGX-TGL@@", 25, 37, true, png + QByteArray(MaxPreviewImageBytes, '\0')),
         "Fehler beim Lesen des Images"},
    };
    for (const TCase& c : cases) {
        TPreviewImage image;
        EXPECT_EQ(Load(c.Bytes, image), QString::fromUtf8(c.Message)) << c.What;
        // The image held the sample before the refusal, so a null image shows that it was emptied,
        // not just left unfilled.
        EXPECT_TRUE(image.isNull()) << c.What;
        EXPECT_EQ(image.size(), QSize(0, 0)) << c.What;
    }
}

TEST(PreviewImageTest, FitsLargePicturesAndKeepsSmallOnes)
{
    TPreviewImage image;
    QImage wide(300, 150, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    TBytesStream stream(LayoutHeader("@@TGX-TGL@@", 25, 37, true, Png(wide)));
    image.LoadFromStream(&stream);
    // The longer side sets the scale: 300 becomes 128, and 150 * 128 / 300 gives 64. With 400 the
    // picture already fits and is not enlarged.
    EXPECT_EQ(image.Fitted(128).size(), QSize(128, 64));
    EXPECT_EQ(image.Fitted(400).size(), QSize(300, 150));
}

// The largest preview at eight bits a sample is read; at sixteen, which take twice the memory, only half
// as many pixels are.
TEST(PreviewImageTest, TakesPicturesUpToTheLargestPreviewsMemory)
{
    struct TCase {
        uint32_t Width, Height;
        char Depth;
        bool Read;
    };
    // 4096 x 4096 is 16,777,216 pixels. At sixteen bits a sample, half of them, 4096 x 2048, fill
    // the same memory, and the full size needs twice as much.
    const TCase cases[] = {{4096, 4096, 8, true}, {4096, 2048, 16, true}, {4096, 4096, 16, false}};
    for (const TCase& c : cases) {
        TPreviewImage image;
        const QString message = Load(HostilePreview::Layout(HostilePreview::ClearPng(c.Width, c.Height, c.Depth)), image);
        EXPECT_EQ(message, c.Read ? QString() : QStringLiteral("Fehler beim Lesen des Images"))
            << c.Width << " x " << c.Height << " at " << int(c.Depth);
        EXPECT_EQ(image.size(), c.Read ? QSize(int(c.Width), int(c.Height)) : QSize(0, 0));
    }
}

#include <gtest/gtest.h>

#include "workspace/printing/PreviewImage.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"

#include <QTemporaryDir>

#include <functional>

namespace {

// A layout file's header: magic, version, sub-version from 17 on, thumbnail flag and picture, then
// more of the file.
QByteArray Header(const QString& Magic, int32_t Version, bool Flag, const std::function<void(TWriter&)>& Picture)
{
    TMemoryStream ms;
    {
        TWriter w(&ms, 1024);
        w.WriteString(Magic);
        w.WriteInteger(Version);
        if (Version >= 17)
            w.WriteInteger(37);
        w.WriteBoolean(Flag);
        Picture(w);
        w.WriteString("und der Rest der Datei");
    }
    return ms.ToBytes();
}

void Thumbnail(TWriter& W)
{
    TGPBitmap bitmap(30, 20);
    {
        TGPGraphics g(&bitmap);
        g.Clear(aclRed);
    }
    WriteGPBitmapAs(&W, &bitmap, imfPng, 100);
}

QString Failure(const QByteArray& Bytes, TPreviewImage& Preview)
{
    TBytesStream stream(Bytes);
    try {
        Preview.LoadFromStream(&stream);
    } catch (const EInvalidGraphic& e) {
        return e.Message();
    }
    EXPECT_EQ(stream.Position(), stream.Size()) << "left at the end";
    return {};
}

} // namespace

TEST(PreviewImage, ReadsTheThumbnailOfEveryLayoutVersionFrom13)
{
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        const char* Failure;
    };
    const auto garbage = [](TWriter& w) {
        w.WriteValue(vaBinary);
        const char bytes[] = {4, 0, 0, 0, 'x', 'y', 'z', 'w'};
        w.Write(bytes, sizeof(bytes));
    };
    const TCase cases[] = {
        {"version 25", Header("@@TGX-TGL@@", 25, true, Thumbnail), ""},
        {"old magic, version 17", Header("@@TGA-TGL@@", 17, true, Thumbnail), ""},
        {"version 16 has no sub-version", Header("@@TGA-TGL@@", 16, true, Thumbnail), ""},
        {"version 12", Header("@@TGA-TGL@@", 12, true, Thumbnail), "Frühere Dateiversion"},
        {"another kind of file", Header("@@TGB@@", 25, true, Thumbnail), "Unbekannter Inhalt"},
        {"not even a value stream", QByteArray("GIF89a"), "Unbekannter Inhalt"},
        {"no thumbnail", Header("@@TGX-TGL@@", 25, false, [](TWriter&) {}), "Kein Image vorhanden"},
        {"a damaged picture", Header("@@TGX-TGL@@", 25, true, garbage), "Fehler beim Lesen des Images"},
        {"no picture value", Header("@@TGX-TGL@@", 25, true, [](TWriter& w) { w.WriteInteger(5); }),
         "Fehler beim Lesen des Images"},
    };
    for (const TCase& c : cases) {
        TPreviewImage preview;
        EXPECT_EQ(Failure(c.Bytes, preview), QString::fromUtf8(c.Failure)) << c.Name;
        if (*c.Failure) {
            EXPECT_TRUE(preview.Empty()) << c.Name;
        } else {
            ASSERT_EQ(preview.Bitmap().size(), QSize(30, 20)) << c.Name;
            EXPECT_EQ(preview.Bitmap().pixel(15, 10), qRgb(255, 0, 0)) << c.Name;
        }
    }
    // A failed load empties a picture that held one.
    TPreviewImage preview;
    Failure(cases[0].Bytes, preview);
    Failure(cases[3].Bytes, preview);
    EXPECT_TRUE(preview.Empty());
}

TEST(PreviewImage, OfferedAsTheThumbnailLoaderOfLayoutFiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("etikett.tgl");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Header("@@TGX-TGL@@", 25, true, Thumbnail));
    }
    EXPECT_FALSE(ThumbnailLoader("tgl"));
    RegisterPreviewImage();
    QString description;
    const TThumbnailLoader load = ThumbnailLoader("TGL", &description);
    ASSERT_TRUE(load);
    EXPECT_EQ(description, "Kalto's Tagora");
    EXPECT_EQ(load(file).size(), QSize(30, 20));
    UnregisterPreviewImage();
    EXPECT_FALSE(ThumbnailLoader("tgl"));
}

#include "workspace/printing/PreviewImage.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QHash>

#include <memory>

namespace {

struct TLoaderEntry {
    TThumbnailLoader Loader;
    QString Description;
};

QHash<QString, TLoaderEntry>& Loaders()
{
    static QHash<QString, TLoaderEntry> loaders;
    return loaders;
}

[[noreturn]] void Invalid(const char* Message) { throw EInvalidGraphic(QString::fromUtf8(Message)); }

} // namespace

void TPreviewImage::LoadFromStream(TStream* Stream)
{
    FBitmap = QImage();
    std::unique_ptr<TGPImage> image;
    {
        TReader reader(Stream, 1024);
        try {
            const QString magic = reader.ReadString();
            if (magic != QLatin1String("@@TGA-TGL@@") && magic != QLatin1String("@@TGX-TGL@@"))
                Invalid("Unbekannter Inhalt");
            const int32_t version = reader.ReadInteger();
            if (version < 13)
                Invalid("Frühere Dateiversion");
            if (version >= 17)
                reader.ReadInteger();
            if (!reader.ReadBoolean())
                Invalid("Kein Image vorhanden");
        } catch (const EReadError&) {
            Invalid("Unbekannter Inhalt");
        }
        try {
            image.reset(ReadGPImage(&reader));
        } catch (const Exception&) {
            image.reset();
        }
        if (!image || image->GetWidth() == 0)
            Invalid("Fehler beim Lesen des Images");
    }
    QImage bitmap;
    GPImageToBitmap(bitmap, image.get(), pfCustom);
    if (bitmap.isNull())
        Invalid("Fehler beim Lesen des Images");
    FBitmap = bitmap;
    Stream->Seek(0, soEnd);
}

void TPreviewImage::LoadFromFile(const QString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void RegisterPreviewImage()
{
    Loaders().insert(QStringLiteral("tgl"),
                     {[](const QString& FileName) {
                          TPreviewImage preview;
                          preview.LoadFromFile(FileName);
                          return preview.Bitmap();
                      },
                      QStringLiteral("Kalto's Tagora")});
}

void UnregisterPreviewImage() { Loaders().remove(QStringLiteral("tgl")); }

TThumbnailLoader ThumbnailLoader(const QString& Extension, QString* Description)
{
    const auto it = Loaders().constFind(Extension.toLower());
    if (it == Loaders().constEnd())
        return {};
    if (Description)
        *Description = it->Description;
    return it->Loader;
}

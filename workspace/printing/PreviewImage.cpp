#include "workspace/printing/PreviewImage.h"

#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <new>

namespace {

[[noreturn]] void Refuse(const char* Message) { throw EInvalidGraphic(QString::fromUtf8(Message)); }

// The stream at its end, whatever the header held: the picture is the whole file to whoever loads it.
struct TAtEnd {
    TStream* Stream;
    ~TAtEnd()
    {
        try {
            Stream->Seek(0, soEnd);
        } catch (const Exception&) {
        }
    }
};

// The stored PNG of Length bytes, read from Reader, decoded within the thumbnail's size limit. Only PNG:
// that is what every layout file holds, and no other reader (least of all this one, through the plugin)
// gets the bytes. Qt's reader gets the picture's chunks alone: it would inflate and keep every text chunk
// while it only reads the size. They are taken chunk by chunk, so a file that is refused is not read on.
QImage DecodeThumbnail(TReader& Reader, int64_t Length)
{
    const auto read = [&Reader](char* Into, int64_t Count) {
        try {
            if (Into) {
                Reader.Read(Into, Count);
                return true;
            }
            char scratch[4096];
            for (int64_t left = Count; left > 0; left -= int64_t(sizeof scratch))
                Reader.Read(scratch, std::min<int64_t>(left, sizeof scratch));
            return true;
        } catch (const Exception&) {
            return false;
        }
    };
    QByteArray png = GdipCodecs::PngPictureOnly(read, Length, GdipCodecs::PreviewMaxSide);
    if (png.isEmpty())
        return {};
    // Qt's reader leaves the alpha of a 16-bit RGB picture with a transparent colour unwritten: no preview
    // the program writes is one, and such a preview shows the stock picture rather than memory's contents.
    if (GdipCodecs::PngNeedsDirectDecode(png))
        return {};
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() <= 0 || size.width() > GdipCodecs::PreviewMaxSide ||
        size.height() > GdipCodecs::PreviewMaxSide)
        return {};
    // Sixteen bits a sample take twice the memory: such a picture may hold half the pixels.
    const int bits = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
    if (int64_t(size.width()) * size.height() * std::max(bits, 32) > MaxPreviewImagePixels * 32)
        return {};
    // Laid out beforehand, so that whatever the reader leaves unwritten is the same every time.
    QImage image(size, reader.imageFormat());
    if (!image.isNull())
        image.fill(0);
    return reader.read(&image) ? image : QImage();
}

} // namespace

void TPreviewImage::LoadFromStream(TStream* Stream)
{
    QImage::operator=(QImage());
    const TAtEnd atEnd{Stream};
    TReader reader(Stream, 4096);
    QString magic;
    try {
        magic = reader.ReadString();
    } catch (const Exception&) {
    }
    if (magic != QLatin1String("@@TGA-TGL@@") && magic != QLatin1String("@@TGX-TGL@@"))
        Refuse("Unbekannter Inhalt");
    QImage thumbnail;
    try {
        const int32_t version = reader.ReadInteger();
        if (version < 13)
            Refuse("Frühere Dateiversion");
        if (version >= 17)
            (void)reader.ReadInteger();
        if (!reader.ReadBoolean())
            Refuse("Kein Image vorhanden");
        if (reader.ReadValue() != vaBinary)
            Refuse("Fehler beim Lesen des Images");
        // The stored picture's length, taken only as far as the largest preview's PNG may reach.
        uint8_t l[4];
        reader.Read(l, 4);
        const int64_t length = l[0] | l[1] << 8 | l[2] << 16 | int64_t(l[3]) << 24;
        if (length > MaxPreviewImageBytes)
            Refuse("Fehler beim Lesen des Images");
        thumbnail = DecodeThumbnail(reader, length);
    } catch (const EInvalidGraphic&) {
        throw;
    } catch (const Exception&) {
        Refuse("Fehler beim Lesen des Images");
    } catch (const std::bad_alloc&) {
        Refuse("Fehler beim Lesen des Images");
    }
    if (thumbnail.isNull())
        Refuse("Fehler beim Lesen des Images");
    QImage::operator=(thumbnail);
}

QImage TPreviewImage::Fitted(int Size) const
{
    if (isNull() || (width() <= Size && height() <= Size))
        return *this;
    return scaled(Size, Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

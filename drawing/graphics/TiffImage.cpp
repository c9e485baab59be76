/*
 * Loads a picture through the GDI+ layer, saves it as TIFF, and keeps the list of extensions this
 * class handles. Loading copies the rest of a stream, decodes it, and replaces the held bitmap
 * only after every check has passed. The file variants open a stream and hand over to the stream
 * variants. The list is one static shared by registration and lookup, without a lock.
 */
#include "drawing/graphics/TiffImage.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/Streams.h"

#include <memory>
#include <utility>

namespace {

const char* const SInvalidPicture = "Die Bilddaten sind ungültig oder unvollständig";

QList<TPictureFileFormat>& Formats()
{
    // Built on first use, so registering does not depend on the order in which globals are
    // constructed.
    static QList<TPictureFileFormat> List;
    return List;
}

QString NormalExt(const QString& Ext)
{
    QString E = Ext.startsWith(QLatin1Char('.')) ? Ext.mid(1) : Ext;
    return E.toUpper();
}

} // namespace

void TTiffImage::LoadFromStream(TStream* Stream)
{
    const int64_t Left = Stream->Size() - Stream->Position();
    QByteArray Bytes;
    if (Left > 0) {
        Bytes.resize(qsizetype(Left));
        // Cuts the buffer to what Read delivered; after a short read the decoder would otherwise
        // see uninitialised bytes at the end.
        Bytes.resize(qsizetype(Stream->Read(Bytes.data(), Left)));
    }
    const auto Image = std::make_unique<TGPImage>(Bytes);
    if (!Image->IsValid() || Image->GetWidth() == 0 || Image->GetHeight() == 0)
        throw EReadError(QString::fromUtf8(SInvalidPicture));
    QImage Pixels = Image->TakeQImage();
    if (Pixels.isNull())
        throw EReadError(QString::fromUtf8(SInvalidPicture));
    FBitmap = std::move(Pixels);
}

void TTiffImage::SaveToStream(TStream* Stream) const
{
    TGPBitmap Bitmap(FBitmap);
    // An unnoticed failed encoding would leave a truncated file behind as if saved.
    if (FBitmap.isNull() || Bitmap.Save(Stream, TiffEncoderClsid()) != Ok)
        throw EWriteError(QString::fromUtf8(RtlMsg::SWriteError));
}

void TTiffImage::LoadFromFile(const QString& FileName)
{
    TFileStream Stream(FileName, fmOpenRead);
    LoadFromStream(&Stream);
}

void TTiffImage::SaveToFile(const QString& FileName) const
{
    // Encoding goes to memory first: if it raises, the file writer has not been created yet.
    TMemoryStream Data;
    SaveToStream(&Data);
    TFileWriter File(FileName);
    File.CopyFrom(&Data, 0);
    File.Commit();
}

void TTiffImage::SetBitmap(const QImage& Image)
{
    FBitmap = Image.isNull() ? QImage() : Image.convertToFormat(QImage::Format_ARGB32);
}

void RegisterTiffImage()
{
    // Keeps a second call from listing TIF twice.
    if (IsTiffImageExtension(QStringLiteral("TIF")))
        return;
    Formats().append({QStringLiteral("TIF"), QStringLiteral("Tag Image File Format")});
}

void UnregisterTiffImage()
{
    Formats().removeIf([](const TPictureFileFormat& F) { return F.Extension == QLatin1String("TIF"); });
}

QList<TPictureFileFormat> RegisteredPictureFormats()
{
    InitGdiPlusGlobals();
    return Formats();
}

bool IsTiffImageExtension(const QString& Extension)
{
    // Entries are stored in upper case without dot, so ".tif" must become "TIF" before comparing.
    const QString E = NormalExt(Extension);
    for (const TPictureFileFormat& F : Formats())
        if (F.Extension == E)
            return true;
    return false;
}

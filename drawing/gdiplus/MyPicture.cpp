/*
 * Keeps one bitmap together with its cached size, and moves it between memory, a stream and a
 * component's stored property. Each path that fills the picture empties it first and stores the
 * new bitmap only once it has proved usable, so a failure leaves an empty picture, never the old
 * one or a size without an image. The property methods wrap ReadData and WriteData, which handle
 * the bare image bytes.
 */
#include "drawing/gdiplus/MyPicture.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace {

const char* const SNoPicture = "Die Bilddaten sind ungültig oder unvollständig";
const char* const SPictureTooLarge = "Das Bild ist zu groß: Es bräuchte mehr als %1 MB Speicher. Bitte verkleinern "
                                     "Sie es mit einem Bildprogramm und fügen Sie es neu ein.";

} // namespace

TMyPicture::~TMyPicture() = default;

void TMyPicture::SetImage(const TGPBitmap* Value)
{
    // This must come before Clear, which would destroy Value when it is the held bitmap; assigning
    // a picture to itself also ends here.
    if (Value && Value == FImage.get())
        return;
    Clear();
    if (!Value || !Value->IsValid())
        return;
    auto Copy = std::make_unique<TGPBitmap>(Value);
    if (!Copy->IsValid())
        return;
    FHeight = int32_t(Copy->GetHeight());
    FWidth = int32_t(Copy->GetWidth());
    FImage = std::move(Copy);
}

void TMyPicture::Clear()
{
    FImage.reset();
    FHeight = 0;
    FWidth = 0;
}

std::unique_ptr<TGPBitmap> TMyPicture::CloneImage() const
{
    if (!FImage)
        return nullptr;
    return std::make_unique<TGPBitmap>(FImage.get());
}

void TMyPicture::Assign(const TObject* Source)
{
    if (!Source) {
        Clear();
        return;
    }
    if (const auto* Other = dynamic_cast<const TMyPicture*>(Source))
        SetImage(Other->Image());
}

void TMyPicture::ReadData(TStream* Stream)
{
    Clear();
    const int64_t Left = Stream->Size() - Stream->Position();
    QByteArray Bytes;
    if (Left > 0) {
        Bytes.resize(qsizetype(Left));
        // Trims the buffer to the bytes actually read, so a short read passes no filler to the
        // decoder.
        Bytes.resize(qsizetype(Stream->Read(Bytes.data(), Left)));
    }
    auto Bitmap = std::make_unique<TGPBitmap>(Bytes);
    // A picture that does not decode is not kept as a half-made bitmap.
    if (Bitmap->TooLarge())
        throw EReadError(QString::fromUtf8(SPictureTooLarge).arg(GdipCodecs::MaxPictureMegabytes));
    // A decoded bitmap without width or height is refused too, so a picture that is not empty has
    // a real size.
    if (!Bitmap->IsValid() || Bitmap->GetWidth() == 0 || Bitmap->GetHeight() == 0)
        throw EReadError(QString::fromUtf8(SNoPicture));
    FHeight = int32_t(Bitmap->GetHeight());
    FWidth = int32_t(Bitmap->GetWidth());
    FImage = std::move(Bitmap);
}

void TMyPicture::WriteData(TStream* Stream) const
{
    if (FImage && SaveImageRaw(FImage.get(), Stream) != Ok)
        throw EWriteError(QString::fromUtf8(RtlMsg::SWriteError));
}

void TMyPicture::DefineProperties(TWriter* Writer, const QString& Prefix) const
{
    if (!HasData())
        return;
    // Buffered first because the length precedes the bytes; a failed save also throws before the
    // property name is written.
    TMemoryStream Data;
    WriteData(&Data);
    const QByteArray Bytes = Data.ToBytes();
    Writer->WritePropName(Prefix + QStringLiteral("Data"));
    Writer->WriteBinary(Bytes);
}

void TMyPicture::ReadBinaryProperty(TReader* Reader)
{
    Reader->CheckValue(vaBinary);
    const QByteArray Bytes = Reader->ReadBinaryBytes();
    // ReadData takes everything up to the stream's end, so it is given a stream of this value
    // alone.
    TBytesStream Data(Bytes);
    ReadData(&Data);
}

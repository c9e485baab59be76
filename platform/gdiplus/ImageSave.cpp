// TGPImage saving: encoding a picture to a stream or a file with the chosen codec.
#include "platform/gdiplus/Image.h"

#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/ImageShared.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/Streams.h"


using namespace GdipCodecs;
using namespace GdipImage;

namespace {

// The first matching quality entry wins; without one the result is 75.
int QualityOf(const TEncoderParameters* Params)
{
    if (!Params)
        return 75;
    // At most 64 entries are looked at, however large Count is.
    for (uint32_t I = 0; I < Params->Count && I < 64; ++I) {
        const TEncoderParameter& P = Params->Parameter[I];
        // The type test comes before the read because Value is read as a 32-bit number; a range
        // yields its first number. Values above 100 are capped, so 250 gives 100.
        if (P.Guid == EncoderQuality && P.NumberOfValues >= 1 && P.Value &&
            (P.Type == EncoderParameterValueTypeLong || P.Type == EncoderParameterValueTypeLongRange))
            return int(std::min<uint32_t>(*static_cast<const uint32_t*>(P.Value), 100));
    }
    return 75;
}

} // namespace

Status TGPImage::Save(TStream* Stream, const CLSID& ClsidEncoder, const TEncoderParameters* Params)
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    if (!Stream)
        return SetStatus(InvalidParameter);
    // Codec will point into this list, so the list has to stay alive until the function ends.
    const QList<TImageCodecInfo> Encoders = CodecList(true);
    const TImageCodecInfo* Codec = nullptr;
    for (const TImageCodecInfo& E : Encoders)
        if (E.Clsid == ClsidEncoder)
            Codec = &E;
    // The Clsids of the decode-only formats, EMF, WMF and ICO, end here too.
    if (!Codec)
        return SetStatus(FileNotFound);
    const QImage Picture = FKind == TKind::Bitmap ? FImage : ToQImage();
    QByteArray Bytes;
    bool Done = false;
    if (Codec->FormatID == ImageFormatJPEG) {
        Done = EncodeJpeg(Picture, QualityOf(Params), FDpiX, FDpiY, Bytes);
    } else if (Codec->FormatID == ImageFormatGIF) {
        // Tested before encoding so that an oversized picture reports ValueOverflow instead of the
        // general Win32Error.
        if (Picture.width() > GifMaxSide || Picture.height() > GifMaxSide)
            return SetStatus(ValueOverflow);
        Done = EncodeGif(Picture, Bytes);
    } else if (Codec->FormatID == ImageFormatPNG) {
        // PNG stores straight alpha, so premultiplied pixels are converted first.
        Done = EncodeWithQt(Picture.format() == QImage::Format_ARGB32_Premultiplied
                                ? Picture.convertToFormat(QImage::Format_ARGB32)
                                : Picture,
                            "png", FDpiX, FDpiY, Bytes);
    } else if (Codec->FormatID == ImageFormatBMP) {
        Done = EncodeWithQt(Picture, "bmp", FDpiX, FDpiY, Bytes);
    } else if (Codec->FormatID == ImageFormatTIFF) {
        Done = EncodeWithQt(Picture, "tiff", FDpiX, FDpiY, Bytes);
    }
    if (!Done)
        return SetStatus(Win32Error);
    // Encoding is complete by now, so an encoder failure leaves the stream untouched. Any
    // exception from the write becomes a status.
    try {
        Stream->WriteBuffer(Bytes.constData(), Bytes.size());
    } catch (...) {
        return SetStatus(Win32Error);
    }
    return Ok;
}

Status TGPImage::Save(const QString& FileName, const CLSID& ClsidEncoder, const TEncoderParameters* Params)
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    // Encoding goes to memory first, so the file is not touched unless the whole picture could be
    // encoded.
    TMemoryStream Memory;
    const Status S = Save(&Memory, ClsidEncoder, Params);
    if (S != Ok)
        return S;
    // Only EFileWriteError is turned into a status; other exceptions pass on to the caller.
    try {
        WriteWholeFile(FileName, QByteArray(Memory.Memory(), qsizetype(Memory.Size())));
    } catch (const EFileWriteError&) {
        return SetStatus(Win32Error);
    }
    return Ok;
}

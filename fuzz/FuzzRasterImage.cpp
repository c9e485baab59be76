// Raster pictures (BMP, PNG, GIF, JPEG, TIFF, icons) decoded, then encoded again as the program saves
// them; and the TIFF picture class over the same bytes. Metafiles have a target of their own.
#include "FuzzSetup.h"

#include "drawing/graphics/TiffImage.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Image.h"

namespace {

CLSID EncoderFor(const char* Mime)
{
    for (const TImageCodecInfo& E : ImageEncoderList())
        if (E.MimeType.compare(QLatin1String(Mime), Qt::CaseInsensitive) == 0)
            return E.Clsid;
    return CLSID();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes = FuzzBytes(Data, Size);
    const GdipCodecs::TImageKind kind = GdipCodecs::SniffKind(bytes);
    if (kind == GdipCodecs::TImageKind::Emf || kind == GdipCodecs::TImageKind::Wmf)
        return 0;
    bool manyPixels = false;
    Refusable([&] {
        TGPImage image(bytes);
        // The encoders' work grows with the pixels alone: a picture of up to a million pixels tries every
        // path of them, where 4 million (a 570-byte JPEG of 32,263 x 117) took seconds under the sanitizers.
        if (!image.IsValid())
            return;
        manyPixels = int64_t(image.GetWidth()) * image.GetHeight() > 1'000'000;
        if (manyPixels)
            return;
        for (const char* mime : {"image/png", "image/bmp", "image/gif", "image/jpeg", "image/tiff"}) {
            TMemoryStream out;
            (void)image.Save(&out, EncoderFor(mime));
        }
    });
    // The TIFF picture class decodes the bytes as above and copies the picture into 32 bits: beyond a
    // million pixels that copy is all it adds, work that grows with the pixels alone (a GIF of 71 bytes
    // whose screen holds 30 million pixels took a second).
    if (manyPixels)
        return 0;
    Refusable([&] {
        TBytesStream s(bytes);
        TTiffImage tiff;
        tiff.LoadFromStream(&s);
    });
    return 0;
}

// The stored picture of a layout: its "Data" bytes and the binary property around them.
#include "FuzzSetup.h"

#include "drawing/gdiplus/MyPicture.h"
#include "platform/gdiplus/Codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes = FuzzBytes(Data, Size);
    const GdipCodecs::TImageKind kind = GdipCodecs::SniffKind(bytes.mid(5));
    if (kind == GdipCodecs::TImageKind::Emf || kind == GdipCodecs::TImageKind::Wmf)
        return 0; // the converter program's territory; its checks have their own target
    Refusable([&] {
        TBytesStream s(bytes);
        TReader r(&s, 1024);
        TMyPicture picture;
        picture.ReadBinaryProperty(&r);
        TMemoryStream again;
        picture.WriteData(&again);
    });
    return 0;
}

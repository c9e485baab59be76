// The online picture gallery as a hostile server: its index (the themes and their pictures) and its
// picture containers. The first byte picks the form: the inflated index as the reader sees it, a
// container as it comes from the server (enciphered and deflated), or a container's plain content that
// the target packs as the server does, so that the reader behind the cipher is reached too.
#include "FuzzSetup.h"

#include "app/online/GalleryHooks.h"
#include "foundation/settings/CryptStuff.h"
#include "pictures/gallery/BilderGalerie.h"
#include "platform/gdiplus/Image.h"

#include <zlib.h>

namespace {

QByteArray Packed(const QByteArray& Plain)
{
    uLongf size = compressBound(uLong(Plain.size()));
    QByteArray deflated(qsizetype(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(Plain.constData()),
                  uLong(Plain.size()), 1) != Z_OK)
        return {};
    deflated.resize(qsizetype(size));
    TMemoryStream stream;
    stream.SetSize(deflated.size());
    std::copy(deflated.begin(), deflated.end(), stream.Memory());
    TCryptClass(GalleryServer().PictureKey).CryptMemoryStream(&stream);
    return stream.ToBytes();
}

void ReadContainer(const QByteArray& Container)
{
    QByteArray data;
    const TDqzErrorCode result = DecodeGalleryPicture(Container, data);
    if (result != dqeOK && !data.isEmpty())
        __builtin_trap(); // a refused container hands out no bytes
    if (result == dqeOK && data.size() < 65536)
        (void)TGPBitmap(data).GetLastStatus();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    StartFuzzApplication();
    static const bool hooked = [] {
        InstallPictureHooks();
        return true;
    }();
    (void)hooked;
    if (Size == 0)
        return 0;
    const QByteArray rest = FuzzBytes(Data + 1, Size - 1);
    switch (Data[0] % 3) {
    case 0: {
        TBilderInfos index(rest);
        (void)index.FillStrings();
        for (int32_t t = 0; t < index.Count(); ++t) {
            TBilderThema* theme = index.Thema(t);
            (void)index.FindThema(theme->Name());
            for (int32_t b = 0; b < theme->Count(); ++b) {
                (void)theme->Bild(b)->GetInfos();
                (void)theme->FindBild(theme->Bild(b)->Name());
            }
        }
        break;
    }
    case 1: ReadContainer(rest); break;
    default: ReadContainer(Packed(rest)); break;
    }
    return 0;
}

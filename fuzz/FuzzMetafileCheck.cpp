// The checks every metafile passes before a metafile library sees it.
#include "FuzzSetup.h"

#include "platform/gdiplus/MetafileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes = FuzzBytes(Data, Size);
    (void)GdipCodecs::EmfWellFormed(bytes);
    (void)GdipCodecs::WmfWellFormed(bytes);
    return 0;
}

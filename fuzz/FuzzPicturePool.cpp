// The picture pool's stream, then identity records looked up in it, and the stream written back.
#include "FuzzSetup.h"

#include "pictures/BilderPool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    StartFuzzApplication();
    TFuzzRecord record(Data, Size);
    Refusable([&] {
        MemBilder().Read(&record.Reader);
        for (int i = 0; i < 4 && record.Reader.BytesLeft() > 0; ++i)
            if (TMemBild* bild = MemBilder().GetBild(&record.Reader)) {
                (void)bild->CreateBitmap();
                bild->Release();
            }
        TMemoryStream again;
        TWriter w(&again, 1024);
        MemBilder().Write(&w);
    });
    MemBilder().Clear();
    return 0;
}

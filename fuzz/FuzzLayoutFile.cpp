// Layout files: the whole file read into a program layout and its fields, then written again.
#include "FuzzDocument.h"
#include "FuzzSetup.h"

#include "app/layoutfile/LayoutDatei.h"
#include "platform/gdiplus/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TFuzzDocument doc;
    const QString file = TFuzzDocument::WriteFile(QStringLiteral("f.tgl"), FuzzBytes(Data, Size));
    int32_t version = 0, subVersion = 0;
    TLayoutLesung result{};
    Refusable([&] { result = ReadLayoutFile(file, doc.Layout.get(), &doc.Felder, version, subVersion); });
    if (result == llGelesen)
        Refusable([&] { (void)WriteLayoutBytes(doc.Layout.get(), &doc.Felder, [](TMyGraphics*) {}); });
    Refusable([&] { (void)ReadLayoutPreviewImage(file); });
    return 0;
}

// Field records as the layout's field stream holds them (text, formatted text, table, notes, group,
// graphic, area, passe-partout, decorative frame and the old collective field): read through the
// program's field list, each field painted once on a small label, the list written again and read back
// without a refusal.
#include "FuzzDocument.h"
#include "FuzzSetup.h"

#include "document/fields/FeldBasis.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TFuzzDocument doc;
    TFuzzRecord record(Data, Size);
    bool read = false;
    Refusable([&] {
        doc.Felder._Read(&record.Reader);
        read = true;
    });
    if (!read)
        return 0;
    Refusable([&] {
        TGPBitmap bitmap(120, 80, PixelFormat32bppARGB);
        TMyGraphics g(&bitmap);
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(0.1f);
        for (int32_t i = 0; i < doc.Felder.Count(); ++i)
            if (doc.Felder.GetItems(i)->Bereich())
                doc.Felder.GetItems(i)->Paint(&g);
    });
    // What the program writes it must read again: a refusal here would be a layout lost on saving.
    const QByteArray again = Written([&](TWriter* w) { doc.Felder._Write(w); });
    TTGAFelder back(nullptr);
    TBytesStream s(again);
    TReader r(&s, 1024);
    back._Read(&r);
    back.ClearList();
    return 0;
}

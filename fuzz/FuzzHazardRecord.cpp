// Hazard label records as the field stream holds them: read through the program's field list, painted
// once on a small label in each of the five layouts, written and read back without a refusal. The
// bytes also serve as a statement text whose phrase references are expanded.
#include "FuzzDocument.h"
#include "FuzzSetup.h"

#include "document/fields/FeldBasis.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/hazard/FeldCLP_GHS.h"
#include "fields/hazard/GHSSaetze.h"
#include "platform/gdiplus/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TFuzzDocument doc;
    (void)ExpandPhraseRefs(QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size)));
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
            if (auto* feld = dynamic_cast<TFeldCLP_GHS*>(doc.Felder.GetItems(i)))
                for (TCLP_GHSTyp typ : {cgtEinfach, cgtAufteilungA, cgtAufteilungB, cgtAufteilungC, cgtAufteilungD}) {
                    feld->Werte.Typ = typ;
                    feld->PaintCLP_GHS(&g, TGPRectF(0, 0, 600, 400));
                }
    });
    const QByteArray again = Written([&](TWriter* w) { doc.Felder._Write(w); });
    TTGAFelder back(nullptr);
    TBytesStream s(again);
    TReader r(&s, 1024);
    back._Read(&r);
    back.ClearList();
    return 0;
}

// Barcode contents and records: the first byte picks the field kind and a few options, the second the
// type ordinal (any byte, also beyond the types), the rest is the content as UTF-8. The field is painted
// through the own bar drawer or libzint, written, and its record read back through the field list.
#include "FuzzDocument.h"
#include "FuzzSetup.h"

#include "drawing/graphics/MyGraphics.h"
#include "fields/barcode/Feld2DBarcode.h"
#include "fields/barcode/FeldStrichcode.h"
#include "platform/gdiplus/Image.h"

#include <memory>

namespace {

void PaintAndReread(TFeldBasis* Feld)
{
    Refusable([&] {
        TGPBitmap bitmap(120, 80, PixelFormat32bppARGB);
        TMyGraphics g(&bitmap);
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(0.1f);
        Feld->Paint(&g);
        Feld->Paint(&g); // from the cache
    });
    TMemoryStream ms;
    {
        TWriter w(&ms, 1024);
        Feld->_Write(&w);
        w.WriteBoolean(false);
    }
    TTGAFelder back(nullptr);
    TBytesStream s(ms.ToBytes());
    TReader r(&s, 1024);
    back._Read(&r);
    back.ClearList();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 2)
        return 0;
    TFuzzDocument doc;
    const uint8_t flags = Data[0], type = Data[1];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(Data + 2), qsizetype(Size - 2));
    const float width = float(flags & 0x0F) * 60 + 1, height = 300;
    if (flags & 0x80) {
        auto feld = std::make_unique<TFeld2DBarcode>(doc.Layout->LayoutEtikett1(), nullptr, 0, 0);
        feld->SetBarcodeType(TBarcode2DType(type % Barcode2DTypeCount));
        feld->SetGS1Klartext(TFeld2DBarcode::TGS1Klartext((type / Barcode2DTypeCount) % 10));
        feld->SetMCMode(uint8_t(flags >> 4 & 0x03));
        feld->SetMCPrimary(text.left(20));
        feld->SetDMNurQuadrat(flags & 0x40);
        feld->SetWidth(width);
        feld->SetHeight(height);
        feld->SetText(text);
        PaintAndReread(feld.get());
    } else {
        auto feld = std::make_unique<TFeldStrichcode>(doc.Layout->LayoutEtikett1(), nullptr, 0, 0);
        feld->SetBarcodeType(TBarcode1DType(type % Barcode1DTypeCount));
        feld->SetEANNormHoehe(flags & 0x40);
        feld->SetZusText(text.right(5));
        feld->SetOhneTrenner(text.left(2));
        feld->SetCheckDigit(flags & 0x20);
        feld->SetWidth(width * 2);
        feld->SetHeight(height);
        feld->SetText(text);
        PaintAndReread(feld.get());
    }
    return 0;
}

// Style descriptions inside layout and field records: the first byte picks the record kind (line
// description and its multi-line list, line style, font, blend in each of its versions, hatch, the
// shape styles, the fill description with its patterns), the rest is a record at a sub-version. What
// was read must write and read back; a fill description read must also paint in bounded time.
#include "FuzzSetup.h"

#include "drawing/graphics/MyGraphics.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/BlendInfo.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/GPHatchInfo.h"
#include "foundation/styles/LineInfo.h"
#include "foundation/styles/LineStyle.h"
#include "foundation/styles/StyleTypes.h"

#include <QImage>

#include <memory>

namespace {

// Reads with Read; when that succeeds, what Write makes of it must read again.
template <class T, class R>
void RoundTrip(T& Value, TReader* Reader, R Read)
{
    bool read = false;
    Refusable([&] {
        Read(Value, Reader);
        read = true;
    });
    if (!read)
        return;
    const QByteArray again = Written([&](TWriter* w) { Value.Write(w); });
    TBytesStream s(again);
    TReader back(&s, 1024);
    Read(Value, &back); // a refusal here escapes: the program wrote what it cannot read
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    TFuzzRecord record(Data + 1, Size - 1);
    TReader* r = &record.Reader;
    switch (Data[0] % 13) {
    case 0: {
        TLineInfo v;
        RoundTrip(v, r, [](TLineInfo& V, TReader* R) { V.Read(R); });
        break;
    }
    case 1: {
        TLineInfo v;
        Refusable([&] { v.ReadV2(r); });
        break;
    }
    case 2: {
        TLineInfo v;
        Refusable([&] { v.ReadV12(r); });
        break;
    }
    case 3: {
        std::unique_ptr<TMultiLineInfos> v;
        Refusable([&] { v = std::make_unique<TMultiLineInfos>(r); });
        if (v) {
            const QByteArray again = Written([&](TWriter* w) { v->Write(w); });
            TBytesStream s(again);
            TReader back(&s, 1024);
            TMultiLineInfos reread(&back);
        }
        break;
    }
    case 4: {
        TLineStyle v(0, 1, edsSolid, true);
        RoundTrip(v, r, [](TLineStyle& V, TReader* R) { V.Read(R); });
        break;
    }
    case 5: {
        TFontInfo v;
        RoundTrip(v, r, [](TFontInfo& V, TReader* R) { V.Read(R); });
        break;
    }
    case 6: {
        TFontInfo v;
        Refusable([&] { v.ReadAsFont(r); });
        break;
    }
    case 7: {
        TBlendInfo v;
        RoundTrip(v, r, [](TBlendInfo& V, TReader* R) { V.Read(R); });
        break;
    }
    case 8: {
        TBlendInfo v;
        Refusable([&] {
            switch (record.SubVersion % 3) {
            case 0: v.ReadV2(r); break;
            case 1: v.ReadV3(r); break;
            default: v.ReadV10(r);
            }
        });
        break;
    }
    case 9: {
        TGPHatchInfo v;
        RoundTrip(v, r, [](TGPHatchInfo& V, TReader* R) { V.ReadV13(R); });
        break;
    }
    case 10: {
        TGPHatchInfo v;
        Refusable([&] { v.ReadV10(r); });
        break;
    }
    case 11: {
        TPolygonInfos polygons(nullptr);
        TRundungenInfos rounding(nullptr);
        TBuchtungenInfos bays(nullptr);
        switch (record.SubVersion % 3) {
        case 0: RoundTrip(polygons, r, [](TPolygonInfos& V, TReader* R) { V.Read(R); }); break;
        case 1: RoundTrip(rounding, r, [](TRundungenInfos& V, TReader* R) { V.Read(R); }); break;
        default: RoundTrip(bays, r, [](TBuchtungenInfos& V, TReader* R) { V.Read(R); });
        }
        break;
    }
    case 12: {
        TFillInfo v(false, frtReadFirst);
        bool read = false;
        Refusable([&] {
            v.Read(r);
            read = true;
        });
        if (!read)
            break;
        const QByteArray again = Written([&](TWriter* w) { v.Write(w); });
        TBytesStream s(again);
        TReader back(&s, 1024);
        TFillInfo reread(&back, frtReadFirst);
        QImage img(60, 40, QImage::Format_ARGB32);
        TMyGraphics g(&img, true, true);
        v.SetDoFill(true);
        v.Fill(&g, TGPRectF{0, 0, 60, 40}, false);
        break;
    }
    }
    return 0;
}

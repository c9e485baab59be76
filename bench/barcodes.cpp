// Barcodes: 1,000 Code 128 symbols from the own drawer plus 1,000 different QR codes of 30 characters
// through the library hand-over into paths, beside libzint's own encoding and vector layout of the
// same 1,000 QR codes; and the 24 labels of an A4 sheet at 300 dpi, each with an EAN-13 and a QR
// field, repainted from the fields' caches.
#include "BenchMain.h"
#include "SheetFields.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "fields/barcode/BarDrawer.h"
#include "fields/barcode/Barcode.h"
#include "fields/barcode/Feld2DBarcode.h"
#include "fields/barcode/FeldStrichcode.h"
#include "platform/gdiplus/FontSetup.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <QGuiApplication>

#include <zint.h>

namespace {

// 30 characters, different for every index.
QByteArray QRText(int32_t I) { return QStringLiteral("TAGORA-%1-ARTIKEL-PRUEFUNG").arg(I, 4, 10, QChar(u'0')).toLatin1().left(30); }

void OwnCode128AndQRPaths(benchmark::State& State)
{
    for (auto _ : State) {
        for (int32_t i = 0; i < 1000; ++i) {
            const TBarSymbol s = LayoutCode128({0, 0, 600, 150}, QStringLiteral("LOT%1-2026").arg(i), false);
            benchmark::DoNotOptimize(s.Bars.data());
        }
        TBarcode library;
        library.BarRect = {0, 0, 300, 300};
        TGPGraphicsPath path;
        TGPRectF out;
        QString error;
        for (int32_t i = 0; i < 1000; ++i)
            library.DrawBarcode2D(btQRCode, QString::fromLatin1(QRText(i)), &path, out, error);
    }
}
BENCHMARK(OwnCode128AndQRPaths)->Unit(benchmark::kMillisecond);

// The reference: libzint alone, encoding and laying out the same QR codes as vectors.
void ZintQREncodeAndVector(benchmark::State& State)
{
    for (auto _ : State)
        for (int32_t i = 0; i < 1000; ++i) {
            zint_symbol* symbol = ZBarcode_Create();
            symbol->symbology = BARCODE_QRCODE;
            symbol->input_mode = UNICODE_MODE;
            symbol->output_options |= BARCODE_NO_QUIET_ZONES;
            symbol->show_hrt = 0;
            const QByteArray text = QRText(i);
            ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(text.constData()), int(text.size()));
            ZBarcode_Buffer_Vector(symbol, 0);
            benchmark::DoNotOptimize(symbol->vector);
            ZBarcode_Delete(symbol);
        }
}
BENCHMARK(ZintQREncodeAndVector)->Unit(benchmark::kMillisecond);

void BarcodeSheet300Dpi(benchmark::State& State)
{
    // Without a label region a field takes its place from its rectangle.
    TFeldStrichcode ean(nullptr, nullptr, 20, 20);
    ean.ChangeWinRect(20, 20, 400, 330);
    ean.SetText(QStringLiteral("400638133393?"));
    ean.DefinedFont()->SetName(QStringLiteral("Liberation Sans"));
    ean.SetUseParentFont(false);
    TFeld2DBarcode qr(nullptr, nullptr, 430, 20);
    qr.ChangeWinRect(430, 20, 250, 250);
    qr.SetText(QString::fromLatin1(QRText(1)));
    // An error box in place of a symbol would time the wrong drawing.
    TGPRectF inner{0, 0, 400, 330};
    InflateRectF(inner, -ean.HorzAbstand(), -ean.VertAbstand());
    if (const QString error = LayoutEAN13(inner, ean.Text(), QString(), false, false, 0).Error; !error.isEmpty()) {
        State.SkipWithError(error.toUtf8().constData());
        return;
    }
    // The layout view repaints on premultiplied alpha (on straight alpha Qt blends every fill of more
    // than a few dozen scan lines through its worker threads, and the sheet waits for them).
    sheet::PaintSheet(State, {&ean, &qr}, PixelFormat32bppPARGB);
    if (!qr.CachedError().isEmpty())
        State.SkipWithError(qr.CachedError().toUtf8().constData());
}
BENCHMARK(BarcodeSheet300Dpi)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.Fonts = true}); }

// Writes the layouts of the desktop scenario that prints barcodes, both on one A4 label:
// AlleStrichcodes.tgl, every barcode type with data its type takes, the linear types in three columns
// at the top and the two-dimensional ones in rows below (the scenario reads the same places and data
// from the PDF the program prints), and FalscherStrichcode.tgl, one EAN-13 whose content has letters.
//   QT_QPA_PLATFORM=offscreen make_barcode_sheet FOLDER
#include "FixtureLayout.h"

#include "document/sheets/EtikettenPool.h"
#include "fields/barcode/Feld2DBarcode.h"
#include "fields/barcode/FeldStrichcode.h"
#include "platform/printing/Printer.h"
#include "ui/properties/FieldKindList.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The data of each type, by ordinal; the scenario keeps the same table.
const char* const Data1D[Barcode1DTypeCount] = {
    "400638133393?", "9638507?", "12345678", "12345", "TAGORA-39", "Tagora", "Tagora 128", "123456", "Tagora-A",
    "03600029145?", "042100005264", "(01)04012345678901(10)ABC", "1540014128876?", "1540014128876?",
    "1540014128876?", "12345", "12345", "12345", "123-45", "12345678", "TAGORA93", "A123456B", "0401234567890",
    "0401234567890", "[01]04012345678901[10]ABC123", "0401234567890", "34012345000000001?", "978-3-16-148410-?",
    "123456", "1234", "1234", "2104500100000", "56310243031", "1234", "Tagora", "12AB", "12345", "1234", "1234"};
const char* const Data2D[Barcode2DTypeCount] = {"Grüße aus Tagora", "12345", "0401234567890", "0401234567890",
                                                "[01]04012345678901[10]ABC123", "Tagora Data Matrix",
                                                "Tagora PDF417", "Tagora", "Tagora", "Tagora Aztec", "Tagora 16k",
                                                "Tagora 49", "Tagora One", "Tagora MaxiCode 2026", "Tagora Grid",
                                                "(01)04012345678901(10)ABC", "(01)04012345678901"};

// Widths in tenths of a millimetre that the own drawer's width limits allow.
float Width1D(TBarcode1DType Type)
{
    switch (Type) {
    case btUPC_E: return 400;
    case btEAN8: return 450;
    default: return 640;
    }
}

void AlleTypen(TLayoutBereich* Bereich, TLayer* Layer)
{
    // Linear types: three columns 70 mm apart, rows 17 mm apart, fields 15 mm high.
    for (int32_t t = 0; t < Barcode1DTypeCount; ++t) {
        const float x = float(t % 3) * 700 + 30, y = float(t / 3) * 170 + 30;
        auto* feld = new TFeldStrichcode(Bereich, nullptr, x, y);
        feld->SetWidth(Width1D(TBarcode1DType(t)));
        feld->SetHeight(150);
        feld->SetBarcodeType(TBarcode1DType(t));
        feld->SetText(QString::fromUtf8(Data1D[t]));
        feld->SetEANNormHoehe(false);
        Layer->AddFeld(feld);
    }
    // Two-dimensional types: seven to a row, 30 mm apart, rows 24 mm apart, fields of 23 mm below the
    // linear ones.
    for (int32_t t = 0; t < Barcode2DTypeCount; ++t) {
        const float x = float(t % 7) * 300 + 30, y = 2240 + float(t / 7) * 240;
        auto* feld = new TFeld2DBarcode(Bereich, nullptr, x, y);
        feld->SetWidth(230);
        feld->SetHeight(230);
        feld->SetBarcodeType(TBarcode2DType(t));
        feld->SetText(QString::fromUtf8(Data2D[t]));
        Layer->AddFeld(feld);
    }
}

void FalscherCode(TLayoutBereich* Bereich, TLayer* Layer)
{
    auto* feld = new TFeldStrichcode(Bereich, nullptr, 100, 100);
    feld->SetWidth(500);
    feld->SetHeight(300);
    feld->SetText(QStringLiteral("40063813339AB"));
    Layer->AddFeld(feld);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "make_barcode_sheet FOLDER\n");
        return 2;
    }
    const QDir target(app.arguments().last());
    QTemporaryDir dir;
    InitEtikettenModul({dir.path(), dir.path(), dir.path(), dir.path()});
    SharedPrinter()->SetScaling(cscMM10);
    RegisterLayoutDienste();
    RegisterSeitenHilfen();
    // Every kind, so that the file holds the document's parts as the program writes them.
    RegisterFieldKinds();
    const TFixtureSheet a4;
    const bool ok = WriteFixtureLayout(target.filePath(QStringLiteral("AlleStrichcodes.tgl")), a4, AlleTypen) &&
                    WriteFixtureLayout(target.filePath(QStringLiteral("FalscherStrichcode.tgl")), a4, FalscherCode);
    DoneEtikettenModul();
    return ok ? 0 : 1;
}

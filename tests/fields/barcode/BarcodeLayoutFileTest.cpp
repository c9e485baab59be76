// A layout holding both barcode kinds, saved and opened again, is written back byte for byte.
#include "app/layoutfile/LayoutDatei.h"

#include "BarcodeFelder.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "foundation/settings/Zentral.h"
#include "platform/printing/Printer.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray DateiInhalt(const QString& FileName)
{
    // A file that can't be opened gives an empty array, so each call below comes only after an
    // ASSERT_TRUE on the save that wrote the file.
    QFile f(FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(BarcodeLayoutFile, ALayoutWithBothKindsReopensByteIdentical)
{
    QTemporaryDir dir;
    InitEtikettenModul({dir.path(), dir.path(), dir.path(), dir.path()});
    SharedPrinter()->SetScaling(cscMM10);
    RegisterLayoutDienste();
    RegisterSeitenHilfen();
    TBarcodeFelder felder;
    // The hook hands out the address of a local list, so it has to be emptied again before this
    // function returns.
    GlobalFelderHook = [&felder] { return &felder; };
    TEtikettenBlatt blatt;
    blatt.SetEtikettenTyp(etRechteck2);
    auto layout = std::make_unique<TTGALayout>();
    auto datei = std::make_unique<TLayoutDatei>(layout.get(), &felder);
    QStringList meldungen;
    datei->OnMeldung = [&meldungen](const QString& Titel, const QStringList& Zeilen) {
        meldungen << Titel + u'|' + Zeilen.join(u'|');
    };
    const QString pfad = dir.path() + QStringLiteral("/Artikel.tgl");
    // A fixed path takes the place of the save dialog, so saving needs no user and the test knows
    // which file to read.
    datei->OnSaveDialog = [&pfad](const QString&) { return pfad; };
    layout->SetEtikettenBlatt(&blatt);
    layout->SetEtikett(true);
    TLayers* layers = static_cast<TLayoutSeite*>(layout->Etikett1())->Layers();

    auto* ean = new TFeldStrichcode(layout->LayoutEtikett1(), nullptr, 30, 40);
    ean->SetWidth(400);
    ean->SetHeight(250);
    ean->SetBarcodeType(btEAN13);
    ean->SetText(QStringLiteral("400638133393"));
    // The leading zeros tell whether the add-on is kept as text: read as a number, 00006 would
    // come back as 6.
    ean->SetZusText(QStringLiteral("00006"));
    ean->SetBarColor(0x80FF0000);
    ean->SetHorzAbstand(25);
    layers->AktLayer()->AddFeld(ean);
    auto* qr = new TFeld2DBarcode(layout->LayoutEtikett1(), nullptr, 450, 40);
    qr->SetWidth(200);
    qr->SetHeight(200);
    qr->SetBarcodeType(btPDF417);
    // Guillemets outside ASCII and a CR LF pair check that neither the encoding nor the line break
    // changes on the way through the file.
    qr->SetText(QStringLiteral("»Artikel« Zeile 1\r\nZeile 2"));
    qr->SetPDFSpalten(4);
    layers->AktLayer()->AddFeld(qr);

    ASSERT_TRUE(datei->SaveLayout(false));
    const QByteArray bytes = DateiInhalt(pfad);
    ASSERT_TRUE(datei->LoadLayout(pfad));
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join(u'\n').toStdString();
    ASSERT_EQ(felder.Count(), 2);
    const auto* gelesen = dynamic_cast<const TFeldStrichcode*>(felder.GetItems(0));
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(gelesen->ZusText(), QStringLiteral("00006"));
    EXPECT_EQ(gelesen->BarColor(), 0x80FF0000u);
    ASSERT_TRUE(datei->SaveLayout(false));
    EXPECT_EQ(DateiInhalt(pfad), bytes);

    // The file object was given raw pointers to the layout and to the list, so it goes first. The
    // fields were built on the layout's label area, so their list is cleared before the layout is
    // released.
    datei.reset();
    felder.ClearList();
    layout.reset();
    GlobalFelderHook = nullptr;
    LayoutDienste = {};
    SeitenHilfen = {};
    DoneEtikettenModul();
}

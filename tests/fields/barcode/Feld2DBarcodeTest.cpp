/*
 * Checks the 2D barcode field without its dialog: the stored record, the options it hands to the
 * barcode library, the arrangement of code and GS1 plain text, and its cache. Tests build a field
 * with Neu and mostly paint it into the fixture's image, because painting is what encodes the data
 * and lays out the text. The getters for cached data, error, text lines and rectangles are
 * therefore read after Paint, and changing a value calls for another Paint before they are read
 * again.
 */
#include "fields/barcode/Feld2DBarcode.h"

#include "BarcodeFelder.h"
#include "../../document/TestLayout.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/barcode/Barcode.h"
#include "foundation/styles/FontInfo.h"
#include "variables/Seriendruck.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <zint.h>

#include <gtest/gtest.h>

namespace {


struct Feld2DBarcodeTest : ::testing::Test {
    // Members are destroyed in reverse order, so the layout outlives the field list. Fields made
    // inside a test are locals and go before both.
    TTestLayout layout;
    TBarcodeFelder felder;
    QImage image{1000, 500, QImage::Format_ARGB32};

    void SetUp() override
    {
        SeriendruckInfo().Trennen();
        SeriendruckInfo().SetDefault();
        image.fill(Qt::white);
        // The text rectangles depend on the font, so name and size are fixed here and not left to
        // the layout's defaults.
        layout.Bereich()->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        layout.Bereich()->DefinedFontInfo()->SetSize(10);
    }
    void TearDown() override { AnsichtFlags = {}; }

    std::unique_ptr<TFeld2DBarcode> Neu(TBarcode2DType Type, const QString& Text, float W = 800, float H = 400)
    {
        auto feld = std::make_unique<TFeld2DBarcode>(layout.Bereich(), nullptr, 50, 50);
        feld->SetWidth(W);
        feld->SetHeight(H);
        feld->SetBarcodeType(Type);
        feld->SetText(Text);
        return feld;
    }
    void Paint(TFeld2DBarcode* Feld)
    {
        // The image isn't cleared here, so a second Paint draws over the first. A test that
        // compares pixels has to fill it with white beforehand.
        TMyGraphics g(&image, false, true);
        Feld->Paint(&g);
    }
    std::unique_ptr<TFeldBasis> Lies(const QByteArray& Bytes, int32_t Version) { return felder.ReadRecord(Bytes, Version); }
};

} // namespace

TEST_F(Feld2DBarcodeTest, RecordRoundTripsAndOlderFilesKeepDefaults)
{
    auto feld = Neu(btGS1DataMatrix, QStringLiteral("(01)04012345678901"));
    EXPECT_EQ(feld->FeldName(), "2D-Barcode");
    EXPECT_EQ(feld->GS1Klartext(), TFeld2DBarcode::ktUnterEZ);
    feld->SetPDFPziffern(5);
    feld->SetDMGroesse(27);
    feld->SetMCPrimary(QStringLiteral("152382802840001"));
    feld->SetGS1Klartext(TFeld2DBarcode::ktLinksTab);
    feld->SetGS1AIPraefix(true);
    feld->SetGS1AIPraefixe({QStringLiteral("(01)=GTIN"), QStringLiteral("(10)=Charge")});
    feld->SetUseParentFont(false);
    const QByteArray bytes = FeldRecord(feld.get());
    std::unique_ptr<TFeldBasis> back = Lies(bytes, CurrentFileVersion);
    auto* b = static_cast<TFeld2DBarcode*>(back.get());
    EXPECT_EQ(b->DMGroesse(), 27);
    EXPECT_EQ(b->PDFPziffern(), 5);
    EXPECT_EQ(b->GS1AIPraefixe().size(), 2);
    EXPECT_EQ(b->GS1Klartext(), TFeld2DBarcode::ktLinksTab);
    // The getters above spot-check a few values; comparing the bytes covers everything the record
    // holds, including what has no check of its own.
    EXPECT_EQ(FeldRecord(b), bytes);

    // Before version 25 the record ends after the Grid Matrix options.
    const QByteArray font = WrittenBytes([&](TWriter* w) {
        feld->DefinedFont()->Write(w);
        w->WriteBoolean(false);
        w->WriteInteger(int32_t(TFeld2DBarcode::ktLinksTab));
        w->WriteBoolean(true);
        w->WriteString(QStringLiteral("(01)=GTIN\r\n(10)=Charge"));
    });
    std::unique_ptr<TFeldBasis> alt = Lies(bytes.left(bytes.size() - font.size()), 24);
    auto* a = static_cast<TFeld2DBarcode*>(alt.get());
    // The field was saved with other values for all four, so these can only be the defaults for a
    // record without the tail.
    EXPECT_EQ(a->GS1Klartext(), TFeld2DBarcode::ktUnterEZ);
    EXPECT_TRUE(a->UseParentFont());
    EXPECT_FALSE(a->GS1AIPraefix());
    EXPECT_TRUE(a->GS1AIPraefixe().isEmpty());

    felder.ExpectTruncationsRefused(bytes);
}

TEST_F(Feld2DBarcodeTest, LibraryOptionsStartFromTheDefaults)
{
    TBarcode lib;
    // A leftover value is planted on purpose. The library object is reused for several fields, so
    // SetLibraryOptions has to clear what the previous one left, and 0 is expected below.
    lib.Option3 = 928;
    auto mqr = Neu(btMicroQR, QStringLiteral("1"));
    mqr->SetMQRKorrektur(4);
    mqr->SetMQRVersion(3);
    mqr->SetLibraryOptions(&lib);
    EXPECT_EQ(lib.Option1, -1); // level H is not offered by Micro QR: automatic
    EXPECT_EQ(lib.Option2, 3);
    EXPECT_EQ(lib.Option3, 0);

    auto dm = Neu(btDatamatrix, QStringLiteral("1"));
    dm->SetDMNurQuadrat(true);
    dm->SetLibraryOptions(&lib);
    EXPECT_EQ(lib.Option3, DM_SQUARE);

    auto mc = Neu(btMaxicode, QStringLiteral("1"));
    mc->SetMCPrimary(QStringLiteral("152382802840001"));
    mc->SetLibraryOptions(&lib);
    // The primary message was set on the field but is held back in the starting mode. Only after
    // SetMCMode(1) is it passed on, and the stored 1 arrives in Option1 as 2.
    EXPECT_TRUE(lib.Primary.isEmpty());
    mc->SetMCMode(1);
    mc->SetLibraryOptions(&lib);
    EXPECT_EQ(lib.Option1, 2);
    EXPECT_EQ(lib.Primary, "152382802840001");
}

TEST_F(Feld2DBarcodeTest, GS1PlainTextArrangements)
{
    // One joined line below the code; the data has brackets and no line breaks; (8200) stays out of the text.
    auto feld = Neu(btGS1DataMatrix, QStringLiteral("(01)04012345678901\r\n(10)ABC(8200)http://x.de"));
    Paint(feld.get());
    ASSERT_EQ(feld->CachedError(), "");
    // The round brackets around the identifiers become square ones and the CR LF is dropped before
    // the data goes to the encoder.
    EXPECT_EQ(feld->CachedData(), "[01]04012345678901[10]ABC[8200]http://x.de");
    EXPECT_EQ(feld->GS1TextLines(), QStringList{QStringLiteral("(01)04012345678901(10)ABC")});
    EXPECT_FLOAT_EQ(feld->CodeRect().Y, 0);
    EXPECT_GT(feld->GS1TextRect().Y, feld->CodeRect().Height);

    // Split: the GTIN goes first (to the bottom), the rest stays above.
    feld->SetGS1Klartext(TFeld2DBarcode::ktGeteilt);
    Paint(feld.get());
    EXPECT_EQ(feld->GS1TextLines(), (QStringList{QStringLiteral("(01)04012345678901"), QStringLiteral("(10)ABC")}));

    // Left with tabs: one element a line and a tab stop right of the widest identifier.
    feld->SetGS1Klartext(TFeld2DBarcode::ktLinksTab);
    feld->SetText(QStringLiteral("(01)04012345678901(10)ABC(21)X"));
    Paint(feld.get());
    EXPECT_EQ(feld->GS1TextLines().size(), 3);
    EXPECT_TRUE(feld->GS1TextLines()[1].startsWith(QStringLiteral("(10)\tABC")));
    EXPECT_GT(feld->GS1TabStop(), 0);
    // The text stands on the left, so the code has to begin beyond the text's right edge.
    EXPECT_GT(feld->CodeRect().X, feld->GS1TextRect().X + feld->GS1TextRect().Width);

    // Left with prefixes.
    feld->SetGS1Klartext(TFeld2DBarcode::ktLinks);
    feld->SetGS1AIPraefix(true);
    feld->SetGS1AIPraefixe({QStringLiteral("(01)=GTIN")});
    Paint(feld.get());
    // The prefix goes before the identifier with a space between. (10) has no entry in the list
    // and stays as it is.
    EXPECT_EQ(feld->GS1TextLines().front(), "GTIN (01)04012345678901");
    EXPECT_EQ(feld->GS1TextLines()[1], "(10)ABC");

    // Text too wide for the room beside the code: the code shrinks, keeping its aspect ratio.
    auto eng = Neu(btGS1QRCode, QStringLiteral("(01)04012345678901(10)ABC"), 700, 300);
    eng->SetGS1Klartext(TFeld2DBarcode::ktRechts);
    Paint(eng.get());
    ASSERT_EQ(eng->CachedError(), "");
    const TGPRectF c = eng->CodeRect(), t = eng->GS1TextRect();
    // The box is 300 high, so a square code less than 240 wide has given up size to the text
    // beside it.
    EXPECT_LT(c.Width, 240);
    EXPECT_NEAR(c.Width, c.Height, 1e-2);
    EXPECT_FLOAT_EQ(c.X, 0);
    EXPECT_LE(c.X + c.Width, t.X);
    EXPECT_LE(t.X + t.Width, 650.01f);
    EXPECT_GT(t.X + t.Width, 600);
}

TEST_F(Feld2DBarcodeTest, ErrorsAndCacheInvalidation)
{
    auto feld = Neu(btGS1QRCode, QStringLiteral("(01)123"));
    Paint(feld.get());
    EXPECT_EQ(feld->CachedError(), "GS1: Falsche Länge der Daten zu AI (01)");
    feld->SetText(QStringLiteral("(01)04012345678901"));
    Paint(feld.get());
    EXPECT_EQ(feld->CachedError(), "");
    feld->ResetTextChars();
    // A lone tab marks the cache as out of date, and the next Paint replaces it with the real
    // data.
    EXPECT_EQ(feld->CachedData(), "\t");
    feld->SetQRKorrektur(feld->QRKorrektur());
    Paint(feld.get());
    EXPECT_EQ(feld->CachedData(), "[01]04012345678901");
    // A changed option drops the cache at once, without waiting for the next Paint.
    feld->SetQRKorrektur(4);
    EXPECT_EQ(feld->CachedData(), "\t");
}

// A clone and a copy of the values paint what the field paints: the zoom worker paints a clone and its
// image must be the field's. Cases: empty data after an edit (the error box), a code, and a copy onto a
// field whose cache holds another code (never its old drawing).
TEST_F(Feld2DBarcodeTest, ClonesAndCopiesPaintWhatTheFieldPaints)
{
    const auto bild = [&](TFeld2DBarcode* Feld) {
        // All pictures are drawn into the one fixture image, so it is cleared first and returned
        // as a copy that the next call can't overwrite.
        image.fill(Qt::white);
        Paint(Feld);
        return image.copy();
    };
    for (const QString& text : {QString(), QStringLiteral("(01)04012345678901")}) {
        SCOPED_TRACE(text.toStdString());
        auto feld = Neu(btGS1QRCode, text);
        feld->SetBarColor(0xFF000080);
        const QImage vorher = bild(feld.get());
        std::unique_ptr<TFeld2DBarcode> klon(static_cast<TFeld2DBarcode*>(felder.CloneFeld(feld.get())));
        EXPECT_TRUE(bild(klon.get()) == vorher);
        // The target is painted once with another code so that its cache is filled before
        // CopyValues. It also still has the default bar colour, so equal pictures need the colour
        // to be copied too.
        auto ziel = Neu(btGS1QRCode, QStringLiteral("(01)09999999999999"));
        bild(ziel.get());
        ziel->CopyValues(feld.get());
        EXPECT_TRUE(bild(ziel.get()) == vorher);
    }
}

TEST_F(Feld2DBarcodeTest, DataBeyondEverySymbolIsRefusedBeforeItsTextIsLaidOut)
{
    for (const qsizetype digits : {qsizetype(100000), qsizetype(1000000)})
        for (int32_t type = 0; type < Barcode2DTypeCount; ++type) {
            const auto t = static_cast<TBarcode2DType>(type);
            // GS1 data must begin with an identifier. Without (90) the GS1 types could fail for
            // their structure, and the length limit would not be what is tested.
            const QString text = (IsGS1Type(t) ? QStringLiteral("(90)") : QString()) + QString(digits, u'7');
            auto feld = Neu(t, text);
            Paint(feld.get());
            const QString error = feld->CachedError();
            EXPECT_TRUE(error.startsWith(QStringLiteral("Code zu lang")) || error.startsWith(QStringLiteral("Code ist zu lang")))
                << type << ' ' << digits << ": " << error.toStdString();
            // The dialog refuses it with the same words, and no line of the plain text was made.
            EXPECT_EQ(feld->DataError(), error) << type;
            EXPECT_TRUE(feld->GS1TextLines().isEmpty()) << type;
        }
}

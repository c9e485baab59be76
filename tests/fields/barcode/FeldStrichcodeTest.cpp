#include "fields/barcode/FeldStrichcode.h"
#include "fields/barcode/Feld2DBarcode.h"

#include "BarcodeFelder.h"
#include "../../document/TestLayout.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/styles/FontInfo.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "variables/Seriendruck.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {


struct FeldStrichcodeTest : ::testing::Test {
    TTestLayout layout;
    TBarcodeFelder felder;

    void SetUp() override
    {
        TSeriendruckInfo& sd = SeriendruckInfo();
        sd.Trennen();
        sd.SetDefault();
        sd.SetEditMode(false);
        sd.SetIsPrinting(false);
    }
    void TearDown() override
    {
        SeriendruckInfo().Trennen();
        AnsichtFlags = {};
    }

    TFeldStrichcode* Neu(TBarcode1DType Type, const QString& Text)
    {
        auto* feld = new TFeldStrichcode(layout.Bereich(), nullptr, 50, 50);
        feld->SetWidth(700);
        feld->SetHeight(300);
        feld->SetBarcodeType(Type);
        feld->SetText(Text);
        return feld;
    }

    std::unique_ptr<TFeldBasis> Lies(const QByteArray& Bytes, int32_t Version) { return felder.ReadRecord(Bytes, Version); }
};

// The values of the record after the base record, as a given version writes them.
QByteArray Rest(int32_t Version, int32_t Type, int32_t Lage, int32_t Ausr)
{
    return WrittenBytes([&](TWriter* w) {
        w->WriteString(QStringLiteral("4006381333931"));
        w->WriteInteger(Type);
        w->WriteBoolean(false);
        w->WriteInteger(Lage);
        if (Version >= 17) {
            w->WriteBoolean(false);
            w->WriteString(QStringLiteral("12"));
            w->WriteBoolean(false);
        }
        w->WriteBoolean(true);
        w->WriteString(QStringLiteral("-/"));
        for (int i = 0; i < 2; ++i)
            Version >= 17 ? w->WriteFloat(12.5) : w->WriteInteger(12);
        w->WriteBoolean(false);
        w->WriteBoolean(true);
        Version >= 17 ? w->WriteFloat(7.5) : w->WriteInteger(7);
        w->WriteInteger(Ausr);
        if (Version >= 17) {
            w->WriteInteger(int64_t(0x80112233));
            w->WriteInteger(int64_t(0xFFFFFFFF));
        } else {
            w->WriteInteger(0x0000FF); // red as a TColor
            w->WriteInteger(0xFFFFFF);
        }
        if (Version >= 19) {
            w->WriteBoolean(true);
            w->WriteBoolean(true);
        }
        if (Version >= 17)
            TFontInfo().Write(w);
        else {
            // The old font form: name, size, colour, style.
            w->WriteString(QStringLiteral("Arial"));
            w->WriteInteger(10);
            w->WriteInteger(0);
            WriteFontStyleToWriter(w, TFontStyles());
        }
        w->WriteBoolean(false);
    });
}

} // namespace

TEST_F(FeldStrichcodeTest, RecordRoundTripsByteExactAndClonesCarryIt)
{
    std::unique_ptr<TFeldStrichcode> feld(Neu(btCode93, QStringLiteral("»Artikel«")));
    EXPECT_EQ(feld->FeldType(), ftStrichCode);
    EXPECT_EQ(feld->FeldName(), "Strichcode");
    EXPECT_TRUE(feld->IsSpecial());
    EXPECT_TRUE(feld->CanRotateType());
    feld->SetHorzAbstand(25);
    feld->SetVertAbstand(12.5f);
    feld->SetZusText(QStringLiteral("12345"));
    feld->SetBarColor(0x80FF0000);
    feld->SetTextHorzAusr(taRightJustify);
    feld->SetCheckDigit(true);
    feld->SetUseParentFont(false);
    feld->DefinedFont()->SetSize(14);

    const QByteArray bytes = FeldRecord(feld.get());
    std::unique_ptr<TFeldBasis> back = Lies(bytes, CurrentFileVersion);
    auto* b = static_cast<TFeldStrichcode*>(back.get());
    EXPECT_EQ(b->Text(), "»Artikel«");
    EXPECT_EQ(b->BarcodeType(), btCode93);
    EXPECT_EQ(b->VertAbstand(), 12.5f);
    EXPECT_EQ(b->BarColor(), 0x80FF0000u);
    EXPECT_EQ(b->TextHorzAusr(), taRightJustify);
    EXPECT_EQ(b->DefinedFont()->Size(), 14);
    EXPECT_EQ(FeldRecord(b), bytes);

    std::unique_ptr<TFeldBasis> clone(felder.CloneFeld(b));
    EXPECT_EQ(FeldRecord(clone.get()), bytes);
    std::unique_ptr<TFeldBasis> copy(felder.CopyFeld(b, 10, 0));
    EXPECT_EQ(static_cast<TFeldStrichcode*>(copy.get())->ZusText(), "12345");
}

TEST_F(FeldStrichcodeTest, OlderVersionsReadAsTheirRecordsSay)
{
    std::unique_ptr<TFeldStrichcode> vorlage(Neu(btEAN13, QString()));
    const QByteArray basis = WrittenBytes([&](TWriter* w) {
        w->WriteBoolean(true);
        w->WriteInteger(FeldTypeCode(ftStrichCode));
        vorlage->TFeldBasis::_Write(w);
    });

    // Version 16: no add-on values, integer lengths, TColor colours, the old font form.
    auto* v16 = static_cast<TFeldStrichcode*>(Lies(basis + Rest(16, 10, 2, 0), 16).release());
    std::unique_ptr<TFeldBasis> own16(v16);
    EXPECT_TRUE(v16->HZIndikator());
    EXPECT_TRUE(v16->ZusTextOben());
    EXPECT_EQ(v16->ZusText(), "");
    EXPECT_EQ(v16->HorzAbstand(), 12);
    EXPECT_EQ(v16->TextAbstand(), 7);
    EXPECT_EQ(v16->BarColor(), 0xFFFF0000u);
    EXPECT_EQ(v16->BackColor(), 0xFFFFFFFFu);
    EXPECT_FALSE(v16->CheckDigit());
    EXPECT_EQ(v16->BarcodeType(), btUPC_E);
    EXPECT_EQ(v16->EANVertLage(), tlBottom);

    // Version 18: add-on values and floats, but no Code 39 flags.
    auto* v18 = static_cast<TFeldStrichcode*>(Lies(basis + Rest(18, 4, 0, 1), 18).release());
    std::unique_ptr<TFeldBasis> own18(v18);
    EXPECT_FALSE(v18->HZIndikator());
    EXPECT_EQ(v18->ZusText(), "12");
    EXPECT_EQ(v18->HorzAbstand(), 12.5f);
    EXPECT_EQ(v18->BarColor(), 0x80112233u);
    EXPECT_FALSE(v18->CheckDigit());
    EXPECT_FALSE(v18->StartStop());

    // Version 24: everything.
    auto* v24 = static_cast<TFeldStrichcode*>(Lies(basis + Rest(24, 4, 0, 1), 24).release());
    std::unique_ptr<TFeldBasis> own24(v24);
    EXPECT_TRUE(v24->CheckDigit());
    EXPECT_TRUE(v24->StartStop());
    EXPECT_TRUE(v24->OhneBlanks());
    EXPECT_EQ(v24->OhneTrenner(), "-/");
}

TEST_F(FeldStrichcodeTest, HostileRecordsGiveDefaultsOrTheReadError)
{
    std::unique_ptr<TFeldStrichcode> vorlage(Neu(btEAN13, QString()));
    const QByteArray basis = WrittenBytes([&](TWriter* w) {
        w->WriteBoolean(true);
        w->WriteInteger(FeldTypeCode(ftStrichCode));
        vorlage->TFeldBasis::_Write(w);
    });
    // Ordinals out of range take the defaults and the record reads on to its end.
    std::unique_ptr<TFeldBasis> feld = Lies(basis + Rest(25, 200, 7, -3), 25);
    auto* f = static_cast<TFeldStrichcode*>(feld.get());
    EXPECT_EQ(f->BarcodeType(), btEAN13);
    EXPECT_EQ(f->EANVertLage(), tlCenter);
    EXPECT_EQ(f->TextHorzAusr(), taCenter);
    EXPECT_FALSE(f->UseParentFont());

    const QByteArray record = FeldRecord(f);
    felder.ExpectTruncationsRefused(record);
}

TEST_F(FeldStrichcodeTest, LibraryCacheFollowsDataAndInvalidation)
{
    std::unique_ptr<TFeldStrichcode> neu(Neu(btCode93, QString()));
    // A clone takes the field's cache, invalidated when the type was set: the empty content reaches the
    // library as it would for the field, and its refusal is cached.
    std::unique_ptr<TFeldStrichcode> feld(static_cast<TFeldStrichcode*>(felder.CloneFeld(neu.get())));
    EXPECT_EQ(feld->CachedData(), "\t");
    QImage image(1000, 500, QImage::Format_ARGB32);
    auto paint = [&] {
        TMyGraphics g(&image, false, true);
        feld->Paint(&g);
    };
    paint();
    EXPECT_EQ(feld->CachedData(), "");
    EXPECT_EQ(feld->CachedError(), "Kein Code angegeben");
    // A change of colour invalidates: the same empty content reaches the library again.
    feld->SetBarColor(0xFF0000FF);
    EXPECT_EQ(feld->CachedData(), "\t");
    paint();
    EXPECT_EQ(feld->CachedError(), "Kein Code angegeben");
    feld->SetText(QStringLiteral("AB 12-3"));
    feld->SetOhneBlanks(true);
    feld->SetOhneTrenner(QStringLiteral("-"));
    paint();
    EXPECT_EQ(feld->CachedData(), "AB123");
    EXPECT_EQ(feld->CachedError(), "");
    // Setting the same value keeps the cache.
    feld->SetBarColor(0xFF0000FF);
    EXPECT_EQ(feld->CachedData(), "AB123");
    feld->SetWidth(800);
    EXPECT_EQ(feld->CachedData(), "\t");
    EXPECT_EQ(TFeldStrichcode::DPCheckDigit(QStringLiteral("123")), "6");
}

namespace {

// Prints Pages pages into the PDF file File: Page(I) sets page I up and names the field it shows, which is painted
// 10 mm from the page's corner.
void PrintEach(const QString& File, size_t Pages, const std::function<TFeldBasis*(size_t I)>& Page)
{
    TPrinter printer(TPrinterEnumerator{});
    printer.SetFileName(File);
    printer.SetCanvasScaling(cscMM10);
    AnsichtFlags.Printing = true;
    printer.BeginDoc();
    for (size_t i = 0; i < Pages; ++i) {
        if (i > 0)
            printer.NewPage(true);
        TFeldBasis* feld = Page(i);
        TMyGraphics g(&printer, false);
        g.TranslateTransform(100, 100);
        feld->Paint(&g);
    }
    printer.EndDoc();
}

// Prints each field on a page of its own.
void PrintPages(const QString& File, const std::vector<std::unique_ptr<TFeldStrichcode>>& Felder)
{
    PrintEach(File, Felder.size(), [&](size_t I) { return Felder[I].get(); });
}

// Renders the top left 100 x 60 mm of every page of a PDF at 600 dpi, where the tests print their field
// (15 to 85 mm across, 15 to 45 mm down), and returns the picture files in page order. Whole A4 pages
// at that resolution made rendering and decoding take most of this suite's time.
QStringList RenderTopLeft(const QString& Pdf, const QString& Prefix)
{
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
                                               QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"),
                                               QStringLiteral("0"), QStringLiteral("-W"), QStringLiteral("2362"),
                                               QStringLiteral("-H"), QStringLiteral("1417"), QStringLiteral("-png"), Pdf,
                                               Prefix});
    if (!render.waitForFinished(120000) || render.exitCode() != 0)
        return {};
    const QFileInfo prefix(Prefix);
    QStringList pages;
    for (const QString& name :
         prefix.dir().entryList({prefix.fileName() + QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        pages << prefix.dir().filePath(name);
    return pages;
}

} // namespace

TEST_F(FeldStrichcodeTest, PrintedFieldsDecode)
{
    struct Case {
        TBarcode1DType Type;
        const char* Text;
        const char* Expected;
    } cases[] = {
        {btEAN13, "400638133393?", "EAN-13:4006381333931"},
        {btISBN, "978-3-16-148410-?", "EAN-13:9783161484100"},
        {bt128Auto, "12345", "CODE-128:12345"},
        {btC39N, "ab?", "CODE-39:ABL"},
        {btITF_14B, "1540014128876?", "I2/5:15400141288763"},
        {btGS1_128, "(01)04012345678901(10)ABC123(21)XYZ", "CODE-128:010401234567890110ABC123\x1d" "21XYZ"},
        {btCode93, "TAGORA", "CODE-93:TAGORA"},
        {btVNE, "34012345000000001?", "CODE-128:00340123450000000017"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("codes.pdf"));
    std::vector<std::unique_ptr<TFeldStrichcode>> felder;
    for (const Case& c : cases)
        felder.emplace_back(Neu(c.Type, QString::fromUtf8(c.Text)));
    PrintPages(file, felder);

    const QStringList pages = RenderTopLeft(file, dir.filePath(QStringLiteral("p")));
    ASSERT_EQ(pages.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--nodbus"), QStringLiteral("-q"),
                                                QStringLiteral("-Si25.min=4"), pages[i]});
        ASSERT_TRUE(zbar.waitForFinished(60000));
        EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed().toStdString(),
                  std::string(cases[i].Expected));
    }
}

TEST_F(FeldStrichcodeTest, MergePrintOfThreeRecordsPrintsThreeCodes)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateNewFields({"Artikel"});
    sd.ImportDataBuffer({"Artikel", "A-100", "B-200", "C-300"});
    sd.SetEditMode(false);
    sd.SetIsPrinting(true);
    AnsichtFlags.Printing = true;
    std::unique_ptr<TFeldStrichcode> feld(Neu(btCode93, QStringLiteral("»Artikel«")));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("serie.pdf"));
    PrintEach(file, 3, [&](size_t Record) {
        sd.SetFilteredNo(int32_t(Record));
        feld->UpdateSDInfos();
        return feld.get();
    });

    const QStringList pages = RenderTopLeft(file, dir.filePath(QStringLiteral("s")));
    ASSERT_EQ(pages.size(), 3);
    const char* expected[] = {"CODE-93:A-100", "CODE-93:B-200", "CODE-93:C-300"};
    for (qsizetype i = 0; i < 3; ++i) {
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--nodbus"), QStringLiteral("-q"), pages[i]});
        ASSERT_TRUE(zbar.waitForFinished(60000));
        EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed().toStdString(), std::string(expected[i]));
    }
}

// A value that itself holds a reference is encoded as it is, in the design view, the record view and in print: the
// code and its printed line come from one merge of the field's text. Code 128 refuses the marks and names the data
// it was given; a QR code encodes them.
TEST_F(FeldStrichcodeTest, AValueHoldingAReferenceIsEncodedAsItIs)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateNewFields({"A", "B"});
    sd.ImportDataBuffer({"A\tB", QString::fromUtf8("x»B«\tQ-7")});
    sd.SetFilteredNo(0);
    AnsichtFlags.Printing = true;
    std::unique_ptr<TFeldStrichcode> linear(Neu(bt128Auto, QString::fromUtf8("»A«")));
    auto qr = std::make_unique<TFeld2DBarcode>(layout.Bereich(), nullptr, 50, 50);
    qr->SetWidth(400);
    qr->SetHeight(400);
    qr->SetBarcodeType(btQRCode);
    qr->SetText(QString::fromUtf8("»A«"));
    const struct {
        bool EditMode, Printing;
    } modes[] = {{true, false}, {false, false}, {false, true}};

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("wert.pdf"));
    PrintEach(file, std::size(modes), [&](size_t I) {
        sd.SetEditMode(modes[I].EditMode);
        sd.SetIsPrinting(modes[I].Printing);
        linear->UpdateSDInfos();
        qr->UpdateSDInfos();
        EXPECT_TRUE(linear->DataError().contains(QString::fromUtf8("\"x»B«\""))) << linear->DataError().toStdString();
        EXPECT_EQ(qr->DataError(), QString()) << I;
        return qr.get();
    });

    const QStringList pages = RenderTopLeft(file, dir.filePath(QStringLiteral("w")));
    ASSERT_EQ(pages.size(), qsizetype(std::size(modes)));
    for (const QString& page : pages) {
        QProcess zbar;
        // The symbol's bytes as they are: guessing their encoding, zbarimg would read the marks as Shift JIS.
        zbar.start(QStringLiteral("zbarimg"),
                   {QStringLiteral("--nodbus"), QStringLiteral("-q"), QStringLiteral("--raw"),
                    QStringLiteral("-Sbinary"), page});
        ASSERT_TRUE(zbar.waitForFinished(60000));
        EXPECT_EQ(QString::fromLatin1(zbar.readAllStandardOutput()).trimmed(), QString::fromUtf8("x»B«"))
            << page.toStdString();
    }
}

TEST_F(FeldStrichcodeTest, DataThatCannotBeEncodedIsNamedWhateverTheSize)
{
    struct Case {
        TBarcode1DType Type;
        const char* Data;
        const char* Message; // a part of the message; empty: the data is taken
    } cases[] = {
        {btEAN13, "400638133393?", ""},
        {btEAN13, "4006381333931", ""},
        {btEAN13, "40063813339AB", "Es sind nur Ziffern erlaubt, \"A\" ist keine Ziffer."},
        {btEAN13, "400638133393", "genau 13 Ziffern nötig, nicht 12"},
        {btEAN13, "4006381333930", "Falsche Prüfziffer am Ende, richtig ist 1"},
        {btISBN, "978-3-16-148410-?", ""},
        {btUPC_E, "012345678905", "UPC-E"},
        {btGS1_128, "(01)04012345678901(10)ABC123(21)XYZ", ""},
        {btGS1_128, "(17)2501(10)AB", "GS1: Falsche Länge der Daten zu AI (17)"},
        {btGS1_128, "(01)04012345678902", "GS1: Falsche Prüfziffer in AI (01): 2 statt 1"},
        {btGS1_128, "(00)340123450000000001", "GS1: Falsche Prüfziffer in AI (00)"},
        {btGS1_128, "(02)04012345678902(37)10", "GS1: Falsche Prüfziffer in AI (02)"},
        {btGS1_128, "(17)251301", "GS1: Ungültige Daten in AI (17)"},
        {bt128C, "12a4", "Falsches Zeichen (a)"},
        {bt2of5I, "12345", ""},
        {btC39N, "ab-12", ""},
        {btVNE, "34012345000000001?", ""},
        {btVNE, "340123450000000010", "Falsche Prüfziffer"},
        {btCode93, "TAGORA", ""},
        {btDP_Leitcode, "ABC", "Unerlaubtes Zeichen"},
    };
    for (const Case& c : cases) {
        const QString error = BarcodeDataError(c.Type, QString::fromUtf8(c.Data), false);
        if (*c.Message == 0)
            EXPECT_TRUE(error.isEmpty()) << c.Data << ": " << error.toStdString();
        else
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.Message))) << c.Data << ": " << error.toStdString();
    }
    // The field checks the data as it would encode it: blanks and separators removed first.
    std::unique_ptr<TFeldStrichcode> feld(Neu(btEAN13, QStringLiteral("4006 3813-3393?")));
    EXPECT_FALSE(feld->DataError().isEmpty());
    feld->SetOhneBlanks(true);
    feld->SetOhneTrenner(QStringLiteral("-"));
    EXPECT_EQ(feld->DataError(), QString());
}

TEST_F(FeldStrichcodeTest, CodesLongerThanTheirSymbolsHoldAreRefused)
{
    // The own drawer holds as many characters as the barcode library does for the same symbology.
    struct Case {
        TBarcode1DType Type;
        qsizetype Most;
    } cases[] = {{bt2of5N, 45}, {bt2of5I, 90}, {btC39N, 85}, {btC39E, 85}, {bt128B, 160}, {bt128C, 160},
                 {bt128Auto, 160}, {btGS1_128, 46}};
    for (const Case& c : cases) {
        EXPECT_EQ(BarcodeDataError(c.Type, QString(c.Most, u'4'), false), QString()) << c.Type;
        EXPECT_EQ(BarcodeDataError(c.Type, QString(c.Most + 1, u'4'), false),
                  QStringLiteral("Zu viele Zeichen! Max. %1 Zeichen").arg(c.Most))
            << c.Type;
    }
    // A million digits in every one-dimensional type: refused as the dialog refuses them, the field
    // showing the refusal in its box.
    const QString million(1000000, u'4');
    for (int32_t type = 0; type < Barcode1DTypeCount; ++type) {
        std::unique_ptr<TFeldStrichcode> feld(Neu(static_cast<TBarcode1DType>(type), million));
        EXPECT_FALSE(feld->DataError().isEmpty()) << type;
        QImage image(400, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        TMyGraphics g(&image, false, true);
        feld->Paint(&g);
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = qGray(image.pixel(x, y)) < 128;
        EXPECT_TRUE(ink) << type;
    }
}

namespace {

// The bounding box of the pixels darker than mid grey, or an empty rectangle.
QRect Ink(const QImage& Image)
{
    QRect box;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (qGray(Image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// A field of 45 x 27 mm: the standard height of an EAN-13 of its width is taller than its inner height.
// Nothing of the code, its digits or an error box lies outside the field, whichever way it is turned.
TEST_F(FeldStrichcodeTest, CodeStaysInsideItsField)
{
    struct Case {
        TBarcode1DType Type;
        const char* Text;
        bool NormHoehe;
        float Angle;
    } cases[] = {
        {btEAN13, "400638133393?", true, 0},
        {btEAN13, "400638133393?", false, 0},
        {btEAN13, "400638133393?", true, 30},
        // An error box with a long message.
        {btEAN13, "40063813339AB", true, 0},
        {btCode93, "TAGORA", true, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TFeldStrichcode> feld(Neu(c.Type, QString::fromUtf8(c.Text)));
        feld->SetPosX(0);
        feld->SetPosY(0);
        feld->SetWidth(450);
        feld->SetHeight(270);
        feld->SetEANNormHoehe(c.NormHoehe);
        feld->SetBackColor(0x00FFFFFF);
        feld->PutFldAngle(c.Angle);
        QImage image(1000, 800, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            TMyGraphics g(&image, false, true);
            g.TranslateTransform(200, 200);
            feld->Paint(&g);
        }
        const QRect ink = Ink(image);
        ASSERT_FALSE(ink.isEmpty()) << c.Text;
        if (c.Angle == 0) {
            EXPECT_TRUE(QRect(200, 200, 450, 270).contains(ink)) << c.Text << " ink at " << ink.x() << "," << ink.y()
                                                                  << " " << ink.width() << "x" << ink.height();
        } else {
            // The turned field's corners bound it.
            EXPECT_LE(ink.height(), int(450 * 0.5f + 270 * 0.866f) + 2) << c.Text;
        }
    }
}

TEST_F(FeldStrichcodeTest, InterleavedTwoOfFiveShowsWhatItEncodes)
{
    std::vector<std::unique_ptr<TFeldStrichcode>> felder;
    felder.emplace_back(Neu(bt2of5I, QStringLiteral("12345")));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("i25.pdf"));
    PrintPages(file, felder);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(text.readAllStandardOutput()).trimmed(), QStringLiteral("012345"));
}

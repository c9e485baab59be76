// Symbols drawn by the own drawer and by the library, rendered to pictures and read back by zbarimg.
#include "fields/barcode/BarDrawer.h"
#include "fields/barcode/Barcode.h"

#include "platform/gdiplus/GraphicsPath.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

// Must stand before the first ZXing header, because the headers look at it to pick the return type
// of text(); the std::string is needed for fromStdString below.
#define ZX_USE_UTF8 1 // Result::text() as UTF-8
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

namespace {

// An EAN-13 module of 3.3 units thus becomes about 10 pixels wide.
constexpr float PixelsPerUnit = 3; // 0.1 mm units: about 760 dpi

// Paints black bars, a path or both on white. Just the width and height of Rect count: bars and
// path are placed from the origin, so a symbol that starts further right needs a Rect reaching
// from 0 to its end.
QImage Picture(const TGPRectF& Rect, const std::vector<TGPRectF>& Bars, const QPainterPath* Path = nullptr)
{
    // In pixels, 40 units on each side: white room that acts as a quiet zone even where the symbol
    // fills its rectangle.
    const int margin = 120;
    QImage image(int(Rect.Width * PixelsPerUnit) + 2 * margin, int(Rect.Height * PixelsPerUnit) + 2 * margin,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Shifting before scaling keeps the margin in pixels; the other way round it would be 360
    // pixels and push the symbol out of the picture.
    p.translate(margin, margin);
    p.scale(PixelsPerUnit, PixelsPerUnit);
    for (const TGPRectF& r : Bars)
        p.fillRect(QRectF(r.X, r.Y, r.Width, r.Height), Qt::black);
    if (Path)
        p.fillPath(*Path, Qt::black);
    return image;
}

// zbarimg's answer for one picture, "TYPE:data" without the line end.
QString Decode(const QImage& Image)
{
    // The directory is deleted with the picture when the function returns, so zbarimg has to be
    // done by then.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    Image.save(file);
    QProcess zbar;
    // Without the two enable settings zbar reports UPC symbols as EAN-13, and the expected type
    // names would not match. The last setting accepts Interleaved 2 of 5 from 4 digits on.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--nodbus"), QStringLiteral("-q"),
                                            QStringLiteral("-Supca.enable"), QStringLiteral("-Supce.enable"),
                                            QStringLiteral("-Si25.min=4"), file});
    // Waits up to 30 seconds. If zbarimg cannot be started the output is empty, so the comparison
    // fails rather than the test being skipped.
    zbar.waitForFinished(30000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(BarcodeDecode, OwnDrawerSymbolsReadBack)
{
    const TGPRectF ean{0, 0, 372.9f, 260};
    const TGPRectF wide{0, 0, 700, 150};
    // The symbols are laid out while the table is built. The odd 12345 comes back from 2 of 5 with
    // its padding zero, and the three ITF-14 kinds must read alike whatever their frame. In the
    // GS1 row the separator \x1d ends the variable-length (10); its literal is split there because
    // the escape would otherwise swallow the 21.
    struct Case {
        TBarSymbol Symbol;
        const char* Expected;
    } cases[] = {
        {LayoutEAN13(ean, QStringLiteral("400638133393?"), QString(), false, false, 0), "EAN-13:4006381333931"},
        {LayoutEAN8({0, 0, 267.3f, 210}, QStringLiteral("9638507?"), false), "EAN-8:96385074"},
        {LayoutUPCA(ean, QStringLiteral("03600029145?"), QString(), false, false, 0), "UPC-A:036000291452"},
        {LayoutUPCE(ean, QStringLiteral("042100005264"), QString(), false, false, 0), "UPC-E:04252614"},
        {LayoutCode128(wide, QStringLiteral("Tagora 1a!"), false), "CODE-128:Tagora 1a!"},
        {LayoutCode128(wide, QStringLiteral("12345"), true), "CODE-128:12345"},
        {LayoutCode128(wide, QStringLiteral("123456"), true), "CODE-128:123456"},
        {LayoutCode39(wide, QStringLiteral("AB-12"), false, false), "CODE-39:AB-12"},
        {Layout2of5(wide, QStringLiteral("12345"), true), "I2/5:012345"},
        {LayoutITF14(wide, QStringLiteral("1540014128876?"), btITF_14A), "I2/5:15400141288763"},
        {LayoutITF14(wide, QStringLiteral("1540014128876?"), btITF_14B), "I2/5:15400141288763"},
        {LayoutITF14(wide, QStringLiteral("1540014128876?"), btITF_14C), "I2/5:15400141288763"},
        {LayoutGS1_128(wide, QStringLiteral("(01)04012345678901(10)ABC123(21)XYZ")),
         "CODE-128:010401234567890110ABC123\x1d" "21XYZ"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.Symbol.Error.isEmpty()) << c.Expected;
        // Bars are placed relative to the field, not to Result, so the picture spans from 0 to the
        // right end of Result plus 20 units.
        const TGPRectF r = c.Symbol.Result;
        EXPECT_EQ(Decode(Picture({0, 0, r.X + r.Width + 20, 260}, c.Symbol.Bars)).toStdString(),
                  std::string(c.Expected));
    }
}

TEST(BarcodeDecode, LibrarySymbolsReadBack)
{
    // Type is a plain number because the rows mix two enumerations; TwoD tells which one it
    // belongs to and so which draw call gets it. The 13 digits of the DataBar rows come back with
    // 01 in front and the check digit 3 * 20 + 29 = 89, so 1, behind.
    struct Case {
        bool TwoD;
        int32_t Type;
        const char* Data;
        const char* Expected;
    } cases[] = {
        {false, btCode93, "TAGORA93", "CODE-93:TAGORA93"},
        {false, btCodabar, "A123456B", "Codabar:A123456B"},
        {true, btQRCode, "Grüße aus Tagora", "QR-Code:Grüße aus Tagora"},
        // The DataBar reader gives the GTIN with its AI and check digit. Neither zbar nor zxing-cpp
        // reads DataBar Limited.
        {false, btDatabar14, "0401234567890", "DataBar:0104012345678901"},
        {false, btDatabarExt, "[01]04012345678901[10]ABC123", "DataBar-Exp:010401234567890110ABC123"},
        {true, btDBar14Stk, "0401234567890", "DataBar:0104012345678901"},
        {true, btDBar14StkOmni, "0401234567890", "DataBar:0104012345678901"},
    };
    for (const Case& c : cases) {
        TBarcode lib;
        // Matrix and stacked types get a square, linear ones a strip 150 high.
        lib.BarRect = {0, 0, 500, c.TwoD ? 500.f : 150.f};
        TGPGraphicsPath path;
        QString error;
        TGPRectF out;
        ASSERT_TRUE(c.TwoD ? lib.DrawBarcode2D(TBarcode2DType(c.Type), QString::fromUtf8(c.Data), &path, out, error)
                           : lib.DrawBarcode1D(TBarcode1DType(c.Type), QString::fromUtf8(c.Data), &path, error))
            << c.Data << error.toStdString();
        const QPainterPath p = path.ToQPainterPath();
        // The library delivers a path instead of rectangles, so the list of bars stays empty.
        EXPECT_EQ(Decode(Picture(lib.BarRect, {}, &p)), QString::fromUtf8(c.Expected));
    }
}

// zbar reads neither Data Matrix nor PDF417: the matrix and stacked symbols are read with zxing-cpp, one a
// picture.
TEST(BarcodeDecode, MatrixSymbolsReadBackWithZXing)
{
    // Format is the one symbology the reader may look for, so a row also fails if another kind was
    // drawn.
    struct Case {
        TBarcode2DType Type;
        const char* Data;
        ZXing::BarcodeFormat Format;
        const char* Expected;
    } cases[] = {
        {btDatamatrix, "Tagora Data Matrix", ZXing::BarcodeFormat::DataMatrix, "Tagora Data Matrix"},
        {btGS1DataMatrix, "[01]04012345678901[10]ABC", ZXing::BarcodeFormat::DataMatrix, "010401234567890110ABC"},
        {btPDF417, "Tagora PDF417", ZXing::BarcodeFormat::PDF417, "Tagora PDF417"},
        {btAztec, "Tagora Aztec", ZXing::BarcodeFormat::Aztec, "Tagora Aztec"},
        {btMicroQR, "12345", ZXing::BarcodeFormat::MicroQRCode, "12345"},
        {btMaxicode, "Tagora MaxiCode 2026", ZXing::BarcodeFormat::MaxiCode, "Tagora MaxiCode 2026"},
        {btGS1QRCode, "[01]04012345678901", ZXing::BarcodeFormat::QRCode, "0104012345678901"},
        // zbar reads no stacked DataBar Expanded; zxing-cpp gives its elements in the readable form.
        {btDBarExpanded, "[01]04012345678901[10]ABC123", ZXing::BarcodeFormat::DataBarExpanded,
         "(01)04012345678901(10)ABC123"},
    };
    for (const Case& c : cases) {
        TBarcode lib;
        lib.BarRect = {0, 0, 400, 400};
        TGPGraphicsPath path;
        QString error;
        TGPRectF out;
        ASSERT_TRUE(lib.DrawBarcode2D(c.Type, QString::fromUtf8(c.Data), &path, out, error))
            << c.Data << " " << error.toStdString();
        const QPainterPath p = path.ToQPainterPath();
        // The reader is told ImageFormat::Lum, one byte per pixel, so the 32-bit picture has to be
        // converted first.
        const QImage image = Picture(lib.BarRect, {}, &p).convertToFormat(QImage::Format_Grayscale8);
        ZXing::DecodeHints hints;
        hints.setFormats(c.Format);
        hints.setTryHarder(true);
        // ImageView points into the pixels of image without copying them, so image must outlive
        // this call. The row length is passed along because QImage pads its rows to 4 bytes.
        const ZXing::Result result = ZXing::ReadBarcode(
            ZXing::ImageView(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                             int(image.bytesPerLine())),
            hints);
        EXPECT_TRUE(result.isValid()) << c.Data;
        // Group separators are removed before comparing, so this test does not notice a missing
        // one.
        EXPECT_EQ(QString::fromStdString(result.text()).remove(QChar(0x1D)).toStdString(), std::string(c.Expected))
            << c.Data;
    }
}

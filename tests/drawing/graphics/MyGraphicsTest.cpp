/*
 * Exercises TMyGraphics on the surfaces it can draw to: images, bitmaps, a widget, a running
 * painter and a printer that writes PDF. Image, painter and PDF drawing tests keep the graphics in
 * an inner scope, so it is destroyed before pixels are read or the print job ends. Printed pages
 * are then checked from outside, by rendering the PDF or extracting its pictures with command line
 * tools and comparing positions, pixels and bytes. Transform and bitmap size tests need no drawing
 * and only query the graphics on a small target.
 */
#include <gtest/gtest.h>

#include "drawing/graphics/MyGraphics.h"

#include "drawing/DrawingSupport.h"
#include "drawing/gdiplus/Makers.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Region.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"

#include "common/ToolOutput.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// ARGB32 stores the colour as given, alpha included: a qRgb colour is opaque, while 0 gives a
// fully transparent image.
QImage FilledImage(int W, int H, QRgb Color)
{
    QImage Img(W, H, QImage::Format_ARGB32);
    Img.fill(Color);
    return Img;
}

// The six elements of the world transform.
TGPPointF WorldToPage(const TGPGraphics& G, TGPPointF P)
{
    // P is a copy, so transforming it in place leaves the caller's point alone. Page space lies
    // before page unit and scale, so the result shows the world transform only.
    EXPECT_EQ(G.TransformPoints(CoordinateSpacePage, CoordinateSpaceWorld, &P, 1), Ok);
    return P;
}

} // namespace

// ---------------------------------------------------------------- construction

TEST(MyGraphics, CanvasSettingsInPixelAndMillimetreMode)
{
    // The division runs in double and is rounded to float once. The exact comparisons below hold
    // only if Faktor is computed the same way.
    const float ScreenFaktor = float(25.4 / double(TMyGraphics::ScreenPixelsPerInch()));
    {
        QImage Img = FilledImage(20, 20, qRgb(10, 20, 30));
        {
            // The second argument asks for clearing, the third selects pixel mode. Here the image
            // must keep its colour; the block below swaps both and expects white.
            TMyGraphics G(&Img, false, true);
            EXPECT_EQ(G.GetPageUnit(), UnitPixel);
            EXPECT_FLOAT_EQ(G.GetPageScale(), 1.0f);
            EXPECT_EQ(G.GetTextRenderingHint(), TextRenderingHintAntiAlias);
            EXPECT_EQ(G.GetSmoothingMode(), SmoothingModeAntiAlias);
            EXPECT_EQ(G.Faktor(), ScreenFaktor);
        }
        EXPECT_EQ(Img.pixel(5, 5), qRgb(10, 20, 30)) << "no clearing in pixel mode without DoClear";
    }
    {
        QImage Img = FilledImage(20, 20, qRgb(10, 20, 30));
        {
            TMyGraphics G(&Img, true, false);
            EXPECT_EQ(G.GetPageUnit(), UnitMillimeter);
            // Millimetres scaled by 25.4 / dpi make a world unit as large as one screen pixel, so
            // default coordinates keep their size in both modes.
            EXPECT_EQ(G.GetPageScale(), ScreenFaktor);
            EXPECT_EQ(G.GetSmoothingMode(), SmoothingModeAntiAlias);
        }
        EXPECT_EQ(Img.pixel(5, 5), qRgb(255, 255, 255));
    }
}

TEST(MyGraphics, FaktorIsScreenResolutionAsSingle)
{
    // At 96 dpi one world unit is 25.4 / 96 mm, kept in single precision.
    if (TMyGraphics::ScreenPixelsPerInch() == 96) {
        QImage Img = FilledImage(4, 4, 0);
        TMyGraphics G(&Img, false, false);
        EXPECT_EQ(G.Faktor(), float(25.4 / 96.0));
        EXPECT_NEAR(G.Faktor(), 0.2645833, 1e-7);
    }
}

TEST(MyGraphics, ImageGraphicsKeepsLibraryDefaults)
{
    // Made from a library image, the graphics gets none of the canvas settings: no anti-aliasing
    // and no special text hint, unlike the QImage constructor.
    TGPBitmap Bmp(10, 10);
    TMyGraphics G(&Bmp);
    EXPECT_EQ(G.GetLastStatus(), Ok);
    EXPECT_EQ(G.GetPageUnit(), UnitPixel);
    EXPECT_EQ(G.GetSmoothingMode(), SmoothingModeNone);
    EXPECT_EQ(G.GetTextRenderingHint(), TextRenderingHintSystemDefault);

    TGPSolidBrush Brush(aclBlack);
    // The cast selects the image constructor. A null image does not throw; the failure shows up as
    // the status of the first drawing call.
    TMyGraphics None(static_cast<TGPImage*>(nullptr));
    EXPECT_NE(None.FillRectangle(&Brush, 0.f, 0.f, 1.f, 1.f), Ok);
}

// ---------------------------------------------------------------- bitmaps and transforms

TEST(MyGraphics, CreateBitmapSizesPerUnitAndResolution)
{
    struct TCase {
        Unit PageUnit;
        float Dpi;
        float W, H;
        uint32_t PxW, PxH;
    };
    // In millimetre mode sizes are tenths: 100 is 10 mm, and 10 / 25.4 * 300 = 118.1 gives 119
    // pixels. 254 tenths are one inch, so exactly 96 pixels at 96 dpi. In pixel mode the
    // resolution plays no part and only the fraction is rounded up, 100.2 to 101.
    const TCase Cases[] = {
        {UnitMillimeter, 96, 100, 50, 38, 19}, // 37.8 and 18.9 rounded up
        {UnitMillimeter, 300, 100, 50, 119, 60},
        {UnitPoint, 96, 254, 254, 96, 96}, // any unit but pixel means tenths of a millimetre
        {UnitPixel, 96, 100, 50, 100, 50},
        {UnitPixel, 300, 100.2f, 50, 101, 50},
    };
    for (const TCase& C : Cases) {
        TGPBitmap Target(8, 8);
        // The resolution is set first, so the graphics is created on a bitmap that already has the
        // dpi of the case.
        Target.SetResolution(C.Dpi, C.Dpi);
        TMyGraphics G(&Target);
        // A graphics on a bitmap starts in pixels, so the millimetre and point cases depend on
        // this call.
        G.SetPageUnit(C.PageUnit);
        // The caller owns the returned bitmap.
        std::unique_ptr<TGPBitmap> B(G.CreateBitmap(C.W, C.H));
        ASSERT_TRUE(B);
        EXPECT_EQ(B->GetWidth(), C.PxW) << C.PageUnit << " " << C.Dpi;
        EXPECT_EQ(B->GetHeight(), C.PxH) << C.PageUnit << " " << C.Dpi;
        EXPECT_EQ(B->GetPixelFormat(), PixelFormat32bppARGB);
    }
}

TEST(MyGraphics, CreateBitmapOfImpossibleSizeFailsWithoutCrash)
{
    TGPBitmap Target(8, 8);
    TMyGraphics G(&Target);
    // None of these widths can become a pixel count, and NaN also slips through plain comparisons
    // because each of them is false. The result is still an object, so callers must ask IsValid
    // instead of testing for null.
    for (float Size : {-5.0f, NAN, 1e30f}) {
        std::unique_ptr<TGPBitmap> B(G.CreateBitmap(Size, 10));
        ASSERT_TRUE(B);
        EXPECT_FALSE(B->IsValid()) << Size;
    }
}

TEST(MyGraphics, RotationsAboutAPoint)
{
    TGPBitmap Target(8, 8);
    TMyGraphics G(&Target);
    const TGPPointF C{50, 20};

    // Starting from a translation makes a mistaken reset to identity visible in the comparison
    // below.
    G.TranslateTransform(7, 9);
    const auto Before = WorldElements(G);
    G.RotateDeg(C, 0);
    G.RotateRad(C, 0);
    EXPECT_EQ(WorldElements(G), Before) << "angle 0 changes nothing, translation included";

    // The first pass turns by degrees, the second by radians; both must meet the same
    // expectations. The reset keeps the first turn from adding to the second.
    for (int Way = 0; Way < 2; ++Way) {
        G.ResetTransform();
        if (Way == 0)
            G.RotateDeg(C, 90);
        else
            G.RotateRad(C, std::numbers::pi / 2);
        const TGPPointF Centre = WorldToPage(G, C);
        // The point (60, 20) lies 10 to the right of the centre. A quarter turn maps the offset
        // (10, 0) to (0, 10), which gives (50, 30).
        const TGPPointF Right = WorldToPage(G, {C.X + 10, C.Y});
        EXPECT_NEAR(Centre.X, 50, 1e-4);
        EXPECT_NEAR(Centre.Y, 20, 1e-4);
        EXPECT_NEAR(Right.X, 50, 1e-4) << "a quarter turn clockwise on a y-down surface";
        EXPECT_NEAR(Right.Y, 30, 1e-4);
    }
}

TEST(MyGraphics, NoRotationRemovesTheRotationOnly)
{
    TGPBitmap Target(8, 8);
    TMyGraphics G(&Target);
    G.TranslateTransform(30, 40);
    // Without a rotation the call must leave all six elements as they are.
    const auto Plain = WorldElements(G);
    G.NoRotation();
    EXPECT_EQ(WorldElements(G), Plain);

    // 135 and -170 degrees have a negative cosine, so a correction that only works up to a right
    // angle would fail here.
    for (float Angle : {30.0f, -30.0f, 135.0f, -170.0f}) {
        G.ResetTransform();
        G.TranslateTransform(30, 40);
        G.RotateDeg({10, 10}, Angle);
        G.NoRotation();
        // The first four elements are the linear part and must return to identity. The last two,
        // the translation, are not compared after a turn.
        const auto E = WorldElements(G);
        EXPECT_NEAR(E[0], 1, 1e-5) << Angle;
        EXPECT_NEAR(E[1], 0, 1e-5) << Angle;
        EXPECT_NEAR(E[2], 0, 1e-5) << Angle;
        EXPECT_NEAR(E[3], 1, 1e-5) << Angle;
    }
}

TEST(MyGraphics, MultiplyMatrixHonoursTheOrder)
{
    TGPBitmap Target(8, 8);
    TMyGraphics G(&Target);
    TGPMatrix Translate(1, 0, 0, 1, 10, 0);

    G.ScaleTransform(2, 2);
    // The origin moves to 10 and is then doubled to 20.
    G.MultiplyMatrix(&Translate, MatrixOrderPrepend); // translate first, then scale
    EXPECT_NEAR(WorldToPage(G, {0, 0}).X, 20, 1e-5);

    G.ResetTransform();
    G.ScaleTransform(2, 2);
    // The origin stays at 0 under the scale and then moves to 10. The second point, 1 to 2 to 12,
    // is needed to show that the scale is still there, since the origin alone cannot.
    G.MultiplyMatrix(&Translate, MatrixOrderAppend); // scale first, then translate
    EXPECT_NEAR(WorldToPage(G, {0, 0}).X, 10, 1e-5);
    EXPECT_NEAR(WorldToPage(G, {1, 0}).X, 12, 1e-5);
}

TEST(MyGraphics, GetRegionRectGivesIntegerBoundsWithExclusiveEdges)
{
    TGPBitmap Target(8, 8);
    TMyGraphics G(&Target);
    // The region is given as position and size, the result as edges: 10 + 30 = 40 and 20 + 40 =
    // 60. A null region yields an empty rectangle.
    TGPRegion Region(TGPRect{10, 20, 30, 40});
    EXPECT_EQ(G.GetRegionRect(&Region), TRect(10, 20, 40, 60));
    EXPECT_EQ(G.GetRegionRect(nullptr), TRect());
}

// ---------------------------------------------------------------- surfaces

namespace {

// Draws a black square 10 x 10 mm at (5 mm, 5 mm) in tenths of a millimetre.
void DrawTestSquare(TMyGraphics& G)
{
    TGPSolidBrush Black(aclBlack);
    // The square has its stated size only if TenthsOfMillimetre was called before on a graphics in
    // millimetre mode.
    G.FillRectangle(&Black, 50.f, 50.f, 100.f, 100.f);
}

// Sets the graphics to tenths of a millimetre, as the true-size painters do.
void TenthsOfMillimetre(TMyGraphics& G)
{
    // Faktor and page scale are set together, so that sizes derived from Faktor and the drawing
    // itself use the same unit. The page unit must already be millimetres.
    G.SetFaktor(0.1f);
    G.SetPageScale(G.Faktor());
}

// Qt allows painting on a widget only during its paint event, so the drawing sits there. Painted
// lets the test tell a wrong picture from an event that never came.
class TSquareWidget : public QWidget {
public:
    void paintEvent(QPaintEvent*) override
    {
        TMyGraphics G(this, true, false);
        TenthsOfMillimetre(G);
        DrawTestSquare(G);
        Painted = true;
    }
    bool Painted = false;
};

} // namespace

TEST(MyGraphics, DrawsOnAnImageInTenthsOfAMillimetre)
{
    QImage Img(200, 200, QImage::Format_ARGB32);
    // The resolution has to be on the image before the graphics is made, as it decides how many
    // pixels a millimetre covers.
    Img.setDotsPerMeterX(10000); // 254 dpi: 10 pixels per millimetre
    Img.setDotsPerMeterY(10000);
    {
        TMyGraphics G(&Img, true, false);
        TenthsOfMillimetre(G);
        DrawTestSquare(G);
    }
    // The square covers pixels 50 to 150. The probes stay 2 to 3 pixels away from the edges, where
    // anti-aliasing may mix black and white.
    EXPECT_EQ(Img.pixel(52, 52), qRgb(0, 0, 0));
    EXPECT_EQ(Img.pixel(147, 147), qRgb(0, 0, 0));
    EXPECT_EQ(Img.pixel(47, 100), qRgb(255, 255, 255));
    EXPECT_EQ(Img.pixel(153, 100), qRgb(255, 255, 255));
}

TEST(MyGraphics, DrawsOnAWidget)
{
    TSquareWidget W;
    W.resize(120, 120);
    // grab renders the widget through its paint event without showing a window.
    const QImage Shot = W.grab().toImage();
    ASSERT_TRUE(W.Painted);
    // One millimetre is dpi / 25.4 widget pixels.
    const double PxPerMM = W.logicalDpiX() / 25.4;
    // At 96 dpi the square spans about 19 to 57 pixels, and the probes fall on 15, 38 and 60. The
    // 120 pixel widget holds the 16 mm probe up to about 189 dpi.
    const auto At = [&](double MM) { return int(std::lround(MM * PxPerMM)); };
    EXPECT_EQ(Shot.pixel(At(10), At(10)), qRgb(0, 0, 0));
    EXPECT_EQ(Shot.pixel(At(4), At(10)), qRgb(255, 255, 255));
    EXPECT_EQ(Shot.pixel(At(16), At(16)), qRgb(255, 255, 255));
}

TEST(MyGraphics, DrawsOnAPainterThatRuns)
{
    QImage Img = FilledImage(50, 50, qRgb(0, 0, 255));
    QPainter P(&Img);
    // The rectangle at 0 to 5 must land on image columns 10 to 15. The blue at (2, 2) also shows
    // that nothing was cleared.
    P.translate(10, 0);
    {
        TMyGraphics G(&P, false, true);
        TGPSolidBrush Red(aclRed);
        G.FillRectangle(&Red, 0.f, 0.f, 5.f, 5.f);
    }
    // The graphics is already gone here and has left the painter active; ending the painter
    // completes the image before it is read.
    P.end();
    EXPECT_EQ(Img.pixel(12, 2), qRgb(255, 0, 0)) << "the painter's transform is the device";
    EXPECT_EQ(Img.pixel(2, 2), qRgb(0, 0, 255));
}

TEST(MyGraphics, PrintsOnePageThroughThePdfPrinterWhereItWasDrawn)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Pdf = Dir.filePath(QStringLiteral("seite.pdf"));

    TPrinter Printer(TPrinterEnumerator{}); // no system printers: the PDF printer only
    ASSERT_EQ(Printer.PrinterName(), PdfPrinterName);
    // Scaling and file name are fixed before BeginDoc starts the job.
    Printer.SetCanvasScaling(cscMM10);
    Printer.SetFileName(Pdf);
    Printer.BeginDoc();
    {
        TMyGraphics G(&Printer, true);
        // On a printer the factor follows the printer's resolution, not that of the screen.
        EXPECT_EQ(G.Faktor(), float(25.4 / double(Printer.FLogPixelsX)));
        EXPECT_EQ(G.GetPageUnit(), UnitMillimeter);
        // With the canvas in tenths of a millimetre, world units are tenths of a millimetre.
        TGPSolidBrush Black(aclBlack);
        EXPECT_EQ(G.FillRectangle(&Black, 200.f, 300.f, 500.f, 400.f), Ok);
    }
    // The graphics must be destroyed before the document is closed, hence the block above.
    Printer.EndDoc();

    // Read back at 254 dpi: 10 pixels per millimetre.
    QProcess Proc;
    // Needs pdftoppm on the search path. With -singlefile the output name gets no page number, so
    // the picture is exactly seite.png.
    Proc.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"), QStringLiteral("-singlefile"), Pdf,
                Dir.filePath(QStringLiteral("seite"))});
    // Also false when the tool could not be started, so a missing pdftoppm stops the test here.
    ASSERT_TRUE(Proc.waitForFinished(60000));
    ASSERT_EQ(Proc.exitCode(), 0) << Proc.readAllStandardError().constData();
    QImage Page(Dir.filePath(QStringLiteral("seite.png")));
    ASSERT_FALSE(Page.isNull());
    // 210 mm make 2100 pixels; a page width rounded to 595 points gives 2099, which the tolerance
    // admits.
    EXPECT_NEAR(Page.width(), 2100, 2) << "A4 portrait";
    // The probes lie 3 to 4 pixels from the edges, so a shift of half a millimetre already fails.
    const auto Dark = [&](int X, int Y) { return qGray(Page.pixel(X, Y)) < 64; };
    // The rectangle spans 20 to 70 mm across and 30 to 70 mm down.
    EXPECT_TRUE(Dark(203, 303));
    EXPECT_TRUE(Dark(697, 697));
    EXPECT_TRUE(Dark(450, 500));
    EXPECT_FALSE(Dark(196, 500));
    EXPECT_FALSE(Dark(704, 500));
    EXPECT_FALSE(Dark(450, 296));
    EXPECT_FALSE(Dark(450, 704));
}

TEST(MyGraphics, PrinterWithoutDeviceRaisesAndMakesNoGraphics)
{
    // The enumerator reports one printer that does not exist, so selecting it works and only
    // opening its device fails.
    TPrinter Printer([] { return TSystemPrinters{{{QStringLiteral("Gibt es nicht 4711"), true}}, {}}; });
    Printer.SetPrinterIndex(0);
    // Caught by hand because the message text is checked as well as the type. The exception leaves
    // the constructor, so no graphics object comes into being.
    try {
        TMyGraphics G(&Printer, true);
        FAIL() << "no exception";
    } catch (const EPrinter& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Ausgewählter Drucker ist ungültig"));
    }
}

TEST(MyGraphics, PrinterGraphicsWithoutJobMeasuresAtThePrinterResolution)
{
    TPrinter Printer(TPrinterEnumerator{});
    TMyGraphics G(&Printer, false);
    EXPECT_GT(Printer.FLogPixelsX, 0);
    EXPECT_EQ(G.GetDpiX(), float(Printer.FLogPixelsX));
    // 254 tenths of a millimetre are one inch, so the bitmap is as wide as the printer's dots per
    // inch, with no BeginDoc needed.
    std::unique_ptr<TGPBitmap> B(G.CreateBitmap(254, 254));
    EXPECT_EQ(B->GetWidth(), uint32_t(Printer.FLogPixelsX));
}

// Pictures printed into a PDF file: a PNG keeps every pixel (a one-pixel checkerboard is what JPEG
// compression ruins first), a JPEG goes in as the file itself, on every label it is drawn on once; a JPEG
// whose pixels were changed is the changed picture.
TEST(MyGraphics, PrintedPicturesKeepTheirPixelsInThePdf)
{
    QTemporaryDir Dir;
    QImage Board(48, 32, QImage::Format_RGB32);
    for (int Y = 0; Y < Board.height(); ++Y)
        for (int X = 0; X < Board.width(); ++X)
            Board.setPixel(X, Y, (X + Y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QString Png = Dir.filePath(QStringLiteral("schach.png"));
    const QString Jpeg = Dir.filePath(QStringLiteral("foto.jpg"));
    ASSERT_TRUE(Board.save(Png));
    // A different size and lossy compression are fine here, since this file is compared by its
    // bytes and not by its pixels.
    ASSERT_TRUE(Board.scaled(96, 64).save(Jpeg, "JPEG", 80));
    const QString Pdf = Dir.filePath(QStringLiteral("bilder.pdf"));

    TPrinter Printer(TPrinterEnumerator{});
    Printer.SetCanvasScaling(cscMM10);
    Printer.SetFileName(Pdf);
    Printer.BeginDoc();
    {
        TMyGraphics G(&Printer, true);
        TGPBitmap FromPng(Png), FromJpeg(Jpeg), Changed(Jpeg);
        ASSERT_EQ(G.DrawImage(&FromPng, 100.f, 100.f, 480.f, 320.f), Ok);
        ASSERT_EQ(G.DrawImage(&FromJpeg, 100.f, 600.f, 480.f, 320.f), Ok);
        ASSERT_EQ(G.DrawImage(&FromJpeg, 700.f, 600.f, 480.f, 320.f), Ok);
        // After this change the file no longer matches the picture, so its bytes must not be
        // reused.
        ASSERT_EQ(Changed.SetPixel(0, 0, aclRed), Ok);
        ASSERT_EQ(G.DrawImage(&Changed, 100.f, 1000.f, 480.f, 320.f), Ok);
    }
    Printer.EndDoc();

    QFile JpegFile(Jpeg), PdfFile(Pdf);
    ASSERT_TRUE(JpegFile.open(QIODevice::ReadOnly) && PdfFile.open(QIODevice::ReadOnly));
    const QByteArray JpegBytes = JpegFile.readAll(), PdfBytes = PdfFile.readAll();
    // A PDF can hold a JPEG file unaltered as a stream, so a plain byte search finds it. One hit
    // for two drawings proves that they share it.
    EXPECT_EQ(PdfBytes.count(JpegBytes), 1) << "the JPEG file's own bytes, once for both places";
    EXPECT_EQ(PdfBytes.count("/DCTDecode"), 2) << "the changed picture is a JPEG of its own";

    // pdfimages lists the pictures in the order drawn with their encoding.
    const QStringList List = QString::fromUtf8(RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Pdf}))
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The list opens with two heading lines, so the first picture is at index 2 and the second at
    // index 3.
    ASSERT_GE(List.size(), 4) << qPrintable(List.join(QLatin1Char('\n')));
    EXPECT_TRUE(List[2].contains(QLatin1String(" image "))) << qPrintable(List[2]);
    EXPECT_TRUE(List[3].contains(QLatin1String(" jpeg "))) << qPrintable(List[3]);

    const QString Prefix = Dir.filePath(QStringLiteral("raus"));
    RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"), Pdf, Prefix});
    // Number 000 is the first picture drawn, the checkerboard. It is converted to the format of
    // Board because QImage equality compares formats too.
    const QImage Back = QImage(Prefix + QStringLiteral("-000.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Back.size(), Board.size());
    EXPECT_EQ(Back, Board) << "every pixel of the checkerboard as it was";
}

// Bars and modules reach a PDF as rectangles: touching modules of a row as one, every coordinate a
// whole dot of the 600-dpi page, and each where it was drawn.
TEST(MyGraphics, BarsReachThePdfAsShortRectangles)
{
    QTemporaryDir Dir;
    const QString Pdf = Dir.filePath(QStringLiteral("balken.pdf"));
    TPrinter Printer(TPrinterEnumerator{});
    Printer.SetCanvasScaling(cscMM10);
    Printer.SetFileName(Pdf);
    Printer.BeginDoc();
    {
        TMyGraphics G(&Printer, true);
        TGPSolidBrush Black(aclBlack);
        // Two modules of 0.33 mm side by side, then one on its own.
        const TGPRectF Modules[] = {{200.f, 300.f, 3.3f, 200.f}, {203.3f, 300.f, 3.3f, 200.f}, {213.f, 300.f, 3.3f, 200.f}};
        // The first module ends at 200 + 3.3 = 203.3, where the second begins, so three rectangles
        // must come out as two.
        ASSERT_EQ(G.FillRectangles(&Black, Modules, 3), Ok);
    }
    Printer.EndDoc();

    // The page streams are compressed, so they are unpacked before operators can be searched as
    // text.
    const QByteArray All = InflatedPdfStreams(Pdf);
    // What follows the black of the bars (the page was cleared to white before).
    const QByteArray Contents = All.mid(All.indexOf("0 0 0 scn"));
    EXPECT_EQ(Contents.count(" re\n"), 2) << All.constData();
    // Finds a digit, a point and a digit, so a coordinate of 472 passes and 472.4 fails.
    const QRegularExpression Long(QStringLiteral("\\d\\.\\d"));
    for (const QByteArray& Line : Contents.split('\n')) {
        if (Line.endsWith(" re")) {
            EXPECT_FALSE(Long.match(QString::fromLatin1(Line)).hasMatch()) << Line.constData();
        }
    }

    // At 600 dpi the modules cover 20.0 to 20.66 mm and 21.3 to 21.63 mm across.
    const QString Prefix = Dir.filePath(QStringLiteral("seite"));
    // With -gray the tool writes a .pgm file, which is the name read below.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
                                         QStringLiteral("-singlefile"), Pdf, Prefix});
    const QImage Page(Prefix + QStringLiteral(".pgm"));
    ASSERT_FALSE(Page.isNull());
    // Samples the row at 40 mm, halfway down bars that run from 30 to 50 mm. 20.1 lies in the
    // first module, 20.6 in the second, 20.9 in the gap and 21.45 in the third.
    const auto Dark = [&](double Mm) { return qGray(Page.pixel(int(Mm / 25.4 * 600), int(40 / 25.4 * 600))) < 64; };
    EXPECT_TRUE(Dark(20.1));
    EXPECT_TRUE(Dark(20.6));
    EXPECT_FALSE(Dark(20.9));
    EXPECT_TRUE(Dark(21.45));
    EXPECT_FALSE(Dark(21.8));
    EXPECT_FALSE(Dark(19.9));
}

#include "fields/graphic/FeldForm.h"

#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldSchatten.h"
#include "platform/printing/Printer.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The page's top left 60 x 60 mm at 254 dpi, so that one pixel is a tenth of a millimetre.
QImage Rendered(const QString& Pdf, const QString& Stem)
{
    QProcess Tool;
    Tool.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), QStringLiteral("-W"), QStringLiteral("600"), QStringLiteral("-H"),
                QStringLiteral("600"), Pdf, Stem});
    if (!Tool.waitForFinished() || Tool.exitCode() != 0)
        return {};
    return QImage(Stem + QStringLiteral(".png"));
}

} // namespace

// The soft shadow is blurred on a bitmap of its own; on a printer the bitmap must still hold the shadow
// at the field's size, whatever the printer's resolution.
TEST(FeldFormPrint, SoftAndHardShadowsPrintAsAGreyBandAtTheirOffset)
{
    for (bool Hart : {false, true}) {
        QTemporaryDir Dir;
        const QString Pdf = Dir.filePath(QStringLiteral("form.pdf"));
        {
            TFeldForm F(nullptr, nullptr, 0, 0);
            F.SetWidth(300);
            F.SetHeight(200);
            F.Schatten()->SetArt(saSchatten);
            F.Schatten()->SetHarterSchatten(Hart);
            ASSERT_FLOAT_EQ(F.Schatten()->Breite(), 20); // 2 mm right and below

            TPrinter Printer(TPrinterEnumerator{});
            Printer.SetFileName(Pdf);
            Printer.SetCanvasScaling(cscMM10);
            Printer.BeginDoc();
            {
                TMyGraphics G(&Printer, false);
                // The form covers 20..50 mm across and 20..40 mm down.
                G.TranslateTransform(200, 200);
                F.PaintForm(&G, {0, 0, 300, 200});
                F.PaintSchatten(&G);
            }
            Printer.EndDoc();
        }
        const QImage Page = Rendered(Pdf, Dir.filePath(QStringLiteral("seite")));
        ASSERT_FALSE(Page.isNull());

        // Probes in the middle of the 2 mm bands right of and below the form, clear of the blurred
        // edges, and beyond the shadow. The printer's origin may sit a pixel or two off the corner.
        struct Probe {
            int X, Y;
            bool Grey;
        };
        const Probe Probes[] = {
            {510, 320, true},  {508, 380, true},  {350, 410, true},  {450, 408, true}, {510, 410, true},
            {540, 320, false}, {350, 440, false}, {560, 440, false}, {190, 300, false}, {210, 190, false},
        };
        for (const Probe& P : Probes) {
            const int Grau = qGray(Page.pixel(P.X, P.Y));
            if (P.Grey) {
                // 0xCC808080 on white: about 153.
                EXPECT_GT(Grau, 110) << Hart << " at " << P.X << "," << P.Y;
                EXPECT_LT(Grau, 200) << Hart << " at " << P.X << "," << P.Y;
            } else {
                EXPECT_GT(Grau, 245) << Hart << " at " << P.X << "," << P.Y;
            }
        }
    }
}

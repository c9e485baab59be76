#include "fields/text/TextLayer.h"

#include "common/ToolOutput.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/styles/FontInfo.h"
#include "platform/printing/Printer.h"
#include "text/effects/TextInfo.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The layer puts words into the PDF file and no ink on the page. (A turned line comes out whole in the
// raw reading order; the layout order splits lines that are not upright.)
TEST(TextLayer, SearchableButInvisibleOnPaper)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("schicht.pdf");
    TPrinter printer(TPrinterEnumerator{});
    printer.SetFileName(file);
    printer.SetCanvasScaling(cscMM10);
    printer.BeginDoc();
    {
        TMyGraphics g(&printer, false);
        const TFontInfo font(QStringLiteral("Liberation Sans"), 48, 0xFF000000);
        const TTextInfo info;
        g.TranslateTransform(1000, 1400); // the field's centre, as fields paint
        PaintTextLayer(&g, QStringLiteral("Unsichtbar"), TGPRectF{-750, -200, 1500, 400}, &font, &info, 30);
    }
    printer.EndDoc();

    EXPECT_TRUE(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), file, QStringLiteral("-")})
                    .contains("Unsichtbar"));
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), QStringLiteral("-singlefile"), file,
             dir.filePath("seite")});
    QImage page(dir.filePath("seite.png"));
    ASSERT_FALSE(page.isNull());
    page = page.convertToFormat(QImage::Format_Grayscale8);
    int dunkel = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dunkel += qGray(page.pixel(x, y)) < 250;
    EXPECT_EQ(dunkel, 0);
}

} // namespace

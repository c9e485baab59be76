// A picture font of 90 characters of 2,000 x 2,000 pixels (1.5 GB and seconds when every picture was decoded to
// learn its size), read as the program reads its fonts, and a graphic-text field of all 90 characters set in it,
// opened and painted at screen and printer resolution; the same for a font of 4,000-pixel characters written with
// the program's own writer.
#include "common/Fixtures.h"
#include "common/GzipFixture.h"
#include "common/OpenDocument.h"
#include "common/PaintedLabel.h"
#include "document/fields/FeldBasis.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "text/graphicfonts/GraphicFonts.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

class HostilePictureFontTest : public OpenDocumentTest {
protected:
    void SetUp() override
    {
        OpenDocumentTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Fonts()));
        FormerFolder = GraphicFontFolder();
        SetGraphicFontFolder(Fonts());
        GFCharPool().Clear();
    }
    void TearDown() override
    {
        GraphicFontsPool().FreeFonts();
        GFCharPool().Clear();
        SetGraphicFontFolder(FormerFolder);
        OpenDocumentTest::TearDown();
    }
    QString FormerFolder;
    QString Fonts() const { return Dir.filePath(QStringLiteral("fonts")); }

    // The font "bomb" as the program reads its fonts: every character there, none drawable, none decoded.
    void ExpectFontReadWithoutDecoding(const QString& Size)
    {
        TGraphicsFontsPool pool;
        pool.ScanFolder(GraphicFontFolder());
        EXPECT_TRUE(pool.Problems().isEmpty()) << pool.Problems().join(u'\n').toStdString();
        TGraphicFont* font = pool.FindFont(QStringLiteral("bomb"));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->FilledCount(), GFSlotCount);
        font->CalcFontMetrics();
        for (int32_t slot = 0; slot < GFSlotCount; ++slot)
            EXPECT_TRUE(font->CharInfo(slot)->Problem().contains(Size)) << slot;
        TGPBitmap preview(400, 400, PixelFormat32bppARGB);
        TGPGraphics g(&preview);
        font->DrawChars(&g, TGPRectF{0, 0, 400, 400});
        EXPECT_EQ(GFCharPool().Count(), 0);
    }

    // The layout of a graphic-text field in "bomb" opened and its label painted, no picture decoded.
    void ExpectFieldOpensAndPaints()
    {
        GraphicFontsPool().ScanFolder(GraphicFontFolder());
        ASSERT_TRUE(Datei->LoadLayout(FixturePath(QStringLiteral("hostile/mem-slow-graphictext-field-font-bomb.tgl"))))
            << Meldungen.join(u'\n').toStdString();
        EXPECT_GT(Felder.Count(), 0);
        for (double dpi : {96.0, 300.0})
            EXPECT_NO_THROW(PaintedLabel(Layout.get(), dpi)) << dpi << " dpi";
        EXPECT_EQ(GFCharPool().Count(), 0);
    }
};

} // namespace

TEST_F(HostilePictureFontTest, AFontOf2000PixelCharactersIsReadAndItsFieldPaintedWithoutDecodingThem)
{
    ASSERT_FALSE(GunzipInto(FixturePath(QStringLiteral("hostile/mem-slow-picture-font-90-glyphs-2000px.tgr.gz")),
                            Fonts(), QStringLiteral("bomb.tgr"))
                     .isEmpty());
    ExpectFontReadWithoutDecoding(QStringLiteral("2000 × 2000"));
    ExpectFieldOpensAndPaints();
}

TEST_F(HostilePictureFontTest, AFontOf4000PixelCharactersWrittenByTheProgramIsReadAndPaintedAlike)
{
    QImage image(4000, 4000, QImage::Format_ARGB32);
    image.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    image = QImage();
    TGraphicFont font;
    font.SetFilename(QStringLiteral("bomb"));
    for (int32_t slot = 0; slot < GFSlotCount; ++slot)
        font.SetCharInfo(slot, std::make_unique<TGFCharInfo>(png));
    font.SaveToFile();
    EXPECT_EQ(GFCharPool().Count(), 0);
    ExpectFontReadWithoutDecoding(QStringLiteral("4000 × 4000"));
    ExpectFieldOpensAndPaints();
}

// Pictures from strangers that claim far more than they hold: a metafile of a few bytes declaring a frame
// of 20,000 pixels (alone and in a layout's picture field) and a GIF of a few bytes declaring a canvas of
// 8,192 x 8,192. Each is opened through every loader and one label is painted with it at screen and at
// printer resolution; what is kept stays within what a picture may take, or the picture is refused.
#include "app/layoutfile/LayoutDatei.h"

#include "app/ProgramParts.h"
#include "common/Fixtures.h"
#include "common/OpenDocument.h"
#include "common/PaintedLabel.h"
#include "document/fields/FeldBasis.h"
#include "document/fields/Felder.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/gdiplus/MyPicture.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/graphics/TiffImage.h"
#include "fields/graphic/BilderInfos.h"
#include "fields/graphic/FeldBild.h"
#include "fills/FillBasic.h"
#include "fills/patterns/PatternTexture.h"
#include "foundation/styles/Strukturen.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Image.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using GdipCodecs::MetafileMaxPixels;

namespace {

QString Hostile(const char* Name) { return FixturePath(QStringLiteral("hostile/") + QLatin1String(Name)); }

int64_t Pixels(const TGPImage* Image)
{
    return Image && Image->IsValid() ? int64_t(Image->GetWidth()) * Image->GetHeight() : 0;
}

class HostileMediaTest : public OpenDocumentTest {
protected:
    // Label 1 at screen and at printer resolution: the label's picture whole, nothing thrown.
    void ExpectLabelPaints()
    {
        for (double dpi : {96.0, 300.0}) {
            QImage label;
            EXPECT_NO_THROW(label = PaintedLabel(Layout.get(), dpi)) << dpi << " dpi";
            EXPECT_EQ(label.width(), int(std::ceil(700 / 254.0 * dpi))) << dpi << " dpi";
        }
    }

};

} // namespace

// The layout's picture field holds the 132-byte metafile: the field's picture is the frame drawn into
// bounded pixels, and the label paints.
TEST_F(HostileMediaTest, ALayoutWithAMetafileOfAHugeFrameOpensAndPaints)
{
    ASSERT_TRUE(Datei->LoadLayout(Hostile("openlayout-oom-picture-field-emf-20000px.tgl")))
        << Meldungen.join(u'\n').toStdString();
    int bilder = 0;
    for (int32_t i = 0; i < Felder.Count(); ++i) {
        auto* bild = dynamic_cast<TFeldBild*>(Felder.GetItems(i));
        if (!bild)
            continue;
        ++bilder;
        const TGPBitmap* out = bild->BildInfos()->GetOutBitmap();
        ASSERT_NE(out, nullptr);
        EXPECT_GT(Pixels(out), 0);
        EXPECT_LE(Pixels(out), MetafileMaxPixels);
    }
    EXPECT_EQ(bilder, 1);
    ExpectLabelPaints();
}

// Every way a picture file comes in: a picture field and a fill picture (the picture model), the dialogs'
// picture class, a bitmap pattern with its caches, a structure's brush, the TIFF picture class,
// BitmapFromFile and the picture itself made into pixels. The metafile is drawn into bounded pixels at its
// frame's proportions; the GIF, whose canvas with its copies would take more than a picture may, is
// refused as too large.
TEST_F(HostileMediaTest, EveryLoaderKeepsHugeDeclaredPicturesWithinTheLimits)
{
    struct TCase {
        const char* Name;
        bool Refused;
    };
    const TCase cases[] = {{"emf-frame-20000px.emf", false}, {"gif-canvas-8192x8192.gif", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = Hostile(c.Name);
        const QByteArray bytes = FileBytes(file);
        ASSERT_FALSE(bytes.isEmpty());

        const TGPImage image(bytes);
        EXPECT_EQ(image.IsValid(), !c.Refused);
        EXPECT_EQ(image.TooLarge(), c.Refused);
        const QImage pixels = image.ToQImage();
        EXPECT_LE(int64_t(pixels.width()) * pixels.height(), MetafileMaxPixels);

        const std::unique_ptr<TGPBitmap> fromFile(BitmapFromFile(file));
        EXPECT_EQ(fromFile->IsValid(), !c.Refused);
        EXPECT_LE(Pixels(fromFile.get()), MetafileMaxPixels);
        if (!c.Refused) {
            // The frame's proportions and its size on the label stay.
            EXPECT_NEAR(double(fromFile->GetWidth()) / fromFile->GetHeight(),
                        double(image.GetWidth()) / image.GetHeight(), 0.01);
            EXPECT_NEAR(fromFile->GetWidth() / fromFile->GetHorizontalResolution(),
                        image.GetWidth() / image.GetHorizontalResolution(), 0.01);
        }

        // The picture class of the dialogs names the limit in its message.
        TMyPicture picture;
        TBytesStream stream(bytes);
        if (c.Refused) {
            try {
                picture.ReadData(&stream);
                ADD_FAILURE() << "read";
            } catch (const EReadError& e) {
                EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Das Bild ist zu groß"))) << e.what();
            }
        } else {
            EXPECT_NO_THROW(picture.ReadData(&stream));
            EXPECT_LE(int64_t(picture.Width()) * picture.Height(), MetafileMaxPixels);
        }

        TTiffImage tiff;
        if (c.Refused)
            EXPECT_THROW(tiff.LoadFromFile(file), EReadError);
        else
            EXPECT_NO_THROW(tiff.LoadFromFile(file));
        EXPECT_LE(int64_t(tiff.Width()) * tiff.Height(), MetafileMaxPixels);

        TPatternTexture texture;
        texture.Load(file);
        {
            TGPBitmap target(200, 200, PixelFormat32bppARGB);
            TMyGraphics g(&target);
            texture.Draw(&g, TGPRectF{0, 0, 200, 200});
        }
        EXPECT_EQ(texture.BmpTextureOrg() != nullptr, !c.Refused);
        EXPECT_LE(Pixels(texture.BmpTextureOrg()), MetafileMaxPixels);
        EXPECT_LE(Pixels(texture.BmpTextureOut()), MaxTextureOutPixels);

        TStruktur structure(file);
        if (const auto* brush = dynamic_cast<const TGPTextureBrush*>(structure.Brush())) {
            const std::unique_ptr<TGPImage> tile(brush->GetImage());
            EXPECT_LE(Pixels(tile.get()), c.Refused ? 0 : MetafileMaxPixels);
        }

        TFillImage fill(file);
        const TGPBitmap* filled = fill.Bild()->GetOutBitmap();
        EXPECT_EQ(filled != nullptr, !c.Refused);
        EXPECT_LE(Pixels(filled), MetafileMaxPixels);

        // In a picture field on the label, painted at screen and printer resolution.
        auto* seite = static_cast<TLayoutSeite*>(Layout->Etikett1());
        auto* feld = new TFeldBild(file, Layout->LayoutEtikett1(), nullptr, 50, 50);
        feld->SetWidth(400);
        feld->SetHeight(250);
        seite->Layers()->AktLayer()->AddFeld(feld);
        EXPECT_LE(Pixels(feld->BildInfos()->GetOutBitmap()), MetafileMaxPixels);
        ExpectLabelPaints();
    }
}

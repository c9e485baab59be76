// Pictures from strangers that claim far more than they hold: a metafile of a few bytes declaring a frame
// of 20,000 pixels (alone and in a layout's picture field) and a GIF of a few bytes declaring a canvas of
// 8,192 x 8,192. Each is opened through every loader and one label is painted with it at screen and at
// printer resolution; what is kept stays within what a picture may take, or the picture is refused.
#include "app/layoutfile/LayoutDatei.h"

#include "app/ProgramParts.h"
#include "app/opendialog/OpenFileLists.h"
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
#include "foundation/settings/ProgOptionen.h"
#include "foundation/styles/Strukturen.h"
#include "pictures/ImageCache.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Image.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/gdiplus/ImageTestUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using GdipCodecs::MetafileMaxPixels;
using GdipCodecs::MetafileMaxSide;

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

// Fuzz inputs of 103 bytes (the first byte picks the extension ".wmf"): a placeable WMF whose frame
// corners come in reverse order, (0, 8192) to (356, 100) at 100 units an inch, a red rectangle in a
// window of 100 x 100. The corners span the same frame as in order, 356 x 8,092 units, within what a
// metafile may be drawn at. Every loader opens it; the frame is drawn into pixels once and each keeps
// those pixels, where each drew and held its own before.
TEST_F(HostileMediaTest, EveryLoaderOfOneMetafileKeepsTheOnePictureItsFrameIsDrawnInto)
{
    for (const char* name : {"30992fac", "d73c293d"}) {
        SCOPED_TRACE(name);
        QFile fixture(
            FixturePath(QStringLiteral("fuzz/picturepaths-slow-wmf-reversed-frame-%1.bin").arg(QLatin1String(name))));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        const QByteArray bytes = fixture.readAll().mid(1);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bild.wmf"));
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_EQ(out.write(bytes), bytes.size());
        }

        const TGPImage image(bytes);
        ASSERT_TRUE(image.IsMetafile());
        EXPECT_EQ(image.GetWidth(), 356u);
        EXPECT_EQ(image.GetHeight(), 8092u);
        EXPECT_FLOAT_EQ(image.GetHorizontalResolution(), 100);
        // The same frame with its corners in order is the same picture.
        QByteArray inOrder = bytes;
        inOrder.replace(6, 8, QByteArray("\x00\x00\x64\x00\x64\x01\x00\x20", 8));
        const QImage drawn = image.ToQImage();
        EXPECT_EQ(drawn.size(), QSize(356, 8092));
        EXPECT_EQ(TGPImage(inOrder).ToQImage(), drawn);
        EXPECT_EQ(drawn.pixel(178, 4046), qRgb(255, 0, 0));
        EXPECT_EQ(qAlpha(drawn.pixel(178, 10)), 0);

        std::vector<std::pair<const char*, QImage>> kept;
        const std::unique_ptr<TGPBitmap> fromFile(BitmapFromFile(file));
        kept.emplace_back("BitmapFromFile", fromFile->QtImage());
        const std::unique_ptr<TGPBitmap> bitmap(TGPBitmap::FromFile(file));
        kept.emplace_back("bitmap", bitmap->QtImage());
        TTiffImage tiff;
        tiff.LoadFromFile(file);
        kept.emplace_back("TIFF", tiff.Bitmap());
        TPatternTexture texture;
        texture.Load(file);
        texture.MakeCaches();
        ASSERT_NE(texture.BmpTextureOut(), nullptr);
        kept.emplace_back("pattern", texture.BmpTextureOrg()->QtImage());
        kept.emplace_back("pattern output", texture.BmpTextureOut()->QtImage());
        TStruktur structure(file);
        const auto* brush = dynamic_cast<const TGPTextureBrush*>(structure.Brush());
        ASSERT_NE(brush, nullptr);
        const std::unique_ptr<TGPImage> tile(brush->GetImage());
        kept.emplace_back("structure", static_cast<const TGPBitmap*>(tile.get())->QtImage());
        TFillImage fill(file);
        ASSERT_NE(fill.Bild()->GetOutBitmap(), nullptr);
        kept.emplace_back("fill picture", fill.Bild()->GetOutBitmap()->QtImage());
        for (const auto& [way, pixels] : kept) {
            EXPECT_EQ(pixels.size(), drawn.size()) << way;
            EXPECT_EQ(pixels.constBits(), drawn.constBits()) << way;
        }
    }
}

// A fuzz input of 437 bytes (the first byte picks the extension ".jpg"): a JPEG declaring 2,567 x 64,772
// pixels, decoded at 3/8 to 963 x 24,290, as a camera photo of 24 million pixels is. Its size is read
// from its header, a structure's brush tiles its pixels as decoded, and the TIFF picture class makes them
// 32-bit ARGB in their own memory: each of these once took a decoding or a copy of 93 MB more.
TEST_F(HostileMediaTest, ALargePhotoIsMeasuredTiledAndTakenWithoutCopiesOfItsPixels)
{
    QFile fixture(FixturePath(QStringLiteral("fuzz/picturepaths-slow-jpeg-2567x64772-aca2568b.bin")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray bytes = fixture.readAll().mid(1);
    TGPBitmap photo(bytes);
    ASSERT_TRUE(photo.IsValid());
    ASSERT_EQ(photo.RasterSize(), QSize(963, 24290));
    const uchar* decoded = nullptr;
    {
        const QImage pixels = photo.DrawablePixels(false);
        ASSERT_EQ(pixels.format(), QImage::Format_RGB32);
        decoded = pixels.constBits();
    }

    // The header tells the decoded size; a picture refused there, or no picture, has none.
    int32_t width = 0, height = 0;
    PictureDataSize(bytes, width, height);
    EXPECT_EQ(QSize(width, height), photo.RasterSize());
    PictureDataSize(bytes.left(20), width, height);
    EXPECT_EQ(QSize(width, height), QSize(0, 0));
    QByteArray tooLarge = bytes;
    const qsizetype frame = tooLarge.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    tooLarge[frame + 5] = tooLarge[frame + 7] = char(0xFF);
    tooLarge[frame + 6] = tooLarge[frame + 8] = char(0xFF);
    PictureDataSize(tooLarge, width, height);
    EXPECT_EQ(QSize(width, height), QSize(0, 0));

    {
        const TGPTextureBrush brush(&photo, WrapModeTile);
        EXPECT_EQ(brush.Texture().constBits(), decoded);
    }

    const QImage argb = photo.ToQImage();
    const QImage taken = photo.TakeQImage();
    EXPECT_EQ(taken.constBits(), decoded);
    EXPECT_EQ(taken.format(), QImage::Format_ARGB32);
    EXPECT_EQ(taken, argb);
    EXPECT_FALSE(photo.IsValid());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bild.jpg"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    TTiffImage tiff;
    tiff.LoadFromFile(file);
    EXPECT_EQ(tiff.Bitmap(), argb);
}
// A fuzzer's EMF of 179 bytes whose frame is 25.4 mm wide and 1,552 km tall, as the open dialog's tile
// and the picture loaders meet it. Drawn into MetafileMaxPixels with its proportions it was 12 by 741,698
// pixels, and the drawing costs by the row as well as by the pixel: a second for it, three for a frame ten
// times thinner. Its pixels, those of a frame ten times thinner, of one lying on its side and of a
// placeable WMF of such a strip keep every side bounded, and each keeps its size on the label through its
// resolution.
TEST_F(HostileMediaTest, AMetafileFrameOfAFewPixelsByMillionsIsDrawnIntoBoundedSides)
{
    const QString file = Hostile("thumbnails-slow-emf-frame-25mm-by-1552km.emf");
    const QByteArray found = FileBytes(file);
    ASSERT_FALSE(found.isEmpty());
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"as found", found},
        {"ten times thinner", ImageTestUtil::MakeEmf(nullptr, 254, 155255020)},
        {"on its side", ImageTestUtil::MakeEmf(nullptr, 155255020, 2540)},
        {"WMF of 1 x 32,767 inches", ImageTestUtil::MakePlaceableWmf({0, 0, 1, 32767}, 1, nullptr, {0, 0, 1, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TGPImage metafile(c.Bytes);
        ASSERT_TRUE(metafile.IsMetafile());
        const TGPBitmap bitmap(c.Bytes);
        ASSERT_TRUE(bitmap.IsValid());
        EXPECT_LE(std::max(bitmap.GetWidth(), bitmap.GetHeight()), uint32_t(MetafileMaxSide));
        EXPECT_LE(Pixels(&bitmap), MetafileMaxPixels);
        EXPECT_NEAR(bitmap.GetWidth() / bitmap.GetHorizontalResolution(),
                    metafile.GetWidth() / metafile.GetHorizontalResolution(),
                    metafile.GetWidth() / metafile.GetHorizontalResolution() * 0.01);
        EXPECT_NEAR(bitmap.GetHeight() / bitmap.GetVerticalResolution(),
                    metafile.GetHeight() / metafile.GetVerticalResolution(),
                    metafile.GetHeight() / metafile.GetVerticalResolution() * 0.01);
    }

    // The open dialog's tile of the file, as the dialog's worker makes it.
    TLoadedFiles files;
    TImageFileInfo* info = files.LoadFile(QFileInfo(file).absolutePath() + u'/', QFileInfo(file));
    ASSERT_NE(info, nullptr);
    info->CreateImage();
    EXPECT_EQ(info->ImageState(), bfisCreated);
    ASSERT_NE(info->Image(), nullptr);
    EXPECT_LE(std::max(info->Image()->GetWidth(), info->Image()->GetHeight()), 150u);
}

/*
 * Tests the fills that show a picture or a texture: how a stored code picks the kind, and whether
 * a fill still finds its picture after the way through a stream. Each test builds bytes with
 * WrittenBytes and loads them through TBytesReader. The image cache and the texture library are
 * global state; their record stands in front of the fill's and is read first.
 */
#include "fills/FillBasic.h"

#include "../common/StreamBytes.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/styles/GPTextures.h"
#include "pictures/ImageCache.h"
#include "pictures/ImageInfos.h"
#include "pictures/effects/BildEffekte.h"
#include "platform/gdiplus/Image.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fillimagetest {

QByteArray RedPng(int W, int H)
{
    TGPBitmap b(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            b.SetPixel(x, y, 0xFFFF0000);
    return PngBytes(&b);
}

} // namespace fillimagetest

using fillimagetest::RedPng;

TEST(FillImage, StoredCodesPickTheKindByTheirLowByte)
{
    TImageInfos empty;
    const QByteArray picture = WrittenBytes([&](TWriter* w) { empty.Write(w); });
    for (int32_t code : {0, 5, 255}) {
        TBytesReader r(WrittenBytes([&](TWriter* w) { w->WriteInteger(code); }));
        EXPECT_EQ(TFillBasic::Load(r.get()), TFillBasic::NoFill) << code;
    }
    // 257 is 0x101: its low byte 1 picks the picture kind, and the empty picture record behind it
    // is read to its end.
    TBytesReader r(WrittenBytes([&](TWriter* w) { w->WriteInteger(257); }) + picture);
    std::unique_ptr<TFillBasic> fill(TFillBasic::Load(r.get()));
    ASSERT_EQ(fill->FillType(), ftImage);
    EXPECT_EQ(r->BytesLeft(), 0);
}

TEST(FillImage, PictureFillRoundTripsAndCopiesAreIndependent)
{
    // The cache is global; pictures left in it by another test would get into the record compared
    // below.
    ImageCache().Clear();
    QTemporaryDir dir;
    const QString file = dir.filePath("rot.png");
    {
        // The block closes the file, which puts its buffered bytes on disk before the fill takes
        // it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(RedPng(4, 2));
    }
    TFillImage fill(file);
    fill.Bild()->AddHelligkeit()->SetHelligkeit(10);
    const QByteArray record = WrittenBytes([&](TWriter* w) {
        ImageCache().Write(w);
        fill.Write(w);
    });
    TBytesReader r(record);
    ImageCache().Read(r.get(), CurrentSubVersion);
    std::unique_ptr<TFillBasic> back(TFillBasic::Load(r.get()));
    ASSERT_EQ(back->FillType(), ftImage);
    auto* image = static_cast<TFillImage*>(back.get());
    EXPECT_EQ(image->Bild()->Count(), 1);
    EXPECT_EQ(WrittenBytes([&](TWriter* w) {
                  ImageCache().Write(w);
                  back->Write(w);
              }),
              record);

    // The copy loses its only effect, while the source must keep its count of 1.
    std::unique_ptr<TFillBasic> copy(back->Clone());
    static_cast<TFillImage*>(copy.get())->Bild()->DeleteEffekt(static_cast<TFillImage*>(copy.get())->Bild()->GetEffekt(0));
    EXPECT_EQ(image->Bild()->Count(), 1) << "the copy has a chain of its own";
    copy->RemoveImagePathInfos();
    EXPECT_EQ(static_cast<TFillImage*>(copy.get())->Bild()->FullName(), QStringLiteral("rot.png"));
    EXPECT_FALSE(back->SolidFill());

    // The fill paints its picture into the rectangle.
    QImage canvas(40, 20, QImage::Format_ARGB32);
    // White has a green of 255, so a low green shows the red picture. The bound is 60 rather than
    // 0 because the picture carries the effect set to 10 above.
    canvas.fill(Qt::white);
    {
        TMyGraphics g(&canvas, false, true);
        back->Fill(&g, TGPRectF{0, 0, 40, 20}, false);
    }
    EXPECT_EQ(QColor(canvas.pixel(20, 10)).red(), 255);
    EXPECT_LT(QColor(canvas.pixel(20, 10)).green(), 60);
    ImageCache().Clear();
}

TEST(FillImage, OldPictureRecordWithoutPictureIsNoFill)
{
    // Three Integers, the folder and file strings of sub-version 2, the output settings, part B and the
    // dropped transparency pair.
    const QByteArray record = WrittenBytes([](TWriter* w) {
        for (int i = 0; i < 3; ++i)
            w->WriteInteger(0);
        w->WriteString(QString());
        w->WriteString(QString());
        w->WriteInteger(3);
        w->WriteBoolean(false);
        w->WriteInteger(0);
        w->WriteBoolean(false);
        w->WriteInteger(10);
        w->WriteInteger(0);
        w->WriteBoolean(false);
        w->WriteInteger(0);
        w->WriteBoolean(false);
        w->WriteInteger(0);
    });
    // The record gives no fill but must still be read to its end, where the next value of a layout
    // would begin.
    TBytesReader r(record, 2);
    EXPECT_EQ(ReadOldPictureFill(r.get()), TFillBasic::NoFill);
    EXPECT_EQ(r->BytesLeft(), 0);
}

TEST(FillTexture, LayoutTextureTravelsWithTheFileToAnEmptyLibrary)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Ziegel.png");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(RedPng(8, 8));
    }
    TGPTextures* saved = GlobalTextures;
    TGPTextures own;
    GlobalTextures = &own;
    QByteArray layout;
    {
        TGPTexture* texture = own.AddItem(file);
        // The fill finds the texture by its name, which is that of the file without the ending.
        TFillTexture fill(QStringLiteral("Ziegel"));
        ASSERT_EQ(fill.Texture(), texture);
        EXPECT_TRUE(texture->Used()) << "a texture a fill takes is written with the layout";
        layout = WrittenBytes([&](TWriter* w) {
            own.Write(w);
            fill.Write(w);
        });
    }
    // The second library starts empty, so the fill can find its texture only after the library's
    // record has been read.
    TGPTextures empty;
    GlobalTextures = &empty;
    TBytesReader r(layout);
    empty.Read(r.get());
    std::unique_ptr<TFillBasic> back(TFillBasic::Load(r.get()));
    // Put back ahead of the assertions below, since a failing ASSERT leaves the test and the
    // global would still point to a local library.
    GlobalTextures = saved;
    ASSERT_EQ(back->FillType(), ftTexture);
    TGPTexture* texture = static_cast<TFillTexture*>(back.get())->Texture();
    ASSERT_NE(texture, NoTexture);
    std::unique_ptr<TGPImage> image(texture->Image());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 8u);
}

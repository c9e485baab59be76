#include "pictures/ImageInfos.h"

#include "../common/StreamBytes.h"
#include "CacheReset.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "pictures/ImageCache.h"
#include "pictures/effects/BildEffekte.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "variables/Seriendruck.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace infostest {

std::unique_ptr<TGPBitmap> Filled(int W, int H, ARGB Color)
{
    auto b = std::make_unique<TGPBitmap>(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            b->SetPixel(x, y, Color);
    return b;
}

QByteArray PngOf(int W, int H, ARGB Color = 0xFF336699) { return PngBytes(Filled(W, H, Color).get()); }

QByteArray Encoded(Status (*Save)(TGPBitmap*, TStream*))
{
    auto b = Filled(6, 4, 0xFF224466);
    TMemoryStream s;
    EXPECT_EQ(Save(b.get(), &s), Ok);
    return s.ToBytes();
}

Status SaveJpeg(TGPBitmap* B, TStream* S) { return SaveBitmapAsJpeg(B, S, 90); }

QString WriteFile(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes)
{
    const QString path = Dir.filePath(Name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    return path;
}

void ExpectRect(const TGPRectF& R, float X, float Y, float W, float H, const char* What)
{
    EXPECT_NEAR(R.X, X, 1e-3) << What;
    EXPECT_NEAR(R.Y, Y, 1e-3) << What;
    EXPECT_NEAR(R.Width, W, 1e-3) << What;
    EXPECT_NEAR(R.Height, H, 1e-3) << What;
}

class ImageInfosTest : public ::testing::Test {
protected:
    void SetUp() override { ResetImageCache(); }
    void TearDown() override
    {
        MergePictureHook = nullptr;
        SerDruckImages().Clear();
        ResetImageCache();
    }
};

} // namespace infostest

using namespace infostest;

// ---------------------------------------------------------------- layout

TEST_F(ImageInfosTest, LaysThePictureOutBySizeModeAndAlignment)
{
    struct TCase {
        const char* Name;
        int W, H;
        TImgOutSize Mode;
        TGPRectF Out;
        TRectAlign HAlign, VAlign;
        TGPRectF Frame, Src;
        bool Landscape;
    };
    const TCase cases[] = {
        {"own size fits, centred", 100, 50, iosOrgSize, {0, 0, 1000, 1000}, raCenter, raCenter,
         {250, 375, 500, 250}, {0, 0, 100, 50}, false},
        {"own size overflows both axes", 100, 50, iosOrgSize, {0, 0, 200, 200}, raCenter, raCenter,
         {0, 0, 200, 200}, {30, 5, 40, 40}, false},
        {"own size overflows one axis", 100, 20, iosOrgSize, {0, 0, 200, 200}, raCenter, raCenter,
         {0, 50, 200, 100}, {30, 0, 40, 20}, false},
        {"own size, near", 100, 20, iosOrgSize, {0, 0, 200, 200}, raCenter, raNear, {0, 0, 200, 100},
         {30, 0, 40, 20}, false},
        {"own size, far", 100, 20, iosOrgSize, {0, 0, 200, 200}, raCenter, raFar, {0, 100, 200, 100},
         {30, 0, 40, 20}, false},
        {"full height crops the sides", 400, 100, iosFullHeight, {0, 0, 200, 100}, raCenter, raCenter,
         {0, 0, 200, 100}, {100, 0, 200, 100}, true},
        {"full size crops the sides", 400, 100, iosFullSize, {0, 0, 200, 100}, raCenter, raCenter,
         {0, 0, 200, 100}, {100, 0, 200, 100}, true},
        {"full width fits a wide picture", 400, 100, iosFullWidth, {0, 0, 200, 100}, raCenter, raCenter,
         {0, 25, 200, 50}, {0, 0, 400, 100}, true},
        {"largest size", 400, 100, iosMaxSize, {0, 0, 200, 100}, raCenter, raCenter, {0, 25, 200, 50},
         {0, 0, 400, 100}, true},
        {"full size crops top and bottom", 100, 400, iosFullSize, {0, 0, 200, 100}, raCenter, raCenter,
         {0, 0, 200, 100}, {0, 175, 100, 50}, false},
        {"full height fits a portrait", 100, 400, iosFullHeight, {0, 0, 200, 100}, raCenter, raCenter,
         {87.5f, 0, 25, 100}, {0, 0, 100, 400}, false},
    };
    for (const TCase& c : cases) {
        TImageInfos picture;
        picture.SetMemImage(PngOf(c.W, c.H));
        picture.SetImgOutSize(c.Mode);
        TGPBitmap* out = picture.GetOutBitmap();
        ASSERT_NE(out, nullptr) << c.Name;
        picture.UpdatePicFrame(nullptr, out, c.Out, c.HAlign, c.VAlign, false, false);
        ExpectRect(picture.PicFrame(), c.Frame.X, c.Frame.Y, c.Frame.Width, c.Frame.Height, c.Name);
        ExpectRect(picture.PicRect(), c.Src.X, c.Src.Y, c.Src.Width, c.Src.Height, c.Name);
        if (c.Mode != iosOrgSize) {
            EXPECT_EQ(picture.PicLandscape(), c.Landscape) << c.Name;
        }
    }
}

TEST_F(ImageInfosTest, CalcAndAlignShrinkTheRectangleToThePicture)
{
    TImageInfos picture;
    picture.SetMemImage(PngOf(100, 50));
    picture.SetImgOutSize(iosOrgSize);
    ExpectRect(picture.CalcPicRect({0, 0, 1000, 1000}), 250, 375, 500, 250, "own size");
    ExpectRect(picture.CalcPicRect({0, 0, 200, 1000}), 0, 375, 200, 250, "wider than the output");
    picture.SetImgOutSize(iosMaxSize);
    ExpectRect(picture.AlignOutRect({0, 0, 100, 100}, halLeft, valBottom), 0, 50, 100, 50, "bottom");
    // With a border: the right edge stays where it was.
    const TGPRectF r = picture.AlignOutRect({0, 0, 120, 120}, 10.0f, halRight, valTop);
    EXPECT_NEAR(r.X + r.Width, 120, 1e-3);
    ExpectRect(r, 0, 0, 120, 70, "border, top");

    TImageInfos empty;
    ExpectRect(empty.CalcPicRect({0, 0, 10, 10}), 0, 0, 0, 0, "no picture");
    ExpectRect(empty.AlignOutRect({1, 2, 10, 10}, halLeft, valTop), 1, 2, 10, 10, "no picture keeps the rectangle");
}

TEST_F(ImageInfosTest, MissingPictureDrawsThePlaceholder)
{
    EXPECT_EQ(MissingPictureFontSize(400, 300, true), 30);
    EXPECT_EQ(MissingPictureFontSize(100, 60, true), 10);
    EXPECT_EQ(MissingPictureFontSize(400, 300, false), 12);

    TImageInfos picture;
    TGPBitmap target(400, 300);
    TGPGraphics graphics(&target);
    graphics.SetPageUnit(UnitPixel);
    TGPBitmap* shown = picture.GetOutBitmap(&graphics, {0, 0, 400, 300}, false, false);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetWidth(), 400u);
    EXPECT_EQ(shown->GetHeight(), 300u);
    ARGB corner = 0, diagonal = 0, middle = 0;
    ASSERT_EQ(shown->GetPixel(1, 1, corner), Ok);
    ASSERT_EQ(shown->GetPixel(100, 75, diagonal), Ok);
    EXPECT_EQ(corner >> 24, 0u) << "outside the frame stays transparent";
    EXPECT_EQ(diagonal, 0xFF808080u);
    ASSERT_EQ(shown->GetPixel(200, 150, middle), Ok);
    EXPECT_NE(middle, 0u) << "the text box covers the middle";

    // A 0 x 0 picture draws the placeholder too; a mail-merge picture without data draws nothing.
    picture.SetMemImage(QByteArray("\x89PNG\r\n\x1a\n garbage", 17));
    EXPECT_NE(picture.GetOutBitmap(&graphics, {0, 0, 40, 30}, false, true), nullptr);
    picture.OriginalBild()->SetBildQuelle(bqSerDru);
    picture.Invalidate();
    EXPECT_EQ(picture.GetOutBitmap(&graphics, {0, 0, 40, 30}, false, false), nullptr);
}

// ---------------------------------------------------------------- source and cache

TEST_F(ImageInfosTest, PictureFilesAreStoredByteForByteAndBmpAsPng)
{
    QTemporaryDir dir;
    struct TCase {
        const char* Name;
        QString File;
        QByteArray Bytes;
    };
    const TCase cases[] = {
        {"png", "a.png", Encoded(SaveBitmapAsPng)},
        {"jpeg", "a.jpg", Encoded(SaveJpeg)},
        {"tiff", "a.tif", Encoded(SaveBitmapAsTiff)},
        {"gif", "a.gif", Encoded(SaveBitmapAsGif)},
    };
    for (const TCase& c : cases) {
        TImageInfos picture;
        picture.LoadFromFile(WriteFile(dir, c.File, c.Bytes));
        ASSERT_NE(picture.OriginalBild()->MemImage(), nullptr) << c.Name;
        EXPECT_EQ(picture.OriginalBild()->MemImage()->Data(), c.Bytes) << c.Name;
        EXPECT_TRUE(picture.OriginalBild()->Ausschnitt().IsEmpty()) << "cut-out waits for the first decoding";
        ASSERT_NE(picture.GetOutBitmap(), nullptr) << c.Name;
        EXPECT_EQ(picture.OriginalBild()->Ausschnitt(), TRect(0, 0, 6, 4)) << c.Name;
        EXPECT_EQ(picture.Datei(), c.File);
        EXPECT_EQ(picture.FullName(), dir.filePath(c.File));
    }
    TImageInfos bmp;
    bmp.LoadFromFile(WriteFile(dir, "b.BMP", Encoded(SaveBitmapAsBmp)));
    const QByteArray stored = bmp.OriginalBild()->MemImage()->Data();
    EXPECT_TRUE(stored.startsWith("\x89PNG"));
    EXPECT_EQ(bmp.OriginalBild()->Ausschnitt(), TRect(0, 0, 6, 4));
}

TEST_F(ImageInfosTest, FailedLoadKeepsTheOldNamesAndPicture)
{
    QTemporaryDir dir;
    TImageInfos picture;
    picture.LoadFromFile(WriteFile(dir, "alt.png", PngOf(3, 3)));
    TMemoryImage* before = picture.OriginalBild()->MemImage();
    try {
        picture.LoadFromFile(dir.filePath("fehlt.png"));
        ADD_FAILURE() << "a missing file was taken";
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("fehlt.png"))) << qPrintable(e.Message());
    }
    EXPECT_EQ(picture.Datei(), QStringLiteral("alt.png"));
    EXPECT_EQ(picture.OriginalBild()->MemImage(), before);
}

TEST_F(ImageInfosTest, CopiesShareOneCacheEntry)
{
    auto first = std::make_unique<TImageInfos>();
    first->SetMemImage(PngOf(5, 5));
    first->AddHelligkeit()->SetHelligkeit(30);
    auto second = first->Clone();
    ASSERT_EQ(ImageCache().Count(), 1);
    EXPECT_EQ(ImageCache().Image(0)->RefCount(), 2);
    ASSERT_EQ(second->Count(), 1);
    EXPECT_EQ(second->GetEffekt(0)->Parent(), second.get());
    EXPECT_EQ(static_cast<TBF_Helligkeit*>(second->GetEffekt(0))->Helligkeit(), 30);
    first.reset();
    ASSERT_EQ(ImageCache().Count(), 1);
    EXPECT_NE(second->GetOutBitmap(), nullptr);
    second.reset();
    EXPECT_EQ(ImageCache().Count(), 0);
}

TEST_F(ImageInfosTest, ChainChangesDropTheOutputAndKeepTheirOrder)
{
    TImageInfos picture;
    picture.SetMemImage(PngOf(4, 4, 0xFF808080));
    TGPBitmap* out = picture.GetOutBitmap();
    ASSERT_NE(out, nullptr);
    TBildFilterBasis* inverse = picture.AddEffekt(bft_Inverse);
    EXPECT_NE(picture.GetOutBitmap(), nullptr);
    TBildFilterBasis* outside = CreateBildFilter(bft_Mosaik, &picture).release();
    picture.GetOutBitmap();
    picture.MoveEffekt(outside, 0);
    delete outside;
    EXPECT_EQ(picture.Count(), 1);
    TBildFilterBasis* helligkeit = picture.AddHelligkeit();
    picture.MoveEffekt(helligkeit, 0);
    EXPECT_EQ(picture.GetEffekt(0), helligkeit);
    EXPECT_EQ(picture.GetEffekt(1), inverse);
    // Setting the cut-out it already has keeps the source's output.
    TGPBitmap* source = picture.OriginalBild()->GetOutBitmap();
    picture.OriginalBild()->SetKomplett(true);
    picture.OriginalBild()->SetAusschnitt(picture.OriginalBild()->Ausschnitt());
    EXPECT_EQ(picture.OriginalBild()->GetOutBitmap(), source);
    picture.DeleteEffekt(helligkeit);
    EXPECT_EQ(picture.Count(), 1);
    EXPECT_NE(picture.GetEffektBitmap(inverse), nullptr);
    EXPECT_NE(picture.GetBitmapBefore(inverse), nullptr);
}

TEST_F(ImageInfosTest, ChainLeavesTheSourcePictureAndGivesWhatTheEffectsGiveOnACopy)
{
    TImageInfos picture;
    picture.SetMemImage(Encoded(SaveJpeg));
    auto* helligkeit = picture.AddHelligkeit();
    helligkeit->SetHelligkeit(40);
    helligkeit->SetKontrast(60);
    picture.AddEffekt(bft_Inverse);
    const TGPBitmap* source = picture.OriginalBild()->GetOutBitmap();
    ASSERT_NE(source, nullptr);
    const QImage sourcePixels = source->QtImage().copy();

    TBF_Helligkeit copyHelligkeit(nullptr);
    copyHelligkeit.Assign(helligkeit);
    TBF_Inverse copyInverse(nullptr);
    auto expected = copyInverse.Apply(copyHelligkeit.Apply(std::make_unique<TGPBitmap>(source)));

    TGPBitmap* out = picture.GetOutBitmap();
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, source);
    EXPECT_EQ(out->QtImage(), expected->QtImage());
    EXPECT_EQ(picture.OriginalBild()->GetOutBitmap(), source);
    EXPECT_EQ(source->QtImage(), sourcePixels);
    // Before the first effect: the source's picture, as a bitmap of its own.
    TGPBitmap* before = picture.GetBitmapBefore(helligkeit);
    ASSERT_NE(before, nullptr);
    EXPECT_NE(before, source);
    EXPECT_EQ(before->QtImage(), sourcePixels);
}

// ---------------------------------------------------------------- records

TEST_F(ImageInfosTest, RecordRoundTripsByteExact)
{
    QByteArray record;
    {
        TImageInfos picture;
        picture.SetMemImage(PngOf(8, 6));
        picture.AusgabeBild()->SetRahmenFarbe(0x7FFFFFFF);
        picture.AusgabeBild()->SetFuellFarbe(0xFFFFFFFF);
        picture.AusgabeBild()->SetImgOutSize(iosFullSize);
        picture.OriginalBild()->SetKomplett(false);
        picture.OriginalBild()->SetAusschnitt(TRect(1, 1, 5, 4));
        picture.AddHelligkeit()->SetKontrast(12);
        picture.AddTransparenz()->SetTransColor(0x7FFFFFFF);
        picture.AddEffekt(bft_StainedGlass);
        record = WrittenBytes([&](TWriter* w) {
            ImageCache().Write(w);
            picture.Write(w);
        });
    }
    // The output stage's colours: below 2^31 a 32-bit integer, above it the 64-bit form.
    EXPECT_TRUE(record.contains(QByteArray("\x04\xFF\xFF\xFF\x7F", 5)));
    EXPECT_TRUE(record.contains(QByteArray("\x13\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 9)));

    TBytesReader r(record);
    ImageCache().Read(r.get(), CurrentSubVersion);
    TImageInfos back;
    back.Read(r.get(), CurrentSubVersion, false, false);
    EXPECT_EQ(r->BytesLeft(), 0);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.GetEffekt(2)->FilterTyp(), bft_StainedGlass);
    EXPECT_EQ(ImageCache().Image(0)->RefCount(), 1);
    const QByteArray again = WrittenBytes([&](TWriter* w) {
        ImageCache().Write(w);
        back.Write(w);
    });
    EXPECT_EQ(again, record);
}

TEST_F(ImageInfosTest, EmptyAndMergePicturesWriteNoDataReference)
{
    TImageInfos empty;
    const QByteArray record = WrittenBytes([&](TWriter* w) { empty.OriginalBild()->Write(w); });
    // True, code 0, source 0, then False for "no picture" before the strings.
    EXPECT_TRUE(record.startsWith(WrittenBytes([](TWriter* w) {
        w->WriteBoolean(true);
        w->WriteInteger(0);
        w->WriteInteger(0);
        w->WriteBoolean(false);
        w->WriteString(QString());
    })));

    TImageInfos merge;
    merge.OriginalBild()->SetBildQuelle(bqSerDru);
    merge.OriginalBild()->SetSDFeld(QStringLiteral("Bild"));
    const QByteArray mergeRecord = WrittenBytes([&](TWriter* w) { merge.Write(w); });
    TBytesReader r(mergeRecord);
    {
        TImageInfos back;
        back.Read(r.get(), CurrentSubVersion, false, false);
        EXPECT_EQ(back.OriginalBild()->SDFeld(), QStringLiteral("Bild"));
        EXPECT_TRUE(SerDruckImages().Contains(&back)) << "read mail-merge pictures are registered";
    }
    EXPECT_EQ(SerDruckImages().Count(), 0) << "and unregistered when freed";
}

TEST_F(ImageInfosTest, DamagedRecordsRaiseTheReadError)
{
    TImageInfos picture;
    picture.AddHelligkeit();
    const QByteArray good = WrittenBytes([&](TWriter* w) { picture.Write(w); });
    ExpectEveryTruncationRefused(good, CurrentSubVersion, [](TReader* r) {
        TImageInfos back;
        back.Read(r, CurrentSubVersion, false, false);
    });
    // Effect 99 stops the record instead of reading on out of step.
    QByteArray bad = WrittenBytes([&](TWriter* w) {
        picture.OriginalBild()->Write(w);
        picture.AusgabeBild()->Write(w);
        w->WriteBoolean(true);
        w->WriteInteger(99);
        w->WriteBoolean(false);
    });
    TBytesReader r(bad);
    TImageInfos back;
    EXPECT_THROW(back.Read(r.get(), CurrentSubVersion, false, false), EReadError);
    // A reference to data the cache does not hold gives a picture without data.
    QByteArray orphan;
    {
        TImageInfos stranger;
        stranger.SetMemImage(PngOf(2, 2));
        orphan = WrittenBytes([&](TWriter* w) { stranger.Write(w); });
    }
    TBytesReader o(orphan);
    TImageInfos lost;
    lost.Read(o.get(), CurrentSubVersion, false, false);
    EXPECT_TRUE(lost.Empty());
}

namespace infostest {

// An old picture record (sub-version 13 to 35) with the given settings and an embedded reference.
QByteArray OldRecord(int32_t Sub, int32_t Helligkeit, bool Transparent, int32_t Effekt, int32_t Staerke,
                     int64_t Size, int64_t OldHash)
{
    return WrittenBytes([&](TWriter* w) {
        for (int i = 0; i < 3; ++i)
            w->WriteInteger(0);
        w->WriteString(QString()); // SDFeld (file version above 11)
        w->WriteString(QString()); // SDVerz
        if (Sub > 25)
            w->WriteInteger(0);
        w->WriteBoolean(true); // embedded
        w->WriteBoolean(true);
        w->WriteInteger(Size);
        w->WriteInteger(OldHash);
        w->WriteString(QStringLiteral("C:\\Bilder\\"));
        w->WriteString(QStringLiteral("foto.png"));
        // output settings
        w->WriteInteger(int32_t(iosMaxSize));
        w->WriteBoolean(false);
        w->WriteInteger(0);
        w->WriteBoolean(true);
        w->WriteFloat(12.5);
        w->WriteInteger(int64_t(0xFF112233));
        w->WriteBoolean(false);
        w->WriteInteger(int64_t(0xFFFFFFFF));
        // part B
        w->WriteBoolean(true);
        for (int i = 0; i < 4; ++i)
            w->WriteInteger(0);
        // transparency
        w->WriteBoolean(Transparent);
        w->WriteBoolean(false); // not automatic
        w->WriteInteger(int64_t(0xFF00FF00));
        w->WriteInteger(9);
        // colours: grey, shares, contrast, brightness, saturation
        w->WriteBoolean(false);
        w->WriteInteger(0);
        w->WriteInteger(0);
        w->WriteInteger(0);
        w->WriteInteger(0);
        w->WriteInteger(Helligkeit);
        w->WriteInteger(256);
        w->WriteInteger(255); // opacity
        w->WriteInteger(Effekt);
        w->WriteInteger(Staerke);
    });
}

} // namespace infostest

TEST_F(ImageInfosTest, OldRecordsBecomeEffectChainsAndAreWrittenInTheCurrentForm)
{
    const QByteArray png = PngOf(3, 2);
    const QByteArray cache = WrittenBytes([&](TWriter* w) {
        w->WriteBoolean(true);
        w->WriteInteger(int64_t(png.size()));
        w->WriteInteger(int64_t(4711));
        w->WriteInteger(int64_t(png.size()));
        w->Write(png.constData(), png.size());
        w->WriteBoolean(false);
    });
    struct TCase {
        const char* Name;
        int32_t Helligkeit;
        bool Transparent;
        int32_t Effekt;
        std::vector<TBildFilterTyp> Chain;
    };
    const TCase cases[] = {
        {"brightness only", 20, false, 0, {bft_Helligkeit}},
        {"brightness and transparency", 20, true, 0, {bft_Helligkeit, bft_Transparenz}},
        {"relief without strength", 0, false, 3, {bft_Emboss}},
        {"mosaic by the low byte", 0, true, 0x108, {bft_Mosaik, bft_Transparenz}},
        {"unknown single effect", 0, false, 15, {}},
    };
    for (const TCase& c : cases) {
        ImageCache().Clear();
        TBytesReader r(cache + OldRecord(20, c.Helligkeit, c.Transparent, c.Effekt, 40, png.size(), 4711), 20);
        ImageCache().Read(r.get(), 20);
        TImageInfos picture;
        picture.Read(r.get(), 20, false, false);
        EXPECT_EQ(r->BytesLeft(), 0) << c.Name;
        std::vector<TBildFilterTyp> chain;
        for (int i = 0; i < picture.Count(); ++i)
            chain.push_back(picture.GetEffekt(i)->FilterTyp());
        EXPECT_EQ(chain, c.Chain) << c.Name;
        ASSERT_FALSE(picture.Empty()) << c.Name;
        EXPECT_EQ(picture.AusgabeBild()->RahmenFarbe(), 0xFF112233u);
        EXPECT_FLOAT_EQ(picture.AusgabeBild()->RahmenDicke(), 12.5f);
        if (c.Transparent) {
            auto* t = static_cast<TBF_Transparenz*>(picture.GetEffekt(picture.Count() - 1));
            EXPECT_EQ(t->TransColor(), 0xFF00FF00u);
            EXPECT_EQ(t->TransSchwelle(), 9);
        }
        // Saved again, the picture reads back through the current form with the same chain.
        const QByteArray current = WrittenBytes([&](TWriter* w) {
            ImageCache().Write(w);
            picture.Write(w);
        });
        TBytesReader again(current);
        ImageCache().Read(again.get(), CurrentSubVersion);
        TImageInfos back;
        back.Read(again.get(), CurrentSubVersion, false, false);
        EXPECT_EQ(back.Count(), picture.Count()) << c.Name;
        EXPECT_FALSE(back.Empty()) << c.Name;
    }
}

TEST_F(ImageInfosTest, OldRecordSettingsComeIntoTheEffectsRanges)
{
    const QByteArray png = PngOf(3, 2);
    const QByteArray cache = WrittenBytes([&](TWriter* w) {
        w->WriteBoolean(true);
        w->WriteInteger(int64_t(png.size()));
        w->WriteInteger(int64_t(4711));
        w->WriteInteger(int64_t(png.size()));
        w->Write(png.constData(), png.size());
        w->WriteBoolean(false);
    });
    TBytesReader r(cache + OldRecord(20, 1000000000, false, 5, -1000000000, png.size(), 4711), 20);
    ImageCache().Read(r.get(), 20);
    TImageInfos picture;
    picture.Read(r.get(), 20, false, false);
    ASSERT_EQ(picture.Count(), 2);
    EXPECT_EQ(static_cast<TBF_Helligkeit*>(picture.GetEffekt(0))->Helligkeit(), 256);
    EXPECT_EQ(static_cast<TBF_GaussianBlur*>(picture.GetEffekt(1))->Staerke(), 0);
}

TEST_F(ImageInfosTest, OldRecordOfAFileStillOnDiskLoadsTheFile)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "alt.png", PngOf(4, 4));
    // Sub-version 2: no source kind, no embedding, no cut-out, and the transparency pair is dropped.
    const QByteArray record = WrittenBytes([&](TWriter* w) {
        for (int i = 0; i < 3; ++i)
            w->WriteInteger(0);
        w->WriteString(dir.path() + u'/');
        w->WriteString(QStringLiteral("alt.png"));
        w->WriteInteger(int32_t(iosOrgSize));
        w->WriteBoolean(false);
        w->WriteInteger(0);
        w->WriteBoolean(false);
        w->WriteInteger(10);
        w->WriteInteger(0x0000FF);
        w->WriteBoolean(false);
        w->WriteInteger(0xFFFFFF);
        w->WriteBoolean(true);
        w->WriteInteger(0);
    });
    TBytesReader r(record, 2);
    TImageInfos picture;
    picture.Read(r.get(), 2, false, false);
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_FALSE(picture.Empty());
    EXPECT_EQ(picture.FullName(), file);
    EXPECT_EQ(picture.AusgabeBild()->RahmenFarbe(), 0xFFFF0000u) << "Windows red becomes ARGB red";
    EXPECT_EQ(picture.Count(), 0);
}

namespace infostest {

// An old picture record (sub-version 20) that names the file Pfad + Datei instead of holding it.
QByteArray OldFileRecord(const QString& Pfad, const QString& Datei)
{
    return WrittenBytes([&](TWriter* w) {
        for (int i = 0; i < 3; ++i)
            w->WriteInteger(0);
        w->WriteString(QString()); // SDFeld
        w->WriteString(QString()); // SDVerz
        w->WriteBoolean(false);    // not embedded
        w->WriteString(Pfad);
        w->WriteString(Datei);
        w->WriteInteger(int32_t(iosMaxSize));
        w->WriteBoolean(false);
        w->WriteInteger(0);
        w->WriteBoolean(false);
        w->WriteFloat(10);
        w->WriteInteger(int64_t(0xFF000000));
        w->WriteBoolean(false);
        w->WriteInteger(int64_t(0xFFFFFFFF));
        w->WriteBoolean(true); // whole picture
        for (int i = 0; i < 4; ++i)
            w->WriteInteger(0);
        w->WriteBoolean(false); // no transparency: its values are dropped
        w->WriteBoolean(false);
        w->WriteInteger(int64_t(0xFF00FF00));
        w->WriteInteger(9);
        w->WriteBoolean(false); // colours
        for (int v : {0, 0, 0, 0, 0, 256})
            w->WriteInteger(v);
        w->WriteInteger(255); // opacity
        w->WriteInteger(0);   // no single effect
        w->WriteInteger(0);
    });
}

} // namespace infostest

// A layout from a stranger may name any file of the reader's: what its next save writes is only ever a
// picture's pixels.
TEST_F(ImageInfosTest, OldRecordNamingAFileTakesOnlyAPictureAndNeverItsBytes)
{
    QTemporaryDir dir;
    const QByteArray geheim("-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQ\n");
    const QByteArray png = PngOf(5, 3, 0xFF336699);
    const struct {
        const char* Name;
        const char* Datei;
        QByteArray Bytes;
        bool Bild;
    } faelle[] = {
        {"a key file", "id_rsa", geheim, false},
        {"a key file named as a picture", "foto.png", geheim, false},
        {"a picture with a key behind its end", "bild.png", png + geheim, true},
        {"a picture whatever its name", "notiz.txt", png, true},
    };
    for (const auto& fall : faelle) {
        ImageCache().Clear();
        const QString pfad = WriteFile(dir, QString::fromLatin1(fall.Datei), fall.Bytes);
        TBytesReader r(OldFileRecord(dir.path() + u'/', QString::fromLatin1(fall.Datei)), 20);
        TImageInfos picture;
        picture.Read(r.get(), 20, false, false);
        EXPECT_EQ(r->BytesLeft(), 0) << fall.Name;
        EXPECT_EQ(picture.FullName(), pfad) << fall.Name << ": the names stay as read";
        EXPECT_EQ(picture.Empty(), !fall.Bild) << fall.Name;

        // What the layout's save writes of the picture: the cache and the picture's record.
        const QByteArray saved = WrittenBytes([&](TWriter* w) {
            ImageCache().Write(w);
            picture.Write(w);
        });
        EXPECT_FALSE(saved.contains("OPENSSH")) << fall.Name;
        EXPECT_FALSE(saved.contains("b3BlbnNzaC1rZXktdjEAAAAABG5vbmU")) << fall.Name;
        if (!fall.Bild)
            continue;
        ImageCache().Clear();
        TBytesReader again(saved);
        ImageCache().Read(again.get(), CurrentSubVersion);
        TImageInfos back;
        back.Read(again.get(), CurrentSubVersion, false, false);
        std::unique_ptr<TGPBitmap> pixels = back.OriginalBild()->GetOrgBitmap();
        ASSERT_NE(pixels, nullptr) << fall.Name;
        ASSERT_EQ(pixels->GetWidth(), 5u) << fall.Name;
        ASSERT_EQ(pixels->GetHeight(), 3u) << fall.Name;
        ARGB c = 0;
        EXPECT_EQ(pixels->GetPixel(4, 2, c), Ok);
        EXPECT_EQ(c, 0xFF336699u) << fall.Name;
    }
}

// ---------------------------------------------------------------- mail merge

TEST_F(ImageInfosTest, MergeFieldPictureFollowsTheCurrentRecord)
{
    QTemporaryDir dir;
    WriteFile(dir, "rot.png", PngOf(2, 2, 0xFFFF0000));
    WriteFile(dir, "gruen.png", PngOf(2, 2, 0xFF00FF00));
    WriteFile(dir, "blau.png", PngOf(2, 2, 0xFF0000FF));
    const QString data = WriteFile(dir, "daten.csv", "Bild\nrot.png\ngruen.png\nblau.png\nfehlt.png\n");
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.Trennen();
    sd.SetDefault();
    sd.CreateNewFields({QStringLiteral("Bild")});
    sd.SetFileType(sdft_Text);
    sd.SetFileKind(sdfk_Var);
    sd.SetSeparator(u';');
    sd.SetNamesFirst(true);
    sd.SetFileName(data);
    ASSERT_TRUE(sd.LoadValues());
    MergePictureHook = [&sd](const QString& Feld, const QString& Verz) { return sd.GetBitmap(Feld, Verz); };

    TImageInfos picture;
    picture.OriginalBild()->SetBildQuelle(bqSerDru);
    picture.OriginalBild()->SetSDFeld(QStringLiteral("Bild"));
    picture.OriginalBild()->SetSDVerz(dir.path());
    SerDruckImages().Update(&picture);
    std::vector<ARGB> seen;
    for (int32_t record = 0; record < 3; ++record) {
        sd.SetFilteredNo(record);
        SerDruckImages().UpdateImages();
        TGPBitmap* out = picture.GetOutBitmap();
        ASSERT_NE(out, nullptr) << record;
        ARGB c = 0;
        ASSERT_EQ(out->GetPixel(0, 0, c), Ok);
        seen.push_back(c);
    }
    EXPECT_EQ(seen, (std::vector<ARGB>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));
    sd.SetFilteredNo(3);
    SerDruckImages().UpdateImages();
    EXPECT_EQ(picture.GetOutBitmap(nullptr, {0, 0, 10, 10}, false, false), nullptr) << "a missing file draws nothing";
    EXPECT_EQ(ImageCache().Count(), 0) << "merge pictures are not stored with the layout";
    sd.Trennen();
}

TEST_F(ImageInfosTest, CutOutStaysInsideThePicture)
{
    TImageInfos picture;
    picture.SetMemImage(PngOf(8, 6));
    picture.OriginalBild()->SetKomplett(false);
    picture.OriginalBild()->SetAusschnitt(TRect(1, 1, 5, 4));
    EXPECT_EQ(picture.OutWidth(), 4);
    TGPBitmap* out = picture.GetOutBitmap();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetWidth(), 4u);
    EXPECT_EQ(out->GetHeight(), 3u);
    // A cut-out from a damaged file claims no more than the picture holds.
    picture.OriginalBild()->SetAusschnitt(TRect(-10, -10, 1'000'000'000, 1'000'000'000));
    picture.Invalidate();
    out = picture.GetOutBitmap();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetWidth(), 8u);
    EXPECT_EQ(out->GetHeight(), 6u);
    picture.OriginalBild()->SetAusschnitt(TRect(20, 20, 30, 30));
    picture.Invalidate();
    EXPECT_EQ(picture.GetOutBitmap(), nullptr);
}

TEST_F(ImageInfosTest, OneBitPaletteFilesGoThroughTheEffectsInTheirColours)
{
    // Red and blue columns in a one-bit palette, as some programs write a plain colour.
    QImage mono(6, 4, QImage::Format_Mono);
    mono.setColorTable({0xFFFF0000, 0xFF0000FF});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            mono.setPixel(x, y, x % 2);
    QTemporaryDir dir;
    for (const char* name : {"rot.png", "rot.bmp"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(mono.save(path)) << name;
        TImageInfos picture;
        picture.LoadFromFile(path);
        // The source stage's picture, as the picture dialog shows it, and after the negative.
        ARGB c = 0;
        TGPBitmap* source = picture.OriginalBild()->GetOutBitmap();
        ASSERT_NE(source, nullptr) << name;
        for (int x = 0; x < 2; ++x) {
            ASSERT_EQ(source->GetPixel(x, 2, c), Ok);
            EXPECT_EQ(c, x ? 0xFF0000FFu : 0xFFFF0000u) << name << " source at " << x;
        }
        picture.AddEffekt(bft_Inverse);
        TGPBitmap* out = picture.GetOutBitmap();
        ASSERT_NE(out, nullptr) << name;
        for (int x = 0; x < 2; ++x) {
            ASSERT_EQ(out->GetPixel(x, 2, c), Ok);
            EXPECT_EQ(c, x ? 0xFFFFFF00u : 0xFF00FFFFu) << name << " negative at " << x;
        }
    }
}

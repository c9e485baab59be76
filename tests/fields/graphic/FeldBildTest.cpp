/*
 * Checks a picture field made by the factory and one made from a file path, then its alignment by
 * the picture and its stored record. The pictures are plain one-colour PNGs built in memory, so no
 * fixture files are needed. Records are compared as bytes after a write, a read into an empty
 * field and a second write.
 */
#include "fields/graphic/FeldBild.h"

#include "../../common/StreamBytes.h"
#include "../../document/TestLayout.h"
#include "app/ProgramParts.h"
#include "document/fields/Felder.h"
#include "fields/graphic/BilderInfos.h"
#include "pictures/PictureBytes.h"
#include "platform/gdiplus/Image.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray BluePng(int W, int H)
{
    TGPBitmap B(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B.SetPixel(X, Y, 0xFF0000FF);
    return PngBytes(&B);
}

} // namespace

TEST(FeldBild, NewFieldDraftTextAndFactory)
{
    // Registration comes first because FindFeldKlasse looks the class up in what it registers.
    RegisterProgramParts();
    TTestLayout Layout;
    const TFeldKlasse* Klasse = FindFeldKlasse(ftBild);
    ASSERT_TRUE(Klasse);
    std::unique_ptr<TFeldBasis> Feld(Klasse->Create(Layout.Bereich(), nullptr, 10, 10));
    auto* Bild = dynamic_cast<TFeldBild*>(Feld.get());
    ASSERT_TRUE(Bild);
    EXPECT_EQ(Bild->HAlign(), raCenter);
    EXPECT_EQ(Bild->VAlign(), raCenter);
    EXPECT_TRUE(Bild->AlignPic());
    EXPECT_FALSE(Bild->HasImage());

    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("blau.png"));
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(BluePng(20, 10));
    // Closing flushes the buffered bytes, so the field constructed next finds a complete PNG at
    // the path.
    F.close();
    TFeldBild Dropped(Path, Layout.Bereich(), nullptr, 0, 0);
    EXPECT_TRUE(Dropped.HasImage());
    EXPECT_EQ(Dropped.DraftText(), "<Bild: blau.png>");
}

TEST(FeldBild, AlignsByItsPictureAndRecordRoundTrips)
{
    TTestLayout Layout;
    TFeldBild Bild(Layout.Bereich(), nullptr, 100, 100);
    Bild.SetWidth(400);
    Bild.SetHeight(200);
    Bild.BildInfos()->SetMemImage(BluePng(20, 20));
    Bild.BildInfos()->SetImgOutSize(iosMaxSize);
    Bild.UpdatePicRect(Bild.OrgRect());
    // A square picture centred in a 400 x 200 field is 200 wide and starts 100 inside the field.
    EXPECT_NEAR(Bild.PicRect().Width, 200, 0.01);
    EXPECT_NEAR(Bild.CalcAlignLeft() - Bild.OrgRect().X, 100, 0.01);

    // Both values differ from those a new field starts with, centred and aligned by picture, so a
    // read that skipped them would be noticed.
    Bild.SetHAlign(raFar);
    Bild.SetAlignPic(false);
    Bild.BildInfos()->SetVignette(true);
    const QByteArray Bytes = WrittenBytes([&](TWriter* W) { Bild._Write(W); });
    EXPECT_EQ(Bytes.left(6), QByteArray::fromHex("090403FF0000"));
    // The six header bytes are not part of what _Read takes, so the reader starts behind them.
    TBytesReader R(Bytes.mid(6));
    TFeldBild Back(nullptr, nullptr, 0, 0);
    Back._Read(R.get());
    EXPECT_EQ(R->BytesLeft(), 0);
    EXPECT_EQ(Back.HAlign(), raFar);
    EXPECT_FALSE(Back.AlignPic());
    EXPECT_TRUE(Back.BildInfos()->Vignette());
    EXPECT_TRUE(Back.HasImage());
    EXPECT_EQ(WrittenBytes([&](TWriter* W) { Back._Write(W); }), Bytes);

    // Each shortened record gets a fresh field, so nothing left by an earlier partial read can
    // influence the next.
    ExpectEveryTruncationRefused(Bytes.mid(6), CurrentSubVersion, [](TReader* Rd) {
        TFeldBild T(nullptr, nullptr, 0, 0);
        T._Read(Rd);
    });
}

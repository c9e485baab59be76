// Picture fonts: the font file's bytes, hostile files, the folder pool, the character cache and the
// line, block and path layouts.
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "tests/common/StreamBytes.h"
#include "common/Fixtures.h"
#include "common/UnusualFiles.h"
#include "text/graphicfonts/GraphicFonts.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <zlib.h>

namespace {

QByteArray Png(int32_t Width, int32_t Height, QRgb Color = 0xff204080)
{
    QImage image(Width, Height, QImage::Format_ARGB32);
    image.fill(Color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray Saved(const TGraphicFont& Font)
{
    TMemoryStream ms;
    Font.SaveToStream(&ms);
    return ms.ToBytes();
}

std::unique_ptr<TGraphicFont> Loaded(const QByteArray& Bytes, bool* Ok = nullptr)
{
    auto font = std::make_unique<TGraphicFont>();
    TBytesStream bs(Bytes);
    const bool ok = font->LoadFromStream(&bs);
    if (Ok)
        *Ok = ok;
    return font;
}

void Put(TGraphicFont& Font, int32_t Slot, const QByteArray& Bytes, float BaseLine = 0)
{
    auto info = std::make_unique<TGFCharInfo>(Bytes);
    info->SetBaseLine(BaseLine);
    Font.SetCharInfo(Slot, std::move(info));
}

// A record is never changed in its font: a change puts a changed copy in.
void Change(TGraphicFont& Font, int32_t Slot, const std::function<void(TGFCharInfo&)>& Set)
{
    auto info = std::make_unique<TGFCharInfo>(Font.CharInfo(Slot));
    Set(*info);
    Font.SetCharInfo(Slot, std::move(info));
}

QByteArray Header(int32_t Version)
{
    return WrittenBytes([Version](TWriter* w) {
        w->WriteString(QStringLiteral("@@TGR@@"));
        w->WriteInteger(Version);
        for (int i = 0; i < 4; ++i)
            w->WriteFloat(50);
    });
}

} // namespace

TEST(GraphicFontFile, BytesOfOneHundredBytePictureInSlotZero)
{
    TGraphicFont font;
    const QByteArray picture(100, 'x');
    Put(font, 0, picture);
    Change(font, 0, [](TGFCharInfo& c) { c.SetFilename(QStringLiteral("a.png")); });
    const QByteArray bytes = Saved(font);

    QByteArray expected = QByteArray("\x06\x07@@TGR@@\x02\x01", 11);
    ASSERT_EQ(bytes.left(11), expected);
    qsizetype p = 11;
    for (int i = 0; i < 4; ++i, p += 11)
        EXPECT_EQ(uint8_t(bytes[p]), 0x05) << "float " << i;
    EXPECT_EQ(uint8_t(bytes[p++]), 0x09);
    EXPECT_EQ(bytes.mid(p, 7), QByteArray("\x06\x05" "a.png", 7)) << "file name";
    p += 7 + 33; // three percentages
    EXPECT_EQ(bytes.mid(p, 2), QByteArray("\x02\x64", 2));
    p += 2;
    EXPECT_EQ(bytes.mid(p, 100), picture);
    p += 100;
    EXPECT_EQ(bytes.mid(p, 89), QByteArray(89, '\x08'));
    p += 89;
    EXPECT_EQ(bytes.mid(p), QByteArray("\x06\x07@@EOF@@", 9));

    Put(font, 0, QByteArray(200, 'y'));
    Change(font, 0, [](TGFCharInfo& c) { c.SetFilename(QStringLiteral("a.png")); });
    EXPECT_EQ(Saved(font).mid(11 + 44 + 1 + 7 + 33, 3), QByteArray("\x03\xC8\x00", 3));
}

TEST(GraphicFontFile, LoadAndSaveGivesTheSameBytes)
{
    TGraphicFont font;
    Put(font, 0, Png(20, 30), 25);
    Put(font, GFNoCharSlot, Png(10, 10));
    Change(font, 0, [](TGFCharInfo& c) { c.SetLOffset(5); });
    Change(font, 0, [](TGFCharInfo& c) { c.SetROffset(7.5f); });
    Change(font, GFNoCharSlot, [](TGFCharInfo& c) { c.SetFilename(QStringLiteral("/bilder/fragezeichen äöü.png")); });
    font.SetSpaceSize(80);
    font.CalcFontMetrics();
    const QByteArray bytes = Saved(font);

    bool ok = false;
    auto again = Loaded(bytes, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Saved(*again), bytes);
    EXPECT_EQ(again->NoCharIdx(), GFNoCharSlot);
    EXPECT_FLOAT_EQ(again->CharInfo(0)->BaseLine(), 25);
    EXPECT_FLOAT_EQ(again->AvgWidth(), 15);
    EXPECT_FLOAT_EQ(again->MaxHeight(), 22.5f);
}

TEST(GraphicFontFile, VersionsMagicAndEndMark)
{
    const QByteArray empty90 = QByteArray(90, '\x08') + QByteArray("\x06\x07@@EOF@@", 9);
    bool ok = false;
    auto v0 = Loaded(Header(0) + empty90, &ok);
    EXPECT_TRUE(ok) << "version 0 reads like 1";
    EXPECT_FLOAT_EQ(v0->AvgWidth(), 50);

    QByteArray v2bytes = Header(2) + empty90;
    auto v2 = Loaded(v2bytes, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FLOAT_EQ(v2->AvgWidth(), 0) << "nothing is taken from a newer file";

    Loaded(QByteArray("\x06\x07@@TGX@@", 9) + Header(1).mid(9) + empty90, &ok);
    EXPECT_FALSE(ok);
    QByteArray badEnd = Header(1) + empty90;
    badEnd[badEnd.size() - 2] = 'X';
    Loaded(badEnd, &ok);
    EXPECT_FALSE(ok);
}

TEST(GraphicFontFile, HostileFilesRaiseReadErrorsWithoutAllocating)
{
    TGraphicFont font;
    Put(font, 3, Png(8, 8));
    const QByteArray bytes = Saved(font);
    ExpectEveryTruncationRefused(bytes, CurrentSubVersion, [](TReader* r) {
        TGraphicFont f;
        f.ReadFont(r);
    });

    // A byte count of 2^31 in a file of a hundred bytes.
    QByteArray huge = Header(1) + QByteArray("\x09", 1) + WrittenBytes([](TWriter* w) {
                          w->WriteString(QString());
                          for (int i = 0; i < 3; ++i)
                              w->WriteFloat(0);
                          w->WriteInteger(int64_t(1) << 31);
                      });
    EXPECT_THROW(Loaded(huge), EReadError);
    TGraphicFont target;
    TBytesStream bs(huge);
    EXPECT_THROW(target.LoadFromStream(&bs), EReadError);
    EXPECT_EQ(target.FilledCount(), 0);
}

TEST(GraphicFontChars, LookupBorrowsTheOtherCaseAndFallsBackToQuestionMark)
{
    EXPECT_EQ(GFSlotChar(26), QChar(0xC4));
    EXPECT_EQ(GFSlotChar(68), QChar(0xE4));
    EXPECT_EQ(GFSlotChar(71), QChar(0xDF));
    EXPECT_EQ(GFSlotChar(78), QChar(u'*'));
    EXPECT_EQ(GFSlotChar(89), QChar(u'?'));
    for (int32_t i = 0; i < GFSlotCount; ++i)
        EXPECT_EQ(GFCharSlot(GFSlotChar(i)), i);

    TGraphicFont font;
    Put(font, 0, Png(4, 4));      // A
    Put(font, 42 + 1, Png(4, 4)); // b
    EXPECT_EQ(font.GetIdxOfChar(u'a'), 0);
    EXPECT_EQ(font.GetIdxOfChar(u'B'), 43);
    EXPECT_EQ(font.GetIdxOfChar(QChar(0xDF)), -1) << "ß has no partner";
    EXPECT_EQ(font.GetIdxOfChar(QChar(0xE9)), -1);
    EXPECT_EQ(font.GetIdxOfChar(u' '), -1);

    Put(font, GFNoCharSlot, Png(4, 4));
    Put(font, 71, QByteArray());
    TMemoryStream ms;
    font.SaveToStream(&ms);
    ms.SetPosition(0);
    ASSERT_TRUE(font.LoadFromStream(&ms));
    EXPECT_EQ(font.GetIdxOfChar(u'c'), GFNoCharSlot);
    EXPECT_EQ(font.GetIdxOfChar(u'?'), GFNoCharSlot);
    EXPECT_EQ(font.DrawableIdx(QChar(0xDF)), -1) << "a slot with bytes that are no picture is a gap";
}

TEST(GraphicFontChars, UndrawableRecordsNameTheirProblem)
{
    TGFCharInfo noPicture(QByteArray("kein Bild"));
    TGFCharInfo highBase(Png(10, 10));
    highBase.SetBaseLine(100);
    TGFCharInfo good(Png(10, 10));
    EXPECT_FALSE(noPicture.Drawable());
    EXPECT_FALSE(noPicture.Problem().isEmpty());
    EXPECT_FALSE(highBase.Drawable());
    EXPECT_TRUE(good.Drawable());
    EXPECT_FLOAT_EQ(good.GetImgWidth(), 10);
}

namespace {

// Average width 100, space 100 %, spacing 10 %; "A" is 200 px wide and high.
std::unique_ptr<TGraphicFont> LayoutFont()
{
    auto font = std::make_unique<TGraphicFont>();
    Put(*font, 0, Png(200, 200));
    Put(*font, 1, Png(100, 200));
    font->SetAvgWidth(100);
    return font;
}

} // namespace

TEST(GraphicFontLayout, LineSpaceAndSpacingFollowTheFirstPicture)
{
    auto font = LayoutFont();
    const TGFLineWork work = font->LineWork(QStringLiteral(" AB"), 20);
    EXPECT_FLOAT_EQ(work.SpaceWidth, 10);
    EXPECT_FLOAT_EQ(work.Spacing, 1);

    const auto chars = font->CreateTextChars(TGPRectF{0, 0, 500, 100}, QStringLiteral("A A"), 20, StringAlignmentNear,
                                             StringAlignmentNear, 0);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_FLOAT_EQ(chars[0]->LeftSide(), 0);
    EXPECT_FLOAT_EQ(chars[1]->LeftSide() - chars[0]->LeftSide(), 20 + 1 + 10 + 1);
    EXPECT_FLOAT_EQ(chars[0]->CenterY(), 10);

    const auto centred = font->CreateTextChars(TGPRectF{0, 0, 100, 100}, QStringLiteral("B"), 20, StringAlignmentCenter,
                                               StringAlignmentNear, 0);
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_FLOAT_EQ(centred[0]->CenterX(), 50);
}

TEST(GraphicFontLayout, BlockHeightAndVerticalAlignment)
{
    auto font = LayoutFont();
    const auto chars = font->CreateTextChars(TGPRectF{0, 0, 100, 100}, QStringLiteral("A\r\nA\rA\n"), 10,
                                             StringAlignmentNear, StringAlignmentFar, 50);
    ASSERT_EQ(chars.size(), 3u);
    // Block 40 high at the bottom: lines at 60, 75 and 90.
    EXPECT_FLOAT_EQ(chars[0]->CenterY() - 5, 60);
    EXPECT_FLOAT_EQ(chars[2]->CenterY() - 5, 90);
}

TEST(GraphicFontLayout, PictureBelowBaselineHangsUnderTheLine)
{
    TGraphicFont font;
    Put(font, 0, Png(50, 100), 25);
    font.SetAvgWidth(50);
    const auto chars =
        font.CreateTextChars(TGPRectF{0, 0, 100, 100}, QStringLiteral("A"), 30, StringAlignmentNear, StringAlignmentNear, 0);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_FLOAT_EQ(chars[0]->OutRect().Height, 40);
    EXPECT_FLOAT_EQ(chars[0]->OutRect().Width, 20);
}

TEST(GraphicFontLayout, OffsetsAndRotationsCycle)
{
    auto font = LayoutFont();
    auto chars = font->CreateTextChars(TGPRectF{0, 0, 500, 100}, QStringLiteral("AAAA"), 20, StringAlignmentNear,
                                       StringAlignmentNear, 0);
    AddCharRotations(chars, {-5, 5});
    AddCharOffsets(chars, {TGPPointF{0, 2}, TGPPointF{0, -2}});
    const float rot[4] = {-5, 5, -5, 5};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(chars[i]->Rotate(), rot[i]);
        EXPECT_FLOAT_EQ(chars[i]->CenterY(), 10 + (i % 2 ? -2 : 2));
    }
}

TEST(GraphicFontCache, HoldsOneHundredPicturesAndEvictsTheLeastRecentlyUsed)
{
    GFCharPool().Clear();
    std::vector<std::unique_ptr<TGFCharInfo>> infos;
    const QByteArray png = Png(3, 3);
    for (int i = 0; i <= GFCacheCapacity; ++i)
        infos.push_back(std::make_unique<TGFCharInfo>(png));
    for (int i = 0; i < GFCacheCapacity; ++i)
        ASSERT_NE(infos[size_t(i)]->CharImage(), nullptr);
    infos[0]->CharImage(); // the first is now the most recent
    infos[GFCacheCapacity]->CharImage();
    EXPECT_EQ(GFCharPool().Count(), GFCacheCapacity);
    EXPECT_TRUE(GFCharPool().Contains(infos[0].get()));
    EXPECT_FALSE(GFCharPool().Contains(infos[1].get()));
    EXPECT_NE(infos[1]->CharImage(), nullptr) << "decoded anew";
    infos.clear();
    EXPECT_EQ(GFCharPool().Count(), 0) << "records take their pictures with them";
}

TEST(GraphicFontCache, CachedPicturesDrawLikeTheDecodedFile)
{
    // Translucent coloured pixels up to the edge, the same as a palette picture, and pictures inside a
    // transparent border wide or too narrow for the shrinking: drawn turned with smoothed edges, each
    // must come out as the decoded file draws with smoothed edges.
    const auto picture = [](int Border) {
        QImage image(80, 104, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool inside = x >= Border && y >= Border && x < 80 - Border && y < 104 - Border;
                image.setPixel(x, y, inside ? qRgba(x * 3, 255 - y * 2, 90, 40 + x + y) : 0);
            }
        return image;
    };
    const struct {
        QImage Picture;
        float Height;
    } cases[] = {{picture(0), 65},
                 {picture(0).convertToFormat(QImage::Format_Indexed8), 65},
                 {picture(10), 26},
                 {picture(2), 26},
                 {picture(3), 120}};
    for (const auto& c : cases) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(c.Picture.save(&buffer, "PNG"));
        const auto info = std::make_shared<const TGFCharInfo>(bytes);
        TGraphicTextChar ch(info, info->CalcCharSize(c.Height), 70.3f, 69.6f);
        ch.RotateBy(7);

        QImage drawn(140, 140, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        {
            TGPGraphics g(&drawn);
            g.SetSmoothingMode(SmoothingModeAntiAlias);
            ch.DrawChar(&g, TGPRectF{0, 0, 140, 140});
        }
        QImage expected(140, 140, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            // Premultiplied as the painter blends it: Qt's bilinear weights round differently for the
            // other formats at hard alpha steps, by a few levels.
            TGPBitmap decoded(QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32_Premultiplied));
            TGPGraphics g(&expected);
            g.SetSmoothingMode(SmoothingModeAntiAlias);
            g.TranslateTransform(70.3f, 69.6f);
            g.RotateTransform(-7);
            g.DrawImage(&decoded, ch.OutRect());
        }
        int worst = 0;
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 140; ++x) {
                const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 1) << "picture format " << c.Picture.format() << ", height " << c.Height;
    }
}

// A character of 1,000 x 1,000 px drawn a few device pixels tall comes from a copy reduced to that size
// once (smoothing the whole picture at every paint took seconds a label). It looks as the whole picture
// drawn: averaged in one step instead of sampled, edges differ by a few levels, nothing more.
TEST(GraphicFontCache, LargePicturesDrawFromACopyReducedToTheirOutput)
{
    GFCharPool().Clear();
    QImage picture(1000, 1000, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 60));
        p.setBrush(QColor(200, 40, 60));
        p.drawEllipse(100, 60, 800, 880);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    const auto info = std::make_shared<const TGFCharInfo>(bytes);
    TGPBitmap whole(QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const struct {
        float Scale; // device pixels per world unit
        float Height;
        float Angle;
        // The ink of each channel may differ by this share: on an 8 px character the straight drawing's
        // samples hit or miss the ring (half a device pixel wide) for whole rows.
        double InkShare;
    } cases[] = {{96 / 254.0f, 22, 0, 0.15},
                 {300 / 254.0f, 22, 0, 0.05},
                 {300 / 254.0f, 22, 7, 0.05},
                 {300 / 254.0f, 100, -30, 0.05}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Scale) + " px, height " + std::to_string(c.Height) + ", " +
                     std::to_string(c.Angle));
        TGraphicTextChar ch(info, info->CalcCharSize(c.Height), 60.3f, 59.6f);
        ch.RotateBy(c.Angle);
        const int side = int(120 * c.Scale);
        const auto paint = [&](auto Draw) {
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            TGPGraphics g(&image);
            g.SetSmoothingMode(SmoothingModeAntiAlias);
            g.ScaleTransform(c.Scale, c.Scale);
            Draw(g);
            return image;
        };
        const QImage drawn = paint([&](TGPGraphics& g) { ch.DrawChar(&g, TGPRectF{0, 0, 120, 120}); });
        const QImage expected = paint([&](TGPGraphics& g) {
            g.TranslateTransform(60.3f, 59.6f);
            g.RotateTransform(-c.Angle);
            g.DrawImage(&whole, ch.OutRect());
        });
        // Drawn straight, a device pixel takes 4 of the thousands of picture pixels it covers (up to 15,000
        // at 96 dpi); the reduced copy averages them all. Single pixels at the edges and on the thin ring
        // may differ by the full contrast; what must agree is the picture as a whole: the mean difference
        // per pixel within 3 levels and the ink of each channel.
        int64_t difference = 0;
        int64_t inkDrawn[3] = {}, inkExpected[3] = {};
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
                const int da[3] = {255 - qRed(a), 255 - qGreen(a), 255 - qBlue(a)};
                const int db[3] = {255 - qRed(b), 255 - qGreen(b), 255 - qBlue(b)};
                for (int k = 0; k < 3; ++k) {
                    difference += std::abs(da[k] - db[k]);
                    inkDrawn[k] += da[k];
                    inkExpected[k] += db[k];
                }
            }
        EXPECT_LE(double(difference) / (3.0 * side * side), 3.0);
        for (int k = 0; k < 3; ++k) {
            ASSERT_GT(inkExpected[k], 0) << k;
            EXPECT_NEAR(double(inkDrawn[k]) / double(inkExpected[k]), 1.0, c.InkShare) << k;
        }
    }
}

TEST(GraphicFontPool, ScanListsBrokenFilesAsEmptyFontsAndFindsAnyCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/");
    TGraphicFont good;
    Put(good, 0, Png(6, 6));
    {
        QFile f(folder + QStringLiteral("ABC.tgr"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Saved(good));
        QFile broken(folder + QStringLiteral("kaputt.tgr"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(Saved(good).left(70));
        QFile notFont(folder + QStringLiteral("Anders.tgr"));
        ASSERT_TRUE(notFont.open(QIODevice::WriteOnly));
        notFont.write("kein Font");
    }
    TGraphicsFontsPool pool;
    pool.ScanFolder(folder);
    EXPECT_EQ(pool.Names(), QStringList({QStringLiteral("ABC"), QStringLiteral("Anders"), QStringLiteral("kaputt")}));
    ASSERT_NE(pool.FindFont(QStringLiteral("abc")), nullptr);
    EXPECT_EQ(pool.FindFont(QStringLiteral("abc"))->FilledCount(), 1);
    EXPECT_EQ(pool.FindFont(QStringLiteral("KAPUTT"))->FilledCount(), 0);
    EXPECT_EQ(pool.Problems().size(), 2);
    EXPECT_EQ(pool.First()->Filename(), QStringLiteral("ABC"));
}

// Neither a FIFO nor a link to /dev/zero is waited for or read, nor a byte of a sparse file of 10 GB: the
// link and the large file are listed as fonts without characters and named.
TEST(GraphicFontPool, ScanReadsOnlyRegularFilesOfAFontsSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/");
    TGraphicFont good;
    Put(good, 0, Png(6, 6));
    {
        QFile f(folder + QStringLiteral("Gut.tgr"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Saved(good));
    }
    MakeFifo(folder + QStringLiteral("Pipe.tgr"));
    MakeLink(folder + QStringLiteral("Null.tgr"), QStringLiteral("/dev/zero"));
    MakeSparseFile(folder + QStringLiteral("Gross.tgr"), TenGigabytes);
    TGraphicsFontsPool pool;
    pool.ScanFolder(folder);
    // The FIFO is not even listed; the link to the device and the large file are fonts without characters.
    EXPECT_EQ(pool.Names(), QStringList({QStringLiteral("Gross"), QStringLiteral("Gut"), QStringLiteral("Null")}));
    EXPECT_EQ(pool.FindFont(QStringLiteral("Gut"))->FilledCount(), 1);
    EXPECT_EQ(pool.FindFont(QStringLiteral("Gross"))->FilledCount(), 0);
    const QString problems = pool.Problems().join(u'\n');
    EXPECT_EQ(pool.Problems().size(), 2) << problems.toStdString();
    EXPECT_TRUE(problems.contains(QStringLiteral("Gross.tgr")) && problems.contains(QStringLiteral("Null.tgr")))
        << problems.toStdString();
}

// A font file whose characters were all read but whose end mark is wrong (here "@@EOX@@") keeps its
// characters, and the scan says so instead of calling the font empty.
TEST(GraphicFontPool, WrongEndMarkKeepsTheCharactersAndSaysSo)
{
    QFile fixture(FixturePath(QStringLiteral("graphicfonts/falsches-ende.tgr")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray bytes = fixture.readAll();
    ASSERT_TRUE(bytes.contains("@@EOX@@"));
    {
        TGraphicFont font;
        TBytesStream stream(bytes);
        EXPECT_FALSE(font.LoadFromStream(&stream));
        EXPECT_EQ(font.FilledCount(), 2);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/");
    ASSERT_TRUE(QFile::copy(fixture.fileName(), folder + QStringLiteral("Ende.tgr")));
    TGraphicsFontsPool pool;
    pool.ScanFolder(folder);
    ASSERT_NE(pool.FindFont(QStringLiteral("Ende")), nullptr);
    EXPECT_EQ(pool.FindFont(QStringLiteral("Ende"))->FilledCount(), 2);
    ASSERT_EQ(pool.Problems().size(), 1);
    EXPECT_TRUE(pool.Problems()[0].contains(QStringLiteral("2 Zeichen wurden gelesen und bleiben erhalten")))
        << pool.Problems()[0].toStdString();
    EXPECT_FALSE(pool.Problems()[0].contains(QStringLiteral("ohne Zeichen")));
}

TEST(GraphicFontPath, RotationFollowsThePathAndCentredTextSitsInTheMiddle)
{
    auto font = LayoutFont();
    TGPGraphicsPath down;
    down.AddLine(TGPPointF{50, 0}, TGPPointF{50, 400});
    auto chars = font->CreateTextChars(&down, TGPRectF{0, 0, 100, 400}, QStringLiteral("AA"), 20, true, StringAlignmentNear);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_FLOAT_EQ(chars[0]->Rotate(), -90);

    TGPGraphicsPath flat;
    flat.AddLine(TGPPointF{0, 50}, TGPPointF{300, 50});
    auto one = font->CreateTextChars(&flat, TGPRectF{0, 0, 300, 100}, QStringLiteral("A"), 20, true,
                                     StringAlignmentCenter);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0]->LeftSide(), 150, 0.01);
    EXPECT_FLOAT_EQ(one[0]->Rotate(), 0);

    auto two = font->CreateTextChars(&flat, TGPRectF{0, 0, 300, 100}, QStringLiteral("AA"), 20, true,
                                     StringAlignmentCenter);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(150 - two[0]->RightSide(), two[1]->LeftSide() - 150, 0.01);
}

TEST(GraphicFontPath, ShortPathKeepsTheCharactersThatFit)
{
    auto font = LayoutFont();
    TGPGraphicsPath shortPath;
    shortPath.AddLine(TGPPointF{0, 50}, TGPPointF{40, 50});
    const QString text = QStringLiteral("ABAB");
    const auto near = font->CreateTextChars(&shortPath, TGPRectF{0, 0, 40, 100}, text, 20, true, StringAlignmentNear);
    const auto far = font->CreateTextChars(&shortPath, TGPRectF{0, 0, 40, 100}, text, 20, true, StringAlignmentFar);
    ASSERT_FALSE(near.empty());
    ASSERT_FALSE(far.empty());
    EXPECT_LT(near.size(), 4u);
    EXPECT_LT(far.size(), 4u);
    EXPECT_EQ(near.front()->CharInfo(), font->CharInfo(0));
    EXPECT_EQ(far.back()->CharInfo(), font->CharInfo(1));
    for (const auto& c : far)
        EXPECT_GE(c->LeftSide(), -0.01);
}

TEST(GraphicFontPath, CentredTextKeepsEveryCharacterInOrderOnLineAndArc)
{
    auto font = LayoutFont();
    TGPGraphicsPath flat;
    flat.AddLine(TGPPointF{0, 500}, TGPPointF{2000, 500});
    TGPGraphicsPath arc;
    arc.AddArc(TGPRectF{0, 0, 2000, 1000}, 180, 180);
    const std::vector<const TGFCharInfo*> abba{font->CharInfo(0), font->CharInfo(1), font->CharInfo(1),
                                               font->CharInfo(0)};
    for (auto [name, path] : {std::pair{"line", &flat}, std::pair{"arc", &arc}}) {
        SCOPED_TRACE(name);
        const auto chars = font->CreateTextChars(path, TGPRectF{0, 0, 2000, 1000}, QStringLiteral("ABBA"), 100, true,
                                                 StringAlignmentCenter);
        ASSERT_EQ(chars.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(chars[i]->CharInfo(), abba[i]) << i;
        // Along the path from its start, left to right.
        for (size_t i = 1; i < 4; ++i)
            EXPECT_LT(chars[i - 1]->CenterX(), chars[i]->CenterX()) << i;
        // The word is balanced about the path's middle.
        EXPECT_NEAR(chars[0]->CenterX() + chars[3]->CenterX(), 2000, 40);
    }
}

// Pictures whose cut lines let neighbours overlap on the straight line keep that overlap along a path:
// only a bend that brings them closer than they stand on the line pushes a character on. Pushing them
// apart everywhere spread "ABBA" wider than its path, and the centred walk then lost its first letter.
TEST(GraphicFontPath, CharactersThatOverlapOnTheLineKeepTheirDistancesAlongThePath)
{
    TGraphicFont font;
    Put(font, 0, Png(200, 200));
    Put(font, 1, Png(100, 200));
    for (int32_t slot : {0, 1}) {
        Change(font, slot, [](TGFCharInfo& c) { c.SetLOffset(20); });
        Change(font, slot, [](TGFCharInfo& c) { c.SetROffset(20); });
    }
    font.SetAvgWidth(100);
    const auto line = font.CreateTextChars(TGPRectF{0, 0, 2000, 1000}, QStringLiteral("ABBA"), 100,
                                           StringAlignmentNear, StringAlignmentNear, 0);
    ASSERT_EQ(line.size(), 4u);
    ASSERT_GT(line[0]->RightSide(), line[1]->LeftSide()); // the pictures overlap on the line
    const float width = line[3]->RightSide() - line[0]->LeftSide();

    TGPGraphicsPath flat;
    flat.AddLine(TGPPointF{0, 500}, TGPPointF{width + 10, 500});
    TGPGraphicsPath arc; // a gentle bend about as long as the word
    arc.AddArc(TGPRectF{0, 0, width * 2, width * 2}, 235, 70);
    for (auto [name, path] : {std::pair{"line", &flat}, std::pair{"arc", &arc}})
        for (auto alignment : {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar}) {
            SCOPED_TRACE(testing::Message() << name << " " << int(alignment));
            const auto chars = font.CreateTextChars(path, TGPRectF{0, 0, 2000, 1000}, QStringLiteral("ABBA"), 100,
                                                    true, alignment);
            ASSERT_EQ(chars.size(), 4u);
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(chars[i]->CharInfo(), line[i]->CharInfo()) << i;
            if (path != &flat)
                continue;
            for (size_t i = 1; i < 4; ++i) {
                EXPECT_NEAR(chars[i]->CenterX() - chars[i - 1]->CenterX(),
                            line[i]->CenterX() - line[i - 1]->CenterX(), 0.05)
                    << i;
            }
        }
}

namespace {

QByteArray Encoded(int32_t Width, int32_t Height, const char* Format)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(0xff336699);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, Format);
    return bytes;
}

} // namespace

// A character is measured by its picture's header, decoded only to be drawn, and a raster picture of more than
// 1024 x 1024 pixels is never decoded: the record names that as its problem.
TEST(GraphicFontChars, SizesComeFromTheHeaderAndPicturesBeyondACharactersPixelsAreNotDecoded)
{
    GFCharPool().Clear();
    for (const char* format : {"PNG", "BMP", "JPG", "TIFF"}) {
        TGFCharInfo info(Encoded(30, 20, format));
        EXPECT_FLOAT_EQ(info.GetImgWidth(), 30) << format;
        EXPECT_FLOAT_EQ(info.GetImgHeight(), 20) << format;
        EXPECT_FALSE(GFCharPool().Contains(&info)) << format << ": measured without decoding";
        EXPECT_TRUE(info.Drawable()) << format;
        EXPECT_NE(info.CharImage(), nullptr) << format;
    }
    TGFCharInfo largest(Png(1024, 1024));
    EXPECT_TRUE(largest.Drawable());
    EXPECT_NE(largest.CharImage(), nullptr);
    for (const auto& [w, h] : {std::pair{1025, 1024}, std::pair{4000, 4000}, std::pair{2000, 600}}) {
        // The header claims the size (its checksum made to match); the pixels are never asked for.
        QByteArray claimed = Png(8, 8);
        const uchar size[8] = {uchar(w >> 24), uchar(w >> 16), uchar(w >> 8), uchar(w),
                               uchar(h >> 24), uchar(h >> 16), uchar(h >> 8), uchar(h)};
        claimed.replace(16, 8, reinterpret_cast<const char*>(size), 8);
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(claimed.constData() + 12), 17));
        const uchar sum[4] = {uchar(crc >> 24), uchar(crc >> 16), uchar(crc >> 8), uchar(crc)};
        claimed.replace(29, 4, reinterpret_cast<const char*>(sum), 4);
        TGFCharInfo huge(claimed);
        EXPECT_FLOAT_EQ(huge.GetImgWidth(), float(w));
        EXPECT_FALSE(huge.Drawable());
        EXPECT_TRUE(huge.Problem().contains(QStringLiteral("zu groß"))) << huge.Problem().toStdString();
        EXPECT_EQ(huge.CharImage(), nullptr);
        EXPECT_FALSE(GFCharPool().Contains(&huge));
    }
    // A header whose picture the bytes do not hold: not drawable, measured or not.
    TGFCharInfo cut(Png(10, 10).left(40));
    EXPECT_EQ(cut.CharImage(), nullptr);
    EXPECT_FALSE(cut.Drawable());
}

// Decoded pictures of 4 MB each: the cache keeps 64 MB of them, the most recent first.
TEST(GraphicFontCache, KeepsItsDecodedPicturesWithinAByteBudget)
{
    GFCharPool().Clear();
    const QByteArray png = Png(1024, 1024);
    std::vector<std::unique_ptr<TGFCharInfo>> infos;
    for (int i = 0; i < 20; ++i) {
        infos.push_back(std::make_unique<TGFCharInfo>(png));
        ASSERT_NE(infos.back()->CharImage(), nullptr);
    }
    EXPECT_EQ(GFCharPool().Count(), 16);
    EXPECT_TRUE(GFCharPool().Contains(infos.back().get()));
    EXPECT_FALSE(GFCharPool().Contains(infos.front().get()));
    infos.clear();
    EXPECT_EQ(GFCharPool().Count(), 0);
}

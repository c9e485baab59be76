#include "fills/patterns/PatternTexture.h"

#include "PatternRecords.h"
#include "drawing/filters/GPColorMatrix.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/Zentral.h"
#include "platform/gdiplus/Image.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray TextureFileBytes(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture file of Width x Height in Format, blue on the left half, yellow on the right.
QString TexturePictureFile(const QTemporaryDir& Dir, const char* Name, int Width, int Height, const char* Format)
{
    QImage img(Width, Height, QImage::Format_RGB32);
    img.fill(qRgb(255, 220, 0));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width / 2; ++x)
            img.setPixel(x, y, qRgb(0, 0, 255));
    const QString path = Dir.filePath(QString::fromLatin1(Name));
    EXPECT_TRUE(img.save(path, Format));
    return path;
}

QImage TexturePainted(TPatternBasic& P)
{
    QImage img(40, 40, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        TMyGraphics g(&img, false, true);
        P.Paint(&g, TGPRectF{0, 0, 40, 40}, nullptr);
    }
    return img;
}

bool SameMatrix(const TGPColorMatrix& A, const TGPColorMatrix& B)
{
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            if (std::abs(A.Matrix().M[i][j] - B.Matrix().M[i][j]) > 1e-6f)
                return false;
    return true;
}

} // namespace

TEST(PatternTexture, TintScaleAndMirrorFollowTheirSettings)
{
    QTemporaryDir dir;
    TPatternTexture p;
    p.Load(TexturePictureFile(dir, "wide.png", 255, 100, "PNG"));
    ASSERT_NE(p.BmpTextureOrg(), nullptr);

    // Above 100 the brightness lightens and the saturation follows it; up to 100 the saturation is
    // the pattern's own.
    struct Tint {
        uint8_t Bri;
        float Brightness;
        uint8_t Sat, Value;
    } tints[] = {{150, 0.5f, 50, 100}, {100, 0.0f, 77, 100}, {40, 0.0f, 77, 40}};
    p.SetTextFaerben(true);
    p.SetTextSat(77);
    for (const Tint& t : tints) {
        p.SetTextBri(t.Bri);
        p.MakeCaches();
        TGPColorMatrix expected;
        expected.Brightness(t.Brightness);
        expected.Coloring(180, t.Sat, t.Value);
        EXPECT_TRUE(SameMatrix(*p.ColorMatrix(), expected)) << int(t.Bri);
    }

    p.SetTileSize(0.5f);
    p.MakeCaches();
    ASSERT_NE(p.BmpTextureOut(), nullptr);
    EXPECT_EQ(p.BmpTextureOut()->GetWidth(), 128u);
    EXPECT_EQ(p.BmpTextureOut()->GetHeight(), 50u);

    // A turn or an offset keeps the output picture and makes a new brush.
    const TGPBitmap* out = p.BmpTextureOut();
    p.SetAngle(30);
    p.SetOffsetX(5);
    EXPECT_EQ(p.TextureBrush(), nullptr);
    p.MakeCaches();
    EXPECT_EQ(p.BmpTextureOut(), out);

    struct Flip {
        WrapMode From;
        bool X;
        WrapMode To;
    } flips[] = {{WrapModeTileFlipY, true, WrapModeTileFlipXY}, {WrapModeTileFlipXY, false, WrapModeTileFlipY},
                 {WrapModeTile, true, WrapModeTileFlipX}, {WrapModeClamp, true, WrapModeClamp}};
    for (const Flip& f : flips) {
        TPatternTexture q;
        if (f.From == WrapModeTileFlipY || f.From == WrapModeTileFlipXY)
            q.SetTileFlipY(true);
        if (f.From == WrapModeTileFlipXY)
            q.SetTileFlipX(true);
        if (f.From == WrapModeClamp) {
            // Only a stored record holds the clamp mode.
            QByteArray bytes = PatternRecord(&q);
            bytes[bytes.size() - 1] = char(WrapModeClamp);
            q.ReadSettings(TBytesReader(bytes.mid(2)).get());
        }
        ASSERT_EQ(q.WrapMode(), f.From);
        q.SetTileFlipX(f.X);
        EXPECT_EQ(q.WrapMode(), f.To) << int(f.From);
        q.SetTileFlipY(!q.TileFlipY());
        q.SetTileFlipY(!q.TileFlipY());
        EXPECT_EQ(q.WrapMode(), f.To) << "Y there and back";
    }
}

TEST(PatternTexture, TheLoadedFilesBytesTravelUnchanged)
{
    QTemporaryDir dir;
    const QString jpeg = TexturePictureFile(dir, "stoff.jpg", 64, 48, "JPEG");
    const QByteArray fileBytes = TextureFileBytes(jpeg);
    TPatternTexture p;
    p.Load(jpeg);
    p.SetTextFaerben(true);
    p.SetTileSize(2);
    TexturePainted(p); // makes the output picture, which is not stored
    const QByteArray record = PatternRecord(&p);
    EXPECT_TRUE(record.contains(fileBytes)) << "the JPEG as it was, not encoded again";

    // Copies (as undo and the dialog's working copy make them) keep the bytes, and so does reading.
    const std::unique_ptr<TPatternBasic> copy(p.Clone());
    const std::unique_ptr<TPatternBasic> copyOfCopy(copy->Clone());
    EXPECT_EQ(PatternRecord(copyOfCopy.get()), record);
    QFile::remove(jpeg);
    const auto back = LoadedPattern(record);
    EXPECT_EQ(PatternRecord(back.get()), record);
    const auto* t = static_cast<TPatternTexture*>(back.get());
    EXPECT_EQ(t->TextureBytes(), fileBytes);
    // The file is gone, the picture shows.
    const QImage img = TexturePainted(*back);
    EXPECT_NE(img.pixel(20, 20), qRgb(255, 255, 255));

    // The same name keeps the picture although the file changed; an empty name drops it.
    TPatternTexture q;
    const QString png = TexturePictureFile(dir, "klein.png", 4, 4, "PNG");
    q.Load(png);
    TexturePictureFile(dir, "klein.png", 8, 8, "PNG");
    q.SetTextureFile(png);
    EXPECT_EQ(q.BmpTextureOrg()->GetWidth(), 4u);
    ExpectRecordRoundTrips(&q);
    q.SetTextureFile(QString());
    EXPECT_EQ(q.BmpTextureOrg(), nullptr);
    EXPECT_EQ(q.TextureFile(), png);
    EXPECT_EQ(TexturePainted(q).pixel(20, 20), qRgb(255, 255, 255));
    ExpectRecordRoundTrips(&q);
}

TEST(PatternTexture, MissingOrHostilePicturesDrawNothing)
{
    QTemporaryDir dir;
    TPatternTexture p;
    p.Load(dir.filePath(QStringLiteral("fehlt.jpg")));
    EXPECT_EQ(p.BmpTextureOrg(), nullptr);
    EXPECT_EQ(TexturePainted(p).pixel(20, 20), qRgb(255, 255, 255));
    QFile junk(dir.filePath(QStringLiteral("kaputt.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("\x89PNG\r\n\x1a\n not a picture");
    junk.close();
    p.Load(junk.fileName());
    EXPECT_EQ(p.BmpTextureOrg(), nullptr);
    EXPECT_EQ(TexturePainted(p).pixel(20, 20), qRgb(255, 255, 255));

    for (float size : {0.0f, -1.0f, 1e9f, std::numeric_limits<float>::quiet_NaN()}) {
        TPatternTexture q;
        q.Load(TexturePictureFile(dir, "b.png", 10, 10, "PNG"));
        q.SetTileSize(size);
        EXPECT_EQ(TexturePainted(q).pixel(20, 20), qRgb(255, 255, 255)) << size;
    }
}

TEST(PatternTexture, DefaultPictureIsOurDrapery)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QString::fromUtf8(DefaultTextureName));
    ASSERT_TRUE(WriteDefaultTexturePicture(name));
    const QString folder = PatternFolder;
    PatternFolder = dir.path() + u'/';
    TPatternTexture p;
    PatternFolder = folder;
    ASSERT_NE(p.BmpTextureOrg(), nullptr);
    EXPECT_EQ(p.TextureFile(), name);
    EXPECT_EQ(p.TextureBytes(), TextureFileBytes(name));
    // Light: every pixel of the cloth is bright.
    const QImage img = TexturePainted(p);
    for (int x = 0; x < 40; x += 3)
        EXPECT_GT(qGray(img.pixel(x, 17)), 170);
}

// A picture of more pixels than an output picture may hold is tiled from a smaller copy that the brush
// scales back: the tile keeps the picture's size, so the halves meet where the picture's halves meet.
// Tinted, it is made grey at the smaller copy's size and takes the colours a small picture takes.
TEST(PatternTexture, APictureLargerThanTheOutputKeepsItsTileSize)
{
    QTemporaryDir dir;
    constexpr int w = 5000, h = 3400;
    static_assert(int64_t(w) * h > MaxTextureOutPixels);
    const QString large = TexturePictureFile(dir, "gross.bmp", w, h, "BMP");
    TPatternTexture small;
    small.Load(TexturePictureFile(dir, "klein.bmp", 100, 68, "BMP"));
    small.SetTextFaerben(true);
    small.SetTextHue(120);
    QImage tintedSmall(100, 4, QImage::Format_ARGB32);
    tintedSmall.fill(Qt::white);
    {
        TMyGraphics g(&tintedSmall, false, true);
        small.Paint(&g, TGPRectF{0, 0, 100, 4}, nullptr);
    }
    for (const bool tinted : {false, true}) {
        SCOPED_TRACE(tinted ? "tinted" : "as it is");
        TPatternTexture p;
        p.Load(large);
        ASSERT_NE(p.BmpTextureOrg(), nullptr);
        if (tinted) {
            p.SetTextFaerben(true);
            p.SetTextHue(120);
        }
        QImage img(w, 4, QImage::Format_ARGB32);
        img.fill(Qt::white);
        {
            TMyGraphics g(&img, false, true);
            p.Paint(&g, TGPRectF{0, 0, float(w), 4}, nullptr);
        }
        ASSERT_NE(p.BmpTextureOut(), nullptr);
        EXPECT_LE(int64_t(p.BmpTextureOut()->GetWidth()) * p.BmpTextureOut()->GetHeight(), MaxTextureOutPixels);
        // The halves meet where the picture's halves meet: blue and yellow as they are, tinted in the
        // two shades the small picture's halves take.
        for (const auto& [x, left] :
             {std::pair{100, true}, std::pair{2460, true}, std::pair{2540, false}, std::pair{4900, false}}) {
            const QRgb c = img.pixel(x, 2);
            if (!tinted) {
                EXPECT_EQ(qBlue(c) > 128, left) << x;
                continue;
            }
            const QRgb want = tintedSmall.pixel(left ? 5 : 95, 2);
            EXPECT_NEAR(qRed(c), qRed(want), 3) << x;
            EXPECT_NEAR(qGreen(c), qGreen(want), 3) << x;
            EXPECT_NEAR(qBlue(c), qBlue(want), 3) << x;
        }
    }
}

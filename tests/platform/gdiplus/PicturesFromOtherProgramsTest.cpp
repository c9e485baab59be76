// Pictures and metafiles as other programs write them: each test is named after a fault such files showed.
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include "platform/gdiplus/ImageTestUtil.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <memory>

using namespace ImageTestUtil;

namespace {

// Encodes in memory, so no file is left behind. A failed write is recorded as a test failure but
// does not stop the test: the caller still gets whatever bytes were written. Quality -1 leaves the
// codec its default.
QByteArray WrittenByQt(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

// Yields a null image when decoding fails, so the caller has to check before touching scan lines.
QImage ReadByQt(const QByteArray& bytes, const char* format)
{
    // QBuffer takes a pointer to a non-const array, hence the copy of the const input.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, format).read();
}

// A failed GetPixel is reported without ending the test.
ARGB PixelOf(const TGPBitmap& bitmap, int x, int y)
{
    ARGB color = 0;
    EXPECT_EQ(bitmap.GetPixel(x, y, color), Ok);
    return color;
}

// The picture drawn on white into a bitmap of the given size.
std::unique_ptr<TGPBitmap> Drawn(TGPImage& picture, int width, int height)
{
    auto target = std::make_unique<TGPBitmap>(width, height);
    TGPGraphics g(target.get());
    // Opaque white everywhere first: IsWhite compares all four channels exactly, so an untouched
    // pixel must be 0xFFFFFFFF.
    EXPECT_EQ(g.Clear(0xFFFFFFFF), Ok);
    EXPECT_EQ(g.DrawImage(&picture, TGPRectF{0, 0, float(width), float(height)}), Ok);
    g.Flush();
    return target;
}

// Leaves room for resampling and rounding and ignores alpha; the white test beside it allows no
// deviation.
bool IsRed(ARGB c) { return GetRed(c) > 200 && GetGreen(c) < 60 && GetBlue(c) < 60; }
bool IsWhite(ARGB c) { return c == 0xFFFFFFFFu; }

// Writes the low byte first, as BMP fields are stored: 0xF800 becomes 00 F8. The array must
// already reach pos + 1.
void Put16(QByteArray& b, int pos, int v)
{
    b[pos] = char(v & 0xFF);
    b[pos + 1] = char((v >> 8) & 0xFF);
}

// A bottom-up 16-bit BMP of 2 x 2 pixels; with bit fields 5-6-5 masks follow the 40-byte header.
QByteArray Make16BitBmp(bool bitFields, const uint16_t (&pixels)[4])
{
    const int maskBytes = bitFields ? 12 : 0;
    // The pixels start after the 14-byte file header, the 40-byte info header and any masks: at 66
    // with bit fields, at 54 without. The 8 bytes added below are the four 16-bit pixels.
    const int offset = 14 + 40 + maskBytes;
    QByteArray b(offset + 8, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Set32(b, 2, b.size());
    Set32(b, 10, offset);
    Set32(b, 14, 40);
    Set32(b, 18, 2);
    // A positive height is what makes the rows run bottom-up.
    Set32(b, 22, 2);
    Put16(b, 26, 1);
    Put16(b, 28, 16);
    // Compression 3 announces the masks; with 0 a 16-bit BMP has none and is read as 5-5-5.
    Set32(b, 30, bitFields ? 3 : 0);
    if (bitFields) {
        Set32(b, 54, 0xF800);
        Set32(b, 58, 0x07E0);
        Set32(b, 62, 0x001F);
    }
    // Rows of 2 pixels fill 4 bytes, no padding.
    for (int i = 0; i < 4; ++i)
        Put16(b, offset + 2 * i, pixels[i]);
    return b;
}

} // namespace

TEST(PicturesFromOtherPrograms, EmfWithClipRecordLoadsAndDraws)
{
    const TClipRect clip{10, 10, 60, 60};
    TGPMetafile meta(MakeEmf(&clip));
    ASSERT_TRUE(meta.IsValid()) << meta.GetLastStatus();
    EXPECT_EQ(meta.GetMetafileType(), MetafileTypeEmf);
    const auto drawn = Drawn(meta, 100, 100);
    // The square (20..80) shows only where the clip (10..60) lets it through.
    EXPECT_TRUE(IsRed(PixelOf(*drawn, 40, 40)));
    // This point lies outside both square and clip. The next two lie inside the square, so they
    // turn red if the clip is ignored; (40, 70) is cut off by the clip's lower edge alone.
    EXPECT_TRUE(IsWhite(PixelOf(*drawn, 5, 5)));
    EXPECT_TRUE(IsWhite(PixelOf(*drawn, 70, 70)));
    EXPECT_TRUE(IsWhite(PixelOf(*drawn, 40, 70)));
}

TEST(PicturesFromOtherPrograms, GreyRampKeepsEveryGreyLevel)
{
    QImage ramp(256, 4, QImage::Format_Grayscale8);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < 256; ++x)
            ramp.scanLine(y)[x] = uchar(x);
    struct TCase {
        const char* Format;
        int Quality;
    };
    for (const TCase& c : {TCase{"png", -1}, TCase{"tiff", -1}, TCase{"jpeg", 100}}) {
        SCOPED_TRACE(c.Format);
        const QByteArray file = WrittenByQt(ramp, c.Format, c.Quality);
        // JPEG is lossy: the levels to expect are those of an independent decoder of the same file.
        const QImage expected = ReadByQt(file, c.Format).convertToFormat(QImage::Format_Grayscale8);
        // Converting a null image gives another null image, so this one check covers decoding too,
        // before constScanLine is used.
        ASSERT_FALSE(expected.isNull());
        TGPBitmap picture(file);
        ASSERT_TRUE(picture.IsValid()) << picture.GetLastStatus();
        EXPECT_EQ(picture.GetPixelFormat(), PixelFormat8bppIndexed);
        // Mismatches are counted so that a shifted ramp gives one failure instead of hundreds.
        int wrong = 0;
        for (int x = 0; x < 256; ++x) {
            const ARGB got = PixelOf(picture, x, 1);
            const int level = expected.constScanLine(1)[x];
            if (GetRed(got) != level || GetGreen(got) != level || GetBlue(got) != level)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PicturesFromOtherPrograms, AlphaAndBitLayoutComeFromTheDecodedPicture)
{
    // 16-bit RGBA TIFFs with a clear and a half-transparent pixel, with unassociated and with associated
    // (premultiplied) alpha, as image programs write them.
    for (QImage::Format format : {QImage::Format_RGBA64, QImage::Format_RGBA64_Premultiplied}) {
        SCOPED_TRACE(int(format));
        QImage deep(4, 2, format);
        deep.fill(QColor(0, 0, 255));
        // Only the alpha of this pixel is checked later, because premultiplying by zero wipes out
        // its red.
        deep.setPixelColor(0, 0, QColor(255, 0, 0, 0));
        deep.setPixelColor(1, 0, QColor(0, 255, 0, 128));
        TGPBitmap tiff(WrittenByQt(deep, "tiff"));
        ASSERT_TRUE(tiff.IsValid()) << tiff.GetLastStatus();
        EXPECT_EQ(tiff.GetPixelFormat(), PixelFormat32bppARGB);
        EXPECT_TRUE(tiff.GetFlags() & ImageFlagsHasAlpha);
        EXPECT_EQ(GetAlpha(PixelOf(tiff, 0, 0)), 0);
        // Scaling between 8 and 16 bits, and through premultiplied values, may round the alpha by
        // one step.
        EXPECT_NEAR(GetAlpha(PixelOf(tiff, 1, 0)), 128, 1);
        EXPECT_EQ(PixelOf(tiff, 3, 1), 0xFF0000FFu);
    }

    // 16-bit BMPs: 5-6-5 with bit fields, 5-5-5 without; pure red, green, blue and white in each.
    struct TCase {
        bool BitFields;
        ::PixelFormat Expected;
        uint16_t Pixels[4];
    };
    // The same bits mean different colours in the two layouts: 0x7C00 is full red in 5-5-5, but
    // read as 5-6-5 it would be red 15 of 31 with green 32 of 63.
    const TCase cases[] = {
        {true, PixelFormat16bppRGB565, {0xF800, 0x07E0, 0x001F, 0xFFFF}},
        {false, PixelFormat16bppRGB555, {0x7C00, 0x03E0, 0x001F, 0x7FFF}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.BitFields ? "5-6-5" : "5-5-5");
        TGPBitmap bmp(Make16BitBmp(c.BitFields, c.Pixels));
        ASSERT_TRUE(bmp.IsValid()) << bmp.GetLastStatus();
        EXPECT_EQ(bmp.GetPixelFormat(), c.Expected);
        // The spare top bit of a 5-5-5 pixel must not be taken for alpha; it is clear in these
        // pixels, yet they are expected opaque.
        EXPECT_FALSE(bmp.GetFlags() & ImageFlagsHasAlpha);
        // The first row of the file is the bottom row.
        EXPECT_EQ(PixelOf(bmp, 0, 1), 0xFFFF0000u);
        EXPECT_EQ(PixelOf(bmp, 1, 1), 0xFF00FF00u);
        EXPECT_EQ(PixelOf(bmp, 0, 0), 0xFF0000FFu);
        // Full channels have to widen to 255: merely shifting 31 left by three bits would give 248
        // and fail here.
        EXPECT_EQ(PixelOf(bmp, 1, 0), 0xFFFFFFFFu);
    }
}

TEST(PicturesFromOtherPrograms, PlaceableWmfFillsTheFrameItsHeaderDeclares)
{
    // Each picture is one inch square; the red rectangle covers its left half.
    struct TCase {
        const char* Name;
        std::initializer_list<int> Frame;
        bool HasWindow;
        TWmfWindow Window;
        std::initializer_list<int> Rect;
    };
    // The window maps onto the frame. In the third case a rectangle 1000 wide in a window of 2000
    // covers half the picture; in the last, y starts at 1000 and runs down to 0, so the rectangle
    // still spans the full height.
    const TCase cases[] = {
        {"frame off the origin, window at the frame",
         {1000, 1000, 2000, 2000},
         true,
         {1000, 1000, 1000, 1000},
         {1000, 1000, 1500, 2000}},
        {"frame off the origin, no window records", {1000, 1000, 2000, 2000}, false, {}, {1000, 1000, 1500, 2000}},
        {"window twice the frame", {0, 0, 1000, 1000}, true, {0, 0, 2000, 2000}, {0, 0, 1000, 2000}},
        {"window with y upwards", {0, 0, 1000, 1000}, true, {0, 1000, 1000, -1000}, {0, 0, 500, 1000}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGPImage meta(MakePlaceableWmf(c.Frame, 1000, c.HasWindow ? &c.Window : nullptr, c.Rect));
        ASSERT_TRUE(meta.IsValid()) << meta.GetLastStatus();
        // The size follows the frame, even where the window is 2000 wide.
        EXPECT_EQ(meta.GetWidth(), 1000u);
        const auto drawn = Drawn(meta, 100, 100);
        // Rows near the top and bottom reveal a vertical shift or a wrong height; columns 40 and
        // 60 enclose the edge expected at 50.
        for (int y : {5, 50, 95}) {
            EXPECT_TRUE(IsRed(PixelOf(*drawn, 10, y))) << "left, y " << y;
            EXPECT_TRUE(IsRed(PixelOf(*drawn, 40, y))) << "left, y " << y;
            EXPECT_TRUE(IsWhite(PixelOf(*drawn, 60, y))) << "right, y " << y;
            EXPECT_TRUE(IsWhite(PixelOf(*drawn, 95, y))) << "right, y " << y;
        }
    }
}

TEST(PicturesFromOtherPrograms, TruncatedJpegShowsWhatArrivedAndGreyBelow)
{
    QImage source(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            source.setPixel(x, y, qRgb(200 + x % 50, (x * 7 + y * 3) % 90, 40));
    const QByteArray whole = WrittenByQt(source, "jpeg", 90);
    // FF DA is the JPEG start-of-scan marker; the tables and the picture size come before it.
    const qsizetype scan = whole.indexOf("\xFF\xDA");
    // A missing marker gives -1, which would make the cut below meaningless.
    ASSERT_GT(scan, 0);
    // The header and about a third of the picture's data.
    const QByteArray cut = whole.left(scan + (whole.size() - scan) / 3);
    TGPBitmap picture(cut);
    ASSERT_TRUE(picture.IsValid()) << picture.GetLastStatus();
    // The full size is expected because it stands in the header, which the cut keeps whole.
    EXPECT_EQ(picture.GetWidth(), 64u);
    EXPECT_EQ(picture.GetHeight(), 64u);
    // The source has red 210 and blue 40 here, in the part that survived.
    const ARGB top = PixelOf(picture, 10, 1);
    EXPECT_GT(GetRed(top), 150);
    EXPECT_LT(GetBlue(top), 100);
    // Row 62 lies in the last row of blocks, well past the cut. The source has red 210 here too,
    // so mid-grey shows that the area was filled in rather than decoded.
    const ARGB bottom = PixelOf(picture, 10, 62);
    for (int channel : {GetRed(bottom), GetGreen(bottom), GetBlue(bottom)})
        EXPECT_NEAR(channel, 128, 4) << std::hex << bottom;
}

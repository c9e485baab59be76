/*
 * Saves bitmaps through the encoders, loads them again, and compares pixels, sizes, resolution,
 * raw format and status codes. Most tests go through a memory stream; others patch the bytes of a
 * saved file or take ready-made JPEG, GIF, EMF and WMF data from the test helpers, to reach cases
 * that the encoders here would not produce. MakeSample supplies the common picture and EncoderFor
 * the encoder id, so a test names only a MIME type. Lossy formats are compared with a tolerance,
 * the others exactly.
 */
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Streams.h"

#include "platform/gdiplus/ImageTestUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include <zlib.h>

using namespace ImageTestUtil;

namespace {

// Walks the encoder list and returns the id of the first entry with this MIME type, ignoring case.
// Without a match the result is a default CLSID, which Save refuses, so a misspelt type shows up
// as a failed save.
CLSID EncoderFor(const char* Mime)
{
    for (const TImageCodecInfo& E : ImageEncoderList())
        if (E.MimeType.compare(QLatin1String(Mime), Qt::CaseInsensitive) == 0)
            return E.Clsid;
    return CLSID();
}

// Compares channel by channel, alpha included. The tolerance applies to each channel on its own,
// not to their sum.
bool Near(ARGB A, ARGB B, int Tolerance)
{
    return std::abs(int(GetAlpha(A)) - GetAlpha(B)) <= Tolerance && std::abs(int(GetRed(A)) - GetRed(B)) <= Tolerance &&
        std::abs(int(GetGreen(A)) - GetGreen(B)) <= Tolerance && std::abs(int(GetBlue(A)) - GetBlue(B)) <= Tolerance;
}

// An 8 x 6 bitmap with an opaque red, a half-transparent green, a clear pixel and blue elsewhere.
std::unique_ptr<TGPBitmap> MakeSample()
{
    auto Sample = std::make_unique<TGPBitmap>(8, 6, PixelFormat32bppARGB);
    TGPBitmap& B = *Sample;
    for (int Y = 0; Y < 6; ++Y)
        for (int X = 0; X < 8; ++X)
            B.SetPixel(X, Y, 0xFF0000FF);
    // The special pixels sit side by side in the top row, so tests can read plain blue anywhere
    // from row 1 down.
    B.SetPixel(0, 0, 0xFFFF0000);
    B.SetPixel(1, 0, 0x8000FF00);
    B.SetPixel(2, 0, 0x00000000);
    return Sample;
}

} // namespace

TEST(CodecEncoders, ListAndLookUpByMimeType)
{
    uint32_t Num = 0, Size = 0;
    // The size query comes first: it gives both the number of entries and the buffer size that
    // GetImageEncoders checks. The list has to have room for Num entries before the second call.
    ASSERT_EQ(GetImageEncodersSize(Num, Size), Ok);
    ASSERT_EQ(Num, 5u);
    std::vector<TImageCodecInfo> List(Num);
    ASSERT_EQ(GetImageEncoders(Num, Size, List.data()), Ok);
    // The order is part of what is tested, since entries are compared by index; a new encoder
    // changes this list and the count of 5 above.
    const char* Mimes[] = {"image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png"};
    for (uint32_t I = 0; I < Num; ++I)
        EXPECT_EQ(List[I].MimeType, QLatin1String(Mimes[I]));
    EXPECT_EQ(List[4].FormatID, ImageFormatPNG);
    // A buffer that is too small is refused.
    EXPECT_EQ(GetImageEncoders(Num, Size - 1, List.data()), InvalidParameter);
    EXPECT_FALSE(EncoderFor("IMAGE/PNG").IsNull());
}

TEST(CodecJpeg, DecodesRgbGreyCmykAndProgressive)
{
    struct TCase {
        TJpegKind Kind;
        QRgb Color;
        PixelFormat Format;
    };
    // The grey file must stay an 8-bit indexed picture, while the CMYK one is expected as 24-bit
    // RGB like the ordinary colour files.
    const TCase Cases[] = {
        {TJpegKind::Rgb, 0xFFC04020, PixelFormat24bppRGB},
        {TJpegKind::Progressive, 0xFF2040C0, PixelFormat24bppRGB},
        {TJpegKind::Cmyk, 0xFFFF0000, PixelFormat24bppRGB},
        {TJpegKind::Grey, 0xFF808080, PixelFormat8bppIndexed},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(int(C.Kind));
        TGPBitmap B(MakeJpeg(16, 8, C.Color, C.Kind));
        ASSERT_TRUE(B.IsValid());
        EXPECT_EQ(B.GetWidth(), 16u);
        EXPECT_EQ(B.GetHeight(), 8u);
        EXPECT_EQ(B.GetPixelFormat(), C.Format);
        TGUID Raw;
        EXPECT_EQ(B.GetRawFormat(Raw), Ok);
        EXPECT_EQ(Raw, ImageFormatJPEG);
        const QRgb Got = B.ToQImage().pixel(8, 4);
        // A grey JPEG keeps only brightness, so the expected pixel has the grey value of the
        // colour in all three channels. qRgb makes it opaque, which matters because Near compares
        // alpha too.
        const QRgb Want = C.Kind == TJpegKind::Grey ? qRgb(qGray(C.Color), qGray(C.Color), qGray(C.Color)) : C.Color;
        EXPECT_TRUE(Near(Got, Want, 6)) << std::hex << Got << " " << Want;
    }
}

TEST(CodecRoundTrip, EveryEncoderReadsBack)
{
    const std::unique_ptr<TGPBitmap> SamplePtr = MakeSample();
    TGPBitmap& Sample = *SamplePtr;
    struct TCase {
        const char* Mime;
        TGUID Raw;
        bool KeepsAlpha;
        int Tolerance;
    };
    // A tolerance of 0 marks a format that must return opaque colours exactly. BMP and GIF do so
    // as well but are not expected to keep the half-transparent pixel, so their alpha flag is
    // false.
    const TCase Cases[] = {
        {"image/png", ImageFormatPNG, true, 0},     {"image/bmp", ImageFormatBMP, false, 0},
        {"image/tiff", ImageFormatTIFF, true, 0},   {"image/gif", ImageFormatGIF, false, 0},
        {"image/jpeg", ImageFormatJPEG, false, 40},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Mime);
        TMemoryStream Stream;
        ASSERT_EQ(Sample.Save(&Stream, EncoderFor(C.Mime)), Ok);
        // Saving leaves the position behind the written data; without going back to the start the
        // loader would not see the file.
        Stream.SetPosition(0);
        TGPBitmap Back(&Stream);
        ASSERT_TRUE(Back.IsValid());
        TGUID Raw;
        EXPECT_EQ(Back.GetRawFormat(Raw), Ok);
        EXPECT_EQ(Raw, C.Raw);
        ASSERT_EQ(Back.GetWidth(), 8u);
        ASSERT_EQ(Back.GetHeight(), 6u);
        ARGB Red = 0, Blue = 0;
        EXPECT_EQ(Back.GetPixel(0, 0, Red), Ok);
        EXPECT_EQ(Back.GetPixel(6, 4, Blue), Ok);
        // JPEG blurs colour over 2 x 2 pixels, so its lone red pixel is not checked.
        if (C.Tolerance == 0) {
            EXPECT_EQ(Red, 0xFFFF0000u);
        }
        EXPECT_TRUE(Near(Blue, 0xFF0000FF, C.Tolerance)) << std::hex << Blue;
        if (C.KeepsAlpha) {
            ARGB Half = 0;
            EXPECT_EQ(Back.GetPixel(1, 0, Half), Ok);
            EXPECT_EQ(Half, 0x8000FF00u);
        }
    }
    // GIF keeps a clear pixel clear through its transparent entry.
    TMemoryStream Gif;
    ASSERT_EQ(Sample.Save(&Gif, EncoderFor("image/gif")), Ok);
    Gif.SetPosition(0);
    TGPBitmap GifBack(&Gif);
    // Starts opaque, so the check below cannot pass by accident if GetPixel leaves the variable
    // unwritten.
    ARGB Clear = 0xFFFFFFFF;
    EXPECT_EQ(GifBack.GetPixel(2, 0, Clear), Ok);
    EXPECT_EQ(GetAlpha(Clear), 0);
}

TEST(CodecRoundTrip, JpegQualityParameterChangesTheSize)
{
    QImage Noise(64, 64, QImage::Format_ARGB32);
    // A fixed seed gives the same noise on every run. Noise is hard to compress, so the quality
    // setting has a clear effect on the size. The shift drops the low bits of the generator, which
    // vary least, and leaves 24 bits for the colour under a full alpha.
    uint32_t Seed = 7;
    for (int Y = 0; Y < 64; ++Y)
        for (int X = 0; X < 64; ++X) {
            Seed = Seed * 1103515245u + 12345u;
            Noise.setPixel(X, Y, 0xFF000000u | (Seed >> 8));
        }
    TGPBitmap B(Noise);
    auto SaveAt = [&](uint32_t Quality) {
        TEncoderParameters Params;
        Params.Count = 1;
        Params.Parameter[0].Guid = EncoderQuality;
        Params.Parameter[0].NumberOfValues = 1;
        Params.Parameter[0].Type = EncoderParameterValueTypeLong;
        // The parameter block holds only a pointer to the value. Quality is the lambda's own
        // argument and lives until Save has returned.
        Params.Parameter[0].Value = &Quality;
        TMemoryStream S;
        EXPECT_EQ(B.Save(&S, EncoderFor("image/jpeg"), &Params), Ok);
        return S.Size();
    };
    EXPECT_LT(SaveAt(10), SaveAt(100));
}

TEST(CodecRoundTrip, SaveToFileAndResolution)
{
    QTemporaryDir Dir;
    const std::unique_ptr<TGPBitmap> SamplePtr = MakeSample();
    TGPBitmap& B = *SamplePtr;
    // Different values for the two directions reveal an exchange of horizontal and vertical. PNG
    // stores whole dots per metre, so 300 dpi becomes 11811 and comes back as about 299.9994,
    // hence the tolerance.
    B.SetResolution(300, 150);
    const QString Name = Dir.filePath(QStringLiteral("probe.png"));
    ASSERT_EQ(B.Save(Name, EncoderFor("image/png")), Ok);
    std::unique_ptr<TGPBitmap> Back(TGPBitmap::FromFile(Name));
    ASSERT_TRUE(Back->IsValid());
    EXPECT_NEAR(Back->GetHorizontalResolution(), 300, 0.5);
    EXPECT_NEAR(Back->GetVerticalResolution(), 150, 0.5);
    // An unknown encoder and an empty image fail with a status.
    TMemoryStream S;
    EXPECT_NE(B.Save(&S, CLSID()), Ok);
    TGPBitmap Empty;
    EXPECT_EQ(Empty.Save(&S, EncoderFor("image/png")), InvalidParameter);
    TGPImage Missing(Dir.filePath(QStringLiteral("missing.png")));
    EXPECT_FALSE(Missing.IsValid());
    // A missing file has a status of its own, distinct from that of a file that cannot be decoded.
    EXPECT_EQ(Missing.GetLastStatus(), FileNotFound);
}

// A stored resolution of up to 10^8 dpi (PNG) or 5 * 10^7 dpi (BMP) read and written again: the
// resolution is kept within 100,000 dpi so converting it back to dots per metre cannot overflow.
TEST(CodecResolution, HugeStoredResolutionIsClampedAndSavesAgain)
{
    const std::unique_ptr<TGPBitmap> SamplePtr = MakeSample();
    for (const char* Mime : {"image/png", "image/bmp"}) {
        SCOPED_TRACE(Mime);
        TMemoryStream S;
        ASSERT_EQ(SamplePtr->Save(&S, EncoderFor(Mime)), Ok);
        QByteArray File = S.ToBytes();
        if (File.startsWith("BM")) {
            // In a BMP the pixels per metre stand at offsets 38 (horizontal) and 42 (vertical).
            // The largest signed value, 2147483647, times 0.0254 is about 54.5 million dpi.
            Set32(File, 38, 0x7FFFFFFF);
            Set32(File, 42, 0x7FFFFFFF);
        } else {
            // Phys points at the chunk's type. The data follows 4 bytes later: two 4-byte
            // densities, then the unit byte at offset 12. The search relies on the PNG encoder
            // having written this chunk, which the next line checks.
            const qsizetype Phys = File.indexOf("pHYs");
            ASSERT_GT(Phys, 0);
            for (int I = 0; I < 8; ++I)
                File[Phys + 4 + I] = char(0xFF);
            File[Phys + 12] = 1; // unit metre
            // The checksum covers the type and the 9 data bytes, 13 in all, and follows them with
            // the highest byte first. It has to be computed after the patch, or a reader may
            // reject the chunk.
            const uLong Crc = crc32(0, reinterpret_cast<const Bytef*>(File.constData() + Phys), 13);
            for (int I = 0; I < 4; ++I)
                File[Phys + 13 + I] = char(Crc >> (24 - 8 * I));
        }
        TGPImage Huge(File);
        ASSERT_TRUE(Huge.IsValid());
        EXPECT_FLOAT_EQ(Huge.GetHorizontalResolution(), 100000);
        EXPECT_FLOAT_EQ(Huge.GetVerticalResolution(), 100000);
        TMemoryStream Again;
        ASSERT_EQ(Huge.Save(&Again, EncoderFor(Mime)), Ok);
        TGPImage Back(Again.ToBytes());
        ASSERT_TRUE(Back.IsValid());
        // 100,000 dpi is about 3,937,008 dots per metre. Rounding to a whole number there shifts
        // the result by far less than 1 dpi.
        EXPECT_NEAR(Back.GetHorizontalResolution(), 100000, 1);
        EXPECT_NEAR(Back.GetVerticalResolution(), 100000, 1);
    }
}

TEST(CodecDamage, TruncatedOrGarbageFilesFailWithoutCrash)
{
    const std::unique_ptr<TGPBitmap> SamplePtr = MakeSample();
    TGPBitmap& Sample = *SamplePtr;
    std::vector<QByteArray> Files;
    for (const char* Mime : {"image/png", "image/bmp", "image/tiff", "image/gif"}) {
        TMemoryStream S;
        EXPECT_EQ(Sample.Save(&S, EncoderFor(Mime)), Ok);
        Files.push_back(S.ToBytes());
    }
    Files.push_back(MakeJpeg(32, 32, 0xFF336699, TJpegKind::Progressive));
    Files.push_back(MakeJpeg(32, 32, 0xFF336699, TJpegKind::Rgb));
    Files.push_back(MakeEmf());
    Files.push_back(MakeWmf());
    for (const QByteArray& Whole : Files) {
        // The first four bytes in hex tell in a failure message which format was being cut.
        SCOPED_TRACE(Whole.left(4).toHex().toStdString());
        // A JPEG cut off after the start of its picture data shows what arrived.
        const qsizetype JpegScan = Whole.startsWith("\xFF\xD8") ? Whole.indexOf("\xFF\xDA") : Whole.size();
        // Cuts to nothing, to less than a full signature, to half, and to just short of the end.
        // The last shows that a loss of only 8 bytes is noticed too.
        for (const qsizetype Keep : {qsizetype(0), qsizetype(3), Whole.size() / 2, Whole.size() - 8}) {
            // FF DA starts the picture data of a JPEG. Cuts behind it are skipped because such a
            // file may load in part; for the other formats the limit is the full size, so no cut
            // is skipped.
            if (Keep > JpegScan)
                continue;
            TGPImage Cut(Whole.left(Keep));
            EXPECT_FALSE(Cut.IsValid()) << "kept " << Keep;
            EXPECT_NE(Cut.GetLastStatus(), Ok);
        }
        // The header kept but the body overwritten.
        QByteArray Garbage = Whole;
        // The first 16 bytes stay, so the file is still recognised and the damage reaches the
        // decoder itself. The filling varies with the index yet is the same on each run.
        for (qsizetype I = std::min<qsizetype>(16, Garbage.size()); I < Garbage.size(); ++I)
            Garbage[I] = char(0xA5 ^ I);
        TGPImage Broken(Garbage); // any status, no crash
        (void)Broken.GetWidth();
    }
    // A BMP header that claims a huge picture is refused before allocating it.
    QByteArray Huge("BM");
    // Together with "BM" this makes 54 bytes: the 14-byte file header and a 40-byte info header,
    // with no pixel data behind them.
    Huge.append(QByteArray(52, '\0'));
    Set32(Huge, 14, 40);
    // 60000 x 60000 pixels at 32 bits would need 14.4 billion bytes. Planes and bit depth are
    // filled in with usual values, so that the size is what stands out in this header.
    Set32(Huge, 18, 60000);
    Set32(Huge, 22, 60000);
    Huge[26] = 1;
    Huge[28] = 32;
    TGPImage HugeImage(Huge);
    EXPECT_FALSE(HugeImage.IsValid());
}

TEST(CodecMetafile, EmfLoadsAndDraws)
{
    TGPMetafile Meta(MakeEmf());
    ASSERT_TRUE(Meta.IsValid()) << Meta.GetLastStatus();
    EXPECT_EQ(Meta.GetType(), ImageTypeMetafile);
    EXPECT_EQ(Meta.GetMetafileType(), MetafileTypeEmf);
    EXPECT_EQ(Meta.GetWidth(), 100u);
    EXPECT_NEAR(Meta.GetHorizontalResolution(), 100, 0.5);
    TGPSizeF Physical;
    EXPECT_EQ(Meta.GetPhysicalDimension(Physical), Ok);
    // The physical size is in hundredths of a millimetre: 100 pixels at 100 dpi are one inch, or
    // 2540 units.
    EXPECT_NEAR(Physical.Width, 2540, 1);

    // Twice as wide as the metafile, so the plain and the mirrored drawing lie side by side and
    // can be sampled separately.
    TGPBitmap Target(200, 100);
    TGPGraphics G(&Target);
    G.Clear(0xFFFFFFFF);
    ASSERT_EQ(G.DrawImage(&Meta, TGPRectF{0, 0, 100, 100}), Ok);
    // Mirrored into the right half with a negative width.
    ASSERT_EQ(G.DrawImage(&Meta, TGPRectF{200, 0, -100, 100}), Ok);
    // The graphics is still alive when the pixels are read, so pending drawing has to reach the
    // bitmap first.
    G.Flush();
    ARGB Centre = 0, Corner = 0;
    EXPECT_EQ(Target.GetPixel(50, 50, Centre), Ok);
    EXPECT_EQ(Target.GetPixel(5, 5, Corner), Ok);
    EXPECT_TRUE(Near(Centre, 0xFFFF0000, 8)) << std::hex << Centre;
    EXPECT_EQ(Corner, 0xFFFFFFFFu);
    // The mirrored copy sits in the right half only where the square is.
    ARGB Mirrored = 0, Beside = 0;
    EXPECT_EQ(Target.GetPixel(150, 50, Mirrored), Ok);
    // The mirrored rectangle runs from x = 200 down to 100, so x = 105 lies in its margin and x =
    // 150 in its middle.
    EXPECT_EQ(Target.GetPixel(105, 50, Beside), Ok);
    EXPECT_TRUE(Near(Mirrored, 0xFFFF0000, 8)) << std::hex << Mirrored;
    EXPECT_EQ(Beside, 0xFFFFFFFFu);
}

TEST(CodecMetafile, WmfLoadsAndDraws)
{
    TGPImage Meta(MakeWmf());
    ASSERT_TRUE(Meta.IsValid()) << Meta.GetLastStatus();
    EXPECT_EQ(Meta.GetType(), ImageTypeMetafile);
    EXPECT_EQ(Meta.GetWidth(), 100u);
    TGPBitmap Target(100, 100);
    TGPGraphics G(&Target);
    G.Clear(0xFFFFFFFF);
    ASSERT_EQ(G.DrawImage(&Meta, TGPRectF{0, 0, 100, 100}), Ok);
    G.Flush();
    // The square covers 20..80 of the placeable frame, not the whole picture.
    ARGB Centre = 0, Outside = 0;
    EXPECT_EQ(Target.GetPixel(50, 50, Centre), Ok);
    EXPECT_EQ(Target.GetPixel(10, 50, Outside), Ok);
    EXPECT_TRUE(Near(Centre, 0xFFFF0000, 8)) << std::hex << Centre;
    EXPECT_EQ(Outside, 0xFFFFFFFFu);
}

TEST(CodecFrames, SingleFrameGifHasOneFrame)
{
    const std::unique_ptr<TGPBitmap> SamplePtr = MakeSample();
    TGPBitmap& Sample = *SamplePtr;
    TMemoryStream S;
    EXPECT_EQ(Sample.Save(&S, EncoderFor("image/gif")), Ok);
    S.SetPosition(0);
    TGPImage Gif(&S);
    EXPECT_EQ(Gif.GetFrameCount(FrameDimensionTime), 1u);
    // Frames count from 0, so with one frame the index 1 is already out of range.
    EXPECT_EQ(Gif.SelectActiveFrame(FrameDimensionTime, 1), InvalidParameter);
    EXPECT_EQ(Gif.SelectActiveFrame(FrameDimensionTime, 0), Ok);
}

// A GIF shows its first frame on its screen as Qt's reader draws it: in the frame's own colours or the
// screen's, cut at the screen's edge, on the frame's extent where the screen declares no size; around it
// the transparent entry, else the background colour, else black; interlaced rows in their places; later
// frames leave it as it is. The picture keeps the screen as 8-bit indices.
TEST(CodecGif, FirstFrameShowsOnItsScreenAsQtsReaderDrawsIt)
{
    // The two palettes share no colour, so a pixel shows which table it was looked up in.
    const std::vector<QRgb> four = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    const std::vector<QRgb> two = {qRgb(10, 20, 30), qRgb(200, 100, 50)};
    const std::pair<const char*, QByteArray> cases[] = {
        {"the whole screen", MakeGif(6, 4, four, 0, {{0, 0, 6, 4}})},
        {"background around", MakeGif(9, 7, four, 2, {{2, 3, 4, 2}})},
        {"transparent around", MakeGif(9, 7, four, 2, {{2, 3, 4, 2, {}, 1}})},
        {"beyond the screen's edge", MakeGif(5, 5, four, 1, {{3, 2, 6, 6}})},
        {"a screen of no size", MakeGif(0, 0, four, 1, {{3, 2, 4, 3}})},
        {"own colours, no screen colours", MakeGif(8, 8, {}, 0, {{1, 1, 3, 3, two}})},
        {"interlaced", MakeGif(7, 19, four, 0, {{0, 0, 7, 19, {}, -1, true}})},
        {"two frames", MakeGif(6, 6, four, 0, {{0, 0, 6, 6}, {1, 1, 3, 3, two, 0}})},
    };
    for (const auto& [name, gif] : cases) {
        SCOPED_TRACE(name);
        QImage expected;
        // Qt's own decoder supplies the expected picture. Both sides are compared as 32-bit ARGB,
        // because the loaded picture itself is kept as indices.
        ASSERT_TRUE(expected.loadFromData(gif, "GIF"));
        const TGPImage picture(gif);
        ASSERT_TRUE(picture.IsValid());
        EXPECT_EQ(picture.GetPixelFormat(), PixelFormat8bppIndexed);
        EXPECT_EQ(picture.ToQImage(), expected.convertToFormat(QImage::Format_ARGB32));
    }
    // Index 7 is the "two frames" entry; a case inserted before it would move it.
    EXPECT_EQ(TGPImage(cases[7].second).GetFrameCount(FrameDimensionTime), 2u);
    // A frame in colours of its own shows the screen's background colour around it, which Qt's reader
    // takes from the frame's table before reading it.
    const TGPBitmap own(MakeGif(8, 8, four, 3, {{1, 1, 3, 3, two}}));
    ARGB around = 0, inside = 0;
    EXPECT_EQ(own.GetPixel(0, 0, around), Ok);
    EXPECT_EQ(own.GetPixel(1, 1, inside), Ok);
    // Background index 3 is looked up in the screen's four colours and gives yellow. The frame's
    // own table has only two entries, so it could not supply this colour.
    EXPECT_EQ(around, 0xFFFFFF00u);
    EXPECT_EQ(inside, two[0]);
}

// GIF stores its sizes in 16 bits: a taller picture once came back 1 x 63,491 from 1 x 129,027.
TEST(CodecGif, SizesAbove65535AreRefusedNotTruncated)
{
    struct TCase {
        int32_t Width, Height;
        Status Expected;
    };
    // 65535 is the largest value 16 bits can hold. The first two cases exceed it in height and in
    // width; the third sits exactly on the limit and must still be saved. Cut to 16 bits, 129027
    // would become 129027 - 65536 = 63491.
    const TCase Cases[] = {{1, 129027, ValueOverflow}, {65536, 1, ValueOverflow}, {1, 65535, Ok}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Width << " x " << C.Height);
        TGPBitmap Picture(C.Width, C.Height, PixelFormat32bppARGB);
        // The bitmap itself may be this large, so a refusal further down comes from saving as GIF
        // and not from creating the picture.
        ASSERT_TRUE(Picture.IsValid());
        TMemoryStream Stream;
        EXPECT_EQ(Picture.Save(&Stream, EncoderFor("image/gif")), C.Expected);
        if (C.Expected != Ok) {
            // The size has to be checked before any output, since a refused save must leave the
            // stream empty.
            EXPECT_EQ(Stream.Size(), 0);
            continue;
        }
        Stream.SetPosition(0);
        TGPBitmap Back(&Stream);
        EXPECT_EQ(Back.GetWidth(), uint32_t(C.Width));
        EXPECT_EQ(Back.GetHeight(), uint32_t(C.Height));
    }
    // Saving to a file leaves no file behind.
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("hoch.gif"));
    TGPBitmap Tall(1, 129027, PixelFormat32bppARGB);
    EXPECT_EQ(Tall.Save(Name, EncoderFor("image/gif")), ValueOverflow);
    EXPECT_FALSE(QFile::exists(Name));
}

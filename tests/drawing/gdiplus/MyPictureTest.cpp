/*
 * Tests a picture holder that loads image bytes from a stream, offers them as a bitmap and writes
 * them out again. Bytes come in directly through ReadData, or as a named property that
 * DefineProperties writes with a tag and a length and ReadBinaryProperty reads back. Bitmaps
 * passed to SetImage or Assign are copied, so source and holder can change or end independently. A
 * failed load raises EReadError and leaves the holder empty, even if it held a picture before.
 */
#include "drawing/gdiplus/MyPicture.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 6 x 4 picture: left half red, right half blue.
std::unique_ptr<TGPBitmap> MakeBitmap()
{
    auto B = std::make_unique<TGPBitmap>(6, 4, PixelFormat32bppARGB);
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 6; ++X)
            B->SetPixel(X, Y, X < 3 ? 0xFFFF0000u : 0xFF0000FFu);
    return B;
}

QByteArray Encode(TGPBitmap* Bitmap, const CLSID& Clsid)
{
    TMemoryStream S;
    // The quality must be set before JpegEncoderParams is used. The value 100 keeps the colours
    // close enough for the checks on red and blue; the other encoders get no parameters.
    SetJpegQuality(100);
    EXPECT_EQ(Bitmap->Save(&S, Clsid, Clsid == JpegEncoderClsid() ? JpegEncoderParams() : nullptr), Ok);
    return S.ToBytes();
}

QByteArray WriteProperty(const TMyPicture& P)
{
    TMemoryStream S;
    {
        // The writer has to end before ToBytes, or bytes still in its buffer would be missing.
        TWriter W(&S, 4096);
        P.DefineProperties(&W, QStringLiteral("Symbol."));
    }
    return S.ToBytes();
}

void ReadProperty(TMyPicture& P, const QByteArray& Bytes)
{
    TBytesStream S(Bytes);
    TReader R(&S, 4096);
    // The name has to be read first, because ReadBinaryProperty expects the reader to stand on the
    // value behind it. It is made of the prefix given to DefineProperties and the word Data.
    EXPECT_EQ(R.ReadPropName(), QStringLiteral("Symbol.Data"));
    P.ReadBinaryProperty(&R);
}

} // namespace

TEST(MyPicture, EmptyPictureWritesNoProperty)
{
    TMyPicture P;
    EXPECT_TRUE(P.Empty());
    EXPECT_FALSE(P.HasData());
    EXPECT_EQ(P.CloneImage(), nullptr);
    // Not even the property name is written, so an empty picture leaves no trace in the stream.
    EXPECT_TRUE(WriteProperty(P).isEmpty());
}

TEST(MyPicture, PropertyHoldsTheImageFileBytesAfterTagAndLength)
{
    auto Png = MakeBitmap();
    const QByteArray File = Encode(Png.get(), PngEncoderClsid());
    TMyPicture P;
    TBytesStream In(File);
    P.ReadData(&In);
    ASSERT_FALSE(P.Empty());
    EXPECT_EQ(P.Width(), 6);
    EXPECT_EQ(P.Height(), 4);

    const QByteArray Stored = WriteProperty(P);
    const QByteArray Name = "Symbol.Data";
    ASSERT_GT(Stored.size(), 1 + Name.size() + 5);
    EXPECT_EQ(uint8_t(Stored[0]), Name.size());
    EXPECT_EQ(Stored.mid(1, Name.size()), Name);
    // One length byte and 11 characters put the tag at offset 12, the length at 13 to 16 and the
    // image file at 17.
    const int At = 1 + int(Name.size());
    EXPECT_EQ(uint8_t(Stored[At]), 0x0A);
    // The highest byte is widened to unsigned 32 bits before the shift by 24, which could
    // otherwise run into the sign bit of an int.
    const uint32_t Len = uint8_t(Stored[At + 1]) | (uint8_t(Stored[At + 2]) << 8) | (uint8_t(Stored[At + 3]) << 16) |
        (uint32_t(uint8_t(Stored[At + 4])) << 24);
    EXPECT_EQ(Len, uint32_t(Stored.size() - At - 5));
    EXPECT_TRUE(Stored.mid(At + 5).startsWith("\x89PNG"));

    TMyPicture Back;
    ReadProperty(Back, Stored);
    EXPECT_EQ(Back.Width(), 6);
    EXPECT_EQ(Back.Height(), 4);
    TGUID Raw;
    // The reloaded image still reports PNG, which is what allows it to be written again in the
    // same format.
    EXPECT_EQ(Back.Image()->GetRawFormat(Raw), Ok);
    EXPECT_EQ(Raw, ImageFormatPNG);
}

TEST(MyPicture, BitmapMadeInMemoryIsStoredAsBmp)
{
    auto B = MakeBitmap();
    TMyPicture P;
    P.SetImage(B.get());
    B->SetPixel(0, 0, 0xFF00FF00); // the picture keeps its own copy
    ARGB C = 0;
    EXPECT_EQ(P.Image()->GetPixel(0, 0, C), Ok);
    EXPECT_EQ(C, 0xFFFF0000u);
    TMemoryStream S;
    P.WriteData(&S);
    EXPECT_TRUE(S.ToBytes().startsWith("BM"));
}

TEST(MyPicture, SetImageAssignAndClone)
{
    auto B = MakeBitmap();
    TMyPicture P;
    P.SetImage(B.get());
    TGPBitmap* Held = P.Image();
    // Passing the image the holder already owns must change nothing. If the old image were freed
    // first, the argument would point to freed memory.
    P.SetImage(Held);
    EXPECT_EQ(P.Image(), Held);
    EXPECT_EQ(P.Width(), 6);

    TMyPicture Other;
    Other.Assign(&P);
    EXPECT_EQ(Other.Height(), 4);
    EXPECT_NE(Other.Image(), P.Image());
    // An object that is no picture is ignored and the contents stay, whereas null below empties
    // the holder.
    TObject Stranger;
    Other.Assign(&Stranger);
    EXPECT_FALSE(Other.Empty());
    auto Clone = Other.CloneImage();
    ASSERT_TRUE(Clone);
    EXPECT_NE(Clone.get(), Other.Image());
    Other.Assign(nullptr);
    EXPECT_TRUE(Other.Empty());
    P.SetImage(nullptr);
    EXPECT_TRUE(P.Empty());
    EXPECT_EQ(P.Width(), 0);
}

// Each format loads, draws and is written again in its own format.
TEST(MyPicture, EveryFormatLoadsDrawsAndKeepsItsFormat)
{
    struct Case {
        const char* Name;
        const CLSID& (*Clsid)();
        TGUID Raw;
        // Empty for TIFF, which has two possible beginnings and is checked separately.
        QByteArray Signature;
    };
    const Case Cases[] = {
        {"BMP", &BmpEncoderClsid, ImageFormatBMP, "BM"},
        {"PNG", &PngEncoderClsid, ImageFormatPNG, "\x89PNG"},
        {"GIF", &GifEncoderClsid, ImageFormatGIF, "GIF8"},
        {"TIFF", &TiffEncoderClsid, ImageFormatTIFF, QByteArray()},
        {"JPEG", &JpegEncoderClsid, ImageFormatJPEG, "\xFF\xD8"},
    };
    auto Source = MakeBitmap();
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QByteArray File = Encode(Source.get(), C.Clsid());
        TMyPicture P;
        TBytesStream In(File);
        P.ReadData(&In);
        ASSERT_FALSE(P.Empty());
        TGUID Raw;
        EXPECT_EQ(P.Image()->GetRawFormat(Raw), Ok);
        EXPECT_EQ(Raw, C.Raw);

        // The 6 x 4 picture is drawn at twice its size, so red meets blue at X 6. The samples at X
        // 2 and 10 keep clear of blending at that edge, and the loose limits allow for JPEG's
        // small colour errors.
        TGPBitmap Target(12, 8);
        TGPGraphics G(&Target);
        EXPECT_EQ(G.DrawImage(P.Image(), TGPRectF{0, 0, 12, 8}), Ok);
        ARGB Left = 0, Right = 0;
        EXPECT_EQ(Target.GetPixel(2, 4, Left), Ok);
        EXPECT_EQ(Target.GetPixel(10, 4, Right), Ok);
        EXPECT_GT(GetRed(Left), 200);
        EXPECT_LT(GetBlue(Left), 60);
        EXPECT_GT(GetBlue(Right), 200);

        TMemoryStream Out;
        P.WriteData(&Out);
        const QByteArray Written = Out.ToBytes();
        // A TIFF file begins with II or MM, depending on its byte order.
        if (C.Signature.isEmpty())
            EXPECT_TRUE(Written.startsWith("II*") || Written.startsWith("MM"));
        else
            EXPECT_TRUE(Written.startsWith(C.Signature));
    }
}

TEST(MyPicture, BadOrTruncatedDataRaiseAndLeaveThePictureEmpty)
{
    auto Source = MakeBitmap();
    const QByteArray Png = Encode(Source.get(), PngEncoderClsid());
    // The four inputs are no bytes at all, plain text, a PNG cut in half, and a BMP signature
    // followed by a nonsense header.
    const QByteArray Bad[] = {QByteArray(), QByteArray("not a picture at all"), Png.left(Png.size() / 2),
                              QByteArray("BM") + QByteArray(40, '\xFF')};
    for (const QByteArray& Data : Bad) {
        TMyPicture P;
        // The holder starts with a good picture, so the checks show that a failed load removes the
        // old one too.
        P.SetImage(Source.get());
        TBytesStream In(Data);
        EXPECT_THROW(P.ReadData(&In), EReadError);
        EXPECT_TRUE(P.Empty());
        EXPECT_EQ(P.Width(), 0);
    }
    // A stored length far beyond the data is refused before anything is allocated.
    QByteArray Stored;
    // Builds a property by hand: name length 11, name, tag, then the length F0 FF FF 7F, lowest
    // byte first. That is 2147483632, while only the small PNG follows.
    Stored.append(char(11)).append("Symbol.Data").append(char(0x0A)).append("\xF0\xFF\xFF\x7F", 4).append(Png);
    TMyPicture P;
    EXPECT_THROW(ReadProperty(P, Stored), EReadError);
    EXPECT_TRUE(P.Empty());
}

TEST(MyPicture, PictureTooLargeForMemoryRaisesItsOwnError)
{
    // A BMP header of 60,000 x 60,000 pixels of 32 bits: gigabytes once decoded.
    QByteArray Huge("BM");
    // Together with BM this makes 54 bytes, a file header of 14 and an info header of 40, with no
    // pixels behind them.
    Huge.append(QByteArray(52, '\0'));
    // Writes V with its lowest byte first, as BMP headers store numbers.
    const auto Set32 = [&](int Pos, uint32_t V) {
        for (int I = 0; I < 4; ++I)
            Huge[Pos + I] = char(V >> (8 * I));
    };
    // Header size, width and height, followed by one plane and 32 bits per pixel. 60000 x 60000 x
    // 4 comes to 14,400,000,000 bytes.
    Set32(14, 40);
    Set32(18, 60000);
    Set32(22, 60000);
    Huge[26] = 1;
    Huge[28] = 32;
    TMyPicture P;
    TBytesStream In(Huge);
    // EXPECT_THROW would check only the type. Corrupt data raises the same type, so the message
    // has to show that the size was the reason and name the limit.
    try {
        P.ReadData(&In);
        FAIL() << "accepted";
    } catch (const EReadError& E) {
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Das Bild ist zu groß"))) << E.Message().toStdString();
        EXPECT_TRUE(E.Message().contains(QStringLiteral("256 MB"))) << E.Message().toStdString();
    }
    EXPECT_TRUE(P.Empty());
}

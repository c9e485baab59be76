// Image identifiers: the format, frame-dimension and encoder GUIDs and the list of built-in codecs.
#include "platform/gdiplus/Image.h"

#include "platform/gdiplus/ImageShared.h"

using namespace GdipImage;

namespace {
// Format GUIDs differ only in their first 32 bits; the remaining fields are the same for all of
// them.
constexpr TGUID MakeFormatGuid(uint32_t D1)
{
    return TGUID{D1, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}
constexpr TGUID MakeEncoderGuid(uint32_t D1)
{
    return TGUID{D1, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}
} // namespace

// The helper is constexpr, so these constants are initialised at compile time and are ready before
// any dynamic initialiser runs.
const TGUID ImageFormatUndefined = MakeFormatGuid(0xB96B3CA9);
const TGUID ImageFormatMemoryBMP = MakeFormatGuid(0xB96B3CAA);
const TGUID ImageFormatBMP = MakeFormatGuid(0xB96B3CAB);
const TGUID ImageFormatEMF = MakeFormatGuid(0xB96B3CAC);
const TGUID ImageFormatWMF = MakeFormatGuid(0xB96B3CAD);
const TGUID ImageFormatJPEG = MakeFormatGuid(0xB96B3CAE);
const TGUID ImageFormatPNG = MakeFormatGuid(0xB96B3CAF);
const TGUID ImageFormatGIF = MakeFormatGuid(0xB96B3CB0);
const TGUID ImageFormatTIFF = MakeFormatGuid(0xB96B3CB1);
const TGUID ImageFormatEXIF = MakeFormatGuid(0xB96B3CB2);
// The first field jumps from 0xB96B3CB2 to 0xB96B3CB5 here, so a value cannot be found by counting
// on from its neighbour.
const TGUID ImageFormatIcon = MakeFormatGuid(0xB96B3CB5);

const TGUID FrameDimensionTime{0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};
const TGUID FrameDimensionResolution{0x84236F7B, 0x3BD3, 0x428F, {0x8D, 0xAB, 0x4E, 0xA1, 0x43, 0x9C, 0xA3, 0x15}};
const TGUID FrameDimensionPage{0x7462DC86, 0x6180, 0x4C7E, {0x8E, 0x3F, 0xEE, 0x73, 0x33, 0xA7, 0xA4, 0x83}};

const TGUID EncoderCompression{0xE09D739D, 0xCCD4, 0x44EE, {0x8E, 0xBA, 0x3F, 0xBF, 0x8B, 0xE4, 0xFC, 0x58}};
const TGUID EncoderColorDepth{0x66087055, 0xAD66, 0x4C7C, {0x9A, 0x18, 0x38, 0xA2, 0x31, 0x0B, 0x83, 0x37}};
const TGUID EncoderScanMethod{0x3A4E2661, 0x3109, 0x4E56, {0x85, 0x36, 0x42, 0xC1, 0x56, 0xE7, 0xDC, 0xFA}};
const TGUID EncoderVersion{0x24D18C76, 0x814A, 0x41A4, {0xBF, 0x53, 0x1C, 0x21, 0x9C, 0xCC, 0xF7, 0x97}};
const TGUID EncoderRenderMethod{0x6D42C53A, 0x229A, 0x4825, {0x8B, 0xB7, 0x5C, 0x99, 0xE2, 0xB9, 0xA8, 0xB8}};
const TGUID EncoderQuality{0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};
const TGUID EncoderTransformation{0x8D0EB2D1, 0xA58E, 0x4EA8, {0xAA, 0x14, 0x10, 0x80, 0x74, 0xB7, 0xB6, 0xF9}};
const TGUID EncoderLuminanceTable{0xEDB33BCE, 0x0266, 0x4A77, {0xB9, 0x04, 0x27, 0x21, 0x60, 0x99, 0xE7, 0x17}};
const TGUID EncoderChrominanceTable{0xF2E455DC, 0x09B3, 0x4316, {0x82, 0x60, 0x67, 0x6A, 0xDA, 0x32, 0x48, 0x1C}};
const TGUID EncoderSaveFlag{0x292266FC, 0xAC40, 0x47BF, {0x8C, 0xFC, 0xA8, 0x5B, 0x89, 0xA6, 0x55, 0xDE}};

namespace {

// One row of the codec table, kept as plain pointers and numbers; CodecList turns it into a
// TImageCodecInfo with QString texts.
struct TCodecEntry {
    // Only the first GUID field is stored; MakeEncoderGuid supplies the rest.
    uint32_t ClsidD1;
    // Points at the public constant, so the FormatID copied from it compares equal to that
    // constant when TGPImage::Save picks its encoding branch.
    const TGUID* Format;
    const char* Name;
    const char* Description;
    const char* Extensions;
    const char* Mime;
    // False marks a format that can be read but not saved; CodecList(true) leaves such rows out.
    bool Encoder;
};

// Row order is the order callers see in both lists. Five rows can encode, so the encoder list has
// 5 entries and the decoder list all 8. Setting Encoder to true also requires a matching branch in
// TGPImage::Save, or saving ends in Win32Error.
const TCodecEntry Codecs[] = {
    {0x557CF400, &ImageFormatBMP, "Built-in BMP Codec", "BMP", "*.BMP;*.DIB;*.RLE", "image/bmp", true},
    {0x557CF401, &ImageFormatJPEG, "Built-in JPEG Codec", "JPEG", "*.JPG;*.JPEG;*.JPE;*.JFIF", "image/jpeg", true},
    {0x557CF402, &ImageFormatGIF, "Built-in GIF Codec", "GIF", "*.GIF", "image/gif", true},
    {0x557CF405, &ImageFormatTIFF, "Built-in TIFF Codec", "TIFF", "*.TIF;*.TIFF", "image/tiff", true},
    {0x557CF406, &ImageFormatPNG, "Built-in PNG Codec", "PNG", "*.PNG", "image/png", true},
    {0x557CF403, &ImageFormatEMF, "Built-in EMF Codec", "EMF", "*.EMF", "image/x-emf", false},
    {0x557CF404, &ImageFormatWMF, "Built-in WMF Codec", "WMF", "*.WMF", "image/x-wmf", false},
    {0x557CF407, &ImageFormatIcon, "Built-in ICO Codec", "ICO", "*.ICO", "image/x-icon", false},
};

} // namespace

namespace GdipImage {

// Builds a fresh list on each call. False does not mean "decoders that cannot encode": it returns
// every row.
QList<TImageCodecInfo> CodecList(bool Encoders)
{
    QList<TImageCodecInfo> List;
    for (const TCodecEntry& E : Codecs) {
        if (Encoders && !E.Encoder)
            continue;
        TImageCodecInfo Info;
        // A codec has the same Clsid in both lists; JPEG, for one, starts with 0x557CF401 either
        // way.
        Info.Clsid = MakeEncoderGuid(E.ClsidD1);
        Info.FormatID = *E.Format;
        Info.CodecName = QString::fromLatin1(E.Name);
        Info.FormatDescription = QString::fromLatin1(E.Description);
        Info.FilenameExtension = QString::fromLatin1(E.Extensions);
        Info.MimeType = QString::fromLatin1(E.Mime);
        // The encoder flag follows the list asked for, not the row: BMP carries it in the encoder
        // list but not in the decoder list, while the decoder flag is set in both.
        Info.Flags = ImageCodecFlagsBuiltin | ImageCodecFlagsSupportBitmap | ImageCodecFlagsDecoder |
            (Encoders ? ImageCodecFlagsEncoder : 0);
        List.append(Info);
    }
    return List;
}

} // namespace GdipImage

namespace {

// Shared by both public getters. On InvalidParameter nothing has been written to Out.
Status FillCodecs(bool Encoders, uint32_t Num, uint32_t Size, TImageCodecInfo* Out)
{
    const QList<TImageCodecInfo> List = CodecList(Encoders);
    // Num must match the list exactly, so 4 or 6 is refused for the 5 encoders, while Size is in
    // bytes and may be larger than needed.
    if (!Out || Num != uint32_t(List.size()) || Size < Num * sizeof(TImageCodecInfo))
        return InvalidParameter;
    // Elements are copy-assigned, so Out must point to Num constructed objects rather than raw
    // memory.
    for (uint32_t I = 0; I < Num; ++I)
        Out[I] = List[I];
    return Ok;
}

} // namespace

// First half of a two-step query: the caller allocates from these results, then passes the same
// two numbers to GetImageEncoders.
Status GetImageEncodersSize(uint32_t& NumEncoders, uint32_t& Size)
{
    NumEncoders = uint32_t(CodecList(true).size());
    Size = NumEncoders * uint32_t(sizeof(TImageCodecInfo));
    return Ok;
}

Status GetImageEncoders(uint32_t NumEncoders, uint32_t Size, TImageCodecInfo* Encoders)
{
    return FillCodecs(true, NumEncoders, Size, Encoders);
}

Status GetImageDecodersSize(uint32_t& NumDecoders, uint32_t& Size)
{
    // Counts the same list that FillCodecs later checks against, so the two steps agree.
    NumDecoders = uint32_t(CodecList(false).size());
    Size = NumDecoders * uint32_t(sizeof(TImageCodecInfo));
    return Ok;
}

Status GetImageDecoders(uint32_t NumDecoders, uint32_t Size, TImageCodecInfo* Decoders)
{
    return FillCodecs(false, NumDecoders, Size, Decoders);
}

QList<TImageCodecInfo> ImageEncoderList() { return CodecList(true); }

#include "platform/gdiplus/Image.h"

#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/rtl/Streams.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstring>

using namespace GdipCodecs;

// ---------------------------------------------------------------- identifiers

namespace {
constexpr TGUID MakeFormatGuid(uint32_t D1)
{
    return TGUID{D1, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}
constexpr TGUID MakeEncoderGuid(uint32_t D1)
{
    return TGUID{D1, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}
} // namespace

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

struct TCodecEntry {
    uint32_t ClsidD1;
    const TGUID* Format;
    const char* Name;
    const char* Description;
    const char* Extensions;
    const char* Mime;
    bool Encoder;
};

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

QList<TImageCodecInfo> CodecList(bool Encoders)
{
    QList<TImageCodecInfo> List;
    for (const TCodecEntry& E : Codecs) {
        if (Encoders && !E.Encoder)
            continue;
        TImageCodecInfo Info;
        Info.Clsid = MakeEncoderGuid(E.ClsidD1);
        Info.FormatID = *E.Format;
        Info.CodecName = QString::fromLatin1(E.Name);
        Info.FormatDescription = QString::fromLatin1(E.Description);
        Info.FilenameExtension = QString::fromLatin1(E.Extensions);
        Info.MimeType = QString::fromLatin1(E.Mime);
        Info.Flags = ImageCodecFlagsBuiltin | ImageCodecFlagsSupportBitmap | ImageCodecFlagsDecoder |
                     (Encoders ? ImageCodecFlagsEncoder : 0);
        List.append(Info);
    }
    return List;
}

Status FillCodecs(bool Encoders, uint32_t Num, uint32_t Size, TImageCodecInfo* Out)
{
    const QList<TImageCodecInfo> List = CodecList(Encoders);
    if (!Out || Num != uint32_t(List.size()) || Size < Num * sizeof(TImageCodecInfo))
        return InvalidParameter;
    for (uint32_t I = 0; I < Num; ++I)
        Out[I] = List[I];
    return Ok;
}

} // namespace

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
    NumDecoders = uint32_t(CodecList(false).size());
    Size = NumDecoders * uint32_t(sizeof(TImageCodecInfo));
    return Ok;
}

Status GetImageDecoders(uint32_t NumDecoders, uint32_t Size, TImageCodecInfo* Decoders)
{
    return FillCodecs(false, NumDecoders, Size, Decoders);
}

QList<TImageCodecInfo> ImageEncoderList() { return CodecList(true); }

// ---------------------------------------------------------------- pixel formats

QImage::Format QtFormatOfPixelFormat(::PixelFormat Format)
{
    switch (Format) {
    case PixelFormat32bppARGB: return QImage::Format_ARGB32;
    case PixelFormat32bppPARGB: return QImage::Format_ARGB32_Premultiplied;
    case PixelFormat32bppRGB: return QImage::Format_RGB32;
    case PixelFormat24bppRGB: return QImage::Format_BGR888;
    case PixelFormat16bppRGB565: return QImage::Format_RGB16;
    case PixelFormat16bppRGB555: return QImage::Format_RGB555;
    case PixelFormat16bppGrayScale: return QImage::Format_Grayscale16;
    case PixelFormat8bppIndexed: return QImage::Format_Indexed8;
    case PixelFormat1bppIndexed: return QImage::Format_Mono;
    default: return QImage::Format_Invalid;
    }
}

namespace {

bool KnownPixelFormat(::PixelFormat F)
{
    switch (F) {
    case PixelFormat1bppIndexed: case PixelFormat4bppIndexed: case PixelFormat8bppIndexed:
    case PixelFormat16bppGrayScale: case PixelFormat16bppRGB555: case PixelFormat16bppRGB565:
    case PixelFormat16bppARGB1555: case PixelFormat24bppRGB: case PixelFormat32bppRGB:
    case PixelFormat32bppARGB: case PixelFormat32bppPARGB: case PixelFormat48bppRGB:
    case PixelFormat64bppARGB: case PixelFormat64bppPARGB:
        return true;
    default:
        return false;
    }
}

// The Qt format a bitmap of the pixel format keeps its pixels in.
QImage::Format StorageFormat(::PixelFormat F)
{
    switch (F) {
    case PixelFormat32bppPARGB: case PixelFormat64bppPARGB: return QImage::Format_ARGB32_Premultiplied;
    case PixelFormat32bppRGB: case PixelFormat24bppRGB: case PixelFormat48bppRGB: return QImage::Format_RGB32;
    case PixelFormat16bppRGB565: return QImage::Format_RGB16;
    case PixelFormat16bppRGB555: return QImage::Format_RGB555;
    case PixelFormat16bppGrayScale: return QImage::Format_Grayscale16;
    case PixelFormat1bppIndexed: case PixelFormat4bppIndexed: case PixelFormat8bppIndexed:
        return QImage::Format_Indexed8;
    default: return QImage::Format_ARGB32;
    }
}

// The platform's default palettes of new indexed bitmaps: black and white, the 16 VGA colours,
// the 216-colour cube after the 16 system colours for 8 bits.
QList<QRgb> DefaultPalette(::PixelFormat F)
{
    static const QRgb Vga[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                 0xFF008080, 0xFF808080, 0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    QList<QRgb> P;
    if (F == PixelFormat1bppIndexed)
        return {0xFF000000, 0xFFFFFFFF};
    for (QRgb C : Vga)
        P.append(C);
    if (F == PixelFormat4bppIndexed)
        return P;
    while (P.size() < 40)
        P.append(0xFF000000);
    for (int R = 0; R < 6; ++R)
        for (int G = 0; G < 6; ++G)
            for (int B = 0; B < 6; ++B)
                P.append(qRgb(R * 51, G * 51, B * 51));
    while (P.size() < 256)
        P.append(0xFF000000);
    return P;
}

int PaletteLimit(::PixelFormat F) { return F == PixelFormat1bppIndexed ? 2 : F == PixelFormat4bppIndexed ? 16 : 256; }

// Converts to the storage of F; indexed targets keep the source's palette when it fits, else
// they map onto the default palette.
QImage ConvertForFormat(const QImage& Source, ::PixelFormat F)
{
    const QImage::Format Target = StorageFormat(F);
    if (Target != QImage::Format_Indexed8) {
        QImage Result = Source.convertToFormat(Target);
        return Result;
    }
    const int Limit = PaletteLimit(F);
    if (Source.format() == QImage::Format_Indexed8 && Source.colorCount() <= Limit)
        return Source;
    if ((Source.format() == QImage::Format_Mono || Source.format() == QImage::Format_MonoLSB) && Limit >= 2)
        return Source.convertToFormat(QImage::Format_Indexed8);
    return Source.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_Indexed8, DefaultPalette(F),
                                                                         Qt::ThresholdDither);
}

// Pixel formats of decoded pictures, as the platform reports them.
::PixelFormat DecodedPixelFormat(const QImage& Image, TImageKind Kind, const QByteArray& Data)
{
    switch (Image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return PixelFormat1bppIndexed;
    case QImage::Format_Indexed8:
        if (Kind != TImageKind::Gif && Image.colorCount() <= 2)
            return PixelFormat1bppIndexed;
        if (Kind != TImageKind::Gif && Image.colorCount() <= 16)
            return PixelFormat4bppIndexed;
        return PixelFormat8bppIndexed;
    case QImage::Format_Grayscale8:
        return PixelFormat8bppIndexed;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA64:
        return PixelFormat32bppARGB;
    case QImage::Format_RGB16:
        return PixelFormat16bppRGB565;
    case QImage::Format_RGB555:
        return PixelFormat16bppRGB555;
    default:
        break;
    }
    if (Kind == TImageKind::Bmp) {
        const int Bits = Data.size() > 29 ? uint8_t(Data[28]) | uint8_t(Data[29]) << 8 : 24;
        if (Bits == 32)
            return PixelFormat32bppRGB;
        if (Bits == 16)
            return PixelFormat16bppRGB555;
    }
    return PixelFormat24bppRGB;
}

const TGUID& RawFormatOf(TImageKind Kind)
{
    switch (Kind) {
    case TImageKind::Bmp: return ImageFormatBMP;
    case TImageKind::Png: return ImageFormatPNG;
    case TImageKind::Gif: return ImageFormatGIF;
    case TImageKind::Tiff: return ImageFormatTIFF;
    case TImageKind::Jpeg: return ImageFormatJPEG;
    case TImageKind::Emf: return ImageFormatEMF;
    case TImageKind::Wmf: return ImageFormatWMF;
    case TImageKind::Icon: return ImageFormatIcon;
    default: return ImageFormatUndefined;
    }
}

QByteArray ReadStreamRest(TStream* Stream, bool& Ok)
{
    Ok = false;
    if (!Stream)
        return {};
    try {
        const int64_t Rest = Stream->Remaining();
        if (Rest <= 0 || Rest > int64_t(1) << 31)
            return {};
        QByteArray Bytes = Stream->ReadBytes(Rest);
        Ok = true;
        return Bytes;
    } catch (...) {
        return {};
    }
}

} // namespace

// ---------------------------------------------------------------- TGPImage

struct TGPImage::TLockState {
    TGPRect Rect;
    ImageLockMode Flags = 0;
    ::PixelFormat Format = 0;
    bool Direct = false;          // Scan0 points into the bitmap itself
    QImage Buffer;                // converted pixels when not direct
    QByteArray Packed;            // 4bpp and 1555 data packed by hand
    void* UserScan0 = nullptr;
    int32_t UserStride = 0;
};

TGPImage::TGPImage() = default;
TGPImage::~TGPImage() = default;

TGPImage::TGPImage(const QString& FileName, bool) { LoadFile(FileName); }

TGPImage::TGPImage(TStream* Stream, bool) { LoadStream(Stream); }

Status TGPImage::LoadFile(const QString& FileName)
{
    QFile File(FileName);
    if (!File.exists())
        return Fail(FileNotFound);
    if (!File.open(QIODevice::ReadOnly))
        return Fail(AccessDenied);
    if (File.size() > (int64_t(1) << 31))
        return Fail(OutOfMemory);
    return LoadBytes(File.readAll());
}

Status TGPImage::LoadStream(TStream* Stream)
{
    bool Read = false;
    const QByteArray Bytes = ReadStreamRest(Stream, Read);
    if (!Read)
        return Fail(Stream ? OutOfMemory : InvalidParameter);
    return LoadBytes(Bytes);
}

TGPImage::TGPImage(const QByteArray& EncodedBytes) { LoadBytes(EncodedBytes); }

TGPImage* TGPImage::FromFile(const QString& FileName, bool Icm) { return new TGPImage(FileName, Icm); }
TGPImage* TGPImage::FromStream(TStream* Stream, bool Icm) { return new TGPImage(Stream, Icm); }

Status TGPImage::Fail(Status S)
{
    FKind = TKind::None;
    FImage = QImage();
    FSvg.reset();
    return SetStatus(S);
}

Status TGPImage::CheckValid() const { return FKind == TKind::None ? SetStatus(InvalidParameter) : Ok; }

void TGPImage::SetBitmap(const QImage& Image, ::PixelFormat Format)
{
    FKind = TKind::Bitmap;
    FImage = Image;
    FPixelFormat = Format;
    FSvg.reset();
}

Status TGPImage::LoadBytes(const QByteArray& Data)
{
    const TImageKind Kind = SniffKind(Data);
    if (Kind == TImageKind::Unknown)
        return Fail(Data.isEmpty() ? InvalidParameter : OutOfMemory);
    FEncoded.clear();
    FRawFormat = RawFormatOf(Kind);
    if (Kind == TImageKind::Emf || Kind == TImageKind::Wmf) {
        QByteArray Svg;
        double W = 0, H = 0, DpiX = 96, DpiY = 96;
        const bool Converted = Kind == TImageKind::Emf ? EmfToSvg(Data, Svg, W, H, DpiX, DpiY)
                                                       : WmfToSvg(Data, Svg, W, H, DpiX, DpiY);
        if (!Converted)
            return Fail(OutOfMemory);
        auto Renderer = std::make_shared<QSvgRenderer>(Svg);
        if (!Renderer->isValid())
            return Fail(OutOfMemory);
        FKind = TKind::Metafile;
        FSvg = Renderer;
        FMetaSize = QSizeF(W, H);
        FDpiX = DpiX;
        FDpiY = DpiY;
        FMetaType = Kind == TImageKind::Emf ? MetafileTypeEmf
                    : (uint8_t(Data[0]) == 0xD7 ? MetafileTypeWmfPlaceable : MetafileTypeWmf);
        FPixelFormat = PixelFormat32bppRGB;
        FFlags = ImageFlagsScalable | ImageFlagsColorSpaceRGB;
        return Ok;
    }
    TDecoded Decoded;
    if (!DecodeRaster(Data, Kind, Decoded, 0))
        return Fail(OutOfMemory);
    const ::PixelFormat Format = DecodedPixelFormat(Decoded.Image, Kind, Data);
    SetBitmap(ConvertForFormat(Decoded.Image, Format), Format);
    if (FImage.isNull())
        return Fail(OutOfMemory);
    FDpiX = Decoded.DpiX;
    FDpiY = Decoded.DpiY;
    FFrameCount = Decoded.FrameCount;
    FActiveFrame = 0;
    if (FFrameCount > 1)
        FEncoded = Data;
    FFlags = ImageFlagsColorSpaceRGB | ImageFlagsHasRealPixelSize | ImageFlagsReadOnly |
             (IsAlphaPixelFormat(Format) || FImage.hasAlphaChannel() ? ImageFlagsHasAlpha : 0);
    return Ok;
}

TGPImage* TGPImage::Clone() const
{
    auto* Copy = FKind == TKind::Metafile ? static_cast<TGPImage*>(new TGPMetafile()) : new TGPBitmap();
    if (FKind == TKind::None) {
        Copy->SetStatus(InvalidParameter);
        return Copy;
    }
    Copy->FKind = FKind;
    Copy->FImage = FImage.copy();
    Copy->FPixelFormat = FPixelFormat;
    Copy->FRawFormat = FRawFormat;
    Copy->FDpiX = FDpiX;
    Copy->FDpiY = FDpiY;
    Copy->FFlags = FFlags;
    Copy->FEncoded = FEncoded;
    Copy->FFrameCount = FFrameCount;
    Copy->FActiveFrame = FActiveFrame;
    Copy->FSvg = FSvg;
    Copy->FMetaSize = FMetaSize;
    Copy->FMetaType = FMetaType;
    return Copy;
}

ImageType TGPImage::GetType() const
{
    switch (FKind) {
    case TKind::Bitmap: return ImageTypeBitmap;
    case TKind::Metafile: return ImageTypeMetafile;
    default: SetStatus(InvalidParameter); return ImageTypeUnknown;
    }
}

uint32_t TGPImage::GetWidth() const
{
    if (CheckValid() != Ok)
        return 0;
    return FKind == TKind::Metafile ? uint32_t(std::lround(FMetaSize.width())) : uint32_t(FImage.width());
}

uint32_t TGPImage::GetHeight() const
{
    if (CheckValid() != Ok)
        return 0;
    return FKind == TKind::Metafile ? uint32_t(std::lround(FMetaSize.height())) : uint32_t(FImage.height());
}

float TGPImage::GetHorizontalResolution() const { return CheckValid() == Ok ? float(FDpiX) : 0.0f; }
float TGPImage::GetVerticalResolution() const { return CheckValid() == Ok ? float(FDpiY) : 0.0f; }
uint32_t TGPImage::GetFlags() const { return CheckValid() == Ok ? FFlags : 0; }

Status TGPImage::GetPhysicalDimension(TGPSizeF& Size) const
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    // Metafiles measure in 0.01 mm, bitmaps in pixels.
    if (FKind == TKind::Metafile)
        Size = {float(FMetaSize.width() / FDpiX * 2540.0), float(FMetaSize.height() / FDpiY * 2540.0)};
    else
        Size = {float(FImage.width()), float(FImage.height())};
    return Ok;
}

Status TGPImage::GetBounds(TGPRectF& SrcRect, Unit& SrcUnit) const
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    SrcRect = {0, 0, float(GetWidth()), float(GetHeight())};
    SrcUnit = UnitPixel;
    return Ok;
}

Status TGPImage::GetRawFormat(TGUID& Format) const
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    Format = FRawFormat;
    return Ok;
}

::PixelFormat TGPImage::GetPixelFormat() const { return CheckValid() == Ok ? FPixelFormat : PixelFormatUndefined; }

QList<ARGB> TGPImage::GetPalette() const
{
    QList<ARGB> List;
    if (FKind == TKind::Bitmap && IsIndexedPixelFormat(FPixelFormat))
        for (QRgb C : FImage.colorTable())
            List.append(ARGB(C));
    return List;
}

Status TGPImage::SetPalette(const QList<ARGB>& Palette)
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    if (FKind != TKind::Bitmap || !IsIndexedPixelFormat(FPixelFormat) || Palette.isEmpty() ||
        Palette.size() > PaletteLimit(FPixelFormat))
        return SetStatus(InvalidParameter);
    QList<QRgb> Table;
    for (ARGB C : Palette)
        Table.append(QRgb(C));
    // Pixels pointing past the new table would be undefined; keep the table at least as long.
    while (Table.size() < FImage.colorCount())
        Table.append(0xFF000000);
    FImage.setColorTable(Table);
    return Ok;
}

TGPImage* TGPImage::GetThumbnailImage(uint32_t ThumbWidth, uint32_t ThumbHeight) const
{
    auto* Thumb = new TGPBitmap();
    if (CheckValid() != Ok) {
        Thumb->SetStatus(InvalidParameter);
        return Thumb;
    }
    if (ThumbWidth == 0 && ThumbHeight == 0)
        ThumbWidth = ThumbHeight = 120;
    if (ThumbWidth == 0 || ThumbHeight == 0 || ThumbWidth > 16384 || ThumbHeight > 16384) {
        Thumb->SetStatus(InvalidParameter);
        return Thumb;
    }
    QImage Result(int(ThumbWidth), int(ThumbHeight), QImage::Format_ARGB32);
    Result.fill(0);
    {
        QPainter P(&Result);
        P.setRenderHint(QPainter::SmoothPixmapTransform);
        DrawTo(P, QRectF(0, 0, ThumbWidth, ThumbHeight), QRectF(0, 0, GetWidth(), GetHeight()), true);
    }
    Thumb->SetBitmap(Result, PixelFormat32bppARGB);
    Thumb->FRawFormat = ImageFormatMemoryBMP;
    Thumb->FDpiX = FDpiX;
    Thumb->FDpiY = FDpiY;
    return Thumb;
}

uint32_t TGPImage::GetFrameDimensionsCount() const { return CheckValid() == Ok ? 1 : 0; }

Status TGPImage::GetFrameDimensionsList(TGUID* DimensionIDs, uint32_t Count) const
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    if (!DimensionIDs || Count < 1)
        return SetStatus(InvalidParameter);
    DimensionIDs[0] = FRawFormat == ImageFormatGIF ? FrameDimensionTime : FrameDimensionPage;
    return Ok;
}

uint32_t TGPImage::GetFrameCount(const TGUID& DimensionID) const
{
    if (CheckValid() != Ok)
        return 0;
    const TGUID Own = FRawFormat == ImageFormatGIF ? FrameDimensionTime : FrameDimensionPage;
    if (!(DimensionID == Own)) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return uint32_t(FFrameCount);
}

Status TGPImage::SelectActiveFrame(const TGUID& DimensionID, uint32_t FrameIndex)
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    const TGUID Own = FRawFormat == ImageFormatGIF ? FrameDimensionTime : FrameDimensionPage;
    if (!(DimensionID == Own) || FrameIndex >= uint32_t(FFrameCount))
        return SetStatus(InvalidParameter);
    if (int(FrameIndex) == FActiveFrame)
        return Ok;
    TDecoded Decoded;
    const TImageKind Kind = SniffKind(FEncoded);
    if (!DecodeRaster(FEncoded, Kind, Decoded, int(FrameIndex)))
        return SetStatus(GenericError);
    const ::PixelFormat Format = DecodedPixelFormat(Decoded.Image, Kind, FEncoded);
    FImage = ConvertForFormat(Decoded.Image, Format);
    FPixelFormat = Format;
    FActiveFrame = int(FrameIndex);
    return Ok;
}

Status TGPImage::RotateFlip(RotateFlipType Type)
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    if (FKind != TKind::Bitmap)
        return SetStatus(NotImplemented);
    if (FLock)
        return SetStatus(WrongState);
    if (Type < RotateNoneFlipNone || Type > Rotate270FlipX)
        return SetStatus(InvalidParameter);
    // The rotation (clockwise) comes first, then the horizontal flip.
    const int Turns = int(Type) & 3;
    const bool FlipX = (int(Type) & 4) != 0;
    QImage Result = FImage;
    if (Turns != 0) {
        QTransform T;
        T.rotate(90.0 * Turns);
        Result = Result.transformed(T, Qt::FastTransformation);
        if (Result.format() != FImage.format())
            Result = Result.convertToFormat(FImage.format(), FImage.colorTable());
        if (Turns % 2 == 1)
            std::swap(FDpiX, FDpiY);
    }
    if (FlipX)
        Result = Result.mirrored(true, false);
    FImage = Result;
    return Ok;
}

QImage TGPImage::ToQImage() const
{
    if (FKind == TKind::Bitmap)
        return FImage.convertToFormat(QImage::Format_ARGB32);
    if (FKind == TKind::Metafile) {
        QImage Result(std::max(1, int(GetWidth())), std::max(1, int(GetHeight())), QImage::Format_ARGB32);
        Result.fill(0);
        QPainter P(&Result);
        P.setRenderHint(QPainter::Antialiasing);
        DrawTo(P, QRectF(0, 0, Result.width(), Result.height()), QRectF(0, 0, GetWidth(), GetHeight()), true);
        P.end();
        return Result;
    }
    return {};
}

void TGPImage::DrawTo(QPainter& Painter, const QRectF& Dest, const QRectF& Source, bool Smooth) const
{
    if (FKind == TKind::Bitmap) {
        Painter.save();
        Painter.setRenderHint(QPainter::SmoothPixmapTransform, Smooth);
        // Mirrored rectangles (negative width or height) flip the picture.
        QRectF D = Dest;
        QTransform Flip;
        if (D.width() < 0 || D.height() < 0) {
            const QRectF N = D.normalized();
            Flip.translate(N.center().x(), N.center().y());
            Flip.scale(D.width() < 0 ? -1 : 1, D.height() < 0 ? -1 : 1);
            Flip.translate(-N.center().x(), -N.center().y());
            D = N;
        }
        QRectF S = Source;
        if (S.width() < 0 || S.height() < 0) {
            const QRectF N = S.normalized();
            QTransform F2;
            F2.translate(D.center().x(), D.center().y());
            F2.scale(S.width() < 0 ? -1 : 1, S.height() < 0 ? -1 : 1);
            F2.translate(-D.center().x(), -D.center().y());
            Flip = F2 * Flip;
            S = N;
        }
        Painter.setTransform(Flip, true);
        if (FImage.format() == QImage::Format_ARGB32 || FImage.format() == QImage::Format_ARGB32_Premultiplied ||
            FImage.format() == QImage::Format_RGB32)
            Painter.drawImage(D, FImage, S);
        else
            Painter.drawImage(D, FImage.convertToFormat(QImage::Format_ARGB32), S);
        Painter.restore();
        return;
    }
    if (FKind == TKind::Metafile && FSvg) {
        const QRectF Full(0, 0, FMetaSize.width(), FMetaSize.height());
        if (Source.width() == 0 || Source.height() == 0)
            return;
        Painter.save();
        Painter.setRenderHint(QPainter::Antialiasing, true);
        // Map the source part of the metafile's frame onto Dest, mirrored where a size is negative.
        QTransform T;
        T.translate(Dest.x(), Dest.y());
        T.scale(Dest.width() / Source.width(), Dest.height() / Source.height());
        T.translate(-Source.x(), -Source.y());
        Painter.setTransform(T, true);
        Painter.setClipRect(Source.normalized(), Qt::IntersectClip);
        FSvg->render(&Painter, Full);
        Painter.restore();
    }
}

// ---------------------------------------------------------------- saving

namespace {

int QualityOf(const TEncoderParameters* Params)
{
    if (!Params)
        return 75;
    for (uint32_t I = 0; I < Params->Count && I < 64; ++I) {
        const TEncoderParameter& P = Params->Parameter[I];
        if (P.Guid == EncoderQuality && P.NumberOfValues >= 1 && P.Value &&
            (P.Type == EncoderParameterValueTypeLong || P.Type == EncoderParameterValueTypeLongRange))
            return int(std::min<uint32_t>(*static_cast<const uint32_t*>(P.Value), 100));
    }
    return 75;
}

} // namespace

Status TGPImage::Save(TStream* Stream, const CLSID& ClsidEncoder, const TEncoderParameters* Params)
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    if (!Stream)
        return SetStatus(InvalidParameter);
    const QList<TImageCodecInfo> Encoders = CodecList(true);
    const TImageCodecInfo* Codec = nullptr;
    for (const TImageCodecInfo& E : Encoders)
        if (E.Clsid == ClsidEncoder)
            Codec = &E;
    if (!Codec)
        return SetStatus(FileNotFound);
    const QImage Picture = FKind == TKind::Bitmap ? FImage : ToQImage();
    QByteArray Bytes;
    bool Done = false;
    if (Codec->FormatID == ImageFormatJPEG) {
        Done = EncodeJpeg(Picture, QualityOf(Params), FDpiX, FDpiY, Bytes);
    } else if (Codec->FormatID == ImageFormatGIF) {
        Done = EncodeGif(Picture, Bytes);
    } else if (Codec->FormatID == ImageFormatPNG) {
        Done = EncodeWithQt(Picture.format() == QImage::Format_ARGB32_Premultiplied
                                ? Picture.convertToFormat(QImage::Format_ARGB32) : Picture,
                            "png", FDpiX, FDpiY, Bytes);
    } else if (Codec->FormatID == ImageFormatBMP) {
        Done = EncodeWithQt(Picture, "bmp", FDpiX, FDpiY, Bytes);
    } else if (Codec->FormatID == ImageFormatTIFF) {
        Done = EncodeWithQt(Picture, "tiff", FDpiX, FDpiY, Bytes);
    }
    if (!Done)
        return SetStatus(Win32Error);
    try {
        Stream->WriteBuffer(Bytes.constData(), Bytes.size());
    } catch (...) {
        return SetStatus(Win32Error);
    }
    return Ok;
}

Status TGPImage::Save(const QString& FileName, const CLSID& ClsidEncoder, const TEncoderParameters* Params)
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    TMemoryStream Memory;
    const Status S = Save(&Memory, ClsidEncoder, Params);
    if (S != Ok)
        return S;
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return SetStatus(Win32Error);
    if (File.write(Memory.Memory(), Memory.Size()) != Memory.Size())
        return SetStatus(Win32Error);
    return Ok;
}

// ---------------------------------------------------------------- TGPBitmap

TGPBitmap::TGPBitmap(int32_t Width, int32_t Height, ::PixelFormat Format)
    : TGPBitmap(Width, Height, 0, Format, nullptr)
{
}

TGPBitmap::TGPBitmap(int32_t Width, int32_t Height, int32_t Stride, ::PixelFormat Format, const uint8_t* Scan0)
{
    if (Width <= 0 || Height <= 0 || !KnownPixelFormat(Format) || int64_t(Width) * Height > int64_t(16384) * 16384) {
        Fail(InvalidParameter);
        return;
    }
    QImage Image(Width, Height, StorageFormat(Format));
    if (Image.isNull()) {
        Fail(OutOfMemory);
        return;
    }
    if (IsIndexedPixelFormat(Format))
        Image.setColorTable(DefaultPalette(Format));
    Image.fill(0);
    SetBitmap(Image, Format);
    FRawFormat = ImageFormatMemoryBMP;
    FFlags = IsAlphaPixelFormat(Format) ? ImageFlagsHasAlpha : 0;
    if (Scan0) {
        const int64_t MinStride = (int64_t(Width) * GetPixelFormatSize(Format) + 7) / 8;
        if (std::abs(int64_t(Stride)) < MinStride) {
            Fail(InvalidParameter);
            return;
        }
        TBitmapData Data;
        Data.Stride = Stride;
        Data.Scan0 = const_cast<uint8_t*>(Scan0);
        if (LockBits({0, 0, Width, Height}, ImageLockModeWrite | ImageLockModeUserInputBuf, Format, Data) == Ok)
            UnlockBits(Data);
    }
}

TGPBitmap::TGPBitmap(int32_t Width, int32_t Height, TGPGraphics* Target) : TGPBitmap(Width, Height, PixelFormat32bppPARGB)
{
    if (Target && IsValid() && Target->GetDpiX() > 0 && Target->GetDpiY() > 0) {
        FDpiX = Target->GetDpiX();
        FDpiY = Target->GetDpiY();
    }
}

void TGPImage::RasteriseMetafile()
{
    if (FKind != TKind::Metafile)
        return;
    const QImage Picture = ToQImage();
    const TGUID Raw = FRawFormat;
    SetBitmap(Picture, PixelFormat32bppARGB);
    FRawFormat = Raw;
    FMetaType = MetafileTypeInvalid;
}

TGPBitmap::TGPBitmap(const QString& FileName, bool)
{
    if (LoadFile(FileName) == Ok)
        RasteriseMetafile();
}

TGPBitmap::TGPBitmap(TStream* Stream, bool)
{
    if (LoadStream(Stream) == Ok)
        RasteriseMetafile();
}

TGPBitmap::TGPBitmap(const QByteArray& EncodedBytes)
{
    if (LoadBytes(EncodedBytes) == Ok)
        RasteriseMetafile();
}

TGPBitmap::TGPBitmap(const QImage& Image)
{
    if (Image.isNull()) {
        Fail(InvalidParameter);
        return;
    }
    ::PixelFormat Format = Image.hasAlphaChannel() ? PixelFormat32bppARGB : PixelFormat32bppRGB;
    if (Image.format() == QImage::Format_ARGB32_Premultiplied)
        Format = PixelFormat32bppPARGB;
    else if (Image.format() == QImage::Format_Indexed8)
        Format = PixelFormat8bppIndexed;
    else if (Image.format() == QImage::Format_Mono || Image.format() == QImage::Format_MonoLSB)
        Format = PixelFormat1bppIndexed;
    SetBitmap(ConvertForFormat(Image, Format), Format);
    FRawFormat = ImageFormatMemoryBMP;
    if (Image.dotsPerMeterX() > 0 && Image.dotsPerMeterY() > 0) {
        FDpiX = Image.dotsPerMeterX() * 0.0254;
        FDpiY = Image.dotsPerMeterY() * 0.0254;
    }
}

TGPBitmap::TGPBitmap(const TGPBitmap* Source) : TGPBitmap(Source, Source ? Source->FPixelFormat : PixelFormatUndefined) {}

TGPBitmap::TGPBitmap(const TGPBitmap* Source, ::PixelFormat Format)
{
    if (!Source || !Source->IsValid() || Source->GetWidth() == 0 || Source->GetHeight() == 0) {
        Fail(InvalidParameter);
        return;
    }
    std::unique_ptr<TGPBitmap> Copy(Source->Clone(0, 0, int32_t(Source->GetWidth()), int32_t(Source->GetHeight()), Format));
    if (!Copy->IsValid()) {
        Fail(Copy->GetLastStatus());
        return;
    }
    SetBitmap(Copy->FImage, Copy->FPixelFormat);
    FRawFormat = Copy->FRawFormat;
    FDpiX = Copy->FDpiX;
    FDpiY = Copy->FDpiY;
    FFlags = Copy->FFlags;
}

TGPBitmap* TGPBitmap::FromFile(const QString& FileName, bool Icm) { return new TGPBitmap(FileName, Icm); }
TGPBitmap* TGPBitmap::FromStream(TStream* Stream, bool Icm) { return new TGPBitmap(Stream, Icm); }

TGPImage* TGPBitmap::Clone() const { return TGPImage::Clone(); }

TGPBitmap* TGPBitmap::Clone(int32_t X, int32_t Y, int32_t Width, int32_t Height, ::PixelFormat Format) const
{
    auto* Copy = new TGPBitmap();
    if (FKind == TKind::None) {
        Copy->SetStatus(InvalidParameter);
        return Copy;
    }
    const QImage Source = FKind == TKind::Bitmap ? FImage : ToQImage();
    if (Format == PixelFormatDontCare)
        Format = FPixelFormat;
    if (Width <= 0 || Height <= 0 || X < 0 || Y < 0 || int64_t(X) + Width > Source.width() ||
        int64_t(Y) + Height > Source.height() || !KnownPixelFormat(Format)) {
        Copy->SetStatus(InvalidParameter);
        return Copy;
    }
    QImage Part = Source.copy(X, Y, Width, Height);
    QImage Converted = Format == FPixelFormat ? Part : ConvertForFormat(Part, Format);
    if (Converted.isNull()) {
        Copy->SetStatus(OutOfMemory);
        return Copy;
    }
    Copy->SetBitmap(Converted, Format);
    Copy->FRawFormat = FRawFormat;
    Copy->FDpiX = FDpiX;
    Copy->FDpiY = FDpiY;
    Copy->FFlags = FFlags;
    return Copy;
}

TGPBitmap* TGPBitmap::Clone(const TGPRect& Rect, ::PixelFormat Format) const
{
    return Clone(Rect.X, Rect.Y, Rect.Width, Rect.Height, Format);
}

TGPBitmap* TGPBitmap::Clone(float X, float Y, float Width, float Height, ::PixelFormat Format) const
{
    return Clone(int32_t(std::lround(X)), int32_t(std::lround(Y)), int32_t(std::lround(Width)),
                 int32_t(std::lround(Height)), Format);
}

TGPBitmap* TGPBitmap::Clone(const TGPRectF& Rect, ::PixelFormat Format) const
{
    return Clone(Rect.X, Rect.Y, Rect.Width, Rect.Height, Format);
}

Status TGPBitmap::SetResolution(float XDpi, float YDpi)
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    if (!(XDpi > 0) || !(YDpi > 0))
        return SetStatus(InvalidParameter);
    FDpiX = XDpi;
    FDpiY = YDpi;
    return Ok;
}

Status TGPBitmap::GetPixel(int32_t X, int32_t Y, ARGB& Color) const
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    if (FKind != TKind::Bitmap || X < 0 || Y < 0 || X >= FImage.width() || Y >= FImage.height())
        return SetStatus(InvalidParameter);
    Color = ARGB(FImage.pixelColor(X, Y).rgba());
    if (FImage.format() == QImage::Format_ARGB32)
        Color = ARGB(reinterpret_cast<const QRgb*>(FImage.constScanLine(Y))[X]);
    return Ok;
}

Status TGPBitmap::SetPixel(int32_t X, int32_t Y, ARGB Color)
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    if (FKind != TKind::Bitmap || X < 0 || Y < 0 || X >= FImage.width() || Y >= FImage.height())
        return SetStatus(InvalidParameter);
    // Indexed bitmaps take pixels through LockBits only, as on the platform.
    if (IsIndexedPixelFormat(FPixelFormat))
        return SetStatus(InvalidParameter);
    if (FLock)
        return SetStatus(WrongState);
    if (FImage.format() == QImage::Format_ARGB32)
        reinterpret_cast<QRgb*>(FImage.scanLine(Y))[X] = QRgb(Color);
    else
        FImage.setPixelColor(X, Y, QColor::fromRgba(QRgb(Color)));
    return Ok;
}

namespace {

int32_t PackedStride(int32_t Width, ::PixelFormat F) { return int32_t((int64_t(Width) * GetPixelFormatSize(F) + 31) / 32 * 4); }

uint16_t To1555(QRgb C)
{
    return uint16_t((qAlpha(C) >= 128 ? 0x8000 : 0) | (qRed(C) >> 3) << 10 | (qGreen(C) >> 3) << 5 | (qBlue(C) >> 3));
}

QRgb From1555(uint16_t V)
{
    const int R = (V >> 10) & 31, G = (V >> 5) & 31, B = V & 31;
    return qRgba(R << 3 | R >> 2, G << 3 | G >> 2, B << 3 | B >> 2, (V & 0x8000) ? 255 : 0);
}

} // namespace

Status TGPBitmap::LockBits(const TGPRect& Rect, ImageLockMode Flags, ::PixelFormat Format, TBitmapData& Data)
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    if (FKind != TKind::Bitmap)
        return SetStatus(InvalidParameter);
    if (FLock)
        return SetStatus(WrongState);
    if (Rect.X < 0 || Rect.Y < 0 || Rect.Width <= 0 || Rect.Height <= 0 ||
        int64_t(Rect.X) + Rect.Width > FImage.width() || int64_t(Rect.Y) + Rect.Height > FImage.height() ||
        (Flags & (ImageLockModeRead | ImageLockModeWrite)) == 0 || !KnownPixelFormat(Format))
        return SetStatus(InvalidParameter);
    if (IsIndexedPixelFormat(Format) && Format != FPixelFormat &&
        !(IsIndexedPixelFormat(FPixelFormat) && GetPixelFormatSize(Format) >= GetPixelFormatSize(FPixelFormat)))
        return SetStatus(InvalidParameter);
    if (Format == PixelFormat48bppRGB || Format == PixelFormat64bppARGB || Format == PixelFormat64bppPARGB)
        return SetStatus(NotImplemented);
    const bool UserBuffer = (Flags & ImageLockModeUserInputBuf) != 0;
    if (UserBuffer && (!Data.Scan0 || std::abs(int64_t(Data.Stride)) < (int64_t(Rect.Width) * GetPixelFormatSize(Format) + 7) / 8))
        return SetStatus(InvalidParameter);

    auto Lock = std::make_unique<TLockState>();
    Lock->Rect = Rect;
    Lock->Flags = Flags;
    Lock->Format = Format;
    const QImage::Format QtFormat = QtFormatOfPixelFormat(Format);
    Lock->Direct = !UserBuffer && QtFormat == FImage.format() && QtFormat != QImage::Format_Mono &&
                   QtFormat != QImage::Format_Invalid;
    uint8_t* Scan0 = nullptr;
    int32_t Stride = 0;
    if (Lock->Direct) {
        const int Bpp = GetPixelFormatSize(Format) / 8;
        Scan0 = FImage.scanLine(Rect.Y) + qsizetype(Rect.X) * Bpp;
        Stride = int32_t(FImage.bytesPerLine());
    } else {
        const QImage Part = FImage.copy(Rect.X, Rect.Y, Rect.Width, Rect.Height);
        if (Format == PixelFormat4bppIndexed || Format == PixelFormat16bppARGB1555) {
            Stride = PackedStride(Rect.Width, Format);
            Lock->Packed = QByteArray(qsizetype(Stride) * Rect.Height, '\0');
            const QImage Source = Format == PixelFormat4bppIndexed ? Part : Part.convertToFormat(QImage::Format_ARGB32);
            for (int Y = 0; Y < Rect.Height; ++Y) {
                auto* Row = reinterpret_cast<uint8_t*>(Lock->Packed.data()) + qsizetype(Y) * Stride;
                for (int X = 0; X < Rect.Width; ++X) {
                    if (Format == PixelFormat4bppIndexed) {
                        const uint8_t Index = uint8_t(Source.pixelIndex(X, Y) & 0x0F);
                        Row[X / 2] |= (X % 2 == 0) ? uint8_t(Index << 4) : Index;
                    } else {
                        const uint16_t V = To1555(reinterpret_cast<const QRgb*>(Source.constScanLine(Y))[X]);
                        Row[X * 2] = uint8_t(V);
                        Row[X * 2 + 1] = uint8_t(V >> 8);
                    }
                }
            }
            Scan0 = reinterpret_cast<uint8_t*>(Lock->Packed.data());
        } else {
            Lock->Buffer = QtFormat == QImage::Format_Indexed8 || QtFormat == QImage::Format_Mono
                               ? Part.convertToFormat(QtFormat, Part.colorTable())
                               : Part.convertToFormat(QtFormat);
            if (Lock->Buffer.isNull())
                return SetStatus(OutOfMemory);
            Scan0 = Lock->Buffer.bits();
            Stride = int32_t(Lock->Buffer.bytesPerLine());
        }
        if (UserBuffer) {
            Lock->UserScan0 = Data.Scan0;
            Lock->UserStride = Data.Stride;
            const qsizetype RowBytes = (qsizetype(Rect.Width) * GetPixelFormatSize(Format) + 7) / 8;
            if (Flags & ImageLockModeRead)
                for (int Y = 0; Y < Rect.Height; ++Y)
                    std::memcpy(static_cast<uint8_t*>(Data.Scan0) + qsizetype(Y) * Data.Stride,
                                Scan0 + qsizetype(Y) * Stride, size_t(RowBytes));
            Scan0 = static_cast<uint8_t*>(Data.Scan0);
            Stride = Data.Stride;
        }
    }
    Data.Width = uint32_t(Rect.Width);
    Data.Height = uint32_t(Rect.Height);
    Data.PixelFormat = Format;
    Data.Scan0 = Scan0;
    Data.Stride = Stride;
    FLock = std::move(Lock);
    return Ok;
}

Status TGPBitmap::UnlockBits(TBitmapData& Data)
{
    if (!FLock)
        return SetStatus(WrongState);
    std::unique_ptr<TLockState> Lock = std::move(FLock);
    if (!(Lock->Flags & ImageLockModeWrite))
        return Ok;
    const TGPRect R = Lock->Rect;
    const ::PixelFormat Format = Lock->Format;
    if (Lock->Direct) {
        // Qt's RGB32 needs an opaque top byte; callers of 32bppRGB may leave it zero.
        if (FImage.format() == QImage::Format_RGB32)
            for (int Y = 0; Y < R.Height; ++Y) {
                auto* Row = reinterpret_cast<QRgb*>(FImage.scanLine(R.Y + Y)) + R.X;
                for (int X = 0; X < R.Width; ++X)
                    Row[X] |= 0xFF000000u;
            }
        return Ok;
    }
    uint8_t* Scan0 = Lock->Packed.isEmpty() ? Lock->Buffer.bits() : reinterpret_cast<uint8_t*>(Lock->Packed.data());
    const int32_t Stride = Lock->Packed.isEmpty() ? int32_t(Lock->Buffer.bytesPerLine()) : PackedStride(R.Width, Format);
    if (Lock->UserScan0) {
        const qsizetype RowBytes = (qsizetype(R.Width) * GetPixelFormatSize(Format) + 7) / 8;
        for (int Y = 0; Y < R.Height; ++Y)
            std::memcpy(Scan0 + qsizetype(Y) * Stride,
                        static_cast<const uint8_t*>(Lock->UserScan0) + qsizetype(Y) * Lock->UserStride, size_t(RowBytes));
    }
    (void)Data;
    // Indexed targets take indices; everything else goes through ARGB32.
    if (FImage.format() == QImage::Format_Indexed8) {
        for (int Y = 0; Y < R.Height; ++Y) {
            const uint8_t* Row = Scan0 + qsizetype(Y) * Stride;
            for (int X = 0; X < R.Width; ++X) {
                int Index = 0;
                if (Format == PixelFormat4bppIndexed)
                    Index = (X % 2 == 0) ? Row[X / 2] >> 4 : Row[X / 2] & 0x0F;
                else if (Format == PixelFormat1bppIndexed)
                    Index = (Row[X / 8] >> (7 - X % 8)) & 1;
                else
                    Index = Row[X];
                if (Index < FImage.colorCount())
                    FImage.setPixel(R.X + X, R.Y + Y, uint(Index));
            }
        }
        return Ok;
    }
    QImage Written;
    if (Format == PixelFormat16bppARGB1555) {
        Written = QImage(R.Width, R.Height, QImage::Format_ARGB32);
        for (int Y = 0; Y < R.Height; ++Y)
            for (int X = 0; X < R.Width; ++X) {
                const uint8_t* P = Scan0 + qsizetype(Y) * Stride + X * 2;
                reinterpret_cast<QRgb*>(Written.scanLine(Y))[X] = From1555(uint16_t(P[0] | P[1] << 8));
            }
    } else {
        Written = Lock->Buffer;
        if (Written.format() == QImage::Format_RGB32)
            for (int Y = 0; Y < R.Height; ++Y) {
                auto* Row = reinterpret_cast<QRgb*>(Written.scanLine(Y));
                for (int X = 0; X < R.Width; ++X)
                    Row[X] |= 0xFF000000u;
            }
    }
    const QImage Converted = Written.convertToFormat(FImage.format());
    const int Bpp = FImage.depth() / 8;
    for (int Y = 0; Y < R.Height; ++Y)
        std::memcpy(FImage.scanLine(R.Y + Y) + qsizetype(R.X) * Bpp, Converted.constScanLine(Y), size_t(R.Width) * Bpp);
    return Ok;
}

// ---------------------------------------------------------------- TGPMetafile

TGPMetafile::TGPMetafile(const QString& FileName)
{
    if (LoadFile(FileName) == Ok && FKind != TKind::Metafile)
        Fail(GenericError);
}

TGPMetafile::TGPMetafile(TStream* Stream)
{
    if (LoadStream(Stream) == Ok && FKind != TKind::Metafile)
        Fail(GenericError);
}

TGPMetafile::TGPMetafile(const QByteArray& Bytes)
{
    if (LoadBytes(Bytes) == Ok && FKind != TKind::Metafile)
        Fail(GenericError);
}

TGPImage* TGPMetafile::Clone() const { return TGPImage::Clone(); }

// ---------------------------------------------------------------- TGPImageAttributes

void TGPImageAttributes::TAdjust::Update()
{
    Any = NoOp || HasMatrix || HasThreshold || HasGamma || HasKey || !Remap.isEmpty();
}

TGPImageAttributes::TAdjust* TGPImageAttributes::Slot(ColorAdjustType Type)
{
    if (Type < ColorAdjustTypeDefault || Type >= ColorAdjustTypeCount) {
        SetStatus(InvalidParameter);
        return nullptr;
    }
    return &FAdjust[size_t(Type)];
}

const TGPImageAttributes::TAdjust& TGPImageAttributes::Effective(ColorAdjustType Type) const
{
    // A category without settings of its own uses the default category's.
    if (Type > ColorAdjustTypeDefault && Type < ColorAdjustTypeCount && FAdjust[size_t(Type)].Any)
        return FAdjust[size_t(Type)];
    return FAdjust[0];
}

TGPImageAttributes* TGPImageAttributes::Clone() const
{
    auto* Copy = new TGPImageAttributes();
    Copy->FAdjust = FAdjust;
    Copy->FWrapMode = FWrapMode;
    Copy->FWrapColor = FWrapColor;
    return Copy;
}

Status TGPImageAttributes::SetToIdentity(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->HasMatrix = false;
    A->HasThreshold = false;
    A->HasGamma = false;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::Reset(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    *A = TAdjust();
    return Ok;
}

Status TGPImageAttributes::SetColorMatrix(const TColorMatrix& Matrix, ColorMatrixFlags Flags, ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    if (Flags < ColorMatrixFlagsDefault || Flags > ColorMatrixFlagsAltGray)
        return SetStatus(InvalidParameter);
    A->HasMatrix = true;
    A->Matrix = Matrix;
    A->MatrixFlags = Flags;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::ClearColorMatrix(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->HasMatrix = false;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::SetThreshold(float Threshold, ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->HasThreshold = true;
    A->Threshold = Threshold;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::ClearThreshold(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->HasThreshold = false;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::SetGamma(float Gamma, ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    if (!(Gamma > 0))
        return SetStatus(InvalidParameter);
    A->HasGamma = true;
    A->Gamma = Gamma;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::ClearGamma(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->HasGamma = false;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::SetNoOp(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->NoOp = true;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::ClearNoOp(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->NoOp = false;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::SetColorKey(ARGB ColorLow, ARGB ColorHigh, ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->HasKey = true;
    A->KeyLow = ColorLow;
    A->KeyHigh = ColorHigh;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::ClearColorKey(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->HasKey = false;
    A->Update();
    return Ok;
}

Status TGPImageAttributes::SetRemapTable(uint32_t MapSize, const TColorMap* Map, ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    if (!Map || MapSize == 0 || MapSize > 65536)
        return SetStatus(InvalidParameter);
    A->Remap = QList<TColorMap>(Map, Map + MapSize);
    A->Update();
    return Ok;
}

Status TGPImageAttributes::ClearRemapTable(ColorAdjustType Type)
{
    TAdjust* A = Slot(Type);
    if (!A)
        return InvalidParameter;
    A->Remap.clear();
    A->Update();
    return Ok;
}

Status TGPImageAttributes::SetWrapMode(WrapMode Wrap, ARGB Color, bool)
{
    if (Wrap < WrapModeTile || Wrap > WrapModeClamp)
        return SetStatus(InvalidParameter);
    FWrapMode = Wrap;
    FWrapColor = Color;
    return Ok;
}

ARGB TGPImageAttributes::Adjust(const TAdjust& A, ARGB Color)
{
    if (!A.Any || A.NoOp)
        return Color;
    for (const TColorMap& M : A.Remap)
        if (M.OldColor == Color) {
            Color = M.NewColor;
            break;
        }
    const int R = GetRed(Color), G = GetGreen(Color), B = GetBlue(Color);
    if (A.HasKey && R >= GetRed(A.KeyLow) && R <= GetRed(A.KeyHigh) && G >= GetGreen(A.KeyLow) &&
        G <= GetGreen(A.KeyHigh) && B >= GetBlue(A.KeyLow) && B <= GetBlue(A.KeyHigh))
        return Color & 0x00FFFFFFu;
    float V[4] = {R / 255.0f, G / 255.0f, B / 255.0f, GetAlpha(Color) / 255.0f};
    if (A.HasMatrix && !(A.MatrixFlags == ColorMatrixFlagsSkipGrays && R == G && G == B)) {
        float Out[4];
        for (int C = 0; C < 4; ++C)
            Out[C] = V[0] * A.Matrix.M[0][C] + V[1] * A.Matrix.M[1][C] + V[2] * A.Matrix.M[2][C] +
                     V[3] * A.Matrix.M[3][C] + A.Matrix.M[4][C];
        for (int C = 0; C < 4; ++C)
            V[C] = std::clamp(Out[C], 0.0f, 1.0f);
    }
    if (A.HasThreshold)
        for (int C = 0; C < 3; ++C)
            V[C] = V[C] > A.Threshold ? 1.0f : 0.0f;
    if (A.HasGamma)
        for (int C = 0; C < 3; ++C)
            V[C] = std::pow(V[C], A.Gamma);
    auto Byte = [](float F) { return uint8_t(std::lround(std::clamp(F, 0.0f, 1.0f) * 255.0f)); };
    return MakeColor(Byte(V[3]), Byte(V[0]), Byte(V[1]), Byte(V[2]));
}

ARGB TGPImageAttributes::ApplyTo(ARGB Color, ColorAdjustType Type) const { return Adjust(Effective(Type), Color); }

bool TGPImageAttributes::IsIdentity(ColorAdjustType Type) const
{
    const TAdjust& A = Effective(Type);
    return !A.Any || A.NoOp;
}

void TGPImageAttributes::Apply(QImage& Image, ColorAdjustType Type) const
{
    const TAdjust& A = Effective(Type);
    if (!A.Any || A.NoOp)
        return;
    if (Image.format() != QImage::Format_ARGB32)
        Image = Image.convertToFormat(QImage::Format_ARGB32);
    // Pictures repeat colours a lot; remember the last result.
    ARGB LastIn = 0, LastOut = Adjust(A, 0);
    for (int Y = 0; Y < Image.height(); ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < Image.width(); ++X) {
            if (Row[X] != LastIn) {
                LastIn = Row[X];
                LastOut = Adjust(A, LastIn);
            }
            Row[X] = LastOut;
        }
    }
}

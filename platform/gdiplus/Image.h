// Images of the GDI+ object model: bitmaps in memory, decoded pictures and metafiles, their
// encoders, and the image attributes (colour matrix, colour keys, gamma …) used when drawing them.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <array>
#include <memory>

class QPainter;
class TSvgPicture;
class TStream;
class TGPGraphics;

// ---------------------------------------------------------------- identifiers

struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    uint8_t D4[8] = {};
    bool IsNull() const { return *this == TGUID(); }
    friend bool operator==(const TGUID& A, const TGUID& B)
    {
        if (A.D1 != B.D1 || A.D2 != B.D2 || A.D3 != B.D3)
            return false;
        for (int I = 0; I < 8; ++I)
            if (A.D4[I] != B.D4[I])
                return false;
        return true;
    }
};
using GUID = TGUID;
using CLSID = TGUID;

// Raw formats of images.
extern const TGUID ImageFormatUndefined;
extern const TGUID ImageFormatMemoryBMP;
extern const TGUID ImageFormatBMP;
extern const TGUID ImageFormatEMF;
extern const TGUID ImageFormatWMF;
extern const TGUID ImageFormatJPEG;
extern const TGUID ImageFormatPNG;
extern const TGUID ImageFormatGIF;
extern const TGUID ImageFormatTIFF;
extern const TGUID ImageFormatEXIF;
extern const TGUID ImageFormatIcon;

// Frame dimensions of multi-frame images.
extern const TGUID FrameDimensionTime;
extern const TGUID FrameDimensionResolution;
extern const TGUID FrameDimensionPage;

// Encoder parameter categories.
extern const TGUID EncoderCompression;
extern const TGUID EncoderColorDepth;
extern const TGUID EncoderScanMethod;
extern const TGUID EncoderVersion;
extern const TGUID EncoderRenderMethod;
extern const TGUID EncoderQuality;
extern const TGUID EncoderTransformation;
extern const TGUID EncoderLuminanceTable;
extern const TGUID EncoderChrominanceTable;
extern const TGUID EncoderSaveFlag;

enum EncoderParameterValueType : int32_t {
    EncoderParameterValueTypeByte = 1,
    EncoderParameterValueTypeASCII = 2,
    EncoderParameterValueTypeShort = 3,
    EncoderParameterValueTypeLong = 4,
    EncoderParameterValueTypeRational = 5,
    EncoderParameterValueTypeLongRange = 6,
    EncoderParameterValueTypeUndefined = 7,
    EncoderParameterValueTypeRationalRange = 8,
};

struct TEncoderParameter {
    TGUID Guid;
    uint32_t NumberOfValues = 0;
    uint32_t Type = 0;
    void* Value = nullptr;
};
using EncoderParameter = TEncoderParameter;

// Count parameters follow one another; a list of one is the usual case.
struct TEncoderParameters {
    uint32_t Count = 0;
    TEncoderParameter Parameter[1];
};
using EncoderParameters = TEncoderParameters;

constexpr uint32_t ImageCodecFlagsEncoder = 0x00000001;
constexpr uint32_t ImageCodecFlagsDecoder = 0x00000002;
constexpr uint32_t ImageCodecFlagsSupportBitmap = 0x00000004;
constexpr uint32_t ImageCodecFlagsSupportVector = 0x00000008;
constexpr uint32_t ImageCodecFlagsBuiltin = 0x00010000;

struct TImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    QString CodecName;
    QString DllName;
    QString FormatDescription;
    QString FilenameExtension;
    QString MimeType;
    uint32_t Flags = 0;
    uint32_t Version = 1;
    uint32_t SigCount = 0;
    uint32_t SigSize = 0;
};
using ImageCodecInfo = TImageCodecInfo;

// The encoders in the platform's order: BMP, JPEG, GIF, TIFF, PNG. Size is the byte size of the
// array GetImageEncoders fills (NumEncoders entries of TImageCodecInfo).
Status GetImageEncodersSize(uint32_t& NumEncoders, uint32_t& Size);
[[nodiscard]] Status GetImageEncoders(uint32_t NumEncoders, uint32_t Size, TImageCodecInfo* Encoders);
Status GetImageDecodersSize(uint32_t& NumDecoders, uint32_t& Size);
[[nodiscard]] Status GetImageDecoders(uint32_t NumDecoders, uint32_t Size, TImageCodecInfo* Decoders);
QList<TImageCodecInfo> ImageEncoderList();

// ---------------------------------------------------------------- images

class TGPImage : public TGPBase {
public:
    // An empty image without native picture; every call on it fails with InvalidParameter.
    TGPImage();
    // Decodes the file (BMP, PNG, GIF, TIFF, JPEG, ICO, EMF, WMF); failures leave the image empty
    // and keep the status: FileNotFound, OutOfMemory for garbage (as the platform reports).
    explicit TGPImage(const QString& FileName, bool UseEmbeddedColorManagement = false);
    // Decodes the bytes from the stream's position to its end. The bytes are read at once, so
    // the stream may be freed right after.
    explicit TGPImage(TStream* Stream, bool UseEmbeddedColorManagement = false);
    explicit TGPImage(const QByteArray& EncodedBytes);
    // A file name given as text.
    explicit TGPImage(const char* FileName) : TGPImage(QString::fromUtf8(FileName)) {}
    ~TGPImage() override;
    TGPImage(const TGPImage&) = delete;
    TGPImage& operator=(const TGPImage&) = delete;

    [[nodiscard]] static TGPImage* FromFile(const QString& FileName, bool UseEmbeddedColorManagement = false);
    [[nodiscard]] static TGPImage* FromStream(TStream* Stream, bool UseEmbeddedColorManagement = false);

    [[nodiscard]] virtual TGPImage* Clone() const;

    [[nodiscard]] Status Save(const QString& FileName, const CLSID& ClsidEncoder,
                              const TEncoderParameters* Params = nullptr);
    [[nodiscard]] Status Save(TStream* Stream, const CLSID& ClsidEncoder, const TEncoderParameters* Params = nullptr);

    ImageType GetType() const;
    [[nodiscard]] Status GetPhysicalDimension(TGPSizeF& Size) const;
    [[nodiscard]] Status GetBounds(TGPRectF& SrcRect, Unit& SrcUnit) const;
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    float GetHorizontalResolution() const;
    float GetVerticalResolution() const;
    uint32_t GetFlags() const;
    [[nodiscard]] Status GetRawFormat(TGUID& Format) const;
    ::PixelFormat GetPixelFormat() const;
    // Palette of indexed images as ARGB entries.
    QList<ARGB> GetPalette() const;
    Status SetPalette(const QList<ARGB>& Palette);

    // A new image of the given size (0 x 0: the platform's 120-pixel thumbnail size), the caller owns it.
    [[nodiscard]] TGPImage* GetThumbnailImage(uint32_t ThumbWidth, uint32_t ThumbHeight) const;

    uint32_t GetFrameDimensionsCount() const;
    [[nodiscard]] Status GetFrameDimensionsList(TGUID* DimensionIDs, uint32_t Count) const;
    uint32_t GetFrameCount(const TGUID& DimensionID) const;
    [[nodiscard]] Status SelectActiveFrame(const TGUID& DimensionID, uint32_t FrameIndex);
    Status RotateFlip(RotateFlipType Type);

    // ---- Qt side of the layer
    // True while the image holds a picture (bitmap or metafile).
    bool IsValid() const { return FKind != TKind::None; }
    bool IsMetafile() const { return FKind == TKind::Metafile; }
    // True after a load refused because the picture would take more than a picture may take in memory
    // (GdipCodecs::MaxPictureMegabytes); the status is OutOfMemory then.
    bool TooLarge() const { return FTooLarge; }
    // The picture as Format_ARGB32 (or Format, a 32-bit format, converted from the picture's own pixels
    // in one pass); a metafile drawn at RasterSize, its pixels shared with every other picture of the
    // same drawing and size.
    QImage ToQImage(QImage::Format Format = QImage::Format_ARGB32) const;
    // As ToQImage, for a caller done with a bitmap: its pixels are converted in their own memory where
    // they can be (32-bit RGB to ARGB without a copy), and it holds none afterwards (IsValid is false). A
    // metafile stays as it is.
    QImage TakeQImage(QImage::Format Format = QImage::Format_ARGB32);
    // The pixels ToQImage makes and a bitmap of the picture holds: a bitmap's own, a metafile's frame
    // as GdipCodecs::MetafileRasterSize bounds it; empty without a picture.
    QSize RasterSize() const;
    // Draws the source rectangle (pixels of the image) into Dest of the painter's current coordinates;
    // metafiles are drawn as vectors. Smooth selects bilinear sampling for bitmaps.
    void DrawTo(QPainter& Painter, const QRectF& Dest, const QRectF& Source, bool Smooth) const;
    // Marks the picture as one a person placed (a picture field's, a fill picture's, a texture's): drawn on
    // a raster at less than half its pixels each way, each device pixel shows the average of the picture's
    // pixels it covers, kept per size, so the next paint at that size costs nothing; drawn under a pixel
    // across or down, it takes that share of the one pixel its middle lies in. Bitmaps the program
    // keeps of its own drawing (text, patterns) stay sampled. Called before the picture is painted.
    void SetAveragedWhenSmaller();
    // The pixels as a painter takes them without converting (the image itself when it is 32-bit); with
    // Kept a conversion is kept for the next call while the pixels stay the same (one thread only).
    QImage DrawablePixels(bool Kept) const;

protected:
    enum class TKind { None, Bitmap, Metafile };

    [[nodiscard]] Status LoadBytes(const QByteArray& Data);
    [[nodiscard]] Status LoadFile(const QString& FileName);
    [[nodiscard]] Status LoadStream(TStream* Stream);
    // Bitmaps made from metafiles hold the metafile drawn at its pixel size.
    void RasteriseMetafile();
    Status Fail(Status S);
    void SetBitmap(const QImage& Image, ::PixelFormat Format);
    [[nodiscard]] Status CheckValid() const;

    TKind FKind = TKind::None;
    // Bitmap pixels: Format_ARGB32 for 32bppARGB, ARGB32_Premultiplied for 32bppPARGB, RGB32 for the
    // RGB formats without alpha of 24 and 32 bits, RGB16 / RGB555 for 16 bits, Indexed8 for the
    // indexed formats, Grayscale16 for 16-bit grey.
    QImage FImage;
    ::PixelFormat FPixelFormat = PixelFormatUndefined;
    TGUID FRawFormat;
    double FDpiX = 96.0;
    double FDpiY = 96.0;
    uint32_t FFlags = 0;
    QByteArray FEncoded; // the decoded file, kept for selecting other frames
    // A JPEG file's bytes and the cache key of its pixels as decoded: while the key is the same, nothing
    // changed the pixels and a PDF can hold the file itself.
    QByteArray FJpegSource;
    qint64 FJpegKey = 0;
    // The pixels in a format a painter takes without converting, made once per change of the pixels.
    mutable QImage FDrawable;
    mutable qint64 FDrawableKey = 0;
    int FFrameCount = 1;
    int FActiveFrame = 0;
    bool FTooLarge = false;
    // Metafiles: the picture as SVG with its size in pixels at its own resolution.
    std::shared_ptr<const TSvgPicture> FSvg;
    QByteArray FMetaKey; // a digest of the drawing: the pixels made of it are kept by it
    QSizeF FMetaSize;
    MetafileType FMetaType = MetafileTypeInvalid;

    struct TLockState;
    std::unique_ptr<TLockState> FLock;
    // The averages of a picture SetAveragedWhenSmaller marked, per area and size; null for other pictures.
    struct TAveragedKeep;
    std::shared_ptr<TAveragedKeep> FAveraged;
    // DrawTo of a marked picture: true when it drew the source S averaged into D.
    bool DrawAveraged(QPainter& Painter, const QRectF& D, const QRectF& S) const;

    friend class TGPBitmap;
    friend class TGPMetafile;
};

class TGPBitmap : public TGPImage {
public:
    TGPBitmap() = default;
    // A new bitmap, cleared to zero (transparent black for formats with alpha).
    TGPBitmap(int32_t Width, int32_t Height, ::PixelFormat Format = PixelFormat32bppARGB);
    // A bitmap whose pixels are copied from Scan0 (nullptr: cleared); Stride as in locked data.
    TGPBitmap(int32_t Width, int32_t Height, int32_t Stride, ::PixelFormat Format, const uint8_t* Scan0);
    // A 32bppPARGB bitmap with the resolution of the graphics.
    TGPBitmap(int32_t Width, int32_t Height, TGPGraphics* Target);
    explicit TGPBitmap(const QString& FileName, bool UseEmbeddedColorManagement = false);
    explicit TGPBitmap(TStream* Stream, bool UseEmbeddedColorManagement = false);
    explicit TGPBitmap(const QByteArray& EncodedBytes);
    explicit TGPBitmap(const char* FileName) : TGPBitmap(QString::fromUtf8(FileName)) {}
    // A bitmap of a QImage: 32bppARGB for images with alpha, 32bppRGB otherwise, indexed stays indexed.
    explicit TGPBitmap(const QImage& Image);
    // An independent copy of the whole bitmap in its own pixel format, or converted to Format.
    // A failing copy holds no picture and keeps the failure as its last status.
    explicit TGPBitmap(const TGPBitmap* Source);
    TGPBitmap(const TGPBitmap* Source, ::PixelFormat Format);
    // A copy of the whole bitmap that shares Source's pixels until one of the two is painted on or
    // locked (Qt's implicit sharing): a copy that is only drawn costs no memory and no time. Anything
    // but a bitmap is copied as the constructor above copies it.
    [[nodiscard]] static std::unique_ptr<TGPBitmap> SharedCopy(const TGPBitmap* Source);
    // A bitmap of Source's size, resolution, raw format and flags in Format, cleared to zero: the
    // target of a routine that computes every pixel from Source's without copying them first. A
    // failure (no Source, no picture, no memory) holds no picture.
    [[nodiscard]] static std::unique_ptr<TGPBitmap> BlankLike(const TGPBitmap* Source, ::PixelFormat Format);
    // Source made Width x Height pixels (each at most Source's), each pixel the mean of the source's pixels
    // it covers (a box filter), in 32bppARGB: an 8-bit picture is read from its indices, and no copy of the
    // whole source is made. Anything but a bitmap, or a failure, gives a bitmap that holds no picture.
    [[nodiscard]] static std::unique_ptr<TGPBitmap> AveragedCopy(const TGPBitmap* Source, int32_t Width,
                                                                 int32_t Height);

    [[nodiscard]] static TGPBitmap* FromFile(const QString& FileName, bool UseEmbeddedColorManagement = false);
    [[nodiscard]] static TGPBitmap* FromStream(TStream* Stream, bool UseEmbeddedColorManagement = false);

    [[nodiscard]] TGPImage* Clone() const override;
    [[nodiscard]] TGPBitmap* Clone(const TGPRect& Rect, ::PixelFormat Format) const;
    [[nodiscard]] TGPBitmap* Clone(int32_t X, int32_t Y, int32_t Width, int32_t Height, ::PixelFormat Format) const;
    [[nodiscard]] TGPBitmap* Clone(const TGPRectF& Rect, ::PixelFormat Format) const;
    [[nodiscard]] TGPBitmap* Clone(float X, float Y, float Width, float Height, ::PixelFormat Format) const;

    [[nodiscard]] Status LockBits(const TGPRect& Rect, ImageLockMode Flags, ::PixelFormat Format,
                                  TBitmapData& LockedBitmapData);
    [[nodiscard]] Status UnlockBits(TBitmapData& LockedBitmapData);
    [[nodiscard]] Status GetPixel(int32_t X, int32_t Y, ARGB& Color) const;
    Status SetPixel(int32_t X, int32_t Y, ARGB Color);
    Status SetResolution(float XDpi, float YDpi);

    // The pixels themselves: graphics paint onto QtImageRef(), brushes sample QtImage().
    const QImage& QtImage() const { return FImage; }
    QImage& QtImageRef() { return FImage; }
};

class TGPMetafile : public TGPImage {
public:
    TGPMetafile() = default;
    explicit TGPMetafile(const QString& FileName);
    explicit TGPMetafile(TStream* Stream);
    explicit TGPMetafile(const QByteArray& Bytes);
    explicit TGPMetafile(const char* FileName) : TGPMetafile(QString::fromUtf8(FileName)) {}
    [[nodiscard]] TGPImage* Clone() const override;
    MetafileType GetMetafileType() const { return FMetaType; }
};

// Pixel formats in the Qt formats that share their memory layout (Format_Invalid where none does).
QImage::Format QtFormatOfPixelFormat(::PixelFormat Format);

// ---------------------------------------------------------------- image attributes

class TGPImageAttributes : public TGPBase {
public:
    TGPImageAttributes() = default;
    [[nodiscard]] TGPImageAttributes* Clone() const;

    Status SetToIdentity(ColorAdjustType Type = ColorAdjustTypeDefault);
    Status Reset(ColorAdjustType Type = ColorAdjustTypeDefault);
    Status SetColorMatrix(const TColorMatrix& Matrix, ColorMatrixFlags Flags = ColorMatrixFlagsDefault,
                          ColorAdjustType Type = ColorAdjustTypeDefault);
    Status ClearColorMatrix(ColorAdjustType Type = ColorAdjustTypeDefault);
    Status SetThreshold(float Threshold, ColorAdjustType Type = ColorAdjustTypeDefault);
    Status ClearThreshold(ColorAdjustType Type = ColorAdjustTypeDefault);
    Status SetGamma(float Gamma, ColorAdjustType Type = ColorAdjustTypeDefault);
    Status ClearGamma(ColorAdjustType Type = ColorAdjustTypeDefault);
    Status SetNoOp(ColorAdjustType Type = ColorAdjustTypeDefault);
    Status ClearNoOp(ColorAdjustType Type = ColorAdjustTypeDefault);
    Status SetColorKey(ARGB ColorLow, ARGB ColorHigh, ColorAdjustType Type = ColorAdjustTypeDefault);
    Status ClearColorKey(ColorAdjustType Type = ColorAdjustTypeDefault);
    Status SetRemapTable(uint32_t MapSize, const TColorMap* Map, ColorAdjustType Type = ColorAdjustTypeDefault);
    Status ClearRemapTable(ColorAdjustType Type = ColorAdjustTypeDefault);
    Status SetWrapMode(WrapMode Wrap, ARGB Color = 0xFF000000u, bool Clamp = false);
    WrapMode GetWrapMode() const { return FWrapMode; }
    ARGB GetWrapColor() const { return FWrapColor; }

    // Applies the adjustments of Type (falling back to the default ones when Type has none) to a
    // Format_ARGB32 picture in place: remap table, colour key, colour matrix, threshold, gamma.
    void Apply(QImage& Image, ColorAdjustType Type = ColorAdjustTypeBitmap) const;
    // Adjusts one colour the same way.
    ARGB ApplyTo(ARGB Color, ColorAdjustType Type = ColorAdjustTypeBitmap) const;
    // True when drawing with these attributes changes nothing for Type.
    bool IsIdentity(ColorAdjustType Type = ColorAdjustTypeBitmap) const;

private:
    struct TAdjust {
        bool Any = false;
        bool NoOp = false;
        bool HasMatrix = false;
        TColorMatrix Matrix;
        ColorMatrixFlags MatrixFlags = ColorMatrixFlagsDefault;
        bool HasThreshold = false;
        float Threshold = 0;
        bool HasGamma = false;
        float Gamma = 1;
        bool HasKey = false;
        ARGB KeyLow = 0;
        ARGB KeyHigh = 0;
        QList<TColorMap> Remap;
        bool Unchanged = false; // no colour changes: NoOp, or nothing but an identity matrix
        void Update();
    };
    const TAdjust& Effective(ColorAdjustType Type) const;
    TAdjust* Slot(ColorAdjustType Type);
    static ARGB Adjust(const TAdjust& A, ARGB Color);

    std::array<TAdjust, ColorAdjustTypeCount> FAdjust;
    WrapMode FWrapMode = WrapModeClamp;
    ARGB FWrapColor = 0xFF000000u;
};

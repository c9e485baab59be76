// TGPImage: loading, properties, frames, rotation and drawing of a picture or metafile.
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/PdfJpegSources.h"

#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/ImageShared.h"
#include "platform/gdiplus/KeptCache.h"
#include "platform/gdiplus/PixelMemory.h"
#include "platform/gdiplus/SvgPicture.h"
#include "platform/rtl/RegularFile.h"
#include "platform/rtl/Streams.h"

#include <QCryptographicHash>
#include <QLineF>
#include <QMutex>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

using namespace GdipCodecs;
using namespace GdipImage;

namespace {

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

// Metafiles as drawn into pixels, kept by their drawing and the pixel size: one picture comes in through
// many ways at once (a picture field and its effects, a pattern, a structure, the picture of every
// label of a merge), and each would otherwise draw the whole frame anew and hold its own pixels. The
// pixels are shared: whoever paints on them or locks them gets a copy of its own first.
struct TRasterKeyHash {
    size_t operator()(const QByteArray& Key) const { return qHash(Key); }
};
size_t RasterBytes(const QByteArray&, const QImage& Pixels) { return size_t(Pixels.sizeInBytes()); }
using TRasterCache = TKeptCache<QByteArray, QImage, TRasterKeyHash, RasterBytes>;

TRasterCache& KeptRasters()
{
    static TRasterCache Cache(size_t(64) << 20);
    return Cache;
}

QByteArray RasterKey(const QByteArray& Drawing, QSize Size)
{
    return Drawing.isEmpty() ? QByteArray()
                             : Drawing + QByteArray::number(Size.width()) + 'x' + QByteArray::number(Size.height());
}

QImage KeptRaster(const QByteArray& Key)
{
    if (Key.isEmpty())
        return {};
    TRasterCache& Cache = KeptRasters();
    QMutexLocker Locked(&Cache.Lock);
    const std::shared_ptr<const QImage> Kept = Cache.Find(Key);
    return Kept ? *Kept : QImage();
}

void KeepRaster(const QByteArray& Key, const QImage& Pixels)
{
    if (Key.isEmpty() || Pixels.isNull())
        return;
    TRasterCache& Cache = KeptRasters();
    QMutexLocker Locked(&Cache.Lock);
    Cache.Add(Key, std::make_shared<const QImage>(Pixels));
}

// The formats AveragedPixels reads as they are; others are converted to 32 bits first.
bool Averageable(QImage::Format Format)
{
    switch (Format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8: return true;
    default: return false;
    }
}

// Area of Picture (a format Averageable takes) as W x H pixels, each the mean of the picture's pixels it
// covers, a pixel on a border between two shared by its part in each (a box filter), weighted by alpha
// (premultiplied). Read once, row by row, without a copy of the picture, and summed two rows of the result
// at a time; W and H at most Area's. The result is RGB32 for an opaque picture, else premultiplied, or
// Format_ARGB32 (with Straight).
QImage AveragedPixels(const QImage& Picture, const QRect& Area, int W, int H, bool Straight = false)
{
    const QImage::Format Format = Picture.format();
    const bool Opaque = !Picture.hasAlphaChannel();
    QImage Averaged(W, H,
                    Straight ? QImage::Format_ARGB32
                             : Opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (Averaged.isNull())
        return Averaged;
    // The premultiplied colour of every index or grey of an 8-bit picture.
    std::vector<QRgb> Table(256, 0);
    if (Format == QImage::Format_Indexed8) {
        const QList<QRgb> Colours = Picture.colorTable();
        for (qsizetype I = 0; I < std::min<qsizetype>(Colours.size(), 256); ++I)
            Table[size_t(I)] = qPremultiply(Colours[I]);
    } else {
        for (int I = 0; I < 256; ++I)
            Table[size_t(I)] = Format == QImage::Format_Alpha8 ? qRgba(0, 0, 0, I) : qRgb(I, I, I);
    }
    // Where each source column and row falls: the first device pixel it touches and its share in it (the
    // rest goes to the next one).
    struct TSpan {
        int First;
        float Share;
    };
    const auto spans = [](int Count, int Into) {
        std::vector<TSpan> Spans(static_cast<size_t>(Count));
        const double Step = double(Into) / Count;
        for (int I = 0; I < Count; ++I) {
            const double From = I * Step, To = (I + 1) * Step;
            const int First = std::min(int(From), Into - 1);
            const double Border = First + 1;
            Spans[size_t(I)] = {First, To > Border && First + 1 < Into ? float((Border - From) / Step) : 1.0f};
        }
        return Spans;
    };
    const std::vector<TSpan> Columns = spans(Area.width(), W), Rows = spans(Area.height(), H);
    // How much of the picture's columns each pixel across takes (the same on every row), and how much of
    // its rows the row of the result being made and the one after it have taken so far.
    std::vector<float> ColumnWeight(static_cast<size_t>(W), 0.0f);
    for (const TSpan& Span : Columns) {
        ColumnWeight[size_t(Span.First)] += Span.Share;
        if (Span.Share < 1.0f)
            ColumnWeight[size_t(Span.First) + 1] += 1.0f - Span.Share;
    }
    float RowWeight[2] = {0, 0};
    // The sums of the row of the result being made (the first W) and of the one after it.
    std::vector<float> Sums(static_cast<size_t>(W) * 2 * 4, 0.0f), Line(static_cast<size_t>(W) * 4);
    std::vector<QRgb> Source(static_cast<size_t>(Area.width()));
    int Made = 0; // the row of the result the first sums are of
    // Writes that row and moves on to the next.
    const auto finish = [&] {
        auto* To = reinterpret_cast<QRgb*>(Averaged.scanLine(Made));
        for (int X = 0; X < W; ++X) {
            const size_t I = size_t(X);
            const float* Sum = &Sums[I * 4];
            const float Part = 1.0f / std::max(ColumnWeight[I] * RowWeight[0], 1e-6f);
            const auto channel = [&](int K) { return std::clamp(int(Sum[K] * Part + 0.5f), 0, 255); };
            const int A = Opaque ? 255 : channel(3);
            if (A == 0)
                To[X] = 0;
            else if (Straight && A < 255)
                To[X] = qUnpremultiply(qRgba(std::min(channel(0), A), std::min(channel(1), A), std::min(channel(2), A), A));
            else
                To[X] = qRgba(std::min(channel(0), A), std::min(channel(1), A), std::min(channel(2), A), A);
        }
        std::copy(Sums.begin() + W * 4, Sums.end(), Sums.begin());
        std::fill(Sums.begin() + W * 4, Sums.end(), 0.0f);
        RowWeight[0] = RowWeight[1];
        RowWeight[1] = 0;
        ++Made;
    };
    for (int Y = 0; Y < Area.height(); ++Y) {
        // The row's pixels premultiplied; a row of nothing but transparent pixels adds only its weight.
        const uchar* From = Picture.constScanLine(Area.y() + Y) + (Picture.depth() == 8 ? Area.x() : 4 * Area.x());
        const auto* From32 = reinterpret_cast<const QRgb*>(From);
        if (Picture.depth() == 8)
            std::transform(From, From + Area.width(), Source.begin(), [&](uchar I) { return Table[I]; });
        else if (Format == QImage::Format_ARGB32)
            std::transform(From32, From32 + Area.width(), Source.begin(), [](QRgb C) { return qPremultiply(C); });
        else
            std::copy(From32, From32 + Area.width(), Source.begin());
        const bool Empty = std::all_of(Source.begin(), Source.end(), [](QRgb C) { return C == 0; });
        const TSpan& Span = Rows[size_t(Y)];
        while (Made < Span.First)
            finish();
        RowWeight[0] += Span.Share;
        if (Span.Share < 1.0f)
            RowWeight[1] += 1.0f - Span.Share;
        if (Empty)
            continue;
        std::fill(Line.begin(), Line.end(), 0.0f);
        for (int X = 0; X < Area.width(); ++X) {
            const QRgb C = Source[size_t(X)];
            if (C == 0)
                continue;
            const TSpan& Column = Columns[size_t(X)];
            const float Channels[4] = {float(qRed(C)), float(qGreen(C)), float(qBlue(C)), float(qAlpha(C))};
            float* To = &Line[size_t(Column.First) * 4];
            for (int K = 0; K < 4; ++K)
                To[K] += Column.Share * Channels[K];
            if (Column.Share < 1.0f)
                for (int K = 0; K < 4; ++K)
                    To[4 + K] += (1.0f - Column.Share) * Channels[K];
        }
        for (int Part = 0; Part < (Span.Share < 1.0f ? 2 : 1); ++Part) {
            const float Share = Part == 0 ? Span.Share : 1.0f - Span.Share;
            float* To = Sums.data() + size_t(Part) * size_t(W) * 4;
            for (size_t K = 0; K < Line.size(); ++K)
                To[K] += Share * Line[K];
        }
    }
    while (Made < H)
        finish();
    return Averaged;
}

// Source rectangle S of an 8-bit picture (indices, grey or alpha) as W x H pixels, each the source pixel
// under its centre, in the picture's own format: only the pixels kept are read and written.
QImage PickedPixels(const QImage& Picture, const QRectF& S, int W, int H)
{
    QImage Picked(W, H, Picture.format());
    if (Picked.isNull())
        return Picked;
    if (Picture.format() == QImage::Format_Indexed8)
        Picked.setColorTable(Picture.colorTable());
    std::vector<int> Columns(static_cast<size_t>(W));
    for (int X = 0; X < W; ++X)
        Columns[size_t(X)] = std::clamp(int(S.x() + (X + 0.5) * S.width() / W), 0, Picture.width() - 1);
    for (int Y = 0; Y < H; ++Y) {
        const int SY = std::clamp(int(S.y() + (Y + 0.5) * S.height() / H), 0, Picture.height() - 1);
        const uchar* From = Picture.constScanLine(SY);
        uchar* To = Picked.scanLine(Y);
        for (int X = 0; X < W; ++X)
            To[X] = From[Columns[size_t(X)]];
    }
    return Picked;
}

} // namespace

// The averages of a picture drawn far smaller, the last few areas and sizes it was drawn at.
struct TGPImage::TAveragedKeep {
    struct TEntry {
        qint64 Key; // the cache key of the pixels averaged
        QRect Area;
        QSize Size;
        QImage Pixels;
    };
    std::mutex Lock;
    std::vector<TEntry> Entries; // the newest last
};

TGPImage::TGPImage() = default;
TGPImage::~TGPImage() = default;

void TGPImage::SetAveragedWhenSmaller()
{
    if (!FAveraged)
        FAveraged = std::make_shared<TAveragedKeep>();
}

bool TGPImage::DrawAveraged(QPainter& Painter, const QRectF& D, const QRectF& S) const
{
    const QRect Area = S.toAlignedRect().intersected(FImage.rect());
    if (Area.isEmpty())
        return false;
    const QTransform T = Painter.combinedTransform();
    // Scaled and moved only, not mirrored: the average goes straight onto the device's whole pixels.
    const bool Straight = T.type() <= QTransform::TxScale && T.m11() > 0 && T.m22() > 0;
    QRect Pixels;
    QSize Size;
    // How far the picture reaches across and down, where it is drawn under a pixel that way (else a
    // pixel): it takes that share of the one pixel its middle lies in, as a box filter gives it.
    double Across = 1, Down = 1;
    if (Straight) {
        const QRectF Device = T.mapRect(D);
        Pixels = QRect(QPoint(int(std::lround(Device.left())), int(std::lround(Device.top()))),
                       QPoint(int(std::lround(Device.right())) - 1, int(std::lround(Device.bottom())) - 1));
        if (Device.width() > 0 && Device.width() < 1) {
            Across = Device.width();
            Pixels.setLeft(int(std::floor(Device.center().x())));
            Pixels.setWidth(1);
        }
        if (Device.height() > 0 && Device.height() < 1) {
            Down = Device.height();
            Pixels.setTop(int(std::floor(Device.center().y())));
            Pixels.setHeight(1);
        }
        Size = Pixels.size();
    } else {
        const QLineF Across(T.map(D.topLeft()), T.map(D.topRight())), Down(T.map(D.topLeft()), T.map(D.bottomLeft()));
        // (Rounded off first: a transform's float error must not add a pixel.)
        Size = QSize(int(std::ceil(std::round(Across.length() * 1024) / 1024)),
                     int(std::ceil(std::round(Down.length() * 1024) / 1024)));
    }
    if (Size.width() < 1 || Size.height() < 1 || 2 * Size.width() * Across > Area.width() ||
        2 * Size.height() * Down > Area.height())
        return false;
    QImage Averaged;
    {
        std::lock_guard Guard(FAveraged->Lock);
        const qint64 Key = FImage.cacheKey();
        auto& Entries = FAveraged->Entries;
        const auto Found = std::ranges::find_if(
            Entries, [&](const TAveragedKeep::TEntry& E) { return E.Key == Key && E.Area == Area && E.Size == Size; });
        if (Found != Entries.end()) {
            Averaged = Found->Pixels;
        } else {
            Averaged = Averageable(FImage.format())
                ? AveragedPixels(FImage, Area, Size.width(), Size.height())
                : AveragedPixels(DrawablePixels(false), Area, Size.width(), Size.height());
            if (Averaged.isNull())
                return false;
            // The screen's size and the printer's, and a zoom or two besides.
            if (Entries.size() >= 4)
                Entries.erase(Entries.begin());
            Entries.push_back({Key, Area, Size, Averaged});
        }
    }
    if (Across * Down < 1) {
        Averaged = Averaged.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const double Share = Across * Down;
        for (int Y = 0; Y < Averaged.height(); ++Y) {
            auto* Line = reinterpret_cast<QRgb*>(Averaged.scanLine(Y));
            for (int X = 0; X < Averaged.width(); ++X) {
                const auto part = [&](int V) { return int(std::lround(V * Share)); };
                Line[X] =
                    qRgba(part(qRed(Line[X])), part(qGreen(Line[X])), part(qBlue(Line[X])), part(qAlpha(Line[X])));
            }
        }
    }
    if (Straight) {
        Painter.resetTransform();
        Painter.drawImage(Pixels.topLeft(), Averaged);
    } else {
        Painter.drawImage(D, Averaged, QRectF(0, 0, Size.width(), Size.height()));
    }
    return true;
}

std::unique_ptr<TGPBitmap> TGPBitmap::AveragedCopy(const TGPBitmap* Source, int32_t Width, int32_t Height)
{
    auto Copy = std::make_unique<TGPBitmap>();
    if (!Source || Source->FKind != TKind::Bitmap || Source->FImage.isNull() || Width < 1 || Height < 1 ||
        Width > Source->FImage.width() || Height > Source->FImage.height())
        return Copy;
    const QImage& Pixels = Source->FImage;
    const QImage Averaged = Averageable(Pixels.format())
        ? AveragedPixels(Pixels, Pixels.rect(), Width, Height, true)
        : AveragedPixels(Source->DrawablePixels(false), Pixels.rect(), Width, Height, true);
    if (Averaged.isNull())
        return Copy;
    Copy->SetBitmap(Averaged, PixelFormat32bppARGB);
    if (!Copy->IsValid())
        return std::make_unique<TGPBitmap>();
    Copy->FRawFormat = Source->FRawFormat;
    Copy->FDpiX = Source->FDpiX;
    Copy->FDpiY = Source->FDpiY;
    Copy->FFlags = Source->FFlags;
    return Copy;
}

// A constructor keeps a failed load as the object's last status (IsValid, GetLastStatus).
TGPImage::TGPImage(const QString& FileName, bool) { (void)LoadFile(FileName); }

TGPImage::TGPImage(TStream* Stream, bool) { (void)LoadStream(Stream); }

Status TGPImage::LoadFile(const QString& FileName)
{
    // Through the one reader: only a regular file of at most what a picture may take, and a FIFO or a
    // device is refused at once (AccessDenied) instead of waited for or read without end.
    TRegularFile File = ReadRegularFile(FileName, int64_t(MaxPictureMegabytes) << 20);
    if (!File.Ok()) {
        const Status S = File.Status == TRegularFileStatus::Missing ? FileNotFound
            : File.Status == TRegularFileStatus::TooLarge          ? OutOfMemory
                                                                   : AccessDenied;
        (void)Fail(S);
        FTooLarge = File.Status == TRegularFileStatus::TooLarge;
        return S;
    }
    return LoadBytes(File.Bytes);
}

Status TGPImage::LoadStream(TStream* Stream)
{
    bool Read = false;
    const QByteArray Bytes = ReadStreamRest(Stream, Read);
    if (!Read)
        return Fail(Stream ? OutOfMemory : InvalidParameter);
    return LoadBytes(Bytes);
}

TGPImage::TGPImage(const QByteArray& EncodedBytes) { (void)LoadBytes(EncodedBytes); }

TGPImage* TGPImage::FromFile(const QString& FileName, bool Icm) { return new TGPImage(FileName, Icm); }
TGPImage* TGPImage::FromStream(TStream* Stream, bool Icm) { return new TGPImage(Stream, Icm); }

Status TGPImage::Fail(Status S)
{
    FKind = TKind::None;
    FTooLarge = false;
    FImage = QImage();
    FSvg.reset();
    FMetaKey.clear();
    return SetStatus(S);
}

Status TGPImage::CheckValid() const { return FKind == TKind::None ? SetStatus(InvalidParameter) : Ok; }

void TGPImage::SetBitmap(const QImage& Image, ::PixelFormat Format)
{
    FKind = TKind::Bitmap;
    FImage = Image;
    FPixelFormat = Format;
    FSvg.reset();
    FMetaKey.clear();
}

Status TGPImage::LoadBytes(const QByteArray& Data)
{
    const TImageKind Kind = SniffKind(Data);
    if (Kind == TImageKind::Unknown)
        return Fail(Data.isEmpty() ? InvalidParameter : OutOfMemory);
    FEncoded.clear();
    FJpegSource.clear();
    FRawFormat = RawFormatOf(Kind);
    if (Kind == TImageKind::Emf || Kind == TImageKind::Wmf) {
        // Pictures the converter embeds in the SVG are decoded by Qt's readers while it is read.
        LimitQtReaders();
        QByteArray Svg;
        double W = 0, H = 0, DpiX = 96, DpiY = 96;
        const bool Converted =
            Kind == TImageKind::Emf ? EmfToSvg(Data, Svg, W, H, DpiX, DpiY) : WmfToSvg(Data, Svg, W, H, DpiX, DpiY);
        if (!Converted)
            return Fail(OutOfMemory);
        auto Picture = TSvgPicture::FromSvg(Svg);
        if (!Picture)
            return Fail(OutOfMemory);
        FKind = TKind::Metafile;
        FSvg = Picture;
        FMetaSize = QSizeF(W, H);
        // The drawing itself names the pixels: the same bytes under another converter draw anew.
        FMetaKey = QCryptographicHash::hash(Svg, QCryptographicHash::Sha256);
        FDpiX = DpiX;
        FDpiY = DpiY;
        FMetaType = Kind == TImageKind::Emf ? MetafileTypeEmf
                                            : (uint8_t(Data[0]) == 0xD7 ? MetafileTypeWmfPlaceable : MetafileTypeWmf);
        FPixelFormat = PixelFormat32bppRGB;
        FFlags = ImageFlagsScalable | ImageFlagsColorSpaceRGB;
        return Ok;
    }
    TDecoded Decoded;
    if (!DecodeRaster(Data, Kind, Decoded, 0)) {
        const Status S = Fail(OutOfMemory);
        FTooLarge = Decoded.TooLarge;
        return S;
    }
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
    if (Kind == TImageKind::Jpeg) {
        FJpegSource = Data;
        FJpegKey = FImage.cacheKey();
    }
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
    Copy->FImage = GdipPixels::CopyImage(FImage);
    Copy->FPixelFormat = FPixelFormat;
    Copy->FRawFormat = FRawFormat;
    Copy->FDpiX = FDpiX;
    Copy->FDpiY = FDpiY;
    Copy->FFlags = FFlags;
    Copy->FEncoded = FEncoded;
    Copy->FFrameCount = FFrameCount;
    Copy->FActiveFrame = FActiveFrame;
    Copy->FSvg = FSvg;
    Copy->FMetaKey = FMetaKey;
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

QImage TGPImage::ToQImage(QImage::Format Format) const
{
    if (FKind == TKind::Bitmap)
        return GdipPixels::ConvertedImage(FImage, Format);
    if (Format != QImage::Format_ARGB32)
        return ToQImage().convertToFormat(Format);
    if (FKind == TKind::Metafile) {
        // The frame may claim any size: the pixels are bounded, the whole frame scaled into them.
        const QSize Size = RasterSize();
        const QByteArray Key = RasterKey(FMetaKey, Size);
        if (QImage Kept = KeptRaster(Key); !Kept.isNull())
            return Kept;
        QImage Result = GdipPixels::NewImage(Size.width(), Size.height(), QImage::Format_ARGB32);
        if (Result.isNull())
            return {};
        Result.fill(0);
        QPainter P(&Result);
        P.setRenderHint(QPainter::Antialiasing);
        DrawTo(P, QRectF(0, 0, Result.width(), Result.height()), QRectF(0, 0, GetWidth(), GetHeight()), true);
        P.end();
        KeepRaster(Key, Result);
        return Result;
    }
    return {};
}

QImage TGPImage::TakeQImage(QImage::Format Format)
{
    if (FKind != TKind::Bitmap)
        return ToQImage(Format);
    // Indices go through ToQImage, which converts large pictures of them in memory of their own.
    QImage Pixels = FImage.format() == QImage::Format_Indexed8 ? ToQImage(Format) : FImage;
    FImage = QImage();
    FDrawable = QImage();
    FKind = TKind::None;
    const bool ToArgb = Format == QImage::Format_ARGB32 || Format == QImage::Format_ARGB32_Premultiplied;
    if (Pixels.format() != QImage::Format_RGB32 || !ToArgb || !Pixels.isDetached())
        return std::move(Pixels).convertToFormat(Format);
    // The same words with an opaque top byte. Qt would convert pixels in memory of their own (a large
    // picture's) into new memory, so this is done here.
    auto* Words = reinterpret_cast<QRgb*>(Pixels.bits());
    const qsizetype Count = Pixels.sizeInBytes() / qsizetype(sizeof(QRgb));
    for (qsizetype I = 0; I < Count; ++I)
        Words[I] |= 0xFF000000u;
    Pixels.reinterpretAsFormat(Format);
    return Pixels;
}

QSize TGPImage::RasterSize() const
{
    if (FKind == TKind::Bitmap)
        return FImage.size();
    if (FKind == TKind::Metafile)
        return MetafileRasterSize(FMetaSize.width(), FMetaSize.height());
    return {};
}

QImage TGPImage::DrawablePixels(bool Kept) const
{
    const QImage::Format Format = FImage.format();
    if (Format == QImage::Format_ARGB32 || Format == QImage::Format_ARGB32_Premultiplied ||
        Format == QImage::Format_RGB32)
        return FImage;
    const QImage::Format Target = FImage.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (!Kept)
        return GdipPixels::ConvertedImage(FImage, Target);
    if (FDrawable.isNull() || FDrawableKey != FImage.cacheKey()) {
        FDrawable = GdipPixels::ConvertedImage(FImage, Target);
        FDrawableKey = FImage.cacheKey();
    }
    return FDrawable;
}

void TGPImage::DrawTo(QPainter& Painter, const QRectF& Dest, const QRectF& Source, bool Smooth) const
{
    if (FKind == TKind::Bitmap) {
        Painter.save();
        Painter.setRenderHint(QPainter::SmoothPixmapTransform, Smooth);
        // A PDF keeps the pixels as they are (Flate) unless the picture came as a JPEG: a logo's sharp
        // edges get no compression artefacts, and a photograph is not made larger than its source.
        Painter.setRenderHint(QPainter::LosslessImageRendering, FRawFormat != ImageFormatJPEG);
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
        // A PDF job draws on one thread and takes the converted pixels kept from the last label, so a
        // picture on many labels is one picture in the file.
        const bool Pdf = Painter.paintEngine() && Painter.paintEngine()->type() == QPaintEngine::Pdf;
        // A picture a person placed, drawn at less than half its pixels: sampled at that step, a detail
        // narrower than the step (a thin line, a letter's stroke) falls between the samples, so the
        // pixels each device pixel covers are averaged into it. A PDF takes the picture whole.
        const bool Raster = Painter.paintEngine() && Painter.paintEngine()->type() == QPaintEngine::Raster;
        if (FAveraged && Raster && Smooth && (S.width() >= 2 || S.height() >= 2) && DrawAveraged(Painter, D, S)) {
            Painter.restore();
            return;
        }
        // An 8-bit picture drawn far smaller than its pixels (a large GIF as a thumbnail, a character, a
        // preview) is not converted whole for the few pixels the painter samples: twice the pixels drawn
        // are picked from it first, and only those are converted.
        if (!Pdf && FImage.depth() == 8 && S.width() >= 1 && S.height() >= 1) {
            const QRectF Drawn = Painter.combinedTransform().mapRect(D);
            // (Rounded off first: a transform's float error must not add a pixel.)
            const double W = std::ceil(std::round(2 * Drawn.width() * 1024) / 1024);
            const double H = std::ceil(std::round(2 * Drawn.height() * 1024) / 1024);
            if (W >= 1 && H >= 1 && 4 * W * H <= S.width() * S.height()) {
                const QImage Picked = PickedPixels(FImage, S, int(W), int(H));
                const QImage::Format Target = FImage.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
                Painter.drawImage(D, GdipPixels::ConvertedImage(Picked, Target), QRectF(0, 0, W, H));
                Painter.restore();
                return;
            }
        }
        const QImage Drawable = DrawablePixels(Pdf);
        // A JPEG file drawn whole with its pixels as decoded goes into a PDF as the file itself.
        if (Pdf && !FJpegSource.isEmpty() && FImage.cacheKey() == FJpegKey && S == QRectF(FImage.rect()))
            RememberPdfJpegSource(Drawable, FJpegSource);
        Painter.drawImage(D, Drawable, S);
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
        FSvg->Render(Painter, Full);
        Painter.restore();
    }
}

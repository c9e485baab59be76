#include "text/graphicfonts/GraphicFonts.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "foundation/settings/Basics.h"
#include "foundation/stream/ValueStream.h"
#include "pictures/PictureBytes.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/RegularFile.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QThread>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <thread>

namespace {

const QString kMagic = QStringLiteral("@@TGR@@");
const QString kEndMark = QStringLiteral("@@EOF@@");
constexpr int32_t kFontBufSize = 1024;
// The largest pixel width or percentage a font file may hold.
constexpr float kMaxFontMeasure = 1e6f;

std::optional<QString>& FolderOverride()
{
    static std::optional<QString> folder;
    return folder;
}

// Character pictures of more pixels than this are not decoded: the character cannot be drawn, and the editor says
// why. A character that large shows nothing a label could not show from a quarter of its pixels, while decoding
// one takes tens of milliseconds and 4 bytes a pixel, and a font holds 90 of them.
constexpr int64_t kMaxCharPixels = int64_t(1024) * 1024;

bool IsCharMetafile(const QByteArray& Bytes)
{
    const GdipCodecs::TImageKind kind = GdipCodecs::SniffKind(Bytes);
    return kind == GdipCodecs::TImageKind::Emf || kind == GdipCodecs::TImageKind::Wmf;
}

// Whether a picture of that size is a raster picture beyond the pixels a character may have.
bool TooManyCharPixels(const QByteArray& Bytes, float Width, float Height)
{
    return double(Width) * double(Height) > double(kMaxCharPixels) && !IsCharMetafile(Bytes);
}

// A GIF's canvas as the decoder makes it: its screen, widened to hold its first frame; empty when the blocks
// before that frame are cut off.
QSize CharGifSize(const QByteArray& Bytes)
{
    const auto byte = [&](qsizetype At) { return At < Bytes.size() ? int(uint8_t(Bytes[At])) : -1; };
    const auto word = [&](qsizetype At) { return byte(At) < 0 || byte(At + 1) < 0 ? -1 : byte(At) | byte(At + 1) << 8; };
    int width = word(6), height = word(8);
    const int flags = byte(10);
    if (width < 0 || height < 0 || flags < 0)
        return {};
    qsizetype at = 13 + ((flags & 0x80) ? 3 * (qsizetype(2) << (flags & 7)) : 0);
    for (;;) {
        const int block = byte(at);
        if (block == 0x21) { // an extension: its label, then sub-blocks up to an empty one
            at += 2;
            for (int length = byte(at); length > 0; length = byte(at))
                at += length + 1;
            if (byte(at) < 0)
                return {};
            ++at;
        } else if (block == 0x2C) {
            const int left = word(at + 1), top = word(at + 3), w = word(at + 5), h = word(at + 7);
            if (left < 0 || top < 0 || w < 0 || h < 0)
                return {};
            width = std::max(width, left + w);
            height = std::max(height, top + h);
            return width > 0 && height > 0 ? QSize(width, height) : QSize();
        } else {
            return {};
        }
    }
}

// The pixel size of a raster picture as its header gives it, without decoding a pixel; empty when the header does
// not give one.
QSize CharHeaderSize(const QByteArray& Bytes)
{
    const char* format = nullptr;
    switch (GdipCodecs::SniffKind(Bytes)) {
    case GdipCodecs::TImageKind::Jpeg: return GdipCodecs::JpegDecodedSize(Bytes);
    case GdipCodecs::TImageKind::Gif: return CharGifSize(Bytes);
    case GdipCodecs::TImageKind::Bmp: format = "bmp"; break;
    case GdipCodecs::TImageKind::Png: format = "png"; break;
    case GdipCodecs::TImageKind::Tiff: format = "tiff"; break;
    case GdipCodecs::TImageKind::Icon: format = "ico"; break;
    default: return {};
    }
    QBuffer buffer;
    buffer.setData(Bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    return size.width() > 0 && size.height() > 0 ? size : QSize();
}

// Serialises the measuring of characters, the one place that writes their pixel size.
std::mutex& CharSizeLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<TGPImage> DecodeCharPicture(const QByteArray& Bytes);

} // namespace

// ---------------------------------------------------------------------------------------- slots

QChar GFSlotChar(int32_t Slot)
{
    if (Slot < 0 || Slot >= GFSlotCount)
        return QChar();
    if (Slot <= 25)
        return QChar(u'A' + Slot);
    if (Slot == 26)
        return QChar(0xC4);
    if (Slot == 27)
        return QChar(0xD6);
    if (Slot == 28)
        return QChar(0xDC);
    if (Slot == 29)
        return QChar(u'@');
    if (Slot <= 39)
        return QChar(u'0' + (Slot - 30));
    if (Slot <= 41)
        return QChar(u'(' + (Slot - 40));
    if (Slot <= 70)
        return GFSlotChar(Slot - GFCaseDistance).toLower();
    if (Slot == 71)
        return QChar(0xDF);
    if (Slot <= 77)
        return QChar(0x21 + (Slot - 72));
    if (Slot <= 83)
        return QChar(0x2A + (Slot - 78));
    return QChar(0x3A + (Slot - 84));
}

int32_t GFCharSlot(QChar Ch)
{
    static const auto table = [] {
        std::array<int16_t, 256> t{};
        t.fill(-1);
        for (int32_t i = 0; i < GFSlotCount; ++i)
            t[GFSlotChar(i).unicode()] = int16_t(i);
        return t;
    }();
    return Ch.unicode() < 256 ? table[Ch.unicode()] : -1;
}

QString GraphicFontFolder()
{
    if (FolderOverride())
        return *FolderOverride();
    QString base = CommonAppDataPath();
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + QStringLiteral("Grafik-Schriften/");
}

void SetGraphicFontFolder(const QString& Folder)
{
    QString f = Folder;
    if (!f.isEmpty() && !f.endsWith(u'/'))
        f += u'/';
    FolderOverride() = f;
}

// ---------------------------------------------------------------------------------------- TGFCharInfo

TGFCharInfo::TGFCharInfo() = default;

TGFCharInfo::TGFCharInfo(const TGFCharInfo* Source)
    : FStream(Source->FStream), FFilename(Source->FFilename), FBaseLine(Source->FBaseLine),
      FLOffset(Source->FLOffset), FROffset(Source->FROffset)
{
}

TGFCharInfo::TGFCharInfo(const QByteArray& ImageBytes) : FStream(ImageBytes) {}

TGFCharInfo::TGFCharInfo(TReader* Reader) { Read(Reader); }

TGFCharInfo::~TGFCharInfo() { GFCharPool().Remove(this); }

void TGFCharInfo::SetStream(const QByteArray& Bytes)
{
    GFCharPool().Remove(this);
    FStream = Bytes;
    FSizeKnown.store(false);
    FImgHeight = FImgWidth = 0;
    FClearMargin.store(0, std::memory_order_relaxed);
}

void TGFCharInfo::SetFilename(const QString& Value)
{
    FFilename = Value;
    if (FStream.isEmpty() && QFileInfo(Value).isFile())
        SetStream(LoadRegularFile(Value, MaxGraphicFontFileBytes));
}

std::shared_ptr<TGPImage> TGFCharInfo::CharImage() const { return GFCharPool().GetImage(this); }

void TGFCharInfo::NeedSize() const
{
    if (FSizeKnown.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(CharSizeLock());
    if (FSizeKnown.load(std::memory_order_relaxed))
        return;
    // Raster pictures are measured by their header; a metafile's frame and the rare raster header that does not
    // give its size come from the picture itself (which the decoders bound on their own).
    QSize size = IsCharMetafile(FStream) ? QSize() : CharHeaderSize(FStream);
    if (size.isEmpty() && !FStream.isEmpty()) {
        if (const std::shared_ptr<TGPImage> image = DecodeCharPicture(FStream))
            size = QSize(int(image->GetWidth()), int(image->GetHeight()));
    }
    FImgWidth = float(size.width());
    FImgHeight = float(size.height());
    FSizeKnown.store(true, std::memory_order_release);
}

float TGFCharInfo::GetImgHeight() const
{
    NeedSize();
    return FImgHeight;
}

float TGFCharInfo::GetImgWidth() const
{
    NeedSize();
    return FImgWidth;
}

float TGFCharInfo::GetCharHeight() const
{
    const float h = GetImgHeight();
    return FBaseLine > 0 ? h - h * FBaseLine / 100 : h;
}

bool TGFCharInfo::Drawable() const { return Problem().isEmpty(); }

QString TGFCharInfo::Problem() const
{
    if (FStream.isEmpty())
        return QStringLiteral("Kein Bild zugeordnet.");
    if (GetImgHeight() <= 0 || GetImgWidth() <= 0)
        return QStringLiteral("Das Bild kann nicht gelesen werden. Bitte ein anderes Bild zuordnen.");
    if (TooManyCharPixels(FStream, GetImgWidth(), GetImgHeight()))
        return QStringLiteral("Das Bild ist mit %1 × %2 Bildpunkten zu groß für ein Zeichen (höchstens %3 "
                              "Bildpunkte). Bitte ein kleineres Bild zuordnen.")
            .arg(int64_t(GetImgWidth()))
            .arg(int64_t(GetImgHeight()))
            .arg(FormatFloat(QStringLiteral("#,##0"), double(kMaxCharPixels)));
    if (!(FBaseLine >= 0 && FBaseLine < 100))
        return QStringLiteral("Die Grundlinie liegt nicht im Bild. Bitte die Grundlinie unter den oberen Rand "
                              "ziehen.");
    if (!(FLOffset >= 0 && FLOffset <= 100 && FROffset >= 0 && FROffset <= 100))
        return QStringLiteral("Die Schnittlinien liegen nicht im Bild. Bitte die Schnittlinien neu setzen.");
    return QString();
}

TGFCharMetrics TGFCharInfo::CalcCharSize(float Size) const
{
    TGFCharMetrics m;
    m.OutHeight = Size / (100 - FBaseLine) * 100;
    m.OutWidth = m.OutHeight * GetImgWidth() / GetImgHeight();
    m.CharLeft = m.OutWidth * FLOffset / 100;
    m.CharRight = m.OutWidth - m.OutWidth * FROffset / 100;
    return m;
}

void TGFCharInfo::Read(TReader* Reader)
{
    FFilename = Reader->ReadString();
    FBaseLine = float(Reader->ReadFloat());
    FLOffset = float(Reader->ReadFloat());
    FROffset = float(Reader->ReadFloat());
    const int64_t count = Reader->ReadInt64();
    SetStream(ReadPictureData(Reader, count));
}

void TGFCharInfo::Write(TWriter* Writer) const
{
    Writer->WriteString(FFilename);
    Writer->WriteFloat(FBaseLine);
    Writer->WriteFloat(FLOffset);
    Writer->WriteFloat(FROffset);
    Writer->WriteInteger(int64_t(FStream.size()));
    Writer->Write(FStream.constData(), FStream.size());
}

// ---------------------------------------------------------------------------------------- TGFCharPool

namespace {

// Transparent borders wider than this are not measured further.
constexpr int32_t kMarginLimit = 64;

// Pictures of more pixels are kept as decoded: no character is shown with this many, and the painter
// samples the few it draws from them.
constexpr int64_t kPremultipliedCharPixels = int64_t(4) << 20;

// What the cache's decoded pictures may take together; the most recently used picture always stays.
constexpr int64_t kCacheBudgetBytes = int64_t(64) << 20;

int64_t CachedBytes(const TGPImage* Image)
{
    return Image && !Image->IsMetafile() ? int64_t(Image->GetWidth()) * Image->GetHeight() * 4 : 0;
}

// Reduced copies kept: every character of a font at a few sizes (screen, preview, print).
constexpr size_t kReducedCapacity = size_t(4) * GFSlotCount;

// Pixels averaged over the source pixels each of them covers (once, instead of at every paint); nullptr
// when they cannot be made.
std::shared_ptr<TGPBitmap> ReducedCopy(const QImage& Pixels, int32_t Width, int32_t Height)
{
    const QImage scaled = Pixels.scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (scaled.isNull())
        return nullptr;
    auto image = std::make_shared<TGPBitmap>(scaled);
    return image->IsValid() ? image : nullptr;
}

// Pictures up to this many pixels wide and high are drawn as they are: their smoothing costs little.
constexpr float kReduceFromPixels = 256;

// The picture of a character as the cache keeps it, or nullptr for bytes that are no picture. Pixel
// pictures are converted once into premultiplied ARGB, the format the raster painter blends in: drawn
// from any other format, every character would be converted again on each paint (and Qt hands such
// conversions of larger spans to its worker threads). Metafiles stay vector pictures.
std::shared_ptr<TGPImage> DecodeCharPicture(const QByteArray& Bytes)
{
    if (Bytes.isEmpty())
        return nullptr;
    const GdipCodecs::TImageKind kind = GdipCodecs::SniffKind(Bytes);
    const bool metafile = kind == GdipCodecs::TImageKind::Emf || kind == GdipCodecs::TImageKind::Wmf;
    const std::shared_ptr<TGPImage> decoded =
        metafile ? std::make_shared<TGPImage>(Bytes) : std::make_shared<TGPBitmap>(Bytes);
    if (decoded->GetLastStatus() != Ok || decoded->GetWidth() == 0 || decoded->GetHeight() == 0)
        return nullptr;
    if (decoded->IsMetafile() || int64_t(decoded->GetWidth()) * decoded->GetHeight() > kPremultipliedCharPixels)
        return decoded;
    const QImage pixels = decoded->ToQImage(QImage::Format_ARGB32_Premultiplied);
    if (pixels.isNull())
        return nullptr;
    auto bitmap = std::make_shared<TGPBitmap>(pixels);
    if (!bitmap->IsValid())
        return nullptr;
    bitmap->SetResolution(decoded->GetHorizontalResolution(), decoded->GetVerticalResolution());
    return bitmap;
}


// How many rows and columns on every side of the picture are wholly transparent, up to Limit.
int32_t ClearMargin(const TGPImage* Picture, int32_t Limit)
{
    const auto* bitmap = dynamic_cast<const TGPBitmap*>(Picture);
    if (!bitmap)
        return 0;
    const QImage& pixels = bitmap->QtImage();
    if (pixels.format() != QImage::Format_ARGB32_Premultiplied)
        return 0;
    const int w = pixels.width(), h = pixels.height();
    const auto clearRow = [&](int y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        return std::all_of(line, line + w, [](QRgb p) { return p == 0; });
    };
    const auto clearColumn = [&](int x) {
        for (int y = 0; y < h; ++y)
            if (reinterpret_cast<const QRgb*>(pixels.constScanLine(y))[x] != 0)
                return false;
        return true;
    };
    int32_t margin = 0;
    while (margin < Limit && 2 * margin < std::min(w, h) && clearRow(margin) && clearRow(h - 1 - margin) &&
           clearColumn(margin) && clearColumn(w - 1 - margin))
        ++margin;
    return margin;
}

} // namespace

std::shared_ptr<TGPImage> TGFCharPool::GetImage(const TGFCharInfo* CharInfo)
{
    // A picture beyond a character's pixels is never decoded.
    if (TooManyCharPixels(CharInfo->FStream, CharInfo->GetImgWidth(), CharInfo->GetImgHeight()))
        return nullptr;
    std::lock_guard lock(FLock);
    return FrontEntry(CharInfo).Image;
}

std::shared_ptr<TGPImage> TGFCharPool::GetReducedImage(const TGFCharInfo* CharInfo, int32_t Width, int32_t Height)
{
    if (Width <= 0 || Height <= 0 ||
        TooManyCharPixels(CharInfo->FStream, CharInfo->GetImgWidth(), CharInfo->GetImgHeight()))
        return nullptr;
    std::lock_guard lock(FLock);
    const auto it = std::find_if(FReduced.begin(), FReduced.end(), [&](const TReduced& r) {
        return r.CharInfo == CharInfo && r.Width == Width && r.Height == Height;
    });
    if (it != FReduced.end()) {
        std::rotate(FReduced.begin(), it, it + 1);
        return FReduced.front().Image;
    }
    // The smallest kept copy of the character at least twice the size asked for is the source, so another
    // resolution needs no second decoding of the picture.
    std::shared_ptr<TGPImage> source;
    for (const TReduced& r : FReduced)
        if (r.CharInfo == CharInfo && r.Width >= 2 * Width && r.Height >= 2 * Height &&
            (!source || r.Width < int32_t(source->GetWidth())))
            source = r.Image;
    if (!source) {
        source = FrontEntry(CharInfo).Image;
        const auto* bitmap = dynamic_cast<const TGPBitmap*>(source.get());
        if (!bitmap)
            return nullptr;
        // A copy of kReduceFromPixels on its longer side is kept as well, to make the other sizes from.
        const double k = double(kReduceFromPixels) / std::max(bitmap->GetWidth(), bitmap->GetHeight());
        const int32_t w = std::max(1, int32_t(std::lround(bitmap->GetWidth() * k)));
        const int32_t h = std::max(1, int32_t(std::lround(bitmap->GetHeight() * k)));
        if (k < 1 && 2 * Width <= w && 2 * Height <= h) {
            if (auto master = ReducedCopy(bitmap->QtImage(), w, h)) {
                FReduced.insert(FReduced.begin(), TReduced{CharInfo, w, h, master});
                source = std::move(master);
            }
        }
    }
    auto image = ReducedCopy(static_cast<const TGPBitmap*>(source.get())->QtImage(), Width, Height);
    if (!image)
        return nullptr;
    FReduced.insert(FReduced.begin(), TReduced{CharInfo, Width, Height, image});
    KeepWithinBudget();
    return image;
}

void TGFCharPool::PrepareReduced(std::vector<const TGFCharInfo*> CharInfos)
{
    std::sort(CharInfos.begin(), CharInfos.end());
    CharInfos.erase(std::unique(CharInfos.begin(), CharInfos.end()), CharInfos.end());
    {
        std::lock_guard lock(FLock);
        std::erase_if(CharInfos, [this](const TGFCharInfo* info) {
            return TooManyCharPixels(info->FStream, info->GetImgWidth(), info->GetImgHeight()) ||
                std::any_of(FEntries.begin(), FEntries.end(), [info](const TEntry& e) { return e.CharInfo == info; }) ||
                std::any_of(FReduced.begin(), FReduced.end(), [info](const TReduced& r) { return r.CharInfo == info; });
        });
    }
    // A few at a time, so that the decoded pictures together stay small.
    const size_t batch = size_t(std::clamp(QThread::idealThreadCount(), 1, 8));
    for (size_t first = 0; first < CharInfos.size(); first += batch) {
        const size_t n = std::min(batch, CharInfos.size() - first);
        struct TMade {
            std::shared_ptr<TGPBitmap> Copy;
            int32_t Margin = 0;
        };
        std::vector<TMade> made(n);
        const auto work = [&](size_t k) {
            const std::shared_ptr<TGPImage> image = DecodeCharPicture(CharInfos[first + k]->FStream);
            const auto* bitmap = dynamic_cast<const TGPBitmap*>(image.get());
            if (!bitmap)
                return;
            made[k].Margin = ClearMargin(bitmap, kMarginLimit);
            const double scale = double(kReduceFromPixels) / std::max(bitmap->GetWidth(), bitmap->GetHeight());
            made[k].Copy = ReducedCopy(bitmap->QtImage(), std::max(1, int32_t(std::lround(bitmap->GetWidth() * scale))),
                                       std::max(1, int32_t(std::lround(bitmap->GetHeight() * scale))));
        };
        std::vector<std::thread> threads;
        for (size_t k = 1; k < n; ++k)
            threads.emplace_back(work, k);
        work(0);
        for (std::thread& t : threads)
            t.join();
        std::lock_guard lock(FLock);
        for (size_t k = 0; k < n; ++k) {
            const TGFCharInfo* info = CharInfos[first + k];
            if (!made[k].Copy)
                continue; // drawn as before, which names what the picture lacks
            info->FClearMargin.store(made[k].Margin, std::memory_order_relaxed);
            const auto& copy = made[k].Copy;
            FReduced.insert(FReduced.begin(),
                            TReduced{info, int32_t(copy->GetWidth()), int32_t(copy->GetHeight()), copy});
        }
        KeepWithinBudget();
    }
}

TGFCharPool::TEntry& TGFCharPool::FrontEntry(const TGFCharInfo* CharInfo)
{
    const auto it = std::find_if(FEntries.begin(), FEntries.end(),
                                 [CharInfo](const TEntry& e) { return e.CharInfo == CharInfo; });
    if (it != FEntries.end()) {
        std::rotate(FEntries.begin(), it, it + 1);
        return FEntries.front();
    }
    const std::shared_ptr<TGPImage> image = DecodeCharPicture(CharInfo->FStream);
    if (!image) {
        // A header that promised a picture the bytes do not hold: the character cannot be drawn after all.
        std::lock_guard sizeLock(CharSizeLock());
        CharInfo->FImgWidth = CharInfo->FImgHeight = 0;
    }
    CharInfo->FClearMargin.store(image ? ClearMargin(image.get(), kMarginLimit) : 0, std::memory_order_relaxed);
    FEntries.insert(FEntries.begin(), TEntry{CharInfo, image});
    KeepWithinBudget();
    return FEntries.front();
}

void TGFCharPool::KeepWithinBudget()
{
    int64_t reducedBytes = 0;
    size_t reduced = 0;
    for (; reduced < FReduced.size() && reduced < kReducedCapacity; ++reduced) {
        reducedBytes += CachedBytes(FReduced[reduced].Image.get());
        if (reduced > 0 && reducedBytes > kCacheBudgetBytes / 2)
            break;
    }
    FReduced.resize(reduced);
    int64_t bytes = reducedBytes;
    size_t kept = 0;
    while (kept < FEntries.size() && int32_t(kept) < GFCacheCapacity) {
        bytes += CachedBytes(FEntries[kept].Image.get());
        if (kept > 0 && bytes > kCacheBudgetBytes)
            break;
        ++kept;
    }
    FEntries.resize(kept);
}

void TGFCharPool::Remove(const TGFCharInfo* CharInfo)
{
    std::lock_guard lock(FLock);
    std::erase_if(FEntries, [CharInfo](const TEntry& e) { return e.CharInfo == CharInfo; });
    std::erase_if(FReduced, [CharInfo](const TReduced& r) { return r.CharInfo == CharInfo; });
}

void TGFCharPool::Clear()
{
    std::lock_guard lock(FLock);
    FEntries.clear();
    FReduced.clear();
}

int32_t TGFCharPool::Count() const
{
    std::lock_guard lock(FLock);
    return int32_t(FEntries.size());
}

bool TGFCharPool::Contains(const TGFCharInfo* CharInfo) const
{
    std::lock_guard lock(FLock);
    return std::any_of(FEntries.begin(), FEntries.end(), [CharInfo](const TEntry& e) { return e.CharInfo == CharInfo; });
}

TGFCharPool& GFCharPool()
{
    static TGFCharPool pool;
    return pool;
}

// ---------------------------------------------------------------------------------------- TGraphicTextChar

namespace {

// Whether smoothing the edges of a picture drawn into Dest under World changes no pixel: the device
// pixels an edge only partly covers lie within half a pixel diagonal of it, and bilinear sampling
// there reaches one source pixel further in. When all of that falls into the picture's transparent
// margin, those pixels receive nothing either way. Drawing without edge smoothing then gives the same
// picture, and Qt blends a turned picture as one span per row instead of splitting the many edge
// spans across its worker threads.
// The device size of a reduced copy of CharInfo's picture drawn into Dest under World, or false when the
// picture is drawn as it is: a large picture of more than twice the pixels the output has in each direction
// is drawn from a copy reduced to the output's size (smoothing the whole picture down at every paint costs
// seconds a label).
bool ReducedOutputSize(const TGFCharInfo* CharInfo, const QTransform& World, const TGPRectF& Dest, int32_t& Width,
                       int32_t& Height)
{
    const float width = CharInfo->GetImgWidth(), height = CharInfo->GetImgHeight();
    const double outWidth = std::abs(Dest.Width) * std::hypot(World.m11(), World.m12());
    const double outHeight = std::abs(Dest.Height) * std::hypot(World.m21(), World.m22());
    if (!(outWidth >= 1 && outHeight >= 1 && std::max(width, height) > kReduceFromPixels && width > 2 * outWidth &&
          height > 2 * outHeight && !IsCharMetafile(CharInfo->Stream())))
        return false;
    Width = int32_t(std::ceil(outWidth));
    Height = int32_t(std::ceil(outHeight));
    return true;
}

bool EdgesClearOfSmoothing(const QTransform& World, const TGPRectF& Dest, float PictureWidth, float PictureHeight,
                           int32_t Margin)
{
    if (Margin <= 0 || PictureWidth <= 0 || PictureHeight <= 0)
        return false;
    const double unitX = std::hypot(World.m11(), World.m12()), unitY = std::hypot(World.m21(), World.m22());
    const double devicePerPixel =
        std::min(std::abs(Dest.Width) * unitX / PictureWidth, std::abs(Dest.Height) * unitY / PictureHeight);
    if (!(devicePerPixel > 0))
        return false;
    // Half a device pixel's diagonal in picture pixels, one more for the bilinear neighbour, one for rounding.
    return Margin >= std::numbers::sqrt2 / 2 / devicePerPixel + 2;
}

} // namespace


TGraphicTextChar::TGraphicTextChar(std::shared_ptr<const TGFCharInfo> CharInfo, const TGFCharMetrics& Metrics,
                                   float CenterX, float CenterY)
    : FCharInfo(std::move(CharInfo)), FCenterX(CenterX), FCenterY(CenterY),
      FOutRect{-Metrics.OutWidth / 2, -Metrics.OutHeight / 2, Metrics.OutWidth, Metrics.OutHeight}
{
}

void TGraphicTextChar::DrawChar(TGPGraphics* Graphics, const TGPRectF& OutRect) const
{
    const GraphicsState state = Graphics->Save();
    Graphics->TranslateTransform(OutRect.X + FCenterX, OutRect.Y + FCenterY);
    if (FRotate != 0)
        Graphics->RotateTransform(-FRotate);
    DrawPicture(Graphics, FCharInfo.get(), FOutRect);
    Graphics->Restore(state);
}

void TGraphicTextChar::DrawPicture(TGPGraphics* Graphics, const TGFCharInfo* CharInfo, const TGPRectF& Dest)
{
    const QTransform world = Graphics->WorldToDevice();
    float width = CharInfo->GetImgWidth(), height = CharInfo->GetImgHeight();
    int32_t margin = 0;
    std::shared_ptr<TGPImage> image;
    if (int32_t w = 0, h = 0; ReducedOutputSize(CharInfo, world, Dest, w, h)) {
        image = GFCharPool().GetReducedImage(CharInfo, w, h);
        if (image) {
            // The transparent margin (known once the picture was decoded) shrinks with the picture, less a
            // pixel for the averaging.
            const int32_t decoded = CharInfo->FClearMargin.load(std::memory_order_relaxed);
            margin = std::max(0, int32_t(std::floor(decoded * std::min(w / width, h / height))) - 1);
            width = float(w);
            height = float(h);
        }
    }
    if (!image) {
        image = CharInfo->CharImage();
        margin = CharInfo->FClearMargin.load(std::memory_order_relaxed);
    }
    if (!image)
        return;
    const SmoothingMode smoothing = Graphics->GetSmoothingMode();
    if (smoothing != SmoothingModeNone && EdgesClearOfSmoothing(world, Dest, width, height, margin))
        Graphics->SetSmoothingMode(SmoothingModeNone);
    Graphics->DrawImage(image.get(), Dest);
    Graphics->SetSmoothingMode(smoothing);
}

void DrawTextChars(TGPGraphics* Graphics, const TGraphicTextChars& Chars, const TGPRectF& OutRect)
{
    // The pictures drawn reduced are decoded first, several at once.
    const QTransform world = Graphics->WorldToDevice();
    std::vector<const TGFCharInfo*> reduced;
    for (const auto& ch : Chars)
        if (int32_t w = 0, h = 0; ReducedOutputSize(ch->CharInfo(), world, ch->OutRect(), w, h))
            reduced.push_back(ch->CharInfo());
    GFCharPool().PrepareReduced(reduced);
    for (const auto& ch : Chars)
        ch->DrawChar(Graphics, OutRect);
}

void TGraphicTextChar::AddChar(TGPGraphicsPath* Path, const TGPRectF& OutRect) const
{
    const float cx = OutRect.X + FCenterX, cy = OutRect.Y + FCenterY;
    if (FRotate != 0) {
        const double a = -double(FRotate) * std::numbers::pi / 180;
        const float c = float(std::cos(a)), s = float(std::sin(a));
        const TGPRectF& r = FOutRect;
        const TGPPointF corners[4] = {{r.X, r.Y}, {r.X + r.Width, r.Y}, {r.X + r.Width, r.Y + r.Height},
                                      {r.X, r.Y + r.Height}};
        TGPPointF points[4];
        for (int i = 0; i < 4; ++i)
            points[i] = TGPPointF{corners[i].X * c - corners[i].Y * s + cx, corners[i].X * s + corners[i].Y * c + cy};
        Path->StartFigure();
        Path->AddPolygon(points, 4);
    } else {
        Path->StartFigure();
        Path->AddRectangle(TGPRectF{cx - FOutRect.Width / 2, cy - FOutRect.Height / 2, FOutRect.Width, FOutRect.Height});
    }
}

void TGraphicTextChar::MoveAndRotate(const TGPRectF& OutRect, const TGPPointF& CharPos, float Angle)
{
    FCenterX = CharPos.X - OutRect.X;
    FCenterY = CharPos.Y - OutRect.Y;
    FRotate = Angle;
}

void AddCharOffsets(TGraphicTextChars& Chars, const std::vector<TGPPointF>& Offsets)
{
    if (Offsets.empty())
        return;
    size_t j = 0;
    for (auto& ch : Chars) {
        ch->MoveBy(Offsets[j].X, Offsets[j].Y);
        j = (j + 1) % Offsets.size();
    }
}

void AddCharRotations(TGraphicTextChars& Chars, const std::vector<float>& Angles)
{
    if (Angles.empty())
        return;
    size_t j = 0;
    for (auto& ch : Chars) {
        ch->RotateBy(Angles[j]);
        j = (j + 1) % Angles.size();
    }
}

QStringList GraphicTextLines(const QString& Text)
{
    QString t = Text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// ---------------------------------------------------------------------------------------- TGraphicFont

TGraphicFont::TGraphicFont() = default;

TGraphicFont::TGraphicFont(const QString& Fontname) { LoadFromFile(Fontname); }

TGraphicFont::TGraphicFont(const TGraphicFont* Source) { Assign(Source); }

TGraphicFont::~TGraphicFont() = default;

void TGraphicFont::SetCharInfo(int32_t Slot, std::shared_ptr<const TGFCharInfo> Info)
{
    FCharInfos.at(size_t(Slot)) = std::move(Info);
    if (Slot == GFNoCharSlot)
        FNoCharIdx = FCharInfos[GFNoCharSlot] ? GFNoCharSlot : -1;
}

void TGraphicFont::Assign(const TGraphicFont* Source)
{
    if (!Source || Source == this)
        return;
    FFilename = Source->FFilename;
    FAvgWidth = Source->FAvgWidth;
    FMaxHeight = Source->FMaxHeight;
    FSpaceSize = Source->FSpaceSize;
    FCharSpace = Source->FCharSpace;
    FCharInfos = Source->FCharInfos;
    FNoCharIdx = FCharInfos[GFNoCharSlot] ? GFNoCharSlot : -1;
}

int32_t TGraphicFont::FilledCount() const
{
    return int32_t(std::count_if(FCharInfos.begin(), FCharInfos.end(), [](const auto& c) { return c != nullptr; }));
}

void TGraphicFont::Clear()
{
    for (auto& c : FCharInfos)
        c.reset();
}

int32_t TGraphicFont::GetIdxOfChar(QChar Ch) const
{
    const int32_t i = GFCharSlot(Ch);
    if (i < 0)
        return -1;
    if (FCharInfos[size_t(i)])
        return i;
    if (i >= GFCaseDistance && i <= 70 && FCharInfos[size_t(i - GFCaseDistance)])
        return i - GFCaseDistance;
    if (i <= 28 && FCharInfos[size_t(i + GFCaseDistance)])
        return i + GFCaseDistance;
    return FNoCharIdx;
}

int32_t TGraphicFont::DrawableIdx(QChar Ch) const
{
    const int32_t i = GetIdxOfChar(Ch);
    if (i < 0 || !FCharInfos[size_t(i)] || !FCharInfos[size_t(i)]->Drawable())
        return -1;
    return i;
}

const TGFCharInfo* TGraphicFont::GetFirstChar() const
{
    for (const auto& c : FCharInfos)
        if (c)
            return c.get();
    return nullptr;
}

bool TGraphicFont::LoadFromFile(const QString& Filename)
{
    FFilename = Filename;
    TBytesStream file(LoadRegularFile(GraphicFontFolder() + Filename + QStringLiteral(".tgr"), MaxGraphicFontFileBytes));
    return LoadFromStream(&file);
}

bool TGraphicFont::LoadFromStream(TStream* Stream)
{
    Clear();
    bool ok = false;
    try {
        TReader reader(Stream, kFontBufSize);
        ok = ReadFont(&reader);
    } catch (...) {
        Clear();
        FNoCharIdx = -1;
        throw;
    }
    FNoCharIdx = FCharInfos[GFNoCharSlot] ? GFNoCharSlot : -1;
    return ok;
}

bool TGraphicFont::ReadFont(TReader* Reader)
{
    if (Reader->NextValue() != vaString && Reader->NextValue() != vaLString && Reader->NextValue() != vaWString &&
        Reader->NextValue() != vaUTF8String)
        return false;
    if (Reader->ReadString() != kMagic)
        return false;
    const int32_t version = Reader->ReadInteger();
    if (version >= 2)
        return false;
    const float avgWidth = float(Reader->ReadFloat());
    const float maxHeight = float(Reader->ReadFloat());
    const float spaceSize = float(Reader->ReadFloat());
    const float charSpace = float(Reader->ReadFloat());
    // Measures that are no numbers, negative or beyond any picture would spread through every layout.
    for (const float v : {avgWidth, maxHeight, spaceSize, charSpace})
        if (!(v >= 0 && v <= kMaxFontMeasure))
            TReader::ReadError();
    FAvgWidth = avgWidth;
    FMaxHeight = maxHeight;
    FSpaceSize = spaceSize;
    FCharSpace = charSpace;
    for (int32_t i = 0; i < GFSlotCount; ++i)
        if (Reader->ReadBoolean())
            FCharInfos[size_t(i)] = std::make_shared<const TGFCharInfo>(Reader);
    return Reader->ReadString() == kEndMark;
}

void TGraphicFont::WriteFont(TWriter* Writer) const
{
    Writer->WriteString(kMagic);
    Writer->WriteInteger(1);
    Writer->WriteFloat(FAvgWidth);
    Writer->WriteFloat(FMaxHeight);
    Writer->WriteFloat(FSpaceSize);
    Writer->WriteFloat(FCharSpace);
    for (const auto& c : FCharInfos) {
        Writer->WriteBoolean(c != nullptr);
        if (c)
            c->Write(Writer);
    }
    Writer->WriteString(kEndMark);
}

void TGraphicFont::SaveToStream(TStream* Stream) const
{
    TWriter writer(Stream, kFontBufSize);
    WriteFont(&writer);
    writer.FlushBuffer();
}

void TGraphicFont::SaveToFile()
{
    CalcFontMetrics();
    QDir().mkpath(GraphicFontFolder());
    TFileWriter file(GraphicFontFolder() + FFilename + QStringLiteral(".tgr"));
    SaveToStream(&file);
    file.Commit();
}

void TGraphicFont::CalcFontMetrics()
{
    float maxHeight = 0, sum = 0;
    int32_t count = 0;
    for (const auto& c : FCharInfos) {
        if (!c || !c->Drawable())
            continue;
        maxHeight = std::max(maxHeight, c->GetCharHeight());
        sum += c->GetImgWidth();
        ++count;
    }
    FMaxHeight = maxHeight;
    FAvgWidth = count > 0 ? sum / float(count) : 0;
}

TGFLineWork TGraphicFont::LineWork(const QString& Line, float Size) const
{
    TGFLineWork work;
    for (const QChar ch : Line) {
        const int32_t idx = DrawableIdx(ch);
        if (idx < 0 || work.SpaceWidth != 0)
            continue;
        const TGFCharInfo* info = FCharInfos[size_t(idx)].get();
        const float k = info->CalcCharSize(Size).OutHeight / info->GetImgHeight();
        work.SpaceWidth = FAvgWidth * FSpaceSize / 100 * k;
        work.Spacing = FAvgWidth * FCharSpace / 100 * k;
    }
    return work;
}

void TGraphicFont::CreateLineChars(TGraphicTextChars& List, float Width, float Y, const QString& Line, float Size,
                                   StringAlignment HAlignment) const
{
    const qsizetype n = Line.size();
    if (n == 0)
        return;
    std::vector<int32_t> idx(static_cast<size_t>(n));
    std::vector<TGFCharMetrics> m(static_cast<size_t>(n));
    for (qsizetype k = 0; k < n; ++k) {
        idx[size_t(k)] = DrawableIdx(Line[k]);
        if (idx[size_t(k)] >= 0)
            m[size_t(k)] = FCharInfos[size_t(idx[size_t(k)])]->CalcCharSize(Size);
    }
    const TGFLineWork work = LineWork(Line, Size);

    float w, lead;
    if (idx[0] < 0) {
        w = work.SpaceWidth;
        lead = 0;
    } else {
        w = m[0].CharRight;
        lead = m[0].CharLeft;
    }
    if (n > 1) {
        w += work.Spacing;
        for (qsizetype k = 1; k < n - 1; ++k)
            w += (idx[size_t(k)] < 0 ? work.SpaceWidth : m[size_t(k)].CharWidth()) + work.Spacing;
        const size_t last = size_t(n - 1);
        w += idx[last] < 0 ? work.SpaceWidth : m[last].OutWidth - m[last].CharLeft;
    }
    float x = lead;
    if (HAlignment == StringAlignmentCenter)
        x += (Width - w) / 2;
    else if (HAlignment == StringAlignmentFar)
        x += Width - w;
    for (qsizetype k = 0; k < n; ++k) {
        const size_t i = size_t(k);
        if (idx[i] < 0) {
            x += work.SpaceWidth;
        } else {
            List.push_back(std::make_unique<TGraphicTextChar>(FCharInfos[size_t(idx[i])], m[i],
                                                              x + m[i].OutWidth / 2, Y + m[i].OutHeight / 2));
            x += m[i].CharWidth();
        }
        x += work.Spacing;
    }
}

TGraphicTextChars TGraphicFont::CreateTextChars(const TGPRectF& TextRect, const QString& Text, float Size,
                                                StringAlignment HAlignment, StringAlignment VAlignment,
                                                float LineSpace) const
{
    TGraphicTextChars list;
    const QStringList lines = GraphicTextLines(Text);
    if (lines.isEmpty())
        return list;
    const float gap = Size * LineSpace / 100;
    const float step = Size + gap;
    const float n = float(lines.size());
    const float h = Size * n + gap * (n - 1);
    float y = 0;
    if (VAlignment == StringAlignmentCenter)
        y = (TextRect.Height - h) / 2;
    else if (VAlignment == StringAlignmentFar)
        y = TextRect.Height - h;
    for (const QString& line : lines) {
        CreateLineChars(list, TextRect.Width, y, line, Size, HAlignment);
        y += step;
    }
    return list;
}

void TGraphicFont::DrawChars(TGPGraphics* Graphics, const TGPRectF& OutRect) const
{
    float x = 4, y = 4;
    for (const auto& c : FCharInfos) {
        if (!c)
            continue;
        if (y + 40 > OutRect.GetBottom())
            break;
        TGraphicTextChar::DrawPicture(Graphics, c.get(),
                                      FitRectFKeepAspect(TGPRectF{0, 0, c->GetImgWidth(), c->GetImgHeight()},
                                                         TGPRectF{OutRect.X + x, OutRect.Y + y, 40, 40}));
        x += 44;
        if (x + 40 > OutRect.GetRight()) {
            x = 4;
            y += 44;
        }
    }
}

// ---------------------------------------------------------------------------------------- pool

TGraphicsFontsPool::~TGraphicsFontsPool() = default;

void TGraphicsFontsPool::ScanFolder(const QString& Folder)
{
    FreeFonts();
    FProblems.clear();
    // Pipes, sockets and devices are not listed; one swapped in meanwhile is refused by the reader.
    const QStringList files = QDir(Folder).entryList({QStringLiteral("*.tgr")}, QDir::Files | QDir::Hidden);
    for (const QString& file : files) {
        const QString name = QFileInfo(file).completeBaseName();
        auto font = std::make_unique<TGraphicFont>();
        const TRegularFile bytes = ReadRegularFile(Folder + file, MaxGraphicFontFileBytes);
        if (!bytes.Ok()) {
            FProblems << RegularFileProblem(Folder + file, bytes, MaxGraphicFontFileBytes) +
                             QStringLiteral(" Die Grafikschrift bleibt ohne Zeichen.");
            font->SetFilename(name);
            AddNewFont(std::move(font));
            continue;
        }
        try {
            TBytesStream stream(bytes.Bytes);
            if (!font->LoadFromStream(&stream)) {
                // Characters read in full before a wrong end mark stay with the font, and the message
                // says so rather than calling the font empty.
                const int32_t kept = font->FilledCount();
                if (kept == 0)
                    FProblems << QStringLiteral("Die Grafikschrift \"%1\" ist keine gültige Grafikschrift-Datei "
                                                "und bleibt ohne Zeichen. Bitte die Datei ersetzen oder löschen.")
                                     .arg(Folder + file);
                else
                    FProblems << QStringLiteral("Die Grafikschrift \"%1\" endet nicht mit ihrer Endkennung. Ihre "
                                                "%2 Zeichen %3 gelesen und %4 erhalten; bitte die Datei "
                                                "prüfen und neu speichern oder ersetzen.")
                                     .arg(Folder + file)
                                     .arg(kept)
                                     .arg(kept == 1 ? QStringLiteral("wurde") : QStringLiteral("wurden"),
                                          kept == 1 ? QStringLiteral("bleibt") : QStringLiteral("bleiben"));
            }
        } catch (const Exception& e) {
            font->Clear();
            FProblems << QStringLiteral("Die Grafikschrift \"%1\" ist beschädigt (%2) und bleibt ohne Zeichen. "
                                        "Bitte die Datei ersetzen oder löschen.")
                             .arg(Folder + file, e.Message());
        }
        font->SetFilename(name);
        AddNewFont(std::move(font));
    }
}

TGraphicFont* TGraphicsFontsPool::AddNewFont(std::unique_ptr<TGraphicFont> GraphicFont)
{
    const QString name = GraphicFont->Filename();
    if (TGraphicFont* listed = FindFont(name)) {
        // The listed font takes the new one's records; what fields laid out keeps the old ones alive
        // until they are laid out anew.
        listed->Assign(GraphicFont.get());
        GraphicFontChanged(listed);
        return listed;
    }
    const auto pos = std::upper_bound(FFonts.begin(), FFonts.end(), name, [](const QString& n, const auto& f) {
        return n.compare(f->Filename(), Qt::CaseInsensitive) < 0;
    });
    return FFonts.insert(pos, std::move(GraphicFont))->get();
}

QStringList TGraphicsFontsPool::Names() const
{
    QStringList names;
    for (const auto& f : FFonts)
        names << f->Filename();
    return names;
}

TGraphicFont* TGraphicsFontsPool::FindFont(const QString& Fontname) const
{
    for (const auto& f : FFonts)
        if (f->Filename().compare(Fontname, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

void TGraphicsFontsPool::FreeFonts() { FFonts.clear(); }

std::function<void(const TGraphicFont* Font)>& GraphicFontChangedHook()
{
    static std::function<void(const TGraphicFont*)> hook;
    return hook;
}

void GraphicFontChanged(const TGraphicFont* Font)
{
    if (Font && GraphicFontChangedHook())
        GraphicFontChangedHook()(Font);
}

TGraphicsFontsPool& GraphicFontsPool()
{
    static TGraphicsFontsPool* pool = [] {
        auto* p = new TGraphicsFontsPool;
        p->ScanFolder(GraphicFontFolder());
        return p;
    }();
    return *pool;
}

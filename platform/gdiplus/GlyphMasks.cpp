#include "platform/gdiplus/GlyphMasks.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// ---------------------------------------------------------------- glyph shapes

namespace {

std::atomic<uint64_t> NextShapeId{1};

} // namespace

TGPGlyphShape::TGPGlyphShape(const QPainterPath& Outline, int32_t Points, std::optional<TGPGlyphSource> Source)
    : FId(NextShapeId.fetch_add(1, std::memory_order_relaxed)), FOutline(Outline),
      FBounds(Outline.controlPointRect()), FPoints(Points), FSource(std::move(Source))
{}

// ---------------------------------------------------------------- mask cache

namespace {

// Places within a pixel a mask is made for, per axis.
constexpr int SubPixel = 4;
// Steps of the transform's linear part: a glyph of 256 pixels moves by at most 1/16 pixel.
constexpr double LinearSteps = 4096;
constexpr int MaxMaskSide = 256;
constexpr size_t DefaultLimit = size_t(16) << 20;

struct TMaskKey {
    uint64_t Shape = 0;
    int32_t L[4] = {};
    uint8_t PhaseX = 0, PhaseY = 0, Rule = 0;
    bool operator==(const TMaskKey& K) const
    {
        return Shape == K.Shape && std::memcmp(L, K.L, sizeof L) == 0 && PhaseX == K.PhaseX && PhaseY == K.PhaseY &&
            Rule == K.Rule;
    }
};

struct TMaskKeyHash {
    size_t operator()(const TMaskKey& K) const
    {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        mix(K.Shape);
        for (int32_t v : K.L)
            mix(uint32_t(v));
        mix(uint64_t(K.PhaseX) | uint64_t(K.PhaseY) << 8 | uint64_t(K.Rule) << 16);
        return size_t(h ^ (h >> 29));
    }
};

// A glyph's coverage (0..255) at one place; Left and Top are its first pixel relative to the
// whole pixel the glyph's origin lies in.
struct TGlyphMask {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<uint8_t> Alpha;
    size_t Bytes() const { return Alpha.size() + sizeof(TGlyphMask) + sizeof(TMaskKey); }
};
using TMaskPtr = std::shared_ptr<const TGlyphMask>;

class TMaskCache {
public:
    TMaskPtr Find(const TMaskKey& Key)
    {
        const auto it = FMasks.find(Key);
        if (it == FMasks.end())
            return nullptr;
        FOrder.splice(FOrder.begin(), FOrder, it->second.Used);
        return it->second.Mask;
    }
    void Add(const TMaskKey& Key, TMaskPtr Mask)
    {
        const size_t bytes = Mask->Bytes();
        if (bytes > FLimit || FMasks.count(Key))
            return;
        FOrder.push_front(Key);
        FMasks.emplace(Key, TEntry{std::move(Mask), FOrder.begin()});
        FBytes += bytes;
        Trim();
    }
    void SetLimit(size_t Bytes)
    {
        FLimit = Bytes;
        Trim();
    }
    void Clear()
    {
        FMasks.clear();
        FOrder.clear();
        FBytes = 0;
    }
    size_t Bytes() const { return FBytes; }
    size_t Limit() const { return FLimit; }

    QMutex Lock;

private:
    void Trim()
    {
        while (FBytes > FLimit && !FOrder.empty()) {
            const auto it = FMasks.find(FOrder.back());
            FBytes -= it->second.Mask->Bytes();
            FMasks.erase(it);
            FOrder.pop_back();
        }
    }
    struct TEntry {
        TMaskPtr Mask;
        std::list<TMaskKey>::iterator Used;
    };
    std::unordered_map<TMaskKey, TEntry, TMaskKeyHash> FMasks;
    std::list<TMaskKey> FOrder; // most recently used first
    size_t FBytes = 0;
    size_t FLimit = DefaultLimit;
};

TMaskCache& Cache()
{
    static TMaskCache cache;
    return cache;
}

int32_t LinearKey(double V) { return int32_t(std::lround(V * LinearSteps)); }

// The glyph's coverage under Key's quantised transform; null when larger than a mask may be.
TMaskPtr MakeMask(const TGPGlyphShape& Shape, const TMaskKey& Key)
{
    const QTransform t(Key.L[0] / LinearSteps, Key.L[1] / LinearSteps, Key.L[2] / LinearSteps,
                       Key.L[3] / LinearSteps, double(Key.PhaseX) / SubPixel, double(Key.PhaseY) / SubPixel);
    const QRectF b = t.mapRect(Shape.Bounds());
    if (b.width() > MaxMaskSide || b.height() > MaxMaskSide)
        return nullptr;
    auto mask = std::make_shared<TGlyphMask>();
    // One pixel of room on each side for the anti-aliased edge.
    mask->Left = int(std::floor(b.left())) - 1;
    mask->Top = int(std::floor(b.top())) - 1;
    mask->Width = int(std::ceil(b.right())) + 1 - mask->Left;
    mask->Height = int(std::ceil(b.bottom())) + 1 - mask->Top;
    QImage image(mask->Width, mask->Height, QImage::Format_Alpha8);
    image.fill(0);
    {
        // The painter maps the outline, as it does when the outline is filled in place.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(t * QTransform::fromTranslate(-mask->Left, -mask->Top));
        QPainterPath outline = Shape.Outline();
        outline.setFillRule(Key.Rule ? Qt::WindingFill : Qt::OddEvenFill);
        p.fillPath(outline, Qt::black);
    }
    mask->Alpha.resize(size_t(mask->Width) * size_t(mask->Height));
    for (int y = 0; y < mask->Height; ++y)
        std::memcpy(mask->Alpha.data() + size_t(y) * size_t(mask->Width), image.constScanLine(y),
                    size_t(mask->Width));
    return mask;
}

// Qt's multiplication of the four channels of X by A / 255.
inline uint32_t ByteMul(uint32_t X, uint32_t A)
{
    uint32_t t = (X & 0xff00ff) * A;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    X = ((X >> 8) & 0xff00ff) * A;
    X = X + ((X >> 8) & 0xff00ff) + 0x800080;
    X &= 0xff00ff00;
    return X | t;
}

// Lays Color through the coverage Buffer (Width x Height, at X0, Y0 of Image) as the raster
// engine blends a solid fill; Image is ARGB32, premultiplied ARGB32 or RGB32.
void BlendCoverage(QImage& Image, int X0, int Y0, const uint8_t* Buffer, int Width, int Height, QRgb Color)
{
    const QRgb pm = qPremultiply(Color);
    const bool plain = Image.format() == QImage::Format_ARGB32;
    for (int y = 0; y < Height; ++y) {
        auto* d = reinterpret_cast<QRgb*>(Image.scanLine(Y0 + y)) + X0;
        const uint8_t* c = Buffer + size_t(y) * size_t(Width);
        int x = 0;
        while (x < Width) {
            // Most of a line of text is paper: step over it eight pixels at a time.
            if (x + 8 <= Width) {
                uint64_t eight;
                std::memcpy(&eight, c + x, sizeof eight);
                if (eight == 0) {
                    x += 8;
                    continue;
                }
            }
            const uint32_t cov = c[x];
            if (cov != 0) {
                const QRgb s = cov == 255 ? pm : ByteMul(pm, cov);
                const uint32_t rest = 255 - qAlpha(s);
                const QRgb dst = d[x];
                if (rest == 0)
                    d[x] = s;
                else if (qAlpha(dst) == 255) // opaque paper: the same in both forms, and stays opaque
                    d[x] = (s + ByteMul(dst, rest)) | 0xff000000;
                else if (plain)
                    d[x] = qUnpremultiply(s + ByteMul(qPremultiply(dst), rest));
                else
                    d[x] = s + ByteMul(dst, rest);
            }
            ++x;
        }
    }
}

// D[k] += S[k] for N bytes, at most 255.
inline void AddSaturated(uint8_t* D, const uint8_t* S, int N)
{
    int k = 0;
#if defined(__SSE2__)
    for (; k + 16 <= N; k += 16) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(D + k));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + k), _mm_adds_epu8(d, s));
    }
#endif
    for (; k < N; ++k)
        D[k] = uint8_t(std::min(255, int(D[k]) + int(S[k])));
}

// The coverage buffer of a thread, kept between fills unless it grew large.
constexpr size_t KeptCoverageBytes = size_t(4) << 20;

struct TPlaced {
    TMaskKey Key;
    const TGPGlyphPlacement* Glyph;
    int64_t X, Y; // the whole pixel of the glyph's origin
    TMaskPtr Mask;
};

} // namespace

bool FillGlyphMasks(TGPGraphics& Graphics, const TGPBrush* Brush, const TGPGraphicsPath& Path)
{
    const std::vector<TGPGlyphPlacement>* glyphs = Path.GlyphPlacements();
    if (!glyphs || !Brush || !Brush->IsValid() || Brush->GetType() != BrushTypeSolidColor)
        return false;
    QPainter* painter = Graphics.Painter();
    if (!painter || !painter->paintEngine() || painter->paintEngine()->type() != QPaintEngine::Raster ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        !painter->testRenderHint(QPainter::Antialiasing))
        return false;
    // World to device pixels; the painter's own coordinates may differ from them by a shift only.
    const QTransform toDevice = painter->deviceTransform();
    bool invertible = false;
    const QTransform view = painter->transform().inverted(&invertible) * toDevice;
    if (!invertible || !toDevice.isAffine() || view.type() > QTransform::TxTranslate)
        return false;
    const QRgb color = static_cast<const TGPSolidBrush*>(Brush)->Color();
    if (qAlpha(color) == 0)
        return true;

    QRectF visible(0, 0, painter->device()->width(), painter->device()->height());
    if (painter->hasClipping())
        visible &= toDevice.mapRect(painter->clipBoundingRect());
    const int64_t vx0 = int64_t(std::floor(visible.left())), vy0 = int64_t(std::floor(visible.top()));
    const int64_t vx1 = int64_t(std::ceil(visible.right())), vy1 = int64_t(std::ceil(visible.bottom()));

    const uint8_t rule = Path.GetFillMode() == FillModeWinding ? 1 : 0;
    std::vector<TPlaced> placed;
    placed.reserve(glyphs->size());
    const double t11 = toDevice.m11(), t12 = toDevice.m12(), t21 = toDevice.m21(), t22 = toDevice.m22(),
                 tdx = toDevice.dx(), tdy = toDevice.dy();
    for (const TGPGlyphPlacement& g : *glyphs) {
        // The glyph's transform followed by the device's, as QTransform would multiply them.
        const double m11 = g.M11 * t11 + g.M12 * t21, m12 = g.M11 * t12 + g.M12 * t22;
        const double m21 = g.M21 * t11 + g.M22 * t21, m22 = g.M21 * t12 + g.M22 * t22;
        const double dx = g.DX * t11 + g.DY * t21 + tdx, dy = g.DX * t12 + g.DY * t22 + tdy;
        if (!std::isfinite(m11) || !std::isfinite(m12) || !std::isfinite(m21) || !std::isfinite(m22) ||
            !std::isfinite(dx) || !std::isfinite(dy) || std::abs(dx) > 1e9 || std::abs(dy) > 1e9 ||
            std::abs(m11) + std::abs(m12) + std::abs(m21) + std::abs(m22) > 1e5)
            return false;
        TPlaced p;
        p.Glyph = &g;
        p.Key.Shape = g.Shape->Id();
        p.Key.L[0] = LinearKey(m11);
        p.Key.L[1] = LinearKey(m12);
        p.Key.L[2] = LinearKey(m21);
        p.Key.L[3] = LinearKey(m22);
        p.Key.Rule = rule;
        const int64_t qx = std::llround(dx * SubPixel), qy = std::llround(dy * SubPixel);
        p.X = qx >= 0 ? qx / SubPixel : -((-qx + SubPixel - 1) / SubPixel);
        p.Y = qy >= 0 ? qy / SubPixel : -((-qy + SubPixel - 1) / SubPixel);
        p.Key.PhaseX = uint8_t(qx - p.X * SubPixel);
        p.Key.PhaseY = uint8_t(qy - p.Y * SubPixel);
        placed.push_back(p);
    }

    TMaskCache& cache = Cache();
    std::vector<size_t> missing;
    {
        QMutexLocker locker(&cache.Lock);
        for (size_t i = 0; i < placed.size(); ++i)
            if (!(placed[i].Mask = cache.Find(placed[i].Key)))
                missing.push_back(i);
    }
    if (!missing.empty()) {
        // Made outside the lock; a glyph met twice in this fill is made once.
        std::unordered_map<TMaskKey, TMaskPtr, TMaskKeyHash> made;
        std::vector<std::pair<TMaskKey, TMaskPtr>> fresh;
        for (size_t i : missing) {
            TPlaced& p = placed[i];
            const auto it = made.find(p.Key);
            if (it != made.end()) {
                p.Mask = it->second;
                continue;
            }
            p.Mask = MakeMask(*p.Glyph->Shape, p.Key);
            made.emplace(p.Key, p.Mask);
            if (p.Mask)
                fresh.emplace_back(p.Key, p.Mask);
        }
        QMutexLocker locker(&cache.Lock);
        for (auto& [key, mask] : fresh)
            cache.Add(key, std::move(mask));
    }

    // The coverage of all masked glyphs, added up over the visible part of their bounds.
    QPainterPath large;
    large.setFillRule(rule ? Qt::WindingFill : Qt::OddEvenFill);
    int64_t bx0 = vx1, by0 = vy1, bx1 = vx0, by1 = vy0;
    for (const TPlaced& p : placed) {
        if (!p.Mask) {
            large.addPath(p.Glyph->ToQTransform().map(p.Glyph->Shape->Outline()));
            continue;
        }
        bx0 = std::min(bx0, p.X + p.Mask->Left);
        by0 = std::min(by0, p.Y + p.Mask->Top);
        bx1 = std::max(bx1, p.X + p.Mask->Left + p.Mask->Width);
        by1 = std::max(by1, p.Y + p.Mask->Top + p.Mask->Height);
    }
    bx0 = std::max(bx0, vx0);
    by0 = std::max(by0, vy0);
    bx1 = std::min(bx1, vx1);
    by1 = std::min(by1, vy1);
    if (bx1 > bx0 && by1 > by0) {
        const int w = int(bx1 - bx0), h = int(by1 - by0);
        thread_local std::vector<uint8_t> coverage;
        coverage.assign(size_t(w) * size_t(h), 0);
        for (const TPlaced& p : placed) {
            if (!p.Mask)
                continue;
            const TGlyphMask& m = *p.Mask;
            const int64_t mx = p.X + m.Left, my = p.Y + m.Top;
            const int64_t x0 = std::max(mx, bx0), x1 = std::min(mx + m.Width, bx1);
            const int64_t y0 = std::max(my, by0), y1 = std::min(my + m.Height, by1);
            if (x1 <= x0 || y1 <= y0)
                continue;
            const int n = int(x1 - x0);
            for (int64_t y = y0; y < y1; ++y)
                AddSaturated(coverage.data() + size_t(y - by0) * size_t(w) + size_t(x0 - bx0),
                             m.Alpha.data() + size_t(y - my) * size_t(m.Width) + size_t(x0 - mx), n);
        }
        // Straight into the pixels of a plain image; through the painter where it clips, fades or
        // paints elsewhere.
        QImage* image = painter->device()->devType() == QInternal::Image ? static_cast<QImage*>(painter->device())
                                                                          : nullptr;
        const bool direct = image && image->isDetached() && !painter->hasClipping() && painter->opacity() >= 1.0 &&
            (image->format() == QImage::Format_ARGB32 || image->format() == QImage::Format_ARGB32_Premultiplied ||
             image->format() == QImage::Format_RGB32);
        if (direct) {
            BlendCoverage(*image, int(bx0), int(by0), coverage.data(), w, h, color);
        } else {
            QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
            const QRgb pm = qPremultiply(color);
            for (int y = 0; y < h; ++y) {
                auto* d = reinterpret_cast<QRgb*>(layer.scanLine(y));
                const uint8_t* c = coverage.data() + size_t(y) * size_t(w);
                for (int x = 0; x < w; ++x)
                    d[x] = c[x] == 255 ? pm : ByteMul(pm, c[x]);
            }
            painter->save();
            painter->resetTransform();
            painter->drawImage(QPointF(double(bx0) - view.dx(), double(by0) - view.dy()), layer);
            painter->restore();
        }
        if (coverage.capacity() > KeptCoverageBytes)
            std::vector<uint8_t>().swap(coverage);
    }
    if (!large.isEmpty())
        painter->fillPath(large, QColor::fromRgba(color));
    return true;
}

size_t GlyphMaskCacheBytes()
{
    QMutexLocker locker(&Cache().Lock);
    return Cache().Bytes();
}

size_t GlyphMaskCacheLimit()
{
    QMutexLocker locker(&Cache().Lock);
    return Cache().Limit();
}

void SetGlyphMaskCacheLimit(size_t Bytes)
{
    QMutexLocker locker(&Cache().Lock);
    Cache().SetLimit(Bytes);
}

void ClearGlyphMaskCache()
{
    QMutexLocker locker(&Cache().Lock);
    Cache().Clear();
}

#include "platform/gdiplus/GlyphMasks.h"

#include "platform/gdiplus/AreaCoverage.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/KeptCache.h"

#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <array>
#include <climits>
#include <atomic>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// ---------------------------------------------------------------- glyph shapes

namespace {

std::atomic<uint64_t> NextShapeId{1};

} // namespace

TGPGlyphShape::TGPGlyphShape(const QPainterPath& Outline, int32_t Points, std::optional<TGPGlyphSource> Source)
    : FId(NextShapeId.fetch_add(1, std::memory_order_relaxed)), FOutline(Outline), FBounds(Outline.controlPointRect()),
      FPoints(Points), FSource(std::move(Source))
{}

void TGPGlyphShape::SetPathPoints(std::unique_ptr<const TGPGlyphPoints> Points)
{
    FPathPoints = std::move(Points);
    for (const bool Start : {false, true}) {
        bool AfterMarker = Start;
        bool Starts = FPathPoints != nullptr;
        if (FPathPoints)
            for (const uint8_t T : FPathPoints->Types) {
                if (AfterMarker && (T & PathPointTypePathTypeMask) != PathPointTypeStart) {
                    Starts = false;
                    break;
                }
                AfterMarker = (T & PathPointTypePathMarker) != 0;
            }
        FMarkersStart[Start] = Starts;
        FMarkerEnds[Start] = AfterMarker;
    }
}

// ---------------------------------------------------------------- mask cache

namespace {

// Places within a pixel a mask is made for, per axis.
constexpr int GlyphSubPixel = 4;
// Steps of the transform's linear part: a glyph of 256 pixels moves by at most 1/16 pixel.
constexpr double LinearSteps = 4096;
constexpr int MaxGlyphMaskSide = 256;
constexpr size_t DefaultLimit = size_t(16) << 20;

struct TGlyphMaskKey {
    uint64_t Shape = 0;
    int32_t L[4] = {};
    uint8_t PhaseX = 0, PhaseY = 0, Rule = 0;
    bool operator==(const TGlyphMaskKey& K) const
    {
        return Shape == K.Shape && std::memcmp(L, K.L, sizeof L) == 0 && PhaseX == K.PhaseX && PhaseY == K.PhaseY &&
            Rule == K.Rule;
    }
};

struct TGlyphMaskKeyHash {
    size_t operator()(const TGlyphMaskKey& K) const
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
// whole pixel the glyph's origin lies in. Rows holds per row the columns [From, To) that have any
// coverage (To 0: none), so that adding and blending skip the empty margins.
struct TMaskRow {
    uint16_t From = 0, To = 0;
};
struct TGlyphMask {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<uint8_t> Alpha;
    std::vector<TMaskRow> Rows;
    size_t Bytes() const
    {
        return Alpha.size() + Rows.size() * sizeof(TMaskRow) + sizeof(TGlyphMask) + sizeof(TGlyphMaskKey);
    }
};
using TMaskPtr = std::shared_ptr<const TGlyphMask>;

size_t GlyphMaskBytes(const TGlyphMaskKey&, const TGlyphMask& Mask) { return Mask.Bytes(); }
using TGlyphMaskCache = TKeptCache<TGlyphMaskKey, TGlyphMask, TGlyphMaskKeyHash, GlyphMaskBytes>;

TGlyphMaskCache& GlyphMaskCache()
{
    static TGlyphMaskCache cache(DefaultLimit);
    return cache;
}

// Rounded half away from zero, without the library call of std::lround (Round of the rtl rounds
// halves to even).
inline int64_t RoundHalfAway(double V) { return int64_t(V >= 0 ? V + 0.5 : V - 0.5); }

int32_t LinearKey(double V) { return int32_t(RoundHalfAway(V * LinearSteps)); }

// Whether a mask's bounds lie where whole pixels can count them (in int, with room for its edges).
bool WithinDevice(const QRectF& B)
{
    return std::abs(B.left()) <= 1e9 && std::abs(B.top()) <= 1e9 && std::abs(B.right()) <= 1e9 &&
           std::abs(B.bottom()) <= 1e9;
}

// The glyph's coverage under Key's quantised transform; null when larger than a mask may be.
TMaskPtr MakeMask(const TGPGlyphShape& Shape, const TGlyphMaskKey& Key)
{
    const QTransform t(Key.L[0] / LinearSteps, Key.L[1] / LinearSteps, Key.L[2] / LinearSteps, Key.L[3] / LinearSteps,
                       double(Key.PhaseX) / GlyphSubPixel, double(Key.PhaseY) / GlyphSubPixel);
    const QRectF b = t.mapRect(Shape.Bounds());
    if (!(b.width() <= MaxGlyphMaskSide && b.height() <= MaxGlyphMaskSide) || !WithinDevice(b))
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
    mask->Rows.resize(size_t(mask->Height));
    for (int y = 0; y < mask->Height; ++y) {
        uint8_t* row = mask->Alpha.data() + size_t(y) * size_t(mask->Width);
        std::memcpy(row, image.constScanLine(y), size_t(mask->Width));
        int from = 0, to = mask->Width;
        while (from < to && row[from] == 0)
            ++from;
        while (to > from && row[to - 1] == 0)
            --to;
        if (to > from)
            mask->Rows[size_t(y)] = {uint16_t(from), uint16_t(to)};
    }
    return mask;
}

#if defined(__SSE2__)
// CoverageByteMul on 16-bit channels (two pixels a register), with the same rounding.
inline __m128i ByteMul16(__m128i X, __m128i A)
{
    __m128i t = _mm_mullo_epi16(X, A);
    t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
    t = _mm_add_epi16(t, _mm_set1_epi16(0x80));
    return _mm_srli_epi16(t, 8);
}

// CoverageBlendPixel for four opaque colours C onto four pixels of premultiplied or opaque paper at
// once; Cov4 holds their four coverages.
inline void BlendFourColorsSse2(QRgb* D, uint32_t Cov4, const QRgb* C)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i colors = _mm_loadu_si128(reinterpret_cast<const __m128i*>(C));
    const __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(Cov4)), zero);
    const __m128i cc = _mm_unpacklo_epi16(c, c);
    const __m128i cLo = _mm_unpacklo_epi32(cc, cc), cHi = _mm_unpackhi_epi32(cc, cc);
    const __m128i sLo = ByteMul16(_mm_unpacklo_epi8(colors, zero), cLo);
    const __m128i sHi = ByteMul16(_mm_unpackhi_epi8(colors, zero), cHi);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(D));
    const __m128i rLo = _mm_add_epi16(sLo, ByteMul16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, cLo)));
    const __m128i rHi = _mm_add_epi16(sHi, ByteMul16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, cHi)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(D), _mm_packus_epi16(rLo, rHi));
}

// CoverageBlendPixel for four pixels of premultiplied or opaque paper at once; Cov4 holds their four
// coverages. An opaque colour's coverage is its own alpha.
inline void BlendFourSse2(QRgb* D, uint32_t Cov4, QRgb Pm, bool Opaque)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i pm16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(Pm)), zero);
    const __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(Cov4)), zero);
    const __m128i cc = _mm_unpacklo_epi16(c, c);
    const __m128i cLo = _mm_unpacklo_epi32(cc, cc), cHi = _mm_unpackhi_epi32(cc, cc);
    const __m128i sLo = ByteMul16(pm16, cLo), sHi = ByteMul16(pm16, cHi);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i restLo =
        _mm_sub_epi16(full, Opaque ? cLo : _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xff), 0xff));
    const __m128i restHi =
        _mm_sub_epi16(full, Opaque ? cHi : _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xff), 0xff));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(D));
    const __m128i rLo = _mm_add_epi16(sLo, ByteMul16(_mm_unpacklo_epi8(d, zero), restLo));
    const __m128i rHi = _mm_add_epi16(sHi, ByteMul16(_mm_unpackhi_epi8(d, zero), restHi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(D), _mm_packus_epi16(rLo, rHi));
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GLYPH_MASKS_AVX2 1
[[gnu::target("avx2")]] inline __m256i ByteMul256(__m256i X, __m256i A)
{
    __m256i t = _mm256_mullo_epi16(X, A);
    t = _mm256_add_epi16(t, _mm256_srli_epi16(t, 8));
    t = _mm256_add_epi16(t, _mm256_set1_epi16(0x80));
    return _mm256_srli_epi16(t, 8);
}

// BlendFourSse2 with the four pixels widened into one register, which saves most unpacking.
[[gnu::target("avx2")]] inline void BlendFourAvx2(QRgb* D, uint32_t Cov4, QRgb Pm, bool Opaque)
{
    const __m256i pm16 = _mm256_cvtepu8_epi16(_mm_set1_epi32(int(Pm)));
    const __m128i spread = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    const __m256i c = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_cvtsi32_si128(int(Cov4)), spread));
    const __m256i s = ByteMul256(pm16, c);
    const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(255),
                                          Opaque ? c : _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff));
    const __m256i d = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(D)));
    const __m256i r = _mm256_add_epi16(s, ByteMul256(d, rest));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(D),
                     _mm_packus_epi16(_mm256_castsi256_si128(r), _mm256_extracti128_si256(r, 1)));
}
#endif

// Lays Color through the coverage Cov onto the N pixels D as the raster engine blends a solid
// fill, four pixels at a time by Four where the paper allows; Plain: D is ARGB32, not
// premultiplied.
template <void (*Four)(QRgb*, uint32_t, QRgb, bool)>
inline void BlendSpanWith(QRgb* D, const uint8_t* Cov, int N, QRgb Color, bool Plain)
{
    const QRgb pm = qPremultiply(Color);
    const bool opaque = qAlpha(Color) == 255;
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(char(0xff));
    const __m128i pm32 = _mm_set1_epi32(int(pm));
    const __m128i alphaBits = _mm_set1_epi32(int(0xff000000));
    int x = 0;
    // Any paper but translucent plain ARGB32 is blended as premultiplied.
    auto opaquePaper = [&](int X, int Count) {
        __m128i a = alphaBits;
        for (int k = 0; k < Count; k += 4)
            a = _mm_and_si128(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(D + X + k)));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaBits)) == 0xffff;
    };
    auto four = [&](int X, bool Premultiplied) {
        uint32_t cov4;
        std::memcpy(&cov4, Cov + X, sizeof cov4);
        if (cov4 == 0)
            return;
        if (Premultiplied || opaquePaper(X, 4)) {
            Four(D + X, cov4, pm, opaque);
            return;
        }
        for (int k = X; k < X + 4; ++k)
            if (Cov[k] != 0)
                D[k] = CoverageBlendPixel(D[k], pm, Cov[k], Plain);
    };
    for (; x + 16 <= N; x += 16) {
        // Most of a line of text is paper or the full colour of the stems.
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cov + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(c, zero)) == 0xffff)
            continue;
        if (opaque && _mm_movemask_epi8(_mm_cmpeq_epi8(c, ones)) == 0xffff) {
            for (int k = 0; k < 16; k += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(D + x + k), pm32);
            continue;
        }
        const bool premultiplied = !Plain || opaquePaper(x, 16);
        for (int k = 0; k < 16; k += 4)
            four(x + k, premultiplied);
    }
    for (; x + 4 <= N; x += 4)
        four(x, !Plain);
    for (; x < N; ++x)
        if (Cov[x] != 0)
            D[x] = CoverageBlendPixel(D[x], pm, Cov[x], Plain);
}

#if defined(GLYPH_MASKS_AVX2)
[[gnu::target("avx2"), gnu::flatten]] void BlendSpanAvx2(QRgb* D, const uint8_t* Cov, int N, QRgb Color, bool Plain)
{
    BlendSpanWith<BlendFourAvx2>(D, Cov, N, Color, Plain);
}
#endif
#endif

std::atomic<bool> WideBlendAllowed{true};

void BlendSpan(QRgb* D, const uint8_t* Cov, int N, QRgb Color, bool Plain)
{
#if defined(GLYPH_MASKS_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && WideBlendAllowed.load(std::memory_order_relaxed)) {
        BlendSpanAvx2(D, Cov, N, Color, Plain);
        return;
    }
#endif
#if defined(__SSE2__)
    BlendSpanWith<BlendFourSse2>(D, Cov, N, Color, Plain);
#else
    const QRgb pm = qPremultiply(Color);
    for (int x = 0; x < N; ++x)
        if (Cov[x] != 0)
            D[x] = CoverageBlendPixel(D[x], pm, Cov[x], Plain);
#endif
}

// D[k] += S[k] for N bytes, at most 255. A glyph's row is mostly shorter than 16 pixels, so the
// rest is taken in eights and fours too.
inline void AddSaturated(uint8_t* D, const uint8_t* S, int N)
{
    int k = 0;
#if defined(__SSE2__)
    for (; k + 16 <= N; k += 16) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(D + k));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + k), _mm_adds_epu8(d, s));
    }
    if (k + 8 <= N) {
        const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(D + k));
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(S + k));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(D + k), _mm_adds_epu8(d, s));
        k += 8;
    }
    if (k + 4 <= N) {
        uint32_t d, s;
        std::memcpy(&d, D + k, 4);
        std::memcpy(&s, S + k, 4);
        d = uint32_t(_mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(int(d)), _mm_cvtsi32_si128(int(s)))));
        std::memcpy(D + k, &d, 4);
        k += 4;
    }
#endif
    for (; k < N; ++k)
        D[k] = uint8_t(std::min(255, int(D[k]) + int(S[k])));
}

// The coverage of one fill, added up over Width x Height pixels. The buffer belongs to the thread
// and is kept between fills unless it grew large; it is all zero outside a fill, so a fill clears
// only the columns it touched in each row.
class TCoverage {
public:
    struct TSpan {
        int From = INT_MAX, To = 0;
    };

    TCoverage(int Width, int Height) : FBuf(Buffer()), FWidth(size_t(Width)), FHeight(size_t(Height))
    {
        const size_t n = FWidth * FHeight;
        if (FBuf.Alpha.size() < n)
            FBuf.Alpha.resize(n);
        FBuf.Rows.assign(FHeight, TSpan{});
        // Held apart from the thread's buffer, whose address would be looked up at every use.
        FAlpha = FBuf.Alpha.data();
        FRows = FBuf.Rows.data();
    }
    ~TCoverage()
    {
        for (size_t y = 0; y < FHeight; ++y) {
            const TSpan& s = FRows[y];
            if (s.To > s.From)
                std::memset(Row(int(y)) + s.From, 0, size_t(s.To - s.From));
        }
        if (FBuf.Alpha.capacity() > KeptBytes)
            std::vector<uint8_t>().swap(FBuf.Alpha);
    }
    TCoverage(const TCoverage&) = delete;
    TCoverage& operator=(const TCoverage&) = delete;

    // Adds the N coverages Src at column X of row Y.
    void Add(int X, int Y, const uint8_t* Src, int N)
    {
        AddSaturated(Row(Y) + X, Src, N);
        TSpan& s = FRows[Y];
        s.From = std::min(s.From, X);
        s.To = std::max(s.To, X + N);
    }
    uint8_t* Row(int Y) { return FAlpha + size_t(Y) * FWidth; }
    const TSpan& Span(int Y) const { return FRows[Y]; }

private:
    static constexpr size_t KeptBytes = size_t(4) << 20;
    struct TBuffer {
        std::vector<uint8_t> Alpha;
        std::vector<TSpan> Rows;
    };
    static TBuffer& Buffer()
    {
        thread_local TBuffer buffer;
        return buffer;
    }
    TBuffer& FBuf;
    size_t FWidth, FHeight;
    uint8_t* FAlpha;
    TSpan* FRows;
};

struct TPlaced {
    TGlyphMaskKey Key;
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
        const int64_t qx = RoundHalfAway(dx * GlyphSubPixel), qy = RoundHalfAway(dy * GlyphSubPixel);
        p.X = qx >= 0 ? qx / GlyphSubPixel : -((-qx + GlyphSubPixel - 1) / GlyphSubPixel);
        p.Y = qy >= 0 ? qy / GlyphSubPixel : -((-qy + GlyphSubPixel - 1) / GlyphSubPixel);
        p.Key.PhaseX = uint8_t(qx - p.X * GlyphSubPixel);
        p.Key.PhaseY = uint8_t(qy - p.Y * GlyphSubPixel);
        placed.push_back(p);
    }

    TGlyphMaskCache& cache = GlyphMaskCache();
    std::vector<size_t> missing;
    {
        QMutexLocker locker(&cache.Lock);
        for (size_t i = 0; i < placed.size(); ++i)
            if (!(placed[i].Mask = cache.Find(placed[i].Key)))
                missing.push_back(i);
    }
    if (!missing.empty()) {
        // Made outside the lock; a glyph met twice in this fill is made once.
        std::unordered_map<TGlyphMaskKey, TMaskPtr, TGlyphMaskKeyHash> made;
        std::vector<std::pair<TGlyphMaskKey, TMaskPtr>> fresh;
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
        TCoverage coverage(w, h);
        for (const TPlaced& p : placed) {
            if (!p.Mask)
                continue;
            const TGlyphMask& m = *p.Mask;
            const int64_t mx = p.X + m.Left, my = p.Y + m.Top;
            const int64_t y0 = std::max(my, by0), y1 = std::min(my + m.Height, by1);
            for (int64_t y = y0; y < y1; ++y) {
                const TMaskRow r = m.Rows[size_t(y - my)];
                const int64_t x0 = std::max(mx + r.From, bx0), x1 = std::min(mx + r.To, bx1);
                if (x1 > x0)
                    coverage.Add(int(x0 - bx0), int(y - by0),
                                 m.Alpha.data() + size_t(y - my) * size_t(m.Width) + size_t(x0 - mx), int(x1 - x0));
            }
        }
        // Straight into the pixels of a plain image; through the painter where it clips, fades or
        // paints elsewhere.
        QImage* image =
            painter->device()->devType() == QInternal::Image ? static_cast<QImage*>(painter->device()) : nullptr;
        const bool direct = image && image->isDetached() && !painter->hasClipping() && painter->opacity() >= 1.0 &&
            (image->format() == QImage::Format_ARGB32 || image->format() == QImage::Format_ARGB32_Premultiplied ||
             image->format() == QImage::Format_RGB32);
        if (direct) {
            const bool plain = image->format() == QImage::Format_ARGB32;
            uchar* bits = image->bits();
            const qsizetype stride = image->bytesPerLine();
            for (int y = 0; y < h; ++y) {
                const TCoverage::TSpan& s = coverage.Span(y);
                if (s.To > s.From)
                    BlendSpan(reinterpret_cast<QRgb*>(bits + (by0 + y) * stride) + bx0 + s.From,
                              coverage.Row(y) + s.From, s.To - s.From, color, plain);
            }
        } else {
            QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            const QRgb pm = qPremultiply(color);
            for (int y = 0; y < h; ++y) {
                const TCoverage::TSpan& s = coverage.Span(y);
                auto* d = reinterpret_cast<QRgb*>(layer.scanLine(y));
                const uint8_t* c = coverage.Row(y);
                for (int x = s.From; x < s.To; ++x)
                    d[x] = c[x] == 255 ? pm : CoverageByteMul(pm, c[x]);
            }
            painter->save();
            painter->resetTransform();
            painter->drawImage(QPointF(double(bx0) - view.dx(), double(by0) - view.dy()), layer);
            painter->restore();
        }
    }
    if (!large.isEmpty())
        painter->fillPath(large, QColor::fromRgba(color));
    return true;
}

size_t GlyphMaskCacheBytes()
{
    QMutexLocker locker(&GlyphMaskCache().Lock);
    return GlyphMaskCache().Bytes();
}

size_t GlyphMaskCacheLimit()
{
    QMutexLocker locker(&GlyphMaskCache().Lock);
    return GlyphMaskCache().Limit();
}

void SetGlyphMaskCacheLimit(size_t Bytes)
{
    QMutexLocker locker(&GlyphMaskCache().Lock);
    GlyphMaskCache().SetLimit(Bytes);
}

void ClearGlyphMaskCache()
{
    QMutexLocker locker(&GlyphMaskCache().Lock);
    GlyphMaskCache().Clear();
}

void SetGlyphMaskWideBlend(bool Allowed) { WideBlendAllowed.store(Allowed, std::memory_order_relaxed); }

// ---------------------------------------------------------------- outline masks

namespace {

constexpr size_t OutlineCacheLimit = size_t(32) << 20;
// The largest picture a mask is rendered in (it is kept only as runs of covered pixels).
constexpr double MaxOutlineMaskPixels = 16.0 * 1024 * 1024;

// What makes an outline's coverage: its elements, fill rule, pen and the linear part of the device
// transform; the place within a pixel is added apart.
struct TOutlineKey {
    std::vector<double> Data;
    // A small polygon shared by its like: its corners on the grid of 1/64 pixel from its first pixel,
    // held in the key itself (a table's cells ask for their masks by the thousand).
    std::array<int32_t, 10> Grid{};
    uint8_t Corners = 0, Rule = 0;
    uint8_t PhaseX = 0, PhaseY = 0;
    size_t Shape = 0; // hash of Data or of the corners
    bool operator==(const TOutlineKey& K) const
    {
        return Shape == K.Shape && PhaseX == K.PhaseX && PhaseY == K.PhaseY && Corners == K.Corners &&
            Rule == K.Rule && Grid == K.Grid && Data == K.Data;
    }
};

struct TOutlineKeyHash {
    size_t operator()(const TOutlineKey& K) const { return K.Shape ^ (size_t(K.PhaseX) << 48) ^ (size_t(K.PhaseY) << 56); }
};

// An outline's coverage as runs of covered pixels: frames and lines cover little of their bounds.
// Run k of row y starts at column Runs[k].X (from Left) and holds Runs[k].Length coverages at
// Alpha[Runs[k].Offset]; the runs of row y are RowStart[y] .. RowStart[y + 1].
struct TOutlineRun {
    int32_t X = 0, Length = 0;
    size_t Offset = 0;
    bool Full = false; // every pixel fully covered
};
struct TOutlineMask {
    int Left = 0, Top = 0, Height = 0;
    std::vector<uint32_t> RowStart;
    std::vector<TOutlineRun> Runs;
    std::vector<uint8_t> Alpha;
    // The small polygon on the grid of 1/64 pixel a shared polygon mask was made of (the key's Grid,
    // Corners and Rule; no corners for any other mask): a thread's table of these masks keeps their
    // handles and hashes alone.
    std::array<int32_t, 10> Grid{};
    uint8_t Corners = 0, Rule = 0;
    size_t Bytes() const
    {
        return Alpha.size() + Runs.size() * sizeof(TOutlineRun) + RowStart.size() * sizeof(uint32_t) +
            sizeof(TOutlineMask);
    }
};
using TOutlinePtr = std::shared_ptr<const TOutlineMask>;

// What an entry holds: its mask, its key's numbers, and the entry itself (the hash node, the key's vector
// and the mask's handle), which a hairline's marker of no pixels consists of almost alone.
size_t OutlineMaskBytes(const TOutlineKey& Key, const TOutlineMask& Mask)
{
    constexpr size_t EntryBytes = 2 * sizeof(TOutlineKey) + 80;
    return EntryBytes + Mask.Bytes() + Key.Data.size() * sizeof(double);
}
using TOutlineMaskCache = TKeptCache<TOutlineKey, TOutlineMask, TOutlineKeyHash, OutlineMaskBytes>;

TOutlineMaskCache& OutlineMaskCache()
{
    static TOutlineMaskCache cache(OutlineCacheLimit);
    return cache;
}

size_t HashOutlineData(const std::vector<double>& Data)
{
    uint64_t h = 1469598103934665603ull;
    for (double v : Data) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return size_t(h ^ (h >> 29));
}

// Whether a stroke of Path has a corner anywhere: a figure of one straight line has none, so a mitred
// pen reaches no further than its caps there (a dot drawn as a short line with round caps would
// otherwise get a mask of ten times its size across).
bool HasJoins(const QPainterPath& Path)
{
    const int n = Path.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = Path.elementAt(i);
        if (e.isMoveTo())
            continue;
        if (!e.isLineTo() || i == 0 || !Path.elementAt(i - 1).isMoveTo() ||
            (i + 1 < n && !Path.elementAt(i + 1).isMoveTo()))
            return true;
    }
    return false;
}

// The pixels Area (stroked with Pen when given) may cover under T.
QRectF OutlineReach(const QPainterPath& Area, const QPen* Pen, const QTransform& T)
{
    QRectF b = T.mapRect(Area.controlPointRect());
    if (Pen) {
        // The pen's width in device pixels, with room for square caps and for mitred corners, whose
        // tips reach up to the miter limit times the width from the corner.
        const double scale = std::sqrt(std::abs(T.determinant()));
        const double w = Pen->isCosmetic() ? std::max(1.0, Pen->widthF()) : Pen->widthF() * scale;
        const bool mitred = (Pen->joinStyle() == Qt::MiterJoin || Pen->joinStyle() == Qt::SvgMiterJoin) &&
            HasJoins(Area);
        const double reach = w * (mitred ? std::max(Pen->miterLimit(), 1.0) : 1.0) + 2;
        b.adjust(-reach, -reach, reach, reach);
    }
    return b;
}

// The transform of a mask placed Phase / 4 pixels right of and below a whole pixel.
QTransform PhasedLinear(const QTransform& Linear, uint8_t PhaseX, uint8_t PhaseY)
{
    return QTransform(Linear.m11(), Linear.m12(), Linear.m21(), Linear.m22(), double(PhaseX) / GlyphSubPixel,
                      double(PhaseY) / GlyphSubPixel);
}

// The coverage painted on Image (alpha only), whose top left pixel stands at (Left, Top), as runs of
// covered pixels.
std::shared_ptr<TOutlineMask> MaskFromImage(const QImage& Image, int Left, int Top)
{
    const int width = Image.width(), height = Image.height();
    auto mask = std::make_shared<TOutlineMask>();
    mask->Left = Left;
    mask->Top = Top;
    mask->Height = height;
    mask->RowStart.reserve(size_t(height) + 1);
    for (int y = 0; y < height; ++y) {
        mask->RowStart.push_back(uint32_t(mask->Runs.size()));
        const uint8_t* row = Image.constScanLine(y);
        int x = 0;
        while (x < width) {
            while (x < width && row[x] == 0)
                ++x;
            if (x == width)
                break;
            // A run ends at a gap of some length: short gaps are cheaper blended than split.
            int end = x + 1, last = x;
            for (; end < width && end - last <= 16; ++end)
                if (row[end] != 0)
                    last = end;
            const int length = last + 1 - x;
            // Stretches of full coverage are runs of their own, which an opaque colour fills plainly.
            int k = x;
            while (k < x + length) {
                int full = k;
                while (full < x + length && row[full] == 255)
                    ++full;
                const bool isFull = full - k >= 16;
                int stop = isFull ? full : k + 1;
                if (!isFull) {
                    // Up to the next stretch of full coverage worth its own run.
                    while (stop < x + length) {
                        int f = stop;
                        while (f < x + length && row[f] == 255 && f - stop < 16)
                            ++f;
                        if (f - stop >= 16)
                            break;
                        stop = std::max(f, stop + 1);
                    }
                }
                mask->Runs.push_back({k, stop - k, mask->Alpha.size(), isFull});
                if (!isFull)
                    mask->Alpha.insert(mask->Alpha.end(), row + k, row + stop);
                k = stop;
            }
            x = end;
        }
    }
    mask->RowStart.push_back(uint32_t(mask->Runs.size()));
    mask->Alpha.shrink_to_fit();
    mask->Runs.shrink_to_fit();
    return mask;
}

// The coverage of Area (stroked with Pen when given) under Linear, placed Phase / 4 pixels right of
// and below a whole pixel, as the painter draws it there; null when too large. With Within, only the
// part of the mask within those pixels (of the phased transform) is made, with the coverage the whole
// mask has there.
std::shared_ptr<TOutlineMask> MakeOutlineMask(const QPainterPath& Area, const QPen* Pen, const QTransform& Linear,
                                              uint8_t PhaseX, uint8_t PhaseY,
                                              const std::optional<QRect>& Within = std::nullopt)
{
    const QTransform t = PhasedLinear(Linear, PhaseX, PhaseY);
    QRectF b = OutlineReach(Area, Pen, t);
    // A small outline far out (a stored value of a damaged record) has no whole-pixel place on a device.
    if (!(b.width() >= 0 && b.height() >= 0) || b.width() * b.height() > MaxOutlineMaskPixels ||
        b.width() > 16384 || b.height() > 16384 || !WithinDevice(b))
        return nullptr;
    if (Within) {
        b = b.intersected(QRectF(*Within));
        if (b.isEmpty()) {
            auto none = std::make_shared<TOutlineMask>();
            none->RowStart.push_back(0);
            return none;
        }
    }
    const int left = int(std::floor(b.left())) - 1, top = int(std::floor(b.top())) - 1;
    const int width = int(std::ceil(b.right())) + 1 - left, height = int(std::ceil(b.bottom())) + 1 - top;
    QImage image(width, height, QImage::Format_Alpha8);
    if (image.isNull())
        return nullptr;
    image.fill(0);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(t * QTransform::fromTranslate(-left, -top));
        if (Pen) {
            QPen black(*Pen);
            black.setColor(Qt::black);
            p.strokePath(Area, black);
        } else {
            p.fillPath(Area, Qt::black);
        }
    }
    return MaskFromImage(image, left, top);
}

// The coverage of a run of full coverage, a stretch at a time.
const std::array<uint8_t, 1024> FullCoverage = [] {
    std::array<uint8_t, 1024> a{};
    a.fill(255);
    return a;
}();

// N pixels of one value, four to a store.
void FillPixels(QRgb* D, int64_t N, QRgb Value)
{
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(int(Value));
    for (; i + 16 <= N; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + i + 4), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + i + 8), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + i + 12), v);
    }
    for (; i + 4 <= N; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + i), v);
#endif
    for (; i < N; ++i)
        D[i] = Value;
}

// Whether Area is a figure of straight lines only, few enough to stand for a rectangle or a cell's
// outline.
bool SmallPolygon(const QPainterPath& Area)
{
    const int n = Area.elementCount();
    if (n < 3 || n > 5)
        return false;
    for (int i = 0; i < n; ++i)
        if (Area.elementAt(i).isCurveTo() || (i > 0) == Area.elementAt(i).isMoveTo())
            return false;
    return true;
}

std::atomic<bool> SharedPolygonMasks{true};

// The corners of a SmallPolygon, its fill rule and the bounds of its points as the outline's
// controlPointRect gives them.
struct TCorners {
    std::array<QPointF, 5> P{};
    int N = 0;
    Qt::FillRule Rule = Qt::OddEvenFill;
    QRectF Bounds;
};

TCorners CornersOf(const QPainterPath& Area)
{
    TCorners c;
    c.N = Area.elementCount();
    for (int i = 0; i < c.N; ++i)
        c.P[size_t(i)] = QPointF(Area.elementAt(i).x, Area.elementAt(i).y);
    c.Rule = Area.fillRule();
    c.Bounds = Area.controlPointRect();
    return c;
}

// The outline of Corners, whose points lie apart from each other as the outline keeps them.
QPainterPath PathOf(const TCorners& Corners)
{
    QPainterPath path;
    path.setFillRule(Corners.Rule);
    path.moveTo(Corners.P[0]);
    for (int i = 1; i < Corners.N; ++i)
        path.lineTo(Corners.P[size_t(i)]);
    return path;
}

} // namespace

void SetOutlineMasksShared(bool Shared) { SharedPolygonMasks.store(Shared, std::memory_order_relaxed); }

namespace {

// The mask kept for Key, or the one Make makes, kept from then on; null when Make makes none.
template <typename TMake>
TOutlinePtr CachedOutlineMask(const TOutlineKey& Key, const TMake& Make)
{
    TOutlineMaskCache& cache = OutlineMaskCache();
    {
        QMutexLocker locker(&cache.Lock);
        if (TOutlinePtr mask = cache.Find(Key))
            return mask;
    }
    TOutlinePtr mask = Make();
    if (mask) {
        QMutexLocker locker(&cache.Lock);
        cache.Add(Key, mask, 4);
    }
    return mask;
}

// A thread's own table of the shared polygon masks it met last, one place for each hash; its
// entries count from the generation of the shared cache they were found in. An entry holds the
// key's hash and the mask, which knows its polygon: small enough for a table that holds every shape
// of a table's cells.
struct TFrontMask {
    size_t Shape = 0;
    uint64_t Generation = 0;
    TOutlinePtr Mask;
};
// Places in sets of FrontMaskWays, one set for each hash: a table of thousands of cells meets its
// shapes again at every paint, which a table of one place per hash would partly lose to shapes of
// the same place. A table painted in bands of rows meets all its shapes (some ten thousand: each
// column's cells at every place within their pixels) in every band, column after column, so the
// table holds them all. Small masks only, up to FrontMaskMaxBytes besides the mask itself.
constexpr size_t FrontMaskCount = 32768, FrontMaskWays = 4, FrontMaskMaxBytes = 1024;
std::atomic<uint64_t> OutlineMaskGeneration{1};

std::array<TFrontMask, FrontMaskCount>& FrontMasks()
{
    thread_local std::array<TFrontMask, FrontMaskCount> masks;
    return masks;
}

// The cached coverage of Area (stroked with Pen when given) under ToDevice, and where its top left
// pixel lands on the device; null when the outline cannot have a mask. An outline reaching far beyond
// Within (device pixels that are painted) gets a mask of the part within them: a band of a texture
// several thousand pixels long drawn into a part of a hundred. A small polygon may come as its
// Corners alone, without an outline (Area null); Area is then made of them only where needed.
TOutlinePtr FindMask(const QPainterPath* Area, const TCorners* Corners, const QPen* Pen, const QTransform& toDevice,
                     int64_t& X0, int64_t& Y0, const std::optional<QRect>& Within)
{
    const double dx = toDevice.dx(), dy = toDevice.dy();
    if (!toDevice.isAffine() || !std::isfinite(dx) || !std::isfinite(dy) || std::abs(dx) > 1e9 || std::abs(dy) > 1e9)
        return nullptr;
    TOutlineKey key;
    const int64_t qx = RoundHalfAway(dx * GlyphSubPixel), qy = RoundHalfAway(dy * GlyphSubPixel);
    const int64_t px = qx >= 0 ? qx / GlyphSubPixel : -((-qx + GlyphSubPixel - 1) / GlyphSubPixel);
    const int64_t py = qy >= 0 ? qy / GlyphSubPixel : -((-qy + GlyphSubPixel - 1) / GlyphSubPixel);
    key.PhaseX = uint8_t(qx - px * GlyphSubPixel);
    key.PhaseY = uint8_t(qy - py * GlyphSubPixel);
    const QTransform phased = PhasedLinear(toDevice, key.PhaseX, key.PhaseY);
    // The pixels the outline may cover, found once for the questions below.
    std::optional<QRectF> reach;
    const auto reachOf = [&]() -> const QRectF& {
        if (!reach)
            reach = Corners ? phased.mapRect(Corners->Bounds) : OutlineReach(*Area, Pen, phased);
        return *reach;
    };
    std::optional<QRect> part;
    if (Within && !Within->isEmpty()) {
        // The painted pixels in the mask's own place, a pixel wider each way, so that its edge pixels
        // are drawn as the whole mask has them.
        const QRect w(int(std::clamp<int64_t>(Within->x() - px - 1, -(int64_t(1) << 30), int64_t(1) << 30)),
                      int(std::clamp<int64_t>(Within->y() - py - 1, -(int64_t(1) << 30), int64_t(1) << 30)),
                      Within->width() + 2, Within->height() + 2);
        const QRectF& b = reachOf();
        const QRectF shown = b.intersected(QRectF(w));
        if (b.width() * b.height() > 2 * shown.width() * shown.height() + 65536)
            part = w;
    }

    if (!part && !Pen && SharedPolygonMasks.load(std::memory_order_relaxed) && !toDevice.isIdentity() &&
        toDevice.type() <= QTransform::TxScale && (Corners || SmallPolygon(*Area))) {
        // A small polygon of straight lines under a transform that keeps the axes upright: the painter
        // fills it from its corners on a grid of 1/64 pixel, where moving it by whole pixels moves its
        // coverage alike. Its mask is that of its corners' grid points within their first pixel, shared
        // by every polygon of the same shape at the same places within their pixels (a table's cells).
        const TCorners corners = Corners ? *Corners : CornersOf(*Area);
        const QRectF& b = reachOf();
        if (b.width() >= 0 && b.height() >= 0 && WithinDevice(b)) {
            // The transform the mask would be painted with, as MakeOutlineMask sets it.
            const double left = std::floor(b.left()) - 1, top = std::floor(b.top()) - 1;
            const QTransform painted = phased * QTransform::fromTranslate(-left, -top);
            int64_t gx = INT64_MAX, gy = INT64_MAX;
            std::array<std::pair<int64_t, int64_t>, 5> fixed{};
            for (int i = 0; i < corners.N; ++i) {
                const QPointF d = painted.map(corners.P[size_t(i)]);
                fixed[size_t(i)] = {qRound64(d.x() * 64), qRound64(d.y() * 64)};
                gx = std::min(gx, fixed[size_t(i)].first);
                gy = std::min(gy, fixed[size_t(i)].second);
            }
            // Whole pixels down to the first one the polygon touches.
            gx = gx >= 0 ? gx / 64 : -((-gx + 63) / 64);
            gy = gy >= 0 ? gy / 64 : -((-gy + 63) / 64);
            // The key of the polygon on that grid under no transform. A polygon whose corners lie
            // further apart than the key holds is far larger than any mask.
            TOutlineKey shared;
            shared.Corners = uint8_t(corners.N);
            shared.Rule = uint8_t(corners.Rule);
            uint64_t h = 1469598103934665603ull ^ (uint64_t(corners.N) << 8) ^ uint64_t(corners.Rule);
            size_t k = 0;
            for (int i = 0; i < corners.N; ++i)
                for (const int64_t v : {fixed[size_t(i)].first - gx * 64, fixed[size_t(i)].second - gy * 64}) {
                    if (v > INT32_MAX)
                        return nullptr;
                    shared.Grid[k++] = int32_t(v);
                    h = (h ^ uint64_t(v)) * 1099511628211ull;
                }
            shared.Shape = size_t(h ^ (h >> 29));
            // A thread's polygons look their masks up in its own table first: a table's cells come
            // back by the thousand in a few hundred shapes, whose entries in the shared cache lie
            // scattered in memory (and are reordered at every find).
            TFrontMask* set = FrontMasks().data() + (shared.Shape % (FrontMaskCount / FrontMaskWays)) * FrontMaskWays;
            const uint64_t generation = OutlineMaskGeneration.load(std::memory_order_relaxed);
            TOutlinePtr mask;
            TFrontMask* free = nullptr;
            for (size_t w = 0; w < FrontMaskWays && !mask; ++w) {
                TFrontMask& f = set[w];
                if (f.Generation != generation || !f.Mask)
                    free = free ? free : &f;
                else if (f.Shape == shared.Shape && f.Mask->Corners == shared.Corners && f.Mask->Rule == shared.Rule &&
                         f.Mask->Grid == shared.Grid)
                    mask = f.Mask;
            }
            if (!mask) {
                // A full set gives up one of its places in turn.
                thread_local uint32_t turn = 0;
                TFrontMask& front = free ? *free : set[turn++ % FrontMaskWays];
                mask = CachedOutlineMask(shared, [&] {
                    QPainterPath grid = Area ? *Area : PathOf(corners);
                    for (int i = 0; i < corners.N; ++i)
                        grid.setElementPositionAt(i, double(shared.Grid[size_t(2 * i)]) / 64,
                                                  double(shared.Grid[size_t(2 * i + 1)]) / 64);
                    std::shared_ptr<TOutlineMask> made = MakeOutlineMask(grid, nullptr, QTransform(), 0, 0);
                    if (made) {
                        made->Grid = shared.Grid;
                        made->Corners = shared.Corners;
                        made->Rule = shared.Rule;
                    }
                    return TOutlinePtr(std::move(made));
                });
                // Small masks only: the table must not hold on to much beyond the shared cache's bytes.
                if (!mask || mask->Bytes() <= FrontMaskMaxBytes + sizeof(TOutlineMask))
                    front = {shared.Shape, generation, mask};
            }
            if (!mask)
                return nullptr;
            X0 = px + int64_t(left) + gx + mask->Left;
            Y0 = py + int64_t(top) + gy + mask->Top;
            return mask;
        }
    }
    // Other outlines are keyed by their elements: a polygon given by its corners becomes one.
    std::optional<QPainterPath> made;
    if (!Area)
        Area = &made.emplace(PathOf(*Corners));
    const int n = Area->elementCount();
    key.Data.reserve(size_t(n) * 3 + 24);
    key.Data.push_back(double(Area->fillRule()));
    for (const double v : {toDevice.m11(), toDevice.m12(), toDevice.m21(), toDevice.m22()})
        key.Data.push_back(v);
    if (Pen) {
        key.Data.push_back(1);
        for (const double v : {Pen->widthF(), double(Pen->isCosmetic()), double(Pen->style()), double(Pen->capStyle()),
                               double(Pen->joinStyle()), Pen->miterLimit(), Pen->dashOffset()})
            key.Data.push_back(v);
        const QList<qreal> dashes = Pen->style() == Qt::SolidLine ? QList<qreal>() : Pen->dashPattern();
        key.Data.push_back(double(dashes.size()));
        for (const qreal d : dashes)
            key.Data.push_back(d);
    }
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = Area->elementAt(i);
        key.Data.push_back(double(e.type));
        key.Data.push_back(e.x);
        key.Data.push_back(e.y);
    }
    for (const double v : key.Data)
        if (!std::isfinite(v))
            return nullptr;
    if (part) {
        for (const int v : {part->x(), part->y(), part->width(), part->height()})
            key.Data.push_back(double(v));
        key.Data.push_back(-1);
    }
    key.Shape = HashOutlineData(key.Data);
    const TOutlinePtr mask =
        CachedOutlineMask(key, [&] { return MakeOutlineMask(*Area, Pen, toDevice, key.PhaseX, key.PhaseY, part); });
    if (!mask)
        return nullptr;
    X0 = px + mask->Left;
    Y0 = py + mask->Top;
    return mask;
}

TOutlinePtr FindOutlineMask(const QPainterPath& Area, const QPen* Pen, const QTransform& toDevice, int64_t& X0,
                            int64_t& Y0, const std::optional<QRect>& Within = std::nullopt)
{
    return FindMask(&Area, nullptr, Pen, toDevice, X0, Y0, Within);
}

} // namespace

std::optional<TCoverageTarget> CoverageTarget(QPainter& Painter, const std::optional<QRectF>& ClipRect)
{
    if (!Painter.testRenderHint(QPainter::Antialiasing))
        return std::nullopt;
    return RasterTarget(Painter, ClipRect);
}

std::optional<TCoverageTarget> RasterTarget(QPainter& Painter, const std::optional<QRectF>& ClipRect)
{
    if (!Painter.paintEngine() || Painter.paintEngine()->type() != QPaintEngine::Raster ||
        Painter.compositionMode() != QPainter::CompositionMode_SourceOver || Painter.opacity() < 1.0 ||
        !Painter.device() || Painter.device()->devType() != QInternal::Image)
        return std::nullopt;
    auto* image = static_cast<QImage*>(Painter.device());
    const QImage::Format format = image->format();
    if (!image->isDetached() ||
        (format != QImage::Format_ARGB32 && format != QImage::Format_ARGB32_Premultiplied &&
         format != QImage::Format_RGB32))
        return std::nullopt;
    const std::optional<QRect> clip = RasterClipRect(Painter, ClipRect);
    if (!clip)
        return std::nullopt;
    return TCoverageTarget{image, *clip, format == QImage::Format_ARGB32};
}

namespace {

// BlendCoverageRun with Color premultiplied already (Pm): a mask's runs are mostly the few edge
// pixels of a cell or a line, blended here pixel by pixel.
inline void BlendRun(QRgb* Line, const uint8_t* Cov, int N, QRgb Color, QRgb Pm, bool Plain)
{
    if (N > 8) {
        BlendSpan(Line, Cov, N, Color, Plain);
        return;
    }
    for (int i = 0; i < N; ++i)
        if (Cov[i] != 0)
            Line[i] = CoverageBlendPixel(Line[i], Pm, Cov[i], Plain);
}

} // namespace

void BlendCoverageRun(QRgb* Line, const uint8_t* Cov, int N, QRgb Color, bool Plain)
{
    BlendRun(Line, Cov, N, Color, qPremultiply(Color), Plain);
}

void BlendColorsRun(QRgb* Line, const uint8_t* Cov, const QRgb* Colors, int N, bool Plain)
{
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= N; x += 4) {
        uint32_t cov4;
        std::memcpy(&cov4, Cov + x, sizeof cov4);
        if (cov4 == 0)
            continue;
        if (cov4 == 0xffffffffu) {
            std::memcpy(Line + x, Colors + x, 4 * sizeof(QRgb));
            continue;
        }
        // Plain paper that is not opaque takes the colours pixel by pixel.
        if (!Plain || (Line[x] & Line[x + 1] & Line[x + 2] & Line[x + 3]) >= 0xff000000u) {
            BlendFourColorsSse2(Line + x, cov4, Colors + x);
            continue;
        }
        for (int k = x; k < x + 4; ++k)
            if (Cov[k] != 0)
                Line[k] = CoverageBlendPixel(Line[k], Colors[k], Cov[k], Plain);
    }
#endif
    for (; x < N; ++x)
        if (Cov[x] != 0)
            Line[x] = CoverageBlendPixel(Line[x], Colors[x], Cov[x], Plain);
}

namespace {

// An outline's mask placed on the painter's raster image for DrawOutlineMask and
// DrawOutlineMaskRamp: nullopt where masks do not apply, no Mask where nothing is to be drawn.
struct TPlacedOutline {
    TOutlinePtr Mask;
    QImage* Image = nullptr;
    QRect Clip;
    bool Plain = false;
    int64_t X0 = 0, Y0 = 0;
};

// Area or, without it, the polygon of Corners.
std::optional<TPlacedOutline> PlaceOutlineMask(QPainter& Painter, const QPainterPath* Area, const TCorners* Corners,
                                               const QPen* Pen, bool DrawsNothing,
                                               const std::optional<QRectF>& ClipRect)
{
    if (Area && Area->isEmpty())
        return std::nullopt;
    if (Pen && (Pen->style() == Qt::NoPen || Pen->brush().style() != Qt::SolidPattern))
        return std::nullopt;
    const std::optional<TCoverageTarget> target = CoverageTarget(Painter, ClipRect);
    if (!target)
        return std::nullopt;
    QImage* image = target->Image;
    const std::optional<QRect> clip = target->Clip;
    const QTransform toDevice = Painter.deviceTransform();
    if (!toDevice.isAffine())
        return std::nullopt;
    const double dx = toDevice.dx(), dy = toDevice.dy();
    if (!std::isfinite(dx) || !std::isfinite(dy) || std::abs(dx) > 1e9 || std::abs(dy) > 1e9)
        return std::nullopt;
    TPlacedOutline placed;
    placed.Image = image;
    placed.Clip = *clip;
    placed.Plain = target->Plain;
    if (DrawsNothing || clip->isEmpty())
        return placed;

    int64_t x0 = 0, y0 = 0;
    const TOutlinePtr mask = FindMask(Area, Corners, Pen, toDevice, x0, y0, *clip);
    if (!mask)
        return std::nullopt;
    placed.Mask = mask;
    placed.X0 = x0;
    placed.Y0 = y0;
    return placed;
}

// The entry of Ramp for position T, repeated (or mirrored) beyond 0 to 1 as the raster engine's
// gradients do.
inline QRgb RampColor(const TMaskRamp& Ramp, double T)
{
    const int64_t n = int64_t(Ramp.Colors.size());
    if (!(T > -1e12 && T < 1e12))
        return Ramp.Colors.front();
    const double v = T * double(n - 1) + 0.5;
    int64_t i = int64_t(v);
    if (double(i) > v)
        --i;
    if (uint64_t(i) < uint64_t(n))
        return Ramp.Colors[size_t(i)];
    if (Ramp.Mirror) {
        i %= 2 * n;
        if (i < 0)
            i += 2 * n;
        if (i >= n)
            i = 2 * n - 1 - i;
    } else {
        i %= n;
        if (i < 0)
            i += n;
    }
    return Ramp.Colors[size_t(i)];
}

// The colours of Ramp on the device pixels of Rect, premultiplied.
QImage RampColors(const TMaskRamp& Ramp, const QRect& Rect)
{
    QImage colors(Rect.size(), QImage::Format_ARGB32_Premultiplied);
    if (colors.isNull())
        return colors;
    for (int y = 0; y < Rect.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(colors.scanLine(y));
        const double row = Ramp.T0 + Ramp.TY * double(int64_t(Rect.y()) + y);
        for (int x = 0; x < Rect.width(); ++x)
            line[x] = qPremultiply(RampColor(Ramp, row + Ramp.TX * double(int64_t(Rect.x()) + x)));
    }
    return colors;
}

} // namespace

namespace {

// Lays Color through Mask, whose top left pixel stands at (X0, Y0), on the pixels of Image within Clip.
void LayOutlineMask(const TOutlineMask& Mask, QImage& Image, const QRect& Clip, bool Plain, int64_t X0, int64_t Y0,
                    QRgb Color)
{
    const bool opaque = qAlpha(Color) == 255;
    const QRgb pm = qPremultiply(Color);
    uchar* bits = Image.bits();
    const qsizetype stride = Image.bytesPerLine();
    const int yFrom = int(std::clamp<int64_t>(Clip.top() - Y0, 0, Mask.Height));
    const int yTo = int(std::clamp<int64_t>(int64_t(Clip.bottom()) + 1 - Y0, 0, Mask.Height));
    for (int y = yFrom; y < yTo; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + (Y0 + y) * stride);
        for (uint32_t k = Mask.RowStart[size_t(y)]; k < Mask.RowStart[size_t(y) + 1]; ++k) {
            const TOutlineRun& r = Mask.Runs[k];
            const int64_t from = std::max<int64_t>(X0 + r.X, Clip.left());
            const int64_t to = std::min<int64_t>(X0 + r.X + r.Length, int64_t(Clip.right()) + 1);
            if (to <= from)
                continue;
            if (r.Full) {
                if (opaque) {
                    FillPixels(line + from, to - from, pm);
                } else {
                    for (int64_t i = from; i < to; i += FullCoverage.size())
                        BlendSpan(line + i, FullCoverage.data(), int(std::min<int64_t>(to - i, FullCoverage.size())),
                                  Color, Plain);
                }
                continue;
            }
            BlendRun(line + from, Mask.Alpha.data() + r.Offset + size_t(from - X0 - r.X), int(to - from), Color, pm,
                     Plain);
        }
    }
}

// Lays Color through the placed mask; false where masks do not apply.
bool LayPlaced(const std::optional<TPlacedOutline>& Placed, QRgb Color)
{
    if (!Placed)
        return false;
    if (Placed->Mask)
        LayOutlineMask(*Placed->Mask, *Placed->Image, Placed->Clip, Placed->Plain, Placed->X0, Placed->Y0, Color);
    return true;
}

} // namespace

bool DrawOutlineMask(QPainter& Painter, const QPainterPath& Area, const QPen* Pen, QRgb Color,
                     const std::optional<QRectF>& ClipRect)
{
    return LayPlaced(PlaceOutlineMask(Painter, &Area, nullptr, Pen, qAlpha(Color) == 0, ClipRect), Color);
}

bool FillRectMask(QPainter& Painter, const QPointF& A, const QPointF& B, QRgb Color,
                  const std::optional<QRectF>& ClipRect)
{
    // The corners as the outline of the rectangle has them, each apart from the one before it beyond
    // what the outline would take for the same point (it would then hold fewer).
    const auto apart = [](double U, double V) {
        return std::isfinite(U) && std::isfinite(V) && !qFuzzyCompare(U, V) && !(qFuzzyIsNull(U) && qFuzzyIsNull(V));
    };
    if (!apart(A.x(), B.x()) || !apart(A.y(), B.y()))
        return false;
    TCorners corners;
    corners.N = 5;
    corners.P = {A, QPointF(B.x(), A.y()), B, QPointF(A.x(), B.y()), A};
    const double minX = std::min(A.x(), B.x()), minY = std::min(A.y(), B.y());
    corners.Bounds = QRectF(minX, minY, std::max(A.x(), B.x()) - minX, std::max(A.y(), B.y()) - minY);
    return LayPlaced(PlaceOutlineMask(Painter, nullptr, &corners, nullptr, qAlpha(Color) == 0, ClipRect), Color);
}

bool DrawHairlineMask(QPainter& Painter, const QLineF& Line, const QPen& Pen, QRgb Color,
                      const std::optional<QRectF>& ClipRect)
{
    if (!SharedPolygonMasks.load(std::memory_order_relaxed) || !Pen.isCosmetic() || Pen.widthF() != 1 ||
        Pen.style() == Qt::NoPen || Pen.brush().style() != Qt::SolidPattern || qAlpha(Color) == 0)
        return false;
    const std::optional<TCoverageTarget> target = CoverageTarget(Painter, ClipRect);
    if (!target)
        return false;
    const QTransform toDevice = Painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale)
        return false;
    // The line's ends on the device as the painter places them, and on its grid of 1/64 pixel. Within
    // the image the painter cuts nothing of the line, which then moves with its ends by whole pixels.
    const QPointF a = Line.p1() * toDevice, b = Line.p2() * toDevice;
    const QRectF device(target->Image->rect());
    const auto inside = [&](const QPointF& P) {
        return P.x() >= device.left() && P.x() <= device.right() && P.y() >= device.top() && P.y() <= device.bottom();
    };
    if (a == b || !inside(a) || !inside(b))
        return false;
    const std::array<int64_t, 4> fixed{int64_t(a.x() * 64.), int64_t(a.y() * 64.), int64_t(b.x() * 64.),
                                       int64_t(b.y() * 64.)};
    // The mask holds the line a few pixels from its edges, where nothing of it is cut either.
    constexpr int64_t Margin = 3;
    const int64_t sx = std::min(fixed[0], fixed[2]) / 64 - Margin, sy = std::min(fixed[1], fixed[3]) / 64 - Margin;
    const std::array<int64_t, 4> local{fixed[0] - 64 * sx, fixed[1] - 64 * sy, fixed[2] - 64 * sx, fixed[3] - 64 * sy};
    const int64_t width = std::max(local[0], local[2]) / 64 + 1 + Margin;
    const int64_t height = std::max(local[1], local[3]) / 64 + 1 + Margin;
    if (double(width) * double(height) > MaxOutlineMaskPixels / 4)
        return false;
    TOutlineKey key;
    key.Data = {-2, double(Pen.capStyle()), Pen.dashOffset()};
    const QList<qreal> dashes = Pen.style() == Qt::SolidLine ? QList<qreal>() : Pen.dashPattern();
    key.Data.push_back(double(dashes.size()));
    key.Data.insert(key.Data.end(), dashes.begin(), dashes.end());
    for (const int64_t v : local)
        key.Data.push_back(double(v));
    key.Shape = HashOutlineData(key.Data);
    // A line met for the first time is left to the painter, which strokes it at the cost of making its
    // mask: only lines that come again (the rules of a table painted anew) are worth one. That it has
    // been met is kept under its key marked apart.
    TOutlineKey met = key;
    met.PhaseX = 1;
    {
        static const TOutlinePtr Met = [] {
            auto none = std::make_shared<TOutlineMask>();
            none->RowStart.push_back(0);
            return none;
        }();
        TOutlineMaskCache& cache = OutlineMaskCache();
        QMutexLocker locker(&cache.Lock);
        if (!cache.Find(key) && !cache.Find(met)) {
            cache.Add(met, Met);
            return false;
        }
    }
    const TOutlinePtr mask = CachedOutlineMask(key, [&]() -> TOutlinePtr {
        QImage image(int(width), int(height), QImage::Format_Alpha8);
        if (image.isNull())
            return nullptr;
        image.fill(0);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPen black(Pen);
        black.setColor(Qt::black);
        p.setPen(black);
        p.drawLine(QLineF(double(local[0]) / 64, double(local[1]) / 64, double(local[2]) / 64, double(local[3]) / 64));
        p.end();
        return MaskFromImage(image, 0, 0);
    });
    if (!mask)
        return false;
    // The painter blends every pixel of the line, those of no coverage too, which on plain ARGB paper
    // that is not opaque changes them: such paper is left to it.
    const QRect box = QRect(int(sx), int(sy), int(width), int(height)) & target->Clip;
    if (target->Plain) {
        QRgb all = 0xffffffffu;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(target->Image->constScanLine(y));
            for (int x = box.left(); x <= box.right(); ++x)
                all &= line[x];
        }
        if (qAlpha(all) != 255)
            return false;
    }
    LayOutlineMask(*mask, *target->Image, target->Clip, target->Plain, sx, sy, Color);
    return true;
}

bool DrawOutlineMaskRamp(QPainter& Painter, const QPainterPath& Area, const TMaskRamp& Ramp,
                         const std::optional<QRectF>& ClipRect)
{
    if (Ramp.Colors.size() < 2 || !std::isfinite(Ramp.T0) || !std::isfinite(Ramp.TX) || !std::isfinite(Ramp.TY))
        return false;
    // Where the mask would go, without making it yet: laying the colours makes it.
    const std::optional<TPlacedOutline> placed = PlaceOutlineMask(Painter, &Area, nullptr, nullptr, true, ClipRect);
    if (!placed)
        return false;
    if (placed->Clip.isEmpty())
        return true;
    TMaskPaint paint;
    paint.Colors = [&Ramp](const QRect& Rect) { return RampColors(Ramp, Rect); };
    return DrawOutlineMaskOn(*placed->Image, Painter.deviceTransform(), Area, nullptr, paint, placed->Clip);
}

namespace {

// Device outlines (clips) are keyed to 1/256 pixel from the whole pixel above and left of them, so
// that the same outline a label further on has the same mask.
constexpr double AreaKeySteps = 256;

// The cached coverage of Area, given in device pixels and filled by its fill rule, and where its top
// left pixel lands; null when it cannot have one.
TOutlinePtr FindDeviceAreaMask(const QPainterPath& Area, int64_t& X0, int64_t& Y0)
{
    const QRectF b = Area.controlPointRect();
    if (!std::isfinite(b.left()) || !std::isfinite(b.top()) || !std::isfinite(b.right()) ||
        !std::isfinite(b.bottom()) || std::abs(b.left()) > 1e9 || std::abs(b.top()) > 1e9)
        return nullptr;
    const double ox = std::floor(b.left()), oy = std::floor(b.top());
    QPainterPath local = Area;
    for (int i = 0; i < local.elementCount(); ++i) {
        const QPainterPath::Element e = local.elementAt(i);
        local.setElementPositionAt(i, std::round((e.x - ox) * AreaKeySteps) / AreaKeySteps,
                                   std::round((e.y - oy) * AreaKeySteps) / AreaKeySteps);
    }
    return FindOutlineMask(local, nullptr, QTransform::fromTranslate(ox, oy), X0, Y0);
}

// The columns a mask's row covers, as device columns (empty when none).
std::pair<int64_t, int64_t> MaskRowExtent(const TOutlineMask& Mask, int64_t X0, int Row)
{
    const uint32_t first = Mask.RowStart[size_t(Row)], end = Mask.RowStart[size_t(Row) + 1];
    if (first == end)
        return {0, 0};
    const TOutlineRun& last = Mask.Runs[end - 1];
    return {X0 + Mask.Runs[first].X, X0 + last.X + last.Length};
}

} // namespace

bool DrawOutlineMaskOn(QImage& Image, const QTransform& ToImage, const QPainterPath& Area, const QPen* Pen,
                       const TMaskPaint& Paint, const QRect& ClipRect, const QPainterPath* ClipArea)
{
    const QImage::Format format = Image.format();
    if (Area.isEmpty() || Image.isNull() ||
        (format != QImage::Format_ARGB32 && format != QImage::Format_ARGB32_Premultiplied &&
         format != QImage::Format_RGB32))
        return false;
    if (Pen && (Pen->style() == Qt::NoPen || Pen->brush().style() != Qt::SolidPattern))
        return false;
    int64_t ax = 0, ay = 0;
    const TOutlinePtr area = FindOutlineMask(Area, Pen, ToImage, ax, ay, ClipRect & Image.rect());
    if (!area)
        return false;
    int64_t cx = 0, cy = 0;
    TOutlinePtr clip;
    if (ClipArea) {
        if (ClipArea->isEmpty())
            return true;
        clip = FindDeviceAreaMask(*ClipArea, cx, cy);
        if (!clip)
            return false;
    }
    if (!Paint.Colors && qAlpha(Paint.Color) == 0)
        return true;

    // The rows and columns anything is laid on.
    const QRect bounds = ClipRect & Image.rect();
    int64_t top = std::max<int64_t>(ay, bounds.top()), bottom = std::min<int64_t>(ay + area->Height, int64_t(bounds.bottom()) + 1);
    if (clip) {
        top = std::max(top, cy);
        bottom = std::min<int64_t>(bottom, cy + clip->Height);
    }
    int64_t left = INT64_MAX, right = INT64_MIN;
    for (int64_t y = top; y < bottom; ++y) {
        auto [a, e] = MaskRowExtent(*area, ax, int(y - ay));
        if (clip) {
            const auto [ca, ce] = MaskRowExtent(*clip, cx, int(y - cy));
            a = std::max(a, ca);
            e = std::min(e, ce);
        }
        a = std::max<int64_t>(a, bounds.left());
        e = std::min<int64_t>(e, int64_t(bounds.right()) + 1);
        if (e > a) {
            left = std::min(left, a);
            right = std::max(right, e);
        }
    }
    if (left >= right)
        return true;
    QImage colors;
    if (Paint.Colors) {
        colors = Paint.Colors(QRect(int(left), int(top), int(right - left), int(bottom - top)));
        if (colors.format() != QImage::Format_ARGB32_Premultiplied || colors.width() < right - left ||
            colors.height() < bottom - top)
            return false;
    }

    const bool plain = format == QImage::Format_ARGB32;
    const bool opaque = qAlpha(Paint.Color) == 255;
    const QRgb pm = qPremultiply(Paint.Color);
    thread_local std::vector<uint8_t> product;
    std::vector<uint8_t>& both = product;
    uchar* bits = Image.bits();
    const qsizetype stride = Image.bytesPerLine();
    // Lays the paint on columns From .. To of row Y with coverage Cov (null: full).
    auto lay = [&](int64_t Y, int64_t From, int64_t To, const uint8_t* Cov) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + Y * stride);
        const int n = int(To - From);
        if (!Paint.Colors) {
            if (Cov) {
                BlendSpan(line + From, Cov, n, Paint.Color, plain);
            } else if (opaque) {
                FillPixels(line + From, n, pm);
            } else {
                for (int i = 0; i < n; i += int(FullCoverage.size()))
                    BlendSpan(line + From + i, FullCoverage.data(), std::min(n - i, int(FullCoverage.size())),
                              Paint.Color, plain);
            }
            return;
        }
        const QRgb* src = reinterpret_cast<const QRgb*>(colors.constScanLine(int(Y - top))) + (From - left);
        QRgb* d = line + From;
        if (!Cov) {
            for (int i = 0; i < n; ++i)
                d[i] = qAlpha(src[i]) == 255 ? src[i] : CoverageBlendPixel(d[i], src[i], 255, plain);
            return;
        }
        for (int i = 0; i < n; ++i)
            if (const uint8_t c = Cov[i])
                d[i] = CoverageBlendPixel(d[i], src[i], c, plain);
    };
    auto coverageAt = [](const TOutlineMask& M, const TOutlineRun& R, int64_t X0, int64_t From) -> const uint8_t* {
        return R.Full ? nullptr : M.Alpha.data() + R.Offset + size_t(From - X0 - R.X);
    };
    for (int64_t y = top; y < bottom; ++y) {
        const int ra = int(y - ay);
        uint32_t i = area->RowStart[size_t(ra)];
        const uint32_t iEnd = area->RowStart[size_t(ra) + 1];
        if (!clip) {
            for (; i < iEnd; ++i) {
                const TOutlineRun& r = area->Runs[i];
                const int64_t from = std::max<int64_t>(ax + r.X, left), to = std::min<int64_t>(ax + r.X + r.Length, right);
                if (to > from)
                    lay(y, from, to, coverageAt(*area, r, ax, from));
            }
            continue;
        }
        // Where the outline's runs meet the clip's: the two coverages multiplied, as the painter
        // meets a clip.
        const int rc = int(y - cy);
        uint32_t j = clip->RowStart[size_t(rc)];
        const uint32_t jEnd = clip->RowStart[size_t(rc) + 1];
        while (i < iEnd && j < jEnd) {
            const TOutlineRun& a = area->Runs[i];
            const TOutlineRun& c = clip->Runs[j];
            const int64_t a1 = ax + a.X + a.Length, c1 = cx + c.X + c.Length;
            const int64_t from = std::max({ax + a.X, cx + c.X, left}), to = std::min({a1, c1, right});
            if (to > from) {
                const uint8_t* ca = coverageAt(*area, a, ax, from);
                const uint8_t* cc = coverageAt(*clip, c, cx, from);
                if (ca && cc) {
                    const size_t n = size_t(to - from);
                    if (both.size() < n)
                        both.resize(n);
                    uint8_t* p = both.data();
                    for (size_t k = 0; k < n; ++k) {
                        const uint32_t t = uint32_t(ca[k]) * cc[k];
                        p[k] = uint8_t((t + (t >> 8) + 0x80) >> 8);
                    }
                    lay(y, from, to, p);
                } else {
                    lay(y, from, to, ca ? ca : cc);
                }
            }
            if (a1 <= c1)
                ++i;
            else
                ++j;
        }
    }
    return true;
}

size_t OutlineMaskCacheBytes()
{
    QMutexLocker locker(&OutlineMaskCache().Lock);
    return OutlineMaskCache().Bytes();
}

void ClearOutlineMaskCache()
{
    QMutexLocker locker(&OutlineMaskCache().Lock);
    OutlineMaskCache().Clear();
    OutlineMaskGeneration.fetch_add(1, std::memory_order_relaxed);
}

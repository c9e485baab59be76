// TFeldRahmen, part 2: the pattern strips (TRMusterInfo, TRMusterInfos), the geometry of one side of
// a strip, and the painter of the pattern frame.
#include "fields/graphic/FeldRahmen.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/gdiplus/PathHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/ColorStripes.h"
#include "platform/gdiplus/AreaCoverage.h"
#include "platform/gdiplus/GlyphMasks.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Math.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Lengths beyond this (a hundred metres) or not finite are a damaged record.
constexpr double MaxLength = 1e6;
// More motifs on a side, or stripes round a frame, than any sheet could show draw the side plainly.
constexpr int64_t MaxMotive = 20000;
constexpr int64_t MaxStripes = 20000;
// The most pixels of each of the two pictures a coloured strip's side is drawn through (16 MB each):
// a side that would show larger on the device is drawn at a coarser resolution.
constexpr double MaxStripPixels = 4.0 * 1024 * 1024;

float ReadLength(TReader* Reader) { return float(Reader->ReadFloatWithin(MaxLength)); }

// The lengths of a strip read from a file held in the ranges its dialogs take (tenths of a millimetre):
// line 0.1 to 2 mm, distance and tooth heights up to 10 mm, motif and colour stripe 1 to 50 mm. A strip
// of teeth metres high on a frame of centimetres would draw its lines far off the frame, or nothing at all.
void HoldInDialogRanges(float& Dicke, float& Abstand, float& HoeheO, float& HoeheU, float& Laenge, float& ColorWidth)
{
    Dicke = std::clamp(Dicke, 1.0f, 20.0f);
    Abstand = std::clamp(Abstand, 0.0f, 100.0f);
    HoeheO = std::clamp(HoeheO, 0.0f, 100.0f);
    HoeheU = std::clamp(HoeheU, 0.0f, 100.0f);
    Laenge = std::clamp(Laenge, 10.0f, 500.0f);
    ColorWidth = std::clamp(ColorWidth, 10.0f, 500.0f);
}

ARGB StripColorOf(int32_t Color) { return ColorToARGB(TColor(uint32_t(Color))); }

// One side being built: positions along the side (a) and across it (b) map to x and y.
struct TSide {
    TGPGraphicsPath* Path;
    bool Vertical;
    float Dir;      // +1 or -1 along the side
    float Along;    // current position along the side
    float Level;    // current level across the side
    float Base;     // the baseline

    TGPPointF P(float A, float B) const { return Vertical ? TGPPointF{B, A} : TGPPointF{A, B}; }

    void LineTo(float A, float B)
    {
        TGPPointF last;
        if (Path->GetLastPoint(&last) != Ok)
            last = P(Along, Level);
        Path->AddLine(last, P(A, B));
        Along = A;
        Level = B;
    }
    void Run(float S, float V) { LineTo(Along + Dir * S, V); }
    void Flank(float S, float T, int32_t Form)
    {
        if (Form == rstTypeA || S == 0 || Form < rstTypeA || Form > rstTypeK) {
            Run(S, T);
            return;
        }
        const float x0 = Along, y0 = Level;
        const float s = Dir * S;
        const float x1 = x0 + s;
        const bool out = T != Base;
        float p1a, p1b, p2a, p2b;
        switch (Form) {
        case rstTypeB:
        case rstTypeC:
        case rstTypeD:
            if (out) {
                p1a = x0, p1b = (y0 + T) / 2, p2a = x0 + s / 2, p2b = T;
            } else {
                p1a = x0 + s / 2, p1b = y0, p2a = x1, p2b = (y0 + T) / 2;
            }
            break;
        case rstTypeE:
            if (out) {
                p1a = x0 + s / 2, p1b = y0, p2a = x1, p2b = (y0 + T) / 2;
            } else {
                p1a = x0, p1b = (y0 + T) / 2, p2a = x0 + s / 2, p2b = T;
            }
            break;
        case rstTypeF:
            if (out)
                p1a = p2a = x0, p1b = p2b = T;
            else
                p1a = p2a = x1, p1b = p2b = y0;
            break;
        case rstTypeG:
            if (out)
                p1a = p2a = x1, p1b = p2b = y0;
            else
                p1a = p2a = x0, p1b = p2b = T;
            break;
        case rstTypeH: p1a = x0, p1b = T, p2a = x1, p2b = y0; break;
        case rstTypeI: p1a = x1, p1b = y0, p2a = x0, p2b = T; break;
        case rstTypeJ: p1a = x0, p1b = 2 * T - y0, p2a = x1, p2b = 2 * y0 - T; break;
        default: p1a = x1 + s, p1b = y0, p2a = x0 - s, p2b = T; break; // rstTypeK
        }
        if (Form == rstTypeB) {
            LineTo(p1a, p1b);
            LineTo(p2a, p2b);
            LineTo(x1, T);
        } else if (Form == rstTypeC) {
            LineTo(p1a, p1b);
            if (out)
                LineTo(p2a, p1b);
            else
                LineTo(p1a, p2b);
            LineTo(p2a, p2b);
            LineTo(x1, T);
        } else {
            Path->AddBezier(P(x0, y0), P(p1a, p1b), P(p2a, p2b), P(x1, T));
            Along = x1;
            Level = T;
        }
    }
};

} // namespace

// ---------------------------------------------------------------- TRMusterInfo

void TRMusterInfo::Copy(const TRMusterInfo* Source)
{
    if (Source != this)
        *this = *Source;
}

void TRMusterInfo::Read(TReader* Reader)
{
    if (Reader->SubVersion() >= 33) {
        FTyp = Reader->ReadInteger();
        FFarbe = ARGB(uint64_t(Reader->ReadInt64()));
        FDicke = ReadLength(Reader);
        FAbstand = ReadLength(Reader);
        FDynamisch = Reader->ReadBoolean();
        FHoeheO = ReadLength(Reader);
        FHoeheU = ReadLength(Reader);
        FLaenge = ReadLength(Reader);
        for (float& a : FAbschnitt)
            a = ReadLength(Reader);
        for (int32_t& s : FSteigung)
            s = Reader->ReadInteger();
        FColored = Reader->ReadBoolean();
        FOszilated = Reader->ReadBoolean();
        const int32_t n = ReadPatternCount(Reader, 2);
        FColors.assign(size_t(n), 0);
        for (ARGB& c : FColors)
            c = ARGB(uint64_t(Reader->ReadInt64()));
        FColorWidth = ReadLength(Reader);
        HoldInDialogRanges(FDicke, FAbstand, FHoeheO, FHoeheU, FLaenge, FColorWidth);
        return;
    }
    FTyp = Reader->ReadInteger();
    FFarbe = StripColorOf(Reader->ReadInteger());
    FDicke = float(Reader->ReadInteger());
    FAbstand = float(Reader->ReadInteger());
    FDynamisch = Reader->ReadBoolean();
    FHoeheO = float(Reader->ReadInteger());
    FHoeheU = float(Reader->ReadInteger());
    FLaenge = float(Reader->ReadInteger());
    for (float& a : FAbschnitt)
        a = float(Reader->ReadInteger()) / 100;
    for (int32_t& s : FSteigung)
        s = Reader->ReadInteger();
    FColored = Reader->ReadBoolean();
    FOszilated = Reader->ReadBoolean();
    const int32_t n = ReadPatternCount(Reader, 2);
    FColors.assign(size_t(n), 0);
    // Old records hold Windows colours: they become opaque colours as the strip's own colour does.
    for (ARGB& c : FColors)
        c = StripColorOf(Reader->ReadInteger());
    FColorWidth = float(Reader->ReadInteger());
    HoldInDialogRanges(FDicke, FAbstand, FHoeheO, FHoeheU, FLaenge, FColorWidth);
}

void TRMusterInfo::Write(TWriter* Writer) const
{
    Writer->WriteInteger(FTyp);
    Writer->WriteInteger(int64_t(FFarbe));
    Writer->WriteFloat(FDicke);
    Writer->WriteFloat(FAbstand);
    Writer->WriteBoolean(FDynamisch);
    Writer->WriteFloat(FHoeheO);
    Writer->WriteFloat(FHoeheU);
    Writer->WriteFloat(FLaenge);
    for (const float a : FAbschnitt)
        Writer->WriteFloat(a);
    for (const int32_t s : FSteigung)
        Writer->WriteInteger(s);
    Writer->WriteBoolean(FColored);
    Writer->WriteBoolean(FOszilated);
    Writer->WriteInteger(int32_t(FColors.size()));
    for (const ARGB c : FColors)
        Writer->WriteInteger(int64_t(c));
    Writer->WriteFloat(FColorWidth);
}

bool TRMusterInfo::Drawable() const
{
    for (const float v : {FDicke, FAbstand, FHoeheO, FHoeheU, FLaenge, FColorWidth})
        if (!std::isfinite(v) || std::abs(v) > MaxLength)
            return false;
    for (const float a : FAbschnitt)
        if (!std::isfinite(a))
            return false;
    for (const int32_t s : FSteigung)
        if (s < rstTypeA || s > rstTypeK)
            return false;
    // A motif length of 0 has no motifs to count.
    return Round(FLaenge) > 0;
}

std::vector<ARGB> TRMusterInfo::StripeColors() const
{
    if (!FOszilated || FColors.size() <= 2)
        return FColors;
    std::vector<ARGB> c = FColors;
    for (size_t i = FColors.size() - 2; i >= 1; --i)
        c.push_back(FColors[i]);
    return c;
}

TRMusterInfo::TSideMotifs TRMusterInfo::DrawMusterPart(TGPGraphicsPath* Path, const TGPRectF& OutRect, bool Vertical,
                                                       bool Reverse, float HoeheO, float HoeheU, float MLaenge,
                                                       float LDicke, int64_t From, int64_t To) const
{
    // R: OutRect shrunk across the side by the thickness, in (along, across) terms.
    const float ra = Vertical ? OutRect.Y : OutRect.X;
    const float rl = Vertical ? OutRect.Height : OutRect.Width;
    const float rb = (Vertical ? OutRect.X : OutRect.Y) + LDicke;
    const float rh = (Vertical ? OutRect.Width : OutRect.Height) - 2 * LDicke;
    const float ba = ra + HoeheO;
    const float bl = rl - 2 * HoeheO;
    // Top and left lie at the low end across, bottom and right at the high end. The outer tooth
    // points away from the inside of the frame.
    const bool lowSide = Vertical ? Reverse : !Reverse;
    float outer, base, inner;
    if (lowSide) {
        const float by = rb;
        outer = by;
        base = by + HoeheO;
        inner = by + HoeheO + HoeheU;
    } else {
        const float by = rb + rh - HoeheO - HoeheU;
        outer = by + HoeheO + HoeheU;
        base = outer - HoeheO;
        inner = by;
    }
    TSide side{Path, Vertical, Reverse ? -1.0f : 1.0f, Reverse ? ba + bl : ba, 0, base};
    TGPPointF last;
    side.Level = Path->GetLastPoint(&last) == Ok ? (Vertical ? last.X : last.Y) : base;

    float l = MLaenge;
    const int64_t rl0 = Round(l);
    int64_t n = rl0 > 0 ? Round(bl) / rl0 : 0;
    if (n > MaxMotive || n < 0)
        n = 0;
    float rest = bl - l * float(n);
    TSideMotifs motifs;
    if (n > 0) {
        if (FDynamisch && rest > 2) {
            l += float(Round(rest) / n);
            rest = bl - l * float(n);
        }
        motifs = {ba + rest / 2, l, n};
        From = std::clamp<int64_t>(From, 0, n);
        To = std::clamp<int64_t>(To, From, n);
        if (From == 0) {
            side.Run(rest / 2, base);
        } else {
            // A piece from a later motif on starts on the baseline where that motif starts.
            side.Along += side.Dir * (rest / 2 + l * float(From));
            side.Level = base;
        }
        float s[9];
        float sum = 0;
        for (int i = 0; i < 8; ++i) {
            s[i] = FAbschnitt[i] * l;
            sum += s[i];
        }
        s[8] = l - sum;
        float first = base, second = base;
        switch (FTyp) {
        case rmType1: first = outer, second = inner; break;
        case rmType2: first = inner, second = outer; break;
        case rmType3: first = outer, second = outer; break;
        case rmType4: first = inner, second = inner; break;
        default: break;
        }
        for (int64_t k = From; k < To; ++k) {
            side.Run(s[0], base);
            side.Flank(s[1], first, FSteigung[0]);
            side.Run(s[2], first);
            side.Flank(s[3], base, FSteigung[1]);
            side.Run(s[4], base);
            side.Flank(s[5], second, FSteigung[2]);
            side.Run(s[6], second);
            side.Flank(s[7], base, FSteigung[3]);
            side.Run(s[8], base);
        }
        if (To < n)
            return motifs;
    }
    side.LineTo(Reverse ? ba + LDicke : ba + bl - LDicke, base);
    return motifs;
}

void TRMusterInfo::DrawMusterSide(TGPGraphicsPath* Path, const TGPRectF& OutRect, bool Vertical, bool Reverse,
                                  float HoeheO, float HoeheU, float MLaenge, float LDicke) const
{
    DrawMusterPart(Path, OutRect, Vertical, Reverse, HoeheO, HoeheU, MLaenge, LDicke, 0, MaxMotive);
}

void TRMusterInfo::DrawMusterH(TGPGraphicsPath* Path, const TGPRectF& OutRect, bool Unten, float HoeheO, float HoeheU,
                               float MLaenge, float LDicke) const
{
    DrawMusterSide(Path, OutRect, false, Unten, HoeheO, HoeheU, MLaenge, LDicke);
}

void TRMusterInfo::DrawMusterV(TGPGraphicsPath* Path, const TGPRectF& OutRect, bool Links, float HoeheO, float HoeheU,
                               float MLaenge, float LDicke) const
{
    DrawMusterSide(Path, OutRect, true, Links, HoeheO, HoeheU, MLaenge, LDicke);
}

void TRMusterInfo::DrawMuster(TMyGraphics* Graphics, const TGPRectF& OutRect) const
{
    if (!Drawable())
        return;
    TGPGraphicsPath path;
    const TGPPointF start{OutRect.X + FHoeheO + 10, OutRect.Y + FHoeheO + FDicke + 10};
    path.AddLines(&start, 1);
    DrawMusterH(&path, TGPRectF{OutRect.X + 10, OutRect.Y + 10, OutRect.Width - 20, OutRect.Height - 20}, false,
                FHoeheO, FHoeheU, FLaenge, FDicke);
    TGPPen pen(FFarbe, FDicke);
    Graphics->DrawPath(&pen, &path);
}

// ---------------------------------------------------------------- TRMusterInfos

TRMusterInfos::TRMusterInfos() { FInfos.push_back(std::make_unique<TRMusterInfo>()); }

TRMusterInfo* TRMusterInfos::GetInfo(int32_t Idx) const
{
    if (Idx < 0 || Idx >= Count())
        throw EListError(RtlFmt(RtlMsg::SListIndexError, {QString::number(Idx)}));
    return FInfos[size_t(Idx)].get();
}

void TRMusterInfos::Read(TReader* Reader)
{
    FInfos.clear();
    // A strip record takes at least 30 bytes even in the oldest form.
    const int32_t n = ReadPatternCount(Reader, 30);
    for (int32_t i = 0; i < n; ++i) {
        auto info = std::make_unique<TRMusterInfo>(Reader);
        if (i < MaxMusterStreifen)
            FInfos.push_back(std::move(info));
    }
}

void TRMusterInfos::Write(TWriter* Writer) const
{
    Writer->WriteInteger(Count());
    for (const auto& i : FInfos)
        i->Write(Writer);
}

void TRMusterInfos::Copy(const TRMusterInfos* Source)
{
    if (Source == this)
        return;
    FInfos.clear();
    for (const auto& i : Source->FInfos)
        FInfos.push_back(std::make_unique<TRMusterInfo>(i.get()));
}

// ---------------------------------------------------------------- coloured strips on raster images

// The coverage of coloured strips' motifs on the device, kept while one frame paints: the motifs of a
// side are alike, so each of them is rasterised once for every place within a pixel it lands on (to
// 1/16 pixel along the side), and strips of the same form share them.
struct TStripTiles {
    std::map<std::vector<double>, QImage> Tiles;
    // The tiles between a side's ends by the form of their motifs (see PaintSideOnRaster).
    std::map<std::vector<double>, const QImage*> ByForm;
    // One side's coverage and colours, kept from side to side.
    std::vector<uint8_t> Cover;
    std::vector<QRgb> Colors;
};

namespace {

// The places within a pixel a motif's coverage is kept for, along the side.
constexpr int TilePhases = 16;

// One side of a coloured strip: its rectangle (W × H in the frame's units at X, Y) and which side.
struct TStripSide {
    bool Vertical;
    bool Reverse;
    float W, H, X, Y;
    TGPPointF Start; // where the side's path starts, in the side's units
};

int64_t FloorDiv(int64_t A, int64_t B) { return A >= 0 ? A / B : -((-A + B - 1) / B); }

// The device's clip as an upright rectangle in the painter's coordinates (nullopt: none); false
// when it is another shape.
bool UprightDeviceClip(TMyGraphics* Graphics, std::optional<QRectF>& Rect)
{
    const std::optional<QPainterPath>& clip = Graphics->DeviceClip();
    if (!clip)
        return true;
    // A rectangle: at most five points, each on a corner of the bounds, each edge upright.
    const QRectF b = clip->boundingRect();
    const int n = clip->elementCount();
    if (n < 4 || n > 5)
        return false;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = clip->elementAt(i), f = clip->elementAt((i + 1) % n);
        if ((e.x != b.left() && e.x != b.right()) || (e.y != b.top() && e.y != b.bottom()) || (e.x != f.x && e.y != f.y))
            return false;
    }
    Rect = Graphics->DeviceToPainter().mapRect(b);
    return true;
}

// Lays a side of a coloured strip straight onto the painter's raster image: the stroke's coverage,
// made a motif at a time (alike motifs taken from Tiles), in the colours of the stripes along the
// side, as drawing the stroked side onto a picture of the side's device pixels, colouring it with the
// stripes and laying that picture on the device would. Part is the side's part that can show (whole
// device pixels at Device). False, having drawn nothing and kept ColorIdx, where this does not apply.
bool PaintSideOnRaster(TMyGraphics* Graphics, const TRMusterInfo* Info, TStripTiles& Tiles, const TStripSide& Sd,
                       const QRectF& Part, const QRectF& Device, const TGPPen& Pen, const TGPRectF& Area,
                       const std::vector<ARGB>& Colors, float StripeWidth, int32_t Count, int32_t& ColorIdx)
{
    QPainter* painter = Graphics->Painter();
    std::optional<QRectF> clipRect;
    if (!painter || !UprightDeviceClip(Graphics, clipRect))
        return false;
    const std::optional<TCoverageTarget> target = CoverageTarget(*painter, clipRect);
    if (!target)
        return false;
    const QRect dev = Device.toAlignedRect();
    if (dev.isEmpty() || double(dev.width()) * dev.height() > 4 * MaxStripPixels)
        return false;
    const int pw = dev.width(), ph = dev.height();
    // The side's units on the device, its place within a pixel kept to a quarter pixel as masks are.
    const float sx = float(pw / Part.width()), sy = float(ph / Part.height());
    const float tx = float(Sd.X - Part.left()), ty = float(Sd.Y - Part.top());
    const double dx = std::round(double(sx) * tx * 4) / 4, dy = std::round(double(sy) * ty * 4) / 4;
    if (!std::isfinite(dx) || !std::isfinite(dy) || std::abs(dx) > 1e9 || std::abs(dy) > 1e9)
        return false;
    std::optional<QPen> qp = Pen.SimpleQPen(QTransform::fromScale(sx, sy));
    if (!qp)
        return false;
    qp->setColor(Qt::black);

    // The stripes' colours along the side: one row (or column) of device pixels in the middle across.
    const bool vert = Sd.Vertical;
    std::vector<QRgb>& colors = Tiles.Colors;
    colors.assign(size_t(vert ? ph : pw), 0);
    {
        const double scale = vert ? sy : sx, shift = double(vert ? sy : sx) * double(vert ? ty : tx);
        const std::vector<ARGB> row = StripeColorsAlong(Area, Colors, StripeWidth, Count, ColorIdx, vert, Sd.Reverse,
                                                        scale, shift, int32_t(colors.size()));
        // The stroke takes the stripes' colours, not their alpha.
        for (size_t i = 0; i < colors.size() && i < row.size(); ++i)
            colors[i] = 0xFF000000u | (row[i] & 0xFFFFFFu);
    }

    // The stroke's coverage over the side's device pixels.
    const qsizetype stride = (pw + 3) & ~qsizetype(3);
    Tiles.Cover.assign(size_t(stride) * size_t(ph), 0);
    QImage cover(Tiles.Cover.data(), pw, ph, stride, QImage::Format_Alpha8);
    const float ho = Info->HoeheO(), hu = Info->HoeheU(), d = Info->Dicke();
    const TGPRectF sideRect{0, 0, Sd.W, Sd.H};
    // The coverage of the motifs From to To - 1 (in the order the side runs) on a picture of W × H
    // pixels under ToImage, made once for each placement of the same outline.
    const auto coverage = [&](int64_t From, int64_t To, const QTransform& ToImage, int W, int H) -> const QImage* {
        TGPGraphicsPath path;
        if (From == 0)
            path.AddLines(&Sd.Start, 1);
        Info->DrawMusterPart(&path, sideRect, vert, Sd.Reverse, ho, hu, Info->Laenge(), d, From, To);
        const QPainterPath outline = ToImage.map(path.ToQPainterPath());
        std::vector<double> key{double(W), double(H), qp->widthF() * std::sqrt(std::abs(ToImage.determinant())),
                                double(qp->isCosmetic()), qp->miterLimit(), double(qp->joinStyle()),
                                double(qp->capStyle())};
        key.reserve(key.size() + size_t(outline.elementCount()) * 3);
        for (int i = 0; i < outline.elementCount(); ++i) {
            const QPainterPath::Element e = outline.elementAt(i);
            key.push_back(double(e.type));
            key.push_back(std::round(e.x * 256));
            key.push_back(std::round(e.y * 256));
        }
        auto found = Tiles.Tiles.find(key);
        if (found != Tiles.Tiles.end())
            return &found->second;
        QImage image(W, H, QImage::Format_Alpha8);
        if (image.isNull())
            return nullptr;
        image.fill(0);
        // The stroke's outline filled here rather than by a painter, which hands the rows of every
        // fill to its worker threads: a frame has a thousand such small pictures. A cosmetic pen's
        // width is in pixels, so its outline is made on the picture.
        const bool cosmetic = qp->isCosmetic();
        QPainterPathStroker stroker(*qp);
        stroker.setCurveThreshold(cosmetic ? 0.25 : 0.25 / std::max(1e-9, std::sqrt(std::abs(ToImage.determinant()))));
        const QPainterPath qpath = path.ToQPainterPath();
        if (!AreaCoverageMask(stroker.createStroke(cosmetic ? ToImage.map(qpath) : qpath),
                              cosmetic ? QTransform() : ToImage, image.bits(), image.bytesPerLine(), W, H))
            return nullptr;
        return &Tiles.Tiles.emplace(std::move(key), std::move(image)).first->second;
    };
    // Pixels From to To - 1 along the side taken from Image, whose first pixel along lies at Origin.
    const auto take = [&](const QImage& Image, int64_t Origin, int64_t From, int64_t To) {
        const int along0 = vert ? Image.height() : Image.width();
        From = std::max<int64_t>(From, Origin);
        To = std::min<int64_t>(To, Origin + along0);
        if (To <= From)
            return;
        const int skip = int(From - Origin), cnt = int(To - From);
        const uchar* bits = Image.constBits();
        const qsizetype line = Image.bytesPerLine();
        if (vert) {
            for (int r = 0; r < cnt; ++r)
                std::memcpy(Tiles.Cover.data() + (From + r) * stride, bits + (skip + r) * line, size_t(pw));
        } else {
            for (int r = 0; r < ph; ++r)
                std::memcpy(Tiles.Cover.data() + r * stride + From, bits + r * line + skip, size_t(cnt));
        }
    };
    const auto alongShift = [&](double Shift) {
        return vert ? QTransform(sx, 0, 0, sy, dx, dy + Shift) : QTransform(sx, 0, 0, sy, dx + Shift, dy);
    };
    const QTransform toCover(sx, 0, 0, sy, dx, dy);
    TGPGraphicsPath probe;
    const TRMusterInfo::TSideMotifs motifs =
        Info->DrawMusterPart(&probe, sideRect, vert, Sd.Reverse, ho, hu, Info->Laenge(), d, 0, 0);
    const int64_t n = motifs.Count;
    const double su = vert ? sy : sx, u0 = vert ? dy : dx;
    const double lpx = double(motifs.Length) * su;
    // How far a motif's stroke reaches beyond it, mitred corners included, in device pixels.
    const double width = qp->isCosmetic() ? 1.0 : qp->widthF() * std::max(sx, sy);
    const double reach = width * std::max(qp->miterLimit(), 1.0) + 4;
    const int64_t m = lpx >= 1 ? int64_t(std::ceil(reach / lpx)) : INT64_MAX;
    const int along = vert ? ph : pw;
    const auto sized = [&](int64_t Along) { return vert ? std::pair<int, int>{pw, int(Along)} : std::pair<int, int>{int(Along), ph}; };
    if (m > 8 || n < 2 * m + 3) {
        QPainter p(&cover);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(toCover);
        TGPGraphicsPath path;
        path.AddLines(&Sd.Start, 1);
        Info->DrawMusterPart(&path, sideRect, vert, Sd.Reverse, ho, hu, Info->Laenge(), d, 0, n);
        p.strokePath(path.ToQPainterPath(), *qp);
    } else {
        // Motif i (from the low end) starts at device position u(i); its own pixels along the side run
        // from B(i) to B(i + 1).
        const auto q = [&](int64_t I) {
            return int64_t(std::llround((u0 + su * (double(motifs.First) + double(motifs.Length) * double(I))) * TilePhases));
        };
        const auto b = [&](int64_t I) { return FloorDiv(q(I), TilePhases); };
        // The motifs A to E - 1 from the low end, in the order the side runs.
        const auto piece = [&](int64_t A, int64_t E) {
            return Sd.Reverse ? std::pair<int64_t, int64_t>{n - E, n - A} : std::pair<int64_t, int64_t>{A, E};
        };
        // The ends with what lies beyond the motifs, each with the motifs whose stroke reaches its pixels.
        const int64_t lowEnd = std::clamp<int64_t>(b(m + 1), 0, along);
        const int64_t highStart = std::clamp<int64_t>(b(n - m - 1), lowEnd, along);
        if (lowEnd > 0) {
            const auto [f0, t0] = piece(0, 2 * m + 2);
            const auto [w0, h0] = sized(lowEnd);
            if (const QImage* img = coverage(f0, t0, toCover, w0, h0))
                take(*img, 0, 0, lowEnd);
        }
        if (highStart < along) {
            const auto [f1, t1] = piece(n - 2 * m - 2, n);
            const auto [w1, h1] = sized(along - highStart);
            if (const QImage* img = coverage(f1, t1, alongShift(-double(highStart)), w1, h1))
                take(*img, highStart, highStart, along);
        }
        // Between them the motifs, each with m motifs on either side, once for each place within a pixel.
        const int tileAlong = int(std::ceil(lpx)) + 2;
        std::array<const QImage*, TilePhases> local{};
        // What a tile's outline follows from, relative to its motif's start: the motif's form and
        // length, the side's direction and breadth, its scale and place across, the pen, and last the
        // place within a pixel.
        std::vector<double> formKey{double(vert), double(Sd.Reverse), double(Info->Typ()), ho, hu, d,
                                    double(motifs.Length), vert ? Sd.W : Sd.H, sx, sy, vert ? dx : dy,
                                    double(tileAlong), double(vert ? pw : ph), double(m), qp->widthF(),
                                    double(qp->isCosmetic()), qp->miterLimit(), double(qp->joinStyle()),
                                    double(qp->capStyle())};
        for (int32_t k = 0; k < 9; ++k)
            formKey.push_back(Info->Abschnitt(k));
        for (int32_t k = 0; k < 4; ++k)
            formKey.push_back(Info->Steigung(k));
        formKey.push_back(0);
        for (int64_t i = m + 1; i < n - m - 1; ++i) {
            const int64_t qi = q(i), bi = FloorDiv(qi, TilePhases);
            const int64_t from = std::max<int64_t>(bi, 0), to = std::min<int64_t>(b(i + 1), along);
            if (to <= from)
                continue;
            const int phase = int(qi - bi * TilePhases);
            if (!local[size_t(phase)]) {
                // A strip of the same form at the same place across and within a pixel along has the
                // same tile: looked up by its form before its outline is made.
                formKey.back() = double(phase);
                const QImage*& known = Tiles.ByForm[formKey];
                if (!known) {
                    // Motif i's start on the tile's first pixel at its place within the pixel.
                    const double shift = double(phase) / TilePhases -
                        (u0 + su * (double(motifs.First) + double(motifs.Length) * double(i)));
                    const auto [tf, tt] = piece(i - m, i + m + 1);
                    const auto [tw, th] = sized(tileAlong);
                    known = coverage(tf, tt, alongShift(shift), tw, th);
                    if (!known)
                        return false;
                }
                local[size_t(phase)] = known;
            }
            take(*local[size_t(phase)], bi, from, to);
        }
    }

    // The stripes' colours laid through the coverage.
    // The pixels whose centres lie on the side's rectangle, as a picture of it laid on the device holds.
    const QRectF own = Graphics->WorldToDevice().map(QRectF(Sd.X, Sd.Y, Sd.W, Sd.H)).boundingRect();
    const QRectF ownOnPainter = Graphics->DeviceToPainter().mapRect(own);
    const auto centre = [](double V) { return int(std::clamp(std::ceil(V - 0.5), -1e9, 1e9)); };
    const QRect ownPixels(QPoint(centre(ownOnPainter.left()), centre(ownOnPainter.top())),
                          QPoint(centre(ownOnPainter.right()) - 1, centre(ownOnPainter.bottom()) - 1));
    const QRect box = dev & target->Clip & ownPixels;
    QImage& image = *target->Image;
    const bool plain = target->Plain;
    if (box.isEmpty())
        return true;
    // A row across a vertical side, short as it is, in its one colour.
    std::array<QRgb, 64> same;
    uchar* bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uint8_t* cov = Tiles.Cover.data() + qsizetype(y - dev.top()) * stride - dev.left();
        QRgb* line = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
        // Along a horizontal side the stripes' gradients change colour from pixel to pixel; down a
        // vertical side a row lies in one colour.
        if (vert && box.width() <= int(same.size())) {
            std::fill_n(same.begin(), box.width(), colors[size_t(y - dev.top())]);
            BlendColorsRun(line + box.left(), cov + box.left(), same.data(), box.width(), plain);
        } else if (vert)
            BlendCoverageRun(line + box.left(), cov + box.left(), box.width(), colors[size_t(y - dev.top())], plain);
        else
            BlendColorsRun(line + box.left(), cov + box.left(), colors.data() + (box.left() - dev.left()), box.width(),
                           plain);
    }
    return true;
}

// Strokes Stroke (the painter's world coordinates) with Pen on a raster image the painter draws on
// without anti-aliasing, within the device pixels Dev, each pixel of the stroke in Color(J) for its J-th
// pixel along Dev (down it where Vertical): the pixels a textured pen of those colours takes there, found
// in this thread (the painter hands the rows of a long stroke to its worker threads a few hundred spans
// at a time, which costs more than the stroke on a busy machine). False, having drawn nothing, where the
// painter anti-aliases, draws on anything else or clips to another shape than an upright rectangle, or
// the stroke is not one AliasedStrokeSpans finds.
template <typename TColor>
bool PaintAliasedStrokeOnRaster(TMyGraphics* Graphics, QPainter& Painter, const QPainterPath& Stroke, const QPen& Pen,
                                const QRect& Dev, bool Vertical, TColor&& Color)
{
    std::optional<QRectF> clipRect;
    if (Painter.testRenderHint(QPainter::Antialiasing) || !UprightDeviceClip(Graphics, clipRect))
        return false;
    const std::optional<TCoverageTarget> target = RasterTarget(Painter, clipRect);
    if (!target)
        return false;
    const QRect box = Dev & target->Clip;
    if (box.isEmpty())
        return true;
    uchar* bits = target->Image->bits();
    const qsizetype bytesPerLine = target->Image->bytesPerLine();
    return AliasedStrokeSpans(Stroke, Pen, Painter.deviceTransform(), box, [&](int Y, int X, int Count) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + qsizetype(Y) * bytesPerLine);
        if (Vertical)
            std::fill_n(line + X, Count, QRgb(Color(Y - Dev.top())));
        else
            for (int x = X; x < X + Count; ++x)
                line[x] = Color(x - Dev.left());
    });
}

// Strokes a side of a coloured strip on the painter with a pen that carries the stripes' colours: a
// row of them, one a device pixel along the side as PaintSideOnRaster takes them, laid along the side
// as the pen's texture. For devices that are no raster image (a PDF file, a clip of another shape): the
// stroke stays one path on the device, in place of two pictures of the side's pixels per strip; on a
// raster image without anti-aliasing its pixels are laid straight on (PaintAliasedStrokeOnRaster). False,
// having drawn nothing and kept ColorIdx, where the device is turned or the pen cannot be a Qt pen.
bool PaintSideThroughPen(TMyGraphics* Graphics, const TRMusterInfo* Info, const TStripSide& Sd, const QRectF& Part,
                         const QRectF& Device, const TGPPen& Pen, const TGPRectF& Area, const std::vector<ARGB>& Colors,
                         float StripeWidth, int32_t Count, int32_t& ColorIdx)
{
    const QTransform toDevice = Graphics->WorldToDevice() * Graphics->DeviceToPainter();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0)
        return false;
    const QRect dev = Device.toAlignedRect();
    const bool vert = Sd.Vertical;
    const int length = vert ? dev.height() : dev.width();
    if (dev.isEmpty() || length > (1 << 20))
        return false;
    std::optional<QPen> qp = Pen.SimpleQPen(toDevice);
    if (!qp)
        return false;
    // Device pixel J along the part has its centre at (J + 0.5 - Shift) / Scale in the side's units.
    const double scale = vert ? dev.height() / Part.height() : dev.width() / Part.width();
    const double shift = scale * (vert ? double(Sd.Y) - Part.top() : double(Sd.X) - Part.left());
    int32_t idx = ColorIdx;
    const std::vector<ARGB> row =
        StripeColorsAlong(Area, Colors, StripeWidth, Count, idx, vert, Sd.Reverse, scale, shift, length);
    // The stroke takes the stripes' colours, not their alpha; where no stripe reaches it is black.
    const auto texel = [&row](int I) {
        return 0xFF000000u | (size_t(I) < row.size() ? row[size_t(I)] & 0xFFFFFFu : 0u);
    };
    bool invertible = false;
    const QTransform toWorld = toDevice.inverted(&invertible);
    if (!invertible)
        return false;
    QPainter* painter = Graphics->Painter();
    if (!painter)
        return false;
    TGPGraphicsPath path;
    path.AddLines(&Sd.Start, 1);
    const float ho = Info->HoeheO(), hu = Info->HoeheU(), d = Info->Dicke();
    if (vert)
        Info->DrawMusterV(&path, TGPRectF{0, 0, Sd.W, Sd.H}, Sd.Reverse, ho, hu, Info->Laenge(), d);
    else
        Info->DrawMusterH(&path, TGPRectF{0, 0, Sd.W, Sd.H}, Sd.Reverse, ho, hu, Info->Laenge(), d);
    const QPainterPath stroke = QTransform::fromTranslate(Sd.X, Sd.Y).map(path.ToQPainterPath());
    if (PaintAliasedStrokeOnRaster(Graphics, *painter, stroke, *qp, dev, vert, texel)) {
        ColorIdx = idx;
        return true;
    }
    QImage texture(vert ? 1 : length, vert ? length : 1, QImage::Format_ARGB32);
    if (texture.isNull())
        return false;
    QRgb* texels = reinterpret_cast<QRgb*>(texture.bits());
    const qsizetype step = vert ? texture.bytesPerLine() / qsizetype(sizeof(QRgb)) : 1;
    for (int i = 0; i < length; ++i)
        texels[i * step] = texel(i);
    // Texel J lies on device pixel J of the part, whatever the world transform.
    QBrush brush(texture);
    brush.setTransform(QTransform::fromTranslate(dev.left(), dev.top()) * toWorld);
    qp->setBrush(brush);
    painter->save();
    // Only the side's part of the stroke, as its picture would hold.
    painter->setClipRect(Part, Qt::IntersectClip);
    painter->strokePath(stroke, *qp);
    painter->restore();
    ColorIdx = idx;
    return true;
}

// Coloured strips under a clip of another shape than a rectangle (a label's rounded corners) or into a
// file: all strips are painted once into a picture of the device's pixels under them (at most 300 dpi
// in a file), in their order, and the picture is laid under the clip. On a raster image each side
// is then laid straight onto the picture's pixels; a file gets one picture in place of a textured
// stroke per side of every strip. False, having painted nothing, where the frame has no coloured strip,
// the device is turned or the picture would be too large; Paint then paints on Graphics itself.
template <typename TPaint>
bool PaintStripsAsPicture(TMyGraphics* Graphics, const TGPRectF& Strips, const TRMusterInfos& Infos, TPaint&& Paint)
{
    bool colored = false;
    for (int32_t i = 0; i < Infos.Count() && !colored; ++i)
        colored = Infos.GetInfo(i)->Drawable() && Infos.GetInfo(i)->Colored();
    QPainter* painter = Graphics->Painter();
    if (!colored || !painter || !painter->paintEngine())
        return false;
    const bool raster = painter->paintEngine()->type() == QPaintEngine::Raster;
    std::optional<QRectF> clipRect;
    if (raster && UprightDeviceClip(Graphics, clipRect))
        return false;
    const QTransform toDevice = Graphics->WorldToDevice() * Graphics->DeviceToPainter();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0)
        return false;
    const std::optional<QRectF> visible = Graphics->VisibleWorldRect();
    QRectF part(Strips.X, Strips.Y, Strips.Width, Strips.Height);
    if (visible)
        part &= *visible;
    if (part.isEmpty())
        return false;
    // The strips' pen reaches half its width beyond their rectangle: a pixel more on every side.
    const QRectF device = toDevice.mapRect(part).adjusted(-1, -1, 1, 1);
    const double dpi = std::max(Graphics->GetDpiX(), Graphics->GetDpiY());
    const double f = raster || !(dpi > 300) ? 1.0 : 300.0 / dpi;
    const QRect pixels = QRectF(device.topLeft() * f, device.bottomRight() * f).toAlignedRect();
    if (pixels.isEmpty() || double(pixels.width()) * pixels.height() > 16 * MaxStripPixels)
        return false;
    TGPBitmap picture(pixels.width(), pixels.height(), PixelFormat32bppARGB);
    {
        TMyGraphics g(&picture);
        g.SetPageUnit(UnitPixel);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.SetPixelOffsetMode(PixelOffsetModeHalf);
        const TGPMatrix m(toDevice * QTransform::fromScale(f, f) *
                          QTransform::fromTranslate(-pixels.left(), -pixels.top()));
        g.SetTransform(&m);
        Paint(&g);
    }
    // Laid on the pixels it was made for, under the clip the painter holds.
    QPainter* p = Graphics->Painter();
    if (!p)
        return true;
    p->save();
    p->setTransform(QTransform());
    p->setRenderHint(QPainter::SmoothPixmapTransform, f != 1.0);
    p->drawImage(QRectF(QPointF(pixels.topLeft()) / f, QSizeF(pixels.size()) / f), picture.QtImage());
    p->restore();
    return true;
}

} // namespace

// ---------------------------------------------------------------- the pattern frame

float TFeldRahmen::MusterInset() const
{
    if (FRMusterInfos->Count() == 0)
        return 0;
    float d = FRMusterInfos->GetInfo(0)->Dicke();
    for (int32_t i = 0; i < FRMusterInfos->Count(); ++i) {
        const TRMusterInfo* m = FRMusterInfos->GetInfo(i);
        d += m->Abstand() + m->Dicke();
    }
    return d;
}

void TFeldRahmen::PaintMusterRahmen(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    TGPRectF o = OutRect;
    if (!FFuellInnen)
        PaintInnen(Graphics, o);
    const auto shrink = [&o](float D) {
        o.X += D;
        o.Y += D;
        o.Width -= 2 * D;
        o.Height -= 2 * D;
    };
    if (FRMusterInfos->Count() > 0)
        shrink(FRMusterInfos->GetInfo(0)->Dicke());
    const TGPRectF strips = o;
    const auto paintStrips = [&](TMyGraphics* Graphics) {
        TGPGraphicsPath path;
        TStripTiles tiles;
        for (int32_t i = 0; i < FRMusterInfos->Count(); ++i) {
            // Strips stop where no room is left: a list of any length ends there.
            if (!(o.Width > 0 && o.Height > 0))
                break;
            const TRMusterInfo* m = FRMusterInfos->GetInfo(i);
            if (!m->Drawable()) {
                shrink(0);
                continue;
            }
            if (m->Colored()) {
                const std::vector<ARGB> c = m->StripeColors();
                const int64_t p = Round(2 * (double(o.Width) + o.Height) - m->ColorWidth());
                const int64_t cycle = Round(double(m->ColorWidth()) * double(c.size()));
                const int64_t k = cycle > 0 && p > 0 && p < MaxStripes * cycle ? p / cycle : 0;
                // A strip shorter than one colour cycle is not drawn and takes no room.
                if (k <= 0 || k * int64_t(c.size()) > MaxStripes)
                    continue;
                PaintColoredStrip(Graphics, m, o, tiles);
            } else {
                path.Reset();
                const float ho = m->HoeheO(), hu = m->HoeheU(), d = m->Dicke();
                const TGPPointF start{o.X + ho + d, o.Y + ho + d};
                path.AddLines(&start, 1);
                m->DrawMusterH(&path, o, false, ho, hu, m->Laenge(), d);
                m->DrawMusterV(&path, o, false, ho, hu, m->Laenge(), d);
                m->DrawMusterH(&path, o, true, ho, hu, m->Laenge(), d);
                m->DrawMusterV(&path, o, true, ho, hu, m->Laenge(), d);
                path.CloseFigure();
                TGPPen pen(m->Farbe(), d);
                Graphics->DrawPath(&pen, &path);
            }
            shrink(m->Abstand() + m->Dicke());
        }
    };
    if (!PaintStripsAsPicture(Graphics, strips, *FRMusterInfos, paintStrips))
        paintStrips(Graphics);
    if (FFuellInnen)
        PaintInnen(Graphics, o);
}

void TFeldRahmen::PaintColoredStrip(TMyGraphics* Graphics, const TRMusterInfo* Info, const TGPRectF& O,
                                    TStripTiles& Tiles)
{
    const std::vector<ARGB> c = Info->StripeColors();
    const int64_t p = Round(2 * (double(O.Width) + O.Height) - Info->ColorWidth());
    const int64_t k = p / Round(double(Info->ColorWidth()) * double(c.size()));
    const int64_t s = k * int64_t(c.size());
    const float w = float(double(p) / double(s));
    int64_t top = Round(O.Width / w);
    int64_t right = Trunc(O.Height / w);
    int64_t bottom = top, left = right;
    switch (s - (top + right + bottom + left)) {
    case -2: --top, --bottom; break;
    case -1: --bottom; break;
    case 1: ++right; break;
    case 2: ++right, ++left; break;
    default: break;
    }
    const float ho = Info->HoeheO(), hu = Info->HoeheU(), d = Info->Dicke();
    const int64_t across = Round(double(ho) + hu + 2.0 * d);
    const int64_t wide = Round(O.Width);
    const int64_t high = Round(O.Height);
    TGPPen pen(0xFF000000, d);
    TGPGraphicsPath path;
    int32_t colorIdx = 0;
    struct TSideSpec {
        bool Vertical;
        bool Reverse;
        int64_t W, H;
        int64_t Count;
    };
    const TSideSpec sides[4] = {{false, false, wide, across, top},
                                {true, false, across, high, right},
                                {false, true, wide, across, bottom},
                                {true, true, across, high, left}};
    // Each side's pictures hold the device pixels it covers, no more than the device shows of it.
    const QTransform toDevice = Graphics->WorldToDevice() * Graphics->DeviceToPainter();
    bool invertible = false;
    const QTransform toWorld = toDevice.inverted(&invertible);
    const std::optional<QRectF> visible = Graphics->VisibleWorldRect();
    for (const TSideSpec& sd : sides) {
        if (sd.W <= 0 || sd.H <= 0 || sd.Count <= 0)
            continue;
        const int32_t count = int32_t(sd.Count);
        const float bw = float(sd.W), bh = float(sd.H);
        float x = O.X, y = O.Y;
        if (sd.Vertical && !sd.Reverse)
            x = O.X + O.Width - bw;
        if (!sd.Vertical && sd.Reverse)
            y = O.Y + O.Height - bh;
        // The part of the side that can show, its device rectangle grown to whole pixels where the
        // device is not turned, so that the picture lands on the device's own pixels.
        QRectF part = QRectF(x, y, bw, bh);
        if (visible)
            part &= *visible;
        QRectF device = toDevice.mapRect(part);
        if (!invertible || part.isEmpty() || !(device.width() * device.height() > 0) ||
            !std::isfinite(device.width() * device.height())) {
            // Nothing shows; the colours still go on round the frame.
            colorIdx = int32_t((int64_t(colorIdx) + count) % int64_t(c.size()));
            continue;
        }
        if (toDevice.type() <= QTransform::TxScale) {
            device = QRectF(QPointF(std::floor(device.left()), std::floor(device.top())),
                            QPointF(std::ceil(device.right()), std::ceil(device.bottom())));
            part = toWorld.mapRect(device);
        }
        TGPPointF start;
        TGPRectF area{0, 0, bw, bh};
        if (!sd.Vertical) {
            start = sd.Reverse ? TGPPointF{bw - ho - d, bh - ho - d} : TGPPointF{ho + d, ho + d};
            area.X += ho;
            area.Width -= 2 * ho;
        } else {
            start = sd.Reverse ? TGPPointF{ho + d, bh - ho - d} : TGPPointF{bw - ho - d, ho + d};
            area.Y += ho;
            area.Height -= 2 * ho;
        }
        // On a raster image the side is laid straight onto the device's pixels.
        if (toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0 &&
            PaintSideOnRaster(Graphics, Info, Tiles, TStripSide{sd.Vertical, sd.Reverse, bw, bh, x, y, start}, part, device,
                              pen, area, c, w, count, colorIdx))
            continue;
        if (PaintSideThroughPen(Graphics, Info, TStripSide{sd.Vertical, sd.Reverse, bw, bh, x, y, start}, part, device,
                                pen, area, c, w, count, colorIdx))
            continue;
        const double shrink = std::min(1.0, std::sqrt(MaxStripPixels / (device.width() * device.height())));
        const int32_t pw = std::max(1, int32_t(std::ceil(device.width() * shrink)));
        const int32_t ph = std::max(1, int32_t(std::ceil(device.height() * shrink)));
        TGPBitmap mask(pw, ph, PixelFormat32bppARGB);
        TGPBitmap stripes(pw, ph, PixelFormat32bppARGB);
        // Both pictures in the side's own units, (0, 0) at its corner.
        const auto sideUnits = [&](TGPGraphics& G) {
            G.SetPageUnit(UnitPixel);
            G.ScaleTransform(float(pw / part.width()), float(ph / part.height()));
            G.TranslateTransform(float(x - part.left()), float(y - part.top()));
        };
        path.Reset();
        path.AddLines(&start, 1);
        if (sd.Vertical)
            Info->DrawMusterV(&path, TGPRectF{0, 0, bw, bh}, sd.Reverse, ho, hu, Info->Laenge(), d);
        else
            Info->DrawMusterH(&path, TGPRectF{0, 0, bw, bh}, sd.Reverse, ho, hu, Info->Laenge(), d);
        {
            TGPGraphics g(&mask);
            sideUnits(g);
            g.SetSmoothingMode(SmoothingModeAntiAlias);
            g.DrawPath(&pen, &path);
        }
        {
            TGPGraphics g(&stripes);
            sideUnits(g);
            // Pixel edges on whole units, as the stripes' own pictures have them.
            g.SetPixelOffsetMode(PixelOffsetModeHalf);
            FillStripesAlong(&g, area, c, w, count, colorIdx, sd.Vertical, sd.Reverse);
        }
        CopyColorsWhereOpaque(&stripes, &mask);
        Graphics->DrawImage(&mask, TGPRectF{float(part.left()), float(part.top()), float(part.width()),
                                            float(part.height())});
    }
}

/*
 * Picks the colour or painter for one pattern element and lays it into a rectangle or path, and
 * loads, stores, edits and previews those settings. The colour list and a list of ready brushes
 * run in parallel, index for index, so each edit of one is made to the other. A pattern calls Fill
 * per element; for a colour list this draws the next brush through NextIndex, which moves a
 * running index that the line methods set back or forward between rows. PartFillKind predicts
 * which painter Fill or FillPlain will use, so its branches have to stay in step with theirs.
 */
#include "fills/PatternFills.h"

#include "drawing/filters/GPBmpStuff.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/gdiplus/PathHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/PathEffects.h"
#include "foundation/settings/Basics.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/GPTextures.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/StringFormat.h"

#include <QFont>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>

namespace {
constexpr ARGB DefaultPatternColor1 = 0xFFBA55D3;
constexpr ARGB DefaultPatternColor2 = 0xFFFFE4E1;
// Alpha 0 makes this paint nothing; it stands for "no colour" wherever an index or an empty list
// yields none.
constexpr ARGB NoListColor = 0x00FFFFFF;
// The smallest stored colour: an 8-bit integer tag and its byte.
constexpr int64_t SmallestColorBytes = 2;

std::mutex RandomLock;

// The brightness bands of random colours as the preview names them.
const std::array<const char*, 6> RandomBandCaptions = {"Alle Farben",        "Sehr helle Farben", "Helle Farben",
                                                       "Mittelhelle Farben", "Dunkle Farben",     "Sehr dunkle Farben"};

// Pixels of a font of Points points at 96 dpi, scaled to the screen.
int32_t PreviewFontPixels(int32_t Points) { return ScaleToDpi(Points * 96 / 72); }

// Plain black text centred in Rect on white.
void PreviewText(QPainter& Canvas, const QRect& Rect, const QString& Text, int32_t Points)
{
    Canvas.fillRect(Rect, Qt::white);
    QFont font(QStringLiteral("Arial"));
    // At 96 dpi, 12 points give 16 pixels and 10 points give 13 (integer division), before
    // scaling. The lower bound of 1 is there because Qt rejects a pixel size of 0 or less.
    font.setPixelSize(std::max(1, PreviewFontPixels(Points)));
    Canvas.setFont(font);
    Canvas.setPen(Qt::black);
    Canvas.drawText(Rect, Qt::AlignCenter | Qt::TextSingleLine, Text);
}

// Bold Arial 12 in black with a white halo, centred over Rect.
void PreviewCaption(TMyGraphics* Graphics, const TGPRectF& Rect, const QString& Text)
{
    const TGPFontFamily arial(QStringLiteral("Arial"));
    TGPStringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    DrawStringHalo(Graphics, Text, &arial, FontStyleBold, float(PreviewFontPixels(12)), Rect, &format, 0xFF000000,
                   0xFFFFFFFF, float(ScaleToDpi(6)));
}
} // namespace

int32_t PatternRandom(int32_t Range)
{
    std::lock_guard lock(RandomLock);
    return Random(Range);
}

int32_t TPatternRandomGen::Next(int32_t Range)
{
    // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. The state moves on
    // even when Range is 0 or below, so later numbers don't depend on whether an earlier range was
    // empty.
    FSeed = FSeed * 134775813u + 1u;
    // The high half of the 64-bit product scales the state to the range without a division. From
    // seed 1 the state becomes 134775814; times 100 and shifted by 32 bits that gives 3.
    return Range > 0 ? int32_t((uint64_t(FSeed) * uint32_t(Range)) >> 32) : 0;
}

// The kind stays at its member default, pftBlending; the two list colours only come into play once
// the kind is switched to pftMultiColor.
TPatternFill::TPatternFill() : FTexture(NoTexture)
{
    FFillColors = {DefaultPatternColor1, DefaultPatternColor2};
    RebuildBrushes();
}

TPatternFill::TPatternFill(ARGB Color) : FFillType(pftMultiColor), FTexture(NoTexture)
{
    FFillColors = {Color};
    RebuildBrushes();
}

TPatternFill::TPatternFill(TBlendFillType Fill, ARGB Color1, ARGB Color2)
    : FBlendInfo(Fill, Color1, Color2), FTexture(NoTexture)
{
    FFillColors = {DefaultPatternColor1, DefaultPatternColor2};
    RebuildBrushes();
}

// Brushes are owned singly and can't be copied, so they are built anew from the copied colours.
// The texture pointer is shared with Source.
TPatternFill::TPatternFill(const TPatternFill* Source)
    : FFillType(Source->FFillType), FBlendInfo(Source->FBlendInfo), FTexture(Source->FTexture),
      FHatchInfo(Source->FHatchInfo), FFillColors(Source->FFillColors), FRandomColors(Source->FRandomColors),
      FLineByLine(Source->FLineByLine), FTilt(Source->FTilt), FColorRange(Source->FColorRange),
      FGrayAllowed(Source->FGrayAllowed)
{
    RebuildBrushes();
}

// Reads in the order Write stores; a field added to one has to be added at the same place in the
// other, or everything after it is misread.
TPatternFill::TPatternFill(TReader* Reader) : FTexture(NoTexture)
{
    const int32_t type = Reader->ReadInteger();
    // An unknown kind becomes pftNone, yet the rest of the record is still read, so the stream
    // stands at the right place for whatever follows.
    FFillType = type >= pftNone && type <= pftRandomColors ? TPatternFillType(type) : pftNone;
    FBlendInfo.Read(Reader);
    SetTexture(GlobalTextures->GetItem(Reader));
    FHatchInfo.ReadV13(Reader);
    const int32_t count = Reader->ReadInteger();
    // Checked before the reserve, so a damaged count can't ask for a huge allocation: 1000 colours
    // need at least 2000 bytes left. The product is taken in 64 bits because it could overflow 32.
    if (count < 0 || int64_t(count) * SmallestColorBytes > Reader->BytesLeft())
        TReader::ReadError();
    FFillColors.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        FFillColors.push_back(ARGB(Reader->ReadInt64()));
    FRandomColors = Reader->ReadBoolean();
    FLineByLine = Reader->ReadBoolean();
    FTilt = Reader->ReadBoolean();
    // Records below subversion 29 end before these two values; the member defaults, rcrAll and no
    // gray, then stay in force.
    if (Reader->SubVersion() >= 29) {
        const int32_t range = Reader->ReadInteger();
        FColorRange = range >= rcrAll && range <= rcrVeryDark ? TRandomColorRange(range) : rcrAll;
        FGrayAllowed = Reader->ReadBoolean();
    }
    RebuildBrushes();
}

// Defined here because the header only forward-declares TGPSolidBrush, and destroying the owned
// brushes needs the complete type.
TPatternFill::~TPatternFill() = default;

void TPatternFill::SetTexture(TGPTexture* Value)
{
    // Nil is turned into NoTexture because Fill and Write call through FTexture without testing
    // it.
    FTexture = Value ? Value : NoTexture;
    if (FTexture != NoTexture)
        FTexture->SetUsed(true);
}

void TPatternFill::RebuildBrushes()
{
    FFillBrushes.clear();
    FFillBrushes.reserve(FFillColors.size());
    for (ARGB color : FFillColors)
        FFillBrushes.push_back(std::make_unique<TGPSolidBrush>(color));
}

ARGB TPatternFill::GetFillColors(int32_t Index) const
{
    return Index >= 0 && Index < ColorCount() ? FFillColors[size_t(Index)] : NoListColor;
}

void TPatternFill::SetFillColors(int32_t Index, ARGB Value)
{
    if (Index < 0 || Index >= ColorCount() || FFillColors[size_t(Index)] == Value)
        return;
    FFillColors[size_t(Index)] = Value;
    // Recolours the existing brush in place, so a pointer handed out by CurrentBrush stays valid.
    FFillBrushes[size_t(Index)]->SetColor(Value);
}

void TPatternFill::AddColor(ARGB Color) { InsertColor(ColorCount(), Color); }

// The running indices are left alone, so an insertion at or before them changes which colour comes
// next.
void TPatternFill::InsertColor(int32_t Index, ARGB Color)
{
    if (Index < 0 || Index > ColorCount())
        Index = ColorCount();
    FFillColors.insert(FFillColors.begin() + Index, Color);
    FFillBrushes.insert(FFillBrushes.begin() + Index, std::make_unique<TGPSolidBrush>(Color));
}

void TPatternFill::DeleteColor(int32_t Index)
{
    if (Index < 0 || Index >= ColorCount())
        return;
    FFillColors.erase(FFillColors.begin() + Index);
    FFillBrushes.erase(FFillBrushes.begin() + Index);
    // Both indices restart because either could now point past the shortened list.
    FColorIdx = 0;
    FLineIdx = 0;
}

void TPatternFill::MoveColor(int32_t FromIndex, int32_t ToIndex)
{
    const int32_t n = ColorCount();
    if (FromIndex < 0 || FromIndex >= n || ToIndex < 0 || ToIndex >= n || FromIndex == ToIndex)
        return;
    // Taking the item out first makes ToIndex its final position: moving 0 to 2 in A B C D gives B
    // C A D. The item is moved rather than copied because the brush list holds unique pointers.
    auto move = [&](auto& List) {
        auto item = std::move(List[size_t(FromIndex)]);
        List.erase(List.begin() + FromIndex);
        List.insert(List.begin() + ToIndex, std::move(item));
    };
    move(FFillColors);
    move(FFillBrushes);
}

// Needs a non-empty list; CurrentColor and CurrentBrush test for that first. Three colours in turn
// give 0, 1, 2, 0. A random pick leaves the running index untouched, and line by line the same
// index is returned until NextLineIdx or a reset changes it.
int32_t TPatternFill::NextIndex()
{
    const int32_t n = ColorCount();
    if (FRandomColors)
        return PatternRandom(n);
    if (FColorIdx < 0 || FColorIdx >= n)
        FColorIdx = 0;
    const int32_t index = FColorIdx;
    if (!FLineByLine && ++FColorIdx >= n)
        FColorIdx = 0;
    return index;
}

ARGB TPatternFill::CurrentColor()
{
    if (FFillColors.empty())
        return NoListColor;
    return FFillColors[size_t(NextIndex())];
}

// Each call may advance the running colour, so a caller that needs one colour twice has to keep
// the pointer. The fill owns the brush; deleting that colour frees it.
TGPSolidBrush* TPatternFill::CurrentBrush()
{
    if (FFillBrushes.empty()) {
        // An empty list paints nothing: the brush is transparent and lives with the thread.
        thread_local TGPSolidBrush none(NoListColor);
        return &none;
    }
    return FFillBrushes[size_t(NextIndex())].get();
}

void TPatternFill::ResetColorIdx(int32_t StartIdx)
{
    // The inner maximum keeps the upper bound at 0 for an empty list, since std::clamp requires
    // bounds in order. The line index is not changed.
    FColorIdx = std::clamp(StartIdx, 0, std::max(0, ColorCount() - 1));
}

void TPatternFill::ResetLineIdx()
{
    FLineIdx = 0;
    FColorIdx = 0;
}

// Starts another row with the same colour as the current one, undoing the steps its elements made.
void TPatternFill::SameLineIdx() { FColorIdx = FLineIdx; }

// Passing either end wraps to the opposite end and drops the surplus: with three colours, index 2
// plus 2 gives 0, not 1, and index 0 minus 1 gives 2.
void TPatternFill::NextLineIdx(int32_t Delta)
{
    const int32_t n = ColorCount();
    FLineIdx += Delta;
    if (n <= 0)
        FLineIdx = 0;
    else if (Delta > 0 && FLineIdx >= n)
        FLineIdx = 0;
    else if (Delta <= 0 && FLineIdx < 0)
        FLineIdx = n - 1;
    // A jump by more than the list length still lands inside it.
    FLineIdx = n > 0 ? std::clamp(FLineIdx, 0, n - 1) : 0;
    FColorIdx = FLineIdx;
}

// An empty multi-colour list gives 0, so a caller dividing by this has to allow for it.
int32_t TPatternFill::Repeats() const { return FFillType == pftMultiColor ? ColorCount() : 1; }

bool TPatternFill::HasPlainForm() const
{
    return FFillType == pftBlending && (IsShapeKind(FBlendInfo.Fill()) || FBlendInfo.Fill() == bfConic);
}

TPartFillKind TPatternFill::PartFillKind(bool Plain, const TPartSize& Size) const
{
    switch (FFillType) {
    case pftNone: return pfkNothing;
    case pftBlending: {
        const TBlendFillType fill = FBlendInfo.Fill();
        // Tested before the other gradient kinds because the plain form replaces them. A large
        // part counts as linear since FillPlain lays it with a linear gradient brush.
        if (Plain && HasPlainForm())
            return LargePlainPart(Size) ? pfkLinear : pfkPlain;
        if (fill == bfInvalid)
            return pfkNothing;
        if (fill == bfColor1 || fill == bfColor2)
            return pfkPlain;
        if (IsShapeKind(fill))
            return pfkShape;
        return fill == bfConic ? pfkConic : pfkLinear;
    }
    case pftTexture: return pfkTexture;
    case pftHatched: return pfkHatch;
    case pftMultiColor:
    case pftRandomColors: return pfkPlain;
    }
    return pfkNothing;
}

namespace {
// The mean of two colours, channel by channel.
ARGB PatternMeanColor(ARGB A, ARGB B)
{
    ARGB mean = 0;
    // Alpha is averaged like the colour channels. The added 1 rounds halves up: 0xBA and 0xFF give
    // (186 + 255 + 1) / 2 = 221. The largest sum, 511, still halves to 255, so no channel spills
    // into the next.
    for (int shift = 0; shift < 32; shift += 8)
        mean |= ((((A >> shift) & 0xFF) + ((B >> shift) & 0xFF) + 1) / 2) << shift;
    return mean;
}
} // namespace

bool TPatternFill::IsSolidFill() const
{
    switch (FFillType) {
    case pftNone: return false;
    case pftBlending: return FBlendInfo.IsSolidFill();
    case pftHatched: return FHatchInfo.IsSolidFill();
    // Textures, colour lists and random colours answer true whatever they contain.
    default: return true;
    }
}

void TPatternFill::CenterBlend(bool Reverse, std::vector<ARGB>& Colors, std::vector<float>& Positions)
{
    const int32_t n = ColorCount();
    Colors.clear();
    Positions.clear();
    if (n <= 0)
        return;
    // One colour would make the step below divide by zero.
    if (n == 1) {
        const ARGB c = CurrentColor();
        Colors = {c, c};
        Positions = {0.0f, 1.0f};
        return;
    }
    const float step = 1.0f / float(n - 1);
    Colors.resize(size_t(n));
    Positions.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        Positions[size_t(i)] = float(i) * step;
    // Set outright because the multiplied steps may miss 1 by rounding, and a gradient's last
    // position must be exactly 1.
    Positions[size_t(n - 1)] = 1.0f;
    // Unless reversed, the first colour drawn lands at position 1, the centre. Taken in turn, n
    // calls bring the running index back to where it began; line by line, they all give the same
    // colour.
    for (int32_t i = 0; i < n; ++i)
        Colors[size_t(Reverse ? i : n - 1 - i)] = CurrentColor();
}

void TPatternFill::Fill(TMyGraphics* Graphics, const TGPRectF& OutRect, bool CanRotate, const TGPBrush* FillBrush)
{
    switch (FFillType) {
    case pftNone: break;
    case pftBlending: FillRectWithBlendInfo(Graphics, OutRect, FBlendInfo); break;
    case pftTexture: FTexture->Fill(Graphics, OutRect, FTilt); break;
    case pftHatched: FillRectWithHatchInfo(Graphics, OutRect, FHatchInfo, CanRotate, FTilt); break;
    case pftMultiColor:
        // A brush from the caller takes precedence and leaves the running index where it is,
        // because CurrentBrush is then not called.
        if (!FFillColors.empty() || FillBrush)
            Graphics->FillRectangle(FillBrush ? FillBrush : CurrentBrush(), OutRect);
        break;
    case pftRandomColors: {
        // The colour is drawn anew on each call, so neighbouring elements differ.
        const TGPSolidBrush brush(ColorToARGB(RandomColor(FColorRange, FGrayAllowed)));
        Graphics->FillRectangle(&brush, OutRect);
        break;
    }
    }
}

void TPatternFill::Fill(TMyGraphics* Graphics, const TGPRectF& OutRect, const TGPGraphicsPath* Path, bool CanRotate,
                        const TGPBrush* FillBrush)
{
    switch (FFillType) {
    case pftNone: break;
    case pftBlending: GPBlendFillPath(Graphics, Path, OutRect, FBlendInfo); break;
    case pftTexture: FTexture->Fill(Graphics, Path, FTilt); break;
    case pftHatched: FillPathWithHatch(Graphics, Path, FHatchInfo, CanRotate, FTilt); break;
    case pftMultiColor:
        if (!FFillColors.empty() || FillBrush)
            Graphics->FillPath(FillBrush ? FillBrush : CurrentBrush(), Path);
        break;
    case pftRandomColors: {
        const TGPSolidBrush brush(ColorToARGB(RandomColor(FColorRange, FGrayAllowed)));
        Graphics->FillPath(&brush, Path);
        break;
    }
    }
}

void TPatternFill::FillPlain(TMyGraphics* Graphics, const TGPRectF& OutRect, const TGPGraphicsPath* Path,
                             bool CanRotate, const TGPBrush* FillBrush)
{
    if (!HasPlainForm()) {
        Fill(Graphics, OutRect, Path, CanRotate, FillBrush);
        return;
    }
    const ARGB mean = PatternMeanColor(FBlendInfo.Color1(), FBlendInfo.Color2());
    // The coverage of a large outline seen once costs more to make than the gradient painter's fill.
    if (LargePlainPart(DevicePartSize(Graphics, OutRect, std::numeric_limits<double>::infinity()))) {
        // Both ends carry the mean, so the result is flat; the gradient brush serves just to
        // choose the painter. The size test is the one PartFillKind makes, so that cost and
        // painting agree.
        const TGPLinearGradientBrush brush(OutRect, mean, mean, LinearGradientModeHorizontal);
        Graphics->FillPath(&brush, Path);
        return;
    }
    const TGPSolidBrush brush(mean);
    Graphics->FillPath(&brush, Path);
}

void TPatternFill::Fill(TMyGraphics* Graphics, const TGPGraphicsPath* Path, bool CanRotate, const TGPBrush* FillBrush)
{
    // Only a gradient needs the bounds; outlining is not cheap.
    const TGPRectF bounds = FFillType == pftBlending ? OutlinedPathBounds(Path) : TGPRectF{};
    Fill(Graphics, bounds, Path, CanRotate, FillBrush);
}

void TPatternFill::Fill(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPPointF& Pos, bool CanRotate,
                        const TGPBrush* FillBrush)
{
    // Works on a copy, leaving the caller's outline in place for the next element. Moving it
    // before the bounds are taken makes a gradient travel with the element.
    TGPGraphicsPath moved(*Path);
    TGPMatrix matrix;
    matrix.Translate(Pos.X, Pos.Y);
    moved.Transform(&matrix);
    Fill(Graphics, &moved, CanRotate, FillBrush);
}

void TPatternFill::DrawInfoBox(QPainter& Canvas, const QRect& OutRect) const
{
    if (OutRect.isEmpty())
        return;
    Canvas.save();
    // Restores the canvas on each early return too. Being declared before the graphics object, it
    // runs after that object is destroyed.
    struct TRestore {
        QPainter& Canvas;
        ~TRestore() { Canvas.restore(); }
    } restore{Canvas};
    if (FFillType == pftNone) {
        PreviewText(Canvas, OutRect, QStringLiteral("Keine Füllung"), 12);
        return;
    }
    if (FFillType == pftRandomColors) {
        const size_t band = std::min<size_t>(FColorRange, RandomBandCaptions.size() - 1);
        PreviewText(Canvas, OutRect, QStringLiteral("Zufällig: ") + QString::fromUtf8(RandomBandCaptions[band]), 10);
        return;
    }
    if (FFillType == pftMultiColor && FFillColors.empty()) {
        Canvas.fillRect(OutRect, Qt::white);
        return;
    }
    TMyGraphics graphics(&Canvas, false, true);
    // Whole pixels: swatches meet without blended seams; the captions smooth themselves.
    graphics.SetSmoothingMode(SmoothingModeNone);
    graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
    const TGPRectF rect{float(OutRect.x()), float(OutRect.y()), float(OutRect.width()), float(OutRect.height())};
    switch (FFillType) {
    case pftBlending: {
        FillRectWithBlendInfo(&graphics, rect, FBlendInfo);
        const int fill = FBlendInfo.Fill();
        // A kind outside the table of names still shows its gradient, without a caption.
        if (fill >= 0 && fill < BlendFillTypeCount)
            PreviewCaption(&graphics, rect, BlendFillNames[size_t(fill)]);
        break;
    }
    case pftTexture: FTexture->Fill(&graphics, rect, FTilt); break;
    case pftHatched: FillRectWithHatchInfo(&graphics, rect, FHatchInfo, false, false); break;
    case pftMultiColor: {
        // At most as many swatches as colours: a narrow box shows the first ones.
        const float width = std::max(rect.Width / float(ColorCount()), 10.0f);
        const int32_t count = std::min(ColorCount(), int32_t(std::lround(rect.Width / width)));
        for (int32_t i = 0; i < count; ++i)
            graphics.FillRectangle(FFillBrushes[size_t(i)].get(),
                                   TGPRectF{rect.X + float(i) * width, rect.Y, width, rect.Height});
        if (FRandomColors)
            PreviewCaption(&graphics, rect, QStringLiteral("(zufällig)"));
        break;
    }
    default: break;
    }
}

// The running indices are not stored; a loaded fill starts at its first colour.
void TPatternFill::Write(TWriter* Writer) const
{
    Writer->WriteInteger(int32_t(FFillType));
    FBlendInfo.Write(Writer);
    FTexture->WriteIdent(Writer);
    FHatchInfo.Write(Writer);
    Writer->WriteInteger(int64_t(FFillColors.size()));
    for (ARGB color : FFillColors)
        Writer->WriteInteger(int64_t(color));
    Writer->WriteBoolean(FRandomColors);
    Writer->WriteBoolean(FLineByLine);
    Writer->WriteBoolean(FTilt);
    Writer->WriteInteger(int32_t(FColorRange));
    Writer->WriteBoolean(FGrayAllowed);
}

/*
 * Makes, stores and paints a list of dots whose places are fractions of the area they are drawn
 * in. New colours, sizes, places or a new count drop the cached picture. Draw asks FirstDrawnDot
 * how many of the earliest dots to leave out for the paint's budget, then either prints the
 * remaining dots one by one or paints them through the cached picture, which is remade when its
 * size, resolution or first dot differs. TakePaintState has to run before Draw, since it sets the
 * flag that chooses between the two ways.
 */
#include "fills/patterns/PatternKonfetti.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/PaintCost.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/styles/BlendInfo.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// While this is null, TakePaintState takes the paint as one for the screen.
bool (*KonfettiPrinting)() = nullptr;

namespace {
// Three extended floats and a one-byte integer at the least.
constexpr int64_t SmallestDotBytes = 3 * 11 + 2;
// The side of the brightness mask the places are drawn from.
constexpr int32_t MaskSide = 1000;

// Sizes in whole tenths, so that random sizes can be drawn as integers: 2.54 gives 25.
int32_t RoundTenths(float Value)
{
    const double v = std::nearbyint(double(Value) * 10);
    // The clamp comes before the cast because converting a double outside the int32_t range is
    // undefined. With both ends at 1e9, the difference of two results is at most 2e9 and still
    // fits an int32_t. NaN and infinity give 0.
    return std::isfinite(v) ? int32_t(std::clamp(v, -1e9, 1e9)) : 0;
}
} // namespace

// ---------------------------------------------------------------- one dot

TPatternKonfettiBlatt::TPatternKonfettiBlatt(TReader* Reader)
{
    // The order of the reads must match TPatternKonfettiBlatt::Write. The half size is not stored
    // but derived here.
    FRelPosX = float(Reader->ReadFloat());
    FRelPosY = float(Reader->ReadFloat());
    FSize = float(Reader->ReadFloat());
    FHalfSize = FSize / 2;
    FColor = ReadPatternColor(Reader);
}

// Size and half size must change together, because Draw centres the dot by the half.
void TPatternKonfettiBlatt::ChangeSize(float Value)
{
    if (Value == FSize)
        return;
    FSize = Value;
    FHalfSize = Value / 2;
}

void TPatternKonfettiBlatt::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TGPSolidBrush* Brush) const
{
    // The stored place is the dot's centre, while FillEllipse takes the top left corner. In an
    // area from 0 with width 200, a dot of size 25 at 0.5 starts at 100 - 12.5 = 87.5.
    const float x = OutRect.X + OutRect.Width * FRelPosX - FHalfSize;
    const float y = OutRect.Y + OutRect.Height * FRelPosY - FHalfSize;
    // Writing the size test as a negation also turns away NaN, for which a plain FSize <= 0 would
    // be false.
    if (!std::isfinite(x) || !std::isfinite(y) || !(FSize > 0) || !std::isfinite(FSize))
        return;
    Brush->SetColor(FColor);
    Graphics->FillEllipse(Brush, x, y, FSize, FSize);
}

void TPatternKonfettiBlatt::Write(TWriter* Writer) const
{
    Writer->WriteFloat(FRelPosX);
    Writer->WriteFloat(FRelPosY);
    Writer->WriteFloat(FSize);
    Writer->WriteInteger(int64_t(FColor));
}

// ---------------------------------------------------------------- the confetti

TPatternKonfetti::TPatternKonfetti() : TPatternBasic(ptKonfetti, false) { MakeDefaultDots(); }

// Appends without clearing, so it expects an empty list; both callers are constructors.
// SizesChanged brings the derived size fields in line first, and Verteilen comes last because it
// places only dots that exist already.
void TPatternKonfetti::MakeDefaultDots()
{
    SizesChanged();
    for (int32_t i = 0; i < 1000; ++i)
        FBlaettchen.push_back(std::make_unique<TPatternKonfettiBlatt>(NewColor(), FMinGroesse));
    Verteilen();
}

TPatternKonfetti::TPatternKonfetti(TReader* Reader) : TPatternBasic(ptKonfetti, false)
{
    ReadSettings(Reader);
}

TPatternKonfetti::TPatternKonfetti(const TPatternBasic* Source) : TPatternBasic(ptKonfetti, false)
{
    // A null Source fails the cast as well and leads to the defaults.
    const auto* s = dynamic_cast<const TPatternKonfetti*>(Source);
    if (!s) {
        MakeDefaultDots();
        return;
    }
    CopySettings(s);
    for (const auto& dot : s->FBlaettchen)
        FBlaettchen.push_back(std::make_unique<TPatternKonfettiBlatt>(dot.get()));
    FVerteilMuster = s->FVerteilMuster;
    FVerteilInverse = s->FVerteilInverse;
    FFarben = s->FFarben;
    FFarbeFest = s->FFarbeFest;
    FFarbenListe = s->FFarbenListe;
    FFarbenZufall = s->FFarbenZufall;
    FFarbenGrau = s->FFarbenGrau;
    FMinGroesse = s->FMinGroesse;
    FMaxGroesse = s->FMaxGroesse;
    FVollstaendig = s->FVollstaendig;
    // The derived size fields are computed anew rather than copied. The cached picture and the
    // printing flag are not taken over, so the copy makes its own picture at its first screen
    // paint.
    SizesChanged();
}

TPatternKonfetti::~TPatternKonfetti() = default;

void TPatternKonfetti::ReadSettings(TReader* Reader)
{
    TPatternBasic::ReadSettings(Reader);
    FBitmap.reset();
    FBlaettchen.clear();
    // The count is checked against the bytes left before the reserve, so a damaged count cannot
    // ask for a huge allocation.
    const int32_t n = ReadPatternCount(Reader, SmallestDotBytes);
    FBlaettchen.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        FBlaettchen.push_back(std::make_unique<TPatternKonfettiBlatt>(Reader));
    // Ordinals are cut to one byte and not checked against the known values; for FFarben, NewColor
    // treats an unknown one as random colours.
    FVerteilMuster = TBlendFillType(uint8_t(Reader->ReadInteger()));
    FVerteilInverse = Reader->ReadBoolean();
    FFarben = TPatternKonfettiFarben(uint8_t(Reader->ReadInteger()));
    FFarbeFest = ReadPatternColor(Reader);
    const int32_t colours = ReadPatternCount64(Reader, 2);
    FFarbenListe.clear();
    for (int32_t i = 0; i < colours; ++i)
        FFarbenListe.push_back(ReadPatternColor(Reader));
    FFarbenZufall = TRandomColorRange(uint8_t(Reader->ReadInteger()));
    FFarbenGrau = Reader->ReadBoolean();
    FMinGroesse = float(Reader->ReadFloat());
    FMaxGroesse = float(Reader->ReadFloat());
    FVollstaendig = Reader->ReadBoolean();
    SizesChanged();
}

// Order and integer widths are the record format and must stay in step with ReadSettings.
void TPatternKonfetti::Write(TWriter* Writer) const
{
    TPatternBasic::Write(Writer);
    Writer->WriteInteger(BlaettchenMenge());
    for (const auto& dot : FBlaettchen)
        dot->Write(Writer);
    Writer->WriteInteger(int32_t(FVerteilMuster));
    Writer->WriteBoolean(FVerteilInverse);
    Writer->WriteInteger(int32_t(FFarben));
    Writer->WriteInteger(int64_t(FFarbeFest));
    // Widened to 64 bits because ReadSettings takes this count and the colours after it with
    // ReadInt64, unlike the dot count above.
    Writer->WriteInteger(int64_t(FFarbenListe.size()));
    for (const ARGB c : FFarbenListe)
        Writer->WriteInteger(int64_t(c));
    Writer->WriteInteger(int32_t(FFarbenZufall));
    Writer->WriteBoolean(FFarbenGrau);
    Writer->WriteFloat(FMinGroesse);
    Writer->WriteFloat(FMaxGroesse);
    Writer->WriteBoolean(FVollstaendig);
}

// Has to run after every change of the least or largest size, since NewSize relies on both
// results. Sizes 10 and 12.5 give a range of 125 - 100 = 25 tenths.
void TPatternKonfetti::SizesChanged()
{
    FFesteGroesse = FMinGroesse == FMaxGroesse;
    FDeltaGroesse = FFesteGroesse ? 0 : RoundTenths(FMaxGroesse) - RoundTenths(FMinGroesse);
}

ARGB TPatternKonfetti::NewColor() const
{
    switch (FFarben) {
    case pkfEinfarbig: return FFarbeFest;
    case pkfAuswahl:
        // Without a list the dots take the fixed colour.
        if (FFarbenListe.empty())
            return FFarbeFest;
        return FFarbenListe[size_t(PatternRandom(int32_t(FFarbenListe.size())))];
    // Besides pkfZufaellig, this takes any ordinal from a record that the enum does not name.
    default: return ColorToARGB(RandomColor(FFarbenZufall, FFarbenGrau));
    }
}

float TPatternKonfetti::NewSize() const
{
    if (FFesteGroesse)
        return FMinGroesse;
    // The draw counts tenths: with a least size of 10, a draw of 13 gives 11.3.
    return FMinGroesse + float(PatternRandom(FDeltaGroesse)) / 10;
}

void TPatternKonfetti::ChangeBlaettchenMenge(int32_t Value)
{
    Value = std::max(Value, 0);
    if (Value == BlaettchenMenge())
        return;
    FBitmap.reset();
    if (Value < BlaettchenMenge()) {
        // Destroys the dots past the new end, so pointers that Blatt gave out for them are no
        // longer valid.
        FBlaettchen.resize(size_t(Value));
        return;
    }
    while (BlaettchenMenge() < Value)
        FBlaettchen.push_back(std::make_unique<TPatternKonfettiBlatt>(NewColor(), NewSize()));
}

// Existing dots keep their size until NeueGroessen; the new value counts for sizes drawn from now
// on.
void TPatternKonfetti::ChangeMinGroesse(float Value)
{
    if (Value == FMinGroesse)
        return;
    FMinGroesse = Value;
    SizesChanged();
}

void TPatternKonfetti::ChangeMaxGroesse(float Value)
{
    if (Value == FMaxGroesse)
        return;
    FMaxGroesse = Value;
    SizesChanged();
}

void TPatternKonfetti::ChangeVollstaendig(bool Value)
{
    if (Value == FVollstaendig)
        return;
    FVollstaendig = Value;
    // The flag changes PlacementRect and with it the place of the dots, so the old picture no
    // longer fits.
    FBitmap.reset();
}

void TPatternKonfetti::Faerben()
{
    FBitmap.reset();
    for (auto& dot : FBlaettchen)
        dot->SetColor(NewColor());
}

void TPatternKonfetti::NeueGroessen()
{
    FBitmap.reset();
    for (auto& dot : FBlaettchen)
        dot->SetSize(NewSize());
}

// Places dots by trial: a random pixel of the mask is accepted the more often the brighter it is,
// which makes dots gather in the bright parts.
void TPatternKonfetti::Verteilen()
{
    FBitmap.reset();
    // The even spread needs no mask: every place is taken at the first try.
    QImage mask;
    if (FVerteilMuster != bfColor1) {
        mask = ScatterMask(MaskSide, MaskSide, FVerteilMuster, FVerteilInverse);
    }
    for (auto& dot : FBlaettchen) {
        int32_t x = 0;
        int32_t y = 0;
        for (int32_t t = 0; t < 6; ++t) {
            x = PatternRandom(MaskSide);
            y = PatternRandom(MaskSide);
            // The null test must come first, as pixel() needs an image. Brightness 255 is accepted
            // at once, 127 in about half of the tries, 0 in one of 256. The sixth try counts
            // whatever the mask says, so a dark mask cannot keep the loop going. The mask is grey,
            // so blue serves as its brightness.
            if (mask.isNull() || t == 5 || PatternRandom(256) <= qBlue(mask.pixel(x, y)))
                break;
        }
        // The added hundredths spread dots within a mask pixel instead of lining them up on its
        // grid: x = 500 with a draw of 25 gives 0.50025. The largest value, 0.99999, stays below
        // 1.
        dot->SetRelPosX((float(x) + float(PatternRandom(100)) / 100) / MaskSide);
        dot->SetRelPosY((float(y) + float(PatternRandom(100)) / 100) / MaskSide);
    }
}

TGPRectF TPatternKonfetti::PlacementRect(const TGPRectF& OutRect) const
{
    if (!FVollstaendig)
        return OutRect;
    // Insets by half of the largest size whatever the single dot measures. An area 200 wide with
    // dots up to 25 leaves 175 from 12.5 on, so a dot of 25 at place 0 just touches the left edge.
    return TGPRectF{OutRect.X + FMaxGroesse / 2, OutRect.Y + FMaxGroesse / 2, OutRect.Width - FMaxGroesse,
                    OutRect.Height - FMaxGroesse};
}

namespace {
// What one dot of Pixels device pixels over Rows rows costs, in nanoseconds: bounds from above the
// times of bench_hostile_inputs' BM_WeighConfetti on one core (16 microseconds a dot of a tenth of a pixel,
// 120 of 118 pixels across, 3,100 of 1,180 across over a page).
double KonfettiDotCost(double Pixels, double Rows)
{
    constexpr double Fixed = 16000, Row = 400, Pixel = 6;
    // A dot 100 pixels across has 7854 pixels in 100 rows and costs 16000 + 40000 + 47124, about
    // 103,000 nanoseconds.
    return Fixed + Row * Rows + Pixel * Pixels;
}
} // namespace

int32_t TPatternKonfetti::FirstDrawnDot(double UnitPixels, double PaintPixels, double Budget) const
{
    const double det = std::abs(UnitPixels);
    // Values that cannot be weighed switch the limit off: 0 means that all dots are drawn.
    if (!std::isfinite(det) || !std::isfinite(PaintPixels) || !std::isfinite(Budget))
        return 0;
    const double paint = std::max(PaintPixels, 0.0);
    const double scale = std::sqrt(det);
    double cost = 0;
    // Sums from the last dot backwards, since later dots lie on top. The index is unsigned, so it
    // is tested before it is decremented.
    for (size_t i = FBlaettchen.size(); i-- > 0;) {
        const double size = std::abs(double(FBlaettchen[i]->Size()));
        // A dot of no usable size is not drawn, but its test costs little too.
        const double pixels = std::isfinite(size) ? std::min(det * size * size * std::numbers::pi / 4, paint) : 0;
        const double rows = std::isfinite(size) ? std::min(scale * size, 1.5 * std::sqrt(paint)) : 0;
        cost += KonfettiDotCost(pixels, rows);
        if (cost > Budget)
            return int32_t(i + 1);
    }
    return 0;
}

void TPatternKonfetti::DrawDots(TMyGraphics* Graphics, const TGPRectF& Area, int32_t First) const
{
    TGPSolidBrush brush;
    for (size_t i = size_t(std::max(First, 0)); i < FBlaettchen.size(); ++i)
        FBlaettchen[i]->Draw(Graphics, Area, &brush);
}

void TPatternKonfetti::PrintDots(TMyGraphics* Graphics, const TGPRectF& Area, int32_t First) const
{
    // A stroke of (almost) no length with round caps is a filled circle of the pen's width: on paper
    // far smaller and quicker than an outline of four curves per dot. (A stroke of no length at all
    // would be dropped as an empty outline.)
    TGPPen pen(0xFF000000, 1);
    pen.SetLineCap(LineCapRound, LineCapRound, DashCapRound);
    for (size_t i = size_t(std::max(First, 0)); i < FBlaettchen.size(); ++i) {
        const TPatternKonfettiBlatt* dot = FBlaettchen[i].get();
        const float x = Area.X + Area.Width * dot->RelPosX();
        const float y = Area.Y + Area.Height * dot->RelPosY();
        // The same conditions as in the dot's own Draw, so that paper and screen leave out the
        // same dots.
        if (!std::isfinite(x) || !std::isfinite(y) || !(dot->Size() > 0) || !std::isfinite(dot->Size()))
            continue;
        pen.SetColor(dot->Color());
        pen.SetWidth(dot->Size());
        // The line is a thousandth of the diameter long, 0.025 for a dot of 25, too little to make
        // the circle look stretched.
        Graphics->DrawLine(&pen, x, y, x + dot->Size() / 1000, y);
    }
}

void TPatternKonfetti::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    const TGPRectF area = PlacementRect(OutRect);
    if (FDrucken) {
        const double pixels = DevicePartSize(Graphics, OutRect, std::numeric_limits<double>::infinity()).Pixels;
        // The determinant is the number of device pixels in one square world unit; it is negative
        // for a mirrored view, hence the abs.
        const double unit = std::abs(Graphics->WorldToDevice().determinant());
        PrintDots(Graphics, area, FirstDrawnDot(unit, pixels, PaintBudget(Graphics, pixels)));
        return;
    }
    // The area's extent in device pixels, at most MaxBitmapPixels.
    const QTransform t = Graphics->WorldToDevice();
    // Length of the transformed unit vectors, which holds under rotation too: a quarter turn at
    // scale 2 has m11 = 0 and m12 = 2 and gives 2.
    const double sx = std::hypot(t.m11(), t.m12());
    const double sy = std::hypot(t.m21(), t.m22());
    double pw = std::ceil(double(OutRect.Width) * sx);
    double ph = std::ceil(double(OutRect.Height) * sy);
    // The negated test also catches NaN, along with empty and negative areas, before the values
    // are cast to int.
    if (!(pw >= 1 && ph >= 1) || !std::isfinite(pw * ph))
        return;
    if (pw * ph > double(MaxBitmapPixels)) {
        // Both sides shrink by the same factor: 8000 x 8000 is four times the limit, so f is 0.5
        // and the picture becomes 4000 x 4000.
        const double f = std::sqrt(double(MaxBitmapPixels) / (pw * ph));
        pw = std::max(1.0, std::floor(pw * f));
        ph = std::max(1.0, std::floor(ph * f));
    }
    const QSize pixels{int(pw), int(ph)};
    // The dots drawn weigh by their pixels in the picture, against the budget of the paint.
    const float scaleX = float(pw / OutRect.Width), scaleY = float(ph / OutRect.Height);
    const int32_t first = FirstDrawnDot(double(scaleX) * scaleY, pw * ph, PaintBudget(Graphics, pw * ph));
    // The position of OutRect is not compared, because the picture is drawn from (0, 0); an area
    // that merely moved reuses it.
    if (!FBitmap || FOutWidth != OutRect.Width || FOutHeight != OutRect.Height || FBitmapPixels != pixels ||
        FBitmapFirstDot != first) {
        // Frees the old picture before the new one is allocated, as each can take 64 MB at the
        // limit. FBitmap stays null until the drawing is finished, so a paint that raises leaves
        // no half-made picture behind.
        FBitmap.reset();
        FOutWidth = OutRect.Width;
        FOutHeight = OutRect.Height;
        FBitmapPixels = pixels;
        FBitmapFirstDot = first;
        auto bitmap = std::make_unique<TGPBitmap>(pixels.width(), pixels.height(), PixelFormat32bppARGB);
        {
            TMyGraphics g(bitmap.get());
            g.SetSmoothingMode(SmoothingModeAntiAlias);
            // Alpha 0 keeps the space between the dots see-through when the picture is painted.
            g.Clear(0x00FFFFFF);
            g.ScaleTransform(scaleX, scaleY);
            DrawDots(&g, PlacementRect(TGPRectF{0, 0, OutRect.Width, OutRect.Height}), first);
        }
        FBitmap = std::move(bitmap);
    }
    Graphics->DrawImage(FBitmap.get(), OutRect);
}

// Changes to the colour list affect colours drawn later. The dots keep theirs until Faerben, so
// the cached picture stays valid.
void TPatternKonfetti::FarbeAdd(ARGB Color) { AddGPColor(FFarbenListe, Color); }

void TPatternKonfetti::FarbeInsert(ARGB Color, int32_t Index) { InsertGPColor(FFarbenListe, Color, Index); }

void TPatternKonfetti::FarbeDelete(int32_t Index) { DeleteGPColor(FFarbenListe, Index); }

void TPatternKonfetti::FarbeMove(int32_t FromIndex, int32_t ToIndex) { MoveGPColor(FFarbenListe, FromIndex, ToIndex); }

// Added entries are 0, fully transparent, until they are set. Zero or a negative count empties the
// list, and NewColor then falls back to the fixed colour.
void TPatternKonfetti::FarbenAnzahl(int32_t Anzahl) { FFarbenListe.resize(size_t(std::max(Anzahl, 0)), 0); }

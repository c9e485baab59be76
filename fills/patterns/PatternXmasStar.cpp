/*
 * Paints stars of three kinds, either one star repeated on the base class's grid or stars
 * scattered at random over the painted rectangle. In the scattered case Draw goes through
 * ScatterIfNeeded, where PlaceStar finds room with the help of TXmasStarCells, and OutlineStars,
 * which gives the stars their paths for the current scale, before it fills them. FRandomStars and
 * FOldOutRect keep an arrangement between paintings, while pens and the repeated star's outline
 * serve a single one. After new ranges or kinds are set, Verteilen empties the arrangement so that
 * the next scattered Draw makes another.
 */
#include "fills/patterns/PatternXmasStar.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/FillBasic.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/rtl/Math.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {
// The density mask is made at most this many pixels wide and high; positions spread over each pixel.
constexpr int32_t MaxMaskSide = 256;
// The kind list's entries, each an Integer of at least two bytes.
constexpr int64_t SmallestKindBytes = 2;

// Maps a stored number to a kind. Values such as 3 or -1 become pwtWeihnachts, so the result can
// index the three-entry kind arrays.
TPatternWeihSternTyp KindFromOrdinal(int32_t Value)
{
    return Value >= 0 && Value <= 2 ? TPatternWeihSternTyp(Value) : pwtWeihnachts;
}

// What the fill dialog can set: points, diameter (tenths of a millimetre), turn (degrees), sharpness
// and rounding (percent and its fraction), the number of stars and the grid's offsets and gaps (tenths
// of a millimetre). A stored record is held to them: a star a kilometre wide or of a thousand points
// is no pattern the program makes, and merging its two figures alone would take minutes.
constexpr int32_t LeastPoints = 3, MostPoints = 40;
constexpr float MostSize = 5000;
constexpr float MostAngle = 180;
constexpr float MostSharpness = 99;
constexpr float MostRounding = 0.99f;
constexpr int32_t LeastStars = 10, MostStars = 200;
constexpr float MostGridShift = 1000;

// Value within Low and High; a value that is not a number becomes Low.
float Within(float Value, float Low, float High) { return std::isnan(Value) ? Low : std::clamp(Value, Low, High); }

// A whole number from 0 to Span (Span clamped to what the generator takes).
int32_t RandomUpTo(int64_t Span) { return PatternRandom(int32_t(std::clamp<int64_t>(Span, 0, INT32_MAX - 1) + 1)); }

// Steps up from the smaller bound in whole units, so the bounds may come in either order. 100 and
// 150 give 100 plus a whole number from 0 to 50; 10 and 10.4 give 10, as the span rounds to 0.
// Equal or non-finite bounds return Max without drawing a random number.
float RandomBetween(float Min, float Max)
{
    if (Min == Max || !std::isfinite(Min) || !std::isfinite(Max))
        return Max;
    return std::min(Min, Max) + float(RandomUpTo(Round(std::abs(double(Max) - Min))));
}
} // namespace

// ---------------------------------------------------------------- kind settings

TPatternXmasStarTypeInfo::TPatternXmasStarTypeInfo(ARGB Color1, ARGB Color2)
    : FLine(std::make_unique<TLineStyle>(Color1, 2.0f, edsSolid, false)),
      FFill(std::make_unique<TPatternFill>(bfToOuter, Color1, Color2))
{}

// Reads the fields in the order Write stores them and limits them afterwards. A minimum above its
// maximum is kept, which the random helpers accept.
TPatternXmasStarTypeInfo::TPatternXmasStarTypeInfo(TReader* Reader)
{
    FFill = std::make_unique<TPatternFill>(Reader);
    FLine = std::make_unique<TLineStyle>(Reader);
    SpitzenMin = Reader->ReadInteger();
    SpitzenMax = Reader->ReadInteger();
    SizeMin = float(Reader->ReadFloat());
    SizeMax = float(Reader->ReadFloat());
    AngleMin = float(Reader->ReadFloat());
    AngleMax = float(Reader->ReadFloat());
    SharpMin = float(Reader->ReadFloat());
    SharpMax = float(Reader->ReadFloat());
    Abrundung = float(Reader->ReadFloat());
    BlendCenter = Reader->ReadBoolean();
    BlendReverse = Reader->ReadBoolean();
    SpitzenMin = std::clamp(SpitzenMin, LeastPoints, MostPoints);
    SpitzenMax = std::clamp(SpitzenMax, LeastPoints, MostPoints);
    SizeMin = Within(SizeMin, 0, MostSize);
    SizeMax = Within(SizeMax, 0, MostSize);
    AngleMin = Within(AngleMin, -MostAngle, MostAngle);
    AngleMax = Within(AngleMax, -MostAngle, MostAngle);
    SharpMin = Within(SharpMin, 0, MostSharpness);
    SharpMax = Within(SharpMax, 0, MostSharpness);
    Abrundung = Within(Abrundung, 0, MostRounding);
}

// Clones line and fill so that the two objects share neither. The pen is left out because it
// belongs to a painting, and SizeRandom because ScatterStars derives it from the sizes.
TPatternXmasStarTypeInfo::TPatternXmasStarTypeInfo(const TPatternXmasStarTypeInfo* Source)
    : SpitzenMin(Source->SpitzenMin), SpitzenMax(Source->SpitzenMax), SizeMin(Source->SizeMin),
      SizeMax(Source->SizeMax), AngleMin(Source->AngleMin), AngleMax(Source->AngleMax), SharpMin(Source->SharpMin),
      SharpMax(Source->SharpMax), Abrundung(Source->Abrundung), BlendCenter(Source->BlendCenter),
      BlendReverse(Source->BlendReverse), FLine(std::make_unique<TLineStyle>(Source->FLine.get())),
      FFill(std::make_unique<TPatternFill>(Source->FFill.get()))
{}

TPatternXmasStarTypeInfo::~TPatternXmasStarTypeInfo() = default;

void TPatternXmasStarTypeInfo::CreatePen() { FLinePen = PatternLinePen(FLine.get()); }

void TPatternXmasStarTypeInfo::FreePen() { FLinePen.reset(); }

void TPatternXmasStarTypeInfo::Write(TWriter* Writer) const
{
    FFill->Write(Writer);
    FLine->Write(Writer);
    Writer->WriteInteger(SpitzenMin);
    Writer->WriteInteger(SpitzenMax);
    Writer->WriteFloat(SizeMin);
    Writer->WriteFloat(SizeMax);
    Writer->WriteFloat(AngleMin);
    Writer->WriteFloat(AngleMax);
    Writer->WriteFloat(SharpMin);
    Writer->WriteFloat(SharpMax);
    Writer->WriteFloat(Abrundung);
    Writer->WriteBoolean(BlendCenter);
    Writer->WriteBoolean(BlendReverse);
}

// ---------------------------------------------------------------- cells of scattered stars

namespace {
// Cells of one scattering at most.
constexpr int64_t MaxStarCells = 1 << 16;
} // namespace

// Sizes the cells so that stars close enough to collide lie in the same or adjoining cells, which
// lets Near look at nine cells at most. A MaxSize of 150 gives a side of 180.181, so an area of
// 1000 by 1000 has 6 by 6 cells. An empty or non-finite area or a negative MaxSize skips the
// sizing and leaves the initial grid.
TXmasStarCells::TXmasStarCells(const TGPRectF& Area, float MaxSize)
{
    // Two stars reach for each other up to 1.2 times the sum of their radii; a little more for the
    // rounding of that product.
    double side = double(MaxSize) * 1.2 * 1.001 + 1e-3;
    if (std::isfinite(side) && side > 0 && std::isfinite(Area.X) && std::isfinite(Area.Y) &&
        std::isfinite(Area.Width) && std::isfinite(Area.Height) && Area.Width > 0 && Area.Height > 0) {
        // Wider cells than needed find more neighbours, never fewer.
        while (std::ceil(Area.Width / side) * std::ceil(Area.Height / side) > double(MaxStarCells))
            side *= 2;
        FX = Area.X;
        FY = Area.Y;
        FSide = side;
        // Each count is at least 1 and their product is limited above, so neither can overflow
        // int32_t.
        FColumns = int32_t(std::ceil(Area.Width / side));
        FRows = int32_t(std::ceil(Area.Height / side));
    }
    FCells.resize(size_t(FColumns) * size_t(FRows));
}

int32_t TXmasStarCells::Column(float X) const
{
    // Stars outside the area (and ones without a place) go to the nearest cell: a clamped cell
    // index changes by no more than the position's own.
    const double k = FSide > 0 ? std::floor((double(X) - FX) / FSide) : 0;
    return k >= 0 ? int32_t(std::min(k, double(FColumns - 1))) : 0;
}

int32_t TXmasStarCells::Row(float Y) const
{
    const double k = FSide > 0 ? std::floor((double(Y) - FY) / FSide) : 0;
    return k >= 0 ? int32_t(std::min(k, double(FRows - 1))) : 0;
}

void TXmasStarCells::Add(const TGPPointF& Center, int32_t Index)
{
    FCells[size_t(Row(Center.Y)) * size_t(FColumns) + size_t(Column(Center.X))].push_back(Index);
}

// Gathers candidates from the 3 by 3 block of cells round Center, cut off at the grid's edge. They
// are only near, so the caller still has to compare distances.
void TXmasStarCells::Near(const TGPPointF& Center, std::vector<int32_t>& Indices) const
{
    Indices.clear();
    const int32_t c = Column(Center.X), r = Row(Center.Y);
    for (int32_t y = std::max(r - 1, 0); y <= std::min(r + 1, FRows - 1); ++y)
        for (int32_t x = std::max(c - 1, 0); x <= std::min(c + 1, FColumns - 1); ++x) {
            const auto& cell = FCells[size_t(y) * size_t(FColumns) + size_t(x)];
            Indices.insert(Indices.end(), cell.begin(), cell.end());
        }
    // Restores the order in which the stars were placed. ShrinkIsOK works through its list with a
    // changing radius, so another order could give another result.
    std::sort(Indices.begin(), Indices.end());
}

// ---------------------------------------------------------------- one scattered star

TPatternXmasStarInfo::TPatternXmasStarInfo(TPatternWeihSternTyp Typ)
    : FSternTyp(Typ), FPath(std::make_unique<TGPGraphicsPath>(FillModeAlternate))
{}

TPatternXmasStarInfo::TPatternXmasStarInfo(const TPatternXmasStarInfo* Source)
    : Spitzen(Source->Spitzen), Drehung(Source->Drehung), Schaerfe(Source->Schaerfe), Abrundung(Source->Abrundung),
      FSternTyp(Source->FSternTyp), FCenter(Source->FCenter), FGroesse(Source->FGroesse),
      FPath(std::make_unique<TGPGraphicsPath>(*Source->FPath))
{}

TPatternXmasStarInfo::~TPatternXmasStarInfo() = default;

void TPatternXmasStarInfo::GetPath(TGPGraphicsPath* Path, float Scale) const
{
    const float size = FGroesse * Scale;
    switch (FSternTyp) {
    case pwtWeihnachts: AddXmasStarPath(FCenter, Path, Spitzen, size, Drehung, Schaerfe); break;
    case pwtAbgerundet: AddRoundedStarPath(FCenter, Path, Spitzen, size, Drehung, Schaerfe, Abrundung); break;
    case pwtKonkav: AddConcaveStarPath(FCenter, Path, Spitzen, size, Drehung, Schaerfe); break;
    }
}

// Builds the star's path for one output scale. A star under one device pixel becomes a circle:
// size 3 at 0.25 pixels per unit is 0.75 pixel. A size that is zero, negative or not finite leaves
// the path empty, and FillStar skips such a path.
void TPatternXmasStarInfo::UpdatePath(float PixelsPerUnit, TXmasStarOutlines& Outlines)
{
    FPath->Reset();
    FPath->SetFillMode(FillModeAlternate);
    FDot = false;
    if (!std::isfinite(FGroesse) || FGroesse <= 0)
        return;
    if (!(FGroesse * PixelsPerUnit >= 1)) {
        FPath->AddEllipse(FCenter.X - Radius(), FCenter.Y - Radius(), FGroesse, FGroesse);
        FDot = true;
        return;
    }
    if (FSternTyp != pwtWeihnachts) {
        GetPath(FPath.get(), 1);
        return;
    }
    // Everything that shapes the outline is in the key, but not the centre. Outlines are therefore
    // kept around the origin and a copy is shifted into place, so stars that differ only in
    // position share one merge.
    const auto key = std::make_tuple(Spitzen, FGroesse, Drehung, Schaerfe);
    auto it = Outlines.Merged.find(key);
    // Only a new merge costs budget, one unit for each point of the star; an outline found in the
    // table is free.
    if (it == Outlines.Merged.end() && Outlines.PointsLeft >= Spitzen) {
        auto merged = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
        AddXmasStarPath(TGPPointF{0, 0}, merged.get(), Spitzen, FGroesse, Drehung, Schaerfe);
        Outlines.PointsLeft -= std::max(Spitzen, 0);
        it = Outlines.Merged.emplace(key, std::move(merged)).first;
    }
    if (it != Outlines.Merged.end()) {
        TGPGraphicsPath moved(*it->second);
        TGPMatrix shift;
        shift.Translate(FCenter.X, FCenter.Y);
        moved.Transform(&shift);
        FPath->AddPath(&moved, false);
        return;
    }
    // The two figures of the star (as AddXmasStarPath makes them) fill as one by the winding rule.
    const double r = FGroesse / 2.0;
    const double r1 = r * (100.0 - Schaerfe) / 100.0;
    const double r2 = (r - r1) * 0.5 + r1;
    FPath->SetFillMode(FillModeWinding);
    AddConcaveStarPath(FCenter, FPath.get(), Spitzen, FGroesse, Drehung, Schaerfe);
    AddConcaveStarPath(FCenter, FPath.get(), Spitzen, float(2 * r2),
                       Spitzen > 0 ? Drehung + 180.0f / float(Spitzen) : Drehung, Schaerfe);
}

// Tries to make room by reducing this star alone; the others keep their size. Radii of 60 and 40
// at distance 110 overlap by 120 - 110 = 10, so the radius falls to 50 and the new reach of 108
// fits; a MinSize of 75 allows this. On false the size may already be reduced, so the caller must
// set a new one before trying again.
bool TPatternXmasStarInfo::ShrinkIsOK(const std::vector<const TPatternXmasStarInfo*>& Collisions, float MinSize)
{
    for (const TPatternXmasStarInfo* other : Collisions) {
        const float d = PointDistance(FCenter, other->FCenter);
        const float b = (Radius() + other->Radius()) * 1.2f - d;
        if (b <= 0 || FGroesse - 2 * b < MinSize)
            return false;
        SetRadius(Radius() - b);
    }
    return true;
}

// ---------------------------------------------------------------- pattern

TPatternXmasStar::TPatternXmasStar() : TPatternRepeat(ptXmasStar, true)
{
    SetStagger(true);
    FStarTypeInfo[pwtWeihnachts] = std::make_unique<TPatternXmasStarTypeInfo>(0xFFC0C0C0, 0xFFF5F5F5);
    FStarTypeInfo[pwtAbgerundet] = std::make_unique<TPatternXmasStarTypeInfo>(0xFFFFD700, 0xFFFFFF00);
    FStarTypeInfo[pwtKonkav] = std::make_unique<TPatternXmasStarTypeInfo>(0xFF1E90FF, 0xFFB0E0E6);
    // Gives a kind equal bounds for points, turn and sharpness, so by default only the sizes vary,
    // which lets PlaceStar shrink such stars.
    auto set = [](TPatternXmasStarTypeInfo* T, int32_t Points, float SizeMin, float SizeMax, float Angle, float Sharp,
                  float Rounding) {
        T->SpitzenMin = T->SpitzenMax = Points;
        T->SizeMin = SizeMin;
        T->SizeMax = SizeMax;
        T->AngleMin = T->AngleMax = Angle;
        T->SharpMin = T->SharpMax = Sharp;
        T->Abrundung = Rounding;
    };
    set(Weih(), 4, 100, 150, 0, 90, 0);
    set(Abgr(), 5, 75, 120, 15, 30, 0.2f);
    set(Konk(), 4, 75, 120, 0, 70, 0);
    FOuterSize = Weih()->SizeMax;
}

TPatternXmasStar::TPatternXmasStar(TReader* Reader) : TPatternRepeat(ptXmasStar, true) { ReadSettings(Reader); }

TPatternXmasStar::TPatternXmasStar(const TPatternBasic* Source) : TPatternXmasStar()
{
    const auto* source = dynamic_cast<const TPatternXmasStar*>(Source);
    if (!source)
        return;
    CopySettings(source);
    for (size_t i = 0; i < FStarTypeInfo.size(); ++i)
        FStarTypeInfo[i] = std::make_unique<TPatternXmasStarTypeInfo>(source->FStarTypeInfo[i].get());
    FDoRepeat = source->FDoRepeat;
    FSternTyp = source->FSternTyp;
    FAnzahlSterne = source->FAnzahlSterne;
    FSternArten = source->FSternArten;
    FVerteilMuster = source->FVerteilMuster;
    FVerteilInverse = source->FVerteilInverse;
    FVollstaendig = source->FVollstaendig;
    FOuterSize = source->FOuterSize;
    for (const auto& star : source->FRandomStars)
        FRandomStars.push_back(std::make_unique<TPatternXmasStarInfo>(star.get()));
}

TPatternXmasStar::~TPatternXmasStar() = default;

void TPatternXmasStar::ReadSettings(TReader* Reader)
{
    TPatternRepeat::ReadSettings(Reader);
    SetOffsetX(Within(OffsetX(), -MostGridShift, MostGridShift));
    SetOffsetY(Within(OffsetY(), -MostGridShift, MostGridShift));
    SetDeltaX(Within(DeltaX(), -MostGridShift, MostGridShift));
    SetDeltaY(Within(DeltaY(), -MostGridShift, MostGridShift));
    for (auto& info : FStarTypeInfo)
        info = std::make_unique<TPatternXmasStarTypeInfo>(Reader);
    FDoRepeat = Reader->ReadBoolean();
    FSternTyp = KindFromOrdinal(Reader->ReadInteger());
    FAnzahlSterne = std::clamp(Reader->ReadInteger(), LeastStars, MostStars);
    const int32_t count = ReadPatternCount(Reader, SmallestKindBytes);
    FSternArten.clear();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t kind = Reader->ReadInteger();
        // An unknown kind is read but left out of the list, so the fields after it keep their
        // place.
        if (kind >= 0 && kind <= 2)
            FSternArten.push_back(TPatternWeihSternTyp(kind));
    }
    const TBlendFillType muster = BlendFillFromOrdinal(Reader->ReadInteger());
    FVerteilMuster = muster == bfInvalid ? bfColor1 : muster;
    FVerteilInverse = Reader->ReadBoolean();
    FVollstaendig = Reader->ReadBoolean();
    FOuterSize = TypeInfo(FSternTyp)->SizeMax;
    // The old stars belong to the old settings; an empty list makes the next scattered Draw place
    // new ones.
    FRandomStars.clear();
}

void TPatternXmasStar::Write(TWriter* Writer) const
{
    TPatternRepeat::Write(Writer);
    for (const auto& info : FStarTypeInfo)
        info->Write(Writer);
    Writer->WriteBoolean(FDoRepeat);
    Writer->WriteInteger(int32_t(FSternTyp));
    Writer->WriteInteger(FAnzahlSterne);
    Writer->WriteInteger(int32_t(FSternArten.size()));
    for (TPatternWeihSternTyp kind : FSternArten)
        Writer->WriteInteger(int32_t(kind));
    Writer->WriteInteger(int32_t(FVerteilMuster));
    Writer->WriteBoolean(FVerteilInverse);
    Writer->WriteBoolean(FVollstaendig);
}

// The list's order is fixed as below, whatever the order of the arguments, and ScatterStars deals
// the kinds out in that order. With all three false the list is empty and nothing is scattered.
// Stars already placed are left alone; Verteilen removes them.
void TPatternXmasStar::SetSternArten(bool Abgr, bool Konk, bool Weih)
{
    FSternArten.clear();
    if (Weih)
        FSternArten.push_back(pwtWeihnachts);
    if (Abgr)
        FSternArten.push_back(pwtAbgerundet);
    if (Konk)
        FSternArten.push_back(pwtKonkav);
}

void TPatternXmasStar::Verteilen() { FRandomStars.clear(); }

int32_t TPatternXmasStar::ElementParts() const
{
    return std::clamp(TypeInfo(FSternTyp)->SpitzenMax, 1, MaxElementParts);
}

// Both bounds can occur and may come in either order: 5 and 8 give 5 plus 0 to 3. The difference
// is taken in 64 bits because that of two int32_t values can overflow.
int32_t TPatternXmasStar::RandomPoints(int32_t Min, int32_t Max)
{
    if (Min == Max)
        return Max;
    return std::min(Min, Max) + RandomUpTo(std::abs(int64_t(Max) - Min));
}

float TPatternXmasStar::RandomSize(float Min, float Max) { return RandomBetween(Min, Max); }

// Adds one repeated star to Path. While FElementOutline is set, a shifted copy of it saves
// building the star again; otherwise the star is made from the maximum settings of its kind, since
// repeated stars do not vary.
void TPatternXmasStar::AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path)
{
    if (FElementOutline) {
        TGPGraphicsPath moved(*FElementOutline);
        TGPMatrix shift;
        shift.Translate(Center.X, Center.Y);
        moved.Transform(&shift);
        Path->AddPath(&moved, false);
        return;
    }
    const TPatternXmasStarTypeInfo* t = TypeInfo(FSternTyp);
    switch (FSternTyp) {
    case pwtWeihnachts: AddXmasStarPath(Center, Path, t->SpitzenMax, t->SizeMax, t->AngleMax, t->SharpMax); break;
    case pwtAbgerundet:
        AddRoundedStarPath(Center, Path, t->SpitzenMax, t->SizeMax, t->AngleMax, t->SharpMax, t->Abrundung);
        break;
    case pwtKonkav: AddConcaveStarPath(Center, Path, t->SpitzenMax, t->SizeMax, t->AngleMax, t->SharpMax); break;
    }
}

void TPatternXmasStar::KeepElementOutline()
{
    // AddElementPath would copy an outline still held, so the old one has to go before the new one
    // is built.
    FElementOutline.reset();
    auto outline = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    AddElementPath(TGPPointF{0, 0}, outline.get());
    FElementOutline = std::move(outline);
}

// Fills one path and then draws its border if the kind has a pen at that moment. Center and Size
// describe the square handed to the fill, which need not match the path's own bounds: Draw passes
// the whole rectangle's longer side for the joined dots.
void TPatternXmasStar::FillStar(TMyGraphics* Graphics, const TGPGraphicsPath* Path, TPatternWeihSternTyp Typ,
                                const TGPPointF& Center, float Size)
{
    if (Path->GetPointCount() == 0)
        return;
    TPatternXmasStarTypeInfo* t = TypeInfo(Typ);
    TPatternFill* fill = t->Fill();
    if (fill->FillType() == pftMultiColor && t->BlendCenter)
        FillPathCenterBlend(Graphics, Path, fill, t->BlendReverse);
    else
        fill->Fill(Graphics, TGPRectF{Center.X - Size / 2, Center.Y - Size / 2, Size, Size}, Path, false, nullptr);
    if (t->LinePen())
        Graphics->DrawPath(t->LinePen(), Path);
}

void TPatternXmasStar::DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center)
{
    // AddElementPath appends, so without the reset the path would still hold its earlier contents.
    Path->Reset();
    AddElementPath(Center, Path);
    FillStar(Graphics, Path, FSternTyp, Center, TypeInfo(FSternTyp)->SizeMax);
}

void TPatternXmasStar::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (FDoRepeat) {
        TPatternXmasStarTypeInfo* t = TypeInfo(FSternTyp);
        t->Fill()->ResetColorIdx(0);
        t->CreatePen();
        FOuterSize = t->SizeMax;
        // Has to precede the base class's Draw, so that its stars come from one prepared outline.
        // The action in drop removes the outline again, as it fits the present settings only.
        KeepElementOutline();
        const TPaintEnd drop([this, t] {
            t->FreePen();
            FElementOutline.reset();
        });
        TPatternRepeat::Draw(Graphics, OutRect);
        return;
    }
    // The order matters: scattering resets FOutlineScale, which makes OutlineStars build paths for
    // the new stars, and the loops below use those paths.
    ScatterIfNeeded(OutRect);
    OutlineStars(Graphics);
    for (auto& info : FStarTypeInfo)
        info->CreatePen();
    const TPaintEnd drop([this] {
        for (auto& info : FStarTypeInfo)
            info->FreePen();
    });
    // Dots are filled together, one path for each kind: a fill of its own for each would cost far
    // more than its pixel.
    std::array<TGPGraphicsPath, 3> dots{TGPGraphicsPath(FillModeWinding), TGPGraphicsPath(FillModeWinding),
                                        TGPGraphicsPath(FillModeWinding)};
    // Stars of a kind whose gradient runs to each star's centre are rendered together: one
    // picture for all of them costs less than a picture set up for each.
    std::array<std::vector<const TGPGraphicsPath*>, 3> together;
    auto renderedTogether = [this](TPatternWeihSternTyp Typ) {
        const TPatternFill* fill = TypeInfo(Typ)->Fill();
        const TBlendFillType kind = fill->BlendInfo().Fill();
        return fill->FillType() == pftBlending && (kind == bfToOuter || kind == bfToInner);
    };
    // Sends each star down one of three routes; one with an empty path ends in FillStar, which
    // returns at once. Dots and joint blends are painted after the single stars, which matters
    // little because placement keeps the stars apart.
    for (const auto& star : FRandomStars) {
        if (star->Dot())
            dots[star->SternTyp()].AddPath(star->Path(), false);
        else if (star->Path()->GetPointCount() > 0 && renderedTogether(star->SternTyp()))
            together[star->SternTyp()].push_back(star->Path());
        else
            FillStar(Graphics, star->Path(), star->SternTyp(), star->Center(), star->Groesse());
    }
    for (size_t kind = 0; kind < together.size(); ++kind) {
        if (together[kind].empty())
            continue;
        TPatternXmasStarTypeInfo* t = TypeInfo(TPatternWeihSternTyp(kind));
        GPBlendFillPaths(Graphics, together[kind], t->Fill()->BlendInfo());
        // Borders are added here because these stars do not pass through FillStar.
        if (t->LinePen())
            for (const TGPGraphicsPath* path : together[kind])
                Graphics->DrawPath(t->LinePen(), path);
    }
    // The dots of a kind share one square around the rectangle's middle, with its longer side: 800
    // by 600 gives 800. A gradient therefore spans all the dots together instead of each one.
    const TGPPointF middle{OutRect.X + OutRect.Width / 2, OutRect.Y + OutRect.Height / 2};
    for (size_t kind = 0; kind < dots.size(); ++kind)
        FillStar(Graphics, &dots[kind], TPatternWeihSternTyp(kind), middle, std::max(OutRect.Width, OutRect.Height));
}

// Paints ElementFill through the shape of the stars, without the kinds' own fills. In the
// scattered case all stars become one clip region and the fill is laid once over OutRect, so it
// runs on from star to star.
void TPatternXmasStar::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* ElementFill)
{
    if (FDoRepeat) {
        FOuterSize = TypeInfo(FSternTyp)->SizeMax;
        KeepElementOutline();
        const TPaintEnd drop([this] { FElementOutline.reset(); });
        TPatternRepeat::Draw(Graphics, OutRect, ElementFill);
        return;
    }
    ScatterIfNeeded(OutRect);
    OutlineStars(Graphics);
    // Stars do not overlap; a star beyond the merging budget is two figures that fill as one.
    TGPGraphicsPath all(FillModeWinding);
    for (const auto& star : FRandomStars)
        all.AddPath(star->Path(), false);
    if (all.GetPointCount() == 0)
        return;
    // Has to be made before SetClip, so that the caller's clip comes back when it goes out of
    // scope.
    TGraphicsStateGuard guard(Graphics);
    Graphics->SetClip(&all, CombineModeIntersect);
    ElementFill->Fill(Graphics, OutRect, false);
}

// Repainting the same rectangle keeps the arrangement. An empty list is scattered again, also when
// the last scattering found no place for a star.
void TPatternXmasStar::ScatterIfNeeded(const TGPRectF& OutRect)
{
    if (FRandomStars.empty() || !SameRectF(OutRect, FOldOutRect))
        ScatterStars(OutRect);
}

// Renews the paths only when the scale differs from that of the last run. The square root of the
// determinant is the mean enlargement: doubling both axes gives determinant 4 and scale 2, and a
// rotation changes nothing. Without Graphics, or with a degenerate transform, the scale is 1.
void TPatternXmasStar::OutlineStars(const TMyGraphics* Graphics)
{
    double scale = Graphics ? std::sqrt(std::abs(Graphics->WorldToDevice().determinant())) : 1.0;
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1.0;
    if (FOutlineScale == float(scale))
        return;
    // One table serves all stars of this call, so they share both the merged outlines and the
    // budget for making them.
    TXmasStarOutlines outlines;
    for (auto& star : FRandomStars)
        star->UpdatePath(float(scale), outlines);
    FOutlineScale = float(scale);
}

void TPatternXmasStar::ScatterStars(const TGPRectF& Area)
{
    FRandomStars.clear();
    // Zero marks the paths as missing, so OutlineStars does not skip the new stars at an unchanged
    // scale.
    FOutlineScale = 0;
    FOldOutRect = Area;
    // Only a kind with a size range may have its stars shrunk to fit; the others are moved or
    // tried again.
    for (auto& info : FStarTypeInfo)
        info->SizeRandom = info->SizeMin != info->SizeMax;
    if (FSternArten.empty() || !(Area.Width >= 1) || !(Area.Height >= 1) || !std::isfinite(Area.Width) ||
        !std::isfinite(Area.Height) || !std::isfinite(Area.X) || !std::isfinite(Area.Y))
        return;
    // The even density needs no mask: every pixel would be accepted at the first try.
    std::unique_ptr<QImage> mask;
    if (FVerteilMuster != bfColor1) {
        // Keeps the area's proportions and never enlarges: 1024 by 512 gives scale 0.25 and a mask
        // of 256 by 128, while 200 by 100 keeps its size.
        const float scale = std::min(1.0f, float(MaxMaskSide) / std::max(Area.Width, Area.Height));
        const int32_t w = std::max(1, int32_t(std::ceil(Area.Width * scale)));
        const int32_t h = std::max(1, int32_t(std::ceil(Area.Height * scale)));
        mask = std::make_unique<QImage>(ScatterMask(w, h, FVerteilMuster, FVerteilInverse));
    }
    // Every diameter a star can have (sizes only shrink from their draw, never below the least).
    float maxSize = 0;
    // A negative or NaN bound sets -1, which no later kind can undo, and the cells then skip their
    // sizing. Both bounds are compared because the minimum may be the greater one.
    for (TPatternWeihSternTyp kind : FSternArten) {
        const TPatternXmasStarTypeInfo* t = TypeInfo(kind);
        if (!(t->SizeMin >= 0) || !(t->SizeMax >= 0))
            maxSize = -1;
        if (maxSize >= 0)
            maxSize = std::max({maxSize, t->SizeMin, t->SizeMax});
    }
    TXmasStarCells cells(Area, maxSize);
    std::vector<const TPatternXmasStarInfo*> collisions;
    const int32_t attempts = std::min(FAnzahlSterne, MaxScatterStars);
    size_t j = 0;
    // Each round tries for one star and moves on to the next kind even if none was placed, so
    // FAnzahlSterne is an upper limit. Three kinds and 10 rounds give 4, 3 and 3 tries.
    for (int32_t t = 0; t < attempts; ++t) {
        PlaceStar(Area, mask.get(), FSternArten[j], cells, collisions);
        j = (j + 1) % FSternArten.size();
    }
}

// Places one star or gives up after ten attempts. Points, turn and sharpness are drawn once, size
// and position anew for each attempt, as these decide whether it fits. The star joins FRandomStars
// only when it collides with no other or ShrinkIsOK makes room.
void TPatternXmasStar::PlaceStar(const TGPRectF& Area, const QImage* Mask, TPatternWeihSternTyp Typ,
                                 TXmasStarCells& Cells, std::vector<const TPatternXmasStarInfo*>& Collisions)
{
    thread_local std::vector<int32_t> near;
    const TPatternXmasStarTypeInfo* t = TypeInfo(Typ);
    auto star = std::make_unique<TPatternXmasStarInfo>(Typ);
    star->Spitzen = RandomPoints(t->SpitzenMin, t->SpitzenMax);
    star->Drehung = RandomBetween(t->AngleMin, t->AngleMax);
    star->Schaerfe = RandomBetween(t->SharpMin, t->SharpMax);
    for (int32_t attempt = 0; attempt < 10; ++attempt) {
        star->SetGroesse(RandomSize(t->SizeMin, t->SizeMax));
        TGPPointF p;
        if (Mask)
            p = RandomWeightedPoint(*Mask, Area);
        else
            p = TGPPointF{Area.X + float(PatternRandom(int32_t(std::min(Area.Width, float(INT32_MAX))))),
                          Area.Y + float(PatternRandom(int32_t(std::min(Area.Height, float(INT32_MAX)))))};
        star->SetPosX(p.X);
        star->SetPosY(p.Y);
        // Comes before the collision test because it can move or shrink the star.
        if (FVollstaendig)
            KeepInside(star.get(), Area);
        // Squared distances: a square root for every pair of stars was most of the scattering.
        Collisions.clear();
        Cells.Near(star->Center(), near);
        for (const int32_t i : near) {
            const TPatternXmasStarInfo* other = FRandomStars[size_t(i)].get();
            const double dx = double(star->PosX()) - other->PosX(), dy = double(star->PosY()) - other->PosY();
            // Centres must be 1.2 times the summed radii apart: two stars of size 100 need 120,
            // compared as 14400. Near may also return stars further away, which this test drops.
            const double reach = double((star->Radius() + other->Radius()) * 1.2f);
            if (dx * dx + dy * dy < reach * reach)
                Collisions.push_back(other);
        }
        if (Collisions.empty() || (t->SizeRandom && star->ShrinkIsOK(Collisions, t->SizeMin))) {
            // The index is taken before push_back, so it equals the place in FRandomStars the star
            // is about to get. Shrinking leaves the centre alone, so the cell is right either way.
            Cells.Add(star->Center(), int32_t(FRandomStars.size()));
            FRandomStars.push_back(std::move(star));
            return;
        }
    }
}

// Holds the star within Area, one axis at a time, with a margin of a tenth of its radius. In an
// area from 0 to 1000 with SizeMin 100, a star of size 140 at 70 needs 77 and shrinks by 7 to
// radius 63; one of size 120 at 50 lacks 16, would fall to 88 and is moved to 66 instead.
void TPatternXmasStar::KeepInside(TPatternXmasStarInfo* Star, const TGPRectF& Area) const
{
    const TPatternXmasStarTypeInfo* t = TypeInfo(Star->SternTyp());
    // Fixed at the incoming radius for both axes, so a star shrunk on x is still tested on y with
    // the wider margin.
    const float m = Star->Radius() * 1.1f;
    auto fit = [&](float Pos, float Low, float High, auto Move) {
        float d = 0;
        float sign = 0;
        if (Low > Pos - m) {
            d = Low - (Pos - m);
            sign = 1;
        } else if (Pos + m > High) {
            d = Pos + m - High;
            sign = -1;
        }
        if (sign == 0)
            return;
        if (t->SizeRandom && Star->Groesse() - 2 * d >= t->SizeMin)
            Star->SetRadius(Star->Radius() - d);
        else
            Move(sign * d);
    };
    fit(Star->PosX(), Area.X, Area.X + Area.Width, [&](float D) { Star->SetPosX(Star->PosX() + D); });
    fit(Star->PosY(), Area.Y, Area.Y + Area.Height, [&](float D) { Star->SetPosY(Star->PosY() + D); });
}

// Picks pixels at random and accepts each with a chance given by its blue value: 255 always
// passes, 127 passes for 128 of the 256 possible draws and 0 for one. The sixth pick is taken
// whatever its value, so the loop ends even on a black mask.
TGPPointF RandomWeightedPoint(const QImage& Mask, const TGPRectF& Area)
{
    const int32_t w = Mask.width();
    const int32_t h = Mask.height();
    if (w <= 0 || h <= 0)
        return TGPPointF{Area.X, Area.Y};
    int32_t x = 0;
    int32_t y = 0;
    for (int32_t attempt = 0; attempt < 6; ++attempt) {
        x = PatternRandom(w);
        y = PatternRandom(h);
        if (attempt == 5 || PatternRandom(256) <= qBlue(Mask.pixel(x, y)))
            break;
    }
    // A mask of the area's own size gives its pixel; a smaller one spreads over the pixel's cell.
    const float cellW = Area.Width / float(w);
    const float cellH = Area.Height / float(h);
    if (cellW <= 1 && cellH <= 1)
        return TGPPointF{Area.X + float(x), Area.Y + float(y)};
    // The random offset, in thousandths of a cell, keeps points from lining up on the mask's
    // coarser grid. For a width of 1024 and a mask 256 wide, pixel 10 with a draw of 500 gives (10
    // + 0.5) * 4 = 42.
    return TGPPointF{Area.X + (float(x) + float(PatternRandom(1000)) / 1000) * cellW,
                     Area.Y + (float(y) + float(PatternRandom(1000)) / 1000) * cellH};
}

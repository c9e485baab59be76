/*
 * Holds a grid of squares that each store their own colours, gradient kind and turn. Faerben and
 * Drehen write into the grid, with plain or random values or by painting a gradient into a bitmap
 * and reading it back at the squares; Draw just reads it, so painting again gives the same
 * picture. ForEachSquare is their common walk and relies on at least FReihen rows of FSpalten
 * squares. ReadSettings completes the grid to keep that rule, and SetReihen and SetSpalten resize
 * it before they recalculate. Fields are read in exactly the order Write puts them out.
 */
#include "fills/patterns/PatternQuadrate.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/containers/SortList.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Two colours, a kind and a turn: four one-byte integers and an extended float at the least.
constexpr int64_t SmallestSquareBytes = 2 + 2 + 2 + 11;
// A stored row: its count.
constexpr int64_t SmallestRowBytes = 2;
// Gradient pictures that give colours and turns have at most this side; a larger block is sampled
// on a scaled picture.
constexpr double MaxSampleSide = 4096;

// Callers index straight after their range check, so this must not return.
[[noreturn]] void IndexError(int32_t Index)
{
    throw EListError(RtlFmt(ContainerMsg::SListIndexRange, {QString::number(Index)}));
}

// The gradient Fill over a Width x Height picture, read at the points Sample gives (block units),
// scaled down when the picture would be larger than MaxSampleSide; nothing when the block has no
// extent of a pixel.
template <class S, class V>
bool SampleGradient(double Width, double Height, ARGB Color1, ARGB Color2, TBlendFillType Fill, S Sample, V Use)
{
    // The negated comparison also turns away NaN; an infinite side passes it and needs the
    // isfinite test, or the conversion to int32_t below would get a value it cannot hold.
    if (!(Width >= 0.5 && Height >= 0.5) || !std::isfinite(Width) || !std::isfinite(Height))
        return false;
    // One scale for both sides keeps the proportions: a block of 8192 x 2048 gets a 4096 x 1024
    // picture, and the point x = 6000 is read at pixel 3000.
    const double scale = std::min(1.0, MaxSampleSide / std::max(Width, Height));
    const int32_t w = std::max(1, int32_t(std::nearbyint(Width * scale)));
    const int32_t h = std::max(1, int32_t(std::nearbyint(Height * scale)));
    TGPBitmap bitmap(w, h, PixelFormat32bppARGB);
    {
        TMyGraphics g(&bitmap);
        GPBlendFillRect(&g, TGPRectF{0, 0, float(w), float(h)}, Color1, Color2, Fill);
    }
    const QImage& img = bitmap.QtImage();
    // Use runs inside each Read call, so colours arrive in the order in which Sample asks for its
    // points. Clamping catches a point on the far edge: X = 390 on a picture 390 wide would lie
    // one pixel beyond the last.
    Sample([&](float X, float Y) {
        const int32_t px = std::clamp(int32_t(std::nearbyint(X * scale)), 0, w - 1);
        const int32_t py = std::clamp(int32_t(std::nearbyint(Y * scale)), 0, h - 1);
        Use(ARGB(img.pixel(px, py)));
    });
    return true;
}
} // namespace

// ---------------------------------------------------------------- one square

TPatternQuadratInfo::TPatternQuadratInfo(TReader* Reader)
{
    FColor1 = ReadPatternColor(Reader);
    FColor2 = ReadPatternColor(Reader);
    FVerlauf = TBlendFillType(uint8_t(Reader->ReadInteger()));
    FDrehung = float(Reader->ReadFloat());
}

void TPatternQuadratInfo::Draw(TMyGraphics* Graphics, float X, float Y, float HalfSize, float Size) const
{
    if (FDrehung == 0) {
        GPBlendFillRect(Graphics, TGPRectF{X - HalfSize, Y - HalfSize, Size, Size}, FColor1, FColor2, FVerlauf);
        return;
    }
    // RotateTransform turns about the origin, so the origin goes to the centre first and the
    // rectangle is laid around it. The guard puts the transform back for the next square.
    TGraphicsStateGuard guard(Graphics);
    Graphics->TranslateTransform(X, Y);
    Graphics->RotateTransform(FDrehung);
    GPBlendFillRect(Graphics, TGPRectF{-HalfSize, -HalfSize, Size, Size}, FColor1, FColor2, FVerlauf);
}

void TPatternQuadratInfo::Write(TWriter* Writer) const
{
    // Widened to 64 bits so that a colour with its top bit set stays positive: 0xFFFFFFFF is
    // written as 4294967295, not as -1.
    Writer->WriteInteger(int64_t(FColor1));
    Writer->WriteInteger(int64_t(FColor2));
    Writer->WriteInteger(int32_t(FVerlauf));
    Writer->WriteFloat(FDrehung);
}

// ---------------------------------------------------------------- one row

TPatternQuadrateReihe::TPatternQuadrateReihe(int32_t Spalten, ARGB Farbe1, ARGB Farbe2, TBlendFillType Verlauf)
{
    for (int32_t i = 0; i < Spalten; ++i)
        FQuadrate.push_back(std::make_unique<TPatternQuadratInfo>(Farbe1, Farbe2, Verlauf));
}

TPatternQuadrateReihe::TPatternQuadrateReihe(TReader* Reader)
{
    const int32_t n = ReadPatternCount(Reader, SmallestSquareBytes);
    for (int32_t i = 0; i < n; ++i)
        FQuadrate.push_back(std::make_unique<TPatternQuadratInfo>(Reader));
}

TPatternQuadrateReihe::TPatternQuadrateReihe(const TPatternQuadrateReihe* Source)
{
    for (const auto& q : Source->FQuadrate)
        FQuadrate.push_back(std::make_unique<TPatternQuadratInfo>(q.get()));
}

void TPatternQuadrateReihe::ChangeSpalten(int32_t Spalten)
{
    Spalten = std::max(Spalten, 0);
    // The loop does the growing and resize just cuts, because growing by resize would add null
    // pointers that Write and the drawing dereference.
    while (Count() < Spalten)
        FQuadrate.push_back(std::make_unique<TPatternQuadratInfo>(0xFFFFFFFF, 0xFF000000, bfColor1));
    FQuadrate.resize(size_t(Spalten));
}

TPatternQuadratInfo* TPatternQuadrateReihe::GetItem(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        IndexError(Index);
    return FQuadrate[size_t(Index)].get();
}

void TPatternQuadrateReihe::SetItem(int32_t Index, TPatternQuadratInfo* Value)
{
    // The check comes before ownership passes, so on a bad index the caller still owns Value.
    // Value must be a heap object with no other owner, and not null.
    if (Index < 0 || Index >= Count())
        IndexError(Index);
    FQuadrate[size_t(Index)].reset(Value);
}

void TPatternQuadrateReihe::Write(TWriter* Writer) const
{
    Writer->WriteInteger(Count());
    for (const auto& q : FQuadrate)
        q->Write(Writer);
}

// ---------------------------------------------------------------- the block

TPatternQuadrate::TPatternQuadrate() : TPatternBasic(ptQuadrate, false)
{
    // The counts have their defaults here, 10 by 10. The squares already look as Faerben and
    // Drehen would leave them under the default settings, so neither is called.
    for (int32_t i = 0; i < FReihen; ++i)
        FQuadrate.push_back(std::make_unique<TPatternQuadrateReihe>(FSpalten, FFarbe1, FFarbe2, bfColor1));
}

TPatternQuadrate::TPatternQuadrate(TReader* Reader) : TPatternBasic(ptQuadrate, false) { ReadSettings(Reader); }

TPatternQuadrate::TPatternQuadrate(const TPatternBasic* Source) : TPatternBasic(ptQuadrate, false)
{
    const auto* s = dynamic_cast<const TPatternQuadrate*>(Source);
    if (!s) {
        for (int32_t i = 0; i < FReihen; ++i)
            FQuadrate.push_back(std::make_unique<TPatternQuadrateReihe>(FSpalten, FFarbe1, FFarbe2, bfColor1));
        return;
    }
    CopySettings(s);
    // Squares are copied as they stand; calling Faerben and Drehen instead would draw random
    // colours and turns anew.
    for (const auto& row : s->FQuadrate)
        FQuadrate.push_back(std::make_unique<TPatternQuadrateReihe>(row.get()));
    FReihen = s->FReihen;
    FSpalten = s->FSpalten;
    FGroesse = s->FGroesse;
    FZwischenraum = s->FZwischenraum;
    FDrehung = s->FDrehung;
    FDrehVerlauf = s->FDrehVerlauf;
    FDrehInverse = s->FDrehInverse;
    FDrehZufall = s->FDrehZufall;
    FFarben = s->FFarben;
    FFarbVerlauf = s->FFarbVerlauf;
    FFarbe1 = s->FFarbe1;
    FFarbe2 = s->FFarbe2;
    FFarbenListe = s->FFarbenListe;
    FFarbenZufall = s->FFarbenZufall;
    FFarbenGrau = s->FFarbenGrau;
    FHAbstand = s->FHAbstand;
    FVAbstand = s->FVAbstand;
    FHAlign = s->FHAlign;
    FVAlign = s->FVAlign;
}

TPatternQuadrate::~TPatternQuadrate() = default;

void TPatternQuadrate::ReadSettings(TReader* Reader)
{
    TPatternBasic::ReadSettings(Reader);
    // ReadSettings may run on an object that already has a grid; without this the stored rows
    // would be appended to the old ones.
    FQuadrate.clear();
    const int32_t rows = ReadPatternCount(Reader, SmallestRowBytes);
    for (int32_t i = 0; i < rows; ++i)
        FQuadrate.push_back(std::make_unique<TPatternQuadrateReihe>(Reader));
    FReihen = Reader->ReadInteger();
    FSpalten = Reader->ReadInteger();
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the
    // limit. The check stands before CompleteGrid, which allocates by these counts.
    if (FReihen < 0 || FSpalten < 0 || int64_t(FReihen) * FSpalten > MaxQuadrate)
        TReader::ReadError();
    FGroesse = float(Reader->ReadFloat());
    FZwischenraum = float(Reader->ReadFloat());
    FDrehung = float(Reader->ReadFloat());
    FDrehVerlauf = TBlendFillType(uint8_t(Reader->ReadInteger()));
    FDrehInverse = Reader->ReadBoolean();
    FDrehZufall = Reader->ReadBoolean();
    FFarben = TPatternQuadrateFarben(uint8_t(Reader->ReadInteger()));
    FFarbVerlauf = TBlendFillType(uint8_t(Reader->ReadInteger()));
    FFarbe1 = ReadPatternColor(Reader);
    FFarbe2 = ReadPatternColor(Reader);
    const int32_t colours = ReadPatternCount(Reader, 2);
    FFarbenListe.clear();
    for (int32_t i = 0; i < colours; ++i)
        FFarbenListe.push_back(ReadPatternColor(Reader));
    FFarbenZufall = TRandomColorRange(uint8_t(Reader->ReadInteger()));
    FFarbenGrau = Reader->ReadBoolean();
    FHAbstand = float(Reader->ReadFloat());
    FVAbstand = float(Reader->ReadFloat());
    FHAlign = TRectAlign(uint8_t(Reader->ReadInteger()));
    FVAlign = TRectAlign(uint8_t(Reader->ReadInteger()));
    // Comes last because added squares take FFarbe1 and FFarbe2, read above. Faerben and Drehen
    // are not called, so stored random results stay.
    CompleteGrid();
}

void TPatternQuadrate::CompleteGrid()
{
    // Missing rows start empty and get their squares in the loop below, which also fills up short
    // stored rows. Rows or squares beyond the counts are left in place, where ForEachSquare does
    // not visit them.
    while (RowCount() < FReihen)
        FQuadrate.push_back(std::make_unique<TPatternQuadrateReihe>(0, FFarbe1, FFarbe2, bfColor1));
    for (int32_t i = 0; i < FReihen; ++i) {
        TPatternQuadrateReihe* row = FQuadrate[size_t(i)].get();
        while (row->Count() < FSpalten)
            row->Add(new TPatternQuadratInfo(FFarbe1, FFarbe2, bfColor1));
    }
}

void TPatternQuadrate::Write(TWriter* Writer) const
{
    TPatternBasic::Write(Writer);
    Writer->WriteInteger(RowCount());
    for (const auto& row : FQuadrate)
        row->Write(Writer);
    Writer->WriteInteger(FReihen);
    Writer->WriteInteger(FSpalten);
    Writer->WriteFloat(FGroesse);
    Writer->WriteFloat(FZwischenraum);
    Writer->WriteFloat(FDrehung);
    Writer->WriteInteger(int32_t(FDrehVerlauf));
    Writer->WriteBoolean(FDrehInverse);
    Writer->WriteBoolean(FDrehZufall);
    Writer->WriteInteger(int32_t(FFarben));
    Writer->WriteInteger(int32_t(FFarbVerlauf));
    Writer->WriteInteger(int64_t(FFarbe1));
    Writer->WriteInteger(int64_t(FFarbe2));
    Writer->WriteInteger(int32_t(FFarbenListe.size()));
    for (const ARGB c : FFarbenListe)
        Writer->WriteInteger(int64_t(c));
    Writer->WriteInteger(int32_t(FFarbenZufall));
    Writer->WriteBoolean(FFarbenGrau);
    Writer->WriteFloat(FHAbstand);
    Writer->WriteFloat(FVAbstand);
    Writer->WriteInteger(int32_t(FHAlign));
    Writer->WriteInteger(int32_t(FVAlign));
}

TPatternQuadratInfo* TPatternQuadrate::GetQuadrat(int32_t Col, int32_t Row) const
{
    // GetItem tests the column, so the error names the row if both are outside.
    if (Row < 0 || Row >= RowCount())
        IndexError(Row);
    return FQuadrate[size_t(Row)]->GetItem(Col);
}

void TPatternQuadrate::SetQuadrat(int32_t Col, int32_t Row, TPatternQuadratInfo* Value)
{
    if (Row < 0 || Row >= RowCount())
        IndexError(Row);
    FQuadrate[size_t(Row)]->SetItem(Col, Value);
}

template <class F>
void TPatternQuadrate::ForEachSquare(float Start, F Visit) const
{
    // Start = FGroesse / 2 gives centres measured from the block's corner: size 30 and gap 10 give
    // 15, 55, 95. Drehen passes 0 for its gradient, so that its coordinates count from the first
    // centre.
    const float step = FGroesse + FZwischenraum;
    float y = Start;
    for (int32_t i = 0; i < FReihen; ++i, y += step) {
        float x = Start;
        for (int32_t j = 0; j < FSpalten; ++j, x += step)
            Visit(GetQuadrat(j, i), x, y);
    }
}

void TPatternQuadrate::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!std::isfinite(FGroesse) || !std::isfinite(FZwischenraum) || FGroesse <= 0)
        return;
    // There is one gap fewer than squares: 10 columns of 30 with gaps of 10 make 390.
    const float w = float(FSpalten) * FGroesse + float(FSpalten - 1) * FZwischenraum;
    const float h = float(FReihen) * FGroesse + float(FReihen - 1) * FZwischenraum;
    // Centring ignores the margin. With an area from 0 to 1000, a block of 390 and a margin of 20,
    // raCenter starts the block at 305, raFar at 590 and the default at 20.
    auto edge = [](TRectAlign Align, float Pos, float Size, float Margin, float Block) {
        switch (Align) {
        case raCenter: return Pos + Size / 2 - Block / 2;
        case raFar: return Pos + Size - Margin - Block;
        default: return Pos + Margin;
        }
    };
    const float x0 = edge(FHAlign, OutRect.X, OutRect.Width, FHAbstand, w);
    const float y0 = edge(FVAlign, OutRect.Y, OutRect.Height, FVAbstand, h);
    const float half = FGroesse / 2;
    // Squares wholly outside the area are cut away by its clip: a block of 500 by 500 squares larger
    // than the page would fill a quarter of a million of them for the few thousand that show. A turned
    // square reaches half its diagonal from its centre; two device pixels more for smoothed edges.
    const double scale = std::sqrt(std::abs(Graphics->WorldToDevice().determinant()));
    // At a scale of 4 the two device pixels are 0.5 units. A transform that flattens the plane has
    // a determinant of 0; nothing is added then, which avoids dividing by it.
    const float reach = half * std::numbers::sqrt2_v<float> + (scale > 1e-9 && std::isfinite(scale) ? float(2 / scale) : 0);
    const float left = OutRect.X - reach, right = OutRect.X + OutRect.Width + reach;
    const float top = OutRect.Y - reach, bottom = OutRect.Y + OutRect.Height + reach;
    ForEachSquare(FGroesse / 2, [&](const TPatternQuadratInfo* Q, float X, float Y) {
        const float x = x0 + X, y = y0 + Y;
        if (x >= left && x <= right && y >= top && y <= bottom)
            Q->Draw(Graphics, x, y, half, FGroesse);
    });
}

// Positions matter just to pqfVerlaufF; the other kinds use the walk to reach the squares. A
// stored kind outside the list matches no case and leaves the colours alone. Turns are not
// touched.
void TPatternQuadrate::Faerben()
{
    switch (FFarben) {
    case pqfEinfarbig:
        ForEachSquare(FGroesse / 2, [&](TPatternQuadratInfo* Q, float, float) { Q->SetEinfarbig(FFarbe1); });
        break;
    case pqfAuswahl:
        // An empty list leaves the colours as they are.
        if (FFarbenListe.empty())
            break;
        // Each square draws its own index, so a colour may repeat or not occur at all.
        ForEachSquare(FGroesse / 2, [&](TPatternQuadratInfo* Q, float, float) {
            Q->SetEinfarbig(FFarbenListe[size_t(PatternRandom(int32_t(FFarbenListe.size())))]);
        });
        break;
    case pqfZufaellig:
        ForEachSquare(FGroesse / 2, [&](TPatternQuadratInfo* Q, float, float) {
            Q->SetEinfarbig(ColorToARGB(RandomColor(FFarbenZufall, FFarbenGrau)));
        });
        break;
    case pqfVerlaufQ:
        ForEachSquare(FGroesse / 2, [&](TPatternQuadratInfo* Q, float, float) { Q->SetVerlauf(FFarbe1, FFarbe2, FFarbVerlauf); });
        break;
    case pqfVerlaufF: {
        // The gradient runs across the whole block, and each square gets the single colour found
        // at its centre. With the default sizes the first square reads pixel (15, 15) of a 390 x
        // 390 picture.
        const double w = double(FSpalten) * FGroesse + double(FSpalten - 1) * FZwischenraum;
        const double h = double(FReihen) * FGroesse + double(FReihen - 1) * FZwischenraum;
        std::vector<TPatternQuadratInfo*> squares;
        const bool sampled = SampleGradient(
            w, h, FFarbe1, FFarbe2, FFarbVerlauf,
            [&](auto Read) {
                // The square is noted before its point is read, because Read calls the colour
                // lambda at once and that takes squares[k]; in the other order it would index past
                // the end.
                ForEachSquare(FGroesse / 2, [&](TPatternQuadratInfo* Q, float X, float Y) {
                    squares.push_back(Q);
                    Read(X, Y);
                });
            },
            [&, k = size_t(0)](ARGB C) mutable { squares[k++]->SetEinfarbig(C); });
        // A block without extent shows its first colour.
        if (!sampled)
            ForEachSquare(FGroesse / 2, [&](TPatternQuadratInfo* Q, float, float) { Q->SetEinfarbig(FFarbe1); });
        break;
    }
    }
}

void TPatternQuadrate::Drehen()
{
    // Without a turn no gradient picture is needed, and the exact 0 lets each square draw without
    // a transform.
    if (FDrehung == 0) {
        ForEachSquare(FGroesse / 2, [](TPatternQuadratInfo* Q, float, float) { Q->SetDrehung(0); });
        return;
    }
    // Level is the share of FDrehung in 255ths; levels near either end snap to it. With FDrehung
    // 90, level 128 gives about 45.2 degrees. With FDrehZufall the level is the bound handed to
    // the random draw instead.
    auto turn = [&](TPatternQuadratInfo* Q, int32_t Level) {
        Level = Level < 5 ? 0 : Level > 250 ? 255 : Level;
        const float f = FDrehZufall ? float(PatternRandom(Level)) / 255 : float(Level) / 255;
        Q->SetDrehung(f * FDrehung);
    };
    const double step = double(FGroesse) + FZwischenraum;
    // Measured from the first centre to the last plus one pixel, so that the last centre falls on
    // the last pixel: 10 columns with a step of 40 give 361 pixels, and the last centre is at 360.
    const double wd = double(FSpalten - 1) * step + 1;
    const double hd = double(FReihen - 1) * step + 1;
    // White stands for the full turn and black for none. bfColor1 shows the first colour alone,
    // which must therefore be white even without FDrehInverse, or no square would turn. The
    // picture is grey, so reading its red channel is enough.
    const bool whiteFirst = FDrehVerlauf == bfColor1 || FDrehInverse;
    std::vector<TPatternQuadratInfo*> squares;
    const bool sampled = SampleGradient(
        wd, hd, whiteFirst ? 0xFFFFFFFF : 0xFF000000, whiteFirst ? 0xFF000000 : 0xFFFFFFFF, FDrehVerlauf,
        [&](auto Read) {
            ForEachSquare(0, [&](TPatternQuadratInfo* Q, float X, float Y) {
                squares.push_back(Q);
                Read(X, Y);
            });
        },
        [&, k = size_t(0)](ARGB C) mutable { turn(squares[k++], int32_t((C >> 16) & 0xFF)); });
    // A block whose centres do not spread turns every square fully.
    if (!sampled)
        ForEachSquare(FGroesse / 2, [&](TPatternQuadratInfo* Q, float, float) { turn(Q, 255); });
}

void TPatternQuadrate::FarbeAdd(ARGB Color)
{
    // Faerben runs whatever FFarben is, so under pqfZufaellig a list edit also draws new random
    // colours.
    AddGPColor(FFarbenListe, Color);
    Faerben();
}

void TPatternQuadrate::FarbenAnzahl(int32_t Anzahl)
{
    // Added entries are 0, fully transparent. A negative count empties the list, and pqfAuswahl
    // then leaves the squares as they are.
    FFarbenListe.resize(size_t(std::max(Anzahl, 0)), 0);
    Faerben();
}

void TPatternQuadrate::FarbeDelete(int32_t Index)
{
    DeleteGPColor(FFarbenListe, Index);
    Faerben();
}

void TPatternQuadrate::FarbeInsert(ARGB Color, int32_t Index)
{
    InsertGPColor(FFarbenListe, Color, Index);
    Faerben();
}

void TPatternQuadrate::FarbeMove(int32_t FromIndex, int32_t ToIndex)
{
    MoveGPColor(FFarbenListe, FromIndex, ToIndex);
    Faerben();
}

void TPatternQuadrate::SetReihen(int32_t Value)
{
    Value = std::max(Value, 0);
    if (Value == FReihen)
        return;
    // The test is on the rows held, which after reading can be more than FReihen. resize is kept
    // to shrinking, since growing would add null rows.
    if (RowCount() > Value)
        FQuadrate.resize(size_t(Value));
    while (RowCount() < Value)
        FQuadrate.push_back(std::make_unique<TPatternQuadrateReihe>(FSpalten, FFarbe1, FFarbe2, bfColor1));
    // Set before the two calls below, which walk FReihen rows and size their gradients by it.
    FReihen = Value;
    Faerben();
    Drehen();
}

void TPatternQuadrate::SetSpalten(int32_t Value)
{
    Value = std::max(Value, 0);
    if (Value == FSpalten)
        return;
    // Rows are changed before FSpalten, on which ForEachSquare relies. ChangeSpalten adds white
    // squares, which Faerben then recolours unless pqfAuswahl has an empty list.
    for (auto& row : FQuadrate)
        row->ChangeSpalten(Value);
    FSpalten = Value;
    Faerben();
    Drehen();
}

// The last argument names the recalculation that belongs to the value. Turn settings go with
// Drehen and colour settings with Faerben, so that a new colour keeps random turns and a new turn
// keeps random colours.
PATTERN_CHANGE_SETTER(TPatternQuadrate, Drehung, float, FDrehung, Drehen)
PATTERN_CHANGE_SETTER(TPatternQuadrate, DrehVerlauf, TBlendFillType, FDrehVerlauf, Drehen)
PATTERN_CHANGE_SETTER(TPatternQuadrate, DrehInverse, bool, FDrehInverse, Drehen)
PATTERN_CHANGE_SETTER(TPatternQuadrate, DrehZufall, bool, FDrehZufall, Drehen)
PATTERN_CHANGE_SETTER(TPatternQuadrate, Farben, TPatternQuadrateFarben, FFarben, Faerben)
PATTERN_CHANGE_SETTER(TPatternQuadrate, FarbVerlauf, TBlendFillType, FFarbVerlauf, Faerben)
PATTERN_CHANGE_SETTER(TPatternQuadrate, Farbe1, ARGB, FFarbe1, Faerben)
PATTERN_CHANGE_SETTER(TPatternQuadrate, Farbe2, ARGB, FFarbe2, Faerben)
PATTERN_CHANGE_SETTER(TPatternQuadrate, FarbenZufall, TRandomColorRange, FFarbenZufall, Faerben)
PATTERN_CHANGE_SETTER(TPatternQuadrate, FarbenGrau, bool, FFarbenGrau, Faerben)

// Christmas stars of three kinds (a star merged with a smaller one turned by half a point, a star
// with rounded tips and valleys, a star with concave sides), fixed on the repeat grid or scattered at
// random. Scattered stars live in memory only: they are made anew when the area changes, after
// Verteilen and in every loaded or copied pattern, and kept between paints of one area.
#pragma once

#include "fills/PatternBasic.h"
#include "foundation/styles/BlendInfo.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class QImage;
class TGPExtPen;
class TLineStyle;
class TPatternFill;

enum TPatternWeihSternTyp : uint8_t { pwtWeihnachts, pwtAbgerundet, pwtKonkav };
using TPatternWeihSternTypen = std::vector<TPatternWeihSternTyp>;

// Attempts of one scattering at most (the dialog offers 10 to 200).
inline constexpr int32_t MaxScatterStars = 2000;

// The settings of one star kind: ranges of points, size, turn and sharpness, rounding, fill, outline.
class TPatternXmasStarTypeInfo : public TObject {
public:
    // A two-colour gradient element fill (to the outer edge) and an unused outline of Color1.
    TPatternXmasStarTypeInfo(ARGB Color1, ARGB Color2);
    explicit TPatternXmasStarTypeInfo(TReader* Reader);
    explicit TPatternXmasStarTypeInfo(const TPatternXmasStarTypeInfo* Source);
    ~TPatternXmasStarTypeInfo() override;

    void CreatePen();
    void FreePen();
    TGPExtPen* LinePen() const { return FLinePen.get(); }
    void Write(TWriter* Writer) const;

    int32_t SpitzenMin = 0;
    int32_t SpitzenMax = 0;
    float SizeMin = 0;
    float SizeMax = 0;
    float AngleMin = 0;
    float AngleMax = 0;
    float SharpMin = 0;
    float SharpMax = 0;
    float Abrundung = 0;
    bool BlendCenter = false;
    bool BlendReverse = false;
    // SizeMin differs from SizeMax; set at the start of every scattering.
    bool SizeRandom = false;

    TLineStyle* Line() const { return FLine.get(); }
    TPatternFill* Fill() const { return FFill.get(); }

private:
    std::unique_ptr<TLineStyle> FLine;
    std::unique_ptr<TGPExtPen> FLinePen;
    std::unique_ptr<TPatternFill> FFill;
};

// Merged Christmas-star outlines of one paint, about the origin and by their shape, and the star
// points it may still merge: merging a star's figures costs milliseconds for each hundred points.
inline constexpr int32_t MaxMergedStarPoints = 3000;
struct TXmasStarOutlines {
    std::map<std::tuple<int32_t, float, float, float>, std::unique_ptr<TGPGraphicsPath>> Merged;
    int32_t PointsLeft = MaxMergedStarPoints;
};

// The stars scattered so far by cells at least as wide as two stars can reach for each other: a new
// star need only be held against the stars of its own cell and the eight around it.
class TXmasStarCells {
public:
    // Cells over Area for stars of diameters from 0 to MaxSize; one cell (every star a neighbour)
    // when MaxSize is not a finite number of at least 0.
    TXmasStarCells(const TGPRectF& Area, float MaxSize);
    void Add(const TGPPointF& Center, int32_t Index);
    // The indices of the stars that may lie within reach of Center, in the order they were added.
    void Near(const TGPPointF& Center, std::vector<int32_t>& Indices) const;

private:
    int32_t Column(float X) const;
    int32_t Row(float Y) const;

    float FX = 0;
    float FY = 0;
    double FSide = 0;
    int32_t FColumns = 1;
    int32_t FRows = 1;
    std::vector<std::vector<int32_t>> FCells;
};

// One scattered star with its outline at its place.
class TPatternXmasStarInfo : public TObject {
public:
    explicit TPatternXmasStarInfo(TPatternWeihSternTyp Typ);
    explicit TPatternXmasStarInfo(const TPatternXmasStarInfo* Source);
    ~TPatternXmasStarInfo() override;

    TPatternWeihSternTyp SternTyp() const { return FSternTyp; }
    float PosX() const { return FCenter.X; }
    void SetPosX(float Value) { FCenter.X = Value; }
    float PosY() const { return FCenter.Y; }
    void SetPosY(float Value) { FCenter.Y = Value; }
    TGPPointF Center() const { return FCenter; }
    float Groesse() const { return FGroesse; }
    void SetGroesse(float Value) { FGroesse = Value; }
    float Radius() const { return FGroesse / 2; }
    void SetRadius(float Value) { FGroesse = 2 * Value; }
    int32_t Spitzen = 0;
    float Drehung = 0;
    float Schaerfe = 0;
    float Abrundung = 0;
    const TGPGraphicsPath* Path() const { return FPath.get(); }
    // The path is a dot: the star was smaller than a device pixel when it was made.
    bool Dot() const { return FDot; }

    // Adds the outline at diameter Groesse times Scale.
    void GetPath(TGPGraphicsPath* Path, float Scale) const;
    // Makes Path() for a paint at PixelsPerUnit device pixels a world unit: a star smaller than a
    // pixel is a dot of its size; a Christmas star's merged outline is shared by the stars of the
    // same shape, and beyond the paint's budget of merged points its two figures fill as one.
    void UpdatePath(float PixelsPerUnit, TXmasStarOutlines& Outlines);
    // Shrinks the star until it keeps its distance to every star of Collisions; False when it would
    // fall below MinSize (the reductions made so far stay).
    bool ShrinkIsOK(const std::vector<const TPatternXmasStarInfo*>& Collisions, float MinSize);

private:
    TPatternWeihSternTyp FSternTyp;
    TGPPointF FCenter{};
    float FGroesse = 0;
    std::unique_ptr<TGPGraphicsPath> FPath;
    bool FDot = false;
};

class TPatternXmasStar : public TPatternRepeat {
public:
    TPatternXmasStar();
    explicit TPatternXmasStar(TReader* Reader);
    // A copy of a Christmas-star pattern with its scattered stars; any other source gives the defaults.
    explicit TPatternXmasStar(const TPatternBasic* Source);
    ~TPatternXmasStar() override;

    TPatternBasic* Clone() const override { return new TPatternXmasStar(this); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* ElementFill) override;
    void AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path) override;
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override;
    TGPRectF ElementBounds() override { return TGPRectF{0, 0, FOuterSize, FOuterSize}; }
    int32_t ElementParts() const override;

    TPatternXmasStarTypeInfo* Weih() const { return FStarTypeInfo[pwtWeihnachts].get(); }
    TPatternXmasStarTypeInfo* Abgr() const { return FStarTypeInfo[pwtAbgerundet].get(); }
    TPatternXmasStarTypeInfo* Konk() const { return FStarTypeInfo[pwtKonkav].get(); }
    TPatternXmasStarTypeInfo* TypeInfo(TPatternWeihSternTyp Typ) const { return FStarTypeInfo[Typ].get(); }

    bool DoRepeat() const { return FDoRepeat; }
    void SetDoRepeat(bool Value) { FDoRepeat = Value; }
    TPatternWeihSternTyp SternTyp() const { return FSternTyp; }
    void SetSternTyp(TPatternWeihSternTyp Value) { FSternTyp = Value; }
    int32_t AnzahlSterne() const { return FAnzahlSterne; }
    void SetAnzahlSterne(int32_t Value) { FAnzahlSterne = Value; }
    const TPatternWeihSternTypen& SternArten() const { return FSternArten; }
    // In this order: Christmas stars if Weih, rounded if Abgr, concave if Konk.
    void SetSternArten(bool Abgr, bool Konk, bool Weih);
    TBlendFillType VerteilMuster() const { return FVerteilMuster; }
    void SetVerteilMuster(TBlendFillType Value) { FVerteilMuster = Value; }
    bool VerteilInverse() const { return FVerteilInverse; }
    void SetVerteilInverse(bool Value) { FVerteilInverse = Value; }
    bool Vollstaendig() const { return FVollstaendig; }
    void SetVollstaendig(bool Value) { FVollstaendig = Value; }

    // Drops the scattered stars, so that the next paint scatters anew.
    void Verteilen();
    const std::vector<std::unique_ptr<TPatternXmasStarInfo>>& RandomStars() const { return FRandomStars; }
    // Scatters over Area now (what a paint does when the stars are missing or the area changed).
    void ScatterStars(const TGPRectF& Area);

    // The random draws of a scattering: Max when both bounds are equal, else the smaller plus a whole
    // number up to their distance.
    static int32_t RandomPoints(int32_t Min, int32_t Max);
    static float RandomSize(float Min, float Max);

private:
    void FillStar(TMyGraphics* Graphics, const TGPGraphicsPath* Path, TPatternWeihSternTyp Typ, const TGPPointF& Center,
                  float Size);
    void ScatterIfNeeded(const TGPRectF& OutRect);
    // Fills FElementOutline for a repeated paint.
    void KeepElementOutline();
    // Makes the scattered stars' outlines for a paint through Graphics, unless they were made at its scale.
    void OutlineStars(const TMyGraphics* Graphics);
    void PlaceStar(const TGPRectF& Area, const QImage* Mask, TPatternWeihSternTyp Typ, TXmasStarCells& Cells,
                   std::vector<const TPatternXmasStarInfo*>& Collisions);
    void KeepInside(TPatternXmasStarInfo* Star, const TGPRectF& Area) const;

    std::array<std::unique_ptr<TPatternXmasStarTypeInfo>, 3> FStarTypeInfo;
    bool FDoRepeat = true;
    TPatternWeihSternTyp FSternTyp = pwtWeihnachts;
    int32_t FAnzahlSterne = 20;
    TPatternWeihSternTypen FSternArten{pwtWeihnachts, pwtAbgerundet, pwtKonkav};
    TBlendFillType FVerteilMuster = bfColor1;
    bool FVerteilInverse = false;
    bool FVollstaendig = true;
    float FOuterSize = 150;
    std::vector<std::unique_ptr<TPatternXmasStarInfo>> FRandomStars;
    // While a repeated paint runs: the one element outline about the origin that every element
    // copies (merging a star's two figures is far dearer than moving a copy).
    std::unique_ptr<TGPGraphicsPath> FElementOutline;
    TGPRectF FOldOutRect{};
    float FOutlineScale = 0; // device pixels a world unit the outlines were made for; 0: none made
};

// A pixel of Mask (its blue bytes as brightness) chosen with a probability that grows with its
// brightness, placed in Area: Area's origin plus the pixel position, scaled when the mask is
// smaller than the area.
TGPPointF RandomWeightedPoint(const QImage& Mask, const TGPRectF& Area);

// Round dots strewn over an area. Every dot keeps its place relative to the area, its size and its
// colour, and the dots are stored, so a layout shows the same confetti every time. Places follow a
// brightness mask of a gradient kind; colours are one colour, picks from a list or random colours of
// a brightness band; sizes are fixed or random between a least and a largest diameter.
//
// On screen the dots are drawn once into a picture of the area's size on the device and that picture
// is painted; on a printer every dot is drawn. Both place the dots alike: with Vollstaendig the dots
// stay whole inside the area on paper too.
#pragma once

#include "fills/PatternBasic.h"
#include "foundation/styles/BlendInfo.h"
#include "foundation/styles/ColorNames.h"

#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

class TGPBitmap;
class TGPSolidBrush;

// Whether the calling thread paints for a print run: then every dot is drawn instead of the screen
// picture. Set by the layout model, which keeps the flag (one for each thread).
extern bool (*KonfettiPrinting)();

// Stored as its ordinal.
enum TPatternKonfettiFarben : uint8_t { pkfEinfarbig, pkfAuswahl, pkfZufaellig };

class TPatternKonfettiBlatt : public TObject {
public:
    TPatternKonfettiBlatt(ARGB Farbe, float Groesse) : FSize(Groesse), FColor(Farbe), FHalfSize(Groesse / 2) {}
    explicit TPatternKonfettiBlatt(TReader* Reader);
    explicit TPatternKonfettiBlatt(const TPatternKonfettiBlatt* Source) : TPatternKonfettiBlatt(*Source) {}
    TPatternKonfettiBlatt(const TPatternKonfettiBlatt&) = default;
    TPatternKonfettiBlatt& operator=(const TPatternKonfettiBlatt&) = delete;

    // The dot in Brush's colour (the brush is set to it) centred at its place in OutRect.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TGPSolidBrush* Brush) const;
    void Write(TWriter* Writer) const;

    float RelPosX() const { return FRelPosX; }
    void SetRelPosX(float Value) { FRelPosX = Value; }
    float RelPosY() const { return FRelPosY; }
    void SetRelPosY(float Value) { FRelPosY = Value; }
    float Size() const { return FSize; }
    void SetSize(float Value) { ChangeSize(Value); }
    ARGB Color() const { return FColor; }
    void SetColor(ARGB Value) { FColor = Value; }

private:
    void ChangeSize(float Value);

    float FRelPosX = 0;
    float FRelPosY = 0;
    float FSize;
    ARGB FColor;
    float FHalfSize;
};

class TPatternKonfetti : public TPatternBasic {
public:
    // 1000 dots spread by Verteilen.
    TPatternKonfetti();
    // The stored dots exactly; a dot count the rest of the stream cannot hold raises the read error.
    explicit TPatternKonfetti(TReader* Reader);
    // A copy with all dots; any other source gives the defaults.
    explicit TPatternKonfetti(const TPatternBasic* Source);
    ~TPatternKonfetti() override;

    TPatternBasic* Clone() const override { return new TPatternKonfetti(static_cast<const TPatternBasic*>(this)); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    bool PaintsInOnePass() const override { return true; }
    // Whether the painting thread prints.
    void TakePaintState() override { FDrucken = KonfettiPrinting && KonfettiPrinting(); }

    int32_t BlaettchenMenge() const { return int32_t(FBlaettchen.size()); }
    // Fewer keeps the first dots; more appends new ones at (0, 0) until Verteilen.
    void SetBlaettchenMenge(int32_t Value) { ChangeBlaettchenMenge(Value); }
    TPatternKonfettiBlatt* Blatt(int32_t Index) const { return FBlaettchen.at(size_t(Index)).get(); }

    // New colours for every dot.
    void Faerben();
    // New sizes for every dot.
    void NeueGroessen();
    // New places for every dot.
    void Verteilen();
    // The rectangle of OutRect the dots' places are relative to.
    TGPRectF PlacementRect(const TGPRectF& OutRect) const;
    // The first dot a paint draws whose world square unit covers UnitPixels device pixels, when its
    // Budget for PaintPixels device pixels (PaintBudget) holds only the dots from there to the last: a million
    // dots of a centimetre cover a page a thousand times over, and the last dots drawn are the ones that
    // show. See-through dots are weighed alike: where the budget bites, the dots left out lie under many
    // layers of later dots.
    int32_t FirstDrawnDot(double UnitPixels, double PaintPixels, double Budget) const;
    // The picture the screen painting made last (null before the first or after a change).
    const TGPBitmap* CachedBitmap() const { return FBitmap.get(); }

    void FarbeAdd(ARGB Color);
    void FarbeInsert(ARGB Color, int32_t Index);
    void FarbeDelete(int32_t Index);
    void FarbeMove(int32_t FromIndex, int32_t ToIndex);
    void FarbenAnzahl(int32_t Anzahl);

    TBlendFillType VerteilMuster() const { return FVerteilMuster; }
    void SetVerteilMuster(TBlendFillType Value) { FVerteilMuster = Value; }
    bool VerteilInverse() const { return FVerteilInverse; }
    void SetVerteilInverse(bool Value) { FVerteilInverse = Value; }
    TPatternKonfettiFarben Farben() const { return FFarben; }
    void SetFarben(TPatternKonfettiFarben Value) { FFarben = Value; }
    ARGB FarbeFest() const { return FFarbeFest; }
    void SetFarbeFest(ARGB Value) { FFarbeFest = Value; }
    const std::vector<ARGB>& FarbenListe() const { return FFarbenListe; }
    void SetFarbenListe(const std::vector<ARGB>& Value) { FFarbenListe = Value; }
    TRandomColorRange FarbenZufall() const { return FFarbenZufall; }
    void SetFarbenZufall(TRandomColorRange Value) { FFarbenZufall = Value; }
    bool FarbenGrau() const { return FFarbenGrau; }
    void SetFarbenGrau(bool Value) { FFarbenGrau = Value; }
    float MinGroesse() const { return FMinGroesse; }
    void SetMinGroesse(float Value) { ChangeMinGroesse(Value); }
    float MaxGroesse() const { return FMaxGroesse; }
    void SetMaxGroesse(float Value) { ChangeMaxGroesse(Value); }
    bool Vollstaendig() const { return FVollstaendig; }
    void SetVollstaendig(bool Value) { ChangeVollstaendig(Value); }

    // Device pixels the screen picture holds at most; a larger area is drawn into a smaller picture.
    static constexpr int64_t MaxBitmapPixels = 16'000'000;

private:
    void ChangeBlaettchenMenge(int32_t Value);
    void ChangeMinGroesse(float Value);
    void ChangeMaxGroesse(float Value);
    void ChangeVollstaendig(bool Value);
    void SizesChanged();
    // 1000 dots of the least size, spread.
    void MakeDefaultDots();
    ARGB NewColor() const;
    float NewSize() const;
    void DrawDots(TMyGraphics* Graphics, const TGPRectF& Area, int32_t First) const;
    void PrintDots(TMyGraphics* Graphics, const TGPRectF& Area, int32_t First) const;

    std::vector<std::unique_ptr<TPatternKonfettiBlatt>> FBlaettchen;
    bool FDrucken = false;
    TBlendFillType FVerteilMuster = bfColor1;
    bool FVerteilInverse = false;
    TPatternKonfettiFarben FFarben = pkfZufaellig;
    ARGB FFarbeFest = 0xFFFFD700;
    std::vector<ARGB> FFarbenListe{0xFFFF0000, 0xFF0000FF, 0xFF008000, 0xFFFFFF00};
    TRandomColorRange FFarbenZufall = rcrBright;
    bool FFarbenGrau = false;
    float FMinGroesse = 25;
    float FMaxGroesse = 25;
    bool FVollstaendig = true;
    float FOutWidth = 0;
    float FOutHeight = 0;
    QSize FBitmapPixels;
    int32_t FBitmapFirstDot = 0;
    std::unique_ptr<TGPBitmap> FBitmap;
    bool FFesteGroesse = true;
    int32_t FDeltaGroesse = 0;
};

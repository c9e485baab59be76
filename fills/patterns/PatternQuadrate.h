// One block of Spalten x Reihen squares placed in the area by alignment and margins. Every square
// keeps its own colours, gradient kind and turn in a grid that is stored with the pattern, so random
// colourings and turns stay the same until Faerben or Drehen draws them anew.
#pragma once

#include "drawing/gdiplus/GeometryHelpers.h"
#include "fills/PatternBasic.h"
#include "foundation/styles/BlendInfo.h"
#include "foundation/styles/ColorNames.h"

#include <cstdint>
#include <memory>
#include <vector>

// Stored as its ordinal.
enum TPatternQuadrateFarben : uint8_t { pqfEinfarbig, pqfAuswahl, pqfZufaellig, pqfVerlaufQ, pqfVerlaufF };

// Squares a block holds at most (the dialog offers up to 500 x 500); a stored block beyond it is a
// refused record.
inline constexpr int64_t MaxQuadrate = 250000;

class TPatternQuadratInfo : public TObject {
public:
    TPatternQuadratInfo(ARGB Farbe1, ARGB Farbe2, TBlendFillType Verlauf)
        : FColor1(Farbe1), FColor2(Farbe2), FVerlauf(Verlauf)
    {
    }
    explicit TPatternQuadratInfo(TReader* Reader);
    explicit TPatternQuadratInfo(const TPatternQuadratInfo* Source)
        : FColor1(Source->FColor1), FColor2(Source->FColor2), FVerlauf(Source->FVerlauf), FDrehung(Source->FDrehung)
    {
    }

    // One colour; the second colour and the turn stay.
    void SetEinfarbig(ARGB Farbe)
    {
        FColor1 = Farbe;
        FVerlauf = bfColor1;
    }
    void SetVerlauf(ARGB Farbe1, ARGB Farbe2, TBlendFillType Verlauf)
    {
        FColor1 = Farbe1;
        FColor2 = Farbe2;
        FVerlauf = Verlauf;
    }
    // The square centred on (X, Y), turned about its centre.
    void Draw(TMyGraphics* Graphics, float X, float Y, float HalfSize, float Size) const;
    void Write(TWriter* Writer) const;

    ARGB Color1() const { return FColor1; }
    void SetColor1(ARGB Value) { FColor1 = Value; }
    ARGB Color2() const { return FColor2; }
    void SetColor2(ARGB Value) { FColor2 = Value; }
    TBlendFillType Verlauf() const { return FVerlauf; }
    void SetVerlauf(TBlendFillType Value) { FVerlauf = Value; }
    float Drehung() const { return FDrehung; }
    void SetDrehung(float Value) { FDrehung = Value; }

private:
    ARGB FColor1;
    ARGB FColor2;
    TBlendFillType FVerlauf;
    float FDrehung = 0;
};

class TPatternQuadrateReihe : public TObject {
public:
    TPatternQuadrateReihe(int32_t Spalten, ARGB Farbe1, ARGB Farbe2, TBlendFillType Verlauf);
    // A square count that the rest of the stream cannot hold raises the read error.
    explicit TPatternQuadrateReihe(TReader* Reader);
    explicit TPatternQuadrateReihe(const TPatternQuadrateReihe* Source);

    int32_t Count() const { return int32_t(FQuadrate.size()); }
    // New squares white on black; a smaller count drops the squares beyond.
    void ChangeSpalten(int32_t Spalten);
    // Index outside the row: EListError.
    TPatternQuadratInfo* GetItem(int32_t Index) const;
    // Puts Value at Index and frees the square that was there.
    void SetItem(int32_t Index, TPatternQuadratInfo* Value);
    void Add(TPatternQuadratInfo* Value) { FQuadrate.emplace_back(Value); }
    void Write(TWriter* Writer) const;

private:
    std::vector<std::unique_ptr<TPatternQuadratInfo>> FQuadrate;
};

class TPatternQuadrate : public TPatternBasic {
public:
    TPatternQuadrate();
    // A grid with fewer rows or squares than the counts (a damaged file) is completed with squares
    // in the pattern's colours; counts below 0 or a block above MaxQuadrate raise the read error.
    explicit TPatternQuadrate(TReader* Reader);
    // A copy of a squares pattern with its grid; any other source gives the defaults.
    explicit TPatternQuadrate(const TPatternBasic* Source);
    ~TPatternQuadrate() override;

    TPatternBasic* Clone() const override { return new TPatternQuadrate(static_cast<const TPatternBasic*>(this)); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    // The block placed in OutRect; squares beyond it are cut by the caller's clip.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;

    // Col and Row inside the grid, else EListError.
    TPatternQuadratInfo* GetQuadrat(int32_t Col, int32_t Row) const;
    // Frees the square that was there.
    void SetQuadrat(int32_t Col, int32_t Row, TPatternQuadratInfo* Value);
    int32_t RowCount() const { return int32_t(FQuadrate.size()); }

    // New colours for every square by Farben.
    void Faerben();
    // New turns for every square from Drehung, spread by DrehVerlauf.
    void Drehen();

    // Colour list edits, each followed by Faerben.
    void FarbeAdd(ARGB Color);
    void FarbenAnzahl(int32_t Anzahl);
    void FarbeDelete(int32_t Index);
    void FarbeInsert(ARGB Color, int32_t Index);
    void FarbeMove(int32_t FromIndex, int32_t ToIndex);

    int32_t Reihen() const { return FReihen; }
    void SetReihen(int32_t Value);
    int32_t Spalten() const { return FSpalten; }
    void SetSpalten(int32_t Value);
    float Groesse() const { return FGroesse; }
    void SetGroesse(float Value) { FGroesse = Value; }
    float Zwischenraum() const { return FZwischenraum; }
    void SetZwischenraum(float Value) { FZwischenraum = Value; }
    float Drehung() const { return FDrehung; }
    void SetDrehung(float Value);
    TBlendFillType DrehVerlauf() const { return FDrehVerlauf; }
    void SetDrehVerlauf(TBlendFillType Value);
    bool DrehInverse() const { return FDrehInverse; }
    void SetDrehInverse(bool Value);
    bool DrehZufall() const { return FDrehZufall; }
    void SetDrehZufall(bool Value);
    TPatternQuadrateFarben Farben() const { return FFarben; }
    void SetFarben(TPatternQuadrateFarben Value);
    TBlendFillType FarbVerlauf() const { return FFarbVerlauf; }
    void SetFarbVerlauf(TBlendFillType Value);
    ARGB Farbe1() const { return FFarbe1; }
    void SetFarbe1(ARGB Value);
    ARGB Farbe2() const { return FFarbe2; }
    void SetFarbe2(ARGB Value);
    const std::vector<ARGB>& FarbenListe() const { return FFarbenListe; }
    void SetFarbenListe(const std::vector<ARGB>& Value) { FFarbenListe = Value; }
    TRandomColorRange FarbenZufall() const { return FFarbenZufall; }
    void SetFarbenZufall(TRandomColorRange Value);
    bool FarbenGrau() const { return FFarbenGrau; }
    void SetFarbenGrau(bool Value);
    float HAbstand() const { return FHAbstand; }
    void SetHAbstand(float Value) { FHAbstand = Value; }
    float VAbstand() const { return FVAbstand; }
    void SetVAbstand(float Value) { FVAbstand = Value; }
    TRectAlign HAlign() const { return FHAlign; }
    void SetHAlign(TRectAlign Value) { FHAlign = Value; }
    TRectAlign VAlign() const { return FVAlign; }
    void SetVAlign(TRectAlign Value) { FVAlign = Value; }

private:
    void CompleteGrid();
    // Calls Visit(square, x, y) for every square, row by row, x and y starting at Start and going
    // on by one step of size and gap at a time.
    template <class F>
    void ForEachSquare(float Start, F Visit) const;

    std::vector<std::unique_ptr<TPatternQuadrateReihe>> FQuadrate;
    int32_t FReihen = 10;
    int32_t FSpalten = 10;
    float FGroesse = 30;
    float FZwischenraum = 10;
    float FDrehung = 0;
    TBlendFillType FDrehVerlauf = bfColor1;
    bool FDrehInverse = false;
    bool FDrehZufall = false;
    TPatternQuadrateFarben FFarben = pqfEinfarbig;
    TBlendFillType FFarbVerlauf = bfColor1;
    ARGB FFarbe1 = 0xFFBA55D3;
    ARGB FFarbe2 = 0x00FFFFFF;
    std::vector<ARGB> FFarbenListe{0xFFDB7093, 0xFFD2B48C, 0xFFDA70D6, 0xFFBDB76B};
    TRandomColorRange FFarbenZufall = rcrMiddle;
    bool FFarbenGrau = false;
    float FHAbstand = 20;
    float FVAbstand = 20;
    TRectAlign FHAlign = raCenter;
    TRectAlign FVAlign = raCenter;
};

// A texture of randomly scattered threads, straight or curved, in one or more colours. The tile is
// drawn four times larger than it is painted and scaled down once, then tiled from the origin of the
// drawing surface (a tile pixel is one drawing unit). Only the settings are stored: the texture's
// random numbers are seeded from them, so equal settings always draw the same picture.
#pragma once

#include "fills/PatternBasic.h"

#include <cstdint>
#include <memory>
#include <vector>

class TGPTextureBrush;
class TPatternRandomGen;

// The tile side the texture is built with at most (the dialog offers up to 1024 pixels).
inline constexpr int32_t MaxThreadPatternSize = 1024;
// Thread points one texture plots at most; more threads, longer or thicker ones are cut off there.
inline constexpr int64_t MaxThreadPlots = 16'000'000;

class TPatternThreads : public TPatternBasic {
public:
    TPatternThreads();
    explicit TPatternThreads(TReader* Reader);
    // The settings of a thread pattern and its texture; any other source gives the defaults.
    explicit TPatternThreads(const TPatternBasic* Source);
    ~TPatternThreads() override;

    TPatternBasic* Clone() const override { return new TPatternThreads(static_cast<const TPatternBasic*>(this)); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    // OutRect filled with the tiled texture; nothing without one.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    bool PaintsInOnePass() const override { return true; }

    // Draws the texture of the settings; none when there is no colour or the tile side lies
    // outside 1 to MaxThreadPatternSize.
    void CreateTexture();
    // "Muster neu erzeugen": another picture of the same settings, kept by copies of this pattern until
    // it is read again (the record holds only the settings, so a read pattern draws its first picture).
    void NewVariation();
    TGPTextureBrush* FillBrush() const { return FFillBrush.get(); }

    int32_t FarbenAnzahl() const { return int32_t(FFarben.size()); }
    // 0x00FFFFFF outside the list.
    ARGB GetFarbe(int32_t Index) const;
    // Outside the list nothing happens.
    void SetFarbe(int32_t Index, ARGB Value);
    void AddFarbe(ARGB Color);
    // Outside the list nothing happens.
    void DeleteFarbe(int32_t Index);
    // Both indices inside the list, else nothing happens.
    void MoveFarbe(int32_t FromIndex, int32_t ToIndex);

    bool Bezier() const { return FBezier; }
    void SetBezier(bool Value) { FBezier = Value; }
    int32_t PatternSize() const { return FPatternSize; }
    void SetPatternSize(int32_t Value) { FPatternSize = Value; }
    int32_t Anzahl() const { return FAnzahl; }
    void SetAnzahl(int32_t Value) { FAnzahl = Value; }
    int32_t Laenge() const { return FLaenge; }
    void SetLaenge(int32_t Value) { FLaenge = Value; }
    double Drehung() const { return FDrehung; }
    void SetDrehung(double Value) { FDrehung = Value; }
    int32_t Abweichung() const { return FAbweichung; }
    void SetAbweichung(int32_t Value) { FAbweichung = Value; }
    int32_t Rundung() const { return FRundung; }
    void SetRundung(int32_t Value) { FRundung = Value; }
    int32_t Dicke() const { return FDicke; }
    void SetDicke(int32_t Value) { FDicke = Value; }
    bool Zufall() const { return FZufall; }
    void SetZufall(bool Value) { FZufall = Value; }
    bool Quer() const { return FQuer; }
    void SetQuer(bool Value) { FQuer = Value; }

private:
    ARGB ThreadColor(TPatternRandomGen& Gen) const;
    // The seed of the texture's generator: a hash of the stored record.
    uint32_t TextureSeed() const;

    bool FBezier = false;
    int32_t FPatternSize = 256;
    int32_t FAnzahl = 300;
    int32_t FLaenge = 300;
    double FDrehung = 0;
    int32_t FAbweichung = 0;
    int32_t FRundung = 180;
    int32_t FDicke = 1;
    bool FZufall = false;
    bool FQuer = false;
    std::vector<ARGB> FFarben{0xFF008000};
    std::unique_ptr<TGPTextureBrush> FFillBrush;
    uint32_t FVariation = 0;
};

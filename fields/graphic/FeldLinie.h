// The line field: a horizontal line, a vertical line or a rectangular frame, drawn as a coloured
// band (solid or gradient) and optionally decorated with a row of pattern elements along the line.
// It has no text, no fill description and paints no shadow.
#pragma once

#include "document/fields/FeldBasis.h"
#include "foundation/styles/BlendInfo.h"

#include <cstdint>

class TGPGraphicsPath;

enum TLinienType : uint8_t { ltRahmen, ltHLinie, ltVLinie };
enum TMusterType : uint8_t { mtKeins, mtRechteck, mtOval, mtRaute, mtSechseck, mtSchraeg1, mtSchraeg2 };

class TFeldLinie : public TFeldBasis {
public:
    TFeldLinie(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldLinie(const TFeldBasis* Source);
    TFeldLinie(const TFeldBasis* Source, float OffsetX, float OffsetY);

    // Values read from a file are kept as stored; an unknown line type or element shape draws nothing.
    TLinienType LinienType() const { return FLinienType; }
    void SetLinienType(TLinienType Value) { FLinienType = Value; }
    float Dicke() const { return FDicke; }
    void SetDicke(float Value) { FDicke = Value; }
    bool Hintergrund() const { return FHintergrund; }
    void SetHintergrund(bool Value) { FHintergrund = Value; }
    TColorInfo& HFuellung() { return FHFuellung; }
    const TColorInfo& HFuellung() const { return FHFuellung; }
    bool Muster() const { return FMuster; }
    void SetMuster(bool Value) { FMuster = Value; }
    TMusterType MusterType() const { return FMusterType; }
    void SetMusterType(TMusterType Value) { FMusterType = Value; }
    TColorInfo& MFuellung() { return FMFuellung; }
    const TColorInfo& MFuellung() const { return FMFuellung; }
    // Percent: thickness of the pattern against the line, element length and gap against the pattern.
    int32_t MusterDicke() const { return FMDicke; }
    void SetMusterDicke(int32_t Value) { FMDicke = Value; }
    int32_t MusterLaenge() const { return FMLaenge; }
    void SetMusterLaenge(int32_t Value) { FMLaenge = Value; }
    int32_t MusterAbstand() const { return FMAbstand; }
    void SetMusterAbstand(int32_t Value) { FMAbstand = Value; }

    // One horizontal (vertical) line or frame side: OutRect is the whole field (gradients span it),
    // LineRect the band. Reverse lays the elements from the far end. The property pages draw their
    // previews of the pattern kinds with it.
    void PaintHorzLine(TMyGraphics* Graphics, const TGPRectF& OutRect, const TGPRectF& LineRect,
                       TMusterType Muster, bool FramePart, bool Reverse) const;
    void PaintVertLine(TMyGraphics* Graphics, const TGPRectF& OutRect, const TGPRectF& LineRect,
                       TMusterType Muster, bool FramePart, bool Reverse) const;
    // The element outlines of a horizontal (vertical) pattern band P along the line L. False, and no
    // outline, when the pattern step is too small for the line: more elements than any label shows, or,
    // given the Graphics they are for, more than a few for each device pixel along the line.
    bool AddHorzElements(TGPGraphicsPath* Path, const TGPRectF& P, const TGPRectF& L, TMusterType Muster, bool Reverse,
                         const TMyGraphics* Graphics = nullptr) const;
    bool AddVertElements(TGPGraphicsPath* Path, const TGPRectF& P, TMusterType Muster, bool Reverse,
                         const TMyGraphics* Graphics = nullptr) const;
    void PaintLinie(TMyGraphics* Graphics, const TGPRectF& R) const;

    // ---- virtual operations
    QString CalcFeldName() const override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;
    void CopyValues(const TFeldBasis* Source) override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;

private:
    void InitLinie();
    void CopyLinie(const TFeldBasis* Source);
    bool BandShown() const { return !FMuster || FHintergrund; }
    // One line or side; SkipBand when the frame's stroke has painted the band already.
    void PaintSide(TMyGraphics* Graphics, const TGPRectF& O, const TGPRectF& L, TMusterType Muster, bool FramePart,
                   bool Reverse, bool Vertical, bool SkipBand) const;

    TLinienType FLinienType = ltHLinie;
    float FDicke = 50;
    bool FHintergrund = true;
    TColorInfo FHFuellung;
    bool FMuster = false;
    TMusterType FMusterType = mtKeins;
    TColorInfo FMFuellung;
    int32_t FMDicke = 100;
    int32_t FMLaenge = 200;
    int32_t FMAbstand = 200;
};

// Registers the line field with the field factory.
void RegisterFeldLinie();

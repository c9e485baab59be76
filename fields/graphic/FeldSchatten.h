// The shadow settings every field owns (drop shadow, glow or fading band round its outline), their
// record inside the field base record, and their painting.
#pragma once

#include "drawing/text/PathEffects.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <cstdint>

class TGPGraphicsPath;
class TMyGraphics;
class TReader;
class TWriter;

enum TSchattenArt : uint8_t { saKeine, saSchatten, saGluehen, saVerlauf };

class TFeldSchatten : public TObject {
public:
    TFeldSchatten() = default;

    void Assign(const TFeldSchatten* Source);
    // Paints the effect round Path (the unrotated outline centred on the origin); Angle in degrees.
    // The drawing state is the same afterwards.
    void Paint(TMyGraphics* Graphics, const TGPGraphicsPath* Path, float Angle) const;
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

    // Stored as bytes: any value read is kept, an unknown kind paints nothing.
    TSchattenArt Art() const { return FSchattenArt; }
    void SetArt(TSchattenArt Value) { FSchattenArt = Value; }
    TGPShadowDirection Richtung() const { return FSchattenRichtung; }
    void SetRichtung(TGPShadowDirection Value) { FSchattenRichtung = Value; }
    // Offset of the drop shadow, width of glow and band; tenths of a millimetre.
    float Breite() const { return FBreite; }
    void SetBreite(float Value) { FBreite = Value; }
    ARGB SchattenFarbe() const { return FSchattenFarbe; }
    void SetSchattenFarbe(ARGB Value) { FSchattenFarbe = Value; }
    ARGB GluehFarbe() const { return FGluehFarbe; }
    void SetGluehFarbe(ARGB Value) { FGluehFarbe = Value; }
    ARGB VerlaufFarbe() const { return FVerlaufFarbe; }
    void SetVerlaufFarbe(ARGB Value) { FVerlaufFarbe = Value; }
    bool HarterSchatten() const { return FHarterSchatten; }
    void SetHarterSchatten(bool Value) { FHarterSchatten = Value; }

private:
    void PaintFeathered(TMyGraphics* Graphics, const TGPGraphicsPath* Path, float Angle, ARGB Color,
                        float CoreRatio) const;

    TSchattenArt FSchattenArt = saKeine;
    TGPShadowDirection FSchattenRichtung = sdBottomRight;
    float FBreite = 20;
    ARGB FSchattenFarbe = 0xCC808080;
    ARGB FGluehFarbe = 0xCCC0C0C0;
    ARGB FVerlaufFarbe = 0xFF0000FF;
    bool FHarterSchatten = false;
};

/*
 * Holds a field's shadow settings, saves and loads them, and draws the chosen effect round an
 * outline. Paint picks the effect by kind: the drop shadow goes straight to DrawPathShadow, while
 * glow and band share PaintFeathered and differ in colour and core ratio. Read and Write must keep
 * the same order of values, as the record carries no names. The free functions at the end forward
 * to the object and need a non-null Schatten.
 */
#include "fields/graphic/FeldSchatten.h"

#include "document/fields/FeldBasis.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/GraphicsPath.h"

void TFeldSchatten::Assign(const TFeldSchatten* Source)
{
    if (Source && Source != this)
        *this = *Source;
}

void TFeldSchatten::Read(TReader* Reader)
{
    // The value is cut to a byte before it becomes a kind: 258 turns into 2 (saGluehen), while 7
    // stays 7 and matches no case in Paint.
    FSchattenArt = static_cast<TSchattenArt>(static_cast<uint8_t>(Reader->ReadInteger()));
    FSchattenRichtung = static_cast<TGPShadowDirection>(static_cast<uint8_t>(Reader->ReadInteger()));
    FBreite = static_cast<float>(Reader->ReadFloat());
    FSchattenFarbe = static_cast<ARGB>(Reader->ReadInt64());
    FGluehFarbe = static_cast<ARGB>(Reader->ReadInt64());
    FVerlaufFarbe = static_cast<ARGB>(Reader->ReadInt64());
    FHarterSchatten = Reader->ReadBoolean();
}

void TFeldSchatten::Write(TWriter* Writer) const
{
    Writer->WriteInteger(static_cast<int32_t>(FSchattenArt));
    Writer->WriteInteger(static_cast<int32_t>(FSchattenRichtung));
    Writer->WriteFloat(FBreite);
    // Widened to 64 bits because an opaque colour does not fit a signed 32-bit integer: 0xCC808080
    // is 3430973568, and Read takes it back with ReadInt64.
    Writer->WriteInteger(static_cast<int64_t>(FSchattenFarbe));
    Writer->WriteInteger(static_cast<int64_t>(FGluehFarbe));
    Writer->WriteInteger(static_cast<int64_t>(FVerlaufFarbe));
    Writer->WriteBoolean(FHarterSchatten);
}

void TFeldSchatten::PaintFeathered(TMyGraphics* Graphics, const TGPGraphicsPath* Path, float Angle, ARGB Color,
                                   float CoreRatio) const
{
    // Rotation comes before the clip so that the excluded outline turns with the effect. Neither
    // is undone here; the guard in Paint does that.
    if (Angle != 0)
        Graphics->RotateTransform(-Angle, MatrixOrderPrepend);
    // The effect shows outside the outline only.
    Graphics->SetClip(Path, CombineModeExclude);
    DrawPathFeathered(Graphics, Path, Color, FBreite, CoreRatio, true);
}

void TFeldSchatten::Paint(TMyGraphics* Graphics, const TGPGraphicsPath* Path, float Angle) const
{
    if (FSchattenArt != saSchatten && FSchattenArt != saGluehen && FSchattenArt != saVerlauf)
        return;
    TGraphicsStateGuard guard(Graphics);
    switch (FSchattenArt) {
    case saSchatten:
        // The angle is handed over instead of being applied to Graphics, and the last argument is
        // the setting inverted: a hard shadow passes false.
        DrawPathShadow(Graphics, Path, Angle, FBreite, FSchattenFarbe, FSchattenRichtung, !FHarterSchatten);
        break;
    case saGluehen: PaintFeathered(Graphics, Path, Angle, FGluehFarbe, 0.0f); break;
    case saVerlauf: PaintFeathered(Graphics, Path, Angle, FVerlaufFarbe, 0.2f); break;
    default: break;
    }
}

// ---------------------------------------------------------------- the field base's access

TFeldSchatten* CreateFeldSchatten() { return new TFeldSchatten(); }

void DestroyFeldSchatten(TFeldSchatten* Schatten) { delete Schatten; }

void AssignFeldSchatten(TFeldSchatten* Schatten, const TFeldSchatten* Source) { Schatten->Assign(Source); }

void ReadFeldSchatten(TFeldSchatten* Schatten, TReader* Reader) { Schatten->Read(Reader); }

void WriteFeldSchatten(const TFeldSchatten* Schatten, TWriter* Writer) { Schatten->Write(Writer); }

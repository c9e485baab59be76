// The shared frames of both barcode dialogs (font, position and size, snap point) on their pages,
// wired to the dialog's barcode field and its change protocol.
#pragma once

class TBarcodeFeld;
class TFeldDialog;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraSchrift;
class TMyTabSheet;

struct TBarcodeDlgFrames {
    TFraSchrift* Schrift;
    TFraLageGroesse* LageGroesse;
    TFraEinrastpunkt* Einrastpunkt;
};

TBarcodeDlgFrames HostBarcodeDlgFrames(TFeldDialog* Dlg, TMyTabSheet* TSSchrift, TMyTabSheet* TSLageGroesse,
                                       TMyTabSheet* TSEinrastpunkt);
// Shows Feld in the three frames.
void ShowBarcodeDlgFrames(const TBarcodeDlgFrames& Frames, TBarcodeFeld* Feld);

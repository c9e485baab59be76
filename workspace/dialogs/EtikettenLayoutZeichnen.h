// How the sheet layout dialog draws a sheet: every label outlined and numbered (blue for the first
// kind, green for the second, a silver continuation row on endless paper), and the red dimension of
// the value being edited. Everything in tenths of a millimetre; the preview and the test print share it.
#pragma once

#include "document/sheets/EtikettenBlatt.h"

class QPainter;

enum TBemassung : uint8_t {
    bmKeine,
    bmSHoehe,
    bmSBreite,
    bmHoehe1,
    bmBreite1,
    bmRandL1,
    bmRandO1,
    bmSpAbst1,
    bmReiAbst1,
    bmHoehe2,
    bmBreite2,
    bmRandL2,
    bmRandO2,
    bmSpAbst2,
    bmReiAbst2,
    bmDurchmA,
    bmDurchmI,
    bmVRandL,
    bmVRandO,
    bmLochL
};

struct TLayoutZeichnung {
    bool Vorschau = true; // "E" and the silver row; the test print writes "Etikett"
    bool Endlos = false;  // a silver continuation row follows in the preview
    bool MitArt2 = false; // the second kind is drawn
};

void ZeichneEtikettenLayout(QPainter& Painter, const TEtikettenBlatt& Blatt, const TLayoutZeichnung& Art);
// The dimension of one value; Gedreht when the sheet is shown turned by -90°.
void ZeichneBemassung(QPainter& Painter, const TEtikettenBlatt& Blatt, TBemassung Bemassung, bool Gedreht);

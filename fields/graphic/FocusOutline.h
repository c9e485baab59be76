// The selection outline of a shaped field: its outline path, built about the field centre, drawn as
// the rubber band of the work area at the field's place and angle.
#pragma once

class TFeldBasis;
class TGPGraphicsPath;

// Path lies centred on the origin, unrotated; each figure becomes one closed polygon.
void DrawFieldOutline(const TFeldBasis* Feld, const TGPGraphicsPath* Path);

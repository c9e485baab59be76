// Who gave a painter its present clip: drawing objects that share one painter (a printer's, a widget's)
// each set their own clip on it, and a clip given again costs a printed page a new graphics state and
// the raster engine new clip data. Every clip given to a shared painter takes a new stamp; an object
// whose stamp is still the painter's knows its clip stands. Anything that changes a shared painter's
// clip without restoring it afterwards takes a stamp as well.
//
// Stamps are kept per thread for a few painters; a painter not among them (used on another thread, or
// pushed out by newer ones) has no stamp, so its clip is given again: never a clip wrongly kept.
#pragma once

#include <cstdint>

class QPainter;

// A new stamp for Painter's clip, to remember beside the clip just given.
uint64_t StampPainterClip(const QPainter* Painter);

// Whether Painter's clip is still the one given under Stamp on this thread.
bool PainterClipStamped(const QPainter* Painter, uint64_t Stamp);

// One hidden rich edit for the whole program and the painter that draws RTF into a rectangle of any
// canvas through it, as the font dialogs' previews do.
#pragma once

#include "platform/gdi/WinTypes.h"

#include <QByteArray>

#include <cstdint>

class QPainter;
class TMyRichEdit;

// The shared control: made hidden on first use, freed when the application ends.
TMyRichEdit* SharedRichEdit();

enum TRichTextVAlign : uint8_t { rvaTop, rvaCenter, rvaBottom };

// Draws Text (RTF) into Rect (pixels of the canvas) and returns the height the text took, in pixels of
// the canvas, or of Resolution (dots per inch) when that is not 0. Only what fits the rectangle is drawn,
// in whole lines; the shared control is left empty.
int32_t PaintRichText(QPainter* Canvas, const QByteArray& Text, const TRect& Rect, uint8_t VAlign,
                      int32_t Resolution);

// The printed text as a text layer: text fields draw their characters as outlines, which leaves a
// PDF file without words to search or copy. On paper the same text is laid once more as invisible
// text over the outlines.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QString>

class TFontInfo;
class TMyGraphics;
class TTextInfo;

// Draws Text fully transparent into TextRect of the field's centred frame, turned with the field.
void PaintTextLayer(TMyGraphics* Graphics, const QString& Text, const TGPRectF& TextRect, const TFontInfo* FontInfo,
                    const TTextInfo* TextInfo, float FldAngle);

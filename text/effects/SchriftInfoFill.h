// The text effects' use of the fill description, in one place: the default fill of text, copying,
// the record in its two forms, the used-resource mark and painting into a rectangle.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "text/effects/SchriftInfo.h"

class TFillInfo;
class TMyGraphics;
class TReader;
class TWriter;

// A two-colour blend (white to yellow), switched on.
TFillInfo* NewTextFill();
void CopyTextFill(TFillInfo* Target, const TFillInfo* Source);
void ReadTextFill(TReader* Reader, TFillInfo* Fill);
// The fill record of sub-version 12 and older; True when it has a background fill.
bool ReadTextFillV12(TReader* Reader, TFillInfo* Fill);
void WriteTextFill(TWriter* Writer, const TFillInfo* Fill);
void UpdateTextFillResources(TFillInfo* Fill);
// Paints the fill into FillRect (no stripes); False when there is no fill description to paint.
bool PaintTextFill(const TFillInfo* Fill, TMyGraphics* Graphics, const TGPRectF& FillRect);

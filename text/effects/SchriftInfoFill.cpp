// The fill description is not yet part of the program: text has no fill description, writes no
// fill record and paints the fill kind in the font colour.
#include "text/effects/SchriftInfoFill.h"

void TFillInfoDeleter::operator()(TFillInfo*) const {}

TFillInfo* NewTextFill() { return nullptr; }
void CopyTextFill(TFillInfo*, const TFillInfo*) {}
void ReadTextFill(TReader*, TFillInfo*) {}
bool ReadTextFillV12(TReader*, TFillInfo*) { return false; }
void WriteTextFill(TWriter*, const TFillInfo*) {}
void UpdateTextFillResources(TFillInfo*) {}
bool PaintTextFill(const TFillInfo*, TMyGraphics*, const TGPRectF&) { return false; }

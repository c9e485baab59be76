// The captions of the path-type lists of curved text, as the lists show them.
#pragma once

#include <QString>

#include <cstdint>

// Line Index of TextPfadTypNamen as a list shows it: its "%d" is the number of the free curve's points.
QString TextPfadTypCaption(int32_t Index, int32_t CurvePoints);
// The number of points of a new text's free curve.
int32_t DefaultCurvePointCount();

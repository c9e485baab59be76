// Breaking texts into lines character by character (for text on concentric rings) and placing
// rows of short text items inside a rectangle.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QString>
#include <QStringList>
#include <vector>

class TMyGraphics;
class TGPFont;
class TGPStringFormat;

// One wrapped line: its characters, their summed width and each character's width.
struct TTextLine {
    QString tlText;
    float tlLength = 0;
    std::vector<float> tlWidths;
};
using TTextLines = std::vector<TTextLine>;

// Top-left corner of each text item.
using TTxtPos = std::vector<TGPPointF>;
using TGPColors = std::vector<ARGB>;

// Position (from 1) of the last break character of Text, 0 for none; one less for the characters
// that begin the next line (blank, "$", "(", "{", "[", "<", "€").
int32_t LastBreakPos(const QString& Text);
// True for the characters LastBreakPos breaks at, before or after them.
bool IsBreakChar(QChar C);

// Takes the next line of Text from Index (from 1) into Lines; Index is left at the first character
// of the following line. Without WordWrap a line that does not fit ends in "…" and the rest of its
// paragraph is dropped. Format is not used.
void WrapTextLine(TMyGraphics* Graphics, const TGPFont* Font, const TGPStringFormat* Format, const QString& Text,
                  int32_t& Index, float MaxWidth, bool WordWrap, TTextLines& Lines);

// Lines for rings from Radius inward, one "Xy" height apart, each as long as the arc from
// StartAngle to EndAngle (degrees) on its ring. Reverse is not used.
void WrapTextOnArcs(TMyGraphics* Graphics, const TGPFont* Font, const TGPStringFormat* Format, const QString& Text,
                    float Radius, float StartAngle, float EndAngle, bool Reverse, bool WordWrap, TTextLines& Lines);

// Rows of items in Rect, justified by the StringAlignment values HorzJustify and VertJustify. An item
// whose colour is not 0 gets Gap on each side; BreakIndex starts a new row (-1 for none).
void LayoutTextItems(TMyGraphics* Graphics, const TGPFont* Font, const TGPRectF& Rect, const QStringList& Texts,
                     int32_t HorzJustify, int32_t VertJustify, float Gap, float LineHeight, int32_t BreakIndex,
                     TTxtPos& Positions, const TGPColors& Colors);

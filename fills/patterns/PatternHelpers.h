// Pieces the pattern kinds share: the outline pen of one paint, the gradient from an element's
// outline to its centre through an element fill's colour list, and the reading of counts.
#pragma once

#include "drawing/gdiplus/GPExtPen.h"
#include "fills/PaintCost.h"
#include "foundation/styles/BlendInfo.h"
#include "foundation/styles/LineStyle.h"

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

class QPainterPath;
class TGPGraphicsPath;
class TMyGraphics;
class TPatternFill;
class TReader;

// Runs Done when the scope ends, also when painting raises (the pens of one paint are dropped so).
template <class F>
class TPaintEnd {
public:
    explicit TPaintEnd(F Done) : FDone(Done) {}
    ~TPaintEnd() { FDone(); }
    TPaintEnd(const TPaintEnd&) = delete;
    TPaintEnd& operator=(const TPaintEnd&) = delete;

private:
    F FDone;
};

// Defines Class::SetName(Type Value): nothing when Value equals Field, else Field takes it and Then()
// runs (the caches or the squares that depend on it are made anew).
#define PATTERN_CHANGE_SETTER(Class, Name, Type, Field, Then)                                                          \
    void Class::Set##Name(Type Value)                                                                                  \
    {                                                                                                                  \
        if (Value == Field)                                                                                            \
            return;                                                                                                    \
        Field = Value;                                                                                                 \
        Then();                                                                                                        \
    }

// The pen of a used line style for the time of one paint; nil when the line is not drawn.
std::unique_ptr<TGPExtPen> PatternLinePen(const TLineStyle* Line);

// The area Pen covers when it strokes Path, for the elements of one paint through Graphics that
// share that outline (moved or turned): stroking the same curves anew for each of thousands of
// elements costs most of such a paint. Nil without a pen or outline, and on devices other than a
// picture (a printer keeps its strokes as lines).
std::unique_ptr<QPainterPath> PatternStrokeArea(TMyGraphics* Graphics, const TGPExtPen* Pen,
                                                const TGPGraphicsPath& Path);
// Fills Area moved by Offset (world units) with Pen's brush, or its colour.
void FillPatternStroke(TMyGraphics* Graphics, const TGPExtPen* Pen, const QPainterPath& Area, const TGPPointF& Offset);

// Fills Path with a gradient from its outline to its centre through Fill's colour list (the colours
// drawn in turn; Reverse puts the first one on the outline). Nothing for an empty list.
void FillPathCenterBlend(TMyGraphics* Graphics, const TGPGraphicsPath* Path, TPatternFill* Fill, bool Reverse);
// The same with the colours and their places already taken from the list.
void FillPathCenterBlend(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const std::vector<ARGB>& Colors,
                         const std::vector<float>& Positions);

// A count read from a record, refused with the read error when negative or when the rest of the
// stream cannot hold that many items of at least ItemBytes bytes.
int32_t ReadPatternCount(TReader* Reader, int64_t ItemBytes);
// The same for a count stored as a 64-bit integer.
int32_t ReadPatternCount64(TReader* Reader, int64_t ItemBytes);
// The brightness mask the scatter patterns place their elements by: Width x Height pixels with the
// gradient Fill from black to white (from white to black with Inverse), RGB32.
QImage ScatterMask(int32_t Width, int32_t Height, TBlendFillType Fill, bool Inverse);

// A colour stored through the 64-bit integer form, cut to 32 bits.
ARGB ReadPatternColor(TReader* Reader);
// A size of a damaged record read as the nearest of Least to Most, what the fill dialog sets (one that is
// not a number as the least), so that dust-sized elements or ones as large as the page cannot hold a
// paint for minutes.
float ReadPatternSizeWithin(TReader* Reader, float Least, float Most);

// Alike parts of an element (petals, outer circles, a centre), each filled through its own fill
// rectangle and outlined when its line is used, as their cost goes (TPatternRepeat::ElementCost).
struct TElementParts {
    const TPatternFill* Fill = nullptr;
    TGPRectF Rect;
    const TLineStyle* Line = nullptr;
    int32_t Count = 0;
};
// Elements of a ring of parts about a centre, each part by its fill and the device pixels of its
// fill rectangle on Graphics; Plain: the ring's parts in their cheap form (the centre is one part and
// keeps its fill).
double RingElementCost(const TMyGraphics* Graphics, double PaintPixels, bool Plain, double Elements,
                       const TElementParts& Ring, const TElementParts& Center);

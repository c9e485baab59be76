/*
 * Turns an extended dash style and an inverse flag into the dash pattern and offset of a GDI+ pen.
 * The pen's two setters store their value and hand over to ApplyExtDash, which looks the pattern
 * up in one fixed table and pushes it into the base pen. The list sample at the end draws with a
 * plain GDI+ dash style and does not touch that table.
 */
#include "drawing/gdiplus/GPExtPen.h"

#include "drawing/gdiplus/Makers.h"
#include "platform/gdiplus/Graphics.h"

#include <QPainter>

namespace {

struct TDashEntry {
    // Example for edsDash2Dot: plain is dash 2, gap 1, dash 1, gap 1; the inverse 1, 2, 1, 1
    // entered at offset 1 gives gap 2, dash 1, gap 1, dash 1.
    std::vector<float> Plain;
    std::vector<float> Inverse;
};

const TDashEntry& DashEntry(TExtDashStyle Style)
{
    // The rows are indexed by the enum value, so they must stay in the order of TExtDashStyle.
    static const TDashEntry Table[ExtDashStyleCount] = {
        {{}, {}},                                 // edsSolid
        {{1, 1}, {1, 1}},                         // edsDot
        {{2, 1}, {1, 2}},                         // edsDash21
        {{2, 2}, {2, 2}},                         // edsDash22
        {{2, 3}, {3, 2}},                         // edsDash23
        {{3, 1}, {1, 3}},                         // edsDash31
        {{3, 2}, {2, 3}},                         // edsDash32
        {{3, 3}, {3, 3}},                         // edsDash33
        {{2, 1, 1, 1}, {1, 2, 1, 1}},             // edsDash2Dot
        {{2, 1, 1, 1, 1, 1}, {1, 2, 1, 1, 1, 1}}, // edsDash2DotDot
        {{3, 1, 1, 1}, {1, 3, 1, 1}},             // edsDash3Dot
        {{3, 1, 1, 1, 1, 1}, {1, 3, 1, 1, 1, 1}}, // edsDash3DotDot
        {{5, 5}, {5, 5}},                         // edsDashLong5
        {{10, 10}, {10, 10}},                     // edsDashLong10
        {{15, 15}, {15, 15}},                     // edsDashLong15
        {{20, 20}, {20, 20}},                     // edsDashLong20
        {{25, 25}, {25, 25}},                     // edsDashLong25
    };
    const int I = int(Style);
    // A value outside the table is treated as solid.
    return Table[(I >= 0 && I < ExtDashStyleCount) ? I : 0];
}

} // namespace

std::vector<float> ExtDashPattern(TExtDashStyle Style, bool Inverse)
{
    const TDashEntry& E = DashEntry(Style);
    return Inverse ? E.Inverse : E.Plain;
}

float ExtDashOffset(TExtDashStyle Style, bool Inverse)
{
    const TDashEntry& E = DashEntry(Style);
    // The inverse list of edsSolid is empty, and front() needs at least one element.
    return (Inverse && !E.Inverse.empty()) ? E.Inverse.front() : 0.0f;
}

void TGPExtPen::SetExtDashStyle(TExtDashStyle Value)
{
    if (Value == FExtDashStyle)
        return;
    FExtDashStyle = Value;
    ApplyExtDash();
}

void TGPExtPen::SetInverseDash(bool Value)
{
    if (Value == FInverseDash)
        return;
    FInverseDash = Value;
    ApplyExtDash();
}

void TGPExtPen::ApplyExtDash()
{
    const std::vector<float> Pattern = ExtDashPattern(FExtDashStyle, FInverseDash);
    // Solid ignores the inverse flag, but FInverseDash stays stored and counts again with the next
    // dashed style.
    if (Pattern.empty()) {
        // Pattern and offset stay as they are; only the style turns solid.
        SetDashStyle(DashStyleSolid);
        return;
    }
    SetDashStyle(DashStyleCustom);
    if (FInverseDash) {
        SetDashOffset(ExtDashOffset(FExtDashStyle, true));
        SetDashPattern(Pattern.data(), int32_t(Pattern.size()));
    } else {
        SetDashPattern(Pattern.data(), int32_t(Pattern.size()));
        // Clears the offset that an inverted style may have left on the pen.
        SetDashOffset(0);
    }
}

TExtDashStyle PenStyleToExtDash(int32_t Code)
{
    switch (Code) {
    case 1: return edsDash31;
    case 2: return edsDot;
    case 3: return edsDash3Dot;
    case 4: return edsDash3DotDot;
    default: return edsSolid;
    }
}

void DrawDashStyleSample(QPainter* Canvas, DashStyle Style, const TRect& Rect, bool Selected)
{
    if (!Canvas)
        return;
    Canvas->fillRect(QRect(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top), Canvas->brush());
    TGPGraphics G(Canvas);
    G.SetPageUnit(UnitPixel);
    TGPPen Pen(ColorToARGB(Selected ? TColor(0x000000) : TColor(0x808080)), 3);
    Pen.SetDashStyle(Style);
    // Example: a 100 x 20 item at 0, 0 gives a line from X 2 to 98 at Y 10.
    const TRect R(Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2);
    const int32_t Y = (R.Top + R.Bottom) / 2;
    G.DrawLine(&Pen, TGPPoint{R.Left, Y}, TGPPoint{R.Right, Y});
}

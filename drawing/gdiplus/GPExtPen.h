// A GDI+ pen with the program's extended dash styles (17 styles, each also drawable inverted so
// that its dashes fall exactly into the gaps of the plain style), plus the small dash helpers of
// the line dialogs.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/gdiplus/Pen.h"

#include <cstdint>
#include <vector>

class QPainter;

enum TExtDashStyle : uint8_t {
    edsSolid = 0,
    edsDot = 1,
    edsDash21 = 2,
    edsDash22 = 3,
    edsDash23 = 4,
    edsDash31 = 5,
    edsDash32 = 6,
    edsDash33 = 7,
    edsDash2Dot = 8,
    edsDash2DotDot = 9,
    edsDash3Dot = 10,
    edsDash3DotDot = 11,
    edsDashLong5 = 12,
    edsDashLong10 = 13,
    edsDashLong15 = 14,
    edsDashLong20 = 15,
    edsDashLong25 = 16,
};
inline constexpr int ExtDashStyleCount = 17;

// Dash and gap lengths in pen widths, starting with a dash; empty for edsSolid. The inverted
// pattern starts with the first gap of the plain one, and its offset is its own first element,
// so the inverted line starts with a gap.
std::vector<float> ExtDashPattern(TExtDashStyle Style, bool Inverse);
float ExtDashOffset(TExtDashStyle Style, bool Inverse);

class TGPExtPen : public TGPPen {
public:
    using TGPPen::TGPPen;

    TExtDashStyle ExtDashStyle() const { return GetExtDashStyle(); }
    bool InverseDash() const { return GetInverseDash(); }
    TExtDashStyle GetExtDashStyle() const { return FExtDashStyle; }
    bool GetInverseDash() const { return FInverseDash; }
    // An equal value does nothing, even when the dash settings were changed directly meanwhile.
    void SetExtDashStyle(TExtDashStyle Value);
    void SetInverseDash(bool Value);

private:
    void ApplyExtDash();

    TExtDashStyle FExtDashStyle = edsSolid;
    bool FInverseDash = false;
};

// Pen style codes of older files (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot).
TExtDashStyle PenStyleToExtDash(int32_t Code);

// One item of an owner-drawn dash-style list: the rectangle filled with the painter's current
// brush and a 3-pixel line across its middle, black when selected, grey otherwise. Canvas is the
// painter the list hands to its item delegate; its transform is the item's pixel space.
void DrawDashStyleSample(QPainter* Canvas, DashStyle Style, const TRect& Rect, bool Selected);

/*
 * Converts program colours for Qt and paints bevels from one-pixel lines, working inward ring by
 * ring. Right and Bottom lie just outside a rectangle, so its last pixels are at Right - 1 and
 * Bottom - 1. Both public drawing functions restore the painter's pen when done.
 */
#include "ui/controls/ControlPaint.h"

#include <QPainter>

QColor QColorOf(TColor Color)
{
    if (Color == clNone)
        return Qt::white;
    const TColor rgb = ColorToRGB(Color);
    // Red sits in the lowest byte: clBlue, 0xFF0000, becomes (0, 0, 255).
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

void Frame3D(QPainter& Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int32_t Width)
{
    const QColor top = QColorOf(TopColor);
    const QColor bottom = QColorOf(BottomColor);
    Canvas.save();
    // With Width 2, a rectangle (0, 0, 10, 10) gets lines at 0 and 9, then at 1 and 8, and ends as
    // (2, 2, 8, 8).
    for (int32_t i = 0; i < Width && !Rect.IsEmpty(); ++i) {
        const int r = Rect.Right - 1, b = Rect.Bottom - 1;
        Canvas.setPen(top);
        Canvas.drawLine(Rect.Left, b, Rect.Left, Rect.Top);
        Canvas.drawLine(Rect.Left, Rect.Top, r, Rect.Top);
        // Drawn second, so the top right and bottom left corners take BottomColor.
        Canvas.setPen(bottom);
        Canvas.drawLine(r, Rect.Top, r, b);
        Canvas.drawLine(r, b, Rect.Left, b);
        Rect = TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
    }
    Canvas.restore();
}

namespace {
void EdgePart(QPainter& Canvas, TRect& Rect, TColor TopLeft, TColor BottomRight, uint32_t Flags)
{
    const int r = Rect.Right - 1, b = Rect.Bottom - 1;
    Canvas.setPen(QColorOf(TopLeft));
    if (Flags & BF_LEFT)
        Canvas.drawLine(Rect.Left, Rect.Top, Rect.Left, b);
    if (Flags & BF_TOP)
        Canvas.drawLine(Rect.Left, Rect.Top, r, Rect.Top);
    Canvas.setPen(QColorOf(BottomRight));
    if (Flags & BF_RIGHT)
        Canvas.drawLine(r, Rect.Top, r, b);
    if (Flags & BF_BOTTOM)
        Canvas.drawLine(Rect.Left, b, r, b);
    // Only drawn sides move in, so the next ring still reaches the undrawn ones: left and top
    // alone turn (0, 0, 10, 10) into (1, 1, 10, 10).
    Rect = TRect(Rect.Left + ((Flags & BF_LEFT) ? 1 : 0), Rect.Top + ((Flags & BF_TOP) ? 1 : 0),
                 Rect.Right - ((Flags & BF_RIGHT) ? 1 : 0), Rect.Bottom - ((Flags & BF_BOTTOM) ? 1 : 0));
}
} // namespace

void DrawEdge(QPainter& Canvas, TRect& Rect, uint32_t Edge, uint32_t Flags)
{
    TRect r = Rect;
    const bool mono = (Flags & (BF_FLAT | BF_MONO)) != 0;
    Canvas.save();
    if (Edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        // Flat or mono overrides the other styles, and sunken wins when both bits are set; BF_SOFT
        // affects raised parts only.
        if (mono)
            EdgePart(Canvas, r, clBtnShadow, clBtnShadow, Flags);
        else if (Edge & BDR_SUNKENOUTER)
            EdgePart(Canvas, r, clBtnShadow, clBtnHighlight, Flags);
        else
            EdgePart(Canvas, r, (Flags & BF_SOFT) ? clBtnHighlight : cl3DLight, cl3DDkShadow, Flags);
    }
    // Starts from what the outer part left of r, or at the full rectangle if none was drawn.
    if (Edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        if (mono)
            EdgePart(Canvas, r, clBtnShadow, clBtnShadow, Flags);
        else if (Edge & BDR_SUNKENINNER)
            EdgePart(Canvas, r, cl3DDkShadow, cl3DLight, Flags);
        else
            EdgePart(Canvas, r, (Flags & BF_SOFT) ? cl3DLight : clBtnHighlight, clBtnShadow, Flags);
    }
    Canvas.restore();
    if (Flags & BF_ADJUST)
        Rect = r;
}

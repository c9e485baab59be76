// Label 1 of a layout painted as the program paints it, into a picture of the label at a resolution:
// the screen's (96 dpi) or a printer's (300 dpi).
#pragma once

#include "app/layoutfile/LayoutDatei.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Image.h"

#include <QImage>

#include <algorithm>
#include <cmath>

inline QImage PaintedLabel(TTGALayout* Layout, double Dpi)
{
    TLayoutBereich* bereich = Layout->LayoutEtikett1();
    const int w = std::max(1, int(std::ceil(bereich->Breite() / 254.0 * Dpi)));
    const int h = std::max(1, int(std::ceil(bereich->Hoehe() / 254.0 * Dpi)));
    TGPBitmap bitmap(w, h, PixelFormat32bppARGB);
    (void)bitmap.SetResolution(float(Dpi), float(Dpi));
    {
        TMyGraphics g(&bitmap);
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(0.1f);
        PaintLayoutThumbnail(Layout, &g);
    }
    return bitmap.QtImage();
}

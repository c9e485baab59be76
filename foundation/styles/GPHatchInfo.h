// Hatches: one of the GDI+ hatch patterns in a fore colour on a back colour, stored in fills and
// line descriptions, and the painters that fill paths and rectangles with it.
#pragma once

#include "foundation/styles/ColorNames.h"
#include "platform/gdi/WinTypes.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <memory>

class TReader;
class TWriter;
class TGPGraphics;
class TGPGraphicsPath;
class TGPTextureBrush;
class TDeviceContext;

// The older record form; fields keep the stored order.
struct THatchInfo {
    ::HatchStyle hiHatchStyle = HatchStyleHorizontal;
    TColor hiForeColor = 0;
    uint8_t hiForeAlpha = 255;
    TColor hiBackColor = 0;
    uint8_t hiBackAlpha = 255;
};

class TGPHatchInfo : public TObject {
public:
    TGPHatchInfo();
    TGPHatchInfo(::HatchStyle Style, ARGB ForeColor, ARGB BackColor);
    TGPHatchInfo(const TGPHatchInfo& Source);
    TGPHatchInfo& operator=(const TGPHatchInfo& Source);
    void Copy(const TGPHatchInfo& Source);

    ::HatchStyle HatchStyle() const { return FHatchStyle; }
    void SetHatchStyle(::HatchStyle Value) { FHatchStyle = Value; }
    ARGB ForeColor() const { return FForeColor; }
    void SetForeColor(ARGB Value) { FForeColor = Value; }
    ARGB BackColor() const { return FBackColor; }
    void SetBackColor(ARGB Value) { FBackColor = Value; }

    // Both colours fully opaque, whatever the style.
    bool IsSolidFill() const;

    // Five integers: style, fore colour, fore alpha, back colour, back alpha.
    void ReadV10(TReader* Reader);
    // Style, then both ARGB colours as 64-bit-capable integers.
    void ReadV13(TReader* Reader);
    void Write(TWriter* Writer) const;

private:
    ::HatchStyle FHatchStyle;
    ARGB FForeColor;
    ARGB FBackColor;
};

void ReadHatchInfoRec(TReader* Reader, THatchInfo& Info);

// An 8 x 8 tile of the hatch as a tiled texture, turned by 90 degrees when Rotate90 is set.
std::unique_ptr<TGPTextureBrush> CreateHatchTextureBrush(::HatchStyle Style, ARGB ForeColor, ARGB BackColor,
                                                         bool Rotate90);

// HatchStyleTotal paints solid ForeColor; other styles a hatch brush, or its texture form when
// UseTexture is set (which alone can be turned by Rotate90).
void FillPathWithHatchStyle(TGPGraphics* Graphics, const TGPGraphicsPath* Path, ::HatchStyle Style, ARGB ForeColor,
                            ARGB BackColor, bool UseTexture, bool Rotate90);
void FillPathWithHatch(TGPGraphics* Graphics, const TGPGraphicsPath* Path, const TGPHatchInfo& Info, bool UseTexture,
                       bool Rotate90);
// As the path form, except that HatchStyleTotal with a fully transparent white ForeColor
// paints BackColor.
void FillRectWithHatch(TGPGraphics* Graphics, const TGPRectF& Rect, ::HatchStyle Style, ARGB ForeColor, ARGB BackColor,
                       bool UseTexture, bool Rotate90);
void FillRectWithHatchInfo(TGPGraphics* Graphics, const TGPRectF& Rect, const TGPHatchInfo& Info, bool UseTexture,
                           bool Rotate90);
// Canvas is the device context of a canvas; Rect is in its pixels.
void FillCanvasRectWithHatch(TDeviceContext* Canvas, const TRect& Rect, ::HatchStyle Style, ARGB ForeColor,
                             ARGB BackColor);

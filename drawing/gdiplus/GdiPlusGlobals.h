// The toolkit's shared GDI+ objects (pens, brushes, string formats, font families, grey image
// attributes) and the identifiers of the image encoders. They are made on first use (or by
// InitGdiPlusGlobals) and live until FreeGdiPlusGlobals, which runs when the application object
// goes away. They carry state from one user to the next: every user sets what it needs right
// before use and never frees them. The pens, the solid brushes and the string formats are the
// user-interface thread's; any other thread that asks gets its own set, so a paint on the zoom
// worker never sets what the user-interface thread is painting with. The rest is never changed.
#pragma once

#include "drawing/gdiplus/GPExtPen.h"
#include "platform/vcl/Colors.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"

#include <QString>
#include <cstdint>

// Grey value 0.3 R + 0.59 G + 0.11 B into red, green and blue, and added to alpha as well.
extern const TColorMatrix GrayColorMatrix;

TGPPen* SharedPen();
TGPExtPen* SharedExtPen();
TGPSolidBrush* SharedBrush();
TGPSolidBrush* SharedBrush2();
TGPSolidBrush* SharedWhiteBrush();
TGPSolidBrush* SharedGrayBrush();
// Large checkerboard in 0xFFA9A9A9 / 0xFFC0C0C0 behind previews that show transparency.
TGPHatchBrush* SharedCheckerBrush();
TGPStringFormat* SharedWordTrimFormat();
TGPStringFormat* SharedCenteredFormat();
TGPStringFormat* SharedTypographicFormat();
TGPFontFamily* SharedFontFamily();
TGPFontFamily* SharedArialFamily();
TGPImageAttributes* SharedGrayAttributes();

// Encoder identifiers, all zero when no encoder serves the type.
const CLSID& BmpEncoderClsid();
const CLSID& JpegEncoderClsid();
const CLSID& GifEncoderClsid();
const CLSID& TiffEncoderClsid();
const CLSID& PngEncoderClsid();
// One parameter: EncoderQuality, one long value. Put the wanted quality in with SetJpegQuality
// right before each save.
TEncoderParameters* JpegEncoderParams();
void SetJpegQuality(uint32_t Quality);
// Major version of the drawing library beneath; the picture drawing chooses its way by it.
int32_t GdiPlusMajorVersion();

void InitGdiPlusGlobals();
void FreeGdiPlusGlobals();

// Colour, width, dash style and flat dash caps, in this order; the status of the last step.
Status SetSharedPen(ARGB Color, float Width, DashStyle Style);
Status SetSharedPenColor(TColor Color, float Width, DashStyle Style);
// Colour, width, extended dash style (applied only when it changes), flat dash caps.
Status SetSharedExtPen(ARGB Color, float Width, TExtDashStyle ExtDashStyle);

// Index of the first encoder whose MIME type equals MimeType (letters A to Z in any case) with
// its CLSID in Clsid; -1 and Clsid untouched when there is none.
int32_t GetEncoderClsid(const QString& MimeType, CLSID& Clsid);

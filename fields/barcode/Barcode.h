// Hand-over of barcodes to libzint: the linear types the own drawer does not paint and every
// two-dimensional type. The library encodes and lays the symbol out as vectors; they come back as a
// path of rectangles, hexagons and rings in the box BarRect, relative to its top-left corner.
//
// Each call creates its own library symbol, so objects of this class may be used on any thread as
// long as one object is not used by two threads at once.
#pragma once

#include "fields/barcode/BarcodeTypes.h"
#include "platform/gdiplus/GdiPlusGeometry.h"
#include "platform/rtl/Object.h"

#include <QByteArray>
#include <QString>

class TGPGraphicsPath;

enum class TSymbAlign : uint8_t { Near, Center, Far };

class TBarcode : public TObject {
public:
    // The box to render into; only its width and height are used.
    TGPRectF BarRect;
    TSymbAlign SymbHAlign = TSymbAlign::Center;
    TSymbAlign SymbVAlign = TSymbAlign::Center;
    // The library's symbol options for the next two-dimensional encoding (option_1 … option_3).
    int32_t Option1 = -1;
    int32_t Option2 = 0;
    int32_t Option3 = 0;
    // MaxiCode's primary message (modes 2 and 3), 8-bit characters.
    QByteArray Primary;

    float ModuleWidth() const { return FModuleWidth; }
    float ModuleHeight() const { return FModuleHeight; }
    TGPRectF BarcodeRect() const { return FBarcodeRect; }

    // A linear symbol over the whole box: its bars fill the box's height. On failure returns false,
    // leaves Path as it was and gives the German message in Error.
    bool DrawBarcode1D(TBarcode1DType Type, const QString& Data, TGPGraphicsPath* Path, QString& Error);
    // A two-dimensional symbol with square modules (MaxiCode rows as the library sets them), as large
    // as fits the box, aligned in it; OutRect is where it lies. Fill the path with the alternate rule.
    bool DrawBarcode2D(TBarcode2DType Type, const QString& Data, TGPGraphicsPath* Path, TGPRectF& OutRect,
                       QString& Error);

private:
    float FModuleWidth = 0;
    float FModuleHeight = 0;
    TGPRectF FBarcodeRect;
};

// The German text of a library message: a leading "Error NNN: " is removed and the rest is looked up
// by its beginning; texts not known stay as they are.
QString TranslateZintError(const QString& Message);

// Why GS1 data written as "(AI)data(AI)data…" is not valid: each identifier's length and format, the
// check digits of (00), (01) and (02) and the dates, as a German message; empty when it is valid.
QString GS1DataError(const QString& Data);

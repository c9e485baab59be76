// The own bar drawer: EAN/UPC with add-ons, 2 of 5, ITF-14, Code 39, Code 128 and GS1-128 drawn bar by
// bar into a rectangle in tenths of a millimetre. Each symbol is first laid out into a TBarSymbol (bars,
// texts, or the error message), which the Draw* entries then paint; the layout needs no graphics.
#pragma once

#include "fields/barcode/BarcodeTypes.h"
#include "platform/gdiplus/GdiPlusGeometry.h"

#include <QString>
#include <cstdint>
#include <vector>

class TMyGraphics;
class TGPSolidBrush;
class TGPFontInfo;

enum class TBarAlign : uint8_t { Near, Center, Far };

struct TBarText {
    QString Text;
    // The layout rectangle; for a mark drawn at a point, the point is (X, Y) and the size is 0.
    TGPRectF Rect;
    TBarAlign Align = TBarAlign::Center;
    bool AtPoint = false;
    // The text of an add-on that is not digits: red on a white box, vertically centred.
    bool Red = false;
};

struct TBarSymbol {
    // Not empty: the symbol could not be drawn and an error box with this message takes its place.
    QString Error;
    std::vector<TGPRectF> Bars;
    // The placeholder of an add-on that is not digits, painted in opaque red.
    std::vector<TGPRectF> RedBars;
    std::vector<TBarText> Texts;
    // The symbol characters (Code 39 and Code 128 values) in the order they are drawn.
    std::vector<int32_t> Values;
    // The extent the caller's human-readable line uses.
    TGPRectF Result;
    // The module width.
    float X = 0;
    // The text as the field shows it afterwards (upper-cased Code 39, computed check characters).
    QString Code;
};

// ---- EAN/UPC family. TextHeight is the height of the text "0" in the field font, used only when
// the add-on text stands above its bars.
TBarSymbol LayoutEAN13(const TGPRectF& Rect, const QString& Code, const QString& AddOn, bool AddOnAbove,
                       bool QuietZoneMark, float TextHeight);
TBarSymbol LayoutUPCA(const TGPRectF& Rect, const QString& Code, const QString& AddOn, bool AddOnAbove,
                      bool QuietZoneMark, float TextHeight);
TBarSymbol LayoutUPCE(const TGPRectF& Rect, const QString& Code, const QString& AddOn, bool AddOnAbove,
                      bool QuietZoneMark, float TextHeight);
TBarSymbol LayoutEAN8(const TGPRectF& Rect, const QString& Code, bool QuietZoneMark);

// ---- linear codes without human-readable text of their own.
TBarSymbol Layout2of5(const TGPRectF& Rect, const QString& Code, bool Interleaved);
TBarSymbol LayoutITF14(const TGPRectF& Rect, const QString& Code, TBarcode1DType Style);
TBarSymbol LayoutCode39(const TGPRectF& Rect, const QString& Code, bool FullASCII, bool CheckDigit);
TBarSymbol LayoutCode128(const TGPRectF& Rect, const QString& Code, bool CharsetC);
TBarSymbol LayoutGS1_128(const TGPRectF& Rect, const QString& Code);

// ---- painting entries: draw the symbol or its error box over Rect and return the text extent.
TGPRectF DrawEAN13(TMyGraphics* Graphics, const TGPSolidBrush* BackBrush, TGPSolidBrush* BarBrush,
                   const TGPFontInfo* Font, const TGPRectF& Rect, const QString& Code, const QString& AddOn,
                   bool AddOnAbove, bool QuietZoneMark);
TGPRectF DrawUPCA(TMyGraphics* Graphics, const TGPSolidBrush* BackBrush, TGPSolidBrush* BarBrush,
                  const TGPFontInfo* Font, const TGPRectF& Rect, const QString& Code, const QString& AddOn,
                  bool AddOnAbove, bool QuietZoneMark);
TGPRectF DrawUPCE(TMyGraphics* Graphics, const TGPSolidBrush* BackBrush, TGPSolidBrush* BarBrush,
                  const TGPFontInfo* Font, const TGPRectF& Rect, const QString& Code, const QString& AddOn,
                  bool AddOnAbove, bool QuietZoneMark);
TGPRectF DrawEAN8(TMyGraphics* Graphics, const TGPSolidBrush* BackBrush, TGPSolidBrush* BarBrush,
                  const TGPFontInfo* Font, const TGPRectF& Rect, const QString& Code, bool QuietZoneMark);
TGPRectF Draw2of5(TMyGraphics* Graphics, const TGPSolidBrush* BackBrush, TGPSolidBrush* BarBrush,
                  const TGPFontInfo* Font, const TGPRectF& Rect, const QString& Code, bool Interleaved);
TGPRectF DrawITF14(TMyGraphics* Graphics, const TGPSolidBrush* BackBrush, TGPSolidBrush* BarBrush,
                   const TGPFontInfo* Font, const TGPRectF& Rect, QString& Code, TBarcode1DType Style);
TGPRectF DrawCode39(TMyGraphics* Graphics, const TGPSolidBrush* BackBrush, TGPSolidBrush* BarBrush,
                    const TGPFontInfo* Font, const TGPRectF& Rect, QString& Code, bool FullASCII, bool CheckDigit);
TGPRectF DrawCode128(TMyGraphics* Graphics, const TGPSolidBrush* BackBrush, TGPSolidBrush* BarBrush,
                     const TGPFontInfo* Font, const TGPRectF& Rect, const QString& Code, bool CharsetC);
TGPRectF DrawGS1_128(TMyGraphics* Graphics, const TGPSolidBrush* BackBrush, TGPSolidBrush* BarBrush,
                     const TGPFontInfo* Font, const TGPRectF& Rect, const QString& Code);

// Paints a laid-out symbol: its bars with BarBrush, its texts in Font, or its error box.
void PaintBarSymbol(TMyGraphics* Graphics, TGPSolidBrush* BarBrush, const TGPFontInfo* Font, const TGPRectF& Rect,
                    const TBarSymbol& Symbol);

// ---- shared pieces
// The GS1 mod-10 check digit over all positions but the last of 8, 12, 13 or 14 digits; -1 otherwise.
int32_t EANCheckDigit(const std::vector<int32_t>& Digits);
// Exactly Count characters, digits but the last; with WithCheck the last is the check digit or "?".
bool ParseEANDigits(const QString& Code, int32_t Count, bool WithCheck, std::vector<int32_t>& Digits);
// The SSCC check digit of up to 17 digits; ">" when longer, "?" for a non-digit.
QString SSCCCheckDigit(const QString& Code);

float EAN13StdHeight(float Width, const QString& AddOn);
float UPCAStdHeight(float Width, const QString& AddOn);
float UPCEStdHeight(float Width, const QString& AddOn);
float EAN8StdHeight(float Width);

// Encoders: the Code 39 values (start and stop included) and the Code 128 values (start, data,
// check). On failure BadChar holds the first character that cannot be encoded.
bool EncodeCode39(QString& Code, bool WithCheck, std::vector<int32_t>& Values, QChar& BadChar, QChar& CheckChar);
bool EncodeCode39Full(const QString& Code, bool WithCheck, std::vector<int32_t>& Values, QChar& BadChar,
                      QChar& CheckChar);
bool EncodeCode128B(const QString& Code, std::vector<int32_t>& Values, QChar& BadChar);
bool EncodeCode128C(const QString& Code, std::vector<int32_t>& Values, QChar& BadChar);
int32_t Code128CheckValue(const std::vector<int32_t>& Values);

// The barcode types of the two barcode fields: their stored ordinals, German names, list order, the
// library symbology that draws them and which linear types the own bar drawer paints.
#pragma once

#include <cstdint>

class TStrings;

enum TBarcode1DType : uint8_t {
    btEAN13, btEAN8, bt2of5N, bt2of5I, btC39N, btC39E, bt128B, bt128C, bt128Auto, btUPC_A, btUPC_E, btGS1_128,
    btITF_14A, btITF_14B, btITF_14C, bt2of5Std, bt2of5IATA, bt2of5Data, btCode11, btCode32, btCode93, btCodabar,
    btDatabar14, btDatabarLtd, btDatabarExt, btEAN14, btVNE, btISBN, btVZN, btPharamOne, btPharmaZwo,
    btDP_Leitcode, btDP_Identcode, btTelepenNum, btTelepenAlpha, btPlesseyCode, btMSIPlessey, btFlatter,
    btChannelCode
};
constexpr int32_t Barcode1DTypeCount = 39;

enum TBarcode2DType : uint8_t {
    btQRCode, btMicroQR, btDBar14Stk, btDBar14StkOmni, btDBarExpanded, btDatamatrix, btPDF417, btPDF417Trunc,
    btPDF417Micro, btAztec, btCode16k, btCode49, btCodeOne, btMaxicode, btGridMatrix, btGS1DataMatrix, btGS1QRCode
};
constexpr int32_t Barcode2DTypeCount = 17;

extern const char* const Barcode1DNames[Barcode1DTypeCount];
extern const char* const Barcode2DNames[Barcode2DTypeCount];
// Type ordinal shown at each list position.
extern const uint8_t Barcode1DOrder[Barcode1DTypeCount];
extern const uint8_t Barcode2DOrder[Barcode2DTypeCount];
// libzint symbology by type ordinal.
extern const uint8_t Barcode1DSymbology[Barcode1DTypeCount];
extern const uint8_t Barcode2DSymbology[Barcode2DTypeCount];

// Types the one-dimensional field paints with its own bar drawer rather than the library.
bool IsOwnDrawerType(TBarcode1DType Type);
// The EAN/UPC family, whose drawer writes its own digits.
bool IsEANFamily(TBarcode1DType Type);
// The two-dimensional types that hand their text over in GS1 mode.
bool IsGS1Type(TBarcode2DType Type);

// Append the display names in list order, each with its type ordinal as the entry's object.
void FillBarcode1DTypes(TStrings* Strings);
void FillBarcode2DTypes(TStrings* Strings);
// The list position that shows a type, -1 for none.
int32_t Barcode1DListIndex(int32_t Type);
int32_t Barcode2DListIndex(int32_t Type);

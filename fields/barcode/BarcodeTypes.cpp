/*
 * Keeps the constant tables of the barcode types and the lookups on them. Names and symbologies
 * are indexed by the type ordinal, while the order tables are indexed by list position and hold
 * the ordinal. Filling a list walks an order table forwards; finding the position of a type
 * searches the same table for its value.
 */
#include "fields/barcode/BarcodeTypes.h"

#include "platform/rtl/Lists.h"

#include <QString>

// The index is the ordinal of TBarcode1DType, so the entries must keep the enumerators' order. To
// move a type in the list, change Barcode1DOrder instead.
const char* const Barcode1DNames[Barcode1DTypeCount] = {
    "EAN-Code 13", "EAN-Code 8", "2 of 5 Industrial", "2 of 5 Interleaved", "Code 39", "Code 39 Extended",
    "Code 128 Charset B", "Code 128 Charset C", "Code 128 Charset B, bei nur Ziffern autom. Charset C", "UPC-A",
    "UPC-E", "GS1-128", "ITF-14 (ohne Trägerbalken)", "ITF-14 (Trägerbalken oben und unten)",
    "ITF-14 (Trägerbalken an allen Seiten)", "2 of 5 Standard", "2 of 5 IATA", "2 of 5 Datalogic", "Code 11",
    "Code 32", "Code 93", "Codabar", "GS1-Databar-14", "GS1-Databar Limited", "GS1-Databar Extended", "EAN-14",
    "Nummer der Versandeinheit (VNE/SSCC)", "ISBN", "Pharmazentralnummer (VZN)", "Pharmacode One-Track",
    "Pharmacode Two-Track", "Deutsche Post: Leitcode", "Deutsche Post: Identcode", "Telepen Numeric",
    "Telepen Alpha", "Plessey-Code", "MSI Plessey", "Flattermarken", "Channel Code"};

const char* const Barcode2DNames[Barcode2DTypeCount] = {
    "QR-Code", "Micro QR-Code", "GS1-Databar 14-Stacked", "GS1-Databar 14-Stacked-Omnidirectional",
    "GS1-Databar Expanded Stacked", "DataMatrix", "PDF 417", "PDF 417 Truncated", "Micro PDF 417", "Aztec Code",
    "Code 16k", "Code 49", "Code One", "Maxicode", "Grid Matrix", "GS1-DataMatrix", "GS1-QR-Code"};

// Position 2 holds 9, so UPC-A is shown third. An ordinal left out here would not be offered, and
// its list index would be -1.
const uint8_t Barcode1DOrder[Barcode1DTypeCount] = {0,  1,  9,  10, 11, 12, 13, 14, 15, 2,  3,  17, 16,
                                                    4,  5,  6,  7,  8,  18, 19, 20, 21, 22, 23, 24, 25,
                                                    26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38};
const uint8_t Barcode2DOrder[Barcode2DTypeCount] = {0, 1, 16, 2, 3, 4, 15, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

const uint8_t Barcode1DSymbology[Barcode1DTypeCount] = {13, 13, 7,  3,  8,  9,  20, 20,  20, 34, 37, 16, 89,
                                                        89, 89, 2,  4,  6,  1,  129, 25, 18, 29, 30, 31, 72,
                                                        75, 69, 52, 51, 53, 21, 22, 87, 32, 86, 47, 28, 140};
// Ordinals 5 and 15 share 71, and 0 and 16 share 58: the GS1 variants are told apart by IsGS1Type,
// not by their symbology.
const uint8_t Barcode2DSymbology[Barcode2DTypeCount] = {58, 97, 79, 80, 81, 71, 55, 56, 84,
                                                        92, 23, 24, 141, 57, 142, 71, 58};

// Relies on the enumerators' order: ordinals 0 to 14 qualify, plus ISBN with 27. An enumerator
// inserted before btITF_14C would count as an own drawer type too.
bool IsOwnDrawerType(TBarcode1DType Type) { return Type <= btITF_14C || Type == btISBN; }

bool IsEANFamily(TBarcode1DType Type)
{
    return Type == btEAN13 || Type == btEAN8 || Type == btUPC_A || Type == btUPC_E || Type == btISBN;
}

bool IsGS1Type(TBarcode2DType Type) { return Type == btGS1DataMatrix || Type == btGS1QRCode; }

namespace {

// Appends without clearing the list first. The names hold umlauts and are therefore converted from
// UTF-8.
void FillTypes(TStrings* Strings, const char* const* Names, const uint8_t* Order, int32_t Count)
{
    // The entry's object carries the ordinal itself, not a pointer.
    for (int32_t i = 0; i < Count; ++i)
        Strings->AddObject(QString::fromUtf8(Names[Order[i]]),
                           reinterpret_cast<TObject*>(static_cast<intptr_t>(Order[i])));
}

// The reverse of the order table: with Barcode2DOrder, type 16 gives position 2. An ordinal
// outside the enumeration gives -1.
int32_t ListIndexOf(const uint8_t* Order, int32_t Count, int32_t Type)
{
    for (int32_t i = 0; i < Count; ++i)
        if (Order[i] == Type)
            return i;
    return -1;
}

} // namespace

void FillBarcode1DTypes(TStrings* Strings) { FillTypes(Strings, Barcode1DNames, Barcode1DOrder, Barcode1DTypeCount); }
void FillBarcode2DTypes(TStrings* Strings) { FillTypes(Strings, Barcode2DNames, Barcode2DOrder, Barcode2DTypeCount); }
int32_t Barcode1DListIndex(int32_t Type) { return ListIndexOf(Barcode1DOrder, Barcode1DTypeCount, Type); }
int32_t Barcode2DListIndex(int32_t Type) { return ListIndexOf(Barcode2DOrder, Barcode2DTypeCount, Type); }

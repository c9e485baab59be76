// Paper sizes of the printers: the DIN sheet sizes with their tolerant matching, one paper size as a
// driver lists it, and the platform's paper codes (the numbers stored in device settings).
// Sizes are in tenths of a millimetre, width × height of the portrait sheet.
#pragma once

#include "platform/rtl/Object.h"

#include <QString>

#include <cstdint>

enum TSheetSize : uint8_t {
    ssUnknown,
    ssDIN_A5,
    ssDIN_A4,
    ssDIN_A3,
    ssDIN_A2,
    ssDIN_A1,
    ssDIN_A0,
    ssDIN_RA4,
    ssDIN_RA3,
    ssDIN_RA2,
    ssDIN_RA1,
    ssDIN_RA0,
    ssDIN_SRA4,
    ssDIN_SRA3,
    ssDIN_SRA2,
    ssDIN_SRA1,
    ssDIN_SRA0,
    ssDIN_A3P,
};
inline constexpr int SheetSizeCount = ssDIN_A3P + 1;

// Platform paper codes the program sets itself; any other size goes in as a user size.
inline constexpr int16_t DMPAPER_A3 = 8;
inline constexpr int16_t DMPAPER_A4 = 9;
inline constexpr int16_t DMPAPER_A5 = 11;
inline constexpr int16_t DMPAPER_A2 = 66;
inline constexpr int16_t DMPAPER_USER = 256;

struct TSheetSizeInfo {
    const char* Name;
    int32_t Width;
    int32_t Height;
    // The paper code set for this size; DMPAPER_USER: set by width and length.
    int16_t PaperCode;
};
const TSheetSizeInfo& SheetSizeInfo(TSheetSize Size);
// "DIN A4", "unbekannt" …
QString SheetSizeText(TSheetSize Size);

// The first size of the table (from ssDIN_A5 on) whose width and height each lie within 2 of the given
// ones; ssUnknown otherwise. A landscape size is not matched against the portrait table.
TSheetSize FindSheetSize(int32_t Width, int32_t Height);

// One paper size of a printer's driver list; the list owns it.
class TPaperSize : public TObject {
public:
    uint16_t psPaperSize = 0;
    QString psPaperName; // at most 64 characters
    int32_t psPaperLength = 0;
    int32_t psPaperWidth = 0;
    TSheetSize psSheetSize = ssUnknown;
};

/*
 * Holds the DIN sheets in one constant table, read by enum value for name, size and paper code,
 * and searched by dimensions to get the enum value back.
 */
#include "platform/printing/PaperSizes.h"

#include <cstdlib>

namespace {

// Rows stand in the order of TSheetSize, whose value is the index; a size added to one must go at
// the same place in the other.
const TSheetSizeInfo SheetSizes[SheetSizeCount] = {
    {"unbekannt", 0, 0, DMPAPER_USER},        {"DIN A5", 1480, 2100, DMPAPER_A5},
    {"DIN A4", 2100, 2970, DMPAPER_A4},       {"DIN A3", 2970, 4200, DMPAPER_A3},
    {"DIN A2", 4200, 5940, DMPAPER_A2},       {"DIN A1", 5940, 8410, DMPAPER_USER},
    {"DIN A0", 8410, 11890, DMPAPER_USER},    {"DIN R A4", 2150, 3050, DMPAPER_USER},
    {"DIN R A3", 3050, 4300, DMPAPER_USER},   {"DIN R A2", 4300, 6100, DMPAPER_USER},
    {"DIN R A1", 6100, 8600, DMPAPER_USER},   {"DIN R A0", 8600, 12200, DMPAPER_USER},
    {"DIN SR A4", 2250, 3200, DMPAPER_USER},  {"DIN SR A3", 3200, 4500, DMPAPER_USER},
    {"DIN SR A2", 4500, 6400, DMPAPER_USER},  {"DIN SR A1", 6400, 9000, DMPAPER_USER},
    {"DIN SR A0", 9000, 12800, DMPAPER_USER}, {"DIN A3+", 3050, 4570, DMPAPER_USER},
};

} // namespace

// A value of 18 or more, such as one cast from a stored number, gets row 0 instead of reading past
// the table.
const TSheetSizeInfo& SheetSizeInfo(TSheetSize Size) { return SheetSizes[Size < SheetSizeCount ? Size : ssUnknown]; }

QString SheetSizeText(TSheetSize Size) { return QString::fromUtf8(SheetSizeInfo(Size).Name); }

TSheetSize FindSheetSize(int32_t Width, int32_t Height)
{
    // For example, 2101 × 2968 is off by 1 and 2 and gives ssDIN_A4, while 2103 × 2970 is off by 3
    // and matches no row.
    for (int i = ssDIN_A5; i < SheetSizeCount; ++i)
        if (std::abs(SheetSizes[i].Width - Width) <= 2 && std::abs(SheetSizes[i].Height - Height) <= 2)
            return TSheetSize(i);
    return ssUnknown;
}

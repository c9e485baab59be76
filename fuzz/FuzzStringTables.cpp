// String tables driven by a script of operations with indices from the input, in and out of range.
#include "FuzzSetup.h"

#include "foundation/containers/DynStringTabs.h"

#include <cstdint>

namespace {

void ReadEveryCell(const TDynStringTabs& Tables)
{
    for (int32_t r = 0; r < Tables.RowCount(); ++r)
        for (int32_t c = 0; c < Tables.ColCount(); ++c)
            (void)Tables.GetValue(c, r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TDynStringTabs t;
    for (size_t i = 0; i + 1 < Size; i += 2) {
        const int32_t arg = int32_t(int8_t(Data[i + 1])); // small, negative too
        Refusable([&] {
            switch (Data[i] % 9) {
            case 0: t.RowAppend(); break;
            case 1: t.RowInsert(arg); break;
            case 2: t.RowDelete(arg); break;
            case 3: t.ColAppend(); break;
            case 4: t.ColInsert(arg); break;
            case 5: t.ColDelete(arg); break;
            case 6: t.ResizeColumns(arg & 31); break;
            case 7: t.SetValue(arg & 7, arg >> 3, QString::number(i)); break;
            case 8: (void)t.GetValue(arg & 7, arg >> 3); break;
            }
        });
        if (t.ColCount() < 0)
            __builtin_trap();
        // Every cell is read after each operation while the table is small, and once at the end: a sweep
        // after each of hundreds of operations over a table grown to thousands of cells took seconds of
        // the harness's own work.
        if (int64_t(t.RowCount()) * t.ColCount() <= 1024)
            ReadEveryCell(t);
    }
    ReadEveryCell(t);
    return 0;
}

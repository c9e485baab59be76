// String tables driven by a script of operations with indices from the input, in and out of range.
#include "FuzzSetup.h"

#include "foundation/containers/DynStringTabs.h"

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
        for (int32_t r = 0; r < t.RowCount(); ++r)
            for (int32_t c = 0; c < t.ColCount(); ++c)
                (void)t.GetValue(c, r);
    }
    return 0;
}

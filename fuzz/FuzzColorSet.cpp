// Colour sets: the record inside a layout file, and the set file the program keeps between runs.
#include "FuzzDocument.h"
#include "FuzzSetup.h"

#include "ui/controls/panels/ColorDlg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TFuzzRecord record(Data, Size);
    Refusable([&] { ReadColorSet(&record.Reader); });
    if (ColorSet().size() > MaxColorSetCount)
        __builtin_trap();
    const QString file = TFuzzDocument::WriteFile(QStringLiteral("set.clrs"), FuzzBytes(Data, Size));
    (void)LoadColorSetFile(file);
    if (ColorSet().size() > MaxColorSetCount)
        __builtin_trap();
    return 0;
}

// Mail-merge data: the first byte chooses the file's kind (own data file, delimited or fixed-width
// text), separator, quote and names line; the rest is the file. Every record is read, filtered and
// sorted, the first record's values merged as a field's text; the import wizard reads the same file's lines.
#include "FuzzDocument.h"
#include "FuzzSetup.h"

#include "variables/AutoText.h"
#include "variables/Seriendruck.h"
#include "variables/TextImportDlg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    StartFuzzApplication();
    const uint8_t mode = Data[0];
    const QString file = TFuzzDocument::WriteFile(QStringLiteral("data.csv"), FuzzBytes(Data + 1, Size - 1));
    TSDRecordFile::MaxRecordBytes = 64 * 1024;
    TSeriendruckInfo& sd = SeriendruckInfo();
    Refusable([&] {
        sd.Trennen();
        sd.SetDefault();
        sd.CreateNewFields({QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("Nr")});
        sd.SetFileType((mode & 1) ? sdft_Data : sdft_Text);
        sd.SetFileKind((mode & 2) ? sdfk_Fix : sdfk_Var);
        static const char separators[] = {';', ',', '\t', '|'};
        sd.SetSeparator(QLatin1Char(separators[(mode >> 2) & 3]));
        sd.SetDelimiter((mode & 16) ? QChar() : QLatin1Char('"'));
        sd.SetNamesFirst(mode & 32);
        if (mode & 2)
            for (int32_t i = 0; i < sd.FieldCount(); ++i) {
                sd.GetFieldInfo(i)->SetFieldPos(i * 5);
                sd.GetFieldInfo(i)->SetFieldLen(5);
            }
        sd.SetFileName(file);
        if (!sd.LoadValues())
            return;
        const int32_t n = std::min(sd.RecordCount(), 2000);
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < sd.FieldCount(); ++c)
                (void)sd.GetFieldValue(r, c);
        // The first record's values as a field's text takes them: merged, then its placeholders expanded.
        if (n > 0) {
            sd.SetEditMode(false);
            sd.SetFilteredNo(0);
            for (int32_t c = 0; c < sd.FieldCount(); ++c)
                (void)ExpandAutoText(sd.GetText(sd.GetFieldValue(0, c) + QStringLiteral("»Name«")));
        }
        sd.GetFilteredRecords();
        if (n > 1)
            (void)sd.SDCompareRecords(0, n - 1);
    });
    sd.Trennen();
    Refusable([&] {
        (void)TFrmTextImport::ReadLines(file);
        TFrmTextImport wizard(file); // guesses the format from the lines
    });
    return 0;
}

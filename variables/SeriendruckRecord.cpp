// TSeriendruckInfo: the mail-merge settings record inside the layout root record.
#include "variables/Seriendruck.h"

#include "foundation/stream/ValueStream.h"

namespace {

// Stores and restores the mail-merge settings as a bare sequence of values, with no names or
// lengths between them. Read therefore has to take the values in the order and under the same
// conditions in which Write puts them, and a change to one needs its counterpart in the other.
// Write knows a single layout, while Read also follows older ones by SubVersion. Lists end by a
// count, a negative field index or a false.
template <class TEnum>
TEnum ReadEnum(TReader* Reader, int32_t Last)
{
    const int32_t value = Reader->ReadInteger();
    // Checked while still an integer: the enums are one byte wide, so 256 would otherwise turn
    // into 0 and pass.
    if (value < 0 || value > Last)
        TReader::ReadError();
    return TEnum(value);
}

} // namespace

void TSeriendruckInfo::Write(TWriter* Writer)
{
    Writer->WriteInteger(int32_t(FFileType));
    // Without a data source the record is this one number, and Read stops at the same place.
    if (FFileType == sdft_None)
        return;
    Writer->WriteString(FFileName);
    if (FFileType == sdft_Data || FFileType == sdft_Text) {
        Writer->WriteBoolean(FNamesFirst);
        Writer->WriteInteger(FieldCount());
        for (int32_t i = 0; i < FieldCount(); ++i)
            GetFieldInfo(i)->Write(Writer);
        Writer->WriteInteger(int32_t(FFileKind));
        if (FFileKind == sdfk_Var) {
            Writer->WriteChar(FSeparator);
            Writer->WriteChar(FDelimiter.isNull() ? QChar(0) : FDelimiter);
        }
    }
    // A negative index stands alone; the sort type and the second sort field follow only a field
    // that is set.
    Writer->WriteInteger(FSortFldIdx1);
    if (FSortFldIdx1 >= 0) {
        Writer->WriteInteger(int32_t(FSortType1));
        Writer->WriteInteger(FSortFldIdx2);
        if (FSortFldIdx2 >= 0)
            Writer->WriteInteger(int32_t(FSortType2));
    }
    // The first unused condition ends the list with its negative index. Two conditions are
    // followed by such an end mark, five by none.
    for (int32_t i = 0; i < 5; ++i) {
        const TSDCondition& c = FConditions[i];
        Writer->WriteInteger(c.FldIdx);
        if (c.FldIdx < 0)
            break;
        Writer->WriteString(c.Part);
        Writer->WriteInteger(int32_t(c.Type));
        Writer->WriteBoolean(c.CaseIg);
        Writer->WriteString(c.Value);
        if (i > 0)
            Writer->WriteInteger(int32_t(c.Opp));
    }
    Writer->WriteBoolean(FUseFilter);
    Writer->WriteBoolean(FUseSelected);
    // Only cleared marks are stored, each as a true and the hash of the row instead of its number;
    // the false after the loop ends them.
    for (int32_t r = 0; r < RecordCount(); ++r)
        if (!IsSelected(r)) {
            Writer->WriteBoolean(true);
            Writer->WriteInteger(int32_t(RowHash(r)));
        }
    Writer->WriteBoolean(false);
    Writer->WriteString(FEmpfaenger);
    Writer->WriteString(FAbsender);
    WriteFontToWriter(Writer, &FEmpfFont);
    WriteFontToWriter(Writer, &FAbsFont);
    Writer->WriteInteger(FUmsFormat);
    Writer->WriteInteger(FUmsEinzug);
    Writer->WriteBoolean(FManuell);
}

void TSeriendruckInfo::Read(TReader* Reader, int32_t SubVersion)
{
    // The field infos below are appended and then addressed from 0, so the list has to be empty
    // from here on.
    Trennen();
    FUnselected.clear();
    // Reset before the first return, so that a record without a data source leaves no filter
    // switched on.
    FUseFilter = false;
    FUseSelected = false;
    FFileType = ReadEnum<SD_FileType>(Reader, sdft_Word);
    if (FFileType == sdft_None)
        return;
    FFileName = Reader->ReadString();
    if (FFileType == sdft_Data || FFileType == sdft_Text) {
        FNamesFirst = Reader->ReadBoolean();
        const int32_t count = Reader->ReadInteger();
        if (count < 0)
            TReader::ReadError();
        // Each field record takes at least a few bytes, so a damaged count ends at the stream's end.
        for (int32_t i = 0; i < count; ++i) {
            // Before sub-version 35 a field was stored as its name alone and takes its place in
            // the list as index.
            if (SubVersion >= 35)
                FFieldInfos.Add(new TSDFieldInfo(Reader));
            else
                FFieldInfos.Add(new TSDFieldInfo(Reader->ReadString(), i));
        }
        FFileKind = ReadEnum<SD_FileKind>(Reader, sdfk_Var);
        if (FFileKind == sdfk_Var) {
            FSeparator = Reader->ReadChar();
            const QChar quote = Reader->ReadChar();
            FDelimiter = quote.unicode() == 0 ? QChar() : quote;
        } else if (SubVersion < 35) {
            for (int32_t i = 0; i < count; ++i) {
                GetFieldInfo(i)->SetFieldPos(Reader->ReadInteger());
                GetFieldInfo(i)->SetFieldLen(Reader->ReadInteger());
            }
        }
        // Fields and file columns start out one to one: three fields give 0, 1, 2.
        FFileColumns.clear();
        for (int32_t i = 0; i < count; ++i)
            FFileColumns.push_back(i);
    }
    FSortFldIdx1 = Reader->ReadInteger();
    if (FSortFldIdx1 >= 0) {
        FSortType1 = ReadEnum<SD_SortType>(Reader, sdst_Desc);
        FSortFldIdx2 = Reader->ReadInteger();
        if (FSortFldIdx2 >= 0)
            FSortType2 = ReadEnum<SD_SortType>(Reader, sdst_Desc);
    }
    for (int32_t i = 0; i < 5; ++i) {
        TSDCondition& c = FConditions[i];
        c.FldIdx = Reader->ReadInteger();
        if (c.FldIdx < 0)
            break;
        // A value that an older layout lacks must not be read, or all later ones would shift. At
        // sub-version 33 the part is read, while CaseIg is set to true without reading.
        c.Part = SubVersion >= 31 ? Reader->ReadString() : QString();
        c.Type = ReadEnum<SD_CompType>(Reader, sdct_EW);
        c.CaseIg = SubVersion >= 34 ? Reader->ReadBoolean() : true;
        c.Value = Reader->ReadString();
        c.Opp = i > 0 ? ReadEnum<SD_CompOpp>(Reader, sdco_OR) : sdco_AND;
    }
    if (SubVersion >= 34) {
        // Assigned directly rather than through the setters, which would rebuild the filtered list
        // in the middle of reading.
        FUseFilter = Reader->ReadBoolean();
        FUseSelected = Reader->ReadBoolean();
        while (Reader->ReadBoolean())
            FUnselected.insert(uint32_t(Reader->ReadInteger()));
    } else {
        // Older layouts have no switch, so a field in the first condition means that the filter is
        // on.
        FUseFilter = FConditions[0].FldIdx >= 0;
        FUseSelected = false;
    }
    FEmpfaenger = Reader->ReadString();
    FAbsender = Reader->ReadString();
    ReadFontFromReader(Reader, &FEmpfFont);
    ReadFontFromReader(Reader, &FAbsFont);
    FUmsFormat = Reader->ReadInteger();
    FUmsEinzug = Reader->ReadInteger();
    FManuell = Reader->ReadBoolean();
}

// TSeriendruckInfo: set-up, fields, records, positions and the data files.
#include "variables/Seriendruck.h"

#include "foundation/containers/HashLittle.h"
#include "platform/rtl/CodePage1252.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/SysUtils.h"
#include "variables/SeriendruckKopie.h"
#include "variables/TextFunktionen.h"


#include <QFileInfo>

#include <limits>

namespace {

// Slots of the row cache used by Row. File record n goes to slot n % 512, so a run of up to 512
// neighbouring records fits at once, while records 5 and 517 displace each other.
constexpr size_t kCacheSize = 512;

} // namespace

// ---- TSDFieldInfo ----

TSDFieldInfo::TSDFieldInfo(const QString& Name, int32_t Index) : FFieldName(Name), FFieldIdx(Index) {}

// The reads must keep the order of the writes in Write; adding, dropping or moving a value on one
// side alone shifts every value after it.
TSDFieldInfo::TSDFieldInfo(TReader* Reader)
{
    FFieldName = Reader->ReadString();
    FFieldIdx = Reader->ReadInteger();
    FFieldPos = Reader->ReadInteger();
    FFieldLen = Reader->ReadInteger();
    FTextteil = Reader->ReadString();
    FPraefix = Reader->ReadString();
    FSuffix = Reader->ReadString();
}

void TSDFieldInfo::Write(TWriter* Writer) const
{
    Writer->WriteString(FFieldName);
    Writer->WriteInteger(FFieldIdx);
    Writer->WriteInteger(FFieldPos);
    Writer->WriteInteger(FFieldLen);
    Writer->WriteString(FTextteil);
    Writer->WriteString(FPraefix);
    Writer->WriteString(FSuffix);
}

// Turns a stored value into the shown one. The formula part works on the value first, and prefix
// and suffix are then put around its result. They are added to an empty value too: with the prefix
// "Nr. " an empty column still shows "Nr. ".
QString TSDFieldInfo::ChangeValue(const QString& Value) const
{
    if (FTextteil.isEmpty() && FPraefix.isEmpty() && FSuffix.isEmpty())
        return Value;
    const QString adjusted = FTextteil.isEmpty() ? Value : ExpandTextFormula(QChar(0x00DE) + Value + FTextteil);
    return FPraefix + adjusted + FSuffix;
}

// ---- set-up ----

TSeriendruckInfo::TSeriendruckInfo() : FFile(std::make_unique<TSDRecordFile>())
{
    SetDefault();
    ClearOptions();
    FEmpfFont.FSize = 12;
    FAbsFont.FSize = 10;
}

TSeriendruckInfo::~TSeriendruckInfo() = default;

// Sets only how a file is to be read: columns split at tabs, no quote character, names in the
// first line. Fields and records stay untouched.
void TSeriendruckInfo::SetDefault()
{
    FFileKind = sdfk_Var;
    FSeparator = QLatin1Char('\t');
    FDelimiter = QChar();
    FNamesFirst = true;
}

// An index of -1 marks a sort key or condition as unused, since 0 is already a valid field number.
void TSeriendruckInfo::ClearOptions()
{
    FSortFldIdx1 = -1;
    FSortFldIdx2 = -1;
    for (TSDCondition& c : FConditions)
        c.FldIdx = -1;
}

void TSeriendruckInfo::ClearFixInfos()
{
    for (int32_t i = 0; i < FieldCount(); ++i) {
        GetFieldInfo(i)->SetFieldPos(0);
        GetFieldInfo(i)->SetFieldLen(0);
    }
}

// Drops the records with all that is numbered by them: order, memory rows, selection marks, filter
// list and positions. Fields, file type and FUnselected survive, so that a following import can
// map the same fields and deselect the same records again through FinishImport.
void TSeriendruckInfo::ClearValues()
{
    FFile->Close();
    FOrder.clear();
    FOrderMaterialised = false;
    FMemRows.clear();
    FDeselected.clear();
    ForgetCachedRows();
    FFiltered.Clear();
    FRecordNo = -1;
    FFilteredNo = -1;
}

// Goes further than ClearValues: the fields and the file type go as well, after which LoadValues
// has nothing to load and reports success. Sort keys and conditions stay; Trennen resets those
// too.
void TSeriendruckInfo::DropSource()
{
    ClearFixInfos();
    ClearValues();
    FFieldInfos.Clear();
    FFileColumns.clear();
    FFileType = sdft_None;
}

void TSeriendruckInfo::Trennen()
{
    DropSource();
    ClearOptions();
}

// ---- fields ----

void TSeriendruckInfo::CreateNewFields(const QStringList& Names)
{
    ClearValues();
    FFieldInfos.Clear();
    for (int i = 0; i < Names.size(); ++i)
        FFieldInfos.Add(new TSDFieldInfo(Names[i], i));
    // FFileColumns holds for each field the file column it reads. New fields start one to one;
    // AppendField and DeleteField change the table later, while the file keeps its layout.
    FFileColumns.clear();
    for (int i = 0; i < Names.size(); ++i)
        FFileColumns.push_back(i);
    FFileType = sdft_Data;
}

// The new field gets no file column, so SplitLine gives an empty value for it. Memory rows have no
// such mapping and must grow here, and cached rows are forgotten because they were split for the
// old set of fields.
void TSeriendruckInfo::AppendField(const QString& Name)
{
    FFieldInfos.Add(new TSDFieldInfo(Name, FieldCount()));
    FFileColumns.push_back(-1); // the file has no column for it yet
    for (auto& row : FMemRows)
        row->AppendCol();
    ForgetCachedRows();
}

void TSeriendruckInfo::DeleteField(int32_t Index)
{
    if (Index < 0 || Index >= FieldCount())
        return;
    for (auto& row : FMemRows)
        row->DeleteCol(Index);
    // The file itself keeps the deleted column, so the later fields must go on pointing at their
    // old columns. With fields on columns 0, 1, 2, deleting field 1 leaves 0, 2, and field 1 now
    // reads column 2.
    if (size_t(Index) < FFileColumns.size())
        FFileColumns.erase(FFileColumns.begin() + Index);
    FFieldInfos.Delete(Index);
    ForgetCachedRows();
}

QString TSeriendruckInfo::GetFieldName(int32_t Idx) const
{
    return Idx >= 0 && Idx < FieldCount() ? GetField(Idx) : QString();
}

void TSeriendruckInfo::SetFieldName(int32_t Idx, const QString& Value)
{
    if (Idx >= 0 && Idx < FieldCount())
        GetFieldInfo(Idx)->SetFieldName(Value);
}

// Returns the first match when several fields share a name, and -1 when there is none.
int32_t TSeriendruckInfo::FindFieldNo(const QString& Field) const
{
    for (int32_t i = 0; i < FieldCount(); ++i) {
        const QString& name = GetFieldInfo(i)->FieldName();
        // Case folding keeps the length of a text, so names of another length never match.
        if (name.size() == Field.size() && name.compare(Field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// ---- records ----

int32_t TSeriendruckInfo::RecordCount() const { return FOrderMaterialised ? int32_t(FOrder.size()) : FFile->Count(); }

// The lower bound is applied before the upper one, so that an empty source ends at -1 and not at a
// record 0 that does not exist.
void TSeriendruckInfo::SetRecordNo(int32_t Value)
{
    if (Value < 0)
        Value = 0;
    if (Value >= RecordCount())
        Value = RecordCount() - 1;
    FRecordNo = Value;
}

// Translates a table position into where its record lives: 0 or more is a record number in the
// file, a negative value -k is memory row k - 1. The position is not checked here; callers must
// pass one below RecordCount.
int32_t TSeriendruckInfo::Source(int32_t RecordNo) const
{
    return FOrderMaterialised ? FOrder[size_t(RecordNo)] : RecordNo;
}

// As long as nothing is inserted, deleted or edited, position and file record are the same and no
// order list is needed. The first change writes that identity out; from then on RecordCount and
// Source go by FOrder and no longer by the file.
void TSeriendruckInfo::MaterialiseOrder()
{
    if (FOrderMaterialised)
        return;
    FOrder.resize(size_t(FFile->Count()));
    for (size_t i = 0; i < FOrder.size(); ++i)
        FOrder[i] = int32_t(i);
    FOrderMaterialised = true;
}

QStringList TSeriendruckInfo::SplitDelimitedRecord(const QString& Line) const
{
    // The file columns the fields need; lines of buffers map column to field one to one.
    int32_t needed = FieldCount();
    for (int32_t c : FFileColumns)
        needed = std::max(needed, c + 1);
    // Splitting stops after the last column a field uses, which may lie beyond the number of
    // fields: with two fields on columns 0 and 2, needed is 3.
    return SplitDelimited(Line, FSeparator, FFileQuote, needed);
}

// Splits one record without its line break. A negative Needed asks for all columns, else the split
// ends once that many are found. A quote opens a quoted value only at a value's start, so a"b
// stays as it is, while "a""b" gives a"b. An empty line gives one empty column, and a trailing
// separator gives an empty last one.
QStringList TSeriendruckInfo::SplitDelimited(const QString& Line, QChar Separator, QChar Quote, int32_t Needed)
{
    const int32_t needed = Needed < 0 ? std::numeric_limits<int32_t>::max() : Needed;
    QStringList columns;
    if (Needed >= 0)
        columns.reserve(needed);
    QString value;
    const QChar sep = Separator;
    const QChar quote = Quote;
    bool inQuote = false;
    bool atStart = true;
    const int len = Line.size();
    // Plain characters are taken in runs, not one by one.
    int run = 0;
    auto takeRun = [&](int End) {
        if (End > run)
            value.append(QStringView(Line).mid(run, End - run));
    };
    int i = 0;
    for (; i < len && columns.size() < needed; ++i) {
        const QChar c = Line[i];
        if (!quote.isNull() && c == quote && (atStart || inQuote)) {
            takeRun(i);
            if (inQuote && i + 1 < len && Line[i + 1] == quote) {
                value += quote; // a doubled quote inside quotes stands for the character itself
                ++i;
            } else {
                inQuote = !inQuote;
            }
            // The next run starts behind the quote, or behind the second one of a doubled pair, so
            // the quote characters themselves are never copied with a run.
            run = i + 1;
            atStart = false;
            continue;
        }
        if (c == sep && !inQuote) {
            takeRun(i);
            columns << value;
            value.clear();
            run = i + 1;
            atStart = true;
            continue;
        }
        atStart = false;
    }
    // The last value has no separator behind it and is added here. If the loop stopped because
    // enough columns were found, the rest of the line is left out.
    if (columns.size() < needed) {
        takeRun(len);
        columns << value;
    }
    return columns;
}

// Gives one value per field, in field order. Fixed-width fields are cut by position and length and
// trimmed; a field with length 0, as ClearFixInfos leaves it, or one past the end of the line
// comes out empty. Delimited columns are not trimmed and go through FFileColumns, where a missing
// column gives an empty value.
QStringList TSeriendruckInfo::SplitLine(const QString& Line) const
{
    QStringList values;
    const int32_t n = FieldCount();
    values.reserve(n);
    if (FFileKind == sdfk_Fix) {
        for (int32_t i = 0; i < n; ++i) {
            const TSDFieldInfo* f = GetFieldInfo(i);
            values << Trim(Line.mid(std::max(f->FieldPos(), 0), std::max(f->FieldLen(), 0)));
        }
        return values;
    }
    QStringList columns = SplitDelimitedRecord(Line);
    // The usual case, every field on its own column, hands the split list on without copying it
    // value by value.
    bool identity = columns.size() == n;
    for (int32_t i = 0; identity && size_t(i) < FFileColumns.size(); ++i)
        identity = FFileColumns[size_t(i)] == i;
    if (identity)
        return columns;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t c = size_t(i) < FFileColumns.size() ? FFileColumns[size_t(i)] : i;
        values << (c >= 0 && c < columns.size() ? columns[c] : QString());
    }
    return values;
}

// Returns the row at a table position, from memory or through the cache. A cached row stays valid
// only until another record takes its slot or the fields change, and values set on it are lost
// then; edits must go through MakeMemoryRow.
TDynStringRow* TSeriendruckInfo::Row(int32_t RecordNo)
{
    const int32_t src = Source(RecordNo);
    if (src < 0)
        return FMemRows[size_t(-(src + 1))].get();
    // Direct-mapped: a record's row object is reused for the next record of its slot.
    if (FCache.empty())
        FCache.resize(kCacheSize);
    TCachedRow& slot = FCache[size_t(src) % kCacheSize];
    if (slot.Source == src && slot.Row)
        return slot.Row.get();
    // A slot's row is kept for reuse only while its column count fits. After AppendField or
    // DeleteField the count differs, and a new row is made.
    if (!slot.Row || slot.Row->ColCount() != FieldCount())
        slot.Row = std::make_unique<TDynStringRow>(FieldCount());
    slot.Source = src;
    const QStringList values = SplitLine(FFile->Record(src));
    for (int i = 0; i < values.size(); ++i)
        slot.Row->SetColumn(i, values[i]);
    TDynStringRow* result = slot.Row.get();
    return result;
}

// The rows stay allocated and only lose their record number. -1 can match no lookup, because only
// file records, numbered from 0, reach the cache.
void TSeriendruckInfo::ForgetCachedRows()
{
    for (TCachedRow& slot : FCache)
        slot.Source = -1;
}

// Throws for a position outside the table, unlike StoredValue, which returns an empty text. The
// selection mark is kept by position in FDeselected and is copied into the row on each call, since
// a cached row is shared by many records.
TDynStringRow* TSeriendruckInfo::GetRow(int32_t Idx)
{
    if (Idx < 0 || Idx >= RecordCount())
        throw EListError(QStringLiteral("Der Index %1 liegt außerhalb der Grenzen").arg(Idx));
    TDynStringRow* row = Row(Idx);
    row->SetSelected(IsSelected(Idx));
    return row;
}

QString TSeriendruckInfo::StoredValue(int32_t RecordNo, int32_t FieldNo)
{
    if (RecordNo < 0 || RecordNo >= RecordCount() || FieldNo < 0 || FieldNo >= FieldCount())
        return QString();
    return Row(RecordNo)->GetColumn(FieldNo);
}

// FDeselected may be shorter than the table; a record without an entry counts as selected.
bool TSeriendruckInfo::IsSelected(int32_t RecordNo) const
{
    return RecordNo >= 0 && size_t(RecordNo) < FDeselected.size() ? !FDeselected[size_t(RecordNo)] : true;
}

void TSeriendruckInfo::SetSelected(int32_t RecordNo, bool Value)
{
    if (RecordNo < 0 || RecordNo >= RecordCount())
        return;
    if (FDeselected.size() < size_t(RecordCount()))
        FDeselected.resize(size_t(RecordCount()), false);
    FDeselected[size_t(RecordNo)] = !Value;
}

uint32_t TSeriendruckInfo::RowHash(int32_t RecordNo) { return uint32_t(Row(RecordNo)->HashID()); }

bool TSeriendruckInfo::HasUnselected() const
{
    for (bool d : FDeselected)
        if (d)
            return true;
    return false;
}

// Makes a record editable by giving it a row of its own. A file record is copied out of its cache
// slot, and its place in FOrder then points to the copy, so the file is not read for it again. The
// third memory row is stored as -3 and found at index -(-3 + 1) = 2.
TDynStringRow* TSeriendruckInfo::MakeMemoryRow(int32_t RecordNo)
{
    MaterialiseOrder();
    const int32_t src = FOrder[size_t(RecordNo)];
    if (src < 0)
        return FMemRows[size_t(-(src + 1))].get();
    TDynStringRow* cached = Row(RecordNo);
    auto row = std::make_unique<TDynStringRow>(FieldCount());
    for (int32_t i = 0; i < FieldCount(); ++i)
        row->SetColumn(i, cached->GetColumn(i));
    FMemRows.push_back(std::move(row));
    FOrder[size_t(RecordNo)] = -int32_t(FMemRows.size());
    return FMemRows.back().get();
}

void TSeriendruckInfo::Append()
{
    InsertRecord(RecordCount());
    SetRecordNo(RecordCount() - 1);
}

// Inserts an empty memory row, clamping the position so that RecordCount appends. The filter list
// is not rebuilt here; SeriendruckKopie, for one, calls GetFilteredRecords after appending.
void TSeriendruckInfo::InsertRecord(int32_t RecNo)
{
    MaterialiseOrder();
    RecNo = std::clamp(RecNo, 0, RecordCount());
    FMemRows.push_back(std::make_unique<TDynStringRow>(FieldCount()));
    FOrder.insert(FOrder.begin() + RecNo, -int32_t(FMemRows.size()));
    // The marks are first filled up to the count before the insertion, else the insert position
    // could lie past their end. Appending to 5 records without marks makes 5 entries, then inserts
    // the sixth at index 5.
    if (FDeselected.size() < FOrder.size() - 1)
        FDeselected.resize(FOrder.size() - 1, false);
    FDeselected.insert(FDeselected.begin() + RecNo, false);
    FRecordNo = RecNo;
}

void TSeriendruckInfo::DeleteRecord(int32_t RecNo)
{
    if (RecNo < 0 || RecNo >= RecordCount())
        return;
    MaterialiseOrder();
    // Only the entry in the order goes. A memory row stays in FMemRows, because removing it would
    // shift the rows that other negative entries point to.
    FOrder.erase(FOrder.begin() + RecNo);
    if (size_t(RecNo) < FDeselected.size())
        FDeselected.erase(FDeselected.begin() + RecNo);
    if (FRecordNo >= RecordCount())
        FRecordNo = RecordCount() - 1;
}

// The value as shown, with the field's formula, prefix and suffix, whereas StoredValue gives the
// raw one. A wrong record or field number gives a visible marker text instead of an empty value.
QString TSeriendruckInfo::GetFieldValue(int32_t RecordNo, int32_t FieldNo)
{
    if (RecordNo < 0 || RecordNo >= RecordCount() || FieldNo < 0 || FieldNo >= FieldCount())
        return QStringLiteral("??? R=%1, F=%2 ???").arg(RecordNo).arg(FieldNo);
    return GetFieldInfo(FieldNo)->ChangeValue(Row(RecordNo)->GetColumn(FieldNo));
}

void TSeriendruckInfo::SetFieldValue(int32_t RecordNo, int32_t FieldNo, const QString& NewValue)
{
    if (RecordNo < 0 || RecordNo >= RecordCount() || FieldNo < 0 || FieldNo >= FieldCount())
        return;
    MakeMemoryRow(RecordNo)->SetColumn(FieldNo, Trim(NewValue));
}

// ---- positions ----

int32_t TSeriendruckInfo::FilteredCount() const { return std::min(FFiltered.Count(), RecordCount()); }

int32_t TSeriendruckInfo::FilteredNo() const { return FFiltered.Empty() ? FRecordNo : FFilteredNo; }

// Translates a position in the filter list into a record number. Without an entry the result tells
// two cases apart: -2 for a position below the record count, negative ones included, and -1 for
// one at or past it. SeriendruckKopie relies on the difference.
int32_t TSeriendruckInfo::GetFiltered(int32_t Index) const
{
    if (Index >= 0 && Index < FFiltered.Count())
        return FFiltered.At(Index);
    return Index < RecordCount() ? -2 : -1;
}

TDynStringRow* TSeriendruckInfo::GetFilteredRow(int32_t Idx) { return GetRow(GetFiltered(Idx)); }

void TSeriendruckInfo::SyncFiltered()
{
    if (FFiltered.Empty())
        return;
    // A current record that is not in the filter list gives -1 from IndexOf, and the position
    // falls back to the first entry.
    FFilteredNo = std::max(0, FFiltered.IndexOf(FRecordNo));
}

bool TSeriendruckInfo::MoveTo(int32_t RecordNo)
{
    const int32_t index = FFiltered.IndexOf(RecordNo);
    if (index < 0)
        return false;
    FFilteredNo = index;
    return true;
}

bool TSeriendruckInfo::IsFirstFiltered() const { return FFiltered.Empty() ? FRecordNo == 0 : FFilteredNo == 0; }

bool TSeriendruckInfo::IsLastFiltered() const
{
    return FFiltered.Empty() ? FRecordNo + 1 == RecordCount() : FFilteredNo + 1 == FFiltered.Count();
}

// ---- files ----

bool TSeriendruckInfo::LoadValues()
{
    FLastErrorText.clear();
    bool ok = false;
    switch (FFileType) {
    case sdft_None: return true;
    case sdft_Data:
    case sdft_Text: ok = ImportTextFile(); break;
    case sdft_Word:
        FLastError = sdeNoWordDS;
        FLastErrorText = QStringLiteral("Eine Datenquelle der Textverarbeitung kann nicht geladen werden.");
        break;
    }
    if (ok)
        return true;
    if (FFileType == sdft_Word) {
        DropSource();
        return false;
    }
    // A missing file keeps the source with its fields and settings, so that saving the layout loses nothing; the
    // caller tells the user and may attach the file again.
    ClearValues();
    return false;
}

// Opens the file into a new object and touches the present records only after that succeeds. On
// failure they are still in place, and it is LoadValues that clears them.
bool TSeriendruckInfo::ImportTextFile()
{
    FLastError = sdeNoError;
    FLastErrorText.clear();
    auto file = std::make_unique<TSDRecordFile>();
    bool notFound = false;
    QString error;
    // Own data files written by this program start with a UTF-8 byte-order mark and quote values that need it;
    // older ones, without the mark, were written without quoting.
    QChar quote;
    if (FFileKind == sdfk_Var) {
        if (FFileType == sdft_Data && FDelimiter.isNull())
            quote = TSDRecordFile::HasUtf8Bom(FFileName) ? QChar(u'"') : QChar();
        else
            quote = FDelimiter;
    }
    bool opened = false;
    // The name, separator and names setting are copied, so that events handled during indexing
    // cannot change them midway. The rest is captured by reference to locals, so a hook must have
    // finished running this when it returns.
    const auto index = [&, name = FFileName, separator = FSeparator, namesFirst = FNamesFirst](
                           const TSDIndexProgress& Progress) {
        file->Progress = Progress;
        opened = file->Open(name, separator, quote, namesFirst, error, notFound);
        file->Progress = nullptr;
    };
    // A file read in a moment is read at once: only a large one is worth a window (and the events it lets in).
    if (SDIndexHook && QFileInfo(FFileName).size() >= SDIndexHookBytes)
        SDIndexHook(FFileName, index);
    else
        index(nullptr);
    if (!opened) {
        // The order matters: a cancelled run also fails to open, and must not be reported as a bad
        // file.
        FLastError = file->Cancelled() ? sdeCancelled : notFound ? sdeNoFile : sdeBadFile;
        FLastErrorText = error;
        return false;
    }
    ClearValues();
    FFile = std::move(file);
    FFileQuote = quote;
    FFileColumns.clear();
    for (int32_t i = 0; i < FieldCount(); ++i)
        FFileColumns.push_back(i);
    FinishImport();
    return true;
}

// Common end of both imports. A record is deselected when its content hash is in FUnselected, so
// records with equal content are left out together. An empty source keeps the record number -1 set
// by ClearValues.
void TSeriendruckInfo::FinishImport()
{
    const int32_t n = RecordCount();
    FDeselected.assign(size_t(n), false);
    // Hashes are only needed to find the records left out before; without such a list nothing is parsed here.
    if (!FUnselected.empty())
        for (int32_t r = 0; r < n; ++r)
            if (FUnselected.count(RowHash(r)))
                FDeselected[size_t(r)] = true;
    if (n > 0)
        FRecordNo = 0;
    GetFilteredRecords();
}

void TSeriendruckInfo::ImportLines(const QStringList& Lines)
{
    ClearValues();
    FFileQuote = FFileKind == sdfk_Var ? FDelimiter : QChar();
    // With an empty column table SplitLine maps column i to field i.
    FFileColumns.clear();
    // The records exist only as memory rows, so the count must come from FOrder and not from the
    // closed file.
    FOrderMaterialised = true;
    const int first = FNamesFirst ? 1 : 0;
    // Lines read in the code page may be UTF-8 bytes: decided for the buffer as a whole, as for a file, so that a
    // damaged line does not change how its neighbours read.
    TUtf8Tally tally;
    for (int i = first; i < Lines.size(); ++i)
        if (IsAnsiRepresentable(Lines[i])) {
            const QByteArray bytes = StringToAnsi(Lines[i]);
            tally.Feed(bytes.constData(), bytes.size());
        }
    const bool utf8 = tally.IsUtf8();
    for (int i = first; i < Lines.size(); ++i) {
        QString line = Lines[i];
        // Undoes a reading in the wrong code page: "Ã¼" goes back to the bytes C3 BC, which read
        // as UTF-8 give "ü". Lines with characters outside the code page cannot have come from it
        // and stay as they are.
        if (utf8 && IsAnsiRepresentable(line))
            line = QString::fromUtf8(StringToAnsi(line));
        auto row = std::make_unique<TDynStringRow>(FieldCount());
        const QStringList values = SplitLine(line);
        for (int k = 0; k < values.size(); ++k)
            row->SetColumn(k, values[k]);
        FMemRows.push_back(std::move(row));
        FOrder.push_back(-int32_t(FMemRows.size()));
    }
    FinishImport();
}

void TSeriendruckInfo::ImportTextBuffer(const QStringList& Buffer)
{
    ImportLines(Buffer);
    // Only tab-separated lines without a quote character count as an own data file, the one type
    // that SaveValues writes.
    FFileType = FFileKind == sdfk_Var && FSeparator == QLatin1Char('\t') && FDelimiter.isNull() ? sdft_Data : sdft_Text;
}

void TSeriendruckInfo::ImportDataBuffer(const QStringList& Buffer)
{
    ImportLines(Buffer);
    FFileType = sdft_Data;
}

namespace {

// Quotes a value of the own data file when it holds a separator or line break or starts with a quote.
QString QuotedValue(const QString& Value)
{
    // A quote in the middle of a value needs no quoting, because SplitDelimited takes it as an
    // ordinary character there. A leading one does: "a is written as """a" and reads back as "a.
    if (!Value.contains(QLatin1Char('\t')) && !Value.contains(QLatin1Char('\r')) &&
        !Value.contains(QLatin1Char('\n')) && !Value.startsWith(QLatin1Char('"')))
        return Value;
    QString out = Value;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace

// Returns false both when there is nothing to save and when writing fails; only the failure leaves
// a text in FLastErrorText. The columns are written in field order, so the file read back maps one
// to one again, whatever was added or deleted before.
bool TSeriendruckInfo::SaveValues()
{
    FLastErrorText.clear();
    if (!FMustSave || FFileType != sdft_Data || FieldCount() == 0)
        return false;
    // The new file is complete before it replaces the old one; records still read from the old one meanwhile.
    try {
        TFileWriter out(FFileName);
        QByteArray buffer("\xEF\xBB\xBF");
        auto writeLine = [&](const QStringList& values) {
            QString line;
            for (int i = 0; i < values.size(); ++i) {
                if (i > 0)
                    line += QLatin1Char('\t');
                line += QuotedValue(values[i]);
            }
            buffer += line.toUtf8();
            buffer += "\r\n";
            // Collected lines go out in pieces of about a megabyte, so memory use does not grow
            // with the number of records.
            if (buffer.size() >= (1 << 20)) {
                out.WriteBytes(buffer);
                buffer.clear();
            }
        };
        QStringList names;
        for (int32_t i = 0; i < FieldCount(); ++i)
            names << GetField(i);
        // A file read without a names line is written without one, so that it reads back the same.
        if (FNamesFirst)
            writeLine(names);
        for (int32_t r = 0; r < RecordCount(); ++r) {
            QStringList values;
            TDynStringRow* row = Row(r);
            for (int32_t i = 0; i < FieldCount(); ++i)
                values << row->GetColumn(i);
            writeLine(values);
        }
        out.WriteBytes(buffer);
        out.Commit();
    } catch (const Exception& e) {
        FLastErrorText = e.Message();
        return false;
    }
    FMustSave = false;
    // The records now come from the new file; selection marks keep their table positions.
    const std::vector<bool> deselected = FDeselected;
    const int32_t recordNo = FRecordNo;
    const int32_t filteredNo = FFilteredNo;
    // The hash list is set aside during the reread: the marks saved by position are exact, while
    // hashes would parse every record and also deselect others with the same content.
    const std::set<uint32_t> unselected = std::exchange(FUnselected, {});
    const bool reread = ImportTextFile();
    FUnselected = unselected;
    if (!reread)
        return true;
    FDeselected = deselected;
    FDeselected.resize(size_t(RecordCount()), false);
    FRecordNo = std::min(recordNo, RecordCount() - 1);
    GetFilteredRecords();
    // Restored last, after GetFilteredRecords has rebuilt the list this position refers to.
    FFilteredNo = filteredNo;
    return true;
}

QString TSeriendruckInfo::DataSourceFileFilter()
{
    return QStringLiteral("Datenquellen (*.txt; *.csv)|*.txt;*.csv|Textdateien (*.txt)|*.txt|Text CSV (*.csv)|*.csv|"
                          "Alle Dateien (*.*)|*.*");
}

// ---- display ----

QString TSeriendruckInfo::GetFilteredHintStr(int32_t Index)
{
    const int32_t rec = GetFiltered(Index);
    if (rec < 0 || rec >= RecordCount())
        return QString();
    QStringList lines;
    const int32_t last = std::min(5, FieldCount() - 1);
    for (int32_t i = 0; i <= last; ++i)
        lines << GetField(i) + QStringLiteral(" : ") + StoredValue(rec, i);
    if (FieldCount() > 5)
        lines << QStringLiteral("...");
    return lines.join(QLatin1Char('\r'));
}

// Measures every filtered record up to SampleRecords, else only a sample, so the widths may then
// miss a wider value.
std::vector<int32_t> TSeriendruckInfo::GetMaxColWidths(const std::function<int32_t(const QString&)>& TextWidth,
                                                       int32_t SampleRecords)
{
    std::vector<int32_t> widest(size_t(std::max(0, FieldCount())), 0);
    const auto measure = [&](int32_t From, int32_t Count) {
        for (int32_t i = From; i < From + Count; ++i) {
            const int32_t record = GetFiltered(i);
            for (int32_t c = 0; c < FieldCount(); ++c)
                widest[size_t(c)] = std::max(widest[size_t(c)], TextWidth(GetFieldValue(record, c)));
        }
    };
    const int32_t n = FilteredCount();
    if (n <= SampleRecords) {
        measure(0, n);
        return widest;
    }
    // Half the sample from the start, which the list shows first; the rest in sixteen runs spread over the others.
    constexpr int32_t runs = 16;
    // With 10000 records and a sample of 1000, first is 500 and run is 31. The span of 9469 puts
    // the first run at 1091 and the last at 9969, ending exactly at the last record.
    const int32_t first = SampleRecords / 2, run = std::max(1, (SampleRecords - first) / runs);
    measure(0, first);
    const int64_t span = int64_t(n) - first - run;
    for (int32_t k = 1; k <= runs; ++k)
        measure(first + int32_t(span * k / runs), run);
    return widest;
}

// When set, it is handed the indexing of files of at least SDIndexHookBytes (48 MiB unless
// changed) and must call the given function; ImportTextFile reads the outcome as soon as it
// returns.
std::function<void(const QString&, const std::function<void(const TSDIndexProgress&)>&)> SDIndexHook;
int64_t SDIndexHookBytes = int64_t(48) << 20;

namespace {

thread_local TSeriendruckInfo* ThreadCopy = nullptr;

} // namespace

std::unique_ptr<TSeriendruckInfo> SeriendruckKopie(TSeriendruckInfo& Quelle)
{
    auto kopie = std::make_unique<TSeriendruckInfo>();
    QStringList namen;
    for (int32_t i = 0; i < Quelle.FieldCount(); ++i)
        namen << Quelle.GetField(i);
    kopie->CreateNewFields(namen);
    // Must follow CreateNewFields, which sets the type to sdft_Data itself.
    kopie->SetFileType(Quelle.FileType());
    kopie->SetEditMode(Quelle.EditMode());
    kopie->SetIsPrinting(Quelle.IsPrinting());
    // One record with the values as GetFieldValue gives them (the copy's fields change nothing), in view where
    // the source has a record in view; else out of view as the source's position is: at no position (-1:
    // references kept) or at one past the records (no record).
    kopie->Append();
    const int32_t position = Quelle.FilteredNo();
    const int32_t record = Quelle.GetFiltered(position);
    // The appended record is a memory row, so values set directly on it last. SetFieldValue would
    // trim them and lose blanks that a prefix or suffix added.
    TDynStringRow* row = kopie->GetRow(0);
    for (int32_t i = 0; i < Quelle.FieldCount(); ++i)
        row->SetColumn(i, record >= 0 ? Quelle.GetFieldValue(record, i) : QString());
    kopie->GetFilteredRecords();
    // Position 1 lies past the copy's single record, so GetFiltered gives -1 there as in the
    // source; position -1 gives -2.
    kopie->SetFilteredNo(record >= 0 ? 0 : record == -1 && position >= 0 ? 1 : -1);
    return kopie;
}

// Sets the copy for the calling thread only and does not take ownership. The copy must outlive its
// use, and the thread must pass nullptr before it is destroyed.
void SetThreadSeriendruckInfo(TSeriendruckInfo* Kopie) { ThreadCopy = Kopie; }

// Every caller gets the one shared source unless its own thread has set a copy, so code working on
// a copy needs no changes of its own.
TSeriendruckInfo& SeriendruckInfo()
{
    static TTGASeriendruckInfo source;
    return ThreadCopy ? *ThreadCopy : source;
}

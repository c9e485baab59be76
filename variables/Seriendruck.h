// The mail-merge data source: the text file attached to the layout (own tab-separated data file, or a foreign
// delimited or fixed-width file), its fields with their content adjustment, the records, the filter and sort that
// build the filtered record list, the current record positions, the merge-field references »name« in texts and the
// settings record stored with the layout. One instance serves the whole program (SeriendruckInfo()).
//
// Records are not held in memory: the file is indexed by record start offsets and a record is read back when it is
// asked for (a few hundred recent ones are kept). Records added or changed by the record editor live in memory until
// SaveValues writes them. Everything runs on the user-interface thread.
#pragma once

#include "foundation/containers/DynStringTabs.h"
#include "foundation/containers/ObjPool.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"
#include "ui/controls/richedit/RichEditRtf.h"
#include "variables/SDFilteredList.h"
#include "variables/SDRecordFile.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class QMenu;
class QTextEdit;
class TReader;
class TWriter;

enum SD_FileType : uint8_t { sdft_None, sdft_Data, sdft_Text, sdft_Word };
enum SD_FileKind : uint8_t { sdfk_Fix, sdfk_Var };
enum SD_SortType : uint8_t { sdst_Asc, sdst_Desc };
enum SD_CompType : uint8_t {
    sdct_EQ,
    sdct_NE,
    sdct_LT,
    sdct_GT,
    sdct_LE,
    sdct_GE,
    sdct_NU,
    sdct_NN,
    sdct_SW,
    sdct_HP,
    sdct_EW
};
enum SD_CompOpp : uint8_t { sdco_AND, sdco_OR };
// sdeBadFile: the file exists but cannot be used (a line beyond the length limit, too many records); the German
// reason is in LastErrorText. sdeCancelled: the person ended the reading of the file.
enum SD_Error : uint8_t { sdeNoError, sdeNoFile, sdeNoWordDS, sdeBadFile, sdeCancelled };
enum SD_ValueError : uint8_t { sdveNoError, sdveFieldError, sdveNoRecord };

// The last sub-version of layout files this build writes.
constexpr int32_t SDLayoutSubVersion = 37;

class TSDFieldInfo : public TObject {
public:
    TSDFieldInfo(const QString& Name, int32_t Index);
    // Reads the field record of sub-version 35 and later.
    explicit TSDFieldInfo(TReader* Reader);
    void Write(TWriter* Writer) const;

    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value) { FFieldName = Value; }
    int32_t FieldIdx() const { return FFieldIdx; }
    void SetFieldIdx(int32_t Value) { FFieldIdx = Value; }
    int32_t FieldPos() const { return FFieldPos; }
    void SetFieldPos(int32_t Value) { FFieldPos = Value; }
    int32_t FieldLen() const { return FFieldLen; }
    void SetFieldLen(int32_t Value) { FFieldLen = Value; }
    const QString& Textteil() const { return FTextteil; }
    void SetTextteil(const QString& Value) { FTextteil = Value; }
    const QString& Praefix() const { return FPraefix; }
    void SetPraefix(const QString& Value) { FPraefix = Value; }
    const QString& Suffix() const { return FSuffix; }
    void SetSuffix(const QString& Value) { FSuffix = Value; }

    // The content adjustment: text part, then prefix and suffix.
    QString ChangeValue(const QString& Value) const;

private:
    QString FFieldName;
    int32_t FFieldIdx = 0;
    int32_t FFieldPos = 0;
    int32_t FFieldLen = 0;
    QString FTextteil;
    QString FPraefix;
    QString FSuffix;
};

// The envelope fonts: stored with the layout, no behaviour of their own.
struct TSDFont {
    QString FName = QStringLiteral("Arial");
    int32_t FSize = 10;
    uint32_t FColor = 0;
    TFontStyles FStyle;
    QString Name() const { return FName; }
    void SetName(const QString& V) { FName = V; }
    int32_t Size() const { return FSize; }
    void SetSize(int32_t V) { FSize = V; }
    uint32_t Color() const { return FColor; }
    void SetColor(uint32_t V) { FColor = V; }
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles V) { FStyle = V; }
};

// A text to which the record's values would add more than TSeriendruckInfo::MaxMergedChars characters.
TAGORA_EXCEPTION(EMergeTooLong, Exception);

struct TSDCondition {
    int32_t FldIdx = -1;
    QString Part;
    SD_CompType Type = sdct_EQ;
    bool CaseIg = true;
    QString Value;
    SD_CompOpp Opp = sdco_AND; // joins this condition to the one before it (conditions 2 to 5)
};

class TSeriendruckInfo : public TObject {
public:
    TSeriendruckInfo();
    ~TSeriendruckInfo() override;

    // ---- settings ----
    SD_FileType FileType() const { return FFileType; }
    void SetFileType(SD_FileType V) { FFileType = V; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& V) { FFileName = V; }
    SD_FileKind FileKind() const { return FFileKind; }
    void SetFileKind(SD_FileKind V) { FFileKind = V; }
    bool NamesFirst() const { return FNamesFirst; }
    void SetNamesFirst(bool V) { FNamesFirst = V; }
    QChar Separator() const { return FSeparator; }
    void SetSeparator(QChar V) { FSeparator = V; }
    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar V) { FDelimiter = V; }
    bool EditMode() const { return FEditMode; }
    void SetEditMode(bool V) { FEditMode = V; }
    bool IsPrinting() const { return FIsPrinting; }
    void SetIsPrinting(bool V) { FIsPrinting = V; }
    bool MustSave() const { return FMustSave; }
    void SetMustSave(bool V) { FMustSave = V; }
    SD_Error LastError() const { return FLastError; }
    // The German text of the last failure of reading or writing the file; empty after success.
    const QString& LastErrorText() const { return FLastErrorText; }

    int32_t SortFldIdx1() const { return FSortFldIdx1; }
    void SetSortFldIdx1(int32_t V) { FSortFldIdx1 = V; }
    SD_SortType SortType1() const { return FSortType1; }
    void SetSortType1(SD_SortType V) { FSortType1 = V; }
    int32_t SortFldIdx2() const { return FSortFldIdx2; }
    void SetSortFldIdx2(int32_t V) { FSortFldIdx2 = V; }
    SD_SortType SortType2() const { return FSortType2; }
    void SetSortType2(SD_SortType V) { FSortType2 = V; }
    // Conditions 1 to 5 (index 0 to 4).
    TSDCondition& Condition(int32_t Index) { return FConditions[Index]; }
    const TSDCondition& Condition(int32_t Index) const { return FConditions[Index]; }
    bool UseFilter() const { return FUseFilter; }
    void SetUseFilter(bool V);
    bool UseSelected() const { return FUseSelected; }
    void SetUseSelected(bool V);

    const QString& Empfaenger() const { return FEmpfaenger; }
    void SetEmpfaenger(const QString& V) { FEmpfaenger = V; }
    const QString& Absender() const { return FAbsender; }
    void SetAbsender(const QString& V) { FAbsender = V; }
    const TSDFont& EmpfFont() const { return FEmpfFont; }
    void SetEmpfFont(const TSDFont& V) { FEmpfFont = V; }
    const TSDFont& AbsFont() const { return FAbsFont; }
    void SetAbsFont(const TSDFont& V) { FAbsFont = V; }
    int32_t UmsFormat() const { return FUmsFormat; }
    void SetUmsFormat(int32_t V) { FUmsFormat = V; }
    int32_t UmsEinzug() const { return FUmsEinzug; }
    void SetUmsEinzug(int32_t V) { FUmsEinzug = V; }
    bool Manuell() const { return FManuell; }
    void SetManuell(bool V) { FManuell = V; }

    void SetDefault();
    void ClearOptions();
    void ClearFixInfos();
    void Trennen();
    void ClearValues();

    // ---- fields ----
    int32_t FieldCount() const { return FFieldInfos.Count(); }
    void CreateNewFields(const QStringList& Names);
    void AppendField(const QString& Name);
    void DeleteField(int32_t Index);
    QString GetFieldName(int32_t Idx) const;
    QString GetField(int32_t Idx) const { return GetFieldInfo(Idx)->FieldName(); }
    TSDFieldInfo* GetFieldInfo(int32_t Idx) const { return FFieldInfos.ItemAs<TSDFieldInfo>(Idx); }
    void SetFieldName(int32_t Idx, const QString& Value);
    int32_t FindFieldNo(const QString& Field) const;
    template <class TStrings>
    void FillStrings(TStrings& Strings) const
    {
        Strings.Clear();
        for (int32_t i = 0; i < FieldCount(); ++i)
            if (!GetField(i).isEmpty())
                Strings.Add(GetField(i));
    }
    bool IsOpen() const { return FieldCount() > 0; }

    // ---- records ----
    int32_t RecordCount() const;
    int32_t RecordNo() const { return FRecordNo; }
    void SetRecordNo(int32_t Value);
    // The row of a record. For a record read from the file the row is a cached copy that is reused for another
    // record 512 records away: read it at once, and change its cells and selected mark through this class only.
    TDynStringRow* GetRow(int32_t Idx);
    // The stored (unadjusted) value; empty outside the table.
    QString StoredValue(int32_t RecordNo, int32_t FieldNo);
    bool IsSelected(int32_t RecordNo) const;
    void SetSelected(int32_t RecordNo, bool Value);
    uint32_t RowHash(int32_t RecordNo);
    void Append();
    void InsertRecord(int32_t RecNo);
    void DeleteRecord(int32_t RecNo);
    QString GetFieldValue(int32_t RecordNo, int32_t FieldNo);
    void SetFieldValue(int32_t RecordNo, int32_t FieldNo, const QString& NewValue);
    QString GetValue(int32_t FieldIdx) { return GetFieldValue(FRecordNo, FieldIdx); }
    bool HasUnselected() const;

    // ---- positions in the filtered list ----
    int32_t FilteredCount() const;
    int32_t FilteredNo() const;
    void SetFilteredNo(int32_t Value) { FFilteredNo = Value; }
    int32_t GetFiltered(int32_t Index) const;
    TDynStringRow* GetFilteredRow(int32_t Idx);
    void SyncFiltered();
    bool MoveTo(int32_t RecordNo);
    bool IsFirstFiltered() const;
    bool IsLastFiltered() const;
    bool IsFirstRecord() const { return FRecordNo == 0; }
    bool IsLastRecord() const { return FRecordNo + 1 == RecordCount(); }

    // ---- files ----
    bool LoadValues();
    bool ImportTextFile();
    // Writes the own data file when it holds changes, through TFileWriter. False when there was nothing
    // to write and when the write failed; then LastErrorText holds the message (empty otherwise), the
    // old file is unchanged and the changes stay to be saved.
    bool SaveValues();
    void ImportTextBuffer(const QStringList& Buffer);
    void ImportDataBuffer(const QStringList& Buffer);
    // Splits a delimited record: a quote character at the start of a value opens a quoted value, which ends at the
    // next single quote character (a doubled one inside is the character itself) and keeps its separators and line
    // breaks; the quotes are dropped. Anywhere else a quote character is an ordinary character, so an inch mark in
    // an unquoted value stays. A null Quote: every separator splits. At most Needed values (all when Needed < 0).
    static QStringList SplitDelimited(const QString& Line, QChar Separator, QChar Quote, int32_t Needed);
    static QString DataSourceFileFilter();

    // ---- display ----
    QString GetFilteredHintStr(int32_t Index);
    // The widest delivered value of each column among the filtered records, measured by TextWidth: every record
    // of a source of up to SampleRecords, else the first ones and evenly spaced runs, SampleRecords in all (a
    // run reads its records in order, so a sample of a huge file costs what a small file costs).
    std::vector<int32_t> GetMaxColWidths(const std::function<int32_t(const QString&)>& TextWidth,
                                         int32_t SampleRecords);

    // ---- filter and sort ----
    void GetFilteredRecords();
    static bool SDTestCondition(const QString& FieldValue, const QString& Part, SD_CompType CompType, bool CaseIg,
                                const QString& CompValue);
    int32_t SDCompareRows(int32_t Rec1, int32_t Rec2, int32_t Col);
    int32_t SDCompareRecords(int32_t Rec1, int32_t Rec2);

    // ---- merge references ----
    // The references are replaced in one walk: a value inserted is never read for references again. Where the
    // values would add more than MaxMergedChars characters to the text, EMergeTooLong is raised.
    QString GetText(const QString& Text);
    QString GetOutText(const QString& Text);
    QString GetValues(const QString& OrgText, int32_t RecNo);
    // True where GetText gives a text back with its references (the edit mode while not printing).
    bool KeepsReferences() const { return FEditMode && !FIsPrinting; }
    // The data of a text GetText already went through: the references GetText left are replaced, the values it
    // inserted are taken as they are. A code's data and its printed line so come from one merge of its text.
    QString GetDataText(const QString& MergedText);
    // The most characters the record's values may add to one text.
    static int64_t MaxMergedChars;
    QString GetValue(const QString& Name);
    QString ValueOfName(const QString& Name);
    SD_ValueError GetFieldValue(const QString& Name, QString& Value);
    QString RecordValue(int32_t RecNo, const QString& Name);
    bool TryRecordValue(int32_t RecNo, const QString& Name, QString& Value);
    void CreateFieldMenu(QMenu* PopupMenu, const std::function<void(int32_t FieldIdx)>& OnClick) const;
    // Underlines every reference »name« of a rich edit and marks its characters protected (the character property
    // MergeFieldProtectedProperty, the rich edit's protection), which the editor refuses to change; text typed next
    // to one stays plain.
    static void ProtectMergeFieldRefs(QTextEdit* RichEdit);
    static constexpr int MergeFieldProtectedProperty = RichEditRtf::ProtectedProperty;
    // A picture from the file named in a field; nil when there is none or it cannot be read. The file is read
    // through the one reader (a regular file of at most MaxPictureBytes); Problem, where given, receives the
    // German reason when it is not read.
    std::unique_ptr<TGPBitmap> GetBitmap(const QString& FeldName, const QString& DateiVerz, QString* Problem = nullptr);
    bool LoadBitmap(const QString& FeldName, const QString& DateiVerz, std::unique_ptr<TGPBitmap>& Picture);
    // Picture files larger than this are not read.
    static int64_t MaxPictureBytes;

    // ---- settings record ----
    void Read(TReader* Reader, int32_t SubVersion = SDLayoutSubVersion);
    void Write(TWriter* Writer);

    // A sort value: a number when it reads as one, else its text.
    struct TSortKey;

private:
    // Splits one line into the values of the fields.
    QStringList SplitLine(const QString& Line) const;
    QStringList SplitDelimitedRecord(const QString& Line) const;
    // Values of a record: memory rows directly, file records parsed through the cache.
    TDynStringRow* Row(int32_t RecordNo);
    int32_t Source(int32_t RecordNo) const;
    void MaterialiseOrder();
    TDynStringRow* MakeMemoryRow(int32_t RecordNo);
    void ForgetCachedRows();
    void ImportLines(const QStringList& Lines);
    void FinishImport();
    void DropSource();
    bool FilterAccepts(int32_t RecordNo, int32_t Conditions, const QString* Values);
    TSortKey SortKey(int32_t RecordNo, int32_t Col);

    SD_FileType FFileType = sdft_None;
    QString FFileName;
    SD_FileKind FFileKind = sdfk_Var;
    bool FNamesFirst = true;
    TObjPool FFieldInfos{true, false};
    QChar FSeparator = QLatin1Char('\t');
    QChar FDelimiter;
    int32_t FSortFldIdx1 = -1;
    SD_SortType FSortType1 = sdst_Asc;
    int32_t FSortFldIdx2 = -1;
    SD_SortType FSortType2 = sdst_Asc;
    TSDCondition FConditions[5];
    bool FUseFilter = false;
    bool FUseSelected = false;
    std::set<uint32_t> FUnselected;
    QString FEmpfaenger;
    QString FAbsender;
    TSDFont FEmpfFont;
    TSDFont FAbsFont;
    int32_t FUmsFormat = 1;
    int32_t FUmsEinzug = -1;
    bool FManuell = true;
    int32_t FFilteredNo = -1;
    int32_t FRecordNo = -1;
    bool FEditMode = true;
    bool FIsPrinting = false;
    TSDFilteredList FFiltered;
    bool FMustSave = false;
    SD_Error FLastError = sdeNoError;
    QString FLastErrorText;

    // The record table: the indexed file, the order of table positions (empty while it is the file's own order:
    // a value >= 0 is a file record, a negative one -(k + 1) the memory row k), the file column of each field of a
    // delimited file, the memory rows and the cleared selected marks.
    std::unique_ptr<TSDRecordFile> FFile;
    bool FOrderMaterialised = false;
    std::vector<int32_t> FOrder;
    std::vector<int32_t> FFileColumns;
    std::vector<std::unique_ptr<TDynStringRow>> FMemRows;
    std::vector<bool> FDeselected;
    // The quote character the records in use were read with (null: none).
    QChar FFileQuote;
    struct TCachedRow {
        int32_t Source = -1;
        std::unique_ptr<TDynStringRow> Row;
    };
    std::vector<TCachedRow> FCache;
    // The texts GetValues merged last, all of one record: a paint asks for each field's text again, and
    // a value may be megabytes. An entry holds when its record and text are asked for and each of its
    // values is still what the record gives; a text of another record empties it.
    struct TMergedText {
        QString Text;
        std::vector<QString> Values;
        QString Result;
    };
    int32_t FMergedRecord = -1;
    std::vector<TMergedText> FMerged;
    size_t FMergedNext = 0;
    std::mutex FMergedLock;
};

// The program's own data source class; it adds nothing to the base.
class TTGASeriendruckInfo : public TSeriendruckInfo {};

// The program-wide data source.
TSeriendruckInfo& SeriendruckInfo();

// What reports how far the indexing of a data file has come (bytes read of the file's size); false ends it.
using TSDIndexProgress = std::function<bool(int64_t Done, int64_t Total)>;
// Runs Index, the indexing of the data file FileName, which takes seconds for a file of gigabytes: the program
// runs it on a worker thread under a window that shows its progress and offers "Abbrechen" (Index touches only a
// file object of its own). Unset, Index runs at once without progress.
extern std::function<void(const QString& FileName, const std::function<void(const TSDIndexProgress&)>& Index)>
    SDIndexHook;
// The size from which a data file is indexed through SDIndexHook (a quarter of a second's reading); tests lower it.
extern int64_t SDIndexHookBytes;

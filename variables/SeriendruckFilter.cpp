// TSeriendruckInfo: the record filter and the sort of the filtered list.
#include "variables/Seriendruck.h"

#include "platform/rtl/SysUtils.h"
#include "variables/AutoText.h"
#include "variables/TextFunktionen.h"

#include <algorithm>
#include <utility>

// Builds the filtered record list and puts it in order. A change of either filter switch leads to
// GetFilteredRecords, which marks the records that pass, reads one sort key per record, sorts by
// the keys and ends with SyncFiltered. The conditions and the keys both work on StoredValue, so
// the content adjustment of a field has no influence on either. SDCompareRows and SDCompareRecords
// give the same order for two single records, because they share SortKey and CompareKeys with the
// sort.
struct TSeriendruckInfo::TSortKey {
    bool IsNum = false;
    double Num = 0;
    QString Text;
};

namespace {

// Numbers before texts, numbers by value, texts by the locale's collation ignoring case: a total order.
int32_t CompareKeys(const TSeriendruckInfo::TSortKey& A, const TSeriendruckInfo::TSortKey& B);

} // namespace

void TSeriendruckInfo::SetUseFilter(bool V)
{
    if (V == FUseFilter)
        return;
    FUseFilter = V;
    GetFilteredRecords();
}

void TSeriendruckInfo::SetUseSelected(bool V)
{
    if (V == FUseSelected)
        return;
    FUseSelected = V;
    GetFilteredRecords();
}

bool TSeriendruckInfo::SDTestCondition(const QString& FieldValue, const QString& Part, SD_CompType CompType,
                                       bool CaseIg, const QString& CompValue)
{
    // The field value is trimmed before any test, so one of blanks alone counts as empty.
    // CompValue is compared as given.
    QString value = Trim(FieldValue);
    if (CompType == sdct_NU)
        return value.isEmpty();
    if (CompType == sdct_NN)
        return !value.isEmpty();
    // The text part is applied after the two emptiness tests, so these look at the whole value
    // even where Part is set.
    if (!Part.isEmpty())
        value = ExpandTextFormula(QChar(0x00DE) + value + Part);
    const Qt::CaseSensitivity cs = CaseIg ? Qt::CaseInsensitive : Qt::CaseSensitive;
    switch (CompType) {
    case sdct_SW: return value.startsWith(CompValue, cs);
    case sdct_HP: return value.contains(CompValue, cs);
    case sdct_EW: return value.endsWith(CompValue, cs);
    default: break;
    }
    double compNum = 0;
    int32_t order = 0;
    // The comparison value decides the kind of comparison. Against "9" the field value "10" is
    // greater, though as text it would come first. A field that is no number counts as 0 here, so
    // "abc" is less than 9.
    if (TryStrToFloat(CompValue, compNum)) {
        double fieldNum = 0;
        if (!TryStrToFloat(value, fieldNum))
            fieldNum = 0;
        order = fieldNum < compNum ? -1 : fieldNum > compNum ? 1 : 0;
    } else {
        order = CaseIg ? AnsiCompareText(value, CompValue) : AnsiCompareStr(value, CompValue);
    }
    switch (CompType) {
    case sdct_EQ: return order == 0;
    case sdct_NE: return order != 0;
    case sdct_LT: return order < 0;
    case sdct_GT: return order > 0;
    case sdct_LE: return order <= 0;
    case sdct_GE: return order >= 0;
    default: return false;
    }
}

// Values holds the comparison values already expanded, one for each condition. For "A and B or C"
// with A false, B is skipped, the OR opens a new group and C alone decides. The Opp of the first
// condition is not looked at.
bool TSeriendruckInfo::FilterAccepts(int32_t RecordNo, int32_t Conditions, const QString* Values)
{
    // AND binds before OR; a condition is tested only while its group can still pass.
    bool group = true;
    for (int32_t i = 0; i < Conditions; ++i) {
        const TSDCondition& c = FConditions[i];
        if (i > 0 && c.Opp == sdco_OR) {
            if (group)
                return true;
            group = true;
        }
        if (group)
            group = SDTestCondition(StoredValue(RecordNo, c.FldIdx), c.Part, c.Type, c.CaseIg, Values[i]);
    }
    return group;
}

void TSeriendruckInfo::GetFilteredRecords()
{
    const int32_t n = RecordCount();
    // Without a field in the first condition the filter is off, whatever the later ones hold.
    const bool filter = FUseFilter && FConditions[0].FldIdx >= 0;
    if (!filter && !FUseSelected) {
        FFiltered.SetAll(n);
    } else {
        // The count reaches to the last condition in use: with fields in conditions 1 and 3 it is
        // 3.
        int32_t count = 1;
        for (int32_t i = 4; i >= 1; --i)
            if (FConditions[i].FldIdx >= 0) {
                count = i + 1;
                break;
            }
        // Expanded once before the loop, so all records are tested against the same texts.
        QString values[5];
        if (filter)
            for (int32_t i = 0; i < count; ++i)
                values[i] = FConditions[i].Value.isEmpty() ? QString() : ExpandAutoText(FConditions[i].Value);
        FFiltered.BeginMarks(n);
        for (int32_t r = 0; r < n; ++r)
            if ((!FUseSelected || IsSelected(r)) && (!filter || FilterAccepts(r, count, values)))
                FFiltered.Mark(r);
        FFiltered.FinishMarks();
    }
    if (FSortFldIdx1 >= 0 && FFiltered.Count() > 1) {
        const std::vector<int32_t> records = FFiltered.Records();
        // The keys are read before sorting, so that the many comparisons don't fetch records from
        // the file again.
        std::vector<TSortKey> keys1(records.size()), keys2;
        for (size_t i = 0; i < records.size(); ++i)
            keys1[i] = SortKey(records[i], FSortFldIdx1);
        if (FSortFldIdx2 >= 0) {
            keys2.resize(records.size());
            for (size_t i = 0; i < records.size(); ++i)
                keys2[i] = SortKey(records[i], FSortFldIdx2);
        }
        std::vector<int32_t> order(records.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int32_t(i);
        const int32_t sign1 = FSortType1 == sdst_Desc ? -1 : 1;
        const int32_t sign2 = FSortType2 == sdst_Desc ? -1 : 1;
        // What is sorted are indexes into the keys, not record numbers. Descending turns the sign
        // of the comparison rather than the finished list, so records with equal keys keep their
        // record order both ways.
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            int32_t r = CompareKeys(keys1[size_t(a)], keys1[size_t(b)]) * sign1;
            if (r == 0 && !keys2.empty())
                r = CompareKeys(keys2[size_t(a)], keys2[size_t(b)]) * sign2;
            return r < 0;
        });
        std::vector<int32_t> sorted(records.size());
        for (size_t i = 0; i < order.size(); ++i)
            sorted[i] = records[size_t(order[i])];
        FFiltered.SetList(std::move(sorted));
    }
    SyncFiltered();
}

// The text is kept for numbers too, but CompareKeys uses it only when neither key is a number.
TSeriendruckInfo::TSortKey TSeriendruckInfo::SortKey(int32_t RecordNo, int32_t Col)
{
    TSortKey key;
    key.Text = StoredValue(RecordNo, Col);
    key.IsNum = TryStrToFloat(key.Text, key.Num);
    return key;
}

int32_t TSeriendruckInfo::SDCompareRows(int32_t Rec1, int32_t Rec2, int32_t Col)
{
    return CompareKeys(SortKey(Rec1, Col), SortKey(Rec2, Col));
}

// A result of 0 means a tie, which the sort of the list settles by record order.
int32_t TSeriendruckInfo::SDCompareRecords(int32_t Rec1, int32_t Rec2)
{
    int32_t r = SDCompareRows(Rec1, Rec2, FSortFldIdx1);
    if (r != 0)
        return FSortType1 == sdst_Desc ? -r : r;
    if (FSortFldIdx2 >= 0) {
        r = SDCompareRows(Rec1, Rec2, FSortFldIdx2);
        return FSortType2 == sdst_Desc ? -r : r;
    }
    return 0;
}

namespace {

int32_t CompareKeys(const TSeriendruckInfo::TSortKey& A, const TSeriendruckInfo::TSortKey& B)
{
    if (A.IsNum && B.IsNum)
        return A.Num < B.Num ? -1 : A.Num > B.Num ? 1 : 0;
    // Mixed pairs must not be compared as text: "10" < "1a" < "9" as text, but 9 < 10 as numbers,
    // a circle that no sort can resolve.
    if (A.IsNum != B.IsNum)
        return A.IsNum ? -1 : 1;
    const int r = AnsiCompareText(A.Text, B.Text);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

} // namespace

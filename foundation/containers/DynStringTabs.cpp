/*
 * Keeps a table of texts as row objects in an owning pool, with the column count stored beside
 * them so that an empty table still knows how wide its next row must be. A column operation checks
 * its index, passes the change to the rows and adjusts FColCount last. A row marks its hash stale
 * when its cells change and rebuilds it when HashID is read. Rows are handed out by pointer and
 * can be resized on their own, so their width is tested as well as the table's.
 */
#include "foundation/containers/DynStringTabs.h"

#include "foundation/containers/HashLittle.h"

#include <memory>

// ---- TDynStringRow -----------------------------------------------------------------------

TDynStringRow::TDynStringRow(int32_t Cols)
{
    // A zero or negative count gives an empty row without raising, and its hash stays at 0 because
    // nothing marks it stale.
    if (Cols > 0)
        SetColCount(Cols);
}

TDynStringRow::~TDynStringRow() = default;

void TDynStringRow::SetColCount(int32_t Value)
{
    if (Value < 0)
        RaiseStringListIndexRange(Value); // refused before a cell is cut
    // An unchanged width returns before the hash is marked stale.
    if (Value == ColCount())
        return;
    if (Value > ColCount()) {
        FColumns.reserve(Value);
        while (ColCount() < Value)
            FColumns.append(QString());
    } else {
        FColumns.resize(Value);
    }
    ColumnsChange();
}

int32_t TDynStringRow::HashID() const
{
    if (FHashStale)
        UpdateHashID();
    return FHashID;
}

void TDynStringRow::UpdateHashID() const
{
    qsizetype length = 0;
    for (const QString& cell : FColumns)
        length += cell.size() + 2;
    QString text;
    text.reserve(length);
    // The line end after each cell keeps cell borders in the hash: "ab", "c" and "a", "bc" would
    // otherwise give the same text.
    for (const QString& cell : FColumns) {
        text += cell;
        text += QLatin1String("\r\n");
    }
    FHashID = static_cast<int32_t>(HashLittleText(text));
    FHashStale = false;
}

QString TDynStringRow::GetColumn(int32_t Idx) const
{
    // A bad column reads as empty and is ignored on writing, whereas InsertCol and DeleteCol
    // raise.
    if (Idx < 0 || Idx >= ColCount())
        return QString();
    return FColumns.at(Idx);
}

void TDynStringRow::SetColumn(int32_t Idx, const QString& Value)
{
    if (Idx < 0 || Idx >= ColCount())
        return;
    FColumns[Idx] = Value;
    ColumnsChange();
}

void TDynStringRow::AppendCol()
{
    FColumns.append(QString());
    ColumnsChange();
}

void TDynStringRow::InsertCol(int32_t Idx)
{
    // Idx equal to ColCount() is allowed and appends.
    if (Idx < 0 || Idx > ColCount())
        RaiseStringListIndexRange(Idx);
    FColumns.insert(Idx, QString());
    ColumnsChange();
}

void TDynStringRow::DeleteCol(int32_t Idx)
{
    if (Idx < 0 || Idx >= ColCount())
        RaiseStringListIndexRange(Idx);
    FColumns.removeAt(Idx);
    ColumnsChange();
}

// ---- TDynStringTabs ----------------------------------------------------------------------

TDynStringTabs::TDynStringTabs() = default;

TDynStringTabs::~TDynStringTabs() = default;

// FColCount survives, so rows added later have the same width as before.
void TDynStringTabs::Clear() { FRows.Clear(); }

TDynStringRow* TDynStringTabs::NewRow() const { return new TDynStringRow(FColCount); }

// The cast holds because rows enter the pool only through RowAppend and RowInsert. A bad row index
// raises here, also for GetValue and SetValue.
TDynStringRow* TDynStringTabs::GetRow(int32_t Idx) const { return static_cast<TDynStringRow*>(FRows.GetItems(Idx)); }

QString TDynStringTabs::GetValue(int32_t ColIdx, int32_t RowIdx) const { return GetRow(RowIdx)->GetColumn(ColIdx); }

void TDynStringTabs::SetValue(int32_t ColIdx, int32_t RowIdx, const QString& Value)
{
    GetRow(RowIdx)->SetColumn(ColIdx, Value);
}

TDynStringRow* TDynStringTabs::RowAppend()
{
    // The pointer is released only after the pool has taken the row. The caller gets a borrowed
    // pointer that ends with RowDelete or Clear.
    std::unique_ptr<TDynStringRow> row(NewRow());
    FRows.Add(row.get());
    return row.release();
}

TDynStringRow* TDynStringTabs::RowInsert(int32_t Index)
{
    // The row is owned here until the pool has taken it, so a refused index leaks nothing.
    std::unique_ptr<TDynStringRow> row(NewRow());
    FRows.Insert(Index, row.get());
    return row.release();
}

void TDynStringTabs::RowDelete(int32_t Index) { FRows.Delete(Index); }

// The column operations check the index against every row before changing any, so a refused
// index leaves all rows and the column count as they were.

void TDynStringTabs::ColAppend()
{
    for (int32_t r = 0; r < CountRows(); ++r)
        GetRow(r)->AppendCol();
    ++FColCount;
}

void TDynStringTabs::ColInsert(int32_t Index)
{
    // A table without rows still has columns: the count is the bound, not only the rows.
    if (Index < 0 || Index > FColCount)
        RaiseStringListIndexRange(Index);
    for (int32_t r = 0; r < CountRows(); ++r)
        if (Index < 0 || Index > GetRow(r)->ColCount())
            RaiseStringListIndexRange(Index);
    for (int32_t r = 0; r < CountRows(); ++r)
        GetRow(r)->InsertCol(Index);
    ++FColCount;
}

void TDynStringTabs::ColDelete(int32_t Index)
{
    // Unlike insertion, the end position is refused: with 3 columns, 0 to 3 can be inserted at but
    // only 0 to 2 deleted.
    if (Index < 0 || Index >= FColCount)
        RaiseStringListIndexRange(Index);
    for (int32_t r = 0; r < CountRows(); ++r)
        if (Index < 0 || Index >= GetRow(r)->ColCount())
            RaiseStringListIndexRange(Index);
    for (int32_t r = 0; r < CountRows(); ++r)
        GetRow(r)->DeleteCol(Index);
    --FColCount;
}

void TDynStringTabs::ResizeColumns(int32_t Value)
{
    if (Value == FColCount)
        return;
    if (Value < 0)
        RaiseStringListIndexRange(Value);
    // Each row is brought to Value whatever its own width was; new cells are empty and surplus
    // ones are lost.
    for (int32_t r = 0; r < CountRows(); ++r)
        GetRow(r)->SetColCount(Value);
    FColCount = Value;
}
